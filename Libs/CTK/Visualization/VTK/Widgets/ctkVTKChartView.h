#ifndef ctkVTKChartView_h
#define ctkVTKChartView_h

#include "ctkVTKOpenGLNativeWidget.h"

#include <QScopedPointer>

class ctkVTKChartViewPrivate;
class vtkChartXY;
class vtkContextScene;
class vtkPlot;

/// A VTK XY chart (vtkChartXY) in a VTK context view, drawn by VTK's Qt
/// OpenGL widget. Bounds are arrays of 8 values, two (minimum, maximum) per
/// axis in the order of vtkAxis::Location: left, bottom, right, top.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKChartView : public ctkVTKOpenGLNativeWidget
{
  Q_OBJECT
  Q_PROPERTY(QString title READ title WRITE setTitle)

public:
  typedef ctkVTKOpenGLNativeWidget Superclass;
  explicit ctkVTKChartView(QWidget* parent = nullptr);
  ~ctkVTKChartView() override;

  Q_INVOKABLE vtkChartXY* chart() const;
  Q_INVOKABLE vtkContextScene* scene() const;

  /// Adds a plot to the chart (ignored when null or already there).
  Q_INVOKABLE void addPlot(vtkPlot* plot);
  /// Removes a plot of the chart (ignored when it is not there).
  Q_INVOKABLE void removePlot(vtkPlot* plot);
  Q_INVOKABLE int numberOfPlots() const;

  QString title() const;
  void setTitle(const QString& title);

  /// The range of the data of the plots on each axis, or the user bounds
  /// where they are set (minimum not above maximum). An axis without data
  /// gets 0..0.
  void chartBounds(double bounds[8]) const;
  /// User bounds: an axis whose minimum is above its maximum is computed.
  void setChartUserBounds(double bounds[8]);

  /// The ranges the axes show now.
  void chartExtent(double extent[8]) const;
  /// Sets the axes ranges (an axis whose minimum is above its maximum is left).
  void setChartUserExtent(double extent[8]);

  QSize sizeHint() const override;

public Q_SLOTS:
  /// Sets the axes ranges to the chart bounds.
  void setAxesToChartBounds();
  /// Asks for a redraw of the chart.
  void scheduleRender();

Q_SIGNALS:
  void plotAdded(vtkPlot* plot);
  void plotRemoved(vtkPlot* plot);
  /// The bounds of the data changed (plot added or removed, user bounds).
  void boundsChanged();
  /// The ranges of the axes changed.
  void extentChanged();

protected:
  QScopedPointer<ctkVTKChartViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKChartView);
  Q_DISABLE_COPY(ctkVTKChartView);
};

#endif
