/*
 * Derives the centre and normal of a finite plane from its control points and keeps its extent,
 * type and stored normal as settings. Nothing derived is cached: the getters gather the placed
 * points anew, in node or world coordinates, and hand them to the helpers below. The stored normal
 * is the result itself for point-normal planes, picks the side for fitted ones and is ignored for
 * three-point ones. The type limits the number of points, so reading and copying set it before the
 * superclass does its part. Size and PlaneBounds describe one rectangle and change together in
 * their two setters.
 */
#include "vtkKSDLMarkupsPlaneNode.h"

#include "vtkKSDLMarkupsPlaneDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"

#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsPlaneNode);

namespace
{
// Indexed by the PlaneTypes value, so the order must follow the enum: 1 gives "threePoints".
// WriteXML stores these names; renaming one would leave earlier data with a name that is no longer
// found.
const char* const PlaneTypeNames[] = { "pointNormal", "threePoints", "planeFit" };
// Indexed by the SizeModes value, under the same rule.
const char* const SizeModeNames[] = { "auto", "absolute" };

using PointList = std::vector<std::array<double, 3>>;

/// The placed (defined or preview) points, in node or world coordinates.
PointList PlacedPoints(vtkKSDLMarkupsPlaneNode* plane, bool world)
{
  PointList points;
  for (int n = 0; n < plane->GetNumberOfControlPoints(); ++n)
  {
    // Points with another status are skipped and the rest keep their order. The first entry of the
    // result is thus the first placed point, which need not be control point 0.
    const int status = plane->GetNthControlPointPositionStatus(n);
    if (status == vtkKSDLMarkupsNode::PositionDefined || status == vtkKSDLMarkupsNode::PositionPreview)
    {
      std::array<double, 3> p;
      if (world)
      {
        // Each point is transformed by itself, so a plane computed from the result fits the points
        // where they are shown, even under a non-linear transform.
        plane->GetNthControlPointPositionWorld(n, p.data());
      }
      else
      {
        plane->GetNthControlPointPosition(n, p.data());
      }
      points.push_back(p);
    }
  }
  return points;
}

/// The centre: the first point, the centroid for a fitted plane.
bool OriginOfPoints(const PointList& points, int planeType, double origin[3])
{
  if (points.empty())
  {
    // With no placed point the output is left untouched, so callers that go on regardless must set
    // it beforehand.
    return false;
  }
  if (planeType != vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit)
  {
    std::copy(points[0].begin(), points[0].end(), origin);
    return true;
  }
  origin[0] = origin[1] = origin[2] = 0.0;
  for (const auto& p : points)
  {
    for (int i = 0; i < 3; ++i)
    {
      // Each point adds its share of the mean: x values 0, 3 and 6 add 0, 1 and 2, which gives 3.
      origin[i] += p[i] / points.size();
    }
  }
  return true;
}

/// The normal of a three-point or fitted plane; a fitted normal points to
/// the side of \a reference (reversed when \a flipped).
bool NormalOfPoints(const PointList& points, int planeType, const double reference[3], bool flipped, double normal[3])
{
  if (points.size() < 3)
  {
    // Three points are the least that can span a plane; the output is not written here.
    return false;
  }
  if (planeType == vtkKSDLMarkupsPlaneNode::PlaneType3Points)
  {
    double a[3], b[3];
    // Both edges start at the first point. For (0,0,0), (1,0,0) and (0,1,0) they are (1,0,0) and
    // (0,1,0), and their cross product is (0,0,1). Exchanging the last two points reverses it,
    // which FlipNormal relies on.
    vtkMath::Subtract(points[1].data(), points[0].data(), a);
    vtkMath::Subtract(points[2].data(), points[0].data(), b);
    vtkMath::Cross(a, b, normal);
    // Normalize returns the length before scaling, here twice the area of the triangle. Collinear
    // or coinciding points bring it to about zero and the plane counts as undefined.
    return vtkMath::Normalize(normal) > 1e-12;
  }
  // Plane fit: the eigenvector of the smallest eigenvalue of the covariance.
  double centroid[3];
  // Reached for fitted planes, since callers answer for point-normal ones themselves; the origin
  // is then the centroid.
  OriginOfPoints(points, planeType, centroid);
  double covariance[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
  for (const auto& p : points)
  {
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        // The sum is not divided by the number of points. That scales all eigenvalues alike and
        // leaves their directions unchanged.
        covariance[i][j] += (p[i] - centroid[i]) * (p[j] - centroid[j]);
      }
    }
  }
  // Jacobi takes arrays of row pointers, and it overwrites the matrix it is given.
  double* rows[3] = { covariance[0], covariance[1], covariance[2] };
  double eigenvalues[3];
  double vectors[3][3];
  double* vectorRows[3] = { vectors[0], vectors[1], vectors[2] };
  vtkMath::Jacobi(rows, eigenvalues, vectorRows);
  // Sorted by decreasing eigenvalue: the last column is the normal. Points
  // on one line leave two eigenvalues zero and no plane.
  if (eigenvalues[1] <= 1e-12 * std::max(1.0, eigenvalues[0]))
  {
    return false;
  }
  for (int i = 0; i < 3; ++i)
  {
    // Eigenvectors stand in the columns, so the third component of each row is taken.
    normal[i] = vectors[i][2];
  }
  // A sign independent of the solver: towards the stored normal's side.
  if (vtkMath::Dot(normal, reference) < 0.0)
  {
    vtkMath::MultiplyScalar(normal, -1.0);
  }
  // The reversal comes after the side is chosen, or the test against the reference would undo it.
  // With a reference of (0,0,1), a solver result of (0,0,-1) is first turned to (0,0,1) and then,
  // when flipped, back to (0,0,-1).
  if (flipped)
  {
    vtkMath::MultiplyScalar(normal, -1.0);
  }
  return vtkMath::Normalize(normal) > 0.0;
}

} // namespace

//----------------------------------------------------------------------------
vtkKSDLMarkupsPlaneNode::vtkKSDLMarkupsPlaneNode()
{
  // A new node is already of type PointNormal, and SetPlaneType returns early for an unchanged
  // type, so the limit of one point has to be set here.
  this->MaximumNumberOfControlPoints = 1;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsPlaneNode::~vtkKSDLMarkupsPlaneNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // Printed by name; a value outside the enum would print as an empty string.
  os << indent << "PlaneType: " << GetPlaneTypeAsString(this->PlaneType) << "\n";
  os << indent << "SizeMode: " << GetSizeModeAsString(this->SizeMode) << "\n";
  os << indent << "Size: " << this->Size[0] << " " << this->Size[1] << "\n";
  os << indent << "Normal: " << this->Normal[0] << " " << this->Normal[1] << " " << this->Normal[2] << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::CreateDefaultDisplayNodes()
{
  // A display node of another class does not count, so a plane one is still made. Without a scene
  // there is nowhere to add it and nothing happens.
  if (vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(this->GetDisplayNode()) || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLMarkupsPlaneDisplayNode> displayNode;
  // The node is added to the scene before its ID is read for the reference below.
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsPlaneNode::GetPlaneTypeAsString(int type)
{
  // The range is checked before the table is indexed; a type of 3 or -1 gives an empty string.
  return type >= 0 && type < PlaneType_Last ? PlaneTypeNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsPlaneNode::GetPlaneTypeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(PlaneTypeNames, static_cast<int>(std::size(PlaneTypeNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::SetPlaneType(int type)
{
  // An invalid type is ignored and keeps the current one, which lets the result of a name lookup
  // be passed in directly.
  if (type < 0 || type >= PlaneType_Last || type == this->PlaneType)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->PlaneType = type;
  // -1 stands for no limit. The new type is stored first, so that whatever reacts to the change of
  // the limit already sees it.
  this->SetMaximumNumberOfControlPoints(type == PlaneTypePointNormal ? 1 : (type == PlaneType3Points ? 3 : -1));
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsPlaneNode::GetSizeModeAsString(int mode)
{
  return mode >= 0 && mode < SizeMode_Last ? SizeModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsPlaneNode::GetSizeModeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(SizeModeNames, static_cast<int>(std::size(SizeModeNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::SetSizeMode(int mode)
{
  if (mode < 0 || mode >= SizeMode_Last || mode == this->SizeMode)
  {
    return;
  }
  // The bounds are not touched here; the mode tells the views how to treat them.
  this->SizeMode = mode;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::SetSize(double x, double y)
{
  // Negative lengths count by their magnitude: (-100, 40) gives the bounds -50, 50, -20, 20.
  x = std::fabs(x);
  y = std::fabs(y);
  const double bounds[4] = { -0.5 * x, 0.5 * x, -0.5 * y, 0.5 * y };
  // The bounds are compared as well as the size. Bounds of 0 to 100 on both axes also have the
  // size 100 by 100, and setting that size must still centre them.
  if (x == this->Size[0] && y == this->Size[1] && std::equal(bounds, bounds + 4, this->PlaneBounds))
  {
    return;
  }
  this->Size[0] = x;
  this->Size[1] = y;
  std::copy(bounds, bounds + 4, this->PlaneBounds);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::SetPlaneBounds(double xMin, double xMax, double yMin, double yMax)
{
  // Sorting each pair keeps the size from going negative: 10, -30, 0, 20 becomes -30, 10, 0, 20,
  // with a size of 40 by 20.
  const double bounds[4] = { std::min(xMin, xMax), std::max(xMin, xMax), std::min(yMin, yMax), std::max(yMin, yMax) };
  if (std::equal(bounds, bounds + 4, this->PlaneBounds))
  {
    return;
  }
  std::copy(bounds, bounds + 4, this->PlaneBounds);
  // Comparing the bounds above is enough, because the size follows from them.
  this->Size[0] = bounds[1] - bounds[0];
  this->Size[1] = bounds[3] - bounds[2];
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsPlaneNode::GetOrigin(double origin[3])
{
  // False when no point is placed; a single point is enough for any type, even while the normal is
  // still undefined.
  return OriginOfPoints(PlacedPoints(this, false), this->PlaneType, origin);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsPlaneNode::GetNormal(double normal[3])
{
  if (this->PlaneType == PlaneTypePointNormal)
  {
    // The stored normal is handed out even when the result is false for want of a defined point.
    std::copy(this->Normal, this->Normal + 3, normal);
    return this->GetNumberOfDefinedControlPoints(true) > 0;
  }
  return NormalOfPoints(PlacedPoints(this, false), this->PlaneType, this->Normal, this->NormalFlipped, normal);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsPlaneNode::GetOriginWorld(double origin[3])
{
  return OriginOfPoints(PlacedPoints(this, true), this->PlaneType, origin);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsPlaneNode::GetNormalWorld(double normal[3])
{
  // The stored normal is carried as the normal of a surface (by the inverse
  // transpose of the local linear map at the centre), as hardening does; the
  // planes of points are those of the points where they are shown, so that
  // the plane goes through them under any transform.
  double origin[3];
  // The centre is needed in node coordinates, since that is where the transform to world starts.
  if (!this->GetOrigin(origin))
  {
    return false;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  vtkKSDLTransformNode::GetTransformBetweenNodes(this->GetParentTransformNode(), nullptr, toWorld);
  double reference[3];
  // Computed for every type: it is the result for a point-normal plane and the side for a fitted
  // one. Its length does not matter for the side, as only the sign of the dot product is used.
  toWorld->TransformNormalAtPoint(origin, this->Normal, reference);
  if (this->PlaneType == PlaneTypePointNormal)
  {
    std::copy(reference, reference + 3, normal);
    // Normalised here because the transform need not keep the length at one. A normal that
    // collapses to zero makes the plane undefined.
    return this->GetNumberOfDefinedControlPoints(true) > 0 && vtkMath::Normalize(normal) > 0.0;
  }
  return NormalOfPoints(PlacedPoints(this, true), this->PlaneType, reference, this->NormalFlipped, normal);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The stored normal is the normal of point-normal planes and the side of
  // fitted ones: it turns with the points (by the rule GetNormalWorld
  // shows), or hardening a rotation would give the plane back its old
  // direction.
  double origin[3] = { 0.0, 0.0, 0.0 };
  // The result is not checked: without a placed point the normal is turned at the zero origin set
  // above.
  this->GetOrigin(origin);
  double normal[3];
  // This must come before the superclass moves the points. The centre has to be the old one, as a
  // non-linear transform turns the normal differently from place to place.
  transform->TransformNormalAtPoint(origin, this->Normal, normal);
  this->Superclass::ApplyTransform(transform);
  // A normal that collapses is dropped and the old one kept, which also avoids the error that
  // SetNormal reports for a zero vector.
  if (vtkMath::Normalize(normal) > 0.0)
  {
    this->SetNormal(normal);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::SetNormal(double x, double y, double z)
{
  double normal[3] = { x, y, z };
  // The member thus always has unit length: (0,0,5) is stored as (0,0,1). A zero vector has no
  // direction and leaves the old normal in place.
  if (vtkMath::Normalize(normal) == 0.0)
  {
    vtkErrorMacro("SetNormal: the normal has no length");
    return;
  }
  // Compared after normalising, so a different length in the same direction causes no event.
  if (std::equal(normal, normal + 3, this->Normal))
  {
    return;
  }
  std::copy(normal, normal + 3, this->Normal);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::FlipNormal()
{
  switch (this->PlaneType)
  {
    // The setter reports the change, so this case needs no Modified of its own.
    case PlaneTypePointNormal: this->SetNormal(-this->Normal[0], -this->Normal[1], -this->Normal[2]); break;
    case PlaneType3Points:
      // With fewer than three points there is no normal to reverse, and the call does nothing.
      if (this->GetNumberOfControlPoints() >= 3)
      {
        this->SwapControlPoints(1, 2);
      }
      break;
    default:
      // The flag is applied by NormalOfPoints on each query, so the reversal lasts when the points
      // move.
      this->NormalFlipped = !this->NormalFlipped;
      this->Modified();
      break;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "planeType", GetPlaneTypeAsString(this->PlaneType));
  WriteXMLAttribute(of, "sizeMode", GetSizeModeAsString(this->SizeMode));
  // The size is not written, because SetPlaneBounds works it out again on reading.
  WriteXMLAttribute(of, "planeBounds", DoublesToString(this->PlaneBounds, 4));
  WriteXMLAttribute(of, "normal", DoublesToString(this->Normal, 3));
  WriteXMLAttribute(of, "normalFlipped", BoolToString(this->NormalFlipped));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  // The type first: it sets the number of points the file's maximum is checked against.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "planeType"))
    {
      this->SetPlaneType(GetPlaneTypeFromString(a[1]));
    }
  }
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    // Shared by the bounds, which fill four values, and the normal, which fills three.
    double v[4];
    if (!strcmp(a[0], "sizeMode"))
    {
      // A mode outside the enum is ignored by the setter and the current one stays.
      this->SetSizeMode(GetSizeModeFromString(a[1]));
    }
    else if (!strcmp(a[0], "planeBounds") && StringToDoubles(a[1], v, 4) == 4)
    {
      this->SetPlaneBounds(v);
    }
    else if (!strcmp(a[0], "normal") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetNormal(v);
    }
    else if (!strcmp(a[0], "normalFlipped"))
    {
      // Set directly and not through FlipNormal, which would toggle the current state or swap
      // points.
      this->NormalFlipped = StringToBool(a[1]);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  vtkKSDLMarkupsPlaneNode* node = vtkKSDLMarkupsPlaneNode::SafeDownCast(anode);
  if (node)
  {
    // As in reading, the type goes first, so that the limit on points matches the source before
    // the superclass copies.
    this->SetPlaneType(node->PlaneType);
  }
  this->Superclass::CopyContent(anode, deepCopy);
  if (node)
  {
    this->SetSizeMode(node->SizeMode);
    this->SetPlaneBounds(node->PlaneBounds);
    this->SetNormal(node->Normal);
    this->NormalFlipped = node->NormalFlipped;
    // NormalFlipped has no setter that reports its change, so it is reported here.
    this->Modified();
  }
  this->EndModify(wasModifying);
}
