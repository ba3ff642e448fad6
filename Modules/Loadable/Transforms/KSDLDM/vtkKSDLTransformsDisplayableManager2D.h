#ifndef vtkKSDLTransformsDisplayableManager2D_h
#define vtkKSDLTransformsDisplayableManager2D_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractSliceViewDisplayableManager.h>

class vtkActor2D;
class vtkPolyData;

/// \brief Draws transforms in a slice view.
///
/// For every transform node of the scene and each of its transform display
/// nodes shown in this view (visible, visible in slice views, displayable
/// in the view), the part of the node's visualisation that lies in the
/// slice plane (glyphs, warped grid or contour lines of the displacement
/// magnitude, vtkTarnelTransformVisualizer) is drawn over the slice, as
/// lines of the display node's slice intersection thickness coloured by the
/// displacement magnitude through the display node's colour map (the
/// non-warped grid in grey). The drawing follows the slice node (pan, zoom,
/// slice offset), the transform (also a change of its parents), its display
/// node and region, and is made anew before the next render.
class VTKTARNELTRANSFORMSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLTransformsDisplayableManager2D
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLTransformsDisplayableManager2D* New();
  vtkTypeMacro(vtkKSDLTransformsDisplayableManager2D, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The actor drawing \a displayNodeID in this view (null when that
  /// display node is not shown here).
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID);
  /// What that actor draws, in view (display) coordinates.
  vtkPolyData* GetPolyDataByDisplayNodeID(const char* displayNodeID);
  int GetNumberOfActors();

protected:
  vtkKSDLTransformsDisplayableManager2D();
  ~vtkKSDLTransformsDisplayableManager2D() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLTransformsDisplayableManager2D(const vtkKSDLTransformsDisplayableManager2D&) = delete;
  void operator=(const vtkKSDLTransformsDisplayableManager2D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
