/*
 * Connects a manager to the renderer, view node, scene and data nodes it depends on, and turns
 * their events into calls to overridable handlers. Four callback commands carry this object as
 * client data, and static callbacks cast it back and forward the event to the Process methods.
 * Create() waits until both a renderer and a view node are set, and scene events are ignored
 * before that. UpdateFromKSDL() can run at once, when a scene batch ends, or at the start of the
 * next render, with flags merging repeated requests.
 */
#include "vtkKSDLAbstractDisplayableManager.h"

#include "vtkKSDLSceneEventDispatch_p.h"

#include "vtkKSDLDisplayableManagerGroup.h"

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager::vtkKSDLAbstractDisplayableManager()
{
  // Each kind of subject has its own command, so the observers of one kind can be removed by
  // command without touching those of another, even when the same node is both the view node and
  // an observed node.
  this->NodesCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->NodesCallbackCommand->SetClientData(this);
  this->NodesCallbackCommand->SetCallback(&vtkKSDLAbstractDisplayableManager::NodesCallback);
  this->ViewNodeCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->ViewNodeCallbackCommand->SetClientData(this);
  this->ViewNodeCallbackCommand->SetCallback(&vtkKSDLAbstractDisplayableManager::ViewNodeCallback);
  this->SceneCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->SceneCallbackCommand->SetClientData(this);
  this->SceneCallbackCommand->SetCallback(&vtkKSDLAbstractDisplayableManager::SceneCallback);
  this->RenderCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->RenderCallbackCommand->SetClientData(this);
  this->RenderCallbackCommand->SetCallback(&vtkKSDLAbstractDisplayableManager::RenderCallback);
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager::~vtkKSDLAbstractDisplayableManager()
{
  // Observers come off while the commands and the maps are still intact. Derived parts are already
  // destroyed at this point, so a virtual call made from here resolves to this class's version.
  this->UnobserveAllNodes();
  if (this->DisplayableNode && this->DisplayableNodeTag)
  {
    this->DisplayableNode->RemoveObserver(this->DisplayableNodeTag);
  }
  this->SetKSDLScene(nullptr);
  if (this->Renderer)
  {
    this->Renderer->RemoveObserver(this->RenderCallbackCommand);
  }
  // Callbacks may still be referenced by subjects that outlive us: detach.
  this->NodesCallbackCommand->SetClientData(nullptr);
  this->ViewNodeCallbackCommand->SetClientData(nullptr);
  this->SceneCallbackCommand->SetClientData(nullptr);
  this->RenderCallbackCommand->SetClientData(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Created: " << this->Created << "\n";
  os << indent << "DisplayableNode: " << (this->DisplayableNode ? this->DisplayableNode->GetID() : "(none)") << "\n";
  os << indent << "ObservedNodes: " << this->ObservedNodes.size() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SetKSDLDisplayableManagerGroup(vtkKSDLDisplayableManagerGroup* group)
{
  this->Group = group;
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* vtkKSDLAbstractDisplayableManager::GetKSDLDisplayableManagerGroup() const
{
  return this->Group;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SetRenderer(vtkRenderer* renderer)
{
  // Without this early return, setting the same renderer again would remove and re-add the
  // observer and mark the manager modified for nothing.
  if (this->Renderer == renderer)
  {
    return;
  }
  if (this->Renderer)
  {
    this->Renderer->RemoveObserver(this->RenderCallbackCommand);
  }
  this->Renderer = renderer;
  if (renderer)
  {
    // The start event is what runs an update postponed by RequestUpdateFromKSDLBeforeRender().
    // Without this observer the request would stay pending.
    renderer->AddObserver(vtkCommand::StartEvent, this->RenderCallbackCommand);
  }
  // The renderer and the view node may be set in either order: both setters call this, and
  // whichever comes second triggers Create().
  this->CreateIfReady();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLAbstractDisplayableManager::GetRenderer() const
{
  return this->Renderer;
}

//----------------------------------------------------------------------------
vtkRenderWindowInteractor* vtkKSDLAbstractDisplayableManager::GetInteractor() const
{
  // Any missing link gives null: no renderer, no window, or a window without an interactor.
  // Callers must check the result.
  if (!this->Renderer || !this->Renderer->GetRenderWindow())
  {
    return nullptr;
  }
  return this->Renderer->GetRenderWindow()->GetInteractor();
}

//----------------------------------------------------------------------------
vtkKSDLApplicationLogic* vtkKSDLAbstractDisplayableManager::GetKSDLApplicationLogic() const
{
  return this->ApplicationLogic;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
{
  if (this->ApplicationLogic == logic)
  {
    return;
  }
  this->ApplicationLogic = logic;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SetKSDLDisplayableNode(vtkKSDLNode* viewNode)
{
  if (this->DisplayableNode == viewNode)
  {
    return;
  }
  // The tag identifies the single observer put on the view node, and zero means that none is
  // registered.
  if (this->DisplayableNode && this->DisplayableNodeTag)
  {
    this->DisplayableNode->RemoveObserver(this->DisplayableNodeTag);
    this->DisplayableNodeTag = 0;
  }
  this->DisplayableNode = viewNode;
  if (viewNode)
  {
    this->DisplayableNodeTag = viewNode->AddObserver(vtkCommand::ModifiedEvent, this->ViewNodeCallbackCommand);
  }
  // The scene follows the view node, and a null node clears it. This comes before CreateIfReady()
  // so that Create() already finds the scene in place.
  this->SetKSDLScene(viewNode ? viewNode->GetScene() : nullptr);
  this->CreateIfReady();
  // Once created, the manager refreshes for the new view node, straight after Create() too if that
  // has just run. The node may be null here, so UpdateFromKSDL() has to cope with having none.
  if (this->Created)
  {
    this->UpdateFromKSDL();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLAbstractDisplayableManager::GetKSDLDisplayableNode() const
{
  return this->DisplayableNode;
}

//----------------------------------------------------------------------------
vtkKSDLScene* vtkKSDLAbstractDisplayableManager::GetKSDLScene() const
{
  return this->Scene;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SetKSDLScene(vtkKSDLScene* scene)
{
  if (this->Scene == scene)
  {
    return;
  }
  if (this->Scene)
  {
    // Removing by command takes off every observer registered with it, so this one call undoes the
    // whole loop of AddObserver() calls below.
    this->Scene->RemoveObserver(this->SceneCallbackCommand);
  }
  this->Scene = scene;
  if (scene)
  {
    for (unsigned long event : vtkKSDLSceneEventDispatch::Events())
    {
      scene->AddObserver(event, this->SceneCallbackCommand);
    }
  }
  // Before creation there is nothing to rebuild, so the change is not announced. Create() can read
  // the scene for itself.
  if (this->Created)
  {
    this->OnKSDLSceneChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::CreateIfReady()
{
  if (this->Created || !this->Renderer || !this->DisplayableNode)
  {
    return;
  }
  // Set before the call, so that a setter used inside Create() and leading back here does not
  // create a second time.
  this->Created = true;
  this->Create();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::RequestRender()
{
  // The render that started the rebuild draws what the rebuild changed:
  // asking for another would draw the same picture again.
  if (this->Group && !this->UpdatingAtRenderStart)
  {
    this->Group->RequestRender();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLAbstractDisplayableManager::CanProcessInteractionEvent(unsigned long eventId, double& closestDistance2)
{
  (void)eventId;
  (void)closestDistance2;
  // By default a manager declines every event and leaves closestDistance2 as the caller passed it.
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLAbstractDisplayableManager::ProcessInteractionEvent(unsigned long eventId)
{
  (void)eventId;
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::GetInteractorEventPosition(int position[2]) const
{
  // The position is defined even without an interactor, but 0,0 can then not be told apart from an
  // event really at the origin.
  position[0] = position[1] = 0;
  if (vtkRenderWindowInteractor* interactor = this->GetInteractor())
  {
    interactor->GetEventPosition(position);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::OnKSDLSceneEndBatchProcess()
{
  // However many updates were asked for during the batch, one runs here: 500 requests set the same
  // flag and cost a single UpdateFromKSDL(). The flag is cleared first, so that a request made by
  // the update itself is not wiped out afterwards.
  if (this->UpdateFromKSDLRequested)
  {
    this->UpdateFromKSDLRequested = false;
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::RequestUpdateFromKSDL()
{
  if (this->Scene && this->Scene->IsBatchProcessing())
  {
    this->UpdateFromKSDLRequested = true;
    return;
  }
  // The update about to run covers any request left from a batch, so the flag is dropped. A
  // pending before-render request has its own flag and still runs at the next render start.
  this->UpdateFromKSDLRequested = false;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::RequestUpdateFromKSDLBeforeRender()
{
  // During a batch this shares the flag of RequestUpdateFromKSDL(), so the update runs when the
  // batch ends and does not wait for a render.
  if (this->Scene && this->Scene->IsBatchProcessing())
  {
    this->UpdateFromKSDLRequested = true;
    return;
  }
  // Only the first request asks for a render. Three calls before the next render give one
  // RequestRender() and one UpdateFromKSDL().
  if (!this->UpdateBeforeRenderRequested)
  {
    this->UpdateBeforeRenderRequested = true;
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::FlushUpdateFromKSDLBeforeRender()
{
  // Does nothing when no update is pending, so it costs little at every render start.
  if (this->UpdateBeforeRenderRequested)
  {
    this->UpdateBeforeRenderRequested = false;
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::RenderCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  if (auto* self = static_cast<vtkKSDLAbstractDisplayableManager*>(clientData))
  {
    // The renderer gathers its props after its start event: what the
    // rebuild adds or changes is in this very render.
    const bool wasUpdating = self->UpdatingAtRenderStart;
    // While this is set, RequestRender() stays silent. The previous value is put back instead of
    // false, so that a nested start event does not end the outer one's silence early.
    self->UpdatingAtRenderStart = true;
    self->FlushUpdateFromKSDLBeforeRender();
    self->UpdatingAtRenderStart = wasUpdating;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::ObserveNode(vtkKSDLNode* node, const std::vector<unsigned long>& events)
{
  if (!node)
  {
    return;
  }
  static const std::vector<unsigned long> modified{ vtkCommand::ModifiedEvent };
  // An empty list means ModifiedEvent alone.
  const std::vector<unsigned long>& wanted = events.empty() ? modified : events;
  // Equal event lists are stored once and shared by index. The comparison depends on order, so the
  // same events in another order make a separate list.
  auto list = std::find(this->ObservedEventLists.begin(), this->ObservedEventLists.end(), wanted);
  // When the list is not found this equals the current size, which is the index push_back() gives
  // it below. With two lists stored, a new one gets index 2.
  const auto index = static_cast<unsigned int>(list - this->ObservedEventLists.begin());
  auto it = this->ObservedNodes.find(node);
  // Node is compared as well as the key, so an entry that no longer refers to this node is rebuilt
  // instead of being trusted for its address.
  if (it != this->ObservedNodes.end() && it->second.Node == node && it->second.Events == index &&
      list != this->ObservedEventLists.end())
  {
    // Already observed so. Managers observe again on every update, often from
    // inside an event of that very node: taking the observers off and on again
    // there would pull observers out of the list the node is walking.
    return;
  }
  this->UnobserveNode(node);
  if (list == this->ObservedEventLists.end())
  {
    this->ObservedEventLists.push_back(wanted);
  }
  NodeObservation& observation = this->ObservedNodes[node];
  observation.Node = node;
  observation.Events = index;
  // One observer of every event of the node, whatever the number of events
  // wanted (managers observe thousands of nodes for three or four events
  // each, in every view): NodesCallback passes on the ones wanted.
  node->AddObserver(vtkCommand::AnyEvent, this->NodesCallbackCommand);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::UnobserveNode(vtkKSDLNode* node)
{
  // The pointer serves only as a key and is not dereferenced, so a null or unknown node simply
  // finds nothing.
  auto it = this->ObservedNodes.find(node);
  if (it == this->ObservedNodes.end())
  {
    return;
  }
  // The entry's own pointer is used for the removal. When it is null there is no observer to take
  // off, but the entry is still erased.
  if (vtkKSDLNode* alive = it->second.Node)
  {
    // The command is this manager's for the nodes it observes only: removing
    // it takes off exactly the observer ObserveNode() added.
    alive->RemoveObservers(vtkCommand::AnyEvent, this->NodesCallbackCommand);
  }
  this->ObservedNodes.erase(it);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::UnobserveAllNodes()
{
  // UnobserveNode() erases the entry it is given, which would invalidate a loop iterator, so the
  // first entry is fetched afresh each time.
  while (!this->ObservedNodes.empty())
  {
    this->UnobserveNode(this->ObservedNodes.begin()->first);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  (void)callData;
  // Events of both the view node and the observed nodes arrive here, and this base version reacts
  // only to the view node's. A derived class overriding this for its own nodes needs to call it to
  // keep that reaction.
  if (caller == this->DisplayableNode.GetPointer() && event == vtkCommand::ModifiedEvent)
  {
    this->OnKSDLDisplayableNodeModifiedEvent(caller);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData)
{
  (void)caller;
  if (!this->Created)
  {
    return;
  }
  vtkKSDLSceneEventDispatch::Dispatch(this, event, callData);
  // Done after the dispatch, so the handlers for the removal run while the node is still in
  // ObservedNodes.
  if (event == vtkKSDLScene::NodeRemovedEvent && callData)
  {
    // A node that left the scene is no longer observed.
    this->UnobserveNode(static_cast<vtkKSDLNode*>(callData));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::NodesCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  auto* self = static_cast<vtkKSDLAbstractDisplayableManager*>(clientData);
  // The destructor clears the client data, so a command that outlives the manager ends here.
  if (!self)
  {
    return;
  }
  // The events of an observed node the manager asked for, each as many times
  // as it was asked for, while the node stays observed for them (the lists
  // are only ever added to: an index stays valid while the manager handles
  // the event).
  auto* node = static_cast<vtkKSDLNode*>(caller);
  auto it = self->ObservedNodes.find(node);
  if (it == self->ObservedNodes.end())
  {
    return;
  }
  const unsigned int list = it->second.Events;
  const size_t count = self->ObservedEventLists[list].size();
  for (size_t k = 0; k < count; ++k)
  {
    // Looked up by index on every pass, because handling an event may observe a node with a new
    // list and so move the stored lists in memory. With a list of Modified, Any, Modified, one
    // ModifiedEvent is passed on three times.
    const unsigned long wanted = self->ObservedEventLists[list][k];
    if (wanted != event && wanted != vtkCommand::AnyEvent)
    {
      continue;
    }
    self->ProcessKSDLNodesEvents(caller, event, callData);
    // The handler may have unobserved the node or observed it for other events. The entry is
    // searched again because the old iterator may be gone, and the rest of the old list is then
    // skipped.
    it = self->ObservedNodes.find(node);
    if (it == self->ObservedNodes.end() || it->second.Events != list)
    {
      return;
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::ViewNodeCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  if (auto* self = static_cast<vtkKSDLAbstractDisplayableManager*>(clientData))
  {
    self->ProcessKSDLNodesEvents(caller, event, callData);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractDisplayableManager::SceneCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  if (auto* self = static_cast<vtkKSDLAbstractDisplayableManager*>(clientData))
  {
    self->ProcessKSDLSceneEvents(caller, event, callData);
  }
}
