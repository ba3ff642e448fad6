/*
 * Puts a draggable plane widget in the 3D view for slice nodes that ask for one and keeps plane
 * and slice equal in both directions. Scene and node events lead to UpdateWidget, which creates,
 * repositions or drops the widget to match the node. A user's drag comes back through
 * WidgetCallback to UpdateSliceNodeFromWidget, which writes the plane into the node. Two maps in
 * the internal class link nodes and widgets, and the UpdatingNode flag stops a drag from feeding
 * back into the widget that caused it.
 */
#include "vtkKSDLThreeDReformatDisplayableManager.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImplicitPlaneRepresentation.h>
#include <vtkImplicitPlaneWidget2.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <map>

vtkStandardNewMacro(vtkKSDLThreeDReformatDisplayableManager);

// The two maps mirror each other: UpdateWidget fills both and RemoveWidget erases from both.
// Widgets owns the plane widgets; Nodes is the reverse lookup for callbacks and holds its slice
// nodes weakly, so it does not keep a node alive.
class vtkKSDLThreeDReformatDisplayableManager::vtkInternal
{
public:
  std::map<vtkKSDLSliceNode*, vtkSmartPointer<vtkImplicitPlaneWidget2>> Widgets;
  std::map<vtkImplicitPlaneWidget2*, vtkWeakPointer<vtkKSDLSliceNode>> Nodes;
  vtkNew<vtkCallbackCommand> WidgetCommand;
  // True while UpdateSliceNodeFromWidget writes to a node, so that ProcessKSDLNodesEvents ignores
  // the events this raises.
  bool UpdatingNode = false;
};

//----------------------------------------------------------------------------
vtkKSDLThreeDReformatDisplayableManager::vtkKSDLThreeDReformatDisplayableManager()
  : Internal(new vtkInternal)
{
  // The command holds a plain pointer to this manager, which is why the destructor detaches the
  // command and clears the pointer.
  this->Internal->WidgetCommand->SetClientData(this);
  this->Internal->WidgetCommand->SetCallback(&vtkKSDLThreeDReformatDisplayableManager::WidgetCallback);
}

//----------------------------------------------------------------------------
vtkKSDLThreeDReformatDisplayableManager::~vtkKSDLThreeDReformatDisplayableManager()
{
  for (auto& entry : this->Internal->Widgets)
  {
    // The observer goes first, so that nothing the widget raises while being switched off can
    // reach a manager that is half destroyed.
    entry.second->RemoveObserver(this->Internal->WidgetCommand);
    entry.second->Off();
  }
  this->Internal->WidgetCommand->SetClientData(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkImplicitPlaneWidget2* vtkKSDLThreeDReformatDisplayableManager::GetWidget(vtkKSDLSliceNode* sliceNode) const
{
  // find rather than operator[], which would insert an empty entry for an unknown node.
  auto it = this->Internal->Widgets.find(sliceNode);
  return it == this->Internal->Widgets.end() ? nullptr : it->second.GetPointer();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  // RemoveWidget erases the entry it is given, so the loop takes the first one afresh each time
  // instead of advancing an iterator that has become invalid.
  while (!this->Internal->Widgets.empty())
  {
    this->RemoveWidget(this->Internal->Widgets.begin()->first);
  }
  // Observations are dropped here and set up again per node by UpdateWidget, so nodes of a
  // previous scene are no longer followed.
  this->UnobserveAllNodes();
  if (vtkKSDLScene* scene = this->GetKSDLScene())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLSliceNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      this->UpdateWidget(vtkKSDLSliceNode::SafeDownCast(node));
    }
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    this->UpdateWidget(sliceNode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    this->RemoveWidget(sliceNode);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(caller))
  {
    // During a drag the widget already shows the new plane; placing it again from the node would
    // interfere with the interaction in progress.
    if (!this->Internal->UpdatingNode)
    {
      this->UpdateWidget(sliceNode);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::RemoveWidget(vtkKSDLSliceNode* sliceNode)
{
  auto it = this->Internal->Widgets.find(sliceNode);
  if (it == this->Internal->Widgets.end())
  {
    return;
  }
  it->second->RemoveObserver(this->Internal->WidgetCommand);
  it->second->Off();
  it->second->SetInteractor(nullptr);
  // The reverse entry has to go first: its key is read through the iterator, and the erase below
  // invalidates that and drops the map's reference to the widget.
  this->Internal->Nodes.erase(it->second.GetPointer());
  this->Internal->Widgets.erase(it);
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::UpdateWidget(vtkKSDLSliceNode* sliceNode)
{
  vtkRenderer* renderer = this->GetRenderer();
  vtkRenderWindowInteractor* interactor = this->GetInteractor();
  if (!sliceNode || !renderer)
  {
    return;
  }
  // Observed before the visibility test, so a node whose widget is hidden still reports the change
  // that shows it.
  this->ObserveNode(sliceNode);
  // A view that is not in the layout has no handle in the 3D views.
  if (!sliceNode->GetWidgetVisible() || !sliceNode->IsMappedInLayout() || !interactor)
  {
    // A render is requested only if a widget really disappears; events of nodes without one cost
    // nothing here.
    if (this->GetWidget(sliceNode))
    {
      this->RemoveWidget(sliceNode);
      this->RequestRender();
    }
    return;
  }
  vtkImplicitPlaneWidget2* widget = this->GetWidget(sliceNode);
  if (!widget)
  {
    vtkNew<vtkImplicitPlaneWidget2> newWidget;
    vtkNew<vtkImplicitPlaneRepresentation> representation;
    representation->SetPlaceFactor(1.0);
    representation->OutsideBoundsOn();
    representation->ScaleEnabledOff();
    representation->SetDrawPlane(true);
    newWidget->SetRepresentation(representation);
    newWidget->SetInteractor(interactor);
    newWidget->SetCurrentRenderer(renderer);
    // InteractionEvent comes from the user's handling of the widget, so the SetOrigin and
    // SetNormal calls further down do not trigger the callback.
    newWidget->AddObserver(vtkCommand::InteractionEvent, this->Internal->WidgetCommand);
    widget = newWidget;
    // This map entry keeps the widget alive once newWidget goes out of scope, so the plain pointer
    // stays valid below.
    this->Internal->Widgets[sliceNode] = newWidget.GetPointer();
    this->Internal->Nodes[widget] = sliceNode;
  }
  auto* representation = vtkImplicitPlaneRepresentation::SafeDownCast(widget->GetRepresentation());
  // Plane of the slice: centre of its field of view, its normal.
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  const double* fov = sliceNode->GetFieldOfView();
  double origin[3];
  double normal[3];
  for (int i = 0; i < 3; ++i)
  {
    // Column 3 of SliceToRAS is the position of the slice's centre and column 2 its normal.
    origin[i] = sliceToRAS->GetElement(i, 3);
    normal[i] = sliceToRAS->GetElement(i, 2);
  }
  // The box is a cube around the centre, sized by the longer side of the field of view, so its
  // size does not depend on the slice's orientation. For a 200 x 100 field of view centred at (10,
  // 0, 0), half is 100 and the bounds are -90..110, -100..100 and -100..100.
  const double half = 0.5 * std::max(fov[0], fov[1]);
  double bounds[6] = { origin[0] - half, origin[0] + half, origin[1] - half, origin[1] + half, origin[2] - half,
    origin[2] + half };
  representation->PlaceWidget(bounds);
  representation->SetOrigin(origin);
  representation->SetNormal(normal);
  // Keeps the user from dragging the outline box itself; the plane and its normal remain the
  // handles.
  representation->SetOutlineTranslation(false);
  representation->SetDrawOutline(sliceNode->GetWidgetOutlineVisible());
  representation->GetOutlineProperty()->SetColor(sliceNode->GetLayoutColor());
  representation->GetNormalProperty()->SetColor(sliceNode->GetLayoutColor());
  representation->GetPlaneProperty()->SetOpacity(0.15);
  representation->GetPlaneProperty()->SetColor(sliceNode->GetLayoutColor());
  widget->On();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::UpdateSliceNodeFromWidget(vtkImplicitPlaneWidget2* widget)
{
  // An unknown widget, or one whose node has been deleted and left the weak pointer null, is
  // ignored.
  auto it = this->Internal->Nodes.find(widget);
  if (it == this->Internal->Nodes.end() || !it->second)
  {
    return;
  }
  vtkKSDLSliceNode* sliceNode = it->second;
  auto* representation = vtkImplicitPlaneRepresentation::SafeDownCast(widget->GetRepresentation());
  double origin[3];
  double normal[3];
  representation->GetOrigin(origin);
  representation->GetNormal(normal);
  // Normalize returns the length before scaling; zero means the normal gives no direction, and the
  // slice keeps its plane.
  if (vtkMath::Normalize(normal) == 0.0)
  {
    return;
  }
  // Keep the slice's in-plane X axis as close as possible to the current one.
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  // Takes the current X axis (column 0) and removes its part along the new normal. With t = (1, 0,
  // 0) and normal (0.6, 0, 0.8), along is 0.6, t becomes (0.64, 0, -0.48) and, normalized, (0.8,
  // 0, -0.6), which is perpendicular to the normal.
  double t[3] = { sliceToRAS->GetElement(0, 0), sliceToRAS->GetElement(1, 0), sliceToRAS->GetElement(2, 0) };
  const double along = vtkMath::Dot(t, normal);
  for (int i = 0; i < 3; ++i)
  {
    t[i] -= along * normal[i];
  }
  // When the new normal is parallel to the old X axis almost nothing is left of t, and its
  // direction would be rounding noise. A perpendicular of the normal replaces it.
  if (vtkMath::Normalize(t) < 1e-6)
  {
    double unused[3];
    vtkMath::Perpendiculars(normal, t, unused, 0.0);
  }
  // The flag must enclose both calls, since either may raise node events that arrive before it
  // returns.
  this->Internal->UpdatingNode = true;
  sliceNode->SetSliceToRASByNTP(normal[0], normal[1], normal[2], t[0], t[1], t[2], origin[0], origin[1], origin[2], 0);
  sliceNode->UpdateMatrices();
  this->Internal->UpdatingNode = false;
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDReformatDisplayableManager::WidgetCallback(vtkObject* caller, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<vtkKSDLThreeDReformatDisplayableManager*>(clientData);
  // The pointer is null once the destructor has cleared the client data.
  if (self)
  {
    self->UpdateSliceNodeFromWidget(vtkImplicitPlaneWidget2::SafeDownCast(caller));
  }
}
