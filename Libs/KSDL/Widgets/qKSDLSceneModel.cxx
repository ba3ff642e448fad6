/*
 * Mirrors a scene as rows of a standard item model and carries changes both ways. Scene events
 * insert and remove rows or rebuild the tree; node events refresh the items of a row, and an item
 * edit is written to the node. Items store the node's ID and address, and RowCache maps a node to
 * its first item so that lookups seldom search. During a full build, neighbouring rows are
 * collected and inserted as one block. PendingItemModified tells the model's own refreshes from
 * user edits, and DraggedNodes holds back updates until a drop has settled.
 */
#include "qKSDLSceneModel_p.h"

#include <QDebug>
#include <QMimeData>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <vtkCollection.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableHierarchyNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

namespace
{
// Stored as the node ID of extra rows and used as keys of the map in ExtraItemsRole on the parent
// item; the matching data lists use the key with "Data" appended.
const char* const PreItemType = "preItem";
const char* const PostItemType = "postItem";

QString nodeIDText(vtkKSDLNode* node)
{
  return (node && node->GetID()) ? QString::fromUtf8(node->GetID()) : QString();
}
} // namespace

//------------------------------------------------------------------------------
qKSDLSceneModelPrivate::qKSDLSceneModelPrivate(qKSDLSceneModel& object)
  : q_ptr(&object)
{
  // Two callback objects keep scene events and node events apart: one is removed from the scene as
  // a whole, the other by the tags kept per node.
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  this->NodeCallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  this->VisibleIcon = QIcon(":Icons/VisibleOn.png");
  this->HiddenIcon = QIcon(":Icons/VisibleOff.png");
  this->PartiallyVisibleIcon = QIcon(":Icons/VisiblePartially.png");
  qRegisterMetaType<qKSDLSceneModel::NodeTypes>("qKSDLSceneModel::NodeTypes");
  qRegisterMetaType<QStandardItem*>("QStandardItem*");
}

//------------------------------------------------------------------------------
qKSDLSceneModelPrivate::~qKSDLSceneModelPrivate()
{
  // Observers on nodes have this object as client data, so none may stay behind on nodes that
  // outlive the model.
  this->removeAllNodeObservations();
  if (this->KSDLScene)
  {
    this->KSDLScene->RemoveObserver(this->CallBack);
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::init()
{
  Q_Q(qKSDLSceneModel);
  // Client data types must match the casts in the callbacks: the scene callback gets the model,
  // the node callback this private object.
  this->CallBack->SetClientData(q);
  this->CallBack->SetCallback(qKSDLSceneModel::onKSDLSceneEvent);
  this->NodeCallBack->SetClientData(this);
  this->NodeCallBack->SetCallback(qKSDLSceneModelPrivate::onNodeEvent);
  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));
  // Rows about to go must lose their cached item pointers while the items still exist.
  QObject::connect(q, &QAbstractItemModel::rowsAboutToBeRemoved, q,
    [this](const QModelIndex& parent, int first, int last) { this->forgetRows(parent, first, last); });
  QObject::connect(q, &QAbstractItemModel::modelAboutToBeReset, q, [this]() { this->RowCache.clear(); });
  // Rows waiting to be inserted keep a planned position, which has to follow changes under the
  // same parent.
  QObject::connect(q, &QAbstractItemModel::rowsInserted, q, [this](const QModelIndex& parent, int first, int last) {
    this->shiftPendingRows(parent, first, last - first + 1);
  });
  // The count is negative for removals: rows 2 to 4 give 2 - 4 - 1 = -3.
  QObject::connect(q, &QAbstractItemModel::rowsRemoved, q, [this](const QModelIndex& parent, int first, int last) {
    this->shiftPendingRows(parent, first, first - last - 1);
  });
  // Raises the column count from 0, which makes updateColumnCount() run updateScene() for the
  // first time.
  q->setNameColumn(0);
  q->setListenNodeModifiedEvent(qKSDLSceneModel::OnlyVisibleNodes);
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::forgetRows(const QModelIndex& parent, int first, int last)
{
  Q_Q(qKSDLSceneModel);
  if (this->RowCache.isEmpty())
  {
    return;
  }
  // Column 0 is enough, because the cache holds first items.
  for (int row = first; row <= last; ++row)
  {
    this->forgetItem(q->itemFromIndex(q->index(row, 0, parent)));
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::forgetItem(QStandardItem* item)
{
  // Walks the item's subtree and sets matching cache entries to null instead of removing them.
  // Null means that the row may still exist and must be searched, while a missing entry means that
  // the node has no row, and a row taken out can come back elsewhere.
  if (!item)
  {
    return;
  }
  const QVariant pointer = item->data(qKSDLSceneModel::NodePointerRole);
  if (pointer.isValid())
  {
    // The address is only a key here, never dereferenced.
    vtkKSDLNode* key = reinterpret_cast<vtkKSDLNode*>(pointer.toLongLong());
    auto it = this->RowCache.find(key);
    // The entry may already point to a new row of the same node; that one is left alone.
    if (it != this->RowCache.end() && it.value() == item)
    {
      it.value() = nullptr;
    }
  }
  for (int row = 0; row < item->rowCount(); ++row)
  {
    this->forgetItem(item->child(row, 0));
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::removeNodeObservations(vtkKSDLNode* node)
{
  auto it = this->ObservedNodes.find(node);
  if (!node || it == this->ObservedNodes.end())
  {
    return;
  }
  // Entries of deleted nodes are dropped on their delete event, so the node
  // is alive here.
  for (unsigned long tag : it.value())
  {
    node->RemoveObserver(tag);
  }
  this->ObservedNodes.erase(it);
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::removeAllNodeObservations()
{
  for (auto it = this->ObservedNodes.begin(); it != this->ObservedNodes.end(); ++it)
  {
    for (unsigned long tag : it.value())
    {
      it.key()->RemoveObserver(tag);
    }
  }
  this->ObservedNodes.clear();
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::onNodeEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  // Sorts node events: deletion, ID change, and the rest as a modification. The rest includes
  // events that subclasses add with observeNodeEvent().
  qKSDLSceneModelPrivate* d = static_cast<qKSDLSceneModelPrivate*>(clientData);
  if (!d)
  {
    return;
  }
  qKSDLSceneModel* q = d->q_ptr;
  if (event == vtkCommand::DeleteEvent)
  {
    // VTK drops the node's observers itself.
    d->ObservedNodes.remove(static_cast<vtkKSDLNode*>(caller));
    return;
  }
  // An ID change needs the old ID to find the row, so it cannot go the way of a plain
  // modification.
  if (event == vtkKSDLNode::IDChangedEvent)
  {
    q->onKSDLNodeIDChanged(caller, callData);
    return;
  }
  q->onKSDLNodeModified(caller);
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::listenNodeModifiedEvent()
{
  Q_Q(qKSDLSceneModel);
  QStandardItem* sceneItem = q->ksdlSceneItem();
  if (!sceneItem)
  {
    return;
  }
  for (int i = 0; i < sceneItem->rowCount(); ++i)
  {
    vtkKSDLNode* node = q->ksdlNodeFromItem(sceneItem->child(i, 0));
    if (!node)
    {
      continue;
    }
    // Removed first, because observeNode() ignores a node that still has an entry; with a setting
    // other than AllNodes the node stays unobserved.
    this->removeNodeObservations(node);
    if (this->ListenNodeModifiedEvent == qKSDLSceneModel::AllNodes)
    {
      q->observeNode(node);
    }
  }
}

//------------------------------------------------------------------------------
QModelIndexList qKSDLSceneModelPrivate::indexes(const QString& nodeID) const
{
  Q_Q(const qKSDLSceneModel);
  QModelIndex sceneIndex = q->ksdlSceneIndex();
  if (!sceneIndex.isValid() || nodeID.isEmpty())
  {
    return QModelIndexList();
  }
  // Look in the scene item's children first (the common flat case), then in
  // the whole tree.
  QModelIndexList hits =
    q->match(q->index(0, 0, sceneIndex), qKSDLSceneModel::NodeIDRole, nodeID, 1, Qt::MatchExactly | Qt::MatchRecursive);
  if (hits.isEmpty())
  {
    return hits;
  }
  const QModelIndex hit = hits.first();
  const int columns = q->columnCount(hit.parent());
  // The search returns the first column; the siblings of that row complete the list in column
  // order.
  for (int column = 1; column < columns; ++column)
  {
    hits << hit.sibling(hit.row(), column);
  }
  return hits;
}

//------------------------------------------------------------------------------
QStringList qKSDLSceneModelPrivate::extraItems(QStandardItem* parent, const QString& extraType) const
{
  if (!parent)
  {
    return QStringList();
  }
  // A missing role or key turns into an empty list, so a parent without extra rows counts as 0.
  return parent->data(qKSDLSceneModel::ExtraItemsRole).toMap().value(extraType).toStringList();
}

//------------------------------------------------------------------------------
bool qKSDLSceneModelPrivate::isExtraItem(const QStandardItem* item) const
{
  if (!item)
  {
    return false;
  }
  const QString id = item->data(qKSDLSceneModel::NodeIDRole).toString();
  return id == PreItemType || id == PostItemType;
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModelPrivate::insertExtraItem(int row, QStandardItem* parent, const QString& text,
  const QString& extraType, const Qt::ItemFlags& flags, const QString& data)
{
  // Fills the whole row, but text, type and data go into the extra-item column; the other cells
  // get items without flags, so they cannot be selected.
  Q_ASSERT(parent);
  QStandardItem* extraItem = nullptr;
  QList<QStandardItem*> rowItems;
  for (int column = 0; column < parent->columnCount(); ++column)
  {
    QStandardItem* item = new QStandardItem;
    if (column == this->ExtraItemColumn)
    {
      extraItem = item;
      item->setData(extraType, qKSDLSceneModel::NodeIDRole);
      if (text == "separator")
      {
        // Marks the row as a separator by the accessible description, as Qt's combo boxes do; it
        // gets no text.
        item->setData("separator", Qt::AccessibleDescriptionRole);
      }
      else
      {
        item->setText(text);
        item->setData(data, qKSDLSceneModel::ExtraItemsRole);
      }
      item->setFlags(flags);
    }
    else
    {
      item->setFlags(Qt::NoItemFlags);
    }
    rowItems << item;
  }
  parent->insertRow(row, rowItems);

  // The parent keeps parallel lists of texts and data, appended in insertion order. The counts
  // that place node rows are taken from the text list, so it has to match the rows.
  QVariantMap extraItemsMap = parent->data(qKSDLSceneModel::ExtraItemsRole).toMap();
  QStringList texts = extraItemsMap[extraType].toStringList();
  QStringList datas = extraItemsMap[extraType + "Data"].toStringList();
  texts << text;
  datas << data;
  extraItemsMap[extraType] = texts;
  extraItemsMap[extraType + "Data"] = datas;
  parent->setData(extraItemsMap, qKSDLSceneModel::ExtraItemsRole);
  return extraItem;
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::removeAllExtraItems(QStandardItem* parent, const QString& extraType)
{
  Q_Q(qKSDLSceneModel);
  if (!parent)
  {
    return;
  }
  QVariantMap extraItemsMap = parent->data(qKSDLSceneModel::ExtraItemsRole).toMap();
  if (extraItemsMap[extraType].toStringList().isEmpty())
  {
    return;
  }
  // The rows carry their type in the extra-item column.
  const int column = qMax(0, this->ExtraItemColumn);
  int row = 0;
  while (row < parent->rowCount())
  {
    // The next search starts at the row just removed, where the following row has moved up.
    const QModelIndex start = q->index(row, column, parent->index());
    const QModelIndexList hits = q->match(start, qKSDLSceneModel::NodeIDRole, extraType, 1, Qt::MatchExactly);
    if (hits.isEmpty())
    {
      break;
    }
    row = hits.first().row();
    parent->removeRow(row);
  }
  extraItemsMap[extraType] = QStringList();
  extraItemsMap[extraType + "Data"] = QStringList();
  parent->setData(extraItemsMap, qKSDLSceneModel::ExtraItemsRole);
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModelPrivate::insertNode(vtkKSDLNode* node, int nodeIndex)
{
  Q_Q(qKSDLSceneModel);
  // A second call for the same node returns its row and inserts nothing.
  QStandardItem* nodeItem = q->itemFromNode(node);
  if (nodeItem)
  {
    return nodeItem;
  }
  vtkKSDLNode* parentNode = q->parentNode(node);
  QStandardItem* parentItem = parentNode ? q->itemFromNode(parentNode) : q->ksdlSceneItem();
  if (!parentItem)
  {
    if (parentNode)
    {
      // The parent may come later in the scene's node order, so its row is made first. This can
      // climb several levels.
      parentItem = q->insertNode(parentNode);
    }
    if (!parentItem)
    {
      qWarning() << "qKSDLSceneModel::insertNode failed: no parent item for node" << nodeIDText(node);
      return nullptr;
    }
  }
  int row = q->preItemCount(parentItem) + nodeIndex;
  // Node rows lie between the pre and the post items, and rows waiting in Pending count as
  // present. With one pre item, no nodes yet and nodeIndex 5, row 6 is beyond lastRow 1: the node
  // goes to row 1 and is noted in MisplacedNodes for a later refresh.
  const int lastRow = parentItem->rowCount() + this->pendingRowCount(parentItem) - q->postItemCount(parentItem);
  if (row > lastRow || nodeIndex < 0)
  {
    this->MisplacedNodes << node;
    row = lastRow;
  }
  return q->insertNode(node, parentItem, row);
}

//------------------------------------------------------------------------------
int qKSDLSceneModelPrivate::pendingRowCount(QStandardItem* parent) const
{
  return parent && parent == this->Pending.Parent ? this->Pending.Rows.size() : 0;
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::insertPendingRows()
{
  Q_Q(qKSDLSceneModel);
  if (this->Pending.Rows.isEmpty())
  {
    return;
  }
  // Taken first: the model's signals may reach code that inserts rows.
  PendingRows pending;
  std::swap(pending, this->Pending);
  QStandardItem* parent = pending.Parent;
  const int count = pending.Rows.size();
  const int columns = pending.Rows.first().size();
  // Widened before the signals are blocked, so that views learn of the new columns.
  if (parent->columnCount() < columns)
  {
    parent->setColumnCount(columns);
  }
  QList<QStandardItem*> firstColumn;
  firstColumn.reserve(count);
  for (const QList<QStandardItem*>& row : pending.Rows)
  {
    firstColumn << row.first();
  }
  // One insertion of the rows with their first items (which carry the node
  // and the name), then the other columns without signals, announced by one
  // data change.
  parent->insertRows(pending.FirstRow, firstColumn);
  if (columns > 1)
  {
    {
      // The scope has to end before dataChanged is emitted, or the blocked model would swallow
      // that signal too.
      const QSignalBlocker blocker(q);
      for (int i = 0; i < count; ++i)
      {
        for (int column = 1; column < columns; ++column)
        {
          parent->setChild(pending.FirstRow + i, column, pending.Rows[i][column]);
        }
      }
    }
    const QModelIndex parentIndex = parent->index();
    emit q->dataChanged(q->index(pending.FirstRow, 1, parentIndex),
      q->index(pending.FirstRow + count - 1, columns - 1, parentIndex));
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::shiftPendingRows(const QModelIndex& parent, int first, int count)
{
  Q_Q(qKSDLSceneModel);
  // Changes under another parent or below the planned position have no effect. For a planned row
  // 10, inserting 2 rows at 4 gives 12, and removing 5 rows from 8 gives max(8, 10 - 5) = 8, the
  // place where the gap closed.
  if (this->Pending.Rows.isEmpty() || q->itemFromIndex(parent) != this->Pending.Parent ||
      first > this->Pending.FirstRow)
  {
    return;
  }
  // count < 0: -count rows from first were removed.
  this->Pending.FirstRow = count >= 0 ? this->Pending.FirstRow + count : qMax(first, this->Pending.FirstRow + count);
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::reparentItems(QList<QStandardItem*>& children, int newIndex, QStandardItem* newParentItem)
{
  Q_Q(qKSDLSceneModel);
  if (!newParentItem || children.isEmpty())
  {
    return;
  }
  // The index counts node rows, so the pre items are added, and the row goes no further than the
  // first post item. With 2 pre items and index 3 it lands at 5, or at max if there are fewer
  // rows.
  const int min = q->preItemCount(newParentItem);
  const int max = newParentItem->rowCount() - q->postItemCount(newParentItem);
  const int pos = qMin(qMax(0, min + newIndex), max);
  newParentItem->insertRow(pos, children);
  // Taking the row out had set its cache entries to null, so the whole subtree is entered again.
  this->cacheRows(children[0]);
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::cacheRows(QStandardItem* item)
{
  Q_Q(qKSDLSceneModel);
  // Items outside a model are left out, as their nodes have no row yet.
  if (!item || !item->model())
  {
    return;
  }
  if (vtkKSDLNode* node = q->isANode(item) ? q->ksdlNodeFromItem(item) : nullptr)
  {
    this->RowCache[node] = item;
  }
  for (int row = 0; row < item->rowCount(); ++row)
  {
    this->cacheRows(item->child(row, 0));
  }
}

//------------------------------------------------------------------------------
int qKSDLSceneModelPrivate::nodeVisibility(vtkKSDLNode* node) const
{
  // updateItemDataFromNode() shows 0 as hidden, 1 as visible and 2 as partly visible. -1 means
  // that the node offers no visibility to show.
  if (vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node))
  {
    return displayNode->GetVisibility();
  }
  if (vtkKSDLDisplayableHierarchyNode* hierarchyNode = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node))
  {
    if (vtkKSDLDisplayNode* displayNode = hierarchyNode->GetDisplayNode())
    {
      return displayNode->GetVisibility();
    }
  }
  if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(node))
  {
    return displayableNode->GetDisplayVisibility();
  }
  return -1;
}

//------------------------------------------------------------------------------
void qKSDLSceneModelPrivate::setNodeVisibility(vtkKSDLNode* node, int visibility)
{
  // Looks for a display node much as nodeVisibility() does; a displayable node, which yields none
  // here, is set through SetDisplayVisibility().
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node);
  if (vtkKSDLDisplayableHierarchyNode* hierarchyNode = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node))
  {
    displayNode = hierarchyNode->GetDisplayNode();
  }
  if (displayNode)
  {
    displayNode->SetVisibility(visibility);
  }
  else if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(node))
  {
    displayableNode->SetDisplayVisibility(visibility);
  }
}

//------------------------------------------------------------------------------
// qKSDLSceneModel
//------------------------------------------------------------------------------
qKSDLSceneModel::qKSDLSceneModel(QObject* parent)
  : QStandardItemModel(parent)
  , d_ptr(new qKSDLSceneModelPrivate(*this))
{
  Q_D(qKSDLSceneModel);
  d->init();
}

//------------------------------------------------------------------------------
qKSDLSceneModel::qKSDLSceneModel(qKSDLSceneModelPrivate* pimpl, QObject* parent)
  : QStandardItemModel(parent)
  , d_ptr(pimpl)
{
  Q_D(qKSDLSceneModel);
  d->init();
}

//------------------------------------------------------------------------------
qKSDLSceneModel::~qKSDLSceneModel()
{
  // Disconnect from the nodes before the rows go, so that no event reaches a
  // half-destroyed model; nor the model's own signals, raised while the
  // items are deleted, to its slots.
  this->qvtkDisconnectAll();
  d_func()->removeAllNodeObservations();
  this->disconnect(this);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::setListenNodeModifiedEvent(NodeTypes listen)
{
  Q_D(qKSDLSceneModel);
  if (d->ListenNodeModifiedEvent == listen)
  {
    return;
  }
  // Stored before the call, which reads it to decide whether rows already present are observed
  // again.
  d->ListenNodeModifiedEvent = listen;
  d->listenNodeModifiedEvent();
}

qKSDLSceneModel::NodeTypes qKSDLSceneModel::listenNodeModifiedEvent() const
{
  Q_D(const qKSDLSceneModel);
  return d->ListenNodeModifiedEvent;
}

void qKSDLSceneModel::setLazyUpdate(bool lazy)
{
  Q_D(qKSDLSceneModel);
  // With lazy updates, node changes during a batch process are skipped, and the end of the batch
  // rebuilds the node rows.
  d->LazyUpdate = lazy;
}

bool qKSDLSceneModel::lazyUpdate() const
{
  Q_D(const qKSDLSceneModel);
  return d->LazyUpdate;
}

// Defines a getter and a setter per column role. The setter recomputes the column count, so
// changing a column also refreshes the items. A negative number hides the data, since no item has
// such a column.
#define QKSDL_COLUMN_ACCESSORS(getter, setter, member) \
  int qKSDLSceneModel::getter() const                  \
  {                                                    \
    Q_D(const qKSDLSceneModel);                        \
    return d->member;                                  \
  }                                                    \
  void qKSDLSceneModel::setter(int column)             \
  {                                                    \
    Q_D(qKSDLSceneModel);                              \
    d->member = column;                                \
    this->updateColumnCount();                         \
  }

QKSDL_COLUMN_ACCESSORS(nameColumn, setNameColumn, NameColumn)
QKSDL_COLUMN_ACCESSORS(idColumn, setIDColumn, IDColumn)
QKSDL_COLUMN_ACCESSORS(checkableColumn, setCheckableColumn, CheckableColumn)
QKSDL_COLUMN_ACCESSORS(visibilityColumn, setVisibilityColumn, VisibilityColumn)
QKSDL_COLUMN_ACCESSORS(toolTipNameColumn, setToolTipNameColumn, ToolTipNameColumn)
QKSDL_COLUMN_ACCESSORS(extraItemColumn, setExtraItemColumn, ExtraItemColumn)

//------------------------------------------------------------------------------
int qKSDLSceneModel::maxColumnId() const
{
  Q_D(const qKSDLSceneModel);
  // Starts at 0, so the model has at least one column even if the roles are switched off.
  int maxId = 0;
  maxId = qMax(maxId, d->NameColumn);
  maxId = qMax(maxId, d->IDColumn);
  maxId = qMax(maxId, d->CheckableColumn);
  maxId = qMax(maxId, d->VisibilityColumn);
  maxId = qMax(maxId, d->ToolTipNameColumn);
  maxId = qMax(maxId, d->ExtraItemColumn);
  return maxId;
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateColumnCount()
{
  const int oldColumnCount = this->columnCount();
  // The highest column number plus one: name in 0 and visibility in 2 give 3 columns, with column
  // 1 blank unless another role uses it.
  this->setColumnCount(this->maxColumnId() + 1);
  // A count of 0 means that the tree has not been built; later changes refresh the existing rows
  // instead.
  if (oldColumnCount == 0)
  {
    this->updateScene();
  }
  else
  {
    this->updateNodeItems();
  }
}

//------------------------------------------------------------------------------
QStringList qKSDLSceneModel::preItems(QStandardItem* parent) const
{
  Q_D(const qKSDLSceneModel);
  return d->extraItems(parent, PreItemType);
}

QStringList qKSDLSceneModel::postItems(QStandardItem* parent) const
{
  Q_D(const qKSDLSceneModel);
  return d->extraItems(parent, PostItemType);
}

QStringList qKSDLSceneModel::preItemsData(QStandardItem* parent) const
{
  Q_D(const qKSDLSceneModel);
  return d->extraItems(parent, QString(PreItemType) + "Data");
}

QStringList qKSDLSceneModel::postItemsData(QStandardItem* parent) const
{
  Q_D(const qKSDLSceneModel);
  return d->extraItems(parent, QString(PostItemType) + "Data");
}

int qKSDLSceneModel::preItemCount(QStandardItem* parent) const
{
  return this->preItems(parent).count();
}

int qKSDLSceneModel::postItemCount(QStandardItem* parent) const
{
  return this->postItems(parent).count();
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::setPreItems(const QStringList& extraItems, QStandardItem* parent, const QStringList& data)
{
  Q_D(qKSDLSceneModel);
  if (!parent || extraItems == this->preItems(parent))
  {
    return;
  }
  // Old extra rows go first, together with their entries in the parent's lists; then row numbers
  // from 0 put the new ones above the node rows.
  d->removeAllExtraItems(parent, PreItemType);
  int row = 0;
  for (const QString& text : extraItems)
  {
    // Missing data falls back to the text: two texts with one data entry leave the second row with
    // its own text as data.
    const QString itemData = row < data.count() ? data[row] : text;
    d->insertExtraItem(row, parent, text, PreItemType, Qt::ItemIsEnabled | Qt::ItemIsSelectable, itemData);
    ++row;
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::setPostItems(const QStringList& extraItems, QStandardItem* parent, const QStringList& data)
{
  Q_D(qKSDLSceneModel);
  if (!parent || extraItems == this->postItems(parent))
  {
    return;
  }
  d->removeAllExtraItems(parent, PostItemType);
  int i = 0;
  for (const QString& text : extraItems)
  {
    const QString itemData = i < data.count() ? data[i] : text;
    // Added at the end, after the node rows, and without the selectable flag that pre items have.
    d->insertExtraItem(parent->rowCount(), parent, text, PostItemType, Qt::ItemIsEnabled, itemData);
    ++i;
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSceneModel);
  if (scene == d->KSDLScene)
  {
    return;
  }
  if (d->KSDLScene)
  {
    d->KSDLScene->RemoveObserver(d->CallBack);
  }
  d->KSDLScene = scene;
  // The tree is filled from the nodes the scene already has, before its events are observed.
  this->updateScene();
  if (scene)
  {
    // VTK calls observers of higher priority first. At 10 the model has its row ready before
    // observers of default priority hear of an added node; at -10 the row of a node about to be
    // removed is still there while they run.
    scene->AddObserver(vtkKSDLScene::NodeAboutToBeAddedEvent, d->CallBack, -10.);
    scene->AddObserver(vtkKSDLScene::NodeAddedEvent, d->CallBack, 10.);
    scene->AddObserver(vtkKSDLScene::NodeAboutToBeRemovedEvent, d->CallBack, -10.);
    scene->AddObserver(vtkKSDLScene::NodeRemovedEvent, d->CallBack, 10.);
    scene->AddObserver(vtkCommand::DeleteEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneStartCloseEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneEndCloseEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneStartImportEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneEndImportEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneStartBatchProcessEvent, d->CallBack);
    scene->AddObserver(vtkKSDL::SceneEndBatchProcessEvent, d->CallBack);
  }
}

//------------------------------------------------------------------------------
vtkKSDLScene* qKSDLSceneModel::ksdlScene() const
{
  Q_D(const qKSDLSceneModel);
  return d->KSDLScene;
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModel::ksdlSceneItem() const
{
  Q_D(const qKSDLSceneModel);
  if (!d->KSDLScene)
  {
    return nullptr;
  }
  QStandardItem* root = this->invisibleRootItem();
  // Searched by its ID instead of by row number, so other top-level rows do not matter.
  for (int row = 0; row < root->rowCount(); ++row)
  {
    QStandardItem* child = root->child(row, 0);
    if (child && child->data(NodeIDRole).type() == QVariant::String && child->data(NodeIDRole).toString() == "scene")
    {
      return child;
    }
  }
  return nullptr;
}

//------------------------------------------------------------------------------
QModelIndex qKSDLSceneModel::ksdlSceneIndex() const
{
  QStandardItem* sceneItem = this->ksdlSceneItem();
  return sceneItem ? sceneItem->index() : QModelIndex();
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneModel::ksdlNodeFromItem(QStandardItem* nodeItem) const
{
  Q_D(const qKSDLSceneModel);
  if (!nodeItem || !d->KSDLScene)
  {
    return nullptr;
  }
  const QVariant pointer = nodeItem->data(NodePointerRole);
  // An item without an address belongs to no node, such as an extra row.
  if (!pointer.isValid())
  {
    return nullptr;
  }
  const QString id = nodeItem->data(NodeIDRole).toString();
  if (id == "scene")
  {
    return nullptr;
  }
  // The node is looked up by ID and the stored address is not followed, so a node that left the
  // scene gives null.
  return d->KSDLScene->GetNodeByID(id.toUtf8().constData());
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneModel::ksdlNodeFromIndex(const QModelIndex& index) const
{
  return this->ksdlNodeFromItem(this->itemFromIndex(index));
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModel::itemFromNode(vtkKSDLNode* node, int column) const
{
  const QModelIndex nodeIndex = this->indexFromNode(node, column);
  return nodeIndex.isValid() ? this->itemFromIndex(nodeIndex) : nullptr;
}

//------------------------------------------------------------------------------
QModelIndex qKSDLSceneModel::indexFromNode(vtkKSDLNode* node, int column) const
{
  Q_D(const qKSDLSceneModel);
  if (!node || !node->GetID())
  {
    return QModelIndex();
  }
  const QString nodeID = QString::fromUtf8(node->GetID());
  QModelIndex nodeIndex;
  // Three cases: no entry means no row, a null entry means a search, and an item is used if it
  // still checks out. Entries are made when rows are inserted, before the insertion is announced.
  auto cached = d->RowCache.find(node);
  if (cached == d->RowCache.end())
  {
    // Every row the model builds is entered in the cache when it is
    // inserted (and rows moved by a drop keep their node's entry), so a node
    // without an entry has no row: no search needed.
    return QModelIndex();
  }
  if (cached.value() && !cached.value()->model() && !d->Pending.Rows.isEmpty())
  {
    // The node's row waits to be inserted: it is now.
    const_cast<qKSDLSceneModelPrivate*>(d)->insertPendingRows();
    cached = d->RowCache.find(node);
    if (cached == d->RowCache.end())
    {
      return QModelIndex();
    }
  }
  if (QStandardItem* item = cached.value())
  {
    // The cached item counts only while it is in this model and carries the node's present ID;
    // after an ID change it can still carry the old one.
    const QModelIndex itemIndex = item->index();
    if (itemIndex.isValid() && item->model() == this && item->data(NodeIDRole).toString() == nodeID)
    {
      nodeIndex = itemIndex;
    }
  }
  if (!nodeIndex.isValid())
  {
    const QModelIndex sceneIndex = this->ksdlSceneIndex();
    const QModelIndexList hits = sceneIndex.isValid() ? this->match(this->index(0, 0, sceneIndex), NodeIDRole, nodeID,
                                                          1, Qt::MatchExactly | Qt::MatchRecursive)
                                                      : QModelIndexList();
    if (hits.isEmpty())
    {
      // Dropped, so that the next lookup ends at once instead of searching again.
      d->RowCache.remove(node);
      return QModelIndex();
    }
    nodeIndex = hits.first();
    d->RowCache[node] = this->itemFromIndex(nodeIndex);
  }
  if (column == 0)
  {
    return nodeIndex;
  }
  return nodeIndex.sibling(nodeIndex.row(), column);
}

//------------------------------------------------------------------------------
QModelIndexList qKSDLSceneModel::indexes(vtkKSDLNode* node) const
{
  Q_D(const qKSDLSceneModel);
  if (!node || !node->GetID())
  {
    return QModelIndexList();
  }
  // The cached row, when still right, spares the recursive search.
  const QModelIndex nodeIndex = this->indexFromNode(node, 0);
  if (nodeIndex.isValid())
  {
    QModelIndexList result;
    result << nodeIndex;
    const int columns = this->columnCount(nodeIndex.parent());
    for (int column = 1; column < columns; ++column)
    {
      result << nodeIndex.sibling(nodeIndex.row(), column);
    }
    return result;
  }
  return d->indexes(QString::fromUtf8(node->GetID()));
}

//------------------------------------------------------------------------------
bool qKSDLSceneModel::isParentNode(vtkKSDLNode* child, vtkKSDLNode* parent) const
{
  QSet<vtkKSDLNode*> visited;
  // The walk starts at the child itself, so a node counts as its own parent.
  for (vtkKSDLNode* node = child; node; node = this->parentNode(node))
  {
    if (node == parent)
    {
      return true;
    }
    if (visited.contains(node))
    {
      break; // a cycle in the scene's tree
    }
    visited.insert(node);
  }
  return false;
}

bool qKSDLSceneModel::isAffiliatedNode(vtkKSDLNode* nodeA, vtkKSDLNode* nodeB) const
{
  return this->isParentNode(nodeA, nodeB) || this->isParentNode(nodeB, nodeA);
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneModel::parentNode(vtkKSDLNode* node) const
{
  Q_UNUSED(node);
  // Flat model: null stands for the scene item. Subclasses override this to build a tree.
  return nullptr;
}

//------------------------------------------------------------------------------
int qKSDLSceneModel::nodeIndex(vtkKSDLNode* node) const
{
  Q_D(const qKSDLSceneModel);
  if (!node || !d->KSDLScene || !node->GetID())
  {
    return -1;
  }
  vtkKSDLNode* parent = this->parentNode(node);
  const int count = d->KSDLScene->GetNumberOfNodes();
  // A node just added to the scene is its last node: all its siblings come
  // before it, and in a model that mirrors the scene they all have rows
  // already. Their number is the wanted row, without a walk of the scene.
  if (count > 0 && d->KSDLScene->GetNthNode(count - 1) == node && !this->itemFromNode(node))
  {
    QStandardItem* parentItem = parent ? this->itemFromNode(parent) : this->ksdlSceneItem();
    if (parentItem)
    {
      return parentItem->rowCount() - this->preItemCount(parentItem) - this->postItemCount(parentItem);
    }
  }
  int index = -1;
  // Counts the nodes that share the parent. If the scene holds a top-level node, a child of it and
  // then a second top-level node, the last one gets index 1.
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* n = d->KSDLScene->GetNthNode(i);
    if (this->parentNode(n) == parent)
    {
      ++index;
      if (n == node)
      {
        return index;
      }
    }
  }
  const char* nodeID = node->GetID();
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* n = d->KSDLScene->GetNthNode(i);
    if (this->parentNode(n) == parent)
    {
      ++index;
      if (n->GetID() && strcmp(n->GetID(), nodeID) == 0)
      {
        return index;
      }
    }
  }
  return -1;
}

bool qKSDLSceneModel::canBeAChild(vtkKSDLNode* node) const
{
  Q_UNUSED(node);
  return false;
}

bool qKSDLSceneModel::canBeAParent(vtkKSDLNode* node) const
{
  Q_UNUSED(node);
  return false;
}

bool qKSDLSceneModel::reparent(vtkKSDLNode* node, vtkKSDLNode* newParent)
{
  Q_UNUSED(node);
  Q_UNUSED(newParent);
  // False tells updateNodeFromItem() to put the moved row back.
  return false;
}

//------------------------------------------------------------------------------
bool qKSDLSceneModel::isANode(const QStandardItem* item) const
{
  Q_D(const qKSDLSceneModel);
  return item && item != this->ksdlSceneItem() && !d->isExtraItem(item);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::observeNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSceneModel);
  if (!node || d->ObservedNodes.contains(node))
  {
    return;
  }
  // The tags are kept so that removeNodeObservations() can remove exactly these observers. The
  // entry also marks the node as observed.
  QVector<unsigned long>& tags = d->ObservedNodes[node];
  tags << node->AddObserver(vtkCommand::DeleteEvent, d->NodeCallBack);
  tags << node->AddObserver(vtkCommand::ModifiedEvent, d->NodeCallBack);
  tags << node->AddObserver(vtkKSDLNode::IDChangedEvent, d->NodeCallBack);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::observeNodeEvent(vtkKSDLNode* node, unsigned long event)
{
  Q_D(qKSDLSceneModel);
  auto it = d->ObservedNodes.find(node);
  if (!node || it == d->ObservedNodes.end())
  {
    return;
  }
  // Needs the entry made by observeNode(), so subclasses call the base method first; the tag is
  // then removed with the others.
  it.value() << node->AddObserver(event, d->NodeCallBack);
}

//------------------------------------------------------------------------------
bool qKSDLSceneModel::isObservingNode(vtkKSDLNode* node) const
{
  Q_D(const qKSDLSceneModel);
  return node && d->ObservedNodes.contains(node);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateScene()
{
  Q_D(qKSDLSceneModel);
  // Node observations start afresh.
  d->removeAllNodeObservations();
  // The rows are rebuilt below, so cached items from before must not be found.
  d->RowCache.clear();

  this->invisibleRootItem()->setFlags(Qt::ItemIsEnabled);

  QStandardItem* sceneItem = this->ksdlSceneItem();
  if (d->KSDLScene && !sceneItem)
  {
    QList<QStandardItem*> sceneItems;
    sceneItem = new QStandardItem;
    sceneItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    sceneItem->setText("Scene");
    // The word by which ksdlSceneItem() and ksdlNodeFromItem() recognize the scene row.
    sceneItem->setData("scene", NodeIDRole);
    sceneItems << sceneItem;
    for (int i = 1; i < this->columnCount(); ++i)
    {
      QStandardItem* sceneOtherColumn = new QStandardItem;
      sceneOtherColumn->setFlags(Qt::NoItemFlags);
      sceneItems << sceneOtherColumn;
    }
    // Gives the rows under the scene item as many columns as the model.
    sceneItem->setColumnCount(this->columnCount());
    this->insertRow(0, sceneItems);
  }
  else if (!d->KSDLScene)
  {
    const int oldColumnCount = this->columnCount();
    this->removeRows(0, this->rowCount());
    this->setColumnCount(oldColumnCount);
    return;
  }

  sceneItem->setData(QVariant::fromValue(reinterpret_cast<qlonglong>(d->KSDLScene.GetPointer())), NodePointerRole);

  const int preCount = this->preItemCount(sceneItem);
  const int postCount = this->postItemCount(sceneItem);
  const int nodeRows = sceneItem->rowCount() - preCount - postCount;
  if (nodeRows > 0)
  {
    // Extra rows stay: with 2 pre items, 1 post item and 10 rows, the 7 rows from row 2 on are
    // removed.
    sceneItem->removeRows(preCount, nodeRows);
  }

  this->populateScene();
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::populateScene()
{
  Q_D(qKSDLSceneModel);
  d->MisplacedNodes.clear();
  if (!d->KSDLScene)
  {
    return;
  }
  const int count = d->KSDLScene->GetNumberOfNodes();
  // Rows are collected while this is set, and inserted as blocks: a run of neighbouring rows under
  // one parent raises one insertion instead of one per node.
  d->CollectRows = true;
  for (int i = 0; i < count; ++i)
  {
    // The scene index serves as a first guess of the row; it is exact for a flat scene. Nodes
    // whose index is too high are noted and refreshed after the build.
    d->insertNode(d->KSDLScene->GetNthNode(i), i);
  }
  // Switched off before the last block goes in, so that rows inserted by signal receivers are not
  // collected again.
  d->CollectRows = false;
  d->insertPendingRows();
  // A copy, because a refresh can insert nodes and change the list.
  const QList<vtkKSDLNode*> misplaced = d->MisplacedNodes;
  for (vtkKSDLNode* node : misplaced)
  {
    this->onKSDLNodeModified(node);
  }
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModel::insertNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSceneModel);
  return d->insertNode(node, this->nodeIndex(node));
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneModel::insertNode(vtkKSDLNode* node, QStandardItem* parent, int row)
{
  Q_D(qKSDLSceneModel);
  QList<QStandardItem*> items;
  for (int i = 0; i < this->columnCount(); ++i)
  {
    QStandardItem* newNodeItem = new QStandardItem();
    // The items are filled before they belong to the model, so the refresh raises no item signal
    // and writes nothing back to the node.
    this->updateItemFromNode(newNodeItem, node, i);
    items.append(newNodeItem);
  }
  if (d->CollectRows && parent)
  {
    // A row that does not continue the block closes it first. A block from row 4 with 3 rows
    // accepts row 7 under the same parent and nothing else.
    if (!d->Pending.Rows.isEmpty() &&
        (parent != d->Pending.Parent || row != d->Pending.FirstRow + d->Pending.Rows.size()))
    {
      d->insertPendingRows();
    }
    if (d->Pending.Rows.isEmpty())
    {
      d->Pending.Parent = parent;
      d->Pending.FirstRow = row;
    }
    d->Pending.Rows << items;
    // The item is not in the model yet; indexFromNode() notices that and inserts the block when
    // the row is asked for.
    d->RowCache[node] = items[0];
    if (d->ListenNodeModifiedEvent == AllNodes)
    {
      this->observeNode(node);
    }
    return items[0];
  }
  // A null entry during the insertion lets receivers of its signals find the row by a search; a
  // missing one would tell them that there is none.
  d->RowCache[node] = nullptr;
  if (parent)
  {
    parent->insertRow(row, items);
  }
  else
  {
    this->insertRow(row, items);
  }
  d->RowCache[node] = items[0];
  if (d->ListenNodeModifiedEvent == AllNodes)
  {
    this->observeNode(node);
  }
  return items[0];
}

//------------------------------------------------------------------------------
Qt::ItemFlags qKSDLSceneModel::nodeFlags(vtkKSDLNode* node, int column) const
{
  Q_D(const qKSDLSceneModel);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (column == d->CheckableColumn && node->GetSelectable())
  {
    flags |= Qt::ItemIsUserCheckable;
  }
  if (column == d->NameColumn)
  {
    flags |= Qt::ItemIsEditable;
  }
  // The drag and drop flags follow the virtual rules, so subclasses get them by overriding
  // canBeAChild() and canBeAParent().
  if (this->canBeAChild(node))
  {
    flags |= Qt::ItemIsDragEnabled;
  }
  if (this->canBeAParent(node))
  {
    flags |= Qt::ItemIsDropEnabled;
  }
  return flags;
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  Q_D(qKSDLSceneModel);
  // From 0 on, onItemChanged() counts changes instead of acting on them; -1 below ends that. The
  // refresh is thus not taken for a user edit while it is half done.
  d->PendingItemModified = 0;
  item->setFlags(this->nodeFlags(node, column));
  {
    // ID and address are internal, so setting them is not announced. The earlier state is restored
    // for callers that block signals themselves.
    const bool wasBlocking = this->blockSignals(true);
    item->setData(QString::fromUtf8(node->GetID() ? node->GetID() : ""), NodeIDRole);
    item->setData(QVariant::fromValue(reinterpret_cast<qlonglong>(node)), NodePointerRole);
    this->blockSignals(wasBlocking);
  }
  this->updateItemDataFromNode(item, node, column);

  const bool itemChanged = (d->PendingItemModified > 0);
  d->PendingItemModified = -1;

  if (column == 0 && item->model() == this && !d->RowCache.value(node))
  {
    // A row found again by an earlier ID keeps its cache entry.
    d->RowCache[node] = item;
  }

  // A dragged node can have two rows for a while, so its row is not moved until the drop has
  // settled.
  if (this->canBeAChild(node) && !d->DraggedNodes.contains(node))
  {
    QStandardItem* parentItem = item->parent();
    vtkKSDLNode* parent = this->parentNode(node);
    QStandardItem* newParentItem = parent ? this->itemFromNode(parent) : nullptr;
    if (!newParentItem)
    {
      newParentItem = this->ksdlSceneItem();
    }
    // An item still being built has no parent item, and its row is not moved.
    if (parentItem && parentItem != newParentItem)
    {
      // Computed while the row is in place, as nodeIndex() may look up the node's own row.
      const int newIndex = this->nodeIndex(node);
      QList<QStandardItem*> children = parentItem->takeRow(item->row());
      d->reparentItems(children, newIndex, newParentItem);
      if (column == 0)
      {
        d->RowCache[node] = item;
      }
    }
  }
  if (itemChanged)
  {
    // Runs once for the item, whatever the number of changes, and writes its data back to the
    // node. The write-back therefore has to give the node the values it already had.
    this->onItemChanged(item);
  }
}

//------------------------------------------------------------------------------
const QString& qKSDLSceneModelPrivate::tagNameToolTip(const char* tagName)
{
  if (!tagName)
  {
    static const QString none;
    return none;
  }
  // One shared string per tag name spares a copy of the text for each row. The reference points
  // into the hash and should be used at once.
  const QByteArray key(tagName);
  auto found = this->TagNameToolTips.find(key);
  if (found == this->TagNameToolTips.end())
  {
    found = this->TagNameToolTips.insert(key, QString::fromUtf8(key));
  }
  return found.value();
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  Q_D(qKSDLSceneModel);
  if (column == d->NameColumn)
  {
    item->setText(QString::fromUtf8(node->GetName() ? node->GetName() : ""));
    item->setToolTip(d->tagNameToolTip(node->GetNodeTagName()));
  }
  if (column == d->ToolTipNameColumn)
  {
    item->setToolTip(QString::fromUtf8(node->GetName() ? node->GetName() : ""));
  }
  if (column == d->IDColumn)
  {
    item->setText(QString::fromUtf8(node->GetID() ? node->GetID() : ""));
  }
  if (column == d->CheckableColumn)
  {
    item->setCheckState(node->GetSelected() ? Qt::Checked : Qt::Unchecked);
  }
  if (column == d->VisibilityColumn)
  {
    const int visible = d->nodeVisibility(node);
    const QVariant current = item->data(VisibilityRole);
    // The type is tested too: an unset role reads as 0, which would pass for hidden and leave a
    // new item without its icon.
    if (!(current.isValid() && current.type() == QVariant::Int && current.toInt() == visible))
    {
      item->setData(visible, VisibilityRole);
      switch (visible)
      {
        case 0: item->setData(d->HiddenIcon, Qt::DecorationRole); break;
        case 1: item->setData(d->VisibleIcon, Qt::DecorationRole); break;
        case 2: item->setData(d->PartiallyVisibleIcon, Qt::DecorationRole); break;
        default: break;
      }
    }
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateNodeFromItem(vtkKSDLNode* node, QStandardItem* item)
{
  // The data is written inside one StartModify() and EndModify() pair; the row's position is
  // checked afterwards.
  const int wasModifying = node->StartModify();
  this->updateNodeFromItemData(node, item);
  node->EndModify(wasModifying);

  // Rows moved by the user.
  if (!this->canBeAChild(node))
  {
    return;
  }
  QStandardItem* parentItem = item->parent();
  if (parentItem)
  {
    // A drop can fill the columns of the new row one by one; until the last cell has its item, the
    // row is not complete and its position is ignored.
    for (int i = 0; i < parentItem->columnCount(); ++i)
    {
      if (parentItem->child(item->row(), i) == nullptr)
      {
        return;
      }
    }
  }
  // The scene item gives null here, the same value that parentNode() returns for a top-level node.
  vtkKSDLNode* newParent = this->ksdlNodeFromItem(parentItem);
  vtkKSDLNode* oldParent = this->parentNode(node);
  if (oldParent != newParent)
  {
    emit aboutToReparentByDragAndDrop(node, newParent);
    // A refused move is undone by the refresh, which puts the row back under the node's parent in
    // the scene.
    if (this->reparent(node, newParent))
    {
      emit reparentedByDragAndDrop(node, newParent);
    }
    else
    {
      this->updateItemFromNode(item, node, item->column());
    }
  }
  else
  {
    const int newIndex = this->nodeIndex(node);
    if (parentItem && item->row() != newIndex && newIndex < parentItem->rowCount() - this->postItemCount(parentItem))
    {
      this->updateItemFromNode(item, node, item->column());
    }
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item)
{
  Q_D(qKSDLSceneModel);
  if (item->column() == d->NameColumn)
  {
    node->SetName(item->text().toUtf8().constData());
  }
  if (item->column() == d->CheckableColumn)
  {
    node->SetSelected(item->checkState() == Qt::Checked);
  }
  if (item->column() == d->VisibilityColumn)
  {
    const QVariant visibility = item->data(VisibilityRole);
    if (visibility.isValid())
    {
      d->setNodeVisibility(node, visibility.toInt());
    }
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateNodeItems()
{
  Q_D(qKSDLSceneModel);
  QStandardItem* sceneItem = this->ksdlSceneItem();
  if (!sceneItem || !d->KSDLScene)
  {
    return;
  }
  // The scene item does not follow the model's column count by itself.
  sceneItem->setColumnCount(this->columnCount());
  const int count = d->KSDLScene->GetNumberOfNodes();
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* node = d->KSDLScene->GetNthNode(i);
    this->updateNodeItems(node, nodeIDText(node));
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::updateNodeItems(vtkKSDLNode* node, const QString& nodeID)
{
  Q_D(qKSDLSceneModel);
  vtkKSDLScene* scene = d->KSDLScene;
  // No refresh during these phases, because updateScene() rebuilds the rows at their end.
  if (scene && (scene->IsClosing() || scene->IsImporting() || (d->LazyUpdate && scene->IsBatchProcessing())))
  {
    return;
  }
  if (!node || !node->GetScene())
  {
    return;
  }
  // The row carries the ID under which it was built.
  QModelIndexList nodeIndexes;
  if (nodeID == nodeIDText(node))
  {
    nodeIndexes = this->indexes(node);
  }
  else
  {
    // The row still has the old ID, which the cache check would reject. The entry goes and the row
    // is searched by the old ID; the refresh of its first item enters it again.
    d->RowCache.remove(node);
    nodeIndexes = d->indexes(nodeID);
  }
  for (int i = 0; i < nodeIndexes.size(); ++i)
  {
    const QModelIndex index = nodeIndexes[i];
    // itemFromIndex() creates an item for an empty cell, so cells of a column added later get
    // filled here as well.
    QStandardItem* item = this->itemFromIndex(index);
    if (!item)
    {
      continue;
    }
    const int oldRow = item->row();
    QStandardItem* oldParent = item->parent();
    this->updateItemFromNode(item, node, item->column());
    if (item->row() != oldRow || item->parent() != oldParent)
    {
      // The refresh can move the row to another parent, which makes the remaining indexes stale;
      // they are read again for the next columns.
      nodeIndexes = this->indexes(node);
    }
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneEvent(vtkObject* vtk_obj, unsigned long event, void* client_data, void* call_data)
{
  vtkKSDLScene* scene = reinterpret_cast<vtkKSDLScene*>(vtk_obj);
  qKSDLSceneModel* sceneModel = reinterpret_cast<qKSDLSceneModel*>(client_data);
  // For the four node events the call data is the node; the other handlers do not receive it.
  vtkKSDLNode* node = reinterpret_cast<vtkKSDLNode*>(call_data);
  Q_ASSERT(scene);
  Q_ASSERT(sceneModel);
  switch (event)
  {
    case vtkKSDLScene::NodeAboutToBeAddedEvent: sceneModel->onKSDLSceneNodeAboutToBeAdded(scene, node); break;
    case vtkKSDLScene::NodeAddedEvent: sceneModel->onKSDLSceneNodeAdded(scene, node); break;
    case vtkKSDLScene::NodeAboutToBeRemovedEvent: sceneModel->onKSDLSceneNodeAboutToBeRemoved(scene, node); break;
    case vtkKSDLScene::NodeRemovedEvent: sceneModel->onKSDLSceneNodeRemoved(scene, node); break;
    case vtkCommand::DeleteEvent: sceneModel->onKSDLSceneDeleted(scene); break;
    case vtkKSDL::SceneStartCloseEvent: sceneModel->onKSDLSceneAboutToBeClosed(scene); break;
    case vtkKSDL::SceneEndCloseEvent: sceneModel->onKSDLSceneClosed(scene); break;
    case vtkKSDL::SceneStartImportEvent: sceneModel->onKSDLSceneAboutToBeImported(scene); break;
    case vtkKSDL::SceneEndImportEvent: sceneModel->onKSDLSceneImported(scene); break;
    case vtkKSDL::SceneStartBatchProcessEvent: sceneModel->onKSDLSceneStartBatchProcess(scene); break;
    case vtkKSDL::SceneEndBatchProcessEvent: sceneModel->onKSDLSceneEndBatchProcess(scene); break;
    default: break;
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneNodeAboutToBeAdded(vtkKSDLScene* scene, vtkKSDLNode* node)
{
  Q_UNUSED(scene);
  Q_UNUSED(node);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneNodeAdded(vtkKSDLScene* scene, vtkKSDLNode* node)
{
  Q_D(qKSDLSceneModel);
  Q_UNUSED(scene);
  // During an import or a lazy batch the row is not inserted; the rebuild at the end brings it.
  if (!node || (d->LazyUpdate && scene->IsBatchProcessing()) || scene->IsImporting())
  {
    return;
  }
  this->insertNode(node);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneNodeAboutToBeRemoved(vtkKSDLScene* scene, vtkKSDLNode* node)
{
  Q_D(qKSDLSceneModel);
  if (!node || scene->IsClosing() || (d->LazyUpdate && scene->IsBatchProcessing()))
  {
    return;
  }
  // Observation ends before the row goes, whether or not the node has one.
  d->removeNodeObservations(node);
  const QModelIndex nodeIndex = this->indexFromNode(node, 0);
  if (!nodeIndex.isValid())
  {
    d->RowCache.remove(node);
    return;
  }
  QStandardItem* nodeItem = this->itemFromIndex(nodeIndex);
  while (nodeItem && nodeItem->rowCount() > 0)
  {
    // The children's rows are taken out first, since removing the row deletes the items below it.
    // They wait in Orphans until onKSDLSceneNodeRemoved() finds their new parents.
    d->Orphans.push_back(nodeItem->takeRow(0));
  }
  for (auto it = d->Orphans.begin(); it != d->Orphans.end();)
  {
    if (it->contains(nodeItem))
    {
      it = d->Orphans.erase(it);
    }
    else
    {
      ++it;
    }
  }
  // The node is leaving, so the entry is removed; the removal of the row alone would just set it
  // to null.
  d->RowCache.remove(node);
  this->removeRow(nodeIndex.row(), nodeIndex.parent());
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneNodeRemoved(vtkKSDLScene* scene, vtkKSDLNode* node)
{
  Q_D(qKSDLSceneModel);
  Q_UNUSED(node);
  if (scene->IsClosing() || (d->LazyUpdate && scene->IsBatchProcessing()))
  {
    return;
  }
  // Copied and cleared first, because reinserting a row raises signals that may lead to another
  // removal and fill the list again.
  const QList<QList<QStandardItem*>> orphans = d->Orphans;
  d->Orphans.clear();
  for (QList<QStandardItem*> orphanRow : orphans)
  {
    // A row that has a parent item has been put back in the meantime.
    if (orphanRow.isEmpty() || orphanRow[0]->parent() != nullptr)
    {
      continue;
    }
    vtkKSDLNode* orphanNode = this->ksdlNodeFromItem(orphanRow[0]);
    if (!orphanNode)
    {
      // takeRow() gave up ownership of the items, so a row that cannot be placed is deleted here.
      qDeleteAll(orphanRow);
      continue;
    }
    vtkKSDLNode* newParent = this->parentNode(orphanNode);
    QStandardItem* newParentItem = newParent ? this->itemFromNode(newParent) : nullptr;
    if (!newParentItem)
    {
      // Without a row for the parent, the orphan goes to the top level.
      newParentItem = this->ksdlSceneItem();
    }
    if (!newParentItem)
    {
      qDeleteAll(orphanRow);
      continue;
    }
    d->reparentItems(orphanRow, this->nodeIndex(orphanNode), newParentItem);
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLSceneAboutToBeImported(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
}

void qKSDLSceneModel::onKSDLSceneImported(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  // Added nodes were skipped one by one during the import; one rebuild covers them.
  this->updateScene();
}

void qKSDLSceneModel::onKSDLSceneAboutToBeClosed(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
}

void qKSDLSceneModel::onKSDLSceneClosed(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  this->updateScene();
}

void qKSDLSceneModel::onKSDLSceneStartBatchProcess(vtkKSDLScene* scene)
{
  Q_D(qKSDLSceneModel);
  Q_UNUSED(scene);
  if (d->LazyUpdate)
  {
    // Paired with sceneUpdated() after the batch; without lazy updates neither is sent.
    emit sceneAboutToBeUpdated();
  }
}

void qKSDLSceneModel::onKSDLSceneEndBatchProcess(vtkKSDLScene* scene)
{
  Q_D(qKSDLSceneModel);
  Q_UNUSED(scene);
  if (d->LazyUpdate)
  {
    this->updateScene();
    emit sceneUpdated();
  }
}

void qKSDLSceneModel::onKSDLSceneDeleted(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  this->setKSDLScene(nullptr);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLNodeModified(vtkObject* node)
{
  vtkKSDLNode* modifiedNode = vtkKSDLNode::SafeDownCast(node);
  if (!modifiedNode)
  {
    return;
  }
  this->updateNodeItems(modifiedNode, nodeIDText(modifiedNode));
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onKSDLNodeIDChanged(vtkObject* node, void* callData)
{
  vtkKSDLNode* modifiedNode = vtkKSDLNode::SafeDownCast(node);
  // The call data is the old ID, the one the row still carries.
  const char* oldID = reinterpret_cast<const char*>(callData);
  if (!modifiedNode || !oldID)
  {
    return;
  }
  this->updateNodeItems(modifiedNode, QString::fromUtf8(oldID));
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::onItemChanged(QStandardItem* item)
{
  Q_D(qKSDLSceneModel);
  // During a refresh changes are counted; updateItemFromNode() then calls this method once itself.
  if (d->PendingItemModified >= 0)
  {
    ++d->PendingItemModified;
    return;
  }
  if (!this->isANode(item))
  {
    return;
  }
  if (!d->DraggedNodes.isEmpty())
  {
    // One call per dropped row is enough, so other columns are ignored. The wait lets the view
    // finish the move, which inserts the new row before it removes the old one.
    if (item->column() == 0)
    {
      d->DraggedItem = item;
      QTimer::singleShot(200, this, SLOT(delayedItemChanged()));
    }
    return;
  }
  vtkKSDLNode* node = this->ksdlNodeFromItem(item);
  if (!node)
  {
    qCritical() << "qKSDLSceneModel::onItemChanged: Failed to get KSDL node from scene model item";
    return;
  }
  this->updateNodeFromItem(node, item);
}

//------------------------------------------------------------------------------
void qKSDLSceneModel::delayedItemChanged()
{
  Q_D(qKSDLSceneModel);
  // Cleared before onItemChanged(), which would otherwise start the timer again. A second timer
  // finds a null item, and isANode() turns it away.
  d->DraggedNodes.clear();
  QStandardItem* item = d->DraggedItem;
  d->DraggedItem = nullptr;
  this->onItemChanged(item);
}

//------------------------------------------------------------------------------
QMimeData* qKSDLSceneModel::mimeData(const QModelIndexList& indexes) const
{
  Q_D(const qKSDLSceneModel);
  if (indexes.isEmpty())
  {
    return nullptr;
  }
  QModelIndexList allColumnsIndexes;
  for (const QModelIndex& index : indexes)
  {
    const QModelIndex parent = index.parent();
    // Rows are dragged whole, since updateNodeFromItem() waits for complete rows. Two selected
    // cells in a row of 3 columns give 6 indexes, of which 3 are kept.
    for (int column = 0; column < this->columnCount(parent); ++column)
    {
      allColumnsIndexes << this->index(index.row(), column, parent);
    }
    // Marks the nodes so that item changes wait for the drop to settle; the cast is needed because
    // mimeData() is const in Qt.
    const_cast<qKSDLSceneModelPrivate*>(d)->DraggedNodes << this->ksdlNodeFromIndex(index);
  }
  // Whole rows, each once.
  QModelIndexList unique;
  QSet<QPersistentModelIndex> seen;
  for (const QModelIndex& index : allColumnsIndexes)
  {
    if (!seen.contains(index))
    {
      seen.insert(index);
      unique << index;
    }
  }
  return this->QStandardItemModel::mimeData(unique);
}

//------------------------------------------------------------------------------
bool qKSDLSceneModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
  const QModelIndex& parent)
{
  Q_UNUSED(column);
  // Child rows hang under column 0 in this tree, so a drop on another column is redirected to the
  // first item of that row, and the dropped cells start at column 0.
  const QModelIndex target = parent.isValid() ? parent.sibling(parent.row(), 0) : parent;
  return this->QStandardItemModel::dropMimeData(data, action, row, 0, target);
}

//------------------------------------------------------------------------------
Qt::DropActions qKSDLSceneModel::supportedDropActions() const
{
  // Refuses drops; a subclass that can reparent nodes returns its own actions.
  return Qt::IgnoreAction;
}

//------------------------------------------------------------------------------
void printStandardItem(QStandardItem* item, const QString& offset)
{
  if (!item)
  {
    return;
  }
  // Prints the item and then its children row by row, three spaces deeper per level.
  qDebug() << offset << item << item->index() << item->text() << item->data(qKSDLSceneModel::NodeIDRole).toString()
           << item->row() << item->column() << item->rowCount() << item->columnCount();
  for (int i = 0; i < item->rowCount(); ++i)
  {
    for (int j = 0; j < item->columnCount(); ++j)
    {
      printStandardItem(item->child(i, j), offset + "   ");
    }
  }
}
