#ifndef vtkKSDLCameraWidget_h
#define vtkKSDLCameraWidget_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkObject.h>
#include <vtkWeakPointer.h>

class vtkKSDLCameraNode;

/// \brief How the mouse moves the camera of one 3D view: the camera node it
/// moves and whether rotation about the view's horizontal axis is locked
/// (tilt lock: dragging up and down then leaves the camera's elevation).
/// The camera displayable manager of the view owns it.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLCameraWidget : public vtkObject
{
public:
  static vtkKSDLCameraWidget* New();
  vtkTypeMacro(vtkKSDLCameraWidget, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLCameraNode* GetCameraNode() const;
  void SetCameraNode(vtkKSDLCameraNode* cameraNode);

  vtkGetMacro(TiltLocked, bool);
  vtkSetMacro(TiltLocked, bool);
  vtkBooleanMacro(TiltLocked, bool);

protected:
  vtkKSDLCameraWidget();
  ~vtkKSDLCameraWidget() override;

  vtkWeakPointer<vtkKSDLCameraNode> CameraNode;
  bool TiltLocked = false;

private:
  vtkKSDLCameraWidget(const vtkKSDLCameraWidget&) = delete;
  void operator=(const vtkKSDLCameraWidget&) = delete;
};

#endif
