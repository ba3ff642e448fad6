/*
 * Holds the common display properties of a node and the logic that resolves its scalar range, its
 * view restriction and its owning displayable node. The numeric properties are listed once in a
 * table of names and field pointers, which printing, writing, reading and copying all walk.
 * Setters that influence the scalar range store their value first and then call
 * UpdateScalarRange(), which works the range out from the active array or the colour node,
 * depending on ScalarRangeFlag. The view list and the cached displayable node are kept apart from
 * the node references.
 */
#include "vtkKSDLDisplayNode.h"
#include "vtkKSDLClipNode.h"
#include "vtkKSDLColorNode.h"
#include "vtkKSDLDisplayableNode.h"
#include "vtkKSDLScene.h"

#include <vtkCellData.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkPointData.h>
#include <vtkScalarsToColors.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
/// The numeric properties of a display node, for reading, writing and copying.
struct NumberProperty
{
  // Doubles as the XML attribute name, so changing it stops existing scenes from restoring that
  // property.
  const char* Name;
  // Exactly one of Doubles and Ints is non-null, and that tells the loops which type they handle.
  // Both point into the node's own fields, so an entry must not outlive its node.
  double* Doubles;
  int* Ints;
  // Number of consecutive values: 3 for colours, 2 for the scalar range, 1 for the rest. Every
  // Ints entry has 1.
  int Count;
};

// The indexes used below are positions in the arrays built by KSDL_DISPLAY_PROPERTIES: doubles[9]
// is PointSize because it stands tenth there. A property added in one place has to be added at the
// matching position in the other, or names and fields get crossed without a compiler error.
std::vector<NumberProperty> NumberProperties(double* color, double* selectedColor, double* edgeColor, double* doubles[],
  int* ints[], double* scalarRange)
{
  return {
    { "color", color, nullptr, 3 },
    { "selectedColor", selectedColor, nullptr, 3 },
    { "edgeColor", edgeColor, nullptr, 3 },
    { "opacity", doubles[0], nullptr, 1 },
    { "selectedAmbient", doubles[1], nullptr, 1 },
    { "selectedSpecular", doubles[2], nullptr, 1 },
    { "ambient", doubles[3], nullptr, 1 },
    { "diffuse", doubles[4], nullptr, 1 },
    { "specular", doubles[5], nullptr, 1 },
    { "power", doubles[6], nullptr, 1 },
    { "metallic", doubles[7], nullptr, 1 },
    { "roughness", doubles[8], nullptr, 1 },
    { "pointSize", doubles[9], nullptr, 1 },
    { "lineWidth", doubles[10], nullptr, 1 },
    { "sliceIntersectionOpacity", doubles[11], nullptr, 1 },
    { "scalarRange", scalarRange, nullptr, 2 },
    { "visibility", nullptr, ints[0], 1 },
    { "visibility2D", nullptr, ints[1], 1 },
    { "visibility3D", nullptr, ints[2], 1 },
    { "showMode", nullptr, ints[3], 1 },
    { "edgeVisibility", nullptr, ints[4], 1 },
    { "backfaceCulling", nullptr, ints[5], 1 },
    { "frontfaceCulling", nullptr, ints[6], 1 },
    { "lighting", nullptr, ints[7], 1 },
    { "interpolation", nullptr, ints[8], 1 },
    { "shading", nullptr, ints[9], 1 },
    { "representation", nullptr, ints[10], 1 },
    { "clipping", nullptr, ints[11], 1 },
    { "sliceIntersectionThickness", nullptr, ints[12], 1 },
    { "scalarVisibility", nullptr, ints[13], 1 },
    { "activeAttributeLocation", nullptr, ints[14], 1 },
    { "scalarRangeFlag", nullptr, ints[15], 1 },
  };
}
} // namespace

// Declares the locals doubles_ and ints_ with the addresses of the fields of self, in the order
// NumberProperties() expects. As it declares names, it can be used only once per scope. It is a
// macro so that the protected fields are accessed from within the member functions.
#define KSDL_DISPLAY_PROPERTIES(self)                                                                               \
  double* doubles_[] = { &(self)->Opacity, &(self)->SelectedAmbient, &(self)->SelectedSpecular, &(self)->Ambient,   \
    &(self)->Diffuse, &(self)->Specular, &(self)->Power, &(self)->Metallic, &(self)->Roughness, &(self)->PointSize, \
    &(self)->LineWidth, &(self)->SliceIntersectionOpacity };                                                        \
  int* ints_[] = { &(self)->Visibility, &(self)->Visibility2D, &(self)->Visibility3D, &(self)->ShowMode,            \
    &(self)->EdgeVisibility, &(self)->BackfaceCulling, &(self)->FrontfaceCulling, &(self)->Lighting,                \
    &(self)->Interpolation, &(self)->Shading, &(self)->Representation, &(self)->Clipping,                           \
    &(self)->SliceIntersectionThickness, &(self)->ScalarVisibility, &(self)->ActiveAttributeLocation,               \
    &(self)->ScalarRangeFlag };

//----------------------------------------------------------------------------
vtkKSDLDisplayNode::vtkKSDLDisplayNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode::~vtkKSDLDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  KSDL_DISPLAY_PROPERTIES(this);
  for (const NumberProperty& p :
    NumberProperties(this->Color, this->SelectedColor, this->EdgeColor, doubles_, ints_, this->ScalarRange))
  {
    os << indent << p.Name << ":";
    for (int i = 0; i < p.Count; ++i)
    {
      // The conditional converts integers to double, so both kinds print through one expression;
      // an integer 1 still prints as 1.
      os << " " << (p.Doubles ? p.Doubles[i] : p.Ints[i]);
    }
    os << "\n";
  }
  os << indent << "ActiveScalarName: " << this->ActiveScalarName << "\n";
  os << indent << "ViewNodeIDs:";
  for (const std::string& id : this->ViewNodeIDs)
  {
    os << " " << id;
  }
  os << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  KSDL_DISPLAY_PROPERTIES(this);
  for (const NumberProperty& p :
    NumberProperties(this->Color, this->SelectedColor, this->EdgeColor, doubles_, ints_, this->ScalarRange))
  {
    if (p.Doubles)
    {
      WriteXMLAttribute(of, p.Name, DoublesToString(p.Doubles, p.Count));
    }
    else
    {
      // Writes a single value, which suffices while integer properties have a Count of 1.
      WriteXMLAttribute(of, p.Name, std::to_string(*p.Ints));
    }
  }
  // Left out when there is no name; reading then keeps whatever name the node already has.
  if (!this->ActiveScalarName.empty())
  {
    WriteXMLAttribute(of, "activeScalarName", this->ActiveScalarName);
  }
  if (!this->ViewNodeIDs.empty())
  {
    std::string list;
    for (size_t i = 0; i < this->ViewNodeIDs.size(); ++i)
    {
      // Each ID is encoded before joining, and the separator precedes every item but the first, so
      // two IDs give "a;b" with no trailing semicolon.
      list += (i ? ";" : "") + EncodeListItem(this->ViewNodeIDs[i]);
    }
    WriteXMLAttribute(of, "viewNodeRef", list);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  KSDL_DISPLAY_PROPERTIES(this);
  std::vector<NumberProperty> properties =
    NumberProperties(this->Color, this->SelectedColor, this->EdgeColor, doubles_, ints_, this->ScalarRange);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    if (!strcmp(name, "activeScalarName"))
    {
      this->SetActiveScalarName(value);
      continue;
    }
    if (!strcmp(name, "viewNodeRef"))
    {
      // The saved list replaces the present one instead of adding to it.
      this->RemoveAllViewNodeIDs();
      std::stringstream ss(value);
      std::string item;
      // Splits first and decodes afterwards, the reverse of WriteXML(). AddViewNodeID() drops
      // empty and repeated items.
      while (std::getline(ss, item, ';'))
      {
        this->AddViewNodeID(DecodeListItem(item).c_str());
      }
      continue;
    }
    for (const NumberProperty& p : properties)
    {
      if (strcmp(name, p.Name) != 0)
      {
        continue;
      }
      // Values go straight into the fields, so the individual setters do not run and reading a
      // number does not itself recompute the scalar range.
      if (p.Doubles)
      {
        // Three slots are enough for the largest Count in the table. The values are parsed here
        // first, so that a list with the wrong number of entries leaves the field intact.
        double values[3] = { 0, 0, 0 };
        if (StringToDoubles(value, values, p.Count) == p.Count)
        {
          std::copy(values, values + p.Count, p.Doubles);
        }
      }
      else
      {
        *p.Ints = atoi(value);
      }
      // Reached for each recognised numeric attribute, also when its value equals the old one or
      // was not accepted.
      this->Modified();
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDisplayNode* node = vtkKSDLDisplayNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  KSDL_DISPLAY_PROPERTIES(this);
  std::vector<NumberProperty> mine =
    NumberProperties(this->Color, this->SelectedColor, this->EdgeColor, doubles_, ints_, this->ScalarRange);
  {
    // The inner block allows a second use of the macro: its doubles_ and ints_ hide the outer ones
    // and now refer to the source node. The entries in mine already hold their own pointers and
    // still refer to this node.
    KSDL_DISPLAY_PROPERTIES(node);
    std::vector<NumberProperty> theirs =
      NumberProperties(node->Color, node->SelectedColor, node->EdgeColor, doubles_, ints_, node->ScalarRange);
    // Both tables come from the same function, so index i names the same property in each.
    for (size_t i = 0; i < mine.size(); ++i)
    {
      for (int c = 0; c < mine[i].Count; ++c)
      {
        // Comparing before assigning means that copying an identical node changes nothing and
        // reports nothing.
        if (mine[i].Doubles && mine[i].Doubles[c] != theirs[i].Doubles[c])
        {
          mine[i].Doubles[c] = theirs[i].Doubles[c];
          this->Modified();
        }
        else if (mine[i].Ints && mine[i].Ints[c] != theirs[i].Ints[c])
        {
          mine[i].Ints[c] = theirs[i].Ints[c];
          this->Modified();
        }
      }
    }
  }
  // Comes after the numbers because a changed name triggers UpdateScalarRange(), which needs the
  // copied range flag and attribute location. In a data-driven mode the copied range may thus be
  // replaced by one from this node's own data.
  this->SetActiveScalarName(node->GetActiveScalarName());
  if (this->ViewNodeIDs != node->ViewNodeIDs)
  {
    this->ViewNodeIDs = node->ViewNodeIDs;
    this->Modified();
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::UpdateReferenceID(const char* oldID, const char* newID)
{
  this->Superclass::UpdateReferenceID(oldID, newID);
  if (!oldID || !newID)
  {
    return;
  }
  // View IDs are plain strings in a list of their own, so they are renamed here in addition to
  // what the superclass does.
  for (std::string& id : this->ViewNodeIDs)
  {
    if (id == oldID)
    {
      id = newID;
      this->Modified();
    }
  }
}

//----------------------------------------------------------------------------
int vtkKSDLDisplayNode::GetVisibility(const char* viewNodeID)
{
  // Returns the stored value, not just 1, when the view is allowed, and 0 when the node is hidden
  // or restricted to other views.
  return (this->Visibility && this->IsDisplayableInView(viewNodeID)) ? this->Visibility : 0;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetActiveScalarName(const char* name)
{
  // A std::string cannot be built from null, so null is replaced before the comparison.
  std::string value = name ? name : "";
  if (value == this->ActiveScalarName)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Stored before UpdateScalarRange(), which finds the array by this name. The early return stands
  // before StartModify(), so no path leaves the pair unbalanced.
  this->ActiveScalarName = value;
  this->Modified();
  this->UpdateScalarRange();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetActiveAttributeLocation(int location)
{
  if (location == this->ActiveAttributeLocation)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->ActiveAttributeLocation = location;
  this->Modified();
  this->UpdateScalarRange();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetActiveScalar(const char* name, int location)
{
  int wasModifying = this->StartModify();
  // Each of these two setters may update the range, the first while the old location still
  // applies. The last update sees both new values if the location changes.
  this->SetActiveScalarName(name);
  this->SetActiveAttributeLocation(location);
  // Called even if neither the name nor the location changed.
  this->UpdateAssignedAttribute();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetScalarRangeFlag(int flag)
{
  // Values outside the enumeration go to the nearest end, for example anything above
  // UseDirectMapping becomes UseDirectMapping.
  flag = std::clamp(flag, static_cast<int>(UseManualScalarRange), static_cast<int>(UseDirectMapping));
  if (flag == this->ScalarRangeFlag)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->ScalarRangeFlag = flag;
  this->Modified();
  this->UpdateScalarRange();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::GetDisplayScalarRange(double range[2])
{
  // The stored range is the fallback: if the array, its tuples or the colour node are missing, the
  // caller still gets two defined values.
  range[0] = this->ScalarRange[0];
  range[1] = this->ScalarRange[1];
  switch (this->ScalarRangeFlag)
  {
    case UseDataScalarRange:
      if (vtkDataArray* array = this->GetActiveScalarArray())
      {
        if (array->GetNumberOfTuples() > 0)
        {
          // Component -1 asks VTK for the range of the vector magnitude, so a tuple (3, 4, 0)
          // counts as 5. Single-component arrays use their values directly.
          array->GetRange(range, array->GetNumberOfComponents() == 1 ? 0 : -1);
        }
      }
      break;
    case UseDataTypeScalarRange:
      if (vtkDataArray* array = this->GetActiveScalarArray())
      {
        // The limits of the storage type, whatever the data holds: 0 to 255 for unsigned char.
        range[0] = array->GetDataTypeMin();
        range[1] = array->GetDataTypeMax();
      }
      break;
    case UseColorNodeScalarRange:
      if (auto* colorNode = vtkKSDLColorNode::SafeDownCast(this->GetColorNode()))
      {
        if (vtkScalarsToColors* colors = colorNode->GetScalarsToColors())
        {
          const double* colorRange = colors->GetRange();
          range[0] = colorRange[0];
          range[1] = colorRange[1];
        }
      }
      break;
    // The manual and direct-mapping modes end here and keep the stored range.
    default: break;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::UpdateScalarRange()
{
  // In these modes the range is not derived from anything, so recomputing must not overwrite it.
  // Otherwise the result is stored in ScalarRange, and a missing source simply stores the old
  // values again.
  if (this->ScalarRangeFlag == UseManualScalarRange || this->ScalarRangeFlag == UseDirectMapping)
  {
    return;
  }
  double range[2];
  this->GetDisplayScalarRange(range);
  this->SetScalarRange(range);
}

//----------------------------------------------------------------------------
const char* vtkKSDLDisplayNode::GetColorNodeID() const
{
  return this->GetNodeReferenceID(GetColorNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetAndObserveColorNodeID(const char* colorNodeID)
{
  int wasModifying = this->StartModify();
  this->SetAndObserveNodeReferenceID(GetColorNodeReferenceRole(), colorNodeID);
  // The reference has to be set first, because the range is read through GetColorNode(). In the
  // other modes the colour node has no influence on the range.
  if (this->ScalarRangeFlag == UseColorNodeScalarRange)
  {
    this->UpdateScalarRange();
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLDisplayNode::GetColorNode()
{
  return this->GetNodeReference(GetColorNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkDataArray* vtkKSDLDisplayNode::GetActiveScalarArray()
{
  vtkDataSet* dataSet = this->GetScalarDataSet();
  const char* name = this->GetActiveScalarName();
  if (!dataSet || !name)
  {
    return nullptr;
  }
  // Location 0 means point data and 1 cell data. Any other location, or a name the data set lacks,
  // gives null, which callers have to check.
  switch (this->ActiveAttributeLocation)
  {
    case 0: return dataSet->GetPointData()->GetArray(name);
    case 1: return dataSet->GetCellData()->GetArray(name);
    default: return nullptr;
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLDisplayNode::GetClipNodeID() const
{
  return this->GetNodeReferenceID(GetClipNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetAndObserveClipNodeID(const char* clipNodeID)
{
  this->SetAndObserveNodeReferenceID(GetClipNodeReferenceRole(), clipNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLClipNode* vtkKSDLDisplayNode::GetClipNode()
{
  return vtkKSDLClipNode::SafeDownCast(this->GetNodeReference(GetClipNodeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::AddViewNodeID(const char* viewNodeID)
{
  // Keeps empty and duplicate IDs out, so that RemoveViewNodeID(), which erases one match, removes
  // the view completely.
  if (!viewNodeID || !*viewNodeID || this->IsViewNodeIDPresent(viewNodeID))
  {
    return;
  }
  this->ViewNodeIDs.push_back(viewNodeID);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::RemoveViewNodeID(const char* viewNodeID)
{
  if (!viewNodeID)
  {
    return;
  }
  auto it = std::find(this->ViewNodeIDs.begin(), this->ViewNodeIDs.end(), viewNodeID);
  if (it == this->ViewNodeIDs.end())
  {
    return;
  }
  // Erasing the last ID leaves an empty list, which IsDisplayableInView() takes as no restriction:
  // the node then becomes displayable in every view, not in none.
  this->ViewNodeIDs.erase(it);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::RemoveAllViewNodeIDs()
{
  if (this->ViewNodeIDs.empty())
  {
    return;
  }
  this->ViewNodeIDs.clear();
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLDisplayNode::GetNthViewNodeID(int n) const
{
  if (n < 0 || n >= static_cast<int>(this->ViewNodeIDs.size()))
  {
    return nullptr;
  }
  // Points into the stored string and is valid only until the list changes.
  return this->ViewNodeIDs[n].c_str();
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayNode::IsViewNodeIDPresent(const char* viewNodeID) const
{
  return viewNodeID &&
         std::find(this->ViewNodeIDs.begin(), this->ViewNodeIDs.end(), viewNodeID) != this->ViewNodeIDs.end();
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayNode::IsDisplayableInView(const char* viewNodeID) const
{
  // An empty list allows every view, even a null ID. Once the list has entries, a null ID is
  // refused.
  if (this->ViewNodeIDs.empty())
  {
    return true;
  }
  return this->IsViewNodeIDPresent(viewNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableNode* vtkKSDLDisplayNode::GetDisplayableNode()
{
  // Displayable nodes refer to this node by its ID, so without one there is nothing to search for.
  if (!this->GetID())
  {
    return nullptr;
  }
  // The cached node is used only while it is in the same scene and still lists this ID; either can
  // change without this node being told.
  if (this->DisplayableNode && this->DisplayableNode->GetScene() == this->GetScene() &&
      this->DisplayableNode->HasDisplayNodeID(this->GetID()))
  {
    return this->DisplayableNode;
  }
  // Dropped before the search so that a search without a match does not leave the outdated node
  // behind.
  this->DisplayableNode = nullptr;
  if (!this->GetScene())
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> displayables;
  this->GetScene()->GetNodesByClass("vtkKSDLDisplayableNode", displayables);
  for (vtkKSDLNode* node : displayables)
  {
    vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node);
    // The first match wins and is cached, so if several nodes list this ID, that one is returned
    // until it fails the check above.
    if (displayable && displayable->HasDisplayNodeID(this->GetID()))
    {
      this->DisplayableNode = displayable;
      return displayable;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayNode::SetDisplayableNodeInternal(vtkKSDLDisplayableNode* node)
{
  // Only fills the cache; GetDisplayableNode() checks the node again before returning it.
  this->DisplayableNode = node;
}
