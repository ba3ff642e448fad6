#include "vtkKSDLROINode.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLROINode);

//----------------------------------------------------------------------------
vtkKSDLROINode::vtkKSDLROINode() = default;

//----------------------------------------------------------------------------
vtkKSDLROINode::~vtkKSDLROINode() = default;

//----------------------------------------------------------------------------
void vtkKSDLROINode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "XYZ: " << this->XYZ[0] << " " << this->XYZ[1] << " " << this->XYZ[2] << "\n";
  os << indent << "RadiusXYZ: " << this->RadiusXYZ[0] << " " << this->RadiusXYZ[1] << " " << this->RadiusXYZ[2] << "\n";
  os << indent << "Visibility: " << this->Visibility << "\n";
  os << indent << "InteractiveMode: " << this->InteractiveMode << "\n";
  os << indent << "InsideOut: " << this->InsideOut << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::SetXYZ(double x, double y, double z)
{
  if (this->XYZ[0] == x && this->XYZ[1] == y && this->XYZ[2] == z)
  {
    return;
  }
  this->XYZ[0] = x;
  this->XYZ[1] = y;
  this->XYZ[2] = z;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::SetRadiusXYZ(double rx, double ry, double rz)
{
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  rz = std::fabs(rz);
  if (this->RadiusXYZ[0] == rx && this->RadiusXYZ[1] == ry && this->RadiusXYZ[2] == rz)
  {
    return;
  }
  this->RadiusXYZ[0] = rx;
  this->RadiusXYZ[1] = ry;
  this->RadiusXYZ[2] = rz;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::GetBounds(double bounds[6])
{
  for (int i = 0; i < 3; ++i)
  {
    bounds[2 * i] = this->XYZ[i] - this->RadiusXYZ[i];
    bounds[2 * i + 1] = this->XYZ[i] + this->RadiusXYZ[i];
  }
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::ApplyTransformMatrix(vtkMatrix4x4* transformMatrix)
{
  if (!transformMatrix)
  {
    return;
  }
  // The centre moves with the matrix; the box stays aligned with the RAS
  // axes and becomes the smallest one holding the transformed box.
  double center[4] = { this->XYZ[0], this->XYZ[1], this->XYZ[2], 1.0 };
  double moved[4];
  transformMatrix->MultiplyPoint(center, moved);
  double radius[3];
  for (int row = 0; row < 3; ++row)
  {
    radius[row] = 0.0;
    for (int axis = 0; axis < 3; ++axis)
    {
      radius[row] += std::fabs(transformMatrix->GetElement(row, axis)) * this->RadiusXYZ[axis];
    }
  }
  int wasModifying = this->StartModify();
  this->SetXYZ(moved[0], moved[1], moved[2]);
  this->SetRadiusXYZ(radius);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "xyz", DoublesToString(this->XYZ, 3));
  WriteXMLAttribute(of, "radiusXYZ", DoublesToString(this->RadiusXYZ, 3));
  WriteXMLAttribute(of, "visibility", std::to_string(this->Visibility));
  WriteXMLAttribute(of, "interactiveMode", std::to_string(this->InteractiveMode));
  WriteXMLAttribute(of, "insideOut", std::to_string(this->InsideOut));
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  double v[3];
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "xyz") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetXYZ(v);
    }
    else if (!strcmp(a[0], "radiusXYZ") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetRadiusXYZ(v);
    }
    else if (!strcmp(a[0], "visibility"))
    {
      this->SetVisibility(atoi(a[1]));
    }
    else if (!strcmp(a[0], "interactiveMode"))
    {
      this->SetInteractiveMode(atoi(a[1]));
    }
    else if (!strcmp(a[0], "insideOut"))
    {
      this->SetInsideOut(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLROINode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLROINode* node = vtkKSDLROINode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetXYZ(node->XYZ);
  this->SetRadiusXYZ(node->RadiusXYZ);
  this->SetVisibility(node->Visibility);
  this->SetInteractiveMode(node->InteractiveMode);
  this->SetInsideOut(node->InsideOut);
  this->EndModify(wasModifying);
}
