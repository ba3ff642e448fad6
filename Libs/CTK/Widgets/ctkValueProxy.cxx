/*
 * Keeps a value and its proxy value in step: setting either one stores it, announces it, then
 * derives the other through the subclass's conversion. Equal values return early, so no signal is
 * sent without a change.
 */
#include "ctkValueProxy.h"

class ctkValueProxyPrivate
{
public:
  double Value = 0.;
  double ProxyValue = 0.;
};

ctkValueProxy::ctkValueProxy(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkValueProxyPrivate)
{
}

ctkValueProxy::~ctkValueProxy() = default;

double ctkValueProxy::value() const
{
  Q_D(const ctkValueProxy);
  return d->Value;
}

double ctkValueProxy::proxyValue() const
{
  Q_D(const ctkValueProxy);
  return d->ProxyValue;
}

void ctkValueProxy::setValue(double newValue)
{
  Q_D(ctkValueProxy);
  if (d->Value == newValue)
  {
    return;
  }
  d->Value = newValue;
  emit valueChanged(d->Value);
  updateProxyValue();
}

void ctkValueProxy::setProxyValue(double newProxyValue)
{
  Q_D(ctkValueProxy);
  if (d->ProxyValue == newProxyValue)
  {
    return;
  }
  d->ProxyValue = newProxyValue;
  emit proxyValueChanged(d->ProxyValue);
  updateValue();
}

// Writes ProxyValue directly instead of calling setProxyValue(), which would convert back and
// could alter Value through rounding. If the conversion doubles, setValue(3) ends here with 6.
void ctkValueProxy::updateProxyValue()
{
  Q_D(ctkValueProxy);
  const double newProxyValue = proxyValueFromValue(d->Value);
  if (newProxyValue == d->ProxyValue)
  {
    return;
  }
  d->ProxyValue = newProxyValue;
  emit proxyValueChanged(d->ProxyValue);
}

void ctkValueProxy::updateValue()
{
  Q_D(ctkValueProxy);
  const double newValue = valueFromProxyValue(d->ProxyValue);
  if (newValue == d->Value)
  {
    return;
  }
  d->Value = newValue;
  emit valueChanged(d->Value);
}
