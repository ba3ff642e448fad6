// Reading and filtering the input images of the registration tool
// (GANTROFitSteps.h).

#include "GANTROFitSteps.h"

#include "itkIO.h"

#include <itkMedianImageFilter.h>

#include <iostream>

namespace gantro_fit
{
namespace
{
using Image4DType = itk::Image<float, 4>;
} // namespace

ImageType::Pointer ReadFrame(const std::string& fileName, int timeIndex, const char* originLabel)
{
  // A volume of fewer dimensions is read as a four-dimensional image too, its extra axis having
  // length 1, so for a three-dimensional file the frame to ask for is 0.
  Image4DType::Pointer image = itkUtil::ReadImage<Image4DType>(fileName);
  if (originLabel != nullptr)
  {
    std::cout << originLabel << image->GetOrigin() << std::endl;
  }
  return ExtractImage<Image4DType, ImageType>(image, static_cast<unsigned int>(timeIndex));
}

ImageType::Pointer MedianFiltered(const ImageType::Pointer& image, const ImageType::SizeType& radius)
{
  using MedianType = itk::MedianImageFilter<ImageType, ImageType>;
  MedianType::Pointer median = MedianType::New();
  median->SetRadius(radius);
  median->SetInput(image);
  median->Update();
  ImageType::Pointer result = median->GetOutput();
  // Cuts the result loose from the median filter, which goes away on return, so that a later
  // update of the result does not look for its source.
  result->DisconnectPipeline();
  return result;
}
} // namespace gantro_fit
