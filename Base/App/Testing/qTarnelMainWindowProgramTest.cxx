// Starts the application program build/bin/Tarnel in child processes on X
// screens of their own, of the sizes users have, and checks with scripts
// how the main window fits its screen, how its module panel takes the mouse
// wheel and what a rename in the Data module's tree draws.
#include "qTarnelGUITestIO.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{
/// Python code that runs the test script \a name, with the program tests'
/// shared helpers (programtest.py) importable.
QString runFile(const QString& name)
{
  const QString path = "'" + QString(TARNEL_MAIN_WINDOW_TEST_DATA) + "/" + name + "'";
  return QString("import sys; sys.path.insert(0, '%1'); exec(compile(open(%2).read(), %2, 'exec'))")
    .arg(QString(TARNEL_PROGRAM_TEST_SCRIPTS), path);
}
} // namespace

class qTarnelMainWindowProgramTest : public QObject
{
  Q_OBJECT

  /// Starts an X server with one screen of \a size ("640x480"); its display
  /// name, or an empty text when it could not start.
  QString startScreen(QProcess& server, const QString& size)
  {
    // The server writes its display number on its output once it takes
    // clients.
    server.start("Xvfb", QStringList() << "-displayfd"
                                       << "1"
                                       << "-screen"
                                       << "0" << size + "x24"
                                       << "-nolisten"
                                       << "tcp");
    if (!server.waitForStarted(10000))
    {
      return QString();
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 30000 && server.state() == QProcess::Running)
    {
      server.waitForReadyRead(500);
      number += server.readAllStandardOutput();
    }
    number = number.trimmed();
    return number.isEmpty() ? QString() : ":" + QString::fromLatin1(number);
  }

  /// Runs the program with the test script \a script and a volume on a
  /// screen of \a size; the run must end well and print \a done.
  void runOnScreen(const QString& script, const QString& size, const QString& done)
  {
    QProcess server;
    const QString display = this->startScreen(server, size);
    QVERIFY2(!display.isEmpty(), qPrintable("no X server with a screen of " + size + ": " +
                                            QString::fromLocal8Bit(server.readAllStandardError())));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TARNEL_PROGRAM, QStringList()
                                    << "--testing"
                                    << "--disable-settings"
                                    << "--python-code" << runFile(script) << qTarnelGUITestFiles::exampleNIfTI());
    const bool finished = process.waitForFinished(240000);
    if (!finished)
    {
      process.kill();
      process.waitForFinished();
    }
    const QString output = QString::fromUtf8(process.readAll());
    server.terminate();
    server.waitForFinished();
    QVERIFY2(finished, qPrintable(output));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(done), qPrintable(output));
    // An X error is a window that was not drawn as it should (a native
    // window flushed with a visual it does not have, say).
    QVERIFY2(!output.contains("XCB error"), qPrintable(output));
  }

private slots:
  void windowFitsTheScreen_data();
  void windowFitsTheScreen();
  void wheelOverAScrolledPanelChangesNoValue();
  void renameDrawsTheTreeRowAlone();
};

void qTarnelMainWindowProgramTest::windowFitsTheScreen_data()
{
  QTest::addColumn<QString>("size");
  QTest::newRow("small screen") << "640x480";
  QTest::newRow("common screen") << "1440x900";
  QTest::newRow("wide screen") << "1600x1000";
}

void qTarnelMainWindowProgramTest::windowFitsTheScreen()
{
  QFETCH(QString, size);
  this->runOnScreen("ScreenFit.py", size, "screen fit ok");
}

void qTarnelMainWindowProgramTest::wheelOverAScrolledPanelChangesNoValue()
{
  this->runOnScreen("PanelWheel.py", "1280x800", "panel wheel ok");
}

void qTarnelMainWindowProgramTest::renameDrawsTheTreeRowAlone()
{
  this->runOnScreen("RenameRepaint.py", "1600x1000", "rename repaint ok");
}

QTEST_GUILESS_MAIN(qTarnelMainWindowProgramTest)
#include "qTarnelMainWindowProgramTest.moc"
