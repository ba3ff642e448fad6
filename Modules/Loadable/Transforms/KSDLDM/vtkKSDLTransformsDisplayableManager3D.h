#ifndef vtkKSDLTransformsDisplayableManager3D_h
#define vtkKSDLTransformsDisplayableManager3D_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include "vtkKSDLAbstractTransformsDisplayableManager.h"

class vtkActor;

/// \brief Draws transforms in a 3D view.
///
/// For every transform node of the scene and each of its transform display
/// nodes shown in this view (visible, visible in 3D views, displayable in
/// the view), the node's visualisation in its region (glyphs, warped grid
/// tubes or contour surfaces of the displacement magnitude,
/// vtkTarnelTransformVisualizer) is drawn, coloured by the displacement
/// magnitude through the display node's colour map; contour surfaces take
/// the contour opacity, the others the display node's opacity. The drawing
/// follows the transform (also a change of its parents), its display node
/// and region, and is made anew before the next render.
class VTKTARNELTRANSFORMSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLTransformsDisplayableManager3D
  : public vtkKSDLAbstractTransformsDisplayableManager
{
public:
  static vtkKSDLTransformsDisplayableManager3D* New();
  vtkTypeMacro(vtkKSDLTransformsDisplayableManager3D, vtkKSDLAbstractTransformsDisplayableManager);

  /// The actor drawing \a displayNodeID in this view (null when that
  /// display node is not shown here); it draws in world coordinates.
  vtkActor* GetActorByDisplayNodeID(const char* displayNodeID);

protected:
  vtkKSDLTransformsDisplayableManager3D();
  ~vtkKSDLTransformsDisplayableManager3D() override;

  bool IsShownInViewKind(vtkKSDLTransformDisplayNode* display) override;
  void DrawDisplayNode(vtkKSDLTransformDisplayNode* display, vtkSmartPointer<vtkProp>& prop,
    vtkSmartPointer<vtkPolyData>& drawn) override;

private:
  vtkKSDLTransformsDisplayableManager3D(const vtkKSDLTransformsDisplayableManager3D&) = delete;
  void operator=(const vtkKSDLTransformsDisplayableManager3D&) = delete;
};

#endif
