/*
 * Adds two scalar volumes voxel by voxel and writes the sum to a third. The entry point passes
 * both input names to the probe, whose callback argument picks the DoIt instantiation by its type
 * alone. DoIt then reads the command line again and runs the pipeline, with sums held within the
 * range of the voxel type.
 */
#include "AddScalarVolumesCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "itkContiguousBinaryFunctorFilter.h"
#include "itkExactIntegerArithmetic.h"
#include "itkPluginUtilities.h"
#include "itkResampledBinaryPipeline.h"

#include <itkConstrainedValueAdditionImageFilter.h>
#include <itkImage.h>

namespace addscalarvolumes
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
  tarnel_itk::RunResampledBinaryPipeline<FilterType>(inputVolume1, inputVolume2, outputVolume, order, "Adding",
    CLPProcessInformation);
  return EXIT_SUCCESS;
}
} // namespace addscalarvolumes

#define ADDSCALARVOLUMES_WORK(T) template int addscalarvolumes::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(ADDSCALARVOLUMES_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  // Needed here for the input names alone; DoIt expands PARSE_ARGS again for the rest.
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatchVolumeTool(
    argv[0], { inputVolume1, inputVolume2 }, [&](auto voxel) { return addscalarvolumes::DoIt(argc, argv, voxel); },
    "unknown component type");
}
#endif
