/*
 * Supplies the minimum a VTK logic class needs: a New() that asks the object factory first,
 * defaulted construction and destruction, and printing left to the base class.
 */
#include "vtkTarnelTextsLogic.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelTextsLogic);

//----------------------------------------------------------------------------
vtkTarnelTextsLogic::vtkTarnelTextsLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelTextsLogic::~vtkTarnelTextsLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTextsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
