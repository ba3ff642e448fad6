#include "vtkTarnelColorLogic.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelColorLogic);

//----------------------------------------------------------------------------
vtkTarnelColorLogic::vtkTarnelColorLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelColorLogic::~vtkTarnelColorLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelColorLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
