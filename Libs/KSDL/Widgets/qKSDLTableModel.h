#ifndef qKSDLTableModel_h
#define qKSDLTableModel_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QStandardItemModel>

class qKSDLTableModelPrivate;
class vtkKSDLTableNode;
class vtkObject;

/// \brief Item model of one table node: every table cell is an editable
/// item, every edit is written back into the table.
///
/// The mapping of model cells to table cells follows the table node's
/// switches (column names as the column header or as a first row, first
/// column as the row header or as data, locked) and the model's own
/// transposed switch. Any modified event of the node rebuilds the model;
/// the rebuild reuses the existing items.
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

  /// Full rebuild from the node.
  void updateModelFromKSDL();
  /// Writes one item back into the table.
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
