#include "tarnelNrrdHeaderText.h"

#include "vtkNrrdBridgeNRRDReader_p.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <vector>

namespace
{
/// What tells one state of a file from another: a changed file has another
/// size or later times (and a file replaced by a rename another inode).
struct FileState
{
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified = {};
  timespec Changed = {};

  explicit FileState(const struct stat& state)
    : Device(state.st_dev)
    , Inode(state.st_ino)
    , Size(state.st_size)
    , Modified(state.st_mtim)
    , Changed(state.st_ctim)
  {
  }

  bool operator==(const FileState& other) const
  {
    return this->Device == other.Device && this->Inode == other.Inode && this->Size == other.Size &&
           this->Modified.tv_sec == other.Modified.tv_sec && this->Modified.tv_nsec == other.Modified.tv_nsec &&
           this->Changed.tv_sec == other.Changed.tv_sec && this->Changed.tv_nsec == other.Changed.tv_nsec;
  }
};

struct KeptText
{
  FileState State;
  std::shared_ptr<const tarnel::NrrdHeaderText> Text;
};

/// The texts of the loads running on one thread. Each thread keeps its own:
/// a load on one thread never hands its texts to a read on another.
struct ThreadTexts
{
  int Loads = 0;
  std::map<std::string, KeptText> Kept;
  unsigned long long FileReads = 0;
};

ThreadTexts& Texts()
{
  thread_local ThreadTexts texts;
  return texts;
}

/// The first line, without its line end and a carriage return before it,
/// is the NRRD magic line.
bool IsMagicLine(const std::string& bytes, size_t end)
{
  size_t length = end;
  if (length > 0 && bytes[length - 1] == '\r')
  {
    --length;
  }
  return length == 8 && bytes.compare(0, 7, "NRRD000") == 0 && bytes[7] >= '1' && bytes[7] <= '9';
}

/// Reads the header text from the open file \a descriptor (see
/// NrrdHeaderText for where it stops). The bounds are those of the header
/// parser (vtkNrrdBridgeNRRDReader_p.h), counted as it counts: each line
/// without its line end and carriage return, plus one.
std::shared_ptr<tarnel::NrrdHeaderText> ReadText(int descriptor)
{
  auto text = std::make_shared<tarnel::NrrdHeaderText>();
  std::string& bytes = text->Bytes;
  std::vector<char> buffer(64u << 10);
  size_t lineStart = 0; // where the line being read starts
  size_t counted = 0;   // the parser's count of the lines before it
  bool firstLine = true;
  for (;;)
  {
    // A file that is no NRRD file is read no further than its first bytes.
    const size_t wanted = firstLine ? tarnel::NrrdMagicLineBound - bytes.size() : buffer.size();
    const ssize_t got = ::read(descriptor, buffer.data(), wanted);
    if (got < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      return nullptr;
    }
    if (got == 0)
    {
      text->EndOfFile = true;
      return text;
    }
    const size_t scanFrom = bytes.size();
    bytes.append(buffer.data(), static_cast<size_t>(got));
    size_t newline = bytes.find('\n', scanFrom);
    while (newline != std::string::npos)
    {
      size_t length = newline - lineStart;
      if (length > 0 && bytes[newline - 1] == '\r')
      {
        --length;
      }
      if (firstLine)
      {
        text->MagicLine = IsMagicLine(bytes, newline);
        if (!text->MagicLine)
        {
          return text;
        }
        firstLine = false;
      }
      else if (length == 0)
      {
        bytes.resize(newline + 1); // the blank line ends the header
        return text;
      }
      counted += length + 1;
      if (newline - lineStart > MaximumLineLength || counted > MaximumHeaderBytes)
      {
        return text; // the parser refuses the header at this line
      }
      lineStart = newline + 1;
      newline = bytes.find('\n', lineStart);
    }
    if (firstLine && bytes.size() >= tarnel::NrrdMagicLineBound)
    {
      text->FirstLineUnbounded = true;
      return text;
    }
    if (bytes.size() - lineStart > MaximumLineLength)
    {
      return text; // a line longer than the parser takes
    }
  }
}
} // namespace

namespace tarnel
{
std::shared_ptr<const NrrdHeaderText> ReadNrrdHeaderText(const std::string& path)
{
  struct stat state;
  if (path.empty() || ::stat(path.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
  {
    return nullptr;
  }
  ThreadTexts& texts = Texts();
  if (texts.Loads > 0)
  {
    const auto kept = texts.Kept.find(path);
    if (kept != texts.Kept.end() && kept->second.State == FileState(state))
    {
      return kept->second.Text;
    }
  }
  // Not blocking: a FIFO put in the file's place since the stat is refused
  // below rather than waited on.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0)
  {
    return nullptr;
  }
  ++texts.FileReads;
  std::shared_ptr<NrrdHeaderText> text;
  // The state is taken before the bytes are read: a change made while they
  // are read makes a later state differ, and the file is read again.
  struct stat opened;
  if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode))
  {
    text = ReadText(descriptor);
  }
  ::close(descriptor);
  if (text && texts.Loads > 0)
  {
    texts.Kept.erase(path);
    texts.Kept.emplace(path, KeptText{ FileState(opened), text });
  }
  return text;
}

NrrdHeaderLoad::NrrdHeaderLoad()
{
  ++Texts().Loads;
}

NrrdHeaderLoad::~NrrdHeaderLoad()
{
  ThreadTexts& texts = Texts();
  if (--texts.Loads == 0)
  {
    texts.Kept.clear();
  }
}

unsigned long long NrrdHeaderLoad::GetNumberOfFileReads()
{
  return Texts().FileReads;
}

void ForgetNrrdHeaderText(const std::string& path)
{
  Texts().Kept.erase(path);
}
} // namespace tarnel
