#ifndef tarnelDICOMSeriesWriting_h
#define tarnelDICOMSeriesWriting_h

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class vtkImageData;
class vtkMatrix4x4;

namespace tarnel_dicom
{
struct SeriesParameters;
}

/// The series writing of the DICOM export, in a module of its own beside the
/// DICOM logic library (SeriesWriting/): it brings the image toolkit's DICOM
/// IO and its DICOM library, which loading a series does not need, so that
/// they are loaded with the first export, not with the logic. The module's
/// entry tarnelDICOMSeriesWritingEntry returns the one instance of this
/// table (through tarnel::LibraryEntry).
struct tarnelDICOMSeriesWriting
{
  /// The pixel types the series writer writes.
  enum PixelType
  {
    Char,
    UnsignedChar,
    Short,
    UnsignedShort,
    Int,
    UnsignedInt
  };

  /// tarnel_dicom::CheckParameters.
  std::string (*CheckParameters)(const tarnel_dicom::SeriesParameters& parameters, std::size_t sampleBytes);
  /// tarnel_dicom::SeriesFileNames.
  std::vector<std::string> (*SeriesFileNames)(const tarnel_dicom::SeriesParameters& parameters, unsigned int slices);
  /// Writes the volume (one component, any VTK scalar type) as stored values
  /// of \a type; 0 on success, else 1 with the reason in \a failure.
  /// \a messages gets what the series writer reported.
  int (*Write)(PixelType type, vtkImageData* imageData, vtkMatrix4x4* ijkToRAS,
    const tarnel_dicom::SeriesParameters& parameters, std::ostream& messages, std::string& failure);
  /// tarnel_dicom::SetSliceWriteFaultForTesting.
  void (*SetSliceWriteFaultForTesting)(unsigned int slice, int errorNumber);
};

#endif
