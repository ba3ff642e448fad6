#ifndef vtkKSDLModuleLoader_p_h
#define vtkKSDLModuleLoader_p_h

//  This file is not part of the public interface of the library: the
//  scene library and the module logics of the tree use it.

#include "KSDLCoreExport.h"

#include <string>

/// \brief Opens the modules of the scene library.
///
/// Formats whose libraries are large and seldom needed (the image toolkit's
/// transform IO, VTK's mesh readers and writers) live in modules beside the
/// scene library, opened the first time a file of theirs is read or written,
/// so that a process that reads none does not load those libraries. Module
/// logics place their own first-use modules there too (they are built into
/// the same folder).
class KSDLCORE_EXPORT vtkKSDLModuleLoader
{
public:
  /// The address returned by the function \a entryName of the module
  /// \a moduleFileName (found in the folder of the scene library): the
  /// module's object, made once per process; the module stays loaded. Null,
  /// with the reason in \a error, when the module cannot be loaded.
  static void* Entry(const char* moduleFileName, const char* entryName, std::string& error);
};

#endif
