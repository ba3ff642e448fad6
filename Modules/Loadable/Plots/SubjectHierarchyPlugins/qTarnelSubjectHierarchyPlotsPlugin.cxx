/*
 * Maps the eye icon of plot items to what the first plot view of the layout shows. No visibility
 * flag is stored: the state is worked out on each query from the view's chart and the series it
 * refers to. Changes go through the Plots logic, which must be set beforehand, and then through
 * the chart's series references. Since one change can affect other items, all plot items are
 * refreshed afterwards.
 */
#include "qTarnelSubjectHierarchyPlotsPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelPlotsLogic.h>

#include <qTarnelLayoutManager.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkWeakPointer.h>

#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyPlotsPluginPrivate
{
public:
  // Turns null by itself when the logic is deleted, which is why setDisplayVisibility() tests it
  // on each call.
  vtkWeakPointer<vtkTarnelPlotsLogic> PlotsLogic;
  QIcon VisibleIcon = QIcon(":Icons/VisibleOn.png");
  QIcon HiddenIcon = QIcon(":Icons/VisibleOff.png");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPlotsPlugin::qTarnelSubjectHierarchyPlotsPlugin(QObject* parent)
  : Superclass("Plots", "Plot", parent)
  , d_ptr(new qTarnelSubjectHierarchyPlotsPluginPrivate)
{
  this->setNullNodeMessage(": Input node is nullptr!");
  this->addNodeClass("vtkKSDLPlotChartNode", QIcon(":Icons/Medium/TarnelInteractivePlotting.png"));
  this->addNodeClass("vtkKSDLPlotSeriesNode", QIcon(":Icons/Medium/TarnelPlotSeries.png"));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPlotsPlugin::~qTarnelSubjectHierarchyPlotsPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPlotsPlugin::setPlotsLogic(vtkTarnelPlotsLogic* plotsLogic)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  d->PlotsLogic = plotsLogic;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyPlotsPlugin::visibilityIcon(int visible)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  // Any nonzero value gives the visible icon, so 2 looks the same as 1, and so does the -1 that
  // getDisplayVisibility() returns without a hierarchy.
  return visible ? d->VisibleIcon : d->HiddenIcon;
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qTarnelSubjectHierarchyPlotsPlugin::getPlotViewNode() const
{
  return vtkKSDLPlotViewNode::SafeDownCast(firstLayoutViewNode("vtkKSDLPlotViewNode", Q_FUNC_INFO));
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyPlotsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return -1;
  }
  vtkKSDLPlotViewNode* view = this->getPlotViewNode();
  vtkKSDLPlotChartNode* shown = view ? view->GetPlotChartNode() : nullptr;
  // With no plot view, or with an empty one, every item counts as hidden.
  if (!shown)
  {
    return 0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(node))
  {
    return shown->HasPlotSeriesNodeID(series->GetID()) ? 1 : 0;
  }
  if (vtkKSDLPlotChartNode::SafeDownCast(node))
  {
    // Charts are compared by identity, so at most one chart is visible at a time.
    return node == shown ? 1 : 0;
  }
  return 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPlotsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene!";
    return;
  }
  // A request that changes nothing ends here, before the logic is needed, so it gives no warning
  // about an unset logic.
  if (this->getDisplayVisibility(itemID) == visible)
  {
    return;
  }
  if (!d->PlotsLogic)
  {
    qWarning() << Q_FUNC_INFO << ": plotsLogic is not set, cannot show plot in layout";
    return;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(node))
  {
    vtkKSDLPlotViewNode* view = this->getPlotViewNode();
    vtkKSDLPlotChartNode* chart = view ? view->GetPlotChartNode() : nullptr;
    if (visible)
    {
      if (!chart)
      {
        chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode", ""));
        if (!chart)
        {
          qCritical() << Q_FUNC_INFO << ": Failed to create plot chart node";
          return;
        }
      }
      // The chart is shown first, which also switches to a layout with a plot view if needed. The
      // series is added afterwards, and only if it is not in the chart yet, so it is not listed
      // twice.
      d->PlotsLogic->ShowChartInLayout(chart);
      if (!chart->HasPlotSeriesNodeID(series->GetID()))
      {
        chart->AddAndObservePlotSeriesNodeID(series->GetID());
      }
    }
    else if (chart && chart->HasPlotSeriesNodeID(series->GetID()))
    {
      // Only the reference is dropped: the series stays in the scene and the chart stays in the
      // view.
      chart->RemovePlotSeriesNodeID(series->GetID());
    }
  }
  else if (vtkKSDLPlotChartNode* chart = vtkKSDLPlotChartNode::SafeDownCast(node))
  {
    // Passing null empties the views that follow the active chart. Hiding a chart that is not the
    // shown one never gets this far, because its visibility is already 0, so it cannot clear
    // another chart.
    d->PlotsLogic->ShowChartInLayout(visible ? chart : nullptr);
  }

  // One change alters the visibility of several items: all eye icons are
  // refreshed.
  if (!scene->IsBatchProcessing())
  {
    // Showing chart B in place of chart A, for example, changes the icons of A, B and the series
    // of both. During batch processing this refresh is skipped.
    for (const char* className : { "vtkKSDLPlotChartNode", "vtkKSDLPlotSeriesNode" })
    {
      std::vector<vtkKSDLNode*> nodes;
      scene->GetNodesByClass(className, nodes);
      for (vtkKSDLNode* plotNode : nodes)
      {
        // Plot nodes without a hierarchy item have no icon to refresh.
        const vtkIdType item = shNode->GetItemByDataNode(plotNode);
        if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
        {
          shNode->ItemModified(item);
        }
      }
    }
  }
}
