/*
 * Draws an angle markup as two arms through the middle point plus an arc between them. BuildLines
 * adds the arms as soon as two points are placed, and the arc once there are three and the arms
 * span a plane.
 */
#include "vtkTarnelMarkupsAngleWidget.h"

#include <vtkKSDLMarkupsAngleNode.h>

#include <vtkMath.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkTarnelMarkupsAngleWidget);

vtkTarnelMarkupsAngleWidget::vtkTarnelMarkupsAngleWidget() = default;
vtkTarnelMarkupsAngleWidget::~vtkTarnelMarkupsAngleWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsAngleWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsAngleNode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsAngleWidget::BuildLines(std::vector<Polyline>& lines)
{
  std::vector<vtkVector3d> points;
  this->GetPlacedPointsWorld(points);
  if (points.size() < 2)
  {
    return;
  }
  // The arms: first point, vertex, third point.
  Polyline arms;
  arms.Points.assign(points.begin(), points.begin() + std::min<size_t>(3, points.size()));
  lines.push_back(arms);
  if (points.size() < 3)
  {
    return;
  }
  // The arc between the arms about the vertex, a third of the shorter arm away.
  const vtkVector3d& vertex = points[1];
  vtkVector3d a = points[0] - vertex;
  vtkVector3d b = points[2] - vertex;
  const double lengthA = a.Norm();
  const double lengthB = b.Norm();
  // An arm of no length has no direction, and dividing by its length would fail.
  if (lengthA < 1e-9 || lengthB < 1e-9)
  {
    return;
  }
  a = a * (1.0 / lengthA);
  b = b * (1.0 / lengthB);
  // Rounding can push the dot product just past 1 or -1, where acos gives NaN; hence the clamp.
  const double angle = std::acos(std::max(-1.0, std::min(1.0, a.Dot(b))));
  if (angle < 1e-6)
  {
    return;
  }
  // An orthonormal pair (a, c) spanning the plane of the arms.
  vtkVector3d c = b - a * a.Dot(b);
  // For a straight angle b is -a, so c vanishes: no plane is defined and the arc is left out.
  if (c.Norm() < 1e-9)
  {
    return;
  }
  c.Normalize();
  const double radius = std::min(lengthA, lengthB) / 3.0;
  // Steps of at most 5 degrees, and at least 4: 42 degrees gives 9 segments and 10 points, 10
  // degrees gives 4 segments.
  const int segments = std::max(4, static_cast<int>(std::ceil(vtkMath::DegreesFromRadians(angle) / 5.0)));
  Polyline arc;
  for (int k = 0; k <= segments; ++k)
  {
    const double t = angle * k / segments;
    arc.Points.push_back(vertex + (a * std::cos(t) + c * std::sin(t)) * radius);
  }
  lines.push_back(arc);
}
