#include "vtkKSDLModelDisplayableManager.h"

#include <vtkKSDLFolderDisplayNode.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkDataSetMapper.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointSet.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarsToColors.h>
#include <vtkTexture.h>
#include <vtkWeakPointer.h>

#include <map>
#include <set>
#include <string>

vtkStandardNewMacro(vtkKSDLModelDisplayableManager);

class vtkKSDLModelDisplayableManager::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor> Actor;
    /// A poly data mapper for poly data, a data set mapper (which extracts
    /// the surface) for unstructured grids: a data set mapper drawing poly
    /// data would hold a poly data mapper and a surface filter of its own.
    vtkSmartPointer<vtkMapper> Mapper;
    std::string ModelID;
    /// The slice node whose plane the model is (none for other models):
    /// the plane is drawn only while its view is in the layout.
    vtkWeakPointer<vtkKSDLSliceNode> SliceNode;
    bool DisplayVisible = false;
  };
  // Display node ID -> pipeline, and the display node IDs drawn for each
  // model (by model ID), so that one model is updated without the others.
  std::map<std::string, Pipeline> Pipelines;
  int ActorsMade = 0;
  std::map<std::string, std::set<std::string>> ModelDisplays;
  /// A new mapper of each kind, whose colouring a redrawn pipeline's mapper
  /// starts again from (made on first use).
  vtkSmartPointer<vtkMapper> DefaultPolyDataMapper;
  vtkSmartPointer<vtkMapper> DefaultDataSetMapper;

  static vtkSmartPointer<vtkMapper> NewMapper(bool polyData)
  {
    if (polyData)
    {
      return vtkSmartPointer<vtkPolyDataMapper>::New();
    }
    return vtkSmartPointer<vtkDataSetMapper>::New();
  }
  vtkMapper* DefaultMapper(bool polyData)
  {
    vtkSmartPointer<vtkMapper>& mapper = polyData ? this->DefaultPolyDataMapper : this->DefaultDataSetMapper;
    if (!mapper)
    {
      mapper = NewMapper(polyData);
    }
    return mapper;
  }

  /// Takes a pipeline out of the renderer and the maps.
  void Remove(vtkRenderer* renderer, std::map<std::string, Pipeline>::iterator it)
  {
    if (renderer)
    {
      renderer->RemoveViewProp(it->second.Actor);
    }
    auto shown = this->ModelDisplays.find(it->second.ModelID);
    if (shown != this->ModelDisplays.end())
    {
      shown->second.erase(it->first);
      if (shown->second.empty())
      {
        this->ModelDisplays.erase(shown);
      }
    }
    this->Pipelines.erase(it);
  }
};

//----------------------------------------------------------------------------
vtkKSDLModelDisplayableManager::vtkKSDLModelDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLModelDisplayableManager::~vtkKSDLModelDisplayableManager()
{
  this->RemoveAllActors();
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLModelDisplayableManager::GetActorByDisplayNodeID(const char* displayNodeID) const
{
  if (!displayNodeID)
  {
    return nullptr;
  }
  auto it = this->Internal->Pipelines.find(displayNodeID);
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLModelDisplayableManager::GetNumberOfActors() const
{
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
int vtkKSDLModelDisplayableManager::GetNumberOfActorsMade() const
{
  return this->Internal->ActorsMade;
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::RemoveAllActors()
{
  for (auto& entry : this->Internal->Pipelines)
  {
    if (this->GetRenderer())
    {
      this->GetRenderer()->RemoveViewProp(entry.second.Actor);
    }
  }
  this->Internal->Pipelines.clear();
  this->Internal->ModelDisplays.clear();
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  this->RemoveAllActors();
  this->UnobserveAllNodes();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !this->GetRenderer() || !this->GetKSDLDisplayableNode())
  {
    this->RequestRender();
    return;
  }
  std::vector<vtkKSDLNode*> models;
  scene->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* node : models)
  {
    this->UpdateModel(vtkKSDLModelNode::SafeDownCast(node));
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  const bool isModel = vtkKSDLModelNode::SafeDownCast(node) != nullptr;
  if ((isModel || vtkKSDLDisplayNode::SafeDownCast(node)) && this->GetKSDLScene() &&
      this->GetKSDLScene()->IsBatchProcessing())
  {
    // Every model is built once, when the batch (a scene being read, a
    // script's batch) ends.
    this->SetUpdateFromKSDLRequested(true);
    return;
  }
  if (isModel)
  {
    this->UpdateModel(vtkKSDLModelNode::SafeDownCast(node));
    this->RequestRender();
  }
  else if (vtkKSDLDisplayNode::SafeDownCast(node))
  {
    // A display node added after its model: the model's reference event
    // follows, but the node may already be referenced.
    if (auto* model = vtkKSDLModelNode::SafeDownCast(vtkKSDLDisplayNode::SafeDownCast(node)->GetDisplayableNode()))
    {
      this->UpdateModel(model);
      this->RequestRender();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (auto* model = vtkKSDLModelNode::SafeDownCast(node))
  {
    this->RemoveModel(model);
    this->RequestRender();
  }
  else if (auto* display = vtkKSDLDisplayNode::SafeDownCast(node))
  {
    auto it = this->Internal->Pipelines.find(display->GetID() ? display->GetID() : "");
    if (it != this->Internal->Pipelines.end())
    {
      this->Internal->Remove(this->GetRenderer(), it);
      this->RequestRender();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::OnKSDLSceneStartClose()
{
  this->RemoveAllActors();
  this->UnobserveAllNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if ((vtkKSDLModelNode::SafeDownCast(caller) || vtkKSDLDisplayNode::SafeDownCast(caller)) && this->GetKSDLScene() &&
      this->GetKSDLScene()->IsBatchProcessing())
  {
    // A model read or changed during a batch is built when the batch ends,
    // with every other.
    this->SetUpdateFromKSDLRequested(true);
    return;
  }
  if (auto* model = vtkKSDLModelNode::SafeDownCast(caller))
  {
    this->UpdateModel(model);
    this->RequestRender();
  }
  else if (auto* display = vtkKSDLDisplayNode::SafeDownCast(caller))
  {
    if (auto* model = vtkKSDLModelNode::SafeDownCast(display->GetDisplayableNode()))
    {
      this->UpdateModel(model);
      this->RequestRender();
    }
  }
  else if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(caller))
  {
    // A textured slice plane: the texture follows on the next render; the
    // plane of a view that left the layout is hidden, shown again when the
    // view comes back.
    for (auto& entry : this->Internal->Pipelines)
    {
      vtkInternal::Pipeline& pipeline = entry.second;
      if (pipeline.SliceNode == sliceNode)
      {
        pipeline.Actor->SetVisibility(pipeline.DisplayVisible && sliceNode->IsMappedInLayout() ? 1 : 0);
      }
    }
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::RemoveModel(vtkKSDLModelNode* model)
{
  if (!model || !model->GetID())
  {
    return;
  }
  auto shown = this->Internal->ModelDisplays.find(model->GetID());
  if (shown == this->Internal->ModelDisplays.end())
  {
    return;
  }
  const std::set<std::string> displayIDs = shown->second;
  for (const std::string& displayID : displayIDs)
  {
    auto it = this->Internal->Pipelines.find(displayID);
    if (it != this->Internal->Pipelines.end())
    {
      this->Internal->Remove(this->GetRenderer(), it);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayableManager::UpdateModel(vtkKSDLModelNode* model)
{
  if (!model || !model->GetID() || !this->GetRenderer())
  {
    return;
  }
  // Follow the model and each of its display nodes.
  this->ObserveNode(model,
    { vtkCommand::ModifiedEvent, vtkKSDLModelNode::MeshModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
      vtkKSDLTransformableNode::TransformModifiedEvent });
  // A display node drawn before keeps its actor and mapper (and what the
  // mapper has sent to the graphics card): they are set again from the
  // display node, starting from a new mapper's colouring. Those no longer
  // drawn go at the end.
  const std::string modelID = model->GetID();
  std::set<std::string> before;
  auto previous = this->Internal->ModelDisplays.find(modelID);
  if (previous != this->Internal->ModelDisplays.end())
  {
    before = previous->second;
  }
  std::set<std::string> drawn;

  vtkKSDLNode* viewNode = this->GetKSDLDisplayableNode();
  const char* viewNodeID = viewNode ? viewNode->GetID() : nullptr;
  vtkPointSet* mesh = model->GetMesh();

  vtkNew<vtkMatrix4x4> modelToWorld;
  if (vtkKSDLTransformNode* transform = model->GetParentTransformNode())
  {
    if (transform->IsTransformToWorldLinear())
    {
      transform->GetMatrixTransformToWorld(modelToWorld);
    }
  }

  for (int i = 0; i < model->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = model->GetNthDisplayNode(i);
    if (!display || !display->GetID())
    {
      continue;
    }
    this->ObserveNode(display);
    // Only model display nodes draw in 3D views (other kinds, such as
    // segmentation or markups display nodes, have their own managers).
    if (!vtkKSDLModelDisplayNode::SafeDownCast(display))
    {
      continue;
    }
    if (!mesh || mesh->GetNumberOfPoints() == 0)
    {
      continue;
    }
    const std::string displayID = display->GetID();
    auto existing = this->Internal->Pipelines.find(displayID);
    if (existing != this->Internal->Pipelines.end() && existing->second.ModelID != modelID)
    {
      // The display node moved over from another model.
      this->Internal->Remove(this->GetRenderer(), existing);
      existing = this->Internal->Pipelines.end();
    }
    const bool added = existing == this->Internal->Pipelines.end();
    const bool polyData = vtkPolyData::SafeDownCast(mesh) != nullptr;
    if (added)
    {
      vtkInternal::Pipeline created;
      created.ModelID = modelID;
      created.Mapper = vtkInternal::NewMapper(polyData);
      created.Actor = vtkSmartPointer<vtkActor>::New();
      ++this->Internal->ActorsMade;
      created.Actor->SetMapper(created.Mapper);
      existing = this->Internal->Pipelines.emplace(displayID, created).first;
    }
    else if (polyData != (vtkPolyDataMapper::SafeDownCast(existing->second.Mapper) != nullptr))
    {
      // The mesh changed kind: a mapper of the other kind.
      existing->second.Mapper = vtkInternal::NewMapper(polyData);
      existing->second.Actor->SetMapper(existing->second.Mapper);
      existing->second.Actor->SetTexture(nullptr);
      existing->second.SliceNode = nullptr;
    }
    else
    {
      // The mapper's own copy (not the poly data mapper's, which would also
      // take the new mapper's empty input and so send the mesh again).
      existing->second.Mapper->vtkMapper::ShallowCopy(this->Internal->DefaultMapper(polyData));
      existing->second.Actor->SetTexture(nullptr);
      existing->second.SliceNode = nullptr;
    }
    vtkInternal::Pipeline& pipeline = existing->second;
    pipeline.Mapper->SetInputDataObject(mesh);
    // The mesh is the model's own data, not the output of a pipeline to run:
    // a poly data mapper draws it and measures its bounds as it stands (the
    // mesh changed in place is drawn again by its time stamp). Running the
    // mesh's producer at every render and every reset of the clipping range
    // would make each model keep about 4 kB of pipeline requests. The data
    // set mapper runs its own surface filter, which needs the pipeline.
    pipeline.Mapper->SetStatic(polyData ? 1 : 0);
    pipeline.Actor->SetUserMatrix(modelToWorld);

    // A hidden folder above the model hides it; a folder that applies its
    // display properties on its branch gives its colour and scales the opacity.
    pipeline.DisplayVisible = display->GetVisibility() && display->GetVisibility3D() &&
                              display->IsDisplayableInView(viewNodeID) &&
                              vtkKSDLFolderDisplayNode::GetHierarchyVisibility(model);
    pipeline.Actor->SetVisibility(pipeline.DisplayVisible ? 1 : 0);
    vtkKSDLFolderDisplayNode* folder = vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(model);

    vtkProperty* property = pipeline.Actor->GetProperty();
    property->SetColor(folder ? folder->GetColor() : display->GetColor());
    property->SetOpacity(display->GetOpacity() * vtkKSDLFolderDisplayNode::GetHierarchyOpacity(model));
    property->SetRepresentation(display->GetRepresentation());
    property->SetPointSize(display->GetPointSize());
    property->SetLineWidth(display->GetLineWidth());
    property->SetEdgeVisibility(display->GetEdgeVisibility());
    property->SetEdgeColor(display->GetEdgeColor());
    property->SetLighting(display->GetLighting() != 0);
    property->SetInterpolation(display->GetInterpolation());
    property->SetShading(display->GetShading());
    property->SetAmbient(display->GetAmbient());
    property->SetDiffuse(display->GetDiffuse());
    property->SetSpecular(display->GetSpecular());
    property->SetSpecularPower(display->GetPower());
    property->SetMetallic(display->GetMetallic());
    property->SetRoughness(display->GetRoughness());
    property->SetBackfaceCulling(display->GetBackfaceCulling());
    property->SetFrontfaceCulling(display->GetFrontfaceCulling());

    pipeline.Mapper->SetScalarVisibility(0);
    if (display->GetScalarVisibility() && !folder)
    {
      auto* colorNode = vtkKSDLColorNode::SafeDownCast(display->GetColorNode());
      if (colorNode && colorNode->GetScalarsToColors())
      {
        pipeline.Mapper->SetLookupTable(colorNode->GetScalarsToColors());
      }
      pipeline.Mapper->SetScalarVisibility(1);
      if (display->GetActiveScalarName())
      {
        pipeline.Mapper->SelectColorArray(display->GetActiveScalarName());
        pipeline.Mapper->SetScalarMode(display->GetActiveAttributeLocation() == 1
                                         ? VTK_SCALAR_MODE_USE_CELL_FIELD_DATA
                                         : VTK_SCALAR_MODE_USE_POINT_FIELD_DATA);
      }
      // The range the display node's scalar range flag names: by default
      // the active array's own range.
      double range[2];
      display->GetDisplayScalarRange(range);
      if (range[1] >= range[0])
      {
        pipeline.Mapper->SetScalarRange(range);
      }
      pipeline.Mapper->SetUseLookupTableScalarRange(
        display->GetScalarRangeFlag() == vtkKSDLDisplayNode::UseColorNodeScalarRange);
      // Direct colour mapping: the scalars are the colours.
      pipeline.Mapper->SetColorMode(display->GetScalarRangeFlag() == vtkKSDLDisplayNode::UseDirectMapping
                                      ? VTK_COLOR_MODE_DIRECT_SCALARS
                                      : VTK_COLOR_MODE_MAP_SCALARS);
    }

    // The plane of a slice view shows that view's slice image.
    vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
    vtkKSDLSliceLogic* sliceLogic =
      appLogic ? appLogic->GetSliceLogicByModelDisplayNode(vtkKSDLModelDisplayNode::SafeDownCast(display)) : nullptr;
    if (sliceLogic && sliceLogic->GetImageDataConnection())
    {
      vtkNew<vtkTexture> texture;
      texture->SetInputConnection(sliceLogic->GetImageDataConnection());
      texture->InterpolateOn();
      pipeline.Actor->SetTexture(texture);
      pipeline.Actor->GetProperty()->SetColor(1.0, 1.0, 1.0);
      pipeline.Actor->GetProperty()->LightingOff();
      // A slice is seen from both sides.
      pipeline.Actor->GetProperty()->BackfaceCullingOff();
      pipeline.Actor->GetProperty()->FrontfaceCullingOff();
      pipeline.Mapper->SetScalarVisibility(0);
      pipeline.SliceNode = sliceLogic->GetSliceNode();
      if (pipeline.SliceNode)
      {
        this->ObserveNode(pipeline.SliceNode);
        pipeline.Actor->SetVisibility(pipeline.DisplayVisible && pipeline.SliceNode->IsMappedInLayout() ? 1 : 0);
      }
    }

    if (added)
    {
      this->GetRenderer()->AddViewProp(pipeline.Actor);
    }
    this->Internal->ModelDisplays[modelID].insert(displayID);
    drawn.insert(displayID);
  }
  for (const std::string& displayID : before)
  {
    auto it = this->Internal->Pipelines.find(displayID);
    if (!drawn.count(displayID) && it != this->Internal->Pipelines.end())
    {
      this->Internal->Remove(this->GetRenderer(), it);
    }
  }
}
