#ifndef ctkProxyStyle_h
#define ctkProxyStyle_h

#include "ctkWidgetsExport.h"

#include <QProxyStyle>
#include <QScopedPointer>

class ctkProxyStylePrivate;

/// \brief A proxy style that keeps a base style whatever the application
/// does with its styles.
///
/// The base style given is owned by the proxy. When none is given (or the
/// base style is destroyed elsewhere), ensureBaseStyle() makes one of the
/// same kind as the application's style.
class CTKWIDGETS_EXPORT ctkProxyStyle : public QProxyStyle
{
  Q_OBJECT

public:
  explicit ctkProxyStyle(QStyle* baseStyle = nullptr, QObject* parent = nullptr);
  ~ctkProxyStyle() override;

  /// Makes sure the proxy has a live base style.
  void ensureBaseStyle() const;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
    const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
    const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
    const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
    const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
    QStyleHintReturn* returnData = nullptr) const override;

protected:
  QScopedPointer<ctkProxyStylePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkProxyStyle)
  Q_DISABLE_COPY(ctkProxyStyle)
};

#endif
