#ifndef vtkKSDLThreeDReformatDisplayableManager_h
#define vtkKSDLThreeDReformatDisplayableManager_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkImplicitPlaneWidget2;
class vtkKSDLSliceNode;

/// The reformat widget of 3D views: for every slice node whose reformat
/// widget is visible (WidgetVisible), a plane widget on that slice's plane
/// (outline in the slice's layout color when WidgetOutlineVisible). Moving
/// or turning the widget moves the slice node's plane: the slice views
/// follow. The widget needs the view's interactor.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLThreeDReformatDisplayableManager
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLThreeDReformatDisplayableManager* New();
  vtkTypeMacro(vtkKSDLThreeDReformatDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  /// The widget of a slice node (null when there is none).
  vtkImplicitPlaneWidget2* GetWidget(vtkKSDLSliceNode* sliceNode) const;
  /// Set the slice node's plane from its widget (what an interaction does).
  void UpdateSliceNodeFromWidget(vtkImplicitPlaneWidget2* widget);

protected:
  vtkKSDLThreeDReformatDisplayableManager();
  ~vtkKSDLThreeDReformatDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void UpdateWidget(vtkKSDLSliceNode* sliceNode);
  void RemoveWidget(vtkKSDLSliceNode* sliceNode);

private:
  vtkKSDLThreeDReformatDisplayableManager(const vtkKSDLThreeDReformatDisplayableManager&) = delete;
  void operator=(const vtkKSDLThreeDReformatDisplayableManager&) = delete;

  static void WidgetCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
