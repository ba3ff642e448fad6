// The DICOM module in the running application: each case runs the program
// with a script of Data/ that acts as a user would (the module's browser,
// its Load button, the data tree's Export to DICOM... with its dialog) and
// checks what came of it; the script writes done.txt when every check held.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class DICOMModuleTest : public QObject
{
  Q_OBJECT

  /// Runs the program on a script; its status (-1 when it did not end in
  /// time), its output in \a output.
  int runScript(const QString& script, const QString& outputFolder, QString& output)
  {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNEL_PROGRAM_TEST_OUTPUT", outputFolder);
    environment.insert("HOME", outputFolder + "/home");
    environment.insert("PYTHONPATH", DICOM_MODULE_TEST_DATA);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = QString(DICOM_MODULE_TEST_DATA) + "/" + script;
    process.start(TARNEL_PROGRAM, QStringList() << "--testing" << "--disable-settings" << "--python-code"
                                                << QString("exec(compile(open('%1').read(), '%1', 'exec'))").arg(path));
    if (!process.waitForFinished(300000))
    {
      process.kill();
      process.waitForFinished();
      output = QString::fromUtf8(process.readAll());
      return -1;
    }
    output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  }

  void check(const QString& script)
  {
    QTemporaryDir dir;
    QString output;
    const int status = this->runScript(script, dir.path(), output);
    QVERIFY2(status == 0, qPrintable(output.right(6000)));
    QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output.right(6000)));
  }

private slots:
  void importBrowseAndLoad() { this->check("DICOMImportAndLoad.py"); }
  void exportThroughTheDialog() { this->check("DICOMExport.py"); }
};

QTEST_GUILESS_MAIN(DICOMModuleTest)
#include "DICOMModuleTest.moc"
