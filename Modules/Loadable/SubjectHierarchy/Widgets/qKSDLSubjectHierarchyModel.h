#ifndef qKSDLSubjectHierarchyModel_h
#define qKSDLSubjectHierarchyModel_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <QMessageBox>
#include <QStandardItemModel>

#include <vtkType.h>

class QStandardItem;
class qKSDLSubjectHierarchyModelPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSubjectHierarchyNode;
class vtkObject;

/// \brief The Qt item model through which the views see the subject
/// hierarchy of a scene.
///
/// The model mirrors the scene's subject hierarchy node as rows of
/// QStandardItems: one top-level row for the scene item and below it one row
/// per subject hierarchy item, nested like the hierarchy. What a cell shows
/// (name, tooltip, icon, visibility, colour, transform) is asked of the
/// item's owner plug-in. Edits of the cells (name, description, visibility,
/// colour, transform) and drops of dragged rows are written back to the
/// subject hierarchy, mostly through the owner plug-in; drops are evaluated
/// 50 ms after they happened, once the view has removed the source rows.
///
/// The model follows the node and the scene synchronously: additions are
/// inserted at once; removals, modifications and reorderings are mirrored
/// outside batch processing, and the whole tree is rebuilt at the end of a
/// batch and of an import.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qKSDLSubjectHierarchyModel : public QStandardItemModel
{
  Q_OBJECT
  Q_PROPERTY(int nameColumn READ nameColumn WRITE setNameColumn)
  Q_PROPERTY(int visibilityColumn READ visibilityColumn WRITE setVisibilityColumn)
  Q_PROPERTY(int colorColumn READ colorColumn WRITE setColorColumn)
  Q_PROPERTY(int transformColumn READ transformColumn WRITE setTransformColumn)
  Q_PROPERTY(int descriptionColumn READ descriptionColumn WRITE setDescriptionColumn)
  Q_PROPERTY(int idColumn READ idColumn WRITE setIDColumn)
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(QString noneDisplay READ noneDisplay WRITE setNoneDisplay)

public:
  typedef QStandardItemModel Superclass;
  explicit qKSDLSubjectHierarchyModel(QObject* parent = nullptr);
  ~qKSDLSubjectHierarchyModel() override;

  /// Item data roles of the model.
  enum ItemDataRole
  {
    /// Subject hierarchy item ID of the row (qlonglong), on every cell.
    ItemIdRole = Qt::UserRole + 1,
    /// Visibility as the owner plug-in reports it (int), visibility cell.
    VisibilityStateRole,
    /// No ancestor below the scene item is hidden (bool), visibility cell.
    ParentsVisibleRole,
    /// ID of the parent transform of the data node (QString), transform cell.
    TransformNodeIdRole,
    /// Icon to draw in the visibility cell (QIcon).
    VisibilityIconRole,
    /// Colour as the owner plug-in reports it (QColor), colour cell.
    DisplayColorRole,
    /// Terminology metadata of the item, colour cell.
    TerminologyEntryRole,
    DefaultTerminologyEntryRole,
    TerminologyNameRole,
    NameAutoUpdateRole,
    ColorAutoUpdateRole,
    /// Colour of the metadata when given and valid, else the display colour.
    MetadataColorRole,
    LastRole
  };

  // ---- Scene and hierarchy ------------------------------------------------
  /// Sets the scene and the scene's subject hierarchy node.
  Q_INVOKABLE virtual void setKSDLScene(vtkKSDLScene* scene);
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  /// Sets the mirrored node and rebuilds the model.
  virtual void setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* node);
  vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;

  // ---- Columns and the "None" row -------------------------------------------
  /// Column index of each kind of cell; -1 means the model has no such column.
  int nameColumn() const;
  void setNameColumn(int column);
  int descriptionColumn() const;
  void setDescriptionColumn(int column);
  int visibilityColumn() const;
  void setVisibilityColumn(int column);
  int colorColumn() const;
  void setColorColumn(int column);
  int transformColumn() const;
  void setTransformColumn(int column);
  int idColumn() const;
  void setIDColumn(int column);
  /// The largest of the six column indexes, -1 when all are -1.
  int maxColumnId() const;

  /// Whether a "None" row is shown first under the scene item (a change rebuilds).
  bool noneEnabled() const;
  void setNoneEnabled(bool enable);
  /// Text of the "None" row.
  QString noneDisplay() const;
  void setNoneDisplay(const QString& displayName);

  // ---- Items, indexes and item IDs ------------------------------------------
  /// First-column item of the scene row; null without node or scene row.
  QStandardItem* subjectHierarchySceneItem() const;
  QModelIndex subjectHierarchySceneIndex() const;
  /// The item ID an item (index) carries; 0 when none.
  vtkIdType subjectHierarchyItemFromItem(QStandardItem* item) const;
  vtkIdType subjectHierarchyItemFromIndex(const QModelIndex& index) const;
  /// Index of the item's cell in \a column; invalid when the item is not in the model.
  QModelIndex indexFromSubjectHierarchyItem(vtkIdType itemID, int column = 0) const;
  QStandardItem* itemFromSubjectHierarchyItem(vtkIdType itemID, int column = 0) const;
  /// The indexes of all cells of the item's row, first column first.
  QModelIndexList indexes(vtkIdType itemID) const;

  // ---- Queries forwarded to the subject hierarchy node ----------------------
  Q_INVOKABLE virtual vtkIdType parentSubjectHierarchyItem(vtkIdType itemID) const;
  /// The item's row under its parent in the model (its position in the
  /// node, plus 1 under the scene item when the "None" row is shown).
  Q_INVOKABLE virtual int subjectHierarchyItemIndex(vtkIdType itemID) const;
  /// True for every valid item but the scene item.
  virtual bool canBeAChild(vtkIdType itemID) const;
  /// True for every valid item.
  virtual bool canBeAParent(vtkIdType itemID) const;
  /// Whether \a ancestor is \a child or one of its ancestors.
  Q_INVOKABLE bool isAncestorItem(vtkIdType child, vtkIdType ancestor) const;
  /// Whether one of the items is an ancestor of the other (or both are one).
  Q_INVOKABLE bool isAffiliatedItem(vtkIdType itemA, vtkIdType itemB) const;

  /// Moves the item under another parent through the plug-in chosen for the
  /// move. False (with a log) on invalid input and when no plug-in can do it.
  Q_INVOKABLE virtual bool reparent(vtkIdType itemID, vtkIdType newParentID);
  /// Moves the item among its siblings to \a newRow (node positions; at or
  /// past the end moves it to the end).
  Q_INVOKABLE virtual bool moveToRow(vtkIdType itemID, int newRow);

  // ---- Drag and drop --------------------------------------------------------
  /// The standard data of every cell of the dragged rows, and one URL
  /// "ksdl://scene/subjecthierarchy/item?id=<ID>" per dragged row.
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override;

public Q_SLOTS:
  /// Sets the column count to maxColumnId() + 1 and refreshes the items.
  void updateColumnCount();
  /// Hardens the transforms of the branch of the plug-in handler's current item.
  void onHardenTransformOnBranchOfCurrentItem();
  /// Removes the transforms of the branch of the plug-in handler's current item.
  void onRemoveTransformsFromBranchOfCurrentItem();

Q_SIGNALS:
  /// The scene starts batch processing.
  void subjectHierarchyAboutToBeUpdated();
  /// A rebuild found or created the scene row.
  void subjectHierarchyUpdated();
  void requestExpandItem(vtkIdType itemID);
  void requestCollapseItem(vtkIdType itemID);
  /// After a drop onto this model was evaluated: the dragged items.
  void requestSelectItems(QList<vtkIdType> itemIDs);
  void aboutToReparentByDragAndDrop(vtkIdType itemID, vtkIdType newParentID);
  void reparentedByDragAndDrop(vtkIdType itemID, vtkIdType newParentID);
  /// Relay for the plug-ins' requests to filter the views' rows again.
  void invalidateFilter();

protected Q_SLOTS:
  virtual void onSubjectHierarchyItemAdded(vtkIdType itemID);
  virtual void onSubjectHierarchyItemAboutToBeRemoved(vtkIdType itemID);
  virtual void onSubjectHierarchyItemRemoved(vtkIdType itemID);
  virtual void onSubjectHierarchyItemModified(vtkIdType itemID);
  virtual void onSubjectHierarchyItemDisplayModified(vtkIdType itemID);
  virtual void onSubjectHierarchyItemChildrenReordered(vtkIdType itemID);
  virtual void onKSDLSceneImported(vtkKSDLScene* scene);
  virtual void onKSDLSceneClosed(vtkKSDLScene* scene);
  virtual void onKSDLSceneStartBatchProcess(vtkKSDLScene* scene);
  virtual void onKSDLSceneEndBatchProcess(vtkKSDLScene* scene);
  virtual void onKSDLNodeRemoved(vtkKSDLNode* node);

  /// A cell changed: written back at once, or, for the items of a drag in
  /// progress, evaluated together 50 ms later.
  virtual void onItemChanged(QStandardItem* item);
  /// Evaluates a drop: reparents the dropped items through their plug-ins,
  /// puts refused ones back and writes the dropped order to the node.
  virtual void delayedItemChanged();

protected:
  qKSDLSubjectHierarchyModel(qKSDLSubjectHierarchyModelPrivate* pimpl, QObject* parent);

  virtual void rebuildFromSubjectHierarchy();
  /// Inserts the row of an added item after its previous sibling (appended
  /// otherwise); missing ancestors are inserted first.
  virtual QStandardItem* insertSubjectHierarchyItem(vtkIdType itemID);
  /// Makes and fills a row for the item and inserts it into \a parent at
  /// \a row (appended when negative). Returns the first-column item.
  virtual QStandardItem* insertSubjectHierarchyItem(vtkIdType itemID, QStandardItem* parent, int row = -1);
  virtual QFlags<Qt::ItemFlag> subjectHierarchyItemFlags(vtkIdType itemID, int column) const;
  /// Fills one cell (flags, item ID, data) and moves its row under the
  /// item's parent when it lies elsewhere.
  virtual void updateItemFromSubjectHierarchyItem(QStandardItem* item, vtkIdType itemID, int column);
  /// Fills the data of one cell from the item's owner plug-in.
  virtual void updateItemDataFromSubjectHierarchyItem(QStandardItem* item, vtkIdType itemID, int column);
  /// Writes an edited cell back: its data, then its parent and position.
  virtual void updateSubjectHierarchyItemFromItem(vtkIdType itemID, QStandardItem* item);
  /// Writes the data of an edited cell back.
  virtual void updateSubjectHierarchyItemFromItemData(vtkIdType itemID, QStandardItem* item);
  /// Refreshes every cell of the item's row (skipped while the scene batch-processes).
  void updateModelItems(vtkIdType itemID);

  /// Asked before a transform is set on a branch in which some nodes are
  /// already transformed: Yes hardens them first, No replaces their
  /// transforms, Cancel changes nothing. Subclasses and tests may answer
  /// without a dialog.
  virtual QMessageBox::StandardButton askHardenTransformsInBranch();

  /// Dispatches the scene's and the subject hierarchy node's events.
  static void onEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  QScopedPointer<qKSDLSubjectHierarchyModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSubjectHierarchyModel);
  Q_DISABLE_COPY(qKSDLSubjectHierarchyModel);
};

/// Writes a debug log line for \a item (address, index, text, item ID, row,
/// column, row and column counts) and, indented by three spaces, for each of
/// its children. Nothing for a null item.
QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT void printStandardItem(QStandardItem* item, const QString& offset);

#endif
