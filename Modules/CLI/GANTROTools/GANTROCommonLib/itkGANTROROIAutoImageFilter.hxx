/*
 * Builds the head mask by running the largest foreground mask filter as an internal pipeline and
 * grafting its result onto this filter's output. GetSpatialObjectROI turns that output into a
 * spatial object on first request and keeps it in m_ResultMaskPointer, which GenerateData clears
 * at the start of each run.
 */
#ifndef itkGANTROROIAutoImageFilter_hxx
#define itkGANTROROIAutoImageFilter_hxx

#include "itkGANTROROIAutoImageFilter.h"

#include <itkCastImageFilter.h>
#include <itkProgressAccumulator.h>

namespace itk
{
template <typename TInputImage, typename TOutputImage>
void GANTROROIAutoImageFilter<TInputImage, TOutputImage>::GenerateData()
{
  // Dropped before any work, so that a run that throws cannot leave behind an object made from an
  // earlier mask.
  this->m_ResultMaskPointer = nullptr;

  ProgressAccumulator::Pointer progress = ProgressAccumulator::New();
  progress->SetMiniPipelineFilter(this);
  using LFFMaskFilterType = LargestForegroundFilledMaskImageFilter<InputImageType, OutputImageType>;
  typename LFFMaskFilterType::Pointer maskFilter = LFFMaskFilterType::New();
  progress->RegisterInternalFilter(maskFilter, 1.0f);

  maskFilter->SetInput(this->GetInput());
  maskFilter->SetOtsuPercentileLowerThreshold(this->m_OtsuPercentileThreshold);
  // The default of 0.01 gives the quantile pair 0.01 and 0.99.
  maskFilter->SetOtsuPercentileUpperThreshold(1.0 - this->m_OtsuPercentileThreshold);
  maskFilter->SetClosingSize(this->m_ClosingSize);
  maskFilter->SetDilateSize(this->m_DilateSize);
  maskFilter->SetThresholdCorrectionFactor(this->m_ThresholdCorrectionFactor);
  maskFilter->Update();
  this->GraftOutput(maskFilter->GetOutput());
}

// The first call updates the pipeline through the cast filter, which also runs this filter if it
// is out of date. A later call returns the stored object without looking at the pipeline, so call
// Update() after changing a setting or the input.
template <typename TInputImage, typename TOutputImage>
auto GANTROROIAutoImageFilter<TInputImage, TOutputImage>::GetSpatialObjectROI() ->
  typename ImageMaskSpatialObjectType::Pointer
{
  if (this->m_ResultMaskPointer.IsNull())
  {
    // A copy, so that the spatial object does not share the output's buffer.
    using CastImageFilter = CastImageFilter<OutputImageType, UCHARIMAGE>;
    typename CastImageFilter::Pointer copy = CastImageFilter::New();
    copy->SetInput(this->GetOutput());
    copy->Update();
    this->m_ResultMaskPointer = ImageMaskSpatialObjectType::New();
    this->m_ResultMaskPointer->SetImage(copy->GetOutput());
    this->m_ResultMaskPointer->Update();
    if (this->m_ResultMaskPointer.IsNull())
    {
      itkGenericExceptionMacro(<< "failed conversion to MaskSpatialObject");
    }
  }
  return this->m_ResultMaskPointer;
}

template <typename TInputImage, typename TOutputImage>
void GANTROROIAutoImageFilter<TInputImage, TOutputImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "OtsuPercentileThreshold: " << this->m_OtsuPercentileThreshold << std::endl;
  os << indent << "ThresholdCorrectionFactor: " << this->m_ThresholdCorrectionFactor << std::endl;
  os << indent << "ClosingSize: " << this->m_ClosingSize << std::endl;
  os << indent << "DilateSize: " << this->m_DilateSize << std::endl;
}
} // end namespace itk

#endif
