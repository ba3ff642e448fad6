// Tests of the application assembly: the start-up class, the modules
// compiled into the application, the main window and the application's own
// main window with its about and error report dialogs.
#include "qTarnelGUITestIO.h"
#include "qTarnelGUITestModal.h"

#include <qTarnelAboutDialog.h>
#include <qTarnelAppMainWindow.h>
#include <qTarnelApplicationHelper.h>
#include <qTarnelCoreModuleFactory.h>
#include <qTarnelErrorReportDialog.h>
#include <qTarnelEventBrokerModule.h>
#include <qTarnelEventBrokerModuleWidget.h>
#include <qTarnelMainWindow_p.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileWriter.h>
#include <qTarnelLayoutManager.h>
#include <qKSDLAbstractViewWidget.h>
#include <ctkVTKAbstractView.h>
#include <qTarnelAbstractModule.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelModuleSelectorToolBar.h>

#include <ctkErrorLogAbstractModel.h>
#include <ctkAbstractQObjectFactory.h>
#include <ctkErrorLogModel.h>
#include <ctkErrorLogWidget.h>
#include <ctkMessageBox.h>
#include <ctkPythonConsole.h>

#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLHierarchyNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkSystemInformation.h>
#include <vtkVersion.h>

#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QToolButton>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QWindow>

namespace
{
/// The texts of a menu's entries; separators are empty texts.
QStringList menuTexts(QMenu* menu)
{
  QStringList texts;
  for (QAction* action : menu->actions())
  {
    // Only a hidden entry is skipped. A separator is kept even when it is hidden, so a menu
    // reduced to a separator and one entry still gives two texts.
    if (!action->isVisible() && !action->isSeparator())
    {
      continue;
    }
    texts << (action->isSeparator() ? QString() : action->text());
  }
  return texts;
}

/// Graphics that are not sufficient, whatever the machine has.
class WeakGraphicsInformation : public vtkSystemInformation
{
public:
  static WeakGraphicsInformation* New();
  vtkTypeMacro(WeakGraphicsInformation, vtkSystemInformation);
  void RunRenderingCheck() override {}
  // No capabilities at all, which renderingCapabilities() expects to bring up the warning box. The
  // details string below must then turn up at the end of the box's detailed text.
  int GetRenderingCapabilities() override { return 0; }
  std::string GetRenderingCapabilitiesDetails() override { return "OpenGL 1.1 (weak test graphics)"; }
};
vtkStandardNewMacro(WeakGraphicsInformation);

// While it is registered, a vtkSystemInformation created through VTK's object factories is the
// insufficient one above. Registered factories serve the whole process, so the test that registers
// it must also take it away.
class WeakGraphicsFactory : public vtkObjectFactory
{
public:
  static WeakGraphicsFactory* New();
  vtkTypeMacro(WeakGraphicsFactory, vtkObjectFactory);
  WeakGraphicsFactory()
  {
    // The arguments are the class to replace, the class that replaces it, a description, the flag
    // 1 for enabled, and the function that creates the object.
    this->RegisterOverride("vtkSystemInformation", "WeakGraphicsInformation", "weak graphics", 1,
      []() -> vtkObject* { return WeakGraphicsInformation::New(); });
  }
  const char* GetVTKSourceVersion() override { return VTK_SOURCE_VERSION; }
  const char* GetDescription() override { return "Weak graphics of the tests"; }
};
vtkStandardNewMacro(WeakGraphicsFactory);

/// Writes nothing; records the properties of each scene save.
class RecordingSceneWriter : public qTarnelFileWriter
{
public:
  using qTarnelFileWriter::qTarnelFileWriter;
  QString description() const override { return "Recording scene writer"; }
  // The type under which scenes are saved, so that scene saves started from the window's menu
  // reach this writer.
  qTarnelIO::IOFileType fileType() const override { return "SceneFile"; }
  // The pattern takes any name, so bundles and plain folders both match.
  QStringList extensions(vtkObject*) const override { return QStringList() << "Any file (*)"; }
  // SafeDownCast() gives null for null and for an object of another class, so only scenes are
  // claimed.
  bool canWriteObject(vtkObject* object) const override { return vtkKSDLScene::SafeDownCast(object) != nullptr; }
  bool write(const qTarnelIO::IOProperties& properties) override
  {
    // Reports success without touching the disk; the caller goes on as after a real save.
    this->Saves << properties;
    return true;
  }
  // In the order of saving. saveToBundleAndDirectory() empties it first and then looks at its size
  // and its last entry.
  QList<qTarnelIO::IOProperties> Saves;
};

/// Modules with an icon, for the favourite-module tool bar.
class qTarnelFavoriteBaseModule : public qTarnelAbstractModule
{
  Q_OBJECT
public:
  using qTarnelAbstractModule::qTarnelAbstractModule;
  // The plain name is enough, since the tests compare module names and not titles.
  QString title() const override { return this->name(); }
  QIcon icon() const override { return QIcon(":/Icons/Medium/TarnelHome.png"); }

protected:
  void setup() override {}
  // There is no panel and, below, no logic: the tests need just the name, the icon and the action
  // of the module.
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return nullptr; }
  vtkKSDLAbstractLogic* createLogic() override { return nullptr; }
};
// Each test module is a class of its own, because the factory derives the key from the class name:
// qTarnelFavoriteAModule becomes "FavoriteA".
class qTarnelFavoriteAModule : public qTarnelFavoriteBaseModule
{
  Q_OBJECT
public:
  // Q_INVOKABLE puts the constructor into the meta-object, so that an instance can also be made
  // through it.
  Q_INVOKABLE explicit qTarnelFavoriteAModule(QObject* parent = nullptr)
    : qTarnelFavoriteBaseModule(parent)
  {
  }
};
class qTarnelFavoriteBModule : public qTarnelFavoriteBaseModule
{
  Q_OBJECT
public:
  Q_INVOKABLE explicit qTarnelFavoriteBModule(QObject* parent = nullptr)
    : qTarnelFavoriteBaseModule(parent)
  {
  }
};
class qTarnelFavoriteCModule : public qTarnelFavoriteBaseModule
{
  Q_OBJECT
public:
  Q_INVOKABLE explicit qTarnelFavoriteCModule(QObject* parent = nullptr)
    : qTarnelFavoriteBaseModule(parent)
  {
  }
};
class FavoriteModuleFactory : public ctkAbstractQObjectFactory<qTarnelAbstractCoreModule>
{
public:
  void registerItems() override
  {
    // Each call writes the key it has made into this string. The value is not needed here, so the
    // calls share it.
    QString key;
    this->registerQObject<qTarnelFavoriteAModule>(key);
    this->registerQObject<qTarnelFavoriteBModule>(key);
    this->registerQObject<qTarnelFavoriteCModule>(key);
  }
  // Applies the application's own naming rule, by which "qTarnelEventBrokerModule" gives
  // "EventBroker".
  QString objectNameToKey(const QString& name) override { return qTarnelCoreModuleFactory::extractModuleName(name); }
};

/// The application's main window with its private part in reach.
class TestWindow : public qTarnelAppMainWindow
{
public:
  // The pointer stays owned by the window and must not be used after the window is gone.
  qTarnelMainWindowPrivate* privatePart() { return this->d_ptr.data(); }
};

/// Records the addresses handed to the desktop.
class UrlRecorder : public QObject
{
  Q_OBJECT
public:
  // In the order in which the addresses were opened, which helpMenu() relies on when it reads them
  // by index.
  QList<QUrl> Urls;
public slots:
  // QDesktopServices calls this slot by its name, as a string, with one QUrl. Renaming it or
  // changing its argument breaks helpMenu() at run time, not at compile time.
  void handle(const QUrl& url) { this->Urls << url; }
};
} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the test of the same name. The tests share one application, one scene and
// one set of settings, so what a test leaves behind reaches the ones after it.
class qTarnelBaseQTAppTest : public QObject
{
  Q_OBJECT
  qTarnelApplication* app() { return qTarnelApplication::application(); }
  // Opened without a file name, so it uses the organization name, which main() sets before the
  // test object is made.
  QSettings settings;
  // Made and registered once in initTestCase(); kept here so that a test can read what was saved.
  RecordingSceneWriter* SceneWriter = nullptr;

private slots:
  void initTestCase();
  void init();

  void applicationName_data();
  void applicationName();
  void factorySetup_data();
  void factorySetup();
  void renderingCapabilities();
  void runAsAdmin();

  void coreModuleFactory();
  void eventBrokerPanel();

  void menus();
  void pythonConsoleWindow();
  void recentFiles();
  void recentFilesCount();
  void recentFileLoaded();
  void savedFilesInRecent();
  void layouts();
  void firstShowDrawsViewsAtFinalSize();
  void windowTeardownLeavesSceneAlone();
  void homeModule();
  void windowState();
  void errorLogHighlight();
  void sceneModifications();
  void saveToBundleAndDirectory();
  void closeConfirmation();

  void consoleInputKeptOutOfLogFile();
  void modulePanelTitleBar();
  void modulePanelRepaintComposesNoViews_data();
  void modulePanelRepaintComposesNoViews();
  void openGLWidgetsShownBesideAndInModulePanel();
  void closeScene();
  void closeSceneAfterLoad();
  void editShortcuts();
  void disclaimer();
  void eventLogger();
  void favoriteModules();

  void helpMenu();
  void aboutDialog();
  void errorReportDialog();

  // Last: the quit step unloads every module of the application.
  void quitPaintsNoWindow();
};

void qTarnelBaseQTAppTest::initTestCase()
{
  this->SceneWriter = new RecordingSceneWriter;
  app()->coreIOManager()->registerIO(this->SceneWriter);
}

void qTarnelBaseQTAppTest::init()
{
  // Qt Test calls init() before each test and before each row of a test with data, so a layout or
  // a list of favourites stored by one does not reach the next. The sync() writes the empty state
  // out at once.
  this->settings.clear();
  this->settings.sync();
}

//-----------------------------------------------------------------------------
// Start-up class

void qTarnelBaseQTAppTest::applicationName_data()
{
  // Tells a null pointer from an empty path. A QString alone could not carry the difference,
  // because its converted bytes give a valid pointer even when it is empty.
  QTest::addColumn<bool>("hasPath");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("name");
  QTest::newRow("no program path") << false << QString() << "Tarnel";
  // "TarnelApp-real" loses "App-real", which leaves "Tarnel".
  QTest::newRow("launcher-started program") << true << "/opt/tarnel/bin/TarnelApp-real"
                                            << "Tarnel";
  QTest::newRow("cut at the first dot") << true << "tool.local.bin"
                                        << "tool";
  // The folders go first and the cut at the dot comes after; the other way round, "/opt/a.b/Prog"
  // would end as "a".
  QTest::newRow("dots of folders stay") << true << "/opt/a.b/Prog"
                                        << "Prog";
  // The first dot removes ".exe", then both occurrences of "App-real" go and only the "X" between
  // them is left.
  QTest::newRow("every App-real removed") << true << "App-realXApp-real.exe"
                                          << "X";
}

void qTarnelBaseQTAppTest::applicationName()
{
  QFETCH(bool, hasPath);
  QFETCH(QString, path);
  QFETCH(QString, name);
  // Held in a variable so that the pointer passed below stays valid during the call.
  const QByteArray local = path.toLocal8Bit();
  QCOMPARE(qTarnelApplicationHelper::applicationNameFromProgramPath(hasPath ? local.constData() : nullptr), name);
}

void qTarnelBaseQTAppTest::factorySetup_data()
{
  // An entry in the last two columns has the form "kind:value", with the kinds path, registered
  // and ignore. factorySetup() turns the expected ones into lines that must be in the helper
  // program's output and the absent ones into values that must not be there.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("ignoreSetting");
  QTest::addColumn<QString>("additionalPaths");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("absent");
  // These are compared with the end of a search path, so the folder of the installation in front
  // of them does not matter, but the closing slash does.
  const QString loadable = "/lib/Tarnel-5.12/qt-loadable-modules/";
  const QString scripted = "/lib/Tarnel-5.12/qt-scripted-modules/";
  const QString cli = "/lib/Tarnel-5.12/cli-modules/";
  // "ignore:" with nothing after the colon asks for the line "ignore=" and an empty list.
  QTest::newRow("all kinds") << QStringList() << QString() << QString()
                             << (QStringList() << "path:" + loadable << "path:" + scripted << "path:" + cli
                                               << "registered:EventBroker"
                                               << "ignore:")
                             << QStringList();
  // The setting gives A,B and the command line B,C. The result A,B,C has the setting's names first
  // and holds B once.
  QTest::newRow("ignore list merged") << (QStringList() << "--modules-to-ignore"
                                                        << "B,C")
                                      << "A,B" << QString() << (QStringList() << "ignore:A,B,C") << QStringList();
  QTest::newRow("ignore list from the command line only")
    << (QStringList() << "--modules-to-ignore"
                      << "B,C")
    << QString() << QString() << (QStringList() << "ignore:B,C") << QStringList();
  // Only the built-in folders go: the additional path from the settings is still searched, and
  // EventBroker, which is compiled into the application, is still registered.
  QTest::newRow("no built-in paths") << (QStringList() << "--disable-builtin-modules") << QString() << "/extra/modules"
                                     << (QStringList() << "path:/extra/modules"
                                                       << "registered:EventBroker")
                                     << (QStringList() << "path:" + loadable << "path:" + scripted << "path:" + cli);
  // Both folders after the option are taken, next to the one from the settings.
  QTest::newRow("command-line module folders") << (QStringList() << "--additional-module-paths"
                                                                 << "/cli/one"
                                                                 << "/cli/two")
                                               << QString() << "/extra/modules"
                                               << (QStringList() << "path:/extra/modules"
                                                                 << "path:/cli/one"
                                                                 << "path:/cli/two")
                                               << QStringList();
  // This switch outweighs the others: the list to ignore stays empty although A and X are given,
  // and the additional path is not searched. EventBroker is registered all the same.
  QTest::newRow("modules disabled") << (QStringList() << "--disable-modules"
                                                      << "--modules-to-ignore"
                                                      << "X")
                                    << "A"
                                    << "/extra/modules"
                                    << (QStringList() << "registered:EventBroker"
                                                      << "ignore:")
                                    << (QStringList() << "path:/extra/modules"
                                                      << "path:" + loadable);
  // Without Python the scripted modules are not searched for, while the other two kinds are.
  QTest::newRow("without Python") << (QStringList() << "--disable-python") << QString() << QString()
                                  << (QStringList() << "path:" + loadable << "path:" + cli)
                                  << (QStringList() << "path:" + scripted);
  QTest::newRow("no command-line modules") << (QStringList() << "--disable-cli-modules") << QString() << QString()
                                           << (QStringList() << "path:" + loadable) << (QStringList() << "path:" + cli);
}

void qTarnelBaseQTAppTest::factorySetup()
{
  QFETCH(QStringList, arguments);
  QFETCH(QString, ignoreSetting);
  QFETCH(QString, additionalPaths);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, absent);
  // The set-up depends on the command line, and a process can hold just one application object, so
  // each row runs in a helper program started afresh.
  QProcess process;
  // Begins with a copy of this process's environment, so the helper also works in the temporary
  // home folder that main() sets.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TARNEL_TEST_IGNORE_MODULES", ignoreSetting);
  environment.insert("TARNEL_TEST_ADDITIONAL_PATHS", additionalPaths);
  process.setProcessEnvironment(environment);
  process.start(TARNEL_APP_HELPER_TEST_PROGRAM, QStringList() << "--testing"
                                                              << "--disable-settings" << arguments);
  // False after a minute without an end and also when the program could not be started.
  QVERIFY(process.waitForFinished(60000));
  QCOMPARE(process.exitCode(), 0);
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
  QStringList found;
  for (const QString& line : lines)
  {
    // Keeps only the "key=value" lines the helper prints on purpose; other messages on its output
    // are dropped.
    if (line.startsWith("searchPath=") || line.startsWith("registered=") || line.startsWith("ignore="))
    {
      found << line;
    }
  }
  const QString all = found.join('\n');
  for (const QString& item : expected)
  {
    const QString key = item.section(':', 0, 0);
    // Takes all that follows the first colon, so a value may contain colons itself.
    const QString value = item.section(':', 1);
    if (key == "path")
    {
      // The part before the value may be any folder, but the value must end its line. With
      // escape(), the dot in "5.12" matches only a dot.
      QVERIFY2(all.contains(QRegularExpression("searchPath=[^\n]*" + QRegularExpression::escape(value) + "(\n|$)")),
        qPrintable(value + " not in\n" + all));
    }
    else if (key == "registered")
    {
      // Compared as a whole line, so a longer module name that merely begins the same way does not
      // count.
      QVERIFY2(found.contains("registered=" + value), qPrintable(all));
    }
    else if (key == "ignore")
    {
      // Also a whole line: names and order must match exactly, with nothing extra in the list.
      QVERIFY2(found.contains("ignore=" + value), qPrintable(all));
    }
  }
  for (const QString& item : absent)
  {
    // The joined text has no newline after its last line, so the value is looked for both before a
    // newline and at the very end.
    QVERIFY2(!all.contains(item.section(':', 1) + "\n") && !all.endsWith(item.section(':', 1)),
      qPrintable(item + " found in\n" + all));
  }
}

void qTarnelBaseQTAppTest::renderingCapabilities()
{
  {
    // The machine's own graphics (Mesa under Xvfb) are sufficient: no box.
    qTarnelGUITestModal modal;
    int shown = 0;
    // Counts a box and closes it, so a box nobody expected shows up in the count below and does
    // not leave the test waiting for an answer.
    modal.otherwise([&shown](QDialog*) {
      ++shown;
      return int(QMessageBox::Close);
    });
    QVERIFY(qTarnelApplicationHelper::checkRenderingCapabilities());
    QCOMPARE(shown, 0);
  }
  vtkNew<WeakGraphicsFactory> factory;
  // From here until the call to UnRegisterFactory() the check sees the insufficient graphics.
  vtkObjectFactory::RegisterFactory(factory);
  // Both ways out of the box are tried: after Ignore the check returns true, after Close false.
  for (int answer : { int(QMessageBox::Ignore), int(QMessageBox::Close) })
  {
    qTarnelGUITestModal modal;
    QString title;
    QString details;
    modal.then([&](QDialog* dialog) {
      // If another kind of dialog appears, the cast gives null, the texts stay empty and the
      // comparisons below fail in an orderly way.
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      title = box ? box->windowTitle() : QString();
      details = box ? box->detailedText() : QString();
      return answer;
    });
    QCOMPARE(qTarnelApplicationHelper::checkRenderingCapabilities(), answer == int(QMessageBox::Ignore));
    QCOMPARE(title, QString("Insufficient graphics capability"));
    // The detailed text opens with the address of the help page and closes with the details
    // reported by WeakGraphicsInformation.
    QVERIFY(details.startsWith("See more information and help at:\n" + app()->documentationBaseUrl() +
                               "/user_guide/get_help.html#tarnel-application-does-not-start"));
    QVERIFY(details.endsWith("OpenGL 1.1 (weak test graphics)"));
  }
  // The tests that follow get the machine's own graphics again.
  vtkObjectFactory::UnRegisterFactory(factory);
}

void qTarnelBaseQTAppTest::runAsAdmin()
{
  QCOMPARE(qTarnelApplicationHelper::runAsAdmin("/bin/true"), -1);
}

//-----------------------------------------------------------------------------
// Core modules

void qTarnelBaseQTAppTest::coreModuleFactory()
{
  QCOMPARE(qTarnelCoreModuleFactory::extractModuleName("qTarnelEventBrokerModule"), QString("EventBroker"));
  qTarnelCoreModuleFactory factory;
  factory.registerItems();
  // The key is the shortened class name, not the class name itself.
  QCOMPARE(factory.itemKeys(), QStringList() << "EventBroker");
  qTarnelAbstractCoreModule* module = factory.instantiate("EventBroker");
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Event Broker"));
  QCOMPARE(module->categories(), QStringList() << "Developer Tools");
  QVERIFY(module->helpText().startsWith("Profiling tool for the developers."));
  // The help text closes with the link that the module base class supplies.
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(!module->contributors().isEmpty());
  QVERIFY(!module->acknowledgementText().isEmpty());
  // A second registration of the same key fails quietly.
  factory.registerItems();
  // The key appears once, so registering twice leaves no second entry.
  QCOMPARE(factory.itemKeys(), QStringList() << "EventBroker");
}

void qTarnelBaseQTAppTest::eventBrokerPanel()
{
  // Made directly and not by a factory, so the test passes in the name and the application's logic
  // by hand.
  qTarnelEventBrokerModule module;
  module.setName("EventBroker");
  module.initialize(app()->applicationLogic());
  // The panel works without a module logic.
  QVERIFY(!module.logic());
  qTarnelEventBrokerModuleWidget* panel = dynamic_cast<qTarnelEventBrokerModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  for (const char* name : { "RefreshPushButton", "ResetElapsedTimesPushButton", "ShowElapsedTimesPushButton" })
  {
    // Gives the name of the button in the message, because all passes of the loop share this one
    // line.
    QVERIFY2(panel->findChild<QPushButton*>(name), name);
  }
  QTextEdit* text = panel->findChild<QTextEdit*>("TextEdit");
  QVERIFY(text && text->isReadOnly() && !text->acceptRichText());
  QCOMPARE(panel->windowTitle(), QString("Event Broker"));

  vtkNew<vtkKSDLHierarchyNode> node;
  node->SetName("PrintedNode");
  // The slot is protected, so it is called by name. invokeMethod() returns false when no slot fits
  // the name and the argument type, and a renamed slot therefore fails here.
  QVERIFY(QMetaObject::invokeMethod(panel, "onCurrentObjectChanged", Q_ARG(vtkObject*, node.GetPointer())));
  QVERIFY(text->toPlainText().contains("PrintedNode"));
  QVERIFY(QMetaObject::invokeMethod(panel, "onCurrentObjectChanged", Q_ARG(vtkObject*, nullptr)));
  QVERIFY(text->toPlainText().contains("PrintedNode"));
}

//-----------------------------------------------------------------------------
// Main window

void qTarnelBaseQTAppTest::menus()
{
  qTarnelAppMainWindow window;
  QMenu* file = window.findChild<QMenu*>("FileMenu");
  QVERIFY(file);
  // The empty texts are separators, so the grouping of the entries is checked together with their
  // order.
  QCOMPARE(menuTexts(file), QStringList() << "&Add Data"
                                          << "Recent" << QString() << "Save Data" << QString() << "Close Scene"
                                          << QString() << "E&xit");
  QMenu* view = window.findChild<QMenu*>("ViewMenu");
  // The Extensions settings page enables the manager by default, so its entry
  // shows; the module selector adds its finder.
  QCOMPARE(menuTexts(view).join("|"), (QStringList() << "Layout"
                                                     << "&Toolbars"
                                                     << "&Appearance" << QString() << "Module Finder"
                                                     << "Extensions Manager"
                                                     << "&Error Log"
                                                     << "&Python Console"
                                                     << "Home" << QString())
                                        .join("|"));
  QMenu* toolbars = window.findChild<QMenu*>("WindowToolBarsMenu");
  // These entries are the tool bars the user can switch on and off, in the order of the menu.
  QCOMPARE(menuTexts(toolbars), QStringList() << "Load/Save"
                                              << "Module Selection"
                                              << "Favorite Modules"
                                              << "Layout Selection"
                                              << "Mouse Interaction"
                                              << "Crosshair Selection"
                                              << "Extensions");
  QCOMPARE(menuTexts(window.findChild<QMenu*>("AppearanceMenu")), QStringList() << "Show &Module Panel"
                                                                                << "Show Status Bar" << QString()
                                                                                << "Reset to default");
  QStringList edit = menuTexts(window.findChild<QMenu*>("EditMenu"));
  // Two empty texts can follow each other because menuTexts() keeps each separator and leaves out
  // a hidden entry between them.
  QCOMPARE(edit, QStringList() << "Cut"
                               << "Copy"
                               << "Paste" << QString() << QString() << "Application Settings");
  QVERIFY(!window.findChild<QToolBar*>("UndoRedoToolBar"));
  QVERIFY(!window.findChild<QToolBar*>("LayoutToolBar"));
  // Undo and the layout actions exist as actions even though the two tool bars asked for above do
  // not.
  QVERIFY(window.findChild<QAction*>("EditUndoAction"));
  QVERIFY(window.findChild<QAction*>("ViewLayoutFiveByTwoSliceAction"));
  // The data of a layout action is the number of the layout it sets; layouts() reads the same 3
  // back from the layout manager for Four-Up.
  QCOMPARE(window.findChild<QAction*>("ViewLayoutFourUpAction")->data().toInt(), 3);
  QCOMPARE(window.findChild<QAction*>("ViewLayoutDualMonitorFourUpViewAction")->data().toInt(), 42);
  QVERIFY(window.findChild<QAction*>("ViewExtensionsManagerAction")->isVisible());
  // The error log is made with the window but starts hidden.
  QVERIFY(window.errorLogDockWidget() && window.errorLogDockWidget()->isHidden());
  // The widget shows the application's model and not one of its own, so it also holds entries from
  // before the window was made.
  QCOMPARE(window.errorLogWidget()->errorLogModel(), app()->errorLogModel());
  QCOMPARE(window.moduleSelector()->objectName(), QString("ModuleSelectorToolBar"));
  QCOMPARE(app()->layoutManager(), window.findChild<qTarnelLayoutManager*>());
  // The layout manager is still off because this window has not been shown; layouts() finds it on
  // after show().
  QVERIFY(!app()->layoutManager()->isEnabled());
  QCOMPARE(window.windowTitle(), app()->mainApplicationDisplayName());
  QVERIFY(window.findChild<QLabel*>("LogoLabel"));
  {
    // Switched off on the Extensions settings page: hidden at the next start.
    QSettings* revision = app()->revisionUserSettings();
    // The setting is read while a window is built, which is why a second window is made. It is set
    // back afterwards because init() clears this->settings and not the revision's settings.
    revision->setValue("Extensions/ManagerEnabled", false);
    qTarnelAppMainWindow disabled;
    QVERIFY(!disabled.findChild<QAction*>("ViewExtensionsManagerAction")->isVisible());
    revision->setValue("Extensions/ManagerEnabled", true);
  }
}

void qTarnelBaseQTAppTest::pythonConsoleWindow()
{
  {
    // The Python page's default, which it stores when the settings are built.
    this->settings.setValue("Python/DockableWindow", true);
    // The inner block destroys this window before the second half builds another one with the
    // other setting.
    qTarnelAppMainWindow window;
    QDockWidget* dock = window.findChild<QDockWidget*>("PythonConsoleDockWidget");
    QVERIFY(dock);
    QCOMPARE(dock->widget(), static_cast<QWidget*>(window.pythonConsole()));
    QVERIFY(dock->isHidden());
  }
  // The console is the application's: it outlives the window.
  QVERIFY(app()->pythonConsole());
  // Without the key the console is a window of its own.
  this->settings.remove("Python/DockableWindow");
  // Built only now, since the choice between a docked console and one of its own is made during
  // construction.
  qTarnelAppMainWindow window;
  QVERIFY(!window.findChild<QDockWidget*>("PythonConsoleDockWidget"));
  QCOMPARE(window.pythonConsole()->windowTitle(), QString("Tarnel Python Console"));
  QAction* toggle = nullptr;
  // With no dock widget there is no toggle action to ask for, so the entry is found by its text in
  // the menu.
  for (QAction* action : window.findChild<QMenu*>("ViewMenu")->actions())
  {
    if (action->text() == "&Python Console")
    {
      toggle = action;
    }
  }
  QVERIFY(toggle && toggle->isCheckable());
  // Checking the entry shows the console; the opposite way, from the closed console back to the
  // entry, is tested next.
  toggle->setChecked(true);
  QVERIFY(window.pythonConsole()->isVisible());
  // Closing the console window unchecks the entry.
  window.pythonConsole()->close();
  QVERIFY(!toggle->isChecked());
}

void qTarnelBaseQTAppTest::recentFiles()
{
  QTemporaryDir dir;
  const QString a = dir.filePath("a.nrrd");
  const QString b = dir.filePath("b.nrrd");
  // Only a.nrrd is created. b.nrrd stays missing on purpose, for the check of the disabled entry
  // below.
  QFile(a).open(QIODevice::WriteOnly);
  qTarnelAppMainWindow window;
  QMenu* recent = window.findChild<QMenu*>("RecentlyLoadedMenu");
  // With no file in the list, the menu is either disabled or holds just a separator and Clear
  // History.
  QVERIFY(!recent->isEnabled() || menuTexts(recent) == QStringList() << QString() << "Clear History");
  window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", a }, { "fileType", "VolumeFile" } });
  window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", b }, { "fileType", "VolumeFile" } });
  // The same file named another way moves to the newest place.
  window.addFileToRecentFiles(
    qTarnelIO::IOProperties{ { "fileName", dir.path() + "/./a.nrrd" }, { "fileType", "VolumeFile" } });
  QStringList texts = menuTexts(recent);
  // Two files, a separator and Clear History. Had the second spelling of a.nrrd counted as another
  // file, there would be five.
  QCOMPARE(texts.size(), 4);
  // The newest file comes first and is shown as it was named last, here with the "/./" inside.
  QCOMPARE(texts.at(0), dir.path() + "/./a.nrrd");
  QCOMPARE(texts.at(1), b);
  QVERIFY(recent->isEnabled());
  // A file that does not exist is shown disabled.
  QVERIFY(recent->actions().at(0)->isEnabled());
  QVERIFY(!recent->actions().at(1)->isEnabled());
  // Written to the settings at once, read back by the next window.
  {
    qTarnelAppMainWindow next;
    // The second window finds the same two files, separator and Clear History, although the first
    // one is still open.
    QCOMPARE(menuTexts(next.findChild<QMenu*>("RecentlyLoadedMenu")).size(), 4);
  }
  // Clear History empties the menu at once.
  recent->actions().last()->trigger();
  // The separator and Clear History itself remain; the menu is disabled because no file is left.
  QCOMPARE(menuTexts(recent), QStringList() << QString() << "Clear History");
  QVERIFY(!recent->isEnabled());
}

void qTarnelBaseQTAppTest::recentFilesCount()
{
  qTarnelAppMainWindow window;
  QMenu* recent = window.findChild<QMenu*>("RecentlyLoadedMenu");
  // Without the setting the General page's default of 10 applies.
  for (int i = 0; i < 12; ++i)
  {
    window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", QString("/no/file%1.nrrd").arg(i) } });
  }
  QStringList texts = menuTexts(recent);
  // The 12 is not the number of files added: ten files are kept, and the separator and Clear
  // History make up the rest. The files run from file11 down to file2, and file0 and file1 have
  // dropped out.
  QCOMPARE(texts.size(), 12);
  QCOMPARE(texts.first(), QString("/no/file11.nrrd"));
  QCOMPARE(texts.at(9), QString("/no/file2.nrrd"));
  // With 0 nothing is kept: the next file added is not listed, and the older ones go as well.
  this->settings.setValue("RecentlyLoadedFiles/NumberToKeep", 0);
  window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", QString("/no/last.nrrd") } });
  QCOMPARE(menuTexts(recent), QStringList() << QString() << "Clear History");
  QVERIFY(!recent->isEnabled());
  // An empty file name adds no entry, so the two fixed entries are still all there is.
  window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", QString() } });
  QCOMPARE(menuTexts(recent).size(), 2);
}

void qTarnelBaseQTAppTest::recentFileLoaded()
{
  QTemporaryDir dir;
  const QString volume = dir.filePath("recent.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(volume));
  // A reader for the tests that notes each file it loads in Loads. Registering it gives the file
  // type "VolumeFile" someone to load it.
  qTarnelGUITestStorageReader* reader = new qTarnelGUITestStorageReader("Volume", "VolumeFile",
    "vtkKSDLScalarVolumeNode", "vtkKSDLVolumeArchetypeStorageNode", QStringList() << "Volume (*.nrrd)");
  app()->coreIOManager()->registerIO(reader);
  qTarnelAppMainWindow window;
  window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", volume }, { "fileType", "VolumeFile" } });
  QMenu* recent = window.findChild<QMenu*>("RecentlyLoadedMenu");
  QAction* entry = recent->actions().first();
  QCOMPARE(entry->text(), volume);
  QVERIFY(entry->isEnabled());
  // Counted relative to this value, because the scene is shared with the other tests.
  const int before = app()->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
  entry->trigger();
  // The load has finished by the time trigger() returns, so no waiting is needed.
  QCOMPARE(reader->Loads, QStringList() << volume);
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), before + 1);
  // A file that is gone fails to load and stays in the list.
  QFile::remove(volume);
  // Taken from the menu again, because a loaded file is itself put on the list and the menu may
  // have been filled anew since then.
  entry = recent->actions().first();
  entry->trigger();
  // The count is the same as after the first load, so the failed one added no volume.
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), before + 1);
  QCOMPARE(recent->actions().first()->text(), volume);
  app()->ksdlScene()->Clear(false);
}

void qTarnelBaseQTAppTest::savedFilesInRecent()
{
  qTarnelAppMainWindow window;
  QMenu* recent = window.findChild<QMenu*>("RecentlyLoadedMenu");
  // Emits the manager's signal by hand, so the window's reaction is tested without any file being
  // written.
  emit app()->coreIOManager()->fileSaved(qTarnelIO::IOProperties{ { "fileName", "/data/volume.nrrd" } });
  // A saved volume does not enter the list; there is just the separator and Clear History.
  QCOMPARE(menuTexts(recent).size(), 2);
  emit app()->coreIOManager()->fileSaved(qTarnelIO::IOProperties{ { "fileName", "/data/scene.KSDL" } });
  emit app()->coreIOManager()->fileSaved(qTarnelIO::IOProperties{ { "fileName", "/data/bundle.ksb" } });
  // The scene and the bundle did enter, the newer one first. The ending ".KSDL" is accepted in
  // capitals.
  QCOMPARE(menuTexts(recent).mid(0, 2), QStringList() << "/data/bundle.ksb"
                                                      << "/data/scene.KSDL");
  // The signal carried no file type. The window adds it to the stored properties, from which an
  // entry is loaded later.
  QCOMPARE(recent->actions().at(1)->property("fileParameters").toMap().value("fileType").toString(),
    QString("SceneFile"));
  // A volume that was loaded is listed, unlike the volume saved above.
  emit app()->coreIOManager()->newFileLoaded(
    qTarnelIO::IOProperties{ { "fileName", "/data/loaded.nrrd" }, { "fileType", "VolumeFile" } });
  QCOMPARE(menuTexts(recent).first(), QString("/data/loaded.nrrd"));
}

void qTarnelBaseQTAppTest::layouts()
{
  qTarnelAppMainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  qTarnelLayoutManager* layoutManager = app()->layoutManager();
  // Showing the window has switched the layout manager on.
  QVERIFY(layoutManager->isEnabled());
  // A run that stored no layout shows Four-Up.
  QCOMPARE(layoutManager->layout(), 3);
  QToolButton* button = nullptr;
  // The button has no name to search by, so it is recognized by the menu it opens.
  for (QToolButton* candidate : window.findChildren<QToolButton*>())
  {
    if (candidate->menu() == window.findChild<QMenu*>("LayoutMenu"))
    {
      button = candidate;
    }
  }
  QVERIFY(button);
  // The button shows the layout chosen last as its default action, which a simple click repeats.
  QCOMPARE(button->defaultAction(), window.findChild<QAction*>("ViewLayoutFourUpAction"));

  window.findChild<QAction*>("ViewLayoutOneUpRedSliceAction")->trigger();
  QCOMPARE(layoutManager->layout(), 6);
  QCOMPARE(button->defaultAction(), window.findChild<QAction*>("ViewLayoutOneUpRedSliceAction"));

  window.findChild<QAction*>("ViewLayoutCompare_3_viewersAction")->trigger();
  // A compare layout consists of a layout number and a number of rows: three viewers give layout
  // 12 with three rows in the layout node.
  QCOMPARE(layoutManager->layout(), 12);
  QCOMPARE(layoutManager->layoutLogic()->GetLayoutNode()->GetNumberOfCompareViewRows(), 3);
  // A compare layout leaves the button as it was.
  QCOMPARE(button->defaultAction(), window.findChild<QAction*>("ViewLayoutOneUpRedSliceAction"));

  window.findChild<QAction*>("ViewLayoutCompareGrid_2x2_viewersAction")->trigger();
  QCOMPARE(layoutManager->layout(), 23);
  // The grid carries both numbers, so 2x2 sets two rows and two columns.
  QCOMPARE(layoutManager->layoutLogic()->GetLayoutNode()->GetNumberOfCompareViewRows(), 2);
  QCOMPARE(layoutManager->layoutLogic()->GetLayoutNode()->GetNumberOfCompareViewColumns(), 2);

  // A layout set by other code moves the button too.
  layoutManager->setLayout(3);
  QCOMPARE(button->defaultAction(), window.findChild<QAction*>("ViewLayoutFourUpAction"));
  window.hide();
}

namespace
{
/// The sizes at which a render window drew its scene.
struct RenderSizes
{
  QList<QSize> Sizes;
  // Has the form VTK asks of a callback. The caller can be cast without a check because the
  // observer is added to render windows only, and clientData is the record of the one view it was
  // added for.
  static void Callback(vtkObject* caller, unsigned long, void* clientData, void*)
  {
    // Copied into a QSize at once, since the pointer leads into the render window, whose size can
    // change later.
    const int* size = static_cast<vtkRenderWindow*>(caller)->GetSize();
    static_cast<RenderSizes*>(clientData)->Sizes << QSize(size[0], size[1]);
  }
};
} // namespace

void qTarnelBaseQTAppTest::firstShowDrawsViewsAtFinalSize()
{
  qTarnelAppMainWindow window;
  qTarnelLayoutManager* layoutManager = app()->layoutManager();
  // The views of the layout exist before the window is shown.
  const QList<QWidget*> views = layoutManager->viewWidgets();
  // Four-Up alone needs four views; the list can also contain views of other layouts.
  QVERIFY(views.size() >= 4);
  QList<vtkRenderWindow*> renderWindows;
  // Gets its full length here. The callbacks keep the addresses of its elements, so it must not
  // grow while they are in use.
  QVector<RenderSizes> sizes(views.size());
  QList<vtkSmartPointer<vtkCallbackCommand>> callbacks;
  for (int i = 0; i < views.size(); ++i)
  {
    qKSDLAbstractViewWidget* viewWidget = qobject_cast<qKSDLAbstractViewWidget*>(views[i]);
    QVERIFY(viewWidget);
    ctkVTKAbstractView* view = qobject_cast<ctkVTKAbstractView*>(viewWidget->viewWidget());
    QVERIFY(view && view->renderWindow());
    vtkSmartPointer<vtkCallbackCommand> callback = vtkSmartPointer<vtkCallbackCommand>::New();
    callback->SetCallback(&RenderSizes::Callback);
    callback->SetClientData(&sizes[i]);
    // StartEvent comes at the beginning of a render, so the size read is the one the scene is
    // about to be drawn at.
    view->renderWindow()->AddObserver(vtkCommand::StartEvent, callback);
    renderWindows << view->renderWindow();
    // Kept so that each callback can be removed from its render window at the end.
    callbacks << callback;
  }

  // Laying the views out while the window is shown draws nothing: the views
  // are drawn once the window shows them at their final size.
  window.show();
  for (int i = 0; i < views.size(); ++i)
  {
    // Checked directly after show(), before the test waits on the event loop.
    QVERIFY2(sizes[i].Sizes.isEmpty(), qPrintable(views[i]->objectName()));
  }
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The views of the layout shown (other layouts' views stay hidden).
  int shown = 0;
  for (int i = 0; i < views.size(); ++i)
  {
    if (views[i]->isVisible())
    {
      ++shown;
      // Keeps the event loop running until the view has drawn, or fails after the default time of
      // QTRY.
      QTRY_VERIFY2(!sizes[i].Sizes.isEmpty(), qPrintable(views[i]->objectName()));
    }
  }
  QVERIFY(shown >= 4);
  // Leaves time for a late draw at another size, which the loop below would then find.
  QTest::qWait(100);
  for (int i = 0; i < views.size(); ++i)
  {
    if (!views[i]->isVisible())
    {
      // A view that belongs to another layout must not have drawn at all.
      QVERIFY2(sizes[i].Sizes.isEmpty(), qPrintable(views[i]->objectName()));
      continue;
    }
    // Read after the waiting, when the size has settled; every recorded draw has to match it.
    const int* finalSize = renderWindows[i]->GetSize();
    QVERIFY(finalSize[0] > 0 && finalSize[1] > 0);
    for (const QSize& size : sizes[i].Sizes)
    {
      QCOMPARE(size, QSize(finalSize[0], finalSize[1]));
    }
  }
  for (int i = 0; i < renderWindows.size(); ++i)
  {
    // The window outlives the sizes when this function returns, so the callbacks that point into
    // them have to go first.
    renderWindows[i]->RemoveObserver(callbacks[i]);
  }
  window.hide();
}

namespace
{
void countEvent(vtkObject*, unsigned long, void* clientData, void*)
{
  // The client data must be an int that lives as long as the observer does.
  ++*static_cast<int*>(clientData);
}

/// Counts the paint events of the widgets of one window.
class PaintCounter : public QObject
{
public:
  // The watched window is not owned. The filter itself is installed on the application, so it sees
  // the events of all widgets.
  explicit PaintCounter(QWidget* window)
    : Window(window)
  {
  }
  bool eventFilter(QObject* receiver, QEvent* event) override
  {
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    // The test on window() leaves out other top-level windows, whose paint events pass through the
    // same filter.
    if (event->type() == QEvent::Paint && widget && widget->window() == this->Window)
    {
      ++this->Paints;
    }
    // False lets the event go on to its receiver, so counting changes nothing.
    return false;
  }
  QWidget* Window;
  // Set back by the test between its steps.
  int Paints = 0;
};
} // namespace

void qTarnelBaseQTAppTest::windowTeardownLeavesSceneAlone()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkNew<vtkImageData> image;
  image->SetDimensions(16, 16, 8);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* scalars = static_cast<unsigned char*>(image->GetScalarPointer());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    // The 16 x 16 x 8 = 2048 voxels get the grey values 0 to 250 over and over, so that the slices
    // show a pattern and not one flat colour.
    scalars[i] = static_cast<unsigned char>(i % 251);
  }
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "TeardownVolume"));
  QVERIFY(volume);
  // The node needs image data and display nodes before the slice views have anything to draw from
  // it.
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  // Copied now, because it is compared again after the window has gone.
  const QString volumeID = volume->GetID();

  // On the heap, so that the test decides when the window is destroyed and can look at the scene
  // afterwards.
  auto* window = new qTarnelAppMainWindow;
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QList<vtkSmartPointer<vtkKSDLSliceCompositeNode>> composites;
  vtkCollection* sliceLogics = app()->layoutManager()->ksdlSliceLogics();
  // A missing collection ends the loop at once, and the check on the number of composites below
  // then fails.
  for (int i = 0; sliceLogics && i < sliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* sliceLogic = vtkKSDLSliceLogic::SafeDownCast(sliceLogics->GetItemAsObject(i));
    if (sliceLogic && sliceLogic->GetSliceCompositeNode())
    {
      sliceLogic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
      // The smart pointers keep the composite nodes alive, so they can be examined after the
      // window is deleted.
      composites << sliceLogic->GetSliceCompositeNode();
    }
  }
  QVERIFY(composites.size() >= 3);
  // The views draw the volume before the window goes.
  QTest::qWait(200);

  // The counters are attached only after the views have drawn the volume, so they count what
  // happens during the teardown and nothing earlier.
  int modified = 0;
  int renders = 0;
  vtkNew<vtkCallbackCommand> modifiedCounter;
  modifiedCounter->SetCallback(&countEvent);
  modifiedCounter->SetClientData(&modified);
  for (vtkKSDLSliceCompositeNode* composite : composites)
  {
    composite->AddObserver(vtkCommand::ModifiedEvent, modifiedCounter);
  }
  vtkNew<vtkCallbackCommand> renderCounter;
  renderCounter->SetCallback(&countEvent);
  renderCounter->SetClientData(&renders);
  int views = 0;
  for (QWidget* viewWidget : app()->layoutManager()->viewWidgets())
  {
    qKSDLAbstractViewWidget* abstractView = qobject_cast<qKSDLAbstractViewWidget*>(viewWidget);
    // Either cast can give null, for instance for a view that does not draw with VTK; such views
    // are not counted.
    ctkVTKAbstractView* view = abstractView ? qobject_cast<ctkVTKAbstractView*>(abstractView->viewWidget()) : nullptr;
    if (view && view->renderWindow())
    {
      // All views share one counter, since the test asks for no render at all.
      view->renderWindow()->AddObserver(vtkCommand::StartEvent, renderCounter);
      ++views;
    }
  }
  QVERIFY(views >= 4);

  // Closing the window takes its views away and nothing else: no view draws
  // while it is destroyed and the scene keeps what the views showed.
  delete window;
  QCOMPARE(renders, 0);
  QCOMPARE(modified, 0);
  for (vtkKSDLSliceCompositeNode* composite : composites)
  {
    // Taken off before the ID is reset below, which would raise the modified count itself.
    composite->RemoveObserver(modifiedCounter);
    // The node still refers to the volume, so destroying the slice views did not clear their
    // background.
    QCOMPARE(QString(composite->GetBackgroundVolumeID()), volumeID);
    // Lets go of the volume before it leaves the scene, which the later tests also use.
    composite->SetBackgroundVolumeID(nullptr);
  }
  scene->RemoveNode(volume);
}

void qTarnelBaseQTAppTest::homeModule()
{
  qTarnelAppMainWindow window;
  window.moduleSelector()->selectModule("EventBrokerNotLoaded");
  // No home module is stored in the emptied settings, so Home ends with no module selected.
  window.findChild<QAction*>("ModuleHomeAction")->trigger();
  QCOMPARE(window.moduleSelector()->selectedModule(), QString());
  // Modules ask for a module through the layout manager.
  QSignalSpy selected(app()->layoutManager(), SIGNAL(selectModule(QString)));
  app()->layoutManager()->setCurrentModule("DICOM");
  // The request shows up as a signal of the layout manager, whether or not a module of that name
  // is loaded.
  QCOMPARE(selected.count(), 1);
}

void qTarnelBaseQTAppTest::windowState()
{
  this->settings.setValue("MainWindow/RestoreGeometry", false);
  {
    qTarnelAppMainWindow window;
    window.addFileToRecentFiles(qTarnelIO::IOProperties{ { "fileName", QString("/no/kept.nrrd") } });
    // Without an argument the call obeys RestoreGeometry, here false: geometry, window state and
    // layout are not written, but the recent files are.
    window.saveGUIState();
  }
  QVERIFY(!this->settings.contains("MainWindow/geometry"));
  QVERIFY(!this->settings.contains("MainWindow/windowState"));
  QVERIFY(!this->settings.contains("MainWindow/layout"));
  // QSettings keeps the length of an array under the key "size"; the one file added above is
  // there.
  QCOMPARE(this->settings.value("RecentlyLoadedFiles/RecentFiles/size").toInt(), 1);
  {
    qTarnelAppMainWindow window;
    // With true, the state is written although RestoreGeometry is still false.
    window.saveGUIState(true);
  }
  QVERIFY(this->settings.contains("MainWindow/geometry"));
  // The layout stored is Four-Up, the one shown when the settings hold none.
  QCOMPARE(this->settings.value("MainWindow/layout").toInt(), 3);

  // A fresh install restores the geometry (the Appearance page's default).
  this->settings.remove("MainWindow/RestoreGeometry");
  // Layout and button style are written before the next window is built, because it reads them
  // during construction.
  this->settings.setValue("MainWindow/layout", 6);
  this->settings.setValue("MainWindow/ShowToolButtonText", true);
  qTarnelAppMainWindow window;
  QCOMPARE(app()->layoutManager()->layout(), 6);
  // With ShowToolButtonText on, the text stands under the icon.
  QCOMPARE(window.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  // Resetting the tool bars brings back the state of construction.
  window.findChild<QToolBar*>("MainToolBar")->hide();
  // The bar was hidden through its own method just before, and the reset has to bring it back.
  window.findChild<QAction*>("WindowToolbarsResetToDefaultAction")->trigger();
  QVERIFY(!window.findChild<QToolBar*>("MainToolBar")->isHidden());
}

void qTarnelBaseQTAppTest::errorLogHighlight()
{
  qTarnelAppMainWindow window;
  QAction* toggle = window.errorLogDockWidget()->toggleViewAction();
  // The window starts with the normal icon (whatever was logged before).
  QVERIFY(QMetaObject::invokeMethod(window.errorLogWidget(), "userViewed"));
  // An icon's cache key changes when another icon is set, so a change can be seen without
  // comparing pixels.
  const qint64 before = toggle->icon().cacheKey();
  // Information does not highlight; a warning does.
  QVERIFY(QMetaObject::invokeMethod(app()->errorLogModel(), "entryAdded",
    Q_ARG(ctkErrorLogLevel::LogLevel, ctkErrorLogLevel::Info)));
  QCOMPARE(toggle->icon().cacheKey(), before);
  // The model's signal is emitted by name, so the window's reaction is tested without logging a
  // real message.
  QVERIFY(QMetaObject::invokeMethod(app()->errorLogModel(), "entryAdded",
    Q_ARG(ctkErrorLogLevel::LogLevel, ctkErrorLogLevel::Warning)));
  QVERIFY(toggle->icon().cacheKey() != before);
  // Kept to show below that opening the log changes the icon once more.
  const qint64 highlighted = toggle->icon().cacheKey();
  toggle->trigger();
  QVERIFY(!window.errorLogDockWidget()->isHidden());
  // Looking at the log counts as having seen the warning, which ends the highlight.
  QVERIFY(toggle->icon().cacheKey() != highlighted);
  // Hides the log again.
  toggle->trigger();
}

void qTarnelBaseQTAppTest::sceneModifications()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  TestWindow window;
  // The method under test belongs to the private part, which TestWindow hands out.
  qTarnelMainWindowPrivate* d = window.privatePart();
  scene->Clear(false);
  QString details;
  // Just after clearing there is nothing to report, so the answer is false and the text stays
  // empty.
  QVERIFY(!d->isSceneContentModifiedSinceRead(details));
  QVERIFY(details.isEmpty());
  vtkNew<vtkKSDLHierarchyNode> node;
  // Named, because the report lists each changed node by name and ID.
  node->SetName("ChangedParameters");
  scene->AddNode(node);
  QVERIFY(d->isSceneContentModifiedSinceRead(details));
  QVERIFY2(details.startsWith("Modifications in the scene file:\n"), qPrintable(details));
  // One line for each node, in the form "- name (ID)".
  QVERIFY(details.contains(QString("- ChangedParameters (%1)\n").arg(node->GetID())));
  // A node that has no data file counts as a change of the scene file only, so the second heading
  // is missing.
  QVERIFY(!details.contains("Modifications in data files:"));
  scene->RemoveNode(node);
  scene->Clear(false);
}

void qTarnelBaseQTAppTest::saveToBundleAndDirectory()
{
  qTarnelAppMainWindow window;
  QTemporaryDir dir;
  // The writer is shared by all tests; without this the counts below would depend on what ran
  // before.
  this->SceneWriter->Saves.clear();
  {
    qTarnelGUITestModal modal;
    // The answer has to be in place before trigger(), which returns only after the dialog has been
    // dealt with.
    modal.then([&dir](QDialog* dialog) {
      QFileDialog* fileDialog = qobject_cast<QFileDialog*>(dialog);
      fileDialog->selectFile(dir.filePath("scene.KSB"));
      return int(QDialog::Accepted);
    });
    window.findChild<QAction*>("TDBSaveToKSBAction")->trigger();
  }
  QCOMPARE(this->SceneWriter->Saves.size(), 1);
  // The ending ".KSB" in capitals is not taken for the bundle ending, so ".ksb" is added to the
  // name as typed.
  QCOMPARE(this->SceneWriter->Saves.first().value("fileName").toString(), dir.filePath("scene.KSB.ksb"));
  {
    // Cancelled: nothing is saved.
    qTarnelGUITestModal modal;
    modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
    window.findChild<QAction*>("TDBSaveToKSBAction")->trigger();
  }
  // Still the one save from before.
  QCOMPARE(this->SceneWriter->Saves.size(), 1);

  // Into an empty folder: saved with a screen shot.
  const QString empty = dir.filePath("empty");
  QDir().mkpath(empty);
  {
    qTarnelGUITestModal modal;
    modal.then([&empty](QDialog* dialog) {
      // Going to the folder and then selecting it makes the folder itself the choice, not a file
      // in it.
      qobject_cast<QFileDialog*>(dialog)->setDirectory(empty);
      qobject_cast<QFileDialog*>(dialog)->selectFile(empty);
      return int(QDialog::Accepted);
    });
    window.findChild<QAction*>("TDBSaveToDirectoryAction")->trigger();
  }
  QCOMPARE(this->SceneWriter->Saves.size(), 2);
  // Compared as QFileInfo, so two spellings of the same folder count as equal.
  QCOMPARE(QFileInfo(this->SceneWriter->Saves.last().value("fileName").toString()), QFileInfo(empty));
  // The save carries a picture of the views among its properties.
  QVERIFY(this->SceneWriter->Saves.last().contains("screenShot"));

  // Into a folder that holds files: asked first, nothing saved on Cancel.
  QVERIFY(QDir().mkpath(dir.filePath("full")));
  QFile kept(dir.filePath("full/data.nrrd"));
  // Opening for writing creates the file, which is enough to make the folder non-empty.
  QVERIFY(kept.open(QIODevice::WriteOnly));
  kept.close();
  const QString full = dir.filePath("full");
  QString question;
  {
    qTarnelGUITestModal modal;
    // Two answers are lined up for one trigger(): the first is for the folder dialog, the second
    // for the question that follows it.
    modal.then([&full](QDialog* dialog) {
      qobject_cast<QFileDialog*>(dialog)->setDirectory(full);
      qobject_cast<QFileDialog*>(dialog)->selectFile(full);
      return int(QDialog::Accepted);
    });
    modal.then([&question](QDialog* dialog) {
      question = qobject_cast<QMessageBox*>(dialog)->text();
      return int(QMessageBox::Cancel);
    });
    window.findChild<QAction*>("TDBSaveToDirectoryAction")->trigger();
  }
  QVERIFY2(question.contains("is not empty"), qPrintable(question));
  // Cancel leaves the number of saves where it was.
  QCOMPARE(this->SceneWriter->Saves.size(), 2);
}

void qTarnelBaseQTAppTest::closeConfirmation()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  scene->Clear(false);
  vtkNew<vtkKSDLHierarchyNode> node;
  // The added node makes the scene a modified one, which is what brings up the question on
  // closing.
  scene->AddNode(node);
  {
    qTarnelAppMainWindow window;
    window.show();
    int asked = 0;
    qTarnelGUITestModal modal;
    modal.then([&asked, &window](QDialog* dialog) {
      ++asked;
      // A second close request while the box is open asks nothing more.
      QCloseEvent again;
      // Sent straight to the window while its box is open. Were it to open another box, the count
      // of questions below would not stay at one.
      QApplication::sendEvent(&window, &again);
      // click() returns a handler. It is called here with the dialog, and its result becomes the
      // answer of this one.
      return qTarnelGUITestModal::click("Cancel exit")(dialog);
    });
    window.close();
    // Cancelling keeps the window open after exactly one question.
    QCOMPARE(asked, 1);
    QVERIFY(window.isVisible());
    modal.then(qTarnelGUITestModal::click("Exit (discard modifications)"));
    // The second choice throws the changes away, so close() succeeds.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
  }
  scene->RemoveNode(node);
  scene->Clear(false);
  {
    // An unchanged scene with the exit question switched off closes at once.
    this->settings.setValue("MainWindow/DontConfirmExit", int(QMessageBox::Ok));
    qTarnelAppMainWindow window;
    window.show();
    qTarnelGUITestModal modal;
    int asked = 0;
    modal.otherwise([&asked](QDialog*) {
      ++asked;
      return int(QDialog::Rejected);
    });
    // No question comes: the scene was cleared after the first part, and the stored answer covers
    // the exit question.
    QVERIFY(window.close());
    QCOMPARE(asked, 0);
  }
  // Runs the event loop briefly, so that calls and deletions queued by the closed windows are done
  // before the next test begins.
  QTest::qWait(10);
}

void qTarnelBaseQTAppTest::consoleInputKeptOutOfLogFile()
{
  qTarnelAppMainWindow window;
  ctkErrorLogModel* model = qobject_cast<ctkErrorLogModel*>(app()->errorLogModel());
  QVERIFY(model);
  const QString secret = "password = 'typed-in-console-4711'";
  // The slot is called by name, as if the console had reported a typed line.
  QVERIFY(QMetaObject::invokeMethod(&window, "onPythonConsoleUserInput", Q_ARG(QString, secret)));
  bool inModel = false;
  // Searches the whole model, as other messages can stand before or after this one.
  for (int row = 0; row < model->logEntryCount(); ++row)
  {
    inModel = inModel || model->logEntryDescription(row) == "Python console user input: " + secret;
  }
  QVERIFY(inModel);
  QFile logFile(app()->currentLogFile());
  if (logFile.open(QIODevice::ReadOnly))
  {
    // The line shows in the model, but its text must not have reached the file on disk.
    QVERIFY(!logFile.readAll().contains("typed-in-console-4711"));
  }
}

void qTarnelBaseQTAppTest::modulePanelTitleBar()
{
  qTarnelAppMainWindow window;
  window.show();
  QDockWidget* dock = window.findChild<QDockWidget*>("PanelDockWidget");
  QWidget* titleBar = dock->titleBarWidget();
  QVERIFY(titleBar && titleBar->findChild<QLabel*>("LogoLabel"));
  // Children come in the order of their creation, so the float button is at 0 and the close button
  // at 1.
  QList<QPushButton*> buttons = titleBar->findChildren<QPushButton*>();
  QCOMPARE(buttons.size(), 2);
  QVERIFY(!dock->isFloating());
  buttons.at(0)->click();
  QVERIFY(dock->isFloating());
  // The same button docks the panel again, since it flips the current state.
  buttons.at(0)->click();
  QVERIFY(!dock->isFloating());
  buttons.at(1)->click();
  QVERIFY(dock->isHidden());
  // The Appearance menu's entry shows it again.
  dock->toggleViewAction()->trigger();
  QVERIFY(!dock->isHidden());
}

namespace
{
/// Counts what reaches the widgets of a window: the paints of each widget
/// with the region painted (in the window's coordinates) and the window's
/// update requests (one per pass that paints and flushes it).
class RepaintCounter : public QObject
{
public:
  explicit RepaintCounter(QWidget* window)
    : Window(window)
  {
  }
  QWidget* Window;
  // Counts by widget, so a test can ask for the paints of one label; a widget that was never
  // painted gives 0.
  QHash<QWidget*, int> Paints;
  // The union of all painted areas since the last clear().
  QRegion Painted;
  int UpdateRequests = 0;
  void clear()
  {
    this->Paints.clear();
    this->Painted = QRegion();
    this->UpdateRequests = 0;
  }
  bool eventFilter(QObject* object, QEvent* event) override
  {
    QWidget* widget = qobject_cast<QWidget*>(object);
    if (widget && event->type() == QEvent::Paint && widget->window() == this->Window)
    {
      ++this->Paints[widget];
      // The event gives the region in the widget's own coordinates. Shifting it by the widget's
      // position in the window makes the regions of different widgets comparable.
      this->Painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(this->Window, QPoint()));
    }
    else if (object == this->Window && event->type() == QEvent::UpdateRequest)
    {
      // Only the window's own request is counted, which is why the receiver is compared with the
      // window.
      ++this->UpdateRequests;
    }
    // The event continues to its receiver.
    return false;
  }
};

/// Counts the renders of a view.
void countRender(vtkObject*, unsigned long, void* clientData, void*)
{
  // The client data is the int that the test resets between its steps.
  ++*static_cast<int*>(clientData);
}
} // namespace

void qTarnelBaseQTAppTest::modulePanelRepaintComposesNoViews_data()
{
  QTest::addColumn<bool>("floatedFirst");
  // Both rows make the same checks; the second first sends the panel through a floating state.
  QTest::newRow("docked") << false;
  QTest::newRow("floated and docked again") << true;
}

void qTarnelBaseQTAppTest::modulePanelRepaintComposesNoViews()
{
  QFETCH(bool, floatedFirst);
  qTarnelAppMainWindow window;
  window.resize(1000, 700);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QDockWidget* dock = window.findChild<QDockWidget*>("PanelDockWidget");
  QVERIFY(dock && dock->isVisible());
  if (floatedFirst)
  {
    // Floating turns the panel into a top-level window and docking brings it back, which can give
    // it a different native window. The checks have to hold after that as well.
    dock->setFloating(true);
    QTest::qWait(50);
    dock->setFloating(false);
    QTRY_VERIFY(!dock->isFloating() && dock->isVisible());
  }
  QList<QOpenGLWidget*> views;
  for (QOpenGLWidget* view : window.findChildren<QOpenGLWidget*>())
  {
    // Views of layouts that are not shown are left out.
    if (view->isVisible())
    {
      views << view;
    }
  }
  QVERIFY(views.size() >= 4);
  int renders = 0;
  // Each render window is kept with the number that AddObserver() returned, which is needed to
  // remove the observer at the end.
  QList<QPair<vtkRenderWindow*, unsigned long>> observers;
  vtkNew<vtkCallbackCommand> renderCounter;
  renderCounter->SetCallback(countRender);
  renderCounter->SetClientData(&renders);
  for (QWidget* viewWidget : app()->layoutManager()->viewWidgets())
  {
    qKSDLAbstractViewWidget* widget = qobject_cast<qKSDLAbstractViewWidget*>(viewWidget);
    ctkVTKAbstractView* view = widget ? qobject_cast<ctkVTKAbstractView*>(widget->viewWidget()) : nullptr;
    if (view && view->renderWindow())
    {
      observers << qMakePair(view->renderWindow(),
        view->renderWindow()->AddObserver(vtkCommand::StartEvent, renderCounter));
    }
  }
  QVERIFY(observers.size() >= 4);
  // Every composition of the main window composes all its views.
  QSignalSpy compositions(views.first(), &QOpenGLWidget::aboutToCompose);
  // Labels of a fixed size, whose new texts lay nothing out again (as a
  // renamed row of a tree).
  QLabel* inPanel = new QLabel("-", dock->widget());
  inPanel->setFixedSize(120, 20);
  // Placed by hand, because the label is in no layout of the panel.
  inPanel->move(4, 4);
  inPanel->show();
  QLabel* inStatusBar = new QLabel("-", window.statusBar());
  inStatusBar->setFixedSize(120, 20);
  inStatusBar->move(4, 2);
  inStatusBar->show();
  // The first composition must be over before quiet can be measured; the long limit is for a slow
  // machine.
  QTRY_VERIFY_WITH_TIMEOUT(compositions.count() > 0, 20000);
  RepaintCounter counter(&window);
  // Installed on the application, so that it sees the paint events of all widgets of the window.
  qApp->installEventFilter(&counter);
  // Let the window settle: no pass of its own for a while (a loaded machine
  // may still be laying out or drawing the first frames).
  for (int quiet = 0, tries = 0; quiet < 3 && tries < 100; ++tries)
  {
    counter.clear();
    compositions.clear();
    QTest::qWait(100);
    // Three waits of 100 ms in a row must pass without an update or a composition; any activity
    // starts the count again. After 100 tries, about ten seconds, the test goes on regardless.
    quiet = counter.UpdateRequests == 0 && compositions.count() == 0 ? quiet + 1 : 0;
  }

  // A change in the panel is painted and flushed once, over its own
  // rectangle, to the panel's window: no composition of the main window, no
  // view drawn again.
  counter.clear();
  compositions.clear();
  renders = 0;
  inPanel->setText("renamed");
  // Waits until the label has been painted. The wait after it gives a second, unwanted paint the
  // chance to appear, and the count is then compared once more.
  QTRY_COMPARE_WITH_TIMEOUT(counter.Paints.value(inPanel), 1, 20000);
  QTest::qWait(100);
  QVERIFY(counter.UpdateRequests >= 1);
  QCOMPARE(counter.Paints.value(inPanel), 1);
  // In the coordinates of the window, the same ones in which the counter collects the painted
  // area.
  const QRect panelRect(inPanel->mapTo(&window, QPoint()), inPanel->size());
  QVERIFY(QRegion(panelRect).contains(counter.Painted.boundingRect()));
  QCOMPARE(compositions.count(), 0);
  // The views keep the pictures they have; none renders its scene for a label in the panel.
  QCOMPARE(renders, 0);

  // A change elsewhere in the main window is composed with the views (once),
  // which draws none of them again.
  counter.clear();
  compositions.clear();
  inStatusBar->setText("changed");
  QTRY_COMPARE_WITH_TIMEOUT(counter.Paints.value(inStatusBar), 1, 20000);
  QTest::qWait(100);
  QVERIFY(counter.UpdateRequests >= 1);
  // The status bar shares the main window with the views, so here a composition is required,
  // unlike above.
  QVERIFY(compositions.count() >= 1);
  QCOMPARE(renders, 0);

  // That is, the panel has a window of its own; the views stay in the main window's
  // composition, as do the central widget and every other part of it.
  QVERIFY(dock->internalWinId());
  // Of the main window's format (the same visual, also after floating): the
  // panel is flushed from the main window's backing store.
  QCOMPARE(dock->windowHandle()->format().alphaBufferSize(), window.windowHandle()->format().alphaBufferSize());
  // internalWinId() reports a native window without making one, where winId() would create it and
  // spoil the check.
  QVERIFY(!window.centralWidget()->internalWinId());
  for (QWidget* child : window.findChildren<QWidget*>())
  {
    // Menus, dialogs and other top-level widgets always may have a native window, so isWindow()
    // leaves them out. Among the rest, only the module panel may have one.
    if (child->internalWinId() && !child->isWindow())
    {
      QCOMPARE(child, static_cast<QWidget*>(dock));
    }
  }

  // Stops the counting before the observers are taken off and the window goes.
  qApp->removeEventFilter(&counter);
  for (const auto& observer : observers)
  {
    // The counter's int is a local variable, and the render windows live on until the window is
    // destroyed.
    observer.first->RemoveObserver(observer.second);
  }
}

namespace
{
/// An OpenGL widget that fills itself with one colour.
class FilledOpenGLWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
  using QOpenGLWidget::QOpenGLWidget;
  // Lets the test tell a widget that has not painted yet from one whose picture does not reach the
  // screen.
  int Paints = 0;

protected:
  // The GL functions can be looked up only while a context is current, which Qt ensures for this
  // method.
  void initializeGL() override { this->initializeOpenGLFunctions(); }
  void paintGL() override
  {
    // In steps of 255 this is 51, 153 and 102, the colour that the test looks for on the screen.
    this->glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    this->glClear(GL_COLOR_BUFFER_BIT);
    ++this->Paints;
  }
};

/// The colour the screen shows at the centre of \a widget.
QColor shownAtCentre(QWidget* widget)
{
  // Reads one pixel from the screen and not from the widget, so it sees the result after the
  // window has been composed.
  const QPoint centre = widget->mapToGlobal(widget->rect().center());
  return widget->screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
}
} // namespace

void qTarnelBaseQTAppTest::openGLWidgetsShownBesideAndInModulePanel()
{
  qTarnelAppMainWindow window;
  window.resize(1000, 700);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QDockWidget* dock = window.findChild<QDockWidget*>("PanelDockWidget");
  QVERIFY(dock && dock->internalWinId());
  // An OpenGL widget in the panel's window (as a module's transfer function
  // view) is composed there and shown.
  FilledOpenGLWidget* inPanel = new FilledOpenGLWidget(dock->widget());
  inPanel->setFixedSize(60, 40);
  inPanel->move(8, 8);
  inPanel->show();
  // First the widget has to paint at all; only then does the next line wait for the colour to
  // appear on the screen.
  QTRY_VERIFY_WITH_TIMEOUT(inPanel->Paints > 0, 20000);
  QTRY_COMPARE_WITH_TIMEOUT(shownAtCentre(inPanel), QColor(51, 153, 102), 30000);
  // The views beside the panel show what they drew (the 3D view's
  // background is not black).
  QTest::qWait(200);
  int compared = 0;
  for (QOpenGLWidget* view : window.findChildren<QOpenGLWidget*>())
  {
    // Skips the widget checked above, hidden views and anything else inside the panel.
    if (view == inPanel || !view->isVisible() || dock->isAncestorOf(view))
    {
      continue;
    }
    // What the view itself drew, apart from how the window shows it; the screen has to match it.
    const QImage drawn = view->grabFramebuffer();
    const QColor centre = drawn.pixelColor(drawn.rect().center());
    // Black is skipped because a view that is not shown could look black on the screen too, and a
    // match would prove nothing.
    if (centre != QColor(Qt::black))
    {
      QTRY_COMPARE_WITH_TIMEOUT(shownAtCentre(view), centre, 20000);
      ++compared;
    }
  }
  // Without this, the test would pass if all views had been skipped.
  QVERIFY(compared > 0);
}

void qTarnelBaseQTAppTest::closeScene()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  scene->Clear(false);
  vtkNew<vtkKSDLHierarchyNode> node;
  scene->AddNode(node);
  // An address to lose: closing the scene has to empty it again.
  scene->SetURL("/data/some.ksdl");
  this->settings.setValue("MainWindow/DontConfirmSceneClose", 0);
  qTarnelAppMainWindow window;
  // The question was switched off with the answer "close": the scene goes,
  // its singletons stay.
  const int singletons = scene->GetNumberOfNodesByClass("vtkKSDLLayoutNode");
  window.findChild<QAction*>("FileCloseSceneAction")->trigger();
  // The test still holds the node, so its ID can be read after the scene has let go of it. The
  // second half allows for another node that has taken the same ID.
  QVERIFY(!scene->GetNodeByID(node->GetID()) || node->GetScene() != scene);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLLayoutNode"), singletons);
  QCOMPARE(QString(scene->GetURL()), QString());
  QCOMPARE(app()->coreIOManager()->defaultSceneFileType(), QString("KSDL Scene (.ksdl)"));
}

void qTarnelBaseQTAppTest::closeSceneAfterLoad()
{
  QTemporaryDir dir;
  const QString volume = dir.filePath("loaded.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(volume));
  // Registers a reader for "VolumeFile", so that loadNodes() below can bring in the volume.
  app()->coreIOManager()->registerIO(new qTarnelGUITestStorageReader("Volume", "VolumeFile", "vtkKSDLScalarVolumeNode",
    "vtkKSDLVolumeArchetypeStorageNode", QStringList() << "Volume (*.nrrd)"));
  vtkKSDLScene* scene = app()->ksdlScene();
  scene->Clear(false);
  // With no stored answer the question is really asked.
  this->settings.remove("MainWindow/DontConfirmSceneClose");
  qTarnelAppMainWindow window;
  QAction* closeAction = window.findChild<QAction*>("FileCloseSceneAction");
  int asked = 0;
  qTarnelGUITestModal modal;
  // Counts each question and answers Cancel, so that no box stays open.
  modal.otherwise([&asked](QDialog*) {
    ++asked;
    return int(QMessageBox::Cancel);
  });

  // A new scene, with the subject hierarchy made for it: it closes without
  // a question.
  closeAction->trigger();
  QCOMPARE(asked, 0);

  // A volume loaded: the scene holds what no scene file holds yet, so the
  // question comes, and Cancel keeps the scene.
  QVERIFY(app()->coreIOManager()->loadNodes("VolumeFile", { { "fileName", volume } }));
  // Makes sure that there is something to lose before the scene is closed.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), 1);
  closeAction->trigger();
  QCOMPARE(asked, 1);
  // After Cancel the volume is still there.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), 1);
  scene->Clear(false);
}

namespace
{
/// Records the key presses and releases it receives.
class KeyRecorder : public QLineEdit
{
public:
  QStringList Keys;
  bool event(QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    {
      QKeyEvent* key = static_cast<QKeyEvent*>(event);
      // One text for each event, for example "press:C:ctrl". Any other modifier, or several at
      // once, gives "other" and fails the comparison.
      this->Keys << QString("%1:%2:%3")
                      .arg(event->type() == QEvent::KeyPress ? "press" : "release")
                      .arg(QKeySequence(key->key()).toString())
                      .arg(key->modifiers() == Qt::ControlModifier ? "ctrl" : "other");
      // The event ends here, so the line edit does not copy or paste by itself.
      return true;
    }
    return QLineEdit::event(event);
  }
};
} // namespace

void qTarnelBaseQTAppTest::editShortcuts()
{
  qTarnelAppMainWindow window;
  KeyRecorder* recorder = new KeyRecorder;
  // The window takes ownership of the recorder, which replaces the views in its centre.
  window.setCentralWidget(recorder);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // No window manager under Xvfb: the window is made active here.
  QApplication::setActiveWindow(&window);
  recorder->setFocus();
  // The keys go to the widget with the focus, so the test waits until the focus has arrived.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(recorder));
  // Copy and Paste are passed on as key strokes: each trigger has to give one press and one
  // release with Ctrl held down.
  window.findChild<QAction*>("CopyAction")->trigger();
  window.findChild<QAction*>("PasteAction")->trigger();
  QTRY_COMPARE(recorder->Keys, QStringList() << "press:C:ctrl"
                                             << "release:C:ctrl"
                                             << "press:V:ctrl"
                                             << "release:V:ctrl");
  // Limits the shortcut to the widget the action belongs to and its children.
  QCOMPARE(window.findChild<QAction*>("CutAction")->shortcutContext(), Qt::WidgetWithChildrenShortcut);
}

void qTarnelBaseQTAppTest::disclaimer()
{
  // Outside testing mode the first show thanks the user, once the event
  // loop runs; the answer stored under its key skips the box itself.
  this->settings.setValue("MainWindow/DontShowDisclaimerMessage", int(QMessageBox::Ok));
  // The application was started with --testing, which suppresses the box. The attribute is off
  // only while the window is built and first shown.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, false);
  qTarnelAppMainWindow window;
  QSignalSpy shown(&window, SIGNAL(initialWindowShown()));
  window.show();
  // Switched on again before the first check, since a failed check leaves the function at once and
  // would keep it off for the later tests.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, true);
  QCOMPARE(shown.count(), 1);
  // The box is already a child of the window here, before the event loop has had a chance to run
  // it.
  ctkMessageBox* box = window.findChild<ctkMessageBox*>();
  QVERIFY(box);
  QVERIFY(box->text().startsWith("Thank you for using " + app()->mainApplicationDisplayName() + " "));
  QVERIFY(box->text().endsWith("This software is not intended for clinical use."));
  QCOMPARE(box->dontShowAgainSettingsKey(), QString("MainWindow/DontShowDisclaimerMessage"));
  // Lets the waiting box take its stored answer while the window still exists.
  QTest::qWait(20);
  // A second show thanks nobody.
  window.hide();
  window.show();
  // The count stays at one, as the signal is for the first show only.
  QCOMPARE(shown.count(), 1);
  {
    // In testing mode there is none.
    qTarnelAppMainWindow testingWindow;
    testingWindow.show();
    QVERIFY(!testingWindow.findChild<ctkMessageBox*>());
  }
}

void qTarnelBaseQTAppTest::eventLogger()
{
  // The other tests may leave top-level widgets behind, so the number is compared with this start
  // value.
  const int before = QApplication::topLevelWidgets().size();
  qTarnelApplicationHelper::showKSDLEventLoggerWidget();
  qTarnelApplicationHelper::showKSDLEventLoggerWidget();
  QWidget* logger = nullptr;
  int loggers = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    // Recognized by the name of the class, whose header is not included here.
    if (QString(widget->metaObject()->className()) == "qKSDLEventLoggerWidget" && widget->isVisible())
    {
      logger = widget;
      ++loggers;
    }
  }
  // Each call opens a logger of its own; a second call does not bring back the first.
  QCOMPARE(loggers, 2);
  QVERIFY(QApplication::topLevelWidgets().size() >= before + 2);
  QVERIFY(logger->testAttribute(Qt::WA_DeleteOnClose));
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (QString(widget->metaObject()->className()) == "qKSDLEventLoggerWidget")
    {
      // The widget deletes itself later, from the event loop, so the pointers in this list remain
      // valid until the loop ends.
      widget->close();
    }
  }
}

void qTarnelBaseQTAppTest::favoriteModules()
{
  // Stored before the window is built, so that the window starts with this list.
  this->settings.setValue("Modules/FavoriteModules", QStringList() << "FavoriteA"
                                                                   << "FavoriteB"
                                                                   << "FavoriteC");
  qTarnelAppMainWindow window;
  QToolBar* favorites = window.findChild<QToolBar*>("ModuleToolBar");
  qTarnelModuleFactoryManager* manager = app()->moduleManager()->factoryManager();
  FavoriteModuleFactory* factory = new FavoriteModuleFactory;
  manager->registerFactory(factory);
  // Loading works with registered names, so the factory and its modules must be registered before
  // loadModules().
  manager->registerModules();
  // Loaded in another order than the favourites list: the bar follows the
  // list.
  QVERIFY(manager->loadModules(QStringList() << "FavoriteC"
                                             << "FavoriteA"
                                             << "FavoriteB"));
  // Reads the bar anew at each call; the data of each button is the name of its module.
  auto names = [favorites]() {
    QStringList list;
    for (QAction* action : favorites->actions())
    {
      list << action->data().toString();
    }
    return list;
  };
  QCOMPARE(names(), QStringList() << "FavoriteA"
                                  << "FavoriteB"
                                  << "FavoriteC");
  // Unloading the current module leaves it and removes its button.
  window.moduleSelector()->selectModule("FavoriteB");
  QCOMPARE(window.moduleSelector()->selectedModule(), QString("FavoriteB"));
  manager->unloadModule("FavoriteB");
  // The selector falls back to no module instead of keeping the name of one that is gone.
  QCOMPARE(window.moduleSelector()->selectedModule(), QString());
  QCOMPARE(names(), QStringList() << "FavoriteA"
                                  << "FavoriteC");
  // A new list of favourites rebuilds the bar.
  this->settings.setValue("Modules/FavoriteModules", QStringList() << "FavoriteC"
                                                                   << "FavoriteA");
  // Writing the setting sends no signal, so the slot is called by hand.
  window.on_FavoriteModulesChanged();
  QCOMPARE(names(), QStringList() << "FavoriteC"
                                  << "FavoriteA");
  // The modules go before the factory that made them is unregistered.
  manager->unloadModule("FavoriteA");
  manager->unloadModule("FavoriteC");
  manager->unregisterFactory(factory);
}

//-----------------------------------------------------------------------------
// Application main window and its dialogs

void qTarnelBaseQTAppTest::helpMenu()
{
  qTarnelAppMainWindow window;
  QMenu* help = window.findChild<QMenu*>("HelpMenu");
  // The empty texts mark the groups, and the last entry carries the display name in place of the
  // %1.
  QCOMPARE(menuTexts(help), QStringList()
                              << "Documentation"
                              << "Quick Start"
                              << "Get Help"
                              << "User Interface" << QString() << "&Keyboard Shortcuts Reference"
                              << "Browse Tutorials" << QString() << "Visit the Tarnel Forum"
                              << "Join Us on LinkedIn"
                              << "Search Feature Requests"
                              << "Report a Bug" << QString() << "View License"
                              << "How to Cite"
                              << "Tarnel Publications"
                              << "Acknowledgments" << QString() << "About " + app()->mainApplicationDisplayName());
  UrlRecorder recorder;
  for (const char* scheme : { "http", "https", "file" })
  {
    // The recorder takes over every scheme the addresses may have, so no browser starts during the
    // test.
    QDesktopServices::setUrlHandler(scheme, &recorder, "handle");
  }
  window.findChild<QAction*>("HelpQuickStartAction")->trigger();
  window.findChild<QAction*>("HelpGetHelpAction")->trigger();
  window.findChild<QAction*>("HelpSearchFeatureRequestsAction")->trigger();
  window.findChild<QAction*>("HelpViewLicenseAction")->trigger();
  for (const char* scheme : { "http", "https", "file" })
  {
    // Given back before the checks, because a failed check ends the function and the handler would
    // point to a recorder that no longer exists.
    QDesktopServices::unsetUrlHandler(scheme);
  }
  // Each entry runs its slot once.
  QCOMPARE(recorder.Urls.size(), 4);
  const QString base = app()->documentationBaseUrl();
  // The base address and the path are simply joined, and the part after "#" has to survive.
  QCOMPARE(recorder.Urls.at(0).toString(), base + "/user_guide/getting_started.html#quick-start");
  QCOMPARE(recorder.Urls.at(1).toString(), base + "/user_guide/get_help.html");
  // Only the end of the path is compared, so the host is left open.
  QVERIFY(recorder.Urls.at(2).path().endsWith("/c/support/feature-requests/9"));
  QVERIFY(recorder.Urls.at(3).path().endsWith("/Tarnel/Tarnel/blob/main/License.txt"));

  // The shortcut reference lists the window's actions.
  qTarnelGUITestModal modal;
  int shortcutRows = 0;
  modal.then([&shortcutRows](QDialog* dialog) {
    // Counts all objects in the dialog, not rows; it shows just that the dialog opened with
    // contents.
    shortcutRows = dialog->findChildren<QObject*>().size();
    return int(QDialog::Accepted);
  });
  window.findChild<QAction*>("HelpKeyboardShortcutsAction")->trigger();
  QVERIFY(shortcutRows > 0);
}

void qTarnelBaseQTAppTest::aboutDialog()
{
  qTarnelAboutDialog dialog;
  QCOMPARE(dialog.windowTitle(), "About " + app()->mainApplicationDisplayName());
  // Read as plain text, so the markup of the credits does not matter.
  const QString credits = dialog.findChild<QTextBrowser*>("CreditsTextBrowser")->toPlainText();
  QVERIFY(credits.startsWith(app()->mainApplicationDisplayName()));
  // The version is followed by " r" with the revision and " / " with the revision of the
  // repository.
  QVERIFY2(credits.contains(
             QCoreApplication::applicationVersion() + " r" + app()->revision() + " / " + app()->repositoryRevision()),
    qPrintable(credits));
  QTextBrowser* links = dialog.findChild<QTextBrowser*>("TarnelLinksTextBrowser");
  QCOMPARE(links->maximumHeight(), 50);
  QCOMPARE(links->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // A small picture made here, so the dialog is tested with a logo and without any resource file.
  QPixmap logo(8, 8);
  logo.fill(Qt::red);
  dialog.setLogo(logo);
  dialog.show();
  dialog.findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Close)->click();
  // The Close button has to be connected to the dialog for this to hold.
  QVERIFY(!dialog.isVisible());
}

void qTarnelBaseQTAppTest::errorReportDialog()
{
  QTemporaryDir dir;
  // Two forms of log file names: this one has the version between the name and the revision, the
  // next one has none.
  const QString six = dir.filePath("Tarnel_5.12.3_1234_20260101_120000_042.log");
  const QString five = dir.filePath("Tarnel_1234_20251231_235959_007.log");
  for (const QString& path : { six, five })
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // The content repeats the file's name, so the text shown later tells which file was read.
    file.write(QFileInfo(path).fileName().toUtf8() + " content\n");
  }
  QSettings* settings = app()->userSettings();
  const QVariant previous0 = settings->value("LogFiles/000");
  const QVariant previous1 = settings->value("LogFiles/001");
  settings->setValue("LogFiles/000", six);
  settings->setValue("LogFiles/001", five);
  // The dialog reads the list of log files while it is built, so the settings can be put back
  // directly afterwards.
  qTarnelErrorReportDialog dialog;
  settings->setValue("LogFiles/000", previous0);
  settings->setValue("LogFiles/001", previous1);
  QTableWidget* table = dialog.findChild<QTableWidget*>("RecentLogFilesComboBox");
  QVERIFY(table->rowCount() >= 2);
  // The parts between the underscores fill the columns: name, version, revision, date and time.
  // The last part, 042, is not shown, and the final column holds the full path.
  QCOMPARE(table->item(0, 0)->text(), QString("Tarnel"));
  QCOMPARE(table->item(0, 1)->text(), QString("5.12.3"));
  QCOMPARE(table->item(0, 2)->text(), QString("1234"));
  // The day's name depends on the language, so the expected text is made with the application's
  // own locale.
  QCOMPARE(table->item(0, 3)->text(), app()->applicationLocale().toString(QDate(2026, 1, 1), "ddd yyyy-MM-dd"));
  QCOMPARE(table->item(0, 4)->text(), QString("12:00:00"));
  QCOMPARE(table->item(0, 5)->text(), six);
  // A name without a version gives "unknown" and does not shift the revision and the time into the
  // wrong columns.
  QCOMPARE(table->item(1, 1)->text(), QString("unknown"));
  QCOMPARE(table->item(1, 2)->text(), QString("1234"));
  QCOMPARE(table->item(1, 4)->text(), QString("23:59:59"));
  QPlainTextEdit* text = dialog.findChild<QPlainTextEdit*>("LogText");
  // The first log file is shown without any selection by the user.
  QCOMPARE(text->toPlainText(), QFileInfo(six).fileName() + " content\n");
  QVERIFY(text->isReadOnly());
  // Editing is off at first, and the check box switches it on.
  dialog.findChild<QCheckBox*>("LogFileEditCheckBox")->click();
  QVERIFY(!text->isReadOnly());
  text->setPlainText("edited");
  dialog.findChild<QPushButton*>("LogCopyToClipboardPushButton")->click();
  // The clipboard gets the text as edited, not the contents of the file.
  QCOMPARE(QApplication::clipboard()->text(), QString("edited"));
  table->setCurrentCell(1, 0);
  // Choosing another row replaces the edited text with that file.
  QCOMPARE(text->toPlainText(), QFileInfo(five).fileName() + " content\n");
  const QString instructions = dialog.findChild<QLabel*>("InstructionsLabel")->text();
  // The place marker must have been filled in. In the link the spaces are written as %20, hence
  // the form of the next check.
  QVERIFY(!instructions.contains("[appname-version-platform]"));
  QVERIFY(instructions.contains("%20" + QCoreApplication::applicationVersion() + "%20"));
}

//-----------------------------------------------------------------------------
// Quitting

void qTarnelBaseQTAppTest::quitPaintsNoWindow()
{
  this->settings.setValue("Modules/FavoriteModules", QStringList() << "FavoriteA"
                                                                   << "FavoriteB");
  qTarnelAppMainWindow window;
  qTarnelModuleFactoryManager* manager = app()->moduleManager()->factoryManager();
  FavoriteModuleFactory* factory = new FavoriteModuleFactory;
  manager->registerFactory(factory);
  manager->registerModules();
  // FavoriteC is loaded but is not a favourite, so three modules are loaded while the bar gets two
  // buttons.
  QVERIFY(manager->loadModules(QStringList() << "FavoriteA"
                                             << "FavoriteB"
                                             << "FavoriteC"));
  window.moduleSelector()->selectModule("FavoriteB");
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QToolBar* favorites = window.findChild<QToolBar*>("ModuleToolBar");
  QCOMPARE(favorites->actions().size(), 2);
  // Lets the first paints finish, so they are not taken for an answer to the update below.
  QTest::qWait(100);

  PaintCounter counter(&window);
  qApp->installEventFilter(&counter);
  // Until the application quits, a change in the window is painted.
  favorites->update();
  // Shows that the counter does see paints; without this, the zero at the end would mean nothing.
  QTRY_VERIFY(counter.Paints > 0);
  counter.Paints = 0;

  // Quitting unloads the modules, last loaded first, which empties the
  // module bar and the module panel, but the window that goes with the
  // application is not painted again.
  QSignalSpy unloaded(manager, SIGNAL(moduleUnloaded(QString)));
  // Calls the quit step directly, because really quitting would end the event loop that the test
  // still needs.
  QVERIFY(QMetaObject::invokeMethod(app(), "onAboutToQuit", Qt::DirectConnection));
  QCOMPARE(unloaded.count(), 3);
  // FavoriteC was loaded last and is therefore the first to go.
  QCOMPARE(unloaded.at(0).at(0).toString(), QString("FavoriteC"));
  QVERIFY(manager->loadedModuleNames().isEmpty());
  QVERIFY(favorites->actions().isEmpty());
  QCOMPARE(window.moduleSelector()->selectedModule(), QString());
  // Gives a paint that was only queued the time to arrive before the count is compared.
  QTest::qWait(100);
  QCOMPARE(counter.Paints, 0);
  qApp->removeEventFilter(&counter);
  // All modules are unloaded by now, so the factory can be taken away.
  manager->unregisterFactory(factory);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  // Settings, caches and temporary files go into a folder that is removed at the end. The
  // variables are set before the application is made, as it looks up its folders from them.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // Part of the place where QSettings keeps its values, so it is set before anything opens the
  // settings.
  QCoreApplication::setOrganizationName("TarnelAppTest");
  qTarnelApplicationHelper::preInitializeApplication("TarnelAppTest", nullptr);
  // An array and not a literal, because argv needs pointers to text that may be written to.
  char program[] = "qTarnelBaseQTAppTest";
  char testing[] = "--testing";
  // The application gets this fixed list, ended by a null pointer as is usual for argv. The
  // arguments of the real command line go to Qt Test only.
  char* appArgv[] = { program, testing, nullptr };
  // The application keeps a reference to this number, so the variable must live as long as the
  // application does.
  int appArgc = 2;
  qTarnelApplication app(appArgc, appArgv);
  // Made after the application, since its settings member is opened in the constructor.
  qTarnelBaseQTAppTest tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qTarnelBaseQTAppTest.moc"
