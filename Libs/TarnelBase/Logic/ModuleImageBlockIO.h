#ifndef ModuleImageBlockIO_h
#define ModuleImageBlockIO_h

#include "TarnelBaseLogicExport.h"

namespace tarnel_itk
{
/// Registers, once per process and ahead of the file formats, the image IO
/// of the toolkit that reads and writes the volumes handed over in memory
/// (ModuleImageBlockRegistry) under names beginning with "tarnel:". Such a
/// name that names no registered block is refused with an exception; a file
/// name is left to the file formats.
TARNELBASELOGIC_EXPORT void RegisterModuleImageBlockIOFactory();
} // namespace tarnel_itk

#endif
