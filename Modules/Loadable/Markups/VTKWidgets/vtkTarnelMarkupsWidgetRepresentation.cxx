/*
 * Ties a markup's widget in one view to the nodes it draws, and answers subclasses' questions
 * about visibility and point positions without drawing anything itself. The widget is the first
 * source: it gives the markups node, the renderer and the world-to-display conversion.
 * UpdateFromKSDL keeps the display node's markups node as the fallback for when there is no widget
 * or the widget has no node. The position query therefore checks what it needs on each call and
 * fails when the widget or its view is gone.
 */
#include "vtkTarnelMarkupsWidgetRepresentation.h"

#include "vtkTarnelMarkupsWidget.h"

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>

#include <vtkRenderer.h>

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidgetRepresentation::vtkTarnelMarkupsWidgetRepresentation() = default;
vtkTarnelMarkupsWidgetRepresentation::~vtkTarnelMarkupsWidgetRepresentation() = default;

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation::SetMarkupsDisplayNode(vtkKSDLMarkupsDisplayNode* displayNode)
{
  if (this->MarkupsDisplayNode != displayNode)
  {
    // The markups node kept from the previous display node stays until the next UpdateFromKSDL, so
    // a change here has to be followed by an update.
    this->MarkupsDisplayNode = displayNode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* vtkTarnelMarkupsWidgetRepresentation::GetMarkupsDisplayNode()
{
  return this->MarkupsDisplayNode;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode* vtkTarnelMarkupsWidgetRepresentation::GetMarkupsNode()
{
  if (this->MarkupsWidget && this->MarkupsWidget->GetMarkupsNode())
  {
    return this->MarkupsWidget->GetMarkupsNode();
  }
  return this->MarkupsNode;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation::SetMarkupsWidget(vtkTarnelMarkupsWidget* widget)
{
  this->MarkupsWidget = widget;
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget* vtkTarnelMarkupsWidgetRepresentation::GetMarkupsWidget()
{
  return this->MarkupsWidget;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidgetRepresentation::IsDisplayable()
{
  // The widget is tested separately because GetMarkupsNode can succeed without one, through the
  // kept node. The order matters too: the widget must be known to exist before its renderer and
  // visibility are asked for.
  return this->GetMarkupsNode() && this->MarkupsDisplayNode && this->MarkupsWidget &&
         this->MarkupsWidget->GetRenderer() && this->MarkupsWidget->IsVisibleInView();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidgetRepresentation::GetNthControlPointDisplayPosition(int n, double position[2])
{
  vtkKSDLMarkupsNode* node = this->GetMarkupsNode();
  vtkRenderer* renderer = this->MarkupsWidget ? this->MarkupsWidget->GetRenderer() : nullptr;
  // On failure the caller's position array is left as it was.
  if (!node || !renderer || n < 0 || n >= node->GetNumberOfControlPoints())
  {
    return false;
  }
  double world[3];
  node->GetNthControlPointPositionWorld(n, world);
  double display[2];
  this->MarkupsWidget->WorldToDisplay(world, display);
  // Viewport coordinates, at the centre of the pixel the way the markup is
  // drawn.
  const int* origin = renderer->GetOrigin();
  // Display coordinates count from the window's corner and the renderer's origin is taken off:
  // with an origin of 300, display x 310 gives 10.5.
  position[0] = display[0] - origin[0] + 0.5;
  position[1] = display[1] - origin[1] + 0.5;
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation::UpdateFromKSDL(vtkKSDLNode*, unsigned long, void*)
{
  // A null display node, or a displayable node of another class, clears the kept node.
  this->MarkupsNode = this->MarkupsDisplayNode
                        ? vtkKSDLMarkupsNode::SafeDownCast(this->MarkupsDisplayNode->GetDisplayableNode())
                        : nullptr;
}

//----------------------------------------------------------------------------
int vtkTarnelMarkupsWidgetRepresentation::RenderOpaqueGeometry(vtkViewport*)
{
  return 0;
}

int vtkTarnelMarkupsWidgetRepresentation::RenderTranslucentPolygonalGeometry(vtkViewport*)
{
  return 0;
}

int vtkTarnelMarkupsWidgetRepresentation::RenderOverlay(vtkViewport*)
{
  return 0;
}

// The renderer asks this before the translucent pass, so a subclass with translucent actors has to
// override it along with that pass.
vtkTypeBool vtkTarnelMarkupsWidgetRepresentation::HasTranslucentPolygonalGeometry()
{
  return 0;
}

void vtkTarnelMarkupsWidgetRepresentation::ReleaseGraphicsResources(vtkWindow*) {}
