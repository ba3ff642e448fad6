// The same read, filter and write as four of the command-line tools, written
// as a plain image-toolkit program without the tools' argument parsing,
// progress reporting or type dispatch. Its file formats are registered the
// toolkit's standard way when it starts (see CMakeLists.txt).
//
//   CLIBaseline start                                 nothing (start-up cost only)
//   CLIBaseline generate <file.nrrd> <size> <seed>   a float volume size^3
//   CLIBaseline add <in1> <in2> <out>                 as AddScalarVolumes
//   CLIBaseline multiply <in1> <in2> <out>            as MultiplyScalarVolumes
//   CLIBaseline cast <in> <out>                       as CastScalarVolume (to unsigned char)
//   CLIBaseline threshold <in> <out>                  as ThresholdScalarVolume (outside 1..200)

#include "itkConstrainedValueMultiplicationImageFilter.h"

#include <itkBSplineInterpolateImageFunction.h>
#include <itkCastImageFilter.h>
#include <itkConstrainedValueAdditionImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIterator.h>
#include <itkResampleImageFilter.h>
#include <itkThresholdImageFilter.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
using ImageType = itk::Image<float, 3>;
using ReaderType = itk::ImageFileReader<ImageType>;
using WriterType = itk::ImageFileWriter<ImageType>;

// Update runs the read at once, and the voxels arrive as float whatever type the file stores. The
// returned smart pointer keeps the image alive after the reader is gone.
ImageType::Pointer read(const std::string& fileName)
{
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  reader->Update();
  ImageType::Pointer image = reader->GetOutput();
  // Cuts the image loose from the reader, so that a later filter's update cannot travel back to
  // the file.
  image->DisconnectPipeline();
  return image;
}

// SetInput also links the writer to the filter that produced the image, if there is one, so Update
// first brings that filter up to date.
template <typename TImage>
void write(const TImage* image, const std::string& fileName)
{
  auto writer = itk::ImageFileWriter<TImage>::New();
  writer->SetFileName(fileName);
  writer->SetInput(image);
  writer->Update();
}

void generate(const std::string& fileName, unsigned long size, unsigned int seed)
{
  ImageType::Pointer image = ImageType::New();
  ImageType::SizeType extent;
  extent.Fill(size);
  // The regions must be set before Allocate, which sizes the buffer from them. The buffer has no
  // defined values until the loop below has set every voxel.
  image->SetRegions(extent);
  image->Allocate();
  // Seeded once before the loop, so that the same seed and size give the same volume again with
  // the same C library.
  std::srand(seed);
  itk::ImageRegionIterator<ImageType> it(image, image->GetLargestPossibleRegion());
  for (it.GoToBegin(); !it.IsAtEnd(); ++it)
  {
    // The remainder is 0..3999, so values run from -100 to 299.9 in steps of 0.1: a remainder of
    // 1500 gives 50. The range reaches past both ends of the 1..200 that the threshold mode keeps.
    it.Set(static_cast<float>(std::rand() % 4000) * 0.1f - 100.0f);
  }
  write(image.GetPointer(), fileName);
}

template <typename TFilter>
void combine(const std::string& in1, const std::string& in2, const std::string& out)
{
  ImageType::Pointer first = read(in1);
  ImageType::Pointer resampled;
  {
    // The inner scope releases the second volume, the interpolator and its coefficients before the
    // arithmetic filter allocates its output, which lowers the peak memory.
    ImageType::Pointer second = read(in2);
    auto interpolator = itk::BSplineInterpolateImageFunction<ImageType, double, double>::New();
    interpolator->SetInputImage(second);
    interpolator->SetSplineOrder(1);
    auto resample = itk::ResampleImageFilter<ImageType, ImageType, double, double>::New();
    resample->SetInput(second);
    // Size, spacing, origin and directions come from the first volume. The resample runs even when
    // both grids already agree, and places outside the second volume become 0.
    resample->SetOutputParametersFromImage(first);
    resample->SetInterpolator(interpolator);
    resample->SetDefaultPixelValue(0);
    resample->Update();
    resampled = resample->GetOutput();
    resampled->DisconnectPipeline();
  }
  typename TFilter::Pointer filter = TFilter::New();
  filter->SetInput1(first);
  filter->SetInput2(resampled);
  filter->Update();
  write(filter->GetOutput(), out);
}
} // namespace

int main(int argc, char* argv[])
{
  const std::string mode = argc > 1 ? argv[1] : "";
  try
  {
    if (mode == "start")
    {
      return 0;
    }
    // Each mode that works on files also tests the exact argument count, so a wrong count ends in
    // the usage message and status 1.
    if (mode == "generate" && argc == 5)
    {
      generate(argv[2], std::strtoul(argv[3], nullptr, 10), static_cast<unsigned int>(std::atoi(argv[4])));
    }
    else if (mode == "add" && argc == 5)
    {
      combine<itk::ConstrainedValueAdditionImageFilter<ImageType, ImageType, ImageType>>(argv[2], argv[3], argv[4]);
    }
    else if (mode == "multiply" && argc == 5)
    {
      combine<tarnel_itk::ConstrainedValueMultiplicationImageFilter<ImageType, ImageType, ImageType>>(
        argv[2], argv[3], argv[4]);
    }
    else if (mode == "cast" && argc == 4)
    {
      using OutputType = itk::Image<unsigned char, 3>;
      auto reader = ReaderType::New();
      reader->SetFileName(argv[2]);
      auto cast = itk::CastImageFilter<ImageType, OutputType>::New();
      cast->SetInput(reader->GetOutput());
      auto writer = itk::ImageFileWriter<OutputType>::New();
      writer->SetFileName(argv[3]);
      writer->SetInput(cast->GetOutput());
      // Nothing has run until here: this one Update pulls the read, then the cast, then writes.
      writer->Update();
    }
    else if (mode == "threshold" && argc == 4)
    {
      auto reader = ReaderType::New();
      reader->SetFileName(argv[2]);
      auto threshold = itk::ThresholdImageFilter<ImageType>::New();
      threshold->SetInput(reader->GetOutput());
      threshold->SetOutsideValue(0);
      // Both bounds are kept: 1 and 200 pass unchanged, while 0.9 and 201 become the outside value
      // 0.
      threshold->ThresholdOutside(1, 200);
      auto writer = WriterType::New();
      writer->SetFileName(argv[3]);
      writer->SetInput(threshold->GetOutput());
      writer->Update();
    }
    else
    {
      std::cerr << "Usage: CLIBaseline generate|add|multiply|cast|threshold ..." << std::endl;
      return 1;
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
