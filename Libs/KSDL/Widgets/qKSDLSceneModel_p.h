#ifndef qKSDLSceneModel_p_h
#define qKSDLSceneModel_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLSceneModel.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QPointer>

#include <vtkCallbackCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <vtkKSDLScene.h>

class QKSDLWIDGETS_EXPORT qKSDLSceneModelPrivate
{
protected:
  qKSDLSceneModel* const q_ptr;

public:
  Q_DECLARE_PUBLIC(qKSDLSceneModel);
  qKSDLSceneModelPrivate(qKSDLSceneModel& object);
  virtual ~qKSDLSceneModelPrivate();
  void init();

  void listenNodeModifiedEvent();

  QModelIndexList indexes(const QString& nodeID) const;
  QStandardItem* insertExtraItem(int row, QStandardItem* parent, const QString& text, const QString& extraType,
    const Qt::ItemFlags& flags, const QString& data);
  void removeAllExtraItems(QStandardItem* parent, const QString& extraType);
  bool isExtraItem(const QStandardItem* item) const;
  QStringList extraItems(QStandardItem* parent, const QString& extraType) const;
  QStandardItem* insertNode(vtkKSDLNode* node, int wantedRow);
  /// Enters the rows of \a item's subtree in the index cache.
  void cacheRows(QStandardItem* item);
  void reparentItems(QList<QStandardItem*>& children, int newIndex, QStandardItem* newParentItem);
  /// Visibility of a node: 0 hidden, 1 visible, 2 partial, -1 not applicable.
  int nodeVisibility(vtkKSDLNode* node) const;
  void setNodeVisibility(vtkKSDLNode* node, int visibility);
  void removeNodeObservations(vtkKSDLNode* node);

  vtkSmartPointer<vtkCallbackCommand> CallBack;
  qKSDLSceneModel::NodeTypes ListenNodeModifiedEvent = qKSDLSceneModel::NoNodes;
  bool LazyUpdate = false;
  int PendingItemModified = -1;

  int NameColumn = -1;
  int IDColumn = -1;
  int CheckableColumn = -1;
  int VisibilityColumn = -1;
  int ToolTipNameColumn = -1;
  int ExtraItemColumn = 0;

  QIcon VisibleIcon;
  /// The name column's tool tip is the node's tag name: one shared string
  /// for each tag, not a copy in every row (the rows of a scene of 2,000
  /// nodes held 0.5 MiB of copies of a few tag names).
  const QString& tagNameToolTip(const char* tagName);
  QHash<QByteArray, QString> TagNameToolTips;
  QIcon HiddenIcon;
  QIcon PartiallyVisibleIcon;

  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  QStandardItem* DraggedItem = nullptr;
  QList<vtkKSDLNode*> DraggedNodes;
  QList<vtkKSDLNode*> MisplacedNodes;
  QList<QList<QStandardItem*>> Orphans;
  /// Column-0 item of each node's row. Entries of rows that leave the model
  /// are reset to null (rowsAboutToBeRemoved), so a stored item is always
  /// alive; a null entry asks for a search. Item pointers rather than
  /// persistent indexes: Qt updates every persistent index on each row
  /// insertion before the end, which made filling a large scene quadratic.
  mutable QHash<vtkKSDLNode*, QStandardItem*> RowCache;
  void forgetRows(const QModelIndex& parent, int first, int last);
  void forgetItem(QStandardItem* item);
  /// Node observations: one callback for every observed node and event, the
  /// observer tags per node. (One Qt connection object per node and event
  /// made closing or rebuilding a large scene quadratic: each connection
  /// disconnects itself from the model's destroyed signal, a list as long as
  /// the number of connections.)
  vtkSmartPointer<vtkCallbackCommand> NodeCallBack;
  QHash<vtkKSDLNode*, QVector<unsigned long>> ObservedNodes;
  static void onNodeEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void removeAllNodeObservations();

  /// Rows built while the model is populated go into the model in runs: the
  /// consecutive rows of one parent item in one insertion. A proxy above the
  /// model (the sort/filter proxy of every selector) then updates its
  /// mapping once per run instead of once per row, which made populating
  /// from a large scene take quadratic time.
  struct PendingRows
  {
    QStandardItem* Parent = nullptr;
    int FirstRow = 0;
    QList<QList<QStandardItem*>> Rows;
  };
  bool CollectRows = false;
  PendingRows Pending;
  /// Number of rows of \a parent waiting to be inserted.
  int pendingRowCount(QStandardItem* parent) const;
  /// Inserts the waiting rows (nothing when none wait).
  void insertPendingRows();
  /// Rows inserted or removed under the waiting rows' parent by others move
  /// the place where they go.
  void shiftPendingRows(const QModelIndex& parent, int first, int count);
};

#endif
