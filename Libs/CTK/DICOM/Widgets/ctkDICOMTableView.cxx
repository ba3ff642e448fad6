#include "ctkDICOMTableView.h"

#include <ctkDICOMDatabase.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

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

/// A row that sorts numbers (series numbers, counts) by value and other
/// texts by text.
class Row : public QTreeWidgetItem
{
public:
  bool operator<(const QTreeWidgetItem& other) const override
  {
    const int column = this->treeWidget() ? this->treeWidget()->sortColumn() : 0;
    bool numbers = false;
    bool otherNumbers = false;
    const double value = this->text(column).toDouble(&numbers);
    const double otherValue = other.text(column).toDouble(&otherNumbers);
    if (numbers && otherNumbers)
    {
      return value < otherValue;
    }
    return this->text(column) < other.text(column);
  }
};

/// "yyyy-MM-dd" for a DICOM date of eight digits, else the text.
QString displayText(const QString& title, const QString& value)
{
  if (title.endsWith("date") && value.size() == 8)
  {
    bool number = false;
    value.toInt(&number);
    if (number)
    {
      return value.left(4) + "-" + value.mid(4, 2) + "-" + value.mid(6, 2);
    }
  }
  if (title.endsWith("time") && value.size() >= 6)
  {
    return value.left(2) + ":" + value.mid(2, 2) + ":" + value.mid(4, 2);
  }
  return value;
}
} // namespace

//-----------------------------------------------------------------------------
class ctkDICOMTableViewPrivate
{
public:
  QString Table;
  QPointer<ctkDICOMDatabase> Database;
  QLineEdit* FilterEdit = nullptr;
  QTreeWidget* Tree = nullptr;
  QStringList ParentKeys;
  bool Filling = false;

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
  QString keyColumn() const
  {
    return this->Table == "Studies" ? "StudyInstanceUID" : this->Table == "Series" ? "SeriesInstanceUID" : "UID";
  }
  QString parentColumn() const
  {
    return this->Table == "Studies" ? "PatientsUID" : this->Table == "Series" ? "StudyInstanceUID" : QString();
  }
  void applyFilter()
  {
    const QString text = this->FilterEdit->text().trimmed();
    for (int i = 0; i < this->Tree->topLevelItemCount(); ++i)
    {
      QTreeWidgetItem* item = this->Tree->topLevelItem(i);
      bool shown = text.isEmpty();
      for (int column = 0; !shown && column < item->columnCount(); ++column)
      {
        shown = item->text(column).contains(text, Qt::CaseInsensitive);
      }
      item->setHidden(!shown);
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
  d->Tree = new QTreeWidget(this);
  d->Tree->setObjectName("TableWidget");
  d->Tree->setRootIsDecorated(false);
  d->Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  d->Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  d->Tree->setAlternatingRowColors(true);
  d->Tree->setSortingEnabled(true);
  d->Tree->setUniformRowHeights(true);
  QStringList titles;
  for (const ColumnDefinition& column : d->columns())
  {
    titles << tr(column.Title);
  }
  d->Tree->setHeaderLabels(titles);
  d->Tree->header()->setSectionResizeMode(QHeaderView::Interactive);
  d->Tree->setMinimumHeight(110);
  // The latest studies first; series and patients in ascending order.
  d->Tree->sortByColumn(0, d->Table == "Studies" ? Qt::DescendingOrder : Qt::AscendingOrder);
  layout->addWidget(d->Tree);

  connect(d->FilterEdit, &QLineEdit::textChanged, this, &ctkDICOMTableView::setFilterText);
  connect(d->Tree, &QTreeWidget::itemSelectionChanged, this, [this]() {
    Q_D(ctkDICOMTableView);
    if (!d->Filling)
    {
      emit this->selectionChanged(this->currentSelection());
    }
  });
  connect(d->Tree, &QTreeWidget::itemDoubleClicked, this,
    [this](QTreeWidgetItem* item, int) { emit this->doubleClicked(item->data(0, Qt::UserRole).toString()); });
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

QTreeWidget* ctkDICOMTableView::tableWidget() const
{
  Q_D(const ctkDICOMTableView);
  return d->Tree;
}

QStringList ctkDICOMTableView::currentSelection() const
{
  Q_D(const ctkDICOMTableView);
  QStringList keys;
  for (int i = 0; i < d->Tree->topLevelItemCount(); ++i)
  {
    QTreeWidgetItem* item = d->Tree->topLevelItem(i);
    if (item->isSelected() && !item->isHidden())
    {
      keys << item->data(0, Qt::UserRole).toString();
    }
  }
  return keys;
}

QStringList ctkDICOMTableView::shownKeys() const
{
  Q_D(const ctkDICOMTableView);
  QStringList keys;
  for (int i = 0; i < d->Tree->topLevelItemCount(); ++i)
  {
    if (!d->Tree->topLevelItem(i)->isHidden())
    {
      keys << d->Tree->topLevelItem(i)->data(0, Qt::UserRole).toString();
    }
  }
  return keys;
}

void ctkDICOMTableView::setCurrentSelection(const QStringList& keys)
{
  Q_D(ctkDICOMTableView);
  const QSet<QString> wanted(keys.begin(), keys.end());
  d->Filling = true;
  d->Tree->clearSelection();
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < d->Tree->topLevelItemCount(); ++i)
  {
    QTreeWidgetItem* item = d->Tree->topLevelItem(i);
    if (wanted.contains(item->data(0, Qt::UserRole).toString()))
    {
      item->setSelected(true);
      first = first ? first : item;
    }
  }
  if (first)
  {
    d->Tree->scrollToItem(first);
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
  QStringList titles;
  for (int i = 0; i < d->Tree->columnCount(); ++i)
  {
    titles << d->Tree->headerItem()->text(i);
  }
  return titles;
}

QString ctkDICOMTableView::cellText(const QString& key, const QString& columnTitle) const
{
  Q_D(const ctkDICOMTableView);
  const int column = this->columnTitles().indexOf(columnTitle);
  for (int i = 0; column >= 0 && i < d->Tree->topLevelItemCount(); ++i)
  {
    QTreeWidgetItem* item = d->Tree->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString() == key)
    {
      return item->text(column);
    }
  }
  return QString();
}

void ctkDICOMTableView::setParentKeys(const QStringList& parentKeys)
{
  Q_D(ctkDICOMTableView);
  d->ParentKeys = parentKeys;
  this->refresh();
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
  d->applyFilter();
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
  const QSet<QString> selected(before.begin(), before.end());
  d->Filling = true;
  d->Tree->setSortingEnabled(false);
  d->Tree->clear();
  if (d->Database && d->Database->isOpen())
  {
    QStringList expressions;
    expressions << d->keyColumn();
    const QList<ColumnDefinition> columns = d->columns();
    for (const ColumnDefinition& column : columns)
    {
      expressions << column.Expression;
    }
    QString statement = QString("SELECT %1 FROM %2").arg(expressions.join(", "), d->Table);
    const bool filtered = !d->parentColumn().isEmpty();
    if (filtered)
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
    if (!filtered || !d->ParentKeys.isEmpty())
    {
      QSqlQuery query(d->Database->database());
      query.setForwardOnly(true);
      query.prepare(statement);
      if (filtered)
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
          QTreeWidgetItem* item = new Row;
          const QString key = query.value(0).toString();
          item->setData(0, Qt::UserRole, key);
          for (int column = 0; column < columns.size(); ++column)
          {
            const QString value = query.value(column + 1).toString();
            item->setText(column, displayText(QString(columns[column].Title), value));
            item->setToolTip(column, value);
          }
          d->Tree->addTopLevelItem(item);
          item->setSelected(selected.contains(key));
        }
      }
    }
  }
  d->Tree->setSortingEnabled(true);
  for (int column = 0; column < d->Tree->columnCount(); ++column)
  {
    d->Tree->resizeColumnToContents(column);
  }
  d->applyFilter();
  d->Filling = false;
  const QStringList after = this->currentSelection();
  if (after != before)
  {
    emit this->selectionChanged(after);
  }
}
