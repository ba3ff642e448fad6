/*
 * Manages the lifetime of the single factory object for 3D views. Static initializer objects count
 * themselves in and out: the first creates the instance through classInitialize, the last releases
 * it through classFinalize. GetInstance also creates it on demand.
 */
#include "vtkKSDLThreeDViewDisplayableManagerFactory.h"

#include <vtkObjectFactory.h>

namespace
{
// Both variables have constant initial values and are therefore set before any initializer
// object's constructor runs, whichever translation unit comes first.
unsigned int initializeCount = 0;
vtkKSDLThreeDViewDisplayableManagerFactory* instance = nullptr;
} // namespace

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactoryInitialize::vtkKSDLThreeDViewDisplayableManagerFactoryInitialize()
{
  if (0 == initializeCount++)
  {
    vtkKSDLThreeDViewDisplayableManagerFactory::classInitialize();
  }
}

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactoryInitialize::~vtkKSDLThreeDViewDisplayableManagerFactoryInitialize()
{
  if (0 == --initializeCount)
  {
    vtkKSDLThreeDViewDisplayableManagerFactory::classFinalize();
  }
}

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactory* vtkKSDLThreeDViewDisplayableManagerFactory::New()
{
  vtkKSDLThreeDViewDisplayableManagerFactory* factory = GetInstance();
  if (factory)
  {
    // The caller gets a reference of its own, so the usual Delete after New leaves the singleton's
    // reference intact.
    factory->Register(nullptr);
  }
  return factory;
}

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactory* vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()
{
  if (!instance)
  {
    instance = new vtkKSDLThreeDViewDisplayableManagerFactory;
    // Completes the set-up of a VTK object made with plain new instead of the standard New macro.
    instance->InitializeObjectBase();
  }
  return instance;
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewDisplayableManagerFactory::classInitialize()
{
  GetInstance();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewDisplayableManagerFactory::classFinalize()
{
  if (instance)
  {
    // Gives up the singleton's own reference; the object lives on while others hold one. Clearing
    // the pointer keeps GetInstance from returning a deleted object.
    instance->Delete();
    instance = nullptr;
  }
}

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactory::vtkKSDLThreeDViewDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
vtkKSDLThreeDViewDisplayableManagerFactory::~vtkKSDLThreeDViewDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewDisplayableManagerFactory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
