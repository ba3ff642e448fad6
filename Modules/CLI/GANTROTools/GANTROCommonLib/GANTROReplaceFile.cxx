/*
 * Writes a file through a caller's function so that the target changes only after a complete
 * write: the function fills a temporary file, which is then swapped in.
 */
#include "GANTROReplaceFile.h"

#include <tarnelFileReplacement.h>

#include <itkMacro.h>
#include <itksys/SystemTools.hxx>

#include <sys/stat.h>

namespace GANTROUtils
{
void WriteFileReplacing(const std::string& target, const std::function<void(const std::string& path)>& write)
{
  // Made absolute first, so the target stays the same even if write changes the working directory.
  const std::string fullTarget = itksys::SystemTools::CollapseFullPath(target);
  std::string error;
  const std::string temporary = tarnel::CreateFileBeside(fullTarget, &error);
  if (temporary.empty())
  {
    itkGenericExceptionMacro(<< "Cannot write " << target << ": " << error);
  }
  try
  {
    write(temporary);
    struct stat written;
    // Catches a writer that returns normally but wrote nothing.
    if (::stat(temporary.c_str(), &written) != 0 || written.st_size == 0)
    {
      itkGenericExceptionMacro(<< "Writing " << target << " left no data");
    }
  }
  catch (...)
  {
    tarnel::RemoveFileBeside(temporary);
    throw;
  }
  if (!tarnel::ReplaceFile(temporary, fullTarget, &error))
  {
    itkGenericExceptionMacro(<< "Cannot replace " << target << ": " << error);
  }
}
} // namespace GANTROUtils
