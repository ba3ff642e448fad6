#include "vtkKSDLTableStorageNode.h"

#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTableNode.h"

#include <tarnelFileReplacement.h>

#include <vtkAbstractArray.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <vtksys/SystemTools.hxx>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLTableStorageNode);

namespace
{
char DelimiterFor(const std::string& fileName)
{
  std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName);
  return (extension == ".tsv" || extension == ".txt") ? '\t' : ',';
}

bool IsNumber(const std::string& text)
{
  if (text.empty())
  {
    return false;
  }
  char* end = nullptr;
  strtod(text.c_str(), &end);
  return end && *end == '\0';
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTableStorageNode::vtkKSDLTableStorageNode()
{
  this->DefaultWriteFileExtension = "tsv";
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLTableStorageNode::~vtkKSDLTableStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  if (!this->SchemaFileName.empty())
  {
    vtkKSDLScene* scene = this->GetScene();
    WriteXMLAttribute(of, "schemaFileName", scene ? scene->GetPathRelativeToRoot(this->SchemaFileName) : this->SchemaFileName);
  }
  WriteXMLAttribute(of, "writeSchema", std::to_string(this->WriteSchema));
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "schemaFileName"))
    {
      this->SetSchemaFileName(a[1]);
    }
    else if (!strcmp(a[0], "writeSchema"))
    {
      this->SetWriteSchema(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTableStorageNode* node = vtkKSDLTableStorageNode::SafeDownCast(anode);
  if (node)
  {
    this->SetSchemaFileName(node->GetSchemaFileName());
    this->SetWriteSchema(node->WriteSchema);
    this->SetReadSchema(node->ReadSchema);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::SetSchemaFileName(const char* fileName)
{
  std::string value = fileName ? fileName : "";
  if (value != this->SchemaFileName)
  {
    this->SchemaFileName = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLTableNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return this->CanReadInReferenceNode(refNode);
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Tab-separated values (.tsv)");
  this->SupportedReadFileTypes->InsertNextValue("Comma-separated values (.csv)");
  this->SupportedReadFileTypes->InsertNextValue("Text file (.txt)");
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Tab-separated values (.tsv)");
  this->SupportedWriteFileTypes->InsertNextValue("Comma-separated values (.csv)");
  this->SupportedWriteFileTypes->InsertNextValue("Text file (.txt)");
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::GetSchemaFileToRead(const std::string& tableFileName)
{
  if (this->SchemaFileName.empty())
  {
    return GetSchemaFileNameFor(tableFileName);
  }
  return this->GetScene() ? this->GetScene()->GetAbsolutePathFromRoot(this->SchemaFileName) : this->SchemaFileName;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLTableStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  if (!files.empty())
  {
    const std::string schema = this->GetSchemaFileToRead(files.front());
    if (vtksys::SystemTools::FileExists(schema, true))
    {
      files.push_back(schema);
    }
  }
  return files;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::GetSchemaFileNameFor(const std::string& tableFileName)
{
  std::string extension = GetLowercaseExtensionFromFileName(tableFileName);
  return tableFileName.substr(0, tableFileName.size() - extension.size()) + ".schema" +
         tableFileName.substr(tableFileName.size() - extension.size());
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::ParseDelimitedText(const std::string& text, char delimiter,
                                                 std::vector<std::vector<std::string>>& rows, std::string& why)
{
  rows.clear();
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  bool cellStarted = false;
  size_t i = 0;
  // A UTF-8 byte order mark is not part of the first name.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
  {
    i = 3;
  }
  for (; i < text.size(); ++i)
  {
    char c = text[i];
    if (quoted)
    {
      if (c == '"')
      {
        if (i + 1 < text.size() && text[i + 1] == '"')
        {
          cell += '"';
          ++i;
        }
        else
        {
          quoted = false;
        }
      }
      else
      {
        cell += c;
      }
      continue;
    }
    if (c == '"' && !cellStarted)
    {
      quoted = true;
      cellStarted = true;
    }
    else if (c == delimiter)
    {
      row.push_back(cell);
      cell.clear();
      cellStarted = false;
    }
    else if (c == '\n' || c == '\r')
    {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      {
        ++i;
      }
      row.push_back(cell);
      cell.clear();
      cellStarted = false;
      rows.push_back(row);
      row.clear();
    }
    else
    {
      cell += c;
      cellStarted = true;
    }
  }
  if (quoted)
  {
    why = "a quoted cell is not closed";
    return false;
  }
  if (cellStarted || !row.empty())
  {
    row.push_back(cell);
    rows.push_back(row);
  }
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::QuoteCell(const std::string& cell, char delimiter)
{
  if (cell.find_first_of(std::string(1, delimiter) + "\"\r\n") == std::string::npos &&
      (cell.empty() || (cell.front() != ' ' && cell.back() != ' ')))
  {
    return cell;
  }
  std::string quoted = "\"";
  for (char c : cell)
  {
    quoted += c;
    if (c == '"')
    {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::ReadRows(const std::string& fileName, std::vector<std::vector<std::string>>& rows)
{
  unsigned long long size = vtksys::SystemTools::FileLength(fileName);
  if (static_cast<long long>(size) > MaximumFileSize)
  {
    this->UserMessages->AddError("The table file " + fileName + " is too large to read.");
    return false;
  }
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    this->UserMessages->AddError("Cannot open table file " + fileName + ".");
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  if (text.find('\0') != std::string::npos)
  {
    this->UserMessages->AddError("The file " + fileName + " is not a text table (it holds zero bytes).");
    return false;
  }
  std::string why;
  if (!ParseDelimitedText(text, DelimiterFor(fileName), rows, why))
  {
    this->UserMessages->AddError("The table file " + fileName + " is damaged: " + why + ".");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTableStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  std::vector<std::vector<std::string>> rows;
  if (!this->ReadRows(fullName, rows))
  {
    return 0;
  }
  if (rows.empty())
  {
    this->UserMessages->AddError("The table file " + fullName + " has no header row.");
    return 0;
  }
  const std::vector<std::string>& header = rows.front();
  size_t columns = header.size();
  for (size_t r = 1; r < rows.size(); ++r)
  {
    if (rows[r].size() > columns)
    {
      this->UserMessages->AddError("Row " + std::to_string(r + 1) + " of " + fullName + " has more cells (" +
                                   std::to_string(rows[r].size()) + ") than the header (" + std::to_string(columns) + ").");
      return 0;
    }
  }

  // Schema (optional).
  const std::string schemaName = this->GetSchemaFileToRead(fullName);
  vtkNew<vtkTable> schema;
  if (this->ReadSchema && vtksys::SystemTools::FileExists(schemaName, true))
  {
    std::vector<std::vector<std::string>> schemaRows;
    if (!this->ReadRows(schemaName, schemaRows))
    {
      return 0;
    }
    if (schemaRows.empty() || schemaRows.front().empty() || schemaRows.front().front() != "columnName")
    {
      this->UserMessages->AddError("The schema file " + schemaName + " does not start with a columnName column.");
      return 0;
    }
    for (const std::string& property : schemaRows.front())
    {
      vtkNew<vtkStringArray> column;
      column->SetName(property.c_str());
      column->SetNumberOfValues(static_cast<vtkIdType>(schemaRows.size() - 1));
      schema->AddColumn(column);
    }
    for (size_t r = 1; r < schemaRows.size(); ++r)
    {
      for (size_t c = 0; c < schemaRows.front().size(); ++c)
      {
        vtkStringArray::SafeDownCast(schema->GetColumn(static_cast<vtkIdType>(c)))
          ->SetValue(static_cast<vtkIdType>(r - 1), c < schemaRows[r].size() ? schemaRows[r][c] : std::string());
      }
    }
  }
  auto schemaValue = [&schema](const std::string& column, const char* property) -> std::string {
    vtkStringArray* names = vtkStringArray::SafeDownCast(schema->GetColumnByName("columnName"));
    vtkStringArray* values = vtkStringArray::SafeDownCast(schema->GetColumnByName(property));
    if (!names || !values)
    {
      return std::string();
    }
    for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
    {
      if (names->GetValue(i) == column)
      {
        return values->GetValue(i);
      }
    }
    return std::string();
  };

  vtkNew<vtkTable> table;
  vtkIdType rowCount = static_cast<vtkIdType>(rows.size() - 1);
  for (size_t c = 0; c < columns; ++c)
  {
    std::string typeName = schemaValue(header[c], "type");
    int type = typeName.empty() ? VTK_VOID : vtkKSDLTableNode::GetValueTypeFromString(typeName);
    if (!typeName.empty() && type == VTK_VOID)
    {
      this->UserMessages->AddWarning("Unknown type \"" + typeName + "\" of column " + header[c] + ": read as text.");
      type = VTK_STRING;
    }
    if (type == VTK_VOID)
    {
      bool numeric = rowCount > 0;
      for (vtkIdType r = 0; numeric && r < rowCount; ++r)
      {
        const std::vector<std::string>& cells = rows[static_cast<size_t>(r) + 1];
        numeric = c < cells.size() && IsNumber(cells[c]);
      }
      type = numeric ? VTK_DOUBLE : VTK_STRING;
    }
    vtkSmartPointer<vtkAbstractArray> column = vtkSmartPointer<vtkAbstractArray>::Take(vtkAbstractArray::CreateArray(type));
    column->SetName(header[c].c_str());
    column->SetNumberOfTuples(rowCount);
    std::string nullValue = schemaValue(header[c], "nullValue");
    for (vtkIdType r = 0; r < rowCount; ++r)
    {
      const std::vector<std::string>& cells = rows[static_cast<size_t>(r) + 1];
      std::string text = c < cells.size() ? cells[c] : std::string();
      if (column->IsNumeric())
      {
        if (text.empty() || !IsNumber(text))
        {
          text = nullValue.empty() ? "0" : nullValue;
        }
        column->SetVariantValue(r, vtkVariant(strtod(text.c_str(), nullptr)));
      }
      else
      {
        column->SetVariantValue(r, vtkVariant(text));
      }
    }
    table->AddColumn(column);
  }
  int wasModifying = tableNode->StartModify();
  tableNode->SetAndObserveSchema(schema);
  tableNode->SetAndObserveTable(table);
  tableNode->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::WriteRows(const std::string& fileName, const std::vector<std::vector<std::string>>& rows)
{
  char delimiter = DelimiterFor(fileName);
  const std::string temporary = tarnel::CreateFileBeside(fileName);
  {
    std::ofstream file;
    if (!temporary.empty())
    {
      file.open(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    }
    if (!file)
    {
      tarnel::RemoveFileBeside(temporary);
      this->UserMessages->AddError("Cannot write table file " + fileName + ".");
      return false;
    }
    for (const std::vector<std::string>& row : rows)
    {
      for (size_t c = 0; c < row.size(); ++c)
      {
        file << (c ? std::string(1, delimiter) : std::string()) << QuoteCell(row[c], delimiter);
      }
      file << "\n";
    }
    file.close();
    if (file.fail())
    {
      tarnel::RemoveFileBeside(temporary);
      this->UserMessages->AddError("Failed to write table file " + fileName + ".");
      return false;
    }
  }
  if (!tarnel::ReplaceFile(temporary, fileName))
  {
    this->UserMessages->AddError("Cannot replace table file " + fileName + ".");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTableStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  vtkTable* table = tableNode->GetTable();
  std::vector<std::vector<std::string>> rows(static_cast<size_t>(table->GetNumberOfRows()) + 1);
  for (int c = 0; c < tableNode->GetNumberOfColumns(); ++c)
  {
    vtkAbstractArray* column = tableNode->GetColumn(c);
    if (column->GetNumberOfComponents() != 1)
    {
      this->UserMessages->AddError("Column " + tableNode->GetColumnName(c) +
                                   " has several components per row: such tables cannot be written as text.");
      return 0;
    }
    rows[0].push_back(tableNode->GetColumnName(c));
    for (vtkIdType r = 0; r < table->GetNumberOfRows(); ++r)
    {
      vtkVariant value = column->GetVariantValue(r);
      if (column->GetDataType() == VTK_DOUBLE || column->GetDataType() == VTK_FLOAT)
      {
        rows[static_cast<size_t>(r) + 1].push_back(vtkKSDLNode::DoubleToString(value.ToDouble()));
      }
      else
      {
        rows[static_cast<size_t>(r) + 1].push_back(value.ToString());
      }
    }
  }
  if (!this->WriteRows(fullName, rows))
  {
    return 0;
  }
  if (!this->WriteSchema)
  {
    return 1;
  }
  // Schema: the column types and every property of the columns.
  std::vector<std::string> properties = { "columnName", "type" };
  vtkNew<vtkStringArray> names;
  tableNode->GetAllColumnPropertyNames(names);
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    if (names->GetValue(i) != "type")
    {
      properties.push_back(names->GetValue(i));
    }
  }
  std::vector<std::vector<std::string>> schemaRows;
  schemaRows.push_back(properties);
  std::vector<std::string> columnNames;
  for (int c = 0; c < tableNode->GetNumberOfColumns(); ++c)
  {
    columnNames.push_back(tableNode->GetColumnName(c));
  }
  if (!tableNode->GetColumnProperty(vtkKSDLTableNode::GetDefaultColumnName(), "type").empty() || names->GetNumberOfValues() > 0)
  {
    columnNames.push_back(vtkKSDLTableNode::GetDefaultColumnName());
  }
  for (const std::string& columnName : columnNames)
  {
    std::vector<std::string> row;
    row.push_back(columnName);
    for (size_t p = 1; p < properties.size(); ++p)
    {
      row.push_back(tableNode->GetColumnProperty(columnName, properties[p]));
    }
    schemaRows.push_back(row);
  }
  std::string schemaName = this->SchemaFileName.empty() ? GetSchemaFileNameFor(fullName) : this->SchemaFileName;
  if (!this->WriteRows(schemaName, schemaRows))
  {
    return 0;
  }
  // Bundles and exports move the table file: the schema follows it by name.
  if (!this->SchemaFileName.empty() && schemaName != GetSchemaFileNameFor(fullName))
  {
    this->UserMessages->AddWarning("The schema was written to " + schemaName + ".");
  }
  return 1;
}
