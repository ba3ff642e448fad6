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
#include <vtkMergePoints.h>
#include <vtkGeometryFilter.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSampleImplicitFunctionFilter.h>
#include <vtkScalarsToColors.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

vtkStandardNewMacro(vtkKSDLModelSliceDisplayableManager);

namespace
{
/// What every model's cut in one view goes through in turn: the slice
/// plane, the mapping from RAS to display coordinates and the filters. One
/// set per view, not one per model: a vtkCutter alone costs over 20 kB, and
/// scenes hold thousands of models.
class vtkModelSliceCutTools : public vtkObject
{
public:
  static vtkModelSliceCutTools* New();
  vtkTypeMacro(vtkModelSliceCutTools, vtkObject);

  vtkNew<vtkPlane> Plane;
  vtkNew<vtkTransform> RASToDisplay;
  vtkNew<vtkMatrix4x4> RASToDisplayMatrix;
  vtkNew<vtkTransformFilter> ToWorld;
  vtkNew<vtkCutter> Cutter;
  /// The cutter's point merging, its grid sized for each mesh (see
  /// SizeMergingGrid).
  vtkNew<vtkMergePoints> Merging;
  vtkNew<vtkSampleImplicitFunctionFilter> Distance;
  vtkNew<vtkGeometryFilter> Surface;
  vtkNew<vtkTransformFilter> ToXY;
  /// The lookup table of every mapper not coloured by distance (which would
  /// otherwise each make a default one when drawn).
  vtkNew<vtkLookupTable> Lookup;

protected:
  vtkModelSliceCutTools()
  {
    this->Cutter->SetCutFunction(this->Plane);
    this->Merging->AutomaticOff();
    this->Cutter->SetLocator(this->Merging);
    this->Distance->SetImplicitFunction(this->Plane);
    this->Distance->ComputeGradientsOff();
    this->ToXY->SetTransform(this->RASToDisplay);
  }
  ~vtkModelSliceCutTools() override = default;

public:
  /// Sizes the cutter's merging grid for a mesh of \a cells cells. The
  /// merging finds coincident points exactly whatever its grid; the grid only
  /// sets its speed. The default grid (50 x 50 x 50 buckets, made and
  /// walked at every cut) costs more than cutting a small model; a cut's
  /// points lie on a plane and number about cells^0.75 (the cutter's own
  /// estimate), so about three a bucket in the layer of buckets the plane
  /// crosses, never more than the default grid.
  void SizeMergingGrid(vtkIdType cells)
  {
    const double points = std::pow(static_cast<double>(std::max<vtkIdType>(cells, 1)), 0.75);
    const int divisions = std::max(2, std::min(50, static_cast<int>(std::ceil(std::sqrt(points / 3.0)))));
    this->Merging->SetDivisions(divisions, divisions, divisions);
  }
};
vtkStandardNewMacro(vtkModelSliceCutTools);

/// One model display node's drawing in one view, in display coordinates:
/// the mesh (moved to world when it has a transform) cut by the slice plane
/// or, in the projection modes, its whole surface flattened onto the slice
/// (the distance-encoded projection with the signed distance to the plane
/// as scalars). It runs the view's shared filters when its mapper asks for
/// it and the mesh, the transform, the mode or the slice changed since, so
/// that moving the slice re-cuts the meshes and nothing else; nothing of
/// the mesh stays in the shared filters afterwards.
class vtkModelSliceCut : public vtkPolyDataAlgorithm
{
public:
  static vtkModelSliceCut* New();
  vtkTypeMacro(vtkModelSliceCut, vtkPolyDataAlgorithm);

  vtkSmartPointer<vtkModelSliceCutTools> Tools;
  vtkSmartPointer<vtkPointSet> Mesh;
  /// Null without a transform: the mesh is cut as it is, without a moved copy.
  vtkSmartPointer<vtkTransform> ModelToWorld;
  int Mode = vtkKSDLModelDisplayNode::SliceDisplayIntersection;

  vtkMTimeType GetMTime() override
  {
    vtkMTimeType time = this->Superclass::GetMTime();
    if (this->Mesh)
    {
      time = std::max(time, this->Mesh->GetMTime());
    }
    if (this->ModelToWorld)
    {
      time = std::max(time, this->ModelToWorld->GetMTime());
    }
    if (this->Tools)
    {
      time = std::max(time, std::max(this->Tools->Plane->GetMTime(), this->Tools->RASToDisplay->GetMTime()));
    }
    return time;
  }

protected:
  vtkModelSliceCut() { this->SetNumberOfInputPorts(0); }
  ~vtkModelSliceCut() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* outputVector) override
  {
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!output || !this->Mesh || !this->Tools)
    {
      return 1;
    }
    vtkModelSliceCutTools* tools = this->Tools;
    // The first filter after the model: the cutter, the distance sampler or
    // the surface extraction, fed with the mesh or its moved copy.
    vtkAlgorithm* first = tools->Cutter;
    tools->SizeMergingGrid(this->Mesh->GetNumberOfCells());
    if (this->Mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection)
    {
      first = tools->Distance;
    }
    else if (this->Mode == vtkKSDLModelDisplayNode::SliceDisplayProjection)
    {
      first = tools->Surface;
    }
    if (this->ModelToWorld)
    {
      tools->ToWorld->SetTransform(this->ModelToWorld);
      tools->ToWorld->SetInputData(this->Mesh);
      first->SetInputConnection(tools->ToWorld->GetOutputPort());
    }
    else
    {
      first->SetInputDataObject(this->Mesh);
    }
    if (first == tools->Distance)
    {
      tools->Surface->SetInputConnection(tools->Distance->GetOutputPort());
    }
    tools->ToXY->SetInputConnection(
      first == tools->Cutter ? tools->Cutter->GetOutputPort() : tools->Surface->GetOutputPort());
    // The filters look the mesh's cells up one by one, which makes the mesh
    // build a table of its cells (8 bytes a cell, kept with the mesh: about
    // 4 MiB for 500 models of 1,000 triangles). A table the mesh did not
    // have before the cut is let go again: the mesh builds it anew whenever
    // it is asked for.
    vtkPolyData* const meshPolyData = vtkPolyData::SafeDownCast(this->Mesh);
    const bool cellsBuiltBefore = meshPolyData && !meshPolyData->NeedToBuildCells();
    tools->ToXY->Update();
    output->ShallowCopy(tools->ToXY->GetOutput());
    if (meshPolyData && !cellsBuiltBefore)
    {
      meshPolyData->DeleteCells();
    }
    // Their outputs are emptied while the filters still have their inputs
    // (asking an unfed filter for its output is an error), then unfed.
    vtkAlgorithm* const filters[] = { tools->ToWorld.GetPointer(), tools->Cutter.GetPointer(),
      tools->Distance.GetPointer(), tools->Surface.GetPointer(), tools->ToXY.GetPointer() };
    for (vtkAlgorithm* algorithm : filters)
    {
      if (algorithm->GetNumberOfInputConnections(0) > 0)
      {
        algorithm->GetOutputDataObject(0)->Initialize();
      }
    }
    for (vtkAlgorithm* algorithm : filters)
    {
      algorithm->RemoveAllInputs();
    }
    tools->ToWorld->SetTransform(nullptr);
    return 1;
  }
};
vtkStandardNewMacro(vtkModelSliceCut);
} // namespace

class vtkKSDLModelSliceDisplayableManager::vtkInternal
{
public:
  /// What draws one model display node: its cut, mapped and drawn. A
  /// pipeline lives as long as its display node is shown. A model the slice
  /// plane misses (its bounds all on one side) has no mapper and its actor
  /// is hidden: most models lie away from most slices, and a mapper costs
  /// about 10 kB.
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkPolyDataMapper2D> Mapper;
    vtkSmartPointer<vtkModelSliceCut> Cut;
    std::string ModelID;
  };
  /// Pipelines by display node ID, and the display node IDs shown of each
  /// model (by model ID), so that one model is updated without the others.
  std::map<std::string, Pipeline> Pipelines;
  std::map<std::string, std::set<std::string>> ModelDisplays;
  vtkNew<vtkModelSliceCutTools> Tools;
  /// The plane's modification time when the pipelines were last placed.
  vtkMTimeType PlacedPlaneTime = 0;

  Pipeline NewPipeline();
  static void UpdatePipeline(Pipeline& pipeline, vtkPointSet* mesh, vtkMatrix4x4* modelToWorld, int mode);
  /// Gives the pipeline its mapper, or takes it away, as the slice plane
  /// cuts its model's bounds or misses them (intersections only: the
  /// projections draw every model).
  void Place(Pipeline& pipeline);
  bool PlaneMisses(const Pipeline& pipeline);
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
  vtkModelSliceCutTools* tools = this->Internal->Tools;
  tools->Plane->SetOrigin(sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3), sliceToRAS->GetElement(2, 3));
  tools->Plane->SetNormal(sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2));
  vtkNew<vtkMatrix4x4> rasToDisplay;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToDisplay);
  for (int i = 0; i < 2; ++i)
  {
    rasToDisplay->SetElement(i, 3, rasToDisplay->GetElement(i, 3) + 0.5);
  }
  if (!SameMatrix(rasToDisplay, tools->RASToDisplayMatrix))
  {
    tools->RASToDisplayMatrix->DeepCopy(rasToDisplay);
    tools->RASToDisplay->SetMatrix(rasToDisplay);
  }
  if (tools->Plane->GetMTime() != this->Internal->PlacedPlaneTime)
  {
    this->Internal->PlacedPlaneTime = tools->Plane->GetMTime();
    for (auto& entry : this->Internal->Pipelines)
    {
      this->Internal->Place(entry.second);
    }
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
      this->Internal->Place(pipeline);
      const bool byDistance = mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection;
      if (pipeline.Mapper)
      {
        pipeline.Mapper->SetScalarVisibility(byDistance ? 1 : 0);
      }
      if (byDistance && pipeline.Mapper)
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
  pipeline.Cut = vtkSmartPointer<vtkModelSliceCut>::New();
  pipeline.Cut->Tools = this->Tools;
  pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
  pipeline.Actor->PickableOff();
  pipeline.Actor->VisibilityOff();
  return pipeline;
}

//----------------------------------------------------------------------------
bool vtkKSDLModelSliceDisplayableManager::vtkInternal::PlaneMisses(const Pipeline& pipeline)
{
  vtkModelSliceCut* cut = pipeline.Cut;
  if (!cut->Mesh || cut->Mode != vtkKSDLModelDisplayNode::SliceDisplayIntersection)
  {
    return false;
  }
  double bounds[6];
  cut->Mesh->GetBounds(bounds);
  if (bounds[0] > bounds[1])
  {
    return true;
  }
  double origin[3];
  double normal[3];
  this->Tools->Plane->GetOrigin(origin);
  this->Tools->Plane->GetNormal(normal);
  int above = 0;
  int below = 0;
  for (int corner = 0; corner < 8; ++corner)
  {
    double point[3] = { bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)] };
    if (cut->ModelToWorld)
    {
      cut->ModelToWorld->TransformPoint(point, point);
    }
    const double distance =
      (point[0] - origin[0]) * normal[0] + (point[1] - origin[1]) * normal[1] + (point[2] - origin[2]) * normal[2];
    above += distance > 0.0 ? 1 : 0;
    below += distance < 0.0 ? 1 : 0;
  }
  return above == 8 || below == 8;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Place(Pipeline& pipeline)
{
  if (this->PlaneMisses(pipeline))
  {
    if (pipeline.Mapper)
    {
      pipeline.Actor->VisibilityOff();
      pipeline.Actor->SetMapper(nullptr);
      pipeline.Mapper = nullptr;
      // The last cut drawn goes too; cut again when the plane comes back.
      pipeline.Cut->GetOutputDataObject(0)->Initialize();
      pipeline.Cut->Modified();
    }
    return;
  }
  if (!pipeline.Mapper)
  {
    // A new mapper draws the intersection (the projections set their
    // colouring after).
    pipeline.Mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    pipeline.Mapper->SetInputConnection(pipeline.Cut->GetOutputPort());
    pipeline.Mapper->ScalarVisibilityOff();
    pipeline.Mapper->SetLookupTable(this->Tools->Lookup);
    pipeline.Actor->SetMapper(pipeline.Mapper);
    pipeline.Actor->VisibilityOn();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::UpdatePipeline(Pipeline& pipeline, vtkPointSet* mesh,
  vtkMatrix4x4* modelToWorld, int mode)
{
  vtkModelSliceCut* cut = pipeline.Cut;
  if (cut->Mesh != mesh || cut->Mode != mode)
  {
    cut->Mesh = mesh;
    cut->Mode = mode;
    cut->Modified();
  }
  if (IsIdentity(modelToWorld))
  {
    if (cut->ModelToWorld)
    {
      cut->ModelToWorld = nullptr;
      cut->Modified();
    }
  }
  else if (!cut->ModelToWorld)
  {
    cut->ModelToWorld = vtkSmartPointer<vtkTransform>::New();
    cut->ModelToWorld->SetMatrix(modelToWorld);
    cut->Modified();
  }
  else if (!SameMatrix(cut->ModelToWorld->GetMatrix(), modelToWorld))
  {
    cut->ModelToWorld->SetMatrix(modelToWorld);
  }
}
