#ifndef qTarnelSandboxedChild_h
#define qTarnelSandboxedChild_h

// Runs a test program in a child process whose home, settings, cache and
// temporary folders all lie in a sandbox folder, and reads back what it
// printed. Shared by the tests of the core library.

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class qTarnelSandboxedChild
{
public:
  struct Result
  {
    /// The exit code; -1 when the child did not finish in time (it is then
    /// killed), -2 when it crashed.
    int ExitCode = -1;
    QString Out;
    QString Err;
    /// The "key=value" lines of the standard output.
    QMap<QString, QString> Values;
  };

  /// The process environment with HOME, the XDG settings and cache folders,
  /// TMPDIR and TARNEL_HOME under \a root ("user", "user/config",
  /// "user/cache", "tmp" and "home"), the offscreen platform and no launcher
  /// level.
  static QProcessEnvironment environment(const QString& root)
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root + "/user");
    environment.insert("XDG_CONFIG_HOME", root + "/user/config");
    environment.insert("XDG_CACHE_HOME", root + "/user/cache");
    environment.insert("TMPDIR", root + "/tmp");
    environment.insert("TARNEL_HOME", root + "/home");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("APPLAUNCHER_LEVEL");
    return environment;
  }

  /// Runs \a program with \a arguments in \a environment and waits for it.
  static Result run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
  {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    // Generous: instrumented builds start much more slowly.
    if (!process.waitForFinished(120000))
    {
      process.kill();
      process.waitForFinished();
      return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    for (const QString& line : result.Out.split('\n'))
    {
      const int equal = line.indexOf('=');
      if (equal > 0)
      {
        result.Values.insert(line.left(equal), line.mid(equal + 1));
      }
    }
    return result;
  }
};

#endif
