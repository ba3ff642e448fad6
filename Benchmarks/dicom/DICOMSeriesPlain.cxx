// The plain side of the DICOM loading benchmark: the series of a folder read
// as a user of the image toolkit writes it, with its series file names and
// series reader over its DICOM IO. Prints "load: <s>".
#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
  if (argc != 3 || std::string(argv[1]) != "load")
  {
    std::fprintf(stderr, "usage: DICOMSeriesPlain load <folder>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  using ImageType = itk::Image<short, 3>;
  auto names = itk::GDCMSeriesFileNames::New();
  names->SetDirectory(argv[2]);
  auto reader = itk::ImageSeriesReader<ImageType>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(names->GetInputFileNames());
  reader->Update();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const ImageType::SizeType size = reader->GetOutput()->GetLargestPossibleRegion().GetSize();
  std::printf("load: %.6f\nvoxels: %lu %lu %lu\n", seconds, size[0], size[1], size[2]);
  return 0;
}
