// Tests of the GUI base library in one process: one GUI application for the
// whole run (testing mode, a private home, settings and temporary folder),
// with the test modules of qTarnelGUITestModules.h loaded.
#include "qTarnelGUITestModules.h"

#include "qTarnelAbstractModulePanel.h"
#include "qTarnelApplication.h"
#include "qTarnelCommandOptions.h"
#include "qTarnelIOManager.h"
#include "qTarnelLayoutManager.h"
#include "qTarnelPythonManager.h"
#include "qTarnelScriptedLoadableModuleFactory.h"
#include "ctkTarnelPythonConsoleCompleter.h"

#include <qTarnelLoadableModuleFactory.h>

#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include <ctkConsoleCompleter.h>
#include <ctkErrorLogAbstractMessageHandler.h>
#include <ctkErrorLogModel.h>
#include <ctkErrorLogWidget.h>
#include <ctkMessageBox.h>
#include <ctkPythonConsole.h>
#include <ctkSettingsDialog.h>

#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>
#include <vtkTarnelApplicationLogic.h>

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QStandardItemModel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <new>

// main() wraps what each of these functions returns in a QScopedPointer, so the caller owns the
// object. It is deleted at the end of main()'s inner block, while the application still exists.
QObject* newApplicationProcessTest();
QObject* newModuleWidgetsTest();
QObject* newScriptedModulesTest();
QObject* newStylesTest();
QObject* newSettingsPanelsTest();
QObject* newIODialogsTest();
QObject* newDataDialogsTest();
QObject* newSaveDataDialogTest();
QObject* newViewToolBarsTest();
QObject* newExtensionsWidgetsTest();
QObject* newWebWidgetsTest();

namespace
{
/// Answers every modal dialog with \a answer and remembers the dialogs.
struct ModalAnswers
{
  // The runner captures this, so the object must stay at its address while the runner is
  // installed. A dialog passed to the runner gets the answer at once and is not shown here; with
  // QMessageBox::Cancel, for example, the caller carries on as if Cancel had been clicked.
  explicit ModalAnswers(int answer)
  {
    qTarnelApplication::setModalRunner([this, answer](QDialog* dialog) {
      // The pointer is borrowed: nothing here owns the dialog or prolongs its life.
      this->Dialogs << dialog;
      // A dialog that is no message box adds an empty string, so Texts and Dialogs keep the same
      // length and the same index means the same dialog.
      this->Texts << (qobject_cast<QMessageBox*>(dialog) ? qobject_cast<QMessageBox*>(dialog)->text() : QString());
      return answer;
    });
  }
  // Takes out the runner that refers to this object before its members go. A runner installed
  // earlier is not put back, so two of these objects must not overlap in time.
  ~ModalAnswers() { qTarnelApplication::setModalRunner(nullptr); }
  QList<QDialog*> Dialogs;
  QStringList Texts;
};

// Throws from inside event(), so the exception passes through Qt's event delivery as one from a
// faulty handler would. QEvent::User gives std::bad_alloc and QEvent::User + 1 a
// std::runtime_error; other events, queued calls among them, are handled normally by QObject.
class Thrower : public QObject
{
public:
  bool event(QEvent* event) override
  {
    if (event->type() == QEvent::User)
    {
      throw std::bad_alloc();
    }
    if (event->type() == QEvent::User + 1)
    {
      throw std::runtime_error("something went wrong");
    }
    return QObject::event(event);
  }
};

// The cast gives null if the application's model is of another class. accessors() checks for that;
// other tests use the result directly.
ctkErrorLogModel* errorLog()
{
  return qobject_cast<ctkErrorLogModel*>(qTarnelApplication::application()->errorLogModel());
}
} // namespace

// Qt Test calls initTestCase() once, then the other slots in the order declared here, with init()
// before each of them and a function's _data() slot supplying its rows. The application, its
// modules and the error log are shared by all of them, so a test that changes a level, an
// attribute or a parent has to put it back.
class qTarnelBaseQTGUITest : public QObject
{
  Q_OBJECT
private slots:
  void iconsFromFilesAreReadWhenFirstNeeded();
  void initTestCase();
  void init();

  void accessors();
  void commandOptions_data();
  void commandOptions();
  void commandOptionsWithoutPython();
  void logToPythonConsole();
  void webViewsWithoutGPUOnSoftwareOpenGL();
  void consoleCommandsStayOutOfTheLogFile();
  void renderPause();
  void layoutManager();
  void nodeModule_data();
  void nodeModule();
  void openNodeModule();
  void editNodeRequestOfTheLogic();
  void exceptionGuard_data();
  void exceptionGuard();
  void confirmRestart();
  void openSettingsDialog();
  void loadResultDialog();
  void quietCompletion();
  void errorLogWidget();

  void widgetScene();
  void widgetLogics();
  void moduleAction();
  void moduleWidgetSetup();
  void moduleWidgetEnterExit();
  void moduleWidgetDefaults();
  void loadableModuleDefaults();
  void modulesInPython();
  void abstractModulePanel();
};

namespace
{
/// A panel that records the modules it is asked to add and remove.
class RecordingPanel : public qTarnelAbstractModulePanel
{
public:
  using qTarnelAbstractModulePanel::addModule;
  using qTarnelAbstractModulePanel::removeModule;
  // One string per call, in call order: "add:Volumes", "remove:Volumes", "removeAll", or
  // "add:null" when no module was found for a name.
  QStringList Calls;
  void removeAllModules() override { this->Calls << "removeAll"; }

protected:
  // The base class's overload taking a name ends up here with the module it looked up, or with
  // null for an unknown name; abstractModulePanel() relies on both.
  void addModule(qTarnelAbstractCoreModule* module) override
  {
    this->Calls << "add:" + (module ? module->name() : QString("null"));
    if (module)
    {
      // The signal has to come from this override: the test counts a single moduleAdded after
      // adding one known and one unknown module, so a null module must stay silent.
      emit this->moduleAdded(module->name());
    }
  }
  void removeModule(qTarnelAbstractCoreModule* module) override
  {
    this->Calls << "remove:" + (module ? module->name() : QString("null"));
  }
};
} // namespace

// Fills the application's module manager for the whole process. The steps depend on each other:
// the factories and search paths must be in place before registration, and instantiating and
// loading work on what was registered.
void qTarnelBaseQTGUITest::initTestCase()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QVERIFY(app);
  qTarnelModuleFactoryManager* factoryManager = app->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelGUITestModuleFactory);
  // The modules of the fixture home, found as the application finds its own.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->registerFactory(new qTarnelScriptedLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // The total over the three factories, so adding a module to the fixtures or to the test factory
  // changes it. A failure here makes Qt Test skip all the other functions of this class.
  QCOMPARE(factoryManager->loadedModuleNames().size(), 14);
}

// The confidences and the call list are static and outlive a test. Qt Test runs this before each
// data row as well, so the 0.9 one row gives "Volumes" cannot decide the module chosen in the
// next.
void qTarnelBaseQTGUITest::init()
{
  qTarnelGUITestModuleConfig::confidences().clear();
  qTarnelGUITestModuleConfig::calls().clear();
}

void qTarnelBaseQTGUITest::accessors()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QVERIFY(app->commandOptions());
  QVERIFY(app->ioManager());
  // The two getters differ in type but must hand out the same object; the cast to the base class
  // makes the pointers comparable.
  QCOMPARE(static_cast<qTarnelCoreIOManager*>(app->ioManager()), app->coreIOManager());
  QVERIFY(app->pythonManager());
  QCOMPARE(static_cast<qTarnelCorePythonManager*>(app->pythonManager()), app->corePythonManager());
  QVERIFY(app->pythonConsole());
  QVERIFY(errorLog());
  QVERIFY(errorLog()->logEntryGrouping());
  QVERIFY(errorLog()->fileLoggingEnabled());
  // The lists are compared in order, so both the set of handlers and the order in which they were
  // registered count. The next check asks that all of them are switched on.
  QCOMPARE(errorLog()->msgHandlerNames(), QStringList() << "Qt"
                                                        << "Stream"
                                                        << "ITK"
                                                        << "VTK"
                                                        << "FD");
  QCOMPARE(errorLog()->msgHandlerEnabledNames(), errorLog()->msgHandlerNames());
  QVERIFY(app->settingsDialog());
  QVERIFY(app->settingsDialog()->resetButton());
  QVERIFY(app->settingsDialog()->windowFlags() & Qt::WindowMaximizeButtonHint);
  // logToPythonConsole() depends on this starting level and returns to it at its end.
  QCOMPARE(app->pythonConsoleLogLevel(), ctkErrorLogLevel::Warning);
  QVERIFY(app->isCodePageUtf8());
  QVERIFY(qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled));
  QVERIFY(!app->mainWindow());
  QVERIFY(!app->windowIcon().isNull());
  QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
  // The log file of the run is in the temporary folder.
  QVERIFY(app->currentLogFile().startsWith(app->temporaryPath() + "/"));
  // In testing mode the settings, and so the name, are the temporary ones.
  QVERIFY(QFileInfo(app->currentLogFile()).fileName().startsWith(QCoreApplication::applicationName() + "_5.12.3_"));
  // Eight, six and three digits, separated by underscores, must close the name:
  // "_12345678_123456_123.log" matches, while a name with anything after ".log" does not.
  QVERIFY(QRegularExpression("_\\d{8}_\\d{6}_\\d{3}\\.log$").match(app->currentLogFile()).hasMatch());
  // The console lost its Ctrl+H action to the application.
  for (QAction* action : app->pythonConsole()->actions())
  {
    QVERIFY(action->shortcut() != QKeySequence("Ctrl+H"));
  }
  QVERIFY(app->pythonConsole()->completer());
  // The order is part of the comparison, as it is a list of preferences.
  QCOMPARE(app->pythonConsole()->completer()->autocompletePreferenceList(), QStringList() << "tarnel"
                                                                                          << "tarnel.ksdlScene"
                                                                                          << "qt.QPushButton");
  // The start-up script published the application's namespaces.
  QCOMPARE(
    app->pythonManager()
      ->executeString("tarnel.app is not None and hasattr(tarnel, 'modules')", ctkAbstractPythonManager::EvalInput)
      .toBool(),
    true);
}

// A row gives the arguments and the properties they must turn on. Properties left out of the
// second list are expected to be false, so "none" checks the defaults and "several" that two
// options work together.
void qTarnelBaseQTGUITest::commandOptions_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("expectedTrue");
  QTest::newRow("none") << QStringList() << QStringList();
  QTest::newRow("tooltips") << (QStringList() << "--disable-tooltips") << (QStringList() << "disableToolTips");
  QTest::newRow("splash") << (QStringList() << "--no-splash") << (QStringList() << "noSplash");
  QTest::newRow("window") << (QStringList() << "--no-main-window") << (QStringList() << "noMainWindow");
  QTest::newRow("console") << (QStringList() << "--show-python-console") << (QStringList() << "showPythonConsole");
  QTest::newRow("qt-testing") << (QStringList() << "--qt-testing") << (QStringList() << "enableQtTesting");
  QTest::newRow("exit") << (QStringList() << "--exit-after-startup") << (QStringList() << "exitAfterStartup");
  QTest::newRow("several") << (QStringList() << "--no-splash"
                                             << "--exit-after-startup")
                           << (QStringList() << "noSplash"
                                             << "exitAfterStartup");
}

void qTarnelBaseQTGUITest::commandOptions()
{
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, expectedTrue);
  qTarnelCommandOptions options;
  // The first element takes the place of argv[0]; the options start after it.
  QVERIFY(options.parse(QStringList() << "program" << arguments));
  // All six properties are looked at in each row. For "--no-splash" that means noSplash is true
  // and the other five false, which catches an option that switches on a neighbour.
  for (const char* name :
    { "disableToolTips", "noSplash", "noMainWindow", "showPythonConsole", "enableQtTesting", "exitAfterStartup" })
  {
    QCOMPARE(options.property(name).toBool(), expectedTrue.contains(name));
  }
  // These texts are compared letter for letter, so rewording the help in the options class fails
  // here.
  QVERIFY(options.helpText().contains("--disable-tooltips"));
  QVERIFY(options.helpText().contains("Disable toolstips in the user interface."));
  QVERIFY(options.helpText().contains("Exit after startup is complete. Useful for measuring startup time"));
}

void qTarnelBaseQTGUITest::commandOptionsWithoutPython()
{
  {
    qTarnelCommandOptions options;
    // The expectation must be set before parse() makes the message. Qt Test also fails the
    // function if the message never comes, so this checks that the old spelling warns, and the
    // line after the parse that it still sets the same property.
    QTest::ignoreMessage(QtWarningMsg,
      "show-python-interactor command-line argument is deprecated, use show-python-console instead");
    QVERIFY(options.parse(QStringList() << "program"
                                        << "--show-python-interactor"));
    QVERIFY(options.showPythonConsole());
  }
  // The attribute is process-wide. It is on while the options are built and parsed and off again
  // before the help is read, so the help text has to reflect what held at parsing, not at the time
  // of asking.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, true);
  qTarnelCommandOptions options;
  QVERIFY(options.parse(QStringList() << "program"));
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, false);
  QVERIFY(!options.helpText().contains("show-python-console"));
  QVERIFY(!options.helpText().contains("show-python-interactor"));
  QVERIFY(options.helpText().contains("--qt-testing"));
}

// Entries must reach the console within addEntry() itself: the text is read straight afterwards
// without running the event loop.
void qTarnelBaseQTGUITest::logToPythonConsole()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ctkPythonConsole* console = app->pythonConsole();
  const QDateTime now = QDateTime::currentDateTime();
  console->clear();
  // The message is split at its line breaks, the empty middle line is dropped and the origin is
  // put before each remaining line, which gives two "[Qt]" lines from three.
  errorLog()->addEntry(now, "t", ctkErrorLogLevel::Error, "Qt", ctkErrorLogContext(), "first line\n\nsecond line");
  QVERIFY(console->text().contains("[Qt] first line\n[Qt] second line\n"));
  // Below the level, captured streams and everything at level None stay out.
  console->clear();
  errorLog()->addEntry(now, "t", ctkErrorLogLevel::Debug, "Qt", ctkErrorLogContext(), "a debug line");
  errorLog()->addEntry(now, "t", ctkErrorLogLevel::Error, "Stream", ctkErrorLogContext(), "a stream line");
  // The Critical entry that follows would pass any other level, so its absence can come from
  // nothing but None.
  app->setPythonConsoleLogLevel(ctkErrorLogLevel::None);
  errorLog()->addEntry(now, "t", ctkErrorLogLevel::Critical, "VTK", ctkErrorLogContext(), "a critical line");
  QVERIFY(!console->text().contains("debug line"));
  QVERIFY(!console->text().contains("stream line"));
  QVERIFY(!console->text().contains("critical line"));
  app->setPythonConsoleLogLevel(ctkErrorLogLevel::Info);
  errorLog()->addEntry(now, "t", ctkErrorLogLevel::Info, "ITK", ctkErrorLogContext(), "an info line");
  QVERIFY(console->text().contains("[ITK] an info line\n"));
  // The application is shared with the tests that follow, so the level found at the start is
  // restored.
  app->setPythonConsoleLogLevel(ctkErrorLogLevel::Warning);
}

void qTarnelBaseQTGUITest::webViewsWithoutGPUOnSoftwareOpenGL()
{
  // The renderer of the views' OpenGL, asked independently of the
  // application.
  QOpenGLContext context;
  // Sharing with the global context asks the same OpenGL that the web views use. That context
  // exists because main() prepares it before creating the application.
  context.setShareContext(QOpenGLContext::globalShareContext());
  QOffscreenSurface surface;
  surface.create();
  // Without a usable context no renderer can be named; the expectation is then that the GPU flag
  // was not added.
  if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface))
  {
    QVERIFY(!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu"));
    return;
  }
  // glGetString() needs the context to be current, so the name is copied into a QString before
  // doneCurrent(). Lower case lets the search words below match whatever the driver's spelling.
  const QString renderer =
    QString::fromLatin1(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER))).toLower();
  context.doneCurrent();
  const bool software = renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
                        renderer.contains("software") || renderer.contains("swrast");
  // Comparing the two booleans checks both directions: a name containing "llvmpipe" requires the
  // flag, and a hardware renderer requires that it is missing.
  QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu"), software);
}

// A command typed in the console must appear in the error-log model at Debug level and yet not in
// the run's log file.
void qTarnelBaseQTGUITest::consoleCommandsStayOutOfTheLogFile()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // The search below starts at this row, which leaves out the entries of earlier tests.
  const int before = errorLog()->logEntryCount();
  app->pythonConsole()->exec("console_typed_value = 314159");
  // Reading the variable back proves that the command really ran, so a missing log line cannot be
  // explained by a command that was dropped.
  QCOMPARE(app->pythonManager()->executeString("console_typed_value", ctkAbstractPythonManager::EvalInput).toInt(),
    314159);
  // Stays -1 if no entry matches. The loop does not stop at a match, so the last matching row is
  // the one examined.
  int row = -1;
  for (int i = before; i < errorLog()->logEntryCount(); ++i)
  {
    if (errorLog()->logEntryDescription(i).contains("console_typed_value = 314159"))
    {
      row = i;
    }
  }
  QVERIFY(row >= 0);
  QCOMPARE(errorLog()->logEntryLevel(row), ctkErrorLogLevel::Debug);
  QFile logFile(app->currentLogFile());
  QVERIFY(logFile.open(QIODevice::ReadOnly));
  // The whole file is searched for the bare number, not for the command, so no other step of the
  // run may write 314159 to it either.
  QVERIFY(!logFile.readAll().contains("314159"));
}

void qTarnelBaseQTGUITest::renderPause()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QSignalSpy paused(app, SIGNAL(renderPaused(bool)));
  app->pauseRender();
  app->resumeRender();
  // Pausing and resuming must each emit once, first with true and then with false.
  QCOMPARE(paused.count(), 2);
  QCOMPARE(paused.at(0).at(0).toBool(), true);
  QCOMPARE(paused.at(1).at(0).toBool(), false);
}

void qTarnelBaseQTGUITest::layoutManager()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QWidget viewport;
  {
    // Declared in an inner block so that the manager is destroyed before its viewport and before
    // the check that the application has let go of it.
    qTarnelLayoutManager manager(&viewport);
    app->setLayoutManager(&manager);
    QCOMPARE(app->layoutManager(), &manager);
    // Setting the manager also hands its slice and view logics to the application logic; the
    // pointers must be the manager's own collections.
    QCOMPARE(app->applicationLogic()->GetSliceLogics(), manager.ksdlSliceLogics());
    QCOMPARE(app->applicationLogic()->GetViewLogics(), manager.ksdlViewLogics());
    QSignalSpy paused(app, SIGNAL(renderPaused(bool)));
    app->setRenderPaused(true);
    app->setRenderPaused(false);
    QCOMPARE(paused.count(), 2);
  }
  // Held weakly.
  QVERIFY(!app->layoutManager());
  // The getter already returns null at this point, but the call must still do its work: after it
  // the application logic holds neither of the two collections.
  app->setLayoutManager(nullptr);
  QVERIFY(!app->applicationLogic()->GetSliceLogics());
  QVERIFY(!app->applicationLogic()->GetViewLogics());
}

// Columns: the node's class, the confidences the two modules answer with, and the module and
// confidence expected. With 0.3 for "Volumes" and 0.8 for "Editor" the result is "Editor" at 0.8.
// Confidences of 0 select nobody and fall back to "Data"; so does a model node, where the two
// values of 0.9 do not count because neither module is associated with that class.
void qTarnelBaseQTGUITest::nodeModule_data()
{
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<double>("volumes");
  QTest::addColumn<double>("editor");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<double>("expectedConfidence");
  QTest::newRow("all answer 0") << "vtkKSDLScalarVolumeNode" << 0.0 << 0.0 << "Data" << 0.0;
  QTest::newRow("editor best") << "vtkKSDLScalarVolumeNode" << 0.3 << 0.8 << "Editor" << 0.8;
  QTest::newRow("volumes best") << "vtkKSDLScalarVolumeNode" << 0.9 << 0.8 << "Volumes" << 0.9;
  QTest::newRow("no module") << "vtkKSDLModelNode" << 0.9 << 0.9 << "Data" << 0.0;
}

void qTarnelBaseQTGUITest::nodeModule()
{
  QFETCH(QString, nodeClass);
  QFETCH(double, volumes);
  QFETCH(double, editor);
  QFETCH(QString, expected);
  QFETCH(double, expectedConfidence);
  // The modules read these values when nodeModule() asks them, so they must be set before that
  // call.
  qTarnelGUITestModuleConfig::confidences()["Volumes"] = volumes;
  qTarnelGUITestModuleConfig::confidences()["Editor"] = editor;
  qTarnelApplication* app = qTarnelApplication::application();
  vtkSmartPointer<vtkKSDLNode> node;
  if (nodeClass == "vtkKSDLModelNode")
  {
    node = vtkSmartPointer<vtkKSDLModelNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  }
  // A value outside the expected results, so that the rows expecting 0.0 show that nodeModule()
  // really wrote to the pointer.
  double confidence = -1;
  QCOMPARE(app->nodeModule(node, &confidence), expected);
  QCOMPARE(confidence, expectedConfidence);
}

void qTarnelBaseQTGUITest::openNodeModule()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Equal confidences: the first candidate wins.
  qTarnelGUITestModuleConfig::confidences()["Volumes"] = 0.6;
  qTarnelGUITestModuleConfig::confidences()["Editor"] = 0.6;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  // The order of the candidates is asked for rather than assumed, so the test holds whichever of
  // the two tied modules comes first.
  const QString first = app->modulesAssociatedWithNodeType("vtkKSDLScalarVolumeNode").first();
  QCOMPARE(app->nodeModule(volume), first);

  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app->moduleManager()->module(first));
  QSignalSpy triggered(module->action(), SIGNAL(triggered(bool)));
  // Opening must trigger the module's action exactly once and also pass both strings on to its
  // widget. For "Volumes" the recorded call would read "edit:Volumes:display:slice".
  app->openNodeModule(volume, "display", "slice");
  QCOMPARE(triggered.count(), 1);
  QVERIFY(qTarnelGUITestModuleConfig::calls().contains(QString("edit:%1:display:slice").arg(first)));

  // The expected text contains the full signature of the function, so changing its name or
  // parameters changes this message too.
  QTest::ignoreMessage(QtWarningMsg,
    "void qTarnelApplication::openNodeModule(vtkKSDLNode *, QString, QString)  failed: node is invalid");
  app->openNodeModule(nullptr);
  // Still the single trigger from before: a null node opens no module.
  QCOMPARE(triggered.count(), 1);

  // A node no module edits opens "Data", which is loaded here.
  vtkNew<vtkKSDLModelNode> model;
  qTarnelAbstractModule* data = qobject_cast<qTarnelAbstractModule*>(app->moduleManager()->module("Data"));
  QSignalSpy dataTriggered(data->action(), SIGNAL(triggered(bool)));
  app->openNodeModule(model);
  QCOMPARE(dataTriggered.count(), 1);
}

// Follows a request that starts in the application logic, not in the GUI: EditNode() has to reach
// the application, which picks a module for the node and triggers its action.
void qTarnelBaseQTGUITest::editNodeRequestOfTheLogic()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelGUITestModuleConfig::confidences()["Editor"] = 0.9;
  qTarnelAbstractModule* editor = qobject_cast<qTarnelAbstractModule*>(app->moduleManager()->module("Editor"));
  QSignalSpy triggered(editor->action(), SIGNAL(triggered(bool)));
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  app->applicationLogic()->EditNode(volume);
  // Runs the event loop while waiting, so the request may be delivered after EditNode() has
  // returned.
  QTRY_COMPARE(triggered.count(), 1);
}

// The event type selects what Thrower throws. Running out of memory must produce the advice about
// memory, and any other standard exception a message that carries its what() text.
void qTarnelBaseQTGUITest::exceptionGuard_data()
{
  QTest::addColumn<int>("eventType");
  QTest::addColumn<QString>("expected");
  QTest::newRow("out of memory") << int(QEvent::User)
                                 << "Increasing swap size in system settings or adding more RAM may fix this issue.";
  QTest::newRow("other") << int(QEvent::User + 1) << "Exception thrown in event: something went wrong";
}

void qTarnelBaseQTGUITest::exceptionGuard()
{
  QFETCH(int, eventType);
  QFETCH(QString, expected);
  // If a message box did come up, it would be answered and recorded instead of holding up the test
  // run.
  ModalAnswers answers(QMessageBox::Ok);
  Thrower thrower;
  QEvent event(static_cast<QEvent::Type>(eventType));
  // Escaping makes the text a literal pattern, and a pattern may match anywhere, so the expected
  // text need only be part of the logged message.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(expected)));
  // The exception must be caught while the application delivers the event, and sendEvent() then
  // reports false. If it got out, it would end the test function here.
  QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
  // Testing mode: no message box.
  QVERIFY(answers.Dialogs.isEmpty());
  // The application goes on delivering events.
  bool delivered = false;
  // The queued call reaches the same object as an event of another type, passes through
  // Thrower::event() to QObject and runs there. This shows that both the receiver and the event
  // loop still work after the exception.
  QMetaObject::invokeMethod(
    &thrower, [&delivered]() { delivered = true; }, Qt::QueuedConnection);
  QTRY_VERIFY(delivered);
}

// The answer has to be Cancel, since accepting would go ahead with the restart in the middle of
// the test run.
void qTarnelBaseQTGUITest::confirmRestart()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ModalAnswers answers(QMessageBox::Cancel);
  app->confirmRestart();
  QCOMPARE(answers.Texts, QStringList() << "Are you sure you want to restart?");
  ctkMessageBox* box = qobject_cast<ctkMessageBox*>(answers.Dialogs.first());
  QVERIFY(box);
  // The settings key under which the box remembers that it should not be shown again; a new key
  // would make users' earlier choice ineffective.
  QCOMPARE(box->dontShowAgainSettingsKey(), QString("MainWindow/DontConfirmRestart"));
  QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
  app->confirmRestart("Restart for the new modules?");
  QCOMPARE(answers.Texts.last(), QString("Restart for the new modules?"));
  // Cancel restarts nothing: the application is still the one running.
  QCOMPARE(qTarnelApplication::application(), app);
}

void qTarnelBaseQTGUITest::openSettingsDialog()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ModalAnswers answers(QDialog::Rejected);
  app->openSettingsDialog();
  QCOMPARE(answers.Dialogs.size(), 1);
  QCOMPARE(answers.Dialogs.first(), static_cast<QDialog*>(app->settingsDialog()));
  // No main window exists yet, so the dialog must remain without a parent.
  QVERIFY(!app->settingsDialog()->parent());
  {
    // The window need not be shown: constructing it is enough for mainWindow() to find it.
    QMainWindow window;
    QCOMPARE(app->mainWindow(), &window);
    app->openSettingsDialog();
    QCOMPARE(app->settingsDialog()->parent(), &window);
    // A dialog given a parent without its window flags would become a child widget inside the main
    // window; this checks that it stays a window of its own.
    QVERIFY(app->settingsDialog()->isWindow());
    // A QObject deletes its children, so the dialog has to leave the window before the block ends
    // or the application's settings dialog would go with it. The flags are passed again because
    // setParent() without them would reset them.
    app->settingsDialog()->setParent(nullptr, app->settingsDialog()->windowFlags());
  }
  QVERIFY(app->settingsDialog());
}

void qTarnelBaseQTGUITest::loadResultDialog()
{
  // Testing mode shows no result box, whatever the outcome.
  ModalAnswers answers(QMessageBox::Ok);
  qTarnelIOManager::showLoadNodesResultDialog(false, nullptr);
  QVERIFY(answers.Dialogs.isEmpty());
  qTarnelApplication* app = qTarnelApplication::application();
  // A file that does not exist must make loadFiles() return false, still without a dialog.
  QVERIFY(!app->loadFiles(QStringList() << "/nonexistent/file.nrrd"));
  QVERIFY(answers.Dialogs.isEmpty());
}

void qTarnelBaseQTGUITest::quietCompletion()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // An attribute whose lookup makes VTK warn, as completion probes do.
  app->pythonManager()->executeString(
    "import vtkmodules.vtkCommonCore as _vtkcore\n"
    "class _Noisy:\n"
    "    @property\n"
    "    def loud(self):\n"
    "        _vtkcore.vtkOutputWindow.GetInstance().DisplayWarningText('completion probe warning')\n"
    "        return 1\n"
    "noisy_completion_target = _Noisy()\n");
  ctkErrorLogAbstractMessageHandler* qtHandler = errorLog()->msgHandler("Qt");
  ctkErrorLogAbstractMessageHandler* vtkHandler = errorLog()->msgHandler("VTK");
  // Counts the log rows that hold the probe's text; the lookup in Python makes that text, so the
  // count tells whether the warning got through.
  auto probeEntries = []() {
    int count = 0;
    for (int row = 0; row < errorLog()->logEntryCount(); ++row)
    {
      count += errorLog()->logEntryDescription(row).contains("completion probe warning") ? 1 : 0;
    }
    return count;
  };
  ctkTarnelPythonConsoleCompleter completer(*app->pythonManager());
  completer.setApplication(app);
  // One handler is blocked beforehand and the other is not. That separates a completer that
  // restores the earlier state from one that simply unblocks everything afterwards.
  const bool qtWasBlocked = qtHandler->blockSignals(true);
  // The text is split at the last dot: the object before it is inspected and "lo" remains as the
  // prefix. Inspecting the attributes runs the property "loud", which warns, and the warning must
  // not become an entry.
  completer.updateCompletionModel("noisy_completion_target.lo");
  QCOMPARE(completer.completionPrefix(), QString("lo"));
  QCOMPARE(probeEntries(), 0);
  // A handler blocked before stays blocked; the other is given back.
  QVERIFY(qtHandler->signalsBlocked());
  QVERIFY(!vtkHandler->signalsBlocked());
  qtHandler->blockSignals(qtWasBlocked);
  QCOMPARE(completer.cursorOffset("loud"), 0);

  // Without the application nothing is quieted.
  ctkTarnelPythonConsoleCompleter plain(*app->pythonManager());
  QVERIFY(!plain.application());
  plain.updateCompletionModel("noisy_completion_target.lo");
  // The same lookup without the application leaves one entry. This also proves that the zero above
  // came from the quieting and not from a probe that never warned.
  QCOMPARE(probeEntries(), 1);
}

void qTarnelBaseQTGUITest::errorLogWidget()
{
  ctkErrorLogWidget widget;
  widget.setErrorLogModel(errorLog());
  // The log already holds entries of earlier tests, so the counts are taken relative to this one.
  const int before = widget.visibleEntryCount();
  errorLog()->addEntry(QDateTime::currentDateTime(), "t", ctkErrorLogLevel::Error, "VTK", ctkErrorLogContext(),
    "shown in the widget");
  QCOMPARE(widget.visibleEntryCount(), before + 1);
  widget.setErrorEntriesVisible(false);
  widget.setWarningEntriesVisible(false);
  widget.setInfoEntriesVisible(false);
  widget.setUnknownEntriesVisible(false);
  QVERIFY(widget.visibleEntryCount() < before + 1);
  // The full count returns, which shows that the switches hide entries and do not remove them from
  // the model.
  widget.setAllEntriesVisible(true);
  QCOMPARE(widget.visibleEntryCount(), before + 1);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTGUITest::widgetScene()
{
  qTarnelWidget widget;
  QSignalSpy changed(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  vtkNew<vtkKSDLScene> scene;
  widget.setKSDLScene(scene);
  // Setting the same scene again must not emit, which is why one signal is expected after two
  // calls.
  widget.setKSDLScene(scene);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(widget.ksdlScene(), scene.GetPointer());
  widget.setKSDLScene(nullptr);
  QCOMPARE(changed.count(), 2);
  // The recorded argument stores the pointer itself, and constData() gives the address of that
  // storage, hence the cast to a pointer to a pointer.
  QVERIFY(!*reinterpret_cast<vtkKSDLScene* const*>(changed.at(1).at(0).constData()));
  // A meta-object cast reaches the widget base.
  QVERIFY(qobject_cast<qTarnelWidget*>(static_cast<QObject*>(&widget)));
}

void qTarnelBaseQTGUITest::widgetLogics()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelWidget widget;
  QCOMPARE(widget.appLogic(), app->applicationLogic());
  // A name for which there is no module logic gives null; the next lines check that a loaded
  // module gives its own logic.
  QVERIFY(!widget.moduleLogic("Markups"));
  QVERIFY(widget.moduleLogic("Volumes"));
  QCOMPARE(widget.moduleLogic("Volumes"), app->moduleManager()->module("Volumes")->logic());
}

void qTarnelBaseQTGUITest::moduleAction()
{
  qTarnelGUITestModule module;
  module.setName("Sample");
  // The title has to be set before the first action() call, because that call creates the action
  // and takes the title over.
  module.Title = "First title";
  QAction* action = module.action();
  QCOMPARE(module.action(), action);
  // The module is the action's parent and so deletes it.
  QCOMPARE(action->parent(), &module);
  QCOMPARE(action->objectName(), QString("actionSample"));
  QCOMPARE(action->data().toString(), QString("Sample"));
  // The value carried by a module that sets no index; the second module below shows a chosen
  // index, 5, arriving in the same property.
  QCOMPARE(action->property("index").toInt(), -1);
  QVERIFY(action->isIconVisibleInMenu());
  QVERIFY(!action->icon().isNull());
  module.Title = "Second title";
  // The action is kept after its first use, so a later change of the title does not reach its
  // text.
  QCOMPARE(module.action()->text(), QString("First title"));

  qTarnelGUITestModule indexed;
  indexed.Index = 5;
  QCOMPARE(indexed.action()->property("index").toInt(), 5);
  QVERIFY(indexed.logo().isNull());
  // A module without a logo still has an icon to show.
  QVERIFY(!indexed.icon().isNull());
}

void qTarnelBaseQTGUITest::moduleWidgetSetup()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelAbstractCoreModule* volumes = app->moduleManager()->module("Volumes");
  // The first request for the representation makes and sets up the widget. Its object name is the
  // module's name with "ModuleWidget" added, so "Volumes" gives "VolumesModuleWidget", and it
  // receives the application's scene.
  qTarnelAbstractModuleWidget* widget = dynamic_cast<qTarnelAbstractModuleWidget*>(volumes->widgetRepresentation());
  QVERIFY(widget);
  QCOMPARE(widget->objectName(), QString("VolumesModuleWidget"));
  QCOMPARE(widget->windowTitle(), QString("Volumes"));
  QCOMPARE(widget->moduleName(), QString("Volumes"));
  QCOMPARE(widget->ksdlScene(), app->ksdlScene());
  QVERIFY(widget->inherits("qTarnelAbstractModuleWidget"));
  QVERIFY(widget->inherits("qTarnelWidget"));
}

void qTarnelBaseQTGUITest::moduleWidgetEnterExit()
{
  qTarnelGUITestModuleWidget widget;
  QVERIFY(!widget.isEntered());
  widget.enter();
  QVERIFY(widget.isEntered());
  // The same state must be readable through the Qt property, by name.
  QVERIFY(widget.property("isEntered").toBool());
  widget.exit();
  QVERIFY(!widget.isEntered());
}

void qTarnelBaseQTGUITest::moduleWidgetDefaults()
{
  // A widget that belongs to no module keeps its name and title.
  qTarnelAbstractModuleWidget widget;
  widget.setObjectName("standalone");
  widget.setWindowTitle("standalone title");
  // The default answer for any widget that does not override nodeEditable(); it does not look at
  // the node, so null is accepted.
  QCOMPARE(widget.nodeEditable(nullptr), 0.5);
  // The base implementation warns and returns false; a module widget that can edit nodes has to
  // override it.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setEditedNode.* failed: method is not implemented in"));
  vtkNew<vtkKSDLTextNode> node;
  QVERIFY(!widget.setEditedNode(node));
  // Invokable with one, two or three arguments.
  const QMetaObject* meta = widget.metaObject();
  // Default arguments make moc register a shorter signature for each one left out. Callers that
  // look the method up by name depend on all three, and the signatures must be written in
  // normalized form, without spaces.
  QVERIFY(meta->indexOfMethod("setEditedNode(vtkKSDLNode*)") >= 0);
  QVERIFY(meta->indexOfMethod("setEditedNode(vtkKSDLNode*,QString)") >= 0);
  QVERIFY(meta->indexOfMethod("setEditedNode(vtkKSDLNode*,QString,QString)") >= 0);
  QVERIFY(meta->indexOfMethod("nodeEditable(vtkKSDLNode*)") >= 0);
  QVERIFY(meta->indexOfMethod("enter()") >= 0);
  QCOMPARE(widget.objectName(), QString("standalone"));
  QCOMPARE(widget.windowTitle(), QString("standalone title"));
}

void qTarnelBaseQTGUITest::loadableModuleDefaults()
{
  // The least a loadable module must define: a title and the two creating functions, which may
  // return null. What the test sees beyond that comes from the base class.
  class Bare : public qTarnelLoadableModule
  {
  public:
    QString title() const override { return "Bare"; }

  protected:
    qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return nullptr; }
    vtkKSDLAbstractLogic* createLogic() override { return nullptr; }
  };
  Bare module;
  // Both defaults return an empty string and leave a note at debug level; the pattern leaves open
  // the class name that precedes the function's name.
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("WARNING: .* ::helpText\\(\\) is not implemented"));
  QCOMPARE(module.helpText(), QString());
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("WARNING: .* ::acknowledgementText - Not implemented"));
  QCOMPARE(module.acknowledgementText(), QString());
  QVERIFY(qobject_cast<qTarnelAbstractModule*>(&module));
}

//-----------------------------------------------------------------------------
namespace
{
// The fixed pixel format matters: the comparisons below convert pixmaps to ARGB32 so that they
// match these images pixel by pixel.
QImage filled(int size, const QColor& color)
{
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// A streamed icon begins with the key of its engine, followed by the engine's own data. Reading
// back just the first string tells which engine an icon uses.
QString engineKey(const QIcon& icon)
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << icon;
  QDataStream in(bytes);
  QString key;
  in >> key;
  return key;
}
} // namespace

void qTarnelBaseQTGUITest::iconsFromFilesAreReadWhenFirstNeeded()
{
  QTemporaryDir dir;
  const QString path = dir.filePath("icon.png");
  // The colour of a file serves as a clock in this test. icon.png is red, then blue, then green,
  // so the colour an icon draws tells at which moment it read the file.
  QVERIFY(filled(16, Qt::red).save(path));
  QIcon icon(path);
  QIcon sized;
  sized.addFile(path, QSize(16, 16));
  const QString other = dir.filePath("other.png");
  QVERIFY(filled(32, Qt::red).save(other));
  sized.addFile(other, QSize(32, 32));
  QIcon missing(dir.filePath("missing.png"));
  // The application's engine holds the files until the icon is first needed
  // (telling whether it is empty, adding a file, does not read them): the
  // file replaced now is the one drawn.
  QVERIFY(!icon.isNull());
  QVERIFY(!sized.isNull());
  QVERIFY(missing.isNull());
  QVERIFY(filled(16, Qt::blue).save(path));
  QVERIFY(filled(32, Qt::blue).save(other));
  // This is the first call that needs the image, so "icon" reads its file here and finds blue.
  QCOMPARE(icon.availableSizes(), QList<QSize>() << QSize(16, 16));
  // Asking for 64 by 64 gives the size of the file's image: an icon is not enlarged.
  QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(16, 16));
  QCOMPARE(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), filled(16, Qt::blue));
  QImage painted = filled(16, Qt::transparent);
  {
    // The painter lives in its own block so that it has finished before the image is compared.
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, 16, 16));
  }
  QCOMPARE(painted, filled(16, Qt::blue));
  // Read once: a later change of the file is not seen.
  QVERIFY(filled(16, Qt::green).save(path));
  QCOMPARE(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), filled(16, Qt::blue));
  // "sized" is first needed here, after icon.png turned green, so its 16-pixel image is green
  // although "icon" still shows blue. Its 32-pixel image comes from the other file, which was last
  // written in blue.
  QCOMPARE(sized.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), filled(16, Qt::green));
  QCOMPARE(sized.availableSizes(), QList<QSize>() << QSize(16, 16) << QSize(32, 32));
  QCOMPARE(sized.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), filled(32, Qt::blue));
  QVERIFY(missing.isNull());
  QVERIFY(missing.availableSizes().isEmpty());
  // The disabled look is made as for any icon.
  QVERIFY(!icon.pixmap(16, 16, QIcon::Disabled).isNull());
  // An icon of the application's resources goes through the same engine.
  QIcon resource(":/Icons/Extension.png");
  QCOMPARE(engineKey(resource), QString("png"));
  QVERIFY(!resource.isNull());

  // A copy changed on its own keeps the file's image and adds its own.
  QIcon copy = icon;
  // Adding to the copy must separate it from the original: the copy has the sizes 16 and 32, the
  // original still 16 alone.
  copy.addPixmap(QPixmap::fromImage(filled(32, Qt::yellow)));
  QCOMPARE(copy.availableSizes().size(), 2);
  QCOMPARE(icon.availableSizes().size(), 1);
  // More files added to a read icon are read at once.
  const QString large = dir.filePath("large.png");
  QVERIFY(filled(24, Qt::cyan).save(large));
  copy.addFile(large);
  // The 24-pixel file joins the 16- and 32-pixel images the copy already had.
  QCOMPARE(copy.availableSizes().size(), 3);

  // Written and read back (as item models do for dragged rows), an icon keeps
  // its images, read or not, and what follows it in the stream.
  QIcon unread(large);
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // "unread" has not been drawn or measured yet, so writing it has to fetch its image first. The
    // string written last checks that reading an icon consumes exactly what writing it produced.
    out << icon << unread << QString("after");
  }
  QDataStream in(bytes);
  QIcon first;
  QIcon second;
  QString after;
  in >> first >> second >> after;
  QCOMPARE(after, QString("after"));
  // Blue although the file is green by now: the image came out of the stream and was not read from
  // the file again.
  QCOMPARE(first.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), filled(16, Qt::blue));
  QCOMPARE(second.availableSizes(), QList<QSize>() << QSize(24, 24));
  QStandardItemModel model;
  QStandardItem* item = new QStandardItem(QIcon(path), "row");
  model.appendRow(item);
  // mimeData() returns a new object that belongs to the caller.
  std::unique_ptr<QMimeData> data(model.mimeData(QModelIndexList() << model.index(0, 0)));
  QStandardItemModel target;
  QVERIFY(target.dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
  QCOMPARE(target.rowCount(), 1);
  QCOMPARE(target.item(0)->text(), QString("row"));
  QCOMPARE(target.item(0)->icon().availableSizes(), QList<QSize>() << QSize(16, 16));
}

void qTarnelBaseQTGUITest::modulesInPython()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelPythonManager* python = app->pythonManager();
  qTarnelAbstractModule* volumes = qobject_cast<qTarnelAbstractModule*>(app->moduleManager()->module("Volumes"));
  // An empty name, no Python manager and no module are each refused with false.
  QVERIFY(!qTarnelLoadableModule::addModuleToTarnelModules(python, volumes, ""));
  QVERIFY(!qTarnelLoadableModule::addModuleToTarnelModules(nullptr, volumes, "Volumes"));
  QVERIFY(!qTarnelLoadableModule::addModuleToTarnelModules(python, nullptr, "Volumes"));
  QVERIFY(qTarnelLoadableModule::addModuleToTarnelModules(python, volumes, "Volumes"));
  // The attribute is the module's name in lower case: "Volumes" becomes tarnel.modules.volumes.
  QCOMPARE(python->executeString("tarnel.modules.volumes.name", ctkAbstractPythonManager::EvalInput).toString(),
    QString("Volumes"));
  // The module passes through a helper variable in __main__, which must be gone afterwards so that
  // it does not show up among the user's names.
  QVERIFY(
    !python
       ->executeString("hasattr(__import__('__main__'), '_tmp_module_variable')", ctkAbstractPythonManager::EvalInput)
       .toBool());
  QVERIFY(!qTarnelLoadableModule::addModuleNameToTarnelModuleNames(python, ""));
  QVERIFY(qTarnelLoadableModule::addModuleNameToTarnelModuleNames(python, "Volumes"));
  QCOMPARE(python->executeString("tarnel.moduleNames.volumes", ctkAbstractPythonManager::EvalInput).toString(),
    QString("Volumes"));
  // A name with quotes is safe.
  QVERIFY(qTarnelLoadableModule::addModuleNameToTarnelModuleNames(python, "It's\\Odd"));
  // The name is It's\Odd, and its attribute it's\odd is no Python identifier, so getattr() is the
  // way to reach it. The attribute is in lower case, while its value keeps the original spelling.
  QCOMPARE(python->executeString("getattr(tarnel.moduleNames, \"it's\\\\odd\")", ctkAbstractPythonManager::EvalInput)
             .toString(),
    QString("It's\\Odd"));
  QVERIFY(qTarnelLoadableModule::addModuleToTarnelModules(python, volumes, "It's\\Odd"));
  QCOMPARE(python->executeString("getattr(tarnel.modules, \"it's\\\\odd\").name", ctkAbstractPythonManager::EvalInput)
             .toString(),
    QString("Volumes"));
  // The refused calls and the odd names above must not leave a Python error pending for the code
  // that runs next.
  QVERIFY(!python->pythonErrorOccured());
}

void qTarnelBaseQTGUITest::abstractModulePanel()
{
  qTarnelApplication* app = qTarnelApplication::application();
  RecordingPanel panel;
  QVERIFY(!panel.moduleManager());
  // The explicit QString selects the overload taking a name. With no module manager set there is
  // nothing to look the name up in, so the overridden function is not called at all.
  panel.addModule(QString("Volumes"));
  QVERIFY(panel.Calls.isEmpty());
  panel.setModuleManager(app->moduleManager());
  QCOMPARE(panel.moduleManager(), app->moduleManager());
  QSignalSpy added(&panel, SIGNAL(moduleAdded(QString)));
  panel.addModule(QString("Volumes"));
  panel.removeModule(QString("Volumes"));
  panel.addModule(QString("NoSuchModule"));
  QCOMPARE(panel.Calls, QStringList() << "add:Volumes"
                                      << "remove:Volumes"
                                      << "add:null");
  QCOMPARE(added.count(), 1);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application, so the folder is removed after the application has been
  // destroyed and has stopped using its files.
  QTemporaryDir home;
  // The environment has to be complete before the application is built, because its constructor
  // sets up the settings, the log file and Python from it.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  qputenv("TARNEL_HOME", TARNEL_GUI_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelGUITest");
  QCoreApplication::setApplicationName("TarnelGUITest");
  QCoreApplication::setApplicationVersion("5.12.3");
  // As the program does: shared OpenGL contexts (web views) before the
  // application object.
  qKSDLWidget::preInitializeApplication();
  // The application keeps references to its argument count and arguments, so these variables must
  // live as long as it does. It gets its own pair with "--testing", while the real command line
  // goes to Qt Test; options that select tests therefore never reach the application.
  char program[] = "qTarnelBaseQTGUITest";
  char testing[] = "--testing";
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelApplication app(appArgc, appArgv);
  int status = 0;
  {
    qTarnelBaseQTGUITest tester;
    // This object runs first because its initTestCase() loads the modules into the shared
    // application. The results are combined bit by bit, so the exit status is nonzero if any run
    // failed but is not a count: 1 and 2 failures give 3, and 1 and 1 give 1.
    status |= QTest::qExec(&tester, argc, argv);
    QScopedPointer<QObject> moduleWidgetsTests(newModuleWidgetsTest());
    status |= QTest::qExec(moduleWidgetsTests.data(), argc, argv);
    // The data dialog tests list exactly the readers they register: they run
    // before tests that register readers of every file.
    QScopedPointer<QObject> ioDialogsTests(newIODialogsTest());
    status |= QTest::qExec(ioDialogsTests.data(), argc, argv);
    QScopedPointer<QObject> dataDialogsTests(newDataDialogsTest());
    status |= QTest::qExec(dataDialogsTests.data(), argc, argv);
    QScopedPointer<QObject> saveDataDialogTests(newSaveDataDialogTest());
    status |= QTest::qExec(saveDataDialogTests.data(), argc, argv);
    QScopedPointer<QObject> scriptedTests(newScriptedModulesTest());
    status |= QTest::qExec(scriptedTests.data(), argc, argv);
    QScopedPointer<QObject> stylesTests(newStylesTest());
    status |= QTest::qExec(stylesTests.data(), argc, argv);
    QScopedPointer<QObject> settingsTests(newSettingsPanelsTest());
    status |= QTest::qExec(settingsTests.data(), argc, argv);
    QScopedPointer<QObject> viewToolBarsTests(newViewToolBarsTest());
    status |= QTest::qExec(viewToolBarsTests.data(), argc, argv);
    QScopedPointer<QObject> extensionsTests(newExtensionsWidgetsTest());
    status |= QTest::qExec(extensionsTests.data(), argc, argv);
    QScopedPointer<QObject> webTests(newWebWidgetsTest());
    status |= QTest::qExec(webTests.data(), argc, argv);
    QScopedPointer<QObject> processTests(newApplicationProcessTest());
    status |= QTest::qExec(processTests.data(), argc, argv);
  }
  return status;
}

#include "qTarnelBaseQTGUITest.moc"
