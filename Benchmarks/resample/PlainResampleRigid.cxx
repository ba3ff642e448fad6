// PlainResampleRigid <in> <transform file> <out>: what a user writes with
// the toolkit alone to bring a float volume through a transform file onto
// its own grid with linear interpolation: one read, the transform file
// reader, one resample filter, one write.

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkTransformFileReader.h>

#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "usage: " << argv[0] << " <in> <transform> <out>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<float, 3>;
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    auto transformReader = itk::TransformFileReaderTemplate<double>::New();
    transformReader->SetFileName(argv[2]);
    transformReader->Update();
    using TransformType = itk::Transform<double, 3, 3>;
    auto* transform = dynamic_cast<TransformType*>(transformReader->GetTransformList()->front().GetPointer());
    auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
    resample->SetInput(reader->GetOutput());
    resample->SetTransform(transform);
    resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    resample->SetOutputParametersFromImage(reader->GetOutput());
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
