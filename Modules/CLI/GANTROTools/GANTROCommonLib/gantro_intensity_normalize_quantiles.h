#ifndef gantro_intensity_normalize_quantiles_h
#define gantro_intensity_normalize_quantiles_h

// Percentile rescaling: maps the intensities of an image linearly so that
// two quantiles of its intensity distribution land on two target values,
// optionally clamped to the output range.

#include <itkImage.h>
#include <itkImageToHistogramFilter.h>
#include <itkMinimumMaximumImageFilter.h>
#include <itkStatisticsImageFilter.h>
#include <itkUnaryGeneratorImageFilter.h>

#include <cmath>
#include <iostream>
#include <limits>

namespace GANTROIntensityNormalizeDetail
{
/// Truncation toward zero into the output type, kept inside its range (a
/// value outside it has no meaning there; NaN gives 0).
template <typename TOutput>
inline TOutput TruncatedSaturated(double value)
{
  if (!(value > static_cast<double>(std::numeric_limits<TOutput>::lowest())))
  {
    return std::numeric_limits<TOutput>::lowest();
  }
  if (!(value < static_cast<double>(std::numeric_limits<TOutput>::max())))
  {
    return std::isnan(value) ? TOutput(0) : std::numeric_limits<TOutput>::max();
  }
  return static_cast<TOutput>(value);
}
} // namespace GANTROIntensityNormalizeDetail

/// The rescaled image, of the output image type, on the input's grid; null
/// after a message on the error stream when the percentiles or the output
/// intensities are not in increasing order, when the two quantiles of the
/// input coincide (a constant image: no line through them), or when the
/// statistics or the histogram cannot be computed. With relative set, the
/// targets are the percentiles of the output range instead of its ends.
template <typename TInputImage, typename TOutputImage>
typename TOutputImage::Pointer gantro_intensity_normalize_quantiles(typename TInputImage::Pointer image,
  double lowerPercentile, double upperPercentile, double lowerOutputIntensity, double upperOutputIntensity, bool clip,
  bool relative, bool diagnostics)
{
  using OutputPixelType = typename TOutputImage::PixelType;
  typename TOutputImage::Pointer nothing;
  if (!(lowerPercentile < upperPercentile))
  {
    std::cerr << "ERROR: --upperPercentile must be greater than --lowerPercentile" << std::endl;
    return nothing;
  }
  if (!(lowerOutputIntensity < upperOutputIntensity))
  {
    std::cerr << "ERROR: --upperOutputIntensity must be greater than --lowerOutputIntensity" << std::endl;
    return nothing;
  }

  using StatisticsType = itk::StatisticsImageFilter<TInputImage>;
  typename StatisticsType::Pointer statistics = StatisticsType::New();
  statistics->SetInput(image);
  try
  {
    statistics->Update();
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Stats Filter Error: " << e << std::endl;
    return nothing;
  }
  const double minimum = statistics->GetMinimum();
  const double maximum = statistics->GetMaximum();

  using HistogramFilterType = itk::Statistics::ImageToHistogramFilter<TInputImage>;
  typename HistogramFilterType::Pointer histogramFilter = HistogramFilterType::New();
  typename HistogramFilterType::HistogramSizeType size(1);
  size.Fill(1000);
  typename HistogramFilterType::HistogramMeasurementVectorType binMinimum(1);
  binMinimum.Fill(minimum);
  typename HistogramFilterType::HistogramMeasurementVectorType binMaximum(1);
  binMaximum.Fill(maximum);
  histogramFilter->SetInput(image);
  histogramFilter->SetHistogramSize(size);
  histogramFilter->SetHistogramBinMinimum(binMinimum);
  histogramFilter->SetHistogramBinMaximum(binMaximum);
  double lowQuantile = 0.0;
  double highQuantile = 0.0;
  try
  {
    histogramFilter->Update();
    lowQuantile = histogramFilter->GetOutput()->Quantile(0, lowerPercentile);
    highQuantile = histogramFilter->GetOutput()->Quantile(0, upperPercentile);
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Histogram Error: " << e << std::endl;
    return nothing;
  }
  if (!(highQuantile > lowQuantile))
  {
    std::cerr << "ERROR: the intensities at the lower and upper percentiles (" << lowQuantile << " and " << highQuantile
              << ") do not differ: the image cannot be rescaled by its percentiles" << std::endl;
    return nothing;
  }

  double lowTarget = lowerOutputIntensity;
  double highTarget = upperOutputIntensity;
  if (relative)
  {
    const double range = upperOutputIntensity - lowerOutputIntensity;
    lowTarget = lowerOutputIntensity + lowerPercentile * range;
    highTarget = lowerOutputIntensity + upperPercentile * range;
  }
  const double scale = (highTarget - lowTarget) / (highQuantile - lowQuantile);
  const double offset = highTarget - highQuantile * scale;
  if (diagnostics)
  {
    std::cout << "Input range: " << minimum << " " << maximum << ", mean " << statistics->GetMean() << std::endl;
    std::cout << "Quantiles " << lowerPercentile << " and " << upperPercentile << ": " << lowQuantile << " "
              << highQuantile << std::endl;
    std::cout << "Mapping: value * " << scale << " + " << offset << (clip ? ", clipped to [" : "")
              << (clip ? std::to_string(lowerOutputIntensity) + ", " + std::to_string(upperOutputIntensity) + "]" : "")
              << std::endl;
  }

  using GeneratorType = itk::UnaryGeneratorImageFilter<TInputImage, TOutputImage>;
  typename GeneratorType::Pointer generator = GeneratorType::New();
  if (clip)
  {
    generator->SetFunctor([scale, offset, upperOutputIntensity, lowerOutputIntensity](
                            const typename TInputImage::PixelType& x) -> OutputPixelType {
      double v = static_cast<double>(x) * scale + offset;
      if (v > upperOutputIntensity)
      {
        v = upperOutputIntensity;
      }
      else if (v < lowerOutputIntensity)
      {
        v = lowerOutputIntensity;
      }
      return GANTROIntensityNormalizeDetail::TruncatedSaturated<OutputPixelType>(v);
    });
  }
  else
  {
    generator->SetFunctor([scale, offset](const typename TInputImage::PixelType& x) -> OutputPixelType {
      return GANTROIntensityNormalizeDetail::TruncatedSaturated<OutputPixelType>(
        static_cast<double>(x) * scale + offset);
    });
  }
  generator->SetInput(image);
  generator->Update();
  typename TOutputImage::Pointer result = generator->GetOutput();
  result->DisconnectPipeline();
  if (diagnostics)
  {
    using MinMaxType = itk::MinimumMaximumImageFilter<TOutputImage>;
    typename MinMaxType::Pointer range = MinMaxType::New();
    range->SetInput(result);
    range->Update();
    std::cout << "Output range: " << static_cast<double>(range->GetMinimum()) << " "
              << static_cast<double>(range->GetMaximum()) << std::endl;
  }
  return result;
}

#endif
