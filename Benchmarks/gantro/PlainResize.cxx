// PlainResize <in> <out> <factor>: what a user writes with the toolkit alone
// to resize a volume of signed 16-bit voxels by one factor: one read, one
// resample filter with the identity and linear interpolation onto the
// scaled grid, one write.

#include <itkIdentityTransform.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <in> <out> <factor>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<short, 3>;
  const double factor = std::atof(argv[3]);
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    const ImageType* input = reader->GetOutput();
    ImageType::SpacingType spacing = input->GetSpacing();
    ImageType::SizeType size = input->GetLargestPossibleRegion().GetSize();
    for (unsigned int i = 0; i < 3; ++i)
    {
      spacing[i] *= factor;
      size[i] = static_cast<itk::SizeValueType>(size[i] / factor);
    }
    auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
    resample->SetInput(input);
    resample->SetTransform(itk::IdentityTransform<double, 3>::New());
    resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    resample->SetOutputSpacing(spacing);
    resample->SetOutputOrigin(input->GetOrigin());
    resample->SetOutputDirection(input->GetDirection());
    resample->SetSize(size);
    auto writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(resample->GetOutput());
    writer->SetFileName(argv[2]);
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
