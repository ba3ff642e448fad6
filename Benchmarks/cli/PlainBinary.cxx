// PlainAdd / PlainSubtract / PlainMultiply <in1> <in2> <out>: the toolkit's
// voxel-wise filter on two volumes, the second one first resampled onto the
// first one's grid with linear interpolation when the grids differ. For a
// product of 8-bit volumes a user reads them as 16-bit values, so that the
// products fit (as the Multiply tool does).

#include "PlainProgram.h"

#include <itkAddImageFilter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkMultiplyImageFilter.h>
#include <itkSubtractImageFilter.h>

#include <type_traits>

template <typename T>
int Combine(const char* in1, const char* in2, const char* out)
{
  using ImageType = itk::Image<T, 3>;
  typename ImageType::Pointer first = plain::Read<ImageType>(in1);
  typename ImageType::Pointer second = plain::Read<ImageType>(in2);
  if (!plain::SameGrid(first.GetPointer(), second.GetPointer()))
  {
    second = plain::ResampleOnto<ImageType, itk::LinearInterpolateImageFunction<ImageType>>(second, first);
  }
  auto filter = PLAIN_FILTER<ImageType, ImageType, ImageType>::New();
  filter->SetInput1(first);
  filter->SetInput2(second);
  plain::Write(filter->GetOutput(), out);
  return 0;
}

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <in1> <in2> <out>" << std::endl;
    return 1;
  }
  return plain::Run([&] {
    return plain::ForVoxelType(plain::ComponentType(argv[1]), [&](auto voxel) {
      using T = decltype(voxel);
      using Read = std::conditional_t<PLAIN_WIDEN_BYTES && std::is_same<T, unsigned char>::value, short, T>;
      return Combine<Read>(argv[1], argv[2], argv[3]);
    });
  });
}
