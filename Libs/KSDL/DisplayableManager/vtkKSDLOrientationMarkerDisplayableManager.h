#ifndef vtkKSDLOrientationMarkerDisplayableManager_h
#define vtkKSDLOrientationMarkerDisplayableManager_h

#include "vtkKSDLAbstractDisplayableManager.h"

#include <vtkSmartPointer.h>

class vtkPolyData;
class vtkProp3D;

/// The orientation marker of slice and 3D views, from the view node's
/// marker type and size: a labelled cube (R/L, A/P, S/I faces), a human
/// figure or RAS axes in the lower right corner, turned like the view (the
/// camera of a 3D view, the slice plane of a slice view).
///
/// The human figure is built here from simple shapes: it stands along
/// superior, faces anterior (green chest, nose and feet to the front) and
/// its right hand (the +R side) is red, as the R axis of the axes marker.
///
/// A magnified capture (vtkRenderLargeImage over the view's renderer)
/// renders the window once per tile of the large image, moving the 2D
/// actors of every renderer to their place in the tile. A 2D actor of the
/// corner renderer that draws nothing tells the manager the magnification
/// and the tile; the corner renderer then draws only the part of the
/// magnified marker that falls in that tile (nothing in the others), so the
/// capture shows the marker once, in its corner, magnified.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLOrientationMarkerDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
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
  /// The human figure in RAS (about 1.8 high, feet at I, facing A), with
  /// its colors as cell scalars "Colors" (RGB, unsigned char).
  static vtkSmartPointer<vtkPolyData> NewHumanFigure();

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
