#include "vtkKSDLVolumeRenderingFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace vtkKSDLVolumeRenderingFiles
{
std::string ReadWhole(const std::string& fileName, long long maximumSize, std::string& content)
{
  struct stat status;
  if (::stat(fileName.c_str(), &status) != 0)
  {
    return std::strerror(errno);
  }
  if (!S_ISREG(status.st_mode))
  {
    return "not a regular file";
  }
  if (static_cast<long long>(status.st_size) > maximumSize)
  {
    return "the file is too large";
  }
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return "cannot open the file";
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad())
  {
    return "cannot read the file";
  }
  content = text.str();
  return std::string();
}
}
