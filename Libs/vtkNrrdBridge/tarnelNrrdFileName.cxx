/*
 * Compares the tail of a name with two lower-case endings, without touching the disk.
 */
#include "tarnelNrrdFileName.h"

#include <cctype>

namespace tarnel
{
bool IsNrrdFileName(const std::string& fileName, bool dotRequired)
{
  for (const char* ending : { ".nrrd", ".nhdr" })
  {
    const std::string wanted = dotRequired ? ending : ending + 1;
    // For a shorter name the unsigned subtraction below would wrap around.
    if (fileName.size() < wanted.size())
    {
      continue;
    }
    const size_t start = fileName.size() - wanted.size();
    bool same = true;
    for (size_t i = 0; i < wanted.size() && same; ++i)
    {
      // The cast matters because tolower is undefined for negative char values.
      same = std::tolower(static_cast<unsigned char>(fileName[start + i])) == wanted[i];
    }
    if (same)
    {
      return true;
    }
  }
  return false;
}
} // namespace tarnel
