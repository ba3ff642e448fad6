// The interpolated crop's resampling of long, unsigned long, long long, unsigned long long voxels.

#include "vtkTarnelCropVolumeResampleComponents.txx"

namespace vtkTarnelCropVolumeResampling
{
vtkTarnelCropVolumeResamplingInstance(long);
vtkTarnelCropVolumeResamplingInstance(unsigned long);
vtkTarnelCropVolumeResamplingInstance(long long);
vtkTarnelCropVolumeResamplingInstance(unsigned long long);
} // namespace vtkTarnelCropVolumeResampling
