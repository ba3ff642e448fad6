/*
 * Defines New(), which lets a registered VTK object factory supply the instance.
 */
#include "vtkTarnelDataModuleLogic.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelDataModuleLogic);
