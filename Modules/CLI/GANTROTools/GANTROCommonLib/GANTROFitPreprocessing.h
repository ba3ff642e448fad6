#ifndef GANTROFitPreprocessing_h
#define GANTROFitPreprocessing_h

// Masks of the registration classes in their two forms (an 8-bit mask image,
// non-zero inside, and a mask spatial object over it), and the intensity
// preparation of the registration inputs: rescaling to [0, 1] and histogram
// matching of a moving image to a fixed image.

#include "itkIO.h"
#include "itkOtsuHistogramMatchingImageFilter.h"

#include <itkImage.h>
#include <itkImageMaskSpatialObject.h>
#include <itkImageToHistogramFilter.h>
#include <itkIntensityWindowingImageFilter.h>
#include <itkSimpleDataObjectDecorator.h>
#include <itkSpatialObject.h>

#include <iostream>
#include <string>

namespace GANTROFitMasks
{
using MaskPixelType = unsigned char;
using MaskImageType = itk::Image<MaskPixelType, 3>;
using SpatialObjectType = itk::SpatialObject<3>;
using ImageMaskSpatialObjectType = itk::ImageMaskSpatialObject<3, MaskPixelType>;
} // namespace GANTROFitMasks

/// A mask spatial object over the mask image (the image is held, not
/// copied).
GANTROFitMasks::SpatialObjectType::ConstPointer ConvertMaskImageToSpatialMask(
  const GANTROFitMasks::MaskImageType::ConstPointer& mask);

/// The mask image held by an image mask spatial object. Throws the
/// toolkit's exception "Invalid mask conversation attempted." for a null
/// object or one of another kind.
GANTROFitMasks::MaskImageType::ConstPointer ExtractConstPointerToImageMaskFromImageSpatialObject(
  const GANTROFitMasks::SpatialObjectType::ConstPointer& spatialObject);

/// A new image whose intensities are those of the input mapped linearly
/// from its [minimum, maximum] onto [0, 1] (a 256-bin histogram with
/// automatic range gives both ends). The input is not changed.
template <typename TImage>
typename TImage::Pointer NormalizeImage(const typename TImage::Pointer& image)
{
  using HistogramFilterType = itk::Statistics::ImageToHistogramFilter<TImage>;
  typename HistogramFilterType::Pointer histogramFilter = HistogramFilterType::New();
  histogramFilter->SetInput(image);
  typename HistogramFilterType::HistogramSizeType size(1);
  size[0] = 256;
  histogramFilter->SetHistogramSize(size);
  histogramFilter->SetAutoMinimumMaximum(true);
  histogramFilter->SetMarginalScale(10.0);
  histogramFilter->Update();
  const typename HistogramFilterType::HistogramType* histogram = histogramFilter->GetOutput();
  const float low = static_cast<float>(histogram->Quantile(0, 0.0));
  const float high = static_cast<float>(histogram->Quantile(0, 1.0));

  using WindowType = itk::IntensityWindowingImageFilter<TImage, TImage>;
  typename WindowType::Pointer window = WindowType::New();
  window->SetInput(image);
  window->SetWindowMinimum(low);
  window->SetWindowMaximum(high);
  window->SetOutputMinimum(0.0);
  window->SetOutputMaximum(1.0);
  window->Update();
  typename TImage::Pointer result = window->GetOutput();
  result->DisconnectPipeline();
  return result;
}

/// Replaces movingImage by its histogram matched to fixedImage, each
/// histogram taken inside its mask, or over the whole image where the mask
/// is null. With a debug level of 6 or more the matched image is written as
/// debugFileName into the private debug folder.
template <typename TImage, typename TMask>
void DoHistogramEqualization(const typename TImage::Pointer& fixedImage, typename TImage::Pointer& movingImage,
  const typename TMask::ConstPointer& fixedMask, const typename TMask::ConstPointer& movingMask,
  unsigned int numberOfHistogramLevels, unsigned int numberOfMatchPoints, unsigned int debugLevel,
  const std::string& debugFileName);

#include "GANTROFitPreprocessing.hxx"

#endif
