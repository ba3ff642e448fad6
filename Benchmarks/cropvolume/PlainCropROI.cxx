// PlainCropROI <in> <i0> <j0> <k0> <i1> <j1> <k1>: what a user writes with
// the toolkit alone to copy the voxels i0..i1, j0..j1, k0..k1 of a short
// volume: one read, a region of interest filter. Prints the filter's time.

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkRegionOfInterestImageFilter.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 8)
  {
    std::cerr << "usage: " << argv[0] << " <in> <i0> <j0> <k0> <i1> <j1> <k1>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<short, 3>;
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    ImageType::IndexType start;
    ImageType::SizeType size;
    for (int i = 0; i < 3; ++i)
    {
      start[i] = std::atol(argv[2 + i]);
      size[i] = std::atol(argv[5 + i]) - start[i] + 1;
    }
    auto roi = itk::RegionOfInterestImageFilter<ImageType, ImageType>::New();
    roi->SetInput(reader->GetOutput());
    roi->SetRegionOfInterest(ImageType::RegionType(start, size));
    const auto begin = std::chrono::steady_clock::now();
    roi->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout << "baseline: " << seconds << " s" << std::endl;
    std::cout << "voxels: " << roi->GetOutput()->GetLargestPossibleRegion().GetNumberOfPixels() << std::endl;
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
