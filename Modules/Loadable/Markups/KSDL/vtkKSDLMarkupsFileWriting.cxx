#include "vtkKSDLMarkupsFileWriting.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The process's file-creation mask, read without changing it.
mode_t CurrentUmask()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
  {
    if (line.compare(0, 6, "Umask:") == 0)
      return static_cast<mode_t>(std::strtol(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}
} // namespace

namespace vtkKSDLMarkupsFiles
{
std::string ReadWhole(const std::string& fileName, long long maximumSize, std::string& content)
{
  struct stat status;
  if (::stat(fileName.c_str(), &status) != 0)
    return std::strerror(errno);
  if (!S_ISREG(status.st_mode))
    return "not a regular file";
  if (static_cast<long long>(status.st_size) > maximumSize)
    return "the file is too large";
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
    return "cannot open the file";
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad())
    return "cannot read the file";
  content = text.str();
  return std::string();
}

std::string WriteWhole(const std::string& fileName, const std::string& content)
{
  std::string pattern = fileName + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0)
    return std::string("cannot create a file beside it: ") + std::strerror(errno);
  const char* data = content.data();
  std::size_t left = content.size();
  int error = 0;
  while (left > 0)
  {
    const ssize_t written = ::write(descriptor, data, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
    {
      error = written < 0 ? errno : ENOSPC;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // The file gets the permissions a newly created file would have.
  if (!error && ::fchmod(descriptor, 0666 & ~CurrentUmask()) != 0)
    error = errno;
  if (!error && ::fsync(descriptor) != 0)
    error = errno;
  if (::close(descriptor) != 0 && !error)
    error = errno;
  if (!error && std::rename(name.data(), fileName.c_str()) != 0)
    error = errno;
  if (error)
  {
    std::remove(name.data());
    return std::strerror(error);
  }
  return std::string();
}
}
