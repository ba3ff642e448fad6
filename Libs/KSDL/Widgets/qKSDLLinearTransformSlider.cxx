/*
 * Turns slider positions into changes of one translation or rotation component of a
 * vtkKSDLTransformNode, and follows the node when it is changed elsewhere. applyTransformation()
 * carries a position into the node's matrix, while onKSDLTransformNodeModified() carries the
 * node's state back to the slider. The two share OldPosition, the base from which relative changes
 * are measured. Setting another node, type or reference also runs onKSDLTransformNodeModified(),
 * which takes that base afresh. Global translation measures from the node's matrix instead.
 */
#include "qKSDLLinearTransformSlider.h"

#include <algorithm>
#include "qKSDLUtils.h"

#include <vtkKSDLTransformNode.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkWeakPointer.h>

#include <cmath>

//-----------------------------------------------------------------------------
class qKSDLLinearTransformSliderPrivate
{
public:
  qKSDLLinearTransformSlider::TransformType TypeOfTransform = qKSDLLinearTransformSlider::TRANSLATION_LR;
  qKSDLLinearTransformSlider::CoordinateReferenceType CoordinateReference = qKSDLLinearTransformSlider::GLOBAL;
  // Weak, so it reads as null once the node is deleted; the slots test for that before using it.
  vtkWeakPointer<vtkKSDLTransformNode> KSDLTransformNode;
  /// The slider position at which the node was last taken as current.
  double OldPosition = 0.;
};

//-----------------------------------------------------------------------------
qKSDLLinearTransformSlider::qKSDLLinearTransformSlider(QWidget* parent)
  : Superclass(parent)
  , transform_d_ptr(new qKSDLLinearTransformSliderPrivate)
{
  // The default type is a translation, so the constructor sets the same unit handling that
  // setTypeOfTransform() chooses for translations.
  this->setQuantity("length");
  this->setUnitAwareProperties(Prefix | Suffix | Precision | Scaling);
}

//-----------------------------------------------------------------------------
qKSDLLinearTransformSlider::~qKSDLLinearTransformSlider() = default;

//-----------------------------------------------------------------------------
qKSDLLinearTransformSlider::TransformType qKSDLLinearTransformSlider::typeOfTransform() const
{
  Q_D(const qKSDLLinearTransformSlider);
  return d->TypeOfTransform;
}

//-----------------------------------------------------------------------------
void qKSDLLinearTransformSlider::setTypeOfTransform(TransformType typeOfTransform)
{
  Q_D(qKSDLLinearTransformSlider);
  d->TypeOfTransform = typeOfTransform;
  if (this->isRotation())
  {
    // Unit handling goes off before the suffix is set, so that the length unit does not govern the
    // degree suffix.
    this->setUnitAwareProperties(None);
    this->setSuffix(QString::fromUtf8("\xC2\xB0"));
  }
  else
  {
    this->setUnitAwareProperties(Prefix | Suffix | Precision | Scaling);
  }
  // Takes a new base position for the new type. With no node this does nothing, as a null pointer
  // fails the downcast there.
  this->onKSDLTransformNodeModified(d->KSDLTransformNode);
}

//-----------------------------------------------------------------------------
bool qKSDLLinearTransformSlider::isRotation() const
{
  Q_D(const qKSDLLinearTransformSlider);
  // Depends on the order of the enum: translations are 0 to 2, rotations 3 to 5.
  return d->TypeOfTransform >= ROTATION_LR && d->TypeOfTransform <= ROTATION_IS;
}

//-----------------------------------------------------------------------------
bool qKSDLLinearTransformSlider::isTranslation() const
{
  Q_D(const qKSDLLinearTransformSlider);
  return d->TypeOfTransform >= TRANSLATION_LR && d->TypeOfTransform <= TRANSLATION_IS;
}

//-----------------------------------------------------------------------------
qKSDLLinearTransformSlider::CoordinateReferenceType qKSDLLinearTransformSlider::coordinateReference() const
{
  Q_D(const qKSDLLinearTransformSlider);
  return d->CoordinateReference;
}

//-----------------------------------------------------------------------------
void qKSDLLinearTransformSlider::setCoordinateReference(CoordinateReferenceType coordinateReference)
{
  Q_D(qKSDLLinearTransformSlider);
  d->CoordinateReference = coordinateReference;
  this->onKSDLTransformNodeModified(d->KSDLTransformNode);
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qKSDLLinearTransformSlider::ksdlTransformNode() const
{
  Q_D(const qKSDLLinearTransformSlider);
  return d->KSDLTransformNode;
}

//-----------------------------------------------------------------------------
void qKSDLLinearTransformSlider::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLLinearTransformSlider);
  if (transformNode == d->KSDLTransformNode)
  {
    return;
  }
  // Must come before the assignment below, as the old pointer is needed to drop the old
  // connection.
  this->qvtkReconnect(d->KSDLTransformNode, transformNode, vtkKSDLTransformNode::TransformModifiedEvent, this,
    SLOT(onKSDLTransformNodeModified(vtkObject*)));
  d->KSDLTransformNode = transformNode;
  this->onKSDLTransformNodeModified(transformNode);
  // Needed for a null node, for which the call above returns before it reaches setEnabled().
  this->setEnabled(transformNode && transformNode->IsTransformToParentLinear());
}

//-----------------------------------------------------------------------------
void qKSDLLinearTransformSlider::onKSDLTransformNodeModified(vtkObject* caller)
{
  Q_D(qKSDLLinearTransformSlider);
  vtkKSDLTransformNode* transformNode = vtkKSDLTransformNode::SafeDownCast(caller);
  if (!transformNode)
  {
    return;
  }
  const bool linear = transformNode->IsTransformToParentLinear();
  this->setEnabled(linear);
  if (!linear || !d->KSDLTransformNode)
  {
    return;
  }
  vtkNew<vtkTransform> transform;
  qKSDLUtils::getTransformInCoordinateSystem(d->KSDLTransformNode, d->CoordinateReference == GLOBAL, transform);
  transform->Update();
  vtkMatrix4x4* matrix = transform->GetMatrix();
  if (this->isTranslation() && d->CoordinateReference == GLOBAL && matrix)
  {
    const double translation = matrix->GetElement(d->TypeOfTransform, 3);
    // Keeps the unclamped value: with a slider maximum of 200 and a node at 250, the slider shows
    // 200 while OldPosition is 250.
    d->OldPosition = translation;
    // Only shown: the slider rounds to its decimals and clamps to its range,
    // and neither may be written back into the node (a node moved in the
    // views would otherwise be pulled to the slider's rounding).
    const bool wasBlocked = this->blockSignals(true);
    this->setValue(std::max(this->minimum(), std::min(this->maximum(), translation)));
    this->blockSignals(wasBlocked);
  }
  else
  {
    // In the other modes the matrix does not tell which slider position led to it, so the slider
    // stays put and its present value becomes the base of the next change.
    d->OldPosition = this->value();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLinearTransformSlider::applyTransformation(double sliderPosition)
{
  Q_D(qKSDLLinearTransformSlider);
  vtkKSDLTransformNode* transformNode = d->KSDLTransformNode;
  if (!transformNode || !transformNode->IsTransformToParentLinear())
  {
    return;
  }
  const bool global = d->CoordinateReference == GLOBAL;
  vtkNew<vtkTransform> transform;
  qKSDLUtils::getTransformInCoordinateSystem(transformNode, global, transform);

  // Rotations turn about the centre of transformation: in the node's own
  // coordinates (M T(c) R T(-c)) or, mapped into the parent's, about the
  // mapped centre (T(c') R T(-c') M). The translation appended first is
  // +c locally and -c' globally.
  double pivot[3] = { 0., 0., 0. };
  transformNode->GetCenterOfTransformation(pivot);
  // With a centre of (10, 0, 0) the local case translates by (10, 0, 0), rotates, then translates
  // by (-10, 0, 0). If the matrix maps that centre to (30, 0, 0), the global case translates by
  // (-30, 0, 0) first and (30, 0, 0) last.
  if (this->isRotation())
  {
    if (global)
    {
      transform->Update();
      transform->TransformPoint(pivot, pivot);
      pivot[0] = -pivot[0];
      pivot[1] = -pivot[1];
      pivot[2] = -pivot[2];
    }
    transform->Translate(pivot[0], pivot[1], pivot[2]);
  }

  transform->Update();
  vtkMatrix4x4* matrix = transform->GetMatrix();
  double delta = 0.;
  if (matrix)
  {
    switch (d->TypeOfTransform)
    {
      case TRANSLATION_LR:
      case TRANSLATION_PA:
      case TRANSLATION_IS:
      {
        // Translation types are numbered 0 to 2, so the type serves both as the row in the
        // matrix's last column and as the index into the offset.
        const int axis = d->TypeOfTransform;
        // Globally, a node at 10 and a slider position of 12.5 give 2.5, whatever moved the node
        // before. Locally, going from position 5 to 8 gives 3.
        delta = sliderPosition - (global ? matrix->GetElement(axis, 3) : d->OldPosition);
        double offset[3] = { 0., 0., 0. };
        offset[axis] = delta;
        transform->Translate(offset);
        break;
      }
      case ROTATION_LR:
        delta = sliderPosition - d->OldPosition;
        transform->RotateX(delta);
        break;
      case ROTATION_PA:
        delta = sliderPosition - d->OldPosition;
        transform->RotateY(delta);
        break;
      case ROTATION_IS:
        delta = sliderPosition - d->OldPosition;
        transform->RotateZ(delta);
        break;
    }
    // Recorded before the node is written, because that write can lead back into
    // onKSDLTransformNodeModified(), which sets OldPosition too.
    d->OldPosition = sliderPosition;
    if (this->isRotation())
    {
      // Closes the pair opened before the rotation; without it the node would also be shifted by
      // the pivot.
      transform->Translate(-pivot[0], -pivot[1], -pivot[2]);
    }
  }
  // A change of 1e-5 or less is not written, so applying the position the node already has leaves
  // it unmodified.
  if (std::fabs(delta) > 1e-5)
  {
    transform->Update();
    transformNode->SetMatrixTransformToParent(transform->GetMatrix());
  }
}
