#include "vtkToolkitBridgeImageIOFactoryRegistration.h"
#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtkObjectFactory.h>

#include "itkFactoryRegistrarFormats.h"
#include "itkFactoryRegistrarOnFirstUse.h"

#include <tarnelLibraryLoader.h>

#include <atomic>
#include <cstring>
#include <mutex>

vtkStandardNewMacro(vtkToolkitBridgeImageIOFactoryRegistration);

TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_BRIDGE_FORMATS)

namespace
{
const char* const OnDemandModuleName = "libvtkToolkitBridgeOnDemandFormats.so";

struct OnDemandModule
{
  std::once_flag Once;
  /// Set once the module's factories are registered.
  std::atomic<vtkToolkitBridgeOnDemandFormats*> Formats{ nullptr };
  std::string Error;
};

OnDemandModule& Module()
{
  static OnDemandModule module;
  return module;
}

} // namespace

//----------------------------------------------------------------------------
vtkToolkitBridgeOnDemandFormats* vtkToolkitBridgeLoadOnDemandFormats(std::string& error)
{
  // The common formats come first, whoever registers first.
  vtkToolkitBridgeImageIOFactoryRegistration::RegisterCommonFactories();
  // A process that loads the formats of every Tarnel process on first use
  // (the application) loads them now, so that their order comes first: the
  // registrar puts its formats ahead of the common ones registered before it.
  tarnel_itk::loadFactoryRegistrarIfAsked();
  OnDemandModule& module = Module();
  std::call_once(module.Once, [&module]() {
    // The module of the build and of an installation lies beside this
    // library; the toolkit keeps the factories it registers, so it is never
    // closed.
    const std::string folder = tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&vtkToolkitBridgeLoadOnDemandFormats));
    const std::string path = folder.empty() ? std::string(OnDemandModuleName) : folder + "/" + OnDemandModuleName;
    vtkToolkitBridgeOnDemandFormats* formats = static_cast<vtkToolkitBridgeOnDemandFormats*>(
      tarnel::LibraryEntry(path, VTK_TOOLKIT_BRIDGE_ON_DEMAND_FORMATS_ENTRY, &module.Error));
    if (!formats)
    {
      return;
    }
    formats->RegisterFactories();
    module.Formats = formats;
  });
  error = module.Error;
  return module.Formats;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeIsDicomImageIO(const itk::ImageIOBase* io)
{
  return io && std::strcmp(io->GetNameOfClass(), "GDCMImageIO") == 0;
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeImageIOFactoryRegistration::RegisterCommonFactories()
{
  static std::once_flag once;
  std::call_once(once, []() {
    // The formats of every Tarnel process (the application's registrar, on
    // first use) are not loaded for these: none of the registrar's formats
    // that come before them claims a file of theirs (each goes by its own
    // extensions), so a file read or written with one of these is handled as
    // with the whole order. The registrar is loaded with the other formats.
    try
    {
      // The first factory whose IO accepts a file wins; the formats of the
      // on-demand module follow these (ITKFormats.cmake).
      TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_BRIDGE_FORMATS);
    }
    catch (...)
    {
      // Registration only fails when ITK itself is broken; readers then report
      // that no IO can read the file.
    }
  });
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageIOFactoryRegistration::RegisterOnDemandFactories(std::string* error)
{
  std::string why;
  const bool loaded = vtkToolkitBridgeLoadOnDemandFormats(why) != nullptr;
  if (error)
  {
    *error = why;
  }
  return loaded;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered()
{
  return Module().Formats.load() != nullptr;
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeImageIOFactoryRegistration::RegisterFactories()
{
  RegisterCommonFactories();
  RegisterOnDemandFactories();
}
