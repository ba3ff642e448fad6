#ifndef tarnelNrrdFileName_h
#define tarnelNrrdFileName_h

#include "vtkNrrdBridgeExport.h"

#include <string>

namespace tarnel
{
/// Whether \a fileName names a NRRD file: it ends in ".nrrd" (header and
/// data in one file) or ".nhdr" (a detached header), in any case. With
/// \a dotRequired false, an ending "nrrd" or "nhdr" without the dot counts
/// too (the readers' confidence checks look at such names as well).
VTKNRRDBRIDGE_EXPORT bool IsNrrdFileName(const std::string& fileName, bool dotRequired = true);
} // namespace tarnel

#endif
