#ifndef vtkNrrdBridgeNRRDReader_p_h
#define vtkNrrdBridgeNRRDReader_p_h

//  This file is not part of the public interface of the library.

// The text and byte helpers that the header parsing and the data reading of
// vtkNrrdBridgeNRRDReader share.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <vtksys/SystemTools.hxx>

namespace
{
// A header line longer than this is not a NRRD header (a binary file without
// newlines would otherwise be read whole).
const size_t MaximumLineLength = 1 << 20;
/// A header longer than this is refused as damaged.
const size_t MaximumHeaderBytes = 64u << 20;

inline std::string Trim(const std::string& text)
{
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
  {
    ++begin;
  }
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
  {
    --end;
  }
  return text.substr(begin, end - begin);
}

inline std::string Lower(std::string text)
{
  for (char& c : text)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

inline bool ParseDouble(const std::string& text, double& value)
{
  const std::string t = Trim(text);
  if (t.empty())
  {
    return false;
  }
  const std::string lower = Lower(t);
  if (lower == "nan")
  {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  char* end = nullptr;
  errno = 0;
  value = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && errno != ERANGE;
}

inline bool MultiplyChecked(size_t a, size_t b, size_t& result)
{
  if (a != 0 && b > std::numeric_limits<size_t>::max() / a)
  {
    return false;
  }
  result = a * b;
  return true;
}

inline bool MachineIsBigEndian()
{
  const uint16_t probe = 1;
  unsigned char first = 0;
  std::memcpy(&first, &probe, 1);
  return first == 0;
}

/// True for an existing regular file (links followed): a FIFO or a device
/// given as a NRRD file would block or never end.
inline bool IsRegularFile(const char* path)
{
  struct stat state;
  return path && *path && ::stat(path, &state) == 0 && S_ISREG(state.st_mode);
}

/// Reads one line (without the newline and a trailing carriage return);
/// false at end of file or when the line is too long.
inline bool ReadLine(std::istream& is, std::string& line, bool& tooLong)
{
  line.clear();
  tooLong = false;
  char c = 0;
  bool any = false;
  while (is.get(c))
  {
    any = true;
    if (c == '\n')
    {
      break;
    }
    line += c;
    if (line.size() > MaximumLineLength)
    {
      tooLong = true;
      return false;
    }
  }
  if (!line.empty() && line.back() == '\r')
  {
    line.pop_back();
  }
  return any;
}
} // namespace

#endif
