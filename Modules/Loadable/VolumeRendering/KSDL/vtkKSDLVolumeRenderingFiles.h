#ifndef vtkKSDLVolumeRenderingFiles_h
#define vtkKSDLVolumeRenderingFiles_h

// What the volume rendering storage nodes share: files read whole, with a
// size limit. (They write through tarnel::WriteFileReplacing.)

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <string>

namespace vtkKSDLVolumeRenderingFiles
{
/// Reads a regular file of at most maximumSize bytes. Returns an empty text
/// on success, else why it failed.
VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT std::string ReadWhole(const std::string& fileName, long long maximumSize,
  std::string& content);
} // namespace vtkKSDLVolumeRenderingFiles

#endif
