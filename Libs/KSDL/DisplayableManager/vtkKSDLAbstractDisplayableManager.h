#ifndef vtkKSDLAbstractDisplayableManager_h
#define vtkKSDLAbstractDisplayableManager_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <map>
#include <vector>

class vtkCallbackCommand;
class vtkIntArray;
class vtkKSDLApplicationLogic;
class vtkKSDLDisplayableManagerGroup;
class vtkKSDLInteractionNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkRenderer;
class vtkRenderWindowInteractor;

/// Base of everything a view draws on behalf of the scene. A manager belongs
/// to one group (one view); it follows the scene (nodes added and removed,
/// batch ends, close, import), the view node it is given, and any node it
/// chooses to observe, and keeps its own props in the group's renderer.
///
/// Subclasses override Create() (props that live as long as the view),
/// UpdateFromKSDL() (full rebuild from the scene), the OnKSDL* hooks and
/// ProcessKSDLNodesEvents() for nodes they observe through ObserveNode().
/// Interaction: the view's interactor style asks every manager
/// CanProcessInteractionEvent() and hands the event to the closest one.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLAbstractDisplayableManager : public vtkObject
{
public:
  vtkTypeMacro(vtkKSDLAbstractDisplayableManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Set by the group when the manager is added to it.
  void SetKSDLDisplayableManagerGroup(vtkKSDLDisplayableManagerGroup* group);
  vtkKSDLDisplayableManagerGroup* GetKSDLDisplayableManagerGroup() const;

  /// The renderer the manager draws into (the group's renderer).
  void SetRenderer(vtkRenderer* renderer);
  vtkRenderer* GetRenderer() const;
  /// The interactor of the group's render window (may be null).
  vtkRenderWindowInteractor* GetInteractor() const;

  vtkKSDLApplicationLogic* GetKSDLApplicationLogic() const;
  void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic);

  /// The view node (slice node, 3D view node, ...) this manager draws for.
  /// Setting it also starts following the node's scene. Create() runs the
  /// first time both a renderer and a view node are present.
  void SetKSDLDisplayableNode(vtkKSDLNode* viewNode);
  vtkKSDLNode* GetKSDLDisplayableNode() const;
  vtkKSDLScene* GetKSDLScene() const;

  bool IsCreated() const { return this->Created; }

  /// Rebuild everything from the scene. Safe to call at any time.
  virtual void UpdateFromKSDL() {}
  /// Whether a rebuild is pending (set while the scene is batch processing).
  bool GetUpdateFromKSDLRequested() const { return this->UpdateFromKSDLRequested; }

  /// Ask the view for a render (the group turns it into its update event).
  /// Not asked while the manager rebuilds at the start of a render of its
  /// renderer (a rebuild asked for before the next render): that render
  /// already draws the rebuilt props.
  void RequestRender();

  /// Interaction hooks. CanProcessInteractionEvent returns true when the
  /// manager wants the event; closestDistance2 is the squared display
  /// distance of the thing it would act on (the closest manager wins).
  virtual bool CanProcessInteractionEvent(unsigned long eventId, double& closestDistance2);
  /// Returns true when the event was consumed.
  virtual bool ProcessInteractionEvent(unsigned long eventId);

  /// The group's view logic changed (slice logic of a slice view, ...).
  virtual void OnViewLogicChanged() {}

  /// Convenience for subclasses and tests: the current interactor event
  /// position in display coordinates.
  void GetInteractorEventPosition(int position[2]) const;

protected:
  vtkKSDLAbstractDisplayableManager();
  ~vtkKSDLAbstractDisplayableManager() override;

  /// Props that exist as long as the view: called once renderer and view
  /// node are both known.
  virtual void Create() {}
  /// The view node changed (modified event of the displayable node).
  virtual void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) { (void)caller; }

  virtual void OnKSDLSceneNodeAdded(vtkKSDLNode* node) { (void)node; }
  virtual void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) { (void)node; }
  virtual void OnKSDLSceneStartClose() {}
  virtual void OnKSDLSceneEndClose() { this->UpdateFromKSDL(); }
  virtual void OnKSDLSceneEndImport() { this->UpdateFromKSDL(); }
  virtual void OnKSDLSceneEndRestore() { this->UpdateFromKSDL(); }
  virtual void OnKSDLSceneEndBatchProcess();
  /// The scene the view node belongs to changed.
  virtual void OnKSDLSceneChanged() { this->UpdateFromKSDL(); }

  /// Events of nodes observed with ObserveNode() and of the view node.
  virtual void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData);
  /// Events of the scene: dispatched to the OnKSDLScene* hooks
  /// (vtkKSDLSceneEventDispatch, shared with the logics).
  virtual void ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData);

  /// Observe \a node for \a events (modified if none given); a call with
  /// other events replaces the previous observation, a call with the same
  /// events keeps it untouched (safe from inside the node's own events).
  void ObserveNode(vtkKSDLNode* node, const std::vector<unsigned long>& events = {});
  void UnobserveNode(vtkKSDLNode* node);
  void UnobserveAllNodes();

  /// Rebuild later (end of batch) when the scene is batch processing, now otherwise.
  void RequestUpdateFromKSDL();
  /// Rebuild once, just before the view renders next (or at the end of the
  /// scene's batch): many changes in a row (segments added one by one)
  /// cost one rebuild. A render is asked for.
  void RequestUpdateFromKSDLBeforeRender();
  /// A rebuild asked for before the next render happens now (for getters
  /// that must answer from the current state).
  void FlushUpdateFromKSDLBeforeRender();
  /// Managers clear it when they rebuild: a rebuild also answers a request
  /// for one before the next render.
  void SetUpdateFromKSDLRequested(bool requested)
  {
    this->UpdateFromKSDLRequested = requested;
    if (!requested)
    {
      this->UpdateBeforeRenderRequested = false;
    }
  }

  /// The view node's scene (cached; follows the node's scene).
  void SetKSDLScene(vtkKSDLScene* scene);

private:
  friend struct vtkKSDLSceneEventDispatch;

  vtkKSDLAbstractDisplayableManager(const vtkKSDLAbstractDisplayableManager&) = delete;
  void operator=(const vtkKSDLAbstractDisplayableManager&) = delete;

  static void NodesCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  static void ViewNodeCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  static void SceneCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  static void RenderCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void CreateIfReady();

  vtkKSDLDisplayableManagerGroup* Group = nullptr; // the group owns the manager
  vtkSmartPointer<vtkRenderer> Renderer;
  vtkSmartPointer<vtkKSDLApplicationLogic> ApplicationLogic;
  vtkSmartPointer<vtkKSDLNode> DisplayableNode;
  vtkSmartPointer<vtkKSDLScene> Scene;
  /// Events of the nodes observed with ObserveNode(): a command of their own
  /// (not the view node's), so that taking a node's observation off is
  /// removing this command from the node.
  vtkSmartPointer<vtkCallbackCommand> NodesCallbackCommand;
  vtkSmartPointer<vtkCallbackCommand> ViewNodeCallbackCommand;
  vtkSmartPointer<vtkCallbackCommand> SceneCallbackCommand;
  vtkSmartPointer<vtkCallbackCommand> RenderCallbackCommand;
  bool UpdateBeforeRenderRequested = false;
  bool UpdatingAtRenderStart = false;
  /// A manager observes thousands of nodes with a few lists of events: each
  /// observed node holds the index of its list among the manager's lists.
  struct NodeObservation
  {
    vtkWeakPointer<vtkKSDLNode> Node;
    unsigned int Events = 0;
  };
  std::map<vtkKSDLNode*, NodeObservation> ObservedNodes;
  std::vector<std::vector<unsigned long>> ObservedEventLists;
  unsigned long DisplayableNodeTag = 0;
  bool Created = false;
  bool UpdateFromKSDLRequested = false;
};

#endif
