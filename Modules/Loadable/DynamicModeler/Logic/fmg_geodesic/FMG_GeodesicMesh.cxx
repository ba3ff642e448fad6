/*
 * Computes distances along a triangle mesh by fast marching from one or more start vertices. Start
 * vertices enter a heap at distance 0; each step freezes the nearest open vertex and offers its
 * neighbours a new distance, taken as the best update through their faces. A vertex passes from
 * far to open to dead, and only dead vertices of the same front feed an update. The heap and the
 * position stored in each open vertex must agree, so entries are moved by the sifting methods
 * alone. For a fresh run, reset the mesh first, then add start vertices, then march.
 */
#include "FMG_GeodesicMesh.h"

#include "FMG_TriangularInterpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace FMG
{
// Shared by all meshes. When off, DistanceThroughFace handles obtuse corners without looking for a
// vertex beyond the opposite edge.
bool FMG_GeodesicMesh::bUseUnfolding_ = true;
// 0 selects the linear and 1 the quadratic interpolation. A face picks up a change at its next
// SetUpTriangularInterpolation.
std::int32_t FMG_GeodesicFace::TriangulationInterpolationType_ = 1;

//----------------------------------------------------------------------------
// FMG_GeodesicVertex
//----------------------------------------------------------------------------
void FMG_GeodesicVertex::AddParameterVertex(FMG_VoronoiVertex* vertex, double value)
{
  // The first empty slot is taken; with all three in use the call has no effect.
  for (int i = 0; i < 3; ++i)
  {
    if (!this->ParameterVertices[i])
    {
      this->ParameterVertices[i] = vertex;
      this->ParameterValues[i] = value;
      return;
    }
  }
}

FMG_VoronoiVertex* FMG_GeodesicVertex::GetParameterVertex(std::uint32_t i, double& value) const
{
  FMG_ASSERT(i <= 2);
  if (i > 2)
  {
    value = 0.0;
    return nullptr;
  }
  value = this->ParameterValues[i];
  return this->ParameterVertices[i];
}

// Changes the value of a slot and leaves its vertex, which AddParameterVertex is expected to have
// set.
void FMG_GeodesicVertex::SetParameterVertex(std::uint32_t i, double value)
{
  FMG_ASSERT(i <= 2);
  if (i > 2)
  {
    return;
  }
  FMG_ASSERT(this->ParameterVertices[i] != nullptr);
  this->ParameterValues[i] = value;
}

void FMG_GeodesicVertex::SetParameterVertex(double a, double b, double c)
{
  this->ParameterValues[0] = a;
  this->ParameterValues[1] = b;
  this->ParameterValues[2] = c;
}

void FMG_GeodesicVertex::ResetParameterVertex()
{
  for (int i = 0; i < 3; ++i)
  {
    this->ParameterValues[i] = 0.0;
    this->ParameterVertices[i] = nullptr;
  }
}

void FMG_GeodesicVertex::AddOtherFront(FMG_GeodesicVertex* front, double distance)
{
  if (!this->FirstOtherFront)
  {
    this->FirstOtherFront = front;
    this->FirstOtherFrontDistance = distance;
  }
  else if (this->FirstOtherFront == front)
  {
    // The same front can arrive through several neighbours; the shortest distance is kept.
    // Arrivals at 5 and then 3 leave 3.
    this->FirstOtherFrontDistance = std::min(distance, this->FirstOtherFrontDistance);
  }
  else
  {
    if (this->SecondOtherFront != front)
    {
      this->SecondOtherFront = front;
    }
    this->SecondOtherFrontDistance = std::min(distance, this->SecondOtherFrontDistance);
  }
}

// The distances go back to infinity so that the minimum taken in AddOtherFront accepts the first
// value offered.
void FMG_GeodesicVertex::ResetOtherFronts()
{
  this->FirstOtherFront = nullptr;
  this->FirstOtherFrontDistance = FMG_Infinite;
  this->SecondOtherFront = nullptr;
  this->SecondOtherFrontDistance = FMG_Infinite;
}

//----------------------------------------------------------------------------
// FMG_GeodesicFace
//----------------------------------------------------------------------------
FMG_GeodesicFace::~FMG_GeodesicFace()
{
  // The face owns its interpolation object.
  delete this->Interpolation;
  this->Interpolation = nullptr;
}

void FMG_GeodesicFace::SetUpTriangularInterpolation()
{
  const std::int32_t type = TriangulationInterpolationType_;
  // An object of the requested kind is reused and just refilled from the current state of the
  // face; a different kind replaces it.
  if (this->Interpolation && this->Interpolation->GetType() == type)
  {
    this->Interpolation->SetUpTriangularInterpolation(*this);
    return;
  }
  delete this->Interpolation;
  // Cleared because one case below returns without creating a new object, and ComputeGradient and
  // the destructor both look at this pointer.
  this->Interpolation = nullptr;
  switch (type)
  {
    case 0: this->Interpolation = new FMG_TriangularInterpolation_Linear; break;
    case 1: this->Interpolation = new FMG_TriangularInterpolation_Quadratic; break;
    case 2:
      // No interpolation of this kind: path tracing then snaps to vertices.
      FMG_ASSERT(false);
      return;
    default:
      FMG_ASSERT(false);
      this->Interpolation = new FMG_TriangularInterpolation_Quadratic;
      break;
  }
  this->Interpolation->SetUpTriangularInterpolation(*this);
}

// Needs an earlier SetUpTriangularInterpolation. Without an interpolation or one of the vertices
// the gradient is set to 0 and the result is false, so callers have to test it before following
// the gradient.
bool FMG_GeodesicFace::ComputeGradient(FMG_GeodesicVertex* a, FMG_GeodesicVertex* b, FMG_GeodesicVertex* c, double x,
  double y, double& dx, double& dy)
{
  FMG_ASSERT(this->Interpolation != nullptr);
  if (!this->Interpolation || !a || !b || !c)
  {
    dx = 0.0;
    dy = 0.0;
    return false;
  }
  this->Interpolation->ComputeGradient(*a, *b, *c, x, y, dx, dy);
  return true;
}

//----------------------------------------------------------------------------
// FMG_GeodesicMesh
//----------------------------------------------------------------------------
FMG_GeodesicMesh::~FMG_GeodesicMesh()
{
  this->Front.clear();
}

// The insertion methods of the base mesh create their vertices through this override. The casts to
// FMG_GeodesicVertex throughout this class rely on that.
FMG_Vertex* FMG_GeodesicMesh::CreateNewVertex()
{
  return new FMG_GeodesicVertex;
}

FMG_Face* FMG_GeodesicMesh::CreateNewFace()
{
  return new FMG_GeodesicFace;
}

std::size_t FMG_GeodesicMesh::GetVertexObjectSize() const
{
  return sizeof(FMG_GeodesicVertex);
}

// Builds the vertex in memory supplied by the caller, which must offer at least
// GetVertexObjectSize bytes and suitable alignment.
FMG_Vertex* FMG_GeodesicMesh::ConstructVertex(void* memory) const
{
  return new (memory) FMG_GeodesicVertex;
}

std::size_t FMG_GeodesicMesh::GetFaceObjectSize() const
{
  return sizeof(FMG_GeodesicFace);
}

FMG_Face* FMG_GeodesicMesh::ConstructFace(void* memory) const
{
  return new (memory) FMG_GeodesicFace;
}

// Through the base interface a vertex not yet reached by the march is asked for.
FMG_Vertex* FMG_GeodesicMesh::GetRandomVertex()
{
  return this->GetRandomVertex(true);
}

FMG_GeodesicVertex* FMG_GeodesicMesh::GetRandomVertex(bool far)
{
  const std::uint32_t count = this->GetNbrVertex();
  // Below 10 vertices the number of attempts, count / 10, would be 0.
  if (count < 10)
  {
    return nullptr;
  }
  // Draws at random instead of searching, so null can come back although a suitable vertex exists,
  // above all when few are still far.
  for (std::uint32_t attempt = 0; attempt < count / 10; ++attempt)
  {
    // The draw is scaled to the number of vertices: 5000 out of 10000 with 200 vertices picks
    // index 100.
    const auto index = static_cast<std::uint32_t>(std::floor(count * ((std::rand() % 10000) / 10000.0)));
    FMG_GeodesicVertex* vertex = index < count ? static_cast<FMG_GeodesicVertex*>(this->Vertices[index]) : nullptr;
    if (vertex && vertex->GetFace() && (!far || vertex->GetState() == kFar))
    {
      return vertex;
    }
  }
  return nullptr;
}

// A weight of 1 everywhere makes the result the plain length along the surface.
double FMG_GeodesicMesh::BasicWeightCallback(FMG_GeodesicVertex&, void*)
{
  return 1.0;
}

// Returns every vertex to the untouched state and empties the heap. Start vertices must be added
// afterwards, as this discards them. Parameter slots are kept; ResetParametrizationData clears
// those.
void FMG_GeodesicMesh::ResetGeodesicMesh()
{
  for (FMG_Vertex* base : this->Vertices)
  {
    auto* vertex = static_cast<FMG_GeodesicVertex*>(base);
    if (!vertex)
    {
      continue;
    }
    vertex->SetDistance(FMG_Infinite);
    vertex->SetState(kFar);
    vertex->SetFront(nullptr);
    vertex->SetStoppingVertex(false);
    vertex->ResetOtherFronts();
  }
  this->Front.clear();
}

void FMG_GeodesicMesh::ResetParametrizationData()
{
  for (FMG_Vertex* base : this->Vertices)
  {
    if (base)
    {
      static_cast<FMG_GeodesicVertex*>(base)->ResetParameterVertex();
    }
  }
}

//----------------------------------------------------------------------------
// The front: a heap of four children per entry ordered by key, then by
// insertion number, so that it yields the vertices in the order of an
// ordered multimap whose new entries go after those of equal key. Each open
// vertex knows its position. Sifting moves the entries on the way and writes
// the sifted one once, at its place.
namespace
{
constexpr std::size_t FrontArity = 4;

// Insertion numbers differ, so two entries never tie: among equal keys the earlier one comes
// first, and the marching order is reproducible.
inline bool Before(const FMG_FrontEntry& a, const FMG_FrontEntry& b)
{
  return a.Key < b.Key || (!(b.Key < a.Key) && a.Order < b.Order);
}
} // namespace

// Writes the entry and the position held by its vertex together. MoveInFront and AddStartVertex
// find an entry by that position, so a write that skips this method would break them.
void FMG_GeodesicMesh::PlaceInFront(std::size_t position, const FMG_FrontEntry& entry)
{
  this->Front[position] = entry;
  entry.Vertex->SetFrontPosition(position);
}

void FMG_GeodesicMesh::SiftUp(std::size_t position)
{
  // Copied, because the first parent moved down overwrites this slot.
  const FMG_FrontEntry entry = this->Front[position];
  while (position > 0)
  {
    // The children of entry i are at 4 * i + 1 to 4 * i + 4. Position 6 therefore has parent (6 -
    // 1) / 4 = 1, whose children are 5 to 8.
    const std::size_t parent = (position - 1) / FrontArity;
    if (!Before(entry, this->Front[parent]))
    {
      break;
    }
    this->PlaceInFront(position, this->Front[parent]);
    position = parent;
  }
  this->PlaceInFront(position, entry);
}

void FMG_GeodesicMesh::SiftDown(std::size_t position)
{
  const std::size_t size = this->Front.size();
  const FMG_FrontEntry entry = this->Front[position];
  for (;;)
  {
    const std::size_t first = FrontArity * position + 1;
    if (first >= size)
    {
      break;
    }
    // The last parent may have fewer than four children.
    const std::size_t last = std::min(first + FrontArity, size);
    std::size_t smallest = first;
    for (std::size_t child = first + 1; child < last; ++child)
    {
      if (Before(this->Front[child], this->Front[smallest]))
      {
        smallest = child;
      }
    }
    // When even the first of the children does not come before the entry, the heap order holds
    // here.
    if (!Before(this->Front[smallest], entry))
    {
      break;
    }
    this->PlaceInFront(position, this->Front[smallest]);
    position = smallest;
  }
  this->PlaceInFront(position, entry);
}

void FMG_GeodesicMesh::InsertIntoFront(FMG_GeodesicVertex* vertex, double distance)
{
  // The key is single precision while the vertex keeps the full distance. Distances that differ by
  // less than that precision tie and are served in order of insertion.
  this->Front.push_back(FMG_FrontEntry{ static_cast<float>(distance), ++this->FrontInsertions, vertex });
  vertex->SetFrontPosition(this->Front.size() - 1);
  this->SiftUp(this->Front.size() - 1);
}

// The last entry fills the gap, which keeps the array dense. The removed vertex keeps its state
// and old position, so the caller has to set its state.
void FMG_GeodesicMesh::RemoveFromFront(std::size_t position)
{
  FMG_ASSERT(position < this->Front.size());
  if (position >= this->Front.size())
  {
    return;
  }
  const std::size_t last = this->Front.size() - 1;
  if (position != last)
  {
    this->PlaceInFront(position, this->Front[last]);
  }
  this->Front.pop_back();
  if (position < this->Front.size())
  {
    // The moved entry comes from another branch and may belong higher or lower. At most one of the
    // two calls moves it: if it rises, the former parent now in this slot already precedes
    // everything below.
    this->SiftUp(position);
    this->SiftDown(position);
  }
}

void FMG_GeodesicMesh::MoveInFront(FMG_GeodesicVertex* vertex, double distance)
{
  const std::size_t position = vertex->GetFrontPosition();
  FMG_ASSERT(position < this->Front.size() && this->Front[position].Vertex == vertex);
  // Guards against a vertex whose stored position no longer points at its own entry; the heap is
  // left alone then.
  if (position >= this->Front.size() || this->Front[position].Vertex != vertex)
  {
    return;
  }
  // A smaller (or equal) key but a later insertion number: the entry may
  // have to go either way.
  this->Front[position].Key = static_cast<float>(distance);
  this->Front[position].Order = ++this->FrontInsertions;
  this->SiftUp(position);
  // Reads the position again, since SiftUp may have moved the entry.
  this->SiftDown(vertex->GetFrontPosition());
}

void FMG_GeodesicMesh::AddStartVertex(FMG_GeodesicVertex* vertex)
{
  if (!vertex)
  {
    return;
  }
  if (vertex->GetState() == kOpen)
  {
    // Already waiting in the front: a second entry would leave a stale one.
    // Its distance becomes 0 like that of any start vertex.
    const std::size_t position = vertex->GetFrontPosition();
    if (position < this->Front.size() && this->Front[position].Vertex == vertex)
    {
      this->RemoveFromFront(position);
    }
  }
  // A start vertex is its own front. The vertices reached from it take over this pointer, so with
  // several start vertices it tells which one a vertex belongs to.
  vertex->SetFront(vertex);
  vertex->SetDistance(0.0);
  vertex->SetState(kOpen);
  this->InsertIntoFront(vertex, 0.0);
}

//----------------------------------------------------------------------------
void FMG_GeodesicMesh::SetUpFastMarching(FMG_GeodesicVertex* start)
{
  // Earlier distances and heap entries are kept. start may be null if start vertices have been
  // added beforehand.
  FMG_ASSERT(this->Weight != nullptr);
  if (start)
  {
    this->AddStartVertex(start);
  }
  this->MarchingBegun = true;
  this->MarchingEnded = false;
}

void FMG_GeodesicMesh::PerformFastMarching(FMG_GeodesicVertex* start)
{
  this->SetUpFastMarching(start);
  while (!this->PerformFastMarchingOneStep())
  {
  }
}

// Continues a march that was halted by the stop callback, or begins one from start vertices
// already in the heap, and runs until the next stop or until the heap is empty.
void FMG_GeodesicMesh::PerformFastMarchingFlush()
{
  if (!this->MarchingBegun)
  {
    this->SetUpFastMarching(nullptr);
  }
  while (!this->PerformFastMarchingOneStep())
  {
  }
}

// Takes the smallest update over the faces around w. It remains infinite if no face has a usable
// vertex, or if front is null.
double FMG_GeodesicMesh::CandidateDistance(FMG_GeodesicVertex* w, FMG_GeodesicVertex* front)
{
  // The weight belongs to w: the same for every face.
  const double F = this->Weight ? this->Weight(*w, this->CallbackData) : 1.0;
  double candidate = FMG_Infinite;
  for (FMG_FaceIterator faceIt = w->BeginFaceIterator(); faceIt != w->EndFaceIterator(); ++faceIt)
  {
    auto* face = static_cast<FMG_GeodesicFace*>(*faceIt);
    const int index = face->GetVertexIndex(w);
    if (index < 0)
    {
      FMG_ASSERT(false);
      continue;
    }
    auto* next = static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 1) % 3)));
    auto* other = static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 2) % 3)));
    if (!next || !other)
    {
      FMG_ASSERT(false);
      continue;
    }
    FMG_GeodesicVertex* a = next;
    FMG_GeodesicVertex* b = other;
    // The nearer of the two goes first, so that the difference of distances in the plain update is
    // not negative.
    if (other->GetDistance() < next->GetDistance())
    {
      a = other;
      b = next;
    }
    if (!front)
    {
      continue;
    }
    candidate = std::min(candidate, this->DistanceThroughFace(*face, *w, *a, *b, *front, F));
  }
  return candidate;
}

// Freezes one vertex and updates its ring. Returns true when the march is over, either because the
// heap is empty or because the stop callback asks for it.
bool FMG_GeodesicMesh::PerformFastMarchingOneStep()
{
  if (this->Front.empty())
  {
    return true;
  }
  FMG_ASSERT(this->MarchingBegun);
  FMG_GeodesicVertex* g = this->Front.front().Vertex;
  this->RemoveFromFront(0);
  // Set before the neighbours are updated, because DistanceThroughFace accepts dead vertices only
  // and g has to count among them.
  g->SetState(kDead);
  if (this->NewDeadVertex)
  {
    this->NewDeadVertex(*g);
  }
  FMG_GeodesicVertex* const front = g->GetFront();
  for (FMG_VertexIterator it = g->BeginVertexIterator(); it != g->EndVertexIterator(); ++it)
  {
    auto* w = static_cast<FMG_GeodesicVertex*>(*it);
    FMG_ASSERT(w != nullptr);
    if (!w)
    {
      continue;
    }
    // From a stopping vertex the march does not open untouched vertices outside the stopping set.
    // Vertices already open are still updated.
    if (g->GetIsStoppingVertex() && !w->GetIsStoppingVertex() && w->GetState() == kFar)
    {
      continue;
    }
    const FMG_VertexState state = w->GetState();
    if (state == kDead && front == w->GetFront())
    {
      // A frozen vertex of the same front: its distance is final and no
      // other front is to be recorded, so the candidate would serve nothing.
      continue;
    }
    // Candidate distance: the best update through the faces around w.
    const double candidate = this->CandidateDistance(w, front);
    switch (state)
    {
      case kFar:
        // A refused vertex stays far, so a neighbour frozen later may offer it again.
        if (this->VertexInsertion && !this->VertexInsertion(*w, candidate, this->CallbackData))
        {
          break;
        }
        w->SetDistance(candidate);
        this->InsertIntoFront(w, candidate);
        w->SetState(kOpen);
        w->SetFront(front);
        break;
      case kOpen:
        // The nearer front takes the vertex and the loser is recorded. At distance 5 from front A,
        // an offer of 4 from B records A with 5 and moves the vertex to B; an offer of 6 records B
        // with 6 and changes nothing else.
        if (w->GetDistance() >= candidate)
        {
          const double oldDistance = w->GetDistance();
          if (front != w->GetFront())
          {
            w->AddOtherFront(w->GetFront(), oldDistance);
          }
          w->SetDistance(candidate);
          w->SetFront(front);
          // On an equal distance the entry keeps its key and its insertion number, hence its place
          // among ties.
          if (oldDistance > candidate)
          {
            this->MoveInFront(w, candidate);
          }
        }
        else if (front != w->GetFront())
        {
          w->AddOtherFront(front, candidate);
        }
        break;
      case kDead:
        // A frozen vertex keeps its distance and front. Another front arriving here is just noted,
        // which marks where the two meet.
        if (front != w->GetFront())
        {
          w->AddOtherFront(front, candidate);
        }
        break;
      default: FMG_ASSERT(false); break;
    }
  }
  this->MarchingEnded = this->Front.empty();
  // The callback is not asked once the heap is empty, as the march is over in any case.
  if (!this->Front.empty() && this->Stop)
  {
    this->MarchingEnded = this->Stop(*g, this->CallbackData);
  }
  return this->MarchingEnded;
}

// The update through a single face, with the weight looked up on each call. CandidateDistance
// looks it up once for the whole ring instead.
double FMG_GeodesicMesh::ComputeVertexDistance(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
  FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2, FMG_GeodesicVertex& front)
{
  const double F = this->Weight ? this->Weight(vertex, this->CallbackData) : 1.0;
  return this->DistanceThroughFace(face, vertex, vertex1, vertex2, front, F);
}

double FMG_GeodesicMesh::DistanceThroughFace(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
  FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2, FMG_GeodesicVertex& front, double F)
{
  if (vertex1.GetState() == kFar && vertex2.GetState() == kFar)
  {
    return FMG_Infinite;
  }
  // Distances of open vertices may still change, and those of another front lead to a different
  // start vertex, so neither may be built upon.
  const bool usableA = vertex1.GetState() == kDead && vertex1.GetFront() == &front;
  const bool usableB = vertex2.GetState() == kDead && vertex2.GetFront() == &front;
  if (!usableA && !usableB)
  {
    return FMG_Infinite;
  }
  // Edge lengths only once a vertex can be used.
  if (usableB && !usableA)
  {
    // With one usable vertex the path follows the edge: length 2, weight 1 and distance 3 give 5.
    return (vertex2.GetPosition() - vertex.GetPosition()).Norm() * F + vertex2.GetDistance();
  }
  if (usableA && !usableB)
  {
    return (vertex1.GetPosition() - vertex.GetPosition()).Norm() * F + vertex1.GetDistance();
  }
  FMG_Vector3D e1 = vertex1.GetPosition() - vertex.GetPosition();
  const double b = e1.Norm();
  e1.Normalize();
  FMG_Vector3D e2 = vertex2.GetPosition() - vertex.GetPosition();
  const double a = e2.Norm();
  e2.Normalize();
  const double dA = vertex1.GetDistance();
  const double dB = vertex2.GetDistance();
  const double dot = e1 * e2;
  // At an obtuse corner the path may enter between the two vertices in a way the plain update
  // cannot express. A vertex found beyond the opposite edge splits the corner into two acute ones.
  if (dot < 0.0 && bUseUnfolding_)
  {
    double c = 0.0;
    double dot1 = 0.0;
    double dot2 = 0.0;
    FMG_GeodesicVertex* p = this->UnfoldTriangle(face, vertex, vertex1, vertex2, c, dot1, dot2);
    if (p && p->GetState() != kFar)
    {
      const double dP = p->GetDistance();
      // Each half is solved by itself and the shorter result wins. In the argument order the
      // length b belongs to the first distance and a to the second, which is why c changes place
      // between the two calls.
      return std::min(ComputeUpdate_SethianMethod(dA, dP, c, b, dot1, F),
        ComputeUpdate_SethianMethod(dP, dB, a, c, dot2, F));
    }
  }
  return ComputeUpdate_SethianMethod(dA, dB, a, b, dot, F);
}

// Solves f2 * t * t + 2 * f1 * t + f0 = 0 for t, the increase over d1 of a straight front crossing
// the face. With a = b = F = 1, dot = 0 and both distances 0, f2 = 2, f1 = 0 and f0 = -1, so t =
// 0.707, the height of the corner over the opposite edge.
double FMG_GeodesicMesh::ComputeUpdate_SethianMethod(double d1, double d2, double a, double b, double dot, double F)
{
  const double u = d2 - d1;
  const double sin2 = std::max(0.0, 1.0 - dot * dot);
  // The squared length of the edge between the two known vertices, by the law of cosines.
  const double f2 = a * a + b * b - 2.0 * a * b * dot;
  const double f1 = b * u * (a * dot - b);
  const double f0 = b * b * (u * u - F * F * a * a * sin2);
  const double delta = f1 * f1 - f0 * f2;
  double t = 0.0;
  // Written as a negation so that NaN is caught too. The negative infinity fails the test u < t
  // below and leads to the edge distances.
  if (!(delta >= 0.0))
  {
    t = -FMG_Infinite;
  }
  else if (std::fabs(f2) > 1e-9)
  {
    t = (-f1 - std::sqrt(delta)) / f2;
    // The smaller root is given up if it lies before the second distance or its direction falls
    // outside the face. In the example above it is -0.707, and the larger root is used.
    if (t < u || b * (t - u) / t < a * dot || a / dot < b * (t - u) / t)
    {
      t = (-f1 + std::sqrt(delta)) / f2;
    }
  }
  else
  {
    t = f1 != 0.0 ? -f0 / f1 : -FMG_Infinite;
  }
  if (u < t)
  {
    const double ratio = b * (t - u) / t;
    // Accepts t if the front arrives from inside the face. For a negative dot the upper limit a /
    // dot is not above a * dot, so the range is empty and an obtuse corner ends with the edge
    // distances.
    if (a * dot < ratio && ratio < a / dot)
    {
      return t + d1;
    }
  }
  // No front passes through the face, so the shorter way along one of the two edges is used.
  return std::min(b * F + d1, a * F + d2);
}

// Lays the faces beyond the opposite edge flat, one after another, until a vertex forms an acute
// angle with both edges of the corner. The outputs are its flat distance and the cosines towards
// vertex1 and vertex2. They are set only when a vertex is returned.
FMG_GeodesicVertex* FMG_GeodesicMesh::UnfoldTriangle(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
  FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2, double& distance, double& dot1, double& dot2)
{
  FMG_Vector3D e1 = vertex1.GetPosition() - vertex.GetPosition();
  const double l1 = e1.Norm();
  e1.Normalize();
  FMG_Vector3D e2 = vertex2.GetPosition() - vertex.GetPosition();
  const double l2 = e2.Norm();
  e2.Normalize();
  const double dot = e1 * e2;
  FMG_ASSERT(dot < 0.0);

  const int index = face.GetVertexIndex(&vertex);
  if (index < 0)
  {
    return nullptr;
  }
  auto* current = static_cast<FMG_GeodesicFace*>(face.GetFaceNeighbor(static_cast<std::uint32_t>(index)));
  // At a border there is nothing to unfold, and the caller falls back on the plain update.
  if (!current)
  {
    return nullptr;
  }
  const double sine = std::sqrt(std::max(0.0, 1.0 - dot * dot));
  // Plane frame: the vertex at the origin.
  const double initialP1[2] = { 0.0, l1 };
  // vertex1 lies on the Y axis and vertex2 on the positive X side. For unit edges at 120 degrees
  // they are (0, 1) and (0.866, -0.5).
  const double initialP2[2] = { l2 * sine, l2 * dot };
  double p1[2] = { initialP1[0], initialP1[1] };
  double p2[2] = { initialP2[0], initialP2[1] };
  const double n1[2] = { 0.0, 1.0 };
  const double n2[2] = { sine, dot };
  FMG_GeodesicVertex* v1 = &vertex1;
  FMG_GeodesicVertex* v2 = &vertex2;
  auto dot2d = [](const double x[2], const double y[2]) { return x[0] * y[0] + x[1] * y[1]; };

  // Bounds the strip to 50 faces; past that the search ends without a vertex.
  for (int count = 0; count < 50; ++count)
  {
    auto* x = static_cast<FMG_GeodesicVertex*>(current->GetVertex(v1, v2));
    if (!x || x == v1 || x == v2)
    {
      FMG_ASSERT(false);
      return nullptr;
    }
    FMG_Vector3D f1 = x->GetPosition() - v1->GetPosition();
    const double m1 = f1.Norm();
    f1.Normalize();
    FMG_Vector3D f2 = v2->GetPosition() - v1->GetPosition();
    const double m2 = f2.Norm();
    f2.Normalize();
    const double cosine = std::max(-1.0, std::min(1.0, f1 * f2));
    const double alpha = std::acos(cosine);
    double v[2] = { 0.0, 0.0 };
    if (m2 != 0.0)
    {
      // The edge from p1 to p2 is rescaled to the length of the edge to x. Turning it by alpha
      // then puts x on the side facing away from the corner.
      v[0] = (p2[0] - p1[0]) * m1 / m2;
      v[1] = (p2[1] - p1[1]) * m1 / m2;
    }
    const double q[2] = { p1[0] + v[0] * std::cos(alpha) - v[1] * std::sin(alpha),
      p1[1] + v[0] * std::sin(alpha) + v[1] * std::cos(alpha) };
    const double qp1[2] = { q[0] - p1[0], q[1] - p1[1] };
    const double s1 = -dot2d(p1, n1) / dot2d(qp1, n1);
    const double s2 = -dot2d(p1, n2) / dot2d(qp1, n2);
    FMG_GeodesicVertex* crossed = nullptr;
    // Tests whether the segment from p1 to q crosses both lines through the origin that are
    // perpendicular to the two edges. If so, q lies past the acute sector on the side of p2. A
    // zero divisor gives infinity or NaN, which fails the test.
    if (s1 >= 0.0 && s1 <= 1.0 && s2 >= 0.0 && s2 <= 1.0)
    {
      // Beyond the line of the second vertex: X takes the place of V2.
      crossed = v2;
      p2[0] = q[0];
      p2[1] = q[1];
      v2 = x;
    }
    else
    {
      const double qp2[2] = { q[0] - p2[0], q[1] - p2[1] };
      const double r2 = -dot2d(p2, n2) / dot2d(qp2, n2);
      const double r1 = -dot2d(p2, n1) / dot2d(qp2, n1);
      if (r1 >= 0.0 && r1 <= 1.0 && r2 >= 0.0 && r2 <= 1.0)
      {
        crossed = v1;
        p1[0] = q[0];
        p1[1] = q[1];
        v1 = x;
      }
      else
      {
        const double length = std::sqrt(dot2d(q, q));
        if (length <= 0.0)
        {
          return nullptr;
        }
        // q lies in the sector. The cosines refer to the original edges, not to p1 and p2, which
        // may have been replaced on the way.
        distance = length;
        dot1 = dot2d(q, initialP1) / (length * l1);
        dot2 = dot2d(q, initialP2) / (length * l2);
        return x;
      }
    }
    // Into the face across the edge opposite the replaced vertex.
    const int crossedIndex = current->GetVertexIndex(crossed);
    if (crossedIndex < 0)
    {
      return nullptr;
    }
    current = static_cast<FMG_GeodesicFace*>(current->GetFaceNeighbor(static_cast<std::uint32_t>(crossedIndex)));
    if (!current)
    {
      return nullptr;
    }
  }
  return nullptr;
}
} // namespace FMG
