#include "vtkKSDLModuleLoader_p.h"

#include <tarnelLibraryLoader.h>

//----------------------------------------------------------------------------
void* vtkKSDLModuleLoader::Entry(const char* moduleFileName, const char* entryName, std::string& error)
{
  // The modules lie beside this library, in the build tree as installed;
  // the folder is found once (every model and transform file read asks).
  static const std::string folder = tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&vtkKSDLModuleLoader::Entry));
  const std::string path = folder.empty() ? std::string(moduleFileName) : folder + "/" + moduleFileName;
  return tarnel::LibraryEntry(path, entryName, &error);
}
