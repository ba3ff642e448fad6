#ifndef ctkErrorLogAbstractMessageHandler_h
#define ctkErrorLogAbstractMessageHandler_h

#include "CTKCoreExport.h"
#include "ctkErrorLogContext.h"
#include "ctkErrorLogLevel.h"

#include <QDateTime>
#include <QObject>
#include <QScopedPointer>

class ctkErrorLogAbstractMessageHandlerPrivate;

/// \brief Base of the message handlers that feed an error-log model: each
/// catches the messages of one source (Qt's message functions, the C++
/// standard streams, the process's standard file descriptors, VTK's or ITK's
/// output window) while it is enabled.
///
/// A caught message is echoed at once to the terminal (the standard output
/// or error the process had before any capture) when the model's terminal
/// outputs ask for that stream, and emitted with messageHandled(), to which
/// the model is connected. Messages may be caught on any thread; the signal
/// reaches the model on the model's thread. Blocking the handler's signals
/// drops its messages (neither logged nor echoed) until unblocked.
class CTKCORE_EXPORT ctkErrorLogAbstractMessageHandler : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;

  /// Streams a message is echoed to (same values as the model's terminal
  /// outputs).
  enum TerminalOutput
  {
    NoTerminalOutput = 0x0,
    StandardError = 0x1,
    StandardOutput = 0x2
  };

  explicit ctkErrorLogAbstractMessageHandler(QObject* parent = nullptr);
  ~ctkErrorLogAbstractMessageHandler() override;

  /// The name the model registers the handler under ("Qt", "Stream", ...).
  virtual QString handlerName() const = 0;

  bool enabled() const;
  /// Starts or stops catching messages; does nothing when unchanged.
  void setEnabled(bool value);

  /// Streams echoed to (a combination of TerminalOutput values).
  int terminalOutputs() const;
  void setTerminalOutputs(int outputs);

  /// Echoes \a text (followed by a line break when it has none) to the
  /// terminal's standard error or output as the process had them before any
  /// capture. Thread-safe.
  static void writeToTerminal(bool standardError, const QString& text);
  /// Makes sure the terminal's original descriptors are kept; captures call
  /// it before redirecting a descriptor.
  static void keepTerminalDescriptors();

  /// Delivers one message: echo (when \a standardError's stream is among the
  /// terminal outputs) and messageHandled(). Any thread.
  void handleMessage(const QString& threadId, ctkErrorLogLevel::LogLevel logLevel, const QString& origin,
    const ctkErrorLogContext& logContext, const QString& text, bool standardError);

  /// The identifier of the calling thread as text.
  static QString currentThreadId();

Q_SIGNALS:
  void messageHandled(const QDateTime& currentDateTime, const QString& threadId, ctkErrorLogLevel::LogLevel logLevel,
    const QString& origin, const ctkErrorLogContext& logContext, const QString& text);

protected:
  /// Installs (true) or removes (false) the capture.
  virtual void setEnabledInternal(bool value) = 0;

  QScopedPointer<ctkErrorLogAbstractMessageHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogAbstractMessageHandler);
  Q_DISABLE_COPY(ctkErrorLogAbstractMessageHandler);
};

#endif
