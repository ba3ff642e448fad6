/*
 * Mirrors a subject hierarchy node as rows of a Qt item model, with a cell per column. The cells
 * of a row store the item's ID, and a cache of persistent indexes leads from an ID back to its
 * row, with a tree search when an entry went stale. Events of scene and node arrive in onEvent,
 * whose handlers insert, take apart, move or refill rows; the end of an import or a batch rebuilds
 * everything instead. Names, icons, visibility and colors come from an item's owner plug-in,
 * descriptions, IDs and transforms from its data node. Setting a scene picks the node, and setting
 * a node rebuilds the rows before observation starts.
 */
#include "qKSDLSubjectHierarchyModel_p.h"

#include "qTarnelSubjectHierarchyAbstractPlugin.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"
#include "qTarnelTerminologyMetadata.h"

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <QApplication>
#include <QDebug>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <vtkIdList.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkNew.h>

#include <algorithm>
#include <vector>

namespace
{
// Kept under Qt::WhatsThisRole in cells that stand for no hierarchy item.
// updateItemFromSubjectHierarchyItem leaves cells with this marker alone.
const char* const ExtraItemMarker = "ExtraItem";
// Written under the same role as ExtraItemMarker, so a cell can carry one of the two but not both.
const char* const TransformMarker = "Transform";
// Name of the item attribute that marks a virtual branch. It restricts both where rows can be
// dropped and which plug-in may reparent an item.
const char* const VirtualBranchAttribute = "VirtualBranch";

bool isExtraItem(const QStandardItem* item)
{
  return item && item->data(Qt::WhatsThisRole).toString() == QLatin1String(ExtraItemMarker);
}

// Setting an icon on a cell in the model announces a change even if the picture is the same, which
// would set off itemChanged and a repaint. Copies of one QIcon share a cache key, so they count as
// equal; an icon loaded anew gets another key and is set again. Two null icons compare equal too.
void setIconIfChanged(QStandardItem* item, const QIcon& icon)
{
  if (item->icon().cacheKey() != icon.cacheKey())
  {
    item->setIcon(icon);
  }
}
} // namespace

//-----------------------------------------------------------------------------
// qKSDLSubjectHierarchyModelPrivate
//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModelPrivate::qKSDLSubjectHierarchyModelPrivate(qKSDLSubjectHierarchyModel& object)
  : q_ptr(&object)
{
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  this->NoneDisplay = qKSDLSubjectHierarchyModel::tr("None");
  this->VisibleIcon = QIcon(":Icons/VisibleOn.png");
  this->HiddenIcon = QIcon(":Icons/VisibleOff.png");
  this->PartiallyVisibleIcon = QIcon(":Icons/VisiblePartially.png");
  this->UnknownIcon = QIcon(":Icons/Unknown.png");
  this->WarningIcon = QIcon(":Icons/Warning.png");
  this->NoTransformIcon = QIcon(":/Icons/NoTransform.png");
  this->FolderTransformIcon = QIcon(":/Icons/FolderTransform.png");
  this->LinearTransformIcon = QIcon(":/Icons/LinearTransform.png");
  this->DeformableTransformIcon = QIcon(":Icons/DeformableTransform.png");
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModelPrivate::~qKSDLSubjectHierarchyModelPrivate()
{
  // The callback command holds a plain pointer to the model as its client data. Without these
  // removals the next event from a node or scene that outlives the model would call into a
  // destroyed object. One call with the command drops its registrations for every event type.
  if (this->SubjectHierarchyNode)
  {
    this->SubjectHierarchyNode->RemoveObserver(this->CallBack);
  }
  if (this->Scene)
  {
    this->Scene->RemoveObserver(this->CallBack);
  }
  // Rows set aside between the two removal events belong to no model, so nobody else would delete
  // them.
  for (const QList<QStandardItem*>& row : this->PendingOrphanRows)
  {
    qDeleteAll(row);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::init()
{
  // Called from the model's constructors rather than from the private constructor: the column
  // setters below reach this object through d_ptr, which is not set until the private object has
  // been built.
  Q_Q(qKSDLSubjectHierarchyModel);
  this->CallBack->SetClientData(q);
  this->CallBack->SetCallback(qKSDLSubjectHierarchyModel::onEvent);

  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));

  // Each setter calls updateColumnCount, so the model has grown to six columns, 0 to 5, by the end
  // of this block. No node is set yet, so the rebuilds it triggers just leave the model without
  // rows.
  q->setNameColumn(0);
  q->setDescriptionColumn(1);
  q->setVisibilityColumn(2);
  q->setColorColumn(3);
  q->setTransformColumn(4);
  q->setIDColumn(5);

  // This creates the header items, for the empty labels too. It has to come before the tooltips
  // and icons below, because horizontalHeaderItem() returns null for a header that was never set.
  q->setHorizontalHeaderLabels(QStringList() << qKSDLSubjectHierarchyModel::tr("Node")
                                             << qKSDLSubjectHierarchyModel::tr("Description") << ""
                                             << ""
                                             << "" << qKSDLSubjectHierarchyModel::tr("IDs"));
  q->horizontalHeaderItem(this->NameColumn)->setToolTip(qKSDLSubjectHierarchyModel::tr("Node name and type"));
  q->horizontalHeaderItem(this->DescriptionColumn)->setToolTip(qKSDLSubjectHierarchyModel::tr("Node description"));
  q->horizontalHeaderItem(this->VisibilityColumn)
    ->setToolTip(qKSDLSubjectHierarchyModel::tr("Show/hide branch or node"));
  q->horizontalHeaderItem(this->ColorColumn)->setToolTip(qKSDLSubjectHierarchyModel::tr("Node color"));
  q->horizontalHeaderItem(this->TransformColumn)->setToolTip(qKSDLSubjectHierarchyModel::tr("Applied transform"));
  q->horizontalHeaderItem(this->IDColumn)->setToolTip(qKSDLSubjectHierarchyModel::tr("Node ID"));
  q->horizontalHeaderItem(this->VisibilityColumn)->setIcon(QIcon(":/Icons/Small/TarnelVisibleInvisible.png"));
  q->horizontalHeaderItem(this->ColorColumn)->setIcon(QIcon(":/Icons/Colors.png"));
  q->horizontalHeaderItem(this->TransformColumn)->setIcon(QIcon(":/Icons/Transform.png"));

  // Plug-ins without eye icons of their own draw the model's.
  qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->setDefaultVisibilityIcons(this->VisibleIcon,
    this->HiddenIcon, this->PartiallyVisibleIcon);

  // Lets these types travel as arguments of queued signals and be looked up by name. Qt matches
  // the registered text with the spelling in the signal, so the names have to stay as they are.
  qRegisterMetaType<QStandardItem*>("QStandardItem*");
  qRegisterMetaType<vtkIdType>("vtkIdType");
  qRegisterMetaType<QList<vtkIdType>>("QList<vtkIdType>");
}

//-----------------------------------------------------------------------------
QString qKSDLSubjectHierarchyModelPrivate::subjectHierarchyItemName(vtkIdType itemID) const
{
  if (!this->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return QStringLiteral("Error");
  }
  return QString::fromStdString(this->SubjectHierarchyNode->GetItemName(itemID));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qKSDLSubjectHierarchyModelPrivate::ownerPlugin(vtkIdType itemID) const
{
  // An item without an owner name gives null rather than an error, which is a normal state for an
  // item that no plug-in has claimed yet. Callers have to test the result, as the walk over the
  // ancestors in the visibility column does.
  if (!this->SubjectHierarchyNode || this->SubjectHierarchyNode->GetItemOwnerPluginName(itemID).empty())
  {
    return nullptr;
  }
  return qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName(
    QString::fromStdString(this->SubjectHierarchyNode->GetItemOwnerPluginName(itemID)));
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModelPrivate::isBatchProcessing() const
{
  // GetStates() is a set of bits, so the test masks out the one of interest. updateModelItems uses
  // this to skip refills in a batch, whose end rebuilds the rows anyway.
  return this->Scene && (this->Scene->GetStates() & vtkKSDL::BatchProcessState);
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModelPrivate::isUpdatingOrClosing() const
{
  // Wider than isBatchProcessing: it is also true while the scene closes. The removal and
  // reordering handlers use it to leave the rows as they are, since the end of a batch or of a
  // close has a handler of its own.
  return this->Scene && (this->Scene->GetStates() & (vtkKSDL::BatchProcessState | vtkKSDL::CloseState));
}

//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyModelPrivate::noneRowOffset(vtkIdType parentItemID) const
{
  // Translates between positions in the node, which know nothing of the "None" row, and rows in
  // the model. With "None" enabled, a top-level item at position 2 stands in row 3, while a nested
  // item at position 2 stays in row 2.
  return (this->NoneEnabled && this->SubjectHierarchyNode &&
           parentItemID == this->SubjectHierarchyNode->GetSceneItemID())
           ? 1
           : 0;
}

//-----------------------------------------------------------------------------
QList<QStandardItem*> qKSDLSubjectHierarchyModelPrivate::createNoneRow() const
{
  // No cell of this row gets an item ID, so looking up the hierarchy item of the row gives
  // INVALID_ITEM_ID, and that is how an empty choice reads. The caller inserts the cells into a
  // parent, which then owns them.
  Q_Q(const qKSDLSubjectHierarchyModel);
  QList<QStandardItem*> row;
  for (int column = 0; column < q->columnCount(); ++column)
  {
    QStandardItem* item = new QStandardItem();
    item->setData(QString(ExtraItemMarker), Qt::WhatsThisRole);
    if (column == this->NameColumn)
    {
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      item->setText(this->NoneDisplay);
      item->setToolTip("Indicate empty selection");
    }
    else
    {
      // The remaining cells cannot be selected or edited, so the row can be picked through its
      // name cell alone.
      item->setFlags(Qt::NoItemFlags);
    }
    row << item;
  }
  return row;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::cacheSubtree(QStandardItem* item)
{
  // Rewrites the cache entries of a row and of the rows below it. It is needed after a row was
  // taken out and put back, because taking it out invalidates the persistent indexes of the whole
  // branch. An item outside this model has no usable index and is ignored.
  Q_Q(qKSDLSubjectHierarchyModel);
  if (!item || item->model() != q)
  {
    return;
  }
  // An explicit stack takes the place of recursion, so the depth of the hierarchy does not use up
  // the call stack.
  std::vector<QStandardItem*> stack{ item };
  while (!stack.empty())
  {
    QStandardItem* current = stack.back();
    stack.pop_back();
    const QVariant id = current->data(qKSDLSubjectHierarchyModel::ItemIdRole);
    // Cells without an ID, such as those of the "None" row, are left out of the cache.
    if (id.isValid())
    {
      this->IndexCache[id.toLongLong()] = QPersistentModelIndex(current->index());
    }
    for (int row = 0; row < current->rowCount(); ++row)
    {
      // Children hang on the cell in column 0 of their parent's row, and that is also the cell the
      // cache points to, so the other columns need no visit.
      if (QStandardItem* child = current->child(row, 0))
      {
        stack.push_back(child);
      }
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::moveRow(QStandardItem* item, QStandardItem* newParent, int row)
{
  // Takes the complete row of an item, whichever column the item is in, and puts it under the new
  // parent with its branch intact. The row number counts after the row was taken out: moving A in
  // A, B, C to row 2 first leaves B, C and then gives B, C, A.
  Q_Q(qKSDLSubjectHierarchyModel);
  QStandardItem* oldParent = item->parent() ? item->parent() : q->invisibleRootItem();
  QList<QStandardItem*> cells = oldParent->takeRow(item->row());
  if (cells.isEmpty())
  {
    return;
  }
  // A negative row, or one beyond the end, means append.
  row = (row < 0 || row > newParent->rowCount()) ? newParent->rowCount() : row;
  newParent->insertRow(row, cells);
  this->cacheSubtree(cells.first());
  // Either parent may have gained its first child or lost its last, which changes the icon and
  // tooltip of its transform cell.
  this->updateTransformCell(oldParent);
  this->updateTransformCell(newParent);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::updateTransformCell(QStandardItem* item)
{
  Q_Q(qKSDLSubjectHierarchyModel);
  // Null and the invisible root stand for no hierarchy item, so callers can pass any parent they
  // find without checking it first.
  if (item && item != q->invisibleRootItem())
  {
    this->updateTransformCell(q->subjectHierarchyItemFromItem(item));
  }
}

// Refills just the transform cell. The write goes through updateItemDataFromSubjectHierarchyItem
// and not through the full refill, because the full one can move rows and moveRow calls this
// method.
void qKSDLSubjectHierarchyModelPrivate::updateTransformCell(vtkIdType itemID)
{
  Q_Q(qKSDLSubjectHierarchyModel);
  // Each test turns away a case with nothing to draw: a column switched off, no node, no item, the
  // scene item, whose cells are not filled by plug-ins, and an item that has left the hierarchy in
  // the meantime.
  if (this->TransformColumn < 0 || !this->SubjectHierarchyNode ||
      itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      itemID == this->SubjectHierarchyNode->GetSceneItemID() || !this->SubjectHierarchyNode->HasItem(itemID))
  {
    return;
  }
  if (QStandardItem* cell = q->itemFromSubjectHierarchyItem(itemID, this->TransformColumn))
  {
    q->updateItemDataFromSubjectHierarchyItem(cell, itemID, this->TransformColumn);
  }
}

//-----------------------------------------------------------------------------
QStandardItem* qKSDLSubjectHierarchyModelPrivate::insertSubjectHierarchyItem(vtkIdType itemID, int row)
{
  // Makes sure that the item and its ancestors have rows, and returns the first cell of the item's
  // row. An item that already has a row is returned as it stands, so a repeated request creates no
  // duplicate and moves nothing.
  Q_Q(qKSDLSubjectHierarchyModel);
  if (QStandardItem* existing = q->itemFromSubjectHierarchyItem(itemID))
  {
    return existing;
  }
  if (!this->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return nullptr;
  }
  const vtkIdType parentID = this->SubjectHierarchyNode->GetItemParent(itemID);
  QStandardItem* parentItem = q->itemFromSubjectHierarchyItem(parentID);
  if (!parentItem)
  {
    if (parentID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s: Unable to get parent for subject hierarchy item with ID %lld", Q_FUNC_INFO,
        static_cast<long long>(itemID));
      return nullptr;
    }
    // Recursion through the model's one-argument overload: it works out the parent's own place and
    // comes back here for the parent. The climb ends at the first ancestor that has a row, usually
    // the scene item.
    parentItem = q->insertSubjectHierarchyItem(parentID);
    if (!parentItem)
    {
      qCritical("%s: Failed to insert parent subject hierarchy item with ID %lld", Q_FUNC_INFO,
        static_cast<long long>(parentID));
      return nullptr;
    }
  }
  // A row can lie past the end when earlier siblings have no rows yet; -1 then appends.
  if (row > parentItem->rowCount())
  {
    row = -1;
  }
  QStandardItem* item = q->insertSubjectHierarchyItem(itemID, parentItem, row);
  // The look-up by ID has to lead to the cell just created. If it leads elsewhere, the cache and
  // the tree disagree and later updates would reach the wrong row, so the insertion counts as
  // failed.
  if (!item || q->itemFromSubjectHierarchyItem(itemID) != item)
  {
    qCritical("%s: Item mismatch when inserting subject hierarchy item with ID %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return nullptr;
  }
  return item;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qKSDLSubjectHierarchyModelPrivate::pluginForReparenting(vtkIdType itemID,
  vtkIdType oldParentID, vtkIdType newParentID) const
{
  // Chooses the plug-in that will carry out a move in the hierarchy. No candidate means the
  // default plug-in, one candidate is taken as it is, and with several the user decides in a
  // dialog. A null result means that the move must not happen, so callers have to check for it.
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return nullptr;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates =
    handler->pluginsForReparentingItemInSubjectHierarchy(itemID, newParentID);
  qTarnelSubjectHierarchyAbstractPlugin* plugin = nullptr;
  if (candidates.isEmpty())
  {
    plugin = handler->defaultPlugin();
  }
  else if (candidates.size() == 1)
  {
    plugin = candidates.first();
  }
  else
  {
    vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
    // Names the item's type for the dialog: the tag of its data node, or the level of an item that
    // has no data node or no tag.
    const QString type = dataNode && dataNode->GetNodeTagName() ? QString::fromUtf8(dataNode->GetNodeTagName())
                                                                : QString::fromStdString(shNode->GetItemLevel(itemID));
    // The three values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, an item name that contains "%2" would be filled in by mistake.
    const QString text =
      QString("Equal confidence number found for more than one subject hierarchy plugin for reparenting.\n\n"
              "Select plugin to reparent item\n'%1'\n(type %2)\nParent item: %3")
        .arg(QString::fromStdString(shNode->GetItemName(itemID)), type,
          QString::fromStdString(shNode->GetItemName(newParentID)));
    plugin = handler->selectPluginFromDialog(text, candidates);
  }
  // Leaving a virtual branch is held to the same rule as entering one. The default plug-in is not
  // accepted for either, so such a move needs a specific plug-in. For example, with no candidates
  // and an old parent that carries the attribute, the result is null.
  const bool virtualBranch = !shNode->GetItemAttribute(newParentID, VirtualBranchAttribute).empty() ||
                             !shNode->GetItemAttribute(oldParentID, VirtualBranchAttribute).empty();
  if (virtualBranch && plugin == handler->defaultPlugin())
  {
    qCritical("%s: Failed to reparent virtual item %s under parent %s", Q_FUNC_INFO,
      shNode->GetItemName(itemID).c_str(), shNode->GetItemName(newParentID).c_str());
    return nullptr;
  }
  return plugin;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::completePendingDragAndDropReverts(QMap<vtkIdType, ItemDragInfo>& dragInfos)
{
  // Puts back the rows of drops that were turned down. An entry without RevertNeeded stays in the
  // map, as does one whose rows cannot be found yet; the latter gets another chance at the next
  // call. An entry that could be handled is erased.
  Q_Q(qKSDLSubjectHierarchyModel);
  for (auto it = dragInfos.begin(); it != dragInfos.end();)
  {
    if (!it.value().RevertNeeded)
    {
      ++it;
      continue;
    }
    QStandardItem* item = q->itemFromSubjectHierarchyItem(it.key());
    QStandardItem* targetParent = q->itemFromSubjectHierarchyItem(it.value().TargetParentID);
    QStandardItem* oldParent = q->itemFromSubjectHierarchyItem(it.value().OldParentID);
    // The former parent may have gone since the drag began, and the scene item takes the row then.
    if (!oldParent)
    {
      oldParent = q->subjectHierarchySceneItem();
    }
    if (!item || !targetParent || !oldParent)
    {
      ++it;
      continue;
    }
    // The row goes back to where it was, also when it was only moved among
    // its siblings.
    if (item->parent() != oldParent || item->row() != it.value().OldRow)
    {
      this->moveRow(item, oldParent, it.value().OldRow);
    }
    // erase() returns the entry that follows, so this branch must not advance the iterator itself.
    it = dragInfos.erase(it);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::clearDragState()
{
  // DragData is not touched here, because onDragDataReleased still compares addresses with it and
  // resets it on its own.
  this->DraggedItemIDs.clear();
  this->DelayedUpdateScheduled = false;
  this->DropAccepted = false;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelPrivate::onDragDataReleased(const void* data)
{
  // The address is compared and not dereferenced, so it does not matter that the object behind it
  // may be on its way out.
  Q_Q(qKSDLSubjectHierarchyModel);
  if (data != this->DragData)
  {
    return; // the data of an earlier drag
  }
  this->DragData = nullptr;
  if (this->DelayedUpdateScheduled)
  {
    return; // a drop into this model is evaluated shortly
  }
  // The drag was cancelled or ended on another widget: later edits of these
  // items are written back at once again. A move onto another widget lets
  // the source view remove the dragged rows; the items are still in the
  // subject hierarchy, so their rows are put back.
  const QList<vtkIdType> draggedItemIDs = this->DraggedItemIDs;
  // The IDs were copied just above because this call empties the list that the loop below still
  // needs. Clearing first also means that the drag is over by the time the insertions send their
  // signals.
  this->clearDragState();
  if (!this->SubjectHierarchyNode)
  {
    return;
  }
  for (vtkIdType itemID : draggedItemIDs)
  {
    // Both conditions count: an item deleted from the hierarchy must not come back, and an item
    // that kept its row needs nothing.
    if (this->SubjectHierarchyNode->HasItem(itemID) && !q->indexFromSubjectHierarchyItem(itemID).isValid())
    {
      q->insertSubjectHierarchyItem(itemID);
    }
  }
}

//-----------------------------------------------------------------------------
// qKSDLSubjectHierarchyModel
//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModel::qKSDLSubjectHierarchyModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSubjectHierarchyModelPrivate(*this))
{
  // d_ptr is in place by now, which init() relies on.
  Q_D(qKSDLSubjectHierarchyModel);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModel::qKSDLSubjectHierarchyModel(qKSDLSubjectHierarchyModelPrivate* pimpl, QObject* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  // For subclasses that bring a private object of their own. The same init() runs, so observers,
  // columns and headers are set up identically.
  Q_D(qKSDLSubjectHierarchyModel);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModel::~qKSDLSubjectHierarchyModel() = default;

//-----------------------------------------------------------------------------
// Scene and hierarchy
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::setKSDLScene(vtkKSDLScene* scene)
{
  // Replaces the scene and, with it, the node shown. The same scene again is ignored, so the rows
  // are not rebuilt and the observers are not registered a second time.
  Q_D(qKSDLSubjectHierarchyModel);
  if (scene == d->Scene)
  {
    return;
  }
  if (d->Scene)
  {
    d->Scene->RemoveObserver(d->CallBack);
  }
  d->Scene = scene;
  // Passing null empties the model and ends here, since there is nothing to observe.
  if (!scene)
  {
    this->setSubjectHierarchyNode(nullptr);
    return;
  }
  // The rows are built before the scene is observed. The node's own observers are added inside
  // this call.
  this->setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene));
  scene->AddObserver(vtkKSDL::SceneEndCloseEvent, d->CallBack);
  scene->AddObserver(vtkKSDL::SceneEndImportEvent, d->CallBack);
  scene->AddObserver(vtkKSDL::SceneStartBatchProcessEvent, d->CallBack);
  scene->AddObserver(vtkKSDL::SceneEndBatchProcessEvent, d->CallBack);
  scene->AddObserver(vtkKSDL::SceneNodeRemovedEvent, d->CallBack);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSubjectHierarchyModel::ksdlScene() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* shNode)
{
  // Switches the node in a fixed order: stop listening to the old one, remove its rows, build the
  // new rows, then start listening. Null goes through the same steps up to the last, which leaves
  // an empty model.
  Q_D(qKSDLSubjectHierarchyModel);
  if (shNode == d->SubjectHierarchyNode)
  {
    return;
  }
  if (d->SubjectHierarchyNode)
  {
    d->SubjectHierarchyNode->RemoveObserver(d->CallBack);
  }
  d->SubjectHierarchyNode = shNode;
  // The old scene row goes first. rebuildFromSubjectHierarchy keeps a scene row whose ID matches,
  // and the scene IDs of two nodes can be equal, so without this the old row could be carried
  // over.
  this->removeRows(0, this->rowCount());
  this->rebuildFromSubjectHierarchy();
  if (!shNode)
  {
    return;
  }
  // Before the removals, after everything else: the model takes its rows
  // apart before anybody reacts to a coming removal, and mirrors the other
  // changes once the observers at the default priority (the plug-in handler
  // choosing the owner of an added item among them) have done their work.
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemAddedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemAboutToBeRemovedEvent, d->CallBack, 10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemRemovedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemModifiedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemTransformModifiedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemDisplayModifiedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemUIDAddedEvent, d->CallBack, -10.0);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemChildrenReorderedEvent, d->CallBack, -10.0);
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qKSDLSubjectHierarchyModel::subjectHierarchyNode() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->SubjectHierarchyNode;
}

//-----------------------------------------------------------------------------
// Columns
//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyModel::nameColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->NameColumn;
}

void qKSDLSubjectHierarchyModel::setNameColumn(int column)
{
  // The column setters work alike: a negative number switches the column off, and
  // updateColumnCount brings the rows in line with the new layout. Nothing here checks whether two
  // columns were given the same number.
  Q_D(qKSDLSubjectHierarchyModel);
  d->NameColumn = column;
  this->updateColumnCount();
}

int qKSDLSubjectHierarchyModel::descriptionColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->DescriptionColumn;
}

void qKSDLSubjectHierarchyModel::setDescriptionColumn(int column)
{
  Q_D(qKSDLSubjectHierarchyModel);
  d->DescriptionColumn = column;
  this->updateColumnCount();
}

int qKSDLSubjectHierarchyModel::visibilityColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->VisibilityColumn;
}

void qKSDLSubjectHierarchyModel::setVisibilityColumn(int column)
{
  Q_D(qKSDLSubjectHierarchyModel);
  d->VisibilityColumn = column;
  this->updateColumnCount();
}

int qKSDLSubjectHierarchyModel::colorColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->ColorColumn;
}

void qKSDLSubjectHierarchyModel::setColorColumn(int column)
{
  Q_D(qKSDLSubjectHierarchyModel);
  d->ColorColumn = column;
  this->updateColumnCount();
}

int qKSDLSubjectHierarchyModel::transformColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->TransformColumn;
}

void qKSDLSubjectHierarchyModel::setTransformColumn(int column)
{
  Q_D(qKSDLSubjectHierarchyModel);
  d->TransformColumn = column;
  this->updateColumnCount();
}

int qKSDLSubjectHierarchyModel::idColumn() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->IDColumn;
}

void qKSDLSubjectHierarchyModel::setIDColumn(int column)
{
  Q_D(qKSDLSubjectHierarchyModel);
  d->IDColumn = column;
  this->updateColumnCount();
}

//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyModel::maxColumnId() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  // The result is -1 when every column is switched off. updateColumnCount then asks for zero
  // columns, and subjectHierarchySceneItem reports that there is no scene item.
  return std::max(
    { d->NameColumn, d->DescriptionColumn, d->VisibilityColumn, d->ColorColumn, d->TransformColumn, d->IDColumn });
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateColumnCount()
{
  // Called after any column was given another number. With the layout from init() the highest
  // number is 5 and there are 6 columns. Switching off the ID column makes it 4 and 5, so the rows
  // are rebuilt; swapping color and transform leaves 6, and refilling the cells is enough.
  Q_D(qKSDLSubjectHierarchyModel);
  const int oldColumnCount = this->columnCount();
  const int newColumnCount = this->maxColumnId() + 1;
  this->setColumnCount(newColumnCount);
  // Rows below the scene item have as many cells as the scene item has
  // columns: a new column count needs new rows.
  if (oldColumnCount == 0 || oldColumnCount != newColumnCount)
  {
    this->rebuildFromSubjectHierarchy();
    return;
  }
  if (!d->SubjectHierarchyNode)
  {
    return;
  }
  std::vector<vtkIdType> items;
  // The last argument asks for the complete branch, not just for the direct children, so nested
  // items are refilled as well.
  d->SubjectHierarchyNode->GetItemChildren(d->SubjectHierarchyNode->GetSceneItemID(), items, true);
  for (vtkIdType itemID : items)
  {
    this->updateModelItems(itemID);
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::noneEnabled() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->NoneEnabled;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::setNoneEnabled(bool enable)
{
  // Needs a full rebuild, because the "None" row shifts the rows of the top-level items by one.
  Q_D(qKSDLSubjectHierarchyModel);
  if (d->NoneEnabled == enable)
  {
    return;
  }
  d->NoneEnabled = enable;
  this->rebuildFromSubjectHierarchy();
}

//-----------------------------------------------------------------------------
QString qKSDLSubjectHierarchyModel::noneDisplay() const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  return d->NoneDisplay;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::setNoneDisplay(const QString& displayName)
{
  // Changes the text in place, without a rebuild. While "None" is disabled the text is just
  // stored, and createNoneRow picks it up once the row is wanted.
  Q_D(qKSDLSubjectHierarchyModel);
  if (d->NoneDisplay == displayName)
  {
    return;
  }
  d->NoneDisplay = displayName;
  QStandardItem* sceneItem = this->subjectHierarchySceneItem();
  if (d->NoneEnabled && sceneItem && d->NameColumn >= 0)
  {
    // Row 0 below the scene item is the "None" row whenever it is enabled; noneRowOffset keeps the
    // other rows below it.
    if (QStandardItem* noneItem = sceneItem->child(0, d->NameColumn))
    {
      noneItem->setText(displayName);
    }
  }
}

//-----------------------------------------------------------------------------
// Look-up
//-----------------------------------------------------------------------------
QStandardItem* qKSDLSubjectHierarchyModel::subjectHierarchySceneItem() const
{
  // Searches the top-level rows for the scene's ID. It cannot use indexFromSubjectHierarchyItem,
  // whose fallback search starts at the item returned here.
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode || this->maxColumnId() == -1)
  {
    return nullptr;
  }
  const qlonglong sceneItemID = d->SubjectHierarchyNode->GetSceneItemID();
  QStandardItem* root = this->invisibleRootItem();
  for (int row = 0; row < root->rowCount(); ++row)
  {
    QStandardItem* item = root->child(row, 0);
    if (!item)
    {
      continue;
    }
    const QVariant id = item->data(ItemIdRole);
    if (id.isValid() && id.toLongLong() == sceneItemID)
    {
      return item;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLSubjectHierarchyModel::subjectHierarchySceneIndex() const
{
  QStandardItem* sceneItem = this->subjectHierarchySceneItem();
  return sceneItem ? sceneItem->index() : QModelIndex();
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyModel::subjectHierarchyItemFromItem(QStandardItem* item) const
{
  // Works for a cell in any column, since the ID is written to every cell of an item's row. The
  // "None" row and the side cells of the scene row have none and give INVALID_ITEM_ID.
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!item || !d->SubjectHierarchyNode)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  const QVariant id = item->data(ItemIdRole);
  // IDs are stored as qlonglong, because the width of vtkIdType depends on how VTK was built; the
  // cast brings back the ID type.
  return id.isValid() ? static_cast<vtkIdType>(id.toLongLong()) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyModel::subjectHierarchyItemFromIndex(const QModelIndex& index) const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  // An index of another model, such as a proxy in front of this one, is refused: its row numbers
  // would mean something else here. Callers have to map it to this model first.
  if (!index.isValid() || index.model() != this || !d->SubjectHierarchyNode)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  // Read through the index: asking for the item of an empty cell would create one.
  const QVariant id = index.data(ItemIdRole);
  return id.isValid() ? static_cast<vtkIdType>(id.toLongLong()) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLSubjectHierarchyModel::indexFromSubjectHierarchyItem(vtkIdType itemID, int column) const
{
  // Looks in the cache first and checks the answer before trusting it. No entry means that the
  // item has no row. An entry with an invalid index or the wrong ID leads to a search of the tree,
  // whose result repairs the cache or removes the entry. This is why insertions make an empty
  // entry before the row goes in.
  Q_D(const qKSDLSubjectHierarchyModel);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return QModelIndex();
  }
  auto cached = d->IndexCache.find(itemID);
  if (cached == d->IndexCache.end())
  {
    // Never inserted: not in the model.
    return QModelIndex();
  }
  QModelIndex itemIndex;
  // A persistent index follows its row through insertions and removals of others, but turns
  // invalid when the row itself is taken out. The comparison of the IDs catches an entry that
  // points to some other item.
  if (cached.value().isValid() && cached.value().data(ItemIdRole).toLongLong() == itemID)
  {
    itemIndex = cached.value();
  }
  else
  {
    // The row moved or went: search the tree.
    const QModelIndex sceneIndex = this->subjectHierarchySceneIndex();
    // One hit is enough, because an item has a single row. The search starts at the scene row and
    // descends from there, so a row outside the scene's branch would not be found.
    const QModelIndexList hits = sceneIndex.isValid()
                                   ? this->match(sceneIndex, ItemIdRole, QVariant(static_cast<qlonglong>(itemID)), 1,
                                       Qt::MatchExactly | Qt::MatchRecursive)
                                   : QModelIndexList();
    if (hits.isEmpty())
    {
      d->IndexCache.remove(itemID);
      return QModelIndex();
    }
    itemIndex = hits.first().sibling(hits.first().row(), 0);
    d->IndexCache[itemID] = QPersistentModelIndex(itemIndex);
  }
  if (column == 0)
  {
    return itemIndex;
  }
  // A column number past the last one is reported as an error. A negative one passes this test,
  // and index() answers it with an invalid index.
  if (column < this->columnCount(itemIndex.parent()))
  {
    return this->index(itemIndex.row(), column, itemIndex.parent());
  }
  qCritical("%s: Invalid column %d", Q_FUNC_INFO, column);
  return QModelIndex();
}

//-----------------------------------------------------------------------------
QStandardItem* qKSDLSubjectHierarchyModel::itemFromSubjectHierarchyItem(vtkIdType itemID, int column) const
{
  const QModelIndex index = this->indexFromSubjectHierarchyItem(itemID, column);
  if (!index.isValid())
  {
    return nullptr;
  }
  // The parent's child, not itemFromIndex(), which would fill an empty cell.
  QStandardItem* parentItem =
    index.parent().isValid() ? this->itemFromIndex(index.parent()) : this->invisibleRootItem();
  return parentItem ? parentItem->child(index.row(), index.column()) : nullptr;
}

//-----------------------------------------------------------------------------
QModelIndexList qKSDLSubjectHierarchyModel::indexes(vtkIdType itemID) const
{
  QModelIndexList result;
  // The index cache checks the row's item ID and searches the tree when the
  // cached row went stale, so the row found is the item's row.
  const QModelIndex itemIndex = this->indexFromSubjectHierarchyItem(itemID, 0);
  if (!itemIndex.isValid())
  {
    return result;
  }
  // Counts the columns of the parent, since the row is made of the parent's cells. The result is
  // ordered by column and is empty for an item without a row.
  const int columns = this->columnCount(itemIndex.parent());
  for (int column = 0; column < columns; ++column)
  {
    result << this->index(itemIndex.row(), column, itemIndex.parent());
  }
  return result;
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------
vtkIdType qKSDLSubjectHierarchyModel::parentSubjectHierarchyItem(vtkIdType itemID) const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  return d->SubjectHierarchyNode->GetItemParent(itemID);
}

//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyModel::subjectHierarchyItemIndex(vtkIdType itemID) const
{
  // Gives the row where the item belongs according to the node, which can differ from the row
  // where it stands now. Comparing the two, or moving to this one, is how rows follow the
  // hierarchy.
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return -1;
  }
  const int position = d->SubjectHierarchyNode->GetItemPositionUnderParent(itemID);
  // A negative position is handed on without the offset. Adding 1 to -1 would give 0, a valid row,
  // and callers could no longer tell that there is no position.
  if (position < 0)
  {
    return position;
  }
  return position + d->noneRowOffset(d->SubjectHierarchyNode->GetItemParent(itemID));
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::canBeAChild(vtkIdType itemID) const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  // The scene item is the root and stays where it is, so it can be neither dragged nor moved.
  return itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && itemID != d->SubjectHierarchyNode->GetSceneItemID();
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::canBeAParent(vtkIdType itemID) const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  // Any item can take children, the scene item among them.
  return itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::isAncestorItem(vtkIdType child, vtkIdType ancestor) const
{
  Q_D(const qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  // Climbs from the child towards the root. The child itself is tested first, so an item counts as
  // its own ancestor, which also rules out dropping an item onto itself where this test is used.
  if (child == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return false;
  }
  // Bounded by the number of items, so a broken tree cannot loop forever.
  int steps = d->SubjectHierarchyNode->GetNumberOfItems() + 1;
  for (vtkIdType id = child; id != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && steps-- > 0;
       id = d->SubjectHierarchyNode->GetItemParent(id))
  {
    if (id == ancestor)
    {
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::isAffiliatedItem(vtkIdType itemA, vtkIdType itemB) const
{
  // True if one item lies on the other's path to the root, in either direction, and for an item
  // paired with itself. Siblings are not affiliated.
  return this->isAncestorItem(itemA, itemB) || this->isAncestorItem(itemB, itemA);
}

//-----------------------------------------------------------------------------
// Building and refreshing
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::rebuildFromSubjectHierarchy()
{
  // Brings the rows in line with the node from scratch. The row of the scene item is reused when
  // its ID matches, and everything below it is built anew. Used whenever single updates cannot be
  // relied on: after a new node, a change of columns, an import or a batch.
  Q_D(qKSDLSubjectHierarchyModel);
  // The cached indexes point to rows that are about to go; cacheSubtree fills the cache again at
  // the end.
  d->IndexCache.clear();
  // Enabled but without the drop flag, so nothing can be dropped next to the scene item, outside
  // the hierarchy.
  this->invisibleRootItem()->setFlags(Qt::ItemIsEnabled);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    this->removeRows(0, this->rowCount());
    return;
  }
  const vtkIdType sceneItemID = shNode->GetSceneItemID();
  QStandardItem* sceneItem = this->subjectHierarchySceneItem();
  // Keeping the scene row also keeps valid the indexes that a view holds to it, for instance as
  // its root.
  if (sceneItem)
  {
    sceneItem->setData(QVariant(static_cast<qlonglong>(sceneItemID)), ItemIdRole);
    d->IndexCache[sceneItemID] = QPersistentModelIndex(sceneItem->index());
  }
  else if (this->columnCount() > 0)
  {
    // Rows of another scene item would stay behind the new one.
    this->removeRows(0, this->rowCount());
    QList<QStandardItem*> sceneRow;
    sceneItem = new QStandardItem();
    sceneItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    sceneItem->setText("Scene");
    sceneItem->setData(QVariant(static_cast<qlonglong>(sceneItemID)), ItemIdRole);
    sceneItem->setColumnCount(this->columnCount());
    sceneRow << sceneItem;
    for (int column = 1; column < this->columnCount(); ++column)
    {
      QStandardItem* item = new QStandardItem();
      item->setFlags(Qt::NoItemFlags);
      sceneRow << item;
    }
    // The empty entry makes look-ups during insertRow search the tree. Without any entry they
    // would take the scene item for absent.
    d->IndexCache[sceneItemID] = QPersistentModelIndex();
    this->insertRow(0, sceneRow);
    d->IndexCache[sceneItemID] = QPersistentModelIndex(sceneItem->index());
  }
  // Looked up again in the way that the other methods find it, so a scene row that they could not
  // find is noticed here.
  sceneItem = this->subjectHierarchySceneItem();
  if (!sceneItem)
  {
    qCritical("%s: Failed to create subject hierarchy scene item", Q_FUNC_INFO);
    return;
  }

  sceneItem->removeRows(0, sceneItem->rowCount());
  if (d->NoneEnabled)
  {
    sceneItem->insertRow(0, d->createNoneRow());
  }

  // The rows are built while they are not yet in the model (no signals, no
  // index bookkeeping per row); each top-level branch then enters the model
  // at once. Parents come before their children in the node's order, so
  // appending gives every row its place.
  std::vector<vtkIdType> items;
  shNode->GetItemChildren(sceneItemID, items, true);
  // Leads from an ID to the first cell of a row that is not in the model yet, where the index
  // cache cannot help.
  QHash<vtkIdType, QStandardItem*> built;
  built.reserve(static_cast<int>(items.size()) + 1);
  QList<QList<QStandardItem*>> topLevelRows;
  const int columns = this->columnCount();
  for (vtkIdType itemID : items)
  {
    QList<QStandardItem*> row;
    for (int column = 0; column < columns; ++column)
    {
      QStandardItem* item = new QStandardItem();
      this->updateItemFromSubjectHierarchyItem(item, itemID, column);
      row << item;
    }
    built.insert(itemID, row.first());
    const vtkIdType parentID = shNode->GetItemParent(itemID);
    // The scene item is not in the hash, so a missing parent marks a top-level item. For F, its
    // child G and then H, G is appended to F while both are still detached, and only the rows of F
    // and H are inserted into the model.
    QStandardItem* parentItem = built.value(parentID, nullptr);
    if (parentItem)
    {
      parentItem->setColumnCount(columns);
      parentItem->appendRow(row);
    }
    else
    {
      topLevelRows << row;
    }
  }
  for (const QList<QStandardItem*>& row : topLevelRows)
  {
    sceneItem->appendRow(row);
  }
  // Indexes exist only for cells that are in the model, so caching has to wait until the branches
  // are in.
  d->cacheSubtree(sceneItem);

  // The name cells ask the views to expand or collapse now that every row is
  // in the model.
  if (d->NameColumn >= 0)
  {
    for (vtkIdType itemID : items)
    {
      if (QStandardItem* nameItem = this->itemFromSubjectHierarchyItem(itemID, d->NameColumn))
      {
        this->updateItemDataFromSubjectHierarchyItem(nameItem, itemID, d->NameColumn);
      }
    }
  }
  emit subjectHierarchyUpdated();
}

//-----------------------------------------------------------------------------
QStandardItem* qKSDLSubjectHierarchyModel::insertSubjectHierarchyItem(vtkIdType itemID)
{
  // Works out where the row belongs from the item's place among its siblings. With "None" enabled,
  // a top-level item at position 0 goes to row 1; one at position 3, whose previous sibling stands
  // in row 3, goes to row 4. If that sibling has no row, the new one is appended.
  Q_D(qKSDLSubjectHierarchyModel);
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return nullptr;
  }
  // Right after the row of the previous sibling when that one is shown; the
  // first child goes first (below the "None" row); otherwise appended.
  int row = -1;
  const vtkIdType parentID = d->SubjectHierarchyNode->GetItemParent(itemID);
  const int position = d->SubjectHierarchyNode->GetItemPositionUnderParent(itemID);
  if (position == 0)
  {
    row = d->noneRowOffset(parentID);
  }
  else if (position >= 1)
  {
    const vtkIdType previous = d->SubjectHierarchyNode->GetItemByPositionUnderParent(parentID, position - 1);
    if (QStandardItem* previousItem = this->itemFromSubjectHierarchyItem(previous))
    {
      row = previousItem->row() + 1;
    }
  }
  return d->insertSubjectHierarchyItem(itemID, row);
}

//-----------------------------------------------------------------------------
QStandardItem* qKSDLSubjectHierarchyModel::insertSubjectHierarchyItem(vtkIdType itemID, QStandardItem* parent, int row)
{
  // Creates and fills the cells before the row enters the model, so views meet a complete row and
  // not a sequence of changes. The parent takes ownership of the cells. Callers have to make sure
  // that the item has no row yet, as no check is made here.
  Q_D(qKSDLSubjectHierarchyModel);
  if (!parent)
  {
    qCritical("%s: Invalid parent to inserted subject hierarchy item with ID %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return nullptr;
  }
  QList<QStandardItem*> items;
  for (int column = 0; column < this->columnCount(); ++column)
  {
    QStandardItem* item = new QStandardItem();
    this->updateItemFromSubjectHierarchyItem(item, itemID, column);
    items << item;
  }
  if (items.isEmpty())
  {
    return nullptr;
  }
  // Look-ups made while the row goes in fall back to searching.
  d->IndexCache[itemID] = QPersistentModelIndex();
  // A parent without children may have fewer columns than the new row has cells.
  if (parent->columnCount() < items.size())
  {
    parent->setColumnCount(items.size());
  }
  if (row < 0 || row > parent->rowCount())
  {
    parent->appendRow(items);
  }
  else
  {
    parent->insertRow(row, items);
  }
  d->IndexCache[itemID] = QPersistentModelIndex(items.first()->index());
  // The parent may have just received its first child, which turns its transform cell into one
  // that applies to children.
  d->updateTransformCell(parent);
  return items.first();
}

//-----------------------------------------------------------------------------
QFlags<Qt::ItemFlag> qKSDLSubjectHierarchyModel::subjectHierarchyItemFlags(vtkIdType itemID, int column) const
{
  // Builds the flags from the column and from the item's place in the hierarchy. Without a node
  // the result is a cell that can be selected but not edited, dragged or dropped onto.
  Q_D(const qKSDLSubjectHierarchyModel);
  QFlags<Qt::ItemFlag> flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return flags;
  }
  // Names and descriptions can be typed in directly; cells of other columns do not open an editor.
  if (column == d->NameColumn || column == d->DescriptionColumn)
  {
    flags |= Qt::ItemIsEditable;
  }
  if (this->canBeAChild(itemID))
  {
    flags |= Qt::ItemIsDragEnabled;
  }
  if (this->canBeAParent(itemID) || shNode->HasItemAttribute(itemID, VirtualBranchAttribute))
  {
    flags |= Qt::ItemIsDropEnabled;
  }
  // Nothing can be dropped onto an item inside a virtual branch.
  const vtkIdType parentID = shNode->GetItemParent(itemID);
  // Looks at the parent, so the branch item itself keeps its drop flag. If V carries the attribute
  // and C is its child, a row can be dropped onto V but not onto C.
  if (parentID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID &&
      shNode->HasItemAttribute(parentID, VirtualBranchAttribute))
  {
    flags &= ~Qt::ItemIsDropEnabled;
  }
  return flags;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateItemFromSubjectHierarchyItem(QStandardItem* item, vtkIdType itemID, int column)
{
  // Refills one cell and then lets the whole row follow the item's parent. It serves both cells
  // that are still detached and cells in the model; the move and the parent look-up apply to the
  // latter.
  Q_D(qKSDLSubjectHierarchyModel);
  if (!item || isExtraItem(item))
  {
    return;
  }
  // Zero opens the count of changes for this refill and -1 closes it below. In between, changes
  // are collected instead of being handled one at a time.
  d->ItemChangedCount = 0;
  item->setFlags(this->subjectHierarchyItemFlags(itemID, column));
  // The ID is bookkeeping and not a change that anyone should react to, so the model stays silent
  // while it is written. The previous state is restored instead of a plain false, in case a caller
  // was already blocking signals.
  const bool wasBlocking = this->blockSignals(true);
  item->setData(QVariant(static_cast<qlonglong>(itemID)), ItemIdRole);
  this->blockSignals(wasBlocking);
  this->updateItemDataFromSubjectHierarchyItem(item, itemID, column);
  const int changeCount = d->ItemChangedCount;
  d->ItemChangedCount = -1;

  // The row follows the item's parent in the hierarchy.
  if (d->SubjectHierarchyNode && this->canBeAChild(itemID) && item->model() == this)
  {
    QStandardItem* parentItem = item->parent();
    QStandardItem* newParentItem = this->itemFromSubjectHierarchyItem(d->SubjectHierarchyNode->GetItemParent(itemID));
    if (!newParentItem)
    {
      newParentItem = this->subjectHierarchySceneItem();
    }
    // Compares the parents only. A different order under the same parent is left to
    // onSubjectHierarchyItemChildrenReordered.
    if (parentItem && newParentItem && parentItem != newParentItem)
    {
      d->moveRow(item, newParentItem, this->subjectHierarchyItemIndex(itemID));
    }
  }
  // However many changes the refill made, one call follows, and it comes after the row has reached
  // its place.
  if (changeCount > 0)
  {
    this->onItemChanged(item);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateItemDataFromSubjectHierarchyItem(QStandardItem* item, vtkIdType itemID,
  int column)
{
  // Fills one cell with what its column shows; columns that match no branch are left as they are.
  // It does not move rows or touch flags and IDs, which updateItemFromSubjectHierarchyItem does.
  // Values are compared before writing where a needless change signal would be costly.
  Q_D(qKSDLSubjectHierarchyModel);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  if (!item)
  {
    qCritical("%s: Invalid item", Q_FUNC_INFO);
    return;
  }
  // The scene row got its text when it was created and has no owner plug-in to ask.
  if (itemID == shNode->GetSceneItemID())
  {
    return;
  }
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  const std::string ownerPluginName = shNode->GetItemOwnerPluginName(itemID);
  // An item can be added before a plug-in has claimed it. It shows its plain name and the unknown
  // icon until a later event refills the row.
  if (ownerPluginName.empty())
  {
    qDebug("%s: No owner plugin for subject hierarchy item '%s'", Q_FUNC_INFO, shNode->GetItemName(itemID).c_str());
    if (column == d->NameColumn)
    {
      item->setText(QString::fromStdString(shNode->GetItemName(itemID)));
      setIconIfChanged(item, d->UnknownIcon);
    }
    if (column == d->IDColumn && dataNode)
    {
      item->setText(QString::fromUtf8(dataNode->GetID() ? dataNode->GetID() : ""));
    }
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* ownerPlugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->getOwnerPluginForSubjectHierarchyItem(itemID);
  // Differs from the case above: an owner is recorded, but no plug-in object could be found for
  // it. The warning icon and the tooltip make that visible.
  if (!ownerPlugin)
  {
    if (column == d->NameColumn)
    {
      item->setText(d->subjectHierarchyItemName(itemID));
      item->setToolTip(tr("No subject hierarchy role assigned! Please report error"));
      setIconIfChanged(item, d->WarningIcon);
    }
    return;
  }

  if (column == d->NameColumn)
  {
    item->setText(ownerPlugin->displayedItemName(itemID));
    item->setToolTip(ownerPlugin->tooltip(itemID));
    const QIcon icon = ownerPlugin->icon(itemID);
    setIconIfChanged(item, icon.isNull() ? d->UnknownIcon : icon);
    // Whether a branch is open is kept in the hierarchy node. The model cannot open branches
    // itself, so it asks the views to follow.
    if (shNode->GetItemExpanded(itemID))
    {
      emit requestExpandItem(itemID);
    }
    else
    {
      emit requestCollapseItem(itemID);
    }
  }
  if (column == d->DescriptionColumn && dataNode)
  {
    item->setText(QString::fromUtf8(dataNode->GetDescription() ? dataNode->GetDescription() : ""));
  }
  if (column == d->IDColumn && dataNode)
  {
    item->setText(QString::fromUtf8(dataNode->GetID() ? dataNode->GetID() : ""));
  }
  if (column == d->VisibilityColumn)
  {
    const int visible = ownerPlugin->getDisplayVisibility(itemID);
    const QIcon icon = ownerPlugin->visibilityIcon(visible);
    bool parentsVisible = true;
    const vtkIdType sceneItemID = shNode->GetSceneItemID();
    // Bounds the climb by the number of items, so a cycle among the parents cannot keep it
    // running.
    int steps = shNode->GetNumberOfItems();
    for (vtkIdType ancestor = shNode->GetItemParent(itemID);
         ancestor != sceneItemID && ancestor != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && steps-- > 0;
         ancestor = shNode->GetItemParent(ancestor))
    {
      qTarnelSubjectHierarchyAbstractPlugin* ancestorPlugin = d->ownerPlugin(ancestor);
      // One hidden ancestor is enough, so the climb stops there. Ancestors without a plug-in are
      // taken as visible, and the scene item is not asked.
      if (ancestorPlugin && ancestorPlugin->getDisplayVisibility(ancestor) == 0)
      {
        parentsVisible = false;
        break;
      }
    }
    const QVariant oldVisible = item->data(VisibilityStateRole);
    const QVariant oldParentsVisible = item->data(ParentsVisibleRole);
    // Rewriting unchanged values would send change signals for each refill, and these are
    // frequent. An unset role means the first fill, which always writes.
    if (!oldVisible.isValid() || !oldParentsVisible.isValid() || oldVisible.toInt() != visible ||
        oldParentsVisible.toBool() != parentsVisible)
    {
      item->setData(visible, VisibilityStateRole);
      item->setData(parentsVisible, ParentsVisibleRole);
      if (!icon.isNull())
      {
        QIcon shown = icon;
        if (!parentsVisible)
        {
          // Example: an item that is visible itself inside a hidden folder has parentsVisible
          // false, so it gets the variant for hidden parents if its plug-in supplies one, and its
          // normal icon otherwise.
          const QIcon parentHidden = ownerPlugin->visibilityIconWithParentHidden(visible);
          if (!parentHidden.isNull())
          {
            shown = parentHidden;
          }
        }
        item->setData(shown, VisibilityIconRole);
      }
    }
  }
  if (column == d->ColorColumn)
  {
    // The plug-in returns the displayed color and fills in the metadata next to it. The Has...
    // flags tell which parts it filled, and only those are written to the cell.
    qTarnelTerminologyMetadata metadata;
    const QColor color = ownerPlugin->getDisplayColor(itemID, metadata);
    if (metadata.HasTerminologyEntry)
    {
      item->setData(metadata.TerminologyEntry, TerminologyEntryRole);
    }
    if (metadata.HasDefaultTerminologyEntry)
    {
      item->setData(metadata.DefaultTerminologyEntry, DefaultTerminologyEntryRole);
    }
    if (metadata.HasName)
    {
      item->setData(metadata.Name, TerminologyNameRole);
    }
    if (metadata.HasNameAutoGenerated)
    {
      item->setData(metadata.NameAutoGenerated, NameAutoUpdateRole);
    }
    if (metadata.HasColorAutoGenerated)
    {
      item->setData(metadata.ColorAutoGenerated, ColorAutoUpdateRole);
    }
    // Falls back to the displayed color when the metadata brings no valid one, so this role is set
    // either way.
    item->setData(metadata.HasColor && metadata.Color.isValid() ? metadata.Color : color, MetadataColorRole);
    item->setData(color, DisplayColorRole);
    // The tooltip describes the item's terminology entry.
    // (An empty entry text describes nothing: no entry object is made for it.)
    const QString entryText = item->data(TerminologyEntryRole).toString();
    QString tooltip;
    if (!entryText.isEmpty())
    {
      vtkNew<vtkTarnelTerminologyEntry> entry;
      if (vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(entryText.toUtf8().constData(), entry))
      {
        tooltip =
          QString::fromUtf8(vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(entry).c_str());
      }
    }
    // Set even when it is empty, which removes the text of an entry that no longer applies.
    item->setToolTip(tooltip);
  }
  if (column == d->TransformColumn)
  {
    // Written on the first fill only; writing it again would announce a change at every refill.
    if (item->data(Qt::WhatsThisRole).toString().isEmpty())
    {
      item->setData(QString(TransformMarker), Qt::WhatsThisRole);
    }
    QIcon icon;
    QString tooltip;
    // Null for an item without a data node, such as a folder, and for nodes that cannot carry a
    // transform. Both take the else branch below.
    vtkKSDLTransformableNode* transformableNode = vtkKSDLTransformableNode::SafeDownCast(dataNode);
    if (transformableNode)
    {
      icon = d->NoTransformIcon;
      vtkKSDLTransformNode* parentTransform = transformableNode->GetParentTransformNode();
      // An empty ID is stored when no transform applies, so the role does not keep naming a
      // transform that was taken off.
      item->setData(parentTransform && parentTransform->GetID() ? QString::fromUtf8(parentTransform->GetID())
                                                                : QString(),
        TransformNodeIdRole);
      if (parentTransform)
      {
        // Both values go into one arg() call, so a transform name that contains "%2" is shown as
        // it is. A transform named Reg with ID T5 gives "Reg (T5)".
        tooltip = tr("%1 (%2)").arg(QString::fromUtf8(parentTransform->GetName() ? parentTransform->GetName() : ""),
          QString::fromUtf8(parentTransform->GetID() ? parentTransform->GetID() : ""));
        icon = parentTransform->IsLinear() ? d->LinearTransformIcon : d->DeformableTransformIcon;
      }
    }
    else
    {
      // Only transformable nodes have a transform of their own; a transform
      // chosen for a branch (or a choice that was cancelled) is not kept here.
      if (!item->data(TransformNodeIdRole).toString().isEmpty())
      {
        item->setData(QString(), TransformNodeIdRole);
      }
      // Counts direct children. That is why adding, removing and moving rows refresh the transform
      // cells of the parents: the first child brings the folder icon, and losing the last one
      // takes it away.
      if (shNode->GetNumberOfItemChildren(itemID, false) > 0)
      {
        icon = d->FolderTransformIcon;
        tooltip = tr("Apply transform to children");
      }
      else
      {
        tooltip = tr("This node is not transformable");
      }
    }
    item->setToolTip(tooltip);
    setIconIfChanged(item, icon);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateModelItems(vtkIdType itemID)
{
  // Refills the cells of an item's row, column by column. An item without a row has no cells, so
  // the loop does not run. In a batch the refill is skipped, because the rebuild at its end would
  // repeat the work.
  Q_D(qKSDLSubjectHierarchyModel);
  if (d->isBatchProcessing())
  {
    return;
  }
  // Persistent indexes, because filling one cell can shift other rows or move this one while the
  // loop is still running.
  QList<QPersistentModelIndex> cells;
  for (const QModelIndex& index : this->indexes(itemID))
  {
    cells << QPersistentModelIndex(index);
  }
  for (int i = 0; i < cells.size(); ++i)
  {
    const QModelIndex index = cells[i];
    QStandardItem* parentItem =
      index.parent().isValid() ? this->itemFromIndex(index.parent()) : this->invisibleRootItem();
    QStandardItem* item = parentItem ? parentItem->child(index.row(), index.column()) : nullptr;
    if (!item)
    {
      continue;
    }
    const int row = item->row();
    this->updateItemFromSubjectHierarchyItem(item, itemID, item->column());
    // True in the usual case: the cell is still in the same row of the same parent, and the
    // collected indexes remain good.
    if (item->model() == this && item->row() == row &&
        (item->parent() ? item->parent() : this->invisibleRootItem()) == parentItem)
    {
      continue;
    }
    // The refill moved the row.
    QList<QPersistentModelIndex> movedCells;
    // Taking the row out invalidated its persistent indexes, so they are collected again from the
    // new place. The loop goes on with the next column: if filling column 0 moved the row, column
    // 1 is read from the new list.
    for (const QModelIndex& movedIndex : this->indexes(itemID))
    {
      movedCells << QPersistentModelIndex(movedIndex);
    }
    if (movedCells.size() != cells.size())
    {
      qCritical("%s: Index mismatch", Q_FUNC_INFO);
      return;
    }
    cells = movedCells;
  }
}

//-----------------------------------------------------------------------------
// Events
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  // Entry point for the callback command, which VTK calls as a plain function. The model comes
  // back from the client data set in init(). The handlers are ordinary methods of the model, so
  // the switch is the one place that links an event to its reaction.
  qKSDLSubjectHierarchyModel* self = reinterpret_cast<qKSDLSubjectHierarchyModel*>(clientData);
  if (!caller || !self)
  {
    qCritical("%s: Invalid event parameters", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID =
    callData ? *reinterpret_cast<vtkIdType*>(callData) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  switch (event)
  {
    case vtkKSDL::SubjectHierarchyItemAddedEvent: self->onSubjectHierarchyItemAdded(itemID); break;
    case vtkKSDL::SubjectHierarchyItemAboutToBeRemovedEvent:
      self->onSubjectHierarchyItemAboutToBeRemoved(itemID);
      break;
    case vtkKSDL::SubjectHierarchyItemRemovedEvent: self->onSubjectHierarchyItemRemoved(itemID); break;
    // These three events can all change what the cells show, and each leads to a refill of the
    // complete row.
    case vtkKSDL::SubjectHierarchyItemModifiedEvent:
    case vtkKSDL::SubjectHierarchyItemTransformModifiedEvent:
    case vtkKSDL::SubjectHierarchyItemUIDAddedEvent: self->onSubjectHierarchyItemModified(itemID); break;
    case vtkKSDL::SubjectHierarchyItemDisplayModifiedEvent: self->onSubjectHierarchyItemDisplayModified(itemID); break;
    case vtkKSDL::SubjectHierarchyItemChildrenReorderedEvent:
      self->onSubjectHierarchyItemChildrenReordered(itemID);
      break;
    case vtkKSDL::SceneEndCloseEvent: self->onKSDLSceneClosed(vtkKSDLScene::SafeDownCast(caller)); break;
    case vtkKSDL::SceneEndImportEvent: self->onKSDLSceneImported(vtkKSDLScene::SafeDownCast(caller)); break;
    case vtkKSDL::SceneStartBatchProcessEvent:
      self->onKSDLSceneStartBatchProcess(vtkKSDLScene::SafeDownCast(caller));
      break;
    case vtkKSDL::SceneEndBatchProcessEvent:
      self->onKSDLSceneEndBatchProcess(vtkKSDLScene::SafeDownCast(caller));
      break;
    case vtkKSDL::SceneNodeRemovedEvent: self->onKSDLNodeRemoved(reinterpret_cast<vtkKSDLNode*>(callData)); break;
    default: break;
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemAdded(vtkIdType itemID)
{
  // Not held back during a batch, unlike refills and removals; the row made here is replaced when
  // the batch ends.
  this->insertSubjectHierarchyItem(itemID);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemAboutToBeRemoved(vtkIdType itemID)
{
  // First half of a removal, while the item still exists in the node. The item's row goes, and its
  // children's rows are set aside for onSubjectHierarchyItemRemoved, which learns their new parent
  // once the node has settled it.
  Q_D(qKSDLSubjectHierarchyModel);
  if (d->isUpdatingOrClosing())
  {
    return;
  }
  QStandardItem* item = this->itemFromSubjectHierarchyItem(itemID);
  if (!item)
  {
    return;
  }
  // The children's rows survive the removal; they go under the item's new
  // parent once it is gone.
  while (item->rowCount() > 0)
  {
    d->PendingOrphanRows << item->takeRow(0);
  }
  QStandardItem* parentItem = item->parent() ? item->parent() : this->invisibleRootItem();
  if (parentItem != this->invisibleRootItem())
  {
    // The parent's transform cell depends on its number of children, and the node still counts
    // this item. The ID is noted, and the cell is refilled after the removal.
    d->PendingTransformCellItems << this->subjectHierarchyItemFromItem(parentItem);
  }
  parentItem->removeRow(item->row());
  d->IndexCache.remove(itemID);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemRemoved(vtkIdType itemID)
{
  // Second half of a removal: refreshes the noted parents and puts the set-aside rows where the
  // node now has their items. The rows keep their cells and their branches and are not built
  // again.
  Q_D(qKSDLSubjectHierarchyModel);
  Q_UNUSED(itemID);
  if (d->isUpdatingOrClosing())
  {
    return;
  }
  // The lists are copied and emptied before any row goes in, so an event raised by the insertions
  // finds nothing that it could place a second time.
  const QList<QList<QStandardItem*>> orphans = d->PendingOrphanRows;
  d->PendingOrphanRows.clear();
  const QList<vtkIdType> parents = d->PendingTransformCellItems;
  d->PendingTransformCellItems.clear();
  for (vtkIdType parentID : parents)
  {
    d->updateTransformCell(parentID);
  }
  QStandardItem* sceneItem = this->subjectHierarchySceneItem();
  for (const QList<QStandardItem*>& cells : orphans)
  {
    QStandardItem* first = cells.isEmpty() ? nullptr : cells.first();
    if (!first || first->model())
    {
      continue; // already back in the model
    }
    if (!sceneItem || !d->SubjectHierarchyNode)
    {
      // These rows have neither a model nor a parent, so they are deleted here to avoid a leak.
      qDeleteAll(cells);
      continue;
    }
    const vtkIdType childID = this->subjectHierarchyItemFromItem(first);
    QStandardItem* newParentItem = this->itemFromSubjectHierarchyItem(d->SubjectHierarchyNode->GetItemParent(childID));
    // An orphan whose new parent has no row goes under the scene item, where it stays reachable.
    if (!newParentItem)
    {
      newParentItem = sceneItem;
    }
    int row = this->subjectHierarchyItemIndex(childID);
    // An unknown position, or one past the end because later siblings are not back yet, means
    // append.
    row = (row < 0 || row > newParentItem->rowCount()) ? newParentItem->rowCount() : row;
    newParentItem->insertRow(row, cells);
    // The rows lost their persistent indexes when they were taken out, so the entries of the
    // orphan and its branch are renewed.
    d->cacheSubtree(first);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemModified(vtkIdType itemID)
{
  // Refills the row and then, if the item's visibility state changed, the rows of its descendants
  // as well. The state is read from the cell before and after the refill, since the event does not
  // say what changed.
  Q_D(qKSDLSubjectHierarchyModel);
  auto readVisibility = [&](int& visible, bool& parentsVisible) {
    // The defaults stand for a cell that does not exist or was never filled. A first fill then
    // usually counts as a change and reaches the descendants.
    visible = -1;
    parentsVisible = true;
    if (QStandardItem* cell = this->itemFromSubjectHierarchyItem(itemID, d->VisibilityColumn))
    {
      const QVariant visibleValue = cell->data(VisibilityStateRole);
      const QVariant parentsValue = cell->data(ParentsVisibleRole);
      visible = visibleValue.isValid() ? visibleValue.toInt() : -1;
      parentsVisible = parentsValue.isValid() ? parentsValue.toBool() : true;
    }
  };
  int oldVisible = -1;
  bool oldParentsVisible = true;
  if (d->VisibilityColumn >= 0)
  {
    // Has to run before updateModelItems, which overwrites the stored state.
    readVisibility(oldVisible, oldParentsVisible);
  }
  this->updateModelItems(itemID);
  if (d->SubjectHierarchyNode && !d->isUpdatingOrClosing())
  {
    // An item given a parent outside the tree (the row placed by a drop or
    // already in place): the parent's transform cell follows its children.
    d->updateTransformCell(d->SubjectHierarchyNode->GetItemParent(itemID));
  }
  // In a batch updateModelItems returns without writing, so the two readings agree and the
  // descendants are left to the rebuild.
  if (d->VisibilityColumn >= 0 && d->SubjectHierarchyNode)
  {
    int newVisible = -1;
    bool newParentsVisible = true;
    readVisibility(newVisible, newParentsVisible);
    if (newVisible != oldVisible || newParentsVisible != oldParentsVisible)
    {
      // The descendants' parents-visible flags depend on this item.
      std::vector<vtkIdType> descendants;
      d->SubjectHierarchyNode->GetItemChildren(itemID, descendants, true);
      for (vtkIdType descendant : descendants)
      {
        this->updateModelItems(descendant);
      }
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemDisplayModified(vtkIdType itemID)
{
  // Refreshes the whole branch without comparing, because the visibility cell of a descendant also
  // shows whether its ancestors are visible.
  Q_D(qKSDLSubjectHierarchyModel);
  this->updateModelItems(itemID);
  if (!d->SubjectHierarchyNode)
  {
    return;
  }
  std::vector<vtkIdType> descendants;
  d->SubjectHierarchyNode->GetItemChildren(itemID, descendants, true);
  for (vtkIdType descendant : descendants)
  {
    this->updateModelItems(descendant);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onSubjectHierarchyItemChildrenReordered(vtkIdType itemID)
{
  // Brings the rows under one parent into the node's order. Rows are settled from the top down, so
  // a row once placed is not disturbed by later moves.
  Q_D(qKSDLSubjectHierarchyModel);
  if (d->isUpdatingOrClosing() || !d->SubjectHierarchyNode)
  {
    return;
  }
  QStandardItem* parentItem = this->itemFromSubjectHierarchyItem(itemID);
  if (!parentItem)
  {
    qWarning("%s: parent item not found by ID %lld", Q_FUNC_INFO, static_cast<long long>(itemID));
    return;
  }
  // Rows below the "None" row keep it first.
  const int offset = d->noneRowOffset(itemID);
  std::vector<vtkIdType> children;
  d->SubjectHierarchyNode->GetItemChildren(itemID, children, false);
  for (size_t i = 0; i < children.size(); ++i)
  {
    const int row = static_cast<int>(i) + offset;
    QStandardItem* childItem = this->itemFromSubjectHierarchyItem(children[i]);
    if (!childItem)
    {
      qWarning("%s: child item not found by ID %lld", Q_FUNC_INFO, static_cast<long long>(children[i]));
      continue;
    }
    QStandardItem* childParentItem = childItem->parent();
    if (!childParentItem)
    {
      qWarning("%s: parent not found of item ID %lld", Q_FUNC_INFO, static_cast<long long>(children[i]));
      continue;
    }
    // Rows already in place are not touched, which keeps the number of moves low. With None, A, B,
    // C and the node order C, A, B, C moves from row 3 to row 1; A and B are then in rows 2 and 3
    // as wanted, so a single move does it. A child that still hangs under another parent is
    // fetched in the same way.
    if (childParentItem != parentItem || childItem->row() != row)
    {
      d->moveRow(childItem, parentItem, row);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onKSDLSceneImported(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  // An import can bring many items at once, so the rows are rebuilt instead of being reconciled
  // one by one.
  this->rebuildFromSubjectHierarchy();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onKSDLSceneClosed(vtkKSDLScene* scene)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  if (!shNode)
  {
    qCritical("%s: No subject hierarchy node could be retrieved from the scene", Q_FUNC_INFO);
  }
  // Null is handed on as well: the model then drops its rows and stops observing the old node.
  this->setSubjectHierarchyNode(shNode);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onKSDLSceneStartBatchProcess(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  // Announces that the rows will be replaced, while they are still there. A listener can note its
  // selection now and restore it on subjectHierarchyUpdated, which the rebuild at the end of the
  // batch sends.
  emit subjectHierarchyAboutToBeUpdated();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onKSDLSceneEndBatchProcess(vtkKSDLScene* scene)
{
  Q_UNUSED(scene);
  // Catches up with what was skipped during the batch, such as refills, removals and reorderings.
  this->rebuildFromSubjectHierarchy();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onKSDLNodeRemoved(vtkKSDLNode* node)
{
  Q_D(qKSDLSubjectHierarchyModel);
  // While the scene closes its nodes go one after another; onKSDLSceneClosed settles which node to
  // show when that is over.
  if (!d->Scene || (d->Scene->GetStates() & vtkKSDL::CloseState))
  {
    return;
  }
  // Removing other nodes does not matter here, because their items send events of their own
  // through the hierarchy node. Losing the hierarchy node itself means that the model has to
  // change to the one the scene uses now.
  if (node && node->IsA("vtkKSDLSubjectHierarchyNode"))
  {
    vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(d->Scene);
    if (!shNode)
    {
      qCritical("%s: No subject hierarchy node could be retrieved from the scene", Q_FUNC_INFO);
    }
    this->setSubjectHierarchyNode(shNode);
  }
}
