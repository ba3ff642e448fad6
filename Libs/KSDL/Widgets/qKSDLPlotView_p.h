#ifndef qKSDLPlotView_p_h
#define qKSDLPlotView_p_h

#include "qKSDLPlotView.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QMap>
#include <QObject>
#include <QString>

class vtkKSDLPlotChartNode;
class vtkKSDLPlotSeriesNode;
class vtkPlot;

class QKSDLWIDGETS_EXPORT qKSDLPlotViewPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLPlotView);

protected:
  qKSDLPlotView* const q_ptr;

public:
  explicit qKSDLPlotViewPrivate(qKSDLPlotView& object);
  ~qKSDLPlotViewPrivate() override;

  /// Chart styling and the chart observations.
  virtual void init();

  void setKSDLScene(vtkKSDLScene* scene);
  vtkKSDLScene* ksdlScene();

  /// The plot drawing \a plotSeriesNode: \a existingPlot when it fits the
  /// plot type, a new plot otherwise; null when the series cannot be drawn.
  vtkSmartPointer<vtkPlot> updatePlotFromPlotSeriesNode(vtkKSDLPlotSeriesNode* plotSeriesNode, vtkPlot* existingPlot);
  vtkKSDLPlotSeriesNode* plotSeriesNodeFromPlot(vtkPlot* plot);
  /// Log axes: a range not above 0 becomes 0.1..1 (limits too); otherwise
  /// the limits are 0..inf and a minimum not above 0 is raised.
  static void adjustRangeForLogScale(double range[2], double limits[2]);
  vtkKSDLPlotChartNode* chartNodeOfViewNode();
  void removePlot(vtkPlot* plot);

  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLPlotViewNode> KSDLPlotViewNode;
  vtkWeakPointer<vtkKSDLPlotChartNode> KSDLPlotChartNode;
  bool UpdatingWidgetFromKSDL = false;
  /// The latest change of the plotted tables the axes were fitted to.
  vtkMTimeType FittedDataTime = 0;
  QMap<vtkPlot*, QString> MapPlotToPlotSeriesNodeID;

public Q_SLOTS:
  void startProcessing();
  void endProcessing();
  void updateWidgetFromKSDL();
  void onPlotChartNodeChanged();
  void RecalculateBounds();
  void switchInteractionMode();
  void emitSelection();
};

#endif
