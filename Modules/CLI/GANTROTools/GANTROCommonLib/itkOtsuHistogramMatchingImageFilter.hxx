/*
 * Rewrites the source voxels through a lookup built from two histograms. Before the workers start,
 * both inputs are measured, their histograms filled, and matched quantiles and slopes stored in
 * m_QuantileTable and m_Gradients. The workers only read that shared state while writing their own
 * output regions. Afterwards the output is measured the same way and its quantiles fill the third
 * table row. The order matters, since later steps use members set by earlier ones.
 */
#ifndef itkOtsuHistogramMatchingImageFilter_hxx
#define itkOtsuHistogramMatchingImageFilter_hxx

#include "ClampNoisyTailsOfImage.h"
#include "itkOtsuHistogramMatchingImageFilter.h"

#include <itkImageRegionConstIterator.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIterator.h>
#include <itkProgressReporter.h>

namespace itk
{
// The histograms exist from construction, so their getters have an object to return before the
// first run. A 3 by 3 table and two slopes fit the default of one match point;
// BeforeThreadedGenerateData resizes both on each run.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::OtsuHistogramMatchingImageFilter()
  : m_SourceHistogram(HistogramType::New())
  , m_ReferenceHistogram(HistogramType::New())
  , m_OutputHistogram(HistogramType::New())
  , m_QuantileTable(3, 3, 0.0)
  , m_Gradients(2)
{
  this->SetNumberOfRequiredInputs(2);
  this->m_Gradients.Fill(0.0);
  // Each worker receives a fixed output region and its thread identifier.
  this->DynamicMultiThreadingOff();
}

template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::SetReferenceImage(
  const InputImageType* reference)
{
  this->ProcessObject::SetNthInput(1, const_cast<InputImageType*>(reference));
}

template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
auto OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::GetReferenceImage()
  -> const InputImageType*
{
  if (this->GetNumberOfInputs() < 2)
  {
    return nullptr;
  }
  const InputImageType* reference = dynamic_cast<const InputImageType*>(this->ProcessObject::GetInput(1));
  if (reference == nullptr)
  {
    itkGenericExceptionMacro(<< "Invalid mask converstion attempted.");
  }
  return reference;
}

// Statistics over part of an image would change the mapping, so the inputs are asked for in full.
// The superclass call comes first because it sets requested regions of its own, which the loop
// then replaces.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::GenerateInputRequestedRegion()
{
  Superclass::GenerateInputRequestedRegion();
  for (unsigned int idx = 0; idx < this->GetNumberOfIndexedInputs(); ++idx)
  {
    InputImageType* input = dynamic_cast<InputImageType*>(this->ProcessObject::GetInput(idx));
    if (input != nullptr)
    {
      input->SetRequestedRegionToLargestPossibleRegion();
    }
  }
}

// Counts go into equal bins: with 256 levels over 0 to 512 each bin is 2 wide, so 5 lands in bin 2
// and 512 in bin 255. A null mask admits the whole buffered image. Earlier counts are dropped, so
// a later run can refill the same histogram.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::ConstructHistogram(
  const InputImageType* image, const SpatialObjectType* mask, HistogramType* histogram,
  const THistogramMeasurement minValue, const THistogramMeasurement maxValue)
{
  typename HistogramType::SizeType size(1);
  size.Fill(this->m_NumberOfHistogramLevels);
  typename HistogramType::MeasurementVectorType lowerBound(1);
  lowerBound.Fill(minValue);
  typename HistogramType::MeasurementVectorType upperBound(1);
  upperBound.Fill(maxValue);
  histogram->SetMeasurementVectorSize(1);
  histogram->Initialize(size, lowerBound, upperBound);
  histogram->SetToZero();
  // The maximum itself belongs to the last bin.
  histogram->SetClipBinsAtEnds(false);

  typename HistogramType::IndexType index(1);
  typename HistogramType::MeasurementVectorType measurement(1);
  ImageRegionConstIteratorWithIndex<InputImageType> it(image, image->GetBufferedRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const InputPixelType value = it.Get();
    // The negated test also skips NaN, which fails both comparisons. Testing the range before the
    // mask spares the point transform for voxels that would be dropped anyway.
    if (!(value >= minValue && value <= maxValue))
    {
      continue;
    }
    if (mask != nullptr)
    {
      typename InputImageType::PointType point;
      image->TransformIndexToPhysicalPoint(it.GetIndex(), point);
      if (!mask->IsInsideInObjectSpace(point))
      {
        continue;
      }
    }
    measurement[0] = static_cast<THistogramMeasurement>(value);
    if (histogram->GetIndex(measurement, index))
    {
      histogram->IncreaseFrequencyOfIndex(index, 1);
    }
  }
}

template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::BeforeThreadedGenerateData()
{
  const InputImageType* source = this->GetInput();
  const InputImageType* reference = this->GetReferenceImage();
  if (reference == nullptr)
  {
    itkExceptionMacro(<< "No reference image");
  }

  float minValue = 0.0f;
  float maxValue = 0.0f;
  float meanValue = 0.0f;
  std::cout << "source stats" << std::endl;
  if (ComputeRobustMinMaxMean<InputImageType, SpatialObjectType>(0.005f, source, this->m_SourceMask, minValue, maxValue,
        meanValue) == 0)
  {
    itkExceptionMacro(<< "No voxel of the source image lies inside its mask");
  }
  // The three locals are reused for the reference, so the source values are saved before the
  // second call. An integer THistogramMeasurement drops the fraction here: 99.7 becomes 99.
  this->m_SourceMinValue = minValue;
  this->m_SourceMaxValue = maxValue;
  this->m_SourceMeanValue = meanValue;
  std::cout << "reference stats" << std::endl;
  if (ComputeRobustMinMaxMean<InputImageType, SpatialObjectType>(0.005f, reference, this->m_ReferenceMask, minValue,
        maxValue, meanValue) == 0)
  {
    itkExceptionMacro(<< "No voxel of the reference image lies inside its mask");
  }
  this->m_ReferenceMinValue = minValue;
  this->m_ReferenceMaxValue = maxValue;
  this->m_ReferenceMeanValue = meanValue;

  this->ConstructHistogram(source, this->m_SourceMask, this->m_SourceHistogram, this->m_SourceMinValue,
    this->m_SourceMaxValue);
  this->ConstructHistogram(reference, this->m_ReferenceMask, this->m_ReferenceHistogram, this->m_ReferenceMinValue,
    this->m_ReferenceMaxValue);

  const SizeValueType points = this->m_NumberOfMatchPoints;
  // One column per match point plus one for each end of the range. Row 0 is the source, row 1 the
  // reference and row 2 the output, which stays zero until the workers are done.
  this->m_QuantileTable.set_size(3, points + 2);
  this->m_QuantileTable.fill(0.0);
  this->m_QuantileTable[0][0] = this->m_SourceMinValue;
  this->m_QuantileTable[1][0] = this->m_ReferenceMinValue;
  this->m_QuantileTable[0][points + 1] = this->m_SourceMaxValue;
  this->m_QuantileTable[1][points + 1] = this->m_ReferenceMaxValue;
  // Quantiles are evenly spaced: three match points give 0.25, 0.5 and 0.75. With zero match
  // points the loop does not run and one straight line joins the two ranges.
  const double delta = 1.0 / (static_cast<double>(points) + 1.0);
  for (SizeValueType j = 1; j < points + 1; ++j)
  {
    this->m_QuantileTable[0][j] = this->m_SourceHistogram->Quantile(0, static_cast<double>(j) * delta);
    this->m_QuantileTable[1][j] = this->m_ReferenceHistogram->Quantile(0, static_cast<double>(j) * delta);
  }

  this->m_Gradients.SetSize(points + 1);
  // Slope j belongs to the interval from column j to j + 1. With source 0, 40, 100 and reference
  // 10, 50, 200 the slopes are 40 / 40 = 1 and 150 / 60 = 2.5.
  for (SizeValueType j = 0; j < points + 1; ++j)
  {
    // Two source quantiles can coincide; the zero slope then avoids a division by zero. The lookup
    // does not pick such an interval, as no value is at or above its start yet below its end.
    const double denominator = this->m_QuantileTable[0][j + 1] - this->m_QuantileTable[0][j];
    this->m_Gradients[j] =
      denominator != 0.0 ? (this->m_QuantileTable[1][j + 1] - this->m_QuantileTable[1][j]) / denominator : 0.0;
  }
  {
    // Column 0 was filled from m_SourceMinValue itself, so the difference is zero and the slope
    // becomes 0. That keeps the map constant below the robust range; the upper end works the same
    // way.
    const double denominator = this->m_QuantileTable[0][0] - this->m_SourceMinValue;
    this->m_LowerGradient =
      denominator != 0.0 ? (this->m_QuantileTable[1][0] - this->m_ReferenceMinValue) / denominator : 0.0;
  }
  {
    const double denominator = this->m_QuantileTable[0][points + 1] - this->m_SourceMaxValue;
    this->m_UpperGradient =
      denominator != 0.0 ? (this->m_QuantileTable[1][points + 1] - this->m_ReferenceMaxValue) / denominator : 0.0;
  }
}

// The workers share the table and the slopes without a lock, which holds only as long as nothing
// here writes to them.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::ThreadedGenerateData(
  const OutputImageRegionType& outputRegionForThread, ThreadIdType threadId)
{
  const InputImageType* source = this->GetInput();
  OutputImageType* output = this->GetOutput();
  const SizeValueType columns = this->m_NumberOfMatchPoints + 2;

  ImageRegionConstIterator<InputImageType> inIt(source, outputRegionForThread);
  ImageRegionIterator<OutputImageType> outIt(output, outputRegionForThread);
  ProgressReporter progress(this, threadId, outputRegionForThread.GetNumberOfPixels(), 10);
  for (; !outIt.IsAtEnd(); ++inIt, ++outIt)
  {
    const double value = static_cast<double>(inIt.Get());
    SizeValueType j = 0;
    // Finds the first source quantile above the value; a value equal to a quantile belongs to the
    // interval starting there. With source 0, 40, 100 and reference 10, 50, 200, the value 70
    // stops at j = 2 and maps to (70 - 40) * 2.5 + 50 = 125.
    while (j < columns && !(value < this->m_QuantileTable[0][j]))
    {
      ++j;
    }
    double mapped = 0.0;
    if (j == 0)
    {
      mapped = (value - this->m_SourceMinValue) * this->m_LowerGradient + this->m_ReferenceMinValue;
    }
    else if (j == columns)
    {
      mapped = (value - this->m_SourceMaxValue) * this->m_UpperGradient + this->m_ReferenceMaxValue;
    }
    else
    {
      mapped = (value - this->m_QuantileTable[0][j - 1]) * this->m_Gradients[j - 1] + this->m_QuantileTable[1][j - 1];
    }
    // An integer output type truncates toward zero, so 125.7 is stored as 125.
    outIt.Set(static_cast<OutputPixelType>(static_cast<float>(mapped)));
    progress.CompletedPixel();
  }
}

// Output voxels keep their source positions, so the source mask applies to them too. Nothing here
// feeds back into the mapping; it fills OutputHistogram and table row 2, whose columns can be
// compared with the reference row.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::AfterThreadedGenerateData()
{
  OutputImageType* output = this->GetOutput();
  float minValue = 0.0f;
  float maxValue = 0.0f;
  float meanValue = 0.0f;
  std::cout << "output stats" << std::endl;
  ComputeRobustMinMaxMean<OutputImageType, SpatialObjectType>(0.005f, output, this->m_SourceMask, minValue, maxValue,
    meanValue);
  this->m_OutputMinValue = minValue;
  this->m_OutputMaxValue = maxValue;
  this->m_OutputMeanValue = meanValue;
  this->ConstructHistogram(output, this->m_SourceMask, this->m_OutputHistogram, this->m_OutputMinValue,
    this->m_OutputMaxValue);

  const SizeValueType points = this->m_NumberOfMatchPoints;
  this->m_QuantileTable[2][0] = this->m_OutputMinValue;
  this->m_QuantileTable[2][points + 1] = this->m_OutputMaxValue;
  const double delta = 1.0 / (static_cast<double>(points) + 1.0);
  for (SizeValueType j = 1; j < points + 1; ++j)
  {
    this->m_QuantileTable[2][j] = this->m_OutputHistogram->Quantile(0, static_cast<double>(j) * delta);
  }
}

// Histograms appear as pointer values, not as counts. Before the first run the table prints as 3
// by 3 zeros.
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement>
void OtsuHistogramMatchingImageFilter<TInputImage, TOutputImage, THistogramMeasurement>::PrintSelf(std::ostream& os,
  Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfHistogramLevels: " << this->m_NumberOfHistogramLevels << std::endl;
  os << indent << "NumberOfMatchPoints: " << this->m_NumberOfMatchPoints << std::endl;
  os << indent << "m_SourceMinValue: " << this->m_SourceMinValue << std::endl;
  os << indent << "m_ReferenceMinValue: " << this->m_ReferenceMinValue << std::endl;
  os << indent << "Source histogram: " << this->m_SourceHistogram.GetPointer() << std::endl;
  os << indent << "Reference histogram: " << this->m_ReferenceHistogram.GetPointer() << std::endl;
  os << indent << "Output histogram: " << this->m_OutputHistogram.GetPointer() << std::endl;
  os << indent << "QuantileTable: " << std::endl;
  os << this->m_QuantileTable << std::endl;
  os << indent << "Gradients: " << std::endl;
  os << this->m_Gradients << std::endl;
  os << indent << "LowerGradient: " << this->m_LowerGradient << std::endl;
  os << indent << "UpperGradient: " << this->m_UpperGradient << std::endl;
}
} // end namespace itk

#endif
