/*
 * Keeps the reference a widget holds to its representation and hands over the widget's renderer
 * when a new one is set.
 */
#include "vtkKSDLAbstractWidget.h"

#include "vtkKSDLAbstractWidgetRepresentation.h"

//----------------------------------------------------------------------------
vtkKSDLAbstractWidget::vtkKSDLAbstractWidget() = default;
vtkKSDLAbstractWidget::~vtkKSDLAbstractWidget() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Representation: " << this->WidgetRep.GetPointer() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidget::SetRepresentation(vtkKSDLAbstractWidgetRepresentation* representation)
{
  // Setting the current representation again does nothing: no ModifiedEvent, and the renderer is
  // not passed on again.
  if (this->WidgetRep == representation)
  {
    return;
  }
  // The smart pointer drops its reference to the previous representation, which is deleted if
  // nothing else holds it.
  this->WidgetRep = representation;
  if (representation)
  {
    representation->SetRenderer(this->GetRenderer());
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLAbstractWidgetRepresentation* vtkKSDLAbstractWidget::GetRepresentation() const
{
  return this->WidgetRep;
}
