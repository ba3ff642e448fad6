/*
 * Manages folder items in the subject hierarchy: it claims them, gives them an icon, creates them
 * from the context menus and stores their visibility and colour. The display state lives in a
 * display node that is the item's data node; the getters fall back to defaults when there is none,
 * and the setters create it on demand. Setting a new colour also switches on its application to
 * the branch. Two checkable actions mirror state held elsewhere, in the display node and in the
 * tree view's proxy model, so their check marks are refreshed with signals blocked.
 */
#include "qTarnelSubjectHierarchyFolderPlugin.h"

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAction>
#include <QDebug>
#include <QPointer>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLFolderDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyFolderPluginPrivate
{
public:
  QIcon FolderIcon;
  // The actions are QObject children of the plug-in, which deletes them; these pointers do not own
  // them.
  QAction* CreateFolderUnderSceneAction = nullptr;
  QAction* CreateFolderUnderNodeAction = nullptr;
  QAction* ApplyColorToBranchAction = nullptr;
  QAction* ShowEmptyFoldersAction = nullptr;
  /// The attribute that keeps an added node from getting an item of its own.
  QString FolderAttributeName = "SubjectHierarchy.Folder";
  /// Tree views in which a folder was created, compared by identity only.
  QList<const void*> TreeViewsWithCreatedFolders;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyFolderPlugin::qTarnelSubjectHierarchyFolderPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyFolderPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  this->m_Name = QStringLiteral("Folder");
  d->FolderIcon = QIcon(":Icons/Folder.png");

  d->CreateFolderUnderSceneAction = new QAction(tr("Create new folder"), this);
  setActionPosition(d->CreateFolderUnderSceneAction, SectionFolder, 5);
  connect(d->CreateFolderUnderSceneAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyFolderPlugin::createFolderUnderScene);

  d->CreateFolderUnderNodeAction = new QAction(tr("Create child folder"), this);
  setActionPosition(d->CreateFolderUnderNodeAction, SectionFolder, 6);
  connect(d->CreateFolderUnderNodeAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyFolderPlugin::createFolderUnderCurrentNode);

  d->ApplyColorToBranchAction = new QAction(tr("Apply color to all children"), this);
  d->ApplyColorToBranchAction->setToolTip(
    tr("If on, then children items will inherit the display properties (e.g. color or opacity) set to the folder"));
  d->ApplyColorToBranchAction->setCheckable(true);
  setActionPosition(d->ApplyColorToBranchAction, SectionFolder, 7);
  // toggled() fires on setChecked() as well as on a click, which is why the code that refreshes
  // the check mark blocks the action's signals.
  connect(d->ApplyColorToBranchAction, &QAction::toggled, this,
    &qTarnelSubjectHierarchyFolderPlugin::onApplyColorToBranchToggled);

  d->ShowEmptyFoldersAction = new QAction(tr("Show empty folders"), this);
  d->ShowEmptyFoldersAction->setToolTip(
    tr("If on, then folders that do not contain nodes (allowed by any filter) are shown, otherwise not"));
  d->ShowEmptyFoldersAction->setCheckable(true);
  setActionPosition(d->ShowEmptyFoldersAction, SectionFolder, 8);
  connect(d->ShowEmptyFoldersAction, &QAction::toggled, this,
    &qTarnelSubjectHierarchyFolderPlugin::onShowEmptyFoldersToggled);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyFolderPlugin::~qTarnelSubjectHierarchyFolderPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyFolderPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical("%s: Input node is NULL", Q_FUNC_INFO);
    return 0.0;
  }
  // IsA also matches classes derived from vtkKSDLFolderDisplayNode. The parent item has no
  // influence on the answer.
  return node->IsA("vtkKSDLFolderDisplayNode") ? 1.0 : 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyFolderPlugin::addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  // A folder's display node belongs to its folder item already.
  if (node && node->GetAttribute(d->FolderAttributeName.toUtf8().constData()))
  {
    // The presence of the attribute decides; its value is not compared. The superclass is not
    // called, so no second item is made for the node here.
    return true;
  }
  return this->Superclass::addNodeToSubjectHierarchy(node, parentItemID);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyFolderPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // The scene item, virtual branches and items without a level score 0.0, a folder 1.0 and any
  // other level 0.5. An invalid ID also gives 0.0 but logs an error, so the menu methods test for
  // it before they call this.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Input item is invalid", Q_FUNC_INFO);
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode || itemID == shNode->GetSceneItemID())
  {
    return 0.0;
  }
  const std::string level = shNode->GetItemLevel(itemID);
  if (level == vtkKSDLSubjectHierarchyNode::GetFolderLevel())
  {
    return 1.0;
  }
  // The empty level is tested explicitly, because it would otherwise fall through to 0.5 and items
  // without a level would be claimed as if they were hierarchy levels.
  if (level.empty() || level == "VirtualBranch")
  {
    return 0.0;
  }
  // Patients, studies and other hierarchy levels, unless a plug-in of their own claims them.
  return 0.5;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyFolderPlugin::roleForPlugin() const
{
  // The method has no item parameter, so the answer depends on the handler's current item, which
  // must be set before the call. Items of other levels, such as a study, get "Error!" although
  // canOwnSubjectHierarchyItem returns 0.5 for them.
  const vtkIdType currentItemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current node", Q_FUNC_INFO);
    return "Error!";
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return "Error!";
  }
  return shNode->IsItemLevel(currentItemID, vtkKSDLSubjectHierarchyNode::GetFolderLevel()) ? QString("Folder")
                                                                                           : QString("Error!");
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyFolderPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Input item is invalid", Q_FUNC_INFO);
    return QIcon();
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  // Narrower than ownership: items claimed with 0.5 get a null icon here.
  if (shNode && shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyNode::GetFolderLevel()))
  {
    return d->FolderIcon;
  }
  return QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyFolderPlugin::visibilityIcon(int visible)
{
  // Folders have no eye icons of their own; asking the default plug-in keeps them the same as
  // those of unclaimed items.
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::editProperties(vtkIdType itemID)
{
  qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->editProperties(itemID);
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qTarnelSubjectHierarchyFolderPlugin::displayNodeForItem(vtkIdType itemID) const
{
  // For a folder the item's data node is itself the display node, so a cast is enough. Null can
  // mean an invalid item, a missing hierarchy node, no data node or a data node of another type;
  // the getters that call this treat all of these alike.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", Q_FUNC_INFO);
    return nullptr;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  return shNode ? vtkKSDLDisplayNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qTarnelSubjectHierarchyFolderPlugin::createDisplayNodeForItem(vtkIdType itemID)
{
  // Does not look for an existing node; setDisplayVisibility and setDisplayColor do that
  // themselves and come here only when they find none.
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLDisplayNode* displayNode = vtkKSDLFolderDisplayNode::AddDisplayNodeForItem(shNode, itemID);
  if (!displayNode)
  {
    qCritical("%s: Failed to create folder display node", Q_FUNC_INFO);
  }
  return displayNode;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  // The display node is created even when visible is 1, the value that an item without one already
  // reports.
  vtkKSDLDisplayNode* displayNode = this->displayNodeForItem(itemID);
  if (!displayNode)
  {
    displayNode = this->createDisplayNodeForItem(itemID);
  }
  if (displayNode)
  {
    displayNode->SetVisibility(visible);
  }
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyFolderPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  // An invalid item or a missing hierarchy node gives the same answer, 1, since displayNodeForItem
  // returns null for them too.
  vtkKSDLDisplayNode* displayNode = this->displayNodeForItem(itemID);
  // A folder without display node is visible.
  return displayNode ? displayNode->GetVisibility() : 1;
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyFolderPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  // Alpha 0 marks "no colour" and keeps it apart from a folder that is really black, whose colour
  // is returned with alpha 1.0.
  const QColor transparentBlack(0, 0, 0, 0);
  if (!displayColorReadable(itemID, Q_FUNC_INFO))
  {
    return transparentBlack;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  terminologyMetadata.clear();
  terminologyMetadata.Name = QString::fromStdString(shNode->GetItemName(itemID));
  terminologyMetadata.HasName = true;
  terminologyMetadata.NameAutoGenerated = false;
  terminologyMetadata.HasNameAutoGenerated = true;
  terminologyMetadata.ColorAutoGenerated = true;
  terminologyMetadata.HasColorAutoGenerated = true;
  vtkKSDLDisplayNode* displayNode = this->displayNodeForItem(itemID);
  if (!displayNode)
  {
    return transparentBlack;
  }
  const double* color = displayNode->GetColor();
  // Alpha is fixed at 1.0, so the display node's opacity is not part of the result.
  return QColor::fromRgbF(color[0], color[1], color[2], 1.0);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  Q_UNUSED(terminologyMetadata);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", Q_FUNC_INFO);
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  // Read through the virtual getter, so that a subclass's colour counts.
  qTarnelTerminologyMetadata currentMetadata;
  // Equality includes alpha. Without a display node this class's getter gives (0, 0, 0, 0), so
  // opaque black (0, 0, 0, 255) differs and leads to a new node, while transparent black returns
  // here and creates none. Returning here also leaves the branch setting as it was.
  if (this->getDisplayColor(itemID, currentMetadata) == color)
  {
    return;
  }
  vtkKSDLDisplayNode* displayNode = this->displayNodeForItem(itemID);
  if (!displayNode)
  {
    displayNode = this->createDisplayNodeForItem(itemID);
  }
  if (!displayNode)
  {
    return;
  }
  displayNode->SetColor(color.redF(), color.greenF(), color.blueF());
  shNode->ItemModified(itemID);
  // A new colour turns the branch setting on again even if the user had switched it off before;
  // the test skips the write when it is already on.
  if (!this->isApplyColorToBranchEnabledForItem(itemID))
  {
    this->setApplyColorToBranchEnabledForItem(itemID, true);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyFolderPlugin::isApplyColorToBranchEnabledForItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", Q_FUNC_INFO);
    return false;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  // The flag is read from a folder display node only, so an item with no data node, or with a
  // display node of another class, counts as not enabled.
  vtkKSDLFolderDisplayNode* folderDisplayNode =
    shNode ? vtkKSDLFolderDisplayNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
  return folderDisplayNode && folderDisplayNode->GetApplyDisplayPropertiesOnBranch();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::setApplyColorToBranchEnabledForItem(vtkIdType itemID, bool enabled)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", Q_FUNC_INFO);
    return;
  }
  if (!subjectHierarchyNode(Q_FUNC_INFO))
  {
    return;
  }
  // Goes through createDisplayNodeForItem in every case, also when switching off, without first
  // looking for an existing node as the colour and visibility setters do. The cast is needed
  // because that method returns the base class, while the flag is set on the folder display node.
  vtkKSDLFolderDisplayNode* folderDisplayNode =
    vtkKSDLFolderDisplayNode::SafeDownCast(this->createDisplayNodeForItem(itemID));
  if (!folderDisplayNode)
  {
    qCritical("%s: Failed to get folder display node for item %lld", Q_FUNC_INFO, static_cast<long long>(itemID));
    return;
  }
  folderDisplayNode->SetApplyDisplayPropertiesOnBranch(enabled);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::onApplyColorToBranchToggled(bool on)
{
  if (!subjectHierarchyNode(Q_FUNC_INFO))
  {
    return;
  }
  // The signal carries no item, so the handler's current item is the one changed.
  const vtkIdType currentItemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  this->setApplyColorToBranchEnabledForItem(currentItemID, on);
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchyFolderPlugin::createFolderUnderItem(vtkIdType parentItemID)
{
  // Both create actions end here. The scene and the hierarchy node must exist before anything is
  // created; without them INVALID_ITEM_ID is returned and no signal is emitted. parentItemID is
  // passed on unchecked, so the caller has to supply a valid one.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  if (!handler->ksdlScene())
  {
    qCritical("%s: Invalid KSDL scene", Q_FUNC_INFO);
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  const std::string name = shNode->GenerateUniqueItemName("NewFolder");
  const vtkIdType folderItemID = shNode->CreateFolderItem(parentItemID, name);
  // The ID sent is that of the new folder, not of its parent, so the signal has to follow the
  // creation.
  emit this->requestExpandItem(folderItemID);
  if (qKSDLSubjectHierarchyTreeView* treeView = handler->currentTreeView())
  {
    // An empty folder would be filtered out otherwise.
    if (qKSDLSortFilterSubjectHierarchyProxyModel* proxy = treeView->sortFilterProxyModel())
    {
      proxy->setShowEmptyHierarchyItems(true);
    }
    // Noted for updateShowEmptyFoldersAction, which offers "Show empty folders" only in the views
    // recorded here; that gives the user a way to turn off the setting made above.
    this->emptyFolderCreatedFromTreeView(treeView);
  }
  return folderItemID;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::createFolderUnderScene()
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  this->createFolderUnderItem(shNode->GetSceneItemID());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::createFolderUnderCurrentNode()
{
  // Any valid item can become the parent, not just a folder. An invalid one is refused here
  // because createFolderUnderItem does not test for it.
  const vtkIdType currentItemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current node", Q_FUNC_INFO);
    return;
  }
  this->createFolderUnderItem(currentItemID);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::emptyFolderCreatedFromTreeView(qKSDLSubjectHierarchyTreeView* treeView)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  // Creating several folders in one view leaves a single entry.
  if (treeView && !d->TreeViewsWithCreatedFolders.contains(treeView))
  {
    d->TreeViewsWithCreatedFolders << treeView;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::onShowEmptyFoldersToggled(bool on)
{
  qKSDLSubjectHierarchyTreeView* treeView = qTarnelSubjectHierarchyPluginHandler::instance()->currentTreeView();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = treeView ? treeView->sortFilterProxyModel() : nullptr;
  if (!proxy)
  {
    qCritical("%s: Failed to access current subject hierarchy tree view", Q_FUNC_INFO);
    return;
  }
  proxy->setShowEmptyHierarchyItems(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::updateShowEmptyFoldersAction()
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  qKSDLSubjectHierarchyTreeView* treeView = qTarnelSubjectHierarchyPluginHandler::instance()->currentTreeView();
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = treeView ? treeView->sortFilterProxyModel() : nullptr;
  if (!proxy)
  {
    d->ShowEmptyFoldersAction->setVisible(false);
    return;
  }
  // A changed check mark would emit toggled() and run onShowEmptyFoldersToggled, writing back into
  // the model the value just read from it. The earlier blocking state is restored rather than
  // plain false, so that an outer block stays in force.
  const bool wasBlocked = d->ShowEmptyFoldersAction->blockSignals(true);
  d->ShowEmptyFoldersAction->setChecked(proxy->showEmptyHierarchyItems());
  d->ShowEmptyFoldersAction->blockSignals(wasBlocked);
  // Set after the signals are restored, so that the action's changed() signal can reach the menus
  // showing it.
  d->ShowEmptyFoldersAction->setVisible(d->TreeViewsWithCreatedFolders.contains(treeView));
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyFolderPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyFolderPlugin);
  return QList<QAction*>() << d->CreateFolderUnderNodeAction << d->ShowEmptyFoldersAction;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyFolderPlugin::sceneContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyFolderPlugin);
  return QList<QAction*>() << d->CreateFolderUnderSceneAction << d->ApplyColorToBranchAction
                           << d->ShowEmptyFoldersAction;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyFolderPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyFolderPlugin);
  return QList<QAction*>() << d->ApplyColorToBranchAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  // The scene is handled first and ends here: it gets the top-level create action, not the child
  // one.
  if (itemID == shNode->GetSceneItemID())
  {
    d->CreateFolderUnderSceneAction->setVisible(true);
    this->updateShowEmptyFoldersAction();
    return;
  }
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  d->CreateFolderUnderNodeAction->setVisible(true);
  this->updateShowEmptyFoldersAction();
  // Non-zero covers both 1.0 for folders and 0.5 for other levels, so a patient item gets the
  // colour action too. The invalid ID was sorted out above, so this call logs no error for it.
  if (this->canOwnSubjectHierarchyItem(itemID) != 0.0)
  {
    // With signals on, a changed check mark would call onApplyColorToBranchToggled, which asks for
    // a display node and writes the flag; merely preparing a menu must not do that.
    const bool wasBlocked = d->ApplyColorToBranchAction->blockSignals(true);
    d->ApplyColorToBranchAction->setChecked(this->isApplyColorToBranchEnabledForItem(itemID));
    d->ApplyColorToBranchAction->blockSignals(wasBlocked);
    d->ApplyColorToBranchAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyFolderPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyFolderPlugin);
  // Having no item is no error here, so it is sorted out before canOwnSubjectHierarchyItem, which
  // would log it.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  if (!subjectHierarchyNode(Q_FUNC_INFO))
  {
    return;
  }
  if (this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  // Same order as in showContextMenuActionsForItem: block, set, restore, show. The one action
  // serves both methods and may still carry the check mark of the item it was last shown for.
  const bool wasBlocked = d->ApplyColorToBranchAction->blockSignals(true);
  d->ApplyColorToBranchAction->setChecked(this->isApplyColorToBranchEnabledForItem(itemID));
  d->ApplyColorToBranchAction->blockSignals(wasBlocked);
  d->ApplyColorToBranchAction->setVisible(true);
}
