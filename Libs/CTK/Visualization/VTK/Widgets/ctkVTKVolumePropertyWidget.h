#ifndef ctkVTKVolumePropertyWidget_h
#define ctkVTKVolumePropertyWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class ctkVTKVolumePropertyWidgetPrivate;
class vtkVolumeProperty;

/// Edits the transfer functions of one component of a vtkVolumeProperty in
/// three charts (scalar opacity, scalar color, gradient opacity), with a
/// threshold mode for the scalar opacity (opaque between two values, fully
/// transparent elsewhere), shading and interpolation. Chart bounds and
/// extents are (x minimum, x maximum, y minimum, y maximum) arrays.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKVolumePropertyWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool thresholdEnabled READ isThresholdEnabled WRITE setThresholdEnabled NOTIFY thresholdEnabledChanged)
  Q_PROPERTY(int currentComponent READ currentComponent WRITE setCurrentComponent)

public:
  typedef QWidget Superclass;
  explicit ctkVTKVolumePropertyWidget(QWidget* parent = nullptr);
  ~ctkVTKVolumePropertyWidget() override;

  vtkVolumeProperty* volumeProperty() const;
  int currentComponent() const;
  bool isThresholdEnabled() const;

  /// The x range covered by the functions of the current component and the
  /// y range 0..1.
  void chartsBounds(double bounds[4]) const;
  /// The visible ranges of the charts (x from the scalar opacity chart).
  void chartsExtent(double extent[4]) const;

public Q_SLOTS:
  /// The edited property (not owned; observed while set).
  void setVolumeProperty(vtkVolumeProperty* volumeProperty);
  /// Component whose functions the charts show (0 to 3).
  void setCurrentComponent(int component);
  void setThresholdEnabled(bool enable);
  /// Opaque range of the threshold mode.
  void setThreshold(double minimum, double maximum, double opacity = 1.);

  /// Moves every point of the scalar color and opacity functions by x, and
  /// the opacity values by y (kept in 0..1). With dontMoveFirstAndLast, the
  /// end points stay, and points are not moved onto or past them.
  void moveAllPoints(double x, double y = 0., bool dontMoveFirstAndLast = false);
  /// Spreads the points away from (factor > 0) or towards (factor < 0) the
  /// centre of the functions' range: x' = c + (x - c)(1 + factor). A factor
  /// of -1 or less is refused.
  void spreadAllPoints(double factor, bool dontSpreadFirstAndLast = false);

  /// Visible x range of the three charts.
  void setChartsExtent(double minimum, double maximum);

Q_SIGNALS:
  void thresholdEnabledChanged(bool enabled);
  void chartsExtentChanged();

protected Q_SLOTS:
  void updateFromVolumeProperty();
  void onThresholdValuesChanged();

protected:
  QScopedPointer<ctkVTKVolumePropertyWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKVolumePropertyWidget);
  Q_DISABLE_COPY(ctkVTKVolumePropertyWidget);
};

#endif
