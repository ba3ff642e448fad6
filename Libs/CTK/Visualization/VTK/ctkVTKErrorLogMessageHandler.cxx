/*
 * Routes the text of VTK's output window into the error log. Enabling installs a
 * ctkVTKOutputWindow as VTK's global instance and silences the logger's standard error output; VTK
 * then calls DisplayText(), which maps the message type to a log level and passes the text to the
 * handler. Disabling detaches the handler and, if the window is still the installed one, puts back
 * what was saved. The private object holds that saved state in between.
 */
#include "ctkVTKErrorLogMessageHandler.h"

#include <vtkLogger.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

namespace
{
/// VTK's output window that hands every message to the handler.
class ctkVTKOutputWindow : public vtkOutputWindow
{
public:
  static ctkVTKOutputWindow* New();
  vtkTypeMacro(ctkVTKOutputWindow, vtkOutputWindow);

  // Not owned. Disabling sets it to null, as the window is reference counted and may outlive the
  // handler.
  ctkErrorLogAbstractMessageHandler* Handler = nullptr;

  void DisplayText(const char* text) override
  {
    ctkErrorLogLevel::LogLevel level = ctkErrorLogLevel::Info;
    switch (this->GetCurrentMessageType())
    {
      case vtkOutputWindow::MESSAGE_TYPE_ERROR: level = ctkErrorLogLevel::Error; break;
      case vtkOutputWindow::MESSAGE_TYPE_WARNING:
      case vtkOutputWindow::MESSAGE_TYPE_GENERIC_WARNING: level = ctkErrorLogLevel::Warning; break;
      case vtkOutputWindow::MESSAGE_TYPE_DEBUG: level = ctkErrorLogLevel::Debug; break;
      default: break;
    }
    QString message = QString::fromUtf8(text ? text : "");
    // Trailing line ends go, so a text "a" followed by CR and LF is logged as "a"; a text of line
    // ends alone becomes empty and is dropped below.
    while (message.endsWith(QLatin1Char('\n')) || message.endsWith(QLatin1Char('\r')))
    {
      message.chop(1);
    }
    if (!this->Handler || message.isEmpty())
    {
      return;
    }
    ctkErrorLogContext context(message);
    this->Handler->handleMessage(ctkErrorLogAbstractMessageHandler::currentThreadId(), level,
      ctkVTKErrorLogMessageHandler::HandlerName, context, message, level >= ctkErrorLogLevel::Warning);
  }

protected:
  ctkVTKOutputWindow() = default;
  ~ctkVTKOutputWindow() override = default;
};
vtkStandardNewMacro(ctkVTKOutputWindow);
} // namespace

class ctkVTKErrorLogMessageHandlerPrivate
{
public:
  vtkSmartPointer<ctkVTKOutputWindow> Window;
  vtkSmartPointer<vtkOutputWindow> Previous;
  vtkLogger::Verbosity PreviousStderrVerbosity = vtkLogger::VERBOSITY_INFO;
};

const QString ctkVTKErrorLogMessageHandler::HandlerName = QStringLiteral("VTK");

//-----------------------------------------------------------------------------
ctkVTKErrorLogMessageHandler::ctkVTKErrorLogMessageHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkVTKErrorLogMessageHandlerPrivate)
{
}

ctkVTKErrorLogMessageHandler::~ctkVTKErrorLogMessageHandler()
{
  // Done here because the setEnabledInternal() override and d_ptr are gone by the time the base
  // destructor runs.
  this->setEnabled(false);
}

QString ctkVTKErrorLogMessageHandler::handlerName() const
{
  return HandlerName;
}

void ctkVTKErrorLogMessageHandler::setEnabledInternal(bool value)
{
  Q_D(ctkVTKErrorLogMessageHandler);
  if (value)
  {
    // The smart pointer keeps the earlier window alive, since SetInstance() releases VTK's own
    // reference to it.
    d->Previous = vtkOutputWindow::GetInstance();
    d->Window = vtkSmartPointer<ctkVTKOutputWindow>::New();
    d->Window->Handler = this;
    // Messages are formatted and delivered here; no interactive prompt.
    d->Window->SetDisplayModeToAlways();
    vtkOutputWindow::SetInstance(d->Window);
    // VTK also hands its errors and warnings to its logger, which writes them
    // to the standard error: they are in the log once.
    d->PreviousStderrVerbosity = vtkLogger::GetCurrentVerbosityCutoff();
    vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
  }
  else
  {
    if (d->Window)
    {
      d->Window->Handler = nullptr;
    }
    // A window that other code installed in the meantime is left in place.
    if (vtkOutputWindow::GetInstance() == d->Window.GetPointer())
    {
      vtkOutputWindow::SetInstance(d->Previous);
      vtkLogger::SetStderrVerbosity(d->PreviousStderrVerbosity);
    }
    d->Window = nullptr;
    d->Previous = nullptr;
  }
}
