#ifndef vtkKSDLTransformsDisplayableManager3D_h
#define vtkKSDLTransformsDisplayableManager3D_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>

class vtkActor;
class vtkPolyData;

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
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLTransformsDisplayableManager3D* New();
  vtkTypeMacro(vtkKSDLTransformsDisplayableManager3D, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The actor drawing \a displayNodeID in this view (null when that
  /// display node is not shown here).
  vtkActor* GetActorByDisplayNodeID(const char* displayNodeID);
  /// What that actor draws (world coordinates).
  vtkPolyData* GetPolyDataByDisplayNodeID(const char* displayNodeID);
  int GetNumberOfActors();

protected:
  vtkKSDLTransformsDisplayableManager3D();
  ~vtkKSDLTransformsDisplayableManager3D() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLTransformsDisplayableManager3D(const vtkKSDLTransformsDisplayableManager3D&) = delete;
  void operator=(const vtkKSDLTransformsDisplayableManager3D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
