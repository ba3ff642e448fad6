// The interpolated crop's resampling of int, unsigned int voxels.

#include "vtkTarnelCropVolumeResampleComponents.txx"

namespace vtkTarnelCropVolumeResampling
{
vtkTarnelCropVolumeResamplingInstance(int);
vtkTarnelCropVolumeResamplingInstance(unsigned int);
} // namespace vtkTarnelCropVolumeResampling
