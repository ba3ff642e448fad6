#ifndef vtkKSDLDisplayableManagerGroup_h
#define vtkKSDLDisplayableManagerGroup_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkKSDLAbstractDisplayableManager;
class vtkKSDLAbstractLogic;
class vtkKSDLApplicationLogic;
class vtkKSDLDisplayableManagerFactory;
class vtkKSDLNode;
class vtkRenderer;
class vtkRenderWindowInteractor;

/// The displayable managers of one view. A factory creates the group for a
/// renderer with one instance of each registered manager; the view then sets
/// its view node with SetKSDLDisplayableNode(). The group follows its factory:
/// managers registered later are added to existing groups, unregistered ones
/// are removed.
///
/// RequestRender() raises vtkCommand::UpdateEvent; the hosting view observes
/// it and schedules a render. Setting the view logic raises ModifiedEvent;
/// managers that draw it follow.
///
/// Manager classes are instantiated by name: first from the class registry
/// (RegisterDisplayableManagerClass, filled by this library for its own
/// managers and by modules at set-up), then through VTK's object factories.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLDisplayableManagerGroup : public vtkObject
{
public:
  static vtkKSDLDisplayableManagerGroup* New();
  vtkTypeMacro(vtkKSDLDisplayableManagerGroup, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  typedef vtkKSDLAbstractDisplayableManager* (*DisplayableManagerNewFunction)();

  /// Class registry. Returns false for an empty name or a null function.
  static bool RegisterDisplayableManagerClass(const char* className, DisplayableManagerNewFunction newFunction);
  static bool UnRegisterDisplayableManagerClass(const char* className);
  /// Whether \a className can be instantiated (registry or object factory).
  static bool IsADisplayableManager(const char* className);
  /// A new manager of class \a className (caller owns the reference), or null.
  VTK_NEWINSTANCE static vtkKSDLAbstractDisplayableManager* InstantiateDisplayableManager(const char* className);

  /// Create one manager per class registered with \a factory, drawing into
  /// \a renderer, and follow the factory. Returns false without a renderer.
  bool Initialize(vtkKSDLDisplayableManagerFactory* factory, vtkRenderer* renderer);

  /// Add a manager (the group keeps a reference). Managers are unique per class.
  void AddDisplayableManager(vtkKSDLAbstractDisplayableManager* displayableManager);
  /// Add a new manager of \a className; returns it, or null when unknown.
  vtkKSDLAbstractDisplayableManager* AddDisplayableManager(const char* className);
  void RemoveDisplayableManager(vtkKSDLAbstractDisplayableManager* displayableManager);
  int GetDisplayableManagerCount() const;
  vtkKSDLAbstractDisplayableManager* GetNthDisplayableManager(int n) const;
  /// The manager of class \a className, or the one made for that name by an
  /// object factory; null when none.
  vtkKSDLAbstractDisplayableManager* GetDisplayableManagerByClassName(const char* className) const;

  /// The view node of the view; given to every manager.
  void SetKSDLDisplayableNode(vtkKSDLNode* viewNode);
  vtkKSDLNode* GetKSDLDisplayableNode() const;
  /// The group of the view that shows \a viewNode (the most recently made
  /// one when several do), or null.
  static vtkKSDLDisplayableManagerGroup* GetGroupOfDisplayableNode(vtkKSDLNode* viewNode);

  void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic);
  vtkKSDLApplicationLogic* GetKSDLApplicationLogic() const;

  /// The logic of the view (the slice logic of a slice view, the view logic
  /// of a 3D view); managers that draw the logic's output read it here.
  void SetViewLogic(vtkKSDLAbstractLogic* logic);
  vtkKSDLAbstractLogic* GetViewLogic() const;

  void SetRenderer(vtkRenderer* renderer);
  vtkRenderer* GetRenderer() const;
  vtkRenderWindowInteractor* GetInteractor() const;

  /// Raise vtkCommand::UpdateEvent (the view renders on it).
  void RequestRender();
  /// Every manager rebuilds from the scene.
  void UpdateFromKSDL();

protected:
  vtkKSDLDisplayableManagerGroup();
  ~vtkKSDLDisplayableManagerGroup() override;

  void SetFactory(vtkKSDLDisplayableManagerFactory* factory);
  static void FactoryCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

private:
  vtkKSDLDisplayableManagerGroup(const vtkKSDLDisplayableManagerGroup&) = delete;
  void operator=(const vtkKSDLDisplayableManagerGroup&) = delete;

  std::vector<vtkSmartPointer<vtkKSDLAbstractDisplayableManager>> DisplayableManagers;
  // Name each manager was asked for (differs from its class name when an
  // object factory provides the class), same order as the managers.
  std::vector<std::string> RequestedNames;
  vtkSmartPointer<vtkRenderer> Renderer;
  vtkSmartPointer<vtkKSDLNode> DisplayableNode;
  vtkSmartPointer<vtkKSDLApplicationLogic> ApplicationLogic;
  vtkWeakPointer<vtkKSDLAbstractLogic> ViewLogic;      // the logic may hold the group
  vtkKSDLDisplayableManagerFactory* Factory = nullptr; // singletons outlive groups
  vtkSmartPointer<vtkCallbackCommand> FactoryCallbackCommand;
};

#endif
