/*
 * Keeps a VTK chart and the plot nodes of a scene in step, in both directions. The view node names
 * a chart node by ID, the chart node lists series nodes, and updateWidgetFromKSDL turns these into
 * plots, titles, legend and axes when an observed node changes or a batch ends. The other way,
 * chart interaction writes axis ranges back to the chart node, and selections are sent out with
 * their series IDs. MapPlotToPlotSeriesNodeID ties a drawn plot to its series, and
 * UpdatingWidgetFromKSDL blocks the write-back while a refresh runs.
 */
#include "qKSDLPlotView_p.h"

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <vtkAxis.h>
#include <vtkBrush.h>
#include <vtkChartLegend.h>
#include <vtkChartXY.h>
#include <vtkCollection.h>
#include <vtkColor.h>
#include <vtkCommand.h>
#include <vtkContextMouseEvent.h>
#include <vtkContextScene.h>
#include <vtkGL2PSExporter.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPen.h>
#include <vtkPlot.h>
#include <vtkPlotBar.h>
#include <vtkPlotLine.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>

#include <algorithm>
#include <vtkTextProperty.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <limits>
#include <string>
#include <vector>

namespace
{
const double Infinity = std::numeric_limits<double>::infinity();

int fontFamilyFromName(const QString& name)
{
  if (name == "Arial")
  {
    return VTK_ARIAL;
  }
  if (name == "Courier")
  {
    return VTK_COURIER;
  }
  if (name == "Times")
  {
    return VTK_TIMES;
  }
  if (name == "File")
  {
    return VTK_FONT_FILE;
  }
  return VTK_UNKNOWN_FONT;
}

bool isStringOrBit(vtkAbstractArray* column)
{
  return column && (column->GetDataType() == VTK_STRING || column->GetDataType() == VTK_BIT);
}
/// The mouse bindings of the interaction mode: the click select button,
/// then the left, middle and right drags.
void SetMouseBindings(vtkChartXY* chart, int mode)
{
  const int bindings[4][4] = {
    { vtkContextMouseEvent::LEFT_BUTTON, vtkChart::PAN, vtkChart::ZOOM, vtkChart::ZOOM_AXIS },
    { vtkContextMouseEvent::LEFT_BUTTON, vtkChart::SELECT, vtkChart::PAN, vtkChart::ZOOM_AXIS },
    { vtkContextMouseEvent::LEFT_BUTTON, vtkChart::SELECT_POLYGON, vtkChart::PAN, vtkChart::ZOOM_AXIS },
    { vtkContextMouseEvent::NO_BUTTON, vtkChart::CLICK_AND_DRAG, vtkChart::PAN, vtkChart::ZOOM_AXIS },
  };
  // A mode outside 0 to 3 would index past the table, so it leaves the chart's present bindings
  // alone. In mode 1, for example, the left button drags a selection, the middle one pans and the
  // right one zooms an axis.
  if (mode >= 0 && mode <= 3)
  {
    chart->SetClickActionToButton(vtkChart::SELECT, bindings[mode][0]);
    chart->SetActionToButton(bindings[mode][1], vtkContextMouseEvent::LEFT_BUTTON);
    chart->SetActionToButton(bindings[mode][2], vtkContextMouseEvent::MIDDLE_BUTTON);
    chart->SetActionToButton(bindings[mode][3], vtkContextMouseEvent::RIGHT_BUTTON);
  }
}

/// An axis (x or y) from the chart node: title, log scale, automatic or
/// fixed range, grid and fonts.
void UpdateAxis(vtkAxis* axis, bool xAxis, vtkKSDLPlotChartNode* chartNode, int family)
{
  const char* title = xAxis ? chartNode->GetXAxisTitle() : chartNode->GetYAxisTitle();
  const bool titleVisible = xAxis ? chartNode->GetXAxisTitleVisibility() : chartNode->GetYAxisTitleVisibility();
  const bool logScale = xAxis ? chartNode->GetXAxisLogScale() : chartNode->GetYAxisLogScale();
  const bool rangeAuto = xAxis ? chartNode->GetXAxisRangeAuto() : chartNode->GetYAxisRangeAuto();
  double range[2] = { 0.0, 1.0 };
  if (xAxis)
  {
    chartNode->GetXAxisRange(range);
  }
  else
  {
    chartNode->GetYAxisRange(range);
  }
  axis->SetTitle(titleVisible && title ? title : "");
  double limits[2] = { -Infinity, Infinity };
  if (rangeAuto)
  {
    // An automatic axis keeps its present range here, and its limits are touched just when the
    // scale type flips. The old range is read before SetLogScale, then made positive if the new
    // scale is logarithmic: -5 to 100 becomes 0.01 to 100 with a lower limit of 0. Going back to a
    // linear scale lifts the limits to infinity.
    if (axis->GetLogScale() != logScale)
    {
      double currentRange[2] = { 0.0, 1.0 };
      axis->GetUnscaledRange(currentRange);
      axis->SetLogScale(logScale);
      if (logScale)
      {
        qKSDLPlotViewPrivate::adjustRangeForLogScale(currentRange, limits);
      }
      axis->SetUnscaledMinimumLimit(limits[0]);
      axis->SetUnscaledMaximumLimit(limits[1]);
      axis->SetUnscaledRange(currentRange);
      axis->Update();
    }
    axis->SetBehavior(vtkAxis::AUTO);
  }
  else
  {
    axis->SetBehavior(vtkAxis::FIXED);
    axis->SetLogScale(logScale);
    if (logScale)
    {
      qKSDLPlotViewPrivate::adjustRangeForLogScale(range, limits);
    }
    // Limits go first: the axis clamps a range to the limits in force, so limits left over from an
    // earlier log scale could cut the new range.
    axis->SetUnscaledMinimumLimit(limits[0]);
    axis->SetUnscaledMaximumLimit(limits[1]);
    axis->SetUnscaledRange(range);
    axis->Update();
  }
  axis->SetGridVisible(chartNode->GetGridVisibility());
  axis->GetTitleProperties()->SetFontFamily(family);
  axis->GetTitleProperties()->SetFontSize(chartNode->GetAxisTitleFontSize());
  axis->GetLabelProperties()->SetFontFamily(family);
  axis->GetLabelProperties()->SetFontSize(chartNode->GetAxisLabelFontSize());
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLPlotViewPrivate::qKSDLPlotViewPrivate(qKSDLPlotView& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
qKSDLPlotViewPrivate::~qKSDLPlotViewPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::init()
{
  Q_Q(qKSDLPlotView);
  vtkChartXY* chart = q->chart();
  if (!chart)
  {
    return;
  }
  this->qvtkConnect(chart, vtkCommand::SelectionChangedEvent, this, SLOT(emitSelection()));
  this->qvtkConnect(chart, vtkCommand::InteractionEvent, q, SLOT(updateKSDLChartAxisRangeFromWidget()));
  // A plot taken out of the chart through the view's chart API is deleted
  // with nobody telling the series map: its entry would stay keyed by a
  // plot the view no longer draws, and a plot added later under the same
  // address (or the same plot given back by its owner) would be taken for
  // that series: restyled, rebuilt or removed on the next refresh, and
  // reported as the series in selections.
  QObject::connect(q, &ctkVTKChartView::plotRemoved, this,
    [this](vtkPlot* plot) { this->MapPlotToPlotSeriesNodeID.remove(plot); });

  vtkBrush* background = chart->GetBackgroundBrush();
  vtkTextProperty* title = chart->GetTitleProperties();
  vtkChartLegend* legend = chart->GetLegend();
  vtkContextScene* scene = q->scene();
  if (!background || !title || !legend || !scene || !legend->GetLabelProperties() || !scene->GetRenderer())
  {
    return;
  }
  background->SetColor(vtkColor4ub(255, 253, 246, 255));
  title->SetFontFamilyAsString("Arial");
  title->SetFontSize(20);
  legend->GetLabelProperties()->SetFontFamilyAsString("Arial");
  scene->GetRenderer()->SetUseDepthPeeling(true);
  for (int axisIndex = 0; axisIndex < 4; ++axisIndex)
  {
    vtkAxis* axis = chart->GetAxis(axisIndex);
    if (!axis)
    {
      continue;
    }
    axis->GetTitleProperties()->SetFontFamilyAsString("Arial");
    axis->GetTitleProperties()->SetFontSize(16);
    axis->GetTitleProperties()->SetBold(false);
    axis->GetLabelProperties()->SetFontFamilyAsString("Arial");
    axis->GetLabelProperties()->SetFontSize(12);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::setKSDLScene(vtkKSDLScene* newScene)
{
  if (newScene == this->KSDLScene)
  {
    return;
  }
  // The old scene pointer is needed to drop its observers, so the member is overwritten after both
  // reconnects. The chart node is then looked up again, since the same ID may name another node,
  // or none, in the new scene.
  this->qvtkReconnect(this->KSDLScene, newScene, vtkKSDLScene::StartBatchProcessEvent, this, SLOT(startProcessing()));
  this->qvtkReconnect(this->KSDLScene, newScene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(endProcessing()));
  this->KSDLScene = newScene;
  this->onPlotChartNodeChanged();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLPlotViewPrivate::ksdlScene()
{
  return this->KSDLScene;
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::startProcessing() {}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::endProcessing()
{
  // The start of a batch does nothing and refreshes are not held back during it; this one picks up
  // what the view and chart nodes may not announce, such as a series node added under an ID the
  // chart node already listed.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
vtkKSDLPlotChartNode* qKSDLPlotViewPrivate::chartNodeOfViewNode()
{
  if (!this->KSDLScene || !this->KSDLPlotViewNode)
  {
    return nullptr;
  }
  // The chart node is resolved by ID on each call, so one that has left the scene is not returned;
  // a null or empty ID means that no chart is chosen.
  const char* chartID = this->KSDLPlotViewNode->GetPlotChartNodeID();
  if (!chartID || !*chartID)
  {
    return nullptr;
  }
  return vtkKSDLPlotChartNode::SafeDownCast(this->KSDLScene->GetNodeByID(chartID));
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::onPlotChartNodeChanged()
{
  vtkKSDLPlotChartNode* chartNode = this->chartNodeOfViewNode();
  // The member serves to move the ModifiedEvent observer from the old chart node to the new one,
  // so it is replaced after the reconnect.
  this->qvtkReconnect(this->KSDLPlotChartNode, chartNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  this->KSDLPlotChartNode = chartNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::removePlot(vtkPlot* plot)
{
  Q_Q(qKSDLPlotView);
  vtkChartXY* chart = q->chart();
  if (!plot || !chart)
  {
    return;
  }
  if (chart->GetPlotCorner(plot) == 0)
  {
    chart->SetPlotCorner(plot, 1);
  }
  // The entry goes while the plot still exists, since removal from the view may delete it. The
  // plotRemoved handler set in init then finds no entry, which does no harm.
  this->MapPlotToPlotSeriesNodeID.remove(plot);
  q->removePlot(plot);
}

//-----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode* qKSDLPlotViewPrivate::plotSeriesNodeFromPlot(vtkPlot* plot)
{
  if (!plot || !this->MapPlotToPlotSeriesNodeID.contains(plot))
  {
    return nullptr;
  }
  const QString id = this->MapPlotToPlotSeriesNodeID.value(plot);
  if (id.isEmpty())
  {
    return nullptr;
  }
  vtkKSDLPlotSeriesNode* seriesNode =
    this->KSDLScene ? vtkKSDLPlotSeriesNode::SafeDownCast(this->KSDLScene->GetNodeByID(id.toUtf8().constData()))
                    : nullptr;
  if (!seriesNode)
  {
    // The series node has left the scene, the ID names a node of another type, or there is no
    // scene: the stale entry is dropped and the plot counts from here on as one of no series.
    this->MapPlotToPlotSeriesNodeID.remove(plot);
  }
  return seriesNode;
}

//-----------------------------------------------------------------------------
vtkSmartPointer<vtkPlot> qKSDLPlotViewPrivate::updatePlotFromPlotSeriesNode(vtkKSDLPlotSeriesNode* plotSeriesNode,
  vtkPlot* existingPlot)
{
  // Null means that the series cannot be drawn, whether for missing data or an unsupported type,
  // and the refresh then removes its old plot. Otherwise the result is existingPlot itself,
  // restyled, when its class still fits the plot type, or a new plot; the refresh compares
  // pointers to tell the two apart.
  if (!plotSeriesNode || !plotSeriesNode->GetTableNode() || !plotSeriesNode->GetTableNode()->GetTable())
  {
    return nullptr;
  }
  vtkTable* table = plotSeriesNode->GetTableNode()->GetTable();
  const std::string yColumnName = plotSeriesNode->GetYColumnName();
  if (yColumnName.empty() || !table->GetColumnByName(yColumnName.c_str()))
  {
    return nullptr;
  }
  if (isStringOrBit(table->GetColumnByName(yColumnName.c_str())))
  {
    qWarning().noquote()
      << "vtkSmartPointer<vtkPlot> qKSDLPlotViewPrivate::updatePlotFromPlotSeriesNode("
         "vtkKSDLPlotSeriesNode *, vtkPlot *): Y column has unsupported data type: 'string' or 'bit'";
    return nullptr;
  }
  const std::string xColumnName = plotSeriesNode->GetXColumnName();
  vtkAbstractArray* xColumn = xColumnName.empty() ? nullptr : table->GetColumnByName(xColumnName.c_str());
  const bool xRequired = plotSeriesNode->IsXColumnRequired();
  // X matters just for series that require it; for the others a missing or text X column is
  // ignored and rows are placed by index.
  if (xRequired)
  {
    if (!xColumn)
    {
      return nullptr;
    }
    if (isStringOrBit(xColumn))
    {
      qWarning().noquote() << "vtkSmartPointer<vtkPlot> qKSDLPlotViewPrivate::updatePlotFromPlotSeriesNode("
                              "vtkKSDLPlotSeriesNode *, vtkPlot *): X column has unsupported data type for scatter "
                              "plot: 'string' or 'bit'";
      return nullptr;
    }
  }

  vtkSmartPointer<vtkPlot> plot;
  const int plotType = plotSeriesNode->GetPlotType();
  if (plotType == vtkKSDLPlotSeriesNode::PlotTypeLine || plotType == vtkKSDLPlotSeriesNode::PlotTypeScatter)
  {
    // One VTK class serves line and scatter, so switching between them keeps the plot, while a
    // former bar fails the cast and a new object is made. SafeDownCast of null gives null, which
    // covers a series drawn for the first time.
    plot = vtkPlotLine::SafeDownCast(existingPlot);
    if (!plot)
    {
      plot = vtkSmartPointer<vtkPlotLine>::New();
    }
  }
  else if (plotType == vtkKSDLPlotSeriesNode::PlotTypeBar || plotType == vtkKSDLPlotSeriesNode::PlotTypeScatterBar)
  {
    plot = vtkPlotBar::SafeDownCast(existingPlot);
    if (!plot)
    {
      plot = vtkSmartPointer<vtkPlotBar>::New();
    }
  }
  else
  {
    return nullptr;
  }

  plot->SetWidth(plotSeriesNode->GetLineWidth());
  double* color = plotSeriesNode->GetColor();
  plot->SetColor(color[0], color[1], color[2]);
  const double opacity = plotSeriesNode->GetOpacity();
  if (plot->GetBrush())
  {
    plot->GetBrush()->SetOpacityF(opacity);
  }
  if (plot->GetPen())
  {
    plot->GetPen()->SetOpacityF(opacity);
    const int lineStyle = plotSeriesNode->GetLineStyle();
    // A plain bar gets a solid outline whatever the node says; the other types use the node's
    // style, where 1 to 5 are passed on and the rest means no line.
    if (plotType == vtkKSDLPlotSeriesNode::PlotTypeBar)
    {
      plot->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    }
    else
    {
      plot->GetPen()->SetLineType(lineStyle >= 1 && lineStyle <= 5 ? lineStyle : vtkPen::NO_PEN);
    }
  }
  if (vtkPlotLine* line = vtkPlotLine::SafeDownCast(plot))
  {
    line->SetMarkerSize(plotSeriesNode->GetMarkerSize());
    const int markerStyle = plotSeriesNode->GetMarkerStyle();
    line->SetMarkerStyle(markerStyle >= 6 || markerStyle < 0 ? 6 : markerStyle);
  }

  vtkStringArray* labels = nullptr;
  const std::string labelColumnName = plotSeriesNode->GetLabelColumnName();
  if (!labelColumnName.empty())
  {
    labels = vtkStringArray::SafeDownCast(table->GetColumnByName(labelColumnName.c_str()));
  }
  // Setting a null array matters too: it clears labels that a reused plot kept from an earlier
  // refresh. The cast gives null for a missing column as well as for one that does not hold
  // strings.
  plot->SetIndexedLabels(labels);

  if (xRequired)
  {
    plot->SetUseIndexForXSeries(false);
    plot->SetInputData(table, xColumnName, yColumnName);
    plot->SetTooltipLabelFormat(labels ? "%l = (%x, %y) %i" : "%l = (%x, %y)");
  }
  else
  {
    // Rows are placed at 0, 1, 2 and so on, so the Y column is named in the X place as well and
    // its values do not serve as X. With labels, a row labelled Mon of a series named Load with
    // value 3 shows as "Mon: Load = 3".
    plot->SetUseIndexForXSeries(true);
    plot->SetInputData(table, yColumnName, yColumnName);
    plot->SetTooltipLabelFormat(labels ? "%i: %l = %y" : "%l = %y");
  }
  const char* name = plotSeriesNode->GetName();
  plot->SetLabel(name && *name ? std::string(name) : yColumnName);
  return plot;
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::adjustRangeForLogScale(double range[2], double limits[2])
{
  // A log axis needs positive ends. A range with no positive part, such as -3 to 0, is replaced by
  // 0.1 to 1 and the limits are pinned to the same values, so the axis cannot be moved beyond
  // them.
  if (range[1] <= 0.0)
  {
    range[0] = 0.1;
    range[1] = 1.0;
    limits[0] = 0.1;
    limits[1] = 1.0;
    return;
  }
  limits[0] = 0.0;
  limits[1] = Infinity;
  if (range[0] <= 0.0)
  {
    // A positive maximum is kept and just the minimum is raised, to four decades below it for
    // maxima under 10000: 0 to 100 becomes 0.01 to 100, while -20 to 50000 becomes 1 to 50000. A
    // minimum already positive stays.
    range[0] = range[1] < 10000.0 ? range[1] / 10000.0 : 1.0;
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::updateWidgetFromKSDL()
{
  Q_Q(qKSDLPlotView);
  vtkChartXY* chart = q->chart();
  // Nothing is refreshed without a scene and a view node, nor while the widget is disabled. The
  // flag stops a refresh that is set off by this one.
  if (!this->KSDLScene || !this->KSDLPlotViewNode || !q->isEnabled() || !chart || !chart->GetLegend() ||
      this->UpdatingWidgetFromKSDL)
  {
    return;
  }
  this->UpdatingWidgetFromKSDL = true;

  // Set before the chart lookup, so the interaction mode takes effect even while no chart is
  // chosen.
  SetMouseBindings(chart, this->KSDLPlotViewNode->GetInteractionMode());

  vtkKSDLPlotChartNode* chartNode = this->chartNodeOfViewNode();
  if (!chartNode)
  {
    // No chart is chosen: plot 0 is taken out until none is left, plots added by a caller
    // included. The flag has to be reset on this early return, or no later refresh would run.
    while (chart->GetNumberOfPlots() > 0)
    {
      vtkPlot* plot = chart->GetPlot(0);
      if (chart->GetPlotCorner(plot) == 0)
      {
        chart->SetPlotCorner(plot, 1);
      }
      q->removePlot(plot);
    }
    this->MapPlotToPlotSeriesNodeID.clear();
    this->UpdatingWidgetFromKSDL = false;
    return;
  }

  chart->SetDragPointAlongX(
    this->KSDLPlotViewNode->GetEnablePointMoveAlongX() && chartNode->GetEnablePointMoveAlongX());
  chart->SetDragPointAlongY(
    this->KSDLPlotViewNode->GetEnablePointMoveAlongY() && chartNode->GetEnablePointMoveAlongY());

  std::vector<std::string> seriesIDs;
  chartNode->GetPlotSeriesNodeIDs(seriesIDs);
  auto listed = [&seriesIDs](const char* id) {
    for (const std::string& seriesID : seriesIDs)
    {
      if (id && seriesID == id)
      {
        return true;
      }
    }
    return false;
  };

  // Existing plots: kept, rebuilt or removed.
  QStringList drawnIDs;
  // The walk goes downwards because removing a plot shifts those after it. A rebuilt plot is
  // appended past the current position, so the walk does not meet it again.
  for (int plotIndex = chart->GetNumberOfPlots() - 1; plotIndex >= 0; --plotIndex)
  {
    vtkPlot* plot = chart->GetPlot(plotIndex);
    if (!plot)
    {
      continue;
    }
    vtkKSDLPlotSeriesNode* seriesNode = this->plotSeriesNodeFromPlot(plot);
    if (seriesNode)
    {
      drawnIDs << QString::fromUtf8(seriesNode->GetID());
    }
    if (seriesNode && listed(seriesNode->GetID()))
    {
      vtkSmartPointer<vtkPlot> newPlot = this->updatePlotFromPlotSeriesNode(seriesNode, plot);
      if (newPlot == plot)
      {
        continue;
      }
      if (newPlot)
      {
        // The old plot still exists while the new one is mapped, so the two cannot share an
        // address and removePlot erases just the old entry. A null newPlot skips this, and the old
        // plot goes without a successor.
        this->MapPlotToPlotSeriesNodeID[newPlot] = QString::fromUtf8(seriesNode->GetID());
        q->addPlot(newPlot);
      }
      this->removePlot(plot);
    }
    else
    {
      // This takes out plots whose series left the list or the scene, and also plots without a
      // series, so one added by a caller lasts until the next refresh.
      this->removePlot(plot);
    }
  }

  // New plots, in the order of the chart node's list.
  for (const std::string& seriesID : seriesIDs)
  {
    vtkKSDLPlotSeriesNode* seriesNode =
      vtkKSDLPlotSeriesNode::SafeDownCast(this->KSDLScene->GetNodeByID(seriesID.c_str()));
    if (!seriesNode || drawnIDs.contains(QString::fromUtf8(seriesID.c_str())))
    {
      continue;
    }
    vtkSmartPointer<vtkPlot> newPlot = this->updatePlotFromPlotSeriesNode(seriesNode, nullptr);
    if (newPlot)
    {
      this->MapPlotToPlotSeriesNodeID[newPlot] = QString::fromUtf8(seriesID.c_str());
      q->addPlot(newPlot);
    }
  }

  const char* fontType = chartNode->GetFontType();
  const int family = fontFamilyFromName(fontType && *fontType ? QString::fromUtf8(fontType) : QString("Arial"));

  chart->SetTitle(chartNode->GetTitleVisibility() && chartNode->GetTitle() ? chartNode->GetTitle() : "");
  chart->GetTitleProperties()->SetFontFamily(family);
  chart->GetTitleProperties()->SetFontSize(chartNode->GetTitleFontSize());

  chart->SetShowLegend(chartNode->GetLegendVisibility());
  chart->GetLegend()->GetLabelProperties()->SetFontSize(chartNode->GetLegendFontSize());
  chart->GetLegend()->GetLabelProperties()->SetFontFamily(family);

  const int axisOrder[4] = { vtkAxis::BOTTOM, vtkAxis::TOP, vtkAxis::LEFT, vtkAxis::RIGHT };
  for (int axisId : axisOrder)
  {
    vtkAxis* axis = chart->GetAxis(axisId);
    if (!axis)
    {
      continue;
    }
    // Bottom and top share the chart node's X settings, left and right its Y settings.
    UpdateAxis(axis, axisId == vtkAxis::BOTTOM || axisId == vtkAxis::TOP, chartNode, family);
  }

  // Axes of automatic range follow the data: when a plotted table changed
  // since they were fitted, the chart fits them again (its fixed axes stay).
  vtkMTimeType dataTime = 0;
  for (const std::string& seriesID : seriesIDs)
  {
    vtkKSDLPlotSeriesNode* seriesNode =
      vtkKSDLPlotSeriesNode::SafeDownCast(this->KSDLScene->GetNodeByID(seriesID.c_str()));
    vtkKSDLTableNode* tableNode = seriesNode ? seriesNode->GetTableNode() : nullptr;
    if (tableNode && tableNode->GetTable())
    {
      dataTime = std::max(dataTime, tableNode->GetTable()->GetMTime());
    }
  }
  // This calls the chart's own RecalculateBounds, not the one below, which also moves fixed axes.
  // Example: fitted at 120, a table modified at 135 causes one fit and raises FittedDataTime to
  // 135, so later refreshes with the table unchanged do not fit again and leave the user's zoom
  // alone.
  if (dataTime > this->FittedDataTime && (chartNode->GetXAxisRangeAuto() || chartNode->GetYAxisRangeAuto()))
  {
    chart->RecalculateBounds();
  }
  this->FittedDataTime = std::max(this->FittedDataTime, dataTime);

  if (q->scene())
  {
    q->scene()->SetDirty(true);
  }
  this->UpdatingWidgetFromKSDL = false;
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::RecalculateBounds()
{
  Q_Q(qKSDLPlotView);
  vtkChartXY* chart = q->chart();
  if (!chart)
  {
    return;
  }
  double ranges[4][2] = { { 0., 0. }, { 0., 0. }, { 0., 0. }, { 0., 0. } };
  bool reached[4] = { false, false, false, false };
  auto widen = [&](int axisId, double minimum, double maximum) {
    // The first plot on an axis sets the range outright. Widening from the initial zeros instead
    // would turn data of 2 to 5 into 0 to 5.
    if (!reached[axisId])
    {
      ranges[axisId][0] = minimum;
      ranges[axisId][1] = maximum;
      reached[axisId] = true;
      return;
    }
    ranges[axisId][0] = std::min(ranges[axisId][0], minimum);
    ranges[axisId][1] = std::max(ranges[axisId][1], maximum);
  };
  for (int plotIndex = 0; plotIndex < chart->GetNumberOfPlots(); ++plotIndex)
  {
    vtkPlot* plot = chart->GetPlot(plotIndex);
    if (!plot || !plot->GetVisible())
    {
      continue;
    }
    double bounds[4] = { 0., 0., 0., 0. };
    plot->GetUnscaledInputBounds(bounds);
    if (bounds[0] > bounds[1])
    {
      continue;
    }
    // The corner tells which two axes a plot uses: 0 left and bottom, 1 bottom and right, 2 right
    // and top, 3 top and left. Two plots in corner 0 with Y from 2 to 5 and from 3 to 9 give the
    // left axis 2 to 9.
    const int corner = chart->GetPlotCorner(plot);
    if (corner == 0 || corner == 3)
    {
      widen(vtkAxis::LEFT, bounds[2], bounds[3]);
    }
    if (corner == 0 || corner == 1)
    {
      widen(vtkAxis::BOTTOM, bounds[0], bounds[1]);
    }
    if (corner == 1 || corner == 2)
    {
      widen(vtkAxis::RIGHT, bounds[2], bounds[3]);
    }
    if (corner == 2 || corner == 3)
    {
      widen(vtkAxis::TOP, bounds[0], bounds[1]);
    }
  }
  for (int axisId = 0; axisId < 4; ++axisId)
  {
    vtkAxis* axis = chart->GetAxis(axisId);
    if (!axis)
    {
      continue;
    }
    double limits[2] = { -Infinity, Infinity };
    // An axis that no plot reached still holds 0 to 0 here; on a log scale that becomes 0.1 to 1.
    if (axis->GetLogScale())
    {
      adjustRangeForLogScale(ranges[axisId], limits);
    }
    axis->SetUnscaledMinimumLimit(limits[0]);
    axis->SetUnscaledMaximumLimit(limits[1]);
    axis->SetUnscaledRange(ranges[axisId]);
    axis->AutoScale();
  }
  // The bottom and left ranges are stored in the chart node, so that a fixed axis does not fall
  // back to its old range on the next refresh.
  q->updateKSDLChartAxisRangeFromWidget();
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::switchInteractionMode()
{
  if (!this->KSDLPlotViewNode)
  {
    return;
  }
  // The modes cycle, 3 being followed by 0. The chart is not touched here: the view node's
  // ModifiedEvent leads to a refresh, which sets the new bindings.
  this->KSDLPlotViewNode->SetInteractionMode((this->KSDLPlotViewNode->GetInteractionMode() + 1) % 4);
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewPrivate::emitSelection()
{
  Q_Q(qKSDLPlotView);
  vtkChartXY* chart = q->chart();
  if (!chart || !this->chartNodeOfViewNode())
  {
    return;
  }
  vtkNew<vtkStringArray> seriesIDs;
  vtkNew<vtkCollection> selections;
  for (int plotIndex = 0; plotIndex < chart->GetNumberOfPlots(); ++plotIndex)
  {
    vtkPlot* plot = chart->GetPlot(plotIndex);
    vtkIdTypeArray* selection = plot ? plot->GetSelection() : nullptr;
    if (!selection || selection->GetNumberOfTuples() < 1)
    {
      continue;
    }
    // The two lists go pair-wise: a selection in a plot of no series (one
    // the caller added) has no ID to go with and is left out.
    if (vtkKSDLPlotSeriesNode* seriesNode = this->plotSeriesNodeFromPlot(plot))
    {
      seriesIDs->InsertNextValue(seriesNode->GetID());
      selections->AddItem(selection);
    }
  }
  if (q->scene())
  {
    q->scene()->SetDirty(true);
  }
  q->update();
  // Sent with empty lists too, when no plot of a series has a selection. The lists are local, so a
  // receiver that needs them later has to keep its own reference.
  emit q->dataSelected(seriesIDs, selections);
}

//-----------------------------------------------------------------------------
qKSDLPlotView::qKSDLPlotView(QWidget* parent)
  : Superclass(parent)
  , plot_d_ptr(new qKSDLPlotViewPrivate(*this))
{
  Q_D(qKSDLPlotView);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLPlotView::~qKSDLPlotView()
{
  Q_D(qKSDLPlotView);
  if (d->KSDLScene)
  {
    // The scene is cleared first, so refreshes set off by the teardown return at once instead of
    // working on a view being destroyed.
    d->setKSDLScene(nullptr);
    if (d->KSDLPlotViewNode && d->KSDLPlotViewNode->GetScene())
    {
      this->setKSDLPlotViewNode(nullptr);
    }
    emit this->ksdlSceneChanged(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLPlotView);
  if (newScene == d->KSDLScene)
  {
    return;
  }
  d->setKSDLScene(newScene);
  if (d->KSDLPlotViewNode && d->KSDLPlotViewNode->GetScene() != newScene)
  {
    this->setKSDLPlotViewNode(nullptr);
  }
  emit this->ksdlSceneChanged(newScene);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLPlotView::ksdlScene() const
{
  Q_D(const qKSDLPlotView);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::setKSDLPlotViewNode(vtkKSDLPlotViewNode* newPlotViewNode)
{
  Q_D(qKSDLPlotView);
  if (d->KSDLPlotViewNode == newPlotViewNode)
  {
    return;
  }
  d->qvtkReconnect(d->KSDLPlotViewNode, newPlotViewNode, vtkKSDLPlotViewNode::PlotChartNodeChangedEvent, d,
    SLOT(updateWidgetFromKSDL()));
  d->qvtkReconnect(d->KSDLPlotViewNode, newPlotViewNode, vtkKSDLPlotViewNode::PlotChartNodeChangedEvent, d,
    SLOT(onPlotChartNodeChanged()));
  d->qvtkReconnect(d->KSDLPlotViewNode, newPlotViewNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDL()));
  // Stored before onPlotChartNodeChanged, which finds the chart node through this member. The
  // reconnects above come earlier still because they need the old node to detach from.
  d->KSDLPlotViewNode = newPlotViewNode;
  d->onPlotChartNodeChanged();
  d->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qKSDLPlotView::ksdlPlotViewNode() const
{
  Q_D(const qKSDLPlotView);
  return d->KSDLPlotViewNode;
}

//-----------------------------------------------------------------------------
QSize qKSDLPlotView::sizeHint() const
{
  // An invalid size tells layouts that the widget has no preferred size.
  return QSize(-1, -1);
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::fitToContent()
{
  Q_D(qKSDLPlotView);
  d->RecalculateBounds();
  if (this->scene())
  {
    this->scene()->SetDirty(true);
  }
  this->update();
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::RemovePlotSelections()
{
  if (this->chart())
  {
    this->chart()->RemovePlotSelections();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::saveAsSVG(const QString& fileName)
{
  const QFileInfo fileInfo(fileName);
  // The exporter adds the extension itself, so the given one is dropped: plots/run.v2.svg gives
  // the prefix run.v2 in the absolute path of plots.
  const QString prefix = QDir(fileInfo.absolutePath()).filePath(fileInfo.completeBaseName());
  vtkNew<vtkGL2PSExporter> exporter;
  exporter->SetFileFormat(vtkGL2PSExporter::SVG_FILE);
  exporter->CompressOff();
  exporter->SetRenderWindow(this->renderWindow());
  exporter->SetFilePrefix(prefix.toUtf8().constData());
  exporter->Update();
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::updateKSDLChartAxisRangeFromWidget()
{
  Q_D(qKSDLPlotView);
  vtkKSDLPlotChartNode* chartNode = d->chartNodeOfViewNode();
  // While a refresh is setting the axes, their ranges may be half applied, and writing them back
  // would overwrite the node's values.
  if (!chartNode || d->UpdatingWidgetFromKSDL || !this->chart())
  {
    return;
  }
  // The pair turns two range changes into one modification. A refresh between them would put the
  // node's old Y range back on a fixed left axis before that axis is read below.
  const int wasModifying = chartNode->StartModify();
  if (vtkAxis* bottom = this->chart()->GetAxis(vtkAxis::BOTTOM))
  {
    double range[2] = { 0., 1. };
    bottom->GetUnscaledRange(range);
    chartNode->SetXAxisRange(range);
  }
  if (vtkAxis* left = this->chart()->GetAxis(vtkAxis::LEFT))
  {
    double range[2] = { 0., 1. };
    left->GetUnscaledRange(range);
    chartNode->SetYAxisRange(range);
  }
  chartNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::keyPressEvent(QKeyEvent* event)
{
  Q_D(qKSDLPlotView);
  // QWidget's handler is called directly, passing over the base class's own. It ignores the event,
  // so S, R and U go on to the parent widget as well as acting here.
  this->QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_S)
  {
    d->switchInteractionMode();
  }
  else if (event->key() == Qt::Key_R)
  {
    d->RecalculateBounds();
  }
  else if (event->key() == Qt::Key_U)
  {
    this->RemovePlotSelections();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotView::keyReleaseEvent(QKeyEvent* event)
{
  this->QWidget::keyReleaseEvent(event);
}
