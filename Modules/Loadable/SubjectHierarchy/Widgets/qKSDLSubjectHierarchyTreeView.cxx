#include "qKSDLSubjectHierarchyTreeView.h"

#include <qTarnelTerminologySelectorDialog.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qTarnelSubjectHierarchyAbstractPlugin.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"
#include "qTarnelSubjectHierarchyPluginLogic.h"

#include <qTarnelCoreApplication.h>

#include <vtkNew.h>

#include <qKSDLItemDelegate.h>
#include <qKSDLNodeFactory.h>
#include <qKSDLUtils.h>

#include <ctkColorPickerButton.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStandardItem>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <vtkCollection.h>
#include <vtkIdList.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <vector>

namespace
{
const vtkIdType InvalidItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;

/// One icon per colour for every view of the process.
QHash<QRgb, QIcon>& colorIconCache()
{
  static QHash<QRgb, QIcon> cache;
  return cache;
}

/// Reads \a key from the application's settings (plain user settings
/// without an application object).
QVariant settingsValue(const QString& key, const QVariant& defaultValue)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    return app->userSettings()->value(key, defaultValue);
  }
  return QSettings().value(key, defaultValue);
}

/// The style sheet of the row buttons: no padding around their icon.
const char* const RowButtonStyleSheet = "QToolButton { padding: 0px; }";

/// Whether a style sheet of the application or of \a widget or one of its
/// ancestors applies to the widgets inside \a widget.
bool underStyleSheet(const QWidget* widget)
{
  if (qApp && !qApp->styleSheet().isEmpty())
  {
    return true;
  }
  for (; widget; widget = widget->parentWidget())
  {
    if (!widget->styleSheet().isEmpty())
    {
      return true;
    }
  }
  return false;
}

/// A row button. Without any style sheet around the view, it reports the
/// size that the row-button style sheet gives a tool button, measured once
/// on a button that has it, instead of carrying the style sheet itself: a
/// style sheet makes every widget it applies to build and match its own
/// style rules, which for a button on every row of a large tree costs more
/// than all the rest of the row set-up. The padding is all the style sheet
/// changes, and the view sets the geometry of its index widgets itself, so
/// the button draws exactly as a styled one. Under a style sheet the button
/// gets the row-button style sheet and reports its own size.
class RowButton : public QToolButton
{
public:
  RowButton(const QSize& iconSize, bool styled)
    : Styled(styled)
  {
    this->setIconSize(iconSize);
    if (styled)
    {
      this->setStyleSheet(RowButtonStyleSheet);
    }
  }

  QSize sizeHint() const override { return this->Styled ? QToolButton::sizeHint() : unstyledHint(this->iconSize()); }
  QSize minimumSizeHint() const override
  {
    return this->Styled ? QToolButton::minimumSizeHint() : unstyledHint(this->iconSize());
  }

private:
  /// The size hint of an auto-raised tool button of that icon size that
  /// carries the row-button style sheet.
  static QSize unstyledHint(const QSize& iconSize)
  {
    static QHash<QPair<int, int>, QSize> hints;
    const QPair<int, int> key(iconSize.width(), iconSize.height());
    auto it = hints.find(key);
    if (it == hints.end())
    {
      QToolButton probe;
      probe.setAutoRaise(true);
      probe.setIconSize(iconSize);
      probe.setStyleSheet(RowButtonStyleSheet);
      it = hints.insert(key, probe.sizeHint());
    }
    return it.value();
  }

  const bool Styled;
};

void setSettingsValue(const QString& key, const QVariant& value)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    app->userSettings()->setValue(key, value);
    return;
  }
  QSettings().setValue(key, value);
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSubjectHierarchyTreeViewPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSubjectHierarchyTreeView);

protected:
  qKSDLSubjectHierarchyTreeView* const q_ptr;

public:
  /// What a visibility request does.
  enum VisibilityAction
  {
    Show = 0,
    Hide,
    Toggle
  };

  qKSDLSubjectHierarchyTreeViewPrivate(qKSDLSubjectHierarchyTreeView& object);
  ~qKSDLSubjectHierarchyTreeViewPrivate();
  void init();

  /// The plug-ins whose actions this view offers, in registration order.
  QList<qTarnelSubjectHierarchyAbstractPlugin*> enabledPlugins() const;
  /// Rebuilds the four context menus from the enabled plug-ins.
  void updateMenuActions();
  /// Sets the highlight colours from the palette.
  void updateColors();
  /// The scene the model shows.
  vtkKSDLScene* scene() const;

  // Row buttons.
  void setupVisibilityButton(const QModelIndex& index);
  void setupColorButton(const QModelIndex& index);
  void setupRowsRecursively(const QModelIndex& parent);
  void setupAllButtons();
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  static QIcon colorIcon(const QColor& color);
  QToolButton* createRowButton(vtkIdType itemID);
  /// Row buttons made since the last setupAllButtons().
  int CreatedRowButtons = 0;

  // Visibility and colour.
  void setSubjectHierarchyItemVisibility(vtkIdType itemID, VisibilityAction action);
  void setVisibilityOfSelectedItems(VisibilityAction action);
  void onColorButtonClicked(vtkIdType itemID, const QPersistentModelIndex& persistentIndex);
  /// The source model's colour cell of the item (the proxy index mapped to
  /// the source when the item is not found); invalid when there is none.
  QModelIndex sourceColorIndex(vtkIdType itemID, const QPersistentModelIndex& persistentIndex) const;

  /// Colours the name cell of the item's row (transparent clears).
  void setHighlight(vtkIdType itemID, const QColor& color);

  qKSDLSubjectHierarchyModel* Model = nullptr;
  qKSDLSortFilterSubjectHierarchyProxyModel* SortFilterModel = nullptr;

  bool ShowRootItem = false;
  vtkIdType RootItemID = InvalidItemID;

  bool ContextMenuEnabled = true;
  bool EditActionVisible = true;
  bool AddNodeMenuActionVisible = false;
  bool SelectRoleSubMenuVisible = false;

  QMenu* NodeMenu = nullptr;
  QList<QAction*> AddNodeMenuActions;
  QAction* RenameAction = nullptr;
  QAction* DeleteAction = nullptr;
  QAction* EditAction = nullptr;
  QAction* HideAction = nullptr;
  QAction* ShowAction = nullptr;
  QAction* ToggleVisibilityAction = nullptr;
  QList<QAction*> SelectPluginActions;
  QAction* SelectPluginAction = nullptr;
  QMenu* SelectPluginSubMenu = nullptr;
  QActionGroup* SelectPluginActionGroup = nullptr;
  QMenu* SceneMenu = nullptr;
  QMenu* VisibilityMenu = nullptr;
  QMenu* TransformMenu = nullptr;

  QStringList PluginAllowList;
  QStringList PluginBlockList;

  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> SubjectHierarchyNode;

  bool HighlightReferencedItems = true;
  QList<vtkIdType> SelectedItems;
  QList<vtkIdType> SelectedItemsToRestore;
  QList<vtkIdType> HighlightedItems;
  /// A scene close emptied a published selection; listeners learn of it
  /// once the close (and any batch process around it) has ended.
  bool ClearedSelectionUnannounced = false;

  QDateTime LastContextMenuUpdateTime;

  QColor RecursivelyReferencedColor;
  QColor DirectlyReferencedColor;
  QColor ReferencingColor;

  QString UseTerminologySelectorSettingsKey;
  bool UseTerminologySelector = false;

  qKSDLNodeFactory* NodeFactory = nullptr;
  QHash<QString, QString> NodeTypeLabels;

  bool RowSetupScheduled = false;
  qKSDLItemDelegate* ItemDelegate = nullptr;

  /// Rectangles of the row-button cells, found by one pass over the shown
  /// rows while the index widgets are placed (RowButtonRectsActive).
  QHash<QModelIndex, QRect> RowButtonRects;
  bool RowButtonRectsActive = false;
  /// Counts the placements of the index widgets.
  int EditorGeometryPasses = 0;
  /// Fills RowButtonRects: the base class's rectangle for the cells of the
  /// shown rows, an empty one for the cells of rows under a collapsed row.
  void findRowButtonRects();
  /// Whether \a index is a cell of the row buttons' columns.
  bool isRowButtonCell(const QModelIndex& index) const;
};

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
  Q_Q(qKSDLSubjectHierarchyTreeView);

  this->NodeFactory = new qKSDLNodeFactory(q);

  this->Model = new qKSDLSubjectHierarchyModel(q);
  QObject::connect(this->Model, SIGNAL(requestExpandItem(vtkIdType)), q, SLOT(expandItem(vtkIdType)));
  QObject::connect(this->Model, SIGNAL(requestCollapseItem(vtkIdType)), q, SLOT(collapseItem(vtkIdType)));
  QObject::connect(this->Model, SIGNAL(requestSelectItems(QList<vtkIdType>)), q,
    SLOT(setCurrentItems(QList<vtkIdType>)));
  QObject::connect(this->Model, SIGNAL(subjectHierarchyUpdated()), q, SLOT(updateRootItem()));

  this->SortFilterModel = new qKSDLSortFilterSubjectHierarchyProxyModel(q);
  q->QTreeView::setModel(this->SortFilterModel);
  QObject::connect(q->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSelectionChanged(QItemSelection, QItemSelection)));
  this->SortFilterModel->setSourceModel(this->Model);

  q->resetColumnSizesToDefault();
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
  q->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(q, SIGNAL(customContextMenuRequested(QPoint)), q, SLOT(onCustomContextMenu(QPoint)));

  QObject::connect(this->Model, SIGNAL(invalidateFilter()), this->SortFilterModel, SLOT(invalidate()));
  QObject::connect(q, SIGNAL(expanded(QModelIndex)), q, SLOT(onItemExpanded(QModelIndex)));
  QObject::connect(q, SIGNAL(collapsed(QModelIndex)), q, SLOT(onItemCollapsed(QModelIndex)));

  // Many rows inserted in one pass of the event loop get their buttons once.
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::rowsInserted, q, [this]() {
    if (this->RowSetupScheduled)
    {
      return;
    }
    this->RowSetupScheduled = true;
    QTimer::singleShot(0, this->q_ptr, [this]() {
      this->RowSetupScheduled = false;
      this->setupAllButtons();
    });
  });
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::dataChanged, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterDataChanged);
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::modelReset, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged);
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::layoutChanged, q,
    &qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged);

  this->updateMenuActions();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSubjectHierarchyTreeViewPrivate::scene() const
{
  return this->Model ? this->Model->ksdlScene() : nullptr;
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*> qKSDLSubjectHierarchyTreeViewPrivate::enabledPlugins() const
{
  QList<qTarnelSubjectHierarchyAbstractPlugin*> enabled;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    const QString name = plugin->name();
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
  Q_Q(qKSDLSubjectHierarchyTreeView);
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = this->enabledPlugins();

  // Scene menu, with one "Create new" entry per shown node class.
  QList<QAction*> sceneActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    sceneActions << plugin->sceneContextMenuActions();
  }
  for (QAction* action : this->AddNodeMenuActions)
  {
    action->deleteLater();
  }
  this->AddNodeMenuActions.clear();
  for (const QString& nodeType : this->SortFilterModel->nodeTypes())
  {
    QAction* action =
      new QAction(qKSDLSubjectHierarchyTreeView::tr("Create new %1").arg(q->nodeTypeLabel(nodeType)), q);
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
  this->SelectPluginActionGroup->setExclusive(true);
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    QAction* action = new QAction(plugin->name(), this->SelectPluginSubMenu);
    action->setCheckable(true);
    action->setData(plugin->name());
    action->setActionGroup(this->SelectPluginActionGroup);
    this->SelectPluginSubMenu->addAction(action);
    QObject::connect(action, SIGNAL(triggered()), q, SLOT(selectPluginForCurrentItem()));
    this->SelectPluginActions << action;
  }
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
// Row buttons
//-----------------------------------------------------------------------------
QToolButton* qKSDLSubjectHierarchyTreeViewPrivate::createRowButton(vtkIdType itemID)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  ++this->CreatedRowButtons;
  const int iconSize = q->style()->pixelMetric(QStyle::PM_SmallIconSize);
  QToolButton* button = new RowButton(QSize(iconSize, iconSize), underStyleSheet(q->viewport()));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setProperty("itemID", static_cast<long long>(itemID));
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(button, &QWidget::customContextMenuRequested, q,
    &qKSDLSubjectHierarchyTreeView::onButtonContextMenuRequested);
  return button;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupVisibilityButton(const QModelIndex& index)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  if (!index.isValid())
  {
    return;
  }
  const vtkIdType itemID = this->SortFilterModel->subjectHierarchyItemFromIndex(index);
  if (itemID == InvalidItemID)
  {
    return;
  }
  const QIcon icon = index.data(qKSDLSubjectHierarchyModel::VisibilityIconRole).value<QIcon>();
  // A button that already shows this item only needs its icon.
  if (QToolButton* existing = qobject_cast<QToolButton*>(q->indexWidget(index)))
  {
    if (existing->property("itemID").toLongLong() == itemID)
    {
      existing->setIcon(icon);
      return;
    }
  }
  QToolButton* button = this->createRowButton(itemID);
  button->setIcon(icon);
  QObject::connect(button, &QAbstractButton::clicked, q, &qKSDLSubjectHierarchyTreeView::onVisibilityButtonClicked);
  q->setIndexWidget(index, button);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupColorButton(const QModelIndex& index)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  if (!index.isValid())
  {
    qDebug("%s: skip: invalid proxy index", Q_FUNC_INFO);
    return;
  }
  const QColor color = index.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
  const vtkIdType itemID = this->SortFilterModel->subjectHierarchyItemFromIndex(index);
  if (!color.isValid() || color.alpha() == 0 || itemID == InvalidItemID)
  {
    // Items without a colour show an empty colour cell.
    if (q->indexWidget(index))
    {
      q->setIndexWidget(index, nullptr);
    }
    return;
  }
  if (QToolButton* existing = qobject_cast<QToolButton*>(q->indexWidget(index)))
  {
    if (existing->property("itemID").toLongLong() == itemID)
    {
      existing->setIcon(colorIcon(color));
      existing->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(index)));
      return;
    }
  }
  QToolButton* button = this->createRowButton(itemID);
  button->setIcon(colorIcon(color));
  button->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(index)));
  QObject::connect(button, &QAbstractButton::clicked, q, &qKSDLSubjectHierarchyTreeView::onColorButtonClicked);
  q->setIndexWidget(index, button);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupAllButtons()
{
  this->CreatedRowButtons = 0;
  this->setupRowsRecursively(QModelIndex());
  if (this->CreatedRowButtons > 0)
  {
    // Every new widget has a polish request in the event queue, which the
    // event loop only delivers on its next pass. Until then each of them
    // lengthens every search of the queue that Qt makes when an event is
    // posted (hiding or moving a widget posts some) or a widget is deleted:
    // with a button on every row that search is repeated for each button.
    // The buttons are polished at once instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
  }
  this->CreatedRowButtons = 0;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupRowsRecursively(const QModelIndex& parent)
{
  for (int row = 0; row < this->SortFilterModel->rowCount(parent); ++row)
  {
    if (this->Model->visibilityColumn() >= 0)
    {
      this->setupVisibilityButton(this->SortFilterModel->index(row, this->Model->visibilityColumn(), parent));
    }
    if (this->Model->colorColumn() >= 0)
    {
      this->setupColorButton(this->SortFilterModel->index(row, this->Model->colorColumn(), parent));
    }
    this->setupRowsRecursively(this->SortFilterModel->index(row, 0, parent));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  const int visibilityColumn = this->Model->visibilityColumn();
  const int colorColumn = this->Model->colorColumn();
  const QModelIndex parent = topLeft.parent();
  for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
  {
    if (visibilityColumn >= topLeft.column() && visibilityColumn <= bottomRight.column())
    {
      const QModelIndex index = this->SortFilterModel->index(row, visibilityColumn, parent);
      if (QToolButton* button = qobject_cast<QToolButton*>(q->indexWidget(index)))
      {
        button->setIcon(index.data(qKSDLSubjectHierarchyModel::VisibilityIconRole).value<QIcon>());
      }
    }
    if (colorColumn >= topLeft.column() && colorColumn <= bottomRight.column())
    {
      const QModelIndex index = this->SortFilterModel->index(row, colorColumn, parent);
      const QColor color = index.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
      const bool showColor = color.isValid() && color.alpha() != 0;
      QToolButton* button = qobject_cast<QToolButton*>(q->indexWidget(index));
      if (button && showColor)
      {
        button->setIcon(colorIcon(color));
      }
      else if (button || showColor)
      {
        this->setupColorButton(index);
      }
    }
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyTreeViewPrivate::isRowButtonCell(const QModelIndex& index) const
{
  return index.isValid() &&
         (index.column() == this->Model->visibilityColumn() || index.column() == this->Model->colorColumn());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::findRowButtonRects()
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  this->RowButtonRects.clear();
  QAbstractItemModel* model = q->QTreeView::model();
  if (!model)
  {
    return;
  }
  QVector<int> columns;
  for (int column : { this->Model->visibilityColumn(), this->Model->colorColumn() })
  {
    if (column >= 0 && column < model->columnCount())
    {
      columns << column;
    }
  }
  if (columns.isEmpty())
  {
    return;
  }
  // The shown rows in the view's order: the first row under the root that
  // is not hidden, then every row below the previous one. Stepping to the
  // next row and asking for the rectangles of the row just reached are
  // cheap for the base class, which remembers the row it found last.
  const QModelIndex root = q->rootIndex();
  QModelIndex row;
  for (int position = 0; position < model->rowCount(root) && !row.isValid(); ++position)
  {
    if (!q->isRowHidden(position, root))
    {
      row = model->index(position, 0, root);
    }
  }
  std::vector<QModelIndex> collapsedBranch;
  for (; row.isValid(); row = q->indexBelow(row))
  {
    for (int column : columns)
    {
      const QModelIndex cell = row.sibling(row.row(), column);
      this->RowButtonRects.insert(cell, q->QTreeView::visualRect(cell));
    }
    // The rows under a collapsed row are not laid out: no rectangle.
    if (q->isExpanded(row) || !model->hasChildren(row))
    {
      continue;
    }
    collapsedBranch.assign(1, row);
    while (!collapsedBranch.empty())
    {
      const QModelIndex parent = collapsedBranch.back();
      collapsedBranch.pop_back();
      for (int position = 0; position < model->rowCount(parent); ++position)
      {
        for (int column : columns)
        {
          this->RowButtonRects.insert(model->index(position, column, parent), QRect());
        }
        const QModelIndex child = model->index(position, 0, parent);
        if (model->hasChildren(child))
        {
          collapsedBranch.push_back(child);
        }
      }
    }
  }
}

//-----------------------------------------------------------------------------
QIcon qKSDLSubjectHierarchyTreeViewPrivate::colorIcon(const QColor& color)
{
  QHash<QRgb, QIcon>& cache = colorIconCache();
  auto it = cache.find(color.rgba());
  if (it == cache.end())
  {
    it = cache.insert(color.rgba(), QIcon(qKSDLUtils::createColorPixmap(QApplication::style(), color)));
  }
  return it.value();
}

//-----------------------------------------------------------------------------
// Visibility and colour
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setSubjectHierarchyItemVisibility(vtkIdType itemID, VisibilityAction action)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (itemID == InvalidItemID || !shNode)
  {
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* owner =
    qTarnelSubjectHierarchyPluginHandler::instance()->getOwnerPluginForSubjectHierarchyItem(itemID);
  if (!owner)
  {
    qCritical("%s: Subject hierarchy item %lld (named %s) is not owned by any plugin", Q_FUNC_INFO,
      static_cast<long long>(itemID), shNode->GetItemName(itemID).c_str());
    return;
  }
  // Observers of a large branch update once.
  vtkSmartPointer<vtkKSDLScene> scene = shNode->GetScene();
  const bool batch = scene && shNode->GetNumberOfItemChildren(itemID, true) > 10;
  if (batch)
  {
    scene->StartState(vtkKSDL::BatchProcessState);
  }
  int visible = 1;
  switch (action)
  {
    case Show: visible = 1; break;
    case Hide: visible = 0; break;
    case Toggle: visible = owner->getDisplayVisibility(itemID) == 0 ? 1 : 0; break;
  }
  owner->setDisplayVisibility(itemID, visible);
  if (batch)
  {
    scene->EndState(vtkKSDL::BatchProcessState);
  }
  if (this->SubjectHierarchyNode)
  {
    this->SubjectHierarchyNode->ItemModified(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setVisibilityOfSelectedItems(VisibilityAction action)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  // The plug-in of a selected ancestor already acts on its branch.
  QList<vtkIdType> items = this->SelectedItems;
  for (vtkIdType selected : this->SelectedItems)
  {
    std::vector<vtkIdType> descendants;
    shNode->GetItemChildren(selected, descendants, true);
    for (vtkIdType descendant : descendants)
    {
      items.removeAll(descendant);
    }
  }
  for (vtkIdType itemID : items)
  {
    this->setSubjectHierarchyItemVisibility(itemID, action);
  }
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLSubjectHierarchyTreeViewPrivate::sourceColorIndex(vtkIdType itemID,
  const QPersistentModelIndex& persistentIndex) const
{
  QModelIndex index = this->Model->indexFromSubjectHierarchyItem(itemID, this->Model->colorColumn());
  if (!index.isValid() && persistentIndex.isValid())
  {
    index = this->SortFilterModel->mapToSource(persistentIndex);
  }
  return index;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::onColorButtonClicked(vtkIdType itemID,
  const QPersistentModelIndex& persistentIndex)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  QModelIndex cell = persistentIndex.isValid()
                       ? QModelIndex(persistentIndex)
                       : this->SortFilterModel->indexFromSubjectHierarchyItem(itemID, this->Model->colorColumn());
  if (!cell.isValid())
  {
    return;
  }
  const QColor color = cell.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
  if (q->useTerminologySelector())
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkTarnelTerminologiesModuleLogic* logic =
      app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
    vtkNew<vtkTarnelTerminologyEntry> entry;
    const QString entryText = cell.data(qKSDLSubjectHierarchyModel::TerminologyEntryRole).toString();
    if (logic && !entryText.isEmpty())
    {
      vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(entryText.toUtf8().constData(), entry);
    }
    const QVariant colorAuto = cell.data(qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
    QColor generated = cell.data(qKSDLSubjectHierarchyModel::MetadataColorRole).value<QColor>();
    if (!generated.isValid())
    {
      generated = color;
    }
    qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle bundle(entry,
      cell.data(qKSDLSubjectHierarchyModel::TerminologyNameRole).toString(),
      cell.data(qKSDLSubjectHierarchyModel::NameAutoUpdateRole).toBool(), color,
      colorAuto.isValid() ? colorAuto.toBool() : true, generated);
    if (!qTarnelTerminologySelectorDialog::getTerminology(bundle, q))
    {
      return;
    }
    // The item may have gone while the dialog was open: found again by ID.
    const QModelIndex sourceIndex = this->sourceColorIndex(itemID, persistentIndex);
    if (!sourceIndex.isValid())
    {
      return;
    }
    this->Model->setData(sourceIndex, bundle.Color, qKSDLSubjectHierarchyModel::DisplayColorRole);
    this->Model->setData(sourceIndex, bundle.ColorAutoGenerated, qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
    this->Model->setData(sourceIndex, bundle.GeneratedColor.isValid() ? bundle.GeneratedColor : bundle.Color,
      qKSDLSubjectHierarchyModel::MetadataColorRole);
    this->Model->setData(sourceIndex, bundle.Name, qKSDLSubjectHierarchyModel::TerminologyNameRole);
    this->Model->setData(sourceIndex, bundle.NameAutoGenerated, qKSDLSubjectHierarchyModel::NameAutoUpdateRole);
    if (logic)
    {
      this->Model->setData(sourceIndex,
        QString::fromUtf8(
          vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(bundle.GetTerminologyEntry()).c_str()),
        qKSDLSubjectHierarchyModel::TerminologyEntryRole);
    }
    return;
  }
  ctkColorPickerButton* picker = new ctkColorPickerButton(q);
  picker->setProperty("changeColorOnSet", true);
  picker->setDisplayColorName(false);
  picker->setDialogOptions(ctkColorPickerButton::ColorDialogOptions(13));
  picker->setColor(color);
  picker->setProperty("itemID", static_cast<long long>(itemID));
  picker->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(cell)));
  picker->hide();
  QObject::connect(picker, SIGNAL(colorChanged(QColor)), q, SLOT(onColorPickerColorChanged(QColor)));
  picker->changeColor();
  picker->deleteLater();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setHighlight(vtkIdType itemID, const QColor& color)
{
  if (QStandardItem* item = this->Model->itemFromSubjectHierarchyItem(itemID, this->Model->nameColumn()))
  {
    item->setBackground(QBrush(color, Qt::SolidPattern));
  }
}

//-----------------------------------------------------------------------------
// qKSDLSubjectHierarchyTreeView
//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeView::qKSDLSubjectHierarchyTreeView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSubjectHierarchyTreeViewPrivate(*this))
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeView::~qKSDLSubjectHierarchyTreeView()
{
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
  if (d->Model->ksdlScene() == scene)
  {
    return;
  }
  this->setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene));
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
  d->SubjectHierarchyNode = shNode;
  this->qvtkReconnect(shNode, vtkKSDL::SubjectHierarchyItemModifiedEvent, this,
    SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  this->qvtkReconnect(shNode, vtkKSDL::SubjectHierarchyItemTransformModifiedEvent, this,
    SLOT(onSubjectHierarchyItemTransformModified(vtkObject*, void*)));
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
  header->setStretchLastSection(false);
  if (header->count() <= 0)
  {
    return;
  }
  auto setMode = [&](int column, QHeaderView::ResizeMode mode) {
    if (column >= 0 && column < header->count())
    {
      header->setSectionResizeMode(column, mode);
    }
  };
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
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    return;
  }
  d->SortFilterModel->setHideItemsUnaffiliatedWithItemID(InvalidItemID);
  QModelIndex rootIndex;
  if (rootItemID == InvalidItemID)
  {
    rootIndex = QModelIndex();
  }
  else if (rootItemID == shNode->GetSceneItemID())
  {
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
    rootIndex = d->SortFilterModel->indexFromSubjectHierarchyItem(rootItemID).parent();
  }
  d->RootItemID = rootItemID;
  this->setRootIndex(rootIndex);
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyTreeView::rootItem() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    return InvalidItemID;
  }
  if (d->ShowRootItem && d->RootItemID == shNode->GetSceneItemID() && !this->rootIndex().isValid())
  {
    return d->RootItemID;
  }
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
  this->setRootItem(this->rootItem());
}

//-----------------------------------------------------------------------------
// Current items
//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyTreeView::currentItem() const
{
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
  for (vtkIdType itemID : d->SelectedItems)
  {
    itemIDs->InsertNextId(itemID);
  }
}

vtkKSDLNode* qKSDLSubjectHierarchyTreeView::currentNode() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  const vtkIdType itemID = this->currentItem();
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
  if (!node || !d->SubjectHierarchyNode)
  {
    return;
  }
  this->setCurrentItem(d->SubjectHierarchyNode->GetItemByDataNode(node));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  Q_UNUSED(selected);
  Q_UNUSED(deselected);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!d->SortFilterModel || !shNode)
  {
    return;
  }
  vtkKSDLScene* scene = d->scene();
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
  if (items.size() > 1 && items.contains(InvalidItemID))
  {
    items.removeAll(InvalidItemID);
  }
  if (items.isEmpty())
  {
    items << (d->Model->noneEnabled() ? InvalidItemID : shNode->GetSceneItemID());
  }
  d->ClearedSelectionUnannounced = false;
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItems(items);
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
  const vtkIdType itemID = callData ? *reinterpret_cast<vtkIdType*>(callData) : InvalidItemID;
  if (d->SelectedItems.contains(itemID))
  {
    emit currentItemModified(itemID);
    return;
  }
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
  if (!d->SubjectHierarchyNode || !d->SortFilterModel)
  {
    return;
  }
  const vtkIdType itemID = d->SortFilterModel->subjectHierarchyItemFromIndex(expandedItemIndex);
  if (itemID != InvalidItemID)
  {
    d->SubjectHierarchyNode->SetItemExpanded(itemID, true);
  }
}

void qKSDLSubjectHierarchyTreeView::onItemCollapsed(const QModelIndex& collapsedItemIndex)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->SubjectHierarchyNode || !d->SortFilterModel)
  {
    return;
  }
  const vtkIdType itemID = d->SortFilterModel->subjectHierarchyItemFromIndex(collapsedItemIndex);
  if (itemID != InvalidItemID)
  {
    d->SubjectHierarchyNode->SetItemExpanded(itemID, false);
  }
}

//-----------------------------------------------------------------------------
// Mouse, keys and palette
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::mousePressEvent(QMouseEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->SubjectHierarchyNode)
  {
    event->ignore();
    return;
  }
  this->Superclass::mousePressEvent(event);
  if (event->button() == Qt::LeftButton)
  {
    this->clickDecoration(event);
  }
}

bool qKSDLSubjectHierarchyTreeView::clickDecoration(QMouseEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  const QModelIndex index = this->indexAt(event->pos());
  if (!index.isValid())
  {
    return false;
  }
  QStyleOptionViewItem option = this->viewOptions();
  option.rect = this->visualRect(index);
  d->ItemDelegate->initStyleOptionForIndex(&option, index);
  const QRect decorationRect = this->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  if (!decorationRect.contains(event->pos()))
  {
    return false;
  }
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
  this->Superclass::keyPressEvent(event);
}

void qKSDLSubjectHierarchyTreeView::changeEvent(QEvent* event)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (event->type() == QEvent::PaletteChange)
  {
    d->updateColors();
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
  this->setCurrentNode(node);
  emit nodeAddedByUser(node);
  return node;
}

vtkKSDLNode* qKSDLSubjectHierarchyTreeView::addNode()
{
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
  if (label.isEmpty())
  {
    d->NodeTypeLabels.remove(nodeType);
  }
  else
  {
    d->NodeTypeLabels[nodeType] = label;
  }
}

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
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (!d->SubjectHierarchyNode)
  {
    return nullptr;
  }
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
  const bool published = !d->SelectedItems.isEmpty();
  // The scene is batch processing, so this deselection is not published.
  this->setCurrentItems(QList<vtkIdType>());
  d->SelectedItems.clear();
  d->HighlightedItems.clear();
  d->SelectedItemsToRestore.clear();
  d->ClearedSelectionUnannounced = d->ClearedSelectionUnannounced || published;
}

void qKSDLSubjectHierarchyTreeView::onKSDLSceneEndClose(vtkObject* sceneObject)
{
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  this->setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene));
  this->announceClearedSelection(scene);
}

void qKSDLSubjectHierarchyTreeView::announceClearedSelection(vtkKSDLScene* scene)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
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
  const int closing = vtkKSDL::BatchProcessState | vtkKSDL::CloseState;
  if (!scene || (scene->GetStates() & closing) == closing)
  {
    return;
  }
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
    const QList<vtkIdType> items = d->SelectedItemsToRestore;
    d->SelectedItemsToRestore.clear();
    this->setCurrentItems(items);
  }
  // A close inside this batch process is told of now that both have ended.
  this->announceClearedSelection(scene);
}

//-----------------------------------------------------------------------------
// Context menus
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::setPluginAllowList(QStringList allowList)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->PluginAllowList = allowList;
}

void qKSDLSubjectHierarchyTreeView::setPluginAllowlist(QStringList allowList)
{
  this->setPluginAllowList(allowList);
}

void qKSDLSubjectHierarchyTreeView::setPluginBlockList(QStringList blockList)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->PluginBlockList = blockList;
}

void qKSDLSubjectHierarchyTreeView::setPluginBlocklist(QStringList blockList)
{
  this->setPluginBlockList(blockList);
}

void qKSDLSubjectHierarchyTreeView::disablePlugin(QString plugin)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->PluginBlockList << plugin;
}

void qKSDLSubjectHierarchyTreeView::setPluginWhitelist(QStringList allowList)
{
  qWarning("qKSDLSubjectHierarchyTreeView::setPluginWhitelist is deprecated. Use setPluginAllowlist instead.");
  this->setPluginAllowList(allowList);
}

void qKSDLSubjectHierarchyTreeView::setPluginBlacklist(QStringList blockList)
{
  qWarning("qKSDLSubjectHierarchyTreeView::setPluginBlacklist is deprecated. Use setPluginBlocklist instead.");
  this->setPluginBlockList(blockList);
}

QStringList qKSDLSubjectHierarchyTreeView::pluginAllowList() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->PluginAllowList;
}

QStringList qKSDLSubjectHierarchyTreeView::pluginBlockList() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->PluginBlockList;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::execMenu(QMenu* menu, const QPoint& globalPosition)
{
  menu->exec(globalPosition);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onCustomContextMenu(const QPoint& point)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->ContextMenuEnabled || !d->SubjectHierarchyNode)
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  handler->setCurrentTreeView(this);
  // Plug-ins registered after the menus were built take part from now on.
  if (handler->lastPluginRegistrationTime.isValid() &&
      (!d->LastContextMenuUpdateTime.isValid() || handler->lastPluginRegistrationTime > d->LastContextMenuUpdateTime))
  {
    d->updateMenuActions();
  }

  const QPoint globalPoint = this->viewport()->mapToGlobal(point);
  const QModelIndex index = this->indexAt(point);
  const QRect indexRect = this->visualRect(index);
  QStyleOptionViewItem option = this->viewOptions();
  option.rect = indexRect;
  d->ItemDelegate->initStyleOptionForIndex(&option, index);
  const QRect decorationRect = this->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  const QModelIndex sourceIndex = d->SortFilterModel->mapToSource(index);
  const vtkIdType itemID = d->SortFilterModel->subjectHierarchyItemFromIndex(index);
  const int column = sourceIndex.column();

  // The plug-ins' actions work on the handler's current items, which another
  // view (another module's tree) may have changed since this view's
  // selection did: a right-click on a row that was already selected changes
  // no selection. The menu acts on the right-clicked row: this view's
  // selection when the row is part of it (or the click is on empty space),
  // else the row alone (a right-click on a row button does not select).
  QList<vtkIdType> menuItems = d->SelectedItems;
  if (itemID != InvalidItemID && itemID != d->SubjectHierarchyNode->GetSceneItemID() && !menuItems.contains(itemID))
  {
    menuItems = QList<vtkIdType>() << itemID;
  }
  if (menuItems.isEmpty())
  {
    menuItems << (itemID != InvalidItemID ? itemID : d->SubjectHierarchyNode->GetSceneItemID());
  }
  handler->setCurrentItems(menuItems);

  const bool onButtonCell = sourceIndex.isValid() && indexRect.contains(point) &&
                            (column == d->Model->visibilityColumn() || column == d->Model->colorColumn());
  if ((onButtonCell || decorationRect.contains(point)) && (d->Model->flags(sourceIndex) & Qt::ItemIsEnabled))
  {
    if ((column == d->Model->visibilityColumn() || column == d->Model->colorColumn()) && itemID != InvalidItemID)
    {
      if (d->SelectedItems.size() < 2)
      {
        this->populateVisibilityContextMenuForItem(itemID);
        this->execMenu(d->VisibilityMenu, globalPoint);
      }
      else
      {
        this->populateContextMenuForItem(itemID);
        this->execMenu(d->NodeMenu, globalPoint);
      }
      return;
    }
    if (column == d->Model->transformColumn() && itemID != InvalidItemID && !d->SelectedItems.isEmpty())
    {
      this->populateTransformContextMenuForItem(itemID);
      this->execMenu(d->TransformMenu, globalPoint);
      return;
    }
  }

  this->populateContextMenuForItem(itemID);
  if (itemID == InvalidItemID || itemID == d->SubjectHierarchyNode->GetSceneItemID())
  {
    this->execMenu(d->SceneMenu, globalPoint);
  }
  else
  {
    this->execMenu(d->NodeMenu, globalPoint);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onButtonContextMenuRequested(const QPoint& pos)
{
  QWidget* button = qobject_cast<QWidget*>(this->sender());
  if (!button)
  {
    return;
  }
  this->onCustomContextMenu(button->mapToParent(pos));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  const vtkIdType sceneItemID = shNode->GetSceneItemID();
  if (itemID != InvalidItemID && d->SelectedItems.size() >= 2 && itemID != sceneItemID)
  {
    // The menu acts on the selection as a whole: only plug-in-free entries.
    d->EditAction->setVisible(false);
    d->RenameAction->setVisible(false);
    d->HideAction->setVisible(true);
    d->ShowAction->setVisible(true);
    d->ToggleVisibilityAction->setVisible(true);
    d->SelectPluginAction->setVisible(false);
    for (QAction* action : d->AddNodeMenuActions)
    {
      action->setVisible(false);
    }
    return;
  }
  const bool sceneMenu = itemID == InvalidItemID || itemID == sceneItemID;
  const vtkIdType menuItemID = sceneMenu ? sceneItemID : this->currentItem();
  for (QAction* action : d->AddNodeMenuActions)
  {
    action->setVisible(d->AddNodeMenuActionVisible && sceneMenu);
  }
  if (sceneMenu)
  {
    d->EditAction->setVisible(false);
    d->RenameAction->setVisible(false);
    d->HideAction->setVisible(false);
    d->ShowAction->setVisible(false);
    d->ToggleVisibilityAction->setVisible(false);
    d->SelectPluginAction->setVisible(false);
  }
  else
  {
    qTarnelSubjectHierarchyAbstractPlugin* owner = shNode->GetItemOwnerPluginName(menuItemID).empty()
                                                     ? nullptr
                                                     : handler->getOwnerPluginForSubjectHierarchyItem(menuItemID);
    d->EditAction->setVisible(d->EditActionVisible && owner && owner->canEditProperties(menuItemID));
    d->RenameAction->setVisible(true);
    d->HideAction->setVisible(false);
    d->ShowAction->setVisible(false);
    d->ToggleVisibilityAction->setVisible(false);
    d->SelectPluginAction->setVisible(d->SelectRoleSubMenuVisible);
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->enabledPlugins())
  {
    plugin->showContextMenuActionsForItem(menuItemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateVisibilityContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  if (itemID == InvalidItemID || itemID == shNode->GetSceneItemID())
  {
    qWarning("%s: Invalid subject hierarchy item for visibility context menu: %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return;
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->enabledPlugins())
  {
    plugin->showVisibilityContextMenuActionsForItem(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateTransformContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  if (itemID == InvalidItemID || itemID == shNode->GetSceneItemID())
  {
    qWarning("%s: Invalid subject hierarchy item for transform context menu: %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return;
  }
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = d->enabledPlugins();
  QList<QAction*> transformActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    transformActions << plugin->transformContextMenuActions();
  }
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(d->TransformMenu, transformActions);
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    plugin->showTransformContextMenuActionsForItem(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::updateSelectPluginActions()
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
  const QString ownerName = QString::fromStdString(shNode->GetItemOwnerPluginName(itemID));
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> enabled = d->enabledPlugins();
  for (QAction* action : d->SelectPluginActions)
  {
    const QString name = action->data().toString();
    qTarnelSubjectHierarchyAbstractPlugin* plugin = handler->pluginByName(name);
    const bool isOwner = name == ownerName;
    const double confidence = plugin ? plugin->canOwnSubjectHierarchyItem(itemID) : 0.0;
    if (!isOwner && (!plugin || confidence <= 0.0 || !enabled.contains(plugin)))
    {
      action->setVisible(false);
    }
    else
    {
      action->setText(QString("%1: '%2', (%3%)")
                        .arg(plugin ? plugin->roleForPlugin() : name)
                        .arg(plugin ? plugin->displayedItemName(itemID) : QString())
                        .arg(confidence * 100.0, 0, 'f', 0));
      action->setVisible(true);
    }
    action->setChecked(isOwner);
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyTreeView::showContextMenuHint(bool visibility)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  vtkIdType itemID = this->currentItem();
  if (itemID == InvalidItemID || !shNode->GetDisplayNodeForItem(itemID))
  {
    itemID = InvalidItemID;
    std::vector<vtkIdType> items;
    shNode->GetItemChildren(shNode->GetSceneItemID(), items, true);
    for (vtkIdType candidate : items)
    {
      if (shNode->GetNumberOfItemChildren(candidate, false) > 0 && !shNode->IsItemVirtualBranchParent(candidate))
      {
        continue;
      }
      if (shNode->GetDisplayNodeForItem(candidate) ||
          vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(candidate)))
      {
        itemID = candidate;
        break;
      }
    }
  }
  if (itemID == InvalidItemID)
  {
    return false;
  }
  const QPixmap pixmap = this->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "PNG");
  const QString picture = QString("<img src='data:image/png;base64, %0'>").arg(QString::fromLatin1(bytes.toBase64()));
  QString text;
  QPoint position;
  if (visibility)
  {
    text = "<div align=\"left\" style=\"font-size:10pt;\"><!--&uarr;<br/>-->Right-click the visibility<br/>button of "
           "an item to<br/>access additional<br/>visibility options</div><br/>" +
           picture;
    const QRect rect =
      this->visualRect(d->SortFilterModel->indexFromSubjectHierarchyItem(itemID, d->Model->visibilityColumn()));
    position = QPoint(rect.left() + rect.width() / 2, rect.bottom() + 1);
  }
  else
  {
    text = "<div align=\"left\" style=\"font-size:10pt;\"><!--&uarr;<br/>-->Right-click an item<br/>to access "
           "additional<br/>options</div><br/>" +
           picture;
    const QRect rect =
      this->visualRect(d->SortFilterModel->indexFromSubjectHierarchyItem(itemID, d->Model->nameColumn()));
    position = QPoint(rect.left() + rect.width() / 6, rect.bottom() + 1);
  }
  QToolTip::showText(this->viewport()->mapToGlobal(position), text, this);
  return true;
}

//-----------------------------------------------------------------------------
// Visibility and colour cells
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::updateEditorGeometries()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The index widgets are children of the viewport. With only a few of them
  // the base class's look-ups cost less than a pass over the shown rows.
  const int fewWidgets = 16;
  if (d->RowButtonRectsActive || this->viewport()->children().size() < fewWidgets)
  {
    this->QTreeView::updateEditorGeometries();
    return;
  }
  // A pending layout is done first; it places the index widgets itself (it
  // ends in this function).
  const int passes = d->EditorGeometryPasses;
  this->executeDelayedItemsLayout();
  if (d->EditorGeometryPasses != passes)
  {
    return;
  }
  ++d->EditorGeometryPasses;
  // The base class looks every index widget's row up from the start of its
  // search, in no particular order: with a button on every row that is a
  // search of the tree per button. The rectangles of the button cells are
  // found in one pass instead.
  d->findRowButtonRects();
  d->RowButtonRectsActive = true;
  this->QTreeView::updateEditorGeometries();
  d->RowButtonRectsActive = false;
  d->RowButtonRects.clear();
}

QRect qKSDLSubjectHierarchyTreeView::visualRect(const QModelIndex& index) const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (d->RowButtonRectsActive && index.model() == d->SortFilterModel && d->isRowButtonCell(index))
  {
    auto it = d->RowButtonRects.constFind(index);
    if (it != d->RowButtonRects.constEnd())
    {
      return it.value();
    }
  }
  return this->QTreeView::visualRect(index);
}

void qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setupAllButtons();
}

void qKSDLSubjectHierarchyTreeView::onSortFilterDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->onDataChanged(topLeft, bottomRight);
}

void qKSDLSubjectHierarchyTreeView::onVisibilityButtonClicked()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QToolButton* button = qobject_cast<QToolButton*>(this->sender());
  if (!button)
  {
    return;
  }
  bool ok = false;
  const vtkIdType itemID = button->property("itemID").toLongLong(&ok);
  if (ok && itemID != InvalidItemID)
  {
    d->setSubjectHierarchyItemVisibility(itemID, qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
  }
}

void qKSDLSubjectHierarchyTreeView::hideSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Hide);
}

void qKSDLSubjectHierarchyTreeView::showSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Show);
}

void qKSDLSubjectHierarchyTreeView::toggleVisibilityOfSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
}

bool qKSDLSubjectHierarchyTreeView::useTerminologySelector() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    return d->UseTerminologySelector;
  }
  return settingsValue(d->UseTerminologySelectorSettingsKey, true).toBool();
}

void qKSDLSubjectHierarchyTreeView::setUseTerminologySelector(bool useTerminologySelector)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->UseTerminologySelector = useTerminologySelector;
  if (!d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    setSettingsValue(d->UseTerminologySelectorSettingsKey, useTerminologySelector);
  }
}

void qKSDLSubjectHierarchyTreeView::onColorButtonClicked()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QToolButton* button = qobject_cast<QToolButton*>(this->sender());
  if (!button)
  {
    return;
  }
  bool ok = false;
  const vtkIdType itemID = button->property("itemID").toLongLong(&ok);
  if (!ok || itemID == InvalidItemID)
  {
    return;
  }
  d->onColorButtonClicked(itemID, button->property("persistentIndex").value<QPersistentModelIndex>());
}

void qKSDLSubjectHierarchyTreeView::onColorPickerColorChanged(const QColor& color)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QObject* picker = this->sender();
  if (!picker)
  {
    return;
  }
  bool ok = false;
  const vtkIdType itemID = picker->property("itemID").toLongLong(&ok);
  if (!ok || itemID == InvalidItemID)
  {
    return;
  }
  const QModelIndex sourceIndex =
    d->sourceColorIndex(itemID, picker->property("persistentIndex").value<QPersistentModelIndex>());
  if (!sourceIndex.isValid())
  {
    return;
  }
  // A colour chosen by hand no longer follows the terminology.
  d->Model->setData(sourceIndex, color, qKSDLSubjectHierarchyModel::DisplayColorRole);
  d->Model->setData(sourceIndex, false, qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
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
  for (vtkIdType itemID : items)
  {
    vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
    if (!shNode)
    {
      return;
    }
    if (itemID == shNode->GetSceneItemID())
    {
      continue;
    }
    // The question is about the children: it is asked exactly when there are some.
    bool removeBranch = true;
    if (shNode->HasItem(itemID) && shNode->GetNumberOfItemChildren(itemID, false) > 0 &&
        !handler->autoDeleteSubjectHierarchyChildren())
    {
      const QMessageBox::StandardButton answer = this->askDeleteChildren();
      if (answer == QMessageBox::YesToAll)
      {
        handler->setAutoDeleteSubjectHierarchyChildren(true);
      }
      removeBranch = answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
      shNode = d->SubjectHierarchyNode;
      if (!shNode)
      {
        return;
      }
    }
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
  QAction* checked = d->SelectPluginActionGroup ? d->SelectPluginActionGroup->checkedAction() : nullptr;
  const QString name = checked ? checked->data().toString() : QString();
  if (name.isEmpty())
  {
    qCritical("%s: No owner plugin found for item %s", Q_FUNC_INFO, shNode->GetItemName(itemID).c_str());
    return;
  }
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
  const int importing = vtkKSDL::BatchProcessState | vtkKSDL::ImportState;
  if ((scene->GetStates() & importing) == importing)
  {
    return;
  }
  auto shown = [&](vtkIdType itemID) {
    return d->Model->itemFromSubjectHierarchyItem(itemID, d->Model->nameColumn()) &&
           d->SortFilterModel->filterAcceptsItem(itemID, true) != qKSDLSortFilterSubjectHierarchyProxyModel::Rejected;
  };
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
    if (dataNode)
    {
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
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
    vtkKSDLTransformNode* parentTransform = node ? node->GetParentTransformNode() : nullptr;
    if (!parentTransform)
    {
      continue;
    }
    const vtkIdType transformItemID = shNode->GetItemByDataNode(parentTransform);
    d->setHighlight(transformItemID, Qt::yellow);
    d->HighlightedItems << transformItemID;
  }
}
