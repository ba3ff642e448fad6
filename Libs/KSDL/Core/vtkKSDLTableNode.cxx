/*
 * Keeps a vtkTable as a node's content, together with a second table, the schema, that describes
 * its columns. The schema has one row per described column, keyed by column name, and one string
 * column per property. Column, row and cell edits change the table and then call its Modified(),
 * whose observer leads through TableCallback to TableChanged, so the node reports edits made here
 * and elsewhere the same way. Lookups by name go through two caches, of column places and of
 * schema rows, whose entries are checked before they are used.
 */
#include "vtkKSDLTableNode.h"

#include <vtkAbstractArray.h>
#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkDataSetAttributes.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLTableNode);

namespace
{
// Key column of the schema: it holds the name of the column that a schema row describes. It is not
// a property itself, so SetColumnProperty refuses it and GetAllColumnPropertyNames leaves it out.
const char* const ColumnNameColumn = "columnName";
// Pairs a type name with a VTK type constant. The list below is searched from the top in both
// directions, so where a type has two names the first is the one written: "long long" and
// "__int64" are both read as VTK_LONG_LONG, but VTK_LONG_LONG is given back as "long long". Keep
// the preferred name first.
struct TypeName
{
  const char* Name;
  int Type;
};
// The type names stored in the "type" property.
const TypeName TypeNames[] = { { "string", VTK_STRING }, { "double", VTK_DOUBLE }, { "int", VTK_INT },
  { "bit", VTK_BIT }, { "float", VTK_FLOAT }, { "char", VTK_CHAR }, { "signed char", VTK_SIGNED_CHAR },
  { "short", VTK_SHORT }, { "long", VTK_LONG }, { "long long", VTK_LONG_LONG }, { "__int64", VTK_LONG_LONG },
  { "idtype", VTK_ID_TYPE }, { "unsigned char", VTK_UNSIGNED_CHAR }, { "unsigned short", VTK_UNSIGNED_SHORT },
  { "unsigned int", VTK_UNSIGNED_INT }, { "unsigned long", VTK_UNSIGNED_LONG },
  { "unsigned long long", VTK_UNSIGNED_LONG_LONG }, { "unsigned __int64", VTK_UNSIGNED_LONG_LONG } };
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTableNode::vtkKSDLTableNode()
{
  // The schema must exist from here on: the property methods use it without a null check, and
  // SetAndObserveSchema keeps it non-null afterwards.
  this->Schema = vtkSmartPointer<vtkTable>::New();
  vtkNew<vtkTable> table;
  this->SetAndObserveTable(table);
}

//----------------------------------------------------------------------------
vtkKSDLTableNode::~vtkKSDLTableNode()
{
  // The callback holds a bare pointer to this node, and the table can live on when others hold it.
  // Without the removal a later change of the table would call into a destroyed node.
  if (this->Table && this->TableObserverTag)
  {
    this->Table->RemoveObserver(this->TableObserverTag);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Columns: " << this->GetNumberOfColumns() << "\n";
  os << indent << "Rows: " << this->GetNumberOfRows() << "\n";
  os << indent << "Locked: " << this->Locked << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::WriteXML(ostream& of, int indent)
{
  // Only the flags go into the scene attributes. The cells and the schema are not written here.
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "locked", BoolToString(this->Locked));
  WriteXMLAttribute(of, "useColumnNameAsColumnHeader", BoolToString(this->UseColumnNameAsColumnHeader));
  WriteXMLAttribute(of, "useFirstColumnAsRowHeader", BoolToString(this->UseFirstColumnAsRowHeader));
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::ReadXMLAttributes(const char** atts)
{
  // The setters below can each report a change; the StartModify and EndModify pair groups them.
  // The value returned here goes back to EndModify so that nested pairs work.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name and value pairs closed by a null pointer, hence the step of two.
  // Names not listed here are passed over.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "locked"))
    {
      this->SetLocked(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "useColumnNameAsColumnHeader"))
    {
      this->SetUseColumnNameAsColumnHeader(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "useFirstColumnAsRowHeader"))
    {
      this->SetUseFirstColumnAsRowHeader(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTableNode* node = vtkKSDLTableNode::SafeDownCast(anode);
  // A source of another class has given what the superclass can copy; there is no table to take
  // from it.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetLocked(node->Locked);
  this->SetUseColumnNameAsColumnHeader(node->UseColumnNameAsColumnHeader);
  this->SetUseFirstColumnAsRowHeader(node->UseFirstColumnAsRowHeader);
  // The copies go into new tables, which then replace the node's own, so a table that others hold
  // from this node is not overwritten. A deep copy has its own arrays. A shallow copy shares them
  // with the source node, so a value written into a shared array shows in both nodes.
  vtkNew<vtkTable> table;
  vtkNew<vtkTable> schema;
  if (deepCopy)
  {
    table->DeepCopy(node->GetTable());
    schema->DeepCopy(node->GetSchema());
  }
  else
  {
    table->ShallowCopy(node->GetTable());
    schema->ShallowCopy(node->GetSchema());
  }
  this->SetAndObserveSchema(schema);
  this->SetAndObserveTable(table);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTableStorageNode";
}

//----------------------------------------------------------------------------
vtkTable* vtkKSDLTableNode::GetTable()
{
  return this->Table;
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetAndObserveTable(vtkTable* table)
{
  // Setting the same table again raises no event and adds no second observer.
  if (table == this->Table)
  {
    return;
  }
  // The tag belongs to the old table, so the observer has to go before the pointer is replaced.
  if (this->Table && this->TableObserverTag)
  {
    this->Table->RemoveObserver(this->TableObserverTag);
    this->TableObserverTag = 0;
  }
  this->Table = table;
  if (table)
  {
    vtkNew<vtkCallbackCommand> callback;
    callback->SetCallback(&vtkKSDLTableNode::TableCallback);
    callback->SetClientData(this);
    // The table keeps its own reference to the callback, so it outlives the local vtkNew.
    this->TableObserverTag = table->AddObserver(vtkCommand::ModifiedEvent, callback);
  }
  // Also reached for a null table: losing the table is a change of content too.
  this->TableChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetAndObserveSchema(vtkTable* schema)
{
  // Null stands for an empty schema, which keeps the pointer usable everywhere. No observer is
  // attached, so a change made directly in the schema table raises no event of this node.
  this->Schema = schema ? schema : vtkSmartPointer<vtkTable>::New().GetPointer();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::TableCallback(vtkObject* /*caller*/, unsigned long /*eid*/, void* clientData, void* /*callData*/)
{
  vtkKSDLTableNode* self = static_cast<vtkKSDLTableNode*>(clientData);
  if (self)
  {
    self->TableChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::TableChanged()
{
  // The one place where a change of the table's content becomes a change of the node: it is marked
  // for storage as well as reported as modified.
  this->StorableModified();
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetNumberOfColumns()
{
  return this->Table ? static_cast<int>(this->Table->GetNumberOfColumns()) : 0;
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetNumberOfRows()
{
  return this->Table ? static_cast<int>(this->Table->GetNumberOfRows()) : 0;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnName(int columnIndex)
{
  vtkAbstractArray* column = this->GetColumn(columnIndex);
  return (column && column->GetName()) ? column->GetName() : std::string();
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetColumnIndex(const char* columnName)
{
  // Finds a column by name, first at its remembered place, then by a search from the left. A
  // remembered place counts only if it is still in range and the array there still bears the name,
  // so the cache needs no clearing when columns change. With columns a, b, c remembered and a
  // removed, b's place 1 now holds c; the search finds b at 0 and all places are learned again. An
  // unknown name costs a full search and gives -1.
  if (!columnName || !this->Table)
  {
    return -1;
  }
  const int columns = this->GetNumberOfColumns();
  auto place = this->ColumnPlaces.find(columnName);
  if (place != this->ColumnPlaces.end() && place->second < columns)
  {
    vtkAbstractArray* column = this->Table->GetColumn(place->second);
    if (column && column->GetName() && strcmp(column->GetName(), columnName) == 0)
    {
      return place->second;
    }
  }
  for (int i = 0; i < columns; ++i)
  {
    vtkAbstractArray* column = this->Table->GetColumn(i);
    if (column && column->GetName() && strcmp(column->GetName(), columnName) == 0)
    {
      // The columns moved or were renamed: learn every place anew (the first
      // of a name, as this search finds it).
      this->ColumnPlaces.clear();
      this->ColumnPlaces.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c)
      {
        vtkAbstractArray* other = this->Table->GetColumn(c);
        if (other && other->GetName())
        {
          // emplace does not overwrite, so for a repeated name the leftmost column is kept.
          this->ColumnPlaces.emplace(other->GetName(), c);
        }
      }
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetColumnType(const std::string& columnName)
{
  // An unknown name gives index -1, which GetColumn turns into null, so the answer is VTK_VOID.
  // Callers use that value as the mark for "no such column".
  vtkAbstractArray* column = this->GetColumn(this->GetColumnIndex(columnName.c_str()));
  return column ? column->GetDataType() : VTK_VOID;
}

//----------------------------------------------------------------------------
vtkAbstractArray* vtkKSDLTableNode::GetColumn(int columnIndex)
{
  // The range check that the other methods lean on: they pass on indices unchecked, -1 from a
  // failed name search included, and test the result for null.
  if (!this->Table || columnIndex < 0 || columnIndex >= this->GetNumberOfColumns())
  {
    return nullptr;
  }
  return this->Table->GetColumn(columnIndex);
}

//----------------------------------------------------------------------------
vtkAbstractArray* vtkKSDLTableNode::AddColumn(vtkAbstractArray* column)
{
  if (this->Locked)
  {
    vtkErrorMacro("AddColumn: the table is locked");
    return nullptr;
  }
  // Without an argument a new array is made; otherwise the caller's own array is used, not a copy,
  // so naming and lengthening below change the caller's array.
  vtkSmartPointer<vtkAbstractArray> newColumn = column;
  if (!newColumn)
  {
    // The type of a new column comes from the schema row of the default column. Without an entry,
    // or with a type name that is not known, it becomes a string column.
    std::string typeName = this->GetColumnProperty(GetDefaultColumnName(), "type");
    int type = typeName.empty() ? VTK_STRING : GetValueTypeFromString(typeName);
    newColumn =
      vtkSmartPointer<vtkAbstractArray>::Take(vtkAbstractArray::CreateArray(type == VTK_VOID ? VTK_STRING : type));
    // Numbering starts at the column count plus one and goes up past names in use. With two
    // columns named "Column 1" and "Column 3", the first try is "Column 3", which is taken, so the
    // new one is "Column 4".
    int n = this->GetNumberOfColumns() + 1;
    std::string name = "Column " + std::to_string(n);
    while (this->GetColumnIndex(name.c_str()) >= 0)
    {
      name = "Column " + std::to_string(++n);
    }
    newColumn->SetName(name.c_str());
  }
  if (!newColumn->GetName() || !*newColumn->GetName())
  {
    newColumn->SetName(("Column " + std::to_string(this->GetNumberOfColumns() + 1)).c_str());
  }
  // All columns must have the same number of rows. The first column sets that number; a later one
  // that is shorter is lengthened, and a longer one is refused because values would be lost.
  vtkIdType rows = this->Table->GetNumberOfRows();
  if (this->GetNumberOfColumns() > 0 && newColumn->GetNumberOfTuples() != rows)
  {
    vtkIdType old = newColumn->GetNumberOfTuples();
    if (old > rows)
    {
      vtkErrorMacro("AddColumn: the column has more values than the table has rows");
      return nullptr;
    }
    // Resize keeps the values; growing with SetNumberOfTuples alone would
    // reallocate numeric arrays without them.
    newColumn->Resize(rows);
    newColumn->SetNumberOfTuples(rows);
    std::string nullValue = this->GetColumnProperty(GetDefaultColumnName(), "nullValue");
    // Only the added rows are filled. Values are numbered through all components: a column of 2
    // components with 3 tuples, joining a table of 5 rows, gets values 6 to 9. The filler is the
    // default column's "nullValue"; without one, numeric columns get 0 and others an empty text.
    for (vtkIdType i = old; i < rows; ++i)
    {
      for (int c = 0; c < newColumn->GetNumberOfComponents(); ++c)
      {
        newColumn->SetVariantValue(i * newColumn->GetNumberOfComponents() + c,
          nullValue.empty() && newColumn->IsNumeric() ? vtkVariant(0) : vtkVariant(nullValue));
      }
    }
  }
  this->Table->AddColumn(newColumn);
  // Fires the observer, which marks the node as changed.
  this->Table->Modified();
  return newColumn;
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::AppendColumns(vtkTable* table, const std::vector<vtkSmartPointer<vtkAbstractArray>>& columns)
{
  // Adds many columns to a table at once, keeping their order; null entries are skipped. As VTK
  // replaces an array when another of the same name is added, adding them without names also keeps
  // columns with equal names apart.
  if (!table || columns.empty())
  {
    return;
  }
  // A column without a name is added without the search; the names are put
  // back afterwards. Room for all of them first, so that the list of arrays
  // is not made anew for each.
  vtkDataSetAttributes* rows = table->GetRowData();
  rows->AllocateArrays(rows->GetNumberOfArrays() + static_cast<int>(columns.size()));
  std::vector<std::string> names;
  std::vector<bool> named;
  names.reserve(columns.size());
  named.reserve(columns.size());
  for (vtkAbstractArray* column : columns)
  {
    named.push_back(column && column->GetName());
    // The name is copied to a string because SetName(nullptr) frees the array's own text.
    names.emplace_back(column && column->GetName() ? column->GetName() : "");
    if (column)
    {
      column->SetName(nullptr);
      table->AddColumn(column);
    }
  }
  // The arrays may be in use by another table too, as in ConvertColumn, so every name taken away
  // has to be put back before returning.
  for (size_t i = 0; i < columns.size(); ++i)
  {
    if (columns[i] && named[i])
    {
      columns[i]->SetName(names[i].c_str());
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLTableNode::RemoveColumn(int columnIndex)
{
  if (this->Locked || !this->GetColumn(columnIndex))
  {
    return false;
  }
  // Read before the removal, because afterwards the index means the next column. The name is
  // needed to drop the schema row, so that a later column of the same name does not inherit the
  // properties.
  std::string name = this->GetColumnName(columnIndex);
  this->Table->RemoveColumn(columnIndex);
  this->RemoveColumnProperties(name);
  this->Table->Modified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLTableNode::RenameColumn(int columnIndex, const char* newName)
{
  vtkAbstractArray* column = this->GetColumn(columnIndex);
  if (this->Locked || !column || !newName || !*newName)
  {
    return false;
  }
  std::string oldName = this->GetColumnName(columnIndex);
  // The schema row is looked up under the old name and rewritten, so the properties follow the
  // column. A column without a schema row gets none here.
  int row = this->GetSchemaRow(oldName, false);
  if (row >= 0)
  {
    this->GetSchemaColumn(ColumnNameColumn, true)->SetValue(row, newName);
    // Writing a value straight into the names array need not change the schema's modification
    // time, so the remembered rows are declared stale by hand. The next GetSchemaRow then learns
    // them again.
    this->SchemaPlacesTable = nullptr;
  }
  column->SetName(newName);
  this->Table->Modified();
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::AddEmptyRow()
{
  if (this->Locked)
  {
    return -1;
  }
  // A row needs a column to hold its cell: a table without columns gets its
  // first one (as AddColumn makes it) with the row.
  if (this->GetNumberOfColumns() == 0 && !this->AddColumn())
  {
    return -1;
  }
  // Taken before the loop, since the table's row count changes as soon as its first column grows.
  // It is the index of the new row and the return value: 0 for the first row.
  vtkIdType row = this->Table->GetNumberOfRows();
  for (int c = 0; c < this->GetNumberOfColumns(); ++c)
  {
    vtkAbstractArray* column = this->GetColumn(c);
    // Each column's own "nullValue" fills its new cell; the default column's value, which
    // AddColumn uses, is not consulted here.
    std::string nullValue = this->GetColumnProperty(c, "nullValue");
    column->Resize(row + 1); // keeps the values (see AddColumn)
    column->SetNumberOfTuples(row + 1);
    for (int k = 0; k < column->GetNumberOfComponents(); ++k)
    {
      column->SetVariantValue(row * column->GetNumberOfComponents() + k,
        nullValue.empty() && column->IsNumeric() ? vtkVariant(0) : vtkVariant(nullValue));
    }
  }
  this->Table->Modified();
  return static_cast<int>(row);
}

//----------------------------------------------------------------------------
bool vtkKSDLTableNode::RemoveRow(int rowIndex)
{
  if (this->Locked || rowIndex < 0 || rowIndex >= this->GetNumberOfRows())
  {
    return false;
  }
  // Column by column, for every kind of array (vtkTable's own removal
  // skips bit arrays and leaves the table with columns of different
  // lengths): the values after the row move up, the column gets shorter.
  for (vtkIdType c = 0; c < this->Table->GetNumberOfColumns(); ++c)
  {
    vtkAbstractArray* column = this->Table->GetColumn(c);
    const vtkIdType tuples = column ? column->GetNumberOfTuples() : 0;
    // A column too short to have this row keeps its values.
    if (rowIndex >= tuples)
    {
      continue;
    }
    // Copying upwards in ascending order reads each tuple before it is overwritten. With 5 tuples
    // and row 1 removed, tuples 2, 3, 4 go to 1, 2, 3 and the length becomes 4.
    for (vtkIdType t = rowIndex; t + 1 < tuples; ++t)
    {
      column->SetTuple(t, t + 1, column);
    }
    column->SetNumberOfTuples(tuples - 1);
    column->Modified();
  }
  this->Table->Modified();
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetCellText(int rowIndex, int columnIndex)
{
  vtkAbstractArray* column = this->GetColumn(columnIndex);
  if (!column || rowIndex < 0 || rowIndex >= column->GetNumberOfTuples())
  {
    return std::string();
  }
  if (column->GetNumberOfComponents() == 1)
  {
    return column->GetVariantValue(rowIndex).ToString();
  }
  // A cell of several components is given as its values separated by blanks. For 3 components, row
  // 2 is made of values 6, 7 and 8.
  std::string text;
  for (int c = 0; c < column->GetNumberOfComponents(); ++c)
  {
    text += (c ? " " : "") + column->GetVariantValue(rowIndex * column->GetNumberOfComponents() + c).ToString();
  }
  return text;
}

//----------------------------------------------------------------------------
bool vtkKSDLTableNode::SetCellText(int rowIndex, int columnIndex, const char* text)
{
  // Only cells of single-component columns can be written; the joined text that GetCellText gives
  // for several components is not taken apart again. Null text counts as empty.
  vtkAbstractArray* column = this->GetColumn(columnIndex);
  if (this->Locked || !column || rowIndex < 0 || rowIndex >= column->GetNumberOfTuples() ||
      column->GetNumberOfComponents() != 1)
  {
    return false;
  }
  column->SetVariantValue(rowIndex, vtkVariant(text ? text : ""));
  // Writing a value does not by itself tell observers; the array and then the table have to be
  // marked, the latter to reach TableChanged.
  column->Modified();
  this->Table->Modified();
  return true;
}

//----------------------------------------------------------------------------
vtkStringArray* vtkKSDLTableNode::GetSchemaColumn(const std::string& propertyName, bool create)
{
  // The string column of a property. A column of another type counts as absent. Without create the
  // schema is left untouched and null is returned.
  vtkStringArray* column = vtkStringArray::SafeDownCast(this->Schema->GetColumnByName(propertyName.c_str()));
  if (column || !create)
  {
    return column;
  }
  vtkNew<vtkStringArray> added;
  added->SetName(propertyName.c_str());
  // The new column needs a value for each present schema row, as columns of a table must be
  // equally long. The schema's reference keeps the array alive after return.
  added->SetNumberOfValues(this->Schema->GetNumberOfRows());
  this->Schema->AddColumn(added);
  return added;
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetSchemaRow(const std::string& columnName, bool create)
{
  // Finds the schema row of a column name, or with create appends one. Rows are looked up in a map
  // that is trusted only while the schema table, its names array, the number of names and the
  // modification time are those recorded by SchemaPlacesKept. Without create the result can be -1
  // and the schema stays as it is.
  vtkStringArray* names = this->GetSchemaColumn(ColumnNameColumn, create);
  if (!names)
  {
    return -1;
  }
  auto learn = [this, names]() {
    this->SchemaRowPlaces.clear();
    this->SchemaRowPlaces.reserve(static_cast<size_t>(names->GetNumberOfValues()));
    for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
    {
      this->SchemaRowPlaces.emplace(names->GetValue(i), static_cast<int>(i));
    }
    this->SchemaPlacesKept();
  };
  if (this->SchemaPlacesTable != this->Schema.GetPointer() || this->SchemaPlacesNames != names ||
      this->SchemaPlacesRows != names->GetNumberOfValues() || this->SchemaPlacesTime != this->Schema->GetMTime())
  {
    learn();
  }
  auto place = this->SchemaRowPlaces.find(columnName);
  // The record above can match although a name was overwritten in place, so a hit is compared with
  // the actual name before it is used.
  if (place != this->SchemaRowPlaces.end() &&
      (place->second >= names->GetNumberOfValues() || names->GetValue(place->second) != columnName))
  {
    // A name changed behind the node's back.
    learn();
    place = this->SchemaRowPlaces.find(columnName);
  }
  if (place != this->SchemaRowPlaces.end())
  {
    return place->second;
  }
  if (!create)
  {
    return -1;
  }
  // The new row is appended to every string column with an empty value first, then the name is
  // written. With rows for two names, a third gets row 2, and its properties read as empty until
  // set.
  vtkIdType row = this->Schema->GetNumberOfRows();
  for (vtkIdType c = 0; c < this->Schema->GetNumberOfColumns(); ++c)
  {
    vtkStringArray* column = vtkStringArray::SafeDownCast(this->Schema->GetColumn(c));
    if (column)
    {
      column->InsertValue(row, "");
    }
  }
  names->SetValue(row, columnName);
  // Adding the one new entry and recording the new state saves learning the whole map again.
  this->SchemaRowPlaces.emplace(columnName, static_cast<int>(row));
  this->SchemaPlacesKept();
  return static_cast<int>(row);
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SchemaPlacesKept()
{
  // Records the schema state for which the map of rows is right. Call it only when the map has
  // just been learned or the change made does not affect it; after an unrecorded change of names
  // or rows it would make stale places look valid. Without a names column the count is -1, which
  // no real array has.
  this->SchemaPlacesTable = this->Schema;
  this->SchemaPlacesNames = this->Schema->GetColumnByName(ColumnNameColumn);
  this->SchemaPlacesRows = this->SchemaPlacesNames ? this->SchemaPlacesNames->GetNumberOfValues() : -1;
  this->SchemaPlacesTime = this->Schema->GetMTime();
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnProperty(const std::string& columnName, const std::string& propertyName)
{
  // For a column that exists, the type is read from the array, not from the schema, so it cannot
  // be out of date. The schema's entry answers only for a name without a column, and for the
  // default column, which describes columns yet to be made.
  if (propertyName == "type" && columnName != GetDefaultColumnName())
  {
    int type = this->GetColumnType(columnName);
    if (type != VTK_VOID)
    {
      return GetValueTypeAsString(type);
    }
  }
  if (propertyName == "componentCount" && columnName != GetDefaultColumnName())
  {
    vtkAbstractArray* column = this->GetColumn(this->GetColumnIndex(columnName.c_str()));
    // A single component is not reported here; the schema's entry, if there is one, is used
    // instead.
    if (column && column->GetNumberOfComponents() > 1)
    {
      return std::to_string(column->GetNumberOfComponents());
    }
  }
  int row = this->GetSchemaRow(columnName, false);
  vtkStringArray* column = this->GetSchemaColumn(propertyName, false);
  // Empty text stands for an unknown column, an unknown property and an empty value alike.
  if (row < 0 || !column || row >= column->GetNumberOfValues())
  {
    return std::string();
  }
  return column->GetValue(row);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnProperty(int columnIndex, const std::string& propertyName)
{
  return this->GetColumnProperty(this->GetColumnName(columnIndex), propertyName);
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetColumnProperty(const std::string& columnName, const std::string& propertyName,
  const std::string& value)
{
  if (columnName.empty() || propertyName.empty() || propertyName == ColumnNameColumn)
  {
    vtkErrorMacro("SetColumnProperty: a column and a property name are needed");
    return;
  }
  // Setting the type of an existing column converts its data. This comes before the schema is
  // written, so an unknown type or a failed conversion leaves the schema unchanged. For a name
  // without a column the type is only noted.
  if (propertyName == "type" && columnName != GetDefaultColumnName())
  {
    int type = GetValueTypeFromString(value);
    int index = this->GetColumnIndex(columnName.c_str());
    if (type == VTK_VOID)
    {
      vtkErrorMacro("SetColumnProperty: unknown type " << value);
      return;
    }
    if (index >= 0 && !this->ConvertColumn(index, type))
    {
      return;
    }
  }
  // An unchanged value raises no event, and setting an empty value that was never set creates no
  // schema row. "type" is exempt: after the conversion GetColumnProperty already reports the new
  // type from the array, so the comparison would hold and the schema would never be written.
  if (this->GetColumnProperty(columnName, propertyName) == value && propertyName != "type")
  {
    return;
  }
  int row = this->GetSchemaRow(columnName, true);
  vtkStringArray* column = this->GetSchemaColumn(propertyName, true);
  column->SetValue(row, value);
  // Has to come before SchemaPlacesKept, which records the modification time; the other way round
  // the next lookup would learn all rows again.
  this->Schema->Modified();
  // A value changed, no name: the places stay right.
  this->SchemaPlacesKept();
  this->StorableModified();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetColumnProperty(int columnIndex, const std::string& propertyName, const std::string& value)
{
  std::string name = this->GetColumnName(columnIndex);
  // An index out of range or a column without a name is ignored, since the schema is keyed by
  // name.
  if (!name.empty())
  {
    this->SetColumnProperty(name, propertyName, value);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::GetAllColumnPropertyNames(vtkStringArray* propertyNames)
{
  if (!propertyNames)
  {
    return;
  }
  // The caller's array is emptied first, so it ends up with the names of this schema only.
  propertyNames->Reset();
  for (vtkIdType c = 0; c < this->Schema->GetNumberOfColumns(); ++c)
  {
    const char* name = this->Schema->GetColumn(c)->GetName();
    if (name && strcmp(name, ColumnNameColumn) != 0)
    {
      propertyNames->InsertNextValue(name);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::RemoveColumnProperties(const std::string& columnName)
{
  int row = this->GetSchemaRow(columnName, false);
  if (row >= 0)
  {
    // The rows behind move up, so remembered places are no longer right. The new row count and
    // modification time make GetSchemaRow learn them again.
    this->Schema->RemoveRow(row);
    this->Schema->Modified();
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnTitle(const std::string& columnName)
{
  std::string title = this->GetColumnProperty(columnName, "title");
  // Falls back to the column name, so setting an empty title brings the name back.
  return title.empty() ? columnName : title;
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetColumnTitle(const std::string& columnName, const std::string& title)
{
  this->SetColumnProperty(columnName, "title", title);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnDescription(const std::string& columnName)
{
  return this->GetColumnProperty(columnName, "description");
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetColumnDescription(const std::string& columnName, const std::string& description)
{
  this->SetColumnProperty(columnName, "description", description);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetColumnUnitLabel(const std::string& columnName)
{
  return this->GetColumnProperty(columnName, "unitLabel");
}

//----------------------------------------------------------------------------
void vtkKSDLTableNode::SetColumnUnitLabel(const std::string& columnName, const std::string& unitLabel)
{
  this->SetColumnProperty(columnName, "unitLabel", unitLabel);
}

//----------------------------------------------------------------------------
int vtkKSDLTableNode::GetValueTypeFromString(const std::string& typeName)
{
  for (const TypeName& entry : TypeNames)
  {
    // The names are compared exactly, case included. VTK_VOID is not in the list and can therefore
    // mark an unknown name.
    if (typeName == entry.Name)
    {
      return entry.Type;
    }
  }
  return VTK_VOID;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableNode::GetValueTypeAsString(int valueType)
{
  for (const TypeName& entry : TypeNames)
  {
    if (valueType == entry.Type)
    {
      return entry.Name;
    }
  }
  return std::string();
}

//----------------------------------------------------------------------------
bool vtkKSDLTableNode::ConvertColumn(int columnIndex, int valueType)
{
  // Replaces a column by one of another type with the same name, shape and position. The old array
  // is not altered, but it is no longer part of the table, so pointers to it taken earlier do not
  // follow the table.
  vtkAbstractArray* column = this->GetColumn(columnIndex);
  if (!column)
  {
    return false;
  }
  if (column->GetDataType() == valueType)
  {
    return true;
  }
  vtkSmartPointer<vtkAbstractArray> converted =
    vtkSmartPointer<vtkAbstractArray>::Take(vtkAbstractArray::CreateArray(valueType));
  if (!converted)
  {
    return false;
  }
  converted->SetName(column->GetName());
  // The number of components has to be set before the number of tuples, because the room needed is
  // their product.
  converted->SetNumberOfComponents(column->GetNumberOfComponents());
  converted->SetNumberOfTuples(column->GetNumberOfTuples());
  std::string nullValue = this->GetColumnProperty(columnIndex, "nullValue");
  // Runs over values, not tuples: 4 tuples of 3 components are 12 values.
  for (vtkIdType i = 0; i < column->GetNumberOfValues(); ++i)
  {
    vtkVariant value = column->GetVariantValue(i);
    if (converted->IsNumeric())
    {
      bool valid = false;
      double number = value.ToDouble(&valid);
      // Text that is not a number becomes the column's "nullValue", or 0 without one. With
      // "nullValue" set to "-1", the text "abc" turns into -1 and "2.5" into 2.5 in a double
      // column.
      converted->SetVariantValue(i,
        valid ? vtkVariant(number) : vtkVariant(nullValue.empty() ? 0.0 : atof(nullValue.c_str())));
    }
    else
    {
      converted->SetVariantValue(i, vtkVariant(value.ToString()));
    }
  }
  // Put it in place of the column.
  std::vector<vtkSmartPointer<vtkAbstractArray>> columns;
  columns.reserve(static_cast<size_t>(this->GetNumberOfColumns()));
  for (int c = 0; c < this->GetNumberOfColumns(); ++c)
  {
    // The other columns are passed on as the same arrays, so only the converted one is new.
    columns.emplace_back(c == columnIndex ? converted.GetPointer() : this->Table->GetColumn(c));
  }
  vtkNew<vtkTable> rebuilt;
  AppendColumns(rebuilt, columns);
  // The rebuilt columns go into the present table object instead of replacing it, so the observer
  // and the pointers others hold to the table stay valid.
  this->Table->ShallowCopy(rebuilt);
  this->Table->Modified();
  return true;
}
