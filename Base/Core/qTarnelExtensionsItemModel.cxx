/*
 * Keeps a flat table of extensions, one row per name, in its own row list instead of the items of
 * its QStandardItemModel base, and answers the item model interface from that list. Reads through
 * data() come down to a cell lookup in which values set singly win over the row's metadata map.
 * Changes enter through setValue, setRow, setRows and removeRowOf, while setData and setItemData
 * refuse. Each change must keep the name-to-row index in step with the rows and be announced to
 * views with the matching signal. Columns are reported only while there are rows.
 */
#include "qTarnelExtensionsItemModel.h"

qTarnelExtensionsItemModel::qTarnelExtensionsItemModel(const QStringList& columnNames, QObject* parent)
  : QStandardItemModel(parent)
  , ColumnNames(columnNames)
{
  for (int columnIndex = 0; columnIndex < columnNames.size(); ++columnIndex)
  {
    // For a column name given twice the later position wins.
    this->Columns.insert(columnNames.at(columnIndex), columnIndex);
    // Column 0 gets role Qt::UserRole + 1, column 3 gets Qt::UserRole + 4; data() relies on the
    // same sum.
    this->RoleNames.insert(Qt::UserRole + 1 + columnIndex, columnNames.at(columnIndex).toUtf8());
  }
  // The column list must hold "extensionname": otherwise this is -1, and the name lookups would
  // index the column list with it.
  this->NameColumn = this->column("extensionname");
}

qTarnelExtensionsItemModel::~qTarnelExtensionsItemModel() = default;

QStringList qTarnelExtensionsItemModel::columnNames() const
{
  return this->ColumnNames;
}

int qTarnelExtensionsItemModel::column(const QString& name) const
{
  return this->Columns.value(name, -1);
}

int qTarnelExtensionsItemModel::nameColumn() const
{
  return this->NameColumn;
}

int qTarnelExtensionsItemModel::rowOf(const QString& name) const
{
  return this->RowOfName.value(name, -1);
}

// Does no range check, so callers pass a valid column. A value missing from the row gives an empty
// text, which is a valid variant, unlike the invalid one value() returns for a position outside
// the table.
QVariant qTarnelExtensionsItemModel::cell(const Row& row, int column) const
{
  for (const auto& set : row.Cells)
  {
    if (set.first == column)
    {
      return set.second;
    }
  }
  const auto found = row.Values.constFind(this->ColumnNames.at(column));
  if (found == row.Values.cend())
  {
    return QVariant(QString());
  }
  // A text held is handed over as it is (most values of a catalogue are
  // texts, and the general conversion costs many times the copy).
  const QVariant& value = found.value();
  return value.userType() == QMetaType::QString ? value : QVariant(value.toString());
}

QVariant qTarnelExtensionsItemModel::value(int row, int column) const
{
  if (row < 0 || row >= this->Rows.size() || column < 0 || column >= this->ColumnNames.size())
  {
    return QVariant();
  }
  return this->cell(this->Rows.at(row), column);
}

void qTarnelExtensionsItemModel::setValue(int row, int column, const QVariant& value)
{
  if (row < 0 || row >= this->Rows.size() || column < 0 || column >= this->ColumnNames.size())
  {
    return;
  }
  const QVariant current = this->value(row, column);
  // The types are compared too, since variants of different types can be equal (an int 1 and a
  // double 1.0), and such a change must still be stored.
  if (current.userType() == value.userType() && current == value)
  {
    return;
  }
  Row& cells = this->Rows[row];
  bool replaced = false;
  for (auto& set : cells.Cells)
  {
    if (set.first == column)
    {
      set.second = value;
      replaced = true;
    }
  }
  if (!replaced)
  {
    cells.Cells.append(qMakePair(column, value));
  }
  // A renamed row has to be found under its new name before listeners of dataChanged look it up.
  if (column == this->NameColumn)
  {
    this->indexNames();
  }
  const QModelIndex changed = this->createIndex(row, column);
  emit this->dataChanged(changed, changed);
}

void qTarnelExtensionsItemModel::setRow(const Row& row)
{
  const QString name = this->cell(row, this->NameColumn).toString();
  const int existing = this->rowOf(name);
  if (existing >= 0)
  {
    // The whole row is replaced, not merged: cells set earlier with setValue are lost unless the
    // new row carries them.
    this->Rows[existing] = row;
    emit this->dataChanged(this->createIndex(existing, 0), this->createIndex(existing, this->ColumnNames.size() - 1));
    return;
  }
  if (this->Rows.isEmpty())
  {
    // The first row brings the columns.
    this->beginResetModel();
    this->Rows.append(row);
    this->RowOfName.insert(name, 0);
    this->endResetModel();
    return;
  }
  // Appending moves no other row, so one new index entry is enough: with three rows, the new one
  // gets 3.
  const int at = this->Rows.size();
  this->beginInsertRows(QModelIndex(), at, at);
  this->Rows.append(row);
  this->RowOfName.insert(name, at);
  this->endInsertRows();
}

void qTarnelExtensionsItemModel::setRows(QVector<Row> rows)
{
  this->beginResetModel();
  this->Rows = std::move(rows);
  this->indexNames();
  this->endResetModel();
}

bool qTarnelExtensionsItemModel::removeRowOf(const QString& name)
{
  const int row = this->rowOf(name);
  if (row < 0)
  {
    return false;
  }
  if (this->Rows.size() == 1)
  {
    // The last row takes the columns with it.
    this->beginResetModel();
    this->Rows.clear();
    this->RowOfName.clear();
    this->endResetModel();
    return true;
  }
  this->beginRemoveRows(QModelIndex(), row, row);
  this->Rows.remove(row);
  // Rows behind the removed one move up by one (removing row 0 turns row 1 into row 0), so the
  // index is rebuilt before views hear of the end of the removal.
  this->indexNames();
  this->endRemoveRows();
  return true;
}

QStringList qTarnelExtensionsItemModel::names() const
{
  QStringList names;
  names.reserve(this->Rows.size());
  for (const Row& row : this->Rows)
  {
    names << this->cell(row, this->NameColumn).toString();
  }
  return names;
}

// Must run after the rows have changed, as it reads the names from them; its cost grows with the
// number of rows.
void qTarnelExtensionsItemModel::indexNames()
{
  this->RowOfName.clear();
  this->RowOfName.reserve(this->Rows.size());
  for (int row = 0; row < this->Rows.size(); ++row)
  {
    // Of rows of the same name the first is found, as a search would.
    const QString name = this->cell(this->Rows.at(row), this->NameColumn).toString();
    if (!this->RowOfName.contains(name))
    {
      this->RowOfName.insert(name, row);
    }
  }
}

int qTarnelExtensionsItemModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : this->Rows.size();
}

int qTarnelExtensionsItemModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() || this->Rows.isEmpty() ? 0 : this->ColumnNames.size();
}

QModelIndex qTarnelExtensionsItemModel::index(int row, int column, const QModelIndex& parent) const
{
  // A valid parent gets no children, which keeps the table flat.
  if (parent.isValid() || row < 0 || row >= this->Rows.size() || column < 0 || column >= this->ColumnNames.size())
  {
    return QModelIndex();
  }
  return this->createIndex(row, column);
}

QModelIndex qTarnelExtensionsItemModel::parent(const QModelIndex&) const
{
  return QModelIndex();
}

QModelIndex qTarnelExtensionsItemModel::sibling(int row, int column, const QModelIndex&) const
{
  return this->index(row, column);
}

bool qTarnelExtensionsItemModel::hasChildren(const QModelIndex& parent) const
{
  return !parent.isValid() && !this->Rows.isEmpty();
}

QVariant qTarnelExtensionsItemModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.model() != this)
  {
    return QVariant();
  }
  // A column's own role answers only in that column: Qt::UserRole + 3 gives a value in column 2
  // and nothing elsewhere.
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::UserRole + 1 + index.column())
  {
    return this->value(index.row(), index.column());
  }
  return QVariant();
}

bool qTarnelExtensionsItemModel::setData(const QModelIndex&, const QVariant&, int)
{
  return false;
}

QMap<int, QVariant> qTarnelExtensionsItemModel::itemData(const QModelIndex& index) const
{
  QMap<int, QVariant> roles;
  const QVariant cell = this->data(index);
  // Only an index outside the table or of another model leaves the map empty; a missing value
  // still appears as an empty text.
  if (cell.isValid())
  {
    roles.insert(Qt::DisplayRole, cell);
    roles.insert(Qt::EditRole, cell);
  }
  return roles;
}

bool qTarnelExtensionsItemModel::setItemData(const QModelIndex&, const QMap<int, QVariant>&)
{
  return false;
}

Qt::ItemFlags qTarnelExtensionsItemModel::flags(const QModelIndex& index) const
{
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QHash<int, QByteArray> qTarnelExtensionsItemModel::roleNames() const
{
  return this->RoleNames;
}
