#include "qTarnelSubjectHierarchyPlotsPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelPlotsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLPlotWidget.h>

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
  QIcon ChartIcon = QIcon(":Icons/Medium/TarnelInteractivePlotting.png");
  QIcon SeriesIcon = QIcon(":Icons/Medium/TarnelPlotSeries.png");
  vtkWeakPointer<vtkTarnelPlotsLogic> PlotsLogic;
  QIcon VisibleIcon = QIcon(":Icons/VisibleOn.png");
  QIcon HiddenIcon = QIcon(":Icons/VisibleOff.png");
};

namespace
{
bool isPlotNode(vtkKSDLNode* node)
{
  return node && (node->IsA("vtkKSDLPlotChartNode") || node->IsA("vtkKSDLPlotSeriesNode"));
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPlotsPlugin::qTarnelSubjectHierarchyPlotsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyPlotsPluginPrivate)
{
  this->m_Name = "Plots";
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
double qTarnelSubjectHierarchyPlotsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr!";
    return 0.0;
  }
  return isPlotNode(node) ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyPlotsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  return isPlotNode(shNode->GetItemDataNode(itemID)) ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyPlotsPlugin::roleForPlugin() const
{
  return "Plot";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyPlotsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLNode* node = shNode ? shNode->GetItemDataNode(itemID) : nullptr;
  if (node && node->IsA("vtkKSDLPlotChartNode"))
  {
    return d->ChartIcon;
  }
  if (node && node->IsA("vtkKSDLPlotSeriesNode"))
  {
    return d->SeriesIcon;
  }
  return QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyPlotsPlugin::visibilityIcon(int visible)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  return visible ? d->VisibleIcon : d->HiddenIcon;
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qTarnelSubjectHierarchyPlotsPlugin::getPlotViewNode() const
{
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene())
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene!";
    return nullptr;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!layoutManager)
  {
    return nullptr;
  }
  for (int i = 0; i < layoutManager->plotViewCount(); ++i)
  {
    qKSDLPlotWidget* widget = layoutManager->plotWidget(i);
    if (widget && widget->ksdlPlotViewNode())
    {
      return widget->ksdlPlotViewNode();
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyPlotsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return -1;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return -1;
  }
  vtkKSDLPlotViewNode* view = this->getPlotViewNode();
  vtkKSDLPlotChartNode* shown = view ? view->GetPlotChartNode() : nullptr;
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
    return node == shown ? 1 : 0;
  }
  return 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPlotsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  Q_D(qTarnelSubjectHierarchyPlotsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene!";
    return;
  }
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
      d->PlotsLogic->ShowChartInLayout(chart);
      if (!chart->HasPlotSeriesNodeID(series->GetID()))
      {
        chart->AddAndObservePlotSeriesNodeID(series->GetID());
      }
    }
    else if (chart && chart->HasPlotSeriesNodeID(series->GetID()))
    {
      chart->RemovePlotSeriesNodeID(series->GetID());
    }
  }
  else if (vtkKSDLPlotChartNode* chart = vtkKSDLPlotChartNode::SafeDownCast(node))
  {
    d->PlotsLogic->ShowChartInLayout(visible ? chart : nullptr);
  }

  // One change alters the visibility of several items: all eye icons are
  // refreshed.
  if (!scene->IsBatchProcessing())
  {
    for (const char* className : { "vtkKSDLPlotChartNode", "vtkKSDLPlotSeriesNode" })
    {
      std::vector<vtkKSDLNode*> nodes;
      scene->GetNodesByClass(className, nodes);
      for (vtkKSDLNode* plotNode : nodes)
      {
        const vtkIdType item = shNode->GetItemByDataNode(plotNode);
        if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
        {
          shNode->ItemModified(item);
        }
      }
    }
  }
}
