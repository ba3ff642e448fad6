/*
 * Shows a VTK XY chart in a Qt widget, drawing it through a context view attached to the widget's
 * own render window and interactor. Plots are added and removed through the widget, which signals
 * the change and queues a repaint. Two sets of eight numbers, a minimum and maximum per axis in
 * vtkAxis order (left, bottom, right, top), are kept apart: bounds are what the data or the user's
 * override covers, the extent is what the axes currently display. Bounds reach the axes when
 * setAxesToChartBounds() is called. Changes of the axes come back through a VTK observer and leave
 * as extentChanged().
 */
#include "ctkVTKChartView.h"

#include <QDebug>

#include <vtkAxis.h>
#include <vtkCallbackCommand.h>
#include <vtkChartXY.h>
#include <vtkContextScene.h>
#include <vtkContextView.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPlot.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>

// The GL2PS exporter of the render window (used for vector exports of the
// chart) is registered when this library loads.
#include <vtkGL2PSExporter.h>

#include <algorithm>

//----------------------------------------------------------------------------
class ctkVTKChartViewPrivate
{
  Q_DECLARE_PUBLIC(ctkVTKChartView);

protected:
  ctkVTKChartView* const q_ptr;

public:
  ctkVTKChartViewPrivate(ctkVTKChartView& object)
    : q_ptr(&object)
  {
  }
  // Kept out of the constructor because it calls back into the view, whose chartExtent() goes
  // through d_ptr; that pointer is set only once this object has been constructed.
  void init();
  void observeAxes();
  void onAxisModified();

  vtkSmartPointer<vtkContextView> ContextView;
  vtkSmartPointer<vtkChartXY> Chart;
  vtkSmartPointer<vtkCallbackCommand> AxisCommand;
  // Override per axis as minimum, maximum. A minimum above the maximum, as in the initial 1, 0,
  // means that the axis has no override.
  double UserBounds[8] = { 1., 0., 1., 0., 1., 0., 1., 0. };
  // Extent last reported, against which onAxisModified() tells real range changes from other axis
  // changes.
  double LastExtent[8] = { 0., 0., 0., 0., 0., 0., 0., 0. };
};

//----------------------------------------------------------------------------
void ctkVTKChartViewPrivate::init()
{
  Q_Q(ctkVTKChartView);
  this->ContextView = vtkSmartPointer<vtkContextView>::New();
  this->ContextView->SetRenderWindow(q->renderWindow());
  this->ContextView->SetInteractor(q->interactor());
  this->Chart = vtkSmartPointer<vtkChartXY>::New();
  this->ContextView->GetScene()->AddItem(this->Chart);

  this->AxisCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->AxisCommand->SetClientData(this);
  // A lambda without captures converts to the plain function pointer VTK expects, so the object
  // arrives through the client data instead.
  this->AxisCommand->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    static_cast<ctkVTKChartViewPrivate*>(clientData)->onAxisModified();
  });
  this->observeAxes();
  // Takes the starting ranges as the baseline, so that the first modification that leaves them
  // alone emits nothing.
  q->chartExtent(this->LastExtent);
}

//----------------------------------------------------------------------------
void ctkVTKChartViewPrivate::observeAxes()
{
  for (int axis = 0; axis < 4; ++axis)
  {
    vtkAxis* chartAxis = this->Chart->GetAxis(axis);
    // The check keeps a repeated call from registering the command twice on an axis.
    if (chartAxis && !chartAxis->HasObserver(vtkCommand::ModifiedEvent, this->AxisCommand))
    {
      chartAxis->AddObserver(vtkCommand::ModifiedEvent, this->AxisCommand);
    }
  }
}

//----------------------------------------------------------------------------
void ctkVTKChartViewPrivate::onAxisModified()
{
  Q_Q(ctkVTKChartView);
  double extent[8];
  q->chartExtent(extent);
  // ModifiedEvent also fires for changes such as a title or a color; those leave the eight numbers
  // equal and stop here.
  if (std::equal(extent, extent + 8, this->LastExtent))
  {
    return;
  }
  // Stored before the signal, so that a slot that changes an axis again is compared with the
  // extent being reported now.
  std::copy(extent, extent + 8, this->LastExtent);
  emit q->extentChanged();
}

//----------------------------------------------------------------------------
ctkVTKChartView::ctkVTKChartView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new ctkVTKChartViewPrivate(*this))
{
  Q_D(ctkVTKChartView);
  // Lets plotAdded() and plotRemoved() carry their argument through queued connections.
  qRegisterMetaType<vtkPlot*>("vtkPlot*");
  d->init();
}

//----------------------------------------------------------------------------
ctkVTKChartView::~ctkVTKChartView()
{
  Q_D(ctkVTKChartView);
  for (int axis = 0; axis < 4; ++axis)
  {
    if (vtkAxis* chartAxis = d->Chart->GetAxis(axis))
    {
      // The command holds a raw pointer to the private part. An axis kept alive by another
      // reference to the chart would otherwise call into a deleted object.
      chartAxis->RemoveObservers(vtkCommand::ModifiedEvent, d->AxisCommand);
    }
  }
}

//----------------------------------------------------------------------------
vtkChartXY* ctkVTKChartView::chart() const
{
  Q_D(const ctkVTKChartView);
  return d->Chart;
}

//----------------------------------------------------------------------------
vtkContextScene* ctkVTKChartView::scene() const
{
  Q_D(const ctkVTKChartView);
  return d->ContextView->GetScene();
}

//----------------------------------------------------------------------------
void ctkVTKChartView::addPlot(vtkPlot* plot)
{
  Q_D(ctkVTKChartView);
  if (!plot)
  {
    return;
  }
  for (vtkIdType i = 0; i < d->Chart->GetNumberOfPlots(); ++i)
  {
    // A plot already in the chart is ignored, without signals or a repaint.
    if (d->Chart->GetPlot(i) == plot)
    {
      return;
    }
  }
  d->Chart->AddPlot(plot);
  emit this->plotAdded(plot);
  emit this->boundsChanged();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKChartView::removePlot(vtkPlot* plot)
{
  Q_D(ctkVTKChartView);
  if (!plot)
  {
    return;
  }
  for (vtkIdType i = 0; i < d->Chart->GetNumberOfPlots(); ++i)
  {
    if (d->Chart->GetPlot(i) == plot)
    {
      // Holds a reference, since the chart drops its own in RemovePlot() and the slots of
      // plotRemoved() still receive the pointer.
      vtkSmartPointer<vtkPlot> removed = plot;
      d->Chart->RemovePlot(i);
      emit this->plotRemoved(removed);
      emit this->boundsChanged();
      this->scheduleRender();
      return;
    }
  }
}

//----------------------------------------------------------------------------
int ctkVTKChartView::numberOfPlots() const
{
  Q_D(const ctkVTKChartView);
  return static_cast<int>(d->Chart->GetNumberOfPlots());
}

//----------------------------------------------------------------------------
QString ctkVTKChartView::title() const
{
  Q_D(const ctkVTKChartView);
  return QString::fromStdString(d->Chart->GetTitle());
}

//----------------------------------------------------------------------------
void ctkVTKChartView::setTitle(const QString& newTitle)
{
  Q_D(ctkVTKChartView);
  d->Chart->SetTitle(newTitle.toStdString());
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKChartView::chartBounds(double bounds[8]) const
{
  Q_D(const ctkVTKChartView);
  // Marks the axes that have received a range. The first range replaces the zeros instead of being
  // merged with them, so data from 5 to 9 gives 5, 9 and not 0, 9.
  bool initialized[4] = { false, false, false, false };
  std::fill(bounds, bounds + 8, 0.);
  // Plot corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
  static const int xAxisOfCorner[4] = { vtkAxis::BOTTOM, vtkAxis::BOTTOM, vtkAxis::TOP, vtkAxis::TOP };
  static const int yAxisOfCorner[4] = { vtkAxis::LEFT, vtkAxis::RIGHT, vtkAxis::RIGHT, vtkAxis::LEFT };
  auto widen = [&](int axis, double minimum, double maximum) {
    if (!initialized[axis])
    {
      bounds[2 * axis] = minimum;
      bounds[2 * axis + 1] = maximum;
      initialized[axis] = true;
    }
    else
    {
      bounds[2 * axis] = std::min(bounds[2 * axis], minimum);
      bounds[2 * axis + 1] = std::max(bounds[2 * axis + 1], maximum);
    }
  };
  // For example, two plots in corner 0 with x 0..10, y 1..5 and x -2..4, y 3..8 give left 1, 8 and
  // bottom -2, 10; right and top stay 0, 0.
  for (vtkIdType i = 0; i < d->Chart->GetNumberOfPlots(); ++i)
  {
    vtkPlot* plot = d->Chart->GetPlot(i);
    if (!plot || !plot->GetVisible())
    {
      continue;
    }
    double plotBounds[4] = { 1., 0., 1., 0. };
    // Bounds are cached by the plot when it updates from its table.
    plot->Update();
    plot->GetBounds(plotBounds);
    // Still inverted bounds, like the initial values, mean that the plot has no range to
    // contribute.
    if (plotBounds[0] > plotBounds[1] || plotBounds[2] > plotBounds[3])
    {
      continue;
    }
    // Clamped to stay within the two corner tables; a negative result counts as bottom-left.
    const int corner = std::max(0, std::min(3, d->Chart->GetPlotCorner(plot)));
    widen(xAxisOfCorner[corner], plotBounds[0], plotBounds[1]);
    widen(yAxisOfCorner[corner], plotBounds[2], plotBounds[3]);
  }
  for (int axis = 0; axis < 4; ++axis)
  {
    // An override replaces the plots' range rather than widening it. Equal ends, such as 3, 3,
    // count as an override too.
    if (d->UserBounds[2 * axis] <= d->UserBounds[2 * axis + 1])
    {
      bounds[2 * axis] = d->UserBounds[2 * axis];
      bounds[2 * axis + 1] = d->UserBounds[2 * axis + 1];
    }
  }
}

//----------------------------------------------------------------------------
void ctkVTKChartView::setChartUserBounds(double bounds[8])
{
  Q_D(ctkVTKChartView);
  // Changes what chartBounds() returns but leaves the axes as they are; setAxesToChartBounds()
  // applies it. Passing a minimum above the maximum for an axis clears its override.
  std::copy(bounds, bounds + 8, d->UserBounds);
  emit this->boundsChanged();
}

//----------------------------------------------------------------------------
void ctkVTKChartView::chartExtent(double extent[8]) const
{
  Q_D(const ctkVTKChartView);
  for (int axis = 0; axis < 4; ++axis)
  {
    vtkAxis* chartAxis = d->Chart->GetAxis(axis);
    extent[2 * axis] = chartAxis ? chartAxis->GetMinimum() : 0.;
    extent[2 * axis + 1] = chartAxis ? chartAxis->GetMaximum() : 0.;
  }
}

//----------------------------------------------------------------------------
void ctkVTKChartView::setChartUserExtent(double extent[8])
{
  Q_D(ctkVTKChartView);
  for (int axis = 0; axis < 4; ++axis)
  {
    vtkAxis* chartAxis = d->Chart->GetAxis(axis);
    // An inverted pair leaves that axis untouched, so a caller can set some axes and skip others.
    if (!chartAxis || extent[2 * axis] > extent[2 * axis + 1])
    {
      continue;
    }
    // A fixed axis keeps the given range when the chart recalculates its bounds; with automatic
    // behavior the range would be fitted to the plots again.
    chartAxis->SetBehavior(vtkAxis::FIXED);
    // Modifies the axis, so extentChanged() can be emitted from here, before the remaining axes
    // are set.
    chartAxis->SetRange(extent[2 * axis], extent[2 * axis + 1]);
  }
  d->Chart->RecalculateBounds();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKChartView::setAxesToChartBounds()
{
  double bounds[8];
  this->chartBounds(bounds);
  this->setChartUserExtent(bounds);
}

//----------------------------------------------------------------------------
void ctkVTKChartView::scheduleRender()
{
  Q_D(ctkVTKChartView);
  // The scene repaints its items when it is dirty; update() then queues a paint event, and Qt
  // merges several such requests into one.
  d->ContextView->GetScene()->SetDirty(true);
  this->update();
}

//----------------------------------------------------------------------------
QSize ctkVTKChartView::sizeHint() const
{
  return QSize(300, 300);
}
