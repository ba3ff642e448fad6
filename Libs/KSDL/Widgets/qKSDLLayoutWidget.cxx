/*
 * Hosts a layout manager in a widget that serves as both its parent and its viewport. Scene and
 * layout calls are forwarded to the manager, so the widget keeps no copy of either value.
 */
#include "qKSDLLayoutWidget.h"

#include "qKSDLLayoutManager.h"

#include <QPointer>

class qKSDLLayoutWidgetPrivate
{
public:
  // Turns null if the manager is deleted elsewhere, which the getters and setters then handle.
  QPointer<qKSDLLayoutManager> LayoutManager;
};

qKSDLLayoutWidget::qKSDLLayoutWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutWidgetPrivate)
{
  // Created without a parent, because setLayoutManager makes this widget the owner.
  this->setLayoutManager(new qKSDLLayoutManager(static_cast<QObject*>(nullptr)));
}

qKSDLLayoutWidget::~qKSDLLayoutWidget() = default;

qKSDLLayoutManager* qKSDLLayoutWidget::layoutManager() const
{
  Q_D(const qKSDLLayoutWidget);
  return d->LayoutManager;
}

void qKSDLLayoutWidget::setLayoutManager(qKSDLLayoutManager* manager)
{
  Q_D(qKSDLLayoutWidget);
  d->LayoutManager = manager;
  if (manager)
  {
    manager->setParent(this);
    manager->setViewport(this);
  }
}

vtkKSDLScene* qKSDLLayoutWidget::ksdlScene() const
{
  Q_D(const qKSDLLayoutWidget);
  return d->LayoutManager ? d->LayoutManager->ksdlScene() : nullptr;
}

int qKSDLLayoutWidget::layout() const
{
  Q_D(const qKSDLLayoutWidget);
  // Without a manager the answer is the fixed value 14.
  return d->LayoutManager ? d->LayoutManager->layout() : 14;
}

void qKSDLLayoutWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLLayoutWidget);
  if (d->LayoutManager)
  {
    d->LayoutManager->setKSDLScene(scene);
  }
}

void qKSDLLayoutWidget::setLayout(int layout)
{
  Q_D(qKSDLLayoutWidget);
  if (d->LayoutManager)
  {
    d->LayoutManager->setLayout(layout);
  }
}
