#ifndef ctkErrorLogFDMessageHandler_h
#define ctkErrorLogFDMessageHandler_h

#include "ctkErrorLogAbstractMessageHandler.h"

class ctkErrorLogFDMessageHandlerPrivate;

/// \brief Catches what the process writes to its standard output (level
/// Info) and standard error (level Error) file descriptors, whoever writes
/// it (printf, C libraries, child processes that inherited them), with
/// origin "FD".
///
/// While enabled, descriptors 1 and 2 are pipes read by a thread of the
/// handler; complete lines are delivered as messages (the lines one read
/// completes form one message), and an unfinished line waits for its end or
/// for the handler to be disabled. Disabling flushes the C streams, gives the
/// descriptors back and delivers what was still unread.
class CTKCORE_EXPORT ctkErrorLogFDMessageHandler : public ctkErrorLogAbstractMessageHandler
{
  Q_OBJECT
public:
  typedef ctkErrorLogAbstractMessageHandler Superclass;
  explicit ctkErrorLogFDMessageHandler(QObject* parent = nullptr);
  ~ctkErrorLogFDMessageHandler() override;

  static const QString HandlerName;
  QString handlerName() const override;

protected:
  void setEnabledInternal(bool value) override;

  QScopedPointer<ctkErrorLogFDMessageHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogFDMessageHandler);
  Q_DISABLE_COPY(ctkErrorLogFDMessageHandler);
};

#endif
