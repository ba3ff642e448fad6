// Resamples a scalar volume onto a grid of a new voxel spacing under the
// identity transform: origin and direction stay, the size follows from the
// input's extent divided by the new spacing.

#include "ResampleScalarVolumeCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "itkToolVolumes.h"
#include "itkBoundedBSplineInterpolator.h"
#include "itkWindowedSincInterpolators.h"
#include "itkRoundingInterpolateImageFunction.h"

#include <itkIdentityTransform.h>
#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <cmath>
#include <limits>

// The byte count of the logo's decoded pixels (63 x 40 x 4).
extern "C" TARNEL_CLI_EXPORT const int image_ITKLogo_decoded_length;
#ifndef TARNEL_CLI_VOXEL_TYPE
const int image_ITKLogo_decoded_length = 63 * 40 * 4;
#endif

namespace resamplescalarvolume
{
constexpr unsigned int Dimension = 3;

/// The interpolator named by the tool's interpolation option; any other
/// name (the parser admits none) gives the linear one.
template <typename TImage>
typename itk::InterpolateImageFunction<TImage, double>::Pointer MakeInterpolator(const std::string& name)
{
  using Boundary = itk::ZeroFluxNeumannBoundaryCondition<TImage>;
  if (name == "nearestNeighbor")
    return itk::NearestNeighborInterpolateImageFunction<TImage, double>::New().GetPointer();
  if (name == "bspline")
    return tarnel_itk::BoundedBSplineInterpolator<TImage>::New().GetPointer();
  // The sinc kernels are named by their windows.
  for (const char* window : { "hamming", "cosine", "welch", "lanczos", "blackman" })
  {
    if (name == window)
      return tarnel_itk::MakeWindowedSincInterpolator<TImage, Boundary>(window[0]);
  }
  return itk::LinearInterpolateImageFunction<TImage, double>::New().GetPointer();
}

/// Checks the spacing option before anything is read: three values, each
/// 0 (keep the input's) or positive and finite. Further values are ignored.
inline bool CheckSpacing(const std::vector<float>& spacing)
{
  if (spacing.size() < Dimension)
  {
    std::cerr << "Argument(s) having wrong size: --spacing needs three values, " << spacing.size() << " given"
              << std::endl;
    return false;
  }
  for (unsigned int i = 0; i < Dimension; ++i)
  {
    if (!std::isfinite(spacing[i]) || spacing[i] < 0)
    {
      std::cerr << "--spacing: the spacing along axis " << i << " is " << spacing[i]
                << "; it must be 0 (the input's spacing) or a positive number" << std::endl;
      return false;
    }
  }
  return true;
}

template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, Dimension>;
  typename ImageType::Pointer input;
  try
  {
    input = tarnel_itk::ReadVolume<ImageType>(InputVolume, nullptr, CLPProcessInformation);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Exception thrown while reading the input file" << std::endl << exception << std::endl;
    return EXIT_FAILURE;
  }

  const typename ImageType::SpacingType inputSpacing = input->GetSpacing();
  const typename ImageType::SizeType inputSize = input->GetLargestPossibleRegion().GetSize();
  typename ImageType::SpacingType outputSpacing;
  typename ImageType::SizeType outputSize;
  for (unsigned int i = 0; i < Dimension; ++i)
  {
    outputSpacing[i] = outputPixelSpacing[i] == 0.0f ? inputSpacing[i] : static_cast<double>(outputPixelSpacing[i]);
    // The input's extent (spacing times voxel count) over the new spacing,
    // rounded half up.
    const double count = inputSpacing[i] * static_cast<double>(inputSize[i]) / outputSpacing[i] + 0.5;
    if (!(count >= 1.0) || count > static_cast<double>(std::numeric_limits<itk::SizeValueType>::max()))
    {
      std::cerr << "--spacing: a spacing of " << outputSpacing[i] << " along axis " << i
                << " leaves no voxel of the input's extent of " << inputSpacing[i] * inputSize[i] << std::endl;
      return EXIT_FAILURE;
    }
    outputSize[i] = static_cast<itk::SizeValueType>(count);
  }

  typename ImageType::Pointer output;
  {
    using ResampleType = itk::ResampleImageFilter<ImageType, ImageType, double, double>;
    typename ResampleType::Pointer resample = ResampleType::New();
    tarnel_itk::PluginFilterWatcher watchResample(resample, "Resample Volume", CLPProcessInformation);
    resample->SetInput(input);
    resample->SetTransform(itk::IdentityTransform<double, Dimension>::New());
    resample->SetInterpolator(
      tarnel_itk::RoundedForIntegerVoxels<T>(MakeInterpolator<ImageType>(interpolationType).GetPointer()));
    resample->SetOutputOrigin(input->GetOrigin());
    resample->SetOutputSpacing(outputSpacing);
    resample->SetOutputDirection(input->GetDirection());
    resample->SetSize(outputSize);
    resample->Update();
    output = resample->GetOutput();
    output->DisconnectPipeline();
  }
  // The input is not kept while the output is written.
  input = nullptr;

  using WriterType = itk::ImageFileWriter<ImageType>;
  typename WriterType::Pointer writer = WriterType::New();
  writer->SetInput(output);
  try
  {
    tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Exception thrown while writing the series " << std::endl << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace resamplescalarvolume

#define RESAMPLESCALARVOLUME_WORK(T) template int resamplescalarvolume::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(RESAMPLESCALARVOLUME_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  if (!resamplescalarvolume::CheckSpacing(outputPixelSpacing))
  {
    return EXIT_FAILURE;
  }
  return tarnel_cli::ProbeAndDispatch(argv[0], InputVolume,
    [&](auto voxel) { return resamplescalarvolume::DoIt(argc, argv, voxel); });
}
#endif
