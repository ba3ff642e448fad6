/*
 * Shows scene nodes as a tree that follows their transforms, with a transformable node under its
 * parent transform node. The tree is not stored here: parentNode reads the link from the node, and
 * reparent changes that link on the node without touching model rows itself. The remaining model
 * behavior is inherited from qKSDLSceneModel.
 */
#include "qKSDLSceneTransformModel.h"
#include "qKSDLSceneModel_p.h"

#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

class qKSDLSceneTransformModelPrivate : public qKSDLSceneModelPrivate
{
public:
  qKSDLSceneTransformModelPrivate(qKSDLSceneTransformModel& object)
    : qKSDLSceneModelPrivate(object)
  {
  }
};

//------------------------------------------------------------------------------
qKSDLSceneTransformModel::qKSDLSceneTransformModel(QObject* vparent)
  : qKSDLSceneModel(new qKSDLSceneTransformModelPrivate(*this), vparent)
{
}

qKSDLSceneTransformModel::~qKSDLSceneTransformModel() = default;

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneTransformModel::parentNode(vtkKSDLNode* node) const
{
  vtkKSDLTransformableNode* transformableNode = vtkKSDLTransformableNode::SafeDownCast(node);
  return transformableNode ? transformableNode->GetParentTransformNode() : nullptr;
}

bool qKSDLSceneTransformModel::canBeAChild(vtkKSDLNode* node) const
{
  return vtkKSDLTransformableNode::SafeDownCast(node) != nullptr;
}

bool qKSDLSceneTransformModel::canBeAParent(vtkKSDLNode* node) const
{
  return vtkKSDLTransformNode::SafeDownCast(node) != nullptr;
}

//------------------------------------------------------------------------------
bool qKSDLSceneTransformModel::reparent(vtkKSDLNode* node, vtkKSDLNode* newParent)
{
  // Moving a node to the parent it already has, including from null to null, also returns false,
  // so false does not always mean a refused parent.
  if (!node || this->parentNode(node) == newParent)
  {
    return false;
  }
  vtkKSDLTransformableNode* transformableNode = vtkKSDLTransformableNode::SafeDownCast(node);
  if (!newParent)
  {
    if (transformableNode)
    {
      // A null ID clears the link, after which parentNode returns null.
      transformableNode->SetAndObserveTransformNodeID(nullptr);
      return true;
    }
    return false;
  }
  if (!transformableNode)
  {
    return false;
  }
  vtkKSDLTransformNode* newTransform = vtkKSDLTransformNode::SafeDownCast(newParent);
  // This check runs before the link is changed, so a refused node keeps its former parent.
  if (newTransform && !newTransform->IsTransformToWorldLinear() && !transformableNode->CanApplyNonLinearTransforms())
  {
    return false;
  }
  transformableNode->SetAndObserveTransformNodeID(newParent->GetID());
  return true;
}

Qt::DropActions qKSDLSceneTransformModel::supportedDropActions() const
{
  // A node has a single parent transform, so a drop replaces that parent; copy and link actions
  // are not offered.
  return Qt::MoveAction;
}
