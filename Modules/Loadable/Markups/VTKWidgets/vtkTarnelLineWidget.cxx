/*
 * Draws a line markup as one segment and picks the representation that suits the kind of view.
 * CanManage accepts line nodes, CreateDefaultRepresentation connects a new representation to its
 * view, and BuildLines supplies the segment.
 */
#include "vtkTarnelLineWidget.h"

#include "vtkTarnelLineRepresentation2D.h"
#include "vtkTarnelLineRepresentation3D.h"

#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelLineWidget);

vtkTarnelLineWidget::vtkTarnelLineWidget() = default;
vtkTarnelLineWidget::~vtkTarnelLineWidget() = default;

//----------------------------------------------------------------------------
vtkTarnelLineWidget* vtkTarnelLineWidget::CreateInstance() const
{
  if (vtkObject* made = vtkObjectFactory::CreateInstance("vtkTarnelLineWidget"))
  {
    if (auto* widget = vtkTarnelLineWidget::SafeDownCast(made))
    {
      return widget;
    }
    // The factory made an object of an unrelated class; it is released here, as the caller gets a
    // different one.
    made->Delete();
  }
  auto* widget = new vtkTarnelLineWidget;
  // An object made with plain new needs this call, which vtkStandardNewMacro otherwise makes.
  widget->InitializeObjectBase();
  return widget;
}

//----------------------------------------------------------------------------
void vtkTarnelLineWidget::CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode,
  vtkKSDLAbstractViewNode* viewNode, vtkRenderer* renderer)
{
  vtkSmartPointer<vtkTarnelMarkupsWidgetRepresentation> representation;
  if (vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    representation = vtkSmartPointer<vtkTarnelLineRepresentation2D>::New();
  }
  else
  {
    representation = vtkSmartPointer<vtkTarnelLineRepresentation3D>::New();
  }
  this->SetRenderer(renderer);
  this->SetRepresentation(representation);
  representation->SetViewNode(viewNode);
  representation->SetMarkupsDisplayNode(displayNode);
  // Comes last because the update needs the renderer, view node and display node set above.
  representation->UpdateFromKSDL(nullptr, 0, nullptr);
}

//----------------------------------------------------------------------------
bool vtkTarnelLineWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsLineNode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelLineWidget::BuildLines(std::vector<Polyline>& lines)
{
  std::vector<vtkVector3d> points;
  this->GetPlacedPointsWorld(points);
  // With one placed point nothing is added; points beyond the second are ignored.
  if (points.size() >= 2)
  {
    Polyline line;
    line.Points = { points[0], points[1] };
    lines.push_back(line);
  }
}
