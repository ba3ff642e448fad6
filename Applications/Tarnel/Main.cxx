// The Tarnel application program.
//
// Start-up: the application is prepared before its object exists, the GUI
// application object is made, the main window is built (unless
// --no-main-window), the module factories are set up and the modules
// registered, instantiated and loaded; the window is shown with the home
// module, and once the event loop runs the command line is handled (files
// to load, Python code or script, --exit-after-startup).

#include <qTarnelAppMainWindow.h>
#include <qTarnelApplication.h>
#include <qTarnelApplicationHelper.h>
#include <qTarnelCommandOptions.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelStyle.h>

#include <QScopedPointer>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
/// True when the command line asks for an option that only prints
/// something and ends the program (--help, --version, ...). Arguments of a
/// script (after --python-script FILE) and after "--" are the script's.
bool printsAndExits(int argc, char* argv[])
{
  static const char* const options[] = { "--help", "-h", "--version", "--program-path", "--home", "--settings-path",
    "--temporary-path", "--application-information" };
  for (int i = 1; i < argc; ++i)
  {
    if (!std::strcmp(argv[i], "--") || !std::strcmp(argv[i], "--python-script"))
    {
      return false;
    }
    for (const char* option : options)
    {
      if (!std::strcmp(argv[i], option))
      {
        return true;
      }
    }
  }
  return false;
}

/// True when the command line asks for no main window: such a run shows
/// nothing and needs no display. Options are read up to "--", after which
/// every argument is the script's.
bool runsWithoutMainWindow(int argc, char* argv[])
{
  for (int i = 1; i < argc; ++i)
  {
    if (!std::strcmp(argv[i], "--") || !std::strcmp(argv[i], "--ignore-rest"))
    {
      return false;
    }
    if (!std::strcmp(argv[i], "--no-main-window"))
    {
      return true;
    }
  }
  return false;
}

QtMessageHandler HandlerBeforeWindowSystem = nullptr;

/// Without a window system to reach (an ssh session without forwarding, a
/// service, a display that is gone), Qt ends the program with an abort and
/// advice to reinstall. The user is told instead what is missing and how to
/// run a script without a window, and the run ends with status 1. Every
/// other message goes on to the handler that was there before.
void windowSystemFailureAsError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (type == QtFatalMsg && message.contains("no Qt platform plugin could be initialized"))
  {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
    {
      std::fprintf(stderr, "Tarnel: cannot open the main window: no display is set (DISPLAY is empty).\n");
    }
    else
    {
      std::fprintf(stderr, "Tarnel: cannot open the main window: the display \"%s\" cannot be reached.\n",
        display.constData());
    }
    std::fprintf(stderr, "A script runs without a window: Tarnel --no-main-window --python-script FILE\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (HandlerBeforeWindowSystem)
  {
    HandlerBeforeWindowSystem(type, context, message);
  }
}
} // namespace

int main(int argc, char* argv[])
{
  // Printing the help or the version, or a run without a main window (a
  // script), needs no display: without one, the program still runs (rather
  // than failing to open the display).
  if ((printsAndExits(argc, argv) || runsWithoutMainWindow(argc, argv)) && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
  {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qTarnelApplicationHelper::preInitializeApplication(argv[0], new qTarnelStyle);
  HandlerBeforeWindowSystem = qInstallMessageHandler(windowSystemFailureAsError);

  qTarnelApplication app(argc, argv);
  if (app.returnCode() != qTarnelCoreApplication::ExitNotRequested)
  {
    return app.returnCode();
  }

  QScopedPointer<qTarnelAppMainWindow> window;
  if (!app.commandOptions()->noMainWindow())
  {
    window.reset(new qTarnelAppMainWindow);
  }

  qTarnelModuleFactoryManager* factoryManager = app.moduleManager()->factoryManager();
  qTarnelApplicationHelper::setupModuleFactoryManager(factoryManager);
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();

  if (window)
  {
    window->setHomeModuleCurrent();
    window->show();
  }

  // The command line is handled once the event loop runs (and so after the
  // window's first show), then the start-up counts as complete.
  QTimer::singleShot(0, &app, [&app]() {
    QMetaObject::invokeMethod(&app, "handleCommandLineArguments", Qt::DirectConnection);
    emit app.startupCompleted();
  });

  const int status = qTarnelApplication::exec();
  window.reset();
  return status;
}
