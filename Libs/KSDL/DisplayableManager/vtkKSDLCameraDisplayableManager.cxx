/*
 * Ties the renderer of a 3D view to the camera node that has the view's layout name.
 * UpdateFromKSDL() finds or makes that node, and SetAndObserveCameraNode() observes it, hands it
 * to the camera widget and installs its vtkCamera in the renderer. Scene, view node and camera
 * node events then either start a new lookup, when the pairing may have changed, or refresh the
 * clipping range and ask for a render. Two flags stop the manager from reacting to changes it
 * makes itself: Updating while it adds a node, ResettingClippingRange while it resets the range.
 */
#include "vtkKSDLCameraDisplayableManager.h"

#include "vtkKSDLCameraWidget.h"

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>

vtkStandardNewMacro(vtkKSDLCameraDisplayableManager);

//----------------------------------------------------------------------------
vtkKSDLCameraDisplayableManager::vtkKSDLCameraDisplayableManager()
  : CameraWidget(vtkSmartPointer<vtkKSDLCameraWidget>::New())
{
}

//----------------------------------------------------------------------------
vtkKSDLCameraDisplayableManager::~vtkKSDLCameraDisplayableManager() = default;

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CameraNode: " << (this->CameraNode ? this->CameraNode->GetID() : "(none)") << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode* vtkKSDLCameraDisplayableManager::GetCameraNode() const
{
  // Held by a weak pointer: the manager does not keep the node alive, and this turns null once the
  // node is destroyed.
  return this->CameraNode;
}

//----------------------------------------------------------------------------
vtkKSDLCameraWidget* vtkKSDLCameraDisplayableManager::GetCameraWidget() const
{
  return this->CameraWidget;
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode* vtkKSDLCameraDisplayableManager::FindCameraNode(vtkKSDLScene* scene, const char* layoutName)
{
  // An empty name never matches, so a view without a name does not pick up a camera node that
  // belongs to no view.
  if (!scene || !layoutName || !*layoutName)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLCameraNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    auto* camera = vtkKSDLCameraNode::SafeDownCast(node);
    // The first match in scene order wins if several camera nodes share the name.
    if (camera && strcmp(camera->GetLayoutName(), layoutName) == 0)
    {
      return camera;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::UpdateFromKSDL()
{
  // Cleared before the early return, so that a rebuild that finds no view node or scene also
  // counts as the answer to the request.
  this->SetUpdateFromKSDLRequested(false);
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!viewNode || !scene || this->Updating)
  {
    this->SetAndObserveCameraNode(nullptr);
    return;
  }
  const char* layoutName = viewNode->GetLayoutName();
  vtkKSDLCameraNode* camera = FindCameraNode(scene, layoutName);
  // No node is made during a batch, because one with this name may still be added before the batch
  // ends.
  if (!camera && layoutName && *layoutName && !scene->IsBatchProcessing())
  {
    // Every 3D view has a camera node; make the missing one.
    vtkNew<vtkKSDLCameraNode> newCamera;
    newCamera->SetName(layoutName);
    // The layout name is set before the node enters the scene, so whoever reacts to the addition
    // can already match it to this view.
    newCamera->SetLayoutName(layoutName);
    // AddNode() calls back into OnKSDLSceneNodeAdded(), which ignores the node while this flag is
    // set; the new camera is installed once, below.
    this->Updating = true;
    scene->AddNode(newCamera);
    this->Updating = false;
    camera = newCamera;
  }
  this->SetAndObserveCameraNode(camera);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::SetAndObserveCameraNode(vtkKSDLCameraNode* cameraNode)
{
  // Only a node that is really replaced is let go; a rebuild that finds the same camera keeps its
  // observation.
  if (this->CameraNode && this->CameraNode != cameraNode)
  {
    this->UnobserveNode(this->CameraNode);
  }
  this->CameraNode = cameraNode;
  this->CameraWidget->SetCameraNode(cameraNode);
  vtkRenderer* renderer = this->GetRenderer();
  if (cameraNode)
  {
    // Both events take the same path in ProcessKSDLNodesEvents(): clipping range, then render.
    this->ObserveNode(cameraNode, { vtkCommand::ModifiedEvent, vtkKSDLCameraNode::ResetCameraClippingEvent });
    // With a null node the renderer keeps the camera it has. A newly installed camera needs its
    // clipping range fitted to the props of this renderer, while one already in use is left alone.
    if (renderer && renderer->GetActiveCamera() != cameraNode->GetCamera())
    {
      renderer->SetActiveCamera(cameraNode->GetCamera());
      renderer->ResetCameraClippingRange();
    }
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // A camera node from elsewhere, by loading for instance, may carry this view's name, so the
  // lookup is repeated.
  if (!this->Updating && vtkKSDLCameraNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (node == this->CameraNode.GetPointer())
  {
    // Keep a camera of its own so the view stays usable.
    if (vtkRenderer* renderer = this->GetRenderer())
    {
      // The copy shows the same picture but is detached from the removed node, so later changes to
      // that node's vtkCamera no longer move this view. It serves until a rebuild installs another
      // node's camera.
      vtkNew<vtkCamera> camera;
      camera->DeepCopy(renderer->GetActiveCamera());
      renderer->SetActiveCamera(camera);
    }
    // Forgotten before the rebuild is requested, since that may run at once and would otherwise
    // start from the removed node.
    this->CameraNode = nullptr;
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  vtkKSDLCameraNode* camera = this->CameraNode;
  // A missing layout name on the view compares as an empty string. The lookup runs only when the
  // names differ or there is no camera, not on every change of the view node.
  if (viewNode &&
      (!camera || strcmp(camera->GetLayoutName(), viewNode->GetLayoutName() ? viewNode->GetLayoutName() : "") != 0))
  {
    this->UpdateFromKSDL();
  }
  if (camera && viewNode)
  {
    // Orthographic rendering of the view is the camera's parallel projection.
    const int parallel = viewNode->GetRenderMode() == vtkKSDLViewNode::Orthographic ? 1 : 0;
    // Acting only on a real change of projection keeps other edits of the view node from
    // overwriting a parallel scale the user has zoomed to.
    if (camera->GetParallelProjection() != parallel)
    {
      if (parallel)
      {
        // The parallel view shows what the perspective view showed at the
        // focal point: half the height of the view frustum there. Without it
        // a camera never reset keeps a scale unrelated to the scene.
        vtkCamera* vtkcamera = camera->GetCamera();
        // Example: at distance 500 with a view angle of 30 degrees, 500 * tan(15 degrees) is about
        // 134, so the parallel view spans about 268 units in height.
        const double halfHeight =
          vtkcamera->GetDistance() * std::tan(0.5 * vtkMath::RadiansFromDegrees(vtkcamera->GetViewAngle()));
        // A zero, infinite or not-a-number result leaves the node's present scale in place.
        if (halfHeight > 0.0 && std::isfinite(halfHeight))
        {
          camera->SetParallelScale(halfHeight);
        }
      }
      // Switched after the scale is set, so the parallel view starts with the matching size. Going
      // back to perspective leaves the scale as it was.
      camera->SetParallelProjection(parallel);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCameraDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  if (caller == this->CameraNode.GetPointer() && viewNode && !this->Updating &&
      strcmp(this->CameraNode->GetLayoutName(), viewNode->GetLayoutName() ? viewNode->GetLayoutName() : "") != 0)
  {
    // The camera went to another view (or to none): this view takes the
    // camera that now carries its name.
    this->RequestUpdateFromKSDL();
    // Leaves before the code below, which would put the camera of another view back into this
    // renderer.
    return;
  }
  if (caller == this->CameraNode.GetPointer())
  {
    if (vtkRenderer* renderer = this->GetRenderer())
    {
      // The node may by now hold another vtkCamera object than the one installed, and the renderer
      // has to follow it.
      if (renderer->GetActiveCamera() != this->CameraNode->GetCamera())
      {
        renderer->SetActiveCamera(this->CameraNode->GetCamera());
      }
      // Setting the range modifies the camera, which comes back here: once
      // is enough (a camera whose range keeps changing, e.g. at a position
      // that is not a number, would otherwise recurse without end).
      if (!this->ResettingClippingRange)
      {
        this->ResettingClippingRange = true;
        renderer->ResetCameraClippingRange();
        this->ResettingClippingRange = false;
      }
    }
    this->RequestRender();
  }
}
