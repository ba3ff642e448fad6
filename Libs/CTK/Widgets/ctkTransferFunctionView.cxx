/*
 * Ties the scene rectangle to the viewport size, so that one scene unit is about one pixel. Show
 * and resize events both run fitScene() after the base handler.
 */
#include "ctkTransferFunctionView.h"

#include "ctkTransferFunctionScene.h"

#include <QResizeEvent>

class ctkTransferFunctionViewPrivate
{
  Q_DECLARE_PUBLIC(ctkTransferFunctionView);

protected:
  ctkTransferFunctionView* const q_ptr;

public:
  explicit ctkTransferFunctionViewPrivate(ctkTransferFunctionView& object)
    : q_ptr(&object)
  {
  }
  void fitScene();

  ctkTransferFunctionScene* Scene = nullptr;
};

void ctkTransferFunctionViewPrivate::fitScene()
{
  Q_Q(ctkTransferFunctionView);
  const QSize size = q->viewport()->size();
  // At least 1x1, as a null rectangle would make the scene derive its own from the items. A
  // changed rectangle already refits the items through sceneRectChanged.
  Scene->setSceneRect(0., 0., qMax(1, size.width()), qMax(1, size.height()));
  // Catches items added while the size stayed the same, when no signal is sent.
  Scene->fitItems();
  q->fitInView(Scene->sceneRect());
}

ctkTransferFunctionView::ctkTransferFunctionView(QWidget* parentWidget)
  : QGraphicsView(parentWidget)
  , d_ptr(new ctkTransferFunctionViewPrivate(*this))
{
  Q_D(ctkTransferFunctionView);
  // The view owns the scene as its parent; setScene() does not take ownership.
  d->Scene = new ctkTransferFunctionScene(this);
  setScene(d->Scene);
  setRenderHint(QPainter::Antialiasing);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setBackgroundBrush(QColor(31, 31, 31));
}

ctkTransferFunctionView::~ctkTransferFunctionView() = default;

ctkTransferFunctionScene* ctkTransferFunctionView::transferFunctionScene() const
{
  Q_D(const ctkTransferFunctionView);
  return d->Scene;
}

void ctkTransferFunctionView::resizeEvent(QResizeEvent* event)
{
  Q_D(ctkTransferFunctionView);
  QGraphicsView::resizeEvent(event);
  d->fitScene();
}

void ctkTransferFunctionView::showEvent(QShowEvent* event)
{
  Q_D(ctkTransferFunctionView);
  QGraphicsView::showEvent(event);
  d->fitScene();
}
