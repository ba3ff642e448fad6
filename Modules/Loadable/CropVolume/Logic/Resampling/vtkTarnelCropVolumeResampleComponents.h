#ifndef vtkTarnelCropVolumeResampleComponents_h
#define vtkTarnelCropVolumeResampleComponents_h

// The resampling of the interpolated crop for one voxel type. Each type is
// compiled in a unit of its own group of types (the toolkit's filter and
// interpolators for all of them took over a minute in one unit).

#include <string>

class vtkImageData;
class vtkMatrix4x4;

namespace vtkTarnelCropVolumeResampling
{
/// The output voxels of an ITK resampling as VTK components.
template <typename T>
bool ResampleComponents(vtkImageData* input, vtkMatrix4x4* inputIJKToRAS, vtkImageData* output,
  vtkMatrix4x4* outputIJKToInputRAS, int mode, double fillValue, std::string& error);

#define vtkTarnelCropVolumeResamplingInstance(T)                                                               \
  template bool ResampleComponents<T>(vtkImageData*, vtkMatrix4x4*, vtkImageData*, vtkMatrix4x4*, int, double, \
    std::string&)
} // namespace vtkTarnelCropVolumeResampling

#endif
