#ifndef tarnelImageDataFile_h
#define tarnelImageDataFile_h

#include "vtkNrrdBridgeExport.h"

#include <string>

namespace tarnel
{
/// The one data file that the detached image header \a header (a .nhdr,
/// .nrrd, .mhd or .mha file) names, as a full path: its NRRD "data file" or
/// MetaImage "ElementDataFile". Empty for attached data, lists and patterns
/// of files, and files that are no such header. Only the header is read: a
/// NRRD header's fields end with its blank line (what follows is data).
VTKNRRDBRIDGE_EXPORT std::string DataFileNamedBy(const std::string& header);

/// The image header in \a folder, other than \a own, that names \a dataFile
/// (a full path) as its data file: a NRRD "data file" or a MetaImage
/// "ElementDataFile" line. Empty when none does. The writers of detached
/// headers (x.nhdr and x.mhd both keep their voxels in x.raw) ask it before
/// they replace a data file.
VTKNRRDBRIDGE_EXPORT std::string ImageHeaderNamingDataFile(const std::string& folder, const std::string& dataFile,
  const std::string& own);

/// Whether the data file \a dataFile (a full path, or one relative to the
/// current folder) that the detached header \a header names may be read.
/// Every reader of detached headers (NRRD "data file", MetaImage
/// "ElementDataFile", displacement fields among them) asks it before it opens
/// the data. Refused, with the reason in \a why: a file that is not a
/// regular file (a device, a FIFO) and one under /etc, /proc or /sys,
/// which is plainly no image. Read, with \a warning naming it: a data file
/// outside the header's folder (headers written beside other data do name
/// "../x.raw"). Links are resolved before the folders are compared.
/// \a warning is left empty when the data file is inside the folder. A data
/// file that does not exist passes: each reader reports it in its words.
VTKNRRDBRIDGE_EXPORT bool CheckDetachedDataFile(const std::string& header, const std::string& dataFile,
  std::string& why, std::string& warning);
} // namespace tarnel

#endif
