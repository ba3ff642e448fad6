#include "vtkKSDLVolumeRenderingFiles.h"

#include <vtkKSDLJsonDocument_p.h>

namespace vtkKSDLVolumeRenderingFiles
{
std::string ReadWhole(const std::string& fileName, long long maximumSize, std::string& content)
{
  return vtkKSDLJsonDocument::ReadFile(fileName, maximumSize, content);
}
}
