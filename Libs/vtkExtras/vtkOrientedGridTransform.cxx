#include "vtkOrientedGridTransform.h"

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
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      this->Rotation[r][c] = this->GridDirectionMatrix->GetElement(r, c);
    }
  }
  if (vtkMath::Determinant3x3(this->Rotation) == 0.0)
  {
    vtkErrorMacro(<< "InternalUpdate: the grid direction matrix is singular, identity used");
    vtkMath::Identity3x3(this->Rotation);
  }
  vtkMath::Invert3x3(this->Rotation, this->InverseRotation);
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::WorldToGrid(const double world[3], double grid[3]) const
{
  const double relative[3] = { world[0] - this->GridOrigin[0], world[1] - this->GridOrigin[1],
    world[2] - this->GridOrigin[2] };
  vtkMath::Multiply3x3(this->InverseRotation, relative, grid);
  for (int k = 0; k < 3; ++k)
  {
    grid[k] += this->GridOrigin[k];
  }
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
void vtkOrientedGridTransform::ForwardTransformDerivative(
  const double in[3], double out[3], double derivative[3][3])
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
  for (int k = 0; k < 3; ++k)
  {
    out[k] = in[k] + (moved[k] - grid[k]);
    gridDerivative[k][k] -= 1.0; // du/dgrid
  }
  // d(out)/d(in) = I + du/dgrid * D^-1
  vtkMath::Multiply3x3(gridDerivative, this->InverseRotation, derivative);
  for (int k = 0; k < 3; ++k)
  {
    derivative[k][k] += 1.0;
  }
}

void vtkOrientedGridTransform::ForwardTransformDerivative(
  const float in[3], float out[3], float derivative[3][3])
{
  const double point[3] = { in[0], in[1], in[2] };
  double result[3];
  double d[3][3];
  this->ForwardTransformDerivative(point, result, d);
  for (int r = 0; r < 3; ++r)
  {
    out[r] = static_cast<float>(result[r]);
    for (int c = 0; c < 3; ++c)
    {
      derivative[r][c] = static_cast<float>(d[r][c]);
    }
  }
}

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::InverseTransformDerivative(
  const double in[3], double out[3], double derivative[3][3])
{
  if (!this->GridPointer)
  {
    std::copy(in, in + 3, out);
    vtkMath::Identity3x3(derivative);
    return;
  }
  // Newton's method on f(p) = p + u(p) - in, started from in - u(in).
  double guess[3];
  this->ForwardTransformPoint(in, guess);
  double p[3];
  for (int k = 0; k < 3; ++k)
  {
    p[k] = in[k] - (guess[k] - in[k]);
  }
  const double tolerance2 = this->InverseTolerance * this->InverseTolerance;
  double f[3];
  double jacobian[3][3];
  double bestError = VTK_DOUBLE_MAX;
  double best[3] = { p[0], p[1], p[2] };
  for (int i = 0; i < this->InverseIterations; ++i)
  {
    this->ForwardTransformDerivative(p, f, jacobian);
    double residual[3] = { f[0] - in[0], f[1] - in[1], f[2] - in[2] };
    const double error = vtkMath::Dot(residual, residual);
    if (error < bestError)
    {
      bestError = error;
      std::copy(p, p + 3, best);
    }
    if (error < tolerance2)
    {
      break;
    }
    double step[3] = { residual[0], residual[1], residual[2] };
    double a[3][3];
    for (int r = 0; r < 3; ++r)
    {
      std::copy(jacobian[r], jacobian[r] + 3, a[r]);
    }
    if (vtkMath::Determinant3x3(a) == 0.0)
    {
      break;
    }
    vtkMath::LinearSolve3x3(a, residual, step);
    for (int k = 0; k < 3; ++k)
    {
      p[k] -= step[k];
    }
  }
  if (bestError >= tolerance2)
  {
    vtkWarningMacro(<< "InverseTransformPoint: no convergence (" << std::sqrt(bestError)
                    << "), the grid may fold");
  }
  std::copy(best, best + 3, out);
  this->ForwardTransformDerivative(best, f, jacobian);
  vtkMath::Invert3x3(jacobian, derivative);
}

void vtkOrientedGridTransform::InverseTransformDerivative(
  const float in[3], float out[3], float derivative[3][3])
{
  const double point[3] = { in[0], in[1], in[2] };
  double result[3];
  double d[3][3];
  this->InverseTransformDerivative(point, result, d);
  for (int r = 0; r < 3; ++r)
  {
    out[r] = static_cast<float>(result[r]);
    for (int c = 0; c < 3; ++c)
    {
      derivative[r][c] = static_cast<float>(d[r][c]);
    }
  }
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
