/*
 * Takes the glyph size from the widget that owns the representation, so shapes drawn beside the
 * control points match them.
 */
#include "vtkTarnelMarkupsWidgetRepresentation3D.h"

#include "vtkTarnelMarkupsWidget.h"

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidgetRepresentation3D::vtkTarnelMarkupsWidgetRepresentation3D() = default;
vtkTarnelMarkupsWidgetRepresentation3D::~vtkTarnelMarkupsWidgetRepresentation3D() = default;

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
double vtkTarnelMarkupsWidgetRepresentation3D::GetControlPointRadius(const double* world)
{
  vtkTarnelMarkupsWidget* widget = this->GetMarkupsWidget();
  // Half of the diameter in world units, so a 3 mm glyph gives 1.5; a representation without a
  // widget reports 1.0.
  return widget ? 0.5 * widget->GetGlyphDiameterWorld(world) : 1.0;
}
