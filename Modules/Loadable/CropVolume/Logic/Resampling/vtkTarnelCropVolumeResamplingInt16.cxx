// The interpolated crop's resampling of short, unsigned short voxels.

#include "vtkTarnelCropVolumeResampleComponents.txx"

namespace vtkTarnelCropVolumeResampling
{
vtkTarnelCropVolumeResamplingInstance(short);
vtkTarnelCropVolumeResamplingInstance(unsigned short);
} // namespace vtkTarnelCropVolumeResampling
