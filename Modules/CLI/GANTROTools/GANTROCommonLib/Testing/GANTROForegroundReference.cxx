// The reference head mask of the foreground mask tests, compiled on its own:
// its filters are instantiated here and nowhere else.

#include "GANTROTestSupport.h"

#include <itkBinaryFillholeImageFilter.h>
#include <itkBinaryThresholdImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkOtsuThresholdImageFilter.h>
#include <itkRelabelComponentImageFilter.h>
#include <itkSliceBySliceImageFilter.h>

namespace GANTROTest
{
/// The reference a user would build for a head mask: Otsu threshold, the
/// largest connected component, every hole of every axial slice filled.
itk::Image<unsigned char, 3>::Pointer ThresholdAndFill(const itk::Image<int, 3>* image)
{
  using IntImage = itk::Image<int, 3>;
  using UCharImage = itk::Image<unsigned char, 3>;
  using OtsuType = itk::OtsuThresholdImageFilter<IntImage, UCharImage>;
  OtsuType::Pointer otsu = OtsuType::New();
  otsu->SetInput(image);
  otsu->SetInsideValue(0);
  otsu->SetOutsideValue(1);
  otsu->SetNumberOfHistogramBins(128);
  using LabelImage = itk::Image<unsigned int, 3>;
  using ComponentsType = itk::ConnectedComponentImageFilter<UCharImage, LabelImage>;
  ComponentsType::Pointer components = ComponentsType::New();
  components->SetInput(otsu->GetOutput());
  using RelabelType = itk::RelabelComponentImageFilter<LabelImage, LabelImage>;
  RelabelType::Pointer relabel = RelabelType::New();
  relabel->SetInput(components->GetOutput());
  using LargestType = itk::BinaryThresholdImageFilter<LabelImage, UCharImage>;
  LargestType::Pointer largest = LargestType::New();
  largest->SetInput(relabel->GetOutput());
  largest->SetLowerThreshold(1);
  largest->SetUpperThreshold(1);
  // Holes filled in every axial slice: cavities that reach the outside
  // through a thin channel somewhere in the volume still count as head.
  using SliceImage = itk::Image<unsigned char, 2>;
  using FillType = itk::BinaryFillholeImageFilter<SliceImage>;
  using SliceBySliceType = itk::SliceBySliceImageFilter<UCharImage, UCharImage>;
  FillType::Pointer fill = FillType::New();
  fill->SetForegroundValue(1);
  SliceBySliceType::Pointer slices = SliceBySliceType::New();
  slices->SetInput(largest->GetOutput());
  slices->SetFilter(fill);
  slices->SetDimension(2);
  slices->Update();
  return slices->GetOutput();
}
} // namespace GANTROTest
