/*
 * Saves the settings of a markups node and its display node to a JSON entry and puts them back.
 * Write fills the entry; Check looks over its number lists and reports the first bad one as text,
 * without touching a node; Apply sets the node. Apply does not read the "display" object that
 * Write adds, so a caller passes that to ApplyDisplay separately. Readers test the JSON type of a
 * value before using it, so a missing or mistyped setting does not stop the others from loading.
 */
#include "vtkKSDLMarkupsJsonProperties.h"

#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMeasurement.h>

#include <vtkCollection.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
typedef vtkKSDLMarkupsDisplayNode Display;

// Ties one JSON key to the getter and setter of one display setting. Write calls Get and
// ApplyDisplay calls Set through the same row, so the key saved and the key loaded cannot drift
// apart.
struct DoubleProperty
{
  const char* Name;
  std::function<double(Display*)> Get;
  std::function<void(Display*, double)> Set;
};
struct BoolProperty
{
  const char* Name;
  std::function<bool(Display*)> Get;
  std::function<void(Display*, bool)> Set;
};
struct ColorProperty
{
  const char* Name;
  std::function<void(Display*, double[3])> Get;
  std::function<void(Display*, const double[3])> Set;
};

// Builds one table row by pasting Member after Get and Set, so the display node must have both
// methods under exactly that name. A wrong Member fails at compile time, but a misspelled key does
// not.
#define TARNEL_DOUBLE(name, Member)                                                                    \
  {                                                                                                    \
    name, [](Display* d) { return d->Get##Member(); }, [](Display* d, double v) { d->Set##Member(v); } \
  }
// The comparison with zero lets getters that return int and getters that return bool share one row
// type, and makes the saved value a JSON boolean, the only kind ApplyDisplay accepts for these
// keys.
#define TARNEL_BOOL(name, Member)                                                                         \
  {                                                                                                       \
    name, [](Display* d) { return d->Get##Member() != 0; }, [](Display* d, bool v) { d->Set##Member(v); } \
  }
// The getter fills a caller's array of three, while the setter takes the components one by one,
// hence the unpacking.
#define TARNEL_COLOR(name, Member)                                            \
  {                                                                           \
    name, [](Display* d, double c[3]) { d->Get##Member(c); },                 \
      [](Display* d, const double c[3]) { d->Set##Member(c[0], c[1], c[2]); } \
  }

const std::vector<DoubleProperty>& Doubles()
{
  // Built once, on the first call, then shared. A new row is enough to have a setting both saved
  // and loaded; changing a key makes files written with the old key silently lose that setting on
  // load.
  static const std::vector<DoubleProperty> properties = {
    TARNEL_DOUBLE("opacity", Opacity),
    TARNEL_DOUBLE("textScale", TextScale),
    TARNEL_DOUBLE("glyphScale", GlyphScale),
    TARNEL_DOUBLE("glyphSize", GlyphSize),
    TARNEL_DOUBLE("sliceProjectionOpacity", SliceProjectionOpacity),
    TARNEL_DOUBLE("lineThickness", LineThickness),
    TARNEL_DOUBLE("lineDiameter", LineDiameter),
    TARNEL_DOUBLE("lineColorFadingStart", LineColorFadingStart),
    TARNEL_DOUBLE("lineColorFadingEnd", LineColorFadingEnd),
    TARNEL_DOUBLE("lineColorFadingSaturation", LineColorFadingSaturation),
    TARNEL_DOUBLE("lineColorFadingHueOffset", LineColorFadingHueOffset),
    TARNEL_DOUBLE("fillOpacity", FillOpacity),
    TARNEL_DOUBLE("outlineOpacity", OutlineOpacity),
    TARNEL_DOUBLE("occludedOpacity", OccludedOpacity),
    TARNEL_DOUBLE("interactionHandleScale", InteractionHandleScale),
    TARNEL_DOUBLE("lineDirectionMarkerScale", LineDirectionMarkerScale),
    TARNEL_DOUBLE("lineDirectionMarkerSpacingScale", LineDirectionMarkerSpacingScale),
  };
  return properties;
}

const std::vector<BoolProperty>& Bools()
{
  static const std::vector<BoolProperty> properties = {
    TARNEL_BOOL("visibility", Visibility),
    TARNEL_BOOL("propertiesLabelVisibility", PropertiesLabelVisibility),
    TARNEL_BOOL("pointLabelsVisibility", PointLabelsVisibility),
    TARNEL_BOOL("useGlyphScale", UseGlyphScale),
    TARNEL_BOOL("sliceProjection", SliceProjection),
    TARNEL_BOOL("sliceProjectionUseFiducialColor", SliceProjectionUseFiducialColor),
    TARNEL_BOOL("sliceProjectionOutlinedBehindSlicePlane", SliceProjectionOutlinedBehindSlicePlane),
    TARNEL_BOOL("fillVisibility", FillVisibility),
    TARNEL_BOOL("outlineVisibility", OutlineVisibility),
    TARNEL_BOOL("occludedVisibility", OccludedVisibility),
    TARNEL_BOOL("handlesInteractive", HandlesInteractive),
    TARNEL_BOOL("translationHandleVisibility", TranslationHandleVisibility),
    TARNEL_BOOL("rotationHandleVisibility", RotationHandleVisibility),
    TARNEL_BOOL("scaleHandleVisibility", ScaleHandleVisibility),
    TARNEL_BOOL("lineDirectionVisibility", LineDirectionVisibility),
    TARNEL_BOOL("lineDirectionVisibility2D", LineDirectionVisibility2D),
    TARNEL_BOOL("lineDirectionVisibility3D", LineDirectionVisibility3D),
    TARNEL_BOOL("lineDirectionMarkerForward", LineDirectionMarkerForward),
  };
  return properties;
}

const std::vector<ColorProperty>& Colors()
{
  static const std::vector<ColorProperty> properties = {
    TARNEL_COLOR("color", Color),
    TARNEL_COLOR("selectedColor", SelectedColor),
    TARNEL_COLOR("activeColor", ActiveColor),
    TARNEL_COLOR("sliceProjectionColor", SliceProjectionColor),
  };
  return properties;
}

#undef TARNEL_DOUBLE
#undef TARNEL_BOOL
#undef TARNEL_COLOR

// The caller must pass a pointer to at least count readable values, since nothing here can check
// it.
Json::Value Numbers(const double* values, int count)
{
  Json::Value list(Json::arrayValue);
  for (int i = 0; i < count; ++i)
  {
    list.append(values[i]);
  }
  return list;
}

/// True when value is a list of count finite numbers, copied into values.
bool ReadNumbers(const Json::Value& value, int count, double* values)
{
  // The length must match exactly: with count 3, both [1, 2] and [1, 2, 3, 4] are refused. A
  // missing key reads as JSON null, which is not an array, so it ends here too.
  if (!value.isArray() || value.size() != static_cast<Json::ArrayIndex>(count))
  {
    return false;
  }
  for (int i = 0; i < count; ++i)
  {
    const Json::Value& item = value[static_cast<Json::ArrayIndex>(i)];
    // The type test comes first because asDouble throws on values it cannot convert, such as a
    // list or an object.
    if (!item.isNumeric() || !std::isfinite(item.asDouble()))
    {
      return false;
    }
    // Items are stored as they are accepted, so [1, 2, "x"] returns false with the first two
    // values already overwritten. Callers must use the array only after a true result.
    values[i] = item.asDouble();
  }
  return true;
}

/// A finite number or nothing.
bool ReadNumber(const Json::Value& value, double& number)
{
  if (!value.isNumeric() || !std::isfinite(value.asDouble()))
  {
    return false;
  }
  number = value.asDouble();
  return true;
}

/// A direction of the file in RAS (LPS flips the first two axes).
void FileDirection(double direction[3], bool lps)
{
  // Negating twice restores the input, so the same call serves saving and loading: (1, 2, 3)
  // becomes (-1, -2, 3) and back again. The array is changed in place.
  if (lps)
  {
    direction[0] = -direction[0];
    direction[1] = -direction[1];
  }
}

} // namespace

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonProperties::Write(vtkKSDLMarkupsNode* markups, bool lps, Json::Value& entry)
{
  if (!markups)
  {
    return;
  }
  entry["labelFormat"] = markups->GetControlPointLabelFormat();
  entry["fixedNumberOfControlPoints"] = markups->GetFixedNumberOfControlPoints();
  // Each kind adds its own keys. A node that matches none of these classes still gets the common
  // keys, the measurements and the display settings.
  if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
  {
    entry["planeType"] = vtkKSDLMarkupsPlaneNode::GetPlaneTypeAsString(plane->GetPlaneType());
    entry["sizeMode"] = vtkKSDLMarkupsPlaneNode::GetSizeModeAsString(plane->GetSizeMode());
    entry["size"] = Numbers(plane->GetSize(), 2);
    entry["planeBounds"] = Numbers(plane->GetPlaneBounds(), 4);
    entry["normalFlipped"] = plane->GetNormalFlipped();
    double normal[3];
    // The key is left out for other plane types or when GetNormal reports failure, and Apply then
    // leaves the normal alone. The order of the tests matters: normal is filled by the last one.
    if (plane->GetPlaneType() == vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal && plane->GetNormal(normal))
    {
      FileDirection(normal, lps);
      entry["normal"] = Numbers(normal, 3);
    }
  }
  else if (vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(markups))
  {
    entry["roiType"] = vtkKSDLMarkupsROINode::GetROITypeAsString(roi->GetROIType());
    entry["size"] = Numbers(roi->GetSize(), 3);
    entry["insideOut"] = roi->GetInsideOut();
  }
  else if (vtkKSDLMarkupsAngleNode* angle = vtkKSDLMarkupsAngleNode::SafeDownCast(markups))
  {
    entry["angleMeasurementMode"] =
      vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeAsString(angle->GetAngleMeasurementMode());
    double axis[3];
    // The axis is copied out first, so the flip changes the copy and not the node.
    angle->GetOrientationRotationAxis(axis);
    FileDirection(axis, lps);
    entry["orientationRotationAxis"] = Numbers(axis, 3);
  }
  else if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markups))
  {
    entry["curveType"] = vtkKSDLMarkupsCurveNode::GetCurveTypeAsString(curve->GetCurveType());
    entry["numberOfPointsPerInterpolatingSegment"] = curve->GetNumberOfPointsPerInterpolatingSegment();
  }

  // The measurements: each one's value as last computed and its switch.
  Json::Value measurements(Json::arrayValue);
  vtkCollection* collection = markups->GetMeasurements();
  // A null collection ends the loop at once, and the entry still gets an empty "measurements"
  // list.
  for (int i = 0; collection && i < collection->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(collection->GetItemAsObject(i));
    if (!measurement)
    {
      continue;
    }
    Json::Value item(Json::objectValue);
    item["name"] = measurement->GetName();
    item["enabled"] = measurement->GetEnabled();
    // JSON has no notation for NaN or infinity, so such a value is left out; the item keeps its
    // name, switch and units.
    if (measurement->GetValueDefined() && std::isfinite(measurement->GetValue()))
    {
      item["value"] = measurement->GetValue();
    }
    item["units"] = measurement->GetUnits();
    measurements.append(item);
  }
  entry["measurements"] = measurements;

  vtkKSDLMarkupsDisplayNode* display = markups->GetMarkupsDisplayNode();
  // Without a display node the entry has no "display" key at all.
  if (!display)
  {
    return;
  }
  Json::Value properties(Json::objectValue);
  for (const BoolProperty& property : Bools())
  {
    properties[property.Name] = property.Get(display);
  }
  for (const DoubleProperty& property : Doubles())
  {
    properties[property.Name] = property.Get(display);
  }
  for (const ColorProperty& property : Colors())
  {
    double color[3];
    property.Get(display, color);
    properties[property.Name] = Numbers(color, 3);
  }
  // These four are saved as text instead of through the tables, because each needs its own
  // conversion between value and name.
  properties["glyphType"] = display->GetGlyphTypeAsString();
  properties["snapMode"] = vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(display->GetSnapMode());
  properties["curveLineSizeMode"] = display->GetCurveLineSizeModeAsString();
  properties["textProperty"] = vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(display->GetTextProperty());
  entry["display"] = properties;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsJsonProperties::Check(const Json::Value& entry)
{
  // An entry that is not an object is not reported as a problem; Apply ignores such an entry as
  // well.
  if (!entry.isObject())
  {
    return std::string();
  }
  const std::string type = entry["type"].isString() ? entry["type"].asString() : std::string();
  auto numbers = [&entry](const char* name, int count) {
    // Four is the largest count asked for below, by planeBounds. A longer list needs a larger
    // array here, and likewise in Apply.
    double values[4];
    // An absent key passes, since Apply can do without it. A present but malformed one gives, for
    // example, "the size is not a list of 2 finite numbers".
    if (entry.isMember(name) && !ReadNumbers(entry[name], count, values))
    {
      return std::string("the ") + name + " is not a list of " + std::to_string(count) + " finite numbers";
    }
    return std::string();
  };
  std::string problem;
  // The kind is chosen by the entry's "type" text, whereas Apply goes by the class of the node.
  // Write does not set "type" itself.
  if (type == "Plane")
  {
    problem = numbers("size", 2);
    // Once a problem is found the later lists are not looked at, so the first one is what gets
    // reported.
    problem = problem.empty() ? numbers("planeBounds", 4) : problem;
    problem = problem.empty() ? numbers("normal", 3) : problem;
  }
  else if (type == "ROI")
  {
    problem = numbers("size", 3);
  }
  else if (type == "Angle")
  {
    problem = numbers("orientationRotationAxis", 3);
  }
  return problem;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonProperties::Apply(const Json::Value& entry, bool lps, vtkKSDLMarkupsNode* markups)
{
  if (!entry.isObject() || !markups)
  {
    return;
  }
  // Gives an empty string for a missing or non-text key, so the name lookups below always receive
  // a valid C string.
  auto text = [&entry](const char* name) { return entry[name].isString() ? entry[name].asString() : std::string(); };
  if (entry["labelFormat"].isString())
  {
    markups->SetControlPointLabelFormat(entry["labelFormat"].asString());
  }
  // Scratch space shared by the branches, and meaningful only right after ReadNumbers has returned
  // true.
  double values[4];
  if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
  {
    const int planeType = vtkKSDLMarkupsPlaneNode::GetPlaneTypeFromString(text("planeType").c_str());
    // A negative result stands for a name that was not recognised, and the node then keeps its
    // present type. The other lookups in this function are handled the same way.
    if (planeType >= 0)
    {
      plane->SetPlaneType(planeType);
    }
    const int sizeMode = vtkKSDLMarkupsPlaneNode::GetSizeModeFromString(text("sizeMode").c_str());
    // A zero vector has no direction and is skipped. Length is otherwise not changed here: [0, 0,
    // 2] is passed on as it is.
    if (ReadNumbers(entry["normal"], 3, values) && std::hypot(values[0], values[1], values[2]) > 0.0)
    {
      FileDirection(values, lps);
      plane->SetNormal(values);
    }
    if (ReadNumbers(entry["size"], 2, values))
    {
      plane->SetSize(values);
    }
    if (ReadNumbers(entry["planeBounds"], 4, values))
    {
      plane->SetPlaneBounds(values);
    }
    // Looked up earlier but set only after the size and the bounds, so the mode from the file has
    // the last word whatever those setters do to it.
    if (sizeMode >= 0)
    {
      plane->SetSizeMode(sizeMode);
    }
    // FlipNormal toggles, so it is called only when the states differ: true in the file flips a
    // node that is not flipped and leaves a flipped one alone. Without the comparison, applying
    // the same entry twice would undo itself.
    if (entry["normalFlipped"].isBool() && entry["normalFlipped"].asBool() != plane->GetNormalFlipped())
    {
      plane->FlipNormal();
    }
  }
  else if (vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(markups))
  {
    const int roiType = vtkKSDLMarkupsROINode::GetROITypeFromString(text("roiType").c_str());
    if (roiType >= 0)
    {
      roi->SetROIType(roiType);
    }
    if (ReadNumbers(entry["size"], 3, values))
    {
      // Signs are dropped, so [-10, 20, 5] sets 10, 20 and 5.
      roi->SetSize(std::fabs(values[0]), std::fabs(values[1]), std::fabs(values[2]));
    }
    if (entry["insideOut"].isBool())
    {
      roi->SetInsideOut(entry["insideOut"].asBool());
    }
  }
  else if (vtkKSDLMarkupsAngleNode* angle = vtkKSDLMarkupsAngleNode::SafeDownCast(markups))
  {
    const int mode = vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeFromString(text("angleMeasurementMode").c_str());
    if (mode >= 0)
    {
      angle->SetAngleMeasurementMode(mode);
    }
    if (ReadNumbers(entry["orientationRotationAxis"], 3, values))
    {
      FileDirection(values, lps);
      angle->SetOrientationRotationAxis(values[0], values[1], values[2]);
    }
  }
  else if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markups))
  {
    const int curveType = vtkKSDLMarkupsCurveNode::GetCurveTypeFromString(text("curveType").c_str());
    if (curveType >= 0)
    {
      curve->SetCurveType(curveType);
    }
    double perSegment = 0.0;
    // The range is tested while the number is still a double, because converting one that does not
    // fit in an int is undefined. A fraction is cut off: 10.7 gives 10, while 0 and 1001 are
    // ignored.
    if (ReadNumber(entry["numberOfPointsPerInterpolatingSegment"], perSegment) && perSegment >= 1.0 &&
        perSegment <= 1000.0)
    {
      curve->SetNumberOfPointsPerInterpolatingSegment(static_cast<int>(perSegment));
    }
  }

  // Measurement switches, by name.
  const Json::Value& measurements = entry["measurements"];
  // The isArray test must stay in front of size(), and it makes a missing or mistyped list run
  // zero times.
  for (Json::ArrayIndex i = 0; measurements.isArray() && i < measurements.size(); ++i)
  {
    const Json::Value& item = measurements[i];
    if (!item.isObject() || !item["name"].isString() || !item["enabled"].isBool())
    {
      continue;
    }
    // Only the switch is restored; the saved value and units are not read back. A name the node
    // does not know is skipped, not added.
    if (vtkKSDLMeasurement* measurement = markups->GetMeasurement(item["name"].asString().c_str()))
    {
      measurement->SetEnabled(item["enabled"].asBool());
    }
  }
  // The fixed number last: the states above change points of a fixed list too.
  if (entry["fixedNumberOfControlPoints"].isBool())
  {
    markups->SetFixedNumberOfControlPoints(entry["fixedNumberOfControlPoints"].asBool());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsJsonProperties::ApplyDisplay(const Json::Value& properties, vtkKSDLMarkupsDisplayNode* display)
{
  if (!properties.isObject() || !display)
  {
    return;
  }
  // In MRML this pair groups the modified events of the many setters below. The returned state
  // must reach EndModify, so an early return added in between would leave the display node in its
  // modifying state.
  const int wasModifying = display->StartModify();
  for (const BoolProperty& property : Bools())
  {
    // Only a JSON true or false counts; 1 or "true" leaves the current setting in place.
    if (properties[property.Name].isBool())
    {
      property.Set(display, properties[property.Name].asBool());
    }
  }
  for (const DoubleProperty& property : Doubles())
  {
    double value = 0.0;
    if (ReadNumber(properties[property.Name], value))
    {
      property.Set(display, value);
    }
  }
  for (const ColorProperty& property : Colors())
  {
    double color[3];
    if (ReadNumbers(properties[property.Name], 3, color))
    {
      for (double& component : color)
      {
        // Brings each component into 0 to 1, so [1.2, 0.5, -0.1] becomes [1, 0.5, 0]. ReadNumbers
        // has already refused NaN, which such comparisons would not handle reliably.
        component = std::min(1.0, std::max(0.0, component));
      }
      property.Set(display, color);
    }
  }
  if (properties["glyphType"].isString())
  {
    const int glyph = vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(properties["glyphType"].asString().c_str());
    // Zero is refused here along with negative results, unlike the mode lookups below, which
    // accept zero.
    if (glyph > 0)
    {
      display->SetGlyphType(glyph);
    }
  }
  if (properties["snapMode"].isString())
  {
    const int mode = vtkKSDLMarkupsDisplayNode::GetSnapModeFromString(properties["snapMode"].asString().c_str());
    if (mode >= 0)
    {
      display->SetSnapMode(mode);
    }
  }
  if (properties["curveLineSizeMode"].isString())
  {
    const int mode =
      vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeFromString(properties["curveLineSizeMode"].asString().c_str());
    if (mode >= 0)
    {
      display->SetCurveLineSizeMode(mode);
    }
  }
  if (properties["textProperty"].isString())
  {
    // Updates the text property object the display node already holds, instead of passing a new
    // one to a setter.
    vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(properties["textProperty"].asString(),
      display->GetTextProperty());
  }
  display->EndModify(wasModifying);
}
