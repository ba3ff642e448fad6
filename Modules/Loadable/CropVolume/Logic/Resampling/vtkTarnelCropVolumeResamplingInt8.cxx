// The interpolated crop's resampling of char, signed char, unsigned char voxels.

#include "vtkTarnelCropVolumeResampleComponents.txx"

namespace vtkTarnelCropVolumeResampling
{
vtkTarnelCropVolumeResamplingInstance(char);
vtkTarnelCropVolumeResamplingInstance(signed char);
vtkTarnelCropVolumeResamplingInstance(unsigned char);
} // namespace vtkTarnelCropVolumeResampling
