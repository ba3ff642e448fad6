// PlainCast <in> <out> <UnsignedChar|Short|Float>: the toolkit's cast filter.

#include "PlainProgram.h"

#include <itkCastImageFilter.h>

// Only connects reader and cast; the Update inside plain::Write then pulls both, so a read error
// also surfaces there.
template <typename TIn, typename TOut>
int Cast(const char* in, const char* out)
{
  using InputType = itk::Image<TIn, 3>;
  using OutputType = itk::Image<TOut, 3>;
  auto reader = itk::ImageFileReader<InputType>::New();
  reader->SetFileName(in);
  auto cast = itk::CastImageFilter<InputType, OutputType>::New();
  cast->SetInput(reader->GetOutput());
  plain::Write(cast->GetOutput(), out);
  return 0;
}

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <in> <out> <UnsignedChar|Short|Float>" << std::endl;
    return 1;
  }
  const std::string type = argv[3];
  return plain::Run([&] {
    // The voxel argument carries only a type: its value is unused, and decltype turns it into the
    // input type of Cast.
    return plain::ForVoxelType(plain::ComponentType(argv[1]), [&](auto voxel) {
      using T = decltype(voxel);
      if (type == "UnsignedChar")
        return Cast<T, unsigned char>(argv[1], argv[2]);
      if (type == "Short")
        return Cast<T, short>(argv[1], argv[2]);
      // Any word other than UnsignedChar and Short ends up here as Float.
      return Cast<T, float>(argv[1], argv[2]);
    });
  });
}
