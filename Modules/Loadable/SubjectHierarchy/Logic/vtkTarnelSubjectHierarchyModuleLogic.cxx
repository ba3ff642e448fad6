#include "vtkTarnelSubjectHierarchyModuleLogic.h"

#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkObjectFactory.h>

#include <vector>

vtkStandardNewMacro(vtkTarnelSubjectHierarchyModuleLogic);

namespace
{
/// The transformable data nodes of the branch of \a itemID, the item first.
bool BranchTransformableNodes(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID, const char* function,
                              std::vector<vtkKSDLTransformableNode*>& nodes)
{
  nodes.clear();
  if (!shNode)
  {
    vtkGenericWarningMacro(<< function << " failed: invalid subject hierarchy node");
    return false;
  }
  if (!shNode->HasItem(itemID))
  {
    vtkGenericWarningMacro(<< function << " failed: invalid item " << itemID);
    return false;
  }
  std::vector<vtkIdType> branch;
  shNode->GetItemChildren(itemID, branch, true);
  branch.insert(branch.begin(), itemID);
  for (vtkIdType id : branch)
  {
    if (vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(id)))
    {
      nodes.push_back(node);
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelSubjectHierarchyModuleLogic::vtkTarnelSubjectHierarchyModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelSubjectHierarchyModuleLogic::~vtkTarnelSubjectHierarchyModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
                                                           vtkKSDLTransformNode* transformNode,
                                                           bool hardenExistingTransforms)
{
  std::vector<vtkKSDLTransformableNode*> nodes;
  if (!BranchTransformableNodes(shNode, itemID, "TransformBranch", nodes))
  {
    return false;
  }
  const char* transformNodeID = transformNode ? transformNode->GetID() : nullptr;
  bool success = true;
  // All hardening first: placing a transform of the branch under the new
  // transform would otherwise change what the nodes below it harden.
  std::vector<vtkKSDLTransformableNode*> toPlace;
  for (vtkKSDLTransformableNode* node : nodes)
  {
    if (node == transformNode)
    {
      continue;
    }
    if (hardenExistingTransforms && node->GetParentTransformNode() && !node->HardenTransform())
    {
      success = false;
      continue;
    }
    toPlace.push_back(node);
  }
  for (vtkKSDLTransformableNode* node : toPlace)
  {
    if (node->GetParentTransformNode() == transformNode)
    {
      continue;
    }
    if (!node->SetAndObserveTransformNodeID(transformNodeID))
    {
      vtkGenericWarningMacro("TransformBranch: node " << (node->GetID() ? node->GetID() : "")
                                                      << " cannot be placed under the transform");
      success = false;
    }
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  std::vector<vtkKSDLTransformableNode*> nodes;
  if (!BranchTransformableNodes(shNode, itemID, "HardenTransformOnBranch", nodes))
  {
    return false;
  }
  bool success = true;
  for (vtkKSDLTransformableNode* node : nodes)
  {
    if (node->GetParentTransformNode() && !node->HardenTransform())
    {
      success = false;
    }
  }
  return success;
}
