/*
 * Stores one markups node as the single entry of a JSON document and reads one entry of such a
 * document back into a node. Writing lets jsoncpp lay out the small members and splices in the
 * control points as hand-made text. Reading works on byte extents of the file's text: ReadFileText
 * finds the entries once, and ReadDataInternal walks only the extent picked by MarkupIndex,
 * parsing one point at a time. A text shared through SetFileText spares several storage nodes from
 * reading the same file again. Display settings are kept as text until ApplyDisplayPropertiesRead
 * is called after a read.
 */
#include "vtkKSDLMarkupsJsonStorageNode.h"

#include "vtkKSDLMarkupsFileWriting.h"
#include "vtkKSDLMarkupsJsonProperties.h"

#include <tarnelJsonDocument.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMessageCollection.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtk_jsoncpp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsJsonStorageNode);

namespace
{
const char* const SchemaUrl = "https://tarnel.example.org/schema/markups-schema-v1.0.3.json#";

// Gives the word the file uses for a position status; a value other than the three listed becomes
// "undefined".
const char* positionStatusName(int status)
{
  switch (status)
  {
    case vtkKSDLMarkupsNode::PositionDefined: return "defined";
    case vtkKSDLMarkupsNode::PositionPreview: return "preview";
    case vtkKSDLMarkupsNode::PositionMissing: return "missing";
    default: return "undefined";
  }
}

/// The entries of the "markups" list of the markups file \a text, each an
/// object; false with \a problem set when the file is no markups file.
/// Every other member of the document is parsed, so that a damaged file is
/// refused.
bool FindMarkups(const std::string& text, std::vector<tarnel::JsonDocument::Extent>& entries, std::string& problem)
{
  entries.clear();
  bool listed = false;
  problem.clear();
  // The walk reports through two channels: problem for what it finds wrong itself, and the
  // returned text for what Guard catches. The walk's own reason wins below, as it is the more
  // specific one.
  const std::string thrown = tarnel::JsonDocument::Guard([&]() -> std::string {
    tarnel::JsonDocument::ForEachListElement(
      text, "markups", listed,
      [&](tarnel::JsonDocument::Extent entry) {
        if (tarnel::JsonDocument::KindOf(text, entry) != '{')
        {
          problem = "a markup that is no object";
          return false;
        }
        // Only the place of the entry is kept; its members are not turned into values until a
        // storage node reads that entry.
        entries.push_back(entry);
        return true;
      },
      problem);
    return std::string();
  });
  if (problem.empty())
  {
    problem = thrown;
  }
  // A document that is no object, one without the list and one with an empty list get the same
  // message: {"markups": []} is listed but has no entries, so it is refused too.
  if (problem == "not a JSON object" || (problem.empty() && (!listed || entries.empty())))
  {
    problem = "no markups in the file";
  }
  if (!problem.empty())
  {
    // Entries found before the failure are dropped, so a caller never works with part of a list.
    entries.clear();
    return false;
  }
  return true;
}

/// The value of the control points' member in the document before the
/// points are written in its place.
const char* const ControlPointsMark = "@controlPoints@";

/// Appends a number as JSON: the shortest text that reads back as the same
/// double (with a decimal point, as a number of a position), null for what
/// is not finite.
void AppendNumber(std::string& text, double value)
{
  // JSON has no notation for NaN or infinity. A null coordinate is not numeric, so
  // ReadControlPoint refuses such a point when the file is read again.
  if (!std::isfinite(value))
  {
    text += "null";
    return;
  }
  // The shortest form of a double needs at most 24 characters, so 32 are enough. to_chars writes
  // no terminating zero, hence the append up to written.ptr.
  char digits[32];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), value);
  text.append(digits, written.ptr);
  // 5 comes out of to_chars as "5" and becomes "5.0", while 0.5 and 1e+22 already read as
  // floating-point numbers and stay as they are.
  if (std::find_if(digits, written.ptr, [](char c) { return c == '.' || c == 'e'; }) == written.ptr)
  {
    text += ".0";
  }
}
/// Reads control point \a index (from 1) of the file into \a p, its
/// position from the file's coordinate system. The reason it cannot be read,
/// empty when read.
std::string ReadControlPoint(const Json::Value& point, size_t index, const vtkKSDLMarkupsStorageNode* node,
  vtkKSDLMarkupsNode* markups, vtkKSDLMarkupsNode::ControlPoint& p)
{
  const std::string number = std::to_string(index);
  // Looking up a member by name in a value that is no object makes jsoncpp throw, so the null
  // value stands in and the test below gives the point's number in the message.
  const Json::Value& position = point.isObject() ? point["position"] : Json::Value::nullSingleton();
  if (!point.isObject() || !position.isArray() || position.size() != 3 || !position[0].isNumeric() ||
      !position[1].isNumeric() || !position[2].isNumeric())
  {
    return "control point " + number + " has no position";
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    p.Position[axis] = position[axis].asDouble();
  }
  if (!std::isfinite(p.Position[0]) || !std::isfinite(p.Position[1]) || !std::isfinite(p.Position[2]))
  {
    return "control point " + number + " has a position that is not a finite number";
  }
  // The conversion depends on the coordinate system currently set on the storage node, so
  // ReadDataInternal has to set the file's system before it calls this function.
  node->ConvertBetweenFileAndRAS(p.Position);
  // Undefined and missing points keep the position the file gives
  // as their last one.
  const int status = point["positionStatus"].isString()
                       ? vtkKSDLMarkupsNode::GetPositionStatusFromString(point["positionStatus"].asString().c_str())
                       : -1;
  // Only "undefined" and "missing" survive a read. A point saved as "preview", a word that is not
  // known and an absent member all give a defined point.
  p.PositionStatus = status == vtkKSDLMarkupsNode::PositionUndefined || status == vtkKSDLMarkupsNode::PositionMissing
                       ? status
                       : vtkKSDLMarkupsNode::PositionDefined;
  // The file's label as it is, an empty one too; the node makes
  // one up only for a point the file gives none.
  p.Label =
    point["label"].isString() ? point["label"].asString() : markups->GenerateControlPointLabel(static_cast<int>(index));
  p.Description = point["description"].isString() ? point["description"].asString() : std::string();
  // A flag counts only when it is a JSON boolean. With "selected": 0 or no such member the point
  // is selected; the defaults are selected, unlocked and visible.
  p.Selected = point["selected"].isBool() ? point["selected"].asBool() : true;
  p.Locked = point["locked"].isBool() ? point["locked"].asBool() : false;
  p.Visibility = point["visibility"].isBool() ? point["visibility"].asBool() : true;
  return std::string();
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLMarkupsJsonStorageNode::vtkKSDLMarkupsJsonStorageNode()
{
  this->DefaultWriteFileExtension = "mrk.json";
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsJsonStorageNode::~vtkKSDLMarkupsJsonStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Markups JSON (.mrk.json)");
  this->SupportedReadFileTypes->InsertNextValue("Markups JSON (.json)");
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Markups JSON (.mrk.json)");
  this->SupportedWriteFileTypes->InsertNextValue("Markups JSON (.json)");
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsJsonStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  // The cast gives null for a null node as well as for a node of another type; both end here
  // before a file is touched.
  if (!markups)
  {
    this->UserMessages->AddError("Only markups nodes are written as markups JSON files.");
    return 0;
  }
  const bool lps = this->GetUseLPS();
  Json::Value entry(Json::objectValue);
  entry["type"] = markups->GetMarkupType();
  entry["coordinateSystem"] = lps ? "LPS" : "RAS";
  entry["coordinateUnits"] = "mm";
  entry["locked"] = markups->GetLocked() != 0;
  entry["labelFormat"] = "%N-%d";
  // The control points are written as text below, in place of this mark
  // (a document of one object per point took most of the time of a save of
  // many points).
  entry["controlPoints"] = ControlPointsMark;
  // This and the label format are set before Write is called, so what Write puts under the same
  // names is what reaches the file.
  entry["measurements"] = Json::Value(Json::arrayValue);
  vtkKSDLMarkupsJsonProperties::Write(markups, lps, entry);
  Json::Value root(Json::objectValue);
  root["@schema"] = SchemaUrl;
  root["markups"] = Json::Value(Json::arrayValue);
  root["markups"].append(entry);

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "    ";
  // 17 significant digits are enough for a double to read back unchanged. This covers the members
  // jsoncpp writes; the points get their digits from AppendNumber.
  builder["precision"] = 17;
  std::string text = Json::writeString(builder, root) + "\n";
  // The search text relies on the " : " that jsoncpp puts after a name when the indentation is not
  // empty; with an empty indentation the mark would not be found. Text of the node cannot be
  // mistaken for it, because quotes inside a JSON string are escaped.
  const std::string mark = std::string("\"controlPoints\" : \"") + ControlPointsMark + "\"";
  const size_t at = text.find(mark);
  if (at == std::string::npos)
  {
    this->UserMessages->AddError("Cannot write markups file " + this->GetFullNameFromFileName() +
                                 ": the control points have no place in the document.");
    return 0;
  }
  // The indentation of the line of the mark.
  const size_t lineStart = text.rfind('\n', at);
  // What stands between the line break and the mark is the indentation of the entry's members, so
  // the points line up with them at whatever depth jsoncpp put the entry.
  const std::string indent = text.substr(lineStart + 1, at - lineStart - 1);
  std::string points;
  this->WriteControlPoints(markups, lps, indent, points);
  // Replaces the quoted mark but keeps the member's name. The whole match is 35 characters and the
  // mark 15, so the replacement starts at 35 - 15 - 2 = 18 characters past the match and covers
  // 17; the 2 stands for the quotes. The points were built in a string of their own, so the offset
  // found above still holds.
  text.replace(at + mark.size() - std::strlen(ControlPointsMark) - 2, std::strlen(ControlPointsMark) + 2, points);
  const std::string fullName = this->GetFullNameFromFileName();
  const std::string problem = vtkKSDLMarkupsFiles::WriteWhole(fullName, text);
  // On a failed write MarkupIndex keeps its value, so the storage node still refers to the entry
  // it was set to read.
  if (!problem.empty())
  {
    this->UserMessages->AddError("Cannot write markups file " + fullName + ": " + problem);
    return 0;
  }
  // The file now holds this node's markup alone.
  this->SetMarkupIndex(0);
  return 1;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::WriteControlPoints(vtkKSDLMarkupsNode* markups, bool lps, const std::string& indent,
  std::string& text)
{
  const int count = markups->GetNumberOfControlPoints();
  if (count == 0)
  {
    // An empty list stays on the line of its name; the line breaks below are only for a list with
    // points.
    text += "[]";
    return;
  }
  // With 12 spaces before the name, the braces of a point get 16 and its members 20.
  const std::string item = indent + "    ";
  const std::string member = item + "    ";
  // The orientation of a point: identity in RAS, written in the file's system.
  const double axes[9] = { lps ? -1.0 : 1.0, 0, 0, 0, lps ? -1.0 : 1.0, 0, 0, 0, 1 };
  // The orientation is the same for each point, so its text is built once. In LPS it reads [ -1.0,
  // 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0 ].
  std::string orientation = "[";
  for (int k = 0; k < 9; ++k)
  {
    orientation += k ? ", " : " ";
    AppendNumber(orientation, axes[k]);
  }
  orientation += " ]";
  // An estimate that avoids repeated growth: ten member lines per point plus 320 characters for
  // names and values. With members indented by 20 that is 520 characters a point; longer labels or
  // descriptions only make the string grow.
  text.reserve(text.size() + static_cast<size_t>(count) * (member.size() * 10 + 320));
  text += "\n" + indent + "[\n";
  // Labels, descriptions and ids are free text, so they go through jsoncpp's quoting; a quote or
  // line break in a label would otherwise break the document.
  auto quoted = [](const std::string& value) { return Json::valueToQuotedString(value.c_str()); };
  for (int i = 0; i < count; ++i)
  {
    double position[3];
    markups->GetNthControlPointPosition(i, position);
    // Converts the local copy, not the node's point. The position follows the storage node's own
    // coordinate system while lps steers only the orientation, so the two must name the same
    // system.
    this->ConvertBetweenFileAndRAS(position);
    const std::string id = markups->GetNthControlPointID(i);
    // Members in the order the document writes the other objects (by name).
    text += item + "{\n";
    text += member + "\"associatedNodeID\" : \"\",\n";
    text += member + "\"description\" : " + quoted(markups->GetNthControlPointDescription(i)) + ",\n";
    // A point without an id gets its place in the list counted from 1, so the first one is written
    // as "1".
    text += member + "\"id\" : " + quoted(id.empty() ? std::to_string(i + 1) : id) + ",\n";
    text += member + "\"label\" : " + quoted(markups->GetNthControlPointLabel(i)) + ",\n";
    text += member + "\"locked\" : " + (markups->GetNthControlPointLocked(i) ? "true" : "false") + ",\n";
    text += member + "\"orientation\" : " + orientation + ",\n";
    text += member + "\"position\" : [ ";
    for (int k = 0; k < 3; ++k)
    {
      if (k)
      {
        text += ", ";
      }
      AppendNumber(text, position[k]);
    }
    text += " ],\n";
    text +=
      member + "\"positionStatus\" : \"" + positionStatusName(markups->GetNthControlPointPositionStatus(i)) + "\",\n";
    text += member + "\"selected\" : " + (markups->GetNthControlPointSelected(i) ? "true" : "false") + ",\n";
    text += member + "\"visibility\" : " + (markups->GetNthControlPointVisibility(i) ? "true" : "false") + "\n";
    // JSON allows no comma after the last element, so the last point closes without one.
    text += item + (i + 1 < count ? "},\n" : "}\n");
  }
  text += indent + "]";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The attribute is left out for the default index 0; ReadXMLAttributes then leaves the index as
  // it is.
  if (this->MarkupIndex != 0)
  {
    WriteXMLAttribute(of, "markupIndex", std::to_string(this->MarkupIndex));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name and value pairs ended by a null pointer.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "markupIndex"))
    {
      char* end = nullptr;
      const long index = std::strtol(a[1], &end, 10);
      // The whole value has to be a number within the range of the index: "2" is taken, while "",
      // "2x" and "-1" leave the index unchanged.
      if (end != a[1] && *end == '\0' && index >= 0 && index <= VTK_INT_MAX)
      {
        this->SetMarkupIndex(static_cast<int>(index));
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  // A source of another class has no markup index, so this node then keeps its own. The shared
  // file text and the display text are not copied here.
  if (vtkKSDLMarkupsJsonStorageNode* node = vtkKSDLMarkupsJsonStorageNode::SafeDownCast(anode))
  {
    this->SetMarkupIndex(node->MarkupIndex);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsJsonStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  // Runs in three stages: get the text and the entry's extent, parse and check everything, then
  // change the node. A reason found in the first two stages skips the third.
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  std::string problem;
  std::shared_ptr<const FileText> file = this->FileTextToRead;
  // The shared text is used only if it came from the path this node reads now, so a text left over
  // from a changed file name is ignored. Holding the shared pointer keeps the text alive for the
  // whole read.
  if (!file || file->Path != fullName)
  {
    file = ReadFileText(fullName.c_str(), problem);
  }
  // Bound to the file's own text, not a copy: each node of the file reads it.
  static const std::string noText;
  const std::string& text = file ? file->Text : noText;
  // Only this node's markup is looked at: the nodes of a file of many
  // markups each read their own without walking the others.
  const size_t markupCount = file ? file->Markups.size() : 0;
  tarnel::JsonDocument::Extent markupEntry;
  // MarkupIndex counts from 0 and the message from 1: with three markups and index 3 it says there
  // is no markup 4.
  if (problem.empty() && (this->MarkupIndex < 0 || static_cast<size_t>(this->MarkupIndex) >= markupCount))
  {
    problem = "the file holds " + std::to_string(markupCount) + " markups, there is no markup " +
              std::to_string(this->MarkupIndex + 1);
  }
  else if (problem.empty())
  {
    markupEntry.Begin = file->Markups[this->MarkupIndex].first;
    markupEntry.End = file->Markups[this->MarkupIndex].second;
  }
  // The coordinate system is switched during the read and has to be put back if the read fails.
  const int previous = this->CoordinateSystem;
  if (problem.empty())
  {
    // A value of an unexpected type makes jsoncpp throw: the walk is guarded.
    problem = tarnel::GuardJson([&]() -> std::string {
      std::string problem;
      // The members of the entry but its control points, which are read one
      // at a time (the value tree of a million points takes gigabytes).
      tarnel::JsonDocument::Parser parser;
      Json::Value entry(Json::objectValue);
      tarnel::JsonDocument::Extent points;
      bool hasPoints = false;
      if (!tarnel::JsonDocument::ForEachMember(
            text, markupEntry,
            [&](const std::string& name, tarnel::JsonDocument::Extent member) {
              // Only a list is set aside by its extent. A control points member of another kind
              // goes into entry like the rest, so that the check further down can refuse it.
              if (name == "controlPoints" && tarnel::JsonDocument::KindOf(text, member) == '[')
              {
                points = member;
                hasPoints = true;
                return true;
              }
              Json::Value value;
              if (!parser.Parse(text.data() + member.Begin, text.data() + member.End, value, problem))
              {
                return false;
              }
              entry[name] = value;
              return true;
            },
            problem))
      {
        return problem.empty() ? std::string("no markups in the file") : problem;
      }
      // An entry that names no coordinate system, or gives something other than a string, is read
      // as LPS.
      const std::string system = entry["coordinateSystem"].isString() ? entry["coordinateSystem"].asString() : "LPS";
      const int code = GetCoordinateSystemTypeFromString(system.c_str());
      if (code < 0)
      {
        return "unknown coordinate system " + system;
      }
      // An absent or null member passes and gives a markup without points; a string, number or
      // object is refused.
      if (!hasPoints && !entry["controlPoints"].isNull())
      {
        return "the control points are not a list";
      }
      // Everything is checked before the node changes: a damaged file adds
      // nothing.
      this->CoordinateSystem = code;
      // Points are collected here and not on the node, so a bad point halfway through the list
      // leaves the node's points untouched.
      std::vector<vtkKSDLMarkupsNode::ControlPoint> read;
      if (hasPoints)
      {
        // A first walk only counts, so that a list too long for the markup is refused before its
        // points are parsed, and the vector is allocated once.
        size_t count = 0;
        tarnel::JsonDocument::ForEachMember(
          text, points, [&count](const std::string&, tarnel::JsonDocument::Extent) { return ++count > 0; }, problem);
        // A negative maximum means no limit.
        const int maximum = markups->GetMaximumNumberOfControlPoints();
        if (problem.empty() && maximum >= 0 && count > static_cast<size_t>(maximum))
        {
          problem = std::to_string(count) + " control points, a " + markups->GetMarkupType() + " takes at most " +
                    std::to_string(maximum);
        }
        if (problem.empty())
        {
          read.reserve(count);
          tarnel::JsonDocument::ForEachMember(
            text, points,
            [&](const std::string&, tarnel::JsonDocument::Extent item) {
              Json::Value point;
              if (!parser.Parse(text.data() + item.Begin, text.data() + item.End, point, problem))
              {
                return false;
              }
              vtkKSDLMarkupsNode::ControlPoint p;
              // The number passed is one more than the points read so far, so messages count from
              // 1. The reason is stored in problem, and returning false ends the walk at the first
              // bad point.
              problem = ReadControlPoint(point, read.size() + 1, this, markups, p);
              if (!problem.empty())
              {
                return false;
              }
              read.push_back(std::move(p));
              return true;
            },
            problem);
        }
      }
      if (problem.empty())
      {
        // The last check that can refuse the file; the node is changed only after it.
        problem = vtkKSDLMarkupsJsonProperties::Check(entry);
      }
      if (problem.empty())
      {
        int wasModifying = markups->StartModify();
        // The points go in before Apply, which expects the node to hold the entry's points in the
        // entry's order.
        markups->ReplaceControlPoints(std::move(read));
        if (entry["locked"].isBool())
        {
          markups->SetLocked(entry["locked"].asBool() ? 1 : 0);
        }
        vtkKSDLMarkupsJsonProperties::Apply(entry, code == CoordinateSystemLPS, markups);
        Json::StreamWriterBuilder compact;
        compact["indentation"] = "";
        // Kept as text because the display node is not at hand here. Without a "display" object it
        // becomes empty, so settings of a file read earlier are not applied later.
        this->DisplayPropertiesRead = entry["display"].isObject() ? Json::writeString(compact, entry["display"]) : "";
        markups->EndModify(wasModifying);
      }
      // The old value returns before the setter is called, so that the setter sees the change from
      // the old system to the file's.
      this->CoordinateSystem = previous;
      if (problem.empty())
      {
        this->SetCoordinateSystem(code);
      }
      return problem;
    });
  }
  if (!problem.empty())
  {
    // Needed besides the reset inside the guarded walk: an exception leaves that walk before its
    // own reset is reached.
    this->CoordinateSystem = previous;
    this->UserMessages->AddError("Cannot read markups file " + fullName + ": " + problem);
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
std::shared_ptr<const vtkKSDLMarkupsJsonStorageNode::FileText> vtkKSDLMarkupsJsonStorageNode::ReadFileText(
  const char* filePath, std::string& problem)
{
  auto file = std::make_shared<FileText>();
  file->Path = filePath ? filePath : "";
  problem = vtkKSDLMarkupsFiles::ReadWhole(file->Path, MaximumFileSize, file->Text);
  std::vector<tarnel::JsonDocument::Extent> entries;
  // The text is searched only if it was read. Either way the caller gets null together with the
  // reason.
  if (!problem.empty() || !FindMarkups(file->Text, entries, problem))
  {
    return nullptr;
  }
  for (const tarnel::JsonDocument::Extent& entry : entries)
  {
    // The pairs are byte offsets into file->Text and mean nothing for another string; the file is
    // handed out as const, so text and offsets stay matched.
    file->Markups.emplace_back(entry.Begin, entry.End);
  }
  return file;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsJsonStorageNode::GetMarkupsTypesInFile(const char* filePath, std::vector<std::string>& types)
{
  types.clear();
  std::string problem;
  std::shared_ptr<const FileText> file = ReadFileText(filePath, problem);
  // When the file cannot be read, types is already empty and the reason is returned.
  return file ? GetMarkupsTypes(*file, types) : problem;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsJsonStorageNode::GetMarkupsTypes(const FileText& file, std::vector<std::string>& types)
{
  types.clear();
  const std::string& text = file.Text;
  std::string problem = tarnel::JsonDocument::Guard([&]() -> std::string {
    std::string problem;
    tarnel::JsonDocument::Parser parser;
    for (const auto& markup : file.Markups)
    {
      // Only the type is parsed here: the reader of the markup checks the rest.
      tarnel::JsonDocument::Extent entry;
      entry.Begin = markup.first;
      entry.End = markup.second;
      Json::Value type;
      tarnel::JsonDocument::ForEachMember(
        text, entry,
        [&](const std::string& name, tarnel::JsonDocument::Extent member) {
          // Other members are passed over without being parsed. A type that cannot be parsed
          // returns false, which ends the walk with problem set.
          return name != "type" || parser.Parse(text.data() + member.Begin, text.data() + member.End, type, problem);
        },
        problem);
      if (!problem.empty())
      {
        return problem;
      }
      // Without a "type" member the value is still null and ends up here. One such markup fails
      // the whole file, not just its own entry.
      if (!type.isString())
      {
        return "a markup without a type";
      }
      types.push_back(type.asString());
    }
    return std::string();
  });
  if (!problem.empty())
  {
    // The caller gets the types of all markups or none, so an index into types is also a markup
    // index.
    types.clear();
  }
  return problem;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::ApplyDisplayPropertiesRead(vtkKSDLMarkupsDisplayNode* display)
{
  // Empty when no file has been read or the last one had no "display" object; the display node
  // then keeps its settings.
  if (this->DisplayPropertiesRead.empty() || !display)
  {
    return;
  }
  Json::Value properties;
  std::string problem;
  if (tarnel::ReadJson(this->DisplayPropertiesRead, properties, problem))
  {
    // The reason Guard returns is dropped: a display value that makes jsoncpp throw ends the
    // applying there, but the markup already read stays as it is.
    tarnel::GuardJson([&]() -> std::string {
      vtkKSDLMarkupsJsonProperties::ApplyDisplay(properties, display);
      return std::string();
    });
  }
}
