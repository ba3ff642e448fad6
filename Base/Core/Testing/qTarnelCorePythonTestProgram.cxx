// Starts a core application with a Python manager and the given arguments,
// handles the command line once the event loop runs (as the program that
// drives start-up does) and returns the event loop's exit code.

#include "qTarnelCorePythonTestApplication.h"
#include "qTarnelCorePythonTestIO.h"

#include <QTimer>

int main(int argc, char* argv[])
{
  QCoreApplication::setApplicationName("TarnelPythonTest");
  QCoreApplication::setApplicationVersion("5.12.3");
  qTarnelCorePythonTestApplication app(argc, argv);
  // The readers and writers that modules would register.
  const QString notesSource = qEnvironmentVariable("TARNEL_TEST_NOTES_SOURCE");
  if (!notesSource.isEmpty() && app.corePythonManager() && app.corePythonManager()->isPythonInitialized())
  {
    app.coreIOManager()->registerIO(new qTarnelTestTextReader);
    app.coreIOManager()->registerIO(new qTarnelTestTextWriter);
    registerScriptedIO(app.coreIOManager(), notesSource);
  }
  QTimer::singleShot(0, &app, [&app]() {
    QMetaObject::invokeMethod(&app, "handleCommandLineArguments", Qt::DirectConnection);
    // Without an exit request (no run-and-exit), the run ends here.
    QTimer::singleShot(0, &app, []() { QCoreApplication::exit(qTarnelCoreApplication::ExitSuccess); });
  });
  return qTarnelCoreApplication::exec();
}
