/*
 * Passes a caught message on in two ways: as an echo on the terminal the process started with, and
 * as the messageHandled() signal that carries it to the model. The terminal descriptors are
 * duplicated once per process, on first use, and shared by the handlers under one mutex.
 * Subclasses do the catching: setEnabled() calls their setEnabledInternal(), and they hand what
 * they catch to handleMessage() on whatever thread they run. The context type is registered when
 * the library loads, so queued connections can copy it.
 */
#include "ctkErrorLogAbstractMessageHandler.h"

#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace
{
void registerErrorLogContextMetaType()
{
  qRegisterMetaType<ctkErrorLogContext>("ctkErrorLogContext");
  // Scripts see a context as a dict of its fields, and give one so.
  QMetaType::registerConverter<ctkErrorLogContext, QVariantMap>([](const ctkErrorLogContext& context) {
    return QVariantMap{ { "category", context.Category }, { "file", context.File }, { "function", context.Function },
      { "line", context.Line }, { "message", context.Message } };
  });
  QMetaType::registerConverter<QVariantMap, ctkErrorLogContext>([](const QVariantMap& fields) {
    // A key that is absent gives an empty string, and an absent "line" gives -1, the same as a
    // default-built context.
    ctkErrorLogContext context(fields.value("message").toString());
    context.Category = fields.value("category").toString();
    context.File = fields.value("file").toString();
    context.Function = fields.value("function").toString();
    context.Line = fields.value("line", -1).toInt();
    return context;
  });
}
Q_CONSTRUCTOR_FUNCTION(registerErrorLogContextMetaType)

/// Duplicates of the process's standard output and error taken before any
/// capture, so that echoes reach the terminal whatever is redirected later.
struct TerminalDescriptors
{
  TerminalDescriptors()
  {
    // The 3 asks for the lowest free descriptor from 3 up, so the copy cannot land on a standard
    // descriptor that happens to be closed. Close-on-exec keeps it out of programs the process
    // starts.
    Output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    Error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  }
  int Output = -1;
  int Error = -1;
  std::mutex WriteMutex;
};

TerminalDescriptors& terminal()
{
  // The first call takes the duplicates, so it has to come before any redirection; later calls
  // only return them.
  static TerminalDescriptors descriptors;
  return descriptors;
}

// Loops because write() may accept only part of the data: if 4 of 10 bytes go out, data moves on
// by 4 and 6 are left. An interrupted call is retried, any other error drops the rest, and a
// negative descriptor writes nothing.
void writeAll(int fd, const QByteArray& bytes)
{
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (fd >= 0 && left > 0)
  {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      return;
    }
    data += written;
    left -= written;
  }
}
} // namespace

class ctkErrorLogAbstractMessageHandlerPrivate
{
public:
  bool Enabled = false;
  // Atomic because the model sets it while handlers may read it on other threads.
  std::atomic<int> TerminalOutputs{ 0 };
};

//-----------------------------------------------------------------------------
ctkErrorLogAbstractMessageHandler::ctkErrorLogAbstractMessageHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkErrorLogAbstractMessageHandlerPrivate)
{
  ctkErrorLogAbstractMessageHandler::keepTerminalDescriptors();
}

ctkErrorLogAbstractMessageHandler::~ctkErrorLogAbstractMessageHandler() = default;

bool ctkErrorLogAbstractMessageHandler::enabled() const
{
  Q_D(const ctkErrorLogAbstractMessageHandler);
  return d->Enabled;
}

void ctkErrorLogAbstractMessageHandler::setEnabled(bool value)
{
  Q_D(ctkErrorLogAbstractMessageHandler);
  if (d->Enabled == value)
  {
    return;
  }
  // While the subclass installs or removes its capture, enabled() still returns the old value.
  this->setEnabledInternal(value);
  d->Enabled = value;
}

int ctkErrorLogAbstractMessageHandler::terminalOutputs() const
{
  Q_D(const ctkErrorLogAbstractMessageHandler);
  return d->TerminalOutputs.load();
}

void ctkErrorLogAbstractMessageHandler::setTerminalOutputs(int outputs)
{
  Q_D(ctkErrorLogAbstractMessageHandler);
  d->TerminalOutputs.store(outputs);
}

void ctkErrorLogAbstractMessageHandler::keepTerminalDescriptors()
{
  terminal();
}

void ctkErrorLogAbstractMessageHandler::writeToTerminal(bool standardError, const QString& text)
{
  TerminalDescriptors& descriptors = terminal();
  QByteArray bytes = text.toLocal8Bit();
  if (!bytes.endsWith('\n'))
  {
    bytes.append('\n');
  }
  // Held over the whole message, since writeAll() may need several writes and lines from two
  // threads would otherwise mix.
  std::lock_guard<std::mutex> lock(descriptors.WriteMutex);
  writeAll(standardError ? descriptors.Error : descriptors.Output, bytes);
}

QString ctkErrorLogAbstractMessageHandler::currentThreadId()
{
  return QString("0x%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16);
}

void ctkErrorLogAbstractMessageHandler::handleMessage(const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
  const QString& origin, const ctkErrorLogContext& logContext, const QString& text, bool standardError)
{
  Q_D(ctkErrorLogAbstractMessageHandler);
  // Tested before the echo, so a blocked handler leaves no trace on the terminal either.
  if (this->signalsBlocked())
  {
    return;
  }
  const int outputs = d->TerminalOutputs.load();
  // Tests one bit: with outputs 0x1, a standard error message gives 0x1 & 0x1 and is echoed, while
  // a standard output message gives 0x1 & 0x2, which is 0.
  const bool echoed = outputs & (standardError ? StandardError : StandardOutput);
  if (echoed)
  {
    ctkErrorLogAbstractMessageHandler::writeToTerminal(standardError, text);
  }
  // A receiver that logs while an entry is being delivered on this thread
  // would come back here: such messages only reach the terminal.
  static thread_local bool delivering = false;
  // The flag belongs to the thread, not to the handler, so a message caught by a second handler
  // during delivery is diverted too.
  if (delivering)
  {
    // Written only when the echo above did not already do it, so the message appears once.
    if (!echoed)
    {
      ctkErrorLogAbstractMessageHandler::writeToTerminal(standardError, text);
    }
    return;
  }
  delivering = true;
  // The time is taken here, on the catching thread, so a queued delivery still carries the moment
  // of the message.
  emit this->messageHandled(QDateTime::currentDateTime(), threadId, logLevel, origin, logContext, text);
  delivering = false;
}
