#ifndef DICOMSeriesWriter_p_h
#define DICOMSeriesWriter_p_h

// The parts of the series writer that do not depend on the pixel type,
// shared by the per-type instances of WriteSeries.

#include "DICOMSeriesWriter.h"

#include <itkMetaDataDictionary.h>

#include <ostream>
#include <string>
#include <vector>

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

/// Whether the image storage class written for \a modality admits 8 bits
/// allocated per sample. The CT, MR and PET image objects (and the CT object
/// written for unknown modalities) take 16 bits at least: 8-bit volumes are
/// written to them as 16-bit samples of the same values.
bool AdmitsEightBitSamples(const std::string& modality);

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
bool PutSeriesAttributes(const SeriesParameters& parameters, itk::MetaDataDictionary& dictionary, bool& keepUIDs,
  std::ostream& err);

/// Records the rescale of the stored values in a slice's file just written
/// (the image IO leaves the identity there, or nothing). Throws the image
/// toolkit's exception when the file cannot be rewritten.
void RecordRescale(const std::string& fileName, double intercept, double slope);

/// Throws the image toolkit's exception whose description is \a reason.
[[noreturn]] void Fail(const std::string& reason);

/// The files of one series on their way into the DICOM directory. Each
/// slice is written by the image IO into memory (the DICOM library meets a
/// stream that fails, as on a full disk, with an assertion), then copied
/// into a folder of the series' own inside the directory with every write
/// checked; once all are there they move into place together. Failures
/// throw the image toolkit's exception with the reason. Whatever is left of
/// the series goes with the object: nothing of a failed run stays in the
/// directory, and files it would have replaced are as they were.
class SeriesStaging
{
public:
  SeriesStaging() = default;
  ~SeriesStaging();
  SeriesStaging(const SeriesStaging&) = delete;
  SeriesStaging& operator=(const SeriesStaging&) = delete;

  /// The path to hand to the image IO for the file \a fileName of a slice
  /// of about \a bytes bytes. The first call makes the series' folder.
  std::string SlicePath(const std::string& fileName, std::size_t bytes);
  /// Keeps the slice just written at SlicePath() as slice \a number
  /// (counted from 1) of the series, to become \a fileName.
  void Keep(const std::string& fileName, unsigned int number);
  /// Moves every kept file into place.
  void Commit();

private:
  std::string Folder;
  int Memory = -1;
  bool InMemory = false;
  struct Kept
  {
    std::string Staged;
    std::string Target;
  };
  std::vector<Kept> Files;
};
} // namespace detail
} // namespace tarnel_dicom

#endif
