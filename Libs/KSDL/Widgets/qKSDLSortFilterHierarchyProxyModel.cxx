/*
 * Softens the base class's rejection of hierarchy nodes that have an associated node, leaving its
 * other verdicts unchanged.
 */
#include "qKSDLSortFilterHierarchyProxyModel.h"

#include <vtkKSDLHierarchyNode.h>

qKSDLSortFilterHierarchyProxyModel::qKSDLSortFilterHierarchyProxyModel(QObject* vparent)
  : Superclass(vparent)
{
}

qKSDLSortFilterHierarchyProxyModel::~qKSDLSortFilterHierarchyProxyModel() = default;

qKSDLSortFilterProxyModel::NodeAcceptance qKSDLSortFilterHierarchyProxyModel::filterAcceptsNode(vtkKSDLNode* node) const
{
  const NodeAcceptance res = this->Superclass::filterAcceptsNode(node);
  if (res == Accept || res == AcceptProvisionally || !node)
  {
    return res;
  }
  vtkKSDLHierarchyNode* hierarchyNode = vtkKSDLHierarchyNode::SafeDownCast(node);
  // The row stays hidden either way, but a provisional rejection still lets the base class's
  // filterAcceptsRow() have the node observed.
  if (hierarchyNode && hierarchyNode->GetAssociatedNodeID())
  {
    return RejectProvisionally;
  }
  return res;
}
