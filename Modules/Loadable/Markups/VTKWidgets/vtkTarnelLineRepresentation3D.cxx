/*
 * Gives access to the line that the owning markups widget draws in a 3D view. Nothing is stored
 * here: the widget is asked again on each call.
 */
#include "vtkTarnelLineRepresentation3D.h"

#include "vtkTarnelMarkupsWidget.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelLineRepresentation3D);

//----------------------------------------------------------------------------
vtkTarnelLineRepresentation3D::vtkTarnelLineRepresentation3D() = default;
vtkTarnelLineRepresentation3D::~vtkTarnelLineRepresentation3D() = default;

//----------------------------------------------------------------------------
void vtkTarnelLineRepresentation3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkPolyData* vtkTarnelLineRepresentation3D::GetLinePolyData()
{
  vtkTarnelMarkupsWidget* widget = this->GetMarkupsWidget();
  return widget ? widget->GetLinePolyData() : nullptr;
}

//----------------------------------------------------------------------------
const char* vtkTarnelLineRepresentation3D::GetLineColorArrayName()
{
  // Has to equal the name newColors() gives its arrays, or a lookup of the colours by this name
  // finds nothing.
  return "Colors";
}
