#ifndef vtkKSDLThreeDViewInteractorStyle_h
#define vtkKSDLThreeDViewInteractorStyle_h

#include "vtkKSDLViewInteractorStyle.h"

class vtkCamera;
class vtkKSDLCameraNode;

/// Mouse interaction of 3D views, after the displayable managers had their
/// chance: left drag rotates the camera around the focal point, middle drag
/// (or shift + left drag) pans, right drag (or ctrl + left drag) and the
/// wheel zoom. The view's camera node follows every step (it is the camera
/// the camera displayable manager gives the renderer; without that manager
/// the node is updated from the renderer's camera).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLThreeDViewInteractorStyle : public vtkKSDLViewInteractorStyle
{
public:
  static vtkKSDLThreeDViewInteractorStyle* New();
  vtkTypeMacro(vtkKSDLThreeDViewInteractorStyle, vtkKSDLViewInteractorStyle);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The camera node updated by interaction (default: the one of the
  /// group's camera displayable manager).
  void SetCameraNode(vtkKSDLCameraNode* cameraNode);
  vtkKSDLCameraNode* GetCameraNode() const;
  /// Whether the view's camera widget locks the tilt (rotation about the
  /// horizontal axis).
  bool IsTiltLocked() const;

  /// Degrees of rotation per pixel of drag, zoom factor per wheel step.
  vtkSetMacro(RotationDegreesPerPixel, double);
  vtkGetMacro(RotationDegreesPerPixel, double);
  vtkSetMacro(WheelZoomFactor, double);
  vtkGetMacro(WheelZoomFactor, double);

  /// Camera operations (also used by the drags).
  void Rotate(double dxPixels, double dyPixels);
  void Pan(double dxPixels, double dyPixels);
  void Zoom(double factor);

protected:
  vtkKSDLThreeDViewInteractorStyle();
  ~vtkKSDLThreeDViewInteractorStyle() override;

  void OnMouseMoveDefault() override;
  void OnLeftButtonDownDefault() override;
  void OnLeftButtonUpDefault() override;
  void OnMiddleButtonDownDefault() override;
  void OnMiddleButtonUpDefault() override;
  void OnRightButtonDownDefault() override;
  void OnRightButtonUpDefault() override;
  void OnMouseWheelForwardDefault() override;
  void OnMouseWheelBackwardDefault() override;

  enum Action
  {
    NoAction = 0,
    RotateAction,
    PanAction,
    ZoomAction
  };
  void StartAction(int action);
  void EndAction();
  vtkCamera* GetCamera();
  void CameraChanged();

  int Action = NoAction;
  double RotationDegreesPerPixel = 0.5;
  double WheelZoomFactor = 1.1;
  vtkWeakPointer<vtkKSDLCameraNode> CameraNode;

private:
  vtkKSDLThreeDViewInteractorStyle(const vtkKSDLThreeDViewInteractorStyle&) = delete;
  void operator=(const vtkKSDLThreeDViewInteractorStyle&) = delete;
};

#endif
