/*
 * Models a box by its centre, its edge lengths and flags. The centre is control point 0, which the
 * constructor creates, so the centre methods just pass on to the point methods of the superclass.
 * The edges run along the axes of the node's coordinates, and no rotation is stored: bounds and
 * face planes are computed from centre and size on each call, and a hardened transform is turned
 * into new edge lengths. Reading goes through the setters, which drop invalid types and take sizes
 * by magnitude.
 */
#include "vtkKSDLMarkupsROINode.h"

#include "vtkKSDLMarkupsROIDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"

#include <vtkDoubleArray.h>
#include <vtkAbstractTransform.h>
#include <vtkGeneralTransform.h>
#include <vtkPlanes.h>
#include <vtkPoints.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsROINode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsROINode::vtkKSDLMarkupsROINode()
{
  // The point exists from the start, though undefined, so index 0 is valid for the centre methods.
  // It is added before the limit and the fixed number are set below.
  this->AddControlPointUndefined("");
  this->ControlPoints[0].Label.clear();
  // Sets the number counter back after the point was added.
  this->LastControlPointNumber = 0;
  this->MaximumNumberOfControlPoints = 1;
  this->FixedNumberOfControlPoints = true;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsROINode::~vtkKSDLMarkupsROINode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Size: " << this->Size[0] << " " << this->Size[1] << " " << this->Size[2] << "\n";
  os << indent << "InsideOut: " << this->InsideOut << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetCenter(double center[3])
{
  // The position is read without a look at its status; a caller that needs to know whether the
  // centre is defined must ask for the status of point 0.
  this->GetNthControlPointPosition(0, center);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::SetCenter(double x, double y, double z)
{
  this->SetNthControlPointPosition(0, x, y, z);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetCenterWorld(double center[3])
{
  this->GetNthControlPointPositionWorld(0, center);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::SetCenterWorld(const double center[3])
{
  // Conversion from world to node coordinates is left to the point method.
  this->SetNthControlPointPositionWorld(0, center);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::SetSize(double x, double y, double z)
{
  // Keeps each edge non-negative, on which GetBounds relies to put the minimum before the maximum.
  x = std::fabs(x);
  y = std::fabs(y);
  z = std::fabs(z);
  // Setting the same size again, or its negative, causes no event.
  if (this->Size[0] == x && this->Size[1] == y && this->Size[2] == z)
  {
    return;
  }
  this->Size[0] = x;
  this->Size[1] = y;
  this->Size[2] = z;
  this->StorableModified();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    return;
  }
  int wasModifying = this->StartModify();
  double center[3];
  // Taken before the superclass moves the point, since the derivative is wanted at the old centre.
  this->GetCenter(center);
  // The internal call below does not bring the transform up to date by itself.
  transform->Update();
  double movedCenter[3];
  double derivative[3][3];
  // The derivative is the local linear map at the centre. For a linear transform it is the same
  // everywhere; for others the new size is an approximation around the centre.
  transform->InternalTransformDerivative(center, movedCenter, derivative);
  // Moving the centre alone would keep the edges along the old axes: a
  // hardened 90 degree turn would leave the box unturned. The new edge along
  // each axis is the extent of the transformed box along it.
  double size[3] = { 0.0, 0.0, 0.0 };
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      // For a quarter turn about Z the rows are (0,-1,0), (1,0,0) and (0,0,1), so a size of 10,
      // 20, 30 becomes 20, 10, 30. An eighth of a turn about Z makes a 10 by 10 base about 14.14
      // by 14.14, as the new box must enclose the turned one. Absolute values keep opposite signs
      // from cancelling.
      size[row] += std::fabs(derivative[row][column]) * this->Size[column];
    }
  }
  this->Superclass::ApplyTransform(transform);
  // The superclass has moved the centre; the size worked out beforehand completes the box within
  // the same modify block.
  this->SetSize(size);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetRadiusXYZ(double radius[3])
{
  for (int i = 0; i < 3; ++i)
  {
    // Half of each edge, the distance from the centre to a face.
    radius[i] = 0.5 * this->Size[i];
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetBounds(double bounds[6])
{
  double center[3];
  this->GetCenter(center);
  for (int i = 0; i < 3; ++i)
  {
    // Ordered as minimum and maximum per axis. A centre of (10,0,0) with a size of (4,6,8) gives
    // 8, 12, -3, 3, -4, 4.
    bounds[2 * i] = center[i] - 0.5 * this->Size[i];
    bounds[2 * i + 1] = center[i] + 0.5 * this->Size[i];
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetRASBounds(double bounds[6])
{
  double local[6];
  // The bounds are first taken in node coordinates and then converted, as the box is aligned with
  // the node's axes and not necessarily with those of the world.
  this->GetBounds(local);
  this->TransformBoundsToWorld(local, bounds);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::GetPlanesWorld(vtkPlanes* planes, bool insideOut)
{
  if (!planes)
  {
    return;
  }
  double center[3];
  this->GetCenter(center);
  vtkNew<vtkGeneralTransform> toWorld;
  // Without a parent the general transform stays the identity, and node coordinates are world
  // coordinates.
  if (vtkKSDLTransformNode* parent = this->GetParentTransformNode())
  {
    parent->GetTransformToWorld(toWorld);
  }
  vtkNew<vtkPoints> origins;
  vtkNew<vtkDoubleArray> normals;
  // Set before the first tuple goes in, because each inserted normal has three values.
  normals->SetNumberOfComponents(3);
  // Faces in the order -x, +x, -y, +y, -z, +z; normals point out of the box
  // (into it when insideOut).
  for (int axis = 0; axis < 3; ++axis)
  {
    // Takes the values -1 and 1, for the lower and the upper face.
    for (int side = -1; side <= 1; side += 2)
    {
      double origin[3] = { center[0], center[1], center[2] };
      // Moves from the centre of the box to the centre of the face. With a centre x of 10 and an
      // edge of 4, the two X faces lie at 8 and 12.
      origin[axis] += side * 0.5 * this->Size[axis];
      double normal[3] = { 0.0, 0.0, 0.0 };
      // The direction follows the argument; the node's own InsideOut is not consulted, so a caller
      // who wants it must pass it.
      normal[axis] = insideOut ? -side : side;
      double originWorld[3];
      double normalWorld[3];
      toWorld->TransformPoint(origin, originWorld);
      // Normals do not transform like points. Under a non-linear transform the result holds at the
      // centre of the face, so each plane touches the curved face there.
      toWorld->TransformNormalAtPoint(origin, normal, normalWorld);
      // Point and normal go in together, since vtkPlanes pairs them by index.
      origins->InsertNextPoint(originWorld);
      normals->InsertNextTuple(normalWorld);
    }
  }
  planes->SetPoints(origins);
  planes->SetNormals(normals);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  double center[3];
  this->GetCenter(center);
  WriteXMLAttribute(of, "center", DoublesToString(center, 3));
  // Stored apart from the coordinates, because an undefined centre still has numbers that would
  // otherwise read back as a placed one.
  WriteXMLAttribute(of, "centerDefined",
    this->GetNthControlPointPositionStatus(0) == PositionDefined ? "true" : "false");
  WriteXMLAttribute(of, "size", DoublesToString(this->Size, 3));
  WriteXMLAttribute(of, "insideOut", this->InsideOut ? "true" : "false");
  WriteXMLAttribute(of, "roiType", GetROITypeAsString(this->ROIType));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  double v[3];
  // Holds when the attribute is absent, so a centre given without it counts as defined.
  bool defined = true;
  bool hasCenter = false;
  double center[3] = { 0.0, 0.0, 0.0 };
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "center") && StringToDoubles(a[1], v, 3) == 3)
    {
      // Kept in its own array, since the size is parsed into the same buffer.
      std::copy(v, v + 3, center);
      hasCenter = true;
    }
    else if (!strcmp(a[0], "centerDefined"))
    {
      // Any text other than "true" means undefined.
      defined = !strcmp(a[1], "true");
    }
    else if (!strcmp(a[0], "size") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetSize(v);
    }
    else if (!strcmp(a[0], "insideOut"))
    {
      this->SetInsideOut(!strcmp(a[1], "true"));
    }
    else if (!strcmp(a[0], "roiType"))
    {
      // An unknown name gives -1, which SetROIType ignores, so the current type stays.
      this->SetROIType(GetROITypeFromString(a[1]));
    }
  }
  if (hasCenter)
  {
    // Applied after the loop, because position and status come from two attributes that may stand
    // in either order. Without a readable centre the point stays as the superclass left it.
    this->SetNthControlPointPosition(0, center, defined ? PositionDefined : PositionUndefined);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsROINode* node = vtkKSDLMarkupsROINode::SafeDownCast(anode);
  if (node)
  {
    // The centre is not set here: as a control point it is the superclass's to copy. A source of
    // another class leaves size, flag and type unchanged.
    this->SetSize(node->Size);
    this->SetInsideOut(node->InsideOut);
    this->SetROIType(node->ROIType);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::CreateDefaultDisplayNodes()
{
  // A display node of another class does not stop a ROI one from being made; a missing scene does.
  if (vtkKSDLMarkupsROIDisplayNode::SafeDownCast(this->GetDisplayNode()) || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLMarkupsROIDisplayNode> displayNode;
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsROINode::GetROITypeAsString(int type)
{
  switch (type)
  {
    case ROITypeBox: return "Box";
    case ROITypeBoundingBox: return "BoundingBox";
    // A value without a case gives an empty string, so a new type needs its own case here to be
    // written and found by name.
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsROINode::GetROITypeFromString(const char* name)
{
  // A null name ends the loop before the first comparison and gives -1. Names are taken from
  // GetROITypeAsString, so both directions agree; the comparison is case-sensitive, and "box" is
  // not found.
  for (int type = 0; name && type < ROIType_Last; ++type)
  {
    if (!strcmp(name, GetROITypeAsString(type)))
    {
      return type;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROINode::SetROIType(int type)
{
  if (type < 0 || type >= ROIType_Last || type == this->ROIType)
  {
    return;
  }
  // Changes the type alone; centre and size stay as they are.
  this->ROIType = type;
  this->Modified();
}
