#include "itkMGHImageIO.h"

#include <itkByteSwapper.h>

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace itk
{
namespace
{
/// The most a deflate stream can expand (1032:1 at best compression).
constexpr std::uint64_t MaximumDeflateRatio = 1032;
/// The largest image the reader allocates for: far beyond any volume, small
/// enough that sizes never overflow.
constexpr std::uint64_t MaximumImageBytes = std::uint64_t(1) << 46;
/// How much of what follows the voxels of a compressed file is read to
/// reach the end of its stream.
constexpr std::uint64_t MaximumTailBytes = std::uint64_t(16) << 20;
/// zlib reads at most this much in one call.
constexpr std::uint64_t ChunkBytes = std::uint64_t(1) << 26;
const char* const ShortHeader = "the file is too short for an MGH header";

/// A read failure. Its text is the reason alone: the readers that report it
/// name the file.
class ReadError : public ExceptionObject
{
public:
  ReadError(const char* file, unsigned int line, const std::string& why)
    : ExceptionObject(file, line, why, "MGHImageIO")
  {
  }
  const char* what() const noexcept override { return this->GetDescription(); }
};

/// The fields of the header, in the file's order.
struct Header
{
  std::int32_t Version = 0;
  std::int32_t Dimensions[3] = { 0, 0, 0 };
  std::int32_t Frames = 0;
  std::int32_t Type = 0;
  std::int16_t GoodGeometry = 0;
  float Spacing[3] = { 1.0f, 1.0f, 1.0f };
  /// The direction cosines: x_r x_a x_s, y_r y_a y_s, z_r z_a z_s.
  float Directions[9] = { -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f };
  float Centre[3] = { 0.0f, 0.0f, 0.0f };
};

/// The bytes of a voxel of a type code, 0 for the codes not read.
unsigned int VoxelBytes(std::int32_t type)
{
  switch (type)
  {
    case 0: return 1; // bytes
    case 1: return 4; // 32-bit integers
    case 3: return 4; // floats
    case 4: return 2; // 16-bit integers
    default: return 0;
  }
}

bool HasMGHFileName(const std::string& fileName)
{
  std::string lower = fileName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* extension : { ".mgh", ".mgz", ".mgh.gz" })
  {
    const size_t length = std::strlen(extension);
    if (lower.size() > length && lower.compare(lower.size() - length, length, extension) == 0)
    {
      return true;
    }
  }
  return false;
}

/// A file read through zlib: gzip data is uncompressed, other files are read
/// as they are.
class InputFile
{
public:
  explicit InputFile(const std::string& fileName)
    : File(gzopen(fileName.c_str(), "rb"))
    , FileName(fileName)
  {
  }
  ~InputFile()
  {
    if (this->File)
    {
      gzclose(this->File);
    }
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return this->File != nullptr; }
  /// Whether the file is read as it is (not gzip data).
  bool IsPlain() const { return gzdirect(this->File) != 0; }

  /// Reads \a bytes bytes; false when the file ends or cannot be read before.
  bool Read(void* buffer, std::uint64_t bytes)
  {
    char* to = static_cast<char*>(buffer);
    while (bytes > 0)
    {
      const unsigned int chunk = static_cast<unsigned int>(std::min(bytes, ChunkBytes));
      const int got = gzread(this->File, to, chunk);
      if (got <= 0)
      {
        return false;
      }
      to += got;
      bytes -= static_cast<std::uint64_t>(got);
    }
    return true;
  }

  /// Reads compressed data to its end, so that zlib checks the stream's
  /// checksum: false when the data is damaged. Plain files pass. Only
  /// MaximumTailBytes are read: the scan parameters and tags after the
  /// voxels take a few kilobytes, and a stream that goes on for gigabytes
  /// after them is left unread (the voxels are whole).
  bool CheckToEnd()
  {
    if (this->IsPlain())
    {
      return true;
    }
    std::vector<char> scratch(1 << 16);
    std::uint64_t read = 0;
    int got = 0;
    while ((got = gzread(this->File, scratch.data(), static_cast<unsigned int>(scratch.size()))) > 0)
    {
      read += static_cast<std::uint64_t>(got);
      if (read > MaximumTailBytes)
      {
        return true;
      }
    }
    return got == 0;
  }

  /// Why the last read failed; \a whenShort when the file ended early.
  std::string Error(const char* whenShort = "the file ends before the data its header names")
  {
    int code = Z_OK;
    const char* message = gzerror(this->File, &code);
    if (code == Z_OK || code == Z_STREAM_END || code == Z_BUF_ERROR || !message || !*message)
    {
      return whenShort;
    }
    // zlib names the file first: the callers name it already.
    std::string why = message;
    const std::string named = this->FileName + ": ";
    if (why.compare(0, named.size(), named) == 0)
    {
      why.erase(0, named.size());
    }
    return "the compressed data is damaged (" + why + ")";
  }

private:
  gzFile File;
  std::string FileName;
};

template <typename T>
T FromBigEndian(const unsigned char* bytes)
{
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  ByteSwapper<T>::SwapFromSystemToBigEndian(&value);
  return value;
}

/// Reads and checks the header. \a fileBytes is the size of the file.
bool ReadHeader(InputFile& file, std::uint64_t fileBytes, Header& header, std::string& why)
{
  unsigned char bytes[90];
  if (!file.Read(bytes, sizeof(bytes)))
  {
    why = file.Error(ShortHeader);
    return false;
  }
  const unsigned char* at = bytes;
  header.Version = FromBigEndian<std::int32_t>(at);
  at += 4;
  for (std::int32_t& dimension : header.Dimensions)
  {
    dimension = FromBigEndian<std::int32_t>(at);
    at += 4;
  }
  header.Frames = FromBigEndian<std::int32_t>(at);
  at += 4;
  header.Type = FromBigEndian<std::int32_t>(at);
  at += 8; // the type, then the degrees of freedom, which no reader uses
  header.GoodGeometry = FromBigEndian<std::int16_t>(at);
  at += 2;
  if (header.Version != 1)
  {
    why = "not an MGH file (format version " + std::to_string(header.Version) + ", not 1)";
    return false;
  }
  if (header.Dimensions[0] < 1 || header.Dimensions[1] < 1 || header.Dimensions[2] < 1 || header.Frames < 1)
  {
    std::ostringstream message;
    message << "the header names a volume of " << header.Dimensions[0] << " x " << header.Dimensions[1] << " x "
            << header.Dimensions[2] << " voxels and " << header.Frames << " frames";
    why = message.str();
    return false;
  }
  const unsigned int voxelBytes = VoxelBytes(header.Type);
  if (voxelBytes == 0)
  {
    why = "voxels of type " + std::to_string(header.Type) +
          " are not read (only bytes, 16- and 32-bit integers and floats)";
    return false;
  }
  // Each factor is below 2^31: the products are checked as they grow.
  std::uint64_t bytesNeeded = voxelBytes;
  for (const std::int32_t factor : { header.Dimensions[0], header.Dimensions[1], header.Dimensions[2], header.Frames })
  {
    bytesNeeded *= static_cast<std::uint64_t>(factor);
    if (bytesNeeded > MaximumImageBytes)
    {
      why = "the header names a volume too large to read";
      return false;
    }
  }
  const std::uint64_t fileCanHold = file.IsPlain() ? fileBytes : fileBytes * MaximumDeflateRatio;
  if (MGHImageIO::HeaderSize + bytesNeeded > fileCanHold)
  {
    std::ostringstream message;
    message << "the header names " << bytesNeeded << " bytes of voxels but the file of " << fileBytes
            << " bytes cannot hold them";
    why = message.str();
    return false;
  }
  if (header.GoodGeometry > 0)
  {
    float* const fields[] = { header.Spacing, header.Directions, header.Centre };
    const int counts[] = { 3, 9, 3 };
    for (int f = 0; f < 3; ++f)
    {
      for (int i = 0; i < counts[f]; ++i)
      {
        fields[f][i] = FromBigEndian<float>(at);
        at += 4;
        if (!std::isfinite(fields[f][i]) || std::fabs(fields[f][i]) > 1e9f)
        {
          why = "the header's geometry holds a value that is not a finite number";
          return false;
        }
      }
    }
    for (float spacing : header.Spacing)
    {
      if (!(spacing > 0.0f))
      {
        why = "the header names a voxel size that is not positive";
        return false;
      }
    }
  }
  return true;
}

std::uint64_t FileBytes(const std::string& fileName)
{
  struct stat status;
  if (stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
  {
    return 0;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

/// Opens the file and reads its header, positioned at the first voxel.
std::unique_ptr<InputFile> OpenAtVoxels(const std::string& fileName, Header& header, std::string& why)
{
  const std::uint64_t fileBytes = FileBytes(fileName);
  std::unique_ptr<InputFile> file(new InputFile(fileName));
  if (fileBytes == 0 || !file->IsOpen())
  {
    why = "cannot open " + fileName;
    return nullptr;
  }
  if (!ReadHeader(*file, fileBytes, header, why))
  {
    return nullptr;
  }
  std::vector<char> rest(MGHImageIO::HeaderSize - 90);
  if (!file->Read(rest.data(), rest.size()))
  {
    why = file->Error(ShortHeader);
    return nullptr;
  }
  return file;
}

template <typename T>
void SwapToSystem(void* buffer, std::uint64_t count)
{
  ByteSwapper<T>::SwapRangeFromSystemToBigEndian(static_cast<T*>(buffer), static_cast<SizeValueType>(count));
}

void SwapVoxelsToSystem(std::int32_t type, void* buffer, std::uint64_t count)
{
  switch (type)
  {
    case 1: SwapToSystem<std::int32_t>(buffer, count); break;
    case 3: SwapToSystem<float>(buffer, count); break;
    case 4: SwapToSystem<std::int16_t>(buffer, count); break;
    default: break; // bytes
  }
}

/// Reads the voxels into \a buffer, the frames of a voxel side by side (the
/// file holds one frame after the other), in the system's byte order.
bool ReadVoxels(InputFile& file, std::int32_t type, std::uint64_t voxels, std::uint64_t frames, void* buffer)
{
  const unsigned int voxelBytes = VoxelBytes(type);
  if (frames == 1)
  {
    if (!file.Read(buffer, voxels * voxelBytes))
    {
      return false;
    }
    SwapVoxelsToSystem(type, buffer, voxels);
    return true;
  }
  std::vector<char> frame(voxels * voxelBytes);
  char* to = static_cast<char*>(buffer);
  const std::uint64_t stride = frames * voxelBytes;
  for (std::uint64_t f = 0; f < frames; ++f)
  {
    if (!file.Read(frame.data(), frame.size()))
    {
      return false;
    }
    SwapVoxelsToSystem(type, frame.data(), voxels);
    const char* from = frame.data();
    for (std::uint64_t v = 0; v < voxels; ++v)
    {
      std::memcpy(to + v * stride + f * voxelBytes, from + v * voxelBytes, voxelBytes);
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
MGHImageIO::MGHImageIO()
{
  this->SetNumberOfDimensions(3);
  for (const char* extension : { ".mgh", ".mgz", ".mgh.gz" })
  {
    this->AddSupportedReadExtension(extension);
  }
}

//----------------------------------------------------------------------------
MGHImageIO::~MGHImageIO() = default;

//----------------------------------------------------------------------------
void MGHImageIO::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "VoxelType: " << m_VoxelType << "\n";
  os << indent << "NumberOfFrames: " << m_NumberOfFrames << "\n";
}

//----------------------------------------------------------------------------
bool MGHImageIO::CanReadFile(const char* fileName)
{
  if (!fileName || !HasMGHFileName(fileName))
  {
    return false;
  }
  InputFile file(fileName);
  unsigned char bytes[4];
  // The version alone: damaged headers are reported by ReadImageInformation.
  if (file.IsOpen() && file.Read(bytes, sizeof(bytes)))
  {
    return FromBigEndian<std::int32_t>(bytes) == 1;
  }
  // Compressed data that does not uncompress is this reader's to report.
  std::ifstream raw(fileName, std::ios::binary);
  char magic[2] = { 0, 0 };
  return raw.read(magic, 2) && static_cast<unsigned char>(magic[0]) == 0x1f &&
         static_cast<unsigned char>(magic[1]) == 0x8b;
}

//----------------------------------------------------------------------------
void MGHImageIO::ReadImageInformation()
{
  Header header;
  std::string why;
  if (!OpenAtVoxels(this->GetFileName(), header, why))
  {
    throw ReadError(__FILE__, __LINE__, why);
  }

  // Voxel (i, j, k) lies at RAS M (i, j, k) + P0, with M the direction
  // cosines scaled by the voxel sizes; the centre voxel (dimensions / 2) at
  // the header's centre.
  double rasDirections[3][3]; // [row][axis]
  double p0[3];
  for (int row = 0; row < 3; ++row)
  {
    p0[row] = header.Centre[row];
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    double length = 0.0;
    for (int row = 0; row < 3; ++row)
    {
      length += double(header.Directions[3 * axis + row]) * header.Directions[3 * axis + row];
    }
    length = std::sqrt(length);
    if (!(length > 1e-6))
    {
      throw ReadError(__FILE__, __LINE__, "the header's direction of axis " + std::to_string(axis) + " is zero");
    }
    for (int row = 0; row < 3; ++row)
    {
      rasDirections[row][axis] = header.Directions[3 * axis + row] / length;
      p0[row] -= rasDirections[row][axis] * header.Spacing[axis] * (header.Dimensions[axis] / 2.0);
    }
  }
  const double determinant =
    rasDirections[0][0] * (rasDirections[1][1] * rasDirections[2][2] - rasDirections[1][2] * rasDirections[2][1]) -
    rasDirections[0][1] * (rasDirections[1][0] * rasDirections[2][2] - rasDirections[1][2] * rasDirections[2][0]) +
    rasDirections[0][2] * (rasDirections[1][0] * rasDirections[2][1] - rasDirections[1][1] * rasDirections[2][0]);
  if (std::fabs(determinant) < 1e-6)
  {
    throw ReadError(__FILE__, __LINE__, "the header's axis directions are not independent");
  }

  // The toolkit's geometry is LPS: the first two rows change sign.
  const double lpsSign[3] = { -1.0, -1.0, 1.0 };
  this->SetNumberOfDimensions(3);
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    this->SetDimensions(axis, static_cast<SizeValueType>(header.Dimensions[axis]));
    this->SetSpacing(axis, header.Spacing[axis]);
    this->SetOrigin(axis, lpsSign[axis] * p0[axis]);
    std::vector<double> direction(3);
    for (int row = 0; row < 3; ++row)
    {
      direction[row] = lpsSign[row] * rasDirections[row][axis];
    }
    this->SetDirection(axis, direction);
  }
  switch (header.Type)
  {
    case 0: this->SetComponentType(IOComponentEnum::UCHAR); break;
    case 1: this->SetComponentType(IOComponentEnum::INT); break;
    case 3: this->SetComponentType(IOComponentEnum::FLOAT); break;
    default: this->SetComponentType(IOComponentEnum::SHORT); break;
  }
  this->SetNumberOfComponents(static_cast<unsigned int>(header.Frames));
  this->SetPixelType(header.Frames > 1 ? IOPixelEnum::VECTOR : IOPixelEnum::SCALAR);
  m_VoxelType = header.Type;
  m_NumberOfFrames = static_cast<std::uint64_t>(header.Frames);
  m_VoxelsPerFrame = static_cast<std::uint64_t>(header.Dimensions[0]) * header.Dimensions[1] * header.Dimensions[2];
}

//----------------------------------------------------------------------------
void MGHImageIO::Read(void* buffer)
{
  Header header;
  std::string why;
  std::unique_ptr<InputFile> file = OpenAtVoxels(this->GetFileName(), header, why);
  if (!file)
  {
    throw ReadError(__FILE__, __LINE__, why);
  }
  const std::uint64_t voxels =
    static_cast<std::uint64_t>(header.Dimensions[0]) * header.Dimensions[1] * header.Dimensions[2];
  if (header.Type != m_VoxelType || static_cast<std::uint64_t>(header.Frames) != m_NumberOfFrames ||
      voxels != m_VoxelsPerFrame)
  {
    throw ReadError(__FILE__, __LINE__, "the file changed since its header was read");
  }
  if (!ReadVoxels(*file, header.Type, voxels, m_NumberOfFrames, buffer) || !file->CheckToEnd())
  {
    throw ReadError(__FILE__, __LINE__, file->Error());
  }
}

//----------------------------------------------------------------------------
bool MGHImageIO::CanWriteFile(const char*)
{
  return false;
}

//----------------------------------------------------------------------------
void MGHImageIO::WriteImageInformation()
{
  itkExceptionMacro(<< "MGH files are read, not written");
}

//----------------------------------------------------------------------------
void MGHImageIO::Write(const void*)
{
  itkExceptionMacro(<< "MGH files are read, not written");
}
} // namespace itk
