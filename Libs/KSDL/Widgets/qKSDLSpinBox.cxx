/*
 * Connects a double spin box to the unit node of its quantity. Quantity, scene and flags live in
 * the private object, built on the shared unit-aware base. A new quantity or a new scene both end
 * in updateWidgetFromUnitNode(), which looks the unit node up afresh and applies it.
 */
#include "qKSDLSpinBox.h"
#include "qKSDLUnitAware_p.h"

#include <cmath>

class qKSDLSpinBoxPrivate : public qKSDLUnitAwarePrivate
{
public:
  // The default set is 0x1F: everything but Scaling (0x20), which a caller has to switch on.
  qKSDLSpinBoxPrivate()
    : qKSDLUnitAwarePrivate(qKSDLSpinBox::Prefix | qKSDLSpinBox::Suffix | qKSDLSpinBox::Precision |
                            qKSDLSpinBox::MinimumValue | qKSDLSpinBox::MaximumValue)
  {
  }
};

//-----------------------------------------------------------------------------
qKSDLSpinBox::qKSDLSpinBox(QWidget* parent)
  : Superclass(parent)
  , spin_d_ptr(new qKSDLSpinBoxPrivate)
{
  Q_D(qKSDLSpinBox);
  // The spin box is the proxy's parent and deletes it.
  d->Proxy = new ctkLinearValueProxy(this);
}

//-----------------------------------------------------------------------------
qKSDLSpinBox::~qKSDLSpinBox() = default;

//-----------------------------------------------------------------------------
QString qKSDLSpinBox::quantity() const
{
  Q_D(const qKSDLSpinBox);
  return d->Quantity;
}

//-----------------------------------------------------------------------------
void qKSDLSpinBox::setQuantity(const QString& newQuantity)
{
  Q_D(qKSDLSpinBox);
  if (newQuantity == d->Quantity)
  {
    return;
  }
  d->Quantity = newQuantity;
  this->updateWidgetFromUnitNode();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSpinBox::ksdlScene() const
{
  Q_D(const qKSDLSpinBox);
  return d->Scene;
}

//-----------------------------------------------------------------------------
qKSDLSpinBox::UnitAwareProperties qKSDLSpinBox::unitAwareProperties() const
{
  Q_D(const qKSDLSpinBox);
  return UnitAwareProperties(d->Flags);
}

//-----------------------------------------------------------------------------
void qKSDLSpinBox::setUnitAwareProperties(UnitAwareProperties newFlags)
{
  Q_D(qKSDLSpinBox);
  d->Flags = int(newFlags);
}

//-----------------------------------------------------------------------------
void qKSDLSpinBox::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSpinBox);
  // When setScene() answers false, neither the shown values nor the enabled state is touched.
  if (!d->setScene(this, scene))
  {
    return;
  }
  this->updateWidgetFromUnitNode();
  this->setEnabled(scene != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSpinBox::updateWidgetFromUnitNode()
{
  Q_D(qKSDLSpinBox);
  if (vtkKSDLUnitNode* unit = d->unitNode())
  {
    // The last argument is one unit of the last decimal: precision 3 gives 0.001, precision 0
    // gives 1.
    d->applyUnit(this, unit, std::pow(10.0, -unit->GetPrecision()));
  }
}
