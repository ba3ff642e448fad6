/*
 * Paints a colour function as a horizontal gradient across the item's rectangle. paint() rebuilds
 * the gradient from the control points each time, with positions mapped to 0..1 over the
 * function's range.
 */
#include "ctkTransferFunctionGradientItem.h"

#include "ctkTransferFunction.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

ctkTransferFunctionGradientItem::ctkTransferFunctionGradientItem(QGraphicsItem* parentValue)
  : ctkTransferFunctionItem(parentValue)
{
}

ctkTransferFunctionGradientItem::ctkTransferFunctionGradientItem(ctkTransferFunction* transferFunction,
  QGraphicsItem* parentValue)
  : ctkTransferFunctionItem(transferFunction, parentValue)
{
}

ctkTransferFunctionGradientItem::~ctkTransferFunctionGradientItem() = default;

QLinearGradient ctkTransferFunctionGradientItem::gradient() const
{
  const QRectF area = rect();
  QLinearGradient gradient(area.topLeft(), area.topRight());
  ctkTransferFunction* function = transferFunction();
  if (!function || function->count() == 0)
  {
    return gradient;
  }
  qreal minimum = 0.;
  qreal maximum = 0.;
  function->range(minimum, maximum);
  // A span of 1 avoids dividing by zero when the range is a single position; a point there lands
  // at 0.
  const qreal span = maximum > minimum ? maximum - minimum : 1.;
  for (int i = 0; i < function->count(); ++i)
  {
    const ctkControlPoint point = function->controlPoint(i);
    const QColor color = point.value().value<QColor>();
    const qreal at = qBound(0., (point.x() - minimum) / span, 1.);
    if (function->isDiscrete() && i + 1 < function->count())
    {
      // A step: the colour holds until the next point.
      const qreal next = qBound(0., (function->controlPoint(i + 1).x() - minimum) / span, 1.);
      gradient.setColorAt(at, color);
      // A second stop just before the next point keeps the colour flat. Points at 0, 5 and 10 give
      // stops at 0, 0.499999, 0.5, 0.999999 and 1; qMax() keeps the second stop from falling
      // before the first when points coincide.
      gradient.setColorAt(qMax(at, next - 1e-6), color);
    }
    else
    {
      gradient.setColorAt(at, color);
    }
  }
  return gradient;
}

void ctkTransferFunctionGradientItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
  // Without stops a QGradient runs from black to white, so painting is skipped.
  if (!transferFunction() || transferFunction()->count() == 0)
  {
    return;
  }
  painter->fillRect(rect(), QBrush(gradient()));
}
