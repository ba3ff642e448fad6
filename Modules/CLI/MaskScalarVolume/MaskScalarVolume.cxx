#include "MaskScalarVolumeCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "TarnelCLIOutputFile.h"
#include "itkContiguousBinaryFunctorFilter.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "itkToolVolumes.h"

#include <itkBinaryFunctorImageFilter.h>
#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkNearestNeighborInterpolateImageFunction.h>

// The work is compiled once per input voxel type (TarnelCLIVoxelTypes.h).
namespace maskscalarvolume
{
/// The input voxel where the label volume holds the chosen label, the
/// replacement value everywhere else. Labels are compared as themselves,
/// whatever the input's voxel type: on an 8-bit volume label 300 is not 44.
/// Label 0 selects nothing.
template <typename TInput, typename TLabel>
struct KeepLabel
{
  long long Label = 1;
  TInput Replace = 0;

  bool operator==(const KeepLabel& other) const { return this->Label == other.Label && this->Replace == other.Replace; }
  bool operator!=(const KeepLabel& other) const { return !(*this == other); }

  TInput operator()(const TInput& voxel, const TLabel& label) const
  {
    return this->Label != 0 && static_cast<long long>(label) == this->Label ? voxel : this->Replace;
  }
};

/// The voxel type the label volume is read in: the narrowest integer type
/// that holds the values its file stores. Floating-point label files are
/// read as 32-bit integers.
template <typename Job>
int DispatchLabelType(itk::CommonEnums::IOComponent componentType, Job&& job)
{
  using Component = itk::CommonEnums::IOComponent;
  switch (componentType)
  {
    case Component::UCHAR: return job(static_cast<unsigned char>(0));
    case Component::CHAR:
    case Component::SHORT: return job(static_cast<short>(0));
    case Component::USHORT: return job(static_cast<unsigned short>(0));
    case Component::INT:
    case Component::FLOAT:
    case Component::DOUBLE: return job(static_cast<int>(0));
    case Component::UINT:
    case Component::ULONG:
    case Component::LONG:
    case Component::ULONGLONG:
    case Component::LONGLONG: return job(static_cast<long>(0));
    default:
      return tarnel_cli::ReportUnsupportedComponentType("unknown component type of the mask volume", componentType);
  }
}

template <typename T, typename TLabel>
int DoIt(int argc, char* argv[], T, TLabel)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using LabelImageType = itk::Image<TLabel, 3>;
  using InterpolatorType = itk::NearestNeighborInterpolateImageFunction<LabelImageType, double>;
  using KeepType = KeepLabel<T, TLabel>;
  using MaskType = tarnel_itk::ContiguousBinaryFunctorFilter<
    itk::BinaryFunctorImageFilter<ImageType, LabelImageType, ImageType, KeepType>, KeepType>;
  using WriterType = itk::ImageFileWriter<ImageType>;

  typename ImageType::Pointer input =
    tarnel_itk::ReadVolume<ImageType>(InputVolume, "Read Input Volume", CLPProcessInformation);
  typename LabelImageType::Pointer labels =
    tarnel_itk::ReadVolume<LabelImageType>(MaskVolume, "Read Mask Volume", CLPProcessInformation);
  if (!tarnel_itk::HaveSameGrid(input.GetPointer(), labels.GetPointer()))
  {
    // The label voxel nearest to each input voxel's centre; the label volume
    // as read is given back once it is on the input's grid.
    typename InterpolatorType::Pointer interpolator = InterpolatorType::New();
    labels = tarnel_itk::ResampleOntoGrid(labels.GetPointer(), input.GetPointer(), interpolator.GetPointer(),
      CLPProcessInformation);
  }

  typename MaskType::Pointer mask = MaskType::New();
  tarnel_itk::PluginFilterWatcher watchMask(mask, "Masking", CLPProcessInformation);
  mask->SetInput1(input);
  mask->SetInput2(labels);
  KeepType keep;
  keep.Label = Label;
  // Plain integer-to-voxel conversion, as the value is written.
  keep.Replace = static_cast<T>(Replace);
  mask->SetVoxelFunctor(keep);

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);
  writer->SetInput(mask->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
  return EXIT_SUCCESS;
}

/// The work for one input voxel type and every label voxel type.
template <typename T>
int DoItForLabels(int argc, char* argv[], T voxel, itk::CommonEnums::IOComponent labelType)
{
  return DispatchLabelType(labelType, [&](auto label) { return DoIt(argc, argv, voxel, label); });
}
} // namespace maskscalarvolume

#define MASK_SCALAR_VOLUME_WORK(T) \
  template int maskscalarvolume::DoItForLabels<T>(int, char*[], T, itk::CommonEnums::IOComponent);
TARNEL_CLI_VOXEL_TYPE_UNITS(MASK_SCALAR_VOLUME_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  // The input volume's type is checked first, then the label volume's.
  return tarnel_cli::ProbeAndRun(argv[0], { InputVolume, MaskVolume },
    [&](const std::vector<itk::CommonEnums::IOComponent>& componentTypes) {
      if (!tarnel_cli::HasScalarWorker(componentTypes[0]))
      {
        return tarnel_cli::ReportUnknownComponentType("unknown component type", componentTypes[0]);
      }
      return maskscalarvolume::DispatchLabelType(componentTypes[1], [&](auto) {
        return tarnel_cli::DispatchScalarComponentType(componentTypes[0],
          [&](auto voxel) { return maskscalarvolume::DoItForLabels(argc, argv, voxel, componentTypes[1]); });
      });
    });
}
#endif
