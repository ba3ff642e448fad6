#ifndef qTarnelExtensionsItemModel_h
#define qTarnelExtensionsItemModel_h

#include "qTarnelBaseQTCoreExport.h"

#include <QHash>
#include <QPair>
#include <QStandardItemModel>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

/// \brief The rows of the extensions model, one per managed extension, a
/// cell per column name.
///
/// The model answers the item model interface from rows it holds itself,
/// not from standard items: a catalogue lists thousands of extensions, and
/// an item per cell (24 a row) took longer to make than everything else of
/// a listing. A row keeps the metadata it was made of (shared, not copied)
/// and the cells set one by one over it; a cell's value is the text of the
/// metadata's value under the column's name unless it was set. item() and
/// the other QStandardItem accessors therefore find nothing; index() and
/// data() give every cell.
///
/// Each cell's value is given under the display and edit roles and under
/// its column's role, Qt::UserRole + 1 + column, whose name is the column
/// name (roleNames() gives exactly these). Cells are read-only. Without
/// rows the model has no columns either.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsItemModel : public QStandardItemModel
{
  Q_OBJECT
public:
  /// The values of a row: the metadata, and the cells set over it (by
  /// column).
  struct Row
  {
    QVariantMap Values;
    QVector<QPair<int, QVariant>> Cells;
  };

  explicit qTarnelExtensionsItemModel(const QStringList& columnNames, QObject* parent = nullptr);
  ~qTarnelExtensionsItemModel() override;

  QStringList columnNames() const;
  /// The column named \a name; -1 when there is none.
  int column(const QString& name) const;
  /// The column whose values name the rows.
  int nameColumn() const;

  /// The row of the extension \a name; -1 when it has none.
  int rowOf(const QString& name) const;
  /// The value of a cell; invalid outside the rows.
  QVariant value(int row, int column) const;
  /// Sets a cell (nothing when equal, or outside the rows).
  void setValue(int row, int column, const QVariant& value);
  /// Sets the row named by \a row's name cell, or appends it.
  void setRow(const Row& row);
  /// Replaces all rows (one reset of the model).
  void setRows(QVector<Row> rows);
  bool removeRowOf(const QString& name);
  /// The name cells, in row order.
  QStringList names() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QMap<int, QVariant> itemData(const QModelIndex& index) const override;
  bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  QStringList ColumnNames;
  QHash<QString, int> Columns;
  QHash<int, QByteArray> RoleNames;
  int NameColumn = 1;
  QVector<Row> Rows;
  QHash<QString, int> RowOfName;

  void indexNames();
  QVariant cell(const Row& row, int column) const;
  Q_DISABLE_COPY(qTarnelExtensionsItemModel);
};

#endif
