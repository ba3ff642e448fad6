// Writes the volume of the N4 benchmark: the toolkit examples' T1 head
// (128 x 128 x 62 voxels), or that head enlarged by a whole factor along
// each axis (linear interpolation), multiplied by a smooth known bias field
// that varies by a factor of about 1.6 across it.
//
// Usage: N4BenchmarkVolume <head.nii.gz> <output> <enlargement factor>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <head> <output> <enlargement factor>" << std::endl;
    return EXIT_FAILURE;
  }
  using ImageType = itk::Image<float, 3>;
  const int factor = std::max(1, std::atoi(argv[3]));
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    ImageType::Pointer head = reader->GetOutput();
    ImageType::Pointer volume = head;
    if (factor > 1)
    {
      auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
      resample->SetInput(head);
      ImageType::SizeType size = head->GetLargestPossibleRegion().GetSize();
      ImageType::SpacingType spacing = head->GetSpacing();
      for (unsigned int i = 0; i < 3; ++i)
      {
        size[i] *= static_cast<unsigned int>(factor);
        spacing[i] /= factor;
      }
      resample->SetSize(size);
      resample->SetOutputSpacing(spacing);
      resample->SetOutputOrigin(head->GetOrigin());
      resample->SetOutputDirection(head->GetDirection());
      resample->Update();
      volume = resample->GetOutput();
    }
    const ImageType::SizeType size = volume->GetLargestPossibleRegion().GetSize();
    itk::ImageRegionIteratorWithIndex<ImageType> it(volume, volume->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      const double x = static_cast<double>(index[0]) / size[0] - 0.5;
      const double y = static_cast<double>(index[1]) / size[1] - 0.5;
      const double z = static_cast<double>(index[2]) / size[2] - 0.5;
      it.Set(static_cast<float>(it.Get() * std::exp(0.35 * x + 0.25 * y * y - 0.2 * z)));
    }
    auto writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(volume);
    writer->SetFileName(argv[2]);
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
