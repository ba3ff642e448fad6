#include "FMG_GeodesicMesh.h"

#include "FMG_TriangularInterpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace FMG
{
bool FMG_GeodesicMesh::bUseUnfolding_ = true;
std::int32_t FMG_GeodesicFace::TriangulationInterpolationType_ = 1;

//----------------------------------------------------------------------------
// FMG_GeodesicVertex
//----------------------------------------------------------------------------
void FMG_GeodesicVertex::AddParameterVertex(FMG_VoronoiVertex* vertex, double value)
{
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
  this->Parameterized = false;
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
  delete this->Interpolation;
  this->Interpolation = nullptr;
}

void FMG_GeodesicFace::SetUpTriangularInterpolation()
{
  const std::int32_t type = TriangulationInterpolationType_;
  if (this->Interpolation && this->Interpolation->GetType() == type)
  {
    this->Interpolation->SetUpTriangularInterpolation(*this);
    return;
  }
  delete this->Interpolation;
  this->Interpolation = nullptr;
  switch (type)
  {
    case 0:
      this->Interpolation = new FMG_TriangularInterpolation_Linear;
      break;
    case 1:
      this->Interpolation = new FMG_TriangularInterpolation_Quadratic;
      break;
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

bool FMG_GeodesicFace::ComputeGradient(FMG_GeodesicVertex* a, FMG_GeodesicVertex* b, FMG_GeodesicVertex* c,
                                       double x, double y, double& dx, double& dy)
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

FMG_Vertex* FMG_GeodesicMesh::CreateNewVertex()
{
  return new FMG_GeodesicVertex;
}

FMG_Face* FMG_GeodesicMesh::CreateNewFace()
{
  return new FMG_GeodesicFace;
}

FMG_Vertex* FMG_GeodesicMesh::GetRandomVertex()
{
  return this->GetRandomVertex(true);
}

FMG_GeodesicVertex* FMG_GeodesicMesh::GetRandomVertex(bool far)
{
  const std::uint32_t count = this->GetNbrVertex();
  if (count < 10)
  {
    return nullptr;
  }
  for (std::uint32_t attempt = 0; attempt < count / 10; ++attempt)
  {
    const auto index = static_cast<std::uint32_t>(std::floor(count * ((std::rand() % 10000) / 10000.0)));
    FMG_GeodesicVertex* vertex = index < count ? static_cast<FMG_GeodesicVertex*>(this->Vertices[index]) : nullptr;
    if (vertex && vertex->GetFace() && (!far || vertex->GetState() == kFar))
    {
      return vertex;
    }
  }
  return nullptr;
}

double FMG_GeodesicMesh::BasicWeightCallback(FMG_GeodesicVertex&, void*)
{
  return 1.0;
}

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
  this->ClearRings();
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
// The front: a binary heap ordered by key, then by insertion number, so that
// it yields the vertices in the order of an ordered multimap whose new
// entries go after those of equal key. Each open vertex knows its position.
bool FMG_GeodesicMesh::FrontBefore(std::size_t i, std::size_t j) const
{
  const FMG_FrontEntry& a = this->Front[i];
  const FMG_FrontEntry& b = this->Front[j];
  return a.Key < b.Key || (!(b.Key < a.Key) && a.Order < b.Order);
}

void FMG_GeodesicMesh::PlaceInFront(std::size_t position, const FMG_FrontEntry& entry)
{
  this->Front[position] = entry;
  entry.Vertex->SetFrontPosition(position);
}

void FMG_GeodesicMesh::SiftUp(std::size_t position)
{
  while (position > 0)
  {
    const std::size_t parent = (position - 1) / 2;
    if (!this->FrontBefore(position, parent))
    {
      return;
    }
    const FMG_FrontEntry entry = this->Front[position];
    this->PlaceInFront(position, this->Front[parent]);
    this->PlaceInFront(parent, entry);
    position = parent;
  }
}

void FMG_GeodesicMesh::SiftDown(std::size_t position)
{
  const std::size_t size = this->Front.size();
  for (;;)
  {
    const std::size_t left = 2 * position + 1;
    if (left >= size)
    {
      return;
    }
    std::size_t smallest = left;
    if (left + 1 < size && this->FrontBefore(left + 1, left))
    {
      smallest = left + 1;
    }
    if (!this->FrontBefore(smallest, position))
    {
      return;
    }
    const FMG_FrontEntry entry = this->Front[position];
    this->PlaceInFront(position, this->Front[smallest]);
    this->PlaceInFront(smallest, entry);
    position = smallest;
  }
}

void FMG_GeodesicMesh::InsertIntoFront(FMG_GeodesicVertex* vertex, double distance)
{
  this->Front.push_back(FMG_FrontEntry{ static_cast<float>(distance), ++this->FrontInsertions, vertex });
  vertex->SetFrontPosition(this->Front.size() - 1);
  this->SiftUp(this->Front.size() - 1);
}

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
    this->SiftUp(position);
    this->SiftDown(position);
  }
}

void FMG_GeodesicMesh::MoveInFront(FMG_GeodesicVertex* vertex, double distance)
{
  const std::size_t position = vertex->GetFrontPosition();
  FMG_ASSERT(position < this->Front.size() && this->Front[position].Vertex == vertex);
  if (position >= this->Front.size() || this->Front[position].Vertex != vertex)
  {
    return;
  }
  // A smaller (or equal) key but a later insertion number: the entry may
  // have to go either way.
  this->Front[position].Key = static_cast<float>(distance);
  this->Front[position].Order = ++this->FrontInsertions;
  this->SiftUp(position);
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
  vertex->SetFront(vertex);
  vertex->SetDistance(0.0);
  vertex->SetState(kOpen);
  this->InsertIntoFront(vertex, 0.0);
}

//----------------------------------------------------------------------------
// Face rings: a vertex is updated once for each neighbour frozen before it,
// each time through all its faces; the walk around it is made once.
void FMG_GeodesicMesh::ClearRings()
{
  // The storage goes too: a kept filter does not hold it between runs.
  std::vector<Ring>().swap(this->Rings);
  std::vector<RingFace>().swap(this->RingFaces);
}

const FMG_GeodesicMesh::RingFace* FMG_GeodesicMesh::GetRing(FMG_GeodesicVertex* vertex, std::size_t& count)
{
  const std::uint64_t id = vertex->GetID();
  if (id >= this->Vertices.size() || this->Vertices[id] != vertex)
  {
    count = 0;
    return nullptr;
  }
  if (this->Rings.empty())
  {
    this->Rings.assign(this->Vertices.size(), Ring{ SIZE_MAX, 0 });
    this->RingFaces.reserve(3 * static_cast<std::size_t>(this->Faces.size()));
  }
  Ring& ring = this->Rings[id];
  if (ring.Offset == SIZE_MAX)
  {
    ring.Offset = this->RingFaces.size();
    for (FMG_FaceIterator it = vertex->BeginFaceIterator(); it != vertex->EndFaceIterator(); ++it)
    {
      auto* face = static_cast<FMG_GeodesicFace*>(*it);
      const int index = face->GetVertexIndex(vertex);
      RingFace entry{ face, nullptr, nullptr };
      if (index >= 0)
      {
        entry.Next = static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 1) % 3)));
        entry.Other = static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 2) % 3)));
      }
      this->RingFaces.push_back(entry);
    }
    ring.Count = this->RingFaces.size() - ring.Offset;
  }
  count = ring.Count;
  return this->RingFaces.data() + ring.Offset;
}

//----------------------------------------------------------------------------
void FMG_GeodesicMesh::SetUpFastMarching(FMG_GeodesicVertex* start)
{
  FMG_ASSERT(this->Weight != nullptr);
  if (start)
  {
    this->AddStartVertex(start);
  }
  // The mesh may have changed since the last marching.
  this->ClearRings();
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

double FMG_GeodesicMesh::CandidateDistance(FMG_GeodesicVertex* w, FMG_GeodesicVertex* front)
{
  // The weight belongs to w: the same for every face.
  const double F = this->Weight ? this->Weight(*w, this->CallbackData) : 1.0;
  double candidate = FMG_Infinite;
  auto offer = [&](FMG_GeodesicFace* face, FMG_GeodesicVertex* next, FMG_GeodesicVertex* other) {
    if (!next || !other)
    {
      FMG_ASSERT(false);
      return;
    }
    FMG_GeodesicVertex* a = next;
    FMG_GeodesicVertex* b = other;
    if (other->GetDistance() < next->GetDistance())
    {
      a = other;
      b = next;
    }
    if (!front)
    {
      return;
    }
    candidate = std::min(candidate, this->DistanceThroughFace(*face, *w, *a, *b, *front, F));
  };
  std::size_t count = 0;
  const RingFace* ring = this->GetRing(w, count);
  if (ring)
  {
    for (const RingFace* entry = ring; entry != ring + count; ++entry)
    {
      offer(entry->Face, entry->Next, entry->Other);
    }
    return candidate;
  }
  // A vertex outside the table: walked each time.
  for (FMG_FaceIterator faceIt = w->BeginFaceIterator(); faceIt != w->EndFaceIterator(); ++faceIt)
  {
    auto* face = static_cast<FMG_GeodesicFace*>(*faceIt);
    const int index = face->GetVertexIndex(w);
    if (index < 0)
    {
      FMG_ASSERT(false);
      continue;
    }
    offer(face, static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 1) % 3))),
          static_cast<FMG_GeodesicVertex*>(face->GetVertex(static_cast<std::uint32_t>((index + 2) % 3))));
  }
  return candidate;
}

bool FMG_GeodesicMesh::PerformFastMarchingOneStep()
{
  if (this->Front.empty())
  {
    return true;
  }
  FMG_ASSERT(this->MarchingBegun);
  FMG_GeodesicVertex* g = this->Front.front().Vertex;
  this->RemoveFromFront(0);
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
        if (w->GetDistance() >= candidate)
        {
          const double oldDistance = w->GetDistance();
          if (front != w->GetFront())
          {
            w->AddOtherFront(w->GetFront(), oldDistance);
          }
          w->SetDistance(candidate);
          w->SetFront(front);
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
        if (front != w->GetFront())
        {
          w->AddOtherFront(front, candidate);
        }
        break;
      default:
        FMG_ASSERT(false);
        break;
    }
  }
  this->MarchingEnded = this->Front.empty();
  if (!this->Front.empty() && this->Stop)
  {
    this->MarchingEnded = this->Stop(*g, this->CallbackData);
  }
  if (this->MarchingEnded)
  {
    this->ClearRings();
  }
  return this->MarchingEnded;
}

double FMG_GeodesicMesh::ComputeVertexDistance(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
                                               FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2,
                                               FMG_GeodesicVertex& front)
{
  const double F = this->Weight ? this->Weight(vertex, this->CallbackData) : 1.0;
  return this->DistanceThroughFace(face, vertex, vertex1, vertex2, front, F);
}

double FMG_GeodesicMesh::DistanceThroughFace(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
                                             FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2,
                                             FMG_GeodesicVertex& front, double F)
{
  if (vertex1.GetState() == kFar && vertex2.GetState() == kFar)
  {
    return FMG_Infinite;
  }
  const bool usableA = vertex1.GetState() == kDead && vertex1.GetFront() == &front;
  const bool usableB = vertex2.GetState() == kDead && vertex2.GetFront() == &front;
  if (!usableA && !usableB)
  {
    return FMG_Infinite;
  }
  // Edge lengths only once a vertex can be used.
  if (usableB && !usableA)
  {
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
  if (dot < 0.0 && bUseUnfolding_)
  {
    double c = 0.0;
    double dot1 = 0.0;
    double dot2 = 0.0;
    FMG_GeodesicVertex* p = this->UnfoldTriangle(face, vertex, vertex1, vertex2, c, dot1, dot2);
    if (p && p->GetState() != kFar)
    {
      const double dP = p->GetDistance();
      return std::min(ComputeUpdate_SethianMethod(dA, dP, c, b, dot1, F),
                      ComputeUpdate_SethianMethod(dP, dB, a, c, dot2, F));
    }
  }
  return ComputeUpdate_SethianMethod(dA, dB, a, b, dot, F);
}

double FMG_GeodesicMesh::ComputeUpdate_SethianMethod(double d1, double d2, double a, double b, double dot, double F)
{
  const double u = d2 - d1;
  const double sin2 = std::max(0.0, 1.0 - dot * dot);
  const double f2 = a * a + b * b - 2.0 * a * b * dot;
  const double f1 = b * u * (a * dot - b);
  const double f0 = b * b * (u * u - F * F * a * a * sin2);
  const double delta = f1 * f1 - f0 * f2;
  double t = 0.0;
  if (!(delta >= 0.0))
  {
    t = -FMG_Infinite;
  }
  else if (std::fabs(f2) > 1e-9)
  {
    t = (-f1 - std::sqrt(delta)) / f2;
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
    if (a * dot < ratio && ratio < a / dot)
    {
      return t + d1;
    }
  }
  return std::min(b * F + d1, a * F + d2);
}

FMG_GeodesicVertex* FMG_GeodesicMesh::UnfoldTriangle(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex,
                                                     FMG_GeodesicVertex& vertex1, FMG_GeodesicVertex& vertex2,
                                                     double& distance, double& dot1, double& dot2)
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
  if (!current)
  {
    return nullptr;
  }
  const double sine = std::sqrt(std::max(0.0, 1.0 - dot * dot));
  // Plane frame: the vertex at the origin.
  const double initialP1[2] = { 0.0, l1 };
  const double initialP2[2] = { l2 * sine, l2 * dot };
  double p1[2] = { initialP1[0], initialP1[1] };
  double p2[2] = { initialP2[0], initialP2[1] };
  const double n1[2] = { 0.0, 1.0 };
  const double n2[2] = { sine, dot };
  FMG_GeodesicVertex* v1 = &vertex1;
  FMG_GeodesicVertex* v2 = &vertex2;
  auto dot2d = [](const double x[2], const double y[2]) { return x[0] * y[0] + x[1] * y[1]; };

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
      v[0] = (p2[0] - p1[0]) * m1 / m2;
      v[1] = (p2[1] - p1[1]) * m1 / m2;
    }
    const double q[2] = { p1[0] + v[0] * std::cos(alpha) - v[1] * std::sin(alpha),
                          p1[1] + v[0] * std::sin(alpha) + v[1] * std::cos(alpha) };
    const double qp1[2] = { q[0] - p1[0], q[1] - p1[1] };
    const double s1 = -dot2d(p1, n1) / dot2d(qp1, n1);
    const double s2 = -dot2d(p1, n2) / dot2d(qp1, n2);
    FMG_GeodesicVertex* crossed = nullptr;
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
