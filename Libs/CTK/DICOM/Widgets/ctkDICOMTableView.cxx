#include "ctkDICOMTableView.h"

#include <ctkDICOMDatabase.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{
/// A shown column: its title and the selected expression that fills it
/// (written here, never taken from outside).
struct ColumnDefinition
{
  const char* Title;
  const char* Expression;
};

const ColumnDefinition PatientColumns[] = {
  { "Patient name", "PatientsName" },
  { "Patient ID", "PatientID" },
  { "Birth date", "PatientsBirthDate" },
  { "Sex", "PatientsSex" },
  { "Studies", "(SELECT COUNT(*) FROM Studies WHERE Studies.PatientsUID = Patients.UID)" },
};
const ColumnDefinition StudyColumns[] = {
  { "Study date", "StudyDate" },
  { "Study time", "StudyTime" },
  { "Study description", "StudyDescription" },
  { "Study ID", "StudyID" },
  { "Accession number", "AccessionNumber" },
  { "Modalities", "(SELECT GROUP_CONCAT(DISTINCT Modality) FROM Series WHERE Series.StudyInstanceUID = "
                  "Studies.StudyInstanceUID)" },
  { "Series", "(SELECT COUNT(*) FROM Series WHERE Series.StudyInstanceUID = Studies.StudyInstanceUID)" },
};
const ColumnDefinition SeriesColumns[] = {
  { "Series number", "SeriesNumber" },
  { "Modality", "Modality" },
  { "Series description", "SeriesDescription" },
  { "Series date", "SeriesDate" },
  { "Size", "Columns || ' x ' || Rows" },
  { "Images", "(SELECT COUNT(*) FROM Images WHERE Images.SeriesInstanceUID = Series.SeriesInstanceUID)" },
};

/// Up to this many parent keys are bound in the query; the rows of more
/// parents are picked from all rows of the table (a statement binds a
/// bounded number of values).
const int MaximumBoundKeys = 500;

/// "yyyy-MM-dd" for a DICOM date of eight digits, else the text.
QString displayText(bool date, bool time, const QString& value)
{
  if (date && value.size() == 8)
  {
    bool number = false;
    value.toInt(&number);
    if (number)
    {
      return value.left(4) + "-" + value.mid(4, 2) + "-" + value.mid(6, 2);
    }
  }
  if (time && value.size() >= 6)
  {
    return value.left(2) + ":" + value.mid(2, 2) + ":" + value.mid(4, 2);
  }
  return value;
}

/// The rows of one table, read in one query: every row is kept, those that
/// pass the filter are shown, in the order of the sort column (numbers by
/// value, other texts by text).
class TableModel : public QAbstractTableModel
{
public:
  TableModel(const QList<ColumnDefinition>& columns, QObject* parent)
    : QAbstractTableModel(parent)
  {
    for (const ColumnDefinition& column : columns)
    {
      this->Titles << ctkDICOMTableView::tr(column.Title);
      const QString title(column.Title);
      this->Dates << title.endsWith("date");
      this->Times << title.endsWith("time");
    }
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override
  {
    return parent.isValid() ? 0 : static_cast<int>(this->Shown.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override
  {
    return parent.isValid() ? 0 : this->Titles.size();
  }
  QVariant data(const QModelIndex& index, int role) const override
  {
    if (!index.isValid() || index.row() >= static_cast<int>(this->Shown.size()))
    {
      return QVariant();
    }
    const int row = this->Shown[index.row()];
    switch (role)
    {
      case Qt::DisplayRole: return this->text(row, index.column());
      case Qt::ToolTipRole: return this->value(row, index.column());
      case Qt::UserRole: return index.column() == 0 ? QVariant(this->Keys[row]) : QVariant();
      default: return QVariant();
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override
  {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < this->Titles.size())
    {
      return this->Titles[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override
  {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  /// Sorts the shown rows; the persistent indexes (the selection) follow
  /// their rows.
  void sort(int column, Qt::SortOrder order) override
  {
    this->SortColumn = column;
    this->SortOrder = order;
    emit this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = this->Shown;
    this->sortShown();
    this->movePersistentIndexes(before);
    emit this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  /// Around a change of the rows or of the filter.
  void beginReset() { this->beginResetModel(); }
  void endReset() { this->endResetModel(); }
  void clearRows()
  {
    this->Keys.clear();
    this->Values.clear();
    this->Ends.clear();
    this->Shown.clear();
    this->RowOfKey.clear();
  }
  void addRow(const QString& key, const QSqlQuery& query, int firstColumn)
  {
    this->Keys.push_back(key);
    // The values of a row in one text (one allocation per row, not per
    // cell: a table holds tens of thousands of rows).
    const int columns = this->Titles.size();
    this->Scratch.resize(columns);
    int length = 0;
    for (int column = 0; column < columns; ++column)
    {
      this->Scratch[column] = query.value(firstColumn + column).toString();
      length += this->Scratch[column].size();
    }
    QString values;
    values.reserve(length);
    for (int column = 0; column < columns; ++column)
    {
      values += this->Scratch[column];
      this->Ends.push_back(values.size());
    }
    this->Values.push_back(values);
  }
  /// Shows the rows that pass the filter, sorted.
  void showRows()
  {
    this->Shown.clear();
    this->RowOfKey.clear();
    for (int row = 0; row < static_cast<int>(this->Keys.size()); ++row)
    {
      if (this->passes(row))
      {
        this->Shown.push_back(row);
      }
    }
    this->sortShown();
  }
  void setFilter(const QString& text) { this->Filter = text; }

  int size() const { return static_cast<int>(this->Keys.size()); }
  const QString& key(int row) const { return this->Keys[row]; }
  /// The row (in Keys) shown at \a shownRow.
  int rowAt(int shownRow) const { return this->Shown[shownRow]; }
  QString text(int row, int column) const
  {
    return displayText(this->Dates[column], this->Times[column], this->value(row, column));
  }
  QString value(int row, int column) const { return this->valueReference(row, column).toString(); }
  QStringRef valueReference(int row, int column) const
  {
    const size_t first = static_cast<size_t>(row) * this->Titles.size();
    const int start = column == 0 ? 0 : this->Ends[first + column - 1];
    return QStringRef(&this->Values[row], start, this->Ends[first + column] - start);
  }
  /// The row (in Keys) of \a key, -1 for none (an index made at the first
  /// look-up after a refill).
  int rowOfKey(const QString& key) const
  {
    if (this->RowOfKey.isEmpty() && !this->Keys.empty())
    {
      this->RowOfKey.reserve(static_cast<int>(this->Keys.size()));
      for (int row = 0; row < static_cast<int>(this->Keys.size()); ++row)
      {
        this->RowOfKey.insert(this->Keys[row], row);
      }
    }
    return this->RowOfKey.value(key, -1);
  }
  QStringList titles() const { return this->Titles; }

private:
  bool passes(int row) const
  {
    if (this->Filter.isEmpty())
    {
      return true;
    }
    for (int column = 0; column < this->Titles.size(); ++column)
    {
      // Dates and times as shown; other values as they are (no copy).
      const bool shownOtherwise = this->Dates[column] || this->Times[column];
      if (shownOtherwise ? this->text(row, column).contains(this->Filter, Qt::CaseInsensitive)
                         : this->valueReference(row, column).contains(this->Filter, Qt::CaseInsensitive))
      {
        return true;
      }
    }
    return false;
  }
  void sortShown()
  {
    const int column = this->SortColumn;
    if (column < 0 || column >= this->Titles.size())
    {
      return;
    }
    // Each row's sort value is worked out once, not at every comparison.
    struct SortKey
    {
      int Row;
      bool IsNumber;
      double Number;
      QString Text;
    };
    std::vector<SortKey> keys;
    keys.reserve(this->Shown.size());
    for (int row : this->Shown)
    {
      SortKey key{ row, false, 0., this->text(row, column) };
      key.Number = key.Text.toDouble(&key.IsNumber);
      keys.push_back(std::move(key));
    }
    const auto less = [](const SortKey& a, const SortKey& b) {
      return a.IsNumber && b.IsNumber ? a.Number < b.Number : a.Text < b.Text;
    };
    if (this->SortOrder == Qt::AscendingOrder)
    {
      std::stable_sort(keys.begin(), keys.end(), less);
    }
    else
    {
      std::stable_sort(keys.begin(), keys.end(), [&less](const SortKey& a, const SortKey& b) { return less(b, a); });
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
      this->Shown[i] = keys[i].Row;
    }
  }
  /// Moves the persistent indexes from the order \a before to the present one.
  void movePersistentIndexes(const std::vector<int>& before)
  {
    const QModelIndexList from = this->persistentIndexList();
    if (from.isEmpty())
    {
      return;
    }
    std::vector<int> shownRowOf(this->Keys.size(), -1);
    for (size_t i = 0; i < this->Shown.size(); ++i)
    {
      shownRowOf[this->Shown[i]] = static_cast<int>(i);
    }
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
    {
      const int row = index.row() < static_cast<int>(before.size()) ? shownRowOf[before[index.row()]] : -1;
      to << (row < 0 ? QModelIndex() : this->index(row, index.column()));
    }
    this->changePersistentIndexList(from, to);
  }

  QStringList Titles;
  QVector<bool> Dates;
  QVector<bool> Times;
  std::vector<QString> Keys;
  /// The values of each row, one after the other, and where each value
  /// ends in it (row after row).
  std::vector<QString> Values;
  std::vector<int> Ends;
  std::vector<QString> Scratch;
  /// The shown rows (indexes in Keys), in their order.
  std::vector<int> Shown;
  mutable QHash<QString, int> RowOfKey;
  QString Filter;
  int SortColumn = 0;
  Qt::SortOrder SortOrder = Qt::AscendingOrder;
};
} // namespace

//-----------------------------------------------------------------------------
class ctkDICOMTableViewPrivate
{
public:
  QString Table;
  QPointer<ctkDICOMDatabase> Database;
  QLineEdit* FilterEdit = nullptr;
  QTreeView* Tree = nullptr;
  TableModel* Model = nullptr;
  QStringList ParentKeys;
  /// Every row of the table is shown, whatever its parent.
  bool AllRows = true;
  /// Selected rows the filter hides: selected again when shown.
  QSet<QString> HiddenSelection;
  bool Filling = false;
  /// Whether the rows were read, and the database's contents then.
  bool Read = false;
  QString ReadStamp;

  QList<ColumnDefinition> columns() const
  {
    QList<ColumnDefinition> list;
    if (this->Table == "Studies")
    {
      for (const ColumnDefinition& column : StudyColumns)
        list << column;
    }
    else if (this->Table == "Series")
    {
      for (const ColumnDefinition& column : SeriesColumns)
        list << column;
    }
    else
    {
      for (const ColumnDefinition& column : PatientColumns)
        list << column;
    }
    return list;
  }
  QString stamp() const { return this->Database ? this->Database->contentsStamp() : QString(); }
  /// Whether the rows shown are those of these parents in the database as
  /// it is (nothing to read again).
  bool showsAlready(bool all, const QStringList& parentKeys) const
  {
    return this->Read && all == this->AllRows && (all || parentKeys == this->ParentKeys) &&
           this->stamp() == this->ReadStamp;
  }
  QString keyColumn() const
  {
    return this->Table == "Studies" ? "StudyInstanceUID" : this->Table == "Series" ? "SeriesInstanceUID" : "UID";
  }
  QString parentColumn() const
  {
    return this->Table == "Studies" ? "PatientsUID" : this->Table == "Series" ? "StudyInstanceUID" : QString();
  }
  /// The rows (indexes in the model's rows) selected, in the shown order.
  std::vector<int> selectedRows() const
  {
    std::vector<int> shown;
    for (const QItemSelectionRange& range : this->Tree->selectionModel()->selection())
    {
      for (int row = range.top(); row <= range.bottom(); ++row)
      {
        shown.push_back(row);
      }
    }
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (int row : shown)
    {
      rows.push_back(this->Model->rowAt(row));
    }
    return rows;
  }
  QStringList keys(const std::vector<int>& rows) const
  {
    QStringList list;
    list.reserve(static_cast<int>(rows.size()));
    for (int row : rows)
    {
      list << this->Model->key(row);
    }
    return list;
  }
  /// Selects the shown rows of these keys, as ranges of neighbouring rows;
  /// the others are kept for when the filter shows them. Returns the first
  /// shown row selected, -1 for none.
  int select(const QSet<QString>& wanted)
  {
    QItemSelection selection;
    QSet<QString> hidden = wanted;
    int first = -1;
    int start = -1;
    const int count = this->Model->rowCount();
    const int last = this->Model->columnCount() - 1;
    for (int row = 0; row <= count; ++row)
    {
      const bool selected = row < count && wanted.contains(this->Model->key(this->Model->rowAt(row)));
      if (selected)
      {
        hidden.remove(this->Model->key(this->Model->rowAt(row)));
        first = first < 0 ? row : first;
        start = start < 0 ? row : start;
      }
      else if (start >= 0)
      {
        selection.select(this->Model->index(start, 0), this->Model->index(row - 1, last));
        start = -1;
      }
    }
    this->HiddenSelection = hidden;
    this->Tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return first;
  }
  QSet<QString> wantedSelection() const
  {
    QSet<QString> wanted = this->HiddenSelection;
    for (int row : this->selectedRows())
    {
      wanted.insert(this->Model->key(row));
    }
    return wanted;
  }
  void resizeColumns()
  {
    for (int column = 0; column < this->Model->columnCount(); ++column)
    {
      this->Tree->resizeColumnToContents(column);
    }
  }
};

//-----------------------------------------------------------------------------
ctkDICOMTableView::ctkDICOMTableView(const QString& table, QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDICOMTableViewPrivate)
{
  Q_D(ctkDICOMTableView);
  d->Table = (table == "Studies" || table == "Series") ? table : QString("Patients");
  this->setObjectName(d->Table + "Table");
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  d->FilterEdit = new QLineEdit(this);
  d->FilterEdit->setObjectName("FilterEdit");
  d->FilterEdit->setPlaceholderText(tr("Filter %1").arg(d->Table.toLower()));
  d->FilterEdit->setClearButtonEnabled(true);
  layout->addWidget(d->FilterEdit);
  // A view over a model of the rows: a table of many rows is read in one
  // query and shown without an item per cell.
  d->Model = new TableModel(d->columns(), this);
  d->Tree = new QTreeView(this);
  d->Tree->setObjectName("TableWidget");
  d->Tree->setRootIsDecorated(false);
  d->Tree->setItemsExpandable(false);
  d->Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  d->Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  d->Tree->setAlternatingRowColors(true);
  d->Tree->setUniformRowHeights(true);
  d->Tree->setModel(d->Model);
  d->Tree->header()->setSectionResizeMode(QHeaderView::Interactive);
  // Columns fit the rows in sight; before the view is shown, the first
  // hundred rows (not a thousand texts laid out per column).
  d->Tree->header()->setResizeContentsPrecision(100);
  d->Tree->setMinimumHeight(110);
  // The latest studies first; series and patients in ascending order.
  d->Tree->sortByColumn(0, d->Table == "Studies" ? Qt::DescendingOrder : Qt::AscendingOrder);
  d->Tree->setSortingEnabled(true);
  layout->addWidget(d->Tree);

  connect(d->FilterEdit, &QLineEdit::textChanged, this, &ctkDICOMTableView::setFilterText);
  connect(d->Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
    Q_D(ctkDICOMTableView);
    if (!d->Filling)
    {
      d->HiddenSelection.clear();
      emit this->selectionChanged(this->currentSelection());
    }
  });
  connect(d->Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    Q_D(ctkDICOMTableView);
    if (index.isValid())
    {
      emit this->doubleClicked(d->Model->key(d->Model->rowAt(index.row())));
    }
  });
}

ctkDICOMTableView::~ctkDICOMTableView() = default;

QString ctkDICOMTableView::queryTableName() const
{
  Q_D(const ctkDICOMTableView);
  return d->Table;
}

void ctkDICOMTableView::setDICOMDatabase(ctkDICOMDatabase* database)
{
  Q_D(ctkDICOMTableView);
  d->Database = database;
  this->refresh();
}

ctkDICOMDatabase* ctkDICOMTableView::dicomDatabase() const
{
  Q_D(const ctkDICOMTableView);
  return d->Database;
}

QTreeView* ctkDICOMTableView::tableView() const
{
  Q_D(const ctkDICOMTableView);
  return d->Tree;
}

QStringList ctkDICOMTableView::currentSelection() const
{
  Q_D(const ctkDICOMTableView);
  return d->keys(d->selectedRows());
}

QStringList ctkDICOMTableView::shownKeys() const
{
  Q_D(const ctkDICOMTableView);
  QStringList keys;
  const int count = d->Model->rowCount();
  keys.reserve(count);
  for (int row = 0; row < count; ++row)
  {
    keys << d->Model->key(d->Model->rowAt(row));
  }
  return keys;
}

void ctkDICOMTableView::setCurrentSelection(const QStringList& keys)
{
  Q_D(ctkDICOMTableView);
  d->Filling = true;
  const int first = d->select(QSet<QString>(keys.begin(), keys.end()));
  // Selected rows the filter hides are not selected.
  d->HiddenSelection.clear();
  if (first >= 0)
  {
    d->Tree->scrollTo(d->Model->index(first, 0));
  }
  d->Filling = false;
  emit this->selectionChanged(this->currentSelection());
}

void ctkDICOMTableView::selectAll()
{
  this->setCurrentSelection(this->shownKeys());
}

QStringList ctkDICOMTableView::columnTitles() const
{
  Q_D(const ctkDICOMTableView);
  return d->Model->titles();
}

QString ctkDICOMTableView::cellText(const QString& key, const QString& columnTitle) const
{
  Q_D(const ctkDICOMTableView);
  const int column = this->columnTitles().indexOf(columnTitle);
  const int row = column >= 0 ? d->Model->rowOfKey(key) : -1;
  return row >= 0 ? d->Model->text(row, column) : QString();
}

void ctkDICOMTableView::setParentKeys(const QStringList& parentKeys)
{
  Q_D(ctkDICOMTableView);
  const bool all = d->parentColumn().isEmpty();
  if (d->showsAlready(all, parentKeys))
  {
    return;
  }
  d->ParentKeys = parentKeys;
  d->AllRows = all;
  this->refresh();
}

void ctkDICOMTableView::showAllRows()
{
  Q_D(ctkDICOMTableView);
  if (d->showsAlready(true, QStringList()))
  {
    return;
  }
  d->ParentKeys.clear();
  d->AllRows = true;
  this->refresh();
}

bool ctkDICOMTableView::isShowingAllRows() const
{
  Q_D(const ctkDICOMTableView);
  return d->AllRows && d->FilterEdit->text().trimmed().isEmpty();
}

void ctkDICOMTableView::setFilterText(const QString& text)
{
  Q_D(ctkDICOMTableView);
  if (d->FilterEdit->text() != text)
  {
    d->FilterEdit->setText(text);
    return; // back here through textChanged
  }
  const QStringList before = this->currentSelection();
  const QSet<QString> wanted = d->wantedSelection();
  d->Filling = true;
  d->Model->beginReset();
  d->Model->setFilter(text.trimmed());
  d->Model->showRows();
  d->Model->endReset();
  d->select(wanted);
  d->Filling = false;
  const QStringList after = this->currentSelection();
  if (before != after)
  {
    emit this->selectionChanged(after);
  }
}

void ctkDICOMTableView::refresh()
{
  Q_D(ctkDICOMTableView);
  const QStringList before = this->currentSelection();
  const QSet<QString> wanted(before.begin(), before.end());
  d->Filling = true;
  d->Model->beginReset();
  d->Model->clearRows();
  d->Read = true;
  d->ReadStamp = d->stamp();
  const bool all = d->AllRows || d->parentColumn().isEmpty();
  if (d->Database && d->Database->isOpen() && (all || !d->ParentKeys.isEmpty()))
  {
    QStringList expressions;
    expressions << d->keyColumn();
    const bool bound = !all && d->ParentKeys.size() <= MaximumBoundKeys;
    const bool picked = !all && !bound;
    if (picked)
    {
      expressions << d->parentColumn();
    }
    const int firstColumn = expressions.size();
    for (const ColumnDefinition& column : d->columns())
    {
      expressions << column.Expression;
    }
    QString statement = QString("SELECT %1 FROM %2").arg(expressions.join(", "), d->Table);
    if (bound)
    {
      // One placeholder per parent key: the keys themselves are bound.
      QStringList placeholders;
      for (int i = 0; i < d->ParentKeys.size(); ++i)
      {
        placeholders << "?";
      }
      statement += QString(" WHERE %1 IN (%2)").arg(d->parentColumn(), placeholders.join(", "));
    }
    statement += " ORDER BY rowid";
    const QSet<QString> parents = picked ? QSet<QString>(d->ParentKeys.begin(), d->ParentKeys.end()) : QSet<QString>();
    QSqlQuery query(d->Database->database());
    query.setForwardOnly(true);
    query.prepare(statement);
    if (bound)
    {
      for (const QString& key : d->ParentKeys)
      {
        query.addBindValue(key);
      }
    }
    if (query.exec())
    {
      while (query.next())
      {
        if (!picked || parents.contains(query.value(1).toString()))
        {
          d->Model->addRow(query.value(0).toString(), query, firstColumn);
        }
      }
    }
  }
  d->Model->showRows();
  d->Model->endReset();
  d->select(wanted);
  d->resizeColumns();
  d->Filling = false;
  const QStringList after = this->currentSelection();
  if (after != before)
  {
    emit this->selectionChanged(after);
  }
}
