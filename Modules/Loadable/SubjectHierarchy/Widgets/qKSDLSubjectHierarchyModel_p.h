#ifndef qKSDLSubjectHierarchyModel_p_h
#define qKSDLSubjectHierarchyModel_p_h

//  This file is not part of the public interface: it may change without notice.

#include "qKSDLSubjectHierarchyModel.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QString>

#include <vtkCallbackCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class qTarnelSubjectHierarchyAbstractPlugin;
class QMimeData;

//-----------------------------------------------------------------------------
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qKSDLSubjectHierarchyModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSubjectHierarchyModel);

protected:
  qKSDLSubjectHierarchyModel* const q_ptr;

public:
  qKSDLSubjectHierarchyModelPrivate(qKSDLSubjectHierarchyModel& object);
  virtual ~qKSDLSubjectHierarchyModelPrivate();
  void init();

  /// Inserts the item's row at \a row under the model item of its parent
  /// (missing ancestors first); the row's first-column item, null on failure.
  virtual QStandardItem* insertSubjectHierarchyItem(vtkIdType itemID, int row);

  /// The item's name, "Error" without a subject hierarchy node.
  QString subjectHierarchyItemName(vtkIdType itemID) const;
  /// The owner plug-in named on the item; null, without a message, when the
  /// item names none.
  qTarnelSubjectHierarchyAbstractPlugin* ownerPlugin(vtkIdType itemID) const;
  /// Whether the scene has the batch-processing bit (closing and importing included).
  bool isBatchProcessing() const;
  /// Whether the scene batch-processes or closes.
  bool isUpdatingOrClosing() const;
  /// 1 under the scene item when the "None" row is shown, else 0.
  int noneRowOffset(vtkIdType parentItemID) const;
  /// Makes the "None" row.
  QList<QStandardItem*> createNoneRow() const;
  /// Records the index of the row of \a item and of every row below it.
  void cacheSubtree(QStandardItem* item);
  /// Moves a row (its first-column item \a item) under \a newParent at \a row.
  void moveRow(QStandardItem* item, QStandardItem* newParent, int row);
  /// Refreshes the transform cell of the item (of the row of \a item): a
  /// folder's cell depends on whether it has children, so it follows a
  /// child added, moved in or out, or removed.
  void updateTransformCell(vtkIdType itemID);
  void updateTransformCell(QStandardItem* item);

  struct ItemDragInfo
  {
    vtkIdType TargetParentID = 0;
    vtkIdType OldParentID = 0;
    int OldRow = -1;
    qTarnelSubjectHierarchyAbstractPlugin* ReparentPlugin = nullptr;
    bool RevertNeeded = false;
  };
  /// The plug-in that moves the item under the new parent, null when none may.
  qTarnelSubjectHierarchyAbstractPlugin* pluginForReparenting(vtkIdType itemID, vtkIdType oldParentID,
    vtkIdType newParentID) const;
  /// Puts the rows of refused drops back under their old parents.
  void completePendingDragAndDropReverts(QMap<vtkIdType, ItemDragInfo>& dragInfos);
  /// The drag data of the last drag is gone: without a pending drop
  /// evaluation the drag ended elsewhere or was cancelled.
  void onDragDataReleased(const void* data);
  void clearDragState();

  vtkSmartPointer<vtkCallbackCommand> CallBack;
  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> SubjectHierarchyNode;
  vtkWeakPointer<vtkKSDLScene> Scene;

  int NameColumn = -1;
  int DescriptionColumn = -1;
  int VisibilityColumn = -1;
  int ColorColumn = -1;
  int TransformColumn = -1;
  int IDColumn = -1;

  bool NoneEnabled = false;
  QString NoneDisplay;

  QIcon VisibleIcon;
  QIcon HiddenIcon;
  QIcon PartiallyVisibleIcon;
  QIcon UnknownIcon;
  QIcon WarningIcon;
  QIcon NoTransformIcon;
  QIcon FolderTransformIcon;
  QIcon LinearTransformIcon;
  QIcon DeformableTransformIcon;

  /// -1: item changes are handled; 0 or more: the model is filling a cell
  /// and counts the notifications instead.
  int ItemChangedCount = -1;
  mutable QList<vtkIdType> DraggedItemIDs;
  bool DelayedUpdateScheduled = false;
  mutable bool DropAccepted = false;
  /// The data of the last drag (compared only, never dereferenced).
  mutable const void* DragData = nullptr;
  QList<QList<QStandardItem*>> PendingOrphanRows;
  /// Parents of items being removed, whose transform cells are refreshed
  /// once the items are gone.
  QList<vtkIdType> PendingTransformCellItems;
  mutable QMap<vtkIdType, QPersistentModelIndex> IndexCache;
};

#endif
