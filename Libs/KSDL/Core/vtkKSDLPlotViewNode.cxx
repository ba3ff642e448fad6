/*
 * Keeps which chart a plot view shows, as a node reference, together with how the user interacts
 * with it. Adding, modifying or removing the chart reference runs through three overridden hooks
 * that meet in OnPlotChartReferenceChanged, which raises PlotChartNodeChangedEvent. A view can
 * therefore follow its chart through that single event. The interaction mode is an int in memory
 * and a name in XML, while the chart ID is left out of the XML and copy code here.
 */
#include "vtkKSDLPlotViewNode.h"

#include "vtkKSDLPlotChartNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLPlotViewNode);

namespace
{
// Indexed by interaction mode. The lookups below are bounded by InteractionMode_Last and not by
// the array size, so a mode added to the enum needs its name here, at the same position.
const char* const InteractionModeNames[] = { "pan view", "select points", "free-hand select points", "move points" };
}

//----------------------------------------------------------------------------
vtkKSDLPlotViewNode::vtkKSDLPlotViewNode()
{
  // Plot views: turquoise bar, white background.
  this->LayoutColor[0] = 27.0 / 255.0;
  // Colour components run from 0 to 1, hence the division of the 8-bit values: 198 / 255 is about
  // 0.776. The .0 keeps it from being an integer division, which would give 0.
  this->LayoutColor[1] = 198.0 / 255.0;
  this->LayoutColor[2] = 207.0 / 255.0;
  for (int i = 0; i < 3; ++i)
  {
    this->BackgroundColor[i] = 1.0;
    this->BackgroundColor2[i] = 1.0;
  }
}

//----------------------------------------------------------------------------
vtkKSDLPlotViewNode::~vtkKSDLPlotViewNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  const char* chart = const_cast<vtkKSDLPlotViewNode*>(this)->GetPlotChartNodeID();
  // The ID is null when no chart is set, and streaming a null char pointer is undefined, hence the
  // replacement text.
  os << indent << "PlotChartNodeID: " << (chart ? chart : "(none)") << "\n";
  os << indent << "InteractionMode: " << GetInteractionModeAsString(this->InteractionMode) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::SetPlotChartNodeID(const char* plotChartNodeID)
{
  const char* current = this->GetPlotChartNodeID();
  // Nothing is done when the chart stays the same: either there is none and null or "" is given,
  // or both IDs are equal. With a chart set, null or "" passes this test and goes on to the
  // reference call.
  if ((!current && (!plotChartNodeID || !*plotChartNodeID)) ||
      (current && plotChartNodeID && !strcmp(current, plotChartNodeID)))
  {
    return;
  }
  this->SetNodeReferenceID(GetPlotChartNodeReferenceRole(), plotChartNodeID);
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotViewNode::GetPlotChartNodeID()
{
  return this->GetNodeReferenceID(GetPlotChartNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLPlotChartNode* vtkKSDLPlotViewNode::GetPlotChartNode()
{
  // Null when there is no referenced node, or when that node is not a chart.
  return vtkKSDLPlotChartNode::SafeDownCast(this->GetNodeReference(GetPlotChartNodeReferenceRole()));
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotViewNode::GetInteractionModeAsString(int mode)
{
  // An out-of-range mode gives "", which GetInteractionModeFromString maps back to -1.
  return mode >= 0 && mode < InteractionMode_Last ? InteractionModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLPlotViewNode::GetInteractionModeFromString(const char* name)
{
  // The null test is in the loop condition, so a null name falls through to -1. The comparison is
  // case-sensitive, unlike the name lookups of the plot series: "pan view" gives 0, "Pan View"
  // gives -1.
  for (int i = 0; name && i < InteractionMode_Last; ++i)
  {
    if (!strcmp(name, InteractionModeNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::OnPlotChartReferenceChanged(const std::string& role, vtkKSDLNode* referencedNode)
{
  // The hooks are called with the role of the reference concerned, so other roles have to be
  // filtered out here. The node is passed along as the event's call data.
  if (role == GetPlotChartNodeReferenceRole())
  {
    this->InvokeCustomModifiedEvent(PlotChartNodeChangedEvent, referencedNode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* referencedNode)
{
  // The superclass handles the change first, so observers of the chart event run after its work.
  // The other two hooks keep this order.
  this->Superclass::OnNodeReferenceAdded(role, referencedNode);
  this->OnPlotChartReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::OnNodeReferenceModified(const std::string& role, vtkKSDLNode* referencedNode)
{
  this->Superclass::OnNodeReferenceModified(role, referencedNode);
  this->OnPlotChartReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* referencedNode)
{
  // On removal the event carries the node handed to this hook, so an observer should ask
  // GetPlotChartNode for the current chart rather than take the call data for it.
  this->Superclass::OnNodeReferenceRemoved(role, referencedNode);
  this->OnPlotChartReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The mode is saved by name, so the text has to stay equal to the entry in InteractionModeNames
  // for ReadXMLAttributes to find it again.
  WriteXMLAttribute(of, "interactionMode", GetInteractionModeAsString(this->InteractionMode));
  WriteXMLAttribute(of, "enablePointMoveAlongX", BoolToString(this->EnablePointMoveAlongX));
  WriteXMLAttribute(of, "enablePointMoveAlongY", BoolToString(this->EnablePointMoveAlongY));
  WriteXMLAttribute(of, "doPropagatePlotChartSelection", BoolToString(this->DoPropagatePlotChartSelection));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Steps through name and value pairs up to the closing null; names not handled here are passed
  // over.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    if (!strcmp(name, "interactionMode"))
    {
      int mode = GetInteractionModeFromString(value);
      // An unknown mode name leaves the current mode in place, as -1 is not a mode.
      if (mode >= 0)
      {
        this->SetInteractionMode(mode);
      }
    }
    else if (!strcmp(name, "enablePointMoveAlongX"))
    {
      this->SetEnablePointMoveAlongX(StringToBool(value));
    }
    else if (!strcmp(name, "enablePointMoveAlongY"))
    {
      this->SetEnablePointMoveAlongY(StringToBool(value));
    }
    else if (!strcmp(name, "doPropagatePlotChartSelection"))
    {
      this->SetDoPropagatePlotChartSelection(StringToBool(value));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotViewNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLPlotViewNode* node = vtkKSDLPlotViewNode::SafeDownCast(anode);
  // A null source, or one that is not a plot view, ends here with only the superclass part done.
  if (!node)
  {
    return;
  }
  // The setters run as one group, and EndModify needs the value returned here.
  int wasModifying = this->StartModify();
  this->SetInteractionMode(node->InteractionMode);
  this->SetEnablePointMoveAlongX(node->EnablePointMoveAlongX);
  this->SetEnablePointMoveAlongY(node->EnablePointMoveAlongY);
  this->SetDoPropagatePlotChartSelection(node->DoPropagatePlotChartSelection);
  this->EndModify(wasModifying);
}
