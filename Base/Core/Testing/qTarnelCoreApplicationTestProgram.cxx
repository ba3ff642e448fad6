// Constructs the core application with the given arguments (options that
// print and exit end the process there), then answers the query named by
// TARNEL_TEST_QUERY on standard output as "key=value" lines.

#include "qTarnelCoreApplication.h"
#include "qTarnelExtensionsManagerModel.h"

#include <qRestAPI.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslConfiguration>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace
{
// Flushes after each line, so that a process reading through a pipe has what was printed so far
// even while a later step waits or ends this process. The temporaries of toLocal8Bit() live until
// printf returns, so their pointers stay valid for the call.
void print(const QString& key, const QString& value)
{
  std::printf("%s=%s\n", key.toLocal8Bit().constData(), value.toLocal8Bit().constData());
  std::fflush(stdout);
}

/// Whether the SSL library is mapped into this process.
bool sslLibraryLoaded()
{
  // Where /proc/self/maps cannot be opened the result is false, so "0" there does not prove that
  // the library is absent. The leading slash makes the search match a file name at its start, and
  // a suffix after ".so" still matches.
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libssl.so");
}
} // namespace

int main(int argc, char* argv[])
{
  // Name and version are set through static setters before the application object exists, so its
  // constructor can already see them. The default name applies when the variable is not set.
  QCoreApplication::setApplicationName(qEnvironmentVariable("TARNEL_TEST_APP_NAME", "TarnelCoreTest"));
  QCoreApplication::setApplicationVersion("5.12.3");
  qTarnelCoreApplication app(argc, argv);

  const QString query = qEnvironmentVariable("TARNEL_TEST_QUERY");
  if (query == "settings")
  {
    print("applicationName", QCoreApplication::applicationName());
    print("userSettings", app.userSettings()->fileName());
    print("revisionSettings", app.tarnelRevisionUserSettingsFilePath());
    print("defaultExtensionsInstallPath", app.defaultExtensionsInstallPath());
    print("extensionsSettings", app.extensionsManagerModel()->extensionsSettingsFilePath());
    print("userValue", app.userSettings()->value("Fixture/Value").toString());
    print("testing", qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled) ? "1" : "0");
    print("temporaryPath", app.temporaryPath());
    print("defaultTemporaryPath", app.defaultTemporaryPath());
    print("cachePath", app.cachePath());
    print("defaultCachePath", app.defaultCachePath());
    print("locale", app.applicationLocaleName());
    print("launcherVariable", qEnvironmentVariable("TARNEL_TEST_PLAIN"));
    print("help", QCoreApplication::translate("qTarnelBaseQTCoreTest", "Hello"));
    print("sslLoaded", sslLibraryLoaded() ? "1" : "0");
    print("settingsWriteError", app.settingsWriteError());
    // Whatever this run writes into the settings is kept for the run.
    app.userSettings()->setValue("Fixture/Value", "written");
    app.revisionUserSettings()->setValue("Fixture/RevisionValue", "written");
    app.revisionUserSettings()->sync();
    app.setExtensionsInstallPath(app.tarnelHome() + "/custom-extensions");
    // A second QSettings on the path the application reports: the value comes back as "written"
    // when revisionUserSettings() works on that same file.
    QSettings revisionFile(app.tarnelRevisionUserSettingsFilePath(), QSettings::IniFormat);
    print("revisionValueAfterQuery", revisionFile.value("Fixture/RevisionValue").toString());
    print("extensionsInstallPath", app.extensionsInstallPath());
    app.userSettings()->sync();
    return 0;
  }
  if (query == "fill-then-change")
  {
    // The disk of the settings fills after start, then a setting changes:
    // the change cannot be saved at exit.
    print("settingsWriteError", app.settingsWriteError());
    // The filler lies in the folder of the settings file so that it uses up the same file system.
    QFile filler(QFileInfo(app.userSettings()->fileName()).dir().filePath("filler"));
    bool filled = false;
    if (filler.open(QIODevice::WriteOnly))
    {
      const QByteArray block(4096, 'x');
      // Runs until a block cannot be written in full, so the folder has to stand on a small file
      // system. flush() is needed because QFile buffers: write() alone could report success for
      // bytes that no longer fit.
      while (filler.write(block) == block.size() && filler.flush())
      {
      }
      filled = true;
      filler.close();
    }
    print("filled", filled ? "1" : "0");
    // Five times the size of the filler's last block on purpose: the space left over, less than
    // one block of 4096 bytes, cannot hold this value.
    app.userSettings()->setValue("Fixture/Value", QString(20000, 'y'));
    return 0;
  }
  if (query == "hold")
  {
    // Writes its value into both settings files, waits until every run of
    // the test has written its own, and reads its settings again.
    const QString value = qEnvironmentVariable("TARNEL_TEST_VALUE");
    app.userSettings()->setValue("Fixture/Value", value);
    app.revisionUserSettings()->setValue("Fixture/Value", value);
    app.userSettings()->sync();
    app.revisionUserSettings()->sync();
    print("userSettings", app.userSettings()->fileName());
    print("revisionSettings", app.revisionUserSettings()->fileName());
    print("defaultExtensionsInstallPath", app.defaultExtensionsInstallPath());
    const QDir barrier(qEnvironmentVariable("TARNEL_TEST_BARRIER"));
    // Each run marks itself with a file named after its value, so the runs need different values;
    // two runs with the same value would count as one.
    QFile ready(barrier.filePath(value));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    const int runs = qEnvironmentVariableIntValue("TARNEL_TEST_RUNS");
    // Waits at most 600 times 100 ms, one minute, and then goes on even if some runs are missing.
    // With TARNEL_TEST_RUNS unset the number is 0 and there is no wait.
    for (int i = 0; i < 600 && int(barrier.entryList(QDir::Files).size()) < runs; ++i)
    {
      QThread::msleep(100);
    }
    // sync() also takes in what other processes wrote to the file, so a run that shares its
    // settings file with another one can print the other's value here.
    app.userSettings()->sync();
    app.revisionUserSettings()->sync();
    print("userValue", app.userSettings()->value("Fixture/Value").toString());
    print("revisionValue", app.revisionUserSettings()->value("Fixture/Value").toString());
    return 0;
  }
  if (query == "network")
  {
    // What the first network request finds prepared.
    std::fprintf(stderr, "before first request\n");
    std::fflush(stderr);
    // Taken before the certificates are asked for, because that question can itself load the SSL
    // library.
    print("sslLoadedBefore", sslLibraryLoaded() ? "1" : "0");
    qRestAPI::prepareNetwork();
    print("caCertificates", QString::number(QSslConfiguration::defaultConfiguration().caCertificates().size()));
    print("sslLoaded", sslLibraryLoaded() ? "1" : "0");
    return 0;
  }
  if (query == "exec-terminate")
  {
    const int code = qEnvironmentVariableIntValue("TARNEL_TEST_CODE");
    // A timer of 0 ms fires once the event loop runs, so terminate() is called from inside exec().
    // An exit requested before exec() would have no effect on it.
    QTimer::singleShot(0, &app,
      [&app, code]() { QMetaObject::invokeMethod(&app, "terminate", Qt::DirectConnection, Q_ARG(int, code)); });
    return qTarnelCoreApplication::exec();
  }
  if (query == "exec-exit")
  {
    const int code = qEnvironmentVariableIntValue("TARNEL_TEST_CODE");
    QTimer::singleShot(0, &app, [code]() { QCoreApplication::exit(code); });
    return qTarnelCoreApplication::exec();
  }
  if (query == "restart")
  {
    // The launcher file exists but cannot be started: the application must
    // not quit.
    bool quitRequested = false;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&quitRequested]() { quitRequested = true; });
    QTimer::singleShot(0, &app, []() { qTarnelCoreApplication::restart(); });
    // If restart() leaves the application running, this ends the loop after 300 ms and quitCode is
    // 5. A quit by restart() would end the loop earlier, with its own code.
    QTimer::singleShot(300, &app, [&app]() { app.exit(5); });
    const int code = qTarnelCoreApplication::exec();
    print("quitCode", QString::number(code));
    return 0;
  }
  if (query == "arguments")
  {
    // Connected before the arguments are handled, because the direct call below emits during the
    // call and a later connection would miss those URLs.
    QObject::connect(&app, &qTarnelCoreApplication::urlReceived, [](const QString& url) { print("url", url); });
    QMetaObject::invokeMethod(&app, "handleCommandLineArguments", Qt::DirectConnection);
    return 0;
  }
  return 0;
}
