#ifndef vtkTarnelMarkupsPointListWidget_h
#define vtkTarnelMarkupsPointListWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

/// \brief The widget of point lists: the control points alone; dragging a point moves it, the handles move and turn the whole list.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsPointListWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsPointListWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsPointListWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

protected:
  vtkTarnelMarkupsPointListWidget();
  ~vtkTarnelMarkupsPointListWidget() override;
  bool CanTranslateByLine() override { return false; }

private:
  vtkTarnelMarkupsPointListWidget(const vtkTarnelMarkupsPointListWidget&) = delete;
  void operator=(const vtkTarnelMarkupsPointListWidget&) = delete;
};

#endif
