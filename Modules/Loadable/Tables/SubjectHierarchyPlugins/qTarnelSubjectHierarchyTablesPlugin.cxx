#include "qTarnelSubjectHierarchyTablesPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelTablesLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLTableWidget.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyTablesPluginPrivate
{
public:
  QIcon TableIcon = QIcon(":Icons/Table.png");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTablesPlugin::qTarnelSubjectHierarchyTablesPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyTablesPluginPrivate)
{
  this->m_Name = "Tables";
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTablesPlugin::~qTarnelSubjectHierarchyTablesPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTablesPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  return node->IsA("vtkKSDLTableNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTablesPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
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
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  return node && node->IsA("vtkKSDLTableNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyTablesPlugin::roleForPlugin() const
{
  return "Table";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyTablesPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTablesPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) != 0.0 ? d->TableIcon : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyTablesPlugin::visibilityIcon(int visible)
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qTarnelSubjectHierarchyTablesPlugin::getTableViewNode() const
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
  for (int i = 0; i < layoutManager->tableViewCount(); ++i)
  {
    qKSDLTableWidget* widget = layoutManager->tableWidget(i);
    if (widget && widget->ksdlTableViewNode())
    {
      return widget->ksdlTableViewNode();
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyTablesPlugin::getDisplayVisibility(vtkIdType itemID) const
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
  vtkKSDLTableViewNode* viewNode = this->getTableViewNode();
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (!viewNode || !node || !viewNode->GetTableNodeID() || !node->GetID())
  {
    return 0;
  }
  return strcmp(viewNode->GetTableNodeID(), node->GetID()) == 0 ? 1 : 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTablesPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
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
  vtkKSDLLayoutNode* layoutNode = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  if (!layoutNode)
  {
    qCritical() << Q_FUNC_INFO << ": Unable to get layout node";
    return;
  }
  vtkKSDLTableViewNode* viewNode = this->getTableViewNode();
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (visible && tableNode)
  {
    qTarnelApplication* app = qTarnelApplication::application();
    const int current = app && app->layoutManager() ? app->layoutManager()->layout() : layoutNode->GetViewArrangement();
    layoutNode->SetViewArrangement(vtkTarnelTablesLogic::GetLayoutWithTable(current));
    if (!viewNode)
    {
      viewNode = this->getTableViewNode();
      if (!viewNode)
      {
        qCritical() << Q_FUNC_INFO << ": Unable to get table view node";
        return;
      }
    }
    if (viewNode->GetTableNodeID() && strcmp(viewNode->GetTableNodeID(), tableNode->GetID()) != 0)
    {
      vtkKSDLNode* shown = scene->GetNodeByID(viewNode->GetTableNodeID());
      const vtkIdType shownItem = shown ? shNode->GetItemByDataNode(shown) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
      if (shownItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        viewNode->SetTableNodeID(nullptr);
        shNode->ItemModified(shownItem);
      }
    }
    viewNode->SetTableNodeID(tableNode->GetID());
    shNode->ItemModified(itemID);
  }
  else
  {
    if (viewNode)
    {
      viewNode->SetTableNodeID(nullptr);
    }
    shNode->ItemModified(itemID);
  }
}
