#include "vtkKSDLScalarBarDisplayableManager.h"

#include <vtkKSDLColorNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCommand.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>

vtkStandardNewMacro(vtkKSDLScalarBarDisplayableManager);

class vtkKSDLScalarBarDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkScalarBarActor> Actor;
  vtkNew<vtkLookupTable> Gray;
  vtkSmartPointer<vtkScalarsToColors> Shown;
  bool Visibility = false;
  bool Added = false;
};

//----------------------------------------------------------------------------
vtkKSDLScalarBarDisplayableManager::vtkKSDLScalarBarDisplayableManager()
  : Internal(new vtkInternal)
{
  this->Internal->Gray->SetHueRange(0.0, 0.0);
  this->Internal->Gray->SetSaturationRange(0.0, 0.0);
  this->Internal->Gray->SetValueRange(0.0, 1.0);
  this->Internal->Gray->Build();
  vtkScalarBarActor* actor = this->Internal->Actor;
  actor->PickableOff();
  actor->VisibilityOff();
  actor->SetOrientationToVertical();
  actor->SetNumberOfLabels(5);
  actor->SetMaximumWidthInPixels(60);
  actor->GetPositionCoordinate()->SetValue(0.88, 0.1);
  actor->SetWidth(0.1);
  actor->SetHeight(0.8);
}

//----------------------------------------------------------------------------
vtkKSDLScalarBarDisplayableManager::~vtkKSDLScalarBarDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ScalarBarVisibility: " << this->Internal->Visibility << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::SetScalarBarVisibility(bool visible)
{
  if (this->Internal->Visibility == visible)
  {
    return;
  }
  this->Internal->Visibility = visible;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
bool vtkKSDLScalarBarDisplayableManager::GetScalarBarVisibility() const
{
  return this->Internal->Visibility;
}

//----------------------------------------------------------------------------
vtkScalarBarActor* vtkKSDLScalarBarDisplayableManager::GetScalarBarActor() const
{
  return this->Internal->Actor;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::OnViewLogicChanged()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (vtkKSDLSliceCompositeNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (caller != this->GetKSDLDisplayableNode())
  {
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkRenderer* renderer = this->GetRenderer();
  vtkScalarBarActor* actor = this->Internal->Actor;
  if (renderer && !this->Internal->Added)
  {
    renderer->AddViewProp(actor);
    this->Internal->Added = true;
  }
  vtkKSDLSliceCompositeNode* composite = this->GetKSDLSliceCompositeNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLVolumeNode* volume = nullptr;
  if (composite)
  {
    this->ObserveNode(composite);
    if (scene && composite->GetBackgroundVolumeID())
    {
      volume = vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(composite->GetBackgroundVolumeID()));
    }
  }
  auto* display = volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
  if (!this->Internal->Visibility || !display)
  {
    actor->VisibilityOff();
    this->RequestRender();
    return;
  }
  this->ObserveNode(display);
  vtkScalarsToColors* colors = nullptr;
  if (auto* colorNode = vtkKSDLColorNode::SafeDownCast(display->GetColorNode()))
  {
    colors = colorNode->GetScalarsToColors();
  }
  // A copy over the window/level range, so the color node's own range is untouched.
  vtkSmartPointer<vtkScalarsToColors> shown;
  if (colors)
  {
    shown.TakeReference(colors->NewInstance());
    shown->DeepCopy(colors);
  }
  else
  {
    shown = vtkSmartPointer<vtkLookupTable>::New();
    shown->DeepCopy(this->Internal->Gray);
  }
  shown->SetRange(display->GetWindowLevelMin(), display->GetWindowLevelMax());
  this->Internal->Shown = shown;
  actor->SetLookupTable(shown);
  actor->SetTitle(volume->GetName() ? volume->GetName() : "");
  actor->VisibilityOn();
  this->RequestRender();
}
