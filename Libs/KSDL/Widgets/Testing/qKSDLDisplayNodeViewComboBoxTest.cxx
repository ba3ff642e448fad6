/*
 * Checks the combo box that chooses the views a display node is shown in, where the check marks
 * stand for the node's list of view IDs. One slot covers the cases without views: no scene, a
 * display node outside a scene, and a node of another type. The other follows changes in both
 * directions, from check marks to node and from node to check marks. A small display node class
 * and a counter of modified events, both local here, support them.
 */
#include "qKSDLDisplayNodeViewComboBox.h"

#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

namespace
{
class vtkKSDLViewTestDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLViewTestDisplayNode* New();
  vtkTypeMacro(vtkKSDLViewTestDisplayNode, vtkKSDLDisplayNode);
  // The new node starts with one reference, which passes to the caller.
  vtkKSDLNode* CreateNodeInstance() override { return vtkKSDLViewTestDisplayNode::New(); }
  const char* GetNodeTagName() override { return "ViewTestDisplay"; }
};
vtkStandardNewMacro(vtkKSDLViewTestDisplayNode);

// Kept at namespace level because the callback is a plain function that gets no client data here.
// It is reset before the step that is measured.
int modifiedEvents = 0;
void countModified(vtkObject*, unsigned long, void*, void*)
{
  ++modifiedEvents;
}
} // namespace

class qKSDLDisplayNodeViewComboBoxTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testWithoutViews();
  void testViews();
};

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeViewComboBoxTester::testWithoutViews()
{
  qKSDLDisplayNodeViewComboBox combo;
  QCOMPARE(combo.nodeTypes(), QStringList({ "vtkKSDLAbstractViewNode" }));
  QCOMPARE(combo.baseName(), QString("View"));
  QVERIFY(!combo.isEnabled());
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewTestDisplayNode> display;
  // Not in a scene: the scene stays as it was (none).
  combo.setKSDLDisplayNode(display.GetPointer());
  QCOMPARE(combo.ksdlDisplayNode(), display.GetPointer());
  QVERIFY(!combo.isEnabled());
  combo.setKSDLScene(scene);
  // The same node is given a second time: now that the combo box has a scene, it becomes enabled.
  combo.setKSDLDisplayNode(display.GetPointer());
  QVERIFY(combo.isEnabled());
  // A node that is not a display node clears it and the scene.
  vtkKSDLNode* text = scene->AddNewNodeByClass("vtkKSDLTextNode", "T");
  combo.setKSDLDisplayNode(text);
  QVERIFY(combo.ksdlDisplayNode() == nullptr);
  QVERIFY(combo.ksdlScene() == nullptr);
  QVERIFY(!combo.isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeViewComboBoxTester::testViews()
{
  vtkNew<vtkKSDLScene> scene;
  // The created node comes with a reference of its own. Take adopts it without adding another, so
  // the probe is released at the end of the slot.
  vtkSmartPointer<vtkKSDLNode> probe = vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLViewNode"));
  QVERIFY2(probe && probe->IsA("vtkKSDLAbstractViewNode"), "the scene library has the view node class registered");
  vtkKSDLNode* view1 = scene->AddNewNodeByClass("vtkKSDLViewNode", "View1");
  vtkKSDLNode* view2 = scene->AddNewNodeByClass("vtkKSDLViewNode", "View2");
  vtkKSDLNode* view3 = scene->AddNewNodeByClass("vtkKSDLViewNode", "View3");
  vtkNew<vtkKSDLViewTestDisplayNode> display;
  scene->AddNode(display);
  qKSDLDisplayNodeViewComboBox combo;
  // No scene is set on the combo box: it takes the one of the display node, which is why the node
  // is added to the scene first.
  combo.setKSDLDisplayNode(display.GetPointer());
  QCOMPARE(combo.ksdlScene(), scene.GetPointer());
  QCOMPARE(combo.nodeCount(), 3);
  // An empty view list means every view: all checked.
  QVERIFY(combo.allChecked());

  vtkNew<vtkCallbackCommand> counter;
  counter->SetCallback(countModified);
  // Attached after the setup, so the events of AddNode and setKSDLDisplayNode are not counted.
  display->AddObserver(vtkCommand::ModifiedEvent, counter);
  modifiedEvents = 0;
  combo.uncheck(view3);
  // The node's list goes from empty to the IDs of the first two views, yet observers hear of a
  // single change.
  QCOMPARE(modifiedEvents, 1);
  QVERIFY(display->IsDisplayableInView(view1->GetID()));
  QVERIFY(display->IsDisplayableInView(view2->GetID()));
  QVERIFY(!display->IsDisplayableInView(view3->GetID()));
  QCOMPARE(combo.checkedViewNodes(), QList<vtkKSDLNode*>({ view1, view2 }));
  // Everything checked again: the list is cleared.
  combo.check(view3);
  // The third mark would make a list of three IDs; the node gets the empty list instead, which has
  // the same meaning.
  QCOMPARE(display->GetNumberOfViewNodeIDs(), 0);
  // A change of the node reaches the check marks.
  display->AddViewNodeID(view2->GetID());
  QCOMPARE(combo.checkState(view1), Qt::Unchecked);
  QCOMPARE(combo.checkState(view2), Qt::Checked);
}

//-----------------------------------------------------------------------------
int runDisplayNodeViewComboBoxTest(int argc, char** argv)
{
  qKSDLDisplayNodeViewComboBoxTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLDisplayNodeViewComboBoxTest.moc"
