#include "vtkKSDLTransformsDisplayableManager2D.h"

#include <vtkTarnelTransformVisualizer.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor2D.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <map>
#include <string>

vtkStandardNewMacro(vtkKSDLTransformsDisplayableManager2D);

namespace
{
vtkKSDLAbstractDisplayableManager* newTransformsDisplayableManager2D()
{
  return vtkKSDLTransformsDisplayableManager2D::New();
}

/// Enters the manager into the class registry when the library is loaded,
/// so that view factories can create it by name.
struct RegisterTransformsDisplayableManager2D
{
  RegisterTransformsDisplayableManager2D()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass(
      "vtkKSDLTransformsDisplayableManager2D", &newTransformsDisplayableManager2D);
  }
};
const RegisterTransformsDisplayableManager2D registerTransformsDisplayableManager2D;
} // namespace

//----------------------------------------------------------------------------
class vtkKSDLTransformsDisplayableManager2D::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkPolyData> Drawn;
  };
  std::map<std::string, Pipeline> Pipelines;
  bool Updating = false;
};

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager2D::vtkKSDLTransformsDisplayableManager2D()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager2D::~vtkKSDLTransformsDisplayableManager2D()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLTransformsDisplayableManager2D::GetActorByDisplayNodeID(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLTransformsDisplayableManager2D::GetPolyDataByDisplayNodeID(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Drawn.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLTransformsDisplayableManager2D::GetNumberOfActors()
{
  this->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (vtkKSDLTransformNode::SafeDownCast(node) || vtkKSDLTransformDisplayNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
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
void vtkKSDLTransformsDisplayableManager2D::OnKSDLSceneEndClose()
{
  this->UnobserveAllNodes();
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // The slice moved, panned or zoomed: only drawings there are redone.
  if (!this->Internal->Pipelines.empty())
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::ProcessKSDLNodesEvents(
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
void vtkKSDLTransformsDisplayableManager2D::UpdateFromKSDL()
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
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!renderer || !sliceNode || !scene || !sliceNode->GetID())
  {
    this->Internal->Updating = false;
    this->RequestRender();
    return;
  }
  // World to view: the inverse of XY-to-RAS, half a pixel to the pixel centre.
  vtkNew<vtkMatrix4x4> rasToXY;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXY);
  vtkNew<vtkTransform> rasToDisplay;
  rasToDisplay->PostMultiply();
  rasToDisplay->Concatenate(rasToXY);
  rasToDisplay->Translate(0.5, 0.5, 0.0);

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
      if (!display || !display->GetID() || !display->GetVisibility() || !display->GetVisibility2D() ||
          !display->IsDisplayableInView(sliceNode->GetID()))
      {
        continue;
      }
      vtkNew<vtkPolyData> world;
      vtkTarnelTransformVisualizer::GetVisualization2D(display, sliceNode, world);
      vtkNew<vtkTransformPolyDataFilter> toDisplay;
      toDisplay->SetInputData(world);
      toDisplay->SetTransform(rasToDisplay);
      toDisplay->Update();
      vtkInternal::Pipeline pipeline;
      pipeline.Drawn = toDisplay->GetOutput();

      vtkNew<vtkColorTransferFunction> colors;
      colors->DeepCopy(display->GetColorMap());
      colors->SetNanColor(0.6, 0.6, 0.6);
      vtkNew<vtkPolyDataMapper2D> mapper;
      mapper->SetInputData(pipeline.Drawn);
      mapper->SetLookupTable(colors);
      mapper->ScalarVisibilityOn();
      mapper->SetScalarModeToUsePointData();
      mapper->UseLookupTableScalarRangeOn();
      pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
      pipeline.Actor->SetMapper(mapper);
      pipeline.Actor->PickableOff();
      pipeline.Actor->GetProperty()->SetOpacity(display->GetOpacity());
      pipeline.Actor->GetProperty()->SetLineWidth(
        static_cast<float>(std::max(1, display->GetSliceIntersectionThickness())));
      renderer->AddViewProp(pipeline.Actor);
      this->Internal->Pipelines[display->GetID()] = pipeline;
    }
  }
  this->Internal->Updating = false;
  this->RequestRender();
}
