/*
 * Checks the attribute table view, the attribute table widget and the scene list widget against
 * real nodes and scenes. Each slot builds its own node or scene and its own widget on the stack,
 * changes one side and compares the other, so changes are followed from widget to node and from
 * node to widget. The slots share only the modification counter, which has to be zeroed before it
 * is used. The runner hands the slots to QTest::qExec and needs a live QApplication, since the
 * slots create widgets.
 */
#include "qKSDLListWidget.h"
#include "qKSDLNodeAttributeTableView.h"
#include "qKSDLNodeAttributeTableWidget.h"

#include <QItemSelectionModel>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>

class qKSDLNodeWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testAddAttributes();
  void testRenameClash();
  void testRemoveSelected();
  void testSetAttribute();
  void testCaseOfNames();
  void testAttributeTableWidget();
  void testListWidget();
};

namespace
{
// At file scope because the callback is a plain function and gets no client data here; whoever
// counts sets it to 0 first.
int modifiedCount = 0;
void countModified(vtkObject*, unsigned long, void*, void*)
{
  ++modifiedCount;
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testAddAttributes()
{
  vtkNew<vtkKSDLTextNode> node;
  qKSDLNodeAttributeTableView view;
  view.addAttribute(); // no node: nothing
  QCOMPARE(view.attributeCount(), 0);
  view.setInspectedNode(node);
  view.addAttribute();
  view.addAttribute();
  view.addAttribute();
  // The first added attribute takes the plain name; later ones get the first number that makes the
  // name unique, so three calls give no suffix, 1 and 2.
  QCOMPARE(view.attributes(), QStringList({ "NewAttributeName", "NewAttributeName1", "NewAttributeName2" }));
  // The pointer check shows that the attribute exists, which a string comparison can't, because
  // QString compares null and empty as equal.
  QVERIFY(node->GetAttribute("NewAttributeName2"));
  QCOMPARE(QString(node->GetAttribute("NewAttributeName1")), QString(""));
  // The table follows node changes.
  node->SetAttribute("Extra", "1");
  // Three added through the view plus "Extra", set directly on the node, make four.
  QCOMPARE(view.attributeCount(), 4);
  QCOMPARE(view.attributeValue("Extra"), QString("1"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testRenameClash()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetAttribute("A", "1");
  node->SetAttribute("B", "2");
  qKSDLNodeAttributeTableView view;
  view.setInspectedNode(node);
  // Renaming onto a name in use is refused as a whole: both attributes keep their values, the row
  // stays "A", and the reason is left in lastMessage().
  view.renameAttribute("A", "B");
  QCOMPARE(QString(node->GetAttribute("A")), QString("1"));
  QCOMPARE(QString(node->GetAttribute("B")), QString("2"));
  QVERIFY(view.attributes().contains("A"));
  QCOMPARE(view.lastMessage(), QString("There is already an attribute with the same name"));
  // A free name is accepted. The value moves with the name, so "1" is now under "C" and "A" is
  // gone.
  view.renameAttribute("A", "C");
  QVERIFY(node->GetAttribute("A") == nullptr);
  QCOMPARE(QString(node->GetAttribute("C")), QString("1"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testRemoveSelected()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetAttribute("A", "1");
  node->SetAttribute("B", "2");
  node->SetAttribute("C", "3");
  qKSDLNodeAttributeTableView view;
  view.setInspectedNode(node);
  vtkNew<vtkCallbackCommand> counter;
  counter->SetCallback(countModified);
  // Attached after the three SetAttribute calls above, so that only the removal is counted.
  node->AddObserver(vtkCommand::ModifiedEvent, counter);
  modifiedCount = 0;
  // The first range covers both cells of row 0, the second a single cell of row 1. Either is
  // enough to remove the row's attribute, and a row with two selected cells is handled once.
  view.selectItemRange(0, 0, 0, 1);
  view.selectItemRange(1, 1, 1, 1);
  view.removeSelectedAttributes();
  // Two attributes go, but observers of the node hear of one modification.
  QCOMPARE(modifiedCount, 1);
  QCOMPARE(node->GetNumberOfAttributes(), 1);
  QCOMPARE(view.attributes(), QStringList({ "C" }));
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testSetAttribute()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetAttribute("A", "1");
  qKSDLNodeAttributeTableView view;
  view.setInspectedNode(node);
  // An empty value is stored as a value, while a null QString, two steps below, removes the
  // attribute.
  view.setAttribute("A", "");
  QCOMPARE(QString(node->GetAttribute("A")), QString(""));
  view.setAttribute("A", QString());
  QVERIFY(node->GetAttribute("A") == nullptr);
  // An empty name is ignored; the count stays at 0 after "A" was removed.
  view.setAttribute("", "x");
  QCOMPARE(node->GetNumberOfAttributes(), 0);
  view.setAttribute("New", "v");
  QCOMPARE(QString(node->GetAttribute("New")), QString("v"));
  QCOMPARE(view.attributeValue("New"), QString("v"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testCaseOfNames()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetAttribute("foo", "1");
  qKSDLNodeAttributeTableView view;
  view.setInspectedNode(node);
  // Reads ignore case.
  QCOMPARE(view.attributeValue("FOO"), QString("1"));
  // Writes do not touch another attribute that differs in case.
  view.setAttribute("Foo", "2");
  // The node tells "foo" and "Foo" apart, so both now exist side by side.
  QCOMPARE(QString(node->GetAttribute("foo")), QString("1"));
  QCOMPARE(QString(node->GetAttribute("Foo")), QString("2"));
  // Two rows differing only in case: neither is found.
  QVERIFY(view.attributeValue("foo").isNull());
  // The old name matches two rows, so the rename can't choose one and leaves the node alone.
  view.renameAttribute("foo", "bar");
  QVERIFY(node->GetAttribute("bar") == nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testAttributeTableWidget()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetName("Described");
  qKSDLNodeAttributeTableWidget widget;
  // Qt reports a child widget as visible only while its window is shown, so this comes before the
  // visibility check.
  widget.show();
  widget.setKSDLNode(node);
  QVERIFY(widget.propertiesVisible());
  QVERIFY(widget.propertiesText().contains("Described"));
  QCOMPARE(widget.tableView()->inspectedNode(), node.GetPointer());
  // No second setKSDLNode call: the text has to follow the node's own change.
  node->SetName("Renamed");
  QVERIFY(widget.propertiesText().contains("Renamed"));
  widget.setKSDLNode(nullptr);
  QVERIFY(!widget.propertiesVisible());
  QVERIFY(widget.propertiesText().isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLNodeWidgetsTester::testListWidget()
{
  vtkNew<vtkKSDLScene> scene;
  // Added out of alphabetical order, so that the comparison below shows sorting and not insertion
  // order.
  scene->AddNewNodeByClass("vtkKSDLTextNode", "b");
  scene->AddNewNodeByClass("vtkKSDLTextNode", "a");
  scene->AddNewNodeByClass("vtkKSDLTextNode", "c");
  qKSDLListWidget list;
  list.setKSDLScene(scene);
  QCOMPARE(list.ksdlScene(), scene.GetPointer());
  QAbstractItemModel* model = list.model();
  // The node rows are children of the list's root index, not top-level rows of the model.
  const QModelIndex root = list.rootIndex();
  QStringList names;
  for (int row = 0; row < model->rowCount(root); ++row)
  {
    names << model->index(row, 0, root).data().toString();
  }
  QCOMPARE(names, QStringList({ "a", "b", "c" }));
  scene->AddNewNodeByClass("vtkKSDLTextNode", "aa");
  // "aa" sorts between "a" and "b", hence row 1. The root index is asked for again because a plain
  // QModelIndex shouldn't be kept across a model change.
  QCOMPARE(model->index(1, 0, list.rootIndex()).data().toString(), QString("aa"));
  list.setKSDLScene(nullptr);
  QVERIFY(list.ksdlScene() == nullptr);
}

//-----------------------------------------------------------------------------
int runNodeWidgetsTest(int argc, char** argv)
{
  qKSDLNodeWidgetsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLNodeWidgetsTest.moc"
