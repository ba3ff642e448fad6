/*
 * Applies a cubic B-spline displacement to world points through a control grid turned in space.
 * ForwardTransformDerivative does the work: WorldToGrid turns the point into the axis-aligned
 * frame and checks its support, the superclass evaluates the spline there, and OrientedResult
 * carries the outcome back to world. The macro at the end adds the float forms and the inverse,
 * which iterates on this forward method.
 */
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
  // Inside the supported region every control point of the support exists.
  this->BorderMode = VTK_BSPLINE_ZERO;
}

vtkOrientedBSplineTransform::~vtkOrientedBSplineTransform() = default;

//----------------------------------------------------------------------------
bool vtkOrientedBSplineTransform::WorldToGrid(const double world[3], double grid[3]) const
{
  this->Orientation.WorldToGrid(world, this->GridOrigin, grid);
  bool supported = true;
  for (int k = 0; k < 3; ++k)
  {
    // Position among the control points of this axis (0 at the first one).
    const double index = (grid[k] - this->GridOrigin[k]) / this->GridSpacing[k] - this->GridExtent[2 * k];
    const int points = this->GridExtent[2 * k + 1] - this->GridExtent[2 * k] + 1;
    // The cubic support runs from floor(index) - 1 to floor(index) + 2. With 5 points (0 to 4),
    // index 2.9 uses points 1 to 4 and passes, while 3.0 would need point 5. Fewer than 4 points
    // support nothing. The negated form also rejects a NaN index.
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

//----------------------------------------------------------------------------
void vtkOrientedBSplineTransform::ForwardTransformDerivative(const double in[3], double out[3], double derivative[3][3])
{
  double grid[3];
  // The pointer is tested first, so WorldToGrid does not use the grid's spacing and extent when
  // there is no grid.
  if (!this->GridPointer || !this->WorldToGrid(in, grid))
  {
    std::copy(in, in + 3, out);
    vtkMath::Identity3x3(derivative);
    return;
  }
  double moved[3];
  double gridDerivative[3][3];
  this->Superclass::ForwardTransformDerivative(grid, moved, gridDerivative);
  vtkExtras::OrientedResult(in, grid, moved, gridDerivative, this->Orientation.GetInverseRotation(), out, derivative);
}

//----------------------------------------------------------------------------
// The members both oriented warp transforms share.
vtkExtrasOrientedWarpMembers(vtkOrientedBSplineTransform, GetCoefficientData, "spline")
