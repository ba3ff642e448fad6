#include "AddScalarVolumesCLP.h"

#include "itkContiguousBinaryFunctorFilter.h"
#include "itkExactIntegerArithmetic.h"
#include "itkPluginUtilities.h"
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
  // The toolkit's constrained-value filter, its voxels computed in one loop.
  using ToolkitFilterType = itk::ConstrainedValueAdditionImageFilter<ImageType, ImageType, ImageType>;
  using FilterType =
    tarnel_itk::ContiguousBinaryFunctorFilter<ToolkitFilterType, tarnel_itk::Functor::ConstrainedSum<T, 1>>;
  tarnel_itk::RunResampledBinaryPipeline<FilterType>(
    inputVolume1, inputVolume2, outputVolume, order, "Adding", CLPProcessInformation);
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatch(
    argv[0], { inputVolume1, inputVolume2 }, [&](auto voxel) { return DoIt(argc, argv, voxel); });
}
