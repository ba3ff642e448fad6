#ifndef vtkTarnelTransformsModuleKSDLDisplayableManager_h
#define vtkTarnelTransformsModuleKSDLDisplayableManager_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

/// Enters the transforms displayable managers
/// (vtkKSDLTransformsDisplayableManager2D, vtkKSDLTransformsDisplayableManager3D
/// and vtkKSDLLinearTransformsDisplayableManager) into the displayable
/// manager class registry, so that the view factories can create them by
/// name. Done once when the library is loaded; calling it again enters them
/// again and changes nothing else.
extern "C" VTKTARNELTRANSFORMSMODULEKSDLDISPLAYABLEMANAGER_EXPORT void
vtkTarnelTransformsModuleKSDLDisplayableManager_AutoInit_Construct();

#endif
