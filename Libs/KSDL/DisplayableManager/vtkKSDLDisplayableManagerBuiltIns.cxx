#include "vtkKSDLDisplayableManagerBuiltIns.h"

#include "vtkKSDLModelDisplayableManager.h"
#include "vtkKSDLViewDisplayableManager.h"

namespace
{
template <class T>
vtkKSDLAbstractDisplayableManager* newManager()
{
  return T::New();
}
}

#define KSDL_ADD_MANAGER(add, name) add(#name, &newManager<name>)

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerBuiltIns::Register(const Adder& add)
{
  KSDL_ADD_MANAGER(add, vtkKSDLModelDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLViewDisplayableManager);
}
