#ifndef ctkVTKErrorLogMessageHandler_h
#define ctkVTKErrorLogMessageHandler_h

#include "CTKVisualizationVTKCoreExport.h"

#include <ctkErrorLogAbstractMessageHandler.h>

#include <QScopedPointer>

class ctkVTKErrorLogMessageHandlerPrivate;

/// \brief Catches the messages of VTK's output window (errors, warnings,
/// debug and plain text of vtkErrorMacro, vtkWarningMacro, ...), with origin
/// "VTK".
///
/// While enabled, an output window of its own is VTK's output window and
/// VTK's logger writes nothing to the standard error (it would repeat the
/// errors and warnings); disabling it puts both back.
class CTKVISUALIZATIONVTKCORE_EXPORT ctkVTKErrorLogMessageHandler : public ctkErrorLogAbstractMessageHandler
{
  Q_OBJECT
public:
  typedef ctkErrorLogAbstractMessageHandler Superclass;
  explicit ctkVTKErrorLogMessageHandler(QObject* parent = nullptr);
  ~ctkVTKErrorLogMessageHandler() override;

  static const QString HandlerName;
  QString handlerName() const override;

protected:
  void setEnabledInternal(bool value) override;

  QScopedPointer<ctkVTKErrorLogMessageHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKErrorLogMessageHandler);
  Q_DISABLE_COPY(ctkVTKErrorLogMessageHandler);
};

#endif
