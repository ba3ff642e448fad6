#ifndef vtkKSDLViewInteractorStyle_h
#define vtkKSDLViewInteractorStyle_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkInteractorStyle.h>
#include <vtkWeakPointer.h>

class vtkKSDLAbstractDisplayableManager;
class vtkKSDLDisplayableManagerGroup;

/// Base of the views' interactor styles. Every mouse, wheel and key event
/// goes first to the view's displayable managers: the managers that can
/// process it are asked for their distance, and the closest one gets it.
/// Only when no manager consumes the event does the style act itself
/// (OnXxx in subclasses through the protected hooks).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLViewInteractorStyle : public vtkInteractorStyle
{
public:
  static vtkKSDLViewInteractorStyle* New();
  vtkTypeMacro(vtkKSDLViewInteractorStyle, vtkInteractorStyle);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void SetDisplayableManagers(vtkKSDLDisplayableManagerGroup* group);
  vtkKSDLDisplayableManagerGroup* GetDisplayableManagers() const;

  void OnMouseMove() override;
  void OnEnter() override;
  void OnLeave() override;
  void OnLeftButtonDown() override;
  void OnLeftButtonUp() override;
  void OnLeftButtonDoubleClick() override;
  void OnMiddleButtonDown() override;
  void OnMiddleButtonUp() override;
  void OnRightButtonDown() override;
  void OnRightButtonUp() override;
  void OnMouseWheelForward() override;
  void OnMouseWheelBackward() override;
  void OnKeyPress() override;
  void OnKeyRelease() override;
  void OnChar() override;

  /// Offer \a eventId to the managers; true when one consumed it.
  virtual bool DelegateInteractionEventToDisplayableManagers(unsigned long eventId);

  /// The manager that consumed the last delegated event (null if none).
  vtkKSDLAbstractDisplayableManager* GetFocusedDisplayableManager() const;

protected:
  vtkKSDLViewInteractorStyle();
  ~vtkKSDLViewInteractorStyle() override;

  /// The style's own behaviour when no manager took the event.
  virtual void OnMouseMoveDefault() {}
  virtual void OnLeftButtonDownDefault() {}
  virtual void OnLeftButtonUpDefault() {}
  virtual void OnMiddleButtonDownDefault() {}
  virtual void OnMiddleButtonUpDefault() {}
  virtual void OnRightButtonDownDefault() {}
  virtual void OnRightButtonUpDefault() {}
  virtual void OnMouseWheelForwardDefault() {}
  virtual void OnMouseWheelBackwardDefault() {}
  virtual void OnKeyPressDefault() {}
  virtual void OnCharDefault() {}

  /// Find the renderer under the event and remember it (CurrentRenderer).
  bool FindPokedRendererAtEvent();

  /// The world position shown at display position (\a x, \a y); false
  /// where the view cannot tell (the base class).
  virtual bool GetWorldPositionAtDisplayPosition(int x, int y, double world[3]);

  /// Asks the application logic for the view's context menu at the event
  /// position (ApplicationLogicShowViewContextMenuEvent, with the view node,
  /// display and world positions as vtkKSDLInteractionEventData).
  void ShowViewContextMenuAtEvent();

  vtkWeakPointer<vtkKSDLDisplayableManagerGroup> DisplayableManagers;
  vtkWeakPointer<vtkKSDLAbstractDisplayableManager> FocusedDisplayableManager;

  /// Where the right button went down, and whether a manager took that.
  int RightButtonPressPosition[2] = { 0, 0 };
  bool RightButtonPressConsumed = false;

private:
  vtkKSDLViewInteractorStyle(const vtkKSDLViewInteractorStyle&) = delete;
  void operator=(const vtkKSDLViewInteractorStyle&) = delete;
};

#endif
