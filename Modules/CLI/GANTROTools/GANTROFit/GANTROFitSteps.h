#ifndef GANTROFitSteps_h
#define GANTROFitSteps_h

// The image steps of the registration tool around the registration, each
// group compiled in a unit of its own (with the tool's entry point in one
// unit it took over a minute to compile): reading and filtering the input
// images (GANTROFitImages.cxx), the automatic mask (GANTROFitMask.cxx), the
// resampled moving volume (GANTROFitResampledMoving.cxx) and its writing in
// the chosen voxel type (GANTROFitOutputVolume.cxx).

#include <itkCompositeTransform.h>
#include <itkImage.h>
#include <itkSpatialObject.h>

#include <string>

namespace gantro_fit
{
using ImageType = itk::Image<float, 3>;
using SpatialObjectType = itk::SpatialObject<3>;

/// The frame of a volume of up to four dimensions (the time index of a
/// four-dimensional one), after its origin on standard output when
/// originLabel is given.
ImageType::Pointer ReadFrame(const std::string& fileName, int timeIndex, const char* originLabel);

/// The image median-filtered with the given radius.
ImageType::Pointer MedianFiltered(const ImageType::Pointer& image, const ImageType::SizeType& radius);

/// The automatic foreground mask of the image.
SpatialObjectType::ConstPointer AutomaticMask(const ImageType::Pointer& image, double closingSize, double dilateSize);

/// The moving volume resampled onto the fixed volume's grid through the
/// registration's transform.
ImageType::Pointer ResampledMoving(const ImageType::Pointer& moving, const ImageType::Pointer& fixed,
  const itk::CompositeTransform<double, 3>* transform, float backgroundFillValue, const std::string& interpolationMode);

/// Writes the resampled volume in the voxel type named ("float", "short",
/// "ushort", "int", "uint", "uchar"), scaled to the type's range or
/// rounded; false for a name that is none of the six.
bool WriteOutputVolume(const ImageType::Pointer& image, const std::string& fileName, const std::string& pixelType,
  bool scale);
} // namespace gantro_fit

#endif
