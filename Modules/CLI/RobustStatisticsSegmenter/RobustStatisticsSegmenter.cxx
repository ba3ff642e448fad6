// Segments one object of a volume from a label volume that marks a part of
// it: a sparse-field level set grows from the marked voxels into tissue
// whose neighbourhood statistics resemble theirs, until it stops growing,
// exceeds the expected volume or uses up its time.

#include "RobustStatisticsSegmenterCLP.h"

#include "SFLSRobustStatSegmentor3DLabelMap.h"
#include "TarnelCLIOutputFile.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <vector>

namespace
{
using ImageType = itk::Image<short, 3>;

/// The seeds of a label volume: the voxels of labelValue when the volume
/// holds more than one label and that one among them, else every nonzero
/// voxel (the volume itself). A volume without background 0 is refused.
template <typename TPixel>
typename itk::Image<TPixel, 3>::Pointer preprocessLabelMap(typename itk::Image<TPixel, 3>::Pointer labelVolume,
  TPixel labelValue)
{
  using LabelType = itk::Image<TPixel, 3>;
  static_assert(sizeof(TPixel) <= 2, "labels of up to 16 bits");
  const TPixel* voxels = labelVolume->GetBufferPointer();
  const std::size_t count = labelVolume->GetLargestPossibleRegion().GetNumberOfPixels();
  // The distinct values, in order, from a table of the values present.
  const long lowest = static_cast<long>(std::numeric_limits<TPixel>::lowest());
  std::vector<bool> present(static_cast<std::size_t>(std::numeric_limits<TPixel>::max() - lowest + 1), false);
  for (std::size_t i = 0; i < count; ++i)
    present[static_cast<std::size_t>(static_cast<long>(voxels[i]) - lowest)] = true;
  std::vector<TPixel> values;
  for (std::size_t v = 0; v < present.size(); ++v)
  {
    if (present[v])
      values.push_back(static_cast<TPixel>(static_cast<long>(v) + lowest));
  }
  if (values.empty() || values.front() != 0)
  {
    std::cerr << "Error: least label is not 0? no background?\n";
    throw SFLSRunEnded("no background");
  }
  if (values.size() == 2 || !std::binary_search(values.begin(), values.end(), labelValue))
  {
    return labelVolume;
  }
  typename LabelType::Pointer seeds = LabelType::New();
  seeds->CopyInformation(labelVolume);
  seeds->SetRegions(labelVolume->GetLargestPossibleRegion());
  seeds->Allocate();
  TPixel* out = seeds->GetBufferPointer();
  for (std::size_t i = 0; i < count; ++i)
    out[i] = voxels[i] == labelValue ? 1 : 0;
  return seeds;
}

/// The label volume of the voxels whose phi is at most the threshold.
template <typename TPixel>
ImageType::Pointer getFinalMask(typename itk::Image<TPixel, 3>::Pointer phi, short label, TPixel threshold)
{
  ImageType::Pointer mask = ImageType::New();
  ImageType::RegionType region;
  region.SetSize(phi->GetLargestPossibleRegion().GetSize());
  mask->SetRegions(region);
  mask->SetSpacing(phi->GetSpacing());
  mask->SetOrigin(phi->GetOrigin());
  mask->Allocate();
  mask->FillBuffer(0);
  const TPixel* values = phi->GetBufferPointer();
  short* out = mask->GetBufferPointer();
  const std::size_t count = region.GetNumberOfPixels();
  for (std::size_t i = 0; i < count; ++i)
  {
    if (values[i] <= threshold)
      out[i] = label;
  }
  return mask;
}

ImageType::Pointer ReadVolume(const std::string& fileName)
{
  itk::ImageFileReader<ImageType>::Pointer reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

void PrintException(std::ostream& stream, const itk::ExceptionObject& exception)
{
  stream << "ExceptionObject caught !" << std::endl;
  stream << exception << std::endl;
}

struct Settings
{
  std::string Input;
  std::string Labels;
  std::string Output;
  double ExpectedVolume = 0;
  double IntensityHomogeneity = 0;
  double CurvatureWeight = 0;
  int LabelValue = 0;
  double MaxRunningTime = 0;
};

int Segment(const Settings& settings)
{
  ImageType::Pointer input;
  ImageType::Pointer labels;
  try
  {
    input = ReadVolume(settings.Input);
    labels = ReadVolume(settings.Labels);
  }
  catch (itk::ExceptionObject& exception)
  {
    PrintException(std::cerr, exception);
    return EXIT_FAILURE;
  }

  ImageType::Pointer seeds = preprocessLabelMap<short>(labels, static_cast<short>(settings.LabelValue));

  CSFLSRobustStatSegmentor3DLabelMap<short> segmentor;
  segmentor.setImage(input);
  segmentor.m_maxIterations = 10000;
  if (!(settings.ExpectedVolume > 0))
  {
    std::cerr << "Error: the expected volume must be above 0 (" << settings.ExpectedVolume << " mL)." << std::endl;
    return EXIT_FAILURE;
  }
  segmentor.m_maxVolume = settings.ExpectedVolume * 1000.0;
  segmentor.setInputLabelImage(seeds);
  if (!(settings.MaxRunningTime > 0))
  {
    std::cerr << "Error: t <= 0\n";
    return EXIT_FAILURE;
  }
  segmentor.m_maxRunningTime = settings.MaxRunningTime * 60.0;
  segmentor.m_kernelWidthFactor = settings.IntensityHomogeneity * 19.9 + 0.1;
  const double weight = settings.CurvatureWeight / 1.5;
  if (weight < 0 || !(weight == weight))
  {
    std::cerr << "Error: curvature weight < 0\n";
    return EXIT_FAILURE;
  }
  segmentor.m_curvatureWeight = weight;

  segmentor.doSegmenation();

  ImageType::Pointer result = getFinalMask<float>(segmentor.mp_phi, static_cast<short>(settings.LabelValue), 2.0f);
  result->CopyInformation(input);

  itk::ImageFileWriter<ImageType>::Pointer writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(result);
  try
  {
    tarnel_cli::WriteOutput(writer.GetPointer(), settings.Output);
  }
  catch (itk::ExceptionObject& exception)
  {
    PrintException(std::cout, exception);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  // The output holds 16-bit labels; 0 is the background.
  if (labelValue < 1 || labelValue > std::numeric_limits<short>::max())
  {
    std::cerr << "Error: the label value must lie between 1 and " << std::numeric_limits<short>::max() << " ("
              << labelValue << ")." << std::endl;
    return EXIT_FAILURE;
  }
  Settings settings;
  settings.Input = originalImageFileName;
  settings.Labels = labelImageFileName;
  settings.Output = segmentedImageFileName;
  settings.ExpectedVolume = expectedVolume;
  settings.IntensityHomogeneity = intensityHomogeneity;
  settings.CurvatureWeight = curvatureWeight;
  settings.LabelValue = labelValue;
  settings.MaxRunningTime = maxRunningTime;
  // Both volumes are read as 16-bit voxels whatever their type; volumes the
  // tools do not handle are refused first. A run the segmentor ends (its
  // message is already written) fails, as does any exception.
  return tarnel_cli::ProbeAndRun(argv[0], { originalImageFileName, labelImageFileName },
    [&](const std::vector<itk::CommonEnums::IOComponent>&) {
      try
      {
        return Segment(settings);
      }
      catch (SFLSRunEnded&)
      {
        return EXIT_FAILURE;
      }
    });
}
