#ifndef vtkOrientedGridTransform_h
#define vtkOrientedGridTransform_h

#include "vtkExtrasExport.h"
#include "vtkExtrasGridOrientation.h"

#include <vtkGridTransform.h>
#include <vtkSmartPointer.h>

class vtkMatrix4x4;

/// A grid transform whose displacement grid is oriented in space.
///
/// The grid point (i, j, k) lies at origin + D * (i * sx, j * sy, k * sz),
/// where origin and spacing are those of the displacement grid image and D is
/// the rotation in the upper 3x3 part of the grid direction matrix. The
/// displacement vectors are in world coordinates: a point p goes to
/// p + u(p), u interpolated in the oriented grid. Without a direction matrix
/// the transform is a plain vtkGridTransform.
class VTKEXTRAS_EXPORT vtkOrientedGridTransform : public vtkGridTransform
{
public:
  static vtkOrientedGridTransform* New();
  vtkTypeMacro(vtkOrientedGridTransform, vtkGridTransform);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Axis directions of the grid (columns of the upper 3x3 part); copied.
  /// Null resets to the identity.
  virtual void SetGridDirectionMatrix(vtkMatrix4x4* matrix);
  virtual vtkMatrix4x4* GetGridDirectionMatrix();

  /// The matrix from the (i, j, k) of the displacement grid, counted from its first
  /// point, to world (columns: axis direction times spacing, then the first
  /// point). False, with the matrix unchanged, when there is no grid.
  bool GetGridToWorldMatrix(vtkMatrix4x4* gridToWorld);

  vtkAbstractTransform* MakeTransform() override;
  vtkMTimeType GetMTime() override;

protected:
  vtkOrientedGridTransform();
  ~vtkOrientedGridTransform() override;

  vtkExtrasOrientedWarpDeclarations;

  /// Point of the axis-aligned grid frame that corresponds to a world point.
  void WorldToGrid(const double world[3], double grid[3]) const;

  vtkExtrasGridOrientation Orientation;

private:
  vtkOrientedGridTransform(const vtkOrientedGridTransform&) = delete;
  void operator=(const vtkOrientedGridTransform&) = delete;
};

#endif
