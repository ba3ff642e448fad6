/*
 * Keeps a weak reference to the camera node and the tilt-lock flag, and marks itself modified when
 * another node is set, so observers hear of a new camera but not of changes inside that camera
 * node.
 */
#include "vtkKSDLCameraWidget.h"

#include <vtkKSDLCameraNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLCameraWidget);

//----------------------------------------------------------------------------
vtkKSDLCameraWidget::vtkKSDLCameraWidget() = default;

//----------------------------------------------------------------------------
vtkKSDLCameraWidget::~vtkKSDLCameraWidget() = default;

//----------------------------------------------------------------------------
void vtkKSDLCameraWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CameraNode: " << (this->CameraNode ? this->CameraNode->GetID() : "(none)") << "\n";
  os << indent << "TiltLocked: " << this->TiltLocked << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode* vtkKSDLCameraWidget::GetCameraNode() const
{
  return this->CameraNode;
}

//----------------------------------------------------------------------------
void vtkKSDLCameraWidget::SetCameraNode(vtkKSDLCameraNode* cameraNode)
{
  if (this->CameraNode == cameraNode)
  {
    return;
  }
  // The pointer is weak and doesn't keep the node alive: once the node is deleted, GetCameraNode()
  // returns null without any Modified() call here.
  this->CameraNode = cameraNode;
  this->Modified();
}
