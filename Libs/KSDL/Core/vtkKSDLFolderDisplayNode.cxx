/*
 * Passes a folder's visibility and opacity down to the nodes beneath it and finds the folder whose
 * colour applies. Queries store nothing on those nodes: each call climbs from the node's item
 * through its parents and combines the folder display nodes it meets. Changes travel the other
 * way: Modified and InvokePendingModifiedEvent call ModifyBranch, which has
 * ChildDisplayNodesModified touch the display nodes below. Both directions work only for nodes in
 * a scene that have a hierarchy item, which AddDisplayNodeForItem sets up for a folder.
 */
#include "vtkKSDLFolderDisplayNode.h"

#include "vtkKSDLDisplayNode.h"
#include "vtkKSDLDisplayableNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSubjectHierarchyNode.h"

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <cstring>
#include <set>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLFolderDisplayNode);

namespace
{
/// The folder display nodes of the items above the node's item, nearest first.
template <typename Visit>
void visitFolderDisplayNodesAbove(vtkKSDLDisplayableNode* node, Visit visit)
{
  // The visitor returns true to go on climbing and false to stop. Without a node, scene, hierarchy
  // node or item there is no visit, so the callers return their starting values: null, visible, or
  // opacity 1.
  if (!node || !node->GetScene())
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(node->GetScene());
  if (!shNode)
  {
    return;
  }
  const vtkIdType sceneItemID = shNode->GetSceneItemID();
  vtkIdType itemID = shNode->GetItemByDataNode(node);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // The climb starts at the parent, so the node's own item is not looked at. The set ends the loop
  // if the parent links form a cycle: an item met a second time fails to insert.
  std::set<vtkIdType> seen;
  for (vtkIdType parent = shNode->GetItemParent(itemID);
       parent != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && parent != sceneItemID && seen.insert(parent).second;
       parent = shNode->GetItemParent(parent))
  {
    // A parent whose data node is of another kind is passed over, and the climb goes on above it.
    vtkKSDLFolderDisplayNode* folder = vtkKSDLFolderDisplayNode::SafeDownCast(shNode->GetItemDataNode(parent));
    if (folder && !visit(folder))
    {
      return;
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLFolderDisplayNode::vtkKSDLFolderDisplayNode()
{
  // It stands for its folder item, which editors show.
  this->HideFromEditors = 0;
}

//----------------------------------------------------------------------------
vtkKSDLFolderDisplayNode::~vtkKSDLFolderDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ApplyDisplayPropertiesOnBranch: " << this->ApplyDisplayPropertiesOnBranch << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "applyDisplayPropertiesOnBranch", BoolToString(this->ApplyDisplayPropertiesOnBranch));
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "applyDisplayPropertiesOnBranch"))
    {
      this->SetApplyDisplayPropertiesOnBranch(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLFolderDisplayNode* node = vtkKSDLFolderDisplayNode::SafeDownCast(anode);
  if (node)
  {
    this->SetApplyDisplayPropertiesOnBranch(node->ApplyDisplayPropertiesOnBranch);
  }
}

//----------------------------------------------------------------------------
vtkKSDLFolderDisplayNode* vtkKSDLFolderDisplayNode::AddDisplayNodeForItem(vtkKSDLSubjectHierarchyNode* shNode,
  vtkIdType itemID)
{
  if (!shNode || !shNode->GetScene() || !shNode->HasItem(itemID) || itemID == shNode->GetSceneItemID())
  {
    vtkGenericWarningMacro(
      "vtkKSDLFolderDisplayNode::AddDisplayNodeForItem: invalid subject hierarchy item " << itemID);
    return nullptr;
  }
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  if (dataNode)
  {
    // A repeated call returns the item's existing node unchanged. For another kind of node the
    // cast gives null, which is also what is returned after the warning.
    vtkKSDLFolderDisplayNode* existing = vtkKSDLFolderDisplayNode::SafeDownCast(dataNode);
    if (!existing)
    {
      vtkGenericWarningMacro("vtkKSDLFolderDisplayNode::AddDisplayNodeForItem: item "
                             << itemID << " has a data node that is not a folder display node");
    }
    return existing;
  }
  vtkSmartPointer<vtkKSDLFolderDisplayNode> displayNode = vtkSmartPointer<vtkKSDLFolderDisplayNode>::New();
  displayNode->SetName(shNode->GetItemName(itemID).c_str());
  // Marked before it enters the scene: it belongs to the folder item and
  // gets no item of its own.
  displayNode->SetAttribute(GetFolderAttributeName(), "1");
  // A folder is drawn in every kind of view.
  displayNode->SetVisibility(shNode->GetItemDisplayVisibility(itemID) > 0 ? 1 : 0);
  if (!shNode->GetScene()->AddNode(displayNode))
  {
    return nullptr;
  }
  if (!shNode->SetItemDataNode(itemID, displayNode))
  {
    // Taken out again so that a failure leaves no folder display node in the scene without its
    // item.
    shNode->GetScene()->RemoveNode(displayNode);
    return nullptr;
  }
  // The local smart pointer lets go on return, so the caller gets a pointer it does not own.
  return displayNode;
}

//----------------------------------------------------------------------------
vtkKSDLFolderDisplayNode* vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(vtkKSDLDisplayableNode* node)
{
  vtkKSDLFolderDisplayNode* result = nullptr;
  visitFolderDisplayNodesAbove(node, [&](vtkKSDLFolderDisplayNode* folder) {
    if (folder->GetApplyDisplayPropertiesOnBranch())
    {
      // Parents come nearest first, so the first match wins: with the flag on in both an inner and
      // an outer folder, the inner one is returned.
      result = folder;
      return false;
    }
    return true;
  });
  return result;
}

//----------------------------------------------------------------------------
bool vtkKSDLFolderDisplayNode::GetHierarchyVisibility(vtkKSDLDisplayableNode* node)
{
  bool visible = true;
  visitFolderDisplayNodesAbove(node, [&](vtkKSDLFolderDisplayNode* folder) {
    // The branch flag is not asked here, as a hidden folder hides its branch even with the flag
    // off. One hidden folder settles the answer.
    if (folder->GetVisibility() == 0)
    {
      visible = false;
      return false;
    }
    return true;
  });
  return visible;
}

//----------------------------------------------------------------------------
double vtkKSDLFolderDisplayNode::GetHierarchyOpacity(vtkKSDLDisplayableNode* node)
{
  double opacity = 1.0;
  visitFolderDisplayNodesAbove(node, [&](vtkKSDLFolderDisplayNode* folder) {
    if (folder->GetApplyDisplayPropertiesOnBranch())
    {
      // Every applying folder counts, so the climb does not stop at the first. Folders at 0.5 and
      // 0.4 with the flag on give 0.2; one with the flag off changes nothing.
      opacity *= folder->GetOpacity();
    }
    return true;
  });
  return opacity;
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::ChildDisplayNodesModified(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  if (!shNode || !shNode->HasItem(itemID))
  {
    return;
  }
  std::vector<vtkIdType> branch;
  shNode->GetItemChildren(itemID, branch, true);
  // The item itself is included, since it may hold a displayable node of its own.
  branch.push_back(itemID);
  for (vtkIdType child : branch)
  {
    vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(shNode->GetItemDataNode(child));
    if (!displayable || vtkKSDLFolderDisplayNode::SafeDownCast(displayable))
    {
      continue;
    }
    for (int i = 0; i < displayable->GetNumberOfDisplayNodes(); ++i)
    {
      if (vtkKSDLDisplayNode* display = displayable->GetNthDisplayNode(i))
      {
        display->Modified();
      }
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::Modified()
{
  this->Superclass::Modified();
  // While events are held back the branch is left alone; InvokePendingModifiedEvent then marks it
  // once for the whole batch.
  if (!this->GetDisableModifiedEvent())
  {
    this->ModifyBranch();
  }
}

//----------------------------------------------------------------------------
int vtkKSDLFolderDisplayNode::InvokePendingModifiedEvent()
{
  const int invoked = this->Superclass::InvokePendingModifiedEvent();
  if (invoked)
  {
    this->ModifyBranch();
  }
  return invoked;
}

//----------------------------------------------------------------------------
void vtkKSDLFolderDisplayNode::ModifyBranch()
{
  // The flag breaks the recursion that would follow if marking a display node led back to a change
  // of this folder. Outside a scene there is no branch to mark.
  if (this->ModifyingBranch || !this->GetScene())
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(this->GetScene());
  const vtkIdType itemID = shNode ? shNode->GetItemByDataNode(this) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  this->ModifyingBranch = true;
  ChildDisplayNodesModified(shNode, itemID);
  this->ModifyingBranch = false;
}
