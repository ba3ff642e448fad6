/*
 * Evaluates the marched distance and its gradient at a barycentric point of a face, in two ways.
 * The linear form works straight from the distances of the three vertices passed in and keeps no
 * state. The quadratic form needs SetUpTriangularInterpolation on the face first: it lays the face
 * in a plane, unfolds the vertices across the edges beside it and fits six coefficients, which
 * ComputeValue and ComputeGradient then read together with the stored frame. Both convert the
 * point to that frame by position, so a, b and c may be the face's vertices in any order.
 */
#include "FMG_TriangularInterpolation.h"

#include "FMG_GeodesicMesh.h"

#include "../fmg_maths/FMG_Maths.h"

#include <cmath>

namespace FMG
{
namespace
{
/// The angle between the directions \a a and \a b.
double Angle(FMG_Vector3D a, FMG_Vector3D b)
{
  a.Normalize();
  b.Normalize();
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; the clamp
  // prevents that.
  return std::acos(std::max(-1.0, std::min(1.0, a * b)));
}
} // namespace

//----------------------------------------------------------------------------
void FMG_TriangularInterpolation_Linear::ComputeGradient(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b,
  FMG_GeodesicVertex& c, double, double, double& dx, double& dy)
{
  FMG_Vector3D e1 = a.GetPosition() - c.GetPosition();
  FMG_Vector3D e2 = b.GetPosition() - c.GetPosition();
  const double l1 = e1.Norm();
  const double l2 = e2.Norm();
  e1.Normalize();
  e2.Normalize();
  const double u = e1 * e2;
  // Slopes of the distance along the two edges out of C: with |CA| = 2 and distances 5 at A and 3
  // at C, da = 1. An edge of zero length gets slope 0 rather than a division by zero.
  const double da = l1 > 0.0 ? (a.GetDistance() - c.GetDistance()) / l1 : 0.0;
  const double db = l2 > 0.0 ? (b.GetDistance() - c.GetDistance()) / l2 : 0.0;
  // Zero when the two edges are parallel (u = ±1): the slopes then fix no gradient, and a zero one
  // is returned.
  const double denominator = 1.0 - u * u;
  FMG_ASSERT(denominator != 0.0);
  if (denominator == 0.0)
  {
    dx = 0.0;
    dy = 0.0;
    return;
  }
  // Solves dx + u·dy = da and u·dx + dy = db, the gradient projected on each edge. With u = 0.5,
  // da = 1 and db = 0.5 this gives dx = 1, dy = 0.
  dx = (da - u * db) / denominator;
  dy = (db - u * da) / denominator;
}

double FMG_TriangularInterpolation_Linear::ComputeValue(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b,
  FMG_GeodesicVertex& c, double x, double y)
{
  return x * a.GetDistance() + y * b.GetDistance() + (1.0 - x - y) * c.GetDistance();
}

//----------------------------------------------------------------------------
void FMG_TriangularInterpolation_Quadratic::SetUpTriangularInterpolation(FMG_GeodesicFace& face)
{
  FMG_GeodesicVertex* v[3] = { face.GetGeodesicVertex(0), face.GetGeodesicVertex(1), face.GetGeodesicVertex(2) };
  for (FMG_GeodesicVertex* vertex : v)
  {
    FMG_ASSERT(vertex != nullptr);
    if (!vertex)
    {
      return;
    }
  }
  // The vertex across each edge, or the edge's midpoint with the mean value.
  FMG_Vector3D opposite[3];
  double oppositeValue[3];
  for (std::uint32_t i = 0; i < 3; ++i)
  {
    FMG_GeodesicVertex* e1 = v[(i + 1) % 3];
    FMG_GeodesicVertex* e2 = v[(i + 2) % 3];
    FMG_Face* neighbor = face.GetFaceNeighbor(i);
    auto* across = neighbor ? static_cast<FMG_GeodesicVertex*>(neighbor->GetVertex(e1, e2)) : nullptr;
    if (across)
    {
      opposite[i] = across->GetPosition();
      oppositeValue[i] = across->GetDistance();
    }
    else
    {
      // The mean value at the midpoint adds no curvature: a face without neighbours gets a purely
      // linear fit.
      opposite[i] = (e1->GetPosition() + e2->GetPosition()) * 0.5;
      oppositeValue[i] = 0.5 * (e1->GetDistance() + e2->GetDistance());
    }
  }
  const FMG_Vector3D& p0 = v[0]->GetPosition();
  const FMG_Vector3D& p1 = v[1]->GetPosition();
  const FMG_Vector3D& p2 = v[2]->GetPosition();
  this->Origin = p2;
  this->AxisU = p0 - p2;
  this->AxisU.Normalize();
  // The part of p1 - p2 at right angles to AxisU, pointing to p1's side. Its length is the height
  // of the triangle over the edge p0 – p2, so the test below catches flat faces.
  this->AxisV = (this->AxisU ^ (p1 - p2)) ^ this->AxisU;
  if (this->AxisV.Norm() < 1e-9)
  {
    this->AxisV.SetCoord(1.0, 0.0, 0.0);
  }
  else
  {
    this->AxisV.Normalize();
  }

  // The angles turn each neighbour about a shared corner into the plane: opposite[0] lies beyond
  // p1 as seen from p2, opposite[1] below the U axis (hence the minus sign), opposite[2] is placed
  // from p0. For p0 = (1, 0), p1 = (0, 1) and beta = gamma = 45°, an o2 of 1 puts opposite[2] at
  // (1, 1).
  const double theta = Angle(p0 - p2, p1 - p2);
  const double alpha0 = Angle(p1 - p2, opposite[0] - p2);
  const double alpha1 = Angle(p0 - p2, opposite[1] - p2);
  const double beta = Angle(p2 - p0, p1 - p0);
  const double gamma = Angle(p1 - p0, opposite[2] - p0);
  const double l0 = (p0 - p2).Norm();
  const double l1 = (p1 - p2).Norm();
  const double o0 = (opposite[0] - p2).Norm();
  const double o1 = (opposite[1] - p2).Norm();
  const double o2 = (opposite[2] - p0).Norm();
  const double points[6][2] = {
    { l0, 0.0 },
    { l1 * std::cos(theta), l1 * std::sin(theta) },
    { 0.0, 0.0 },
    { o0 * std::cos(theta + alpha0), o0 * std::sin(theta + alpha0) },
    { o1 * std::cos(alpha1), -o1 * std::sin(alpha1) },
    { l0 - o2 * std::cos(beta + gamma), o2 * std::sin(beta + gamma) },
  };
  const double values[6] = { v[0]->GetDistance(), v[1]->GetDistance(), v[2]->GetDistance(), oppositeValue[0],
    oppositeValue[1], oppositeValue[2] };
  FMG_Maths::Fit2ndOrderPolynomial2D(points, values, this->Coefficients);
}

double FMG_TriangularInterpolation_Quadratic::ComputeValue(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b,
  FMG_GeodesicVertex& c, double x, double y)
{
  const FMG_Vector3D p =
    c.GetPosition() + (a.GetPosition() - c.GetPosition()) * x + (b.GetPosition() - c.GetPosition()) * y - this->Origin;
  const double s = p * this->AxisU;
  const double t = p * this->AxisV;
  const double* k = this->Coefficients;
  return k[0] + k[1] * s + k[2] * t + k[3] * s * t + k[4] * s * s + k[5] * t * t;
}

void FMG_TriangularInterpolation_Quadratic::ComputeGradient(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b,
  FMG_GeodesicVertex& c, double x, double y, double& dx, double& dy)
{
  const FMG_Vector3D ca = a.GetPosition() - c.GetPosition();
  const FMG_Vector3D cb = b.GetPosition() - c.GetPosition();
  const FMG_Vector3D p = c.GetPosition() + ca * x + cb * y - this->Origin;
  const double s = p * this->AxisU;
  const double t = p * this->AxisV;
  const double* k = this->Coefficients;
  // The partial derivatives of the quadratic along AxisU and AxisV.
  const double gs = k[1] + k[3] * t + 2.0 * k[4] * s;
  const double gt = k[2] + k[3] * s + 2.0 * k[5] * t;
  const double e = ca * this->AxisU;
  const double w = ca * this->AxisV;
  const double pu = cb * this->AxisU;
  const double q = cb * this->AxisV;
  // The determinant for rewriting (gs, gt) in terms of ca and cb, twice the signed area of the
  // face; near zero there is no stable solution.
  const double g = e * q - w * pu;
  FMG_ASSERT(g != 0.0);
  if (std::fabs(g) <= 1e-9)
  {
    dx = 0.0;
    dy = 0.0;
    return;
  }
  // The solution belongs to the full edges ca and cb; the factor Norm() rescales it to unit
  // vectors, as the linear form returns it.
  dx = (q * gs - pu * gt) / g * ca.Norm();
  dy = (e * gt - w * gs) / g * cb.Norm();
}
} // namespace FMG
