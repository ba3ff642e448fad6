// PlainMask <in> <mask> <out>: the toolkit's mask filter with an 8-bit
// binary mask, first resampled onto the volume's grid (nearest neighbour)
// when the grids differ.

#include "PlainProgram.h"

#include <itkMaskImageFilter.h>
#include <itkNearestNeighborInterpolateImageFunction.h>

// T follows the volume's file, while the mask is read as 8-bit whatever its file stores. Both are
// read completely before their grids are compared.
template <typename T>
int Mask(const char* in, const char* maskFile, const char* out)
{
  using ImageType = itk::Image<T, 3>;
  using MaskType = itk::Image<unsigned char, 3>;
  typename ImageType::Pointer image = plain::Read<ImageType>(in);
  MaskType::Pointer mask = plain::Read<MaskType>(maskFile);
  // The mask filter refuses inputs whose grids differ, so the mask is brought onto the volume's
  // grid first.
  if (!plain::SameGrid(image.GetPointer(), mask.GetPointer()))
  {
    auto resample = itk::ResampleImageFilter<MaskType, MaskType>::New();
    resample->SetInput(mask);
    // Nearest neighbour copies existing mask values; linear interpolation would blend 0 and 1 into
    // values that are in neither region.
    resample->SetInterpolator(itk::NearestNeighborInterpolateImageFunction<MaskType>::New());
    resample->SetOutputParametersFromImage(image);
    // Places outside the mask's extent get the resample filter's default of 0, so the volume is
    // blanked there.
    resample->Update();
    mask = resample->GetOutput();
  }
  auto filter = itk::MaskImageFilter<ImageType, MaskType, ImageType>::New();
  filter->SetInput(image);
  filter->SetMaskImage(mask);
  plain::Write(filter->GetOutput(), out);
  return 0;
}

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <in> <mask> <out>" << std::endl;
    return 1;
  }
  return plain::Run([&] {
    return plain::ForVoxelType(plain::ComponentType(argv[1]),
      [&](auto voxel) { return Mask<decltype(voxel)>(argv[1], argv[2], argv[3]); });
  });
}
