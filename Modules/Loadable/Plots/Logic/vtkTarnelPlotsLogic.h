#ifndef vtkTarnelPlotsLogic_h
#define vtkTarnelPlotsLogic_h

#include "vtkTarnelPlotsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLPlotChartNode;
class vtkKSDLPlotSeriesNode;

/// \brief Logic of the Plots module: shows plot charts in the layout and
/// copies plot series.
class VTKTARNELPLOTSMODULELOGIC_EXPORT vtkTarnelPlotsLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelPlotsLogic* New();
  vtkTypeMacro(vtkTarnelPlotsLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Makes \a chart the active plot chart and shows it in the plot views
  /// that follow the active chart, switching first to a layout with a plot
  /// view when the current one has none. Null empties those plot views.
  void ShowChartInLayout(vtkKSDLPlotChartNode* chart);

  /// Adds a copy of \a series to the scene, named \a name (when empty, the
  /// series' name followed by " Copy", made unique), with a colour of its
  /// own. Returns the copy, or null without a scene or series.
  vtkKSDLPlotSeriesNode* CloneSeries(vtkKSDLPlotSeriesNode* series, const char* name = nullptr);

  /// A layout with a plot view: \a layout itself when it has one, else the
  /// conventional layout with a plot view.
  static int GetLayoutWithPlot(int layout);

protected:
  vtkTarnelPlotsLogic();
  ~vtkTarnelPlotsLogic() override;

private:
  vtkTarnelPlotsLogic(const vtkTarnelPlotsLogic&) = delete;
  void operator=(const vtkTarnelPlotsLogic&) = delete;
};

#endif
