#ifndef itkLargestForegroundFilledMaskImageFilter_h
#define itkLargestForegroundFilledMaskImageFilter_h

#include <itkImageToImageFilter.h>

namespace itk
{
/** \class LargestForegroundFilledMaskImageFilter
 * A solid binary mask of the largest foreground object of an image (a head):
 * Otsu thresholding (plain thresholding for an image of at most two
 * intensities), the largest connected component, a closing whose radius is
 * given in physical units, the filling of every cavity that the image border
 * cannot reach, and an optional final dilation.
 *
 * InsideValue and OutsideValue must fit the output pixel type; the closing
 * and the filling work on them, whatever they are.
 */
template <typename TInputImage, typename TOutputImage = TInputImage>
class ITK_TEMPLATE_EXPORT LargestForegroundFilledMaskImageFilter : public ImageToImageFilter<TInputImage, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(LargestForegroundFilledMaskImageFilter);

  using Self = LargestForegroundFilledMaskImageFilter;
  using Superclass = ImageToImageFilter<TInputImage, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(LargestForegroundFilledMaskImageFilter, ImageToImageFilter);

  using InputImageType = TInputImage;
  using OutputImageType = TOutputImage;
  using InputPixelType = typename InputImageType::PixelType;
  using OutputPixelType = typename OutputImageType::PixelType;
  using IntegerPixelType = unsigned int;
  using IntegerImageType = Image<IntegerPixelType, InputImageType::ImageDimension>;

  itkSetMacro(OtsuPercentileLowerThreshold, double);
  itkGetConstMacro(OtsuPercentileLowerThreshold, double);
  itkSetMacro(OtsuPercentileUpperThreshold, double);
  itkGetConstMacro(OtsuPercentileUpperThreshold, double);
  itkSetMacro(ClosingSize, double);
  itkGetConstMacro(ClosingSize, double);
  itkSetMacro(DilateSize, double);
  itkGetConstMacro(DilateSize, double);
  itkSetMacro(InsideValue, IntegerPixelType);
  itkGetConstMacro(InsideValue, IntegerPixelType);
  itkSetMacro(OutsideValue, IntegerPixelType);
  itkGetConstMacro(OutsideValue, IntegerPixelType);
  itkSetMacro(ThresholdCorrectionFactor, double);
  itkGetConstMacro(ThresholdCorrectionFactor, double);

protected:
  LargestForegroundFilledMaskImageFilter() = default;
  ~LargestForegroundFilledMaskImageFilter() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;
  void GenerateData() override;

private:
  double m_OtsuPercentileLowerThreshold{ 0.01 };
  double m_OtsuPercentileUpperThreshold{ 0.99 };
  double m_ThresholdCorrectionFactor{ 1.0 };
  double m_ClosingSize{ 9.0 };
  double m_DilateSize{ 0.0 };
  IntegerPixelType m_InsideValue{ 1 };
  IntegerPixelType m_OutsideValue{ 0 };
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkLargestForegroundFilledMaskImageFilter.hxx"
#endif

#endif
