#include "ctkErrorLogQtMessageHandler.h"

#include <atomic>

namespace
{
std::atomic<ctkErrorLogQtMessageHandler*> ActiveHandler{ nullptr };
QtMessageHandler PreviousHandler = nullptr;
thread_local bool Delivering = false;

ctkErrorLogLevel::LogLevel levelOf(QtMsgType type)
{
  switch (type)
  {
    case QtDebugMsg: return ctkErrorLogLevel::Debug;
    case QtInfoMsg: return ctkErrorLogLevel::Info;
    case QtWarningMsg: return ctkErrorLogLevel::Warning;
    case QtCriticalMsg: return ctkErrorLogLevel::Critical;
    case QtFatalMsg: return ctkErrorLogLevel::Fatal;
  }
  return ctkErrorLogLevel::Unknown;
}

void forwardToPrevious(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (PreviousHandler)
  {
    PreviousHandler(type, context, message);
  }
  else
  {
    ctkErrorLogAbstractMessageHandler::writeToTerminal(true, message);
  }
}

void qtMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  ctkErrorLogQtMessageHandler* handler = ActiveHandler.load();
  if (!handler || Delivering)
  {
    forwardToPrevious(type, context, message);
    return;
  }
  Delivering = true;
  ctkErrorLogContext logContext(message);
  logContext.Category = QString::fromUtf8(context.category);
  logContext.File = QString::fromUtf8(context.file);
  logContext.Function = QString::fromUtf8(context.function);
  logContext.Line = context.line;
  handler->handleMessage(ctkErrorLogAbstractMessageHandler::currentThreadId(), levelOf(type),
    ctkErrorLogQtMessageHandler::HandlerName, logContext, message, true);
  Delivering = false;
}
} // namespace

const QString ctkErrorLogQtMessageHandler::HandlerName = QStringLiteral("Qt");

//-----------------------------------------------------------------------------
ctkErrorLogQtMessageHandler::ctkErrorLogQtMessageHandler(QObject* parent)
  : Superclass(parent)
{
}

ctkErrorLogQtMessageHandler::~ctkErrorLogQtMessageHandler()
{
  this->setEnabled(false);
}

QString ctkErrorLogQtMessageHandler::handlerName() const
{
  return HandlerName;
}

void ctkErrorLogQtMessageHandler::setEnabledInternal(bool value)
{
  if (value)
  {
    PreviousHandler = qInstallMessageHandler(qtMessageOutput);
    ActiveHandler.store(this);
  }
  else if (ActiveHandler.load() == this)
  {
    ActiveHandler.store(nullptr);
    qInstallMessageHandler(PreviousHandler);
    PreviousHandler = nullptr;
  }
}
