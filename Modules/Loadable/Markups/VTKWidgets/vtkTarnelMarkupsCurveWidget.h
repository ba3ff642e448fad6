#ifndef vtkTarnelMarkupsCurveWidget_h
#define vtkTarnelMarkupsCurveWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

/// \brief The widget of open and closed curves: the interpolated curve (closed curves also filled in 3D views).
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsCurveWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsCurveWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsCurveWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

protected:
  vtkTarnelMarkupsCurveWidget();
  ~vtkTarnelMarkupsCurveWidget() override;
  void BuildLines(std::vector<Polyline>& lines) override;
  bool HasDirection() override { return true; }
  void BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines) override;

private:
  vtkTarnelMarkupsCurveWidget(const vtkTarnelMarkupsCurveWidget&) = delete;
  void operator=(const vtkTarnelMarkupsCurveWidget&) = delete;
};

#endif
