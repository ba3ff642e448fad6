/*
 * Puts three actions into the visibility menu and applies them to the display nodes of a whole
 * branch. The plug-in keeps no visibility state of its own: preparing the menu reads the display
 * nodes to set the check marks and decide which actions show, and a click runs a slot that writes
 * back to the display nodes. Preparation works on the item it is given, while the slots ask the
 * plug-in handler for its current item, so that must be the item the menu was prepared for.
 */
#include "qTarnelSubjectHierarchyVisibilityPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAction>
#include <QDebug>

#include <vtkCollection.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkNew.h>

#include <vector>

namespace
{
/// The displayable nodes of the item and of everything below it.
std::vector<vtkKSDLDisplayableNode*> displayableNodesInBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  // The returned pointers are borrowed. The collection drops its references on return, so they
  // stay valid only while something else, such as the scene, holds the nodes.
  std::vector<vtkKSDLDisplayableNode*> nodes;
  vtkNew<vtkCollection> collection;
  shNode->GetDataNodesInBranch(itemID, collection, "vtkKSDLDisplayableNode");
  for (int i = 0; i < collection->GetNumberOfItems(); ++i)
  {
    if (vtkKSDLDisplayableNode* node = vtkKSDLDisplayableNode::SafeDownCast(collection->GetItemAsObject(i)))
    {
      nodes.push_back(node);
    }
  }
  return nodes;
}

// Sets the check mark without emitting toggled(). That signal is connected to the slots that write
// visibility, so a plain setChecked() while the menu is prepared would change the nodes it only
// means to read.
void setCheckedQuietly(QAction* action, bool checked)
{
  const bool wasBlocked = action->blockSignals(true);
  action->setChecked(checked);
  // Restores the earlier state rather than passing false, so an action that was already blocked
  // stays blocked.
  action->blockSignals(wasBlocked);
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyVisibilityPluginPrivate
{
public:
  // The actions are children of the plug-in, which deletes them; these pointers do not own them.
  QAction* ShowInAllViewsAction = nullptr;
  QAction* ToggleVisibility2DAction = nullptr;
  QAction* ToggleVisibility3DAction = nullptr;

  /// The current item's branch, or an empty list after logging why.
  static bool currentBranch(std::vector<vtkKSDLDisplayableNode*>& nodes, const char* function)
  {
    qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
    vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
    if (!shNode)
    {
      qCritical("%s: Failed to access subject hierarchy node", function);
      return false;
    }
    const vtkIdType itemID = handler->currentItem();
    if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s: Invalid current subject hierarchy item", function);
      return false;
    }
    // A branch with nothing displayable still gives true with an empty list, and the callers'
    // loops then do nothing. False means the hierarchy node or the current item is missing.
    nodes = displayableNodesInBranch(shNode, itemID);
    return true;
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVisibilityPlugin::qTarnelSubjectHierarchyVisibilityPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyVisibilityPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyVisibilityPlugin);
  this->m_Name = QStringLiteral("Visibility");

  d->ShowInAllViewsAction = new QAction(tr("Show in all views"), this);
  connect(d->ShowInAllViewsAction, &QAction::triggered, this, &qTarnelSubjectHierarchyVisibilityPlugin::showInAllViews);

  // toggled() also fires on changes made by code, unlike triggered(). The initial state is
  // therefore set before connecting, and later updates go through setCheckedQuietly().
  d->ToggleVisibility2DAction = new QAction(tr("2D visibility"), this);
  d->ToggleVisibility2DAction->setCheckable(true);
  d->ToggleVisibility2DAction->setChecked(false);
  connect(d->ToggleVisibility2DAction, &QAction::toggled, this,
    &qTarnelSubjectHierarchyVisibilityPlugin::toggleCurrentItemVisibility2D);

  d->ToggleVisibility3DAction = new QAction(tr("3D visibility"), this);
  d->ToggleVisibility3DAction->setCheckable(true);
  d->ToggleVisibility3DAction->setChecked(false);
  connect(d->ToggleVisibility3DAction, &QAction::toggled, this,
    &qTarnelSubjectHierarchyVisibilityPlugin::toggleCurrentItemVisibility3D);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVisibilityPlugin::~qTarnelSubjectHierarchyVisibilityPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyVisibilityPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyVisibilityPlugin);
  return QList<QAction*>() << d->ShowInAllViewsAction << d->ToggleVisibility2DAction << d->ToggleVisibility3DAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVisibilityPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyVisibilityPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // Both switches mean "all counted nodes are visible". With two models whose 2D visibility is 1
  // and 0, allVisible2D goes true, true, false: the switch is shown unchecked, and clicking it
  // sends true, which sets both to 1.
  bool allVisible2D = true;
  bool allVisible3D = true;
  bool any = false;
  bool allInEveryView = true;
  for (vtkKSDLDisplayableNode* node : displayableNodesInBranch(shNode, itemID))
  {
    // Volumes are shown in slices by their layers; they do not count here.
    if (vtkKSDLScalarVolumeNode::SafeDownCast(node))
    {
      // A branch holding only volumes leaves "any" false, so all three actions end up hidden.
      continue;
    }
    vtkKSDLDisplayNode* displayNode = node->GetDisplayNode();
    if (!displayNode)
    {
      // Preparing the menu can thus add display nodes. The toggle slots skip nodes that have none,
      // so creating them here is what lets the switches act on such nodes.
      node->CreateDefaultDisplayNodes();
      displayNode = node->GetDisplayNode();
    }
    if (!displayNode)
    {
      // The name may be null, which must not be passed to a %s format.
      qCritical("%s: Failed to find display node for displayable node %s", Q_FUNC_INFO,
        node->GetName() ? node->GetName() : "");
      continue;
    }
    // Once one node is found hidden the flag stays false; later nodes cannot turn it back on.
    if (allVisible2D)
    {
      allVisible2D = displayNode->GetVisibility2D() > 0;
    }
    if (allVisible3D)
    {
      allVisible3D = displayNode->GetVisibility3D() > 0;
    }
    any = true;
    if (allInEveryView)
    {
      // An empty list of view IDs means the node is not restricted to particular views.
      allInEveryView = displayNode->GetNumberOfViewNodeIDs() == 0;
    }
  }
  // With no counted node the flags are still true, but that check mark is not seen because "any"
  // hides the switches.
  setCheckedQuietly(d->ToggleVisibility2DAction, allVisible2D);
  d->ToggleVisibility2DAction->setVisible(any);
  setCheckedQuietly(d->ToggleVisibility3DAction, allVisible3D);
  d->ToggleVisibility3DAction->setVisible(any);
  // Offered only if at least one counted node is limited to certain views. With view ID counts of
  // 0 and 2 it appears; with 0 and 0 there is nothing to lift.
  d->ShowInAllViewsAction->setVisible(any && !allInEveryView);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVisibilityPlugin::toggleCurrentItemVisibility2D(bool on)
{
  std::vector<vtkKSDLDisplayableNode*> nodes;
  if (!qTarnelSubjectHierarchyVisibilityPluginPrivate::currentBranch(nodes, Q_FUNC_INFO))
  {
    return;
  }
  for (vtkKSDLDisplayableNode* node : nodes)
  {
    // No display node is created here; a node without one is passed over.
    if (vtkKSDLDisplayNode* displayNode = node->GetDisplayNode())
    {
      displayNode->SetVisibility2D(on ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVisibilityPlugin::toggleCurrentItemVisibility3D(bool on)
{
  std::vector<vtkKSDLDisplayableNode*> nodes;
  if (!qTarnelSubjectHierarchyVisibilityPluginPrivate::currentBranch(nodes, Q_FUNC_INFO))
  {
    return;
  }
  for (vtkKSDLDisplayableNode* node : nodes)
  {
    if (vtkKSDLDisplayNode* displayNode = node->GetDisplayNode())
    {
      displayNode->SetVisibility3D(on ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVisibilityPlugin::showInAllViews()
{
  std::vector<vtkKSDLDisplayableNode*> nodes;
  if (!qTarnelSubjectHierarchyVisibilityPluginPrivate::currentBranch(nodes, Q_FUNC_INFO))
  {
    return;
  }
  for (vtkKSDLDisplayableNode* node : nodes)
  {
    vtkKSDLDisplayNode* displayNode = node->GetDisplayNode();
    // Nodes whose show mode is not the default keep both their view list and their visibility.
    if (!displayNode || displayNode->GetShowMode() != vtkKSDLDisplayNode::ShowDefault)
    {
      continue;
    }
    // Observers see one modification.
    KSDLNodeModifyBlocker blocker(displayNode);
    // Emptying the list lifts the restriction, but a hidden node would still not appear, so
    // visibility is switched on as well.
    displayNode->RemoveAllViewNodeIDs();
    displayNode->SetVisibility(1);
  }
}
