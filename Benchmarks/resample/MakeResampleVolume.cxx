// MakeResampleVolume <out.nrrd> <size>: a float volume of size^3 voxels of
// spacing 1 with smooth structure (nested blobs and a ramp), for the
// resampling benchmark.

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 3)
  {
    std::cerr << "usage: " << argv[0] << " <out.nrrd> <size>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<float, 3>;
  const long n = std::atol(argv[2]);
  auto image = ImageType::New();
  ImageType::SizeType size;
  size.Fill(static_cast<itk::SizeValueType>(n));
  image->SetRegions(size);
  image->Allocate();
  const double c = 0.5 * (n - 1);
  for (itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    const double x = (it.GetIndex()[0] - c) / n;
    const double y = (it.GetIndex()[1] - c) / n;
    const double z = (it.GetIndex()[2] - c) / n;
    const double r = x * x + 1.3 * y * y + 0.8 * z * z;
    it.Set(static_cast<float>(1000.0 * std::exp(-6.0 * r) + 300.0 * std::cos(20.0 * r) + 50.0 * x));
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
