// PlainResampleTransform <in> <transform file> <out> <linear|nearest> <double|uchar>:
// what a user writes with the toolkit alone to bring a volume through a
// transform file onto its own grid: one read, the transform file reader,
// one resample filter, one write.

#include <itkCastImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkTransformFileReader.h>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
  if (argc != 6)
  {
    std::cerr << "usage: " << argv[0] << " <in> <transform> <out> <linear|nearest> <double|uchar>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<double, 3>;
  try
  {
    // Voxels are held as double whatever type the file stores, so interpolated values keep their
    // fractions until the output is written.
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    auto transformReader = itk::TransformFileReaderTemplate<double>::New();
    transformReader->SetFileName(argv[2]);
    transformReader->Update();
    using TransformType = itk::Transform<double, 3, 3>;
    // Only the first transform of the file is applied; further ones are ignored.
    auto* transform = dynamic_cast<TransformType*>(transformReader->GetTransformList()->front().GetPointer());
    auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
    resample->SetInput(reader->GetOutput());
    // The filter uses the transform to map output points to input points: with a translation of
    // +10 along x, the output at x = 0 takes the input's value at x = 10.
    resample->SetTransform(transform);
    // Any word other than "nearest" selects linear interpolation.
    if (std::string(argv[4]) == "nearest")
      resample->SetInterpolator(itk::NearestNeighborInterpolateImageFunction<ImageType, double>::New());
    else
      resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    // Copies size, spacing, origin and direction, which the reader knows only after its Update
    // above.
    resample->SetOutputParametersFromImage(reader->GetOutput());
    if (std::string(argv[5]) == "uchar")
    {
      using OutputType = itk::Image<unsigned char, 3>;
      // The cast drops fractions, so 12.7 is stored as 12.
      auto cast = itk::CastImageFilter<ImageType, OutputType>::New();
      cast->SetInput(resample->GetOutput());
      auto writer = itk::ImageFileWriter<OutputType>::New();
      writer->SetInput(cast->GetOutput());
      writer->SetFileName(argv[3]);
      // This call runs the whole chain, as neither the resampling nor the cast has been updated
      // before.
      writer->Update();
      return 0;
    }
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
