/*
 * Finds two intensity thresholds for an image from its histogram. Calculate measures the image's
 * range, lets BinCount turn it into a number of bins, has the generator fill the histogram, and
 * scans the bins in ascending order. The scan counts the occupied bins and records the first and
 * last of them; with more than two, quantiles replace that pair. ToPixel brings each result back
 * into the pixel type.
 */
#ifndef itkComputeHistogramQuantileThresholds_hxx
#define itkComputeHistogramQuantileThresholds_hxx

#include "itkComputeHistogramQuantileThresholds.h"
#include "itkScalarImagePortionToHistogramGenerator.h"

#include <itkMinimumMaximumImageFilter.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace itk
{
namespace GANTROHistogramDetail
{
/// A real value in the pixel type: rounded for floating point (by the
/// conversion), truncated toward zero for integers, kept inside the type.
template <typename TPixel>
TPixel ToPixel(double value)
{
  // Floating-point pixels skip the range checks below.
  if (std::is_floating_point<TPixel>::value)
  {
    return static_cast<TPixel>(value);
  }
  const double lowest = static_cast<double>(std::numeric_limits<TPixel>::lowest());
  const double highest = static_cast<double>(std::numeric_limits<TPixel>::max());
  // The negated comparison also catches NaN, which gives the lowest value. For unsigned char, -5
  // gives 0, 12.9 gives 12 and 300 gives 255.
  if (!(value > lowest))
  {
    return std::numeric_limits<TPixel>::lowest();
  }
  // For 64-bit types the maximum rounds up when converted to double, so a value equal to it must
  // not reach the cast.
  if (!(value < highest))
  {
    return std::numeric_limits<TPixel>::max();
  }
  return static_cast<TPixel>(value);
}

/// One bin per unit of the range: max - min + 1, formed in the pixel type
/// for floating point and in 64 bits for integers, between 1 and the cap.
template <typename TPixel>
unsigned int BinCount(TPixel minimum, TPixel maximum, unsigned int cap)
{
  double count = 0.0;
  if (std::is_floating_point<TPixel>::value)
  {
    count = static_cast<double>(static_cast<TPixel>(maximum - minimum + static_cast<TPixel>(1)));
  }
  else
  {
    // Widening first keeps the subtraction from overflowing a 32-bit pixel type. For example,
    // -1024 to 3071 gives 4096 bins.
    count = static_cast<double>(static_cast<std::int64_t>(maximum) - static_cast<std::int64_t>(minimum) + 1);
  }
  // Also true for NaN. A constant image gives a count of 1, and a float range of 0 to 0.5 gives
  // 1.5, cut to one bin below.
  if (!(count >= 1.0))
  {
    return 1;
  }
  if (count > static_cast<double>(cap))
  {
    return cap;
  }
  return static_cast<unsigned int>(count);
}
} // namespace GANTROHistogramDetail

template <typename TInputImage, typename TMaskImage>
void ComputeHistogramQuantileThresholds<TInputImage, TMaskImage>::Calculate()
{
  using MinMaxFilterType = MinimumMaximumImageFilter<InputImageType>;
  typename MinMaxFilterType::Pointer minMax = MinMaxFilterType::New();
  minMax->SetInput(this->m_Image);
  minMax->Update();
  // The range is that of the whole image, even when a mask is set, and it overwrites anything
  // given to SetImageMin or SetImageMax.
  this->m_ImageMax = minMax->GetMaximum();
  this->m_ImageMin = minMax->GetMinimum();

  using HistogramGeneratorType = Statistics::ScalarImagePortionToHistogramGenerator<InputImageType, MaskImageType>;
  typename HistogramGeneratorType::Pointer generator = HistogramGeneratorType::New();
  generator->SetInput(this->m_Image);
  // Without a mask the generator is given none, and the histogram is not restricted.
  if (this->m_BinaryPortionImage.IsNotNull())
  {
    generator->SetBinaryPortionImage(this->m_BinaryPortionImage);
  }
  generator->SetNumberOfBins(
    GANTROHistogramDetail::BinCount<InputPixelType>(this->m_ImageMin, this->m_ImageMax, MaximumNumberOfBins));
  generator->SetMarginalScale(1.0);
  generator->SetHistogramMin(this->m_ImageMin);
  generator->SetHistogramMax(this->m_ImageMax);
  generator->Compute();

  using HistogramType = typename HistogramGeneratorType::HistogramType;
  const HistogramType* histogram = generator->GetOutput();

  this->m_NumberOfValidHistogramsEntries = 0;
  for (typename HistogramType::InstanceIdentifier bin = 0; bin < histogram->Size(); ++bin)
  {
    if (histogram->GetFrequency(bin) > 0)
    {
      const InputPixelType value =
        GANTROHistogramDetail::ToPixel<InputPixelType>(std::round(histogram->GetMeasurementVector(bin)[0]));
      ++this->m_NumberOfValidHistogramsEntries;
      // Overwritten at each occupied bin, so it ends as the last one, while the lower value is set
      // only at the first. A single occupied bin makes both equal.
      this->m_UpperIntensityThresholdValue = value;
      if (this->m_NumberOfValidHistogramsEntries == 1)
      {
        this->m_LowerIntensityThresholdValue = value;
      }
    }
  }

  if (this->m_NumberOfValidHistogramsEntries <= 2)
  {
    std::cout << "Image handled with only two catgegories; effectively, binary thresholding." << std::endl;
  }
  else
  {
    // From three occupied bins on, these replace the values left by the scan. For integer pixels
    // the quantile is truncated, not rounded as in the scan: 41.7 becomes 41.
    this->m_LowerIntensityThresholdValue =
      GANTROHistogramDetail::ToPixel<InputPixelType>(histogram->Quantile(0, this->m_QuantileLowerThreshold));
    this->m_UpperIntensityThresholdValue =
      GANTROHistogramDetail::ToPixel<InputPixelType>(histogram->Quantile(0, this->m_QuantileUpperThreshold));
    std::cout << this->m_NumberOfValidHistogramsEntries << " ValidHistogramsEntries,  "
              << histogram->GetTotalFrequency() << " TotalFrequency" << std::endl;
    // The cast makes char-sized pixels print as numbers rather than characters; for floating-point
    // pixels it drops the fraction from the printout only.
    std::cout << this->m_QuantileLowerThreshold << " ---> "
              << static_cast<long long>(this->m_LowerIntensityThresholdValue) << std::endl;
    std::cout << this->m_QuantileUpperThreshold << " ---> "
              << static_cast<long long>(this->m_UpperIntensityThresholdValue) << std::endl;
  }
}

template <typename TInputImage, typename TMaskImage>
void ComputeHistogramQuantileThresholds<TInputImage, TMaskImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << "QuantileLowerThreshold " << this->m_QuantileLowerThreshold << " "
     << "QuantileUpperThreshold " << this->m_QuantileUpperThreshold << std::endl;
}
} // end namespace itk

#endif
