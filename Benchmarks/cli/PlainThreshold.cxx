// PlainThreshold <in> <out> <lower> <upper>: the toolkit's threshold filter,
// voxels outside [lower, upper] set to 0.

#include "PlainProgram.h"

#include <itkThresholdImageFilter.h>

#include <cstdlib>

// The reader and filter are only linked here; the Update inside plain::Write runs them.
template <typename T>
int Threshold(const char* in, const char* out, double lower, double upper)
{
  using ImageType = itk::Image<T, 3>;
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(in);
  auto threshold = itk::ThresholdImageFilter<ImageType>::New();
  threshold->SetInput(reader->GetOutput());
  threshold->SetOutsideValue(0);
  // The bounds are inclusive and take the voxel type first. For integer voxels the cast drops the
  // fraction: 1.5 and 200.9 become 1 and 200, so a voxel of 1 is kept.
  threshold->ThresholdOutside(static_cast<T>(lower), static_cast<T>(upper));
  plain::Write(threshold->GetOutput(), out);
  return 0;
}

int main(int argc, char* argv[])
{
  if (argc != 5)
  {
    std::cerr << "usage: " << argv[0] << " <in> <out> <lower> <upper>" << std::endl;
    return 1;
  }
  return plain::Run([&] {
    // Text that is not a number makes atof return 0.
    return plain::ForVoxelType(plain::ComponentType(argv[1]),
      [&](auto voxel) { return Threshold<decltype(voxel)>(argv[1], argv[2], std::atof(argv[3]), std::atof(argv[4])); });
  });
}
