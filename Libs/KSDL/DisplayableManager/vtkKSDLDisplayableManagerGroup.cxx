/*
 * Holds the managers of one view and passes the view's renderer, view node and application logic
 * on to each of them. Initialize() sets the renderer and logic first, adds one manager per class
 * name listed by the factory, and then observes the factory so that later registrations reach
 * FactoryCallback(). Managers are made by name through a process-wide registry guarded by a mutex,
 * with VTK's object factories as the fallback. A second process-wide list records the live groups,
 * so that a group can be found from its view node.
 */
#include "vtkKSDLDisplayableManagerGroup.h"

#include "vtkKSDLAbstractDisplayableManager.h"
#include "vtkKSDLDisplayableManagerFactory.h"
#include "vtkKSDLDisplayableManagerBuiltIns.h"

#include <vtkKSDLAbstractLogic.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLNode.h>

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <map>
#include <mutex>

vtkStandardNewMacro(vtkKSDLDisplayableManagerGroup);

namespace
{
typedef std::map<std::string, vtkKSDLDisplayableManagerGroup::DisplayableManagerNewFunction> ClassRegistry;

// A function-local static is constructed on first call, so the mutex is ready even for
// registrations made while other static objects are being initialised.
std::mutex& registryMutex()
{
  static std::mutex mutex;
  return mutex;
}

// The library's own managers are entered on first use, so that programs
// need no set-up call before asking a factory for them.
ClassRegistry& classRegistry()
{
  // Callers must hold registryMutex() for this call and for as long as they use the returned map,
  // because neither the flag nor the map has protection of its own.
  static ClassRegistry registry;
  static bool builtInsAdded = false;
  if (!builtInsAdded)
  {
    // Set before Register() runs, so a nested call to this function would return the map instead
    // of starting the registration again.
    builtInsAdded = true;
    vtkKSDLDisplayableManagerBuiltIns::Register(
      [](const char* name, vtkKSDLDisplayableManagerGroup::DisplayableManagerNewFunction function) {
        // Writes straight into the map. Going through RegisterDisplayableManagerClass() would lock
        // the mutex that the caller already holds, and std::mutex is not recursive.
        registry[name] = function;
      });
  }
  return registry;
}
} // namespace

//----------------------------------------------------------------------------
namespace
{
/// Every live group, oldest first.
std::vector<vtkKSDLDisplayableManagerGroup*>& liveGroups()
{
  // Plain pointers, so the list keeps no group alive. The constructor adds an entry and the
  // destructor takes it out.
  static std::vector<vtkKSDLDisplayableManagerGroup*> groups;
  return groups;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* vtkKSDLDisplayableManagerGroup::GetGroupOfDisplayableNode(vtkKSDLNode* viewNode)
{
  if (!viewNode)
  {
    return nullptr;
  }
  const std::vector<vtkKSDLDisplayableManagerGroup*>& groups = liveGroups();
  // Walks from newest to oldest. If groups A and then B were made and both show the node, B is
  // returned.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
  {
    if ((*it)->GetKSDLDisplayableNode() == viewNode)
    {
      return *it;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup::vtkKSDLDisplayableManagerGroup()
{
  liveGroups().push_back(this);
  this->FactoryCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command holds a plain pointer to the group, so the destructor has to clear it.
  this->FactoryCallbackCommand->SetClientData(this);
  this->FactoryCallbackCommand->SetCallback(&vtkKSDLDisplayableManagerGroup::FactoryCallback);
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup::~vtkKSDLDisplayableManagerGroup()
{
  std::vector<vtkKSDLDisplayableManagerGroup*>& groups = liveGroups();
  // Leaves the live list before anything is torn down, so GetGroupOfDisplayableNode() cannot
  // return a half-destroyed group.
  groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
  // Removes the observers from the factory, which would otherwise keep calling into this group.
  this->SetFactory(nullptr);
  for (auto& manager : this->DisplayableManagers)
  {
    // A manager can outlive the group if someone else holds a reference, so its link back to the
    // group is cleared before the group lets go of it.
    manager->SetKSDLDisplayableManagerGroup(nullptr);
  }
  this->DisplayableManagers.clear();
  this->RequestedNames.clear();
  // If the command is still referenced elsewhere, FactoryCallback() now sees null client data and
  // returns at once.
  this->FactoryCallbackCommand->SetClientData(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DisplayableManagers:\n";
  for (const auto& manager : this->DisplayableManagers)
  {
    os << indent.GetNextIndent() << manager->GetClassName() << "\n";
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass(const char* className,
  DisplayableManagerNewFunction newFunction)
{
  if (!className || !*className || !newFunction)
  {
    vtkGenericWarningMacro("vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass: "
                           "a class name and a New function are required");
    return false;
  }
  std::lock_guard<std::mutex> lock(registryMutex());
  // classRegistry() enters the library's own managers before this assignment, so registering one
  // of their names replaces the built-in function. A repeated name likewise takes the latest
  // function.
  classRegistry()[className] = newFunction;
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerGroup::UnRegisterDisplayableManagerClass(const char* className)
{
  if (!className)
  {
    return false;
  }
  std::lock_guard<std::mutex> lock(registryMutex());
  // erase() returns 1 for a name that was present and 0 otherwise, so an unknown name gives false.
  return classRegistry().erase(className) > 0;
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* vtkKSDLDisplayableManagerGroup::InstantiateDisplayableManager(const char* className)
{
  if (!className || !*className)
  {
    return nullptr;
  }
  // The function pointer is copied out under the lock and called after the lock is released. A
  // manager whose constructor uses the registry would otherwise deadlock.
  DisplayableManagerNewFunction newFunction = nullptr;
  {
    std::lock_guard<std::mutex> lock(registryMutex());
    ClassRegistry& registry = classRegistry();
    auto it = registry.find(className);
    if (it != registry.end())
    {
      newFunction = it->second;
    }
  }
  if (newFunction)
  {
    return newFunction();
  }
  // Classes provided by an object factory (modules may register one).
  vtkObject* object = vtkObjectFactory::CreateInstance(className);
  if (!object)
  {
    return nullptr;
  }
  // The cast adds no reference, so the one returned by CreateInstance() passes to the caller along
  // with the pointer.
  vtkKSDLAbstractDisplayableManager* manager = vtkKSDLAbstractDisplayableManager::SafeDownCast(object);
  if (!manager)
  {
    // The object factory supplied an object of an unrelated type, so its reference is released
    // here and the caller gets null.
    object->Delete();
  }
  return manager;
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerGroup::IsADisplayableManager(const char* className)
{
  if (!className || !*className)
  {
    return false;
  }
  {
    // A class of the registry is made by its New function: no need to make
    // one (each view's factory asks about every manager it registers).
    std::lock_guard<std::mutex> lock(registryMutex());
    if (classRegistry().count(className))
    {
      return true;
    }
  }
  // For a name outside the registry the only test is to make an instance, which is deleted again
  // below. The lock is already released at this point, as InstantiateDisplayableManager() takes it
  // itself.
  vtkKSDLAbstractDisplayableManager* manager = InstantiateDisplayableManager(className);
  if (!manager)
  {
    return false;
  }
  manager->Delete();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerGroup::Initialize(vtkKSDLDisplayableManagerFactory* factory, vtkRenderer* renderer)
{
  if (!renderer)
  {
    vtkErrorMacro("Initialize: a renderer is required");
    return false;
  }
  // The renderer and application logic are set before the loop because AddDisplayableManager()
  // hands the group's current values to each new manager.
  this->SetRenderer(renderer);
  if (factory)
  {
    this->SetKSDLApplicationLogic(factory->GetKSDLApplicationLogic());
    for (int i = 0; i < factory->GetRegisteredDisplayableManagerCount(); ++i)
    {
      const std::string name = factory->GetRegisteredDisplayableManagerName(i);
      // A class that fails is reported and skipped. The remaining names are still tried and the
      // function still returns true.
      if (!this->AddDisplayableManager(name.c_str()))
      {
        vtkErrorMacro("Initialize: cannot instantiate displayable manager " << name);
      }
    }
  }
  // Following starts once the initial list has been added. A null factory is accepted too: the
  // group then stops following any earlier one and keeps the managers it has.
  this->SetFactory(factory);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::SetFactory(vtkKSDLDisplayableManagerFactory* factory)
{
  if (this->Factory == factory)
  {
    return;
  }
  if (this->Factory)
  {
    // Removing by command drops all three observers added below in one call.
    this->Factory->RemoveObserver(this->FactoryCallbackCommand);
  }
  // No reference is taken on the factory. The DeleteEvent observer below resets the pointer if the
  // factory is destroyed first.
  this->Factory = factory;
  if (factory)
  {
    factory->AddObserver(vtkKSDLDisplayableManagerFactory::DisplayableManagerFactoryRegisteredEvent,
      this->FactoryCallbackCommand);
    factory->AddObserver(vtkKSDLDisplayableManagerFactory::DisplayableManagerFactoryUnRegisteredEvent,
      this->FactoryCallbackCommand);
    factory->AddObserver(vtkCommand::DeleteEvent, this->FactoryCallbackCommand);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::FactoryCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  auto* self = static_cast<vtkKSDLDisplayableManagerGroup*>(clientData);
  // Ignores events that arrive after the group was detached or from an object other than the
  // factory it follows now.
  if (!self || caller != self->Factory)
  {
    return;
  }
  if (event == vtkCommand::DeleteEvent)
  {
    // Only the pointer is cleared. SetFactory(nullptr) would call RemoveObserver() on a factory
    // that is already being deleted.
    self->Factory = nullptr;
    return;
  }
  const char* className = static_cast<const char*>(callData);
  if (!className)
  {
    return;
  }
  if (event == vtkKSDLDisplayableManagerFactory::DisplayableManagerFactoryRegisteredEvent)
  {
    // The lookup also matches requested names, so a manager that an object factory supplied under
    // another class name is not made a second time.
    if (!self->GetDisplayableManagerByClassName(className))
    {
      self->AddDisplayableManager(className);
    }
  }
  else if (event == vtkKSDLDisplayableManagerFactory::DisplayableManagerFactoryUnRegisteredEvent)
  {
    // The lookup gives null when the group has no such manager, and RemoveDisplayableManager()
    // then finds no match and does nothing.
    self->RemoveDisplayableManager(self->GetDisplayableManagerByClassName(className));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::AddDisplayableManager(vtkKSDLAbstractDisplayableManager* manager)
{
  if (!manager)
  {
    return;
  }
  for (const auto& existing : this->DisplayableManagers)
  {
    // A different instance of a class already present is dropped silently, and the caller's
    // reference to it is left untouched.
    if (existing == manager || strcmp(existing->GetClassName(), manager->GetClassName()) == 0)
    {
      return;
    }
  }
  this->DisplayableManagers.push_back(manager);
  // The two vectors must stay the same length and in the same order, since a position in one is
  // used to index the other. The class name is a default that the overload taking a name may
  // replace.
  this->RequestedNames.push_back(manager->GetClassName());
  // A manager added late receives the same state as those present from the start. The renderer and
  // view node may still be null at this point.
  manager->SetKSDLDisplayableManagerGroup(this);
  manager->SetKSDLApplicationLogic(this->ApplicationLogic);
  manager->SetRenderer(this->Renderer);
  manager->SetKSDLDisplayableNode(this->DisplayableNode);
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* vtkKSDLDisplayableManagerGroup::AddDisplayableManager(const char* className)
{
  // Take() adopts the reference that InstantiateDisplayableManager() hands over, so the new
  // instance is released on each early return below.
  vtkSmartPointer<vtkKSDLAbstractDisplayableManager> manager =
    vtkSmartPointer<vtkKSDLAbstractDisplayableManager>::Take(InstantiateDisplayableManager(className));
  if (!manager)
  {
    return nullptr;
  }
  if (vtkKSDLAbstractDisplayableManager* existing = this->GetDisplayableManagerByClassName(className))
  {
    return existing;
  }
  // An object factory may answer a request for "A" with an object whose class name is "B". If a
  // "B" is already in the group, that one is returned and the new object is discarded.
  if (vtkKSDLAbstractDisplayableManager* existing = this->GetDisplayableManagerByClassName(manager->GetClassName()))
  {
    return existing;
  }
  this->AddDisplayableManager(manager);
  // Records the name that was asked for in place of the class name, so that unregistering that
  // name later finds this manager. The check on the last entry makes sure the name belongs to the
  // manager just added.
  if (!this->RequestedNames.empty() && this->DisplayableManagers.back() == manager)
  {
    this->RequestedNames.back() = className;
  }
  return manager;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::RemoveDisplayableManager(vtkKSDLAbstractDisplayableManager* manager)
{
  for (auto it = this->DisplayableManagers.begin(); it != this->DisplayableManagers.end(); ++it)
  {
    if (*it == manager)
    {
      // The vector may hold the last reference, so this one keeps the manager alive through the
      // detaching calls below.
      vtkSmartPointer<vtkKSDLAbstractDisplayableManager> keep = manager;
      // The index has to be worked out before the other erase invalidates the iterator. For a
      // manager at position 2, the name at position 2 goes with it.
      this->RequestedNames.erase(this->RequestedNames.begin() + (it - this->DisplayableManagers.begin()));
      this->DisplayableManagers.erase(it);
      // Detaching the view node and renderer lets the manager remove its props.
      manager->SetKSDLDisplayableNode(nullptr);
      // The renderer goes after the view node, so it is still set on the manager while the node is
      // being cleared.
      manager->SetRenderer(nullptr);
      manager->SetKSDLDisplayableManagerGroup(nullptr);
      this->Modified();
      // The iterator is no longer valid after the erase, so the loop must not continue.
      return;
    }
  }
}

//----------------------------------------------------------------------------
int vtkKSDLDisplayableManagerGroup::GetDisplayableManagerCount() const
{
  return static_cast<int>(this->DisplayableManagers.size());
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* vtkKSDLDisplayableManagerGroup::GetNthDisplayableManager(int n) const
{
  if (n < 0 || n >= this->GetDisplayableManagerCount())
  {
    return nullptr;
  }
  return this->DisplayableManagers[n];
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* vtkKSDLDisplayableManagerGroup::GetDisplayableManagerByClassName(
  const char* className) const
{
  if (!className)
  {
    return nullptr;
  }
  // Real class names are searched across the whole group before any requested name. For a manager
  // of class "B" made for the name "A", "B" matches in this loop and "A" only in the next one. The
  // returned pointer carries no new reference.
  for (const auto& manager : this->DisplayableManagers)
  {
    if (strcmp(manager->GetClassName(), className) == 0)
    {
      return manager;
    }
  }
  for (size_t i = 0; i < this->RequestedNames.size(); ++i)
  {
    if (this->RequestedNames[i] == className)
    {
      return this->DisplayableManagers[i];
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::SetKSDLDisplayableNode(vtkKSDLNode* viewNode)
{
  if (this->DisplayableNode == viewNode)
  {
    return;
  }
  // The group's own value changes first, so a manager that asks the group during the call below
  // gets the new node.
  this->DisplayableNode = viewNode;
  for (const auto& manager : this->DisplayableManagers)
  {
    manager->SetKSDLDisplayableNode(viewNode);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLDisplayableManagerGroup::GetKSDLDisplayableNode() const
{
  return this->DisplayableNode;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
{
  if (this->ApplicationLogic == logic)
  {
    return;
  }
  this->ApplicationLogic = logic;
  for (const auto& manager : this->DisplayableManagers)
  {
    manager->SetKSDLApplicationLogic(logic);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLApplicationLogic* vtkKSDLDisplayableManagerGroup::GetKSDLApplicationLogic() const
{
  return this->ApplicationLogic;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::SetViewLogic(vtkKSDLAbstractLogic* logic)
{
  if (this->ViewLogic == logic)
  {
    return;
  }
  // The pointer is weak, so it becomes null by itself when the logic is deleted, and managers are
  // not notified in that case.
  this->ViewLogic = logic;
  // Observers of the group are told before the managers are, and both already read the new logic
  // from GetViewLogic().
  this->Modified();
  for (const auto& manager : this->DisplayableManagers)
  {
    manager->OnViewLogicChanged();
  }
}

//----------------------------------------------------------------------------
vtkKSDLAbstractLogic* vtkKSDLDisplayableManagerGroup::GetViewLogic() const
{
  return this->ViewLogic;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::SetRenderer(vtkRenderer* renderer)
{
  if (this->Renderer == renderer)
  {
    return;
  }
  this->Renderer = renderer;
  // Managers added afterwards get the renderer from AddDisplayableManager() instead, so the order
  // of the two calls does not matter.
  for (const auto& manager : this->DisplayableManagers)
  {
    manager->SetRenderer(renderer);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLDisplayableManagerGroup::GetRenderer() const
{
  return this->Renderer;
}

//----------------------------------------------------------------------------
vtkRenderWindowInteractor* vtkKSDLDisplayableManagerGroup::GetInteractor() const
{
  // A renderer has no window until it is added to one, so null is a normal result while the view
  // is being set up.
  if (!this->Renderer || !this->Renderer->GetRenderWindow())
  {
    return nullptr;
  }
  return this->Renderer->GetRenderWindow()->GetInteractor();
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::RequestRender()
{
  // Nothing is drawn here, and without an observer of the event the request has no effect.
  this->InvokeEvent(vtkCommand::UpdateEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerGroup::UpdateFromKSDL()
{
  // Managers are updated one after another in the order they were added.
  for (const auto& manager : this->DisplayableManagers)
  {
    manager->UpdateFromKSDL();
  }
}
