/*
 * Keeps a 4x4 matrix table and a linear transform node in step. Node events run updateMatrix(),
 * which loads a fresh copy of the matrix into the table, and matrixChanged() runs
 * updateTransformNode(), which writes the table back to the node. The UserUpdates flag breaks the
 * loop between the two.
 */
#include "qKSDLMatrixWidget.h"
#include "qKSDLUtils.h"

#include <vtkKSDLTransformNode.h>

#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLMatrixWidgetPrivate
{
public:
  qKSDLMatrixWidget::CoordinateReferenceType CoordinateReference = qKSDLMatrixWidget::GLOBAL;
  vtkWeakPointer<vtkKSDLTransformNode> TransformNode;
  /// Keeps alive the matrix the table shows.
  vtkSmartPointer<vtkTransform> Transform;
  /// False while the widget itself loads a matrix into the table.
  bool UserUpdates = true;
};

//-----------------------------------------------------------------------------
qKSDLMatrixWidget::qKSDLMatrixWidget(QWidget* parent)
  : Superclass(parent)
  , matrix_d_ptr(new qKSDLMatrixWidgetPrivate)
{
  // The signal also reaches the slot if loading a matrix emits it; UserUpdates tells the two cases
  // apart.
  connect(this, SIGNAL(matrixChanged()), this, SLOT(updateTransformNode()));
}

//-----------------------------------------------------------------------------
qKSDLMatrixWidget::~qKSDLMatrixWidget() = default;

//-----------------------------------------------------------------------------
qKSDLMatrixWidget::CoordinateReferenceType qKSDLMatrixWidget::coordinateReference() const
{
  Q_D(const qKSDLMatrixWidget);
  return d->CoordinateReference;
}

//-----------------------------------------------------------------------------
void qKSDLMatrixWidget::setCoordinateReference(CoordinateReferenceType coordinateReference)
{
  Q_D(qKSDLMatrixWidget);
  if (coordinateReference == d->CoordinateReference)
  {
    return;
  }
  d->CoordinateReference = coordinateReference;
  this->updateMatrix();
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qKSDLMatrixWidget::ksdlTransformNode() const
{
  Q_D(const qKSDLMatrixWidget);
  return d->TransformNode;
}

//-----------------------------------------------------------------------------
void qKSDLMatrixWidget::setKSDLTransformNode(vtkKSDLNode* node)
{
  // A failed downcast gives null, which detaches the current node.
  this->setKSDLTransformNode(vtkKSDLTransformNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLMatrixWidget::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLMatrixWidget);
  if (transformNode == d->TransformNode)
  {
    return;
  }
  // Done while TransformNode still holds the old node, whose connection has to be dropped.
  this->qvtkReconnect(d->TransformNode, transformNode, vtkKSDLTransformNode::TransformModifiedEvent, this,
    SLOT(updateMatrix()));
  d->TransformNode = transformNode;
  this->setEnabled(transformNode && transformNode->IsTransformToParentLinear());
  this->updateMatrix();
}

//-----------------------------------------------------------------------------
void qKSDLMatrixWidget::updateMatrix()
{
  Q_D(qKSDLMatrixWidget);
  if (!d->TransformNode)
  {
    // The table lets go of the matrix before the transform that owns it is released.
    this->setMatrixInternal(nullptr);
    d->Transform = nullptr;
    return;
  }
  const bool linear = d->TransformNode->IsTransformToParentLinear();
  this->setEnabled(linear);
  if (!linear)
  {
    return;
  }
  vtkSmartPointer<vtkTransform> transform = vtkSmartPointer<vtkTransform>::New();
  qKSDLUtils::getTransformInCoordinateSystem(d->TransformNode, d->CoordinateReference == GLOBAL, transform);
  // The earlier value is saved and put back, rather than set to true, so that a nested call does
  // not switch user updates on too early.
  const bool userUpdates = d->UserUpdates;
  d->UserUpdates = false;
  transform->Update();
  this->setMatrixInternal(transform->GetMatrix());
  d->UserUpdates = userUpdates;
  // Replaced after the table has its new matrix, so the one shown before stays alive until then.
  d->Transform = transform;
}

//-----------------------------------------------------------------------------
void qKSDLMatrixWidget::updateTransformNode()
{
  Q_D(qKSDLMatrixWidget);
  // Without the flag test, loading the table could write to the node, whose event would load the
  // table again.
  if (!d->TransformNode || !d->UserUpdates || !this->matrix())
  {
    return;
  }
  d->TransformNode->SetMatrixTransformToParent(this->matrix());
}
