#include "vtkTarnelDynamicModelerCurveCutTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkConnectivityFilter.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkVariant.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerCurveCutTool);

namespace
{
const char* INPUT_MODEL_ROLE = "CurveCut.InputModel";
const char* INPUT_CURVE_ROLE = "CurveCut.InputCurve";
const char* INPUT_INSIDE_POINT_ROLE = "CurveCut.InsidePoint";
const char* OUTPUT_INSIDE_ROLE = "CurveCut.OutputInside";
const char* OUTPUT_OUTSIDE_ROLE = "CurveCut.OutputOutside";
const char* STRAIGHT_CUT_ATTRIBUTE = "CurveCut.StraightCut";

//----------------------------------------------------------------------------
// The closed loop of mesh vertices that runs from the mesh point nearest
// each curve point to the next one along a shortest path over the mesh
// edges. Consecutive loop vertices share an edge wherever the mesh is
// connected; a curve point on a part of the mesh the previous point cannot
// reach starts a new stretch of the loop at its nearest vertex. Steps back
// along the edge just walked (where two stretches overlap) are removed.
// Empty when the curve has fewer than three distinct nearest vertices.
std::vector<vtkIdType> ShortestEdgeLoop(vtkPolyData* mesh, vtkPoints* curve)
{
  std::vector<vtkIdType> loop;
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0 || !curve)
  {
    return loop;
  }
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::vector<vtkIdType> nearest;
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i)
  {
    double p[3];
    curve->GetPoint(i, p);
    const vtkIdType id = locator->FindClosestPoint(p);
    if (id >= 0 && (nearest.empty() || nearest.back() != id))
    {
      nearest.push_back(id);
    }
  }
  while (nearest.size() > 1 && nearest.front() == nearest.back())
  {
    nearest.pop_back();
  }
  if (nearest.size() < 3)
  {
    return loop;
  }

  // Shortest paths over the edges of the (triangulated) mesh, weighted by
  // edge length; the edge graph is built once for all the stretches.
  vtkNew<vtkDijkstraGraphGeodesicPath> shortest;
  shortest->SetInputData(mesh);
  shortest->StopWhenEndReachedOn();
  std::vector<vtkIdType> walk = { nearest.front() };
  for (size_t i = 0; i < nearest.size(); ++i)
  {
    const vtkIdType from = walk.back();
    const vtkIdType to = nearest[(i + 1) % nearest.size()];
    if (from == to)
    {
      continue;
    }
    shortest->SetStartVertex(from);
    shortest->SetEndVertex(to);
    shortest->Update();
    // The path runs from the end back to the start; a lone end vertex means
    // the two are not connected.
    vtkIdList* path = shortest->GetIdList();
    const vtkIdType length = path->GetNumberOfIds();
    if (length < 2 || path->GetId(length - 1) != from)
    {
      walk.push_back(to);
      continue;
    }
    for (vtkIdType k = length - 2; k >= 0; --k)
    {
      walk.push_back(path->GetId(k));
    }
  }
  walk.pop_back(); // the walk ends where it started

  for (vtkIdType id : walk)
  {
    if (!loop.empty() && loop.back() == id)
    {
      continue;
    }
    if (loop.size() > 1 && loop[loop.size() - 2] == id)
    {
      loop.pop_back();
      continue;
    }
    loop.push_back(id);
  }
  // The same where the loop closes.
  while (loop.size() > 2 && (loop.front() == loop.back() || loop[1] == loop.back()))
  {
    if (loop.front() == loop.back())
    {
      loop.pop_back();
    }
    else
    {
      loop.erase(loop.begin());
      loop.pop_back();
    }
  }
  if (loop.size() < 3)
  {
    loop.clear();
  }
  return loop;
}

//----------------------------------------------------------------------------
// The polygons of \a mesh for which \a take is true, with their arrays and
// only the points they use.
vtkSmartPointer<vtkPolyData> PolygonsWhere(vtkPolyData* mesh, const std::function<bool(vtkIdType)>& take)
{
  vtkNew<vtkIdList> cellIds;
  vtkNew<vtkCellArray> polys;
  auto iterator = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell())
  {
    if (take(iterator->GetCurrentCellId()))
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      polys->InsertNextCell(count, ids);
      cellIds->InsertNextId(iterator->GetCurrentCellId());
    }
  }
  vtkNew<vtkPolyData> part;
  part->SetPoints(mesh->GetPoints());
  part->GetPointData()->PassData(mesh->GetPointData());
  part->SetPolys(polys);
  vtkNew<vtkIdList> newIds;
  newIds->SetNumberOfIds(cellIds->GetNumberOfIds());
  std::iota(newIds->begin(), newIds->end(), 0);
  part->GetCellData()->CopyAllocate(mesh->GetCellData(), cellIds->GetNumberOfIds());
  part->GetCellData()->CopyData(mesh->GetCellData(), cellIds, newIds);
  return vtkTarnelDynamicModelerTool::RemoveUnusedPoints(part);
}

//----------------------------------------------------------------------------
// Splits the polygons of \a mesh into the regions the closed \a loop of
// mesh vertices divides it into (polygons joined by an edge that is not a
// step of the loop share a region) and returns, in \a inside, the region
// of the polygon at the mesh point nearest \a closestPoint, or without one
// the smallest region (fewest polygons) along the loop; \a outside gets
// every other polygon. Both are empty without a loop.
void SplitAlongLoop(vtkPolyData* mesh, const std::vector<vtkIdType>& loop, const double* closestPoint,
  vtkSmartPointer<vtkPolyData>& inside, vtkSmartPointer<vtkPolyData>& outside)
{
  inside = vtkSmartPointer<vtkPolyData>::New();
  outside = vtkSmartPointer<vtkPolyData>::New();
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType numberOfPolys = polys ? polys->GetNumberOfCells() : 0;
  if (loop.size() < 3 || numberOfPolys == 0)
  {
    return;
  }
  using Edge = std::pair<vtkIdType, vtkIdType>;
  auto edge = [](vtkIdType a, vtkIdType b) { return a < b ? Edge(a, b) : Edge(b, a); };
  std::vector<Edge> loopEdges;
  for (size_t i = 0; i < loop.size(); ++i)
  {
    loopEdges.push_back(edge(loop[i], loop[(i + 1) % loop.size()]));
  }
  std::sort(loopEdges.begin(), loopEdges.end());

  // Every side of every polygon, sorted so that the polygons sharing an
  // edge stand together.
  std::vector<std::pair<Edge, vtkIdType>> sides;
  sides.reserve(static_cast<size_t>(polys->GetNumberOfConnectivityIds()));
  vtkIdType cellId = 0;
  auto iterator = vtk::TakeSmartPointer(polys->NewIterator());
  for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell(), ++cellId)
  {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    iterator->GetCurrentCell(count, ids);
    for (vtkIdType k = 0; k < count; ++k)
    {
      sides.emplace_back(edge(ids[k], ids[(k + 1) % count]), cellId);
    }
  }
  std::sort(sides.begin(), sides.end());

  std::vector<vtkIdType> parent(static_cast<size_t>(numberOfPolys));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](vtkIdType c) {
    while (parent[c] != c)
    {
      parent[c] = parent[parent[c]];
      c = parent[c];
    }
    return c;
  };
  std::vector<size_t> loopSides; // the first side of each run on a loop edge
  for (size_t begin = 0; begin < sides.size();)
  {
    size_t end = begin + 1;
    while (end < sides.size() && sides[end].first == sides[begin].first)
    {
      ++end;
    }
    if (std::binary_search(loopEdges.begin(), loopEdges.end(), sides[begin].first))
    {
      for (size_t k = begin; k < end; ++k)
      {
        loopSides.push_back(k);
      }
    }
    else
    {
      for (size_t k = begin + 1; k < end; ++k)
      {
        const vtkIdType a = root(sides[begin].second);
        const vtkIdType b = root(sides[k].second);
        if (a != b)
        {
          parent[std::max(a, b)] = std::min(a, b);
        }
      }
    }
    begin = end;
  }
  std::vector<vtkIdType> region(static_cast<size_t>(numberOfPolys));
  std::vector<vtkIdType> size(static_cast<size_t>(numberOfPolys), 0);
  for (vtkIdType c = 0; c < numberOfPolys; ++c)
  {
    region[c] = root(c);
    ++size[region[c]];
  }

  vtkIdType insideRegion = -1;
  if (closestPoint)
  {
    vtkNew<vtkStaticPointLocator> locator;
    locator->SetDataSet(mesh);
    locator->BuildLocator();
    const vtkIdType nearest = locator->FindClosestPoint(closestPoint);
    cellId = 0;
    for (iterator->GoToFirstCell(); insideRegion < 0 && !iterator->IsDoneWithTraversal();
         iterator->GoToNextCell(), ++cellId)
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      if (std::find(ids, ids + count, nearest) != ids + count)
      {
        insideRegion = region[cellId];
      }
    }
  }
  if (insideRegion < 0)
  {
    for (size_t k : loopSides)
    {
      const vtkIdType r = region[sides[k].second];
      if (insideRegion < 0 || size[r] < size[insideRegion])
      {
        insideRegion = r;
      }
    }
  }
  if (insideRegion < 0)
  {
    return;
  }
  inside = PolygonsWhere(mesh, [&](vtkIdType c) { return region[c] == insideRegion; });
  outside = PolygonsWhere(mesh, [&](vtkIdType c) { return region[c] != insideRegion; });
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerCurveCutTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerCurveCutTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerCurveCutTool::vtkTarnelDynamicModelerCurveCutTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model node to be cut with the curve.",
    MakeClassNames({ "vtkKSDLModelNode" }), INPUT_MODEL_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Curve", "Curve node to cut the model node.",
    MakeClassNames({ "vtkKSDLMarkupsCurveNode" }), INPUT_CURVE_ROLE, true, false, MakeEvents({ 33, 19008, 15000 }));
  this->InputNodeInfo.emplace_back("Inside point",
    "Closest region to the first point of this point list will be used as 'inside'. If "
    "not specified then the smallest region is used as 'inside'.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode" }), INPUT_INSIDE_POINT_ROLE, false, false,
    MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Inside model", "Output model containing region inside the cut.",
    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_INSIDE_ROLE, false, false);
  this->OutputNodeInfo.emplace_back("Outside model", "Output model containing region outside the cut.",
    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_OUTSIDE_ROLE, false, false);
  this->InputParameterInfo.emplace_back("Straight cut",
    "If enabled then the surface will be cut as close as possible to the curve, "
    "otherwise edges of the original mesh are preserved",
    STRAIGHT_CUT_ATTRIBUTE, PARAMETER_BOOL, vtkVariant(true));

  this->InputModelNodeCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetInputConnection(this->InputModelNodeCleaner->GetOutputPort());
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);

  // The loop selector gives the straight cut its selection scalars. Along
  // mesh edges the tool splits the surface itself, along the shortest edge
  // path through the curve's points.
  this->SelectionFilter = vtkSmartPointer<vtkSelectPolyData>::New();
  this->SelectionFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());

  this->ClipFilter = vtkSmartPointer<vtkClipPolyData>::New();
  this->ClipFilter->InsideOutOn();

  this->ConnectivityFilter = vtkSmartPointer<vtkConnectivityFilter>::New();
  this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(0));

  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerCurveCutTool::~vtkTarnelDynamicModelerCurveCutTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerCurveCutTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputInside = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_INSIDE_ROLE));
  vtkKSDLModelNode* outputOutside =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_OUTSIDE_ROLE));
  if (!outputInside && !outputOutside)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_MODEL_ROLE));
  if (!inputModel || !inputModel->GetPolyData())
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  vtkKSDLMarkupsCurveNode* curveNode =
    vtkKSDLMarkupsCurveNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_CURVE_ROLE));
  if (!curveNode)
  {
    vtkErrorMacro("Invalid input curve node!");
    return false;
  }

  this->InputModelNodeCleaner->SetInputData(inputModel->GetPolyData());
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);

  vtkNew<vtkPoints> curvePoints;
  curveNode->GetCurvePointsWorld(curvePoints);

  vtkKSDLMarkupsFiducialNode* insidePoint =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_INSIDE_POINT_ROLE));
  double position[3] = { 0.0, 0.0, 0.0 };
  const bool hasInsidePoint = insidePoint && insidePoint->GetNumberOfControlPoints() > 0;
  if (hasInsidePoint)
  {
    insidePoint->GetNthControlPointPositionWorld(0, position);
    this->SelectionFilter->SetSelectionModeToClosestPointRegion();
    this->SelectionFilter->SetClosestPoint(position);
  }
  else
  {
    this->SelectionFilter->SetSelectionModeToSmallestRegion();
  }

  // The stored attribute itself decides, not the parameter's default: a
  // node that never had it written cuts along mesh edges, as scenes written
  // without the attribute expect.
  const char* straightCutText = parameterNode->GetAttribute(STRAIGHT_CUT_ATTRIBUTE);
  const bool straightCut = straightCutText && vtkVariant(straightCutText).ToInt() != 0;
  this->SelectionFilter->SetGenerateSelectionScalars(straightCut);
  // Cut straight, the selection scalars measure the distance to the curve.
  this->SelectionFilter->SetLoop(curvePoints);

  vtkSmartPointer<vtkPolyData> insideResult;
  vtkSmartPointer<vtkPolyData> outsideResult;
  auto mapToOutput = [this](vtkKSDLModelNode* output) {
    GetWorldToNodeTransform(output, this->OutputWorldToModelTransform);
    this->OutputWorldToModelTransformFilter->Update();
    vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
    result->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
    return result;
  };
  if (straightCut)
  {
    this->ClipFilter->SetInputConnection(this->SelectionFilter->GetOutputPort(0));
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->ConnectivityFilter->GetOutputPort(0));
    this->ClipFilter->SetGenerateClippedOutput(outputOutside != nullptr);
    if (outputInside)
    {
      this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(0));
      insideResult = mapToOutput(outputInside);
    }
    if (outputOutside)
    {
      this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(1));
      outsideResult = mapToOutput(outputOutside);
    }
  }
  else
  {
    // Along mesh edges the surface's triangles are shared out by the loop
    // here: the toolkit's selector, giving out cells, reserves memory that
    // grows with the square of their number (it fails on surfaces of a
    // hundred thousand triangles).
    this->InputModelToWorldTransformFilter->Update();
    vtkNew<vtkTriangleFilter> triangles;
    triangles->PassVertsOff();
    triangles->PassLinesOff();
    triangles->SetInputData(this->InputModelToWorldTransformFilter->GetOutput());
    triangles->Update();
    vtkPolyData* mesh = triangles->GetOutput();
    vtkSmartPointer<vtkPolyData> insideCells;
    vtkSmartPointer<vtkPolyData> outsideCells;
    SplitAlongLoop(mesh, ShortestEdgeLoop(mesh, curvePoints), hasInsidePoint ? position : nullptr, insideCells,
      outsideCells);
    if (outputInside)
    {
      this->OutputWorldToModelTransformFilter->SetInputData(insideCells);
      insideResult = mapToOutput(outputInside);
    }
    if (outputOutside)
    {
      this->OutputWorldToModelTransformFilter->SetInputData(outsideCells);
      outsideResult = mapToOutput(outputOutside);
    }
    this->OutputWorldToModelTransformFilter->RemoveAllInputConnections(0);
  }

  if (outputInside)
  {
    SetOutputMesh(outputInside, insideResult);
  }
  if (outputOutside)
  {
    SetOutputMesh(outputOutside, outsideResult);
  }
  return true;
}
