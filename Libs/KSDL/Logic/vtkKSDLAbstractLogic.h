#ifndef vtkKSDLAbstractLogic_h
#define vtkKSDLAbstractLogic_h

#include "KSDLLogicExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class vtkCallbackCommand;
class vtkIntArray;
class vtkKSDLApplicationLogic;
class vtkKSDLNode;
class vtkKSDLScene;

/// \brief Base of every logic: holds the scene and the application logic.
///
/// A logic observes the scene events it asks for (SetAndObserveKSDLSceneEvents)
/// and receives them in ProcessKSDLSceneEvents(), which dispatches the node
/// added/removed, start-close and state end events to the On... hooks. The application
/// logic is held weakly: it owns the module logics, not the reverse.
class KSDLLOGIC_EXPORT vtkKSDLAbstractLogic : public vtkObject
{
public:
  static vtkKSDLAbstractLogic* New();
  vtkTypeMacro(vtkKSDLAbstractLogic, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLScene* GetKSDLScene() const;
  /// Sets the scene; does nothing when it is the current one.
  void SetKSDLScene(vtkKSDLScene* newScene);

  vtkKSDLApplicationLogic* GetKSDLApplicationLogic() const;
  virtual void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic);

protected:
  vtkKSDLAbstractLogic();
  ~vtkKSDLAbstractLogic() override;

  /// Called by SetKSDLScene with the new scene; the default observes no event
  /// and stores the scene. Subclasses call SetAndObserveKSDLSceneEvents here.
  virtual void SetKSDLSceneInternal(vtkKSDLScene* newScene);

  /// Stores \a newScene and observes \a events of it (all previous
  /// observations of the old scene are removed).
  void SetAndObserveKSDLSceneEvents(vtkKSDLScene* newScene, vtkIntArray* events);

  /// Scene events of the observed scene; the default dispatches them to the
  /// hooks below (vtkKSDLSceneEventDispatch, shared with the displayable
  /// managers).
  virtual void ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData);
  virtual void OnKSDLSceneNodeAdded(vtkKSDLNode* node) { (void)node; }
  virtual void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) { (void)node; }
  virtual void OnKSDLSceneStartClose() {}
  virtual void OnKSDLSceneEndClose() {}
  virtual void OnKSDLSceneEndImport() {}
  virtual void OnKSDLSceneEndRestore() {}
  virtual void OnKSDLSceneEndBatchProcess() {}

  /// Called after the scene changed.
  virtual void OnKSDLSceneChanged() {}

  static void KSDLSceneCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLApplicationLogic> KSDLApplicationLogic;
  vtkSmartPointer<vtkCallbackCommand> KSDLSceneCallbackCommand;

private:
  friend struct vtkKSDLSceneEventDispatch;

  vtkKSDLAbstractLogic(const vtkKSDLAbstractLogic&) = delete;
  void operator=(const vtkKSDLAbstractLogic&) = delete;
};

#endif
