#ifndef vtkKSDLCameraDisplayableManager_h
#define vtkKSDLCameraDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

#include <vtkSmartPointer.h>

class vtkKSDLCameraNode;
class vtkKSDLCameraWidget;

/// Keeps the 3D view's camera and the scene's camera node of the same
/// layout name one and the same: the renderer uses the node's vtkCamera, so
/// every interaction changes the node and every node edit moves the view.
/// A view without a camera node gets one (added to the scene).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLCameraDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLCameraDisplayableManager* New();
  vtkTypeMacro(vtkKSDLCameraDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLCameraNode* GetCameraNode() const;
  /// How the mouse moves this view's camera (tilt lock); never null.
  vtkKSDLCameraWidget* GetCameraWidget() const;
  /// The camera node of the view with layout name \a layoutName, or null.
  static vtkKSDLCameraNode* FindCameraNode(vtkKSDLScene* scene, const char* layoutName);

  void UpdateFromKSDL() override;

protected:
  vtkKSDLCameraDisplayableManager();
  ~vtkKSDLCameraDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void SetAndObserveCameraNode(vtkKSDLCameraNode* cameraNode);

private:
  vtkKSDLCameraDisplayableManager(const vtkKSDLCameraDisplayableManager&) = delete;
  void operator=(const vtkKSDLCameraDisplayableManager&) = delete;

  vtkWeakPointer<vtkKSDLCameraNode> CameraNode;
  vtkSmartPointer<vtkKSDLCameraWidget> CameraWidget;
  bool Updating = false;
  bool ResettingClippingRange = false;
};

#endif
