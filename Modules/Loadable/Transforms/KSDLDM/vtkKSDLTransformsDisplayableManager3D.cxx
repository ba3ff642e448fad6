#include "vtkKSDLTransformsDisplayableManager3D.h"

#include <vtkTarnelTransformVisualizer.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <map>
#include <string>

vtkStandardNewMacro(vtkKSDLTransformsDisplayableManager3D);

namespace
{
vtkKSDLAbstractDisplayableManager* newTransformsDisplayableManager3D()
{
  return vtkKSDLTransformsDisplayableManager3D::New();
}

/// Enters the manager into the class registry when the library is loaded,
/// so that view factories can create it by name.
struct RegisterTransformsDisplayableManager3D
{
  RegisterTransformsDisplayableManager3D()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass(
      "vtkKSDLTransformsDisplayableManager3D", &newTransformsDisplayableManager3D);
  }
};
const RegisterTransformsDisplayableManager3D registerTransformsDisplayableManager3D;
} // namespace

//----------------------------------------------------------------------------
class vtkKSDLTransformsDisplayableManager3D::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor> Actor;
    vtkSmartPointer<vtkPolyData> Drawn;
  };
  std::map<std::string, Pipeline> Pipelines;
  bool Updating = false;
};

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager3D::vtkKSDLTransformsDisplayableManager3D()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager3D::~vtkKSDLTransformsDisplayableManager3D()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLTransformsDisplayableManager3D::GetActorByDisplayNodeID(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLTransformsDisplayableManager3D::GetPolyDataByDisplayNodeID(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Drawn.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLTransformsDisplayableManager3D::GetNumberOfActors()
{
  this->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (vtkKSDLTransformNode::SafeDownCast(node) || vtkKSDLTransformDisplayNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (vtkKSDLTransformNode::SafeDownCast(node))
  {
    this->UnobserveNode(node);
  }
  if (vtkKSDLTransformNode::SafeDownCast(node) || vtkKSDLTransformDisplayNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::OnKSDLSceneEndClose()
{
  this->UnobserveAllNodes();
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  // The view node changed (a display node may be shown in other views now).
  (void)caller;
  this->RequestUpdateFromKSDLBeforeRender();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::ProcessKSDLNodesEvents(
  vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (caller == this->GetKSDLDisplayableNode() || this->Internal->Updating)
  {
    return;
  }
  this->RequestUpdateFromKSDLBeforeRender();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  if (this->Internal->Updating)
  {
    return;
  }
  this->Internal->Updating = true;
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Pipelines)
  {
    if (renderer)
    {
      renderer->RemoveViewProp(entry.second.Actor);
    }
  }
  this->Internal->Pipelines.clear();
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!renderer || !viewNode || !scene || !viewNode->GetID())
  {
    this->Internal->Updating = false;
    this->RequestRender();
    return;
  }
  std::vector<vtkKSDLNode*> transforms;
  scene->GetNodesByClass("vtkKSDLTransformNode", transforms);
  for (vtkKSDLNode* node : transforms)
  {
    auto* transform = vtkKSDLTransformNode::SafeDownCast(node);
    if (!transform)
    {
      continue;
    }
    this->ObserveNode(transform, { vtkCommand::ModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
                                   vtkKSDLTransformableNode::TransformModifiedEvent });
    for (int i = 0; i < transform->GetNumberOfDisplayNodes(); ++i)
    {
      auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetNthDisplayNode(i));
      if (!display || !display->GetID() || !display->GetVisibility() || !display->GetVisibility3D() ||
          !display->IsDisplayableInView(viewNode->GetID()))
      {
        continue;
      }
      vtkInternal::Pipeline pipeline;
      pipeline.Drawn = vtkSmartPointer<vtkPolyData>::New();
      vtkTarnelTransformVisualizer::GetVisualization3D(display, pipeline.Drawn);

      vtkNew<vtkColorTransferFunction> colors;
      colors->DeepCopy(display->GetColorMap());
      colors->SetNanColor(0.6, 0.6, 0.6);
      vtkNew<vtkPolyDataMapper> mapper;
      mapper->SetInputData(pipeline.Drawn);
      mapper->SetLookupTable(colors);
      mapper->ScalarVisibilityOn();
      mapper->SetScalarModeToUsePointData();
      mapper->UseLookupTableScalarRangeOn();
      pipeline.Actor = vtkSmartPointer<vtkActor>::New();
      pipeline.Actor->SetMapper(mapper);
      pipeline.Actor->PickableOff();
      const bool contour = display->GetVisualizationMode() == vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR;
      pipeline.Actor->GetProperty()->SetOpacity(contour ? display->GetContourOpacity() : display->GetOpacity());
      pipeline.Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, display->GetLineWidth())));
      pipeline.Actor->GetProperty()->SetAmbient(display->GetAmbient());
      pipeline.Actor->GetProperty()->SetDiffuse(display->GetDiffuse());
      pipeline.Actor->GetProperty()->SetSpecular(display->GetSpecular());
      pipeline.Actor->GetProperty()->SetSpecularPower(display->GetPower());
      renderer->AddViewProp(pipeline.Actor);
      this->Internal->Pipelines[display->GetID()] = pipeline;
    }
  }
  this->Internal->Updating = false;
  this->RequestRender();
}
