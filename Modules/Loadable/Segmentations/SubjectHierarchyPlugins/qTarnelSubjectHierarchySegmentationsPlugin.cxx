#include "qTarnelSubjectHierarchySegmentationsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkIdList.h>
#include <vtkNew.h>

#include <QDebug>

#include <map>

namespace
{
const char* const SegmentsPluginName = "Segments";

/// Counts nested changes the plug-in makes itself, during which the tree's
/// and the segmentation's events it causes are not answered.
class UpdateGuard
{
public:
  explicit UpdateGuard(int& counter)
    : Counter(counter)
  {
    ++this->Counter;
  }
  ~UpdateGuard() { --this->Counter; }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
  int& Counter;
};

vtkKSDLSubjectHierarchyNode* shNode()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

/// The segmentation node and segment ID of a segment item.
bool segmentItemInfo(vtkKSDLSubjectHierarchyNode* tree, vtkIdType itemID, vtkKSDLSegmentationNode*& node,
  std::string& segmentID)
{
  node = nullptr;
  if (!tree || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      !tree->HasItemAttribute(itemID, qTarnelSubjectHierarchySegmentationsPlugin::segmentIDAttributeName()))
  {
    return false;
  }
  node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(tree->GetItemParent(itemID)));
  segmentID = tree->GetItemAttribute(itemID, qTarnelSubjectHierarchySegmentationsPlugin::segmentIDAttributeName());
  return node != nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchySegmentationsPluginPrivate
{
public:
  QIcon SegmentationIcon = QIcon(":Icons/Segmentation.png");
  int Updating = 0;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySegmentationsPlugin::qTarnelSubjectHierarchySegmentationsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchySegmentationsPluginPrivate)
{
  this->m_Name = "Segmentations";
}

qTarnelSubjectHierarchySegmentationsPlugin::~qTarnelSubjectHierarchySegmentationsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentationsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  return node->IsA("vtkKSDLSegmentationNode") ? 0.9 : 0.0;
}

bool qTarnelSubjectHierarchySegmentationsPlugin::addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID)
{
  if (!this->Superclass::addNodeToSubjectHierarchy(node, parentItemID))
  {
    return false;
  }
  this->updateSegmentItems(vtkKSDLSegmentationNode::SafeDownCast(node));
  return true;
}

double qTarnelSubjectHierarchySegmentationsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  if (!tree)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  vtkKSDLNode* node = tree->GetItemDataNode(itemID);
  return node && node->IsA("vtkKSDLSegmentationNode") ? 0.9 : 0.0;
}

const QString qTarnelSubjectHierarchySegmentationsPlugin::roleForPlugin() const
{
  return "Segmentation";
}

QIcon qTarnelSubjectHierarchySegmentationsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) > 0.0 ? d->SegmentationIcon : QIcon();
}

QIcon qTarnelSubjectHierarchySegmentationsPlugin::visibilityIcon(int visible)
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

QString qTarnelSubjectHierarchySegmentationsPlugin::tooltip(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  vtkKSDLSegmentationNode* node = tree ? vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID)) : nullptr;
  if (!node)
  {
    return this->Superclass::tooltip(itemID);
  }
  vtkSegmentation* segmentation = node->GetSegmentation();
  return QString("%1\n  (%2)")
    .arg(this->Superclass::tooltip(itemID))
    .arg(tr("Segments: %1  Source representation: %2")
           .arg(segmentation->GetNumberOfSegments())
           .arg(QString::fromStdString(segmentation->GetSourceRepresentationName())));
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchySegmentationsPlugin::segmentItem(vtkKSDLSegmentationNode* segmentationNode,
  const QString& segmentID) const
{
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  const vtkIdType parent =
    tree && segmentationNode ? tree->GetItemByDataNode(segmentationNode) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  const std::string id = segmentID.toStdString();
  for (vtkIdType child : children)
  {
    if (tree->HasItemAttribute(child, segmentIDAttributeName()) &&
        tree->GetItemAttribute(child, segmentIDAttributeName()) == id)
    {
      return child;
    }
  }
  return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::updateSegmentItems(vtkKSDLSegmentationNode* segmentationNode)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  const vtkIdType parent =
    tree && segmentationNode ? tree->GetItemByDataNode(segmentationNode) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  UpdateGuard guard(d->Updating);
  tree->SetItemAttribute(parent, vtkKSDLSubjectHierarchyNode::GetVirtualBranchAttributeName(), "1");

  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  std::map<std::string, vtkIdType> itemOfSegment;
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  std::vector<vtkIdType> others;
  for (vtkIdType child : children)
  {
    if (!tree->HasItemAttribute(child, segmentIDAttributeName()))
    {
      others.push_back(child);
      continue;
    }
    const std::string id = tree->GetItemAttribute(child, segmentIDAttributeName());
    if (!segmentation->GetSegment(id) || itemOfSegment.count(id))
    {
      tree->RemoveItem(child, false, true);
      continue;
    }
    itemOfSegment[id] = child;
  }
  vtkNew<vtkIdList> order;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    const std::string name = segment->GetName() ? segment->GetName() : "";
    auto found = itemOfSegment.find(id);
    vtkIdType item = found != itemOfSegment.end() ? found->second : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
    if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      item = tree->CreateHierarchyItem(parent, name, "Segment");
      tree->SetItemAttribute(item, segmentIDAttributeName(), id);
      tree->SetItemOwnerPluginName(item, SegmentsPluginName);
    }
    else if (tree->GetItemName(item) != name)
    {
      tree->SetItemName(item, name);
    }
    order->InsertNextId(item);
  }
  for (vtkIdType other : others)
  {
    order->InsertNextId(other);
  }
  std::vector<vtkIdType> current;
  tree->GetItemChildren(parent, current);
  bool same = vtkIdType(current.size()) == order->GetNumberOfIds();
  for (vtkIdType i = 0; same && i < order->GetNumberOfIds(); ++i)
  {
    same = current[i] == order->GetId(i);
  }
  if (!same)
  {
    tree->ReorderItemChildren(parent, order);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentAdded(vtkObject* caller, void* callData)
{
  Q_UNUSED(callData);
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (!d->Updating)
  {
    this->updateSegmentItems(vtkKSDLSegmentationNode::SafeDownCast(caller));
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentRemoved(vtkObject* caller, void* callData)
{
  Q_UNUSED(callData);
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (!d->Updating)
  {
    this->updateSegmentItems(vtkKSDLSegmentationNode::SafeDownCast(caller));
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentModified(vtkObject* caller, void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  const char* segmentID = static_cast<const char*>(callData);
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  if (d->Updating || !node || !tree || !segmentID)
  {
    return;
  }
  const vtkIdType item = this->segmentItem(node, QString::fromUtf8(segmentID));
  vtkSegment* segment = node->GetSegmentation()->GetSegment(segmentID);
  if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !segment)
  {
    return;
  }
  UpdateGuard guard(d->Updating);
  const std::string name = segment->GetName() ? segment->GetName() : "";
  if (tree->GetItemName(item) != name)
  {
    tree->SetItemName(item, name);
  }
  else
  {
    // Colour or tags: the tree shows the item again.
    tree->ItemModified(item);
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onDisplayNodeModified(vtkObject* caller)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  const vtkIdType parent = node && tree ? tree->GetItemByDataNode(node) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (d->Updating || parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // Segment visibility and colour overrides live in the display node.
  UpdateGuard guard(d->Updating);
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  for (vtkIdType child : children)
  {
    if (tree->HasItemAttribute(child, segmentIDAttributeName()))
    {
      tree->ItemModified(child);
    }
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentsOrderModified(vtkObject* caller, void* callData)
{
  Q_UNUSED(callData);
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (!d->Updating)
  {
    this->updateSegmentItems(vtkKSDLSegmentationNode::SafeDownCast(caller));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (d->Updating || !callData || !segmentItemInfo(tree, *static_cast<vtkIdType*>(callData), node, segmentID))
  {
    return;
  }
  // A segment item renamed in the tree renames its segment.
  vtkSegment* segment = node->GetSegmentation()->GetSegment(segmentID);
  const std::string name = tree->GetItemName(*static_cast<vtkIdType*>(callData));
  if (segment && (!segment->GetName() || name != segment->GetName()))
  {
    UpdateGuard guard(d->Updating);
    segment->SetName(name.c_str());
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemAboutToBeRemoved(vtkObject* caller,
  void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (d->Updating || !tree || !callData)
  {
    return;
  }
  const vtkIdType itemID = *static_cast<vtkIdType*>(callData);
  if (vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID)))
  {
    // The segment items belong to the segmentation's item and go with it
    // (an item removed alone would leave them under its parent).
    UpdateGuard guard(d->Updating);
    std::vector<vtkIdType> children;
    tree->GetItemChildren(itemID, children);
    for (vtkIdType child : children)
    {
      if (tree->HasItemAttribute(child, segmentIDAttributeName()))
      {
        tree->RemoveItem(child, false, true);
      }
    }
    return;
  }
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (!segmentItemInfo(tree, itemID, node, segmentID))
  {
    return;
  }
  // A segment item deleted in the tree deletes its segment, unless the
  // segmentation itself is leaving the scene or the scene is closing.
  vtkKSDLScene* scene = node->GetScene();
  if (!scene || !scene->IsNodePresent(node) || scene->IsClosing() || scene->IsImporting() ||
      !node->GetSegmentation()->GetSegment(segmentID))
  {
    return;
  }
  UpdateGuard guard(d->Updating);
  node->GetSegmentation()->RemoveSegment(segmentID);
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemChildrenReordered(vtkObject* caller,
  void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (d->Updating || !tree || !callData)
  {
    return;
  }
  const vtkIdType parent = *static_cast<vtkIdType*>(callData);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parent));
  if (!node)
  {
    return;
  }
  // Segment items moved in the tree move their segments.
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  UpdateGuard guard(d->Updating);
  unsigned int index = 0;
  vtkSegmentation* segmentation = node->GetSegmentation();
  for (vtkIdType child : children)
  {
    if (!tree->HasItemAttribute(child, segmentIDAttributeName()))
    {
      continue;
    }
    const std::string id = tree->GetItemAttribute(child, segmentIDAttributeName());
    if (segmentation->GetSegment(id))
    {
      if (segmentation->GetSegmentIndex(id) != int(index))
      {
        segmentation->SetSegmentIndex(id, index);
      }
      ++index;
    }
  }
}
