/*
 * Cuts a surface along a border given by curves and planes and keeps the pieces nearest to the
 * seed points. RunInternal turns the input into clean world-space triangles, collects the border
 * from that same mesh, clips away a thin band around it and extracts the connected pieces the
 * seeds select. The constructor connects the filters once; a run supplies input, transforms, clip
 * function and seeds. Seeds are point ids in the output of PiecesCleaner, so that filter has to be
 * up to date before they are looked up. ColorOutputRegions then edits the labeller's output in
 * place, before the filters behind it read it.
 */
#include "vtkTarnelDynamicModelerBoundaryCutTool.h"

#include "vtkImplicitPolyDataPointDistance.h"
#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellLocator.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkConnectivityFilter.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkExtractPolyDataGeometry.h>
#include <vtkFeatureEdges.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPointLocator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkStringArray.h>
#include <vtkStripper.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <map>
#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerBoundaryCutTool);

namespace
{
/// Points of the surface this close (squared distance) to a border point
/// are clipped away, so that the border separates the surface into pieces.
const double BORDER_CLIP_VALUE = 0.00001;

/// The border a curve draws on \a surface: the curve's points moved to the
/// nearest surface points and joined along the surface's edges (the
/// shortest way), so that the border runs through mesh vertices as the
/// border of a plane does. A curve whose points lie off the mesh vertices
/// (a spline between control points, a curve drawn beside the surface)
/// would otherwise clip only tiny disks around its points and cut nothing.
void SurfaceBorderOfCurve(vtkPolyData* surface, vtkPoints* curvePoints, bool closed, vtkPolyData* piece)
{
  // On the early returns piece stays without points; RunInternal notices this only when the whole
  // border turns out empty.
  if (!surface || surface->GetNumberOfPoints() == 0 || !curvePoints)
  {
    return;
  }
  vtkNew<vtkPointLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  // Neighbouring curve points often snap to the same vertex, and such runs are reduced to one
  // entry: 4,4,7,7,4 becomes 4,7,4. For a closed curve the last 4 is dropped as well, because the
  // closing join returns to the start.
  std::vector<vtkIdType> snapped;
  for (vtkIdType i = 0; i < curvePoints->GetNumberOfPoints(); ++i)
  {
    const vtkIdType id = locator->FindClosestPoint(curvePoints->GetPoint(i));
    if (id >= 0 && (snapped.empty() || snapped.back() != id))
    {
      snapped.push_back(id);
    }
  }
  if (closed && snapped.size() > 1 && snapped.front() == snapped.back())
  {
    snapped.pop_back();
  }
  if (snapped.empty())
  {
    return;
  }
  // IsEdge needs point-to-cell links. They are built on a shallow copy, so the surface, which is a
  // filter's output, is not altered.
  vtkNew<vtkPolyData> graph;
  graph->ShallowCopy(surface);
  graph->BuildLinks();
  vtkNew<vtkDijkstraGraphGeodesicPath> path;
  path->SetInputData(graph);
  // Ends each search at the target vertex instead of measuring the whole mesh for every pair of
  // points.
  path->StopWhenEndReachedOn();
  // The border starts with the first vertex and each join appends only what follows its start, so
  // no vertex is doubled where two joins meet.
  std::vector<vtkIdType> border(1, snapped.front());
  auto join = [&](vtkIdType from, vtkIdType to) {
    if (from == to)
    {
      return;
    }
    // Vertices that share an edge need no search, the edge itself being the shortest way.
    if (graph->IsEdge(from, to))
    {
      border.push_back(to);
      return;
    }
    path->SetStartVertex(from);
    path->SetEndVertex(to);
    path->Update();
    vtkIdList* ids = path->GetIdList();
    const vtkIdType count = ids ? ids->GetNumberOfIds() : 0;
    // A usable path has at least two vertices and the start vertex at one of its ends.
    if (count < 2 || (ids->GetId(0) != from && ids->GetId(count - 1) != from))
    {
      // Not connected on the surface: the border jumps, as the curve does.
      border.push_back(to);
      return;
    }
    // The id list may run from either end. Going from 3 to 9 with the list 9,5,3, forward is false
    // and the loop appends ids[1] = 5, then ids[0] = 9; the start vertex 3 is skipped because it
    // is already in the border.
    const bool forward = ids->GetId(0) == from;
    for (vtkIdType k = 1; k < count; ++k)
    {
      border.push_back(ids->GetId(forward ? k : count - 1 - k));
    }
  };
  for (std::size_t i = 1; i < snapped.size(); ++i)
  {
    // Every join that moves on ends with its target, so border.back() is the previous snapped
    // vertex.
    join(border.back(), snapped[i]);
  }
  // With only two vertices the way back would just retrace the way there.
  if (closed && snapped.size() > 2)
  {
    join(border.back(), snapped.front());
  }
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> line;
  // The border is written as one polyline with its own point numbering from 0. A closed border
  // therefore holds its first vertex twice, at the start and at the end.
  line->InsertNextCell(static_cast<vtkIdType>(border.size()));
  for (std::size_t k = 0; k < border.size(); ++k)
  {
    points->InsertNextPoint(surface->GetPoint(border[k]));
    line->InsertCellPoint(static_cast<vtkIdType>(k));
  }
  piece->SetPoints(points);
  piece->SetLines(line);
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerBoundaryCutTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerBoundaryCutTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerBoundaryCutTool::vtkTarnelDynamicModelerBoundaryCutTool()
{
  this->InputNodeInfo.emplace_back("Model node", "Model node to be cut with the curve.",
    MakeClassNames({ "vtkKSDLModelNode" }), INPUT_MODEL_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Border node",
    "Markup node that creates part of the border for the region that will be extracted.",
    MakeClassNames({ "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsPlaneNode" }), INPUT_BORDER_REFERENCE_ROLE, true, true,
    MakeEvents({ 33, 19008, 15000 }));
  this->InputNodeInfo.emplace_back("Seed point node",
    "Markup point list node that designates the region from the surface that should be preserved.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode" }), INPUT_SEED_REFERENCE_ROLE, false, false,
    MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Model node", "Output model containing the cut region.",
    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_MODEL_REFERENCE_ROLE, false, false);

  // Merging coincident points first gives neighbouring triangles common point ids. Without it,
  // seams between unmerged points would count as boundary edges, stop the shortest path and split
  // connected regions.
  this->InputModelNodeCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  // Surfaces stored as triangle strips (as the model maker writes them) are
  // cut as triangles: the border of the cells on one side of a plane is
  // then a single loop of mesh edges.
  this->InputTriangulator = vtkSmartPointer<vtkTriangleFilter>::New();
  this->InputTriangulator->SetInputConnection(this->InputModelNodeCleaner->GetOutputPort());
  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetInputConnection(this->InputTriangulator->GetOutputPort());
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);

  this->BorderClipper = vtkSmartPointer<vtkClipPolyData>::New();
  this->BorderClipper->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  // Being a squared distance, the value corresponds to a band of about 0.0032 around the border
  // points.
  this->BorderClipper->SetValue(BORDER_CLIP_VALUE);
  // With InsideOut on, the first output is the band near the border and the second, port 1, is
  // everything farther away. The clipper interpolates linearly between vertex values, so an edge
  // with both ends on the border lies wholly in the band; this is why the border must follow mesh
  // edges.
  this->BorderClipper->InsideOutOn();
  this->BorderClipper->GenerateClippedOutputOn();
  // The band is thousandths of a millimetre wide: in single precision the
  // points cut next to a border point of a surface some 100 mm from the
  // origin round onto it and join the pieces again.
  this->BorderClipper->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);

  // The clipper's outputs keep points no cell uses; a seed must find its
  // nearest point among those of the pieces.
  this->PiecesCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  SetUpKeepingCleaner(this->PiecesCleaner);
  this->PiecesCleaner->SetInputConnection(this->BorderClipper->GetOutputPort(1));

  this->RegionExtractor = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
  this->RegionExtractor->SetInputConnection(this->PiecesCleaner->GetOutputPort());
  // Keeps each connected region that contains at least one seed point. The seed ids refer to the
  // points of this filter's input.
  this->RegionExtractor->SetExtractionModeToPointSeededRegions();

  // Numbers the extracted regions in a RegionId array, which ColorOutputRegions rewrites into seed
  // numbers.
  this->RegionLabeller = vtkSmartPointer<vtkConnectivityFilter>::New();
  this->RegionLabeller->SetInputConnection(this->RegionExtractor->GetOutputPort());
  this->RegionLabeller->ColorRegionsOn();
  this->RegionLabeller->SetExtractionModeToAllRegions();

  this->OutputCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  this->OutputCleaner->SetInputConnection(this->RegionLabeller->GetOutputPort());

  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->OutputCleaner->GetOutputPort());
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);

  this->SeedLocator = vtkSmartPointer<vtkPointLocator>::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerBoundaryCutTool::~vtkTarnelDynamicModelerBoundaryCutTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerBoundaryCutTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_MODEL_REFERENCE_ROLE));
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_MODEL_REFERENCE_ROLE));
  vtkPolyData* inputPolyData = inputModel ? inputModel->GetPolyData() : nullptr;
  // With no mesh or an empty one, the run succeeds and leaves the output model as it is.
  if (!inputPolyData || inputPolyData->GetNumberOfPoints() == 0)
  {
    return true;
  }

  this->InputModelNodeCleaner->SetInputData(inputPolyData);
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  // The result is read directly below, outside the pipeline, so it has to be brought up to date
  // here.
  this->InputModelToWorldTransformFilter->Update();
  // Border and clipper work on this same mesh, so border points coincide with mesh vertices.
  vtkPolyData* worldInput = this->InputModelToWorldTransformFilter->GetOutput();

  // The border: the points of every curve, and for every plane the edges
  // where the part of the surface on the normal's side ends.
  vtkNew<vtkAppendPolyData> appendBorder;
  int appended = 0;
  const int borderCount = parameterNode->GetNumberOfNodeReferences(INPUT_BORDER_REFERENCE_ROLE);
  for (int n = 0; n < borderCount; ++n)
  {
    vtkKSDLNode* borderNode = parameterNode->GetNthNodeReference(INPUT_BORDER_REFERENCE_ROLE, n);
    vtkNew<vtkPolyData> piece;
    if (vtkKSDLMarkupsPlaneNode* planeNode = vtkKSDLMarkupsPlaneNode::SafeDownCast(borderNode))
    {
      double origin[3] = { 0.0, 0.0, 0.0 };
      double normal[3] = { 0.0, 0.0, 1.0 };
      if (!planeNode->GetOriginWorld(origin) || !planeNode->GetNormalWorld(normal))
      {
        continue;
      }
      vtkNew<vtkPlane> plane;
      plane->SetNormal(normal);
      plane->SetOrigin(origin);
      vtkNew<vtkExtractPolyDataGeometry> side;
      side->SetInputData(worldInput);
      side->SetImplicitFunction(plane);
      // Only cells entirely on the side the normal points to are kept. A triangle with signed
      // distances 2, 1 and -1 straddles the plane and is left out, so the border follows existing
      // mesh edges near the plane instead of the exact intersection.
      side->ExtractInsideOff();
      side->ExtractBoundaryCellsOff();
      vtkNew<vtkFeatureEdges> edges;
      edges->SetInputConnection(side->GetOutputPort());
      // Boundary edges belong to just one triangle. For an open surface this includes its own rim
      // on the normal's side, not only the edges along the plane.
      edges->BoundaryEdgesOn();
      edges->FeatureEdgesOff();
      edges->NonManifoldEdgesOff();
      edges->ManifoldEdgesOff();
      // Joins the loose edge segments into polylines.
      vtkNew<vtkStripper> stripper;
      stripper->SetInputConnection(edges->GetOutputPort());
      stripper->Update();
      piece->SetPoints(stripper->GetOutput()->GetPoints());
      piece->SetLines(stripper->GetOutput()->GetLines());
    }
    else if (vtkKSDLMarkupsCurveNode* curveNode = vtkKSDLMarkupsCurveNode::SafeDownCast(borderNode))
    {
      vtkNew<vtkPoints> curvePoints;
      curveNode->GetCurvePointsWorld(curvePoints);
      if (curvePoints->GetNumberOfPoints() == 0)
      {
        continue;
      }
      SurfaceBorderOfCurve(worldInput, curvePoints, vtkKSDLMarkupsClosedCurveNode::SafeDownCast(curveNode) != nullptr,
        piece);
    }
    // The append filter holds its own reference to piece, which goes out of scope at the end of
    // the iteration.
    appendBorder->AddInputData(piece);
    ++appended;
  }
  if (appended == 0)
  {
    return false;
  }
  // Merges points that several border pieces share, for example where two borders meet.
  vtkNew<vtkCleanPolyData> cleanBorder;
  cleanBorder->SetInputConnection(appendBorder->GetOutputPort());
  cleanBorder->Update();
  vtkPolyData* border = cleanBorder->GetOutput();
  if (border->GetNumberOfPoints() == 0)
  {
    return false;
  }

  vtkNew<vtkImplicitPolyDataPointDistance> distanceToBorder;
  distanceToBorder->SetInput(border);
  this->BorderClipper->SetClipFunction(distanceToBorder);
  // Runs the chain up to the cleaned pieces, because the locator and the seed ids below need their
  // final points.
  this->PiecesCleaner->Update();

  vtkPolyData* pieces = this->PiecesCleaner->GetOutput();
  this->SeedLocator->SetDataSet(pieces);
  // Guards both building and searching the locator when the clip leaves nothing; no seeds are then
  // added.
  const bool anyPiece = pieces->GetNumberOfPoints() > 0;
  if (anyPiece)
  {
    this->SeedLocator->BuildLocator();
  }

  vtkNew<vtkPoints> seeds;
  this->GetSeedPoints(parameterNode, seeds);
  // Seeds of the previous run are ids in an older set of pieces and would select arbitrary regions
  // now.
  this->RegionExtractor->InitializeSeedList();
  for (vtkIdType i = 0; anyPiece && i < seeds->GetNumberOfPoints(); ++i)
  {
    const vtkIdType closest = this->SeedLocator->FindClosestPoint(seeds->GetPoint(i));
    if (closest >= 0)
    {
      this->RegionExtractor->AddSeed(closest);
    }
  }
  // Has to come before the transform filter is updated: the cleaner and transform behind the
  // labeller would otherwise pass on the raw region numbers.
  this->ColorOutputRegions(seeds);

  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
  // The deep copy separates the model's mesh from the filter's output, which the next run
  // overwrites.
  result->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  // The seed locator and the clip function refer to this run's data only.
  this->SeedLocator->Initialize();
  this->BorderClipper->SetClipFunction(nullptr);
  SetOutputMesh(outputModel, result);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerBoundaryCutTool::GetSeedPoints(vtkKSDLDynamicModelerNode* parameterNode,
  vtkPoints* seedPoints)
{
  if (!parameterNode)
  {
    vtkErrorMacro("vtkTarnelDynamicModelerBoundaryCutTool::GetSeedPoints: Invalid surfaceEditorNode");
    return;
  }
  if (!seedPoints)
  {
    vtkErrorMacro("vtkTarnelDynamicModelerBoundaryCutTool::GetSeedPoints: Invalid seedPoints");
    return;
  }
  vtkKSDLMarkupsFiducialNode* seedNode =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_SEED_REFERENCE_ROLE));
  // The order of the control points matters, since ColorOutputRegions labels a region with the
  // position of its seed in this list, counted from 1.
  if (seedNode && seedNode->GetNumberOfControlPoints() > 0)
  {
    for (int i = 0; i < seedNode->GetNumberOfControlPoints(); ++i)
    {
      double position[3] = { 0.0, 0.0, 0.0 };
      seedNode->GetNthControlPointPositionWorld(i, position);
      seedPoints->InsertNextPoint(position);
    }
    return;
  }
  // Without a seed node, or with one that has no points, a single default point takes the place of
  // the seeds.
  double point[3] = { 0.0, 0.0, 0.0 };
  this->GetDefaultSeedPoint(parameterNode, point);
  seedPoints->InsertNextPoint(point);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerBoundaryCutTool::GetDefaultSeedPoint(vtkKSDLDynamicModelerNode* parameterNode,
  double point[3])
{
  if (!parameterNode)
  {
    vtkErrorMacro("GetDefaultSeedPoint::GetSeedPoints: Invalid surfaceEditorNode");
    return;
  }
  // The default seed is the mean of the border centres, a plane counting with its origin and a
  // curve with the mean of its control points. In x, a curve with control points at 0 and 4 has
  // centre 2; together with a plane at 6 the seed lies at 2/2 + 6/2 = 4.
  point[0] = point[1] = point[2] = 0.0;
  const int borderCount = parameterNode->GetNumberOfNodeReferences(INPUT_BORDER_REFERENCE_ROLE);
  for (int n = 0; n < borderCount; ++n)
  {
    vtkKSDLNode* borderNode = parameterNode->GetNthNodeReference(INPUT_BORDER_REFERENCE_ROLE, n);
    double center[3] = { 0.0, 0.0, 0.0 };
    if (vtkKSDLMarkupsPlaneNode* planeNode = vtkKSDLMarkupsPlaneNode::SafeDownCast(borderNode))
    {
      planeNode->GetOriginWorld(center);
    }
    else if (vtkKSDLMarkupsCurveNode* curveNode = vtkKSDLMarkupsCurveNode::SafeDownCast(borderNode))
    {
      const int count = curveNode->GetNumberOfControlPoints();
      for (int i = 0; i < count; ++i)
      {
        double position[3] = { 0.0, 0.0, 0.0 };
        curveNode->GetNthControlPointPositionWorld(i, position);
        for (int c = 0; c < 3; ++c)
        {
          // Dividing inside the loop means that a curve without control points never divides by
          // zero; its centre stays at the origin.
          center[c] += position[c] / count;
        }
      }
    }
    for (int c = 0; c < 3; ++c)
    {
      point[c] += center[c] / borderCount;
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerBoundaryCutTool::ColorOutputRegions(vtkPoints* seedPoints)
{
  this->RegionLabeller->Update();
  vtkPolyData* labelled = vtkPolyData::SafeDownCast(this->RegionLabeller->GetOutput());
  if (!labelled)
  {
    return;
  }
  // Only the cell array is renumbered below; the point array of the same name would keep the raw
  // region numbers and contradict it.
  labelled->GetPointData()->RemoveArray("RegionId");
  vtkIdTypeArray* regionIds = vtkIdTypeArray::SafeDownCast(labelled->GetCellData()->GetArray("RegionId"));
  if (!regionIds)
  {
    return;
  }
  // Maps the labeller's region number to a seed number starting at 1, leaving 0 for regions that
  // no seed is nearest to.
  std::map<vtkIdType, vtkIdType> seedOfRegion;
  if (seedPoints && labelled->GetNumberOfCells() > 0)
  {
    vtkNew<vtkCellLocator> cellLocator;
    cellLocator->SetDataSet(labelled);
    cellLocator->BuildLocator();
    for (vtkIdType i = 0; i < seedPoints->GetNumberOfPoints(); ++i)
    {
      double closestPoint[3];
      vtkIdType cellId = -1;
      int subId = 0;
      double distance2 = 0.0;
      cellLocator->FindClosestPoint(seedPoints->GetPoint(i), closestPoint, cellId, subId, distance2);
      if (cellId >= 0)
      {
        // Several seeds may hit the same region, and the last one wins: if the first and third
        // seed both land on it, its cells get 3.
        seedOfRegion[regionIds->GetValue(cellId)] = i + 1;
      }
    }
  }
  // The values are replaced only after every seed has been looked up, because the map's keys are
  // the original region numbers. If region 0 belongs to the second seed, its cells change from 0
  // to 2.
  for (vtkIdType c = 0; c < regionIds->GetNumberOfValues(); ++c)
  {
    auto found = seedOfRegion.find(regionIds->GetValue(c));
    regionIds->SetValue(c, found != seedOfRegion.end() ? found->second : 0);
  }
  // SetValue does not update the array's modification time, so the change is announced explicitly.
  regionIds->Modified();
}
