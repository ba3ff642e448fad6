#ifndef vtkOrientedImageData_h
#define vtkOrientedImageData_h

#include "SegmentationKernelExport.h"

#include <vtkImageData.h>

class vtkMatrix4x4;

/// Image data with axis directions.
///
/// The voxel grid of a vtkImageData is placed in world space by its origin and
/// spacing only. This class adds a 3x3 direction matrix (the columns are the
/// unit directions of the I, J and K axes in world space), so that
///   world = origin + sum_i (index_i * spacing_i * direction_column_i).
/// The direction matrix of the vtkImageData base stays identity: filters run on
/// the image as if it were axis aligned, and the directions are put back on
/// their output (see CopyDirections).
///
/// A new image has origin 0, spacing 1 and identity directions.
class SEGMENTATIONKERNEL_EXPORT vtkOrientedImageData : public vtkImageData
{
public:
  static vtkOrientedImageData* New();
  vtkTypeMacro(vtkOrientedImageData, vtkImageData);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Takes the voxels over before the geometry: an observer of the image
  /// never sees an extent its voxels do not fill.
  void ShallowCopy(vtkDataObject* src) override;
  void DeepCopy(vtkDataObject* src) override;
  void Initialize() override;

  /// Copies only the directions of another oriented image (nothing when
  /// \a src is not one).
  void CopyDirections(vtkDataObject* src);

  void SetDirections(double dirs[3][3]);
  void SetDirections(double iDir[3], double jDir[3], double kDir[3]);
  void GetDirections(double dirs[3][3]);

  /// Direction matrix as a 4x4 (rotation part only, no translation).
  void SetDirectionMatrix(vtkMatrix4x4* matrix);
  void GetDirectionMatrix(vtkMatrix4x4* matrix);

  /// Image-to-world (IJK to world) matrix: directions scaled by spacing, origin
  /// as translation. Setting it decomposes the matrix into origin, spacing
  /// (lengths of the columns) and directions (normalised columns).
  void SetImageToWorldMatrix(vtkMatrix4x4* matrix);
  void GetImageToWorldMatrix(vtkMatrix4x4* matrix);
  void GetWorldToImageMatrix(vtkMatrix4x4* matrix);

  /// Sets origin, spacing and directions from another oriented image.
  void CopyGeometry(vtkOrientedImageData* src);

  /// Axis-aligned world bounds of the voxel centres of the extent, taking the
  /// directions into account (xmin, xmax, ymin, ymax, zmin, zmax). An empty
  /// image gives (1, -1, 1, -1, 1, -1).
  void GetWorldBounds(double bounds[6]);

  /// World bounds of the voxel region (corners of the voxels, half a voxel
  /// beyond the centres).
  void GetWorldVoxelRegionBounds(double bounds[6]);

  /// True when the extent holds no voxel or there are no scalars.
  bool IsEmpty();

  /// Whether an extent holds no voxel.
  static bool IsExtentEmpty(const int extent[6]);

  /// Sets every scalar to \a value (all components).
  void FillScalars(double value);

protected:
  vtkOrientedImageData();
  ~vtkOrientedImageData() override;

  double Directions[3][3];

private:
  vtkOrientedImageData(const vtkOrientedImageData&) = delete;
  void operator=(const vtkOrientedImageData&) = delete;
};

#endif
