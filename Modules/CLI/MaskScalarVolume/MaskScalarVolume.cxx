#include "MaskScalarVolumeCLP.h"

#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkMaskImageFilter.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkThresholdImageFilter.h>

namespace
{
// The label volume is read as 32-bit integers whatever the input's voxel
// type, so that a label the input's type cannot hold (300 beside an 8-bit
// volume) is compared as itself and never aliases another label.
using LabelImageType = itk::Image<int, 3>;

template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  using LabelReaderType = itk::ImageFileReader<LabelImageType>;
  using ThresholdType = itk::ThresholdImageFilter<LabelImageType>;
  using InterpolatorType = itk::NearestNeighborInterpolateImageFunction<LabelImageType, double>;
  using ResampleType = itk::ResampleImageFilter<LabelImageType, LabelImageType, double, double>;
  using MaskType = itk::MaskImageFilter<ImageType, LabelImageType, ImageType>;
  using WriterType = itk::ImageFileWriter<ImageType>;

  typename ReaderType::Pointer reader = ReaderType::New();
  tarnel_itk::PluginFilterWatcher watchReader(reader, "Read Input Volume", CLPProcessInformation);
  typename LabelReaderType::Pointer maskReader = LabelReaderType::New();
  tarnel_itk::PluginFilterWatcher watchMaskReader(maskReader, "Read Mask Volume", CLPProcessInformation);
  reader->SetFileName(InputVolume.c_str());
  maskReader->SetFileName(MaskVolume.c_str());
  maskReader->SetReleaseDataFlag(true);
  reader->Update();
  maskReader->Update();

  typename ThresholdType::Pointer threshold = ThresholdType::New();
  tarnel_itk::PluginFilterWatcher watchThreshold(threshold, "Threshold Image", CLPProcessInformation);
  threshold->SetInput(maskReader->GetOutput());
  threshold->SetOutsideValue(0);
  threshold->ThresholdOutside(Label, Label);
  threshold->SetReleaseDataFlag(true);

  typename InterpolatorType::Pointer interpolator = InterpolatorType::New();
  interpolator->SetInputImage(threshold->GetOutput());

  const ImageType* input = reader->GetOutput();
  typename ResampleType::Pointer resample = ResampleType::New();
  tarnel_itk::PluginFilterWatcher watchResample(resample, "Resampling", CLPProcessInformation);
  resample->SetInput(threshold->GetOutput());
  resample->SetOutputOrigin(input->GetOrigin());
  resample->SetOutputSpacing(input->GetSpacing());
  resample->SetOutputDirection(input->GetDirection());
  resample->SetOutputStartIndex(input->GetLargestPossibleRegion().GetIndex());
  resample->SetSize(input->GetLargestPossibleRegion().GetSize());
  resample->SetInterpolator(interpolator);
  resample->SetDefaultPixelValue(0);
  resample->SetReleaseDataFlag(true);

  typename MaskType::Pointer mask = MaskType::New();
  tarnel_itk::PluginFilterWatcher watchMask(mask, "Masking", CLPProcessInformation);
  mask->SetInput1(reader->GetOutput());
  mask->SetInput2(resample->GetOutput());
  // Plain integer-to-voxel conversion, as the value is written.
  mask->SetOutsideValue(static_cast<T>(Replace));

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);
  writer->SetFileName(OutputVolume.c_str());
  writer->SetInput(mask->GetOutput());
  writer->Update();
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatch(
    argv[0], InputVolume, [&](auto voxel) { return DoIt(argc, argv, voxel); });
}
