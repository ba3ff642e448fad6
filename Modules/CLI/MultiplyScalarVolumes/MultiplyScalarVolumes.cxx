#include "MultiplyScalarVolumesCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "itkConstrainedValueMultiplicationImageFilter.h"
#include "itkContiguousBinaryFunctorFilter.h"
#include "itkPluginUtilities.h"
#include "itkResampledBinaryPipeline.h"

#include <itkImage.h>

namespace multiplyscalarvolumes
{
template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using MultiplierType = tarnel_itk::ConstrainedValueMultiplicationImageFilter<ImageType, ImageType, ImageType>;
  using FilterType = tarnel_itk::ContiguousBinaryFunctorFilter<MultiplierType, typename MultiplierType::FunctorType>;
  tarnel_itk::RunResampledBinaryPipeline<FilterType>(inputVolume1, inputVolume2, outputVolume, order, "Multiplying",
    CLPProcessInformation);
  return EXIT_SUCCESS;
}
} // namespace multiplyscalarvolumes

#define MULTIPLYSCALARVOLUMES_WORK(T) template int multiplyscalarvolumes::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(MULTIPLYSCALARVOLUMES_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  using Component = itk::CommonEnums::IOComponent;
  return tarnel_cli::ProbeAndRun(argv[0], { inputVolume1, inputVolume2 },
    [&](const std::vector<Component>& componentTypes) {
      // Products are always written in a signed type. An unsigned volume is
      // read into the signed type of twice its width (64-bit stays 64-bit),
      // so that its upper half does not turn negative before the product.
      switch (componentTypes.front())
      {
        case Component::CHAR: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<char>(0));
        case Component::UCHAR:
        case Component::SHORT: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<short>(0));
        case Component::USHORT:
        case Component::INT: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<int>(0));
        case Component::UINT:
        case Component::ULONG:
        case Component::LONG:
        case Component::ULONGLONG: // 64-bit integers of NRRD and MetaImage files
        case Component::LONGLONG: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<long>(0));
        case Component::FLOAT: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<float>(0));
        case Component::DOUBLE: return multiplyscalarvolumes::DoIt(argc, argv, static_cast<double>(0));
        default: return tarnel_cli::ReportUnknownComponentType("unknown component type", componentTypes.front());
      }
    });
}
#endif
