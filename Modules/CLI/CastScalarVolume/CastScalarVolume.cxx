#include "CastScalarVolumeCLP.h"

#include "TarnelCLIOutputFile.h"
#include "itkHeldConversion.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "TarnelCLIVoxelTypes.h"

#include <itkCastImageFilter.h>
#include <itkClampImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

// The work is compiled once per input voxel type (TarnelCLIVoxelTypes.h).
namespace castscalarvolume
{
template <typename TIn, typename TOut>
int DoIt(int argc, char* argv[], TIn, TOut)
{
  PARSE_ARGS;

  using InputImageType = itk::Image<TIn, 3>;
  using OutputImageType = itk::Image<TOut, 3>;
  using ReaderType = itk::ImageFileReader<InputImageType>;
  using CastType = itk::CastImageFilter<InputImageType, OutputImageType>;
  using WriterType = itk::ImageFileWriter<OutputImageType>;

  typename ReaderType::Pointer reader = ReaderType::New();
  tarnel_itk::PluginFilterWatcher watchReader(reader, "Read Volume", CLPProcessInformation);
  reader->SetFileName(InputVolume.c_str());

  typename CastType::Pointer filter = CastType::New();
  tarnel_itk::PluginFilterWatcher watchFilter(filter, "Cast image", CLPProcessInformation);
  filter->SetInput(0, reader->GetOutput());

  // Values the output type cannot hold become the nearest value it holds
  // (a short volume's 3000 as UnsignedChar is 255): the cast alone would
  // wrap them round (3000 became 184) or, from floating point, leave them
  // undefined. The values are held in place, before the cast.
  using HoldType = itk::ClampImageFilter<InputImageType, InputImageType>;
  typename HoldType::Pointer hold;
  if (!tarnel_itk::RangeHolds<TIn, TOut>())
  {
    hold = HoldType::New();
    const std::pair<TIn, TIn> bounds = tarnel_itk::HeldBounds<TIn, TOut>();
    hold->SetBounds(bounds.first, bounds.second);
    hold->InPlaceOn();
    hold->SetInput(reader->GetOutput());
    filter->SetInput(0, hold->GetOutput());
  }

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);
  writer->SetInput(filter->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);

  return EXIT_SUCCESS;
}

/// Picks the output type by the Type parameter.
template <typename TIn>
int DoItForOutputType(int argc, char* argv[], const std::string& type, TIn input)
{
  if (type == "Char")
    return DoIt(argc, argv, input, static_cast<char>(0));
  if (type == "UnsignedChar")
    return DoIt(argc, argv, input, static_cast<unsigned char>(0));
  if (type == "Short")
    return DoIt(argc, argv, input, static_cast<short>(0));
  if (type == "UnsignedShort")
    return DoIt(argc, argv, input, static_cast<unsigned short>(0));
  if (type == "Int")
    return DoIt(argc, argv, input, static_cast<int>(0));
  if (type == "UnsignedInt")
    return DoIt(argc, argv, input, static_cast<unsigned int>(0));
  if (type == "Float")
    return DoIt(argc, argv, input, static_cast<float>(0));
  if (type == "Double")
    return DoIt(argc, argv, input, static_cast<double>(0));
  // The parser's constraint admits only the names above.
  std::cerr << "Unknown output type " << type << std::endl;
  return EXIT_FAILURE;
}
} // namespace castscalarvolume

#define CAST_SCALAR_VOLUME_WORK(T) \
  template int castscalarvolume::DoItForOutputType<T>(int, char*[], const std::string&, T);
TARNEL_CLI_VOXEL_TYPE_UNITS(CAST_SCALAR_VOLUME_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatchVolumeTool(
    argv[0], { InputVolume }, [&](auto voxel) { return castscalarvolume::DoItForOutputType(argc, argv, Type, voxel); },
    "Unknown component type ", true);
}
#endif
