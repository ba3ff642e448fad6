// The series writing module of the DICOM export (see tarnelDICOMSeriesWriting.h):
// the volume converted into an image of the image toolkit and written by
// the DICOM series writer. Loaded by the DICOM logic at the first export.

#include "tarnelDICOMSeriesWriting.h"
#include "TarnelDICOMSeriesWritingExport.h"

#include <DICOMSeriesWriter.h>

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkType.h>

#include <itkImage.h>

#include <cmath>
#include <sstream>

namespace
{
// Both buffers must hold count elements. Each sample goes through double, which represents
// integers of up to 53 bits exactly, before StoredValue turns it into T with the intercept and
// slope.
template <typename T, typename TIn>
void convert(const TIn* in, std::size_t count, double intercept, double slope, T* out)
{
  for (std::size_t i = 0; i < count; ++i)
  {
    out[i] = tarnel_dicom::StoredValue<T>(static_cast<double>(in[i]), intercept, slope);
  }
}

/// The volume as an image of the toolkit in LPS, of stored values of T.
template <typename T>
typename itk::Image<T, 3>::Pointer makeImage(vtkImageData* imageData, vtkMatrix4x4* ijkToRAS, double intercept,
  double slope, std::string& problem)
{
  using ImageType = itk::Image<T, 3>;
  int dimensions[3];
  imageData->GetDimensions(dimensions);
  typename ImageType::Pointer image = ImageType::New();
  typename ImageType::SizeType size;
  for (int i = 0; i < 3; ++i)
  {
    size[i] = static_cast<typename ImageType::SizeValueType>(dimensions[i]);
  }
  image->SetRegions(typename ImageType::RegionType(size));
  typename ImageType::SpacingType spacing;
  typename ImageType::PointType origin;
  typename ImageType::DirectionType direction;
  // Each matrix column is the step in RAS between neighbouring voxels along one index axis. Its
  // length becomes the spacing and its unit vector the direction: (0, 0, 2.5) gives spacing 2.5
  // and direction (0, 0, 1).
  for (int column = 0; column < 3; ++column)
  {
    double axis[3];
    for (int row = 0; row < 3; ++row)
    {
      axis[row] = (row < 2 ? -1.0 : 1.0) * ijkToRAS->GetElement(row, column); // RAS to LPS
    }
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Written as !(length > 0) so that NaN is caught together with zero; isfinite rejects an
    // infinite length. Without this the division below would put NaN into the direction.
    if (!(length > 0) || !std::isfinite(length))
    {
      problem = "the volume's index-to-RAS matrix has an axis of no length";
      return nullptr;
    }
    spacing[column] = length;
    for (int row = 0; row < 3; ++row)
    {
      direction[row][column] = axis[row] / length;
    }
    // Here the loop variable counts coordinates, not axes: the translation is in the matrix's
    // fourth column, and its x and y change sign as the axes do.
    origin[column] = (column < 2 ? -1.0 : 1.0) * ijkToRAS->GetElement(column, 3);
  }
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->SetDirection(direction);
  try
  {
    image->Allocate();
  }
  catch (std::exception&)
  {
    problem = "not enough memory for the stored values";
    return nullptr;
  }
  // The scalars are read as one contiguous run of this many values, so the volume must have one
  // component per voxel. Both toolkits store the first index fastest, so no reordering is needed.
  const std::size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
  void* scalars = imageData->GetScalarPointer();
  switch (imageData->GetScalarType())
  {
    // The macro expands to one case per VTK scalar type, with VTK_TT as its C++ type. The type
    // read is thus independent of the type T written.
    vtkTemplateMacro(
      convert<T>(static_cast<const VTK_TT*>(scalars), count, intercept, slope, image->GetBufferPointer()));
    default: problem = "the volume's voxel type cannot be written"; return nullptr;
  }
  return image;
}

/// Writes the series with stored values of T; \a failure gets the reason
/// of a failed write, \a messages what the series writer reported.
template <typename T>
int writeAs(vtkImageData* imageData, vtkMatrix4x4* ijkToRAS, const tarnel_dicom::SeriesParameters& parameters,
  std::ostream& messages, std::string& failure)
{
  // The reason for a null image is already in failure, since makeImage gets it as its problem
  // argument.
  typename itk::Image<T, 3>::Pointer image =
    makeImage<T>(imageData, ijkToRAS, parameters.RescaleIntercept, parameters.RescaleSlope, failure);
  if (!image)
  {
    return 1;
  }
  std::ostringstream progress; // progress tags are for the tool's callers
  try
  {
    return tarnel_dicom::WriteSeries<T>(image, parameters, progress, messages, &failure);
  }
  catch (itk::ExceptionObject& exception)
  {
    failure = exception.GetDescription();
    return 1;
  }
}
// Turns the pixel type chosen at run time into a template instance. A new enumerator needs a case
// here, or it ends in the failure below the switch.
int writeSeries(tarnelDICOMSeriesWriting::PixelType type, vtkImageData* imageData, vtkMatrix4x4* ijkToRAS,
  const tarnel_dicom::SeriesParameters& parameters, std::ostream& messages, std::string& failure)
{
  switch (type)
  {
    case tarnelDICOMSeriesWriting::Char:
      return writeAs<signed char>(imageData, ijkToRAS, parameters, messages, failure);
    case tarnelDICOMSeriesWriting::UnsignedChar:
      return writeAs<unsigned char>(imageData, ijkToRAS, parameters, messages, failure);
    case tarnelDICOMSeriesWriting::Short: return writeAs<short>(imageData, ijkToRAS, parameters, messages, failure);
    case tarnelDICOMSeriesWriting::UnsignedShort:
      return writeAs<unsigned short>(imageData, ijkToRAS, parameters, messages, failure);
    case tarnelDICOMSeriesWriting::Int: return writeAs<int>(imageData, ijkToRAS, parameters, messages, failure);
    case tarnelDICOMSeriesWriting::UnsignedInt:
      return writeAs<unsigned int>(imageData, ijkToRAS, parameters, messages, failure);
  }
  failure = "unknown stored pixel type";
  return 1;
}
} // namespace

// C linkage keeps the symbol unmangled, so it can be looked up by its plain name in the loaded
// library. The caller must cast the result to tarnelDICOMSeriesWriting.
extern "C" TARNELDICOMSERIESWRITING_EXPORT void* tarnelDICOMSeriesWritingEntry()
{
  // Initialised by position, so the order must match the structure's members. The table and the
  // functions it points to are usable only while the library stays loaded.
  static tarnelDICOMSeriesWriting writing = { &tarnel_dicom::CheckParameters, &tarnel_dicom::SeriesFileNames,
    &writeSeries, &tarnel_dicom::SetSliceWriteFaultForTesting };
  return &writing;
}
