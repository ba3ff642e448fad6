#ifndef vtkKSDLViewDisplayableManager_h
#define vtkKSDLViewDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkActor;
class vtkKSDLViewNode;
class vtkCamera;
class vtkFollower;

/// The 3D view's own look from its view node: background colors (gradient
/// when the two differ), the bounding box of what the scene shows (visible
/// models, volumes shown in slice views or rendered) and the axis labels at
/// the box sides, but for the labels of the axis the camera looks along. When
/// the scene first shows something, the camera is moved to frame it.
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
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndRestore() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /// Stereo rendering of the render window from the node's stereo type.
  void UpdateStereoType(vtkKSDLViewNode* viewNode);

private:
  vtkKSDLViewDisplayableManager(const vtkKSDLViewDisplayableManager&) = delete;
  void operator=(const vtkKSDLViewDisplayableManager&) = delete;

  /// The bounds of what the scene shows: visible models, and volumes shown
  /// in a slice view or rendered in 3D. False when it shows nothing.
  bool ShownBounds(double bounds[6]);
  /// Moves \a camera, keeping its direction, to look at the centre of
  /// \a bounds from where they fill the view.
  static void FrameBounds(vtkCamera* camera, const double bounds[6]);
  /// Follows the camera so that labels along the direction of view hide.
  void ObserveCamera(vtkCamera* camera);
  void UpdateAxisLabelsAlongView();

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
