/*
 * Shows a vertical color legend for the background volume of a slice view, labelled over that
 * volume's window/level range and titled with its name. UpdateFromKSDL follows the chain from
 * composite node to volume, display node and color node, observing the composite and display nodes
 * on the way, and gives the bar its own copy of the colors. Events from nodes other than the view
 * node lead back to it, so the legend is rebuilt when they change. The actor is created on demand
 * and joins the renderer in GetScalarBarActor.
 */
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

// State of the legend, owned by the manager and deleted with it.
class vtkKSDLScalarBarDisplayableManager::vtkInternal
{
public:
  /// The bar, made when first shown or asked for: most views never show one.
  vtkScalarBarActor* actor();

  // Null until actor() is first called; code that only wants to hide the bar tests this pointer,
  // so as not to create one.
  vtkSmartPointer<vtkScalarBarActor> Actor;
  // The color table last given to the bar, replaced at each update that shows it.
  vtkSmartPointer<vtkScalarsToColors> Shown;
  // What the caller asked for, not what is on screen: it can be true while the bar is hidden for
  // lack of a scalar display node.
  bool Visibility = false;
  // Keeps the actor from being added to the renderer more than once.
  bool Added = false;
};

//----------------------------------------------------------------------------
vtkScalarBarActor* vtkKSDLScalarBarDisplayableManager::vtkInternal::actor()
{
  if (!this->Actor)
  {
    this->Actor = vtkSmartPointer<vtkScalarBarActor>::New();
    this->Actor->PickableOff();
    this->Actor->VisibilityOff();
    this->Actor->SetOrientationToVertical();
    this->Actor->SetNumberOfLabels(5);
    this->Actor->SetMaximumWidthInPixels(60);
    // Position and size are fractions of the viewport: the bar spans 0.88 to 0.98 across and 0.1
    // to 0.9 upwards. The limit of 60 pixels takes over where a tenth of the width is more, in
    // views wider than 600 pixels.
    this->Actor->GetPositionCoordinate()->SetValue(0.88, 0.1);
    this->Actor->SetWidth(0.1);
    this->Actor->SetHeight(0.8);
  }
  return this->Actor;
}

//----------------------------------------------------------------------------
vtkKSDLScalarBarDisplayableManager::vtkKSDLScalarBarDisplayableManager()
  : Internal(new vtkInternal)
{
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
  // An unchanged value causes no update and no render.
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
  // Although const, this creates the bar on first use. Without a renderer the actor is still
  // returned, and a later call adds it once there is one.
  vtkScalarBarActor* actor = this->Internal->actor();
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer && !this->Internal->Added)
  {
    renderer->AddViewProp(actor);
    this->Internal->Added = true;
  }
  return actor;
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
  // The composite node may enter the scene after this manager was set up, so look for it again.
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
  // The legend takes nothing from the view node, so changes of that node do not rebuild it.
  if (caller != this->GetKSDLDisplayableNode())
  {
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarBarDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkKSDLSliceCompositeNode* composite = this->GetKSDLSliceCompositeNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLVolumeNode* volume = nullptr;
  if (composite)
  {
    // Observed before the volume is looked up, and even while the bar is off or no volume is set,
    // so that a background volume chosen later triggers an update.
    this->ObserveNode(composite);
    if (scene && composite->GetBackgroundVolumeID())
    {
      volume = vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(composite->GetBackgroundVolumeID()));
    }
  }
  // Null without a background volume, and also for a volume whose display node is not a scalar
  // one; both cases hide the bar.
  auto* display = volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
  if (!this->Internal->Visibility || !display)
  {
    // A bar never made has nothing to hide.
    if (this->Internal->Actor && this->Internal->Actor->GetVisibility())
    {
      this->Internal->Actor->VisibilityOff();
      this->RequestRender();
    }
    return;
  }
  // Goes through the getter and not the internal actor(), because the getter also adds the bar to
  // the renderer.
  vtkScalarBarActor* actor = this->GetScalarBarActor();
  // Changes of window/level or of the color node reference on the display node then come back
  // through ProcessKSDLNodesEvents.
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
    // NewInstance makes an object of the same concrete class that already carries one reference;
    // TakeReference adopts it, where a plain assignment would add a second one and leak the copy.
    shown.TakeReference(colors->NewInstance());
    shown->DeepCopy(colors);
  }
  else
  {
    // Without usable colors the bar falls back to a gray ramp: zero saturation leaves only the
    // value, which runs from black to white.
    vtkNew<vtkLookupTable> gray;
    gray->SetHueRange(0.0, 0.0);
    gray->SetSaturationRange(0.0, 0.0);
    gray->SetValueRange(0.0, 1.0);
    gray->Build();
    shown = gray.GetPointer();
  }
  // With a window/level range of -100 to 300, the ends of the bar stand for -100 and 300 and its
  // five labels are 100 apart.
  shown->SetRange(display->GetWindowLevelMin(), display->GetWindowLevelMax());
  this->Internal->Shown = shown;
  actor->SetLookupTable(shown);
  actor->SetTitle(volume->GetName() ? volume->GetName() : "");
  actor->VisibilityOn();
  this->RequestRender();
}
