#ifndef vtkTarnelTestLineWidget_h
#define vtkTarnelTestLineWidget_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkTarnelMarkupsLineWidget.h>

#include <vtkSmartPointer.h>

class vtkKSDLAbstractViewNode;
class vtkKSDLMarkupsDisplayNode;
class vtkRenderer;
class vtkTarnelTestLineRepresentation2D;
class vtkTarnelTestLineRepresentation3D;

/// \brief The widget of the "TestLine" markups type: everything of the line
/// widget (drawing, placing, dragging, handles, direction markers) plus the
/// test line's representation of the view it draws in: the middle point in
/// slice views, the middle point and the cut contour in 3D views.
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineWidget : public vtkTarnelMarkupsLineWidget
{
public:
  static vtkTarnelTestLineWidget* New();
  vtkTypeMacro(vtkTarnelTestLineWidget, vtkTarnelMarkupsLineWidget);

  /// Another widget of the type: the object factory's override of
  /// "vtkTarnelTestLineWidget" when there is one, else a new widget.
  static vtkTarnelTestLineWidget* CreateInstance();

  /// Makes the representation of the view: 2D for a slice view, 3D
  /// otherwise (also without a view node). Called when the widget gets its
  /// view.
  void CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode, vtkKSDLAbstractViewNode* viewNode,
    vtkRenderer* renderer);

  /// The representation made for the view (one of the two is null).
  vtkTarnelTestLineRepresentation2D* GetRepresentation2D();
  vtkTarnelTestLineRepresentation3D* GetRepresentation3D();

protected:
  vtkTarnelTestLineWidget();
  ~vtkTarnelTestLineWidget() override;

  void OnViewChanged() override;
  void GetAdditionalProps(std::vector<vtkProp*>& props) override;
  void UpdateAdditionalProps() override;

  vtkSmartPointer<vtkTarnelTestLineRepresentation2D> Representation2D;
  vtkSmartPointer<vtkTarnelTestLineRepresentation3D> Representation3D;

private:
  vtkTarnelTestLineWidget(const vtkTarnelTestLineWidget&) = delete;
  void operator=(const vtkTarnelTestLineWidget&) = delete;
};

#endif
