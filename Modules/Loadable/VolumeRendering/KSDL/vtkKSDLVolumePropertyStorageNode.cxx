/*
 * Turns transfer function files into vtkKSDLVolumePropertyNode objects and back, in two formats
 * picked by the file name: JSON holding a list of properties, or a nine-line text holding one.
 * Reading goes from text to a ReadProperty, which is checked in full and then handed over to a new
 * node; a problem anywhere drops all nodes read so far. Writing builds the whole text in memory
 * before the file is replaced. The storage methods at the end wrap this for a single scene node,
 * which is changed only after its file has been read successfully.
 */
#include "vtkKSDLVolumePropertyStorageNode.h"

#include "vtkKSDLVolumePropertyNode.h"
#include "vtkKSDLVolumeRenderingFiles.h"

#include <tarnelFileReplacement.h>

#include <vtkKSDLMessageCollection.h>

#include <vtkColorTransferFunction.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkStringArray.h>
#include <vtkVolumeProperty.h>
#include <vtk_jsoncpp.h>

#include <tarnelJsonDocument.h>

#include <vtksys/SystemTools.hxx>

#include <cmath>
#include <memory>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLVolumePropertyStorageNode);

namespace
{
// Written as "@schema" at the top of each JSON file. ReadVolumePropertyFile does not compare it,
// so changing this text alone does not make the reader refuse older files.
const char* const SchemaName = "tarnel-volume-property-v1";

// Chooses the format for reading and writing alike, ignoring case: "Head.VP.JSON" is JSON, while
// "head.vp" and also "head.json" are taken as the nine-line text.
bool IsJsonFileName(const std::string& fileName)
{
  const std::string lower = vtksys::SystemTools::LowerCase(fileName);
  // The length test must come first: size() is unsigned, so for a name of five characters 5 - 8
  // would wrap to a huge position and compare() would throw.
  return lower.size() >= 8 && lower.compare(lower.size() - 8, 8, ".vp.json") == 0;
}

/// One property read from a file, before any node changes.
struct ReadProperty
{
  // Filled in place by the readers. Its transfer functions are later given to the node rather than
  // copied, so a ReadProperty is good for one node only.
  vtkNew<vtkVolumeProperty> Property;
  // Stays empty when the file gives no name; the node is then named after the file.
  std::string Name;
  // The minimum above the maximum means "not known". The nine-line text has no range, so
  // properties read from it keep this value.
  double EffectiveRange[2] = { 0.0, -1.0 };
  // Number of components the functions were read for. The nine-line text describes component 0
  // only and leaves this at 1.
  int Components = 1;
};

// ---- Legacy text --------------------------------------------------------

bool ReadLegacy(const std::string& text, ReadProperty& result, std::string& problem)
{
  // Line order is the format: interpolation, shade, diffuse, ambient, specular, specular power,
  // then scalar opacity, gradient opacity and colour. WriteLegacy must keep the same order.
  std::istringstream stream(text);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(stream, line))
  {
    // Files with Windows line ends leave a carriage return on each line, since a string stream
    // does not translate them. It has to go before the blank test, which would otherwise count a
    // lone "\r" as content.
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    // Blank lines are dropped before counting, so a trailing empty line or spacing between the
    // values does not break the nine-line rule.
    if (line.find_first_not_of(" \t") == std::string::npos)
    {
      continue;
    }
    lines.push_back(line);
  }
  if (lines.size() != 9)
  {
    problem = "a transfer function file has nine lines, this one has " + std::to_string(lines.size());
    return false;
  }
  double numbers[6];
  for (int i = 0; i < 6; ++i)
  {
    char* end = nullptr;
    numbers[i] = std::strtod(lines[i].c_str(), &end);
    // Three refusals: no number at all (strtod stops where it began), "nan" or "inf", which strtod
    // accepts, and anything but blanks after the number. "0.5 " passes, "0.5 1" and "0.5x" do not.
    if (end == lines[i].c_str() || !std::isfinite(numbers[i]) ||
        std::string(end).find_first_not_of(" \t") != std::string::npos)
    {
      problem = "line " + std::to_string(i + 1) + " is not a number";
      return false;
    }
  }
  // The functions are parsed into objects of their own, so the property is touched only once all
  // nine lines have been accepted.
  vtkNew<vtkPiecewiseFunction> scalarOpacity;
  vtkNew<vtkPiecewiseFunction> gradientOpacity;
  vtkNew<vtkColorTransferFunction> color;
  if (!vtkKSDLVolumePropertyNode::DataFromString(lines[6], scalarOpacity))
  {
    problem = "the scalar opacity (line 7) is not a complete list of points";
    return false;
  }
  if (!vtkKSDLVolumePropertyNode::DataFromString(lines[7], gradientOpacity))
  {
    problem = "the gradient opacity (line 8) is not a complete list of points";
    return false;
  }
  if (!vtkKSDLVolumePropertyNode::DataFromString(lines[8], color))
  {
    problem = "the colour function (line 9) is not a complete list of points";
    return false;
  }
  vtkVolumeProperty* property = result.Property;
  // Only 0 means nearest; any other number, 1 or 2 alike, gives linear. Shade works the same way,
  // with any non-zero number switching it on.
  property->SetInterpolationType(numbers[0] == 0 ? VTK_NEAREST_INTERPOLATION : VTK_LINEAR_INTERPOLATION);
  property->SetShade(numbers[1] != 0);
  // Out-of-range lighting is brought into range, as a volume property file
  // has it.
  vtkKSDLVolumePropertyNode::SetLighting(property, 0, "diffuse", numbers[2]);
  vtkKSDLVolumePropertyNode::SetLighting(property, 0, "ambient", numbers[3]);
  vtkKSDLVolumePropertyNode::SetLighting(property, 0, "specular", numbers[4]);
  vtkKSDLVolumePropertyNode::SetLighting(property, 0, "specularPower", numbers[5]);
  property->SetScalarOpacity(scalarOpacity);
  property->SetGradientOpacity(gradientOpacity);
  property->SetColor(color);
  return true;
}

std::string WriteLegacy(vtkKSDLVolumePropertyNode* node)
{
  // Keeps less than the JSON form: component 0 only, without name, effective range or component
  // weight, and through DataToString, the text form that carries no mid point or sharpness.
  vtkVolumeProperty* property = node->GetVolumeProperty();
  std::ostringstream text;
  text << property->GetInterpolationType() << "\n";
  text << property->GetShade() << "\n";
  // DoubleToString is used rather than the stream's own formatting, which rounds to six
  // significant digits by default (0.123456789 would become 0.123457).
  text << vtkKSDLNode::DoubleToString(property->GetDiffuse()) << "\n";
  text << vtkKSDLNode::DoubleToString(property->GetAmbient()) << "\n";
  text << vtkKSDLNode::DoubleToString(property->GetSpecular()) << "\n";
  text << vtkKSDLNode::DoubleToString(property->GetSpecularPower()) << "\n";
  text << vtkKSDLVolumePropertyNode::DataToString(node->GetScalarOpacity()) << "\n";
  text << vtkKSDLVolumePropertyNode::DataToString(node->GetGradientOpacity()) << "\n";
  text << vtkKSDLVolumePropertyNode::DataToString(node->GetColor()) << "\n";
  return text.str();
}

// ---- JSON ---------------------------------------------------------------

bool ReadNumber(const Json::Value& value, double& number)
{
  // A missing member of a constant JSON object reads as null, which is not numeric, so callers get
  // false for absent values as well as for texts and booleans.
  if (!value.isNumeric())
  {
    return false;
  }
  number = value.asDouble();
  // The output may already be overwritten when this returns false, so callers give up on the
  // property instead of going on with the number.
  return std::isfinite(number);
}

/// Reads "points" of an opacity (withColor false) or colour function: four
/// values a point (x, y, mid point, sharpness) or six (x, r, g, b, mid point,
/// sharpness).
bool ReadFunctionPoints(const Json::Value& function, bool withColor, std::vector<double>& points, std::string& problem)
{
  // The caller passes the same vector for several functions in turn; without this the points of
  // the previous function would stay in front.
  points.clear();
  const Json::Value& list = function["points"];
  if (!function.isObject() || !list.isArray())
  {
    problem = "a transfer function has no \"points\" list";
    return false;
  }
  // Checked before reserving memory and walking the list, so a file cannot ask for more than
  // 100,000 points, that is 600,000 values for a colour function.
  if (list.size() > static_cast<Json::ArrayIndex>(vtkKSDLVolumePropertyNode::MaximumNumberOfPoints))
  {
    problem = "a transfer function has too many points";
    return false;
  }
  points.reserve(list.size() * (withColor ? 6 : 4));
  for (const Json::Value& point : list)
  {
    double x = 0.0;
    if (!point.isObject() || !ReadNumber(point["x"], x))
    {
      problem = "a transfer function point has no number \"x\"";
      return false;
    }
    points.push_back(x);
    if (withColor)
    {
      const Json::Value& color = point["color"];
      if (!color.isArray() || color.size() != 3)
      {
        problem = "a colour point has no \"color\" of three numbers";
        return false;
      }
      for (Json::ArrayIndex c = 0; c < 3; ++c)
      {
        double channel = 0.0;
        if (!ReadNumber(color[c], channel))
        {
          problem = "a colour point has a colour that is not a number";
          return false;
        }
        points.push_back(std::max(0.0, std::min(channel, 1.0)));
      }
    }
    else
    {
      double y = 0.0;
      if (!ReadNumber(point["y"], y))
      {
        problem = "an opacity point has no number \"y\"";
        return false;
      }
      points.push_back(std::max(0.0, std::min(y, 1.0)));
    }
    // Unlike the position and value, these two may be left out. The defaults describe a plain
    // linear ramp between neighbouring points, and are the ones that let SetFunctionPoints take
    // evenly spaced colours in one pass.
    double midpoint = 0.5;
    double sharpness = 0.0;
    if (point.isMember("midpoint") && !ReadNumber(point["midpoint"], midpoint))
    {
      problem = "a transfer function point has a \"midpoint\" that is not a number";
      return false;
    }
    if (point.isMember("sharpness") && !ReadNumber(point["sharpness"], sharpness))
    {
      problem = "a transfer function point has a \"sharpness\" that is not a number";
      return false;
    }
    // Values are appended in the order SetFunctionPoints expects. A colour point with x 10, color
    // [1.2, 0.5, 0] and nothing else yields 10, 1, 0.5, 0, 0.5, 0: the channel is limited to 1
    // while x is kept as it stands.
    points.push_back(std::max(0.0, std::min(midpoint, 1.0)));
    points.push_back(std::max(0.0, std::min(sharpness, 1.0)));
  }
  return true;
}

bool ReadJsonProperty(const Json::Value& entry, ReadProperty& result, std::string& problem)
{
  // Fills the result step by step and may leave it half filled on failure, so the caller must
  // discard it when this returns false.
  if (!entry.isObject())
  {
    problem = "a volume property is not an object";
    return false;
  }
  vtkVolumeProperty* property = result.Property;
  if (entry.isMember("name"))
  {
    if (!entry["name"].isString())
    {
      problem = "\"name\" is not a text";
      return false;
    }
    result.Name = entry["name"].asString();
  }
  if (entry.isMember("effectiveRange"))
  {
    const Json::Value& range = entry["effectiveRange"];
    // The order of the two numbers is not checked: [0, -1] is a valid entry, meaning the range is
    // not known, and PropertyToJson writes it that way.
    if (!range.isArray() || range.size() != 2 || !ReadNumber(range[0], result.EffectiveRange[0]) ||
        !ReadNumber(range[1], result.EffectiveRange[1]))
    {
      problem = "\"effectiveRange\" is not two numbers";
      return false;
    }
  }
  if (entry.isMember("interpolationType"))
  {
    const std::string interpolation =
      entry["interpolationType"].isString() ? entry["interpolationType"].asString() : "";
    if (interpolation == "nearest")
    {
      property->SetInterpolationTypeToNearest();
    }
    else if (interpolation == "linear")
    {
      property->SetInterpolationTypeToLinear();
    }
    else
    {
      problem = "\"interpolationType\" is neither \"nearest\" nor \"linear\"";
      return false;
    }
  }
  // This flag is separate from the number of components listed below; when absent, the toolkit's
  // default stays.
  if (entry.isMember("independentComponents"))
  {
    if (!entry["independentComponents"].isBool())
    {
      problem = "\"independentComponents\" is not true or false";
      return false;
    }
    property->SetIndependentComponents(entry["independentComponents"].asBool());
  }
  const Json::Value& components = entry["components"];
  // The list is required, and its size is settled before the loop because vtkVolumeProperty keeps
  // its settings for four components at most; the index c below therefore stays within 0 to 3.
  if (!components.isArray() || components.size() < 1 ||
      components.size() > static_cast<Json::ArrayIndex>(vtkKSDLVolumePropertyNode::MaximumNumberOfComponents))
  {
    problem = "\"components\" is not a list of one to four components";
    return false;
  }
  result.Components = static_cast<int>(components.size());
  for (Json::ArrayIndex index = 0; index < components.size(); ++index)
  {
    const int c = static_cast<int>(index);
    const Json::Value& component = components[index];
    if (!component.isObject())
    {
      problem = "a component is not an object";
      return false;
    }
    double weight = 1.0;
    if (component.isMember("componentWeight") && !ReadNumber(component["componentWeight"], weight))
    {
      problem = "\"componentWeight\" is not a number";
      return false;
    }
    property->SetComponentWeight(c, weight);
    if (component.isMember("shade"))
    {
      if (!component["shade"].isBool())
      {
        problem = "\"shade\" is not true or false";
        return false;
      }
      property->SetShade(c, component["shade"].asBool());
    }
    if (component.isMember("lighting"))
    {
      const Json::Value& lighting = component["lighting"];
      const char* names[] = { "diffuse", "ambient", "specular", "specularPower" };
      for (const char* name : names)
      {
        // A lighting value that is left out keeps the toolkit's default for this component, as
        // shade does above.
        if (!lighting.isMember(name))
        {
          continue;
        }
        double value = 0.0;
        if (!ReadNumber(lighting[name], value))
        {
          problem = std::string("\"") + name + "\" is not a number";
          return false;
        }
        vtkKSDLVolumePropertyNode::SetLighting(property, c, name, value);
      }
    }
    std::vector<double> points;
    vtkNew<vtkColorTransferFunction> color;
    if (component.isMember("rgbTransferFunction"))
    {
      if (!ReadFunctionPoints(component["rgbTransferFunction"], true, points, problem))
      {
        return false;
      }
      vtkKSDLVolumePropertyNode::SetFunctionPoints(color, points);
    }
    // Set even when the file has no colour function. The component then has a colour function
    // without points instead of the toolkit's default one.
    property->SetColor(c, color);
    const char* opacities[] = { "scalarOpacity", "gradientOpacity" };
    for (const char* name : opacities)
    {
      vtkNew<vtkPiecewiseFunction> function;
      if (component.isMember(name))
      {
        if (!ReadFunctionPoints(component[name], false, points, problem))
        {
          return false;
        }
        // A function given with an empty list stays empty; the default below applies only when
        // "gradientOpacity" is missing altogether.
        vtkKSDLVolumePropertyNode::SetFunctionPoints(function, points);
      }
      else if (std::string(name) == "gradientOpacity")
      {
        // Opacity 1 at both ends, and beyond them because a piecewise function holds its end
        // values by default, so gradients do not change the rendering. A missing scalar opacity
        // gets no such default and stays without points.
        function->AddPoint(0.0, 1.0);
        function->AddPoint(255.0, 1.0);
      }
      if (std::string(name) == "scalarOpacity")
      {
        property->SetScalarOpacity(c, function);
      }
      else
      {
        property->SetGradientOpacity(c, function);
      }
    }
  }
  return true;
}

Json::Value FunctionToJson(vtkPiecewiseFunction* function)
{
  Json::Value points(Json::arrayValue);
  // A null function gives an empty "points" list, which ReadFunctionPoints accepts, so the member
  // is present either way.
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[4];
    function->GetNodeValue(i, node);
    Json::Value point(Json::objectValue);
    point["x"] = node[0];
    point["y"] = node[1];
    point["midpoint"] = node[2];
    point["sharpness"] = node[3];
    points.append(point);
  }
  Json::Value result(Json::objectValue);
  result["points"] = points;
  return result;
}

Json::Value FunctionToJson(vtkColorTransferFunction* function)
{
  Json::Value points(Json::arrayValue);
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[6];
    // GetNodeValue fills x, r, g, b, mid point and sharpness in that order; the three channels go
    // into one "color" array, as ReadFunctionPoints requires exactly three.
    function->GetNodeValue(i, node);
    Json::Value point(Json::objectValue);
    point["x"] = node[0];
    Json::Value color(Json::arrayValue);
    color.append(node[1]);
    color.append(node[2]);
    color.append(node[3]);
    point["color"] = color;
    point["midpoint"] = node[4];
    point["sharpness"] = node[5];
    points.append(point);
  }
  Json::Value result(Json::objectValue);
  result["points"] = points;
  return result;
}

Json::Value PropertyToJson(vtkKSDLVolumePropertyNode* node)
{
  vtkVolumeProperty* property = node->GetVolumeProperty();
  Json::Value entry(Json::objectValue);
  // A node without a name is written with an empty one, which on reading is replaced by the name
  // of the file.
  entry["name"] = node->GetName() ? node->GetName() : "";
  Json::Value range(Json::arrayValue);
  range.append(node->GetEffectiveRange()[0]);
  range.append(node->GetEffectiveRange()[1]);
  entry["effectiveRange"] = range;
  // The format knows two words only, so any type other than nearest is written as "linear".
  entry["interpolationType"] = property->GetInterpolationType() == VTK_NEAREST_INTERPOLATION ? "nearest" : "linear";
  entry["independentComponents"] = property->GetIndependentComponents() != 0;
  Json::Value components(Json::arrayValue);
  for (int c = 0; c < node->GetNumberOfIndependentComponents(); ++c)
  {
    Json::Value component(Json::objectValue);
    component["componentWeight"] = property->GetComponentWeight(c);
    component["shade"] = property->GetShade(c) != 0;
    Json::Value lighting(Json::objectValue);
    lighting["diffuse"] = property->GetDiffuse(c);
    lighting["ambient"] = property->GetAmbient(c);
    lighting["specular"] = property->GetSpecular(c);
    lighting["specularPower"] = property->GetSpecularPower(c);
    component["lighting"] = lighting;
    // The node's getters create a function that is missing, so writing can add functions to the
    // node's property.
    component["rgbTransferFunction"] = FunctionToJson(node->GetColor(c));
    component["scalarOpacity"] = FunctionToJson(node->GetScalarOpacity(c));
    component["gradientOpacity"] = FunctionToJson(node->GetGradientOpacity(c));
    components.append(component);
  }
  entry["components"] = components;
  return entry;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyStorageNode::vtkKSDLVolumePropertyStorageNode()
{
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyStorageNode::~vtkKSDLVolumePropertyStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // A null node is refused; classes derived from the volume property node are accepted, since IsA
  // also matches base classes.
  return refNode && refNode->IsA("vtkKSDLVolumePropertyNode");
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Volume Property (.vp.json)");
  this->SupportedReadFileTypes->InsertNextValue("Transfer Function (.vp)");
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Volume Property (.vp.json)");
  this->SupportedWriteFileTypes->InsertNextValue("Transfer Function (.vp)");
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(const std::string& fileName,
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>>& nodes, vtkKSDLMessageCollection* messages)
{
  // Whatever the caller had in the list is dropped, and on failure it is left empty: a true result
  // means at least one node.
  nodes.clear();
  std::string text;
  std::string problem = vtkKSDLVolumeRenderingFiles::ReadWhole(fileName, MaximumFileSize, text);
  // Fallback name for properties without one, free of directory and extensions:
  // "/data/head.vp.json" gives "head". Several unnamed properties in one file all get this same
  // name.
  const std::string baseName =
    vtksys::SystemTools::GetFilenameWithoutExtension(vtksys::SystemTools::GetFilenameWithoutExtension(fileName));
  // Each property becomes its node as soon as it is read, so that no more
  // than one property is held twice (the nodes go into the scene only when
  // the whole file is read).
  auto addNode = [&nodes, &baseName](ReadProperty& property) {
    vtkNew<vtkKSDLVolumePropertyNode> node;
    // The component count has to be set before the property is taken over. Raising it copies the
    // functions of component 0 into the new components, which done afterwards would replace the
    // functions just read for components 1 to 3.
    node->SetNumberOfIndependentComponents(property.Components);
    node->TakeVolumeProperty(property.Property);
    node->SetEffectiveRange(property.EffectiveRange);
    node->SetName(property.Name.empty() ? baseName.c_str() : property.Name.c_str());
    // The list's smart pointer takes its own reference, which keeps the node alive once the local
    // one is released.
    nodes.push_back(node.GetPointer());
  };
  if (problem.empty() && IsJsonFileName(fileName))
  {
    // The properties are parsed one at a time: the value tree of the whole
    // file takes many times its size. A value of an unexpected type makes
    // jsoncpp throw: the walk is guarded.
    tarnel::JsonDocument::Parser parser;
    bool listed = false;
    const std::string thrown = tarnel::JsonDocument::Guard([&]() -> std::string {
      tarnel::JsonDocument::ForEachListElement(
        text, "volumeProperties", listed,
        [&](tarnel::JsonDocument::Extent item) {
          // Both are new for each list item, so settings left out of one property fall back to the
          // defaults and not to those of the property before it.
          Json::Value entry;
          ReadProperty property;
          if (!parser.Parse(text.data() + item.Begin, text.data() + item.End, entry, problem) ||
              !ReadJsonProperty(entry, property, problem))
          {
            return false;
          }
          addNode(property);
          return true;
        },
        problem);
      return std::string();
    });
    // A file that is no JSON object, one without the list and one with an empty list all get the
    // same message. The test for a thrown text keeps an exception from being reported as a missing
    // list.
    if (problem == "not a JSON object" || (problem.empty() && thrown.empty() && (!listed || nodes.empty())))
    {
      problem = "it holds no \"volumeProperties\" list";
    }
    // A problem found by the checks is more exact than the exception text, so the latter is used
    // only when there is no other.
    if (problem.empty())
    {
      problem = thrown;
    }
  }
  else if (problem.empty())
  {
    ReadProperty property;
    if (ReadLegacy(text, property, problem))
    {
      addNode(property);
    }
  }
  if (!problem.empty())
  {
    // One bad property fails the whole file: if the third of five is wrong, the two nodes already
    // made are released here.
    nodes.clear();
    if (messages)
    {
      messages->AddError("Cannot read transfer function file " + fileName + ": " + problem + ".");
    }
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(const std::string& fileName,
  const std::vector<vtkKSDLVolumePropertyNode*>& nodes, vtkKSDLMessageCollection* messages)
{
  // Only the first node must exist, as the nine-line text is written from it alone. In the JSON
  // form, later null entries are skipped.
  if (nodes.empty() || !nodes[0])
  {
    if (messages)
    {
      messages->AddError("No volume property to write into " + fileName + ".");
    }
    return false;
  }
  std::string text;
  if (IsJsonFileName(fileName))
  {
    Json::Value root(Json::objectValue);
    root["@schema"] = SchemaName;
    Json::Value list(Json::arrayValue);
    for (vtkKSDLVolumePropertyNode* node : nodes)
    {
      if (node)
      {
        list.append(PropertyToJson(node));
      }
    }
    root["volumeProperties"] = list;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // 17 significant digits are enough to read back the very same double, at the price of longer
    // numbers: 0.1 is written as 0.10000000000000001.
    builder["precision"] = 17;
    text = Json::writeString(builder, root) + "\n";
  }
  else
  {
    // Further nodes in the list are not written in this format: given three nodes, a ".vp" file
    // holds the first.
    text = WriteLegacy(nodes[0]);
  }
  std::string problem;
  if (!tarnel::WriteFileReplacing(fileName, text, &problem))
  {
    if (messages)
    {
      messages->AddError("Cannot write transfer function file " + fileName + ": " + problem);
    }
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLVolumePropertyStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLVolumePropertyNode* node = vtkKSDLVolumePropertyNode::SafeDownCast(refNode);
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  // The file is read into separate nodes first, so a wrong node type or an unreadable file returns
  // 0 with the scene's node unchanged.
  if (!node || !ReadVolumePropertyFile(this->GetFullNameFromFileName(), read, this->UserMessages) || read.empty())
  {
    return 0;
  }
  int wasModifying = node->StartModify();
  // Only the first property of the file is used, and the node keeps its own name. As when nodes
  // are made from a file, the count goes before the functions; read[0] is left with empty
  // functions, which does no harm because it is dropped on return.
  node->SetNumberOfIndependentComponents(read[0]->GetNumberOfIndependentComponents());
  node->TakeVolumeProperty(read[0]->GetVolumeProperty());
  node->SetEffectiveRange(read[0]->GetEffectiveRange());
  node->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLVolumePropertyStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLVolumePropertyNode* node = vtkKSDLVolumePropertyNode::SafeDownCast(refNode);
  if (!node)
  {
    return 0;
  }
  return WriteVolumePropertyFile(this->GetFullNameFromFileName(), { node }, this->UserMessages) ? 1 : 0;
}
