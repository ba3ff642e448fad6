#ifndef qKSDLSubjectHierarchyTreeView_p_h
#define qKSDLSubjectHierarchyTreeView_p_h

//  This file is not part of the public interface of the module.

// The private part of qKSDLSubjectHierarchyTreeView, shared by its source
// files (the row buttons and the context menus have their own).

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
#include <QScopedValueRollback>
#include <QSet>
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
  //
  // Only the rows in the viewport have row buttons (index widgets): a
  // widget on every row of a large tree makes every layout, expand and
  // scroll move, show or hide each of them. syncRowButtons() gives the
  // rows now in the viewport their buttons and takes them from the rows
  // that left it; the view calls it whenever it places its index widgets
  // (every layout, expand, collapse and resize) and after each scroll.
  void setupVisibilityButton(const QModelIndex& index);
  void setupColorButton(const QModelIndex& index);
  /// Returns the number of row buttons it made.
  int syncRowButtons();
  /// The rows (first column) in the viewport, top down.
  QVector<QModelIndex> rowsInViewport() const;
  /// Asks for a syncRowButtons() and a placement of the index widgets on the
  /// next pass of the event loop (once for many requests).
  void scheduleRowButtonSync();
  /// Whether the row of \a index has its row buttons (is in the viewport).
  bool hasRowButtons(const QModelIndex& index) const;
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  static QIcon colorIcon(const QColor& color);
  QToolButton* createRowButton(vtkIdType itemID);
  /// Row buttons made by the current syncRowButtons().
  int CreatedRowButtons = 0;
  /// Whether createRowButton() makes a button now. A layout of the view
  /// does not: the view lays its rows out again at once after a new index
  /// widget, and a layout can come with each row a script adds; it asks for
  /// a syncRowButtons() on the next pass of the event loop instead, which
  /// does (as do a scroll and a data change of a row in the viewport).
  bool MakeRowButtons = false;
  /// Set when a button was not made because MakeRowButtons was off.
  bool RowButtonsWanted = false;
  /// Counts the layouts (doItemsLayout(), updateGeometries()) under way.
  int Layouts = 0;
  /// Takes the buttons from the row of \a row (deleted at once unless in use).
  void releaseRowButtons(const QModelIndex& row);
  /// The rows (first column) that have row buttons.
  QSet<QPersistentModelIndex> RowButtonRows;
  /// Whether the view has been shown. A view that was shown and is hidden
  /// makes no row buttons (it may be hidden because a window around it is
  /// being deleted); one never shown makes them, for its rows in the
  /// viewport it would have.
  bool ShownOnce = false;
  /// The row button whose click or menu request is being handled: a
  /// syncRowButtons() meanwhile deletes it later, not at once.
  QPointer<QWidget> RowButtonInUse;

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

  /// Rectangles of the row-button cells, found by syncRowButtons() in its
  /// pass over the rows in the viewport, used while the index widgets are
  /// placed (RowButtonRectsActive).
  QHash<QModelIndex, QRect> RowButtonRects;
  bool RowButtonRectsActive = false;
  /// Counts the placements of the index widgets.
  int EditorGeometryPasses = 0;
  /// While the index widgets are placed after syncRowButtons() made row
  /// buttons: the row height the view had before them (-1 otherwise). Each
  /// new index widget asks the view for a layout of all its rows, which the
  /// placement would carry out at once; doItemsLayout() only places the
  /// widgets and lays out the scroll bars and the header instead, when the
  /// rows keep their height.
  int RowHeightBeforeNewButtons = -1;
  /// While expandToDepth() expands or collapses the rows (GatherExpandedStates),
  /// the states the view tells the subject hierarchy node (item, expanded),
  /// told afterwards in the order of the item IDs. The base class tells each
  /// row in no particular order; the node finds an item by its ID in an
  /// ordered tree, and finds the next ID right after the one before far
  /// faster than a random one.
  bool GatherExpandedStates = false;
  std::vector<std::pair<vtkIdType, bool>> GatheredExpandedStates;
  /// Tells the node the state of the row of \a index (gathers it while
  /// GatherExpandedStates).
  void tellExpandedState(const QModelIndex& index, bool expanded);
  /// Tells the node the gathered states and forgets them.
  void tellGatheredExpandedStates();
  /// Whether \a index is a cell of the row buttons' columns.
  bool isRowButtonCell(const QModelIndex& index) const;
};

#endif
