/*
 * Joins the generated form controls, the current chart and the slots that copy state between them,
 * for use by the chart properties widget.
 */
#ifndef qKSDLPlotChartPropertiesWidget_p_h
#define qKSDLPlotChartPropertiesWidget_p_h

#include "qKSDLPlotChartPropertiesWidget.h"
#include "ui_qKSDLPlotChartPropertiesWidget.h"

#include <ctkVTKObject.h>

#include <vtkWeakPointer.h>

#include <QObject>

class qKSDLPlotChartPropertiesWidgetPrivate : public QObject, public Ui_qKSDLPlotChartPropertiesWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLPlotChartPropertiesWidget);

protected:
  qKSDLPlotChartPropertiesWidget* const q_ptr;

public:
  explicit qKSDLPlotChartPropertiesWidgetPrivate(qKSDLPlotChartPropertiesWidget& object);
  void setupUi(qKSDLPlotChartPropertiesWidget* widget);

  /* Weak, so the form does not keep the chart alive; it reads as null once the chart is deleted. */
  vtkWeakPointer<vtkKSDLPlotChartNode> PlotChartNode;

public Q_SLOTS:
  void updateWidgetFromKSDL();
  void onPlotSeriesNodesSelected();
  void onPlotSeriesNodeAdded(vtkKSDLNode* node);
};

#endif
