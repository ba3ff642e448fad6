#include "CheckerBoardFilterCLP.h"

#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"

#include <itkCheckerBoardImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkResampleImageFilter.h>

namespace
{
template <typename T>
int DoIt(int argc, char* argv[], T)
{
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  using ResampleType = itk::ResampleImageFilter<ImageType, ImageType, double, double>;
  using WriterType = itk::ImageFileWriter<ImageType>;
  using CheckerBoardType = itk::CheckerBoardImageFilter<ImageType>;

  typename ReaderType::Pointer reader1 = ReaderType::New();
  typename ReaderType::Pointer reader2 = ReaderType::New();
  typename ResampleType::Pointer resample = ResampleType::New();
  typename WriterType::Pointer writer = WriterType::New();
  reader1->SetFileName(inputVolume1.c_str());
  reader2->SetFileName(inputVolume2.c_str());
  writer->SetFileName(outputVolume.c_str());

  typename CheckerBoardType::Pointer checkerBoard = CheckerBoardType::New();
  tarnel_itk::PluginFilterWatcher watchFilter(checkerBoard, "CheckerBoard Image Filter", CLPProcessInformation);

  resample->SetInput(reader2->GetOutput());
  resample->SetReferenceImage(reader1->GetOutput());
  resample->UseReferenceImageOn();

  // The filter takes one count per axis, each from 1 to the number of
  // voxels along that axis; anything else would read past the pattern or
  // divide by zero, so it is refused here.
  reader1->UpdateOutputInformation();
  const typename ImageType::SizeType size = reader1->GetOutput()->GetLargestPossibleRegion().GetSize();
  if (checkerPattern.size() < 3)
  {
    std::cerr << "checkerPattern needs three counts, one per axis (for example 2,2,2); got "
              << checkerPattern.size() << std::endl;
    return EXIT_FAILURE;
  }
  typename CheckerBoardType::PatternArrayType pattern;
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    if (checkerPattern[axis] < 1 || static_cast<itk::SizeValueType>(checkerPattern[axis]) > size[axis])
    {
      std::cerr << "checkerPattern count " << checkerPattern[axis] << " for axis " << axis
                << " is outside 1 to " << size[axis] << ", the first volume's number of voxels along it"
                << std::endl;
      return EXIT_FAILURE;
    }
    pattern[axis] = static_cast<unsigned int>(checkerPattern[axis]);
  }
  checkerBoard->SetCheckerPattern(pattern);
  checkerBoard->SetInput1(reader1->GetOutput());
  checkerBoard->SetInput2(resample->GetOutput());
  writer->SetInput(checkerBoard->GetOutput());
  writer->Update();
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  return tarnel_cli::ProbeAndDispatch(
    argv[0], inputVolume1, [&](auto voxel) { return DoIt(argc, argv, voxel); });
}
