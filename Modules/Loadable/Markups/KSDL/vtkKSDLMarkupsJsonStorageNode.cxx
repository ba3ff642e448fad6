#include "vtkKSDLMarkupsJsonStorageNode.h"

#include "vtkKSDLMarkupsFileWriting.h"
#include "vtkKSDLMarkupsJsonProperties.h"

#include <tarnelJsonDocument.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMessageCollection.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtk_jsoncpp.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsJsonStorageNode);

namespace
{
const char* const SchemaUrl = "https://tarnel.example.org/schema/markups-schema-v1.0.3.json#";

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
  const std::string thrown = tarnel::JsonDocument::Guard([&]() -> std::string {
    tarnel::JsonDocument::ForEachListElement(
      text, "markups", listed,
      [&](tarnel::JsonDocument::Extent entry) {
        if (tarnel::JsonDocument::KindOf(text, entry) != '{')
        {
          problem = "a markup that is no object";
          return false;
        }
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
  if (problem == "not a JSON object" || (problem.empty() && (!listed || entries.empty())))
  {
    problem = "no markups in the file";
  }
  if (!problem.empty())
  {
    entries.clear();
    return false;
  }
  return true;
}

/// The orientation of a point: identity in RAS, written in the file's system.
Json::Value orientation(bool lps)
{
  Json::Value value(Json::arrayValue);
  const double axes[9] = { lps ? -1.0 : 1.0, 0, 0, 0, lps ? -1.0 : 1.0, 0, 0, 0, 1 };
  for (double v : axes)
    value.append(v);
  return value;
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
  if (!markups)
  {
    this->UserMessages->AddError("Only markups nodes are written as markups JSON files.");
    return 0;
  }
  const bool lps = this->GetUseLPS();
  Json::Value points(Json::arrayValue);
  for (int i = 0; i < markups->GetNumberOfControlPoints(); ++i)
  {
    double position[3];
    markups->GetNthControlPointPosition(i, position);
    this->ConvertBetweenFileAndRAS(position);
    Json::Value point(Json::objectValue);
    const std::string id = markups->GetNthControlPointID(i);
    point["id"] = id.empty() ? std::to_string(i + 1) : id;
    point["label"] = markups->GetNthControlPointLabel(i);
    point["description"] = markups->GetNthControlPointDescription(i);
    point["associatedNodeID"] = "";
    Json::Value xyz(Json::arrayValue);
    for (double v : position)
      xyz.append(v);
    point["position"] = xyz;
    point["orientation"] = orientation(lps);
    point["selected"] = markups->GetNthControlPointSelected(i);
    point["locked"] = markups->GetNthControlPointLocked(i);
    point["visibility"] = markups->GetNthControlPointVisibility(i);
    point["positionStatus"] = positionStatusName(markups->GetNthControlPointPositionStatus(i));
    points.append(point);
  }
  Json::Value entry(Json::objectValue);
  entry["type"] = markups->GetMarkupType();
  entry["coordinateSystem"] = lps ? "LPS" : "RAS";
  entry["coordinateUnits"] = "mm";
  entry["locked"] = markups->GetLocked() != 0;
  entry["labelFormat"] = "%N-%d";
  entry["controlPoints"] = points;
  entry["measurements"] = Json::Value(Json::arrayValue);
  vtkKSDLMarkupsJsonProperties::Write(markups, lps, entry);
  Json::Value root(Json::objectValue);
  root["@schema"] = SchemaUrl;
  root["markups"] = Json::Value(Json::arrayValue);
  root["markups"].append(entry);

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "    ";
  builder["precision"] = 17;
  const std::string text = Json::writeString(builder, root) + "\n";
  const std::string fullName = this->GetFullNameFromFileName();
  const std::string problem = vtkKSDLMarkupsFiles::WriteWhole(fullName, text);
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
void vtkKSDLMarkupsJsonStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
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
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "markupIndex"))
    {
      char* end = nullptr;
      const long index = std::strtol(a[1], &end, 10);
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
  if (vtkKSDLMarkupsJsonStorageNode* node = vtkKSDLMarkupsJsonStorageNode::SafeDownCast(anode))
  {
    this->SetMarkupIndex(node->MarkupIndex);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsJsonStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  std::string problem;
  std::shared_ptr<const FileText> file = this->FileTextToRead;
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
      const std::string system = entry["coordinateSystem"].isString() ? entry["coordinateSystem"].asString() : "LPS";
      const int code = GetCoordinateSystemTypeFromString(system.c_str());
      if (code < 0)
      {
        return "unknown coordinate system " + system;
      }
      if (!hasPoints && !entry["controlPoints"].isNull())
      {
        return "the control points are not a list";
      }
      // Everything is checked before the node changes: a damaged file adds
      // nothing.
      this->CoordinateSystem = code;
      std::vector<vtkKSDLMarkupsNode::ControlPoint> read;
      if (hasPoints)
      {
        size_t count = 0;
        tarnel::JsonDocument::ForEachMember(
          text, points, [&count](const std::string&, tarnel::JsonDocument::Extent) { return ++count > 0; }, problem);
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
              const std::string number = std::to_string(read.size() + 1);
              const Json::Value& position = point.isObject() ? point["position"] : Json::Value::nullSingleton();
              if (!point.isObject() || !position.isArray() || position.size() != 3 || !position[0].isNumeric() ||
                  !position[1].isNumeric() || !position[2].isNumeric())
              {
                problem = "control point " + number + " has no position";
                return false;
              }
              vtkKSDLMarkupsNode::ControlPoint p;
              for (int axis = 0; axis < 3; ++axis)
              {
                p.Position[axis] = position[axis].asDouble();
              }
              if (!std::isfinite(p.Position[0]) || !std::isfinite(p.Position[1]) || !std::isfinite(p.Position[2]))
              {
                problem = "control point " + number + " has a position that is not a finite number";
                return false;
              }
              this->ConvertBetweenFileAndRAS(p.Position);
              // Undefined and missing points keep the position the file gives
              // as their last one.
              const int status = point["positionStatus"].isString() ? vtkKSDLMarkupsNode::GetPositionStatusFromString(
                                                                        point["positionStatus"].asString().c_str())
                                                                    : -1;
              p.PositionStatus =
                status == vtkKSDLMarkupsNode::PositionUndefined || status == vtkKSDLMarkupsNode::PositionMissing
                  ? status
                  : vtkKSDLMarkupsNode::PositionDefined;
              // The file's label as it is, an empty one too; the node makes
              // one up only for a point the file gives none.
              p.Label = point["label"].isString()
                          ? point["label"].asString()
                          : markups->GenerateControlPointLabel(static_cast<int>(read.size()) + 1);
              p.Description = point["description"].isString() ? point["description"].asString() : std::string();
              p.Selected = point["selected"].isBool() ? point["selected"].asBool() : true;
              p.Locked = point["locked"].isBool() ? point["locked"].asBool() : false;
              p.Visibility = point["visibility"].isBool() ? point["visibility"].asBool() : true;
              read.push_back(std::move(p));
              return true;
            },
            problem);
        }
      }
      if (problem.empty())
      {
        problem = vtkKSDLMarkupsJsonProperties::Check(entry);
      }
      if (problem.empty())
      {
        int wasModifying = markups->StartModify();
        markups->ReplaceControlPoints(std::move(read));
        if (entry["locked"].isBool())
        {
          markups->SetLocked(entry["locked"].asBool() ? 1 : 0);
        }
        vtkKSDLMarkupsJsonProperties::Apply(entry, code == CoordinateSystemLPS, markups);
        Json::StreamWriterBuilder compact;
        compact["indentation"] = "";
        this->DisplayPropertiesRead = entry["display"].isObject() ? Json::writeString(compact, entry["display"]) : "";
        markups->EndModify(wasModifying);
      }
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
  if (!problem.empty() || !FindMarkups(file->Text, entries, problem))
  {
    return nullptr;
  }
  for (const tarnel::JsonDocument::Extent& entry : entries)
  {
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
          return name != "type" || parser.Parse(text.data() + member.Begin, text.data() + member.End, type, problem);
        },
        problem);
      if (!problem.empty())
      {
        return problem;
      }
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
    types.clear();
  }
  return problem;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonStorageNode::ApplyDisplayPropertiesRead(vtkKSDLMarkupsDisplayNode* display)
{
  if (this->DisplayPropertiesRead.empty() || !display)
  {
    return;
  }
  Json::Value properties;
  std::string problem;
  if (tarnel::ReadJson(this->DisplayPropertiesRead, properties, problem))
  {
    tarnel::GuardJson([&]() -> std::string {
      vtkKSDLMarkupsJsonProperties::ApplyDisplay(properties, display);
      return std::string();
    });
  }
}
