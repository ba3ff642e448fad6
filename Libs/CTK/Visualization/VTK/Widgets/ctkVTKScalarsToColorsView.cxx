/*
 * Builds and maintains the chart that shows transfer functions, pairing a plot of the function
 * with an optional item of control points. Plots are not remembered here: the chart is the list,
 * and functionPlots() and controlPointsItems() search it by type whenever they are needed. One
 * shared VTK command observes the functions on show and turns their modified events into
 * functionChanged() and a scheduled render. Replacing a function moves that observation from the
 * old one to the new one, and the destructor takes it off the functions still plotted.
 */
#include "ctkVTKScalarsToColorsView.h"

#include <vtkAxis.h>
#include <vtkCallbackCommand.h>
#include <vtkChartXY.h>
#include <vtkColorTransferControlPointsItem.h>
#include <vtkColorTransferFunction.h>
#include <vtkColorTransferFunctionItem.h>
#include <vtkPiecewiseControlPointsItem.h>
#include <vtkPiecewiseFunction.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunctionItem.h>
#include <vtkSmartPointer.h>

#include <algorithm>

//----------------------------------------------------------------------------
class ctkVTKScalarsToColorsViewPrivate
{
public:
  // Starts with both minimums above their maximums, which leaves control points unbounded until
  // setValidBounds() is called.
  double ValidBounds[4] = { 0., -1., 0., -1. };
  // One command serves all observed functions, so RemoveObservers() can name it and leave
  // observers set by others in place.
  vtkSmartPointer<vtkCallbackCommand> FunctionCommand;
};

//----------------------------------------------------------------------------
ctkVTKScalarsToColorsView::ctkVTKScalarsToColorsView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new ctkVTKScalarsToColorsViewPrivate)
{
  Q_D(ctkVTKScalarsToColorsView);
  vtkChartXY* chart = this->chart();
  chart->SetAutoAxes(false);
  chart->SetHiddenAxisBorder(0);
  chart->SetShowLegend(false);
  for (int axis = 0; axis < 4; ++axis)
  {
    // Axes 0 to 3 are left, bottom, right and top in vtkAxis, so the first two stay visible and
    // the last two are hidden.
    chart->GetAxis(axis)->SetVisible(axis == vtkAxis::LEFT || axis == vtkAxis::BOTTOM);
  }
  d->FunctionCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command keeps a plain pointer to the view and does not keep it alive. An observation left
  // on a function that outlives the view would call into a destroyed object, hence the cleanup in
  // the destructor.
  d->FunctionCommand->SetClientData(this);
  d->FunctionCommand->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    ctkVTKScalarsToColorsView* view = static_cast<ctkVTKScalarsToColorsView*>(clientData);
    emit view->functionChanged();
    view->scheduleRender();
  });
}

//----------------------------------------------------------------------------
ctkVTKScalarsToColorsView::~ctkVTKScalarsToColorsView()
{
  Q_D(ctkVTKScalarsToColorsView);
  // The view's observations end with it; the functions may live on.
  for (vtkScalarsToColorsItem* item : this->functionPlots())
  {
    // The two kinds of plot have no common getter for their function, so the type is tested first.
    // The function itself may be null, since a plot can be added before its function is known.
    if (vtkColorTransferFunctionItem* color = vtkColorTransferFunctionItem::SafeDownCast(item))
    {
      if (color->GetColorTransferFunction())
      {
        color->GetColorTransferFunction()->RemoveObservers(vtkCommand::ModifiedEvent, d->FunctionCommand);
      }
    }
    else if (vtkPiecewiseFunctionItem* opacity = vtkPiecewiseFunctionItem::SafeDownCast(item))
    {
      if (opacity->GetPiecewiseFunction())
      {
        opacity->GetPiecewiseFunction()->RemoveObservers(vtkCommand::ModifiedEvent, d->FunctionCommand);
      }
    }
  }
}

namespace
{
void observe(vtkObject* object, vtkCommand* command)
{
  // The same function may be given more than once, for instance to two plots. Without the
  // HasObserver() test it would be observed twice, and one change would emit functionChanged()
  // twice. A null function is skipped.
  if (object && !object->HasObserver(vtkCommand::ModifiedEvent, command))
  {
    object->AddObserver(vtkCommand::ModifiedEvent, command);
  }
}
} // namespace

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::addFunctionPlots(vtkPlot* functionPlot, vtkControlPointsItem* controlPoints,
  bool editable, QList<vtkPlot*>& added)
{
  Q_D(ctkVTKScalarsToColorsView);
  // The function plot goes in before its control points, so the points are drawn on top of it.
  // Control points that are not editable never enter the chart; a later set...ToPlots() call with
  // editable true has no item to show for them.
  this->addPlot(functionPlot);
  added << functionPlot;
  if (editable && controlPoints)
  {
    // Bounds are applied before the item joins the chart, so points added after setValidBounds()
    // obey the same limits as those already there.
    controlPoints->SetValidBounds(d->ValidBounds);
    controlPoints->SetEndPointsXMovable(true);
    this->addPlot(controlPoints);
    added << controlPoints;
  }
}

//----------------------------------------------------------------------------
QList<vtkPlot*> ctkVTKScalarsToColorsView::addColorTransferFunction(vtkColorTransferFunction* function, bool editable)
{
  Q_D(ctkVTKScalarsToColorsView);
  QList<vtkPlot*> added;
  vtkNew<vtkColorTransferFunctionItem> item;
  vtkNew<vtkColorTransferControlPointsItem> controlPoints;
  if (function)
  {
    // Both items share the one function, so dragging a point changes what the plot draws. It is
    // set before the items are added, so a slot on plotAdded() that looks at the item already
    // finds its function.
    item->SetColorTransferFunction(function);
    controlPoints->SetColorTransferFunction(function);
    observe(function, d->FunctionCommand);
  }
  this->addFunctionPlots(item, controlPoints, editable, added);
  // The local vtkNew references end here. The returned pointers are plain and stay valid while the
  // chart holds the plots, so the caller must not delete them.
  return added;
}

//----------------------------------------------------------------------------
QList<vtkPlot*> ctkVTKScalarsToColorsView::addOpacityFunction(vtkPiecewiseFunction* function, bool editable)
{
  Q_D(ctkVTKScalarsToColorsView);
  QList<vtkPlot*> added;
  vtkNew<vtkPiecewiseFunctionItem> item;
  vtkNew<vtkPiecewiseControlPointsItem> controlPoints;
  if (function)
  {
    item->SetPiecewiseFunction(function);
    controlPoints->SetPiecewiseFunction(function);
    // Observed through the same command as color functions, so functionChanged() does not tell
    // which kind of function changed.
    observe(function, d->FunctionCommand);
  }
  this->addFunctionPlots(item, controlPoints, editable, added);
  return added;
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::setColorTransferFunctionToPlots(vtkColorTransferFunction* function, bool editable)
{
  Q_D(ctkVTKScalarsToColorsView);
  vtkChartXY* chart = this->chart();
  for (vtkIdType i = 0; i < chart->GetNumberOfPlots(); ++i)
  {
    vtkPlot* plot = chart->GetPlot(i);
    if (vtkColorTransferFunctionItem* item = vtkColorTransferFunctionItem::SafeDownCast(plot))
    {
      // Drop the observation of a function that is being replaced, or its later changes would
      // still emit functionChanged() for this view. If the function stays the same, its
      // observation is kept and observe() below finds it.
      if (item->GetColorTransferFunction() && item->GetColorTransferFunction() != function)
      {
        item->GetColorTransferFunction()->RemoveObservers(vtkCommand::ModifiedEvent, d->FunctionCommand);
      }
      item->SetColorTransferFunction(function);
    }
    else if (vtkColorTransferControlPointsItem* points = vtkColorTransferControlPointsItem::SafeDownCast(plot))
    {
      points->SetColorTransferFunction(function);
      // The points item stays in the chart when it is not editable; it is hidden and made deaf to
      // the mouse, so a later call can bring it back.
      points->SetVisible(editable);
      points->SetInteractive(editable);
    }
  }
  observe(function, d->FunctionCommand);
  // The new function may span another x range, so listeners that derive ranges from the chart have
  // to read them again.
  emit this->boundsChanged();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::setOpacityFunctionToPlots(vtkPiecewiseFunction* function, bool editable)
{
  Q_D(ctkVTKScalarsToColorsView);
  vtkChartXY* chart = this->chart();
  for (vtkIdType i = 0; i < chart->GetNumberOfPlots(); ++i)
  {
    vtkPlot* plot = chart->GetPlot(i);
    if (vtkPiecewiseFunctionItem* item = vtkPiecewiseFunctionItem::SafeDownCast(plot))
    {
      // Same exchange as for color functions; the test for null covers plots that were added
      // without a function.
      if (item->GetPiecewiseFunction() && item->GetPiecewiseFunction() != function)
      {
        item->GetPiecewiseFunction()->RemoveObservers(vtkCommand::ModifiedEvent, d->FunctionCommand);
      }
      item->SetPiecewiseFunction(function);
    }
    else if (vtkPiecewiseControlPointsItem* points = vtkPiecewiseControlPointsItem::SafeDownCast(plot))
    {
      points->SetPiecewiseFunction(function);
      points->SetVisible(editable);
      points->SetInteractive(editable);
    }
  }
  observe(function, d->FunctionCommand);
  emit this->boundsChanged();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
QList<vtkScalarsToColorsItem*> ctkVTKScalarsToColorsView::functionPlots() const
{
  QList<vtkScalarsToColorsItem*> items;
  vtkChartXY* chart = this->chart();
  for (vtkIdType i = 0; i < chart->GetNumberOfPlots(); ++i)
  {
    // Control points items are not vtkScalarsToColorsItem objects, so they fail this cast and are
    // left out.
    if (vtkScalarsToColorsItem* item = vtkScalarsToColorsItem::SafeDownCast(chart->GetPlot(i)))
    {
      items << item;
    }
  }
  return items;
}

//----------------------------------------------------------------------------
QList<vtkControlPointsItem*> ctkVTKScalarsToColorsView::controlPointsItems() const
{
  QList<vtkControlPointsItem*> items;
  vtkChartXY* chart = this->chart();
  for (vtkIdType i = 0; i < chart->GetNumberOfPlots(); ++i)
  {
    if (vtkControlPointsItem* item = vtkControlPointsItem::SafeDownCast(chart->GetPlot(i)))
    {
      items << item;
    }
  }
  return items;
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::setValidBounds(double bounds[4])
{
  Q_D(ctkVTKScalarsToColorsView);
  // The values are copied, so the caller's array may go away afterwards. The copy also serves
  // control points that are added later.
  std::copy(bounds, bounds + 4, d->ValidBounds);
  for (vtkControlPointsItem* item : this->controlPointsItems())
  {
    item->SetValidBounds(d->ValidBounds);
  }
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::validBounds(double bounds[4]) const
{
  Q_D(const ctkVTKScalarsToColorsView);
  std::copy(d->ValidBounds, d->ValidBounds + 4, bounds);
}

//----------------------------------------------------------------------------
void ctkVTKScalarsToColorsView::setPlotsUserBounds(double bounds[8])
{
  // Chart bounds come as pairs indexed by axis, with left at 0 and bottom at 1, while the items
  // want x before y. For example { 0, 1, -100, 300, ... } becomes { -100, 300, 0, 1 }; the right
  // and top pairs are ignored.
  const double plotBounds[4] = { bounds[2 * vtkAxis::BOTTOM], bounds[2 * vtkAxis::BOTTOM + 1],
    bounds[2 * vtkAxis::LEFT], bounds[2 * vtkAxis::LEFT + 1] };
  for (vtkScalarsToColorsItem* item : this->functionPlots())
  {
    item->SetUserBounds(plotBounds[0], plotBounds[1], plotBounds[2], plotBounds[3]);
  }
  for (vtkControlPointsItem* item : this->controlPointsItems())
  {
    item->SetUserBounds(plotBounds[0], plotBounds[1], plotBounds[2], plotBounds[3]);
  }
  emit this->boundsChanged();
  this->scheduleRender();
}
