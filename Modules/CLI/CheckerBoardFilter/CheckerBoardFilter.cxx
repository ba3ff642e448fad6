#include "CheckerBoardFilterCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "itkToolVolumes.h"

#include <itkCheckerBoardImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>

namespace checkerboardfilter
{
template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  using InterpolatorType = itk::LinearInterpolateImageFunction<ImageType, double>;
  using WriterType = itk::ImageFileWriter<ImageType>;
  using CheckerBoardType = itk::CheckerBoardImageFilter<ImageType>;

  // The filter takes one count per axis, each from 1 to the number of
  // voxels along that axis; fewer counts would read past the pattern and a
  // count of 0 or below would divide by zero, so such a pattern is refused
  // before anything is read. Counts after the third are not used.
  if (checkerPattern.size() < 3)
  {
    std::cerr << "checkerPattern needs three counts, one per axis (for example 2,2,2); got " << checkerPattern.size()
              << std::endl;
    return EXIT_FAILURE;
  }
  typename ReaderType::Pointer reader1 = ReaderType::New();
  reader1->SetFileName(inputVolume1.c_str());
  reader1->UpdateOutputInformation();
  const typename ImageType::SizeType size = reader1->GetOutput()->GetLargestPossibleRegion().GetSize();
  typename CheckerBoardType::PatternArrayType pattern;
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    if (checkerPattern[axis] < 1 || static_cast<itk::SizeValueType>(checkerPattern[axis]) > size[axis])
    {
      std::cerr << "checkerPattern count " << checkerPattern[axis] << " for axis " << axis << " is outside 1 to "
                << size[axis] << ", the first volume's number of voxels along it" << std::endl;
      return EXIT_FAILURE;
    }
    pattern[axis] = static_cast<unsigned int>(checkerPattern[axis]);
  }
  reader1 = nullptr;

  typename ImageType::Pointer first = tarnel_itk::ReadVolume<ImageType>(inputVolume1, nullptr, CLPProcessInformation);
  // Read in the first volume's voxel type, its values held within that type's range.
  typename ImageType::Pointer second =
    tarnel_itk::ReadVolumeHeld<ImageType>(inputVolume2, nullptr, CLPProcessInformation);
  if (!tarnel_itk::HaveSameGrid(first.GetPointer(), second.GetPointer()))
  {
    // Linear interpolation under the identity transform, points outside the
    // second volume giving 0; the volume as read is given back once it is on
    // the first one's grid.
    typename InterpolatorType::Pointer interpolator = InterpolatorType::New();
    second = tarnel_itk::ResampleOntoGrid(second.GetPointer(), first.GetPointer(), interpolator.GetPointer(),
      CLPProcessInformation, nullptr);
  }

  typename CheckerBoardType::Pointer checkerBoard = CheckerBoardType::New();
  tarnel_itk::PluginFilterWatcher watchFilter(checkerBoard, "CheckerBoard Image Filter", CLPProcessInformation);
  checkerBoard->SetCheckerPattern(pattern);
  checkerBoard->SetInput1(first);
  checkerBoard->SetInput2(second);

  typename WriterType::Pointer writer = WriterType::New();
  writer->SetInput(checkerBoard->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), outputVolume);
  return EXIT_SUCCESS;
}
} // namespace checkerboardfilter

#define CHECKERBOARDFILTER_WORK(T) template int checkerboardfilter::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(CHECKERBOARDFILTER_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatchVolumeTool(
    argv[0], { inputVolume1, inputVolume2 }, [&](auto voxel) { return checkerboardfilter::DoIt(argc, argv, voxel); },
    "unknown component type");
}
#endif
