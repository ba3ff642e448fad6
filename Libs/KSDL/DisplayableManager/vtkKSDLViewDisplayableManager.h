#ifndef vtkKSDLViewDisplayableManager_h
#define vtkKSDLViewDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkActor;
class vtkKSDLViewNode;
class vtkFollower;

/// The 3D view's own look from its view node: background colors (gradient
/// when the two differ), the bounding box of the scene's content and the
/// axis labels at the box sides.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLViewDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLViewDisplayableManager* New();
  vtkTypeMacro(vtkKSDLViewDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  vtkActor* GetBoxActor() const;
  /// Axis label actors in the order of the view node's labels (R L A P S I).
  vtkFollower* GetAxisLabelActor(int index) const;

protected:
  vtkKSDLViewDisplayableManager();
  ~vtkKSDLViewDisplayableManager() override;

  void Create() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /// Stereo rendering of the render window from the node's stereo type.
  void UpdateStereoType(vtkKSDLViewNode* viewNode);

private:
  vtkKSDLViewDisplayableManager(const vtkKSDLViewDisplayableManager&) = delete;
  void operator=(const vtkKSDLViewDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
