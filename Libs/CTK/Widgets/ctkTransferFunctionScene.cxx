/*
 * Keeps the transfer function items of a scene at the size of the scene rectangle, refitting them
 * whenever it changes.
 */
#include "ctkTransferFunctionScene.h"

#include "ctkTransferFunctionItem.h"

ctkTransferFunctionScene::ctkTransferFunctionScene(QObject* parent)
  : QGraphicsScene(parent)
{
  connect(this, &QGraphicsScene::sceneRectChanged, this, &ctkTransferFunctionScene::fitItems);
}

ctkTransferFunctionScene::~ctkTransferFunctionScene() = default;

QList<ctkTransferFunctionItem*> ctkTransferFunctionScene::transferFunctionItems() const
{
  QList<ctkTransferFunctionItem*> result;
  const QList<QGraphicsItem*> all = items(Qt::AscendingOrder);
  for (QGraphicsItem* item : all)
  {
    // toGraphicsObject() returns null for plain items, and qobject_cast passes null through, so
    // those are skipped.
    if (ctkTransferFunctionItem* object = qobject_cast<ctkTransferFunctionItem*>(item->toGraphicsObject()))
    {
      result << object;
    }
  }
  return result;
}

void ctkTransferFunctionScene::fitItems()
{
  const QRectF area = sceneRect();
  int z = 0;
  for (ctkTransferFunctionItem* item : transferFunctionItems())
  {
    item->setRect(area);
    // Numbered in the current stacking order, so repeated calls keep it.
    item->setZValue(z++);
  }
}
