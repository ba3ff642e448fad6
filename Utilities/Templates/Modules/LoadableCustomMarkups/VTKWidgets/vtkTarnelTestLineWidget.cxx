/*
 * Picks the representation that suits the view, wires it to renderer, view node and display node,
 * and fills it with a first update. It also creates further widgets of the same type.
 */
#include "vtkTarnelTestLineWidget.h"

#include "vtkTarnelTestLineRepresentation2D.h"
#include "vtkTarnelTestLineRepresentation3D.h"

#include <vtkKSDLSliceNode.h>

#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(vtkTarnelTestLineWidget);

//----------------------------------------------------------------------------
vtkTarnelTestLineWidget::vtkTarnelTestLineWidget() = default;
vtkTarnelTestLineWidget::~vtkTarnelTestLineWidget() = default;

//----------------------------------------------------------------------------
vtkTarnelTestLineWidget* vtkTarnelTestLineWidget::CreateInstance() const
{
  if (vtkObject* made = vtkObjectFactory::CreateInstance("vtkTarnelTestLineWidget"))
  {
    // An override of an unrelated class fails this cast; it is then deleted, because the factory
    // handed over its reference.
    if (auto* widget = vtkTarnelTestLineWidget::SafeDownCast(made))
    {
      return widget;
    }
    made->Delete();
  }
  auto* widget = new vtkTarnelTestLineWidget;
  // Plain new bypasses the New macro, so the base initialisation that the macro performs is done
  // by hand.
  widget->InitializeObjectBase();
  return widget;
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineWidget::CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode,
  vtkKSDLAbstractViewNode* viewNode, vtkRenderer* renderer)
{
  vtkSmartPointer<vtkTarnelMarkupsWidgetRepresentation> representation;
  if (vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    representation = vtkSmartPointer<vtkTarnelTestLineRepresentation2D>::New();
  }
  else
  {
    representation = vtkSmartPointer<vtkTarnelTestLineRepresentation3D>::New();
  }
  this->SetRenderer(renderer);
  this->SetRepresentation(representation);
  representation->SetViewNode(viewNode);
  representation->SetMarkupsDisplayNode(displayNode);
  // This comes last because the update reads the markup through the display node set just above.
  representation->UpdateFromKSDL(nullptr, 0, nullptr);
}
