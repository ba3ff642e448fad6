/*
 * Traces a path down a distance field that must already be marched, from a given vertex towards
 * one of distance zero. ComputePath places the first point and calls AddNewPoint until it reports
 * the end. Each call walks through one face against the gradient, then either crosses an edge or
 * jumps to a vertex of the face. CurrentFace and PreviousFace carry the trace from call to call:
 * the face to walk next and the one just left. StraightenPath works afterwards on the finished
 * points and slides them along their edges.
 */
#include "FMG_GeodesicPath.h"

#include "FMG_TriangularInterpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace FMG
{
//----------------------------------------------------------------------------
FMG_GeodesicPoint::FMG_GeodesicPoint(FMG_GeodesicVertex* vertex1, FMG_GeodesicVertex* vertex2, double coord)
  : Vertex1(vertex1)
  , Vertex2(vertex2)
{
  // Each UseIt here is paired with a CheckAndDelete in the destructor. A point whose two ends are
  // the same vertex counts it twice and releases it twice.
  if (this->Vertex1)
  {
    this->Vertex1->UseIt();
  }
  if (this->Vertex2)
  {
    this->Vertex2->UseIt();
  }
  this->SetCoord(coord);
}

FMG_GeodesicPoint::~FMG_GeodesicPoint()
{
  FMG_SmartCounter::CheckAndDelete(this->Vertex1);
  FMG_SmartCounter::CheckAndDelete(this->Vertex2);
}

void FMG_GeodesicPoint::SetCoord(double coord)
{
  FMG_ASSERT(coord >= 0.0);
  FMG_ASSERT(coord <= 1.0);
  this->Coord = coord;
}

FMG_Vector3D FMG_GeodesicPoint::GetPosition() const
{
  if (!this->Vertex1 || !this->Vertex2)
  {
    return FMG_Vector3D();
  }
  // Coord is the weight of Vertex1: 1 lies on Vertex1, 0 on Vertex2, and 0.25 three quarters of
  // the way towards Vertex2.
  return this->Vertex1->GetPosition() * this->Coord + this->Vertex2->GetPosition() * (1.0 - this->Coord);
}

//----------------------------------------------------------------------------
FMG_GeodesicPath::~FMG_GeodesicPath()
{
  this->ResetPath();
}

void FMG_GeodesicPath::ResetPath()
{
  // The path owns its points, so they are deleted before the list is cleared.
  for (FMG_GeodesicPoint* point : this->Points)
  {
    delete point;
  }
  this->Points.clear();
}

void FMG_GeodesicPath::InitPath(FMG_GeodesicVertex& vertex)
{
  this->ResetPath();
  this->AddVertexToPath(vertex);
}

// Appends a point lying on the vertex itself (coord 1) whose edge leads to the neighbour of
// smallest distance, and makes a face beside that edge current.
void FMG_GeodesicPath::AddVertexToPath(FMG_GeodesicVertex& vertex)
{
  this->PreviousFace = this->CurrentFace;
  this->CurrentFace = nullptr;
  double minimum = FMG_Infinite;
  FMG_GeodesicVertex* closest = nullptr;
  FMG_GeodesicFace* face = nullptr;
  for (FMG_VertexIterator it = vertex.BeginVertexIterator(); it != vertex.EndVertexIterator(); ++it)
  {
    auto* neighbor = static_cast<FMG_GeodesicVertex*>(*it);
    // The minimum starts at FMG_Infinite and the test is strict, so unreached neighbours are not
    // chosen and the first of equal neighbours wins.
    if (!neighbor || neighbor->GetDistance() >= minimum)
    {
      continue;
    }
    minimum = neighbor->GetDistance();
    closest = neighbor;
    auto* left = static_cast<FMG_GeodesicVertex*>(it.GetLeftVertex());
    auto* right = static_cast<FMG_GeodesicVertex*>(it.GetRightVertex());
    // Of the two faces at the edge, the one whose third vertex has the smaller distance is taken,
    // the right one on a tie. On a boundary there is just one to take.
    if (left && right)
    {
      face = static_cast<FMG_GeodesicFace*>(
        right->GetDistance() > left->GetDistance() ? it.GetLeftFace() : it.GetRightFace());
    }
    else if (left)
    {
      face = static_cast<FMG_GeodesicFace*>(it.GetLeftFace());
    }
    else
    {
      FMG_ASSERT(right != nullptr);
      face = static_cast<FMG_GeodesicFace*>(it.GetRightFace());
    }
  }
  FMG_ASSERT(face != nullptr && closest != nullptr);
  if (!closest)
  {
    // An isolated vertex: the path is this vertex alone.
    auto* point = new FMG_GeodesicPoint(&vertex, &vertex, 1.0);
    this->Points.push_back(point);
    return;
  }
  auto* point = new FMG_GeodesicPoint(&vertex, closest, 1.0);
  point->SetCurFace(face);
  this->CurrentFace = face;
  this->Points.push_back(point);
}

// Appends a point on the edge e1, e2, with coord as the weight of e1, and steps into the face
// beyond. Returns true when the point is practically on a vertex of distance zero, which ends the
// trace.
bool FMG_GeodesicPath::CrossEdge(FMG_GeodesicVertex* e1, FMG_GeodesicVertex* e2, double coord)
{
  FMG_GeodesicFace* face = this->CurrentFace;
  auto* point = new FMG_GeodesicPoint(e1, e2, coord);
  this->Points.push_back(point);
  this->PreviousFace = face;
  auto* next = static_cast<FMG_GeodesicFace*>(face->GetFaceNeighbor(e1, e2));
  if (!next)
  {
    // The mesh boundary: the path goes on in the same face.
    point->SetCurFace(face);
    return false;
  }
  this->CurrentFace = next;
  point->SetCurFace(next);
  return (coord > 0.99 && e1->GetDistance() < 1e-9) || (coord < 0.01 && e2->GetDistance() < 1e-9);
}

// Fallback when the gradient gives no usable way on: the path continues from the face's vertex of
// smallest distance. Returns true when the trace is over.
bool FMG_GeodesicPath::SnapToVertex(FMG_GeodesicPoint* point, FMG_GeodesicVertex* a, FMG_GeodesicVertex* b,
  FMG_GeodesicVertex* c)
{
  FMG_GeodesicVertex* best = a;
  if (b->GetDistance() < best->GetDistance())
  {
    best = b;
  }
  if (c->GetDistance() < best->GetDistance())
  {
    best = c;
  }
  const double coord = point->GetCoord();
  this->AddVertexToPath(*best);
  FMG_ASSERT(this->CurrentFace != nullptr);
  if (best->GetDistance() < 1e-9)
  {
    return true;
  }
  if (!this->CurrentFace)
  {
    return true;
  }
  // AddVertexToPath has just moved the old face into PreviousFace, so equality means the snap led
  // back into the same face. If the point was already on its first vertex, the trace stops there
  // instead of repeating itself.
  return this->CurrentFace == this->PreviousFace && coord > 0.999999999;
}

bool FMG_GeodesicPath::AddNewPoint()
{
  FMG_ASSERT(this->CurrentFace != nullptr);
  FMG_ASSERT(!this->Points.empty());
  if (!this->CurrentFace || this->Points.empty())
  {
    return true;
  }
  FMG_GeodesicPoint* point = this->Points.back();
  FMG_GeodesicVertex* a = point ? point->GetVertex1() : nullptr;
  FMG_GeodesicVertex* b = point ? point->GetVertex2() : nullptr;
  FMG_ASSERT(a != nullptr && b != nullptr);
  if (!a || !b || a == b)
  {
    return true;
  }
  FMG_GeodesicFace* face = this->CurrentFace;
  auto* c = static_cast<FMG_GeodesicVertex*>(face->GetVertex(a, b));
  FMG_ASSERT(c != nullptr);
  if (!c || face->GetVertexIndex(a) < 0 || face->GetVertexIndex(b) < 0)
  {
    return true;
  }
  FMG_ASSERT(point->GetSubPointsList().empty());

  // x, y and 1 - x - y are the weights of a, b and c. The walk starts on the edge A – B, where c
  // has weight 0.
  double x = point->GetCoord();
  double y = 1.0 - x;
  const double l1 = (a->GetPosition() - c->GetPosition()).Norm();
  const double l2 = (b->GetPosition() - c->GetPosition()).Norm();
  face->SetUpTriangularInterpolation();
  const double step = this->StepSize;
  // Without an interpolation, or with an edge of no length to divide by, the path moves from
  // vertex to vertex.
  if (l1 <= 0.0 || l2 <= 0.0 || !face->GetTriangularInterpolation())
  {
    return this->SnapToVertex(point, a, b, c);
  }
  for (int repeat = 0; repeat < 1000; ++repeat)
  {
    double dx = 0.0;
    double dy = 0.0;
    face->ComputeGradient(a, b, c, x, y, dx, dy);
    // Leaving through the edge B – C (x reaches 0).
    if (std::fabs(dx) > 1e-9)
    {
      // The travel after which x is 0. With l1 = 2, x = 0.5 and dx = 1 it is 1, so a step of 0.1
      // stays inside and moves x to 0.45.
      const double s = l1 * x / dx;
      if (s > 0.0 && s <= step)
      {
        // A negative ny means that y ran out first, so the exit is left to the A – C test below.
        const double ny = y - s * dy / l2;
        if (ny >= 0.0 && ny <= 1.0)
        {
          return this->CrossEdge(b, c, ny);
        }
      }
    }
    // Leaving through the edge A – C (y reaches 0).
    if (std::fabs(dy) > 1e-9)
    {
      const double s = l2 * y / dy;
      if (s > 0.0 && s <= step)
      {
        const double nx = x - s * dx / l1;
        if (nx >= 0.0 && nx <= 1.0)
        {
          return this->CrossEdge(a, c, nx);
        }
      }
    }
    if (std::fabs(dx) < 1e-9)
    {
      return this->SnapToVertex(point, a, b, c);
    }
    const double nx = x - step * dx / l1;
    const double ny = y - step * dy / l2;
    // Outside the face; past the edge A – B counts too, so that a step never
    // leaves the face unnoticed.
    if (nx < 0.0 || nx > 1.0 || ny < 0.0 || ny > 1.0 || nx + ny > 1.0)
    {
      auto* neighbor = static_cast<FMG_GeodesicFace*>(face->GetFaceNeighbor(a, b));
      // Right after a crossing, the neighbour over A – B is the face just left. Refusing it keeps
      // the path from bouncing between two faces.
      if (neighbor && neighbor != this->PreviousFace)
      {
        this->PreviousFace = face;
        this->CurrentFace = neighbor;
        auto* next = new FMG_GeodesicPoint(a, b, std::max(0.0, std::min(1.0, x)));
        next->SetCurFace(neighbor);
        this->Points.push_back(next);
        return false;
      }
      return this->SnapToVertex(point, a, b, c);
    }
    point->GetSubPointsList().emplace_back(nx, ny, 1.0 - nx - ny);
    x = nx;
    y = ny;
  }
  FMG_ASSERT(false);
  return this->SnapToVertex(point, a, b, c);
}

namespace
{
/// Whether both vertices of \a point's edge belong to \a face.
bool OnFace(const FMG_GeodesicFace* face, const FMG_GeodesicPoint* point)
{
  return face && point->GetVertex1() && point->GetVertex2() && face->GetVertexIndex(point->GetVertex1()) >= 0 &&
         face->GetVertexIndex(point->GetVertex2()) >= 0;
}
} // namespace

// Sums straight segments between points; the sub points inside faces do not count.
double FMG_GeodesicPath::GetPathLength() const
{
  double length = 0.0;
  const FMG_GeodesicPoint* previous = nullptr;
  for (const FMG_GeodesicPoint* point : this->Points)
  {
    if (previous)
    {
      length += (point->GetPosition() - previous->GetPosition()).Norm();
    }
    previous = point;
  }
  return length;
}

// Shortens the path by sweeps over its inner points and returns the length saved. The first and
// last points stay fixed.
double FMG_GeodesicPath::StraightenPath(int maxSweeps)
{
  std::vector<FMG_GeodesicPoint*> points(this->Points.begin(), this->Points.end());
  const double before = this->GetPathLength();
  for (int sweep = 0; sweep < maxSweeps && points.size() > 2; ++sweep)
  {
    double gained = 0.0;
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
    {
      FMG_GeodesicPoint* previous = points[k - 1];
      FMG_GeodesicPoint* point = points[k];
      FMG_GeodesicPoint* next = points[k + 1];
      FMG_GeodesicVertex* v1 = point->GetVertex1();
      FMG_GeodesicVertex* v2 = point->GetVertex2();
      // The point moves only on an edge, and only while the segments to its
      // neighbours stay in the faces the path goes through.
      if (!v1 || !v2 || v1 == v2 || !OnFace(previous->GetCurFace(), previous) ||
          !OnFace(previous->GetCurFace(), point) || !OnFace(point->GetCurFace(), point) ||
          !OnFace(point->GetCurFace(), next))
      {
        continue;
      }
      const FMG_Vector3D a = previous->GetPosition();
      const FMG_Vector3D b = next->GetPosition();
      const FMG_Vector3D origin = v2->GetPosition();
      FMG_Vector3D direction = v1->GetPosition() - origin;
      const double edge = direction.Norm();
      if (edge <= 0.0)
      {
        continue;
      }
      direction /= edge;
      // Unfolds the two faces into a plane: ta and tb are the neighbours' positions along the edge
      // from v2, ra and rb their distances from its line. The straight line between them crosses
      // at t. With ta = 1, ra = 1, tb = 4 and rb = 2, t is 2; on an edge of length 5 the coord is
      // 0.4.
      const double ta = (a - origin) * direction;
      const double tb = (b - origin) * direction;
      const double ra = (a - origin - direction * ta).Norm();
      const double rb = (b - origin - direction * tb).Norm();
      const double t = ra + rb > 0.0 ? ta + (tb - ta) * ra / (ra + rb) : 0.5 * (ta + tb);
      const double coord = std::max(0.0, std::min(1.0, t / edge));
      const FMG_Vector3D current = point->GetPosition();
      const FMG_Vector3D moved = v1->GetPosition() * coord + origin * (1.0 - coord);
      const double old = (current - a).Norm() + (b - current).Norm();
      const double shorter = (moved - a).Norm() + (b - moved).Norm();
      // Moving only for a real gain keeps each move from lengthening the path.
      if (shorter < old)
      {
        point->SetCoord(coord);
        gained += old - shorter;
      }
    }
    if (gained <= 1e-12 * std::max(before, 1e-300))
    {
      break;
    }
  }
  return before - this->GetPathLength();
}

// Makes at most maxSteps + 1 calls of AddNewPoint; at the limit the path stays as far as it was
// traced. Both faces are cleared first because AddVertexToPath copies CurrentFace into
// PreviousFace.
void FMG_GeodesicPath::ComputePath(FMG_GeodesicVertex& vertex, std::uint64_t maxSteps)
{
  this->ResetPath();
  this->CurrentFace = nullptr;
  this->PreviousFace = nullptr;
  this->AddVertexToPath(vertex);
  if (vertex.GetDistance() < 1e-9)
  {
    // Starting on a start vertex: nothing to trace.
    return;
  }
  for (std::uint64_t count = 0; count <= maxSteps; ++count)
  {
    if (this->AddNewPoint())
    {
      return;
    }
  }
}
} // namespace FMG
