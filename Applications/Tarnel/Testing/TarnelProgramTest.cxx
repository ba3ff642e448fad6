// Starts the application program build/bin/Tarnel in child processes, as a
// user does, with data on the command line.
#include "qTarnelGUITestCatalogueServer.h"
#include "qTarnelGUITestIO.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkNrrdBridgeNRRDWriter.h>
#include <vtkPointData.h>

namespace
{
/// Share of the pixels of \a rect that differ from \a other (or, without
/// it, that are not black) by more than a small tolerance.
double changedShare(const QImage& image, const QRect& rect, const QImage* other = nullptr)
{
  int changed = 0;
  int total = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
  {
    for (int x = rect.left(); x <= rect.right(); ++x)
    {
      const QColor color = image.pixelColor(x, y);
      const QColor reference = other ? other->pixelColor(x, y) : QColor(Qt::black);
      const int difference = qAbs(color.red() - reference.red()) + qAbs(color.green() - reference.green()) +
                             qAbs(color.blue() - reference.blue());
      changed += difference > 24 ? 1 : 0;
      ++total;
    }
  }
  return total ? double(changed) / total : 0.0;
}

/// Python code that runs the test script \a name, with the scripts' folder
/// searched first for modules (the helpers they share, programtest.py).
QString runFile(const QString& name)
{
  const QString folder = "'" + QString(TARNEL_PROGRAM_TEST_SCRIPTS) + "'";
  const QString path = "'" + QString(TARNEL_PROGRAM_TEST_SCRIPTS) + "/" + name + "'";
  return QString("import sys; sys.path.insert(0, %1); exec(compile(open(%2).read(), %2, 'exec'))").arg(folder, path);
}

/// \a text as a Python string literal.
QString pythonString(QString text)
{
  text.replace("\\", "\\\\").replace("'", "\\'");
  return "'" + text + "'";
}

/// The inner part of a view (its edges hold annotations and borders).
QRect inner(const QJsonObject& views, const QString& name)
{
  const QJsonArray a = views.value(name).toArray();
  const QRect rect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
  return rect.adjusted(rect.width() / 8, rect.height() / 8, -rect.width() / 8, -rect.height() / 8);
}
/// The environment of a run without any display.
QProcessEnvironment withoutDisplay()
{
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
  {
    environment.remove(name);
  }
  return environment;
}

/// Runs the program with \a arguments (and nothing else) in \a environment
/// and \a workingDirectory (when given); its exit status, -1 when it did not
/// end within \a seconds (it is then killed), -2 when it crashed. Its output
/// goes to \a output.
int runPlain(const QStringList& arguments, const QProcessEnvironment& environment, QString& output, int seconds,
  const QString& workingDirectory = QString())
{
  QProcess process;
  if (!workingDirectory.isEmpty())
  {
    process.setWorkingDirectory(workingDirectory);
  }
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(TARNEL_PROGRAM, arguments);
  const bool finished = process.waitForFinished(seconds * 1000);
  if (!finished)
  {
    process.kill();
    process.waitForFinished();
  }
  output = QString::fromUtf8(process.readAll());
  if (!finished)
  {
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}
} // namespace

class TarnelProgramTest : public QObject
{
  Q_OBJECT

  /// The Extensions Manager's catalogue page (ExtensionsServerPage.py)
  /// against a test server named on the settings page or, with
  /// \a fromEnvironment, in the environment.
  void runExtensionsServerPage(bool fromEnvironment);

  /// Runs the program with \a arguments; its exit status, or -1 when it
  /// did not finish in time. Its output goes to \a output.
  int run(const QStringList& arguments, const QString& outputFolder, QString& output,
    const QProcessEnvironment& extra = QProcessEnvironment(), const QString& workingDirectory = QString())
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNEL_PROGRAM_TEST_OUTPUT", outputFolder);
    for (const QString& key : extra.keys())
    {
      environment.insert(key, extra.value(key));
    }
    return runPlain(QStringList() << "--testing"
                                  << "--disable-settings" << arguments,
      environment, output, 240, workingDirectory);
  }

  /// Runs the program with the test script \a script and \a arguments; the
  /// script ends the run with status 0 and leaves done.txt when all its
  /// checks hold.
  void runScript(const QString& script, const QStringList& arguments)
  {
    QTemporaryDir dir;
    QString output;
    const int status = this->run(QStringList() << "--python-code" << runFile(script) << arguments, dir.path(), output);
    QVERIFY2(status == 0, qPrintable(output));
    QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  }

  /// Runs the test script \a script with \a files on the command line; the
  /// run must end well and print \a done.
  void runScript(const QString& script, const QStringList& files, const QString& done,
    const QProcessEnvironment& extra = QProcessEnvironment())
  {
    QTemporaryDir dir;
    QString output;
    const int status =
      this->run(QStringList() << "--python-code" << runFile(script) << files, dir.path(), output, extra);
    QVERIFY2(status == 0, qPrintable(output));
    QVERIFY2(output.contains(done), qPrintable(output));
  }

private slots:
  void helpAndVersion();
  void volumeAndModelShown();
  void modelColouredByItsScalars();
  void missingAndDamagedFiles();
  void segmentEditorPaintAndUndo();
  void segmentEditorDrawTraceAndUndo();
  void pythonReach();
  void pythonListsInAndOut();
  void pythonStaticMethodsOnTheirClasses();
  void interfaceTypesCrossBothWays();
  void pythonNodesIntoACollection();
  void pythonIgnoresAnEnvironmentAboveTheStartFolder();
  void tensorGlyphsInSliceView();
  void webDownloadLoadedFromTheExtensionsManager();
  void extensionsServerPageFromTheServerUrlAlone();
  void extensionsServerPageFromTheEnvironment();
  void webEngineLoadedOnFirstUse();
  void volumeLoadDrawsEachSliceViewOnce();
  void segmentEditorPythonEffects();
  void segmentEditorThresholdTypedByKeys();
  void markupsPlaceDragAndSave();
  void markupsCustomTypeAndDirectionMarkers();
  void transformHandlesMoveAndTurn();
  void markupsHandlesMoveTheMarkup();
  void annotationsSnapshotFromScreenshotButton();
  void commandLineToolFromScript();
  void commandLineToolReadsTheSceneNotTheStartFolder();
  void bsplineRegistrationResult();
  void dynamicModelerCurveAndBoundaryCut();
  void dynamicModelerSelectByPoints();
  void scriptedModuleSelectedThroughPyQt();
  void scriptedModuleFailingAtStartUp();
  void scriptedModuleEndingTheApplication();
  void sceneLoadAndExitGrowLinearly();
  void helpAndVersionWithoutDisplay();
  void windowWithoutDisplay_data();
  void windowWithoutDisplay();
  void firstStartPanelsAndLayouts();
  void crosshairIntersectionsProbeAndKeys();
  void slicePlanesOfViewsOutOfTheLayout();
  void transformMenuAndSceneViewsFromTheDataTree();
  void hardenAfterEditingAndSaveASurfaceSegmentation();
  void volumesNotLoadedWithoutUnits();
  void volumeMenusAndRenderingFromTheDataTree();
  void panelsFitTheModulePanel();
  void segmentationMenuFromTheDataTree();
  void consoleOutputFollowsItsCommand();
  void toolOutputIsShown();
  void newNodesFromSelectorsAreSelected();
  void quietStartLoadCloseAndExit();
  void scriptErrorInCallbackIsReported();
  void scriptsWithoutDisplay();
  void settingsThatCannotBeSavedInTheStatusBar();
  void scriptedModuleThatNeverReturns();
  void sequenceSceneSavedIntoItsFolder();
  void removedFilesSavedAgain_data();
  void removedFilesSavedAgain();
  void nrrdLoadOpensEachFileOnce_data();
  void nrrdLoadOpensEachFileOnce();
};

void TarnelProgramTest::helpAndVersion()
{
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString output;
  QCOMPARE(runPlain(QStringList() << "--version", environment, output, 60), 0);
  QVERIFY2(output.contains("5.12.3"), qPrintable(output));
  QCOMPARE(runPlain(QStringList() << "--help", environment, output, 60), 0);
  for (const char* option : { "--python-script", "--exit-after-startup", "--no-main-window", "--disable-settings" })
  {
    QVERIFY2(output.contains(option), option);
  }
}

void TarnelProgramTest::volumeAndModelShown()
{
  QTemporaryDir dir;
  const QString model = dir.filePath("tetrahedron.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(model));
  QString output;
  // Python code (unlike a script, which takes them as its arguments) leaves
  // the files of the command line to the application, which loads them.
  const int status = this->run(QStringList() << "--python-code" << runFile("CheckStartup.py")
                                             << qTarnelGUITestFiles::exampleNIfTI() << model,
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));

  QFile viewsFile(dir.filePath("views.json"));
  QVERIFY(viewsFile.open(QIODevice::ReadOnly));
  const QJsonObject views = QJsonDocument::fromJson(viewsFile.readAll()).object();
  const QImage shown(dir.filePath("fourup.png"));
  const QImage hidden(dir.filePath("fourup-nomodel.png"));
  QVERIFY(!shown.isNull() && !hidden.isNull());
  // The volume fills a good part of each slice view (their background is
  // black).
  for (const char* slice : { "qKSDLSliceWidgetRed", "qKSDLSliceWidgetYellow", "qKSDLSliceWidgetGreen" })
  {
    QVERIFY2(views.contains(slice), slice);
    const double share = changedShare(shown, inner(views, slice));
    QVERIFY2(share > 0.05, qPrintable(QString("%1: %2").arg(slice).arg(share)));
  }
  // The model is drawn in the 3D view: hiding it changes the view.
  QVERIFY(views.contains("ThreeDWidget1"));
  const double modelShare = changedShare(shown, inner(views, "ThreeDWidget1"), &hidden);
  QVERIFY2(modelShare > 0.005, qPrintable(QString::number(modelShare)));
}

void TarnelProgramTest::modelColouredByItsScalars()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("ModelScalars.py"), dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("scalars.png")).isNull());
}

void TarnelProgramTest::missingAndDamagedFiles()
{
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.nii.gz");
  const QString damaged = dir.filePath("damaged.nii.gz");
  QFile file(damaged);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("this is not a compressed NIfTI volume");
  file.close();
  QString output;
  const int status = this->run(QStringList() << "--exit-after-startup"
                                             << "--python-code" << runFile("DumpErrorLog.py") << missing << damaged,
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QFile log(dir.filePath("errorlog.txt"));
  QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(output));
  const QString entries = QString::fromUtf8(log.readAll());
  QVERIFY2(entries.contains(missing), qPrintable(entries));
  QVERIFY2(entries.contains(damaged), qPrintable(entries));
  QVERIFY(entries.contains("windowVisible=True"));
}

void TarnelProgramTest::segmentEditorPaintAndUndo()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("SegmentEditorPaint.py")
                                             << qTarnelGUITestFiles::exampleNIfTI(),
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("painted.png")).isNull());
}

void TarnelProgramTest::segmentEditorDrawTraceAndUndo()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("SegmentEditorDrawAndTrace.py")
                                             << qTarnelGUITestFiles::exampleNIfTI(),
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("drawn.png")).isNull());
}

void TarnelProgramTest::pythonReach()
{
  QTemporaryDir dir;
  qputenv("TARNEL_PROGRAM_TEST_VOLUME", qTarnelGUITestFiles::exampleNIfTI().toUtf8());
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("CheckPythonReach.py") << qTarnelGUITestFiles::exampleNIfTI(),
      dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
}

void TarnelProgramTest::pythonListsInAndOut()
{
  this->runScript("ListCalls.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI());
}

void TarnelProgramTest::pythonStaticMethodsOnTheirClasses()
{
  this->runScript("StaticMethodsOnClasses.py", QStringList());
}

void TarnelProgramTest::interfaceTypesCrossBothWays()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("InterfaceTypes.py"), dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  // The table, for the record of the run.
  qInfo().noquote() << output.section("interface types:", 1, 1).section('\n', 0, 0).prepend("interface types:");
}

void TarnelProgramTest::pythonNodesIntoACollection()
{
  QTemporaryDir dir;
  qputenv("TARNEL_PROGRAM_TEST_VOLUME", qTarnelGUITestFiles::exampleNIfTI().toUtf8());
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("NodesIntoACollection.py"), dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
}

void TarnelProgramTest::pythonIgnoresAnEnvironmentAboveTheStartFolder()
{
  // A folder tree the program is started from: a virtual environment's
  // pyvenv.cfg above the start folder and, above that, site packages whose
  // .pth file would run code. The interpreter must keep to its own.
  QTemporaryDir tree;
  QVERIFY(QDir(tree.path()).mkpath("a/b"));
  QVERIFY(QDir(tree.path()).mkpath("lib/python3/dist-packages"));
  QFile config(tree.filePath("a/pyvenv.cfg"));
  QVERIFY(config.open(QIODevice::WriteOnly));
  config.write("home = /usr/bin\n");
  config.close();
  const QString marker = tree.filePath("planted-code-ran");
  QFile pth(tree.filePath("lib/python3/dist-packages/planted.pth"));
  QVERIFY(pth.open(QIODevice::WriteOnly));
  pth.write(QString("import pathlib; pathlib.Path(%1).write_text('ran')\n").arg(pythonString(marker)).toUtf8());
  pth.close();

  QTemporaryDir dir;
  QString output;
  const QString code = QString("import sys, pathlib\n"
                               "assert not sys.prefix.startswith(%1), sys.prefix\n"
                               "pathlib.Path(%2).write_text('ok')\n")
                         .arg(pythonString(tree.path()), pythonString(dir.filePath("done.txt")));
  const int status = this->run(QStringList() << "--python-code" << code, dir.path(), output, QProcessEnvironment(),
    tree.filePath("a/b"));
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY2(!QFile::exists(marker), qPrintable(output));
}

void TarnelProgramTest::tensorGlyphsInSliceView()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("TensorGlyphs.py"), dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
}

void TarnelProgramTest::webDownloadLoadedFromTheExtensionsManager()
{
  // A catalogue server whose pages offer a model file for download.
  QTemporaryDir serverDir;
  const QByteArray cube = "# vtk DataFile Version 3.0\ncube\nASCII\nDATASET POLYDATA\nPOINTS 8 float\n"
                          "0 0 0 10 0 0 10 10 0 0 10 0 0 0 10 10 0 10 10 10 10 0 10 10\nPOLYGONS 2 10\n"
                          "4 0 1 2 3\n4 4 5 6 7\n";
  QJsonObject config{ { "mode", "normal" }, { "extensions", QJsonArray() },
    { "files", QJsonObject{ { "cube.vtk", QJsonObject{ { "content", QString::fromLatin1(cube) } } } } } };
  QFile configFile(serverDir.filePath("catalogue.json"));
  QVERIFY(configFile.open(QIODevice::WriteOnly));
  configFile.write(QJsonDocument(config).toJson());
  configFile.close();
  QProcess server;
  const QString url = startCatalogueServer(server, configFile.fileName());
  QVERIFY(!url.isEmpty());

  QTemporaryDir dir;
  QProcessEnvironment extra;
  extra.insert("TARNEL_EXTENSIONS_MANAGER_SERVER_URL", url);
  extra.insert("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL", url);
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("WebDownload.py"), dir.path(), output, extra);
  stopCatalogueServer(server);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("download.png")).isNull());
}

void TarnelProgramTest::runExtensionsServerPage(bool fromEnvironment)
{
  // A catalogue server that also serves its page; and an address where
  // nobody answers.
  QTemporaryDir serverDir;
  QFile configFile(serverDir.filePath("catalogue.json"));
  QVERIFY(configFile.open(QIODevice::WriteOnly));
  configFile.write(QJsonDocument(QJsonObject{ { "mode", "normal" }, { "extensions", QJsonArray() } }).toJson());
  configFile.close();
  QProcess server;
  const QString url = startCatalogueServer(server, configFile.fileName());
  QVERIFY(!url.isEmpty());
  QTcpServer closed;
  QVERIFY(closed.listen(QHostAddress::LocalHost));
  const QString nobody = QString("http://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();

  QTemporaryDir dir;
  QProcessEnvironment extra;
  extra.insert("TARNEL_PROGRAM_TEST_CATALOGUE", url);
  extra.insert("TARNEL_PROGRAM_TEST_NOBODY", nobody);
  if (fromEnvironment)
  {
    extra.insert("TARNEL_EXTENSIONS_MANAGER_SERVER_URL", url);
    extra.insert("TARNEL_PROGRAM_TEST_FROM_ENVIRONMENT", "1");
  }
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("ExtensionsServerPage.py"), dir.path(), output, extra);
  stopCatalogueServer(server);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("server-page.png")).isNull());
  // The page was never handed to a browser outside.
  QVERIFY2(!output.contains("Failed to open url"), qPrintable(output));
}

void TarnelProgramTest::extensionsServerPageFromTheServerUrlAlone()
{
  // The server named only as the "Extensions server URL" on the settings
  // page.
  this->runExtensionsServerPage(false);
}

void TarnelProgramTest::extensionsServerPageFromTheEnvironment()
{
  // The server named only in the environment, as the README offers.
  this->runExtensionsServerPage(true);
}

void TarnelProgramTest::webEngineLoadedOnFirstUse()
{
  this->runScript("WebEngineOnFirstUse.py", QStringList(), "web engine on first use ok");
}

void TarnelProgramTest::volumeLoadDrawsEachSliceViewOnce()
{
  QProcessEnvironment extra;
  extra.insert("TARNEL_TEST_VOLUME", qTarnelGUITestFiles::exampleNIfTI());
  this->runScript("VolumeDrawnOnce.py", QStringList(), "volume drawn once ok", extra);
}

void TarnelProgramTest::segmentEditorPythonEffects()
{
  this->runScript("SegmentEditorEffects.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI());
}

void TarnelProgramTest::segmentEditorThresholdTypedByKeys()
{
  this->runScript("SegmentEditorTypedThreshold.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI());
}

void TarnelProgramTest::commandLineToolFromScript()
{
  this->runScript("CLIFromScript.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI());
}

void TarnelProgramTest::commandLineToolReadsTheSceneNotTheStartFolder()
{
  QTemporaryDir start;
  QTemporaryDir dir;
  QProcessEnvironment extra;
  extra.insert("TARNEL_PROGRAM_TEST_VOLUME", qTarnelGUITestFiles::exampleNIfTI());
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("CLIPlantedFiles.py"), dir.path(), output,
    extra, start.path());
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
}

void TarnelProgramTest::bsplineRegistrationResult()
{
  // The skull-stripped image of the same head as the moving volume.
  const QString moving = QString(qTarnelGUITestFiles::exampleNIfTI()).replace("T1UCharRaw", "T1RawSkullStrip");
  this->runScript("BSplineRegistration.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI() << moving);
}

void TarnelProgramTest::dynamicModelerCurveAndBoundaryCut()
{
  // The brain of the skull-stripped head gives the surface that is cut.
  const QString head = QString(qTarnelGUITestFiles::exampleNIfTI()).replace("T1UCharRaw", "T1RawSkullStrip");
  this->runScript("DynamicModelerCuts.py", QStringList() << head);
}

void TarnelProgramTest::dynamicModelerSelectByPoints()
{
  const QString head = QString(qTarnelGUITestFiles::exampleNIfTI()).replace("T1UCharRaw", "T1RawSkullStrip");
  this->runScript("DynamicModelerSelectByPoints.py", QStringList() << head);
}

void TarnelProgramTest::scriptedModuleSelectedThroughPyQt()
{
  this->runScript("ScriptedModuleThroughPyQt.py",
    QStringList() << "--additional-module-path" << QString(TARNEL_PROGRAM_TEST_SCRIPTS) + "/ScriptedModules");
}

void TarnelProgramTest::markupsPlaceDragAndSave()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("MarkupsPlaceAndMeasure.py")
                                             << qTarnelGUITestFiles::exampleNIfTI(),
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("placed.png")).isNull());
}

//-----------------------------------------------------------------------------
void TarnelProgramTest::transformHandlesMoveAndTurn()
{
  QTemporaryDir dir;
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("TransformHandles.py") << qTarnelGUITestFiles::exampleNIfTI(),
      dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("handles.png")).isNull());
}

//-----------------------------------------------------------------------------
void TarnelProgramTest::markupsHandlesMoveTheMarkup()
{
  this->runScript("MarkupsHandles.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI());
}

//-----------------------------------------------------------------------------
void TarnelProgramTest::markupsCustomTypeAndDirectionMarkers()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("MarkupsCustomTypeAndMarkers.py")
                                             << qTarnelGUITestFiles::exampleNIfTI(),
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("testline.png")).isNull());
}

void TarnelProgramTest::annotationsSnapshotFromScreenshotButton()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("AnnotationsSnapshot.py")
                                             << qTarnelGUITestFiles::exampleNIfTI(),
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY(!QImage(dir.filePath("dialog.png")).isNull());
}

namespace
{
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}
} // namespace

void TarnelProgramTest::scriptedModuleFailingAtStartUp()
{
  // A module that fails on import, then sound ones: each of these loads and
  // imports its Python extensions as if the failure had not been (the
  // interpreter's error flag is not theirs).
  QTemporaryDir dir;
  QVERIFY(writeText(dir.filePath("AaaBroken.py"), "raise RuntimeError('broken on purpose')\n"));
  for (const char* name : { "MmmSound", "ZzzSound" })
  {
    QVERIFY(writeText(dir.filePath(QString(name) + ".py"),
      QString("class %1:\n    def __init__(self, parent):\n        parent.title = '%1'\n").arg(name).toUtf8()));
  }
  QString output;
  const int status = this->run(QStringList() << "--no-main-window"
                                             << "--additional-module-paths" << dir.path() << "--python-code"
                                             << "import tarnel; print('sound modules:', "
                                                "hasattr(tarnel.modules, 'MmmSoundInstance'), "
                                                "hasattr(tarnel.modules, 'ZzzSoundInstance'))",
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(output.contains("broken on purpose"), qPrintable(output));
  QVERIFY2(output.contains("sound modules: True True"), qPrintable(output));
  QVERIFY2(!output.contains("python extensions"), qPrintable(output));
}

void TarnelProgramTest::scriptedModuleEndingTheApplication()
{
  // sys.exit in a module's import ends the application with its code, even
  // in testing mode and before the event loop runs; the script is not run.
  QTemporaryDir dir;
  QTemporaryDir scripts;
  QVERIFY(writeText(dir.filePath("Quitter.py"), "import sys\nsys.exit(3)\n"));
  QVERIFY(writeText(scripts.filePath("script.py"), "print('the script ran')\n"));
  QString output;
  const int status = this->run(QStringList() << "--no-main-window"
                                             << "--additional-module-paths" << dir.path() << "--python-script"
                                             << scripts.filePath("script.py"),
    dir.path(), output);
  QVERIFY2(status == 3, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(!output.contains("the script ran"), qPrintable(output));
}

void TarnelProgramTest::sceneLoadAndExitGrowLinearly()
{
  // A scene of N models with their display nodes, loaded from its file and
  // then the application ended: ten times the nodes must take about ten
  // times as long, not a hundred (both took N^2 steps: display nodes
  // searched the scene for their model, event observations were found and
  // removed among all others).
  QTemporaryDir dir;
  auto write = [&dir](int count) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KSDL version=\"\">\n";
    for (int i = 1; i <= count; ++i)
    {
      const QByteArray n = QByteArray::number(i);
      text += "<Model id=\"vtkKSDLModelNode" + n + "\" name=\"M" + n +
              "\" references=\"display=vtkKSDLModelDisplayNode" + n + "|33\"></Model>\n";
    }
    for (int i = 1; i <= count; ++i)
    {
      const QByteArray n = QByteArray::number(i);
      text += "<ModelDisplay id=\"vtkKSDLModelDisplayNode" + n + "\" name=\"D" + n +
              "\" color=\"0.5 0.5 0.5\"></ModelDisplay>\n";
    }
    text += "</KSDL>\n";
    const QString path = dir.filePath(QString("models%1.ksdl").arg(count));
    return writeText(path, text) ? path : QString();
  };
  const QString timing = "import time\n"
                         "app = _qTarnelCoreApplicationInstance\n"
                         "models = lambda: app.ksdlScene().GetNumberOfNodesByClass('vtkKSDLModelNode')\n"
                         "before = models()\n"
                         "start = time.time()\n"
                         "ok = app.coreIOManager().loadNodes('SceneFile', {'fileName': '%1'})\n"
                         "print('loaded', ok, models() - before, "
                         "'in %.3f' % (time.time() - start), 'ended at %.3f' % time.time(), flush=True)\n";
  QMap<int, double> load;
  QMap<int, double> exit;
  for (int count : { 2000, 20000 })
  {
    const QString scene = write(count);
    QVERIFY(!scene.isEmpty());
    QVERIFY(writeText(dir.filePath("timing.py"), timing.arg(scene).toUtf8()));
    QString output;
    const int status = this->run(
      QStringList() << "--python-script" << dir.filePath("timing.py") << "--exit-after-startup", dir.path(), output);
    const double ended = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    QVERIFY2(status == 0, qPrintable(output));
    const QRegularExpressionMatch match =
      QRegularExpression("loaded True (\\d+) in ([0-9.]+) ended at ([0-9.]+)").match(output);
    QVERIFY2(match.hasMatch(), qPrintable(output));
    QCOMPARE(match.captured(1).toInt(), count);
    load[count] = match.captured(2).toDouble();
    exit[count] = ended - match.captured(3).toDouble();
    qInfo("%d models: loaded in %.2f s, the application ended %.2f s later", count, load[count], exit[count]);
  }
  QVERIFY2(load[20000] < 32.0 * load[2000], qPrintable(QString("load ratio %1").arg(load[20000] / load[2000])));
  QVERIFY2(exit[20000] < 32.0 * exit[2000], qPrintable(QString("exit ratio %1").arg(exit[20000] / exit[2000])));
}

void TarnelProgramTest::helpAndVersionWithoutDisplay()
{
  // No display at all: the information options still answer.
  for (const char* option : { "--version", "--help", "--home" })
  {
    QString output;
    QVERIFY2(runPlain(QStringList() << option, withoutDisplay(), output, 60) == 0, qPrintable(output));
    QVERIFY2(!output.trimmed().isEmpty(), option);
    if (QString(option) == "--version")
    {
      QVERIFY2(output.contains("5.12.3"), qPrintable(output));
    }
  }
}

void TarnelProgramTest::windowWithoutDisplay_data()
{
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("told");
  QTest::newRow("no display set") << QString() << "no display is set";
  // A display number no X server of the test machine listens on.
  QTest::newRow("display not reachable") << ":9731"
                                         << "the display \":9731\" cannot be reached";
}

void TarnelProgramTest::windowWithoutDisplay()
{
  // Starting the window program without a display to reach says what is
  // missing and how to run a script instead, and fails with status 1
  // rather than aborting with advice to reinstall.
  QFETCH(QString, display);
  QFETCH(QString, told);
  QProcessEnvironment environment = withoutDisplay();
  if (!display.isEmpty())
  {
    environment.insert("DISPLAY", display);
  }
  QString output;
  const int status = runPlain(QStringList() << "--disable-settings", environment, output, 60);
  QVERIFY2(status == 1, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(output.contains("Tarnel: cannot open the main window: " + told), qPrintable(output));
  QVERIFY2(output.contains("--no-main-window"), qPrintable(output));
  QVERIFY2(!output.contains("Reinstalling"), qPrintable(output));
}

void TarnelProgramTest::firstStartPanelsAndLayouts()
{
  this->runScript("UserInterface.py", QStringList(), "user interface ok");
}

void TarnelProgramTest::slicePlanesOfViewsOutOfTheLayout()
{
  this->runScript("SliceViewsIn3D.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(), "slice views in 3D ok");
}

void TarnelProgramTest::transformMenuAndSceneViewsFromTheDataTree()
{
  this->runScript("TransformMenuAndSceneViews.py", QStringList(), "transform menu and scene views ok");
}

void TarnelProgramTest::hardenAfterEditingAndSaveASurfaceSegmentation()
{
  this->runScript("HardenAndSaveFromTheDataTree.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(),
    "harden and save ok");
}

void TarnelProgramTest::volumesNotLoadedWithoutUnits()
{
  // A module one depends on, ignored: the Volumes module is not loaded, nor
  // are those that depend on it; the others are.
  QTemporaryDir dir;
  QString output;
  const QString code = "import tarnel\n"
                       "m = tarnel.app.moduleManager().factoryManager()\n"
                       "print('loaded: Units %s Volumes %s Colors %s Models %s' % (m.isLoaded('Units'), "
                       "m.isLoaded('Volumes'), m.isLoaded('Colors'), m.isLoaded('Models')))\n"
                       "print('registered Volumes %s' % m.isRegistered('Volumes'))\n";
  const int status = this->run(QStringList() << "--modules-to-ignore"
                                             << "Units"
                                             << "--python-code" << code,
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(output.contains("loaded: Units False Volumes False Colors True Models True"), qPrintable(output));
  QVERIFY2(output.contains("registered Volumes True"), qPrintable(output));
}

void TarnelProgramTest::volumeMenusAndRenderingFromTheDataTree()
{
  this->runScript("VolumeMenusAndRendering.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(),
    "volume menus and rendering ok");
}

void TarnelProgramTest::panelsFitTheModulePanel()
{
  this->runScript("PanelWidths.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(), "panel widths ok");
}

void TarnelProgramTest::segmentationMenuFromTheDataTree()
{
  this->runScript("SegmentationTreeMenu.py", QStringList(), "segmentation tree menu ok");
}

void TarnelProgramTest::crosshairIntersectionsProbeAndKeys()
{
  this->runScript("Views.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(), "views ok");
}

void TarnelProgramTest::consoleOutputFollowsItsCommand()
{
  this->runScript("Console.py", QStringList(), "console ok");
}

void TarnelProgramTest::toolOutputIsShown()
{
  this->runScript("ToolOutput.py", QStringList() << qTarnelGUITestFiles::exampleNIfTI(), "tool output ok");
}

void TarnelProgramTest::newNodesFromSelectorsAreSelected()
{
  this->runScript("NewNodesFromSelectors.py", QStringList(), "new nodes selected ok");
}

void TarnelProgramTest::scriptErrorInCallbackIsReported()
{
  QTemporaryDir dir;
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("ErrorInCallback.py"), dir.path(), output);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(QFile::exists(dir.filePath("done.txt")), qPrintable(output));
  QVERIFY2(output.contains("RuntimeError: raised in a slot called back by Qt"), qPrintable(output));
}

void TarnelProgramTest::quietStartLoadCloseAndExit()
{
  QTemporaryDir dir;
  QProcessEnvironment extra;
  extra.insert("TARNEL_PROGRAM_TEST_LABELS",
    "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1KmeansPrelimSegmentation.nii.gz");
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("QuietLog.py") << qTarnelGUITestFiles::exampleNIfTI(),
      dir.path(), output, extra);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(output.contains("quiet log ok"), qPrintable(output));
  // Read once the program has ended: the exit is part of the run.
  QFile logName(dir.filePath("log.txt"));
  QVERIFY(logName.open(QIODevice::ReadOnly));
  QFile log(QString::fromUtf8(logName.readAll()).trimmed());
  QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
  const QStringList lines = QString::fromUtf8(log.readAll()).split('\n');
  QStringList alarming;
  for (const QString& line : lines)
  {
    if (line.startsWith("[WARNING]") || line.startsWith("[ERROR]") || line.startsWith("[CRITICAL]") ||
        line.startsWith("[FATAL]"))
    {
      alarming << line;
    }
  }
  QVERIFY2(alarming.isEmpty(), qPrintable(alarming.join('\n')));
  QVERIFY(lines.size() > 10);
  // Nor on the terminal.
  for (const char* noise :
    { "Not implemented", "is not found", "Failed to read launcher settings", "no current renderer" })
  {
    QVERIFY2(!output.contains(noise), qPrintable(output));
  }
  // A scene saved and loaded again and again keeps one camera per 3D view,
  // and names the program that wrote it.
  QFile scene(dir.filePath("cycle.ksdl"));
  QVERIFY(scene.open(QIODevice::ReadOnly));
  QVERIFY2(QString::fromUtf8(scene.readAll()).contains(QRegularExpression("<KSDL version=\"Tarnel 5\\.12\\.3[^\"]*\"")),
    "no version in the scene file");
}

void TarnelProgramTest::scriptsWithoutDisplay()
{
  // No display at all: a run without a main window runs its script; one
  // whose script raises ends with a failure, since nothing else could end it.
  QTemporaryDir dir;
  QVERIFY(writeText(dir.filePath("ends.py"),
    "import sys, tarnel\nprint('headless script ran', tarnel.app.ksdlScene() is not None)\nsys.exit(0)\n"));
  QVERIFY(writeText(dir.filePath("raises.py"), "print('about to raise')\nraise RuntimeError('raised on purpose')\n"));
  QString output;
  int status = runPlain(QStringList() << "--disable-settings"
                                      << "--no-main-window"
                                      << "--python-script" << dir.filePath("ends.py"),
    withoutDisplay(), output, 180);
  QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(output.contains("headless script ran True"), qPrintable(output));
  status = runPlain(QStringList() << "--disable-settings"
                                  << "--no-main-window"
                                  << "--python-script" << dir.filePath("raises.py"),
    withoutDisplay(), output, 180);
  QVERIFY2(status == 1, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(output.contains("raised on purpose"), qPrintable(output));
  // A start-up file that raised before the script does not hide the
  // script's own failure, nor make a script that succeeds fail.
  QVERIFY(writeText(dir.filePath("startup.py"), "raise RuntimeError('start-up file raised')\n"));
  QProcessEnvironment startupFails = withoutDisplay();
  startupFails.insert("TARNELRC", dir.filePath("startup.py"));
  status = runPlain(QStringList() << "--disable-settings"
                                  << "--no-main-window"
                                  << "--python-script" << dir.filePath("raises.py"),
    startupFails, output, 180);
  QVERIFY2(status == 1, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(output.contains("start-up file raised") && output.contains("raised on purpose"), qPrintable(output));
  status = runPlain(QStringList() << "--disable-settings"
                                  << "--no-main-window"
                                  << "--python-script" << dir.filePath("ends.py"),
    startupFails, output, 180);
  QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(output)));
}

void TarnelProgramTest::settingsThatCannotBeSavedInTheStatusBar()
{
  // The settings folder cannot be made (a file has its name): the error log
  // gets the message once at start, and the status bar shows it.
  QTemporaryDir dir;
  QVERIFY(QDir().mkpath(dir.filePath("home")));
  QVERIFY(writeText(dir.filePath("config"), "a file where the settings folder would be"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", dir.filePath("home"));
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  QString output;
  const int status = runPlain(QStringList() << "--ignore-tarnelrc"
                                            << "--python-code" << runFile("SettingsStatusBar.py"),
    environment, output, 240);
  QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(output.contains("settings message shown"), qPrintable(output));
  QCOMPARE(output.count("The settings cannot be saved: the folder " + dir.filePath("config")), 1);
}

void TarnelProgramTest::scriptedModuleThatNeverReturns()
{
  // A module whose import never returns is stopped after the time limit,
  // named, and left out; the modules after it load, and the start ends.
  QTemporaryDir dir;
  QVERIFY(writeText(dir.filePath("AaaStuck.py"), "import time\nwhile True:\n    time.sleep(1)\n"));
  QVERIFY(writeText(dir.filePath("ZzzSound.py"),
    "class ZzzSound:\n    def __init__(self, parent):\n        parent.title = 'ZzzSound'\n"));
  QString output;
  const int status = this->run(QStringList() << "--no-main-window"
                                             << "--additional-module-paths" << dir.path() << "--python-code"
                                             << "import tarnel; print('sound module:', "
                                                "hasattr(tarnel.modules, 'ZzzSoundInstance'), "
                                                "hasattr(tarnel.modules, 'AaaStuckInstance'))",
    dir.path(), output);
  QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(output)));
  QVERIFY2(
    output.contains("The module AaaStuck (" + dir.filePath("AaaStuck.py") + ") did not finish loading within 30 s"),
    qPrintable(output));
  QVERIFY2(output.contains("sound module: True False"), qPrintable(output));
}

void TarnelProgramTest::sequenceSceneSavedIntoItsFolder()
{
  // Started in a folder of its own, with a home folder that has no
  // documents folder: the Save Data dialog must propose neither the start
  // folder nor a missing one.
  QTemporaryDir dir;
  QTemporaryDir home;
  QTemporaryDir start;
  QProcessEnvironment extra;
  extra.insert("HOME", home.path());
  QString output;
  const int status = this->run(QStringList() << "--python-code" << runFile("SaveSequenceScene.py"), dir.path(), output,
    extra, start.path());
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(output.contains("sequence save ok"), qPrintable(output));
}

void TarnelProgramTest::removedFilesSavedAgain_data()
{
  QTest::addColumn<QString>("removed");
  QTest::newRow("the model's file") << "file";
  QTest::newRow("the scene's folder") << "folder";
}

void TarnelProgramTest::removedFilesSavedAgain()
{
  // Files of a loaded scene removed by another program: Save Data writes
  // them again from memory, and the scene loads again whole.
  QFETCH(QString, removed);
  QTemporaryDir dir;
  QProcessEnvironment extra;
  extra.insert("TARNEL_TEST_REMOVE", removed);
  QString output;
  const int status =
    this->run(QStringList() << "--python-code" << runFile("SaveRemovedFiles.py"), dir.path(), output, extra);
  QVERIFY2(status == 0, qPrintable(output));
  QVERIFY2(output.contains("removed files saved ok"), qPrintable(output));
}

void TarnelProgramTest::nrrdLoadOpensEachFileOnce_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("loaded"); // node class, storage node class, components
  const QString scalar = "vtkKSDLScalarVolumeNode vtkKSDLVolumeArchetypeStorageNode 1";
  QTest::newRow("attached raw, command line") << "raw"
                                              << "command line" << scalar;
  QTest::newRow("attached raw, as Add Data loads") << "raw"
                                                   << "loadNodes" << scalar;
  QTest::newRow("attached raw, its type told first") << "raw"
                                                     << "loadFile" << scalar;
  QTest::newRow("attached gzip") << "gzip"
                                 << "loadFile" << scalar;
  QTest::newRow("detached, command line") << "detached"
                                          << "command line" << scalar;
  QTest::newRow("detached, as Add Data loads") << "detached"
                                               << "loadNodes" << scalar;
  QTest::newRow("attached raw, Add Data dialog") << "raw"
                                                 << "Add Data dialog" << scalar;
  QTest::newRow("detached, Add Data dialog") << "detached"
                                             << "Add Data dialog" << scalar;
  QTest::newRow("multi-frame") << "frames"
                               << "loadFile"
                               << "vtkKSDLMultiVolumeNode vtkKSDLMultiVolumeStorageNode 3";
  QTest::newRow("diffusion-weighted") << "dwi"
                                      << "loadFile"
                                      << "vtkKSDLDiffusionWeightedVolumeNode vtkKSDLNRRDStorageNode 3";
}

/// A NRRD volume loaded in the program, as a user loads it, opens its
/// header once and its data once (twice in all for a .nrrd file, whose data
/// follows its header; once each for a .nhdr header and its data file),
/// however many readers look at it. strace counts the opens.
void TarnelProgramTest::nrrdLoadOpensEachFileOnce()
{
  QFETCH(QString, kind);
  QFETCH(QString, how);
  QFETCH(QString, loaded);
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty())
  {
    QSKIP("strace, which counts the opens, is not installed");
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(kind == "detached" ? "volume.nhdr" : "volume.nrrd");
  const QString dataFile = dir.filePath("volume.raw");
  const QByteArray grid = "dimension: 3\nsizes: 4 3 2\nspace: left-posterior-superior\n"
                          "space directions: (1,0,0) (0,1,0) (0,0,1)\n";
  const QByteArray four = "dimension: 4\nsizes: 3 4 3 2\nspace: left-posterior-superior\n"
                          "space directions: none (1,0,0) (0,1,0) (0,0,1)\nkinds: list domain domain domain\n";
  QByteArray voxels;
  for (int v = 0; v < 24; ++v)
  {
    voxels.append(char(v));
  }
  QByteArray content;
  if (kind == "raw")
  {
    content = "NRRD0004\ntype: uint8\n" + grid + "encoding: raw\n\n" + voxels;
  }
  else if (kind == "detached")
  {
    content = "NRRD0004\ntype: uint8\n" + grid + "encoding: raw\ndata file: volume.raw\n";
    QFile data(dataFile);
    QVERIFY(data.open(QIODevice::WriteOnly) && data.write(voxels) == voxels.size());
  }
  else if (kind == "frames")
  {
    content = "NRRD0004\ntype: uint8\n" + four +
              "encoding: raw\nMultiVolume.NumberOfFrames:=3\nMultiVolume.FrameLabels:=0,1,2\n"
              "MultiVolume.FrameIdentifyingDICOMTagName:=AcquisitionTime\n"
              "MultiVolume.FrameIdentifyingDICOMTagUnits:=ms\n\n" +
              voxels.repeated(3);
  }
  else if (kind == "dwi")
  {
    content = "NRRD0004\ntype: uint8\n" + four +
              "encoding: raw\nmeasurement frame: (1,0,0) (0,1,0) (0,0,1)\nmodality:=DWMRI\nDWMRI_b-value:=1000\n"
              "DWMRI_gradient_0000:=0 0 0\nDWMRI_gradient_0001:=1 0 0\nDWMRI_gradient_0002:=0 1 0\n\n" +
              voxels.repeated(3);
  }
  if (kind == "gzip")
  {
    vtkNew<vtkImageData> image;
    image->SetDimensions(4, 3, 2);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    for (int v = 0; v < 24; ++v)
    {
      image->GetPointData()->GetScalars()->SetComponent(v, 0, v);
    }
    vtkNew<vtkNrrdBridgeNRRDWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(file.toUtf8().constData());
    writer->SetUseCompression(true);
    writer->Write();
    QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  }
  else
  {
    QFile header(file);
    QVERIFY(header.open(QIODevice::WriteOnly) && header.write(content) == content.size());
  }

  const QString trace = dir.filePath("trace.txt");
  QStringList arguments{ "-f", "-o", trace, "-e", "trace=open,openat,openat2", TARNEL_PROGRAM, "--testing",
    "--disable-settings", "--python-code", runFile("NrrdLoadOpens.py") };
  if (how == "command line")
  {
    arguments << file;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TARNEL_PROGRAM_TEST_OUTPUT", dir.path());
  environment.insert("TARNEL_TEST_VOLUME", file);
  environment.insert("TARNEL_TEST_HOW", how);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(strace, arguments);
  QVERIFY(process.waitForFinished(240000));
  const QString output = QString::fromUtf8(process.readAll());
  QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));
  QVERIFY2(output.contains("loaded " + loaded), qPrintable(output));

  QFile traced(trace);
  QVERIFY(traced.open(QIODevice::ReadOnly));
  QStringList headerOpens;
  QStringList dataOpens;
  for (const QString& line : QString::fromUtf8(traced.readAll()).split('\n'))
  {
    if (line.contains("\"" + file + "\""))
    {
      headerOpens << line;
    }
    else if (line.contains("\"" + dataFile + "\""))
    {
      dataOpens << line;
    }
  }
  // The header file: its header once, and a .nrrd file's data once more.
  // The Add Data dialog reads the header once more when the file is chosen
  // (it lists what the file holds), a step of its own before the load.
  const bool detached = kind == "detached";
  const int listed = how == "Add Data dialog" ? 1 : 0;
  QVERIFY2(headerOpens.size() == (detached ? 1 : 2) + listed, qPrintable(headerOpens.join('\n')));
  QVERIFY2(dataOpens.size() == (detached ? 1 : 0), qPrintable(dataOpens.join('\n')));
}

QTEST_GUILESS_MAIN(TarnelProgramTest)
#include "TarnelProgramTest.moc"
