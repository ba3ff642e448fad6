/*
 * Gives access to the line that the owning markups widget draws in a slice view. Nothing is stored
 * here: the widget is asked again on each call.
 */
#include "vtkTarnelLineRepresentation2D.h"

#include "vtkTarnelMarkupsWidget.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelLineRepresentation2D);

//----------------------------------------------------------------------------
vtkTarnelLineRepresentation2D::vtkTarnelLineRepresentation2D() = default;
vtkTarnelLineRepresentation2D::~vtkTarnelLineRepresentation2D() = default;

//----------------------------------------------------------------------------
void vtkTarnelLineRepresentation2D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkPolyData* vtkTarnelLineRepresentation2D::GetLinePolyData()
{
  vtkTarnelMarkupsWidget* widget = this->GetMarkupsWidget();
  return widget ? widget->GetLinePolyData() : nullptr;
}

//----------------------------------------------------------------------------
const char* vtkTarnelLineRepresentation2D::GetLineColorArrayName()
{
  // Has to equal the name newColors() gives its arrays, or a lookup of the colours by this name
  // finds nothing.
  return "Colors";
}
