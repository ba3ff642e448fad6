// PlainHardenDisplacement <volume> <field> <out>: what a user writes with the
// toolkit alone to bring a float volume through a displacement field onto
// its own grid with linear interpolation: read both, a displacement field
// transform, one resample filter, one write. Prints the resampling time as
// "step: <seconds>".

#include <itkDisplacementFieldTransform.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkVector.h>

#include <chrono>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <volume> <field> <out>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<float, 3>;
  using TransformType = itk::DisplacementFieldTransform<double, 3>;
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    auto fieldReader = itk::ImageFileReader<TransformType::DisplacementFieldType>::New();
    fieldReader->SetFileName(argv[2]);
    fieldReader->Update();
    auto transform = TransformType::New();
    transform->SetDisplacementField(fieldReader->GetOutput());
    auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
    resample->SetInput(reader->GetOutput());
    resample->SetTransform(transform);
    resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    resample->SetOutputParametersFromImage(reader->GetOutput());
    const auto start = std::chrono::steady_clock::now();
    resample->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "step: " << seconds << std::endl;
    auto writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(resample->GetOutput());
    writer->SetFileName(argv[3]);
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
