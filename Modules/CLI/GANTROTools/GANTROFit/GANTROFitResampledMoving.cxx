// The moving volume of the registration tool resampled through the
// registration's transform (GANTROFitSteps.h).

#include "GANTROFitSteps.h"

#include "GenericTransformImage.h"

namespace gantro_fit
{
ImageType::Pointer ResampledMoving(const ImageType::Pointer& moving, const ImageType::Pointer& fixed,
  const itk::CompositeTransform<double, 3>* transform, float backgroundFillValue, const std::string& interpolationMode)
{
  return GenericTransformImage<ImageType>(moving, fixed.GetPointer(), transform, backgroundFillValue, interpolationMode,
    false);
}
} // namespace gantro_fit
