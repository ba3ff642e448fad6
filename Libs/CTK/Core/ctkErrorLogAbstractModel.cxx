/*
 * Stores log messages in a vector and presents them as a flat Qt table, where the row number is
 * the index in the vector. Changes to the vector are wrapped in the begin/end calls of
 * QAbstractItemModel, so attached views stay in step. Dropping the oldest entries shifts the
 * remaining rows down, so a row number is not a lasting key to a message. There is no locking
 * here: callers must stay on the model's thread.
 */
#include "ctkErrorLogAbstractModel.h"

#include <QVector>

namespace
{
// One row of the table. Description can grow after insertion, through appendToEntryDescription();
// the other fields keep the values of the first message.
struct LogEntry
{
  QDateTime Time;
  QString ThreadId;
  ctkErrorLogLevel::LogLevel Level;
  QString Origin;
  QString Description;
};
} // namespace

class ctkErrorLogAbstractModelPrivate
{
public:
  QVector<LogEntry> Entries;
  // 0x3ff sets the ten bits from 0x1 (Unknown) to 0x200 (None), so by default every level is
  // counted.
  ctkErrorLogLevel::LogLevels LogLevelFilter = ctkErrorLogLevel::LogLevels(0x3ff);
  int MaximumEntryCount = 0;
};

ctkErrorLogAbstractModel::ctkErrorLogAbstractModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkErrorLogAbstractModelPrivate)
{
}

ctkErrorLogAbstractModel::~ctkErrorLogAbstractModel() = default;

int ctkErrorLogAbstractModel::rowCount(const QModelIndex& parent) const
{
  Q_D(const ctkErrorLogAbstractModel);
  // Rows have no children: a valid parent must give 0, or tree-style views would descend into
  // them.
  return parent.isValid() ? 0 : d->Entries.size();
}

int ctkErrorLogAbstractModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ctkErrorLogAbstractModel::data(const QModelIndex& index, int role) const
{
  Q_D(const ctkErrorLogAbstractModel);
  // The row is checked against the current size because an index kept by a caller may point past
  // the end after entries were removed.
  if (!index.isValid() || index.row() >= d->Entries.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
  {
    return QVariant();
  }
  const LogEntry& entry = d->Entries.at(index.row());
  switch (index.column())
  {
    // Shows only the time of day; the date is available through logEntryTime().
    case TimeColumn: return entry.Time.toString("hh:mm:ss.zzz");
    case ThreadIdColumn: return entry.ThreadId;
    case LogLevelColumn: return ctkErrorLogLevel::logLevelAsString(entry.Level);
    case OriginColumn: return entry.Origin;
    case DescriptionColumn: return entry.Description;
    default: return QVariant();
  }
}

QVariant ctkErrorLogAbstractModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
  {
    return QVariant();
  }
  switch (section)
  {
    case TimeColumn: return tr("Time");
    case ThreadIdColumn: return tr("ThreadId");
    case LogLevelColumn: return tr("Level");
    case OriginColumn: return tr("Origin");
    case DescriptionColumn: return tr("Description");
    default: return QVariant();
  }
}

void ctkErrorLogAbstractModel::addEntry(const QDateTime& currentDateTime, const QString& threadId,
  ctkErrorLogLevel::LogLevel logLevel, const QString& origin, const QString& text)
{
  Q_D(ctkErrorLogAbstractModel);
  if (d->MaximumEntryCount > 0 && d->Entries.size() >= d->MaximumEntryCount)
  {
    // Makes room for the new row. With a maximum of 3 and 3 rows, excess is 1 and row 0 goes; if
    // the maximum was lowered to 3 while 5 rows were held, excess is 3 and rows 0 to 2 go. Either
    // way 2 remain before the append.
    const int excess = d->Entries.size() - d->MaximumEntryCount + 1;
    this->beginRemoveRows(QModelIndex(), 0, excess - 1);
    d->Entries.remove(0, excess);
    this->endRemoveRows();
  }
  const int row = d->Entries.size();
  // Must come before the append, with the first and last new row, which are the same here.
  this->beginInsertRows(QModelIndex(), row, row);
  d->Entries.append(LogEntry{ currentDateTime, threadId, logLevel, origin, text });
  this->endInsertRows();
  // Sent once the insertion is finished, so a receiver can already read the new row.
  emit this->entryAdded(logLevel);
}

int ctkErrorLogAbstractModel::logEntryCount() const
{
  Q_D(const ctkErrorLogAbstractModel);
  return d->Entries.size();
}

// Counts afresh on each call by walking all entries, so a changed filter takes effect at once, at
// a cost that grows with the log.
int ctkErrorLogAbstractModel::filteredEntryCount() const
{
  Q_D(const ctkErrorLogAbstractModel);
  int count = 0;
  for (const LogEntry& entry : d->Entries)
  {
    if (d->LogLevelFilter.testFlag(entry.Level))
    {
      ++count;
    }
  }
  return count;
}

QString ctkErrorLogAbstractModel::logEntryDescription(int row) const
{
  Q_D(const ctkErrorLogAbstractModel);
  // A row out of range gives an empty string, which looks the same as an entry without text.
  return (row >= 0 && row < d->Entries.size()) ? d->Entries.at(row).Description : QString();
}

ctkErrorLogLevel::LogLevel ctkErrorLogAbstractModel::logEntryLevel(int row) const
{
  Q_D(const ctkErrorLogAbstractModel);
  // None stands for a row that does not exist; a caller cannot tell it from an entry stored with
  // level None.
  return (row >= 0 && row < d->Entries.size()) ? d->Entries.at(row).Level : ctkErrorLogLevel::None;
}

QDateTime ctkErrorLogAbstractModel::logEntryTime(int row) const
{
  Q_D(const ctkErrorLogAbstractModel);
  return (row >= 0 && row < d->Entries.size()) ? d->Entries.at(row).Time : QDateTime();
}

QString ctkErrorLogAbstractModel::logEntryThreadId(int row) const
{
  Q_D(const ctkErrorLogAbstractModel);
  return (row >= 0 && row < d->Entries.size()) ? d->Entries.at(row).ThreadId : QString();
}

QString ctkErrorLogAbstractModel::logEntryOrigin(int row) const
{
  Q_D(const ctkErrorLogAbstractModel);
  return (row >= 0 && row < d->Entries.size()) ? d->Entries.at(row).Origin : QString();
}

void ctkErrorLogAbstractModel::appendToEntryDescription(int row, const QString& text)
{
  Q_D(ctkErrorLogAbstractModel);
  if (row < 0 || row >= d->Entries.size())
  {
    return;
  }
  QString& description = d->Entries[row].Description;
  // The line break is put only between texts: "disk" followed by "full" gives two lines, while an
  // empty description just takes the new text.
  description += description.isEmpty() ? text : QLatin1Char('\n') + text;
  const QModelIndex changed = this->index(row, DescriptionColumn);
  // Only the description cell is announced as changed. No row is added, so entryAdded() is not
  // emitted and the maximum is not applied.
  emit this->dataChanged(changed, changed);
}

ctkErrorLogLevel::LogLevels ctkErrorLogAbstractModel::logLevelFilter() const
{
  Q_D(const ctkErrorLogAbstractModel);
  return d->LogLevelFilter;
}

void ctkErrorLogAbstractModel::setLogLevelFilter(const ctkErrorLogLevel::LogLevels& logLevel)
{
  Q_D(ctkErrorLogAbstractModel);
  d->LogLevelFilter = logLevel;
}

int ctkErrorLogAbstractModel::maximumEntryCount() const
{
  Q_D(const ctkErrorLogAbstractModel);
  return d->MaximumEntryCount;
}

void ctkErrorLogAbstractModel::setMaximumEntryCount(int count)
{
  Q_D(ctkErrorLogAbstractModel);
  // A negative count becomes 0, meaning no limit. Rows already above a lower maximum stay until
  // the next addEntry() trims them.
  d->MaximumEntryCount = qMax(0, count);
}

void ctkErrorLogAbstractModel::clear()
{
  Q_D(ctkErrorLogAbstractModel);
  // A reset makes views discard their indexes and selections, which would otherwise refer to
  // removed rows.
  this->beginResetModel();
  d->Entries.clear();
  this->endResetModel();
}
