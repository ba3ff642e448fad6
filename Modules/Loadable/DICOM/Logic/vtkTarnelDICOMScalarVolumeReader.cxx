#include "vtkTarnelDICOMScalarVolumeReader.h"

#include "vtkTarnelDICOMLoadable.h"

#include <DJ2KDecoderRegistration.h>

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

vtkStandardNewMacro(vtkTarnelDICOMScalarVolumeReader);

namespace
{
/// What the reader needs of one file's header.
struct FileHeader
{
  std::string FileName;
  std::string Problem; // why the file is no scalar image that can be read
  std::string SeriesInstanceUID;
  std::string SeriesDescription;
  std::string SeriesNumber;
  std::string Modality;
  std::string EchoNumbers;
  std::string TemporalPosition;
  unsigned int Rows = 0;
  unsigned int Columns = 0;
  unsigned int SamplesPerPixel = 1;
  unsigned int BitsAllocated = 0;
  unsigned int BitsStored = 0;
  unsigned int HighBit = 0;
  unsigned int PixelRepresentation = 0;
  bool HasPosition = false;
  bool HasOrientation = false;
  double Position[3] = { 0, 0, 0 };
  double Orientation[6] = { 1, 0, 0, 0, 1, 0 };
  double PixelSpacing[2] = { 1, 1 }; // between rows, between columns
  double SliceSpacing = 0;           // spacing between slices or thickness, 0 when absent
  double Slope = 1;
  double Intercept = 0;
  long InstanceNumber = 0;
  bool HasWindow = false;
  double WindowCenter = 0;
  double WindowWidth = 0;
  bool Monochrome1 = false; // the lowest value is shown white
};

std::string stringValue(DcmItem* dataset, const DcmTagKey& key)
{
  OFString value;
  if (dataset->findAndGetOFStringArray(key, value).bad())
  {
    return std::string();
  }
  return std::string(value.c_str());
}

bool float64Values(DcmItem* dataset, const DcmTagKey& key, double* values, unsigned long count)
{
  // A number attribute that the file gives as bytes (OB, UN: an element of
  // an implicit file written out explicitly) is read from the text of its
  // bytes.
  DcmElement* element = nullptr;
  if (dataset->findAndGetElement(key, element).bad() || !element)
  {
    return false;
  }
  if (element->getVR() == EVR_OB || element->getVR() == EVR_UN)
  {
    Uint8* bytes = nullptr;
    if (element->getUint8Array(bytes).bad() || !bytes)
    {
      return false;
    }
    std::istringstream text(std::string(reinterpret_cast<const char*>(bytes), element->getLength()));
    std::string piece;
    for (unsigned long i = 0; i < count; ++i)
    {
      if (!std::getline(text, piece, '\\'))
      {
        return false;
      }
      piece.erase(piece.find_last_not_of(std::string(" \0", 2)) + 1);
      char* end = nullptr;
      values[i] = std::strtod(piece.c_str(), &end);
      if (piece.empty() || *end != '\0' || !std::isfinite(values[i]))
      {
        return false;
      }
    }
    return true;
  }
  for (unsigned long i = 0; i < count; ++i)
  {
    Float64 value = 0;
    if (dataset->findAndGetFloat64(key, value, i).bad() || !std::isfinite(value))
    {
      return false;
    }
    values[i] = value;
  }
  return true;
}

/// Reads \a count numbers of an attribute that may be absent: false only
/// when it is there and does not hold that many finite numbers (its text
/// then goes into \a problem, after \a what).
bool presentValues(DcmItem* dataset, const DcmTagKey& key, double* values, unsigned long count, bool& present,
  const char* what, std::string& problem)
{
  present = dataset->tagExistsWithValue(key);
  if (!present)
  {
    return true;
  }
  double read[6];
  if (float64Values(dataset, key, read, count))
  {
    std::copy(read, read + count, values);
    return true;
  }
  problem = std::string("its ") + what + " (" + stringValue(dataset, key) + ") is not " + std::to_string(count) +
            (count == 1 ? " finite number" : " finite numbers");
  return false;
}

unsigned int uint16Value(DcmItem* dataset, const DcmTagKey& key, unsigned int missing)
{
  Uint16 value = 0;
  return dataset->findAndGetUint16(key, value).good() ? value : missing;
}

/// Reads the header of \a dataset into \a header and tells in Problem why
/// its pixels cannot be read as one slice of a scalar volume.
void describe(DcmDataset* dataset, E_TransferSyntax transferSyntax, FileHeader& header)
{
  header.SeriesInstanceUID = stringValue(dataset, DCM_SeriesInstanceUID);
  header.SeriesDescription = stringValue(dataset, DCM_SeriesDescription);
  header.SeriesNumber = stringValue(dataset, DCM_SeriesNumber);
  header.Modality = stringValue(dataset, DCM_Modality);
  header.EchoNumbers = stringValue(dataset, DCM_EchoNumbers);
  header.TemporalPosition = stringValue(dataset, DCM_TemporalPositionIdentifier);
  header.Rows = uint16Value(dataset, DCM_Rows, 0);
  header.Columns = uint16Value(dataset, DCM_Columns, 0);
  header.SamplesPerPixel = uint16Value(dataset, DCM_SamplesPerPixel, 1);
  header.BitsAllocated = uint16Value(dataset, DCM_BitsAllocated, 0);
  header.BitsStored = uint16Value(dataset, DCM_BitsStored, header.BitsAllocated);
  header.HighBit = uint16Value(dataset, DCM_HighBit, header.BitsStored > 0 ? header.BitsStored - 1 : 0);
  header.PixelRepresentation = uint16Value(dataset, DCM_PixelRepresentation, 0);
  // Geometry and rescale: an attribute that is there must hold finite
  // numbers, spacings must be positive and the orientation two
  // perpendicular unit vectors; a file whose values are not is refused with
  // the reason (no value is replaced in silence).
  std::string geometryProblem;
  bool present = false;
  if (presentValues(dataset, DCM_ImagePositionPatient, header.Position, 3, header.HasPosition, "image position",
        geometryProblem) &&
      presentValues(dataset, DCM_ImageOrientationPatient, header.Orientation, 6, header.HasOrientation,
        "image orientation", geometryProblem) &&
      presentValues(dataset, DCM_PixelSpacing, header.PixelSpacing, 2, present, "pixel spacing", geometryProblem))
  {
    if (present && !(header.PixelSpacing[0] > 0 && header.PixelSpacing[1] > 0))
    {
      geometryProblem = "its pixel spacing (" + stringValue(dataset, DCM_PixelSpacing) + ") is not positive";
    }
    else if (present && (header.PixelSpacing[0] > 1e9 || header.PixelSpacing[1] > 1e9))
    {
      // A spacing beyond any scanner's (1e300) makes a volume whose corners
      // are no longer finite once it is placed in space.
      geometryProblem = "its pixel spacing (" + stringValue(dataset, DCM_PixelSpacing) + ") is not of a sensible size";
    }
    else if (header.HasOrientation)
    {
      const double* r = header.Orientation;
      const double* c = header.Orientation + 3;
      const double tolerance = 1e-3;
      const double rowLength = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
      const double columnLength = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
      const double dot = r[0] * c[0] + r[1] * c[1] + r[2] * c[2];
      if (std::abs(rowLength - 1) > tolerance || std::abs(columnLength - 1) > tolerance || std::abs(dot) > tolerance)
      {
        geometryProblem = "its image orientation (" + stringValue(dataset, DCM_ImageOrientationPatient) +
                          ") is not two perpendicular unit vectors";
      }
    }
  }
  double spacing = 0;
  double thickness = 0;
  bool hasSpacing = false;
  bool hasThickness = false;
  double rescale = 1;
  bool hasSlope = false;
  double intercept = 0;
  bool hasIntercept = false;
  if (geometryProblem.empty() &&
      presentValues(dataset, DCM_SpacingBetweenSlices, &spacing, 1, hasSpacing, "spacing between slices",
        geometryProblem) &&
      presentValues(dataset, DCM_SliceThickness, &thickness, 1, hasThickness, "slice thickness", geometryProblem) &&
      presentValues(dataset, DCM_RescaleSlope, &rescale, 1, hasSlope, "rescale slope", geometryProblem) &&
      presentValues(dataset, DCM_RescaleIntercept, &intercept, 1, hasIntercept, "rescale intercept", geometryProblem))
  {
    if (hasSpacing && spacing > 0)
    {
      header.SliceSpacing = spacing;
    }
    else if (hasThickness && thickness > 0)
    {
      header.SliceSpacing = thickness;
    }
    if (hasSlope && rescale != 0)
    {
      header.Slope = rescale;
    }
    header.Intercept = intercept;
  }
  Sint32 instance = 0;
  if (dataset->findAndGetSint32(DCM_InstanceNumber, instance).good())
  {
    header.InstanceNumber = instance;
  }
  header.Monochrome1 = stringValue(dataset, DCM_PhotometricInterpretation) == "MONOCHROME1";
  header.HasWindow = float64Values(dataset, DCM_WindowCenter, &header.WindowCenter, 1) &&
                     float64Values(dataset, DCM_WindowWidth, &header.WindowWidth, 1) && header.WindowWidth > 0;

  // Only images of one frame and one sample whose pixels can be decoded.
  Sint32 frames = 1;
  if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad())
  {
    frames = 1;
  }
  std::ostringstream problem;
  if (!dataset->tagExists(DCM_PixelData))
  {
    problem << "it holds no image";
  }
  else if (!geometryProblem.empty())
  {
    problem << geometryProblem;
  }
  else if (header.Rows == 0 || header.Columns == 0)
  {
    problem << "its image has no rows or columns";
  }
  else if (frames != 1)
  {
    problem << "it holds " << frames << " frames";
  }
  else if (header.SamplesPerPixel != 1)
  {
    problem << "its pixels have " << header.SamplesPerPixel << " samples (colour)";
  }
  else if (header.BitsAllocated != 8 && header.BitsAllocated != 16 && header.BitsAllocated != 32)
  {
    problem << "its pixels are " << header.BitsAllocated << "-bit samples";
  }
  else if (header.BitsStored == 0 || header.BitsStored > header.BitsAllocated ||
           header.HighBit >= header.BitsAllocated || header.HighBit + 1 < header.BitsStored)
  {
    problem << "its bits stored (" << header.BitsStored << "), high bit (" << header.HighBit << ") and bits allocated ("
            << header.BitsAllocated << ") do not agree";
  }
  else
  {
    const DcmXfer xfer(transferSyntax);
    if (xfer.isEncapsulated() && !DcmCodecList::canChangeCoding(transferSyntax, EXS_LittleEndianExplicit))
    {
      problem << "no decoder reads its transfer syntax " << xfer.getXferName();
    }
  }
  header.Problem = problem.str();
}

/// Loads a file's header (large values are read when they are used).
bool loadHeader(DcmFileFormat& file, const std::string& fileName, std::string& problem)
{
  const OFCondition status = file.loadFile(fileName.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect);
  if (status.bad())
  {
    problem = std::string("it does not read as DICOM (") + status.text() + ")";
    return false;
  }
  // The series' texts (its description names the volume) in UTF-8,
  // whatever character set the file uses.
  file.convertToUTF8();
  return true;
}

/// The headers read before, by file: a series is examined and then read,
/// and its headers need not be parsed twice. An entry holds while the file
/// is the same file (device and inode) with the size, modification and
/// status change times it had when it was read: a file written anew, or
/// replaced by a copy that kept its times, is read again (the pixel
/// read checks the header of the file it loads in any case); the cache is
/// emptied once it holds as many files as a few large studies.
class HeaderCache
{
public:
  /// The description of \a fileName into \a header (FileName set); false
  /// when the file does not read as DICOM (the reason in Problem).
  static bool Read(const std::string& fileName, FileHeader& header)
  {
    struct stat state;
    const bool known = ::stat(fileName.c_str(), &state) == 0;
    HeaderCache& cache = Instance();
    if (known)
    {
      std::lock_guard<std::mutex> lock(cache.Mutex);
      auto it = cache.Entries.find(fileName);
      if (it != cache.Entries.end() && it->second.Same(state))
      {
        header = it->second.Header;
        return it->second.Loaded;
      }
    }
    header = FileHeader();
    header.FileName = fileName;
    DcmFileFormat file;
    const bool loaded = loadHeader(file, fileName, header.Problem);
    if (loaded)
    {
      describe(file.getDataset(), file.getDataset()->getOriginalXfer(), header);
    }
    if (known)
    {
      std::lock_guard<std::mutex> lock(cache.Mutex);
      if (cache.Entries.size() >= 20000)
      {
        cache.Entries.clear();
      }
      cache.Entries[fileName] = Entry{ state, header, loaded };
    }
    return loaded;
  }

private:
  struct Entry
  {
    struct stat State;
    FileHeader Header;
    bool Loaded;
    bool Same(const struct stat& now) const
    {
      auto same = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
      };
      return State.st_dev == now.st_dev && State.st_ino == now.st_ino && State.st_size == now.st_size &&
             same(State.st_mtim, now.st_mtim) && same(State.st_ctim, now.st_ctim);
    }
  };
  static HeaderCache& Instance()
  {
    static HeaderCache cache;
    return cache;
  }
  std::mutex Mutex;
  std::unordered_map<std::string, Entry> Entries;
};

/// The normal of the images: the cross product of their row and column
/// directions.
void normalOf(const FileHeader& header, double normal[3])
{
  const double* r = header.Orientation;
  const double* c = header.Orientation + 3;
  normal[0] = r[1] * c[2] - r[2] * c[1];
  normal[1] = r[2] * c[0] - r[0] * c[2];
  normal[2] = r[0] * c[1] - r[1] * c[0];
}

double positionAlong(const FileHeader& header, const double normal[3])
{
  return header.Position[0] * normal[0] + header.Position[1] * normal[1] + header.Position[2] * normal[2];
}

/// Whether two files are of one volume: same series, echo and temporal
/// position, size, both positioned or both not, orientations within 1e-4
/// and pixel spacings within 1e-4 mm of each other. The values are
/// compared, not rounded: rounded, two orientations a hair apart on either
/// side of a rounding step (0.0000499 and 0.0000501) would split one series
/// into two volumes of every other slice.
bool sameVolume(const FileHeader& a, const FileHeader& b)
{
  if (a.SeriesInstanceUID != b.SeriesInstanceUID || a.EchoNumbers != b.EchoNumbers ||
      a.TemporalPosition != b.TemporalPosition || a.Rows != b.Rows || a.Columns != b.Columns ||
      (a.HasPosition && a.HasOrientation) != (b.HasPosition && b.HasOrientation))
  {
    return false;
  }
  const double tolerance = 1e-4;
  for (int i = 0; i < 6; ++i)
  {
    if (std::abs(a.Orientation[i] - b.Orientation[i]) > tolerance)
    {
      return false;
    }
  }
  return std::abs(a.PixelSpacing[0] - b.PixelSpacing[0]) <= tolerance &&
         std::abs(a.PixelSpacing[1] - b.PixelSpacing[1]) <= tolerance;
}

/// Puts the files of one volume in slice order: by position along the
/// normal when every file has one, else by instance number. Tells about
/// what makes the stack doubtful in \a warning; gives false with the reason
/// in \a problem when the files cannot make one volume.
bool sortSlices(std::vector<FileHeader>& headers, std::string& warning, std::string& problem)
{
  warning.clear();
  problem.clear();
  if (headers.empty())
  {
    problem = "no files";
    return false;
  }
  const bool positioned = std::all_of(headers.begin(), headers.end(),
    [](const FileHeader& header) { return header.HasPosition && header.HasOrientation; });
  if (!positioned)
  {
    std::stable_sort(headers.begin(), headers.end(),
      [](const FileHeader& a, const FileHeader& b) { return a.InstanceNumber < b.InstanceNumber; });
    if (headers.size() > 1)
    {
      warning = "The images do not all give their position: they are stacked in the order of their instance numbers.";
    }
    return true;
  }
  double normal[3];
  normalOf(headers.front(), normal);
  std::stable_sort(headers.begin(), headers.end(), [&normal](const FileHeader& a, const FileHeader& b) {
    return positionAlong(a, normal) < positionAlong(b, normal);
  });
  if (headers.size() < 2)
  {
    return true;
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < headers.size(); ++i)
  {
    const double gap = positionAlong(headers[i], normal) - positionAlong(headers[i - 1], normal);
    if (gap < 1e-3)
    {
      const double* a = headers[i - 1].Position;
      const double* b = headers[i].Position;
      const double apart =
        std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
      problem =
        (apart < 1e-3 ? "two images lie at the same position (" : "two images lie side by side in one plane (") +
        headers[i - 1].FileName + " and " + headers[i].FileName + ")";
      return false;
    }
    gaps.push_back(gap);
  }
  const double smallest = *std::min_element(gaps.begin(), gaps.end());
  const double largest = *std::max_element(gaps.begin(), gaps.end());
  // The slices are placed at even spacing between the first and the last:
  // that is told when it moves a slice by more than a twentieth of the
  // spacing (a missing image moves slices by half of it or more). Positions
  // written with few decimals make the gaps differ by their rounding (0.62
  // and 0.63 mm for 0.625), which moves no slice noticeably.
  const double first = positionAlong(headers.front(), normal);
  const double step = (positionAlong(headers.back(), normal) - first) / static_cast<double>(headers.size() - 1);
  double moved = 0;
  for (std::size_t i = 0; i < headers.size(); ++i)
  {
    moved = std::max(moved, std::abs(positionAlong(headers[i], normal) - (first + static_cast<double>(i) * step)));
  }
  if (moved > std::max(1e-3, 0.05 * step))
  {
    std::ostringstream text;
    text << "The slice spacing is uneven (from " << smallest << " to " << largest
         << " mm; an image may be missing): the slices are placed at even spacing between the first and the last.";
    warning = text.str();
  }
  return true;
}

/// Scalar type of the output: an integer type when every file's rescale
/// maps integers to integers, float otherwise.
int outputScalarType(const std::vector<FileHeader>& headers, double& commonIntercept)
{
  bool integral = true;
  double lowest = std::numeric_limits<double>::max();
  double highest = std::numeric_limits<double>::lowest();
  commonIntercept = headers.front().Intercept;
  for (const FileHeader& header : headers)
  {
    if (header.Slope != 1.0 || header.Intercept != std::round(header.Intercept) || header.Intercept != commonIntercept)
    {
      integral = false;
    }
    const double bits = header.BitsStored;
    const double low = header.PixelRepresentation ? -std::pow(2.0, bits - 1) : 0.0;
    const double high = header.PixelRepresentation ? std::pow(2.0, bits - 1) - 1 : std::pow(2.0, bits) - 1;
    lowest = std::min(lowest, low + header.Intercept);
    highest = std::max(highest, high + header.Intercept);
  }
  if (!integral)
  {
    return VTK_FLOAT;
  }
  const std::tuple<int, double, double> types[] = {
    std::make_tuple(VTK_UNSIGNED_CHAR, 0.0, 255.0),
    std::make_tuple(VTK_SIGNED_CHAR, -128.0, 127.0),
    std::make_tuple(VTK_UNSIGNED_SHORT, 0.0, 65535.0),
    std::make_tuple(VTK_SHORT, -32768.0, 32767.0),
    std::make_tuple(VTK_UNSIGNED_INT, 0.0, 4294967295.0),
    std::make_tuple(VTK_INT, -2147483648.0, 2147483647.0),
  };
  for (const auto& type : types)
  {
    if (lowest >= std::get<1>(type) && highest <= std::get<2>(type))
    {
      return std::get<0>(type);
    }
  }
  return VTK_DOUBLE;
}

/// Copies the samples of one slice to the output, each stored value taken
/// from the bits stored below the high bit (sign-extended for signed pixels)
/// and mapped through the rescale: with an integer offset for integer
/// output, with the slope and intercept otherwise.
template <typename TRaw, typename T>
void copySamples(const TRaw* raw, std::size_t count, const FileHeader& header, double intercept, bool integral, T* out)
{
  const unsigned int bits = header.BitsStored;
  const unsigned int shift = header.HighBit + 1 - bits;
  const unsigned int width = 8 * sizeof(TRaw);
  const bool isSigned = header.PixelRepresentation != 0;
  const std::int64_t offset = static_cast<std::int64_t>(intercept);
  const double slope = header.Slope;
  const double shiftBy = header.Intercept;
  if (bits == width && shift == 0)
  {
    // The whole sample is the stored value.
    using Signed = typename std::make_signed<TRaw>::type;
    for (std::size_t i = 0; i < count; ++i)
    {
      const std::int64_t value = isSigned ? std::int64_t(static_cast<Signed>(raw[i])) : std::int64_t(raw[i]);
      out[i] = integral ? static_cast<T>(value + offset) : static_cast<T>(static_cast<double>(value) * slope + shiftBy);
    }
    return;
  }
  const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
  const std::uint64_t signBit = std::uint64_t(1) << (bits - 1);
  for (std::size_t i = 0; i < count; ++i)
  {
    std::uint64_t field = (std::uint64_t(raw[i]) >> shift) & mask;
    std::int64_t value = static_cast<std::int64_t>(field);
    if (isSigned && (field & signBit))
    {
      value -= std::int64_t(1) << bits;
    }
    out[i] = integral ? static_cast<T>(value + offset) : static_cast<T>(static_cast<double>(value) * slope + shiftBy);
  }
}

template <typename T>
void copySlice(const unsigned char* data, const FileHeader& header, double intercept, bool integral, T* out)
{
  const std::size_t count = std::size_t(header.Rows) * header.Columns;
  switch (header.BitsAllocated)
  {
    case 8: copySamples(reinterpret_cast<const std::uint8_t*>(data), count, header, intercept, integral, out); break;
    case 16: copySamples(reinterpret_cast<const std::uint16_t*>(data), count, header, intercept, integral, out); break;
    default: copySamples(reinterpret_cast<const std::uint32_t*>(data), count, header, intercept, integral, out); break;
  }
}

/// The decoded pixel data of a loaded file, or null with the reason.
/// 32-bit samples of a big-endian file are put in host order into
/// \a reordered (the toolkit swaps the bytes of each 16-bit word of the
/// pixel data only, which leaves the two words of a sample in file order).
const unsigned char* decodedPixels(DcmDataset* dataset, const FileHeader& header, std::vector<std::uint32_t>& reordered,
  std::string& problem)
{
  const bool bigEndian = DcmXfer(dataset->getOriginalXfer()).getByteOrder() == EBO_BigEndian;
  OFCondition status = dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
  if (status.bad() || !dataset->canWriteXfer(EXS_LittleEndianExplicit))
  {
    problem = std::string("its pixel data cannot be decoded (") + (status.bad() ? status.text() : "no decoder") + ")";
    return nullptr;
  }
  const unsigned char* pixels = nullptr;
  unsigned long bytes = 0;
  if (header.BitsAllocated == 8)
  {
    const Uint8* values = nullptr;
    status = dataset->findAndGetUint8Array(DCM_PixelData, values, &bytes);
    pixels = values;
  }
  else
  {
    const Uint16* words = nullptr;
    status = dataset->findAndGetUint16Array(DCM_PixelData, words, &bytes);
    pixels = reinterpret_cast<const unsigned char*>(words);
    bytes *= 2;
  }
  if (status.bad() || !pixels)
  {
    problem = std::string("its pixel data cannot be read (") + status.text() + ")";
    return nullptr;
  }
  const unsigned long expected = static_cast<unsigned long>(header.Rows) * header.Columns * (header.BitsAllocated / 8);
  if (bytes < expected)
  {
    std::ostringstream text;
    text << "its pixel data holds " << bytes << " bytes, where its " << header.Rows << " x " << header.Columns
         << " image of " << header.BitsAllocated << "-bit samples needs " << expected;
    problem = text.str();
    return nullptr;
  }
  if (bigEndian && header.BitsAllocated == 32)
  {
    const std::size_t count = std::size_t(header.Rows) * header.Columns;
    reordered.resize(count);
    const Uint16* words = reinterpret_cast<const Uint16*>(pixels);
    for (std::size_t i = 0; i < count; ++i)
    {
      // The first word of a big-endian sample holds its high half.
      reordered[i] = (std::uint32_t(words[2 * i]) << 16) | std::uint32_t(words[2 * i + 1]);
    }
    return reinterpret_cast<const unsigned char*>(reordered.data());
  }
  return pixels;
}
/// What a loadable tells of the files left out: why, then each of them.
std::string LeftOutText(const std::vector<std::string>& entries, const char* why)
{
  if (entries.empty())
  {
    return std::string();
  }
  std::ostringstream text;
  text << why << ":";
  for (const std::string& entry : entries)
  {
    text << " " << entry << ";";
  }
  std::string told = text.str();
  told.back() = '.';
  return told;
}

/// The name of the volume of these headers: the series' number and
/// description, with the volume's size (and echo) when the series holds
/// other volumes too.
std::string VolumeName(const std::vector<FileHeader>& headers, bool oneOfSeveral)
{
  const FileHeader& first = headers.front();
  std::ostringstream name;
  name << (first.SeriesNumber.empty() ? std::string() : first.SeriesNumber + ": ")
       << (first.SeriesDescription.empty() ? std::string("No series description") : first.SeriesDescription);
  if (oneOfSeveral)
  {
    name << " - " << first.Columns << "x" << first.Rows << "x" << headers.size();
    if (!first.EchoNumbers.empty())
    {
      name << " echo " << first.EchoNumbers;
    }
  }
  return name.str();
}

/// The tool tip of the volume of these headers: modality, images, pixels.
std::string VolumeTooltip(const std::vector<FileHeader>& headers)
{
  const FileHeader& first = headers.front();
  std::ostringstream tooltip;
  tooltip << first.Modality << (first.Modality.empty() ? "" : " ") << "scalar volume of " << headers.size()
          << (headers.size() == 1 ? " image" : " images") << " of " << first.Columns << " x " << first.Rows
          << " pixels";
  return tooltip.str();
}
} // namespace

//----------------------------------------------------------------------------
class vtkTarnelDICOMScalarVolumeReader::vtkInternal
{
public:
  std::vector<FileHeader> Headers; // in slice order after RequestInformation
  int ScalarType = VTK_SHORT;
  double Intercept = 0;
  bool Integral = true;
  bool Valid = false;
};

//----------------------------------------------------------------------------
vtkTarnelDICOMScalarVolumeReader::vtkTarnelDICOMScalarVolumeReader()
  : Internal(new vtkInternal)
{
  this->SetNumberOfInputPorts(0);
  this->IJKToRASMatrix = vtkMatrix4x4::New();
  this->SortedFileNames = vtkStringArray::New();
  vtkTarnelDICOMScalarVolumeReader::RegisterCodecs();
}

vtkTarnelDICOMScalarVolumeReader::~vtkTarnelDICOMScalarVolumeReader()
{
  this->SetFileNames(nullptr);
  this->IJKToRASMatrix->Delete();
  this->SortedFileNames->Delete();
  delete this->Internal;
}

void vtkTarnelDICOMScalarVolumeReader::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileNames: " << (this->FileNames ? this->FileNames->GetNumberOfValues() : 0) << "\n";
  os << indent << "ErrorText: " << this->ErrorText << "\n";
  os << indent << "WarningText: " << this->WarningText << "\n";
}

void vtkTarnelDICOMScalarVolumeReader::SetFileNames(vtkStringArray* fileNames)
{
  vtkSetObjectBodyMacro(FileNames, vtkStringArray, fileNames);
}

vtkMatrix4x4* vtkTarnelDICOMScalarVolumeReader::GetIJKToRASMatrix()
{
  return this->IJKToRASMatrix;
}

vtkStringArray* vtkTarnelDICOMScalarVolumeReader::GetSortedFileNames()
{
  return this->SortedFileNames;
}

//----------------------------------------------------------------------------
void vtkTarnelDICOMScalarVolumeReader::RegisterCodecs()
{
  static std::once_flag once;
  std::call_once(once, []() {
    DcmRLEDecoderRegistration::registerCodecs();
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DJ2KDecoderRegistration::registerCodecs();
  });
}

//----------------------------------------------------------------------------
int vtkTarnelDICOMScalarVolumeReader::ExamineFiles(vtkStringArray* files, vtkCollection* loadables)
{
  if (!files || !loadables)
  {
    return 0;
  }
  vtkTarnelDICOMScalarVolumeReader::RegisterCodecs();
  // Headers of the scalar images, grouped by volume in the order met (each
  // file joins the first group of its series whose first file it agrees
  // with).
  std::vector<std::vector<FileHeader>> groups;
  std::map<std::string, std::vector<std::size_t>> groupsOfSeries;
  // Files that do not read are left out, and every loadable tells of them;
  // a file of a series that is no image that can be read (a damaged one
  // among them) is told by the loadables of its series.
  std::vector<std::string> unreadable;
  std::map<std::string, std::vector<std::string>> leftOutOfSeries;
  std::map<std::string, std::vector<std::string>> leftOutFiles;
  std::vector<FileHeader> firstLeftOut; // the first file left out of each series, in the order met
  for (vtkIdType i = 0; i < files->GetNumberOfValues(); ++i)
  {
    FileHeader header;
    if (!HeaderCache::Read(files->GetValue(i), header))
    {
      unreadable.push_back(header.FileName + ": " + header.Problem);
      continue;
    }
    if (!header.Problem.empty())
    {
      if (!header.SeriesInstanceUID.empty())
      {
        std::vector<std::string>& entries = leftOutOfSeries[header.SeriesInstanceUID];
        if (entries.empty())
        {
          firstLeftOut.push_back(header);
        }
        entries.push_back(header.FileName + ": " + header.Problem);
        leftOutFiles[header.SeriesInstanceUID].push_back(header.FileName);
      }
      continue;
    }
    std::vector<std::size_t>& candidates = groupsOfSeries[header.SeriesInstanceUID];
    const auto group = std::find_if(candidates.begin(), candidates.end(),
      [&](std::size_t index) { return sameVolume(groups[index].front(), header); });
    if (group == candidates.end())
    {
      candidates.push_back(groups.size());
      groups.push_back({ header });
    }
    else
    {
      groups[*group].push_back(header);
    }
  }

  const std::string unreadableText = LeftOutText(unreadable, "Files left out (they do not read)");
  int added = 0;
  for (std::vector<FileHeader>& headers : groups)
  {
    std::string leftOut = unreadableText;
    const auto seriesLeftOut = leftOutOfSeries.find(headers.front().SeriesInstanceUID);
    if (seriesLeftOut != leftOutOfSeries.end())
    {
      const std::string told =
        LeftOutText(seriesLeftOut->second, "Files of the series left out (no image that can be read)");
      leftOut = leftOut.empty() ? told : leftOut + " " + told;
    }
    std::string warning;
    std::string problem;
    const bool stacked = sortSlices(headers, warning, problem);
    vtkNew<vtkTarnelDICOMLoadable> loadable;
    loadable->SetName(VolumeName(headers, groups.size() > 1).c_str());
    loadable->SetTooltip(VolumeTooltip(headers).c_str());
    for (const FileHeader& header : headers)
    {
      loadable->AddFile(header.FileName.c_str());
    }
    if (!stacked)
    {
      loadable->SetWarning(
        ("The images cannot make one volume: " + problem + "." + (leftOut.empty() ? "" : " " + leftOut)).c_str());
      loadable->SetConfidence(0.0);
    }
    else
    {
      if (!leftOut.empty())
      {
        warning = warning.empty() ? leftOut : leftOut + " " + warning;
      }
      if (!warning.empty())
      {
        loadable->SetWarning(warning.c_str());
      }
      // A lone image of a series that holds other volumes is least likely
      // what the user means.
      loadable->SetConfidence(headers.size() == 1 && groups.size() > 1 ? 0.3 : 0.5);
    }
    loadable->SetSelected(stacked);
    loadables->AddItem(loadable);
    ++added;
  }
  // A series none of whose files is an image that can be read: a loadable
  // that is not offered, telling why.
  for (const FileHeader& header : firstLeftOut)
  {
    if (groupsOfSeries.count(header.SeriesInstanceUID))
    {
      continue;
    }
    const std::vector<std::string>& entries = leftOutOfSeries[header.SeriesInstanceUID];
    vtkNew<vtkTarnelDICOMLoadable> loadable;
    loadable->SetName(
      ((header.SeriesNumber.empty() ? std::string() : header.SeriesNumber + ": ") +
        (header.SeriesDescription.empty() ? std::string("No series description") : header.SeriesDescription))
        .c_str());
    loadable->SetTooltip("not a scalar volume");
    for (const std::string& fileName : leftOutFiles[header.SeriesInstanceUID])
    {
      loadable->AddFile(fileName.c_str());
    }
    loadable->SetWarning(
      ("Its images cannot be read as a scalar volume: " + entries.front() +
        (entries.size() > 1 ? " (and " + std::to_string(entries.size() - 1) + " more)" : std::string()) + ".")
        .c_str());
    loadable->SetConfidence(0.0);
    loadable->SetSelected(false);
    loadables->AddItem(loadable);
    ++added;
  }
  return added;
}

//----------------------------------------------------------------------------
int vtkTarnelDICOMScalarVolumeReader::RequestInformation(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  vtkInternal* internal = this->Internal;
  internal->Headers.clear();
  internal->Valid = false;
  this->ErrorText.clear();
  this->WarningText.clear();
  this->IJKToRASMatrix->Identity();
  this->SortedFileNames->Reset();
  this->WindowCenter = 0;
  this->WindowWidth = 0;
  this->InvertedGrey = false;

  auto fail = [this, outputVector](const std::string& reason) {
    this->ErrorText = reason;
    vtkErrorMacro(<< "RequestInformation: " << reason);
    int empty[6] = { 0, -1, 0, -1, 0, -1 };
    outputVector->GetInformationObject(0)->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), empty, 6);
    return 1;
  };
  if (!this->FileNames || this->FileNames->GetNumberOfValues() == 0)
  {
    return fail("no DICOM files to read");
  }
  for (vtkIdType i = 0; i < this->FileNames->GetNumberOfValues(); ++i)
  {
    FileHeader header;
    if (!HeaderCache::Read(this->FileNames->GetValue(i), header))
    {
      return fail("cannot read " + header.FileName + ": " + header.Problem);
    }
    if (!header.Problem.empty())
    {
      return fail("cannot read " + header.FileName + " as a slice of a scalar volume: " + header.Problem);
    }
    if (!internal->Headers.empty() && !sameVolume(header, internal->Headers.front()))
    {
      return fail(header.FileName + " differs in series, size, orientation or pixel spacing from " +
                  internal->Headers.front().FileName);
    }
    internal->Headers.push_back(header);
  }
  std::string problem;
  if (!sortSlices(internal->Headers, this->WarningText, problem))
  {
    return fail("the images cannot make one volume: " + problem);
  }
  const std::vector<FileHeader>& headers = internal->Headers;
  const FileHeader& first = headers.front();
  internal->ScalarType = outputScalarType(headers, internal->Intercept);
  internal->Integral = internal->ScalarType != VTK_FLOAT && internal->ScalarType != VTK_DOUBLE;

  // Geometry in LPS, then turned into RAS.
  const double* row = first.Orientation;
  const double* column = first.Orientation + 3;
  double normal[3];
  normalOf(first, normal);
  double sliceStep[3] = { 0, 0, 0 };
  const bool positioned = first.HasPosition && first.HasOrientation;
  if (positioned && headers.size() > 1)
  {
    const FileHeader& last = headers.back();
    for (int i = 0; i < 3; ++i)
    {
      sliceStep[i] = (last.Position[i] - first.Position[i]) / static_cast<double>(headers.size() - 1);
    }
  }
  else
  {
    const double spacing = first.SliceSpacing > 0 ? first.SliceSpacing : 1.0;
    for (int i = 0; i < 3; ++i)
    {
      sliceStep[i] = normal[i] * spacing;
    }
  }
  vtkMatrix4x4* matrix = this->IJKToRASMatrix;
  for (int i = 0; i < 3; ++i)
  {
    const double flip = i < 2 ? -1.0 : 1.0; // LPS to RAS
    matrix->SetElement(i, 0, flip * row[i] * first.PixelSpacing[1]);
    matrix->SetElement(i, 1, flip * column[i] * first.PixelSpacing[0]);
    matrix->SetElement(i, 2, flip * sliceStep[i]);
    matrix->SetElement(i, 3, flip * (positioned ? first.Position[i] : 0.0));
  }
  for (const FileHeader& header : headers)
  {
    this->SortedFileNames->InsertNextValue(header.FileName);
  }
  if (first.HasWindow)
  {
    this->WindowCenter = first.WindowCenter;
    this->WindowWidth = first.WindowWidth;
  }
  this->InvertedGrey = first.Monochrome1;

  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  int extent[6] = { 0, static_cast<int>(first.Columns) - 1, 0, static_cast<int>(first.Rows) - 1, 0,
    static_cast<int>(headers.size()) - 1 };
  outInfo->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  double spacing[3] = { 1, 1, 1 };
  double origin[3] = { 0, 0, 0 };
  outInfo->Set(vtkDataObject::SPACING(), spacing, 3);
  outInfo->Set(vtkDataObject::ORIGIN(), origin, 3);
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, internal->ScalarType, 1);
  internal->Valid = true;
  return 1;
}

//----------------------------------------------------------------------------
int vtkTarnelDICOMScalarVolumeReader::RequestData(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  vtkImageData* output = vtkImageData::GetData(outputVector);
  vtkInternal* internal = this->Internal;
  output->Initialize();
  if (!internal->Valid)
  {
    return 1;
  }
  const std::vector<FileHeader>& headers = internal->Headers;
  const FileHeader& first = headers.front();
  output->SetDimensions(static_cast<int>(first.Columns), static_cast<int>(first.Rows),
    static_cast<int>(headers.size()));
  output->SetSpacing(1, 1, 1);
  output->SetOrigin(0, 0, 0);
  output->AllocateScalars(internal->ScalarType, 1);
  if (!output->GetPointData()->GetScalars())
  {
    this->ErrorText = "not enough memory for the volume";
    vtkErrorMacro(<< "RequestData: " << this->ErrorText);
    output->Initialize();
    return 1;
  }
  for (std::size_t k = 0; k < headers.size(); ++k)
  {
    this->UpdateProgress(static_cast<double>(k) / static_cast<double>(headers.size()));
    const FileHeader& header = headers[k];
    DcmFileFormat file;
    std::string problem;
    const unsigned char* pixels = nullptr;
    std::vector<std::uint32_t> reordered;
    OFCondition status = file.loadFile(header.FileName.c_str());
    if (status.bad())
    {
      problem = std::string("it does not read (") + status.text() + ")";
    }
    else
    {
      // The header read now must be the one the volume was laid out for.
      FileHeader now;
      describe(file.getDataset(), file.getDataset()->getOriginalXfer(), now);
      if (!now.Problem.empty() || !sameVolume(now, header) || now.BitsAllocated != header.BitsAllocated ||
          now.BitsStored != header.BitsStored || now.HighBit != header.HighBit ||
          now.PixelRepresentation != header.PixelRepresentation)
      {
        problem = "it changed while it was read";
      }
      else
      {
        pixels = decodedPixels(file.getDataset(), header, reordered, problem);
      }
    }
    if (!pixels)
    {
      this->ErrorText = "cannot read " + header.FileName + ": " + problem;
      vtkErrorMacro(<< "RequestData: " << this->ErrorText);
      output->Initialize();
      return 1;
    }
    void* slice = output->GetScalarPointer(0, 0, static_cast<int>(k));
    switch (internal->ScalarType)
    {
      vtkTemplateMacro(
        copySlice<VTK_TT>(pixels, header, internal->Intercept, internal->Integral, static_cast<VTK_TT*>(slice)));
    }
  }
  this->UpdateProgress(1.0);
  return 1;
}
