/*
 * Keeps the spin boxes of a ctkCoordinatesWidget in step with the unit node found for one
 * quantity. Setting a new scene or quantity stores it, runs updateWidgetFromUnitNode and then
 * emits the change signal, so receivers see a widget that has already been updated. The flags in
 * the private object decide which parts of the unit are copied.
 */
#include "qKSDLCoordinatesWidget.h"
#include "qKSDLUnitAware_p.h"

#include <ctkDoubleSpinBox.h>

#include <cmath>

//-----------------------------------------------------------------------------
class qKSDLCoordinatesWidgetPrivate : public qKSDLUnitAwarePrivate
{
public:
  // Scaling is the one flag left out of the defaults, so the unit's display offset and coefficient
  // stay unused until a caller turns it on.
  qKSDLCoordinatesWidgetPrivate()
    : qKSDLUnitAwarePrivate(qKSDLCoordinatesWidget::Prefix | qKSDLCoordinatesWidget::Suffix |
                            qKSDLCoordinatesWidget::Precision | qKSDLCoordinatesWidget::MinimumValue |
                            qKSDLCoordinatesWidget::MaximumValue)
  {
  }
};

//-----------------------------------------------------------------------------
qKSDLCoordinatesWidget::qKSDLCoordinatesWidget(QWidget* parent)
  : Superclass(parent)
  , coordinates_d_ptr(new qKSDLCoordinatesWidgetPrivate)
{
  Q_D(qKSDLCoordinatesWidget);
  // The widget is the parent and deletes the proxy, which takes effect once
  // updateWidgetFromUnitNode installs it under the Scaling flag.
  d->Proxy = new ctkLinearValueProxy(this);
}

//-----------------------------------------------------------------------------
qKSDLCoordinatesWidget::~qKSDLCoordinatesWidget() = default;

//-----------------------------------------------------------------------------
QString qKSDLCoordinatesWidget::quantity() const
{
  Q_D(const qKSDLCoordinatesWidget);
  return d->Quantity;
}

//-----------------------------------------------------------------------------
void qKSDLCoordinatesWidget::setQuantity(const QString& baseName)
{
  Q_D(qKSDLCoordinatesWidget);
  if (baseName == d->Quantity)
  {
    return;
  }
  d->Quantity = baseName;
  this->updateWidgetFromUnitNode();
  emit this->quantityChanged(baseName);
}

//-----------------------------------------------------------------------------
qKSDLCoordinatesWidget::UnitAwareProperties qKSDLCoordinatesWidget::unitAwareProperties() const
{
  Q_D(const qKSDLCoordinatesWidget);
  return UnitAwareProperties(d->Flags);
}

//-----------------------------------------------------------------------------
void qKSDLCoordinatesWidget::setUnitAwareProperties(UnitAwareProperties flags)
{
  Q_D(qKSDLCoordinatesWidget);
  d->Flags = int(flags);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLCoordinatesWidget::ksdlScene() const
{
  Q_D(const qKSDLCoordinatesWidget);
  return d->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLCoordinatesWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLCoordinatesWidget);
  // A false result ends the call with neither an update nor a signal.
  if (!d->setScene(this, scene))
  {
    return;
  }
  this->updateWidgetFromUnitNode();
  emit this->ksdlSceneChanged(scene);
}

//-----------------------------------------------------------------------------
void qKSDLCoordinatesWidget::updateWidgetFromUnitNode()
{
  Q_D(qKSDLCoordinatesWidget);
  vtkKSDLUnitNode* unit = d->unitNode();
  // With no unit node to read, the spin boxes keep their present settings.
  if (!unit)
  {
    return;
  }
  if (d->Flags & Scaling)
  {
    d->Proxy->setOffset(unit->GetDisplayOffset());
    d->Proxy->setCoefficient(unit->GetDisplayCoefficient());
    this->setValueProxy(d->Proxy);
  }
  if (d->Flags & Precision)
  {
    this->setDecimals(unit->GetPrecision());
    // One step moves the last decimal shown: a precision of 3 gives three decimals and a step of
    // 0.001.
    this->setSingleStep(std::pow(10.0, -unit->GetPrecision()));
  }
  // When both flags are set, one call passes both limits, so a new minimum never meets the old
  // maximum.
  if ((d->Flags & MinimumValue) && (d->Flags & MaximumValue))
  {
    this->setRange(unit->GetMinimumValue(), unit->GetMaximumValue());
  }
  else if (d->Flags & MinimumValue)
  {
    this->setMinimum(unit->GetMinimumValue());
  }
  else if (d->Flags & MaximumValue)
  {
    this->setMaximum(unit->GetMaximumValue());
  }
  for (int i = 0; i < this->dimension(); ++i)
  {
    ctkDoubleSpinBox* spinBox = this->spinBox(i);
    if (!spinBox)
    {
      continue;
    }
    if (d->Flags & Prefix)
    {
      // A null prefix becomes empty text, which also removes the prefix of an earlier unit.
      spinBox->setPrefix(QString::fromUtf8(unit->GetPrefix() ? unit->GetPrefix() : ""));
    }
    if (d->Flags & Suffix)
    {
      spinBox->setSuffix(QString::fromUtf8(unit->GetSuffix() ? unit->GetSuffix() : ""));
    }
  }
}
