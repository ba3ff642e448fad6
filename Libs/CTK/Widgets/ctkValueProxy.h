#ifndef ctkValueProxy_h
#define ctkValueProxy_h

#include "ctkWidgetsExport.h"

#include <QObject>
#include <QScopedPointer>

class ctkValueProxyPrivate;

/// \brief Maps a value to the value shown to the user and back.
///
/// Value widgets (ctkDoubleSpinBox, ctkDoubleSlider, ctkSliderWidget, ...)
/// keep their value in "value space" and show it in "proxy space". A
/// subclass implements the two conversions and calls proxyAboutToBeModified()
/// and proxyModified() around any change of its parameters.
class CTKWIDGETS_EXPORT ctkValueProxy : public QObject
{
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
  Q_PROPERTY(double proxyValue READ proxyValue WRITE setProxyValue NOTIFY proxyValueChanged)

public:
  explicit ctkValueProxy(QObject* parent = nullptr);
  ~ctkValueProxy() override;

  virtual double proxyValueFromValue(double value) const = 0;
  virtual double valueFromProxyValue(double proxyValue) const = 0;

  double value() const;
  double proxyValue() const;

public Q_SLOTS:
  void setValue(double newValue);
  void setProxyValue(double newProxyValue);

Q_SIGNALS:
  void valueChanged(double value);
  void proxyValueChanged(double proxyValue);
  void proxyAboutToBeModified();
  void proxyModified();

protected:
  void updateProxyValue();
  void updateValue();

  QScopedPointer<ctkValueProxyPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkValueProxy)
  Q_DISABLE_COPY(ctkValueProxy)
};

#endif
