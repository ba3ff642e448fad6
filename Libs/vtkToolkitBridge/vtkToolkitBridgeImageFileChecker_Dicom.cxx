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
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace
{
const unsigned long long UndefinedLength = 0xffffffffULL;

/// What the walk over a DICOM file's data elements keeps for the checks of
/// its image: the image pixel module values that the DICOM library insists
/// on, the geometry texts, and where the pixel data is.
struct DicomImageFacts
{
  std::string TransferSyntax;
  long SamplesPerPixel = -1;
  long BitsAllocated = -1;
  long BitsStored = -1;
  long HighBit = -1;
  long Rows = -1;
  long Columns = -1;
  long Frames = 1;
  std::string Photometric;
  std::string PixelSpacing;
  std::string Orientation;
  bool HasPixelSpacing = false;
  bool HasOrientation = false;
  /// Length of native (defined-length) pixel data, -1 when there is none.
  long long PixelDataLength = -1;
  /// Where the items of encapsulated pixel data start and how long they are
  /// (the first is the offset table).
  struct Fragment
  {
    long long Start;
    long long Length;
  };
  std::vector<Fragment> Fragments;
};

/// Reads a file through a window of its own: an element is a few bytes,
/// and a seek of the stream for each would be a system call or two per
/// element.
class DicomFileWindow
{
public:
  DicomFileWindow(std::ifstream& is, long long size)
    : Stream(is)
    , Size(size)
    , Window(1 << 16)
  {
  }

  /// The next \a count bytes into \a buffer; false (and \a Position
  /// unchanged) when the file does not hold them.
  bool Read(unsigned char* buffer, long long count)
  {
    if (this->Position + count > this->Size)
    {
      return false;
    }
    if (this->Position < this->WindowStart || this->Position + count > this->WindowStart + this->WindowBytes)
    {
      this->WindowStart = this->Position;
      this->Stream.clear();
      this->Stream.seekg(static_cast<std::streamoff>(this->Position));
      this->Stream.read(reinterpret_cast<char*>(this->Window.data()),
        static_cast<std::streamsize>(
          std::min<long long>(static_cast<long long>(this->Window.size()), this->Size - this->Position)));
      this->WindowBytes = this->Stream.gcount();
      if (count > this->WindowBytes)
      {
        if (static_cast<std::size_t>(count) <= this->Window.size())
        {
          return false;
        }
        // Longer than the window (a long value that is parsed): read whole.
        this->Stream.clear();
        this->Stream.seekg(static_cast<std::streamoff>(this->Position));
        this->Stream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
        this->WindowBytes = 0;
        if (this->Stream.gcount() != count)
        {
          return false;
        }
        this->Position += count;
        return true;
      }
    }
    std::memcpy(buffer, this->Window.data() + (this->Position - this->WindowStart), static_cast<std::size_t>(count));
    this->Position += count;
    return true;
  }

  std::ifstream& Stream;
  const long long Size;
  long long Position = 0;

private:
  std::vector<unsigned char> Window;
  long long WindowStart = 0;
  long long WindowBytes = 0;
};

unsigned DicomU16(const unsigned char* b, bool big)
{
  return big ? (b[0] << 8) | b[1] : b[0] | (b[1] << 8);
}

unsigned long long DicomU32(const unsigned char* b, bool big)
{
  return big ? (static_cast<unsigned long long>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]
             : b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned long long>(b[3]) << 24);
}

bool IsOneOfVRs(const unsigned char* vr, std::initializer_list<const char*> names)
{
  for (const char* name : names)
  {
    if (vr[0] == name[0] && vr[1] == name[1])
    {
      return true;
    }
  }
  return false;
}

/// Value representations whose length takes four bytes (after two reserved).
bool IsLongVR(const unsigned char* vr)
{
  return IsOneOfVRs(vr, { "OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV" });
}

bool IsKnownVR(const unsigned char* vr)
{
  return IsOneOfVRs(vr,
    { "AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT", "OB", "OD", "OF", "OL", "OV", "OW", "PN",
      "SH", "SL", "SQ", "SS", "ST", "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US", "UT", "UV" });
}

/// The walk over the data elements of a DICOM file: every length is checked
/// against what the file (and the sequence or item around the element)
/// holds, and the values the image checks need are kept.
class DicomElementWalk
{
public:
  /// How a step of the walk ends.
  enum class Step
  {
    Next,     ///< on to the next element
    Stop,     ///< the walk ends here (stray bytes, padding, a value cut short)
    Damaged,  ///< the file is damaged (the reason is in \a why)
    Deflated, ///< a deflated data set: it cannot be walked here
    Undecided ///< the element was not one of those the step handles
  };

  DicomElementWalk(std::ifstream& is, long long size, const std::string& path, std::string& why)
    : File(is, size)
    , Path(path)
    , Why(why)
  {
  }

  /// The preamble, or the first element of a file without one. False for
  /// files that do not look like DICOM.
  bool ReadHead();
  /// Walks every element to the end of the file (or of the data set).
  Step Walk(DicomImageFacts& facts);

private:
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
  /// An element's tag, value representation and length, as read.
  struct Element
  {
    unsigned Group = 0;
    unsigned Number = 0;
    unsigned char VR[2] = { 0, 0 };
    unsigned long long Length = 0;
    bool IsItemTag = false;
    bool Explicit = true;
    bool Big = false;
    bool IsVR(char first, char second) const { return this->VR[0] == first && this->VR[1] == second; }
  };

  Step Damaged(const Element& element, const char* what);
  /// The data set's encoding once the meta information ends.
  Step EnterDataSet();
  Step ReadElementHeader(Element& element);
  /// Delimiters and elements of undefined length (sequences, items and
  /// encapsulated pixel data), which open a container.
  Step OpenOrCloseContainer(const Element& element);
  /// The values kept in \a facts.
  Step KeepValue(const Element& element, DicomImageFacts& facts);
  /// Descends into defined-length sequences and items, so that the lengths
  /// inside are checked too; a value of unknown type that starts with an
  /// item is read as a sequence, as DICOM readers do.
  bool Descend(const Element& element);
  bool ReadText(unsigned long long length, std::string& text);

  DicomFileWindow File;
  const std::string& Path;
  std::string& Why;
  unsigned char Head[132];
  std::vector<Container> Containers;
  std::string TransferSyntax;
  bool InMeta = true;
  bool ExplicitVR = true;
  bool BigEndian = false;
};

bool DicomElementWalk::ReadHead()
{
  this->File.Stream.read(reinterpret_cast<char*>(this->Head), 132);
  const long long headBytes = this->File.Stream.gcount();
  if (headBytes == 132 && std::memcmp(this->Head + 128, "DICM", 4) == 0)
  {
    this->File.Position = 132;
  }
  else if (headBytes >= 8)
  {
    const unsigned group = this->Head[0] | (this->Head[1] << 8);
    if (group != 0x0002 && group != 0x0008)
    {
      return false;
    }
  }
  else
  {
    return false;
  }
  // Guess the encoding of a file without meta information.
  if (this->File.Position == 0 && (this->Head[0] | (this->Head[1] << 8)) != 0x0002)
  {
    this->InMeta = false;
    this->ExplicitVR = std::isupper(this->Head[4]) && std::isupper(this->Head[5]);
  }
  return true;
}

DicomElementWalk::Step DicomElementWalk::Damaged(const Element& element, const char* what)
{
  std::ostringstream os;
  os << "damaged DICOM file: element (" << std::hex << std::setfill('0') << std::setw(4) << element.Group << ","
     << std::setw(4) << element.Number << std::dec << ") " << what << ": " << this->Path;
  this->Why = os.str();
  return Step::Damaged;
}

DicomElementWalk::Step DicomElementWalk::EnterDataSet()
{
  this->InMeta = false;
  if (this->TransferSyntax == "1.2.840.10008.1.2")
  {
    this->ExplicitVR = false;
  }
  else if (this->TransferSyntax == "1.2.840.10008.1.2.2")
  {
    this->BigEndian = true;
  }
  else if (this->TransferSyntax == "1.2.840.10008.1.2.1.99")
  {
    return Step::Deflated;
  }
  if (!this->BigEndian)
  {
    // Trust the data over the meta information, as readers do.
    unsigned char probe[2];
    const long long here = this->File.Position;
    if (this->File.Read(probe, 2))
    {
      this->ExplicitVR = std::isupper(probe[0]) && std::isupper(probe[1]);
    }
    this->File.Position = here;
  }
  return Step::Next;
}

DicomElementWalk::Step DicomElementWalk::ReadElementHeader(Element& element)
{
  unsigned char tag[4];
  if (!this->File.Read(tag, 4))
  {
    return Step::Stop; // a few stray bytes at the end
  }
  if (this->InMeta && (tag[0] | (tag[1] << 8)) != 0x0002)
  {
    // End of the meta information: the data set follows in its own encoding.
    if (this->EnterDataSet() == Step::Deflated)
    {
      return Step::Deflated;
    }
  }
  element.Big = this->BigEndian && !this->InMeta;
  element.Explicit = this->InMeta || (this->Containers.empty() ? this->ExplicitVR : this->Containers.back().Explicit);
  element.Group = DicomU16(tag, element.Big);
  element.Number = DicomU16(tag + 2, element.Big);
  if (element.Group == 0 && element.Number == 0 && this->Containers.empty() && !this->InMeta)
  {
    return Step::Stop; // zero padding after the data set
  }
  element.IsItemTag = element.Group == 0xfffe;
  unsigned char bytes[4];
  if (element.IsItemTag || !element.Explicit)
  {
    if (!this->File.Read(bytes, 4))
    {
      return this->Damaged(element, "is truncated");
    }
    element.Length = DicomU32(bytes, element.Big);
    return Step::Next;
  }
  if (!this->File.Read(element.VR, 2))
  {
    return this->Damaged(element, "is truncated");
  }
  if (!IsKnownVR(element.VR))
  {
    return this->Damaged(element, "has an invalid value representation");
  }
  if (IsLongVR(element.VR))
  {
    if (!this->File.Read(bytes, 2) || !this->File.Read(bytes, 4)) // reserved, then the length
    {
      return this->Damaged(element, "is truncated");
    }
    element.Length = DicomU32(bytes, element.Big);
  }
  else
  {
    if (!this->File.Read(bytes, 2))
    {
      return this->Damaged(element, "is truncated");
    }
    element.Length = DicomU16(bytes, element.Big);
  }
  return Step::Next;
}

DicomElementWalk::Step DicomElementWalk::OpenOrCloseContainer(const Element& element)
{
  if (element.IsItemTag && element.Number == 0xe00d)
  {
    if (!this->Containers.empty() && this->Containers.back().Kind == Item && this->Containers.back().End < 0)
    {
      this->Containers.pop_back();
    }
    return Step::Next;
  }
  if (element.IsItemTag && element.Number == 0xe0dd)
  {
    if (!this->Containers.empty() && this->Containers.back().Kind != Item && this->Containers.back().End < 0)
    {
      this->Containers.pop_back();
    }
    return Step::Next;
  }
  const bool inFragments = !this->Containers.empty() && this->Containers.back().Kind == Fragments;
  if (inFragments && !element.IsItemTag)
  {
    return this->Damaged(element, "stands among pixel data fragments");
  }
  if (element.Length != UndefinedLength)
  {
    return Step::Undecided;
  }
  if (element.IsItemTag)
  {
    if (inFragments)
    {
      return this->Damaged(element, "is a fragment of undefined length");
    }
    this->Containers.push_back({ Item, -1, element.Explicit });
    return Step::Next;
  }
  const bool unknown = element.IsVR('U', 'N');
  const bool pixelData = element.Group == 0x7fe0 && element.Number == 0x0010;
  const bool mayBeUndefined = !element.Explicit || unknown || element.IsVR('S', 'Q') ||
                              (pixelData && (element.IsVR('O', 'B') || element.IsVR('O', 'W')));
  if (!mayBeUndefined)
  {
    return this->Damaged(element, "has an undefined length");
  }
  const bool sequence = !pixelData && (!element.Explicit || element.IsVR('S', 'Q') || unknown);
  this->Containers.push_back({ sequence ? Sequence : Fragments, -1, element.Explicit && !unknown });
  return Step::Next;
}

bool DicomElementWalk::ReadText(unsigned long long length, std::string& text)
{
  text.assign(static_cast<size_t>(length), '\0');
  return length == 0 || this->File.Read(reinterpret_cast<unsigned char*>(&text[0]), static_cast<long long>(length));
}

DicomElementWalk::Step DicomElementWalk::KeepValue(const Element& element, DicomImageFacts& facts)
{
  const unsigned group = element.Group;
  const unsigned number = element.Number;
  const unsigned long long length = element.Length;
  const bool topLevel = this->Containers.empty();
  if (this->InMeta && group == 0x0002 && number == 0x0010 && length < 256)
  {
    std::string uid;
    if (!this->ReadText(length, uid))
    {
      return Step::Stop;
    }
    while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' '))
    {
      uid.pop_back();
    }
    this->TransferSyntax = uid;
    facts.TransferSyntax = uid;
    return Step::Next;
  }
  if (topLevel && group == 0x0028 && length == 2 &&
      (number == 0x0002 || number == 0x0100 || number == 0x0101 || number == 0x0102 || number == 0x0010 ||
        number == 0x0011))
  {
    unsigned char value[2];
    if (!this->File.Read(value, 2))
    {
      return Step::Stop;
    }
    const long read = static_cast<long>(DicomU16(value, element.Big));
    (number == 0x0002    ? facts.SamplesPerPixel
      : number == 0x0100 ? facts.BitsAllocated
      : number == 0x0101 ? facts.BitsStored
      : number == 0x0102 ? facts.HighBit
      : number == 0x0010 ? facts.Rows
                         : facts.Columns) = read;
    return Step::Next;
  }
  if (topLevel && length <= 256 && ((group == 0x0028 && number == 0x0030) || (group == 0x0020 && number == 0x0037)))
  {
    // Pixel spacing and image orientation, as decimal strings.
    std::string text;
    if (!this->ReadText(length, text))
    {
      return Step::Stop;
    }
    (number == 0x0030 ? facts.PixelSpacing : facts.Orientation) = text;
    (number == 0x0030 ? facts.HasPixelSpacing : facts.HasOrientation) = true;
    return Step::Next;
  }
  if (topLevel && group == 0x0028 && (number == 0x0008 || number == 0x0004) && length <= 64)
  {
    // Number of frames (a number as text) and the photometric interpretation.
    std::string text;
    if (!this->ReadText(length, text))
    {
      return Step::Stop;
    }
    text.erase(0, text.find_first_not_of(" \0"));
    text.erase(text.find_last_not_of(" \0") + 1);
    if (number == 0x0004)
    {
      facts.Photometric = text;
    }
    else
    {
      char* stop = nullptr;
      const long value = std::strtol(text.c_str(), &stop, 10);
      facts.Frames = (stop && *stop == '\0' && value >= 1) ? value : 1;
    }
    return Step::Next;
  }
  if (topLevel && group == 0x7fe0 && number == 0x0010)
  {
    facts.PixelDataLength = static_cast<long long>(length);
  }
  const bool inFragments = !this->Containers.empty() && this->Containers.back().Kind == Fragments;
  if (inFragments && element.IsItemTag && number == 0xe000 && this->Containers.size() == 1)
  {
    facts.Fragments.push_back({ this->File.Position, static_cast<long long>(length) });
  }
  return Step::Undecided;
}

bool DicomElementWalk::Descend(const Element& element)
{
  const bool inFragments = !this->Containers.empty() && this->Containers.back().Kind == Fragments;
  bool descend = false;
  if (element.IsItemTag)
  {
    descend = !inFragments && element.Number == 0xe000;
  }
  else if (element.Length >= 8)
  {
    if (element.IsVR('S', 'Q'))
    {
      descend = true;
    }
    else if (!element.Explicit || element.IsVR('U', 'N'))
    {
      unsigned char peek[4];
      const long long here = this->File.Position;
      if (this->File.Read(peek, 4))
      {
        descend = DicomU16(peek, element.Big) == 0xfffe && DicomU16(peek + 2, element.Big) == 0xe000;
      }
      this->File.Position = here;
    }
  }
  if (!descend)
  {
    return false;
  }
  const bool unknown = element.IsVR('U', 'N');
  this->Containers.push_back({ element.IsItemTag ? Item : Sequence,
    this->File.Position + static_cast<long long>(element.Length), element.Explicit && !unknown });
  return true;
}

DicomElementWalk::Step DicomElementWalk::Walk(DicomImageFacts& facts)
{
  for (long long elements = 0; this->File.Position < this->File.Size; ++elements)
  {
    while (!this->Containers.empty() && this->Containers.back().End >= 0 &&
           this->File.Position >= this->Containers.back().End)
    {
      this->Containers.pop_back();
    }
    long long limit = this->File.Size;
    for (const Container& container : this->Containers)
    {
      if (container.End >= 0)
      {
        limit = std::min(limit, container.End);
      }
    }
    if (elements > 10000000 || this->Containers.size() > 64)
    {
      this->Why = "damaged DICOM file (too deeply nested or too many elements): " + this->Path;
      return Step::Damaged;
    }
    Element element;
    Step step = this->ReadElementHeader(element);
    if (step == Step::Next)
    {
      step = this->OpenOrCloseContainer(element);
    }
    if (step == Step::Undecided && static_cast<long long>(element.Length) > limit - this->File.Position)
    {
      std::ostringstream what;
      what << "claims " << element.Length << " bytes where " << (limit - this->File.Position) << " are left";
      return this->Damaged(element, what.str().c_str());
    }
    if (step == Step::Undecided)
    {
      step = this->KeepValue(element, facts);
    }
    if (step == Step::Undecided)
    {
      if (!this->Descend(element))
      {
        this->File.Position += static_cast<long long>(element.Length);
      }
      step = Step::Next;
    }
    if (step == Step::Stop)
    {
      break;
    }
    if (step != Step::Next)
    {
      return step;
    }
  }
  for (const Container& container : this->Containers)
  {
    if (container.End < 0)
    {
      this->Why = "truncated DICOM file (a sequence or the pixel data is not closed): " + this->Path;
      return Step::Damaged;
    }
  }
  return Step::Next;
}

/// The values of a decimal string ("a\b\c"); false when one is not a finite
/// number.
bool DicomNumbers(const std::string& text, std::vector<double>& values)
{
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
}

/// The image IO puts a spacing of 1 in place of one it cannot use and drops
/// an orientation it cannot read, and the volume lands elsewhere without a
/// word: such values are refused.
bool CheckDicomGeometry(const DicomImageFacts& facts, const std::string& path, std::string& why)
{
  std::vector<double> values;
  if (facts.HasPixelSpacing && !Trim(facts.PixelSpacing).empty() &&
      (!DicomNumbers(facts.PixelSpacing, values) || values.size() != 2 || !(values[0] > 0.0 && values[0] <= 1e9) ||
        !(values[1] > 0.0 && values[1] <= 1e9)))
  {
    why = "the DICOM file's pixel spacing (" + Trim(facts.PixelSpacing).substr(0, 60) +
          ") is not two positive numbers of a sensible size: " + path;
    return false;
  }
  if (facts.HasOrientation && !Trim(facts.Orientation).empty() &&
      (!DicomNumbers(facts.Orientation, values) || values.size() != 6))
  {
    why = "the DICOM file's image orientation (" + Trim(facts.Orientation).substr(0, 80) +
          ") is not six finite numbers: " + path;
    return false;
  }
  return true;
}

/// Samples per pixel and the bits of each that the DICOM library accepts.
bool CheckDicomPixelDescription(const DicomImageFacts& facts, const std::string& path, std::string& why)
{
  if (facts.SamplesPerPixel >= 0 && facts.SamplesPerPixel != 1 && facts.SamplesPerPixel != 3 &&
      facts.SamplesPerPixel != 4)
  {
    why = "damaged DICOM file: " + std::to_string(facts.SamplesPerPixel) + " samples per pixel: " + path;
    return false;
  }
  if ((facts.BitsStored >= 0 && facts.BitsAllocated >= 0 && facts.BitsStored > facts.BitsAllocated) ||
      (facts.HighBit >= 0 && facts.BitsStored > 0 && facts.HighBit >= facts.BitsStored))
  {
    why = "damaged DICOM file: inconsistent bits allocated, stored and high bit: " + path;
    return false;
  }
  return true;
}

/// Each JPEG 2000 frame must hold the tiles its header promises: the
/// toolkit's decoder leaves missing tiles empty and reports success.
bool CheckDicomJpeg2000Frames(std::ifstream& is, const DicomImageFacts& facts, const std::string& path,
  std::string& why)
{
  const std::string& syntax = facts.TransferSyntax;
  const bool jpeg2000 = syntax.compare(0, 20, "1.2.840.10008.1.2.4.") == 0 &&
                        (syntax.compare(20, 1, "9") == 0 || syntax.compare(20, 2, "20") == 0);
  const std::vector<DicomImageFacts::Fragment>& fragments = facts.Fragments;
  if (!jpeg2000 || fragments.size() < 2)
  {
    return true;
  }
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
  if (facts.Frames <= 1)
  {
    frameStarts.push_back(1);
  }
  else if (count == static_cast<size_t>(facts.Frames))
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
  return true;
}

/// Native pixel data must hold every pixel of every frame: the DICOM library
/// reads a short value as if it were whole (the rest is memory it never
/// wrote). Encapsulated (compressed) data has no defined length.
bool CheckDicomNativePixelData(const DicomImageFacts& facts, const std::string& path, std::string& why)
{
  const std::string& syntax = facts.TransferSyntax;
  const bool native = syntax.empty() || syntax == "1.2.840.10008.1.2" || syntax == "1.2.840.10008.1.2.1" ||
                      syntax == "1.2.840.10008.1.2.2";
  if (!native || facts.PixelDataLength < 0 || facts.Rows <= 0 || facts.Columns <= 0 || facts.BitsAllocated <= 0)
  {
    return true;
  }
  long samples = facts.SamplesPerPixel > 0 ? facts.SamplesPerPixel : 1;
  if (samples == 3 && facts.Photometric.compare(0, 8, "YBR_FULL") == 0 &&
      facts.Photometric.find("422") != std::string::npos)
  {
    samples = 2; // two chroma values shared by each pair of pixels
  }
  const double bits = static_cast<double>(facts.Rows) * static_cast<double>(facts.Columns) *
                      static_cast<double>(facts.Frames) * static_cast<double>(samples) *
                      static_cast<double>(facts.BitsAllocated);
  const double needed = std::ceil(bits / 8.0);
  if (static_cast<double>(facts.PixelDataLength) < needed)
  {
    std::ostringstream os;
    os << "damaged DICOM file: its pixel data holds " << facts.PixelDataLength << " bytes where " << facts.Rows
       << " rows, " << facts.Columns << " columns, " << facts.Frames << " frame(s) and " << samples << " sample(s) of "
       << facts.BitsAllocated << " bits need " << static_cast<long long>(needed) << ": " << path;
    why = os.str();
    return false;
  }
  return true;
}
} // namespace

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
  DicomElementWalk walk(is, size, path, why);
  if (!walk.ReadHead())
  {
    return true; // not DICOM
  }
  DicomImageFacts facts;
  switch (walk.Walk(facts))
  {
    case DicomElementWalk::Step::Damaged: return false;
    case DicomElementWalk::Step::Deflated: return true; // the data set cannot be walked here
    default: break;
  }
  return CheckDicomGeometry(facts, path, why) && CheckDicomPixelDescription(facts, path, why) &&
         CheckDicomJpeg2000Frames(is, facts, path, why) && CheckDicomNativePixelData(facts, path, why);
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
