#ifndef DICOMSeriesWriter_h
#define DICOMSeriesWriter_h

// Writes a scalar volume as a series of single-frame DICOM files, one per
// slice along the third axis, with the patient, study, series, image and
// identifier attributes of a SeriesParameters record. The DICOM series tool
// and the application's DICOM export both write through it.
//
// A series is whole or not written at all: its files go into a folder of
// their own inside the DICOM directory and move into place once every slice
// is written; a slice that cannot be written (a full disk) stops the run
// with the system's reason and leaves the directory as it was.

#include "DICOMSeriesWriterExport.h"

#include <itkImage.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace tarnel_dicom
{
/// The attributes and file naming of one series, as the DICOM series tool's
/// command line gives them (the defaults are the tool's).
struct SeriesParameters
{
  std::string DicomDirectory = "./";
  std::string DicomPrefix = "IMG";
  std::string DicomNumberFormat = "%04d";
  bool ReverseImages = false;
  bool UseCompression = false;

  std::string PatientName = "Anonymous";
  std::string PatientID = "[random]";
  std::string PatientBirthDate;
  std::string PatientSex = "[unknown]";
  std::string PatientComments;

  std::string StudyID = "[random]";
  std::string StudyDate = "[now]";
  std::string StudyTime = "[now]";
  std::string StudyComments;
  std::string StudyDescription;
  std::string Modality = "CT";
  std::string Manufacturer = "Tarnel";
  std::string Model;

  std::string SeriesNumber = "1";
  std::string SeriesDescription;
  std::string SeriesDate = "[now]";
  std::string SeriesTime = "[now]";
  std::string PatientPosition = "HFS";

  std::string WindowCenter;
  std::string WindowWidth;
  double RescaleIntercept = 0.0;
  double RescaleSlope = 1.0;
  std::string RescaleType;
  std::string ContentDate = "[now]";
  std::string ContentTime = "[now]";

  std::string StudyInstanceUID;
  std::string SeriesInstanceUID;
  std::string FrameOfReferenceUID;

  /// Image Type (0008,0008) of every file; empty for that of original
  /// images of the modality. The tool's command line has no such option.
  std::string ImageType;
};

/// Machine epsilon of doubles: a rescale closer than this to the identity
/// converts nothing.
constexpr double RescaleEpsilon = std::numeric_limits<double>::epsilon();

/// Whether the parameters ask for a value conversion (an intercept or a
/// slope other than the identity).
DICOMSERIESWRITER_EXPORT bool HasRescale(const SeriesParameters& parameters);

/// The checks made before anything is read: the file number format (text,
/// "%%" and one integer conversion at most), the file names (the prefix and
/// the formatted numbers are plain file names inside the folder: no path
/// separator, no NUL), and compression against the sample size. Returns an
/// empty text, or the message to report.
DICOMSERIESWRITER_EXPORT std::string CheckParameters(const SeriesParameters& parameters, std::size_t sampleBytes);

/// A DICOM unique identifier: 1 to 64 characters, numeric components
/// separated by single dots, no component with a leading zero. Such a text
/// can also serve as a file or folder name: it holds no separator and is
/// never "." or "..".
DICOMSERIESWRITER_EXPORT bool IsValidUID(const std::string& uid);

/// The names of the files a series of \a sliceCount slices is written to
/// (empty when the number format is not valid).
DICOMSERIESWRITER_EXPORT std::vector<std::string> SeriesFileNames(const SeriesParameters& parameters,
  unsigned int sliceCount);

/// Stored value of a voxel: (value - intercept) / slope rounded to the
/// nearest integer and held within the range of T (NaN stores 0).
template <typename T>
T StoredValue(double value, double intercept, double slope)
{
  const double stored = std::round((value - intercept) / slope);
  if (std::isnan(stored))
  {
    return T(0);
  }
  if (stored <= static_cast<double>(std::numeric_limits<T>::lowest()))
  {
    return std::numeric_limits<T>::lowest();
  }
  if (stored >= static_cast<double>(std::numeric_limits<T>::max()))
  {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(stored);
}

/// Writes the slices of \a image (stored values of T, geometry in patient
/// coordinates, LPS) as the series the parameters describe. \a image holds
/// values already converted with the inverse of the parameters' rescale
/// when HasRescale() is true; the rescale is then recorded in every file.
/// Progress tags go to \a out, messages to \a err. Returns 0 when every
/// slice was written and moved into place, 1 otherwise (with the reason on
/// \a err, and in \a failure, when given, as one line for a user); no file
/// of the series is then left in the directory. Exceptions of the image
/// toolkit raised outside the file writes pass to the caller.
template <typename T>
int WriteSeries(itk::Image<T, 3>* image, const SeriesParameters& parameters, std::ostream& out, std::ostream& err,
  std::string* failure = nullptr);

/// For tests: the file of slice \a slice (counted from 1) of every series
/// written from now on fails after half of it is written, with the system
/// error \a errorNumber, as on a full disk; 0 turns the fault off.
DICOMSERIESWRITER_EXPORT void SetSliceWriteFaultForTesting(unsigned int slice, int errorNumber);

extern template DICOMSERIESWRITER_EXPORT int WriteSeries<signed char>(itk::Image<signed char, 3>*,
  const SeriesParameters&, std::ostream&, std::ostream&, std::string*);
extern template DICOMSERIESWRITER_EXPORT int WriteSeries<unsigned char>(itk::Image<unsigned char, 3>*,
  const SeriesParameters&, std::ostream&, std::ostream&, std::string*);
extern template DICOMSERIESWRITER_EXPORT int WriteSeries<short>(itk::Image<short, 3>*, const SeriesParameters&,
  std::ostream&, std::ostream&, std::string*);
extern template DICOMSERIESWRITER_EXPORT int WriteSeries<unsigned short>(itk::Image<unsigned short, 3>*,
  const SeriesParameters&, std::ostream&, std::ostream&, std::string*);
extern template DICOMSERIESWRITER_EXPORT int WriteSeries<int>(itk::Image<int, 3>*, const SeriesParameters&,
  std::ostream&, std::ostream&, std::string*);
extern template DICOMSERIESWRITER_EXPORT int WriteSeries<unsigned int>(itk::Image<unsigned int, 3>*,
  const SeriesParameters&, std::ostream&, std::ostream&, std::string*);
} // namespace tarnel_dicom

#endif
