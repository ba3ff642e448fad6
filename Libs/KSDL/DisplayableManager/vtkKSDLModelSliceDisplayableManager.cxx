#include "vtkKSDLModelSliceDisplayableManager.h"

#include <vtkKSDLFolderDisplayNode.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor2D.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkGeometryFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointSet.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSampleImplicitFunctionFilter.h>
#include <vtkScalarsToColors.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>

#include <map>
#include <set>
#include <string>

vtkStandardNewMacro(vtkKSDLModelSliceDisplayableManager);

class vtkKSDLModelSliceDisplayableManager::vtkInternal
{
public:
  /// What draws one model display node: the mesh moved to world (only when
  /// the model has a transform), cut by the slice plane, mapped to display
  /// coordinates. A pipeline lives as long as its display node is shown, so
  /// that moving the slice re-cuts the meshes and nothing else.
  ///
  /// In the projection modes the whole surface is drawn flattened onto the
  /// slice (by the mapping to display coordinates, which drops the distance
  /// to the plane); the distance-encoded projection colours it by the signed
  /// distance to the plane through the display node's colour table.
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkPolyDataMapper2D> Mapper;
    vtkSmartPointer<vtkTransform> ModelToWorld;
    vtkSmartPointer<vtkTransformFilter> ToWorld;
    vtkSmartPointer<vtkCutter> Cutter;
    vtkSmartPointer<vtkSampleImplicitFunctionFilter> Distance;
    vtkSmartPointer<vtkGeometryFilter> Surface;
    vtkSmartPointer<vtkTransformFilter> ToXY;
    std::string ModelID;
    vtkPointSet* Mesh = nullptr;
    bool Transformed = false;
    int Mode = -1;
  };
  /// Pipelines by display node ID, and the display node IDs shown of each
  /// model (by model ID), so that one model is updated without the others.
  std::map<std::string, Pipeline> Pipelines;
  std::map<std::string, std::set<std::string>> ModelDisplays;
  vtkNew<vtkPlane> Plane;
  vtkNew<vtkTransform> RASToDisplay;
  vtkNew<vtkMatrix4x4> RASToDisplayMatrix;

  Pipeline NewPipeline();
  static void UpdatePipeline(Pipeline& pipeline, vtkPointSet* mesh, vtkMatrix4x4* modelToWorld, int mode);
};

namespace
{
bool SameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (a->GetElement(i, j) != b->GetElement(i, j))
      {
        return false;
      }
    }
  }
  return true;
}

bool IsIdentity(vtkMatrix4x4* m)
{
  vtkNew<vtkMatrix4x4> identity;
  return SameMatrix(m, identity);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLModelSliceDisplayableManager::vtkKSDLModelSliceDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLModelSliceDisplayableManager::~vtkKSDLModelSliceDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLModelSliceDisplayableManager::GetActorByDisplayNodeID(const char* displayNodeID) const
{
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLModelSliceDisplayableManager::GetNumberOfActors() const
{
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  auto* model = vtkKSDLModelNode::SafeDownCast(node);
  const bool batch = this->GetKSDLScene() && this->GetKSDLScene()->IsBatchProcessing();
  if (batch && (model || vtkKSDLModelDisplayNode::SafeDownCast(node)))
  {
    this->SetUpdateFromKSDLRequested(true);
  }
  else if (model)
  {
    // Only the model added is looked at: rebuilding every model's pipelines
    // for each node added makes creating many models take quadratic time. A
    // display node added is drawn when its model refers to it (the model
    // then tells of its changed display).
    this->UpdateModel(model);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (auto* model = vtkKSDLModelNode::SafeDownCast(node))
  {
    this->RemoveModel(model->GetID());
    this->RequestRender();
  }
  else if (auto* display = vtkKSDLModelDisplayNode::SafeDownCast(node))
  {
    if (this->RemovePipeline(display->GetID()))
    {
      this->RequestRender();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // Slice moved: a new plane and XY mapping; the pipelines re-cut when drawn.
  this->UpdateSliceGeometry();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (auto* model = vtkKSDLModelNode::SafeDownCast(caller))
  {
    // Only the pipelines of the model that changed.
    if (this->GetKSDLScene() && this->GetKSDLScene()->IsBatchProcessing())
    {
      this->SetUpdateFromKSDLRequested(true);
      return;
    }
    this->UpdateModel(model);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLModelSliceDisplayableManager::RemovePipeline(const char* displayNodeID)
{
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  if (it == this->Internal->Pipelines.end())
  {
    return false;
  }
  if (vtkRenderer* renderer = this->GetRenderer())
  {
    renderer->RemoveViewProp(it->second.Actor);
  }
  auto shown = this->Internal->ModelDisplays.find(it->second.ModelID);
  if (shown != this->Internal->ModelDisplays.end())
  {
    shown->second.erase(it->first);
    if (shown->second.empty())
    {
      this->Internal->ModelDisplays.erase(shown);
    }
  }
  this->Internal->Pipelines.erase(it);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::RemoveModel(const char* modelID)
{
  auto shown = this->Internal->ModelDisplays.find(modelID ? modelID : "");
  if (shown == this->Internal->ModelDisplays.end())
  {
    return;
  }
  const std::set<std::string> displayIDs = shown->second;
  for (const std::string& displayID : displayIDs)
  {
    this->RemovePipeline(displayID.c_str());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateSliceGeometry()
{
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  if (!sliceNode)
  {
    return;
  }
  // Slice plane in RAS, and RAS to display coordinates (XY plus half a pixel).
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  this->Internal->Plane->SetOrigin(sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3),
    sliceToRAS->GetElement(2, 3));
  this->Internal->Plane->SetNormal(sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2),
    sliceToRAS->GetElement(2, 2));
  vtkNew<vtkMatrix4x4> rasToDisplay;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToDisplay);
  for (int i = 0; i < 2; ++i)
  {
    rasToDisplay->SetElement(i, 3, rasToDisplay->GetElement(i, 3) + 0.5);
  }
  if (!SameMatrix(rasToDisplay, this->Internal->RASToDisplayMatrix))
  {
    this->Internal->RASToDisplayMatrix->DeepCopy(rasToDisplay);
    this->Internal->RASToDisplay->SetMatrix(rasToDisplay);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::set<std::string> models;
  if (this->GetRenderer() && this->GetKSDLSliceNode() && scene)
  {
    this->UpdateSliceGeometry();
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLModelNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      auto* model = vtkKSDLModelNode::SafeDownCast(node);
      if (model && model->GetID())
      {
        this->UpdateModel(model);
        models.insert(model->GetID());
      }
    }
  }
  // What is left was shown and its model is gone: its actors leave the
  // renderer together (one at a time, each removal would search the
  // renderer's list of props).
  std::set<vtkProp*> actors;
  for (auto it = this->Internal->ModelDisplays.begin(); it != this->Internal->ModelDisplays.end();)
  {
    if (models.count(it->first))
    {
      ++it;
      continue;
    }
    for (const std::string& displayID : it->second)
    {
      auto pipeline = this->Internal->Pipelines.find(displayID);
      if (pipeline != this->Internal->Pipelines.end())
      {
        actors.insert(pipeline->second.Actor);
        this->Internal->Pipelines.erase(pipeline);
      }
    }
    it = this->Internal->ModelDisplays.erase(it);
  }
  if (vtkRenderer* renderer = this->GetRenderer())
  {
    if (!actors.empty())
    {
      std::vector<vtkSmartPointer<vtkProp>> kept;
      vtkPropCollection* props = renderer->GetViewProps();
      vtkCollectionSimpleIterator it;
      props->InitTraversal(it);
      while (vtkProp* prop = props->GetNextProp(it))
      {
        if (!actors.count(prop))
        {
          kept.emplace_back(prop);
        }
      }
      renderer->RemoveAllViewProps();
      for (vtkProp* prop : kept)
      {
        renderer->AddViewProp(prop);
      }
    }
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateModel(vtkKSDLModelNode* model)
{
  vtkRenderer* renderer = this->GetRenderer();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  if (!model || !model->GetID() || !renderer || !sliceNode)
  {
    return;
  }
  const std::string modelID = model->GetID();
  // The display nodes of this model shown before; those not shown again
  // lose their pipelines at the end.
  std::set<std::string> before;
  auto previous = this->Internal->ModelDisplays.find(modelID);
  if (previous != this->Internal->ModelDisplays.end())
  {
    before = previous->second;
  }
  std::set<std::string> shown;
  vtkPointSet* mesh = nullptr;
  if (!model->GetHideFromEditors())
  {
    // Hidden helper models (such as slice planes) have no intersections.
    this->ObserveNode(model,
      { vtkCommand::ModifiedEvent, vtkKSDLModelNode::MeshModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
        vtkKSDLTransformableNode::TransformModifiedEvent });
    mesh = model->GetMesh();
  }
  if (mesh && mesh->GetNumberOfPoints() > 0)
  {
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
      auto* display = vtkKSDLModelDisplayNode::SafeDownCast(model->GetNthDisplayNode(i));
      if (!display || !display->GetID() || shown.count(display->GetID()))
      {
        continue;
      }
      if (!display->GetVisibility() || !display->GetVisibility2D() ||
          !display->IsDisplayableInView(sliceNode->GetID()) || !vtkKSDLFolderDisplayNode::GetHierarchyVisibility(model))
      {
        continue;
      }
      const std::string displayID = display->GetID();
      auto existing = this->Internal->Pipelines.find(displayID);
      if (existing != this->Internal->Pipelines.end() && existing->second.ModelID != modelID)
      {
        // The display node moved over from another model.
        this->RemovePipeline(displayID.c_str());
        existing = this->Internal->Pipelines.end();
      }
      if (existing == this->Internal->Pipelines.end())
      {
        vtkInternal::Pipeline created = this->Internal->NewPipeline();
        created.ModelID = modelID;
        renderer->AddViewProp(created.Actor);
        existing = this->Internal->Pipelines.emplace(displayID, created).first;
      }
      vtkInternal::Pipeline& pipeline = existing->second;
      vtkKSDLFolderDisplayNode* folder = vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(model);
      // The distance-encoded projection needs a colour table; without one
      // it is drawn as the plain projection.
      int mode = display->GetSliceDisplayMode();
      auto* distanceColors = vtkKSDLColorNode::SafeDownCast(display->GetDistanceEncodedProjectionColorNode());
      vtkScalarsToColors* distanceTable = distanceColors ? distanceColors->GetScalarsToColors() : nullptr;
      if (mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection && !distanceTable)
      {
        mode = vtkKSDLModelDisplayNode::SliceDisplayProjection;
      }
      vtkInternal::UpdatePipeline(pipeline, mesh, modelToWorld, mode);
      const bool byDistance = mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection;
      pipeline.Mapper->SetScalarVisibility(byDistance ? 1 : 0);
      if (byDistance)
      {
        pipeline.Mapper->SetLookupTable(distanceTable);
        pipeline.Mapper->UseLookupTableScalarRangeOn();
        pipeline.Mapper->SetScalarModeToUsePointData();
      }
      vtkProperty2D* property = pipeline.Actor->GetProperty();
      property->SetColor(folder ? folder->GetColor() : display->GetColor());
      property->SetOpacity(
        display->GetSliceIntersectionOpacity() * vtkKSDLFolderDisplayNode::GetHierarchyOpacity(model));
      property->SetLineWidth(static_cast<float>(std::max(1, display->GetSliceIntersectionThickness())));
      shown.insert(displayID);
      this->Internal->ModelDisplays[modelID].insert(displayID);
    }
  }
  for (const std::string& displayID : before)
  {
    if (!shown.count(displayID))
    {
      this->RemovePipeline(displayID.c_str());
    }
  }
}

//----------------------------------------------------------------------------
vtkKSDLModelSliceDisplayableManager::vtkInternal::Pipeline
vtkKSDLModelSliceDisplayableManager::vtkInternal::NewPipeline()
{
  vtkInternal::Pipeline pipeline;
  pipeline.ModelToWorld = vtkSmartPointer<vtkTransform>::New();
  pipeline.ToWorld = vtkSmartPointer<vtkTransformFilter>::New();
  pipeline.ToWorld->SetTransform(pipeline.ModelToWorld);
  pipeline.Cutter = vtkSmartPointer<vtkCutter>::New();
  pipeline.Cutter->SetCutFunction(this->Plane);
  pipeline.Distance = vtkSmartPointer<vtkSampleImplicitFunctionFilter>::New();
  pipeline.Distance->SetImplicitFunction(this->Plane);
  pipeline.Distance->ComputeGradientsOff();
  pipeline.Surface = vtkSmartPointer<vtkGeometryFilter>::New();
  pipeline.ToXY = vtkSmartPointer<vtkTransformFilter>::New();
  pipeline.ToXY->SetTransform(this->RASToDisplay);
  pipeline.Mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  pipeline.Mapper->SetInputConnection(pipeline.ToXY->GetOutputPort());
  pipeline.Mapper->ScalarVisibilityOff();
  pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
  pipeline.Actor->SetMapper(pipeline.Mapper);
  pipeline.Actor->PickableOff();
  return pipeline;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::UpdatePipeline(Pipeline& pipeline, vtkPointSet* mesh,
  vtkMatrix4x4* modelToWorld, int mode)
{
  // A model without a transform is cut as it is, without a moved copy of its mesh.
  const bool transformed = !IsIdentity(modelToWorld);
  if (pipeline.Mesh != mesh || pipeline.Transformed != transformed || pipeline.Mode != mode)
  {
    pipeline.Mesh = mesh;
    pipeline.Transformed = transformed;
    pipeline.Mode = mode;
    // The first filter after the model: the cutter, the distance sampler or
    // the surface extraction, fed with the mesh or its moved copy.
    vtkAlgorithm* first = pipeline.Cutter;
    if (mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection)
    {
      first = pipeline.Distance;
    }
    else if (mode == vtkKSDLModelDisplayNode::SliceDisplayProjection)
    {
      first = pipeline.Surface;
    }
    pipeline.Cutter->RemoveAllInputs();
    pipeline.Distance->RemoveAllInputs();
    pipeline.Surface->RemoveAllInputs();
    if (transformed)
    {
      pipeline.ToWorld->SetInputData(mesh);
      first->SetInputConnection(pipeline.ToWorld->GetOutputPort());
    }
    else
    {
      pipeline.ToWorld->RemoveAllInputs();
      first->SetInputDataObject(mesh);
    }
    if (first == pipeline.Distance)
    {
      pipeline.Surface->SetInputConnection(pipeline.Distance->GetOutputPort());
    }
    pipeline.ToXY->SetInputConnection(
      first == pipeline.Cutter ? pipeline.Cutter->GetOutputPort() : pipeline.Surface->GetOutputPort());
  }
  if (transformed && !SameMatrix(pipeline.ModelToWorld->GetMatrix(), modelToWorld))
  {
    pipeline.ModelToWorld->SetMatrix(modelToWorld);
  }
}
