/*
 * Offers MGHImageIO to the toolkit's object factory: the constructor files the override, and a
 * guarded function puts one factory into the process-wide registry.
 */
#include "itkMGHImageIOFactory.h"

#include "itkMGHImageIO.h"

#include <itkVersion.h>

#include <mutex>

namespace itk
{
//----------------------------------------------------------------------------
MGHImageIOFactory::MGHImageIOFactory()
{
  // The first name is the key the toolkit asks for when it looks for image readers; with another
  // string this reader would not be found.
  this->RegisterOverride("itkImageIOBase", "itkMGHImageIO", "MGH Image IO", true,
    CreateObjectFunction<MGHImageIO>::New());
}

//----------------------------------------------------------------------------
MGHImageIOFactory::~MGHImageIOFactory() = default;

//----------------------------------------------------------------------------
const char* MGHImageIOFactory::GetITKSourceVersion() const
{
  // Fixed at compile time: the version of the toolkit headers built against, not of the library
  // loaded.
  return ITK_SOURCE_VERSION;
}

//----------------------------------------------------------------------------
const char* MGHImageIOFactory::GetDescription() const
{
  return "MGH ImageIO Factory, reads MGH volumes (.mgh, .mgz, .mgh.gz)";
}

//----------------------------------------------------------------------------
void MGHImageIOFactory::RegisterOneFactory()
{
  MGHImageIOFactory::Pointer factory = MGHImageIOFactory::New();
  // The registry takes its own reference, so the factory outlives this local pointer.
  ObjectFactoryBase::RegisterFactoryInternal(factory);
}

//----------------------------------------------------------------------------
void MGHImageIOFactoryRegister__Private()
{
  static std::once_flag once;
  // Concurrent callers wait until the first registration is done; calling RegisterOneFactory
  // directly bypasses this guard.
  std::call_once(once, []() { MGHImageIOFactory::RegisterOneFactory(); });
}
} // namespace itk
