/*
 * Lets the user translate or rotate a linear transform node with three sliders that share one
 * range. The minimum and maximum spin boxes hold that range, and their change signals pass it on
 * to the sliders. A slider move goes through onSliderMoved(), which applies it to the node and
 * then emits valuesChanged. Global translations show the node's offset, while rotations and local
 * translations show increments, so the other sliders go back to 0 when one moves. Where a slider
 * must change without moving the node, its signals are blocked around the change. Changes made to
 * the node elsewhere come back as an event that can widen the range.
 */
#include "qKSDLTransformSliders.h"
#include "qKSDLUtils.h"
#include "ui_qKSDLTransformSliders.h"

#include <ctkDoubleSpinBox.h>
#include <ctkFlowLayout.h>

#include <vtkKSDLTransformNode.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkWeakPointer.h>

#include <QSet>

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
class qKSDLTransformSlidersPrivate : public Ui_qKSDLTransformSliders
{
  Q_DECLARE_PUBLIC(qKSDLTransformSliders);

protected:
  qKSDLTransformSliders* const q_ptr;

public:
  explicit qKSDLTransformSlidersPrivate(qKSDLTransformSliders& object)
    : q_ptr(&object)
  {
  }
  void init();
  QList<qKSDLLinearTransformSlider*> sliders() const
  {
    // The pointers are filled by setupUi(), so this list may be used only after that call in
    // init().
    return QList<qKSDLLinearTransformSlider*>() << this->LRSlider << this->PASlider << this->ISSlider;
  }
  /// Sliders at 0 without a transform change.
  void resetSlidersSilently();
  /// The sliders' minimum (or maximum) without a transform change.
  void setSlidersBound(bool minimum, double value);
  /// Rotations and local translations show increments since the last reset.
  bool showsIncrements() const
  {
    // LRSlider answers for the three sliders, because setCoordinateReference() gives them the same
    // reference. What remains is a global translation, where a slider at 40 means an offset of 40
    // and not a step of 40.
    return this->TypeOfTransform == qKSDLTransformSliders::ROTATION ||
           (this->TypeOfTransform == qKSDLTransformSliders::TRANSLATION &&
             this->LRSlider->coordinateReference() == qKSDLLinearTransformSlider::LOCAL);
  }
  void updateRangeFromTransform(vtkKSDLTransformNode* node);
  void onSliderMoved(qKSDLLinearTransformSlider* slider, double position);

  // Weak, so the panel does not keep the node alive and reads null once it is deleted.
  vtkWeakPointer<vtkKSDLTransformNode> KSDLTransformNode;
  // Stays -1 until init() selects TRANSLATION.
  int TypeOfTransform = -1;
  // Sliders whose move is being applied right now; resetUnactiveSliders() leaves them alone.
  QSet<qKSDLLinearTransformSlider*> ActiveSliders;
};

//-----------------------------------------------------------------------------
void qKSDLTransformSlidersPrivate::init()
{
  Q_Q(qKSDLTransformSliders);
  this->setupUi(q);
  // The minimum and maximum boxes go on two rows when the panel is narrow.
  if (ctkFlowLayout* minMax = ctkFlowLayout::replaceLayout(this->MinMaxWidget))
  {
    minMax->setPreferredExpandingDirections(Qt::Vertical);
  }
  this->PASlider->setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_PA);
  this->ISSlider->setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_IS);
  for (qKSDLSpinBox* spinBox : { this->MinValueSpinBox, this->MaxValueSpinBox })
  {
    spinBox->setDecimalsOption(ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey);
    spinBox->setUnitAwareProperties(
      qKSDLSpinBox::Prefix | qKSDLSpinBox::Suffix | qKSDLSpinBox::Precision | qKSDLSpinBox::Scaling);
  }
  for (qKSDLLinearTransformSlider* slider : this->sliders())
  {
    slider->spinBox()->setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions(75));
    // Decimals set on one slider reach its siblings, which is why decimals(), setDecimals() and
    // the forwarded decimalsChanged use LRSlider alone.
    slider->setSynchronizeSiblings(ctkSliderWidget::SynchronizeDecimals);
  }
  // Reference and type are set before the connections below, so this setup does not come back as
  // user moves through the slots.
  q->setCoordinateReference(qKSDLTransformSliders::GLOBAL);
  q->setTypeOfTransform(qKSDLTransformSliders::TRANSLATION);

  QObject::connect(this->LRSlider, SIGNAL(valueChanged(double)), q, SLOT(onLRSliderPositionChanged(double)));
  QObject::connect(this->PASlider, SIGNAL(valueChanged(double)), q, SLOT(onPASliderPositionChanged(double)));
  QObject::connect(this->ISSlider, SIGNAL(valueChanged(double)), q, SLOT(onISSliderPositionChanged(double)));
  QObject::connect(this->MinValueSpinBox, SIGNAL(valueChanged(double)), q, SLOT(onMinimumChanged(double)));
  QObject::connect(this->MaxValueSpinBox, SIGNAL(valueChanged(double)), q, SLOT(onMaximumChanged(double)));
  // The spin boxes signal only on a change, so their starting values are handed to the sliders by
  // hand.
  q->onMinimumChanged(this->MinValueSpinBox->value());
  q->onMaximumChanged(this->MaxValueSpinBox->value());
  QObject::connect(this->LRSlider, SIGNAL(decimalsChanged(int)), q, SIGNAL(decimalsChanged(int)));
  // The panel stays disabled until setKSDLTransformNode() brings a node with a linear transform.
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLTransformSlidersPrivate::resetSlidersSilently()
{
  for (qKSDLLinearTransformSlider* slider : this->sliders())
  {
    // With signals blocked, the return to 0 does not reach onSliderMoved() and so is not applied
    // to the node. The former state is put back afterwards, so a slider that a caller had already
    // blocked stays blocked.
    const bool wasBlocked = slider->blockSignals(true);
    slider->reset();
    slider->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformSlidersPrivate::setSlidersBound(bool minimum, double value)
{
  for (qKSDLLinearTransformSlider* slider : this->sliders())
  {
    // A range that leaves out what a slider shows moves the slider only: the
    // clamp is no move of the user's, so the node stays where it is. The
    // slider then takes its last position from the node again.
    const bool wasBlocked = slider->blockSignals(true);
    if (minimum)
    {
      slider->setMinimum(value);
    }
    else
    {
      slider->setMaximum(value);
    }
    slider->blockSignals(wasBlocked);
    slider->setCoordinateReference(slider->coordinateReference());
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformSlidersPrivate::updateRangeFromTransform(vtkKSDLTransformNode* node)
{
  // setCoordinateReference() may pass null here when no node is set; the range then stays as it
  // is.
  if (!node)
  {
    return;
  }
  vtkNew<vtkTransform> transform;
  qKSDLUtils::getTransformInCoordinateSystem(node,
    this->LRSlider->coordinateReference() == qKSDLLinearTransformSlider::GLOBAL, transform);
  transform->Update();
  vtkMatrix4x4* matrix = transform->GetMatrix();
  if (!matrix)
  {
    return;
  }
  // The pair always includes 0, so the first value is at most 0 and the second at least 0.
  const QPair<double, double> minmax = qKSDLTransformSliders::extractMinMaxTranslationValue(matrix, 0.);
  // The range is only ever widened, with 30 percent to spare. With bounds of -200 and 200 and a
  // translation of (120, -250, 30), the pair is (-250, 120): the minimum becomes -250 - 75 = -325,
  // while the maximum stays 200 because 120 fits. Setting a spin box runs onMinimumChanged() or
  // onMaximumChanged(), which updates the sliders.
  if (this->MinValueSpinBox->value() > minmax.first)
  {
    this->MinValueSpinBox->setValue(minmax.first - 0.3 * std::fabs(minmax.first));
  }
  if (minmax.second > this->MaxValueSpinBox->value())
  {
    this->MaxValueSpinBox->setValue(minmax.second + 0.3 * std::fabs(minmax.second));
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformSlidersPrivate::onSliderMoved(qKSDLLinearTransformSlider* slider, double position)
{
  Q_Q(qKSDLTransformSliders);
  // The slider is marked before the reset below, which would otherwise put the moving slider
  // itself back to 0.
  this->ActiveSliders.insert(slider);
  // Sliders that show increments start again from 0 once another axis moves, because their earlier
  // steps are already in the node. Absolute translations keep their positions.
  if (this->showsIncrements())
  {
    q->resetUnactiveSliders();
  }
  slider->applyTransformation(position);
  // Listeners are told after the node has taken the move, so they read the new transform.
  emit q->valuesChanged();
  this->ActiveSliders.remove(slider);
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::qKSDLTransformSliders(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLTransformSlidersPrivate(*this))
{
  Q_D(qKSDLTransformSliders);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::~qKSDLTransformSliders() = default;

//-----------------------------------------------------------------------------
QPair<double, double> qKSDLTransformSliders::extractMinMaxTranslationValue(vtkMatrix4x4* matrix, double pad)
{
  if (!matrix)
  {
    return qMakePair(0., 0.);
  }
  double lo = 0.;
  double hi = 0.;
  // The translation is in the last column of the first three rows. Because lo and hi start at 0, a
  // translation of (10, 20, 30) gives 0 and 30, not 10 and 30.
  for (int i = 0; i < 3; ++i)
  {
    lo = std::min(lo, matrix->GetElement(i, 3));
    hi = std::max(hi, matrix->GetElement(i, 3));
  }
  // The pad is a share of the span, added at both ends. For (10, -20, 5) and a pad of 0.5 the span
  // is 30, so the result is (-35, 25).
  const double span = hi - lo;
  return qMakePair(lo - pad * span, hi + pad * span);
}

//-----------------------------------------------------------------------------
QString qKSDLTransformSliders::title() const
{
  Q_D(const qKSDLTransformSliders);
  return d->SlidersGroupBox->title();
}

void qKSDLTransformSliders::setTitle(const QString& title)
{
  Q_D(qKSDLTransformSliders);
  d->SlidersGroupBox->setTitle(title);
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::CoordinateReferenceType qKSDLTransformSliders::coordinateReference() const
{
  Q_D(const qKSDLTransformSliders);
  return d->LRSlider->coordinateReference() == qKSDLLinearTransformSlider::GLOBAL ? GLOBAL : LOCAL;
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::setCoordinateReference(CoordinateReferenceType reference)
{
  Q_D(qKSDLTransformSliders);
  const qKSDLLinearTransformSlider::CoordinateReferenceType sliderReference =
    reference == GLOBAL ? qKSDLLinearTransformSlider::GLOBAL : qKSDLLinearTransformSlider::LOCAL;
  // An unchanged reference returns early, so sliders showing increments are not put back to 0 for
  // nothing.
  if (d->LRSlider->coordinateReference() == sliderReference)
  {
    return;
  }
  // These are the cases in which the sliders will show increments. The test uses the requested
  // reference, since showsIncrements() would still answer for the old one until the loop below has
  // run.
  if (d->TypeOfTransform == ROTATION || (d->TypeOfTransform == TRANSLATION && reference == LOCAL))
  {
    d->resetSlidersSilently();
  }
  else
  {
    d->updateRangeFromTransform(d->KSDLTransformNode);
  }
  for (qKSDLLinearTransformSlider* slider : d->sliders())
  {
    slider->setCoordinateReference(sliderReference);
  }
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::TransformType qKSDLTransformSliders::typeOfTransform() const
{
  Q_D(const qKSDLTransformSliders);
  return static_cast<TransformType>(d->TypeOfTransform);
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::setTypeOfTransform(TransformType type)
{
  Q_D(qKSDLTransformSliders);
  // Selecting the current type again must not reset the sliders or overwrite a range the user has
  // chosen.
  if (type == d->TypeOfTransform)
  {
    return;
  }
  if (type == ROTATION)
  {
    // Rotations show increments from 0: the sliders leave the translation
    // they showed without moving the node, so that the narrower range
    // below clamps no slider (a clamp would be applied as a turn).
    d->resetSlidersSilently();
    d->LRSlider->setTypeOfTransform(qKSDLLinearTransformSlider::ROTATION_LR);
    d->PASlider->setTypeOfTransform(qKSDLLinearTransformSlider::ROTATION_PA);
    d->ISSlider->setTypeOfTransform(qKSDLLinearTransformSlider::ROTATION_IS);
    // The sliders already have their rotation types when the spin boxes send out the new bounds in
    // degrees.
    d->MinValueSpinBox->setValue(-180.);
    d->MaxValueSpinBox->setValue(180.);
  }
  else if (type == TRANSLATION)
  {
    // This branch sets no range and resets no slider, so the bounds in force before the switch
    // still apply.
    d->LRSlider->setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_LR);
    d->PASlider->setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_PA);
    d->ISSlider->setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_IS);
  }
  d->TypeOfTransform = type;
}

//-----------------------------------------------------------------------------
QString qKSDLTransformSliders::lrLabel() const
{
  Q_D(const qKSDLTransformSliders);
  return d->LRLabel->text();
}

void qKSDLTransformSliders::setLRLabel(const QString& label)
{
  Q_D(qKSDLTransformSliders);
  d->LRLabel->setText(label);
}

QString qKSDLTransformSliders::paLabel() const
{
  Q_D(const qKSDLTransformSliders);
  return d->PALabel->text();
}

void qKSDLTransformSliders::setPALabel(const QString& label)
{
  Q_D(qKSDLTransformSliders);
  d->PALabel->setText(label);
}

QString qKSDLTransformSliders::isLabel() const
{
  Q_D(const qKSDLTransformSliders);
  return d->ISLabel->text();
}

void qKSDLTransformSliders::setISLabel(const QString& label)
{
  Q_D(qKSDLTransformSliders);
  d->ISLabel->setText(label);
}

//-----------------------------------------------------------------------------
double qKSDLTransformSliders::singleStep() const
{
  Q_D(const qKSDLTransformSliders);
  // setSingleStep() gives the three sliders the same step, so one of them can answer.
  return d->PASlider->singleStep();
}

void qKSDLTransformSliders::setSingleStep(double step)
{
  Q_D(qKSDLTransformSliders);
  for (qKSDLLinearTransformSlider* slider : d->sliders())
  {
    slider->setSingleStep(step);
  }
}

//-----------------------------------------------------------------------------
int qKSDLTransformSliders::decimals() const
{
  Q_D(const qKSDLTransformSliders);
  return d->LRSlider->decimals();
}

void qKSDLTransformSliders::setDecimals(int newDecimals)
{
  Q_D(qKSDLTransformSliders);
  d->LRSlider->setDecimals(newDecimals);
}

//-----------------------------------------------------------------------------
double qKSDLTransformSliders::minimum() const
{
  Q_D(const qKSDLTransformSliders);
  // The spin box is the source of the bound; the sliders only follow it.
  return d->MinValueSpinBox->value();
}

void qKSDLTransformSliders::setMinimum(double minimum)
{
  Q_D(qKSDLTransformSliders);
  // The sliders and rangeChanged follow through the spin box's signal, so setting the value it
  // already has does nothing.
  d->MinValueSpinBox->setValue(minimum);
}

double qKSDLTransformSliders::maximum() const
{
  Q_D(const qKSDLTransformSliders);
  return d->MaxValueSpinBox->value();
}

void qKSDLTransformSliders::setMaximum(double maximum)
{
  Q_D(qKSDLTransformSliders);
  d->MaxValueSpinBox->setValue(maximum);
}

void qKSDLTransformSliders::setRange(double min, double max)
{
  Q_D(qKSDLTransformSliders);
  // The bounds change one after the other, so listeners may see a mixed range in between. Going
  // from (-200, 200) to (-50, 50) emits rangeChanged(-50, 200) and then rangeChanged(-50, 50).
  d->MinValueSpinBox->setValue(min);
  d->MaxValueSpinBox->setValue(max);
}

//-----------------------------------------------------------------------------
bool qKSDLTransformSliders::isMinMaxVisible() const
{
  Q_D(const qKSDLTransformSliders);
  // Asks whether the boxes would show once this panel is shown; isVisible() would say false
  // whenever the panel itself is hidden.
  return d->MinMaxWidget->isVisibleTo(const_cast<qKSDLTransformSliders*>(this));
}

void qKSDLTransformSliders::setMinMaxVisible(bool visible)
{
  Q_D(qKSDLTransformSliders);
  d->MinMaxWidget->setVisible(visible);
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qKSDLTransformSliders::ksdlTransformNode() const
{
  Q_D(const qKSDLTransformSliders);
  return d->KSDLTransformNode;
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::setKSDLTransformNode(vtkKSDLNode* node)
{
  // A node that is not a transform becomes null in the cast, so it clears the current node and
  // disables the panel.
  this->setKSDLTransformNode(vtkKSDLTransformNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLTransformSliders);
  if (transformNode == d->KSDLTransformNode)
  {
    return;
  }
  this->qvtkReconnect(d->KSDLTransformNode, transformNode, vtkKSDLTransformNode::TransformModifiedEvent, this,
    SLOT(onKSDLTransformNodeModified(vtkObject*)));
  // The sliders still point to the former node here, so a reset that sent signals could move that
  // node while it is being let go.
  d->resetSlidersSilently();
  if (transformNode)
  {
    const bool linear = transformNode->IsTransformToParentLinear();
    this->setEnabled(linear);
    // The range is widened before the sliders receive the node, so that an offset of 250 is not
    // cut off by a maximum of 200.
    if (linear && !d->showsIncrements())
    {
      d->updateRangeFromTransform(transformNode);
    }
  }
  for (qKSDLLinearTransformSlider* slider : d->sliders())
  {
    slider->setKSDLTransformNode(transformNode);
  }
  // Covers the null node too, which the block above skips: no node or a nonlinear transform leaves
  // the panel disabled.
  this->setEnabled(transformNode && transformNode->IsTransformToParentLinear());
  d->KSDLTransformNode = transformNode;
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::onKSDLTransformNodeModified(vtkObject* caller)
{
  Q_D(qKSDLTransformSliders);
  vtkKSDLTransformNode* transformNode = vtkKSDLTransformNode::SafeDownCast(caller);
  if (!transformNode)
  {
    return;
  }
  const bool linear = transformNode->IsTransformToParentLinear();
  // A node can turn from linear to nonlinear and back while it is set, so the enabled state is
  // checked again at each event.
  this->setEnabled(linear);
  // Increments do not show the node's offset, so a far translation gives no reason to widen their
  // range.
  if (linear && !d->showsIncrements())
  {
    d->updateRangeFromTransform(transformNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::onMinimumChanged(double min)
{
  Q_D(qKSDLTransformSliders);
  // The sliders take the bound before rangeChanged is emitted, so listeners find them already
  // updated.
  d->setSlidersBound(true, min);
  emit this->rangeChanged(min, d->MaxValueSpinBox->value());
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::onMaximumChanged(double max)
{
  Q_D(qKSDLTransformSliders);
  d->setSlidersBound(false, max);
  emit this->rangeChanged(d->MinValueSpinBox->value(), max);
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::onLRSliderPositionChanged(double position)
{
  Q_D(qKSDLTransformSliders);
  // One slot per axis tells onSliderMoved() which slider moved, as the signal carries only the
  // position.
  d->onSliderMoved(d->LRSlider, position);
}

void qKSDLTransformSliders::onPASliderPositionChanged(double position)
{
  Q_D(qKSDLTransformSliders);
  d->onSliderMoved(d->PASlider, position);
}

void qKSDLTransformSliders::onISSliderPositionChanged(double position)
{
  Q_D(qKSDLTransformSliders);
  d->onSliderMoved(d->ISSlider, position);
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::resetUnactiveSliders()
{
  Q_D(qKSDLTransformSliders);
  for (qKSDLLinearTransformSlider* slider : d->sliders())
  {
    // A slider whose spin box the user is typing into keeps its value.
    if (d->ActiveSliders.contains(slider) || slider->spinBox()->hasFocus())
    {
      continue;
    }
    // Going back to 0 must not undo the step already applied. After a turn of 30 on LR, moving PA
    // puts the LR slider at 0 while the node keeps its 30 degrees.
    const bool wasBlocked = slider->blockSignals(true);
    slider->reset();
    slider->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformSliders::reset()
{
  Q_D(qKSDLTransformSliders);
  for (qKSDLLinearTransformSlider* slider : d->sliders())
  {
    // Signals are not blocked here, unlike in resetSlidersSilently(), so a valueChanged sent by
    // this reset goes through onSliderMoved() and is applied to the node.
    slider->reset();
  }
}
