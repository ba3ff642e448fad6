#ifndef qKSDLTableModel_h
#define qKSDLTableModel_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QStandardItemModel>

class qKSDLTableModelPrivate;
class vtkKSDLTableNode;
class vtkObject;

/// \brief Item model of one table node: every table cell is an editable
/// cell of the model, every edit is written back into the table.
///
/// The mapping of model cells to table cells follows the table node's
/// switches (column names as the column header or as a first row, first
/// column as the row header or as data, locked) and the model's own
/// transposed switch. The cells are read from the table when a view asks
/// for them: the model holds no copy of the values (no QStandardItem per
/// cell), so a table of a million cells is shown at once. Any modified
/// event of the node updates the model: a reset when the table changed its
/// shape, otherwise a data change of every cell.
///
/// Roles: the display and edit roles give the value as text (six
/// significant digits; char columns as numbers; empty for bit columns),
/// CheckStateRole the check state of a bit column's cell, SortRole 1 for a
/// bit column's cell, FontRole a bold font for the column-names row,
/// ToolTipRole the column's tool tip. setData() with the edit role (or
/// CheckStateRole for a bit column) writes into the table; a value the
/// column cannot take is refused and the cell keeps showing the stored one.
class QKSDLWIDGETS_EXPORT qKSDLTableModel : public QStandardItemModel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool transposed READ transposed WRITE setTransposed)

public:
  typedef QStandardItemModel Superclass;
  explicit qKSDLTableModel(QObject* parent = nullptr);
  ~qKSDLTableModel() override;

  enum ItemDataRole
  {
    SortRole = Qt::UserRole + 1
  };
  Q_ENUM(ItemDataRole)

  using QObject::parent;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QMap<int, QVariant> itemData(const QModelIndex& index) const override;
  bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  /// The headers come from the table: setting them is refused.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
  /// Cells are dragged as the common item data; nothing is dropped onto
  /// the model (the view pastes).
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent) override;
  /// Sorting is the view's sort proxy's: the model keeps the table's order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  /// Rows and columns are added and removed through the table node (the
  /// view's insert and delete): these refuse.
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

  vtkKSDLTableNode* ksdlTableNode() const;
  void setKSDLTableNode(vtkKSDLTableNode* node);

  bool transposed() const;
  void setTransposed(bool transposed);

  /// Table row of a model index; -1 is the column-names row (also the
  /// answer, with a warning, without a node).
  int ksdlTableRowIndex(QModelIndex modelIndex) const;
  /// Table column of a model index; -1 with a warning without a node.
  int ksdlTableColumnIndex(QModelIndex modelIndex) const;

  /// Removes the table rows (or columns) under the selected cells; returns
  /// how many distinct rows (or columns) were removed.
  int removeSelectionFromKSDL(QModelIndexList selection, bool removeModelRows);

  /// Takes the node's current shape, headers and tool tips; the views read
  /// the cells again.
  void updateModelFromKSDL();
  /// Writes the text (or check state) of \a item, an item placed at a cell
  /// of this model, into the table. The model itself keeps no items: its
  /// cells are written through setData().
  void updateKSDLFromModel(QStandardItem* item);

protected Q_SLOTS:
  void onKSDLTableNodeModified(vtkObject* node);
  void onItemChanged(QStandardItem* item);

protected:
  qKSDLTableModel(qKSDLTableModelPrivate* pimpl, QObject* parent);
  static void onKSDLNodeEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  QScopedPointer<qKSDLTableModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTableModel)
  Q_DISABLE_COPY(qKSDLTableModel)
};

#endif
