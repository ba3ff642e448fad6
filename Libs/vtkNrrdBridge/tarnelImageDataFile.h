#ifndef tarnelImageDataFile_h
#define tarnelImageDataFile_h

#include "vtkNrrdBridgeExport.h"

#include <string>

namespace tarnel
{
/// The image header in \a folder, other than \a own, that names \a dataFile
/// (a full path) as its data file: a NRRD "data file" or a MetaImage
/// "ElementDataFile" line. Empty when none does. The writers of detached
/// headers (x.nhdr and x.mhd both keep their voxels in x.raw) ask it before
/// they replace a data file.
VTKNRRDBRIDGE_EXPORT std::string ImageHeaderNamingDataFile(const std::string& folder, const std::string& dataFile,
  const std::string& own);
} // namespace tarnel

#endif
