#ifndef itkResampledBinaryPipeline_h
#define itkResampledBinaryPipeline_h

#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"
#include "itkToolVolumes.h"

#include "itkBoundedBSplineInterpolator.h"
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>

#include <string>

namespace tarnel_itk
{
/// The second volume on the first one's grid, interpolated with the given
/// order: nearest neighbour for 0, linear for 1, a B-spline of that order
/// above (its coefficients computed once, for the order set before the
/// image).
template <typename TImage>
typename TImage::Pointer ResampleWithOrder(const TImage* moving, const TImage* reference, int order,
  ModuleProcessInformation* processInformation)
{
  if (order == 0)
  {
    auto interpolator = itk::NearestNeighborInterpolateImageFunction<TImage, double>::New();
    return ResampleOntoGrid(moving, reference, interpolator.GetPointer(), processInformation);
  }
  if (order == 1)
  {
    auto interpolator = itk::LinearInterpolateImageFunction<TImage, double>::New();
    return ResampleOntoGrid(moving, reference, interpolator.GetPointer(), processInformation);
  }
  auto interpolator = BoundedBSplineInterpolator<TImage>::New();
  interpolator->SetSplineOrder(static_cast<unsigned int>(order));
  interpolator->SetInputImage(moving);
  return ResampleOntoGrid(moving, reference, interpolator.GetPointer(), processInformation);
}

/// The pipeline of the tools that combine two volumes voxel by voxel: both
/// volumes are read (the second in the first one's voxel type, its values
/// held within that type's range), the second is resampled onto the first one's grid when
/// the two grids differ (points outside it give 0), the two-input filter
/// combines the first volume with the second, and the result is written.
/// Two volumes on one grid are combined as they are: every sample of the
/// second would fall on one of its voxel centres, where resampling could
/// only add rounding. TFilter is a ContiguousBinaryFunctorFilter.
template <typename TFilter>
void RunResampledBinaryPipeline(const std::string& inputVolume1, const std::string& inputVolume2,
  const std::string& outputVolume, int order, const char* filterComment, ModuleProcessInformation* processInformation)
{
  using ImageType = typename TFilter::Input1ImageType;
  using WriterType = itk::ImageFileWriter<typename TFilter::OutputImageType>;

  typename ImageType::Pointer first = ReadVolume<ImageType>(inputVolume1, "Read Volume 1", processInformation);
  // The second volume's values are held within the range of the first's
  // voxel type, in which it is read.
  typename ImageType::Pointer second = ReadVolumeHeld<ImageType>(inputVolume2, "Read Volume 2", processInformation);
  if (!HaveSameGrid(first.GetPointer(), second.GetPointer()))
  {
    // The volume as read is given back once it is on the first one's grid.
    second = ResampleWithOrder(second.GetPointer(), first.GetPointer(), order, processInformation);
  }

  typename TFilter::Pointer filter = TFilter::New();
  PluginFilterWatcher watchFilter(filter, filterComment, processInformation);
  filter->SetInput1(first);
  filter->SetInput2(second);

  typename WriterType::Pointer writer = WriterType::New();
  PluginFilterWatcher watchWriter(writer, "Write Volume", processInformation);
  writer->SetInput(filter->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), outputVolume);
}
} // namespace tarnel_itk

#endif
