/*
 * Measures the angle at the second of three control points and publishes it as the measurement
 * named "angle". ComputeAngle() does the geometry for both GetAngleDegrees() and the measurement
 * update, so the two agree. Mode and rotation axis are its settings; their setters refresh the
 * measurements before reporting the change, and reading and copying go through the same setters.
 */
#include "vtkKSDLMarkupsAngleNode.h"

#include "vtkKSDLMeasurement.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsAngleNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsAngleNode::vtkKSDLMarkupsAngleNode()
{
  this->MaximumNumberOfControlPoints = 3;
  vtkNew<vtkKSDLMeasurement> angle;
  angle->SetName("angle");
  angle->SetUnits("deg");
  angle->SetPrintFormat("%3.1f%s");
  // UpdateMeasurementsInternal() finds this measurement by the name "angle", so the two strings
  // must stay the same.
  this->AddMeasurement(angle);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeAsString(int mode)
{
  switch (mode)
  {
    case Minimal: return "Minimal";
    case OrientedSigned: return "OrientedSigned";
    case OrientedPositive: return "OrientedPositive";
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeFromString(const char* name)
{
  // A null name skips the loop and gives -1, as an unknown name does. SetAngleMeasurementMode()
  // ignores -1, so an unknown mode in a scene leaves the present one in place.
  for (int mode = 0; name && mode < AngleMeasurementMode_Last; ++mode)
  {
    if (!strcmp(name, GetAngleMeasurementModeAsString(mode)))
    {
      return mode;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::SetAngleMeasurementMode(int mode)
{
  if (mode < 0 || mode >= AngleMeasurementMode_Last || mode == this->AngleMeasurementMode)
  {
    return;
  }
  this->AngleMeasurementMode = mode;
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::SetOrientationRotationAxis(double x, double y, double z)
{
  double axis[3] = { x, y, z };
  // Normalize() scales the axis in place and returns its former length, so 0 means there is no
  // direction to use. The comparison below sees the unit vector: (0, 0, 2) becomes (0, 0, 1) and
  // changes nothing on a node with the default axis.
  if (vtkMath::Normalize(axis) == 0.0)
  {
    vtkErrorMacro("SetOrientationRotationAxis: the axis has no length");
    return;
  }
  if (std::equal(axis, axis + 3, this->OrientationRotationAxis))
  {
    return;
  }
  std::copy(axis, axis + 3, this->OrientationRotationAxis);
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsAngleNode::ComputeAngle(double& degrees)
{
  degrees = 0.0;
  double p0[3], p1[3], p2[3];
  if (!this->GetDefinedPointWorld(0, p0) || !this->GetDefinedPointWorld(1, p1) || !this->GetDefinedPointWorld(2, p2))
  {
    return false;
  }
  double a[3], b[3];
  // Both arms start at the vertex p1; the order of the points decides the sign in the oriented
  // modes.
  vtkMath::Subtract(p0, p1, a);
  vtkMath::Subtract(p2, p1, b);
  // A point lying on the vertex leaves an arm without direction, so the angle counts as undefined
  // and not as 0 degrees.
  if (vtkMath::Norm(a) == 0.0 || vtkMath::Norm(b) == 0.0)
  {
    return false;
  }
  // atan2 of |a x b| and a.b keeps precision for angles near 0 and 180.
  double cross[3];
  vtkMath::Cross(a, b, cross);
  // The norm is not negative, so the result lies between 0 and 180. Arms (1, 0, 0) and (0, 1, 0)
  // have the cross product (0, 0, 1) and dot product 0, which gives 90.
  const double minimal = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Norm(cross), vtkMath::Dot(a, b)));
  if (this->AngleMeasurementMode == Minimal)
  {
    degrees = minimal;
    return true;
  }
  // The cross product points along the axis for a counterclockwise turn about it. With the default
  // axis, arms (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), so the signed angle is
  // -90 and the positive one 270. A dot product of 0 counts as positive, so opposite arms give 180
  // and not -180.
  const double sign = vtkMath::Dot(cross, this->OrientationRotationAxis) < 0.0 ? -1.0 : 1.0;
  degrees = sign * minimal;
  if (this->AngleMeasurementMode == OrientedPositive && degrees < 0.0)
  {
    degrees += 360.0;
  }
  return true;
}

//----------------------------------------------------------------------------
double vtkKSDLMarkupsAngleNode::GetAngleDegrees()
{
  double degrees = 0.0;
  // The return value can be ignored because ComputeAngle() sets degrees to 0 before any early
  // exit.
  this->ComputeAngle(degrees);
  return degrees;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::UpdateMeasurementsInternal()
{
  double degrees = 0.0;
  const bool defined = this->ComputeAngle(degrees);
  // The defined flag lets the measurement tell a missing angle from a real one of 0 degrees.
  this->SetMeasurementValue("angle", defined, degrees);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "angleMeasurementMode", GetAngleMeasurementModeAsString(this->AngleMeasurementMode));
  WriteXMLAttribute(of, "orientationRotationAxis", DoublesToString(this->OrientationRotationAxis, 3));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v[3];
    if (!strcmp(a[0], "angleMeasurementMode"))
    {
      this->SetAngleMeasurementMode(GetAngleMeasurementModeFromString(a[1]));
    }
    else if (!strcmp(a[0], "orientationRotationAxis") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetOrientationRotationAxis(v[0], v[1], v[2]);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsAngleNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsAngleNode* node = vtkKSDLMarkupsAngleNode::SafeDownCast(anode);
  if (node)
  {
    this->SetAngleMeasurementMode(node->AngleMeasurementMode);
    this->SetOrientationRotationAxis(node->OrientationRotationAxis[0], node->OrientationRotationAxis[1],
      node->OrientationRotationAxis[2]);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsAngleNode::~vtkKSDLMarkupsAngleNode() = default;
