#include "vtkTarnelDynamicModelerCurveCutTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkConnectivityFilter.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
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
// The edges of a surface mesh as a graph weighted by edge length, for the
// shortest paths along the mesh between the curve's points.
class MeshEdgeGraph
{
public:
  explicit MeshEdgeGraph(vtkPolyData* mesh)
    : Points(mesh->GetPoints())
  {
    const vtkIdType numberOfPoints = mesh->GetNumberOfPoints();
    // Each polygon side and each strip triangle's side is an edge; they are
    // edges of the triangulated mesh the selector walks as well.
    std::vector<std::pair<vtkIdType, vtkIdType>> edges;
    auto addEdge = [&edges](vtkIdType a, vtkIdType b)
    {
      if (a != b)
      {
        edges.emplace_back(a, b);
      }
    };
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    auto polys = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
    for (polys->GoToFirstCell(); !polys->IsDoneWithTraversal(); polys->GoToNextCell())
    {
      polys->GetCurrentCell(size, ids);
      for (vtkIdType i = 0; i < size && size > 1; ++i)
      {
        addEdge(ids[i], ids[(i + 1) % size]);
      }
    }
    auto strips = vtk::TakeSmartPointer(mesh->GetStrips()->NewIterator());
    for (strips->GoToFirstCell(); !strips->IsDoneWithTraversal(); strips->GoToNextCell())
    {
      strips->GetCurrentCell(size, ids);
      for (vtkIdType i = 0; i + 1 < size; ++i)
      {
        addEdge(ids[i], ids[i + 1]);
        if (i + 2 < size)
        {
          addEdge(ids[i], ids[i + 2]);
        }
      }
    }
    // Neighbour lists in one array, both directions, without repeats.
    this->Offsets.assign(numberOfPoints + 1, 0);
    for (const auto& edge : edges)
    {
      ++this->Offsets[edge.first + 1];
      ++this->Offsets[edge.second + 1];
    }
    for (vtkIdType i = 0; i < numberOfPoints; ++i)
    {
      this->Offsets[i + 1] += this->Offsets[i];
    }
    this->Neighbours.resize(this->Offsets[numberOfPoints]);
    std::vector<vtkIdType> fill(this->Offsets.begin(), this->Offsets.end() - 1);
    for (const auto& edge : edges)
    {
      this->Neighbours[fill[edge.first]++] = edge.second;
      this->Neighbours[fill[edge.second]++] = edge.first;
    }
    vtkIdType kept = 0;
    for (vtkIdType i = 0; i < numberOfPoints; ++i)
    {
      const auto begin = this->Neighbours.begin() + this->Offsets[i];
      const auto end = this->Neighbours.begin() + this->Offsets[i + 1];
      std::sort(begin, end);
      const auto last = std::unique(begin, end);
      this->Offsets[i] = kept;
      for (auto it = begin; it != last; ++it)
      {
        this->Neighbours[kept++] = *it;
      }
    }
    this->Offsets[numberOfPoints] = kept;
    this->Neighbours.resize(kept);
    this->Distance.assign(numberOfPoints, -1.0);
    this->Previous.assign(numberOfPoints, -1);
  }

  // Appends the vertices of a shortest edge path from `from` to `to` to
  // `path`, without `from` and with `to`; false (nothing appended) when the
  // two are not connected. The search is guided by the straight distance to
  // the target, which never exceeds the remaining path length.
  bool AppendShortestPath(vtkIdType from, vtkIdType to, std::vector<vtkIdType>& path)
  {
    if (from == to)
    {
      return true;
    }
    double target[3];
    this->Points->GetPoint(to, target);
    auto remaining = [this, &target](vtkIdType id)
    {
      double p[3];
      this->Points->GetPoint(id, p);
      return std::sqrt(vtkMath::Distance2BetweenPoints(p, target));
    };
    using Entry = std::pair<double, vtkIdType>; // estimated total, vertex
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> front;
    this->Distance[from] = 0.0;
    this->Previous[from] = from;
    this->Touched.push_back(from);
    front.emplace(remaining(from), from);
    bool reached = false;
    while (!front.empty())
    {
      const Entry entry = front.top();
      front.pop();
      const vtkIdType current = entry.second;
      const double travelled = this->Distance[current];
      if (entry.first > travelled + remaining(current) + 1e-12 * (1.0 + entry.first))
      {
        continue; // a shorter way to this vertex was found after this entry
      }
      if (current == to)
      {
        reached = true;
        break;
      }
      double p[3];
      this->Points->GetPoint(current, p);
      for (vtkIdType k = this->Offsets[current]; k < this->Offsets[current + 1]; ++k)
      {
        const vtkIdType next = this->Neighbours[k];
        double q[3];
        this->Points->GetPoint(next, q);
        const double distance = travelled + std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
        if (this->Distance[next] < 0.0)
        {
          this->Touched.push_back(next);
        }
        else if (this->Distance[next] <= distance)
        {
          continue;
        }
        this->Distance[next] = distance;
        this->Previous[next] = current;
        front.emplace(distance + remaining(next), next);
      }
    }
    if (reached)
    {
      const size_t start = path.size();
      for (vtkIdType id = to; id != from; id = this->Previous[id])
      {
        path.push_back(id);
      }
      std::reverse(path.begin() + start, path.end());
    }
    for (vtkIdType id : this->Touched)
    {
      this->Distance[id] = -1.0;
      this->Previous[id] = -1;
    }
    this->Touched.clear();
    return reached;
  }

private:
  vtkPoints* Points;
  std::vector<vtkIdType> Offsets;
  std::vector<vtkIdType> Neighbours;
  std::vector<double> Distance;
  std::vector<vtkIdType> Previous;
  std::vector<vtkIdType> Touched;
};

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

  MeshEdgeGraph graph(mesh);
  std::vector<vtkIdType> walk = { nearest.front() };
  for (size_t i = 0; i < nearest.size(); ++i)
  {
    const vtkIdType to = nearest[(i + 1) % nearest.size()];
    if (!graph.AppendShortestPath(walk.back(), to, walk))
    {
      walk.push_back(to);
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
                                   MakeClassNames({ "vtkKSDLModelNode" }), INPUT_MODEL_ROLE, true, false,
                                   MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Curve", "Curve node to cut the model node.",
                                   MakeClassNames({ "vtkKSDLMarkupsCurveNode" }), INPUT_CURVE_ROLE, true, false,
                                   MakeEvents({ 33, 19008, 15000 }));
  this->InputNodeInfo.emplace_back("Inside point",
                                   "Closest region to the first point of this point list will be used as 'inside'. If "
                                   "not specified then the smallest region is used as 'inside'.",
                                   MakeClassNames({ "vtkKSDLMarkupsFiducialNode" }), INPUT_INSIDE_POINT_ROLE, false,
                                   false, MakeEvents({ 33, 19008, 15000 }));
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

  // The loop selector follows the mesh edges from loop point to loop point,
  // choosing at each vertex the edge heading closest to the next point. Cut
  // along mesh edges, it is given the vertices of the shortest edge path
  // through the curve's points, so that each of its steps is one edge of
  // that path.
  this->SelectionFilter = vtkSmartPointer<vtkSelectPolyData>::New();
  this->SelectionFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());

  this->ClipFilter = vtkSmartPointer<vtkClipPolyData>::New();
  this->ClipFilter->InsideOutOn();

  // The selector's outputs keep every point of the input; its cells are all
  // an output holds along mesh edges, so the unused points are dropped.
  this->UsedPointsCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  SetUpKeepingCleaner(this->UsedPointsCleaner);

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
  if (insidePoint && insidePoint->GetNumberOfControlPoints() > 0)
  {
    double position[3] = { 0.0, 0.0, 0.0 };
    insidePoint->GetNthControlPointPositionWorld(0, position);
    this->SelectionFilter->SetSelectionModeToClosestPointRegion();
    this->SelectionFilter->SetClosestPoint(position);
  }
  else
  {
    this->SelectionFilter->SetSelectionModeToSmallestRegion();
  }

  // A node that never had the attribute written cuts as the panel shows it:
  // with the default, straight.
  const bool straightCut = this->GetNthInputParameterValue(0, parameterNode).ToInt() != 0;
  this->SelectionFilter->SetGenerateSelectionScalars(straightCut);

  // Cut straight, the selection scalars measure the distance to the curve
  // itself. Along mesh edges, the loop is the shortest edge path.
  vtkSmartPointer<vtkPoints> loop = curvePoints;
  if (!straightCut)
  {
    this->InputModelToWorldTransformFilter->Update();
    vtkPolyData* worldMesh = this->InputModelToWorldTransformFilter->GetOutput();
    const std::vector<vtkIdType> edgeLoop = ShortestEdgeLoop(worldMesh, curvePoints);
    if (!edgeLoop.empty())
    {
      loop = vtkSmartPointer<vtkPoints>::New();
      loop->SetDataTypeToDouble();
      loop->SetNumberOfPoints(static_cast<vtkIdType>(edgeLoop.size()));
      for (size_t i = 0; i < edgeLoop.size(); ++i)
      {
        loop->SetPoint(static_cast<vtkIdType>(i), worldMesh->GetPoint(edgeLoop[i]));
      }
    }
  }
  this->SelectionFilter->SetLoop(loop);

  vtkSmartPointer<vtkPolyData> insideResult;
  vtkSmartPointer<vtkPolyData> outsideResult;
  auto mapToOutput = [this](vtkKSDLModelNode* output)
  {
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
    this->SelectionFilter->SetGenerateUnselectedOutput(outputOutside != nullptr);
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->UsedPointsCleaner->GetOutputPort());
    if (outputInside)
    {
      this->UsedPointsCleaner->SetInputConnection(this->SelectionFilter->GetOutputPort(0));
      insideResult = mapToOutput(outputInside);
    }
    if (outputOutside)
    {
      this->UsedPointsCleaner->SetInputConnection(this->SelectionFilter->GetOutputPort(1));
      outsideResult = mapToOutput(outputOutside);
    }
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
