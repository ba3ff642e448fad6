#ifndef vtkKSDLMarkupsFileWriting_h
#define vtkKSDLMarkupsFileWriting_h

// What the markups storage nodes share: files read whole with a size limit,
// and files written whole (into a new file beside the target, renamed over
// it once complete, so that a failed write leaves the old file).

#include "vtkTarnelMarkupsModuleKSDLExport.h"

#include <string>

namespace vtkKSDLMarkupsFiles
{
/// Reads a file of at most maximumSize bytes. Returns an empty text on
/// success, else why it failed.
VTKTARNELMARKUPSMODULEKSDL_EXPORT std::string ReadWhole(const std::string& fileName, long long maximumSize,
  std::string& content);
/// Writes a file whole. Returns an empty text on success, else why it failed.
VTKTARNELMARKUPSMODULEKSDL_EXPORT std::string WriteWhole(const std::string& fileName, const std::string& content);
} // namespace vtkKSDLMarkupsFiles

#endif
