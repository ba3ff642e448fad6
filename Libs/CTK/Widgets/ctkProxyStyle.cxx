/*
 * Forwards style calls to a base style, checking before each forwarded call that the base is still
 * there. Every override runs ensureBaseStyle() and then the QProxyStyle version, so a replacement
 * is in place before anything is drawn or measured. The private part remembers the base style last
 * set here, which is what that check compares against.
 */
#include "ctkProxyStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

class ctkProxyStylePrivate
{
public:
  // A QPointer, so it turns null by itself when the style is deleted elsewhere.
  mutable QPointer<QStyle> BaseStyle;
};

ctkProxyStyle::ctkProxyStyle(QStyle* style, QObject* parent)
  : QProxyStyle(style)
  , d_ptr(new ctkProxyStylePrivate)
{
  Q_D(ctkProxyStyle);
  d->BaseStyle = style;
  if (parent)
  {
    setParent(parent);
  }
}

ctkProxyStyle::~ctkProxyStyle() = default;

void ctkProxyStyle::ensureBaseStyle() const
{
  Q_D(const ctkProxyStyle);
  // A null pointer means that no base was given or that it was destroyed; a mismatch means that
  // another base was set without going through this class. Either way a new one is made below.
  if (d->BaseStyle && baseStyle() == d->BaseStyle)
  {
    return;
  }
  // Make a base style of the application's kind (not the proxy itself).
  QString name =
    QApplication::style() && QApplication::style() != this ? QApplication::style()->objectName() : QString();
  QStyle* created = QStyleFactory::create(name.isEmpty() ? QStringLiteral("Fusion") : name);
  // The factory returns null for a name it does not know, such as a custom style's object name.
  if (!created)
  {
    created = QStyleFactory::create(QStringLiteral("Fusion"));
  }
  d->BaseStyle = created;
  // setBaseStyle() takes ownership of the new style; the cast is needed because the overrides that
  // lead here are const.
  const_cast<ctkProxyStyle*>(this)->setBaseStyle(created);
}

void ctkProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
  const QWidget* widget) const
{
  ensureBaseStyle();
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ctkProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
  const QWidget* widget) const
{
  ensureBaseStyle();
  QProxyStyle::drawControl(element, option, painter, widget);
}

void ctkProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
  const QWidget* widget) const
{
  ensureBaseStyle();
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize ctkProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
  const QWidget* widget) const
{
  ensureBaseStyle();
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect ctkProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
  ensureBaseStyle();
  return QProxyStyle::subElementRect(element, option, widget);
}

QRect ctkProxyStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
  const QWidget* widget) const
{
  ensureBaseStyle();
  return QProxyStyle::subControlRect(cc, opt, sc, widget);
}

int ctkProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
  ensureBaseStyle();
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int ctkProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
  QStyleHintReturn* returnData) const
{
  ensureBaseStyle();
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
