#ifndef ctkErrorLogAbstractModel_h
#define ctkErrorLogAbstractModel_h

#include "CTKCoreExport.h"
#include "ctkErrorLogLevel.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QScopedPointer>

class ctkErrorLogAbstractModelPrivate;

/// \brief Table of the log messages of the application.
///
/// One row per message: time, thread, level, origin and description, in the
/// order the messages arrived. Message handlers (Qt, standard streams, ...)
/// feed it through addEntry(). Rows whose level is not in logLevelFilter() are
/// still kept but not counted by filteredEntryCount().
class CTKCORE_EXPORT ctkErrorLogAbstractModel : public QAbstractTableModel
{
  Q_OBJECT
  Q_PROPERTY(ctkErrorLogLevel::LogLevels logLevelFilter READ logLevelFilter WRITE setLogLevelFilter)
  Q_PROPERTY(int maximumEntryCount READ maximumEntryCount WRITE setMaximumEntryCount)

public:
  typedef QAbstractTableModel Superclass;

  enum ColumnsIds
  {
    TimeColumn = 0,
    ThreadIdColumn,
    LogLevelColumn,
    OriginColumn,
    DescriptionColumn,
    ColumnCount
  };

  explicit ctkErrorLogAbstractModel(QObject* parent = nullptr);
  ~ctkErrorLogAbstractModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  /// Appends one message; the oldest rows go when maximumEntryCount() is reached.
  void addEntry(const QDateTime& currentDateTime, const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
    const QString& origin, const QString& text);

  Q_INVOKABLE int logEntryCount() const;
  /// Rows whose level is in logLevelFilter().
  Q_INVOKABLE int filteredEntryCount() const;
  Q_INVOKABLE QString logEntryDescription(int row) const;
  ctkErrorLogLevel::LogLevel logEntryLevel(int row) const;
  QDateTime logEntryTime(int row) const;
  QString logEntryThreadId(int row) const;
  QString logEntryOrigin(int row) const;

  ctkErrorLogLevel::LogLevels logLevelFilter() const;
  void setLogLevelFilter(const ctkErrorLogLevel::LogLevels& logLevel);

  /// 0 means no limit.
  int maximumEntryCount() const;
  void setMaximumEntryCount(int count);

public slots:
  void clear();

signals:
  void entryAdded(ctkErrorLogLevel::LogLevel logLevel);

protected:
  /// Adds \a text as a new line of the description of \a row (entries
  /// grouped by a subclass).
  void appendToEntryDescription(int row, const QString& text);

  QScopedPointer<ctkErrorLogAbstractModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogAbstractModel);
  Q_DISABLE_COPY(ctkErrorLogAbstractModel);
};

#endif
