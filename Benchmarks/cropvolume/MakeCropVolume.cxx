// MakeCropVolume <out.nrrd>: a short volume of 512 x 512 x 300 voxels of
// spacing 0.5 x 0.5 x 1 mm with smooth structure (nested blobs and a ramp),
// for the crop benchmark.

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <cmath>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 2)
  {
    std::cerr << "usage: " << argv[0] << " <out.nrrd>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<short, 3>;
  auto image = ImageType::New();
  ImageType::SizeType size = { { 512, 512, 300 } };
  image->SetRegions(size);
  ImageType::SpacingType spacing;
  spacing[0] = 0.5;
  spacing[1] = 0.5;
  spacing[2] = 1.0;
  image->SetSpacing(spacing);
  image->Allocate();
  for (itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    const double x = (it.GetIndex()[0] - 255.5) / 512.0;
    const double y = (it.GetIndex()[1] - 255.5) / 512.0;
    const double z = (it.GetIndex()[2] - 149.5) / 300.0;
    const double r = x * x + 1.3 * y * y + 0.8 * z * z;
    it.Set(static_cast<short>(1000.0 * std::exp(-6.0 * r) + 300.0 * std::cos(20.0 * r) + 50.0 * x));
  }
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(image);
  writer->SetFileName(argv[1]);
  try
  {
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
