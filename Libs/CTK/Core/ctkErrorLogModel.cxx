/*
 * Gathers the messages of the registered handlers and turns them into table rows, lines of a log
 * file and an entryAdded() signal with the full context. Handlers are registered under their
 * names, become property of the model and are switched on or off by name. Their signals reach the
 * addEntry() slot on the model's thread, so rows and file are handled there without locks.
 * Terminal echo is left to the handlers; the model only passes its setting on to them.
 */
#include "ctkErrorLogModel.h"

#include "ctkErrorLogAbstractMessageHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>

class ctkErrorLogModelPrivate
{
public:
  // QPointer turns null if a handler is deleted elsewhere; its name then stays taken, but
  // msgHandler() returns null for it.
  QMap<QString, QPointer<ctkErrorLogAbstractMessageHandler>> Handlers;
  // Keeps the order of registration, which the map loses because it sorts by name.
  QStringList HandlerOrder;
  bool LogEntryGrouping = false;
  // In milliseconds, compared with the age of the last row in addEntry().
  int GroupingInterval = 100;
  ctkErrorLogModel::TerminalOutputs TerminalOutputs = ctkErrorLogModel::NoTerminalOutput;
  bool FileLoggingEnabled = false;
  QString FilePath;
  QFile File;
  int NumberOfFilesToKeep = 10;

  void writeToFile(const QDateTime& time, ctkErrorLogLevel::LogLevel level, const QString& origin,
    const ctkErrorLogContext& context, const QString& text);
};

void ctkErrorLogModelPrivate::writeToFile(const QDateTime& time, ctkErrorLogLevel::LogLevel level,
  const QString& origin, const ctkErrorLogContext& context, const QString& text)
{
  if (!this->FileLoggingEnabled || this->FilePath.isEmpty())
  {
    return;
  }
  // The file is opened by the first message that needs it and then stays open. After a failed
  // open, the next message tries again.
  if (!this->File.isOpen() || this->File.fileName() != this->FilePath)
  {
    // A QFile must be closed before its name can change.
    this->File.close();
    this->File.setFileName(this->FilePath);
    // Creates missing parent directories, since open() would fail without them. Append mode then
    // keeps the content of an existing file.
    QDir().mkpath(QFileInfo(this->FilePath).absolutePath());
    if (!this->File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    {
      // Reported on the terminal only: a message through the handlers would
      // come back here.
      ctkErrorLogAbstractMessageHandler::writeToTerminal(true,
        QString("ctkErrorLogModel: cannot open log file %1").arg(this->FilePath));
      return;
    }
  }
  QString where;
  if (!context.File.isEmpty())
  {
    where = QString("%1:%2").arg(context.File).arg(context.Line);
    if (!context.Function.isEmpty())
    {
      where += QString(" (%1)").arg(context.Function);
    }
  }
  else if (!context.Category.isEmpty() && context.Category != QLatin1String("default"))
  {
    where = context.Category;
  }
  // The five strings go into one arg() call, which replaces the markers in a single pass; in
  // chained calls, a "%1" inside the message text would be taken for a marker.
  const QString line = QString("[%1][%2] %3 [%4] - %5\n")
                         .arg(ctkErrorLogLevel::logLevelAsString(level).toUpper(), origin,
                           time.toString("dd.MM.yyyy hh:mm:ss"), where, text);
  this->File.write(line.toUtf8());
  // Hands the line to the system at once, so it is not lost in Qt's buffer if the process crashes
  // next.
  this->File.flush();
}

//-----------------------------------------------------------------------------
ctkErrorLogModel::ctkErrorLogModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkErrorLogModelPrivate)
{
  // Done before a handler can be registered, so the terminal is known ahead of any capture the
  // model starts.
  ctkErrorLogAbstractMessageHandler::keepTerminalDescriptors();
}

ctkErrorLogModel::~ctkErrorLogModel()
{
  // Captures are undone first, while all handlers still exist. The handlers are then deleted here
  // instead of being left to QObject, which deletes children only after this class's own data is
  // gone.
  this->disableAllMsgHandler();
  Q_D(ctkErrorLogModel);
  for (const QPointer<ctkErrorLogAbstractMessageHandler>& handler : d->Handlers)
  {
    delete handler.data();
  }
  d->Handlers.clear();
}

bool ctkErrorLogModel::registerMsgHandler(ctkErrorLogAbstractMessageHandler* handler)
{
  Q_D(ctkErrorLogModel);
  // On false nothing was changed, so the caller still owns the handler.
  if (!handler || d->Handlers.contains(handler->handlerName()))
  {
    return false;
  }
  handler->setParent(this);
  // Gives the handler the current setting; later changes reach it through setTerminalOutputs().
  // Registration does not enable it.
  handler->setTerminalOutputs(static_cast<int>(d->TerminalOutputs));
  d->Handlers.insert(handler->handlerName(), handler);
  d->HandlerOrder << handler->handlerName();
  // The connection type is automatic: a message caught on another thread is queued to the model's
  // thread, which works only because the argument types are registered. The signature selects the
  // addEntry() overload with six parameters.
  QObject::connect(handler,
    SIGNAL(messageHandled(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)), this,
    SLOT(addEntry(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)));
  return true;
}

QStringList ctkErrorLogModel::msgHandlerNames() const
{
  Q_D(const ctkErrorLogModel);
  return d->HandlerOrder;
}

ctkErrorLogAbstractMessageHandler* ctkErrorLogModel::msgHandler(const QString& handlerName) const
{
  Q_D(const ctkErrorLogModel);
  return d->Handlers.value(handlerName).data();
}

bool ctkErrorLogModel::msgHandlerEnabled(const QString& handlerName) const
{
  ctkErrorLogAbstractMessageHandler* handler = this->msgHandler(handlerName);
  return handler && handler->enabled();
}

void ctkErrorLogModel::setMsgHandlerEnabled(const QString& handlerName, bool enabled)
{
  // A name that is unknown, or whose handler was deleted, is ignored.
  if (ctkErrorLogAbstractMessageHandler* handler = this->msgHandler(handlerName))
  {
    handler->setEnabled(enabled);
  }
}

QStringList ctkErrorLogModel::msgHandlerEnabledNames() const
{
  QStringList names;
  for (const QString& name : this->msgHandlerNames())
  {
    if (this->msgHandlerEnabled(name))
    {
      names << name;
    }
  }
  return names;
}

void ctkErrorLogModel::setMsgHandlerEnabledNames(const QStringList& handlerNames)
{
  for (const QString& name : this->msgHandlerNames())
  {
    // The list is complete, not additive: registered handlers missing from it are disabled, and
    // names that are not registered have no effect.
    this->setMsgHandlerEnabled(name, handlerNames.contains(name));
  }
}

void ctkErrorLogModel::enableAllMsgHandler()
{
  this->setAllMsgHandlerEnabled(true);
}

void ctkErrorLogModel::disableAllMsgHandler()
{
  this->setAllMsgHandlerEnabled(false);
}

void ctkErrorLogModel::setAllMsgHandlerEnabled(bool enabled)
{
  // A copy, so reversing it leaves the registration order intact.
  QStringList names = this->msgHandlerNames();
  if (!enabled)
  {
    // Undo the captures in the reverse order of their installation.
    std::reverse(names.begin(), names.end());
  }
  for (const QString& name : names)
  {
    this->setMsgHandlerEnabled(name, enabled);
  }
}

bool ctkErrorLogModel::logEntryGrouping() const
{
  Q_D(const ctkErrorLogModel);
  return d->LogEntryGrouping;
}

void ctkErrorLogModel::setLogEntryGrouping(bool value)
{
  Q_D(ctkErrorLogModel);
  d->LogEntryGrouping = value;
}

ctkErrorLogModel::TerminalOutputs ctkErrorLogModel::terminalOutputs() const
{
  Q_D(const ctkErrorLogModel);
  return d->TerminalOutputs;
}

void ctkErrorLogModel::setTerminalOutputs(const TerminalOutputs& outputs)
{
  Q_D(ctkErrorLogModel);
  d->TerminalOutputs = outputs;
  for (const QPointer<ctkErrorLogAbstractMessageHandler>& handler : d->Handlers)
  {
    if (handler)
    {
      handler->setTerminalOutputs(static_cast<int>(outputs));
    }
  }
}

bool ctkErrorLogModel::fileLoggingEnabled() const
{
  Q_D(const ctkErrorLogModel);
  return d->FileLoggingEnabled;
}

void ctkErrorLogModel::setFileLoggingEnabled(bool enabled)
{
  Q_D(ctkErrorLogModel);
  d->FileLoggingEnabled = enabled;
  if (!enabled)
  {
    // Only the file is closed. The path is kept, and logging enabled again appends to the same
    // file.
    d->File.close();
  }
}

QString ctkErrorLogModel::filePath() const
{
  Q_D(const ctkErrorLogModel);
  return d->FilePath;
}

void ctkErrorLogModel::setFilePath(const QString& filePath)
{
  Q_D(ctkErrorLogModel);
  if (d->FilePath == filePath)
  {
    return;
  }
  // The new path is not opened here but by the next message written.
  d->File.close();
  d->FilePath = filePath;
}

int ctkErrorLogModel::numberOfFilesToKeep() const
{
  Q_D(const ctkErrorLogModel);
  return d->NumberOfFilesToKeep;
}

void ctkErrorLogModel::setNumberOfFilesToKeep(int count)
{
  Q_D(ctkErrorLogModel);
  d->NumberOfFilesToKeep = count;
}

void ctkErrorLogModel::addEntry(const QDateTime& currentDateTime, const QString& threadId,
  ctkErrorLogLevel::LogLevel logLevel, const QString& origin, const ctkErrorLogContext& context, const QString& text)
{
  // Messages from handlers are offered to the file; only direct callers of the longer overload can
  // decline that.
  this->addEntry(currentDateTime, threadId, logLevel, origin, context, text, true);
}

void ctkErrorLogModel::addEntry(const QDateTime& currentDateTime, const QString& threadId,
  ctkErrorLogLevel::LogLevel logLevel, const QString& origin, const ctkErrorLogContext& context, const QString& text,
  bool writeToFile)
{
  Q_D(ctkErrorLogModel);
  const int last = this->logEntryCount() - 1;
  // The age is measured from the row's own time, which grouping does not move. For like messages
  // at 0, 60 and 120 ms, the second joins the first, while the third is 120 ms from the row's
  // time, above 100, and starts a new row. A time earlier than the row's gives a negative age and
  // also groups.
  const bool grouped = d->LogEntryGrouping && last >= 0 && this->logEntryLevel(last) == logLevel &&
                       this->logEntryOrigin(last) == origin && this->logEntryThreadId(last) == threadId &&
                       this->logEntryTime(last).msecsTo(currentDateTime) <= d->GroupingInterval;
  if (grouped)
  {
    this->appendToEntryDescription(last, text);
  }
  else
  {
    this->Superclass::addEntry(currentDateTime, threadId, logLevel, origin, text);
  }
  if (writeToFile)
  {
    // Grouping concerns the table only: a grouped message still gets its own line in the file,
    // with its own time and context.
    d->writeToFile(currentDateTime, logLevel, origin, context, text);
  }
  // Emitted for grouped messages too, unlike the base class's entryAdded(), which comes only with
  // a new row.
  emit this->entryAdded(currentDateTime, threadId, logLevel, origin, context, text);
}
