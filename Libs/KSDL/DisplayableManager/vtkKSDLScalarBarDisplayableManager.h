#ifndef vtkKSDLScalarBarDisplayableManager_h
#define vtkKSDLScalarBarDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkScalarBarActor;

/// A color bar at the right of a slice view for the background volume: the
/// volume display node's lookup table over its window/level range (gray
/// ramp without a color node). Hidden until switched on with
/// SetScalarBarVisibility (the view's controls or a color-legend module do).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLScalarBarDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLScalarBarDisplayableManager* New();
  vtkTypeMacro(vtkKSDLScalarBarDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void SetScalarBarVisibility(bool visible);
  bool GetScalarBarVisibility() const;
  /// The bar's actor, made (and added to the renderer) when the bar is
  /// first shown or asked for.
  vtkScalarBarActor* GetScalarBarActor() const;

  void UpdateFromKSDL() override;

protected:
  vtkKSDLScalarBarDisplayableManager();
  ~vtkKSDLScalarBarDisplayableManager() override;

  void Create() override;
  void OnViewLogicChanged() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLScalarBarDisplayableManager(const vtkKSDLScalarBarDisplayableManager&) = delete;
  void operator=(const vtkKSDLScalarBarDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
