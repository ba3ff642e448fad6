/*
 * Shows one plot series node in a form and writes edits back to it. updateWidgetFromKSDL()
 * rebuilds the column lists from the series' table and sets the controls; it runs when another
 * series is set and at each ModifiedEvent of the current one. A user's change reaches the node
 * through the matching slot of the private class, and the event that follows refreshes the form.
 * The table selector is filled without a blocker, so its slot compares tables to end that circle;
 * the other controls are set with their signals blocked.
 */
#include "qKSDLPlotSeriesPropertiesWidget_p.h"

#include <qKSDLNodeComboBox.h>

#include <ctkColorPickerButton.h>
#include <ctkDoubleSpinBox.h>

#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <vtkCommand.h>

#include <QComboBox>
#include <QSignalBlocker>

namespace
{
/// Adds an item (text and data \a name) unless one carries that data.
void addUnique(QComboBox* box, const QString& text, const QString& name)
{
  // The search goes by data, so a column name that occurs twice in a table is listed once.
  if (box->findData(name) < 0)
  {
    box->addItem(text, name);
  }
}

/// Selects the item whose data is \a name, appending one when none has it.
void selectName(QComboBox* box, const QString& name)
{
  int index = box->findData(name);
  if (index < 0)
  {
    // A column the series names but the table lacks is still shown: with items A and B and the
    // name C, C is appended and selected. The series' setting stays visible instead of turning
    // into another column.
    box->addItem(name, name);
    index = box->findData(name);
  }
  box->setCurrentIndex(index);
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLPlotSeriesPropertiesWidgetPrivate::qKSDLPlotSeriesPropertiesWidgetPrivate(qKSDLPlotSeriesPropertiesWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::setupUi(qKSDLPlotSeriesPropertiesWidget* widget)
{
  this->Ui_qKSDLPlotSeriesPropertiesWidget::setupUi(widget);
  // Marker size and line width hold what the node can hold.
  for (ctkDoubleSpinBox* box : { this->markersSizeDoubleSpinBox, this->lineWidthDoubleSpinBox })
  {
    box->setRange(0.0, 1000.0);
  }
  connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->inputTableComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  connect(this->inputTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onInputTableNodeChanged(vtkKSDLNode*)));
  connect(this->xAxisComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onXAxisChanged(int)));
  connect(this->labelsComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onLabelsChanged(int)));
  connect(this->yAxisComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onYAxisChanged(int)));
  connect(this->plotTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onPlotTypeChanged(int)));
  connect(this->markersStyleComboBox, SIGNAL(currentIndexChanged(const QString&)), this,
    SLOT(onMarkersStyleChanged(const QString&)));
  connect(this->markersSizeDoubleSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onMarkersSizeChanged(double)));
  connect(this->lineStyleComboBox, SIGNAL(currentIndexChanged(const QString&)), this,
    SLOT(onLineStyleChanged(const QString&)));
  connect(this->lineWidthDoubleSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onLineWidthChanged(double)));
  connect(this->plotSeriesColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(onPlotSeriesColorChanged(const QColor&)));
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::updateWidgetFromKSDL()
{
  Q_Q(qKSDLPlotSeriesPropertiesWidget);
  vtkKSDLPlotSeriesNode* series = this->PlotSeriesNode;
  q->setEnabled(series != nullptr);
  if (!series)
  {
    // This may emit currentNodeChanged, but onInputTableNodeChanged() returns at once while there
    // is no series.
    this->inputTableComboBox->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
    for (QComboBox* box : { this->xAxisComboBox, this->labelsComboBox, this->yAxisComboBox })
    {
      QSignalBlocker blocker(box);
      box->clear();
    }
    {
      QSignalBlocker blocker(this->plotTypeComboBox);
      this->plotTypeComboBox->setCurrentIndex(0);
    }
    {
      QSignalBlocker blocker(this->markersStyleComboBox);
      this->markersStyleComboBox->setCurrentIndex(0);
    }
    QSignalBlocker blocker(this->plotSeriesColorPickerButton);
    this->plotSeriesColorPickerButton->setColor(QColor(127, 127, 127));
    return;
  }

  vtkKSDLTableNode* table = series->GetTableNode();
  // The node already refers to this table, so when the selector reports the change,
  // onInputTableNodeChanged() finds both equal and writes nothing.
  this->inputTableComboBox->setCurrentNode(table);

  const bool xRequired = series->IsXColumnRequired();
  {
    // Clearing and refilling moves each box's current index. Unblocked, those moves would write
    // passing column names into the series before its own names are selected below.
    QSignalBlocker xBlocker(this->xAxisComboBox);
    QSignalBlocker labelsBlocker(this->labelsComboBox);
    QSignalBlocker yBlocker(this->yAxisComboBox);
    this->xAxisComboBox->clear();
    this->labelsComboBox->clear();
    this->yAxisComboBox->clear();
    if (table)
    {
      addUnique(this->labelsComboBox, "(none)", QString());
      // Sorts the columns by type. With Name as string, Time as double and Flag as bit, the labels
      // list gets (none) and Name, the Y list gets Time, the X list gets Time if the plot type
      // needs an X column, and Flag appears nowhere.
      for (int c = 0; c < table->GetNumberOfColumns(); ++c)
      {
        const std::string name = table->GetColumnName(c);
        const QString text = QString::fromUtf8(name.c_str());
        const int type = table->GetColumnType(name);
        if (type == VTK_BIT)
        {
          continue;
        }
        if (type == VTK_STRING)
        {
          addUnique(this->labelsComboBox, text, text);
          continue;
        }
        if (xRequired)
        {
          addUnique(this->xAxisComboBox, text, text);
        }
        addUnique(this->yAxisComboBox, text, text);
      }
    }
    if (xRequired)
    {
      selectName(this->xAxisComboBox, QString::fromUtf8(series->GetXColumnName()));
      this->xAxisComboBox->setToolTip(QString());
    }
    else
    {
      // The loop above added nothing to the X box in this case, so this is its only item and has
      // index 0. The series' X column name is not overwritten here and can be selected again after
      // a switch back.
      this->xAxisComboBox->addItem("(Indexes)", QString());
      this->xAxisComboBox->setCurrentIndex(0);
      this->xAxisComboBox->setToolTip(qKSDLPlotSeriesPropertiesWidget::tr(
        "This plot type uses indexes as X axis values. Switch to scatter plot type to allow column selection."));
    }
    selectName(this->labelsComboBox, QString::fromUtf8(series->GetLabelColumnName()));
    selectName(this->yAxisComboBox, QString::fromUtf8(series->GetYColumnName()));
  }
  this->labelsComboBox->setEnabled(table != nullptr);
  // X needs more than a table: the plot type must also use an X column.
  this->xAxisComboBox->setEnabled(table != nullptr && xRequired);
  this->yAxisComboBox->setEnabled(table != nullptr);

  // The combo box index is used directly as the plot type, here and in onPlotTypeChanged(), so the
  // items in the form must stand in the order of the node's values.
  const int plotType = series->GetPlotType();
  {
    QSignalBlocker blocker(this->plotTypeComboBox);
    this->plotTypeComboBox->setCurrentIndex(plotType);
  }
  // Marker and line settings can be edited for line and scatter plots only; for other types they
  // are shown but disabled.
  const bool styles =
    plotType == vtkKSDLPlotSeriesNode::PlotTypeLine || plotType == vtkKSDLPlotSeriesNode::PlotTypeScatter;
  {
    QSignalBlocker blocker(this->markersStyleComboBox);
    // Items are matched by their text, so the form's entries must equal the strings the node class
    // returns, case included. A style without an entry gives index -1 and no selection, and the
    // node keeps its style.
    const char* style = vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(series->GetMarkerStyle());
    this->markersStyleComboBox->setCurrentIndex(this->markersStyleComboBox->findText(
      QString::fromUtf8(style ? style : ""), Qt::MatchExactly | Qt::MatchCaseSensitive));
    this->markersStyleComboBox->setEnabled(styles);
  }
  {
    // Blocked so that a size the box rounds or clamps is not written back to the node.
    QSignalBlocker blocker(this->markersSizeDoubleSpinBox);
    this->markersSizeDoubleSpinBox->setValue(series->GetMarkerSize());
    this->markersSizeDoubleSpinBox->setEnabled(styles);
  }
  {
    QSignalBlocker blocker(this->lineStyleComboBox);
    const char* style = vtkKSDLPlotSeriesNode::GetLineStyleAsString(series->GetLineStyle());
    this->lineStyleComboBox->setCurrentIndex(this->lineStyleComboBox->findText(QString::fromUtf8(style ? style : ""),
      Qt::MatchExactly | Qt::MatchCaseSensitive));
    this->lineStyleComboBox->setEnabled(styles);
  }
  {
    QSignalBlocker blocker(this->lineWidthDoubleSpinBox);
    this->lineWidthDoubleSpinBox->setValue(series->GetLineWidth());
    this->lineWidthDoubleSpinBox->setEnabled(styles);
  }
  {
    QSignalBlocker blocker(this->plotSeriesColorPickerButton);
    // Opacity travels as the alpha of the shown color; onPlotSeriesColorChanged() splits the two
    // again.
    const double* color = series->GetColor();
    QColor shown;
    shown.setRgbF(color[0], color[1], color[2], series->GetOpacity());
    this->plotSeriesColorPickerButton->setColor(shown);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onInputTableNodeChanged(vtkKSDLNode* node)
{
  vtkKSDLPlotSeriesNode* series = this->PlotSeriesNode;
  if (!series)
  {
    return;
  }
  // A node that is not a table counts as none, and a null ID is then set on the series below.
  vtkKSDLTableNode* table = vtkKSDLTableNode::SafeDownCast(node);
  if (table == series->GetTableNode())
  {
    return;
  }
  series->SetAndObserveTableNodeID(table ? table->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onXAxisChanged(int index)
{
  if (this->PlotSeriesNode)
  {
    // The item's data is written and not its text, so the caption (Indexes) does not end up as a
    // column name.
    this->PlotSeriesNode->SetXColumnName(this->xAxisComboBox->itemData(index).toString().toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onLabelsChanged(int index)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetLabelColumnName(this->labelsComboBox->itemData(index).toString().toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onYAxisChanged(int index)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetYColumnName(this->yAxisComboBox->itemData(index).toString().toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onPlotTypeChanged(int index)
{
  if (this->PlotSeriesNode)
  {
    // The refresh that follows rebuilds the column lists, as the new type may need an X column or
    // stop needing one.
    this->PlotSeriesNode->SetPlotType(index);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onMarkersStyleChanged(const QString& style)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetMarkerStyle(vtkKSDLPlotSeriesNode::GetMarkerStyleFromString(style.toUtf8().constData()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onMarkersSizeChanged(double size)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetMarkerSize(static_cast<float>(size));
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onLineStyleChanged(const QString& style)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetLineStyle(vtkKSDLPlotSeriesNode::GetLineStyleFromString(style.toUtf8().constData()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onLineWidthChanged(double width)
{
  if (this->PlotSeriesNode)
  {
    this->PlotSeriesNode->SetLineWidth(static_cast<float>(width));
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidgetPrivate::onPlotSeriesColorChanged(const QColor& color)
{
  vtkKSDLPlotSeriesNode* series = this->PlotSeriesNode;
  if (!series)
  {
    return;
  }
  // Red at half transparency, for example, becomes color 1, 0, 0 and an opacity of about 0.5.
  series->SetColor(color.redF(), color.greenF(), color.blueF());
  series->SetOpacity(color.alphaF());
}

//-----------------------------------------------------------------------------
qKSDLPlotSeriesPropertiesWidget::qKSDLPlotSeriesPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLPlotSeriesPropertiesWidgetPrivate(*this))
{
  Q_D(qKSDLPlotSeriesPropertiesWidget);
  d->setupUi(this);
  // No refresh has run at this point, so the form is disabled here until a series is set.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLPlotSeriesPropertiesWidget::~qKSDLPlotSeriesPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode* qKSDLPlotSeriesPropertiesWidget::ksdlPlotSeriesNode() const
{
  Q_D(const qKSDLPlotSeriesPropertiesWidget);
  return d->PlotSeriesNode;
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidget::setKSDLPlotSeriesNode(vtkKSDLNode* node)
{
  // The conditional has the series type, so the typed overload is called and not this one again.
  this->setKSDLPlotSeriesNode(
    node && node->IsA("vtkKSDLPlotSeriesNode") ? vtkKSDLPlotSeriesNode::SafeDownCast(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLPlotSeriesPropertiesWidget::setKSDLPlotSeriesNode(vtkKSDLPlotSeriesNode* plotSeriesNode)
{
  Q_D(qKSDLPlotSeriesPropertiesWidget);
  if (plotSeriesNode == d->PlotSeriesNode)
  {
    return;
  }
  // Needs the old series to stop observing it, so it runs before the pointer is replaced.
  d->qvtkReconnect(d->PlotSeriesNode, plotSeriesNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDL()));
  d->PlotSeriesNode = plotSeriesNode;
  // The new series sends no event for being selected here, so the form is filled directly.
  d->updateWidgetFromKSDL();
}
