#ifndef vtkKSDLSliceViewInteractorStyle_h
#define vtkKSDLSliceViewInteractorStyle_h

#include "vtkKSDLViewInteractorStyle.h"

#include <vtkActor2D.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLSliceLogic;
class vtkMatrix4x4;

/// Mouse and key interaction of slice views, after the displayable managers
/// had their chance:
/// - wheel (and the Up/Down arrow keys): next/previous slice, one slice
///   spacing of the slice logic, within the offset range of the volumes;
/// - left drag: window (horizontal: right widens) and level (vertical: up
///   lowers the level, brightening the image) of the background volume;
/// - right drag: zoom (up zooms in) around the view centre;
/// - middle drag (or shift + left drag): pan, the image follows the mouse;
/// - shift + move (no button): the crosshair goes to the point under the
///   mouse and, as the crosshair's behaviour asks, the other slice views of
///   the view group jump there.
/// The edits go through the slice logic's interaction brackets so linked
/// views follow. Every move also gives the crosshair node the cursor
/// position under the mouse (invalid once the mouse leaves the view), which
/// is what the data probe reads.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLSliceViewInteractorStyle : public vtkKSDLViewInteractorStyle
{
public:
  static vtkKSDLSliceViewInteractorStyle* New();
  vtkTypeMacro(vtkKSDLSliceViewInteractorStyle, vtkKSDLViewInteractorStyle);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void SetSliceLogic(vtkKSDLSliceLogic* sliceLogic);
  vtkKSDLSliceLogic* GetSliceLogic() const;

  /// Move the slice by \a steps slice spacings (clamped to the offset range).
  void MoveSlice(int steps);
  /// Scale the field of view by \a factor (below 1 zooms in) about the
  /// point under the mouse, which stays where it is. Ctrl + wheel forward
  /// zooms in by WheelZoomFactor, backward out.
  void ZoomAtEvent(double factor);
  static constexpr double WheelZoomFactor = 1.2;

  enum Action
  {
    NoAction = 0,
    WindowLevelAction,
    ZoomAction,
    PanAction,
    /// Window/level from the voxels of a rectangle dragged in the view
    /// (window/level mouse mode with a region mode of vtkKSDLWindowLevelWidget).
    WindowLevelRegionAction
  };
  vtkGetMacro(Action, int);

  void OnMouseMove() override;
  void OnLeave() override;

  /// The RAS position under the display position (x, y) of the view and
  /// the light-box pane it is in; false without a slice node.
  bool GetRASAtDisplayPosition(int x, int y, double ras[3], int& pane);

protected:
  vtkKSDLSliceViewInteractorStyle();
  ~vtkKSDLSliceViewInteractorStyle() override;

  void OnMouseMoveDefault() override;
  void OnLeftButtonDownDefault() override;
  void OnLeftButtonUpDefault() override;
  void OnMiddleButtonDownDefault() override;
  void OnMiddleButtonUpDefault() override;
  void OnRightButtonDownDefault() override;
  void OnRightButtonUpDefault() override;
  /// The RAS position under (\a x, \a y) on the slice.
  bool GetWorldPositionAtDisplayPosition(int x, int y, double world[3]) override;
  void OnMouseWheelForwardDefault() override;
  void OnMouseWheelBackwardDefault() override;
  void OnKeyPressDefault() override;

  /// Shift + move: the crosshair to the mouse, other slices jump to it.
  void MoveCrosshairToEvent();
  /// The cursor position of the scene's crosshair node follows the mouse.
  void UpdateCursorPosition();

  void StartAction(int action);
  void EndAction();
  /// The region mode of the window/level mouse mode (a
  /// vtkKSDLWindowLevelWidget mode), or -1 when window/level is not set by
  /// a region.
  int GetWindowLevelRegionMode();
  /// The dragged region in display coordinates (x0, y0, x1, y1).
  void GetWindowLevelRegion(int region[4]);
  /// Sets the background's window and level from the range of its voxels
  /// under the dragged region; false when the region holds none.
  bool ApplyWindowLevelRegion();
  void UpdateRegionFeedback();
  vtkKSDLScalarVolumeDisplayNode* GetBackgroundDisplayNode();

  int Action = NoAction;
  int RegionMode = -1;
  vtkNew<vtkActor2D> RegionActor;
  int StartPosition[2] = { 0, 0 };
  double StartWindow = 0.0;
  double StartLevel = 0.0;
  double StartFieldOfView[3] = { 0.0, 0.0, 0.0 };
  vtkSmartPointer<vtkMatrix4x4> StartSliceToRAS;
  vtkSmartPointer<vtkMatrix4x4> StartXYToRAS;
  vtkSmartPointer<vtkKSDLSliceLogic> SliceLogic;

private:
  vtkKSDLSliceViewInteractorStyle(const vtkKSDLSliceViewInteractorStyle&) = delete;
  void operator=(const vtkKSDLSliceViewInteractorStyle&) = delete;
};

#endif
