/*
 * Turns a plane node into a world frame with a bounded rectangle, and writes drags of that
 * rectangle back into the node. GetPlaneGeometryWorld is the one source of this geometry: the
 * arrow, the filled quad, the slice cut, the grips and the resizing all derive from it on demand,
 * so nothing is cached here and drawing and dragging agree. Bounds run X min, X max, Y min, Y max,
 * measured from the plane's origin, and grip indices 0 to 3 follow the same order. Normals
 * computed in world coordinates are converted to the node's own coordinates before they are
 * stored.
 */
#include "vtkTarnelMarkupsPlaneWidget.h"

#include <vtkKSDLMarkupsPlaneDisplayNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkTarnelMarkupsPlaneWidget);

namespace
{
/// A world direction in the node's own coordinates (through the inverse of
/// its parent transforms, at \a worldPoint).
void worldDirectionToLocal(vtkKSDLMarkupsPlaneNode* node, const double worldPoint[3], const double direction[3],
  double local[3])
{
  // Without a parent transform the world direction is already local, so this copy is the result.
  std::copy(direction, direction + 3, local);
  vtkKSDLTransformNode* parent = node->GetParentTransformNode();
  if (!parent)
  {
    return;
  }
  vtkNew<vtkGeneralTransform> fromWorld;
  parent->GetTransformFromWorld(fromWorld);
  // Both ends of the direction are transformed and subtracted, which cancels any translation: a
  // shift by 10 moves both ends by 10 and leaves the direction as it was. With a transform that
  // varies in space the result holds near worldPoint. Its length may change, so callers must not
  // expect a unit vector.
  double tip[3] = { worldPoint[0] + direction[0], worldPoint[1] + direction[1], worldPoint[2] + direction[2] };
  double a[3], b[3];
  fromWorld->TransformPoint(worldPoint, a);
  fromWorld->TransformPoint(tip, b);
  vtkMath::Subtract(b, a, local);
}
} // namespace

vtkTarnelMarkupsPlaneWidget::vtkTarnelMarkupsPlaneWidget() = default;
vtkTarnelMarkupsPlaneWidget::~vtkTarnelMarkupsPlaneWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsPlaneWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsPlaneNode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsPlaneWidget::GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode* plane, double origin[3],
  double axes[3][3], double bounds[4])
{
  // The outputs are only complete when this returns true; callers give up on false.
  double normal[3];
  if (!plane || !plane->GetOriginWorld(origin) || !plane->GetNormalWorld(normal))
  {
    return false;
  }
  std::copy(normal, normal + 3, axes[2]);
  // X axis: towards the second point of a three-point plane, otherwise
  // along the world axis closest to the plane (R, or A for planes facing R).
  double x[3] = { 1.0, 0.0, 0.0 };
  bool fromPoints = false;
  if (plane->GetPlaneType() == vtkKSDLMarkupsPlaneNode::PlaneType3Points && plane->GetNumberOfControlPoints() >= 2)
  {
    double p0[3], p1[3];
    plane->GetNthControlPointPositionWorld(0, p0);
    plane->GetNthControlPointPositionWorld(1, p1);
    vtkMath::Subtract(p1, p0, x);
    // Removing the part along the normal keeps X in the plane, as the first two points need not
    // span a direction exactly perpendicular to it.
    const double along = vtkMath::Dot(x, normal);
    for (int i = 0; i < 3; ++i)
    {
      x[i] -= along * normal[i];
    }
    // Normalize returns the length before scaling. Coincident points, or points separated only
    // along the normal, give almost zero and fall through to the choice by world axes.
    fromPoints = vtkMath::Normalize(x) > 1e-9;
  }
  if (!fromPoints)
  {
    const double s[3] = { 0.0, 0.0, 1.0 };
    // The cross product with S shrinks to nothing as the normal nears S, so beyond 0.9 R is
    // projected into the plane instead. For a normal along R the cross product gives X = A and
    // then Y = S; for a normal along S the projection gives X = R and Y = A.
    if (std::fabs(vtkMath::Dot(normal, s)) < 0.9)
    {
      vtkMath::Cross(s, normal, x);
    }
    else
    {
      const double r[3] = { 1.0, 0.0, 0.0 };
      const double along = vtkMath::Dot(r, normal);
      for (int i = 0; i < 3; ++i)
      {
        x[i] = r[i] - along * normal[i];
      }
    }
    vtkMath::Normalize(x);
  }
  std::copy(x, x + 3, axes[0]);
  // Normal cross X, in this order, makes the frame right-handed, with X cross Y giving the normal.
  vtkMath::Cross(normal, x, axes[1]);
  vtkMath::Normalize(axes[1]);

  plane->GetPlaneBounds(bounds);
  // With fewer than two defined or preview points there is no extent to follow, so the node's own
  // bounds stand.
  if (plane->GetSizeMode() == vtkKSDLMarkupsPlaneNode::SizeModeAuto &&
      plane->GetNumberOfDefinedControlPoints(true) >= 2)
  {
    // The rectangle around the points, with a margin.
    double lo[2] = { 0.0, 0.0 };
    // Starting both limits at zero keeps the origin inside the rectangle even when the points all
    // lie to one side of it.
    double hi[2] = { 0.0, 0.0 };
    for (int n = 0; n < plane->GetNumberOfControlPoints(); ++n)
    {
      const int status = plane->GetNthControlPointPositionStatus(n);
      if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
      {
        continue;
      }
      double p[3], v[3];
      plane->GetNthControlPointPositionWorld(n, p);
      vtkMath::Subtract(p, origin, v);
      for (int a = 0; a < 2; ++a)
      {
        const double c = vtkMath::Dot(v, axes[a]);
        lo[a] = std::min(lo[a], c);
        hi[a] = std::max(hi[a], c);
      }
    }
    for (int a = 0; a < 2; ++a)
    {
      // The floor of 5 gives the rectangle some width when the points are collinear. Points
      // reaching from 0 to 100 along X and staying at 0 along Y give X bounds of -10 to 110 and Y
      // bounds of -5 to 5.
      const double margin = std::max(5.0, 0.1 * (hi[a] - lo[a]));
      bounds[2 * a] = lo[a] - margin;
      bounds[2 * a + 1] = hi[a] + margin;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsPlaneWidget::GetCorners(vtkVector3d corners[4])
{
  double origin[3], axes[3][3], bounds[4];
  if (!GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode()), origin, axes, bounds))
  {
    return false;
  }
  // Neighbours in this order share an edge, the last with the first. BuildSliceCut and the closed
  // outlines rely on that.
  const double uv[4][2] = { { bounds[0], bounds[2] }, { bounds[1], bounds[2] }, { bounds[1], bounds[3] },
    { bounds[0], bounds[3] } };
  for (int k = 0; k < 4; ++k)
  {
    for (int i = 0; i < 3; ++i)
    {
      corners[k][i] = origin[i] + uv[k][0] * axes[0][i] + uv[k][1] * axes[1][i];
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsPlaneWidget::GetInteractionFrame(double origin[3], double axes[3][3])
{
  // The bounds are needed only to make the call; the frame is the plane's origin and axes.
  double bounds[4];
  return GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode()), origin, axes, bounds);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::BuildLines(std::vector<Polyline>& lines)
{
  vtkKSDLMarkupsPlaneDisplayNode* display = vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(this->GetMarkupsDisplayNode());
  if (display && !display->GetNormalVisibility())
  {
    return;
  }
  double origin[3], axes[3][3], bounds[4];
  if (!GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode()), origin, axes, bounds))
  {
    return;
  }
  // The normal: an arrow from the origin, a quarter of the smaller side long.
  const double length = 0.25 * std::max(1.0, std::min(bounds[1] - bounds[0], bounds[3] - bounds[2]));
  // For a 40 by 100 rectangle the shaft is 10 long, and the head's two ends lie 2.5 back from the
  // tip and 1.5 to either side along X.
  const vtkVector3d o(origin[0], origin[1], origin[2]);
  const vtkVector3d n(axes[2][0], axes[2][1], axes[2][2]);
  const vtkVector3d u(axes[0][0], axes[0][1], axes[0][2]);
  const vtkVector3d tip = o + n * length;
  Polyline shaft;
  shaft.Points = { o, tip };
  lines.push_back(shaft);
  Polyline head;
  head.Points = { tip - n * (0.25 * length) + u * (0.15 * length), tip,
    tip - n * (0.25 * length) - u * (0.15 * length) };
  lines.push_back(head);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines)
{
  vtkVector3d corners[4];
  if (!this->GetCorners(corners))
  {
    return;
  }
  vtkPoints* points = surface->GetPoints();
  vtkCellArray* polys = surface->GetPolys();
  // Points are appended after those already in the surface, so the quad's ids must start from the
  // current count: with four points present it uses 4 to 7. The surface must come with its point
  // and polygon arrays set.
  const vtkIdType first = points->GetNumberOfPoints();
  for (const vtkVector3d& c : corners)
  {
    points->InsertNextPoint(c.GetData());
  }
  const vtkIdType quad[4] = { first, first + 1, first + 2, first + 3 };
  polys->InsertNextCell(4, quad);
  Polyline outline;
  outline.Points.assign(corners, corners + 4);
  outline.Closed = true;
  outlines.push_back(outline);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::BuildSliceCut(const double origin[3], const double normal[3],
  std::vector<Polyline>& outlines, bool& filled)
{
  filled = false;
  vtkVector3d corners[4];
  if (!this->GetCorners(corners))
  {
    return;
  }
  const double tolerance = this->GetSliceTolerance();
  double distance[4];
  bool allInSlice = true;
  for (int k = 0; k < 4; ++k)
  {
    double v[3];
    vtkMath::Subtract(corners[k].GetData(), origin, v);
    // Signed distance of the corner from the slice plane, which takes the slice normal to be of
    // unit length.
    distance[k] = vtkMath::Dot(v, normal);
    allInSlice = allInSlice && std::fabs(distance[k]) <= tolerance;
  }
  // A rectangle within tolerance of the slice has no useful cutting line, so it is returned whole
  // and marked as filled.
  if (allInSlice)
  {
    Polyline outline;
    outline.Points.assign(corners, corners + 4);
    outline.Closed = true;
    outlines.push_back(outline);
    filled = true;
    return;
  }
  Polyline cut;
  for (int k = 0; k < 4; ++k)
  {
    const double a = distance[k];
    const double b = distance[(k + 1) % 4];
    // An edge is cut when its ends lie on different sides, zero counting as the positive side. The
    // signs then differ, so a - b cannot be zero. Distances of -2 and 6 give t = 0.25, a quarter
    // of the way along the edge.
    if ((a < 0.0) != (b < 0.0))
    {
      const double t = a / (a - b);
      cut.Points.push_back(corners[k] + (corners[(k + 1) % 4] - corners[k]) * t);
    }
  }
  if (cut.Points.size() >= 2)
  {
    cut.Points.resize(2);
    outlines.push_back(cut);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::BuildScaleHandles(const double origin[3], const double axes[3][3], double,
  std::vector<Handle>& handles)
{
  double o[3], a[3][3], bounds[4];
  if (!GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode()), o, a, bounds))
  {
    return;
  }
  (void)origin;
  // The middles of the four edges: -X, +X, -Y, +Y.
  const double uv[4][2] = { { bounds[0], 0.5 * (bounds[2] + bounds[3]) }, { bounds[1], 0.5 * (bounds[2] + bounds[3]) },
    { 0.5 * (bounds[0] + bounds[1]), bounds[2] }, { 0.5 * (bounds[0] + bounds[1]), bounds[3] } };
  for (int k = 0; k < 4; ++k)
  {
    Handle handle;
    // The grip index is also the index of the bound that ApplyScale moves, so the order of the
    // table above must match the bounds.
    handle.Index = k;
    for (int i = 0; i < 3; ++i)
    {
      handle.Tip[i] = o[i] + uv[k][0] * axes[0][i] + uv[k][1] * axes[1][i];
    }
    handles.push_back(handle);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::ApplyScale(int index, const double world[3])
{
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode());
  double origin[3], axes[3][3], bounds[4];
  if (!GetPlaneGeometryWorld(plane, origin, axes, bounds) || index < 0 || index > 3)
  {
    return;
  }
  double v[3];
  vtkMath::Subtract(world, origin, v);
  // Half the index picks the axis and its parity the side: grip 3 moves the upper Y bound. Only
  // the mouse's offset along that axis counts.
  const double c = vtkMath::Dot(v, axes[index / 2]);
  // The edge stops a millimetre short of the opposite one.
  if (index % 2 == 0)
  {
    bounds[index] = std::min(c, bounds[index + 1] - 1.0);
  }
  else
  {
    // With X bounds of -50 to 50, dragging the upper edge to -80 stops it at -49, so the bounds
    // never swap.
    bounds[index] = std::max(c, bounds[index - 1] + 1.0);
  }
  int wasModifying = plane->StartModify();
  // In automatic mode the rectangle would be computed from the points again and the dragged bound
  // lost. The other three bounds are written as they are currently drawn, so only one edge moves.
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute);
  plane->SetPlaneBounds(bounds);
  plane->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::ApplyRotation(const double center[3], const double axis[3], double angle)
{
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode());
  if (!plane)
  {
    return;
  }
  // The normal and the points change inside one modify block, so that observers are notified after
  // both have turned.
  int wasModifying = plane->StartModify();
  if (plane->GetPlaneType() == vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal)
  {
    // The stored normal turns with the points.
    double normal[3];
    if (plane->GetNormalWorld(normal))
    {
      double unit[3] = { axis[0], axis[1], axis[2] };
      vtkMath::Normalize(unit);
      double cross[3];
      vtkMath::Cross(unit, normal, cross);
      const double dot = vtkMath::Dot(unit, normal);
      double rotated[3];
      for (int i = 0; i < 3; ++i)
      {
        // Rodrigues' rotation formula, with the angle in radians. Turning a normal along X by a
        // quarter turn about Z leaves only the cross term, which is Y. The axis has to be of unit
        // length, hence the normalised copy.
        rotated[i] = normal[i] * std::cos(angle) + cross[i] * std::sin(angle) + unit[i] * dot * (1.0 - std::cos(angle));
      }
      double local[3];
      worldDirectionToLocal(plane, center, rotated, local);
      if (vtkMath::Norm(local) > 0.0)
      {
        plane->SetNormal(local);
      }
    }
  }
  // The base class handles the rotation for every plane type; the block above only adds the stored
  // normal.
  this->Superclass::ApplyRotation(center, axis, angle);
  plane->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsPlaneWidget::OnControlPointPlaced(int n)
{
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(this->GetMarkupsNode());
  // Only the first point of a point-normal plane sets the orientation; later points leave it
  // alone.
  if (!plane || n != 0 || plane->GetPlaneType() != vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal)
  {
    return;
  }
  // A plane placed by its origin faces the viewer: the slice's normal, or
  // towards the camera of a 3D view.
  double normal[3] = { 0.0, 0.0, 1.0 };
  if (vtkKSDLSliceNode* slice = this->GetSliceNode())
  {
    vtkMatrix4x4* sliceToRAS = slice->GetSliceToRAS();
    for (int i = 0; i < 3; ++i)
    {
      // The third column of the slice's matrix is its normal in world coordinates.
      normal[i] = sliceToRAS->GetElement(i, 2);
    }
  }
  else if (this->GetRenderer() && this->GetRenderer()->GetActiveCamera())
  {
    this->GetRenderer()->GetActiveCamera()->GetDirectionOfProjection(normal);
    // The direction of projection points away from the viewer, so it is reversed to face the
    // camera.
    vtkMath::MultiplyScalar(normal, -1.0);
  }
  double world[3];
  plane->GetNthControlPointPositionWorld(0, world);
  double local[3];
  worldDirectionToLocal(plane, world, normal, local);
  // Normalize also scales the vector to unit length before it is stored. A zero result leaves the
  // node's present normal in place.
  if (vtkMath::Normalize(local) > 0.0)
  {
    plane->SetNormal(local);
  }
}
