#ifndef qKSDLSceneModel_h
#define qKSDLSceneModel_h

#include "qKSDLWidgetsExport.h"

#include <QStandardItemModel>
#include <QVariant>

#include <ctkVTKObject.h>

class vtkKSDLNode;
class vtkKSDLScene;
class vtkObject;
class QAction;
class qKSDLSceneModelPrivate;

namespace qKSDL
{
/// Item data roles of the scene models.
enum ItemDataRole
{
  NodeIDRole = Qt::UserRole + 1,
  NodePointerRole = Qt::UserRole + 2,
  ExtraItemsRole = Qt::UserRole + 3,
  VisibilityRole = Qt::UserRole + 4,
  LastRole = Qt::UserRole + 5
};
} // namespace qKSDL

/// \brief Item model that mirrors a scene: one scene row and, under it, one
/// row per node, with optional extra rows before (pre items) and after
/// (post items) the nodes.
///
/// The base model is flat; subclasses build trees through parentNode,
/// canBeAChild, canBeAParent and reparent.
class QKSDLWIDGETS_EXPORT qKSDLSceneModel : public QStandardItemModel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(NodeTypes listenNodeModifiedEvent READ listenNodeModifiedEvent WRITE setListenNodeModifiedEvent)
  Q_PROPERTY(bool lazyUpdate READ lazyUpdate WRITE setLazyUpdate)
  Q_PROPERTY(int nameColumn READ nameColumn WRITE setNameColumn)
  Q_PROPERTY(int idColumn READ idColumn WRITE setIDColumn)
  Q_PROPERTY(int checkableColumn READ checkableColumn WRITE setCheckableColumn)
  Q_PROPERTY(int visibilityColumn READ visibilityColumn WRITE setVisibilityColumn)
  Q_PROPERTY(int toolTipNameColumn READ toolTipNameColumn WRITE setToolTipNameColumn)
  Q_PROPERTY(int extraItemColumn READ extraItemColumn WRITE setExtraItemColumn)

public:
  typedef QStandardItemModel Superclass;
  explicit qKSDLSceneModel(QObject* parent = nullptr);
  ~qKSDLSceneModel() override;

  enum ItemDataRole
  {
    NodeIDRole = qKSDL::NodeIDRole,
    NodePointerRole = qKSDL::NodePointerRole,
    ExtraItemsRole = qKSDL::ExtraItemsRole,
    VisibilityRole = qKSDL::VisibilityRole,
    LastRole = qKSDL::LastRole
  };

  enum NodeTypes
  {
    NoNodes = 0,
    AllNodes = 1,
    OnlyVisibleNodes = 2
  };
  Q_ENUM(NodeTypes)

  void setListenNodeModifiedEvent(NodeTypes listen);
  NodeTypes listenNodeModifiedEvent() const;

  void setLazyUpdate(bool lazy);
  bool lazyUpdate() const;

  int nameColumn() const;
  void setNameColumn(int column);
  int idColumn() const;
  void setIDColumn(int column);
  int checkableColumn() const;
  void setCheckableColumn(int column);
  int visibilityColumn() const;
  void setVisibilityColumn(int column);
  int toolTipNameColumn() const;
  void setToolTipNameColumn(int column);
  int extraItemColumn() const;
  void setExtraItemColumn(int column);

  /// Extra items of a parent item (in practice the scene item).
  QStringList preItems(QStandardItem* parent) const;
  QStringList postItems(QStandardItem* parent) const;
  QStringList preItemsData(QStandardItem* parent) const;
  QStringList postItemsData(QStandardItem* parent) const;
  void setPreItems(const QStringList& extraItems, QStandardItem* parent,
    const QStringList& extraItemsData = QStringList());
  void setPostItems(const QStringList& extraItems, QStandardItem* parent,
    const QStringList& extraItemsData = QStringList());

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE QStandardItem* ksdlSceneItem() const;
  QModelIndex ksdlSceneIndex() const;

  vtkKSDLNode* ksdlNodeFromItem(QStandardItem* item) const;
  vtkKSDLNode* ksdlNodeFromIndex(const QModelIndex& index) const;
  QStandardItem* itemFromNode(vtkKSDLNode* node, int column = 0) const;
  QModelIndex indexFromNode(vtkKSDLNode* node, int column = 0) const;
  /// Indexes of every column of the node's row.
  QModelIndexList indexes(vtkKSDLNode* node) const;

  bool isParentNode(vtkKSDLNode* child, vtkKSDLNode* parent) const;
  bool isAffiliatedNode(vtkKSDLNode* nodeA, vtkKSDLNode* nodeB) const;

  /// Observation of node events (modified and ID-changed events).
  virtual void observeNode(vtkKSDLNode* node);
  /// Whether the model observes the node's events.
  bool isObservingNode(vtkKSDLNode* node) const;

  // The tree hooks.
  virtual vtkKSDLNode* parentNode(vtkKSDLNode* node) const;
  /// The wanted row of the node among its parent's node rows.
  virtual int nodeIndex(vtkKSDLNode* node) const;
  virtual bool canBeAChild(vtkKSDLNode* node) const;
  virtual bool canBeAParent(vtkKSDLNode* node) const;
  virtual bool reparent(vtkKSDLNode* node, vtkKSDLNode* newParent);

  /// Whether the item stands for a node (not the scene, an extra item, ...).
  virtual bool isANode(const QStandardItem* item) const;

  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override;

  /// The largest column number used.
  virtual int maxColumnId() const;

  /// Callback of the scene observation.
  static void onKSDLSceneEvent(vtkObject* vtk_obj, unsigned long event, void* client_data, void* call_data);

public Q_SLOTS:
  Q_INVOKABLE virtual void setKSDLScene(vtkKSDLScene* scene);

Q_SIGNALS:
  void aboutToReparentByDragAndDrop(vtkKSDLNode* node, vtkKSDLNode* newParent);
  void reparentedByDragAndDrop(vtkKSDLNode* node, vtkKSDLNode* newParent);
  /// Around a lazy rebuild at the end of batch processing.
  void sceneAboutToBeUpdated();
  void sceneUpdated();

protected Q_SLOTS:
  virtual void onKSDLSceneNodeAboutToBeAdded(vtkKSDLScene* scene, vtkKSDLNode* node);
  virtual void onKSDLSceneNodeAboutToBeRemoved(vtkKSDLScene* scene, vtkKSDLNode* node);
  virtual void onKSDLSceneNodeAdded(vtkKSDLScene* scene, vtkKSDLNode* node);
  virtual void onKSDLSceneNodeRemoved(vtkKSDLScene* scene, vtkKSDLNode* node);
  virtual void onKSDLSceneAboutToBeImported(vtkKSDLScene* scene);
  virtual void onKSDLSceneImported(vtkKSDLScene* scene);
  virtual void onKSDLSceneAboutToBeClosed(vtkKSDLScene* scene);
  virtual void onKSDLSceneClosed(vtkKSDLScene* scene);
  virtual void onKSDLSceneStartBatchProcess(vtkKSDLScene* scene);
  virtual void onKSDLSceneEndBatchProcess(vtkKSDLScene* scene);

  void onKSDLSceneDeleted(vtkKSDLScene* scene);
  void onKSDLNodeModified(vtkObject* node);
  void onKSDLNodeIDChanged(vtkObject* node, void* callData);
  virtual void onItemChanged(QStandardItem* item);
  virtual void delayedItemChanged();

  /// Column count = maxColumnId() + 1; items refreshed (or the scene rebuilt).
  void updateColumnCount();

protected:
  qKSDLSceneModel(qKSDLSceneModelPrivate* pimpl, QObject* parent);

  virtual void updateScene();
  virtual void populateScene();
  virtual QStandardItem* insertNode(vtkKSDLNode* node);
  virtual QStandardItem* insertNode(vtkKSDLNode* node, QStandardItem* parent, int row = -1);

  virtual Qt::ItemFlags nodeFlags(vtkKSDLNode* node, int column) const;
  virtual void updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column);
  virtual void updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column);
  virtual void updateNodeFromItem(vtkKSDLNode* node, QStandardItem* item);
  virtual void updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item);

  void updateNodeItems();
  void updateNodeItems(vtkKSDLNode* node, const QString& nodeID);

  /// Routes one more event of an observed node to onKSDLNodeModified.
  void observeNodeEvent(vtkKSDLNode* node, unsigned long event);

  /// Number of pre (post) items directly under \a parent.
  int preItemCount(QStandardItem* parent) const;
  int postItemCount(QStandardItem* parent) const;

  QScopedPointer<qKSDLSceneModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneModel);
  Q_DISABLE_COPY(qKSDLSceneModel);
};

/// Writes a debug dump of an item tree.
void QKSDLWIDGETS_EXPORT printStandardItem(QStandardItem* item, const QString& offset);

Q_DECLARE_METATYPE(qKSDLSceneModel::NodeTypes)

#endif
