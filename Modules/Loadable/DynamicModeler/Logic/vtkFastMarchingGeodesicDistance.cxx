/*
 * Computes geodesic distances from seed points over a triangle mesh by fast marching and writes
 * them to a point array of the output. RequestData drives one run in a fixed order: build or reuse
 * the marched mesh, register the callbacks, add the seeds, march, copy the distances out. The mesh
 * is kept between runs, so a change of seeds or criteria alone does not rebuild it. The static
 * callbacks receive the filter through the mesh's callback data and read its current settings from
 * there.
 */
#include "vtkFastMarchingGeodesicDistance.h"

#include "fmg_geodesic/FMG_GeodesicMesh.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>

vtkStandardNewMacro(vtkFastMarchingGeodesicDistance);
vtkCxxSetObjectMacro(vtkFastMarchingGeodesicDistance, DestinationVertexStopCriterion, vtkIdList);
vtkCxxSetObjectMacro(vtkFastMarchingGeodesicDistance, ExclusionPointIds, vtkIdList);
vtkCxxSetObjectMacro(vtkFastMarchingGeodesicDistance, PropagationWeights, vtkDataArray);

/// The marched mesh and the callbacks that steer its marching; each
/// callback gets the filter as its data.
class vtkGeodesicMeshInternals
{
public:
  // Owned here and deleted by the filter's destructor. Null until the first mesh is built and
  // again after a rejected input, so the methods that use it test for null.
  FMG::FMG_GeodesicMesh* Mesh = nullptr;

  // Returns true when the marching should end at this vertex. A positive distance criterion takes
  // precedence: the destination list is then not looked at. Otherwise reaching any one of the
  // destinations is enough, not the whole list.
  static bool FastMarchingStopCallback(FMG::FMG_GeodesicVertex& vertex, void* data)
  {
    auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
    if (self->DistanceStopCriterion > 0)
    {
      return vertex.GetDistance() >= static_cast<double>(self->DistanceStopCriterion);
    }
    vtkIdList* destinations = self->DestinationVertexStopCriterion;
    if (!destinations)
    {
      return false;
    }
    const vtkIdType id = static_cast<vtkIdType>(vertex.GetID());
    for (vtkIdType i = 0; i < destinations->GetNumberOfIds(); ++i)
    {
      if (destinations->GetId(i) == id)
      {
        return true;
      }
    }
    return false;
  }

  // True lets the vertex into the front. IsId gives the position in the list or -1, so a vertex
  // not listed passes.
  static bool FastMarchingVertexInsertionCallback(FMG::FMG_GeodesicVertex& vertex, double, void* data)
  {
    auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
    vtkIdList* excluded = self->ExclusionPointIds;
    if (!excluded || excluded->GetNumberOfIds() == 0)
    {
      return true;
    }
    return excluded->IsId(static_cast<vtkIdType>(vertex.GetID())) < 0;
  }

  // Reads PropagationWeights without a test: SetupCallbacks registers this function only when the
  // array is set and holds one single-component value per vertex.
  static double FastMarchingPropagationWeightCallback(FMG::FMG_GeodesicVertex& vertex, void* data)
  {
    auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
    return self->PropagationWeights->GetTuple1(static_cast<vtkIdType>(vertex.GetID()));
  }

  static double FastMarchingPropagationNoWeightCallback(FMG::FMG_GeodesicVertex&, void*) { return 1.0; }
};

//----------------------------------------------------------------------------
vtkFastMarchingGeodesicDistance::vtkFastMarchingGeodesicDistance()
{
  this->Internals = new vtkGeodesicMeshInternals;
}

//----------------------------------------------------------------------------
vtkFastMarchingGeodesicDistance::~vtkFastMarchingGeodesicDistance()
{
  delete this->Internals->Mesh;
  delete this->Internals;
  // Setting null drops the reference that each setter made by vtkCxxSetObjectMacro holds on its
  // object.
  this->SetDestinationVertexStopCriterion(nullptr);
  this->SetExclusionPointIds(nullptr);
  this->SetPropagationWeights(nullptr);
}

//----------------------------------------------------------------------------
FMG::FMG_GeodesicMesh* vtkFastMarchingGeodesicDistance::GetGeodesicMesh()
{
  // The mesh stays the filter's property, and a pointer kept by a caller becomes invalid when a
  // rejected input or the destructor deletes it.
  return this->Internals->Mesh;
}

//----------------------------------------------------------------------------
int vtkFastMarchingGeodesicDistance::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  if (!input || !output)
  {
    return 0;
  }
  output->ShallowCopy(input);
  // The shallow copy shares the input's arrays: a float array of the
  // distances' name is copied first, so that the distances never overwrite
  // (or resize) the input's array.
  if (this->FieldDataName)
  {
    vtkPointData* pointData = output->GetPointData();
    if (vtkFloatArray* shared = vtkFloatArray::SafeDownCast(pointData->GetAbstractArray(this->FieldDataName)))
    {
      vtkNew<vtkFloatArray> own;
      own->DeepCopy(shared);
      // Asked before AddArray takes the shared array out of the point data, while the comparison
      // with it still tells whether it was the active scalars.
      const bool active = pointData->GetScalars() == shared;
      pointData->AddArray(own); // replaces the shared array of that name
      if (active)
      {
        pointData->SetScalars(own);
      }
    }
  }
  if (!this->SetupGeodesicMesh(input))
  {
    // A rejected input: the output is the input, without distances.
    this->MaximumDistance = 0.0f;
    this->NumberOfVisitedPoints = 0;
    return 1;
  }
  // The callbacks come before the marching that calls them and the seeds before Compute starts it;
  // the distances are final only after Compute.
  this->SetupCallbacks();
  this->AddSeeds();
  this->Compute();
  this->CopyDistanceField(output);
  return 1;
}

//----------------------------------------------------------------------------
bool vtkFastMarchingGeodesicDistance::SetupGeodesicMesh(vtkPolyData* input)
{
  // A reference to the pointer in Internals, so creating the mesh or setting it to null below
  // takes effect for the other methods too.
  FMG::FMG_GeodesicMesh*& mesh = this->Internals->Mesh;
  // A mesh built no earlier than the input's last change is kept: only its marching state is
  // cleared, and the costly rebuild of vertices, faces and connectivity is skipped.
  if (mesh && this->GeodesicMeshBuildTime.GetMTime() >= input->GetMTime())
  {
    mesh->ResetGeodesicMesh();
    return true;
  }
  if (!mesh)
  {
    mesh = new FMG::FMG_GeodesicMesh;
    // This pointer comes back as the data argument of the callbacks, which cast it to the filter.
    mesh->SetCallbackData(this);
  }
  const vtkIdType pointCount = input->GetNumberOfPoints();
  // The front may still hold vertices of the old mesh.
  mesh->ResetGeodesicMesh();
  // Faces refer to vertices, so the old faces are dropped before the vertices are replaced.
  mesh->SetNbrFace(0);
  // New vertices and faces, made in blocks (and only then are the old ones
  // released: the mesh never hands out an old object as a new one). Each
  // gets its position or its corners as it is made.
  mesh->SetNbrVertex(static_cast<std::uint32_t>(pointCount));
  mesh->CreateVertices(0, static_cast<std::uint32_t>(pointCount), [input](std::uint32_t i, FMG::FMG_Vertex* vertex) {
    double point[3];
    input->GetPoint(static_cast<vtkIdType>(i), point);
    vertex->GetPosition().SetCoord(point[0], point[1], point[2]);
  });
  vtkCellArray* polys = input->GetPolys();
  // Only the polygon cells become faces. An input without any still passes, as a mesh of bare
  // vertices.
  const auto faceCount = static_cast<std::uint32_t>(polys ? polys->GetNumberOfCells() : 0);
  mesh->SetNbrFace(faceCount);
  bool triangles = true;
  if (polys)
  {
    mesh->CreateFaces(0, faceCount, [&](std::uint32_t i, FMG::FMG_Face* face) {
      vtkIdType size = 0;
      const vtkIdType* ids = nullptr;
      polys->GetCellAtId(static_cast<vtkIdType>(i), size, ids);
      // A cell needs exactly three corners, each the id of an existing point: a quad fails, and so
      // does id 100 in a mesh of 100 points. The face is then left without corners, which is
      // harmless because the whole mesh is deleted below before its connectivity is built.
      bool valid = size == 3;
      for (vtkIdType k = 0; valid && k < 3; ++k)
      {
        valid = ids[k] >= 0 && ids[k] < pointCount;
      }
      if (!valid)
      {
        triangles = false;
        return;
      }
      face->SetVertex(mesh->GetVertex(static_cast<std::uint32_t>(ids[0])),
        mesh->GetVertex(static_cast<std::uint32_t>(ids[1])), mesh->GetVertex(static_cast<std::uint32_t>(ids[2])));
    });
  }
  if (!triangles)
  {
    vtkErrorMacro("This filter can only work with triangle meshes.");
    // A half-made mesh must not be reused: with the pointer null and the time stamp reset, the
    // next run builds from scratch.
    delete mesh;
    mesh = nullptr;
    this->GeodesicMeshBuildTime = vtkTimeStamp();
    return false;
  }
  // Has to follow the creation of the faces, since the neighbours are found from their corners.
  mesh->BuildConnectivity();
  // The new vertices start far, without distance or front: no reset needed.
  this->GeodesicMeshBuildTime.Modified();
  return true;
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicDistance::SetupCallbacks()
{
  FMG::FMG_GeodesicMesh* mesh = this->Internals->Mesh;
  if (!mesh)
  {
    return;
  }
  // The three callbacks are registered anew on each run, with null where a criterion is off, so a
  // reused mesh does not go on with a criterion that has since been removed. An empty destination
  // or exclusion list counts as none.
  const bool stop = this->DistanceStopCriterion > 0 || (this->DestinationVertexStopCriterion &&
                                                         this->DestinationVertexStopCriterion->GetNumberOfIds() > 0);
  mesh->RegisterForceStopCallbackFunction(stop ? &vtkGeodesicMeshInternals::FastMarchingStopCallback : nullptr);
  const bool exclusion = this->ExclusionPointIds && this->ExclusionPointIds->GetNumberOfIds() > 0;
  mesh->RegisterVertexInsersionCallbackFunction(
    exclusion ? &vtkGeodesicMeshInternals::FastMarchingVertexInsertionCallback : nullptr);
  // Weights that do not match the mesh, with more than one component or a tuple count other than
  // the vertex count, are passed over without a message, and the front moves with weight 1.0
  // throughout.
  const bool weights = this->PropagationWeights && this->PropagationWeights->GetNumberOfComponents() == 1 &&
                       this->PropagationWeights->GetNumberOfTuples() == static_cast<vtkIdType>(mesh->GetNbrVertex());
  mesh->RegisterWeightCallback(weights ? &vtkGeodesicMeshInternals::FastMarchingPropagationWeightCallback
                                       : &vtkGeodesicMeshInternals::FastMarchingPropagationNoWeightCallback);
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicDistance::AddSeeds()
{
  FMG::FMG_GeodesicMesh* mesh = this->Internals->Mesh;
  // Without seeds the error is reported, but RequestData carries on: the run has no start vertex
  // from this method.
  if (!this->Seeds || this->Seeds->GetNumberOfIds() == 0)
  {
    vtkErrorMacro("Please supply at least one seed.");
    return;
  }
  if (!mesh)
  {
    return;
  }
  for (vtkIdType i = 0; i < this->Seeds->GetNumberOfIds(); ++i)
  {
    const vtkIdType id = this->Seeds->GetId(i);
    // A bad id costs only that seed; the others are still added.
    if (id < 0 || id >= static_cast<vtkIdType>(mesh->GetNbrVertex()))
    {
      vtkWarningMacro("Seed " << id << " is not a point of the surface; it is left out.");
      continue;
    }
    mesh->AddStartVertex(mesh->GetGeodesicVertex(static_cast<std::uint32_t>(id)));
  }
}

//----------------------------------------------------------------------------
int vtkFastMarchingGeodesicDistance::Compute()
{
  this->MaximumDistance = 0.0f;
  FMG::FMG_GeodesicMesh* mesh = this->Internals->Mesh;
  if (!mesh)
  {
    return 0;
  }
  mesh->SetUpFastMarching(nullptr);
  // Each call advances the marching by one step and returns true once it has ended, whether by a
  // stop criterion or because nothing is left to process.
  while (!mesh->PerformFastMarchingOneStep())
  {
    // The index is not set back here, so it counts on from its previous value. With a resolution
    // of 100, observers hear of steps 100, 200 and so on.
    ++this->IterationIndex;
    if (this->IterationIndex % this->FastMarchingIterationEventResolution == 0)
    {
      this->InvokeEvent(IterationEvent);
    }
  }
  return 1;
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicDistance::CopyDistanceField(vtkPolyData* output)
{
  this->MaximumDistance = 0.0f;
  this->NumberOfVisitedPoints = 0;
  FMG::FMG_GeodesicMesh* mesh = this->Internals->Mesh;
  if (!mesh)
  {
    return;
  }
  // May be null; the maximum and the count of visited points are worked out all the same.
  vtkDataArray* field = this->GetGeodesicDistanceField(output);
  const std::uint32_t count = mesh->GetNbrVertex();
  for (std::uint32_t j = 0; j < count; ++j)
  {
    FMG::FMG_GeodesicVertex* vertex = mesh->GetGeodesicVertex(j);
    float value = this->NotVisitedValue;
    // Only a dead vertex has its final distance. After an early stop, vertices still on the front
    // may hold a tentative one, so they get NotVisitedValue like those never reached and do not
    // enter the maximum.
    if (vertex && vertex->GetState() == FMG::kDead)
    {
      ++this->NumberOfVisitedPoints;
      value = static_cast<float>(vertex->GetDistance());
      this->MaximumDistance = std::max(this->MaximumDistance, value);
    }
    if (field)
    {
      // Mesh vertices were created in the order of the input points, so vertex j belongs to tuple
      // j.
      field->SetTuple1(j, value);
    }
  }
}

//----------------------------------------------------------------------------
void vtkFastMarchingGeodesicDistance::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MaximumDistance: " << this->MaximumDistance << "\n";
  os << indent << "NotVisitedValue: " << this->NotVisitedValue << "\n";
  os << indent << "NumberOfVisitedPoints: " << this->NumberOfVisitedPoints << "\n";
  os << indent << "DistanceStopCriterion: " << this->DistanceStopCriterion << "\n";
  // For the object settings the pointer is printed first, which shows when one is unset; the
  // details follow, indented, only if it is set.
  os << indent << "DestinationVertexStopCriterion: " << this->DestinationVertexStopCriterion << "\n";
  if (this->DestinationVertexStopCriterion)
  {
    this->DestinationVertexStopCriterion->PrintSelf(os, indent.GetNextIndent());
  }
  os << indent << "ExclusionPointIds: " << this->ExclusionPointIds << "\n";
  if (this->ExclusionPointIds)
  {
    this->ExclusionPointIds->PrintSelf(os, indent.GetNextIndent());
  }
  os << indent << "PropagationWeights: " << this->PropagationWeights << "\n";
  if (this->PropagationWeights)
  {
    this->PropagationWeights->PrintSelf(os, indent.GetNextIndent());
  }
  os << indent << "FastMarchingIterationEventResolution: " << this->FastMarchingIterationEventResolution << "\n";
  os << indent << "IterationIndex: " << this->IterationIndex << "\n";
}
