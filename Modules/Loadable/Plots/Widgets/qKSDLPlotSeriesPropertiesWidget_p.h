/*
 * Declares the inner half of the series editor. It inherits the generated form, so the slots reach
 * the form's widgets by name, and QObject, so that it can have slots at all. One slot refreshes
 * the form as a whole; the others each receive one edited value.
 */
#ifndef qKSDLPlotSeriesPropertiesWidget_p_h
#define qKSDLPlotSeriesPropertiesWidget_p_h

#include "qKSDLPlotSeriesPropertiesWidget.h"
#include "ui_qKSDLPlotSeriesPropertiesWidget.h"

#include <ctkVTKObject.h>

#include <vtkWeakPointer.h>

#include <QObject>

class QComboBox;
class vtkKSDLPlotSeriesNode;

class qKSDLPlotSeriesPropertiesWidgetPrivate : public QObject, public Ui_qKSDLPlotSeriesPropertiesWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLPlotSeriesPropertiesWidget);

protected:
  qKSDLPlotSeriesPropertiesWidget* const q_ptr;

public:
  explicit qKSDLPlotSeriesPropertiesWidgetPrivate(qKSDLPlotSeriesPropertiesWidget& object);
  void setupUi(qKSDLPlotSeriesPropertiesWidget* widget);

  /* Weak: it does not keep the node alive and turns null once the node is deleted. */
  vtkWeakPointer<vtkKSDLPlotSeriesNode> PlotSeriesNode;

public Q_SLOTS:
  void updateWidgetFromKSDL();
  void onInputTableNodeChanged(vtkKSDLNode* node);
  void onXAxisChanged(int index);
  void onLabelsChanged(int index);
  void onYAxisChanged(int index);
  void onPlotTypeChanged(int index);
  void onMarkersStyleChanged(const QString& style);
  void onMarkersSizeChanged(double size);
  void onLineStyleChanged(const QString& style);
  void onLineWidthChanged(double width);
  void onPlotSeriesColorChanged(const QColor& color);
};

#endif
