/*
 * Gives transforms, and the displayable nodes they can move, their icon, tooltip, drop handling
 * and context-menu entries in the subject hierarchy. The private class builds the fixed actions
 * once in init(); each menu then has one method that lists its actions and another that sets their
 * visibility, ticks and enabled state for the clicked item. When an action fires, its slot works
 * out again which transform is meant, from the stored view-menu data, the current items or the
 * sending action. The methods that prepare a menu therefore drop the stored data first, and they
 * block signals while they set ticks so that no slot runs.
 */
#include "qTarnelSubjectHierarchyTransformsPlugin.h"

#include <vtkTarnelTransformLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCollection.h>
#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QHash>
#include <QActionGroup>
#include <QDebug>
#include <QMenu>
#include <QVariantMap>

#include <algorithm>
#include <vector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyTransformsPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchyTransformsPlugin);

protected:
  // Back pointer to the plug-in, not owned. init() uses it as the parent of actions and as the
  // receiver of every connection, so it must be set before init() runs.
  qTarnelSubjectHierarchyTransformsPlugin* const q_ptr;

public:
  qTarnelSubjectHierarchyTransformsPluginPrivate(qTarnelSubjectHierarchyTransformsPlugin& object);
  /// Builds the actions, their menus and groups.
  void init();

  QIcon TransformIcon = QIcon(":Icons/Transform.png");
  // The actions held by plain pointers are created in init() with the plug-in as parent, so Qt
  // deletes them with it and nothing here may delete them.
  QAction* InvertAction = nullptr;
  QAction* IdentityAction = nullptr;
  QAction* HardenAction = nullptr;
  QAction* CreateNewAction = nullptr;
  QAction* ResetCenterLocalAction = nullptr;
  QAction* ResetCenterAllAction = nullptr;
  // A QMenu accepts only a widget as parent and the plug-in is a plain QObject, so the scoped
  // pointer is what owns the menu. It is declared before the action that shows it and is therefore
  // destroyed after that action.
  QScopedPointer<QMenu> ResetCenterMenu;
  /// Without parent, as "None", the options and their menus: they live as
  /// long as the plug-in.
  QScopedPointer<QAction> ResetCenterMenuAction;
  /// The reset menu's entries of the nodes the transform moves, rebuilt
  /// each time the item or view menu of a transform is prepared.
  QActionGroup* ResetCenterNodeGroup = nullptr;
  // "Interaction" of the visibility and view menus. Its slot goes through
  // getTransformNodeForAction() and can create a transform for a node that has none.
  QAction* ToggleInteractionAction = nullptr;
  QScopedPointer<QAction> TranslateAction;
  QScopedPointer<QAction> RotateAction;
  QScopedPointer<QAction> ScaleAction;
  QScopedPointer<QMenu> InteractionOptionsMenu;
  QScopedPointer<QAction> InteractionOptionsMenuAction;
  // "Interaction" of the transform submenu, separate from ToggleInteractionAction because it acts
  // on the first transform found above the selected items and does nothing when there is none.
  QAction* TransformInteractionAction = nullptr;
  QAction* EditPropertiesAction = nullptr;
  /// What the latest view menu of a transform was opened with (with its
  /// "NodeID"); emptied by every other menu.
  QVariantMap ViewMenuEventData;
  // Holds "None" and one checkable entry for each listed transform. An entry's data is the ID of
  // its transform, and that ID is the only link between the two.
  QActionGroup* TransformGroup = nullptr;
  QScopedPointer<QAction> NoTransformAction;

  /// The parent transform all transformable nodes of the branch of \a itemID
  /// share (null for none); \a commonToBranch is false when two of them
  /// differ. A branch without transformable nodes shares none.
  vtkKSDLTransformNode* appliedTransformToItem(vtkIdType itemID, bool& commonToBranch) const;
  /// Puts every transformable data node of the branch of \a itemID under
  /// the transform (replaced, never hardened).
  void applyTransformToItem(vtkIdType itemID, const char* transformNodeID) const;
  /// The first parent transform found in the branches of the selected items.
  vtkKSDLTransformNode* firstAppliedTransformToSelectedItems() const;
  /// The transform an action of an item or view menu works on: the one whose
  /// handles the view menu was opened on, else the current item's transform
  /// (its data node, or the parent transform of another transformable node).
  vtkKSDLTransformNode* getTransformNodeForAction() const;
  /// The transform named by the "NodeID" of the stored view-menu event data.
  vtkKSDLTransformNode* transformNodeFromViewContextMenuEventData() const;
  /// The centre of transformation of \a transform at its own origin, at the
  /// point that maps to the world origin, or at the centre of the world
  /// bounds of the nodes it moves (unchanged when none has valid bounds).
  void resetCenterOfTransformationLocal(vtkKSDLTransformNode* transform);
  void resetCenterOfTransformationWorld(vtkKSDLTransformNode* transform);
  void resetCenterOfTransformationAllTransformedNodeBounds(vtkKSDLTransformNode* transform);
  /// The reset menu's entries of the nodes \a transform moves (those with
  /// valid world bounds); "Transformed nodes" is hidden when it moves none.
  void showResetCenterOfTransformationForTransformedNodesActions(vtkKSDLTransformNode* transform);
  // Empties the node entries of the reset menu. It has to run before they are built again, since
  // building only appends and the entries of the previous item would stay beside the new ones.
  void removeResetCenterOfTransformationForTransformedNodesActions();
};

namespace
{
// Looked up at each use instead of being kept, so callers have to test the result for null.
vtkKSDLSubjectHierarchyNode* subjectHierarchy()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

// Gives null for item ID 0, for an item without data node and for a data node of another class, so
// callers can use it as a plain "is this a transform" test.
vtkKSDLTransformNode* transformOfItem(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  return shNode && itemID ? vtkKSDLTransformNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
}

/// Makes \a worldPoint the centre of transformation of \a transform
/// (mapped into the transform's own coordinates).
void setCenterFromWorld(vtkKSDLTransformNode* transform, const double worldPoint[3])
{
  // A general transform can hold a chain with non-linear parts, which a single matrix could not.
  // For a transform that only shifts its nodes by +10 mm along x, the world origin maps back to
  // (-10, 0, 0), and that local point becomes the centre.
  vtkNew<vtkGeneralTransform> fromWorld;
  transform->GetTransformFromWorld(fromWorld);
  fromWorld->Update();
  double local[3];
  fromWorld->TransformPoint(worldPoint, local);
  transform->SetCenterOfTransformation(local);
}

/// The states of "Interaction" and of its options from \a transform's
/// display node, without running their slots.
void showInteractionStates(vtkKSDLTransformNode* transform, QAction* toggle, QAction* options, QAction* translate,
  QAction* rotate, QAction* scale)
{
  // Both a null transform and a transform without display node end up as a null display here:
  // "Interaction" is then offered unticked and its options are hidden, as the flags they show
  // belong to the display node.
  vtkKSDLTransformDisplayNode* display =
    transform ? vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()) : nullptr;
  toggle->setVisible(true);
  {
    // setChecked() emits toggled() whenever the state changes, and that signal is connected to
    // toggleInteractionBox(). Without the blocker, merely opening a menu would write to the
    // display node, or even add a transform to the scene.
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(display && display->GetEditorVisibility());
  }
  options->setVisible(display != nullptr);
  if (!display)
  {
    return;
  }
  // The same holds for the three options: their toggled() would run
  // toggleCurrentItemHandleTypeVisibility() while the menu is still being prepared. The blockers
  // last until the method returns, so they cover all three calls below.
  const QSignalBlocker translateBlocker(translate);
  const QSignalBlocker rotateBlocker(rotate);
  const QSignalBlocker scaleBlocker(scale);
  translate->setChecked(display->GetEditorTranslationEnabled());
  rotate->setChecked(display->GetEditorRotationEnabled());
  scale->setChecked(display->GetEditorScalingEnabled());
}

/// The item and its descendants, the item first.
std::vector<vtkIdType> branchOf(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  std::vector<vtkIdType> children;
  shNode->GetItemChildren(itemID, children, true);
  // The item goes in front because callers take the first match: its own parent transform is
  // considered before those of its descendants.
  children.insert(children.begin(), itemID);
  return children;
}

} // namespace

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qTarnelSubjectHierarchyTransformsPluginPrivate::transformNodeFromViewContextMenuEventData() const
{
  // The stored value is an ID and not a pointer, so a transform deleted since the menu was opened
  // is simply not found. The result is then null and the caller falls back on the current item.
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!this->ViewMenuEventData.contains("NodeID") || !scene)
  {
    return nullptr;
  }
  return vtkKSDLTransformNode::SafeDownCast(
    scene->GetNodeByID(this->ViewMenuEventData.value("NodeID").toString().toUtf8().constData()));
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qTarnelSubjectHierarchyTransformsPluginPrivate::getTransformNodeForAction() const
{
  // The view menu comes first because the handles clicked in a view need not belong to the item
  // selected in the tree. This works only while ViewMenuEventData is emptied by the other menus; a
  // leftover "NodeID" would redirect their actions to an earlier transform.
  if (vtkKSDLTransformNode* transform = this->transformNodeFromViewContextMenuEventData())
  {
    return transform;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return nullptr;
  }
  const QList<vtkIdType> items = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
  // Exactly one current item is needed when there is no view-menu data. With none or several the
  // result is null, so the slots that rely on this method change nothing.
  if (items.size() != 1)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return nullptr;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(items.front());
  if (vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node))
  {
    return transform;
  }
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
  // For a node that is not a transform, the action works on the transform directly above it, so
  // "Interaction" on a transformed model shows the handles of its parent. Null means that the node
  // is under no transform.
  return transformable ? transformable->GetParentTransformNode() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qTarnelSubjectHierarchyTransformsPluginPrivate::appliedTransformToItem(vtkIdType itemID,
  bool& commonToBranch) const
{
  // Compares the parent transform of every transformable node of the branch with that of the first
  // one. For parents A, A, none it returns A with commonToBranch false; for none, A it returns
  // null with commonToBranch false. A null result alone therefore does not mean that nothing in
  // the branch is transformed: callers must look at both values.
  commonToBranch = false;
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return nullptr;
  }
  // Tells "no node seen yet" from "the first node has no parent transform"; both leave the
  // candidate null.
  bool counted = false;
  vtkKSDLTransformNode* candidate = nullptr;
  for (vtkIdType item : branchOf(shNode, itemID))
  {
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(item));
    if (!node)
    {
      continue;
    }
    if (!counted)
    {
      candidate = node->GetParentTransformNode();
      counted = true;
    }
    else if (node->GetParentTransformNode() != candidate)
    {
      // Leaves with commonToBranch still false, as set at the start. The first parent is returned
      // all the same, so that the caller knows at least one transform is applied when it is not
      // null.
      return candidate;
    }
  }
  // Reached when no two nodes differ, which includes a branch without transformable nodes: the
  // result is then null and common, and the menu ticks "None".
  commonToBranch = true;
  return candidate;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::applyTransformToItem(vtkIdType itemID,
  const char* transformNodeID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  std::vector<vtkIdType> items;
  shNode->GetItemChildren(itemID, items, true);
  // Unlike in branchOf(), the item comes last here, after its descendants.
  items.push_back(itemID);
  // A std::string cannot be built from a null pointer, so null is replaced for the comparison
  // below only; the nodes are still given the pointer as it was passed.
  const std::string transformID = transformNodeID ? transformNodeID : "";
  for (vtkIdType item : items)
  {
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(item));
    // A transform in the branch is not put under itself (no cycle).
    if (!node || (node->GetID() && transformID == node->GetID()))
    {
      continue;
    }
    node->SetAndObserveTransformNodeID(transformNodeID);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qTarnelSubjectHierarchyTransformsPluginPrivate::firstAppliedTransformToSelectedItems() const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return nullptr;
  }
  // Takes the selected items in their order and, within each, the item before its descendants, and
  // stops at the first parent transform. Other transforms further on in the selection are not
  // looked at, so the menu enables the actions that use this only according to what the clicked
  // item's branch shares.
  for (vtkIdType selected : qTarnelSubjectHierarchyPluginHandler::instance()->currentItems())
  {
    for (vtkIdType item : branchOf(shNode, selected))
    {
      vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(item));
      if (node && node->GetParentTransformNode())
      {
        return node->GetParentTransformNode();
      }
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::resetCenterOfTransformationLocal(vtkKSDLTransformNode* transform)
{
  // The centre is stored in the transform's own coordinates, so its origin needs no mapping,
  // unlike the world points that pass through setCenterFromWorld().
  transform->SetCenterOfTransformation(0.0, 0.0, 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::resetCenterOfTransformationWorld(vtkKSDLTransformNode* transform)
{
  const double origin[3] = { 0.0, 0.0, 0.0 };
  setCenterFromWorld(transform, origin);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::resetCenterOfTransformationAllTransformedNodeBounds(
  vtkKSDLTransformNode* transform)
{
  // The box starts inside out, so the first valid bounds replace every side of it. With two nodes
  // that span x from 0 to 10 and from 20 to 40, it becomes 0 to 40 and the centre lies at x = 20,
  // not at the mean of the two node centres.
  double box[6] = { 1e299, -1e299, 1e299, -1e299, 1e299, -1e299 };
  bool any = false;
  std::vector<vtkKSDLDisplayableNode*> nodes;
  vtkTarnelTransformLogic::GetTransformedNodes(transform->GetScene(), transform, nodes, true);
  for (vtkKSDLDisplayableNode* node : nodes)
  {
    // Starts with the minimum above the maximum, so a node that leaves the bounds untouched is
    // recognized as having no extent and is skipped below.
    double bounds[6] = { 0.0, -1.0, 0.0, -1.0, 0.0, -1.0 };
    node->GetRASBounds(bounds);
    if (bounds[0] > bounds[1])
    {
      continue;
    }
    any = true;
    for (int i = 0; i < 3; ++i)
    {
      box[2 * i] = std::min(box[2 * i], bounds[2 * i]);
      box[2 * i + 1] = std::max(box[2 * i + 1], bounds[2 * i + 1]);
    }
  }
  // Without this return, the starting values would cancel out to 0 on each axis and the centre
  // would silently jump to the world origin.
  if (!any)
  {
    return;
  }
  const double center[3] = { (box[0] + box[1]) / 2.0, (box[2] + box[3]) / 2.0, (box[4] + box[5]) / 2.0 };
  setCenterFromWorld(transform, center);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTransformsPluginPrivate::qTarnelSubjectHierarchyTransformsPluginPrivate(
  qTarnelSubjectHierarchyTransformsPlugin& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::init()
{
  Q_Q(qTarnelSubjectHierarchyTransformsPlugin);
  this->InvertAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Invert transform"), q);
  this->InvertAction->setObjectName("InvertTransform");
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->InvertAction, -100, 0, 0);
  // The connections name signals and slots as text that Qt resolves at run time. A renamed slot
  // still compiles, but the connection then fails with a mere warning and the action does nothing,
  // so both have to be changed together.
  QObject::connect(this->InvertAction, SIGNAL(triggered()), q, SLOT(invert()));
  this->IdentityAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Reset transform to identity"), q);
  this->IdentityAction->setObjectName("ResetToIdentity");
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->IdentityAction, -100, 0, 1);
  QObject::connect(this->IdentityAction, SIGNAL(triggered()), q, SLOT(identity()));

  // Centre of transformation.
  this->ResetCenterLocalAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Transform origin"), q);
  this->ResetCenterLocalAction->setObjectName("ResetCenterOfTransformationLocal");
  QObject::connect(this->ResetCenterLocalAction, SIGNAL(triggered()), q, SLOT(resetCenterOfTransformationLocal()));
  this->ResetCenterAllAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Transformed nodes"), q);
  this->ResetCenterAllAction->setObjectName("ResetCenterOfTransformationAllTransformedNodesBounds");
  QObject::connect(this->ResetCenterAllAction, SIGNAL(triggered()), q,
    SLOT(resetCenterOfTransformationAllTransformedNodeBounds()));
  this->ResetCenterMenu.reset(new QMenu());
  this->ResetCenterMenu->addAction(this->ResetCenterLocalAction);
  this->ResetCenterMenu->addAction(this->ResetCenterAllAction);
  // The entries for single nodes are appended after this separator each time a menu is prepared;
  // the two fixed entries above it stay in place.
  this->ResetCenterMenu->addSeparator();
  this->ResetCenterMenuAction.reset(
    new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Reset center of transformation")));
  this->ResetCenterMenuAction->setObjectName("ResetCenterOfTransformationMenu");
  this->ResetCenterMenuAction->setMenu(this->ResetCenterMenu.data());
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->ResetCenterMenuAction.data(), -100, 0, 2);
  // The group belongs to the menu action and the node entries belong to the group, so entries
  // still present at the end are deleted along with the menu action.
  this->ResetCenterNodeGroup = new QActionGroup(this->ResetCenterMenuAction.data());
  this->ResetCenterNodeGroup->setExclusive(false);

  // Interaction handles.
  this->ToggleInteractionAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Interaction"), q);
  this->ToggleInteractionAction->setObjectName("ToggleInteractionAction");
  this->ToggleInteractionAction->setCheckable(true);
  this->ToggleInteractionAction->setChecked(false);
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->ToggleInteractionAction, -100, 0, 3);
  // Connected to toggled(), which fires for a click but also for a setChecked() in code. Whoever
  // sets the tick in order to display a state has to block signals first.
  QObject::connect(this->ToggleInteractionAction, SIGNAL(toggled(bool)), q, SLOT(toggleInteractionBox(bool)));
  // The table lets one loop build the three option actions. Its first member is a reference to the
  // owning pointer, so reset() on an element fills the member of this class even though the table
  // is const.
  const struct
  {
    QScopedPointer<QAction>& Action;
    const char* Name;
    QString Text;
    int Type;
  } kinds[] = { { this->TranslateAction, "ToggleInteractionTranslationVisibleAction",
                  qTarnelSubjectHierarchyTransformsPlugin::tr("Translate"), 0 },
    { this->RotateAction, "ToggleInteractionRotationVisibleAction",
      qTarnelSubjectHierarchyTransformsPlugin::tr("Rotate"), 1 },
    { this->ScaleAction, "ToggleInteractionScaleVisibleAction", qTarnelSubjectHierarchyTransformsPlugin::tr("Scale"),
      2 } };
  for (const auto& kind : kinds)
  {
    kind.Action.reset(new QAction(kind.Text));
    kind.Action->setObjectName(kind.Name);
    kind.Action->setCheckable(true);
    // The number tells the shared slot which kind of handle sent the signal. It has to match the
    // cases in toggleCurrentItemHandleTypeVisibility(): 0 for translation, 1 for rotation, 2 for
    // scaling.
    kind.Action->setProperty("InteractionHandleType", kind.Type);
    QObject::connect(kind.Action.data(), SIGNAL(toggled(bool)), q, SLOT(toggleCurrentItemHandleTypeVisibility(bool)));
  }
  this->InteractionOptionsMenu.reset(new QMenu());
  this->InteractionOptionsMenu->setObjectName("InteractionOptionsMenu");
  for (const auto& kind : kinds)
  {
    this->InteractionOptionsMenu->addAction(kind.Action.data());
  }
  this->InteractionOptionsMenuAction.reset(
    new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Interaction options")));
  this->InteractionOptionsMenuAction->setObjectName("InteractionOptionsMenuAction");
  this->InteractionOptionsMenuAction->setMenu(this->InteractionOptionsMenu.data());
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->InteractionOptionsMenuAction.data(), -100, 0, 4);

  // The transform submenu of every item.
  this->TransformInteractionAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Interaction"), q);
  this->TransformInteractionAction->setObjectName("TransformInteraction");
  this->TransformInteractionAction->setCheckable(true);
  this->TransformInteractionAction->setToolTip(qTarnelSubjectHierarchyTransformsPlugin::tr(
    "Allow the transform to be modified interactively in the 2D and 3D views"));
  QObject::connect(this->TransformInteractionAction, SIGNAL(toggled(bool)), q,
    SLOT(onTransformInteractionInViewToggled(bool)));
  this->EditPropertiesAction =
    new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Edit transform properties..."), q);
  this->EditPropertiesAction->setObjectName("TransformEditProperties");
  this->EditPropertiesAction->setToolTip(
    qTarnelSubjectHierarchyTransformsPlugin::tr("Edit properties of the current transform"));
  QObject::connect(this->EditPropertiesAction, SIGNAL(triggered()), q, SLOT(onTransformEditProperties()));
  this->HardenAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Harden transform"), q);
  this->HardenAction->setObjectName("TransformHarden");
  this->HardenAction->setToolTip(
    qTarnelSubjectHierarchyTransformsPlugin::tr("Harden current transform on this node and all children nodes"));
  QObject::connect(this->HardenAction, SIGNAL(triggered()), q, SLOT(onHardenTransformOnBranchOfCurrentItem()));
  this->CreateNewAction = new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("Create new transform"), q);
  this->CreateNewAction->setObjectName("TransformCreateNew");
  this->CreateNewAction->setToolTip(qTarnelSubjectHierarchyTransformsPlugin::tr("Create and apply new transform"));
  QObject::connect(this->CreateNewAction, SIGNAL(triggered()), q, SLOT(onCreateNewTransform()));
  this->NoTransformAction.reset(new QAction(qTarnelSubjectHierarchyTransformsPlugin::tr("None")));
  this->NoTransformAction->setObjectName("Transform:None");
  this->NoTransformAction->setCheckable(true);
  // "None" carries a default QString, the same value that showTransformContextMenuActionsForItem()
  // builds when no transform is applied. One comparison therefore ticks either "None" or the entry
  // of a transform.
  this->NoTransformAction->setData(QString());
  this->NoTransformAction->setToolTip(
    qTarnelSubjectHierarchyTransformsPlugin::tr("Remove parent transform from all the nodes in this branch"));
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->NoTransformAction.data(),
    int(q->transformListSection()), 0, 0);
  QObject::connect(this->NoTransformAction.data(), SIGNAL(triggered()), q,
    SLOT(onRemoveTransformsFromBranchOfCurrentItem()));

  // The group has the plug-in as parent, while "None" is owned by its scoped pointer and only
  // joins the group. Adding it does not change who deletes it.
  this->TransformGroup = new QActionGroup(q);
  this->TransformGroup->setExclusive(true);
  this->TransformGroup->addAction(this->NoTransformAction.data());
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTransformsPlugin::qTarnelSubjectHierarchyTransformsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyTransformsPluginPrivate(*this))
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  this->m_Name = "Transforms";
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTransformsPlugin::~qTarnelSubjectHierarchyTransformsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTransformsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr";
    return 0.0;
  }
  // Only transforms are claimed for a new item. Other nodes get 0.0 here, although
  // canOwnSubjectHierarchyItem() accepts many of them at a low confidence.
  return node->IsA("vtkKSDLTransformNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTransformsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (!node)
  {
    return 0.0;
  }
  // Tested before the displayable case, so a transform gets 0.5 whatever other classes it derives
  // from.
  if (node->IsA("vtkKSDLTransformNode"))
  {
    return 0.5;
  }
  // The low 0.1 covers displayable nodes other than markups and leaves room for any plug-in that
  // answers with more. The value has a second use: showVisibilityContextMenuActionsForItem() stops
  // at 0.0, so a markups node gets no interaction entries from there.
  return node->IsA("vtkKSDLDisplayableNode") && !node->IsA("vtkKSDLMarkupsNode") ? 0.1 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyTransformsPlugin::roleForPlugin() const
{
  return "Transform";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyTransformsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) != 0.0 ? d->TransformIcon : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyTransformsPlugin::visibilityIcon(int visible)
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyTransformsPlugin::tooltip(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid");
  }
  if (!subjectHierarchy())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return tr("Error");
  }
  // The general text comes first; the two lines about the transform are added only when the item's
  // data node is a transform, so other items keep the plain tooltip.
  QString text = this->Superclass::tooltip(itemID);
  vtkKSDLTransformNode* transform = transformOfItem(itemID);
  if (transform)
  {
    // Each description is taken at once: the node keeps one text for both,
    // so asking for the second replaces the first.
    const QString toParent = QString::fromUtf8(transform->GetTransformToParentInfo());
    const QString fromParent = QString::fromUtf8(transform->GetTransformFromParentInfo());
    text += "\n" + tr("Transform to parent:") + " " + toParent;
    text += "\n" + tr("Transform from parent:") + " " + fromParent;
  }
  return text;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyTransformsPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyTransformsPlugin);
  // The reset menu is listed as one action that carries its submenu. Its node entries are not
  // listed here; they are put into the submenu when the menu is prepared.
  return QList<QAction*>() << d->InvertAction << d->IdentityAction << d->ResetCenterMenuAction.data();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::removeResetCenterOfTransformationForTransformedNodesActions()
{
  // actions() returns a copy of the list, so taking entries out of the group does not disturb the
  // loop.
  for (QAction* action : this->ResetCenterNodeGroup->actions())
  {
    this->ResetCenterNodeGroup->removeAction(action);
    this->ResetCenterMenu->removeAction(action);
    // Deletion waits for the event loop, so an entry that is still emitting triggered() is not
    // destroyed in the middle of its own signal.
    action->deleteLater();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPluginPrivate::showResetCenterOfTransformationForTransformedNodesActions(
  vtkKSDLTransformNode* transform)
{
  Q_Q(qTarnelSubjectHierarchyTransformsPlugin);
  std::vector<vtkKSDLDisplayableNode*> nodes;
  // A null transform leads to a null scene instead of a crash on GetScene(); what is drawn from
  // the result depends only on the list of nodes.
  vtkTarnelTransformLogic::GetTransformedNodes(transform ? transform->GetScene() : nullptr, transform, nodes, true);
  if (nodes.empty())
  {
    // This method only ever hides "Transformed nodes". The caller must make it visible before the
    // call, or it would stay hidden after a transform that moves nothing.
    this->ResetCenterAllAction->setVisible(false);
    return;
  }
  for (vtkKSDLDisplayableNode* node : nodes)
  {
    double bounds[6] = { 0.0, -1.0, 0.0, -1.0, 0.0, -1.0 };
    node->GetRASBounds(bounds);
    if (bounds[0] > bounds[1])
    {
      continue;
    }
    QAction* action =
      new QAction(QString::fromUtf8(node->GetName() ? node->GetName() : ""), this->ResetCenterNodeGroup);
    // The entry remembers the node by ID, so a node deleted while the menu is open is noticed by
    // the slot when its lookup returns null, where a stored pointer would dangle.
    action->setData(QString::fromUtf8(node->GetID() ? node->GetID() : ""));
    this->ResetCenterNodeGroup->addAction(action);
    this->ResetCenterMenu->addAction(action);
    QObject::connect(action, SIGNAL(triggered()), q, SLOT(resetCenterOfTransformationTransformedNodeBounds()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  // Comes before every early return, so that even an invalid item ends the hold of an earlier view
  // menu on the actions.
  d->ViewMenuEventData.clear();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  if (!subjectHierarchy())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  // Done before the item is known to be a transform, so the node entries of the last transform
  // also go when the menu is opened on something else.
  d->removeResetCenterOfTransformationForTransformedNodesActions();
  vtkKSDLTransformNode* transform = transformOfItem(itemID);
  if (!transform)
  {
    return;
  }
  d->InvertAction->setVisible(true);
  // Resetting to identity means something for a linear transform only.
  d->IdentityAction->setVisible(transform->IsLinear());
  d->ResetCenterMenuAction->setVisible(true);
  d->ResetCenterLocalAction->setVisible(true);
  // Has to come before the call below, which hides this entry again when the transform moves no
  // nodes.
  d->ResetCenterAllAction->setVisible(true);
  d->showResetCenterOfTransformationForTransformedNodesActions(transform);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyTransformsPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyTransformsPlugin);
  return QList<QAction*>() << d->ToggleInteractionAction << d->InteractionOptionsMenuAction.data();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  d->ViewMenuEventData.clear();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  // An item passes when its node can be transformed and this plug-in could own it. The second test
  // shuts out markups nodes, for which the confidence is 0.0.
  if (!node || this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node);
  if (!transform)
  {
    // May still be null. The menu then offers an unticked "Interaction", and ticking it lets
    // toggleInteractionBox() create a transform for the node.
    transform = node->GetParentTransformNode();
  }
  showInteractionStates(transform, d->ToggleInteractionAction, d->InteractionOptionsMenuAction.data(),
    d->TranslateAction.data(), d->RotateAction.data(), d->ScaleAction.data());
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyTransformsPlugin::viewContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyTransformsPlugin);
  return QList<QAction*>() << d->InvertAction << d->IdentityAction << d->ResetCenterMenuAction.data()
                           << d->ToggleInteractionAction << d->InteractionOptionsMenuAction.data();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  d->ViewMenuEventData.clear();
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!transform)
  {
    return;
  }
  // Stored only once the item is known to be a transform, so getTransformNodeForAction() never
  // receives data from a click on anything else.
  d->ViewMenuEventData = eventData;
  // Replaces any "NodeID" the caller sent with the ID of the item's own transform. This is the key
  // the slots read back later, so it has to name a transform for them to find one.
  d->ViewMenuEventData["NodeID"] = QString::fromUtf8(transform->GetID());
  d->InvertAction->setVisible(true);
  // Offered whatever the transform; identity() changes only a linear one.
  d->IdentityAction->setVisible(true);
  d->ResetCenterMenuAction->setVisible(true);
  d->ResetCenterLocalAction->setVisible(true);
  d->ResetCenterAllAction->setVisible(true);
  // Old node entries go before the new ones are added, and "Transformed nodes" has been made
  // visible above so that the second call can hide it.
  d->removeResetCenterOfTransformationForTransformedNodesActions();
  d->showResetCenterOfTransformationForTransformedNodesActions(transform);
  showInteractionStates(transform, d->ToggleInteractionAction, d->InteractionOptionsMenuAction.data(),
    d->TranslateAction.data(), d->RotateAction.data(), d->ScaleAction.data());
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyTransformsPlugin::transformContextMenuActions() const
{
  // The entries follow the scene's transforms each time a menu is built
  // from this list.
  qTarnelSubjectHierarchyTransformsPluginPrivate* d = this->d_ptr.data();
  QList<QAction*> actions;
  actions << d->TransformInteractionAction << d->EditPropertiesAction << d->HardenAction << d->NoTransformAction.data()
          << d->CreateNewAction;
  // A snapshot taken before new entries are made, so the clean-up at the end looks only at older
  // ones. If entries exist for A and C and the scene now holds A and B, then A gets its current
  // name, B gets a new entry and C is removed.
  QList<QAction*> entries = d->TransformGroup->actions();
  entries.removeAll(d->NoTransformAction.data());
  const QSignalBlocker blocker(d->NoTransformAction.data());
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    return actions;
  }
  // Entries by transform ID, so that refreshing them stays linear in the
  // number of transforms (a menu opening with thousands of them).
  QHash<QString, QAction*> entryOfTransform;
  entryOfTransform.reserve(entries.size());
  for (QAction* existing : entries)
  {
    const QString id = existing->data().toString();
    // When two entries carry the same ID, the first one is kept as the entry to refresh.
    if (!entryOfTransform.contains(id))
    {
      entryOfTransform.insert(id, existing);
    }
  }
  std::vector<vtkKSDLNode*> transforms;
  scene->GetNodesByClass("vtkKSDLTransformNode", transforms);
  for (vtkKSDLNode* node : transforms)
  {
    // A transform without an ID is left out because the ID is all that an entry stores to find it
    // again.
    if (!vtkKSDLTransformNode::SafeDownCast(node) || node->GetHideFromEditors() || !node->GetID())
    {
      continue;
    }
    const QString id = QString::fromUtf8(node->GetID());
    const QString name = QString::fromUtf8(node->GetName() ? node->GetName() : "");
    QAction* entry = entryOfTransform.value(id, nullptr);
    if (entry)
    {
      entry->setText(name);
    }
    else
    {
      // Owned by the transform group (so deleted with the plug-in at the
      // latest): an entry lives until its transform is gone.
      entry = new QAction(name, d->TransformGroup);
      entry->setObjectName(QString("Transform:") + id);
      entry->setCheckable(true);
      // A new entry stays hidden until showTransformContextMenuActionsForItem() decides for the
      // clicked item. That method walks the group filled here, so it has to run after this one to
      // see transforms added lately.
      entry->setVisible(false);
      entry->setData(id);
      setActionPosition(entry, int(this->transformListSection()), 0, 0.0);
      connect(entry, SIGNAL(triggered()), this, SLOT(onTransformActionSelected()), Qt::UniqueConnection);
      d->TransformGroup->addAction(entry);
    }
    actions << entry;
  }
  // Entries of transforms that are gone or hidden from editors go.
  for (QAction* entry : entries)
  {
    const QString id = entry->data().toString();
    if (id.isEmpty())
    {
      continue;
    }
    vtkKSDLNode* node = scene->GetNodeByID(id.toUtf8().constData());
    // The order of the tests matters: the cast also fails for a null node, and only then is
    // GetHideFromEditors() not called on it.
    if (!vtkKSDLTransformNode::SafeDownCast(node) || node->GetHideFromEditors())
    {
      d->TransformGroup->removeAction(entry);
      // The entry leaves the group at once, so it is no longer ticked or shown, but it is deleted
      // later because a menu built from an earlier list may still refer to it.
      entry->deleteLater();
    }
  }
  return actions;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showTransformContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  d->ViewMenuEventData.clear();
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  d->TransformInteractionAction->setVisible(true);
  d->EditPropertiesAction->setVisible(true);
  d->HardenAction->setVisible(true);
  d->CreateNewAction->setVisible(true);
  d->NoTransformAction->setVisible(true);

  vtkKSDLTransformableNode* ownNode = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  bool commonToBranch = false;
  // The applied transform serves three purposes below: the tick in the list, the state of
  // "Interaction", and which of harden and edit are enabled.
  vtkKSDLTransformNode* applied = d->appliedTransformToItem(itemID, commonToBranch);
  const QString appliedID = applied && applied->GetID() ? QString::fromUtf8(applied->GetID()) : QString();
  const std::vector<vtkIdType> branch = branchOf(shNode, itemID);
  for (QAction* entry : d->TransformGroup->actions())
  {
    // Nothing is ticked when the nodes of the branch differ, not even the transform of the first
    // one. Signals are blocked while a tick changes, so the group is not relied on to untick the
    // others: the loop sets each entry itself.
    const bool checked = commonToBranch && entry->data().toString() == appliedID;
    if (entry->isChecked() != checked)
    {
      const QSignalBlocker blocker(entry);
      entry->setChecked(checked);
    }
    if (entry == d->NoTransformAction.data())
    {
      entry->setVisible(true);
      continue;
    }
    vtkKSDLTransformNode* transform =
      vtkKSDLTransformNode::SafeDownCast(scene->GetNodeByID(entry->data().toString().toUtf8().constData()));
    // An entry whose transform is gone gives null and is hidden, and a transform is not offered as
    // its own parent.
    entry->setVisible(transform && !transform->GetHideFromEditors() && transform != ownNode);
    // A transform is not offered to a branch whose nodes it already moves
    // through a chain back to itself: it would become its own parent.
    bool cycle = false;
    for (size_t i = 0; transform && !cycle && i < branch.size(); ++i)
    {
      vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(branch[i]));
      // A single node that would close a loop disables the entry for the whole branch, because
      // choosing it would put every transformable node of the branch under that transform. If A is
      // already under B, the entry A is disabled in the menu of B.
      cycle = node && node->WouldCreateTransformCycle(transform);
    }
    entry->setEnabled(!cycle);
  }

  vtkKSDLTransformDisplayNode* display =
    applied ? vtkKSDLTransformDisplayNode::SafeDownCast(applied->GetDisplayNode()) : nullptr;
  {
    const QSignalBlocker blocker(d->TransformInteractionAction);
    // The handles act on one transform, so they are offered only when the whole branch shares it.
    // The tick also needs a display node, while the enabled state does not: the slot creates one
    // when it is first used.
    const bool interactive = applied && commonToBranch;
    d->TransformInteractionAction->setEnabled(interactive);
    d->TransformInteractionAction->setChecked(interactive && display && display->GetEditorVisibility());
  }
  // Hardening makes sense as soon as some node is transformed. The second part covers a branch
  // whose first node has no transform and a later one has: the applied transform is then null but
  // not common.
  d->HardenAction->setEnabled(applied || !commonToBranch);
  d->EditPropertiesAction->setEnabled(applied && commonToBranch);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTransformsPlugin::canReparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  if (!itemID || !parentItemID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  if (!subjectHierarchy())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  // The answer depends only on the target: any item can be dropped on a transform, and
  // reparentItemInsideSubjectHierarchy() then sorts out what to do with its nodes.
  return transformOfItem(parentItemID) ? 1.0 : 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyTransformsPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID)
{
  // A drop on a transform is taken as a request to transform the branch. The return value is false
  // on every path, success included, so callers cannot read from it whether the transform was
  // applied.
  if (!itemID || !parentItemID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return false;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return false;
  }
  vtkKSDLTransformNode* transform = transformOfItem(parentItemID);
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access transform node from parent item " << parentItemID;
    return false;
  }
  // Stays true when no node of the branch is transformed yet, in which case the user is not asked.
  bool harden = true;
  if (shNode->IsAnyNodeInBranchTransformed(itemID, true, nullptr))
  {
    const QMessageBox::StandardButton answer = this->askHardenExistingTransforms();
    // Tested before anything has been changed, so cancelling leaves both the tree and the
    // transforms as they were.
    if (answer == QMessageBox::Cancel)
    {
      return false;
    }
    // Yes keeps the effect of the old transforms by hardening them first; No drops it, and the old
    // transforms are simply replaced.
    harden = answer != QMessageBox::No;
  }
  vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, itemID, transform, harden);
  // The dropped item keeps its place: only its transform changed.
  return false;
}

//-----------------------------------------------------------------------------
QMessageBox::StandardButton qTarnelSubjectHierarchyTransformsPlugin::askHardenExistingTransforms()
{
  // Blocks until the user answers. Yes is the default button, so pressing Enter hardens, and
  // dismissing the box with Escape counts as Cancel.
  return QMessageBox::question(nullptr, tr("Some nodes in the branch are already transformed"),
    tr("Do you want to harden all already applied transforms before setting the new one?\n\n"
       "  Note: If you choose no, then the applied transform will simply be replaced."),
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::invert()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (transform)
  {
    // Notifications of the change are held back and sent together at the end. The returned state
    // goes back into EndModify(), so an enclosing batch started by someone else is not closed
    // early.
    const int wasModifying = transform->StartModify();
    transform->Inverse();
    transform->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::identity()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (transform && transform->IsLinear())
  {
    // A new vtkMatrix4x4 is the identity, so it is passed on without being filled. The linear test
    // above keeps a grid or B-spline transform from being overwritten by it.
    vtkNew<vtkMatrix4x4> matrix;
    transform->SetMatrixTransformToParent(matrix);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::resetCenterOfTransformationLocal()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access transform node";
    return;
  }
  d->resetCenterOfTransformationLocal(transform);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::resetCenterOfTransformationWorld()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access transform node";
    return;
  }
  d->resetCenterOfTransformationWorld(transform);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::resetCenterOfTransformationAllTransformedNodeBounds()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access transform node";
    return;
  }
  d->resetCenterOfTransformationAllTransformedNodeBounds(transform);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::resetCenterOfTransformationTransformedNodeBounds()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access transform node";
    return;
  }
  // sender() is set only while the slot runs in answer to a signal. Called directly, this method
  // finds no action and leaves the centre alone.
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access action";
    return;
  }
  vtkKSDLScene* scene = transform->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access scene";
    return;
  }
  vtkKSDLDisplayableNode* node =
    vtkKSDLDisplayableNode::SafeDownCast(scene->GetNodeByID(action->data().toString().toUtf8().constData()));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access displayable node";
    return;
  }
  // Starts inside out, so that bounds the node does not fill in fail the check below.
  double bounds[6] = { 0.0, -1.0, 0.0, -1.0, 0.0, -1.0 };
  node->GetRASBounds(bounds);
  // The node may have lost its geometry since the menu was built: the
  // centre of an empty box is no place, and the centre stays as it was.
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    qWarning() << Q_FUNC_INFO << ": the node has no extent, the centre of transformation is left as it was";
    return;
  }
  const double center[3] = { (bounds[0] + bounds[1]) / 2.0, (bounds[2] + bounds[3]) / 2.0,
    (bounds[4] + bounds[5]) / 2.0 };
  // The RAS bounds are in world coordinates, whereas the centre is kept in the transform's own,
  // hence the mapping.
  setCenterFromWorld(transform, center);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::toggleInteractionBox(bool show)
{
  // Finds the transform whose handles are to be shown, creates one if a single untransformed node
  // is selected, and writes the visibility to its display node. Creating the transform here, and
  // not when the menu opens, means that the scene changes only once the user ticks the entry.
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  const QList<vtkIdType> items = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
  // The node that may receive a transform of its own. With several current items it stays null, so
  // no transform is created for a multiple selection.
  vtkKSDLTransformableNode* noted =
    items.size() == 1 ? vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(items.front())) : nullptr;
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform && noted)
  {
    transform = noted->GetParentTransformNode();
  }
  if (!transform && noted && noted->GetScene())
  {
    // A node under no transform gets one of its own, centred on it.
    const std::string name = std::string("Interaction_") + (noted->GetName() ? noted->GetName() : "");
    transform = vtkKSDLTransformNode::SafeDownCast(noted->GetScene()->AddNewNodeByClass("vtkKSDLTransformNode", name));
    if (transform)
    {
      if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(noted))
      {
        double bounds[6] = { 0.0, -1.0, 0.0, -1.0, 0.0, -1.0 };
        // Takes the node's own bounds and not the world ones: the node will sit directly under the
        // new transform, so its coordinates are those in which the centre is expressed. A node
        // that spans x from 0 to 100 puts the centre at x = 50.
        displayable->GetBounds(bounds);
        // A node without extent (an empty model) keeps the centre at the
        // origin: the middle of an empty box is no point of the node.
        if (vtkMath::AreBoundsInitialized(bounds))
        {
          transform->SetCenterOfTransformation((bounds[0] + bounds[1]) / 2.0, (bounds[2] + bounds[3]) / 2.0,
            (bounds[4] + bounds[5]) / 2.0);
        }
      }
      transform->CreateDefaultDisplayNodes();
      // From here on the node is moved by the new transform, so the next menu on it finds this
      // transform as its parent and does not create another.
      noted->SetAndObserveTransformNodeID(transform->GetID());
    }
  }
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get or create transform node";
    return;
  }
  // A transform found above may not have a display node yet, and the visibility of the handles is
  // stored there.
  transform->CreateDefaultDisplayNodes();
  vtkKSDLTransformDisplayNode* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode());
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get transform display node";
    return;
  }
  display->SetEditorVisibility(show);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::toggleCurrentItemHandleTypeVisibility(bool enabled)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->getTransformNodeForAction();
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get transform node";
    return;
  }
  // No display node is created here, in contrast to toggleInteractionBox():
  // showInteractionStates() hides these options while there is none.
  vtkKSDLTransformDisplayNode* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode());
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get display node";
    return;
  }
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get sender";
    return;
  }
  const int wasModifying = display->StartModify();
  // A property that was never set reads as 0, which is translation. Any further action connected
  // to this slot must therefore set "InteractionHandleType" itself.
  switch (action->property("InteractionHandleType").toInt())
  {
    case 0:
      // The general and the slice flag of a kind are changed together. The menu reads back only
      // the general one, so changing one without the other would make the tick misleading.
      display->SetEditorTranslationEnabled(enabled);
      display->SetEditorTranslationSliceEnabled(enabled);
      break;
    case 1:
      display->SetEditorRotationEnabled(enabled);
      display->SetEditorRotationSliceEnabled(enabled);
      break;
    case 2:
      display->SetEditorScalingEnabled(enabled);
      display->SetEditorScalingSliceEnabled(enabled);
      break;
    default: break;
  }
  display->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onTransformInteractionInViewToggled(bool show)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  // Does not use getTransformNodeForAction(): the submenu is meant for a branch, whose transform
  // may sit on a descendant while the item itself, such as a folder, has no data node.
  vtkKSDLTransformNode* transform = d->firstAppliedTransformToSelectedItems();
  if (!transform)
  {
    return;
  }
  transform->CreateDefaultDisplayNodes();
  if (vtkKSDLTransformDisplayNode* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()))
  {
    display->SetEditorVisibility(show);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onTransformEditProperties()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = d->firstAppliedTransformToSelectedItems();
  qTarnelApplication* app = qTarnelApplication::application();
  // Nothing happens when no selected branch is transformed or when there is no application object.
  if (transform && app)
  {
    app->openNodeModule(transform, QString(), QString());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onTransformActionSelected()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    return;
  }
  // Kept in a local variable because constData() points into it and the pointer is used throughout
  // the loop. The ID comes from the entry, which makes this one slot serve every transform in the
  // list.
  const QByteArray transformNodeID = action->data().toString().toUtf8();
  for (vtkIdType item : qTarnelSubjectHierarchyPluginHandler::instance()->currentItems())
  {
    // The transform replaces whatever each node had, without hardening or asking, unlike a drop on
    // a transform in the tree.
    d->applyTransformToItem(item, transformNodeID.constData());
  }
}

//-----------------------------------------------------------------------------
namespace
{
/// The model of the handler's current tree view; logs after \a function
/// when there is none.
qKSDLSubjectHierarchyModel* currentTreeModel(const char* function)
{
  // Returns null after logging when there is no tree view or no model, so the two slots below only
  // need to test the pointer. The function name is passed in so that the log shows the slot and
  // not this helper.
  qKSDLSubjectHierarchyTreeView* treeView = qTarnelSubjectHierarchyPluginHandler::instance()->currentTreeView();
  if (!treeView)
  {
    qCritical("%s: Failed to access node", function);
    return nullptr;
  }
  qKSDLSubjectHierarchyModel* model = treeView->model();
  if (!model)
  {
    qCritical("%s: Failed to access subject hierarchy node", function);
  }
  return model;
}
} // namespace

void qTarnelSubjectHierarchyTransformsPlugin::onHardenTransformOnBranchOfCurrentItem()
{
  // The single current item only (with the busy cursor): with several items
  // selected nothing is hardened.
  if (qKSDLSubjectHierarchyModel* model = currentTreeModel(Q_FUNC_INFO))
  {
    model->onHardenTransformOnBranchOfCurrentItem();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onRemoveTransformsFromBranchOfCurrentItem()
{
  // Handled by the model of the tree, like hardening, and not by applyTransformToItem(); without a
  // current tree view nothing is removed.
  if (qKSDLSubjectHierarchyModel* model = currentTreeModel(Q_FUNC_INFO))
  {
    model->onRemoveTransformsFromBranchOfCurrentItem();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onCreateNewTransform()
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  // An empty base name: the scene gives the node its default name.
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", ""));
  if (!transform)
  {
    qCritical() << Q_FUNC_INFO << ": failed to create new transform node";
    return;
  }
  // All current items are put under the same new transform, not one each. With no current item the
  // loop does nothing and the transform stays in the scene without moving any node.
  for (vtkIdType item : qTarnelSubjectHierarchyPluginHandler::instance()->currentItems())
  {
    d->applyTransformToItem(item, transform->GetID());
  }
}
