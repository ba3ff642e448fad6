/*
 * Remembers the renderer and view node a representation draws for, through weak pointers that keep
 * neither object alive. Both setters mark the representation modified only when the pointer really
 * changes, and leave NeedToRender as it was. UpdateFromKSDL is empty here, so following node
 * changes is up to subclasses.
 */
#include "vtkKSDLAbstractWidgetRepresentation.h"

#include <vtkKSDLAbstractViewNode.h>

#include <vtkRenderer.h>

//----------------------------------------------------------------------------
vtkKSDLAbstractWidgetRepresentation::vtkKSDLAbstractWidgetRepresentation()
{
  // Drawn by the widget's rules, never picked by the view's pickers.
  this->PickableOff();
}

//----------------------------------------------------------------------------
vtkKSDLAbstractWidgetRepresentation::~vtkKSDLAbstractWidgetRepresentation() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidgetRepresentation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NeedToRender: " << this->NeedToRender << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidgetRepresentation::SetRenderer(vtkRenderer* renderer)
{
  // Null is accepted and detaches the representation; a repeated value sends no ModifiedEvent.
  if (this->Renderer != renderer)
  {
    this->Renderer = renderer;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLAbstractWidgetRepresentation::GetRenderer()
{
  // Null before a renderer is set, and again once the renderer is destroyed, so callers must
  // check.
  return this->Renderer;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidgetRepresentation::SetViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  if (this->ViewNode != viewNode)
  {
    // Takes no reference: the view node's lifetime stays with its other holders.
    this->ViewNode = viewNode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* vtkKSDLAbstractWidgetRepresentation::GetViewNode()
{
  return this->ViewNode;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractWidgetRepresentation::UpdateFromKSDL(vtkKSDLNode*, unsigned long, void*) {}
