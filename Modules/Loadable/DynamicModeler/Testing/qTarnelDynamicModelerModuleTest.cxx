// Tests of the Dynamic Modeler module in a running application (testing
// mode, Python off): the module loaded from the application home, its
// panel (tool buttons, rows built from the node's tool, write back into
// the node, repeatable inputs, circular references, Apply and continuous
// update) and the "DynamicModeler" subject hierarchy plug-in.

#include <qTarnelDynamicModelerModuleWidget.h>

#include <qTarnelSubjectHierarchyDynamicModelerPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <vtkKSDLDynamicModelerNode.h>
#include <vtkTarnelDynamicModelerLogic.h>
#include <vtkTarnelDynamicModelerToolFactory.h>

#include <qTarnelGUITestApplication.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSubjectHierarchyTreeView.h>

#include <ctkCheckablePushButton.h>
#include <ctkCollapsibleButton.h>
#include <ctkDoubleSpinBox.h>

#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkCellData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

// Qt Test runs the private slots in the order declared: initTestCase once, then init before every
// test function and every data row. The private helpers are not slots and so do not run as tests.
// Application, scene and panel are shared by all tests, so each test builds its own nodes and
// finds the widgets it needs by object name. The class is declared in a source file, which is why
// the generated moc file is included at the end.
class qTarnelDynamicModelerModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void moduleDescription();
  void toolButtonsAddNodes();
  void rowsFollowTheTool();
  void parametersWrittenBack_data();
  void parametersWrittenBack();
  void repeatableInputRows();
  void circularReferenceLocksContinuousUpdate();
  void applyAndContinuousUpdate();
  void curveAndBoundaryCutFromPanel();
  void subjectHierarchyPlugin();
  void everyToolHasItsIcon();

private:
  qTarnelDynamicModelerModuleWidget* panel();
  vtkKSDLScene* scene() { return qTarnelApplication::application()->ksdlScene(); }
  vtkKSDLDynamicModelerNode* editedNode();
  vtkKSDLModelNode* addSphere(const char* name, double radius);
  vtkKSDLMarkupsPlaneNode* addPlane(double z);
  qKSDLNodeComboBox* selector(const char* objectName);
};

namespace
{
// Null when the module is not loaded, since qobject_cast passes null through. initTestCase checks
// this before anything else uses it.
qTarnelAbstractModule* modelerModule()
{
  return qobject_cast<qTarnelAbstractModule*>(
    qTarnelApplication::application()->moduleManager()->module("DynamicModeler"));
}

// Dereferences the module without a test, so it may only be called once the module has been
// loaded.
vtkTarnelDynamicModelerLogic* modelerLogic()
{
  return vtkTarnelDynamicModelerLogic::SafeDownCast(modelerModule()->logic());
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelDynamicModelerModuleWidget* qTarnelDynamicModelerModuleTester::panel()
{
  return dynamic_cast<qTarnelDynamicModelerModuleWidget*>(modelerModule()->widgetRepresentation());
}

//-----------------------------------------------------------------------------
vtkKSDLDynamicModelerNode* qTarnelDynamicModelerModuleTester::editedNode()
{
  // The panel edits whatever node is current in its tree, so the tests read it from there. The
  // result is null when nothing is selected or when the selected node is of another class.
  qKSDLSubjectHierarchyTreeView* tree =
    this->panel()->findChild<qKSDLSubjectHierarchyTreeView*>("SubjectHierarchyTreeView");
  return vtkKSDLDynamicModelerNode::SafeDownCast(tree->currentNode());
}

//-----------------------------------------------------------------------------
vtkKSDLModelNode* qTarnelDynamicModelerModuleTester::addSphere(const char* name, double radius)
{
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  // With 32 steps each way the source makes 30 rings of 32 points plus two poles, 962 points and
  // 1920 triangles. The poles lie on the z axis, so the z bounds are exactly minus and plus the
  // radius, which the cut tests depend on.
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  sphere->Update();
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLModelNode", name));
  vtkNew<vtkPolyData> polyData;
  // The mesh is copied so that the model node has data of its own, apart from the source that goes
  // away at the end of this function.
  polyData->DeepCopy(sphere->GetOutput());
  model->SetAndObservePolyData(polyData);
  model->CreateDefaultDisplayNodes();
  return model;
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsPlaneNode* qTarnelDynamicModelerModuleTester::addPlane(double z)
{
  vtkKSDLMarkupsPlaneNode* plane =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLMarkupsPlaneNode"));
  // One point and a normal along +z describe the horizontal plane at height z; its negative side
  // is everything below.
  plane->AddControlPoint(0.0, 0.0, z);
  plane->SetNormal(0.0, 0.0, 1.0);
  return plane;
}

//-----------------------------------------------------------------------------
qKSDLNodeComboBox* qTarnelDynamicModelerModuleTester::selector(const char* objectName)
{
  // Input rows are named by reference role and a zero-based index, as in "PlaneCut.InputPlane_1";
  // output rows carry the role alone. A row that does not exist gives null, so the tests also use
  // this call to check which rows are present.
  return this->panel()->findChild<qKSDLNodeComboBox*>(objectName);
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::initTestCase()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QVERIFY(app);
  qTarnelModuleFactoryManager* factoryManager = app->moduleManager()->factoryManager();
  // The order matters: the factory and the search paths must be in place before the modules are
  // registered, and modules are registered before they are instantiated and loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(TARNEL_DYNAMICMODELER_FIXTURE_HOME));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(modelerModule());
  // Checked after the module, because panel() dereferences it.
  QVERIFY(this->panel());
  this->panel()->show();
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::init()
{
  for (const char* className :
    { "vtkKSDLDynamicModelerNode", "vtkKSDLModelNode", "vtkKSDLMarkupsPlaneNode", "vtkKSDLMarkupsCurveNode" })
  {
    // The nodes are gathered in a vector first, so removing them does not disturb a walk over the
    // scene's own collection.
    std::vector<vtkKSDLNode*> nodes;
    this->scene()->GetNodesByClass(className, nodes);
    for (vtkKSDLNode* node : nodes)
    {
      this->scene()->RemoveNode(node);
    }
  }
  // Handles events queued by the removals now, so that they do not reach into the test that
  // follows.
  QCoreApplication::processEvents();
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = modelerModule();
  QCOMPARE(module->title(), QString("Dynamic Modeler"));
  QCOMPARE(module->categories(), QStringList() << "Surface Models");
  QVERIFY(module->dependencies().isEmpty());
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLAnnotationFiducialNode");
  QVERIFY(!module->icon().isNull());
  QVERIFY(modelerLogic());
  QVERIFY(this->scene()->IsNodeClassRegistered("vtkKSDLDynamicModelerNode"));
  // The cast gives null both when no plug-in has that name and when it is of another class, so
  // this one check covers registration and type.
  QVERIFY(qobject_cast<qTarnelSubjectHierarchyDynamicModelerPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("DynamicModeler")));
  QCOMPARE(this->panel()->objectName(), QString("DynamicModelerModuleWidget"));
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::toolButtonsAddNodes()
{
  // The button's object name is the tool's display name without the space, followed by
  // "ToolButton": "Plane cut" becomes "PlanecutToolButton".
  QPushButton* planeCut = this->panel()->findChild<QPushButton*>("PlanecutToolButton");
  QVERIFY(planeCut);
  QCOMPARE(planeCut->toolTip(), QString("Plane cut"));
  QVERIFY(!planeCut->icon().isNull());
  QTest::mouseClick(planeCut, Qt::LeftButton);
  vtkKSDLDynamicModelerNode* first = this->editedNode();
  QVERIFY(first);
  QCOMPARE(QString(first->GetToolName()), QString("Plane cut"));
  QTest::mouseClick(planeCut, Qt::LeftButton);
  vtkKSDLDynamicModelerNode* second = this->editedNode();
  // A click always adds a node and makes it the edited one, even when a node of the same tool is
  // already selected.
  QVERIFY(second && second != first);
  // Both nodes come from the same button, so their names must be made unique while still starting
  // with the tool name.
  QVERIFY(QString(first->GetName()) != QString(second->GetName()));
  QVERIFY(QString(second->GetName()).startsWith("Plane cut"));
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::rowsFollowTheTool()
{
  QTest::mouseClick(this->panel()->findChild<QPushButton*>("PlanecutToolButton"), Qt::LeftButton);
  // The rows of the new node are looked up only after pending events have been handled; the other
  // tests follow the same pattern after a click.
  QCoreApplication::processEvents();
  ctkCollapsibleButton* inputs = this->panel()->findChild<ctkCollapsibleButton*>("InputNodesCollapsibleButton");
  ctkCollapsibleButton* parameters = this->panel()->findChild<ctkCollapsibleButton*>("ParametersCollapsibleButton");
  ctkCollapsibleButton* outputs = this->panel()->findChild<ctkCollapsibleButton*>("OutputNodesCollapsibleButton");
  QVERIFY(inputs->isEnabled() && parameters->isEnabled() && outputs->isEnabled());
  QVERIFY(this->selector("PlaneCut.InputModel_0"));
  QVERIFY(this->selector("PlaneCut.InputPlane_0"));
  QVERIFY(this->selector("PlaneCut.OutputNegativeModel"));
  // An output selector may create a new node, whereas an input selector offers only nodes that
  // exist.
  QVERIFY(this->selector("PlaneCut.OutputNegativeModel")->addEnabled());
  QVERIFY(!this->selector("PlaneCut.InputModel_0")->addEnabled());
  QComboBox* operation = parameters->findChild<QComboBox*>("OperationType");
  QVERIFY(operation);
  QCOMPARE(operation->count(), 3);
  // Nothing has been chosen yet, so this and the checked box below show the tool's defaults.
  QCOMPARE(operation->currentText(), QString("Union"));
  QVERIFY(parameters->findChild<QCheckBox*>("CapSurface")->isChecked());
  ctkCheckablePushButton* apply = this->panel()->findChild<ctkCheckablePushButton*>("ApplyButton");
  // No input or output has been selected so far, so there is nothing to run.
  QVERIFY(!apply->isEnabled());

  // A node naming no registered tool: nothing to edit.
  vtkNew<vtkKSDLDynamicModelerNode> unknown;
  unknown->SetToolName("Sculpt");
  this->scene()->AddNode(unknown);
  this->panel()->findChild<qKSDLSubjectHierarchyTreeView*>()->setCurrentNode(unknown);
  QCoreApplication::processEvents();
  // The section widgets found earlier are reused and only change state. Inputs and outputs are
  // disabled, while the parameters section is hidden altogether.
  QVERIFY(!inputs->isEnabled());
  QVERIFY(!outputs->isEnabled());
  QVERIFY(parameters->isHidden());
  QVERIFY(!apply->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::parametersWrittenBack_data()
{
  // Qt Test calls this function first and then runs parametersWrittenBack once per row. Booleans
  // are stored on the node as the text "1" or "0", hence the string column for the expected value.
  QTest::addColumn<bool>("cap");
  QTest::addColumn<QString>("operation");
  QTest::addColumn<QString>("expectedCap");
  QTest::newRow("capped intersection") << true << "Intersection"
                                       << "1";
  QTest::newRow("open difference") << false << "Difference"
                                   << "0";
}

void qTarnelDynamicModelerModuleTester::parametersWrittenBack()
{
  QFETCH(bool, cap);
  QFETCH(QString, operation);
  QFETCH(QString, expectedCap);
  QTest::mouseClick(this->panel()->findChild<QPushButton*>("PlanecutToolButton"), Qt::LeftButton);
  QCoreApplication::processEvents();
  vtkKSDLDynamicModelerNode* node = this->editedNode();
  QCheckBox* capBox = this->panel()->findChild<QCheckBox*>("CapSurface");
  // A check box signals only real changes, and this one starts checked. For cap true the states go
  // checked, unchecked, checked and the last step writes "1"; setting true directly would signal
  // nothing. For cap false the first call changes nothing and the second writes "0".
  capBox->setChecked(!cap);
  capBox->setChecked(cap);
  QComboBox* operationBox = this->panel()->findChild<QComboBox*>("OperationType");
  // Both data rows use an operation other than the initial "Union", so the selection really
  // changes and is written to the node.
  operationBox->setCurrentText(operation);
  QCOMPARE(QString(node->GetAttribute("CapSurface")), expectedCap);
  QCOMPARE(QString(node->GetAttribute("OperationType")), operation);
  // A stored value that is not a choice shows no item.
  node->SetAttribute("OperationType", "Xor");
  // No events are processed between the attribute change and this check, so the panel has to
  // follow the node within the same call.
  QCOMPARE(operationBox->currentIndex(), -1);
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::repeatableInputRows()
{
  vtkKSDLMarkupsPlaneNode* p1 = this->addPlane(0.0);
  vtkKSDLMarkupsPlaneNode* p2 = this->addPlane(1.0);
  vtkKSDLMarkupsPlaneNode* p3 = this->addPlane(2.0);
  QTest::mouseClick(this->panel()->findChild<QPushButton*>("PlanecutToolButton"), Qt::LeftButton);
  QCoreApplication::processEvents();
  vtkKSDLDynamicModelerNode* node = this->editedNode();
  // The references are set on the node directly, to check that the panel follows changes made
  // outside it.
  node->AddNodeReferenceID("PlaneCut.InputPlane", p1->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", p2->GetID());
  QCoreApplication::processEvents();
  // A repeatable input shows one empty row after the filled ones. Two references give rows 0 and 1
  // filled, row 2 empty and no row 3.
  QVERIFY(this->selector("PlaneCut.InputPlane_2"));
  QVERIFY(!this->selector("PlaneCut.InputPlane_3"));
  QCOMPARE(this->selector("PlaneCut.InputPlane_1")->currentNode(), static_cast<vtkKSDLNode*>(p2));
  QVERIFY(!this->selector("PlaneCut.InputPlane_2")->currentNode());
  // The label is reached through the form layout that holds the selector, as it has no name used
  // here to find it by.
  QLabel* third =
    qobject_cast<QLabel*>(qobject_cast<QFormLayout*>(this->selector("PlaneCut.InputPlane_2")->parentWidget()->layout())
                            ->labelForField(this->selector("PlaneCut.InputPlane_2")));
  // Labels count from one while object names count from zero, so row 2 reads "[3]".
  QCOMPARE(third->text(), QString("Plane node [3]:"));

  // Choosing a node in the empty last row appends a third reference. The node is checked at once,
  // the new empty row only after events have been handled.
  this->selector("PlaneCut.InputPlane_2")->setCurrentNode(p3);
  QCOMPARE(node->GetNumberOfNodeReferences("PlaneCut.InputPlane"), 3);
  QCoreApplication::processEvents();
  QVERIFY(this->selector("PlaneCut.InputPlane_3"));

  // Emptying the middle selector closes the gap.
  this->selector("PlaneCut.InputPlane_1")->setCurrentNode(nullptr);
  // The references were p1, p2, p3; clearing index 1 leaves p1, p3, so p3 moves from index 2 to
  // index 1.
  QCOMPARE(node->GetNumberOfNodeReferences("PlaneCut.InputPlane"), 2);
  QCOMPARE(node->GetNthNodeReference("PlaneCut.InputPlane", 1), static_cast<vtkKSDLNode*>(p3));
  QCoreApplication::processEvents();
  // Two references are left, so rows 0 to 2 remain and the former row 3 must be gone.
  QVERIFY(!this->selector("PlaneCut.InputPlane_3"));
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::circularReferenceLocksContinuousUpdate()
{
  vtkKSDLModelNode* sphere = this->addSphere("sphere", 10.0);
  vtkKSDLModelNode* other = this->addSphere("other", 5.0);
  QTest::mouseClick(this->panel()->findChild<QPushButton*>("PlanecutToolButton"), Qt::LeftButton);
  QCoreApplication::processEvents();
  vtkKSDLDynamicModelerNode* node = this->editedNode();
  ctkCheckablePushButton* apply = this->panel()->findChild<ctkCheckablePushButton*>("ApplyButton");
  this->selector("PlaneCut.InputModel_0")->setCurrentNode(sphere);
  // The same model is now input and output. With continuous update on, each run would change its
  // own input and call for another run, so the panel must not let the user switch it on.
  this->selector("PlaneCut.OutputPositiveModel")->setCurrentNode(sphere);
  QVERIFY(!node->GetContinuousUpdate());
  QVERIFY(!apply->isCheckBoxUserCheckable());
  QCOMPARE(apply->toolTip(), QString("Output node detected in input. Continuous update is not availiable."));
  // Another output breaks the loop, and the lock and its tooltip are expected to disappear without
  // any further step.
  this->selector("PlaneCut.OutputPositiveModel")->setCurrentNode(other);
  QVERIFY(apply->isCheckBoxUserCheckable());
  QVERIFY(apply->toolTip().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::applyAndContinuousUpdate()
{
  vtkKSDLModelNode* sphere = this->addSphere("sphere", 10.0);
  vtkKSDLMarkupsPlaneNode* plane = this->addPlane(0.0);
  // Created without a mesh or a call for display nodes, unlike the spheres, so the checks below
  // can tell what the run has added.
  vtkKSDLModelNode* below =
    vtkKSDLModelNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLModelNode", "below"));
  QTest::mouseClick(this->panel()->findChild<QPushButton*>("PlanecutToolButton"), Qt::LeftButton);
  QCoreApplication::processEvents();
  vtkKSDLDynamicModelerNode* node = this->editedNode();
  ctkCheckablePushButton* apply = this->panel()->findChild<ctkCheckablePushButton*>("ApplyButton");
  this->selector("PlaneCut.InputModel_0")->setCurrentNode(sphere);
  this->selector("PlaneCut.InputPlane_0")->setCurrentNode(plane);
  // Both inputs are set, but a tool without any output has nowhere to write, so Apply stays
  // disabled until one is chosen.
  QVERIFY(!apply->isEnabled());
  this->selector("PlaneCut.OutputNegativeModel")->setCurrentNode(below);
  QVERIFY(apply->isEnabled());
  // Selecting nodes must not run the tool; the mesh may appear only after the click.
  QVERIFY(!below->GetPolyData());

  QTest::mouseClick(apply, Qt::LeftButton);
  QVERIFY(below->GetPolyData());
  QVERIFY(below->GetDisplayNode());
  double bounds[6];
  below->GetPolyData()->GetBounds(bounds);
  // Bounds are ordered x, y, z with minimum before maximum, so index 5 is the highest z. The part
  // of the sphere below the plane at z = 0 reaches from -10 up to 0.
  QVERIFY(std::fabs(bounds[5]) < 1e-6);

  // Switching continuous update on: the output follows the plane.
  apply->setCheckState(Qt::Checked);
  QVERIFY(node->GetContinuousUpdate());
  // Moving the plane's only point to z = 4 must run the tool again within this call: there is no
  // click and no event processing before the bound is read as 4.
  plane->SetNthControlPointPosition(0, 0.0, 0.0, 4.0);
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 4.0) < 1e-6);
  apply->setCheckState(Qt::Unchecked);
  QVERIFY(!node->GetContinuousUpdate());
  // With continuous update off the output must stay as it was. The highest z is still 4; a run
  // would have lowered it to -4.
  plane->SetNthControlPointPosition(0, 0.0, 0.0, -4.0);
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 4.0) < 1e-6);
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::curveAndBoundaryCutFromPanel()
{
  vtkKSDLModelNode* sphere = this->addSphere("sphere", 10.0);
  vtkKSDLMarkupsClosedCurveNode* ring =
    vtkKSDLMarkupsClosedCurveNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLMarkupsClosedCurveNode"));
  for (int i = 0; i < 12; ++i)
  {
    const double angle = 2.0 * M_PI * i / 12;
    // Twelve points, 30 degrees apart, on a circle of radius 6 at height 8. Since 36 + 64 = 100,
    // each lies on the sphere of radius 10, so the curve runs along its surface and encloses the
    // cap around the upper pole.
    ring->AddControlPoint(6.0 * std::cos(angle), 6.0 * std::sin(angle), 8.0);
  }
  vtkKSDLModelNode* inside =
    vtkKSDLModelNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLModelNode", "inside"));

  // Curve cut: rows from its tables, "Straight cut" on by default; Apply cuts.
  QPushButton* curveCut = this->panel()->findChild<QPushButton*>("CurvecutToolButton");
  QVERIFY(curveCut && !curveCut->icon().isNull());
  QTest::mouseClick(curveCut, Qt::LeftButton);
  QCoreApplication::processEvents();
  vtkKSDLDynamicModelerNode* node = this->editedNode();
  QCOMPARE(QString(node->GetToolName()), QString("Curve cut"));
  // This row exists but is left empty below, as is "OutputOutside". Apply is still enabled later,
  // so neither is required.
  QVERIFY(this->selector("CurveCut.InsidePoint_0"));
  QVERIFY(this->selector("CurveCut.OutputOutside"));
  QCheckBox* straight = this->panel()->findChild<QCheckBox*>("CurveCut.StraightCut");
  QVERIFY(straight && straight->isChecked());
  this->selector("CurveCut.InputModel_0")->setCurrentNode(sphere);
  this->selector("CurveCut.InputCurve_0")->setCurrentNode(ring);
  this->selector("CurveCut.OutputInside")->setCurrentNode(inside);
  // The box starts checked; writing it back stores the attribute.
  straight->setChecked(false);
  straight->setChecked(true);
  QCOMPARE(QString(node->GetAttribute("CurveCut.StraightCut")), QString("1"));
  ctkCheckablePushButton* apply = this->panel()->findChild<ctkCheckablePushButton*>("ApplyButton");
  QVERIFY(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  // The cell count is checked too, since an empty mesh would also be a non-null pointer.
  QVERIFY(inside->GetPolyData() && inside->GetPolyData()->GetNumberOfCells() > 0);
  double bounds[6];
  inside->GetPolyData()->GetBounds(bounds);
  // The cap should reach from the ring at z = 8 to the pole at z = 10. The pole is a mesh point
  // and gets a tight tolerance; the lower edge follows flat facets between the curve's points, so
  // it is allowed 0.3.
  QVERIFY2(std::fabs(bounds[4] - 8.0) < 0.3 && std::fabs(bounds[5] - 10.0) < 0.01,
    qPrintable(QString("%1 to %2").arg(bounds[4]).arg(bounds[5])));

  // Boundary cut: a repeatable border row; the plane's far side is left out.
  vtkKSDLMarkupsPlaneNode* plane = this->addPlane(2.0);
  vtkKSDLModelNode* region =
    vtkKSDLModelNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLModelNode", "region"));
  QPushButton* boundaryCut = this->panel()->findChild<QPushButton*>("BoundarycutToolButton");
  QVERIFY(boundaryCut && !boundaryCut->icon().isNull());
  QTest::mouseClick(boundaryCut, Qt::LeftButton);
  QCoreApplication::processEvents();
  // The click made another node current, so the variable has to be read again; it still pointed to
  // the curve cut node.
  node = this->editedNode();
  QCOMPARE(QString(node->GetToolName()), QString("Boundary cut"));
  this->selector("BoundaryCut.InputModel_0")->setCurrentNode(sphere);
  this->selector("BoundaryCut.InputBorder_0")->setCurrentNode(plane);
  QCoreApplication::processEvents();
  // Filling border row 0 must bring up an empty row 1, as for any repeatable input.
  QVERIFY(this->selector("BoundaryCut.InputBorder_1"));
  this->selector("BoundaryCut.OutputModel")->setCurrentNode(region);
  // The Apply button found during the curve cut is still valid: one button serves whichever node
  // is being edited.
  QTest::mouseClick(apply, Qt::LeftButton);
  QVERIFY(region->GetPolyData() && region->GetPolyData()->GetNumberOfCells() > 0);
  // The result must also carry a cell array with this name, not just geometry.
  QVERIFY(region->GetPolyData()->GetCellData()->GetArray("RegionId"));
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::subjectHierarchyPlugin()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qTarnelSubjectHierarchyDynamicModelerPlugin* plugin =
    qobject_cast<qTarnelSubjectHierarchyDynamicModelerPlugin*>(handler->pluginByName("DynamicModeler"));
  QVERIFY(plugin);
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  QVERIFY(shNode);
  vtkKSDLModelNode* a = this->addSphere("a", 5.0);
  vtkKSDLModelNode* out = vtkKSDLModelNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLModelNode", "out"));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Append");
  this->scene()->AddNode(node);
  vtkNew<vtkKSDLDynamicModelerNode> lowerCase;
  // Differs from the tool's display name only in case, to show that ownership goes by the node's
  // class while the icon needs an exact tool name.
  lowerCase->SetToolName("append");
  this->scene()->AddNode(lowerCase);
  // The plug-in works with item IDs, and adding the node to the scene has already created its
  // item.
  const vtkIdType item = shNode->GetItemByDataNode(node);
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(item), 0.5);
  QVERIFY(!plugin->icon(item).isNull());
  QVERIFY(plugin->icon(shNode->GetItemByDataNode(lowerCase)).isNull());
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(shNode->GetItemByDataNode(lowerCase)), 0.5);
  // A model node is no dynamic modeler node, so the plug-in must not claim its item.
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(shNode->GetItemByDataNode(a)), 0.0);

  QList<QAction*> actions = plugin->itemContextMenuActions();
  QCOMPARE(actions.size(), 2);
  QCOMPARE(actions[0]->text(), QString("Continuous update"));
  QCOMPARE(actions[1]->text(), QString("Update"));
  // The slots act on the handler's current item and not on the one passed to
  // showContextMenuActionsForItem, so both calls are needed.
  handler->setCurrentItem(item);
  plugin->showContextMenuActionsForItem(item);
  QVERIFY(!actions[0]->isChecked());
  // Triggering a checkable action flips its mark and then emits triggered, as a click in the menu
  // would. Two triggers must bring the node's flag back to false.
  actions[0]->trigger();
  QVERIFY(node->GetContinuousUpdate());
  actions[0]->trigger();
  QVERIFY(!node->GetContinuousUpdate());

  // "Update" without the required input does nothing; with it, runs once.
  node->SetNodeReferenceID("Append.OutputModel", out->GetID());
  // The item set as current above still applies, so this runs on the same node. Only its output is
  // set at this point.
  actions[1]->trigger();
  QVERIFY(!out->GetPolyData());
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  actions[1]->trigger();
  QVERIFY(out->GetPolyData());
  // Appending a single model joins nothing to it, so the cell count must equal that of the input
  // sphere, 1920 triangles.
  QCOMPARE(out->GetPolyData()->GetNumberOfCells(), a->GetPolyData()->GetNumberOfCells());
}

//-----------------------------------------------------------------------------

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleTester::everyToolHasItsIcon()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qTarnelSubjectHierarchyDynamicModelerPlugin* plugin =
    qobject_cast<qTarnelSubjectHierarchyDynamicModelerPlugin*>(handler->pluginByName("DynamicModeler"));
  QVERIFY(plugin);
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  QVERIFY(shNode);
  // The names come from the tool registry and not from the plug-in's table, so a tool whose
  // display name has no matching entry there fails below.
  const std::vector<std::string> names =
    vtkTarnelDynamicModelerToolFactory::GetInstance()->GetDynamicModelerToolNames();
  // Equals the number of tools registered in classInitialize; registering a further tool there
  // means changing this number and giving the tool an icon.
  QCOMPARE(int(names.size()), 12);
  for (const std::string& name : names)
  {
    vtkNew<vtkKSDLDynamicModelerNode> node;
    node->SetToolName(name.c_str());
    this->scene()->AddNode(node);
    // A QIcon built from a path is not null even when the file cannot be found, so isNull alone
    // would prove nothing; the sizes and the rendered pixmap are checked instead.
    const QIcon icon = plugin->icon(shNode->GetItemByDataNode(node));
    // The icon's picture is found in the resources, not only named.
    QVERIFY2(!icon.availableSizes().isEmpty(), name.c_str());
    QVERIFY2(!icon.pixmap(16, 16).isNull(), name.c_str());
  }
}

int main(int argc, char* argv[])
{
  // Set before the application is started by the next call, so that it is already in the
  // environment when the application reads it. initTestCase takes its module search paths from the
  // same directory.
  qputenv("TARNEL_HOME", TARNEL_DYNAMICMODELER_FIXTURE_HOME);
  return qTarnelRunGUITest<qTarnelDynamicModelerModuleTester>("TarnelDynamicModelerTest", argc, argv);
}

#include "qTarnelDynamicModelerModuleTest.moc"
