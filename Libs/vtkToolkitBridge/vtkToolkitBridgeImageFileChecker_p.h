#ifndef vtkToolkitBridgeImageFileChecker_p_h
#define vtkToolkitBridgeImageFileChecker_p_h

//  This file is not part of the public interface of the library.

// The bounds and small text helpers that the image file checks share (the
// checks of each family of formats have their own source file).

#include <vtksys/SystemTools.hxx>

#include <string>

namespace
{
const double MaximumDeflateRatio = 1032.0;
const double MaximumCodecRatio = 4096.0;
/// How much of what follows the image in a compressed file is read to find
/// the end of the stream (and check it): a stream that goes on after that is
/// not read further (a file with gigabytes of compressed zeros after the
/// image would take minutes).
const unsigned long long MaximumTailBytes = 16ULL << 20;

inline std::string Lower(const std::string& text)
{
  return vtksys::SystemTools::LowerCase(text);
}

inline bool EndsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline double FileSize(const std::string& path)
{
  if (!vtksys::SystemTools::FileExists(path, true))
  {
    return 0.0;
  }
  return static_cast<double>(vtksys::SystemTools::FileLength(path));
}

inline std::string Trim(const std::string& text)
{
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
  {
    return std::string();
  }
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}
} // namespace

#endif
