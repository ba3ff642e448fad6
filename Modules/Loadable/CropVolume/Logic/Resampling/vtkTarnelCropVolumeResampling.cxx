// The resampling of the interpolated crop: the image toolkit's resampling
// filter with the resampling tool's interpolators, for every voxel type. A
// module of its own, opened by the crop logic at the first interpolated
// crop (see vtkTarnelCropVolumeResampler_p.h). Each group of voxel types
// is compiled in a unit of its own (vtkTarnelCropVolumeResampling<Types>.cxx).

#include "vtkTarnelCropVolumeResampler_p.h"
#include "vtkTarnelCropVolumeResampleComponents.h"

#include <vtkImageData.h>
#include <vtkType.h>

namespace
{
bool Resample(vtkImageData* input, vtkMatrix4x4* inputIJKToRAS, vtkImageData* output, vtkMatrix4x4* outputIJKToInputRAS,
  int mode, double fillValue, std::string& error)
{
  switch (input->GetScalarType())
  {
    vtkTemplateMacro(return vtkTarnelCropVolumeResampling::ResampleComponents<VTK_TT>(input, inputIJKToRAS, output,
      outputIJKToInputRAS, mode, fillValue, error));
    default: error = "the input's voxel type cannot be resampled"; return false;
  }
}
} // namespace

extern "C" __attribute__((visibility("default"))) void* vtkTarnelCropVolumeResamplerEntry()
{
  static vtkTarnelCropVolumeResampler resampler = { &Resample };
  return &resampler;
}
