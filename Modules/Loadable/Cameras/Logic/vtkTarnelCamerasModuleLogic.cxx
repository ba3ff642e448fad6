/*
 * Finds the camera of a 3D view by comparing layout names across the camera nodes of the logic's
 * scene. Nothing is cached, so each call sees the current names.
 */
#include "vtkTarnelCamerasModuleLogic.h"

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkObjectFactory.h>

#include <cstring>
#include <vector>

vtkStandardNewMacro(vtkTarnelCamerasModuleLogic);

//----------------------------------------------------------------------------
vtkTarnelCamerasModuleLogic::vtkTarnelCamerasModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelCamerasModuleLogic::~vtkTarnelCamerasModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelCamerasModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode* vtkTarnelCamerasModuleLogic::GetViewActiveCameraNode(vtkKSDLViewNode* viewNode)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  const char* layoutName = viewNode ? viewNode->GetLayoutName() : nullptr;
  // An empty name is refused as well, because it would otherwise match a camera that belongs to no
  // view and carries an empty layout name.
  if (!scene || !layoutName || !*layoutName)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> cameras;
  scene->GetNodesByClass("vtkKSDLCameraNode", cameras);
  // The search stops at the first match, so scene order decides if several cameras carry the same
  // name.
  for (vtkKSDLNode* node : cameras)
  {
    vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
    if (camera && strcmp(camera->GetLayoutName(), layoutName) == 0)
    {
      return camera;
    }
  }
  return nullptr;
}
