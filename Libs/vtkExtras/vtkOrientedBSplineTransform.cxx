#include "vtkOrientedBSplineTransform.h"
#include "vtkExtrasWarp_p.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <algorithm>

vtkStandardNewMacro(vtkOrientedBSplineTransform);

//----------------------------------------------------------------------------
vtkOrientedBSplineTransform::vtkOrientedBSplineTransform()
{
  this->GridDirectionMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  vtkMath::Identity3x3(this->Rotation);
  vtkMath::Identity3x3(this->InverseRotation);
  // Inside the supported region every control point of the support exists.
  this->BorderMode = VTK_BSPLINE_ZERO;
}

vtkOrientedBSplineTransform::~vtkOrientedBSplineTransform() = default;

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "GridDirectionMatrix:\n";
  this->GridDirectionMatrix->PrintSelf(os, indent.GetNextIndent());
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::SetGridDirectionMatrix(vtkMatrix4x4* matrix)
{
  if (matrix)
  {
    this->GridDirectionMatrix->DeepCopy(matrix);
  }
  else
  {
    this->GridDirectionMatrix->Identity();
  }
  this->Modified();
}

vtkMatrix4x4* vtkOrientedBSplineTransform::GetGridDirectionMatrix()
{
  return this->GridDirectionMatrix;
}

bool vtkOrientedBSplineTransform::GetGridToWorldMatrix(vtkMatrix4x4* gridToWorld)
{
  vtkImageData* grid = this->GetCoefficientData();
  if (!grid || !gridToWorld)
  {
    return false;
  }
  vtkExtras::GridToWorldMatrix(grid, this->GridDirectionMatrix, gridToWorld);
  return true;
}

//----------------------------------------------------------------------------
vtkAbstractTransform* vtkOrientedBSplineTransform::MakeTransform()
{
  return vtkOrientedBSplineTransform::New();
}

vtkMTimeType vtkOrientedBSplineTransform::GetMTime()
{
  return std::max(this->Superclass::GetMTime(), this->GridDirectionMatrix->GetMTime());
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::InternalDeepCopy(vtkAbstractTransform* transform)
{
  this->Superclass::InternalDeepCopy(transform);
  vtkOrientedBSplineTransform* other = vtkOrientedBSplineTransform::SafeDownCast(transform);
  if (other)
  {
    this->GridDirectionMatrix->DeepCopy(other->GridDirectionMatrix);
  }
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::InternalUpdate()
{
  this->Superclass::InternalUpdate();
  if (!vtkExtras::GridRotation(this->GridDirectionMatrix, this->Rotation, this->InverseRotation))
  {
    vtkErrorMacro(<< "InternalUpdate: the grid direction matrix is singular, identity used");
  }
}

//----------------------------------------------------------------------------
bool vtkOrientedBSplineTransform::WorldToGrid(const double world[3], double grid[3]) const
{
  vtkExtras::WorldToGridFrame(world, this->GridOrigin, this->InverseRotation, grid);
  bool supported = true;
  for (int k = 0; k < 3; ++k)
  {
    // Position among the control points of this axis (0 at the first one).
    const double index = (grid[k] - this->GridOrigin[k]) / this->GridSpacing[k] - this->GridExtent[2 * k];
    const int points = this->GridExtent[2 * k + 1] - this->GridExtent[2 * k] + 1;
    if (!(index >= 1.0 && index < points - 2.0))
    {
      supported = false;
    }
  }
  return supported;
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::ForwardTransformPoint(const double in[3], double out[3])
{
  double derivative[3][3];
  this->ForwardTransformDerivative(in, out, derivative);
}

void vtkOrientedBSplineTransform::ForwardTransformPoint(const float in[3], float out[3])
{
  const double point[3] = { in[0], in[1], in[2] };
  double result[3];
  this->ForwardTransformPoint(point, result);
  for (int k = 0; k < 3; ++k)
  {
    out[k] = static_cast<float>(result[k]);
  }
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::ForwardTransformDerivative(const double in[3], double out[3], double derivative[3][3])
{
  double grid[3];
  if (!this->GridPointer || !this->WorldToGrid(in, grid))
  {
    std::copy(in, in + 3, out);
    vtkMath::Identity3x3(derivative);
    return;
  }
  double moved[3];
  double gridDerivative[3][3];
  this->Superclass::ForwardTransformDerivative(grid, moved, gridDerivative);
  vtkExtras::OrientedResult(in, grid, moved, gridDerivative, this->InverseRotation, out, derivative);
}

void vtkOrientedBSplineTransform::ForwardTransformDerivative(const float in[3], float out[3], float derivative[3][3])
{
  vtkExtras::WithDoubles(in, out, derivative,
    [this](const double p[3], double q[3], double d[3][3]) { this->ForwardTransformDerivative(p, q, d); });
}

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::InverseTransformDerivative(const double in[3], double out[3], double derivative[3][3])
{
  if (!this->GridPointer)
  {
    std::copy(in, in + 3, out);
    vtkMath::Identity3x3(derivative);
    return;
  }
  const double distance = vtkExtras::InvertWarp(in, out, derivative, this->InverseIterations, this->InverseTolerance,
    [this](const double p[3], double f[3], double jacobian[3][3]) {
      this->ForwardTransformDerivative(p, f, jacobian);
    });
  if (distance >= this->InverseTolerance)
  {
    vtkWarningMacro(<< "InverseTransformPoint: no convergence (" << distance << "), the spline may fold");
  }
}

void vtkOrientedBSplineTransform::InverseTransformDerivative(const float in[3], float out[3], float derivative[3][3])
{
  vtkExtras::WithDoubles(in, out, derivative,
    [this](const double p[3], double q[3], double d[3][3]) { this->InverseTransformDerivative(p, q, d); });
}

void vtkOrientedBSplineTransform::InverseTransformPoint(const double in[3], double out[3])
{
  double derivative[3][3];
  this->InverseTransformDerivative(in, out, derivative);
}

void vtkOrientedBSplineTransform::InverseTransformPoint(const float in[3], float out[3])
{
  float derivative[3][3];
  this->InverseTransformDerivative(in, out, derivative);
}
