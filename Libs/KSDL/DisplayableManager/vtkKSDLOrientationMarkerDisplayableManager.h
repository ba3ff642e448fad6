#ifndef vtkKSDLOrientationMarkerDisplayableManager_h
#define vtkKSDLOrientationMarkerDisplayableManager_h

#include "vtkKSDLAbstractDisplayableManager.h"

class vtkProp3D;

/// The orientation marker of slice and 3D views, from the view node's
/// marker type and size: a labelled cube (R/L, A/P, S/I faces) or RAS axes
/// in the lower right corner, turned like the view (the camera of a 3D
/// view, the slice plane of a slice view). The Human type shows the
/// labelled cube: no body model ships with the application.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLOrientationMarkerDisplayableManager : public vtkKSDLAbstractDisplayableManager
{
public:
  static vtkKSDLOrientationMarkerDisplayableManager* New();
  vtkTypeMacro(vtkKSDLOrientationMarkerDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The corner renderer (layer 1 of the render window) and the prop shown.
  vtkRenderer* GetMarkerRenderer() const;
  vtkProp3D* GetMarkerProp() const;
  /// Side of the marker as a fraction of the view height, per size.
  static double GetMarkerSizeFraction(int size);

protected:
  vtkKSDLOrientationMarkerDisplayableManager();
  ~vtkKSDLOrientationMarkerDisplayableManager() override;

  void Create() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void UpdateMarkerCamera();

private:
  vtkKSDLOrientationMarkerDisplayableManager(const vtkKSDLOrientationMarkerDisplayableManager&) = delete;
  void operator=(const vtkKSDLOrientationMarkerDisplayableManager&) = delete;

  static void RendererCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
