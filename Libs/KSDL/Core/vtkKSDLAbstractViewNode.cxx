/*
 * Implements the settings that view nodes share, along with their conversion to and from
 * scene-file attributes. Each setting has a value member; WriteXML turns it into text, and
 * ReadXMLAttributes sends the text back through the setters, so comparing and clamping apply to
 * file input too. Enumerations pass through the name tables below in both directions. References
 * to the layout and interaction nodes are looked up on each call, with the scene's singleton as
 * fallback where a method allows it. Whether a view counts as shown depends on two flags together,
 * Visibility and MappedInLayout, and GetMaximizedState builds on that.
 */
#include "vtkKSDLAbstractViewNode.h"

#include "vtkKSDLInteractionNode.h"
#include "vtkKSDLLayoutNode.h"
#include "vtkKSDLScene.h"

#include <cstring>

namespace
{
// The position of a name in these four tables is its enumeration value in the header, so "axes" at
// index 3 is OrientationMarkerTypeAxes. The names are also what scene files contain: renaming one
// makes ReadXMLAttributes skip the old text. A new entry needs the same place in the enum, a
// larger count in both conversion functions and a wider clamp in the setter.
const char* const MarkerTypeNames[] = { "none", "cube", "human", "axes" };
const char* const MarkerSizeNames[] = { "small", "medium", "large" };
const char* const RulerTypeNames[] = { "none", "thin", "thick" };
const char* const RulerColorNames[] = { "white", "black", "yellow" };

} // namespace

//----------------------------------------------------------------------------
const char* vtkKSDLAbstractViewNode::EnumName(const char* const* names, int count, int index)
{
  // The range test comes first, so an index of 3 with the three ruler types gives an empty string
  // instead of reading past the table.
  return (index >= 0 && index < count) ? names[index] : "";
}

int vtkKSDLAbstractViewNode::EnumIndex(const char* const* names, int count, const char* name)
{
  // A null name ends the loop before the first comparison and gives -1. The match is exact, case
  // included: "Thin" is not found.
  for (int i = 0; name && i < count; ++i)
  {
    if (!strcmp(names[i], name))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
vtkKSDLAbstractViewNode::vtkKSDLAbstractViewNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLAbstractViewNode::~vtkKSDLAbstractViewNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LayoutName: " << (this->GetLayoutName() ? this->GetLayoutName() : "(none)") << "\n";
  os << indent << "LayoutLabel: " << this->LayoutLabel << "\n";
  os << indent << "ViewGroup: " << this->ViewGroup << "\n";
  os << indent << "Visibility: " << this->Visibility << "\n";
  os << indent << "MappedInLayout: " << this->MappedInLayout << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::SetLayoutLabel(const char* label)
{
  // Null is stored as an empty label, so passing null to a node without a label counts as no
  // change.
  std::string value = label ? label : "";
  if (value == this->LayoutLabel)
  {
    return;
  }
  this->LayoutLabel = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::SetMappedInLayout(int mapped)
{
  // Setting the same value again must not raise a modified event, as observers would then react to
  // a layout that has not changed.
  if (this->MappedInLayout == mapped)
  {
    return;
  }
  this->MappedInLayout = mapped;
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLLayoutNode* vtkKSDLAbstractViewNode::GetParentLayoutNode()
{
  // The cast gives null when the reference leads to a node of another class, so callers see the
  // same result as without a reference.
  return vtkKSDLLayoutNode::SafeDownCast(this->GetNodeReference(GetParentLayoutNodeReferenceRole()));
}

//----------------------------------------------------------------------------
bool vtkKSDLAbstractViewNode::SetAndObserveParentLayoutNodeID(const char* layoutNodeId)
{
  this->SetAndObserveNodeReferenceID(GetParentLayoutNodeReferenceRole(), layoutNodeId);
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLInteractionNode* vtkKSDLAbstractViewNode::GetInteractionNode()
{
  // The view's own reference wins. The singleton is only returned, not stored as a reference, so a
  // later SetInteractionNodeID still takes effect on the next call.
  vtkKSDLInteractionNode* interaction =
    vtkKSDLInteractionNode::SafeDownCast(this->GetNodeReference(GetInteractionNodeReferenceRole()));
  if (!interaction && this->Scene)
  {
    interaction =
      vtkKSDLInteractionNode::SafeDownCast(this->Scene->GetSingletonNode("Singleton", "vtkKSDLInteractionNode"));
  }
  return interaction;
}

void vtkKSDLAbstractViewNode::SetInteractionNodeID(const char* interactionNodeId)
{
  this->SetNodeReferenceID(GetInteractionNodeReferenceRole(), interactionNodeId);
}

//----------------------------------------------------------------------------
vtkKSDLLayoutNode* vtkKSDLAbstractViewNode::GetMaximizedState(bool& maximized, bool& canBeMaximized)
{
  // Both results are set before the first return, so a caller that gets a null layout still reads
  // two defined values.
  maximized = false;
  canBeMaximized = false;
  // Views placed in a layout of their own name it; the others are shown by
  // the scene's layout.
  vtkKSDLLayoutNode* layout = this->GetParentLayoutNode();
  if (!layout && this->Scene)
  {
    layout = vtkKSDLLayoutNode::SafeDownCast(this->Scene->GetSingletonNode("vtkKSDLLayoutNode", "vtkKSDLLayoutNode"));
  }
  if (!layout)
  {
    return nullptr;
  }
  // A layout can have several maximized views, so the whole list is searched for this node.
  for (int i = 0; i < layout->GetNumberOfMaximizedViewNodes(); ++i)
  {
    if (layout->GetMaximizedViewNode(i) == this)
    {
      maximized = true;
      break;
    }
  }
  if (maximized)
  {
    // A maximized view skips the count below. If it were the only view shown, the count would be 1
    // and would give false, although the view is already maximized.
    canBeMaximized = true;
    return layout;
  }
  // A view can be maximized when it is shown and other views share the layout.
  if (this->IsViewVisibleInLayout() && this->Scene)
  {
    // The search covers the view nodes of the scene, whatever their concrete class, and tests each
    // with the same two flags.
    std::vector<vtkKSDLNode*> views;
    this->Scene->GetNodesByClass("vtkKSDLAbstractViewNode", views);
    int shown = 0;
    for (vtkKSDLNode* node : views)
    {
      vtkKSDLAbstractViewNode* view = vtkKSDLAbstractViewNode::SafeDownCast(node);
      if (view && view->IsViewVisibleInLayout())
      {
        ++shown;
      }
    }
    // The count includes this view, which passed the same test above. One shown view therefore
    // gives false, and two give true.
    canBeMaximized = shown > 1;
  }
  return layout;
}

//----------------------------------------------------------------------------
const char* vtkKSDLAbstractViewNode::GetOrientationMarkerTypeAsString(int type)
{
  return EnumName(MarkerTypeNames, 4, type);
}
int vtkKSDLAbstractViewNode::GetOrientationMarkerTypeFromString(const char* name)
{
  return EnumIndex(MarkerTypeNames, 4, name);
}
const char* vtkKSDLAbstractViewNode::GetOrientationMarkerSizeAsString(int size)
{
  return EnumName(MarkerSizeNames, 3, size);
}
int vtkKSDLAbstractViewNode::GetOrientationMarkerSizeFromString(const char* name)
{
  return EnumIndex(MarkerSizeNames, 3, name);
}
const char* vtkKSDLAbstractViewNode::GetRulerTypeAsString(int type)
{
  return EnumName(RulerTypeNames, 3, type);
}
int vtkKSDLAbstractViewNode::GetRulerTypeFromString(const char* name)
{
  return EnumIndex(RulerTypeNames, 3, name);
}
const char* vtkKSDLAbstractViewNode::GetRulerColorAsString(int color)
{
  return EnumName(RulerColorNames, 3, color);
}
int vtkKSDLAbstractViewNode::GetRulerColorFromString(const char* name)
{
  return EnumIndex(RulerColorNames, 3, name);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::WriteXML(ostream& of, int indent)
{
  // MappedInLayout and Active are not among the attributes written here: they describe the running
  // layout, and the layout manager sets them again.
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "layoutLabel", this->LayoutLabel);
  WriteXMLAttribute(of, "layoutColor", DoublesToString(this->LayoutColor, 3));
  WriteXMLAttribute(of, "viewGroup", std::to_string(this->ViewGroup));
  WriteXMLAttribute(of, "linkedControl", std::to_string(this->LinkedControl));
  WriteXMLAttribute(of, "visibility", BoolToString(this->Visibility != 0));
  WriteXMLAttribute(of, "backgroundColor", DoublesToString(this->BackgroundColor, 3));
  WriteXMLAttribute(of, "backgroundColor2", DoublesToString(this->BackgroundColor2, 3));
  // Enumerations are written by name, so the numbers behind them do not appear in the file. The
  // clamping setters keep the values inside the tables, so the name is not empty.
  WriteXMLAttribute(of, "orientationMarkerType", GetOrientationMarkerTypeAsString(this->OrientationMarkerType));
  WriteXMLAttribute(of, "orientationMarkerSize", GetOrientationMarkerSizeAsString(this->OrientationMarkerSize));
  WriteXMLAttribute(of, "rulerType", GetRulerTypeAsString(this->RulerType));
  WriteXMLAttribute(of, "rulerColor", GetRulerColorAsString(this->RulerColor));
  WriteXMLAttribute(of, "boxVisible", BoolToString(this->BoxVisible != 0));
  WriteXMLAttribute(of, "axisLabelsVisible", BoolToString(this->AxisLabelsVisible != 0));
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::ReadXMLAttributes(const char** atts)
{
  // StartModify returns the earlier state and EndModify takes it back, so this block can run
  // inside a caller's own block. The setters in between are grouped into one change.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with null. The loop advances by pairs, and stops
  // on a null list or on a name without a value.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    // Colours are parsed into this buffer and reach the setter only when exactly three numbers
    // were read, so a malformed colour leaves the current one in place.
    double v[3];
    // Assigned inside the conditions below. An unknown name such as rulerType="wide" gives -1, the
    // branch is not taken, and the setting keeps its value. Without that test, the clamping setter
    // would turn -1 into the first entry.
    int index = -1;
    if (!strcmp(a[0], "layoutLabel"))
    {
      this->SetLayoutLabel(a[1]);
    }
    else if (!strcmp(a[0], "layoutColor") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetLayoutColor(v);
    }
    else if (!strcmp(a[0], "viewGroup"))
    {
      // Text that is not a number becomes 0 through atoi, which is also the default group.
      this->SetViewGroup(atoi(a[1]));
    }
    else if (!strcmp(a[0], "linkedControl"))
    {
      this->SetLinkedControl(atoi(a[1]));
    }
    else if (!strcmp(a[0], "visibility"))
    {
      this->SetVisibility(StringToBool(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "backgroundColor") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetBackgroundColor(v);
    }
    else if (!strcmp(a[0], "backgroundColor2") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetBackgroundColor2(v);
    }
    else if (!strcmp(a[0], "orientationMarkerType") && (index = GetOrientationMarkerTypeFromString(a[1])) >= 0)
    {
      this->SetOrientationMarkerType(index);
    }
    else if (!strcmp(a[0], "orientationMarkerSize") && (index = GetOrientationMarkerSizeFromString(a[1])) >= 0)
    {
      this->SetOrientationMarkerSize(index);
    }
    else if (!strcmp(a[0], "rulerType") && (index = GetRulerTypeFromString(a[1])) >= 0)
    {
      this->SetRulerType(index);
    }
    else if (!strcmp(a[0], "rulerColor") && (index = GetRulerColorFromString(a[1])) >= 0)
    {
      this->SetRulerColor(index);
    }
    else if (!strcmp(a[0], "boxVisible"))
    {
      this->SetBoxVisible(StringToBool(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "axisLabelsVisible"))
    {
      this->SetAxisLabelsVisible(StringToBool(a[1]) ? 1 : 0);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::Reset(vtkKSDLNode* defaultNode)
{
  // These copies must be taken before the base class resets the node. The label needs a string of
  // its own, because the pointer from GetLayoutLabel refers to the member that may be rewritten.
  const std::string label = this->LayoutLabel;
  double color[3] = { this->LayoutColor[0], this->LayoutColor[1], this->LayoutColor[2] };
  const int viewGroup = this->ViewGroup;
  // The block opens before the base-class reset, so resetting and restoring belong to one change
  // and observers are not told of the state in between.
  const int wasModifying = this->StartModify();
  this->Superclass::Reset(defaultNode);
  this->SetLayoutLabel(label.c_str());
  this->SetLayoutColor(color);
  this->SetViewGroup(viewGroup);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractViewNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  // A source of another class contributes only what the base class copied.
  vtkKSDLAbstractViewNode* node = vtkKSDLAbstractViewNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Unlike Reset, copying takes over the label, colour and group of the source. MappedInLayout and
  // Active stay as they are, since they belong to this view's place in the running layout. A new
  // setting has to be added here as well as in WriteXML and ReadXMLAttributes.
  this->SetLayoutLabel(node->GetLayoutLabel());
  this->SetLayoutColor(node->LayoutColor);
  this->SetViewGroup(node->ViewGroup);
  this->SetLinkedControl(node->LinkedControl);
  this->SetVisibility(node->Visibility);
  this->SetBackgroundColor(node->BackgroundColor);
  this->SetBackgroundColor2(node->BackgroundColor2);
  this->SetOrientationMarkerType(node->OrientationMarkerType);
  this->SetOrientationMarkerSize(node->OrientationMarkerSize);
  this->SetRulerType(node->RulerType);
  this->SetRulerColor(node->RulerColor);
  this->SetBoxVisible(node->BoxVisible);
  this->SetAxisLabelsVisible(node->AxisLabelsVisible);
  this->EndModify(wasModifying);
}
