/*
 * Keeps one process-wide factory alive for as long as code that uses it is loaded. The header puts
 * a static initializer object in each translation unit that includes it; their constructors and
 * destructors count up and down in initializeCount, the first creating the instance and the last
 * releasing it. New() and GetInstance() hand out that same object and differ only in who owns the
 * reference.
 */
#include "vtkKSDLSliceViewDisplayableManagerFactory.h"

#include <vtkObjectFactory.h>

namespace
{
// Both variables have constant initial values, so they are set before any initializer object's
// constructor runs, whichever translation unit comes first.
unsigned int initializeCount = 0;
vtkKSDLSliceViewDisplayableManagerFactory* instance = nullptr;
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactoryInitialize::vtkKSDLSliceViewDisplayableManagerFactoryInitialize()
{
  if (0 == initializeCount++)
  {
    vtkKSDLSliceViewDisplayableManagerFactory::classInitialize();
  }
}

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactoryInitialize::~vtkKSDLSliceViewDisplayableManagerFactoryInitialize()
{
  if (0 == --initializeCount)
  {
    vtkKSDLSliceViewDisplayableManagerFactory::classFinalize();
  }
}

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactory* vtkKSDLSliceViewDisplayableManagerFactory::New()
{
  vtkKSDLSliceViewDisplayableManagerFactory* factory = GetInstance();
  if (factory)
  {
    // The extra reference belongs to the caller, whose Delete() then leaves the singleton's own
    // reference in place.
    factory->Register(nullptr);
  }
  return factory;
}

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactory* vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()
{
  if (!instance)
  {
    instance = new vtkKSDLSliceViewDisplayableManagerFactory;
    // An object made with plain new has to run this VTK set-up step itself.
    instance->InitializeObjectBase();
  }
  return instance;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewDisplayableManagerFactory::classInitialize()
{
  GetInstance();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewDisplayableManagerFactory::classFinalize()
{
  if (instance)
  {
    // This drops the singleton's own reference; holders of others keep the object alive.
    instance->Delete();
    instance = nullptr;
  }
}

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactory::vtkKSDLSliceViewDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
vtkKSDLSliceViewDisplayableManagerFactory::~vtkKSDLSliceViewDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
void vtkKSDLSliceViewDisplayableManagerFactory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
