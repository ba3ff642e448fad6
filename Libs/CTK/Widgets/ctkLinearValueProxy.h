/*
 * Declares a value proxy whose mapping is set by a coefficient and an offset, both changeable at
 * run time through slots and Qt properties.
 */
#ifndef ctkLinearValueProxy_h
#define ctkLinearValueProxy_h

#include "ctkValueProxy.h"

class ctkLinearValueProxyPrivate;

/// \brief Proxy value = coefficient * value + offset.
/// A zero coefficient is refused (the mapping would not be invertible).
class CTKWIDGETS_EXPORT ctkLinearValueProxy : public ctkValueProxy
{
  Q_OBJECT
  Q_PROPERTY(double coefficient READ coefficient WRITE setCoefficient)
  Q_PROPERTY(double offset READ offset WRITE setOffset)

public:
  explicit ctkLinearValueProxy(QObject* parent = nullptr);
  ~ctkLinearValueProxy() override;

  double proxyValueFromValue(double value) const override;
  // Divides by the coefficient, which is why that must never become zero.
  double valueFromProxyValue(double proxyValue) const override;

  double coefficient() const;
  double offset() const;

public Q_SLOTS:
  // Zero is ignored with a warning, and the current value is ignored silently; neither emits a
  // signal.
  void setCoefficient(double newCoefficient);
  void setOffset(double newOffset);

protected:
  QScopedPointer<ctkLinearValueProxyPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkLinearValueProxy)
  Q_DISABLE_COPY(ctkLinearValueProxy)
};

#endif
