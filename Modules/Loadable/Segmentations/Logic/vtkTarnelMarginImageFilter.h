#ifndef vtkTarnelMarginImageFilter_h
#define vtkTarnelMarginImageFilter_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkImageAlgorithm.h>

/// \brief Grows or shrinks a binary labelmap by a distance in mm.
///
/// The input holds a segment as voxels above 0 (first component). With a
/// positive Margin the output (unsigned char, 0 and 1) holds the voxels whose
/// centres lie within Margin mm of a voxel of the segment; with a negative
/// one the voxels of the segment farther than -Margin mm from every voxel
/// outside it (what lies beyond the input's extent is outside). Distances
/// are Euclidean with VoxelSize along each index axis (the grid's spacing;
/// an oriented grid keeps its directions outside the image); with PlaneAxis
/// (0, 1 or 2) only distances within the index planes across that axis
/// count.
///
/// The output's extent is the input's padded by the margin's voxels along
/// each axis (floor(|Margin| / size), none along PlaneAxis): no voxel
/// farther than that lies within the margin. The distances are worked out
/// one axis after the other, each voxel taking the least of its neighbours'
/// along the axis (within the margin's voxels) plus their squared offset, in
/// the order and arithmetic of a separable squared distance, so that a
/// distance equal to the margin counts as within it (to 1e-9 relative).
///
/// Memory: one double a voxel of the output's extent besides the output.
/// Progress is reported as the passes go on; AbortExecute stops the filter
/// (its output then holds no voxels).
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelMarginImageFilter : public vtkImageAlgorithm
{
public:
  static vtkTarnelMarginImageFilter* New();
  vtkTypeMacro(vtkTarnelMarginImageFilter, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Grow (above 0) or shrink (below 0) by this many mm.
  vtkSetMacro(Margin, double);
  vtkGetMacro(Margin, double);
  /// Size of a voxel along each index axis, mm (1, 1, 1 by default).
  vtkSetVector3Macro(VoxelSize, double);
  vtkGetVector3Macro(VoxelSize, double);
  /// The index axis across whose planes alone distances count; -1 (the
  /// default) for distances in 3D.
  vtkSetClampMacro(PlaneAxis, int, -1, 2);
  vtkGetMacro(PlaneAxis, int);

  /// The margin in voxels along each axis for these settings (the output is
  /// padded by as much).
  void GetMarginVoxels(int voxels[3]);

protected:
  vtkTarnelMarginImageFilter() = default;
  ~vtkTarnelMarginImageFilter() override = default;

  int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  double Margin = 0.0;
  double VoxelSize[3] = { 1.0, 1.0, 1.0 };
  int PlaneAxis = -1;

private:
  vtkTarnelMarginImageFilter(const vtkTarnelMarginImageFilter&) = delete;
  void operator=(const vtkTarnelMarginImageFilter&) = delete;
};

#endif
