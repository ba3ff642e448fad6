// PlainOrient <in> <out>: the toolkit's orient filter to the ASL orientation
// (axes permuted and flipped), from the volume's own directions.

#include "PlainProgram.h"

#include <itkOrientImageFilter.h>

template <typename T>
int Orient(const char* in, const char* out)
{
  using ImageType = itk::Image<T, 3>;
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(in);
  auto orient = itk::OrientImageFilter<ImageType, ImageType>::New();
  orient->SetInput(reader->GetOutput());
  orient->UseImageDirectionOn();
  orient->SetDesiredCoordinateOrientation(itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASL);
  plain::Write(orient->GetOutput(), out);
  return 0;
}

int main(int argc, char* argv[])
{
  if (argc != 3)
  {
    std::cerr << "usage: " << argv[0] << " <in> <out>" << std::endl;
    return 1;
  }
  return plain::Run([&] {
    return plain::ForVoxelType(plain::ComponentType(argv[1]),
      [&](auto voxel) { return Orient<decltype(voxel)>(argv[1], argv[2]); });
  });
}
