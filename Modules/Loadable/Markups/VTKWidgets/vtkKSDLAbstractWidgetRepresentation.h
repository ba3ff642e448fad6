#ifndef vtkKSDLAbstractWidgetRepresentation_h
#define vtkKSDLAbstractWidgetRepresentation_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include <vtkProp.h>
#include <vtkWeakPointer.h>

class vtkKSDLAbstractViewNode;
class vtkKSDLNode;
class vtkRenderer;

/// \brief What a widget draws in one view, as one prop of the view's
/// renderer.
///
/// The widget makes its representation for the view it draws in
/// (CreateDefaultRepresentation), gives it the view's renderer and view node,
/// and calls UpdateFromKSDL whenever the nodes it shows change; the renderer
/// then draws the representation through the render passes of the prop
/// (RenderOpaqueGeometry, RenderTranslucentPolygonalGeometry, RenderOverlay),
/// which subclasses implement for their own actors.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkKSDLAbstractWidgetRepresentation : public vtkProp
{
public:
  vtkTypeMacro(vtkKSDLAbstractWidgetRepresentation, vtkProp);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The renderer of the view (not owned).
  virtual void SetRenderer(vtkRenderer* renderer);
  vtkRenderer* GetRenderer();

  /// The view node of the view (not owned): a slice node for slice views.
  virtual void SetViewNode(vtkKSDLAbstractViewNode* viewNode);
  vtkKSDLAbstractViewNode* GetViewNode();

  /// Follows what \a caller announced with \a event (a null caller and
  /// event 0: everything). The base does nothing.
  virtual void UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData = nullptr);

  /// Whether the representation changed since the view last rendered.
  vtkGetMacro(NeedToRender, bool);
  vtkSetMacro(NeedToRender, bool);
  vtkBooleanMacro(NeedToRender, bool);

protected:
  vtkKSDLAbstractWidgetRepresentation();
  ~vtkKSDLAbstractWidgetRepresentation() override;

  vtkWeakPointer<vtkRenderer> Renderer;
  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  bool NeedToRender = false;

private:
  vtkKSDLAbstractWidgetRepresentation(const vtkKSDLAbstractWidgetRepresentation&) = delete;
  void operator=(const vtkKSDLAbstractWidgetRepresentation&) = delete;
};

#endif
