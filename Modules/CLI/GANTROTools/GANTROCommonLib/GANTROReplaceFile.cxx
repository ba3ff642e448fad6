#include "GANTROReplaceFile.h"

#include <itkMacro.h>
#include <itksys/SystemTools.hxx>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace GANTROUtils
{
void WriteFileReplacing(const std::string& target, const std::function<void(const std::string& path)>& write)
{
  const std::string fullTarget = itksys::SystemTools::CollapseFullPath(target);
  const std::string folder = itksys::SystemTools::GetFilenamePath(fullTarget);
  const std::string extension = itksys::SystemTools::GetFilenameLastExtension(fullTarget);
  const std::string stem = itksys::SystemTools::GetFilenameWithoutLastExtension(fullTarget);
  std::string pattern = folder + "/." + stem + ".XXXXXX" + extension;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemps(name.data(), static_cast<int>(extension.size()));
  if (descriptor < 0)
  {
    itkGenericExceptionMacro(<< "Cannot create a file in the folder " << folder << " for " << target << ": "
                             << std::strerror(errno));
  }
  ::close(descriptor);
  const std::string temporary(name.data());
  try
  {
    write(temporary);
    struct stat written;
    if (::stat(temporary.c_str(), &written) != 0 || written.st_size == 0)
    {
      itkGenericExceptionMacro(<< "Writing " << target << " left no data");
    }
    // The fresh file was made private; give it the permissions a newly
    // created file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
    if (std::rename(temporary.c_str(), fullTarget.c_str()) != 0)
    {
      itkGenericExceptionMacro(<< "Cannot replace " << target << ": " << std::strerror(errno));
    }
  }
  catch (...)
  {
    std::remove(temporary.c_str());
    throw;
  }
}
} // namespace GANTROUtils
