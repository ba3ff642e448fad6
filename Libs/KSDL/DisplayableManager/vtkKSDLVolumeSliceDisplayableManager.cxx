#include "vtkKSDLVolumeSliceDisplayableManager.h"

#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkTrivialProducer.h>

vtkStandardNewMacro(vtkKSDLVolumeSliceDisplayableManager);

class vtkKSDLVolumeSliceDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkImageActor> Actor;
  vtkNew<vtkCallbackCommand> RendererCommand;
  vtkNew<vtkCallbackCommand> LogicCommand;
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  vtkWeakPointer<vtkKSDLSliceLogic> ObservedLogic;
  unsigned long RendererTag = 0;
  unsigned long LogicTag = 0;
  bool Added = false;
  /// Input of the hidden actor while the logic has no image: VTK complains
  /// about an image mapper without input even when its actor is hidden.
  vtkNew<vtkTrivialProducer> EmptyInput;

  /// The actor shows the logic's current output, hidden without one and
  /// while no layer feeds it (transparent all over: drawing it would upload
  /// and draw a texture the size of the view that changes no pixel).
  void FollowLogicOutput(vtkKSDLSliceLogic* logic)
  {
    vtkAlgorithmOutput* connection = logic ? logic->GetImageDataConnection() : nullptr;
    vtkAlgorithmOutput* input = connection ? connection : this->EmptyInput->GetOutputPort();
    vtkImageMapper3D* mapper = this->Actor->GetMapper();
    vtkAlgorithmOutput* current =
      mapper->GetNumberOfInputConnections(0) > 0 ? mapper->GetInputConnection(0, 0) : nullptr;
    if (current != input)
    {
      mapper->SetInputConnection(input);
    }
    this->Actor->SetVisibility(connection != nullptr && logic->HasLayerImageData());
  }
};

//----------------------------------------------------------------------------
vtkKSDLVolumeSliceDisplayableManager::vtkKSDLVolumeSliceDisplayableManager()
  : Internal(new vtkInternal)
{
  vtkNew<vtkImageData> empty;
  empty->SetDimensions(1, 1, 1);
  empty->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  empty->GetPointData()->GetScalars()->Fill(0);
  this->Internal->EmptyInput->SetOutput(empty);
  this->Internal->Actor->GetMapper()->SetInputConnection(this->Internal->EmptyInput->GetOutputPort());
  this->Internal->Actor->PickableOff();
  this->Internal->Actor->VisibilityOff();
  // The slice logic already interpolated; show its pixels as they are.
  this->Internal->Actor->InterpolateOff();
  this->Internal->Actor->GetProperty()->SetInterpolationTypeToNearest();
  // The slice image is RGBA (transparent outside the volumes) and lies under
  // everything else of the view, which is drawn as 2D overlays. Drawn in the
  // opaque pass its alpha still blends over the background, without the
  // translucent pass's extra frame buffers and peels on every render.
  this->Internal->Actor->ForceOpaqueOn();
  this->Internal->RendererCommand->SetClientData(this);
  this->Internal->RendererCommand->SetCallback(&vtkKSDLVolumeSliceDisplayableManager::RendererCallback);
  this->Internal->LogicCommand->SetClientData(this);
  this->Internal->LogicCommand->SetCallback(&vtkKSDLVolumeSliceDisplayableManager::LogicCallback);
}

//----------------------------------------------------------------------------
vtkKSDLVolumeSliceDisplayableManager::~vtkKSDLVolumeSliceDisplayableManager()
{
  if (this->Internal->ObservedRenderer && this->Internal->RendererTag)
  {
    this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RendererTag);
  }
  if (this->Internal->ObservedLogic && this->Internal->LogicTag)
  {
    this->Internal->ObservedLogic->RemoveObserver(this->Internal->LogicTag);
  }
  this->Internal->RendererCommand->SetClientData(nullptr);
  this->Internal->LogicCommand->SetClientData(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkImageActor* vtkKSDLVolumeSliceDisplayableManager::GetImageActor() const
{
  return this->Internal->Actor;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::SetupPixelCamera(vtkRenderer* renderer)
{
  if (!renderer)
  {
    return;
  }
  const int* size = renderer->GetSize();
  if (size[0] <= 0 || size[1] <= 0)
  {
    return;
  }
  vtkCamera* camera = renderer->GetActiveCamera();
  // Pixel centres at integer XY: pixel 0 spans [-0.5, 0.5].
  const double cx = 0.5 * size[0] - 0.5;
  const double cy = 0.5 * size[1] - 0.5;
  camera->ParallelProjectionOn();
  camera->SetFocalPoint(cx, cy, 0.0);
  camera->SetPosition(cx, cy, 1000.0);
  camera->SetViewUp(0.0, 1.0, 0.0);
  camera->SetParallelScale(0.5 * size[1]);
  camera->SetClippingRange(1.0, 2000.0);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer && !this->Internal->Added)
  {
    renderer->AddViewProp(this->Internal->Actor);
    this->Internal->Added = true;
    this->Internal->ObservedRenderer = renderer;
    this->Internal->RendererTag = renderer->AddObserver(vtkCommand::StartEvent, this->Internal->RendererCommand);
  }
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::OnViewLogicChanged()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkKSDLSliceLogic* logic = this->GetSliceLogic();
  if (this->Internal->ObservedLogic != logic)
  {
    if (this->Internal->ObservedLogic && this->Internal->LogicTag)
    {
      this->Internal->ObservedLogic->RemoveObserver(this->Internal->LogicTag);
    }
    this->Internal->LogicTag = 0;
    this->Internal->ObservedLogic = logic;
    if (logic)
    {
      this->Internal->LogicTag = logic->AddObserver(vtkCommand::ModifiedEvent, this->Internal->LogicCommand);
    }
  }
  this->Internal->FollowLogicOutput(logic);
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::RendererCallback(vtkObject* caller, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<vtkKSDLVolumeSliceDisplayableManager*>(clientData);
  if (!self)
  {
    return;
  }
  SetupPixelCamera(vtkRenderer::SafeDownCast(caller));
  // The logic's output port may change with its layers (a lone background
  // is passed through): follow it before every render.
  self->Internal->FollowLogicOutput(self->GetSliceLogic());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSliceDisplayableManager::LogicCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  if (auto* self = static_cast<vtkKSDLVolumeSliceDisplayableManager*>(clientData))
  {
    // The logic's output connection may change when layers change.
    self->UpdateFromKSDL();
  }
}
