// The Reformat module in the running application, driven by a script of
// Data/ as a user's script drives it: the panel's slots and the logic's
// functions that take a point or a normal are called with lists of three
// numbers; the script writes done.txt when every check held.

#include "qTarnelGUITestProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class qTarnelReformatModuleScriptTest : public QObject
{
  Q_OBJECT

private slots:
  void pointsAndNormalsAsLists()
  {
    QTemporaryDir dir;
    QString output;
    QProcessEnvironment extra;
    extra.insert("TARNEL_PROGRAM_TEST_HELPERS", PROGRAM_TEST_SCRIPTS);
    const int status = qTarnelRunProgramScript(TARNEL_PROGRAM, QString(REFORMAT_TEST_DATA) + "/ReformatFromPython.py",
      dir.path(), output, extra);
    QVERIFY2(status == 0, qPrintable(output.right(6000)));
    QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output.right(6000)));
  }
};

QTEST_GUILESS_MAIN(qTarnelReformatModuleScriptTest)
#include "qTarnelReformatModuleScriptTest.moc"
