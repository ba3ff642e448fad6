/*
 * Keeps the controls of a plot view in step with the scene's nodes, in both directions. User input
 * reaches the private class's slots, which write to the view node, the chart node or, through the
 * chart, its series. Node changes come back through updateWidgetFromKSDL(), which refills the
 * controls and moves PlotChartNode, the chart the slots work on, to the one the view node names.
 * Combo boxes are filled with their signals blocked, so that a refresh is not taken for user input
 * and written back. Fitting and exporting bypass the nodes and call the plot view, so they do
 * nothing until setPlotView() has supplied one.
 */
#include "qKSDLPlotViewControllerWidget_p.h"

#include "qKSDLPlotView.h"

#include <ctkPopupWidget.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>

#include <vtkCommand.h>

#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
qKSDLPlotViewControllerWidgetPrivate::qKSDLPlotViewControllerWidgetPrivate(qKSDLPlotViewControllerWidget& object)
  : Superclass(object)
{
  // Held as a replaceable function so that the export can get its file name without opening a
  // dialog. A replacement must keep the rule that an empty string means cancelled, as
  // onExportButton() writes nothing in that case.
  this->SaveFileNameProvider = [](QWidget* parent, const QString& caption, const QString& proposed,
                                 const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
  };
}

//-----------------------------------------------------------------------------
qKSDLPlotViewControllerWidgetPrivate::~qKSDLPlotViewControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::init()
{
  Q_Q(qKSDLPlotViewControllerWidget);
  // Has to come first: the lines below use ViewLabel, BarLayout and actionFit_to_window, which
  // must exist by then.
  this->Superclass::init();
  this->ViewLabel->setText(qKSDLPlotViewControllerWidget::tr("P"));
  this->BarLayout->addStretch(1);
  this->setColor(QColor(27, 198, 207));

  this->FitToWindowToolButton = new QToolButton(q);
  this->FitToWindowToolButton->setObjectName("FitToWindowToolButton");
  this->FitToWindowToolButton->setAutoRaise(true);
  this->FitToWindowToolButton->setDefaultAction(this->actionFit_to_window);
  // Index 2 counts from the start of the bar, so the button lands among the leading items and the
  // stretch added above stays behind it.
  this->BarLayout->insertWidget(2, this->FitToWindowToolButton);
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::setupPopupUi()
{
  Q_Q(qKSDLPlotViewControllerWidget);
  this->Superclass::setupPopupUi();
  this->PopupWidget->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
  if (this->PopupWidget->objectName().isEmpty())
  {
    this->PopupWidget->setObjectName("qKSDLPlotViewControllerWidget");
  }
  // Creates the combo boxes and the button connected below, so no connect() may move above it.
  this->Ui_qKSDLPlotViewControllerWidget::setupUi(this->PopupWidget);

  // SIGNAL and SLOT signatures are compared as text at run time. Renaming a slot or changing its
  // argument type still compiles, but the connection then fails with just a warning.
  QObject::connect(this->plotChartComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onPlotChartNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->plotSeriesComboBox, SIGNAL(checkedNodesChanged()), this, SLOT(onPlotSeriesNodesSelected()));
  QObject::connect(this->plotSeriesComboBox, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(onPlotSeriesNodeAdded(vtkKSDLNode*)));
  QObject::connect(this->plotTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onPlotTypeChanged(int)));
  QObject::connect(this->interactionModeComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onInteractionModeChanged(int)));
  QObject::connect(this->actionFit_to_window, SIGNAL(triggered()), q, SLOT(fitPlotToAxes()));
  QObject::connect(this->exportPushButton, SIGNAL(clicked()), q, SLOT(onExportButton()));
  // The two node combo boxes get their scene through this signal, which is why setKSDLScene()
  // blocks their own signals while the scene is changing.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->plotChartComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->plotSeriesComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::onPlotChartNodeSelected(vtkKSDLNode* node)
{
  Q_Q(qKSDLPlotViewControllerWidget);
  vtkKSDLPlotChartNode* chartNode = vtkKSDLPlotChartNode::SafeDownCast(node);
  vtkKSDLPlotViewNode* viewNode = q->ksdlPlotViewNode();
  // Selecting the chart already shown ends here, which also stops a refresh from looping back into
  // the view node.
  if (!viewNode || chartNode == this->PlotChartNode)
  {
    return;
  }
  // No chart is written as a null ID here but as an empty string in the selection node below.
  // updateWidgetFromKSDL() accepts both null and empty as "no chart".
  viewNode->SetPlotChartNodeID(chartNode ? chartNode->GetID() : nullptr);
  if (vtkKSDLScene* scene = q->ksdlScene())
  {
    if (vtkKSDLSelectionNode* selectionNode =
          vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")))
    {
      selectionNode->SetActivePlotChartID(chartNode ? chartNode->GetID() : "");
    }
  }
  q->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::onPlotSeriesNodesSelected()
{
  Q_Q(qKSDLPlotViewControllerWidget);
  if (!q->ksdlPlotViewNode() || !this->PlotChartNode)
  {
    return;
  }
  // Copied before the loop, so the additions and removals below do not alter the list being
  // compared against.
  std::vector<std::string> seriesIDs;
  this->PlotChartNode->GetPlotSeriesNodeIDs(seriesIDs);
  // Applies just the differences between check marks and chart. If the chart lists A and B and the
  // user checks C, then A and B are listed and checked, so nothing happens to them, and C alone is
  // added. Series the chart lists but the combo box does not hold are left as they are.
  for (int index = 0; index < this->plotSeriesComboBox->nodeCount(); ++index)
  {
    vtkKSDLPlotSeriesNode* seriesNode =
      vtkKSDLPlotSeriesNode::SafeDownCast(this->plotSeriesComboBox->nodeFromIndex(index));
    // The ID is turned into a std::string below, which must not be built from a null pointer.
    if (!seriesNode || !seriesNode->GetID())
    {
      continue;
    }
    const bool listed =
      std::find(seriesIDs.begin(), seriesIDs.end(), std::string(seriesNode->GetID())) != seriesIDs.end();
    const Qt::CheckState state = this->plotSeriesComboBox->checkState(seriesNode);
    // A partially checked entry counts as unchecked and is removed.
    if (listed && state != Qt::Checked)
    {
      this->PlotChartNode->RemovePlotSeriesNodeID(seriesNode->GetID());
    }
    else if (!listed && state == Qt::Checked)
    {
      this->PlotChartNode->AddAndObservePlotSeriesNodeID(seriesNode->GetID());
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::onPlotSeriesNodeAdded(vtkKSDLNode* node)
{
  Q_Q(qKSDLPlotViewControllerWidget);
  vtkKSDLPlotSeriesNode* seriesNode = vtkKSDLPlotSeriesNode::SafeDownCast(node);
  if (!this->PlotChartNode || !q->ksdlScene() || !seriesNode)
  {
    return;
  }
  // A series created from the combo box joins the current chart at once, without the user having
  // to check it.
  this->PlotChartNode->AddAndObservePlotSeriesNodeID(seriesNode->GetID());
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::onPlotTypeChanged(int index)
{
  if (!this->PlotChartNode)
  {
    return;
  }
  // The index is used directly as the plot type value, so the order of the combo box entries must
  // match the order of the types in vtkKSDLPlotSeriesNode. The type is set on all series of the
  // chart, not on a single one.
  this->PlotChartNode->SetPropertyToAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType,
    vtkKSDLPlotSeriesNode::GetPlotTypeAsString(index));
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidgetPrivate::onInteractionModeChanged(int index)
{
  Q_Q(qKSDLPlotViewControllerWidget);
  if (vtkKSDLPlotViewNode* viewNode = q->ksdlPlotViewNode())
  {
    // The index is passed on unchanged as the mode, so the entries must stay in the order of the
    // view node's mode values. updateWidgetFromKSDL() relies on the same match in reverse.
    viewNode->SetInteractionMode(index);
  }
}

//-----------------------------------------------------------------------------
qKSDLPlotViewControllerWidget::qKSDLPlotViewControllerWidget(QWidget* parent)
  : Superclass(new qKSDLPlotViewControllerWidgetPrivate(*this), parent)
{
  Q_D(qKSDLPlotViewControllerWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLPlotViewControllerWidget::~qKSDLPlotViewControllerWidget()
{
  // Drops the scene while the private object and its combo boxes are still alive, since
  // setKSDLScene() uses them.
  this->setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::setPlotView(qKSDLPlotView* PlotView)
{
  Q_D(qKSDLPlotViewControllerWidget);
  // Null is accepted: fitPlotToAxes() and onExportButton() test the pointer before using it.
  d->PlotView = PlotView;
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::setKSDLPlotViewNode(vtkKSDLPlotViewNode* PlotViewNode)
{
  this->setKSDLViewNode(PlotViewNode);
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qKSDLPlotViewControllerWidget::ksdlPlotViewNode() const
{
  // Null when no view node is set or when it is of another type, so callers have to check the
  // result.
  return vtkKSDLPlotViewNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLPlotViewControllerWidget);
  if (newScene == this->ksdlScene())
  {
    return;
  }
  // Must run before the base class call, while ksdlScene() still returns the old scene to
  // disconnect from. The end of a batch triggers one full refresh.
  d->qvtkReconnect(this->ksdlScene(), newScene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(updateWidgetFromKSDL()));
  // On a scene change the combo boxes may change their current or checked nodes by themselves.
  // Unblocked, that would reach the selection slots and overwrite the chart ID or series list
  // stored in the nodes.
  const bool chartBlocked = d->plotChartComboBox->blockSignals(true);
  const bool seriesBlocked = d->plotSeriesComboBox->blockSignals(true);
  this->Superclass::setKSDLScene(newScene);
  d->plotChartComboBox->blockSignals(chartBlocked);
  d->plotSeriesComboBox->blockSignals(seriesBlocked);
  if (newScene)
  {
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::updateWidgetFromKSDLView()
{
  this->Superclass::updateWidgetFromKSDLView();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLPlotViewControllerWidget);
  vtkKSDLPlotViewNode* viewNode = this->ksdlPlotViewNode();
  vtkKSDLScene* scene = this->ksdlScene();
  if (!viewNode || !scene)
  {
    return;
  }
  d->ViewLabel->setText(QString::fromUtf8(viewNode->GetLayoutLabel()));

  const char* chartID = viewNode->GetPlotChartNodeID();
  // An ID that is not found in the scene, or that belongs to another kind of node, also gives a
  // null chart and is shown as "no chart".
  vtkKSDLPlotChartNode* chartNode =
    chartID && *chartID ? vtkKSDLPlotChartNode::SafeDownCast(scene->GetNodeByID(chartID)) : nullptr;
  if (chartNode != d->PlotChartNode)
  {
    // Needs the old pointer to disconnect, so PlotChartNode is updated after it. From here on, a
    // change to the new chart calls this method again.
    this->qvtkReconnect(d->PlotChartNode, chartNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
    d->PlotChartNode = chartNode;
  }

  // The previous blocking state is saved and put back, rather than set to false, so a caller that
  // has already blocked the box keeps it blocked.
  bool blocked = d->plotChartComboBox->blockSignals(true);
  d->plotChartComboBox->setCurrentNode(chartNode);
  d->plotChartComboBox->blockSignals(blocked);

  d->plotTypeComboBox->setEnabled(chartNode != nullptr);
  d->plotSeriesComboBox->setEnabled(chartNode != nullptr);

  // Without blocking, the first changed mark could run onPlotSeriesNodesSelected() while later
  // entries still show old states, and series would be removed from or added to the chart by
  // mistake.
  blocked = d->plotSeriesComboBox->blockSignals(true);
  for (int index = 0; index < d->plotSeriesComboBox->nodeCount(); ++index)
  {
    vtkKSDLNode* node = d->plotSeriesComboBox->nodeFromIndex(index);
    // Without a chart every entry ends up unchecked.
    const bool checked = chartNode && node && node->GetID() && chartNode->HasPlotSeriesNodeID(node->GetID());
    d->plotSeriesComboBox->setCheckState(node, checked ? Qt::Checked : Qt::Unchecked);
  }
  d->plotSeriesComboBox->blockSignals(blocked);

  if (!chartNode)
  {
    blocked = d->plotTypeComboBox->blockSignals(true);
    d->plotTypeComboBox->setCurrentIndex(-1);
    d->plotTypeComboBox->blockSignals(blocked);
    return;
  }

  d->actionShow_Grid->setChecked(chartNode->GetGridVisibility());
  d->actionShow_Legend->setChecked(chartNode->GetLegendVisibility());

  blocked = d->interactionModeComboBox->blockSignals(true);
  d->interactionModeComboBox->setCurrentIndex(viewNode->GetInteractionMode());
  d->interactionModeComboBox->blockSignals(blocked);

  // Blocking matters most here: otherwise showing a type, or the -1 below, would go through
  // onPlotTypeChanged() and be written to all series of the chart.
  blocked = d->plotTypeComboBox->blockSignals(true);
  std::string plotType;
  if (chartNode->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, plotType))
  {
    d->plotTypeComboBox->setCurrentIndex(vtkKSDLPlotSeriesNode::GetPlotTypeFromString(plotType.c_str()));
  }
  else
  {
    // No type to show for the series as a whole, so the box is left without a selection.
    d->plotTypeComboBox->setCurrentIndex(-1);
  }
  d->plotTypeComboBox->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::fitPlotToAxes()
{
  Q_D(qKSDLPlotViewControllerWidget);
  if (d->PlotView)
  {
    d->PlotView->fitToContent();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::onExportButton()
{
  Q_D(qKSDLPlotViewControllerWidget);
  vtkKSDLPlotViewNode* viewNode = this->ksdlPlotViewNode();
  if (!d->PlotView || !viewNode)
  {
    return;
  }
  vtkKSDLPlotChartNode* chartNode = nullptr;
  if (this->ksdlScene() && viewNode->GetPlotChartNodeID())
  {
    chartNode = vtkKSDLPlotChartNode::SafeDownCast(this->ksdlScene()->GetNodeByID(viewNode->GetPlotChartNodeID()));
  }
  // The chart's name is offered as the file name. Without a chart the proposal is empty, but the
  // export still goes ahead.
  const QString proposed = chartNode ? QString::fromUtf8(chartNode->GetName()) : QString();
  const QString fileName =
    d->SaveFileNameProvider(this, tr("Save as SVG"), proposed, tr("Scalable Vector Graphics (*.svg)"));
  // Empty when the user cancels. Otherwise saveAsSVG() settles the extension, so "plot.txt" is
  // written as "plot.svg".
  if (!fileName.isEmpty())
  {
    d->PlotView->saveAsSVG(fileName);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotViewControllerWidget::setViewLabel(const QString& label)
{
  vtkKSDLPlotViewNode* viewNode = this->ksdlPlotViewNode();
  if (!viewNode)
  {
    qCritical() << "void qKSDLPlotViewControllerWidget::setViewLabel(const QString &)"
                << "failed: must set view node first";
    return;
  }
  // The temporary byte array lives until the end of this statement, so the pointer is valid for
  // the duration of the call but must not be stored in a variable for later use.
  viewNode->SetLayoutLabel(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLPlotViewControllerWidget::viewLabel() const
{
  vtkKSDLPlotViewNode* viewNode = this->ksdlPlotViewNode();
  if (!viewNode)
  {
    // An empty result can therefore mean either a missing view node, which is logged, or an empty
    // label, which is not.
    qCritical() << "QString qKSDLPlotViewControllerWidget::viewLabel() const"
                << "failed: must set view node first";
    return QString();
  }
  // Written as UTF-8 above, so read back as UTF-8.
  return QString::fromUtf8(viewNode->GetLayoutLabel());
}
