/*
 * Creates the widget through VTK's standard New and claims a node only when it casts to
 * vtkKSDLMarkupsFiducialNode or a class derived from it; null is refused.
 */
#include "vtkTarnelMarkupsPointListWidget.h"

#include <vtkKSDLMarkupsFiducialNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelMarkupsPointListWidget);

vtkTarnelMarkupsPointListWidget::vtkTarnelMarkupsPointListWidget() = default;
vtkTarnelMarkupsPointListWidget::~vtkTarnelMarkupsPointListWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsPointListWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsFiducialNode::SafeDownCast(node) != nullptr;
}
