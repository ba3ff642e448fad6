#ifndef vtkTarnelTestLineWidget_h
#define vtkTarnelTestLineWidget_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkTarnelLineWidget.h>

class vtkKSDLAbstractViewNode;
class vtkKSDLMarkupsDisplayNode;
class vtkRenderer;

/// \brief The widget of the "TestLine" markups type: everything of the line
/// widget (drawing, placing, dragging, handles, direction markers), with the
/// test line's representation of the view it draws in: the middle point in
/// slice views (vtkTarnelTestLineRepresentation2D), the middle point and the
/// cut contour in 3D views (vtkTarnelTestLineRepresentation3D).
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineWidget : public vtkTarnelLineWidget
{
public:
  static vtkTarnelTestLineWidget* New();
  vtkTypeMacro(vtkTarnelTestLineWidget, vtkTarnelLineWidget);

  /// Another widget of the type: the object factory's override of
  /// "vtkTarnelTestLineWidget" when there is one, else a new widget.
  VTK_NEWINSTANCE
  vtkTarnelTestLineWidget* CreateInstance() const override;

  /// Makes the representation of the view: 2D for a slice view, 3D
  /// otherwise (also without a view node). Called when the widget gets its
  /// view.
  void CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode, vtkKSDLAbstractViewNode* viewNode,
    vtkRenderer* renderer) override;

protected:
  vtkTarnelTestLineWidget();
  ~vtkTarnelTestLineWidget() override;

private:
  vtkTarnelTestLineWidget(const vtkTarnelTestLineWidget&) = delete;
  void operator=(const vtkTarnelTestLineWidget&) = delete;
};

#endif
