#ifndef vtkTarnelCamerasModuleLogic_h
#define vtkTarnelCamerasModuleLogic_h

#include "vtkTarnelCamerasModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLCameraNode;
class vtkKSDLViewNode;

/// \brief Logic of the Cameras module: which camera node a 3D view uses.
///
/// A camera belongs to the view whose layout name it carries. The 3D views
/// take the first camera of the scene with their layout name, and so does
/// GetViewActiveCameraNode().
class VTKTARNELCAMERASMODULELOGIC_EXPORT vtkTarnelCamerasModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelCamerasModuleLogic* New();
  vtkTypeMacro(vtkTarnelCamerasModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The camera node that \a viewNode uses: the first camera node of the
  /// scene whose layout name is the view's. Null without a scene, for a
  /// view without layout name and when no camera has that name.
  vtkKSDLCameraNode* GetViewActiveCameraNode(vtkKSDLViewNode* viewNode);

protected:
  vtkTarnelCamerasModuleLogic();
  ~vtkTarnelCamerasModuleLogic() override;

private:
  vtkTarnelCamerasModuleLogic(const vtkTarnelCamerasModuleLogic&) = delete;
  void operator=(const vtkTarnelCamerasModuleLogic&) = delete;
};

#endif
