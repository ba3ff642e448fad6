#ifndef vtkTarnelLineWidget_h
#define vtkTarnelLineWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

/// \brief The widget of lines: the segment between the two points; dragging
/// the segment moves the whole line. Its representation in a view is a
/// vtkTarnelLineRepresentation2D (slice views) or 3D (other views), which
/// types built on lines replace with their own.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelLineWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelLineWidget* New();
  vtkTypeMacro(vtkTarnelLineWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

  /// Another line widget: the object factory's override of
  /// "vtkTarnelLineWidget" when there is one, else a new one.
  VTK_NEWINSTANCE
  vtkTarnelLineWidget* CreateInstance() const override;

  /// A vtkTarnelLineRepresentation2D for a slice view, else (3D views, or
  /// no view node) a vtkTarnelLineRepresentation3D.
  void CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode, vtkKSDLAbstractViewNode* viewNode,
    vtkRenderer* renderer) override;

protected:
  vtkTarnelLineWidget();
  ~vtkTarnelLineWidget() override;
  void BuildLines(std::vector<Polyline>& lines) override;
  bool HasDirection() override { return true; }

private:
  vtkTarnelLineWidget(const vtkTarnelLineWidget&) = delete;
  void operator=(const vtkTarnelLineWidget&) = delete;
};

#endif
