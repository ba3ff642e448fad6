/*
 * Derives the row tree from the scene's hierarchy nodes. A node's parent is the parent of its own
 * or its associated hierarchy node, and a hierarchy node and its data node count as two
 * neighbouring rows. Moving a row changes parent IDs in the scene, after creating a hierarchy node
 * if a data node has none; node events then bring the rows in line. An optional column shows the
 * expanded state of displayable hierarchy nodes as an inverted check box.
 */
#include "qKSDLSceneHierarchyModel_p.h"

#include <QDebug>

#include <vtkKSDLDisplayableHierarchyNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLHierarchyNode.h>
#include <vtkKSDLScene.h>

//------------------------------------------------------------------------------
qKSDLSceneHierarchyModelPrivate::qKSDLSceneHierarchyModelPrivate(qKSDLSceneHierarchyModel& object)
  : Superclass(object)
{
}

// Nothing to set up here; a subclass can override it to choose its columns.
void qKSDLSceneHierarchyModelPrivate::init() {}

vtkKSDLHierarchyNode* qKSDLSceneHierarchyModelPrivate::CreateHierarchyNode() const
{
  // The class made here is the one reparent() adds for a data node without a hierarchy node; a
  // subclass returns its own type.
  return vtkKSDLHierarchyNode::New();
}

//------------------------------------------------------------------------------
qKSDLSceneHierarchyModel::qKSDLSceneHierarchyModel(QObject* vparent)
  : Superclass(new qKSDLSceneHierarchyModelPrivate(*this), vparent)
{
  Q_D(qKSDLSceneHierarchyModel);
  d->init();
}

qKSDLSceneHierarchyModel::qKSDLSceneHierarchyModel(qKSDLSceneHierarchyModelPrivate* pimpl, QObject* vparent)
  : Superclass(pimpl, vparent)
{
}

qKSDLSceneHierarchyModel::~qKSDLSceneHierarchyModel() = default;

//------------------------------------------------------------------------------
int qKSDLSceneHierarchyModel::expandColumn() const
{
  Q_D(const qKSDLSceneHierarchyModel);
  return d->ExpandColumn;
}

void qKSDLSceneHierarchyModel::setExpandColumn(int column)
{
  Q_D(qKSDLSceneHierarchyModel);
  d->ExpandColumn = column;
  this->updateColumnCount();
}

int qKSDLSceneHierarchyModel::maxColumnId() const
{
  Q_D(const qKSDLSceneHierarchyModel);
  // An expand column of -1 adds nothing to the maximum.
  return qMax(this->Superclass::maxColumnId(), d->ExpandColumn);
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneHierarchyModel::parentNode(vtkKSDLNode* node) const
{
  if (!node)
  {
    return nullptr;
  }
  if (vtkKSDLHierarchyNode* hierarchyNode = vtkKSDLHierarchyNode::SafeDownCast(node))
  {
    // A hierarchy node answers for itself; a data node is asked through the hierarchy node
    // associated with its ID, and has no parent without one.
    return hierarchyNode->GetParentNode();
  }
  vtkKSDLHierarchyNode* associated =
    node->GetScene() && node->GetID()
      ? vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(node->GetScene(), node->GetID())
      : nullptr;
  return associated ? associated->GetParentNode() : nullptr;
}

//------------------------------------------------------------------------------
int qKSDLSceneHierarchyModel::nodeIndex(vtkKSDLNode* node) const
{
  Q_D(const qKSDLSceneHierarchyModel);
  if (!node || !d->KSDLScene || !node->GetID())
  {
    return -1;
  }
  vtkKSDLScene* scene = d->KSDLScene;
  vtkKSDLHierarchyNode* associated = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, node->GetID());
  if (associated && associated != node)
  {
    // A data node sits right after its hierarchy node: with the hierarchy node at index 3, the
    // data node gets 4.
    return this->nodeIndex(associated) + 1;
  }
  int index = 0;
  vtkKSDLNode* parent = this->parentNode(node);
  if (parent && vtkKSDLHierarchyNode::SafeDownCast(node))
  {
    vtkKSDLHierarchyNode* parentHierarchy = vtkKSDLHierarchyNode::SafeDownCast(parent);
    // parentNode() is virtual, so a subclass may return a data node; the hierarchy node associated
    // with it then holds the children.
    if (!parentHierarchy && parent->GetID())
    {
      parentHierarchy = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, parent->GetID());
    }
    if (parentHierarchy)
    {
      const int childCount = parentHierarchy->GetNumberOfChildrenNodes();
      for (int i = 0; i < childCount; ++i)
      {
        vtkKSDLHierarchyNode* child = parentHierarchy->GetNthChildNode(i);
        if (child == node)
        {
          return index;
        }
        // A child with a data node takes two rows. If the first child has a data node and the
        // second has none, the third gets index 2 + 1 = 3.
        index += (child && child->GetAssociatedNodeID()) ? 2 : 1;
      }
    }
  }
  const char* nodeID = node->GetID();
  const int count = scene->GetNumberOfNodes();
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* sibling = scene->GetNthNode(i);
    if (!sibling || !sibling->GetID())
    {
      continue;
    }
    vtkKSDLHierarchyNode* siblingHierarchy = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, sibling->GetID());
    vtkKSDLNode* siblingParent = siblingHierarchy ? siblingHierarchy->GetParentNode() : nullptr;
    if (siblingParent != parent)
    {
      continue;
    }
    if (strcmp(sibling->GetID(), nodeID) == 0)
    {
      return index;
    }
    if (!siblingHierarchy)
    {
      ++index;
    }
    vtkKSDLHierarchyNode* siblingAsHierarchy = vtkKSDLHierarchyNode::SafeDownCast(sibling);
    if (siblingAsHierarchy && siblingAsHierarchy->GetAssociatedNodeID())
    {
      ++index;
    }
  }
  return -1;
}

//------------------------------------------------------------------------------
bool qKSDLSceneHierarchyModel::canBeAChild(vtkKSDLNode* node) const
{
  return node != nullptr;
}

bool qKSDLSceneHierarchyModel::canBeAParent(vtkKSDLNode* node) const
{
  // Data nodes can be dragged but are not drop targets here.
  return vtkKSDLHierarchyNode::SafeDownCast(node) != nullptr;
}

//------------------------------------------------------------------------------
bool qKSDLSceneHierarchyModel::reparent(vtkKSDLNode* node, vtkKSDLNode* newParent)
{
  Q_D(qKSDLSceneHierarchyModel);
  if (!node)
  {
    return false;
  }
  vtkKSDLHierarchyNode* newParentHierarchy = vtkKSDLHierarchyNode::SafeDownCast(newParent);
  if (!newParentHierarchy && newParent && newParent->GetScene() && newParent->GetID())
  {
    // A data node as the new parent stands for its associated hierarchy node.
    newParentHierarchy = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(newParent->GetScene(), newParent->GetID());
  }
  // Null means no parent, which puts the node at the top level.
  const char* newParentID = (newParentHierarchy && newParentHierarchy->GetID()) ? newParentHierarchy->GetID() : nullptr;

  if (vtkKSDLHierarchyNode* hierarchyNode = vtkKSDLHierarchyNode::SafeDownCast(node))
  {
    // The associated data node moves along, since its parent is read from this hierarchy node.
    hierarchyNode->SetParentNodeID(newParentID);
    return true;
  }

  vtkKSDLScene* scene = node->GetScene();
  vtkKSDLHierarchyNode* hierarchyNode =
    (scene && node->GetID()) ? vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, node->GetID()) : nullptr;
  if (scene && node->GetID() &&
      (!hierarchyNode || (newParent && strcmp(newParent->GetClassName(), hierarchyNode->GetClassName()) != 0)))
  {
    vtkKSDLHierarchyNode* newHierarchy = d->CreateHierarchyNode();
    newHierarchy->SetName(scene->GetUniqueNameByString(newHierarchy->GetNodeTagName()).c_str());
    newHierarchy->SetHideFromEditors(1);
    // Set before AddNode(), whose event makes the model insert the new row at once: the positions
    // of both rows depend on the association.
    newHierarchy->SetAssociatedNodeID(node->GetID());
    vtkKSDLNode* added = scene->AddNode(newHierarchy);
    qWarning() << "qKSDLSceneHierarchyModel::reparent: Added a new hierarchy node"
               << (added && added->GetID() ? added->GetID() : "");
    // The scene holds its own reference after AddNode(); this gives up the one from New().
    newHierarchy->Delete();
    hierarchyNode = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, node->GetID());
  }
  if (!hierarchyNode)
  {
    return false;
  }
  hierarchyNode->SetParentNodeID(newParentID);
  return true;
}

//------------------------------------------------------------------------------
void qKSDLSceneHierarchyModel::observeNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSceneHierarchyModel);
  // The base class skips a node it already observes, but this method would still add its event a
  // second time.
  if (!node || d->ObservedNodes.contains(node))
  {
    return;
  }
  this->Superclass::observeNode(node);
  this->observeNodeEvent(node, vtkKSDL::NodeHierarchyModifiedEvent);
}

Qt::DropActions qKSDLSceneHierarchyModel::supportedDropActions() const
{
  // The base model answers IgnoreAction; allowing moves is what lets drag and drop change the
  // hierarchy.
  return Qt::MoveAction;
}

//------------------------------------------------------------------------------
Qt::ItemFlags qKSDLSceneHierarchyModel::nodeFlags(vtkKSDLNode* node, int column) const
{
  Q_D(const qKSDLSceneHierarchyModel);
  Qt::ItemFlags flags = this->Superclass::nodeFlags(node, column);
  vtkKSDLHierarchyNode* hierarchyNode = vtkKSDLHierarchyNode::SafeDownCast(node);
  if (this->canBeAParent(node) && hierarchyNode)
  {
    // No drop onto a hierarchy node that stands for a data node, nor onto one that takes a single
    // child and already has it.
    if (hierarchyNode->GetAssociatedNodeID() ||
        (!hierarchyNode->GetAllowMultipleChildren() && hierarchyNode->GetNumberOfChildrenNodes() > 0))
    {
      flags &= ~Qt::ItemIsDropEnabled;
    }
    if (column == d->ExpandColumn)
    {
      flags |= Qt::ItemIsUserCheckable;
    }
  }
  return flags;
}

//------------------------------------------------------------------------------
void qKSDLSceneHierarchyModel::updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  Q_D(qKSDLSceneHierarchyModel);
  this->Superclass::updateItemDataFromNode(item, node, column);
  if (column == d->ExpandColumn && vtkKSDLHierarchyNode::SafeDownCast(node))
  {
    if (vtkKSDLDisplayableHierarchyNode* displayable = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node))
    {
      // Inverted: expanded shows as unchecked. updateNodeFromItemData() must stay the exact
      // inverse, because a refresh is followed by a write-back: expanded 1 gives Unchecked, which
      // gives 1 again.
      item->setCheckState(displayable->GetExpanded() ? Qt::Unchecked : Qt::Checked);
    }
    item->setToolTip(tr("Checked: Force color to children"));
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneHierarchyModel::updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item)
{
  Q_D(qKSDLSceneHierarchyModel);
  this->Superclass::updateNodeFromItemData(node, item);
  vtkKSDLDisplayableHierarchyNode* displayable = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node);
  if (displayable && item->column() == d->ExpandColumn)
  {
    displayable->SetExpanded(item->checkState() == Qt::Unchecked ? 1 : 0);
  }
}
