// The plain side of the DICOM loading benchmark: the series of a folder read
// as a user of the image toolkit writes it, with its series file names and
// series reader over its DICOM IO, twice in one process. Prints "scan: <s>"
// (the series file names of the first load), "load: <s>" (the first load)
// and "repeated: <s>" (the second).
#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
  if (argc != 3 || std::string(argv[1]) != "load")
  {
    std::fprintf(stderr, "usage: DICOMSeriesPlain load <folder>\n");
    return 2;
  }
  using ImageType = itk::Image<short, 3>;
  ImageType::SizeType size;
  for (const char* key : { "load", "repeated" })
  {
    const auto start = std::chrono::steady_clock::now();
    auto names = itk::GDCMSeriesFileNames::New();
    names->SetDirectory(argv[2]);
    const std::vector<std::string> files = names->GetInputFileNames();
    if (std::string(key) == "load")
    {
      std::printf("scan: %.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    auto reader = itk::ImageSeriesReader<ImageType>::New();
    reader->SetImageIO(itk::GDCMImageIO::New());
    reader->SetFileNames(files);
    reader->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size = reader->GetOutput()->GetLargestPossibleRegion().GetSize();
    std::printf("%s: %.6f\n", key, seconds);
  }
  std::printf("voxels: %lu %lu %lu\n", size[0], size[1], size[2]);
  return 0;
}
