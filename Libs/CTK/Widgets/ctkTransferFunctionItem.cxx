/*
 * Holds the function and rectangle shared by the items that draw transfer functions, and maps
 * positions to x coordinates. Each changed() signal schedules a repaint, in which the subclass can
 * read the function anew.
 */
#include "ctkTransferFunctionItem.h"

#include "ctkTransferFunction.h"

#include <QPointer>

class ctkTransferFunctionItemPrivate
{
public:
  // Becomes null when the function is destroyed, so users of transferFunction() must test it.
  QPointer<ctkTransferFunction> TransferFunction;
  QRectF Rect = QRectF(0., 0., 1., 1.);
};

ctkTransferFunctionItem::ctkTransferFunctionItem(QGraphicsItem* parentValue)
  : QGraphicsObject(parentValue)
  , d_ptr(new ctkTransferFunctionItemPrivate)
{
}

ctkTransferFunctionItem::ctkTransferFunctionItem(ctkTransferFunction* transferFunction, QGraphicsItem* parentValue)
  : ctkTransferFunctionItem(parentValue)
{
  setTransferFunction(transferFunction);
}

ctkTransferFunctionItem::~ctkTransferFunctionItem() = default;

void ctkTransferFunctionItem::setTransferFunction(ctkTransferFunction* transferFunction)
{
  Q_D(ctkTransferFunctionItem);
  if (d->TransferFunction)
  {
    disconnect(d->TransferFunction, nullptr, this, nullptr);
  }
  d->TransferFunction = transferFunction;
  if (transferFunction)
  {
    // With this as context the connection ends with the item, and the disconnect above can find
    // it.
    connect(transferFunction, &ctkTransferFunction::changed, this, [this]() { update(); });
  }
  update();
}

ctkTransferFunction* ctkTransferFunctionItem::transferFunction() const
{
  Q_D(const ctkTransferFunctionItem);
  return d->TransferFunction;
}

void ctkTransferFunctionItem::setRect(const QRectF& newRect)
{
  Q_D(ctkTransferFunctionItem);
  if (newRect == d->Rect)
  {
    return;
  }
  // Must precede the change, since the scene still indexes the item by its old boundingRect().
  prepareGeometryChange();
  d->Rect = newRect;
  update();
}

QRectF ctkTransferFunctionItem::rect() const
{
  Q_D(const ctkTransferFunctionItem);
  return d->Rect;
}

QRectF ctkTransferFunctionItem::boundingRect() const
{
  Q_D(const ctkTransferFunctionItem);
  return d->Rect;
}

qreal ctkTransferFunctionItem::posX(qreal pos) const
{
  Q_D(const ctkTransferFunctionItem);
  if (!d->TransferFunction)
  {
    return d->Rect.left();
  }
  qreal minimum = 0.;
  qreal maximum = 0.;
  d->TransferFunction->range(minimum, maximum);
  if (maximum <= minimum)
  {
    return d->Rect.left();
  }
  // With a range of -100 to 300 and a rectangle from 0 to 200, position 0 gives 100 / 400 * 200 =
  // 50. Positions outside the range fall outside the rectangle.
  return d->Rect.left() + (pos - minimum) / (maximum - minimum) * d->Rect.width();
}
