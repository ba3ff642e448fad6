#ifndef ctkErrorLogModel_h
#define ctkErrorLogModel_h

#include "CTKCoreExport.h"
#include "ctkErrorLogAbstractModel.h"
#include "ctkErrorLogContext.h"

#include <QStringList>

class ctkErrorLogAbstractMessageHandler;
class ctkErrorLogModelPrivate;

/// \brief The application's error log: the table of log entries fed by
/// registered message handlers, with optional echo to the terminal and
/// writing of every entry into a log file.
///
/// Handlers are registered once under their name and owned by the model;
/// they catch nothing until enabled. Entries are added on the model's thread
/// (messages caught on other threads are queued to it).
///
/// With logEntryGrouping on, a message from the same thread, of the same
/// level and origin as the last entry, arriving within 100
/// milliseconds of it, is added as a new line of that entry instead of a new
/// row (a multi-line output written line by line stays one entry); the
/// entryAdded() signal and the log file still get each message.
///
/// File logging: while fileLoggingEnabled and a filePath is set, each entry
/// is appended to the file as one line "[LEVEL][origin] date time
/// [context] - text" (flushed at once), unless it was added with
/// writeToFile false.
class CTKCORE_EXPORT ctkErrorLogModel : public ctkErrorLogAbstractModel
{
  Q_OBJECT
  Q_PROPERTY(bool logEntryGrouping READ logEntryGrouping WRITE setLogEntryGrouping)
  Q_PROPERTY(TerminalOutputs terminalOutputs READ terminalOutputs WRITE setTerminalOutputs)
  Q_PROPERTY(bool fileLoggingEnabled READ fileLoggingEnabled WRITE setFileLoggingEnabled)
  Q_PROPERTY(QString filePath READ filePath WRITE setFilePath)
  Q_PROPERTY(int numberOfFilesToKeep READ numberOfFilesToKeep WRITE setNumberOfFilesToKeep)

public:
  typedef ctkErrorLogAbstractModel Superclass;

  enum TerminalOutput
  {
    NoTerminalOutput = 0x0,
    StandardError = 0x1,
    StandardOutput = 0x2,
    All = StandardError | StandardOutput
  };
  Q_DECLARE_FLAGS(TerminalOutputs, TerminalOutput)
  Q_FLAG(TerminalOutputs)

  explicit ctkErrorLogModel(QObject* parent = nullptr);
  /// Disables every handler first, so that nothing stays redirected.
  ~ctkErrorLogModel() override;

  /// Takes \a handler over under its handlerName(); false (and the handler
  /// is left to the caller) when null or when the name is already taken.
  bool registerMsgHandler(ctkErrorLogAbstractMessageHandler* handler);
  QStringList msgHandlerNames() const;
  /// The handler registered under \a name, or null.
  ctkErrorLogAbstractMessageHandler* msgHandler(const QString& handlerName) const;
  bool msgHandlerEnabled(const QString& handlerName) const;
  void setMsgHandlerEnabled(const QString& handlerName, bool enabled);
  QStringList msgHandlerEnabledNames() const;
  void setMsgHandlerEnabledNames(const QStringList& handlerNames);
  void enableAllMsgHandler();
  void disableAllMsgHandler();
  void setAllMsgHandlerEnabled(bool enabled);

  bool logEntryGrouping() const;
  void setLogEntryGrouping(bool value);

  TerminalOutputs terminalOutputs() const;
  void setTerminalOutputs(const TerminalOutputs& outputs);

  bool fileLoggingEnabled() const;
  void setFileLoggingEnabled(bool enabled);
  QString filePath() const;
  /// The file entries are appended to from now on (its folder is created
  /// when missing).
  void setFilePath(const QString& filePath);
  /// How many log files an application keeps (10 by default); the model
  /// itself deletes none.
  int numberOfFilesToKeep() const;
  void setNumberOfFilesToKeep(int count);

public Q_SLOTS:
  void addEntry(const QDateTime& currentDateTime, const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
    const QString& origin, const ctkErrorLogContext& context, const QString& text);
  /// Same, keeping the entry out of the log file when \a writeToFile is
  /// false.
  void addEntry(const QDateTime& currentDateTime, const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
    const QString& origin, const ctkErrorLogContext& context, const QString& text, bool writeToFile);

Q_SIGNALS:
  void entryAdded(const QDateTime& currentDateTime, const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
    const QString& origin, const ctkErrorLogContext& context, const QString& text);

protected:
  QScopedPointer<ctkErrorLogModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogModel);
  Q_DISABLE_COPY(ctkErrorLogModel);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkErrorLogModel::TerminalOutputs)

#endif
