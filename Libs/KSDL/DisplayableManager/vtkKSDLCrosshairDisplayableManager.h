#ifndef vtkKSDLCrosshairDisplayableManager_h
#define vtkKSDLCrosshairDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkActor2D;
class vtkKSDLCrosshairNode;

/// Draws the scene's crosshair in a slice view at the crosshair's RAS
/// position projected on the slice, in the crosshair node's mode (basic
/// lines, lines with a gap at the centre, hash marks, small variants),
/// thickness and color.
///
/// It also draws the slice intersections: where the planes of the other
/// slice views shown in the layout (of the same view group) cut this view's
/// plane, one line each in that view's color, while this view's slice
/// display node asks for them (intersecting-slices visibility), with its
/// intersection mode (full lines, or a gap where the lines cross) and line
/// thickness.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLCrosshairDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLCrosshairDisplayableManager* New();
  vtkTypeMacro(vtkKSDLCrosshairDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The crosshair node of the scene: the one with singleton tag "default",
  /// else the first crosshair node; null when there is none.
  static vtkKSDLCrosshairNode* FindCrosshairNode(vtkKSDLScene* scene);

  vtkKSDLCrosshairNode* GetCrosshairNode() const;
  vtkActor2D* GetActor() const;
  /// Number of intersection lines drawn (one per other slice view shown).
  int GetNumberOfIntersectionLines() const;

  void UpdateFromKSDL() override;

protected:
  vtkKSDLCrosshairDisplayableManager();
  ~vtkKSDLCrosshairDisplayableManager() override;

  void Create() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnViewLogicChanged() override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void BuildCrosshair();
  void BuildIntersections();

private:
  vtkKSDLCrosshairDisplayableManager(const vtkKSDLCrosshairDisplayableManager&) = delete;
  void operator=(const vtkKSDLCrosshairDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
