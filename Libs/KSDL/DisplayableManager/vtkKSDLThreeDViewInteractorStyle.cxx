/*
 * Turns mouse input in a 3D view into camera rotation, panning and zooming. A button press selects
 * an action through StartAction, mouse moves apply it in small steps, and a release ends it; the
 * wheel zooms directly without an action. Rotate, Pan and Zoom change the renderer's active camera
 * and finish in CameraChanged, which updates the clipping range, hands the camera to the camera
 * node and renders. The camera node comes from SetCameraNode or, failing that, from the view's
 * camera displayable manager.
 */
#include "vtkKSDLThreeDViewInteractorStyle.h"

#include "vtkKSDLCameraDisplayableManager.h"
#include "vtkKSDLCameraWidget.h"
#include "vtkKSDLDisplayableManagerGroup.h"

#include <vtkKSDLCameraNode.h>

#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

vtkStandardNewMacro(vtkKSDLThreeDViewInteractorStyle);

//----------------------------------------------------------------------------
vtkKSDLThreeDViewInteractorStyle::vtkKSDLThreeDViewInteractorStyle() = default;

//----------------------------------------------------------------------------
vtkKSDLThreeDViewInteractorStyle::~vtkKSDLThreeDViewInteractorStyle() = default;

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RotationDegreesPerPixel: " << this->RotationDegreesPerPixel << "\n";
  os << indent << "WheelZoomFactor: " << this->WheelZoomFactor << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::SetCameraNode(vtkKSDLCameraNode* cameraNode)
{
  this->CameraNode = cameraNode;
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode* vtkKSDLThreeDViewInteractorStyle::GetCameraNode() const
{
  // A node set explicitly wins over the one of the view's camera manager.
  if (this->CameraNode)
  {
    return this->CameraNode;
  }
  if (this->DisplayableManagers)
  {
    if (auto* cameraManager = vtkKSDLCameraDisplayableManager::SafeDownCast(
          this->DisplayableManagers->GetDisplayableManagerByClassName("vtkKSDLCameraDisplayableManager")))
    {
      return cameraManager->GetCameraNode();
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkCamera* vtkKSDLThreeDViewInteractorStyle::GetCamera()
{
  // The renderer is looked up only if none is current yet, so calls made outside a mouse event can
  // still find a camera.
  if (!this->CurrentRenderer)
  {
    this->FindPokedRendererAtEvent();
  }
  return this->CurrentRenderer ? this->CurrentRenderer->GetActiveCamera() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::CameraChanged()
{
  vtkCamera* camera = this->GetCamera();
  if (!camera)
  {
    return;
  }
  if (this->CurrentRenderer)
  {
    // The near and far planes were fitted to the old camera position; without a reset, parts of
    // the scene could be cut off.
    this->CurrentRenderer->ResetCameraClippingRange();
  }
  vtkKSDLCameraNode* cameraNode = this->GetCameraNode();
  // Normally the node already holds the renderer's camera and has seen the change; it is set only
  // when the two differ.
  if (cameraNode && cameraNode->GetCamera() != camera)
  {
    cameraNode->SetCamera(camera);
  }
  // Respects an interactor whose rendering is switched off, so a caller can group several camera
  // changes.
  if (this->Interactor && this->Interactor->GetRenderWindow() && this->Interactor->GetEnableRender())
  {
    this->Interactor->Render();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::StartAction(int action)
{
  // Without a renderer the action stays as it was, normally NoAction, and following moves do
  // nothing.
  if (!this->FindPokedRendererAtEvent())
  {
    return;
  }
  this->Action = action;
  if (vtkKSDLCameraNode* cameraNode = this->GetCameraNode())
  {
    // The node is marked before the event is sent, so observers of StartInteractionEvent already
    // see it as interacting.
    cameraNode->SetInteracting(1);
    cameraNode->SetInteractionFlags(vtkKSDLCameraNode::CameraFlag);
  }
  this->InvokeEvent(vtkCommand::StartInteractionEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::EndAction()
{
  // A release without a running action is ignored, so it sends no EndInteractionEvent. The button
  // is not checked: releasing any of the three ends the current action.
  if (this->Action == NoAction)
  {
    return;
  }
  this->Action = NoAction;
  if (vtkKSDLCameraNode* cameraNode = this->GetCameraNode())
  {
    cameraNode->SetInteracting(0);
    cameraNode->SetInteractionFlags(0);
  }
  this->InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnLeftButtonDownDefault()
{
  // Shift is tested first, so shift and ctrl together pan.
  if (this->Interactor && this->Interactor->GetShiftKey())
  {
    this->StartAction(PanAction);
  }
  else if (this->Interactor && this->Interactor->GetControlKey())
  {
    this->StartAction(ZoomAction);
  }
  else
  {
    this->StartAction(RotateAction);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnLeftButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnMiddleButtonDownDefault()
{
  this->StartAction(PanAction);
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnMiddleButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnRightButtonDownDefault()
{
  this->StartAction(ZoomAction);
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnRightButtonUpDefault()
{
  this->EndAction();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnMouseWheelForwardDefault()
{
  if (this->FindPokedRendererAtEvent())
  {
    this->Zoom(this->WheelZoomFactor);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnMouseWheelBackwardDefault()
{
  // The test for a positive factor protects the division; Zoom itself can only reject the result
  // afterwards.
  if (this->FindPokedRendererAtEvent() && this->WheelZoomFactor > 0.0)
  {
    this->Zoom(1.0 / this->WheelZoomFactor);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::OnMouseMoveDefault()
{
  if (this->Action == NoAction || !this->Interactor)
  {
    return;
  }
  // The step is measured from the previous event, not from the button press, so each move adds to
  // what the earlier ones did.
  const int* position = this->Interactor->GetEventPosition();
  const int* last = this->Interactor->GetLastEventPosition();
  const double dx = position[0] - last[0];
  const double dy = position[1] - last[1];
  switch (this->Action)
  {
    case RotateAction: this->Rotate(dx, dy); break;
    case PanAction: this->Pan(dx, dy); break;
    // The exponent makes steps multiply: 10 pixels up give 1.01^10, about 1.105, and 10 pixels
    // down about 0.905. Their product is 1, so dragging back to the start restores the zoom.
    case ZoomAction:
      // Up zooms in: 1% per pixel, compounding.
      this->Zoom(std::pow(1.01, dy));
      break;
    default: break;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::Rotate(double dxPixels, double dyPixels)
{
  vtkCamera* camera = this->GetCamera();
  if (!camera)
  {
    return;
  }
  // The minus signs move the camera against the mouse, so the scene appears to turn with it. At
  // 0.5 degrees per pixel, a drag of 10 pixels to the right is an azimuth of -5 degrees.
  camera->Azimuth(-dxPixels * this->RotationDegreesPerPixel);
  // A tilt-locked view turns about its vertical axis only.
  if (!this->IsTiltLocked())
  {
    camera->Elevation(-dyPixels * this->RotationDegreesPerPixel);
  }
  // Elevation leaves the view-up vector no longer perpendicular to the view direction; unless
  // corrected, repeated tilting would bring the two into line and the view would become undefined.
  camera->OrthogonalizeViewUp();
  this->CameraChanged();
}

//----------------------------------------------------------------------------
bool vtkKSDLThreeDViewInteractorStyle::IsTiltLocked() const
{
  // A view without displayable managers, or without a camera manager among them, counts as not
  // locked.
  auto* cameraManager =
    this->DisplayableManagers
      ? vtkKSDLCameraDisplayableManager::SafeDownCast(
          this->DisplayableManagers->GetDisplayableManagerByClassName("vtkKSDLCameraDisplayableManager"))
      : nullptr;
  return cameraManager && cameraManager->GetCameraWidget()->GetTiltLocked();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::Pan(double dxPixels, double dyPixels)
{
  vtkCamera* camera = this->GetCamera();
  // Read after GetCamera, which may be what sets CurrentRenderer.
  vtkRenderer* renderer = this->CurrentRenderer;
  if (!camera || !renderer)
  {
    return;
  }
  // Move focal point and position so that the point under the mouse follows it.
  double focal[3];
  camera->GetFocalPoint(focal);
  double focalDisplay[3];
  // The display depth of the focal point is used for both conversions below, so the pixel step is
  // measured in the plane through the focal point. In a perspective view, things nearer or farther
  // move by a different number of pixels.
  this->ComputeWorldToDisplay(focal[0], focal[1], focal[2], focalDisplay);
  double from[4];
  double to[4];
  this->ComputeDisplayToWorld(focalDisplay[0], focalDisplay[1], focalDisplay[2], from);
  this->ComputeDisplayToWorld(focalDisplay[0] + dxPixels, focalDisplay[1] + dyPixels, focalDisplay[2], to);
  // From minus to, because the camera must go the opposite way for the scene to follow the mouse.
  // If the drag covers 2 units along +x, motion is (-2, 0, 0).
  double motion[3] = { from[0] - to[0], from[1] - to[1], from[2] - to[2] };
  double position[3];
  camera->GetPosition(position);
  // Shifting both points by the same vector keeps the view direction and the distance to the focal
  // point.
  camera->SetFocalPoint(focal[0] + motion[0], focal[1] + motion[1], focal[2] + motion[2]);
  camera->SetPosition(position[0] + motion[0], position[1] + motion[1], position[2] + motion[2]);
  this->CameraChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDViewInteractorStyle::Zoom(double factor)
{
  vtkCamera* camera = this->GetCamera();
  // Zero would divide by zero in the parallel case, and a negative factor has no meaning as a
  // zoom.
  if (!camera || factor <= 0.0)
  {
    return;
  }
  // In a parallel projection the camera's distance does not affect the size on screen, so the
  // scale is changed instead. A factor of 1.25 takes a parallel scale of 100 to 80, or in
  // perspective a distance of 500 to 400; above 1 zooms in either way.
  if (camera->GetParallelProjection())
  {
    camera->SetParallelScale(camera->GetParallelScale() / factor);
  }
  else
  {
    camera->Dolly(factor);
  }
  this->CameraChanged();
}
