/*
 * Hands whole-file reads and writes to the tarnel library. The write collects its error text
 * locally and returns it only when the helper reports failure.
 */
#include "vtkKSDLMarkupsFileWriting.h"

#include <tarnelFileReplacement.h>
#include <tarnelJsonDocument.h>

namespace vtkKSDLMarkupsFiles
{
std::string ReadWhole(const std::string& fileName, long long maximumSize, std::string& content)
{
  return tarnel::JsonDocument::ReadFile(fileName, maximumSize, content);
}

std::string WriteWhole(const std::string& fileName, const std::string& content)
{
  std::string error;
  if (!tarnel::WriteFileReplacing(fileName, content, &error))
    return error;
  return std::string();
}
} // namespace vtkKSDLMarkupsFiles
