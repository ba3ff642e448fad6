#ifndef qKSDLPlotChartPropertiesWidget_h
#define qKSDLPlotChartPropertiesWidget_h

#include "qTarnelPlotsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <QScopedPointer>

class qKSDLPlotChartPropertiesWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLPlotChartNode;
class vtkKSDLScene;

/// \brief Editor of one plot chart: the series it shows, its title, legend
/// and grid, axis titles, manual ranges and logarithmic axes, the font and
/// its sizes. Edits are written to the node at once; the widget follows the
/// node and the end of scene batches.
class QTARNELPLOTSMODULEWIDGETS_EXPORT qKSDLPlotChartPropertiesWidget : public qKSDLWidget
{
  Q_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLPlotChartPropertiesWidget(QWidget* parent = nullptr);
  ~qKSDLPlotChartPropertiesWidget() override;

  Q_INVOKABLE vtkKSDLPlotChartNode* ksdlPlotChartNode() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  /// Any node that is not a plot chart counts as none.
  void setKSDLPlotChartNode(vtkKSDLNode* node);
  void setKSDLPlotChartNode(vtkKSDLPlotChartNode* plotChartNode);
  void setGridVisibility(bool visible);
  void setLegendVisibility(bool visible);
  void setTitle(const QString& title);
  void setXAxisLabel(const QString& label);
  void setYAxisLabel(const QString& label);
  void setFontType(const QString& font);
  void setTitleFontSize(double size);
  void setLegendFontSize(double size);
  void setAxisTitleFontSize(double size);
  void setAxisLabelFontSize(double size);
  void setXAxisManualRangeEnabled(bool manual);
  void setXAxisRangeMin(double value);
  void setXAxisRangeMax(double value);
  void setYAxisManualRangeEnabled(bool manual);
  void setYAxisRangeMin(double value);
  void setYAxisRangeMax(double value);
  void setXAxisLogScale(bool logScale);
  void setYAxisLogScale(bool logScale);

Q_SIGNALS:
  /// A series made with the series selector was added to the chart.
  void seriesNodeAddedByUser(vtkKSDLNode* node);

protected:
  QScopedPointer<qKSDLPlotChartPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLPlotChartPropertiesWidget);
  Q_DISABLE_COPY(qKSDLPlotChartPropertiesWidget);
};

#endif
