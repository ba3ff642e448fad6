/*
 * Keeps an editor's number fields and sliders in step with the control points drawn in its view.
 * Edits run one way: a field's slot checks the input and writes a node of the transfer function,
 * whose modified event comes back through the view's functionChanged() to updateCurrentPoint(),
 * which refills the fields. Ranges make a similar loop between the sliders, the chart extent and
 * updateRanges(). The shared Updating flag breaks both loops, because filling a field fires the
 * same signals as a user's edit. The item being edited is looked up afresh for each request, not
 * stored.
 */
#include "ctkVTKScalarsToColorsWidget.h"
#include "ctkVTKScalarsToColorsView.h"
#include "ui_ctkVTKScalarsToColorsWidget.h"

#include <QDebug>

#include <vtkAxis.h>
#include <vtkCallbackCommand.h>
#include <vtkChartXY.h>
#include <vtkColorTransferControlPointsItem.h>
#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseControlPointsItem.h>
#include <vtkPiecewiseFunction.h>
#include <vtkSmartPointer.h>

#include <algorithm>

//----------------------------------------------------------------------------
class ctkVTKScalarsToColorsWidgetPrivate : public Ui_ctkVTKScalarsToColorsWidget
{
public:
  vtkColorTransferFunction* colorFunction() const
  {
    // Null when there is no visible item or when it edits another kind of function.
    // colorFunction() and opacityFunction() cast the same item, so at most one of them is set at a
    // time, and callers use that to choose a branch.
    vtkColorTransferControlPointsItem* item = vtkColorTransferControlPointsItem::SafeDownCast(this->CurrentItem());
    return item ? item->GetColorTransferFunction() : nullptr;
  }
  vtkPiecewiseFunction* opacityFunction() const
  {
    vtkPiecewiseControlPointsItem* item = vtkPiecewiseControlPointsItem::SafeDownCast(this->CurrentItem());
    return item ? item->GetPiecewiseFunction() : nullptr;
  }
  vtkControlPointsItem* CurrentItem() const
  {
    // The order is that of the plots in the chart. Items hidden by a set...ToPlots() call with
    // editable false are passed over, so visibility decides which function the fields edit.
    for (vtkControlPointsItem* item : this->View->controlPointsItems())
    {
      if (item->GetVisible())
      {
        return item;
      }
    }
    return nullptr;
  }
  /// x of the neighbours of a point (unbounded at the ends).
  void neighbourRange(vtkIdType point, double& low, double& high) const
  {
    // The item is used without a test, so callers must first know that a current point exists.
    // With points at x 0, 50 and 100, point 1 gives the range 0 to 100, and point 0 gives
    // -VTK_DOUBLE_MAX to 50.
    vtkControlPointsItem* item = this->CurrentItem();
    low = -VTK_DOUBLE_MAX;
    high = VTK_DOUBLE_MAX;
    double values[4];
    if (point > 0)
    {
      item->GetControlPoint(point - 1, values);
      low = values[0];
    }
    if (point + 1 < item->GetNumberOfPoints())
    {
      item->GetControlPoint(point + 1, values);
      high = values[0];
    }
  }

  void setAxisRange(int axis, double minimum, double maximum)
  {
    // A reversed range is dropped and the chart keeps its extent; equal ends are let through.
    if (minimum > maximum)
    {
      return;
    }
    double extent[8];
    // The extent is set for the four axes at once, so the current one is read first and a single
    // pair is replaced. The bottom axis is 1, so its pair sits at indexes 2 and 3, and the other
    // axes keep their values.
    this->View->chartExtent(extent);
    extent[2 * axis] = minimum;
    extent[2 * axis + 1] = maximum;
    this->View->setChartUserExtent(extent);
  }

  vtkSmartPointer<vtkCallbackCommand> ItemCommand;
  // True while the fields or sliders are being filled by code. Slots connected to them return at
  // once in that state, otherwise showing a value would write it back to the function or the
  // chart.
  bool Updating = false;
  // Combined with the kind of the current function to decide whether the color button and the
  // opacity field show.
  bool EditColors = true;
};

//----------------------------------------------------------------------------
ctkVTKScalarsToColorsWidget::ctkVTKScalarsToColorsWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKScalarsToColorsWidgetPrivate)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  d->setupUi(this);
  d->ItemCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command holds a plain pointer to this widget, so its observers must be removed before the
  // widget is gone; the destructor does that.
  d->ItemCommand->SetClientData(this);
  d->ItemCommand->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    static_cast<ctkVTKScalarsToColorsWidget*>(clientData)->updateCurrentPoint();
  });

  // Connected before any plot can be added through view(), so control points added by the
  // application are observed from the start.
  connect(d->View, &ctkVTKChartView::plotAdded, this, &ctkVTKScalarsToColorsWidget::onPlotAdded);
  connect(d->View, &ctkVTKChartView::boundsChanged, this, &ctkVTKScalarsToColorsWidget::updateRanges);
  connect(d->View, &ctkVTKChartView::extentChanged, this, &ctkVTKScalarsToColorsWidget::updateRanges);
  connect(d->View, &ctkVTKScalarsToColorsView::functionChanged, this, &ctkVTKScalarsToColorsWidget::updateCurrentPoint);
  connect(d->PointIdSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
    &ctkVTKScalarsToColorsWidget::setCurrentPoint);
  connect(d->ColorPickerButton, &ctkColorPickerButton::colorChanged, this,
    &ctkVTKScalarsToColorsWidget::setCurrentPointColor);
  connect(d->XSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
    &ctkVTKScalarsToColorsWidget::setCurrentPointX);
  connect(d->OpacitySpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
    &ctkVTKScalarsToColorsWidget::setCurrentPointOpacity);
  connect(d->XRangeSlider, &ctkDoubleRangeSlider::valuesChanged, this, &ctkVTKScalarsToColorsWidget::setXRange);
  connect(d->YRangeSlider, &ctkDoubleRangeSlider::valuesChanged, this, &ctkVTKScalarsToColorsWidget::setYRange);

  // Puts the fields into their state for an empty chart: no point, fields disabled.
  this->updateCurrentPoint();
  this->updateRanges();
}

//----------------------------------------------------------------------------
ctkVTKScalarsToColorsWidget::~ctkVTKScalarsToColorsWidget()
{
  Q_D(ctkVTKScalarsToColorsWidget);
  for (vtkControlPointsItem* item : d->View->controlPointsItems())
  {
    // Someone else may hold a reference to an item and keep it alive longer than this widget. The
    // view is a child widget, deleted later by the QWidget destructor, so it can still be asked
    // for its items here.
    item->RemoveObservers(vtkControlPointsItem::CurrentPointChangedEvent, d->ItemCommand);
    item->RemoveObservers(vtkCommand::ModifiedEvent, d->ItemCommand);
  }
}

//----------------------------------------------------------------------------
ctkVTKScalarsToColorsView* ctkVTKScalarsToColorsWidget::view() const
{
  Q_D(const ctkVTKScalarsToColorsWidget);
  return d->View;
}

//----------------------------------------------------------------------------
vtkControlPointsItem* ctkVTKScalarsToColorsWidget::currentControlPointsItem() const
{
  Q_D(const ctkVTKScalarsToColorsWidget);
  return d->CurrentItem();
}

//----------------------------------------------------------------------------
int ctkVTKScalarsToColorsWidget::currentPoint() const
{
  vtkControlPointsItem* item = this->currentControlPointsItem();
  // The result is -1 both when no item is visible and when the item has no current point.
  return item ? static_cast<int>(item->GetCurrentPoint()) : -1;
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::onPlotAdded(vtkPlot* plot)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  if (vtkControlPointsItem* item = vtkControlPointsItem::SafeDownCast(plot))
  {
    // The first event tells of another point being selected, the second of changes to the item
    // itself; both lead to updateCurrentPoint().
    item->AddObserver(vtkControlPointsItem::CurrentPointChangedEvent, d->ItemCommand);
    item->AddObserver(vtkCommand::ModifiedEvent, d->ItemCommand);
  }
  this->updateCurrentPoint();
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::updateCurrentPoint()
{
  Q_D(ctkVTKScalarsToColorsWidget);
  // Setting the fields below fires their signals, and a nested call would start filling them again
  // halfway through.
  if (d->Updating)
  {
    return;
  }
  d->Updating = true;
  vtkControlPointsItem* item = d->CurrentItem();
  const int count = item ? static_cast<int>(item->GetNumberOfPoints()) : 0;
  const int point = item ? static_cast<int>(item->GetCurrentPoint()) : -1;
  // With 5 points the range is -1 to 4, where -1 stands for no current point. Without an item it
  // shrinks to -1 alone. The range is set before the value, since a spin box clamps a value to its
  // present range.
  d->PointIdSpinBox->setRange(-1, count - 1);
  d->PointIdSpinBox->setValue(point);
  d->PointIdSpinBox->setEnabled(count > 0);

  vtkColorTransferFunction* color = d->colorFunction();
  vtkPiecewiseFunction* opacity = d->opacityFunction();
  // The index is checked against the count as well, so no node is read beyond the end of the
  // function.
  const bool hasPoint = item && point >= 0 && point < count;
  d->ColorPickerButton->setVisible(d->EditColors && color);
  d->OpacityLabel->setVisible(d->EditColors && opacity);
  d->OpacitySpinBox->setVisible(d->EditColors && opacity);
  d->ColorPickerButton->setEnabled(hasPoint);
  d->XSpinBox->setEnabled(hasPoint);
  d->OpacitySpinBox->setEnabled(hasPoint);
  if (hasPoint && color)
  {
    // A color node is x, red, green, blue, midpoint and sharpness, so the array needs 6 places.
    double node[6];
    color->GetNodeValue(point, node);
    d->ColorPickerButton->setColor(QColor::fromRgbF(node[1], node[2], node[3]));
    d->XSpinBox->setValue(node[0]);
  }
  else if (hasPoint && opacity)
  {
    // An opacity node is x, value, midpoint and sharpness.
    double node[4];
    opacity->GetNodeValue(point, node);
    d->XSpinBox->setValue(node[0]);
    d->OpacitySpinBox->setValue(node[1]);
  }
  d->Updating = false;
  // Sent once the flag is cleared, so a slot may select a point or edit it. It is sent on every
  // refresh, even if the index is the same, so a slot that calls setCurrentPoint() unconditionally
  // would recurse without end.
  emit this->currentPointChanged(point);
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setCurrentPoint(int pointId)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  if (d->Updating)
  {
    return;
  }
  vtkControlPointsItem* item = d->CurrentItem();
  if (!item)
  {
    return;
  }
  // -1 is accepted and clears the selection; with 5 points, 5 is refused with a warning and the
  // current point stays.
  if (pointId < -1 || pointId >= item->GetNumberOfPoints())
  {
    qWarning() << "ctkVTKScalarsToColorsWidget::setCurrentPoint: no point" << pointId;
    return;
  }
  item->SetCurrentPoint(pointId);
  // Refreshes the fields even if the item already had this point and so reported no change.
  this->updateCurrentPoint();
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setCurrentPointColor(const QColor& newColor)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  vtkColorTransferFunction* color = d->colorFunction();
  const int point = this->currentPoint();
  if (d->Updating || !color || point < 0 || point >= color->GetSize())
  {
    return;
  }
  // The whole node is read first, so that x, midpoint and sharpness are written back unchanged.
  double node[6];
  color->GetNodeValue(point, node);
  node[1] = newColor.redF();
  node[2] = newColor.greenF();
  node[3] = newColor.blueF();
  color->SetNodeValue(point, node);
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setCurrentPointX(double x)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  const int point = this->currentPoint();
  // A point of 0 or more also proves that there is a current item, which neighbourRange() relies
  // on.
  if (d->Updating || point < 0)
  {
    return;
  }
  double low, high;
  d->neighbourRange(point, low, high);
  // Points stay ordered: a point never reaches or passes its neighbours.
  if (x <= low || x >= high)
  {
    // Puts the stored x back into the field. With neighbours at 0 and 100, typing 100 is refused
    // and the field returns to its former value.
    this->updateCurrentPoint();
    return;
  }
  if (vtkColorTransferFunction* color = d->colorFunction())
  {
    double node[6];
    color->GetNodeValue(point, node);
    // The order of the points is unchanged by the tests above, so the index still names the same
    // point after the write.
    node[0] = x;
    color->SetNodeValue(point, node);
  }
  else if (vtkPiecewiseFunction* opacity = d->opacityFunction())
  {
    double node[4];
    opacity->GetNodeValue(point, node);
    node[0] = x;
    opacity->SetNodeValue(point, node);
  }
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setCurrentPointOpacity(double value)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  vtkPiecewiseFunction* opacity = d->opacityFunction();
  const int point = this->currentPoint();
  if (d->Updating || !opacity || point < 0 || point >= opacity->GetSize())
  {
    return;
  }
  double node[4];
  opacity->GetNodeValue(point, node);
  // Clamped at both ends: 1.3 is stored as 1 and -0.2 as 0.
  node[1] = std::max(0., std::min(1., value));
  opacity->SetNodeValue(point, node);
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::updateRanges()
{
  Q_D(ctkVTKScalarsToColorsWidget);
  // The flag is shared with updateCurrentPoint(), so a request for ranges made while the fields
  // are being filled is dropped, not queued.
  if (d->Updating)
  {
    return;
  }
  d->Updating = true;
  double bounds[8], extent[8];
  d->View->chartBounds(bounds);
  d->View->chartExtent(extent);
  struct
  {
    ctkDoubleRangeSlider* Slider;
    int Axis;
  } sliders[2] = { { d->XRangeSlider, vtkAxis::BOTTOM }, { d->YRangeSlider, vtkAxis::LEFT } };
  for (const auto& entry : sliders)
  {
    const double minimum = bounds[2 * entry.Axis];
    const double maximum = bounds[2 * entry.Axis + 1];
    entry.Slider->setRange(minimum, maximum);
    // A step is one hundredth of the range, 2 for bounds of 0 to 200. An empty or reversed range
    // gets step 1 and a disabled slider.
    entry.Slider->setSingleStep(maximum > minimum ? (maximum - minimum) / 100. : 1.);
    // The handles show the visible part cut to the bounds: an extent of -10 to 150 on bounds of 0
    // to 200 puts them at 0 and 150.
    entry.Slider->setValues(std::max(minimum, extent[2 * entry.Axis]), std::min(maximum, extent[2 * entry.Axis + 1]));
    entry.Slider->setEnabled(maximum > minimum);
  }
  d->Updating = false;
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setXRange(double minimum, double maximum)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  // Ignores the slider's signals while updateRanges() is moving it, so the clamped handle values
  // do not become the chart's extent.
  if (!d->Updating)
  {
    d->setAxisRange(vtkAxis::BOTTOM, minimum, maximum);
  }
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setYRange(double minimum, double maximum)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  if (!d->Updating)
  {
    d->setAxisRange(vtkAxis::LEFT, minimum, maximum);
  }
}

//----------------------------------------------------------------------------
bool ctkVTKScalarsToColorsWidget::isHorizontalSliderVisible() const
{
  Q_D(const ctkVTKScalarsToColorsWidget);
  // isHidden() tells whether the slider itself was hidden. isVisible() would also be false while
  // the window is not shown yet, and the property would read wrongly.
  return !d->XRangeSlider->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setHorizontalSliderVisible(bool visible)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  d->XRangeSlider->setVisible(visible);
}

//----------------------------------------------------------------------------
bool ctkVTKScalarsToColorsWidget::isVerticalSliderVisible() const
{
  Q_D(const ctkVTKScalarsToColorsWidget);
  return !d->YRangeSlider->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setVerticalSliderVisible(bool visible)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  d->YRangeSlider->setVisible(visible);
}

//----------------------------------------------------------------------------
bool ctkVTKScalarsToColorsWidget::editColors() const
{
  Q_D(const ctkVTKScalarsToColorsWidget);
  return d->EditColors;
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsWidget::setEditColors(bool edit)
{
  Q_D(ctkVTKScalarsToColorsWidget);
  d->EditColors = edit;
  // These fields serve both kinds of function, so their visibility depends on the flag alone.
  for (QWidget* widget : QList<QWidget*>{ d->PointIdLabel, d->PointIdSpinBox, d->XLabel, d->XSpinBox })
  {
    widget->setVisible(edit);
  }
  // The same conditions stand in updateCurrentPoint(), which applies them again when the current
  // item changes; keep the two in step.
  d->ColorPickerButton->setVisible(edit && d->colorFunction());
  d->OpacityLabel->setVisible(edit && d->opacityFunction());
  d->OpacitySpinBox->setVisible(edit && d->opacityFunction());
}
