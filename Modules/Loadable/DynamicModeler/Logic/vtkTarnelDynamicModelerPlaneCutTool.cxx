/*
 * Cuts a model's surface in world coordinates with one plane or a boolean combination of planes,
 * and fills up to two output models, one for each sign of the cut function. RunInternal turns the
 * plane nodes into implicit functions, feeds the clipper and has CreateEndCap build one set of
 * caps for both sides. CreateEndCap cuts the surface with one plane at a time, using
 * CellsAcrossPlane to narrow the work, and trims each cap to the boundary of the combined region.
 * The filters live on between runs, so RunInternal sets their inputs anew.
 */
#include "vtkTarnelDynamicModelerPlaneCutTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkClipPolyData.h>
#include <vtkCommand.h>
#include <vtkContourTriangulator.h>
#include <vtkCutter.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkImplicitBoolean.h>
#include <vtkMatrix4x4.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolygon.h>
#include <vtkReverseSense.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>

#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerPlaneCutTool);

const char* const PLANE_CUT_INPUT_MODEL_REFERENCE_ROLE = "PlaneCut.InputModel";
const char* const PLANE_CUT_INPUT_PLANE_REFERENCE_ROLE = "PlaneCut.InputPlane";
const char* const PLANE_CUT_OUTPUT_POSITIVE_MODEL_REFERENCE_ROLE = "PlaneCut.OutputPositiveModel";
const char* const PLANE_CUT_OUTPUT_NEGATIVE_MODEL_REFERENCE_ROLE = "PlaneCut.OutputNegativeModel";

namespace
{

//----------------------------------------------------------------------------
// The cells of \a surface whose points reach the plane (the ones a cutter
// traces the plane's contour through: the plane's value lies within the
// range of their points' values), with their points and arrays only. The
// cutter then walks a narrow band of the surface instead of all of it.
vtkSmartPointer<vtkPolyData> CellsAcrossPlane(vtkPolyData* surface, vtkPlane* plane)
{
  const vtkIdType numberOfPoints = surface->GetNumberOfPoints();
  vtkPoints* points = surface->GetPoints();
  // A surface without points is returned as it is, so the result can be the caller's own object
  // and must not be modified.
  if (!points || numberOfPoints == 0)
  {
    return surface;
  }
  // The plane is evaluated once per point up front, because neighbouring cells share points.
  std::vector<double> values(static_cast<size_t>(numberOfPoints));
  for (vtkIdType i = 0; i < numberOfPoints; ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    values[i] = plane->FunctionValue(p);
  }
  vtkSmartPointer<vtkPolyData> band = vtkSmartPointer<vtkPolyData>::New();
  // The band shares the surface's points and point arrays, so the kept cells can use their point
  // ids unchanged.
  band->SetPoints(points);
  band->GetPointData()->PassData(surface->GetPointData());
  vtkCellData* cellData = surface->GetCellData();
  vtkCellData* bandCellData = band->GetCellData();
  bandCellData->CopyAllocate(cellData);
  vtkIdType cellId = 0; // cells are numbered vertices, lines, polygons, strips
  vtkIdType bandCellId = 0;
  // Copies the crossing cells of one kind into the band. cellId runs on across the calls and
  // counts skipped cells too, to stay in step with the surface's cell data, while bandCellId
  // counts kept cells only.
  auto keepCrossing = [&](vtkCellArray* cells, void (vtkPolyData::*set)(vtkCellArray*)) {
    vtkNew<vtkCellArray> kept;
    auto iterator = vtk::TakeSmartPointer(cells->NewIterator());
    for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell(), ++cellId)
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      bool below = false;
      bool above = false;
      for (vtkIdType k = 0; k < count && !(below && above); ++k)
      {
        const double value = values[ids[k]];
        // Zero counts as both sides, so a cell that merely touches the plane is kept: values 0, 2,
        // 3 pass, while 1, 2, 3 do not. A cell lying in the plane is kept as well.
        below = below || value <= 0.0;
        above = above || value >= 0.0;
      }
      if (below && above)
      {
        kept->InsertNextCell(count, ids);
        bandCellData->CopyData(cellData, cellId, bandCellId++);
      }
    }
    (band.GetPointer()->*set)(kept);
  };
  // These calls must follow vtkPolyData's cell numbering; swapping them would attach cell data to
  // the wrong cells.
  keepCrossing(surface->GetVerts(), &vtkPolyData::SetVerts);
  keepCrossing(surface->GetLines(), &vtkPolyData::SetLines);
  keepCrossing(surface->GetPolys(), &vtkPolyData::SetPolys);
  keepCrossing(surface->GetStrips(), &vtkPolyData::SetStrips);
  return vtkTarnelDynamicModelerTool::RemoveUnusedPoints(band);
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerPlaneCutTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerPlaneCutTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerPlaneCutTool::vtkTarnelDynamicModelerPlaneCutTool()
{
  this->InputNodeInfo.emplace_back("Model node", "Model node to be cut.", MakeClassNames({ "vtkKSDLModelNode" }),
    PLANE_CUT_INPUT_MODEL_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Plane node", "Plane node to cut the model node.",
    MakeClassNames({ "vtkKSDLMarkupsPlaneNode", "vtkKSDLSliceNode" }), PLANE_CUT_INPUT_PLANE_REFERENCE_ROLE, true, true,
    MakeEvents({ 33, 19008, 15000 }));

  this->OutputNodeInfo.emplace_back("Output model (negative side)",
    "Portion of the cut model that is on the opposite side of the plane as the normal.",
    MakeClassNames({ "vtkKSDLModelNode" }), PLANE_CUT_OUTPUT_NEGATIVE_MODEL_REFERENCE_ROLE, false, false);
  this->OutputNodeInfo.emplace_back("Complement output model (positive side)",
    "Portion of the cut model that is on the same side of the plane as the normal.",
    MakeClassNames({ "vtkKSDLModelNode" }), PLANE_CUT_OUTPUT_POSITIVE_MODEL_REFERENCE_ROLE, false, false);

  // The order of the parameters matters: RunInternal reads this one by index 0 and the operation
  // type by index 1.
  this->InputParameterInfo.emplace_back("Cap surface", "Create a closed surface by triangulating the clipped region",
    "CapSurface", PARAMETER_BOOL, vtkVariant(true));
  StructParameterInfo operationType("Operation type",
    "Method used for combining the negative sides of the planes. This setting has no effect if only a single "
    "clipping plane is selected.",
    "OperationType", PARAMETER_STRING_ENUM, vtkVariant("Union"));
  // RunInternal compares against these exact texts and treats anything other than "Intersection"
  // or "Difference" as a union.
  operationType.PossibleValues = MakeClassNames({ "Union", "Intersection", "Difference" });
  this->InputParameterInfo.push_back(operationType);

  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);

  // With InsideOut left off, output 0 holds the part where the cut function is positive and output
  // 1 the part where it is negative.
  this->PlaneClipper = vtkSmartPointer<vtkClipPolyData>::New();
  this->PlaneClipper->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->PlaneClipper->SetValue(0.0);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerPlaneCutTool::~vtkTarnelDynamicModelerPlaneCutTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerPlaneCutTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputPositive =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(PLANE_CUT_OUTPUT_POSITIVE_MODEL_REFERENCE_ROLE));
  vtkKSDLModelNode* outputNegative =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(PLANE_CUT_OUTPUT_NEGATIVE_MODEL_REFERENCE_ROLE));
  if (!outputPositive && !outputNegative)
  {
    return true;
  }

  // vtkImplicitBoolean takes the smallest value for a union, the largest for an intersection, and
  // for a difference the largest of the first value and the negated others. A point with the
  // values -2 and 3 for two planes gets -2, 3 and -2 in turn, so it is on the negative side for
  // union and difference but on the positive side for intersection.
  vtkNew<vtkImplicitBoolean> cutFunction;
  const std::string operation = this->GetNthInputParameterValueAsString(1, parameterNode);
  if (operation == "Intersection")
  {
    cutFunction->SetOperationTypeToIntersection();
  }
  else if (operation == "Difference")
  {
    cutFunction->SetOperationTypeToDifference();
  }
  else
  {
    cutFunction->SetOperationTypeToUnion();
  }

  std::vector<vtkKSDLNode*> planeNodes;
  parameterNode->GetNodeReferences(PLANE_CUT_INPUT_PLANE_REFERENCE_ROLE, planeNodes);
  vtkNew<vtkPlaneCollection> planes;
  // The planes enter the collection and the boolean function in the same order. A difference takes
  // the first plane as its base and subtracts the rest, and CreateEndCap relies on the same
  // indexes. A plane that cannot be read ends the run before an output is touched.
  for (vtkKSDLNode* node : planeNodes)
  {
    double origin[3] = { 0.0, 0.0, 0.0 };
    double normal[3] = { 0.0, 0.0, 1.0 };
    if (!GetPlaneWorld(node, origin, normal))
    {
      vtkErrorMacro("Invalid input plane nodes!");
      return false;
    }
    vtkNew<vtkPlane> plane;
    plane->SetNormal(normal);
    plane->SetOrigin(origin);
    planes->AddItem(plane);
    cutFunction->AddFunction(plane);
  }
  if (planeNodes.empty())
  {
    vtkErrorMacro("Invalid input plane nodes!");
    return false;
  }
  // One plane cuts by itself: the union of a single function is that
  // function, without the per-point detour through the combination.
  if (planes->GetNumberOfItems() == 1)
  {
    // The clipper holds its own reference to the function, so the plane outlives this method's
    // locals. The combined function is still needed for the caps below.
    this->PlaneClipper->SetClipFunction(planes->GetItem(0));
  }
  else
  {
    this->PlaneClipper->SetClipFunction(cutFunction);
  }

  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(PLANE_CUT_INPUT_MODEL_REFERENCE_ROLE));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    return true;
  }

  // A model without parent transform is in world coordinates already.
  vtkPolyData* worldSurface = inputModel->GetPolyData();
  if (HasParentTransform(inputModel))
  {
    GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
    this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
    this->PlaneClipper->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
    // CreateEndCap reads the data object and not the pipeline, so the world surface has to be up
    // to date before that call.
    this->InputModelToWorldTransformFilter->Update();
    worldSurface = this->InputModelToWorldTransformFilter->GetOutput();
  }
  else
  {
    // Drops the connection and the mesh left from an earlier run with a transform, which would
    // otherwise stay in memory unused.
    this->InputModelToWorldTransformFilter->RemoveAllInputConnections(0);
    this->InputModelToWorldTransformFilter->GetOutput()->ReleaseData();
    this->PlaneClipper->SetInputConnection(inputModel->GetMeshConnection());
  }
  // The clipper builds its second output only on request, which saves the work when no negative
  // model is set.
  this->PlaneClipper->SetGenerateClippedOutput(outputNegative != nullptr);

  const bool capSurface = this->GetNthInputParameterValue(0, parameterNode).ToInt() != 0;
  vtkNew<vtkPolyData> caps;
  // Without a world surface the caps stay empty, and makeOutput then appends an empty mesh.
  if (capSurface && worldSurface)
  {
    CreateEndCap(planes, worldSurface, cutFunction, caps);
  }

  // Both sides come from one run of the clipper; its outputs are released
  // once the sides are taken.
  this->PlaneClipper->Update();
  // Stores one side of the cut, with its caps if wanted, in the given output. The side number is
  // the clipper's output index: 0 is positive, 1 is negative. The step from world to node
  // coordinates is done for each output separately, because the two models may have different
  // parent transforms.
  auto makeOutput = [&](int side, vtkKSDLModelNode* output, bool reverseCaps) {
    vtkPolyData* clipped = this->PlaneClipper->GetOutput(side);
    vtkSmartPointer<vtkPolyData> polyData;
    if (capSurface)
    {
      vtkSmartPointer<vtkPolyData> sideCaps = caps.GetPointer();
      // Both sides share the cut faces but see them from opposite directions. CreateEndCap orients
      // the caps outward for the positive side, so the negative side needs cells and normals
      // turned around. The reversal goes into a separate mesh and leaves the shared caps as they
      // were.
      if (reverseCaps)
      {
        vtkNew<vtkReverseSense> reverse;
        reverse->SetInputData(caps);
        reverse->ReverseCellsOn();
        reverse->ReverseNormalsOn();
        reverse->Update();
        sideCaps = reverse->GetOutput();
      }
      // The side's used points and its caps in one copy.
      polyData = RemoveUnusedPointsAndAppend(clipped, sideCaps);
      // Without a combined copy, the general append joins the two meshes. It carries over only the
      // arrays that both of them have.
      if (!polyData)
      {
        vtkNew<vtkAppendPolyData> append;
        append->AddInputData(RemoveUnusedPoints(clipped));
        append->AddInputData(sideCaps);
        append->Update();
        polyData = TakeOutput(append);
      }
    }
    else
    {
      polyData = RemoveUnusedPoints(clipped);
    }
    SetOutputMesh(output, WorldToNode(polyData, output));
  };
  if (outputPositive)
  {
    makeOutput(0, outputPositive, false);
  }
  if (outputNegative)
  {
    makeOutput(1, outputNegative, true);
  }
  this->PlaneClipper->GetOutput(0)->ReleaseData();
  this->PlaneClipper->GetOutput(1)->ReleaseData();
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerPlaneCutTool::CreateEndCap(vtkPlaneCollection* planes, vtkPolyData* surface,
  vtkImplicitBoolean* cutFunction, vtkPolyData* caps)
{
  // A null argument leaves the content of caps as it was.
  if (!planes || !surface || !cutFunction || !caps)
  {
    return;
  }
  const int operationType = cutFunction->GetOperationType();
  vtkNew<vtkAppendPolyData> appendCaps;
  const int numberOfPlanes = planes->GetNumberOfItems();
  for (int i = 0; i < numberOfPlanes; ++i)
  {
    vtkPlane* plane = planes->GetItem(i);
    // The cutter's default contour value of 0 traces the plane itself, and the triangulator fills
    // the traced loops with polygons.
    vtkNew<vtkCutter> cutter;
    cutter->SetCutFunction(plane);
    cutter->SetInputData(CellsAcrossPlane(surface, plane));
    vtkNew<vtkContourTriangulator> triangulator;
    triangulator->SetInputConnection(cutter->GetOutputPort());
    triangulator->Update();
    vtkSmartPointer<vtkPolyData> cap = vtkSmartPointer<vtkPolyData>::New();
    cap->ShallowCopy(triangulator->GetOutput());

    // Splits the cap along the other planes and keeps both halves, so that no polygon spans a sign
    // change of another plane. The clipping below interpolates linearly along edges, but a union's
    // value bends at such a change. On an edge where the other plane runs from -4 to 4, the union
    // runs from -4 to 0, and the cut would land next to the far end instead of in the middle.
    // After the split the pieces run from -4 to 0 and from 0 to 4, and the right one stays.
    for (int j = 0; j < numberOfPlanes; ++j)
    {
      if (j == i)
      {
        continue;
      }
      vtkNew<vtkClipPolyData> splitter;
      splitter->SetInputData(cap);
      splitter->SetClipFunction(planes->GetItem(j));
      splitter->SetValue(0.0);
      splitter->GenerateClippedOutputOn();
      vtkNew<vtkAppendPolyData> both;
      both->AddInputConnection(splitter->GetOutputPort(0));
      both->AddInputConnection(splitter->GetOutputPort(1));
      both->Update();
      vtkSmartPointer<vtkPolyData> split = vtkSmartPointer<vtkPolyData>::New();
      split->ShallowCopy(both->GetOutput());
      cap = split;
    }

    // Keeps the parts of the cap where the combined function is about 0, which is where this plane
    // really bounds the region. The plane's own value is 0 there up to rounding, hence the
    // tolerance of 0.0001 either way. If another plane has the value -3, a union gives -3 and this
    // first clip drops the point; if it has 3, an intersection gives 3 and the second clip drops
    // it.
    vtkNew<vtkClipPolyData> above;
    above->SetInputData(cap);
    above->SetClipFunction(cutFunction);
    above->InsideOutOff();
    above->SetValue(-0.0001);
    vtkNew<vtkClipPolyData> below;
    below->SetInputConnection(above->GetOutputPort());
    below->SetClipFunction(cutFunction);
    below->InsideOutOn();
    below->SetValue(0.0001);
    below->Update();
    cap = vtkSmartPointer<vtkPolyData>::New();
    cap->ShallowCopy(below->GetOutput());

    double capNormal[3];
    plane->GetNormal(capNormal);
    // The normal has to point out of the positive part. For most planes that is against the plane
    // normal. A difference negates the planes after the first, so with planes A and B the cap on A
    // faces against A's normal and the cap on B faces along B's.
    if (!(operationType == vtkImplicitBoolean::VTK_DIFFERENCE && i > 0))
    {
      capNormal[0] = -capNormal[0];
      capNormal[1] = -capNormal[1];
      capNormal[2] = -capNormal[2];
    }

    vtkCellArray* polys = cap->GetPolys();
    // The winding should agree with capNormal, and a negative dot product means that it is the
    // other way round. The first polygon speaks for the whole cap, which relies on its polygons
    // being wound consistently. A plane that misses the surface gives an empty cap, which has no
    // polygon to test.
    if (polys && polys->GetNumberOfCells() > 0)
    {
      vtkNew<vtkIdList> firstPolygon;
      polys->GetCellAtId(0, firstPolygon);
      double polygonNormal[3] = { 0.0, 0.0, 0.0 };
      vtkPolygon::ComputeNormal(cap->GetPoints(), static_cast<int>(firstPolygon->GetNumberOfIds()),
        firstPolygon->GetPointer(0), polygonNormal);
      if (vtkMath::Dot(polygonNormal, capNormal) < 0.0)
      {
        vtkNew<vtkReverseSense> reverse;
        reverse->SetInputData(cap);
        reverse->ReverseCellsOn();
        reverse->Update();
        vtkSmartPointer<vtkPolyData> reversed = vtkSmartPointer<vtkPolyData>::New();
        reversed->ShallowCopy(reverse->GetOutput());
        cap = reversed;
      }
    }

    // The cap is flat, so its points all get the same normal, in place of any normals interpolated
    // from the surface around the cut.
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(cap->GetNumberOfPoints());
    for (vtkIdType p = 0; p < cap->GetNumberOfPoints(); ++p)
    {
      normals->SetTuple(p, capNormal);
    }
    cap->GetPointData()->SetNormals(normals);
    // Appending does not merge points, so where two caps meet, the shared edge keeps a separate
    // normal for each face and stays sharp.
    appendCaps->AddInputData(cap);
  }
  appendCaps->Update();
  caps->ShallowCopy(appendCaps->GetOutput());
}
