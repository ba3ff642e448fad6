/*
 * Adds one flag to a coded entry: printing, copying and resetting each let the superclass handle
 * the code first, then treat the flag.
 */
#include "vtkTarnelTerminologyCategory.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelTerminologyCategory);

//----------------------------------------------------------------------------
void vtkTarnelTerminologyCategory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ShowAnatomy: " << this->ShowAnatomy << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyCategory::Copy(vtkCodedEntry* other)
{
  this->Superclass::Copy(other);
  vtkTarnelTerminologyCategory* category = vtkTarnelTerminologyCategory::SafeDownCast(other);
  // The cast yields null for a plain coded entry, so an earlier true is cleared rather than kept.
  this->SetShowAnatomy(category ? category->ShowAnatomy : false);
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyCategory::Initialize()
{
  this->Superclass::Initialize();
  // Through the setter, modified time changes only if the flag was true.
  this->SetShowAnatomy(false);
}
