// The resampling step of the resample tool (GANTROResampleSteps.h).

#include "GANTROResampleSteps.h"

#include "GenericTransformImage.h"

namespace gantro_resample
{
ImageType::Pointer Resampled(const ImageType* input, const itk::ImageBase<3>* reference, const TransformType* transform,
  double defaultValue, const std::string& interpolationMode, bool binary)
{
  return GenericTransformImage<ImageType>(input, reference, transform, defaultValue, interpolationMode, binary);
}
} // namespace gantro_resample
