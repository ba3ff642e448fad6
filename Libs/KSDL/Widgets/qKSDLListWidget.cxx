/*
 * Shows a scene's transform model in a list view through a sorting proxy. The private init()
 * builds the chain from scene model to proxy to view, and the scene accessors walk it back from
 * model() to reach the scene model.
 */
#include "qKSDLListWidget.h"
#include "qKSDLSceneTransformModel.h"

#include <QSortFilterProxyModel>

class qKSDLListWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLListWidget);

protected:
  qKSDLListWidget* const q_ptr;

public:
  qKSDLListWidgetPrivate(qKSDLListWidget& object)
    : q_ptr(&object)
  {
  }
  void init()
  {
    Q_Q(qKSDLListWidget);
    // Both models are children of the widget and are deleted with it.
    qKSDLSceneTransformModel* sceneModel = new qKSDLSceneTransformModel(q);
    QSortFilterProxyModel* sortModel = new QSortFilterProxyModel(q);
    sortModel->setSourceModel(sceneModel);
    sortModel->setDynamicSortFilter(true);
    q->setModel(sortModel);
    q->setWrapping(true);
    q->setResizeMode(QListView::Adjust);
    q->setFlow(QListView::TopToBottom);
  }
};

//------------------------------------------------------------------------------
qKSDLListWidget::qKSDLListWidget(QWidget* parentWidget)
  : QListView(parentWidget)
  , d_ptr(new qKSDLListWidgetPrivate(*this))
{
  Q_D(qKSDLListWidget);
  d->init();
}

qKSDLListWidget::~qKSDLListWidget() = default;

//------------------------------------------------------------------------------
void qKSDLListWidget::setKSDLScene(vtkKSDLScene* scene)
{
  QSortFilterProxyModel* sortModel = qobject_cast<QSortFilterProxyModel*>(this->model());
  // Null if the view was given a model of another kind; the scene is then left alone.
  qKSDLSceneModel* sceneModel = sortModel ? qobject_cast<qKSDLSceneModel*>(sortModel->sourceModel()) : nullptr;
  if (!sceneModel)
  {
    return;
  }
  sceneModel->setKSDLScene(scene);
  if (scene)
  {
    // The proxy's first row becomes the root, so the list shows that row's children. The scene is
    // set first because the row must exist by then.
    this->setRootIndex(sortModel->index(0, 0));
    sortModel->sort(0, Qt::AscendingOrder);
    sortModel->invalidate();
  }
}

vtkKSDLScene* qKSDLListWidget::ksdlScene() const
{
  QSortFilterProxyModel* sortModel = qobject_cast<QSortFilterProxyModel*>(this->model());
  qKSDLSceneModel* sceneModel = sortModel ? qobject_cast<qKSDLSceneModel*>(sortModel->sourceModel()) : nullptr;
  return sceneModel ? sceneModel->ksdlScene() : nullptr;
}
