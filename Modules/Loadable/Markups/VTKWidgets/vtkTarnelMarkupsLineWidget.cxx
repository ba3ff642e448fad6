/*
 * Accepts line nodes and draws the segment between the first two placed points, leaving everything
 * else to the base class.
 */
#include "vtkTarnelMarkupsLineWidget.h"

#include <vtkKSDLMarkupsLineNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelMarkupsLineWidget);

vtkTarnelMarkupsLineWidget::vtkTarnelMarkupsLineWidget() = default;
vtkTarnelMarkupsLineWidget::~vtkTarnelMarkupsLineWidget() = default;

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLineWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return vtkKSDLMarkupsLineNode::SafeDownCast(node) != nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLineWidget::BuildLines(std::vector<Polyline>& lines)
{
  std::vector<vtkVector3d> points;
  this->GetPlacedPointsWorld(points);
  // With fewer than two points nothing is appended, and the list keeps what it already held.
  if (points.size() >= 2)
  {
    Polyline line;
    line.Points = { points[0], points[1] };
    lines.push_back(line);
  }
}
