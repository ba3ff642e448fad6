#ifndef vtkTarnelMarkupsAngleWidget_h
#define vtkTarnelMarkupsAngleWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

/// \brief The widget of angles: the two arms meeting at the second point and the arc between them.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsAngleWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsAngleWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsAngleWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

protected:
  vtkTarnelMarkupsAngleWidget();
  ~vtkTarnelMarkupsAngleWidget() override;
  void BuildLines(std::vector<Polyline>& lines) override;

private:
  vtkTarnelMarkupsAngleWidget(const vtkTarnelMarkupsAngleWidget&) = delete;
  void operator=(const vtkTarnelMarkupsAngleWidget&) = delete;
};

#endif
