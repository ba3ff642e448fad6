/*
 * Presents the table of a table node as a flat Qt item model that holds no copy of the cells:
 * data() reads and setData() writes the vtkTable itself. What is cached is the shape, the header
 * offsets, the lock and the per-column texts and kinds, all renewed by updateModelFromKSDL().
 * tableCell() translates model positions to table positions, so transposition and header choices
 * are handled in one place. An edit runs through writeCell() or writeCheck(), and the node's
 * ModifiedEvent then brings control back to updateModelFromKSDL().
 */
#include "qKSDLTableModel.h"

#include <vtkKSDLTableNode.h>

#include <vtkAbstractArray.h>
#include <vtkBitArray.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <QDebug>
#include <QFont>
#include <QSet>
#include <QVector>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLTableModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLTableModel);

protected:
  qKSDLTableModel* const q_ptr;

public:
  // Stores the address and nothing more: the public object passes itself in before its own base
  // class is constructed. Whatever needs a working QObject belongs in init().
  explicit qKSDLTableModelPrivate(qKSDLTableModel& object)
    : q_ptr(&object)
  {
  }
  virtual ~qKSDLTableModelPrivate()
  {
    // The callback holds a plain pointer to the model, and the node may outlive the model through
    // other references. Without this removal a later node event would reach a deleted object.
    if (this->TableNode)
    {
      this->TableNode->RemoveObserver(this->CallBack);
    }
  }
  void init();
  /// Letters of a model column: 0 A, 25 Z, 26 AA.
  static QString columnNameFromIndex(int index);
  QString columnTooltipText(int tableColumn);
  // Columns of these types are shown and edited as numbers, so a stored 65 appears as 65 and not
  // as the letter A.
  static bool isCharType(int dataType)
  {
    return dataType == VTK_CHAR || dataType == VTK_UNSIGNED_CHAR || dataType == VTK_SIGNED_CHAR;
  }

  /// The table cell of a model cell: false (and nothing set) for a cell
  /// outside the model. \a tableRow is -1 for the column-names row.
  bool tableCell(int modelRow, int modelColumn, int& tableRow, int& tableColumn) const;
  /// The table, when the node has one with columns.
  vtkTable* table() const;
  /// Whether the column holds bits (shown as check boxes).
  bool isBitColumn(int tableColumn) const;
  /// The column's header text (title and unit, or its letters).
  QString columnHeader(int tableColumn) const;
  /// Writes \a text (or, for a bit cell, \a checked) into a table cell
  /// the way an edit does; true when the table took a new value.
  bool writeCell(int tableRow, int tableColumn, const QString& text);
  bool writeCheck(int tableRow, int tableColumn, int checkState);

  // One command serves for both adding and removing the observer, so RemoveObserver() can find
  // exactly what this model registered.
  vtkSmartPointer<vtkCallbackCommand> CallBack;
  // A counted reference: the node stays alive as long as the model shows it.
  vtkSmartPointer<vtkKSDLTableNode> TableNode;
  bool Transposed = false;

  // The shape and the per-column texts of the table, taken by
  // updateModelFromKSDL (the cells themselves are read when asked for).
  int ModelRows = 0;
  int ModelColumns = 0;
  int FirstColumnOffset = 0; // 1 when the first column is the row header
  int HeaderOffset = 0;      // 1 when the column names are the column header
  // Lock state at the last update, which flags() reads in place of the node.
  bool Locked = false;
  QVector<QString> ColumnHeaders;  // per model data column
  QVector<QString> ColumnToolTips; // per model data column
  QVector<int> ColumnKinds;        // per model data column: see CellKind
  // Decided once per update so that data() need not test the array type for each cell it is asked
  // for.
  enum CellKind
  {
    OtherColumn = 0,
    BitColumn,
    CharColumn
  };
};

//-----------------------------------------------------------------------------
void qKSDLTableModelPrivate::init()
{
  // Called from the public constructor's body, when the base class exists and can take part in a
  // connection.
  Q_Q(qKSDLTableModel);
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  // The model travels as client data because the callback is a static function; onKSDLNodeEvent()
  // casts it back.
  this->CallBack->SetClientData(q);
  this->CallBack->SetCallback(qKSDLTableModel::onKSDLNodeEvent);
  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));
}

//-----------------------------------------------------------------------------
vtkTable* qKSDLTableModelPrivate::table() const
{
  vtkTable* table = this->TableNode ? this->TableNode->GetTable() : nullptr;
  // A table without columns counts as no table, so callers have a single empty case to handle.
  return table && table->GetNumberOfColumns() > 0 ? table : nullptr;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModelPrivate::tableCell(int modelRow, int modelColumn, int& tableRow, int& tableColumn) const
{
  // Checks against the cached shape, not the live table. A true result therefore does not prove
  // that the table still has the cell, and readers and writers test the table's own bounds again.
  if (modelRow < 0 || modelColumn < 0 || modelRow >= this->ModelRows || modelColumn >= this->ModelColumns)
  {
    return false;
  }
  // First undo the transposition, then apply the header offsets. With column names as data
  // (HeaderOffset 0) and the first column as row header (FirstColumnOffset 1), transposed model
  // cell (2, 0) is data row 0 and data column 2, which gives table row -1, the names row, and
  // table column 3.
  const int dataRow = this->Transposed ? modelColumn : modelRow;
  const int dataColumn = this->Transposed ? modelRow : modelColumn;
  tableRow = dataRow - 1 + this->HeaderOffset;
  tableColumn = dataColumn + this->FirstColumnOffset;
  return true;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModelPrivate::isBitColumn(int tableColumn) const
{
  // The cached kinds start at the first shown column. For a first column used as row header m is
  // -1, and the answer is false.
  const int m = tableColumn - this->FirstColumnOffset;
  return m >= 0 && m < this->ColumnKinds.size() && this->ColumnKinds[m] == BitColumn;
}

//-----------------------------------------------------------------------------
QString qKSDLTableModelPrivate::columnHeader(int tableColumn) const
{
  vtkTable* table = this->table();
  vtkAbstractArray* column = table ? table->GetColumn(tableColumn) : nullptr;
  // When the names are not the header they are shown as the first data row, and the header falls
  // back to letters. The letters count shown columns, so the first one is A even when table column
  // 0 serves as row header.
  if (!this->HeaderOffset)
  {
    return qKSDLTableModelPrivate::columnNameFromIndex(tableColumn - this->FirstColumnOffset);
  }
  // An array may have no name; a null pointer must not reach std::string.
  const std::string name = column && column->GetName() ? column->GetName() : "";
  QString header = QString::fromStdString(this->TableNode->GetColumnTitle(name));
  // The title is preferred and the column name stands in when it is empty. A title Length with
  // unit label mm gives "Length [mm]".
  if (header.isEmpty())
  {
    header = QString::fromStdString(name);
  }
  const QString unit = QString::fromStdString(this->TableNode->GetColumnUnitLabel(name));
  if (!unit.isEmpty())
  {
    header += " [" + unit + "]";
  }
  return header;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModelPrivate::writeCheck(int tableRow, int tableColumn, int checkState)
{
  vtkTable* table = this->table();
  vtkAbstractArray* array = table ? table->GetColumn(tableColumn) : nullptr;
  // Row -1 is refused here: the names row holds text even above a bit column.
  if (!array || tableRow < 0 || tableRow >= table->GetNumberOfRows())
  {
    return false;
  }
  // Anything but Unchecked is stored as 1, a partially checked state included.
  const int value = checkState != Qt::Unchecked ? 1 : 0;
  // An unchanged value raises no event, which spares the observers a needless update.
  if (table->GetValue(tableRow, tableColumn).ToInt() == value)
  {
    return false;
  }
  table->SetValue(tableRow, tableColumn, vtkVariant(value));
  // Storing a value does not announce itself to observers; the Modified() calls do. The array goes
  // first, so that it already counts as changed when the table's observers run.
  array->Modified();
  table->Modified();
  return true;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModelPrivate::writeCell(int tableRow, int tableColumn, const QString& text)
{
  vtkTable* table = this->table();
  vtkAbstractArray* array = table ? table->GetColumn(tableColumn) : nullptr;
  if (!array)
  {
    return false;
  }
  // A negative row is the names row: the text becomes the column's new name. An unchanged name is
  // not written, so closing an editor without a change does not modify the node.
  if (tableRow < 0)
  {
    if (text == QString::fromUtf8(array->GetName() ? array->GetName() : ""))
    {
      return false;
    }
    this->TableNode->RenameColumn(tableColumn, text.toUtf8().constData());
    return true;
  }
  // Bit cells take no text; their value goes through writeCheck().
  if (tableRow >= table->GetNumberOfRows() || vtkBitArray::SafeDownCast(array))
  {
    return false;
  }
  // Character columns are parsed as whole decimal numbers, not as characters. An unsigned column
  // takes 0 to 255, the other two types -128 to 127, so 200 is accepted in the first and refused
  // in the others. A refused text leaves the cell as it was.
  if (qKSDLTableModelPrivate::isCharType(array->GetDataType()))
  {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    bool accepted = ok;
    if (array->GetDataType() == VTK_UNSIGNED_CHAR)
    {
      accepted = accepted && value >= 0 && value < 256;
    }
    else
    {
      accepted = accepted && value >= -128 && value <= 127;
    }
    if (!accepted || table->GetValue(tableRow, tableColumn).ToInt() == value)
    {
      return false;
    }
    table->SetValue(tableRow, tableColumn, vtkVariant(value));
    array->Modified();
    table->Modified();
    return true;
  }
  // Kept to tell after the write whether the value really changed, since the table converts the
  // text to the column's type. In a double column holding 2, typing 2.0 stores 2 again and counts
  // as no change; in a string column it is a different value.
  const vtkVariant previous = table->GetValue(tableRow, tableColumn);
  const vtkVariant typed(text.toUtf8().constData());
  // A text that a numeric column cannot take leaves the value as it is
  // (the table itself would store 0).
  if (vtkDataArray::SafeDownCast(array))
  {
    bool convertible = false;
    typed.ToDouble(&convertible);
    if (!convertible)
    {
      return false;
    }
  }
  // The comparison has to read back from the table: the typed variant is still a string, while the
  // stored one has the column's type.
  table->SetValue(tableRow, tableColumn, typed);
  if (table->GetValue(tableRow, tableColumn) == previous)
  {
    return false;
  }
  array->Modified();
  table->Modified();
  return true;
}

//-----------------------------------------------------------------------------
QString qKSDLTableModelPrivate::columnNameFromIndex(int index)
{
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  QString name;
  // Counts in base 26 without a zero digit, hence the minus 1 at each step, and fills the name
  // from its last letter. Index 27 gives B, then 27 / 26 - 1 = 0 gives A, then -1 ends the loop:
  // AB. A negative index gives an empty name.
  for (int n = index; n >= 0; n = n / 26 - 1)
  {
    name.prepend(QChar(letters[n % 26]));
  }
  return name;
}

//-----------------------------------------------------------------------------
QString qKSDLTableModelPrivate::columnTooltipText(int tableColumn)
{
  // The text is rich text put together from the node's column properties, which are looked up by
  // column name and not by position.
  if (!this->TableNode)
  {
    return QString();
  }
  const std::string columnName = this->TableNode->GetColumnName(tableColumn);
  const QString name = QString::fromStdString(columnName);
  const QString title = QString::fromStdString(this->TableNode->GetColumnTitle(columnName));
  const QString description = QString::fromStdString(this->TableNode->GetColumnDescription(columnName));
  const QString unitLabel = QString::fromStdString(this->TableNode->GetColumnUnitLabel(columnName));
  QStringList parts;
  // A title that adds nothing to the name is left out; otherwise the title comes first and the
  // name follows in angle brackets, written as entities so that they are displayed.
  if (title == name || title.isEmpty())
  {
    parts << QString("<b>%1</b>").arg(name);
  }
  else
  {
    parts << QString("<b>%1</b> <code>&lt;%2&gt;</code>").arg(title, name);
  }
  if (!unitLabel.isEmpty())
  {
    parts << qKSDLTableModel::tr("Unit: %1").arg(unitLabel);
  }
  if (!description.isEmpty())
  {
    parts << description;
  }
  vtkNew<vtkStringArray> propertyNames;
  this->TableNode->GetAllColumnPropertyNames(propertyNames);
  QString items;
  for (vtkIdType i = 0; i < propertyNames->GetNumberOfValues(); ++i)
  {
    const std::string propertyName = propertyNames->GetValue(i);
    // These three have their own place above and would otherwise appear twice.
    if (propertyName.empty() || propertyName == "title" || propertyName == "description" || propertyName == "unitLabel")
    {
      continue;
    }
    const std::string value = this->TableNode->GetColumnProperty(columnName, propertyName);
    // Empty values are dropped, and with no item left the heading of the list is dropped as well.
    if (!value.empty())
    {
      items += QString("<li>%1: %2</li>").arg(QString::fromStdString(propertyName), QString::fromStdString(value));
    }
  }
  if (!items.isEmpty())
  {
    parts << qKSDLTableModel::tr("Properties:") + "<ul>" + items + "</ul>";
  }
  return parts.join("<p>");
}

//-----------------------------------------------------------------------------
qKSDLTableModel::qKSDLTableModel(QObject* parent)
  : qKSDLTableModel(new qKSDLTableModelPrivate(*this), parent)
{
}

//-----------------------------------------------------------------------------
qKSDLTableModel::qKSDLTableModel(qKSDLTableModelPrivate* pimpl, QObject* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  // The private object exists by now and the base class is constructed, which init() relies on.
  Q_D(qKSDLTableModel);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTableModel::~qKSDLTableModel() = default;

//-----------------------------------------------------------------------------
vtkKSDLTableNode* qKSDLTableModel::ksdlTableNode() const
{
  Q_D(const qKSDLTableModel);
  return d->TableNode;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::setKSDLTableNode(vtkKSDLTableNode* node)
{
  Q_D(qKSDLTableModel);
  // The old observer goes first. Setting the same node again thus leaves one observer on it, not
  // two, and a node no longer shown stops updating this model.
  if (d->TableNode)
  {
    d->TableNode->RemoveObserver(d->CallBack);
  }
  if (node)
  {
    node->AddObserver(vtkCommand::ModifiedEvent, d->CallBack, 0.0);
  }
  // The assignment may release the old node, so it has to come after the observer was removed from
  // it. A null node empties the model through the update below.
  d->TableNode = node;
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::transposed() const
{
  Q_D(const qKSDLTableModel);
  return d->Transposed;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::setTransposed(bool transposed)
{
  Q_D(qKSDLTableModel);
  // Skips the refresh, and with it a possible model reset that would cost views their selection.
  if (d->Transposed == transposed)
  {
    return;
  }
  d->Transposed = transposed;
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::updateModelFromKSDL()
{
  Q_D(qKSDLTableModel);
  vtkTable* table = d->table();
  int modelRows = 0;
  int modelColumns = 0;
  QVector<QString> headers;
  QVector<QString> toolTips;
  QVector<int> kinds;
  // Both choices are read from the node on each update, since either may be the very thing that
  // changed.
  const int C = d->TableNode && d->TableNode->GetUseFirstColumnAsRowHeader() ? 1 : 0;
  const int H = d->TableNode && d->TableNode->GetUseColumnNameAsColumnHeader() ? 1 : 0;
  if (table)
  {
    const int K = static_cast<int>(table->GetNumberOfColumns());
    const int R = static_cast<int>(table->GetNumberOfRows());
    // The names take one extra row unless they are the header: a table of 3 rows shows 4 rows with
    // H = 0 and 3 rows with H = 1.
    const int dataRows = std::max(0, R + 1 - H);
    // The first column leaves the data when it is the row header. A table with that single column
    // has no data columns left.
    const int dataColumns = std::max(0, K - C);
    modelRows = d->Transposed ? dataColumns : dataRows;
    modelColumns = d->Transposed ? dataRows : dataColumns;
    headers.reserve(dataColumns);
    toolTips.reserve(dataColumns);
    kinds.reserve(dataColumns);
  }
  // A table of another shape (a new table, rows or columns added or
  // removed) is a reset; otherwise every cell may have changed in place.
  const bool reshaped = modelRows != d->ModelRows || modelColumns != d->ModelColumns;
  if (reshaped)
  {
    // Must come before the cached shape changes, as views and proxies are still entitled to the
    // old shape while they prepare for the reset.
    this->beginResetModel();
  }
  d->ModelRows = modelRows;
  d->ModelColumns = modelColumns;
  // The offsets have to be stored before the header loop below, because columnHeader() reads them
  // from here and not from C and H.
  d->FirstColumnOffset = C;
  d->HeaderOffset = H;
  d->Locked = d->TableNode && d->TableNode->GetLocked();
  if (table)
  {
    for (int t = C; t < static_cast<int>(table->GetNumberOfColumns()); ++t)
    {
      vtkAbstractArray* column = table->GetColumn(t);
      // A null column is treated like an ordinary one; the later readers check for it themselves.
      kinds << (vtkBitArray::SafeDownCast(column) ? qKSDLTableModelPrivate::BitColumn
                                                  : (column && qKSDLTableModelPrivate::isCharType(column->GetDataType())
                                                        ? qKSDLTableModelPrivate::CharColumn
                                                        : qKSDLTableModelPrivate::OtherColumn));
    }
    for (int t = C; t < static_cast<int>(table->GetNumberOfColumns()); ++t)
    {
      headers << d->columnHeader(t);
      toolTips << d->columnTooltipText(t);
    }
  }
  // Replaced before any signal goes out, so that a view reading during endResetModel() or
  // dataChanged() finds texts that fit the new shape.
  d->ColumnHeaders = headers;
  d->ColumnToolTips = toolTips;
  d->ColumnKinds = kinds;
  // A reset already makes views read everything again, so no further signal is needed.
  if (reshaped)
  {
    this->endResetModel();
    return;
  }
  // An empty model has no valid corner indexes to report, and its last section would be -1.
  if (modelRows > 0 && modelColumns > 0)
  {
    emit this->headerDataChanged(Qt::Horizontal, 0, modelColumns - 1);
    emit this->headerDataChanged(Qt::Vertical, 0, modelRows - 1);
    emit this->dataChanged(this->index(0, 0), this->index(modelRows - 1, modelColumns - 1));
  }
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::rowCount(const QModelIndex& parent) const
{
  Q_D(const qKSDLTableModel);
  // The table is flat: cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : d->ModelRows;
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::columnCount(const QModelIndex& parent) const
{
  Q_D(const qKSDLTableModel);
  return parent.isValid() ? 0 : d->ModelColumns;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::hasChildren(const QModelIndex& parent) const
{
  Q_D(const qKSDLTableModel);
  // Only the root has children, and only when both dimensions are above zero; a table with columns
  // but no data rows has none.
  return !parent.isValid() && d->ModelRows > 0 && d->ModelColumns > 0;
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLTableModel::index(int row, int column, const QModelIndex& parent) const
{
  Q_D(const qKSDLTableModel);
  // Views may ask for positions outside the table; they get an invalid index, which data(),
  // setData() and flags() in turn refuse.
  if (parent.isValid() || row < 0 || column < 0 || row >= d->ModelRows || column >= d->ModelColumns)
  {
    return QModelIndex();
  }
  // The invisible root is every cell's parent item, as for the items of a
  // standard item model, so that no code of the base class meets a null item.
  return this->createIndex(row, column, this->invisibleRootItem());
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLTableModel::parent(const QModelIndex& /*child*/) const
{
  return QModelIndex();
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLTableModel::sibling(int row, int column, const QModelIndex& /*index*/) const
{
  // The given index is not needed, since cells share the same invalid parent; index() does the
  // bounds check.
  return this->index(row, column);
}

//-----------------------------------------------------------------------------
QVariant qKSDLTableModel::data(const QModelIndex& index, int role) const
{
  Q_D(const qKSDLTableModel);
  int tableRow = 0;
  int tableColumn = 0;
  vtkTable* table = d->table();
  // An index of another model, for example of a proxy on top of this one, is refused and not read
  // as if its row and column were ours.
  if (!table || index.model() != this || !d->tableCell(index.row(), index.column(), tableRow, tableColumn))
  {
    return QVariant();
  }
  const int m = tableColumn - d->FirstColumnOffset;
  // Handled before the names row is split off, so that row shows its column's tool tip too.
  if (role == Qt::ToolTipRole)
  {
    return m < d->ColumnToolTips.size() ? d->ColumnToolTips[m] : QString();
  }
  // The names row shows the plain column name, not the title, because an edit of this cell renames
  // the column. Bold type sets it apart from the values.
  if (tableRow < 0)
  {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
    {
      vtkAbstractArray* column = table->GetColumn(tableColumn);
      return QString::fromUtf8(column && column->GetName() ? column->GetName() : "");
    }
    if (role == Qt::FontRole)
    {
      QFont boldFont;
      boldFont.setWeight(75);
      return boldFont;
    }
    return QVariant();
  }
  // The shape is cached but cells are read live; a table that shrank without an update yet must
  // not be read past its end.
  if (tableRow >= table->GetNumberOfRows() || tableColumn >= table->GetNumberOfColumns())
  {
    return QVariant();
  }
  const int kind = m < d->ColumnKinds.size() ? d->ColumnKinds[m] : qKSDLTableModelPrivate::OtherColumn;
  switch (role)
  {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The check box carries the value of a bit cell, so its text stays empty.
      if (kind == qKSDLTableModelPrivate::BitColumn)
      {
        return QString();
      }
      if (kind == qKSDLTableModelPrivate::CharColumn)
      {
        // Goes through a number so that the code is shown and not the character; writeCell()
        // parses the same form.
        return QString::number(table->GetValue(tableRow, tableColumn).ToInt());
      }
      return QString::fromStdString(table->GetValue(tableRow, tableColumn).ToString(vtkVariant::DEFAULT_FORMATTING, 6));
    case Qt::CheckStateRole:
      if (kind == qKSDLTableModelPrivate::BitColumn)
      {
        return table->GetValue(tableRow, tableColumn).ToInt() != 0 ? Qt::Checked : Qt::Unchecked;
      }
      return QVariant();
    case SortRole: return kind == qKSDLTableModelPrivate::BitColumn ? QVariant(1) : QVariant();
    default: return QVariant();
  }
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  Q_D(qKSDLTableModel);
  int tableRow = 0;
  int tableColumn = 0;
  if (!d->table() || index.model() != this || !d->tableCell(index.row(), index.column(), tableRow, tableColumn))
  {
    return false;
  }
  bool written = false;
  // The row is tested as well, because the names row above a bit column is edited as text and has
  // to reach writeCell().
  if (tableRow >= 0 && d->isBitColumn(tableColumn))
  {
    // A text edit on a bit cell is turned down; its state changes through the check role alone.
    if (role != Qt::CheckStateRole)
    {
      return false;
    }
    bool ok = false;
    const int checkState = value.toInt(&ok);
    // A value that is no number counts as unchecked.
    written = d->writeCheck(tableRow, tableColumn, ok ? checkState : Qt::Unchecked);
  }
  else if (role == Qt::EditRole || role == Qt::DisplayRole)
  {
    written = d->writeCell(tableRow, tableColumn, value.toString());
  }
  else
  {
    return false;
  }
  // The node's modified event (unless it is being modified in a batch)
  // has updated the views already; the cell itself is told in any case.
  const QModelIndex cell = this->index(index.row(), index.column());
  // The index was built anew after the write because the node's event may have updated or reset
  // the model meanwhile; if the cell is gone, there is nothing to announce. The signal is also
  // sent after a refused text, which makes views show the kept value again.
  if (cell.isValid())
  {
    emit this->dataChanged(cell, cell);
  }
  return written;
}

//-----------------------------------------------------------------------------
QMap<int, QVariant> qKSDLTableModel::itemData(const QModelIndex& index) const
{
  // Bypasses the standard item model, which would look for an item this model does not keep. The
  // abstract model's version collects the roles through data().
  return QAbstractItemModel::itemData(index);
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles)
{
  // The abstract version hands the roles to setData(), so such writes obey the same rules as a
  // single edit.
  return QAbstractItemModel::setItemData(index, roles);
}

//-----------------------------------------------------------------------------
Qt::ItemFlags qKSDLTableModel::flags(const QModelIndex& index) const
{
  Q_D(const qKSDLTableModel);
  int tableRow = 0;
  int tableColumn = 0;
  if (index.model() != this || !d->tableCell(index.row(), index.column(), tableRow, tableColumn))
  {
    return Qt::NoItemFlags;
  }
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Bit cells are checkable where others are editable, while the name above a bit column remains
  // editable text. A lock takes away both flags but leaves the cell enabled and selectable.
  if (tableRow >= 0 && d->isBitColumn(tableColumn))
  {
    return d->Locked ? flags : (flags | Qt::ItemIsUserCheckable);
  }
  return d->Locked ? flags : (flags | Qt::ItemIsEditable);
}

//-----------------------------------------------------------------------------
QVariant qKSDLTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  Q_D(const qKSDLTableModel);
  vtkTable* table = d->table();
  if (!table || section < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
  {
    // not the base's: it reads header items the model does not keep
    return QAbstractItemModel::headerData(section, orientation, role);
  }
  // Column headers lie on the horizontal side, or on the vertical one when transposed: horizontal
  // and not transposed gives true, horizontal and transposed gives false.
  const bool columnHeader = (orientation == Qt::Horizontal) != d->Transposed;
  if (columnHeader)
  {
    return section < d->ColumnHeaders.size() ? d->ColumnHeaders[section] : QVariant();
  }
  // The other side carries row headers, whose number is the model's column count when transposed.
  const int dataRows = d->Transposed ? d->ModelColumns : d->ModelRows;
  if (section >= dataRows)
  {
    return QVariant();
  }
  // Without a row header column the data rows are numbered from 1, and a names row shown as data
  // takes number 1.
  if (!d->FirstColumnOffset)
  {
    return QString::number(section + 1);
  }
  // The same shift as in tableCell(). With the names as a data row, section 0 gives -1 and is
  // labelled with the name of column 0, the column that supplies the other row headers.
  const int tableRow = section - 1 + d->HeaderOffset;
  if (tableRow < 0)
  {
    vtkAbstractArray* first = table->GetColumn(0);
    return QString::fromUtf8(first && first->GetName() ? first->GetName() : "");
  }
  if (tableRow >= table->GetNumberOfRows())
  {
    return QVariant();
  }
  return QString::fromStdString(table->GetValue(tableRow, 0).ToString(vtkVariant::DEFAULT_FORMATTING, 6));
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::setHeaderData(int, Qt::Orientation, const QVariant&, int)
{
  // Headers are derived from the node and cannot be set here; a column is renamed through its cell
  // in the names row.
  return false;
}

//-----------------------------------------------------------------------------
QMimeData* qKSDLTableModel::mimeData(const QModelIndexList& indexes) const
{
  // The abstract version encodes cells through itemData(), which reads the table and not standard
  // items.
  return QAbstractItemModel::mimeData(indexes);
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const
{
  // Drops are refused here and in dropMimeData(), since the base class would insert standard items
  // that have no counterpart in the table.
  return false;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
  return false;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::sort(int, Qt::SortOrder) {}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::insertRows(int, int, const QModelIndex&)
{
  // The shape follows from the node's table alone. Refusing this and the three calls below keeps
  // the base class from changing an item store that no cell is read from; rows and columns are
  // removed through removeSelectionFromKSDL().
  return false;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::insertColumns(int, int, const QModelIndex&)
{
  return false;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::removeRows(int, int, const QModelIndex&)
{
  return false;
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::removeColumns(int, int, const QModelIndex&)
{
  return false;
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::ksdlTableRowIndex(QModelIndex modelIndex) const
{
  Q_D(const qKSDLTableModel);
  if (!d->TableNode)
  {
    qWarning() << "qKSDLTableModel::ksdlTableRowIndex failed: invalid table node";
    return -1;
  }
  // Reads the choice from the node itself. Without a names header, model row 0 gives -1, which
  // means the names row, and model row 3 gives table row 2. The index is not checked against the
  // model's bounds.
  const int H = d->TableNode->GetUseColumnNameAsColumnHeader() ? 1 : 0;
  return (d->Transposed ? modelIndex.column() : modelIndex.row()) - (H ? 0 : 1);
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::ksdlTableColumnIndex(QModelIndex modelIndex) const
{
  Q_D(const qKSDLTableModel);
  if (!d->TableNode)
  {
    qWarning() << "qKSDLTableModel::ksdlTableColumnIndex failed: invalid table node";
    return -1;
  }
  const int C = d->TableNode->GetUseFirstColumnAsRowHeader() ? 1 : 0;
  // Table column 0 is not among the cells when it is the row header, so model column 0 then means
  // table column 1.
  return (d->Transposed ? modelIndex.row() : modelIndex.column()) + C;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::updateKSDLFromModel(QStandardItem* item)
{
  Q_D(qKSDLTableModel);
  if (!item)
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: item is invalid";
    return;
  }
  if (!d->TableNode)
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: tableNode is invalid";
    return;
  }
  if (!d->TableNode->GetTable())
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: table is invalid";
    return;
  }
  // An item of another model is not looked up here; it ends in the error branch below, as does a
  // position outside the table.
  const QModelIndex index = item->model() == this ? this->index(item->row(), item->column()) : QModelIndex();
  if (!index.isValid())
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: item is invalid";
    return;
  }
  int tableRow = 0;
  int tableColumn = 0;
  // The result needs no test: index() has just checked the position against the same cached shape.
  d->tableCell(index.row(), index.column(), tableRow, tableColumn);
  if (tableRow >= 0 && d->isBitColumn(tableColumn))
  {
    d->writeCheck(tableRow, tableColumn, item->checkState());
  }
  else
  {
    d->writeCell(tableRow, tableColumn, item->text());
  }
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::removeSelectionFromKSDL(QModelIndexList selection, bool removeModelRows)
{
  Q_D(qKSDLTableModel);
  if (!d->TableNode)
  {
    return 0;
  }
  // In a transposed model a model row is a table column, so the request is turned round: removing
  // model rows then removes table columns.
  const bool removeTableRows = removeModelRows != d->Transposed;
  QList<int> indices;
  for (const QModelIndex& index : selection)
  {
    const int value = removeTableRows ? this->ksdlTableRowIndex(index) : this->ksdlTableColumnIndex(index);
    // A selection lists cells, so a fully selected row arrives once per column and must be removed
    // just once.
    if (!indices.contains(value))
    {
      indices << value;
    }
  }
  // Highest first, because a removal shifts what follows it: with 2 and 5 selected, taking out 2
  // first would turn 5 into 4. The names row, -1, thereby comes last, after the selected data rows
  // are gone.
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  // The positions were worked out before this, while the model still matched the table. The
  // returned value has to reach EndModify(); the early continues stay within the loop, so no path
  // skips it.
  const int wasModifying = d->TableNode->StartModify();
  for (int value : indices)
  {
    if (!removeTableRows)
    {
      d->TableNode->RemoveColumn(value);
      continue;
    }
    if (value >= 0)
    {
      d->TableNode->RemoveRow(value);
      continue;
    }
    // the column-names row: the first data row becomes the names
    vtkTable* table = d->TableNode->GetTable();
    if (!table)
    {
      qCritical() << "qKSDLTableModel::removeSelectionFromKSDL failed: table is invalid";
      continue;
    }
    // Row 0 is, at this point, the first data row that survived. With names A and B above a row 1,
    // 2 the columns become 1 and 2 and that row is then removed.
    for (int c = 0; c < table->GetNumberOfColumns(); ++c)
    {
      if (!table->GetColumn(c))
      {
        qCritical() << "qKSDLTableModel::removeSelectionFromKSDL failed: column" << c << "is invalid";
        continue;
      }
      d->TableNode->RenameColumn(c, table->GetValue(0, c).ToString(vtkVariant::DEFAULT_FORMATTING, 6).c_str());
    }
    d->TableNode->RemoveRow(0);
  }
  d->TableNode->EndModify(wasModifying);
  // Counts distinct rows or columns, the names row included, not selected cells.
  return indices.size();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onItemChanged(QStandardItem* item)
{
  // The root is not a cell: it has no row or column in the table, and passing it on would just log
  // an error.
  if (item == this->invisibleRootItem())
  {
    return;
  }
  this->updateKSDLFromModel(item);
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onKSDLTableNodeModified(vtkObject* /*node*/)
{
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onKSDLNodeEvent(vtkObject* /*caller*/, unsigned long /*event*/, void* clientData,
  void* /*callData*/)
{
  if (auto* model = reinterpret_cast<qKSDLTableModel*>(clientData))
  {
    // The event type needs no check, as the command is registered for ModifiedEvent alone.
    model->updateModelFromKSDL();
  }
}
