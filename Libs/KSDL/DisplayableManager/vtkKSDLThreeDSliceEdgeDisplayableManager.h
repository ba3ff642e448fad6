#ifndef vtkKSDLThreeDSliceEdgeDisplayableManager_h
#define vtkKSDLThreeDSliceEdgeDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkActor;
class vtkKSDLSliceNode;

/// Outlines, in 3D views, the field of view of every slice view whose slice
/// node asks for its edge in 3D (SliceEdgeVisibility3D), in the slice view's
/// layout color.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLThreeDSliceEdgeDisplayableManager
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLThreeDSliceEdgeDisplayableManager* New();
  vtkTypeMacro(vtkKSDLThreeDSliceEdgeDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  /// The outline actor of a slice node (null when not drawn).
  vtkActor* GetEdgeActor(vtkKSDLSliceNode* sliceNode) const;

protected:
  vtkKSDLThreeDSliceEdgeDisplayableManager();
  ~vtkKSDLThreeDSliceEdgeDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void UpdateEdge(vtkKSDLSliceNode* sliceNode);

private:
  vtkKSDLThreeDSliceEdgeDisplayableManager(const vtkKSDLThreeDSliceEdgeDisplayableManager&) = delete;
  void operator=(const vtkKSDLThreeDSliceEdgeDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
