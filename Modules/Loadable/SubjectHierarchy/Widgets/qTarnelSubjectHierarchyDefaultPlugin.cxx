/*
 * Supplies the fallback look of items, the shared visibility icons, and the slots that toggle an
 * item or show and hide all its descendants. Icons come from setDefaultVisibilityIcons, and their
 * parent-hidden variants are made on first request and cached until the icons are replaced. The
 * visibility slots take the handler's current item and pass each change to the plug-in that owns
 * the affected item, so this class never touches display data itself.
 */
#include "qTarnelSubjectHierarchyDefaultPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAction>
#include <QDebug>

#include <vtkKSDLSubjectHierarchyNode.h>

#include <vector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyDefaultPluginPrivate
{
public:
  // Set once in the constructor; the three visibility icons below stay null until
  // setDefaultVisibilityIcons is called.
  QIcon UnknownIcon;
  QIcon VisibleIcon;
  QIcon HiddenIcon;
  QIcon PartiallyVisibleIcon;
  // The three parent-hidden icons are a lazily filled cache, in which a null icon means "not made
  // yet".
  QIcon VisibleParentHiddenIcon;
  QIcon HiddenParentHiddenIcon;
  QIcon PartiallyVisibleParentHiddenIcon;
  // Both actions are children of the plug-in, which deletes them through Qt's parent ownership.
  QAction* ShowAllChildrenAction = nullptr;
  QAction* HideAllChildrenAction = nullptr;

  /// The cached parent-hidden icon of a visibility, null for other values.
  QIcon* parentHiddenIcon(int visible)
  {
    // The pointer leads into this object, so the caller can both read the cache entry and fill it.
    switch (visible)
    {
      case 0: return &this->HiddenParentHiddenIcon;
      case 1: return &this->VisibleParentHiddenIcon;
      case 2: return &this->PartiallyVisibleParentHiddenIcon;
      default: return nullptr;
    }
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDefaultPlugin::qTarnelSubjectHierarchyDefaultPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyDefaultPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  // Written to the member directly because setName refuses changes; item ownership is decided by
  // comparing this name.
  this->m_Name = QStringLiteral("Default");
  d->UnknownIcon = QIcon(":Icons/Unknown.png");
  d->ShowAllChildrenAction = new QAction(tr("Show all children"), this);
  connect(d->ShowAllChildrenAction, &QAction::triggered, this, &qTarnelSubjectHierarchyDefaultPlugin::showAllChildren);
  d->HideAllChildrenAction = new QAction(tr("Hide all children"), this);
  connect(d->HideAllChildrenAction, &QAction::triggered, this, &qTarnelSubjectHierarchyDefaultPlugin::hideAllChildren);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDefaultPlugin::~qTarnelSubjectHierarchyDefaultPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyDefaultPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  Q_UNUSED(itemID);
  // The lowest confidence, whatever the item, so this plug-in never outbids one that claims it.
  return 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyDefaultPlugin::roleForPlugin() const
{
  return QStringLiteral("Unknown");
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyDefaultPlugin::helpText() const
{
  // Both templates hold a single %1 that arg() replaces, which keeps the markup out of the
  // translated texts.
  const QString heading = "<p style=\" margin-top:4px; margin-bottom:1px; margin-left:0px; margin-right:0px; "
                          "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; "
                          "font-size:9pt; font-weight:600; color:#000000;\">%1</span></p>";
  const QString text = "<p style=\" margin-top:0px; margin-bottom:11px; margin-left:26px; margin-right:0px; "
                       "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; "
                       "font-size:9pt; color:#000000;\">%1</span></p>";
  return heading.arg(tr("Rename item")) +
         text.arg(tr("Double-click the item name, or right-click the item and select 'Rename'")) +
         heading.arg(tr("Deform any branch using a transform (registration result)")) +
         text.arg(tr("Make sure the transform column is shown using the 'Show transforms' checkbox. To transform a "
                     "branch, right-click on the cell in the transform column of the row in question, and choose a "
                     "transform."));
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyDefaultPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  // The ID is only checked for validity; every valid item gets the same icon.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Input item is invalid", Q_FUNC_INFO);
    return QIcon();
  }
  return d->UnknownIcon;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyDefaultPlugin::visibilityIcon(int visible)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  // The values are 0 hidden, 1 visible and 2 partly visible; anything else gives a null icon.
  switch (visible)
  {
    case 0: return d->HiddenIcon;
    case 1: return d->VisibleIcon;
    case 2: return d->PartiallyVisibleIcon;
    default: return QIcon();
  }
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyDefaultPlugin::visibilityIconWithParentHidden(int visible)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  QIcon* cached = d->parentHiddenIcon(visible);
  // The pointer is null for values outside 0 to 2, so it has to be tested before the icon behind
  // it.
  if (cached && !cached->isNull())
  {
    return *cached;
  }
  // Made from the virtual visibilityIcon, so an override in a subclass is respected. For a value
  // such as 3 the effect is applied to a null icon and the result is returned without being
  // cached.
  QIcon result = applyParentHiddenEffect(this->visibilityIcon(visible));
  if (cached)
  {
    *cached = result;
  }
  return result;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyDefaultPlugin::visibilityContextMenuActions() const
{
  // The two children actions are reached through their slots; no menu built
  // from the plug-ins' lists offers them.
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  // Direct children are enough to count here, since an item with deeper descendants also has a
  // direct child.
  const bool hasChildren = shNode->GetNumberOfItemChildren(itemID, false) > 0;
  // Set both ways instead of only shown: visibilityContextMenuActions returns an empty list, so
  // these two actions cannot be reached through it to be hidden beforehand.
  d->ShowAllChildrenAction->setVisible(hasChildren);
  d->HideAllChildrenAction->setVisible(hasChildren);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::setDefaultVisibilityIcons(QIcon visibleIcon, QIcon hiddenIcon,
  QIcon partiallyVisibleIcon)
{
  Q_D(qTarnelSubjectHierarchyDefaultPlugin);
  d->VisibleIcon = visibleIcon;
  d->HiddenIcon = hiddenIcon;
  d->PartiallyVisibleIcon = partiallyVisibleIcon;
  // Clearing the cache makes the next request derive the variants from the new icons; without
  // this, rows under a hidden parent would keep showing the old ones.
  d->VisibleParentHiddenIcon = QIcon();
  d->HiddenParentHiddenIcon = QIcon();
  d->PartiallyVisibleParentHiddenIcon = QIcon();
}

//-----------------------------------------------------------------------------
QAction* qTarnelSubjectHierarchyDefaultPlugin::showAllChildrenAction() const
{
  Q_D(const qTarnelSubjectHierarchyDefaultPlugin);
  return d->ShowAllChildrenAction;
}

//-----------------------------------------------------------------------------
QAction* qTarnelSubjectHierarchyDefaultPlugin::hideAllChildrenAction() const
{
  Q_D(const qTarnelSubjectHierarchyDefaultPlugin);
  return d->HideAllChildrenAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::toggleVisibility()
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  // The owner knows how its kind of item is displayed, so both reading and writing the visibility
  // go through it.
  qTarnelSubjectHierarchyAbstractPlugin* owner = handler->getOwnerPluginForSubjectHierarchyItem(itemID);
  if (!owner)
  {
    qCritical("%s: Subject hierarchy item %lld (named %s) is not owned by any plugin", Q_FUNC_INFO,
      static_cast<long long>(itemID), shNode->GetItemName(itemID).c_str());
    return;
  }
  // Anything above 0 counts as shown: a partly visible item (2) becomes hidden (0), and only the
  // next toggle makes it fully visible (1).
  owner->setDisplayVisibility(itemID, owner->getDisplayVisibility(itemID) <= 0 ? 1 : 0);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::showAllChildren()
{
  // Q_FUNC_INFO is expanded here so that messages logged by the shared helper name this slot.
  this->setChildrenVisibility(1, Q_FUNC_INFO);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::hideAllChildren()
{
  this->setChildrenVisibility(0, Q_FUNC_INFO);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDefaultPlugin::setChildrenVisibility(int visible, const char* function)
{
  // Shared body of showAllChildren and hideAllChildren; the function argument serves only as the
  // prefix of log messages.
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(function);
  if (!shNode)
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", function);
    return;
  }
  std::vector<vtkIdType> descendants;
  // The true asks for all levels below the item, not just its direct children. The IDs are
  // gathered before any visibility changes, so the loop runs over a fixed list.
  shNode->GetItemChildren(itemID, descendants, true);
  for (vtkIdType childID : descendants)
  {
    // Looked up per descendant because one branch can mix items of different plug-ins.
    qTarnelSubjectHierarchyAbstractPlugin* owner = handler->getOwnerPluginForSubjectHierarchyItem(childID);
    if (!owner)
    {
      qCritical("%s: Subject hierarchy item %lld (named %s) is not owned by any plugin", function,
        static_cast<long long>(childID), shNode->GetItemName(childID).c_str());
      // Ends the whole run, not just this step: with five descendants and the third unowned, the
      // first two keep their new visibility and the last two are not visited.
      return;
    }
    owner->setDisplayVisibility(childID, visible);
  }
}
