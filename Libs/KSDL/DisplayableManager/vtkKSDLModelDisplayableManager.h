#ifndef vtkKSDLModelDisplayableManager_h
#define vtkKSDLModelDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkActor;
class vtkKSDLDisplayNode;
class vtkKSDLModelNode;

/// Draws the scene's models in a 3D view: one actor per model display node
/// shown in this view, with the display node's visibility, color, opacity,
/// representation, lighting, edges, scalars and the model's linear transform.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLModelDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLModelDisplayableManager* New();
  vtkTypeMacro(vtkKSDLModelDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The actor of a display node (null when the node is not drawn here).
  vtkActor* GetActorByDisplayNodeID(const char* displayNodeID) const;
  int GetNumberOfActors() const;
  /// How many actors this manager has made since it was made (a model
  /// shown again after a rebuild gets a new one).
  int GetNumberOfActorsMade() const;

protected:
  vtkKSDLModelDisplayableManager();
  ~vtkKSDLModelDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneStartClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

  void UpdateModel(vtkKSDLModelNode* model);
  void RemoveModel(vtkKSDLModelNode* model);
  void RemoveAllActors();

private:
  vtkKSDLModelDisplayableManager(const vtkKSDLModelDisplayableManager&) = delete;
  void operator=(const vtkKSDLModelDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
