#ifndef deformationfieldio_h
#define deformationfieldio_h

// Deformation fields of the resampling tools: read from a file as a
// displacement field (an h-field is converted on the way) and brought onto
// an output grid.

#include <itkImage.h>
#include <itkVector.h>

#include <string>

using DeformationImageType = itk::Image<itk::Vector<double, 3>, 3>;

/// What a deformation field file holds: continuous voxel indices (h-field)
/// or physical displacements.
enum DeformationFieldType
{
  HField = 0,
  Displacement = 1
};

/// Reads a deformation field file as a displacement field. The file must
/// hold a three-dimensional volume of three components per voxel; any other
/// file, or one that cannot be read, raises the toolkit's exception.
DeformationImageType::Pointer readDeformationField(std::string fileName, DeformationFieldType type);

/// Replaces the field by its resampling (linear, zero outside) onto the
/// given grid, unless it already has exactly that grid.
void ResampleDeformationField(DeformationImageType::Pointer& field, const DeformationImageType::PointType& origin,
  const DeformationImageType::SpacingType& spacing, const DeformationImageType::SizeType& size,
  const DeformationImageType::DirectionType& direction);

#endif
