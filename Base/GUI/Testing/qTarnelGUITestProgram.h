#ifndef qTarnelGUITestProgram_h
#define qTarnelGUITestProgram_h

// Runs the built program on a Python test script, as the module tests that
// act as a user through the whole application do: the script checks what
// it did and ends the run with status 0 (and leaves done.txt in the output
// folder) when every check held.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/// Runs \a program with --testing --disable-settings on \a scriptPath, with
/// TARNEL_PROGRAM_TEST_OUTPUT set to \a outputFolder, HOME below it and the
/// variables of \a extra. Returns the exit status (-1 when it did not end
/// within \a timeoutMs, -2 when it crashed); its output goes to \a output.
inline int qTarnelRunProgramScript(const QString& program, const QString& scriptPath, const QString& outputFolder,
  QString& output, const QProcessEnvironment& extra = QProcessEnvironment(), int timeoutMs = 300000)
{
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TARNEL_PROGRAM_TEST_OUTPUT", outputFolder);
  environment.insert("HOME", outputFolder + "/home");
  for (const QString& key : extra.keys())
  {
    environment.insert(key, extra.value(key));
  }
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, QStringList() << "--testing"
                                       << "--disable-settings"
                                       << "--python-code"
                                       << QString("exec(compile(open('%1').read(), '%1', 'exec'))").arg(scriptPath));
  if (!process.waitForFinished(timeoutMs))
  {
    process.kill();
    process.waitForFinished();
    output = QString::fromUtf8(process.readAll());
    return -1;
  }
  output = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

#endif
