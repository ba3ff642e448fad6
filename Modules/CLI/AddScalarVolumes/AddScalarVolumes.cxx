#include "AddScalarVolumesCLP.h"

#include "itkPluginUtilities.h"
#include "itkExactIntegerArithmetic.h"
#include "itkResampledBinaryPipeline.h"

#include <itkConstrainedValueAdditionImageFilter.h>
#include <itkImage.h>

namespace
{
template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using FilterType = itk::ConstrainedValueAdditionImageFilter<ImageType, ImageType, ImageType>;
  tarnel_itk::RunResampledBinaryPipeline<FilterType>(
    inputVolume1, inputVolume2, outputVolume, order, "Adding", CLPProcessInformation,
    &tarnel_itk::UseExactIntegerArithmetic<1, FilterType>);
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatch(
    argv[0], { inputVolume1, inputVolume2 }, [&](auto voxel) { return DoIt(argc, argv, voxel); });
}
