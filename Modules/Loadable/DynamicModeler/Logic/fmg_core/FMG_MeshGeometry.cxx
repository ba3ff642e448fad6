// Geometric queries and editing operations of the fast-marching mesh:
// areas, bounds, normals and discrete curvatures, orientation repair,
// boundary loops, vertex insertion and connected-component walks.

#include "FMG_Core.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace FMG
{
namespace
{
// The single-precision constants the curvature operators use.
const double HalfPi = static_cast<double>(1.5707963705062866f);
const double Pi = static_cast<double>(3.1415927410125732f);
// This value lies about 1.7e-7 above a true full turn, so the Gaussian curvature of a flat inner
// vertex comes out near 1.7e-7 divided by its area, not exactly 0.
const double TwoPi = static_cast<double>(6.2831854820251465f);

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN; the
// clamp turns such a value into an angle of 0 or a half turn.
double ClampedAngle(double cosine)
{
  return std::acos(std::max(-1.0, std::min(1.0, cosine)));
}

// A zero sine yields 0 instead of a division by zero, so a fully collapsed corner adds nothing to
// the sums built on it.
double Cotangent(double angle)
{
  const double s = std::sin(angle);
  return s != 0.0 ? std::cos(angle) / s : 0.0;
}

/// Unit vector of \a v; (1, 0, 0) when shorter than 1e-9.
FMG_Vector3D UnitOrX(const FMG_Vector3D& v)
{
  const double norm = v.Norm();
  if (norm < 1e-9)
  {
    return FMG_Vector3D(1.0, 0.0, 0.0);
  }
  return v / norm;
}

/// Unit vector of \a v; left as it is when of length 0.
FMG_Vector3D UnitOrSame(const FMG_Vector3D& v)
{
  FMG_Vector3D u = v;
  u.Normalize();
  return u;
}
} // namespace

//----------------------------------------------------------------------------
// Face
//----------------------------------------------------------------------------
double FMG_Face::GetArea() const
{
  // A face with a missing corner counts as area 0. Otherwise the area is half the length of the
  // cross product: edges (3, 0, 0) and (0, 4, 0) give a product of length 12 and an area of 6.
  if (!this->Vertices[0] || !this->Vertices[1] || !this->Vertices[2])
  {
    return 0.0;
  }
  const FMG_Vector3D e1 = this->Vertices[1]->GetPosition() - this->Vertices[0]->GetPosition();
  const FMG_Vector3D e2 = this->Vertices[2]->GetPosition() - this->Vertices[0]->GetPosition();
  return 0.5 * (e1 ^ e2).Norm();
}

// The direction follows the order of the corners, so swapping two of them negates the normal. A
// face without area has no direction and gets (1, 0, 0) from UnitOrX, as does one with a missing
// corner.
FMG_Vector3D FMG_Face::ComputeNormal() const
{
  for (const FMG_Vertex* vertex : this->Vertices)
  {
    FMG_ASSERT(vertex != nullptr);
    if (!vertex)
    {
      return FMG_Vector3D(1.0, 0.0, 0.0);
    }
  }
  const FMG_Vector3D e1 = this->Vertices[1]->GetPosition() - this->Vertices[0]->GetPosition();
  const FMG_Vector3D e2 = this->Vertices[2]->GetPosition() - this->Vertices[0]->GetPosition();
  return UnitOrX(e1 ^ e2);
}

//----------------------------------------------------------------------------
// Vertex
//----------------------------------------------------------------------------
void FMG_Vertex::BuildRawNormal()
{
  FMG_Vector3D sum(0.0, 0.0, 0.0);
  int count = 0;
  // Unit normals are summed, so a small face weighs as much as a large one. The count bounds the
  // walk: a vertex with more than 21 faces uses the first 21.
  for (FMG_FaceIterator it = this->BeginFaceIterator(); it != this->EndFaceIterator() && count < 21; ++it, ++count)
  {
    sum += (*it)->ComputeNormal();
  }
  this->Normal = UnitOrX(sum);
}

// A vertex without a face gets a fixed frame along the axes and zero curvatures. For the others
// the order of the two calls matters: the directions are computed from the normal, the two
// curvatures and the area that the first call produces.
void FMG_Vertex::BuildCurvatureData()
{
  if (!this->Face)
  {
    this->Normal.SetCoord(0.0, 0.0, 1.0);
    this->MinCurvDirection.SetCoord(1.0, 0.0, 0.0);
    this->MaxCurvDirection.SetCoord(0.0, 1.0, 0.0);
    this->MinCurv = 0.0;
    this->MaxCurv = 0.0;
    return;
  }
  double area = 0.0;
  this->ComputeNormalAndCurvature(area);
  this->ComputeCurvatureDirections(area);
}

// Sums the cotangents of the two angles that face the edge to the neighbour, one at each side
// vertex. Between two equilateral triangles that is 2 * 0.577 = 1.155. On a border the missing
// side adds nothing.
double FMG_Vertex::CotangentWeight(FMG_Vertex* neighbor, FMG_Vertex* left, FMG_Vertex* right)
{
  double sum = 0.0;
  if (left)
  {
    const FMG_Vector3D u = UnitOrX(this->Position - left->GetPosition());
    const FMG_Vector3D v = UnitOrX(neighbor->GetPosition() - left->GetPosition());
    const double cosine = u * v;
    // Parallel directions mean an angle of 0 or a half turn, where the cotangent has no finite
    // value; such a side is left out.
    if (cosine != 1.0 && cosine != -1.0)
    {
      sum += Cotangent(ClampedAngle(cosine));
    }
  }
  if (right)
  {
    const FMG_Vector3D u = UnitOrSame(this->Position - right->GetPosition());
    const FMG_Vector3D v = UnitOrSame(neighbor->GetPosition() - right->GetPosition());
    const double cosine = u * v;
    if (cosine != 1.0 && cosine != -1.0)
    {
      sum += Cotangent(ClampedAngle(cosine));
    }
  }
  return sum;
}

// One walk around the ring gathers three sums: the area belonging to the vertex, the angles of its
// faces and the cotangent-weighted edges. The normal and both curvatures follow from these, and
// the area is also handed back for ComputeCurvatureDirections.
double FMG_Vertex::ComputeNormalAndCurvature(double& area)
{
  FMG_Vector3D meanCurvatureNormal(0.0, 0.0, 0.0);
  area = 0.0;
  double angleSum = 0.0;
  for (FMG_VertexIterator it = this->BeginVertexIterator(); it != this->EndVertexIterator(); ++it)
  {
    FMG_Vertex* p = *it;
    if (!p)
    {
      continue;
    }
    FMG_Vertex* left = it.GetLeftVertex();
    FMG_Vertex* right = it.GetRightVertex();
    const double cotangents = this->CotangentWeight(p, left, right);
    // Area and angle are taken from the face on the right side alone. Every face around the vertex
    // is the right one of a single neighbour, so taking the left one too would count it twice.
    if (right)
    {
      const FMG_Vector3D vp = p->GetPosition() - this->Position;
      const FMG_Vector3D vr = right->GetPosition() - this->Position;
      const double thetaV = ClampedAngle(UnitOrSame(vp) * UnitOrSame(vr));
      const double thetaR = ClampedAngle(
        UnitOrSame(this->Position - right->GetPosition()) * UnitOrSame(p->GetPosition() - right->GetPosition()));
      const double thetaP = Pi - thetaV - thetaR;
      if (thetaV < HalfPi && thetaR < HalfPi && thetaP < HalfPi)
      {
        // With no obtuse angle the vertex owns the part of the face closer to it than to the other
        // corners. For an equilateral face of side 1 this is (0.577 + 0.577) / 8 = 0.144, a third
        // of its area 0.433.
        area += (vp.SquareNorm() * Cotangent(thetaR) + vr.SquareNorm() * Cotangent(thetaP)) / 8.0;
      }
      else
      {
        // In an obtuse face that closest part would reach outside the face, so a fixed share is
        // used: half of its area if the obtuse angle is at this vertex, else a quarter. Unit edges
        // at 120 degrees give 0.866 * 0.25 = 0.217 of 0.433.
        area += vp.Norm() * vr.Norm() * std::sin(thetaV) * (thetaV >= HalfPi ? 0.25 : 0.125);
      }
      angleSum += thetaV;
    }
    // Subtracting makes the sum point away from the neighbours, hence outwards on a bump.
    meanCurvatureNormal -= (p->GetPosition() - this->Position) * cotangents;
  }
  FMG_ASSERT(area != 0.0);
  if (4.0 * area != 0.0)
  {
    meanCurvatureNormal /= 4.0 * area;
  }
  // Being a length, h is not negative; the sign test below turns the normal and leaves h alone.
  const double h = meanCurvatureNormal.Norm();
  if (h > 1e-9)
  {
    FMG_Vector3D n = meanCurvatureNormal / h;
    // BuildRawNormal overwrites the stored normal, so the curvature-based one is held in n
    // meanwhile. The raw normal then decides which of the two sides n has to point to.
    this->BuildRawNormal();
    if (n * this->Normal < 0.0)
    {
      n = -n;
    }
    this->Normal = n;
  }
  else
  {
    // On flat ground the curvature vector has no usable direction, and the averaged face normal is
    // kept.
    this->BuildRawNormal();
  }
  // Adds to a running total that is not reset here, so building the same vertex twice counts its
  // area twice.
  rTotalArea_ += area;
  // The angle missing from a full turn, spread over the area. At a cube corner three right angles
  // leave a quarter turn, about 1.571, to be divided by the area.
  const double gaussian = area != 0.0 ? (TwoPi - angleSum) / area : 0.0;
  // The two curvatures have mean h and product gaussian. With h = 1 and gaussian = 0.75 the root
  // is 0.5 and they are 0.5 and 1.5. On a discrete mesh h * h can fall below gaussian; the limit
  // at 0 then makes both equal to h instead of NaN.
  const double delta = std::max(0.0, h * h - gaussian);
  this->MinCurv = h - std::sqrt(delta);
  this->MaxCurv = h + std::sqrt(delta);
  return area;
}

// Sets up a frame t1, t2 in the tangent plane, fits by weighted least squares how the curvature
// varies with direction over the ring, and turns the frame by the resulting angle. Normal, MinCurv
// and MaxCurv must be current.
void FMG_Vertex::ComputeCurvatureDirections(double area)
{
  const FMG_Vector3D& n = this->Normal;
  FMG_Vector3D t1 = n ^ FMG_Vector3D(0.0, 0.0, 1.0);
  // A normal along Z has no cross product with Z, so Y is used instead. A unit normal cannot be
  // parallel to both, so one of the two yields a tangent.
  if (t1.Norm() < 1e-9)
  {
    t1 = n ^ FMG_Vector3D(0.0, 1.0, 0.0);
    FMG_ASSERT(t1.Norm() >= 1e-9);
  }
  t1.Normalize();
  const FMG_Vector3D t2 = n ^ t1;
  double m11 = 0.0;
  double m12 = 0.0;
  double m22 = 0.0;
  double r1 = 0.0;
  double r2 = 0.0;
  const double curvatureSum = this->MinCurv + this->MaxCurv;
  for (FMG_VertexIterator it = this->BeginVertexIterator(); it != this->EndVertexIterator(); ++it)
  {
    FMG_Vertex* p = *it;
    if (!p)
    {
      continue;
    }
    const FMG_Vector3D d = p->GetPosition() - this->Position;
    const double d2 = d.SquareNorm();
    // A neighbour at the same position has no direction, and its squared length is a divisor
    // below.
    if (d2 == 0.0)
    {
      continue;
    }
    double c = d * t1;
    double s = d * t2;
    const double length = std::sqrt(c * c + s * s);
    // An edge running straight along the normal projects to a point. c and s then stay 0, so it
    // adds nothing to the five sums.
    if (length > 0.0)
    {
      c /= length;
      s /= length;
    }
    // Each edge counts by its share of the area around the vertex; in a closed ring of acute faces
    // the weights add up to about 1.
    const double w =
      area != 0.0 ? this->CotangentWeight(p, it.GetLeftVertex(), it.GetRightVertex()) * d2 / (8.0 * area) : 0.0;
    const double m = -2.0 * (d * n) / d2 - curvatureSum;
    // With c and s as cosine and sine of the edge direction, pp and q are the cosine and sine of
    // twice that angle. Opposite directions thus count as the same one.
    const double pp = c * c - s * s;
    const double q = 2.0 * c * s;
    m11 += w * pp * pp;
    m12 += w * pp * q;
    m22 += w * q * q;
    r1 += w * m * pp;
    r2 += w * m * q;
  }
  const double determinant = m11 * m22 - m12 * m12;
  double x = 0.0;
  double y = 0.0;
  // Cramer's rule for the two unknowns. If the edges do not determine them, x and y stay 0, theta
  // becomes 0 and the directions are t1 and t2 themselves.
  if (determinant != 0.0)
  {
    x = (r1 * m22 - r2 * m12) / determinant;
    y = (m11 * r2 - m12 * r1) / determinant;
  }
  const double e = curvatureSum - 2.0 * x;
  double theta = 0.0;
  if (std::fabs(e) < 1e-9)
  {
    theta = y != 0.0 ? HalfPi : 0.0;
  }
  else
  {
    theta = 0.5 * std::atan(2.0 * y / e);
  }
  FMG_Vector3D minDirection = t1 * std::cos(theta) - t2 * std::sin(theta);
  FMG_Vector3D maxDirection = t1 * std::sin(theta) + t2 * std::cos(theta);
  if (theta != 0.0)
  {
    // The fitted curvature along a direction at angle phi from t1.
    auto along = [&](double phi) { return 0.5 * curvatureSum + x * std::cos(2.0 * phi) + y * std::sin(2.0 * phi); };
    // minDirection lies at angle -theta from t1 and maxDirection a quarter turn further. The
    // arctangent does not tell which of them has the larger curvature, so both are evaluated and
    // swapped if needed.
    if (along(-theta) > along(HalfPi - theta))
    {
      std::swap(minDirection, maxDirection);
    }
  }
  this->MinCurvDirection = minDirection;
  this->MaxCurvDirection = maxDirection;
}

//----------------------------------------------------------------------------
// Mesh
//----------------------------------------------------------------------------
double FMG_Mesh::GetArea() const
{
  double area = 0.0;
  for (const FMG_Face* face : this->Faces)
  {
    FMG_ASSERT(face != nullptr);
    if (face)
    {
      area += face->GetArea();
    }
  }
  return area;
}

// The distance is measured from the origin, not from the middle of the mesh: a small mesh around
// (10, 0, 0) has a radius of a little over 10. Moving it by its negated barycenter first gives the
// radius about its own middle.
double FMG_Mesh::GetBoundingRadius() const
{
  double radius = 0.0;
  for (const FMG_Vertex* vertex : this->Vertices)
  {
    if (vertex)
    {
      radius = std::max(radius, vertex->GetPosition().Norm());
    }
  }
  return radius;
}

void FMG_Mesh::GetBoundingBox(FMG_Vector3D& min, FMG_Vector3D& max) const
{
  // The box starts inside out so that the first vertex sets both corners. A mesh without vertices
  // keeps min above max, which callers can test for. Coordinates are expected to lie within 1e9 of
  // the origin.
  min.SetCoord(1e9, 1e9, 1e9);
  max.SetCoord(-1e9, -1e9, -1e9);
  for (const FMG_Vertex* vertex : this->Vertices)
  {
    if (!vertex)
    {
      continue;
    }
    for (int i = 0; i < 3; ++i)
    {
      min[i] = std::min(min[i], vertex->GetPosition()[i]);
      max[i] = std::max(max[i], vertex->GetPosition()[i]);
    }
  }
}

// The plain mean of the vertex positions, so densely sampled regions pull it towards them. An
// empty mesh gives the origin.
FMG_Vector3D FMG_Mesh::GetBarycenter() const
{
  FMG_Vector3D sum(0.0, 0.0, 0.0);
  if (this->Vertices.empty())
  {
    return sum;
  }
  for (const FMG_Vertex* vertex : this->Vertices)
  {
    if (vertex)
    {
      sum += vertex->GetPosition();
    }
  }
  return sum / static_cast<double>(this->Vertices.size());
}

// Scales about the origin, so a mesh lying elsewhere also moves. Stored curvatures keep their old
// values until BuildCurvatureData runs again.
void FMG_Mesh::ScaleVertex(double s)
{
  for (FMG_Vertex* vertex : this->Vertices)
  {
    if (vertex)
    {
      vertex->GetPosition() *= s;
    }
  }
}

void FMG_Mesh::TranslateVertex(const FMG_Vector3D& v)
{
  for (FMG_Vertex* vertex : this->Vertices)
  {
    if (vertex)
    {
      vertex->GetPosition() += v;
    }
  }
}

void FMG_Mesh::BuildRawNormal()
{
  for (FMG_Vertex* vertex : this->Vertices)
  {
    FMG_ASSERT(vertex != nullptr);
    if (vertex)
    {
      vertex->BuildRawNormal();
    }
  }
}

// Each vertex reads positions and not the results of its neighbours, so the order of the vertices
// has no effect. Normals set earlier are replaced.
void FMG_Mesh::BuildCurvatureData()
{
  for (FMG_Vertex* vertex : this->Vertices)
  {
    FMG_ASSERT(vertex != nullptr);
    if (vertex)
    {
      vertex->BuildCurvatureData();
    }
  }
}

// Swapping two corners reverses the winding of a face. Neighbour i lies opposite corner i, so
// neighbours 0 and 1 have to be swapped along with the corners. Vertex normals stay as they are;
// FlipNormals turns those.
void FMG_Mesh::FlipOrientation()
{
  for (FMG_Face* face : this->Faces)
  {
    if (!face)
    {
      continue;
    }
    FMG_Vertex* v0 = face->GetVertex(0);
    FMG_Vertex* v1 = face->GetVertex(1);
    FMG_Face* n0 = face->GetFaceNeighbor(0);
    FMG_Face* n1 = face->GetFaceNeighbor(1);
    if (v0)
    {
      v0->UseIt(); // kept alive while the slots are rewritten
    }
    // From here until the next line v0 is in neither slot, and the extra use taken above keeps it
    // alive; CheckAndDelete gives that use back.
    face->SetVertex(v1, 0);
    face->SetVertex(v0, 1);
    FMG_SmartCounter::CheckAndDelete(v0);
    face->SetFaceNeighbor(n1, 0);
    face->SetFaceNeighbor(n0, 1);
  }
}

// Turns vertex normals to the side their faces point to. Where the faces around a vertex disagree,
// the last one in face order decides.
void FMG_Mesh::ReOrientNormals()
{
  for (FMG_Face* face : this->Faces)
  {
    if (!face)
    {
      continue;
    }
    const FMG_Vector3D normal = face->ComputeNormal();
    for (std::uint32_t i = 0; i < 3; ++i)
    {
      FMG_Vertex* vertex = face->GetVertex(i);
      if (vertex && vertex->GetNormal() * normal < 0.0)
      {
        vertex->SetNormal(-vertex->GetNormal());
      }
    }
  }
}

void FMG_Mesh::FlipNormals()
{
  for (FMG_Vertex* vertex : this->Vertices)
  {
    if (vertex)
    {
      vertex->SetNormal(-vertex->GetNormal());
    }
  }
}

// Spreads the winding of the start face breadth first over shared edges, then flips the whole mesh
// if its first face points towards the origin. Faces not connected to the start face keep their
// winding relative to each other.
void FMG_Mesh::ReOrientMesh(FMG_Face* start)
{
  if (!start)
  {
    FMG_ASSERT(false);
    return;
  }
  std::set<std::uint64_t> visited;
  std::deque<FMG_Face*> queue;
  visited.insert(start->GetID());
  queue.push_back(start);
  while (!queue.empty())
  {
    FMG_Face* face = queue.front();
    queue.pop_front();
    for (std::uint32_t i = 0; i < 3; ++i)
    {
      FMG_Face* g = face->GetFaceNeighbor(i);
      if (!g || visited.count(g->GetID()))
      {
        continue;
      }
      // The current face runs along the shared edge from b to a, so the neighbour must run from a
      // to b. For i = 0 in a face (v0, v1, v2) it becomes (v2, v1, third).
      FMG_Vertex* a = face->GetVertex((i + 2) % 3);
      FMG_Vertex* b = face->GetVertex((i + 1) % 3);
      FMG_Vertex* third = g->GetVertex(a, b);
      if (!a || !b || !third || g->GetVertexIndex(a) < 0 || g->GetVertexIndex(b) < 0)
      {
        FMG_ASSERT(false);
        continue;
      }
      // Neighbours by the vertex they lie opposite.
      FMG_Face* oppositeA = g->GetFaceNeighbor(static_cast<std::uint32_t>(g->GetVertexIndex(a)));
      // All three neighbours are looked up before the corners are rewritten, since the lookups
      // depend on the old slots.
      FMG_Face* oppositeB = g->GetFaceNeighbor(static_cast<std::uint32_t>(g->GetVertexIndex(b)));
      FMG_Face* oppositeThird = g->GetFaceNeighbor(static_cast<std::uint32_t>(g->GetVertexIndex(third)));
      a->UseIt();
      b->UseIt();
      third->UseIt();
      g->SetVertex(a, b, third);
      FMG_SmartCounter::CheckAndDelete(a);
      FMG_SmartCounter::CheckAndDelete(b);
      FMG_SmartCounter::CheckAndDelete(third);
      g->SetFaceNeighbor(oppositeA, 0);
      g->SetFaceNeighbor(oppositeB, 1);
      g->SetFaceNeighbor(oppositeThird, 2);
      // Marked when queued rather than when taken out, so that no face is rewritten or queued
      // twice.
      visited.insert(g->GetID());
      queue.push_back(g);
    }
  }
  FMG_Face* first = this->Faces.empty() ? nullptr : this->Faces[0];
  if (first && first->GetVertex(0) && first->GetVertex(1) && first->GetVertex(2))
  {
    const FMG_Vector3D sum =
      first->GetVertex(0)->GetPosition() + first->GetVertex(1)->GetPosition() + first->GetVertex(2)->GetPosition();
    // The sum of the corners points from the origin to the face. A negative product means the face
    // looks inwards, which presumes a mesh lying around the origin. For corners summing to (0, 0,
    // 3) and a normal of (0, 0, -1) it is -3, and everything is flipped.
    if (first->ComputeNormal() * sum < 0.0)
    {
      this->FlipOrientation();
    }
  }
}

// Follows border edges from start and appends the vertices in walking order. start is not repeated
// at the end, so the closing edge is implied; GetPerimeter adds it when told that the list is
// closed.
void FMG_Mesh::ExtractBoundary(FMG_Vertex* start, std::vector<FMG_Vertex*>& boundary,
  std::map<std::uint64_t, FMG_Vertex*>* visited)
{
  if (!start || !start->IsBoundaryVertex())
  {
    FMG_ASSERT(false);
    return;
  }
  FMG_Vertex* previous = nullptr;
  FMG_Vertex* current = start;
  while (true)
  {
    boundary.push_back(current);
    if (visited)
    {
      (*visited)[current->GetID()] = current;
    }
    // Ends the walk even if the links never lead back to start.
    if (boundary.size() >= this->Vertices.size())
    {
      return;
    }
    // The next vertex along a boundary edge (an edge with one face): a
    // neighbour that is merely a boundary vertex may lie across an inner
    // edge, and following it would leave the loop.
    FMG_Vertex* next = nullptr;
    for (FMG_VertexIterator it = current->BeginVertexIterator(); it != current->EndVertexIterator(); ++it)
    {
      FMG_Vertex* neighbor = *it;
      // Without this test the walk would turn back along the edge it has just come by.
      if (!neighbor || neighbor == previous)
      {
        continue;
      }
      if (!it.GetLeftFace() || !it.GetRightFace())
      {
        next = neighbor;
        break;
      }
    }
    if (!next)
    {
      FMG_ASSERT(false);
      return;
    }
    if (next == start)
    {
      return;
    }
    previous = current;
    current = next;
  }
}

// The shared map holds the vertices of loops already walked, so each further border vertex starts
// a new loop. An open tube gives two lists, a closed surface none.
void FMG_Mesh::ExtractAllBoundaries(std::vector<std::vector<FMG_Vertex*>>& boundaries)
{
  std::map<std::uint64_t, FMG_Vertex*> visited;
  for (FMG_Vertex* vertex : this->Vertices)
  {
    FMG_ASSERT(vertex != nullptr);
    if (!vertex || visited.count(vertex->GetID()) || !vertex->IsBoundaryVertex())
    {
      continue;
    }
    std::vector<FMG_Vertex*> boundary;
    this->ExtractBoundary(vertex, boundary, &visited);
    boundaries.push_back(boundary);
  }
}

// For the four corners of a unit square the length is 3 when open and 4 when closed. Fewer than
// two vertices give 0. The entries must not be null.
double FMG_Mesh::GetPerimeter(const std::vector<FMG_Vertex*>& boundary, bool closed)
{
  double length = 0.0;
  for (std::size_t i = 1; i < boundary.size(); ++i)
  {
    length += (boundary[i]->GetPosition() - boundary[i - 1]->GetPosition()).Norm();
  }
  if (closed && boundary.size() > 1)
  {
    length += (boundary.front()->GetPosition() - boundary.back()->GetPosition()).Norm();
  }
  return length;
}

double FMG_Mesh::GetPerimeter(std::uint32_t& count)
{
  std::vector<std::vector<FMG_Vertex*>> boundaries;
  this->ExtractAllBoundaries(boundaries);
  double length = 0.0;
  for (const std::vector<FMG_Vertex*>& boundary : boundaries)
  {
    length += GetPerimeter(boundary, true);
  }
  count = static_cast<std::uint32_t>(boundaries.size());
  return length;
}

// Places a vertex at a * v0 + b * v1 + c * v2 and splits the face in three. The weights are used
// as given, so they have to add up to 1 for the point to lie in the plane of the face.
FMG_Vertex* FMG_Mesh::InsertVertexInFace(FMG_Face* face, double a, double b, double c)
{
  if (!face || !face->GetVertex(0) || !face->GetVertex(1) || !face->GetVertex(2))
  {
    FMG_ASSERT(false);
    return nullptr;
  }
  FMG_Vertex* v0 = face->GetVertex(0);
  FMG_Vertex* v1 = face->GetVertex(1);
  FMG_Vertex* v2 = face->GetVertex(2);
  // Both outer neighbours are noted before any link changes. The third, across v0 and v2, stays
  // with the old face and needs no update.
  FMG_Face* across01 = face->GetFaceNeighbor(2);
  FMG_Face* across12 = face->GetFaceNeighbor(0);

  const std::uint32_t faceCount = this->GetNbrFace();
  this->SetNbrFace(faceCount + 2);
  FMG_Face* f1 = this->CreateNewFace();
  FMG_Face* f2 = this->CreateNewFace();
  this->SetFace(faceCount, f1);
  this->SetFace(faceCount + 1, f2);
  const std::uint32_t vertexCount = this->GetNbrVertex();
  this->SetNbrVertex(vertexCount + 1);
  FMG_Vertex* n = this->CreateNewVertex();
  n->SetPosition(v0->GetPosition() * a + v1->GetPosition() * b + v2->GetPosition() * c);
  this->SetVertex(vertexCount, n);

  f1->SetVertex(v0, v1, n);
  f2->SetVertex(n, v1, v2);
  // The old face shrinks to (v0, n, v2). f1 and f2 already hold v1 at this point, so it remains in
  // use when the old face lets go of it.
  face->SetVertex(n, 1);
  n->SetFace(face);
  v0->SetFace(face);
  v2->SetFace(face);
  // v1 is no longer a corner of the old face, so its face link has to move to one that contains
  // it.
  v1->SetFace(f1);
  if (across01)
  {
    const int back = across01->GetNeighborIndex(face);
    FMG_ASSERT(back >= 0);
    if (back >= 0)
    {
      across01->SetFaceNeighbor(f1, static_cast<std::uint32_t>(back));
    }
  }
  if (across12)
  {
    const int back = across12->GetNeighborIndex(face);
    FMG_ASSERT(back >= 0);
    if (back >= 0)
    {
      across12->SetFaceNeighbor(f2, static_cast<std::uint32_t>(back));
    }
  }
  // Slot i is the neighbour opposite corner i. In f1 = (v0, v1, n), slot 0 faces the edge v1 to n
  // shared with f2, slot 1 the edge to the old face, and slot 2 the outer edge.
  f1->SetFaceNeighbor(f2, 0);
  f1->SetFaceNeighbor(face, 1);
  f1->SetFaceNeighbor(across01, 2);
  f2->SetFaceNeighbor(across12, 0);
  f2->SetFaceNeighbor(face, 1);
  f2->SetFaceNeighbor(f1, 2);
  face->SetFaceNeighbor(f2, 0);
  face->SetFaceNeighbor(f1, 2);
  // Built once the new vertex lies in its faces: before, it has none and
  // would get the placeholder normal.
  n->BuildRawNormal();
  return n;
}

// t is the weight of vertexA: 0.25 puts the new vertex three quarters of the way towards vertexB.
// Close to either end the existing vertex is returned and created stays false, which avoids faces
// without area.
FMG_Vertex* FMG_Mesh::InsertVertexInEdge(FMG_Vertex* vertexA, FMG_Vertex* vertexB, double t, bool& created)
{
  created = false;
  if (!vertexA || !vertexB)
  {
    FMG_ASSERT(false);
    return nullptr;
  }
  if (t < 1e-9)
  {
    return vertexB;
  }
  if (t > 0.999999999)
  {
    return vertexA;
  }
  FMG_Face* left = nullptr;
  FMG_Face* right = nullptr;
  vertexA->GetFaces(vertexB, left, right);
  if (!left && !right)
  {
    FMG_ASSERT(false);
    return nullptr;
  }
  created = true;
  const std::uint32_t vertexCount = this->GetNbrVertex();
  this->SetNbrVertex(vertexCount + 1);
  FMG_Vertex* n = this->CreateNewVertex();
  n->SetPosition(vertexA->GetPosition() * t + vertexB->GetPosition() * (1.0 - t));
  this->SetVertex(vertexCount, n);
  n->SetFace(left ? left : right);

  FMG_Face* newFaces[2] = { nullptr, nullptr };
  FMG_Face* sides[2] = { left, right };
  for (int s = 0; s < 2; ++s)
  {
    FMG_Face* face = sides[s];
    if (!face)
    {
      continue;
    }
    const int o = face->GetVertexIndex(vertexA);
    const int m = face->GetVertexIndex(vertexB);
    if (o < 0 || m < 0)
    {
      FMG_ASSERT(false);
      continue;
    }
    // The slots are 0, 1 and 2 and add up to 3, so the third is what remains: with A in slot 0 and
    // B in slot 2 it is slot 1.
    const int thirdIndex = 3 - o - m;
    FMG_Vertex* third = face->GetVertex(static_cast<std::uint32_t>(thirdIndex));
    const std::uint32_t faceCount = this->GetNbrFace();
    this->SetNbrFace(faceCount + 1);
    FMG_Face* g = this->CreateNewFace();
    this->SetFace(faceCount, g);
    // The new face takes the half at B, the old one keeps the half at A. Each corner stays in its
    // slot, with n in place of the vertex given up, so both halves keep the winding.
    g->SetVertex(third, static_cast<std::uint32_t>(thirdIndex));
    g->SetVertex(vertexB, static_cast<std::uint32_t>(m));
    g->SetVertex(n, static_cast<std::uint32_t>(o));
    FMG_Face* acrossBThird = face->GetFaceNeighbor(static_cast<std::uint32_t>(o));
    g->SetFaceNeighbor(acrossBThird, static_cast<std::uint32_t>(o));
    if (acrossBThird)
    {
      const int back = acrossBThird->GetNeighborIndex(face);
      FMG_ASSERT(back >= 0);
      if (back >= 0)
      {
        acrossBThird->SetFaceNeighbor(g, static_cast<std::uint32_t>(back));
      }
    }
    g->SetFaceNeighbor(face, static_cast<std::uint32_t>(m));
    face->SetVertex(n, static_cast<std::uint32_t>(m));
    face->SetFaceNeighbor(g, static_cast<std::uint32_t>(o));
    // B has left the old face, so it must refer to the new one.
    vertexB->SetFace(g);
    newFaces[s] = g;
  }
  // A second pass, because the two new faces can be linked across n and B once both exist. On a
  // border the partner is null, which marks the edge as open. The old faces remain neighbours
  // along the half at A.
  for (int s = 0; s < 2; ++s)
  {
    FMG_Face* g = newFaces[s];
    if (!g)
    {
      continue;
    }
    // Across N – B: the slot of the third vertex.
    const int thirdIndex = 3 - g->GetVertexIndex(n) - g->GetVertexIndex(vertexB);
    g->SetFaceNeighbor(newFaces[1 - s], static_cast<std::uint32_t>(thirdIndex));
  }
  n->BuildRawNormal();
  return n;
}

namespace
{
/// Calls \a function on \a start and on everything reachable from it, in
/// breadth-first order, each once; \a forEachNeighbor(item, visit) hands
/// the neighbours of an item to visit.
template <typename Item, typename Neighbors>
void VisitConnected(Item* start, const std::function<void(Item*)>& function, Neighbors forEachNeighbor)
{
  if (!start)
  {
    return;
  }
  std::set<std::uint64_t> visited;
  std::deque<Item*> queue;
  visited.insert(start->GetID());
  queue.push_back(start);
  while (!queue.empty())
  {
    Item* item = queue.front();
    queue.pop_front();
    // The callback runs before the neighbours are read, so links it changes influence where the
    // walk goes next.
    function(item);
    forEachNeighbor(item, [&visited, &queue](Item* neighbor) {
      if (neighbor && visited.insert(neighbor->GetID()).second)
      {
        queue.push_back(neighbor);
      }
    });
  }
}
} // namespace

void FMG_Mesh::IterateConnectedComponent_Vertex(FMG_Vertex* start, const std::function<void(FMG_Vertex*)>& function)
{
  VisitConnected(start, function, [](FMG_Vertex* vertex, const auto& visit) {
    for (FMG_VertexIterator it = vertex->BeginVertexIterator(); it != vertex->EndVertexIterator(); ++it)
    {
      if (!*it)
      {
        break;
      }
      visit(*it);
    }
  });
}

// Faces are connected through shared edges; two pieces that touch in a single vertex count as
// separate. Null neighbours at a border are dropped by the visitor.
void FMG_Mesh::IterateConnectedComponent_Face(FMG_Face* start, const std::function<void(FMG_Face*)>& function)
{
  VisitConnected(start, function, [](FMG_Face* face, const auto& visit) {
    for (std::uint32_t i = 0; i < 3; ++i)
    {
      visit(face->GetFaceNeighbor(i));
    }
  });
}

// Reports each failed condition and carries on, so one call lists all of them. The line is passed
// in by the caller because inside the lambda it would be the same for every check.
bool FMG_Mesh::CheckIntegrity() const
{
  bool sound = true;
  auto check = [&sound](bool condition, int line) {
    if (!condition)
    {
      ReportFailedCheck(__FILE__, line);
      sound = false;
    }
  };
  for (const FMG_Vertex* vertex : this->Vertices)
  {
    check(vertex != nullptr, __LINE__);
    if (!vertex)
    {
      continue;
    }
    check(vertex->GetFace() != nullptr, __LINE__);
    if (vertex->GetFace())
    {
      check(vertex->GetFace()->GetVertexIndex(vertex) >= 0, __LINE__);
    }
  }
  for (const FMG_Face* face : this->Faces)
  {
    check(face != nullptr, __LINE__);
    if (!face)
    {
      continue;
    }
    for (std::uint32_t i = 0; i < 3; ++i)
    {
      const FMG_Vertex* a = face->GetVertex((i + 1) % 3);
      const FMG_Vertex* b = face->GetVertex((i + 2) % 3);
      check(a != nullptr && b != nullptr, __LINE__);
      const FMG_Face* neighbor = face->GetFaceNeighbor(i);
      if (!neighbor || !a || !b)
      {
        continue;
      }
      // The link must hold in both directions across the same edge. The second check also confirms
      // that slot i belongs to the edge opposite corner i.
      check(neighbor->GetFaceNeighbor(a, b) == face, __LINE__);
      check(face->GetFaceNeighbor(a, b) == neighbor, __LINE__);
    }
  }
  return sound;
}
} // namespace FMG
