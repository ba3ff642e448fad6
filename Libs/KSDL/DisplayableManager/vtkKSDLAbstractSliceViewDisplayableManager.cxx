/*
 * Converts positions between a slice view's device pixels, its XYZ coordinates and RAS, and looks
 * up the slice node, composite node and slice logic the view works with. The member converters
 * only fetch the current renderer or slice node and pass them to the static overloads, which hold
 * the arithmetic and can be used without a manager. A mouse position usually goes from device to
 * XYZ first, which picks the light-box pane, and then through the slice node's XYToRAS matrix to
 * RAS.
 */
#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

#include "vtkKSDLDisplayableManagerGroup.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include <vtkNew.h>

//----------------------------------------------------------------------------
vtkKSDLAbstractSliceViewDisplayableManager::vtkKSDLAbstractSliceViewDisplayableManager() = default;

//----------------------------------------------------------------------------
vtkKSDLAbstractSliceViewDisplayableManager::~vtkKSDLAbstractSliceViewDisplayableManager() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLSliceNode* vtkKSDLAbstractSliceViewDisplayableManager::GetKSDLSliceNode() const
{
  // Cast afresh from the base's view node on each call, so the result follows a change of view
  // node.
  return vtkKSDLSliceNode::SafeDownCast(this->GetKSDLDisplayableNode());
}

//----------------------------------------------------------------------------
vtkKSDLSliceCompositeNode* vtkKSDLAbstractSliceViewDisplayableManager::GetKSDLSliceCompositeNode() const
{
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Without a layout name on the slice node there is nothing to match, and strcmp must not be
  // given null.
  if (!sliceNode || !scene || !sliceNode->GetLayoutName())
  {
    return nullptr;
  }
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int i = 0; i < count; ++i)
  {
    auto* composite = vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkKSDLSliceCompositeNode"));
    // Composite nodes without a layout name are skipped; if several carry the same name, the first
    // in scene order wins.
    if (composite && composite->GetLayoutName() && strcmp(composite->GetLayoutName(), sliceNode->GetLayoutName()) == 0)
    {
      return composite;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSliceLogic* vtkKSDLAbstractSliceViewDisplayableManager::GetSliceLogic() const
{
  vtkKSDLDisplayableManagerGroup* group = this->GetKSDLDisplayableManagerGroup();
  // Null when the manager is in no group, or when the group's view logic is of another class.
  return group ? vtkKSDLSliceLogic::SafeDownCast(group->GetViewLogic()) : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(double x, double y, double xyz[3]) const
{
  ConvertDeviceToXYZ(this->GetRenderer(), this->GetKSDLSliceNode(), x, y, xyz);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(const double ras[3], double xyz[3]) const
{
  ConvertRASToXYZ(this->GetKSDLSliceNode(), ras, xyz);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(const double xyz[3], double ras[3]) const
{
  ConvertXYZToRAS(this->GetKSDLSliceNode(), xyz, ras);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(vtkRenderer* renderer, vtkKSDLSliceNode* sliceNode,
  double x, double y, double xyz[3])
{
  // This is the fallback result too: without a renderer or slice node, or with an empty renderer,
  // the caller gets the raw device position in pane 0.
  xyz[0] = x;
  xyz[1] = y;
  xyz[2] = 0.0;
  if (!renderer || !sliceNode)
  {
    return;
  }
  // Light-box panes: a grid of viewports of equal size, row-major from the top.
  const int* size = renderer->GetSize();
  const int* origin = renderer->GetOrigin();
  // At least one row and one column, so that the divisions below are defined and a grid of 0
  // counts as a single pane.
  const int rows = std::max(1, sliceNode->GetLayoutGridRows());
  const int columns = std::max(1, sliceNode->GetLayoutGridColumns());
  const double paneWidth = static_cast<double>(size[0]) / columns;
  const double paneHeight = static_cast<double>(size[1]) / rows;
  const double localX = x - origin[0];
  const double localY = y - origin[1];
  if (paneWidth <= 0.0 || paneHeight <= 0.0)
  {
    return;
  }
  // Clamped to the grid: a position outside the renderer, as in a drag that leaves the view,
  // belongs to the nearest edge pane, and its local coordinates may then lie outside that pane.
  const int column = std::min(columns - 1, std::max(0, static_cast<int>(std::floor(localX / paneWidth))));
  // Device y grows upwards while rows count from the top, hence the flip. The -1 keeps whole
  // pixels in the right row: at height 400 with 2 rows, y = 200 gives 199 / 200, row 0, and y =
  // 199 gives 200 / 200, row 1.
  const int rowFromTop =
    std::min(rows - 1, std::max(0, static_cast<int>(std::floor((size[1] - 1 - localY) / paneHeight))));
  const int rowFromBottom = rows - 1 - rowFromTop;
  // Example: a 600 x 400 renderer at origin (0, 0) with 2 rows and 3 columns has panes of 200 x
  // 200. Device (450, 50) falls in column 2, row 1 from the top and 0 from the bottom, so XYZ is
  // (50, 50, 1 * 3 + 2 = 5).
  xyz[0] = localX - column * paneWidth;
  xyz[1] = localY - rowFromBottom * paneHeight;
  xyz[2] = rowFromTop * columns + column;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(vtkKSDLSliceNode* sliceNode, const double ras[3],
  double xyz[3])
{
  xyz[0] = xyz[1] = xyz[2] = 0.0;
  if (!sliceNode)
  {
    return;
  }
  vtkNew<vtkMatrix4x4> rasToXY;
  // The node stores only the XY to RAS direction, so the inverse is computed on every call; a
  // caller with many points pays for it each time.
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXY);
  double in[4] = { ras[0], ras[1], ras[2], 1.0 };
  double out[4];
  rasToXY->MultiplyPoint(in, out);
  // The fourth component is dropped without dividing by it, which relies on the matrix being
  // affine. Z is not rounded, so a point between two panes' planes gives a fractional value.
  xyz[0] = out[0];
  xyz[1] = out[1];
  xyz[2] = out[2];
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(vtkKSDLSliceNode* sliceNode, const double xyz[3],
  double ras[3])
{
  ras[0] = ras[1] = ras[2] = 0.0;
  if (!sliceNode)
  {
    return;
  }
  // The 1.0 makes the matrix translation apply, as it must for a position rather than a direction.
  double in[4] = { xyz[0], xyz[1], xyz[2], 1.0 };
  double out[4];
  sliceNode->GetXYToRAS()->MultiplyPoint(in, out);
  ras[0] = out[0];
  ras[1] = out[1];
  ras[2] = out[2];
}
