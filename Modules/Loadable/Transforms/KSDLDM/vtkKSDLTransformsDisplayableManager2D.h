#ifndef vtkKSDLTransformsDisplayableManager2D_h
#define vtkKSDLTransformsDisplayableManager2D_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include "vtkKSDLAbstractTransformsDisplayableManager.h"

class vtkActor2D;
class vtkKSDLSliceNode;
class vtkMatrix4x4;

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
  : public vtkKSDLAbstractTransformsDisplayableManager
{
public:
  static vtkKSDLTransformsDisplayableManager2D* New();
  vtkTypeMacro(vtkKSDLTransformsDisplayableManager2D, vtkKSDLAbstractTransformsDisplayableManager);

  /// The actor drawing \a displayNodeID in this view (null when that
  /// display node is not shown here); it draws in view (display)
  /// coordinates.
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID);

protected:
  vtkKSDLTransformsDisplayableManager2D();
  ~vtkKSDLTransformsDisplayableManager2D() override;

  bool IsShownInViewKind(vtkKSDLTransformDisplayNode* display) override;
  void PrepareDrawing() override;
  void DrawDisplayNode(vtkKSDLTransformDisplayNode* display, vtkSmartPointer<vtkProp>& prop,
    vtkSmartPointer<vtkPolyData>& drawn) override;
  /// The slice moved, panned or zoomed: only drawings there are redone.
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;

private:
  vtkKSDLTransformsDisplayableManager2D(const vtkKSDLTransformsDisplayableManager2D&) = delete;
  void operator=(const vtkKSDLTransformsDisplayableManager2D&) = delete;

  /// World (RAS) to view coordinates of the slice of the update.
  vtkSmartPointer<vtkMatrix4x4> RASToDisplay;
};

#endif
