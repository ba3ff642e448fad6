#ifndef ctkErrorLogQtMessageHandler_h
#define ctkErrorLogQtMessageHandler_h

#include "ctkErrorLogAbstractMessageHandler.h"

/// \brief Catches the messages of Qt's message functions (qDebug, qInfo,
/// qWarning, qCritical, qFatal) of every thread, with origin "Qt".
///
/// While enabled it is the process's Qt message handler; disabling it puts
/// the handler that was installed before back. A message raised while the
/// handler is delivering another one on the same thread goes to that
/// previous handler, so a slot that logs cannot recurse.
class CTKCORE_EXPORT ctkErrorLogQtMessageHandler : public ctkErrorLogAbstractMessageHandler
{
  Q_OBJECT
public:
  typedef ctkErrorLogAbstractMessageHandler Superclass;
  explicit ctkErrorLogQtMessageHandler(QObject* parent = nullptr);
  ~ctkErrorLogQtMessageHandler() override;

  static const QString HandlerName;
  QString handlerName() const override;

protected:
  void setEnabledInternal(bool value) override;
};

#endif
