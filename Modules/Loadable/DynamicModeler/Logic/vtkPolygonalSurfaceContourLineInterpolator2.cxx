/*
 * Fills the stretch between two contour nodes with a shortest path over the surface they were
 * placed on. InterpolateLine turns both nodes into mesh vertices, runs the current path filter
 * between them and adds the resulting points to the first node. It also stores vertex ids on the
 * nodes and points, which GetContourPointIds later gathers, so the lines have to be interpolated
 * before the ids are read. The path filter and GeodesicMethod form a pair: the method number
 * decides which type the filter is cast to.
 */
#include "vtkPolygonalSurfaceContourLineInterpolator2.h"

#include "vtkFastMarchingGeodesicPath.h"

#include <vtkCell.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkContourRepresentation.h>
#include <vtkDataArray.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolygonalSurfacePointPlacer.h>

#include <algorithm>

vtkStandardNewMacro(vtkPolygonalSurfaceContourLineInterpolator2);

namespace
{
/// The surface vertex of a placed node: its point, or the corner of its cell
/// nearest to \a position (the first of equal ones); -1 when there is none.
vtkIdType NodeVertex(vtkPolygonalSurfacePointPlacerNode* node, const double position[3])
{
  // A cell id of -1 means that the node refers to a mesh point directly, so no corner has to be
  // chosen.
  if (node->CellId == -1)
  {
    return node->PointId;
  }
  if (!node->PolyData || node->CellId < 0 || node->CellId >= node->PolyData->GetNumberOfCells())
  {
    return -1;
  }
  vtkCell* cell = node->PolyData->GetCell(node->CellId);
  vtkIdType best = -1;
  // Starts above any realistic squared distance, so the first corner is taken. With corner
  // distances 4, 1 and 1 the second corner wins, because the comparison is strict. A null cell
  // skips the loop and leaves -1.
  double bestDistance = 1e299;
  for (vtkIdType i = 0; cell && i < cell->GetNumberOfPoints(); ++i)
  {
    double point[3];
    node->PolyData->GetPoint(cell->GetPointId(i), point);
    const double distance = vtkMath::Distance2BetweenPoints(point, position);
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = cell->GetPointId(i);
    }
  }
  return best;
}
} // namespace

//----------------------------------------------------------------------------
vtkPolygonalSurfaceContourLineInterpolator2::vtkPolygonalSurfaceContourLineInterpolator2()
{
  this->GeodesicPath = vtkDijkstraGraphGeodesicPath::New();
}

//----------------------------------------------------------------------------
vtkPolygonalSurfaceContourLineInterpolator2::~vtkPolygonalSurfaceContourLineInterpolator2()
{
  this->GeodesicPath->Delete();
}

//----------------------------------------------------------------------------
void vtkPolygonalSurfaceContourLineInterpolator2::SetGeodesicMethod(int method)
{
  if (method == this->GeodesicMethod)
  {
    return;
  }
  // The old filter goes away together with options set on it, so weights or exclusions have to be
  // set again on the new one. Any nonzero method selects fast marching.
  this->GeodesicPath->Delete();
  if (method != 0)
  {
    this->GeodesicPath = vtkFastMarchingGeodesicPath::New();
  }
  else
  {
    this->GeodesicPath = vtkDijkstraGraphGeodesicPath::New();
  }
  // Has to change along with the filter, since InterpolateLine casts by this number and uses the
  // result without a null test.
  this->GeodesicMethod = method;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkPolygonalSurfaceContourLineInterpolator2::SetInterpolationOrder(int order)
{
  // Clamped in the same way as in the path filter. The value takes effect with fast marching; the
  // Dijkstra branch does not read it.
  const int value = order > 0 ? 1 : 0;
  if (value != this->InterpolationOrder)
  {
    this->InterpolationOrder = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkPolygonalSurfaceContourLineInterpolator2::SetDistanceOffset(double offset)
{
  if (offset != this->DistanceOffset)
  {
    this->DistanceOffset = offset;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
int vtkPolygonalSurfaceContourLineInterpolator2::UpdateNode(vtkRenderer*, vtkContourRepresentation*, double*, int)
{
  // Nodes are left where they were placed; this class just adds points between them.
  return 0;
}

//----------------------------------------------------------------------------
int vtkPolygonalSurfaceContourLineInterpolator2::InterpolateLine(vtkRenderer*, vtkContourRepresentation* rep, int idx1,
  int idx2)
{
  vtkPolygonalSurfacePointPlacer* placer =
    rep ? vtkPolygonalSurfacePointPlacer::SafeDownCast(rep->GetPointPlacer()) : nullptr;
  // Nodes can be traced back to a mesh with this type of placer alone. Any other one ends here
  // with no points added.
  if (!placer)
  {
    return 1;
  }
  double p1[3];
  double p2[3];
  if (!rep->GetNthNodeWorldPosition(idx1, p1) || !rep->GetNthNodeWorldPosition(idx2, p2))
  {
    return 1;
  }
  vtkPolygonalSurfacePointPlacerNode* beginNode = placer->GetNodeAtWorldPosition(p1);
  vtkPolygonalSurfacePointPlacerNode* endNode = placer->GetNodeAtWorldPosition(p2);
  // Both nodes must lie on the same polydata, because the path is searched on one mesh and the
  // vertex ids have no meaning on another.
  if (!beginNode || !endNode || beginNode->PolyData != endNode->PolyData || !beginNode->PolyData)
  {
    return 1;
  }
  const vtkIdType beginVertex = NodeVertex(beginNode, p1);
  const vtkIdType endVertex = NodeVertex(endNode, p2);
  if (beginVertex == -1 || endVertex == -1)
  {
    return 0;
  }
  vtkPolyData* surface = beginNode->PolyData;

  vtkSmartPointer<vtkIdList> vertexIds;
  if (this->GeodesicMethod == 0)
  {
    vtkDijkstraGraphGeodesicPath* dijkstra = vtkDijkstraGraphGeodesicPath::SafeDownCast(this->GeodesicPath);
    dijkstra->SetInputData(surface);
    // Start and end are swapped on purpose: this filter lists its path from the end vertex back to
    // the start vertex, so the points come out running from idx1 to idx2.
    dijkstra->SetStartVertex(endVertex);
    dijkstra->SetEndVertex(beginVertex);
    dijkstra->Update();
    vertexIds = dijkstra->GetIdList();
  }
  else
  {
    vtkFastMarchingGeodesicPath* marching = vtkFastMarchingGeodesicPath::SafeDownCast(this->GeodesicPath);
    marching->SetInputData(surface);
    // No swap is needed here, as this path is traced from the begin point towards the seed. The
    // filter takes a reference to the seed list, which keeps it alive after this block.
    marching->SetBeginPointId(beginVertex);
    vtkNew<vtkIdList> seeds;
    seeds->InsertNextId(endVertex);
    marching->SetSeeds(seeds);
    marching->SetInterpolationOrder(this->InterpolationOrder);
    marching->Update();
    if (this->InterpolationOrder == 1)
    {
      vtkIdList* pairs = marching->GetFirstOrderPathPointIds();
      vertexIds = vtkSmartPointer<vtkIdList>::New();
      // Keeps the nearest vertex of each pair, giving one id per path point: the pairs 7, 3, 9, 7
      // become 7, 9.
      const vtkIdType count = pairs->GetNumberOfIds() / 2;
      vertexIds->SetNumberOfIds(count);
      for (vtkIdType i = 0; i < count; ++i)
      {
        vertexIds->SetId(i, pairs->GetId(2 * i));
      }
    }
    else
    {
      vertexIds = marching->GetZerothOrderPathPointIds();
    }
  }

  vtkPolyData* path = this->GeodesicPath->GetOutput();
  vtkCellArray* lines = path->GetLines();
  vtkIdType lineSize = 0;
  const vtkIdType* lineIds = nullptr;
  if (lines && lines->GetNumberOfCells() > 0)
  {
    auto cells = vtk::TakeSmartPointer(lines->NewIterator());
    cells->GoToFirstCell();
    if (!cells->IsDoneWithTraversal())
    {
      cells->GetCurrentCell(lineSize, lineIds);
    }
  }
  // Normals are looked up just for a nonzero offset. On a surface without point normals the path
  // stays on the surface.
  vtkDataArray* normals = this->DistanceOffset != 0.0 ? surface->GetPointData()->GetNormals() : nullptr;
  // Points and ids are read in step, so the shorter list sets the count: 12 line points with 11
  // ids give 11. With no line or no id list it is 0 and the loop is skipped.
  const vtkIdType count = std::min(lineSize, vertexIds ? vertexIds->GetNumberOfIds() : vtkIdType(0));
  for (vtkIdType n = 0; n < count; ++n)
  {
    double position[3];
    path->GetPoint(lineIds[n], position);
    const vtkIdType vertexId = vertexIds->GetId(n);
    if (normals && vertexId >= 0 && vertexId < normals->GetNumberOfTuples())
    {
      double normal[3];
      normals->GetTuple(vertexId, normal);
      for (int i = 0; i < 3; ++i)
      {
        // Moves the point along the normal of its nearest vertex, used at its stored length. With
        // normal (0, 0, 1) and offset 0.5, the point (1, 2, 3) goes to (1, 2, 3.5).
        position[i] += normal[i] * this->DistanceOffset;
      }
    }
    // The points are attached to the first node, so each node carries the stretch that leaves it.
    // A point inside an edge gets the id of its nearest vertex.
    rep->AddIntermediatePointWorldPosition(idx1, position, vertexId);
  }

  this->LastInterpolatedVertexIds[0] = beginVertex;
  this->LastInterpolatedVertexIds[1] = endVertex;
  // GetContourPointIds reads these node ids, so they are set to the vertices the path really used,
  // even when a node was placed inside a cell.
  if (vtkContourRepresentationNode* node = rep->GetNthNode(idx1))
  {
    node->PointId = beginVertex;
  }
  if (vtkContourRepresentationNode* node = rep->GetNthNode(idx2))
  {
    node->PointId = endVertex;
  }
  return 1;
}

//----------------------------------------------------------------------------
void vtkPolygonalSurfaceContourLineInterpolator2::GetContourPointIds(vtkContourRepresentation* rep, vtkIdList* ids)
{
  if (!ids)
  {
    return;
  }
  const int nodes = rep ? rep->GetNumberOfNodes() : 0;
  if (nodes == 0)
  {
    ids->Reset();
    return;
  }
  vtkIdType total = 0;
  for (int i = 0; i < nodes; ++i)
  {
    // The extra 1 is for the node itself: three nodes with 3, 2 and 0 points need 4 + 3 + 1 = 8
    // ids. Sizing the list first lets the second loop write by index.
    total += rep->GetNthNode(i)->Points.size() + 1;
  }
  ids->SetNumberOfIds(total);
  vtkIdType index = 0;
  for (int i = 0; i < nodes; ++i)
  {
    vtkContourRepresentationNode* node = rep->GetNthNode(i);
    // Each node is followed by its own points, so the ids come out in contour order. Repeated ids
    // are kept.
    ids->SetId(index++, node->PointId);
    for (vtkContourRepresentationPoint* point : node->Points)
    {
      ids->SetId(index++, point->PointId);
    }
  }
}

//----------------------------------------------------------------------------
void vtkPolygonalSurfaceContourLineInterpolator2::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DistanceOffset: " << this->DistanceOffset << endl;
  os << indent << "InterpolationOrder: " << this->InterpolationOrder << endl;
  os << indent << "GeodesicPath: " << this->GeodesicPath << endl;
}
