#ifndef itkScalarImagePortionToHistogramGenerator_h
#define itkScalarImagePortionToHistogramGenerator_h

#include <itkDenseFrequencyContainer2.h>
#include <itkHistogram.h>
#include <itkImageToListSampleFilter.h>
#include <itkObject.h>
#include <itkSampleToHistogramFilter.h>

namespace itk
{
namespace Statistics
{
/** \class ScalarImagePortionToHistogramGenerator
 * The one-dimensional histogram of a scalar image, or of the voxels whose
 * mask value is 1: an image-to-list-sample filter feeding a
 * sample-to-histogram filter, whose automatic range stays on.
 */
template <typename TImageType, typename TMaskImageType>
class ITK_TEMPLATE_EXPORT ScalarImagePortionToHistogramGenerator : public Object
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ScalarImagePortionToHistogramGenerator);

  using Self = ScalarImagePortionToHistogramGenerator;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkTypeMacro(ScalarImagePortionToHistogramGenerator, Object);
  itkNewMacro(Self);

  using ImageType = TImageType;
  using MaskImageType = TMaskImageType;
  using ListSampleGeneratorType = ImageToListSampleFilter<ImageType, MaskImageType>;
  using ListSampleType = typename ListSampleGeneratorType::ListSampleType;
  using HistogramMeasurementRealType = double;
  using HistogramType = Histogram<HistogramMeasurementRealType, DenseFrequencyContainer2>;
  using GeneratorType = SampleToHistogramFilter<ListSampleType, HistogramType>;
  using HistogramPointer = typename HistogramType::Pointer;
  using HistogramConstPointer = typename HistogramType::ConstPointer;

  void SetInput(const ImageType* image);
  /** Only voxels whose mask value is 1 enter the histogram. */
  void SetBinaryPortionImage(const MaskImageType* binaryImage);
  void SetNumberOfBins(unsigned int numberOfBins);
  void SetMarginalScale(double marginalScale);
  void SetHistogramMin(HistogramMeasurementRealType minimumValue);
  void SetHistogramMax(HistogramMeasurementRealType maximumValue);
  /** Builds the histogram; prints the list sample's total frequency. */
  void Compute();
  const HistogramType* GetOutput() const;

protected:
  ScalarImagePortionToHistogramGenerator();
  ~ScalarImagePortionToHistogramGenerator() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;

private:
  typename ListSampleGeneratorType::Pointer m_ImageToListSampleGenerator;
  typename GeneratorType::Pointer m_HistogramGenerator;
};
} // end namespace Statistics
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkScalarImagePortionToHistogramGenerator.hxx"
#endif

#endif
