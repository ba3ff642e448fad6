/*
 * Runs the transform, hierarchy and displayable tree models against small scenes and checks that
 * nodes and rows stay in step in both directions. Each test builds its own scene, attaches a model
 * to it, then either changes nodes and looks at the rows, or edits, reparents or drops through the
 * model and looks at the nodes. The scene is declared before the model, so the model is destroyed
 * while the scene still exists. A drop is only finished once the event loop has run, so the drag
 * and drop test waits for signals instead of checking at once.
 */
#include "qKSDLSceneDisplayableModel.h"
#include "qKSDLSceneHierarchyModel.h"
#include "qKSDLSceneTransformModel.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableHierarchyNode.h>
#include <vtkKSDLHierarchyNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkThinPlateSplineTransform.h>
#include <vtkPoints.h>

// Lets a QVariant hold a node pointer, so that the arguments recorded by the signal spies can be
// read back with value<vtkKSDLNode*>().
Q_DECLARE_METATYPE(vtkKSDLNode*)

namespace
{
/// A concrete display node for the fixtures.
class vtkKSDLTestDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLTestDisplayNode* New();
  vtkTypeMacro(vtkKSDLTestDisplayNode, vtkKSDLDisplayNode);
  // The new object carries its own reference, which passes to the caller.
  vtkKSDLNode* CreateNodeInstance() override { return vtkKSDLTestDisplayNode::New(); }
  const char* GetNodeTagName() override { return "TestDisplay"; }
};
// Supplies the body of the New() declared in the class; without it the fixture would not link.
vtkStandardNewMacro(vtkKSDLTestDisplayNode);

// Builds a transform node around a thin plate spline and adds it to the scene. The result is the
// pointer AddNode gives back, not the local smart pointer, which drops its reference on return;
// the caller does not own it.
vtkKSDLTransformNode* nonLinearTransform(vtkKSDLScene* scene)
{
  vtkNew<vtkKSDLTransformNode> node;
  node->SetName("Warp");
  vtkNew<vtkThinPlateSplineTransform> spline;
  vtkNew<vtkPoints> source;
  vtkNew<vtkPoints> target;
  for (int i = 0; i < 4; ++i)
  {
    // Each pair differs by 0.5 along x only: i = 2 gives (2, 4, -1) and (2.5, 4, -1). The tests
    // rely on the spline's class, which is not a vtkLinearTransform, and not on a bent
    // displacement.
    source->InsertNextPoint(i, i * i, 1.0 - i);
    target->InsertNextPoint(i + 0.5, i * i, 1.0 - i);
  }
  // The spline keeps its own references to both point sets, so they outlive the local smart
  // pointers.
  spline->SetSourceLandmarks(source);
  spline->SetTargetLandmarks(target);
  node->SetAndObserveTransformToParent(spline);
  return vtkKSDLTransformNode::SafeDownCast(scene->AddNode(node));
}
} // namespace

// QTest calls the private slots one after the other, in the order declared. They share no members,
// so a test can be added, moved or run alone without affecting the others.
class qKSDLTreeModelsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Follows one child through three places: under its parent, at the top level after the link is
  // cut, and at the top level again after the parent node is removed.
  void testTransformTree();
  // Checks the return value of reparent() together with its effect on the node, since a refused
  // call must leave the earlier parent in place.
  void testTransformReparent();
  // Plays the part of a view for three drops: onto a linear transform, onto a non-linear one, and
  // onto the scene item. The steps build on each other, so B starts the second and third drop
  // under A.
  void testDragAndDropSignals();
  // Checks that a data node takes its place in the tree from the hierarchy node associated with
  // it, having no parent link of its own.
  void testHierarchyTree();
  // Covers a node without a hierarchy node: reparenting it has to create one that carries the
  // link.
  void testHierarchyReparentCreatesNode();
  // Covers the drop flag, which depends on how many children a hierarchy node may have, and the
  // optional expand column.
  void testHierarchyFlagsAndExpand();
  // Goes through the color and opacity columns in both directions, from display node to item and
  // from item to display node.
  void testDisplayableColumns();
};

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testTransformTree()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* child = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Child");
  vtkKSDLNode* parent = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Parent");
  // The link is stored as an ID, so the parent must already be in the scene at this point.
  vtkKSDLTransformableNode::SafeDownCast(child)->SetAndObserveTransformNodeID(parent->GetID());
  qKSDLSceneTransformModel model;
  QCOMPARE(model.supportedDropActions(), Qt::MoveAction);
  // The moves checked below start from changes made directly on the nodes, so the model has to
  // listen to them.
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  // The child was inserted after its parent although it comes first in the scene.
  QCOMPARE(model.ksdlSceneItem()->rowCount(), 1);
  QCOMPARE(model.indexFromNode(child).parent(), model.indexFromNode(parent));
  // The child is the first argument and the candidate parent the second.
  QVERIFY(model.isParentNode(child, parent));
  QVERIFY(model.isAffiliatedNode(parent, child));
  QVERIFY(model.canBeAParent(parent));
  QVERIFY(!model.canBeAParent(nullptr));
  // Removing the transform from the child moves its row to the top level.
  vtkKSDLTransformableNode::SafeDownCast(child)->SetAndObserveTransformNodeID(nullptr);
  QCOMPARE(model.indexFromNode(child).parent(), model.ksdlSceneIndex());
  // Both transforms now sit side by side under the scene item.
  QCOMPARE(model.ksdlSceneItem()->rowCount(), 2);
  // Removing a parent keeps its children in the model.
  vtkKSDLTransformableNode::SafeDownCast(child)->SetAndObserveTransformNodeID(parent->GetID());
  // The pointer named parent must not be used after this line, because the scene may have held the
  // last reference.
  scene->RemoveNode(parent);
  QVERIFY(model.indexFromNode(child).isValid());
  QCOMPARE(model.indexFromNode(child).parent(), model.ksdlSceneIndex());
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testTransformReparent()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* linear = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "L");
  vtkKSDLNode* other = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "O");
  vtkKSDLTransformNode* warp = nonLinearTransform(scene);
  vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "T"));
  qKSDLSceneTransformModel model;
  model.setKSDLScene(scene);
  // A null node is refused, while a null parent is a valid request for the top level.
  QVERIFY(!model.reparent(nullptr, linear));
  QVERIFY(!model.reparent(other, nullptr)); // already at the top level
  // The same node can now move, and the check on the next line reads the result from the node, not
  // from the model's rows.
  QVERIFY(model.reparent(other, linear));
  QCOMPARE(vtkKSDLTransformableNode::SafeDownCast(other)->GetParentTransformNode(), linear);
  QVERIFY(!model.reparent(other, warp)); // a linear transform node takes no non-linear parent
  QCOMPARE(vtkKSDLTransformableNode::SafeDownCast(other)->GetParentTransformNode(), linear);
  // The null parent that was refused above is accepted here, because the node now has a parent to
  // leave.
  QVERIFY(model.reparent(other, nullptr));
  QVERIFY(vtkKSDLTransformableNode::SafeDownCast(other)->GetParentTransformNode() == nullptr);
  // These checks hold only for a node that cannot be transformed, so they run only if the
  // library's text node is of that kind.
  if (text && !vtkKSDLTransformableNode::SafeDownCast(text))
  {
    QVERIFY(!model.reparent(text, linear));
    QVERIFY(!(model.flags(model.indexFromNode(text)) & Qt::ItemIsDropEnabled));
  }
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testDragAndDropSignals()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "A");
  vtkKSDLNode* b = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "B");
  vtkKSDLTransformNode* warp = nonLinearTransform(scene);
  qKSDLSceneTransformModel model;
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  // The spies are connected before the first drop. Both signals carry the moved node first and its
  // new parent second.
  QSignalSpy about(&model, SIGNAL(aboutToReparentByDragAndDrop(vtkKSDLNode*, vtkKSDLNode*)));
  QSignalSpy done(&model, SIGNAL(reparentedByDragAndDrop(vtkKSDLNode*, vtkKSDLNode*)));

  // Drag B onto A, as a view does: encode, drop, remove the source row.
  QModelIndex bIndex = model.indexFromNode(b);
  // mimeData() returns a new object owned by the caller, so the scoped pointer deletes it; reset()
  // further down also frees the previous payload.
  QScopedPointer<QMimeData> data(model.mimeData(QModelIndexList() << bIndex));
  // Row -1 with a valid parent index means a drop on the item itself and not between two of its
  // children.
  QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, model.indexFromNode(a)));
  // After a move the view, not the model, removes the dragged row, so the test does it with the
  // index taken before the drop.
  model.removeRow(bIndex.row(), bIndex.parent());
  // The reparenting is completed from the event loop, so the count is polled; the checks below are
  // valid only after it has reached 1.
  QTRY_COMPARE(done.count(), 1);
  QCOMPARE(about.count(), 1);
  QCOMPARE(about.at(0).at(0).value<vtkKSDLNode*>(), b);
  QCOMPARE(about.at(0).at(1).value<vtkKSDLNode*>(), a);
  QCOMPARE(vtkKSDLTransformableNode::SafeDownCast(b)->GetParentTransformNode(), a);
  QCOMPARE(model.indexFromNode(b).parent(), model.indexFromNode(a));

  // Dropping on the non-linear transform is refused and the row goes back.
  bIndex = model.indexFromNode(b);
  // The index had to be fetched again, since B's row is now under A and the earlier index no
  // longer describes it.
  data.reset(model.mimeData(QModelIndexList() << bIndex));
  // The drop itself still reports success. The refusal comes later and shows as an "about to"
  // signal with no "done" signal after it.
  QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, model.indexFromNode(warp)));
  model.removeRow(bIndex.row(), bIndex.parent());
  QTRY_COMPARE(about.count(), 2);
  // Polling cannot prove that a signal stays away, so a fixed wait gives a wrong second one time
  // to arrive before the count is compared.
  QTest::qWait(250);
  QCOMPARE(done.count(), 1);
  QCOMPARE(vtkKSDLTransformableNode::SafeDownCast(b)->GetParentTransformNode(), a);
  QCOMPARE(model.indexFromNode(b).parent(), model.indexFromNode(a));

  // Dropping on the scene item removes the parent transform.
  bIndex = model.indexFromNode(b);
  data.reset(model.mimeData(QModelIndexList() << bIndex));
  QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, model.ksdlSceneIndex()));
  model.removeRow(bIndex.row(), bIndex.parent());
  QTRY_COMPARE(done.count(), 2);
  // The top level is reported as a null parent, not as a scene item.
  QVERIFY(done.last().at(1).value<vtkKSDLNode*>() == nullptr);
  QVERIFY(vtkKSDLTransformableNode::SafeDownCast(b)->GetParentTransformNode() == nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testHierarchyTree()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLHierarchyNode* top =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Top"));
  vtkKSDLHierarchyNode* holder =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Holder"));
  vtkKSDLNode* data = scene->AddNewNodeByClass("vtkKSDLTextNode", "Data");
  vtkKSDLNode* loose = scene->AddNewNodeByClass("vtkKSDLTextNode", "Loose");
  holder->SetParentNodeID(top->GetID());
  // Holder now stands for Data in the tree: Holder's parent is Top, so Data is shown under Top as
  // well, although nothing was set on Data.
  holder->SetAssociatedNodeID(data->GetID());
  qKSDLSceneHierarchyModel model;
  model.setKSDLScene(scene);
  QCOMPARE(model.parentNode(holder), top);
  QCOMPARE(model.parentNode(data), top);
  QVERIFY(model.parentNode(loose) == nullptr);
  QCOMPARE(model.indexFromNode(holder).parent(), model.indexFromNode(top));
  QCOMPARE(model.indexFromNode(data).parent(), model.indexFromNode(top));
  // The data node comes right after its hierarchy node.
  QCOMPARE(model.nodeIndex(data), model.nodeIndex(holder) + 1);
  // The order must hold for the rows too, not only for the node indices compared above.
  QCOMPARE(model.indexFromNode(data).row(), model.indexFromNode(holder).row() + 1);
  QCOMPARE(model.indexFromNode(loose).parent(), model.ksdlSceneIndex());
  // A text node may be moved under a hierarchy node, but nothing may be dropped under it.
  QVERIFY(model.canBeAChild(loose));
  QVERIFY(!model.canBeAParent(loose));
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testHierarchyReparentCreatesNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLHierarchyNode* top =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Top"));
  vtkKSDLNode* loose = scene->AddNewNodeByClass("vtkKSDLTextNode", "Loose");
  qKSDLSceneHierarchyModel model;
  model.setKSDLScene(scene);
  const int before = scene->GetNumberOfNodesByClass("vtkKSDLHierarchyNode");
  // Has to be registered before the call that logs the warning. QTest also fails the test if the
  // message never comes, so this checks that the warning is given.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("qKSDLSceneHierarchyModel::reparent: Added a new hierarchy node"));
  QVERIFY(model.reparent(loose, top));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLHierarchyNode"), before + 1);
  // The new node is found through the ID it is associated with, as reparent() returns only a bool.
  vtkKSDLHierarchyNode* created = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, loose->GetID());
  QVERIFY(created);
  QCOMPARE(created->GetHideFromEditors(), 1);
  QCOMPARE(created->GetParentNode(), top);
  QCOMPARE(model.parentNode(loose), top);
  // This node was never added to the scene, so the model cannot place it.
  vtkNew<vtkKSDLTextNode> outside;
  QVERIFY(!model.reparent(outside, top));
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testHierarchyFlagsAndExpand()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLDisplayableHierarchyNode* group =
    vtkKSDLDisplayableHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLDisplayableHierarchyNode", "Group"));
  vtkKSDLHierarchyNode* single =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Single"));
  vtkKSDLHierarchyNode* child =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Child"));
  single->SetAllowMultipleChildren(0);
  // Fills the one place that Single has, which is why its drop flag is expected to be off below,
  // while the empty Group accepts drops.
  child->SetParentNodeID(single->GetID());
  qKSDLSceneHierarchyModel model;
  // -1 means that the column is not shown.
  QCOMPARE(model.expandColumn(), -1);
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  QCOMPARE(model.columnCount(), 1);
  // Column 1 lies past the only existing column, so the model has to grow to two, with the scene
  // already attached.
  model.setExpandColumn(1);
  QCOMPARE(model.columnCount(), 2);
  QVERIFY(model.flags(model.indexFromNode(group)) & Qt::ItemIsDropEnabled);
  QVERIFY(!(model.flags(model.indexFromNode(single)) & Qt::ItemIsDropEnabled));
  QStandardItem* expand = model.itemFromNode(group, 1);
  QVERIFY(expand->flags() & Qt::ItemIsUserCheckable);
  QCOMPARE(expand->toolTip(), QString("Checked: Force color to children"));
  QCOMPARE(expand->checkState(), Qt::Unchecked); // expanded
  // The check state is the reverse of the node's value: checked gives Expanded 0 and unchecked
  // gives 1.
  expand->setCheckState(Qt::Checked);
  QCOMPARE(group->GetExpanded(), 0);
  // The item is looked up again, so the step does not depend on the earlier pointer outliving the
  // update.
  model.itemFromNode(group, 1)->setCheckState(Qt::Unchecked);
  QCOMPARE(group->GetExpanded(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLTreeModelsTester::testDisplayableColumns()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTestDisplayNode> displayPrototype;
  scene->RegisterNodeClass(displayPrototype);
  vtkNew<vtkKSDLTestDisplayNode> display;
  scene->AddNode(display);
  display->SetColor(1, 0, 0);
  display->SetOpacity(0.5);
  vtkKSDLDisplayableNode* shown =
    vtkKSDLDisplayableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shown"));
  // The display node is linked by its ID, so it was added to the scene first.
  shown->SetAndObserveDisplayNodeID(display->GetID());
  vtkKSDLNode* plain = scene->AddNewNodeByClass("vtkKSDLTextNode", "Plain");

  qKSDLSceneDisplayableModel model;
  QCOMPARE(model.visibilityColumn(), 0);
  QCOMPARE(model.colorColumn(), -1);
  QCOMPARE(model.opacityColumn(), -1);
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  // The columns are switched on after the scene is attached, so existing rows must be filled in as
  // well. The highest column is 2, which gives three columns.
  model.setColorColumn(1);
  model.setOpacityColumn(2);
  QCOMPARE(model.columnCount(), 3);
  QStandardItem* color = model.itemFromNode(shown, 1);
  QVERIFY(color);
  const QColor shownColor = color->data(Qt::DecorationRole).value<QColor>();
  QCOMPARE(shownColor.red(), 255);
  QCOMPARE(shownColor.green(), 0);
  // The color item carries the opacity as its alpha. QColor stores alpha as an integer, so 0.5
  // does not come back exactly and a tolerance is needed.
  QVERIFY(qAbs(shownColor.alphaF() - 0.5) < 0.01);
  QCOMPARE(color->toolTip(), QString("Color"));
  QStandardItem* opacity = model.itemFromNode(shown, 2);
  QCOMPARE(opacity->text(), QString("0.50"));
  QCOMPARE(opacity->toolTip(), QString("Opacity"));
  QVERIFY(opacity->flags() & Qt::ItemIsEditable);

  const vtkMTimeType before = display->GetMTime();
  // Writing the text already shown must not modify the display node; the unchanged modification
  // time proves it.
  opacity->setText("0.50");
  QCOMPARE(display->GetMTime(), before);
  opacity->setText("0.25");
  QCOMPARE(display->GetOpacity(), 0.25);
  // Text that is not a number leaves the last valid opacity, 0.25, in the node.
  opacity->setText("abc");
  QCOMPARE(display->GetOpacity(), 0.25);

  // One color edit writes two values: the green goes to the node's color and the alpha of 0.75 to
  // its opacity.
  model.itemFromNode(shown, 1)->setData(QColor::fromRgbF(0, 1, 0, 0.75), Qt::DecorationRole);
  QCOMPARE(display->GetColor()[1], 1.0);
  QVERIFY(qAbs(display->GetOpacity() - 0.75) < 0.01);

  // Not displayable: no child candidate, no drop, nothing in the color columns.
  QVERIFY(!model.canBeAChild(plain));
  QStandardItem* plainColor = model.itemFromNode(plain, 1);
  // A row without display data may have no item in this column; if it has one, it must be empty
  // and refuse drops.
  if (plainColor)
  {
    QVERIFY(!plainColor->data(Qt::DecorationRole).isValid());
    QVERIFY(!(plainColor->flags() & Qt::ItemIsDropEnabled));
  }
  // A display change reaches the row through the displayable node's event.
  display->SetColor(0, 0, 1);
  QCOMPARE(model.itemFromNode(shown, 1)->data(Qt::DecorationRole).value<QColor>().blue(), 255);
}

//-----------------------------------------------------------------------------
int runTreeModelsTest(int argc, char** argv)
{
  qKSDLTreeModelsTester test;
  // The result is zero when no test failed.
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLTreeModelsTest.moc"
