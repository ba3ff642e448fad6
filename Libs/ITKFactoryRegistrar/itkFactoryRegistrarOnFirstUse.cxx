#include "itkFactoryRegistrarOnFirstUse.h"

#include <tarnelLibraryLoader.h>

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
    // The registrar of the build and of an installation lies beside this
    // library; the toolkit keeps the factories it registers when it is
    // loaded, so it is never closed.
    const std::string path =
      tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&tarnel_itk::loadFactoryRegistrarIfAsked)) + "/" + RegistrarName;
    std::string why;
    if (tarnel::OpenLibrary(path, &why))
    {
      registrar.Loaded = true;
      return;
    }
    registrar.Error = "the image toolkit's file formats cannot be loaded: " + why;
  });
  if (error)
  {
    *error = registrar.Error;
  }
  return registrar.Loaded;
}
} // namespace tarnel_itk
