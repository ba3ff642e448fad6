/*
 * Keeps a tree in which each node refers to its parent by ID and no node stores its children.
 * Going up follows the parent reference through the scene, while going down scans the scene's
 * hierarchy nodes and compares their parent IDs. Child lists are therefore rebuilt on each call,
 * so nothing has to be kept in step when a parent changes. Changes of parent belong in
 * SetParentNodeID, which checks for loops and raises the hierarchy events.
 */
#include "vtkKSDLHierarchyNode.h"
#include "vtkKSDLScene.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLHierarchyNode);

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode::vtkKSDLHierarchyNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode::~vtkKSDLHierarchyNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // Streaming a null char pointer is undefined, so an unset ID is replaced by a text.
  os << indent << "ParentNodeID: " << (this->GetParentNodeID() ? this->GetParentNodeID() : "(none)") << "\n";
  os << indent << "AssociatedNodeID: " << (this->GetAssociatedNodeID() ? this->GetAssociatedNodeID() : "(none)")
     << "\n";
  os << indent << "AllowMultipleChildren: " << this->AllowMultipleChildren << "\n";
  os << indent << "SortingValue: " << this->SortingValue << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLHierarchyNode::SetParentNodeID(const char* parentNodeID)
{
  const char* current = this->GetParentNodeID();
  // With no parent set, null and an empty text both mean top level and count as no change. Setting
  // the present parent again also returns true, without raising events.
  if ((!current && (!parentNodeID || !*parentNodeID)) || (current && parentNodeID && !strcmp(current, parentNodeID)))
  {
    return true;
  }
  vtkKSDLScene* scene = this->GetScene();
  // The IDs can only be resolved through a scene, and a move to the top level cannot form a loop,
  // so the walk is skipped in both cases.
  if (scene && parentNodeID && *parentNodeID)
  {
    int depth = 0;
    // Walks from the proposed parent up to its root. With A above B and B above C, giving A the
    // parent C visits C, then B, then A, which is this node, so the call is refused before
    // anything has changed. Starting at the proposed parent itself also refuses a node as its own
    // parent. The limit of 10000 steps ends the walk if the ancestors already form a loop that
    // does not contain this node.
    for (vtkKSDLHierarchyNode* node = vtkKSDLHierarchyNode::SafeDownCast(scene->GetNodeByID(parentNodeID));
         node && depth < 10000; node = node->GetParentNode(), ++depth)
    {
      if (node == this)
      {
        vtkErrorMacro("SetParentNodeID failed: " << parentNodeID << " is below this node");
        return false;
      }
    }
  }
  // Must be fetched before the reference is replaced, since GetParentNode reads that reference.
  // The smart pointer keeps the old parent alive until its own event has been raised, even if an
  // observer of the first event drops it.
  vtkSmartPointer<vtkKSDLHierarchyNode> oldParent = this->GetParentNode();
  this->SetNodeReferenceID(GetParentReferenceRole(), parentNodeID);
  // Null when the ID is cleared or does not resolve to a hierarchy node; then only this node and
  // the old parent raise the event.
  vtkKSDLHierarchyNode* newParent = this->GetParentNode();
  this->InvokeCustomModifiedEvent(HierarchyModifiedEvent, this);
  if (oldParent)
  {
    oldParent->InvokeCustomModifiedEvent(HierarchyModifiedEvent, oldParent);
  }
  if (newParent)
  {
    newParent->InvokeCustomModifiedEvent(HierarchyModifiedEvent, newParent);
  }
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode* vtkKSDLHierarchyNode::GetParentNode()
{
  // Gives null when the referenced node is of another class, so GetParentNodeID can return an ID
  // while this returns null.
  return vtkKSDLHierarchyNode::SafeDownCast(this->GetNodeReference(GetParentReferenceRole()));
}

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode* vtkKSDLHierarchyNode::GetTopParentNode()
{
  vtkKSDLHierarchyNode* top = this;
  int depth = 0;
  // The step limit makes the loop end even if the parent references form a circle; the node
  // reached by then is returned.
  while (top->GetParentNode() && depth++ < 10000)
  {
    top = top->GetParentNode();
  }
  return top;
}

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::SetAssociatedNodeID(const char* associatedNodeID)
{
  // Unlike SetParentNodeID, this does not compare with the current ID and raises no
  // HierarchyModifiedEvent itself.
  this->SetNodeReferenceID(GetAssociatedReferenceRole(), associatedNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLHierarchyNode::GetAssociatedNode()
{
  return this->GetNodeReference(GetAssociatedReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode* vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(vtkKSDLScene* scene,
  const char* associatedNodeID)
{
  if (!scene || !associatedNodeID || !*associatedNodeID)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLHierarchyNode", nodes);
  // A linear scan that returns the first match, so when several hierarchy nodes are associated
  // with the same ID, the one listed first by the scene wins.
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLHierarchyNode* hierarchy = vtkKSDLHierarchyNode::SafeDownCast(node);
    const char* id = hierarchy ? hierarchy->GetAssociatedNodeID() : nullptr;
    if (id && !strcmp(id, associatedNodeID))
    {
      return hierarchy;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
std::vector<vtkKSDLHierarchyNode*> vtkKSDLHierarchyNode::GetChildrenNodes()
{
  std::vector<vtkKSDLHierarchyNode*> children;
  // Children are found by comparing their parent ID with this node's ID, and strcmp needs both to
  // be non-null.
  if (!this->GetScene() || !this->GetID())
  {
    return children;
  }
  std::vector<vtkKSDLNode*> nodes;
  this->GetScene()->GetNodesByClass("vtkKSDLHierarchyNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLHierarchyNode* hierarchy = vtkKSDLHierarchyNode::SafeDownCast(node);
    const char* parent = hierarchy ? hierarchy->GetParentNodeID() : nullptr;
    if (parent && !strcmp(parent, this->GetID()))
    {
      children.push_back(hierarchy);
    }
  }
  return children;
}

//----------------------------------------------------------------------------
int vtkKSDLHierarchyNode::GetNumberOfChildrenNodes()
{
  // Builds the whole child list just to count it. A loop over GetNthChildNode scans the scene at
  // each step, so call GetChildrenNodes once when visiting all children.
  return static_cast<int>(this->GetChildrenNodes().size());
}

//----------------------------------------------------------------------------
vtkKSDLHierarchyNode* vtkKSDLHierarchyNode::GetNthChildNode(int index)
{
  std::vector<vtkKSDLHierarchyNode*> children = this->GetChildrenNodes();
  // A negative or too large index gives null.
  return (index >= 0 && index < static_cast<int>(children.size())) ? children[index] : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::GetAllChildrenNodes(std::vector<vtkKSDLHierarchyNode*>& childrenNodes)
{
  // Appends without clearing, so the caller's earlier entries stay in the vector. Each child comes
  // before its own descendants: with children B and C, and D below B, the order is B, D, C.
  for (vtkKSDLHierarchyNode* child : this->GetChildrenNodes())
  {
    childrenNodes.push_back(child);
    child->GetAllChildrenNodes(childrenNodes);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The flag is written as a boolean, so any nonzero value is read back as 1; a stored 2 does not
  // survive a save and load.
  WriteXMLAttribute(of, "allowMultipleChildren", BoolToString(this->AllowMultipleChildren != 0));
  WriteXMLAttribute(of, "sortingValue", DoubleToString(this->SortingValue));
}

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::ReadXMLAttributes(const char** atts)
{
  // The earlier state is handed back to EndModify, so that this bracket can sit inside one opened
  // by the caller.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The array alternates names and values and ends with a null. The loop also accepts a null array
  // and stops at a name that has no value.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "allowMultipleChildren"))
    {
      this->SetAllowMultipleChildren(StringToBool(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "sortingValue"))
    {
      // Text that does not start with a number gives 0.
      this->SetSortingValue(atof(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLHierarchyNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLHierarchyNode* node = vtkKSDLHierarchyNode::SafeDownCast(anode);
  // A source of another class contributes only what the superclass has copied above.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetAllowMultipleChildren(node->AllowMultipleChildren);
  this->SetSortingValue(node->SortingValue);
  this->EndModify(wasModifying);
}
