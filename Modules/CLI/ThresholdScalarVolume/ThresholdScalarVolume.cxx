#include "ThresholdScalarVolumeCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"

#include <itkChangeLabelImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkMaskNegatedImageFilter.h>
#include <itkNumericTraits.h>
#include <itkThresholdImageFilter.h>
#include <itkUnaryFunctorImageFilter.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace thresholdscalarvolume
{
/// A parameter as a voxel value: exact for float and double; for integer
/// voxels truncated toward zero and clamped to the type's range.
template <typename T>
T ToVoxel(float value)
{
  if (std::is_floating_point<T>::value)
  {
    return static_cast<T>(value);
  }
  if (std::isnan(value))
  {
    return 0;
  }
  const double truncated = std::trunc(static_cast<double>(value));
  const double lowest = static_cast<double>(itk::NumericTraits<T>::NonpositiveMin());
  const double largest = static_cast<double>(itk::NumericTraits<T>::max());
  if (truncated <= lowest)
  {
    return itk::NumericTraits<T>::NonpositiveMin();
  }
  if (truncated >= largest)
  {
    return itk::NumericTraits<T>::max();
  }
  return static_cast<T>(truncated);
}

template <typename T>
T NextBelow(T value)
{
  return std::is_floating_point<T>::value ? static_cast<T>(std::nextafter(value, -std::numeric_limits<T>::infinity()))
                                          : static_cast<T>(value - 1);
}

template <typename T>
T NextAbove(T value)
{
  return std::is_floating_point<T>::value ? static_cast<T>(std::nextafter(value, std::numeric_limits<T>::infinity()))
                                          : static_cast<T>(value + 1);
}

/// Gives every voxel one value.
template <typename T>
struct ConstantValue
{
  T Value = 0;
  bool operator==(const ConstantValue& other) const { return this->Value == other.Value; }
  bool operator!=(const ConstantValue& other) const { return !(*this == other); }
  T operator()(const T&) const { return this->Value; }
};

template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  using ThresholdFilterType = itk::ThresholdImageFilter<ImageType>;
  using RelabelType = itk::ChangeLabelImageFilter<ImageType, ImageType>;
  using NegateType = itk::MaskNegatedImageFilter<ImageType, ImageType, ImageType>;
  using WriterType = itk::ImageFileWriter<ImageType>;

  typename ReaderType::Pointer reader = ReaderType::New();
  tarnel_itk::PluginFilterWatcher watchReader(reader, "Read Volume", CLPProcessInformation);
  reader->SetFileName(InputVolume.c_str());

  typename ThresholdFilterType::Pointer threshold = ThresholdFilterType::New();
  tarnel_itk::PluginFilterWatcher watchThreshold(threshold, "Threshold image", CLPProcessInformation);
  threshold->SetInput(reader->GetOutput());
  threshold->SetOutsideValue(ToVoxel<T>(OutsideValue));
  if (ThresholdType == "Outside")
  {
    threshold->ThresholdOutside(ToVoxel<T>(Lower), ToVoxel<T>(Upper));
  }
  else if (ThresholdType == "Below")
  {
    threshold->ThresholdBelow(ToVoxel<T>(ThresholdValue));
  }
  else if (ThresholdType == "Above")
  {
    threshold->ThresholdAbove(ToVoxel<T>(ThresholdValue));
  }

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);

  if (!Negate)
  {
    writer->SetInput(threshold->GetOutput());
    tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
    return EXIT_SUCCESS;
  }

  // A marker just outside the pass range tells the voxels that lay outside
  // it; the negate stage then keeps exactly those. The marker is the next
  // value of T below the lower bound (above the upper bound when the lower
  // bound is T's lowest), so that it never falls inside the range, also for
  // floating-point bounds too large for a step of 1. A voxel equal to the
  // marker lies outside the range anyway.
  const T lower = threshold->GetLower();
  const T upper = threshold->GetUpper();
  if (!std::is_floating_point<T>::value && lower == itk::NumericTraits<T>::NonpositiveMin() &&
      upper == itk::NumericTraits<T>::max())
  {
    // Every value of an integer type passes: every voxel is replaced.
    using FillType = itk::UnaryFunctorImageFilter<ImageType, ImageType, ConstantValue<T>>;
    typename FillType::Pointer fill = FillType::New();
    tarnel_itk::PluginFilterWatcher watchFill(fill, "Negate threshold", CLPProcessInformation);
    fill->SetInput(reader->GetOutput());
    fill->GetFunctor().Value = ToVoxel<T>(OutsideValue);
    writer->SetInput(fill->GetOutput());
    tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
    return EXIT_SUCCESS;
  }
  const T marker = lower != itk::NumericTraits<T>::NonpositiveMin() ? NextBelow(lower) : NextAbove(upper);
  threshold->SetOutsideValue(marker);

  typename RelabelType::Pointer relabel = RelabelType::New();
  tarnel_itk::PluginFilterWatcher watchRelabel(relabel, "Relabel image", CLPProcessInformation);
  relabel->SetInput(threshold->GetOutput());
  relabel->SetChange(0, 1);
  relabel->SetChange(marker, 0);

  typename NegateType::Pointer negate = NegateType::New();
  tarnel_itk::PluginFilterWatcher watchNegate(negate, "Negate threshold", CLPProcessInformation);
  negate->SetInput(0, reader->GetOutput());
  negate->SetInput(1, relabel->GetOutput());
  negate->SetOutsideValue(ToVoxel<T>(OutsideValue));
  negate->Update();

  writer->SetInput(negate->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
  return EXIT_SUCCESS;
}
} // namespace thresholdscalarvolume

#define THRESHOLDSCALARVOLUME_WORK(T) template int thresholdscalarvolume::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(THRESHOLDSCALARVOLUME_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatch(argv[0], InputVolume,
    [&](auto voxel) { return thresholdscalarvolume::DoIt(argc, argv, voxel); });
}
#endif
