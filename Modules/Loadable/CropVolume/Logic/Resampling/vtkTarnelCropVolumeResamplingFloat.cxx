// The interpolated crop's resampling of float, double voxels.

#include "vtkTarnelCropVolumeResampleComponents.txx"

namespace vtkTarnelCropVolumeResampling
{
vtkTarnelCropVolumeResamplingInstance(float);
vtkTarnelCropVolumeResamplingInstance(double);
} // namespace vtkTarnelCropVolumeResampling
