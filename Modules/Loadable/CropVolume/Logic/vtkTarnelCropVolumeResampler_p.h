#ifndef vtkTarnelCropVolumeResampler_p_h
#define vtkTarnelCropVolumeResampler_p_h

//  This file is not part of the public interface of the library.

#include <string>

class vtkImageData;
class vtkMatrix4x4;

/// The name of the function of the resampling module that returns its
/// vtkTarnelCropVolumeResampler (made once, never freed).
#define VTK_TARNEL_CROP_VOLUME_RESAMPLER_ENTRY "vtkTarnelCropVolumeResamplerEntry"

/// \brief The resampling of the interpolated crop, in a module of its own.
///
/// The module (libvtkTarnelCropVolumeModuleLogicResampling.so, beside the
/// scene library) holds the image toolkit's resampling filter and
/// interpolators for every voxel type; the logic opens it at the first
/// interpolated crop.
struct vtkTarnelCropVolumeResampler
{
  /// Resamples every component of \a input (voxel grid \a inputIJKToRAS)
  /// onto the allocated grid of \a output (\a outputIJKToInputRAS, in the
  /// input's RAS coordinates) with the interpolator \a mode (the crop
  /// parameters' interpolation modes), \a fillValue outside the input. False,
  /// with the reason in \a error, when it cannot.
  bool (*Resample)(vtkImageData* input, vtkMatrix4x4* inputIJKToRAS, vtkImageData* output,
    vtkMatrix4x4* outputIJKToInputRAS, int mode, double fillValue, std::string& error);
};

#endif
