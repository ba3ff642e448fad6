#ifndef SmoothTestVolume_h
#define SmoothTestVolume_h

// The benchmark volume of the crop and resampling benchmarks: smooth
// structure (nested blobs and a ramp) on a grid of any size and spacing,
// written with the image toolkit.

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <cmath>
#include <iostream>

/// Writes a volume of \a size voxels of \a spacing (mm) to \a fileName;
/// 1 (with the reason on the error output) when the write fails.
template <typename PixelType>
int WriteSmoothTestVolume(const char* fileName, const long size[3], const double spacing[3])
{
  using ImageType = itk::Image<PixelType, 3>;
  auto image = ImageType::New();
  typename ImageType::SizeType imageSize;
  typename ImageType::SpacingType imageSpacing;
  for (int a = 0; a < 3; ++a)
  {
    imageSize[a] = static_cast<itk::SizeValueType>(size[a]);
    imageSpacing[a] = spacing[a];
  }
  image->SetRegions(imageSize);
  image->SetSpacing(imageSpacing);
  image->Allocate();
  for (itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    double p[3];
    for (int a = 0; a < 3; ++a)
    {
      p[a] = (it.GetIndex()[a] - 0.5 * (size[a] - 1)) / size[a];
    }
    const double r = p[0] * p[0] + 1.3 * p[1] * p[1] + 0.8 * p[2] * p[2];
    it.Set(static_cast<PixelType>(1000.0 * std::exp(-6.0 * r) + 300.0 * std::cos(20.0 * r) + 50.0 * p[0]));
  }
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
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

#endif
