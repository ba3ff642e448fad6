/*
 * Takes the file extension out of a format string, so that "Volume (*.nii.gz *.nii)" gives
 * .nii.gz, and returns an empty string when no usable pattern is found.
 */
#include "vtkDataFileFormatHelper.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkDataFileFormatHelper);

//----------------------------------------------------------------------------
std::string vtkDataFileFormatHelper::GetFileExtensionFromFormatString(const char* fileFormat)
{
  if (!fileFormat)
  {
    return std::string();
  }
  std::string format = fileFormat;
  // The last parentheses count, so the description may contain others before the pattern list.
  size_t open = format.rfind('(');
  size_t close = format.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open)
  {
    return std::string();
  }
  std::string inside = format.substr(open + 1, close - open - 1);
  // First of the space-separated patterns.
  size_t start = inside.find_first_not_of(' ');
  if (start == std::string::npos)
  {
    return std::string();
  }
  size_t end = inside.find(' ', start);
  std::string pattern = inside.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (pattern == "*" || pattern == "*.*")
  {
    return "*";
  }
  // Only the star goes, so a compound extension such as .nii.gz stays whole.
  if (pattern.size() > 1 && pattern[0] == '*' && pattern[1] == '.')
  {
    pattern = pattern.substr(1);
  }
  if (pattern.empty() || pattern[0] != '.')
  {
    return std::string();
  }
  return pattern;
}
