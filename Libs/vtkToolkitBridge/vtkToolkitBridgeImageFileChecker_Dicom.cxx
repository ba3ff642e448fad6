// The DICOM checks of vtkToolkitBridgeImageFileChecker: the walk over a
// file's data elements, and the reads with ITK's DICOM image IO that run in a
// child process.
#include "vtkToolkitBridgeImageFileChecker.h"
#include "vtkToolkitBridgeJPEG2000TileCount.h"
#include "vtkToolkitBridgeImageFileChecker_p.h"
#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtksys/SystemTools.hxx>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

/// Walks the data elements of a DICOM file without reading their values and
/// checks that every length fits in the file. GDCM allocates an element's
/// value as the file states it, so a damaged length would make it allocate
/// (and clear) gigabytes. Returns false with the reason for a damaged file;
/// files that do not look like DICOM pass (other readers decide on them).
bool vtkToolkitBridgeImageFileChecker::CheckDicomStructure(const std::string& path, std::string& why)
{
  std::ifstream is(path, std::ios::binary);
  if (!is)
  {
    return true;
  }
  is.seekg(0, std::ios::end);
  const long long size = static_cast<long long>(is.tellg());
  is.seekg(0);
  long long position = 0;
  unsigned char head[132];
  is.read(reinterpret_cast<char*>(head), 132);
  const long long headBytes = is.gcount();
  if (headBytes == 132 && std::memcmp(head + 128, "DICM", 4) == 0)
  {
    position = 132;
  }
  else if (headBytes >= 8)
  {
    const unsigned group = head[0] | (head[1] << 8);
    if (group != 0x0002 && group != 0x0008)
    {
      return true; // not DICOM
    }
  }
  else
  {
    return true;
  }
  // The file is read through a window of its own: an element is a few
  // bytes, and a seek of the stream for each would be a system call or two
  // per element.
  std::vector<unsigned char> window(1 << 16);
  long long windowStart = 0;
  long long windowBytes = 0;
  auto read = [&](unsigned char* buffer, long long count) -> bool {
    if (position + count > size)
    {
      return false;
    }
    if (position < windowStart || position + count > windowStart + windowBytes)
    {
      windowStart = position;
      is.clear();
      is.seekg(static_cast<std::streamoff>(position));
      is.read(reinterpret_cast<char*>(window.data()),
        static_cast<std::streamsize>(std::min<long long>(static_cast<long long>(window.size()), size - position)));
      windowBytes = is.gcount();
      if (count > windowBytes)
      {
        if (static_cast<std::size_t>(count) <= window.size())
        {
          return false;
        }
        // Longer than the window (a long value that is parsed): read whole.
        is.clear();
        is.seekg(static_cast<std::streamoff>(position));
        is.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
        windowBytes = 0;
        if (is.gcount() != count)
        {
          return false;
        }
        position += count;
        return true;
      }
    }
    std::memcpy(buffer, window.data() + (position - windowStart), static_cast<std::size_t>(count));
    position += count;
    return true;
  };
  auto u16 = [](const unsigned char* b, bool big) -> unsigned { return big ? (b[0] << 8) | b[1] : b[0] | (b[1] << 8); };
  auto u32 = [](const unsigned char* b, bool big) -> unsigned long long {
    return big ? (static_cast<unsigned long long>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]
               : b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned long long>(b[3]) << 24);
  };
  auto longVR = [](const unsigned char* vr) {
    static const char* const names[] = { "OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV" };
    for (const char* name : names)
    {
      if (vr[0] == name[0] && vr[1] == name[1])
      {
        return true;
      }
    }
    return false;
  };
  auto knownVR = [](const unsigned char* vr) {
    static const char* const names[] = { "AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT", "OB",
      "OD", "OF", "OL", "OV", "OW", "PN", "SH", "SL", "SQ", "SS", "ST", "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US",
      "UT", "UV" };
    for (const char* name : names)
    {
      if (vr[0] == name[0] && vr[1] == name[1])
      {
        return true;
      }
    }
    return false;
  };
  const unsigned long long undefined = 0xffffffffULL;
  // Image pixel module values that the DICOM library insists on.
  long samplesPerPixel = -1;
  long bitsAllocated = -1;
  long bitsStored = -1;
  long highBit = -1;
  long rows = -1;
  long columns = -1;
  long frames = 1;
  std::string photometric;
  std::string pixelSpacing;
  std::string orientation;
  bool hasPixelSpacing = false;
  bool hasOrientation = false;
  // Length of native (defined-length) pixel data, -1 when there is none.
  long long pixelDataLength = -1;
  // Where the items of encapsulated pixel data start and how long they are
  // (the first is the offset table).
  struct Fragment
  {
    long long Start;
    long long Length;
  };
  std::vector<Fragment> fragments;
  bool inMeta = true;
  bool explicitVR = true;
  bool bigEndian = false;
  // Guess the encoding of a file without meta information.
  if (position == 0 && (head[0] | (head[1] << 8)) != 0x0002)
  {
    inMeta = false;
    explicitVR = std::isupper(head[4]) && std::isupper(head[5]);
  }
  enum Context
  {
    Sequence,
    Item,
    Fragments
  };
  struct Container
  {
    Context Kind;
    long long End; // -1: undefined length, ends with a delimiter
    bool Explicit; // encoding of the content (UN sequences hold implicit VR)
  };
  std::vector<Container> containers;
  std::string transferSyntax;
  auto damaged = [&](unsigned groupNow, unsigned element, const char* what) {
    std::ostringstream os;
    os << "damaged DICOM file: element (" << std::hex << std::setfill('0') << std::setw(4) << groupNow << ","
       << std::setw(4) << element << std::dec << ") " << what << ": " << path;
    why = os.str();
    return false;
  };
  for (long long elements = 0; position < size; ++elements)
  {
    while (!containers.empty() && containers.back().End >= 0 && position >= containers.back().End)
    {
      containers.pop_back();
    }
    long long limit = size;
    for (const Container& container : containers)
    {
      if (container.End >= 0)
      {
        limit = std::min(limit, container.End);
      }
    }
    if (elements > 10000000 || containers.size() > 64)
    {
      why = "damaged DICOM file (too deeply nested or too many elements): " + path;
      return false;
    }
    unsigned char tag[4];
    if (!read(tag, 4))
    {
      break; // a few stray bytes at the end
    }
    if (inMeta && (tag[0] | (tag[1] << 8)) != 0x0002)
    {
      // End of the meta information: the data set follows in its own encoding.
      inMeta = false;
      if (transferSyntax == "1.2.840.10008.1.2")
      {
        explicitVR = false;
      }
      else if (transferSyntax == "1.2.840.10008.1.2.2")
      {
        bigEndian = true;
      }
      else if (transferSyntax == "1.2.840.10008.1.2.1.99")
      {
        return true; // deflated: the data set cannot be walked here
      }
      if (!bigEndian)
      {
        // Trust the data over the meta information, as readers do.
        unsigned char probe[2];
        const long long here = position;
        if (read(probe, 2))
        {
          explicitVR = std::isupper(probe[0]) && std::isupper(probe[1]);
        }
        position = here;
      }
    }
    const bool big = bigEndian && !inMeta;
    const bool explicitNow = inMeta || (containers.empty() ? explicitVR : containers.back().Explicit);
    const unsigned groupNow = u16(tag, big);
    const unsigned element = u16(tag + 2, big);
    unsigned long long length = 0;
    unsigned char vr[2] = { 0, 0 };
    unsigned char bytes[4];
    if (groupNow == 0 && element == 0 && containers.empty() && !inMeta)
    {
      break; // zero padding after the data set
    }
    const bool isItemTag = groupNow == 0xfffe;
    if (isItemTag || !explicitNow)
    {
      if (!read(bytes, 4))
      {
        return damaged(groupNow, element, "is truncated");
      }
      length = u32(bytes, big);
    }
    else
    {
      if (!read(vr, 2))
      {
        return damaged(groupNow, element, "is truncated");
      }
      if (!knownVR(vr))
      {
        return damaged(groupNow, element, "has an invalid value representation");
      }
      if (longVR(vr))
      {
        if (!read(bytes, 2) || !read(bytes, 4)) // reserved, then the length
        {
          return damaged(groupNow, element, "is truncated");
        }
        length = u32(bytes, big);
      }
      else
      {
        if (!read(bytes, 2))
        {
          return damaged(groupNow, element, "is truncated");
        }
        length = u16(bytes, big);
      }
    }
    if (isItemTag && element == 0xe00d)
    {
      if (!containers.empty() && containers.back().Kind == Item && containers.back().End < 0)
      {
        containers.pop_back();
      }
      continue;
    }
    if (isItemTag && element == 0xe0dd)
    {
      if (!containers.empty() && containers.back().Kind != Item && containers.back().End < 0)
      {
        containers.pop_back();
      }
      continue;
    }
    const bool inFragments = !containers.empty() && containers.back().Kind == Fragments;
    if (inFragments && !isItemTag)
    {
      return damaged(groupNow, element, "stands among pixel data fragments");
    }
    if (length == undefined)
    {
      if (isItemTag)
      {
        if (inFragments)
        {
          return damaged(groupNow, element, "is a fragment of undefined length");
        }
        containers.push_back({ Item, -1, explicitNow });
      }
      else
      {
        const bool unknown = vr[0] == 'U' && vr[1] == 'N';
        const bool pixelData = groupNow == 0x7fe0 && element == 0x0010;
        const bool mayBeUndefined = !explicitNow || unknown || (vr[0] == 'S' && vr[1] == 'Q') ||
                                    (pixelData && vr[0] == 'O' && (vr[1] == 'B' || vr[1] == 'W'));
        if (!mayBeUndefined)
        {
          return damaged(groupNow, element, "has an undefined length");
        }
        const bool sequence = !pixelData && (!explicitNow || (vr[0] == 'S' && vr[1] == 'Q') || unknown);
        containers.push_back({ sequence ? Sequence : Fragments, -1, explicitNow && !unknown });
      }
      continue;
    }
    if (static_cast<long long>(length) > limit - position)
    {
      std::ostringstream what;
      what << "claims " << length << " bytes where " << (limit - position) << " are left";
      return damaged(groupNow, element, what.str().c_str());
    }
    if (inMeta && groupNow == 0x0002 && element == 0x0010 && length < 256)
    {
      std::string uid(static_cast<size_t>(length), '\0');
      if (!read(reinterpret_cast<unsigned char*>(&uid[0]), static_cast<long long>(length)))
      {
        break;
      }
      while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' '))
      {
        uid.pop_back();
      }
      transferSyntax = uid;
      continue;
    }
    if (containers.empty() && groupNow == 0x0028 && length == 2 &&
        (element == 0x0002 || element == 0x0100 || element == 0x0101 || element == 0x0102 || element == 0x0010 ||
          element == 0x0011))
    {
      unsigned char value[2];
      if (!read(value, 2))
      {
        break;
      }
      const long number = static_cast<long>(u16(value, big));
      (element == 0x0002    ? samplesPerPixel
        : element == 0x0100 ? bitsAllocated
        : element == 0x0101 ? bitsStored
        : element == 0x0102 ? highBit
        : element == 0x0010 ? rows
                            : columns) = number;
      continue;
    }
    if (containers.empty() && length <= 256 &&
        ((groupNow == 0x0028 && element == 0x0030) || (groupNow == 0x0020 && element == 0x0037)))
    {
      // Pixel spacing and image orientation, as decimal strings.
      std::string text(static_cast<size_t>(length), '\0');
      if (length > 0 && !read(reinterpret_cast<unsigned char*>(&text[0]), static_cast<long long>(length)))
      {
        break;
      }
      (element == 0x0030 ? pixelSpacing : orientation) = text;
      (element == 0x0030 ? hasPixelSpacing : hasOrientation) = true;
      continue;
    }
    if (containers.empty() && groupNow == 0x0028 && (element == 0x0008 || element == 0x0004) && length <= 64)
    {
      // Number of frames (a number as text) and the photometric interpretation.
      std::string text(static_cast<size_t>(length), '\0');
      if (length > 0 && !read(reinterpret_cast<unsigned char*>(&text[0]), static_cast<long long>(length)))
      {
        break;
      }
      text.erase(0, text.find_first_not_of(" \0"));
      text.erase(text.find_last_not_of(" \0") + 1);
      if (element == 0x0004)
      {
        photometric = text;
      }
      else
      {
        char* stop = nullptr;
        const long value = std::strtol(text.c_str(), &stop, 10);
        frames = (stop && *stop == '\0' && value >= 1) ? value : 1;
      }
      continue;
    }
    if (containers.empty() && groupNow == 0x7fe0 && element == 0x0010)
    {
      pixelDataLength = static_cast<long long>(length);
    }
    if (inFragments && isItemTag && element == 0xe000 && containers.size() == 1)
    {
      fragments.push_back({ position, static_cast<long long>(length) });
    }
    // Descend into defined-length sequences and items, so that the lengths
    // inside are checked too; a value of unknown type that starts with an
    // item is read as a sequence, as DICOM readers do.
    bool descend = false;
    if (isItemTag)
    {
      descend = !inFragments && element == 0xe000;
    }
    else if (length >= 8)
    {
      if (vr[0] == 'S' && vr[1] == 'Q')
      {
        descend = true;
      }
      else if (!explicitNow || (vr[0] == 'U' && vr[1] == 'N'))
      {
        unsigned char peek[4];
        const long long here = position;
        if (read(peek, 4))
        {
          descend = u16(peek, big) == 0xfffe && u16(peek + 2, big) == 0xe000;
        }
        position = here;
      }
    }
    if (descend)
    {
      const bool unknown = vr[0] == 'U' && vr[1] == 'N';
      containers.push_back(
        { isItemTag ? Item : Sequence, position + static_cast<long long>(length), explicitNow && !unknown });
      continue;
    }
    position += static_cast<long long>(length);
  }
  for (const Container& container : containers)
  {
    if (container.End < 0)
    {
      why = "truncated DICOM file (a sequence or the pixel data is not closed): " + path;
      return false;
    }
  }
  // The image IO puts a spacing of 1 in place of one it cannot use and
  // drops an orientation it cannot read, and the volume lands elsewhere
  // without a word: such values are refused.
  auto numbers = [](const std::string& text, std::vector<double>& values) {
    values.clear();
    std::string trimmed = text;
    trimmed.erase(std::remove(trimmed.begin(), trimmed.end(), '\0'), trimmed.end());
    size_t begin = 0;
    while (begin <= trimmed.size())
    {
      size_t end = trimmed.find('\\', begin);
      end = end == std::string::npos ? trimmed.size() : end;
      const std::string item = Trim(trimmed.substr(begin, end - begin));
      char* stop = nullptr;
      const double value = std::strtod(item.c_str(), &stop);
      if (item.empty() || !stop || *stop != '\0' || !std::isfinite(value))
      {
        return false;
      }
      values.push_back(value);
      begin = end + 1;
    }
    return true;
  };
  std::vector<double> values;
  if (hasPixelSpacing && !Trim(pixelSpacing).empty() &&
      (!numbers(pixelSpacing, values) || values.size() != 2 || !(values[0] > 0.0 && values[0] <= 1e9) ||
        !(values[1] > 0.0 && values[1] <= 1e9)))
  {
    why = "the DICOM file's pixel spacing (" + Trim(pixelSpacing).substr(0, 60) +
          ") is not two positive numbers of a sensible size: " + path;
    return false;
  }
  if (hasOrientation && !Trim(orientation).empty() && (!numbers(orientation, values) || values.size() != 6))
  {
    why =
      "the DICOM file's image orientation (" + Trim(orientation).substr(0, 80) + ") is not six finite numbers: " + path;
    return false;
  }
  if (samplesPerPixel >= 0 && samplesPerPixel != 1 && samplesPerPixel != 3 && samplesPerPixel != 4)
  {
    why = "damaged DICOM file: " + std::to_string(samplesPerPixel) + " samples per pixel: " + path;
    return false;
  }
  if ((bitsStored >= 0 && bitsAllocated >= 0 && bitsStored > bitsAllocated) ||
      (highBit >= 0 && bitsStored > 0 && highBit >= bitsStored))
  {
    why = "damaged DICOM file: inconsistent bits allocated, stored and high bit: " + path;
    return false;
  }
  // Each JPEG 2000 frame must hold the tiles its header promises: the
  // toolkit's decoder leaves missing tiles empty and reports success.
  const bool jpeg2000 = transferSyntax.compare(0, 20, "1.2.840.10008.1.2.4.") == 0 &&
                        (transferSyntax.compare(20, 1, "9") == 0 || transferSyntax.compare(20, 2, "20") == 0);
  if (jpeg2000 && fragments.size() >= 2)
  {
    // The fragments of a frame: one frame holds them all, as many fragments
    // as frames hold one each; otherwise a frame starts at a fragment that
    // opens a codestream (SOC) or a JP2 file.
    auto readAt = [&is](long long at, long long count, std::vector<unsigned char>& into) {
      const size_t old = into.size();
      into.resize(old + static_cast<size_t>(count));
      is.clear();
      is.seekg(static_cast<std::streamoff>(at));
      is.read(reinterpret_cast<char*>(into.data() + old), static_cast<std::streamsize>(count));
      return is.gcount() == count;
    };
    const size_t count = fragments.size() - 1;
    std::vector<size_t> frameStarts; // indices into fragments
    if (frames <= 1)
    {
      frameStarts.push_back(1);
    }
    else if (count == static_cast<size_t>(frames))
    {
      for (size_t i = 1; i < fragments.size(); ++i)
      {
        frameStarts.push_back(i);
      }
    }
    else
    {
      std::vector<unsigned char> start;
      for (size_t i = 1; i < fragments.size(); ++i)
      {
        start.clear();
        if (fragments[i].Length >= 8 && readAt(fragments[i].Start, 8, start) &&
            ((start[0] == 0xFF && start[1] == 0x4F) || std::memcmp(start.data() + 4, "jP  ", 4) == 0))
        {
          frameStarts.push_back(i);
        }
      }
    }
    std::vector<unsigned char> codestream;
    for (size_t f = 0; f < frameStarts.size(); ++f)
    {
      const size_t end = f + 1 < frameStarts.size() ? frameStarts[f + 1] : fragments.size();
      codestream.clear();
      bool whole = true;
      for (size_t i = frameStarts[f]; i < end && whole; ++i)
      {
        whole = readAt(fragments[i].Start, fragments[i].Length, codestream);
      }
      uint64_t expected = 0;
      uint64_t present = 0;
      if (whole && vtkToolkitBridgeCountJPEG2000Tiles(codestream.data(), codestream.size(), expected, present) &&
          present < expected)
      {
        std::ostringstream os;
        os << "damaged DICOM file: the JPEG 2000 codestream of frame " << (f + 1) << " holds " << present << " of the "
           << expected << " tiles its image and tile sizes make: " << path;
        why = os.str();
        return false;
      }
    }
  }
  // Native pixel data must hold every pixel of every frame: the DICOM
  // library reads a short value as if it were whole (the rest is memory it
  // never wrote). Encapsulated (compressed) data has no defined length.
  const bool native = transferSyntax.empty() || transferSyntax == "1.2.840.10008.1.2" ||
                      transferSyntax == "1.2.840.10008.1.2.1" || transferSyntax == "1.2.840.10008.1.2.2";
  if (native && pixelDataLength >= 0 && rows > 0 && columns > 0 && bitsAllocated > 0)
  {
    long samples = samplesPerPixel > 0 ? samplesPerPixel : 1;
    if (samples == 3 && photometric.compare(0, 8, "YBR_FULL") == 0 && photometric.find("422") != std::string::npos)
    {
      samples = 2; // two chroma values shared by each pair of pixels
    }
    const double bits = static_cast<double>(rows) * static_cast<double>(columns) * static_cast<double>(frames) *
                        static_cast<double>(samples) * static_cast<double>(bitsAllocated);
    const double needed = std::ceil(bits / 8.0);
    if (static_cast<double>(pixelDataLength) < needed)
    {
      std::ostringstream os;
      os << "damaged DICOM file: its pixel data holds " << pixelDataLength << " bytes where " << rows << " rows, "
         << columns << " columns, " << frames << " frame(s) and " << samples << " sample(s) of " << bitsAllocated
         << " bits need " << static_cast<long long>(needed) << ": " << path;
      why = os.str();
      return false;
    }
  }
  return true;
}

namespace
{
enum class Isolated
{
  Succeeded,
  Failed,
  Crashed
};

/// Runs \a work in a child process. What it writes to the descriptor it gets
/// comes back in \a output. A child that ends abnormally, or runs longer than
/// the timeout, counts as crashed.
Isolated RunIsolated(const std::function<bool(int)>& work, std::string& output, int timeoutSeconds)
{
  output.clear();
  int fds[2];
  if (pipe(fds) != 0)
  {
    return Isolated::Crashed;
  }
  const pid_t pid = fork();
  if (pid < 0)
  {
    close(fds[0]);
    close(fds[1]);
    return Isolated::Crashed;
  }
  if (pid == 0)
  {
    close(fds[0]);
    bool ok = false;
    try
    {
      ok = work(fds[1]);
    }
    catch (...)
    {
      ok = false;
    }
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool timedOut = false;
  char buffer[4096];
  for (;;)
  {
    const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
    {
      timedOut = true;
      break;
    }
    pollfd descriptor = { fds[0], POLLIN, 0 };
    const int ready = poll(&descriptor, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR)
    {
      continue;
    }
    if (ready <= 0)
    {
      continue;
    }
    const ssize_t count = read(fds[0], buffer, sizeof(buffer));
    if (count > 0)
    {
      output.append(buffer, static_cast<size_t>(count));
    }
    else if (count == 0 || errno != EINTR)
    {
      break;
    }
  }
  close(fds[0]);
  if (timedOut)
  {
    kill(pid, SIGKILL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
  {
    if (errno != EINTR)
    {
      return Isolated::Crashed;
    }
  }
  if (timedOut || !WIFEXITED(status))
  {
    return Isolated::Crashed;
  }
  return WEXITSTATUS(status) == 0 ? Isolated::Succeeded : Isolated::Failed;
}

bool WriteAll(int fd, const std::string& text)
{
  size_t written = 0;
  while (written < text.size())
  {
    const ssize_t count = write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR)
    {
      continue;
    }
    if (count <= 0)
    {
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

/// Key of a file's current state for the cache of checked files.
std::string FileStateKey(const std::string& path)
{
  struct stat state;
  if (stat(path.c_str(), &state) != 0)
  {
    return std::string();
  }
  std::ostringstream key;
  key << path << '\n'
      << state.st_size << '\n'
      << state.st_mtim.tv_sec << '.' << state.st_mtim.tv_nsec << '\n'
      << state.st_ino;
  return key.str();
}

std::mutex CheckedMutex;
std::map<std::string, int>& CheckedFiles()
{
  static std::map<std::string, int> checked;
  return checked;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::LooksLikeDicom(const std::string& path)
{
  std::ifstream is(path, std::ios::binary);
  unsigned char head[132];
  is.read(reinterpret_cast<char*>(head), 132);
  const std::streamsize count = is.gcount();
  if (count == 132 && std::memcmp(head + 128, "DICM", 4) == 0)
  {
    return true;
  }
  if (count < 8)
  {
    return false;
  }
  const unsigned group = head[0] | (head[1] << 8);
  return group == 0x0002 || group == 0x0008;
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeImageFileChecker::CheckDicomReadable(const std::string& path, std::string& why)
{
  std::string moduleError;
  vtkToolkitBridgeOnDemandFormats* formats = vtkToolkitBridgeLoadOnDemandFormats(moduleError);
  if (!formats)
  {
    why = "cannot check DICOM file " + path + ": " + moduleError;
    return DicomNotReadable;
  }
  const std::string key = FileStateKey(path);
  {
    std::lock_guard<std::mutex> lock(CheckedMutex);
    auto it = CheckedFiles().find(key);
    if (!key.empty() && it != CheckedFiles().end())
    {
      if (it->second == DicomDamaged)
      {
        why = "damaged DICOM file (the DICOM reader fails on it): " + path;
      }
      return it->second;
    }
  }
  std::string output;
  const double size = FileSize(path);
  // Objects are made before the fork: the child then needs no lock that
  // another thread might have held at that moment.
  itk::ImageIOBase::Pointer io = formats->NewDicomImageIO();
  const Isolated result = RunIsolated(
    [&path, size, &io](int) {
      if (!io->CanReadFile(path.c_str()))
      {
        return false;
      }
      io->SetFileName(path);
      io->ReadImageInformation();
      const double bytes = static_cast<double>(io->GetImageSizeInBytes());
      if (bytes > size * MaximumCodecRatio + 65536.0)
      {
        return false;
      }
      std::vector<char> pixels(static_cast<size_t>(bytes));
      itk::ImageIORegion region(io->GetNumberOfDimensions());
      for (unsigned int d = 0; d < io->GetNumberOfDimensions(); ++d)
      {
        region.SetIndex(d, 0);
        region.SetSize(d, io->GetDimensions(d));
      }
      io->SetIORegion(region);
      io->Read(pixels.data());
      return true;
    },
    output, 120);
  const int answer = result == Isolated::Succeeded ? DicomReadable
                     : result == Isolated::Failed  ? DicomNotReadable
                                                   : DicomDamaged;
  if (answer == DicomDamaged)
  {
    why = "damaged DICOM file (the DICOM reader fails on it): " + path;
  }
  if (!key.empty())
  {
    std::lock_guard<std::mutex> lock(CheckedMutex);
    if (CheckedFiles().size() > 100000)
    {
      CheckedFiles().clear();
    }
    CheckedFiles()[key] = answer;
  }
  return answer;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageFileChecker::FindDicomSeries(const std::string& folder, const std::string& realArchetype,
  std::vector<std::string>& names)
{
  names.clear();
  std::string moduleError;
  vtkToolkitBridgeOnDemandFormats* formats = vtkToolkitBridgeLoadOnDemandFormats(moduleError);
  if (!formats)
  {
    return false;
  }
  std::string output;
  std::unique_ptr<vtkToolkitBridgeOnDemandFormats::SeriesScanner> series = formats->NewSeriesScanner();
  const Isolated result = RunIsolated(
    [&folder, &realArchetype, &series](int fd) {
      const std::vector<std::string> files = series->FileNamesOfSeriesWith(folder, realArchetype);
      if (files.empty())
      {
        return true;
      }
      std::string text;
      for (const std::string& file : files)
      {
        text += file;
        text += '\0';
      }
      return WriteAll(fd, text);
    },
    output, 300);
  if (result != Isolated::Succeeded)
  {
    return false;
  }
  size_t begin = 0;
  for (size_t end = output.find('\0'); end != std::string::npos; end = output.find('\0', begin))
  {
    names.push_back(output.substr(begin, end - begin));
    begin = end + 1;
  }
  return true;
}
