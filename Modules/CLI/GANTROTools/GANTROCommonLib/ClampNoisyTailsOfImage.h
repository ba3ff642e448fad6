#ifndef ClampNoisyTailsOfImage_h
#define ClampNoisyTailsOfImage_h

// Robust intensity range of an image (a small fraction of the darkest and
// brightest voxels ignored), optionally inside a mask spatial object, and an
// image copy clamped to that range.

#include <itkImageDuplicator.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIterator.h>
#include <itkMacro.h>
#include <itkSpatialObject.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

/// The straight line through the intensities at the quantiles a and 1 - a
/// of the sampled voxels (those whose centre lies inside the mask, or all),
/// extended to the quantiles 0 and 1, limited to the observed range; and the
/// mean of the sampled values inside that range. The tail fraction must lie
/// in [0, 0.5); other values raise the toolkit's exception. A mask that
/// holds no voxel centre gives the range 0 to 0 and a mean of NaN.
/// Returns the number of sampled voxels.
template <typename TImage, typename TMaskSpatialObject>
std::size_t ComputeRobustMinMaxMean(const float Qalpha, typename TImage::ConstPointer image,
  typename TMaskSpatialObject::ConstPointer mask, float& minValue, float& maxValue, float& meanValue)
{
  if (!(Qalpha >= 0.0f && Qalpha < 0.5f))
  {
    itkGenericExceptionMacro(<< "The tail fraction " << Qalpha << " does not lie in [0, 0.5)");
  }
  minValue = std::numeric_limits<float>::max();
  maxValue = std::numeric_limits<float>::lowest();
  std::vector<float> sample;
  sample.reserve(image->GetBufferedRegion().GetNumberOfPixels());
  itk::ImageRegionConstIteratorWithIndex<TImage> it(image, image->GetBufferedRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    if (mask.IsNotNull())
    {
      typename TImage::PointType point;
      image->TransformIndexToPhysicalPoint(it.GetIndex(), point);
      if (!mask->IsInsideInObjectSpace(point))
      {
        continue;
      }
    }
    const float value = static_cast<float>(it.Get());
    minValue = std::min(minValue, value);
    maxValue = std::max(maxValue, value);
    sample.push_back(value);
  }
  if (sample.empty())
  {
    minValue = 0.0f;
    maxValue = 0.0f;
    meanValue = std::numeric_limits<float>::quiet_NaN();
    std::cout << "PreFix Range: no voxel sampled" << std::endl;
    return 0;
  }

  // The two order statistics a full sort would give.
  const float n = static_cast<float>(sample.size());
  const std::size_t last = sample.size() - 1;
  const std::size_t lowIndex = std::min(last, static_cast<std::size_t>(n * Qalpha));
  const std::size_t highIndex = std::min(last, static_cast<std::size_t>((1.0f - Qalpha) * n));
  std::nth_element(sample.begin(), sample.begin() + lowIndex, sample.end());
  const float lowQuantile = sample[lowIndex];
  std::nth_element(sample.begin(), sample.begin() + highIndex, sample.end());
  const float highQuantile = sample[highIndex];

  const float slope = (highQuantile - lowQuantile) / ((1.0f - Qalpha) - Qalpha);
  std::cout << " Quantile Fixed Points " << Qalpha << ": " << lowQuantile << " " << highQuantile << " slope: " << slope
            << std::endl;
  const float low = lowQuantile - Qalpha * slope;
  const float high = slope + low;
  std::cout << " Quantile Range"
            << ": " << low << " " << high << std::endl;
  std::cout << "PreFix Range: " << minValue << " " << maxValue << std::endl;
  minValue = std::max(minValue, low);
  maxValue = std::min(maxValue, high);
  std::cout << "PostFix Range: " << minValue << " " << maxValue << std::endl;

  float sum = 0.0f;
  float count = 0.0f;
  for (const float value : sample)
  {
    if (value >= minValue && value <= maxValue)
    {
      sum += value;
      count += 1.0f;
    }
  }
  meanValue = sum / count;
  return sample.size();
}

/// A copy of the image with every voxel clamped to the robust range that
/// ComputeRobustMinMaxMean finds (the statistics inside the mask, the clamp
/// everywhere). A mask that holds no voxel centre leaves the copy unclamped.
template <typename TImage, typename TMaskSpatialObject>
typename TImage::Pointer ClampNoisyTailsOfImage(const float m_RemoveIntensityOutliers,
  typename TImage::ConstPointer image, typename TMaskSpatialObject::ConstPointer mask)
{
  using DuplicatorType = itk::ImageDuplicator<TImage>;
  typename DuplicatorType::Pointer duplicator = DuplicatorType::New();
  duplicator->SetInputImage(image);
  duplicator->Update();
  typename TImage::Pointer copy = duplicator->GetOutput();

  float minValue = 0.0f;
  float maxValue = 0.0f;
  float meanValue = 0.0f;
  const std::size_t sampled = ComputeRobustMinMaxMean<TImage, TMaskSpatialObject>(m_RemoveIntensityOutliers,
    copy.GetPointer(), mask, minValue, maxValue, meanValue);
  if (sampled == 0)
  {
    // Without statistics there is no range to clamp to.
    std::cout << "No voxel inside the mask: intensities left unclamped" << std::endl;
    return copy;
  }

  const typename TImage::PixelType upper = static_cast<typename TImage::PixelType>(maxValue);
  const typename TImage::PixelType lower = static_cast<typename TImage::PixelType>(minValue);
  itk::ImageRegionIterator<TImage> it(copy, copy->GetBufferedRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    if (it.Get() > upper)
    {
      it.Set(upper);
    }
    if (it.Get() < lower)
    {
      it.Set(lower);
    }
  }
  return copy;
}

#endif
