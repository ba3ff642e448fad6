/*
 * Routes the text of ITK's global output window into the error log. Enabling remembers the current
 * window and installs a private one, whose display overrides all pass through deliver() to
 * handleMessage(). Disabling detaches the private window from the handler and puts the remembered
 * one back.
 */
#include "ctkITKErrorLogMessageHandler.h"

#include <itkObjectFactory.h>
#include <itkOutputWindow.h>

namespace
{
/// ITK's output window that hands every message to the handler.
class ctkITKOutputWindow : public itk::OutputWindow
{
public:
  using Self = ctkITKOutputWindow;
  using Superclass = itk::OutputWindow;
  using Pointer = itk::SmartPointer<Self>;
  itkTypeMacro(ctkITKOutputWindow, itk::OutputWindow);
  itkFactorylessNewMacro(Self);

  ctkErrorLogAbstractMessageHandler* Handler = nullptr;

  void DisplayText(const char* text) override { this->deliver(ctkErrorLogLevel::Info, text); }
  void DisplayErrorText(const char* text) override { this->deliver(ctkErrorLogLevel::Error, text); }
  void DisplayWarningText(const char* text) override { this->deliver(ctkErrorLogLevel::Warning, text); }
  void DisplayGenericOutputText(const char* text) override { this->deliver(ctkErrorLogLevel::Info, text); }
  void DisplayDebugText(const char* text) override { this->deliver(ctkErrorLogLevel::Debug, text); }

private:
  void deliver(ctkErrorLogLevel::LogLevel level, const char* text)
  {
    QString message = QString::fromUtf8(text ? text : "");
    // A text such as "an ITK error\n" is logged without its line break; one made of line breaks
    // alone becomes empty and is dropped below.
    while (message.endsWith(QLatin1Char('\n')) || message.endsWith(QLatin1Char('\r')))
    {
      message.chop(1);
    }
    if (!this->Handler || message.isEmpty())
    {
      return;
    }
    this->Handler->handleMessage(ctkErrorLogAbstractMessageHandler::currentThreadId(), level,
      ctkITKErrorLogMessageHandler::HandlerName, ctkErrorLogContext(message), message,
      level >= ctkErrorLogLevel::Warning);
  }
};
} // namespace

class ctkITKErrorLogMessageHandlerPrivate
{
public:
  ctkITKOutputWindow::Pointer Window;
  itk::OutputWindow::Pointer Previous;
};

const QString ctkITKErrorLogMessageHandler::HandlerName = QStringLiteral("ITK");

//-----------------------------------------------------------------------------
ctkITKErrorLogMessageHandler::ctkITKErrorLogMessageHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkITKErrorLogMessageHandlerPrivate)
{
}

ctkITKErrorLogMessageHandler::~ctkITKErrorLogMessageHandler()
{
  // Must happen here: during the base class destructor a virtual call no longer reaches this
  // class's setEnabledInternal().
  this->setEnabled(false);
}

QString ctkITKErrorLogMessageHandler::handlerName() const
{
  return HandlerName;
}

void ctkITKErrorLogMessageHandler::setEnabledInternal(bool value)
{
  Q_D(ctkITKErrorLogMessageHandler);
  if (value)
  {
    // Read before SetInstance(), or the handler would remember its own window.
    d->Previous = itk::OutputWindow::GetInstance();
    d->Window = ctkITKOutputWindow::New();
    d->Window->Handler = this;
    itk::OutputWindow::SetInstance(d->Window);
  }
  else
  {
    if (d->Window)
    {
      // Anyone still holding a reference to the window can go on writing to it; without a handler
      // it discards the text.
      d->Window->Handler = nullptr;
    }
    // A window that other code installed in the meantime is left in place.
    if (itk::OutputWindow::GetInstance() == d->Window.GetPointer())
    {
      itk::OutputWindow::SetInstance(d->Previous);
    }
    d->Window = nullptr;
    d->Previous = nullptr;
  }
}
