#ifndef DICOMSeriesWriter_p_h
#define DICOMSeriesWriter_p_h

// The parts of the series writer that do not depend on the pixel type,
// shared by the per-type instances of WriteSeries.

#include "DICOMSeriesWriter.h"

#include <itkMetaDataDictionary.h>

#include <ostream>
#include <string>

namespace tarnel_dicom
{
namespace detail
{
/// A checked file number format: the text with its leading "%" and the one
/// integer conversion it holds ('\0' when it holds none).
struct NumberFormat
{
  std::string Text;
  char Conversion = '\0';
};

/// Checks a file number format (a "%" is put in front when missing):
/// text, "%%", and at most one conversion "%[flags][width][.precision]
/// {d,i,u,o,x,X}" with a width and precision below 1000. Anything else
/// (texts, pointers, "%n", several conversions, length modifiers) would make
/// the formatter read or write memory it was not given.
bool ParseNumberFormat(const std::string& format, NumberFormat& parsed);

/// The file number of a slice formatted with a checked format.
std::string FormatNumber(const NumberFormat& format, unsigned int number);

/// The file name of slice \a number (counted from 1).
std::string SliceFileName(const SeriesParameters& parameters, const NumberFormat& format, unsigned int number);

/// A number as a text stream writes a double by default.
std::string NumberText(double value);

/// The slope the conversion uses: the given one, or 1 when it is too close
/// to zero.
double EffectiveSlope(const SeriesParameters& parameters);

/// Puts the series attributes into \a dictionary in the order the files
/// list them and reports values that do not fit their value
/// representation (they are written as given). Returns false, with the
/// message on \a err, when the UIDs are given only in part or are not
/// valid; \a keepUIDs tells whether the given UIDs are to be written.
bool PutSeriesAttributes(
  const SeriesParameters& parameters, itk::MetaDataDictionary& dictionary, bool& keepUIDs, std::ostream& err);

/// Records the rescale of the stored values in a written file (the image IO
/// leaves the identity there, or nothing). Throws the image toolkit's
/// exception when the file cannot be rewritten.
void RecordRescale(const std::string& fileName, double intercept, double slope);

/// Writes the file through \a fileWriter, or in place when it is empty.
void WriteSliceFile(const SliceFileWriter& fileWriter, const std::string& fileName, std::size_t voxelCount,
  const std::function<void(const std::string& writePath)>& write);
} // namespace detail
} // namespace tarnel_dicom

#endif
