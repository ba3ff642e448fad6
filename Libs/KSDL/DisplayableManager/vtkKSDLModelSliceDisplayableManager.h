#ifndef vtkKSDLModelSliceDisplayableManager_h
#define vtkKSDLModelSliceDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkActor2D;
class vtkKSDLModelNode;
class vtkMatrix4x4;
class vtkPointSet;

/// Draws in a slice view where each model crosses the slice plane: the
/// model's mesh cut by the plane, as lines in the model display node's
/// color, slice-intersection thickness and opacity, for display nodes
/// visible in 2D and in this view. Each shown display node keeps its
/// pipeline: moving the slice only re-cuts, a changed mesh or transform
/// only re-runs its own pipeline.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLModelSliceDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLModelSliceDisplayableManager* New();
  vtkTypeMacro(vtkKSDLModelSliceDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID) const;
  int GetNumberOfActors() const;

protected:
  vtkKSDLModelSliceDisplayableManager();
  ~vtkKSDLModelSliceDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLModelSliceDisplayableManager(const vtkKSDLModelSliceDisplayableManager&) = delete;
  void operator=(const vtkKSDLModelSliceDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;

  void UpdateSliceGeometry();
  /// Brings the pipelines of one model's display nodes up to date.
  void UpdateModel(vtkKSDLModelNode* model);
  void RemoveModel(const char* modelID);
  /// Whether there was a pipeline for the display node to remove.
  bool RemovePipeline(const char* displayNodeID);
};

#endif
