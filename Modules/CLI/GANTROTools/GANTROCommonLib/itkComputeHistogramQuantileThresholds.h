#ifndef itkComputeHistogramQuantileThresholds_h
#define itkComputeHistogramQuantileThresholds_h

#include <itkImage.h>
#include <itkObject.h>

namespace itk
{
/** \class ComputeHistogramQuantileThresholds
 * Looks at the intensity histogram of a scalar image (one bin per unit of
 * its range), optionally restricted to the voxels whose mask value is 1, and
 * reports the number of occupied bins and the intensities at a lower and an
 * upper quantile. An image of at most two occupied bins gives its first and
 * last occupied bin instead of quantiles.
 *
 * The bin count is capped (MaximumNumberOfBins), so that a wide intensity
 * range costs bounded memory; the count of occupied bins then counts bins of
 * more than one unit.
 */
template <typename TInputImage, typename TMaskImage>
class ITK_TEMPLATE_EXPORT ComputeHistogramQuantileThresholds : public Object
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ComputeHistogramQuantileThresholds);

  using Self = ComputeHistogramQuantileThresholds;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(ComputeHistogramQuantileThresholds, Object);

  using InputImageType = TInputImage;
  using InputPixelType = typename InputImageType::PixelType;
  using MaskImageType = TMaskImage;

  static constexpr unsigned int MaximumNumberOfBins = 1u << 20;

  itkSetMacro(QuantileLowerThreshold, double);
  itkGetConstMacro(QuantileLowerThreshold, double);
  itkSetMacro(QuantileUpperThreshold, double);
  itkGetConstMacro(QuantileUpperThreshold, double);
  itkGetConstMacro(LowerIntensityThresholdValue, InputPixelType);
  itkGetConstMacro(UpperIntensityThresholdValue, InputPixelType);
  itkGetConstMacro(NumberOfValidHistogramsEntries, unsigned int);
  itkGetConstObjectMacro(Image, InputImageType);
  itkSetConstObjectMacro(Image, InputImageType);
  itkSetMacro(ImageMin, InputPixelType);
  itkGetConstMacro(ImageMin, InputPixelType);
  itkSetMacro(ImageMax, InputPixelType);
  itkGetConstMacro(ImageMax, InputPixelType);
  itkGetConstObjectMacro(BinaryPortionImage, MaskImageType);
  itkSetObjectMacro(BinaryPortionImage, MaskImageType);

  /** Runs the analysis; the results stay until the next call. */
  void Calculate();

protected:
  ComputeHistogramQuantileThresholds() = default;
  ~ComputeHistogramQuantileThresholds() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;

private:
  typename InputImageType::ConstPointer m_Image;
  typename MaskImageType::Pointer m_BinaryPortionImage;
  double m_QuantileLowerThreshold{ 0.0 };
  double m_QuantileUpperThreshold{ 1.0 };
  unsigned int m_NumberOfValidHistogramsEntries{ 0 };
  InputPixelType m_ImageMin{ 0 };
  InputPixelType m_ImageMax{ 0 };
  InputPixelType m_LowerIntensityThresholdValue{ 0 };
  InputPixelType m_UpperIntensityThresholdValue{ 0 };
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkComputeHistogramQuantileThresholds.hxx"
#endif

#endif
