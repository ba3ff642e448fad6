#include "vtkToolkitBridgeImageFileChecker.h"
#include "vtkToolkitBridgeJPEG2000TileCount.h"
#include "vtkToolkitBridgeMetaImageHeader.h"
#include "vtkToolkitBridgeImageFileChecker_p.h"
#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtkByteSwap.h>
#include <vtkNew.h>
#include <vtkType.h>
#include <vtkObjectFactory.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <png.h>
// jpeglib.h needs FILE and size_t first
#include <cstdio>
#include <jpeglib.h>
// jerror.h names the messages of libjpeg
#include <jerror.h>
#include <zlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

vtkStandardNewMacro(vtkToolkitBridgeImageFileChecker);

//----------------------------------------------------------------------------
std::string vtkToolkitBridgeImageFileChecker::NameWithLowerCaseExtension(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart)
  {
    return path;
  }
  std::string last = path.substr(dot);
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
  if (last == ".gz" || last == ".bz2" || last == ".xz" || last == ".zst")
  {
    const size_t previous = path.rfind('.', dot - 1);
    if (previous != std::string::npos && previous > nameStart)
    {
      dot = previous;
    }
  }
  std::string result = path;
  std::transform(result.begin() + static_cast<std::ptrdiff_t>(dot), result.end(),
    result.begin() + static_cast<std::ptrdiff_t>(dot), [](unsigned char c) { return std::tolower(c); });
  return result;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::HasNiftiFileName(const std::string& path, bool dataFileNames)
{
  const std::string lower = Lower(path);
  for (const char* ext : { ".nii", ".nii.gz", ".hdr" })
  {
    if (EndsWith(lower, ext))
    {
      return true;
    }
  }
  return dataFileNames && (EndsWith(lower, ".img") || EndsWith(lower, ".img.gz"));
}

namespace
{
/// Where the voxels of a NIfTI (or Analyze 7.5) image are.
struct NiftiLayout
{
  bool Known = false; // a 348-byte header was found (or a NIfTI-2 header made one)
  int Version = 1;    // 2 for a NIfTI-2 header ("n+2", "ni2")
  /// The header as NIfTI-1 reads it, in the byte order of its file: the
  /// header itself, or the NIfTI-1 form of a NIfTI-2 header.
  unsigned char Header[348] = {};
  std::string HeaderPath;
  std::string DataPath; // the file holding the voxels
  bool Compressed = false;
  unsigned long long Offset = 0; // vox_offset
  unsigned long long Bytes = 0;  // 0 when the header does not say
  bool Nifti = false;            // "n+1" or "ni1", not plain Analyze
  bool Swapped = false;          // the other byte order than this machine's
  int Datatype = 0;
  int VoxelBytes = 0;
  float Slope = 0.0f; // scl_slope
  float Intercept = 0.0f;
};

/// Bytes per voxel of a NIfTI-1 datatype code; 0 for unknown codes.
int NiftiVoxelBytes(int datatype)
{
  switch (datatype)
  {
    case 2:
    case 256: return 1; // uint8, int8
    case 4:
    case 512: return 2; // int16, uint16
    case 8:
    case 16:
    case 768:
    case 2304: return 4; // int32, float32, uint32, rgba32
    case 128: return 3;  // rgb24
    case 32:
    case 64:
    case 1024:
    case 1280: return 8; // complex64, float64, int64, uint64
    case 1536:
    case 1792: return 16; // float128, complex128
    case 2048: return 32; // complex256
    default: return 0;
  }
}

/// Finds the first of \a extensions beside \a base that is a file.
std::string ExistingWithExtension(const std::string& base, std::initializer_list<const char*> extensions)
{
  for (const char* ext : extensions)
  {
    if (vtksys::SystemTools::FileExists(base + ext, true))
    {
      return base + ext;
    }
  }
  return std::string();
}

/// Finds the header and the data file of \a path (an Analyze pair or a
/// single file). False when an image file has no header beside it (the
/// image IO reports that).
bool FindNiftiFiles(const std::string& path, NiftiLayout& layout)
{
  const std::string lower = Lower(path);
  const size_t imageSuffix = EndsWith(lower, ".img") ? 4 : EndsWith(lower, ".img.gz") ? 7 : 0;
  const size_t headerSuffix = EndsWith(lower, ".hdr") ? 4 : EndsWith(lower, ".hdr.gz") ? 7 : 0;
  layout.HeaderPath = path;
  layout.DataPath = path;
  if (imageSuffix)
  {
    layout.HeaderPath = ExistingWithExtension(path.substr(0, path.size() - imageSuffix), { ".hdr", ".HDR", ".hdr.gz" });
    if (layout.HeaderPath.empty())
    {
      return false;
    }
  }
  else if (headerSuffix)
  {
    layout.DataPath =
      ExistingWithExtension(path.substr(0, path.size() - headerSuffix), { ".img", ".IMG", ".img.gz", ".IMG.gz" });
  }
  layout.Compressed = EndsWith(Lower(layout.DataPath), ".gz");
  return true;
}

/// The first bytes of the header file, the 348 of a NIfTI-1 header or the
/// 540 of a NIfTI-2 one (gzread reads plain files as they are); \a got
/// of them were there.
bool ReadNiftiHeaderBytes(const NiftiLayout& layout, unsigned char header[540], int& got, std::string& why)
{
  gzFile file = gzopen(layout.HeaderPath.c_str(), "rb");
  if (!file)
  {
    why = "cannot open " + layout.HeaderPath;
    return false;
  }
  got = gzread(file, header, 540);
  const bool stored = gzdirect(file) != 0;
  gzclose(file);
  if (got < 348)
  {
    why = "the NIfTI header of " + layout.HeaderPath + " is incomplete";
    return false;
  }
  if (!stored && !EndsWith(Lower(layout.HeaderPath), ".gz"))
  {
    // The image IO reads such a file as it is stored: the compressed bytes
    // were taken for a truncated image.
    why = "the file " + layout.HeaderPath + " is compressed (gzip) but its name does not end in \".gz\": add " +
          "\".gz\" to its name to load it";
    return false;
  }
  return true;
}

/// The fields of a NIfTI-1 header, in the byte order of its file.
class NiftiHeaderFields
{
public:
  explicit NiftiHeaderFields(const unsigned char* header)
    : Header(header)
  {
  }

  /// False when sizeof_hdr is not 348 in either byte order (not NIfTI-1).
  bool FindByteOrder()
  {
    unsigned int size = 0;
    std::memcpy(&size, this->Header, 4);
    if (size == 348)
    {
      return true;
    }
    const unsigned int swapped = (size >> 24) | ((size >> 8) & 0xFF00u) | ((size << 8) & 0xFF0000u) | (size << 24);
    this->Swap = swapped == 348;
    return this->Swap;
  }
  float Float(int offset) const
  {
    unsigned char bytes[4];
    this->Bytes(offset, 4, bytes);
    float value;
    std::memcpy(&value, bytes, 4);
    return value;
  }
  int Short(int offset) const
  {
    unsigned char bytes[2];
    this->Bytes(offset, 2, bytes);
    short value;
    std::memcpy(&value, bytes, 2);
    return static_cast<int>(value);
  }
  bool Swapped() const { return this->Swap; }

private:
  void Bytes(int offset, int count, unsigned char* out) const
  {
    for (int i = 0; i < count; ++i)
    {
      out[i] = this->Header[offset + (this->Swap ? count - 1 - i : i)];
    }
  }

  const unsigned char* Header;
  bool Swap = false;
};

/// pixdim[1..7] (bytes 80-107), then quatern_b/c/d, qoffset_x/y/z and
/// srow_x/y/z (bytes 256-327): finite numbers of a sensible size.
bool CheckNiftiGeometry(const NiftiHeaderFields& fields, const NiftiLayout& layout, std::string& why)
{
  std::vector<int> offsets;
  for (int offset = 80; offset < 108; offset += 4)
  {
    offsets.push_back(offset);
  }
  for (int offset = 256; offset < 328; offset += 4)
  {
    offsets.push_back(offset);
  }
  for (int offset : offsets)
  {
    const float value = fields.Float(offset);
    if (!std::isfinite(value) || std::fabs(value) > 1e9f)
    {
      why = "the NIfTI header of " + layout.HeaderPath +
            " holds a geometry value that is not a finite number of a sensible size";
      return false;
    }
  }
  return true;
}

/// The data offset (vox_offset): the image IO converts it to an integer and
/// seeks there. A single file keeps its voxels after its header and the four
/// bytes that follow it (\a minimum: 352 for NIfTI-1, 544 for NIfTI-2).
bool ReadNiftiDataOffset(double voxOffset, double minimum, NiftiLayout& layout, std::string& why)
{
  if (!std::isfinite(voxOffset) || voxOffset < 0.0 || voxOffset > 2147483647.0 || std::floor(voxOffset) != voxOffset ||
      voxOffset < minimum)
  {
    std::ostringstream what;
    what << "the NIfTI header of " << layout.HeaderPath << " has the invalid data offset (vox_offset) " << voxOffset;
    why = what.str();
    return false;
  }
  layout.Offset = static_cast<unsigned long long>(voxOffset);
  return true;
}

/// The value of a NIfTI-2 field as the single-precision field of NIfTI-1
/// holds it: values beyond its range become infinite (and are refused as
/// geometry, as in a NIfTI-1 file).
float SinglePrecision(double value)
{
  if (std::isnan(value))
  {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
  {
    return value < 0.0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

/// The NIfTI-1 form of a NIfTI-2 header (540 bytes: "n+2" for a single file,
/// "ni2" for a header with its image file; 64-bit sizes, double values):
/// the same fields at their NIfTI-1 places, sizes as 16-bit numbers and
/// values in single precision, in the byte order of the file. The checks of
/// NIfTI-1 headers, the voxel reading and the image IO (whose geometry,
/// units and scaling rules are those of NIfTI-1 files) all read this form.
class Nifti2Header
{
public:
  Nifti2Header(const unsigned char* header, bool swap)
    : In(header)
    , Swap(swap)
  {
  }

  /// Fills \a out (348 bytes, a header whose image is in another file); the
  /// data offset is left to the caller (\a voxOffset). False, with the
  /// reason in \a why, for an axis the 16-bit sizes cannot hold.
  bool WriteNifti1(unsigned char* out, const std::string& headerPath, double& voxOffset, std::string& why)
  {
    this->Out = out;
    std::memset(out, 0, 348);
    this->Put<std::int32_t>(0, 348);
    out[39] = this->In[524]; // dim_info
    const std::int64_t dimensions = this->Get<std::int64_t>(16);
    for (int d = 0; d < 8; ++d)
    {
      const std::int64_t extent = this->Get<std::int64_t>(16 + 8 * d);
      if (d >= 1 && d <= dimensions && extent > 32767)
      {
        why = "the NIfTI-2 header of " + headerPath + " gives axis " + std::to_string(d) + " (dim[" +
              std::to_string(d) + "]) the size " + std::to_string(extent) +
              ": axes of more than 32767 voxels are not read";
        return false;
      }
      // Out of the 16-bit range: a size of 0 for the axes of the image
      // (refused below), one voxel for axes past them.
      const bool fits = extent >= -32768 && extent <= 32767;
      this->Put<std::int16_t>(40 + 2 * d, static_cast<std::int16_t>(fits ? extent : (d <= dimensions ? 0 : 1)));
    }
    for (int i = 0; i < 3; ++i)
    {
      this->PutFloat(56 + 4 * i, this->Get<double>(80 + 8 * i)); // intent_p1..3
    }
    this->PutShort(68, this->Get<std::int32_t>(504));         // intent_code
    this->Put<std::int16_t>(70, this->Get<std::int16_t>(12)); // datatype
    this->Put<std::int16_t>(72, this->Get<std::int16_t>(14)); // bitpix
    this->PutShort(74, this->Get<std::int64_t>(224));         // slice_start
    for (int i = 0; i < 8; ++i)
    {
      this->PutFloat(76 + 4 * i, this->Get<double>(104 + 8 * i)); // pixdim
    }
    const std::int64_t offset = this->Get<std::int64_t>(168);
    voxOffset = static_cast<double>(offset);
    this->PutFloat(108, voxOffset);
    this->PutFloat(112, this->Get<double>(176));       // scl_slope
    this->PutFloat(116, this->Get<double>(184));       // scl_inter
    this->PutShort(120, this->Get<std::int64_t>(232)); // slice_end
    const std::int32_t sliceCode = this->Get<std::int32_t>(496);
    const std::int32_t units = this->Get<std::int32_t>(500);
    out[122] = static_cast<unsigned char>(sliceCode >= 0 && sliceCode <= 255 ? sliceCode : 0);
    out[123] = static_cast<unsigned char>(units >= 0 && units <= 255 ? units : 0); // xyzt_units
    for (int i = 0; i < 4; ++i)
    {
      this->PutFloat(124 + 4 * i, this->Get<double>(192 + 8 * i)); // cal_max, cal_min, slice_duration, toffset
    }
    std::memcpy(out + 148, this->In + 240, 80);        // descrip
    std::memcpy(out + 228, this->In + 320, 24);        // aux_file
    this->PutShort(252, this->Get<std::int32_t>(344)); // qform_code
    this->PutShort(254, this->Get<std::int32_t>(348)); // sform_code
    for (int i = 0; i < 18; ++i)
    {
      // quatern_b/c/d, qoffset_x/y/z, srow_x/y/z
      this->PutFloat(256 + 4 * i, this->Get<double>(352 + 8 * i));
    }
    std::memcpy(out + 328, this->In + 508, 16); // intent_name
    std::memcpy(out + 344, "ni1", 4);
    return true;
  }

private:
  template <typename T>
  T Get(int offset) const
  {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
    {
      bytes[i] = this->In[offset + static_cast<int>(this->Swap ? sizeof(T) - 1 - i : i)];
    }
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  template <typename T>
  void Put(int offset, T value)
  {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
    {
      this->Out[offset + static_cast<int>(this->Swap ? sizeof(T) - 1 - i : i)] = bytes[i];
    }
  }
  void PutFloat(int offset, double value) { this->Put<float>(offset, SinglePrecision(value)); }
  /// Codes and slice numbers beyond 16 bits are no codes NIfTI-1 knows: 0.
  void PutShort(int offset, std::int64_t value)
  {
    this->Put<std::int16_t>(offset, static_cast<std::int16_t>(value >= -32768 && value <= 32767 ? value : 0));
  }

  const unsigned char* In;
  unsigned char* Out = nullptr;
  bool Swap;
};

/// 1 for a NIfTI-2 header in this machine's byte order, -1 for one in the
/// other, 0 for other headers (sizeof_hdr is not 540).
int Nifti2ByteOrder(const unsigned char* header)
{
  std::uint32_t size = 0;
  std::memcpy(&size, header, 4);
  if (size == 540)
  {
    return 1;
  }
  const std::uint32_t swapped = (size >> 24) | ((size >> 8) & 0xFF00u) | ((size << 8) & 0xFF0000u) | (size << 24);
  return swapped == 540 ? -1 : 0;
}

/// The bytes of the image that dim[] and the datatype describe; \a described
/// false for headers the image IO refuses on its own.
bool ReadNiftiImageBytes(const NiftiHeaderFields& fields, NiftiLayout& layout, bool& described, std::string& why)
{
  described = false;
  const int dimensions = fields.Short(40);
  layout.Datatype = fields.Short(70);
  const int voxelBytes = NiftiVoxelBytes(layout.Datatype);
  layout.VoxelBytes = voxelBytes;
  if (dimensions < 1 || dimensions > 7 || voxelBytes == 0)
  {
    return true; // the image IO refuses these
  }
  unsigned long long bytes = static_cast<unsigned long long>(voxelBytes);
  for (int d = 1; d <= dimensions; ++d)
  {
    const int extent = fields.Short(40 + 2 * d);
    if (extent < 1)
    {
      // The image IO takes such an axis for one of size 1 and reads a part
      // of the voxels as the whole image.
      why = "the NIfTI header of " + layout.HeaderPath + " gives axis " + std::to_string(d) + " (dim[" +
            std::to_string(d) + "]) the size " + std::to_string(extent) + ": every axis needs at least one voxel";
      return false;
    }
    bytes *= static_cast<unsigned long long>(extent); // at most 32767^7 * 32: fits
    if (bytes > (1ULL << 50))
    {
      why = "the NIfTI header of " + layout.HeaderPath + " describes an image too large to read";
      return false;
    }
  }
  layout.Bytes = bytes;
  described = true;
  return true;
}

/// The data file holds (or, compressed, can hold) the bytes the header needs.
bool CheckNiftiDataSize(const NiftiLayout& layout, std::string& why)
{
  if (layout.DataPath.empty())
  {
    return true; // no image file beside the header: the image IO reports that
  }
  const double available = FileSize(layout.DataPath);
  const double needed = static_cast<double>(layout.Offset) + static_cast<double>(layout.Bytes);
  if (layout.Compressed ? needed > available * MaximumDeflateRatio + 4096.0 : needed > available)
  {
    std::ostringstream what;
    what << "the NIfTI file " << layout.DataPath << " holds " << static_cast<long long>(available)
         << (layout.Compressed ? " compressed" : "") << " bytes but its header needs " << static_cast<long long>(needed)
         << " (truncated file or wrong sizes)";
    why = what.str();
    return false;
  }
  return true;
}

/// Reads and checks the header of a NIfTI-1, NIfTI-2 or Analyze file. False
/// with \a why when it is refused; headers of other kinds pass unknown.
bool ReadNiftiLayout(const std::string& path, NiftiLayout& layout, std::string& why)
{
  layout = NiftiLayout();
  if (!FindNiftiFiles(path, layout))
  {
    return true; // no header beside it: the image IO reports that
  }
  unsigned char bytes[540];
  int got = 0;
  if (!ReadNiftiHeaderBytes(layout, bytes, got, why))
  {
    return false;
  }
  const int nifti2Order = Nifti2ByteOrder(bytes);
  double voxOffset = 0.0;
  if (nifti2Order != 0)
  {
    if (std::memcmp(bytes + 4, "n+2", 4) != 0 && std::memcmp(bytes + 4, "ni2", 4) != 0)
    {
      return true; // not NIfTI: the image IO decides
    }
    if (got < 540)
    {
      why = "the NIfTI-2 header of " + layout.HeaderPath + " is incomplete";
      return false;
    }
    if (std::memcmp(bytes + 8, "\r\n\032\n", 4) != 0)
    {
      // The signature's line ends and end-of-file mark are there to catch
      // files changed in transfer (text mode): the voxels would be too.
      why = "the NIfTI-2 header of " + layout.HeaderPath +
            " has a damaged signature (magic): the file was changed in transfer (line ends converted?)";
      return false;
    }
    layout.Version = 2;
    Nifti2Header nifti2(bytes, nifti2Order < 0);
    if (!nifti2.WriteNifti1(layout.Header, layout.HeaderPath, voxOffset, why))
    {
      return false;
    }
  }
  else
  {
    std::memcpy(layout.Header, bytes, 348);
  }
  const unsigned char* header = layout.Header;
  NiftiHeaderFields fields(header);
  if (!fields.FindByteOrder())
  {
    return true; // not NIfTI
  }
  if (!CheckNiftiGeometry(fields, layout, why))
  {
    return false;
  }
  layout.Known = true;
  double minimumOffset = 0.0;
  if (layout.Version == 2)
  {
    layout.Nifti = true;
    minimumOffset = bytes[5] == '+' ? 544.0 : 0.0;
  }
  else
  {
    const bool singleFile = std::memcmp(header + 344, "n+1", 4) == 0;
    layout.Nifti = singleFile || std::memcmp(header + 344, "ni1", 4) == 0;
    voxOffset = fields.Float(108);
    minimumOffset = singleFile ? 352.0 : 0.0;
  }
  layout.Swapped = fields.Swapped();
  layout.Slope = fields.Float(112);
  layout.Intercept = fields.Float(116);
  if (!ReadNiftiDataOffset(voxOffset, minimumOffset, layout, why))
  {
    return false;
  }
  if (layout.Version == 2 && static_cast<double>(fields.Float(108)) != voxOffset)
  {
    // The image IO reads the offset in single precision.
    std::ostringstream what;
    what << "the NIfTI-2 header of " << layout.HeaderPath << " puts its voxels at byte " << layout.Offset
         << " (vox_offset): offsets past 16777216 are read only where single precision holds them exactly";
    why = what.str();
    return false;
  }
  bool described = false;
  return ReadNiftiImageBytes(fields, layout, described, why) && (!described || CheckNiftiDataSize(layout, why));
}

/// The layout of a NIfTI-1 or NIfTI-2 file whose header the checks accept;
/// false for other files and refused headers.
bool ReadAcceptedNiftiLayout(const std::string& path, NiftiLayout& layout)
{
  std::string why;
  return vtkToolkitBridgeImageFileChecker::HasNiftiFileName(path) && ReadNiftiLayout(path, layout, why) &&
         layout.Known && layout.Nifti;
}

/// Decompresses a gzip file to its end, counting the bytes; false when the
/// stream is damaged or truncated, or yields fewer than \a needed bytes.
bool CheckGzipFile(const std::string& path, unsigned long long needed, std::string& why)
{
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file)
  {
    why = "cannot open " + path;
    return false;
  }
  gzbuffer(file, 1 << 17);
  std::vector<char> buffer(1 << 16);
  unsigned long long produced = 0;
  int count = 0;
  while ((count = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
  {
    produced += static_cast<unsigned long long>(count);
    if (produced > needed + MaximumTailBytes)
    {
      gzclose(file);
      return true; // the image is whole; a long tail is not read through
    }
  }
  int status = Z_OK;
  const char* message = gzerror(file, &status);
  // A stream that ends early leaves Z_BUF_ERROR ("unexpected end of file").
  const bool damaged = count < 0 || status != Z_OK;
  const std::string reason = message ? message : "";
  gzclose(file);
  if (damaged)
  {
    why = "the compressed file " + path + " is damaged or truncated (" + reason + ")";
    return false;
  }
  if (produced < needed)
  {
    std::ostringstream what;
    what << "the compressed file " << path << " holds " << produced << " bytes, its header needs " << needed;
    why = what.str();
    return false;
  }
  return true;
}
} // namespace

namespace
{
/// The image data that a BMP, GIPL, legacy VTK or MRC file describes: where
/// it starts and how many bytes it takes, read from the header as the image
/// IOs read it.
struct RawImageLayout
{
  bool Known = false;      // a header of the format was found and understood
  bool Compressed = false; // gzip data (".gipl.gz"): Offset and Bytes are of the uncompressed stream
  bool Text = false;       // ASCII values (legacy VTK): Values numbers after Offset
  bool RunLength = false;  // an RLE-compressed BMP: walked from Offset
  int RunLengthBits = 8;   // 8 or 4 bits per pixel of an RLE bitmap
  unsigned long long Offset = 0;
  unsigned long long Bytes = 0;
  unsigned long long Values = 0;
  long long Rows = 0; // rows of an RLE bitmap
  std::string Format;
};

/// Multiplies \a factor into \a product; false when it passes 2^50 (no image
/// of these formats is that large: the file is damaged).
bool MultiplyBounded(unsigned long long& product, unsigned long long factor)
{
  if (factor != 0 && product > (1ULL << 50) / factor)
  {
    return false;
  }
  product *= factor;
  return true;
}

unsigned long long ReadUnsigned(const unsigned char* bytes, int count, bool big)
{
  unsigned long long value = 0;
  for (int i = 0; i < count; ++i)
  {
    value |= static_cast<unsigned long long>(bytes[big ? count - 1 - i : i]) << (8 * i);
  }
  return value;
}

long long ReadSigned32(const unsigned char* bytes, bool big)
{
  return static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadUnsigned(bytes, 4, big))));
}

/// The first \a count bytes of a file (gzip data uncompressed); fewer when
/// the file is shorter.
std::string ReadHead(const std::string& path, int count)
{
  std::string head(static_cast<size_t>(count), '\0');
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file)
  {
    return std::string();
  }
  const int got = gzread(file, &head[0], static_cast<unsigned>(count));
  gzclose(file);
  head.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return head;
}

/// BMP: the file and information headers, then the rows (each padded to 4
/// bytes) from the data offset, or run-length data.
bool ReadBmpLayout(const std::string& path, RawImageLayout& layout, std::string& why)
{
  const std::string head = ReadHead(path, 54);
  if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
  {
    return true; // the image IO refuses it
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(head.data());
  const unsigned long long offset = ReadUnsigned(bytes + 10, 4, false);
  const unsigned long long infoSize = ReadUnsigned(bytes + 14, 4, false);
  long long width = 0;
  long long height = 0;
  unsigned long long bits = 0;
  unsigned long long compression = 0;
  if (infoSize == 12)
  {
    width = static_cast<long long>(ReadUnsigned(bytes + 18, 2, false));
    height = static_cast<long long>(static_cast<std::int16_t>(ReadUnsigned(bytes + 20, 2, false)));
    bits = ReadUnsigned(bytes + 24, 2, false);
  }
  else if (infoSize >= 40 && head.size() >= 54)
  {
    width = ReadSigned32(bytes + 18, false);
    height = ReadSigned32(bytes + 22, false);
    bits = ReadUnsigned(bytes + 28, 2, false);
    compression = ReadUnsigned(bytes + 30, 4, false);
  }
  else
  {
    return true;
  }
  layout.Format = "BMP";
  const unsigned long long rows = static_cast<unsigned long long>(height < 0 ? -height : height);
  if (width <= 0 || rows == 0 || bits == 0 || bits > 32)
  {
    return true; // the image IO refuses these
  }
  layout.Offset = offset;
  if (compression == 1 || compression == 2)
  {
    layout.Known = true;
    layout.RunLength = true;
    layout.RunLengthBits = compression == 1 ? 8 : 4;
    layout.Rows = static_cast<long long>(rows);
    return true;
  }
  if (compression != 0 && compression != 3)
  {
    return true;
  }
  unsigned long long rowBits = static_cast<unsigned long long>(width);
  unsigned long long total = rows;
  if (!MultiplyBounded(rowBits, bits) || !MultiplyBounded(total, (rowBits + 31) / 32 * 4))
  {
    why = "the BMP file " + path + " describes an image too large to read";
    return false;
  }
  layout.Known = true;
  layout.Bytes = total;
  return true;
}

/// GIPL: a 256-byte header (four sizes, the type, the magic number at its
/// end), then the voxels.
bool ReadGiplLayout(const std::string& path, RawImageLayout& layout, std::string& why)
{
  const std::string head = ReadHead(path, 256);
  if (head.size() < 256)
  {
    if (!head.empty())
    {
      why = "the GIPL file " + path + " is too short for its header (truncated file)";
      return false;
    }
    return true;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(head.data());
  bool big = true;
  const unsigned long long magic = ReadUnsigned(bytes + 252, 4, true);
  const unsigned long long swapped = ReadUnsigned(bytes + 252, 4, false);
  if (magic != 0xefffe9b0ULL && magic != 0x2ae389b8ULL)
  {
    if (swapped != 0xefffe9b0ULL && swapped != 0x2ae389b8ULL)
    {
      return true; // not GIPL: the image IO decides
    }
    big = false;
  }
  unsigned int voxelBytes = 0;
  switch (ReadUnsigned(bytes + 8, 2, big))
  {
    case 1: // binary
    case 7: // char
    case 8: // unsigned char
      voxelBytes = 1;
      break;
    case 15: // short
    case 16: // unsigned short
      voxelBytes = 2;
      break;
    case 31:  // unsigned int
    case 32:  // int
    case 64:  // float
    case 144: // complex short
      voxelBytes = 4;
      break;
    case 65:  // double
    case 160: // complex int
    case 192: // complex float
      voxelBytes = 8;
      break;
    case 193: // complex double
      voxelBytes = 16;
      break;
    default: return true;
  }
  unsigned long long total = voxelBytes;
  for (int d = 0; d < 4; ++d)
  {
    const unsigned long long size = ReadUnsigned(bytes + 2 * d, 2, big);
    if (!MultiplyBounded(total, size > 0 ? size : 1))
    {
      return true;
    }
  }
  layout.Known = true;
  layout.Format = "GIPL";
  layout.Compressed = EndsWith(Lower(path), ".gz");
  layout.Offset = 256;
  layout.Bytes = total;
  return true;
}

/// The components and bytes per value of a legacy VTK attribute line
/// ("SCALARS name type [components]", "VECTORS", "NORMALS", "TENSORS",
/// "COLOR_SCALARS name components"; \a upper its keyword). False for lines
/// the image IO does not read.
bool ReadVtkAttributeType(const std::string& upper, std::istringstream& words, bool binary,
  unsigned long long& components, unsigned int& valueBytes)
{
  std::string name;
  std::string type;
  words >> name;
  components = upper == "VECTORS" || upper == "NORMALS" ? 3 : upper == "TENSORS" ? 9 : 1;
  valueBytes = 1;
  if (upper == "COLOR_SCALARS")
  {
    long long count = 0;
    if (!(words >> count) || count < 1 || count > 4)
    {
      return false;
    }
    components = static_cast<unsigned long long>(count);
    valueBytes = binary ? 1 : 4;
    return true;
  }
  words >> type;
  const std::string lowerType = Lower(type);
  static const std::pair<const char*, unsigned int> types[] = { { "unsigned_char", 1 }, { "char", 1 },
    { "unsigned_short", 2 }, { "short", 2 }, { "unsigned_int", 4 }, { "int", 4 }, { "unsigned_long", 8 }, { "long", 8 },
    { "float", 4 }, { "double", 8 } };
  valueBytes = 0;
  for (const auto& known : types)
  {
    if (lowerType == known.first)
    {
      valueBytes = known.second;
    }
  }
  long long count = 0;
  if (upper == "SCALARS" && (words >> count))
  {
    if (count < 1 || count > 4)
    {
      return false;
    }
    components = static_cast<unsigned long long>(count);
  }
  return valueBytes != 0; // not: a type the image IO does not read
}

/// The values that follow the attribute line: where they start, how many
/// (the points, from POINT_DATA or else DIMENSIONS, times the components)
/// and, binary, how many bytes they take.
bool VtkAttributeValuesLayout(std::ifstream& is, const std::string& path, bool binary, unsigned long long points,
  unsigned long long components, unsigned int valueBytes, RawImageLayout& layout, std::string& why)
{
  const std::streamoff start = is.tellg();
  if (start < 0 || points == 0)
  {
    return true;
  }
  unsigned long long values = points;
  if (!MultiplyBounded(values, components))
  {
    return true;
  }
  layout.Known = true;
  layout.Format = "VTK";
  layout.Offset = static_cast<unsigned long long>(start);
  layout.Text = !binary;
  layout.Values = values;
  layout.Bytes = values;
  if (binary && !MultiplyBounded(layout.Bytes, valueBytes))
  {
    why = "the VTK file " + path + " describes an image too large to read";
    return false;
  }
  return true;
}

/// Legacy VTK structured points: text header lines, the attribute line
/// ("SCALARS name type [components]" and its "LOOKUP_TABLE" line,
/// "VECTORS", "NORMALS", "TENSORS", "COLOR_SCALARS"), then the values.
bool ReadVtkImageLayout(const std::string& path, RawImageLayout& layout, std::string& why)
{
  std::ifstream is(path, std::ios::binary);
  std::string line;
  if (!std::getline(is, line) || line.compare(0, 22, "# vtk DataFile Version") != 0)
  {
    return true;
  }
  std::string title;
  std::string format;
  std::getline(is, title);
  if (!std::getline(is, format))
  {
    return true;
  }
  format = Trim(format);
  const bool binary = Lower(format) == "binary";
  unsigned long long points = 0;
  unsigned long long dimensionPoints = 0;
  bool structuredPoints = false;
  // The header is a few short lines: a long run of them is no image header.
  for (int lines = 0; lines < 64 && std::getline(is, line); ++lines)
  {
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword))
    {
      continue;
    }
    const std::string upper = vtksys::SystemTools::UpperCase(keyword);
    if (upper == "DATASET")
    {
      std::string kind;
      words >> kind;
      structuredPoints = vtksys::SystemTools::UpperCase(kind) == "STRUCTURED_POINTS";
      if (!structuredPoints)
      {
        return true;
      }
    }
    else if (upper == "DIMENSIONS")
    {
      dimensionPoints = 1;
      for (int d = 0; d < 3; ++d)
      {
        long long size = 0;
        if (!(words >> size) || size < 1 || !MultiplyBounded(dimensionPoints, static_cast<unsigned long long>(size)))
        {
          return true; // the image IO refuses these
        }
      }
    }
    else if (upper == "POINT_DATA")
    {
      long long count = 0;
      if (!(words >> count) || count < 1)
      {
        return true;
      }
      points = static_cast<unsigned long long>(count);
    }
    else if (upper == "SCALARS" || upper == "VECTORS" || upper == "NORMALS" || upper == "TENSORS" ||
             upper == "COLOR_SCALARS")
    {
      unsigned long long components = 1;
      unsigned int valueBytes = 1;
      if (!ReadVtkAttributeType(upper, words, binary, components, valueBytes))
      {
        return true;
      }
      if (upper == "SCALARS")
      {
        // Its lookup table line, when there is one, comes next.
        const std::streampos attribute = is.tellg();
        std::string next;
        if (std::getline(is, next) && vtksys::SystemTools::UpperCase(Trim(next)).compare(0, 12, "LOOKUP_TABLE") != 0)
        {
          is.clear();
          is.seekg(attribute);
        }
      }
      if (!structuredPoints)
      {
        return true;
      }
      return VtkAttributeValuesLayout(is, path, binary, points != 0 ? points : dimensionPoints, components, valueBytes,
        layout, why);
    }
  }
  return true;
}

/// MRC: a 1024-byte header (sizes and mode first, the extended header size
/// at byte 92, the machine stamp at byte 212), the extended header, then
/// the voxels.
bool ReadMrcLayout(const std::string& path, RawImageLayout& layout, std::string& why)
{
  const std::string head = ReadHead(path, 1024);
  if (head.size() < 1024)
  {
    if (head.size() >= 16)
    {
      why = "the MRC file " + path + " is too short for its header (truncated file)";
      return false;
    }
    return true;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(head.data());
  auto voxelBytes = [](long long mode) -> unsigned int {
    switch (mode)
    {
      case 0: return 1;  // 8-bit integers
      case 1: return 2;  // 16-bit integers
      case 2: return 4;  // floats
      case 3: return 4;  // complex 16-bit integers
      case 4: return 8;  // complex floats
      case 6: return 2;  // unsigned 16-bit integers
      case 12: return 2; // half floats
      case 16: return 3; // RGB bytes
      default: return 0;
    }
  };
  // The machine stamp says the byte order ("DA" little, 0x11 big); without
  // one, the order in which the mode is a known one.
  bool big = bytes[212] == 0x11 && bytes[213] == 0x11;
  if (!(bytes[212] == 0x44 && (bytes[213] == 0x41 || bytes[213] == 0x44)) && !big)
  {
    big = voxelBytes(ReadSigned32(bytes + 12, false)) == 0 && voxelBytes(ReadSigned32(bytes + 12, true)) != 0;
  }
  const unsigned int size = voxelBytes(ReadSigned32(bytes + 12, big));
  const long long extended = ReadSigned32(bytes + 92, big);
  if (size == 0 || extended < 0)
  {
    return true; // the image IO decides on these
  }
  unsigned long long total = size;
  for (int d = 0; d < 3; ++d)
  {
    const long long count = ReadSigned32(bytes + 4 * d, big);
    if (count < 1 || !MultiplyBounded(total, static_cast<unsigned long long>(count)))
    {
      return true;
    }
  }
  layout.Known = true;
  layout.Format = "MRC";
  layout.Offset = 1024 + static_cast<unsigned long long>(extended);
  layout.Bytes = total;
  return true;
}

/// The layout of the image data of \a path when it is one of the formats
/// above (by its name, as the image IOs choose their files).
bool ReadRawImageLayout(const std::string& path, RawImageLayout& layout, std::string& why)
{
  layout = RawImageLayout();
  const std::string lower = Lower(path);
  if (EndsWith(lower, ".bmp"))
  {
    return ReadBmpLayout(path, layout, why);
  }
  if (EndsWith(lower, ".gipl") || EndsWith(lower, ".gipl.gz"))
  {
    return ReadGiplLayout(path, layout, why);
  }
  if (EndsWith(lower, ".vtk"))
  {
    return ReadVtkImageLayout(path, layout, why);
  }
  if (EndsWith(lower, ".mrc") || EndsWith(lower, ".rec"))
  {
    return ReadMrcLayout(path, layout, why);
  }
  return true;
}

/// Walks run-length BMP data from \a offset: false when the file ends
/// before the bitmap does (its end mark, or its last row).
bool CheckRunLengthBitmap(const std::string& path, const RawImageLayout& layout, std::string& why)
{
  std::ifstream is(path, std::ios::binary);
  is.seekg(static_cast<std::streamoff>(layout.Offset));
  std::vector<char> data((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  size_t at = 0;
  long long rows = 0;
  auto ended = [&]() {
    why = "the run-length data of the BMP file " + path + " ends before the bitmap does (truncated file)";
    return false;
  };
  while (rows < layout.Rows)
  {
    if (at + 2 > data.size())
    {
      return ended();
    }
    const unsigned char count = static_cast<unsigned char>(data[at]);
    const unsigned char value = static_cast<unsigned char>(data[at + 1]);
    at += 2;
    if (count > 0)
    {
      continue; // a run
    }
    if (value == 0)
    {
      ++rows; // end of a row
    }
    else if (value == 1)
    {
      return true; // end of the bitmap
    }
    else if (value == 2)
    {
      if (at + 2 > data.size())
      {
        return ended();
      }
      rows += static_cast<unsigned char>(data[at + 1]);
      at += 2;
    }
    else
    {
      // Pixels as they are, padded to a whole number of 16-bit words.
      size_t bytes = layout.RunLengthBits == 8 ? value : (value + 1u) / 2u;
      bytes += bytes % 2;
      if (at + bytes > data.size())
      {
        return ended();
      }
      at += bytes;
    }
  }
  return true;
}

/// Counts the numbers of a text file from \a offset: true when there are
/// \a needed of them.
bool CheckTextValues(const std::string& path, const RawImageLayout& layout, std::string& why)
{
  std::ifstream is(path, std::ios::binary);
  is.seekg(static_cast<std::streamoff>(layout.Offset));
  unsigned long long found = 0;
  std::string word;
  while (found < layout.Values && is >> word)
  {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    if (!end || *end != '\0')
    {
      break;
    }
    ++found;
  }
  if (found < layout.Values)
  {
    std::ostringstream what;
    what << "the " << layout.Format << " file " << path << " holds " << found << " of the " << layout.Values
         << " values its header describes (truncated file)";
    why = what.str();
    return false;
  }
  return true;
}

} // namespace

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::IsRegularFile(const std::string& path)
{
  struct stat state;
  return !path.empty() && ::stat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode);
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(const std::string& path, std::string& why)
{
  NiftiLayout layout;
  return ReadNiftiLayout(path, layout, why);
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeImageFileChecker::NiftiVersion(const std::string& path)
{
  NiftiLayout layout;
  return ReadAcceptedNiftiLayout(path, layout) ? layout.Version : 0;
}

//----------------------------------------------------------------------------
std::string vtkToolkitBridgeImageFileChecker::WriteNifti1Form(const std::string& path, const std::string& folder,
  std::string& why)
{
  NiftiLayout layout;
  if (!HasNiftiFileName(path) || !ReadNiftiLayout(path, layout, why))
  {
    return std::string();
  }
  if (!layout.Known || layout.Version != 2)
  {
    why = path + " is no NIfTI-2 file";
    return std::string();
  }
  const std::string header = folder + "/image.hdr";
  {
    std::ofstream os(header, std::ios::binary | std::ios::trunc);
    // The image is in another file: the header keeps no extensions (the
    // four bytes after it say so).
    os.write(reinterpret_cast<const char*>(layout.Header), 348);
    os.write("\0\0\0\0", 4);
    os.close();
    if (!os)
    {
      why = "cannot write " + header + " to read the NIfTI-2 file " + path;
      return std::string();
    }
  }
  if (!layout.DataPath.empty())
  {
    // The voxels stay where they are, at the offset the header gives (a
    // single file's offset counts its header, as in its own file).
    const std::string data = folder + (layout.Compressed ? "/image.img.gz" : "/image.img");
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(layout.DataPath, error);
    if (!error)
    {
      std::filesystem::create_symlink(target, data, error);
    }
    if (error)
    {
      why =
        "cannot link " + data + " to " + layout.DataPath + " to read the NIfTI-2 file " + path + ": " + error.message();
      return std::string();
    }
  }
  return header;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::CheckMetaImageFile(const std::string& path, std::string& why)
{
  if (!vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(path))
  {
    return true;
  }
  vtkNew<vtkToolkitBridgeMetaImageHeader> header;
  if (!header->Read(path))
  {
    why = header->GetErrorString();
    return false;
  }
  return header->CheckDataPresent(why);
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::CheckImageDataPresent(const std::string& path, std::string& why)
{
  RawImageLayout layout;
  if (!ReadRawImageLayout(path, layout, why))
  {
    return false;
  }
  if (!layout.Known || layout.Compressed || layout.Text)
  {
    return true; // compressed and text data are read through (CheckDataComplete)
  }
  if (layout.RunLength)
  {
    return CheckRunLengthBitmap(path, layout, why);
  }
  const double available = FileSize(path);
  const double needed = static_cast<double>(layout.Offset) + static_cast<double>(layout.Bytes);
  if (needed > available)
  {
    std::ostringstream what;
    what << "the " << layout.Format << " file " << path << " holds " << static_cast<long long>(available)
         << " bytes but its header needs " << static_cast<long long>(needed) << " (truncated file or wrong sizes)";
    why = what.str();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::CheckDataComplete(const std::string& path, std::string& why)
{
  if (vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(path))
  {
    vtkNew<vtkToolkitBridgeMetaImageHeader> header;
    if (!header->Read(path))
    {
      why = header->GetErrorString();
      return false;
    }
    return header->CheckDataComplete(why);
  }
  if (HasNiftiFileName(path))
  {
    NiftiLayout layout;
    if (!ReadNiftiLayout(path, layout, why))
    {
      return false;
    }
    if (layout.Known && layout.Compressed && !layout.DataPath.empty())
    {
      return CheckGzipFile(layout.DataPath, layout.Offset + layout.Bytes, why);
    }
    return true;
  }
  RawImageLayout raw;
  if (!ReadRawImageLayout(path, raw, why))
  {
    return false;
  }
  if (raw.Known && raw.Compressed)
  {
    return CheckGzipFile(path, raw.Offset + raw.Bytes, why);
  }
  if (raw.Known && raw.Text)
  {
    return CheckTextValues(path, raw, why);
  }
  return true;
}

//----------------------------------------------------------------------------
namespace
{
/// The VTK scalar type of the NIfTI-1 datatype code of a scalar voxel; VTK_VOID
/// for vectors, colours, complex numbers and unknown codes.
int NiftiScalarType(int datatype)
{
  switch (datatype)
  {
    case 2: return VTK_UNSIGNED_CHAR;
    case 256: return VTK_SIGNED_CHAR;
    case 4: return VTK_SHORT;
    case 512: return VTK_UNSIGNED_SHORT;
    case 8: return VTK_INT;
    case 768: return VTK_UNSIGNED_INT;
    case 16: return VTK_FLOAT;
    case 64: return VTK_DOUBLE;
    default: return VTK_VOID;
  }
}

/// Reads \a bytes bytes at \a offset of the regular file \a path into \a buffer.
bool ReadPlainBytes(const std::string& path, unsigned long long offset, unsigned char* buffer, unsigned long long bytes,
  std::string& why)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
  {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct Closer
  {
    int Fd;
    ~Closer() { ::close(this->Fd); }
  } closer{ fd };
  struct stat state;
  if (::fstat(fd, &state) != 0 || !S_ISREG(state.st_mode))
  {
    why = path + " is not a regular file";
    return false;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  unsigned long long done = 0;
  while (done < bytes)
  {
    const size_t chunk = static_cast<size_t>(std::min<unsigned long long>(bytes - done, 1ULL << 30));
    const ssize_t got = ::pread(fd, buffer + done, chunk, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR)
    {
      continue;
    }
    if (got < 0)
    {
      why = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    if (got == 0)
    {
      std::ostringstream what;
      what << "the file " << path << " ends after " << done << " of the " << bytes << " bytes of its voxels";
      why = what.str();
      return false;
    }
    done += static_cast<unsigned long long>(got);
  }
  return true;
}

/// Decompresses the gzip file \a path, skipping \a offset bytes, into
/// \a buffer (\a bytes bytes), then to the stream's end so that its check
/// sum is verified.
bool ReadGzipBytes(const std::string& path, unsigned long long offset, unsigned char* buffer, unsigned long long bytes,
  std::string& why)
{
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(path))
  {
    why = path + " is not a regular file";
    return false;
  }
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file)
  {
    why = "cannot open " + path;
    return false;
  }
  struct Closer
  {
    gzFile File;
    ~Closer() { gzclose(this->File); }
  } closer{ file };
  gzbuffer(file, 1 << 18);
  auto failed = [&](unsigned long long produced) {
    int status = Z_OK;
    const char* message = gzerror(file, &status);
    std::ostringstream what;
    if (status != Z_OK)
    {
      what << "the compressed file " << path << " is damaged or truncated (" << (message ? message : "") << ")";
    }
    else
    {
      what << "the compressed file " << path << " ends after " << produced << " of the " << offset + bytes
           << " bytes its header needs";
    }
    why = what.str();
    return false;
  };
  std::vector<unsigned char> skipped(static_cast<size_t>(std::min<unsigned long long>(offset, 1 << 16)) + 1);
  unsigned long long produced = 0;
  while (produced < offset)
  {
    const unsigned chunk = static_cast<unsigned>(std::min<unsigned long long>(offset - produced, skipped.size()));
    const int got = gzread(file, skipped.data(), chunk);
    if (got <= 0)
    {
      return failed(produced);
    }
    produced += static_cast<unsigned long long>(got);
  }
  unsigned long long done = 0;
  while (done < bytes)
  {
    const unsigned chunk = static_cast<unsigned>(std::min<unsigned long long>(bytes - done, 1ULL << 30));
    const int got = gzread(file, buffer + done, chunk);
    if (got <= 0)
    {
      return failed(produced + done);
    }
    done += static_cast<unsigned long long>(got);
  }
  // What follows the voxels (usually nothing) is read through for the check
  // sum at the end of the stream, up to a bounded tail: the image is whole,
  // and a long tail of padding is not inflated to its end.
  int got = 0;
  unsigned long long tail = 0;
  while ((got = gzread(file, skipped.data(), static_cast<unsigned>(skipped.size()))) > 0)
  {
    tail += static_cast<unsigned long long>(got);
    if (tail > MaximumTailBytes)
    {
      return true;
    }
  }
  int status = Z_OK;
  gzerror(file, &status);
  if (got < 0 || status != Z_OK)
  {
    return failed(produced + done);
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
int vtkToolkitBridgeImageFileChecker::ReadNiftiVoxels(const std::string& path, int scalarType, void* buffer,
  unsigned long long bytes, std::string& why)
{
  if (!HasNiftiFileName(path))
  {
    return NiftiNotRead;
  }
  NiftiLayout layout;
  if (!ReadNiftiLayout(path, layout, why))
  {
    return NiftiReadFailed;
  }
  // Only voxels stored as the image holds them: the image IO rescales
  // (scl_slope, scl_inter) into another type, interleaves vectors and reads
  // plain Analyze files its own way.
  const bool rescaled = layout.Slope != 0.0f && (layout.Slope != 1.0f || layout.Intercept != 0.0f);
  if (!layout.Known || !layout.Nifti || layout.DataPath.empty() || rescaled || layout.Bytes != bytes ||
      NiftiScalarType(layout.Datatype) != scalarType || bytes == 0)
  {
    return NiftiNotRead;
  }
  unsigned char* voxels = static_cast<unsigned char*>(buffer);
  const bool read = layout.Compressed ? ReadGzipBytes(layout.DataPath, layout.Offset, voxels, bytes, why)
                                      : ReadPlainBytes(layout.DataPath, layout.Offset, voxels, bytes, why);
  if (!read)
  {
    return NiftiReadFailed;
  }
  if (layout.Swapped && layout.VoxelBytes > 1)
  {
    vtkByteSwap::SwapVoidRange(voxels, static_cast<size_t>(bytes / layout.VoxelBytes), layout.VoxelBytes);
  }
  return NiftiRead;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::CheckNiftiScaling(const std::string& path, int scalarType, const void* buffer,
  unsigned long long values, std::string& why)
{
  if (!HasNiftiFileName(path) || (scalarType != VTK_FLOAT && scalarType != VTK_DOUBLE))
  {
    return true;
  }
  NiftiLayout layout;
  if (!ReadNiftiLayout(path, layout, why) || !layout.Known || !layout.Nifti)
  {
    why.clear();
    return true;
  }
  const bool rescaled = layout.Slope != 0.0f && (layout.Slope != 1.0f || layout.Intercept != 0.0f);
  const int stored = NiftiScalarType(layout.Datatype);
  if (!rescaled || stored == VTK_VOID || stored == VTK_FLOAT || stored == VTK_DOUBLE)
  {
    return true; // stored floating-point values may hold NaN and infinities of their own
  }
  // Integers scaled by finite factors are finite unless the result leaves
  // the range of the output type.
  bool finite = true;
  if (scalarType == VTK_FLOAT)
  {
    const float* v = static_cast<const float*>(buffer);
    for (unsigned long long i = 0; i < values && finite; ++i)
    {
      finite = std::isfinite(v[i]);
    }
  }
  else
  {
    const double* v = static_cast<const double*>(buffer);
    for (unsigned long long i = 0; i < values && finite; ++i)
    {
      finite = std::isfinite(v[i]);
    }
  }
  if (!finite || !std::isfinite(layout.Slope) || !std::isfinite(layout.Intercept))
  {
    std::ostringstream what;
    what << "the scaling of the NIfTI file " << path << " (scl_slope " << layout.Slope << ", scl_inter "
         << layout.Intercept << ") takes its values beyond the range of "
         << (scalarType == VTK_FLOAT ? "32-bit" : "64-bit") << " floating-point numbers";
    why = what.str();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeImageFileChecker::NiftiRescaledStoredBytes(const std::string& path)
{
  NiftiLayout layout;
  if (!ReadAcceptedNiftiLayout(path, layout))
  {
    return 0;
  }
  const bool rescaled = layout.Slope != 0.0f && (layout.Slope != 1.0f || layout.Intercept != 0.0f);
  return rescaled ? layout.VoxelBytes : 0;
}

//----------------------------------------------------------------------------
double vtkToolkitBridgeImageFileChecker::MaximumImageBytes(const std::string& path)
{
  const std::string lower = Lower(path);
  const double size = FileSize(path);
  if (EndsWith(lower, ".gz"))
  {
    return size * MaximumDeflateRatio + 4096.0;
  }
  if (EndsWith(lower, ".nii") || EndsWith(lower, ".gipl") || EndsWith(lower, ".mrc") || EndsWith(lower, ".rec"))
  {
    return size;
  }
  if (EndsWith(lower, ".vtk"))
  {
    return size * 4.0; // text values: at least two characters for a double
  }
  if (EndsWith(lower, ".hdr"))
  {
    const std::string base = path.substr(0, path.size() - 4);
    for (const char* ext : { ".img", ".IMG" })
    {
      if (vtksys::SystemTools::FileExists(base + ext, true))
      {
        return FileSize(base + ext);
      }
    }
    for (const char* ext : { ".img.gz", ".IMG.gz" })
    {
      if (vtksys::SystemTools::FileExists(base + ext, true))
      {
        return FileSize(base + ext) * MaximumDeflateRatio + 4096.0;
      }
    }
    return size;
  }
  if (EndsWith(lower, ".mha") || EndsWith(lower, ".mhd"))
  {
    std::ifstream is(path, std::ios::binary);
    std::string line;
    bool compressed = false;
    size_t read = 0;
    while (read < (1u << 20) && std::getline(is, line))
    {
      read += line.size() + 1;
      const size_t equal = line.find('=');
      if (equal == std::string::npos)
      {
        continue;
      }
      const std::string key = Trim(line.substr(0, equal));
      const std::string value = Trim(line.substr(equal + 1));
      if (key == "CompressedData")
      {
        compressed = Lower(value) == "true";
      }
      else if (key == "ElementDataFile")
      {
        const double factor = compressed ? MaximumDeflateRatio : 1.0;
        if (value == "LOCAL")
        {
          return size * factor + (compressed ? 4096.0 : 0.0);
        }
        if (value.find(' ') != std::string::npos || value.find('%') != std::string::npos || value.rfind("LIST", 0) == 0)
        {
          return -1.0; // several data files: left to the IO
        }
        std::string dataPath = value;
        if (!vtksys::SystemTools::FileIsFullPath(dataPath))
        {
          const std::string folder = vtksys::SystemTools::GetFilenamePath(path);
          dataPath = (folder.empty() ? std::string(".") : folder) + "/" + dataPath;
        }
        return FileSize(dataPath) * factor + (compressed ? 4096.0 : 0.0);
      }
    }
    return size;
  }
  return size * MaximumCodecRatio + 65536.0;
}

namespace
{
extern "C" void TarnelPngError(png_structp png, png_const_charp)
{
  std::longjmp(png_jmpbuf(png), 1);
}

extern "C" void TarnelPngWarning(png_structp, png_const_charp) {}

} // namespace

/// ITK's PNG reader lets libpng abort the process on a damaged file. The file
/// is therefore decoded once here, row by row, with libpng's errors caught.
bool vtkToolkitBridgeImageFileChecker::CheckPngFile(const std::string& path, std::string& why)
{
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    why = "cannot open " + path;
    return false;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
  {
    std::fclose(file);
    why = "not a PNG file: " + path;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, TarnelPngError, TarnelPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info)
  {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::fclose(file);
    why = "out of memory checking " + path;
    return false;
  }
  // Only plain data lives across the jump.
  png_bytep volatile row = nullptr;
  bool volatile ok = false;
  if (setjmp(png_jmpbuf(png)) == 0)
  {
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const double fileSize = FileSize(path);
    if (static_cast<double>(rowBytes) * height > fileSize * MaximumDeflateRatio + 65536.0)
    {
      std::longjmp(png_jmpbuf(png), 1);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info) + 1));
    for (int pass = 0; pass < passes; ++pass)
    {
      for (png_uint_32 y = 0; y < height; ++y)
      {
        png_read_row(png, row, nullptr);
      }
    }
    png_read_end(png, nullptr);
    ok = true;
  }
  if (row)
  {
    png_free(png, row);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  if (!ok)
  {
    why = "damaged PNG file: " + path;
  }
  return ok;
}

namespace
{
struct TarnelJpegError
{
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  bool EndedEarly;
};

extern "C" void TarnelJpegErrorExit(j_common_ptr info)
{
  std::longjmp(reinterpret_cast<TarnelJpegError*>(info->err)->Jump, 1);
}

extern "C" void TarnelJpegMessage(j_common_ptr) {}

/// libjpeg only warns when the data ends before the image does (and makes
/// up the rest of it): that warning is remembered.
extern "C" void TarnelJpegEmitMessage(j_common_ptr info, int level)
{
  TarnelJpegError* error = reinterpret_cast<TarnelJpegError*>(info->err);
  if (level < 0 && error->Manager.msg_code == JWRN_JPEG_EOF)
  {
    error->EndedEarly = true;
  }
}

} // namespace

/// ITK's JPEG reader crashes on some damaged files (in its CanReadFile), so
/// files with a JPEG name are decoded once here, with libjpeg's errors caught,
/// before ITK sees them.
bool vtkToolkitBridgeImageFileChecker::CheckJpegFile(const std::string& path, std::string& why)
{
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    why = "cannot open " + path;
    return false;
  }
  jpeg_decompress_struct info;
  TarnelJpegError error;
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = TarnelJpegErrorExit;
  error.Manager.output_message = TarnelJpegMessage;
  error.Manager.emit_message = TarnelJpegEmitMessage;
  error.EndedEarly = false;
  JSAMPARRAY volatile row = nullptr;
  bool volatile ok = false;
  jpeg_create_decompress(&info);
  if (setjmp(error.Jump) == 0)
  {
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const double bytes = static_cast<double>(info.image_width) * info.image_height * std::max(1, info.num_components);
    if (bytes > FileSize(path) * MaximumCodecRatio + 65536.0)
    {
      std::longjmp(error.Jump, 1);
    }
    jpeg_start_decompress(&info);
    row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
      info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height)
    {
      jpeg_read_scanlines(&info, row, 1);
    }
    jpeg_finish_decompress(&info);
    ok = true;
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  if (!ok)
  {
    why = "damaged JPEG file: " + path;
    return false;
  }
  if (error.EndedEarly)
  {
    why = "truncated JPEG file (its data ends before the image does): " + path;
    return false;
  }
  return true;
}

bool vtkToolkitBridgeImageFileChecker::HasJpegFileName(const std::string& path)
{
  const std::string lower = Lower(path);
  return EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg");
}
