/*
 * Registers three displayable manager classes by name, each with a function that creates an
 * instance. A constant with a constructor runs the registration during the library's static
 * initialisation, so loading the library is enough; the exported function can also be called
 * directly.
 */
#include "vtkTarnelTransformsModuleKSDLDisplayableManager.h"

#include "vtkKSDLLinearTransformsDisplayableManager.h"
#include "vtkKSDLTransformsDisplayableManager2D.h"
#include "vtkKSDLTransformsDisplayableManager3D.h"

#include <vtkKSDLDisplayableManagerGroup.h>

namespace
{
template <typename Manager>
vtkKSDLAbstractDisplayableManager* newManager()
{
  // New() returns an object holding one reference, and that reference passes to whoever calls this
  // function through the registry.
  return Manager::New();
}

/// Enters the managers into the class registry when the library is loaded.
struct RegisterTransformsDisplayableManagers
{
  RegisterTransformsDisplayableManagers() { vtkTarnelTransformsModuleKSDLDisplayableManager_AutoInit_Construct(); }
};
const RegisterTransformsDisplayableManagers registerTransformsDisplayableManagers;
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelTransformsModuleKSDLDisplayableManager_AutoInit_Construct()
{
  vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLTransformsDisplayableManager2D",
    &newManager<vtkKSDLTransformsDisplayableManager2D>);
  vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLTransformsDisplayableManager3D",
    &newManager<vtkKSDLTransformsDisplayableManager3D>);
  vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLLinearTransformsDisplayableManager",
    &newManager<vtkKSDLLinearTransformsDisplayableManager>);
}
