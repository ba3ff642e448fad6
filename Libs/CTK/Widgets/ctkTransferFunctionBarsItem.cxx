/*
 * Draws one bar per control point of a transfer function, scaled to the largest value. paint()
 * asks barRect() for each bar, and barRect() derives it from the function's current values and
 * rect(), so nothing is cached and the setters need only call update(). The function and rectangle
 * belong to the base class; the private object here holds just the bar options.
 */
#include "ctkTransferFunctionBarsItem.h"

#include "ctkTransferFunction.h"

#include <QPainter>

#include <cmath>

class ctkTransferFunctionBarsItemPrivate
{
public:
  qreal BarWidth = 0.9;
  QColor BarColor = QColor(191, 191, 191, 127);
  ctkTransferFunctionBarsItem::LogMode LogMode = ctkTransferFunctionBarsItem::AutoLog;
};

ctkTransferFunctionBarsItem::ctkTransferFunctionBarsItem(QGraphicsItem* parentValue)
  : ctkTransferFunctionItem(parentValue)
  , d_ptr(new ctkTransferFunctionBarsItemPrivate)
{
}

ctkTransferFunctionBarsItem::ctkTransferFunctionBarsItem(ctkTransferFunction* transferFunction,
  QGraphicsItem* parentValue)
  : ctkTransferFunctionItem(transferFunction, parentValue)
  , d_ptr(new ctkTransferFunctionBarsItemPrivate)
{
}

ctkTransferFunctionBarsItem::~ctkTransferFunctionBarsItem() = default;

void ctkTransferFunctionBarsItem::setBarWidth(qreal newBarWidth)
{
  Q_D(ctkTransferFunctionBarsItem);
  d->BarWidth = qBound(0., newBarWidth, 1.);
  update();
}

qreal ctkTransferFunctionBarsItem::barWidth() const
{
  Q_D(const ctkTransferFunctionBarsItem);
  return d->BarWidth;
}

void ctkTransferFunctionBarsItem::setBarColor(const QColor& color)
{
  Q_D(ctkTransferFunctionBarsItem);
  d->BarColor = color;
  update();
}

QColor ctkTransferFunctionBarsItem::barColor() const
{
  Q_D(const ctkTransferFunctionBarsItem);
  return d->BarColor;
}

void ctkTransferFunctionBarsItem::setLogMode(LogMode mode)
{
  Q_D(ctkTransferFunctionBarsItem);
  d->LogMode = mode;
  update();
}

ctkTransferFunctionBarsItem::LogMode ctkTransferFunctionBarsItem::logMode() const
{
  Q_D(const ctkTransferFunctionBarsItem);
  return d->LogMode;
}

QRectF ctkTransferFunctionBarsItem::barRect(int index) const
{
  Q_D(const ctkTransferFunctionBarsItem);
  ctkTransferFunction* function = transferFunction();
  if (!function || index < 0 || index >= function->count())
  {
    return QRectF();
  }
  const int count = function->count();
  double maximum = 0.;
  double sum = 0.;
  for (int i = 0; i < count; ++i)
  {
    const double v = function->controlPoint(i).value().toDouble();
    maximum = qMax(maximum, v);
    sum += v;
  }
  if (maximum <= 0.)
  {
    return QRectF();
  }
  bool useLog = d->LogMode == UseLog;
  if (d->LogMode == AutoLog)
  {
    const double mean = sum / count;
    // For non-negative values the ratio cannot exceed the number of bins, so AutoLog stays linear
    // with 100 bins or fewer. With 200 bins, one of 1000 and the others 1, the mean is about 6 and
    // the ratio about 167, so the scale is logarithmic.
    useLog = mean > 0. && maximum / mean > 100.;
  }
  const double value = qMax(0., function->controlPoint(index).value().toDouble());
  // Adding 1 maps a zero value to height 0 and keeps the logarithm defined. A value of 1 with a
  // maximum of 1000 gets about 0.1 of the height, against 0.001 on the linear scale.
  const double fraction = useLog ? std::log(value + 1.) / std::log(maximum + 1.) : value / maximum;
  const QRectF area = rect();
  const qreal binWidth = area.width() / count;
  const qreal width = binWidth * d->BarWidth;
  const qreal height = area.height() * fraction;
  // Bars are spaced by index, not by x(). With an area 100 wide, 10 bins and a BarWidth of 0.9,
  // bar 2 is 9 wide and starts 20.5 from the left edge.
  const qreal left = area.left() + index * binWidth + (binWidth - width) / 2.;
  return QRectF(left, area.bottom() - height, width, height);
}

void ctkTransferFunctionBarsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
  Q_D(ctkTransferFunctionBarsItem);
  ctkTransferFunction* function = transferFunction();
  if (!function)
  {
    return;
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(d->BarColor);
  for (int i = 0; i < function->count(); ++i)
  {
    const QRectF bar = barRect(i);
    if (!bar.isEmpty())
    {
      painter->drawRect(bar);
    }
  }
}
