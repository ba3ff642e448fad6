/*
 * Turns a region of interest node into a drawable box and turns drags of its face handles back
 * into a new size and centre. GetCornersWorld is the common source: the frame, the surfaces, the
 * slice cut and the handles are all computed from its eight world corners, and do nothing when it
 * returns false. The order of the Faces table ties the parts together, as a handle's index is its
 * face's row there and ApplyScale reads the axis and side from that number. No geometry is cached,
 * so each call reads the node afresh.
 */
#include "vtkTarnelMarkupsROIWidget.h"

#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkCellArray.h>
#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkTarnelMarkupsROIWidget);

namespace
{
/// Corner indices of the six faces (counter-clockwise seen from outside):
/// -X, +X, -Y, +Y, -Z, +Z.
const int Faces[6][4] = { { 0, 4, 6, 2 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 2, 3, 1 },
  { 4, 5, 7, 6 } };
/// The twelve edges as corner pairs.
const int Edges[12][2] = { { 0, 1 }, { 2, 3 }, { 4, 5 }, { 6, 7 }, { 0, 2 }, { 1, 3 }, { 4, 6 }, { 5, 7 }, { 0, 4 },
  { 1, 5 }, { 2, 6 }, { 3, 7 } };
} // namespace

vtkTarnelMarkupsROIWidget::vtkTarnelMarkupsROIWidget() = default;
vtkTarnelMarkupsROIWidget::~vtkTarnelMarkupsROIWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsROIWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsROINode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsROIWidget::GetCornersWorld(vtkKSDLMarkupsROINode* roi, vtkVector3d corners[8])
{
  // Null is accepted here so that callers can pass the result of SafeDownCast unchecked.
  if (!roi || roi->GetNumberOfControlPoints() < 1)
  {
    return false;
  }
  // A previewed centre counts like a defined one, so the box can be drawn before its centre is
  // fixed.
  const int status = roi->GetNthControlPointPositionStatus(0);
  if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
  {
    return false;
  }
  double bounds[6];
  roi->GetBounds(bounds);
  // A new vtkGeneralTransform is the identity, so without a parent transform the corners are the
  // bounds' own coordinates.
  vtkNew<vtkGeneralTransform> toWorld;
  if (vtkKSDLTransformNode* parent = roi->GetParentTransformNode())
  {
    parent->GetTransformToWorld(toWorld);
  }
  for (int k = 0; k < 8; ++k)
  {
    // Bits 0, 1 and 2 of k choose maximum or minimum in x, y and z: k = 5 (binary 101) takes
    // bounds[1], bounds[2] and bounds[5]. The Faces and Edges tables rely on this numbering.
    const double local[3] = { bounds[k & 1 ? 1 : 0], bounds[k & 2 ? 3 : 2], bounds[k & 4 ? 5 : 4] };
    double world[3];
    toWorld->TransformPoint(local, world);
    corners[k] = vtkVector3d(world[0], world[1], world[2]);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsROIWidget::GetInteractionFrame(double origin[3], double axes[3][3])
{
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(this->GetMarkupsNode());
  vtkVector3d corners[8];
  if (!GetCornersWorld(roi, corners))
  {
    return false;
  }
  vtkVector3d center(0.0, 0.0, 0.0);
  for (const vtkVector3d& c : corners)
  {
    center = center + c * 0.125;
  }
  std::copy(center.GetData(), center.GetData() + 3, origin);
  // Corners 1, 2 and 4 each differ from corner 0 in a single bit, so the differences run along the
  // box's x, y and z edges.
  const int along[3] = { 1, 2, 4 };
  for (int a = 0; a < 3; ++a)
  {
    vtkVector3d axis = corners[along[a]] - corners[0];
    if (axis.Norm() < 1e-9)
    {
      // A flat box keeps the node's axis.
      axis = vtkVector3d(a == 0, a == 1, a == 2);
    }
    axis.Normalize();
    std::copy(axis.GetData(), axis.GetData() + 3, axes[a]);
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsROIWidget::BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines)
{
  vtkVector3d corners[8];
  if (!GetCornersWorld(vtkKSDLMarkupsROINode::SafeDownCast(this->GetMarkupsNode()), corners))
  {
    return;
  }
  vtkPoints* points = surface->GetPoints();
  vtkCellArray* polys = surface->GetPolys();
  // The surface may already hold points, so the face indices are shifted by the number found
  // before the corners go in.
  const vtkIdType first = points->GetNumberOfPoints();
  for (const vtkVector3d& c : corners)
  {
    points->InsertNextPoint(c.GetData());
  }
  for (const auto& face : Faces)
  {
    const vtkIdType quad[4] = { first + face[0], first + face[1], first + face[2], first + face[3] };
    polys->InsertNextCell(4, quad);
  }
  for (const auto& edge : Edges)
  {
    Polyline line;
    line.Points = { corners[edge[0]], corners[edge[1]] };
    outlines.push_back(line);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsROIWidget::BuildSliceCut(const double origin[3], const double normal[3],
  std::vector<Polyline>& outlines, bool& filled)
{
  filled = false;
  vtkVector3d corners[8];
  if (!GetCornersWorld(vtkKSDLMarkupsROINode::SafeDownCast(this->GetMarkupsNode()), corners))
  {
    return;
  }
  double distance[8];
  for (int k = 0; k < 8; ++k)
  {
    double v[3];
    vtkMath::Subtract(corners[k].GetData(), origin, v);
    // Signed distance from the slice, scaled by the length of the normal. Only its sign and the
    // ratio of two distances are used below.
    distance[k] = vtkMath::Dot(v, normal);
  }
  // The points where edges cross the slice (a face lying in the slice
  // gives its corners).
  std::vector<vtkVector3d> cut;
  // Three edges meet in each corner, so a corner lying in the slice is offered three times.
  // Without this test the repeats would count towards the three points a polygon needs and would
  // pull the centroid towards them.
  auto addUnique = [&](const vtkVector3d& p) {
    for (const vtkVector3d& q : cut)
    {
      if ((p - q).Norm() < 1e-6)
      {
        return;
      }
    }
    cut.push_back(p);
  };
  for (const auto& edge : Edges)
  {
    const double a = distance[edge[0]];
    const double b = distance[edge[1]];
    if (a == 0.0)
    {
      addUnique(corners[edge[0]]);
    }
    if (b == 0.0)
    {
      addUnique(corners[edge[1]]);
    }
    if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0))
    {
      // Distances change linearly along an edge: with a = -2 and b = 6, t is -2 / -8 = 0.25, a
      // quarter of the way from the first corner.
      const double t = a / (a - b);
      addUnique(corners[edge[0]] + (corners[edge[1]] - corners[edge[0]]) * t);
    }
  }
  // A slice that misses the box gives no points, one that touches it at a corner or along an edge
  // gives one or two; no outline is added and filled stays false.
  if (cut.size() < 3)
  {
    return;
  }
  // The cut of a box is convex: its points in order of their angle about the centroid.
  vtkVector3d centroid(0.0, 0.0, 0.0);
  for (const vtkVector3d& p : cut)
  {
    centroid = centroid + p * (1.0 / cut.size());
  }
  double u[3], w[3];
  // u and w span the slice plane, giving the angles below a common zero direction.
  vtkMath::Perpendiculars(normal, u, w, 0.0);
  std::sort(cut.begin(), cut.end(), [&](const vtkVector3d& p, const vtkVector3d& q) {
    const vtkVector3d a = p - centroid;
    const vtkVector3d b = q - centroid;
    return std::atan2(vtkMath::Dot(a.GetData(), w), vtkMath::Dot(a.GetData(), u)) <
           std::atan2(vtkMath::Dot(b.GetData(), w), vtkMath::Dot(b.GetData(), u));
  });
  Polyline outline;
  outline.Points = cut;
  outline.Closed = true;
  outlines.push_back(outline);
  filled = true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsROIWidget::BuildScaleHandles(const double origin[3], const double axes[3][3], double,
  std::vector<Handle>& handles)
{
  vtkVector3d corners[8];
  if (!GetCornersWorld(vtkKSDLMarkupsROINode::SafeDownCast(this->GetMarkupsNode()), corners))
  {
    return;
  }
  (void)origin;
  (void)axes;
  for (int f = 0; f < 6; ++f)
  {
    Handle handle;
    // ApplyScale gets this number back, so it must stay the row of the face in Faces.
    handle.Index = f;
    handle.Tip = vtkVector3d(0.0, 0.0, 0.0);
    for (int k = 0; k < 4; ++k)
    {
      handle.Tip = handle.Tip + corners[Faces[f][k]] * 0.25;
    }
    handles.push_back(handle);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsROIWidget::ApplyScale(int index, const double world[3])
{
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(this->GetMarkupsNode());
  double origin[3], axes[3][3];
  if (!roi || index < 0 || index > 5 || !this->GetInteractionFrame(origin, axes))
  {
    return;
  }
  // Index 3, for example, is axis 1 and odd, hence the +Y face; even indices are the minimum
  // faces.
  const int axis = index / 2;
  double size[3];
  roi->GetSize(size);
  double v[3];
  vtkMath::Subtract(world, origin, v);
  // The face follows the mouse along its axis; the opposite face stays.
  const double opposite = index % 2 ? -0.5 * size[axis] : 0.5 * size[axis];
  // Both moved and opposite are measured from the centre along the axis. The limits below keep the
  // box at least 0.1 thick and stop the dragged face from passing the opposite one.
  double moved = vtkMath::Dot(v, axes[axis]);
  if (index % 2)
  {
    moved = std::max(moved, opposite + 0.1);
  }
  else
  {
    moved = std::min(moved, opposite - 0.1);
  }
  size[axis] = std::fabs(moved - opposite);
  // The new centre lies midway between the two faces. With size 10 and the maximum face dragged to
  // 8, opposite is -5, the size becomes 13 and the centre shifts by 1.5, which leaves the other
  // face at -5.
  const double shift = 0.5 * (moved + opposite);
  double center[3];
  for (int i = 0; i < 3; ++i)
  {
    center[i] = origin[i] + shift * axes[axis][i];
  }
  // Size and centre belong together: with the size alone changed, the opposite face would move
  // too. They are set as one modification.
  int wasModifying = roi->StartModify();
  roi->SetSize(size);
  roi->SetCenterWorld(center);
  roi->EndModify(wasModifying);
}
