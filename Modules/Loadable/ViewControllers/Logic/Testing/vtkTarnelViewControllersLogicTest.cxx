// Tests of the view controllers logic: the default view nodes it gives the
// scene, and the reset of every view node to them, which keeps what makes a
// node one particular view.

#include "vtkTarnelViewControllersLogic.h"

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QtTest>

namespace
{
// Looks only at the upper-left 3x3 part, so the offset in column 3 of sliceToRAS has no influence
// on the result. Elements may differ by up to 1e-9, which absorbs rounding.
bool sameRotation(vtkMatrix4x4* sliceToRAS, vtkMatrix3x3* rotation)
{
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      if (std::abs(sliceToRAS->GetElement(row, column) - rotation->GetElement(row, column)) > 1e-9)
      {
        return false;
      }
    }
  }
  return true;
}

// Adds a slice node with its own label, colour and view group 2, so that a test can tell the
// values a reset keeps from those it takes from the template.
vtkKSDLSliceNode* addSliceNode(vtkKSDLScene* scene, const char* layoutName, const char* label, const char* orientation)
{
  vtkNew<vtkKSDLSliceNode> node;
  node->SetLayoutName(layoutName);
  node->SetName(layoutName);
  node->SetLayoutLabel(label);
  const double color[3] = { 0.9, 0.1, 0.2 };
  node->SetLayoutColor(color);
  node->SetViewGroup(2);
  node->SetOrientation(orientation);
  scene->AddNode(node);
  // The vtkNew gives up its reference on return, so the caller's raw pointer lives only as long as
  // the scene holds the node.
  return node;
}
} // namespace

// QTest runs each private slot as a separate test. Each slot builds its own logic, and its own
// scene where it needs one, so no state passes from one test to the next.
class vtkTarnelViewControllersLogicTester : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void defaultNodesWithoutScene();
  void defaultNodesMadeOnce();
  void resetTakesDefaults();
  void resetKeepsTheView();
  void resetFollowsTheScreenConvention();
  void resetWithoutScene();
};

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::defaultNodesWithoutScene()
{
  // Without a scene there is nowhere to keep a template, so each getter has to return null instead
  // of a node of its own.
  vtkNew<vtkTarnelViewControllersLogic> logic;
  QVERIFY(!logic->GetDefaultSliceViewNode());
  QVERIFY(!logic->GetDefaultThreeDViewNode());
  QVERIFY(!logic->GetDefaultPlotViewNode());
}

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::defaultNodesMadeOnce()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelViewControllersLogic> logic;
  logic->SetKSDLScene(scene);
  // Setting the scene makes no template. The three getters below make one each, which takes the
  // count from 0 to 3.
  QCOMPARE(scene->GetNumberOfDefaultNodes(), 0);
  vtkKSDLSliceNode* slice = logic->GetDefaultSliceViewNode();
  vtkKSDLViewNode* threeD = logic->GetDefaultThreeDViewNode();
  vtkKSDLPlotViewNode* plot = logic->GetDefaultPlotViewNode();
  QVERIFY(slice && threeD && plot);
  QCOMPARE(scene->GetNumberOfDefaultNodes(), 3);
  // The nodes are the scene's own templates, not copies of them.
  QCOMPARE(scene->GetDefaultNodeByClass("vtkKSDLSliceNode"), static_cast<vtkKSDLNode*>(slice));
  // QCOMPARE needs both arguments to have the same type, hence the casts to the base class that
  // GetDefaultNodeByClass() returns.
  QCOMPARE(scene->GetDefaultNodeByClass("vtkKSDLViewNode"), static_cast<vtkKSDLNode*>(threeD));
  QCOMPARE(scene->GetDefaultNodeByClass("vtkKSDLPlotViewNode"), static_cast<vtkKSDLNode*>(plot));
  // A second request has to return the same pointer and leave the count at 3. A getter that made a
  // new template each time would drop changes already made to the first.
  QCOMPARE(logic->GetDefaultSliceViewNode(), slice);
  QCOMPARE(scene->GetNumberOfDefaultNodes(), 3);
  // A default node the scene already has is kept.
  vtkNew<vtkKSDLScene> other;
  vtkNew<vtkKSDLViewNode> template3D;
  // A newly made 3D view node has its box visible (1), so a 0 read back later can only come from
  // this template.
  template3D->SetBoxVisible(0);
  other->AddDefaultNode(template3D);
  logic->SetKSDLScene(other);
  QCOMPARE(logic->GetDefaultThreeDViewNode()->GetBoxVisible(), 0);
  // A new view node of the scene starts from it.
  vtkKSDLViewNode* created = vtkKSDLViewNode::SafeDownCast(other->AddNewNodeByClass("vtkKSDLViewNode", "View1"));
  QVERIFY(created);
  QCOMPARE(created->GetBoxVisible(), 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::resetTakesDefaults()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelViewControllersLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red", "R", "Axial");
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  view->SetLayoutLabel("1");
  scene->AddNode(view);
  vtkNew<vtkKSDLPlotViewNode> plot;
  plot->SetLayoutName("PlotView1");
  scene->AddNode(plot);

  // The templates are changed after the three view nodes joined the scene, so the nodes cannot
  // have picked up these values when they were added.
  logic->GetDefaultSliceViewNode()->SetSliceEdgeVisibility3D(true);
  logic->GetDefaultSliceViewNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  logic->GetDefaultThreeDViewNode()->SetRenderMode(vtkKSDLViewNode::Orthographic);
  logic->GetDefaultThreeDViewNode()->SetBoxVisible(0);
  logic->GetDefaultThreeDViewNode()->SetAmbientShadowsSizeScale(0.7);
  logic->GetDefaultThreeDViewNode()->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThick);
  logic->GetDefaultPlotViewNode()->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge);
  // Changing a template does not touch existing nodes. Only the reset carries the new values over,
  // so the old ones must still be here.
  QVERIFY(!red->GetSliceEdgeVisibility3D());
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Perspective));

  logic->ResetAllViewNodesToDefault();
  QVERIFY(red->GetSliceEdgeVisibility3D());
  QCOMPARE(red->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman));
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(view->GetBoxVisible(), 0);
  QCOMPARE(view->GetAmbientShadowsSizeScale(), 0.7);
  QCOMPARE(view->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
  QCOMPARE(plot->GetOrientationMarkerSize(), int(vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge));
  // Each class follows its own template only.
  QCOMPARE(red->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeNone));
  QCOMPARE(plot->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeNone));
}

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::resetKeepsTheView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelViewControllersLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLSliceNode* yellow = addSliceNode(scene, "Yellow", "Y", "Sagittal");
  vtkMatrix4x4* sliceToRAS = yellow->GetSliceToRAS();
  // The matrix is edited in place through the pointer the node returned, so UpdateMatrices() has
  // to follow for the node to take the new offset into account.
  sliceToRAS->SetElement(0, 3, 12.5);
  yellow->UpdateMatrices();
  // 320 x 240 pixels over a field of 200 x 150 gives 0.625 per pixel in both directions. Both size
  // and field of view are checked again after the reset.
  yellow->SetDimensionsAndFieldOfView(320, 240, 1, 200.0, 150.0, 1.0);
  yellow->SetAttribute("MappedInLayout", "1");
  vtkNew<vtkKSDLInteractionNode> interaction;
  scene->AddNode(interaction);
  yellow->SetInteractionNodeID(interaction->GetID());
  // Copied into a string of its own, so the later comparison does not read the node's buffer
  // twice.
  const std::string yellowID = yellow->GetID();

  vtkNew<vtkKSDLPlotChartNode> chart;
  scene->AddNode(chart);
  vtkNew<vtkKSDLPlotViewNode> plot;
  plot->SetLayoutName("PlotView1");
  plot->SetLayoutLabel("P");
  scene->AddNode(plot);
  // A reference is made by ID, so the chart is added to the scene before its ID is used here.
  plot->SetPlotChartNodeID(chart->GetID());

  // A template that differs in everything the view keeps.
  vtkKSDLSliceNode* defaultSlice = logic->GetDefaultSliceViewNode();
  defaultSlice->SetLayoutLabel("?");
  defaultSlice->SetOrientation("Axial");
  defaultSlice->SetSliceEdgeVisibility3D(true);

  logic->ResetAllViewNodesToDefault();
  // This value comes from the template and proves that the reset ran. Without it, the checks of
  // kept values below would also pass for a reset that did nothing.
  QVERIFY(yellow->GetSliceEdgeVisibility3D());
  QCOMPARE(std::string(yellow->GetID()), yellowID);
  QCOMPARE(QString(yellow->GetLayoutName()), QString("Yellow"));
  QCOMPARE(QString(yellow->GetName()), QString("Yellow"));
  QCOMPARE(QString(yellow->GetLayoutLabel()), QString("Y"));
  double color[3];
  yellow->GetLayoutColor(color);
  QCOMPARE(color[0], 0.9);
  QCOMPARE(color[2], 0.2);
  QCOMPARE(yellow->GetViewGroup(), 2);
  QCOMPARE(QString(yellow->GetOrientation()), QString("Sagittal"));
  QCOMPARE(yellow->GetSliceToRAS()->GetElement(0, 3), 12.5);
  QCOMPARE(yellow->GetDimensions()[0], 320);
  QCOMPARE(yellow->GetFieldOfView()[0], 200.0);
  QCOMPARE(QString(yellow->GetAttribute("MappedInLayout")), QString("1"));
  // The interaction node is held by a node reference, which the reset has to put back; the plot's
  // chart ID below covers the same path for another class.
  QCOMPARE(yellow->GetInteractionNode(), interaction.GetPointer());
  QCOMPARE(QString(plot->GetPlotChartNodeID()), QString(chart->GetID()));
  QCOMPARE(QString(plot->GetLayoutLabel()), QString("P"));
  // The template itself is left as it was.
  QCOMPARE(QString(defaultSlice->GetLayoutLabel()), QString("?"));
  QCOMPARE(QString(defaultSlice->GetOrientation()), QString("Axial"));
}

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::resetFollowsTheScreenConvention()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelViewControllersLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red", "R", "Axial");
  // Row 2, column 3 is the offset of the axial plane. It lets the test tell a renewed rotation
  // from a lost position.
  red->GetSliceToRAS()->SetElement(2, 3, -40.0);
  red->UpdateMatrices();
  vtkNew<vtkMatrix3x3> left, right;
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(left, true);
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(right, false);
  // The node starts with patient right on screen left, so the switch to the other convention below
  // is a real change.
  QVERIFY(sameRotation(red->GetSliceToRAS(), left));

  // The scene's presets for patient right on screen right reach the
  // template, and the reset gives the red view its axial plane anew.
  vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(scene, false);
  vtkKSDLSliceNode* defaultSlice = logic->GetDefaultSliceViewNode();
  QCOMPARE(scene->GetNumberOfDefaultNodes() >= 1, true);
  QVERIFY(defaultSlice->GetSliceOrientationPreset("Axial"));
  // The view's own presets are replaced by the template's. Its orientation name then gives the
  // rotation of the new convention, while the offset of -40 stays.
  logic->ResetAllViewNodesToDefault();
  QCOMPARE(QString(red->GetOrientation()), QString("Axial"));
  QVERIFY(sameRotation(red->GetSliceToRAS(), right));
  QCOMPARE(red->GetSliceToRAS()->GetElement(2, 3), -40.0);
  // New slice views start with these presets.
  vtkKSDLSliceNode* created = vtkKSDLSliceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSliceNode", "Green"));
  QVERIFY(created);
  QVERIFY(created->SetOrientation("Axial"));
  QVERIFY(sameRotation(created->GetSliceToRAS(), right));
}

//-----------------------------------------------------------------------------
void vtkTarnelViewControllersLogicTester::resetWithoutScene()
{
  vtkNew<vtkTarnelViewControllersLogic> logic;
  // The call has to return early when there is no scene. The test passes if it does so without
  // touching a node.
  logic->ResetAllViewNodesToDefault();
  QVERIFY(!logic->GetKSDLScene());
}

// Runs the tests with a QCoreApplication, so no display is needed. The slots must therefore not
// create widgets.
QTEST_GUILESS_MAIN(vtkTarnelViewControllersLogicTester)
#include "vtkTarnelViewControllersLogicTest.moc"
