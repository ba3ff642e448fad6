/*
 * Turns mouse and key events over a slice view into changes of the slice, the background volume's
 * window/level and the crosshair. A button press goes through StartAction, which records the press
 * position and the state to be changed; OnMouseMoveDefault then works out new values from that
 * record, and EndAction closes the drag on release. Action tells these steps which drag is running
 * and is NoAction between drags. Wheel and arrow keys act at once without a drag. Positions pass
 * through GetRASAtDisplayPosition, which needs a slice logic with a slice node, so SetSliceLogic
 * has to come first.
 */
#include "vtkKSDLSliceViewInteractorStyle.h"

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"
#include "vtkKSDLCrosshairDisplayableManager.h"
#include "vtkKSDLDisplayableManagerGroup.h"
#include "vtkKSDLWindowLevelWidget.h"

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLInteractionNode.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

vtkStandardNewMacro(vtkKSDLSliceViewInteractorStyle);

//----------------------------------------------------------------------------
vtkKSDLSliceViewInteractorStyle::vtkKSDLSliceViewInteractorStyle()
{
  this->StartSliceToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
  this->StartXYToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
  // The outline of the window/level region while it is dragged.
  vtkNew<vtkPolyData> outline;
  vtkNew<vtkPoints> points;
  points->SetNumberOfPoints(4);
  outline->SetPoints(points);
  vtkNew<vtkCellArray> lines;
  // The first point is repeated at the end because a polyline cell does not close itself.
  const vtkIdType loop[5] = { 0, 1, 2, 3, 0 };
  lines->InsertNextCell(5, loop);
  outline->SetLines(lines);
  vtkNew<vtkPolyDataMapper2D> mapper;
  mapper->SetInputData(outline);
  this->RegionActor->SetMapper(mapper);
  this->RegionActor->GetProperty()->SetColor(1.0, 1.0, 0.0);
  this->RegionActor->GetProperty()->SetLineWidth(1.0);
  // Picking must find what lies under the outline, not the outline.
  this->RegionActor->PickableOff();
}

//----------------------------------------------------------------------------
vtkKSDLSliceViewInteractorStyle::~vtkKSDLSliceViewInteractorStyle() = default;

//----------------------------------------------------------------------------
int vtkKSDLSliceViewInteractorStyle::GetWindowLevelRegionMode()
{
  // Returns the rectangle mode chosen for window/level adjustment, or -1 when a left drag should
  // not draw a region. The slice node's own interaction node is asked first and the scene's
  // singleton is the fallback, so a view can differ from the rest of the application.
  vtkKSDLScene* scene = this->SliceLogic ? this->SliceLogic->GetKSDLScene() : nullptr;
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  vtkKSDLInteractionNode* interaction = sliceNode ? sliceNode->GetInteractionNode() : nullptr;
  if (!interaction && scene)
  {
    interaction = vtkKSDLInteractionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLInteractionNodeSingleton"));
  }
  if (!interaction || interaction->GetCurrentInteractionMode() != vtkKSDLInteractionNode::AdjustWindowLevel)
  {
    return -1;
  }
  const int mode =
    vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString(interaction->GetAttribute("AdjustWindowLevelMode"));
  return mode == vtkKSDLWindowLevelWidget::ModeRectangle || mode == vtkKSDLWindowLevelWidget::ModeRectangleCentered
           ? mode
           : -1;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::GetWindowLevelRegion(int region[4])
{
  // Gives the region as xmin, ymin, xmax, ymax in display pixels, whichever way the mouse was
  // dragged. With a press at (100, 50) and the mouse at (90, 70), the plain mode gives 90, 50,
  // 100, 70 and the centred mode 90, 30, 110, 70. Without an interactor the press point stands in
  // for the mouse, which yields an empty region.
  const int* position = this->Interactor ? this->Interactor->GetEventPosition() : this->StartPosition;
  if (this->RegionMode == vtkKSDLWindowLevelWidget::ModeRectangleCentered)
  {
    // The click is the centre: the region reaches as far on the other side.
    const int dx = std::abs(position[0] - this->StartPosition[0]);
    const int dy = std::abs(position[1] - this->StartPosition[1]);
    region[0] = this->StartPosition[0] - dx;
    region[1] = this->StartPosition[1] - dy;
    region[2] = this->StartPosition[0] + dx;
    region[3] = this->StartPosition[1] + dy;
    return;
  }
  region[0] = std::min(this->StartPosition[0], position[0]);
  region[1] = std::min(this->StartPosition[1], position[1]);
  region[2] = std::max(this->StartPosition[0], position[0]);
  region[3] = std::max(this->StartPosition[1], position[1]);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::UpdateRegionFeedback()
{
  int region[4];
  this->GetWindowLevelRegion(region);
  // The mapper's input is the polydata built in the constructor, so moving its four points is
  // enough. They go round the rectangle in the order the line cell joins them; another order would
  // draw crossing lines.
  vtkPolyData* outline = vtkPolyData::SafeDownCast(this->RegionActor->GetMapper()->GetInputDataObject(0, 0));
  vtkPoints* points = outline->GetPoints();
  points->SetPoint(0, region[0], region[1], 0.0);
  points->SetPoint(1, region[2], region[1], 0.0);
  points->SetPoint(2, region[2], region[3], 0.0);
  points->SetPoint(3, region[0], region[3], 0.0);
  // SetPoint does not mark the points as changed, so without this call the mapper could go on
  // drawing the previous rectangle.
  points->Modified();
  if (this->Interactor)
  {
    this->Interactor->Render();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLSliceViewInteractorStyle::ApplyWindowLevelRegion()
{
  // Sets window and level from the lowest and highest voxel value under the region, sampling one
  // voxel per display pixel. Returns false and leaves the display node alone when there is no
  // image, the region is empty or no pixel falls on the volume.
  vtkKSDLScalarVolumeDisplayNode* display = this->GetBackgroundDisplayNode();
  vtkKSDLVolumeNode* volume = this->SliceLogic->GetBackgroundLayer()->GetVolumeNode();
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!display || !image || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  int region[4];
  this->GetWindowLevelRegion(region);
  // A click without a drag, or a drag along a single row or column, has no area and changes
  // nothing.
  if (region[2] <= region[0] || region[3] <= region[1])
  {
    return false;
  }
  // The voxels under each pixel of the region, in the volume's grid.
  vtkNew<vtkMatrix4x4> rasToIJK;
  volume->GetRASToIJKMatrix(rasToIJK);
  int extent[6];
  image->GetExtent(extent);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  // A volume under a transform is shown where the transform puts it.
  vtkNew<vtkGeneralTransform> worldToVolume;
  // Without a parent transform worldToVolume stays the identity, so the loop below needs no
  // separate case.
  if (vtkKSDLTransformNode* parent = volume->GetParentTransformNode())
  {
    parent->GetTransformFromWorld(worldToVolume);
  }
  // The limits start reversed, so that the first voxel found replaces both and low > high
  // afterwards means none was found.
  double low = VTK_DOUBLE_MAX;
  double high = VTK_DOUBLE_MIN;
  for (int y = region[1]; y <= region[3]; ++y)
  {
    for (int x = region[0]; x <= region[2]; ++x)
    {
      // The conversions write the first three elements; the fourth has to stay 1 here and in
      // local, or the matrix product would lose its translation.
      double ras[4] = { 0, 0, 0, 1 };
      int pane = 0;
      if (!this->GetRASAtDisplayPosition(x, y, ras, pane))
      {
        return false;
      }
      double local[4] = { 0, 0, 0, 1 };
      worldToVolume->TransformPoint(ras, local);
      double ijk[4];
      rasToIJK->MultiplyPoint(local, ijk);
      int index[3];
      bool inside = true;
      for (int i = 0; i < 3; ++i)
      {
        // The nearest voxel is taken, without interpolation: 12.6 becomes index 13. The index is
        // then tested against the image extent, which need not start at 0.
        index[i] = static_cast<int>(std::lround(ijk[i]));
        inside = inside && index[i] >= extent[2 * i] && index[i] <= extent[2 * i + 1];
      }
      if (!inside)
      {
        // Pixels beside the volume are left out, so a region may reach past its edge.
        continue;
      }
      // Only the first component counts, also for images with several.
      const double value = scalars->GetComponent(image->ComputePointId(index), 0);
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  if (low > high)
  {
    return false;
  }
  const int wasModifying = display->StartModify();
  display->SetAutoWindowLevel(0);
  // The window is the width of the value range and the level its middle: values from 40 to 240
  // give window 200 and level 140.
  display->SetWindowLevel(high - low, 0.5 * (high + low));
  display->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Action: " << this->Action << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::SetSliceLogic(vtkKSDLSliceLogic* sliceLogic)
{
  this->SliceLogic = sliceLogic;
}

//----------------------------------------------------------------------------
vtkKSDLSliceLogic* vtkKSDLSliceViewInteractorStyle::GetSliceLogic() const
{
  return this->SliceLogic;
}

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeDisplayNode* vtkKSDLSliceViewInteractorStyle::GetBackgroundDisplayNode()
{
  // Null when there is no background layer or its display node is not a scalar volume display
  // node; callers test for this before they adjust window/level.
  if (!this->SliceLogic || !this->SliceLogic->GetBackgroundLayer())
  {
    return nullptr;
  }
  return vtkKSDLScalarVolumeDisplayNode::SafeDownCast(this->SliceLogic->GetBackgroundLayer()->GetVolumeDisplayNode());
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::MoveSlice(int steps)
{
  // Moves the slice along its normal by whole steps of the offset resolution. With offset 10 and
  // resolution 2.5, one step back gives 7.5. When the logic reports a range the result is held
  // inside it, so scrolling stops at the ends.
  vtkKSDLSliceLogic* logic = this->SliceLogic;
  if (!logic || !logic->GetSliceNode() || steps == 0)
  {
    return;
  }
  double range[2] = { 0.0, 0.0 };
  double resolution = 1.0;
  const bool haveRange = logic->GetSliceOffsetRangeResolution(range, resolution);
  // A resolution of zero would leave the slice where it is and a negative one would reverse the
  // direction, so 1 is used instead.
  if (resolution <= 0.0)
  {
    resolution = 1.0;
  }
  double offset = logic->GetSliceOffset() + steps * resolution;
  if (haveRange)
  {
    offset = std::min(range[1], std::max(range[0], offset));
  }
  logic->StartSliceOffsetInteraction();
  logic->SetSliceOffset(offset);
  logic->EndSliceOffsetInteraction();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::ZoomAtEvent(double factor)
{
  // Scales the field of view about the point under the mouse: a factor below 1 zooms in, one above
  // 1 zooms out.
  vtkKSDLSliceLogic* logic = this->SliceLogic;
  vtkKSDLSliceNode* sliceNode = logic ? logic->GetSliceNode() : nullptr;
  if (!sliceNode || !this->Interactor || factor <= 0.0)
  {
    return;
  }
  // The coordinate conversion falls back on CurrentRenderer when the managers have no renderer, so
  // it must be set before the first position is read.
  this->FindPokedRendererAtEvent();
  const int* position = this->Interactor->GetEventPosition();
  double before[3];
  int pane = 0;
  // This has to be read before the field of view changes; it is the position to which the point is
  // brought back.
  this->GetRASAtDisplayPosition(position[0], position[1], before, pane);
  logic->StartSliceNodeInteraction(vtkKSDLSliceNode::FieldOfViewFlag | vtkKSDLSliceNode::XYZOriginFlag);
  const int wasModifying = sliceNode->StartModify();
  double fieldOfView[3];
  sliceNode->GetFieldOfView(fieldOfView);
  // Only the two in-plane sizes are scaled; the third is kept.
  sliceNode->SetFieldOfView(fieldOfView[0] * factor, fieldOfView[1] * factor, fieldOfView[2]);
  // The next conversion depends on matrices derived from the field of view, so they have to be
  // brought up to date first.
  sliceNode->UpdateMatrices();
  // The point under the mouse stays where it is: the slice moves in its
  // own plane by what the zoom moved that point.
  double after[3];
  this->GetRASAtDisplayPosition(position[0], position[1], after, pane);
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  for (int i = 0; i < 3; ++i)
  {
    // With factor 0.5, a point 10 mm right of the slice centre would end up showing what lies 5 mm
    // right of it; moving the origin by 10 - 5 = 5 mm puts the old point back under the mouse.
    sliceToRAS->SetElement(i, 3, sliceToRAS->GetElement(i, 3) + before[i] - after[i]);
  }
  // The origin was written straight into the matrix, so the derived matrices need a second update.
  sliceNode->UpdateMatrices();
  sliceNode->EndModify(wasModifying);
  logic->EndSliceNodeInteraction();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMouseWheelForwardDefault()
{
  if (this->Interactor && this->Interactor->GetControlKey())
  {
    // Forward uses the reciprocal of the backward factor, so a notch each way restores the field
    // of view, apart from rounding.
    this->ZoomAtEvent(1.0 / WheelZoomFactor);
    return;
  }
  this->MoveSlice(1);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMouseWheelBackwardDefault()
{
  if (this->Interactor && this->Interactor->GetControlKey())
  {
    this->ZoomAtEvent(WheelZoomFactor);
    return;
  }
  this->MoveSlice(-1);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnKeyPressDefault()
{
  if (!this->Interactor || !this->Interactor->GetKeySym())
  {
    return;
  }
  const char* key = this->Interactor->GetKeySym();
  if (strcmp(key, "Up") == 0 || strcmp(key, "Right") == 0)
  {
    this->MoveSlice(1);
  }
  else if (strcmp(key, "Down") == 0 || strcmp(key, "Left") == 0)
  {
    this->MoveSlice(-1);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLSliceViewInteractorStyle::GetRASAtDisplayPosition(int x, int y, double ras[3], int& pane)
{
  // Converts a display position to RAS through the slice node's XYZ coordinates. Returns false,
  // with ras and pane untouched, when there is no slice node. The managers' renderer is preferred
  // to CurrentRenderer, which depends on where the last poke was.
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  if (!sliceNode)
  {
    return false;
  }
  vtkRenderer* renderer = this->DisplayableManagers ? this->DisplayableManagers->GetRenderer() : nullptr;
  if (!renderer)
  {
    renderer = this->CurrentRenderer;
  }
  double xyz[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(renderer, sliceNode, x, y, xyz);
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(sliceNode, xyz, ras);
  // The third XYZ coordinate carries the pane number as a double, so it is rounded, not truncated.
  pane = static_cast<int>(std::lround(xyz[2]));
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSliceViewInteractorStyle::GetWorldPositionAtDisplayPosition(int x, int y, double world[3])
{
  int pane = 0;
  return this->GetRASAtDisplayPosition(x, y, world, pane);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::UpdateCursorPosition()
{
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  vtkKSDLCrosshairNode* crosshair =
    sliceNode ? vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(sliceNode->GetScene()) : nullptr;
  if (!crosshair || !this->Interactor)
  {
    return;
  }
  const int* position = this->Interactor->GetEventPosition();
  double ras[3];
  int pane = 0;
  if (this->GetRASAtDisplayPosition(position[0], position[1], ras, pane))
  {
    // The view's ID is stored with the position because OnLeave uses it to tell whose cursor
    // position the node holds.
    crosshair->SetCursorViewNodeID(sliceNode->GetID());
    crosshair->SetCursorPositionRAS(ras);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::MoveCrosshairToEvent()
{
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  vtkKSDLScene* scene = sliceNode ? sliceNode->GetScene() : nullptr;
  vtkKSDLCrosshairNode* crosshair = vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(scene);
  if (!crosshair || !this->Interactor)
  {
    return;
  }
  const int* position = this->Interactor->GetEventPosition();
  double ras[3];
  int pane = 0;
  if (!this->GetRASAtDisplayPosition(position[0], position[1], ras, pane))
  {
    return;
  }
  // The crosshair moves for every behaviour; NoAction only keeps the slices from following.
  crosshair->SetCrosshairRAS(ras, pane);
  const int behavior = crosshair->GetCrosshairBehavior();
  if (behavior == vtkKSDLCrosshairNode::NoAction)
  {
    return;
  }
  // Any behaviour other than NoAction and the centred jump is treated as an offset jump.
  const int jumpMode = behavior == vtkKSDLCrosshairNode::CenteredJumpSlice ? vtkKSDLSliceNode::CenteredJumpSlice
                                                                           : vtkKSDLSliceNode::OffsetJumpSlice;
  vtkKSDLSliceNode::JumpAllSlices(scene, ras[0], ras[1], ras[2], jumpMode, sliceNode->GetViewGroup(), sliceNode);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMouseMove()
{
  // Before the managers: the cursor position is wanted whoever takes the
  // event.
  this->UpdateCursorPosition();
  this->Superclass::OnMouseMove();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnLeave()
{
  this->Superclass::OnLeave();
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  vtkKSDLCrosshairNode* crosshair =
    sliceNode ? vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(sliceNode->GetScene()) : nullptr;
  // The position is cleared only while it still belongs to this view. If the mouse has already
  // entered another view and that one has stored its own ID, the newer position is kept.
  if (crosshair && sliceNode && sliceNode->GetID() && crosshair->GetCursorViewNodeID() &&
      strcmp(crosshair->GetCursorViewNodeID(), sliceNode->GetID()) == 0)
  {
    crosshair->SetCursorPositionInvalid();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::StartAction(int action)
{
  // Starts a drag by recording what OnMouseMoveDefault will measure from. An early return leaves
  // Action as it was and sends no start event, so a window/level drag without a scalar volume does
  // not begin.
  vtkKSDLSliceLogic* logic = this->SliceLogic;
  vtkKSDLSliceNode* sliceNode = logic ? logic->GetSliceNode() : nullptr;
  if (!sliceNode || !this->Interactor)
  {
    return;
  }
  this->FindPokedRendererAtEvent();
  this->Interactor->GetEventPosition(this->StartPosition);
  switch (action)
  {
    case WindowLevelAction:
    {
      vtkKSDLScalarVolumeDisplayNode* display = this->GetBackgroundDisplayNode();
      if (!display)
      {
        return;
      }
      // The values at the press are kept because the moves add the whole drag to them, not the
      // last small step.
      this->StartWindow = display->GetWindow();
      this->StartLevel = display->GetLevel();
      break;
    }
    case ZoomAction:
      sliceNode->GetFieldOfView(this->StartFieldOfView);
      // The flag names the part of the slice node this drag will change; EndAction closes the
      // interaction for zoom and pan alike.
      logic->StartSliceNodeInteraction(vtkKSDLSliceNode::FieldOfViewFlag);
      break;
    case WindowLevelRegionAction:
      if (!this->GetBackgroundDisplayNode())
      {
        return;
      }
      break;
    case PanAction:
      // Deep copies are needed: the drag changes the node's matrices, and measuring against the
      // changed ones would make the motion feed back on itself.
      this->StartSliceToRAS->DeepCopy(sliceNode->GetSliceToRAS());
      this->StartXYToRAS->DeepCopy(sliceNode->GetXYToRAS());
      logic->StartSliceNodeInteraction(vtkKSDLSliceNode::XYZOriginFlag);
      break;
    default: return;
  }
  // Action is set only once the start state is complete, since a mouse move acts on it.
  this->Action = action;
  if (action == WindowLevelRegionAction && this->CurrentRenderer)
  {
    // The outline is moved to the press point before it is added to the renderer; otherwise the
    // rectangle of the last drag would show up first.
    this->UpdateRegionFeedback();
    this->CurrentRenderer->AddActor2D(this->RegionActor);
  }
  this->InvokeEvent(vtkCommand::StartInteractionEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::EndAction()
{
  // Action is cleared before anything else, so observers of the end event find no drag running,
  // and a release without a drag ends here.
  const int action = this->Action;
  this->Action = NoAction;
  if (action == NoAction)
  {
    return;
  }
  // Only zoom and pan opened a slice node interaction in StartAction, so only they have one to
  // close.
  if (this->SliceLogic && (action == ZoomAction || action == PanAction))
  {
    this->SliceLogic->EndSliceNodeInteraction();
  }
  if (action == WindowLevelRegionAction)
  {
    if (this->CurrentRenderer)
    {
      this->CurrentRenderer->RemoveActor2D(this->RegionActor);
    }
    // The result is not needed: a rejected region keeps the old window/level, and the render below
    // is wanted either way to take the outline off the screen.
    this->ApplyWindowLevelRegion();
    if (this->Interactor)
    {
      this->Interactor->Render();
    }
  }
  this->InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnLeftButtonDownDefault()
{
  // Shift is tested first, so it pans even while a rectangle mode is switched on.
  if (this->Interactor && this->Interactor->GetShiftKey())
  {
    this->StartAction(PanAction);
    return;
  }
  // The mode is fixed at the press, so switching it during a drag does not change the shape of the
  // region.
  this->RegionMode = this->GetWindowLevelRegionMode();
  this->StartAction(this->RegionMode >= 0 ? WindowLevelRegionAction : WindowLevelAction);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnLeftButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMiddleButtonDownDefault()
{
  this->StartAction(PanAction);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMiddleButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnRightButtonDownDefault()
{
  this->StartAction(ZoomAction);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnRightButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceViewInteractorStyle::OnMouseMoveDefault()
{
  // Applies the running drag, measured from the press and not from the previous move. Rounding
  // therefore does not add up, and bringing the mouse back to the press point restores the
  // starting values. With no drag running, moving with Shift held carries the crosshair along.
  vtkKSDLSliceLogic* logic = this->SliceLogic;
  vtkKSDLSliceNode* sliceNode = logic ? logic->GetSliceNode() : nullptr;
  if (!sliceNode || !this->Interactor)
  {
    return;
  }
  if (this->Action == NoAction)
  {
    if (this->Interactor->GetShiftKey())
    {
      this->MoveCrosshairToEvent();
    }
    return;
  }
  const int* position = this->Interactor->GetEventPosition();
  const double dx = position[0] - this->StartPosition[0];
  const double dy = position[1] - this->StartPosition[1];
  // Without a renderer of nonzero size, 256 pixels are assumed, which also keeps the divisions
  // below from dividing by zero.
  int* size = this->CurrentRenderer ? this->CurrentRenderer->GetSize() : nullptr;
  const double width = size && size[0] > 0 ? size[0] : 256.0;
  const double height = size && size[1] > 0 ? size[1] : 256.0;

  switch (this->Action)
  {
    case WindowLevelAction:
    {
      vtkKSDLScalarVolumeDisplayNode* display = this->GetBackgroundDisplayNode();
      if (!display)
      {
        return;
      }
      // A drag across the whole view spans the volume's scalar range.
      double range[2] = { 0.0, 0.0 };
      // GetBackgroundDisplayNode found a node, so the background layer exists here and only the
      // volume needs a test.
      vtkKSDLVolumeNode* volume = logic->GetBackgroundLayer()->GetVolumeNode();
      if (volume && volume->GetImageData())
      {
        volume->GetImageData()->GetScalarRange(range);
      }
      // Values of small size (diffusion maps in mm2/s, probabilities) get
      // steps of their own size; only a volume of one value steps by one.
      const double span = range[1] > range[0] ? range[1] - range[0] : 1.0;
      // With a span of 1000 in a view 500 pixels wide, 50 pixels to the right widen the window by
      // 100. Dragging left stops at 0, since a window cannot be negative. Upward drags lower the
      // level at the same rate over the height.
      const double window = std::max(0.0, this->StartWindow + dx * span / width);
      const double level = this->StartLevel - dy * span / height;
      const int wasModifying = display->StartModify();
      display->SetAutoWindowLevel(0);
      display->SetWindowLevel(window, level);
      display->EndModify(wasModifying);
      break;
    }
    case WindowLevelRegionAction: this->UpdateRegionFeedback(); break;
    case ZoomAction:
    {
      // The zoom is exponential, so equal distances scale by equal ratios and the field of view
      // never reaches zero. Dragging up 70 pixels gives about 0.5, half the field; dragging down
      // 70 gives about 2.
      const double factor = std::pow(1.01, -dy);
      sliceNode->SetFieldOfView(this->StartFieldOfView[0] * factor, this->StartFieldOfView[1] * factor,
        this->StartFieldOfView[2]);
      break;
    }
    case PanAction:
    {
      // RAS motion of the mouse drag, from the matrices at the press.
      double from[4] = { double(this->StartPosition[0]), double(this->StartPosition[1]), 0.0, 1.0 };
      double to[4] = { double(position[0]), double(position[1]), 0.0, 1.0 };
      double fromRAS[4];
      double toRAS[4];
      this->StartXYToRAS->MultiplyPoint(from, fromRAS);
      this->StartXYToRAS->MultiplyPoint(to, toRAS);
      vtkNew<vtkMatrix4x4> sliceToRAS;
      sliceToRAS->DeepCopy(this->StartSliceToRAS);
      for (int i = 0; i < 3; ++i)
      {
        // The origin moves against the drag so that the image follows the mouse: at 0.5 mm per
        // pixel, 10 pixels to the right shift the origin 5 mm to the left on screen.
        sliceToRAS->SetElement(i, 3, this->StartSliceToRAS->GetElement(i, 3) - (toRAS[i] - fromRAS[i]));
      }
      sliceNode->GetSliceToRAS()->DeepCopy(sliceToRAS);
      // Writing into the node's matrix does not by itself renew the matrices derived from it.
      sliceNode->UpdateMatrices();
      break;
    }
    default: break;
  }
}
