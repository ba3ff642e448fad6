/*
 * Runs the Plots panel: two node selectors feed two weak pointers, and the buttons act on whatever
 * those pointers hold. A selection arrives as a signal, is cast to the chart or series type and
 * stored, so the button slots read the stored nodes and not the selectors. Showing a chart and
 * cloning a series are passed on to the module's logic. Code outside the panel steers it through
 * setCurrentPlotNode and setEditedNode, which set a selector and raise its tab.
 */
#include "qTarnelPlotsModuleWidget.h"

#include "ui_qTarnelPlotsModuleWidget.h"

#include <qKSDLPlotChartPropertiesWidget.h>
#include <qKSDLPlotSeriesPropertiesWidget.h>
#include <vtkTarnelPlotsLogic.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>

#include <vtkWeakPointer.h>

#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelPlotsModuleWidgetPrivate : public Ui_qTarnelPlotsModuleWidget
{
public:
  // Both pointers are weak: a node deleted elsewhere turns them null, which is why the slots test
  // them before each use.
  vtkWeakPointer<vtkKSDLPlotChartNode> PlotChartNode;
  vtkWeakPointer<vtkKSDLPlotSeriesNode> PlotSeriesNode;
};

//-----------------------------------------------------------------------------
qTarnelPlotsModuleWidget::qTarnelPlotsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelPlotsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelPlotsModuleWidget::~qTarnelPlotsModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::setup()
{
  Q_D(qTarnelPlotsModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  // The widgets exist only after setupUi, so the connections follow it. These string-based
  // connections are matched at run time: a renamed slot still compiles but is no longer called.
  connect(d->PlotChartNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onNodeSelected(vtkKSDLNode*)));
  connect(d->PlotSeriesNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onSeriesSelected(vtkKSDLNode*)));
  connect(d->PlotSeriesNodeSelector, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(onSeriesNodeAddedByUser(vtkKSDLNode*)));
  connect(d->PlotChartPropertiesWidget, SIGNAL(seriesNodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(onSeriesNodeAddedByUser(vtkKSDLNode*)));
  connect(d->ShowChartButton, SIGNAL(clicked()), this, SLOT(onShowChartButtonClicked()));
  connect(d->copyPlotSeriesNodePushButton, SIGNAL(clicked()), this, SLOT(onCopyPlotSeriesNodeClicked()));
  d->ShowChartButton->setEnabled(d->PlotChartNodeSelector->currentNode() != nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::setCurrentPlotNode(vtkKSDLNode* node)
{
  Q_D(qTarnelPlotsModuleWidget);
  // Takes the node as it comes and raises the Charts tab even for null, unlike setEditedNode,
  // which checks the type first.
  d->PlotChartNodeSelector->setCurrentNode(node);
  d->PlotsTabWidget->setCurrentIndex(0);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::onNodeSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelPlotsModuleWidget);
  // The cast gives null for an empty selection, which then disarms the Show and Copy actions for
  // the chart.
  d->PlotChartNode = vtkKSDLPlotChartNode::SafeDownCast(node);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::onSeriesSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelPlotsModuleWidget);
  d->PlotSeriesNode = vtkKSDLPlotSeriesNode::SafeDownCast(node);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::onShowChartButtonClicked()
{
  Q_D(qTarnelPlotsModuleWidget);
  if (!d->PlotChartNode)
  {
    return;
  }
  vtkTarnelPlotsLogic* logic = vtkTarnelPlotsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << QString("%1 failed: plot logic is not set").arg(Q_FUNC_INFO);
    return;
  }
  logic->ShowChartInLayout(d->PlotChartNode);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::onCopyPlotSeriesNodeClicked()
{
  Q_D(qTarnelPlotsModuleWidget);
  if (!d->PlotSeriesNode)
  {
    return;
  }
  vtkTarnelPlotsLogic* logic = vtkTarnelPlotsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << QString("%1 failed: plot logic is not set").arg(Q_FUNC_INFO);
    return;
  }
  vtkKSDLPlotSeriesNode* copy = logic->CloneSeries(d->PlotSeriesNode, nullptr);
  // The copy joins the current chart whether or not the original belongs to it; with no chart
  // selected it stays unattached. The chart refers to a series by node ID, so the copy needs its
  // ID by now.
  if (copy && d->PlotChartNode)
  {
    d->PlotChartNode->AddAndObservePlotSeriesNodeID(copy->GetID());
  }
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidget::onSeriesNodeAddedByUser(vtkKSDLNode* node)
{
  Q_D(qTarnelPlotsModuleWidget);
  vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(node);
  if (!series || !d->PlotChartNode)
  {
    return;
  }
  // Coloured before it is selected, so that a selection change caused by the next line finds the
  // colour already set.
  series->SetUniqueColor();
  d->PlotSeriesNodeSelector->setCurrentNode(series);
}

//-----------------------------------------------------------------------------
bool qTarnelPlotsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelPlotsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // A null node fails both casts and ends in false, with selectors and tabs untouched.
  if (vtkKSDLPlotChartNode::SafeDownCast(node))
  {
    d->PlotChartNodeSelector->setCurrentNode(node);
    d->PlotsTabWidget->setCurrentIndex(0);
    return true;
  }
  if (vtkKSDLPlotSeriesNode::SafeDownCast(node))
  {
    d->PlotSeriesNodeSelector->setCurrentNode(node);
    d->PlotsTabWidget->setCurrentIndex(1);
    return true;
  }
  return false;
}
