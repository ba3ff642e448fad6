#ifndef ctkErrorLogStreamMessageHandler_h
#define ctkErrorLogStreamMessageHandler_h

#include "ctkErrorLogAbstractMessageHandler.h"

class ctkErrorLogStreamMessageHandlerPrivate;

/// \brief Catches what is written to the C++ standard streams std::cout
/// (level Info) and std::cerr (level Error), with origin "Stream".
///
/// Text is collected per stream and delivered line by line: a write that
/// ends a line delivers the lines it completes as one message; an unfinished
/// line waits for its end (a flush does not end it; disabling the handler
/// does). While enabled, the streams write nowhere else.
class CTKCORE_EXPORT ctkErrorLogStreamMessageHandler : public ctkErrorLogAbstractMessageHandler
{
  Q_OBJECT
public:
  typedef ctkErrorLogAbstractMessageHandler Superclass;
  explicit ctkErrorLogStreamMessageHandler(QObject* parent = nullptr);
  ~ctkErrorLogStreamMessageHandler() override;

  static const QString HandlerName;
  QString handlerName() const override;

protected:
  void setEnabledInternal(bool value) override;

  QScopedPointer<ctkErrorLogStreamMessageHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkErrorLogStreamMessageHandler);
  Q_DISABLE_COPY(ctkErrorLogStreamMessageHandler);
};

#endif
