#ifndef vtkKSDLMeshFileChecker_p_h
#define vtkKSDLMeshFileChecker_p_h

//  This file is not part of the public interface of the library.

// The helpers that the checks of the model formats share (the PLY and the
// legacy VTK checks have their own source files).

#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
/// Text taken from a file, quoted for a message: printable ASCII as it is,
/// quotes and backslashes escaped, any other byte as \xHH, at most
/// \a maxLength characters of it (then "..." follows). A damaged file's bytes
/// are not text; quoted so, the message stays valid UTF-8 and still shows
/// what was found.
inline std::string QuotedFileText(const std::string& text, size_t maxLength = 40)
{
  std::string quoted = "\"";
  size_t shown = 0;
  for (const char character : text)
  {
    if (shown == maxLength)
    {
      return quoted + "\"...";
    }
    const unsigned char byte = static_cast<unsigned char>(character);
    if (byte == '"' || byte == '\\')
    {
      quoted += '\\';
      quoted += character;
    }
    else if (byte >= 0x20 && byte < 0x7f)
    {
      quoted += character;
    }
    else
    {
      char escaped[5];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
      quoted += escaped;
    }
    ++shown;
  }
  return quoted + "\"";
}

/// Numbers in a text header line: refuse negative or absurd counts.
inline bool ParseCount(std::istringstream& is, long long& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  value = strtoll(token.c_str(), &end, 10);
  return end && *end == '\0' && value >= 0;
}
} // namespace

#endif
