#ifndef vtkKSDLLinearTransformsDisplayableManager_h
#define vtkKSDLLinearTransformsDisplayableManager_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include "vtkKSDLAbstractTransformsDisplayableManager.h"

class vtkPolyData;

/// \brief The interaction handles of transforms, in slice and 3D views.
///
/// For every transform whose transform display node has its editor shown
/// (editor visibility on, and on for this kind of view: the 3D editor
/// visibility in 3D views, the slice one in slice views) and is displayable
/// in the view, and whose transform to world is linear, handles are drawn at
/// the transform's center of transformation (in world coordinates), along
/// the axes the transform gives its children:
/// - translation: an arrow along each axis, and a point at the center that
///   moves the transform in the view plane;
/// - rotation: a ring about each axis, and one about the view direction;
/// - scaling: a point beyond the tip of each axis.
/// Each kind is shown while it is enabled for the kind of view, each
/// component (X, Y, Z, view plane) while the display node shows it. The
/// size is the display node's interaction size, a percentage of the view
/// height. In slice views the handles are projected onto the slice; rings
/// seen edge-on and arrows seen end-on are left out there.
///
/// Dragging a handle with the left mouse button moves, turns or scales the
/// transform in world coordinates (about the center shown) by writing its
/// matrix to parent; hovering a handle highlights it. The one manager
/// serves both kinds of view.
class VTKTARNELTRANSFORMSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLLinearTransformsDisplayableManager
  : public vtkKSDLAbstractTransformsDisplayableManager
{
public:
  static vtkKSDLLinearTransformsDisplayableManager* New();
  vtkTypeMacro(vtkKSDLLinearTransformsDisplayableManager, vtkKSDLAbstractTransformsDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Kinds of handle (the numbers the subject hierarchy's handle actions
  /// and the markups handles use too).
  enum HandleTypes
  {
    HandleNone = 0,
    HandleRotation = 5,
    HandleTranslation = 6,
    HandleScale = 7
  };

  void UpdateFromKSDL() override;

  bool CanProcessInteractionEvent(unsigned long eventId, double& closestDistance2) override;
  bool ProcessInteractionEvent(unsigned long eventId) override;

  /// Number of transform display nodes whose handles this view shows.
  int GetNumberOfEditors();
  /// Display position (the interactor's pixels) of the grip of a handle of
  /// \a displayNodeID: the tip of an arrow, the center point, the grip of a
  /// ring, a scale point. False when that handle is not shown here.
  bool GetHandleDisplayPosition(const char* displayNodeID, int type, int component, double position[2]);
  /// What the handles of \a displayNodeID draw: lines and points, world
  /// coordinates in 3D views, slice XY pixels in slice views (null when
  /// none are shown here).
  vtkPolyData* GetHandlePolyData(const char* displayNodeID);
  /// The handle under the mouse (type HandleNone when none).
  int GetHighlightedHandleType();
  int GetHighlightedHandleComponent();
  /// Whether a handle is being dragged.
  bool IsDragging();

protected:
  vtkKSDLLinearTransformsDisplayableManager();
  ~vtkKSDLLinearTransformsDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  /// A change of a drag's own is laid out again before the render; others
  /// bring an update.
  void TransformModified() override;

private:
  vtkKSDLLinearTransformsDisplayableManager(const vtkKSDLLinearTransformsDisplayableManager&) = delete;
  void operator=(const vtkKSDLLinearTransformsDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
