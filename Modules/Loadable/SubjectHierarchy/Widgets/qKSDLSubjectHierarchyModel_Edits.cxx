// The edits of qKSDLSubjectHierarchyModel: drag and drop, and the changes of
// its items written back to the subject hierarchy.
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
#include <QMessageBox>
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

//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------
QMimeData* qKSDLSubjectHierarchyModel::mimeData(const QModelIndexList& indexes) const
{
  // The method is const, yet it records the state of the drag in the private object: onItemChanged
  // later compares edited cells with DraggedItemIDs, and delayedItemChanged works through that
  // list. Resetting first keeps the items of an earlier drag out of the new one.
  Q_D(const qKSDLSubjectHierarchyModel);
  d->DraggedItemIDs.clear();
  d->DropAccepted = false;
  d->DragData = nullptr;
  if (indexes.isEmpty())
  {
    return nullptr;
  }
  QModelIndexList cells;
  QList<QUrl> urls;
  for (const QModelIndex& index : indexes)
  {
    // The view may pass only some cells of a row, so the row is completed here. A dropped row with
    // missing cells would be skipped by delayedItemChanged. The contains() check keeps cells
    // unique: two selected cells of a row with six columns give six cells, not twelve.
    for (int column = 0; column < this->columnCount(index.parent()); ++column)
    {
      const QModelIndex cell = this->index(index.row(), column, index.parent());
      if (!cells.contains(cell))
      {
        cells << cell;
      }
    }
    // Only the first-column index of a row registers its item, so a fully selected row with six
    // indexes adds one ID and one URL. A row whose first column is not among the indexes adds
    // neither.
    if (index.column() == 0)
    {
      const vtkIdType itemID = this->subjectHierarchyItemFromIndex(index);
      d->DraggedItemIDs << itemID;
      urls << QUrl(QString("ksdl://scene/subjecthierarchy/item?id=%1").arg(itemID));
    }
  }
  QMimeData* data = this->Superclass::mimeData(cells);
  if (!data)
  {
    return nullptr;
  }
  data->setUrls(urls);
  // The drag owns the data and lets it go when the drag is over: a drag that
  // did not end in this model must not hold back later edits of its items.
  d->DragData = data;
  // Only the address is kept, as a key to tell which drag has ended. When QObject::destroyed is
  // emitted the QMimeData part of the object is already gone, so the pointer must not be used to
  // reach the data.
  const void* dataKey = data;
  qKSDLSubjectHierarchyModelPrivate* dPtr = const_cast<qKSDLSubjectHierarchyModelPrivate*>(d);
  QObject::connect(data, &QObject::destroyed, this, [dPtr, dataKey]() { dPtr->onDragDataReleased(dataKey); });
  return data;
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
  const QModelIndex& parent)
{
  Q_D(qKSDLSubjectHierarchyModel);
  Q_UNUSED(column);
  // Child rows hang below first-column items, so a drop on any other cell of a row is redirected
  // to the first cell of that row. For the same reason the column of the drop is ignored and 0 is
  // passed on; otherwise the dropped cells would land shifted to the right.
  const QModelIndex parentIndex = parent.model() ? parent.sibling(parent.row(), 0) : QModelIndex();
  const QModelIndex sceneIndex = this->subjectHierarchySceneIndex();
  // Row 0 means the gap above the first row. A drop directly on the parent arrives with row -1,
  // passes this test and is appended by the base class. The second half of the condition covers a
  // model that has no scene row yet, where both indexes are invalid.
  if (d->NoneEnabled && row == 0 && (parentIndex == sceneIndex || (!parentIndex.isValid() && !sceneIndex.isValid())))
  {
    // Nothing goes above the "None" row.
    return false;
  }
  // Read in delayedItemChanged, which asks the views to select the dragged items only when this
  // model took the drop.
  d->DropAccepted = true;
  return this->Superclass::dropMimeData(data, action, row, 0, parentIndex);
}

//-----------------------------------------------------------------------------
Qt::DropActions qKSDLSubjectHierarchyModel::supportedDropActions() const
{
  // With a move the view removes the source rows after the drop, so each item ends up with one row
  // again. A copy would leave two rows carrying the same item ID, and looking up a row by its ID
  // would be ambiguous.
  return Qt::MoveAction;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onItemChanged(QStandardItem* item)
{
  Q_D(qKSDLSubjectHierarchyModel);
  // A negative count means that no fill is in progress. From 0 upwards the change comes from the
  // model's own filling of cells; writing it back would send values just read from the hierarchy
  // to it again as if the user had edited them.
  if (d->ItemChangedCount >= 0)
  {
    // The model fills the cell itself.
    ++d->ItemChangedCount;
    return;
  }
  const vtkIdType itemID = this->subjectHierarchyItemFromItem(item);
  // A cell without an item ID has no counterpart in the hierarchy, so there is nothing to write
  // its change to.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // Only the cells of dragged items wait for the evaluation of their drop;
  // any other edit is written back at once.
  if (!d->DraggedItemIDs.contains(itemID))
  {
    this->updateSubjectHierarchyItemFromItem(itemID, item);
    return;
  }
  // A drop changes many cells, for example twelve for two rows of six columns, but needs a single
  // evaluation. The first change starts the timer and the flag makes the others join it.
  if (!d->DelayedUpdateScheduled)
  {
    d->DelayedUpdateScheduled = true;
    QTimer::singleShot(50, this, SLOT(delayedItemChanged()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::delayedItemChanged()
{
  Q_D(qKSDLSubjectHierarchyModel);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    // The drag state is dropped on this path too; otherwise later edits of the same items would
    // keep waiting for an evaluation instead of being written back.
    d->clearDragState();
    return;
  }
  // A copy, because plug-ins and connected slots run during the evaluation and the member may
  // change under the loop. The same list is handed to requestSelectItems at the end.
  const QList<vtkIdType> draggedItemIDs = d->DraggedItemIDs;
  QMap<vtkIdType, qKSDLSubjectHierarchyModelPrivate::ItemDragInfo> dragInfos;
  QList<vtkIdType> itemsToReparent;
  QList<vtkIdType> parentsToReorder;
  for (vtkIdType itemID : draggedItemIDs)
  {
    QStandardItem* item = this->itemFromSubjectHierarchyItem(itemID);
    QStandardItem* parentItem = item ? item->parent() : nullptr;
    // The item may have left the model since the drop, and parent() is null for top-level rows.
    // Such items get no entry in dragInfos, so they are neither reparented nor put back.
    if (!item || !parentItem)
    {
      continue;
    }
    bool complete = true;
    for (int column = 0; column < parentItem->columnCount(); ++column)
    {
      // child() returns null for a cell that was never set. A row with such a gap is passed over
      // in the same way.
      complete = complete && parentItem->child(item->row(), column) != nullptr;
    }
    if (!complete)
    {
      continue;
    }
    qKSDLSubjectHierarchyModelPrivate::ItemDragInfo info;
    // The drop has moved only the row, so model and node disagree here, and the difference
    // describes the move. If item 7 was dragged from folder 3 to folder 5, the model gives 5 as
    // target while the node still gives 3 as old parent. Both must be read before any plug-in
    // changes the node.
    info.TargetParentID = this->subjectHierarchyItemFromItem(parentItem);
    info.OldParentID = this->parentSubjectHierarchyItem(itemID);
    info.OldRow = this->subjectHierarchyItemIndex(itemID);
    // Fails when the row was dropped under a row that carries no valid item ID.
    if (!this->canBeAParent(info.TargetParentID))
    {
      info.RevertNeeded = true;
      dragInfos[itemID] = info;
      continue;
    }
    info.ReparentPlugin = d->pluginForReparenting(itemID, info.OldParentID, info.TargetParentID);
    if (!info.ReparentPlugin)
    {
      info.RevertNeeded = true;
      dragInfos[itemID] = info;
      continue;
    }
    dragInfos[itemID] = info;
    // Old and target parent are not compared, so a drop that only changes the order within one
    // parent also goes through the plug-in and emits both signals. All plug-ins are chosen, and
    // all aboutToReparentByDragAndDrop signals sent, before the first item is moved in the node.
    itemsToReparent << itemID;
    emit aboutToReparentByDragAndDrop(itemID, info.TargetParentID);
    if (!parentsToReorder.contains(info.TargetParentID))
    {
      parentsToReorder << info.TargetParentID;
    }
  }
  // Items refused so far go back before the accepted ones are moved.
  d->completePendingDragAndDropReverts(dragInfos);

  for (vtkIdType itemID : itemsToReparent)
  {
    // A reference, so that a failure noted below lands in the map that the second round of reverts
    // reads.
    qKSDLSubjectHierarchyModelPrivate::ItemDragInfo& info = dragInfos[itemID];
    if (info.ReparentPlugin->reparentItemInsideSubjectHierarchy(itemID, info.TargetParentID))
    {
      emit reparentedByDragAndDrop(itemID, info.TargetParentID);
    }
    else
    {
      info.RevertNeeded = true;
    }
  }
  // This must come before the reordering: the loop below takes the rows as they stand, and a row
  // still lying under a parent that refused it would be listed among that parent's children.
  d->completePendingDragAndDropReverts(dragInfos);

  // The hierarchy takes the order in which the rows were dropped.
  for (vtkIdType parentID : parentsToReorder)
  {
    QStandardItem* parentItem = this->itemFromSubjectHierarchyItem(parentID);
    // The node is read from the member again, since the plug-ins and slots that ran above may have
    // led to it being reset.
    if (!parentItem || !d->SubjectHierarchyNode)
    {
      continue;
    }
    vtkNew<vtkIdList> childIDs;
    for (int row = 0; row < parentItem->rowCount(); ++row)
    {
      const vtkIdType childID = this->subjectHierarchyItemFromItem(parentItem->child(row, 0));
      // Rows without an item ID have no position in the node and are left out: rows carrying no
      // ID, 12, 9 and 15 give the order 12, 9, 15.
      if (childID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        childIDs->InsertNextId(childID);
      }
    }
    d->SubjectHierarchyNode->ReorderItemChildren(parentID, childIDs);
  }

  // The rows were moved by the drop itself: the transform cells of the
  // parents they left and joined follow their new children.
  for (const qKSDLSubjectHierarchyModelPrivate::ItemDragInfo& info : dragInfos)
  {
    d->updateTransformCell(info.OldParentID);
    d->updateTransformCell(info.TargetParentID);
  }

  if (d->DropAccepted)
  {
    emit requestSelectItems(draggedItemIDs);
  }
  // Comes last because the evaluation itself can change cells of the dragged items. While they are
  // listed as dragged, onItemChanged does not write those changes back one by one.
  d->clearDragState();
}

//-----------------------------------------------------------------------------
// Writing edits back
//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::reparent(vtkIdType itemID, vtkIdType newParentID)
{
  Q_D(qKSDLSubjectHierarchyModel);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      newParentID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || newParentID == itemID)
  {
    qCritical("%s: Invalid input", Q_FUNC_INFO);
    return false;
  }
  if (!d->SubjectHierarchyNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  const vtkIdType oldParentID = d->SubjectHierarchyNode->GetItemParent(itemID);
  // Nothing to move: the result is false, but without a log, so callers cannot read false as an
  // error in every case.
  if (oldParentID == newParentID)
  {
    return false;
  }
  if (!this->canBeAParent(newParentID))
  {
    qCritical("%s: Target parent (%s) is not a valid parent!", Q_FUNC_INFO,
      d->SubjectHierarchyNode->GetItemName(newParentID).c_str());
    return false;
  }
  qTarnelSubjectHierarchyAbstractPlugin* plugin = d->pluginForReparenting(itemID, oldParentID, newParentID);
  if (!plugin)
  {
    return false;
  }
  if (!plugin->reparentItemInsideSubjectHierarchy(itemID, newParentID))
  {
    qCritical("%s: Failed to reparent item %s through plugin '%s'", Q_FUNC_INFO,
      d->SubjectHierarchyNode->GetItemName(itemID).c_str(), qPrintable(plugin->name()));
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyModel::moveToRow(vtkIdType itemID, int newRow)
{
  Q_D(qKSDLSubjectHierarchyModel);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || itemID == shNode->GetSceneItemID())
  {
    qCritical("%s: Invalid input item ID", Q_FUNC_INFO);
    return false;
  }
  const vtkIdType parentID = shNode->GetItemParent(itemID);
  if (parentID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: No parent found for item %lld", Q_FUNC_INFO, static_cast<long long>(itemID));
    return false;
  }
  // The item is placed before the sibling now at newRow, and an invalid ID stands for the end.
  // Among A, B, C, D, row 2 means before C, while 4 or -1 means last. Positions count the item
  // itself in its old place, so bringing A between C and D takes row 3, not 2.
  const vtkIdType beforeItemID = (newRow >= 0 && newRow < shNode->GetNumberOfItemChildren(parentID, false))
                                   ? shNode->GetItemByPositionUnderParent(parentID, newRow)
                                   : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // The item already stands at that position; it cannot be placed before itself, so this counts as
  // success without touching the node.
  if (beforeItemID == itemID)
  {
    return true;
  }
  return shNode->MoveItem(itemID, beforeItemID);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateSubjectHierarchyItemFromItem(vtkIdType itemID, QStandardItem* item)
{
  Q_D(qKSDLSubjectHierarchyModel);
  if (!item)
  {
    qCritical("%s: Invalid item", Q_FUNC_INFO);
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  // The data goes first, since it applies to the scene item and to incomplete rows as well, both
  // of which leave the method before the parent and position are looked at. Writing it can run
  // plug-in code, hence the second look at the node below.
  this->updateSubjectHierarchyItemFromItemData(itemID, item);
  if (!this->canBeAChild(itemID) || !d->SubjectHierarchyNode)
  {
    return;
  }
  QStandardItem* parentItem = item->parent();
  if (!parentItem)
  {
    return;
  }
  for (int column = 0; column < parentItem->columnCount(); ++column)
  {
    if (!parentItem->child(item->row(), column))
    {
      return; // the row is not complete yet
    }
  }
  const vtkIdType newParentID = this->subjectHierarchyItemFromItem(parentItem);
  // The row lies under another parent than the node knows, so the row was moved and the node has
  // to follow. A parent row without a valid ID also ends up here; reparent() rejects it and the
  // cell is restored.
  if (newParentID != shNode->GetItemParent(itemID))
  {
    emit aboutToReparentByDragAndDrop(itemID, newParentID);
    if (!this->reparent(itemID, newParentID))
    {
      // Show the state that the hierarchy kept.
      this->updateItemFromSubjectHierarchyItem(item, itemID, item->column());
      return;
    }
    emit reparentedByDragAndDrop(itemID, newParentID);
    emit requestExpandItem(newParentID);
  }
  const int currentIndex = this->subjectHierarchyItemIndex(itemID);
  if (currentIndex == item->row())
  {
    return;
  }
  // Rows are model rows; positions in the node do not count the "None" row.
  const int offset = d->noneRowOffset(newParentID);
  // Example with the None row shown, so offset 1, and children A, B, C, D in model rows 1 to 4. A
  // now in row 3: target is 2, its old position 0 lies before that, so target becomes 3, before D,
  // giving B, C, A, D. D now in row 2: target is 1, its old position 3 lies after that, so it
  // stays 1, giving A, D, B, C.
  int target = item->row() - offset;
  if (currentIndex - offset < target)
  {
    ++target; // the item itself still takes its old place
  }
  // The model may briefly hold more rows than the node has children. The cap equals the child
  // count, which moveToRow takes as the end.
  target = std::min(target, shNode->GetNumberOfItemChildren(newParentID, false));
  if (!this->moveToRow(itemID, target))
  {
    this->updateItemFromSubjectHierarchyItem(item, itemID, item->column());
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::updateSubjectHierarchyItemFromItemData(vtkIdType itemID, QStandardItem* item)
{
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
  qTarnelSubjectHierarchyAbstractPlugin* ownerPlugin = d->ownerPlugin(itemID);
  // The column alone decides what is written. An absent column has index -1, which no cell placed
  // in a row can have.
  const int column = item->column();
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);

  if (column == d->NameColumn)
  {
    shNode->SetItemName(itemID, item->text().toUtf8().constData());
  }
  if (column == d->DescriptionColumn)
  {
    if (!dataNode)
    {
      return;
    }
    // A node that never had a description gets the edited one too.
    const QString description = QString::fromUtf8(dataNode->GetDescription() ? dataNode->GetDescription() : "");
    if (description != item->text())
    {
      dataNode->SetDescription(item->text().toUtf8().constData());
    }
  }
  if (column == d->VisibilityColumn && ownerPlugin)
  {
    const QVariant visibleValue = item->data(VisibilityStateRole);
    if (visibleValue.isValid())
    {
      const int visible = visibleValue.toInt();
      // A change signal does not tell which role of the cell changed, so the value is compared
      // with the plug-in's before it is set. Negative values are not written.
      if (visible >= 0 && visible != ownerPlugin->getDisplayVisibility(itemID))
      {
        ownerPlugin->setDisplayVisibility(itemID, visible);
      }
    }
  }
  if (column == d->ColorColumn)
  {
    const QColor color = item->data(DisplayColorRole).value<QColor>();
    const QString terminologyEntry = item->data(TerminologyEntryRole).toString();
    if (color.isValid() && ownerPlugin)
    {
      qTarnelTerminologyMetadata current;
      // The plug-in returns the colour and fills the terminology metadata through the second
      // argument, so one call yields everything to compare with.
      const QColor currentColor = ownerPlugin->getDisplayColor(itemID, current);
      const QString name = item->data(TerminologyNameRole).toString();
      const bool nameAutoUpdate = item->data(NameAutoUpdateRole).toBool();
      const bool colorAutoUpdate = item->data(ColorAutoUpdateRole).toBool();
      const QColor metadataColor = item->data(MetadataColorRole).value<QColor>();
      // One difference is enough to write the whole set. Switching off only the automatic colour,
      // with the colour itself unchanged, still reaches the plug-in, and every Has flag is set to
      // mark each value as given.
      if (terminologyEntry != current.TerminologyEntry || name != current.Name ||
          nameAutoUpdate != current.NameAutoGenerated || colorAutoUpdate != current.ColorAutoGenerated ||
          metadataColor != current.Color || color != currentColor)
      {
        qTarnelTerminologyMetadata metadata;
        metadata.TerminologyEntry = terminologyEntry;
        metadata.HasTerminologyEntry = true;
        metadata.Name = name;
        metadata.HasName = true;
        metadata.NameAutoGenerated = nameAutoUpdate;
        metadata.HasNameAutoGenerated = true;
        metadata.ColorAutoGenerated = colorAutoUpdate;
        metadata.HasColorAutoGenerated = true;
        metadata.Color = metadataColor;
        metadata.HasColor = true;
        ownerPlugin->setDisplayColor(itemID, color, metadata);
      }
    }
    // The default terminology entry goes to the data node whatever the
    // colour, through the terminology logic, which owns its format.
    const QString defaultEntry = item->data(DefaultTerminologyEntryRole).toString();
    // An empty entry leaves the node's own default as it is.
    if (!defaultEntry.isEmpty() && dataNode)
    {
      vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(dataNode,
        defaultEntry.toUtf8().constData());
    }
  }
  if (column == d->TransformColumn)
  {
    const QString transformNodeID = item->data(TransformNodeIdRole).toString();
    vtkKSDLTransformNode* transformNode =
      d->Scene && !transformNodeID.isEmpty()
        ? vtkKSDLTransformNode::SafeDownCast(d->Scene->GetNodeByID(transformNodeID.toUtf8().constData()))
        : nullptr;
    vtkKSDLTransformableNode* transformableNode = vtkKSDLTransformableNode::SafeDownCast(dataNode);
    // An item whose data node cannot be transformed, or that has none, has no transform of its own
    // to compare with. For it a chosen transform always counts as a change, to be applied to its
    // branch, and an empty choice never does.
    const bool changed =
      transformableNode ? transformableNode->GetParentTransformNode() != transformNode : transformNode != nullptr;
    if (!changed)
    {
      return;
    }
    if (transformNode)
    {
      bool harden = false;
      // The question is asked only if something in the branch is already transformed; otherwise
      // harden stays false and the transform is set directly.
      if (shNode->IsAnyNodeInBranchTransformed(itemID, false, nullptr))
      {
        const QMessageBox::StandardButton answer = this->askHardenTransformsInBranch();
        if (answer == QMessageBox::Cancel)
        {
          // The cell shows the transforms that stay.
          this->updateItemFromSubjectHierarchyItem(item, itemID, column);
          return;
        }
        harden = answer == QMessageBox::Yes;
      }
      vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, itemID, transformNode, harden);
    }
    else
    {
      vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(shNode, itemID, nullptr, false);
    }
  }
}

//-----------------------------------------------------------------------------
QMessageBox::StandardButton qKSDLSubjectHierarchyModel::askHardenTransformsInBranch()
{
  // Because Cancel is among the buttons, closing the dialog with Escape also returns Cancel, and
  // the caller then leaves the transforms alone. Yes is the default button, so Enter hardens.
  return QMessageBox::question(nullptr, tr("Some nodes in the branch are already transformed"),
    tr("Do you want to harden all already applied transforms before setting the new one?") + "\n\n" +
      tr("  Note: If you choose no, then the applied transform will simply be replaced."),
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onHardenTransformOnBranchOfCurrentItem()
{
  Q_D(qKSDLSubjectHierarchyModel);
  // Qt stacks override cursors, so this call needs its matching restore. Keep the code between
  // them free of early returns, or the busy cursor stays on for the whole application.
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  const vtkIdType currentItemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(d->SubjectHierarchyNode, currentItemID);
  }
  QApplication::restoreOverrideCursor();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModel::onRemoveTransformsFromBranchOfCurrentItem()
{
  Q_D(qKSDLSubjectHierarchyModel);
  // The current item comes from the plug-in handler, which is shared by the application, and not
  // from a selection kept in this model.
  const vtkIdType currentItemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(d->SubjectHierarchyNode, currentItemID, nullptr, false);
  }
}

//-----------------------------------------------------------------------------
void printStandardItem(QStandardItem* item, const QString& offset)
{
  // Also ends the recursion at empty cells: child() gives null for them, and the loops below pass
  // its result on unchecked.
  if (!item)
  {
    return;
  }
  qDebug().noquote() << offset << item << item->index() << item->text()
                     << item->data(qKSDLSubjectHierarchyModel::ItemIdRole).toString() << item->row() << item->column()
                     << item->rowCount() << item->columnCount();
  // rowCount() and columnCount() of an item describe its children, so a cell without children ends
  // the descent. The offset grows with the depth: grandchildren of the first item are indented by
  // six spaces more than it.
  for (int row = 0; row < item->rowCount(); ++row)
  {
    for (int column = 0; column < item->columnCount(); ++column)
    {
      printStandardItem(item->child(row, column), offset + "   ");
    }
  }
}
