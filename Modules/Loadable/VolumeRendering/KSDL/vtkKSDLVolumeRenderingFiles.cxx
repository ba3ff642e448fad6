/*
 * Passes whole-file reading on to tarnel::JsonDocument::ReadFile and returns its error text
 * unchanged, empty meaning success.
 */
#include "vtkKSDLVolumeRenderingFiles.h"

#include <tarnelJsonDocument.h>

namespace vtkKSDLVolumeRenderingFiles
{
std::string ReadWhole(const std::string& fileName, long long maximumSize, std::string& content)
{
  return tarnel::JsonDocument::ReadFile(fileName, maximumSize, content);
}
} // namespace vtkKSDLVolumeRenderingFiles
