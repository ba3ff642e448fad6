// Tests of the subject hierarchy tree view: the hierarchy shown, current
// items and their publication, root item, filters, row buttons and
// visibility, colour editing, context menus, rename and delete (asking
// before a branch goes), node creation and highlighting.

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qSubjectHierarchyTestSupport.h"

#include <ctkColorDialog.h>

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItem>
#include <qTarnelTerminologyNavigatorWidget.h>

#include <ctkColorPickerButton.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <vtkCallbackCommand.h>
#include <vtkKSDLEventIds.h>

#include <algorithm>
#include <memory>

namespace
{
/// A tree view whose questions are answered by the test and whose menus are
/// recorded instead of shown.
class AnsweringTreeView : public qKSDLSubjectHierarchyTreeView
{
public:
  // getNameFromDialog() returns this even when NameAccepted is false. A cancelled question thus
  // still delivers a text, and rename() can show that the view goes by the ok flag and not by the
  // returned string.
  QString NewName;
  bool NameAccepted = true;
  int NameQuestions = 0;
  // With the default "No", a deleted branch loses its top item while its children stay in the
  // hierarchy, as the "no" row of deleteAsksForBranches() shows. A test that wants the whole
  // branch gone has to set Yes or YesToAll first.
  QMessageBox::StandardButton DeleteAnswer = QMessageBox::No;
  int DeleteQuestions = 0;
  // Null after openMenuAt() means that the view never got as far as execMenu(). contextMenus()
  // relies on this to show that switched-off menus stay away.
  QMenu* ShownMenu = nullptr;
  QStringList ShownEntries;
  /// The plug-in handler's current items while the menu was shown: the
  /// items the plug-ins' actions work on.
  QList<vtkIdType> HandlerItemsWhenShown;

  /// The visible entries of the menu last shown ("-" for separators).
  void openMenuAt(const QModelIndex& proxyIndex)
  {
    // Both records are emptied before each try, since execMenu() may not be reached; otherwise the
    // menu of an earlier call would pass for the result of this one.
    this->ShownMenu = nullptr;
    this->ShownEntries.clear();
    const QRect rect = this->visualRect(proxyIndex);
    // An invalid index has no rectangle, so it stands for empty space: a point 5 pixels from the
    // left and 2 above the bottom edge of the viewport. This hits empty space only while the rows
    // end above that point, so the view has to be large enough for its rows. For a valid index the
    // row has to be laid out, or its rectangle is empty as well.
    this->onCustomContextMenu(proxyIndex.isValid() ? rect.center() : QPoint(5, this->viewport()->height() - 2));
  }

protected:
  // Stands in for a modal dialog, which would block the test. The question is counted and its
  // title and text are kept, so a test can check both how often and what the view asked; the
  // answer is whatever NewName and NameAccepted hold at the moment of the call.
  QString getNameFromDialog(const QString& title, const QString& text, bool* ok) override
  {
    ++this->NameQuestions;
    this->LastTitle = title;
    this->LastText = text;
    *ok = this->NameAccepted;
    return this->NewName;
  }
  QMessageBox::StandardButton askDeleteChildren() override
  {
    // Counted even when the answer is "No", so a test can tell "not asked" from "asked and
    // declined".
    ++this->DeleteQuestions;
    return this->DeleteAnswer;
  }
  // Called by the view when its menu is filled and ready to open. The entries are read here and
  // not later, because the view fills and hides actions anew for each right-click, and the menu
  // object itself is the same one for many rows.
  void execMenu(QMenu* menu, const QPoint& globalPosition) override
  {
    Q_UNUSED(globalPosition);
    this->ShownMenu = menu;
    // Taken at the moment in which a user could trigger an action. Read after openMenuAt() has
    // returned, the handler's items could already be different ones, and the test would miss a
    // menu that worked on the wrong row.
    this->HandlerItemsWhenShown = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
    for (QAction* action : menu->actions())
    {
      // Separators are sorted out before visibility is looked at, since a separator can be a
      // visible action too and would otherwise enter the list with its own text instead of "-".
      if (action->isSeparator())
      {
        this->ShownEntries << "-";
      }
      else if (action->isVisible())
      {
        this->ShownEntries << action->text();
      }
    }
  }

public:
  // Holds the title of the last name question, and LastText its text. rename() compares them with
  // "Rename Volume" and "Volume", which shows that the dialog is offered the current name to start
  // from.
  QString LastTitle;
  QString LastText;
};

/// Counts the batch processing starts of a scene.
struct BatchCounter
{
  int Starts = 0;
  vtkNew<vtkCallbackCommand> Command;
  // SetCallback() takes a plain function pointer, so the lambda captures nothing and gets the
  // counter back through the client data. Only batches that start after the construction are
  // counted; a test therefore makes its counter after its set-up and right before the call it
  // measures.
  explicit BatchCounter(vtkKSDLScene* scene)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<BatchCounter*>(clientData)->Starts; });
    scene->AddObserver(vtkKSDL::SceneStartBatchProcessEvent, this->Command);
  }
};
/// A view that can also place its index widgets the way the base class does,
/// and counts its complete layouts.
class BasePlacementTreeView : public qKSDLSubjectHierarchyTreeView
{
public:
  // The qualified call goes past the override in the derived view and runs Qt's own placement of
  // the index widgets. A test records where the view put its buttons, calls this and compares: any
  // difference means that the view's shortcut strays from the base class.
  void placeIndexWidgetsByBaseClass() { this->QTreeView::updateEditorGeometries(); }
  // Also goes past the override, so that the width the view reports for a column can be compared
  // with the one Qt works out.
  int baseSizeHintForColumn(int column) const { return this->QTreeView::sizeHintForColumn(column); }
  // Makes the protected updateGeometries() callable, so that a test can bring scroll bars and
  // widget positions up to date without a pass of the event loop.
  void layOut() { this->updateGeometries(); }
  void doItemsLayout() override
  {
    // Counted before the call is passed on. The layout itself still has to run in the view's own
    // class, or the rows would have no positions and the tests nothing to look at.
    ++this->Layouts;
    this->qKSDLSubjectHierarchyTreeView::doItemsLayout();
  }
  int Layouts = 0;
};

/// A header that counts its layouts: the tree view lays its header out at
/// the end of every layout of all its rows.
class LayoutCountingHeader : public QHeaderView
{
public:
  LayoutCountingHeader()
    : QHeaderView(Qt::Horizontal)
  {
  }
  void doItemsLayout() override
  {
    // Used where the number of full layouts matters but BasePlacementTreeView::Layouts is not the
    // measure: newRowButtonsLayRowsOutOnlyWhenTheyGrow() compares this count before and after an
    // expansion and a scroll.
    ++this->Layouts;
    this->QHeaderView::doItemsLayout();
  }
  int Layouts = 0;
};

/// Counts the polish requests that reach tool buttons.
struct PolishRequestCounter : public QObject
{
  int Count = 0;
  bool eventFilter(QObject* object, QEvent* event) override
  {
    // The filter sits on the application object and so sees the events of every object in the
    // process. The cast keeps the polish requests of the view, its header and other widgets out of
    // the count.
    if (event->type() == QEvent::PolishRequest && qobject_cast<QToolButton*>(object))
    {
      ++this->Count;
    }
    // False lets the event travel on to its receiver. With true the buttons would never be
    // polished, and the test would change what it measures.
    return false;
  }
};

/// Where every row button of a view is and whether it is hidden (the
/// buttons the view has let go are deleted first).
QMap<QToolButton*, QPair<QRect, bool>> rowButtonPlacements(QTreeView& view)
{
  // A button released with deleteLater() stays a child of the viewport until its deferred delete
  // is delivered, and processEvents() alone does not promise to deliver it. Without this line such
  // buttons would turn up in the result and spoil every count made from it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QMap<QToolButton*, QPair<QRect, bool>> placements;
  // Index widgets are direct children of the viewport. Looking no deeper keeps out tool buttons
  // that may sit inside other widgets.
  for (QToolButton* button : view.viewport()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
  {
    // The button's address is the key, so two equal maps mean the same buttons at the same places,
    // not merely as many. isHidden() is used because it tells whether the button itself was
    // hidden; isVisible() would also be false for each button of a view that is not shown.
    placements.insert(button, qMakePair(button->geometry(), button->isHidden()));
  }
  return placements;
}

/// The items of the rows of a view that lie in its viewport, top down.
QList<vtkIdType> itemsInViewport(qKSDLSubjectHierarchyTreeView& view)
{
  QList<vtkIdType> items;
  // Starts at the row under the top left corner and walks down until a row begins below the
  // viewport. Rows cut off at either edge count as shown: in an unscrolled viewport 190 high with
  // rows of 20, the row from 180 to 200 is the last one taken. An empty view yields an invalid
  // first index and so an empty list.
  for (QModelIndex row = view.indexAt(QPoint(0, 0));
       row.isValid() && view.visualRect(row).top() < view.viewport()->height(); row = view.indexBelow(row))
  {
    items << view.sortFilterProxyModel()->subjectHierarchyItemFromIndex(row);
  }
  return items;
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in "_data" is no
// test of its own but fills the table for the slot of the same name, which then runs once per row;
// cleanup() runs after each of these runs. Because the Q_OBJECT class lives in a source file, the
// generated .moc has to be included at the end of that file.
class qKSDLSubjectHierarchyTreeViewTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void construction();
  void hierarchyShown();
  void currentItems();
  void noneRowSelection();
  void rootItem();
  void filtersForwarded();
  void rowButtons();
  void rowButtonSize();
  void rowButtonsOnlyInViewport();
  void rowButtonsPolishedWhenMade();
  void rowButtonsWaitWhileHidden();
  void rowsMadeInOnePassLayOutOnce();
  void visibilityOfSelection();
  void largeBranchVisibilityIsBatched_data();
  void largeBranchVisibilityIsBatched();
  void spaceTogglesEachSelectedItem();
  void colorPicker();
  void terminologySelector();
  void rename();
  void renameChangesOneRow();
  void deleteAsksForBranches_data();
  void deleteAsksForBranches();
  void deleteSkipsSceneItem();
  void contextMenus();
  void menuActsOnTheRightClickedRow_data();
  void menuActsOnTheRightClickedRow();
  void pluginLists();
  void pluginRegisteredLater();
  void selectPlugin();
  void addNode();
  void referenceHighlight();
  void dicomReferenceHighlight_data();
  void dicomReferenceHighlight();
  void highlightWaitsForImport();
  void transformHighlight();
  void findFirstNodeByClass();
  void cancelledDragKeepsEditsWorking();
  void sceneClose();
  void sceneCloseAnnouncesClearedSelection_data();
  void sceneCloseAnnouncesClearedSelection();
  void sceneCloseWithoutSelectionAnnouncesNothing();
  void batchRemovingSelectionPublishesOnce();
  void batchKeepsSelection();
  void rowsAddedInABatch();
  void newRowButtonsLayRowsOutOnlyWhenTheyGrow_data();
  void newRowButtonsLayRowsOutOnlyWhenTheyGrow();
  void expandToDepthTellsTheNode();
};

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::cleanup()
{
  // Removes the whole settings group, since settings outlive the test that writes them.
  // construction() stores UseTerminologySelector as false; left in place, that value would make
  // its own check for the default fail on the next run and change how later tests open the colour
  // editor.
  QSettings().remove("SubjectHierarchy");
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::construction()
{
  // The fixture comes before the view here and in the other tests. Locals are destroyed in reverse
  // order, so the view goes while the scene and the hierarchy node it shows still exist.
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  QVERIFY(view.model());
  QVERIFY(view.sortFilterProxyModel());
  // view.model() hides QTreeView::model() and returns the source model, while Qt's tree works on
  // the proxy. Indexes for isExpanded(), indexWidget() or visualRect() must therefore come from
  // the proxy; an index of the source model belongs to another model and finds nothing there.
  QCOMPARE(view.QTreeView::model(), static_cast<QAbstractItemModel*>(view.sortFilterProxyModel()));
  QCOMPARE(view.sortFilterProxyModel()->sourceModel(), static_cast<QAbstractItemModel*>(view.model()));
  QCOMPARE(view.indentation(), 8);
  QCOMPARE(view.dragDropMode(), QAbstractItemView::InternalMove);
  QVERIFY(view.multiSelection());
  QVERIFY(!view.descriptionColumnVisible());
  QVERIFY(view.visibilityColumnVisible());
  QVERIFY(view.idColumnVisible());
  QVERIFY(view.colorColumnVisible());
  QVERIFY(view.transformColumnVisible());
  QVERIFY(view.contextMenuEnabled());
  QVERIFY(view.highlightReferencedItems());
  QVERIFY(!view.addNodeMenuActionVisible());
  QCOMPARE(view.contextMenuPolicy(), Qt::CustomContextMenu);
  QVERIFY(view.findChild<QMenu*>("nodeMenuTreeView"));
  QVERIFY(view.findChild<QMenu*>("sceneMenuTreeView"));
  QVERIFY(view.findChild<QMenu*>("visibilityMenuTreeView"));
  QVERIFY(view.findChild<QMenu*>("transformMenuTreeView"));
  QCOMPARE(view.header()->sectionResizeMode(view.model()->nameColumn()), QHeaderView::Stretch);
  QCOMPARE(view.header()->sectionResizeMode(view.model()->visibilityColumn()), QHeaderView::ResizeToContents);
  // Without a scene the current item is 0. This differs from a view with a scene and an empty
  // selection, which reports the scene item, as currentItems() checks.
  QCOMPARE(view.currentItem(), vtkIdType(0));
  QVERIFY(!view.subjectHierarchyNode());
  view.setDescriptionColumnVisible(true);
  QVERIFY(view.descriptionColumnVisible());
  view.setIdColumnVisible(false);
  QVERIFY(!view.idColumnVisible());
  view.setMultiSelection(false);
  QVERIFY(!view.multiSelection());
  // The default has to be read before the setter is called, because the setter writes to the
  // settings. The last check reads the settings directly to show that the choice is stored and not
  // just held by this view.
  QVERIFY(view.useTerminologySelector());
  view.setUseTerminologySelector(false);
  QVERIFY(!view.useTerminologySelector());
  QVERIFY(!QSettings().value("SubjectHierarchy/UseTerminologySelector").toBool());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::hierarchyShown()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  QCOMPARE(view.ksdlScene(), fixture.Scene.GetPointer());
  QCOMPARE(view.subjectHierarchyNode(), fixture.Node);
  QCOMPARE(view.rootItem(), fixture.Node->GetSceneItemID());
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  // The top rows are the scene's children.
  QCOMPARE(view.rootIndex(), proxy->subjectHierarchySceneIndex());
  // The three top rows are Patient, Folder and Text, in that order. Many later checks lean on the
  // rest of the fixture too: Study lies under Patient and holds Volume and Model, and Folder holds
  // Linear.
  QCOMPARE(proxy->rowCount(view.rootIndex()), 3);
  QCOMPARE(proxy->index(0, 0, view.rootIndex()).data().toString(), QString("Patient"));
  QCOMPARE(proxy->index(2, 0, view.rootIndex()).data().toString(), QString("Text"));
  // Expanded (the node keeps the state of every item).
  QVERIFY(view.isExpanded(proxy->indexFromSubjectHierarchyItem(fixture.Patient)));
  QVERIFY(view.isExpanded(proxy->indexFromSubjectHierarchyItem(fixture.Study)));
  // Counts the rows at all levels: Patient, Study, Volume, Model, Folder, Linear and Text. The
  // scene item is the root and not a row here, so it is not counted.
  QCOMPARE(view.displayedItemCount(), 7);
  // Expansion has to agree on both sides: the view's row and the state kept in the node.
  // Collapsing and expanding through the view must both reach the node, because a row that is
  // filled again takes its state from there.
  view.collapseItem(fixture.Study);
  QVERIFY(!view.isExpanded(proxy->indexFromSubjectHierarchyItem(fixture.Study)));
  QVERIFY(!fixture.Node->GetItemExpanded(fixture.Study));
  view.expandItem(fixture.Study);
  QVERIFY(fixture.Node->GetItemExpanded(fixture.Study));
  // A new item appears in its place.
  vtkKSDLNode* added = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Added");
  // Study already has Volume in row 0 and Model in row 1, so the new item is expected in row 2. No
  // event loop pass comes between, so the row has to be there as soon as CreateItem() returns.
  const vtkIdType addedItem = fixture.Node->CreateItem(fixture.Study, added);
  const QModelIndex addedIndex = proxy->indexFromSubjectHierarchyItem(addedItem);
  QVERIFY(addedIndex.isValid());
  QCOMPARE(addedIndex.row(), 2);
  QCOMPARE(addedIndex.parent(), proxy->indexFromSubjectHierarchyItem(fixture.Study));
  // A mouse press without a hierarchy does nothing.
  qKSDLSubjectHierarchyTreeView empty;
  // A press makes the view look for an item under the cursor. With no scene set there is neither a
  // node nor a row, and the current item has to stay 0 without a crash.
  QTest::mousePress(empty.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QCOMPARE(empty.currentItem(), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::currentItems()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  QSignalSpy itemChanged(&view, SIGNAL(currentItemChanged(vtkIdType)));
  QSignalSpy itemsChanged(&view, SIGNAL(currentItemsChanged(QList<vtkIdType>)));
  QSignalSpy nodeChanged(&view, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  // One call has to reach four places: the view's own state, the item signal, the node signal and
  // the plug-in handler, whose current item decides what plug-in actions work on.
  view.setCurrentItem(fixture.Volume);
  QCOMPARE(view.currentItem(), fixture.Volume);
  QCOMPARE(view.currentNode(), static_cast<vtkKSDLNode*>(fixture.VolumeNode));
  QCOMPARE(itemChanged.last().first().value<vtkIdType>(), fixture.Volume);
  QCOMPARE(nodeChanged.last().first().value<vtkKSDLNode*>(), static_cast<vtkKSDLNode*>(fixture.VolumeNode));
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem(), fixture.Volume);

  // Items the filter hides are left out; rows in both sets stay untouched.
  view.setNodeTypes(QStringList() << "vtkKSDLVolumeNode"
                                  << "vtkKSDLModelNode");
  // Selects Volume again under the new filter, before the spy is made. The spy then sees the next
  // call alone, starting from a selection known to be just Volume.
  view.setCurrentItem(fixture.Volume);
  QSignalSpy selection(view.selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)));
  view.setCurrentItems(QList<vtkIdType>() << fixture.Volume << fixture.Text << fixture.Model);
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << fixture.Volume << fixture.Model);
  // Volume is in the old and the new selection, Text is filtered out, so the only change is that
  // Model comes in. One signal with an empty deselected part proves this; clearing first and
  // selecting afterwards would report Volume as deselected.
  QCOMPARE(selection.count(), 1);
  QVERIFY(selection.first().at(1).value<QItemSelection>().isEmpty());
  vtkNew<vtkIdList> ids;
  view.currentItems(ids);
  QCOMPARE(ids->GetNumberOfIds(), vtkIdType(2));
  // With several items selected the handler has no single current item and reports 0. Code that
  // asks for currentItem() must be ready for that and use the list instead.
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem(), vtkIdType(0));

  // Nothing selected: the scene item is published.
  view.clearSelection();
  QCOMPARE(view.currentItem(), fixture.Node->GetSceneItemID());
  QVERIFY(!view.currentNode() || view.currentNode() == nullptr);
  view.setCurrentNode(fixture.ModelNode);
  QCOMPARE(view.currentItem(), fixture.Model);
  // ignoreMessage() has to come before the call that logs. It also works as a check: the test
  // fails if the announced message never arrives, so a null list that was silently accepted would
  // be noticed.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid item list"));
  view.setCurrentItems(static_cast<vtkIdList*>(nullptr));
  QVERIFY(itemsChanged.count() >= 3);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::noneRowSelection()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  // Switches on the extra "None" row before the scene is set, so that it is there from the first
  // filling on.
  view.setNoneEnabled(true);
  QVERIFY(view.noneEnabled());
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Text);
  view.clearSelection();
  // With a "None" row an empty selection means "nothing", so 0 is published. The same step without
  // that row publishes the scene item.
  QCOMPARE(view.currentItem(), vtkIdType(0));
  // The "None" row together with real items publishes the real items only.
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  // The "None" row is the first child of the scene index, ahead of the real top rows. A test with
  // this row switched on must not take row 0 for Patient.
  const QModelIndex none = proxy->index(0, 0, proxy->subjectHierarchySceneIndex());
  view.selectionModel()->select(none, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << 0);
  // Select without Clear adds Text to the selection, so both rows are now selected in Qt's
  // selection model. The published list still holds Text alone, as the 0 of the "None" row is
  // dropped once a real item is there.
  view.selectionModel()->select(proxy->indexFromSubjectHierarchyItem(fixture.Text),
    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << fixture.Text);
  view.setNoneDisplay("Nothing");
  QCOMPARE(view.noneDisplay(), QString("Nothing"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rootItem()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  view.setRootItem(fixture.Study);
  QCOMPARE(view.rootItem(), fixture.Study);
  // With Study as the root its two children become the top rows. Study itself is no row, which is
  // why displayedItemCount() gives 2 and not 3.
  QCOMPARE(proxy->rowCount(view.rootIndex()), 2);
  QCOMPARE(view.displayedItemCount(), 2);
  // Shown as a row: the item alone with its subtree, its siblings hidden.
  view.setRootItem(fixture.Folder);
  // Qt never draws the root index itself. To show Folder as a row, the view has to be rooted one
  // level higher with the siblings hidden: rowCount() is 1 for Folder, and the count of 2 is
  // Folder plus Linear.
  view.setShowRootItem(true);
  QCOMPARE(view.rootItem(), fixture.Folder);
  QCOMPARE(proxy->rowCount(view.rootIndex()), 1);
  QCOMPARE(proxy->index(0, 0, view.rootIndex()).data().toString(), QString("Folder"));
  QCOMPARE(view.displayedItemCount(), 2);
  // The scene item as a row.
  view.setRootItem(fixture.Node->GetSceneItemID());
  // The scene item is the top row of the proxy, and its parent is the invalid index. Showing it as
  // a row thus needs an invalid root index, although rootItem() still names the scene item.
  QVERIFY(!view.rootIndex().isValid());
  QCOMPARE(view.rootItem(), fixture.Node->GetSceneItemID());
  QCOMPARE(proxy->index(0, 0, view.rootIndex()).data().toString(), QString("Scene"));
  view.setShowRootItem(false);
  QCOMPARE(view.rootIndex(), proxy->subjectHierarchySceneIndex());
  // The root survives a rebuild.
  view.setRootItem(fixture.Patient);
  // An empty batch is enough to make the view go through its restoring steps at the end. The root
  // is compared as an item and as a freshly looked-up index, since an index taken before the batch
  // need not be valid after it.
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  QCOMPARE(view.rootItem(), fixture.Patient);
  QCOMPARE(view.rootIndex(), proxy->indexFromSubjectHierarchyItem(fixture.Patient));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::filtersForwarded()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  view.setNameFilter("model");
  QCOMPARE(proxy->nameFilter(), QString("model"));
  QCOMPARE(view.nameFilter(), QString("model"));
  QCOMPARE(view.displayedItemCount(), 4);
  view.setNameFilter("");
  view.setLevelFilter(QStringList() << "Study");
  QCOMPARE(proxy->levelFilter(), QStringList() << "Study");
  view.setLevelFilter(QStringList());
  view.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  QCOMPARE(view.nodeTypes(), QStringList() << "vtkKSDLTextNode");
  // The type filter bears on items with a data node. Of the seven rows Volume, Model and Linear
  // go, while Text stays and so do Patient, Study and Folder, which makes 4. Hiding text nodes as
  // well takes the count to 3.
  QCOMPARE(view.displayedItemCount(), 4);
  view.setHideChildNodeTypes(QStringList() << "vtkKSDLTextNode");
  QCOMPARE(view.hideChildNodeTypes(), QStringList() << "vtkKSDLTextNode");
  QCOMPARE(view.displayedItemCount(), 3);
  view.setNodeTypes(QStringList());
  view.setHideChildNodeTypes(QStringList());
  fixture.Node->SetItemAttribute(fixture.Model, "Kind", "x");
  // The last argument makes this an exclusion: Model carries the attribute "Kind" and leaves the
  // seven rows, so 6 remain. The empty value stands for any value of that attribute.
  view.addItemAttributeFilter("Kind", QString(), false);
  QCOMPARE(view.excludeItemAttributeNamesFilter(), QStringList() << "Kind");
  QCOMPARE(view.displayedItemCount(), 6);
  view.removeItemAttributeFilter("Kind", false);
  QCOMPARE(view.displayedItemCount(), 7);
  fixture.TextNode->SetAttribute("Tag", "1");
  view.addNodeAttributeFilter("Tag", "1", false);
  QCOMPARE(view.displayedItemCount(), 6);
  view.removeNodeAttributeFilter("Tag", "1", false, QString());
  view.setIncludeNodeAttributeNamesFilter(QStringList() << "Tag");
  QCOMPARE(view.includeNodeAttributeNamesFilter(), QStringList() << "Tag");
  view.setIncludeNodeAttributeNamesFilter(QStringList());
  // The old filter call goes through two deprecated setters, and each logs its own warning. An
  // ignoreMessage() covers one message, so two are announced here and two more for the removal
  // below.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeNameFilter is deprecated.*"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeValueFilter is deprecated.*"));
  view.setAttributeFilter("Kind", "x");
  QCOMPARE(view.attributeNameFilter(), QString("Kind"));
  QCOMPARE(view.attributeValueFilter(), QString("x"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeNameFilter is deprecated.*"));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Attribute value filter must be set after.*"));
  view.removeAttributeFilter();
  QCOMPARE(view.attributeNameFilter(), QString());
  QCOMPARE(view.displayedItemCount(), 7);
  // The root item is applied again after every filter change.
  QCOMPARE(view.rootIndex(), proxy->subjectHierarchySceneIndex());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowButtons()
{
  qSubjectHierarchyScene fixture;
  // Colours are given to the fake plug-in before the view sees the scene, because the first
  // buttons are made from them. Red is opaque and yields a swatch; the alpha of 0 for Volume
  // yields none.
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  fixture.Plugin->Colors[fixture.Volume] = QColor(0, 0, 0, 0);
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  const int visibilityColumn = view.model()->visibilityColumn();
  const int colorColumn = view.model()->colorColumn();
  // The buttons are made on the next pass of the event loop.
  QCoreApplication::processEvents();
  // Looks the button up anew on every call, since the view may replace or drop buttons at any
  // time. Both a cell without a widget and a widget of another kind come out as null.
  auto button = [&](vtkIdType itemID, int column) {
    return qobject_cast<QToolButton*>(view.indexWidget(proxy->indexFromSubjectHierarchyItem(itemID, column)));
  };
  QToolButton* eye = button(fixture.Model, visibilityColumn);
  QVERIFY(eye);
  QCOMPARE(eye->property("itemID").toLongLong(), static_cast<long long>(fixture.Model));
  QVERIFY(eye->autoRaise());
  QVERIFY(!eye->icon().isNull());
  QVERIFY(button(fixture.Folder, visibilityColumn));
  // A colour swatch for the item with an opaque colour only.
  QToolButton* swatch = button(fixture.Model, colorColumn);
  QVERIFY(swatch);
  QVERIFY(swatch->property("persistentIndex").value<QPersistentModelIndex>().isValid());
  QVERIFY(!button(fixture.Volume, colorColumn));
  QVERIFY(!button(fixture.Folder, colorColumn));
  // A colour that becomes opaque gets a swatch at the next data change.
  fixture.Plugin->Colors[fixture.Volume] = QColor(Qt::green);
  // ItemModified() tells the model about a colour that changed inside the plug-in. The swatch has
  // to appear or vanish during that call, as no event loop pass follows; only newly inserted rows
  // wait for one.
  fixture.Node->ItemModified(fixture.Volume);
  QVERIFY(button(fixture.Volume, colorColumn));
  fixture.Plugin->Colors[fixture.Model] = QColor(0, 0, 0, 0);
  fixture.Node->ItemModified(fixture.Model);
  QVERIFY(!button(fixture.Model, colorColumn));

  // Clicking the eye toggles the item's visibility; the icon follows.
  const qint64 shownKey = button(fixture.Folder, visibilityColumn)->icon().cacheKey();
  button(fixture.Folder, visibilityColumn)->click();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 0);
  QVERIFY(button(fixture.Folder, visibilityColumn)->icon().cacheKey() != shownKey);
  button(fixture.Folder, visibilityColumn)->click();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 1);

  // Many rows inserted at once get their buttons in one pass, those in the
  // viewport: the last one is below it until the view scrolls to it.
  for (int i = 0; i < 50; ++i)
  {
    fixture.Node->CreateFolderItem(fixture.Folder, QString("Many %1").arg(i).toStdString());
  }
  // Linear already sits at position 0 under Folder, so the fifty new folders take positions 1 to
  // 50.
  const vtkIdType first = fixture.Node->GetItemByPositionUnderParent(fixture.Folder, 1);
  const vtkIdType last = fixture.Node->GetItemByPositionUnderParent(fixture.Folder, 50);
  // Right after the insertion the rows exist but have no buttons. If this check failed, buttons
  // would be made row by row again, and adding many items would cost a pass over the view for
  // each.
  QVERIFY(!button(first, visibilityColumn));
  QCoreApplication::processEvents();
  QVERIFY(button(first, visibilityColumn));
  QVERIFY(!itemsInViewport(view).contains(last));
  QVERIFY(!button(last, visibilityColumn));
  // Scrolling makes the buttons at once, without an event loop pass, and takes them from the rows
  // that left the viewport: Patient at the top has lost its eye by then.
  view.scrollTo(proxy->indexFromSubjectHierarchyItem(last));
  QVERIFY(itemsInViewport(view).contains(last));
  QVERIFY(button(last, visibilityColumn));
  QVERIFY(!itemsInViewport(view).contains(fixture.Patient));
  QVERIFY(!button(fixture.Patient, visibilityColumn));
  // The button of a row scrolled into view works like the others.
  button(last, visibilityColumn)->click();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(last), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowButtonSize()
{
  qSubjectHierarchyScene fixture;
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  QWidget window;
  // The parent window owns the view and deletes it at the end of the test, which is still before
  // the fixture goes.
  qKSDLSubjectHierarchyTreeView* view = new qKSDLSubjectHierarchyTreeView(&window);
  view->resize(400, 300);
  view->setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view->sortFilterProxyModel();
  QToolButton* eye = qobject_cast<QToolButton*>(
    view->indexWidget(proxy->indexFromSubjectHierarchyItem(fixture.Model, view->model()->visibilityColumn())));
  QToolButton* swatch = qobject_cast<QToolButton*>(
    view->indexWidget(proxy->indexFromSubjectHierarchyItem(fixture.Model, view->model()->colorColumn())));
  QVERIFY(eye && swatch);
  // The size of a button without padding around its icon.
  QToolButton styled;
  styled.setAutoRaise(true);
  const int iconSize = view->style()->pixelMetric(QStyle::PM_SmallIconSize);
  styled.setIconSize(QSize(iconSize, iconSize));
  styled.setStyleSheet("QToolButton { padding: 0px; }");
  QCOMPARE(eye->iconSize(), QSize(iconSize, iconSize));
  QCOMPARE(eye->sizeHint(), styled.sizeHint());
  QCOMPARE(eye->minimumSizeHint(), styled.minimumSizeHint());
  QCOMPARE(swatch->sizeHint(), styled.sizeHint());
  QVERIFY(eye->styleSheet().isEmpty());

  // Under a style sheet the buttons carry the padding rule themselves, so
  // that it applies together with the surrounding rules.
  window.setStyleSheet("QToolButton { border: 2px solid red; }");
  qKSDLSubjectHierarchyTreeView* styledView = new qKSDLSubjectHierarchyTreeView(&window);
  styledView->resize(400, 300);
  styledView->setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  eye = qobject_cast<QToolButton*>(
    styledView->indexWidget(styledView->sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model,
      styledView->model()->visibilityColumn())));
  QVERIFY(eye);
  QCOMPARE(eye->styleSheet(), QString("QToolButton { padding: 0px; }"));
  // This reference is a child of the window, so that the 2 pixel border rule applies to it just as
  // to the row buttons; a button without that parent would come out smaller. It is declared after
  // the window and thus destroyed first, which takes it off the window's list of children before
  // the window deletes them.
  QToolButton styledInWindow(&window);
  styledInWindow.setAutoRaise(true);
  styledInWindow.setIconSize(QSize(iconSize, iconSize));
  styledInWindow.setStyleSheet("QToolButton { padding: 0px; }");
  QCOMPARE(eye->sizeHint(), styledInWindow.sizeHint());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowButtonsOnlyInViewport()
{
  // Enough rows for a scroll bar.
  qSubjectHierarchyScene fixture;
  std::vector<vtkIdType> folders;
  std::vector<vtkIdType> volumes;
  // Four groups of twelve volumes make 52 rows, and with the seven of the fixture 59. Volume
  // number v of group g is found at volumes[12 * g + v], so volumes[12] is the first one of the
  // second group.
  for (int folder = 0; folder < 4; ++folder)
  {
    folders.push_back(
      fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Group " + std::to_string(folder)));
    for (int volume = 0; volume < 12; ++volume)
    {
      vtkKSDLNode* node = fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Series");
      volumes.push_back(fixture.Node->CreateItem(folders.back(), node));
      fixture.Plugin->Colors[volumes.back()] = QColor(10 * volume, 100, 200);
    }
  }
  BasePlacementTreeView view;
  view.resize(400, 300);
  view.show();
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  const int visibilityColumn = view.model()->visibilityColumn();
  const int colorColumn = view.model()->colorColumn();
  auto button = [&](vtkIdType itemID, int column) {
    return qobject_cast<QToolButton*>(view.indexWidget(proxy->indexFromSubjectHierarchyItem(itemID, column)));
  };
  // Guards the test itself: if all rows fitted into the viewport, each of them would rightly have
  // its buttons and the checks for missing ones would mean nothing.
  QVERIFY(view.verticalScrollBar()->maximum() > 0);

  // After each kind of change: the rows in the viewport, and those only,
  // have their buttons (a volume an eye and a swatch, a group an eye), each
  // where the base class puts it, shown or hidden as it would have it.
  std::vector<vtkIdType> items;
  fixture.Node->GetItemChildren(fixture.Node->GetSceneItemID(), items, true);
  // Run after every change of the view. Rows outside the viewport must have no button in either
  // column, and rows inside must have an eye, plus a swatch if they are one of the coloured
  // volumes. Then position and hidden state are compared with Qt's own. A failing check leaves the
  // lambda only, so the test goes on but counts as failed.
  auto checkButtons = [&]() {
    view.layOut();
    const QList<vtkIdType> shown = itemsInViewport(view);
    // An empty or very short list would let the loop pass without having looked at any button.
    QVERIFY(shown.size() > 5);
    int expected = 0;
    for (vtkIdType item : items)
    {
      if (!shown.contains(item))
      {
        QVERIFY(!button(item, visibilityColumn));
        QVERIFY(!button(item, colorColumn));
        continue;
      }
      QVERIFY(button(item, visibilityColumn));
      expected += 1 + (button(item, colorColumn) ? 1 : 0);
      const bool volume = std::find(volumes.begin(), volumes.end(), item) != volumes.end();
      QCOMPARE(button(item, colorColumn) != nullptr, volume);
    }
    // The total catches what the lookup by index cannot: a button that still lies in the viewport
    // although no row refers to it any more. Expected is one per shown row plus one per swatch
    // counted above.
    const QMap<QToolButton*, QPair<QRect, bool>> placed = rowButtonPlacements(view);
    QCOMPARE(placed.size(), expected);
    // Lets Qt place the same buttons again. If the map is unchanged afterwards, the view had
    // already put each one exactly where the base class would.
    view.placeIndexWidgetsByBaseClass();
    QCOMPARE(rowButtonPlacements(view), placed);
    // The button and transform columns are as wide as the base class would
    // measure them over every row.
    for (int column : { visibilityColumn, colorColumn, view.model()->transformColumn() })
    {
      // The view does not keep a widget for each row, so it has to find these widths in another
      // way than by asking all widgets. A mismatch would make the columns jump in width while the
      // user scrolls.
      QCOMPARE(view.sizeHintForColumn(column), view.baseSizeHintForColumn(column));
    }
  };
  checkButtons();
  QVERIFY(!button(volumes.back(), visibilityColumn));
  QVERIFY(button(volumes.front(), visibilityColumn));
  QVERIFY(!button(volumes.front(), visibilityColumn)->isHidden());
  QCOMPARE(button(volumes.front(), visibilityColumn)->geometry().center().y(),
    view.visualRect(proxy->indexFromSubjectHierarchyItem(volumes.front(), visibilityColumn)).center().y());

  // A collapsed group takes the buttons of its rows; the rows below move up
  // into the viewport and get theirs.
  view.collapseItem(folders[0]);
  QCoreApplication::processEvents();
  checkButtons();
  QVERIFY(!button(volumes.front(), visibilityColumn));
  QVERIFY(button(folders[1], visibilityColumn));
  QVERIFY(button(volumes[12], colorColumn));

  // Scrolling to the end: the last rows have their buttons, the first none.
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  QVERIFY(button(volumes.back(), visibilityColumn));
  QVERIFY(!button(folders[0], visibilityColumn));
  checkButtons();
  // The buttons of a row scrolled into view work.
  QVERIFY(button(volumes.back(), visibilityColumn));
  // The click changes the item, which fills its row again. The check that follows the visibility
  // shows that the button outlives this update or is replaced at once.
  button(volumes.back(), visibilityColumn)->click();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(volumes.back()), 0);
  QVERIFY(button(volumes.back(), visibilityColumn));

  // A hidden column, a resize and an expanded group again.
  view.setColorColumnVisible(false);
  // With the colour column hidden the swatches still exist but are hidden themselves, the same
  // state Qt would give them. They have to come back unhidden when the column does, which the last
  // check of the test covers.
  QCoreApplication::processEvents();
  checkButtons();
  QVERIFY(button(volumes.back(), colorColumn));
  QVERIFY(button(volumes.back(), colorColumn)->isHidden());
  view.setColorColumnVisible(true);
  view.resize(500, 200);
  view.expandItem(folders[0]);
  QCoreApplication::processEvents();
  checkButtons();
  view.scrollTo(proxy->indexFromSubjectHierarchyItem(volumes.back()));
  checkButtons();
  QVERIFY(button(volumes.back(), colorColumn));
  QVERIFY(!button(volumes.back(), colorColumn)->isHidden());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowButtonsPolishedWhenMade()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.show();
  PolishRequestCounter counter;
  // Installed before the scene is set, so that no request is missed from the moment the first
  // button is made.
  qApp->installEventFilter(&counter);
  view.setKSDLScene(fixture.Scene);
  // The pass that makes the buttons also delivers their polish requests:
  // none is left waiting in the event queue.
  QCoreApplication::processEvents();
  const int buttons = view.viewport()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size();
  // Seven rows with one eye each. No colour was given to the plug-in, so there are no swatches,
  // and all rows fit into the viewport.
  QCOMPARE(buttons, 7);
  QCOMPARE(counter.Count, buttons);
  QCoreApplication::processEvents();
  // A second pass must deliver nothing more. A higher number would mean that requests were still
  // queued after the first pass, or that buttons were polished twice.
  QCOMPARE(counter.Count, buttons);
  qApp->removeEventFilter(&counter);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowButtonsWaitWhileHidden()
{
  qSubjectHierarchyScene fixture;
  // Made on the heap because the test deletes the window itself while rows are still waiting for
  // buttons. The view is its child and goes with it.
  QWidget* window = new QWidget;
  qKSDLSubjectHierarchyTreeView* view = new qKSDLSubjectHierarchyTreeView(window);
  view->resize(400, 300);
  window->show();
  view->setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  const int visibilityColumn = view->model()->visibilityColumn();
  auto button = [&](vtkIdType itemID) {
    return view->indexWidget(view->sortFilterProxyModel()->indexFromSubjectHierarchyItem(itemID, visibilityColumn));
  };
  QVERIFY(button(fixture.Folder));
  // Rows added while the window is hidden get their buttons once it shows.
  window->hide();
  // The row is inserted while nobody can see it. The model takes it at once, but the view must
  // hold back its button through the event loop pass and catch up when the window is shown again.
  const vtkIdType added = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Added");
  QCoreApplication::processEvents();
  QVERIFY(!button(added));
  window->show();
  QCoreApplication::processEvents();
  QVERIFY(button(added));
  // A window deleted with rows that have no buttons yet: hiding the view on
  // the way makes none (a widget made in a window being deleted breaks it).
  fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Added last");
  delete window;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowsMadeInOnePassLayOutOnce()
{
  qSubjectHierarchyScene fixture;
  BasePlacementTreeView view;
  view.resize(400, 300);
  view.show();
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Taken once the first layout has settled. The count has to be the same after the loop, since no
  // event loop pass runs while the fifty nodes are made.
  const int layouts = view.Layouts;
  // As a script makes them: each node's item appears under the scene, at
  // the top of the viewport, and then moves into its folder.
  std::vector<vtkIdType> made;
  // Each round inserts a row at the top level and then moves it, which the model may turn into a
  // removal and an insertion. Handled at once, this would cost fifty or more layouts and leave
  // fifty buttons made for places the rows no longer have.
  for (int i = 0; i < 50; ++i)
  {
    vtkKSDLNode* node = fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Series");
    made.push_back(fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), node));
    fixture.Node->SetItemParent(made.back(), fixture.Folder);
  }
  // No row was laid out again, no button made or left behind meanwhile.
  QCOMPARE(view.Layouts, layouts);
  // Still the seven eyes of the fixture's rows: none was added for a new row, and none remains
  // from the short stay of a row under the scene.
  QCOMPARE(rowButtonPlacements(view).size(), 7);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const QList<vtkIdType> shown = itemsInViewport(view);
  int expected = 0;
  std::vector<vtkIdType> items;
  fixture.Node->GetItemChildren(fixture.Node->GetSceneItemID(), items, true);
  for (vtkIdType item : items)
  {
    QWidget* eye = view.indexWidget(
      view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(item, view.model()->visibilityColumn()));
    // Exactly the rows in the viewport have an eye. The two checks after the loop make sure that
    // at least one of the new rows is among them and that no button is left without a row.
    QCOMPARE(eye != nullptr, shown.contains(item));
    expected += eye ? 1 : 0;
  }
  QVERIFY(shown.contains(made.front()));
  QCOMPARE(rowButtonPlacements(view).size(), expected);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::visibilityOfSelection()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  // A folder and one of its children: the folder's branch is handled once.
  view.setCurrentItems(QList<vtkIdType>() << fixture.Study << fixture.Volume);
  view.hideSelectedItems();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 0);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Volume), 1);
  view.toggleVisibilityOfSelectedItems();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 1);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Volume), 1);
  // A partly visible item is hidden by a toggle.
  fixture.Node->SetItemDisplayVisibility(fixture.Study, 2);
  view.toggleVisibilityOfSelectedItems();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 0);
  view.showSelectedItems();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::largeBranchVisibilityIsBatched_data()
{
  QTest::addColumn<int>("descendants");
  QTest::addColumn<int>("batches");
  // The two rows lie on either side of the limit: up to ten descendants are changed without a
  // batch, from eleven on the change is wrapped in one. An off-by-one in the comparison makes one
  // of the two rows fail.
  QTest::newRow("ten descendants") << 10 << 0;
  QTest::newRow("eleven descendants") << 11 << 1;
}

void qKSDLSubjectHierarchyTreeViewTester::largeBranchVisibilityIsBatched()
{
  QFETCH(int, descendants);
  QFETCH(int, batches);
  qSubjectHierarchyScene fixture;
  const vtkIdType branch = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Branch");
  for (int i = 0; i < descendants; ++i)
  {
    fixture.Node->CreateFolderItem(branch, QString("Child %1").arg(i).toStdString());
  }
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(branch);
  // Made after the hierarchy, the view and the selection, so that batches started by the set-up
  // are not counted.
  BatchCounter counter(fixture.Scene);
  view.hideSelectedItems();
  QCOMPARE(counter.Starts, batches);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(branch), 0);
  // The view's selection survives the batch.
  QCOMPARE(view.currentItem(), branch);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::spaceTogglesEachSelectedItem()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItems(QList<vtkIdType>() << fixture.Study << fixture.Volume);
  // The space key takes another path than toggleVisibilityOfSelectedItems(). The same selection of
  // Study and Volume is used as in visibilityOfSelection(), but here Volume changes to 0 as well,
  // because a selected child is not left to its ancestor.
  QTest::keyClick(&view, Qt::Key_Space);
  // Each one by itself, the selected child included.
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 0);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Volume), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::colorPicker()
{
  qSubjectHierarchyScene fixture;
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  qKSDLSubjectHierarchyTreeView view;
  // With the terminology selector off, a click on the swatch asks for a plain colour. Otherwise
  // the modal terminology dialog would open, and nobody would be there to answer it.
  view.setUseTerminologySelector(false);
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  QToolButton* swatch = qobject_cast<QToolButton*>(view.indexWidget(
    view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model, view.model()->colorColumn())));
  QVERIFY(swatch);
  QColor offered;
  // The provider answers in place of the colour dialog. It notes the colour the dialog would have
  // opened with, which must be the item's red, and returns cyan as the user's choice.
  ctkColorDialog::setColorProvider(
    [&](const QColor& initial, QWidget*, const QString&, QColorDialog::ColorDialogOptions) {
      offered = initial;
      return QColor(Qt::cyan);
    });
  swatch->click();
  QCOMPARE(offered, QColor(Qt::red));
  QCOMPARE(fixture.Plugin->Colors.value(fixture.Model), QColor(Qt::cyan));
  // The chosen colour no longer follows the terminology.
  QVERIFY(!fixture.Plugin->LastMetadata.ColorAutoGenerated);
  // Shows that the flag really came with the metadata. The check before it could not tell a flag
  // set to false from one that was not given.
  QVERIFY(fixture.Plugin->LastMetadata.HasColorAutoGenerated);
  // Cancelled: nothing is written.
  const int calls = fixture.Plugin->SetColorCalls;
  // An invalid QColor is what a cancelled colour dialog returns. The count of SetColor calls is
  // compared rather than the colour, since writing the old colour again would also be wrong.
  ctkColorDialog::setColorProvider(
    [](const QColor&, QWidget*, const QString&, QColorDialog::ColorDialogOptions) { return QColor(); });
  // The swatch is looked up again, because the change to cyan updated the row and the earlier
  // pointer may refer to a button that is gone.
  qobject_cast<QToolButton*>(view.indexWidget(view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model,
                               view.model()->colorColumn())))
    ->click();
  QCOMPARE(fixture.Plugin->SetColorCalls, calls);
  // The provider is shared by the whole process. Left in place it would cancel every colour dialog
  // of the tests that follow.
  ctkColorDialog::setColorProvider(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::terminologySelector()
{
  qSubjectHierarchyScene fixture;
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  qKSDLSubjectHierarchyTreeView view;
  view.setUseTerminologySelector(true);
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  auto swatch = [&]() {
    return qobject_cast<QToolButton*>(view.indexWidget(
      view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model, view.model()->colorColumn())));
  };
  QVERIFY(swatch());
  // The selector opens on the item's colour; cancelled, nothing is written.
  QColor offered;
  const int calls = fixture.Plugin->SetColorCalls;
  // The click below opens a modal dialog and does not return until it is closed. The timer is
  // therefore started first; it fires inside the dialog's own event loop and finds the dialog
  // among the top-level widgets by the navigator it contains.
  QTimer::singleShot(0, [&offered]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (dialog && dialog->isVisible() && dialog->findChild<qTarnelTerminologyNavigatorWidget*>())
      {
        // The colour is read before the dialog is dismissed, while its button still exists. The
        // comparison itself waits until the click has returned, since a failing check in the
        // lambda would leave the dialog open.
        offered = dialog->findChild<ctkColorPickerButton*>("ColorPickerButton_RecommendedRGB")->color();
        dialog->reject();
      }
    }
  });
  swatch()->click();
  QCOMPARE(offered, QColor(Qt::red));
  QCOMPARE(fixture.Plugin->SetColorCalls, calls);
  // Accepted with a name and colour of the user's: both reach the item.
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (dialog && dialog->isVisible() && dialog->findChild<qTarnelTerminologyNavigatorWidget*>())
      {
        // Name and colour are put in as a user would, then the dialog is accepted. Both are
        // choices of the user, so the metadata has to carry the name and mark neither name nor
        // colour as generated from the terminology.
        dialog->findChild<QLineEdit*>("lineEdit_Name")->setText("Tumour");
        dialog->findChild<ctkColorPickerButton*>("ColorPickerButton_RecommendedRGB")->setColor(QColor(Qt::cyan));
        dialog->accept();
      }
    }
  });
  swatch()->click();
  // Asks for more calls than before, not for exactly one, so the view is free to write the name
  // and the colour in separate steps.
  QVERIFY(fixture.Plugin->SetColorCalls > calls);
  QCOMPARE(fixture.Plugin->Colors.value(fixture.Model), QColor(Qt::cyan));
  QCOMPARE(fixture.Plugin->LastMetadata.Name, QString("Tumour"));
  QVERIFY(!fixture.Plugin->LastMetadata.NameAutoGenerated);
  QVERIFY(!fixture.Plugin->LastMetadata.ColorAutoGenerated);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rename()
{
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Volume);
  view.NewName = "Brain";
  view.renameCurrentItem();
  QCOMPARE(view.LastTitle, QString("Rename Volume"));
  QCOMPARE(view.LastText, QString("Volume"));
  QCOMPARE(fixture.Node->GetItemName(fixture.Volume), std::string("Brain"));
  // The row's text is read without an event loop pass: the rename goes to the node, and the model
  // has to follow the node's change within the same call.
  QCOMPARE(view.model()->itemFromSubjectHierarchyItem(fixture.Volume)->text(), QString("Brain"));
  // Cancelled: the name stays; an empty name is taken as it is.
  view.NameAccepted = false;
  view.NewName = "Ignored";
  view.renameCurrentItem();
  QCOMPARE(fixture.Node->GetItemName(fixture.Volume), std::string("Brain"));
  view.NameAccepted = true;
  // An empty text that was accepted is a valid name and not taken for a cancelled dialog. Folder
  // is used because it has no data node whose name would come into play.
  view.NewName = "";
  view.setCurrentItem(fixture.Folder);
  view.renameCurrentItem();
  QCOMPARE(fixture.Node->GetItemName(fixture.Folder), std::string());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::renameChangesOneRow()
{
  qSubjectHierarchyScene fixture;
  // The colour gives the model's row a swatch as well, so that both of its buttons can be watched.
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  BasePlacementTreeView view;
  view.show();
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  const QModelIndex row = proxy->indexFromSubjectHierarchyItem(fixture.Model);
  // A QPointer turns null when its widget is deleted. A new button that happens to get the address
  // of the old one can therefore not pass as the same button.
  QPointer<QWidget> eye = view.indexWidget(row.sibling(row.row(), view.model()->visibilityColumn()));
  QPointer<QWidget> swatch = view.indexWidget(row.sibling(row.row(), view.model()->colorColumn()));
  QVERIFY(eye && swatch);
  // The spies sit on the proxy, since its signals are the ones the view reacts to. An insertion, a
  // removal, a layout change or a reset would make the view throw away or recompute more than the
  // one row.
  QSignalSpy changed(proxy, &QAbstractItemModel::dataChanged);
  QSignalSpy laidOut(proxy, &QAbstractItemModel::layoutChanged);
  QSignalSpy inserted(proxy, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(proxy, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(proxy, &QAbstractItemModel::modelReset);
  const int layouts = view.Layouts;

  // Renames the data node and not the item, so the change has to travel from the node through the
  // hierarchy and the model to the proxy.
  fixture.ModelNode->SetName("Renamed");
  QCoreApplication::processEvents();
  QCOMPARE(row.data().toString(), QString("Renamed"));
  // Only the renamed row's cells change; no row comes or goes, the view
  // neither lays its rows out again nor makes new buttons.
  QVERIFY(changed.count() > 0);
  // There may be one signal or several, for instance one per cell. Each range has to begin and end
  // in the renamed row under the same parent; a range that reached into other rows would make the
  // view update those too.
  for (const QList<QVariant>& arguments : changed)
  {
    const QModelIndex topLeft = arguments.at(0).value<QModelIndex>();
    const QModelIndex bottomRight = arguments.at(1).value<QModelIndex>();
    QCOMPARE(topLeft.row(), row.row());
    QCOMPARE(bottomRight.row(), row.row());
    QCOMPARE(topLeft.parent(), row.parent());
    QCOMPARE(bottomRight.parent(), row.parent());
  }
  QCOMPARE(laidOut.count(), 0);
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(removed.count(), 0);
  QCOMPARE(reset.count(), 0);
  QCOMPARE(view.Layouts, layouts);
  QCOMPARE(view.indexWidget(row.sibling(row.row(), view.model()->visibilityColumn())), eye.data());
  QCOMPARE(view.indexWidget(row.sibling(row.row(), view.model()->colorColumn())), swatch.data());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::deleteAsksForBranches_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("childrenRemain");
  QTest::addColumn<bool>("remembered");
  // "No" does not cancel the deletion: the folder itself goes in all three rows, and the answer
  // only decides about its children. "Yes to All" also deletes them and is the one answer that is
  // remembered for later branches.
  QTest::newRow("yes") << int(QMessageBox::Yes) << false << false;
  QTest::newRow("yes to all") << int(QMessageBox::YesToAll) << false << true;
  QTest::newRow("no") << int(QMessageBox::No) << true << false;
}

// Deletes a branch, a single item and another branch in turn, and counts the questions after each
// step. The handler keeps the "to all" answer, so the last step depends on the first.
void qKSDLSubjectHierarchyTreeViewTester::deleteAsksForBranches()
{
  QFETCH(int, answer);
  QFETCH(bool, childrenRemain);
  QFETCH(bool, remembered);
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.DeleteAnswer = static_cast<QMessageBox::StandardButton>(answer);

  // A single selected folder with children: asked first. Deleting the
  // branch frees the transform node, so it is looked for by its ID.
  const std::string linearID = fixture.LinearNode->GetID();
  view.setCurrentItem(fixture.Folder);
  view.deleteSelectedItems();
  QCOMPARE(view.DeleteQuestions, 1);
  QVERIFY(!fixture.Node->HasItem(fixture.Folder));
  QCOMPARE(fixture.Node->HasItem(fixture.Linear), childrenRemain);
  QCOMPARE(fixture.Scene->GetNodeByID(linearID) != nullptr, childrenRemain);
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance()->autoDeleteSubjectHierarchyChildren(), remembered);

  // An item without children goes without a question, with its data node.
  view.setCurrentItem(fixture.Text);
  // Text has no children, so the count of questions stays at 1 whatever was answered before. Its
  // data node has to leave the scene together with the item.
  view.deleteSelectedItems();
  QCOMPARE(view.DeleteQuestions, 1);
  QVERIFY(!fixture.Node->HasItem(fixture.Text));
  QVERIFY(!fixture.Scene->IsNodePresent(fixture.TextNode));

  // After "Yes to All" branches go without a question.
  view.setCurrentItem(fixture.Study);
  view.deleteSelectedItems();
  // Study has children again. With "Yes" or "No" this is the second question; after "Yes to All"
  // the count stays at 1 and the branch goes unasked.
  QCOMPARE(view.DeleteQuestions, remembered ? 1 : 2);
  QVERIFY(!fixture.Node->HasItem(fixture.Study));
}

// Two selections that need care: the scene item, which stands for an empty selection and must
// never be deleted, and an item selected together with its own ancestor.
void qKSDLSubjectHierarchyTreeViewTester::deleteSkipsSceneItem()
{
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.setKSDLScene(fixture.Scene);
  // Lets the whole branch go in the second half. If the first half tried to delete the scene item,
  // the answer would not hold it back either, so the count of seven items is a real check.
  view.DeleteAnswer = QMessageBox::Yes;
  // Nothing selected: the current item is the scene item, which stays.
  view.setCurrentItem(fixture.Text);
  view.clearSelection();
  QCOMPARE(view.currentItem(), fixture.Node->GetSceneItemID());
  view.deleteSelectedItems();
  QCOMPARE(view.DeleteQuestions, 0);
  QCOMPARE(fixture.Node->GetNumberOfItemChildren(fixture.Node->GetSceneItemID(), true), 7);
  // A folder and its child in one selection: the child goes with the branch.
  view.setCurrentItems(QList<vtkIdType>() << fixture.Study << fixture.Volume);
  // Study takes Volume with it, and this warning is expected on the way. It has to be announced
  // before the deletion; if it no longer came, the test would fail here and this line would have
  // to go.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*: Failed to remove subject hierarchy item \\(ID:.*"));
  view.deleteSelectedItems();
  QVERIFY(!fixture.Node->HasItem(fixture.Study));
  QVERIFY(!fixture.Node->HasItem(fixture.Volume));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::contextMenus()
{
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.resize(500, 400);
  // Set before the scene so that the view starts filtered. The two types also decide which "Create
  // new" entries the scene menu offers further down.
  view.setNodeTypes(QStringList() << "vtkKSDLModelNode"
                                  << "vtkKSDLTextNode");
  view.setNodeTypeLabel("Surface", "vtkKSDLModelNode");
  view.setKSDLScene(fixture.Scene);
  view.show();
  // The menus are opened at the centre of a cell's rectangle, so the window has to be on screen
  // and its rows laid out before the first one is asked for.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();

  // The item menu of one item: the view's entries and the owner's action.
  view.setCurrentItem(fixture.Model);
  // For a single selected item the entries come from two sources: "Rename" and "Delete" from the
  // view, "Fake item action" from the plug-in that owns the item. "Hide" belongs to the menu for
  // several items and must not appear.
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model));
  QCOMPARE(view.ShownMenu->objectName(), QString("nodeMenuTreeView"));
  QVERIFY(view.ShownEntries.contains("Rename"));
  QVERIFY(view.ShownEntries.contains("Delete"));
  QVERIFY(!view.ShownEntries.contains("Edit properties..."));
  QVERIFY(!view.ShownEntries.contains("Hide"));
  QVERIFY(view.ShownEntries.contains("Fake item action"));
  QVERIFY(!view.ShownEntries.contains("Select plugin"));
  QCOMPARE(view.ShownEntries.indexOf("Rename"), 0);
  // "Edit properties..." when the owner can edit the item.
  fixture.Plugin->Editable = true;
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model));
  QVERIFY(view.ShownEntries.contains("Edit properties..."));
  view.setEditMenuActionVisible(false);
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model));
  QVERIFY(!view.ShownEntries.contains("Edit properties..."));
  view.setEditMenuActionVisible(true);
  // Works without a menu, on the current item. The plug-in notes which items it was asked to edit,
  // and exactly the model is expected there.
  view.editCurrentItem();
  QCOMPARE(fixture.Plugin->EditedItems, QList<vtkIdType>() << fixture.Model);

  // Several items: the selection as a whole, without plug-in actions.
  view.setCurrentItems(QList<vtkIdType>() << fixture.Model << fixture.Text);
  QCOMPARE(view.currentItems().size(), 2);
  // With several items selected, entries that make sense for one item only are left out: renaming,
  // editing and the actions of the owner plug-in, as the items may have different owners.
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model));
  QVERIFY(view.ShownEntries.contains("Delete"));
  QVERIFY(view.ShownEntries.contains("Hide"));
  QVERIFY(view.ShownEntries.contains("Show"));
  QVERIFY(view.ShownEntries.contains("Toggle visibility"));
  QVERIFY(!view.ShownEntries.contains("Rename"));
  QVERIFY(!view.ShownEntries.contains("Edit properties..."));
  QVERIFY(!view.ShownEntries.contains("Fake item action"));
  // The eye of a row with several items selected: the reduced item menu.
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model, view.model()->visibilityColumn()));
  QCOMPARE(view.ShownMenu->objectName(), QString("nodeMenuTreeView"));
  // ... with one item selected: the visibility menu.
  view.setCurrentItem(fixture.Model);
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model, view.model()->visibilityColumn()));
  QCOMPARE(view.ShownMenu->objectName(), QString("visibilityMenuTreeView"));
  QVERIFY(view.ShownEntries.contains("Fake visibility action"));
  // The transform cell.
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model, view.model()->transformColumn()));
  QCOMPARE(view.ShownMenu->objectName(), QString("transformMenuTreeView"));
  QVERIFY(view.ShownEntries.contains("Fake transform action"));

  // Empty space: the scene menu, with "Create new" entries only when asked for.
  view.openMenuAt(QModelIndex());
  QCOMPARE(view.ShownMenu->objectName(), QString("sceneMenuTreeView"));
  QVERIFY(view.ShownEntries.contains("Fake scene action"));
  QVERIFY(!view.ShownEntries.contains("Create new Surface"));
  view.setAddNodeMenuActionVisible(true);
  view.openMenuAt(QModelIndex());
  // The entry is made of "Create new" and the label given to the node type above, "Surface" for
  // model nodes. Text nodes got no label, so either their own type name or the general "node" is
  // accepted.
  QVERIFY(view.ShownEntries.contains("Create new Surface"));
  QVERIFY(view.ShownEntries.contains("Create new Text") || view.ShownEntries.contains("Create new node"));

  // Menus off: nothing is shown.
  view.setContextMenuEnabled(false);
  view.openMenuAt(proxy->indexFromSubjectHierarchyItem(fixture.Model));
  // openMenuAt() has cleared the pointer, so null here shows that the view left early and did not
  // fill or open a menu.
  QVERIFY(!view.ShownMenu);
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance()->currentTreeView(),
    static_cast<qKSDLSubjectHierarchyTreeView*>(&view));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::menuActsOnTheRightClickedRow_data()
{
  QTest::addColumn<QString>("cell");
  QTest::newRow("name") << "name";
  QTest::newRow("transform") << "transform";
  QTest::newRow("visibility") << "visibility";
}

// Checks for three kinds of cell that the menu works on the row under the cursor, whatever the
// plug-in handler held before. The handler is shared by all views, so its current item cannot be
// taken to be that of the view in use.
void qKSDLSubjectHierarchyTreeViewTester::menuActsOnTheRightClickedRow()
{
  // Another view (another module's tree) moved the handler's current item
  // after this view selected its row; a right-click on that row, already
  // selected, changes no selection, yet the menu must act on the row.
  QFETCH(QString, cell);
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.resize(500, 400);
  view.setKSDLScene(fixture.Scene);
  view.expandItem(fixture.Patient);
  view.expandItem(fixture.Study);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  const int column = cell == "transform"    ? view.model()->transformColumn()
                     : cell == "visibility" ? view.model()->visibilityColumn()
                                            : view.model()->nameColumn();
  // The transform column may be hidden, and a cell in a hidden column has no usable rectangle to
  // click on.
  view.setColumnHidden(view.model()->transformColumn(), false);
  const QModelIndex index = proxy->indexFromSubjectHierarchyItem(fixture.Model, column);
  QVERIFY(index.isValid());
  view.scrollTo(index);
  view.setCurrentItem(fixture.Model);
  QCOMPARE(handler->currentItem(), fixture.Model);
  {
    AnsweringTreeView other;
    other.setKSDLScene(fixture.Scene);
    other.setCurrentItem(fixture.Linear);
  }
  QCOMPARE(handler->currentItem(), fixture.Linear);
  QCOMPARE(view.currentItem(), fixture.Model);

  // The user's right-click: the press on the selected row, then the menu.
  const QPoint point = view.visualRect(index).center();
  // Model is already the selected row, so this press changes no selection and sends no signal that
  // would bring the handler back in step. The view has to do that itself when it opens the menu.
  QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, point);
  QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, point);
  QCOMPARE(view.currentItem(), fixture.Model);
  view.ShownMenu = nullptr;
  view.openMenuAt(index);
  QVERIFY(view.ShownMenu);
  QCOMPARE(view.HandlerItemsWhenShown, QList<vtkIdType>() << fixture.Model);
  QCOMPARE(handler->currentItem(), fixture.Model);

  // A row outside the selection (a right-click on a row button selects
  // nothing): the menu acts on that row alone.
  view.setCurrentItem(fixture.Text);
  view.openMenuAt(index);
  QCOMPARE(view.HandlerItemsWhenShown, QList<vtkIdType>() << fixture.Model);
  QCOMPARE(view.currentItem(), fixture.Text);

  // Several rows selected, the right-clicked one among them: all of them.
  view.setCurrentItems(QList<vtkIdType>() << fixture.Model << fixture.Text);
  // Puts the handler out of step once more. As the clicked row is part of the selection, the whole
  // selection has to be handed over; the order of its items is left open, hence one check for the
  // size and two for the content.
  handler->setCurrentItem(fixture.Linear);
  view.openMenuAt(index);
  QCOMPARE(view.HandlerItemsWhenShown.size(), 2);
  QVERIFY(view.HandlerItemsWhenShown.contains(fixture.Model));
  QVERIFY(view.HandlerItemsWhenShown.contains(fixture.Text));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::pluginLists()
{
  qSubjectHierarchyScene fixture;
  // A second plug-in next to the fixture's "Fake" one. Each offers a scene action named after
  // itself, so the entries of the scene menu tell which plug-ins a view lets through.
  auto* folderPlugin = new qFakeSubjectHierarchyPlugin("Folder", QStringList());
  qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(folderPlugin);
  AnsweringTreeView allowed;
  // The list is set before the scene and before the first menu. With an allow list only the named
  // plug-in's action shows; with the block list below it is exactly the other way round.
  allowed.setPluginAllowList(QStringList() << "Folder");
  allowed.setKSDLScene(fixture.Scene);
  allowed.resize(400, 300);
  allowed.openMenuAt(QModelIndex());
  QVERIFY(allowed.ShownEntries.contains("Folder scene action"));
  QVERIFY(!allowed.ShownEntries.contains("Fake scene action"));
  AnsweringTreeView blocked;
  blocked.setPluginBlocklist(QStringList() << "Folder");
  blocked.setKSDLScene(fixture.Scene);
  blocked.resize(400, 300);
  blocked.openMenuAt(QModelIndex());
  QVERIFY(!blocked.ShownEntries.contains("Folder scene action"));
  QVERIFY(blocked.ShownEntries.contains("Fake scene action"));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(".*setPluginWhitelist is deprecated. Use setPluginAllowlist instead."));
  // The deprecated setter must still log its warning and fill the same list as the new one.
  // disablePlugin() adds to the block list and does not replace it: "Folder" from above stays and
  // "B" follows.
  blocked.setPluginWhitelist(QStringList() << "A");
  QCOMPARE(blocked.pluginAllowList(), QStringList() << "A");
  blocked.disablePlugin("B");
  QCOMPARE(blocked.pluginBlockList(), QStringList() << "Folder"
                                                    << "B");
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::pluginRegisteredLater()
{
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.resize(400, 300);
  // Lets the event loop run for a moment, so that whatever the view had queued when the scene was
  // set is done before the new plug-in arrives.
  QTest::qWait(5);
  auto* later = new qFakeSubjectHierarchyPlugin("Later", QStringList());
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(later));
  // Picked up at the next right-click, without any call by a module.
  view.openMenuAt(QModelIndex());
  QVERIFY(view.ShownEntries.contains("Later scene action"));
  // Its requests reach the view.
  view.collapseItem(fixture.Patient);
  emit later->requestExpandItem(fixture.Patient);
  QVERIFY(view.isExpanded(view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Patient)));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::selectPlugin()
{
  qSubjectHierarchyScene fixture;
  // The rival also claims model nodes, with a confidence of 0.5. That is below the 80% of the
  // present owner, so it is offered as a choice but does not take the item over by itself.
  auto* rival = new qFakeSubjectHierarchyPlugin("Rival", QStringList() << "vtkKSDLModelNode");
  rival->OwnConfidence = 0.5;
  qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(rival);
  AnsweringTreeView view;
  view.setSelectRoleSubMenuVisible(true);
  view.setKSDLScene(fixture.Scene);
  view.resize(400, 300);
  view.setCurrentItem(fixture.Model);
  view.openMenuAt(view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model));
  QVERIFY(view.ShownEntries.contains("Select plugin"));
  QMenu* subMenu = nullptr;
  for (QAction* action : view.ShownMenu->actions())
  {
    if (action->text() == "Select plugin")
    {
      subMenu = action->menu();
    }
  }
  QVERIFY(subMenu);
  // Menus are never really opened in these tests, so the signal that would announce the submenu is
  // sent by hand. The entries and the check mark are brought up to date in answer to it.
  emit subMenu->aboutToShow();
  QStringList shown;
  QAction* rivalAction = nullptr;
  for (QAction* action : subMenu->actions())
  {
    // Entries that do not apply to the item are hidden and not removed, so only visible ones are
    // compared. The asterisk adds the check mark to the text, which lets a single list comparison
    // cover both.
    if (action->isVisible())
    {
      shown << action->text() + (action->isChecked() ? " *" : "");
    }
    // The plug-in's name is kept in the action's data, because the text also holds the role and
    // the confidence and cannot be used to identify it.
    if (action->data().toString() == "Rival")
    {
      rivalAction = action;
    }
  }
  // Plug-ins with a positive confidence plus the owner (checked).
  QCOMPARE(shown, QStringList() << "Fake role: 'Model', (80%) *"
                                << "Rival role: 'Model', (50%)");
  rivalAction->trigger();
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(fixture.Model), std::string("Rival"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::addNode()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setNodeTypes(QStringList() << "vtkKSDLModelNode");
  view.setKSDLScene(fixture.Scene);
  QSignalSpy added(&view, SIGNAL(nodeAddedByUser(vtkKSDLNode*)));
  // A type outside nodeTypes() is refused: the call returns null and logs this warning. The single
  // nodeAddedByUser signal counted further down shows that the refused call did not send one
  // either.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qKSDLSubjectHierarchyTreeView::addNode\\(\\) attempted with "
                                                        "node type vtkKSDLTextNode, which is not among the allowed "
                                                        "node types"));
  QVERIFY(!view.addNode("vtkKSDLTextNode"));
  const int nodes = fixture.Scene->GetNumberOfNodesByClass("vtkKSDLModelNode");
  // Sets the beginning of the new node's name. Only startsWith() is checked, since the scene may
  // add a suffix to keep names apart.
  view.setBaseName("Surface");
  QCOMPARE(view.baseName(), QString("Surface"));
  vtkKSDLNode* node = view.addNode("vtkKSDLModelNode");
  QVERIFY(node);
  QCOMPARE(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), nodes + 1);
  QVERIFY(QString(node->GetName()).startsWith("Surface"));
  QCOMPARE(added.count(), 1);
  // Three steps of the label are covered: a class the scene does not know falls back to "node", a
  // label that was set wins, and an empty label takes the set one away again.
  QCOMPARE(view.nodeTypeLabel("vtkKSDLNoSuchNode"), QString("node"));
  view.setNodeTypeLabel("Surface", "vtkKSDLModelNode");
  QCOMPARE(view.nodeTypeLabel("vtkKSDLModelNode"), QString("Surface"));
  view.setNodeTypeLabel("", "vtkKSDLModelNode");
  QVERIFY(view.nodeTypeLabel("vtkKSDLModelNode") != QString("Surface"));
  // A view without node types has no type to derive a base name from, so it returns an empty
  // string and logs the warning.
  qKSDLSubjectHierarchyTreeView noTypes;
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("qKSDLSubjectHierarchyTreeView::baseName failed: no node types have been set yet"));
  QCOMPARE(noTypes.baseName(), QString());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::referenceHighlight()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSubjectHierarchyModel* model = view.model();
  // Reads the brush from the source model's item, where the highlight is stored. A brush without a
  // style would report opaque black as its colour, so it is turned into a transparent one; the
  // checks can then simply ask for an alpha of 0.
  auto background = [&](vtkIdType itemID) {
    const QBrush brush = model->itemFromSubjectHierarchyItem(itemID, model->nameColumn())->background();
    return brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush.color();
  };
  // The model references its transform.
  view.setCurrentItem(fixture.Model);
  // Two directions with two colours: items that the selected one refers to turn yellow, items that
  // refer to the selected one turn green. Model refers to Linear, so selecting either of them
  // colours the other, and the selected item itself stays plain.
  QCOMPARE(background(fixture.Linear), QColor(Qt::yellow));
  QCOMPARE(background(fixture.Volume).alpha(), 0);
  view.setCurrentItem(fixture.Linear);
  QCOMPARE(background(fixture.Model), QColor::fromRgb(69, 204, 69));
  QCOMPARE(background(fixture.Linear).alpha(), 0);
  // An unrelated item clears both.
  view.setCurrentItem(fixture.Text);
  QCOMPARE(background(fixture.Model).alpha(), 0);
  QCOMPARE(background(fixture.Linear).alpha(), 0);
  // A dark palette changes the colours at once.
  QPalette dark = view.palette();
  // A light text colour is what tells the view that the palette is dark. The palette is set after
  // Model was selected, so the highlight that is already there has to be redrawn in the dark
  // variant without a new selection.
  dark.setColor(QPalette::Active, QPalette::Text, Qt::white);
  view.setCurrentItem(fixture.Model);
  view.setPalette(dark);
  QCOMPARE(background(fixture.Linear), QColor::fromRgb(100, 100, 10));
  // Off: no background is set.
  qKSDLSubjectHierarchyTreeView quiet;
  // Switched off before the scene is set, so no pass has ever run in this view. The brush itself
  // is checked here and not its colour: it must have no style at all, not just a transparent
  // colour.
  quiet.setHighlightReferencedItems(false);
  quiet.setKSDLScene(fixture.Scene);
  quiet.setCurrentItem(fixture.Linear);
  QCOMPARE(quiet.model()->itemFromSubjectHierarchyItem(fixture.Model)->background().style(), Qt::NoBrush);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::dicomReferenceHighlight_data()
{
  // Instance UID lists and DICOM reference lists of the volume, text and
  // model items; whether the transform node references the text node; the
  // selected item; the highlights expected on the volume, model, transform
  // and text rows ("-" none, "recursive", "direct", "referencing").
  QTest::addColumn<QString>("volumeInstances");
  QTest::addColumn<QString>("textInstances");
  QTest::addColumn<QString>("volumeReferences");
  QTest::addColumn<QString>("textReferences");
  QTest::addColumn<QString>("modelReferences");
  QTest::addColumn<bool>("transformReferencesText");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QStringList>("expected");

  // The double backslash in the source is a single one in the string, the character that separates
  // the values of a DICOM list. Volume thus has two instances; Text refers to the second, and one
  // match is enough to mark the whole Volume row.
  QTest::newRow("selecting the referencing series") << "1.2.3.1\\1.2.3.2"
                                                    << ""
                                                    << ""
                                                    << "1.2.3.2"
                                                    << "" << false << "Text" << QStringList{ "direct", "-", "-", "-" };
  // The same data as in the row above, looked at from the other end: Volume is selected, and Text,
  // which refers to it, gets the referencing colour.
  QTest::newRow("selecting the referenced series")
    << "1.2.3.1\\1.2.3.2"
    << ""
    << ""
    << "1.2.3.2"
    << "" << false << "Volume" << QStringList{ "-", "-", "-", "referencing" };
  // Model refers to the first and Text to the second instance of Volume. Both have to be marked,
  // so the search must not stop at the first instance or the first item that matches.
  QTest::newRow("two series reference one")
    << "1.2.3.1\\1.2.3.2"
    << ""
    << ""
    << "1.2.3.2"
    << "1.2.3.1" << false << "Volume" << QStringList{ "-", "referencing", "-", "referencing" };
  QTest::newRow("padded entries of a multi-valued list")
    << "1.2.3.1 \\1.2.3.2"
    << ""
    << ""
    << "9.9\\1.2.3.1 "
    << "" << false << "Text" << QStringList{ "direct", "-", "-", "-" };
  // Volume and Text refer to each other. Text would get both colours, and the one for a referenced
  // item has to win.
  QTest::newRow("referenced and referencing keeps the referenced colour")
    << "1.2.3.1"
    << "5.1"
    << "5.1"
    << "1.2.3.1"
    << "" << false << "Volume" << QStringList{ "-", "-", "-", "direct" };
  // Model refers to Volume by instance UID and to the transform by node reference. The two kinds
  // are found separately, and the second must not clear what the first has marked.
  QTest::newRow("node references follow DICOM references")
    << "1.2.3.1"
    << ""
    << ""
    << ""
    << "1.2.3.1" << false << "Model" << QStringList{ "direct", "-", "direct", "-" };
  // Model refers to the transform, and the transform to Text. The transform is reached in one step
  // and is "direct"; Text takes two steps and gets the paler "recursive" colour.
  QTest::newRow("reference through another node")
    << ""
    << "5.1"
    << ""
    << ""
    << "" << true << "Model" << QStringList{ "-", "-", "direct", "recursive" };
  // Text is reached twice: through the transform, which alone would give "recursive", and by
  // Model's own DICOM reference to 5.1. The stronger colour has to stay, in whichever order the
  // two are found.
  QTest::newRow("a DICOM reference shows in the stronger colour")
    << ""
    << "5.1"
    << ""
    << ""
    << "5.1" << true << "Model" << QStringList{ "-", "-", "direct", "direct" };
  QTest::newRow("unrelated instances") << "1.2.3.1"
                                       << ""
                                       << ""
                                       << "9.9"
                                       << "" << false << "Text" << QStringList{ "-", "-", "-", "-" };
  // Volume lists its own instance as a reference. The selected item must not be marked as its own
  // target.
  QTest::newRow("a series referencing its own instances")
    << "1.2.3.1"
    << ""
    << "1.2.3.1"
    << ""
    << "" << false << "Volume" << QStringList{ "-", "-", "-", "-" };
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::dicomReferenceHighlight()
{
  QFETCH(QString, volumeInstances);
  QFETCH(QString, textInstances);
  QFETCH(QString, volumeReferences);
  QFETCH(QString, textReferences);
  QFETCH(QString, modelReferences);
  QFETCH(bool, transformReferencesText);
  QFETCH(QString, selected);
  QFETCH(QStringList, expected);

  qSubjectHierarchyScene fixture;
  vtkKSDLSubjectHierarchyNode* shNode = fixture.Node;
  const std::string instanceUID = vtkKSDLSubjectHierarchyNode::GetDICOMInstanceUIDName();
  const std::string referencesAttribute = vtkKSDLSubjectHierarchyNode::GetDICOMReferencedInstanceUIDsAttributeName();
  shNode->SetItemUID(fixture.Volume, instanceUID, volumeInstances.toStdString());
  shNode->SetItemUID(fixture.Text, instanceUID, textInstances.toStdString());
  const QList<QPair<vtkIdType, QString>> references = { { fixture.Volume, volumeReferences },
    { fixture.Text, textReferences }, { fixture.Model, modelReferences } };
  for (const auto& reference : references)
  {
    // An empty column means that the item has no such attribute at all, which is not the same as
    // an attribute with an empty value.
    if (!reference.second.isEmpty())
    {
      shNode->SetItemAttribute(reference.first, referencesAttribute, reference.second.toStdString());
    }
  }
  if (transformReferencesText)
  {
    fixture.LinearNode->AddNodeReferenceID("note", fixture.TextNode->GetID());
  }

  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSubjectHierarchyModel* model = view.model();
  // Translates a background into the words used in the table. A colour that is none of the known
  // ones comes back by its own name, so a failed comparison shows which colour the row really had.
  auto highlight = [&](vtkIdType itemID) {
    const QBrush brush = model->itemFromSubjectHierarchyItem(itemID, model->nameColumn())->background();
    const QColor color = brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush.color();
    if (color.alpha() == 0)
    {
      return QString("-");
    }
    if (color == QColor::fromRgb(255, 255, 170))
    {
      return QString("recursive");
    }
    if (color == QColor(Qt::yellow))
    {
      return QString("direct");
    }
    if (color == QColor::fromRgb(69, 204, 69))
    {
      return QString("referencing");
    }
    return color.name();
  };
  // The order has to match the four entries of "expected" in the data table: volume, model,
  // transform, text.
  const QList<vtkIdType> rows = { fixture.Volume, fixture.Model, fixture.Linear, fixture.Text };
  auto highlights = [&]() {
    QStringList result;
    for (vtkIdType row : rows)
    {
      result << highlight(row);
    }
    return result;
  };
  const QHash<QString, vtkIdType> items = { { "Volume", fixture.Volume }, { "Model", fixture.Model },
    { "Text", fixture.Text } };
  // References and instance UIDs were all written before the view was made, so the highlight
  // depends on this selection alone and not on updates during the set-up.
  view.setCurrentItem(items.value(selected));
  QCOMPARE(highlights(), expected);
  // Selecting an item without data node clears every highlight.
  view.setCurrentItem(fixture.Folder);
  QCOMPARE(highlights(), (QStringList{ "-", "-", "-", "-" }));
  // Selecting it again colours the same rows.
  view.setCurrentItem(items.value(selected));
  QCOMPARE(highlights(), expected);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::highlightWaitsForImport()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  qKSDLSubjectHierarchyModel* model = view.model();
  auto background = [&](vtkIdType itemID) {
    const QBrush brush = model->itemFromSubjectHierarchyItem(itemID, model->nameColumn())->background();
    return brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush.color();
  };
  view.setCurrentItem(fixture.Model);
  QCOMPARE(background(fixture.Linear), QColor(Qt::yellow));
  // While the scene imports a pass neither clears nor colours.
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  fixture.Scene->StartState(vtkKSDL::ImportState);
  // Asks for the highlight of Linear, which would clear Linear and turn Model green. During the
  // import the earlier picture has to stay untouched, with Linear yellow and Model plain, because
  // references may not be complete yet.
  view.applyReferenceHighlightForItems(QList<vtkIdType>() << fixture.Linear);
  QCOMPARE(background(fixture.Linear), QColor(Qt::yellow));
  QCOMPARE(background(fixture.Model).alpha(), 0);
  fixture.Scene->EndState(vtkKSDL::ImportState);
  // A batch alone is no import: the pass runs.
  view.applyReferenceHighlightForItems(QList<vtkIdType>() << fixture.Linear);
  QCOMPARE(background(fixture.Linear).alpha(), 0);
  QCOMPARE(background(fixture.Model), QColor::fromRgb(69, 204, 69));
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::transformHighlight()
{
  qSubjectHierarchyScene fixture;
  // The fixture puts the model under the transform. This link is taken away before the view
  // exists, so the test starts without any highlight.
  fixture.ModelNode->SetAndObserveTransformNodeID(nullptr);
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Model);
  qKSDLSubjectHierarchyModel* model = view.model();
  auto background = [&](vtkIdType itemID) {
    const QBrush brush = model->itemFromSubjectHierarchyItem(itemID, model->nameColumn())->background();
    return brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush.color();
  };
  QCOMPARE(background(fixture.Linear).alpha(), 0);
  // Placing the selected node under the transform colours the transform.
  fixture.ModelNode->SetAndObserveTransformNodeID(fixture.LinearNode->GetID());
  QCOMPARE(background(fixture.Linear), QColor(Qt::yellow));
  fixture.ModelNode->SetAndObserveTransformNodeID(nullptr);
  QCOMPARE(background(fixture.Linear).alpha(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::findFirstNodeByClass()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  // The class asked for may be a base class. Rows are searched from the top, so Volume is found
  // ahead of Model, which would match too.
  QCOMPARE(view.findFirstNodeByClass("vtkKSDLTransformableNode"), static_cast<vtkKSDLNode*>(fixture.VolumeNode));
  QCOMPARE(view.findFirstNodeByClass("vtkKSDLTransformNode"), static_cast<vtkKSDLNode*>(fixture.LinearNode));
  QVERIFY(!view.findFirstNodeByClass("vtkKSDLSliceNode"));
  // Only shown rows count.
  view.setNameFilter("Model");
  // The name filter hides Volume, so the same question now yields Model. The answer depends on the
  // rows shown and not on the contents of the scene.
  QCOMPARE(view.findFirstNodeByClass("vtkKSDLTransformableNode"), static_cast<vtkKSDLNode*>(fixture.ModelNode));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::cancelledDragKeepsEditsWorking()
{
  qSubjectHierarchyScene fixture;
  AnsweringTreeView view;
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  // The drag of the model row starts and is cancelled (the data goes unused).
  {
    QModelIndexList dragged;
    dragged << view.model()->indexFromSubjectHierarchyItem(fixture.Model);
    // The data object is what a drag asks the model for. Leaving the block deletes it without any
    // drop, as happens when the user cancels. If the model still took a drag to be running, it
    // would ignore the edits that follow.
    std::unique_ptr<QMimeData> data(view.model()->mimeData(dragged));
    QVERIFY(data->hasUrls());
  }
  // Rename through the view and through the cell, and the eye button.
  view.setCurrentItem(fixture.Model);
  view.NewName = "Liver";
  view.renameCurrentItem();
  QCOMPARE(fixture.Node->GetItemName(fixture.Model), std::string("Liver"));
  // Edits the cell in the source model, the way an editor in the tree would. Together with the
  // rename through the view and the click on the eye, this covers each path by which a user
  // changes a row.
  view.model()->setData(view.model()->indexFromSubjectHierarchyItem(fixture.Model), "Kidney");
  QCOMPARE(fixture.Node->GetItemName(fixture.Model), std::string("Kidney"));
  QToolButton* eye = qobject_cast<QToolButton*>(
    view.indexWidget(proxy->indexFromSubjectHierarchyItem(fixture.Model, view.model()->visibilityColumn())));
  QVERIFY(eye);
  eye->click();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Model), 0);
  // Writes the visibility through the model with its own role, after the button had set it to 0,
  // so that the value really has to change back to 1.
  view.model()->setData(view.model()->indexFromSubjectHierarchyItem(fixture.Model, view.model()->visibilityColumn()), 1,
    qKSDLSubjectHierarchyModel::VisibilityStateRole);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Model), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::sceneClose()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Volume);
  // Closing the scene empties the hierarchy while an item is selected and the tree is rooted in
  // it. Afterwards nothing is selected, and the view is again rooted in the scene item.
  fixture.Scene->Clear(false);
  QVERIFY(view.currentItems().isEmpty());
  QVERIFY(view.subjectHierarchyNode());
  QCOMPARE(view.rootItem(), view.subjectHierarchyNode()->GetSceneItemID());
  QCOMPARE(view.rootIndex(), view.sortFilterProxyModel()->subjectHierarchySceneIndex());
  // New items after the close show.
  const vtkIdType folder =
    view.subjectHierarchyNode()->CreateFolderItem(view.subjectHierarchyNode()->GetSceneItemID(), "New");
  QVERIFY(view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(folder).isValid());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::sceneCloseAnnouncesClearedSelection_data()
{
  QTest::addColumn<bool>("insideBatch");
  QTest::addColumn<bool>("noneEnabled");
  QTest::newRow("close") << false << false;
  QTest::newRow("close with none row") << false << true;
  QTest::newRow("close inside a batch process") << true << false;
}

// Closes the scene with an item selected and checks that listeners are told once, with empty
// values, and at a time when they can use the view. A close inside a batch must hold the signals
// back until the batch ends.
void qKSDLSubjectHierarchyTreeViewTester::sceneCloseAnnouncesClearedSelection()
{
  QFETCH(bool, insideBatch);
  QFETCH(bool, noneEnabled);
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setNoneEnabled(noneEnabled);
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Volume);
  QCOMPARE(view.currentNode(), static_cast<vtkKSDLNode*>(fixture.VolumeNode));

  QSignalSpy itemChanged(&view, SIGNAL(currentItemChanged(vtkIdType)));
  QSignalSpy itemsChanged(&view, SIGNAL(currentItemsChanged(QList<vtkIdType>)));
  QSignalSpy nodeChanged(&view, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  // Listeners hear of it when the scene is no longer busy, with the tree
  // already rooted in the emptied scene.
  QList<int> statesAtSignal;
  QList<vtkIdType> rootAtSignal;
  // Records what a listener would find at the very moment of the signal. Checked only after the
  // close, the states and the root would look right even if the signal had come too early.
  QObject::connect(&view, &qKSDLSubjectHierarchyTreeView::currentNodeChanged, [&]() {
    statesAtSignal << fixture.Scene->GetStates();
    rootAtSignal << view.rootItem();
  });

  if (insideBatch)
  {
    fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  }
  fixture.Scene->Clear(false);
  if (insideBatch)
  {
    // The scene is already empty, but listeners that acted now would do so in the middle of the
    // batch. Nothing may be announced before the batch is over.
    QCOMPARE(nodeChanged.count(), 0);
    fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  }

  // Each signal comes exactly once, although the close removes many items. The values are 0, an
  // empty list and a null node, with or without the "None" row.
  QCOMPARE(itemChanged.count(), 1);
  QCOMPARE(itemChanged.first().first().value<vtkIdType>(), vtkIdType(0));
  QCOMPARE(itemsChanged.count(), 1);
  QVERIFY(itemsChanged.first().first().value<QList<vtkIdType>>().isEmpty());
  QCOMPARE(nodeChanged.count(), 1);
  QVERIFY(!nodeChanged.first().first().value<vtkKSDLNode*>());
  // A state of 0 means that the scene was neither closing nor batch processing when the signal
  // came. The one root recorded is the scene item, so the tree had been set up again by then.
  QCOMPARE(statesAtSignal, QList<int>() << 0);
  QCOMPARE(rootAtSignal, QList<vtkIdType>() << view.subjectHierarchyNode()->GetSceneItemID());
  // The current items stay empty until the next selection change.
  QVERIFY(view.currentItems().isEmpty());
  // Here the current item is 0, unlike after clearSelection(), which publishes the scene item. The
  // view stays in this state because no selection change follows the close.
  QCOMPARE(view.currentItem(), vtkIdType(0));
  QVERIFY(!view.currentNode());

  // A second close has nothing new to tell.
  fixture.Scene->Clear(false);
  // The spies still hold the one signal of the first close, so a second announcement would show up
  // as 2.
  QCOMPARE(nodeChanged.count(), 1);
  QCOMPARE(itemChanged.count(), 1);
}

// Nothing was selected since the scene was set, so a close changes nothing for listeners and must
// not send an empty selection again.
void qKSDLSubjectHierarchyTreeViewTester::sceneCloseWithoutSelectionAnnouncesNothing()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  QVERIFY(view.currentItems().isEmpty());
  QSignalSpy itemChanged(&view, SIGNAL(currentItemChanged(vtkIdType)));
  QSignalSpy nodeChanged(&view, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  fixture.Scene->Clear(false);
  QCOMPARE(itemChanged.count(), 0);
  QCOMPARE(nodeChanged.count(), 0);
}

// Covers both ends a batch can have for the selection: the selected item was removed in it, or it
// is still there. The signals must wait for the end of the batch in the first case, and the row
// has to be selected again in the second.
void qKSDLSubjectHierarchyTreeViewTester::batchRemovingSelectionPublishesOnce()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItem(fixture.Volume);
  QSignalSpy itemChanged(&view, SIGNAL(currentItemChanged(vtkIdType)));
  QSignalSpy nodeChanged(&view, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  fixture.Node->RemoveItem(fixture.Volume, true, false);
  QCOMPARE(nodeChanged.count(), 0);
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  // Nothing of the saved selection is left: the emptied selection is
  // published as usual, with the scene item as the current item.
  const vtkIdType sceneItem = fixture.Node->GetSceneItemID();
  QCOMPARE(itemChanged.count(), 1);
  QCOMPARE(itemChanged.first().first().value<vtkIdType>(), sceneItem);
  QCOMPARE(nodeChanged.count(), 1);
  QVERIFY(!nodeChanged.first().first().value<vtkKSDLNode*>());
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << sceneItem);

  // A batch that keeps the selected item ends with that item published.
  view.setCurrentItem(fixture.Model);
  itemChanged.clear();
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  // Any change in the batch will do; it makes sure that there is something to rebuild at the end.
  fixture.Node->CreateFolderItem(sceneItem, "Other");
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << fixture.Model);
  // Looks at Qt's selection model too. The published list could be right while the row itself was
  // no longer marked for the user.
  QVERIFY(view.selectionModel()->isRowSelected(
    view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model).row(),
    view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Model).parent()));
  // How often the item is published is left open here, since restoring a selection may take more
  // than one step. Only the last value counts.
  QVERIFY(!itemChanged.isEmpty());
  QCOMPARE(itemChanged.last().first().value<vtkIdType>(), fixture.Model);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::batchKeepsSelection()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyTreeView view;
  view.setKSDLScene(fixture.Scene);
  view.setCurrentItems(QList<vtkIdType>() << fixture.Volume << fixture.Text);
  QSignalSpy changed(&view, SIGNAL(currentItemsChanged(QList<vtkIdType>)));
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  // One of the two selected items goes. The saved selection has to be filtered by what still
  // exists, or the view would try to select an item that is no longer there.
  fixture.Node->RemoveItem(fixture.Text, true, false);
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  // The saved selection is applied again, without the removed item.
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << fixture.Volume);
  QVERIFY(changed.count() >= 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::rowsAddedInABatch()
{
  // As an export of many segments to models does: nodes added to a folder
  // while the scene batch processes, the tree shown and expanded.
  qSubjectHierarchyScene fixture;
  BasePlacementTreeView view;
  view.resize(400, 300);
  view.show();
  view.setKSDLScene(fixture.Scene);
  // The selected item lies outside the folder that grows, so the selection can only be lost by the
  // rebuilding at the end of the batch.
  view.setCurrentItems(QList<vtkIdType>() << fixture.Volume);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const int layouts = view.Layouts;
  std::vector<vtkIdType> made;
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  for (int i = 0; i < 500; ++i)
  {
    vtkKSDLNode* node = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Model " + std::to_string(i));
    made.push_back(fixture.Node->CreateItem(fixture.Folder, node));
  }
  // Nothing was laid out or made for the rows while they came.
  QCOMPARE(view.Layouts, layouts);
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Every row is there, in the node's order; the selection is kept; the
  // rows in the viewport have their buttons, the others none; the view was
  // laid out a few times, not once per row.
  const QModelIndex folder = view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Folder);
  // Linear was in the folder before, which makes 501 rows with the 500 new ones. It keeps row 0,
  // so node i is expected in row i + 1.
  QCOMPARE(view.sortFilterProxyModel()->rowCount(folder), 501);
  for (int i = 0; i < 500; ++i)
  {
    QCOMPARE(
      view.sortFilterProxyModel()->subjectHierarchyItemFromIndex(view.sortFilterProxyModel()->index(i + 1, 0, folder)),
      made[i]);
  }
  QCOMPARE(view.currentItems(), QList<vtkIdType>() << fixture.Volume);
  // Three layouts are allowed for the end of the batch and the two event loop passes. The limit
  // does not grow with the number of rows, which is the point of the check.
  QVERIFY(view.Layouts - layouts <= 3);
  const QList<vtkIdType> shown = itemsInViewport(view);
  QVERIFY(shown.size() > 5);
  int eyes = 0;
  for (vtkIdType item : made)
  {
    const bool eye = view.indexWidget(view.sortFilterProxyModel()->indexFromSubjectHierarchyItem(item,
                       view.model()->visibilityColumn())) != nullptr;
    QCOMPARE(eye, shown.contains(item));
    eyes += eye ? 1 : 0;
  }
  // A viewport 300 high holds far fewer than 50 rows. Buttons made for all 500 rows would show
  // here even if the list of shown rows were wrong as well.
  QVERIFY(eyes < 50);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::newRowButtonsLayRowsOutOnlyWhenTheyGrow_data()
{
  QTest::addColumn<QString>("styleSheet");
  // The null string sets no style sheet, so the buttons fit the rows as they are. The second sheet
  // makes each button at least 31 pixels high, more than a plain row, and forces the rows to grow
  // once.
  QTest::newRow("buttons no taller than the rows") << QString();
  QTest::newRow("buttons taller than the rows") << QString("QToolButton { min-height: 31px; }");
}

// New buttons may make a row taller than the view had laid it out. Then all rows have to be laid
// out again, or the buttons would overlap; if the height stays, that costly step has to be left
// out. The header's count tells which of the two happened.
void qKSDLSubjectHierarchyTreeViewTester::newRowButtonsLayRowsOutOnlyWhenTheyGrow()
{
  QFETCH(QString, styleSheet);
  // Groups of volumes, more rows than the viewport holds.
  qSubjectHierarchyScene fixture;
  for (int group = 0; group < 6; ++group)
  {
    const vtkIdType groupItem =
      fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Group " + std::to_string(group));
    for (int volume = 0; volume < 20; ++volume)
    {
      fixture.Node->CreateItem(groupItem, fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Series"));
    }
  }
  QWidget window;
  // The sheet is on the window before the view becomes its child and before any button exists, so
  // the first buttons are already made under it.
  window.setStyleSheet(styleSheet);
  window.resize(400, 300);
  BasePlacementTreeView* view = new BasePlacementTreeView;
  LayoutCountingHeader* header = new LayoutCountingHeader;
  // The counting header has to be in place before the scene is set, so that it sees all layouts.
  // The view owns it from here on, and the window owns the view.
  view->setHeader(header);
  view->setParent(&window);
  view->resize(400, 300);
  window.show();
  view->setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const int visibilityColumn = view->model()->visibilityColumn();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view->sortFilterProxyModel();
  // The rows in the viewport have their buttons, each where the base class
  // puts it, in rows at least as tall as the buttons: the first buttons
  // changed the rows' height, which the view laid out again.
  auto checkButtons = [&]() {
    const QList<vtkIdType> shown = itemsInViewport(*view);
    QVERIFY(shown.size() > 5);
    for (vtkIdType item : shown)
    {
      const QModelIndex cell = proxy->indexFromSubjectHierarchyItem(item, visibilityColumn);
      QToolButton* eye = qobject_cast<QToolButton*>(view->indexWidget(cell));
      QVERIFY(eye);
      QVERIFY(view->visualRect(cell).height() >= eye->sizeHint().height());
    }
    const QMap<QToolButton*, QPair<QRect, bool>> placed = rowButtonPlacements(*view);
    QCOMPARE(placed.size(), shown.size());
    view->placeIndexWidgetsByBaseClass();
    QCOMPARE(rowButtonPlacements(*view), placed);
  };
  checkButtons();
  if (!styleSheet.isEmpty())
  {
    // With the tall buttons the rows must have grown to at least 31 pixels, which shows that the
    // layout was run again. The rest of the test is about rows that keep their height, so this
    // case ends here.
    QVERIFY(view->visualRect(proxy->index(0, 0, view->rootIndex())).height() >= 31);
    return;
  }

  // Expanded to depth 4 after all was collapsed, then scrolled to the end:
  // the rows brought into the viewport get their buttons without another
  // layout of every row of the tree (the rows keep their height).
  view->collapseAll();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // The count is taken while the tree is collapsed and at rest. It has to stay the same through
  // the expansion and the scroll, although both bring rows without buttons into the viewport.
  const int layouts = header->Layouts;
  const QList<vtkIdType> collapsedRows = itemsInViewport(*view);
  // The deepest rows here are the children of Study at depth 2, so a depth of 4 opens the whole
  // tree.
  view->expandToDepth(4);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Makes sure that the expansion really brought other rows into view; without new rows the
  // unchanged layout count would prove nothing.
  QVERIFY(itemsInViewport(*view) != collapsedRows);
  checkButtons();
  QCOMPARE(header->Layouts, layouts);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  QVERIFY(!itemsInViewport(*view).contains(fixture.Patient));
  checkButtons();
  QCOMPARE(header->Layouts, layouts);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewTester::expandToDepthTellsTheNode()
{
  // A branch deeper than the depths expanded to.
  qSubjectHierarchyScene fixture;
  vtkIdType parent = fixture.Folder;
  // Builds a chain in which each folder is the child of the one before. Folder is at depth 0 and
  // "Level n" at depth n, so "Level 5" lies deeper than the other rows of the tree.
  for (int level = 1; level <= 5; ++level)
  {
    parent = fixture.Node->CreateFolderItem(parent, "Level " + std::to_string(level));
  }
  qKSDLSubjectHierarchyTreeView view;
  view.resize(400, 300);
  view.show();
  view.setKSDLScene(fixture.Scene);
  QCoreApplication::processEvents();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = view.sortFilterProxyModel();
  std::vector<vtkIdType> items;
  fixture.Node->GetItemChildren(fixture.Node->GetSceneItemID(), items, true);
  // Counts the steps from the item up to the view's root index. It starts at -1 so that a top row
  // comes out as 0, the way expandToDepth() counts: Patient is 0, Study 1 and Volume 2.
  auto level = [&](vtkIdType item) {
    int depth = -1;
    for (QModelIndex index = proxy->indexFromSubjectHierarchyItem(item); index.isValid() && index != view.rootIndex();
         index = index.parent())
    {
      ++depth;
    }
    return depth;
  };
  // Every row the view collapses is collapsed in the node; a row expanded to
  // a depth is expanded in both, leaves included; a row below that depth
  // that was expanded is collapsed in both.
  view.collapseAll();
  for (vtkIdType item : items)
  {
    // Only "Level 5" lies deeper than 4, so it is the one item that keeps its expanded state in
    // the node when everything is collapsed.
    QCOMPARE(fixture.Node->GetItemExpanded(item), level(item) > 4);
  }
  // The order goes up and down on purpose to cover both opening and closing. At depth 1, for
  // example, Patient, Study, Folder, Linear, "Level 1" and Text are expanded, while Volume, Model
  // and "Level 2" to "Level 5" are not. After each step view and node must agree on every item.
  for (int depth : { 6, 1, 4, 0 })
  {
    view.expandToDepth(depth);
    for (vtkIdType item : items)
    {
      const bool expanded = level(item) <= depth;
      QCOMPARE(view.isExpanded(proxy->indexFromSubjectHierarchyItem(item)), expanded);
      QCOMPARE(fixture.Node->GetItemExpanded(item), expanded);
    }
  }
  // A row filled again (renamed) keeps the state the node has.
  view.expandToDepth(2);
  // Position 1 under Folder is "Level 1", as Linear holds position 0. Its first child is "Level
  // 2", and the first child of that is "Level 3", at depth 3 and thus just below the depth of 2
  // expanded to.
  const vtkIdType deep = fixture.Node->GetItemByPositionUnderParent(
    fixture.Node->GetItemByPositionUnderParent(fixture.Node->GetItemByPositionUnderParent(fixture.Folder, 1), 0), 0);
  QCOMPARE(level(deep), 3);
  fixture.Node->SetItemName(deep, "Renamed");
  QVERIFY(!view.isExpanded(proxy->indexFromSubjectHierarchyItem(deep)));
  QVERIFY(!fixture.Node->GetItemExpanded(deep));
  // The counterpart: Study is at depth 1 and expanded. Renaming fills its row again, and the
  // expanded state has to come back from the node just as the collapsed one did for the deeper
  // row.
  fixture.Node->SetItemName(fixture.Study, "Renamed study");
  QVERIFY(view.isExpanded(proxy->indexFromSubjectHierarchyItem(fixture.Study)));
  QVERIFY(fixture.Node->GetItemExpanded(fixture.Study));
}

//-----------------------------------------------------------------------------
int runSubjectHierarchyTreeViewTest(int argc, char** argv)
{
  // The tests make widgets, so the caller must have created the application object before. The
  // result is 0 when all tests passed, which makes it fit as an exit code.
  qKSDLSubjectHierarchyTreeViewTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSubjectHierarchyTreeViewTest.moc"
