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

#include <algorithm>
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

/// The pass range [lower, upper] as voxel values: exact for float and
/// double; for integer voxels the lower bound rounded up and the upper one
/// rounded down (a fractional bound truncated would let one value too many
/// pass), within the type's range. False when no value of T lies in the
/// range.
template <typename T>
bool ToVoxelRange(double lower, double upper, T& low, T& high)
{
  if (std::is_floating_point<T>::value)
  {
    low = static_cast<T>(lower);
    high = static_cast<T>(upper);
    return true;
  }
  if (std::isnan(lower) || std::isnan(upper))
  {
    return false;
  }
  const double lowest = static_cast<double>(itk::NumericTraits<T>::NonpositiveMin());
  const double largest = static_cast<double>(itk::NumericTraits<T>::max());
  const double first = std::max(std::ceil(lower), lowest);
  const double last = std::min(std::floor(upper), largest);
  if (first > last)
  {
    return false;
  }
  low = static_cast<T>(first);
  high = static_cast<T>(last);
  return true;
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
  // The pass range, rounded inwards on integer voxels so that exactly the
  // voxels within the bounds given pass.
  double passLower = -std::numeric_limits<double>::infinity();
  double passUpper = std::numeric_limits<double>::infinity();
  if (ThresholdType == "Outside")
  {
    if (Lower > Upper)
    {
      // A reversed range is refused by the filter, with its reason (also
      // where rounding would bring its bounds together).
      threshold->ThresholdOutside(T(1), T(0));
    }
    passLower = Lower;
    passUpper = Upper;
  }
  else if (ThresholdType == "Below")
  {
    passLower = ThresholdValue;
  }
  else if (ThresholdType == "Above")
  {
    passUpper = ThresholdValue;
  }
  T low = itk::NumericTraits<T>::NonpositiveMin(), high = itk::NumericTraits<T>::max();
  const bool passes = ToVoxelRange<T>(passLower, passUpper, low, high);
  if (passes && ThresholdType == "Outside")
  {
    threshold->ThresholdOutside(low, high);
  }
  else if (passes && ThresholdType == "Below")
  {
    threshold->ThresholdBelow(std::is_floating_point<T>::value ? ToVoxel<T>(ThresholdValue) : low);
  }
  else if (passes && ThresholdType == "Above")
  {
    threshold->ThresholdAbove(std::is_floating_point<T>::value ? ToVoxel<T>(ThresholdValue) : high);
  }

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);
  // Writes the input with every voxel replaced by the outside value (the
  // stage reported under comment).
  auto writeFilled = [&](const char* comment) {
    using FillType = itk::UnaryFunctorImageFilter<ImageType, ImageType, ConstantValue<T>>;
    typename FillType::Pointer fill = FillType::New();
    tarnel_itk::PluginFilterWatcher watchFill(fill, comment, CLPProcessInformation);
    fill->SetInput(reader->GetOutput());
    fill->GetFunctor().Value = ToVoxel<T>(OutsideValue);
    writer->SetInput(fill->GetOutput());
    tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
    return EXIT_SUCCESS;
  };

  if (!passes)
  {
    // No voxel value lies in the pass range: every voxel is outside it.
    if (Negate)
    {
      writer->SetInput(reader->GetOutput());
      tarnel_cli::WriteOutput(writer.GetPointer(), OutputVolume);
      return EXIT_SUCCESS;
    }
    return writeFilled("Threshold image");
  }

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
    return writeFilled("Negate threshold");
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

  return tarnel_cli::ProbeAndDispatchVolumeTool(
    argv[0], { InputVolume }, [&](auto voxel) { return thresholdscalarvolume::DoIt(argc, argv, voxel); },
    "unknown component type");
}
#endif
