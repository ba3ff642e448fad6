/*
 * Follows the scene's transforms and keeps one prop in the renderer for each transform display
 * node shown in the view. Scene, node and view events mostly just request an update;
 * UpdateFromKSDL() then throws all drawings away, observes the transforms anew and calls the
 * virtual hooks IsShownInViewKind(), PrepareDrawing() and DrawDisplayNode() to build the new ones.
 * The drawings live in a map keyed by display node ID, which the getters read after bringing a
 * waiting update about. UpdatingFromKSDL keeps an update from starting another or from taking its
 * own events for scene changes.
 */
#include "vtkKSDLAbstractTransformsDisplayableManager.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProp.h>
#include <vtkRenderer.h>

#include <map>
#include <string>

//----------------------------------------------------------------------------
class vtkKSDLAbstractTransformsDisplayableManager::vtkInternal
{
public:
  // One display node's drawing. The prop goes to the renderer, and the polygonal data is kept
  // beside it so that GetPolyDataByDisplayNodeID() need not dig it out of a mapper.
  struct Drawing
  {
    vtkSmartPointer<vtkProp> Prop;
    vtkSmartPointer<vtkPolyData> Drawn;
  };
  const Drawing* Find(const char* displayNodeID) const
  {
    // A null ID is looked up as an empty string, because a std::string key cannot be built from
    // null. The pointer returned points into the map, so it holds only until the next
    // UpdateFromKSDL() clears the drawings.
    auto it = this->Drawings.find(displayNodeID ? displayNodeID : "");
    return it == this->Drawings.end() ? nullptr : &it->second;
  }
  std::map<std::string, Drawing> Drawings;
};

namespace
{
// A template because vtkMapper and vtkPolyDataMapper2D share these method names but no base class
// that declares them; the two ColorByMagnitude() overloads both end here.
template <class Mapper>
void ColorMapperByMagnitude(Mapper* mapper, vtkKSDLTransformDisplayNode* display)
{
  vtkNew<vtkColorTransferFunction> colors;
  // The NaN colour is set on a copy, so the display node's own colour map stays as it is. The copy
  // does not follow later edits of that map: the mapper has to be set up again.
  colors->DeepCopy(display->GetColorMap());
  colors->SetNanColor(0.6, 0.6, 0.6);
  mapper->SetLookupTable(colors);
  mapper->ScalarVisibilityOn();
  mapper->SetScalarModeToUsePointData();
  // The value range comes from the colour function's own points, not from a range set on the
  // mapper.
  mapper->UseLookupTableScalarRangeOn();
}

bool IsTransformOrItsDisplay(vtkKSDLNode* node)
{
  return vtkKSDLTransformNode::SafeDownCast(node) || vtkKSDLTransformDisplayNode::SafeDownCast(node);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLAbstractTransformsDisplayableManager::vtkKSDLAbstractTransformsDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLAbstractTransformsDisplayableManager::~vtkKSDLAbstractTransformsDisplayableManager()
{
  // Owned through a raw pointer from the constructor on; copying is deleted in the class, so it is
  // deleted once.
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Drawings.size() << "\n";
}

//----------------------------------------------------------------------------
vtkProp* vtkKSDLAbstractTransformsDisplayableManager::GetPropByDisplayNodeID(const char* displayNodeID)
{
  // An update still waiting is carried out first, so the answer fits the scene as it is now and
  // not as it was last drawn.
  this->FlushUpdateFromKSDLBeforeRender();
  const vtkInternal::Drawing* drawing = this->Internal->Find(displayNodeID);
  return drawing ? drawing->Prop.GetPointer() : nullptr;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLAbstractTransformsDisplayableManager::GetPolyDataByDisplayNodeID(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  const vtkInternal::Drawing* drawing = this->Internal->Find(displayNodeID);
  return drawing ? drawing->Drawn.GetPointer() : nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLAbstractTransformsDisplayableManager::HasDrawings() const
{
  return !this->Internal->Drawings.empty();
}

//----------------------------------------------------------------------------
int vtkKSDLAbstractTransformsDisplayableManager::GetNumberOfActors()
{
  this->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Drawings.size());
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::ColorByMagnitude(vtkMapper* mapper,
  vtkKSDLTransformDisplayNode* display)
{
  ColorMapperByMagnitude(mapper, display);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::ColorByMagnitude(vtkPolyDataMapper2D* mapper,
  vtkKSDLTransformDisplayNode* display)
{
  ColorMapperByMagnitude(mapper, display);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (IsTransformOrItsDisplay(node))
  {
    // Only requested, not done at once: adding many nodes need not redraw everything for each of
    // them.
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // Only transforms are observed by ObserveTransformDisplayNodes(), so only they are let go here;
  // a display node that is removed just brings a redraw.
  if (vtkKSDLTransformNode::SafeDownCast(node))
  {
    this->UnobserveNode(node);
  }
  if (IsTransformOrItsDisplay(node))
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::OnKSDLSceneEndClose()
{
  // Observations go before the update, which observes whatever transforms the scene still has. The
  // update runs at once here, so drawings of the closed scene do not wait for a render.
  this->UnobserveAllNodes();
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->RequestUpdateFromKSDLBeforeRender();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  // The view node's changes have their own handler, OnKSDLDisplayableNodeModifiedEvent(). Events
  // during the update come from the manager's own work and would request one update after another.
  if (caller == this->GetKSDLDisplayableNode() || this->UpdatingFromKSDL)
  {
    return;
  }
  this->TransformModified();
}

//----------------------------------------------------------------------------
std::vector<std::pair<vtkKSDLTransformNode*, vtkKSDLTransformDisplayNode*>>
vtkKSDLAbstractTransformsDisplayableManager::ObserveTransformDisplayNodes()
{
  std::vector<std::pair<vtkKSDLTransformNode*, vtkKSDLTransformDisplayNode*>> displays;
  vtkKSDLNode* viewNode = this->GetKSDLDisplayableNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  // UpdateFromKSDL() leans on this: a list that is not empty means there is a renderer, so it adds
  // props without testing again.
  if (!this->GetRenderer() || !viewNode || !scene || !viewNode->GetID())
  {
    return displays;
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
      if (auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetNthDisplayNode(i)))
      {
        // A transform with two transform display nodes gives two pairs with the same transform;
        // display nodes of other classes are skipped.
        displays.emplace_back(transform, display);
      }
    }
  }
  return displays;
}

//----------------------------------------------------------------------------
bool vtkKSDLAbstractTransformsDisplayableManager::IsShownInViewKind(vtkKSDLTransformDisplayNode*)
{
  // By default nothing is shown, so a derived class that draws must override this as well as
  // DrawDisplayNode().
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::DrawDisplayNode(vtkKSDLTransformDisplayNode*,
  vtkSmartPointer<vtkProp>&, vtkSmartPointer<vtkPolyData>&)
{
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractTransformsDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  // A nested call, for instance from an event raised while drawing, returns here; otherwise it
  // would clear the map the outer call is filling.
  if (this->UpdatingFromKSDL)
  {
    return;
  }
  this->UpdatingFromKSDL = true;
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Drawings)
  {
    if (renderer)
    {
      // Props leave the renderer before the map is cleared. The renderer holds its own references,
      // so a prop forgotten by the map first would stay on screen with nothing left to remove it
      // by.
      renderer->RemoveViewProp(entry.second.Prop);
    }
  }
  this->Internal->Drawings.clear();
  const auto displays = this->ObserveTransformDisplayNodes();
  if (!displays.empty())
  {
    // Called once per update, before the visibility tests below, so it can run even when no
    // display node turns out to be shown.
    this->PrepareDrawing();
  }
  const char* viewNodeID = this->GetKSDLDisplayableNode() ? this->GetKSDLDisplayableNode()->GetID() : nullptr;
  for (const auto& entry : displays)
  {
    vtkKSDLTransformDisplayNode* display = entry.second;
    if (!display->GetID() || !display->GetVisibility() || !this->IsShownInViewKind(display) ||
        !display->IsDisplayableInView(viewNodeID))
    {
      continue;
    }
    vtkInternal::Drawing drawing;
    this->DrawDisplayNode(display, drawing.Prop, drawing.Drawn);
    // DrawDisplayNode() leaves the prop null when it has nothing to draw; such a display node gets
    // no entry and is not counted by GetNumberOfActors().
    if (!drawing.Prop)
    {
      continue;
    }
    drawing.Prop->PickableOff();
    renderer->AddViewProp(drawing.Prop);
    this->Internal->Drawings[display->GetID()] = drawing;
  }
  this->UpdatingFromKSDL = false;
  this->RequestRender();
}
