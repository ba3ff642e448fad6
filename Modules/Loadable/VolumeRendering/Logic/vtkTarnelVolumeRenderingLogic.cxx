/*
 * Connects volumes in a scene to volume rendering display nodes and keeps the colour and opacity
 * transfer functions of those nodes in step with the volume's ordinary display settings. Scene
 * events lead to UpdateDisplayNodeObservations, which rebuilds two maps of observers; Modified
 * events from the observed nodes come back through DisplayCallback, which refreshes the maps or
 * copies display settings again. The copying turns window, level, threshold and colours into a
 * volume property, with the Copying flag holding back the events it causes. Presets live in a
 * second, private scene that is loaded on first use. Node classes have to be registered with a
 * scene before nodes are created or read there by class name.
 */
#include "vtkTarnelVolumeRenderingLogic.h"

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLShaderPropertyStorageNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumePropertyStorageNode.h>
#include <vtkKSDLVolumeRenderingDisplayNode.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkScalarsToColors.h>
#include <vtkSmartPointer.h>
#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <vector>

vtkStandardNewMacro(vtkTarnelVolumeRenderingLogic);

namespace
{
// Shared by method registration, node class registration and the fallback of
// CreateVolumeRenderingDisplayNode, so the three places agree on the class.
const char* const GPURayCastClassName = "vtkKSDLGPURayCastVolumeRenderingDisplayNode";

/// Scalar range of the first component of a volume (0..255 without data).
void VolumeScalarRange(vtkKSDLVolumeNode* volume, double range[2])
{
  range[0] = 0.0;
  range[1] = 255.0;
  // A missing volume, image, point data or scalar array, or an array without tuples, leaves the 0
  // to 255 default in place.
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkDataArray* scalars = image && image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  if (scalars && scalars->GetNumberOfTuples() > 0)
  {
    scalars->GetRange(range, 0);
  }
  // Callers divide the range into steps and ramps, so it must have a width. A constant image of
  // value 42 gives 42 to 42 and is widened here to 42 to 43.
  if (!(range[1] > range[0]))
  {
    range[1] = range[0] + 1.0;
  }
}
} // namespace

//----------------------------------------------------------------------------
class vtkTarnelVolumeRenderingLogic::vtkInternal
{
public:
  // Empty until GetPresetsScene is first called, and emptied again when the presets file name
  // changes.
  vtkSmartPointer<vtkKSDLScene> PresetsScene;
  // One command object serves both kinds of observed node; DisplayCallback tells them apart by the
  // type of the caller.
  vtkSmartPointer<vtkCallbackCommand> DisplayCallback;
  struct Followed
  {
    // Both pointers are weak, so following a node does not keep it alive and a deleted node reads
    // as null. Tag belongs to the observer on VolumeDisplayNode, not to one on DisplayNode, whose
    // tag is kept in DisplayNodeTags.
    vtkWeakPointer<vtkKSDLVolumeRenderingDisplayNode> DisplayNode;
    vtkWeakPointer<vtkKSDLVolumeDisplayNode> VolumeDisplayNode;
    unsigned long Tag = 0;
  };
  /// Display nodes of the scene, each observed; with a followed volume
  /// display node while its FollowVolumeDisplayNode flag is on.
  std::map<vtkKSDLVolumeRenderingDisplayNode*, unsigned long> DisplayNodeTags;
  // Holds just the display nodes that currently follow, keyed by the same pointers as
  // DisplayNodeTags, so a lookup here answers whether a node is following.
  std::map<vtkKSDLVolumeRenderingDisplayNode*, Followed> Follows;
  // True while a copy writes to a property node. DisplayCallback returns at once during that time,
  // which stops a copy from setting off another one.
  bool Copying = false;
};

//----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic::vtkTarnelVolumeRenderingLogic()
  : Internal(new vtkInternal)
{
  // The client data is a bare pointer to this logic. Observed nodes hold references to the command
  // and can outlive the logic, so the destructor has to detach it from them.
  this->Internal->DisplayCallback = vtkSmartPointer<vtkCallbackCommand>::New();
  this->Internal->DisplayCallback->SetClientData(this);
  this->Internal->DisplayCallback->SetCallback(&vtkTarnelVolumeRenderingLogic::DisplayCallback);
  // The text is the key shown for a method and the class name is what
  // CreateVolumeRenderingDisplayNode accepts.
  this->RegisterRenderingMethod("CPU ray casting", "vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  this->RegisterRenderingMethod("GPU ray casting", GPURayCastClassName);
  this->RegisterRenderingMethod("Multi-volume ray casting", "vtkKSDLMultiVolumeRenderingDisplayNode");
}

//----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic::~vtkTarnelVolumeRenderingLogic()
{
  for (auto& followed : this->Internal->Follows)
  {
    // The weak pointer is null when the volume display node has already been deleted; its
    // observers went with it, so there is nothing to remove.
    if (followed.second.VolumeDisplayNode)
    {
      followed.second.VolumeDisplayNode->RemoveObserver(followed.second.Tag);
    }
  }
  for (auto& observed : this->Internal->DisplayNodeTags)
  {
    observed.first->RemoveObserver(observed.second);
  }
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DefaultRenderingMethod: " << this->DefaultRenderingMethod << "\n";
  os << indent << "UseLinearRamp: " << this->UseLinearRamp << "\n";
  for (const auto& method : this->RenderingMethods)
  {
    os << indent << "RenderingMethod: " << method.first << " -> " << method.second << "\n";
  }
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::RegisterNodes(vtkKSDLScene* scene)
{
  if (!scene)
  {
    return;
  }
  // The same list is registered in the main scene and in the presets scene. A class that a scene
  // already knows is skipped, so repeated calls leave the earlier registration as it is.
  const char* classes[] = { "vtkKSDLVolumePropertyNode", "vtkKSDLVolumePropertyStorageNode",
    "vtkKSDLShaderPropertyNode", "vtkKSDLShaderPropertyStorageNode", "vtkKSDLCPURayCastVolumeRenderingDisplayNode",
    GPURayCastClassName, "vtkKSDLMultiVolumeRenderingDisplayNode" };
  for (const char* className : classes)
  {
    if (scene->IsNodeClassRegistered(className))
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> prototype;
    const std::string name = className;
    if (name == "vtkKSDLVolumePropertyNode")
    {
      prototype = vtkSmartPointer<vtkKSDLVolumePropertyNode>::New();
    }
    else if (name == "vtkKSDLVolumePropertyStorageNode")
    {
      prototype = vtkSmartPointer<vtkKSDLVolumePropertyStorageNode>::New();
    }
    else if (name == "vtkKSDLShaderPropertyNode")
    {
      prototype = vtkSmartPointer<vtkKSDLShaderPropertyNode>::New();
    }
    else if (name == "vtkKSDLShaderPropertyStorageNode")
    {
      prototype = vtkSmartPointer<vtkKSDLShaderPropertyStorageNode>::New();
    }
    else if (name == "vtkKSDLCPURayCastVolumeRenderingDisplayNode")
    {
      prototype = vtkSmartPointer<vtkKSDLCPURayCastVolumeRenderingDisplayNode>::New();
    }
    else if (name == GPURayCastClassName)
    {
      prototype = vtkSmartPointer<vtkKSDLGPURayCastVolumeRenderingDisplayNode>::New();
    }
    else
    {
      // This last branch takes whatever name has not matched above, which today is just the
      // multi-volume class. A new name in the array needs its own branch, or a multi-volume
      // prototype would be registered in its place.
      prototype = vtkSmartPointer<vtkKSDLMultiVolumeRenderingDisplayNode>::New();
    }
    scene->RegisterNodeClass(prototype);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::RegisterRenderingMethod(const char* displayText, const char* displayNodeClassName)
{
  if (!displayText || !*displayText || !displayNodeClassName || !*displayNodeClassName)
  {
    return;
  }
  // Registering a display text a second time replaces its class name, so one text stands for one
  // class.
  this->RenderingMethods[displayText] = displayNodeClassName;
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkTarnelVolumeRenderingLogic::GetDefaultRenderingMethod() const
{
  // An unset method is reported as null, not as an empty string. The returned pointer refers to
  // the member's own buffer and becomes invalid when the method is changed.
  return this->DefaultRenderingMethod.empty() ? nullptr : this->DefaultRenderingMethod.c_str();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetDefaultRenderingMethod(const char* className)
{
  // Null and the empty string both clear the setting, after which node creation falls back to GPU
  // ray casting. The name is not checked here; an unusable one shows up as an error when a node is
  // created.
  const std::string value = className ? className : "";
  if (value == this->DefaultRenderingMethod)
  {
    return;
  }
  this->DefaultRenderingMethod = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // The five events correspond to the five OnKSDLScene handlers below. A handler added for another
  // scene event needs its event in this array as well.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndRestoreEvent);
  events->InsertNextValue(vtkKSDLScene::EndBatchProcessEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  RegisterNodes(newScene);
  // Nodes already present in the new scene raise no added event, so they are picked up here. With
  // a null scene the node list is empty and the observers on the former scene's nodes are removed.
  this->UpdateDisplayNodeObservations();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // During a batch the update is put off, and OnKSDLSceneEndBatchProcess makes one pass over the
  // finished scene instead of one for each added node.
  if (vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node) && this->GetKSDLScene() &&
      !this->GetKSDLScene()->IsBatchProcessing())
  {
    this->UpdateDisplayNodeObservations();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // Unlike additions, removals are handled during a batch too: DisplayNodeTags holds plain
  // pointers that do not keep a removed node alive, so its entry has to go promptly. Removing a
  // volume display node matters as well, because a rendering node may have been following it.
  if (vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node) || vtkKSDLVolumeDisplayNode::SafeDownCast(node))
  {
    this->UpdateDisplayNodeObservations();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::OnKSDLSceneEndImport()
{
  this->UpdateDisplayNodeObservations();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::OnKSDLSceneEndRestore()
{
  this->UpdateDisplayNodeObservations();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::OnKSDLSceneEndBatchProcess()
{
  this->UpdateDisplayNodeObservations();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::UpdateDisplayNodeObservations()
{
  // Brings both observer maps in line with the scene by comparing old entries with what is there
  // now. Entries that still hold are moved over with their tags, so calling this repeatedly adds
  // no second observer and triggers no further copy for nodes that were already following.
  vtkInternal* internal = this->Internal;
  std::vector<vtkKSDLNode*> nodes;
  if (vtkKSDLScene* scene = this->GetKSDLScene())
  {
    scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
  }
  // Whatever is still in the old map after the loop has left the scene. If nodes one and two were
  // observed and the scene now holds two and three, the tag of two moves over, three gets an
  // observer, and one stays behind to be detached.
  std::map<vtkKSDLVolumeRenderingDisplayNode*, unsigned long> keptTags;
  for (vtkKSDLNode* node : nodes)
  {
    auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node);
    auto found = internal->DisplayNodeTags.find(displayNode);
    if (found != internal->DisplayNodeTags.end())
    {
      keptTags[displayNode] = found->second;
      internal->DisplayNodeTags.erase(found);
    }
    else
    {
      keptTags[displayNode] = displayNode->AddObserver(vtkCommand::ModifiedEvent, internal->DisplayCallback);
    }
  }
  // Nodes that left the scene are no longer observed.
  for (auto& stale : internal->DisplayNodeTags)
  {
    stale.first->RemoveObserver(stale.second);
  }
  internal->DisplayNodeTags.swap(keptTags);

  // The volume display nodes of the following display nodes.
  std::map<vtkKSDLVolumeRenderingDisplayNode*, vtkInternal::Followed> follows;
  std::vector<vtkKSDLVolumeRenderingDisplayNode*> newlyFollowing;
  for (auto& observed : internal->DisplayNodeTags)
  {
    vtkKSDLVolumeRenderingDisplayNode* displayNode = observed.first;
    vtkKSDLVolumeNode* volume = displayNode->GetVolumeNode();
    // A node follows when its flag is on and its volume has a display node. Otherwise it gets no
    // entry, and an entry from before remains in the old map and is detached below as stale.
    vtkKSDLVolumeDisplayNode* volumeDisplay =
      displayNode->GetFollowVolumeDisplayNode() && volume ? volume->GetVolumeDisplayNode() : nullptr;
    if (!volumeDisplay)
    {
      continue;
    }
    auto existing = internal->Follows.find(displayNode);
    // The target is compared as well as the follower. If the volume has been given another display
    // node, the old entry stays behind as stale and the follower is treated as newly following, so
    // it is observed afresh and copied again.
    if (existing != internal->Follows.end() && existing->second.VolumeDisplayNode == volumeDisplay)
    {
      follows[displayNode] = existing->second;
      internal->Follows.erase(existing);
      continue;
    }
    vtkInternal::Followed followed;
    followed.DisplayNode = displayNode;
    followed.VolumeDisplayNode = volumeDisplay;
    followed.Tag = volumeDisplay->AddObserver(vtkCommand::ModifiedEvent, internal->DisplayCallback);
    follows[displayNode] = followed;
    newlyFollowing.push_back(displayNode);
  }
  for (auto& stale : internal->Follows)
  {
    if (stale.second.VolumeDisplayNode)
    {
      stale.second.VolumeDisplayNode->RemoveObserver(stale.second.Tag);
    }
  }
  // The new map is put in place before any copying, because a copy can modify display nodes and so
  // run DisplayCallback, which looks at Follows. With the old map still there, it would see these
  // nodes as not following and start another update.
  internal->Follows.swap(follows);
  // A display node that starts following takes the volume's display now.
  for (vtkKSDLVolumeRenderingDisplayNode* displayNode : newlyFollowing)
  {
    this->CopyDisplayToVolumeRenderingDisplayNode(displayNode);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::DisplayCallback(vtkObject* caller, unsigned long /*event*/, void* clientData,
  void* /*callData*/)
{
  // Reached for Modified events from rendering display nodes, where following may have to start,
  // stop or change target, and from followed volume display nodes, whose settings are then passed
  // on.
  auto* self = static_cast<vtkTarnelVolumeRenderingLogic*>(clientData);
  if (!self || self->Internal->Copying)
  {
    return;
  }
  if (auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(caller))
  {
    // The follow flag or the volume may have changed.
    const bool following = self->Internal->Follows.count(displayNode) > 0;
    // Modified fires for every kind of change to the node, so the current state is compared with
    // the map and a full update is run just when they differ.
    vtkKSDLVolumeNode* volume = displayNode->GetVolumeNode();
    const bool shouldFollow = displayNode->GetFollowVolumeDisplayNode() && volume && volume->GetVolumeDisplayNode();
    // The test on following comes first in the second condition, which keeps the map's index
    // operator from inserting an empty entry. It also means that shouldFollow is true there, so
    // volume is not null when it is dereferenced.
    if (following != shouldFollow ||
        (following && self->Internal->Follows[displayNode].VolumeDisplayNode != volume->GetVolumeDisplayNode()))
    {
      self->UpdateDisplayNodeObservations();
    }
    return;
  }
  if (auto* volumeDisplay = vtkKSDLVolumeDisplayNode::SafeDownCast(caller))
  {
    // Followers are collected before any copy starts, since a copy may create and attach a
    // property node, and the resulting events can rebuild Follows while it is being iterated.
    // Several rendering nodes can follow the same volume display node.
    std::vector<vtkKSDLVolumeRenderingDisplayNode*> followers;
    for (auto& followed : self->Internal->Follows)
    {
      if (followed.second.VolumeDisplayNode == volumeDisplay && followed.second.DisplayNode)
      {
        followers.push_back(followed.second.DisplayNode);
      }
    }
    for (vtkKSDLVolumeRenderingDisplayNode* displayNode : followers)
    {
      self->CopyDisplayToVolumeRenderingDisplayNode(displayNode, volumeDisplay);
    }
  }
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* vtkTarnelVolumeRenderingLogic::CreateVolumeRenderingDisplayNode(
  const char* className)
{
  // The class is chosen in the order argument, default method, GPU ray casting. The caller
  // receives a reference of its own and has to release it, as the other methods here do by
  // wrapping the result with Take.
  std::string name = className && *className ? className : "";
  if (name.empty())
  {
    name = this->DefaultRenderingMethod.empty() ? GPURayCastClassName : this->DefaultRenderingMethod;
  }
  vtkSmartPointer<vtkKSDLNode> node;
  if (vtkKSDLScene* scene = this->GetKSDLScene())
  {
    // CreateNodeByClass hands over a new reference, so TakeReference adopts it; a plain assignment
    // would add a second one and leak the node.
    node.TakeReference(scene->CreateNodeByClass(name.c_str()));
  }
  if (!node)
  {
    // Without a scene, or when the scene cannot create the class, the three built-in classes are
    // made directly. A class registered from elsewhere can therefore be created just through a
    // scene that knows it.
    if (name == "vtkKSDLCPURayCastVolumeRenderingDisplayNode")
    {
      node = vtkSmartPointer<vtkKSDLCPURayCastVolumeRenderingDisplayNode>::New();
    }
    else if (name == "vtkKSDLMultiVolumeRenderingDisplayNode")
    {
      node = vtkSmartPointer<vtkKSDLMultiVolumeRenderingDisplayNode>::New();
    }
    else if (name == GPURayCastClassName)
    {
      node = vtkSmartPointer<vtkKSDLGPURayCastVolumeRenderingDisplayNode>::New();
    }
  }
  // The cast yields null both when no node was made and when the class exists but is of another
  // kind, such as a volume property node, so one error covers both cases.
  auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node);
  if (!displayNode)
  {
    vtkErrorMacro("CreateVolumeRenderingDisplayNode: " << name << " is not a volume rendering display node class");
    return nullptr;
  }
  // The caller owns the new node (the smart pointer lets go of its own reference).
  displayNode->Register(nullptr);
  return displayNode;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* vtkTarnelVolumeRenderingLogic::CreateDefaultVolumeRenderingNodes(
  vtkKSDLVolumeNode* volume)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The nodes added below refer to each other by ID, and IDs resolve within one scene, so a volume
  // from another scene is refused.
  if (!scene || !volume || volume->GetScene() != scene)
  {
    vtkErrorMacro("CreateDefaultVolumeRenderingNodes: the volume is not in the logic's scene");
    return nullptr;
  }
  vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode> displayNode =
    vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>::Take(this->CreateVolumeRenderingDisplayNode());
  if (!displayNode)
  {
    return nullptr;
  }
  // The node starts hidden, and showing it is left to the caller.
  displayNode->SetVisibility(0);
  vtkNew<vtkKSDLVolumePropertyNode> volumeProperty;
  const std::string volumeName = volume->GetName() ? volume->GetName() : "";
  volumeProperty->SetName(scene->GetUniqueNameByString((volumeName + " volume property").c_str()).c_str());
  // Components of the image: colour images are shown with their colours.
  vtkImageData* image = volume->GetImageData();
  const int components = image ? image->GetNumberOfScalarComponents() : 1;
  // Byte images with three or four components are taken as colours, and their components are
  // rendered together as one colour instead of each through its own transfer function.
  if ((components == 3 || components == 4) && image && image->GetScalarType() == VTK_UNSIGNED_CHAR)
  {
    volumeProperty->GetVolumeProperty()->IndependentComponentsOff();
  }
  else
  {
    // Other images get one set of transfer functions per component, up to the four that VTK volume
    // rendering supports: a three-component short image gets three and a six-component one gets
    // four. Without an image one component is assumed.
    volumeProperty->SetNumberOfIndependentComponents(std::min(components, 4));
  }
  if (!scene->AddNode(volumeProperty))
  {
    return nullptr;
  }
  // The property node has an ID once it is in the scene, hence the order. Attaching it before the
  // copy below matters too, because the copy would otherwise create a property node of its own.
  displayNode->SetAndObserveVolumePropertyNodeID(volumeProperty->GetID());
  if (!scene->AddNode(displayNode))
  {
    // The property node was added just for this display node, so it is taken out again and a
    // failure leaves no orphan in the scene.
    scene->RemoveNode(volumeProperty);
    return nullptr;
  }
  volume->AddAndObserveDisplayNodeID(displayNode->GetID());
  // Settings are copied once whether or not the node follows the volume's display, so that it
  // starts with a picture similar to the slice display.
  this->CopyDisplayToVolumeRenderingDisplayNode(displayNode);
  // In a batch the handler for added nodes skips its update, so this makes sure that the new node
  // is observed before it is returned. The returned pointer is kept alive by the scene, not by the
  // caller.
  this->UpdateDisplayNodeObservations();
  return displayNode;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* vtkTarnelVolumeRenderingLogic::GetFirstVolumeRenderingDisplayNode(
  vtkKSDLVolumeNode* volume)
{
  if (!volume)
  {
    return nullptr;
  }
  // The volume's display list also holds its ordinary display nodes, so each entry is cast and the
  // first rendering node in list order is returned.
  for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
  {
    if (auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i)))
    {
      return displayNode;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* vtkTarnelVolumeRenderingLogic::GetFirstVolumeRenderingDisplayNodeByROINode(
  vtkKSDLNode* roi)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // A node without an ID cannot be referenced by a display node, so there is nothing to search
  // for.
  if (!roi || !roi->GetID() || !scene)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node);
    // Matches by ID, so the argument may be any kind of node. When display nodes share one ROI,
    // the first in scene order is returned.
    if (displayNode->GetROINodeID() && !strcmp(displayNode->GetROINodeID(), roi->GetID()))
    {
      return displayNode;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::ChangeVolumeRenderingMethod(const char* className)
{
  // Replaces the rendering display nodes that are not of the given class with new nodes holding
  // the same settings. The default rendering method is left as it is, so nodes created later are
  // not affected by this call.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !className || !*className)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
  // Smart pointers keep the old nodes alive after the scene lets go of them in the loop. The class
  // name must match exactly, so nodes that already have the requested class are not touched.
  std::vector<vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>> oldNodes;
  for (vtkKSDLNode* node : nodes)
  {
    if (strcmp(node->GetClassName(), className) != 0)
    {
      oldNodes.push_back(vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node));
    }
  }
  if (oldNodes.empty())
  {
    return;
  }
  // Check that the class makes volume rendering display nodes before any change.
  vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode> probe =
    vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>::Take(this->CreateVolumeRenderingDisplayNode(className));
  if (!probe)
  {
    return;
  }
  scene->StartState(vtkKSDLScene::BatchProcessState);
  for (vtkKSDLVolumeRenderingDisplayNode* oldNode : oldNodes)
  {
    vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode> newNode =
      vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>::Take(this->CreateVolumeRenderingDisplayNode(className));
    newNode->Copy(oldNode);
    if (!scene->AddNode(newNode))
    {
      // The old node stays in the scene and attached to its volume when its replacement cannot be
      // added.
      continue;
    }
    vtkKSDLVolumeNode* volume = oldNode->GetVolumeNode();
    if (volume)
    {
      for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
      {
        if (volume->GetNthDisplayNode(i) == oldNode)
        {
          // The new ID takes the old node's position in the display list, which keeps the order
          // that GetFirstVolumeRenderingDisplayNode depends on. It is done before the old node is
          // removed, while its entry can still be found.
          volume->SetAndObserveNthDisplayNodeID(i, newNode->GetID());
          break;
        }
      }
    }
    scene->RemoveNode(oldNode);
  }
  scene->EndState(vtkKSDLScene::BatchProcessState);
  this->UpdateDisplayNodeObservations();
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsROINode* vtkTarnelVolumeRenderingLogic::CreateROINode(vtkKSDLVolumeRenderingDisplayNode* displayNode)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!displayNode || !scene)
  {
    return nullptr;
  }
  // An ROI that is already attached is returned as it is, without being fitted again, so a box the
  // user has adjusted keeps its place.
  if (vtkKSDLMarkupsROINode* existing = displayNode->GetMarkupsROINode())
  {
    return existing;
  }
  vtkNew<vtkKSDLMarkupsROINode> roi;
  vtkKSDLVolumeNode* volume = displayNode->GetVolumeNode();
  const std::string baseName = std::string(volume && volume->GetName() ? volume->GetName() : "Volume") + " ROI";
  roi->SetName(scene->GetUniqueNameByString(baseName.c_str()).c_str());
  if (!scene->AddNode(roi))
  {
    return nullptr;
  }
  roi->CreateDefaultDisplayNodes();
  roi->SetDisplayVisibility(0);
  // The reference has to be set before fitting, since FitROIToVolume gets the ROI from the display
  // node. The result of the fit is not checked: without image data the ROI is still returned, at
  // its default size.
  displayNode->SetAndObserveROINodeID(roi->GetID());
  this->FitROIToVolume(displayNode);
  return roi;
}

//----------------------------------------------------------------------------
bool vtkTarnelVolumeRenderingLogic::FitROIToVolume(vtkKSDLVolumeRenderingDisplayNode* displayNode)
{
  vtkKSDLMarkupsROINode* roi = displayNode ? displayNode->GetMarkupsROINode() : nullptr;
  vtkKSDLVolumeNode* volume = displayNode ? displayNode->GetVolumeNode() : nullptr;
  if (!roi || !volume || !volume->GetImageData())
  {
    return false;
  }
  // The ROI lives where the volume lives: under the same transform, fitted
  // to the volume's bounds in that space.
  const char* transformID = volume->GetTransformNodeID();
  double bounds[6];
  volume->GetBounds(bounds);
  // Rejects inverted bounds such as 1 to -1, VTK's mark for uninitialized bounds, and also NaN,
  // for which the comparisons are false. Equal bounds pass, so a single flat slice is accepted.
  if (!(bounds[1] >= bounds[0] && bounds[3] >= bounds[2] && bounds[5] >= bounds[4]))
  {
    return false;
  }
  // Transform, centre and size are grouped so that observers see one change, not a box that is
  // half moved. Bounds of 0 to 100, -50 to 50 and 10 to 30 give the centre 50, 0, 20 and the size
  // 100, 100, 20.
  int wasModifying = roi->StartModify();
  roi->SetAndObserveTransformNodeID(transformID);
  roi->SetCenter((bounds[0] + bounds[1]) / 2.0, (bounds[2] + bounds[3]) / 2.0, (bounds[4] + bounds[5]) / 2.0);
  roi->SetSize(bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]);
  roi->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetThresholdToVolumeProp(const double scalarRange[2], const double threshold[2],
  vtkVolumeProperty* property, bool linearRamp, bool stayUpAtUpperLimit)
{
  // Builds the scalar opacity from a threshold. With range 0 to 1000, threshold 200 to 600 and no
  // ramp, the points are 0 at 0, 0 at 199, 1 at 200, 1 at 600, 0 at 601 and 0 at 1000. With the
  // ramp, opacity is 0 at 200 and climbs to 1 at 600.
  if (!property || !scalarRange || !threshold)
  {
    return;
  }
  // Both pairs may be given in either order, and the threshold is cut to the scalar range.
  const double low = std::min(scalarRange[0], scalarRange[1]);
  const double high = std::max(scalarRange[0], scalarRange[1]);
  const double lower = std::max(low, std::min(threshold[0], threshold[1]));
  const double upper = std::min(high, std::max(threshold[0], threshold[1]));
  // Points just outside the opaque range keep the step sharp; not closer
  // than a thousandth of the range, which the renderers' look-up tables
  // resolve.
  const double step = std::max((high - low) * 1e-3, 1e-6);
  vtkNew<vtkPiecewiseFunction> opacity;
  opacity->AddPoint(low, 0.0);
  // When the threshold starts at the low end of the range no lead-in point is needed. The point
  // added next has the same position as the one at low and replaces it.
  if (lower > low)
  {
    opacity->AddPoint(std::max(low, lower - step), 0.0);
  }
  opacity->AddPoint(lower, linearRamp ? 0.0 : 1.0);
  if (upper > lower)
  {
    opacity->AddPoint(upper, 1.0);
  }
  if (upper < high)
  {
    // A threshold drops back to clear above its upper limit, while a window stays opaque there.
    const double after = stayUpAtUpperLimit ? 1.0 : 0.0;
    // Near the top of the range upper plus step could pass high. It is cut to high, and the next
    // call then sets the same point again with the same value.
    opacity->AddPoint(std::min(high, upper + step), after);
    opacity->AddPoint(high, after);
  }
  // The points are copied into the function the property already has, so that function object
  // stays in use.
  property->GetScalarOpacity()->DeepCopy(opacity);
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetWindowLevelToVolumeProp(const double scalarRange[2], const double windowLevel[2],
  vtkScalarsToColors* colors, vtkVolumeProperty* property)
{
  if (!property || !scalarRange || !windowLevel)
  {
    return;
  }
  // A negative window is taken by its size and a zero window gets a tiny width, so that minimum
  // and maximum differ. A window of 400 at level 40 covers -160 to 240.
  const double window = std::max(std::fabs(windowLevel[0]), 1e-9);
  const double minimum = windowLevel[1] - window / 2.0;
  const double maximum = windowLevel[1] + window / 2.0;
  vtkNew<vtkColorTransferFunction> color;
  vtkLookupTable* table = vtkLookupTable::SafeDownCast(colors);
  if (table && table->GetNumberOfTableValues() > 0)
  {
    // At most 256 entries are sampled, spread evenly with the first and last included. For a table
    // of 1024 colours, i = 1 takes entry 4 (1023 / 255 is about 4.01) and i = 255 takes entry
    // 1023. The table is stretched over the window, whatever scalar range it was set up with.
    const int count = static_cast<int>(std::min<vtkIdType>(table->GetNumberOfTableValues(), 256));
    for (int i = 0; i < count; ++i)
    {
      const vtkIdType index =
        count > 1 ? static_cast<vtkIdType>(std::llround(i * (table->GetNumberOfTableValues() - 1.0) / (count - 1))) : 0;
      double rgba[4];
      table->GetTableValue(index, rgba);
      // A table with a single colour would divide by zero in the spacing, so it gets one point at
      // the minimum, and that colour applies everywhere.
      const double x = count > 1 ? minimum + i * (maximum - minimum) / (count - 1) : minimum;
      color->AddRGBPoint(x, rgba[0], rgba[1], rgba[2]);
    }
  }
  else if (colors)
  {
    double range[2] = { 0.0, 1.0 };
    if (const double* colorsRange = colors->GetRange())
    {
      range[0] = colorsRange[0];
      range[1] = colorsRange[1];
    }
    // Colour maps that are not lookup tables have no entries to pick, so their own range is
    // sampled at 64 even positions from end to end and laid over the window.
    const int count = 64;
    for (int i = 0; i < count; ++i)
    {
      const double t = i / (count - 1.0);
      double rgb[3];
      colors->GetColor(range[0] + t * (range[1] - range[0]), rgb);
      color->AddRGBPoint(minimum + t * (maximum - minimum), rgb[0], rgb[1], rgb[2]);
    }
  }
  else
  {
    // Without a colour map the window runs from black to white, like a plain greyscale display.
    color->AddRGBPoint(minimum, 0.0, 0.0, 0.0);
    color->AddRGBPoint(maximum, 1.0, 1.0, 1.0);
  }
  // Outside the window the end colours continue.
  double first[3];
  double last[3];
  // The end colours are read before the outer points are added. These points widen the function to
  // cover the scalar range, whose first value is taken as the low end here.
  color->GetColor(minimum, first);
  color->GetColor(maximum, last);
  if (scalarRange[0] < minimum)
  {
    color->AddRGBPoint(scalarRange[0], first[0], first[1], first[2]);
  }
  if (scalarRange[1] > maximum)
  {
    color->AddRGBPoint(scalarRange[1], last[0], last[1], last[2]);
  }
  property->SetColor(color);
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetGradientOpacityToVolumeProp(const double scalarRange[2],
  vtkVolumeProperty* property)
{
  if (!property || !scalarRange)
  {
    return;
  }
  vtkNew<vtkPiecewiseFunction> gradient;
  // Opacity 1 at both ends means that gradients do not influence the result. It replaces the
  // gradient curve the property had, so a custom curve does not survive the next copy. The end
  // point lies at 1 or more, which keeps it apart from the point at 0.
  gradient->AddPoint(0.0, 1.0);
  gradient->AddPoint(std::max(1.0, std::fabs(scalarRange[1] - scalarRange[0])), 1.0);
  property->SetGradientOpacity(gradient);
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::CopyDisplayToVolumeRenderingDisplayNode(
  vtkKSDLVolumeRenderingDisplayNode* displayNode, vtkKSDLVolumeDisplayNode* volumeDisplayNode)
{
  // Writes the volume's display settings into the volume property of the rendering node. Callers
  // may pass the volume display node they already know, as DisplayCallback does; otherwise it is
  // looked up from the volume.
  if (!displayNode)
  {
    return;
  }
  vtkKSDLVolumeNode* volume = displayNode->GetVolumeNode();
  if (!volumeDisplayNode && volume)
  {
    volumeDisplayNode = volume->GetVolumeDisplayNode();
  }
  vtkKSDLVolumePropertyNode* propertyNode = displayNode->GetVolumePropertyNode();
  vtkKSDLScene* scene = displayNode->GetScene();
  if (!propertyNode && scene)
  {
    // A display node without a property node gets one here, if it is in a scene. This happens
    // before Copying is set, so the events of attaching it can still reach DisplayCallback.
    vtkNew<vtkKSDLVolumePropertyNode> created;
    if (scene->AddNode(created))
    {
      displayNode->SetAndObserveVolumePropertyNodeID(created->GetID());
      propertyNode = created;
    }
  }
  if (!propertyNode)
  {
    return;
  }
  // From here to the end of the method there must be no return that leaves the flag set, because
  // DisplayCallback would then ignore all later changes.
  this->Internal->Copying = true;
  double range[2];
  VolumeScalarRange(volume, range);
  vtkVolumeProperty* property = propertyNode->GetVolumeProperty();
  int wasModifying = propertyNode->StartModify();
  auto* labelDisplay = vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(volumeDisplayNode);
  auto* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volumeDisplayNode);
  vtkKSDLColorNode* colorNode =
    volumeDisplayNode ? vtkKSDLColorNode::SafeDownCast(volumeDisplayNode->GetColorNode()) : nullptr;
  vtkScalarsToColors* colors = colorNode ? colorNode->GetScalarsToColors() : nullptr;
  // Either the display node or the volume itself is enough to mark label data, so a label volume
  // without a display node is still drawn as labels.
  if (labelDisplay || vtkKSDLLabelMapVolumeNode::SafeDownCast(volume))
  {
    // Labels: each value its colour, the background clear.
    vtkNew<vtkColorTransferFunction> color;
    vtkNew<vtkPiecewiseFunction> opacity;
    const int first = static_cast<int>(std::floor(range[0]));
    const int last = static_cast<int>(std::ceil(range[1]));
    // Each whole number in the range gets its own points, so a range of 0 to 5 makes six. The
    // limit of 1024, counted from the lowest value, bounds the work when labels are spread widely.
    const int count = std::min(last - first + 1, 1024);
    for (int i = 0; i < count; ++i)
    {
      const int value = first + i;
      // White is used for the labels when there is no colour node.
      double rgb[3] = { 1.0, 1.0, 1.0 };
      if (colors)
      {
        colors->GetColor(value, rgb);
      }
      // Midpoint 0.5 with sharpness 1 makes a hard step halfway between neighbours: label 2
      // changes to label 3 at 2.5 with no blend of their colours. The opacity uses the same shape.
      color->AddRGBPoint(value, rgb[0], rgb[1], rgb[2], 0.5, 1.0);
      opacity->AddPoint(value, value == 0 ? 0.0 : 1.0, 0.5, 1.0);
    }
    property->SetColor(color);
    property->SetScalarOpacity(opacity);
    // Interpolating between labels 1 and 3 would produce a 2 that is not in the data, so the
    // nearest voxel is used.
    property->SetInterpolationTypeToNearest();
  }
  else
  {
    // The order is window, then level. Without a scalar display node the whole data range is used:
    // 0 to 1000 gives window 1000 and level 500.
    double windowLevel[2] = { range[1] - range[0], (range[0] + range[1]) / 2.0 };
    if (scalarDisplay)
    {
      windowLevel[0] = scalarDisplay->GetWindow();
      windowLevel[1] = scalarDisplay->GetLevel();
    }
    SetWindowLevelToVolumeProp(range, windowLevel, colors, property);
    const double window[2] = { windowLevel[1] - windowLevel[0] / 2.0, windowLevel[1] + windowLevel[0] / 2.0 };
    // The threshold just replaces the window as the source of opacity; colours still come from
    // window and level. The display node can opt out with its ignore flag.
    if (scalarDisplay && scalarDisplay->GetApplyThreshold() && !displayNode->GetIgnoreVolumeDisplayNodeThreshold())
    {
      const double threshold[2] = { scalarDisplay->GetLowerThreshold(), scalarDisplay->GetUpperThreshold() };
      SetThresholdToVolumeProp(range, threshold, property, this->UseLinearRamp, false);
    }
    else
    {
      // The window: clear below it, a ramp (or a step) across it, opaque above.
      SetThresholdToVolumeProp(range, window, property, this->UseLinearRamp, true);
    }
    property->SetInterpolationTypeToLinear();
  }
  SetGradientOpacityToVolumeProp(range, property);
  // Stores the scalar range for which the functions were built, widened as VolumeScalarRange does
  // for constant images.
  propertyNode->SetEffectiveRange(range[0], range[1]);
  // Ending the grouped change can send out the pending Modified event, so it comes before Copying
  // is cleared. In the reverse order DisplayCallback could react to this copy's own changes.
  propertyNode->EndModify(wasModifying);
  this->Internal->Copying = false;
}

//----------------------------------------------------------------------------
vtkKSDLScene* vtkTarnelVolumeRenderingLogic::GetPresetsScene()
{
  if (this->Internal->PresetsScene)
  {
    return this->Internal->PresetsScene;
  }
  vtkNew<vtkKSDLScene> presets;
  // Reading a scene creates nodes from their class names, so the classes have to be known before
  // Connect is called.
  RegisterNodes(presets);
  vtkNew<vtkKSDLMessageCollection> messages;
  int read = 0;
  if (!this->PresetsFileName.empty())
  {
    presets->SetURL(this->PresetsFileName.c_str());
    read = presets->Connect(nullptr, messages);
  }
  else
  {
    presets->SetSceneXMLString(GetShippedPresetsSceneText());
    // The flag makes Connect read from the string instead of the URL, and it is switched off again
    // afterwards so that later use of this scene goes back to files.
    presets->SetLoadFromXMLString(1);
    read = presets->Connect(nullptr, messages);
    presets->SetLoadFromXMLString(0);
  }
  if (!read)
  {
    vtkErrorMacro("GetPresetsScene: the presets cannot be read: " << messages->GetAllMessagesAsString());
  }
  // The scene is kept even when reading failed. Later calls return it without trying again, until
  // SetPresetsFileName is given a different name.
  this->Internal->PresetsScene = presets;
  return this->Internal->PresetsScene;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::SetPresetsFileName(const std::string& fileName)
{
  if (fileName == this->PresetsFileName)
  {
    return;
  }
  this->PresetsFileName = fileName;
  // The next GetPresetsScene call loads the new file. Presets put in with AddPreset exist just in
  // the old scene and go with it, and node pointers obtained from that scene should not be used
  // any more.
  this->Internal->PresetsScene = nullptr;
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode* vtkTarnelVolumeRenderingLogic::GetPresetByName(const char* name)
{
  // Loads the presets if that has not happened yet. The name must match exactly, including case;
  // among equal names the first in scene order is returned, and the presets scene owns it.
  vtkKSDLScene* presets = this->GetPresetsScene();
  if (!presets || !name)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  presets->GetNodesByClass("vtkKSDLVolumePropertyNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    if (node->GetName() && !strcmp(node->GetName(), name))
    {
      return vtkKSDLVolumePropertyNode::SafeDownCast(node);
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode* vtkTarnelVolumeRenderingLogic::AddPreset(vtkKSDLVolumePropertyNode* preset,
  vtkKSDLVolumeNode* iconVolume)
{
  vtkKSDLScene* presets = this->GetPresetsScene();
  if (!presets || !preset)
  {
    return nullptr;
  }
  vtkNew<vtkKSDLVolumePropertyNode> copy;
  copy->Copy(preset);
  // The copied references hold IDs from the source scene, which in the presets scene could be
  // missing or belong to an unrelated node.
  copy->RemoveNodeReferenceIDs(nullptr);
  if (!presets->AddNode(copy))
  {
    return nullptr;
  }
  if (iconVolume)
  {
    // The icon volume lives in the presets scene too.
    vtkSmartPointer<vtkKSDLNode> icon = vtkSmartPointer<vtkKSDLNode>::Take(iconVolume->CreateNodeInstance());
    icon->Copy(iconVolume);
    icon->RemoveNodeReferenceIDs(nullptr);
    if (auto* iconCopy = vtkKSDLVolumeNode::SafeDownCast(icon))
    {
      // The icon gets an image of its own, so later edits to the caller's volume do not show in
      // the preset. A volume without image data yields an empty image.
      vtkNew<vtkImageData> image;
      if (iconVolume->GetImageData())
      {
        image->DeepCopy(iconVolume->GetImageData());
      }
      iconCopy->SetAndObserveImageData(image);
    }
    // An icon that cannot be added does not undo the preset, which then simply has no icon.
    if (presets->AddNode(icon))
    {
      copy->SetNodeReferenceID("IconVolume", icon->GetID());
    }
  }
  this->Modified();
  return copy;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingLogic::RemovePreset(vtkKSDLVolumePropertyNode* preset)
{
  vtkKSDLScene* presets = this->GetPresetsScene();
  // A preset from another scene, such as the copy in use by a display node, is left alone.
  if (!presets || !preset || preset->GetScene() != presets)
  {
    return;
  }
  // The icon is found through the preset's reference, so it has to be removed while the preset is
  // still in the scene. It would otherwise remain there with nothing pointing to it.
  if (vtkKSDLNode* icon = preset->GetNodeReference("IconVolume"))
  {
    presets->RemoveNode(icon);
  }
  presets->RemoveNode(preset);
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkTarnelVolumeRenderingLogic::AddVolumePropertiesFromFile(const char* fileName, vtkCollection* nodes,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    vtkErrorMacro("AddVolumePropertiesFromFile: no scene or no file name");
    if (userMessages)
    {
      userMessages->AddError("No scene or no file name to read volume properties from.");
    }
    return false;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  // These smart pointers hold the nodes until the method ends, so the plain pointers in added stay
  // valid even after a rollback has taken nodes out of the scene.
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  if (!vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(fileName, read, messages) || read.empty())
  {
    vtkErrorMacro("AddVolumePropertiesFromFile: " << messages->GetAllMessagesAsString());
    if (userMessages)
    {
      userMessages->AddMessages(messages);
      // A file that was read without trouble but contains nothing leaves the message list empty,
      // so the user is told the reason here.
      if (messages->GetNumberOfMessages() == 0)
      {
        userMessages->AddError(std::string("The file ") + fileName + " holds no volume property.");
      }
    }
    return false;
  }
  // All or nothing: the nodes are added once every one was read.
  std::vector<vtkKSDLVolumePropertyNode*> added;
  for (vtkKSDLVolumePropertyNode* node : read)
  {
    // The name is made unique just before each add, so two properties with the same name in one
    // file also end up with different names: the second is checked against a scene that already
    // holds the first.
    node->SetName(scene->GetUniqueNameByString(node->GetName() ? node->GetName() : "VolumeProperty").c_str());
    if (!scene->AddNode(node))
    {
      for (vtkKSDLVolumePropertyNode* undo : added)
      {
        scene->RemoveNode(undo);
      }
      vtkErrorMacro("AddVolumePropertiesFromFile: a node of " << fileName << " cannot be added to the scene");
      if (userMessages)
      {
        userMessages->AddError(std::string("A volume property of ") + fileName + " cannot be added to the scene.");
      }
      return false;
    }
    added.push_back(node);
  }
  // The first node keeps the file as its storage: saving writes it back.
  if (read.size() == 1)
  {
    vtkNew<vtkKSDLVolumePropertyStorageNode> storage;
    storage->SetFileName(fileName);
    if (scene->AddNode(storage))
    {
      read[0]->SetAndObserveStorageNodeID(storage->GetID());
      read[0]->StorableReadOrWritten();
    }
  }
  for (vtkKSDLVolumePropertyNode* node : added)
  {
    // The caller's collection is filled last, so a failed call leaves it unchanged.
    if (nodes)
    {
      nodes->AddItem(node);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyNode* vtkTarnelVolumeRenderingLogic::AddShaderPropertyFromFile(const char* fileName,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    vtkErrorMacro("AddShaderPropertyFromFile: no scene or no file name");
    if (userMessages)
    {
      userMessages->AddError("No scene or no file name to read a shader property from.");
    }
    return nullptr;
  }
  // Read into a node outside the scene first: a failed read adds nothing.
  vtkNew<vtkKSDLShaderPropertyNode> node;
  // The storage node that reads the file is the same one that is added to the scene later, so the
  // file name is set once.
  vtkNew<vtkKSDLShaderPropertyStorageNode> storage;
  storage->SetFileName(fileName);
  if (!storage->ReadData(node))
  {
    vtkErrorMacro("AddShaderPropertyFromFile: " << storage->GetUserMessages()->GetAllMessagesAsString());
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
    }
    return nullptr;
  }
  // Drops the folder and everything from the first dot on, so /data/shade.sp.json gives the name
  // shade.
  const std::string baseName = vtksys::SystemTools::GetFilenameWithoutExtension(fileName);
  node->SetName(scene->GetUniqueNameByString(baseName.c_str()).c_str());
  if (!scene->AddNode(node))
  {
    if (userMessages)
    {
      userMessages->AddError(std::string("The shader property of ") + fileName + " cannot be added to the scene.");
    }
    return nullptr;
  }
  // The shader property is already in the scene at this point, so failing to add the storage node
  // costs just the link to the file. The returned node is owned by the scene.
  if (scene->AddNode(storage))
  {
    node->SetAndObserveStorageNodeID(storage->GetID());
    node->StorableReadOrWritten();
  }
  return node;
}
