// The extensions catalogue server of the tests (catalogue_server.py of the
// core tests) on 127.0.0.1, started on a configuration file.
#ifndef qTarnelGUITestCatalogueServer_h
#define qTarnelGUITestCatalogueServer_h

#include <QProcess>
#include <QString>
#include <QStringList>

/// Starts the server in \a process; its address, or empty when it did not start.
inline QString startCatalogueServer(QProcess& process, const QString& configFile)
{
  process.start(TARNEL_GUI_TEST_PYTHON, QStringList{ TARNEL_GUI_TEST_CATALOGUE_SERVER, configFile });
  if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
  {
    return QString();
  }
  const QByteArray line = process.readLine().trimmed();
  if (!line.startsWith("PORT "))
  {
    return QString();
  }
  return QString("http://127.0.0.1:%1").arg(QString::fromLatin1(line.mid(5)));
}

inline void stopCatalogueServer(QProcess& process)
{
  process.kill();
  process.waitForFinished(5000);
}

#endif
