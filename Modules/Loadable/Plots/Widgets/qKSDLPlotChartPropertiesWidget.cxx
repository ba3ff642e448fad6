/*
 * Edits one plot chart node through a form and keeps both in step. A control's signal calls a
 * public slot, which writes one property to the chart; the chart's ModifiedEvent then runs
 * updateWidgetFromKSDL(), which sets the whole form again with signals blocked, so the round trip
 * stops there. The series selector takes another path: the private class compares its check marks
 * with the chart's list of series IDs and writes the differences. Scene and chart may be set in
 * either order, and the form is filled once both are present.
 */
#include "qKSDLPlotChartPropertiesWidget_p.h"

#include <qKSDLCheckableNodeComboBox.h>

#include <ctkDoubleSpinBox.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLScene.h>

#include <vtkCommand.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
qKSDLPlotChartPropertiesWidgetPrivate::qKSDLPlotChartPropertiesWidgetPrivate(qKSDLPlotChartPropertiesWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidgetPrivate::setupUi(qKSDLPlotChartPropertiesWidget* widget)
{
  // The qualified call builds the controls; without the qualifier this method would call itself.
  // It has to come first, because the code below uses the control pointers.
  this->Ui_qKSDLPlotChartPropertiesWidget::setupUi(widget);
  // The font sizes hold every size the chart can hold.
  for (ctkDoubleSpinBox* box : { this->titleFontSizeDoubleSpinBox, this->legendFontSizeDoubleSpinBox,
         this->axisTitleFontSizeDoubleSpinBox, this->axisLabelFontSizeDoubleSpinBox })
  {
    box->setRange(1.0, 500.0);
  }
  // These connections are matched by name at run time: a renamed slot still compiles, but its
  // control stops writing to the chart and Qt only prints a warning.
  connect(this->fontTypeComboBox, SIGNAL(currentIndexChanged(const QString&)), widget,
    SLOT(setFontType(const QString&)));
  connect(this->titleFontSizeDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setTitleFontSize(double)));
  connect(this->legendFontSizeDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setLegendFontSize(double)));
  connect(this->axisTitleFontSizeDoubleSpinBox, SIGNAL(valueChanged(double)), widget,
    SLOT(setAxisTitleFontSize(double)));
  connect(this->axisLabelFontSizeDoubleSpinBox, SIGNAL(valueChanged(double)), widget,
    SLOT(setAxisLabelFontSize(double)));
  // textEdited is sent for typing only, not for setText(), so filling the three text fields from
  // the chart cannot write back.
  connect(this->titleLineEdit, SIGNAL(textEdited(const QString&)), widget, SLOT(setTitle(const QString&)));
  connect(this->xAxisLabelLineEdit, SIGNAL(textEdited(const QString&)), widget, SLOT(setXAxisLabel(const QString&)));
  connect(this->yAxisLabelLineEdit, SIGNAL(textEdited(const QString&)), widget, SLOT(setYAxisLabel(const QString&)));
  connect(this->legendVisibleCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setLegendVisibility(bool)));
  connect(this->gridVisibleCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setGridVisibility(bool)));
  connect(this->xAxisManualRangeCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setXAxisManualRangeEnabled(bool)));
  connect(this->yAxisManualRangeCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setYAxisManualRangeEnabled(bool)));
  connect(this->xAxisRangeMinDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setXAxisRangeMin(double)));
  connect(this->xAxisRangeMaxDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setXAxisRangeMax(double)));
  connect(this->yAxisRangeMinDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setYAxisRangeMin(double)));
  connect(this->yAxisRangeMaxDoubleSpinBox, SIGNAL(valueChanged(double)), widget, SLOT(setYAxisRangeMax(double)));
  connect(this->xAxisLogScaleCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setXAxisLogScale(bool)));
  connect(this->yAxisLogScaleCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setYAxisLogScale(bool)));
  connect(this->plotSeriesComboBox, SIGNAL(checkedNodesChanged()), this, SLOT(onPlotSeriesNodesSelected()));
  connect(this->plotSeriesComboBox, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(onPlotSeriesNodeAdded(vtkKSDLNode*)));
  connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->plotSeriesComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidgetPrivate::updateWidgetFromKSDL()
{
  Q_Q(qKSDLPlotChartPropertiesWidget);
  vtkKSDLPlotChartNode* chart = this->PlotChartNode;
  vtkKSDLScene* scene = q->ksdlScene();
  q->setEnabled(chart && scene);
  // Every control is set with its signals blocked: showing a chart never
  // writes to it (a value is not rounded or clamped back into the node).
  QList<QObject*> controls = { this->titleLineEdit, this->xAxisLabelLineEdit, this->yAxisLabelLineEdit,
    this->xAxisManualRangeCheckBox, this->yAxisManualRangeCheckBox, this->xAxisRangeMinDoubleSpinBox,
    this->xAxisRangeMaxDoubleSpinBox, this->yAxisRangeMinDoubleSpinBox, this->yAxisRangeMaxDoubleSpinBox,
    this->xAxisLogScaleCheckBox, this->yAxisLogScaleCheckBox, this->fontTypeComboBox, this->titleFontSizeDoubleSpinBox,
    this->legendFontSizeDoubleSpinBox, this->axisTitleFontSizeDoubleSpinBox, this->axisLabelFontSizeDoubleSpinBox,
    this->legendVisibleCheckBox, this->gridVisibleCheckBox, this->plotSeriesComboBox };
  // The blockers live until the method returns, by either exit, and then each gives its control
  // back the blocked state it had before. The reserve keeps the vector from moving them while it
  // grows.
  std::vector<QSignalBlocker> blockers;
  blockers.reserve(controls.size());
  for (QObject* control : controls)
  {
    blockers.emplace_back(control);
  }
  // With no chart or no scene the form is emptied and disabled. If a chart is set but the scene is
  // not, the blockers matter most: unchecking the series would otherwise run
  // onPlotSeriesNodesSelected() and take them off that chart.
  if (!chart || !scene)
  {
    this->titleLineEdit->clear();
    this->xAxisLabelLineEdit->clear();
    this->yAxisLabelLineEdit->clear();
    this->xAxisManualRangeCheckBox->setChecked(false);
    this->yAxisManualRangeCheckBox->setChecked(false);
    for (ctkDoubleSpinBox* box : { this->xAxisRangeMinDoubleSpinBox, this->xAxisRangeMaxDoubleSpinBox,
           this->yAxisRangeMinDoubleSpinBox, this->yAxisRangeMaxDoubleSpinBox })
    {
      box->setValue(0.0);
      box->setEnabled(false);
    }
    this->fontTypeComboBox->setCurrentIndex(-1);
    this->titleFontSizeDoubleSpinBox->setValue(20);
    this->legendFontSizeDoubleSpinBox->setValue(16);
    this->axisTitleFontSizeDoubleSpinBox->setValue(16);
    this->axisLabelFontSizeDoubleSpinBox->setValue(12);
    this->legendVisibleCheckBox->setChecked(false);
    this->gridVisibleCheckBox->setChecked(false);
    for (int i = 0; i < this->plotSeriesComboBox->nodeCount(); ++i)
    {
      this->plotSeriesComboBox->setCheckState(this->plotSeriesComboBox->nodeFromIndex(i), Qt::Unchecked);
    }
    return;
  }

  // Shows one axis range. An automatic range disables both ends and shows them as 0, on screen
  // only: the chart's stored range is not changed and is read again when the manual range is
  // switched on.
  auto showRange = [](QCheckBox* manual, ctkDoubleSpinBox* minimum, ctkDoubleSpinBox* maximum, bool automatic,
                     const double* range) {
    manual->setChecked(!automatic);
    minimum->setEnabled(!automatic);
    maximum->setEnabled(!automatic);
    if (automatic)
    {
      minimum->setValue(0.0);
      maximum->setValue(0.0);
      return;
    }
    // Enough decimals to show the ends as they are (up to what a double holds).
    for (ctkDoubleSpinBox* box : { minimum, maximum })
    {
      const double value = box == minimum ? range[0] : range[1];
      int decimals = 2;
      // Multiplies by growing powers of ten until the result is a whole number within 1e-6. For
      // 0.125, two decimals give 12.5, which is 0.5 away from a whole number, and three give 125,
      // so the loop stops at 3. The tolerance absorbs floating-point error, such as 0.29 * 100
      // coming out just below 29, and a value like 1/3 stops at 15.
      while (decimals < 15 &&
             std::abs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) > 1e-6)
      {
        ++decimals;
      }
      // Decimals and range are set before the value, since the spin box rounds and clamps what it
      // is given. Decimals are only raised here: a box at 3 stays at 3 when the next value needs
      // 2.
      box->setDecimals(std::max(box->decimals(), decimals));
      if (std::abs(value) > box->maximum())
      {
        // The range is made symmetric around zero: with a maximum of 100, a value of -250 gives
        // -250 to 250.
        box->setRange(-std::abs(value), std::abs(value));
      }
      box->setValue(value);
    }
  };
  showRange(this->xAxisManualRangeCheckBox, this->xAxisRangeMinDoubleSpinBox, this->xAxisRangeMaxDoubleSpinBox,
    chart->GetXAxisRangeAuto(), chart->GetXAxisRange());
  showRange(this->yAxisManualRangeCheckBox, this->yAxisRangeMinDoubleSpinBox, this->yAxisRangeMaxDoubleSpinBox,
    chart->GetYAxisRangeAuto(), chart->GetYAxisRange());
  this->xAxisLogScaleCheckBox->setChecked(chart->GetXAxisLogScale());
  this->yAxisLogScaleCheckBox->setChecked(chart->GetYAxisLogScale());
  // A font that is missing from the list gives index -1 and shows as no selection, while the chart
  // keeps its font. The match is exact, so a name that differs in case is not found either.
  this->fontTypeComboBox->setCurrentIndex(this->fontTypeComboBox->findText(
    QString::fromUtf8(chart->GetFontType() ? chart->GetFontType() : ""), Qt::MatchExactly | Qt::MatchCaseSensitive));
  this->titleFontSizeDoubleSpinBox->setValue(chart->GetTitleFontSize());
  this->legendFontSizeDoubleSpinBox->setValue(chart->GetLegendFontSize());
  this->axisTitleFontSizeDoubleSpinBox->setValue(chart->GetAxisTitleFontSize());
  this->axisLabelFontSizeDoubleSpinBox->setValue(chart->GetAxisLabelFontSize());
  this->titleLineEdit->setText(QString::fromUtf8(chart->GetTitle() ? chart->GetTitle() : ""));
  this->xAxisLabelLineEdit->setText(QString::fromUtf8(chart->GetXAxisTitle() ? chart->GetXAxisTitle() : ""));
  this->yAxisLabelLineEdit->setText(QString::fromUtf8(chart->GetYAxisTitle() ? chart->GetYAxisTitle() : ""));
  this->legendVisibleCheckBox->setChecked(chart->GetLegendVisibility());
  this->gridVisibleCheckBox->setChecked(chart->GetGridVisibility());

  // All marks are cleared before the listed series are checked, so a series that has left the
  // chart does not stay checked.
  for (int i = 0; i < this->plotSeriesComboBox->nodeCount(); ++i)
  {
    this->plotSeriesComboBox->setCheckState(this->plotSeriesComboBox->nodeFromIndex(i), Qt::Unchecked);
  }
  std::vector<std::string> ids;
  chart->GetPlotSeriesNodeIDs(ids);
  for (const std::string& id : ids)
  {
    // An ID whose node is not in the scene, or is of another class, gets no check mark but stays
    // in the chart's list.
    vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(scene->GetNodeByID(id.c_str()));
    if (series)
    {
      this->plotSeriesComboBox->setCheckState(series, Qt::Checked);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidgetPrivate::onPlotSeriesNodesSelected()
{
  // Brings the chart's list in line with the check marks. If the chart lists A and B and the user
  // unchecks A, A is listed but not checked and is removed, while B matches and is left alone.
  // Only nodes in the selector are looked at, so a listed ID that has no node there is not
  // touched.
  vtkKSDLPlotChartNode* chart = this->PlotChartNode;
  if (!chart)
  {
    return;
  }
  std::vector<std::string> ids;
  chart->GetPlotSeriesNodeIDs(ids);
  for (int i = 0; i < this->plotSeriesComboBox->nodeCount(); ++i)
  {
    vtkKSDLNode* node = this->plotSeriesComboBox->nodeFromIndex(i);
    // A node without an ID cannot be in the list, and building a std::string from a null pointer
    // is undefined.
    if (!node || !node->GetID())
    {
      continue;
    }
    const bool checked = this->plotSeriesComboBox->checkState(node) == Qt::Checked;
    const bool listed = std::find(ids.begin(), ids.end(), std::string(node->GetID())) != ids.end();
    if (listed && !checked)
    {
      chart->RemovePlotSeriesNodeID(node->GetID());
    }
    else if (!listed && checked)
    {
      chart->AddAndObservePlotSeriesNodeID(node->GetID());
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidgetPrivate::onPlotSeriesNodeAdded(vtkKSDLNode* node)
{
  Q_Q(qKSDLPlotChartPropertiesWidget);
  vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(node);
  if (!series || !this->PlotChartNode)
  {
    return;
  }
  this->PlotChartNode->AddAndObservePlotSeriesNodeID(series->GetID());
  // Emitted last, so receivers run once the addition to the chart has been made.
  emit q->seriesNodeAddedByUser(series);
}

//-----------------------------------------------------------------------------
qKSDLPlotChartPropertiesWidget::qKSDLPlotChartPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLPlotChartPropertiesWidgetPrivate(*this))
{
  Q_D(qKSDLPlotChartPropertiesWidget);
  d->setupUi(this);
  // The form is disabled here because no refresh has run yet; setting a null chart would not do
  // it, as that equals the initial pointer and returns early.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLPlotChartPropertiesWidget::~qKSDLPlotChartPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLPlotChartNode* qKSDLPlotChartPropertiesWidget::ksdlPlotChartNode() const
{
  Q_D(const qKSDLPlotChartPropertiesWidget);
  return d->PlotChartNode;
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLPlotChartPropertiesWidget);
  // The old scene is read first: after the superclass call it could no longer be found for moving
  // the observer.
  vtkKSDLScene* oldScene = this->ksdlScene();
  if (newScene == oldScene)
  {
    return;
  }
  {
    // The selector gets the new scene without reporting check changes,
    // which would take the chart's series off it.
    QSignalBlocker blocker(d->plotSeriesComboBox);
    this->Superclass::setKSDLScene(newScene);
  }
  d->qvtkReconnect(oldScene, newScene, vtkKSDLScene::EndBatchProcessEvent, d, SLOT(updateWidgetFromKSDL()));
  if (newScene)
  {
    // The selector now offers the new scene's series, so the check marks have to be set again from
    // the chart.
    d->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setKSDLPlotChartNode(vtkKSDLNode* node)
{
  // Both branches give the chart type, so this calls the typed overload below and not itself.
  this->setKSDLPlotChartNode(
    node && node->IsA("vtkKSDLPlotChartNode") ? vtkKSDLPlotChartNode::SafeDownCast(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setKSDLPlotChartNode(vtkKSDLPlotChartNode* plotChartNode)
{
  Q_D(qKSDLPlotChartPropertiesWidget);
  if (plotChartNode == d->PlotChartNode)
  {
    return;
  }
  // The observer is moved while d->PlotChartNode still names the old chart; assigning first would
  // leave the old chart observed.
  d->qvtkReconnect(d->PlotChartNode, plotChartNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDL()));
  d->PlotChartNode = plotChartNode;
  // Changing charts fires no ModifiedEvent, so the form is refreshed here.
  d->updateWidgetFromKSDL();
}

// Opens each chart slot below: it declares d and chart and leaves the slot when no chart is set.
// The return has no value, so it fits void functions only, and because it ends in a closing brace
// it is used without a semicolon. The slots do not touch the form; the refresh after the chart's
// ModifiedEvent does that.
#define CHART_OR_RETURN                           \
  Q_D(qKSDLPlotChartPropertiesWidget);            \
  vtkKSDLPlotChartNode* chart = d->PlotChartNode; \
  if (!chart)                                     \
  {                                               \
    return;                                       \
  }

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setGridVisibility(bool visible)
{
  CHART_OR_RETURN
  chart->SetGridVisibility(visible);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setLegendVisibility(bool visible)
{
  CHART_OR_RETURN
  chart->SetLegendVisibility(visible);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setTitle(const QString& title)
{
  CHART_OR_RETURN
  chart->SetTitle(title.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setXAxisLabel(const QString& label)
{
  CHART_OR_RETURN
  chart->SetXAxisTitle(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setYAxisLabel(const QString& label)
{
  CHART_OR_RETURN
  chart->SetYAxisTitle(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setFontType(const QString& font)
{
  CHART_OR_RETURN
  chart->SetFontType(font.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setTitleFontSize(double size)
{
  // The chart is given a whole number, with the fraction cut off and not rounded: 12.7 becomes 12.
  // The other three font sizes do the same.
  CHART_OR_RETURN
  chart->SetTitleFontSize(static_cast<int>(size));
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setLegendFontSize(double size)
{
  CHART_OR_RETURN
  chart->SetLegendFontSize(static_cast<int>(size));
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setAxisTitleFontSize(double size)
{
  CHART_OR_RETURN
  chart->SetAxisTitleFontSize(static_cast<int>(size));
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setAxisLabelFontSize(double size)
{
  CHART_OR_RETURN
  chart->SetAxisLabelFontSize(static_cast<int>(size));
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setXAxisManualRangeEnabled(bool manual)
{
  // Only the automatic flag is written, inverted: manual on stores automatic off. The range ends
  // stay in the chart.
  CHART_OR_RETURN
  chart->SetXAxisRangeAuto(!manual);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setXAxisRangeMin(double value)
{
  // The chart takes both ends at once, so the other end is read back and passed along: with a
  // range of 0 to 10, a new minimum of 3 writes 3 and 10.
  CHART_OR_RETURN
  chart->SetXAxisRange(value, chart->GetXAxisRange()[1]);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setXAxisRangeMax(double value)
{
  CHART_OR_RETURN
  chart->SetXAxisRange(chart->GetXAxisRange()[0], value);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setYAxisManualRangeEnabled(bool manual)
{
  CHART_OR_RETURN
  chart->SetYAxisRangeAuto(!manual);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setYAxisRangeMin(double value)
{
  // The Y ends follow the same scheme as X: the end that was not edited is read from the chart.
  CHART_OR_RETURN
  chart->SetYAxisRange(value, chart->GetYAxisRange()[1]);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setYAxisRangeMax(double value)
{
  CHART_OR_RETURN
  chart->SetYAxisRange(chart->GetYAxisRange()[0], value);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setXAxisLogScale(bool logScale)
{
  // Only the scale flag is written; the range ends and the automatic flag are left as they are.
  CHART_OR_RETURN
  chart->SetXAxisLogScale(logScale);
}

//-----------------------------------------------------------------------------
void qKSDLPlotChartPropertiesWidget::setYAxisLogScale(bool logScale)
{
  CHART_OR_RETURN
  chart->SetYAxisLogScale(logScale);
}
