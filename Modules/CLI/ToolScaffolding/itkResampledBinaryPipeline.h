#ifndef itkResampledBinaryPipeline_h
#define itkResampledBinaryPipeline_h

#include "itkPluginFilterWatcher.h"

#include <itkBSplineInterpolateImageFunction.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkResampleImageFilter.h>

#include <string>

namespace tarnel_itk
{
/// The pipeline of the tools that combine two volumes voxel by voxel: both
/// volumes are read, the second is resampled onto the first one's grid with
/// a B-spline interpolator of the given order (points outside it give 0),
/// the two-input filter combines the first volume with the resampled second
/// one, and the result is written.
template <typename TFilter>
void RunResampledBinaryPipeline(const std::string& inputVolume1, const std::string& inputVolume2,
  const std::string& outputVolume, int order, const char* filterComment,
  ModuleProcessInformation* processInformation)
{
  using ImageType = typename TFilter::Input1ImageType;
  using ReaderType = itk::ImageFileReader<ImageType>;
  using InterpolatorType = itk::BSplineInterpolateImageFunction<ImageType, double, double>;
  using ResampleType = itk::ResampleImageFilter<ImageType, ImageType, double, double>;
  using WriterType = itk::ImageFileWriter<typename TFilter::OutputImageType>;

  typename ReaderType::Pointer reader1 = ReaderType::New();
  PluginFilterWatcher watchReader1(reader1, "Read Volume 1", processInformation);
  reader1->SetFileName(inputVolume1.c_str());

  // The second volume, its spline coefficients and the resampler live only
  // in this block: once the second volume is on the first one's grid they
  // are given back. (A release-data flag on the second reader would instead
  // make the interpolator's coefficient filter free the volume it has just
  // read, so that the file would be read again for the resampler.)
  typename ImageType::Pointer resampled;
  {
    typename ReaderType::Pointer reader2 = ReaderType::New();
    PluginFilterWatcher watchReader2(reader2, "Read Volume 2", processInformation);
    reader2->SetFileName(inputVolume2.c_str());
    reader1->Update();
    reader2->Update();

    typename InterpolatorType::Pointer interpolator = InterpolatorType::New();
    interpolator->SetInputImage(reader2->GetOutput());
    interpolator->SetSplineOrder(order);

    const ImageType* reference = reader1->GetOutput();
    typename ResampleType::Pointer resample = ResampleType::New();
    PluginFilterWatcher watchResample(resample, "Resampling", processInformation);
    resample->SetInput(reader2->GetOutput());
    resample->SetOutputOrigin(reference->GetOrigin());
    resample->SetOutputSpacing(reference->GetSpacing());
    resample->SetOutputDirection(reference->GetDirection());
    resample->SetOutputStartIndex(reference->GetLargestPossibleRegion().GetIndex());
    resample->SetSize(reference->GetLargestPossibleRegion().GetSize());
    resample->SetInterpolator(interpolator);
    resample->SetDefaultPixelValue(0);
    resample->Update();
    resampled = resample->GetOutput();
    resampled->DisconnectPipeline();
  }

  typename TFilter::Pointer filter = TFilter::New();
  PluginFilterWatcher watchFilter(filter, filterComment, processInformation);
  filter->SetInput1(reader1->GetOutput());
  filter->SetInput2(resampled);

  typename WriterType::Pointer writer = WriterType::New();
  PluginFilterWatcher watchWriter(writer, "Write Volume", processInformation);
  writer->SetFileName(outputVolume.c_str());
  writer->SetInput(filter->GetOutput());
  writer->Update();
}
} // namespace tarnel_itk

#endif
