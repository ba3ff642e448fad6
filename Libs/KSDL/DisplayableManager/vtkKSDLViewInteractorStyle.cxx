/*
 * Routes the events of a view: displayable managers get the first chance, and the style's own
 * default action runs if none takes the event. The managers that can handle an event compete by
 * distance, and only the closest one is asked to process it. If it accepts, it is remembered as
 * the focused manager. The right button needs extra state from press to release, because an
 * untaken click opens the view's context menu while a drag does not.
 */
#include "vtkKSDLViewInteractorStyle.h"

#include "vtkKSDLAbstractDisplayableManager.h"
#include "vtkKSDLDisplayableManagerGroup.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLInteractionEventData.h>

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cstdlib>
#include <limits>

vtkStandardNewMacro(vtkKSDLViewInteractorStyle);

//----------------------------------------------------------------------------
vtkKSDLViewInteractorStyle::vtkKSDLViewInteractorStyle() = default;

//----------------------------------------------------------------------------
vtkKSDLViewInteractorStyle::~vtkKSDLViewInteractorStyle() = default;

//----------------------------------------------------------------------------
void vtkKSDLViewInteractorStyle::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLViewInteractorStyle::SetDisplayableManagers(vtkKSDLDisplayableManagerGroup* group)
{
  this->DisplayableManagers = group;
  // The focused manager came from the previous group, so it must not be kept with the new one.
  this->FocusedDisplayableManager = nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* vtkKSDLViewInteractorStyle::GetDisplayableManagers() const
{
  return this->DisplayableManagers;
}

//----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* vtkKSDLViewInteractorStyle::GetFocusedDisplayableManager() const
{
  // Reflects the last delegated event: null when no manager took it, even if one had taken the
  // event before.
  return this->FocusedDisplayableManager;
}

//----------------------------------------------------------------------------
bool vtkKSDLViewInteractorStyle::FindPokedRendererAtEvent()
{
  if (!this->Interactor)
  {
    return false;
  }
  const int* position = this->Interactor->GetEventPosition();
  this->FindPokedRenderer(position[0], position[1]);
  // When no renderer is found under the pointer, the group's own renderer stands in, so the result
  // is false only if that is missing too.
  if (!this->CurrentRenderer && this->DisplayableManagers)
  {
    this->SetCurrentRenderer(this->DisplayableManagers->GetRenderer());
  }
  return this->CurrentRenderer != nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLViewInteractorStyle::DelegateInteractionEventToDisplayableManagers(unsigned long eventId)
{
  vtkKSDLDisplayableManagerGroup* group = this->DisplayableManagers;
  if (!group)
  {
    this->FocusedDisplayableManager = nullptr;
    return false;
  }
  vtkKSDLAbstractDisplayableManager* closest = nullptr;
  double closestDistance2 = std::numeric_limits<double>::max();
  for (int i = 0; i < group->GetDisplayableManagerCount(); ++i)
  {
    vtkKSDLAbstractDisplayableManager* manager = group->GetNthDisplayableManager(i);
    // Reset for each manager, so one that accepts without giving a distance counts as the farthest
    // and does not inherit its predecessor's value.
    double distance2 = std::numeric_limits<double>::max();
    // The first manager that can handle the event is accepted at any distance, even the maximum.
    // After that only a strictly smaller distance wins, so ties go to the earlier manager:
    // distances 9, 4, 4 select the second.
    if (manager && manager->CanProcessInteractionEvent(eventId, distance2) &&
        (!closest || distance2 < closestDistance2))
    {
      closest = manager;
      closestDistance2 = distance2;
    }
  }
  if (!closest)
  {
    this->FocusedDisplayableManager = nullptr;
    return false;
  }
  // If the closest manager declines after all, the next closest is not tried; the event goes to
  // the caller's fallback.
  const bool consumed = closest->ProcessInteractionEvent(eventId);
  this->FocusedDisplayableManager = consumed ? closest : nullptr;
  return consumed;
}

// Defines one event handler: managers first, then the fallback expression. Events without a
// default action pass (void)0, which makes the fallback do nothing.
#define KSDL_STYLE_DELEGATE(method, eventId, fallback)                \
  void vtkKSDLViewInteractorStyle::method()                           \
  {                                                                   \
    if (this->DelegateInteractionEventToDisplayableManagers(eventId)) \
    {                                                                 \
      return;                                                         \
    }                                                                 \
    fallback;                                                         \
  }

// The right button is not in this list, since its handlers below have to remember the press.
KSDL_STYLE_DELEGATE(OnMouseMove, vtkCommand::MouseMoveEvent, this->OnMouseMoveDefault())
KSDL_STYLE_DELEGATE(OnLeftButtonDown, vtkCommand::LeftButtonPressEvent, this->OnLeftButtonDownDefault())
KSDL_STYLE_DELEGATE(OnLeftButtonUp, vtkCommand::LeftButtonReleaseEvent, this->OnLeftButtonUpDefault())
KSDL_STYLE_DELEGATE(OnLeftButtonDoubleClick, vtkCommand::LeftButtonDoubleClickEvent, (void)0)
KSDL_STYLE_DELEGATE(OnMiddleButtonDown, vtkCommand::MiddleButtonPressEvent, this->OnMiddleButtonDownDefault())
KSDL_STYLE_DELEGATE(OnMiddleButtonUp, vtkCommand::MiddleButtonReleaseEvent, this->OnMiddleButtonUpDefault())
KSDL_STYLE_DELEGATE(OnMouseWheelForward, vtkCommand::MouseWheelForwardEvent, this->OnMouseWheelForwardDefault())
KSDL_STYLE_DELEGATE(OnMouseWheelBackward, vtkCommand::MouseWheelBackwardEvent, this->OnMouseWheelBackwardDefault())
KSDL_STYLE_DELEGATE(OnKeyPress, vtkCommand::KeyPressEvent, this->OnKeyPressDefault())
KSDL_STYLE_DELEGATE(OnKeyRelease, vtkCommand::KeyReleaseEvent, (void)0)
KSDL_STYLE_DELEGATE(OnChar, vtkCommand::CharEvent, this->OnCharDefault())
KSDL_STYLE_DELEGATE(OnEnter, vtkCommand::EnterEvent, (void)0)
KSDL_STYLE_DELEGATE(OnLeave, vtkCommand::LeaveEvent, (void)0)

//----------------------------------------------------------------------------
void vtkKSDLViewInteractorStyle::OnRightButtonDown()
{
  if (this->Interactor)
  {
    // Recorded whoever takes the press, as the release handler measures the pointer's movement
    // from here.
    this->Interactor->GetEventPosition(this->RightButtonPressPosition);
  }
  // Kept until the release: a press that a manager took must not end in the view's menu, even if
  // no manager takes the release.
  this->RightButtonPressConsumed =
    this->DelegateInteractionEventToDisplayableManagers(vtkCommand::RightButtonPressEvent);
  if (!this->RightButtonPressConsumed)
  {
    this->OnRightButtonDownDefault();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewInteractorStyle::OnRightButtonUp()
{
  // A release taken by a manager ends here, with neither the default action nor the menu.
  if (this->DelegateInteractionEventToDisplayableManagers(vtkCommand::RightButtonReleaseEvent))
  {
    return;
  }
  // Runs before the menu is opened, so the default handling of the button is finished by then.
  this->OnRightButtonUpDefault();
  // A click (the pointer kept still) that no manager took opens the view's
  // own menu; a drag zooms.
  const int* position = this->Interactor ? this->Interactor->GetEventPosition() : nullptr;
  // In pixels, for each axis separately. After a press at (100, 100), a release at (102, 98) still
  // counts as a click, while one at (103, 100) is a drag.
  const int tolerance = 2;
  if (!this->RightButtonPressConsumed && position &&
      std::abs(position[0] - this->RightButtonPressPosition[0]) <= tolerance &&
      std::abs(position[1] - this->RightButtonPressPosition[1]) <= tolerance)
  {
    this->ShowViewContextMenuAtEvent();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLViewInteractorStyle::GetWorldPositionAtDisplayPosition(int vtkNotUsed(x), int vtkNotUsed(y),
  double vtkNotUsed(world)[3])
{
  // Reports that no world position is known and leaves the output untouched.
  // ShowViewContextMenuAtEvent then marks the position in its event as invalid.
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLViewInteractorStyle::ShowViewContextMenuAtEvent()
{
  vtkKSDLDisplayableManagerGroup* group = this->DisplayableManagers;
  vtkKSDLApplicationLogic* appLogic = group ? group->GetKSDLApplicationLogic() : nullptr;
  // The menu is requested through the application logic, so without a group, its logic or an
  // interactor nothing happens.
  if (!appLogic || !this->Interactor)
  {
    return;
  }
  const int* position = this->Interactor->GetEventPosition();
  vtkNew<vtkKSDLInteractionEventData> eventData;
  // The cast gives null if the group's node is not a view node, so receivers should check it.
  eventData->SetViewNode(vtkKSDLAbstractViewNode::SafeDownCast(group->GetKSDLDisplayableNode()));
  eventData->SetDisplayPosition(position[0], position[1]);
  double world[3] = { 0.0, 0.0, 0.0 };
  // The zeros in world are only a starting value. They are passed on solely when the lookup
  // succeeds, so the origin is not mistaken for a picked point.
  if (this->GetWorldPositionAtDisplayPosition(position[0], position[1], world))
  {
    eventData->SetWorldPosition(world);
  }
  else
  {
    eventData->SetWorldPositionInvalid();
  }
  // Observers run during this call. The event data is released when the method returns, so an
  // observer that needs it longer has to take its own reference or copy the values.
  appLogic->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
}
