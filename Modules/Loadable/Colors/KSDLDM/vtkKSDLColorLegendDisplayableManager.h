#ifndef vtkKSDLColorLegendDisplayableManager_h
#define vtkKSDLColorLegendDisplayableManager_h

#include "vtkTarnelColorsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractDisplayableManager.h>

class vtkKSDLColorLegendDisplayNode;
class vtkScalarBarActor;

/// \brief Draws the colour legends of the scene in a slice or 3D view: one
/// colour bar per visible colour legend display node shown in the view,
/// with the colours of its displayable node's primary display node.
///
/// The manager is entered into the displayable manager class registry when
/// its library is loaded; the Colors module registers it with both view
/// factories.
class VTKTARNELCOLORSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLColorLegendDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
{
public:
  static vtkKSDLColorLegendDisplayableManager* New();
  vtkTypeMacro(vtkKSDLColorLegendDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The bar drawn for \a legend in this view; null when it is not drawn.
  vtkScalarBarActor* GetColorLegendActor(vtkKSDLColorLegendDisplayNode* legend) const;
  /// Number of bars shown in this view.
  int GetNumberOfVisibleColorLegends() const;

protected:
  vtkKSDLColorLegendDisplayableManager();
  ~vtkKSDLColorLegendDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLColorLegendDisplayableManager(const vtkKSDLColorLegendDisplayableManager&) = delete;
  void operator=(const vtkKSDLColorLegendDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

/// Makes sure the library is loaded and its manager registered by name.
VTKTARNELCOLORSMODULEKSDLDISPLAYABLEMANAGER_EXPORT void vtkTarnelColorsModuleKSDLDisplayableManager_AutoInit();

#endif
