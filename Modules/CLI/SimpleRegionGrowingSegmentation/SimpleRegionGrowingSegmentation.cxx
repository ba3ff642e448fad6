// Grows a region from seed points: the volume is smoothed by curvature flow,
// then the voxels connected to the seeds whose intensity lies within the
// seeds' neighbourhood statistics (mean +- multiplier x standard deviation,
// re-estimated over the region each iteration) get the label value.

#include "SimpleRegionGrowingSegmentationCLP.h"

#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"

#include <itkCastImageFilter.h>
#include <itkConfidenceConnectedImageFilter.h>
#include <itkCurvatureFlowImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

#include <cstdio>
#include <limits>

namespace
{
/// Refuses settings the filters cannot take: negative counts would become
/// huge unsigned counts, and a label outside 0..65535 does not fit the
/// output voxels. Returns an empty text when all are usable.
std::string CheckSettings(int smoothingIterations, int iterations, int neighborhood, int labelvalue,
  const std::vector<std::vector<float>>& seeds)
{
  if (smoothingIterations < 0)
    return "The number of smoothing iterations must not be negative (" + std::to_string(smoothingIterations) + ").";
  if (iterations < 0)
    return "The number of iterations must not be negative (" + std::to_string(iterations) + ").";
  if (neighborhood < 0)
    return "The neighborhood radius must not be negative (" + std::to_string(neighborhood) + ").";
  if (labelvalue < 0 || labelvalue > std::numeric_limits<unsigned short>::max())
    return "The label value must lie between 0 and 65535 (" + std::to_string(labelvalue) + ").";
  for (std::size_t i = 0; i < seeds.size(); ++i)
  {
    if (seeds[i].size() < 3)
      return "Seed " + std::to_string(i) + " has " + std::to_string(seeds[i].size()) +
             " coordinates; a seed needs three (x,y,z).";
  }
  return std::string();
}

/// The settings of one run, as parsed.
struct Settings
{
  std::string InputVolume;
  std::string OutputVolume;
  int SmoothingIterations = 0;
  double Timestep = 0;
  int Iterations = 0;
  double Multiplier = 0;
  int Neighborhood = 0;
  int LabelValue = 0;
  std::vector<std::vector<float>> Seeds;
  ModuleProcessInformation* ProcessInformation = nullptr;
};

int Segment(const Settings& settings)
{
  using InternalImageType = itk::Image<float, 3>;
  using OutputImageType = itk::Image<unsigned short, 3>;
  using CastType = itk::CastImageFilter<InternalImageType, OutputImageType>;
  using ReaderType = itk::ImageFileReader<InternalImageType>;
  using WriterType = itk::ImageFileWriter<OutputImageType>;
  using SmoothingType = itk::CurvatureFlowImageFilter<InternalImageType, InternalImageType>;
  using RegionType = itk::ConfidenceConnectedImageFilter<InternalImageType, InternalImageType>;

  CastType::Pointer cast = CastType::New();
  ReaderType::Pointer reader = ReaderType::New();
  WriterType::Pointer writer = WriterType::New();

  // The whole input is read first: the seeds are placed on its grid.
  reader->SetFileName(settings.InputVolume);
  reader->Update();
  InternalImageType::Pointer input = reader->GetOutput();

  SmoothingType::Pointer smoothing = SmoothingType::New();
  tarnel_itk::PluginFilterWatcher watchSmoothing(smoothing, "Smoothing", settings.ProcessInformation, 0.5, 0.0);
  RegionType::Pointer region = RegionType::New();
  tarnel_itk::PluginFilterWatcher watchRegion(region, "Segmenting", settings.ProcessInformation, 0.5, 0.5);

  smoothing->SetInput(input);
  region->SetInput(smoothing->GetOutput());
  cast->SetInput(region->GetOutput());
  writer->SetInput(cast->GetOutput());

  smoothing->SetNumberOfIterations(static_cast<unsigned long>(settings.SmoothingIterations));
  smoothing->SetTimeStep(settings.Timestep);
  region->SetMultiplier(settings.Multiplier);
  region->SetNumberOfIterations(static_cast<unsigned int>(settings.Iterations));
  region->SetReplaceValue(static_cast<float>(settings.LabelValue));
  region->SetInitialNeighborhoodRadius(static_cast<unsigned int>(settings.Neighborhood));

  if (settings.Seeds.empty())
  {
    std::cerr << "No seeds specified." << std::endl;
    return -1;
  }
  for (const std::vector<float>& point : settings.Seeds)
  {
    // Seeds come in RAS; the image's physical space is LPS.
    InternalImageType::PointType lps;
    lps[0] = static_cast<double>(-point[0]);
    lps[1] = static_cast<double>(-point[1]);
    lps[2] = static_cast<double>(point[2]);
    InternalImageType::IndexType index;
    input->TransformPhysicalPointToIndex(lps, index);
    region->AddSeed(index);
  }

  try
  {
    tarnel_cli::WriteOutput(writer.GetPointer(), settings.OutputVolume);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Exception caught !" << std::endl;
    std::cerr << exception << std::endl;
    // A run whose output was not written ends with the failure status, so
    // that callers do not take a missing or partial file for a result.
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  const std::string problem = CheckSettings(smoothingIterations, iterations, neighborhood, labelvalue, seed);
  if (!problem.empty())
  {
    std::cerr << problem << std::endl;
    return EXIT_FAILURE;
  }
  Settings settings;
  settings.InputVolume = inputVolume;
  settings.OutputVolume = outputVolume;
  settings.SmoothingIterations = smoothingIterations;
  settings.Timestep = timestep;
  settings.Iterations = iterations;
  settings.Multiplier = multiplier;
  settings.Neighborhood = neighborhood;
  settings.LabelValue = labelvalue;
  settings.Seeds = seed;
  settings.ProcessInformation = CLPProcessInformation;
  // Whatever the input's voxel type, it is read as float; volumes the tools
  // do not handle are refused before anything is read. A failed read is
  // reported with status 1.
  return tarnel_cli::ProbeAndRun(argv[0], { inputVolume },
    [&](const std::vector<itk::CommonEnums::IOComponent>&) { return Segment(settings); });
}
