#ifndef PlainProgram_h
#define PlainProgram_h

// What the plain image-toolkit programs of this benchmark share: one read,
// one write, the choice of the voxel type by the file's header, and the
// resample onto the first volume's grid that a user adds when two volumes
// do not share one. Each program is what a user would write for one job
// with the toolkit alone: no argument parser, no progress reports.

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageIOFactory.h>
#include <itkResampleImageFilter.h>

#include <iostream>
#include <string>

namespace plain
{
template <typename TImage>
typename TImage::Pointer Read(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<TImage>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

template <typename TImage>
void Write(const TImage* image, const std::string& fileName)
{
  auto writer = itk::ImageFileWriter<TImage>::New();
  writer->SetFileName(fileName);
  writer->SetInput(image);
  writer->Update();
}

/// The voxel component type stored in a file (its header only).
inline itk::IOComponentEnum ComponentType(const std::string& fileName)
{
  itk::ImageIOBase::Pointer io =
    itk::ImageIOFactory::CreateImageIO(fileName.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  if (!io)
  {
    itkGenericExceptionMacro("no reader for " << fileName);
  }
  io->SetFileName(fileName);
  io->ReadImageInformation();
  return io->GetComponentType();
}

/// Calls job(T()) for the voxel types of the benchmark's volumes.
template <typename Job>
int ForVoxelType(itk::IOComponentEnum type, Job&& job)
{
  switch (type)
  {
    case itk::IOComponentEnum::UCHAR: return job(static_cast<unsigned char>(0));
    case itk::IOComponentEnum::SHORT: return job(static_cast<short>(0));
    case itk::IOComponentEnum::FLOAT: return job(static_cast<float>(0));
    default: std::cerr << "voxel type not in this benchmark" << std::endl; return 1;
  }
}

/// The test the toolkit's two-input filters make of their inputs: one
/// region, and geometry equal to a millionth (files store it with different
/// precision: NIfTI in single, NRRD in double).
template <typename TImage1, typename TImage2>
bool SameGrid(const TImage1* a, const TImage2* b)
{
  const double tolerance = 1e-6 * a->GetSpacing()[0];
  return a->GetLargestPossibleRegion() == b->GetLargestPossibleRegion() &&
         a->GetSpacing().GetVnlVector().is_equal(b->GetSpacing().GetVnlVector(), tolerance) &&
         a->GetOrigin().GetVnlVector().is_equal(b->GetOrigin().GetVnlVector(), tolerance) &&
         a->GetDirection().GetVnlMatrix().as_ref().is_equal(b->GetDirection().GetVnlMatrix().as_ref(), 1e-6);
}

/// The moving volume sampled on the reference volume's grid.
template <typename TImage, typename TInterpolator>
typename TImage::Pointer ResampleOnto(const TImage* moving, const TImage* reference)
{
  auto resample = itk::ResampleImageFilter<TImage, TImage>::New();
  resample->SetInput(moving);
  resample->SetInterpolator(TInterpolator::New());
  resample->SetOutputParametersFromImage(reference);
  resample->SetDefaultPixelValue(0);
  resample->Update();
  return resample->GetOutput();
}

template <typename Body>
int Run(Body&& body)
{
  try
  {
    return body();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
}
} // namespace plain

#endif
