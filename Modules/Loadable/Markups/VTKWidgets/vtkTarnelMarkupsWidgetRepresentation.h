#ifndef vtkTarnelMarkupsWidgetRepresentation_h
#define vtkTarnelMarkupsWidgetRepresentation_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkKSDLAbstractWidgetRepresentation.h"

#include <vtkWeakPointer.h>

class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkTarnelMarkupsWidget;

/// \brief The representation of a markups widget in one view.
///
/// The markup itself (control points, labels, lines, surfaces, handles) is
/// drawn by the widget it belongs to (vtkTarnelMarkupsWidget), whose props
/// are in the view's renderer already: this base renders nothing of its own
/// in the render passes and lists no actor. Types that draw more than the
/// markup (vtkTarnelTestLineRepresentation3D, for one) add their actors in
/// the render passes and take what they need from here: the markups node and
/// its display node, whether the markup is shown in the view, and the display
/// positions of its control points.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsWidgetRepresentation
  : public vtkKSDLAbstractWidgetRepresentation
{
public:
  vtkTypeMacro(vtkTarnelMarkupsWidgetRepresentation, vtkKSDLAbstractWidgetRepresentation);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The display node of the markup shown (not owned).
  virtual void SetMarkupsDisplayNode(vtkKSDLMarkupsDisplayNode* displayNode);
  vtkKSDLMarkupsDisplayNode* GetMarkupsDisplayNode();
  /// The markup shown: the widget's node, else the display node's.
  vtkKSDLMarkupsNode* GetMarkupsNode();

  /// The widget that draws the markup in the view (set by the widget).
  void SetMarkupsWidget(vtkTarnelMarkupsWidget* widget);
  vtkTarnelMarkupsWidget* GetMarkupsWidget();

  /// Whether the markup is shown in this view (a markup, its display node
  /// visible in the view, the widget's view set).
  bool IsDisplayable();

  /// Viewport position (pixels from the view's lower left corner, at the
  /// centre of the pixel) of control point \a n; false without a widget,
  /// a view or such a point.
  bool GetNthControlPointDisplayPosition(int n, double position[2]);

  /// The base keeps the markups node of the display node.
  void UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData = nullptr) override;

  // The widget's props draw the markup; the base itself draws nothing.
  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  int RenderTranslucentPolygonalGeometry(vtkViewport* viewport) override;
  int RenderOverlay(vtkViewport* viewport) override;
  vtkTypeBool HasTranslucentPolygonalGeometry() override;
  void ReleaseGraphicsResources(vtkWindow* window) override;

protected:
  vtkTarnelMarkupsWidgetRepresentation();
  ~vtkTarnelMarkupsWidgetRepresentation() override;

  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> MarkupsDisplayNode;
  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  vtkWeakPointer<vtkTarnelMarkupsWidget> MarkupsWidget;

private:
  vtkTarnelMarkupsWidgetRepresentation(const vtkTarnelMarkupsWidgetRepresentation&) = delete;
  void operator=(const vtkTarnelMarkupsWidgetRepresentation&) = delete;
};

#endif
