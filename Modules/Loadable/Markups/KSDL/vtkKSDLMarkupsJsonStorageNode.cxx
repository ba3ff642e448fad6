#include "vtkKSDLMarkupsJsonStorageNode.h"

#include "vtkKSDLMarkupsFileWriting.h"
#include "vtkKSDLMarkupsJsonProperties.h"

#include <tarnelJsonValue.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMessageCollection.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtk_jsoncpp.h>

#include <cmath>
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
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsJsonStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  std::string text;
  std::string problem = vtkKSDLMarkupsFiles::ReadWhole(fullName, MaximumFileSize, text);
  Json::Value root;
  if (problem.empty() && tarnel::ReadJson(text, root, problem))
  {
    // A value of an unexpected type makes jsoncpp throw: the walk is guarded.
    problem = tarnel::GuardJson([&]() -> std::string {
      std::string problem;
      if (!root.isObject() || !root["markups"].isArray() || root["markups"].empty()
        || !root["markups"][0].isObject())
        problem = "no markups in the file";
      else
      {
        const Json::Value& entry = root["markups"][0];
        const Json::Value& points = entry["controlPoints"];
        const std::string system = entry["coordinateSystem"].isString() ? entry["coordinateSystem"].asString() : "LPS";
        const int code = GetCoordinateSystemTypeFromString(system.c_str());
        if (code < 0)
          problem = "unknown coordinate system " + system;
        else if (!points.isNull() && !points.isArray())
          problem = "the control points are not a list";
        else
        {
          // Everything is checked before the node changes: a damaged file adds
          // nothing.
          struct Point
          {
            double Position[3];
            std::string Label, Description;
            bool HasLabel, Selected, Locked, Visible;
          };
          std::vector<Point> read;
          for (Json::ArrayIndex i = 0; points.isArray() && i < points.size() && problem.empty(); ++i)
          {
            const Json::Value& point = points[i];
            const Json::Value& position = point.isObject() ? point["position"] : Json::Value::nullSingleton();
            if (!point.isObject() || !position.isArray() || position.size() != 3 || !position[0].isNumeric()
              || !position[1].isNumeric() || !position[2].isNumeric())
            {
              problem = "control point " + std::to_string(i + 1) + " has no position";
              break;
            }
            Point p;
            for (int axis = 0; axis < 3; ++axis)
              p.Position[axis] = position[axis].asDouble();
            if (!std::isfinite(p.Position[0]) || !std::isfinite(p.Position[1]) || !std::isfinite(p.Position[2]))
            {
              problem = "control point " + std::to_string(i + 1) + " has a position that is not a finite number";
              break;
            }
            p.HasLabel = point["label"].isString();
            p.Label = p.HasLabel ? point["label"].asString() : std::string();
            p.Description = point["description"].isString() ? point["description"].asString() : std::string();
            p.Selected = point["selected"].isBool() ? point["selected"].asBool() : true;
            p.Locked = point["locked"].isBool() ? point["locked"].asBool() : false;
            p.Visible = point["visibility"].isBool() ? point["visibility"].asBool() : true;
            read.push_back(p);
          }
          const int maximum = markups->GetMaximumNumberOfControlPoints();
          if (problem.empty() && maximum >= 0 && static_cast<int>(read.size()) > maximum)
          {
            problem = std::to_string(read.size()) + " control points, a " + markups->GetMarkupType() + " takes at most "
              + std::to_string(maximum);
          }
          if (problem.empty())
          {
            problem = vtkKSDLMarkupsJsonProperties::Check(entry);
          }
          if (problem.empty())
          {
            const int previous = this->CoordinateSystem;
            this->CoordinateSystem = code;
            int wasModifying = markups->StartModify();
            // A list of a fixed number of points (an ROI's one centre) takes
            // the file's points too.
            const bool fixed = markups->GetFixedNumberOfControlPoints();
            markups->SetFixedNumberOfControlPoints(false);
            markups->RemoveAllControlPoints();
            for (Point& p : read)
            {
              this->ConvertBetweenFileAndRAS(p.Position);
              const int n = markups->AddControlPoint(vtkVector3d(p.Position[0], p.Position[1], p.Position[2]), p.Label);
              if (p.HasLabel)
              {
                // The file's label as it is, an empty one too (the node
                // makes one up only for a point the file gives none).
                markups->SetNthControlPointLabel(n, p.Label);
              }
              markups->SetNthControlPointDescription(n, p.Description);
              markups->SetNthControlPointSelected(n, p.Selected);
              markups->SetNthControlPointLocked(n, p.Locked);
              markups->SetNthControlPointVisibility(n, p.Visible);
            }
            markups->SetFixedNumberOfControlPoints(fixed);
            if (entry["locked"].isBool())
              markups->SetLocked(entry["locked"].asBool() ? 1 : 0);
            vtkKSDLMarkupsJsonProperties::Apply(entry, code == CoordinateSystemLPS, markups);
            Json::StreamWriterBuilder compact;
            compact["indentation"] = "";
            this->DisplayPropertiesRead = entry["display"].isObject() ? Json::writeString(compact, entry["display"]) : "";
            markups->EndModify(wasModifying);
            this->CoordinateSystem = previous;
            this->SetCoordinateSystem(code);
          }
        }
      }
      return problem;
    });
  }
  if (!problem.empty())
  {
    this->UserMessages->AddError("Cannot read markups file " + fullName + ": " + problem);
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsJsonStorageNode::GetMarkupsTypesInFile(const char* filePath, std::vector<std::string>& types)
{
  types.clear();
  std::string text;
  std::string problem = vtkKSDLMarkupsFiles::ReadWhole(filePath ? filePath : "", MaximumFileSize, text);
  if (!problem.empty())
  {
    return problem;
  }
  Json::Value root;
  if (!tarnel::ReadJson(text, root, problem))
  {
    return problem;
  }
  problem = tarnel::GuardJson([&]() -> std::string {
    if (!root.isObject() || !root["markups"].isArray())
    {
      return "no markups in the file";
    }
    for (const Json::Value& entry : root["markups"])
    {
      if (!entry.isObject() || !entry["type"].isString())
      {
        return "a markup without a type";
      }
      types.push_back(entry["type"].asString());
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
