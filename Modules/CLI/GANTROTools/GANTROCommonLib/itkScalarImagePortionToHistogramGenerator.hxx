/*
 * Chains two filters, one listing the selected voxels and one binning that list, behind a plain
 * Object. The setters only forward parameters to these filters; Compute runs them, so after a
 * change GetOutput has the new histogram only once Compute has been called again.
 */
#ifndef itkScalarImagePortionToHistogramGenerator_hxx
#define itkScalarImagePortionToHistogramGenerator_hxx

#include "itkScalarImagePortionToHistogramGenerator.h"

namespace itk
{
namespace Statistics
{
template <typename TImage, typename TMaskImage>
ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::ScalarImagePortionToHistogramGenerator()
  : m_ImageToListSampleGenerator(ListSampleGeneratorType::New())
  , m_HistogramGenerator(GeneratorType::New())
{
  // The connection is made once, here; later setters change the filters' parameters and leave the
  // link in place.
  this->m_HistogramGenerator->SetInput(this->m_ImageToListSampleGenerator->GetOutput());
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetInput(const ImageType* image)
{
  this->m_ImageToListSampleGenerator->SetInput(image);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetBinaryPortionImage(const MaskImageType* binaryImage)
{
  this->m_ImageToListSampleGenerator->SetMaskImage(binaryImage);
  // The match is exact, so voxels labelled 2 or 255 are left out as well as those labelled 0. If
  // no mask is ever set, the whole image is listed.
  this->m_ImageToListSampleGenerator->SetMaskValue(1);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetNumberOfBins(unsigned int numberOfBins)
{
  typename HistogramType::SizeType size(1);
  size.Fill(numberOfBins);
  this->m_HistogramGenerator->SetHistogramSize(size);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetMarginalScale(double marginalScale)
{
  // With the automatic range, the upper bound is raised by one bin width divided by this scale, so
  // that the largest value falls inside the last bin. For 10 bins over 0 to 100 and a scale of 100
  // the bound becomes 100.1.
  this->m_HistogramGenerator->SetMarginalScale(marginalScale);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetHistogramMin(
  HistogramMeasurementRealType minimumValue)
{
  typename HistogramType::MeasurementVectorType minimum(1);
  minimum[0] = minimumValue;
  this->m_HistogramGenerator->SetHistogramBinMinimum(minimum);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::SetHistogramMax(
  HistogramMeasurementRealType maximumValue)
{
  typename HistogramType::MeasurementVectorType maximum(1);
  maximum[0] = maximumValue;
  this->m_HistogramGenerator->SetHistogramBinMaximum(maximum);
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::Compute()
{
  // The list is updated first so that the printed total belongs to the current input and mask; the
  // histogram filter then works from that same list.
  this->m_ImageToListSampleGenerator->Update();
  std::cout << "ListSample TotalFrequency is  " << this->m_ImageToListSampleGenerator->GetOutput()->GetTotalFrequency()
            << std::endl;
  this->m_HistogramGenerator->Update();
}

// The histogram belongs to the internal filter. A caller that outlives this generator has to hold
// it in a smart pointer.
template <typename TImage, typename TMaskImage>
auto ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::GetOutput() const -> const HistogramType*
{
  return this->m_HistogramGenerator->GetOutput();
}

template <typename TImage, typename TMaskImage>
void ScalarImagePortionToHistogramGenerator<TImage, TMaskImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << "ImageToListSampleGenerator = ";
  if (this->m_ImageToListSampleGenerator.IsNotNull())
  {
    this->m_ImageToListSampleGenerator->Print(os, indent);
  }
  else
  {
    os << "(null)";
  }
  os << std::endl;
  os << "HistogramGenerator = ";
  if (this->m_HistogramGenerator.IsNotNull())
  {
    this->m_HistogramGenerator->Print(os, indent);
  }
  else
  {
    os << "(null)";
  }
  os << std::endl;
}
} // end namespace Statistics
} // end namespace itk

#endif
