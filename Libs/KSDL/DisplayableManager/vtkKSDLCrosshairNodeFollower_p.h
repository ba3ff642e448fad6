#ifndef vtkKSDLCrosshairNodeFollower_p_h
#define vtkKSDLCrosshairNodeFollower_p_h

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <functional>

class vtkCallbackCommand;
class vtkKSDLCrosshairNode;
class vtkKSDLScene;
class vtkObject;

/// The crosshair node that a crosshair manager draws, in a slice view or a
/// 3D view: the scene's crosshair node as
/// vtkKSDLCrosshairDisplayableManager::FindCrosshairNode() picks it. The
/// follower looks again whenever a crosshair node enters or leaves the scene
/// (so a removed node is let go at once), observes the node it follows, and
/// calls back whenever that node changes or is modified.
class vtkKSDLCrosshairNodeFollower
{
public:
  explicit vtkKSDLCrosshairNodeFollower(std::function<void()> changed);
  ~vtkKSDLCrosshairNodeFollower();

  /// Follows the crosshair node of \a scene (none without a scene); looks the
  /// node up again even when the scene is the same.
  void SetScene(vtkKSDLScene* scene);
  vtkKSDLCrosshairNode* GetNode() const { return this->Node; }

private:
  vtkKSDLCrosshairNodeFollower(const vtkKSDLCrosshairNodeFollower&) = delete;
  void operator=(const vtkKSDLCrosshairNodeFollower&) = delete;

  static void Callback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void FindNode();

  std::function<void()> Changed;
  vtkSmartPointer<vtkCallbackCommand> Command;
  vtkWeakPointer<vtkKSDLScene> Scene;
  vtkWeakPointer<vtkKSDLCrosshairNode> Node;
};

#endif
