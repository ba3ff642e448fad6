/*
 * Loads deformation fields as displacements and moves them onto a requested grid.
 * readDeformationField checks the header through an image IO before any voxels are read, then runs
 * the reader, followed by a converter for an h-field. Both functions detach the image they hand
 * out from the filter that made it, so it stands alone once the local filters are gone.
 */
#include "deformationfieldio.h"

#include "itkHFieldToDeformationFieldImageFilter.h"

#include <itkImageFileReader.h>
#include <itkImageIOBase.h>
#include <itkImageIOFactory.h>
#include <itkResampleImageFilter.h>

DeformationImageType::Pointer readDeformationField(std::string fileName, DeformationFieldType type)
{
  // The reader would convert any number of components into three vector
  // components (padding or dropping some): a field of another shape is
  // refused instead.
  itk::ImageIOBase::Pointer io =
    itk::ImageIOFactory::CreateImageIO(fileName.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  if (!io)
  {
    itkGenericExceptionMacro(<< "Cannot read the deformation field " << fileName
                             << ": no registered image file format recognises it");
  }
  io->SetFileName(fileName);
  io->ReadImageInformation();
  if (io->GetNumberOfComponents() != 3)
  {
    itkGenericExceptionMacro(<< "The deformation field " << fileName << " holds " << io->GetNumberOfComponents()
                             << " components per voxel; a deformation field holds three");
  }
  // Axes beyond the third are accepted when their length is one: 64 x 64 x 32 x 1 passes, 64 x 64
  // x 32 x 2 does not, and neither does a flat image.
  bool threeDimensional = io->GetNumberOfDimensions() >= 3;
  for (unsigned int axis = 3; axis < io->GetNumberOfDimensions(); ++axis)
  {
    threeDimensional = threeDimensional && io->GetDimensions(axis) == 1;
  }
  if (!threeDimensional)
  {
    itkGenericExceptionMacro(<< "The deformation field " << fileName << " has " << io->GetNumberOfDimensions()
                             << " dimensions; a deformation field is a three-dimensional volume");
  }

  using ReaderType = itk::ImageFileReader<DeformationImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  if (type == Displacement)
  {
    reader->Update();
    DeformationImageType::Pointer field = reader->GetOutput();
    field->DisconnectPipeline();
    return field;
  }
  using ConverterType = itk::HFieldToDeformationFieldImageFilter<DeformationImageType>;
  ConverterType::Pointer converter = ConverterType::New();
  converter->SetInput(reader->GetOutput());
  // Updating the converter also runs the reader connected to it.
  converter->Update();
  DeformationImageType::Pointer field = converter->GetOutput();
  field->DisconnectPipeline();
  return field;
}

void ResampleDeformationField(DeformationImageType::Pointer& field, const DeformationImageType::PointType& origin,
  const DeformationImageType::SpacingType& spacing, const DeformationImageType::SizeType& size,
  const DeformationImageType::DirectionType& direction)
{
  // The comparison is exact, so a spacing or origin that differs only in its last digits still
  // leads to resampling.
  if (field->GetLargestPossibleRegion().GetSize() == size && field->GetSpacing() == spacing &&
      field->GetDirection() == direction && field->GetOrigin() == origin)
  {
    return;
  }
  using ResampleType = itk::ResampleImageFilter<DeformationImageType, DeformationImageType>;
  ResampleType::Pointer resample = ResampleType::New();
  resample->SetInput(field);
  resample->SetOutputOrigin(origin);
  resample->SetOutputSpacing(spacing);
  resample->SetSize(size);
  resample->SetOutputDirection(direction);
  // A zero vector leaves points outside the old field where they are.
  DeformationImageType::PixelType zero;
  zero.Fill(0.0);
  resample->SetDefaultPixelValue(zero);
  resample->Update();
  // Replaces the caller's pointer; other holders of the old field keep it unchanged.
  field = resample->GetOutput();
  field->DisconnectPipeline();
}
