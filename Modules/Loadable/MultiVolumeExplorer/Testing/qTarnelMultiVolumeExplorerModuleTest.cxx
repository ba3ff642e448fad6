// The Multi-Volume Explorer module: the plug-in on its own (its texts, its
// dependency on Volumes, no panel without its script), and the module in the
// running application as a user reaches it, through scripts of Data/ that
// load a multi-frame file made from the toolkit's example MRI volumes, pick
// the module in the module selector and step the frames with the panel's
// slider; a script writes done.txt when every check held.

#include "qTarnelMultiVolumeExplorerModule.h"

#include <vtkTarnelMultiVolumeExplorerLogic.h>

#include "qTarnelGUITestProgram.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

class qTarnelMultiVolumeExplorerModuleTest : public QObject
{
  Q_OBJECT

  void check(const QString& script)
  {
    QTemporaryDir dir;
    QString output;
    QProcessEnvironment extra;
    extra.insert("TARNEL_PROGRAM_TEST_HELPERS", PROGRAM_TEST_SCRIPTS);
    const int status =
      qTarnelRunProgramScript(TARNEL_PROGRAM, QString(MULTIVOLUME_TEST_DATA) + "/" + script, dir.path(), output, extra);
    QVERIFY2(status == 0, qPrintable(output.right(6000)));
    QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output.right(6000)));
  }

private slots:
  void plugin()
  {
    QPluginLoader loader(TARNEL_MULTIVOLUME_PLUGIN);
    QObject* instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    auto* module = qobject_cast<qTarnelMultiVolumeExplorerModule*>(instance);
    QVERIFY(module);
    QCOMPARE(module->title(), QString("MultiVolumeExplorer"));
    QCOMPARE(module->categories(), QStringList() << "MultiVolume Support");
    // The Volumes logic takes the module's node sets at set-up, so it comes first.
    QCOMPARE(module->dependencies(), QStringList() << "Volumes");
    QVERIFY(!module->icon().isNull());
    QVERIFY(module->helpText().contains("multi-volume nodes"));
    QVERIFY(vtkTarnelMultiVolumeExplorerLogic::SafeDownCast(module->logic()));
    // Loaded from no folder: no panel script, no panel (and no crash).
    QVERIFY(module->panelScriptPath().endsWith("/Python/qTarnelMultiVolumeExplorerModuleWidget.py"));
    QVERIFY(!QFile::exists(module->panelScriptPath()));
    QVERIFY(!module->widgetRepresentation());
  }

  void browseFramesInTheProgram() { this->check("MultiVolumeBrowse.py"); }
};

QTEST_MAIN(qTarnelMultiVolumeExplorerModuleTest)
#include "qTarnelMultiVolumeExplorerModuleTest.moc"
