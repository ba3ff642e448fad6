// The automatic foreground mask of the registration tool (GANTROFitSteps.h).

#include "GANTROFitSteps.h"

#include "itkGANTROROIAutoImageFilter.h"

namespace gantro_fit
{
namespace
{
using MaskImageType = itk::Image<unsigned char, 3>;
} // namespace

SpatialObjectType::ConstPointer AutomaticMask(const ImageType::Pointer& image, double closingSize, double dilateSize)
{
  using ROIAutoType = itk::GANTROROIAutoImageFilter<ImageType, MaskImageType>;
  ROIAutoType::Pointer roiAuto = ROIAutoType::New();
  roiAuto->SetInput(image);
  roiAuto->SetClosingSize(closingSize);
  roiAuto->SetDilateSize(dilateSize);
  roiAuto->Update();
  // The smart pointer takes its own reference to the mask while roiAuto still exists, so the mask
  // outlives the filter at the end of this function.
  SpatialObjectType::ConstPointer mask = roiAuto->GetSpatialObjectROI().GetPointer();
  return mask;
}
} // namespace gantro_fit
