#ifndef itkOtsuHistogramMatchingImageFilter_h
#define itkOtsuHistogramMatchingImageFilter_h

#include <itkArray.h>
#include <itkDenseFrequencyContainer2.h>
#include <itkHistogram.h>
#include <itkImageToImageFilter.h>
#include <itkSpatialObject.h>
#include <vnl/vnl_matrix.h>

namespace itk
{
/** \class OtsuHistogramMatchingImageFilter
 * Maps the intensities of a source image (input 0) onto those of a
 * reference image (input 1) so that their histograms agree at
 * NumberOfMatchPoints quantiles. Both images are described by their robust
 * intensity ranges (tail fraction 0.005) and histograms over those ranges,
 * each inside an optional mask spatial object. The mapping is piecewise
 * linear between matched quantiles and constant outside the robust source
 * range. Source and reference may lie on different grids.
 */
template <typename TInputImage, typename TOutputImage, typename THistogramMeasurement = typename TInputImage::PixelType>
class ITK_TEMPLATE_EXPORT OtsuHistogramMatchingImageFilter : public ImageToImageFilter<TInputImage, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(OtsuHistogramMatchingImageFilter);

  using Self = OtsuHistogramMatchingImageFilter;
  using Superclass = ImageToImageFilter<TInputImage, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(OtsuHistogramMatchingImageFilter, ImageToImageFilter);

  static constexpr unsigned int ImageDimension = TInputImage::ImageDimension;

  using InputImageType = TInputImage;
  using InputImagePointer = typename InputImageType::Pointer;
  using InputImageConstPointer = typename InputImageType::ConstPointer;
  using OutputImageType = TOutputImage;
  using OutputImagePointer = typename OutputImageType::Pointer;
  using InputPixelType = typename InputImageType::PixelType;
  using OutputPixelType = typename OutputImageType::PixelType;
  using OutputImageRegionType = typename OutputImageType::RegionType;
  using HistogramType = Statistics::Histogram<THistogramMeasurement, Statistics::DenseFrequencyContainer2>;
  using HistogramPointer = typename HistogramType::Pointer;
  using SpatialObjectType = SpatialObject<ImageDimension>;
  using SpatialObjectConstPointer = typename SpatialObjectType::ConstPointer;

  itkSetConstObjectMacro(SourceMask, SpatialObjectType);
  itkSetConstObjectMacro(ReferenceMask, SpatialObjectType);
  itkGetConstObjectMacro(SourceMask, SpatialObjectType);
  itkGetConstObjectMacro(ReferenceMask, SpatialObjectType);
  itkSetMacro(NumberOfHistogramLevels, SizeValueType);
  itkGetConstMacro(NumberOfHistogramLevels, SizeValueType);
  itkSetMacro(NumberOfMatchPoints, SizeValueType);
  itkGetConstMacro(NumberOfMatchPoints, SizeValueType);
  itkGetModifiableObjectMacro(SourceHistogram, HistogramType);
  itkGetModifiableObjectMacro(ReferenceHistogram, HistogramType);
  itkGetModifiableObjectMacro(OutputHistogram, HistogramType);

  /** Input 1; null when the filter has fewer than two inputs. */
  const InputImageType* GetReferenceImage();
  void SetReferenceImage(const InputImageType* reference);

protected:
  OtsuHistogramMatchingImageFilter();
  ~OtsuHistogramMatchingImageFilter() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;

  void VerifyInputInformation() ITKv5_CONST override {}
  void GenerateInputRequestedRegion() override;
  void BeforeThreadedGenerateData() override;
  void ThreadedGenerateData(const OutputImageRegionType& outputRegionForThread, ThreadIdType threadId) override;
  void AfterThreadedGenerateData() override;

  /** A histogram of NumberOfHistogramLevels bins over [minValue, maxValue]
   * of the voxels inside the range and inside the mask. */
  void ConstructHistogram(const InputImageType* image, const SpatialObjectType* mask, HistogramType* histogram,
    const THistogramMeasurement minValue, const THistogramMeasurement maxValue);

private:
  SizeValueType m_NumberOfHistogramLevels{ 256 };
  SizeValueType m_NumberOfMatchPoints{ 1 };

  THistogramMeasurement m_SourceMinValue{ 0 };
  THistogramMeasurement m_SourceMaxValue{ 0 };
  THistogramMeasurement m_SourceMeanValue{ 0 };
  THistogramMeasurement m_ReferenceMinValue{ 0 };
  THistogramMeasurement m_ReferenceMaxValue{ 0 };
  THistogramMeasurement m_ReferenceMeanValue{ 0 };
  THistogramMeasurement m_OutputMinValue{ 0 };
  THistogramMeasurement m_OutputMaxValue{ 0 };
  THistogramMeasurement m_OutputMeanValue{ 0 };

  HistogramPointer m_SourceHistogram;
  HistogramPointer m_ReferenceHistogram;
  HistogramPointer m_OutputHistogram;

  vnl_matrix<double> m_QuantileTable;
  Array<double> m_Gradients;
  double m_LowerGradient{ 0.0 };
  double m_UpperGradient{ 0.0 };

  SpatialObjectConstPointer m_SourceMask;
  SpatialObjectConstPointer m_ReferenceMask;
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkOtsuHistogramMatchingImageFilter.hxx"
#endif

#endif
