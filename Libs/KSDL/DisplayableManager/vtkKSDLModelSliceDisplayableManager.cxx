#include "vtkKSDLModelSliceDisplayableManager.h"

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor2D.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointSet.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>

#include <map>
#include <string>

vtkStandardNewMacro(vtkKSDLModelSliceDisplayableManager);

class vtkKSDLModelSliceDisplayableManager::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkCutter> Cutter;
    vtkSmartPointer<vtkTransformFilter> ToXY;
  };
  std::map<std::string, Pipeline> Pipelines;
  vtkNew<vtkPlane> Plane;
  vtkNew<vtkTransform> RASToDisplay;
};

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
  if (vtkKSDLModelNode::SafeDownCast(node) || vtkKSDLModelDisplayNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (vtkKSDLModelNode::SafeDownCast(node) || vtkKSDLModelDisplayNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // Slice moved: new plane, new XY mapping.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (caller != this->GetKSDLDisplayableNode())
  {
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Pipelines)
  {
    if (renderer)
    {
      renderer->RemoveViewProp(entry.second.Actor);
    }
  }
  this->Internal->Pipelines.clear();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!renderer || !sliceNode || !scene)
  {
    this->RequestRender();
    return;
  }
  // Slice plane in RAS, and RAS to display coordinates (XY plus half a pixel).
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  this->Internal->Plane->SetOrigin(sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3), sliceToRAS->GetElement(2, 3));
  this->Internal->Plane->SetNormal(sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2));
  vtkNew<vtkMatrix4x4> rasToXY;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXY);
  this->Internal->RASToDisplay->Identity();
  this->Internal->RASToDisplay->PostMultiply();
  this->Internal->RASToDisplay->Concatenate(rasToXY);
  this->Internal->RASToDisplay->Translate(0.5, 0.5, 0.0);
  this->Internal->RASToDisplay->Modified();

  std::vector<vtkKSDLNode*> models;
  scene->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* node : models)
  {
    auto* model = vtkKSDLModelNode::SafeDownCast(node);
    if (!model || model->GetHideFromEditors())
    {
      // Hidden helper models (such as slice planes) have no intersections.
      continue;
    }
    this->ObserveNode(model, { vtkCommand::ModifiedEvent, vtkKSDLModelNode::MeshModifiedEvent,
                               vtkKSDLDisplayableNode::DisplayModifiedEvent,
                               vtkKSDLTransformableNode::TransformModifiedEvent });
    vtkPointSet* mesh = model->GetMesh();
    if (!mesh || mesh->GetNumberOfPoints() == 0)
    {
      continue;
    }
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
      if (!display || !display->GetID())
      {
        continue;
      }
      if (!display->GetVisibility() || !display->GetVisibility2D() || !display->IsDisplayableInView(sliceNode->GetID()))
      {
        continue;
      }
      vtkInternal::Pipeline pipeline;
      // Model to world first, then cut in world, then world to display.
      vtkNew<vtkTransform> modelTransform;
      modelTransform->SetMatrix(modelToWorld);
      vtkNew<vtkTransformFilter> toWorld;
      toWorld->SetInputData(mesh);
      toWorld->SetTransform(modelTransform);
      pipeline.Cutter = vtkSmartPointer<vtkCutter>::New();
      pipeline.Cutter->SetCutFunction(this->Internal->Plane);
      pipeline.Cutter->SetInputConnection(toWorld->GetOutputPort());
      pipeline.ToXY = vtkSmartPointer<vtkTransformFilter>::New();
      pipeline.ToXY->SetInputConnection(pipeline.Cutter->GetOutputPort());
      pipeline.ToXY->SetTransform(this->Internal->RASToDisplay);
      vtkNew<vtkPolyDataMapper2D> mapper;
      mapper->SetInputConnection(pipeline.ToXY->GetOutputPort());
      mapper->ScalarVisibilityOff();
      pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
      pipeline.Actor->SetMapper(mapper);
      pipeline.Actor->PickableOff();
      pipeline.Actor->GetProperty()->SetColor(display->GetColor());
      pipeline.Actor->GetProperty()->SetOpacity(display->GetSliceIntersectionOpacity());
      pipeline.Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1, display->GetSliceIntersectionThickness())));
      renderer->AddViewProp(pipeline.Actor);
      this->Internal->Pipelines[display->GetID()] = pipeline;
    }
  }
  this->RequestRender();
}
