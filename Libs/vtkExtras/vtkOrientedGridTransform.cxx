/*
 * Moves points by a displacement grid that may be rotated in world space, and gives the derivative
 * of that mapping. A world point is turned into the axis-aligned grid frame, the base class
 * interpolates there, and the displacement it found is applied to the original world point.
 * Without a grid both methods act as the identity.
 */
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
vtkOrientedGridTransform::vtkOrientedGridTransform() = default;

vtkOrientedGridTransform::~vtkOrientedGridTransform() = default;

//----------------------------------------------------------------------------
void vtkOrientedGridTransform::WorldToGrid(const double world[3], double grid[3]) const
{
  this->Orientation.WorldToGrid(world, this->GridOrigin, grid);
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
    // Only the difference is used, since moved is a grid-frame point while the displacement is a
    // world vector: in (10, 0, 0), grid (0, -10, 0) and moved (0, -8, 0) give (10, 2, 0).
    out[k] = in[k] + (moved[k] - grid[k]);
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
  vtkExtras::OrientedResult(in, grid, moved, gridDerivative, this->Orientation.GetInverseRotation(), out, derivative);
}

//----------------------------------------------------------------------------
// The members both oriented warp transforms share.
vtkExtrasOrientedWarpMembers(vtkOrientedGridTransform, GetDisplacementGrid, "grid")
