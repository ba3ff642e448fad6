/*
 * Shows and hides table nodes from the subject hierarchy by setting which table the first table
 * view refers to. No visibility is stored here: getDisplayVisibility works it out each time by
 * comparing the view's table ID with the item's node. setDisplayVisibility changes the layout
 * first when showing, because the view may not exist before that. It then moves the view to the
 * new table and marks the affected items as modified.
 */
#include "qTarnelSubjectHierarchyTablesPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelTablesLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTablesPlugin::qTarnelSubjectHierarchyTablesPlugin(QObject* parent)
  : Superclass("Tables", "Table", parent)
{
  this->addNodeClass("vtkKSDLTableNode", QIcon(":Icons/Table.png"));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTablesPlugin::~qTarnelSubjectHierarchyTablesPlugin() = default;

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qTarnelSubjectHierarchyTablesPlugin::getTableViewNode() const
{
  // Looked up at each call and not kept, since a change of layout can bring another view.
  return vtkKSDLTableViewNode::SafeDownCast(firstLayoutViewNode("vtkKSDLTableViewNode", Q_FUNC_INFO));
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyTablesPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    // Tells an item without a hierarchy apart from a table that is merely hidden, which gives 0.
    return -1;
  }
  vtkKSDLTableViewNode* viewNode = this->getTableViewNode();
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  // Either ID may be null, and strcmp must not be given a null pointer.
  if (!viewNode || !node || !viewNode->GetTableNodeID() || !node->GetID())
  {
    return 0;
  }
  return strcmp(viewNode->GetTableNodeID(), node->GetID()) == 0 ? 1 : 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTablesPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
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
  // Also protects the other tables: hiding one that is not shown ends here, before the view that
  // shows another one could be emptied.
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
    // The layout manager's layout is preferred; the layout node's own value serves when there is
    // no application or manager.
    const int current = app && app->layoutManager() ? app->layoutManager()->layout() : layoutNode->GetViewArrangement();
    layoutNode->SetViewArrangement(vtkTarnelTablesLogic::GetLayoutWithTable(current));
    if (!viewNode)
    {
      // A view missing before may have come with the new layout, so it is looked up once more.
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
      const vtkIdType shownItem =
        shown ? shNode->GetItemByDataNode(shown) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
      if (shownItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        // The view is emptied before the former item is marked, so that anyone who then asks for
        // its visibility already gets 0.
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
      // Only the view is emptied; the layout stays as it is.
      viewNode->SetTableNodeID(nullptr);
    }
    shNode->ItemModified(itemID);
  }
}
