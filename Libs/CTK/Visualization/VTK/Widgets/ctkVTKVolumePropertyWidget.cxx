/*
 * Lets the user edit one component of a volume property through three charts, a threshold panel, a
 * shading box and an interpolation list. Data flows two ways: updateFromVolumeProperty pushes the
 * property's functions and settings into the controls, while the slots write user changes back.
 * Both directions share the Updating flag, which is raised around programmatic changes so that the
 * signals and events they cause are ignored. Point edits read a function into plain rows, change
 * the rows and write them back, then refresh the charts. The threshold mode instead rebuilds the
 * opacity function from its range and opacity controls.
 */
#include "ctkVTKVolumePropertyWidget.h"
#include "ctkVTKScalarsToColorsView.h"
#include "ui_ctkVTKVolumePropertyWidget.h"

#include <QDebug>

#include <vtkAxis.h>
#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
/// The nodes of a color function (x, r, g, b, midpoint, sharpness) or of an
/// opacity function (x, y, midpoint, sharpness), edited as plain rows.
struct FunctionNodes
{
  // One row per node, in the function's order, with x first. The row width, 6 for color and 4 for
  // opacity, is what tells the two kinds apart later in apply().
  std::vector<std::vector<double>> Rows;

  void read(vtkColorTransferFunction* function)
  {
    this->Rows.clear();
    // A null function fails the loop condition at once and leaves Rows empty.
    for (int i = 0; function && i < function->GetSize(); ++i)
    {
      std::vector<double> row(6);
      function->GetNodeValue(i, row.data());
      this->Rows.push_back(row);
    }
  }
  void read(vtkPiecewiseFunction* function)
  {
    this->Rows.clear();
    for (int i = 0; function && i < function->GetSize(); ++i)
    {
      std::vector<double> row(4);
      function->GetNodeValue(i, row.data());
      this->Rows.push_back(row);
    }
  }
  void write(vtkColorTransferFunction* function) const
  {
    // The old points must go first, because edited x values would otherwise be added beside the
    // ones they replace.
    function->RemoveAllPoints();
    for (const std::vector<double>& row : this->Rows)
    {
      function->AddRGBPoint(row[0], row[1], row[2], row[3], row[4], row[5]);
    }
  }
  void write(vtkPiecewiseFunction* function) const
  {
    function->RemoveAllPoints();
    for (const std::vector<double>& row : this->Rows)
    {
      // VTK functions do not allow duplicate scalars by default, so two rows with the same x would
      // end up as one node. The edits below therefore keep a small gap between points they push
      // together.
      function->AddPoint(row[0], row[1], row[2], row[3]);
    }
  }
};
} // namespace

//----------------------------------------------------------------------------
class ctkVTKVolumePropertyWidgetPrivate : public Ui_ctkVTKVolumePropertyWidget
{
public:
  vtkColorTransferFunction* colorFunction() const
  {
    // The accessors give null once the property is gone, as the weak pointer clears itself, so
    // callers test the result instead of the property.
    return this->VolumeProperty ? this->VolumeProperty->GetRGBTransferFunction(this->CurrentComponent) : nullptr;
  }
  vtkPiecewiseFunction* opacityFunction() const
  {
    return this->VolumeProperty ? this->VolumeProperty->GetScalarOpacity(this->CurrentComponent) : nullptr;
  }
  vtkPiecewiseFunction* gradientFunction() const
  {
    return this->VolumeProperty ? this->VolumeProperty->GetGradientOpacity(this->CurrentComponent) : nullptr;
  }
  QList<ctkVTKScalarsToColorsView*> views() const
  {
    return { this->ScalarOpacityWidget->view(), this->ScalarColorWidget->view(), this->GradientWidget->view() };
  }

  /// Rewrites the x of the scalar color and opacity functions; `edit` gets
  /// the x values of one function (in order) and changes them in place.
  void editPoints(const std::function<void(std::vector<double>&)>& edit, double yShift, bool keepEnds)
  {
    // Makes updateFromVolumeProperty return early while the functions are half written. Callers
    // run it themselves after this method; the gradient function is not touched.
    this->Updating = true;
    FunctionNodes nodes;
    if (vtkColorTransferFunction* color = this->colorFunction())
    {
      nodes.read(color);
      // The shift is zero here because the second value of a color row is red, not an opacity.
      this->apply(nodes, edit, 0., keepEnds);
      nodes.write(color);
    }
    if (vtkPiecewiseFunction* opacity = this->opacityFunction())
    {
      nodes.read(opacity);
      this->apply(nodes, edit, yShift, keepEnds);
      nodes.write(opacity);
    }
    this->Updating = false;
  }
  // Runs edit on the x column and writes the result back row by row, so edit must keep the number
  // and order of the values.
  void apply(FunctionNodes& nodes, const std::function<void(std::vector<double>&)>& edit, double yShift, bool keepEnds)
  {
    std::vector<double> xs;
    for (const std::vector<double>& row : nodes.Rows)
    {
      xs.push_back(row[0]);
    }
    edit(xs);
    for (size_t i = 0; i < nodes.Rows.size(); ++i)
    {
      nodes.Rows[i][0] = xs[i];
      // A lone point counts as an end, so with keepEnds its opacity stays too.
      const bool end = i == 0 || i + 1 == nodes.Rows.size();
      if (yShift != 0. && nodes.Rows[i].size() == 4 && !(keepEnds && end))
      {
        // Opacity stays within 0..1: a node at 0.9 shifted by 0.3 ends at 1, not 1.2.
        nodes.Rows[i][1] = std::max(0., std::min(1., nodes.Rows[i][1] + yShift));
      }
    }
  }

  // Not an owning reference: it turns null when the property is deleted elsewhere.
  vtkWeakPointer<vtkVolumeProperty> VolumeProperty;
  // Index passed to each per-component call on the property; setCurrentComponent keeps it from 0
  // to VTK_MAX_VRCOMP - 1.
  int CurrentComponent = 0;
  bool ThresholdEnabled = false;
  // Outer x span of the threshold curve, not the opaque part, which lives in the range widget. It
  // is taken from the opacity function when the mode is turned on, and setThreshold can only widen
  // it.
  double ThresholdRange[2] = { 0., 0. };
  // Raised while code, not the user, changes the controls or functions. The slots test it to avoid
  // writing back or refreshing in the middle of a change.
  bool Updating = false;
};

//----------------------------------------------------------------------------
ctkVTKVolumePropertyWidget::ctkVTKVolumePropertyWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKVolumePropertyWidgetPrivate)
{
  Q_D(ctkVTKVolumePropertyWidget);
  // Creates the child widgets, so it has to come before any use of them below.
  d->setupUi(this);
  // The VTK constant is stored as item data, so the property's value is found by data and does not
  // depend on the order of the list.
  d->InterpolationComboBox->addItem(tr("Nearest neighbour"), VTK_NEAREST_INTERPOLATION);
  d->InterpolationComboBox->addItem(tr("Linear"), VTK_LINEAR_INTERPOLATION);

  // Leaves x practically free but holds y to the opacity range 0..1.
  double valid[4] = { -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, 0., 1. };
  d->ScalarOpacityWidget->view()->setValidBounds(valid);
  // The plots are added without a function; updateFromVolumeProperty puts the current one in each
  // time the property or component changes.
  d->ScalarOpacityWidget->view()->addOpacityFunction(nullptr, true);
  d->ScalarColorWidget->view()->addColorTransferFunction(nullptr, true);
  d->GradientWidget->view()->setValidBounds(valid);
  d->GradientWidget->view()->addOpacityFunction(nullptr, true);
  for (ctkVTKScalarsToColorsView* view : d->views())
  {
    connect(view, &ctkVTKChartView::extentChanged, this, &ctkVTKVolumePropertyWidget::chartsExtentChanged);
  }

  connect(d->ThresholdCheckBox, &QCheckBox::toggled, this, &ctkVTKVolumePropertyWidget::setThresholdEnabled);
  // Range and opacity changes go to the same slot, which ignores the signal's arguments and reads
  // all three values from the widgets.
  connect(d->ThresholdRangeWidget, &ctkRangeWidget::valuesChanged, this,
    &ctkVTKVolumePropertyWidget::onThresholdValuesChanged);
  connect(d->ThresholdOpacitySliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKVolumePropertyWidget::onThresholdValuesChanged);
  connect(d->ShadeCheckBox, &QCheckBox::toggled, this, [this, d](bool shade) {
    // Without the flag test, showing another property's shading would write it back as if the user
    // had clicked.
    if (!d->Updating && d->VolumeProperty)
    {
      d->VolumeProperty->SetShade(d->CurrentComponent, shade ? 1 : 0);
    }
  });
  // Qt emits activated only for a user's choice, so setting the index from code does not come
  // through here.
  connect(d->InterpolationComboBox, QOverload<int>::of(&QComboBox::activated), this, [this, d](int index) {
    if (!d->Updating && d->VolumeProperty)
    {
      d->VolumeProperty->SetInterpolationType(d->InterpolationComboBox->itemData(index).toInt());
    }
  });

  // Matches ThresholdEnabled, which starts as false.
  d->ThresholdRangeWidget->setVisible(false);
  d->ThresholdOpacitySliderWidget->setVisible(false);
  // With no property yet, this disables the whole widget.
  this->updateFromVolumeProperty();
}

//----------------------------------------------------------------------------
ctkVTKVolumePropertyWidget::~ctkVTKVolumePropertyWidget() = default;

//----------------------------------------------------------------------------
vtkVolumeProperty* ctkVTKVolumePropertyWidget::volumeProperty() const
{
  Q_D(const ctkVTKVolumePropertyWidget);
  return d->VolumeProperty;
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::setVolumeProperty(vtkVolumeProperty* newVolumeProperty)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (d->VolumeProperty == newVolumeProperty)
  {
    return;
  }
  // Needs the old property to disconnect from it, so it runs before the member is replaced.
  this->qvtkReconnect(d->VolumeProperty, newVolumeProperty, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromVolumeProperty()));
  d->VolumeProperty = newVolumeProperty;
  this->updateFromVolumeProperty();
  // The axes are fitted after the new functions are in the plots. Later changes to the same
  // property only refresh the plots and do not refit the axes here.
  for (ctkVTKScalarsToColorsView* view : d->views())
  {
    view->setAxesToChartBounds();
  }
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::updateFromVolumeProperty()
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (d->Updating)
  {
    return;
  }
  this->setEnabled(d->VolumeProperty != nullptr);
  // Raised before the functions are fetched, since creating defaults modifies the property, and
  // before the check box is set, since that emits toggled.
  d->Updating = true;
  // The property creates missing default functions when asked for them.
  vtkColorTransferFunction* color = d->colorFunction();
  vtkPiecewiseFunction* opacity = d->opacityFunction();
  vtkPiecewiseFunction* gradient = d->gradientFunction();
  d->ScalarColorWidget->view()->setColorTransferFunctionToPlots(color, true);
  // The flag is false in threshold mode, where onThresholdValuesChanged decides the points.
  d->ScalarOpacityWidget->view()->setOpacityFunctionToPlots(opacity, !d->ThresholdEnabled);
  d->GradientWidget->view()->setOpacityFunctionToPlots(gradient, true);
  if (d->VolumeProperty)
  {
    d->ShadeCheckBox->setChecked(d->VolumeProperty->GetShade(d->CurrentComponent) != 0);
    // An interpolation type that is not in the list gives index -1, which leaves the box without a
    // selection.
    d->InterpolationComboBox->setCurrentIndex(
      d->InterpolationComboBox->findData(d->VolumeProperty->GetInterpolationType()));
  }
  d->Updating = false;
}

//----------------------------------------------------------------------------
int ctkVTKVolumePropertyWidget::currentComponent() const
{
  Q_D(const ctkVTKVolumePropertyWidget);
  return d->CurrentComponent;
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::setCurrentComponent(int component)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (component < 0 || component >= VTK_MAX_VRCOMP)
  {
    qWarning() << "ctkVTKVolumePropertyWidget::setCurrentComponent: no component" << component;
    return;
  }
  if (component == d->CurrentComponent)
  {
    return;
  }
  d->CurrentComponent = component;
  this->updateFromVolumeProperty();
  for (ctkVTKScalarsToColorsView* view : d->views())
  {
    view->setAxesToChartBounds();
  }
}

//----------------------------------------------------------------------------
bool ctkVTKVolumePropertyWidget::isThresholdEnabled() const
{
  Q_D(const ctkVTKVolumePropertyWidget);
  return d->ThresholdEnabled;
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::setThresholdEnabled(bool enable)
{
  Q_D(ctkVTKVolumePropertyWidget);
  // Also ends the round trip in which setChecked below emits toggled and calls this slot again:
  // the member already has the new value by then.
  if (d->ThresholdEnabled == enable)
  {
    return;
  }
  d->ThresholdEnabled = enable;
  d->Updating = true;
  d->ThresholdCheckBox->setChecked(enable);
  d->ThresholdRangeWidget->setVisible(enable);
  d->ThresholdOpacitySliderWidget->setVisible(enable);
  vtkPiecewiseFunction* opacity = d->opacityFunction();
  // Without points there is no range to start from, so the controls keep their values.
  if (enable && opacity && opacity->GetSize() > 0)
  {
    // The opaque range starts as the span of the points that are not
    // transparent, inside the function's range.
    double range[2];
    opacity->GetRange(range);
    d->ThresholdRange[0] = range[0];
    d->ThresholdRange[1] = range[1];
    // Starts inverted so that the first visible node sets both ends. For nodes (0, 0), (80, 0.4),
    // (200, 0.6), (255, 0) the result is low 80, high 200 and opacity 0.6.
    double low = range[1], high = range[0], maximumOpacity = 0.;
    for (int i = 0; i < opacity->GetSize(); ++i)
    {
      double node[4];
      opacity->GetNodeValue(i, node);
      if (node[1] > 0.)
      {
        low = std::min(low, node[0]);
        high = std::max(high, node[0]);
        maximumOpacity = std::max(maximumOpacity, node[1]);
      }
    }
    // Still inverted means no node was visible, so the whole range becomes opaque.
    if (low > high)
    {
      low = range[0];
      high = range[1];
      maximumOpacity = 1.;
    }
    // The range goes first, so that the new values already fit within the widget's limits when
    // they are set.
    d->ThresholdRangeWidget->setRange(range[0], range[1]);
    d->ThresholdRangeWidget->setValues(low, high);
    d->ThresholdOpacitySliderWidget->setValue(maximumOpacity);
  }
  d->Updating = false;
  // Has to follow the reset of Updating, since the slot returns while it is set. It replaces the
  // function's points; turning the mode off later leaves the threshold points in place and does
  // not bring back the earlier curve.
  if (enable)
  {
    this->onThresholdValuesChanged();
  }
  d->ScalarOpacityWidget->view()->setOpacityFunctionToPlots(opacity, !enable);
  emit this->thresholdEnabledChanged(enable);
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::setThreshold(double minimum, double maximum, double opacity)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (minimum > maximum)
  {
    qWarning() << "ctkVTKVolumePropertyWidget::setThreshold: minimum" << minimum << "above maximum" << maximum;
    return;
  }
  // Holds back the slot while three controls change, so the function is rebuilt once from the
  // final values and not from a mix of old and new.
  d->Updating = true;
  // Only widens: with a span of 0..100, a threshold of -20..50 gives -20..100.
  d->ThresholdRange[0] = std::min(d->ThresholdRange[0], minimum);
  d->ThresholdRange[1] = std::max(d->ThresholdRange[1], maximum);
  d->ThresholdRangeWidget->setRange(d->ThresholdRange[0], d->ThresholdRange[1]);
  d->ThresholdRangeWidget->setValues(minimum, maximum);
  d->ThresholdOpacitySliderWidget->setValue(std::max(0., std::min(1., opacity)));
  d->Updating = false;
  // With the mode off, this returns without touching the function; only the controls have changed.
  this->onThresholdValuesChanged();
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::onThresholdValuesChanged()
{
  Q_D(ctkVTKVolumePropertyWidget);
  vtkPiecewiseFunction* function = d->opacityFunction();
  if (d->Updating || !d->ThresholdEnabled || !function)
  {
    return;
  }
  const double minimum = d->ThresholdRangeWidget->minimumValue();
  const double maximum = d->ThresholdRangeWidget->maximumValue();
  const double opacity = d->ThresholdOpacitySliderWidget->value();
  const double span = std::max(d->ThresholdRange[1] - d->ThresholdRange[0], maximum - minimum);
  // The opaque block needs steep sides, but two nodes cannot share an x, so each side is a ramp
  // one millionth of the span wide. A zero span falls back to a fixed width.
  const double step = span > 0. ? span * 1e-6 : 1e-6;
  d->Updating = true;
  // For a span of 0..100, a threshold of 20..60 and opacity 0.5, the nodes become (0, 0),
  // (19.9999, 0), (20, 0.5), (60, 0.5), (60.0001, 0), (100, 0).
  function->RemoveAllPoints();
  // The outer node is left out when the ramp already reaches or passes it, which keeps x
  // increasing.
  if (d->ThresholdRange[0] < minimum - step)
  {
    function->AddPoint(d->ThresholdRange[0], 0.);
  }
  function->AddPoint(minimum - step, 0.);
  function->AddPoint(minimum, opacity);
  // Equal limits give a single peak node.
  if (maximum > minimum)
  {
    function->AddPoint(maximum, opacity);
  }
  function->AddPoint(maximum + step, 0.);
  if (d->ThresholdRange[1] > maximum + step)
  {
    function->AddPoint(d->ThresholdRange[1], 0.);
  }
  d->Updating = false;
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::moveAllPoints(double x, double y, bool dontMoveFirstAndLast)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (!d->VolumeProperty)
  {
    return;
  }
  d->editPoints(
    [x, dontMoveFirstAndLast](std::vector<double>& xs) {
      const size_t n = xs.size();
      // With fewer than three points there is nothing between the ends to move, and the index
      // arithmetic below needs at least two.
      if (!dontMoveFirstAndLast || n < 3)
      {
        if (!dontMoveFirstAndLast)
        {
          for (double& value : xs)
          {
            value += x;
          }
        }
        return;
      }
      // The inner points move together, short of the end points.
      const double room = 1e-6 * std::max(1., xs[n - 1] - xs[0]);
      // One limited shift keeps the inner spacing. For x values 0, 10, 20, 100 and a move of 90,
      // the gap is 0.0001 and the shift is cut to 79.9999, giving 0, 89.9999, 99.9999, 100. Color
      // and opacity are limited separately, each by its own points.
      const double shift = std::max(xs[0] + room - xs[1], std::min(xs[n - 1] - room - xs[n - 2], x));
      for (size_t i = 1; i + 1 < n; ++i)
      {
        xs[i] += shift;
      }
    },
    y, dontMoveFirstAndLast);
  this->updateFromVolumeProperty();
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::spreadAllPoints(double factor, bool dontSpreadFirstAndLast)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (!d->VolumeProperty)
  {
    return;
  }
  // A factor of -1 would put all points on the centre, and a lower one would mirror their order.
  if (factor <= -1.)
  {
    qWarning() << "ctkVTKVolumePropertyWidget::spreadAllPoints: the factor must be above -1, got" << factor;
    return;
  }
  d->editPoints(
    [factor, dontSpreadFirstAndLast](std::vector<double>& xs) {
      const size_t n = xs.size();
      if (n < 2)
      {
        return;
      }
      // Taken from this function's own end points, so color and opacity functions with different
      // ranges spread around different centres.
      const double centre = (xs[0] + xs[n - 1]) / 2.;
      double scale = 1. + factor;
      if (dontSpreadFirstAndLast)
      {
        // Inner points stay inside the end points.
        const double half = (xs[n - 1] - xs[0]) / 2.;
        for (size_t i = 1; i + 1 < n; ++i)
        {
          const double offset = std::abs(xs[i] - centre);
          // A point on the centre does not move at any scale, and skipping it avoids a division by
          // zero.
          if (offset > 0.)
          {
            // The point that would leave first limits the scale for all, so proportions hold. For
            // 0, 25, 60, 100 and factor 1, the scale drops from 2 to 1.999998 and the inner points
            // land near 0.00005 and 69.99998.
            scale = std::min(scale, half * (1. - 1e-6) / offset);
          }
        }
      }
      for (size_t i = 0; i < n; ++i)
      {
        if (dontSpreadFirstAndLast && (i == 0 || i + 1 == n))
        {
          continue;
        }
        xs[i] = centre + (xs[i] - centre) * scale;
      }
    },
    0., dontSpreadFirstAndLast);
  this->updateFromVolumeProperty();
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::chartsBounds(double bounds[4]) const
{
  Q_D(const ctkVTKVolumePropertyWidget);
  bounds[0] = bounds[1] = 0.;
  bounds[2] = 0.;
  bounds[3] = 1.;
  bool initialized = false;
  // The first range replaces the initial zeros, so a function over 100..200 does not give 0..200.
  // Color over 0..100 and opacity over -50..80 give -50..100; with no points at all, x stays 0..0.
  auto widen = [&](double range[2]) {
    bounds[0] = initialized ? std::min(bounds[0], range[0]) : range[0];
    bounds[1] = initialized ? std::max(bounds[1], range[1]) : range[1];
    initialized = true;
  };
  double range[2];
  if (vtkColorTransferFunction* color = d->colorFunction())
  {
    if (color->GetSize() > 0)
    {
      color->GetRange(range);
      widen(range);
    }
  }
  if (vtkPiecewiseFunction* opacity = d->opacityFunction())
  {
    if (opacity->GetSize() > 0)
    {
      opacity->GetRange(range);
      widen(range);
    }
  }
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::chartsExtent(double extent[4]) const
{
  Q_D(const ctkVTKVolumePropertyWidget);
  // Holds a minimum and maximum for each of the four axes, at twice the vtkAxis position.
  double chartExtent[8];
  d->ScalarOpacityWidget->view()->chartExtent(chartExtent);
  extent[0] = chartExtent[2 * vtkAxis::BOTTOM];
  extent[1] = chartExtent[2 * vtkAxis::BOTTOM + 1];
  extent[2] = chartExtent[2 * vtkAxis::LEFT];
  extent[3] = chartExtent[2 * vtkAxis::LEFT + 1];
}

//----------------------------------------------------------------------------
void ctkVTKVolumePropertyWidget::setChartsExtent(double minimum, double maximum)
{
  Q_D(ctkVTKVolumePropertyWidget);
  if (minimum > maximum)
  {
    qWarning() << "ctkVTKVolumePropertyWidget::setChartsExtent: minimum" << minimum << "above maximum" << maximum;
    return;
  }
  for (ctkVTKScalarsToColorsView* view : d->views())
  {
    double extent[8];
    // Reads the view's own extent first so that only its bottom axis changes and the other axes
    // keep their ranges.
    view->chartExtent(extent);
    extent[2 * vtkAxis::BOTTOM] = minimum;
    extent[2 * vtkAxis::BOTTOM + 1] = maximum;
    view->setChartUserExtent(extent);
  }
}
