#include "vtkOrientedGridTransform.h"
#include "vtkExtrasWarp_p.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkOrientedGridTransform);

//----------------------------------------------------------------------------
vtkOrientedGridTransform::vtkOrientedGridTransform()
{
  this->GridDirectionMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  vtkMath::Identity3x3(this->Rotation);
  vtkMath::Identity3x3(this->InverseRotation);
}

vtkOrientedGridTransform::~vtkOrientedGridTransform() = default;

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "GridDirectionMatrix:\n";
  this->GridDirectionMatrix->PrintSelf(os, indent.GetNextIndent());
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::SetGridDirectionMatrix(vtkMatrix4x4* matrix)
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

vtkMatrix4x4* vtkOrientedGridTransform::GetGridDirectionMatrix()
{
  return this->GridDirectionMatrix;
}

bool vtkOrientedGridTransform::GetGridToWorldMatrix(vtkMatrix4x4* gridToWorld)
{
  vtkImageData* grid = this->GetDisplacementGrid();
  if (!grid || !gridToWorld)
  {
    return false;
  }
  vtkExtras::GridToWorldMatrix(grid, this->GridDirectionMatrix, gridToWorld);
  return true;
}

//----------------------------------------------------------------------------
vtkAbstractTransform* vtkOrientedGridTransform::MakeTransform()
{
  return vtkOrientedGridTransform::New();
}

vtkMTimeType vtkOrientedGridTransform::GetMTime()
{
  return std::max(this->Superclass::GetMTime(), this->GridDirectionMatrix->GetMTime());
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::InternalDeepCopy(vtkAbstractTransform* transform)
{
  this->Superclass::InternalDeepCopy(transform);
  vtkOrientedGridTransform* other = vtkOrientedGridTransform::SafeDownCast(transform);
  if (other)
  {
    this->GridDirectionMatrix->DeepCopy(other->GridDirectionMatrix);
  }
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::InternalUpdate()
{
  this->Superclass::InternalUpdate();
  if (!vtkExtras::GridRotation(this->GridDirectionMatrix, this->Rotation, this->InverseRotation))
  {
    vtkErrorMacro(<< "InternalUpdate: the grid direction matrix is singular, identity used");
  }
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::WorldToGrid(const double world[3], double grid[3]) const
{
  vtkExtras::WorldToGridFrame(world, this->GridOrigin, this->InverseRotation, grid);
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::ForwardTransformPoint(const double in[3], double out[3])
{
  if (!this->GridPointer)
  {
    std::copy(in, in + 3, out);
    return;
  }
  double grid[3];
  this->WorldToGrid(in, grid);
  double moved[3];
  this->Superclass::ForwardTransformPoint(grid, moved);
  for (int k = 0; k < 3; ++k)
  {
    out[k] = in[k] + (moved[k] - grid[k]);
  }
}

void vtkOrientedGridTransform::ForwardTransformPoint(const float in[3], float out[3])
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
void vtkOrientedGridTransform::ForwardTransformDerivative(const double in[3], double out[3], double derivative[3][3])
{
  if (!this->GridPointer)
  {
    std::copy(in, in + 3, out);
    vtkMath::Identity3x3(derivative);
    return;
  }
  double grid[3];
  this->WorldToGrid(in, grid);
  double moved[3];
  double gridDerivative[3][3];
  this->Superclass::ForwardTransformDerivative(grid, moved, gridDerivative);
  vtkExtras::OrientedResult(in, grid, moved, gridDerivative, this->InverseRotation, out, derivative);
}

void vtkOrientedGridTransform::ForwardTransformDerivative(const float in[3], float out[3], float derivative[3][3])
{
  vtkExtras::WithDoubles(in, out, derivative,
    [this](const double p[3], double q[3], double d[3][3]) { this->ForwardTransformDerivative(p, q, d); });
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::InverseTransformDerivative(const double in[3], double out[3], double derivative[3][3])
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
    vtkWarningMacro(<< "InverseTransformPoint: no convergence (" << distance << "), the grid may fold");
  }
}

void vtkOrientedGridTransform::InverseTransformDerivative(const float in[3], float out[3], float derivative[3][3])
{
  vtkExtras::WithDoubles(in, out, derivative,
    [this](const double p[3], double q[3], double d[3][3]) { this->InverseTransformDerivative(p, q, d); });
}

void vtkOrientedGridTransform::InverseTransformPoint(const double in[3], double out[3])
{
  double derivative[3][3];
  this->InverseTransformDerivative(in, out, derivative);
}

void vtkOrientedGridTransform::InverseTransformPoint(const float in[3], float out[3])
{
  float derivative[3][3];
  this->InverseTransformDerivative(in, out, derivative);
}
