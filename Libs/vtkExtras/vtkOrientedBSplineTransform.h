#ifndef vtkOrientedBSplineTransform_h
#define vtkOrientedBSplineTransform_h

#include "vtkExtrasExport.h"
#include "vtkExtrasGridOrientation.h"

#include <vtkBSplineTransform.h>
#include <vtkSmartPointer.h>

class vtkMatrix4x4;

/// A cubic B-spline transform whose control point grid is oriented in space,
/// as registration programs write them.
///
/// The control point (i, j, k) lies at origin + D * (i * sx, j * sy, k * sz),
/// where origin and spacing are those of the coefficient image and D is the
/// rotation in the upper 3x3 part of the grid direction matrix. The
/// coefficients are displacements in world coordinates: a point p goes to
/// p + sum of B(u - i) B(v - j) B(w - k) c(i, j, k) over the 4 x 4 x 4 control
/// points around its grid position (u, v, w).
///
/// A point is moved only where all its 64 control points lie in the grid,
/// that is 1 <= u < n - 2 along each axis of n control points; elsewhere the
/// transform is the identity (the convention of the files this class
/// represents).
class VTKEXTRAS_EXPORT vtkOrientedBSplineTransform : public vtkBSplineTransform
{
public:
  static vtkOrientedBSplineTransform* New();
  vtkTypeMacro(vtkOrientedBSplineTransform, vtkBSplineTransform);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Axis directions of the grid (columns of the upper 3x3 part); copied.
  /// Null resets to the identity.
  virtual void SetGridDirectionMatrix(vtkMatrix4x4* matrix);
  virtual vtkMatrix4x4* GetGridDirectionMatrix();

  /// The matrix from the (i, j, k) of the coefficient grid, counted from its first
  /// point, to world (columns: axis direction times spacing, then the first
  /// point). False, with the matrix unchanged, when there is no grid.
  bool GetGridToWorldMatrix(vtkMatrix4x4* gridToWorld);

  vtkAbstractTransform* MakeTransform() override;
  vtkMTimeType GetMTime() override;

protected:
  vtkOrientedBSplineTransform();
  ~vtkOrientedBSplineTransform() override;

  vtkExtrasOrientedWarpDeclarations;

  /// The point of the axis-aligned grid frame that corresponds to a world
  /// point; false when the point lies outside the region the grid supports.
  bool WorldToGrid(const double world[3], double grid[3]) const;

  vtkExtrasGridOrientation Orientation;

private:
  vtkOrientedBSplineTransform(const vtkOrientedBSplineTransform&) = delete;
  void operator=(const vtkOrientedBSplineTransform&) = delete;
};

#endif
