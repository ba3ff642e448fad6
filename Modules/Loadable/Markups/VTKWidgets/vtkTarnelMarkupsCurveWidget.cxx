/*
 * Draws a curve markup from the interpolated points of its node, and fills it when it is closed.
 * BuildLines and BuildSurfaces each fetch the curve points anew, so neither depends on the other
 * having run. The fill is computed on a flattened copy of the points, but its triangles are
 * attached to the points of the curve itself.
 */
#include "vtkTarnelMarkupsCurveWidget.h"

#include <vtkKSDLMarkupsCurveNode.h>

#include <vtkCellArray.h>
#include <vtkContourTriangulator.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkTarnelMarkupsCurveWidget);

vtkTarnelMarkupsCurveWidget::vtkTarnelMarkupsCurveWidget() = default;
vtkTarnelMarkupsCurveWidget::~vtkTarnelMarkupsCurveWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsCurveWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsCurveNode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsCurveWidget::BuildLines(std::vector<Polyline>& lines)
{
  vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(this->GetMarkupsNode());
  if (!curve)
  {
    return;
  }
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  if (points->GetNumberOfPoints() < 2)
  {
    return;
  }
  Polyline line;
  line.Points.reserve(static_cast<size_t>(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    line.Points.emplace_back(p[0], p[1], p[2]);
  }
  // Two points are left open, since a closing edge would only retrace the one segment.
  line.Closed = curve->GetCurveClosed() && points->GetNumberOfPoints() > 2;
  lines.push_back(line);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsCurveWidget::BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>&)
{
  // A closed curve is filled: its curve points triangulated as one polygon
  // (projected onto the plane that fits them best, so that a curve that is
  // not quite flat is filled too).
  vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(this->GetMarkupsNode());
  if (!curve || !curve->GetCurveClosed())
  {
    return;
  }
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  const vtkIdType count = points->GetNumberOfPoints();
  if (count < 3)
  {
    return;
  }
  double center[3] = { 0.0, 0.0, 0.0 };
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k)
    {
      center[k] += p[k] / count;
    }
  }
  // Normal of the polygon (Newell's method).
  double normal[3] = { 0.0, 0.0, 0.0 };
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3], q[3];
    points->GetPoint(i, p);
    // The modulo pairs the last point with the first, so the closing edge counts in the normal
    // too.
    points->GetPoint((i + 1) % count, q);
    normal[0] += (p[1] - q[1]) * (p[2] + q[2]);
    normal[1] += (p[2] - q[2]) * (p[0] + q[0]);
    normal[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  // The sum is zero when the points lie on one line, for example; there is then no plane to
  // project onto. Normalize also makes the normal unit length, which the projection below relies
  // on.
  if (vtkMath::Normalize(normal) == 0.0)
  {
    return;
  }
  vtkNew<vtkPoints> flat;
  flat->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3], v[3];
    points->GetPoint(i, p);
    vtkMath::Subtract(p, center, v);
    const double distance = vtkMath::Dot(v, normal);
    // Takes away the offset along the normal, which puts the point on the plane through the
    // centre.
    flat->SetPoint(i, p[0] - distance * normal[0], p[1] - distance * normal[1], p[2] - distance * normal[2]);
  }
  vtkNew<vtkIdList> polygon;
  for (vtkIdType i = 0; i < count; ++i)
  {
    polygon->InsertNextId(i);
  }
  vtkNew<vtkCellArray> triangles;
  vtkContourTriangulator::TriangulatePolygon(polygon, flat, triangles);
  vtkPoints* out = surface->GetPoints();
  vtkCellArray* polys = surface->GetPolys();
  if (!out || !polys)
  {
    return;
  }
  // The surface may already hold points, so the triangle ids are shifted: with 8 points present,
  // triangle (0, 1, 2) is stored as (8, 9, 10).
  const vtkIdType first = out->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i)
  {
    // The unflattened points are stored, so the edge of the fill meets the drawn curve. They go in
    // with the same order and count as the flat ones, which keeps the triangle ids valid.
    out->InsertNextPoint(points->GetPoint(i));
  }
  vtkIdType size = 0;
  const vtkIdType* ids = nullptr;
  for (triangles->InitTraversal(); triangles->GetNextCell(size, ids);)
  {
    polys->InsertNextCell(size);
    for (vtkIdType k = 0; k < size; ++k)
    {
      polys->InsertCellPoint(first + ids[k]);
    }
  }
}
