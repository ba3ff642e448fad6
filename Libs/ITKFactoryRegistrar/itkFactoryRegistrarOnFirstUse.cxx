#include "itkFactoryRegistrarOnFirstUse.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>

namespace
{
const char* const RegistrarName = "libITKFactoryRegistrar.so";

struct Registrar
{
  std::atomic<bool> Asked{ false };
  std::once_flag Once;
  bool Loaded = false;
  std::string Error;
};

Registrar& TheRegistrar()
{
  static Registrar registrar;
  return registrar;
}

/// The folder of this library (links followed), with its trailing slash: the
/// registrar of the build and of an installation lies beside it.
std::string LibraryFolder()
{
  Dl_info info;
  char real[PATH_MAX];
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname && realpath(info.dli_fname, real))
  {
    const std::string path = real;
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos)
    {
      return path.substr(0, slash + 1);
    }
  }
  return std::string();
}
} // namespace

namespace tarnel_itk
{
void loadFactoryRegistrarOnFirstUse()
{
  TheRegistrar().Asked = true;
}

bool loadFactoryRegistrarIfAsked(std::string* error)
{
  Registrar& registrar = TheRegistrar();
  if (!registrar.Asked)
  {
    if (error)
    {
      error->clear();
    }
    return true;
  }
  std::call_once(registrar.Once, [&registrar]() {
    const std::string path = LibraryFolder() + RegistrarName;
    // Never closed: the toolkit keeps the factories that the registrar
    // registers when it is loaded.
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
      registrar.Loaded = true;
      return;
    }
    const char* why = dlerror();
    registrar.Error = "the image toolkit's file formats (" + path + ") cannot be loaded" +
      (why ? std::string(": ") + why : std::string());
  });
  if (error)
  {
    *error = registrar.Error;
  }
  return registrar.Loaded;
}
} // namespace tarnel_itk
