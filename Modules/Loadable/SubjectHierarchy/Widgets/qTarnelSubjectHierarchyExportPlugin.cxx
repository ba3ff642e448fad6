/*
 * Collects the storable nodes at and below the current item, works out where each one sits in the
 * hierarchy, and hands the result as a property map to an export dialog. One action serves both
 * the item menu and the scene menu, and triggering it runs the collection on the handler's current
 * item. The path of a descendant is built by climbing from parent to parent until the current item
 * has been passed. The finished map goes to a replaceable opener function shared by all instances
 * or, when none is set, to the application's IO manager.
 */
#include "qTarnelSubjectHierarchyExportPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <qTarnelApplication.h>
#include <qTarnelFileDialog.h>
#include <qTarnelIOManager.h>

#include <QAction>
#include <QDebug>
#include <QSet>

#include <vtkKSDLStorableNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vector>

namespace
{
// Function-local static, so the opener is created empty on first use and one copy serves every
// instance of the plug-in.
qTarnelSubjectHierarchyExportPlugin::DialogOpener& dialogOpener()
{
  static qTarnelSubjectHierarchyExportPlugin::DialogOpener opener;
  return opener;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyExportPluginPrivate
{
public:
  QAction* ExportItemAction = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyExportPlugin::qTarnelSubjectHierarchyExportPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyExportPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyExportPlugin);
  this->m_Name = QStringLiteral("Export");
  d->ExportItemAction = new QAction(tr("Export to file..."), this);
  d->ExportItemAction->setToolTip(tr("Export this node to a file"));
  setActionPosition(d->ExportItemAction, SectionDefault, 3);
  connect(d->ExportItemAction, &QAction::triggered, this, &qTarnelSubjectHierarchyExportPlugin::exportItems);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyExportPlugin::~qTarnelSubjectHierarchyExportPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyExportPlugin::setDialogOpener(DialogOpener opener)
{
  // Takes effect from the next export of any instance; an empty function brings back the IO
  // manager's dialog.
  dialogOpener() = std::move(opener);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyExportPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyExportPlugin);
  return QList<QAction*>() << d->ExportItemAction;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyExportPlugin::sceneContextMenuActions() const
{
  return this->itemContextMenuActions();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyExportPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyExportPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // Direct children of a virtual branch get no export action, whatever data they hold.
  const vtkIdType parentItemID = shNode->GetItemParent(itemID);
  if (parentItemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && shNode->IsItemVirtualBranchParent(parentItemID))
  {
    return;
  }
  // An item without a storable node still qualifies once it has a child, even if no descendant
  // turns out to be exportable.
  if (vtkKSDLStorableNode::SafeDownCast(shNode->GetItemDataNode(itemID)) || shNode->GetNumberOfItemChildren(itemID) > 0)
  {
    d->ExportItemAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyExportPlugin::exportItems()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  const vtkIdType currentItemID = handler->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current subject hierarchy item!", Q_FUNC_INFO);
    return;
  }

  // Direct children and the whole branch are fetched separately, because the dialog receives both
  // lists. If folder A holds node N1 and folder B, B holds N2, and the folders have no storable
  // node, then exporting A gives N1 as the direct list and N1 and N2 as the recursive one.
  std::vector<vtkIdType> children;
  shNode->GetItemChildren(currentItemID, children, false);
  std::vector<vtkIdType> descendants;
  shNode->GetItemChildren(currentItemID, descendants, true);

  QStringList childIdsNonrecursive;
  for (vtkIdType childID : children)
  {
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(shNode->GetItemDataNode(childID));
    // Items without a storable node, or whose node has no ID, are left out, since the dialog gets
    // its nodes by ID.
    if (node && node->GetID())
    {
      childIdsNonrecursive << QString::fromUtf8(node->GetID());
    }
  }
  QStringList childIdsRecursive;
  QVariantHash nodeIdToSubjectHierarchyPath;
  for (vtkIdType descendantID : descendants)
  {
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(shNode->GetItemDataNode(descendantID));
    if (!node || !node->GetID())
    {
      continue;
    }
    const QString nodeID = QString::fromUtf8(node->GetID());
    childIdsRecursive << nodeID;
    QStringList path;
    // One broken chain cancels the whole export, so the dialog does not open with an incomplete
    // path table.
    if (!getSubjectHierarchyPath(shNode, descendantID, currentItemID, path))
    {
      qCritical("%s failed: unable to ascend from subject hierarchy item %lld to item %lld", Q_FUNC_INFO,
        static_cast<long long>(descendantID), static_cast<long long>(currentItemID));
      return;
    }
    nodeIdToSubjectHierarchyPath.insert(nodeID, path);
  }

  QVariantMap properties;
  vtkKSDLStorableNode* currentNode = vtkKSDLStorableNode::SafeDownCast(shNode->GetItemDataNode(currentItemID));
  if (currentNode && currentNode->GetID())
  {
    // The current node is where the paths end, so its own path is the empty list.
    const QString nodeID = QString::fromUtf8(currentNode->GetID());
    properties["selectedNodeID"] = nodeID;
    nodeIdToSubjectHierarchyPath.insert(nodeID, QStringList());
  }
  // Each list is left out of the map when it is empty, while the path table is always set.
  if (!childIdsNonrecursive.isEmpty())
  {
    properties["childIdsNonrecursive"] = childIdsNonrecursive;
  }
  if (!childIdsRecursive.isEmpty())
  {
    properties["childIdsRecursive"] = childIdsRecursive;
  }
  properties["nodeIdToSubjectHierarchyPath"] = nodeIdToSubjectHierarchyPath;

  if (dialogOpener())
  {
    dialogOpener()(properties);
    return;
  }
  // The export dialog reports itself when there is nothing to export.
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->ioManager())
  {
    app->ioManager()->openDialog("GenericNodeExport", qTarnelFileDialog::Write, properties);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyExportPlugin::getSubjectHierarchyPath(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
  vtkIdType rootItemID, QStringList& path)
{
  path.clear();
  // The walk stops at the parent of the root, not at the root, so that the root's name is
  // included. For an item in folder B inside folder A, with A as root, the path is B, A. If the
  // root's parent is INVALID_ITEM_ID, the loop condition ends the walk there as a success, before
  // the check inside can report an error.
  const vtkIdType stop = shNode->GetItemParent(rootItemID);
  // Guards against a cycle of parents, which would otherwise keep the loop running and the path
  // growing without end.
  QSet<vtkIdType> visited;
  for (vtkIdType ancestor = shNode->GetItemParent(itemID); ancestor != stop; ancestor = shNode->GetItemParent(ancestor))
  {
    if (ancestor == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s failed while getting chain of parents from subject hierarchy item %lld to subject hierarchy "
                "item %lld : encountered item ID 0 before reaching %lld",
        Q_FUNC_INFO, static_cast<long long>(itemID), static_cast<long long>(rootItemID),
        static_cast<long long>(rootItemID));
      return false;
    }
    if (visited.contains(ancestor))
    {
      qCritical("%s failed while getting chain of parents from subject hierarchy item %lld to subject hierarchy "
                "item %lld : encountered item ID %lld twice.",
        Q_FUNC_INFO, static_cast<long long>(itemID), static_cast<long long>(rootItemID),
        static_cast<long long>(ancestor));
      return false;
    }
    visited.insert(ancestor);
    path << QString::fromStdString(shNode->GetItemName(ancestor));
  }
  return true;
}
