/*
 * Puts one "Clone" action into the item context menu and carries it out. The constructor builds
 * the action, showContextMenuActionsForItem makes it visible for suitable items, and triggering it
 * runs cloneCurrentItem. The two steps share no item ID: the slot asks the plug-in handler for its
 * current item, so that must be set before the action fires. The copying itself is left to the
 * module logic.
 */
#include "qTarnelSubjectHierarchyCloneNodePlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <QAction>
#include <QDebug>

#include <vtkKSDLSubjectHierarchyNode.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyCloneNodePluginPrivate
{
public:
  // Owned by the plug-in through its Qt parent, so this class must not delete it.
  QAction* CloneItemAction = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyCloneNodePlugin::qTarnelSubjectHierarchyCloneNodePlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyCloneNodePluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyCloneNodePlugin);
  this->m_Name = QStringLiteral("CloneNode");
  d->CloneItemAction = new QAction(tr("Clone"), this);
  d->CloneItemAction->setToolTip(tr("Clone this item and its data node if any along with display and storage options"));
  // The position works out as -100 + 0 * 0.01 + 1.0 * 0.0001 = -99.9999, just behind an action of
  // the same section that has no weight or adjustment.
  setActionPosition(d->CloneItemAction, SectionNode, 0, 1.0);
  connect(d->CloneItemAction, &QAction::triggered, this, &qTarnelSubjectHierarchyCloneNodePlugin::cloneCurrentItem);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyCloneNodePlugin::~qTarnelSubjectHierarchyCloneNodePlugin() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyCloneNodePlugin::getCloneNodeNamePostfix()
{
  return QString::fromUtf8(vtkTarnelSubjectHierarchyModuleLogic::CLONED_NODE_NAME_POSTFIX);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyCloneNodePlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyCloneNodePlugin);
  return QList<QAction*>() << d->CloneItemAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyCloneNodePlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyCloneNodePlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The scene item and an invalid ID leave the action as it was; this method only ever turns it on
  // and relies on the earlier hiding of all actions.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || itemID == shNode->GetSceneItemID())
  {
    return;
  }
  // The parts of a virtual branch (the segments of a segmentation) go with their parent.
  const vtkIdType parentItemID = shNode->GetItemParent(itemID);
  // The invalid test comes first so that an item without a parent still gets the action and the
  // virtual branch query never sees an invalid ID.
  if (parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !shNode->IsItemVirtualBranchParent(parentItemID))
  {
    d->CloneItemAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyCloneNodePlugin::cloneCurrentItem()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The triggered signal carries no item, hence the handler's current one.
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current subject hierarchy item!", Q_FUNC_INFO);
    return;
  }
  const vtkIdType cloneItemID = vtkTarnelSubjectHierarchyModuleLogic::CloneSubjectHierarchyItem(shNode, itemID);
  if (cloneItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // The cast matches %lld whatever width vtkIdType is built with.
    qCritical("%s: Failed to clone subject hierarchy item (ID: %lld , name: %s )", Q_FUNC_INFO,
      static_cast<long long>(itemID), shNode->GetItemName(itemID).c_str());
  }
  emit this->requestInvalidateFilter();
}
