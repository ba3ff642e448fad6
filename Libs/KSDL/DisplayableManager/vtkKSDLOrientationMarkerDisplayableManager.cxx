#include "vtkKSDLOrientationMarkerDisplayableManager.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkAnnotatedCubeActor.h>
#include <vtkAxesActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(vtkKSDLOrientationMarkerDisplayableManager);

class vtkKSDLOrientationMarkerDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkRenderer> MarkerRenderer;
  vtkNew<vtkAnnotatedCubeActor> Cube;
  vtkNew<vtkAxesActor> Axes;
  vtkNew<vtkCallbackCommand> RendererCommand;
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  vtkWeakPointer<vtkRenderWindow> Window;
  unsigned long RendererTag = 0;
  vtkProp3D* Shown = nullptr;
};

//----------------------------------------------------------------------------
vtkKSDLOrientationMarkerDisplayableManager::vtkKSDLOrientationMarkerDisplayableManager()
  : Internal(new vtkInternal)
{
  vtkAnnotatedCubeActor* cube = this->Internal->Cube;
  // The marker lives in RAS: +X is right, +Y anterior, +Z superior.
  cube->SetXPlusFaceText("R");
  cube->SetXMinusFaceText("L");
  cube->SetYPlusFaceText("A");
  cube->SetYMinusFaceText("P");
  cube->SetZPlusFaceText("S");
  cube->SetZMinusFaceText("I");
  cube->SetFaceTextScale(0.65);
  cube->GetCubeProperty()->SetColor(0.85, 0.85, 0.85);
  cube->GetTextEdgesProperty()->SetColor(0.3, 0.3, 0.3);
  this->Internal->Axes->SetXAxisLabelText("R");
  this->Internal->Axes->SetYAxisLabelText("A");
  this->Internal->Axes->SetZAxisLabelText("S");
  this->Internal->Axes->SetTotalLength(1.0, 1.0, 1.0);
  this->Internal->MarkerRenderer->InteractiveOff();
  this->Internal->MarkerRenderer->SetLayer(1);
  this->Internal->MarkerRenderer->AddViewProp(this->Internal->Cube);
  this->Internal->MarkerRenderer->AddViewProp(this->Internal->Axes);
  this->Internal->Cube->VisibilityOff();
  this->Internal->Axes->VisibilityOff();
  this->Internal->RendererCommand->SetClientData(this);
  this->Internal->RendererCommand->SetCallback(&vtkKSDLOrientationMarkerDisplayableManager::RendererCallback);
}

//----------------------------------------------------------------------------
vtkKSDLOrientationMarkerDisplayableManager::~vtkKSDLOrientationMarkerDisplayableManager()
{
  if (this->Internal->ObservedRenderer && this->Internal->RendererTag)
  {
    this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RendererTag);
  }
  if (this->Internal->Window)
  {
    this->Internal->Window->RemoveRenderer(this->Internal->MarkerRenderer);
  }
  this->Internal->RendererCommand->SetClientData(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLOrientationMarkerDisplayableManager::GetMarkerRenderer() const
{
  return this->Internal->MarkerRenderer;
}

//----------------------------------------------------------------------------
vtkProp3D* vtkKSDLOrientationMarkerDisplayableManager::GetMarkerProp() const
{
  return this->Internal->Shown;
}

//----------------------------------------------------------------------------
double vtkKSDLOrientationMarkerDisplayableManager::GetMarkerSizeFraction(int size)
{
  switch (size)
  {
    case vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall:
      return 0.15;
    case vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge:
      return 0.35;
    default:
      return 0.25;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer && !this->Internal->ObservedRenderer)
  {
    this->Internal->ObservedRenderer = renderer;
    this->Internal->RendererTag = renderer->AddObserver(vtkCommand::StartEvent, this->Internal->RendererCommand);
  }
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
  vtkRenderer* renderer = this->GetRenderer();
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  const int type = viewNode ? viewNode->GetOrientationMarkerType() : vtkKSDLAbstractViewNode::OrientationMarkerTypeNone;
  vtkProp3D* shown = nullptr;
  if (type == vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes)
  {
    shown = this->Internal->Axes;
  }
  else if (type != vtkKSDLAbstractViewNode::OrientationMarkerTypeNone)
  {
    shown = this->Internal->Cube;
  }
  this->Internal->Cube->SetVisibility(shown == this->Internal->Cube.GetPointer());
  this->Internal->Axes->SetVisibility(shown == this->Internal->Axes.GetPointer());
  this->Internal->Shown = shown;
  if (window && shown && this->Internal->Window != window)
  {
    if (this->Internal->Window)
    {
      this->Internal->Window->RemoveRenderer(this->Internal->MarkerRenderer);
    }
    if (window->GetNumberOfLayers() < 2)
    {
      window->SetNumberOfLayers(2);
    }
    window->AddRenderer(this->Internal->MarkerRenderer);
    this->Internal->Window = window;
  }
  this->Internal->MarkerRenderer->SetDraw(shown ? 1 : 0);
  this->UpdateMarkerCamera();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::UpdateMarkerCamera()
{
  vtkRenderer* renderer = this->GetRenderer();
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
  if (!renderer || !viewNode || !this->Internal->Shown)
  {
    return;
  }
  // Square corner viewport at the lower right of the view's renderer.
  const int* size = renderer->GetSize();
  const double* viewport = renderer->GetViewport();
  if (size[0] > 0 && size[1] > 0)
  {
    const double side = GetMarkerSizeFraction(viewNode->GetOrientationMarkerSize()) * std::min(size[0], size[1]);
    const double width = (viewport[2] - viewport[0]) * side / size[0];
    const double height = (viewport[3] - viewport[1]) * side / size[1];
    this->Internal->MarkerRenderer->SetViewport(viewport[2] - width, viewport[1], viewport[2], viewport[1] + height);
  }
  double direction[3];
  double viewUp[3];
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    // Looking at the slice from the viewer's side: along minus the normal.
    vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
    for (int i = 0; i < 3; ++i)
    {
      direction[i] = -sliceToRAS->GetElement(i, 2);
      viewUp[i] = sliceToRAS->GetElement(i, 1);
    }
  }
  else
  {
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->GetDirectionOfProjection(direction);
    camera->GetViewUp(viewUp);
  }
  vtkCamera* markerCamera = this->Internal->MarkerRenderer->GetActiveCamera();
  markerCamera->SetFocalPoint(0.0, 0.0, 0.0);
  markerCamera->SetPosition(-4.0 * direction[0], -4.0 * direction[1], -4.0 * direction[2]);
  markerCamera->SetViewUp(viewUp);
  markerCamera->SetViewAngle(30.0);
  this->Internal->MarkerRenderer->ResetCameraClippingRange();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::RendererCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  if (auto* self = static_cast<vtkKSDLOrientationMarkerDisplayableManager*>(clientData))
  {
    self->UpdateMarkerCamera();
  }
}
