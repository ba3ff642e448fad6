#ifndef vtkTarnelMarkupsLineWidget_h
#define vtkTarnelMarkupsLineWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

/// \brief The widget of lines: the segment between the two points; dragging the segment moves the whole line.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsLineWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsLineWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsLineWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

protected:
  vtkTarnelMarkupsLineWidget();
  ~vtkTarnelMarkupsLineWidget() override;
  void BuildLines(std::vector<Polyline>& lines) override;
  bool HasDirection() override { return true; }

private:
  vtkTarnelMarkupsLineWidget(const vtkTarnelMarkupsLineWidget&) = delete;
  void operator=(const vtkTarnelMarkupsLineWidget&) = delete;
};

#endif
