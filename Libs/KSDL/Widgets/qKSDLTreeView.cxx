/*
 * Shows a KSDL scene as a tree: rows pass from a scene model through a sort/filter proxy into
 * QTreeView, and the view's own indexes belong to the proxy. The scene is held by the scene model,
 * so a new model has to be handed the scene of the old one. Menus, clicks and keys act in the
 * other direction, on the current node, a node's visibility or the filter. The root index follows
 * from the root node and two show flags, so setRootNode runs again when a flag changes. Expansion
 * is saved as nodes around scene updates, and the preferred size is cached until it is
 * invalidated.
 */
#include "qKSDLTreeView.h"

#include "qKSDLItemDelegate.h"
#include "qKSDLSceneDisplayableModel.h"
#include "qKSDLSceneTransformModel.h"
#include "qKSDLSortFilterProxyModel.h"

#include <QAction>
#include <QDebug>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkSmartPointer.h>

// State and helpers behind the view. SortFilterModel is used without a null check in many methods
// of the view; this holds because init() installs a proxy first and the public setter refuses
// null.
class qKSDLTreeViewPrivate
{
  Q_DECLARE_PUBLIC(qKSDLTreeView);

protected:
  qKSDLTreeView* const q_ptr;

public:
  qKSDLTreeViewPrivate(qKSDLTreeView& object)
    : q_ptr(&object)
  {
  }
  virtual ~qKSDLTreeViewPrivate() = default;
  // Must run once the view's QTreeView base exists, since it sets models, menus and connections on
  // it; both constructors of the view call it from their body.
  virtual void init();
  void setSceneModel(qKSDLSceneModel* newModel);
  void setSortFilterProxyModel(qKSDLSortFilterProxyModel* newFilterModel);
  QSize sizeHint() const;
  void recomputeSizeHint(bool forceUpdate = false);
  void saveChildrenExpandState(QModelIndex& parentIndex);

  qKSDLSceneModel* SceneModel = nullptr;
  qKSDLSortFilterProxyModel* SortFilterModel = nullptr;
  QString SceneModelType;
  bool FitSizeToVisibleIndexes = true;
  // Cache filled by the const sizeHint(), hence mutable. An invalid QSize means that the size has
  // to be computed again; recomputeSizeHint() puts it in that state.
  mutable QSize TreeViewSizeHint;
  QSize TreeViewMinSizeHint = QSize(120, 120);
  // Matters when no root node is set: true roots the view at the invisible top so that the scene
  // row shows, false roots it at the scene row so that its children come first.
  bool ShowScene = true;
  // When true, the root node gets a row of its own: the view is rooted at its parent and the proxy
  // hides nodes unaffiliated with it.
  bool ShowRootNode = false;
  // Text of the latest search, kept even when nothing matched, so that scrollToNext() can repeat
  // it.
  QString LastScrollToString;
  QMenu* NodeMenu = nullptr;
  QAction* RenameAction = nullptr;
  QAction* DeleteAction = nullptr;
  QAction* EditAction = nullptr;
  QMenu* SceneMenu = nullptr;
  // Nodes that were expanded when a scene update began. The collection holds a reference to its
  // nodes, so a node removed during the update is still a valid pointer when the state is loaded.
  vtkSmartPointer<vtkCollection> ExpandedNodes;
  // Node whose ModifiedEvent is being observed, kept to disconnect it later. With ShowRootNode on,
  // this is the parent of the root node, not the root node itself.
  vtkKSDLNode* ObservedRootNode = nullptr;
};

//------------------------------------------------------------------------------
void qKSDLTreeViewPrivate::init()
{
  Q_Q(qKSDLTreeView);
  q->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
  q->setItemDelegate(new qKSDLItemDelegate(q));
  q->setAutoScrollMargin(32);
  // The proxy has to come before the scene model, because setSceneModel() calls setSourceModel()
  // on it without a null check.
  this->setSortFilterProxyModel(new qKSDLSortFilterProxyModel(q));
  q->setSceneModelType("Transform");
  // Lets Qt take the height of one row for all rows, in line with sizeHint(), which multiplies the
  // height of row 0 by the number of rows.
  q->setUniformRowHeights(true);
  QObject::connect(q, SIGNAL(collapsed(QModelIndex)), q, SLOT(onNumberOfVisibleIndexChanged()));
  QObject::connect(q, SIGNAL(expanded(QModelIndex)), q, SLOT(onNumberOfVisibleIndexChanged()));
  // Showing or hiding this scroll bar changes the height needed; eventFilter() watches for it.
  q->horizontalScrollBar()->installEventFilter(q);

  this->NodeMenu = new QMenu(q);
  this->NodeMenu->setObjectName("nodeMenuTreeView");
  this->RenameAction = new QAction(qKSDLTreeView::tr("Rename"), this->NodeMenu);
  this->NodeMenu->addAction(this->RenameAction);
  QObject::connect(this->RenameAction, SIGNAL(triggered()), q, SLOT(renameCurrentNode()));
  this->DeleteAction = new QAction(qKSDLTreeView::tr("Delete"), this->NodeMenu);
  this->NodeMenu->addAction(this->DeleteAction);
  QObject::connect(this->DeleteAction, SIGNAL(triggered()), q, SLOT(deleteCurrentNode()));
  // Created but not added to the menu, so editing is not offered until
  // setEditMenuActionVisible(true) is called.
  this->EditAction = new QAction(qKSDLTreeView::tr("Edit properties..."), this->NodeMenu);
  QObject::connect(this->EditAction, SIGNAL(triggered()), q, SLOT(editCurrentNode()));

  this->SceneMenu = new QMenu(q);
  this->SceneMenu->setObjectName("sceneMenuTreeView");
  this->ExpandedNodes = vtkSmartPointer<vtkCollection>::New();

  // Without this policy Qt does not emit customContextMenuRequested, and neither menu would open.
  q->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(q, SIGNAL(customContextMenuRequested(QPoint)), q, SLOT(onCustomContextMenu(QPoint)));
}

//------------------------------------------------------------------------------
void qKSDLTreeViewPrivate::setSceneModel(qKSDLSceneModel* newModel)
{
  Q_Q(qKSDLTreeView);
  if (!newModel)
  {
    return;
  }
  // The scene is read from the old model before the pointer is replaced; otherwise the new model
  // would start empty. For the first model there is no scene to pass on.
  newModel->setKSDLScene(this->SceneModel ? this->SceneModel->ksdlScene() : nullptr);
  this->SceneModel = newModel;
  this->SortFilterModel->setSourceModel(this->SceneModel);
  // These two signals bracket a scene update: expansion is recorded before the rows change and
  // restored after.
  QObject::connect(this->SceneModel, SIGNAL(sceneAboutToBeUpdated()), q, SLOT(saveTreeExpandState()));
  QObject::connect(this->SceneModel, SIGNAL(sceneUpdated()), q, SLOT(loadTreeExpandState()));
  q->expandToDepth(2);
}

//------------------------------------------------------------------------------
void qKSDLTreeViewPrivate::setSortFilterProxyModel(qKSDLSortFilterProxyModel* newFilterModel)
{
  Q_Q(qKSDLTreeView);
  if (newFilterModel == this->SortFilterModel)
  {
    return;
  }
  // The view owns its proxy: the old one is deleted here and the new one is parented to the view
  // below. Settings such as node types or hidden nodes are not copied, so the caller must set them
  // on the new proxy.
  delete this->SortFilterModel;
  this->SortFilterModel = newFilterModel;
  q->QTreeView::setModel(this->SortFilterModel ? static_cast<QAbstractItemModel*>(this->SortFilterModel)
                                               : static_cast<QAbstractItemModel*>(this->SceneModel));
  // setModel() gives the view a new selection model, so this connection has to be made again after
  // each change of proxy.
  QObject::connect(q->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSelectionChanged(QItemSelection, QItemSelection)), Qt::UniqueConnection);
  if (!this->SortFilterModel)
  {
    return;
  }
  this->SortFilterModel->setParent(q);
  this->SortFilterModel->setSourceModel(this->SceneModel);
  QObject::connect(this->SortFilterModel, SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)), q,
    SLOT(onNumberOfVisibleIndexChanged()));
  QObject::connect(this->SortFilterModel, SIGNAL(rowsInserted(QModelIndex, int, int)), q,
    SLOT(onNumberOfVisibleIndexChanged()));
  q->expandToDepth(2);
  this->recomputeSizeHint();
}

//------------------------------------------------------------------------------
void qKSDLTreeViewPrivate::recomputeSizeHint(bool force)
{
  Q_Q(qKSDLTreeView);
  this->TreeViewSizeHint = QSize();
  if ((this->FitSizeToVisibleIndexes || force) && q->isVisible())
  {
    q->updateGeometry();
  }
}

//------------------------------------------------------------------------------
QSize qKSDLTreeViewPrivate::sizeHint() const
{
  // With fitting on, returns a size whose height holds the rows now expanded. For example, with a
  // frame of 1, no header, no scroll bar and 10 rows of 20 pixels, the sum is 1 + 200 + 1 = 202,
  // and half a row on top makes 212, which exceeds the default minimum of 120.
  Q_Q(const qKSDLTreeView);
  if (!this->FitSizeToVisibleIndexes)
  {
    return q->QTreeView::sizeHint();
  }
  if (this->TreeViewSizeHint.isValid())
  {
    return this->TreeViewSizeHint;
  }
  int visibleIndexCount = 0;
  // Starts at the scene row and steps down through the rows as displayed, so children of collapsed
  // rows are not counted. Without a valid scene index the count stays 0.
  for (QModelIndex index = this->SortFilterModel ? this->SortFilterModel->ksdlSceneIndex() : QModelIndex();
       index.isValid(); index = q->indexBelow(index))
  {
    ++visibleIndexCount;
  }
  const int rowHeight = q->sizeHintForRow(0);
  this->TreeViewSizeHint = q->QTreeView::sizeHint();
  // The frame width is added twice, for the top and bottom edges. The scroll bar is tested with
  // isVisibleTo(), which also gives an answer while the view itself is not on screen.
  this->TreeViewSizeHint.setHeight(
    q->frameWidth() + (q->isHeaderHidden() ? 0 : q->header()->sizeHint().height()) + visibleIndexCount * rowHeight +
    (q->horizontalScrollBar()->isVisibleTo(const_cast<qKSDLTreeView*>(q)) ? q->horizontalScrollBar()->height() : 0) +
    q->frameWidth());
  this->TreeViewSizeHint = this->TreeViewSizeHint.expandedTo(this->TreeViewMinSizeHint);
  // The width comes from QTreeView rather than from the rows. The half row added to the height
  // leaves some slack below the last row.
  this->TreeViewSizeHint = QSize(qMax(q->QTreeView::sizeHint().width(), this->TreeViewMinSizeHint.width()),
    qMax(this->TreeViewSizeHint.height() + rowHeight / 2, this->TreeViewMinSizeHint.height()));
  return this->TreeViewSizeHint;
}

//------------------------------------------------------------------------------
void qKSDLTreeViewPrivate::saveChildrenExpandState(QModelIndex& parentIndex)
{
  // Adds the given row's node if it is expanded, then recurses into its children. Collapsed rows
  // are searched too: with A expanded, B collapsed under it and C expanded under B, the list
  // becomes A, C, and C shows open again once B is opened. A row without a node in the scene ends
  // the search of its branch.
  Q_Q(qKSDLTreeView);
  vtkKSDLNode* parentNode = q->sortFilterProxyModel()->ksdlNodeFromIndex(parentIndex);
  vtkKSDLScene* scene = q->ksdlScene();
  if (!parentNode || !scene || !scene->IsNodePresent(parentNode))
  {
    return;
  }
  if (q->isExpanded(parentIndex))
  {
    this->ExpandedNodes->AddItem(parentNode);
  }
  for (int row = 0; row < q->model()->rowCount(parentIndex); ++row)
  {
    QModelIndex childIndex = q->model()->index(row, 0, parentIndex);
    this->saveChildrenExpandState(childIndex);
  }
}

//------------------------------------------------------------------------------
// qKSDLTreeView
//------------------------------------------------------------------------------
qKSDLTreeView::qKSDLTreeView(QWidget* parentWidget)
  : QTreeView(parentWidget)
  , d_ptr(new qKSDLTreeViewPrivate(*this))
{
  Q_D(qKSDLTreeView);
  d->init();
}

qKSDLTreeView::qKSDLTreeView(qKSDLTreeViewPrivate* pimpl, QWidget* parentWidget)
  : QTreeView(parentWidget)
  , d_ptr(pimpl)
{
  // For derived views that bring their own private object. It is complete by now, so the virtual
  // init() called here reaches an override of it.
  Q_D(qKSDLTreeView);
  d->init();
}

qKSDLTreeView::~qKSDLTreeView() = default;

//------------------------------------------------------------------------------
void qKSDLTreeView::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLTreeView);
  // The root node is read before the scene changes and applied again afterwards, because the old
  // root index refers to rows of the previous scene. This matters for a null root as well: with
  // ShowScene off, the root must become the new scene's row.
  vtkKSDLNode* root = this->rootNode();
  d->SceneModel->setKSDLScene(scene);
  this->setRootNode(root);
  this->expandToDepth(2);
}

vtkKSDLScene* qKSDLTreeView::ksdlScene() const
{
  Q_D(const qKSDLTreeView);
  return d->SceneModel ? d->SceneModel->ksdlScene() : nullptr;
}

//------------------------------------------------------------------------------
QString qKSDLTreeView::sceneModelType() const
{
  Q_D(const qKSDLTreeView);
  return d->SceneModelType;
}

void qKSDLTreeView::setSceneModelType(const QString& modelName)
{
  Q_D(qKSDLTreeView);
  // Accepts "Transform", "Displayable" or an empty name, which selects the plain scene model. Any
  // other name returns below with the present model and type untouched.
  qKSDLSceneModel* newModel = nullptr;
  if (modelName == QLatin1String("Transform"))
  {
    newModel = new qKSDLSceneTransformModel(this);
  }
  else if (modelName == QLatin1String("Displayable"))
  {
    newModel = new qKSDLSceneDisplayableModel(this);
  }
  else if (modelName.isEmpty())
  {
    newModel = new qKSDLSceneModel(this);
  }
  if (!newModel)
  {
    return;
  }
  d->SceneModelType = modelName;
  // The choice of observed nodes is stored in the model, so it is carried over from the old one by
  // hand. On the first call from init() there is no old model and the getter's fallback applies.
  newModel->setListenNodeModifiedEvent(this->listenNodeModifiedEvent());
  d->setSceneModel(newModel);
}

void qKSDLTreeView::setSceneModel(qKSDLSceneModel* newSceneModel, const QString& modelType)
{
  Q_D(qKSDLTreeView);
  if (!newSceneModel)
  {
    return;
  }
  // The type is stored as given and not checked against the model. Unlike setSceneModelType(),
  // this path keeps the new model's own setting for listening to node changes; the scene is still
  // handed over.
  d->SceneModelType = modelType;
  d->setSceneModel(newSceneModel);
}

qKSDLSceneModel* qKSDLTreeView::sceneModel() const
{
  Q_D(const qKSDLTreeView);
  return d->SceneModel;
}

void qKSDLTreeView::setSortFilterProxyModel(qKSDLSortFilterProxyModel* newFilterModel)
{
  Q_D(qKSDLTreeView);
  if (!newFilterModel)
  {
    return;
  }
  d->setSortFilterProxyModel(newFilterModel);
}

qKSDLSortFilterProxyModel* qKSDLTreeView::sortFilterProxyModel() const
{
  Q_D(const qKSDLTreeView);
  return d->SortFilterModel;
}

//------------------------------------------------------------------------------
void qKSDLTreeView::setListenNodeModifiedEvent(qKSDLSceneModel::NodeTypes listen)
{
  Q_D(qKSDLTreeView);
  if (d->SceneModel)
  {
    d->SceneModel->setListenNodeModifiedEvent(listen);
  }
}

qKSDLSceneModel::NodeTypes qKSDLTreeView::listenNodeModifiedEvent() const
{
  Q_D(const qKSDLTreeView);
  // The fallback is used during init(), when setSceneModelType() asks for the setting before a
  // first model exists.
  return d->SceneModel ? d->SceneModel->listenNodeModifiedEvent() : qKSDLSceneModel::OnlyVisibleNodes;
}

QStringList qKSDLTreeView::nodeTypes() const
{
  return this->sortFilterProxyModel()->nodeTypes();
}
void qKSDLTreeView::setNodeTypes(const QStringList& types)
{
  this->sortFilterProxyModel()->setNodeTypes(types);
}
bool qKSDLTreeView::showHidden() const
{
  return this->sortFilterProxyModel()->showHidden();
}
void qKSDLTreeView::setShowHidden(bool enable)
{
  this->sortFilterProxyModel()->setShowHidden(enable);
}
void qKSDLTreeView::setShowAll(bool show)
{
  this->sortFilterProxyModel()->setShowAll(show);
}
void qKSDLTreeView::setHideAll(bool hide)
{
  this->sortFilterProxyModel()->setHideAll(hide);
}

void qKSDLTreeView::setDontHideAll(bool dontHide)
{
  qDebug() << "DontHide: " << (dontHide ? "true" : "false");
  // The inverse of setHideAll(), for callers whose flag means "show": true here becomes
  // setHideAll(false).
  this->sortFilterProxyModel()->setHideAll(!dontHide);
}

//------------------------------------------------------------------------------
bool qKSDLTreeView::showScene() const
{
  return d_func()->ShowScene;
}
bool qKSDLTreeView::showRootNode() const
{
  return d_func()->ShowRootNode;
}

void qKSDLTreeView::setShowScene(bool show)
{
  Q_D(qKSDLTreeView);
  if (d->ShowScene == show)
  {
    return;
  }
  vtkKSDLNode* oldRootNode = this->rootNode();
  d->ShowScene = show;
  // The flag has an effect only through setRootNode(), and there only for a null root, so the same
  // root is applied again to move the root index.
  this->setRootNode(oldRootNode);
}

void qKSDLTreeView::setShowRootNode(bool show)
{
  Q_D(qKSDLTreeView);
  if (d->ShowRootNode == show)
  {
    return;
  }
  // Must be read before the flag changes, since rootNode() uses the flag to choose between the
  // proxy's node ID and the root index. Read afterwards, it could return the parent instead of the
  // root node.
  vtkKSDLNode* oldRootNode = this->rootNode();
  d->ShowRootNode = show;
  this->setRootNode(oldRootNode);
}

//------------------------------------------------------------------------------
void qKSDLTreeView::setRootNode(vtkKSDLNode* rootNode)
{
  Q_D(qKSDLTreeView);
  // Lifts the restriction left by an earlier root first; otherwise the new root node might be
  // filtered out and have no index to find.
  d->SortFilterModel->setHideNodesUnaffiliatedWithNodeID(QString());
  QModelIndex treeRootIndex;
  vtkKSDLNode* observedNode = nullptr;
  if (rootNode)
  {
    treeRootIndex = d->SortFilterModel->indexFromKSDLNode(rootNode);
    observedNode = rootNode;
    if (d->ShowRootNode)
    {
      d->SortFilterModel->setHideNodesUnaffiliatedWithNodeID(QString::fromUtf8(rootNode->GetID()));
      // The index is looked up again because setting the filter above can change the proxy's rows.
      // Rooting the view at the parent is what gives the root node its own row, while the filter
      // keeps its unaffiliated siblings out.
      treeRootIndex = d->SortFilterModel->indexFromKSDLNode(rootNode).parent();
      observedNode = d->SortFilterModel->ksdlNodeFromIndex(treeRootIndex);
    }
  }
  else if (!d->ShowScene)
  {
    treeRootIndex = d->SortFilterModel->ksdlSceneIndex();
  }
  // Moves the observer from the previous node to the new one, so at most one node is observed for
  // this purpose. ObservedRootNode has to be updated after this call, not before, as it names the
  // node to disconnect.
  this->qvtkReconnect(d->ObservedRootNode, observedNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateRootNode(vtkObject*)));
  d->ObservedRootNode = observedNode;
  this->setRootIndex(treeRootIndex);
}

vtkKSDLNode* qKSDLTreeView::rootNode() const
{
  Q_D(const qKSDLTreeView);
  // With ShowRootNode on, the root index belongs to the parent, so the root node is found through
  // the ID that setRootNode() left in the proxy. In other cases the root index itself leads to the
  // node.
  const QString unaffiliated = d->SortFilterModel->hideNodesUnaffiliatedWithNodeID();
  if (d->ShowRootNode && this->ksdlScene() && !unaffiliated.isEmpty())
  {
    return this->ksdlScene()->GetNodeByID(unaffiliated.toUtf8().constData());
  }
  return d->SortFilterModel->ksdlNodeFromIndex(this->rootIndex());
}

void qKSDLTreeView::updateRootNode(vtkObject* modifiedRootNode)
{
  this->setRootNode(vtkKSDLNode::SafeDownCast(modifiedRootNode));
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLTreeView::currentNode() const
{
  Q_D(const qKSDLTreeView);
  return d->SortFilterModel->ksdlNodeFromIndex(this->selectionModel()->currentIndex());
}

void qKSDLTreeView::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qKSDLTreeView);
  this->setCurrentIndex(d->SortFilterModel->indexFromKSDLNode(node));
}

void qKSDLTreeView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  Q_D(qKSDLTreeView);
  Q_UNUSED(deselected);
  // The signal carries the first node among the newly selected rows. It carries null if the change
  // selected nothing new, as when the selection is cleared.
  vtkKSDLNode* newCurrentNode = nullptr;
  if (!selected.indexes().isEmpty())
  {
    newCurrentNode = d->SortFilterModel->ksdlNodeFromIndex(selected.indexes()[0]);
  }
  emit currentNodeChanged(newCurrentNode);
}

//------------------------------------------------------------------------------
QString qKSDLTreeView::getNameFromDialog(const QString& title, const QString& text, bool* ok)
{
  return QInputDialog::getText(this, title, "New name:", QLineEdit::Normal, text, ok);
}

void qKSDLTreeView::renameCurrentNode()
{
  vtkKSDLNode* node = this->currentNode();
  if (!node)
  {
    return;
  }
  const QString currentName = QString::fromUtf8(node->GetName() ? node->GetName() : "");
  bool ok = false;
  const QString newName = this->getNameFromDialog("Rename " + currentName, currentName, &ok);
  // The flag tells a cancelled dialog from an accepted one. An empty text that was accepted is
  // still set as the name.
  if (!ok)
  {
    return;
  }
  node->SetName(newName.toUtf8().constData());
  emit currentNodeRenamed(newName);
}

void qKSDLTreeView::deleteCurrentNode()
{
  vtkKSDLNode* node = this->currentNode();
  vtkKSDLScene* scene = this->ksdlScene();
  if (!node || !scene)
  {
    return;
  }
  scene->RemoveNode(node);
  emit currentNodeDeleted(this->currentIndex());
}

void qKSDLTreeView::editCurrentNode()
{
  vtkKSDLNode* node = this->currentNode();
  if (node)
  {
    emit editNodeRequested(node);
  }
}

//------------------------------------------------------------------------------
bool qKSDLTreeView::isRenameMenuActionVisible() const
{
  // An action counts as visible when it is in the node menu; there is no separate flag, and
  // QAction's own visible property is not consulted.
  return d_func()->NodeMenu->actions().contains(d_func()->RenameAction);
}
bool qKSDLTreeView::isDeleteMenuActionVisible() const
{
  return d_func()->NodeMenu->actions().contains(d_func()->DeleteAction);
}
bool qKSDLTreeView::isEditMenuActionVisible() const
{
  return d_func()->NodeMenu->actions().contains(d_func()->EditAction);
}

void qKSDLTreeView::setRenameMenuActionVisible(bool show)
{
  Q_D(qKSDLTreeView);
  show ? this->prependNodeMenuAction(d->RenameAction) : this->removeNodeMenuAction(d->RenameAction);
}

void qKSDLTreeView::setDeleteMenuActionVisible(bool show)
{
  Q_D(qKSDLTreeView);
  show ? this->prependNodeMenuAction(d->DeleteAction) : this->removeNodeMenuAction(d->DeleteAction);
}

void qKSDLTreeView::setEditMenuActionVisible(bool show)
{
  Q_D(qKSDLTreeView);
  // Shown actions go to the top. With Rename and Delete in the menu, showing this one gives Edit,
  // Rename, Delete. Hiding takes the action out of the menu without deleting it, so it can be
  // shown again.
  show ? this->prependNodeMenuAction(d->EditAction) : this->removeNodeMenuAction(d->EditAction);
}

void qKSDLTreeView::prependNodeMenuAction(QAction* action)
{
  Q_D(qKSDLTreeView);
  const QList<QAction*> actions = d->NodeMenu->actions();
  // insertAction() with a null position appends, which covers the empty menu.
  d->NodeMenu->insertAction(actions.isEmpty() ? nullptr : actions.first(), action);
}

void qKSDLTreeView::appendNodeMenuAction(QAction* action)
{
  d_func()->NodeMenu->addAction(action);
}
void qKSDLTreeView::removeNodeMenuAction(QAction* action)
{
  d_func()->NodeMenu->removeAction(action);
}

void qKSDLTreeView::prependSceneMenuAction(QAction* action)
{
  Q_D(qKSDLTreeView);
  const QList<QAction*> actions = d->SceneMenu->actions();
  d->SceneMenu->insertAction(actions.isEmpty() ? nullptr : actions.first(), action);
}

void qKSDLTreeView::appendSceneMenuAction(QAction* action)
{
  d_func()->SceneMenu->addAction(action);
}
QMenu* qKSDLTreeView::nodeMenu() const
{
  return d_func()->NodeMenu;
}
QMenu* qKSDLTreeView::sceneMenu() const
{
  return d_func()->SceneMenu;
}

void qKSDLTreeView::onCustomContextMenu(const QPoint& point)
{
  Q_D(qKSDLTreeView);
  // For a scroll area the requested point is in viewport coordinates, so it is mapped through the
  // viewport and not through the view, whose frame and header would shift the menu.
  const QPoint globalPoint = this->viewport()->mapToGlobal(point);
  const QModelIndex index = this->indexAt(point);
  // A row with a node gets the node menu; the scene row has no such node and is recognised by its
  // index instead.
  if (d->SortFilterModel->ksdlNodeFromIndex(index))
  {
    d->NodeMenu->exec(globalPoint);
  }
  else if (index == d->SortFilterModel->ksdlSceneIndex())
  {
    d->SceneMenu->exec(globalPoint);
  }
}

//------------------------------------------------------------------------------
void qKSDLTreeView::mousePressEvent(QMouseEvent* e)
{
  this->Superclass::mousePressEvent(e);
}

void qKSDLTreeView::mouseReleaseEvent(QMouseEvent* e)
{
  if (e->button() == Qt::LeftButton)
  {
    // Finds out whether the release fell on the icon of a row. The option has to be filled as it
    // is for painting, hence the delegate call: the style places the decoration from the option's
    // contents, and the result would otherwise not match what is drawn.
    const QModelIndex index = this->indexAt(e->pos());
    QStyleOptionViewItem opt = this->viewOptions();
    opt.rect = this->visualRect(index);
    if (qKSDLItemDelegate* delegate = qobject_cast<qKSDLItemDelegate*>(this->itemDelegate()))
    {
      delegate->initStyleOptionForIndex(&opt, index);
    }
    const QRect decorationElement = this->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
    if (index.isValid() && decorationElement.contains(e->pos()) && this->clickDecoration(index))
    {
      // The click was used up as a visibility toggle, so QTreeView does not get to treat the
      // release as a click on the item.
      return;
    }
  }
  this->Superclass::mouseReleaseEvent(e);
}

bool qKSDLTreeView::clickDecoration(const QModelIndex& index)
{
  Q_D(qKSDLTreeView);
  // The visibility column is a column number of the scene model, so the proxy index is mapped to
  // the source before comparing. Disabled rows and other columns return false, and the release is
  // then handled as usual.
  const QModelIndex sourceIndex = d->SortFilterModel->mapToSource(index);
  if (!sourceIndex.model() || !(sourceIndex.flags() & Qt::ItemIsEnabled) ||
      sourceIndex.column() != d->SceneModel->visibilityColumn())
  {
    return false;
  }
  this->toggleVisibility(index);
  // Sent with the proxy index, and also when toggleVisibility() found nothing to change; the
  // return value likewise says that the click was taken, not that a visibility changed.
  emit decorationClicked(index);
  return true;
}

void qKSDLTreeView::toggleVisibility(const QModelIndex& index)
{
  Q_D(qKSDLTreeView);
  vtkKSDLNode* node = d->SortFilterModel->ksdlNodeFromIndex(index);
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node);
  // A row can be a display node or a displayable node; for the latter the display node it refers
  // to is switched. A displayable node without a display node leaves nothing to toggle.
  if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(node))
  {
    displayNode = displayableNode->GetDisplayNode();
  }
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLNode* selection = scene ? scene->GetNodeByID("vtkKSDLSelectionNodeSingleton") : nullptr;
  if (!displayNode || !selection || !selection->IsA("vtkKSDLSelectionNode"))
  {
    return;
  }
  displayNode->SetVisibility(!displayNode->GetVisibility());
}

//------------------------------------------------------------------------------
void qKSDLTreeView::keyPressEvent(QKeyEvent* e)
{
  Q_D(qKSDLTreeView);
  if (e->key() == Qt::Key_Exclam)
  {
    // The exclamation mark steps through three filter types in a circle, 0, 1, 2 and back to 0.
    // The key is still passed on to QTreeView below.
    d->SortFilterModel->setFilterType(
      static_cast<qKSDLSortFilterProxyModel::FilterType>((d->SortFilterModel->filterType() + 1) % 3));
    qDebug() << "Filter type: " << d->SortFilterModel->filterType();
  }
  this->Superclass::keyPressEvent(e);
}

//------------------------------------------------------------------------------
void qKSDLTreeView::saveTreeExpandState()
{
  Q_D(qKSDLTreeView);
  // Without a scene item there are no rows to read, and returning here keeps a state saved earlier
  // instead of clearing it.
  if (!d->SceneModel->ksdlSceneItem())
  {
    return;
  }
  // Starts from an empty list so that nodes collapsed since an earlier save are not opened again.
  // Nodes are stored instead of indexes, as an index need not survive a rebuild of the rows.
  d->ExpandedNodes->RemoveAllItems();
  QModelIndex sceneIndex = d->SortFilterModel->ksdlSceneIndex();
  vtkKSDLNode* sceneNode = d->SortFilterModel->ksdlNodeFromIndex(sceneIndex);
  if (sceneNode && this->isExpanded(sceneIndex) && this->ksdlScene()->IsNodePresent(sceneNode))
  {
    d->ExpandedNodes->AddItem(sceneNode);
  }
  for (int row = 0; row < this->model()->rowCount(sceneIndex); ++row)
  {
    QModelIndex childIndex = this->model()->index(row, 0, sceneIndex);
    d->saveChildrenExpandState(childIndex);
  }
}

void qKSDLTreeView::loadTreeExpandState()
{
  Q_D(qKSDLTreeView);
  if (!d->SceneModel->ksdlSceneItem())
  {
    return;
  }
  for (int i = 0; i < d->ExpandedNodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(d->ExpandedNodes->GetItemAsObject(i));
    // A node may have left the scene during the update; it is skipped. Parents were saved before
    // their children, so they are also expanded first.
    if (node && this->ksdlScene()->IsNodePresent(node))
    {
      this->expand(d->SortFilterModel->indexFromKSDLNode(node));
    }
  }
  // Releases the references, so that the list does not keep removed nodes alive until the next
  // save.
  d->ExpandedNodes->RemoveAllItems();
}

//------------------------------------------------------------------------------
void qKSDLTreeView::scrollTo(const QString& name)
{
  // Stays on the current row if it already matches, which suits a search text that is being typed;
  // scrollToNext() moves on instead.
  this->scrollTo(name, false);
}

void qKSDLTreeView::scrollToNext()
{
  Q_D(qKSDLTreeView);
  this->scrollTo(d->LastScrollToString, true);
}

void qKSDLTreeView::scrollTo(const QString& name, bool next)
{
  Q_D(qKSDLTreeView);
  d->LastScrollToString = name;
  // Collects all matches at any depth (-1 sets no limit), for text contained in the name without
  // regard to case. The search covers the column of the start index, 0, so a current index in
  // another column is not among the hits.
  const QModelIndexList foundIndexes = this->model()->match(this->model()->index(0, 0), Qt::DisplayRole, QVariant(name),
    -1, Qt::MatchContains | Qt::MatchWrap | Qt::MatchRecursive);
  if (foundIndexes.isEmpty())
  {
    return;
  }
  const int currentPosition = foundIndexes.indexOf(this->currentIndex());
  // With three hits and the current row at position 2, next gives (2 + 1) % 3 = 0 and wraps to the
  // first; without next it stays at 2. If the current row is no hit, -1 + 1 = 0 also picks the
  // first.
  const int chosen = (currentPosition == -1 || next) ? (currentPosition + 1) % foundIndexes.count() : currentPosition;
  const QModelIndex index = foundIndexes[chosen];
  this->QTreeView::scrollTo(index, QAbstractItemView::PositionAtTop);
  // Makes the hit current, because the next step of the search takes its position from the current
  // index.
  this->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Current);
}

//------------------------------------------------------------------------------
bool qKSDLTreeView::isAncestor(const QModelIndex& index, const QModelIndex& potentialAncestor)
{
  if (!index.model())
  {
    return false;
  }
  // Starts at the parent, so an index is not its own ancestor. Top-level rows have an invalid
  // parent and give false.
  for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent())
  {
    if (ancestor == potentialAncestor)
    {
      return true;
    }
  }
  return false;
}

QModelIndex qKSDLTreeView::findAncestor(const QModelIndex& index, const QModelIndexList& potentialAncestors)
{
  // Returns the first match in list order, which need not be the nearest ancestor: for a row C
  // under B under A, the list A, B gives A.
  for (const QModelIndex& potentialAncestor : potentialAncestors)
  {
    if (isAncestor(index, potentialAncestor))
    {
      return potentialAncestor;
    }
  }
  return QModelIndex();
}

QModelIndexList qKSDLTreeView::removeChildren(const QModelIndexList& indexes)
{
  QModelIndexList noAncestorIndexList;
  for (const QModelIndex& index : indexes)
  {
    // Keeps an index if no other in the list lies above it, at whatever distance: from A, C (a
    // grandchild of A) and D, the result is A, D. The order is kept, and so are duplicates, since
    // an index is not its own ancestor.
    if (!findAncestor(index, indexes).isValid())
    {
      noAncestorIndexList << index;
    }
  }
  return noAncestorIndexList;
}

//------------------------------------------------------------------------------
bool qKSDLTreeView::fitSizeToVisibleIndexes() const
{
  return d_func()->FitSizeToVisibleIndexes;
}

void qKSDLTreeView::setFitSizeToVisibleIndexes(bool enable)
{
  Q_D(qKSDLTreeView);
  d->FitSizeToVisibleIndexes = enable;
  // Forced, because after turning fitting off the layout must still learn that the size hint has
  // changed back to QTreeView's.
  d->recomputeSizeHint(true);
}

QSize qKSDLTreeView::minSizeHint() const
{
  return d_func()->TreeViewMinSizeHint;
}

void qKSDLTreeView::setMinSizeHint(QSize min)
{
  Q_D(qKSDLTreeView);
  d->TreeViewMinSizeHint = min;
  // Not forced: with fitting off, sizeHint() does not use this minimum, so the layout has nothing
  // to update.
  d->recomputeSizeHint();
}

QSize qKSDLTreeView::minimumSizeHint() const
{
  // Same as the preferred size, so with fitting on a layout does not squeeze the view below the
  // height of its rows.
  return this->sizeHint();
}
QSize qKSDLTreeView::sizeHint() const
{
  return d_func()->sizeHint();
}

void qKSDLTreeView::onNumberOfVisibleIndexChanged()
{
  Q_D(qKSDLTreeView);
  d->recomputeSizeHint();
}

bool qKSDLTreeView::eventFilter(QObject* object, QEvent* e)
{
  Q_D(qKSDLTreeView);
  // The scroll bar's height is part of the fitted height, so its appearing or vanishing outdates
  // the cached size. The event is not consumed here but passed on.
  if (object == this->horizontalScrollBar() && d->FitSizeToVisibleIndexes &&
      (e->type() == QEvent::Show || e->type() == QEvent::Hide))
  {
    d->recomputeSizeHint();
  }
  return this->Superclass::eventFilter(object, e);
}

void qKSDLTreeView::showEvent(QShowEvent* event)
{
  Q_D(qKSDLTreeView);
  this->Superclass::showEvent(event);
  // recomputeSizeHint() does not notify the layout while the view is hidden; an invalid cache at
  // this point means such a change is still to be reported.
  if (d->FitSizeToVisibleIndexes && !d->TreeViewSizeHint.isValid())
  {
    this->updateGeometry();
  }
}

void qKSDLTreeView::updateGeometries()
{
  // Skips QTreeView's placing of header and scroll bars while the view is hidden.
  if (this->isVisible())
  {
    this->Superclass::updateGeometries();
  }
}
