/*
 * Keeps the logic of a 3D view bound to the view node and camera node that carry its layout name,
 * and copies edits of them to linked views. A changed name, a new scene, a removed node, a
 * finished import or a finished close leads to FindOrMakeNodes(), which goes through AddViewNode()
 * to look up the pair, make what is missing and bind it. The nodes are held weakly and share one
 * callback command. Edits are bracketed by Start and End calls, and an End call copies before it
 * clears the interaction state.
 */
#include "vtkKSDLViewLogic.h"

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLColors.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

#include <cstring>

vtkStandardNewMacro(vtkKSDLViewLogic);

//----------------------------------------------------------------------------
vtkKSDLViewLogic::vtkKSDLViewLogic()
{
  // One command serves both nodes. The client data is a plain pointer to this logic, so the
  // destructor has to clear it while nodes may still hold the command.
  this->NodeCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->NodeCommand->SetClientData(this);
  this->NodeCommand->SetCallback(&vtkKSDLViewLogic::NodeCallback);
}

vtkKSDLViewLogic::~vtkKSDLViewLogic()
{
  // Clearing the client data first turns NodeCallback() into a no-op; the two setters below then
  // take the command off the nodes, which can outlive the logic.
  this->NodeCommand->SetClientData(nullptr);
  this->SetViewNode(nullptr);
  this->SetCameraNode(nullptr);
}

void vtkKSDLViewLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << this->Name << "\n";
  os << indent << "ViewNode: " << (this->ViewNode ? this->ViewNode->GetID() : "(none)") << "\n";
  os << indent << "CameraNode: " << (this->CameraNode ? this->CameraNode->GetID() : "(none)") << "\n";
}

// Static because VTK calls it through a plain function pointer; the logic comes back through the
// client data, and null means that it is being destroyed.
void vtkKSDLViewLogic::NodeCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  if (clientData)
  {
    static_cast<vtkKSDLViewLogic*>(clientData)->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewLogic::SetViewNode(vtkKSDLViewNode* node)
{
  // Binding the same node again must stop here, or the node would get a second observer and the
  // logic a needless modified event.
  if (this->ViewNode == node)
  {
    return;
  }
  if (this->ViewNode)
  {
    this->ViewNode->RemoveObserver(this->NodeCommand);
  }
  // A weak pointer does not keep the node alive: it turns null when the node is deleted, so the
  // other methods test it before use.
  this->ViewNode = node;
  if (node)
  {
    node->AddObserver(vtkCommand::ModifiedEvent, this->NodeCommand);
  }
  this->Modified();
}

void vtkKSDLViewLogic::SetCameraNode(vtkKSDLCameraNode* node)
{
  if (this->CameraNode == node)
  {
    return;
  }
  // Same steps as in SetViewNode(): the old camera loses the observer before the pointer moves on,
  // since afterwards it could no longer be reached.
  if (this->CameraNode)
  {
    this->CameraNode->RemoveObserver(this->NodeCommand);
  }
  this->CameraNode = node;
  if (node)
  {
    node->AddObserver(vtkCommand::ModifiedEvent, this->NodeCommand);
  }
  this->Modified();
}

void vtkKSDLViewLogic::SetName(const char* name)
{
  // A null name counts as an empty one, because std::string cannot be built from null.
  std::string value = name ? name : "";
  if (value == this->Name)
  {
    return;
  }
  this->Name = value;
  // The name has to be stored before this call, as the lookup and the binding both go by
  // this->Name.
  this->FindOrMakeNodes();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLViewNode* vtkKSDLViewLogic::GetViewNode(vtkKSDLScene* scene, const char* layoutName)
{
  if (!scene || !layoutName)
  {
    return nullptr;
  }
  // The layout name serves as the key of the singleton lookup. SafeDownCast() gives null for a
  // missing node, so callers get null rather than an error.
  return vtkKSDLViewNode::SafeDownCast(scene->GetSingletonNode(layoutName, "vtkKSDLViewNode"));
}

vtkKSDLCameraNode* vtkKSDLViewLogic::GetCameraNode(vtkKSDLScene* scene, const char* layoutName)
{
  if (!scene || !layoutName || !*layoutName)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> cameras;
  scene->GetNodesByClass("vtkKSDLCameraNode", cameras);
  // Cameras are searched one by one and compared by layout name; with several of the same name the
  // first in the scene's list wins.
  for (vtkKSDLNode* node : cameras)
  {
    vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
    if (camera && !strcmp(camera->GetLayoutName(), layoutName))
    {
      return camera;
    }
  }
  return nullptr;
}

// Looks up the view node and the camera node separately, so a scene holding just one of them gets
// the other. Calling it again with the same name finds both and adds nothing.
vtkKSDLViewNode* vtkKSDLViewLogic::AddViewNode(const char* layoutName)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !layoutName || !*layoutName)
  {
    vtkErrorMacro("AddViewNode: a scene and a layout name are needed");
    return nullptr;
  }
  vtkKSDLViewNode* viewNode = GetViewNode(scene, layoutName);
  if (!viewNode)
  {
    vtkNew<vtkKSDLViewNode> node;
    node->SetLayoutName(layoutName);
    node->SetName((std::string("View") + layoutName).c_str());
    node->SetLayoutLabel(layoutName);
    node->SetLayoutColor(vtkKSDLColors::toUnitRange(vtkKSDLColors::threeDViewBlue()).GetData());
    // The code goes on with the node that the scene hands back, since the local vtkNew drops its
    // own reference at the end of this block.
    viewNode = vtkKSDLViewNode::SafeDownCast(scene->AddNode(node));
  }
  vtkKSDLCameraNode* cameraNode = GetCameraNode(scene, layoutName);
  if (!cameraNode)
  {
    vtkNew<vtkKSDLCameraNode> node;
    node->SetLayoutName(layoutName);
    // Layout name "1" gives the plain name "Camera", while "2" gives "Camera2"; strcmp() returns 0
    // for equal strings, which selects the empty suffix.
    node->SetName((std::string("Camera") + (strcmp(layoutName, "1") ? layoutName : "")).c_str());
    cameraNode = vtkKSDLCameraNode::SafeDownCast(scene->AddNode(node));
  }
  // A logic without a name takes this one over. A logic named "1" that is asked to add "2" makes
  // or finds the nodes of "2" but stays bound to those of "1".
  if (this->Name.empty() || this->Name == layoutName)
  {
    this->Name = layoutName;
    this->SetViewNode(viewNode);
    this->SetCameraNode(cameraNode);
  }
  return viewNode;
}

void vtkKSDLViewLogic::FindOrMakeNodes()
{
  // Without a scene or a name there is nothing to look up; returning here also avoids the error
  // that AddViewNode() reports in that case.
  if (!this->GetKSDLScene() || this->Name.empty())
  {
    return;
  }
  this->AddViewNode(this->Name.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLViewLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // These three events match the three scene handlers below: node removed, import ended and close
  // ended.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  // Nodes of the previous scene are let go before the search, which already runs in the new scene.
  // With a null scene the logic ends up unbound.
  this->SetViewNode(nullptr);
  this->SetCameraNode(nullptr);
  this->FindOrMakeNodes();
}

void vtkKSDLViewLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Just the two bound nodes matter here; the removal of another node returns without a search.
  if (node == this->ViewNode.GetPointer())
  {
    this->SetViewNode(nullptr);
  }
  else if (node == this->CameraNode.GetPointer())
  {
    this->SetCameraNode(nullptr);
  }
  else
  {
    return;
  }
  // While the scene closes, a new node would land in the scene that is being emptied, so the pair
  // is made again in OnKSDLSceneEndClose().
  if (scene && !scene->IsClosing())
  {
    this->FindOrMakeNodes();
  }
}

void vtkKSDLViewLogic::OnKSDLSceneEndImport()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (scene && !this->Name.empty())
  {
    // An import can bring its own nodes for this layout name, so both are looked up afresh. A
    // lookup that finds nothing unbinds that node, and FindOrMakeNodes() then fills the gap.
    this->SetViewNode(GetViewNode(scene, this->Name.c_str()));
    this->SetCameraNode(GetCameraNode(scene, this->Name.c_str()));
  }
  this->FindOrMakeNodes();
}

void vtkKSDLViewLogic::OnKSDLSceneEndClose()
{
  this->FindOrMakeNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLViewLogic::StartViewNodeInteraction(unsigned int parameters)
{
  if (!this->ViewNode)
  {
    return;
  }
  // The flags are stored before the node is marked as interacting, so that whoever reacts to that
  // mark can already read what is being edited.
  this->ViewNode->SetInteractionFlags(parameters);
  this->ViewNode->SetInteracting(1);
}

void vtkKSDLViewLogic::EndViewNodeInteraction()
{
  if (!this->ViewNode)
  {
    return;
  }
  // The copy has to come before the flags are reset to 0 below, because PropagateViewNodeEdits()
  // reads them from the node to pick the property.
  if (this->ViewNode->GetLinkedControl())
  {
    this->PropagateViewNodeEdits();
  }
  this->ViewNode->SetInteracting(0);
  this->ViewNode->SetInteractionFlags(0);
}

void vtkKSDLViewLogic::StartCameraNodeInteraction(unsigned int parameters)
{
  if (!this->CameraNode)
  {
    return;
  }
  this->CameraNode->SetInteractionFlags(parameters);
  this->CameraNode->SetInteracting(1);
}

void vtkKSDLViewLogic::EndCameraNodeInteraction()
{
  if (!this->CameraNode)
  {
    return;
  }
  // Linked control is a setting of the view node, so a camera edit without a bound view node stays
  // local.
  if (this->ViewNode && this->ViewNode->GetLinkedControl())
  {
    this->PropagateCameraNodeEdits();
  }
  this->CameraNode->SetInteracting(0);
  this->CameraNode->SetInteractionFlags(0);
}

void vtkKSDLViewLogic::PropagateViewNodeEdits()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The Propagating flag makes a nested call return at once, in case a change to a target leads
  // back here during the loop.
  if (!scene || !this->ViewNode || this->Propagating)
  {
    return;
  }
  this->Propagating = true;
  vtkKSDLViewNode* source = this->ViewNode;
  const unsigned int flag = source->GetInteractionFlags();
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLViewNode* target = vtkKSDLViewNode::SafeDownCast(node);
    // The source itself and views of another group are passed over; the group number is the sole
    // link between views.
    if (!target || target == source || target->GetViewGroup() != source->GetViewGroup())
    {
      continue;
    }
    // Brackets the setters, so that a case with two of them, such as the background colors,
    // reaches the target's observers as one change.
    int wasModifying = target->StartModify();
    switch (flag)
    {
      case vtkKSDLViewNode::AnimationModeFlag: target->SetAnimationMode(source->GetAnimationMode()); break;
      case vtkKSDLViewNode::RenderModeFlag: target->SetRenderMode(source->GetRenderMode()); break;
      case vtkKSDLViewNode::BoxVisibleFlag: target->SetBoxVisible(source->GetBoxVisible()); break;
      case vtkKSDLViewNode::BoxColorFlag: target->SetBoxColor(source->GetBoxColor()); break;
      case vtkKSDLViewNode::AxisLabelVisibleFlag: target->SetAxisLabelsVisible(source->GetAxisLabelsVisible()); break;
      case vtkKSDLViewNode::BackgroundColorFlag:
        target->SetBackgroundColor(source->GetBackgroundColor());
        target->SetBackgroundColor2(source->GetBackgroundColor2());
        break;
      case vtkKSDLViewNode::StereoTypeFlag: target->SetStereoType(source->GetStereoType()); break;
      case vtkKSDLViewNode::OrientationMarkerTypeFlag:
        target->SetOrientationMarkerType(source->GetOrientationMarkerType());
        break;
      case vtkKSDLViewNode::OrientationMarkerSizeFlag:
        target->SetOrientationMarkerSize(source->GetOrientationMarkerSize());
        break;
      case vtkKSDLViewNode::RulerTypeFlag: target->SetRulerType(source->GetRulerType()); break;
      case vtkKSDLViewNode::RulerColorFlag: target->SetRulerColor(source->GetRulerColor()); break;
      case vtkKSDLViewNode::UseDepthPeelingFlag: target->SetUseDepthPeeling(source->GetUseDepthPeeling()); break;
      case vtkKSDLViewNode::FPSVisibleFlag: target->SetFPSVisible(source->GetFPSVisible()); break;
      case vtkKSDLViewNode::ShadowsVisibilityFlag: target->SetShadowsVisibility(source->GetShadowsVisibility()); break;
      case vtkKSDLViewNode::AmbientShadowsSizeScaleFlag:
        target->SetAmbientShadowsSizeScale(source->GetAmbientShadowsSizeScale());
        break;
      case vtkKSDLViewNode::AmbientShadowsVolumeOpacityThresholdFlag:
        target->SetAmbientShadowsVolumeOpacityThreshold(source->GetAmbientShadowsVolumeOpacityThreshold());
        break;
      case vtkKSDLViewNode::AmbientShadowsIntensityScaleFlag:
        target->SetAmbientShadowsIntensityScale(source->GetAmbientShadowsIntensityScale());
        break;
      case vtkKSDLViewNode::AmbientShadowsIntensityShiftFlag:
        target->SetAmbientShadowsIntensityShift(source->GetAmbientShadowsIntensityShift());
        break;
      default: break;
    }
    target->EndModify(wasModifying);
  }
  this->Propagating = false;
}

// Cameras carry no group here, so the loop walks the view nodes of the group and finds the camera
// of each by its layout name.
void vtkKSDLViewLogic::PropagateCameraNodeEdits()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !this->CameraNode || !this->ViewNode || this->Propagating)
  {
    return;
  }
  this->Propagating = true;
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLViewNode* view = vtkKSDLViewNode::SafeDownCast(node);
    if (!view || view == this->ViewNode.GetPointer() || view->GetViewGroup() != this->ViewNode->GetViewGroup())
    {
      continue;
    }
    vtkKSDLCameraNode* camera = GetCameraNode(scene, view->GetLayoutName());
    // Skips a view that has no camera yet, and the edited camera itself.
    if (!camera || camera == this->CameraNode.GetPointer())
    {
      continue;
    }
    int wasModifying = camera->StartModify();
    camera->SetPosition(this->CameraNode->GetPosition());
    camera->SetFocalPoint(this->CameraNode->GetFocalPoint());
    camera->SetViewUp(this->CameraNode->GetViewUp());
    camera->SetParallelProjection(this->CameraNode->GetParallelProjection());
    camera->SetParallelScale(this->CameraNode->GetParallelScale());
    camera->SetViewAngle(this->CameraNode->GetViewAngle());
    // The clipping range is worked out again on the target instead of being copied with the other
    // values.
    camera->ResetClippingRange();
    camera->EndModify(wasModifying);
  }
  this->Propagating = false;
}
