/*
 * Produces a polyline that runs down a marched distance field from the begin point to a seed. The
 * distances come from an inner distance filter which is updated by hand inside RequestData, not as
 * an upstream stage, so it needs its own copy of the input connection and holds the seeds itself.
 * The begin point is handed to it as the stop criterion before its update, and ComputePath then
 * reads the mesh that the update left behind. One pass over the traced points fills the output
 * points, both id lists and the length together.
 */
#include "vtkFastMarchingGeodesicPath.h"

#include "vtkFastMarchingGeodesicDistance.h"

#include "fmg_geodesic/FMG_GeodesicPath.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkFastMarchingGeodesicPath);

//----------------------------------------------------------------------------
vtkFastMarchingGeodesicPath::vtkFastMarchingGeodesicPath()
{
  // Both lists are made once and refilled by each run, so a pointer got from a getter stays valid
  // but its contents change with the next update.
  this->ZerothOrderPathPointIds = vtkIdList::New();
  this->FirstOrderPathPointIds = vtkIdList::New();
  this->Geodesic = vtkFastMarchingGeodesicDistance::New();
}

//----------------------------------------------------------------------------
vtkFastMarchingGeodesicPath::~vtkFastMarchingGeodesicPath()
{
  this->ZerothOrderPathPointIds->Delete();
  this->FirstOrderPathPointIds->Delete();
  this->Geodesic->Delete();
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicPath::SetInterpolationOrder(int order)
{
  // Clamps to the two supported orders: 5 becomes 1 and -3 becomes 0. The comparison uses the
  // clamped value, so going from 1 to 5 does not trigger a new run.
  const int value = order > 0 ? 1 : 0;
  if (value != this->InterpolationOrder)
  {
    this->InterpolationOrder = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicPath::SetSeeds(vtkIdList* seeds)
{
  // The seeds are stored in the inner filter alone. Modified() marks this filter as changed too,
  // since otherwise a new list would leave the old path in the output.
  this->Geodesic->SetSeeds(seeds);
  this->Modified();
}

//----------------------------------------------------------------------------
vtkIdList* vtkFastMarchingGeodesicPath::GetSeeds()
{
  return this->Geodesic->GetSeeds();
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicPath::SetInputConnection(int port, vtkAlgorithmOutput* input)
{
  // The superclass connection feeds RequestData and the second one feeds the inner filter. Both
  // are needed, because the begin point and the seeds are ids into the same surface.
  this->Superclass::SetInputConnection(port, input);
  this->Geodesic->SetInputConnection(port, input);
}

//----------------------------------------------------------------------------
int vtkFastMarchingGeodesicPath::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  if (!input || !output)
  {
    return 0;
  }
  vtkNew<vtkIdList> destination;
  // Marching may end once the begin point's distance is final, as the descent towards the seeds
  // crosses nearer points. The criterion has to be in place before Update().
  destination->InsertNextId(this->BeginPointId);
  this->Geodesic->SetDestinationVertexStopCriterion(destination);
  this->Geodesic->Update();
  this->ComputePath(output);
  return 1;
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicPath::ComputePath(vtkPolyData* output)
{
  // Results of the last run are cleared before the checks, so a rejected begin point leaves an
  // empty output, empty id lists and length 0.
  this->GeodesicLength = 0.0;
  this->ZerothOrderPathPointIds->Reset();
  this->FirstOrderPathPointIds->Reset();
  vtkNew<vtkPoints> points;
  output->Initialize();

  FMG::FMG_GeodesicMesh* mesh = this->Geodesic->GetGeodesicMesh();
  // The range is tested on the signed id, before the cast below: the default of -1 would turn into
  // 4294967295 as a 32-bit unsigned index.
  if (!mesh || this->BeginPointId < 0 || this->BeginPointId >= static_cast<vtkIdType>(mesh->GetNbrVertex()))
  {
    vtkErrorMacro("BeginPointId was not found to lie on the mesh.");
    return;
  }
  FMG::FMG_GeodesicVertex* begin = mesh->GetGeodesicVertex(static_cast<std::uint32_t>(this->BeginPointId));
  if (!begin)
  {
    vtkErrorMacro("BeginPointId was not found to lie on the mesh.");
    return;
  }

  FMG::FMG_GeodesicPath path;
  path.SetStepSize(static_cast<double>(0.01f));
  // A path never needs more points than a few per face: the limit keeps a
  // trace that makes no progress from running on.
  const double faceLimit = 16.0 * static_cast<double>(mesh->GetNbrFace()) + 1000.0;
  // The smaller limit wins: 2000 faces give 16 * 2000 + 1000 = 33000, well under the default of
  // 1e9. The lower bound of 0 keeps a negative MaximumPathPoints from being converted to an
  // unsigned count.
  const double limit = std::max(0.0, std::min(static_cast<double>(this->MaximumPathPoints), faceLimit));
  path.ComputePath(*begin, static_cast<std::uint64_t>(limit));
  if (this->InterpolationOrder == 1)
  {
    // A path through points on edges is shortened within the faces it
    // crosses: no longer than the path along the edges.
    path.StraightenPath();
  }

  const std::list<FMG::FMG_GeodesicPoint*>& pathPoints = path.GetPathPoints();
  const vtkIdType n = static_cast<vtkIdType>(pathPoints.size());
  points->SetNumberOfPoints(n);
  // Sized for the case where no point is dropped; the list and the points are cut to the counts
  // really written after the loop.
  this->ZerothOrderPathPointIds->SetNumberOfIds(n);
  if (this->InterpolationOrder == 1)
  {
    this->FirstOrderPathPointIds->SetNumberOfIds(2 * n);
  }
  vtkIdType zerothCount = 0;
  vtkIdType outputCount = 0;
  vtkIdType k = 0;
  double previous[3] = { 0.0, 0.0, 0.0 };
  for (const FMG::FMG_GeodesicPoint* point : pathPoints)
  {
    // The coordinate is the weight of the edge's first vertex: at 0.8 the point lies near vertex
    // 1, at 0.2 near vertex 2. A tie at exactly 0.5 goes to vertex 2.
    const float c = static_cast<float>(point->GetCoord());
    FMG::FMG_GeodesicVertex* nearest = c > 0.5f ? point->GetVertex1() : point->GetVertex2();
    FMG::FMG_GeodesicVertex* far = c > 0.5f ? point->GetVertex2() : point->GetVertex1();
    bool added = false;
    double position[3] = { 0.0, 0.0, 0.0 };
    const vtkIdType nearestId = static_cast<vtkIdType>(nearest->GetID());
    // Skips a vertex equal to the one just stored, as neighbouring path points often share their
    // nearest vertex. The sequence 7, 7, 9, 7 becomes 7, 9, 7, since the test looks back one
    // entry.
    if (zerothCount == 0 || this->ZerothOrderPathPointIds->GetId(zerothCount - 1) != nearestId)
    {
      this->ZerothOrderPathPointIds->SetId(zerothCount++, nearestId);
      if (this->InterpolationOrder == 0)
      {
        for (int i = 0; i < 3; ++i)
        {
          position[i] = nearest->GetPosition()[i];
        }
        points->SetPoint(outputCount++, position);
        added = true;
      }
    }
    if (this->InterpolationOrder == 1)
    {
      // Entries 2k and 2k + 1 belong to output point k, the nearest vertex first. The contour
      // interpolator relies on this when it picks the even entries.
      this->FirstOrderPathPointIds->SetId(2 * k, nearestId);
      this->FirstOrderPathPointIds->SetId(2 * k + 1, static_cast<vtkIdType>(far->GetID()));
      const float d = 1.0f - c;
      for (int i = 0; i < 3; ++i)
      {
        position[i] = c * point->GetVertex1()->GetPosition()[i] + d * point->GetVertex2()->GetPosition()[i];
      }
      points->SetPoint(outputCount++, position);
      added = true;
    }
    if (added)
    {
      // The length is summed over the points written to the output, so it matches the polyline for
      // either order. A skipped point must not replace the previous position, and the first point
      // adds nothing.
      if (outputCount > 1)
      {
        this->GeodesicLength += std::sqrt(vtkMath::Distance2BetweenPoints(previous, position));
      }
      std::copy(position, position + 3, previous);
    }
    ++k;
  }
  this->ZerothOrderPathPointIds->SetNumberOfIds(zerothCount);
  points->SetNumberOfPoints(outputCount);

  output->SetPoints(points);
  vtkNew<vtkCellArray> lines;
  // An empty trace yields no cell at all, while a single point yields a one-point line of length
  // 0.
  if (outputCount > 0)
  {
    lines->InsertNextCell(static_cast<int>(outputCount));
    for (vtkIdType i = 0; i < outputCount; ++i)
    {
      lines->InsertCellPoint(i);
    }
  }
  output->SetLines(lines);
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicPath::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Geodesic: " << this->Geodesic << "\n";
  this->Geodesic->PrintSelf(os, indent.GetNextIndent());
  os << indent << "BeginPointId: " << this->BeginPointId << "\n";
  os << indent << "InterpolationOrder: " << this->InterpolationOrder << "\n";
  os << indent << "GeodesicLength: " << this->GeodesicLength << "\n";
  os << indent << "MaximumPathPoints: " << this->MaximumPathPoints << "\n";
  os << indent << "ZerothOrderPathPointIds: " << this->ZerothOrderPathPointIds << "\n";
  os << indent << "FirstOrderPathPointIds: " << this->FirstOrderPathPointIds << "\n";
}
