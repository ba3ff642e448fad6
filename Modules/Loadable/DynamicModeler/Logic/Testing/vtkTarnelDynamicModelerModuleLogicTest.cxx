// Tests of the dynamic modeler without Qt widgets: the parameter node (scene
// file attributes, copies, input events), the tool base (tables, parameter
// values, runs), the tool factory, the logic (tools per node, continuous
// update, circular references) and the surface tools on analytic shapes.

#include <vtkKSDLDynamicModelerNode.h>
#include <vtkImplicitPolyDataPointDistance.h>
#include <vtkTarnelDynamicModelerAppendTool.h>
#include <vtkTarnelDynamicModelerBoundaryCutTool.h>
#include <vtkTarnelDynamicModelerCurveCutTool.h>
#include <vtkTarnelDynamicModelerExtrudeTool.h>
#include <vtkTarnelDynamicModelerHollowTool.h>
#include <vtkTarnelDynamicModelerMarginTool.h>
#include <vtkTarnelDynamicModelerMirrorTool.h>
#include <vtkTarnelDynamicModelerRevolveTool.h>
#include <vtkTarnelDynamicModelerSubdivideTool.h>
#include <vtkTarnelDynamicModelerLogic.h>
#include <vtkTarnelDynamicModelerPlaneCutTool.h>
#include <vtkTarnelDynamicModelerROICutTool.h>
#include <vtkTarnelDynamicModelerTool.h>
#include <vtkTarnelDynamicModelerToolFactory.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>

#include <vtkClipPolyData.h>
#include <vtkPlane.h>
#include <vtkAbstractArray.h>
#include <vtkAppendPolyData.h>
#include <vtkDataSetAttributes.h>
#include <vtkCallbackCommand.h>
#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkCell.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkDoubleArray.h>
#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPlaneSource.h>
#include <vtkPolygon.h>
#include <vtkRegularPolygonSource.h>
#include <vtkIntArray.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStaticPointLocator.h>
#include <vtkStringArray.h>
#include <vtkStripper.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkWeakPointer.h>

#include "vtkTarnelDynamicModelerTestMessages.h"

#include <QTest>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
int CountEvents(vtkObject* object, unsigned long event, const std::function<void()>& action)
{
  int count = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&count);
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  unsigned long tag = object->AddObserver(event, command);
  action();
  object->RemoveObserver(tag);
  return count;
}

vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution = 64, const double center[3] = nullptr)
{
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  if (center)
  {
    sphere->SetCenter(center[0], center[1], center[2]);
  }
  sphere->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->DeepCopy(sphere->GetOutput());
  return polyData;
}

/// Turns the triangles of a surface into triangle strips, as the model
/// maker's surfaces are.
void MakeStrips(vtkPolyData* surface)
{
  vtkNew<vtkStripper> stripper;
  stripper->SetInputData(surface);
  stripper->Update();
  surface->DeepCopy(stripper->GetOutput());
}

double Volume(vtkPolyData* polyData)
{
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(polyData);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

/// Boundary and non-manifold edges once coincident points are merged.
vtkIdType OpenEdges(vtkPolyData* polyData)
{
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(polyData);
  clean->SetTolerance(1e-6);
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputConnection(clean->GetOutputPort());
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

/// Empty when \a actual holds the points (within \a tolerance), the cells
/// (kind by kind, in order) and the point and cell data of \a expected;
/// otherwise what differs first.
QString MeshDifference(vtkPolyData* actual, vtkPolyData* expected, double tolerance)
{
  if (actual->GetNumberOfPoints() != expected->GetNumberOfPoints())
  {
    return QString("points: %1, not %2").arg(actual->GetNumberOfPoints()).arg(expected->GetNumberOfPoints());
  }
  for (vtkIdType i = 0; i < actual->GetNumberOfPoints(); ++i)
  {
    double a[3];
    double e[3];
    actual->GetPoint(i, a);
    expected->GetPoint(i, e);
    if (std::sqrt(vtkMath::Distance2BetweenPoints(a, e)) > tolerance)
    {
      return QString("point %1 moved").arg(i);
    }
  }
  vtkCellArray* actualCells[4] = { actual->GetVerts(), actual->GetLines(), actual->GetPolys(), actual->GetStrips() };
  vtkCellArray* expectedCells[4] = { expected->GetVerts(), expected->GetLines(), expected->GetPolys(),
    expected->GetStrips() };
  for (int kind = 0; kind < 4; ++kind)
  {
    const vtkIdType count = actualCells[kind] ? actualCells[kind]->GetNumberOfCells() : 0;
    if (count != (expectedCells[kind] ? expectedCells[kind]->GetNumberOfCells() : 0))
    {
      return QString("cells of kind %1: %2").arg(kind).arg(count);
    }
    vtkNew<vtkIdList> a;
    vtkNew<vtkIdList> e;
    for (vtkIdType c = 0; c < count; ++c)
    {
      actualCells[kind]->GetCellAtId(c, a);
      expectedCells[kind]->GetCellAtId(c, e);
      if (a->GetNumberOfIds() != e->GetNumberOfIds() || !std::equal(a->begin(), a->end(), e->begin()))
      {
        return QString("cell %1 of kind %2 differs").arg(c).arg(kind);
      }
    }
  }
  vtkDataSetAttributes* actualData[2] = { actual->GetPointData(), actual->GetCellData() };
  vtkDataSetAttributes* expectedData[2] = { expected->GetPointData(), expected->GetCellData() };
  for (int which = 0; which < 2; ++which)
  {
    if (actualData[which]->GetNumberOfArrays() != expectedData[which]->GetNumberOfArrays())
    {
      return QString("%1 arrays of data %2").arg(actualData[which]->GetNumberOfArrays()).arg(which);
    }
    for (int i = 0; i < expectedData[which]->GetNumberOfArrays(); ++i)
    {
      vtkDataArray* e = expectedData[which]->GetArray(i);
      vtkDataArray* a = e ? actualData[which]->GetArray(e->GetName()) : nullptr;
      if (!e)
      {
        continue;
      }
      if (!a || a->GetNumberOfTuples() != e->GetNumberOfTuples() ||
          a->GetNumberOfComponents() != e->GetNumberOfComponents())
      {
        return QString("array %1 of data %2").arg(e->GetName()).arg(which);
      }
      for (vtkIdType t = 0; t < e->GetNumberOfTuples(); ++t)
      {
        for (int c = 0; c < e->GetNumberOfComponents(); ++c)
        {
          if (std::fabs(a->GetComponent(t, c) - e->GetComponent(t, c)) > tolerance)
          {
            return QString("array %1 of data %2, tuple %3").arg(e->GetName()).arg(which).arg(t);
          }
        }
      }
    }
  }
  return QString();
}

vtkKSDLModelNode* AddModel(vtkKSDLScene* scene, const char* name, vtkPolyData* polyData)
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", name));
  if (polyData)
  {
    model->SetAndObservePolyData(polyData);
  }
  return model;
}

void SetPlaneOrigin(vtkKSDLMarkupsPlaneNode* plane, const double origin[3])
{
  if (plane->GetNumberOfControlPoints() == 0)
  {
    plane->AddControlPoint(origin);
  }
  else
  {
    plane->SetNthControlPointPosition(0, origin[0], origin[1], origin[2]);
  }
}

vtkKSDLMarkupsPlaneNode* AddPlane(vtkKSDLScene* scene, const double origin[3], const double normal[3])
{
  vtkKSDLMarkupsPlaneNode* plane =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsPlaneNode"));
  SetPlaneOrigin(plane, origin);
  plane->SetNormal(normal);
  return plane;
}

/// A tool with two inputs (the second repeatable and optional), two
/// outputs and three parameters; it counts its runs.
class TestTool : public vtkTarnelDynamicModelerTool
{
public:
  static TestTool* New();
  vtkTypeMacro(TestTool, vtkTarnelDynamicModelerTool);
  vtkTarnelDynamicModelerTool* CreateToolInstance() override { return TestTool::New(); }
  const char* GetName() override { return "Test tool"; }
  int Runs = 0;

protected:
  TestTool()
  {
    this->InputNodeInfo.emplace_back("Model", "Input model", MakeClassNames({ "vtkKSDLModelNode" }), "Test.InputModel",
      true, false, MakeEvents({ 33, 17001 }));
    this->InputNodeInfo.emplace_back("Extra", "Extra models", MakeClassNames({ "vtkKSDLModelNode" }), "Test.Extra",
      false, true, MakeEvents({ 17001 }));
    this->OutputNodeInfo.emplace_back("Out", "Output", MakeClassNames({ "vtkKSDLModelNode" }), "Test.Output", false,
      false);
    this->OutputNodeInfo.emplace_back("Out2", "Output 2", MakeClassNames({ "vtkKSDLModelNode" }), "Test.Output2", false,
      false);
    this->InputParameterInfo.emplace_back("Distance", "A distance", "Test.Distance", PARAMETER_DOUBLE, vtkVariant(2.5));
    this->InputParameterInfo.emplace_back("Flag", "A flag", "Test.Flag", PARAMETER_BOOL, vtkVariant(true));
    this->InputParameterInfo.emplace_back("Name", "A text", "Test.Name", PARAMETER_STRING, vtkVariant("abc"));
  }
  bool RunInternal(vtkKSDLDynamicModelerNode*) override
  {
    ++this->Runs;
    return true;
  }
};
vtkStandardNewMacro(TestTool);
} // namespace

class vtkTarnelDynamicModelerModuleLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void nodeWritesAndReads_data();
  void nodeWritesAndReads();
  void nodeModifiedEvents();
  void nodeCopy();
  void nodeTurnsInputEventsIntoOne();
  void toolTablesAndOutOfRange();
  void toolParameterValues();
  void toolRunChecks();
  void toolCopiesInputDisplay();
  void factoryRegistry();
  void logicMakesToolsAndRuns();
  void logicContinuousUpdate();
  void logicCircularReference();
  void logicUnknownTool();
  void logicChangesTool();
  void planeCutHalves_data();
  void planeCutHalves();
  void planeCutCombinations_data();
  void planeCutCombinations();
  void planeCutSliceAndTransforms();
  void planeCutErrors();
  void roiCut_data();
  void roiCut();
  void roiCutDegenerate();
  void appendRemovesDuplicates();
  void appendRemoveDuplicateCells();
  void appendRemoveDuplicateCellsKeepsCellData();
  void appendMatchesPlainAppend_data();
  void appendMatchesPlainAppend();
  void mirrorMapsPoints_data();
  void mirrorMapsPoints();
  void mirrorKeepsVolumeAndOrientation();
  void hollowShell_data();
  void hollowShell();
  void marginMovesSurface_data();
  void marginMovesSurface();
  void extrudePrism_data();
  void extrudePrism();
  void extrudeMarkupsAndPassThrough();
  void extrudeMatchesPlainExtrusion_data();
  void extrudeMatchesPlainExtrusion();
  void revolveAndExtrudeNames_data();
  void revolveAndExtrudeNames();
  void revolveTorus_data();
  void revolveTorus();
  void revolveCapTipsAttribute_data();
  void revolveCapTipsAttribute();
  void subdivide_data();
  void subdivide();
  void pointDistanceFunction();
  void removeUnusedPoints_data();
  void removeUnusedPoints();
  void removeUnusedPointsAndAppend_data();
  void removeUnusedPointsAndAppend();
  void boundaryCutPlanes_data();
  void boundaryCutPlanes();
  void boundaryCutClosedCurve_data();
  void boundaryCutClosedCurve();
  void boundaryCutFarFromOrigin_data();
  void boundaryCutFarFromOrigin();
  void boundaryCutDegenerate();
  void curveCutPatch_data();
  void curveCutPatch();
  void curveCutOutputs();
  void curveCutAlongMeshEdges_data();
  void curveCutAlongMeshEdges();
  void curveCutErrors();
};

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::nodeWritesAndReads_data()
{
  QTest::addColumn<QString>("toolName");
  QTest::addColumn<QString>("continuousUpdate");
  QTest::addColumn<bool>("expectedContinuous");
  QTest::newRow("on") << "Plane cut"
                      << "true" << true;
  QTest::newRow("upper case") << "Mirror"
                              << "True" << false;
  QTest::newRow("digit") << "Mirror"
                         << "1" << false;
  QTest::newRow("escaped") << "a \"quoted\" & tool"
                           << "true" << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::nodeWritesAndReads()
{
  QFETCH(QString, toolName);
  QFETCH(QString, continuousUpdate);
  QFETCH(bool, expectedContinuous);
  vtkNew<vtkKSDLDynamicModelerNode> fresh;
  std::ostringstream freshXML;
  fresh->WriteXML(freshXML, 0);
  QVERIFY(freshXML.str().find("continuousUpdate=\"false\"") != std::string::npos);
  QVERIFY(freshXML.str().find("toolName") == std::string::npos);
  QCOMPARE(QString(fresh->GetNodeTagName()), QString("DynamicModeler"));

  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName(toolName.toUtf8().constData());
  node->SetContinuousUpdate(true);
  std::ostringstream xml;
  node->WriteXML(xml, 0);
  if (toolName.contains('&'))
  {
    QVERIFY(xml.str().find("&amp;") != std::string::npos);
    QVERIFY(xml.str().find("&quot;") != std::string::npos);
  }
  QVERIFY(xml.str().find("toolName=") < xml.str().find("continuousUpdate="));

  const QByteArray name = toolName.toUtf8();
  const QByteArray flag = continuousUpdate.toUtf8();
  const char* atts[] = { "toolName", name.constData(), "continuousUpdate", flag.constData(), nullptr };
  vtkNew<vtkKSDLDynamicModelerNode> read;
  const int events = CountEvents(read, vtkCommand::ModifiedEvent, [&]() { read->ReadXMLAttributes(atts); });
  QCOMPARE(events, 1);
  QCOMPARE(QString::fromUtf8(read->GetToolName()), toolName);
  QCOMPARE(read->GetContinuousUpdate(), expectedContinuous);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::nodeModifiedEvents()
{
  vtkNew<vtkKSDLDynamicModelerNode> node;
  QCOMPARE(CountEvents(node, vtkCommand::ModifiedEvent, [&]() { node->SetToolName(nullptr); }), 0);
  QCOMPARE(CountEvents(node, vtkCommand::ModifiedEvent,
             [&]() {
               node->SetToolName("Append");
               node->SetToolName("Append");
             }),
    1);
  QCOMPARE(CountEvents(node, vtkCommand::ModifiedEvent,
             [&]() {
               node->ContinuousUpdateOn();
               node->SetContinuousUpdate(true);
             }),
    1);
  QCOMPARE(CountEvents(node, vtkCommand::ModifiedEvent, [&]() { node->SetToolName(nullptr); }), 1);
  QVERIFY(!node->GetToolName());
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::nodeCopy()
{
  vtkNew<vtkKSDLDynamicModelerNode> source;
  source->SetToolName("Hollow");
  source->ContinuousUpdateOn();
  source->SetAttribute("ShellThickness", "3");
  vtkNew<vtkKSDLDynamicModelerNode> copy;
  copy->Copy(source);
  QCOMPARE(QString(copy->GetToolName()), QString("Hollow"));
  QVERIFY(copy->GetContinuousUpdate());
  QCOMPARE(QString(copy->GetAttribute("ShellThickness")), QString("3"));

  CollectMessages messages;
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("a model");
  vtkNew<vtkKSDLDynamicModelerNode> other;
  other->SetToolName("Mirror");
  other->Copy(model);
  QVERIFY(messages.Collector->Has("Copy failed: invalid source node"));
  QCOMPARE(QString(other->GetName()), QString("a model"));
  QCOMPARE(QString(other->GetToolName()), QString("Mirror"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::nodeTurnsInputEventsIntoOne()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = AddModel(scene, "m", Sphere(5.0, 8));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLModelNode::MeshModifiedEvent);
  node->SetAndObserveNodeReferenceID("Test.InputModel", model->GetID(), events);
  void* received = nullptr;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&received);
  command->SetCallback(
    [](vtkObject*, unsigned long, void* clientData, void* callData) { *static_cast<void**>(clientData) = callData; });
  node->AddObserver(vtkKSDLDynamicModelerNode::InputNodeModifiedEvent, command);
  model->InvokeCustomModifiedEvent(vtkKSDLModelNode::MeshModifiedEvent);
  QCOMPARE(received, static_cast<void*>(model));
  // A node event not in the list does not reach the parameter node.
  received = nullptr;
  model->SetDescription("changed");
  QVERIFY(!received);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::toolTablesAndOutOfRange()
{
  vtkNew<TestTool> tool;
  QCOMPARE(tool->GetNumberOfInputNodes(), 2);
  QCOMPARE(tool->GetNumberOfOutputNodes(), 2);
  QCOMPARE(tool->GetNumberOfInputParameters(), 3);
  QCOMPARE(tool->GetNthInputNodeReferenceRole(1), std::string("Test.Extra"));
  QVERIFY(tool->GetNthInputNodeRepeatable(1));
  QVERIFY(!tool->GetNthInputNodeRequired(1));
  QCOMPARE(tool->GetNthInputNodeEvents(0)->GetNumberOfValues(), vtkIdType(2));
  QCOMPARE(tool->GetNthInputParameterNumberRange(0)->GetValue(0), -99.99);
  QCOMPARE(tool->GetNthInputParameterNumberRange(0)->GetValue(1), 99.99);

  CollectMessages messages;
  QCOMPARE(tool->GetNthInputParameterName(3), std::string());
  QVERIFY(messages.Collector->Has("Parameter 3 is out of range!"));
  QCOMPARE(tool->GetNthInputParameterNumberDecimals(3), 2);
  QCOMPARE(tool->GetNthInputParameterNumberSingleStep(3), 1.0);
  QVERIFY(!tool->GetNthInputNodeClassNames(2));
  QVERIFY(messages.Collector->Has("Input node 2 is out of range!"));
  QVERIFY(!tool->GetNthOutputNodeRequired(5));
  QVERIFY(messages.Collector->Has("Output node 5 is out of range!"));
  QVERIFY(!tool->GetNthInputNode(0, nullptr));
  QVERIFY(messages.Collector->Has("Invalid parameter node"));

  vtkSmartPointer<vtkTarnelDynamicModelerTool> clone;
  clone.TakeReference(tool->Clone());
  QVERIFY(clone != tool.GetPointer());
  QCOMPARE(std::string(clone->GetClassName()), std::string(tool->GetClassName()));
  QCOMPARE(clone->GetNumberOfInputParameters(), 3);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::toolParameterValues()
{
  vtkNew<TestTool> tool;
  vtkNew<vtkKSDLDynamicModelerNode> node;
  vtkVariant distance = tool->GetNthInputParameterValue(0, node);
  QVERIFY(distance.IsDouble());
  QCOMPARE(distance.ToDouble(), 2.5);
  node->SetAttribute("Test.Distance", "0.25");
  QVERIFY(tool->GetNthInputParameterValue(0, node).IsString());
  QCOMPARE(tool->GetNthInputParameterValue(0, node).ToDouble(), 0.25);
  node->SetAttribute("Test.Distance", "");
  QVERIFY(tool->GetNthInputParameterValue(0, node).IsString());
  QCOMPARE(std::string(tool->GetNthInputParameterValue(0, node).ToString()), std::string());
  node->SetAttribute("Test.Flag", "0");
  QCOMPARE(tool->GetNthInputParameterValue(1, node).ToInt(), 0);
  QCOMPARE(std::string(tool->GetNthInputParameterValue(2, node).ToString()), std::string("abc"));
  CollectMessages messages;
  QCOMPARE(tool->GetNthInputParameterValue(7, node).ToInt(), 0);
  QVERIFY(messages.Collector->Has("Parameter 7 is out of range!"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::toolRunChecks()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* a = AddModel(scene, "a", nullptr);
  vtkKSDLModelNode* b = AddModel(scene, "b", nullptr);
  vtkKSDLModelNode* out = AddModel(scene, "out", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  vtkNew<TestTool> tool;
  QVERIFY(tool->HasRequiredInputs(node) == false);
  CollectMessages messages;
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Input node missing!"));
  QCOMPARE(tool->Runs, 0);

  node->SetNodeReferenceID("Test.InputModel", a->GetID());
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Output node missing!"));
  QVERIFY(!out->GetDisplayNode());

  node->SetNodeReferenceID("Test.Output2", out->GetID());
  QVERIFY(tool->HasOutput(node));
  QVERIFY(tool->Run(node));
  QCOMPARE(tool->Runs, 1);

  // A repeatable input whose second reference resolves to no node.
  node->AddNodeReferenceID("Test.Extra", b->GetID());
  node->AddNodeReferenceID("Test.Extra", "vtkKSDLModelNodeMissing");
  node->AddNodeReferenceID("Test.Extra", a->GetID());
  std::vector<vtkKSDLNode*> inputs;
  tool->GetInputNodes(node, inputs);
  QCOMPARE(inputs.size(), size_t(3));
  QCOMPARE(inputs[1], static_cast<vtkKSDLNode*>(b));
  QCOMPARE(inputs[2], static_cast<vtkKSDLNode*>(a));
  QCOMPARE(tool->GetNthInputNode(1, node), static_cast<vtkKSDLNode*>(b));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::toolCopiesInputDisplay()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* input = AddModel(scene, "in", Sphere(5, 8));
  input->CreateDefaultDisplayNodes();
  input->GetDisplayNode()->SetColor(1.0, 0.0, 0.0);
  vtkKSDLModelNode* output = AddModel(scene, "out", nullptr);
  vtkKSDLModelNode* kept = AddModel(scene, "kept", nullptr);
  kept->CreateDefaultDisplayNodes();
  kept->GetDisplayNode()->SetColor(0.0, 0.0, 1.0);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("Test.InputModel", input->GetID());
  node->SetNodeReferenceID("Test.Output", output->GetID());
  node->SetNodeReferenceID("Test.Output2", kept->GetID());
  vtkNew<TestTool> tool;
  QVERIFY(tool->Run(node));
  QVERIFY(output->GetDisplayNode());
  QCOMPARE(output->GetDisplayNode()->GetColor()[0], 1.0);
  QCOMPARE(output->GetDisplayNode()->GetColor()[2], 0.0);
  QCOMPARE(kept->GetDisplayNode()->GetColor()[2], 1.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::factoryRegistry()
{
  vtkTarnelDynamicModelerToolFactory* factory = vtkTarnelDynamicModelerToolFactory::GetInstance();
  const std::vector<std::string> names = factory->GetDynamicModelerToolNames();
  QVERIFY(!names.empty());
  const std::vector<std::string> expectedNames = { "Plane cut", "Extrude", "Revolve", "Subdivide", "Hollow", "Margin",
    "Mirror", "Curve cut", "Boundary cut", "Append", "ROI cut", "Select by points" };
  QCOMPARE(names, expectedNames);
  const std::vector<std::string> expectedClassNames = { "vtkTarnelDynamicModelerPlaneCutTool",
    "vtkTarnelDynamicModelerExtrudeTool", "vtkTarnelDynamicModelerRevolveTool", "vtkTarnelDynamicModelerSubdivideTool",
    "vtkTarnelDynamicModelerHollowTool", "vtkTarnelDynamicModelerMarginTool", "vtkTarnelDynamicModelerMirrorTool",
    "vtkTarnelDynamicModelerCurveCutTool", "vtkTarnelDynamicModelerBoundaryCutTool",
    "vtkTarnelDynamicModelerAppendTool", "vtkTarnelDynamicModelerROICutTool",
    "vtkTarnelDynamicModelerSelectByPointsTool" };
  QCOMPARE(factory->GetDynamicModelerToolClassNames(), expectedClassNames);

  vtkSmartPointer<vtkTarnelDynamicModelerTool> first;
  first.TakeReference(factory->CreateToolByName("Plane cut"));
  vtkSmartPointer<vtkTarnelDynamicModelerTool> second;
  second.TakeReference(factory->CreateToolByName("Plane cut"));
  QVERIFY(first && second && first != second);
  QVERIFY(first->IsA("vtkTarnelDynamicModelerPlaneCutTool"));
  QVERIFY(!factory->CreateToolByName("plane cut"));
  QVERIFY(!factory->CreateToolByName("Plane cut "));

  const int count = factory->GetReferenceCount();
  vtkTarnelDynamicModelerToolFactory* a = vtkTarnelDynamicModelerToolFactory::New();
  vtkTarnelDynamicModelerToolFactory* b = vtkTarnelDynamicModelerToolFactory::New();
  QCOMPARE(a, factory);
  QCOMPARE(b, factory);
  QCOMPARE(factory->GetReferenceCount(), count + 2);
  a->Delete();
  b->Delete();

  CollectMessages messages;
  vtkNew<vtkTarnelDynamicModelerPlaneCutTool> planeCut;
  QVERIFY(!factory->RegisterDynamicModelerTool(planeCut));
  QVERIFY(messages.Collector->Has("RegisterStreamingCodec failed: tool is already registered"));
  vtkNew<TestTool> testTool;
  QVERIFY(factory->RegisterDynamicModelerTool(testTool));
  QCOMPARE(factory->GetDynamicModelerToolNames().back(), std::string("Test tool"));
  QVERIFY(factory->UnregisterDynamicModelerToolByClassName("TestTool"));
  QVERIFY(!factory->UnregisterDynamicModelerToolByClassName("TestTool"));
  QVERIFY(messages.Collector->Has("UnRegisterStreamingCodecByClassName failed: tool not found"));
  QCOMPARE(factory->GetDynamicModelerToolNames(), names);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::logicMakesToolsAndRuns()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  QVERIFY(scene->IsNodeClassRegistered("vtkKSDLDynamicModelerNode"));
  const double shift[3] = { 20.0, 0.0, 0.0 };
  vtkKSDLModelNode* a = AddModel(scene, "a", Sphere(5.0, 16));
  vtkKSDLModelNode* b = AddModel(scene, "b", Sphere(5.0, 16, shift));
  vtkKSDLModelNode* out = AddModel(scene, "out", nullptr);

  // Added with its inputs and output set: the tool runs at once.
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Append");
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  node->AddNodeReferenceID("Append.InputModel", b->GetID());
  node->SetNodeReferenceID("Append.OutputModel", out->GetID());
  scene->AddNode(node);
  QVERIFY(logic->GetDynamicModelerTool(node));
  QVERIFY(logic->GetDynamicModelerTool(node)->IsA("vtkTarnelDynamicModelerAppendTool"));
  QVERIFY(out->GetPolyData());
  QCOMPARE(out->GetPolyData()->GetNumberOfPoints(), a->GetPolyData()->GetNumberOfPoints() * 2);
  // Both references of the repeatable input observe the tool's events.
  QCOMPARE(node->GetNumberOfNodeReferences("Append.InputModel"), 2);
  QCOMPARE(node->GetNthNodeReferenceEvents("Append.InputModel", 1).size(), size_t(3));

  // Without tool name: an entry without tool, no message on run.
  CollectMessages messages;
  vtkNew<vtkKSDLDynamicModelerNode> empty;
  scene->AddNode(empty);
  QVERIFY(!logic->GetDynamicModelerTool(empty));
  logic->RunDynamicModelerTool(empty);
  QVERIFY(messages.Collector->Messages.empty());
  empty->SetToolName("Mirror that does not exist");
  QVERIFY(!logic->GetDynamicModelerTool(empty));
  empty->SetToolName("Plane cut");
  QVERIFY(logic->GetDynamicModelerTool(empty));

  // Removing the node releases its tool; adding it back makes a new one.
  vtkWeakPointer<vtkTarnelDynamicModelerTool> oldTool = logic->GetDynamicModelerTool(node);
  scene->RemoveNode(node);
  QVERIFY(!oldTool);
  scene->AddNode(node);
  QVERIFY(logic->GetDynamicModelerTool(node));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::logicContinuousUpdate()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 32));
  const double origin[3] = { 0.0, 0.0, 0.0 };
  const double up[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLMarkupsPlaneNode* plane = AddPlane(scene, origin, up);
  vtkKSDLModelNode* below = AddModel(scene, "below", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Plane cut");
  scene->AddNode(node);
  node->SetNodeReferenceID("PlaneCut.InputModel", sphere->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", plane->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputNegativeModel", below->GetID());
  // Continuous update off: nothing runs by itself.
  QVERIFY(!below->GetPolyData());
  node->SetAttribute("CapSurface", "0");
  QVERIFY(!below->GetPolyData());

  node->ContinuousUpdateOn();
  QVERIFY(below->GetPolyData());
  double bounds[6];
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5]) < 1e-6);

  // Moving the plane reruns the tool.
  const double higher[3] = { 0.0, 0.0, 5.0 };
  SetPlaneOrigin(plane, higher);
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 5.0) < 1e-6);
  // So does changing the input mesh.
  sphere->SetAndObservePolyData(Sphere(3.0, 32));
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 3.0) < 1e-3);

  // Off again: the plane moves, the output stays.
  node->ContinuousUpdateOff();
  SetPlaneOrigin(plane, origin);
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 3.0) < 1e-3);
  logic->RunDynamicModelerTool(node);
  below->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5]) < 1e-6);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::logicCircularReference()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLModelNode* a = AddModel(scene, "a", Sphere(5.0, 8));
  vtkKSDLModelNode* b = AddModel(scene, "b", Sphere(5.0, 8));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Append");
  node->SetName("loop");
  scene->AddNode(node);
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  node->AddNodeReferenceID("Append.InputModel", b->GetID());
  // Only first references count: b as output is not circular.
  node->SetNodeReferenceID("Append.OutputModel", b->GetID());
  QVERIFY(!logic->HasCircularReference(node));
  node->SetNodeReferenceID("Append.OutputModel", a->GetID());
  QVERIFY(logic->HasCircularReference(node));

  CollectMessages messages;
  const vtkIdType pointsBefore = a->GetPolyData()->GetNumberOfPoints();
  node->ContinuousUpdateOn();
  QVERIFY(!node->GetContinuousUpdate());
  QVERIFY(messages.Collector->Has("Circular reference detected. Disabling continuous update for: loop"));
  QCOMPARE(a->GetPolyData()->GetNumberOfPoints(), pointsBefore);
  CollectMessages nullMessages;
  QVERIFY(!logic->HasCircularReference(nullptr));
  QVERIFY(nullMessages.Collector->Has("Invalid input node!"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::logicUnknownTool()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  CollectMessages messages;
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Sculpt");
  scene->AddNode(node);
  QVERIFY(!logic->GetDynamicModelerTool(node));
  QVERIFY(messages.Collector->Has("Could not find tool with name: Sculpt"));
  messages.Collector->Messages.clear();
  logic->RunDynamicModelerTool(node);
  QVERIFY(messages.Collector->Has("Could not find tool with name: Sculpt"));
  logic->RunDynamicModelerTool(nullptr);
  QVERIFY(messages.Collector->Has("Invalid parameter node!"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::logicChangesTool()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLModelNode* a = AddModel(scene, "a", Sphere(5.0, 8));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  node->SetToolName("Append");
  scene->AddNode(node);
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  QVERIFY(!node->GetNthNodeReferenceEvents("Append.InputModel", 0).empty());
  vtkTarnelDynamicModelerTool* appendTool = logic->GetDynamicModelerTool(node);
  node->SetToolName("Plane cut");
  QVERIFY(logic->GetDynamicModelerTool(node) != appendTool);
  QVERIFY(logic->GetDynamicModelerTool(node)->IsA("vtkTarnelDynamicModelerPlaneCutTool"));
  // The old role keeps its reference without observation.
  QCOMPARE(QString(node->GetNodeReferenceID("Append.InputModel")), QString(a->GetID()));
  QVERIFY(node->GetNthNodeReferenceEvents("Append.InputModel", 0).empty());
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::planeCutHalves_data()
{
  QTest::addColumn<bool>("cap");
  QTest::addColumn<bool>("underTransform");
  QTest::addColumn<bool>("strips");
  QTest::newRow("capped") << true << false << false;
  QTest::newRow("open") << false << false << false;
  QTest::newRow("capped, input moved") << true << true << false;
  QTest::newRow("capped, triangle strips") << true << false << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::planeCutHalves()
{
  QFETCH(bool, cap);
  QFETCH(bool, underTransform);
  QFETCH(bool, strips);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere(10.0, 96);
  if (strips)
  {
    MakeStrips(surface);
    QVERIFY(surface->GetNumberOfStrips() > 0 && surface->GetNumberOfPolys() == 0);
  }
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", surface);
  double center[3] = { 0.0, 0.0, 0.0 };
  if (underTransform)
  {
    vtkNew<vtkKSDLLinearTransformNode> move;
    scene->AddNode(move);
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(0, 3, 7.0);
    matrix->SetElement(2, 3, 3.0);
    move->SetMatrixTransformToParent(matrix);
    sphere->SetAndObserveTransformNodeID(move->GetID());
    center[0] = 7.0;
    center[2] = 3.0;
  }
  const double normal[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLMarkupsPlaneNode* plane = AddPlane(scene, center, normal);
  vtkKSDLModelNode* positive = AddModel(scene, "positive", nullptr);
  vtkKSDLModelNode* negative = AddModel(scene, "negative", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetToolName("Plane cut");
  node->SetNodeReferenceID("PlaneCut.InputModel", sphere->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", plane->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputPositiveModel", positive->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputNegativeModel", negative->GetID());
  if (!cap)
  {
    node->SetAttribute("CapSurface", "0");
  }
  vtkNew<vtkTarnelDynamicModelerPlaneCutTool> tool;
  QVERIFY(tool->Run(node));
  QVERIFY(positive->GetDisplayNode());
  double upper[6];
  double lower[6];
  positive->GetPolyData()->GetBounds(upper);
  negative->GetPolyData()->GetBounds(lower);
  QVERIFY(std::fabs(upper[4] - center[2]) < 1e-6);
  QVERIFY(std::fabs(lower[5] - center[2]) < 1e-6);
  QVERIFY(std::fabs(upper[5] - center[2] - 10.0) < 0.01);
  QVERIFY(std::fabs(0.5 * (upper[0] + upper[1]) - center[0]) < 0.01);
  if (cap)
  {
    QCOMPARE(OpenEdges(positive->GetPolyData()), vtkIdType(0));
    QCOMPARE(OpenEdges(negative->GetPolyData()), vtkIdType(0));
    const double whole = Volume(sphere->GetPolyData());
    const double sum = Volume(positive->GetPolyData()) + Volume(negative->GetPolyData());
    QVERIFY2(std::fabs(sum - whole) < 0.01 * whole, qPrintable(QString("%1 vs %2").arg(sum).arg(whole)));
    // Cap normals point away from the part they close.
    vtkDataArray* upperNormals = positive->GetPolyData()->GetPointData()->GetNormals();
    vtkDataArray* lowerNormals = negative->GetPolyData()->GetPointData()->GetNormals();
    QVERIFY(upperNormals && lowerNormals);
    const vtkIdType lastUpper = positive->GetPolyData()->GetNumberOfPoints() - 1;
    const vtkIdType lastLower = negative->GetPolyData()->GetNumberOfPoints() - 1;
    QCOMPARE(upperNormals->GetComponent(lastUpper, 2), -1.0);
    QCOMPARE(lowerNormals->GetComponent(lastLower, 2), 1.0);
  }
  else
  {
    QVERIFY(OpenEdges(positive->GetPolyData()) > 0);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::planeCutCombinations_data()
{
  QTest::addColumn<QString>("operation");
  QTest::addColumn<double>("expectedNegativeFraction");
  // Two planes through the centre, normals +z and +x: the negative sides
  // are the half-spaces z < 0 and x < 0.
  QTest::newRow("union") << "Union" << 0.75;
  QTest::newRow("lower-case union") << "union" << 0.75;
  QTest::newRow("intersection") << "Intersection" << 0.25;
  QTest::newRow("difference") << "Difference" << 0.25;
}

void vtkTarnelDynamicModelerModuleLogicTester::planeCutCombinations()
{
  QFETCH(QString, operation);
  QFETCH(double, expectedNegativeFraction);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 96));
  const double origin[3] = { 0.0, 0.0, 0.0 };
  const double nz[3] = { 0.0, 0.0, 1.0 };
  const double nx[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLMarkupsPlaneNode* p1 = AddPlane(scene, origin, nz);
  vtkKSDLMarkupsPlaneNode* p2 = AddPlane(scene, origin, nx);
  vtkKSDLModelNode* positive = AddModel(scene, "positive", nullptr);
  vtkKSDLModelNode* negative = AddModel(scene, "negative", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("PlaneCut.InputModel", sphere->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", p1->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", p2->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputPositiveModel", positive->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputNegativeModel", negative->GetID());
  node->SetAttribute("OperationType", operation.toUtf8().constData());
  vtkNew<vtkTarnelDynamicModelerPlaneCutTool> tool;
  QVERIFY(tool->Run(node));
  const double whole = Volume(sphere->GetPolyData());
  const double negativeVolume = Volume(negative->GetPolyData());
  const double positiveVolume = Volume(positive->GetPolyData());
  QVERIFY2(std::fabs(negativeVolume / whole - expectedNegativeFraction) < 0.01,
    qPrintable(QString::number(negativeVolume / whole)));
  QVERIFY(std::fabs((negativeVolume + positiveVolume) / whole - 1.0) < 0.01);
  double bounds[6];
  negative->GetPolyData()->GetBounds(bounds);
  if (operation == "Intersection")
  {
    QVERIFY2(bounds[1] < 1e-3 && bounds[5] < 1e-3, qPrintable(QString("%1 %2").arg(bounds[1]).arg(bounds[5])));
  }
  if (operation == "Difference")
  {
    // z < 0 without x < 0: the part with z < 0 and x > 0.
    QVERIFY2(bounds[0] > -1e-3 && bounds[5] < 1e-3, qPrintable(QString("%1 %2").arg(bounds[0]).arg(bounds[5])));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::planeCutSliceAndTransforms()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 64));
  vtkNew<vtkKSDLSliceNode> slice;
  scene->AddNode(slice);
  // A sagittal slice plane at x = 4: its normal is the slice z axis.
  vtkNew<vtkMatrix4x4> sliceToRAS;
  sliceToRAS->Zero();
  sliceToRAS->SetElement(0, 2, 1.0);
  sliceToRAS->SetElement(1, 0, 1.0);
  sliceToRAS->SetElement(2, 1, 1.0);
  sliceToRAS->SetElement(3, 3, 1.0);
  sliceToRAS->SetElement(0, 3, 4.0);
  slice->GetSliceToRAS()->DeepCopy(sliceToRAS);
  vtkKSDLModelNode* positive = AddModel(scene, "positive", nullptr);
  vtkNew<vtkKSDLLinearTransformNode> outputTransform;
  scene->AddNode(outputTransform);
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(1, 3, 100.0);
  outputTransform->SetMatrixTransformToParent(shift);
  positive->SetAndObserveTransformNodeID(outputTransform->GetID());
  vtkKSDLModelNode* negative = AddModel(scene, "negative", Sphere(1.0, 8));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("PlaneCut.InputModel", sphere->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", slice->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputPositiveModel", positive->GetID());
  vtkNew<vtkTarnelDynamicModelerPlaneCutTool> tool;
  const vtkIdType negativePoints = negative->GetPolyData()->GetNumberOfPoints();
  QVERIFY(tool->Run(node));
  double bounds[6];
  positive->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[0] - 4.0) < 1e-6);
  // Held in the output's own coordinates: world y shifted back by 100.
  QVERIFY(std::fabs(0.5 * (bounds[2] + bounds[3]) + 100.0) < 0.5);
  // The negative output is not referenced and is not touched.
  QCOMPARE(negative->GetPolyData()->GetNumberOfPoints(), negativePoints);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::planeCutErrors()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 16));
  vtkKSDLModelNode* other = AddModel(scene, "other", Sphere(10.0, 16));
  vtkKSDLModelNode* empty = AddModel(scene, "empty", vtkSmartPointer<vtkPolyData>::New());
  vtkKSDLModelNode* output = AddModel(scene, "output", Sphere(1.0, 8));
  const vtkIdType outputPoints = output->GetPolyData()->GetNumberOfPoints();
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("PlaneCut.InputModel", sphere->GetID());
  node->AddNodeReferenceID("PlaneCut.InputPlane", other->GetID());
  node->SetNodeReferenceID("PlaneCut.OutputPositiveModel", output->GetID());
  vtkNew<vtkTarnelDynamicModelerPlaneCutTool> tool;
  CollectMessages messages;
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input plane nodes!"));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), outputPoints);

  const double origin[3] = { 0.0, 0.0, 0.0 };
  const double normal[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLMarkupsPlaneNode* plane = AddPlane(scene, origin, normal);
  node->SetNodeReferenceID("PlaneCut.InputPlane", plane->GetID());
  node->SetNodeReferenceID("PlaneCut.InputModel", plane->GetID());
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input model node!"));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), outputPoints);

  // An input without points: success, outputs as they were.
  node->SetNodeReferenceID("PlaneCut.InputModel", empty->GetID());
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), outputPoints);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::roiCut_data()
{
  QTest::addColumn<bool>("insideOut");
  QTest::newRow("inside") << false;
  QTest::newRow("inside out") << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::roiCut()
{
  QFETCH(bool, insideOut);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 96));
  // A box holding the upper half of the sphere (z from 0 to 20).
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsROINode"));
  roi->SetCenter(0.0, 0.0, 10.0);
  roi->SetSize(30.0, 30.0, 20.0);
  roi->SetInsideOut(insideOut);
  vtkKSDLModelNode* inside = AddModel(scene, "inside", nullptr);
  vtkKSDLModelNode* outside = AddModel(scene, "outside", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("ROICut.InputModel", sphere->GetID());
  node->SetNodeReferenceID("ROICut.InputROI", roi->GetID());
  node->SetNodeReferenceID("ROICut.OutputPositiveModel", inside->GetID());
  node->SetNodeReferenceID("ROICut.OutputNegativeModel", outside->GetID());
  node->SetAttribute("ROICut.CapSurface", "1");
  vtkNew<vtkTarnelDynamicModelerROICutTool> tool;
  QVERIFY(tool->Run(node));
  vtkKSDLModelNode* upperPart = insideOut ? outside : inside;
  vtkKSDLModelNode* lowerPart = insideOut ? inside : outside;
  double bounds[6];
  upperPart->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[4]) < 1e-6);
  lowerPart->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5]) < 1e-6);
  QCOMPARE(OpenEdges(inside->GetPolyData()), vtkIdType(0));
  QCOMPARE(OpenEdges(outside->GetPolyData()), vtkIdType(0));
  const double whole = Volume(sphere->GetPolyData());
  QVERIFY(std::fabs(Volume(inside->GetPolyData()) / whole - 0.5) < 0.01);
  QVERIFY(std::fabs(Volume(outside->GetPolyData()) / whole - 0.5) < 0.01);

  // Without caps both parts stay open; an absent attribute is no caps,
  // whatever the parameter's default says.
  node->SetAttribute("ROICut.CapSurface", "0");
  QVERIFY(tool->Run(node));
  QVERIFY(OpenEdges(inside->GetPolyData()) > 0);
  node->SetAttribute("ROICut.CapSurface", nullptr);
  QVERIFY(node->GetAttribute("ROICut.CapSurface") == nullptr);
  QCOMPARE(tool->GetNthInputParameterValue(0, node).ToInt(), 1);
  QVERIFY(tool->Run(node));
  QVERIFY(OpenEdges(inside->GetPolyData()) > 0);
  QVERIFY(OpenEdges(outside->GetPolyData()) > 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::roiCutDegenerate()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* empty = AddModel(scene, "empty", vtkSmartPointer<vtkPolyData>::New());
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 16));
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsROINode"));
  vtkKSDLModelNode* inside = AddModel(scene, "inside", Sphere(1.0, 8));
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->SetNodeReferenceID("ROICut.InputModel", empty->GetID());
  node->SetNodeReferenceID("ROICut.InputROI", roi->GetID());
  node->SetNodeReferenceID("ROICut.OutputPositiveModel", inside->GetID());
  vtkNew<vtkTarnelDynamicModelerROICutTool> tool;
  vtkPolyData* kept = inside->GetPolyData();
  // An input without points empties the outputs' meshes in place.
  QVERIFY(tool->Run(node));
  QCOMPARE(inside->GetPolyData(), kept);
  QCOMPARE(inside->GetPolyData()->GetNumberOfPoints(), vtkIdType(0));
  // A node of another class under the ROI role: empty outputs, no message.
  node->SetNodeReferenceID("ROICut.InputModel", sphere->GetID());
  node->SetNodeReferenceID("ROICut.InputROI", sphere->GetID());
  CollectMessages messages;
  QVERIFY(tool->Run(node));
  QCOMPARE(inside->GetPolyData()->GetNumberOfPoints(), vtkIdType(0));
  QVERIFY(messages.Collector->Messages.empty());
  // The ROI role without reference: the required input is missing.
  node->SetNodeReferenceID("ROICut.InputROI", nullptr);
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Input node missing!"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::appendRemovesDuplicates()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* a = AddModel(scene, "a", Sphere(5.0, 16));
  vtkKSDLModelNode* b = AddModel(scene, "b", Sphere(5.0, 16));
  vtkNew<vtkKSDLLinearTransformNode> move;
  scene->AddNode(move);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 10.0);
  move->SetMatrixTransformToParent(matrix);
  b->SetAndObserveTransformNodeID(move->GetID());
  vtkKSDLModelNode* out = AddModel(scene, "out", nullptr);
  vtkNew<vtkKSDLDynamicModelerNode> node;
  scene->AddNode(node);
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  node->AddNodeReferenceID("Append.InputModel", b->GetID());
  node->AddNodeReferenceID("Append.InputModel", a->GetID());
  node->SetNodeReferenceID("Append.OutputModel", out->GetID());
  vtkNew<vtkTarnelDynamicModelerAppendTool> tool;
  QVERIFY(tool->Run(node));
  // a twice and b once: a's second copy merges into the first and its
  // cells go as duplicates.
  const vtkIdType cells = a->GetPolyData()->GetNumberOfCells();
  QCOMPARE(out->GetPolyData()->GetNumberOfCells(), 2 * cells);
  double bounds[6];
  out->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[0] + 5.0) < 0.05);
  QVERIFY(std::fabs(bounds[1] - 15.0) < 0.05);
  // The output under a transform holds the surface in its own frame.
  out->SetAndObserveTransformNodeID(move->GetID());
  QVERIFY(tool->Run(node));
  out->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[0] + 15.0) < 0.05);
  QVERIFY(std::fabs(bounds[1] - 5.0) < 0.05);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::appendRemoveDuplicateCells()
{
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 7; ++i)
  {
    points->InsertNextPoint(i, i * i, 0.0);
  }
  polyData->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  const vtkIdType t1[3] = { 1, 2, 3 };
  const vtkIdType t2[3] = { 3, 1, 2 };
  const vtkIdType t3[3] = { 4, 4, 5 };
  const vtkIdType t4[3] = { 4, 5, 6 };
  polys->InsertNextCell(3, t1);
  polys->InsertNextCell(3, t2);
  polys->InsertNextCell(3, t3);
  polys->InsertNextCell(3, t4);
  polyData->SetPolys(polys);
  vtkNew<vtkCellArray> lines;
  const vtkIdType l1[2] = { 0, 1 };
  lines->InsertNextCell(2, l1);
  polyData->SetLines(lines);
  vtkNew<vtkCellArray> strips;
  strips->InsertNextCell(3, t1);
  polyData->SetStrips(strips);
  QVERIFY(vtkTarnelDynamicModelerAppendTool::RemoveDuplicateCells(polyData));
  QCOMPARE(polyData->GetPolys()->GetNumberOfCells(), vtkIdType(2));
  QCOMPARE(polyData->GetLines()->GetNumberOfCells(), vtkIdType(1));
  QCOMPARE(polyData->GetStrips()->GetNumberOfCells(), vtkIdType(1));
  QCOMPARE(polyData->GetNumberOfPoints(), vtkIdType(7));

  // Without polygons nothing changes.
  vtkNew<vtkPolyData> linesOnly;
  linesOnly->SetPoints(points);
  vtkNew<vtkCellArray> twoLines;
  twoLines->InsertNextCell(2, l1);
  twoLines->InsertNextCell(2, l1);
  linesOnly->SetLines(twoLines);
  QVERIFY(vtkTarnelDynamicModelerAppendTool::RemoveDuplicateCells(linesOnly));
  QCOMPARE(linesOnly->GetLines()->GetNumberOfCells(), vtkIdType(2));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::appendRemoveDuplicateCellsKeepsCellData()
{
  // Two vertices, three lines (the third repeats the first backwards) and
  // two triangles, each cell with its own number.
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 5; ++i)
  {
    points->InsertNextPoint(i, i * i, 0.0);
  }
  polyData->SetPoints(points);
  vtkNew<vtkCellArray> verts;
  const vtkIdType v0[1] = { 0 };
  const vtkIdType v1[1] = { 4 };
  verts->InsertNextCell(1, v0);
  verts->InsertNextCell(1, v1);
  polyData->SetVerts(verts);
  vtkNew<vtkCellArray> lines;
  const vtkIdType l0[2] = { 0, 1 };
  const vtkIdType l1[2] = { 1, 2 };
  const vtkIdType l2[2] = { 1, 0 };
  lines->InsertNextCell(2, l0);
  lines->InsertNextCell(2, l1);
  lines->InsertNextCell(2, l2);
  polyData->SetLines(lines);
  vtkNew<vtkCellArray> polys;
  const vtkIdType t0[3] = { 0, 1, 2 };
  const vtkIdType t1[3] = { 2, 3, 4 };
  polys->InsertNextCell(3, t0);
  polys->InsertNextCell(3, t1);
  polyData->SetPolys(polys);
  vtkNew<vtkIntArray> number;
  number->SetName("number");
  for (int i = 0; i < 7; ++i)
  {
    number->InsertNextValue(10 * i);
  }
  polyData->GetCellData()->AddArray(number);

  QVERIFY(vtkTarnelDynamicModelerAppendTool::RemoveDuplicateCells(polyData));
  QCOMPARE(polyData->GetNumberOfCells(), vtkIdType(6));
  QCOMPARE(polyData->GetLines()->GetNumberOfCells(), vtkIdType(2));
  // The vertices and triangles, none repeated, are the same arrays still.
  QCOMPARE(polyData->GetVerts(), verts.GetPointer());
  QCOMPARE(polyData->GetPolys(), polys.GetPointer());
  vtkDataArray* kept = polyData->GetCellData()->GetArray("number");
  QVERIFY(kept);
  QCOMPARE(kept->GetNumberOfTuples(), vtkIdType(6));
  const int expected[6] = { 0, 10, 20, 30, 50, 60 };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(static_cast<int>(kept->GetComponent(i, 0)), expected[i]);
  }

  // Nothing repeated: the cells and their data are left as they are.
  vtkDataArray* before = polyData->GetCellData()->GetArray("number");
  vtkCellArray* linesBefore = polyData->GetLines();
  QVERIFY(vtkTarnelDynamicModelerAppendTool::RemoveDuplicateCells(polyData));
  QCOMPARE(polyData->GetNumberOfCells(), vtkIdType(6));
  QCOMPARE(polyData->GetLines(), linesBefore);
  QCOMPARE(polyData->GetCellData()->GetArray("number"), before);
}

//-----------------------------------------------------------------------------
namespace
{
/// A parameter node of \a toolName in \a scene with the given references.
vtkSmartPointer<vtkKSDLDynamicModelerNode> ToolNode(vtkKSDLScene* scene, const char* toolName,
  std::initializer_list<std::pair<const char*, vtkKSDLNode*>> refs)
{
  vtkSmartPointer<vtkKSDLDynamicModelerNode> node = vtkSmartPointer<vtkKSDLDynamicModelerNode>::New();
  node->SetToolName(toolName);
  scene->AddNode(node);
  for (const auto& ref : refs)
  {
    node->AddNodeReferenceID(ref.first, ref.second ? ref.second->GetID() : nullptr);
  }
  return node;
}

/// Whether every cell of the closed surface faces away from \a center.
bool FacesOutwards(vtkPolyData* polyData, const double center[3])
{
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(polyData);
  triangles->Update();
  vtkPolyData* surface = triangles->GetOutput();
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < surface->GetNumberOfCells(); ++c)
  {
    surface->GetCellPoints(c, ids);
    double normal[3];
    vtkPolygon::ComputeNormal(surface->GetPoints(), static_cast<int>(ids->GetNumberOfIds()), ids->GetPointer(0),
      normal);
    double p[3];
    surface->GetPoint(ids->GetId(0), p);
    vtkMath::Subtract(p, center, p);
    if (vtkMath::Dot(normal, p) < 0.0)
    {
      return false;
    }
  }
  return true;
}

/// Smallest and largest distance of the points from \a center.
void RadiusRange(vtkPolyData* polyData, const double center[3], double& minimum, double& maximum)
{
  minimum = VTK_DOUBLE_MAX;
  maximum = 0.0;
  for (vtkIdType i = 0; i < polyData->GetNumberOfPoints(); ++i)
  {
    double p[3];
    polyData->GetPoint(i, p);
    const double r = std::sqrt(vtkMath::Distance2BetweenPoints(p, center));
    minimum = std::min(minimum, r);
    maximum = std::max(maximum, r);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::mirrorMapsPoints_data()
{
  QTest::addColumn<QVector<double>>("origin");
  QTest::addColumn<QVector<double>>("normal");
  QTest::addColumn<QVector<double>>("point");
  QTest::addColumn<QVector<double>>("expected");
  QTest::newRow("x through origin") << QVector<double>{ 0, 0, 0 } << QVector<double>{ 1, 0, 0 }
                                    << QVector<double>{ 5, 2, 3 } << QVector<double>{ -5, 2, 3 };
  QTest::newRow("x through 10") << QVector<double>{ 10, 0, 0 } << QVector<double>{ 1, 0, 0 }
                                << QVector<double>{ 12, 1, 1 } << QVector<double>{ 8, 1, 1 };
  QTest::newRow("oblique") << QVector<double>{ 0, 0, 0 } << QVector<double>{ 0, 0.6, 0.8 } << QVector<double>{ 0, 1, 0 }
                           << QVector<double>{ 0, 0.28, -0.96 };
}

void vtkTarnelDynamicModelerModuleLogicTester::mirrorMapsPoints()
{
  QFETCH(QVector<double>, origin);
  QFETCH(QVector<double>, normal);
  QFETCH(QVector<double>, point);
  QFETCH(QVector<double>, expected);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkPolyData> triangle;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(point.data());
  points->InsertNextPoint(point[0] + 1.0, point[1], point[2]);
  points->InsertNextPoint(point[0], point[1] + 1.0, point[2]);
  triangle->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  const vtkIdType ids[3] = { 0, 1, 2 };
  polys->InsertNextCell(3, ids);
  triangle->SetPolys(polys);
  vtkKSDLModelNode* model = AddModel(scene, "model", triangle);
  vtkKSDLMarkupsPlaneNode* plane = AddPlane(scene, origin.data(), normal.data());
  vtkKSDLModelNode* output = AddModel(scene, "mirrored", nullptr);
  auto node = ToolNode(scene, "Mirror",
    { { "Mirror.InputModel", model }, { "Mirror.InputPlane", plane }, { "Mirror.OutputModel", output } });
  vtkNew<vtkTarnelDynamicModelerMirrorTool> tool;
  QVERIFY(tool->Run(node));
  double mapped[3];
  output->GetPolyData()->GetPoint(0, mapped);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY2(std::fabs(mapped[i] - expected[i]) < 1e-6, qPrintable(QString::number(mapped[i])));
  }
  // The cell lists its points in reverse order.
  vtkNew<vtkIdList> cell;
  output->GetPolyData()->GetCellPoints(0, cell);
  QCOMPARE(cell->GetId(0), vtkIdType(2));
  QCOMPARE(cell->GetId(2), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::mirrorKeepsVolumeAndOrientation()
{
  vtkNew<vtkKSDLScene> scene;
  const double center[3] = { 20.0, 5.0, 0.0 };
  vtkKSDLModelNode* model = AddModel(scene, "sphere", Sphere(8.0, 48, center));
  const double origin[3] = { 0.0, 0.0, 0.0 };
  const double normal[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLMarkupsPlaneNode* plane = AddPlane(scene, origin, normal);
  vtkKSDLModelNode* output = AddModel(scene, "mirrored", nullptr);
  auto node = ToolNode(scene, "Mirror",
    { { "Mirror.InputModel", model }, { "Mirror.InputPlane", plane }, { "Mirror.OutputModel", output } });
  vtkNew<vtkTarnelDynamicModelerMirrorTool> tool;
  QVERIFY(tool->Run(node));
  const double mirroredCenter[3] = { -20.0, 5.0, 0.0 };
  QVERIFY(FacesOutwards(model->GetPolyData(), center));
  QVERIFY(FacesOutwards(output->GetPolyData(), mirroredCenter));
  QVERIFY(
    std::fabs(Volume(output->GetPolyData()) - Volume(model->GetPolyData())) < 1e-6 * Volume(model->GetPolyData()));
  // Point normals follow: still outwards.
  vtkDataArray* normals = output->GetPolyData()->GetPointData()->GetNormals();
  QVERIFY(normals);
  double p[3];
  output->GetPolyData()->GetPoint(0, p);
  vtkMath::Subtract(p, mirroredCenter, p);
  QVERIFY(vtkMath::Dot(p, normals->GetTuple3(0)) > 0.0);

  // Errors and an empty input.
  CollectMessages messages;
  vtkKSDLModelNode* notPlane = AddModel(scene, "other", nullptr);
  node->SetNodeReferenceID("Mirror.InputPlane", notPlane->GetID());
  const vtkIdType before = output->GetPolyData()->GetNumberOfPoints();
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input plane node!"));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), before);
  node->SetNodeReferenceID("Mirror.InputPlane", plane->GetID());
  model->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::hollowShell_data()
{
  QTest::addColumn<QString>("thickness");
  QTest::addColumn<double>("inner");
  QTest::addColumn<double>("outer");
  QTest::addColumn<bool>("withNormals");
  QTest::newRow("default") << QString() << 10.0 << 11.0 << true;
  QTest::newRow("inwards") << "-1" << 9.0 << 10.0 << true;
  QTest::newRow("2.5, normals made") << "2.5" << 10.0 << 12.5 << false;
}

void vtkTarnelDynamicModelerModuleLogicTester::hollowShell()
{
  QFETCH(QString, thickness);
  QFETCH(double, inner);
  QFETCH(double, outer);
  QFETCH(bool, withNormals);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> sphere = Sphere(10.0, 48);
  if (!withNormals)
  {
    sphere->GetPointData()->SetNormals(nullptr);
  }
  vtkKSDLModelNode* model = AddModel(scene, "sphere", sphere);
  vtkKSDLModelNode* output = AddModel(scene, "shell", nullptr);
  auto node = ToolNode(scene, "Hollow", { { "Hollow.InputModel", model }, { "Hollow.OutputModel", output } });
  if (!thickness.isEmpty())
  {
    node->SetAttribute("ShellThickness", thickness.toUtf8().constData());
  }
  vtkNew<vtkTarnelDynamicModelerHollowTool> tool;
  QVERIFY(tool->Run(node));
  const double center[3] = { 0.0, 0.0, 0.0 };
  double minimum = 0.0;
  double maximum = 0.0;
  RadiusRange(output->GetPolyData(), center, minimum, maximum);
  QVERIFY2(std::fabs(minimum - inner) < 1e-3 && std::fabs(maximum - outer) < 1e-3,
    qPrintable(QString("%1 %2").arg(minimum).arg(maximum)));
  // Two nested surfaces of the sphere's points each, no walls between them.
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), 2 * sphere->GetNumberOfPoints());
  QCOMPARE(output->GetPolyData()->GetNumberOfCells(), 2 * sphere->GetNumberOfCells());
  QVERIFY(output->GetPolyData()->GetPointData()->GetNormals());

  // An input that is not a model: the tool's own message, the output kept.
  vtkPolyData* kept = output->GetPolyData();
  vtkNew<vtkKSDLLinearTransformNode> notAModel;
  scene->AddNode(notAModel);
  node->SetNodeReferenceID("Hollow.InputModel", notAModel->GetID());
  CollectMessages messages;
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input model node!"));
  QCOMPARE(output->GetPolyData(), kept);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::marginMovesSurface_data()
{
  QTest::addColumn<QString>("margin");
  QTest::addColumn<double>("radius");
  QTest::newRow("default") << QString() << 15.0;
  QTest::newRow("shrink") << "-2" << 8.0;
  QTest::newRow("zero") << "0" << 10.0;
}

void vtkTarnelDynamicModelerModuleLogicTester::marginMovesSurface()
{
  QFETCH(QString, margin);
  QFETCH(double, radius);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLinearTransformNode> move;
  scene->AddNode(move);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 30.0);
  move->SetMatrixTransformToParent(matrix);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", Sphere(10.0, 48));
  model->SetAndObserveTransformNodeID(move->GetID());
  vtkKSDLModelNode* output = AddModel(scene, "grown", nullptr);
  auto node = ToolNode(scene, "Margin", { { "Margin.InputModel", model }, { "Margin.OutputModel", output } });
  if (!margin.isEmpty())
  {
    node->SetAttribute("Margin", margin.toUtf8().constData());
  }
  vtkNew<vtkTarnelDynamicModelerMarginTool> tool;
  QVERIFY(tool->Run(node));
  // Built around the moved sphere, stored in world coordinates.
  const double center[3] = { 30.0, 0.0, 0.0 };
  double minimum = 0.0;
  double maximum = 0.0;
  RadiusRange(output->GetPolyData(), center, minimum, maximum);
  QVERIFY2(std::fabs(minimum - radius) < 1e-3 && std::fabs(maximum - radius) < 1e-3,
    qPrintable(QString("%1 %2").arg(minimum).arg(maximum)));
  QVERIFY(FacesOutwards(output->GetPolyData(), center));

  CollectMessages messages;
  node->SetNodeReferenceID("Margin.InputModel", move->GetID());
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input model node."));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::extrudePrism_data()
{
  QTest::addColumn<QString>("vectorFrom");
  QTest::addColumn<QString>("length");
  QTest::addColumn<QString>("scale");
  QTest::addColumn<double>("expectedVolume");
  // A 10 x 10 square in the xy plane with normals +z.
  QTest::newRow("normals, default length") << "normals" << QString() << QString() << 500.0;
  QTest::newRow("line of 10, scale 1") << "line"
                                       << "0"
                                       << "1" << 1000.0;
  QTest::newRow("line, length 3") << "line"
                                  << "3"
                                  << "0" << 300.0;
  QTest::newRow("plane normal, length 7") << "plane"
                                          << "7"
                                          << "0" << 700.0;
}

void vtkTarnelDynamicModelerModuleLogicTester::extrudePrism()
{
  QFETCH(QString, vectorFrom);
  QFETCH(QString, length);
  QFETCH(QString, scale);
  QFETCH(double, expectedVolume);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkPlaneSource> square;
  square->SetOrigin(0.0, 0.0, 0.0);
  square->SetPoint1(10.0, 0.0, 0.0);
  square->SetPoint2(0.0, 10.0, 0.0);
  square->SetResolution(4, 4);
  square->Update();
  vtkNew<vtkPolyData> profile;
  profile->DeepCopy(square->GetOutput());
  vtkKSDLModelNode* model = AddModel(scene, "square", profile);
  vtkKSDLModelNode* output = AddModel(scene, "prism", nullptr);
  auto node = ToolNode(scene, "Extrude", { { "Extrude.InputProfile", model }, { "Extrude.OutputModel", output } });
  if (vectorFrom == "line")
  {
    vtkKSDLMarkupsNode* line = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsLineNode"));
    line->AddControlPoint(50.0, 50.0, 0.0);
    line->AddControlPoint(50.0, 50.0, 10.0);
    node->SetNodeReferenceID("Extrude.InputMarkups", line->GetID());
  }
  else if (vectorFrom == "plane")
  {
    const double origin[3] = { 0.0, 0.0, 40.0 };
    const double normal[3] = { 0.0, 0.0, 1.0 };
    node->SetNodeReferenceID("Extrude.InputMarkups", AddPlane(scene, origin, normal)->GetID());
  }
  if (!length.isEmpty())
  {
    node->SetAttribute("Extrude.Length", length.toUtf8().constData());
  }
  if (!scale.isEmpty())
  {
    node->SetAttribute("Extrude.Scale", scale.toUtf8().constData());
  }
  vtkNew<vtkTarnelDynamicModelerExtrudeTool> tool;
  QVERIFY(tool->Run(node));
  const double volume = std::fabs(Volume(output->GetPolyData()));
  QVERIFY2(std::fabs(volume - expectedVolume) < 0.01 * expectedVolume, qPrintable(QString::number(volume)));
  QCOMPARE(OpenEdges(output->GetPolyData()), vtkIdType(0));
  QVERIFY(!output->GetPolyData()->GetPointData()->GetArray("__tmp__ExtrusionVectors"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::extrudeMarkupsAndPassThrough()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLMarkupsNode* curve = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsCurveNode"));
  curve->AddControlPoint(0.0, 0.0, 0.0);
  curve->AddControlPoint(10.0, 0.0, 0.0);
  curve->AddControlPoint(10.0, 10.0, 0.0);
  vtkKSDLModelNode* output = AddModel(scene, "ribbon", nullptr);
  auto node = ToolNode(scene, "Extrude", { { "Extrude.InputProfile", curve }, { "Extrude.OutputModel", output } });
  // Length and scale 0: the curve itself.
  node->SetAttribute("Extrude.Length", "0");
  node->SetAttribute("Extrude.Scale", "0");
  vtkNew<vtkTarnelDynamicModelerExtrudeTool> tool;
  QVERIFY(tool->Run(node));
  QVERIFY(output->GetPolyData()->GetNumberOfLines() == 1);
  QCOMPARE(output->GetPolyData()->GetNumberOfPolys(), vtkIdType(0));
  // Towards a point: with scale 1 every swept copy reaches the point.
  vtkKSDLMarkupsNode* target = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsFiducialNode"));
  target->AddControlPoint(5.0, 5.0, 20.0);
  node->SetNodeReferenceID("Extrude.InputMarkups", target->GetID());
  node->SetAttribute("Extrude.Scale", "1");
  QVERIFY(tool->Run(node));
  double bounds[6];
  output->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[5] - 20.0) < 1e-6);
  QVERIFY(output->GetPolyData()->GetNumberOfPolys() > 0);

  CollectMessages messages;
  node->SetNodeReferenceID("Extrude.InputProfile", scene->AddNewNodeByClass("vtkKSDLLinearTransformNode")->GetID());
  QVERIFY(!tool->Run(node));
  QVERIFY(messages.Collector->Has("Invalid input node!"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::appendMatchesPlainAppend_data()
{
  QTest::addColumn<double>("shift");
  QTest::addColumn<bool>("underTransform");
  QTest::newRow("moved copy under a transform") << 7.0 << true;
  QTest::newRow("same surface twice, no transform") << 0.0 << false;
  QTest::newRow("same place under an identity transform") << 0.0 << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::appendMatchesPlainAppend()
{
  QFETCH(double, shift);
  QFETCH(bool, underTransform);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere(5.0, 24);
  vtkNew<vtkIntArray> number;
  number->SetName("number");
  for (vtkIdType i = 0; i < surface->GetNumberOfCells(); ++i)
  {
    number->InsertNextValue(static_cast<int>(i));
  }
  surface->GetCellData()->AddArray(number);
  vtkKSDLModelNode* a = AddModel(scene, "a", surface);
  vtkKSDLModelNode* b = AddModel(scene, "b", surface);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, shift);
  if (underTransform)
  {
    vtkNew<vtkKSDLLinearTransformNode> move;
    scene->AddNode(move);
    move->SetMatrixTransformToParent(matrix);
    b->SetAndObserveTransformNodeID(move->GetID());
  }
  vtkKSDLModelNode* out = AddModel(scene, "out", nullptr);
  auto node = ToolNode(scene, "Append",
    { { "Append.InputModel", a }, { "Append.InputModel", b }, { "Append.OutputModel", out } });
  vtkNew<vtkTarnelDynamicModelerAppendTool> tool;
  QVERIFY(tool->Run(node));

  // The plain filters: the second copy moved, both appended and cleaned.
  vtkNew<vtkTransform> move;
  move->SetMatrix(matrix);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(surface);
  moved->SetTransform(move);
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(surface);
  both->AddInputConnection(moved->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(both->GetOutputPort());
  clean->Update();
  vtkPolyData* expected = clean->GetOutput();
  const vtkIdType cells = surface->GetNumberOfCells();
  QCOMPARE(expected->GetNumberOfCells(), 2 * cells);
  if (shift != 0.0)
  {
    const QString difference = MeshDifference(out->GetPolyData(), expected, 1e-5);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    return;
  }
  // In the same place the second copy's cells repeat the first's and go,
  // with their data.
  vtkPolyData* appended = out->GetPolyData();
  QCOMPARE(appended->GetNumberOfCells(), cells);
  QCOMPARE(appended->GetNumberOfPoints(), surface->GetNumberOfPoints());
  vtkDataArray* kept = appended->GetCellData()->GetArray("number");
  QVERIFY(kept);
  QCOMPARE(kept->GetNumberOfTuples(), cells);
  for (vtkIdType i = 0; i < cells; ++i)
  {
    QCOMPARE(static_cast<vtkIdType>(kept->GetComponent(i, 0)), i);
  }
  QCOMPARE(OpenEdges(appended), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::extrudeMatchesPlainExtrusion_data()
{
  QTest::addColumn<QString>("profile");
  QTest::addColumn<bool>("underTransform");
  QTest::addColumn<double>("normalLength");
  // A closed surface sweeps into triangles only; an open patch's rim into
  // quadrilaterals that are split.
  QTest::newRow("closed sphere") << "sphere" << false << 1.0;
  QTest::newRow("open patch") << "patch" << false << 1.0;
  QTest::newRow("sphere under a transform") << "sphere" << true << 1.0;
  QTest::newRow("patch with normals of length 2") << "patch" << false << 2.0;
}

void vtkTarnelDynamicModelerModuleLogicTester::extrudeMatchesPlainExtrusion()
{
  QFETCH(QString, profile);
  QFETCH(bool, underTransform);
  QFETCH(double, normalLength);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere(10.0, 20);
  if (profile == "patch")
  {
    vtkNew<vtkPlaneSource> patch;
    patch->SetResolution(5, 3);
    patch->SetPoint1(10.0, 0.0, 0.0);
    patch->SetPoint2(0.0, 6.0, 0.0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(patch->GetOutputPort());
    triangles->Update();
    surface->DeepCopy(triangles->GetOutput());
  }
  vtkDataArray* normals = surface->GetPointData()->GetNormals();
  QVERIFY(normals);
  for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i)
  {
    for (int c = 0; c < 3; ++c)
    {
      normals->SetComponent(i, c, normals->GetComponent(i, c) * normalLength);
    }
  }
  vtkNew<vtkPolyData> input;
  input->DeepCopy(surface);
  vtkKSDLModelNode* model = AddModel(scene, "profile", input);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(1, 3, 4.0);
  matrix->SetElement(0, 0, 0.0);
  matrix->SetElement(0, 1, -1.0);
  matrix->SetElement(1, 0, 1.0);
  matrix->SetElement(1, 1, 0.0);
  if (underTransform)
  {
    vtkNew<vtkKSDLLinearTransformNode> move;
    scene->AddNode(move);
    move->SetMatrixTransformToParent(matrix);
    model->SetAndObserveTransformNodeID(move->GetID());
  }
  else
  {
    matrix->Identity();
  }
  vtkKSDLModelNode* output = AddModel(scene, "extruded", nullptr);
  auto node = ToolNode(scene, "Extrude", { { "Extrude.InputProfile", model }, { "Extrude.OutputModel", output } });
  node->SetAttribute("Extrude.Length", "3");
  vtkNew<vtkTarnelDynamicModelerExtrudeTool> tool;
  QVERIFY(tool->Run(node));

  // The plain filters: the profile in world coordinates with unit normals,
  // swept along them and split into triangles.
  vtkNew<vtkTransform> toWorld;
  toWorld->SetMatrix(matrix);
  vtkNew<vtkTransformPolyDataFilter> world;
  world->SetInputData(surface);
  world->SetTransform(toWorld);
  vtkNew<vtkLinearExtrusionFilter> extrusion;
  extrusion->SetInputConnection(world->GetOutputPort());
  extrusion->SetExtrusionTypeToNormalExtrusion();
  extrusion->SetScaleFactor(3.0);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrusion->GetOutputPort());
  triangles->Update();
  const QString difference = MeshDifference(output->GetPolyData(), triangles->GetOutput(), 1e-4);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
  // The profile is left as it was and shares nothing with the result.
  QVERIFY(MeshDifference(input, surface, 0.0).isEmpty());
  QVERIFY(output->GetPolyData()->GetPoints()->GetData() != input->GetPoints()->GetData());
  QVERIFY(output->GetPolyData()->GetPointData()->GetNormals() != input->GetPointData()->GetNormals());
  // Run again: the same result.
  QVERIFY(tool->Run(node));
  QVERIFY(MeshDifference(output->GetPolyData(), triangles->GetOutput(), 1e-4).isEmpty());
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::revolveAndExtrudeNames_data()
{
  QTest::addColumn<QString>("tool");
  QTest::addColumn<QString>("constant");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("index");
  QTest::newRow("revolve profile") << "Revolve" << REVOLVE_INPUT_PROFILE_REFERENCE_ROLE << "Revolve.InputProfile"
                                   << "input" << 0;
  QTest::newRow("revolve axis") << "Revolve" << REVOLVE_INPUT_MARKUPS_REFERENCE_ROLE << "Revolve.InputMarkups"
                                << "input" << 1;
  QTest::newRow("revolve output") << "Revolve" << REVOLVE_OUTPUT_MODEL_REFERENCE_ROLE << "Revolve.OutputModel"
                                  << "output" << 0;
  QTest::newRow("revolve angle") << "Revolve" << REVOLVE_ANGLE_DEGREES << "Revolve.AngleDegrees"
                                 << "parameter" << 0;
  QTest::newRow("revolve caps") << "Revolve" << REVOLVE_CAP_TIPS << "Revolve.CapTips"
                                << "parameter" << 1;
  QTest::newRow("revolve at origin") << "Revolve" << REVOLVE_AXIS_IS_AT_ORIGIN << "Revolve.AxisIsAtOrigin"
                                     << "parameter" << 2;
  QTest::newRow("revolve translation") << "Revolve" << REVOLVE_TRANSLATE_DISTANCE_ALONG_AXIS
                                       << "Revolve.TranslateDistanceAlongAxis"
                                       << "parameter" << 3;
  QTest::newRow("revolve radius") << "Revolve" << REVOLVE_DELTA_RADIUS << "Revolve.DeltaRadius"
                                  << "parameter" << 4;
  QTest::newRow("extrude profile") << "Extrude" << EXTRUDE_INPUT_PROFILE_REFERENCE_ROLE << "Extrude.InputProfile"
                                   << "input" << 0;
  QTest::newRow("extrude markups") << "Extrude" << EXTRUDE_INPUT_MARKUPS_REFERENCE_ROLE << "Extrude.InputMarkups"
                                   << "input" << 1;
  QTest::newRow("extrude output") << "Extrude" << EXTRUDE_OUTPUT_MODEL_REFERENCE_ROLE << "Extrude.OutputModel"
                                  << "output" << 0;
  QTest::newRow("extrude length") << "Extrude" << EXTRUDE_LENGTH << "Extrude.Length"
                                  << "parameter" << 0;
  QTest::newRow("extrude scale") << "Extrude" << EXTRUDE_SCALE << "Extrude.Scale"
                                 << "parameter" << 1;
}

void vtkTarnelDynamicModelerModuleLogicTester::revolveAndExtrudeNames()
{
  QFETCH(QString, tool);
  QFETCH(QString, constant);
  QFETCH(QString, value);
  QFETCH(QString, kind);
  QFETCH(int, index);
  // The exported names are those the tools use.
  QCOMPARE(constant, value);
  vtkSmartPointer<vtkTarnelDynamicModelerTool> instance;
  if (tool == "Revolve")
  {
    instance = vtkSmartPointer<vtkTarnelDynamicModelerRevolveTool>::New();
  }
  else
  {
    instance = vtkSmartPointer<vtkTarnelDynamicModelerExtrudeTool>::New();
  }
  const std::string used = kind == "input"    ? instance->GetNthInputNodeReferenceRole(index)
                           : kind == "output" ? instance->GetNthOutputNodeReferenceRole(index)
                                              : instance->GetNthInputParameterAttributeName(index);
  QCOMPARE(QString::fromStdString(used), value);
}

//-----------------------------------------------------------------------------
namespace
{
/// A filled disc of \a sides sides and radius \a radius in the xz plane,
/// centred \a distance from the z axis on the x axis: a profile to revolve.
vtkSmartPointer<vtkPolyData> RevolveProfileDisc(int sides, double radius, double distance)
{
  vtkNew<vtkRegularPolygonSource> disc;
  disc->SetNumberOfSides(sides);
  disc->SetRadius(radius);
  disc->SetCenter(distance, 0.0, 0.0);
  disc->SetNormal(0.0, 1.0, 0.0);
  disc->GeneratePolylineOff();
  disc->Update();
  vtkSmartPointer<vtkPolyData> profile = vtkSmartPointer<vtkPolyData>::New();
  profile->DeepCopy(disc->GetOutput());
  return profile;
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::revolveTorus_data()
{
  QTest::addColumn<bool>("capTips");
  QTest::addColumn<bool>("axisFromLine");
  QTest::newRow("capped, superior axis") << true << false;
  QTest::newRow("open, line axis") << false << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::revolveTorus()
{
  QFETCH(bool, capTips);
  QFETCH(bool, axisFromLine);
  vtkNew<vtkKSDLScene> scene;
  // A disc of radius 2 in the xz plane, 10 from the z axis.
  const double R = 10.0;
  const double r = 2.0;
  vtkSmartPointer<vtkPolyData> profile = RevolveProfileDisc(360, r, R);
  vtkKSDLModelNode* model = AddModel(scene, "disc", profile);
  vtkKSDLModelNode* output = AddModel(scene, "torus", nullptr);
  auto node = ToolNode(scene, "Revolve", { { "Revolve.InputProfile", model }, { "Revolve.OutputModel", output } });
  node->SetAttribute("Revolve.AngleDegrees", "360");
  node->SetAttribute("Revolve.CapTips", capTips ? "1" : "0");
  if (axisFromLine)
  {
    vtkKSDLMarkupsNode* line = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsLineNode"));
    line->AddControlPoint(0.0, 0.0, -5.0);
    line->AddControlPoint(0.0, 0.0, 5.0);
    node->SetNodeReferenceID("Revolve.InputMarkups", line->GetID());
  }
  vtkNew<vtkTarnelDynamicModelerRevolveTool> tool;
  QVERIFY(tool->Run(node));
  const double expected = 2.0 * vtkMath::Pi() * vtkMath::Pi() * R * r * r;
  const double volume = std::fabs(Volume(output->GetPolyData()));
  QVERIFY2(std::fabs(volume - expected) < 0.01 * expected, qPrintable(QString("%1 vs %2").arg(volume).arg(expected)));
  double bounds[6];
  output->GetPolyData()->GetBounds(bounds);
  QVERIFY(std::fabs(bounds[1] - (R + r)) < 0.01);
  QVERIFY(std::fabs(bounds[0] + (R + r)) < 0.01);

  // Nothing to sweep: the profile itself.
  node->SetAttribute("Revolve.AngleDegrees", "0");
  node->SetAttribute("Revolve.CapTips", "1");
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), profile->GetNumberOfPoints());
  // An axis line with one point only: empty output.
  vtkKSDLMarkupsNode* single = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsLineNode"));
  single->AddControlPoint(0.0, 0.0, 0.0);
  node->SetNodeReferenceID("Revolve.InputMarkups", single->GetID());
  node->SetAttribute("Revolve.AngleDegrees", "90");
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPoints(), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::revolveCapTipsAttribute_data()
{
  // The attribute text decides, not the parameter table's default (true).
  QTest::addColumn<bool>("present");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("capped");
  QTest::newRow("one") << true << "1" << true;
  QTest::newRow("two") << true << "2" << true;
  QTest::newRow("zero") << true << "0" << false;
  QTest::newRow("absent") << false << QString() << false;
  QTest::newRow("not a number") << true << "yes" << false;
  QTest::newRow("empty") << true << "" << false;
}

void vtkTarnelDynamicModelerModuleLogicTester::revolveCapTipsAttribute()
{
  QFETCH(bool, present);
  QFETCH(QString, text);
  QFETCH(bool, capped);
  vtkNew<vtkKSDLScene> scene;
  // A disc of radius 2 in the xz plane, 10 from the z axis, swept by 90
  // degrees: a quarter torus, closed only by the caps at its two tips.
  vtkKSDLModelNode* model = AddModel(scene, "disc", RevolveProfileDisc(60, 2.0, 10.0));
  vtkKSDLModelNode* output = AddModel(scene, "quarter", nullptr);
  auto node = ToolNode(scene, "Revolve", { { "Revolve.InputProfile", model }, { "Revolve.OutputModel", output } });
  node->SetAttribute("Revolve.AngleDegrees", "90");
  if (present)
  {
    node->SetAttribute("Revolve.CapTips", text.toUtf8().constData());
  }
  vtkNew<vtkTarnelDynamicModelerRevolveTool> tool;
  QVERIFY(tool->Run(node));
  QVERIFY(output->GetPolyData() && output->GetPolyData()->GetNumberOfPoints() > 0);
  // The caps are the profile's disc at the two tips: two cells of 60 points.
  vtkPolyData* result = output->GetPolyData();
  int caps = 0;
  for (vtkIdType cell = 0; cell < result->GetNumberOfCells(); ++cell)
  {
    caps += result->GetCell(cell)->GetNumberOfPoints() == 60 ? 1 : 0;
  }
  QCOMPARE(caps, capped ? 2 : 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::subdivide_data()
{
  QTest::addColumn<QString>("algorithm");
  QTest::addColumn<QString>("iterations");
  QTest::addColumn<int>("factor");
  QTest::newRow("default butterfly") << QString() << QString() << 4;
  QTest::newRow("linear 1") << "Linear"
                            << "1" << 4;
  QTest::newRow("loop 2") << "Loop"
                          << "2" << 16;
  QTest::newRow("none") << "Loop"
                        << "0" << 1;
  QTest::newRow("negative") << "Linear"
                            << "-3" << 1;
}

void vtkTarnelDynamicModelerModuleLogicTester::subdivide()
{
  QFETCH(QString, algorithm);
  QFETCH(QString, iterations);
  QFETCH(int, factor);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> sphere = Sphere(10.0, 12);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", sphere);
  vtkKSDLModelNode* output = AddModel(scene, "fine", nullptr);
  auto node = ToolNode(scene, "Subdivide", { { "Subdivide.InputModel", model }, { "Subdivide.OutputModel", output } });
  if (!algorithm.isEmpty())
  {
    node->SetAttribute("SubdivisionAlgorithm", algorithm.toUtf8().constData());
  }
  if (!iterations.isEmpty())
  {
    node->SetAttribute("NumberOfIterations", iterations.toUtf8().constData());
  }
  vtkNew<vtkTarnelDynamicModelerSubdivideTool> tool;
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPolys(), factor * sphere->GetNumberOfPolys());
  // An input without points leaves the output as it was.
  model->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
  const vtkIdType before = output->GetPolyData()->GetNumberOfPolys();
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData()->GetNumberOfPolys(), before);
}

//-----------------------------------------------------------------------------
namespace
{
double Area(vtkPolyData* polyData)
{
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(polyData);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetSurfaceArea();
}

void ZRange(vtkPolyData* polyData, double& zMin, double& zMax)
{
  double bounds[6];
  polyData->GetBounds(bounds);
  zMin = bounds[4];
  zMax = bounds[5];
}

/// Whether some point of \a polyData has |z - center| below \a halfWidth.
bool HasPointNear(vtkPolyData* polyData, double center, double halfWidth)
{
  for (vtkIdType i = 0; i < polyData->GetNumberOfPoints(); ++i)
  {
    if (std::fabs(polyData->GetPoint(i)[2] - center) < halfWidth)
    {
      return true;
    }
  }
  return false;
}

/// A closed curve through \a count points of the circle of \a radius at
/// height \a z around the z axis.
vtkKSDLMarkupsClosedCurveNode* AddRing(vtkKSDLScene* scene, double radius, double z, int count)
{
  vtkKSDLMarkupsClosedCurveNode* curve =
    vtkKSDLMarkupsClosedCurveNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsClosedCurveNode"));
  for (int i = 0; i < count; ++i)
  {
    const double angle = 2.0 * vtkMath::Pi() * i / count;
    curve->AddControlPoint(radius * std::cos(angle), radius * std::sin(angle), z);
  }
  return curve;
}

/// A closed curve through `count` points of the circle where the plane at
/// `offset` from the origin, its normal tilted by `tilt` degrees from z
/// towards x, meets the sphere of `radius` about the origin.
vtkKSDLMarkupsClosedCurveNode* AddTiltedRing(vtkKSDLScene* scene, double radius, double offset, double tilt, int count)
{
  const double angle = vtkMath::RadiansFromDegrees(tilt);
  const double normal[3] = { std::sin(angle), 0.0, std::cos(angle) };
  const double u[3] = { std::cos(angle), 0.0, -std::sin(angle) };
  const double v[3] = { 0.0, 1.0, 0.0 };
  const double circle = std::sqrt(radius * radius - offset * offset);
  vtkKSDLMarkupsClosedCurveNode* curve =
    vtkKSDLMarkupsClosedCurveNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsClosedCurveNode"));
  for (int i = 0; i < count; ++i)
  {
    const double phase = 2.0 * vtkMath::Pi() * i / count;
    double p[3];
    for (int k = 0; k < 3; ++k)
    {
      p[k] = offset * normal[k] + circle * (std::cos(phase) * u[k] + std::sin(phase) * v[k]);
    }
    curve->AddControlPoint(p);
  }
  return curve;
}

/// Total length of the boundary edges of a surface piece and the number of
/// its boundary edges and points.
double BoundaryLength(vtkPolyData* polyData, vtkIdType& edgeCount, vtkIdType& pointCount)
{
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(polyData);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkPolyData* lines = edges->GetOutput();
  edgeCount = lines->GetNumberOfLines();
  pointCount = 0;
  std::vector<bool> used(lines->GetNumberOfPoints(), false);
  double length = 0.0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType i = 0; i < lines->GetNumberOfCells(); ++i)
  {
    lines->GetCellPoints(i, ids);
    for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k)
    {
      double a[3];
      double b[3];
      lines->GetPoint(ids->GetId(k), a);
      lines->GetPoint(ids->GetId(k + 1), b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
    {
      if (!used[ids->GetId(k)])
      {
        used[ids->GetId(k)] = true;
        ++pointCount;
      }
    }
  }
  return length;
}

/// Length of the shortest closed path over the mesh edges through the mesh
/// points nearest to the given points, in their order, found by the
/// toolkit's graph search.
double ShortestEdgeLoopLength(vtkPolyData* mesh, vtkPoints* through)
{
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::vector<vtkIdType> nearest;
  for (vtkIdType i = 0; i < through->GetNumberOfPoints(); ++i)
  {
    const vtkIdType id = locator->FindClosestPoint(through->GetPoint(i));
    if (nearest.empty() || nearest.back() != id)
    {
      nearest.push_back(id);
    }
  }
  vtkNew<vtkDijkstraGraphGeodesicPath> path;
  path->SetInputData(mesh);
  double length = 0.0;
  for (size_t i = 0; i < nearest.size(); ++i)
  {
    const vtkIdType to = nearest[(i + 1) % nearest.size()];
    if (to == nearest[i])
    {
      continue;
    }
    path->SetStartVertex(nearest[i]);
    path->SetEndVertex(to);
    path->Update();
    vtkPoints* points = path->GetOutput()->GetPoints();
    for (vtkIdType k = 0; points && k + 1 < points->GetNumberOfPoints(); ++k)
    {
      double a[3];
      double b[3];
      points->GetPoint(k, a);
      points->GetPoint(k + 1, b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
  }
  return length;
}

vtkKSDLMarkupsFiducialNode* AddPoints(vtkKSDLScene* scene, const QVector<double>& coordinates)
{
  vtkKSDLMarkupsFiducialNode* points =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsFiducialNode"));
  for (int i = 0; i + 2 < coordinates.size(); i += 3)
  {
    points->AddControlPoint(coordinates[i], coordinates[i + 1], coordinates[i + 2]);
  }
  return points;
}

vtkKSDLLinearTransformNode* AddTranslation(vtkKSDLScene* scene, double x, double y, double z)
{
  vtkNew<vtkKSDLLinearTransformNode> move;
  scene->AddNode(move);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, x);
  matrix->SetElement(1, 3, y);
  matrix->SetElement(2, 3, z);
  move->SetMatrixTransformToParent(matrix);
  return move;
}

/// The distinct values of the cell array "RegionId" (empty without it).
QVector<int> RegionLabels(vtkPolyData* polyData)
{
  QVector<int> labels;
  vtkIdTypeArray* ids = vtkIdTypeArray::SafeDownCast(polyData->GetCellData()->GetArray("RegionId"));
  if (!ids)
  {
    return labels;
  }
  for (vtkIdType c = 0; c < ids->GetNumberOfValues(); ++c)
  {
    const int label = static_cast<int>(ids->GetValue(c));
    if (!labels.contains(label))
    {
      labels.append(label);
    }
  }
  std::sort(labels.begin(), labels.end());
  return labels;
}

/// Mean z of the cells of \a polyData labelled \a label.
double MeanZOfLabel(vtkPolyData* polyData, int label)
{
  vtkIdTypeArray* ids = vtkIdTypeArray::SafeDownCast(polyData->GetCellData()->GetArray("RegionId"));
  double sum = 0.0;
  int count = 0;
  vtkNew<vtkIdList> points;
  for (vtkIdType c = 0; ids && c < polyData->GetNumberOfCells(); ++c)
  {
    if (ids->GetValue(c) != label)
    {
      continue;
    }
    polyData->GetCellPoints(c, points);
    sum += polyData->GetPoint(points->GetId(0))[2];
    ++count;
  }
  return count ? sum / count : 0.0;
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::pointDistanceFunction()
{
  vtkNew<vtkImplicitPolyDataPointDistance> distance;
  double x[3] = { 1.0, 2.0, 5.0 };
  double gradient[3] = { -1.0, -1.0, -1.0 };
  // Without input: the constructed no-value and the stored no-gradient.
  QCOMPARE(distance->EvaluateFunction(x), 0.0);
  distance->SetNoGradient(4.0, 5.0, 6.0);
  distance->EvaluateGradient(x, gradient);
  QCOMPARE(QVector<double>({ gradient[0], gradient[1], gradient[2] }), QVector<double>({ 4.0, 5.0, 6.0 }));

  vtkNew<vtkPolyData> one;
  vtkNew<vtkPoints> onePoint;
  onePoint->InsertNextPoint(1.0, 2.0, 3.0);
  one->SetPoints(onePoint);
  distance->SetInput(one);
  QCOMPARE(distance->EvaluateFunction(x), 4.0);
  QCOMPARE(distance->EvaluateFunction(1.0, 2.0, 3.0), 0.0);
  distance->EvaluateGradient(x, gradient);
  QCOMPARE(QVector<double>({ gradient[0], gradient[1], gradient[2] }), QVector<double>({ 0.0, 0.0, 2.0 }));
  // The same input again keeps a no-value stored after it was set.
  distance->SetNoValue(7.0);
  distance->SetInput(one);
  QCOMPARE(distance->GetNoValue(), 7.0);
  // A modified input makes the function newer, so clippers re-execute.
  const vtkMTimeType before = distance->GetMTime();
  onePoint->InsertNextPoint(1.0, 2.0, 4.5);
  one->Modified();
  QVERIFY(distance->GetMTime() > before);

  // Against all points of a sphere: the squared distance to the nearest one.
  vtkSmartPointer<vtkPolyData> sphere = Sphere(10.0, 24);
  distance->SetInput(sphere);
  QVERIFY(std::fabs(distance->GetNoValue() - sphere->GetLength()) < 1e-12);
  const double probes[][3] = { { 0.0, 0.0, 0.0 }, { 3.0, -12.0, 1.0 }, { 10.0, 0.1, 0.2 }, { -40.0, 5.0, 7.0 } };
  for (const auto& probe : probes)
  {
    double nearest = VTK_DOUBLE_MAX;
    for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
    {
      nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(probe, sphere->GetPoint(i)));
    }
    double p[3] = { probe[0], probe[1], probe[2] };
    QVERIFY2(std::fabs(distance->EvaluateFunction(p) - nearest) < 1e-9,
      qPrintable(QString("%1 vs %2").arg(distance->EvaluateFunction(p)).arg(nearest)));
  }

  // An input without points: the no-value and no-gradient everywhere.
  vtkNew<vtkPolyData> empty;
  distance->SetInput(empty);
  QCOMPARE(distance->EvaluateFunction(x), distance->GetNoValue());
  distance->EvaluateGradient(x, gradient);
  QCOMPARE(QVector<double>({ gradient[0], gradient[1], gradient[2] }), QVector<double>({ 4.0, 5.0, 6.0 }));

  std::ostringstream printed;
  distance->Print(printed);
  QVERIFY(printed.str().find("NoGradient: (4, 5, 6)") != std::string::npos);
  QVERIFY(printed.str().find("Tolerance: 1e-12") != std::string::npos);
}

//-----------------------------------------------------------------------------
namespace
{
/// Whether two arrays hold the same name, type, components and values.
bool SameArray(vtkAbstractArray* a, vtkAbstractArray* b)
{
  if (!a || !b || std::string(a->GetName() ? a->GetName() : "") != (b->GetName() ? b->GetName() : "") ||
      a->GetDataType() != b->GetDataType() || a->GetNumberOfComponents() != b->GetNumberOfComponents() ||
      a->GetNumberOfTuples() != b->GetNumberOfTuples())
  {
    return false;
  }
  for (vtkIdType i = 0; i < a->GetNumberOfValues(); ++i)
  {
    if (a->GetVariantValue(i) != b->GetVariantValue(i))
    {
      return false;
    }
  }
  return true;
}

bool SameData(vtkDataSetAttributes* a, vtkDataSetAttributes* b)
{
  if (a->GetNumberOfArrays() != b->GetNumberOfArrays())
  {
    return false;
  }
  for (int i = 0; i < a->GetNumberOfArrays(); ++i)
  {
    if (!SameArray(a->GetAbstractArray(i), b->GetAbstractArray(a->GetArrayName(i))))
    {
      return false;
    }
  }
  return true;
}

bool SameCells(vtkCellArray* a, vtkCellArray* b)
{
  return a->GetNumberOfCells() == b->GetNumberOfCells() && SameArray(a->GetOffsetsArray(), b->GetOffsetsArray()) &&
         SameArray(a->GetConnectivityArray(), b->GetConnectivityArray());
}
/// A sphere with a cell array "label" and a point array "value" of two
/// components besides its normals.
vtkSmartPointer<vtkPolyData> SphereWithArrays()
{
  vtkSmartPointer<vtkPolyData> sphere = Sphere(10.0, 24);
  vtkNew<vtkIntArray> cellLabels;
  cellLabels->SetName("label");
  vtkNew<vtkDoubleArray> pointValues;
  pointValues->SetName("value");
  pointValues->SetNumberOfComponents(2);
  for (vtkIdType c = 0; c < sphere->GetNumberOfCells(); ++c)
  {
    cellLabels->InsertNextValue(static_cast<int>(c % 7));
  }
  for (vtkIdType p = 0; p < sphere->GetNumberOfPoints(); ++p)
  {
    pointValues->InsertNextTuple2(p * 0.5, -p);
  }
  sphere->GetCellData()->AddArray(cellLabels);
  sphere->GetPointData()->AddArray(pointValues);
  return sphere;
}
} // namespace

void vtkTarnelDynamicModelerModuleLogicTester::removeUnusedPoints_data()
{
  QTest::addColumn<QString>("extra");
  QTest::newRow("clipped surface with point and cell arrays") << QString();
  QTest::newRow("a polygon naming a point twice") << "repeated";
  QTest::newRow("a two-point polygon") << "short";
  QTest::newRow("lines and vertices") << "lines";
  QTest::newRow("nothing left") << "empty";
}

void vtkTarnelDynamicModelerModuleLogicTester::removeUnusedPoints()
{
  QFETCH(QString, extra);
  // A clipped sphere keeps points no cell uses (the clipper's way).
  vtkSmartPointer<vtkPolyData> sphere = SphereWithArrays();
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0.0, 0.0, extra == "empty" ? 20.0 : 3.0);
  plane->SetNormal(0.0, 0.0, 1.0);
  vtkNew<vtkClipPolyData> clipper;
  clipper->SetInputData(sphere);
  clipper->SetClipFunction(plane);
  clipper->Update();
  vtkNew<vtkPolyData> input;
  input->DeepCopy(clipper->GetOutput());
  // And one point at the end that no cell names.
  input->GetPoints()->InsertNextPoint(50.0, 50.0, 50.0);
  vtkDataArray* values = input->GetPointData()->GetArray("value");
  values->InsertNextTuple2(1.0, 2.0);
  if (input->GetPointData()->GetNormals())
  {
    input->GetPointData()->GetNormals()->InsertNextTuple3(0.0, 0.0, 1.0);
  }
  if (extra != "empty")
  {
    QVERIFY(input->GetNumberOfPoints() > 0 && input->GetNumberOfCells() > 0);
  }
  const vtkIdType triangle[3] = { 5, 6, 7 };
  if (extra == "repeated")
  {
    const vtkIdType twice[4] = { 5, 6, 6, 7 };
    input->GetPolys()->InsertNextCell(4, twice);
    input->GetCellData()->GetArray("label")->InsertNextTuple1(99);
  }
  else if (extra == "short")
  {
    input->GetPolys()->InsertNextCell(2, triangle);
    input->GetCellData()->GetArray("label")->InsertNextTuple1(99);
  }
  else if (extra == "lines")
  {
    vtkNew<vtkCellArray> lines;
    lines->InsertNextCell(3, triangle);
    vtkNew<vtkCellArray> verts;
    verts->InsertNextCell(1, triangle);
    input->SetLines(lines);
    input->SetVerts(verts);
    vtkIntArray* labels = vtkIntArray::SafeDownCast(input->GetCellData()->GetArray("label"));
    labels->InsertNextValue(98);
    labels->InsertNextValue(99);
  }

  vtkNew<vtkCleanPolyData> cleaner;
  cleaner->PointMergingOff();
  cleaner->ConvertLinesToPointsOff();
  cleaner->ConvertPolysToLinesOff();
  cleaner->ConvertStripsToPolysOff();
  cleaner->SetInputData(input);
  cleaner->Update();
  vtkPolyData* expected = cleaner->GetOutput();
  vtkSmartPointer<vtkPolyData> result = vtkTarnelDynamicModelerTool::RemoveUnusedPoints(input);
  QVERIFY(result);
  QCOMPARE(result->GetNumberOfPoints(), expected->GetNumberOfPoints());
  if (extra.isEmpty())
  {
    QVERIFY(result->GetNumberOfPoints() < input->GetNumberOfPoints());
  }
  if (expected->GetNumberOfPoints() > 0)
  {
    QVERIFY(SameArray(result->GetPoints()->GetData(), expected->GetPoints()->GetData()));
  }
  QVERIFY(SameCells(result->GetPolys(), expected->GetPolys()));
  QVERIFY(SameCells(result->GetLines(), expected->GetLines()));
  QVERIFY(SameCells(result->GetVerts(), expected->GetVerts()));
  QVERIFY(SameData(result->GetPointData(), expected->GetPointData()));
  QVERIFY(SameData(result->GetCellData(), expected->GetCellData()));
  QVERIFY(!vtkTarnelDynamicModelerTool::RemoveUnusedPoints(nullptr)->GetNumberOfPoints());
}

void vtkTarnelDynamicModelerModuleLogicTester::removeUnusedPointsAndAppend_data()
{
  QTest::addColumn<QString>("appended");
  QTest::newRow("a cap with the same arrays") << "same";
  QTest::newRow("a cap with normals only") << "normals";
  QTest::newRow("a cap with an array of another type") << "other type";
  QTest::newRow("an empty cap") << "empty";
  QTest::newRow("a cap with lines") << "lines";
}

void vtkTarnelDynamicModelerModuleLogicTester::removeUnusedPointsAndAppend()
{
  QFETCH(QString, appended);
  // A clipped sphere with both sides' points, as the clipper leaves them.
  vtkSmartPointer<vtkPolyData> sphere = SphereWithArrays();
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0.0, 0.0, 3.0);
  plane->SetNormal(0.0, 0.0, 1.0);
  vtkNew<vtkClipPolyData> clipper;
  clipper->SetInputData(sphere);
  clipper->SetClipFunction(plane);
  clipper->GenerateClippedOutputOn();
  clipper->Update();
  vtkPolyData* input = clipper->GetOutput(1);
  QVERIFY(input->GetNumberOfPolys() > 0);

  // The cap: a fan over the plane.
  vtkNew<vtkPolyData> cap;
  if (appended != "empty")
  {
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> polys;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkDoubleArray> values;
    values->SetName("value");
    values->SetNumberOfComponents(2);
    vtkNew<vtkIntArray> otherValues;
    otherValues->SetName("value");
    otherValues->SetNumberOfComponents(2);
    vtkNew<vtkIntArray> labels;
    labels->SetName("label");
    points->InsertNextPoint(0.0, 0.0, 3.0);
    for (int i = 0; i < 6; ++i)
    {
      const double angle = 2.0 * vtkMath::Pi() * i / 6;
      points->InsertNextPoint(5.0 * std::cos(angle), 5.0 * std::sin(angle), 3.0);
      const vtkIdType triangle[3] = { 0, 1 + i, 1 + (i + 1) % 6 };
      polys->InsertNextCell(3, triangle);
      labels->InsertNextValue(40 + i);
    }
    for (vtkIdType p = 0; p < points->GetNumberOfPoints(); ++p)
    {
      normals->InsertNextTuple3(0.0, 0.0, -1.0);
      values->InsertNextTuple2(-p, p);
      otherValues->InsertNextTuple2(p, p);
    }
    cap->SetPoints(points);
    cap->SetPolys(polys);
    cap->GetPointData()->SetNormals(normals);
    if (appended == "same")
    {
      cap->GetPointData()->AddArray(values);
      cap->GetCellData()->AddArray(labels);
    }
    else if (appended == "other type")
    {
      cap->GetPointData()->AddArray(otherValues);
    }
    else if (appended == "lines")
    {
      vtkNew<vtkCellArray> lines;
      const vtkIdType line[2] = { 1, 2 };
      lines->InsertNextCell(2, line);
      cap->SetLines(lines);
    }
  }

  vtkSmartPointer<vtkPolyData> result = vtkTarnelDynamicModelerTool::RemoveUnusedPointsAndAppend(input, cap);
  if (appended == "lines")
  {
    QVERIFY(!result);
    return;
  }
  QVERIFY(result);
  // The same as the two steps.
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(vtkTarnelDynamicModelerTool::RemoveUnusedPoints(input));
  append->AddInputData(cap);
  append->Update();
  vtkPolyData* expected = append->GetOutput();
  QCOMPARE(result->GetNumberOfPoints(), expected->GetNumberOfPoints());
  QVERIFY(result->GetNumberOfPoints() < input->GetNumberOfPoints() + cap->GetNumberOfPoints());
  QVERIFY(SameArray(result->GetPoints()->GetData(), expected->GetPoints()->GetData()));
  QVERIFY(SameCells(result->GetPolys(), expected->GetPolys()));
  QVERIFY(SameData(result->GetPointData(), expected->GetPointData()));
  QVERIFY(SameData(result->GetCellData(), expected->GetCellData()));
  QVERIFY(result->GetPointData()->GetNormals());
  QCOMPARE(result->GetPointData()->GetArray("value") != nullptr, appended == "same" || appended == "empty");
  QCOMPARE(result->GetCellData()->GetArray("label") != nullptr, appended == "same" || appended == "empty");
  QVERIFY(!vtkTarnelDynamicModelerTool::RemoveUnusedPointsAndAppend(nullptr, cap));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutPlanes_data()
{
  // Planes: origin and normal, six values each; seeds: three values each.
  QTest::addColumn<QVector<double>>("planes");
  QTest::addColumn<QVector<double>>("seeds");
  QTest::addColumn<QVector<int>>("labels");
  QTest::addColumn<double>("zMin");
  QTest::addColumn<double>("zMax");
  QTest::addColumn<double>("outputShiftZ");
  const QVector<double> band = { 0.0, 0.0, -3.0, 0.0, 0.0, 1.0, 0.0, 0.0, 3.0, 0.0, 0.0, -1.0 };
  QTest::newRow("one plane, seed on the normal side")
    << QVector<double>({ 0.0, 0.0, 2.0, 0.0, 0.0, 1.0 }) << QVector<double>({ 0.0, 1.0, 9.9 }) << QVector<int>({ 1 })
    << 2.0 << 10.0 << 0.0;
  QTest::newRow("one plane, output moved")
    << QVector<double>({ 0.0, 0.0, 2.0, 0.0, 0.0, 1.0 }) << QVector<double>({ 0.0, 1.0, 9.9 }) << QVector<int>({ 1 })
    << 2.0 << 10.0 << 100.0;
  QTest::newRow("band between two planes")
    << band << QVector<double>({ 10.0, 0.0, 0.0 }) << QVector<int>({ 1 }) << -3.0 << 3.0 << 0.0;
  QTest::newRow("seeds in two pieces") << band << QVector<double>({ 0.0, 0.0, 10.0, 0.0, 0.0, -10.0 })
                                       << QVector<int>({ 1, 2 }) << -10.0 << 10.0 << 0.0;
  QTest::newRow("two seeds in one piece")
    << band << QVector<double>({ 10.0, 0.0, 0.0, -10.0, 0.0, 0.0 }) << QVector<int>({ 2 }) << -3.0 << 3.0 << 0.0;
}

void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutPlanes()
{
  QFETCH(QVector<double>, planes);
  QFETCH(QVector<double>, seeds);
  QFETCH(QVector<int>, labels);
  QFETCH(double, zMin);
  QFETCH(double, zMax);
  QFETCH(double, outputShiftZ);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 64));
  vtkKSDLModelNode* output = AddModel(scene, "region", nullptr);
  if (outputShiftZ != 0.0)
  {
    output->SetAndObserveTransformNodeID(AddTranslation(scene, 0.0, 0.0, outputShiftZ)->GetID());
  }
  auto node = ToolNode(scene, "Boundary cut",
    { { "BoundaryCut.InputModel", sphere }, { "BoundaryCut.InputSeed", AddPoints(scene, seeds) },
      { "BoundaryCut.OutputModel", output } });
  for (int i = 0; i + 5 < planes.size(); i += 6)
  {
    const double origin[3] = { planes[i], planes[i + 1], planes[i + 2] };
    const double normal[3] = { planes[i + 3], planes[i + 4], planes[i + 5] };
    node->AddNodeReferenceID("BoundaryCut.InputBorder", AddPlane(scene, origin, normal)->GetID());
  }
  vtkNew<vtkTarnelDynamicModelerBoundaryCutTool> tool;
  QVERIFY(tool->Run(node));
  vtkPolyData* region = output->GetPolyData();
  QVERIFY(region && region->GetNumberOfCells() > 0);
  QCOMPARE(RegionLabels(region), labels);
  QVERIFY(!region->GetPointData()->GetArray("RegionId"));
  double low = 0.0;
  double high = 0.0;
  ZRange(region, low, high);
  low += outputShiftZ;
  high += outputShiftZ;
  // The kept pieces end at the first ring of mesh points inside the border
  // (rings are about 0.5 apart on this sphere): no band along the cut.
  QVERIFY2(low >= zMin - 1e-6 && low < zMin + 0.6, qPrintable(QString("z from %1").arg(low)));
  QVERIFY2(high <= zMax + 1e-6 && high > zMax - 0.6, qPrintable(QString("z to %1").arg(high)));
  if (labels.size() == 2)
  {
    // The band between the planes is left out; the top piece holds the
    // first seed, the bottom one the second.
    QVERIFY(!HasPointNear(region, 0.0, 2.4));
    QVERIFY(MeanZOfLabel(region, 1) > 3.0);
    QVERIFY(MeanZOfLabel(region, 2) < -3.0);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutClosedCurve_data()
{
  QTest::addColumn<QString>("curveType");
  QTest::addColumn<double>("ringRadius");
  QTest::addColumn<double>("ringZ");
  // A curve drawn on the surface follows mesh edges. Between its control
  // points a spline or a polygon leaves the surface: the border is where it
  // passes over the surface.
  QTest::newRow("shortest on the surface") << "surface" << 6.0 << 8.0;
  QTest::newRow("spline on the sphere") << "spline" << 6.0 << 8.0;
  QTest::newRow("polygon on the sphere") << "linear" << 6.0 << 8.0;
  QTest::newRow("spline a little outside the sphere") << "spline" << 6.3 << 8.4;
}

void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutClosedCurve()
{
  QFETCH(QString, curveType);
  QFETCH(double, ringRadius);
  QFETCH(double, ringZ);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 64));
  vtkKSDLMarkupsClosedCurveNode* ring = AddRing(scene, ringRadius, ringZ, 8);
  if (curveType == "linear")
  {
    ring->SetCurveTypeToLinear();
  }
  else if (curveType == "surface")
  {
    ring->SetCurveTypeToShortestDistanceOnSurface();
    ring->SetAndObserveSurfaceConstraintNode(sphere);
  }
  vtkKSDLModelNode* output = AddModel(scene, "cap", nullptr);
  auto node = ToolNode(scene, "Boundary cut",
    { { "BoundaryCut.InputModel", sphere }, { "BoundaryCut.InputBorder", ring },
      { "BoundaryCut.OutputModel", output } });
  vtkNew<vtkTarnelDynamicModelerBoundaryCutTool> tool;
  // No seed list: the mean of the control points, nearest to the cap, is
  // the seed.
  QVERIFY(tool->Run(node));
  double low = 0.0;
  double high = 0.0;
  ZRange(output->GetPolyData(), low, high);
  QVERIFY2(low > 7.0 && low < 8.7, qPrintable(QString("z from %1").arg(low)));
  QVERIFY(std::fabs(high - 10.0) < 0.01);
  QCOMPARE(RegionLabels(output->GetPolyData()), QVector<int>({ 1 }));
  const double capArea = 2.0 * vtkMath::Pi() * 10.0 * 2.0;
  QVERIFY2(std::fabs(Area(output->GetPolyData()) - capArea) < 0.2 * capArea,
    qPrintable(QString("%1 vs %2").arg(Area(output->GetPolyData())).arg(capArea)));
  // A seed on the far side keeps the rest of the sphere, without the cap.
  node->SetNodeReferenceID("BoundaryCut.InputSeed", AddPoints(scene, { 0.0, 0.0, -10.0 })->GetID());
  QVERIFY(tool->Run(node));
  ZRange(output->GetPolyData(), low, high);
  QVERIFY(std::fabs(low + 10.0) < 0.01);
  QVERIFY2(high > 7.0 && high < 8.7, qPrintable(QString("z to %1").arg(high)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutFarFromOrigin_data()
{
  QTest::addColumn<bool>("strips");
  QTest::newRow("triangles") << false;
  QTest::newRow("triangle strips, as the model maker writes") << true;
}

void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutFarFromOrigin()
{
  QFETCH(bool, strips);
  // A head-sized surface where scanners put it, 250 mm from the origin: the
  // band cut along the border is still narrower than the mesh and keeps
  // the two sides apart.
  vtkNew<vtkKSDLScene> scene;
  const double center[3] = { -120.0, -160.0, 120.0 };
  vtkSmartPointer<vtkPolyData> surface = Sphere(70.0, 64, center);
  if (strips)
  {
    MakeStrips(surface);
    QVERIFY(surface->GetNumberOfStrips() > 0 && surface->GetNumberOfPolys() == 0);
  }
  vtkKSDLModelNode* head = AddModel(scene, "head", surface);
  vtkKSDLModelNode* output = AddModel(scene, "top", nullptr);
  const double origin[3] = { center[0], center[1], center[2] + 20.0 };
  const double normal[3] = { 0.0, 0.0, 1.0 };
  auto node = ToolNode(scene, "Boundary cut",
    { { "BoundaryCut.InputModel", head }, { "BoundaryCut.InputBorder", AddPlane(scene, origin, normal) },
      { "BoundaryCut.InputSeed", AddPoints(scene, { center[0], center[1], center[2] + 70.0 }) },
      { "BoundaryCut.OutputModel", output } });
  vtkNew<vtkTarnelDynamicModelerBoundaryCutTool> tool;
  QVERIFY(tool->Run(node));
  double low = 0.0;
  double high = 0.0;
  ZRange(output->GetPolyData(), low, high);
  QVERIFY2(low >= origin[2] && low < origin[2] + 4.0, qPrintable(QString("z from %1").arg(low)));
  QVERIFY(std::fabs(high - (center[2] + 70.0)) < 0.01);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::boundaryCutDegenerate()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 48));
  vtkKSDLModelNode* output = AddModel(scene, "region", Sphere(1.0, 8));
  vtkKSDLMarkupsPlaneNode* unplaced =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsPlaneNode"));
  auto node = ToolNode(scene, "Boundary cut",
    { { "BoundaryCut.InputModel", sphere }, { "BoundaryCut.InputBorder", unplaced },
      { "BoundaryCut.OutputModel", output } });
  vtkNew<vtkTarnelDynamicModelerBoundaryCutTool> tool;
  vtkPolyData* before = output->GetPolyData();
  const vtkIdType cellsBefore = before->GetNumberOfCells();
  {
    // A plane not yet placed adds nothing to the border: failure, output kept.
    CollectMessages messages;
    QVERIFY(!tool->Run(node));
    QCOMPARE(output->GetPolyData(), before);
    QCOMPARE(output->GetPolyData()->GetNumberOfCells(), cellsBefore);
  }

  // A seed list without points: the default seed, here the plane's origin
  // near the top, keeps the top cap.
  const double origin[3] = { 0.0, 0.0, 9.0 };
  const double normal[3] = { 0.0, 0.0, 1.0 };
  SetPlaneOrigin(unplaced, origin);
  unplaced->SetNormal(normal);
  node->SetNodeReferenceID("BoundaryCut.InputSeed", AddPoints(scene, {})->GetID());
  QVERIFY(tool->Run(node));
  double low = 0.0;
  double high = 0.0;
  ZRange(output->GetPolyData(), low, high);
  QVERIFY2(low >= 9.0 && std::fabs(high - 10.0) < 0.01, qPrintable(QString("%1 to %2").arg(low).arg(high)));

  // The default seed is the mean of the border nodes' centres, each border
  // node weighing the same.
  vtkKSDLMarkupsClosedCurveNode* curve = AddRing(scene, 2.0, 1.0, 4);
  curve->SetNthControlPointPosition(0, 4.0, 0.0, 1.0);
  node->AddNodeReferenceID("BoundaryCut.InputBorder", curve->GetID());
  double seed[3] = { -1.0, -1.0, -1.0 };
  tool->GetDefaultSeedPoint(node, seed);
  QVERIFY(std::fabs(seed[0] - 0.25) < 1e-9 && std::fabs(seed[1]) < 1e-9 && std::fabs(seed[2] - 5.0) < 1e-9);
  vtkNew<vtkPoints> seeds;
  tool->GetSeedPoints(node, seeds);
  QCOMPARE(seeds->GetNumberOfPoints(), vtkIdType(1));
  {
    CollectMessages messages;
    tool->GetSeedPoints(nullptr, seeds);
    tool->GetSeedPoints(node, nullptr);
    double unchanged[3] = { 5.0, 6.0, 7.0 };
    tool->GetDefaultSeedPoint(nullptr, unchanged);
    QCOMPARE(seeds->GetNumberOfPoints(), vtkIdType(1));
    QCOMPARE(unchanged[0], 5.0);
    QVERIFY(messages.Collector->Has("GetSeedPoints: Invalid surfaceEditorNode"));
    QVERIFY(messages.Collector->Has("GetSeedPoints: Invalid seedPoints"));
    QVERIFY(messages.Collector->Has("GetDefaultSeedPoint::GetSeedPoints: Invalid surfaceEditorNode"));
  }

  // An input without points: success, output as it was.
  vtkPolyData* kept = output->GetPolyData();
  sphere->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
  QVERIFY(tool->Run(node));
  QCOMPARE(output->GetPolyData(), kept);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::curveCutPatch_data()
{
  QTest::addColumn<QString>("straightCut");
  QTest::addColumn<int>("insidePoint");
  // insidePoint: 0 none, 1 a point on the far side, 2 a list without points.
  for (const QString& straight : { QString("1"), QString("0"), QString() })
  {
    const QString mode = straight.isEmpty() ? "attribute absent" : "straight cut " + straight;
    QTest::newRow(qPrintable(mode + ", smallest region")) << straight << 0;
    QTest::newRow(qPrintable(mode + ", inside point far away")) << straight << 1;
    QTest::newRow(qPrintable(mode + ", empty inside point list")) << straight << 2;
  }
}

void vtkTarnelDynamicModelerModuleLogicTester::curveCutPatch()
{
  QFETCH(QString, straightCut);
  QFETCH(int, insidePoint);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere(10.0, 64);
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", surface);
  vtkKSDLModelNode* inside = AddModel(scene, "inside", nullptr);
  vtkKSDLModelNode* outside = AddModel(scene, "outside", nullptr);
  auto node = ToolNode(scene, "Curve cut",
    { { "CurveCut.InputModel", sphere }, { "CurveCut.InputCurve", AddRing(scene, 6.0, 8.0, 12) },
      { "CurveCut.OutputInside", inside }, { "CurveCut.OutputOutside", outside } });
  if (!straightCut.isEmpty())
  {
    node->SetAttribute("CurveCut.StraightCut", straightCut.toUtf8().constData());
  }
  if (insidePoint == 1)
  {
    node->SetNodeReferenceID("CurveCut.InsidePoint", AddPoints(scene, { 0.0, 0.0, -10.0 })->GetID());
  }
  else if (insidePoint == 2)
  {
    node->SetNodeReferenceID("CurveCut.InsidePoint", AddPoints(scene, {})->GetID());
  }
  vtkNew<vtkTarnelDynamicModelerCurveCutTool> tool;
  QVERIFY(tool->Run(node));
  vtkPolyData* patch = insidePoint == 1 ? outside->GetPolyData() : inside->GetPolyData();
  vtkPolyData* rest = insidePoint == 1 ? inside->GetPolyData() : outside->GetPolyData();
  QVERIFY(patch && rest && patch->GetNumberOfCells() > 0 && rest->GetNumberOfCells() > 0);
  double patchLow = 0.0;
  double patchHigh = 0.0;
  double restLow = 0.0;
  double restHigh = 0.0;
  ZRange(patch, patchLow, patchHigh);
  ZRange(rest, restLow, restHigh);
  QVERIFY(std::fabs(patchHigh - 10.0) < 0.01);
  QVERIFY(std::fabs(restLow + 10.0) < 0.01);
  // Without the attribute the cut follows mesh edges, although the
  // parameter reports its default, straight.
  const bool straight = straightCut == "1";
  if (straightCut.isEmpty())
  {
    QCOMPARE(tool->GetNthInputParameterValue(0, node).ToInt(), 1);
  }
  // Cut along the curve: the edge lies on the curve's plane (up to the
  // spline's bulge between its points); along mesh edges: within a ring.
  const double tolerance = straight ? 0.2 : 0.6;
  QVERIFY2(std::fabs(patchLow - 8.0) < tolerance, qPrintable(QString("patch from z %1").arg(patchLow)));
  QVERIFY2(std::fabs(restHigh - 8.0) < tolerance, qPrintable(QString("rest up to z %1").arg(restHigh)));
  if (straight)
  {
    const double whole = Area(surface);
    const double sum = Area(patch) + Area(rest);
    QVERIFY2(std::fabs(sum - whole) < 0.01 * whole, qPrintable(QString("%1 vs %2").arg(sum).arg(whole)));
  }
  else
  {
    // No cell is split: the two sides share out the input's cells.
    QCOMPARE(patch->GetNumberOfPolys() + rest->GetNumberOfPolys(), surface->GetNumberOfPolys());
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::curveCutOutputs()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", Sphere(10.0, 48));
  vtkKSDLModelNode* inside = AddModel(scene, "inside", nullptr);
  vtkKSDLModelNode* outside = AddModel(scene, "outside", nullptr);
  vtkKSDLMarkupsClosedCurveNode* ring = AddRing(scene, 6.0, 8.0, 12);
  auto node = ToolNode(scene, "Curve cut",
    { { "CurveCut.InputModel", sphere }, { "CurveCut.InputCurve", ring }, { "CurveCut.OutputOutside", outside } });
  node->SetAttribute("CurveCut.StraightCut", "1");
  vtkNew<vtkTarnelDynamicModelerCurveCutTool> tool;
  // Only the outside output: it is made, the unreferenced model stays empty.
  QVERIFY(tool->Run(node));
  QVERIFY(!inside->GetPolyData());
  double low = 0.0;
  double high = 0.0;
  ZRange(outside->GetPolyData(), low, high);
  QVERIFY(std::fabs(low + 10.0) < 0.01 && std::fabs(high - 8.0) < 0.2);

  // Each output in its own coordinates.
  node->SetNodeReferenceID("CurveCut.OutputInside", inside->GetID());
  inside->SetAndObserveTransformNodeID(AddTranslation(scene, 0.0, 0.0, 50.0)->GetID());
  outside->SetAndObserveTransformNodeID(AddTranslation(scene, 0.0, 0.0, -50.0)->GetID());
  QVERIFY(tool->Run(node));
  ZRange(inside->GetPolyData(), low, high);
  QVERIFY2(std::fabs(low - (8.0 - 50.0)) < 0.2 && std::fabs(high - (10.0 - 50.0)) < 0.01,
    qPrintable(QString("%1 to %2").arg(low).arg(high)));
  ZRange(outside->GetPolyData(), low, high);
  QVERIFY2(std::fabs(low - (-10.0 + 50.0)) < 0.01 && std::fabs(high - (8.0 + 50.0)) < 0.2,
    qPrintable(QString("%1 to %2").arg(low).arg(high)));

  // Continuous update: moving the curve re-cuts.
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  logic->SetKSDLScene(scene);
  node->SetContinuousUpdate(true);
  for (int i = 0; i < ring->GetNumberOfControlPoints(); ++i)
  {
    double p[3];
    ring->GetNthControlPointPosition(i, p);
    const double scale = std::sqrt(100.0 - 25.0) / 6.0;
    ring->SetNthControlPointPosition(i, p[0] * scale, p[1] * scale, 5.0);
  }
  ZRange(inside->GetPolyData(), low, high);
  QVERIFY2(std::fabs(low - (5.0 - 50.0)) < 0.2, qPrintable(QString("inside from %1").arg(low)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::curveCutAlongMeshEdges_data()
{
  QTest::addColumn<double>("offset");
  QTest::addColumn<double>("tilt");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("linear");
  QTest::addColumn<int>("resolution");
  // A spline's interpolated points lie close together: the cut follows the
  // curve. Straight between a few points, the loop is the shortest edge
  // path from point to point, which on a latitude-longitude mesh runs
  // anywhere between the great circle and the mesh lines.
  QTest::newRow("tilted small circle, spline through 16 points") << 3.0 << 30.0 << 16 << false << 128;
  QTest::newRow("tilted small circle, spline through 24 points") << 6.0 << 50.0 << 24 << false << 128;
  QTest::newRow("tilted great circle, spline through 8 points") << 0.0 << 35.0 << 8 << false << 128;
  QTest::newRow("tilted great circle, straight between 6 points") << 0.0 << 20.0 << 6 << true << 128;
  QTest::newRow("tilted great circle, straight between 3 points") << 0.0 << 60.0 << 3 << true << 128;
  // Large enough that reserving memory by the square of the cell count fails.
  QTest::newRow("tilted small circle on 180 000 triangles") << 2.0 << 15.0 << 16 << false << 300;
}

void vtkTarnelDynamicModelerModuleLogicTester::curveCutAlongMeshEdges()
{
  QFETCH(double, offset);
  QFETCH(double, tilt);
  QFETCH(int, count);
  QFETCH(bool, linear);
  QFETCH(int, resolution);
  const double radius = 10.0;
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere(radius, resolution);
  vtkKSDLModelNode* sphere = AddModel(scene, "sphere", surface);
  vtkKSDLModelNode* inside = AddModel(scene, "inside", nullptr);
  vtkKSDLModelNode* outside = AddModel(scene, "outside", nullptr);
  vtkKSDLMarkupsClosedCurveNode* curve = AddTiltedRing(scene, radius, offset, tilt, count);
  if (linear)
  {
    curve->SetCurveTypeToLinear();
  }
  auto node = ToolNode(scene, "Curve cut",
    { { "CurveCut.InputModel", sphere }, { "CurveCut.InputCurve", curve }, { "CurveCut.OutputInside", inside },
      { "CurveCut.OutputOutside", outside } });
  node->SetAttribute("CurveCut.StraightCut", "0");
  vtkNew<vtkTarnelDynamicModelerCurveCutTool> tool;
  QVERIFY(tool->Run(node));
  vtkPolyData* patch = inside->GetPolyData();
  vtkPolyData* rest = outside->GetPolyData();
  QVERIFY(patch && rest && patch->GetNumberOfPolys() > 0 && rest->GetNumberOfPolys() > 0);
  // No cell is split.
  QCOMPARE(patch->GetNumberOfPolys() + rest->GetNumberOfPolys(), surface->GetNumberOfPolys());

  // Along a drawn curve the two parts are the spherical caps on either side
  // of the curve's plane, up to the faceting of the whole.
  if (!linear)
  {
    const double whole = Area(surface);
    const double capShare = (radius - offset) / (2.0 * radius);
    const double patchArea = Area(patch);
    const double restArea = Area(rest);
    QVERIFY2(std::fabs(patchArea - capShare * whole) < 0.01 * capShare * whole,
      qPrintable(QString("inside %1, cap %2").arg(patchArea).arg(capShare * whole)));
    QVERIFY2(std::fabs(restArea - (1.0 - capShare) * whole) < 0.01 * (1.0 - capShare) * whole,
      qPrintable(QString("outside %1, cap %2").arg(restArea).arg((1.0 - capShare) * whole)));
  }

  // The cut runs along mesh edges: every point of its edge is a vertex of
  // the input, and the edge is one closed loop as long as the shortest edge
  // path through the points nearest to the curve's points (shorter where
  // close points make that path step back along an edge it just took).
  vtkIdType edgeCount = 0;
  vtkIdType pointCount = 0;
  const double cutLength = BoundaryLength(patch, edgeCount, pointCount);
  QVERIFY(edgeCount > 0);
  QCOMPARE(edgeCount, pointCount);
  vtkIdType restEdgeCount = 0;
  vtkIdType restPointCount = 0;
  QVERIFY(std::fabs(BoundaryLength(rest, restEdgeCount, restPointCount) - cutLength) < 1e-6 * cutLength);
  QCOMPARE(restEdgeCount, edgeCount);
  vtkNew<vtkStaticPointLocator> vertices;
  vertices->SetDataSet(surface);
  vertices->BuildLocator();
  vtkNew<vtkFeatureEdges> border;
  border->SetInputData(patch);
  border->BoundaryEdgesOn();
  border->NonManifoldEdgesOff();
  border->FeatureEdgesOff();
  border->ManifoldEdgesOff();
  border->Update();
  vtkPoints* borderPoints = border->GetOutput()->GetPoints();
  for (vtkIdType i = 0; i < borderPoints->GetNumberOfPoints(); ++i)
  {
    double p[3];
    borderPoints->GetPoint(i, p);
    const vtkIdType id = vertices->FindClosestPoint(p);
    QCOMPARE(vtkMath::Distance2BetweenPoints(p, surface->GetPoint(id)), 0.0);
  }
  if (surface->GetNumberOfPolys() > 100000)
  {
    return; // the toolkit's search below takes seconds here
  }
  vtkNew<vtkPoints> curvePoints;
  curve->GetCurvePointsWorld(curvePoints);
  const double shortest = ShortestEdgeLoopLength(surface, curvePoints);
  const QString lengths = QString("cut %1, shortest path %2").arg(cutLength, 0, 'f', 6).arg(shortest, 0, 'f', 6);
  if (linear)
  {
    QVERIFY2(std::fabs(cutLength - shortest) < 1e-4 * shortest, qPrintable(lengths));
  }
  else
  {
    QVERIFY2(cutLength < shortest * (1.0 + 1e-6) && cutLength > 0.95 * shortest, qPrintable(lengths));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerModuleLogicTester::curveCutErrors()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* empty = AddModel(scene, "no mesh", nullptr);
  vtkKSDLModelNode* inside = AddModel(scene, "inside", Sphere(1.0, 8));
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { 0.0, 0.0, 0.0 });
  auto node = ToolNode(scene, "Curve cut",
    { { "CurveCut.InputModel", empty }, { "CurveCut.InputCurve", AddRing(scene, 6.0, 8.0, 12) },
      { "CurveCut.OutputInside", inside } });
  vtkNew<vtkTarnelDynamicModelerCurveCutTool> tool;
  vtkPolyData* before = inside->GetPolyData();
  {
    CollectMessages messages;
    QVERIFY(!tool->Run(node));
    QVERIFY(messages.Collector->Has("Invalid input model node!"));
  }
  node->SetNodeReferenceID("CurveCut.InputModel", AddModel(scene, "sphere", Sphere(10.0, 24))->GetID());
  node->SetNodeReferenceID("CurveCut.InputCurve", points->GetID());
  {
    CollectMessages messages;
    QVERIFY(!tool->Run(node));
    QVERIFY(messages.Collector->Has("Invalid input curve node!"));
  }
  QCOMPARE(inside->GetPolyData(), before);
  QCOMPARE(inside->GetPolyData()->GetNumberOfCells(), Sphere(1.0, 8)->GetNumberOfCells());
}

QTEST_GUILESS_MAIN(vtkTarnelDynamicModelerModuleLogicTester)
#include "vtkTarnelDynamicModelerModuleLogicTest.moc"
