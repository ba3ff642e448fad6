/*
 * Links a node with the display nodes that show it, in both directions. Forward, the display nodes
 * are indexed references under one role, kept by the base class. Backward, a display node is told
 * its displayable node when its reference is added and again whenever references are updated. A
 * change in a referenced display node arrives in ProcessKSDLEvents and leaves as
 * DisplayModifiedEvent, so observers of the displayable node need not watch its display nodes.
 */
#include "vtkKSDLDisplayableNode.h"
#include "vtkKSDLDisplayNode.h"

#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkMath.h>

//----------------------------------------------------------------------------
vtkKSDLDisplayableNode::vtkKSDLDisplayableNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDisplayableNode::~vtkKSDLDisplayableNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (int n = 0; n < this->GetNumberOfDisplayNodes(); ++n)
  {
    os << indent << "DisplayNodeID[" << n << "]: " << this->GetNthDisplayNodeID(n) << "\n";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::SetAndObserveDisplayNodeID(const char* displayNodeID)
{
  this->SetAndObserveNodeReferenceID(GetDisplayNodeReferenceRole(), displayNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::AddAndObserveDisplayNodeID(const char* displayNodeID)
{
  // An ID that is already referenced is dropped; a second entry would be counted twice and visited
  // twice by the loops over display nodes.
  if (this->HasDisplayNodeID(displayNodeID))
  {
    return;
  }
  this->AddAndObserveNodeReferenceID(GetDisplayNodeReferenceRole(), displayNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::SetAndObserveNthDisplayNodeID(int n, const char* displayNodeID)
{
  this->SetAndObserveNthNodeReferenceID(GetDisplayNodeReferenceRole(), n, displayNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::RemoveAllDisplayNodeIDs()
{
  this->RemoveNodeReferenceIDs(GetDisplayNodeReferenceRole());
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableNode::HasDisplayNodeID(const char* displayNodeID) const
{
  return this->HasNodeReferenceID(GetDisplayNodeReferenceRole(), displayNodeID);
}

//----------------------------------------------------------------------------
int vtkKSDLDisplayableNode::GetNumberOfDisplayNodes() const
{
  return this->GetNumberOfNodeReferences(GetDisplayNodeReferenceRole());
}

//----------------------------------------------------------------------------
const char* vtkKSDLDisplayableNode::GetDisplayNodeID() const
{
  return this->GetNthDisplayNodeID(0);
}

//----------------------------------------------------------------------------
const char* vtkKSDLDisplayableNode::GetNthDisplayNodeID(int n) const
{
  return this->GetNthNodeReferenceID(GetDisplayNodeReferenceRole(), n);
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode* vtkKSDLDisplayableNode::GetDisplayNode()
{
  return this->GetNthDisplayNode(0);
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode* vtkKSDLDisplayableNode::GetNthDisplayNode(int n)
{
  // Null also when the referenced node is not a display node, so an index below the count does not
  // guarantee a result.
  return vtkKSDLDisplayNode::SafeDownCast(this->GetNthNodeReference(GetDisplayNodeReferenceRole(), n));
}

//----------------------------------------------------------------------------
int vtkKSDLDisplayableNode::GetDisplayVisibility()
{
  vtkKSDLDisplayNode* displayNode = this->GetDisplayNode();
  // Only the first display node counts: with visibilities 0 and 1 the answer is 0. No display node
  // reads as hidden.
  return displayNode ? displayNode->GetVisibility() : 0;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::SetDisplayVisibility(int visible)
{
  for (int n = 0; n < this->GetNumberOfDisplayNodes(); ++n)
  {
    vtkKSDLDisplayNode* displayNode = this->GetNthDisplayNode(n);
    // The loop counts references, not nodes found: with two references and one node missing from
    // the scene, it runs twice and sets one.
    if (displayNode)
    {
      displayNode->SetVisibility(visible);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::GetRASBounds(double bounds[6])
{
  // Leaves each minimum at 1 and each maximum at -1, VTK's mark for bounds that hold nothing.
  // Classes with geometry must override this method and GetBounds.
  vtkMath::UninitializeBounds(bounds);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::GetBounds(double bounds[6])
{
  vtkMath::UninitializeBounds(bounds);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(caller);
  // The caller may be any observed object, so other classes, other events and display nodes that
  // are not referenced under the display role are filtered out. The ID is tested first so that a
  // null one is never looked up.
  if (displayNode && event == vtkCommand::ModifiedEvent && displayNode->GetID() &&
      this->HasDisplayNodeID(displayNode->GetID()))
  {
    this->InvokeCustomModifiedEvent(DisplayModifiedEvent, displayNode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::UpdateNodeReferences()
{
  this->Superclass::UpdateNodeReferences();
  for (int n = 0; n < this->GetNumberOfDisplayNodes(); ++n)
  {
    if (vtkKSDLDisplayNode* displayNode = this->GetNthDisplayNode(n))
    {
      // The display node keeps this link as a weak pointer, so the two nodes do not keep each
      // other alive. Setting it again on a later call just stores the same node.
      displayNode->SetDisplayableNodeInternal(this);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node);
  // References of every role pass through here, and the node is null when the ID could not be
  // resolved. In that case no event is raised now, and UpdateNodeReferences makes the link once
  // the node can be found.
  if (role == GetDisplayNodeReferenceRole() && displayNode)
  {
    // Linked before the event goes out, so an observer that receives the display node as call data
    // finds its displayable node already set.
    displayNode->SetDisplayableNodeInternal(this);
    // A new display node is a change of the node's display.
    this->InvokeCustomModifiedEvent(DisplayModifiedEvent, displayNode);
  }
}
