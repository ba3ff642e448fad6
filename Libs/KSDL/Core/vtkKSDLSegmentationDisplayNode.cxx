/*
 * Holds how a segmentation is drawn: node-wide settings, plus two maps keyed by segment ID, one
 * for overall visibility and one for the remaining per-segment properties.
 * GetSegmentDisplayProperties joins both maps into one record and SetSegmentDisplayProperties
 * splits a record over them again, so a single-field setter reads the record, changes a field and
 * stores the whole. The list of visible segments and the choice of representation depend on the
 * displayed segmentation node and come back empty without one. WriteXML and ReadXMLAttributes
 * share attribute names and list formats, so they have to change together.
 */
#include "vtkKSDLSegmentationDisplayNode.h"

#include "vtkKSDLSegmentationNode.h"

#include <vtkDataObject.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSegmentationConverterFactory.h>
#include <vtkSegmentationConverterRule.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSegmentationDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLSegmentationDisplayNode::vtkKSDLSegmentationDisplayNode() = default;
vtkKSDLSegmentationDisplayNode::~vtkKSDLSegmentationDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSegmentationDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Visibility2DFill: " << this->Visibility2DFill << "\n";
  os << indent << "Visibility2DOutline: " << this->Visibility2DOutline << "\n";
  os << indent << "Opacity2DFill: " << this->Opacity2DFill << "\n";
  os << indent << "Opacity2DOutline: " << this->Opacity2DOutline << "\n";
  os << indent << "Opacity3D: " << this->Opacity3D << "\n";
  os << indent << "PreferredDisplayRepresentationName2D: " << this->PreferredDisplayRepresentationName2D << "\n";
  os << indent << "PreferredDisplayRepresentationName3D: " << this->PreferredDisplayRepresentationName3D << "\n";
  os << indent << "ClippingCapSurface: " << this->ClippingCapSurface << "\n";
  os << indent << "ClippingCapOpacity: " << this->ClippingCapOpacity << "\n";
  os << indent << "ClippingOutline: " << this->ClippingOutline << "\n";
  // Prints how many segments have a recorded visibility, shown or hidden. Segments missing from
  // the map, which count as visible, are not included.
  os << indent << "SegmentVisibilities: " << this->SegmentVisibilities.size() << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode* vtkKSDLSegmentationDisplayNode::GetSegmentationNode()
{
  // The cast gives null both when there is no displayable node and when it is of another type, so
  // callers cover both cases with one test.
  return vtkKSDLSegmentationNode::SafeDownCast(this->GetDisplayableNode());
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationDisplayNode::GetSegmentVisibility(const std::string& segmentID)
{
  // find is used rather than operator[], which would add an entry for each segment asked about;
  // that entry would then be saved and compared as if the segment had been set.
  auto it = this->SegmentVisibilities.find(segmentID);
  return it == this->SegmentVisibilities.end() ? true : it->second;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentVisibility(const std::string& segmentID, bool visible)
{
  if (segmentID.empty())
  {
    vtkErrorMacro("SetSegmentVisibility: empty segment ID");
    return;
  }
  // The old value is read before the map is written. A missing entry reads as true, so hiding a
  // new segment raises Modified, while showing a new one stores the entry without an event.
  const bool changed = this->GetSegmentVisibility(segmentID) != visible;
  this->SegmentVisibilities[segmentID] = visible;
  if (changed)
  {
    this->Modified();
  }
}

// Compares the fields exactly, with no tolerance for colours and opacities.
// SetSegmentDisplayProperties depends on it through operator!= and CopyContent through the
// comparison of whole maps, so a field added to the struct must be added here too, or a change to
// that field alone would raise no event and would not be copied.
bool vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties::operator==(const SegmentDisplayProperties& o) const
{
  return this->OverrideColor[0] == o.OverrideColor[0] && this->OverrideColor[1] == o.OverrideColor[1] &&
         this->OverrideColor[2] == o.OverrideColor[2] && this->Visible == o.Visible && this->Visible3D == o.Visible3D &&
         this->Visible2DFill == o.Visible2DFill && this->Visible2DOutline == o.Visible2DOutline &&
         this->Opacity3D == o.Opacity3D && this->Opacity2DFill == o.Opacity2DFill &&
         this->Opacity2DOutline == o.Opacity2DOutline && this->Pickable == o.Pickable;
}

// Joins the two maps into one record. With a non-empty ID the output is overwritten completely,
// even for a segment never set. With an empty ID it stays as the caller passed it, which the
// single-value getters below make use of.
bool vtkKSDLSegmentationDisplayNode::GetSegmentDisplayProperties(const std::string& segmentID,
  SegmentDisplayProperties& properties)
{
  if (segmentID.empty())
  {
    return false;
  }
  auto it = this->SegmentProperties.find(segmentID);
  properties = it == this->SegmentProperties.end() ? SegmentDisplayProperties() : it->second;
  // The Visible flag inside SegmentProperties is only a filler, so the real one is taken from
  // SegmentVisibilities.
  properties.Visible = this->GetSegmentVisibility(segmentID);
  return true;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentDisplayProperties(const std::string& segmentID,
  const SegmentDisplayProperties& properties)
{
  if (segmentID.empty())
  {
    vtkErrorMacro("SetSegmentDisplayProperties: empty segment ID");
    return;
  }
  SegmentDisplayProperties stored = properties;
  // A value outside the range goes to the nearer end: 1.4 becomes 1.0 and -0.2 becomes 0.0.
  // Clamping comes before the comparison below, so setting 1.4 on a segment already at 1.0 raises
  // no event.
  auto clamp = [](double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); };
  stored.Opacity3D = clamp(stored.Opacity3D);
  stored.Opacity2DFill = clamp(stored.Opacity2DFill);
  stored.Opacity2DOutline = clamp(stored.Opacity2DOutline);
  // The old record has to be read before either map is written, or the comparison would see the
  // new values on both sides.
  SegmentDisplayProperties previous;
  this->GetSegmentDisplayProperties(segmentID, previous);
  this->SegmentVisibilities[segmentID] = stored.Visible;
  // The map entry carries Visible as true whatever the caller passed, because the real flag lives
  // in SegmentVisibilities. That way two entries in SegmentProperties never differ by visibility
  // alone.
  stored.Visible = true;
  this->SegmentProperties[segmentID] = stored;
  // The caller's flag is put back for the comparison, since previous holds the real flag as joined
  // in by the getter. Without this step, hiding a segment through this method could go unreported.
  stored.Visible = properties.Visible;
  if (previous != stored)
  {
    this->Modified();
  }
}

// The success flag of the lookup is ignored on purpose of the defaults: an empty ID leaves the
// local record as constructed, so the answer is 1.0. The other single-value getters work the same
// way and give 1.0 for opacities and true for flags.
double vtkKSDLSegmentationDisplayNode::GetSegmentOpacity3D(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Opacity3D;
}

// Reads the full record, changes the field that the member pointer selects and stores the record
// again, so the other fields keep their values. Clamping and the decision to raise Modified are
// left to SetSegmentDisplayProperties. The template body is in this source file, so a call from
// another source file would need it moved to the header.
template <typename Member, typename Value>
bool vtkKSDLSegmentationDisplayNode::SetSegmentProperty(const std::string& segmentID, Member member, Value value,
  const char* caller)
{
  SegmentDisplayProperties properties;
  if (!this->GetSegmentDisplayProperties(segmentID, properties))
  {
    // The single-field setters share this line, so the message carries the name of the one that
    // was called.
    vtkErrorMacro(<< caller << ": empty segment ID");
    return false;
  }
  properties.*member = value;
  this->SetSegmentDisplayProperties(segmentID, properties);
  return true;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentOpacity3D(const std::string& segmentID, double opacity)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Opacity3D, opacity, "SetSegmentOpacity3D");
}

// Changes the three opacities in one record and stores it once. Going through the three
// single-field setters instead could raise up to three events for one change.
void vtkKSDLSegmentationDisplayNode::SetSegmentOpacity(const std::string& segmentID, double opacity)
{
  SegmentDisplayProperties properties;
  if (!this->GetSegmentDisplayProperties(segmentID, properties))
  {
    vtkErrorMacro("SetSegmentOpacity: empty segment ID");
    return;
  }
  properties.Opacity3D = opacity;
  properties.Opacity2DFill = opacity;
  properties.Opacity2DOutline = opacity;
  this->SetSegmentDisplayProperties(segmentID, properties);
}

double vtkKSDLSegmentationDisplayNode::GetSegmentOpacity2DFill(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Opacity2DFill;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentOpacity2DFill(const std::string& segmentID, double opacity)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Opacity2DFill, opacity, "SetSegmentOpacity2DFill");
}

double vtkKSDLSegmentationDisplayNode::GetSegmentOpacity2DOutline(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Opacity2DOutline;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentOpacity2DOutline(const std::string& segmentID, double opacity)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Opacity2DOutline, opacity,
    "SetSegmentOpacity2DOutline");
}

bool vtkKSDLSegmentationDisplayNode::GetSegmentVisibility3D(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Visible3D;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentVisibility3D(const std::string& segmentID, bool visible)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Visible3D, visible, "SetSegmentVisibility3D");
}

bool vtkKSDLSegmentationDisplayNode::GetSegmentVisibility2DFill(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Visible2DFill;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentVisibility2DFill(const std::string& segmentID, bool visible)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Visible2DFill, visible, "SetSegmentVisibility2DFill");
}

bool vtkKSDLSegmentationDisplayNode::GetSegmentVisibility2DOutline(const std::string& segmentID)
{
  SegmentDisplayProperties properties;
  this->GetSegmentDisplayProperties(segmentID, properties);
  return properties.Visible2DOutline;
}

void vtkKSDLSegmentationDisplayNode::SetSegmentVisibility2DOutline(const std::string& segmentID, bool visible)
{
  this->SetSegmentProperty(segmentID, &SegmentDisplayProperties::Visible2DOutline, visible,
    "SetSegmentVisibility2DOutline");
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationDisplayNode::SetPreferredDisplayRepresentationName3D(const char* representationName)
{
  // Null becomes an empty name, which means automatic; constructing a std::string from a null
  // pointer would be undefined behaviour. The name is not checked against the segmentation here.
  // GetDisplayRepresentationName3D does that on each query, so a preference can be set before the
  // representation exists and takes effect once it does.
  const std::string name = representationName ? representationName : "";
  if (name != this->PreferredDisplayRepresentationName3D)
  {
    this->PreferredDisplayRepresentationName3D = name;
    this->Modified();
  }
}

void vtkKSDLSegmentationDisplayNode::SetPreferredDisplayRepresentationName2D(const char* representationName)
{
  const std::string name = representationName ? representationName : "";
  if (name != this->PreferredDisplayRepresentationName2D)
  {
    this->PreferredDisplayRepresentationName2D = name;
    this->Modified();
  }
}

// Works out the type of each candidate name by letting a converter rule that reads or produces it
// construct a data object, and then testing the class of that object.
void vtkKSDLSegmentationDisplayNode::GetPolyDataRepresentationNames(std::set<std::string>& representationNames)
{
  representationNames.clear();
  std::set<std::string> all;
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  if (segmentationNode)
  {
    segmentationNode->GetSegmentation()->GetConverter()->GetAvailableRepresentationNames(all);
  }
  else
  {
    // Without a segmentation node there is no converter to ask, so two standard names serve as
    // candidates. They still have to pass the type test below.
    all.insert(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
    all.insert(vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
  }
  // A representation's data type is told by the rules that produce or read it.
  for (const std::string& name : all)
  {
    for (vtkSegmentationConverterRule* rule : vtkSegmentationConverterFactory::GetInstance()->GetConverterRules())
    {
      if (name != rule->GetSourceRepresentationName() && name != rule->GetTargetRepresentationName())
      {
        continue;
      }
      // Take adopts the reference that the rule hands out, so the object is released at the end of
      // the pass instead of leaking.
      vtkSmartPointer<vtkDataObject> object =
        vtkSmartPointer<vtkDataObject>::Take(rule->ConstructRepresentationObjectByRepresentation(name));
      // The cast also accepts null, so a rule that constructs nothing for this name simply adds
      // nothing.
      if (vtkPolyData::SafeDownCast(object))
      {
        representationNames.insert(name);
      }
      // The first rule that mentions the name settles it, since the type belongs to the
      // representation and not to the rule. Rules that do not mention it were passed over by the
      // continue above.
      break;
    }
  }
}

std::string vtkKSDLSegmentationDisplayNode::GetDisplayRepresentationName3D()
{
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  if (!segmentationNode)
  {
    return std::string();
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  std::set<std::string> polyDataNames;
  this->GetPolyDataRepresentationNames(polyDataNames);
  // A name can be shown in 3D only if it is non-empty, stands for poly data and is present in the
  // segmentation. The preference may fail any of these, for example when it names a representation
  // that has been removed since, and the choice then moves on to the next candidate.
  auto held = [&](const std::string& name) {
    return !name.empty() && polyDataNames.count(name) && segmentation->ContainsRepresentation(name);
  };
  if (held(this->PreferredDisplayRepresentationName3D))
  {
    return this->PreferredDisplayRepresentationName3D;
  }
  if (held(segmentation->GetSourceRepresentationName()))
  {
    return segmentation->GetSourceRepresentationName();
  }
  if (held(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()))
  {
    return vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  }
  // The set is sorted, so this last resort gives the same name each time for the same contents.
  for (const std::string& name : polyDataNames)
  {
    if (held(name))
    {
      return name;
    }
  }
  return std::string();
}

std::string vtkKSDLSegmentationDisplayNode::GetDisplayRepresentationName2D()
{
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  if (!segmentationNode)
  {
    return std::string();
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  // Unlike the choice for 3D, this one does not test the type of the data, so a preferred label
  // map and a preferred surface are both accepted.
  if (!this->PreferredDisplayRepresentationName2D.empty() &&
      segmentation->ContainsRepresentation(this->PreferredDisplayRepresentationName2D))
  {
    return this->PreferredDisplayRepresentationName2D;
  }
  return segmentation->GetSourceRepresentationName();
}

void vtkKSDLSegmentationDisplayNode::GetVisibleSegmentIDs(std::vector<std::string>& segmentIDs)
{
  segmentIDs.clear();
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  if (!segmentationNode)
  {
    return;
  }
  // Starting from the segmentation's own list, rather than from SegmentVisibilities, brings in
  // segments never set, leaves out IDs recorded for segments that are no longer there, and keeps
  // the segmentation's order instead of the map's alphabetical one.
  std::vector<std::string> all;
  segmentationNode->GetSegmentation()->GetSegmentIDs(all);
  for (const std::string& id : all)
  {
    if (this->GetSegmentVisibility(id))
    {
      segmentIDs.push_back(id);
    }
  }
}

void vtkKSDLSegmentationDisplayNode::GetVisibleSegmentIDs(vtkStringArray* segmentIDs)
{
  if (!segmentIDs)
  {
    return;
  }
  // The array is emptied before the lookup, so it ends up empty when no segmentation is shown.
  // Reset keeps the allocated memory for the values inserted next.
  segmentIDs->Reset();
  std::vector<std::string> ids;
  this->GetVisibleSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    segmentIDs->InsertNextValue(id);
  }
}

void vtkKSDLSegmentationDisplayNode::SetAllSegmentsVisibility(bool visible)
{
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  if (!segmentationNode)
  {
    return;
  }
  std::vector<std::string> all;
  segmentationNode->GetSegmentation()->GetSegmentIDs(all);
  // Events are held back until EndModify, so hiding ten segments is reported once. The returned
  // value has to be handed back to EndModify so that a block already opened by a caller stays in
  // force.
  const int wasModifying = this->StartModify();
  for (const std::string& id : all)
  {
    this->SetSegmentVisibility(id, visible);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "visibility2DFill", BoolToString(this->Visibility2DFill));
  WriteXMLAttribute(of, "visibility2DOutline", BoolToString(this->Visibility2DOutline));
  WriteXMLAttribute(of, "opacity2DFill", DoublesToString(&this->Opacity2DFill, 1));
  WriteXMLAttribute(of, "opacity2DOutline", DoublesToString(&this->Opacity2DOutline, 1));
  WriteXMLAttribute(of, "opacity3D", DoublesToString(&this->Opacity3D, 1));
  WriteXMLAttribute(of, "preferredDisplayRepresentationName2D", this->PreferredDisplayRepresentationName2D);
  WriteXMLAttribute(of, "preferredDisplayRepresentationName3D", this->PreferredDisplayRepresentationName3D);
  WriteXMLAttribute(of, "clippingCapSurface", BoolToString(this->ClippingCapSurface));
  WriteXMLAttribute(of, "clippingCapOpacity", DoublesToString(&this->ClippingCapOpacity, 1));
  WriteXMLAttribute(of, "clippingOutline", BoolToString(this->ClippingOutline));
  // "id:1|id:0": the segments the node was told about, in ID order.
  std::string text;
  // The map runs in key order, so the same state gives the same text on each save. A segment a
  // that is shown and a segment b that is hidden give a:1|b:0. IDs go through EncodeListItem
  // because the list uses the bar and the colon as separators.
  for (const auto& entry : this->SegmentVisibilities)
  {
    if (!text.empty())
    {
      text += "|";
    }
    text += EncodeListItem(entry.first) + ":" + (entry.second ? "1" : "0");
  }
  WriteXMLAttribute(of, "segmentVisibility", text);
  // "id:r g b v3 vf vo o3 of oo p|...": the other per-segment properties.
  text.clear();
  for (const auto& entry : this->SegmentProperties)
  {
    const SegmentDisplayProperties& p = entry.second;
    // The order of these ten values is the file format, as ReadXMLAttributes picks them out by
    // index. Visible is left out because segmentVisibility carries it. Flags become 0 or 1 so that
    // one list of numbers holds everything: a default record is three times -1 followed by seven
    // times 1.
    const double values[10] = { p.OverrideColor[0], p.OverrideColor[1], p.OverrideColor[2], double(p.Visible3D),
      double(p.Visible2DFill), double(p.Visible2DOutline), p.Opacity3D, p.Opacity2DFill, p.Opacity2DOutline,
      double(p.Pickable) };
    if (!text.empty())
    {
      text += "|";
    }
    text += EncodeListItem(entry.first) + ":" + DoublesToString(values, 10);
  }
  WriteXMLAttribute(of, "segmentDisplayProperties", text);
}

void vtkKSDLSegmentationDisplayNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as a flat list of names and values ended by null, hence the step of two.
  // Only attributes that are present are applied, so a setting missing from the list keeps its
  // current value, and names not known here are passed over.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "visibility2DFill"))
    {
      this->SetVisibility2DFill(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "visibility2DOutline"))
    {
      this->SetVisibility2DOutline(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "opacity2DFill"))
    {
      double opacity = 1.0;
      // The setter runs only when a number could be read, so unreadable text leaves the setting as
      // it was. The other node-wide opacities are handled alike, and their setters clamp to the
      // range 0 to 1.
      if (StringToDoubles(a[1], &opacity, 1) == 1)
      {
        this->SetOpacity2DFill(opacity);
      }
    }
    else if (!strcmp(a[0], "opacity2DOutline"))
    {
      double opacity = 1.0;
      if (StringToDoubles(a[1], &opacity, 1) == 1)
      {
        this->SetOpacity2DOutline(opacity);
      }
    }
    else if (!strcmp(a[0], "opacity3D"))
    {
      double opacity = 1.0;
      if (StringToDoubles(a[1], &opacity, 1) == 1)
      {
        this->SetOpacity3D(opacity);
      }
    }
    else if (!strcmp(a[0], "preferredDisplayRepresentationName2D"))
    {
      this->SetPreferredDisplayRepresentationName2D(a[1]);
    }
    else if (!strcmp(a[0], "preferredDisplayRepresentationName3D"))
    {
      this->SetPreferredDisplayRepresentationName3D(a[1]);
    }
    else if (!strcmp(a[0], "clippingCapSurface"))
    {
      this->SetClippingCapSurface(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "clippingCapOpacity"))
    {
      double opacity = 1.0;
      if (StringToDoubles(a[1], &opacity, 1) == 1)
      {
        this->SetClippingCapOpacity(opacity);
      }
    }
    else if (!strcmp(a[0], "clippingOutline"))
    {
      this->SetClippingOutline(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "segmentVisibility"))
    {
      // The list replaces the recorded visibilities instead of adding to them, so a segment that
      // it does not mention counts as visible again.
      this->SegmentVisibilities.clear();
      std::stringstream items(a[1]);
      std::string item;
      while (std::getline(items, item, '|'))
      {
        // The last colon is the separator, since the flag after it contains none. For a:0 the
        // colon is at index 1, which gives the ID a and the flag 0, so the segment is hidden. Text
        // other than 0 means shown. Items without a colon, or with nothing before it, are dropped.
        const size_t colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0)
        {
          continue;
        }
        const std::string id = DecodeListItem(item.substr(0, colon));
        this->SegmentVisibilities[id] = item.substr(colon + 1) != "0";
      }
      // The map was filled directly and not through SetSegmentVisibility, so the change has to be
      // announced here.
      this->Modified();
    }
    else if (!strcmp(a[0], "segmentDisplayProperties"))
    {
      this->SegmentProperties.clear();
      std::stringstream items(a[1]);
      std::string item;
      while (std::getline(items, item, '|'))
      {
        const size_t colon = item.rfind(':');
        double values[10];
        // An item counts only if all ten numbers could be read. This test also guards the array,
        // which is not initialised and must not be used when only partly filled.
        if (colon == std::string::npos || colon == 0 ||
            StringToDoubles(item.substr(colon + 1).c_str(), values, 10) != 10)
        {
          continue;
        }
        // Visible keeps its default of true, which matches what SetSegmentDisplayProperties puts
        // into this map.
        SegmentDisplayProperties p;
        for (int c = 0; c < 3; ++c)
        {
          p.OverrideColor[c] = values[c];
        }
        // The indices follow the order of the array in WriteXML: 3 to 5 are flags, 6 to 8
        // opacities and 9 the pickable flag.
        p.Visible3D = values[3] != 0.0;
        p.Visible2DFill = values[4] != 0.0;
        p.Visible2DOutline = values[5] != 0.0;
        p.Opacity3D = values[6];
        p.Opacity2DFill = values[7];
        p.Opacity2DOutline = values[8];
        p.Pickable = values[9] != 0.0;
        this->SegmentProperties[DecodeListItem(item.substr(0, colon))] = p;
      }
      this->Modified();
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLSegmentationDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  // For a node of another class the cast gives null, and only what the superclass copies is taken
  // over.
  vtkKSDLSegmentationDisplayNode* node = vtkKSDLSegmentationDisplayNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  this->SetVisibility2DFill(node->Visibility2DFill);
  this->SetVisibility2DOutline(node->Visibility2DOutline);
  this->SetOpacity2DFill(node->Opacity2DFill);
  this->SetOpacity2DOutline(node->Opacity2DOutline);
  this->SetOpacity3D(node->Opacity3D);
  this->SetPreferredDisplayRepresentationName2D(node->PreferredDisplayRepresentationName2D.c_str());
  this->SetPreferredDisplayRepresentationName3D(node->PreferredDisplayRepresentationName3D.c_str());
  this->SetClippingCapSurface(node->ClippingCapSurface);
  this->SetClippingCapOpacity(node->ClippingCapOpacity);
  this->SetClippingOutline(node->ClippingOutline);
  // The maps have no setter that compares, so they are compared here, and copying equal content
  // raises no event. The assignment takes over the whole map, which also drops IDs that the other
  // node does not have.
  if (this->SegmentVisibilities != node->SegmentVisibilities)
  {
    this->SegmentVisibilities = node->SegmentVisibilities;
    this->Modified();
  }
  if (!(this->SegmentProperties == node->SegmentProperties))
  {
    this->SegmentProperties = node->SegmentProperties;
    this->Modified();
  }
  this->EndModify(wasModifying);
}
