/*
 * Ties dynamic modeler nodes to the subject hierarchy: it claims their items, picks an icon from a
 * fixed table by the node's tool name, and serves two context menu actions. The actions are
 * created once and shared by all items, so their state is loaded from the node each time the menu
 * is prepared. When one is triggered, its slot looks up the handler's current item, which must be
 * set by then, and works on that item's node. "Update" also needs the logic to have been passed in
 * beforehand.
 */
#include "qTarnelSubjectHierarchyDynamicModelerPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLDynamicModelerNode.h>
#include <vtkTarnelDynamicModelerLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkWeakPointer.h>

#include <QAction>
#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyDynamicModelerPluginPrivate
{
public:
  // Both actions are children of the plug-in, so Qt deletes them with it and nothing here has to.
  QAction* ContinuousUpdateAction = nullptr;
  QAction* UpdateAction = nullptr;
  // A weak pointer adds no reference and turns null when the logic is destroyed, which
  // updateTriggered relies on to detect that case.
  vtkWeakPointer<vtkTarnelDynamicModelerLogic> Logic;
};

namespace
{
// Asked from the handler on every call and not cached, so a replaced node is picked up. The result
// can be null and callers test it, directly or through currentItemInScene.
vtkKSDLSubjectHierarchyNode* subjectHierarchy()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

/// The handler's current item when there is a subject hierarchy in a
/// scene; logs what is missing otherwise.
bool currentItemInScene(const char* function, vtkIdType& itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << function << ": Failed to access subject hierarchy node";
    return false;
  }
  if (!shNode->GetScene())
  {
    qCritical() << function << ": Invalid KSDL scene";
    return false;
  }
  // Written only on success; on failure the caller's value stays as it was. The ID itself is not
  // checked here, so callers find an unsuitable item when the cast of its data node gives null.
  itemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  return true;
}

/// Tool display names and their icons, in the order they are compared.
const char* const ToolIcons[][2] = {
  { "Plane cut", ":Icons/PlaneCut.png" },
  { "Curve cut", ":Icons/CurveCut.png" },
  { "Boundary cut", ":Icons/BoundaryCut.png" },
  { "Mirror", ":Icons/Mirror.png" },
  { "Extrude", ":Icons/Extrude.png" },
  { "Revolve", ":Icons/Revolve.png" },
  { "Subdivide", ":Icons/Subdivide.png" },
  { "Hollow", ":Icons/Hollow.png" },
  { "Margin", ":Icons/Margin.png" },
  { "Append", ":Icons/Append.png" },
  { "ROI cut", ":Icons/ROICut.png" },
  { "Select by points", ":Icons/SelectByPoints.png" },
};
} // namespace

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDynamicModelerPlugin::qTarnelSubjectHierarchyDynamicModelerPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyDynamicModelerPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyDynamicModelerPlugin);
  this->m_Name = "DynamicModeler";
  d->ContinuousUpdateAction = new QAction("Continuous update", this);
  d->ContinuousUpdateAction->setObjectName("ContinuousUpdateAction");
  d->ContinuousUpdateAction->setCheckable(true);
  // Connected to triggered and not to toggled: setChecked emits toggled only, so loading the check
  // mark in showContextMenuActionsForItem does not run the slot and flip the node.
  connect(d->ContinuousUpdateAction, SIGNAL(triggered(bool)), this, SLOT(continuousUpdateChanged()));
  d->UpdateAction = new QAction("Update", this);
  d->UpdateAction->setObjectName("UpdateAction");
  connect(d->UpdateAction, SIGNAL(triggered(bool)), this, SLOT(updateTriggered()));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDynamicModelerPlugin::~qTarnelSubjectHierarchyDynamicModelerPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDynamicModelerPlugin::setDynamicModelerLogic(vtkTarnelDynamicModelerLogic* logic)
{
  Q_D(qTarnelSubjectHierarchyDynamicModelerPlugin);
  // Null is accepted; "Update" then logs an error and runs nothing.
  d->Logic = logic;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyDynamicModelerPlugin::toolIcon(const QString& toolName)
{
  for (const auto& entry : ToolIcons)
  {
    // The match is exact and case-sensitive: "Append" finds its picture while "append" falls
    // through to the empty icon. A tool's entry must therefore be spelled just like its display
    // name.
    if (toolName == QString::fromUtf8(entry[0]))
    {
      return QIcon(entry[1]);
    }
  }
  return QIcon();
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyDynamicModelerPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  // The answer depends on the class of the node alone, wherever it is to be placed.
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  return node->IsA("vtkKSDLDynamicModelerNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyDynamicModelerPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  // An invalid item or an absent hierarchy counts as not owned and is not logged, unlike in icon.
  if (!shNode || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  // Items without a data node, such as plain folders, end at the null test and give 0.0.
  return node && node->IsA("vtkKSDLDynamicModelerNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyDynamicModelerPlugin::roleForPlugin() const
{
  return "DynamicModeler";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyDynamicModelerPlugin::icon(vtkIdType itemID)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  // Comparing a double with == works here because the method returns the literals 0.5 and 0.0 and
  // computes nothing.
  if (this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return QIcon();
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return QIcon();
  }
  vtkKSDLDynamicModelerNode* node = vtkKSDLDynamicModelerNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  // A node whose tool has not been set has a null name; it is still owned by the plug-in but gets
  // an empty icon.
  if (!node || !node->GetToolName())
  {
    return QIcon();
  }
  return toolIcon(QString::fromUtf8(node->GetToolName()));
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyDynamicModelerPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyDynamicModelerPlugin);
  // Callers can rely on this order: "Continuous update" first, "Update" second.
  return QList<QAction*>() << d->ContinuousUpdateAction << d->UpdateAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDynamicModelerPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDynamicModelerPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLDynamicModelerNode* node = vtkKSDLDynamicModelerNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  // An item of another kind is not an error: the method returns and leaves both actions as they
  // are.
  if (!node)
  {
    return;
  }
  // The shared action may still show the state of the item used before, so the mark is taken from
  // this node before the action is made visible.
  d->ContinuousUpdateAction->setChecked(node->GetContinuousUpdate());
  d->ContinuousUpdateAction->setVisible(true);
  d->UpdateAction->setVisible(true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDynamicModelerPlugin::continuousUpdateChanged()
{
  vtkIdType itemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (!currentItemInScene(Q_FUNC_INFO, itemID))
  {
    return;
  }
  // The hierarchy node needs no second null test, as currentItemInScene has just succeeded.
  vtkKSDLDynamicModelerNode* node =
    vtkKSDLDynamicModelerNode::SafeDownCast(subjectHierarchy()->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get DynamicModeler node by item ID " << itemID;
    return;
  }
  // The new value is the opposite of the node's own flag, not the action's mark. Qt has already
  // flipped the mark when triggered arrives, so with the flag at false the menu showed no mark,
  // the click set it, and the node becomes true: both agree again.
  node->SetContinuousUpdate(!node->GetContinuousUpdate());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDynamicModelerPlugin::updateTriggered()
{
  Q_D(qTarnelSubjectHierarchyDynamicModelerPlugin);
  vtkIdType itemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (!currentItemInScene(Q_FUNC_INFO, itemID))
  {
    return;
  }
  vtkKSDLDynamicModelerNode* node =
    vtkKSDLDynamicModelerNode::SafeDownCast(subjectHierarchy()->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid dynamic modeler node";
    return;
  }
  // Tested at the time of the click because the logic may have been destroyed since it was set.
  if (!d->Logic)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid dynamic modeler logic";
    return;
  }
  // Runs the tool once and does not touch the continuous update flag.
  d->Logic->RunDynamicModelerTool(node);
}
