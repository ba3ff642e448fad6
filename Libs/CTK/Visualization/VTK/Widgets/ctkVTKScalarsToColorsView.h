#ifndef ctkVTKScalarsToColorsView_h
#define ctkVTKScalarsToColorsView_h

#include "ctkVTKChartView.h"

class ctkVTKScalarsToColorsViewPrivate;
class vtkColorTransferFunction;
class vtkControlPointsItem;
class vtkPiecewiseFunction;
class vtkScalarsToColorsItem;

/// A chart view of transfer functions: color transfer functions drawn as
/// color bars, opacity (piecewise) functions drawn as curves, each with an
/// optional item of control points that the user drags to edit the
/// function. The valid bounds (x minimum, x maximum, y minimum, y maximum)
/// limit where control points may go.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKScalarsToColorsView : public ctkVTKChartView
{
  Q_OBJECT

public:
  typedef ctkVTKChartView Superclass;
  explicit ctkVTKScalarsToColorsView(QWidget* parent = nullptr);
  ~ctkVTKScalarsToColorsView() override;

  /// Adds a color bar of the function and, when editable, its control
  /// points. The function may be null and set later with
  /// setColorTransferFunctionToPlots(). Returns the plots added.
  Q_INVOKABLE QList<vtkPlot*> addColorTransferFunction(vtkColorTransferFunction* function, bool editable = true);
  /// Adds a curve of the opacity function and, when editable, its control points.
  Q_INVOKABLE QList<vtkPlot*> addOpacityFunction(vtkPiecewiseFunction* function, bool editable = true);

  /// Gives the function to every color plot and color control points item;
  /// control points are shown only when editable.
  Q_INVOKABLE void setColorTransferFunctionToPlots(vtkColorTransferFunction* function, bool editable = true);
  Q_INVOKABLE void setOpacityFunctionToPlots(vtkPiecewiseFunction* function, bool editable = true);

  QList<vtkScalarsToColorsItem*> functionPlots() const;
  QList<vtkControlPointsItem*> controlPointsItems() const;

  /// Where control points may be placed: x minimum, x maximum, y minimum,
  /// y maximum (a minimum above its maximum means unbounded).
  void setValidBounds(double bounds[4]);
  void validBounds(double bounds[4]) const;

  /// Bounds of the plots themselves, as 8 chart bounds: the bottom pair gives
  /// the x range and the left pair the y range of every function plot and
  /// control points item.
  void setPlotsUserBounds(double bounds[8]);

Q_SIGNALS:
  /// A function shown by the view was modified (by the user or elsewhere).
  void functionChanged();

protected:
  void addFunctionPlots(vtkPlot* functionPlot, vtkControlPointsItem* controlPoints, bool editable,
    QList<vtkPlot*>& added);

private:
  QScopedPointer<ctkVTKScalarsToColorsViewPrivate> d_ptr;
  Q_DECLARE_PRIVATE(ctkVTKScalarsToColorsView);
  Q_DISABLE_COPY(ctkVTKScalarsToColorsView);
};

#endif
