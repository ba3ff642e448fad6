#include "vtkKSDLMarkupsFiducialStorageNode.h"

#include "vtkKSDLMarkupsNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLTableStorageNode.h"

#include <tarnelFileReplacement.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsFiducialStorageNode);

namespace
{
const char* const DefaultColumns[] = { "id", "x", "y", "z", "ow", "ox", "oy", "oz", "vis", "sel", "lock", "label",
  "desc", "associatedNodeID" };

std::string Trim(const std::string& text)
{
  const std::string::size_type first = text.find_first_not_of(" \t\r");
  const std::string::size_type last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// A whole-field number; false for empty text, trailing characters or a
/// value that is not finite.
bool ToNumber(const std::string& text, double& value)
{
  const std::string trimmed = Trim(text);
  if (trimmed.empty())
  {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  value = std::strtod(trimmed.c_str(), &end);
  return end && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

/// A flag field: an integer, non-zero meaning on. Empty keeps \a fallback.
bool ToFlag(const std::string& text, bool fallback)
{
  const std::string trimmed = Trim(text);
  if (trimmed.empty())
  {
    return fallback;
  }
  return std::atoi(trimmed.c_str()) != 0 || trimmed == "true";
}

/// Whether a text cell that starts with \a c is read by spreadsheets as a
/// formula.
bool StartsFormula(char c)
{
  return c == '=' || c == '+' || c == '-' || c == '@';
}

/// A text cell as written: one that a spreadsheet would take for a formula
/// gets an apostrophe in front, which makes it text there; so does one that
/// starts with an apostrophe before such a character or another apostrophe,
/// so that reading gives every text back as it was.
std::string GuardText(const std::string& text)
{
  if (!text.empty() &&
      (StartsFormula(text[0]) || (text[0] == '\'' && text.size() > 1 && (StartsFormula(text[1]) || text[1] == '\''))))
  {
    return "'" + text;
  }
  return text;
}

/// The text of a cell as GuardText wrote it.
std::string UnguardText(const std::string& cell)
{
  if (cell.size() > 1 && cell[0] == '\'' && (StartsFormula(cell[1]) || cell[1] == '\''))
  {
    return cell.substr(1);
  }
  return cell;
}

struct FilePoint
{
  std::string ID;
  double Position[3];
  bool Visible = true;
  bool Selected = true;
  bool Locked = false;
  std::string Label;
  std::string Description;
};

/// The point of one line's \a fields, named by \a columns; false with the
/// reason when a coordinate is missing or no number.
bool ParsePointFields(const std::vector<std::string>& fields, const std::vector<std::string>& columns, FilePoint& point,
  std::string& why)
{
  bool hasCoordinate[3] = { false, false, false };
  for (std::size_t c = 0; c < fields.size() && c < columns.size(); ++c)
  {
    const std::string& name = columns[c];
    const std::string& field = fields[c];
    if (name == "x" || name == "y" || name == "z")
    {
      const int axis = name[0] - 'x';
      if (!ToNumber(field, point.Position[axis]))
      {
        why = "the coordinate " + name + " \"" + field + "\" is not a number";
        return false;
      }
      hasCoordinate[axis] = true;
    }
    else if (name == "id")
    {
      point.ID = UnguardText(field);
    }
    else if (name == "vis")
    {
      point.Visible = ToFlag(field, true);
    }
    else if (name == "sel")
    {
      point.Selected = ToFlag(field, true);
    }
    else if (name == "lock")
    {
      point.Locked = ToFlag(field, false);
    }
    else if (name == "label")
    {
      point.Label = UnguardText(field);
    }
    else if (name == "desc")
    {
      point.Description = UnguardText(field);
    }
  }
  if (!hasCoordinate[0] || !hasCoordinate[1] || !hasCoordinate[2])
  {
    why = "a point needs x, y and z";
    return false;
  }
  return true;
}
/// The end of the record that starts at \a start: its line break, or a later
/// one where a quoted field holds line breaks (each counted into
/// lineNumber). Quotes as the field parser takes them: one opens a quoted
/// field at the start of a field, two in a quoted field stand for one.
/// \a quoted is left set when a quoted field does not end.
size_t RecordEnd(const std::string& text, size_t start, char delimiter, bool& quoted, int& lineNumber)
{
  size_t end = start;
  bool fieldStarted = false;
  for (; end < text.size() && (text[end] != '\n' || quoted); ++end)
  {
    const char c = text[end];
    if (quoted)
    {
      if (c == '"' && end + 1 < text.size() && text[end + 1] == '"')
      {
        ++end;
      }
      else if (c == '"')
      {
        quoted = false;
      }
      else if (c == '\n')
      {
        ++lineNumber;
      }
    }
    else if (c == '"' && !fieldStarted)
    {
      quoted = true;
      fieldStarted = true;
    }
    else if (c == delimiter)
    {
      fieldStarted = false;
    }
    else
    {
      fieldStarted = true;
    }
  }
  return end;
}

/// Reads a header line ("# key = value"): the coordinate system or the
/// column names. The reason it is refused, empty when read.
std::string ReadHeaderLine(const std::string& line, int& system, std::vector<std::string>& columns)
{
  const std::string body = line.substr(1);
  const std::string::size_type equal = body.find('=');
  if (equal == std::string::npos)
  {
    return std::string();
  }
  const std::string key = Trim(body.substr(0, equal));
  const std::string value = Trim(body.substr(equal + 1));
  if (key == "CoordinateSystem")
  {
    if (value == "0" || value == "RAS")
    {
      system = vtkKSDLStorageNode::CoordinateSystemRAS;
    }
    else if (value == "1" || value == "LPS")
    {
      system = vtkKSDLStorageNode::CoordinateSystemLPS;
    }
    else
    {
      return "unknown coordinate system \"" + value + "\"";
    }
  }
  else if (key == "columns")
  {
    std::vector<std::vector<std::string>> rows;
    std::string why;
    if (!vtkKSDLTableStorageNode::ParseDelimitedText(value, ',', rows, why) || rows.size() != 1)
    {
      return "the column names cannot be read";
    }
    columns.clear();
    for (const std::string& name : rows.front())
    {
      columns.push_back(Trim(name));
    }
  }
  return std::string();
}

/// Gives the node the points read, in one modification; what the node
/// cannot take (more points than it holds) is refused, the node unchanged.
/// The refusal, empty when set. Whole points go in through \a insert (the
/// node takes them from its storage node only).
std::string SetPointsOnNode(vtkKSDLMarkupsNode* markups, const std::vector<FilePoint>& points,
  const std::function<void(const vtkKSDLMarkupsNode::ControlPoint&)>& insert)
{
  int wasModifying = markups->StartModify();
  if (markups->GetFixedNumberOfControlPoints())
  {
    if (static_cast<int>(points.size()) > markups->GetNumberOfControlPoints())
    {
      markups->EndModify(wasModifying);
      return std::to_string(points.size()) + " points; a " + markups->GetTypeDisplayName() + " takes " +
             std::to_string(markups->GetNumberOfControlPoints()) + ".";
    }
    for (std::size_t n = 0; n < points.size(); ++n)
    {
      markups->SetNthControlPointPosition(static_cast<int>(n), points[n].Position);
    }
  }
  else
  {
    if (markups->GetMaximumNumberOfControlPoints() >= 0 &&
        static_cast<int>(points.size()) > markups->GetMaximumNumberOfControlPoints())
    {
      markups->EndModify(wasModifying);
      return std::to_string(points.size()) + " points; a " + markups->GetTypeDisplayName() + " takes at most " +
             std::to_string(markups->GetMaximumNumberOfControlPoints()) + ".";
    }
    markups->RemoveAllControlPoints();
    for (const FilePoint& point : points)
    {
      vtkKSDLMarkupsNode::ControlPoint controlPoint;
      controlPoint.ID = point.ID;
      controlPoint.Label = point.Label;
      controlPoint.Description = point.Description;
      std::copy(point.Position, point.Position + 3, controlPoint.Position);
      controlPoint.PositionStatus = vtkKSDLMarkupsNode::PositionDefined;
      controlPoint.Visibility = point.Visible;
      controlPoint.Selected = point.Selected;
      controlPoint.Locked = point.Locked;
      insert(controlPoint);
    }
  }
  for (std::size_t n = 0; n < points.size(); ++n)
  {
    const int index = static_cast<int>(n);
    markups->SetNthControlPointVisibility(index, points[n].Visible);
    markups->SetNthControlPointSelected(index, points[n].Selected);
    markups->SetNthControlPointLocked(index, points[n].Locked);
    markups->SetNthControlPointLabel(index, points[n].Label);
    markups->SetNthControlPointDescription(index, points[n].Description);
  }
  markups->EndModify(wasModifying);
  return std::string();
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLMarkupsFiducialStorageNode::vtkKSDLMarkupsFiducialStorageNode()
{
  this->DefaultWriteFileExtension = "fcsv";
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsFiducialStorageNode::~vtkKSDLMarkupsFiducialStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsFiducialStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsFiducialStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLMarkupsNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsFiducialStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return this->CanReadInReferenceNode(refNode);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsFiducialStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Markups Fiducial CSV (.fcsv)");
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsFiducialStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Markups Fiducial CSV (.fcsv)");
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsFiducialStorageNode::PointToLine(const std::string& id, const double position[3],
  bool visible, bool selected, bool locked, const std::string& label, const std::string& description, char delimiter)
{
  const char d = delimiter;
  std::ostringstream line;
  line.precision(17);
  line << vtkKSDLTableStorageNode::QuoteCell(GuardText(id), d) << d << position[0] << d << position[1] << d
       << position[2] << d << 0 << d << 0 << d << 0 << d << 1 << d << (visible ? 1 : 0) << d << (selected ? 1 : 0) << d
       << (locked ? 1 : 0) << d << vtkKSDLTableStorageNode::QuoteCell(GuardText(label), d) << d
       << vtkKSDLTableStorageNode::QuoteCell(GuardText(description), d) << d;
  return line.str();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsFiducialStorageNode::SetFieldDelimiterCharacters(const char* characters)
{
  const char delimiter = characters && *characters ? characters[0] : ',';
  if (delimiter == '"' || delimiter == '\n' || delimiter == '\r')
  {
    vtkErrorMacro("SetFieldDelimiterCharacters: a quote or line break cannot separate fields");
    return;
  }
  if (delimiter != this->FieldDelimiter)
  {
    this->FieldDelimiter = delimiter;
    this->FieldDelimiterText = std::string(1, delimiter);
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsFiducialStorageNode::ConvertControlPointToString(vtkKSDLMarkupsNode* markups, int n)
{
  if (!markups || !markups->ControlPointExists(n))
  {
    return std::string();
  }
  double position[3];
  markups->GetNthControlPointPosition(n, position);
  this->ConvertBetweenFileAndRAS(position);
  return PointToLine(markups->GetNthControlPointID(n), position, markups->GetNthControlPointVisibility(n),
    markups->GetNthControlPointSelected(n), markups->GetNthControlPointLocked(n), markups->GetNthControlPointLabel(n),
    markups->GetNthControlPointDescription(n), this->FieldDelimiter);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsFiducialStorageNode::SetControlPointFromString(vtkKSDLMarkupsNode* markups, int n,
  const std::string& line)
{
  if (!markups || n < 0 || n > markups->GetNumberOfControlPoints())
  {
    return false;
  }
  std::vector<std::vector<std::string>> rows;
  std::string why;
  const std::vector<std::string> columns(std::begin(DefaultColumns), std::end(DefaultColumns));
  FilePoint point;
  // Only the line end goes: with a tab delimiter, leading white space can be an empty field.
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
  {
    text.pop_back();
  }
  if (!vtkKSDLTableStorageNode::ParseDelimitedText(text, this->FieldDelimiter, rows, why) || rows.size() != 1 ||
      !ParsePointFields(rows.front(), columns, point, why))
  {
    vtkWarningMacro(
      "SetControlPointFromString: " << (why.empty() ? std::string("no point") : why) << " in \"" << line << "\"");
    return false;
  }
  this->ConvertBetweenFileAndRAS(point.Position);
  int wasModifying = markups->StartModify();
  if (n == markups->GetNumberOfControlPoints())
  {
    n = markups->AddControlPoint(point.Position, point.Label);
    if (n < 0)
    {
      markups->EndModify(wasModifying);
      return false;
    }
  }
  else
  {
    markups->SetNthControlPointPosition(n, point.Position);
    markups->SetNthControlPointLabel(n, point.Label);
  }
  markups->SetNthControlPointDescription(n, point.Description);
  markups->SetNthControlPointVisibility(n, point.Visible);
  markups->SetNthControlPointSelected(n, point.Selected);
  markups->SetNthControlPointLocked(n, point.Locked);
  markups->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsFiducialStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  const std::string fileName = this->GetFullNameFromFileName();
  if (!markups)
  {
    this->UserMessages->AddError("Point list files are read into markups nodes only.");
    return 0;
  }
  if (static_cast<long long>(vtksys::SystemTools::FileLength(fileName)) > MaximumFileSize)
  {
    this->UserMessages->AddError("The point list file " + fileName + " is too large to read.");
    return 0;
  }
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    this->UserMessages->AddError("Cannot open point list file " + fileName + ".");
    return 0;
  }
  std::string text;
  {
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
    {
      this->UserMessages->AddError("Cannot read point list file " + fileName + ".");
      return 0;
    }
    text = content.str();
  }
  std::vector<std::string> columns(std::begin(DefaultColumns), std::end(DefaultColumns));
  int system = CoordinateSystemRAS;
  std::vector<FilePoint> points;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    this->UserMessages->AddError(
      "Line " + std::to_string(lineNumber) + " of the point list file " + fileName + ": " + why + ".");
    return 0;
  };
  if (text.find('\0') != std::string::npos)
  {
    lineNumber = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find('\0'), '\n'));
    return fail("it holds zero bytes; this is not a point list");
  }
  size_t next = 0;
  int nextLineNumber = 1;
  while (next < text.size())
  {
    // One record: a line, or more where a quoted field holds a line break
    // (as the writer quotes a label or description that has one). Comment
    // lines end at their line break.
    lineNumber = nextLineNumber;
    const size_t start = next;
    size_t end = start;
    bool quoted = false;
    const bool comment = text[start] == '#';
    if (!comment)
    {
      end = RecordEnd(text, start, this->FieldDelimiter, quoted, nextLineNumber);
    }
    else
    {
      end = std::min(text.find('\n', start), text.size());
    }
    next = end + 1;
    ++nextLineNumber;
    // The last record of a file that does not end with a line end.
    const bool unended = end >= text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    if (Trim(line).empty())
    {
      continue;
    }
    if (comment && unended && points.empty())
    {
      // The header is written whole before the first point: a file that
      // ends inside it is cut short, not an empty list.
      return fail("the file ends inside its header (the line has no line end): it is cut short");
    }
    if (comment)
    {
      const std::string refusal = ReadHeaderLine(line, system, columns);
      if (!refusal.empty())
      {
        return fail(refusal);
      }
      continue;
    }
    if (quoted)
    {
      return fail("a quoted field does not end");
    }
    std::vector<std::vector<std::string>> rows;
    std::string why;
    if (!vtkKSDLTableStorageNode::ParseDelimitedText(line, this->FieldDelimiter, rows, why) || rows.size() != 1)
    {
      return fail(why.empty() ? std::string("the fields cannot be read") : why);
    }
    if (unended && rows.front().size() < columns.size())
    {
      // Every row is written with all the columns: a last row without its
      // line end that lacks some is cut short.
      return fail("the last row ends after " + std::to_string(rows.front().size()) + " of its " +
                  std::to_string(columns.size()) + " fields, without a line end: it is cut short");
    }
    FilePoint point;
    if (!ParsePointFields(rows.front(), columns, point, why))
    {
      return fail(why);
    }
    if (system == CoordinateSystemLPS)
    {
      point.Position[0] = -point.Position[0];
      point.Position[1] = -point.Position[1];
    }
    points.push_back(point);
  }

  if (!text.empty() && text.back() != '\n')
  {
    // The file states no number of points: a last line without its line
    // end may be one cut short, or one written so.
    this->UserMessages->AddWarning(
      "The point list file " + fileName + " ends inside a line (its last line has no line end): it may be cut short.");
  }

  // The whole file is read: now the node changes.
  const std::string refusal = SetPointsOnNode(markups, points,
    [markups](const vtkKSDLMarkupsNode::ControlPoint& point) { markups->InsertControlPoint(point); });
  if (!refusal.empty())
  {
    this->UserMessages->AddError("The point list file " + fileName + " holds " + refusal);
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsFiducialStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  const std::string fileName = this->GetFullNameFromFileName();
  if (!markups)
  {
    this->UserMessages->AddError("Only markups nodes are written as point lists.");
    return 0;
  }
  const std::string temporary = tarnel::CreateFileBeside(fileName);
  {
    std::ofstream file;
    if (!temporary.empty())
    {
      file.open(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    }
    if (!file)
    {
      this->UserMessages->AddError("Cannot write point list file " + fileName + WriteFailureEnding(fileName));
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
    file << "# Markups fiducial file version = 4.11\n";
    file << "# CoordinateSystem = " << GetCoordinateSystemTypeAsString(this->CoordinateSystem) << "\n";
    file << "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n";
    for (int n = 0; n < markups->GetNumberOfControlPoints(); ++n)
    {
      double position[3];
      markups->GetNthControlPointPosition(n, position);
      if (this->CoordinateSystem == CoordinateSystemLPS)
      {
        position[0] = -position[0];
        position[1] = -position[1];
      }
      file << PointToLine(markups->GetNthControlPointID(n), position, markups->GetNthControlPointVisibility(n),
                markups->GetNthControlPointSelected(n), markups->GetNthControlPointLocked(n),
                markups->GetNthControlPointLabel(n), markups->GetNthControlPointDescription(n), this->FieldDelimiter)
           << "\n";
    }
    file.close();
    if (file.fail())
    {
      this->UserMessages->AddError("Failed to write point list file " + fileName + WriteFailureEnding(fileName));
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
  }
  if (!tarnel::ReplaceFile(temporary, fileName))
  {
    this->UserMessages->AddError("Cannot replace point list file " + fileName + ".");
    return 0;
  }
  return 1;
}
