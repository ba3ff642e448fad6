#ifndef ctkVTKScalarsToColorsWidget_h
#define ctkVTKScalarsToColorsWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <QScopedPointer>
#include <QWidget>

class ctkVTKScalarsToColorsView;
class ctkVTKScalarsToColorsWidgetPrivate;
class vtkControlPointsItem;
class vtkPlot;

/// A transfer function editor: a ctkVTKScalarsToColorsView with, above it,
/// the current control point (index, color, X, opacity) that can be edited
/// by number, and range sliders under and beside it that choose the visible
/// part of the horizontal and vertical axes.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKScalarsToColorsWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(bool horizontalSliderVisible READ isHorizontalSliderVisible WRITE setHorizontalSliderVisible)
  Q_PROPERTY(bool verticalSliderVisible READ isVerticalSliderVisible WRITE setVerticalSliderVisible)
  Q_PROPERTY(bool editColors READ editColors WRITE setEditColors)

public:
  typedef QWidget Superclass;
  explicit ctkVTKScalarsToColorsWidget(QWidget* parent = nullptr);
  ~ctkVTKScalarsToColorsWidget() override;

  Q_INVOKABLE ctkVTKScalarsToColorsView* view() const;

  /// The control points item whose points the top row edits: the first
  /// visible one of the view (null when none).
  vtkControlPointsItem* currentControlPointsItem() const;
  /// Index of the current point of that item (-1 when none).
  int currentPoint() const;

  bool isHorizontalSliderVisible() const;
  void setHorizontalSliderVisible(bool visible);
  bool isVerticalSliderVisible() const;
  void setVerticalSliderVisible(bool visible);
  bool editColors() const;
  void setEditColors(bool edit);

public Q_SLOTS:
  void setCurrentPoint(int pointId);
  /// Color of the current point (color transfer functions only).
  void setCurrentPointColor(const QColor& color);
  /// X of the current point; a value that reaches or passes a neighbour
  /// is refused (points stay ordered).
  void setCurrentPointX(double x);
  /// Value of the current point (opacity functions only), clamped to 0..1.
  void setCurrentPointOpacity(double opacity);
  /// Visible range of the horizontal / vertical axis.
  void setXRange(double minimum, double maximum);
  void setYRange(double minimum, double maximum);

Q_SIGNALS:
  void currentPointChanged(int pointId);

protected Q_SLOTS:
  void onPlotAdded(vtkPlot* plot);
  void updateCurrentPoint();
  void updateRanges();

protected:
  QScopedPointer<ctkVTKScalarsToColorsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKScalarsToColorsWidget);
  Q_DISABLE_COPY(ctkVTKScalarsToColorsWidget);
};

#endif
