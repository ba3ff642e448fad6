#ifndef vtkKSDLMarkupsDisplayableManager_h
#define vtkKSDLMarkupsDisplayableManager_h

#include "vtkTarnelMarkupsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractDisplayableManager.h>

class vtkKSDLInteractionNode;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkKSDLSelectionNode;
class vtkTarnelMarkupsWidget;

/// \brief Draws the markups of the scene in a slice or 3D view and lets the
/// mouse place and edit them there.
///
/// The same class serves both kinds of view. For each markups display node
/// shown in the view it makes the widget of the node's markups type (from
/// the prototypes the markups logic keeps, with the interaction-handle
/// widget registered for the type or else the default handles; the
/// built-in widgets without a logic) and keeps it in step with the node, its display node, its parent
/// transforms, the view (slice position, camera) and the scene.
///
/// Mouse and keys, as the view's interactor style hands them over:
/// - place mode (interaction node mode Place, a markups class as the
///   selection node's active place node class): moving the mouse shows the
///   next point of the active place node under it (position status
///   preview: lines and measurements follow it); a left click defines it,
///   in a slice view at the slice position under the mouse, in a 3D view on
///   the surface or volume under the mouse (snap to visible surface) or on
///   the plane through the focal point facing the camera. The next point
///   fills the first undefined or preview point from the list's placement
///   start index, else it is appended. Without an active node, or when the
///   active node is complete and placing is persistent, a new node of the
///   class is made. A list that is complete, or a point list after one point
///   when placing is not persistent, ends the placement (the interaction
///   node then goes back to view transform unless persistent); an open or
///   closed curve takes points until placing stops. Escape stops placing; points added for the preview and not placed are removed when
///   place mode ends;
/// - otherwise the part under the mouse is highlighted (control point,
///   line, handle); a left drag moves a control point, the whole markup
///   (its lines or body) or applies a handle; locked lists and locked points
///   do not move; a right click on a markup asks its display node for the
///   view context menu (MenuEvent with a vtkKSDLInteractionEventData); the
///   Delete key removes the point under the mouse (clears its position for
///   lists of fixed size).
class VTKTARNELMARKUPSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLMarkupsDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
{
public:
  static vtkKSDLMarkupsDisplayableManager* New();
  vtkTypeMacro(vtkKSDLMarkupsDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  bool CanProcessInteractionEvent(unsigned long eventId, double& closestDistance2) override;
  bool ProcessInteractionEvent(unsigned long eventId) override;

  /// Whether the view is a slice view.
  bool Is2D() const;
  /// The widget drawing \a displayNode in this view, or null.
  vtkTarnelMarkupsWidget* GetWidget(vtkKSDLMarkupsDisplayNode* displayNode) const;
  int GetNumberOfWidgets() const;

  /// The node that a click in place mode puts a point into: the selection
  /// node's active place node when it is a markups node of the active place
  /// class that takes another point; with \a create, a new node of the
  /// class (through the markups logic) when there is none or it is full.
  vtkKSDLMarkupsNode* GetPlaceNode(bool create);
  /// Whether the view is placing points now (place mode for a markups class).
  bool IsPlacing();

  /// The world position a click at display \a position places (slice views:
  /// the slice position of that pixel; 3D views: the picked surface, or the
  /// focal plane).
  bool GetPlacePosition(const int position[2], double world[3]);

protected:
  vtkKSDLMarkupsDisplayableManager();
  ~vtkKSDLMarkupsDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLMarkupsDisplayableManager(const vtkKSDLMarkupsDisplayableManager&) = delete;
  void operator=(const vtkKSDLMarkupsDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

/// Enters the markups displayable manager into the displayable manager class
/// registry (done once when the library loads; further calls do nothing).
extern "C" VTKTARNELMARKUPSMODULEKSDLDISPLAYABLEMANAGER_EXPORT void
vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct();

#endif
