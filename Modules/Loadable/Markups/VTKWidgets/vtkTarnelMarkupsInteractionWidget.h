#ifndef vtkTarnelMarkupsInteractionWidget_h
#define vtkTarnelMarkupsInteractionWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkKSDLAbstractWidget.h"

#include <vtkWrappingHints.h>

class vtkPolyData;
class vtkRenderer;
class vtkTarnelMarkupsWidget;

/// \brief The interaction handles of a markup in one view: they move,
/// rotate and resize the whole markup.
///
/// The handles are shown while the markup's display node has its handles
/// interactive (HandlesInteractive), in the kinds and components it asks
/// for (translation, rotation, scale; X, Y, Z and the view plane) and at
/// its handle size (InteractionHandleScale, a percentage of the view
/// height). They sit in the interaction frame of the markup (its centre and
/// axes, as its type defines them):
/// - translation: an arrow along each axis from the centre, dragged to move
///   the markup along that axis, and the centre itself, dragged to move it
///   in the plane of the view;
/// - rotation: a ring about each axis, dragged to turn the markup about that
///   axis through the centre (types that can turn);
/// - scale: the grips of the type (faces of a box, edges of a plane),
///   dragged to resize it (types that can be resized).
/// In a 3D view the handles are drawn in world coordinates; in a slice view
/// they are projected onto the slice, and only while the markup is seen in
/// the slice (a point of it in the slice, or a surface of it cut by it).
///
/// Each markups widget (vtkTarnelMarkupsWidget) owns the interaction widget
/// of its handles: the one made from the prototype registered for its
/// markups type with the markups logic, else a widget of this class. The
/// markups widget hands it its view, rebuilds it with itself, passes it the
/// picking and dragging of handles, and carries out what the type does
/// when the handles move it. Types that want other handles register a
/// subclass; CreateInstance makes the widgets of further views.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsInteractionWidget : public vtkKSDLAbstractWidget
{
public:
  static vtkTarnelMarkupsInteractionWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsInteractionWidget, vtkKSDLAbstractWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// A new widget of this one's class (the object factory's override of the
  /// class when there is one).
  VTK_NEWINSTANCE
  vtkTarnelMarkupsInteractionWidget* CreateInstance() const override;

  /// The markups widget whose markup the handles move (not held: the
  /// markups widget owns its interaction widget and sets itself here).
  void SetMarkupsWidget(vtkTarnelMarkupsWidget* markupsWidget);
  vtkTarnelMarkupsWidget* GetMarkupsWidget() const;

  /// The view's renderer: the handles' props are added to it; a null
  /// renderer removes them.
  void SetRenderer(vtkRenderer* renderer) override;
  vtkRenderer* GetRenderer() const override;

  /// Rebuilds the handles from the markup, its display node and the view
  /// (the markups widget calls it after each of its own rebuilds and camera
  /// changes). Without a markup shown in the view, no handle is drawn.
  virtual void UpdateFromKSDL();

  /// The handle nearest to the display position \a position within picking
  /// distance: its component type (vtkTarnelMarkupsWidget::Components),
  /// index (axis 0..2, 3 for the view plane; grips for scaling) and the
  /// squared display distance. False when no handle is near.
  bool FindComponent(const double position[2], int& componentType, int& componentIndex, double& distance2);

  /// The handle drawn highlighted (the one under the mouse); type 0 for
  /// none. Drawn at the next rebuild.
  void SetActiveComponent(int componentType, int componentIndex);

  /// Starts dragging handle \a componentIndex of kind \a componentType at
  /// display position \a position. False when the markup cannot be moved
  /// (locked list, nothing placed) or it is no handle kind.
  virtual bool StartInteraction(int componentType, int componentIndex, const double position[2]);
  /// Follows the mouse to \a position: the markup moves, turns or is resized
  /// by what the mouse did since the last position.
  virtual void ContinueInteraction(const double position[2]);
  virtual void EndInteraction();
  bool IsInteracting() const;

  /// Number of handles drawn now.
  int GetNumberOfHandles() const;
  /// World position of the grip of a drawn handle (the tip of an arrow, the
  /// point of a ring halfway between the other two axes, a scale grip);
  /// false when no such handle is drawn.
  bool GetHandlePosition(int componentType, int componentIndex, double world[3]) const;
  /// The drawn handle lines (world in 3D views, XY pixels in slice views),
  /// empty while no handle is drawn.
  vtkPolyData* GetHandlePolyData();

protected:
  vtkTarnelMarkupsInteractionWidget();
  ~vtkTarnelMarkupsInteractionWidget() override;

  class vtkInternal;
  vtkInternal* Internal;

private:
  vtkTarnelMarkupsInteractionWidget(const vtkTarnelMarkupsInteractionWidget&) = delete;
  void operator=(const vtkTarnelMarkupsInteractionWidget&) = delete;
};

#endif
