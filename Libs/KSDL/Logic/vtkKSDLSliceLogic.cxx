/*
 * Binds one slice view's nodes to three reslicing layers and blends their images in a compositor,
 * while keeping a textured plane for the 3D views in step with the slice. A change to an observed
 * node reaches ProcessNodeEvent, which runs UpdatePipeline: volumes are looked up by ID, handed to
 * the layers, connected to the compositor, and the plane is refreshed. The nodes are found or made
 * in the scene by layout name, so a name and a scene are needed first. The geometry methods work
 * in slice axes and feed fitting, snapping and offset ranges. Linked views receive edits through
 * the interaction start and end calls.
 */
#include "vtkKSDLSliceLogic.h"

#include "vtkKSDLApplicationLogic.h"
#include "vtkKSDLColors.h"
#include "vtkKSDLImageSliceCompositor.h"
#include "vtkKSDLSliceLayerLogic.h"

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstring>

vtkStandardNewMacro(vtkKSDLSliceLogic);

//----------------------------------------------------------------------------
vtkKSDLSliceLogic::vtkKSDLSliceLogic()
{
  // The layers and the compositor are made once and kept for the life of the logic. UpdatePipeline
  // swaps the nodes and connections inside them, so the output port handed out by
  // GetImageDataConnection stays the same when volumes change.
  this->BackgroundLayer = vtkSmartPointer<vtkKSDLSliceLayerLogic>::New();
  this->ForegroundLayer = vtkSmartPointer<vtkKSDLSliceLayerLogic>::New();
  this->LabelLayer = vtkSmartPointer<vtkKSDLSliceLayerLogic>::New();
  this->LabelLayer->SetIsLabelLayer(true);
  this->Compositor = vtkSmartPointer<vtkKSDLImageSliceCompositor>::New();
  // One command serves all observed objects, with this logic as client data. RemoveObserver with
  // that command takes off every observer it has on an object, whatever the event, so no observer
  // tags need to be stored.
  this->NodeCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->NodeCommand->SetClientData(this);
  this->NodeCommand->SetCallback(&vtkKSDLSliceLogic::NodeCallback);
}

//----------------------------------------------------------------------------
vtkKSDLSliceLogic::~vtkKSDLSliceLogic()
{
  // Observed objects may outlive the logic: the shared command then does nothing.
  this->NodeCommand->SetClientData(nullptr);
  this->ObserveNode(this->SliceNode, nullptr);
  this->ObserveNode(this->SliceCompositeNode, nullptr);
  for (auto& volume : this->ObservedVolumes)
  {
    // The display node is reached through its volume, and the volume entry is null when that
    // volume has already been deleted.
    if (volume && volume->GetVolumeDisplayNode())
    {
      volume->GetVolumeDisplayNode()->RemoveObserver(this->NodeCommand);
    }
    this->ObserveNode(volume, nullptr);
  }
  this->ObservedVolumes.clear();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << this->Name << "\n";
  os << indent << "SliceNode: " << (this->SliceNode ? this->SliceNode->GetID() : "(none)") << "\n";
  os << indent << "SliceCompositeNode: " << (this->SliceCompositeNode ? this->SliceCompositeNode->GetID() : "(none)")
     << "\n";
}

//----------------------------------------------------------------------------
// Binding
//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::ObserveNode(vtkObject* oldNode, vtkObject* newNode)
{
  // Either argument may be null: a null old node means start observing, a null new node means
  // stop. The same object on both sides changes nothing, which keeps a second observer from being
  // added.
  if (oldNode == newNode)
  {
    return;
  }
  if (oldNode)
  {
    oldNode->RemoveObserver(this->NodeCommand);
  }
  if (newNode)
  {
    newNode->AddObserver(vtkCommand::ModifiedEvent, this->NodeCommand);
  }
}

// Static entry point for VTK, which passes the logic back as client data. The destructor sets that
// to null, so the null test is what makes a late event harmless.
void vtkKSDLSliceLogic::NodeCallback(vtkObject* caller, unsigned long event, void* clientData, void*)
{
  if (clientData)
  {
    static_cast<vtkKSDLSliceLogic*>(clientData)->ProcessNodeEvent(caller, event);
  }
}

// Any observed object leads to the same full update; the caller matters just for deciding which
// kind of edit to pass on to linked views. Events raised while UpdatePipeline runs are dropped
// here, otherwise its own changes to nodes would start it again.
void vtkKSDLSliceLogic::ProcessNodeEvent(vtkObject* caller, unsigned long)
{
  if (this->Updating)
  {
    return;
  }
  this->UpdatePipeline();
  // Hot-linked views follow while the user drags.
  if (this->SliceCompositeNode && this->SliceCompositeNode->GetHotLinkedControl() && this->IsLinked())
  {
    // Volumes and display nodes also arrive here as callers, and they update this view without
    // being propagated. Without hot linking, the edits reach the other views when the interaction
    // ends.
    if (caller == this->SliceNode.GetPointer() && this->SliceNode->GetInteracting())
    {
      this->PropagateSliceNodeEdits();
    }
    else if (caller == this->SliceCompositeNode.GetPointer() && this->SliceCompositeNode->GetInteracting())
    {
      this->PropagateCompositeNodeEdits();
    }
  }
  this->Modified();
}

// Null counts as the empty name. A new name binds the logic to the nodes of that layout name,
// making them if the scene has none; with no scene yet, the name is kept and SetKSDLSceneInternal
// does the binding later. An empty name leaves the nodes now bound in place.
void vtkKSDLSliceLogic::SetName(const char* name)
{
  std::string value = name ? name : "";
  if (value == this->Name)
  {
    return;
  }
  this->Name = value;
  this->FindOrMakeNodes();
  this->Modified();
}

// Null unbinds the view. The order matters: observers move to the new node first, then the layers
// get it, then the matching composite node is sought, and the pipeline is updated last so that it
// sees all of them.
void vtkKSDLSliceLogic::SetSliceNode(vtkKSDLSliceNode* sliceNode)
{
  if (this->SliceNode == sliceNode)
  {
    return;
  }
  this->ObserveNode(this->SliceNode, sliceNode);
  this->SliceNode = sliceNode;
  // A logic without a name takes the node's layout name, so that later scene events can find the
  // view's nodes again by name. A name already set is kept.
  if (sliceNode && this->Name.empty() && sliceNode->GetLayoutName())
  {
    this->Name = sliceNode->GetLayoutName();
  }
  this->BackgroundLayer->SetSliceNode(sliceNode);
  this->ForegroundLayer->SetSliceNode(sliceNode);
  this->LabelLayer->SetSliceNode(sliceNode);
  // The composite node of the same layout name goes with the slice node.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (sliceNode && scene && sliceNode->GetLayoutName())
  {
    vtkKSDLSliceCompositeNode* compositeNode = vtkKSDLSliceCompositeNode::SafeDownCast(
      scene->GetSingletonNode(sliceNode->GetLayoutName(), "vtkKSDLSliceCompositeNode"));
    // When the scene holds no composite node of that name, the present one stays bound. When it
    // does, the call below already updates the pipeline, but returns early if the node is the same
    // one, so the update further down is still needed.
    if (compositeNode)
    {
      this->SetSliceCompositeNode(compositeNode);
    }
  }
  this->UpdateSliceModel();
  this->UpdatePipeline();
  this->Modified();
}

void vtkKSDLSliceLogic::SetSliceCompositeNode(vtkKSDLSliceCompositeNode* compositeNode)
{
  if (this->SliceCompositeNode == compositeNode)
  {
    return;
  }
  this->ObserveNode(this->SliceCompositeNode, compositeNode);
  this->SliceCompositeNode = compositeNode;
  this->UpdatePipeline();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::GetDefaultSliceViewColor(const char* layoutName, double color[3])
{
  std::string name = layoutName ? layoutName : "";
  double value[3];
  // Grey is filled in first and stays for a null, empty or unlisted name. The components are given
  // in the unit range.
  vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceGray(), value);
  if (name == "Red")
  {
    vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceRed(), value);
  }
  else if (name == "Yellow")
  {
    vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceYellow(), value);
  }
  else if (name == "Green")
  {
    vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceGreen(), value);
  }
  else if (name == "Orange")
  {
    vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceOrange(), value);
  }
  color[0] = value[0];
  color[1] = value[1];
  color[2] = value[2];
}

std::string vtkKSDLSliceLogic::GetDefaultSliceViewOrientation(const char* layoutName)
{
  return vtkKSDLSliceNode::GetDefaultOrientationForLayoutName(layoutName);
}

// The named views have fixed letters; another name gives its first character, so "Compare" becomes
// "C", and a null or empty name gives an empty label.
std::string vtkKSDLSliceLogic::GetDefaultSliceViewLabel(const char* layoutName)
{
  std::string name = layoutName ? layoutName : "";
  if (name == "Red")
  {
    return "R";
  }
  if (name == "Yellow")
  {
    return "Y";
  }
  if (name == "Green")
  {
    return "G";
  }
  if (name == "Orange")
  {
    return "O";
  }
  return name.empty() ? std::string() : name.substr(0, 1);
}

// Finds the slice node and the composite node of a layout name and makes whichever is missing, so
// repeated calls add no duplicates. Returns null, with an error, when the name is empty or there
// is no scene. The returned node belongs to the scene, not to the caller.
vtkKSDLSliceNode* vtkKSDLSliceLogic::AddSliceNode(const char* layoutName)
{
  if (!layoutName || !*layoutName)
  {
    vtkErrorMacro("AddSliceNode: a layout name is needed");
    return nullptr;
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("AddSliceNode: no scene");
    return nullptr;
  }
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(scene->GetSingletonNode(layoutName, "vtkKSDLSliceNode"));
  if (!sliceNode)
  {
    vtkNew<vtkKSDLSliceNode> node;
    node->SetLayoutName(layoutName);
    node->SetName(layoutName);
    double color[3];
    GetDefaultSliceViewColor(layoutName, color);
    node->SetLayoutColor(color);
    node->SetLayoutLabel(GetDefaultSliceViewLabel(layoutName).c_str());
    node->SetOrientation(GetDefaultSliceViewOrientation(layoutName).c_str());
    // The pointer is taken from what AddNode returns, because the local reference ends with this
    // block and the scene then keeps the node alive.
    sliceNode = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(node));
  }
  vtkKSDLSliceCompositeNode* compositeNode =
    vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetSingletonNode(layoutName, "vtkKSDLSliceCompositeNode"));
  if (!compositeNode)
  {
    vtkNew<vtkKSDLSliceCompositeNode> node;
    node->SetLayoutName(layoutName);
    compositeNode = vtkKSDLSliceCompositeNode::SafeDownCast(scene->AddNode(node));
  }
  // The logic binds itself just when it is unnamed or already carries this name. A logic named
  // "Red" asked to add "Green" puts the nodes in the scene and stays on its own view.
  if (this->Name.empty() || this->Name == layoutName)
  {
    this->Name = layoutName;
    this->SetSliceNode(sliceNode);
    this->SetSliceCompositeNode(compositeNode);
  }
  return sliceNode;
}

// Does nothing until both a scene and a name are there, so SetName and the scene callbacks can
// call it in either order.
void vtkKSDLSliceLogic::FindOrMakeNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || this->Name.empty())
  {
    return;
  }
  this->AddSliceNode(this->Name.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  // The nodes of the former scene are let go after the new scene is set and before the lookup.
  // Unbinding also empties the layers, since no volume can be looked up without a composite node.
  this->SetSliceNode(nullptr);
  this->SetSliceCompositeNode(nullptr);
  // The plane model belonged to the former scene. Forgetting it makes UpdateSliceModel build one
  // in the new scene once a slice node is bound.
  this->SliceModelNode = nullptr;
  this->FindOrMakeNodes();
}

void vtkKSDLSliceLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // The composite node may already name a volume that enters the scene later, for instance when
  // nodes are added one by one. Its ID resolves from now on, so the layers are looked up again.
  if (vtkKSDLVolumeNode::SafeDownCast(node))
  {
    this->UpdatePipeline();
  }
}

void vtkKSDLSliceLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (node == this->SliceNode.GetPointer() || node == this->SliceCompositeNode.GetPointer())
  {
    // The view's nodes went away: look again (made anew unless closing).
    vtkKSDLScene* scene = this->GetKSDLScene();
    if (node == this->SliceNode.GetPointer())
    {
      this->SetSliceNode(nullptr);
    }
    else
    {
      this->SetSliceCompositeNode(nullptr);
    }
    if (scene && !scene->IsClosing())
    {
      // When just one of the two nodes was removed, AddSliceNode finds the surviving one and makes
      // only the other. During a scene close nothing is made here; OnKSDLSceneEndClose does it
      // afterwards.
      this->FindOrMakeNodes();
    }
    return;
  }
  if (vtkKSDLVolumeNode::SafeDownCast(node))
  {
    this->UpdatePipeline();
  }
}

void vtkKSDLSliceLogic::OnKSDLSceneEndImport()
{
  // The imported scene may bring nodes of this view.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (scene && !this->Name.empty())
  {
    // Either lookup may give null, which unbinds that node for the moment; FindOrMakeNodes below
    // then makes what the imported scene did not bring.
    this->SetSliceNode(vtkKSDLSliceNode::SafeDownCast(scene->GetSingletonNode(this->Name.c_str(), "vtkKSDLSliceNode")));
    this->SetSliceCompositeNode(vtkKSDLSliceCompositeNode::SafeDownCast(
      scene->GetSingletonNode(this->Name.c_str(), "vtkKSDLSliceCompositeNode")));
  }
  this->FindOrMakeNodes();
  // The setters return early when the nodes are the same, yet the volumes behind their IDs may
  // have changed, and UpdateSliceModel makes no plane during an import. This update covers both.
  this->UpdatePipeline();
}

// The view outlives the scene's contents: its nodes are made again under the same name, and the
// update builds the plane model that could not be made while the scene was closing.
void vtkKSDLSliceLogic::OnKSDLSceneEndClose()
{
  this->FindOrMakeNodes();
  this->UpdatePipeline();
}

//----------------------------------------------------------------------------
// Pipeline
//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLSliceLogic::GetLayerVolumeNode(int layer)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!this->SliceCompositeNode || !scene)
  {
    return nullptr;
  }
  const char* id = nullptr;
  switch (layer)
  {
    case LayerBackground: id = this->SliceCompositeNode->GetBackgroundVolumeID(); break;
    case LayerForeground: id = this->SliceCompositeNode->GetForegroundVolumeID(); break;
    case LayerLabel: id = this->SliceCompositeNode->GetLabelVolumeID(); break;
    default: return nullptr;
  }
  // The result is null for an unset ID, an ID not in the scene, or a node that is not a volume.
  // Callers treat all of these as an empty layer.
  return id ? vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(id)) : nullptr;
}

namespace
{
/// Whether the voxel of \a volume nearest to \a ras lies in its image; its
/// first component in \a value.
bool VoxelAt(vtkKSDLVolumeNode* volume, const double ras[3], double& value)
{
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> rasToIJK;
  volume->GetRASToIJKMatrix(rasToIJK);
  const double point[4] = { ras[0], ras[1], ras[2], 1.0 };
  double ijk[4];
  rasToIJK->MultiplyPoint(point, ijk);
  // The indices are compared with the image's extent rather than its dimensions, because an extent
  // need not start at 0 and the scalar lookup below takes indices within the extent.
  int extent[6];
  image->GetExtent(extent);
  int index[3];
  for (int i = 0; i < 3; ++i)
  {
    // Rounding uses floor because a plain cast cuts towards zero. An index of -0.6 becomes
    // floor(-0.1) = -1, outside an extent starting at 0, where a cast would give 0 and count the
    // point as inside. An index of -0.4 gives 0, still within half a voxel of the first centre.
    index[i] = static_cast<int>(std::floor(ijk[i] + 0.5));
    if (index[i] < extent[2 * i] || index[i] > extent[2 * i + 1])
    {
      return false;
    }
  }
  value = image->GetScalarComponentAsDouble(index[0], index[1], index[2], 0);
  return true;
}
} // namespace

// Goes through the layers from the top down and returns the first that has something at the
// position, or LayerNone. The two flags limit foreground and background only; the label layer
// needs no flag.
int vtkKSDLSliceLogic::GetEditableLayerAtWorldPosition(const double worldPos[3], bool backgroundVolumeEditable,
  bool foregroundVolumeEditable)
{
  double value = 0.0;
  // A label value of 0 is treated as nothing there, so the search goes on to the layers
  // underneath. For the other two layers any voxel inside the image counts, whatever its value.
  if (VoxelAt(this->GetLayerVolumeNode(LayerLabel), worldPos, value) && value != 0.0)
  {
    return LayerLabel;
  }
  // A foreground at opacity 0 cannot be seen and is passed over. Any opacity above 0 lets it win
  // over the background, even when it is nearly transparent.
  if (foregroundVolumeEditable && this->SliceCompositeNode && this->SliceCompositeNode->GetForegroundOpacity() > 0.0 &&
      VoxelAt(this->GetLayerVolumeNode(LayerForeground), worldPos, value))
  {
    return LayerForeground;
  }
  if (backgroundVolumeEditable && VoxelAt(this->GetLayerVolumeNode(LayerBackground), worldPos, value))
  {
    return LayerBackground;
  }
  return LayerNone;
}

// Gives the lowest layer that has a volume, in the order background, foreground, label. That
// volume is the reference for offset range, spacing, rotation and FitSliceToAll. The loop needs
// the layer constants to be consecutive in this order.
vtkKSDLVolumeNode* vtkKSDLSliceLogic::GetFirstVolumeNode(int& layer)
{
  for (int l = LayerBackground; l <= LayerLabel; ++l)
  {
    if (vtkKSDLVolumeNode* volume = this->GetLayerVolumeNode(l))
    {
      layer = l;
      return volume;
    }
  }
  layer = LayerNone;
  return nullptr;
}

// Brings observers, layers, compositor and plane model into line with the nodes. It can be called
// at any time and as often as wanted; a call made while another is running returns at once.
void vtkKSDLSliceLogic::UpdatePipeline()
{
  if (this->Updating)
  {
    return;
  }
  this->Updating = true;
  vtkKSDLVolumeNode* volumes[3] = { this->GetLayerVolumeNode(LayerBackground),
    this->GetLayerVolumeNode(LayerForeground), this->GetLayerVolumeNode(LayerLabel) };
  // Observe the shown volumes and their display nodes (window/level, colours).
  std::vector<vtkWeakPointer<vtkKSDLVolumeNode>> shown;
  for (vtkKSDLVolumeNode* volume : volumes)
  {
    if (volume)
    {
      shown.emplace_back(volume);
    }
  }
  // Observers come off the former volumes before going onto the present ones, even if they are the
  // same. Otherwise each update would add one more observer to a volume that stays shown, and one
  // change would trigger many updates.
  for (auto& old : this->ObservedVolumes)
  {
    if (old)
    {
      old->RemoveObserver(this->NodeCommand);
      if (vtkKSDLVolumeDisplayNode* display = old->GetVolumeDisplayNode())
      {
        display->RemoveObserver(this->NodeCommand);
      }
    }
  }
  for (auto& volume : shown)
  {
    volume->AddObserver(vtkCommand::ModifiedEvent, this->NodeCommand);
    // A volume moved by its transforms (a matrix edited, a handle dragged,
    // a parent set) is resliced where it now is.
    volume->AddObserver(vtkKSDLTransformableNode::TransformModifiedEvent, this->NodeCommand);
    if (vtkKSDLVolumeDisplayNode* display = volume->GetVolumeDisplayNode())
    {
      display->AddObserver(vtkCommand::ModifiedEvent, this->NodeCommand);
    }
  }
  // The list is what the next update and the destructor use to take the observers off again, so it
  // has to match what was just observed.
  this->ObservedVolumes = shown;

  vtkKSDLSliceLayerLogic* layers[3] = { this->BackgroundLayer, this->ForegroundLayer, this->LabelLayer };
  for (int l = 0; l < 3; ++l)
  {
    layers[l]->SetSliceNode(this->SliceNode);
    // A null volume empties the layer. The nodes are set before the transforms and the display are
    // read, and the output is asked for last, as it depends on all of them.
    layers[l]->SetVolumeNode(volumes[l]);
    layers[l]->UpdateTransforms();
    layers[l]->UpdateImageDisplay();
    vtkAlgorithmOutput* port = layers[l]->GetImageDataConnection();
    if (port)
    {
      // Layer l feeds compositor port l. The connection is made only when the port is not already
      // the single input, so an update on the same volumes leaves the compositor's inputs
      // untouched.
      if (this->Compositor->GetNumberOfInputConnections(l) != 1 || this->Compositor->GetInputConnection(l, 0) != port)
      {
        this->Compositor->SetInputConnection(l, port);
      }
    }
    else if (this->Compositor->GetNumberOfInputConnections(l) > 0)
    {
      // An empty layer must not keep its former image connected. HasLayerImageData also relies on
      // this, since it counts connections to tell whether there is anything to show.
      this->Compositor->RemoveAllInputConnections(l);
    }
  }
  // Clipping to the background follows its volume's extent, not its colours.
  const int stencilPort = vtkKSDLImageSliceCompositor::BackgroundStencilPort;
  if (vtkAlgorithmOutput* stencil = this->BackgroundLayer->GetVolumeExtentStencilConnection())
  {
    if (this->Compositor->GetNumberOfInputConnections(stencilPort) != 1 ||
        this->Compositor->GetInputConnection(stencilPort, 0) != stencil)
    {
      this->Compositor->SetInputConnection(stencilPort, stencil);
    }
  }
  else if (this->Compositor->GetNumberOfInputConnections(stencilPort) > 0)
  {
    this->Compositor->RemoveAllInputConnections(stencilPort);
  }
  if (this->SliceNode)
  {
    const int* dims = this->SliceNode->GetDimensions();
    // The ends of an extent are inclusive: a view of 512 by 400 pixels and one slice gives 0 to
    // 511, 0 to 399 and 0 to 0.
    this->Compositor->SetEmptyExtent(0, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1);
  }
  // Without a composite node the compositor keeps its last settings. That has no visible effect on
  // layers, as GetLayerVolumeNode gives null for all of them in that case.
  if (this->SliceCompositeNode)
  {
    this->Compositor->SetCompositing(this->SliceCompositeNode->GetCompositing());
    this->Compositor->SetForegroundOpacity(this->SliceCompositeNode->GetForegroundOpacity());
    this->Compositor->SetLabelOpacity(this->SliceCompositeNode->GetLabelOpacity());
    this->Compositor->SetClipToBackground(this->SliceCompositeNode->GetClipToBackgroundVolume());
  }
  // The plane is refreshed while the flag is still set, because adding nodes or setting their
  // visibility can raise events that would otherwise lead back here.
  this->UpdateSliceModel();
  this->Updating = false;
}

vtkAlgorithmOutput* vtkKSDLSliceLogic::GetImageDataConnection()
{
  return this->Compositor->GetOutputPort();
}

// Tells whether any layer was connected by the last UpdatePipeline, without running the pipeline.
bool vtkKSDLSliceLogic::HasLayerImageData()
{
  for (int l = 0; l < 3; ++l)
  {
    if (this->Compositor->GetNumberOfInputConnections(l) > 0)
    {
      return true;
    }
  }
  return false;
}

// Runs the compositor and returns its own output object. The caller does not own it, and a later
// update writes into the same object, so a lasting result needs a copy.
vtkImageData* vtkKSDLSliceLogic::GetImageData()
{
  this->Compositor->Update();
  return this->Compositor->GetOutput();
}

//----------------------------------------------------------------------------
// Slice model for the 3D views
//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::UpdateSliceModel()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !this->SliceNode)
  {
    return;
  }
  // The model is also made again when it has been removed from the scene, not just the first time.
  if (!this->SliceModelNode || !scene->IsNodePresent(this->SliceModelNode))
  {
    // No nodes are added in the middle of a close or an import. The end-of-close and end-of-import
    // handlers update the pipeline, which comes back here.
    if (scene->IsClosing() || scene->IsImporting())
    {
      return;
    }
    std::string name = this->Name + " " + GetSliceModelNodeNamePostfix();
    vtkNew<vtkKSDLSliceDisplayNode> display;
    // The plane is derived wholly from the slice node and can be rebuilt at any time, so it is
    // hidden from editors, left out of saved scenes and kept out of undo.
    display->SetHideFromEditors(1);
    display->SetSaveWithScene(0);
    display->SetUndoEnabled(false);
    // A view made after the user chose how slice intersections look shows
    // them the same way as the others.
    if (vtkKSDLApplicationLogic* application = this->GetKSDLApplicationLogic())
    {
      using A = vtkKSDLApplicationLogic;
      display->SetIntersectingSlicesVisibility(
        application->GetIntersectingSlicesEnabled(A::IntersectingSlicesVisibility));
      display->SetIntersectingSlicesInteractive(
        application->GetIntersectingSlicesEnabled(A::IntersectingSlicesInteractive));
      display->SetIntersectingSlicesTranslationEnabled(
        application->GetIntersectingSlicesEnabled(A::IntersectingSlicesTranslation));
      display->SetIntersectingSlicesRotationEnabled(
        application->GetIntersectingSlicesEnabled(A::IntersectingSlicesRotation));
      display->SetIntersectingSlicesIntersectionMode(application->GetIntersectingSlicesIntersectionMode());
      display->SetIntersectingSlicesLineThicknessMode(application->GetIntersectingSlicesLineThicknessMode());
    }
    // The display node enters the scene before the model, because the model is linked to it by the
    // ID of the node that AddNode returns.
    vtkKSDLNode* addedDisplay = scene->AddNode(display);
    vtkNew<vtkKSDLModelNode> model;
    model->SetName(name);
    model->SetHideFromEditors(1);
    model->SetSaveWithScene(0);
    model->SetUndoEnabled(false);
    model->SetSelectable(0);
    // An empty mesh is enough to start with: it has no four points, so the comparison below fails
    // and the real plane is built in the same call.
    vtkNew<vtkPolyData> plane;
    model->SetAndObservePolyData(plane);
    this->SliceModelNode = vtkKSDLModelNode::SafeDownCast(scene->AddNode(model));
    if (this->SliceModelNode && addedDisplay)
    {
      this->SliceModelNode->AddAndObserveDisplayNodeID(addedDisplay->GetID());
    }
  }
  if (!this->SliceModelNode)
  {
    return;
  }
  // Four corners of the field of view (pixel edges), with texture coordinates.
  const int* dims = this->SliceNode->GetDimensions();
  vtkMatrix4x4* xyToRAS = this->SliceNode->GetXYToRAS();
  // Pixel centres lie at whole coordinates, so the edges are half a pixel out. For 256 columns the
  // plane runs from -0.5 to 255.5, which is 256 pixels; going from 0 to 255 would make it one
  // pixel too small and shift the texture.
  const double corners[4][2] = { { -0.5, -0.5 }, { dims[0] - 0.5, -0.5 }, { dims[0] - 0.5, dims[1] - 0.5 },
    { -0.5, dims[1] - 0.5 } };
  const double tcoords[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
  double ras[4][4];
  for (int i = 0; i < 4; ++i)
  {
    double xy[4] = { corners[i][0], corners[i][1], 0.0, 1.0 };
    xyToRAS->MultiplyPoint(xy, ras[i]);
  }
  // The plane is made again only when it moved (every image shown updates
  // the pipeline, most of them on the same plane).
  vtkPolyData* current = this->SliceModelNode->GetPolyData();
  bool same = current && current->GetNumberOfPoints() == 4;
  for (int i = 0; same && i < 4; ++i)
  {
    // The plane's points are kept in single precision.
    double a[3];
    current->GetPoint(i, a);
    // Both sides must be in single precision. A coordinate of 100.1 is stored about 1.5e-6 off,
    // which squares to about 2.3e-12 and exceeds the limit below, so comparing with the double
    // value would rebuild an unmoved plane each time.
    const double b[3] = { static_cast<float>(ras[i][0]), static_cast<float>(ras[i][1]), static_cast<float>(ras[i][2]) };
    same = vtkMath::Distance2BetweenPoints(a, b) < 1e-12;
  }
  if (!same)
  {
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> textureCoordinates;
    textureCoordinates->SetNumberOfComponents(2);
    textureCoordinates->SetName("TextureCoordinates");
    for (int i = 0; i < 4; ++i)
    {
      // The corners go round the quad in order, and each gets the texture coordinate of the same
      // index: the first corner (0, 0), the opposite one (1, 1).
      points->InsertNextPoint(ras[i]);
      textureCoordinates->InsertNextTuple(tcoords[i]);
    }
    vtkNew<vtkCellArray> polys;
    vtkIdType quad[4] = { 0, 1, 2, 3 };
    polys->InsertNextCell(4, quad);
    vtkNew<vtkPolyData> plane;
    plane->SetPoints(points);
    plane->SetPolys(polys);
    plane->GetPointData()->SetTCoords(textureCoordinates);
    this->SliceModelNode->SetAndObservePolyData(plane);
  }
  if (vtkKSDLModelDisplayNode* display = this->GetSliceModelDisplayNode())
  {
    // Set on every pass, outside the comparison above, since the slice can be shown or hidden
    // without its plane moving.
    display->SetVisibility(this->SliceNode->GetSliceVisible());
  }
}

vtkKSDLSliceDisplayNode* vtkKSDLSliceLogic::GetSliceDisplayNode()
{
  return vtkKSDLSliceDisplayNode::SafeDownCast(this->GetSliceModelDisplayNode());
}

vtkKSDLModelDisplayNode* vtkKSDLSliceLogic::GetSliceModelDisplayNode()
{
  return this->SliceModelNode ? vtkKSDLModelDisplayNode::SafeDownCast(this->SliceModelNode->GetDisplayNode()) : nullptr;
}

//----------------------------------------------------------------------------
// Volume geometry
//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::GetVolumeRASBox(vtkKSDLVolumeNode* volumeNode, double rasDimensions[3], double rasCenter[3])
{
  // The results are zeroed first, so a missing volume, one without an image, or unset bounds give
  // size 0 and centre 0.
  for (int i = 0; i < 3; ++i)
  {
    rasDimensions[i] = 0.0;
    rasCenter[i] = 0.0;
  }
  if (!volumeNode || !volumeNode->GetImageData())
  {
    return;
  }
  double bounds[6];
  volumeNode->GetRASBounds(bounds);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  for (int i = 0; i < 3; ++i)
  {
    // Bounds from -100 to 50 give a size of 150 and a centre of -25.
    rasDimensions[i] = bounds[2 * i + 1] - bounds[2 * i];
    rasCenter[i] = 0.5 * (bounds[2 * i + 1] + bounds[2 * i]);
  }
}

// Gives the volume's box along the slice axes. The bounds stay uninitialized, which callers test
// with AreBoundsInitialized, when the volume, its image or the slice node is missing.
void vtkKSDLSliceLogic::GetVolumeSliceBounds(vtkKSDLVolumeNode* volumeNode, double sliceBounds[6], bool useVoxelCenter)
{
  vtkMath::UninitializeBounds(sliceBounds);
  if (!volumeNode || !volumeNode->GetImageData() || !this->SliceNode)
  {
    return;
  }
  // The slice axes through the RAS origin: Z is measured as the slice
  // offset is (the slice origin's distance from the RAS origin along the
  // normal), so a bound in Z is the offset of the slice through it.
  vtkNew<vtkMatrix4x4> rasToSlice;
  rasToSlice->DeepCopy(this->SliceNode->GetSliceToRAS());
  rasToSlice->SetElement(0, 3, 0.0);
  rasToSlice->SetElement(1, 3, 0.0);
  rasToSlice->SetElement(2, 3, 0.0);
  // Up to this line the matrix still maps slice to RAS, despite its name. The translation is
  // cleared before inverting, so the result is the pure change of axes.
  rasToSlice->Invert();
  volumeNode->GetSliceBounds(sliceBounds, rasToSlice, useVoxelCenter);
}

// Gives the size along the slice axes, but the centre in RAS, so it can be put straight into the
// slice node's matrix. Both are zero when there are no bounds.
void vtkKSDLSliceLogic::GetVolumeSliceDimensions(vtkKSDLVolumeNode* volumeNode, double sliceDimensions[3],
  double sliceCenter[3])
{
  double bounds[6];
  this->GetVolumeSliceBounds(volumeNode, bounds);
  for (int i = 0; i < 3; ++i)
  {
    sliceDimensions[i] = 0.0;
    sliceCenter[i] = 0.0;
  }
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  double centerSlice[4] = { 0, 0, 0, 1 };
  for (int i = 0; i < 3; ++i)
  {
    sliceDimensions[i] = bounds[2 * i + 1] - bounds[2 * i];
    centerSlice[i] = 0.5 * (bounds[2 * i + 1] + bounds[2 * i]);
  }
  // The centre goes back to RAS through the same translation-free axes that GetVolumeSliceBounds
  // measured in. With the full matrix, the slice origin would be added to a point that already has
  // its place relative to the RAS origin.
  vtkNew<vtkMatrix4x4> sliceAxesToRAS;
  sliceAxesToRAS->DeepCopy(this->SliceNode->GetSliceToRAS());
  sliceAxesToRAS->SetElement(0, 3, 0.0);
  sliceAxesToRAS->SetElement(1, 3, 0.0);
  sliceAxesToRAS->SetElement(2, 3, 0.0);
  double centerRAS[4];
  sliceAxesToRAS->MultiplyPoint(centerSlice, centerRAS);
  sliceCenter[0] = centerRAS[0];
  sliceCenter[1] = centerRAS[1];
  sliceCenter[2] = centerRAS[2];
}

// Encloses the volumes of all layers in one box along the slice axes. Returns false, with
// uninitialized bounds, when no layer has any.
bool vtkKSDLSliceLogic::GetSliceBounds(double sliceBounds[6])
{
  vtkMath::UninitializeBounds(sliceBounds);
  bool any = false;
  for (int l = LayerBackground; l <= LayerLabel; ++l)
  {
    double bounds[6];
    this->GetVolumeSliceBounds(this->GetLayerVolumeNode(l), bounds);
    if (!vtkMath::AreBoundsInitialized(bounds))
    {
      continue;
    }
    for (int i = 0; i < 3; ++i)
    {
      // The first valid box is copied rather than merged. Uninitialized bounds hold 1 and -1, so
      // merging a first range of 10 to 20 would stretch it down to 1.
      sliceBounds[2 * i] = any ? std::min(sliceBounds[2 * i], bounds[2 * i]) : bounds[2 * i];
      sliceBounds[2 * i + 1] = any ? std::max(sliceBounds[2 * i + 1], bounds[2 * i + 1]) : bounds[2 * i + 1];
    }
    any = true;
  }
  return any;
}

// A null volume is passed on as it is: GetVolumeSliceBounds then leaves the bounds uninitialized,
// and the result is false.
bool vtkKSDLSliceLogic::GetLowestVolumeSliceBounds(double sliceBounds[6], bool useVoxelCenter)
{
  int layer = LayerNone;
  vtkKSDLVolumeNode* volume = this->GetFirstVolumeNode(layer);
  this->GetVolumeSliceBounds(volume, sliceBounds, useVoxelCenter);
  return volume && vtkMath::AreBoundsInitialized(sliceBounds);
}

void vtkKSDLSliceLogic::GetVolumeSliceSpacing(vtkKSDLVolumeNode* volumeNode, double spacing[3])
{
  spacing[0] = spacing[1] = spacing[2] = 1.0;
  if (!volumeNode || !this->SliceNode)
  {
    return;
  }
  // Length, in millimetres, of one voxel step along each slice axis: the
  // slice axis expressed in IJK, scaled back to a unit step.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volumeNode->GetIJKToRASMatrix(ijkToRAS);
  vtkNew<vtkMatrix4x4> rasToIJK;
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  vtkMatrix4x4* sliceToRAS = this->SliceNode->GetSliceToRAS();
  for (int axis = 0; axis < 3; ++axis)
  {
    double direction[3] = { sliceToRAS->GetElement(0, axis), sliceToRAS->GetElement(1, axis),
      sliceToRAS->GetElement(2, axis) };
    // A slice axis of zero length has no direction, so its spacing stays 1. Normalizing also
    // removes any scale in the matrix, which would otherwise change the result.
    if (vtkMath::Normalize(direction) == 0.0)
    {
      continue;
    }
    double ijk[3] = { 0, 0, 0 };
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        // Only the 3 by 3 part is used, because this is a direction and the translation does not
        // apply to it.
        ijk[r] += rasToIJK->GetElement(r, c) * direction[c];
      }
    }
    // A step to the next voxel plane crossed: 1 / largest IJK component.
    double largest = std::max(std::fabs(ijk[0]), std::max(std::fabs(ijk[1]), std::fabs(ijk[2])));
    if (largest > 0.0)
    {
      // With 2 mm voxels and a slice axis along a voxel axis, the largest component is 0.5 and the
      // spacing 2. At 45 degrees between two axes of 1 mm voxels it is about 0.707, giving about
      // 1.414: the distance along the slice axis between two voxel planes. The result is always
      // above zero, so callers can divide by it.
      spacing[axis] = 1.0 / largest;
    }
  }
}

void vtkKSDLSliceLogic::GetLowestVolumeSliceSpacing(double spacing[3])
{
  spacing[0] = spacing[1] = spacing[2] = 1.0;
  // A prescribed spacing wins over the volume's own. Otherwise the first volume found decides, and
  // with none the spacing stays 1 on each axis.
  if (this->SliceNode && this->SliceNode->GetSliceSpacingMode() == vtkKSDLSliceNode::PrescribedSliceSpacingMode)
  {
    this->SliceNode->GetPrescribedSliceSpacing(spacing);
    return;
  }
  int layer = LayerNone;
  this->GetVolumeSliceSpacing(this->GetFirstVolumeNode(layer), spacing);
}

// Unlike the form above, this one tells by null that there is neither a prescribed spacing nor a
// volume. The pointer leads into this object and its values are overwritten by the next call.
double* vtkKSDLSliceLogic::GetLowestVolumeSliceSpacing()
{
  int layer = LayerNone;
  bool prescribed =
    this->SliceNode && this->SliceNode->GetSliceSpacingMode() == vtkKSDLSliceNode::PrescribedSliceSpacingMode;
  if (!prescribed && !this->GetFirstVolumeNode(layer))
  {
    return nullptr;
  }
  this->GetLowestVolumeSliceSpacing(this->LowestVolumeSliceSpacing);
  return this->LowestVolumeSliceSpacing;
}

vtkKSDLSliceNode* vtkKSDLSliceLogic::GetSliceNode(vtkKSDLSliceCompositeNode* compositeNode)
{
  if (!compositeNode || !compositeNode->GetScene() || !compositeNode->GetLayoutName())
  {
    return nullptr;
  }
  return vtkKSDLSliceNode::SafeDownCast(
    compositeNode->GetScene()->GetSingletonNode(compositeNode->GetLayoutName(), "vtkKSDLSliceNode"));
}

//----------------------------------------------------------------------------
// Offset
//----------------------------------------------------------------------------
double vtkKSDLSliceLogic::GetSliceOffset()
{
  return this->SliceNode ? this->SliceNode->GetSliceOffset() : 0.0;
}

void vtkKSDLSliceLogic::SetSliceOffset(double offset)
{
  if (!this->SliceNode)
  {
    vtkErrorMacro("SetSliceOffset: no slice node");
    return;
  }
  // The layers are not touched here: the slice node's change event brings the pipeline up to date
  // through ProcessNodeEvent.
  this->SliceNode->SetSliceOffset(offset);
}

bool vtkKSDLSliceLogic::GetSliceOffsetRangeResolution(double range[2], double& resolution)
{
  range[0] = -1.0;
  range[1] = 1.0;
  resolution = 1.0;
  double bounds[6];
  // The bounds are taken at voxel centres, so the range ends on the first and last slices
  // themselves. On failure the range stays -1 to 1 and the resolution 1, which are still usable
  // values.
  if (!this->SliceNode || !this->GetLowestVolumeSliceBounds(bounds, true))
  {
    return false;
  }
  // Slice Z is measured like the offset, so the Z bounds serve as offsets directly. For 100 slices
  // of 2 mm centred on the origin, the range is -99 to 99; the outer voxel edges would give -100
  // to 100.
  range[0] = bounds[4];
  range[1] = bounds[5];
  double spacing[3];
  this->GetLowestVolumeSliceSpacing(spacing);
  // SnapSliceOffsetToIJK divides by the resolution, so zero or negative values are replaced by 1.
  resolution = spacing[2] > 0.0 ? spacing[2] : 1.0;
  return true;
}

void vtkKSDLSliceLogic::SnapSliceOffsetToIJK()
{
  double range[2], resolution = 1.0;
  if (!this->GetSliceOffsetRangeResolution(range, resolution))
  {
    return;
  }
  if (this->SliceNode->GetSliceSpacingMode() == vtkKSDLSliceNode::PrescribedSliceSpacingMode)
  {
    // Prescribed spacing: no voxel planes to snap to.
    return;
  }
  double offset = this->GetSliceOffset();
  // Rounds to the nearest step counted from the first voxel centre. With a first centre at -99,
  // steps of 2 and an offset of 4.3, (4.3 + 99) / 2 + 0.5 = 52.15, which floors to 52 and gives 5.
  // The result is not clamped to the range.
  double snapped = range[0] + std::floor((offset - range[0]) / resolution + 0.5) * resolution;
  // Differences from rounding alone are ignored, so that an offset already on a slice does not
  // cause a change event and another update.
  if (std::fabs(snapped - offset) > 1e-9)
  {
    this->SetSliceOffset(snapped);
  }
}

// Gives the index, from 0, of the slice whose centre lies at the offset, or -1 when there is none.
// It counts along the slice normal from the low end, so it need not equal the voxel index of an
// image whose axis runs the other way.
int vtkKSDLSliceLogic::GetSliceIndexFromOffset(double sliceOffset, vtkKSDLVolumeNode* volumeNode)
{
  if (!volumeNode || !this->SliceNode)
  {
    return -1;
  }
  double bounds[6];
  this->GetVolumeSliceBounds(volumeNode, bounds, true);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return -1;
  }
  double spacing[3];
  this->GetVolumeSliceSpacing(volumeNode, spacing);
  double first = bounds[4];
  double index = (sliceOffset - first) / spacing[2];
  int rounded = static_cast<int>(std::floor(index + 0.5));
  // Distance between the outer centres divided by the spacing, plus one: from -99 to 99 in steps
  // of 2 is 99 steps and 100 slices. Rounding guards against a quotient such as 98.9999.
  int count = static_cast<int>(std::floor((bounds[5] - bounds[4]) / spacing[2] + 0.5)) + 1;
  // The offset has to match a slice centre within a thousandth of the spacing. With the first
  // centre at -99 and a spacing of 2, an offset of 5 gives 52, while 4.3 gives 51.65 and therefore
  // -1.
  if (std::fabs(index - rounded) > 1e-3 || rounded < 0 || rounded >= count)
  {
    return -1;
  }
  return rounded;
}

//----------------------------------------------------------------------------
// Fitting
//----------------------------------------------------------------------------
void vtkKSDLSliceLogic::FitSliceToVolume(vtkKSDLVolumeNode* volumeNode, int width, int height)
{
  if (!this->SliceNode || !volumeNode || !volumeNode->GetImageData())
  {
    return;
  }
  double dims[3], center[3];
  this->GetVolumeSliceDimensions(volumeNode, dims, center);
  if (dims[0] <= 0.0 && dims[1] <= 0.0)
  {
    return;
  }
  const int* nodeDims = this->SliceNode->GetDimensions();
  // If either size is missing, both are taken from the node, so that width and height come from
  // the same view.
  if (width <= 0 || height <= 0)
  {
    width = nodeDims[0];
    height = nodeDims[1];
  }
  // A volume that is flat along one slice axis still gets a small positive size, as the test above
  // lets it through when the other side has an extent.
  double fitX = std::max(dims[0], 1e-6);
  double fitY = std::max(dims[1], 1e-6);
  // Square pixels: the side that limits the fit sets the scale.
  double pixel = std::max(fitX / width, fitY / height);
  // The edits up to EndModify form one change of the slice node. The matrices are updated inside
  // the bracket, so they agree with the new size and field of view by the time it ends.
  int wasModifying = this->SliceNode->StartModify();
  vtkNew<vtkMatrix4x4> sliceToRAS;
  // The copy keeps the slice's orientation; only its origin moves to the volume's centre. Clearing
  // the XYZ origin below removes any panning, which would put the volume off centre.
  sliceToRAS->DeepCopy(this->SliceNode->GetSliceToRAS());
  sliceToRAS->SetElement(0, 3, center[0]);
  sliceToRAS->SetElement(1, 3, center[1]);
  sliceToRAS->SetElement(2, 3, center[2]);
  this->SliceNode->SetSliceToRAS(sliceToRAS);
  this->SliceNode->SetXYZOrigin(0.0, 0.0, 0.0);
  double fovZ = this->SliceNode->GetFieldOfView()[2];
  this->SliceNode->SetDimensions(width, height, nodeDims[2]);
  // A volume of 200 by 100 mm in a view of 400 by 400 pixels needs 0.5 and 0.25 mm per pixel. The
  // larger value, 0.5, is used for both, giving a field of view of 200 by 200 mm that holds the
  // whole volume.
  this->SliceNode->SetFieldOfView(pixel * width, pixel * height, fovZ);
  this->SliceNode->UpdateMatrices();
  this->SliceNode->EndModify(wasModifying);
  // The centre of a volume with an even number of slices falls between two of them. For centres
  // from -99 to 99 in steps of 2, the centre 0 moves to 1. This has to come after the new plane is
  // set, since it reads the offset from the node.
  this->SnapSliceOffsetToIJK();
}

void vtkKSDLSliceLogic::FitSliceToBackground(int width, int height)
{
  this->FitSliceToVolume(this->GetLayerVolumeNode(LayerBackground), width, height);
}

// Fits to the first volume found among the layers, not to the box around all of them that
// GetSliceBounds gives.
void vtkKSDLSliceLogic::FitSliceToAll(int width, int height)
{
  int layer = LayerNone;
  this->FitSliceToVolume(this->GetFirstVolumeNode(layer), width, height);
}

void vtkKSDLSliceLogic::FitFOVToBackground(double fov)
{
  // The condition is written this way round so that NaN is refused as well as zero and negative
  // values.
  if (!this->SliceNode || !(fov > 0.0))
  {
    return;
  }
  const int* dims = this->SliceNode->GetDimensions();
  double aspect = static_cast<double>(dims[0]) / dims[1];
  // The given size applies to the shorter side of the view. With 200 mm, a view of 600 by 300
  // pixels gets 400 by 200 mm, and one of 300 by 600 pixels gets 200 by 400 mm.
  double fovX = aspect >= 1.0 ? fov * aspect : fov;
  double fovY = aspect >= 1.0 ? fov : fov / aspect;
  int wasModifying = this->SliceNode->StartModify();
  vtkKSDLVolumeNode* background = this->GetLayerVolumeNode(LayerBackground);
  if (background && background->GetImageData())
  {
    // Centre the plane on the volume without changing the offset.
    double sliceDims[3], center[3];
    this->GetVolumeSliceDimensions(background, sliceDims, center);
    // The offset is read before the volume's centre overwrites the slice origin, and put back
    // afterwards. The view is thus centred within its plane while still showing the same slice.
    double offset = this->SliceNode->GetSliceOffset();
    vtkNew<vtkMatrix4x4> sliceToRAS;
    sliceToRAS->DeepCopy(this->SliceNode->GetSliceToRAS());
    sliceToRAS->SetElement(0, 3, center[0]);
    sliceToRAS->SetElement(1, 3, center[1]);
    sliceToRAS->SetElement(2, 3, center[2]);
    this->SliceNode->SetSliceToRAS(sliceToRAS);
    this->SliceNode->SetXYZOrigin(0.0, 0.0, 0.0);
    this->SliceNode->SetSliceOffset(offset);
  }
  this->SliceNode->SetFieldOfView(fovX, fovY, this->SliceNode->GetFieldOfView()[2]);
  this->SliceNode->UpdateMatrices();
  this->SliceNode->EndModify(wasModifying);
}

void vtkKSDLSliceLogic::ResizeSliceNode(double newWidth, double newHeight)
{
  if (!this->SliceNode)
  {
    return;
  }
  int width = static_cast<int>(std::floor(newWidth + 0.5));
  int height = static_cast<int>(std::floor(newHeight + 0.5));
  if (width < 1 || height < 1)
  {
    // A hidden view reports no size: keep the geometry.
    return;
  }
  const int* dims = this->SliceNode->GetDimensions();
  const double* fov = this->SliceNode->GetFieldOfView();
  if (dims[0] == width && dims[1] == height)
  {
    return;
  }
  // The view keeps its horizontal extent: a view made twice as large shows
  // the same area twice as large (magnified captures rely on that), and the
  // vertical extent follows the new aspect with the pixels' own aspect kept.
  const double pixelAspect = (fov[1] / dims[1]) / (fov[0] / dims[0]);
  // Example: 512 by 512 pixels over 256 by 256 mm, resized to 1024 by 512. The width stays 256 mm,
  // so a pixel is 0.25 mm wide; with a pixel aspect of 1 the height becomes 0.25 * 512 = 128 mm.
  const double pixelX = fov[0] / width;
  this->SliceNode->SetDimensionsAndFieldOfView(width, height, dims[2], fov[0], pixelX * pixelAspect * height, fov[2]);
}

// Returns false without a slice node or any volume; otherwise the result is the slice node's own
// answer.
bool vtkKSDLSliceLogic::RotateSliceToLowestVolumeAxes(bool forceSlicePlaneToSingleSlice)
{
  int layer = LayerNone;
  vtkKSDLVolumeNode* volume = this->GetFirstVolumeNode(layer);
  if (!this->SliceNode || !volume)
  {
    return false;
  }
  return this->SliceNode->RotateToVolumePlane(volume, forceSlicePlaneToSingleSlice);
}

//----------------------------------------------------------------------------
// Interaction brackets and linked views
//----------------------------------------------------------------------------
bool vtkKSDLSliceLogic::IsLinked() const
{
  return this->SliceCompositeNode && this->SliceCompositeNode->GetLinkedControl();
}

// The parameters are flags naming what the user is about to change. They are set before the
// interacting state, so a hot-linked update caused by that state already reads the flags of this
// interaction.
void vtkKSDLSliceLogic::StartSliceNodeInteraction(unsigned int parameters)
{
  if (!this->SliceNode || !this->SliceCompositeNode)
  {
    return;
  }
  this->SliceNode->SetInteractionFlags(parameters);
  this->SliceNode->SetInteracting(1);
}

void vtkKSDLSliceLogic::EndSliceNodeInteraction()
{
  if (!this->SliceNode || !this->SliceCompositeNode)
  {
    return;
  }
  if (this->IsLinked())
  {
    // The edits are passed on before the flags are cleared, because PropagateSliceNodeEdits reads
    // them to decide what to copy. Clearing first would copy nothing.
    this->PropagateSliceNodeEdits();
  }
  this->SliceNode->SetInteracting(0);
  this->SliceNode->SetInteractionFlags(0);
}

// Same scheme as for the slice node, for edits such as a change of volume or opacity. Each start
// needs its matching end, or the composite node stays in the interacting state with its flags set.
void vtkKSDLSliceLogic::StartSliceCompositeNodeInteraction(unsigned int parameters)
{
  if (!this->SliceCompositeNode)
  {
    return;
  }
  this->SliceCompositeNode->SetInteractionFlags(parameters);
  this->SliceCompositeNode->SetInteracting(1);
}

void vtkKSDLSliceLogic::EndSliceCompositeNodeInteraction()
{
  if (!this->SliceCompositeNode)
  {
    return;
  }
  if (this->IsLinked())
  {
    this->PropagateCompositeNodeEdits();
  }
  this->SliceCompositeNode->SetInteracting(0);
  this->SliceCompositeNode->SetInteractionFlags(0);
}

void vtkKSDLSliceLogic::StartSliceOffsetInteraction()
{
  this->OffsetInteraction = true;
  // With this flag, linked views take over the offset if they show the same orientation; views in
  // other orientations keep theirs.
  this->StartSliceNodeInteraction(vtkKSDLSliceNode::MultiplanarReformatFlag);
}

void vtkKSDLSliceLogic::EndSliceOffsetInteraction()
{
  this->EndSliceNodeInteraction();
  this->OffsetInteraction = false;
}

// Copies the flagged properties from this view's slice node to those of the same view group. Each
// target's own logic then reacts to the change of its node.
void vtkKSDLSliceLogic::PropagateSliceNodeEdits()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The flag stops this logic from propagating again while its own copying is under way.
  if (!scene || !this->SliceNode || this->Propagating)
  {
    return;
  }
  this->Propagating = true;
  vtkKSDLSliceNode* source = this->SliceNode;
  // A property is copied only when it is set in both masks: the one for this interaction and the
  // modifier.
  const unsigned int flags = source->GetInteractionFlags() & source->GetInteractionFlagsModifier();
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSliceNode", nodes);
  vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLSliceNode* target = vtkKSDLSliceNode::SafeDownCast(node);
    if (!target || target == source || target->GetViewGroup() != source->GetViewGroup())
    {
      continue;
    }
    int wasModifying = target->StartModify();
    if (flags & vtkKSDLSliceNode::FieldOfViewFlag)
    {
      // Same zoom: the other view keeps its own aspect.
      const double* fov = source->GetFieldOfView();
      const double* targetFov = target->GetFieldOfView();
      // With a source 100 mm wide and a target of 200 by 150 mm, the scale is 0.5 and the target
      // becomes 100 by 75 mm. The lower limit avoids a division by zero.
      double scale = fov[0] / std::max(targetFov[0], 1e-9);
      target->SetFieldOfView(fov[0], targetFov[1] * scale, targetFov[2]);
    }
    if (flags & vtkKSDLSliceNode::OrientationFlag)
    {
      std::string orientation = source->GetOrientationString();
      // A target that has no preset of that name keeps its own orientation.
      if (target->HasSliceOrientationPreset(orientation))
      {
        target->SetOrientation(orientation.c_str());
      }
    }
    // This follows the orientation step on purpose: a target that was just turned to the source's
    // orientation takes over its offset in the same pass.
    if ((flags & vtkKSDLSliceNode::MultiplanarReformatFlag) &&
        source->GetOrientationString() == target->GetOrientationString())
    {
      // Offsets follow between views that show the same orientation.
      target->SetSliceOffset(source->GetSliceOffset());
    }
    if (flags & vtkKSDLSliceNode::LabelOutlineFlag)
    {
      target->SetUseLabelOutline(source->GetUseLabelOutline());
    }
    if (flags & vtkKSDLSliceNode::SliceVisibleFlag)
    {
      target->SetSliceVisible(source->GetSliceVisible());
    }
    if (flags & vtkKSDLSliceNode::SliceEdgeVisibility3DFlag)
    {
      target->SetSliceEdgeVisibility3D(source->GetSliceEdgeVisibility3D());
    }
    if (flags & vtkKSDLSliceNode::SliceSpacingFlag)
    {
      target->SetSliceSpacingMode(source->GetSliceSpacingMode());
      target->SetPrescribedSliceSpacing(source->GetPrescribedSliceSpacing());
    }
    if (flags & vtkKSDLSliceNode::SlabReconstructionThicknessFlag)
    {
      target->SetSlabReconstructionThickness(source->GetSlabReconstructionThickness());
    }
    if (flags & vtkKSDLSliceNode::SlabReconstructionTypeFlag)
    {
      target->SetSlabReconstructionType(source->GetSlabReconstructionType());
    }
    target->EndModify(wasModifying);
    // Fitting and rotating depend on the volumes the target view shows, so they are left to the
    // target's own logic. Without that logic these two steps are skipped, while the properties
    // above have still been copied.
    vtkKSDLSliceLogic* targetLogic = appLogic ? appLogic->GetSliceLogic(target) : nullptr;
    if (targetLogic)
    {
      if (flags & vtkKSDLSliceNode::ResetFieldOfViewFlag)
      {
        targetLogic->FitSliceToAll();
      }
      if (flags & vtkKSDLSliceNode::RotateToBackgroundVolumePlaneFlag)
      {
        targetLogic->RotateSliceToLowestVolumeAxes(true);
      }
    }
  }
  this->Propagating = false;
}

// Does for volumes and opacities what PropagateSliceNodeEdits does for geometry. This view's slice
// node is needed too, because the view group is kept there and not read from the composite node.
void vtkKSDLSliceLogic::PropagateCompositeNodeEdits()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !this->SliceCompositeNode || !this->SliceNode || this->Propagating)
  {
    return;
  }
  this->Propagating = true;
  vtkKSDLSliceCompositeNode* source = this->SliceCompositeNode;
  const unsigned int flags = source->GetInteractionFlags() & source->GetInteractionFlagsModifier();
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSliceCompositeNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLSliceCompositeNode* target = vtkKSDLSliceCompositeNode::SafeDownCast(node);
    if (!target || target == source || !target->GetLayoutName())
    {
      continue;
    }
    // Only views of the same group.
    vtkKSDLSliceNode* targetSlice =
      vtkKSDLSliceNode::SafeDownCast(scene->GetSingletonNode(target->GetLayoutName(), "vtkKSDLSliceNode"));
    // A composite node is matched to its slice node by layout name; one without a slice node has
    // no known group and is left alone.
    if (!targetSlice || targetSlice->GetViewGroup() != this->SliceNode->GetViewGroup())
    {
      continue;
    }
    int wasModifying = target->StartModify();
    // Volumes are passed on by ID, so the linked views show the same volume nodes, not copies of
    // them.
    if (flags & vtkKSDLSliceCompositeNode::ForegroundVolumeFlag)
    {
      target->SetForegroundVolumeID(source->GetForegroundVolumeID());
    }
    if (flags & vtkKSDLSliceCompositeNode::BackgroundVolumeFlag)
    {
      target->SetBackgroundVolumeID(source->GetBackgroundVolumeID());
    }
    if (flags & vtkKSDLSliceCompositeNode::LabelVolumeFlag)
    {
      target->SetLabelVolumeID(source->GetLabelVolumeID());
    }
    if (flags & vtkKSDLSliceCompositeNode::LabelOpacityFlag)
    {
      target->SetLabelOpacity(source->GetLabelOpacity());
    }
    if (flags & vtkKSDLSliceCompositeNode::ForegroundOpacityFlag)
    {
      target->SetForegroundOpacity(source->GetForegroundOpacity());
    }
    target->EndModify(wasModifying);
  }
  this->Propagating = false;
}
