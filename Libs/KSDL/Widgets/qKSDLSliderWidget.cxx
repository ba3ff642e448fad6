/*
 * Keeps a slider's decimals, affixes, scaling and single step in line with the unit node of its
 * quantity. A new quantity, a new scene or, while Precision is followed, a new range leads to
 * updateWidgetFromUnitNode(), which works out the step and passes it with the unit to applyUnit().
 * Since applying a unit can itself change the range, UpdatingFromUnit is shared between the range
 * setters and the update to stop the recursion.
 */
#include "qKSDLSliderWidget.h"
#include "qKSDLUnitAware_p.h"

#include <ctkDoubleSlider.h>
#include <ctkUtils.h>

#include <algorithm>
#include <cmath>

class qKSDLSliderWidgetPrivate : public qKSDLUnitAwarePrivate
{
public:
  // MinimumValue and MaximumValue are left out of the defaults, so the range stays the caller's
  // until those flags are set.
  qKSDLSliderWidgetPrivate()
    : qKSDLUnitAwarePrivate(qKSDLSliderWidget::Prefix | qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision |
                            qKSDLSliderWidget::Scaling)
  {
  }
  // Set while the unit is applied: the range changes it makes must not
  // start another application.
  bool UpdatingFromUnit = false;
};

//-----------------------------------------------------------------------------
qKSDLSliderWidget::qKSDLSliderWidget(QWidget* parent)
  : Superclass(parent)
  , slider_d_ptr(new qKSDLSliderWidgetPrivate)
{
  Q_D(qKSDLSliderWidget);
  d->Proxy = new ctkLinearValueProxy(this);
  this->setOrientation(Qt::Horizontal);
}

//-----------------------------------------------------------------------------
qKSDLSliderWidget::~qKSDLSliderWidget() = default;

//-----------------------------------------------------------------------------
QString qKSDLSliderWidget::quantity() const
{
  Q_D(const qKSDLSliderWidget);
  return d->Quantity;
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setQuantity(const QString& newQuantity)
{
  Q_D(qKSDLSliderWidget);
  if (newQuantity == d->Quantity)
  {
    return;
  }
  d->Quantity = newQuantity;
  this->updateWidgetFromUnitNode();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSliderWidget::ksdlScene() const
{
  Q_D(const qKSDLSliderWidget);
  return d->Scene;
}

//-----------------------------------------------------------------------------
qKSDLSliderWidget::UnitAwareProperties qKSDLSliderWidget::unitAwareProperties() const
{
  Q_D(const qKSDLSliderWidget);
  return UnitAwareProperties(d->Flags);
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setUnitAwareProperties(UnitAwareProperties newFlags)
{
  Q_D(qKSDLSliderWidget);
  d->Flags = int(newFlags);
}

//-----------------------------------------------------------------------------
Qt::Orientation qKSDLSliderWidget::orientation() const
{
  // slider() is not callable on a const object, hence the cast; nothing is modified here.
  return const_cast<qKSDLSliderWidget*>(this)->slider()->orientation();
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setOrientation(Qt::Orientation newOrientation)
{
  if (this->slider()->orientation() != newOrientation)
  {
    this->slider()->setOrientation(newOrientation);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setRange(double min, double max)
{
  Q_D(qKSDLSliderWidget);
  // The base class goes first, because the update reads minimum() and maximum() back to compute
  // the step and must see the new range.
  this->Superclass::setRange(min, max);
  if (!d->UpdatingFromUnit && (d->Flags & Precision))
  {
    this->updateWidgetFromUnitNode();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setMinimum(double min)
{
  Q_D(qKSDLSliderWidget);
  this->Superclass::setMinimum(min);
  if (!d->UpdatingFromUnit && (d->Flags & Precision))
  {
    this->updateWidgetFromUnitNode();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setMaximum(double max)
{
  Q_D(qKSDLSliderWidget);
  this->Superclass::setMaximum(max);
  if (!d->UpdatingFromUnit && (d->Flags & Precision))
  {
    this->updateWidgetFromUnitNode();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSliderWidget);
  // When setScene() returns false, both the unit and the enabled state are left as they are.
  if (!d->setScene(this, scene))
  {
    return;
  }
  this->updateWidgetFromUnitNode();
  this->setEnabled(scene != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSliderWidget::updateWidgetFromUnitNode()
{
  Q_D(qKSDLSliderWidget);
  vtkKSDLUnitNode* unit = d->unitNode();
  if (!unit || d->UpdatingFromUnit)
  {
    return;
  }
  // The step is a hundredth of the order of the span shown (with the unit's
  // limits when they are followed too), never finer than the decimals shown.
  const int precision = unit->GetPrecision();
  const double minimum = (d->Flags & MinimumValue) ? unit->GetMinimumValue() : this->minimum();
  const double maximum = (d->Flags & MaximumValue) ? unit->GetMaximumValue() : this->maximum();
  // Mixing a unit limit with the widget's own can put the minimum above the maximum; the span is
  // then 0, not negative. For example, a unit minimum of 50 with an own maximum of 10 gives 50 -
  // 50 = 0.
  double span = std::max(maximum, minimum) - minimum;
  if (d->Flags & Scaling)
  {
    // The range is in stored values but the step is judged on shown ones. The absolute value keeps
    // the span positive for a negative coefficient.
    span *= std::fabs(unit->GetDisplayCoefficient());
  }
  const double finest = std::pow(10.0, -precision);
  double step = std::fabs(ctk::closestPowerOfTen(span)) / 100.0;
  // With precision 2 the finest step is 0.01: a span of 100 gives 100 / 100 = 1 and is kept, while
  // a span of 0.1 gives 0.001 and is raised to 0.01. The negated comparison also catches NaN,
  // which a plain "step < finest" would let through.
  if (!(step >= finest) || std::isinf(step))
  {
    step = finest;
  }
  d->UpdatingFromUnit = true;
  d->applyUnit(this, unit, step);
  d->UpdatingFromUnit = false;
}
