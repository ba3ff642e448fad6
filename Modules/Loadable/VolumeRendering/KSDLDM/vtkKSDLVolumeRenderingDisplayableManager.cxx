/*
 * Shows the volume rendering display nodes of a scene in one view's renderer, keeping for a
 * display node a pipeline that holds its prop, mapper, clipping planes and derived voxels. Scene
 * and node events end in UpdatePipeline, which rebuilds what the node needs or drops the pipeline
 * when something is lacking. CPU and GPU pipelines put their own prop into the renderer, while
 * multi-volume pipelines have no mapper and are gathered by UpdateMultiVolume into one shared
 * prop. UpdateMultiVolume therefore has to follow any change to the pipelines. A separate observer
 * on the renderer adjusts depth peeling at the start of a render.
 */
#include "vtkKSDLVolumeRenderingDisplayableManager.h"

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumeRenderingDisplayNode.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiVolume.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSMPTools.h>
#include <vtkShaderProperty.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLVolumeRenderingDisplayableManager);

namespace
{
// These names are compared with what GetClassName returns, so a display node of a derived class
// with another name counts as unsupported. MultiClassName also serves as the scene query that
// collects the members of the multi-volume.
const char* const CPUClassName = "vtkKSDLCPURayCastVolumeRenderingDisplayNode";
const char* const GPUClassName = "vtkKSDLGPURayCastVolumeRenderingDisplayNode";
const char* const MultiClassName = "vtkKSDLMultiVolumeRenderingDisplayNode";

// Factory function handed to the registry. It returns a new object with the reference count of
// New(), so whoever calls it takes over that reference.
vtkKSDLAbstractDisplayableManager* newVolumeRenderingDisplayableManager()
{
  return vtkKSDLVolumeRenderingDisplayableManager::New();
}

/// Enters the manager into the class registry when the library is loaded.
struct RegisterVolumeRenderingDisplayableManager
{
  RegisterVolumeRenderingDisplayableManager()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLVolumeRenderingDisplayableManager",
      &newVolumeRenderingDisplayableManager);
  }
};
// A namespace-scope object whose constructor does the registration as a side effect of static
// initialization. Nothing reads its value.
const RegisterVolumeRenderingDisplayableManager registerVolumeRenderingDisplayableManager;

/// Events of every node the manager follows (a node may play several parts).
const std::vector<unsigned long>& ObservedEvents()
{
  // Built on the first call and shared by later ones. Callers pass this one list whatever the
  // node's type, so a node that is, say, both a clipping node and a cropping ROI is asked for the
  // same events in both roles.
  static const std::vector<unsigned long> events = {
    vtkCommand::ModifiedEvent,
    vtkKSDLVolumeNode::ImageDataModifiedEvent,
    vtkKSDLTransformableNode::TransformModifiedEvent,
    vtkKSDLMarkupsNode::PointModifiedEvent,
    vtkKSDLDisplayableNode::DisplayModifiedEvent,
    vtkCommand::StartInteractionEvent,
    vtkCommand::EndInteractionEvent,
  };
  return events;
}

/// A function of world positions that is at most 0 where voxels are kept.
typedef std::function<double(const double point[3])> KeepFunction;

/// The planes (normal towards the kept side) of the box of \a roi in world
/// coordinates; false when the ROI's transform is not linear.
bool ROIPlanes(vtkKSDLMarkupsROINode* roi, std::vector<vtkSmartPointer<vtkPlane>>& planes)
{
  double center[3];
  roi->GetCenter(center);
  double size[3];
  roi->GetSize(size);
  vtkNew<vtkMatrix4x4> nodeToWorld;
  if (vtkKSDLTransformNode* transform = roi->GetParentTransformNode())
  {
    if (!transform->IsTransformToWorldLinear())
    {
      return false;
    }
    transform->GetMatrixTransformToWorld(nodeToWorld);
  }
  // Normals go through the inverse transpose, not through the matrix that moves points. With a
  // shear or unequal scaling the point matrix would tilt them away from the faces they belong to.
  vtkNew<vtkMatrix4x4> normalMatrix;
  vtkMatrix4x4::Invert(nodeToWorld, normalMatrix);
  normalMatrix->Transpose();
  for (int axis = 0; axis < 3; ++axis)
  {
    for (int side = 0; side < 2; ++side)
    {
      double point[4] = { center[0], center[1], center[2], 1.0 };
      // The point is the centre of one face. With centre 0 and size 10 along an axis, side 0 gives
      // -5 with normal +1 and side 1 gives +5 with normal -1, so both normals point into the box.
      point[axis] += side == 0 ? -size[axis] / 2.0 : size[axis] / 2.0;
      // The fourth component is 0 because this is a direction: translation must not affect it.
      double normal[4] = { 0.0, 0.0, 0.0, 0.0 };
      normal[axis] = side == 0 ? 1.0 : -1.0;
      double worldPoint[4];
      nodeToWorld->MultiplyPoint(point, worldPoint);
      double worldNormal[4];
      normalMatrix->MultiplyPoint(normal, worldNormal);
      // The transformed normal can have any length, for example when the transform scales, so it
      // is brought back to unit length. Normalize reads the first three components only.
      vtkMath::Normalize(worldNormal);
      vtkNew<vtkPlane> plane;
      plane->SetOrigin(worldPoint);
      plane->SetNormal(worldNormal);
      planes.push_back(plane.GetPointer());
    }
  }
  return true;
}

/// Origin and normal of a slice or a markups plane in world coordinates.
bool PlaneOfNode(vtkKSDLNode* node, double origin[3], double normal[3])
{
  if (auto* slice = vtkKSDLSliceNode::SafeDownCast(node))
  {
    vtkMatrix4x4* sliceToRAS = slice->GetSliceToRAS();
    for (int i = 0; i < 3; ++i)
    {
      // The third column of the slice matrix is the direction perpendicular to the slice, and the
      // fourth is the slice's position.
      normal[i] = sliceToRAS->GetElement(i, 2);
      origin[i] = sliceToRAS->GetElement(i, 3);
    }
    return vtkMath::Normalize(normal) > 0.0;
  }
  if (auto* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(node))
  {
    return plane->GetOriginWorld(origin) && plane->GetNormalWorld(normal) && vtkMath::Normalize(normal) > 0.0;
  }
  return false;
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLDisplayableManager_AutoInit_Construct()
{
  // Loading the library ran the registration; the call only keeps the link.
  (void)registerVolumeRenderingDisplayableManager;
}

//----------------------------------------------------------------------------
class vtkKSDLVolumeRenderingDisplayableManager::vtkInternal
{
public:
  explicit vtkInternal(vtkKSDLVolumeRenderingDisplayableManager* external)
    : External(external)
  {
  }

  // What the view keeps for one display node. A null Mapper together with a Volume marks a member
  // of the multi-volume, and several methods branch on that: such a prop is never added to the
  // renderer by itself.
  struct Pipeline
  {
    // Weak pointers, so that a pipeline does not keep nodes alive. They turn null when the node is
    // destroyed, which is why IsRelated and UpdateTechniques test them first.
    vtkWeakPointer<vtkKSDLVolumeRenderingDisplayNode> DisplayNode;
    vtkWeakPointer<vtkKSDLVolumeNode> VolumeNode;
    // Class name of the display node for which Volume and Mapper were made. UpdatePipeline
    // compares it with the current one to decide whether RenewVolume has to run.
    std::string MethodClass;
    vtkSmartPointer<vtkVolume> Volume;
    /// Null for members of the multi-volume (its mapper is shared).
    vtkSmartPointer<vtkVolumeMapper> Mapper;
    bool Visible = false;
    /// Clipping planes (cropping and fast clipping), world coordinates.
    vtkSmartPointer<vtkPlaneCollection> Planes;
    /// Voxels with the clipped parts blanked (slow clipping), and what they were made from.
    vtkSmartPointer<vtkImageData> ClippedImage;
    // Fingerprint of the inputs of ClippedImage. It is cleared whenever the copy is dropped, so
    // key and image stay a pair.
    std::string ClippedKey;
    /// Multi-volume members: the voxels on a grid along the world axes.
    vtkSmartPointer<vtkImageData> WorldImage;
    // Written by UpdateWorldImage along with WorldImage and left untouched when the cached image
    // is reused. It carries the position that was taken out of the grid, and UpdatePipeline turns
    // it into the translation of the prop.
    double WorldOrigin[3] = { 0.0, 0.0, 0.0 };
    std::string WorldKey;
    // The voxels last handed on, not owned here. For CPU and GPU methods it tells whether the
    // mapper needs a new input; for multi-volume members UpdateMultiVolume connects it to a port.
    vtkImageData* Input = nullptr;
  };

  vtkKSDLVolumeRenderingDisplayableManager* External;
  // The key is a raw pointer used for lookup. OnKSDLSceneNodeRemoved takes the entry out when its
  // display node leaves the scene, so keys do not outlive their nodes in the scene.
  std::map<vtkKSDLVolumeRenderingDisplayNode*, Pipeline> Pipelines;

  /// The multi-volume of the view and what its ports hold.
  vtkSmartPointer<vtkMultiVolume> MultiVolume;
  // Set and cleared together with MultiVolume. Both exist only while at least one visible member
  // exists, and UpdateMultiVolume relies on this when it takes the first member.
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> MultiMapper;
  // Props and inputs by port, as they were when the multi-volume was last built. They are kept for
  // comparison with the current members and are not dereferenced.
  std::vector<vtkVolume*> MultiMembers;
  std::vector<vtkImageData*> MultiInputs;

  // True between the start and end interaction events of a volume property node. It selects which
  // update rate UpdateInteractor gives to the render window.
  bool Interacting = false;

  /// The renderer whose renders are watched, and whether this manager took
  /// depth peeling of volumes away from it.
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  // Identifies the observer on ObservedRenderer, and has a meaning only while that pointer is set.
  unsigned long RenderStartTag = 0;
  bool PeelingForVolumesOff = false;

  vtkRenderer* Renderer() const { return this->External->GetRenderer(); }
  vtkKSDLViewNode* ViewNode() const { return this->External->GetKSDLViewNode(); }

  void RemoveAll();
  void ObserveRenderer();
  void UnobserveRenderer();
  bool ShowsCPUVolume() const;
  void UpdateDepthPeelingForVolumes();
  static void OnRenderStart(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void RemovePipeline(vtkKSDLVolumeRenderingDisplayNode* displayNode);
  void UpdatePipeline(vtkKSDLVolumeRenderingDisplayNode* displayNode);
  void RenewVolume(Pipeline& pipeline, const std::string& method, vtkRenderer* renderer);
  vtkSmartPointer<vtkPlaneCollection> ObserveClippingPlanes(vtkKSDLVolumeRenderingDisplayNode* displayNode,
    bool fastClipping);
  bool IsRelated(Pipeline& pipeline, vtkKSDLNode* node);
  void UpdatePipelinesRelatedTo(vtkKSDLNode* node);
  void UpdateTechniques(Pipeline& pipeline);
  void UpdateMultiVolume();
  void UpdateInteractor();
  vtkImageData* UpdateClippedImage(Pipeline& pipeline);
  static vtkImageData* UpdateWorldImage(Pipeline& pipeline, vtkImageData* input, vtkMatrix4x4* ijkToWorld);
  static void AddFastClippingPlanes(vtkKSDLClipNode* clipNode, vtkPlaneCollection* planes);
  static bool KeepFunctions(vtkKSDLClipNode* clipNode, std::vector<KeepFunction>& functions);
};

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::ObserveRenderer()
{
  vtkRenderer* renderer = this->Renderer();
  if (renderer == this->ObservedRenderer)
  {
    return;
  }
  this->UnobserveRenderer();
  if (!renderer)
  {
    return;
  }
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&vtkInternal::OnRenderStart);
  // The callback holds a plain pointer to this object. The observer must therefore be removed
  // before the object is deleted, which the manager's destructor does through UnobserveRenderer.
  callback->SetClientData(this);
  // The renderer keeps its own reference to the command, so the callback survives the end of this
  // method although vtkNew lets go of it there.
  this->RenderStartTag = renderer->AddObserver(vtkCommand::StartEvent, callback);
  this->ObservedRenderer = renderer;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UnobserveRenderer()
{
  // The weak pointer is null if the renderer has already been destroyed. Then there is nothing to
  // remove or restore, and only the bookkeeping below is reset.
  if (this->ObservedRenderer)
  {
    this->ObservedRenderer->RemoveObserver(this->RenderStartTag);
    if (this->PeelingForVolumesOff)
    {
      // Peeling of volumes is set to follow the general depth peeling flag as it is now, not a
      // remembered value, so a change of that flag made in the meantime is respected.
      this->ObservedRenderer->SetUseDepthPeelingForVolumes(this->ObservedRenderer->GetUseDepthPeeling() != 0);
    }
  }
  this->ObservedRenderer = nullptr;
  this->RenderStartTag = 0;
  this->PeelingForVolumesOff = false;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::ShowsCPUVolume() const
{
  for (const auto& entry : this->Pipelines)
  {
    // Hidden pipelines do not count. Multi-volume members have a null Mapper, for which
    // SafeDownCast gives null, so they do not count either.
    if (entry.second.Visible && vtkFixedPointVolumeRayCastMapper::SafeDownCast(entry.second.Mapper))
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateDepthPeelingForVolumes()
{
  // Depth peeling of volumes only knows the GPU ray caster: the CPU ray
  // caster's image, drawn inside the peeling passes, comes out as garbage
  // wherever translucent surfaces (an ROI box, a model) overlap it. While a
  // CPU-rendered volume is shown, the view peels its surfaces only and
  // composites the volume afterwards, as it does without depth peeling.
  vtkRenderer* renderer = this->ObservedRenderer;
  if (!renderer)
  {
    return;
  }
  // Runs at the start of a render, so it sees the pipelines as they will be drawn and also notices
  // if peeling for volumes was switched on again since the last frame.
  if (this->ShowsCPUVolume())
  {
    // The flag is raised only when this manager really switches something off. If peeling for
    // volumes was off already, the branch below will not switch it on once the CPU volume is gone.
    if (renderer->GetUseDepthPeelingForVolumes())
    {
      renderer->SetUseDepthPeelingForVolumes(false);
      this->PeelingForVolumesOff = true;
    }
  }
  else if (this->PeelingForVolumesOff)
  {
    renderer->SetUseDepthPeelingForVolumes(renderer->GetUseDepthPeeling() != 0);
    this->PeelingForVolumesOff = false;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::OnRenderStart(vtkObject* /*caller*/,
  unsigned long /*event*/, void* clientData, void* /*callData*/)
{
  // The client data is the pointer stored by ObserveRenderer.
  static_cast<vtkInternal*>(clientData)->UpdateDepthPeelingForVolumes();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::RemoveAll()
{
  vtkRenderer* renderer = this->Renderer();
  for (auto& entry : this->Pipelines)
  {
    // Only props with their own mapper were added to the renderer; multi-volume members leave with
    // the shared prop below.
    if (renderer && entry.second.Mapper)
    {
      renderer->RemoveVolume(entry.second.Volume);
    }
  }
  this->Pipelines.clear();
  if (renderer && this->MultiVolume)
  {
    renderer->RemoveVolume(this->MultiVolume);
  }
  this->MultiVolume = nullptr;
  this->MultiMapper = nullptr;
  this->MultiMembers.clear();
  this->MultiInputs.clear();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::RemovePipeline(
  vtkKSDLVolumeRenderingDisplayNode* displayNode)
{
  auto it = this->Pipelines.find(displayNode);
  if (it == this->Pipelines.end())
  {
    return;
  }
  vtkRenderer* renderer = this->Renderer();
  if (renderer && it->second.Mapper)
  {
    renderer->RemoveVolume(it->second.Volume);
    if (renderer->GetRenderWindow())
    {
      // Graphics resources belong to the window's context, so they are released while the prop and
      // the window both still exist, before the entry is erased.
      it->second.Volume->ReleaseGraphicsResources(renderer->GetRenderWindow());
    }
  }
  this->Pipelines.erase(it);
}

//----------------------------------------------------------------------------
// A new volume prop with the mapper of the rendering method (none for the
// multi-volume, which renders the props itself); the old one leaves the
// renderer.
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::RenewVolume(Pipeline& pipeline, const std::string& method,
  vtkRenderer* renderer)
{
  // The test reads the old Mapper, so it has to come before the assignments below: afterwards it
  // could no longer tell whether the old prop was in the renderer.
  if (pipeline.Volume && pipeline.Mapper)
  {
    renderer->RemoveVolume(pipeline.Volume);
  }
  // A fresh prop starts without matrix, shader property or volume property, so nothing set for the
  // previous method carries over. UpdatePipeline fills these in again right after the call.
  pipeline.Volume = vtkSmartPointer<vtkVolume>::New();
  pipeline.Mapper = nullptr;
  if (method == CPUClassName)
  {
    pipeline.Mapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
  }
  else if (method == GPUClassName)
  {
    pipeline.Mapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
  }
  if (pipeline.Mapper)
  {
    pipeline.Volume->SetMapper(pipeline.Mapper);
    renderer->AddVolume(pipeline.Volume);
  }
  pipeline.MethodClass = method;
  // Forgetting the input forces UpdatePipeline to connect the voxels to the new mapper, even if
  // the image itself is the same as before.
  pipeline.Input = nullptr;
  pipeline.ClippedImage = nullptr;
  pipeline.ClippedKey.clear();
}

//----------------------------------------------------------------------------
// The clipping planes of the ROI (when cropping) and, with fast clipping, of
// the clip node; the ROI, the clip node and its clipping nodes are observed.
vtkSmartPointer<vtkPlaneCollection> vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::ObserveClippingPlanes(
  vtkKSDLVolumeRenderingDisplayNode* displayNode, bool fastClipping)
{
  vtkSmartPointer<vtkPlaneCollection> planes = vtkSmartPointer<vtkPlaneCollection>::New();
  // The ROI is observed even when cropping is off or its transform is not linear, so that later
  // changes to it still reach the manager. Its planes are added only when cropping is on and
  // ROIPlanes succeeds.
  if (vtkKSDLMarkupsROINode* roi = displayNode->GetMarkupsROINode())
  {
    this->External->ObserveNode(roi, ObservedEvents());
    std::vector<vtkSmartPointer<vtkPlane>> roiPlanes;
    if (displayNode->GetCroppingEnabled() && ROIPlanes(roi, roiPlanes))
    {
      for (vtkPlane* plane : roiPlanes)
      {
        planes->AddItem(plane);
      }
    }
  }
  vtkKSDLClipNode* clipNode = displayNode->GetClipNode();
  if (clipNode)
  {
    this->External->ObserveNode(clipNode, ObservedEvents());
    for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
    {
      if (vtkKSDLNode* clippingNode = clipNode->GetNthClippingNode(i))
      {
        this->External->ObserveNode(clippingNode, ObservedEvents());
      }
    }
    // With slow clipping the nodes are still observed, but their effect is in the blanked voxels
    // already, so no planes are added for them.
    if (fastClipping)
    {
      AddFastClippingPlanes(clipNode, planes);
    }
  }
  return planes;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdatePipeline(
  vtkKSDLVolumeRenderingDisplayNode* displayNode)
{
  vtkRenderer* renderer = this->Renderer();
  vtkKSDLViewNode* viewNode = this->ViewNode();
  if (!displayNode || !renderer || !viewNode || displayNode->GetScene() != this->External->GetKSDLScene())
  {
    // A null display node also arrives here, and RemovePipeline ignores it.
    this->RemovePipeline(displayNode);
    return;
  }
  this->External->ObserveNode(displayNode, ObservedEvents());
  vtkKSDLVolumeNode* volume = displayNode->GetVolumeNode();
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkKSDLVolumePropertyNode* propertyNode = displayNode->GetVolumePropertyNode();
  const std::string method = displayNode->GetClassName();
  if (volume)
  {
    this->External->ObserveNode(volume, ObservedEvents());
  }
  if (propertyNode)
  {
    this->External->ObserveNode(propertyNode, ObservedEvents());
  }
  // An image object can exist before it has voxels, so points and scalars are checked separately.
  // The mappers and the scalar range queries further on rely on both.
  if (!volume || !image || image->GetNumberOfPoints() == 0 || !image->GetPointData()->GetScalars() || !propertyNode ||
      !IsMethodSupported(method.c_str()))
  {
    this->RemovePipeline(displayNode);
    return;
  }

  // Creates the entry on first use. The reference stays valid during the rest of the method
  // because std::map does not move its elements.
  Pipeline& pipeline = this->Pipelines[displayNode];
  // Both must be set before UpdateClippedImage and UpdateTechniques run, since these read the
  // nodes from the pipeline and not from arguments.
  pipeline.DisplayNode = displayNode;
  pipeline.VolumeNode = volume;
  if (!pipeline.Volume || pipeline.MethodClass != method)
  {
    RenewVolume(pipeline, method, renderer);
  }

  // Voxels: the volume's, or a copy with the clipped parts blanked.
  vtkKSDLClipNode* clipNode = displayNode->GetClipNode();
  const bool clipping = displayNode->GetClipping() && clipNode;
  // Without clipping this is true, which leads to the branch that uses the volume's own voxels.
  // Planes of the clip node are added further down only if clipping is on as well.
  const bool fastClipping = !clipping || displayNode->IsFastClippingAvailable(nullptr);
  vtkImageData* input = image;
  if (clipping && !fastClipping)
  {
    input = this->UpdateClippedImage(pipeline);
  }
  else
  {
    // Lets go of a copy left from earlier slow clipping, which is as large as the volume itself.
    pipeline.ClippedImage = nullptr;
    pipeline.ClippedKey.clear();
  }
  vtkNew<vtkMatrix4x4> ijkToWorld;
  if (!volume->GetIJKToWorldMatrix(ijkToWorld))
  {
    // A non-linear transform: the volume is shown where it is without it.
    volume->GetIJKToRASMatrix(ijkToWorld);
  }
  if (!pipeline.Mapper)
  {
    // The multi-volume takes voxel sizes from its inputs' grids and places
    // them by their props (it does not place a grid's origin right): the
    // voxels go on a grid along the world axes whose origin is the prop's
    // translation.
    input = UpdateWorldImage(pipeline, input, ijkToWorld);
    // Must follow UpdateWorldImage, which reads the full matrix and fills WorldOrigin. From here
    // on the matrix is a pure translation, since rotation and voxel size are now in the grid. For
    // an origin of (10, -20, 5) the prop is just moved by that amount.
    ijkToWorld->Identity();
    for (int axis = 0; axis < 3; ++axis)
    {
      ijkToWorld->SetElement(axis, 3, pipeline.WorldOrigin[axis]);
    }
  }
  // The mapper is given its input only when the image object changes. Members of the multi-volume
  // are skipped here and get their input at a port in UpdateMultiVolume.
  if (pipeline.Mapper && pipeline.Input != input)
  {
    pipeline.Mapper->SetInputData(input);
  }
  pipeline.Input = input;

  // Look and place.
  propertyNode->AttachVolumeProperty(pipeline.Volume);
  // The matrix is replaced only if an element differs, so that an update without movement does not
  // mark the prop as modified. A new prop has no user matrix, and the loop is then skipped because
  // sameMatrix starts out false.
  vtkMatrix4x4* current = pipeline.Volume->GetUserMatrix();
  bool sameMatrix = current != nullptr;
  for (int i = 0; sameMatrix && i < 16; ++i)
  {
    sameMatrix = current->GetElement(i / 4, i % 4) == ijkToWorld->GetElement(i / 4, i % 4);
  }
  if (!sameMatrix)
  {
    // The prop gets a matrix of its own, not the local one that the method used for its
    // calculations.
    vtkNew<vtkMatrix4x4> matrix;
    matrix->DeepCopy(ijkToWorld);
    pipeline.Volume->SetUserMatrix(matrix);
  }

  // Shader property (GPU methods only).
  vtkKSDLShaderPropertyNode* shaderNode = displayNode->GetShaderPropertyNode();
  if (shaderNode)
  {
    this->External->ObserveNode(shaderNode, ObservedEvents());
    // For the CPU method the pointer stays null, so the prop keeps its own shader property. The
    // node is observed all the same, because the display node may change to a GPU method.
    vtkShaderProperty* shader = method != CPUClassName ? shaderNode->GetShaderProperty() : nullptr;
    if (shader && pipeline.Volume->GetShaderProperty() != shader)
    {
      pipeline.Volume->SetShaderProperty(shader);
    }
  }

  // Visibility in this view.
  pipeline.Visible = displayNode->GetVisibility() != 0 && displayNode->GetVisibility3D() != 0 &&
                     displayNode->IsDisplayableInView(viewNode->GetID());
  pipeline.Volume->SetVisibility(pipeline.Visible ? 1 : 0);
  // Optional release of memory for hidden volumes. Pipelines without a mapper are left out, as the
  // shared multi-volume does the drawing for them.
  if (!pipeline.Visible && pipeline.Mapper && viewNode->GetAutoReleaseGraphicsResources() &&
      renderer->GetRenderWindow())
  {
    pipeline.Volume->ReleaseGraphicsResources(renderer->GetRenderWindow());
  }

  // Cropping and fast clipping are clipping planes.
  vtkSmartPointer<vtkPlaneCollection> planes = this->ObserveClippingPlanes(displayNode, clipping && fastClipping);
  // Kept in the pipeline as well, because UpdateMultiVolume takes the planes of its first member
  // from there.
  pipeline.Planes = planes;
  if (pipeline.Mapper)
  {
    // A null collection stands for no clipping, and also removes planes that an earlier update had
    // set.
    pipeline.Mapper->SetClippingPlanes(planes->GetNumberOfItems() ? planes.GetPointer() : nullptr);
  }
  // Returns without effect for multi-volume members, which have no mapper at this point; the
  // shared mapper is set up in UpdateMultiVolume.
  this->UpdateTechniques(pipeline);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::IsRelated(Pipeline& pipeline, vtkKSDLNode* node)
{
  vtkKSDLVolumeRenderingDisplayNode* displayNode = pipeline.DisplayNode;
  if (!displayNode || !node)
  {
    return false;
  }
  if (node == displayNode || node == pipeline.VolumeNode || node == displayNode->GetDisplayableNode() ||
      node == displayNode->GetMarkupsROINode() || node == displayNode->GetShaderPropertyNode() ||
      node == displayNode->GetVolumePropertyNode())
  {
    return true;
  }
  if (vtkKSDLClipNode* clipNode = displayNode->GetClipNode())
  {
    if (node == clipNode)
    {
      return true;
    }
    for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
    {
      if (clipNode->GetNthClippingNode(i) == node)
      {
        return true;
      }
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdatePipelinesRelatedTo(vtkKSDLNode* node)
{
  // Display nodes are collected first and updated afterwards, because UpdatePipeline can insert
  // into or erase from the map, which must not happen while it is being walked.
  std::vector<vtkKSDLVolumeRenderingDisplayNode*> related;
  for (auto& entry : this->Pipelines)
  {
    if (this->IsRelated(entry.second, node))
    {
      related.push_back(entry.first);
    }
  }
  // A volume that got a volume rendering display node, or whose display
  // node could not be drawn before (no image yet).
  if (auto* volume = vtkKSDLVolumeNode::SafeDownCast(node))
  {
    for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
    {
      auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i));
      if (displayNode && std::find(related.begin(), related.end(), displayNode) == related.end())
      {
        related.push_back(displayNode);
      }
    }
  }
  // Display nodes not drawn yet wait for what they refer to.
  else if (vtkKSDLScene* scene = this->External->GetKSDLScene())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
    for (vtkKSDLNode* candidate : nodes)
    {
      auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(candidate);
      // Only display nodes without a pipeline are of interest, as those with one were tested by
      // IsRelated above. This is how a display node whose property node enters the scene later
      // gets drawn.
      if (this->Pipelines.count(displayNode) == 0 &&
          (displayNode == node || displayNode->GetVolumePropertyNode() == node))
      {
        related.push_back(displayNode);
      }
    }
  }
  // A transform moves the volumes and ROIs below it.
  if (vtkKSDLTransformNode::SafeDownCast(node))
  {
    for (auto& entry : this->Pipelines)
    {
      if (std::find(related.begin(), related.end(), entry.first) == related.end())
      {
        related.push_back(entry.first);
      }
    }
  }
  // Events of nodes that no pipeline uses end here, without a render.
  if (related.empty())
  {
    return;
  }
  for (vtkKSDLVolumeRenderingDisplayNode* displayNode : related)
  {
    this->UpdatePipeline(displayNode);
  }
  // Once, after the loop, so that several changed members lead to at most one rebuild of the
  // multi-volume.
  this->UpdateMultiVolume();
  this->External->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateTechniques(Pipeline& pipeline)
{
  vtkKSDLViewNode* view = this->ViewNode();
  vtkVolumeMapper* mapper = pipeline.Mapper;
  if (!view || !mapper)
  {
    return;
  }
  switch (view->GetRaycastTechnique())
  {
    case vtkKSDLViewNode::MaximumIntensityProjection:
      mapper->SetBlendMode(vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
      break;
    case vtkKSDLViewNode::MinimumIntensityProjection:
      mapper->SetBlendMode(vtkVolumeMapper::MINIMUM_INTENSITY_BLEND);
      break;
    default: mapper->SetBlendMode(vtkVolumeMapper::COMPOSITE_BLEND); break;
  }
  // The mappers take the sample distance in the units of their input's
  // grid: voxels of the volume's own grid (the prop's matrix scales them),
  // millimetres for the multi-volume's world-aligned grids.
  double sampleDistance = this->External->GetSampleDistance(pipeline.DisplayNode);
  vtkKSDLVolumeNode* volume = pipeline.VolumeNode;
  // With spacing (0.5, 0.5, 2) and normal quality, GetSampleDistance gives 0.25; divided by the
  // smallest spacing 0.5 this becomes 0.5 voxel. For the multi-volume the 0.25 is passed on as it
  // is. The check for a positive spacing avoids a division by zero.
  if (pipeline.Mapper != this->MultiMapper && volume)
  {
    const double* spacing = volume->GetSpacing();
    const double smallest = std::min(std::fabs(spacing[0]), std::min(std::fabs(spacing[1]), std::fabs(spacing[2])));
    if (smallest > 0.0)
    {
      sampleDistance /= smallest;
    }
  }
  // Only with adaptive quality may the mappers change their sampling to reach the requested frame
  // rate; otherwise the distances set here hold.
  const bool adaptive = view->GetVolumeRenderingQuality() == vtkKSDLViewNode::Adaptive;
  if (auto* cpu = vtkFixedPointVolumeRayCastMapper::SafeDownCast(mapper))
  {
    cpu->SetAutoAdjustSampleDistances(adaptive ? 1 : 0);
    cpu->SetSampleDistance(static_cast<float>(sampleDistance));
    // Rays are sampled four times more coarsely in interactive rendering: a distance of 0.5 voxel
    // becomes 2 voxels.
    cpu->SetInteractiveSampleDistance(static_cast<float>(sampleDistance * 4.0));
    cpu->SetImageSampleDistance(1.0f);
  }
  else if (auto* gpu = vtkGPUVolumeRayCastMapper::SafeDownCast(mapper))
  {
    gpu->SetAutoAdjustSampleDistances(adaptive ? 1 : 0);
    gpu->SetSampleDistance(static_cast<float>(sampleDistance));
    gpu->SetImageSampleDistance(1.0f);
    gpu->SetUseJittering(view->GetVolumeRenderingSurfaceSmoothing() ? 1 : 0);
    // The view gives megabytes. The cast comes before the multiplications so that they run in
    // vtkIdType: 4096 MB is 4294967296 bytes, more than a 32-bit int can hold. Zero or less leaves
    // the mapper's own limit in place.
    const int memory = view->GetGPUMemorySize();
    if (memory > 0)
    {
      gpu->SetMaxMemoryInBytes(static_cast<vtkIdType>(memory) * 1024 * 1024);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateMultiVolume()
{
  vtkRenderer* renderer = this->Renderer();
  if (!renderer)
  {
    return;
  }
  // Members in a stable order: the scene's order of their display nodes.
  std::vector<Pipeline*> members;
  if (vtkKSDLScene* scene = this->External->GetKSDLScene())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass(MultiClassName, nodes);
    for (vtkKSDLNode* node : nodes)
    {
      auto it = this->Pipelines.find(vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node));
      // A pipeline without its own mapper belongs to the multi-volume. An incomplete display node
      // has no pipeline and is passed over.
      if (it != this->Pipelines.end() && !it->second.Mapper && it->second.Visible)
      {
        members.push_back(&it->second);
      }
    }
  }
  std::vector<vtkVolume*> volumes;
  std::vector<vtkImageData*> inputs;
  for (Pipeline* member : members)
  {
    volumes.push_back(member->Volume);
    inputs.push_back(member->Input);
  }
  // Order counts as well, since the position in the list is the port number. Two members that
  // trade places in the scene therefore cause a rebuild.
  if (volumes != this->MultiMembers || inputs != this->MultiInputs)
  {
    // Ports cannot be taken out of a multi-volume: it is made anew.
    if (this->MultiVolume)
    {
      renderer->RemoveVolume(this->MultiVolume);
      if (renderer->GetRenderWindow())
      {
        this->MultiVolume->ReleaseGraphicsResources(renderer->GetRenderWindow());
      }
    }
    this->MultiVolume = nullptr;
    this->MultiMapper = nullptr;
    if (!members.empty())
    {
      this->MultiMapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
      this->MultiVolume = vtkSmartPointer<vtkMultiVolume>::New();
      this->MultiVolume->SetMapper(this->MultiMapper);
      for (size_t port = 0; port < members.size(); ++port)
      {
        // Input and prop of a member must use the same port number, as the multi-volume matches
        // the two by port.
        this->MultiMapper->SetInputDataObject(static_cast<int>(port), members[port]->Input);
        this->MultiVolume->SetVolume(members[port]->Volume, static_cast<int>(port));
      }
      renderer->AddVolume(this->MultiVolume);
    }
    this->MultiMembers = volumes;
    this->MultiInputs = inputs;
  }
  // No mapper means no visible members. If it exists, the list is not empty, so taking the front
  // element below is valid.
  if (!this->MultiMapper)
  {
    return;
  }
  // The planes and techniques of the first member hold for all of them.
  Pipeline& first = *members.front();
  this->MultiMapper->SetClippingPlanes(
    first.Planes && first.Planes->GetNumberOfItems() ? first.Planes.GetPointer() : nullptr);
  // UpdateTechniques works on the mapper of a pipeline, so the shared one is lent to the first
  // member. It has to be taken back afterwards: a null Mapper is what marks the pipeline as a
  // member, and with the mapper left in place RemovePipeline and the next UpdateMultiVolume would
  // treat it as a volume of its own.
  vtkSmartPointer<vtkVolumeMapper> saved = first.Mapper;
  first.Mapper = this->MultiMapper;
  this->UpdateTechniques(first);
  first.Mapper = saved;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateInteractor()
{
  vtkRenderWindowInteractor* interactor = this->External->GetInteractor();
  vtkKSDLViewNode* view = this->ViewNode();
  if (!view)
  {
    return;
  }
  // Outside adaptive quality the rate is 0.0001 frames per second, that is 10000 seconds for a
  // frame, so there is no time pressure to lower the quality.
  const double fps = view->GetVolumeRenderingQuality() == vtkKSDLViewNode::Adaptive ? view->GetExpectedFPS() : 0.0001;
  if (interactor)
  {
    // The lower bound keeps the rate above zero even if the view gives an expected rate of 0.
    interactor->SetDesiredUpdateRate(std::max(fps, 0.0001));
  }
  vtkRenderWindow* window = this->Renderer() ? this->Renderer()->GetRenderWindow() : nullptr;
  if (window && interactor)
  {
    // The interactor's two rates are used to pick one for the window: the desired rate while a
    // volume property is being dragged, the still rate otherwise.
    window->SetDesiredUpdateRate(
      this->Interacting ? interactor->GetDesiredUpdateRate() : interactor->GetStillUpdateRate());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::AddFastClippingPlanes(vtkKSDLClipNode* clipNode,
  vtkPlaneCollection* planes)
{
  for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
  {
    vtkKSDLNode* node = clipNode->GetNthClippingNode(i);
    const int state = clipNode->GetNthClippingNodeState(i);
    if (!node || state == vtkKSDLClipNode::ClipOff)
    {
      continue;
    }
    double origin[3];
    double normal[3];
    if (PlaneOfNode(node, origin, normal))
    {
      if (state == vtkKSDLClipNode::ClipNegativeSpace)
      {
        // PlaneOfNode gives the normal of the positive side, and the mapper keeps the side that
        // the normal points to. Turning it around keeps the other half.
        vtkMath::MultiplyScalar(normal, -1.0);
      }
      vtkNew<vtkPlane> plane;
      plane->SetOrigin(origin);
      plane->SetNormal(normal);
      planes->AddItem(plane);
    }
    else if (auto* roi = vtkKSDLMarkupsROINode::SafeDownCast(node))
    {
      std::vector<vtkSmartPointer<vtkPlane>> roiPlanes;
      if (ROIPlanes(roi, roiPlanes))
      {
        for (vtkPlane* plane : roiPlanes)
        {
          planes->AddItem(plane);
        }
      }
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::KeepFunctions(vtkKSDLClipNode* clipNode,
  std::vector<KeepFunction>& functions)
{
  for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
  {
    vtkKSDLNode* node = clipNode->GetNthClippingNode(i);
    const int state = clipNode->GetNthClippingNodeState(i);
    if (!node || state == vtkKSDLClipNode::ClipOff)
    {
      continue;
    }
    const double sign = state == vtkKSDLClipNode::ClipNegativeSpace ? -1.0 : 1.0;
    double origin[3];
    double normal[3];
    if (PlaneOfNode(node, origin, normal))
    {
      // Local copies, because a lambda would otherwise have to capture the arrays of this loop
      // pass by name. The functions own their values and do not touch the nodes afterwards, which
      // also lets several threads call them.
      const double o[3] = { origin[0], origin[1], origin[2] };
      const double n[3] = { normal[0], normal[1], normal[2] };
      // Kept where the point lies on the side the (signed) normal points to.
      functions.push_back([o, n, sign](const double p[3]) {
        // For a plane through 0 with normal (0, 0, 1), the point (0, 0, 3) gives -3 with positive
        // space and is kept. With negative space the sign is -1, the result is +3 and the point is
        // removed. The size of the value is the distance to the plane, which the soft edge uses.
        return -sign * (n[0] * (p[0] - o[0]) + n[1] * (p[1] - o[1]) + n[2] * (p[2] - o[2]));
      });
    }
    else if (auto* roi = vtkKSDLMarkupsROINode::SafeDownCast(node))
    {
      double center[3];
      roi->GetCenter(center);
      double size[3];
      roi->GetSize(size);
      // Starts as identity, so an ROI without a parent transform is evaluated directly in world
      // coordinates.
      vtkNew<vtkMatrix4x4> worldToNode;
      if (vtkKSDLTransformNode* transform = roi->GetParentTransformNode())
      {
        if (!transform->IsTransformToWorldLinear())
        {
          return false;
        }
        transform->GetMatrixTransformToWorld(worldToNode);
        worldToNode->Invert();
      }
      double m[16];
      vtkMatrix4x4::DeepCopy(m, worldToNode);
      const double c[3] = { center[0], center[1], center[2] };
      const double h[3] = { size[0] / 2.0, size[1] / 2.0, size[2] / 2.0 };
      // Positive space: the inside of the box is kept.
      functions.push_back([m, c, h, sign](const double p[3]) {
        // The point is taken into the ROI's coordinates, and the axis on which it lies furthest
        // out decides. With centre 0 and half sizes of 5, the point (3, 0, 0) gives max(-2, -5,
        // -5) = -2, inside; (7, 0, 0) gives 2, outside. The start value is the lowest double, so
        // the first axis replaces it.
        double distance = -std::numeric_limits<double>::max();
        for (int axis = 0; axis < 3; ++axis)
        {
          const double q = m[4 * axis] * p[0] + m[4 * axis + 1] * p[1] + m[4 * axis + 2] * p[2] + m[4 * axis + 3];
          distance = std::max(distance, std::fabs(q - c[axis]) - h[axis]);
        }
        return sign * distance;
      });
    }
    else
    {
      // Models and other clipping nodes are not used for volumes.
      continue;
    }
  }
  return true;
}

namespace
{
// Writes the voxels of input to output, with removed ones set to the blank value. Both images must
// have the same dimensions, component count and scalar type T, which UpdateClippedImage sees to
// when it allocates the output. The world position of a voxel decides, so the matrix must be the
// one the volume is placed with.
template <typename T>
void BlankVoxels(const vtkImageData* input, vtkImageData* output, vtkMatrix4x4* ijkToWorld,
  const std::function<double(const double p[3])>& keep, double edgeWidth, double blankValue)
{
  int dimensions[3];
  const_cast<vtkImageData*>(input)->GetDimensions(dimensions);
  const int components = const_cast<vtkImageData*>(input)->GetNumberOfScalarComponents();
  const T* in = static_cast<const T*>(const_cast<vtkImageData*>(input)->GetScalarPointer());
  T* out = static_cast<T*>(output->GetScalarPointer());
  double m[16];
  vtkMatrix4x4::DeepCopy(m, ijkToWorld);
  const double low = static_cast<double>(std::numeric_limits<T>::lowest());
  const double high = static_cast<double>(std::numeric_limits<T>::max());
  // The blank value is limited to the range of T before the cast, since an out-of-range conversion
  // would be undefined. For unsigned char voxels starting at 0, a requested -1 becomes 0.
  const T blank = static_cast<T>(std::max(low, std::min(blankValue, high)));
  // Slices are shared out among threads. A thread writes only to the slices of its own range, and
  // input, matrix and keep function are only read, so no locking is needed.
  vtkSMPTools::For(0, dimensions[2], [&](vtkIdType kBegin, vtkIdType kEnd) {
    for (vtkIdType k = kBegin; k < kEnd; ++k)
    {
      for (int j = 0; j < dimensions[1]; ++j)
      {
        for (int i = 0; i < dimensions[0]; ++i)
        {
          const double p[3] = { m[0] * i + m[1] * j + m[2] * k + m[3], m[4] * i + m[5] * j + m[6] * k + m[7],
            m[8] * i + m[9] * j + m[10] * k + m[11] };
          const double value = keep(p);
          double weight = value <= 0.0 ? 1.0 : 0.0;
          if (edgeWidth > 0.0)
          {
            // Inside the edge the voxels fade to the blank value.
            weight = std::max(0.0, std::min(1.0, 0.5 - value / edgeWidth));
          }
          // Position of the first component, with i running fastest. For dimensions 4 x 3 and 2
          // components, voxel (1, 2, 1) is at ((1 * 3 + 2) * 4 + 1) * 2 = 42. As k is a vtkIdType,
          // the calculation is done in that type and not in int.
          const vtkIdType index = ((k * dimensions[1] + j) * static_cast<vtkIdType>(dimensions[0]) + i) * components;
          for (int c = 0; c < components; ++c)
          {
            // Full and zero weight copy or blank without arithmetic, so kept voxels stay exactly
            // as they were and are not passed through double.
            out[index + c] = weight >= 1.0 ? in[index + c]
                             : weight <= 0.0
                               ? blank
                               : static_cast<T>(blank + weight * (static_cast<double>(in[index + c]) - blank));
          }
        }
      }
    }
  });
}
} // namespace

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateClippedImage(Pipeline& pipeline)
{
  vtkKSDLVolumeRenderingDisplayNode* displayNode = pipeline.DisplayNode;
  vtkKSDLVolumeNode* volume = pipeline.VolumeNode;
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkKSDLClipNode* clipNode = displayNode ? displayNode->GetClipNode() : nullptr;
  if (!image || !clipNode)
  {
    return image;
  }
  vtkNew<vtkMatrix4x4> ijkToWorld;
  // The same fallback as in UpdatePipeline, so that the clipping is worked out at the place where
  // the volume is drawn.
  if (!volume->GetIJKToWorldMatrix(ijkToWorld))
  {
    volume->GetIJKToRASMatrix(ijkToWorld);
  }
  // What the blanked copy depends on; it is made again only when that changes.
  vtkMTimeType time = std::max(image->GetMTime(), clipNode->GetMTime());
  time = std::max(time, displayNode->GetMTime());
  time = std::max(time, volume->GetMTime());
  for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
  {
    if (vtkKSDLNode* node = clipNode->GetNthClippingNode(i))
    {
      time = std::max(time, node->GetMTime());
      if (auto* transformable = vtkKSDLTransformableNode::SafeDownCast(node))
      {
        if (vtkKSDLTransformNode* transform = transformable->GetParentTransformNode())
        {
          time = std::max(time, transform->GetMTime());
        }
      }
    }
  }
  const std::string key = std::to_string(time) + "/" + std::to_string(reinterpret_cast<uintptr_t>(image));
  if (pipeline.ClippedImage && pipeline.ClippedKey == key)
  {
    return pipeline.ClippedImage;
  }
  std::vector<KeepFunction> functions;
  // Without usable functions the volume is shown unclipped. The empty test also protects the
  // access to functions[0] below.
  if (!KeepFunctions(clipNode, functions) || functions.empty())
  {
    pipeline.ClippedImage = nullptr;
    pipeline.ClippedKey.clear();
    return image;
  }
  const bool unionOfSpaces = clipNode->GetClipType() == vtkKSDLClipNode::ClipUnion;
  KeepFunction keep = [functions, unionOfSpaces](const double p[3]) {
    double result = functions[0](p);
    for (size_t f = 1; f < functions.size(); ++f)
    {
      const double value = functions[f](p);
      // A value of at most 0 means kept, so the minimum keeps a voxel if any function does and the
      // maximum only if all do. For -2 and 3 the union gives -2, kept, and the intersection gives
      // 3, removed.
      result = unionOfSpaces ? std::min(result, value) : std::max(result, value);
    }
    return result;
  };
  double range[2] = { 0.0, 0.0 };
  image->GetPointData()->GetScalars()->GetRange(range, 0);
  double blank = displayNode->GetClippingBlankVoxelValue();
  if (displayNode->GetAutoClippingBlankVoxelValue())
  {
    // Just below the smallest value, where transfer functions are clear.
    const bool integer = image->GetScalarType() != VTK_FLOAT && image->GetScalarType() != VTK_DOUBLE;
    // Voxels from 0 to 255 get -1, which BlankVoxels then limits to what the type can hold.
    // Floating point voxels from -1 to 3 get -1 - 0.004 = -1.004. The floor of 1e-6 keeps a
    // distance even for an image of constant value. The range is that of the first component.
    blank = range[0] - (integer ? 1.0 : std::max(1e-6, (range[1] - range[0]) * 1e-3));
  }
  const double* spacing = volume->GetSpacing();
  const double minimumSpacing = std::min(std::fabs(spacing[0]), std::min(std::fabs(spacing[1]), std::fabs(spacing[2])));
  // The soft edge is set in voxels but the keep functions measure lengths, so it is scaled by the
  // smallest spacing: 2 voxels at 0.5 give a width of 1. Zero means a hard edge.
  const double edgeWidth = displayNode->GetClippingSoftEdgeVoxels() * minimumSpacing;

  vtkSmartPointer<vtkImageData> clipped = vtkSmartPointer<vtkImageData>::New();
  // Takes over dimensions, spacing and origin but no voxels, which are allocated next and
  // completely written by BlankVoxels.
  clipped->CopyStructure(image);
  clipped->AllocateScalars(image->GetScalarType(), image->GetNumberOfScalarComponents());
  switch (image->GetScalarType())
  {
    vtkTemplateMacro(BlankVoxels<VTK_TT>(image, clipped, ijkToWorld, keep, edgeWidth, blank));
    // A scalar type that the macro does not cover is shown unclipped, and nothing is cached.
    default: return image;
  }
  // Stored only after the copy is complete, together with its key.
  pipeline.ClippedImage = clipped;
  pipeline.ClippedKey = key;
  return clipped;
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeRenderingDisplayableManager::vtkInternal::UpdateWorldImage(Pipeline& pipeline,
  vtkImageData* input, vtkMatrix4x4* ijkToWorld)
{
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(input)) + "/" + std::to_string(input->GetMTime());
  for (int i = 0; i < 16; ++i)
  {
    key += " " + std::to_string(ijkToWorld->GetElement(i / 4, i % 4));
  }
  if (pipeline.WorldImage && pipeline.WorldKey == key)
  {
    // WorldOrigin still belongs to this image, as the two are only ever changed together.
    return pipeline.WorldImage;
  }
  bool aligned = true;
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      const double value = ijkToWorld->GetElement(row, column);
      // Exact comparison on purpose of the shortcut: the grid must have positive steps on the
      // diagonal and nothing else. A diagonal of (-0.5, -0.5, 2), a grid flipped on two axes,
      // fails and is resampled.
      aligned = aligned && (row == column ? value > 0.0 : value == 0.0);
    }
  }
  vtkSmartPointer<vtkImageData> world = vtkSmartPointer<vtkImageData>::New();
  if (aligned)
  {
    // Spacing and origin say it all; the voxels are shared.
    world->ShallowCopy(input);
    world->SetSpacing(ijkToWorld->GetElement(0, 0), ijkToWorld->GetElement(1, 1), ijkToWorld->GetElement(2, 2));
    for (int axis = 0; axis < 3; ++axis)
    {
      pipeline.WorldOrigin[axis] = ijkToWorld->GetElement(axis, 3);
    }
  }
  else
  {
    // Rotated or flipped grids are resampled onto the world axes, with the
    // volume's voxel sizes.
    double spacing[3];
    // Starts inside out, so that the first corner sets both the lower and the upper bound.
    double worldBounds[6] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX,
      VTK_DOUBLE_MIN };
    int extent[6];
    input->GetExtent(extent);
    for (int axis = 0; axis < 3; ++axis)
    {
      // The length of a matrix column is the world distance between neighbouring voxels along that
      // axis, whatever the rotation.
      spacing[axis] = std::sqrt(ijkToWorld->GetElement(0, axis) * ijkToWorld->GetElement(0, axis) +
                                ijkToWorld->GetElement(1, axis) * ijkToWorld->GetElement(1, axis) +
                                ijkToWorld->GetElement(2, axis) * ijkToWorld->GetElement(2, axis));
    }
    // The finest spacing is used in all three directions: (0.5, 0.5, 2) gives cubes of 0.5, at the
    // price of four times the samples along the coarse axis. The floor prevents a division by zero
    // below.
    const double step = std::max(1e-6, std::min(spacing[0], std::min(spacing[1], spacing[2])));
    for (int corner = 0; corner < 8; ++corner)
    {
      // The three bits of the corner number choose the lower or upper end of the extent on the
      // three axes. Corner 5, binary 101, takes the upper i, the lower j and the upper k.
      const double ijk[4] = { double(extent[corner & 1]), double(extent[2 + ((corner >> 1) & 1)]),
        double(extent[4 + ((corner >> 2) & 1)]), 1.0 };
      double point[4];
      ijkToWorld->MultiplyPoint(ijk, point);
      for (int axis = 0; axis < 3; ++axis)
      {
        worldBounds[2 * axis] = std::min(worldBounds[2 * axis], point[axis]);
        worldBounds[2 * axis + 1] = std::max(worldBounds[2 * axis + 1], point[axis]);
      }
    }
    vtkNew<vtkMatrix4x4> worldToIJK;
    vtkMatrix4x4::Invert(ijkToWorld, worldToIJK);
    double range[2];
    input->GetPointData()->GetScalars()->GetRange(range, 0);
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(input);
    // The reslice axes lead from output to input coordinates. Output positions are world
    // positions, so the inverse matrix gives voxel indices, which suits an input whose own spacing
    // is 1 and origin 0.
    reslice->SetResliceAxes(worldToIJK);
    reslice->SetOutputSpacing(step, step, step);
    reslice->SetOutputOrigin(worldBounds[0], worldBounds[2], worldBounds[4]);
    // Rounded up so that the far side is not cut off. A length of 100 with step 0.5 gives the
    // extent 0 to 200, that is 201 samples.
    reslice->SetOutputExtent(0, int(std::ceil((worldBounds[1] - worldBounds[0]) / step)), 0,
      int(std::ceil((worldBounds[3] - worldBounds[2]) / step)), 0,
      int(std::ceil((worldBounds[5] - worldBounds[4]) / step)));
    reslice->SetInterpolationModeToLinear();
    // Corners of the new box that lie outside the rotated volume get the smallest value of the
    // volume, so they add no new value to the data.
    reslice->SetBackgroundLevel(range[0]);
    reslice->Update();
    world->ShallowCopy(reslice->GetOutput());
    for (int axis = 0; axis < 3; ++axis)
    {
      pipeline.WorldOrigin[axis] = worldBounds[2 * axis];
    }
  }
  // The position is now in WorldOrigin and reaches the prop as its translation. An origin left in
  // the grid would be a second record of the same shift.
  world->SetOrigin(0.0, 0.0, 0.0);
  pipeline.WorldImage = world;
  pipeline.WorldKey = key;
  return world;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayableManager::vtkKSDLVolumeRenderingDisplayableManager()
  : Internal(new vtkInternal(this))
{
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayableManager::~vtkKSDLVolumeRenderingDisplayableManager()
{
  // The order matters: props leave the renderer while it can still be reached, then the observer
  // that points to Internal is removed, and only then is Internal deleted.
  this->Internal->RemoveAll();
  this->Internal->UnobserveRenderer();
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DisplayedVolumes: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeRenderingDisplayableManager::IsMethodSupported(const char* className)
{
  if (!className)
  {
    return false;
  }
  const std::string name = className;
  return name == CPUClassName || name == GPUClassName || name == MultiClassName;
}

//----------------------------------------------------------------------------
vtkVolume* vtkKSDLVolumeRenderingDisplayableManager::GetVolumeActor(
  vtkKSDLVolumeRenderingDisplayNode* displayNode) const
{
  auto it = this->Internal->Pipelines.find(displayNode);
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Volume.GetPointer();
}

//----------------------------------------------------------------------------
vtkVolumeMapper* vtkKSDLVolumeRenderingDisplayableManager::GetVolumeMapper(
  vtkKSDLVolumeRenderingDisplayNode* displayNode) const
{
  auto it = this->Internal->Pipelines.find(displayNode);
  if (it == this->Internal->Pipelines.end())
  {
    return nullptr;
  }
  // A member of the multi-volume has no mapper of its own, so the shared one is returned. That is
  // null while no member is visible.
  return it->second.Mapper ? it->second.Mapper.GetPointer()
                           : static_cast<vtkVolumeMapper*>(this->Internal->MultiMapper.GetPointer());
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeRenderingDisplayableManager::GetNumberOfDisplayedVolumes() const
{
  // Counts pipelines, and hidden volumes keep theirs.
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
double vtkKSDLVolumeRenderingDisplayableManager::GetSampleDistance(vtkKSDLVolumeRenderingDisplayNode* displayNode) const
{
  vtkKSDLVolumeNode* volume = displayNode ? displayNode->GetVolumeNode() : nullptr;
  double spacing = 1.0;
  if (volume)
  {
    const double* s = volume->GetSpacing();
    spacing = std::min(std::fabs(s[0]), std::min(std::fabs(s[1]), std::fabs(s[2])));
    // Written as a negation so that a spacing that is not a number is replaced as well as zero.
    if (!(spacing > 0.0))
    {
      spacing = 1.0;
    }
  }
  vtkKSDLViewNode* view = this->GetKSDLViewNode();
  const int quality = view ? view->GetVolumeRenderingQuality() : static_cast<int>(vtkKSDLViewNode::Normal);
  return quality == vtkKSDLViewNode::Maximum ? spacing / 10.0 : spacing / 2.0;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::Create()
{
  // The renderer observer is in place before the first volumes are added, so depth peeling is
  // already adjusted for the first frame that shows them.
  this->Internal->ObserveRenderer();
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::OnKSDLSceneStartClose()
{
  // Pipelines are dropped before the scene starts to delete nodes, so the events of the closing
  // scene find nothing left to update.
  this->Internal->RemoveAll();
  this->UnobserveAllNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  this->Internal->RemoveAll();
  this->UnobserveAllNodes();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !this->GetRenderer() || !this->GetKSDLViewNode())
  {
    // A render is requested here too, so that volumes just removed also disappear from the
    // picture.
    this->RequestRender();
    return;
  }
  // Every volume is followed: it may get a volume rendering display node.
  std::vector<vtkKSDLNode*> volumes;
  scene->GetNodesByClass("vtkKSDLVolumeNode", volumes);
  for (vtkKSDLNode* volume : volumes)
  {
    this->ObserveNode(volume, ObservedEvents());
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    this->Internal->UpdatePipeline(vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node));
  }
  this->Internal->UpdateMultiVolume();
  this->Internal->UpdateInteractor();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (scene && scene->IsBatchProcessing())
  {
    // While the scene is in batch processing, nodes may arrive before the ones they refer to. The
    // work is only noted, and UpdateFromKSDL later does it in one pass.
    if (vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node) || vtkKSDLVolumePropertyNode::SafeDownCast(node) ||
        vtkKSDLVolumeNode::SafeDownCast(node))
    {
      this->SetUpdateFromKSDLRequested(true);
    }
    return;
  }
  if (auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node))
  {
    this->Internal->UpdatePipeline(displayNode);
    this->Internal->UpdateMultiVolume();
    this->RequestRender();
    return;
  }
  if (vtkKSDLVolumeNode::SafeDownCast(node))
  {
    // Followed for the volume rendering display nodes it gets.
    this->ObserveNode(node, ObservedEvents());
    // No separate render request is needed: the method requests one itself if a pipeline was
    // concerned.
    this->Internal->UpdatePipelinesRelatedTo(node);
    return;
  }
  // A node a display node refers to may come after it.
  if (vtkKSDLVolumePropertyNode::SafeDownCast(node) || vtkKSDLMarkupsROINode::SafeDownCast(node) ||
      vtkKSDLShaderPropertyNode::SafeDownCast(node) || vtkKSDLClipNode::SafeDownCast(node))
  {
    this->Internal->UpdatePipelinesRelatedTo(node);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (auto* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node))
  {
    this->Internal->RemovePipeline(displayNode);
    // Follows RemovePipeline, and the multi-volume is brought up to date after both, when the
    // removed member can no longer be found.
    this->UnobserveNode(displayNode);
    this->Internal->UpdateMultiVolume();
    this->RequestRender();
    return;
  }
  // The update comes first and the observer is removed last. UpdatePipeline observes the nodes
  // that a display node still refers to, so in the other order the removed node could end up
  // observed again.
  this->Internal->UpdatePipelinesRelatedTo(node);
  this->UnobserveNode(node);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* /*caller*/)
{
  // The view's techniques or its visibility settings changed.
  for (auto& entry : this->Internal->Pipelines)
  {
    // The view's settings do not affect voxels or matrices, so only the mapper parameters are set
    // again. Members of the multi-volume are skipped in this call and are covered by
    // UpdateMultiVolume below.
    this->Internal->UpdateTechniques(entry.second);
  }
  this->Internal->UpdateMultiVolume();
  this->Internal->UpdateInteractor();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(caller);
  // The view node is left out because OnKSDLDisplayableNodeModifiedEvent deals with its changes.
  if (!node || node == this->GetKSDLDisplayableNode())
  {
    return;
  }
  if (vtkKSDLVolumePropertyNode::SafeDownCast(node))
  {
    if (event == vtkCommand::StartInteractionEvent || event == vtkCommand::EndInteractionEvent)
    {
      // While a transfer function is dragged the view renders at its interactive rate.
      this->Internal->Interacting = event == vtkCommand::StartInteractionEvent;
      this->Internal->UpdateInteractor();
    }
    // The mappers see the property's changes by themselves.
    this->RequestRender();
    // Returns without updating pipelines, so dragging a transfer function costs no more than a
    // render for each event.
    return;
  }
  // For other nodes, the start and end of an interaction change nothing that is drawn. The
  // movement itself arrives through the other observed events.
  if (event == vtkCommand::StartInteractionEvent || event == vtkCommand::EndInteractionEvent)
  {
    return;
  }
  this->Internal->UpdatePipelinesRelatedTo(node);
}
