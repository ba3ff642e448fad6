/*
 * Opens shared libraries with dlopen and remembers, until the process ends, the handle of each
 * path and the object of each entry point. LibraryEntry looks for a finished object first, then
 * goes through OpenLocked and LibrarySymbol. Only successes are stored, so a failed step is tried
 * afresh at the next call. One mutex guards both tables; LibrarySymbol and IsLibraryLoaded use
 * neither table and take no lock.
 */
#include "tarnelLibraryLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <map>
#include <mutex>

namespace
{
std::mutex& Lock()
{
  static std::mutex lock;
  return lock;
}

/// The handles opened, by path: a library opened once is never opened (nor
/// closed) again.
std::map<std::string, void*>& Handles()
{
  static std::map<std::string, void*> handles;
  return handles;
}

/// The objects the entry points made, by path and entry.
std::map<std::string, void*>& Entries()
{
  static std::map<std::string, void*> entries;
  return entries;
}

void SetError(std::string* error, const std::string& text)
{
  if (error)
  {
    *error = text;
  }
}

// The caller must hold Lock(). The mutex is not recursive, which is why LibraryEntry calls this
// and not OpenLibrary.
void* OpenLocked(const std::string& path, std::string* error)
{
  auto known = Handles().find(path);
  if (known != Handles().end())
  {
    return known->second;
  }
  // Drops any older message, so that the text read after a failure belongs to this dlopen.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* why = dlerror();
    SetError(error, "the library " + path + " cannot be loaded" + (why ? std::string(": ") + why : std::string()));
    return nullptr;
  }
  Handles()[path] = handle;
  return handle;
}
} // namespace

namespace tarnel
{
//----------------------------------------------------------------------------
std::string FolderOfCodeAt(const void* address)
{
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
  {
    return std::string();
  }
  char resolved[PATH_MAX];
  const std::string file = realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
  const std::string::size_type slash = file.find_last_of('/');
  // "/opt/lib/a.so" gives "/opt/lib"; "/a.so" gives "/", since the slash at 0 is kept.
  return slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
}

//----------------------------------------------------------------------------
void* OpenLibrary(const std::string& path, std::string* error)
{
  std::lock_guard<std::mutex> guard(Lock());
  SetError(error, std::string());
  return OpenLocked(path, error);
}

//----------------------------------------------------------------------------
void* LibrarySymbol(void* handle, const std::string& path, const char* symbol, std::string* error)
{
  SetError(error, std::string());
  if (!handle || !symbol)
  {
    SetError(error, "the library " + path + " is not loaded");
    return nullptr;
  }
  void* address = dlsym(handle, symbol);
  if (!address)
  {
    SetError(error, "the library " + path + " has no " + symbol);
  }
  return address;
}

//----------------------------------------------------------------------------
void* LibraryEntry(const std::string& path, const char* entry, std::string* error)
{
  std::lock_guard<std::mutex> guard(Lock());
  SetError(error, std::string());
  // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
  // share a key.
  const std::string key = path + "\n" + (entry ? entry : "");
  auto made = Entries().find(key);
  if (made != Entries().end())
  {
    return made->second;
  }
  void* handle = OpenLocked(path, error);
  if (!handle)
  {
    return nullptr;
  }
  void* function = LibrarySymbol(handle, path, entry, error);
  if (!function)
  {
    return nullptr;
  }
  // Runs with the lock held, so an entry point must not call OpenLibrary or LibraryEntry itself.
  void* object = reinterpret_cast<void* (*)()>(function)();
  if (!object)
  {
    SetError(error, "the library " + path + " made no object in " + entry);
    return nullptr;
  }
  Entries()[key] = object;
  return object;
}

//----------------------------------------------------------------------------
bool IsLibraryLoaded(const std::string& path)
{
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle)
  {
    return false;
  }
  // A successful dlopen adds a reference even with RTLD_NOLOAD; this gives it back.
  dlclose(handle);
  return true;
}
} // namespace tarnel
