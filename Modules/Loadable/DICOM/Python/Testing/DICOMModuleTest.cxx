// The DICOM module in the running application: each case runs the program
// with a script of Data/ that acts as a user would (the module's browser,
// its Load button, the data tree's Export to DICOM... with its dialog, the
// data tree's right-click menus, an export that cannot be written or that no
// plug-in makes, a database folder that cannot be made) and checks what came
// of it; the script writes done.txt when every check held.

#include "qTarnelGUITestProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DICOMModuleTest : public QObject
{
  Q_OBJECT

  void check(const QString& script)
  {
    QTemporaryDir dir;
    QString output;
    QProcessEnvironment extra;
    extra.insert("PYTHONPATH", DICOM_MODULE_TEST_DATA);
    const int status = qTarnelRunProgramScript(TARNEL_PROGRAM, QString(DICOM_MODULE_TEST_DATA) + "/" + script,
      dir.path(), output, extra);
    QVERIFY2(status == 0, qPrintable(output.right(6000)));
    QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output.right(6000)));
  }

private slots:
  void startLeavesTheExportAndTheDatabaseForFirstUse() { this->check("DICOMStartAndMenus.py"); }
  void exportIntoTheDatabaseOpensIt() { this->check("DICOMExportAtFirstUse.py"); }
  void importBrowseAndLoad() { this->check("DICOMImportAndLoad.py"); }
  void databaseFolderThatCannotBeMade() { this->check("DICOMDatabaseFolder.py"); }
  void exportThroughTheDialog() { this->check("DICOMExport.py"); }
  void exportThatCannotHappen() { this->check("DICOMExportFailures.py"); }
};

QTEST_GUILESS_MAIN(DICOMModuleTest)
#include "DICOMModuleTest.moc"
