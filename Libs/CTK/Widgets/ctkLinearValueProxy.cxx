/*
 * Implements a linear mapping and its inverse on two stored numbers. Both setters ignore an
 * unchanged value, and otherwise announce the change, store it, call updateProxyValue() and
 * announce the end, in that order.
 */
#include "ctkLinearValueProxy.h"

#include <QDebug>

class ctkLinearValueProxyPrivate
{
public:
  double Coefficient = 1.;
  double Offset = 0.;
};

ctkLinearValueProxy::ctkLinearValueProxy(QObject* parent)
  : ctkValueProxy(parent)
  , d_ptr(new ctkLinearValueProxyPrivate)
{
}

ctkLinearValueProxy::~ctkLinearValueProxy() = default;

double ctkLinearValueProxy::proxyValueFromValue(double value) const
{
  Q_D(const ctkLinearValueProxy);
  return d->Coefficient * value + d->Offset;
}

double ctkLinearValueProxy::valueFromProxyValue(double proxyValue) const
{
  Q_D(const ctkLinearValueProxy);
  // Exact inverse up to rounding: with coefficient 2 and offset 10, 5 maps to 20, and (20 - 10) /
  // 2 gives 5 back.
  return (proxyValue - d->Offset) / d->Coefficient;
}

double ctkLinearValueProxy::coefficient() const
{
  Q_D(const ctkLinearValueProxy);
  return d->Coefficient;
}

double ctkLinearValueProxy::offset() const
{
  Q_D(const ctkLinearValueProxy);
  return d->Offset;
}

void ctkLinearValueProxy::setCoefficient(double newCoefficient)
{
  Q_D(ctkLinearValueProxy);
  if (newCoefficient == 0.)
  {
    qWarning() << "ctkLinearValueProxy::setCoefficient: a zero coefficient is not invertible, ignored";
    return;
  }
  if (newCoefficient == d->Coefficient)
  {
    return;
  }
  // The first signal goes out while the old coefficient still applies; updateProxyValue() must
  // come after the assignment to work with the new one.
  emit proxyAboutToBeModified();
  d->Coefficient = newCoefficient;
  updateProxyValue();
  emit proxyModified();
}

void ctkLinearValueProxy::setOffset(double newOffset)
{
  Q_D(ctkLinearValueProxy);
  if (newOffset == d->Offset)
  {
    return;
  }
  emit proxyAboutToBeModified();
  d->Offset = newOffset;
  updateProxyValue();
  emit proxyModified();
}
