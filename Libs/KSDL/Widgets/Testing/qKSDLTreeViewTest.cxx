/*
 * Tests the tree view and its item delegate. The view tests go through the public calls for scene,
 * model type, root node, current node, search and menus, and read the result from the view's proxy
 * model, its signals or the scene. The delegate tests use a plain one-cell item model with no
 * scene, and check which editor a cell gets from its data and what the editor writes back. A small
 * subclass of the view answers the rename dialog, so no window waits for input.
 */
#include "qKSDLItemDelegate.h"
#include "qKSDLSceneDisplayableModel.h"
#include "qKSDLSceneTransformModel.h"
#include "qKSDLSortFilterProxyModel.h"
#include "qKSDLTreeView.h"

#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <vtkKSDLScene.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkNew.h>

// Needed for the spies on signals that carry a node pointer.
Q_DECLARE_METATYPE(vtkKSDLNode*)

namespace
{
// Replaces the name dialog with a fixed answer, so that renaming can be tested without a modal
// window blocking the run.
class ScriptedTreeView : public qKSDLTreeView
{
public:
  using qKSDLTreeView::qKSDLTreeView;
  // Returned even when Accept is false, so the view has to go by the ok flag and not by whether a
  // text came back.
  QString Answer;
  bool Accept = true;

protected:
  // Stands in for the user: ok tells whether the dialog was confirmed, and must point to a valid
  // bool.
  QString getNameFromDialog(const QString& title, const QString& text, bool* ok) override
  {
    Q_UNUSED(title);
    Q_UNUSED(text);
    *ok = this->Accept;
    return this->Answer;
  }
};
} // namespace

class qKSDLTreeViewTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Pins the state of a new view without a scene, which the other tests start from.
  void testDefaults();
  // Checks that changing the model type swaps the scene model but carries over the proxy, the node
  // type filter and the scene.
  void testSceneModelType();
  // Checks how the scene item, the root node and its visibility together decide which rows lie
  // under the view's root index.
  void testRootNode();
  // Runs rename, edit and delete on the current node; the order matters, since the node is gone
  // after the last step.
  void testNodeActions();
  // Covers the search by name, including wrap-around and a repeated search for the same text.
  void testScrollTo();
  void testMenus();
  void testIndexHelpers();
  // QTest runs this before testDelegateCells() to fill its table, and does not count it as a test.
  void testDelegateCells_data();
  void testDelegateCells();
  void testDelegateSlider();
};

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testDefaults()
{
  qKSDLTreeView view;
  QCOMPARE(view.sceneModelType(), QString("Transform"));
  QVERIFY(qobject_cast<qKSDLSceneTransformModel*>(view.sceneModel()));
  QVERIFY(view.sortFilterProxyModel());
  QVERIFY(view.showScene());
  QVERIFY(!view.showRootNode());
  QVERIFY(view.isRenameMenuActionVisible());
  QVERIFY(view.isDeleteMenuActionVisible());
  QVERIFY(!view.isEditMenuActionVisible());
  // The two entries are the rename and delete actions reported as visible above; the edit action
  // is not among them.
  QCOMPARE(view.nodeMenu()->actions().count(), 2);
  QCOMPARE(view.sceneMenu()->actions().count(), 0);
  QCOMPARE(view.minSizeHint(), QSize(120, 120));
  QVERIFY(qobject_cast<qKSDLItemDelegate*>(view.itemDelegate()));
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testSceneModelType()
{
  vtkNew<vtkKSDLScene> scene;
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T");
  qKSDLTreeView view;
  // The filter is set before the model type changes, so that the check below shows it surviving
  // the change.
  view.setNodeTypes(QStringList() << "vtkKSDLTransformNode");
  view.setKSDLScene(scene);
  qKSDLSortFilterProxyModel* proxy = view.sortFilterProxyModel();
  view.setSceneModelType("Displayable");
  QVERIFY(qobject_cast<qKSDLSceneDisplayableModel*>(view.sceneModel()));
  QCOMPARE(view.sortFilterProxyModel(), proxy);
  QCOMPARE(view.nodeTypes(), QStringList() << "vtkKSDLTransformNode");
  QCOMPARE(view.ksdlScene(), scene.GetPointer());
  qKSDLSceneModel* model = view.sceneModel();
  // An unknown type name is ignored: the model object and the type name both stay as they were.
  view.setSceneModelType("NoSuchType");
  QCOMPARE(view.sceneModel(), model);
  QCOMPARE(view.sceneModelType(), QString("Displayable"));
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testRootNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* parent = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Parent");
  vtkKSDLNode* child = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Child");
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Other");
  // Leaves Parent and Other at the top level, with Child under Parent.
  vtkKSDLTransformableNode::SafeDownCast(child)->SetAndObserveTransformNodeID(parent->GetID());
  qKSDLTreeView view;
  view.setKSDLScene(scene);
  // The scene item is the top row.
  QCOMPARE(view.model()->rowCount(view.rootIndex()), 1);
  // With the scene item out of the way, its two top-level nodes become the first rows.
  view.setShowScene(false);
  QCOMPARE(view.model()->rowCount(view.rootIndex()), 2);
  // The view now starts inside Parent, so the one remaining row is Child.
  view.setRootNode(parent);
  QCOMPARE(view.rootNode(), parent);
  QCOMPARE(view.model()->rowCount(view.rootIndex()), 1);
  // The root index moves up one level to make room for Parent itself, yet Other, which is also at
  // that level, must stay hidden.
  view.setShowRootNode(true);
  QCOMPARE(view.rootNode(), parent);
  // Only the root node (and its tree) is left under its parent.
  QCOMPARE(view.model()->rowCount(view.rootIndex()), 1);
  QCOMPARE(view.model()->index(0, 0, view.rootIndex()).data().toString(), QString("Parent"));
  view.setShowScene(true);
  QCOMPARE(view.rootNode(), parent);
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testNodeActions()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "A");
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "B");
  ScriptedTreeView view;
  view.setKSDLScene(scene);
  QSignalSpy changed(&view, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  QSignalSpy renamed(&view, SIGNAL(currentNodeRenamed(QString)));
  QSignalSpy edit(&view, SIGNAL(editNodeRequested(vtkKSDLNode*)));
  QSignalSpy deleted(&view, SIGNAL(currentNodeDeleted(QModelIndex)));
  // The spies are already connected here, so a signal sent by mistake would be counted.
  view.renameCurrentNode(); // no current node: nothing
  QCOMPARE(renamed.count(), 0);
  view.setCurrentNode(a);
  QCOMPARE(view.currentNode(), a);
  QCOMPARE(changed.count(), 1);
  view.Answer = "Renamed";
  view.renameCurrentNode();
  QCOMPARE(QString(a->GetName()), QString("Renamed"));
  QCOMPARE(renamed.count(), 1);
  // A cancelled dialog must leave the name alone even though it returns a text.
  view.Accept = false;
  view.Answer = "Ignored";
  view.renameCurrentNode();
  QCOMPARE(QString(a->GetName()), QString("Renamed"));
  view.editCurrentNode();
  QCOMPARE(edit.count(), 1);
  const int before = scene->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode");
  // Deletes the node behind the pointer a, so nothing below may use it.
  view.deleteCurrentNode();
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode"), before - 1);
  QCOMPARE(deleted.count(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testScrollTo()
{
  vtkNew<vtkKSDLScene> scene;
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Volume 1");
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Other");
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Volume 2");
  qKSDLTreeView view;
  view.setKSDLScene(scene);
  // The match ignores case and skips nodes without the text, so "vol" finds "Volume 1".
  view.scrollTo(QString("vol"));
  QCOMPARE(view.currentIndex().data().toString(), QString("Volume 1"));
  view.scrollToNext();
  QCOMPARE(view.currentIndex().data().toString(), QString("Volume 2"));
  // There is no further match after "Volume 2", so the search starts over and finds "Volume 1"
  // again.
  view.scrollToNext();
  QCOMPARE(view.currentIndex().data().toString(), QString("Volume 1"));
  view.scrollToNext();
  // Searching for the same text again keeps the current match instead of returning to "Volume 1".
  view.scrollTo(QString("vol"));
  QCOMPARE(view.currentIndex().data().toString(), QString("Volume 2"));
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testMenus()
{
  qKSDLTreeView view;
  // Hiding both default actions empties the menu, so the comparison below can name its whole
  // content.
  view.setRenameMenuActionVisible(false);
  view.setDeleteMenuActionVisible(false);
  // The action is a local declared after the view, so it is destroyed first and takes itself off
  // the view's list of children.
  QAction action("Mine", &view);
  view.prependNodeMenuAction(&action);
  QCOMPARE(view.nodeMenu()->actions(), QList<QAction*>() << &action);
  view.setEditMenuActionVisible(true);
  QVERIFY(view.isEditMenuActionVisible());
  QCOMPARE(view.nodeMenu()->actions().count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testIndexHelpers()
{
  QStandardItemModel model;
  QStandardItem* parent = new QStandardItem("parent");
  QStandardItem* child = new QStandardItem("child");
  // appendRow() hands the items over to the parent item and then to the model, so nothing is
  // deleted here.
  parent->appendRow(child);
  model.appendRow(parent);
  QStandardItem* unrelated = new QStandardItem("unrelated");
  model.appendRow(unrelated);
  QVERIFY(qKSDLTreeView::isAncestor(child->index(), parent->index()));
  QVERIFY(!qKSDLTreeView::isAncestor(parent->index(), child->index()));
  // An invalid index has no ancestors.
  QVERIFY(!qKSDLTreeView::isAncestor(QModelIndex(), parent->index()));
  // Child is dropped because its parent is also in the list; the others keep their order.
  QCOMPARE(qKSDLTreeView::removeChildren(QModelIndexList() << parent->index() << child->index() << unrelated->index()),
    QModelIndexList() << parent->index() << unrelated->index());
  // The result is the entry of the list that lies above the index, here the second one, since
  // "unrelated" is not above it.
  QCOMPARE(qKSDLTreeView::findAncestor(child->index(), QModelIndexList() << unrelated->index() << parent->index()),
    QModelIndex(parent->index()));
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewTester::testDelegateCells_data()
{
  QTest::addColumn<QVariant>("edit");
  QTest::addColumn<QVariant>("decoration");
  QTest::addColumn<bool>("color");
  QTest::addColumn<bool>("zeroToOne");
  QTest::newRow("color decoration") << QVariant() << QVariant(QColor(Qt::red)) << true << false;
  QTest::newRow("two decimals") << QVariant("0.50") << QVariant() << false << true;
  QTest::newRow("one") << QVariant("1.00") << QVariant() << false << true;
  // The choice goes by the form of the text and not by its value: "1.99" is taken although it is
  // above 1, while "0.5" below is not, having only one decimal.
  QTest::newRow("any two digits") << QVariant("1.99") << QVariant() << false << true;
  QTest::newRow("one decimal") << QVariant("0.5") << QVariant() << false << false;
  QTest::newRow("text") << QVariant("abc") << QVariant() << false << false;
}

void qKSDLTreeViewTester::testDelegateCells()
{
  QFETCH(QVariant, edit);
  QFETCH(QVariant, decoration);
  QFETCH(bool, color);
  QFETCH(bool, zeroToOne);
  QStandardItemModel model(1, 1);
  QStandardItem* item = new QStandardItem;
  // A role is set only if the row gives a value, so an invalid QVariant stands for a cell without
  // that data.
  if (edit.isValid())
  {
    item->setData(edit, Qt::EditRole);
  }
  if (decoration.isValid())
  {
    item->setData(decoration, Qt::DecorationRole);
  }
  model.setItem(0, 0, item);
  qKSDLItemDelegate delegate;
  QCOMPARE(delegate.isColor(item->index()), color);
  QCOMPARE(delegate.is0To1Value(item->index()), zeroToOne && !color);
  // Declared before the editor, so the editor is deleted first; the other way round the parent
  // would delete it and the scoped pointer would do so again.
  QWidget parent;
  QScopedPointer<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), item->index()));
  // The editor's class shows the choice. In the rows where neither flag is set it must be neither
  // of the two widgets.
  QCOMPARE(qobject_cast<ctkColorPickerButton*>(editor.data()) != nullptr, color);
  QCOMPARE(qobject_cast<ctkSliderWidget*>(editor.data()) != nullptr, zeroToOne);
}

void qKSDLTreeViewTester::testDelegateSlider()
{
  QStandardItemModel model(1, 1);
  QStandardItem* item = new QStandardItem;
  item->setData("0.50", Qt::EditRole);
  model.setItem(0, 0, item);
  qKSDLItemDelegate delegate;
  QWidget parent;
  QScopedPointer<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), item->index()));
  ctkSliderWidget* slider = qobject_cast<ctkSliderWidget*>(editor.data());
  QVERIFY(slider);
  delegate.setEditorData(slider, item->index());
  QCOMPARE(slider->value(), 0.5);
  QCOMPARE(slider->maximum(), 1.0);
  // Three decimals go in and two come out, so the stored text "0.33" keeps the form that gives the
  // cell a slider the next time.
  slider->setValue(0.333);
  delegate.setModelData(slider, &model, item->index());
  QCOMPARE(item->data(Qt::EditRole).toString(), QString("0.33"));
}

//-----------------------------------------------------------------------------
int runTreeViewTest(int argc, char** argv)
{
  qKSDLTreeViewTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLTreeViewTest.moc"
