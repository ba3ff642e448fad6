#include "vtkKSDLModuleLoader_p.h"

#include <vtksys/SystemTools.hxx>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace
{
struct LoadedEntry
{
  void* Object = nullptr;
  std::string Error;
};
} // namespace

//----------------------------------------------------------------------------
void* vtkKSDLModuleLoader::Entry(const char* moduleFileName, const char* entryName, std::string& error)
{
  static std::mutex mutex;
  static std::map<std::string, LoadedEntry> entries;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string key = std::string(moduleFileName) + "/" + entryName;
  auto known = entries.find(key);
  if (known == entries.end())
  {
    LoadedEntry& loaded = entries[key];
    // The modules lie beside this library, in the build tree as installed.
    std::string path = moduleFileName;
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&vtkKSDLModuleLoader::Entry), &info) && info.dli_fname)
    {
      path = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::GetRealPath(info.dli_fname)) + "/" + path;
    }
    // Never closed: objects of the module outlive any caller.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
      const char* why = dlerror();
      loaded.Error = "the module " + path + " cannot be loaded" + (why ? std::string(": ") + why : "");
    }
    else
    {
      auto entry = reinterpret_cast<void* (*)()>(dlsym(handle, entryName));
      loaded.Object = entry ? entry() : nullptr;
      if (!loaded.Object)
      {
        loaded.Error = "the module " + path + " has no entry " + entryName;
      }
    }
    known = entries.find(key);
  }
  error = known->second.Error;
  return known->second.Object;
}
