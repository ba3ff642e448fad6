/*
 * Shows a scene's subject hierarchy as a tree and turns user actions on rows into operations on
 * hierarchy items. A model mirrors the hierarchy node, a sort and filter proxy on top of it
 * decides which rows remain, and the view looks indexes up through the proxy while its callers
 * deal in item IDs. The selection setters change just the Qt selection model; onSelectionChanged
 * then copies the result into SelectedItems, informs the plug-in handler and emits the
 * current-item signals. While the scene is batch processing nothing is published, so the scene
 * event handlers save, restore or clear the selection around it. The root item is remembered by ID
 * and applied again whenever filters or the hierarchy change. A hierarchy node must be set before
 * the root item, selection publishing or item operations have any effect.
 */
#include "qKSDLSubjectHierarchyTreeView_p.h"

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeViewPrivate::qKSDLSubjectHierarchyTreeViewPrivate(qKSDLSubjectHierarchyTreeView& object)
  : q_ptr(&object)
  , UseTerminologySelectorSettingsKey("SubjectHierarchy/UseTerminologySelector")
{
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeViewPrivate::~qKSDLSubjectHierarchyTreeViewPrivate()
{
  // The view's own entries have no parent: the view keeps them for its life.
  delete this->RenameAction;
  delete this->DeleteAction;
  delete this->EditAction;
  delete this->HideAction;
  delete this->ShowAction;
  delete this->ToggleVisibilityAction;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::init()
{
  // Builds everything the view owns, in an order that matters: models before the header and the
  // delegate, menus before updateMenuActions fills them. It runs once, from the view's
  // constructor.
  Q_Q(qKSDLSubjectHierarchyTreeView);

  this->NodeFactory = new qKSDLNodeFactory(q);

  this->Model = new qKSDLSubjectHierarchyModel(q);
  QObject::connect(this->Model, SIGNAL(requestExpandItem(vtkIdType)), q, SLOT(expandItem(vtkIdType)));
  QObject::connect(this->Model, SIGNAL(requestCollapseItem(vtkIdType)), q, SLOT(collapseItem(vtkIdType)));
  QObject::connect(this->Model, SIGNAL(requestSelectItems(QList<vtkIdType>)), q,
    SLOT(setCurrentItems(QList<vtkIdType>)));
  QObject::connect(this->Model, SIGNAL(subjectHierarchyUpdated()), q, SLOT(updateRootItem()));

  this->SortFilterModel = new qKSDLSortFilterSubjectHierarchyProxyModel(q);
  // Calls the base class explicitly, and before the connection below: setModel gives the view a
  // new selection model, so selectionChanged can be connected only once that exists.
  q->QTreeView::setModel(this->SortFilterModel);
  QObject::connect(q->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSelectionChanged(QItemSelection, QItemSelection)));
  // Once the source is set the header has sections. resetColumnSizesToDefault below returns early
  // on an empty header, so calling it before this line would leave the resize modes unset.
  this->SortFilterModel->setSourceModel(this->Model);

  q->resetColumnSizesToDefault();
  // A column index of -1 means that the model has no such column; the same test guards the column
  // setters further down.
  if (this->Model->descriptionColumn() >= 0)
  {
    q->setColumnHidden(this->Model->descriptionColumn(), true);
  }

  this->ItemDelegate = new qKSDLItemDelegate(q);
  q->setItemDelegate(this->ItemDelegate);
  q->setIndentation(8);
  // Every row shows one line of text and small icons: with rows of one
  // height the view places rows (and the row buttons) without measuring
  // every row above them.
  q->setUniformRowHeights(true);
  q->setDragDropMode(QAbstractItemView::InternalMove);
  q->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Clicking any cell selects its row: the view publishes the rows' items.
  q->setSelectionBehavior(QAbstractItemView::SelectRows);
  q->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

  this->NodeMenu = new QMenu(q);
  this->NodeMenu->setObjectName("nodeMenuTreeView");
  this->RenameAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Rename"));
  // The three numbers 0, 1 and 2 place rename, delete and edit one after the other within the node
  // section. The hide, show and toggle actions are given no position here.
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->RenameAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionNode, 0);
  QObject::connect(this->RenameAction, SIGNAL(triggered()), q, SLOT(renameCurrentItem()));
  this->DeleteAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Delete"));
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->DeleteAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionNode, 1);
  QObject::connect(this->DeleteAction, SIGNAL(triggered()), q, SLOT(deleteSelectedItems()));
  this->EditAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Edit properties..."));
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->EditAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionNode, 2);
  QObject::connect(this->EditAction, SIGNAL(triggered()), q, SLOT(editCurrentItem()));
  this->HideAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Hide"));
  QObject::connect(this->HideAction, SIGNAL(triggered()), q, SLOT(hideSelectedItems()));
  this->ShowAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Show"));
  QObject::connect(this->ShowAction, SIGNAL(triggered()), q, SLOT(showSelectedItems()));
  this->ToggleVisibilityAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Toggle visibility"));
  QObject::connect(this->ToggleVisibilityAction, SIGNAL(triggered()), q, SLOT(toggleVisibilityOfSelectedItems()));

  this->SceneMenu = new QMenu(q);
  this->SceneMenu->setObjectName("sceneMenuTreeView");
  this->VisibilityMenu = new QMenu(q);
  this->VisibilityMenu->setObjectName("visibilityMenuTreeView");
  this->TransformMenu = new QMenu(q);
  this->TransformMenu->setObjectName("transformMenuTreeView");

  this->updateColors();
  // With this policy Qt emits customContextMenuRequested instead of calling the view's
  // contextMenuEvent, so the slot connected below receives the requests.
  q->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(q, SIGNAL(customContextMenuRequested(QPoint)), q, SLOT(onCustomContextMenu(QPoint)));

  // The last link of a chain: a plug-in's requestInvalidateFilter is forwarded to the model's
  // invalidateFilter signal in updateMenuActions, and from here it makes the proxy filter and sort
  // again.
  QObject::connect(this->Model, SIGNAL(invalidateFilter()), this->SortFilterModel, SLOT(invalidate()));
  QObject::connect(q, SIGNAL(expanded(QModelIndex)), q, SLOT(onItemExpanded(QModelIndex)));
  QObject::connect(q, SIGNAL(collapsed(QModelIndex)), q, SLOT(onItemCollapsed(QModelIndex)));

  // Many rows inserted in one pass of the event loop get their buttons once.
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::rowsInserted, q,
    [this]() { this->scheduleRowButtonSync(); });
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::dataChanged, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterDataChanged);
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::modelReset, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged);
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::layoutChanged, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged);

  // Has to come last, because it reads the node types from the proxy and fills the four menus
  // created above.
  this->updateMenuActions();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSubjectHierarchyTreeViewPrivate::scene() const
{
  // The view keeps no scene of its own: the model's scene is the single source, so it changes as
  // soon as setSubjectHierarchyNode hands the model another one.
  return this->Model ? this->Model->ksdlScene() : nullptr;
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*> qKSDLSubjectHierarchyTreeViewPrivate::enabledPlugins() const
{
  QList<qTarnelSubjectHierarchyAbstractPlugin*> enabled;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    const QString name = plugin->name();
    // "Default" passes whatever the lists say. For the others an empty allow list admits all
    // names, and the block list wins over the allow list: with Folders and Markups allowed and
    // Markups blocked, the result is Default and Folders.
    if (name == QLatin1String("Default") ||
        ((this->PluginAllowList.isEmpty() || this->PluginAllowList.contains(name)) &&
          !this->PluginBlockList.contains(name)))
    {
      enabled << plugin;
    }
  }
  return enabled;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::updateMenuActions()
{
  // Rebuilds all four menus from the plug-ins enabled at this moment. It runs again on every
  // change of scene or node types, so whatever it created last time has to be dropped first and
  // its connections must not pile up.
  Q_Q(qKSDLSubjectHierarchyTreeView);
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = this->enabledPlugins();

  // Scene menu, with one "Create new" entry per shown node class.
  QList<QAction*> sceneActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    sceneActions << plugin->sceneContextMenuActions();
  }
  // Deletion is left to the event loop, so an action whose triggered signal is still being
  // delivered outlives that delivery. The list is emptied at once, which keeps a second rebuild
  // from scheduling the same actions again.
  for (QAction* action : this->AddNodeMenuActions)
  {
    action->deleteLater();
  }
  this->AddNodeMenuActions.clear();
  for (const QString& nodeType : this->SortFilterModel->nodeTypes())
  {
    QAction* action =
      new QAction(qKSDLSubjectHierarchyTreeView::tr("Create new %1").arg(q->nodeTypeLabel(nodeType)), q);
    // The addNode slot takes no argument; it finds the class name in this property of the action
    // that sent the signal. An entry without it would ask for a node type with no name.
    action->setProperty("nodeType", nodeType);
    QObject::connect(action, SIGNAL(triggered()), q, SLOT(addNode()));
    this->AddNodeMenuActions << action;
    sceneActions << action;
  }
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(this->SceneMenu, sceneActions);

  // Visibility menu.
  QList<QAction*> visibilityActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    visibilityActions << plugin->visibilityContextMenuActions();
  }
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(this->VisibilityMenu, visibilityActions);

  // Item menu: the view's own entries, the plug-ins' actions and "Select plugin".
  QList<QAction*> itemActions;
  itemActions << this->RenameAction << this->DeleteAction << this->EditAction << this->HideAction << this->ShowAction
              << this->ToggleVisibilityAction;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    itemActions << plugin->itemContextMenuActions();
  }
  // The previous "Select plugin" action, its submenu and its action group are replaced together.
  // The per-plug-in actions are children of the submenu and go with it, so their list needs no
  // more than clearing.
  if (this->SelectPluginAction)
  {
    this->SelectPluginAction->deleteLater();
  }
  if (this->SelectPluginSubMenu)
  {
    this->SelectPluginSubMenu->deleteLater();
  }
  if (this->SelectPluginActionGroup)
  {
    this->SelectPluginActionGroup->deleteLater();
  }
  this->SelectPluginActions.clear();
  this->SelectPluginAction = new QAction(qKSDLSubjectHierarchyTreeView::tr("Select plugin"), this->NodeMenu);
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->SelectPluginAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionFolder, 9);
  this->SelectPluginSubMenu = new QMenu(q);
  this->SelectPluginAction->setMenu(this->SelectPluginSubMenu);
  this->SelectPluginActionGroup = new QActionGroup(q);
  // Exclusive means that at most one plug-in is checked, which is what lets
  // selectPluginForCurrentItem ask the group for its one checked action.
  this->SelectPluginActionGroup->setExclusive(true);
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    QAction* action = new QAction(plugin->name(), this->SelectPluginSubMenu);
    action->setCheckable(true);
    // The plug-in name is stored as data as well as shown as text: selectPluginForCurrentItem
    // reads the data back and compares it with the owner name held by the item, so it does not
    // depend on the displayed text.
    action->setData(plugin->name());
    action->setActionGroup(this->SelectPluginActionGroup);
    this->SelectPluginSubMenu->addAction(action);
    // Qt emits triggered when the user activates the action but not when code calls setChecked, so
    // checking an action from code does not change an item's owner.
    QObject::connect(action, SIGNAL(triggered()), q, SLOT(selectPluginForCurrentItem()));
    this->SelectPluginActions << action;
  }
  // The check marks are brought up to date each time the submenu opens, as the current item may
  // have changed since the menus were built.
  QObject::connect(this->SelectPluginSubMenu, SIGNAL(aboutToShow()), q, SLOT(updateSelectPluginActions()));
  itemActions << this->SelectPluginAction;
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(this->NodeMenu, itemActions);

  // Transform menu.
  QList<QAction*> transformActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    transformActions << plugin->transformContextMenuActions();
  }
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(this->TransformMenu, transformActions);

  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    // The plug-ins outlive these rebuilds. Without UniqueConnection every rebuild would add one
    // more connection, and after three rebuilds a single request would call expandItem three
    // times. Qt supports this flag for member functions but not for lambdas.
    QObject::connect(plugin, &qTarnelSubjectHierarchyAbstractPlugin::requestExpandItem, q,
      &qKSDLSubjectHierarchyTreeView::expandItem, Qt::UniqueConnection);
    QObject::connect(plugin, &qTarnelSubjectHierarchyAbstractPlugin::requestInvalidateFilter, this->Model,
      &qKSDLSubjectHierarchyModel::invalidateFilter, Qt::UniqueConnection);
  }
  this->LastContextMenuUpdateTime = QDateTime::currentDateTimeUtc();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::updateColors()
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  // Dark text implies a light background. Black text has lightness 0.0, so the pale or bright
  // colours of the first branch are taken; white text has 1.0 and gets the dark ones, on which it
  // stays readable. changeEvent calls this again when the palette changes.
  if (q->palette().color(QPalette::Active, QPalette::Text).lightnessF() < 0.5)
  {
    this->RecursivelyReferencedColor = QColor::fromRgb(255, 255, 170);
    this->DirectlyReferencedColor = Qt::yellow;
    this->ReferencingColor = QColor::fromRgb(69, 204, 69);
  }
  else
  {
    this->RecursivelyReferencedColor = QColor::fromRgb(50, 50, 5);
    this->DirectlyReferencedColor = QColor::fromRgb(100, 100, 10);
    this->ReferencingColor = QColor::fromRgb(8, 80, 27);
  }
}

//-----------------------------------------------------------------------------
// qKSDLSubjectHierarchyTreeView
//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeView::qKSDLSubjectHierarchyTreeView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSubjectHierarchyTreeViewPrivate(*this))
{
  // The private object only stores the view's address when it is made; init calls into the view,
  // so it waits for the constructor body, where the base class is complete and d_ptr is set.
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeView::~qKSDLSubjectHierarchyTreeView()
{
  // The plug-in handler is shared by the application and would otherwise keep a pointer to a
  // destroyed view. It is reset only when it names this view, so another view that has registered
  // since stays registered.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  if (handler->currentTreeView() == this)
  {
    handler->setCurrentTreeView(nullptr);
  }
}

//-----------------------------------------------------------------------------
// Scene and hierarchy
//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSubjectHierarchyTreeView::ksdlScene() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->scene();
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qKSDLSubjectHierarchyTreeView::subjectHierarchyNode() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SubjectHierarchyNode;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // Setting the same scene again does nothing: expansion, root item and menus stay as they are.
  if (d->Model->ksdlScene() == scene)
  {
    return;
  }
  // Comes before the calls below because it gives the model its scene, and updateMenuActions at
  // the end uses that scene to look up display names for the "Create new" entries.
  this->setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene));
  // qvtkReconnect moves the connection from the previous scene to the new one. Scene events are
  // connected here and not in setSubjectHierarchyNode, so the connections survive when
  // onKSDLSceneEndClose calls that method for the same scene.
  this->qvtkReconnect(scene, vtkKSDL::SceneStartCloseEvent, this, SLOT(onKSDLSceneStartClose(vtkObject*)));
  this->qvtkReconnect(scene, vtkKSDL::SceneEndCloseEvent, this, SLOT(onKSDLSceneEndClose(vtkObject*)));
  this->qvtkReconnect(scene, vtkKSDL::SceneStartBatchProcessEvent, this,
    SLOT(onKSDLSceneStartBatchProcess(vtkObject*)));
  this->qvtkReconnect(scene, vtkKSDL::SceneEndBatchProcessEvent, this, SLOT(onKSDLSceneEndBatchProcess(vtkObject*)));
  d->NodeFactory->setKSDLScene(scene);
  d->updateMenuActions();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* shNode)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The member is set first, because setRootItem below returns at once while there is no hierarchy
  // node.
  d->SubjectHierarchyNode = shNode;
  this->qvtkReconnect(shNode, vtkKSDL::SubjectHierarchyItemModifiedEvent, this,
    SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  this->qvtkReconnect(shNode, vtkKSDL::SubjectHierarchyItemTransformModifiedEvent, this,
    SLOT(onSubjectHierarchyItemTransformModified(vtkObject*, void*)));
  // Without a hierarchy the model is detached from its scene. The stored root item is left alone;
  // rootItem returns InvalidItemID for as long as the node is null.
  if (!shNode)
  {
    d->Model->setKSDLScene(nullptr);
    return;
  }
  vtkKSDLScene* scene = shNode->GetScene();
  if (!scene)
  {
    qCritical("%s: Given subject hierarchy node is not in a KSDL scene", Q_FUNC_INFO);
  }
  // The order of these three calls counts: the model needs the scene before it can offer rows, the
  // root index is looked up among those rows, and the expansion depth is counted from that root.
  d->Model->setKSDLScene(scene);
  this->setRootItem(shNode->GetSceneItemID());
  this->expandToDepth(4);
}

//-----------------------------------------------------------------------------
// Models and properties
//-----------------------------------------------------------------------------
qKSDLSortFilterSubjectHierarchyProxyModel* qKSDLSubjectHierarchyTreeView::sortFilterProxyModel() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (!d->SortFilterModel)
  {
    qCritical("%s: Invalid sort filter proxy model", Q_FUNC_INFO);
  }
  return d->SortFilterModel;
}

// Hides the base class method of the same name, which returns the proxy that the view displays.
// Indexes of this model do not fit the view's own methods; they have to be mapped through
// sortFilterProxyModel first.
qKSDLSubjectHierarchyModel* qKSDLSubjectHierarchyTreeView::model() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (!d->Model)
  {
    qCritical("%s: Invalid data model", Q_FUNC_INFO);
  }
  return d->Model;
}

int qKSDLSubjectHierarchyTreeView::displayedItemCount() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  // The root counts as one more item when it is shown as a row of its own: a proxy count of 5
  // gives 6 with the root shown and 5 without.
  return d->SortFilterModel->acceptedItemCount(this->rootItem()) + (d->ShowRootItem ? 1 : 0);
}

bool qKSDLSubjectHierarchyTreeView::showRootItem() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->ShowRootItem;
}

void qKSDLSubjectHierarchyTreeView::setShowRootItem(bool show)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->ShowRootItem == show)
  {
    return;
  }
  // Read before the flag flips, since rootItem interprets the view's root index according to
  // ShowRootItem. setRootItem then works out a new index for the same item: for the scene item
  // that is the invalid index when the root is shown, and the scene's own index when it is not.
  const vtkIdType rootItemID = this->rootItem();
  d->ShowRootItem = show;
  this->setRootItem(rootItemID);
}

bool qKSDLSubjectHierarchyTreeView::highlightReferencedItems() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->HighlightReferencedItems;
}

void qKSDLSubjectHierarchyTreeView::setHighlightReferencedItems(bool highlightOn)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // Stores the switch and repaints nothing. It is read at the next selection change and at the
  // next transform change of an item.
  d->HighlightReferencedItems = highlightOn;
}

bool qKSDLSubjectHierarchyTreeView::contextMenuEnabled() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->ContextMenuEnabled;
}

void qKSDLSubjectHierarchyTreeView::setContextMenuEnabled(bool enabled)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->ContextMenuEnabled = enabled;
}

bool qKSDLSubjectHierarchyTreeView::editMenuActionVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->EditActionVisible;
}

void qKSDLSubjectHierarchyTreeView::setEditMenuActionVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->EditActionVisible = visible;
}

bool qKSDLSubjectHierarchyTreeView::addNodeMenuActionVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->AddNodeMenuActionVisible;
}

void qKSDLSubjectHierarchyTreeView::setAddNodeMenuActionVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->AddNodeMenuActionVisible = visible;
}

bool qKSDLSubjectHierarchyTreeView::selectRoleSubMenuVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SelectRoleSubMenuVisible;
}

void qKSDLSubjectHierarchyTreeView::setSelectRoleSubMenuVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SelectRoleSubMenuVisible = visible;
}

bool qKSDLSubjectHierarchyTreeView::multiSelection() const
{
  // The selection mode itself holds this state, there is no separate flag. Only ExtendedSelection
  // counts, so a view put into Qt's MultiSelection mode from outside reports false.
  return this->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void qKSDLSubjectHierarchyTreeView::setMultiSelection(bool multiSelectionOn)
{
  this->setSelectionMode(multiSelectionOn ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool qKSDLSubjectHierarchyTreeView::noneEnabled() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->Model ? d->Model->noneEnabled() : false;
}

// Besides the extra row, this setting decides what an empty selection is published as:
// InvalidItemID with the row enabled, the scene item without it (see onSelectionChanged).
void qKSDLSubjectHierarchyTreeView::setNoneEnabled(bool enable)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model)
  {
    d->Model->setNoneEnabled(enable);
  }
}

QString qKSDLSubjectHierarchyTreeView::noneDisplay() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->Model ? d->Model->noneDisplay() : QString();
}

void qKSDLSubjectHierarchyTreeView::setNoneDisplay(const QString& displayName)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model)
  {
    d->Model->setNoneDisplay(displayName);
  }
}

//-----------------------------------------------------------------------------
// Columns
//-----------------------------------------------------------------------------
namespace
{
// A negative index stands for a column the model lacks, and such a column is reported as not shown
// without asking the view about an index that does not exist.
bool columnShown(const QTreeView* view, int column)
{
  return column < 0 ? false : !view->isColumnHidden(column);
}
} // namespace

bool qKSDLSubjectHierarchyTreeView::visibilityColumnVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return columnShown(this, d->Model->visibilityColumn());
}

// Like the other column setters, this has no effect when the model lacks the column. The flag is
// negated because Qt's call takes whether to hide.
void qKSDLSubjectHierarchyTreeView::setVisibilityColumnVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model->visibilityColumn() >= 0)
  {
    this->setColumnHidden(d->Model->visibilityColumn(), !visible);
  }
}

bool qKSDLSubjectHierarchyTreeView::idColumnVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return columnShown(this, d->Model->idColumn());
}

void qKSDLSubjectHierarchyTreeView::setIdColumnVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model->idColumn() >= 0)
  {
    this->setColumnHidden(d->Model->idColumn(), !visible);
  }
}

bool qKSDLSubjectHierarchyTreeView::colorColumnVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return columnShown(this, d->Model->colorColumn());
}

void qKSDLSubjectHierarchyTreeView::setColorColumnVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model->colorColumn() >= 0)
  {
    this->setColumnHidden(d->Model->colorColumn(), !visible);
  }
}

bool qKSDLSubjectHierarchyTreeView::transformColumnVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return columnShown(this, d->Model->transformColumn());
}

void qKSDLSubjectHierarchyTreeView::setTransformColumnVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model->transformColumn() >= 0)
  {
    this->setColumnHidden(d->Model->transformColumn(), !visible);
  }
}

bool qKSDLSubjectHierarchyTreeView::descriptionColumnVisible() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return columnShown(this, d->Model->descriptionColumn());
}

void qKSDLSubjectHierarchyTreeView::setDescriptionColumnVisible(bool visible)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->Model->descriptionColumn() >= 0)
  {
    this->setColumnHidden(d->Model->descriptionColumn(), !visible);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::resetColumnSizesToDefault()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QHeaderView* header = this->header();
  // The name column is the one to take up the spare width; if the last section stretched as well,
  // the two would share it.
  header->setStretchLastSection(false);
  if (header->count() <= 0)
  {
    return;
  }
  // Skips columns the model lacks (-1) and indexes beyond the header's sections, because a resize
  // mode can be set only for an existing section.
  auto setMode = [&](int column, QHeaderView::ResizeMode mode) {
    if (column >= 0 && column < header->count())
    {
      header->setSectionResizeMode(column, mode);
    }
  };
  // Stretch hands the name column whatever the others leave. The description can be dragged by the
  // user, and the remaining columns follow the width of their contents.
  setMode(d->Model->nameColumn(), QHeaderView::Stretch);
  setMode(d->Model->descriptionColumn(), QHeaderView::Interactive);
  setMode(d->Model->visibilityColumn(), QHeaderView::ResizeToContents);
  setMode(d->Model->colorColumn(), QHeaderView::ResizeToContents);
  setMode(d->Model->transformColumn(), QHeaderView::ResizeToContents);
  setMode(d->Model->idColumn(), QHeaderView::ResizeToContents);
}

//-----------------------------------------------------------------------------
// Filters
//-----------------------------------------------------------------------------
QStringList qKSDLSubjectHierarchyTreeView::levelFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->levelFilter();
}

// The filter setters share one pattern: the proxy stores the filter, then the root item is applied
// again. Filtering can remove the row that the view's root index refers to, and an index that has
// become invalid would make the view show the tree from its top.
void qKSDLSubjectHierarchyTreeView::setLevelFilter(const QStringList& levelFilter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setLevelFilter(levelFilter);
  this->updateRootItem();
}

QString qKSDLSubjectHierarchyTreeView::nameFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->nameFilter();
}

void qKSDLSubjectHierarchyTreeView::setNameFilter(const QString& nameFilter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setNameFilter(nameFilter);
  this->updateRootItem();
}

QStringList qKSDLSubjectHierarchyTreeView::nodeTypes() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->nodeTypes();
}

void qKSDLSubjectHierarchyTreeView::setNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The proxy is where the types are kept. addNode, setBaseName, baseName and the menu rebuild
  // below all read them back from it, so they have to be stored before updateMenuActions runs.
  d->SortFilterModel->setNodeTypes(types);
  this->updateRootItem();
  // The "Create new" entries follow the types.
  d->updateMenuActions();
}

QStringList qKSDLSubjectHierarchyTreeView::hideChildNodeTypes() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->hideChildNodeTypes();
}

void qKSDLSubjectHierarchyTreeView::setHideChildNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setHideChildNodeTypes(types);
  this->updateRootItem();
}

QStringList qKSDLSubjectHierarchyTreeView::includeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->includeItemAttributeNamesFilter();
}

void qKSDLSubjectHierarchyTreeView::setIncludeItemAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setIncludeItemAttributeNamesFilter(filter);
  this->updateRootItem();
}

QStringList qKSDLSubjectHierarchyTreeView::includeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->includeNodeAttributeNamesFilter();
}

void qKSDLSubjectHierarchyTreeView::setIncludeNodeAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setIncludeNodeAttributeNamesFilter(filter);
  this->updateRootItem();
}

QStringList qKSDLSubjectHierarchyTreeView::excludeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->excludeItemAttributeNamesFilter();
}

void qKSDLSubjectHierarchyTreeView::setExcludeItemAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setExcludeItemAttributeNamesFilter(filter);
  this->updateRootItem();
}

QStringList qKSDLSubjectHierarchyTreeView::excludeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->excludeNodeAttributeNamesFilter();
}

void qKSDLSubjectHierarchyTreeView::setExcludeNodeAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setExcludeNodeAttributeNamesFilter(filter);
  this->updateRootItem();
}

QString qKSDLSubjectHierarchyTreeView::attributeNameFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->attributeNameFilter();
}

void qKSDLSubjectHierarchyTreeView::setAttributeNameFilter(const QString& attributeName)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setAttributeNameFilter(attributeName);
  this->updateRootItem();
}

QString qKSDLSubjectHierarchyTreeView::attributeValueFilter() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SortFilterModel->attributeValueFilter();
}

void qKSDLSubjectHierarchyTreeView::setAttributeValueFilter(const QString& attributeValue)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setAttributeValueFilter(attributeValue);
  this->updateRootItem();
}

// Sets name and value in the proxy and applies the root once, after both. The value is passed on
// as text: a QVariant holding the number 1 filters by "1".
void qKSDLSubjectHierarchyTreeView::setAttributeFilter(const QString& attributeName, const QVariant& attributeValue)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setAttributeNameFilter(attributeName);
  d->SortFilterModel->setAttributeValueFilter(attributeValue.toString());
  this->updateRootItem();
}

void qKSDLSubjectHierarchyTreeView::removeAttributeFilter()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->setAttributeNameFilter(QString());
  d->SortFilterModel->setAttributeValueFilter(QString());
  this->updateRootItem();
}

// Unlike setAttributeFilter, this hands the value to the proxy as a QVariant, without turning it
// into text first.
void qKSDLSubjectHierarchyTreeView::addItemAttributeFilter(QString attributeName, QVariant attributeValue, bool include)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->addItemAttributeFilter(attributeName, attributeValue, include);
  this->updateRootItem();
}

void qKSDLSubjectHierarchyTreeView::removeItemAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->removeItemAttributeFilter(attributeName, attributeValue, include);
  this->updateRootItem();
}

// This overload takes no value: the proxy is asked to remove by attribute name and by the include
// flag alone.
void qKSDLSubjectHierarchyTreeView::removeItemAttributeFilter(QString attributeName, bool include)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->removeItemAttributeFilter(attributeName, include);
  this->updateRootItem();
}

void qKSDLSubjectHierarchyTreeView::addNodeAttributeFilter(QString attributeName, QVariant attributeValue, bool include,
  QString className)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->addNodeAttributeFilter(attributeName, attributeValue, include, className);
  this->updateRootItem();
}

void qKSDLSubjectHierarchyTreeView::removeNodeAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include, QString className)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->removeNodeAttributeFilter(attributeName, attributeValue, include, className);
  this->updateRootItem();
}

void qKSDLSubjectHierarchyTreeView::removeNodeAttributeFilter(QString attributeName, bool include)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->SortFilterModel->removeNodeAttributeFilter(attributeName, include);
  this->updateRootItem();
}

//-----------------------------------------------------------------------------
// Root item
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::setRootItem(vtkIdType rootItemID)
{
  // Translates the item into the index whose children the view displays as top rows. There are
  // four cases: no item, the scene item, another item that is itself hidden, and another item that
  // is shown as the top row.
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    return;
  }
  // Lifts the restriction left by an earlier shown root first. Otherwise an item outside that
  // branch could not be found in the proxy below.
  d->SortFilterModel->setHideItemsUnaffiliatedWithItemID(InvalidItemID);
  QModelIndex rootIndex;
  if (rootItemID == InvalidItemID)
  {
    rootIndex = QModelIndex();
  }
  else if (rootItemID == shNode->GetSceneItemID())
  {
    // The scene row sits at the top of the proxy, so the invalid index displays it, while its own
    // index displays only what lies under it.
    rootIndex = d->ShowRootItem ? QModelIndex() : d->SortFilterModel->subjectHierarchySceneIndex();
  }
  else if (!d->ShowRootItem)
  {
    rootIndex = d->SortFilterModel->indexFromSubjectHierarchyItem(rootItemID);
  }
  else
  {
    // Only the item, its ancestors and its descendants stay: the item is the top row.
    d->SortFilterModel->setHideItemsUnaffiliatedWithItemID(rootItemID);
    // Looked up after the restriction is set, because filtering can change the proxy's indexes.
    // The parent becomes the root index: for item 7 under item 3 the view is rooted at 3, and the
    // filter leaves 7 as the row below it.
    rootIndex = d->SortFilterModel->indexFromSubjectHierarchyItem(rootItemID).parent();
  }
  // The ID is stored whether or not a valid index was found. That is how updateRootItem can bring
  // the root back once a later filter or hierarchy change gives the item a row again.
  d->RootItemID = rootItemID;
  this->setRootIndex(rootIndex);
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyTreeView::rootItem() const
{
  // With a hierarchy set the answer is RootItemID in every case; the rest of the method compares
  // it with what the view really displays and reports a difference.
  Q_D(const qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    return InvalidItemID;
  }
  // With the scene row shown, the view's root index is invalid and cannot be translated back into
  // an item, so the comparison below is skipped for this case.
  if (d->ShowRootItem && d->RootItemID == shNode->GetSceneItemID() && !this->rootIndex().isValid())
  {
    return d->RootItemID;
  }
  // When a root other than the scene is shown as a row, the view is rooted at its parent. For item
  // 7 under item 3 the root index would answer 3, so the item named in the proxy's restriction, 7,
  // is asked for first.
  vtkIdType shownRootID = d->SortFilterModel->hideItemsUnaffiliatedWithItemID();
  if (shownRootID == InvalidItemID)
  {
    shownRootID = d->SortFilterModel->subjectHierarchyItemFromIndex(this->rootIndex());
  }
  if (shownRootID != InvalidItemID && shownRootID != d->RootItemID)
  {
    qCritical("%s: Root item mismatch", Q_FUNC_INFO);
  }
  return d->RootItemID;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::updateRootItem()
{
  // Looks like a round trip but is not: the ID stays the same while its index is found anew. The
  // filter setters call it, and so does the model's subjectHierarchyUpdated signal.
  this->setRootItem(this->rootItem());
}

//-----------------------------------------------------------------------------
// Current items
//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyTreeView::currentItem() const
{
  // Answers from the last published selection, not from the selection model. The two can differ
  // while the scene is batch processing, because changes made then are not published. Of several
  // items the first one counts.
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SelectedItems.isEmpty() ? InvalidItemID : d->SelectedItems.first();
}

QList<vtkIdType> qKSDLSubjectHierarchyTreeView::currentItems() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->SelectedItems;
}

void qKSDLSubjectHierarchyTreeView::currentItems(vtkIdList* itemIDs) const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (!itemIDs)
  {
    qCritical("%s: Invalid item list", Q_FUNC_INFO);
    return;
  }
  // The IDs are appended: whatever the caller's list already holds stays in front of them.
  for (vtkIdType itemID : d->SelectedItems)
  {
    itemIDs->InsertNextId(itemID);
  }
}

vtkKSDLNode* qKSDLSubjectHierarchyTreeView::currentNode() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  const vtkIdType itemID = this->currentItem();
  // InvalidItemID covers two states: nothing is selected, as after a scene close, or the "None"
  // row is current.
  if (itemID == InvalidItemID || !d->SubjectHierarchyNode)
  {
    return nullptr;
  }
  return d->SubjectHierarchyNode->GetItemDataNode(itemID);
}

void qKSDLSubjectHierarchyTreeView::setCurrentItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->SortFilterModel)
  {
    qCritical("%s: Invalid data model", Q_FUNC_INFO);
    return;
  }
  const QModelIndex index = d->SortFilterModel->indexFromSubjectHierarchyItem(itemID);
  // Only the selection model is touched. SelectedItems and the signals follow from
  // onSelectionChanged, which does not run if the selection stays the same. With an invalid index
  // the clearing still takes place, so nothing remains selected.
  this->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void qKSDLSubjectHierarchyTreeView::setCurrentItems(QList<vtkIdType> items)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->SortFilterModel)
  {
    qCritical("%s: Invalid data model", Q_FUNC_INFO);
    return;
  }
  // Works on the difference between the old and the new rows. Items without a row in the proxy and
  // repeated items are dropped at this stage.
  QModelIndexList newRows;
  for (vtkIdType itemID : items)
  {
    const QModelIndex index = d->SortFilterModel->indexFromSubjectHierarchyItem(itemID);
    if (index.isValid() && !newRows.contains(index))
    {
      newRows << index;
    }
  }
  QModelIndexList oldRows;
  // A selected row contributes one index for each of its cells; taking column 0 alone leaves one
  // index per row.
  for (const QModelIndex& index : this->selectionModel()->selectedIndexes())
  {
    if (index.column() == 0)
    {
      oldRows << index;
    }
  }
  // Rows in both sets stay as they are.
  for (const QModelIndex& index : oldRows)
  {
    if (!newRows.contains(index))
    {
      this->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
  }
  for (const QModelIndex& index : newRows)
  {
    if (!oldRows.contains(index))
    {
      // Select without Clear adds to the rows already chosen. The current index moves along, so
      // the last row added becomes the starting point for the keyboard.
      this->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
}

void qKSDLSubjectHierarchyTreeView::setCurrentItems(vtkIdList* items)
{
  if (!items)
  {
    qCritical("%s: Invalid item list", Q_FUNC_INFO);
    return;
  }
  QList<vtkIdType> itemIDs;
  for (vtkIdType i = 0; i < items->GetNumberOfIds(); ++i)
  {
    itemIDs << items->GetId(i);
  }
  this->setCurrentItems(itemIDs);
}

void qKSDLSubjectHierarchyTreeView::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // A null node leaves the selection as it is; it does not clear it.
  if (!node || !d->SubjectHierarchyNode)
  {
    return;
  }
  this->setCurrentItem(d->SubjectHierarchyNode->GetItemByDataNode(node));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  // Reads the complete selection again and ignores the two arguments. changeEvent relies on this
  // when it calls the method with empty selections just to have everything applied anew.
  Q_D(qKSDLSubjectHierarchyTreeView);
  Q_UNUSED(selected);
  Q_UNUSED(deselected);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!d->SortFilterModel || !shNode)
  {
    return;
  }
  vtkKSDLScene* scene = d->scene();
  // During batch processing SelectedItems keeps the items published before it.
  // onKSDLSceneEndBatchProcess selects the saved items again afterwards.
  if (scene && (scene->GetStates() & vtkKSDL::BatchProcessState))
  {
    return;
  }
  QList<vtkIdType> items;
  for (const QModelIndex& index : this->selectionModel()->selectedIndexes())
  {
    if (index.column() == 0)
    {
      items << d->SortFilterModel->subjectHierarchyItemFromIndex(index);
    }
  }
  // InvalidItemID comes from the "None" row. Selected together with real items it is dropped; on
  // its own it stays and means that nothing is chosen.
  if (items.size() > 1 && items.contains(InvalidItemID))
  {
    items.removeAll(InvalidItemID);
  }
  // From here on the list has at least one entry, which items.first() below depends on. An empty
  // selection becomes InvalidItemID or the scene item, so listeners and plug-ins receive an item
  // either way.
  if (items.isEmpty())
  {
    items << (d->Model->noneEnabled() ? InvalidItemID : shNode->GetSceneItemID());
  }
  // Whatever a scene close still had to announce is overtaken by the signals emitted below.
  d->ClearedSelectionUnannounced = false;
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItems(items);
  // The handler and SelectedItems are updated before any signal goes out: slots that ask for
  // currentItem must get the new answer, and currentNode below is derived from this very list.
  d->SelectedItems = items;
  if (d->HighlightReferencedItems)
  {
    this->applyReferenceHighlightForItems(items);
  }
  emit currentItemChanged(items.first());
  emit currentItemsChanged(items);
  emit currentNodeChanged(this->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The event data points to the ID of the changed item. Without data the ID is invalid, and it
  // can then match only a selected "None" row.
  const vtkIdType itemID = callData ? *reinterpret_cast<vtkIdType*>(callData) : InvalidItemID;
  if (d->SelectedItems.contains(itemID))
  {
    emit currentItemModified(itemID);
    return;
  }
  // A change to an ancestor also counts for a selected item below it. At most one signal is sent,
  // carrying the selected item rather than the changed one: if 5 and 6 are selected under 2 and 2
  // changes, the first of them in the child list is reported.
  std::vector<vtkIdType> descendants;
  shNode->GetItemChildren(itemID, descendants, true);
  for (vtkIdType descendant : descendants)
  {
    if (d->SelectedItems.contains(descendant))
    {
      emit currentItemModified(descendant);
      return;
    }
  }
}

//-----------------------------------------------------------------------------
// Expanding
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::expandItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (itemID == InvalidItemID)
  {
    return;
  }
  const QModelIndex index = d->SortFilterModel->indexFromSubjectHierarchyItem(itemID);
  // A row without children shows nothing more expanded; the view would only
  // keep a persistent index for it.
  if (index.isValid() && d->Model->hasChildren(d->SortFilterModel->mapToSource(index)))
  {
    this->expand(index);
  }
}

void qKSDLSubjectHierarchyTreeView::collapseItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (itemID == InvalidItemID)
  {
    return;
  }
  const QModelIndex index = d->SortFilterModel->indexFromSubjectHierarchyItem(itemID);
  if (index.isValid())
  {
    this->collapse(index);
  }
}

void qKSDLSubjectHierarchyTreeView::onItemExpanded(const QModelIndex& expandedItemIndex)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->tellExpandedState(expandedItemIndex, true);
}

void qKSDLSubjectHierarchyTreeView::onItemCollapsed(const QModelIndex& collapsedItemIndex)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->tellExpandedState(collapsedItemIndex, false);
}

// Writes the view's expanded state back to the hierarchy node; both the expanded and the collapsed
// signal end here. Rows that stand for no item are passed over.
void qKSDLSubjectHierarchyTreeViewPrivate::tellExpandedState(const QModelIndex& index, bool expanded)
{
  if (!this->SubjectHierarchyNode || !this->SortFilterModel)
  {
    return;
  }
  const vtkIdType itemID = this->SortFilterModel->subjectHierarchyItemFromIndex(index);
  if (itemID == InvalidItemID)
  {
    return;
  }
  // While expandToDepth runs, the states are queued instead of written. The queue holds item IDs
  // and not indexes, because an index may no longer be valid by the time the queue is worked
  // through.
  if (this->GatherExpandedStates)
  {
    this->GatheredExpandedStates.emplace_back(itemID, expanded);
    return;
  }
  this->SubjectHierarchyNode->SetItemExpanded(itemID, expanded);
}

void qKSDLSubjectHierarchyTreeView::expandToDepth(int depth)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The base class tells expanded() and collapsed() for each row it expands
  // or collapses (every row down to the depth, leaves included); the node
  // learns those states once the base class is done.
  {
    // The flag falls back at the closing brace, before the queue is worked through. Any expanded
    // or collapsed signal caused by writing a state therefore goes straight to the node and is not
    // queued with no one left to write it.
    const QScopedValueRollback<bool> gather(d->GatherExpandedStates, true);
    this->QTreeView::expandToDepth(depth);
  }
  d->tellGatheredExpandedStates();
}

void qKSDLSubjectHierarchyTreeViewPrivate::tellGatheredExpandedStates()
{
  // The queue is moved into a local list, so the member is already empty should writing a state
  // lead to another expandToDepth. If the node is gone the queued states are discarded.
  std::vector<std::pair<vtkIdType, bool>> states;
  states.swap(this->GatheredExpandedStates);
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (!shNode)
  {
    return;
  }
  // A stable sort: of two states of one item the later one holds.
  std::stable_sort(states.begin(), states.end(),
    [](const std::pair<vtkIdType, bool>& a, const std::pair<vtkIdType, bool>& b) { return a.first < b.first; });
  // Writes in ascending order of item ID. Queued as 7 open, 3 open, 7 closed, the states are
  // written as 3 open, 7 open, 7 closed, and item 7 ends up closed.
  for (const std::pair<vtkIdType, bool>& state : states)
  {
    shNode->SetItemExpanded(state.first, state.second);
  }
}

//-----------------------------------------------------------------------------
// Mouse, keys and palette
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::mousePressEvent(QMouseEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // Without a hierarchy there is nothing to select, and ignoring the event lets Qt offer it to the
  // parent widget.
  if (!d->SubjectHierarchyNode)
  {
    event->ignore();
    return;
  }
  // The base class goes first, so selection and current row already reflect the click by the time
  // an icon under the cursor is acted upon.
  this->Superclass::mousePressEvent(event);
  if (event->button() == Qt::LeftButton)
  {
    this->clickDecoration(event);
  }
}

bool qKSDLSubjectHierarchyTreeView::clickDecoration(QMouseEvent* event)
{
  // Tells whether the position lies on the icon of an enabled visibility or colour cell, and
  // toggles visibility when a left click hits the former. mousePressEvent does not use the result.
  Q_D(qKSDLSubjectHierarchyTreeView);
  const QModelIndex index = this->indexAt(event->pos());
  if (!index.isValid())
  {
    return false;
  }
  // Rebuilds the style option the way the delegate fills it for this cell, then asks the style
  // where the icon lies. The cell rectangle has to be set first, since the icon's place is
  // calculated inside it; a click beside the icon but within the cell changes nothing.
  QStyleOptionViewItem option = this->viewOptions();
  option.rect = this->visualRect(index);
  d->ItemDelegate->initStyleOptionForIndex(&option, index);
  const QRect decorationRect = this->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  if (!decorationRect.contains(event->pos()))
  {
    return false;
  }
  // The column numbers and the cell flags belong to the source model, so the proxy index is mapped
  // before either is compared.
  const QModelIndex sourceIndex = d->SortFilterModel->mapToSource(index);
  if (!(d->Model->flags(sourceIndex) & Qt::ItemIsEnabled))
  {
    return false;
  }
  const int column = sourceIndex.column();
  if (column != d->Model->visibilityColumn() && column != d->Model->colorColumn())
  {
    return false;
  }
  const vtkIdType itemID = d->Model->subjectHierarchyItemFromIndex(sourceIndex);
  if (itemID == InvalidItemID)
  {
    return false;
  }
  // A hit on the colour icon changes nothing here; it just makes the method return true.
  if (event->button() == Qt::LeftButton && column == d->Model->visibilityColumn())
  {
    d->setSubjectHierarchyItemVisibility(itemID, qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
  }
  return true;
}

void qKSDLSubjectHierarchyTreeView::keyPressEvent(QKeyEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (event->key() == Qt::Key_Space)
  {
    // Each selected item by itself (selected descendants included).
    const QList<vtkIdType> items = d->SelectedItems;
    for (vtkIdType itemID : items)
    {
      d->setSubjectHierarchyItemVisibility(itemID, qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
    }
  }
  // The base class still receives the key, Space included, and its own handling of Space can
  // change the selection. The toggling above is finished by then, so it applies to the items
  // selected when the key was pressed.
  this->Superclass::keyPressEvent(event);
}

void qKSDLSubjectHierarchyTreeView::showEvent(QShowEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->ShownOnce = true;
  this->Superclass::showEvent(event);
  // The rows changed while the view was hidden get their buttons.
  d->scheduleRowButtonSync();
}

void qKSDLSubjectHierarchyTreeView::changeEvent(QEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (event->type() == QEvent::PaletteChange)
  {
    d->updateColors();
    // The selection handler runs again so that highlighted rows are painted in the new colours. As
    // a side effect the current-item signals are emitted again with unchanged items.
    this->onSelectionChanged(QItemSelection(), QItemSelection());
  }
  this->Superclass::changeEvent(event);
}

//-----------------------------------------------------------------------------
// Node creation
//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLSubjectHierarchyTreeView::addNode(QString nodeType)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // Only classes in the proxy's node type list can be created, so with no types set every request
  // is refused with a warning.
  if (!d->SortFilterModel->nodeTypes().contains(nodeType))
  {
    qWarning("qKSDLSubjectHierarchyTreeView::addNode() attempted with node type %s, which is not among the allowed "
             "node types",
      qPrintable(nodeType));
    return nullptr;
  }
  vtkKSDLNode* node = d->NodeFactory->createNode(nodeType);
  if (!node)
  {
    qWarning("qKSDLSubjectHierarchyTreeView::addNode() failed with node type %s", qPrintable(nodeType));
    return nullptr;
  }
  // Selecting comes before the signal, so that nodeAddedByUser listeners who ask the view for its
  // current item can already find the new one.
  this->setCurrentNode(node);
  emit nodeAddedByUser(node);
  return node;
}

vtkKSDLNode* qKSDLSubjectHierarchyTreeView::addNode()
{
  // The slot behind the "Create new" entries. sender() is set only while a signal is being
  // delivered, so a direct call returns null and creates nothing.
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    return nullptr;
  }
  return this->addNode(action->property("nodeType").toString());
}

void qKSDLSubjectHierarchyTreeView::setBaseName(const QString& baseName, const QString& nodeType)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // An empty node type stands for all types the view shows. With types A and B set, the name goes
  // to both, whereas baseName answers an empty type with the name of A alone.
  if (!nodeType.isEmpty())
  {
    d->NodeFactory->setBaseName(nodeType, baseName);
    return;
  }
  const QStringList types = d->SortFilterModel->nodeTypes();
  if (types.isEmpty())
  {
    qWarning("qKSDLSubjectHierarchyTreeView::setBaseName failed: no node types have been set yet");
    return;
  }
  for (const QString& type : types)
  {
    d->NodeFactory->setBaseName(type, baseName);
  }
}

QString qKSDLSubjectHierarchyTreeView::baseName(const QString& nodeType)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!nodeType.isEmpty())
  {
    return d->NodeFactory->baseName(nodeType);
  }
  const QStringList types = d->SortFilterModel->nodeTypes();
  if (types.isEmpty())
  {
    qWarning("qKSDLSubjectHierarchyTreeView::baseName failed: no node types have been set yet");
    return QString();
  }
  return d->NodeFactory->baseName(types.first());
}

void qKSDLSubjectHierarchyTreeView::setNodeTypeLabel(const QString& label, const QString& nodeType)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (nodeType.isEmpty())
  {
    qWarning("%s failed: nodeType is invalid", Q_FUNC_INFO);
    return;
  }
  // An empty label removes the entry, so that nodeTypeLabel falls back to the scene's display
  // name. The menus are not rebuilt here; their texts are read when updateMenuActions runs.
  if (label.isEmpty())
  {
    d->NodeTypeLabels.remove(nodeType);
  }
  else
  {
    d->NodeTypeLabels[nodeType] = label;
  }
}

// Looks in three places in turn: the label set for this view, the display name the scene has for
// the class, and finally the plain word "node", which gives the menu text "Create new node".
QString qKSDLSubjectHierarchyTreeView::nodeTypeLabel(const QString& nodeType) const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (d->NodeTypeLabels.contains(nodeType))
  {
    return d->NodeTypeLabels.value(nodeType);
  }
  if (vtkKSDLScene* scene = d->scene())
  {
    const std::string displayName = scene->GetTypeDisplayNameByClassName(nodeType.toStdString());
    if (!displayName.empty())
    {
      return QString::fromStdString(displayName);
    }
  }
  return tr("node");
}

vtkKSDLNode* qKSDLSubjectHierarchyTreeView::findFirstNodeByClass(const QString& className) const
{
  // Searches the rows the proxy lets through, from the root item down and in the order of the
  // tree. The root's own node is tested as well, and IsA also accepts classes derived from the one
  // asked for.
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (!d->SubjectHierarchyNode)
  {
    return nullptr;
  }
  // Kept in a local string for the whole search, because the character pointer passed to IsA is
  // valid only as long as that string lives.
  const std::string classNameUtf8 = className.toUtf8().constData();
  QModelIndexList pending;
  pending << d->SortFilterModel->indexFromSubjectHierarchyItem(this->rootItem());
  while (!pending.isEmpty())
  {
    const QModelIndex index = pending.takeFirst();
    if (!index.isValid())
    {
      continue;
    }
    vtkKSDLNode* node =
      d->SubjectHierarchyNode->GetItemDataNode(d->SortFilterModel->subjectHierarchyItemFromIndex(index));
    if (node && node->IsA(classNameUtf8.c_str()))
    {
      return node;
    }
    if (d->SortFilterModel->hasChildren(index) && !(d->SortFilterModel->flags(index) & Qt::ItemNeverHasChildren))
    {
      QModelIndexList children;
      for (int row = 0; row < d->SortFilterModel->rowCount(index); ++row)
      {
        children << d->SortFilterModel->index(row, 0, index);
      }
      // Children go in front of the rows still waiting, which makes the search go down before it
      // goes on. With A and B waiting and A1 under A, taking A leaves A1 and B, so A1 is tested
      // before B.
      pending = children + pending;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
// Scene close and batch processing
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onKSDLSceneStartClose(vtkObject* sceneObject)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  Q_UNUSED(sceneObject);
  // Taken before the list is cleared: it records that listeners have last been told of items which
  // are about to go.
  const bool published = !d->SelectedItems.isEmpty();
  // The scene is batch processing, so this deselection is not published.
  this->setCurrentItems(QList<vtkIdType>());
  // Cleared by hand, since the selection handler returned early and left the list alone. Dropping
  // the saved items too keeps the end of the batch process from selecting IDs of the closed scene.
  d->SelectedItems.clear();
  d->HighlightedItems.clear();
  d->SelectedItemsToRestore.clear();
  // The old value is kept in the expression for two closes within one batch process: the second
  // finds the list already empty, yet the announcement owed since the first must still be made.
  d->ClearedSelectionUnannounced = d->ClearedSelectionUnannounced || published;
}

void qKSDLSubjectHierarchyTreeView::onKSDLSceneEndClose(vtkObject* sceneObject)
{
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  // Resolves the hierarchy node anew after the close, which gives the model its scene again and
  // sets the root back to the scene item.
  this->setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene));
  this->announceClearedSelection(scene);
}

void qKSDLSubjectHierarchyTreeView::announceClearedSelection(vtkKSDLScene* scene)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // Called at the end of a close and at the end of a batch process, whichever comes last. When a
  // close ends inside a longer batch process, the state bit makes the first call return, and the
  // second one sends the signals; clearing the flag prevents repeats.
  if (!d->ClearedSelectionUnannounced || (scene->GetStates() & vtkKSDL::BatchProcessState))
  {
    return;
  }
  // The current items stay empty until the next selection change; what
  // listeners were last told (a node of the closed scene) no longer holds.
  d->ClearedSelectionUnannounced = false;
  emit currentItemChanged(InvalidItemID);
  emit currentItemsChanged(QList<vtkIdType>());
  emit currentNodeChanged(nullptr);
}

void qKSDLSubjectHierarchyTreeView::onKSDLSceneStartBatchProcess(vtkObject* sceneObject)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  // Both bits must be set for the comparison to hold. If their values were 1 and 4, a scene that
  // only batch processes would give 1 and not 5, and its selection would be saved. During a close
  // there is nothing to keep.
  const int closing = vtkKSDL::BatchProcessState | vtkKSDL::CloseState;
  if (!scene || (scene->GetStates() & closing) == closing)
  {
    return;
  }
  // As changes during batch processing are not published, this is the selection that listeners
  // know about.
  d->SelectedItemsToRestore = d->SelectedItems;
}

void qKSDLSubjectHierarchyTreeView::onKSDLSceneEndBatchProcess(vtkObject* sceneObject)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  if (!d->SelectedItemsToRestore.isEmpty())
  {
    // Copied and cleared before selecting, because the signals sent by setCurrentItems may lead a
    // listener to start another batch process, which would save a list of its own. Items that
    // vanished meanwhile have no row and are left out.
    const QList<vtkIdType> items = d->SelectedItemsToRestore;
    d->SelectedItemsToRestore.clear();
    this->setCurrentItems(items);
  }
  // A close inside this batch process is told of now that both have ended.
  this->announceClearedSelection(scene);
}

//-----------------------------------------------------------------------------
// Item operations
//-----------------------------------------------------------------------------
QString qKSDLSubjectHierarchyTreeView::getNameFromDialog(const QString& title, const QString& text, bool* ok)
{
  return QInputDialog::getText(this, title, "New name:", QLineEdit::Normal, text, ok);
}

QMessageBox::StandardButton qKSDLSubjectHierarchyTreeView::askDeleteChildren()
{
  // No is the default button, so pressing Enter does not agree to removing the children. It does
  // not cancel the deletion either: deleteSelectedItems still removes the item itself and asks the
  // node to keep its children.
  return QMessageBox::question(nullptr, tr("Delete subject hierarchy branch?"),
    tr("The deleted subject hierarchy item has children. Do you want to remove those too?\n\n"
       "If you choose yes, the whole branch will be deleted, including all children.\n"
       "If you choose Yes to All, this question never appears again, and all subject hierarchy children are "
       "automatically deleted. This can be later changed in Application Settings."),
    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No, QMessageBox::No);
}

void qKSDLSubjectHierarchyTreeView::renameCurrentItem()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID = this->currentItem();
  if (itemID == InvalidItemID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  const QString name = QString::fromStdString(shNode->GetItemName(itemID));
  bool ok = false;
  const QString newName = this->getNameFromDialog("Rename " + name, name, &ok);
  // The dialog runs an event loop of its own, in which the hierarchy may go away or be replaced.
  // The member is therefore read again here, and the pointer taken before the dialog is not used
  // any more.
  if (ok && d->SubjectHierarchyNode)
  {
    d->SubjectHierarchyNode->SetItemName(itemID, newName.toUtf8().constData());
  }
}

void qKSDLSubjectHierarchyTreeView::editCurrentItem()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID = this->currentItem();
  if (itemID == InvalidItemID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  // Editing is left entirely to the plug-in that owns the item; the view has no properties dialog
  // of its own.
  qTarnelSubjectHierarchyAbstractPlugin* owner =
    qTarnelSubjectHierarchyPluginHandler::instance()->getOwnerPluginForSubjectHierarchyItem(itemID);
  if (!owner)
  {
    qCritical("%s failed: Invalid owner plugin", Q_FUNC_INFO);
    return;
  }
  owner->editProperties(itemID);
}

void qKSDLSubjectHierarchyTreeView::deleteSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The selection changes while items go; the copy does not.
  const QList<vtkIdType> items = d->SelectedItems;
  // The node is read again for each item, because removing one item can set off changes that take
  // the hierarchy away; the loop then stops.
  for (vtkIdType itemID : items)
  {
    vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
    if (!shNode)
    {
      return;
    }
    // An empty selection is published as the scene item, so that item can well be in the list. It
    // is skipped here and cannot be deleted this way.
    if (itemID == shNode->GetSceneItemID())
    {
      continue;
    }
    // The question is about the children: it is asked exactly when there are some.
    bool removeBranch = true;
    // HasItem comes first because an item selected together with its parent may already have gone
    // with the parent's branch. Without children, or with automatic deletion switched on,
    // removeBranch stays true and no question is asked.
    if (shNode->HasItem(itemID) && shNode->GetNumberOfItemChildren(itemID, false) > 0 &&
        !handler->autoDeleteSubjectHierarchyChildren())
    {
      const QMessageBox::StandardButton answer = this->askDeleteChildren();
      if (answer == QMessageBox::YesToAll)
      {
        // The answer is stored in the shared handler, so the remaining items of this loop, and
        // later deletions as well, are handled without asking.
        handler->setAutoDeleteSubjectHierarchyChildren(true);
      }
      removeBranch = answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
      // The question box runs an event loop too, so the hierarchy has to be checked again before
      // anything is removed.
      shNode = d->SubjectHierarchyNode;
      if (!shNode)
      {
        return;
      }
    }
    // The name is copied before the removal, since the warning below may need it when the item can
    // no longer be asked.
    const std::string name = shNode->GetItemName(itemID);
    if (!shNode->RemoveItem(itemID, true, removeBranch))
    {
      qWarning("%s: Failed to remove subject hierarchy item (ID:%lld, name:%s)", Q_FUNC_INFO,
        static_cast<long long>(itemID), name.c_str());
    }
  }
}

void qKSDLSubjectHierarchyTreeView::selectPluginForCurrentItem()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID = this->currentItem();
  if (itemID == InvalidItemID)
  {
    qCritical("%s: Invalid current item for manually selecting role", Q_FUNC_INFO);
    return;
  }
  // Reads the choice from the exclusive group and not from the sender, so it does not matter how
  // the slot was called. With nothing checked the name stays empty and the item keeps its owner.
  QAction* checked = d->SelectPluginActionGroup ? d->SelectPluginActionGroup->checkedAction() : nullptr;
  const QString name = checked ? checked->data().toString() : QString();
  if (name.isEmpty())
  {
    qCritical("%s: No owner plugin found for item %s", Q_FUNC_INFO, shNode->GetItemName(itemID).c_str());
    return;
  }
  // Choosing the current owner again writes nothing to the node.
  if (name != QString::fromStdString(shNode->GetItemOwnerPluginName(itemID)))
  {
    shNode->SetItemOwnerPluginName(itemID, name.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
// Highlighting
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::applyReferenceHighlightForItems(QList<vtkIdType> itemIDs)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  vtkKSDLScene* scene = d->scene();
  if (!d->Model || !scene)
  {
    qCritical("%s: Invalid KSDL scene", Q_FUNC_INFO);
    return;
  }
  // During an import the method returns before anything is repainted, so the highlights set
  // earlier stay. As with closing, both bits have to be set.
  const int importing = vtkKSDL::BatchProcessState | vtkKSDL::ImportState;
  if ((scene->GetStates() & importing) == importing)
  {
    return;
  }
  // A row is coloured only if the model has a name cell for the item and the filter does not
  // reject it; any answer other than Rejected is enough.
  auto shown = [&](vtkIdType itemID) {
    return d->Model->itemFromSubjectHierarchyItem(itemID, d->Model->nameColumn()) &&
           d->SortFilterModel->filterAcceptsItem(itemID, true) != qKSDLSortFilterSubjectHierarchyProxyModel::Rejected;
  };
  // Removes the previous highlights before new ones are set, so that colours from the last
  // selection do not mix with the present ones. HighlightedItems is the record of what has to be
  // undone.
  for (vtkIdType itemID : d->HighlightedItems)
  {
    if (shown(itemID))
    {
      d->setHighlight(itemID, Qt::transparent);
    }
  }
  d->HighlightedItems.clear();

  const vtkIdType sceneItemID = shNode->GetSceneItemID();
  for (vtkIdType itemID : itemIDs)
  {
    if (itemID == InvalidItemID || itemID == sceneItemID)
    {
      continue;
    }
    vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
    QList<vtkIdType> recursive;
    QList<vtkIdType> direct;
    QList<vtkIdType> referencing;
    // Without a data node the three lists stay empty, DICOM references included, and the item
    // highlights nothing.
    if (dataNode)
    {
      // Keeps InvalidItemID, the selected item itself and repeated entries out of the lists. An
      // item reached both by DICOM and by a node reference is thus listed once.
      auto addItem = [&](QList<vtkIdType>& list, vtkIdType listedItemID) {
        if (listedItemID != InvalidItemID && listedItemID != itemID && !list.contains(listedItemID))
        {
          list << listedItemID;
        }
      };
      auto addItemOfNode = [&](QList<vtkIdType>& list, vtkKSDLNode* node) {
        addItem(list, shNode->GetItemByDataNode(node));
      };
      // DICOM references lead both lists, node references follow.
      for (vtkIdType referencedItemID : shNode->GetItemsReferencedFromItemByDICOM(itemID))
      {
        addItem(direct, referencedItemID);
      }
      for (vtkIdType referencingItemID : shNode->GetItemsReferencingItemByDICOM(itemID))
      {
        addItem(referencing, referencingItemID);
      }
      vtkSmartPointer<vtkCollection> recursiveNodes;
      // The scene returns a collection that the caller has to release. TakeReference adopts that
      // reference without adding another; a plain assignment would count one more and leak the
      // collection.
      recursiveNodes.TakeReference(scene->GetReferencedNodes(dataNode, true));
      for (int i = 0; recursiveNodes && i < recursiveNodes->GetNumberOfItems(); ++i)
      {
        addItemOfNode(recursive, vtkKSDLNode::SafeDownCast(recursiveNodes->GetItemAsObject(i)));
      }
      vtkSmartPointer<vtkCollection> directNodes;
      directNodes.TakeReference(scene->GetReferencedNodes(dataNode, false));
      for (int i = 0; directNodes && i < directNodes->GetNumberOfItems(); ++i)
      {
        addItemOfNode(direct, vtkKSDLNode::SafeDownCast(directNodes->GetItemAsObject(i)));
      }
      std::vector<vtkKSDLNode*> referencingNodes;
      scene->GetReferencingNodes(dataNode, referencingNodes);
      for (vtkKSDLNode* node : referencingNodes)
      {
        addItemOfNode(referencing, node);
      }
    }
    // The order of the three loops sets the priority of the colours. Suppose the recursive search
    // gives B and C and the direct one B: both get the weaker colour first, then B is repainted in
    // the stronger one.
    for (vtkIdType id : recursive)
    {
      if (!d->HighlightedItems.contains(id) && shown(id))
      {
        d->setHighlight(id, d->RecursivelyReferencedColor);
        d->HighlightedItems << id;
      }
    }
    // A direct reference shows in the stronger colour.
    for (vtkIdType id : direct)
    {
      if (shown(id))
      {
        d->setHighlight(id, d->DirectlyReferencedColor);
        if (!d->HighlightedItems.contains(id))
        {
          d->HighlightedItems << id;
        }
      }
    }
    // Referencing items come last and give way: an item that already has a colour because it is
    // referenced keeps it, even if it also refers back to the selected item.
    for (vtkIdType id : referencing)
    {
      if (!d->HighlightedItems.contains(id) && shown(id))
      {
        d->setHighlight(id, d->ReferencingColor);
        d->HighlightedItems << id;
      }
    }
  }
}

void qKSDLSubjectHierarchyTreeView::onSubjectHierarchyItemTransformModified(vtkObject* caller, void* callData)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  Q_UNUSED(callData);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  vtkKSDLScene* scene = shNode->GetScene();
  if (!d->HighlightReferencedItems || !scene)
  {
    return;
  }
  // Handles transforms alone and leaves other highlights in place. The highlight of every
  // transform not hidden from editors is removed first, then set again for the parents found
  // below, so a transform that has just lost a selected item loses its colour.
  std::vector<vtkKSDLNode*> transformNodes;
  scene->GetNodesByClass("vtkKSDLTransformNode", transformNodes);
  for (vtkKSDLNode* node : transformNodes)
  {
    if (node->GetHideFromEditors())
    {
      continue;
    }
    const vtkIdType transformItemID = shNode->GetItemByDataNode(node);
    d->setHighlight(transformItemID, Qt::transparent);
    d->HighlightedItems.removeOne(transformItemID);
  }
  for (vtkIdType itemID : d->SelectedItems)
  {
    // SafeDownCast gives null for an item without a data node as well as for a node that cannot be
    // transformed; both are passed over by the test below.
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
    vtkKSDLTransformNode* parentTransform = node ? node->GetParentTransformNode() : nullptr;
    if (!parentTransform)
    {
      continue;
    }
    // Only the immediate parent transform is highlighted, not the transforms further up its chain.
    const vtkIdType transformItemID = shNode->GetItemByDataNode(parentTransform);
    d->setHighlight(transformItemID, Qt::yellow);
    d->HighlightedItems << transformItemID;
  }
}
