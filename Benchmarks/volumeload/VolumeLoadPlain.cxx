// The simplest correct program a user would write with the image toolkit to
// load a volume: one ImageFileReader of the file's own voxel type. Its file
// formats (NIfTI and NRRD) are registered the toolkit's standard way when the
// program starts (see CMakeLists.txt).
//
//   VolumeLoadPlain read <file> <uint8|int16|float> [loads]
//       reads the file <loads> times (default 1), keeping every image, and
//       prints the seconds spent in the reads ("load: <seconds>").
//   VolumeLoadPlain generate <file> <uint8|int16|float> <size>
//       writes a size^3 test volume: an anatomy-like smooth body with a few
//       structures and noise, so that compressed files compress like real
//       scans rather than like a constant; compressed when the name ends in
//       .gz or in .nrrd with "gzip" in it.

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace
{
template <typename TPixel>
int Read(const std::string& fileName, int loads)
{
  using ImageType = itk::Image<TPixel, 3>;
  double seconds = 0;
  double sum = 0;
  // Every volume read stays in memory, as the volumes of a scene do.
  std::vector<typename ImageType::Pointer> images;
  for (int load = 0; load < loads; ++load)
  {
    const auto start = std::chrono::steady_clock::now();
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(fileName);
    reader->Update();
    typename ImageType::Pointer image = reader->GetOutput();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Touch the voxels as a user of the image would.
    const TPixel* voxels = image->GetBufferPointer();
    const size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
    sum += static_cast<double>(voxels[0]) + static_cast<double>(voxels[count - 1]);
    images.push_back(image);
  }
  std::cout << "load: " << seconds << "\nchecksum: " << sum << std::endl;
  return EXIT_SUCCESS;
}

template <typename TPixel>
int Generate(const std::string& fileName, unsigned long size)
{
  using ImageType = itk::Image<TPixel, 3>;
  auto image = ImageType::New();
  typename ImageType::SizeType extent;
  extent.Fill(size);
  image->SetRegions(extent);
  typename ImageType::SpacingType spacing;
  spacing[0] = 0.9;
  spacing[1] = 0.9;
  spacing[2] = 1.2;
  image->SetSpacing(spacing);
  typename ImageType::PointType origin;
  origin[0] = -115;
  origin[1] = -120;
  origin[2] = -150;
  image->SetOrigin(origin);
  image->Allocate();
  const double scale = std::is_floating_point<TPixel>::value ? 1.0 : (sizeof(TPixel) == 1 ? 200.0 : 1800.0);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 0.02);
  const double c = (size - 1) / 2.0;
  itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    const double x = (index[0] - c) / c;
    const double y = (index[1] - c) / c;
    const double z = (index[2] - c) / c;
    const double body = x * x / 0.7 + y * y / 0.9 + z * z;
    double value = 0;
    if (body < 1)
    {
      value = 0.35 + 0.25 * std::cos(6 * x) * std::cos(5 * y) * std::cos(4 * z);
      if ((x - 0.2) * (x - 0.2) + y * y + (z + 0.1) * (z + 0.1) < 0.05)
      {
        value = 0.9;
      }
      value += noise(random);
    }
    value = std::max(0.0, std::min(1.0, value));
    it.Set(static_cast<TPixel>(value * scale));
  }
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetFileName(fileName);
  writer->SetInput(image);
  const bool gz = fileName.size() > 3 && fileName.compare(fileName.size() - 3, 3, ".gz") == 0;
  writer->SetUseCompression(gz || fileName.find("gzip") != std::string::npos);
  writer->Update();
  return EXIT_SUCCESS;
}

template <template <typename> class TAction, typename... TArgs>
int Dispatch(const std::string& type, TArgs... args)
{
  if (type == "uint8")
  {
    return TAction<unsigned char>::Run(args...);
  }
  if (type == "int16")
  {
    return TAction<short>::Run(args...);
  }
  if (type == "float")
  {
    return TAction<float>::Run(args...);
  }
  std::cerr << "unknown voxel type " << type << std::endl;
  return EXIT_FAILURE;
}

template <typename TPixel>
struct ReadAction
{
  static int Run(const std::string& fileName, int loads) { return Read<TPixel>(fileName, loads); }
};

template <typename TPixel>
struct GenerateAction
{
  static int Run(const std::string& fileName, unsigned long size) { return Generate<TPixel>(fileName, size); }
};
} // namespace

int main(int argc, char** argv)
{
  const std::string mode = argc > 1 ? argv[1] : "";
  try
  {
    if (mode == "read" && argc >= 4)
    {
      const int loads = argc > 4 ? std::atoi(argv[4]) : 1;
      return Dispatch<ReadAction>(argv[3], std::string(argv[2]), loads < 1 ? 1 : loads);
    }
    if (mode == "generate" && argc == 5)
    {
      return Dispatch<GenerateAction>(argv[3], std::string(argv[2]), std::strtoul(argv[4], nullptr, 10));
    }
  }
  catch (const itk::ExceptionObject& error)
  {
    std::cerr << error << std::endl;
    return EXIT_FAILURE;
  }
  std::cerr << "usage: VolumeLoadPlain read <file> <uint8|int16|float> [loads]\n"
               "       VolumeLoadPlain generate <file> <uint8|int16|float> <size>"
            << std::endl;
  return EXIT_FAILURE;
}
