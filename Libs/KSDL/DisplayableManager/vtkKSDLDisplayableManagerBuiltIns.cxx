/*
 * Passes the caller a class name and a factory function for each built-in displayable manager,
 * without creating any manager itself.
 */
#include "vtkKSDLDisplayableManagerBuiltIns.h"

#include "vtkKSDLCameraDisplayableManager.h"
#include "vtkKSDLCrosshairDisplayableManager.h"
#include "vtkKSDLCrosshairDisplayableManager3D.h"
#include "vtkKSDLModelDisplayableManager.h"
#include "vtkKSDLModelSliceDisplayableManager.h"
#include "vtkKSDLOrientationMarkerDisplayableManager.h"
#include "vtkKSDLRulerDisplayableManager.h"
#include "vtkKSDLScalarBarDisplayableManager.h"
#include "vtkKSDLThreeDReformatDisplayableManager.h"
#include "vtkKSDLThreeDSliceEdgeDisplayableManager.h"
#include "vtkKSDLVolumeGlyphSliceDisplayableManager.h"
#include "vtkKSDLVolumeSliceDisplayableManager.h"
#include "vtkKSDLViewDisplayableManager.h"

namespace
{
// Gives the managers' New() functions one common signature that returns the abstract base, so
// their addresses can be passed to the same Adder. The caller of the factory owns the reference,
// as with New() itself.
template <class T>
vtkKSDLAbstractDisplayableManager* newManager()
{
  return T::New();
}
} // namespace

// The name string and the factory come from the same token, so they can't drift apart; renaming a
// class therefore also changes its registered name.
#define KSDL_ADD_MANAGER(add, name) add(#name, &newManager<name>)

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerBuiltIns::Register(const Adder& add)
{
  // Adding a manager takes its header above and a line here.
  KSDL_ADD_MANAGER(add, vtkKSDLCameraDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLCrosshairDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLCrosshairDisplayableManager3D);
  KSDL_ADD_MANAGER(add, vtkKSDLModelDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLModelSliceDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLOrientationMarkerDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLRulerDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLScalarBarDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLThreeDReformatDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLThreeDSliceEdgeDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLVolumeGlyphSliceDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLVolumeSliceDisplayableManager);
  KSDL_ADD_MANAGER(add, vtkKSDLViewDisplayableManager);
}
