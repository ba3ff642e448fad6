// Extracts the skeleton of a binary object: the nonzero voxels are thinned
// to curves (or surfaces), the branches of the curve skeleton form a graph,
// and its longest chain of branches is sampled into evenly spaced points,
// written as a text file of voxel indices and as a markups curve.

#include "ExtractSkeletonCLP.h"

#include "SkelGraph.h"
#include "ModuleProcessInformation.h"
#include "TarnelCLIOutputFile.h"
#include "tilg_iso_3D.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFileWriting.h>
#include <vtkKSDLMarkupsJsonStorageNode.h>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

#include <vtkNew.h>
#include <vtkVector.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

namespace
{
using ImageType = itk::Image<unsigned char, 3>;

// The command line values that Extract uses. An empty name for an output file means that this
// output is not wanted.
struct Settings
{
  std::string Input;
  std::string OutputImage;
  bool Surface = false;
  bool FullTree = false;
  int NumberOfPoints = 0;
  std::string PointsFile;
  std::string CurveFile;
  /// The cancel flag of the host's progress block, when there is one.
  const volatile unsigned char* Abort = nullptr;
};

// Turns the input into a 0/1 object image, thins it, samples the longest chain of the resulting
// graph and writes the requested outputs. Returns EXIT_SUCCESS or EXIT_FAILURE, with the reason on
// the error stream.
int Extract(const char* programName, const Settings& settings)
{
  ImageType::Pointer input;
  ImageType::Pointer output;
  try
  {
    // Every nonzero voxel is object. Read as bytes, a label of 512 became 0
    // and a float 0.25 was cut to 0: such objects had no skeleton.
    using FileImageType = itk::Image<double, 3>;
    itk::ImageFileReader<FileImageType>::Pointer reader = itk::ImageFileReader<FileImageType>::New();
    reader->SetFileName(settings.Input);
    reader->Update();
    FileImageType::Pointer read = reader->GetOutput();
    input = ImageType::New();
    input->CopyInformation(read);
    input->SetRegions(read->GetLargestPossibleRegion());
    input->Allocate();
    const double* values = read->GetBufferPointer();
    unsigned char* object = input->GetBufferPointer();
    // Both buffers cover the whole region in the same voxel order, so one flat index serves both.
    // Negative values count as object too: -3 becomes 1, as does 0.25.
    for (std::size_t i = 0, n = read->GetLargestPossibleRegion().GetNumberOfPixels(); i < n; ++i)
    {
      object[i] = values[i] != 0 ? 1 : 0;
    }
    // Both pointers must be dropped to free the double image, which takes eight bytes a voxel
    // against one for the object image: about 629 MB for 512 x 512 x 300 voxels. The thinning can
    // then use that memory.
    reader = nullptr;
    read = nullptr;
    std::cout << "Read image." << std::endl;

    // Same grid, spacing, origin and direction as the input, so that a voxel index means the same
    // physical point in both images.
    output = ImageType::New();
    output->SetRegions(input->GetLargestPossibleRegion());
    output->SetSpacing(input->GetSpacing());
    output->SetOrigin(input->GetOrigin());
    output->SetDirection(input->GetDirection());
    output->Allocate();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << programName << " : Exception caught!" << std::endl;
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  const ImageType::SizeType size = input->GetLargestPossibleRegion().GetSize();
  const int dims[3] = { static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2]) };
  const std::size_t count = input->GetLargestPossibleRegion().GetNumberOfPixels();
  unsigned char* skeleton = output->GetBufferPointer();
  // Allocate does not clear the buffer, so it is zeroed here.
  std::memset(skeleton, 0, count);
  std::cout << "Initialized output image." << std::endl;

  const int thinned = tilg_iso_3D(dims[0], dims[1], dims[2], input->GetBufferPointer(), skeleton,
    settings.Surface ? 1 : 0, settings.Abort);
  // Cancelling has its own code and message, so it is tested before the general failure check. Up
  // to here no file has been written.
  if (thinned == ECANCELED)
  {
    std::cerr << programName << ": cancelled: nothing written." << std::endl;
    return EXIT_FAILURE;
  }
  if (thinned != 0)
  {
    std::cerr << programName << ": the skeleton could not be extracted (no memory for the thinning)." << std::endl;
    return EXIT_FAILURE;
  }
  std::cout << "Extracted skeleton." << std::endl;

  const double spacing[3] = { input->GetSpacing()[0], input->GetSpacing()[1], input->GetSpacing()[2] };
  std::vector<Coord3i> samples;
  {
    // The three calls build on one another and must keep this order. The spacing makes lengths
    // physical: at 0.5 x 0.5 x 3, one step along z counts as much as six along x. The graph is
    // freed at the end of the block.
    SkelGraph graph;
    graph.ExtractSkeletalGraph(skeleton, dims, spacing);
    graph.FindMaximalPath();
    graph.SampleAlongMaximalPath(settings.NumberOfPoints, samples);
  }

  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  curve->SetName("C");
  if (settings.FullTree)
    std::memset(skeleton, 0, count);
  std::ostringstream points;
  // With no samples the text and the curve stay empty, and writing the requested files is still
  // attempted.
  for (std::size_t i = 0; i < samples.size(); ++i)
  {
    const Coord3i& voxel = samples[i];
    ImageType::IndexType index;
    index[0] = voxel.x;
    index[1] = voxel.y;
    index[2] = voxel.z;
    if (settings.FullTree)
      output->SetPixel(index, 255);
    // One line per sample, its number and then its voxel index, such as 0 12 30 7.
    points << i << " " << voxel.x << " " << voxel.y << " " << voxel.z << "\n";
    ImageType::PointType lps;
    output->TransformIndexToPhysicalPoint(index, lps);
    // ITK points are in LPS and the curve takes RAS, so x and y change sign: (10, -20, 5) becomes
    // (-10, 20, 5).
    curve->AddControlPointWorld(vtkVector3d(-lps[0], -lps[1], lps[2]), "");
  }

  // The outputs are written in turn: points, curve, image. A failure returns at once, so files
  // written before it stay.
  if (!settings.PointsFile.empty())
  {
    // Written whole or not at all: a failed write leaves the old file.
    const std::string problem = vtkKSDLMarkupsFiles::WriteWhole(settings.PointsFile, points.str());
    if (!problem.empty())
    {
      std::cerr << "Cannot write the points file " << settings.PointsFile << ": " << problem << std::endl;
      return EXIT_FAILURE;
    }
    std::cout << "Wrote points file." << std::endl;
  }

  if (!settings.CurveFile.empty())
  {
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(settings.CurveFile.c_str());
    storage->UseLPSOn();
    if (!storage->WriteData(curve))
    {
      std::cerr << "Cannot write the curve file " << settings.CurveFile << "." << std::endl;
      return EXIT_FAILURE;
    }
    std::cout << "Wrote output curve." << std::endl;
  }

  if (!settings.OutputImage.empty())
  {
    itk::ImageFileWriter<ImageType>::Pointer writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(output);
    try
    {
      tarnel_cli::WriteOutput(writer.GetPointer(), settings.OutputImage);
    }
    catch (itk::ExceptionObject& exception)
    {
      std::cerr << programName << " : Exception caught!" << std::endl;
      std::cerr << exception << std::endl;
      return EXIT_FAILURE;
    }
    std::cout << "Wrote output image." << std::endl;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  std::cout << "Processed args." << std::endl;
  // Checked before the image is read, so options that do not go together fail at once.
  if (!OutputCurveFileName.empty())
  {
    if (FullTree)
    {
      std::cerr << "Output curve can only be computed if fullTree option is disabled" << std::endl;
      return EXIT_FAILURE;
    }
    if (SkeletonType != "1D")
    {
      std::cerr << "Output curve can only be computed if skeleton type is 1D" << std::endl;
      return EXIT_FAILURE;
    }
  }
  Settings settings;
  settings.Input = InputImageFileName;
  settings.OutputImage = OutputImageFileName;
  // Any value other than 2D selects thinning to curves.
  settings.Surface = SkeletonType == "2D";
  settings.FullTree = FullTree;
  settings.NumberOfPoints = NumberOfPoints;
  settings.PointsFile = OutputPointsFileName;
  settings.CurveFile = OutputCurveFileName;
  // The address is kept, not the value, so a flag set by the host during the thinning can be seen.
  // Without a host block the pointer stays null.
  if (CLPProcessInformation)
    settings.Abort = &CLPProcessInformation->Abort;
  // The input is read as 8-bit labels whatever its voxel type; volumes the
  // tools do not handle are refused first.
  return tarnel_cli::ProbeAndRun(argv[0], { InputImageFileName },
    [&](const std::vector<itk::CommonEnums::IOComponent>&) { return Extract(argv[0], settings); });
}
