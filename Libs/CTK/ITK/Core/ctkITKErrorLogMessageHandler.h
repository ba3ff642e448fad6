#ifndef ctkITKErrorLogMessageHandler_h
#define ctkITKErrorLogMessageHandler_h

#include "CTKITKCoreExport.h"

#include <ctkErrorLogAbstractMessageHandler.h>

#include <QScopedPointer>

class ctkITKErrorLogMessageHandlerPrivate;

/// \brief Catches the messages of ITK's output window (itkWarningMacro,
/// itkGenericOutputMacro, debug output and errors shown there), with origin
/// "ITK".
///
/// While enabled, an output window of its own is ITK's output window;
/// disabling it puts back the window that was there before.
class CTKITKCORE_EXPORT ctkITKErrorLogMessageHandler : public ctkErrorLogAbstractMessageHandler
{
  Q_OBJECT
public:
  typedef ctkErrorLogAbstractMessageHandler Superclass;
  explicit ctkITKErrorLogMessageHandler(QObject* parent = nullptr);
  ~ctkITKErrorLogMessageHandler() override;

  static const QString HandlerName;
  QString handlerName() const override;

protected:
  void setEnabledInternal(bool value) override;

  QScopedPointer<ctkITKErrorLogMessageHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkITKErrorLogMessageHandler);
  Q_DISABLE_COPY(ctkITKErrorLogMessageHandler);
};

#endif
