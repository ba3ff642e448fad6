// PlainCheckerBoard <in1> <in2> <out>: the toolkit's checkerboard filter
// with 2 x 2 x 2 checkers, the second volume first resampled onto the first
// one's grid with linear interpolation when the grids differ.

#include "PlainProgram.h"

#include <itkCheckerBoardImageFilter.h>
#include <itkLinearInterpolateImageFunction.h>

template <typename T>
int CheckerBoard(const char* in1, const char* in2, const char* out)
{
  using ImageType = itk::Image<T, 3>;
  typename ImageType::Pointer first = plain::Read<ImageType>(in1);
  typename ImageType::Pointer second = plain::Read<ImageType>(in2);
  if (!plain::SameGrid(first.GetPointer(), second.GetPointer()))
  {
    second = plain::ResampleOnto<ImageType, itk::LinearInterpolateImageFunction<ImageType>>(second, first);
  }
  auto filter = itk::CheckerBoardImageFilter<ImageType>::New();
  typename itk::CheckerBoardImageFilter<ImageType>::PatternArrayType pattern;
  pattern.Fill(2);
  filter->SetCheckerPattern(pattern);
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
    return plain::ForVoxelType(plain::ComponentType(argv[1]),
      [&](auto voxel) { return CheckerBoard<decltype(voxel)>(argv[1], argv[2], argv[3]); });
  });
}
