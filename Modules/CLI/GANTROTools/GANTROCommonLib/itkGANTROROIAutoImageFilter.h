#ifndef itkGANTROROIAutoImageFilter_h
#define itkGANTROROIAutoImageFilter_h

#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <itkImageMaskSpatialObject.h>
#include <itkImageToImageFilter.h>

namespace itk
{
/** \class GANTROROIAutoImageFilter
 * The automatic region-of-interest mask of the head in an image (1 inside,
 * 0 outside), as a mask image (the output) or as a mask spatial object. One
 * percentile p stands for the quantile pair (p, 1 - p) of the largest
 * foreground mask filter.
 */
template <typename TInputImage, typename TOutputImage>
class ITK_TEMPLATE_EXPORT GANTROROIAutoImageFilter : public ImageToImageFilter<TInputImage, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(GANTROROIAutoImageFilter);

  using Self = GANTROROIAutoImageFilter;
  using Superclass = ImageToImageFilter<TInputImage, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(GANTROROIAutoImageFilter, ImageToImageFilter);

  using InputImageType = TInputImage;
  using OutputImageType = TOutputImage;
  static constexpr unsigned int ImageDimension = InputImageType::ImageDimension;
  using ImageMaskSpatialObjectType = ImageMaskSpatialObject<ImageDimension, unsigned char>;
  using UCHARIMAGE = typename ImageMaskSpatialObjectType::ImageType;
  using MaskImageType = SpatialObject<ImageDimension>;

  itkSetMacro(OtsuPercentileThreshold, double);
  itkGetConstMacro(OtsuPercentileThreshold, double);
  itkSetMacro(ThresholdCorrectionFactor, double);
  itkGetConstMacro(ThresholdCorrectionFactor, double);
  itkSetMacro(ClosingSize, double);
  itkGetConstMacro(ClosingSize, double);
  itkSetMacro(DilateSize, double);
  itkGetConstMacro(DilateSize, double);

  /** The mask as a spatial object over a copy of the output; the same
   * object until the next run. */
  typename ImageMaskSpatialObjectType::Pointer GetSpatialObjectROI();

protected:
  GANTROROIAutoImageFilter() = default;
  ~GANTROROIAutoImageFilter() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;
  void GenerateData() override;

private:
  double m_OtsuPercentileThreshold{ 0.01 };
  double m_ThresholdCorrectionFactor{ 1.0 };
  double m_ClosingSize{ 9.0 };
  double m_DilateSize{ 0.0 };
  typename ImageMaskSpatialObjectType::Pointer m_ResultMaskPointer;
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkGANTROROIAutoImageFilter.hxx"
#endif

#endif
