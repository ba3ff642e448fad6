/*
 * Lets a tool write its output into a temporary folder beside the target and moves the result over
 * the target only after it has been measured. The constructor chooses the path the writer gets,
 * Commit checks what arrived there, MoveIntoPlace moves it, and the destructor clears the
 * temporary folder after success and failure alike. The toolkit reads back only the header, so the
 * helper functions measure the voxel data of NIfTI, NRRD and MetaImage files themselves. Failures
 * are thrown through fail, so a failed check ends the commit before any file is moved. InMemory,
 * set once in the constructor, makes the other methods skip the disk steps.
 */
#include "TarnelCLIOutputFile.h"

#include <tarnelFileReplacement.h>

#include <ModuleImageBlock.h>

#include <itkImageIOBase.h>
#include <itkImageIOFactory.h>

#include <zlib.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace tarnel_cli
{
namespace
{
// Throws the toolkit's exception naming the target, not the temporary path. Pass false for
// targetUntouched once files may have been moved, or when the target is a volume in memory,
// because the added sentence promises that the earlier file still stands.
[[noreturn]] void fail(const std::string& target, const std::string& reason, bool targetUntouched = true)
{
  itkGenericExceptionMacro("Writing " << target << " failed: " << reason << "."
                                      << (targetUntouched ? " The file that was there before is left as it was." : ""));
}

std::string joinPath(const std::string& folder, const std::string& name)
{
  return folder + "/" + name;
}

// A folder that cannot be opened gives an empty list, not an error. The names are collected in
// full before a caller deletes or moves anything, so the folder does not change while readdir
// walks it.
std::vector<std::string> folderEntries(const std::string& folder)
{
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  if (!directory)
  {
    return names;
  }
  while (dirent* entry = readdir(directory))
  {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
    {
      names.push_back(name);
    }
  }
  closedir(directory);
  return names;
}

// Follows symbolic links and accepts regular files only. On false, size keeps its old value, so
// the result must be tested before size is used.
bool fileSize(const std::string& path, std::uint64_t& size)
{
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
  {
    return false;
  }
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

/// Up to count bytes from the start of a file.
std::string filePrefix(const std::string& path, std::size_t count)
{
  std::ifstream stream(path, std::ios::binary);
  std::string bytes(count, '\0');
  stream.read(&bytes[0], static_cast<std::streamsize>(count));
  // A short file gives a short string and an unopened one an empty string; niftiComplete relies on
  // this length before it reads header fields.
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return bytes;
}

/// Up to count bytes of the uncompressed start of a gzip file.
std::string gzipPrefix(const std::string& path, std::size_t count)
{
  std::string bytes(count, '\0');
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file)
  {
    return std::string();
  }
  const int read = gzread(file, &bytes[0], static_cast<unsigned int>(count));
  gzclose(file);
  // gzread returns -1 on an error, which becomes an empty string here and is then refused as too
  // short a header.
  bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  return bytes;
}

// Looks for the two gzip magic bytes. At an offset past the end nothing is read, so the answer is
// false.
bool gzipAt(const std::string& path, std::uint64_t offset)
{
  std::ifstream stream(path, std::ios::binary);
  stream.seekg(static_cast<std::streamoff>(offset));
  char magic[2] = { 0, 0 };
  stream.read(magic, 2);
  return stream.gcount() == 2 && static_cast<unsigned char>(magic[0]) == 0x1f &&
         static_cast<unsigned char>(magic[1]) == 0x8b;
}

/// A gzip stream that was written to its end carries the uncompressed
/// length (modulo 2^32) in its last four bytes; a cut stream ends elsewhere.
bool gzipEndsWithLength(const std::string& path, std::uint64_t uncompressed)
{
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = stream.tellg();
  // A gzip stream has at least a 10-byte header and an 8-byte trailer, so anything shorter is cut.
  // A file that did not open reports -1 and is refused here too.
  if (size < 18)
  {
    return false;
  }
  stream.seekg(size - 4);
  unsigned char tail[4];
  stream.read(reinterpret_cast<char*>(tail), 4);
  if (stream.gcount() != 4)
  {
    return false;
  }
  // The trailer is little-endian on every host, so the value is put together byte by byte. For
  // 5,000,000,000 bytes of data it holds 5,000,000,000 - 4,294,967,296 = 705,032,704, and the mask
  // below reduces the expected length to the same number.
  const std::uint32_t stored = static_cast<std::uint32_t>(tail[0]) | (static_cast<std::uint32_t>(tail[1]) << 8) |
                               (static_cast<std::uint32_t>(tail[2]) << 16) |
                               (static_cast<std::uint32_t>(tail[3]) << 24);
  return stored == static_cast<std::uint32_t>(uncompressed & 0xffffffffu);
}

/// The data of a file holding dataBytes of voxels from offset on, raw or as
/// a gzip stream, is all there.
bool dataComplete(const std::string& path, std::uint64_t offset, std::uint64_t dataBytes)
{
  std::uint64_t size = 0;
  if (!fileSize(path, size))
  {
    return false;
  }
  // The size of a compressed file does not tell how many voxels it holds, so its stored length is
  // compared instead. Raw data is judged by file size: 1000 bytes of voxels from offset 200 need
  // at least 1200 bytes, and extra bytes at the end are accepted.
  if (size > offset && gzipAt(path, offset))
  {
    return gzipEndsWithLength(path, dataBytes);
  }
  return size >= offset + dataBytes;
}

bool endsWith(const std::string& text, const std::string& end)
{
  // The length test comes first because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The carriage return counts as blank, so a header with CRLF line ends gives clean values and its
// blank line is still recognised.
std::string trimmed(const std::string& text)
{
  const std::string::size_type first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
  {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// NIfTI-1 and NIfTI-2: the voxel data start at vox_offset.
bool niftiComplete(const std::string& folder, const std::string& name, std::uint64_t dataBytes)
{
  const std::string path = joinPath(folder, name);
  // A header and image pair: the .img file holds nothing but the voxels.
  for (const char* headerEnd : { ".hdr", ".hdr.gz" })
  {
    if (endsWith(name, headerEnd))
    {
      const std::string base = name.substr(0, name.size() - std::strlen(headerEnd));
      // The first data file that exists decides the result; a header without one counts as
      // incomplete.
      for (const char* dataEnd : { ".img", ".img.gz" })
      {
        std::uint64_t size = 0;
        if (fileSize(joinPath(folder, base + dataEnd), size))
        {
          return dataComplete(joinPath(folder, base + dataEnd), 0, dataBytes);
        }
      }
      return false;
    }
  }
  const bool compressed = gzipAt(path, 0);
  // 540 bytes cover the larger NIfTI-2 header. A NIfTI-1 header needs only 348, so a shorter read
  // is accepted here and the NIfTI-2 branch tests for the full 540 itself.
  const std::string header = compressed ? gzipPrefix(path, 540) : filePrefix(path, 540);
  if (header.size() < 348)
  {
    return false;
  }
  std::int32_t sizeofHeader = 0;
  std::memcpy(&sizeofHeader, header.data(), 4);
  // The header begins with its own size, 348 or 540. Any other value is taken to mean the opposite
  // byte order, and the version test further down refuses the file if swapping does not give one
  // of the two either.
  const bool swapped = sizeofHeader != 348 && sizeofHeader != 540;
  // Returns a header field in the host's byte order. The bytes 00 00 01 5C, read on a
  // little-endian host, become 5C 01 00 00, which is 348. The offsets used stay below 348, so the
  // length test above covers each read.
  auto field = [&](std::size_t at, std::size_t width) {
    unsigned char bytes[8];
    std::memcpy(bytes, header.data() + at, width);
    if (swapped)
    {
      for (std::size_t i = 0; i < width / 2; ++i)
      {
        std::swap(bytes[i], bytes[width - 1 - i]);
      }
    }
    return std::string(reinterpret_cast<const char*>(bytes), width);
  };
  std::int32_t version = 0;
  std::memcpy(&version, field(0, 4).data(), 4);
  std::uint64_t voxelOffset = 0;
  if (version == 348)
  {
    float offset = 0;
    std::memcpy(&offset, field(108, 4).data(), 4);
    // Written as a negation so that NaN is refused too. Converting a NaN, negative or too large
    // float to an integer would be undefined.
    if (!(offset >= 0) || offset > 1e12f)
    {
      return false;
    }
    voxelOffset = static_cast<std::uint64_t>(offset);
  }
  else if (version == 540 && header.size() >= 540)
  {
    std::int64_t offset = 0;
    std::memcpy(&offset, field(168, 8).data(), 8);
    if (offset < 0)
    {
      return false;
    }
    voxelOffset = static_cast<std::uint64_t>(offset);
  }
  else
  {
    return false;
  }
  if (compressed)
  {
    // In a single compressed file the header lies inside the stream, so the stored length counts
    // the voxel offset as well as the data. With an offset of 352 and 81,920 bytes of voxels it
    // must be 82,272.
    return gzipEndsWithLength(path, voxelOffset + dataBytes);
  }
  std::uint64_t size = 0;
  return fileSize(path, size) && size >= voxelOffset + dataBytes;
}

/// The "key: value" (NRRD) or "Key = Value" (MetaImage) lines of a text
/// header, up to the end marker; headerEnd receives the offset after it.
bool headerFields(const std::string& path, bool nrrd, std::vector<std::pair<std::string, std::string>>& fields,
  std::uint64_t& headerEnd)
{
  // Only the first MiB is searched, which bounds the memory used when large voxel data follows the
  // header in the same file.
  const std::string text = filePrefix(path, 1 << 20);
  std::string::size_type position = 0;
  while (position < text.size())
  {
    const std::string::size_type end = text.find('\n', position);
    // A line without its newline means the header was cut off, or runs past the part that was
    // read.
    if (end == std::string::npos)
    {
      return false;
    }
    const std::string line = text.substr(position, end - position);
    position = end + 1;
    if (nrrd && trimmed(line).empty())
    {
      headerEnd = position;
      return true;
    }
    const std::string::size_type separator = line.find(nrrd ? ':' : '=');
    // Lines without a separator, such as the NRRD magic line, and NRRD comments carry no field.
    if (separator == std::string::npos || (nrrd && line.compare(0, 1, "#") == 0))
    {
      continue;
    }
    std::string key = trimmed(line.substr(0, separator));
    std::string value = line.substr(separator + 1);
    if (nrrd && !value.empty() && value[0] == '=')
    {
      continue; // a key/value pair, not a field
    }
    value = trimmed(value);
    fields.emplace_back(key, value);
    // ElementDataFile is the last field of a MetaImage header. Reading on would treat local voxel
    // data as text, and headerEnd must point at the first data byte.
    if (!nrrd && key == "ElementDataFile")
    {
      headerEnd = position;
      return true;
    }
  }
  // A detached NRRD header may end without a blank line.
  headerEnd = position;
  // Reaching the end of the text is an error for MetaImage, where ElementDataFile must have been
  // met.
  return nrrd;
}

// The key must match exactly and the first match wins. A missing field and an empty one both give
// an empty string.
std::string fieldValue(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& key)
{
  for (const auto& field : fields)
  {
    if (field.first == key)
    {
      return field.second;
    }
  }
  return std::string();
}

bool nrrdComplete(const std::string& folder, const std::string& name, std::uint64_t dataBytes)
{
  const std::string path = joinPath(folder, name);
  std::vector<std::pair<std::string, std::string>> fields;
  std::uint64_t headerEnd = 0;
  if (!headerFields(path, true, fields, headerEnd))
  {
    return false;
  }
  const std::string encoding = fieldValue(fields, "encoding");
  if (encoding != "raw" && encoding != "gzip" && encoding != "gz")
  {
    return true; // text and other encodings: nothing to measure
  }
  std::string dataFile = fieldValue(fields, "data file");
  if (dataFile.empty())
  {
    dataFile = fieldValue(fields, "datafile");
  }
  // With no data file named, the voxels follow the header's blank line in the same file; otherwise
  // they start at byte 0 of the separate file.
  if (dataFile.empty())
  {
    return dataComplete(path, headerEnd, dataBytes);
  }
  if (dataFile.find('/') != std::string::npos || dataFile.find(' ') != std::string::npos)
  {
    return true; // a list or pattern of data files: not the writer's form
  }
  return dataComplete(joinPath(folder, dataFile), 0, dataBytes);
}

bool metaImageComplete(const std::string& folder, const std::string& name, std::uint64_t dataBytes)
{
  const std::string path = joinPath(folder, name);
  std::vector<std::pair<std::string, std::string>> fields;
  std::uint64_t headerEnd = 0;
  if (!headerFields(path, false, fields, headerEnd))
  {
    return false;
  }
  const std::string compressed = fieldValue(fields, "CompressedData");
  std::uint64_t bytes = dataBytes;
  // For compressed data the header's own byte count replaces the volume's size, since the file
  // holds only the compressed bytes.
  if (compressed == "True" || compressed == "true")
  {
    const std::string stored = fieldValue(fields, "CompressedDataSize");
    if (stored.empty())
    {
      return true; // no size to check against
    }
    bytes = std::strtoull(stored.c_str(), nullptr, 10);
  }
  const std::string dataFile = fieldValue(fields, "ElementDataFile");
  std::uint64_t size = 0;
  if (dataFile == "LOCAL")
  {
    // Local data follows the header directly: a 300-byte header with 5000 stored bytes needs a
    // file of at least 5300.
    return fileSize(path, size) && size >= headerEnd + bytes;
  }
  if (dataFile.find('/') != std::string::npos || dataFile.find(' ') != std::string::npos)
  {
    return true; // a list or pattern of data files: not the writer's form
  }
  return fileSize(joinPath(folder, dataFile), size) && size >= bytes;
}
} // namespace

OutputFile::OutputFile(const std::string& target)
  : Target(target)
{
  if (ModuleImageBlockRegistry::IsBlockName(target))
  {
    // A volume the application takes back in memory: written in one go by
    // the image IO of the process, nothing is on disk to check or move.
    std::shared_ptr<ModuleImageBlock> block = ModuleImageBlockRegistry::Find(target);
    // Refusing here, before the writer runs, keeps a name of this form from being used as an
    // ordinary file name.
    if (!block || !block->IsOutput())
    {
      fail(target,
        "it names no volume the application takes back from this tool (names beginning with"
        " \"tarnel:\" are made by the application for a tool it runs in its process, for that run only)",
        false);
    }
    this->InMemory = true;
    this->WritePath = target;
    return;
  }
  const std::string::size_type slash = target.find_last_of('/');
  // "vol.nrrd" gives ".", "/vol.nrrd" gives "/", and "/data/vol.nrrd" gives "/data". Separate data
  // files are later moved into this folder.
  this->Folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  struct stat status;
  // An empty name comes from an empty target or one ending in a slash. stat follows links, so a
  // link to a folder is refused as well.
  if (name.empty() || (stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
  {
    fail(target, "the output names a folder, not a file");
  }
  std::string error;
  this->TemporaryFolder = tarnel::CreateFolderBeside(target, &error);
  if (this->TemporaryFolder.empty())
  {
    fail(target, "cannot create a temporary folder in " + this->Folder + " (" + error + ")");
  }
  this->WritePath = joinPath(this->TemporaryFolder, name);
}

// After a successful commit the folder is already empty and only rmdir has work to do; after a
// failure the partial files go first, because rmdir removes empty folders only. Errors are
// ignored, as a destructor may run while an exception is in flight.
OutputFile::~OutputFile()
{
  if (this->InMemory)
  {
    return;
  }
  for (const std::string& name : folderEntries(this->TemporaryFolder))
  {
    unlink(joinPath(this->TemporaryFolder, name).c_str());
  }
  rmdir(this->TemporaryFolder.c_str());
}

void OutputFile::Fail(const std::string& reason) const
{
  // A writer's own text may not say why it stopped ("fwrite wrote only ..."):
  // the system's reason is added, found while the partial file still takes
  // its room on the disk.
  std::string text = reason;
  if (!this->InMemory)
  {
    const std::string system = tarnel::WriteFailureReason(this->WritePath);
    // The system's reason is left out when the writer's text already contains it.
    if (!system.empty() && text.find(system) == std::string::npos)
    {
      text += (text.empty() ? "" : ": ") + system;
    }
  }
  fail(this->Target, text);
}

void OutputFile::Commit(std::size_t voxelCount)
{
  if (this->InMemory)
  {
    std::shared_ptr<ModuleImageBlock> block = ModuleImageBlockRegistry::Find(this->Target);
    // The registry is asked again because the writer fills the block under this name, not through
    // this object.
    if (!block || !block->HasData())
    {
      fail(this->Target, "nothing was written", false);
    }
    if (block->GetGeometry().GetNumberOfVoxels() != voxelCount)
    {
      fail(this->Target,
        "the written volume holds " + std::to_string(block->GetGeometry().GetNumberOfVoxels()) + " voxels instead of " +
          std::to_string(voxelCount),
        false);
    }
    return;
  }
  const std::string name = this->WritePath.substr(this->TemporaryFolder.size() + 1);
  // The format is found by the registered image IO factories, so they must be registered before a
  // commit.
  itk::ImageIOBase::Pointer io =
    itk::ImageIOFactory::CreateImageIO(this->WritePath.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  if (!io)
  {
    fail(this->Target, "the written file cannot be read back");
  }
  io->SetFileName(this->WritePath);
  try
  {
    io->ReadImageInformation();
  }
  catch (itk::ExceptionObject& exception)
  {
    fail(this->Target, std::string("the written header cannot be read back: ") + exception.GetDescription());
  }
  // The product over all axes must match: 64 x 64 x 10 gives 40,960 voxels.
  std::uint64_t voxels = 1;
  for (unsigned int axis = 0; axis < io->GetNumberOfDimensions(); ++axis)
  {
    voxels *= io->GetDimensions(axis);
  }
  if (voxels != voxelCount)
  {
    fail(this->Target,
      "the written header describes " + std::to_string(voxels) + " voxels instead of " + std::to_string(voxelCount));
  }
  const std::uint64_t dataBytes = io->GetImageSizeInBytes();
  const std::string format = io->GetNameOfClass();
  // A format other than the three below passes on its header and voxel count alone.
  bool complete = true;
  if (format == "NiftiImageIO")
  {
    complete = niftiComplete(this->TemporaryFolder, name, dataBytes);
  }
  else if (format == "NrrdImageIO")
  {
    complete = nrrdComplete(this->TemporaryFolder, name, dataBytes);
  }
  else if (format == "MetaImageIO")
  {
    complete = metaImageComplete(this->TemporaryFolder, name, dataBytes);
  }
  if (!complete)
  {
    fail(this->Target, "the voxel data was not written completely (is the disk full?)");
  }

  // Everything that can be checked has passed by now; from here on the target may change.
  this->MoveIntoPlace(name);
}

void OutputFile::Commit()
{
  if (this->InMemory)
  {
    return;
  }
  this->MoveIntoPlace(this->WritePath.substr(this->TemporaryFolder.size() + 1));
}

void OutputFile::MoveIntoPlace(const std::string& name)
{
  // Separate data files first, the file the target names last.
  std::vector<std::string> names = folderEntries(this->TemporaryFolder);
  // The target's own file goes last, so a header never replaces the old one before its data file
  // is in place: for out.mhd, out.raw moves first.
  std::stable_partition(names.begin(), names.end(), [&](const std::string& entry) { return entry != name; });
  for (const std::string& entry : names)
  {
    // Separate data files keep the names the writer gave them, because the header refers to them
    // by name.
    const std::string destination = entry == name ? this->Target : joinPath(this->Folder, entry);
    std::string error;
    if (!tarnel::ReplaceFile(joinPath(this->TemporaryFolder, entry), destination, &error))
    {
      // Files moved earlier in the loop stay moved, so the message does not promise that the old
      // files are intact.
      fail(this->Target, "cannot move the written file " + entry + " into place (" + error + ")", false);
    }
  }
}
} // namespace tarnel_cli
