// BenchmarkVolumes <folder>: writes the volumes of the tool benchmark,
// made from the toolkit examples' T1 head volume (128 x 128 x 62, 2 x 2 x
// 3 mm) resampled onto a real-size grid of 301 x 370 x 316 voxels:
//
//   t1_u8.nii, t2_u8.nii          unsigned 8-bit NIfTI
//   t1_i16.nrrd, t2_i16.nrrd      signed 16-bit raw NRRD
//   t1_f32.nrrd, t2_f32.nrrd      float gzip NRRD
//   t2_u8_grid.nii                the second volume on another grid
//   mask_u8.nii, mask_u8_grid.nii a binary mask (0/1) on both grids
//
// The t2 volumes share the t1 grid but sample the head half a voxel off.

#include <itkBinaryThresholdImageFilter.h>
#include <itkCastImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkRescaleIntensityImageFilter.h>
#include <itkTranslationTransform.h>

#include <iostream>
#include <string>

namespace
{
using FloatImage = itk::Image<float, 3>;

template <typename TImage>
void write(const TImage* image, const std::string& fileName, bool compress = false)
{
  auto writer = itk::ImageFileWriter<TImage>::New();
  writer->SetFileName(fileName);
  writer->SetInput(image);
  writer->SetUseCompression(compress);
  writer->Update();
}

template <typename T>
void writeAs(const FloatImage* image, const std::string& fileName, bool compress = false)
{
  auto cast = itk::CastImageFilter<FloatImage, itk::Image<T, 3>>::New();
  cast->SetInput(image);
  cast->Update();
  write(cast->GetOutput(), fileName, compress);
}

FloatImage::Pointer sample(const FloatImage* head, const itk::Size<3>& size, double spacing, double shift,
  double originOffset)
{
  auto transform = itk::TranslationTransform<double, 3>::New();
  itk::Vector<double, 3> offset;
  offset.Fill(shift);
  transform->SetOffset(offset);
  auto resample = itk::ResampleImageFilter<FloatImage, FloatImage>::New();
  resample->SetInput(head);
  resample->SetTransform(transform);
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<FloatImage>::New());
  resample->SetSize(size);
  FloatImage::SpacingType spacings;
  spacings.Fill(spacing);
  resample->SetOutputSpacing(spacings);
  FloatImage::PointType origin;
  origin.Fill(originOffset);
  resample->SetOutputOrigin(origin);
  resample->Update();
  return resample->GetOutput();
}

FloatImage::Pointer binary(const FloatImage* image)
{
  auto threshold = itk::BinaryThresholdImageFilter<FloatImage, FloatImage>::New();
  threshold->SetInput(image);
  threshold->SetLowerThreshold(60);
  threshold->SetUpperThreshold(255);
  threshold->SetInsideValue(1);
  threshold->SetOutsideValue(0);
  threshold->Update();
  return threshold->GetOutput();
}
} // namespace

int main(int argc, char* argv[])
{
  if (argc != 2)
  {
    std::cerr << "usage: " << argv[0] << " <folder>" << std::endl;
    return 1;
  }
  const std::string folder = std::string(argv[1]) + "/";
  try
  {
    auto reader = itk::ImageFileReader<FloatImage>::New();
    reader->SetFileName("/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz");
    auto rescale = itk::RescaleIntensityImageFilter<FloatImage, FloatImage>::New();
    rescale->SetInput(reader->GetOutput());
    rescale->SetOutputMinimum(0);
    rescale->SetOutputMaximum(255);
    rescale->Update();
    const FloatImage* head = rescale->GetOutput();

    // The head spans 256 x 256 x 186 mm; 0.85 mm voxels cover it.
    const itk::Size<3> size = { { 301, 370, 316 } };
    FloatImage::Pointer t1 = sample(head, size, 0.85, 0.0, 0.0);
    FloatImage::Pointer t2 = sample(head, size, 0.85, 0.425, 0.0);
    const itk::Size<3> otherSize = { { 240, 300, 250 } };
    FloatImage::Pointer t2Grid = sample(head, otherSize, 1.05, 0.0, 3.3);

    writeAs<unsigned char>(t1, folder + "t1_u8.nii");
    writeAs<unsigned char>(t2, folder + "t2_u8.nii");
    writeAs<short>(t1, folder + "t1_i16.nrrd");
    writeAs<short>(t2, folder + "t2_i16.nrrd");
    write(t1.GetPointer(), folder + "t1_f32.nrrd", true);
    write(t2.GetPointer(), folder + "t2_f32.nrrd", true);
    writeAs<unsigned char>(t2Grid, folder + "t2_u8_grid.nii");
    writeAs<unsigned char>(binary(t2), folder + "mask_u8.nii");
    writeAs<unsigned char>(binary(t2Grid), folder + "mask_u8_grid.nii");
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
