/*
 * Turns a grey-scale image into a filled mask through a chain of ITK filters that GenerateData
 * builds and runs in one pass. The settings are checked first; then a threshold is picked, and an
 * unsigned int working image goes through labelling, closing, flood filling and the optional
 * dilation. The cast to the output pixel type comes last, so the steps before it do not depend on
 * that type. RadiusInVoxels serves both the closing and the dilation by turning a physical size
 * into a ball radius per axis. The inner filters are local to the call, so no state is carried
 * from one run to the next.
 */
#ifndef itkLargestForegroundFilledMaskImageFilter_hxx
#define itkLargestForegroundFilledMaskImageFilter_hxx

#include "itkComputeHistogramQuantileThresholds.h"
#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <itkBinaryBallStructuringElement.h>
#include <itkBinaryDilateImageFilter.h>
#include <itkBinaryErodeImageFilter.h>
#include <itkBinaryThresholdImageFilter.h>
#include <itkCastImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkConnectedThresholdImageFilter.h>
#include <itkImageToHistogramFilter.h>
#include <itkNumericTraits.h>
#include <itkOtsuThresholdCalculator.h>
#include <itkRelabelComponentImageFilter.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace itk
{
namespace GANTROMaskDetail
{
/// ceil(size / spacing) per axis, 0 for sizes of 0 or less.
template <typename TSpacing, typename TRadius>
TRadius RadiusInVoxels(double size, const TSpacing& spacing, bool warnWhenLarge)
{
  TRadius radius;
  for (unsigned int i = 0; i < TRadius::Dimension; ++i)
  {
    // Rounding up makes the ball reach at least the requested distance on each axis, also when the
    // spacing differs between axes: a size of 9 gives 9 voxels at spacing 1 and 4 at spacing 2.5,
    // where the quotient is 3.6.
    const double voxels = std::ceil(size / spacing[i]);
    // The radius type is unsigned, so a negative quotient must not reach the cast; the test sends
    // it to 0, which means no growth along that axis.
    radius[i] = voxels > 0.0 ? static_cast<typename TRadius::SizeValueType>(voxels) : 0;
    // Reports only; the radius is used as computed. Size 9 at spacing 0.4 gives 22.5, rounded up
    // to 23, which is above 20 and prints the message.
    if (warnWhenLarge && radius[i] > 20)
    {
      std::cout << "WARNING:  Attempting to close with a very large number of voxels:  " << size << " / " << spacing[i]
                << " = " << radius[i] << std::endl
                << "Perhaps there is a mis-match between the voxel spacing"
                << " and the assumption that  ClosingSize is given in mm" << std::endl;
    }
  }
  return radius;
}
} // namespace GANTROMaskDetail

template <typename TInputImage, typename TOutputImage>
void LargestForegroundFilledMaskImageFilter<TInputImage, TOutputImage>::GenerateData()
{
  const double lo = this->m_OtsuPercentileLowerThreshold;
  const double hi = this->m_OtsuPercentileUpperThreshold;
  // The three range checks throw and adjust nothing, whatever their messages say. Together they
  // let through a lower value from 0 to 0.5 and an upper value from 0.5 to 1.5; a lower value of
  // 0.6 passes the first two and fails the third.
  if (lo < 0 || lo > 1.5 || hi < 0)
  {
    itkExceptionMacro(<< "Throwing out worthless PercentileThreshold:  " << lo << " " << hi << " ");
  }
  if (hi > 1.5)
  {
    itkExceptionMacro(<< "To save the day, PRETENDING an apparently mistaken histogram-trimming threshold >= 1.5 "
                         "really indicates number of histogram bins (3.5 rounds up and indicates quartiles, etc.):  "
                      << lo << " " << hi << " ");
  }
  if (lo > 0.5 || hi < 0.5)
  {
    itkExceptionMacro(<< "Trimming back worthless PercentileThreshold over the two-tailed maximum of 0.5:  " << lo
                      << " " << hi << " ");
  }
  // A value the output type cannot hold would be cut to its low bits.
  const double outputMaximum = static_cast<double>(NumericTraits<OutputPixelType>::max());
  const double outputLowest = static_cast<double>(NumericTraits<OutputPixelType>::NonpositiveMin());
  // Checked up front because the final cast would not report it: with unsigned char output, an
  // InsideValue of 300 would come out as 44.
  if (static_cast<double>(this->m_InsideValue) > outputMaximum ||
      static_cast<double>(this->m_OutsideValue) > outputMaximum ||
      static_cast<double>(this->m_OutsideValue) < outputLowest)
  {
    itkExceptionMacro(<< "InsideValue " << this->m_InsideValue << " and OutsideValue " << this->m_OutsideValue
                      << " must fit the output pixel type, of largest value " << outputMaximum);
  }
  // Equal values would make object and background indistinguishable to the later steps, which tell
  // them apart by value alone.
  if (this->m_InsideValue == this->m_OutsideValue)
  {
    itkExceptionMacro(<< "InsideValue and OutsideValue are both " << this->m_InsideValue);
  }

  this->AllocateOutputs();

  const InputImageType* input = this->GetInput();
  using QuantileType =
    ComputeHistogramQuantileThresholds<InputImageType, Image<unsigned char, InputImageType::ImageDimension>>;
  typename QuantileType::Pointer quantiles = QuantileType::New();
  quantiles->SetImage(input);
  quantiles->SetQuantileLowerThreshold(lo);
  quantiles->SetQuantileUpperThreshold(hi);
  quantiles->Calculate();
  // Fallback threshold for an image with at most two histogram entries. It is used as it is,
  // without ThresholdCorrectionFactor; in the other case the Otsu result below replaces it.
  InputPixelType threshold = quantiles->GetUpperIntensityThresholdValue();

  if (quantiles->GetNumberOfValidHistogramsEntries() > 2)
  {
    using HistogramFilterType = Statistics::ImageToHistogramFilter<InputImageType>;
    using HistogramType = typename HistogramFilterType::HistogramType;
    typename HistogramFilterType::Pointer histogramFilter = HistogramFilterType::New();
    typename HistogramFilterType::HistogramSizeType size(1);
    // The 128 bins span the image's own intensity range, so the Otsu threshold is only as fine as
    // one bin: about 10 units for a range of 1280.
    size.Fill(128);
    histogramFilter->SetHistogramSize(size);
    histogramFilter->SetAutoMinimumMaximum(true);
    histogramFilter->SetInput(input);
    histogramFilter->Update();

    using OtsuType = OtsuThresholdCalculator<HistogramType, double>;
    typename OtsuType::Pointer otsu = OtsuType::New();
    otsu->SetInput(histogramFilter->GetOutput());
    otsu->Update();
    const double otsuThreshold = otsu->GetThreshold();
    // An ordinary if, not a compile-time one: both branches are compiled for each input pixel type
    // and must stay valid for integer and floating types alike.
    if (std::is_floating_point<InputPixelType>::value)
    {
      const double rounded = static_cast<double>(static_cast<InputPixelType>(otsuThreshold));
      threshold = static_cast<InputPixelType>(rounded * this->m_ThresholdCorrectionFactor);
    }
    else
    {
      // The fraction is dropped before the correction factor is applied, and the order matters:
      // 41.7 with a factor of 1.5 gives 41 * 1.5 = 61.5, not 62.55.
      const double truncated = std::trunc(otsuThreshold);
      threshold = GANTROHistogramDetail::ToPixel<InputPixelType>(truncated * this->m_ThresholdCorrectionFactor);
    }
  }

  // Both bounds of the threshold filter are inclusive, so a voxel equal to the threshold is
  // foreground and there is no upper cut.
  const InputPixelType upper = NumericTraits<InputPixelType>::max();
  using InputThresholdType = BinaryThresholdImageFilter<InputImageType, IntegerImageType>;
  typename InputThresholdType::Pointer thresholder = InputThresholdType::New();
  thresholder->SetInput(input);
  thresholder->SetLowerThreshold(threshold);
  thresholder->SetUpperThreshold(upper);
  thresholder->SetInsideValue(this->m_InsideValue);
  thresholder->SetOutsideValue(this->m_OutsideValue);
  thresholder->Update();
  // PrintType makes char-sized pixels print as numbers instead of characters.
  std::cout << "LowHigh Thresholds: [" << static_cast<typename NumericTraits<InputPixelType>::PrintType>(threshold)
            << "," << static_cast<typename NumericTraits<InputPixelType>::PrintType>(upper) << "]" << std::endl;

  using LabelerType = ConnectedComponentImageFilter<IntegerImageType, IntegerImageType>;
  // Full connectivity is left off, so voxels that meet only at an edge or a corner belong to
  // different components.
  typename LabelerType::Pointer labeler = LabelerType::New();
  labeler->SetInput(thresholder->GetOutput());
  labeler->SetBackgroundValue(this->m_OutsideValue);
  using RelabelerType = RelabelComponentImageFilter<IntegerImageType, IntegerImageType>;
  // Relabelling sorts the components by size, largest first, so label 1 is the largest object. The
  // selection below relies on that order.
  typename RelabelerType::Pointer relabeler = RelabelerType::New();
  relabeler->SetInput(labeler->GetOutput());
  try
  {
    relabeler->Update();
  }
  catch (ExceptionObject& error)
  {
    std::cerr << "Relabel: exception caught !" << std::endl;
    std::cerr << error << std::endl;
  }

  using ThresholdType = BinaryThresholdImageFilter<IntegerImageType, IntegerImageType>;
  typename ThresholdType::Pointer largest = ThresholdType::New();
  largest->SetInput(relabeler->GetOutput());
  largest->SetLowerThreshold(1);
  largest->SetUpperThreshold(1);
  largest->SetInsideValue(this->m_InsideValue);
  largest->SetOutsideValue(this->m_OutsideValue);
  largest->Update();

  using KernelType = BinaryBallStructuringElement<IntegerPixelType, InputImageType::ImageDimension>;
  using RadiusType = typename KernelType::SizeType;
  const RadiusType closingRadius = GANTROMaskDetail::RadiusInVoxels<typename IntegerImageType::SpacingType, RadiusType>(
    this->m_ClosingSize, relabeler->GetOutput()->GetSpacing(), true);
  // Dilation and erosion use balls of the same radius: the erosion takes back the outward growth,
  // while gaps and narrow inlets that the dilation closed stay closed. A different radius in one
  // of them would change the size of the mask.
  KernelType dilateBall;
  dilateBall.SetRadius(closingRadius);
  dilateBall.CreateStructuringElement();
  KernelType erodeBall;
  erodeBall.SetRadius(closingRadius);
  erodeBall.CreateStructuringElement();

  using DilateType = BinaryDilateImageFilter<IntegerImageType, IntegerImageType, KernelType>;
  using ErodeType = BinaryErodeImageFilter<IntegerImageType, IntegerImageType, KernelType>;
  typename DilateType::Pointer dilate = DilateType::New();
  dilate->SetInput(largest->GetOutput());
  dilate->SetKernel(dilateBall);
  dilate->SetForegroundValue(this->m_InsideValue);
  dilate->SetBackgroundValue(this->m_OutsideValue);
  typename ErodeType::Pointer erode = ErodeType::New();
  erode->SetInput(dilate->GetOutput());
  erode->SetKernel(erodeBall);
  erode->SetForegroundValue(this->m_InsideValue);
  erode->SetBackgroundValue(this->m_OutsideValue);
  erode->Update();
  typename IntegerImageType::Pointer closed = erode->GetOutput();

  // Background reachable from a corner of the grid becomes 100; everything
  // else, the object and its enclosed cavities, becomes inside.
  using FloodType = ConnectedThresholdImageFilter<IntegerImageType, IntegerImageType>;
  typename FloodType::Pointer flood = FloodType::New();
  flood->SetInput(closed);
  flood->SetLower(this->m_OutsideValue);
  flood->SetUpper(this->m_OutsideValue);
  flood->SetReplaceValue(100);
  const typename IntegerImageType::RegionType region = closed->GetLargestPossibleRegion();
  // One seed per corner of the grid: 4 in 2D, 8 in 3D. Several are needed because the object may
  // cover some corners or split the background into separate parts.
  constexpr unsigned int corners = 1u << InputImageType::ImageDimension;
  for (unsigned int corner = 0; corner < corners; ++corner)
  {
    typename IntegerImageType::IndexType seed = region.GetIndex();
    for (unsigned int axis = 0; axis < InputImageType::ImageDimension; ++axis)
    {
      // Each bit of the counter picks the near or far end of one axis. Corner 5 is binary 101, so
      // axes 0 and 2 take their last index and axis 1 its first; with start index 0 and size 256
      // the last index is 255.
      if (corner & (1u << axis))
      {
        seed[axis] += static_cast<IndexValueType>(region.GetSize(axis)) - 1;
      }
    }
    flood->AddSeed(seed);
  }
  // The flood output holds 100 where the background was reached and 0 elsewhere, whatever
  // InsideValue is. Inside and outside are therefore swapped here: 100 becomes OutsideValue, and
  // the zeros, object and cavities alike, become InsideValue. A background pocket connected to no
  // corner is filled too.
  typename ThresholdType::Pointer filled = ThresholdType::New();
  filled->SetInput(flood->GetOutput());
  filled->SetLowerThreshold(100);
  filled->SetUpperThreshold(100);
  filled->SetInsideValue(this->m_OutsideValue);
  filled->SetOutsideValue(this->m_InsideValue);
  filled->Update();
  typename IntegerImageType::Pointer result = filled->GetOutput();

  // Runs after the filling, and no erosion follows, so the mask stays larger by this radius. A
  // size of 0 or less skips the step.
  if (this->m_DilateSize > 0.0)
  {
    const RadiusType dilateRadius =
      GANTROMaskDetail::RadiusInVoxels<typename IntegerImageType::SpacingType, RadiusType>(this->m_DilateSize,
        result->GetSpacing(), false);
    KernelType ball;
    ball.SetRadius(dilateRadius);
    ball.CreateStructuringElement();
    typename DilateType::Pointer grow = DilateType::New();
    grow->SetInput(result);
    grow->SetKernel(ball);
    grow->SetForegroundValue(this->m_InsideValue);
    grow->SetBackgroundValue(this->m_OutsideValue);
    grow->Update();
    result = grow->GetOutput();
  }

  using CastType = CastImageFilter<IntegerImageType, OutputImageType>;
  typename CastType::Pointer cast = CastType::New();
  cast->SetInput(result);
  // The cast writes into the output buffer allocated at the start; grafting its result back
  // afterwards passes the regions and image information on to this filter's own output.
  cast->GraftOutput(this->GetOutput());
  cast->Update();
  this->GraftOutput(cast->GetOutput());
}

template <typename TInputImage, typename TOutputImage>
void LargestForegroundFilledMaskImageFilter<TInputImage, TOutputImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "OtsuPercentileLowerThreshold " << this->m_OtsuPercentileLowerThreshold << " "
     << "OtsuPercentileUpperThreshold " << this->m_OtsuPercentileUpperThreshold << " "
     << "ClosingSize " << this->m_ClosingSize << " "
     << "InsideValue " << this->m_InsideValue << " "
     << "OutsideValue " << this->m_OutsideValue << std::endl;
}
} // end namespace itk

#endif
