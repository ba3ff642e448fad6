#include "qTarnelSubjectHierarchyTransformsPlugin.h"

#include <vtkTarnelTransformLogic.h>

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QActionGroup>
#include <QDebug>

#include <vector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyTransformsPluginPrivate
{
public:
  QIcon TransformIcon = QIcon(":Icons/Transform.png");
  QAction* InvertAction = nullptr;
  QAction* IdentityAction = nullptr;
  QAction* HardenAction = nullptr;
  QAction* CreateNewAction = nullptr;
  QAction* NoTransformAction = nullptr;
  QActionGroup* TransformGroup = nullptr;
  /// One entry per transform of the scene, rebuilt when the menu opens.
  QList<QAction*> TransformEntries;
};

namespace
{
vtkKSDLSubjectHierarchyNode* subjectHierarchy()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

vtkKSDLTransformNode* transformOfItem(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  return shNode && itemID ? vtkKSDLTransformNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
}

/// The transformable data nodes of the branches of \a items (items included).
std::vector<vtkSmartPointer<vtkKSDLTransformableNode>> transformableNodesInBranches(const QList<vtkIdType>& items)
{
  std::vector<vtkSmartPointer<vtkKSDLTransformableNode>> nodes;
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode)
  {
    return nodes;
  }
  for (vtkIdType item : items)
  {
    vtkNew<vtkCollection> branch;
    shNode->GetDataNodesInBranch(item, branch, "vtkKSDLTransformableNode");
    for (int i = 0; i < branch->GetNumberOfItems(); ++i)
    {
      nodes.push_back(vtkKSDLTransformableNode::SafeDownCast(branch->GetItemAsObject(i)));
    }
  }
  return nodes;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTransformsPlugin::qTarnelSubjectHierarchyTransformsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyTransformsPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  this->m_Name = "Transforms";

  d->InvertAction = new QAction(tr("Invert transform"), this);
  d->InvertAction->setObjectName("InvertTransform");
  setActionPosition(d->InvertAction, -100, 0, 0);
  connect(d->InvertAction, SIGNAL(triggered()), this, SLOT(invert()));
  d->IdentityAction = new QAction(tr("Reset transform to identity"), this);
  d->IdentityAction->setObjectName("ResetToIdentity");
  setActionPosition(d->IdentityAction, -100, 0, 1);
  connect(d->IdentityAction, SIGNAL(triggered()), this, SLOT(identity()));

  d->HardenAction = new QAction(tr("Harden transform"), this);
  d->HardenAction->setObjectName("TransformHarden");
  d->HardenAction->setToolTip(tr("Harden current transform on this node and all children nodes"));
  connect(d->HardenAction, SIGNAL(triggered()), this, SLOT(onHardenTransformOnBranchOfCurrentItem()));
  d->CreateNewAction = new QAction(tr("Create new transform"), this);
  d->CreateNewAction->setObjectName("TransformCreateNew");
  d->CreateNewAction->setToolTip(tr("Create and apply new transform"));
  connect(d->CreateNewAction, SIGNAL(triggered()), this, SLOT(onCreateNewTransform()));
  d->NoTransformAction = new QAction(tr("None"), this);
  d->NoTransformAction->setObjectName("Transform:None");
  d->NoTransformAction->setCheckable(true);
  d->NoTransformAction->setData(QString());
  d->NoTransformAction->setToolTip(tr("Remove parent transform from all the nodes in this branch"));
  setActionPosition(d->NoTransformAction, int(this->transformListSection()), 0, 0);
  connect(d->NoTransformAction, SIGNAL(triggered()), this, SLOT(onRemoveTransformsFromBranchOfCurrentItem()));

  d->TransformGroup = new QActionGroup(this);
  d->TransformGroup->setExclusive(true);
  d->TransformGroup->addAction(d->NoTransformAction);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTransformsPlugin::~qTarnelSubjectHierarchyTransformsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTransformsPlugin::canAddNodeToSubjectHierarchy(
  vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr";
    return 0.0;
  }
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
  if (node->IsA("vtkKSDLTransformNode"))
  {
    return 0.5;
  }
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
  return QList<QAction*>() << d->InvertAction << d->IdentityAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLTransformNode* transform = transformOfItem(itemID);
  if (!transform)
  {
    return;
  }
  d->InvertAction->setVisible(true);
  // Resetting to identity means something for a linear transform only.
  d->IdentityAction->setVisible(transform->IsLinear());
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyTransformsPlugin::transformContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyTransformsPlugin);
  QList<QAction*> actions;
  actions << d->HardenAction << d->NoTransformAction << d->CreateNewAction << d->TransformEntries;
  return actions;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::showTransformContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTransformsPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLScene* scene = shNode->GetScene();
  const QList<vtkIdType> items = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
  const std::vector<vtkSmartPointer<vtkKSDLTransformableNode>> nodes =
    transformableNodesInBranches(items.isEmpty() ? QList<vtkIdType>() << itemID : items);
  if (nodes.empty() || !scene)
  {
    return;
  }
  // The transform shared by all nodes of the selection is checked; a mixed
  // selection checks none.
  QString applied;
  bool uniform = true;
  bool anyTransformed = false;
  for (size_t i = 0; i < nodes.size(); ++i)
  {
    const char* id = nodes[i]->GetTransformNodeID();
    const QString current = id ? QString::fromUtf8(id) : QString();
    anyTransformed = anyTransformed || !current.isEmpty();
    if (i == 0)
    {
      applied = current;
    }
    else if (current != applied)
    {
      uniform = false;
    }
  }

  for (QAction* entry : d->TransformEntries)
  {
    d->TransformGroup->removeAction(entry);
    delete entry;
  }
  d->TransformEntries.clear();
  std::vector<vtkKSDLNode*> transforms;
  scene->GetNodesByClass("vtkKSDLTransformNode", transforms);
  int weight = 1;
  for (vtkKSDLNode* transform : transforms)
  {
    // A transform is not offered to a branch that holds it: it would
    // become its own parent.
    bool inBranch = false;
    for (const auto& node : nodes)
    {
      inBranch = inBranch || node->WouldCreateTransformCycle(transform);
    }
    QAction* entry = new QAction(QString::fromUtf8(transform->GetName() ? transform->GetName() : ""), this);
    entry->setObjectName(QString("Transform:") + transform->GetID());
    entry->setCheckable(true);
    entry->setData(QString::fromUtf8(transform->GetID()));
    entry->setEnabled(!inBranch);
    setActionPosition(entry, int(this->transformListSection()), weight++);
    connect(entry, SIGNAL(triggered()), this, SLOT(onTransformActionSelected()));
    d->TransformGroup->addAction(entry);
    d->TransformEntries << entry;
    entry->setChecked(uniform && applied == entry->data().toString());
  }
  d->NoTransformAction->setChecked(uniform && applied.isEmpty());
  d->NoTransformAction->setVisible(true);
  d->HardenAction->setVisible(true);
  d->HardenAction->setEnabled(anyTransformed);
  d->CreateNewAction->setVisible(true);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTransformsPlugin::canReparentItemInsideSubjectHierarchy(
  vtkIdType itemID, vtkIdType parentItemID) const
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
  return transformOfItem(parentItemID) ? 1.0 : 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyTransformsPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID)
{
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
  bool harden = true;
  if (shNode->IsAnyNodeInBranchTransformed(itemID, true, nullptr))
  {
    const QMessageBox::StandardButton answer = this->askHardenExistingTransforms();
    if (answer == QMessageBox::Cancel)
    {
      return false;
    }
    harden = answer != QMessageBox::No;
  }
  vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, itemID, transform, harden);
  // The dropped item keeps its place: only its transform changed.
  return false;
}

//-----------------------------------------------------------------------------
QMessageBox::StandardButton qTarnelSubjectHierarchyTransformsPlugin::askHardenExistingTransforms()
{
  return QMessageBox::question(nullptr, tr("Some nodes in the branch are already transformed"),
    tr("Do you want to harden all already applied transforms before setting the new one?\n\n"
       "  Note: If you choose no, then the applied transform will simply be replaced."),
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::invert()
{
  vtkKSDLTransformNode* transform = transformOfItem(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem());
  if (transform)
  {
    const int wasModifying = transform->StartModify();
    transform->Inverse();
    transform->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::identity()
{
  vtkKSDLTransformNode* transform = transformOfItem(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem());
  if (transform && transform->IsLinear())
  {
    vtkNew<vtkMatrix4x4> matrix;
    transform->SetMatrixTransformToParent(matrix);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onTransformActionSelected()
{
  QAction* action = qobject_cast<QAction*>(this->sender());
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!action || !shNode || !shNode->GetScene())
  {
    return;
  }
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(shNode->GetScene()->GetNodeByID(action->data().toString().toUtf8().constData()));
  if (!transform)
  {
    return;
  }
  for (vtkIdType item : qTarnelSubjectHierarchyPluginHandler::instance()->currentItems())
  {
    vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, item, transform, false);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onHardenTransformOnBranchOfCurrentItem()
{
  for (const auto& node : transformableNodesInBranches(qTarnelSubjectHierarchyPluginHandler::instance()->currentItems()))
  {
    vtkTarnelTransformLogic::hardenTransform(node);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onRemoveTransformsFromBranchOfCurrentItem()
{
  for (const auto& node : transformableNodesInBranches(qTarnelSubjectHierarchyPluginHandler::instance()->currentItems()))
  {
    node->SetAndObserveTransformNodeID(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyTransformsPlugin::onCreateNewTransform()
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  if (!shNode || !shNode->GetScene())
  {
    return;
  }
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(
    shNode->GetScene()->AddNewNodeByClass("vtkKSDLLinearTransformNode", "LinearTransform"));
  if (!transform)
  {
    return;
  }
  for (vtkIdType item : qTarnelSubjectHierarchyPluginHandler::instance()->currentItems())
  {
    vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, item, transform, false);
  }
}
