// Tests of the core library. One core application is built in main() on a
// sandbox (home folder, settings, cache and temporary folders in a temporary
// folder); start-up and exit paths that end the process run in a child
// program.

#include "qTarnelApplicationUpdateManager.h"
#include "ctkErrorLogAbstractModel.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelCoreApplication_p.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelCoreIOManager.h"
#include "qTarnelExtensionsManagerModel.h"
#include "qTarnelPersistentCookieJar.h"
#include "qTarnelRelativePathMapper.h"
#include "qTarnelSettingsUtils.h"
#include "qTarnelSandboxedChild.h"
#include "qTarnelSettingsFileCheck.h"
#include "vtkBoundedChildProcess.h"
#include "qTarnelUtils.h"
#include "qTarnelVersionConfigure.h"
#include "tarnelEndedProcessMark.h"
#include "vtkKSDLSliceViewDisplayableManagerFactory.h"
#include "vtkKSDLThreeDViewDisplayableManagerFactory.h"
#include "vtkQtTranslator.h"

#include <vtkCacheManager.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkPersonInformation.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The settings files, launcher files and temporary folders that the tests expect carry this name,
// because main() hands it to setApplicationName() before the application is built.
// testURIArguments() spells the same name out in its URL, so a change here has to be made there as
// well.
const char* const AppName = "TarnelCoreTest";

// Set at the start of main() from a QTemporaryDir that outlives the test run. It is empty before
// that, so nothing that runs during static initialisation may build a path from it.
QString SandboxRoot;
// The home folder of the application in this process: main() sets it to SandboxRoot + "/home" and
// exports it as TARNEL_HOME before the application is built. Child runs with a sandbox of their
// own have a different home, below the root that makeSandbox() returns.
QString FixtureHome;

// Missing parent folders are made first, so a caller can name a path in a folder that does not
// exist yet. testStartupSettingsInChild() uses it with empty content just to get such a folder.
// Earlier content of the file is replaced, and the file is closed on return, so a child started
// next reads the whole text.
void writeFile(const QString& path, const QByteArray& content)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(content);
}

// Gives the nine permission bits of a path, or 0 when it cannot be examined. A missing file
// therefore fails a comparison with 0700 or 0600 instead of needing a check of its own.
mode_t fileMode(const QString& path)
{
  struct stat info;
  // lstat() describes a symbolic link itself, while stat() would follow it. A link standing where
  // a private folder is expected is thus not reported with the mode of the folder it points to.
  if (lstat(QFile::encodeName(path).constData(), &info) != 0)
  {
    return 0;
  }
  // The mask drops the file type and the set-id and sticky bits: a private folder has the full
  // mode 040700 and is returned as 0700.
  return info.st_mode & 0777;
}

/// Records the events invoked on an observed object and the thread they ran on.
struct EventRecorder
{
  // Filled together with Threads: entry i of both belongs to the same event, in the order in which
  // the events arrived.
  std::vector<unsigned long> Events;
  std::vector<QThread*> Threads;
  // One command serves all objects passed to observe(). It carries the raw address of this
  // recorder, so the recorder must stay where it was built, and an observed object must not raise
  // an observed event after the recorder is gone.
  vtkNew<vtkCallbackCommand> Command;
  EventRecorder()
  {
    this->Command->SetClientData(this);
    // SetCallback() takes a plain function pointer, so the lambda may capture nothing; the
    // recorder comes back through the client data set one line above.
    this->Command->SetCallback([](vtkObject*, unsigned long event, void* clientData, void*) {
      EventRecorder* self = static_cast<EventRecorder*>(clientData);
      // The vectors have no lock. The tests read them on the GUI thread, which is also where they
      // require the events to arrive, as the recorded thread is compared with app->thread().
      self->Events.push_back(event);
      self->Threads.push_back(QThread::currentThread());
    });
  }
  void observe(vtkObject* object, unsigned long event) { object->AddObserver(event, this->Command); }
};

/// The application of this test: the core application with access to its
/// private part, as every subclass has.
class TestCoreApplication : public qTarnelCoreApplication
{
public:
  using qTarnelCoreApplication::qTarnelCoreApplication;
  // Hands out the pointer held by d_ptr without giving it away: the application still owns the
  // private part, so callers must not delete it.
  qTarnelCoreApplicationPrivate* privatePart() const { return this->d_ptr.data(); }
};

qTarnelCoreApplicationPrivate* privateOf(qTarnelCoreApplication* app)
{
  // main() makes the one application of this process a TestCoreApplication.
  return static_cast<TestCoreApplication*>(app)->privatePart();
}

using ChildResult = qTarnelSandboxedChild::Result;

/// Runs the test program with \a arguments in a fresh sandbox of its own.
ChildResult runChild(const QStringList& arguments, const QMap<QString, QString>& extraEnvironment = {},
  const QString& sandbox = QString())
{
  // Without a sandbox of its own the child would work in the folders of this process, whose
  // settings files the running application uses too. Tests that start children therefore pass the
  // root returned by makeSandbox().
  QProcessEnvironment environment = qTarnelSandboxedChild::environment(sandbox.isEmpty() ? SandboxRoot : sandbox);
  for (auto it = extraEnvironment.constBegin(); it != extraEnvironment.constEnd(); ++it)
  {
    // insert() replaces a variable of the same name, so the caller's entries win over those of the
    // sandbox. testTemporaryFolderWithHostileUserInChild() depends on this to replace USER.
    environment.insert(it.key(), it.value());
  }
  return qTarnelSandboxedChild::run(TARNEL_CORE_TEST_PROGRAM, arguments, environment);
}

/// The mark of a process of this host that has ended (a killed run).
QString endedProcessMark()
{
  return QString::fromStdString(tarnel::EndedProcessMark());
}

/// The pattern of the settings folder of one temporary run in \a root.
QString runSettingsFolderPattern(const QString& root)
{
  // The root is escaped because a path may hold characters with a meaning in a pattern. The tail
  // accepts one path component that ends in a dash and digits: "-settings-abc-4242" matches,
  // "-settings-abc" does not. There are no anchors, so callers add "^" and the rest of the path,
  // and may put the pattern in a group to get the folder back.
  return QRegularExpression::escape(root + "/tmp/" + AppName + "-settings-") + "[^/]+-[0-9]+";
}

/// A small file system mounted on \a folder (a tmpfs of \a size bytes); false
/// when this process may not mount one.
bool mountSmallFileSystem(const QString& folder, int size)
{
  // The folder has to exist before something can be mounted on it. What it held is hidden while
  // the file system is mounted, so callers write their files after this call.
  QDir().mkpath(folder);
  // execute() gives the exit code of the program, or a negative number when it cannot be started
  // or crashes, so each of these failures ends in false and the caller skips its test. After true
  // the caller has to unmount the folder before its temporary folder is removed.
  return QProcess::execute("mount", { "-t", "tmpfs", "-o", QString("size=%1").arg(size), "tmpfs", folder }) == 0;
}

/// A fresh sandbox for child runs that write settings.
QString makeSandbox(QTemporaryDir& dir)
{
  // The folder still belongs to the caller's QTemporaryDir and is deleted with it, so that object
  // must live until the last child run and the last check on its files.
  const QString root = dir.path();
  QDir().mkpath(root + "/tmp");
  QDir().mkpath(root + "/home");
  // This file makes the application take the home for a build tree. testHelpInInstalledTree()
  // removes it again to get the behaviour of an installed program.
  writeFile(root + "/home/CMakeCache.txt", "# build tree marker\n");
  return root;
}
} // namespace

// QTest runs the private slots in the order of their declaration, all against the one application
// made in main(); a slot named like a test with "_data" supplies its rows. Settings, environment
// variables, scene and attributes changed by one test are seen by the next, which is why tests put
// back what they change. A new test that needs untouched start-up values belongs near
// testApplicationServices().
class qTarnelBaseQTCoreTest : public QObject
{
  Q_OBJECT
private slots:
  // Command-line options.
  void testCommandOptions_data();
  void testCommandOptions();
  void testCommandOptionsSettingsDefaults();
  void testCommandOptionsHelpText();

  // Start-up, environment and settings of the running application.
  void testApplicationServices();
  void testLauncherEnvironment();
  void testEnvironmentPrependAppend_data();
  void testEnvironmentPrependAppend();
  void testDefaultSettingsPropagation();
  void testSettingsLocationsInChild_data();
  void testSettingsLocationsInChild();
  void testPortableSettings();
  void testStartupSettingsInChild();
  void testTemporarySettingsOfRunsAtOnce();
  void testSettingsWithoutHomeFolder();
  void testDamagedSettingsFileKept();
  void testHostileSettingsFilesRefused_data();
  void testHostileSettingsFilesRefused();
  void testSettingsValueCheck_data();
  void testSettingsValueCheck();
  void testSettingsLostAtExitAreReported();
  void testSettingsWriteLeftoversRemoved();
  void testSettingsThatCannotBeWritten_data();
  void testSettingsThatCannotBeWritten();

  // Folders.
  void testFolders();
  void testDefaultTemporaryFolderIsPrivate();
  void testPrivateDirectoryRefusals();
  void testDefaultTemporaryFolderRefusesLink();
  void testTemporaryFolderUserName_data();
  void testTemporaryFolderUserName();
  void testTemporaryFolderWithHostileUserInChild();
  void testHomePaths();
  void testCaCertificates();

  // Requests of the application logic.
  void testInvokeEventRequestsOnGuiThreadInOrder();
  void testInvokeEventDelayOrder();
  void testScheduledEventWithDeletedCallerIsSkipped();
  void testProcessingRequests();
  void testUserInformationIsStored();

  // Scene, node types, resources, files.
  void testSetScene();
  void testModuleAssociatedNodeTypes();
  void testRegisterResource();
  void testLoadFiles();
  void testRestartArguments();

  // Translations, build information, documentation.
  void testTranslationFiles();
  void testLoadTranslations();
  void testQtTranslator();
  void testBuildInformation();
  void testDocumentationUrls();

  // Other classes of the library.
  void testUtilsNames_data();
  void testUtilsNames();
  void testUtilsModuleNames();
  void testUtilsPaths();
  void testUtilsPermissions();
  void testUtilsLinks();
  void testRelativePathMapper();
  void testSettingsWrittenOnlyWhenChanged_data();
  void testSettingsWrittenOnlyWhenChanged();
  void testCookieJar();
  void testExtensionsManagerModel();
  void testExtensionsManagerModelLists();
  void testExtensionsServerAddresses_data();
  void testExtensionsServerAddresses();
  void testApplicationUpdateManager();
  void testErrorLogModel();

  // Exit paths in a child process.
  void testExitOptions_data();
  void testExitOptions();
  void testHelpInInstalledTree();
  void testRestartFailureKeepsRunning();
  void testExecReturnCodes_data();
  void testExecReturnCodes();
  void testURIArguments_data();
  void testURIArguments();
};

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testCommandOptions_data()
{
  // Each row parses one command line and then asks for one value. "query" names that value as
  // testCommandOptions() understands it, so an option with several effects, such as "-c", takes
  // several rows. For a row with "parsed" false the last two columns are not read.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("parsed");
  QTest::addColumn<QString>("query");
  QTest::addColumn<QVariant>("expected");

  const QStringList program{ "app" };
  QTest::newRow("no arguments") << program << true << "verbose" << QVariant(true);
  QTest::newRow("-c sets code and run") << (program + QStringList{ "-c", "print(1)" }) << true << "pythonCode"
                                        << QVariant("print(1)");
  QTest::newRow("-c runs and exits") << (program + QStringList{ "-c", "print(1)" }) << true << "runPythonAndExit"
                                     << QVariant(true);
  QTest::newRow("--python-code wins over -c")
    << (program + QStringList{ "-c", "a", "--python-code", "b" }) << true << "pythonCode" << QVariant("b");
  QTest::newRow("script.py is the extra script")
    << (program + QStringList{ "script.py" }) << true << "extraPythonScript" << QVariant("script.py");
  // Just the script itself is counted as consumed; the word "x" after it is left for the script.
  // With "-I" in front, as in the next row, the option and the script make two.
  QTest::newRow("script.py consumes one")
    << (program + QStringList{ "script.py", "x" }) << true << "extraPythonScriptProcessedArgumentsCount" << QVariant(1);
  QTest::newRow("-I script.py consumes two") << (program + QStringList{ "-I", "script.py" }) << true
                                             << "extraPythonScriptProcessedArgumentsCount" << QVariant(2);
  // The test for the ".py" ending respects case, so "script.PY" is an ordinary unparsed word and
  // the script name stays empty.
  QTest::newRow("script.PY is not a script")
    << (program + QStringList{ "script.PY" }) << true << "extraPythonScript" << QVariant(QString());
  QTest::newRow("-- ends options") << (program + QStringList{ "--", "--testing", "a.py" }) << true << "unparsed"
                                   << QVariant(QStringList{ "--testing", "a.py" });
  // This row and the next show the two sides of "--": what follows is no longer read as an option,
  // so testing stays off, yet the first word that follows is still examined as a possible script.
  QTest::newRow("-- and testing stays off")
    << (program + QStringList{ "--", "--testing" }) << true << "isTestingEnabled" << QVariant(false);
  QTest::newRow("first unparsed after -- still a script")
    << (program + QStringList{ "--", "s.py" }) << true << "extraPythonScript" << QVariant("s.py");
  // Splitting at commas keeps empty parts, so "A,,B" gives three names. An empty value, in the
  // next row, gives an empty list and not a list with one empty name.
  QTest::newRow("modules to ignore keeps empty parts")
    << (program + QStringList{ "--modules-to-ignore", "A,,B" }) << true << "modulesToIgnore"
    << QVariant(QStringList{ "A", "", "B" });
  QTest::newRow("empty modules to ignore")
    << (program + QStringList{ "--modules-to-ignore", "" }) << true << "modulesToIgnore" << QVariant(QStringList());
  // The path of the single option comes first and those of the list option follow, so "p" with "q
  // r" gives p, q, r. An empty single path adds no entry, as the next row shows.
  QTest::newRow("additional module paths")
    << (program + QStringList{ "--additional-module-path", "p", "--additional-module-paths", "q", "r" }) << true
    << "additionalModulePaths" << QVariant(QStringList{ "p", "q", "r" });
  QTest::newRow("empty single path left out")
    << (program + QStringList{ "--additional-module-path", "", "--additional-module-paths", "q" }) << true
    << "additionalModulePaths" << QVariant(QStringList{ "q" });
  // "--testing" alone switches on two other options, disabled settings here and the ignored
  // start-up script in the next row. Code that asks just for the specific option thus behaves the
  // same in a test run.
  QTest::newRow("testing implies disabled settings")
    << (program + QStringList{ "--testing" }) << true << "settingsDisabled" << QVariant(true);
  QTest::newRow("testing implies ignore rc")
    << (program + QStringList{ "--testing" }) << true << "ignoreTarnelRC" << QVariant(true);
  QTest::newRow("unknown kept in order") << (program + QStringList{ "x", "--unknown", "y" }) << true << "unparsed"
                                         << QVariant(QStringList{ "x", "--unknown", "y" });
  QTest::newRow("python script separators")
    << (program + QStringList{ "--python-script", "a\\b.py" }) << true << "pythonScript" << QVariant("a\\b.py");
  QTest::newRow("version") << (program + QStringList{ "--version" }) << true << "displayMessageAndExit"
                           << QVariant(true);
  QTest::newRow("help short") << (program + QStringList{ "-h" }) << true << "displayHelpAndExit" << QVariant(true);
  // An option that needs a value at the end of the line makes parse() return false.
  // testExitOptions() shows the same case in a whole program run, where it ends with exit code 1.
  QTest::newRow("missing value fails") << (program + QStringList{ "--python-script" }) << false << "" << QVariant();
  QTest::newRow("verbose off with code") << (program + QStringList{ "-c", "x" }) << true << "verbose"
                                         << QVariant(false);
}

void qTarnelBaseQTCoreTest::testCommandOptions()
{
  QFETCH(QStringList, arguments);
  QFETCH(bool, parsed);
  QFETCH(QString, query);
  QFETCH(QVariant, expected);

  qTarnelCoreCommandOptions options;
  // A new options object for each row, so no value is left over from the row before. When a parse
  // is expected to fail the test stops after this comparison, as there is no value to ask for.
  QCOMPARE(options.parse(arguments), parsed);
  if (!parsed)
  {
    return;
  }
  QVariant actual;
  if (query == "unparsed")
  {
    actual = options.unparsedArguments();
  }
  else if (query == "isTestingEnabled")
  {
    actual = options.isTestingEnabled();
  }
  else if (query == "settingsDisabled")
  {
    actual = options.settingsDisabled();
  }
  else if (query == "verbose")
  {
    actual = options.verbose();
  }
  else
  {
    // Names without a branch above are read as Qt properties. property() returns an invalid value
    // for an unknown name, so a misspelt query in a row is reported by the next line with its name
    // instead of being compared.
    actual = options.property(query.toLatin1().constData());
    QVERIFY2(actual.isValid(), qPrintable(query));
  }
  QCOMPARE(actual, expected);
}

void qTarnelBaseQTCoreTest::testCommandOptionsSettingsDefaults()
{
  // Settings-backed defaults come from the user settings of the application.
  QSettings().setValue("disable-cli-modules", true);
  {
    // Each block uses a new object, since the stored settings supply defaults while options are
    // parsed. The setting written above turns one default on, and the other module option shows
    // that it affects no more than its own key.
    qTarnelCoreCommandOptions options;
    QVERIFY(options.parse({ "app" }));
    QVERIFY(options.disableCLIModules());
    QVERIFY(!options.disableLoadableModules());
  }
  {
    qTarnelCoreCommandOptions options;
    // With the settings disabled the stored "true" is not consulted, and the option falls back to
    // its built-in value, false.
    QVERIFY(options.parse({ "app", "--disable-settings" }));
    QVERIFY(!options.disableCLIModules());
  }
  {
    // Testing implies disabled settings, for option defaults too.
    qTarnelCoreCommandOptions options;
    QVERIFY(options.parse({ "app", "--testing" }));
    QVERIFY(!options.disableCLIModules());
  }
  {
    // After "--" the word is no option.
    qTarnelCoreCommandOptions options;
    QVERIFY(options.parse({ "app", "--", "--testing" }));
    QVERIFY(options.disableCLIModules());
  }
  // These are the user settings of the running application. Left in place, the key would change
  // the defaults of options parsed by later tests.
  QSettings().remove("disable-cli-modules");

  // --python-script together with a plain script: the plain one wins.
  qTarnelCoreCommandOptions options;
  // The expected warning has to be announced before the call that logs it; QTest also fails the
  // test if the message does not come. The same holds for the other ignoreMessage() calls in these
  // tests.
  QTest::ignoreMessage(QtWarningMsg, "Ignore script specified using '--python-script'");
  QVERIFY(options.parse({ "app", "--python-script", "a.py", "b.py" }));
  QCOMPARE(options.extraPythonScript(), QString("b.py"));
  // The losing script name is still returned by its own getter. Code that wants the script to run
  // therefore has to look at extraPythonScript() first.
  QCOMPARE(options.pythonScript(), QString("a.py"));
  QVERIFY(options.runPythonAndExit());
}

void qTarnelBaseQTCoreTest::testCommandOptionsHelpText()
{
  qTarnelCoreCommandOptions options;
  QVERIFY(options.parse({ "app" }));
  // The text is taken from the parsed object and checked for a few full descriptions. Comparing
  // positions with indexOf() checks the order of the options without fixing the whole layout of
  // the text.
  const QString help = options.helpText();
  QVERIFY(help.contains("--ignore-rest"));
  QVERIFY(help.contains("Display version information and exits."));
  QVERIFY(help.contains("Disable the loading of builtinScripted Loadable Modules."));
  // Declaration order is kept.
  QVERIFY(help.indexOf("--help") < help.indexOf("--testing"));
  QVERIFY(help.indexOf("--version") < help.indexOf("--disable-terminal-outputs"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testApplicationServices()
{
  // These checks compare the running application with the files and variables that main() prepared
  // before building it. They come before the tests that change folders, managers and settings, and
  // would not hold after some of them.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QVERIFY(app);
  QVERIFY(app->applicationLogic());
  QVERIFY(app->applicationLogic()->IsProcessingThreadRunning());
  QVERIFY(app->ksdlScene());
  QVERIFY(app->moduleManager());
  QVERIFY(app->coreIOManager());
  QVERIFY(app->coreCommandOptions());
  // The core application provides no Python manager, error log model or Python console: these
  // getters return null, so callers have to test the pointers they get from them.
  QVERIFY(!app->corePythonManager());
  QVERIFY(app->extensionsManagerModel());
  QVERIFY(app->applicationUpdateManager());
  QVERIFY(!app->errorLogModel());
  QVERIFY(app->dicomDatabase());
  QCOMPARE(app->dicomDatabaseShared().data(), app->dicomDatabase());
  QVERIFY(!app->pythonConsole());
  QCOMPARE(app->returnCode(), int(qTarnelCoreApplication::ExitNotRequested));
  QCOMPARE(app->tarnelHome(), FixtureHome);
  // The CMakeCache.txt in the fixture home makes this a build tree.
  QVERIFY(!app->isInstalled());
  QCOMPARE(app->tarnelSharePath(), QString("share/Tarnel-5.12"));
  QCOMPARE(QString(app->applicationLogic()->GetHomeDirectory()), FixtureHome);
  QCOMPARE(app->extensionsManagerModel()->tarnelRevision(), QString(Tarnel_REVISION));
  QCOMPARE(app->extensionsManagerModel()->tarnelOs(), QString("linux"));
  // The model of the extensions manager keeps its data in the same file as the revision settings
  // of the application, so both have to agree on the path.
  QCOMPARE(app->extensionsManagerModel()->extensionsSettingsFilePath(), app->tarnelRevisionUserSettingsFilePath());
  QCOMPARE(app->applicationLocaleName(), QString("en_US"));
  QCOMPARE(app->property("isUsageLoggingSupported").toBool(), true);
  QCOMPARE(app->settings(), app->userSettings());
  QCOMPARE(QString(app->applicationLogic()->GetTemporaryPath()), app->temporaryPath());
  // The number is not a built-in default: main() stores MaximumFileNameLength=150 in the group
  // ioManager of the user settings, and the manager took it from there at start-up.
  QCOMPARE(app->coreIOManager()->defaultMaximumFileNameLength(), 150);

  // The view add-on factories hold the application logic from start-up on.
  QCOMPARE(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic(),
    static_cast<vtkKSDLApplicationLogic*>(app->applicationLogic()));
  QCOMPARE(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic(),
    static_cast<vtkKSDLApplicationLogic*>(app->applicationLogic()));

  // Server kind recorded in the extensions settings at start-up.
  QSettings extensionsSettings(app->tarnelRevisionUserSettingsFilePath(), QSettings::IniFormat);
  // The server kind is written at start-up although no server address is stored.
  // testStartupSettingsInChild() shows its use: a different recorded kind makes the stored
  // addresses be dropped.
  QCOMPARE(extensionsSettings.value("Extensions/LastServerAPI").toString(), QString("Dorvel_v1"));
  QVERIFY(!extensionsSettings.contains("Extensions/ServerUrl"));

  // Fonts: only the non-empty settings reach the logic.
  QCOMPARE(app->applicationLogic()->GetFontFileName(vtkTarnelApplicationLogic::MonospacedFont),
    std::string("/fonts/mono.ttf"));
  // main() stores an empty file name for this font and "/fonts/mono.ttf" for the monospaced one.
  // The empty setting leaves the logic as it was.
  QCOMPARE(app->applicationLogic()->GetFontFileName(vtkTarnelApplicationLogic::SansSerifFont), std::string());

  // Cache: the default cache folder got its sentinel file.
  QCOMPARE(app->cachePath(), app->defaultCachePath());
  QVERIFY(QDir(app->cachePath()).exists());
  // The sentinel file marks the default cache folder. A folder chosen by the user gets none, as
  // testStartupSettingsInChild() checks.
  QVERIFY(QFile::exists(app->cachePath() + "/" + vtkCacheManager::GetSentinelFileName()));

  // With the language switched off, a stored "language" is ignored.
  QCOMPARE(app->userSettings()->value("language").toString(), QString("fr_FR"));
  QCOMPARE(app->applicationLocaleName(), QString("en_US"));

  // Usage events and URLs are only relayed.
  QSignalSpy usageSpy(app, SIGNAL(usageEventLogged(QString, QString)));
  // The signal is emitted during the call, so the spy can be read at once without running the
  // event loop; openUrl() below works the same way.
  app->logUsageEvent("Core", "Test");
  QCOMPARE(usageSpy.count(), 1);
  QSignalSpy urlSpy(app, SIGNAL(urlReceived(QString)));
  app->openUrl("tarnelcoretest://x");
  QCOMPARE(urlSpy.count(), 1);

  // Attributes.
  QVERIFY(!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled));
  // Attributes are static and shared by the whole process, so the one set here is cleared again
  // below before later tests run.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, true);
  QVERIFY(qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled));
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, false);
}

void qTarnelBaseQTCoreTest::testLauncherEnvironment()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QCOMPARE(app->launcherSettingsFilePath(), FixtureHome + "/" + AppName + "LauncherSettings.ini");
  QCOMPARE(app->launcherExecutableFilePath(), FixtureHome + "/" + AppName);

  // Plain variable with its placeholder expanded, in all three views.
  const QString expected = FixtureHome + "/data";
  // main() wrote the value as "<APPLAUNCHER_DIR>/data"; the placeholder stands for the folder of
  // the launcher, here the fixture home. The value must appear both in the copy kept by the
  // application and in the real environment of the process, which children inherit.
  QCOMPARE(app->environment().value("TARNEL_TEST_PLAIN"), expected);
  QCOMPARE(qEnvironmentVariable("TARNEL_TEST_PLAIN"), expected);

  // Path list merged in front of the existing value, duplicates dropped.
  QCOMPARE(qEnvironmentVariable("TARNEL_TEST_PATHS"), QString("/p1:/p2:/q"));
  QCOMPARE(app->environment().value("TARNEL_TEST_PATHS"), QString("/p1:/p2:/q"));

  QCOMPARE(qEnvironmentVariable("TARNEL_HOME"), FixtureHome);
  QCOMPARE(qEnvironmentVariable("TARNEL_SHARE_DIR"), QString("share/Tarnel-5.12"));

  // The environment as it was before the launcher settings changed it.
  const QProcessEnvironment startup = app->startupEnvironment();
  // startupEnvironment() is the state before the launcher settings were applied: main() had
  // removed this variable and set the path list to "/p2:/q".
  QVERIFY(!startup.contains("TARNEL_TEST_PLAIN"));
  QCOMPARE(startup.value("TARNEL_TEST_PATHS"), QString("/p2:/q"));

  // A second initialisation only warns and changes nothing.
  qTarnelCoreApplicationPrivate* d = privateOf(app);
  QTest::ignoreMessage(QtWarningMsg,
    "initializeEnvironmentFromLauncher() called more than once. This may indicate unexpected constructor logic.");
  // Initialising twice could merge the path list a second time and replace the start-up copy with
  // changed values, so the call is expected to warn and return. The checks below find home and
  // path list unchanged.
  d->initializeEnvironmentFromLauncher();
  QCOMPARE(app->tarnelHome(), FixtureHome);
  QCOMPARE(qEnvironmentVariable("TARNEL_TEST_PATHS"), QString("/p1:/p2:/q"));
}

void qTarnelBaseQTCoreTest::testEnvironmentPrependAppend_data()
{
  // Lists built by these two methods are joined with ";", unlike the path lists from the launcher
  // settings, which use ":".
  QTest::addColumn<QString>("initial");
  QTest::addColumn<bool>("prepend");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("expected");

  QTest::newRow("prepend puts first") << "/a" << true << "/x"
                                      << "/x;/a";
  QTest::newRow("append puts last") << "/a" << false << "/x"
                                    << "/a;/x";
  QTest::newRow("prepend into empty") << "" << true << "/x"
                                      << "/x";
  // A value that is already an entry leaves the list as it is. Prepending does not move it to the
  // front: "/a;/x" stays "/a;/x".
  QTest::newRow("already an entry") << "/a;/x" << true << "/x"
                                    << "/a;/x";
  // Whole entries are compared, so "/x" is added although the text "/xyz" contains it.
  QTest::newRow("substring is not an entry") << "/xyz" << false << "/x"
                                             << "/xyz;/x";
  QTest::newRow("single slash is added") << "/a" << true << "/"
                                         << "/;/a";
  QTest::newRow("empty value changes nothing") << "/a" << false << ""
                                               << "/a";
}

void qTarnelBaseQTCoreTest::testEnvironmentPrependAppend()
{
  QFETCH(QString, initial);
  QFETCH(bool, prepend);
  QFETCH(QString, value);
  QFETCH(QString, expected);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Sets the list anew for each row, because the variable keeps the result of the row before.
  app->setEnvironmentVariable("TARNEL_TEST_LIST", initial);
  if (prepend)
  {
    app->prependEnvironmentVariable("TARNEL_TEST_LIST", value);
  }
  else
  {
    app->appendEnvironmentVariable("TARNEL_TEST_LIST", value);
  }
  QCOMPARE(qEnvironmentVariable("TARNEL_TEST_LIST"), expected);
  QCOMPARE(app->environment().value("TARNEL_TEST_LIST"), expected);
  // The value test itself stays a substring test.
  QVERIFY(app->isEnvironmentVariableValueSet("TARNEL_TEST_LIST", ""));
}

void qTarnelBaseQTCoreTest::testDefaultSettingsPropagation()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QVERIFY(app->defaultSettings());
  // The default settings file lies in the share folder of the home. main() puts two keys in it:
  // FromDefaults, which the user settings lack, and UserKept, which they already hold with the
  // value "user".
  QCOMPARE(app->tarnelDefaultSettingsFilePath(), FixtureHome + "/share/Tarnel-5.12/" + AppName + "DefaultSettings.ini");
  // Missing keys are copied, present ones are kept.
  QCOMPARE(app->userSettings()->value("Fixture/FromDefaults").toString(), QString("default"));
  QCOMPARE(app->userSettings()->value("Fixture/UserKept").toString(), QString("user"));
  QCOMPARE(app->revisionUserSettings()->value("Fixture/FromDefaults").toString(), QString("default"));
  // The user settings are the regular ones of the sandbox.
  QCOMPARE(app->tarnelUserSettingsFilePath(), SandboxRoot + "/user/config/tarnel.org/" + AppName + ".ini");
  QCOMPARE(app->tarnelRevisionUserSettingsFilePath(),
    FixtureHome + "/tarnel.org/" + AppName + "-" + Tarnel_REVISION + ".ini");
  QCOMPARE(app->launcherRevisionSpecificUserSettingsFilePath(), app->tarnelRevisionUserSettingsFilePath());
}

void qTarnelBaseQTCoreTest::testSettingsLocationsInChild_data()
{
  // "appName" is the name the child reports, which also names its settings files. "folderOfTheRun"
  // tells whether these files lie in a folder made for that run, and "keptBetweenRuns" whether a
  // second run reads what the first one wrote.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("appName");
  QTest::addColumn<QString>("revisionSuffix");
  QTest::addColumn<bool>("keptBetweenRuns");
  QTest::addColumn<bool>("folderOfTheRun");

  QTest::newRow("normal") << QStringList() << QString(AppName) << QString("-%1").arg(Tarnel_REVISION) << true << false;
  QTest::newRow("disabled") << QStringList{ "--disable-settings" } << QString(AppName) + "-tmp"
                            << QString("-%1-tmp").arg(Tarnel_REVISION) << false << true;
  QTest::newRow("testing") << QStringList{ "--testing" } << QString(AppName) + "-tmp"
                           << QString("-%1-tmp").arg(Tarnel_REVISION) << false << true;
  // Keeping temporary settings combines the two ways: the names have the "-tmp" suffix, so the
  // regular files are not touched, but they lie in the regular folders, so the next such run finds
  // them.
  QTest::newRow("disabled and kept") << QStringList{ "--disable-settings", "--keep-temporary-settings" }
                                     << QString(AppName) + "-tmp" << QString("-%1-tmp").arg(Tarnel_REVISION) << true
                                     << false;
}

void qTarnelBaseQTCoreTest::testSettingsLocationsInChild()
{
  QFETCH(QStringList, arguments);
  QFETCH(QString, appName);
  QFETCH(QString, revisionSuffix);
  QFETCH(bool, keptBetweenRuns);
  QFETCH(bool, folderOfTheRun);

  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // What a killed temporary run left, and a folder of a running process.
  const QString leftover = root + "/tmp/" + AppName + "-settings-" + endedProcessMark();
  // This folder carries the mark of the test process, which is alive while the child runs. The
  // child has to leave it alone, while the folder of the ended process is removed.
  const QString running = root + "/tmp/" + AppName + "-settings-" + QString::fromStdString(tarnel::ProcessMark());
  // The value in the leftover folder differs from the one in the default settings, so a child that
  // read the old folder would report "left over" instead of "default".
  writeFile(leftover + "/tarnel.org/" + AppName + "-tmp.ini", "[Fixture]\nValue=left over\n");
  QVERIFY(QDir().mkpath(running));
  // A default settings file for the plain name only.
  writeFile(root + "/home/share/Tarnel-5.12/" + AppName + "DefaultSettings.ini", "[Fixture]\nValue=default\n");
  // Launcher settings of the plain name: found by temporary runs too.
  writeFile(root + "/home/" + AppName + "LauncherSettings.ini", "[EnvironmentVariables]\nTARNEL_TEST_PLAIN=found\n");

  const QMap<QString, QString> environment{ { "TARNEL_TEST_QUERY", "settings" } };
  const ChildResult first = runChild(arguments, environment, root);
  QCOMPARE(first.ExitCode, 0);
  QCOMPARE(first.Values.value("applicationName"), appName);
  QCOMPARE(first.Values.value("launcherVariable"), QString("found"));
  if (folderOfTheRun)
  {
    // A temporary run has settings files of its own, in a folder named
    // after it that goes with it.
    const QRegularExpressionMatch match = QRegularExpression(
      "^(" + runSettingsFolderPattern(root) + ")/tarnel\\.org/" + QRegularExpression::escape(appName) + "\\.ini$")
                                            .match(first.Values.value("userSettings"));
    // The matched text gives the name of the folder, which cannot be known beforehand because it
    // is named after the child process. The paths that follow are compared with this captured
    // folder.
    QVERIFY2(match.hasMatch(), qPrintable(first.Values.value("userSettings")));
    const QString folder = match.captured(1);
    QCOMPARE(first.Values.value("revisionSettings"), folder + "/tarnel.org/" + appName + revisionSuffix + ".ini");
    QCOMPARE(first.Values.value("extensionsSettings"), first.Values.value("revisionSettings"));
    QCOMPARE(first.Values.value("defaultExtensionsInstallPath"), folder + "/tarnel.org/Extensions-" + Tarnel_REVISION);
    // The child has ended, so its own folder must be gone, together with the one left by the ended
    // process. The folder of the living process is still there.
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(QFileInfo::exists(running));
  }
  else
  {
    QCOMPARE(first.Values.value("userSettings"), root + "/user/config/tarnel.org/" + appName + ".ini");
    const QString revisionFile = root + "/home/tarnel.org/" + appName + revisionSuffix + ".ini";
    QCOMPARE(first.Values.value("revisionSettings"), revisionFile);
    QCOMPARE(first.Values.value("extensionsSettings"), revisionFile);
    QCOMPARE(first.Values.value("defaultExtensionsInstallPath"),
      root + "/home/tarnel.org/Extensions-" + Tarnel_REVISION);
  }
  // Values written during the run survive later queries of the path.
  QCOMPARE(first.Values.value("revisionValueAfterQuery"), QString("written"));
  QCOMPARE(first.Values.value("extensionsInstallPath"), root + "/home/custom-extensions");
  // Default settings go only into the user settings chosen by the options.
  const bool temporary = appName.endsWith("-tmp");
  // Default settings go into the user settings the options chose (the
  // temporary ones for a temporary run).
  QCOMPARE(first.Values.value("userValue"), QString("default"));
  // Under "--testing" the application name ends in "-tmp" as well, yet the default settings file
  // is written for the plain name, so the suffix must not take part in the search for it.
  if (arguments.contains("--testing"))
  {
    QCOMPARE(first.Values.value("testing"), QString("1"));
  }
  // The regular user settings were not touched by a temporary run.
  if (temporary)
  {
    QVERIFY(!QFile::exists(root + "/user/config/tarnel.org/" + QString(AppName) + ".ini"));
  }

  // The same sandbox is used again and "userValue" is what this run read at its start. With kept
  // settings it is "written", the value from the first run; otherwise it is "default", so both
  // sides of the comparison are false.
  const ChildResult second = runChild(arguments, environment, root);
  QCOMPARE(second.ExitCode, 0);
  QCOMPARE(second.Values.value("userValue") == "written", keptBetweenRuns);
}

void qTarnelBaseQTCoreTest::testTemporarySettingsOfRunsAtOnce()
{
  // Two temporary runs at once: each keeps its own settings (and its own
  // extensions folder), neither clears nor reads the other's.
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QString barrier = root + "/barrier";
  QVERIFY(QDir().mkpath(barrier));
  QList<QProcess*> runs;
  // Both children are started here before the loop below waits for either, so that they can run at
  // the same time. The shared barrier folder and the number of runs are passed to both, and each
  // gets a different value to store.
  for (const char* value : { "first", "second" })
  {
    QProcessEnvironment environment = qTarnelSandboxedChild::environment(root);
    environment.insert("TARNEL_TEST_QUERY", "hold");
    environment.insert("TARNEL_TEST_VALUE", value);
    environment.insert("TARNEL_TEST_BARRIER", barrier);
    environment.insert("TARNEL_TEST_RUNS", "2");
    // The test object is the parent, so a process is still deleted if a check below fails and
    // returns early. After a normal end the loop deletes it itself.
    QProcess* run = new QProcess(this);
    run->setProcessEnvironment(environment);
    run->start(TARNEL_CORE_TEST_PROGRAM, { "--disable-settings" });
    runs << run;
  }
  QMap<QString, QString> values[2];
  for (int i = 0; i < 2; ++i)
  {
    // The wait is limited to two minutes, so a child that hangs fails the test instead of blocking
    // the whole program.
    QVERIFY(runs[i]->waitForFinished(120000));
    QCOMPARE(runs[i]->exitCode(), 0);
    for (const QString& line : QString::fromLocal8Bit(runs[i]->readAllStandardOutput()).split('\n'))
    {
      // The line is split at the first "=", so a value may contain that character: "a=b=c" gives
      // the key "a" and the value "b=c". Lines without one, or with nothing before it, are not
      // results and are passed over.
      const int equal = line.indexOf('=');
      if (equal > 0)
      {
        values[i].insert(line.left(equal), line.mid(equal + 1));
      }
    }
    delete runs[i];
  }
  QCOMPARE(values[0].value("userValue"), QString("first"));
  QCOMPARE(values[0].value("revisionValue"), QString("first"));
  QCOMPARE(values[1].value("userValue"), QString("second"));
  QCOMPARE(values[1].value("revisionValue"), QString("second"));
  // Besides the values the paths are compared. Equal paths would mean that the runs share a file,
  // even if the values happened to come out right.
  for (const char* key : { "userSettings", "revisionSettings", "defaultExtensionsInstallPath" })
  {
    QVERIFY2(values[0].value(key) != values[1].value(key), key);
  }
}

void qTarnelBaseQTCoreTest::testSettingsWithoutHomeFolder()
{
  // No home folder: the settings go into a folder of the run, with a
  // warning; nothing goes to "/.config".
  for (const QString& home : { QString(), QString("/nonexistent-home-of-the-test") })
  {
    QTemporaryDir sandboxDir;
    const QString root = makeSandbox(sandboxDir);
    QProcessEnvironment environment = qTarnelSandboxedChild::environment(root);
    // XDG_CONFIG_HOME takes precedence over HOME when Qt looks for the settings folder. Left in
    // place it would supply a usable folder and the missing home would go unnoticed.
    environment.remove("XDG_CONFIG_HOME");
    if (home.isEmpty())
    {
      // An unset variable and one naming a folder that does not exist are separate cases, and both
      // have to lead to a settings folder for the run.
      environment.remove("HOME");
    }
    else
    {
      environment.insert("HOME", home);
    }
    environment.insert("TARNEL_TEST_QUERY", "settings");
    const ChildResult result = qTarnelSandboxedChild::run(TARNEL_CORE_TEST_PROGRAM, {}, environment);
    QCOMPARE(result.ExitCode, 0);
    const QString userSettings = result.Values.value("userSettings");
    QVERIFY2(QRegularExpression("^" + runSettingsFolderPattern(root) + "/tarnel\\.org/" + AppName + "\\.ini$")
               .match(userSettings)
               .hasMatch(),
      qPrintable(userSettings));
    QCOMPARE(result.Err.count("does not exist: the settings of this session are kept in"), 1);
  }
}

void qTarnelBaseQTCoreTest::testDamagedSettingsFileKept()
{
  // A settings file that cannot be read whole is kept as ".bad" before the
  // run writes the settings anew.
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QString settingsFile = root + "/user/config/tarnel.org/" + AppName + ".ini";
  // The text begins with a readable key and goes on with a group line that is not closed and a
  // value that cannot be read. The readable part matters for the last check of the test.
  const QByteArray damaged =
    QByteArray("[General]\nkept=1\n[Broken\n") + QByteArray("\x01\x02", 2) + QByteArray("=@Variant(\\0\\0\\0\\x7f)\n");
  writeFile(settingsFile, damaged);
  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QCOMPARE(result.ExitCode, 0);
  QFile bad(settingsFile + ".bad");
  QVERIFY(bad.open(QIODevice::ReadOnly));
  // The copy is compared byte for byte: the damaged file has to be set aside unchanged, so that
  // its owner can still recover what is in it.
  QCOMPARE(bad.readAll(), damaged);
  QCOMPARE(result.Err.count("is damaged: it is kept as " + settingsFile + ".bad"), 1);
  QSettings rewritten(settingsFile, QSettings::IniFormat);
  QCOMPARE(rewritten.value("Fixture/Value").toString(), QString("written"));
  // The key that stood before the damaged part is in the new file too, so what could be read was
  // carried over next to the value written by the run.
  QCOMPARE(rewritten.value("kept").toString(), QString("1"));
}

namespace
{
/// A run of the core test program in a child bounded in time and address
/// space, its output in files of \a root: what a settings file that blows
/// up the settings reader does to start-up.
struct BoundedRun
{
  // Tells how the child ended (finished, or stopped in some other way) along with its exit code
  // and signal. The exit code is worth comparing after the outcome Finished.
  vtkBoundedChildProcess::Result Result;
  QString Out;
  QString Err;
};

// Works like runChild(), but with limits on time and memory, and with the output sent to files of
// the sandbox. The words and variables are prepared as strings here in the parent; the function
// given to Run() just builds pointer arrays to them and starts the program.
BoundedRun runBounded(const QString& root, const QStringList& arguments, const QString& query, int seconds)
{
  const QProcessEnvironment environment = qTarnelSandboxedChild::environment(root);
  std::vector<std::string> variables;
  for (const QString& name : environment.keys())
  {
    variables.push_back((name + "=" + environment.value(name)).toStdString());
  }
  variables.push_back(("TARNEL_TEST_QUERY=" + query).toStdString());
  std::vector<std::string> words = { TARNEL_CORE_TEST_PROGRAM };
  for (const QString& argument : arguments)
  {
    words.push_back(argument.toStdString());
  }
  const std::string out = (root + "/run.out").toStdString();
  const std::string err = (root + "/run.err").toStdString();
  BoundedRun run;
  run.Result = vtkBoundedChildProcess::Run(
    [&](std::string&) {
      std::vector<char*> argv;
      for (std::string& word : words)
      {
        // The arrays point into the strings, so the strings must not be changed or moved after
        // this point. execve() wants pointers to writable characters, and both arrays have to end
        // with a null pointer.
        argv.push_back(&word[0]);
      }
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& variable : variables)
      {
        envp.push_back(&variable[0]);
      }
      envp.push_back(nullptr);
      const int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Descriptors 1 and 2 are replaced, so whatever the program prints lands in the two files.
      // If that fails the child ends with 120, a code apart from the 121 below, which tells the
      // two failures of the set-up from each other.
      if (outFile < 0 || errFile < 0 || ::dup2(outFile, 1) < 0 || ::dup2(errFile, 2) < 0)
      {
        return 120;
      }
      // The program maps what this one maps; reading the settings may take
      // 1 GiB more, not the many the reader asks for by trust.
      vtkBoundedChildProcess::LimitAddressSpaceGrowth(1024ull * 1024 * 1024);
      ::execve(argv[0], argv.data(), envp.data());
      // execve() does not return when it succeeds, so this line is reached just when the program
      // could not be started.
      return 121;
    },
    seconds);
  QFile outText(QString::fromStdString(out));
  QFile errText(QString::fromStdString(err));
  // The child has ended by now, so the files are complete. A file that cannot be opened gives an
  // empty text, and the caller's checks then show the outcome of the run.
  run.Out = outText.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(outText.readAll()) : QString();
  run.Err = errText.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errText.readAll()) : QString();
  return run;
}

/// A stored value as the settings write it: "@Variant(" and the bytes, each
/// escaped.
QByteArray variantValue(const QByteArray& bytes)
{
  // Bytes are written as a backslash, "x" and two hex digits, so 9 becomes \x09. What follows an
  // escape is a backslash or the closing parenthesis, neither of them a hex digit, so the digits
  // of one byte cannot run into the next.
  QByteArray value = "@Variant(";
  for (char c : bytes)
  {
    // Without the cast a byte such as 0xff could be a negative char and would be formatted as a
    // long negative number instead of "ff".
    value += QString("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0')).toLatin1();
  }
  return value + ")";
}

// Gives the four bytes with the highest first, by shifting 24, 16, 8 and 0 bits: 9 becomes 00 00
// 00 09 and 0x7fffffff becomes 7f ff ff ff.
QByteArray bigEndian(quint32 value)
{
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
  {
    bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  }
  return bytes;
}
} // namespace

void qTarnelBaseQTCoreTest::testHostileSettingsFilesRefused_data()
{
  // "kind" selects how the settings file is made: with the given content, as a named pipe, or as a
  // very large file. "reason" is a part of the message that the program has to print when it
  // refuses the file.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  // The value ends right after the announced count, 0x7fffffff or 2147483647, so no bytes remain
  // for the items. This is the row that fixes the whole message, with the number of bytes left and
  // the name of the key.
  QTest::newRow("list of 2^31-1 values") << "file"
                                         << QByteArray("[General]\nlist=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n")
                                         << "a stored list announces 2147483647 items that its 0 bytes cannot hold "
                                            "(key list)";
  // The character "@" is the byte 0x40, so the count is 0x40000000, which is the 1073741824 of the
  // message.
  QTest::newRow("string list of 2^30") << "file" << QByteArray("[General]\nnames=@Variant(\\0\\0\\0\\v@\\0\\0\\0)\n")
                                       << "announces 1073741824 items";
  // The outer list is sound: it announces two items and has them. The huge count belongs to the
  // inner list that is its second item, so a check that looked at the outermost count alone would
  // let the file pass.
  QTest::newRow("huge list inside a list") << "file"
                                           << ("[General]\nnested=" +
                                                variantValue(bigEndian(9) + bigEndian(2) + bigEndian(2) + bigEndian(7) +
                                                             bigEndian(9) + bigEndian(0x7fffffff)) +
                                                "\n")
                                           << "announces 2147483647 items";
  // Here the stored value is one quoted entry of a comma-separated list. Entries have to be
  // examined one by one, not just a value that starts right after the "=".
  QTest::newRow("huge list as an item of a plain list")
    << "file" << QByteArray("[General]\nitems=a, \"@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\"\n") << "announces";
  // Each round adds a list of one item, and that item is the list of the next round. The counts
  // are all plausible, so the depth is the one thing to refuse. With 8 bytes a level, written as 4
  // characters each, the value has 3.2 million characters, which stays below the 8 MiB limit of
  // the last row.
  QByteArray deep;
  for (int i = 0; i < 100000; ++i)
  {
    deep += bigEndian(9) + bigEndian(1);
  }
  QTest::newRow("lists nested 100000 deep")
    << "file" << ("[General]\ndeep=" + variantValue(deep) + "\n") << "nests deeper than 64";
  QTest::newRow("named pipe") << "pipe" << QByteArray() << "not a regular file";
  QTest::newRow("300 MB file") << "large" << QByteArray() << "larger than 8 MiB";
}

void qTarnelBaseQTCoreTest::testHostileSettingsFilesRefused()
{
  // Each settings file blew up start-up before (an allocation of the count
  // it announces, a read that never ends, gigabytes for a large file): it
  // is refused as damaged and kept as ".bad", start-up goes on with the
  // defaults, and "--version" answers at once.
  QFETCH(QString, kind);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  for (const QString& run : { QString("--version"), QString("settings") })
  {
    // A new sandbox for each of the two runs, because the first one renames the settings file to
    // ".bad" and the second would find nothing to refuse.
    QTemporaryDir sandboxDir;
    const QString root = makeSandbox(sandboxDir);
    const QString settingsFile = root + "/user/config/tarnel.org/" + AppName + ".ini";
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
    if (kind == "pipe")
    {
      // Opening a named pipe for reading waits until somebody opens it for writing, and nobody
      // does here. The program has to look at the type of the file before it opens it.
      QCOMPARE(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600), 0);
    }
    else if (kind == "large")
    {
      QFile file(settingsFile);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[General]\nkey=value\n");
      // resize() extends the file with zero bytes after the short readable start, giving 314572800
      // bytes without writing them one by one.
      QVERIFY(file.resize(300ll * 1024 * 1024));
    }
    else
    {
      writeFile(settingsFile, content);
    }
    const BoundedRun result =
      runBounded(root, run == "--version" ? QStringList{ "--version" } : QStringList(), run, 60);
    // Checked before the exit code: a run that was stopped at the time limit or by a signal has no
    // exit code of its own, and the message then shows how it ended and what it printed.
    QVERIFY2(result.Result.How == vtkBoundedChildProcess::Outcome::Finished,
      qPrintable(QString("%1: %2 (signal %3)\n%4")
                   .arg(run, vtkBoundedChildProcess::OutcomeName(result.Result.How))
                   .arg(result.Result.Signal)
                   .arg(result.Err)));
    // A damaged settings file is no reason to end with an error: the program carries on and
    // reports success.
    QCOMPARE(result.Result.ExitCode, 0);
    QCOMPARE(
      result.Err.count("The settings file " + settingsFile + " is damaged: it is kept as " + settingsFile + ".bad"), 1);
    QVERIFY2(result.Err.contains(reason), qPrintable(result.Err));
    const QFileInfo bad(settingsFile + ".bad");
    QVERIFY(bad.exists());
    if (kind == "pipe")
    {
      // The pipe itself was renamed. The test asks for its type and does not read it, since
      // opening it here would block the test just as it would the program.
      QVERIFY(!bad.isFile());
    }
    else if (kind == "large")
    {
      // Comparing the size is enough to show that the file was moved whole; its content is mostly
      // zero bytes.
      QCOMPARE(bad.size(), 300ll * 1024 * 1024);
    }
    else
    {
      QFile kept(bad.filePath());
      QVERIFY(kept.open(QIODevice::ReadOnly));
      QCOMPARE(kept.readAll(), content);
    }
    if (run == "settings")
    {
      // Started from the defaults: the run's own value is what the file holds.
      QVERIFY2(result.Out.contains("userValue=\n"), qPrintable(result.Out));
      // The new file is readable and holds the value of this run, so the refused file no longer
      // stands in the way of saving settings.
      QSettings rewritten(settingsFile, QSettings::IniFormat);
      QCOMPARE(rewritten.status(), QSettings::NoError);
      QCOMPARE(rewritten.value("Fixture/Value").toString(), QString("written"));
    }
    else
    {
      QVERIFY2(result.Out.contains("5.12.3"), qPrintable(result.Out));
    }
  }
}

void qTarnelBaseQTCoreTest::testSettingsValueCheck_data()
{
  // The counterpart of the refused files: nested lists, maps, geometry types, an empty string and
  // raw bytes must pass the check, because QSettings writes such values itself in the same encoded
  // form.
  QTest::addColumn<QVariant>("value");
  QTest::newRow("list") << QVariant(QVariantList{ 1, "two", QVariantList{ 3.5, QSize(4, 5) } });
  QTest::newRow("string list") << QVariant(QStringList{ "a", "b", QString() });
  // The length 2 is given because the first byte is zero; without it the text would end before its
  // first character.
  QTest::newRow("map") << QVariant(QVariantMap{ { "x", QRect(1, 2, 3, 4) }, { "y", QByteArray("\0\1", 2) } });
  QTest::newRow("byte array") << QVariant(QByteArray(1000, 'x'));
  QTest::newRow("point") << QVariant(QPointF(1.5, 2.5));
}

void qTarnelBaseQTCoreTest::testSettingsValueCheck()
{
  // What the settings write themselves is read: a settings file of such
  // values is not refused, and reads back the same.
  QFETCH(QVariant, value);
  QTemporaryDir folder;
  const QString file = folder.filePath("values.ini");
  {
    // The inner scope ends the life of this object, which writes the file. The check below reads
    // the file directly and would otherwise not find the values.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue("value", value);
    // The same value is stored again twice inside a list, so each type is also checked as an item
    // at a deeper level.
    settings.setValue("more/value", QVariantList{ value, value });
  }
  // problem() describes what is wrong with a file, and an empty text means that it can be read.
  QCOMPARE(qTarnelSettingsFileCheck::problem(file), QString());
  QSettings settings(file, QSettings::IniFormat);
  QCOMPARE(settings.value("value"), value);
}

void qTarnelBaseQTCoreTest::testSettingsWriteLeftoversRemoved()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QMap<QString, QString> environment{ { "TARNEL_TEST_QUERY", "settings" } };
  // The first run makes both settings files and reports their paths, which the rest of the test
  // needs for finding partial files beside them.
  const ChildResult first = runChild({}, environment, root);
  QCOMPARE(first.ExitCode, 0);
  const QString userFile = first.Values.value("userSettings");
  const QString revisionFile = first.Values.value("revisionSettings");
  const QDir folder = QFileInfo(userFile).absoluteDir();
  const QString userName = QFileInfo(userFile).fileName();
  // Lists the partial files of a settings file: its full name, a dot and exactly six letters or
  // digits. "x.ini.Ab12Cd" is one; "x.ini.notes" with five letters and "x.ini.bad" with three are
  // not. Hidden files are included.
  auto leftoversOf = [](const QString& file) {
    const QFileInfo info(file);
    return info.absoluteDir()
      .entryList(QStringList{ info.fileName() + ".*" }, QDir::Files | QDir::Hidden)
      .filter(QRegularExpression("\\.[A-Za-z0-9]{6}$"));
  };

  // Runs killed as they rename a written settings file over the old one
  // (each run's last renames are its writes at exit) leave the partial file.
  const QString strace = QStandardPaths::findExecutable("strace");
  // Without strace this part is passed over, and the test goes on with the partial files it makes
  // by hand further down.
  if (!strace.isEmpty())
  {
    const QString log = root + "/strace.log";
    // Runs the program under strace and logs its rename calls. With 0 the run is left to finish;
    // with a higher number the process is killed at the rename call with that number, between
    // writing the new file and putting it in place.
    auto traced = [&](int nth) {
      QStringList arguments{ "-f", "-qq", "-o", log, "-e", "trace=rename" };
      if (nth > 0)
      {
        arguments << "-e" << QString("inject=rename:signal=KILL:when=%1").arg(nth);
      }
      QProcessEnvironment processEnvironment = qTarnelSandboxedChild::environment(root);
      processEnvironment.insert("TARNEL_TEST_QUERY", "settings");
      return qTarnelSandboxedChild::run(strace, arguments << "--" << TARNEL_CORE_TEST_PROGRAM, processEnvironment);
    };
    // The first traced run just counts the renames. The count must be taken from a run in the same
    // sandbox with the same query, so that the second run comes to the same last rename.
    QCOMPARE(traced(0).ExitCode, 0);
    QFile trace(log);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QList<QByteArray> renames;
    for (const QByteArray& line : trace.readAll().split('\n'))
    {
      if (line.contains("rename("))
      {
        renames << line;
      }
    }
    trace.close();
    QVERIFY(!renames.isEmpty());
    // Makes sure that the last rename concerns a settings file; otherwise the kill below would hit
    // some other operation and leave no partial file.
    QVERIFY(renames.last().contains(".ini"));
    // A run ended by the signal did not exit by itself and shows up as -2 here, not as an exit
    // code of the program.
    QCOMPARE(traced(renames.size()).ExitCode, -2);
    // Which of the two settings files is renamed last is not fixed, so a partial file beside
    // either one is enough.
    QVERIFY2(!(leftoversOf(userFile) + leftoversOf(revisionFile)).isEmpty(),
      qPrintable(folder.entryList(QDir::Files).join(", ")));
  }
  // Left the same way by earlier runs, beside both files; names that are not
  // such files stay.
  writeFile(userFile + ".Ab12Cd", "[General]\n");
  writeFile(revisionFile + ".x9Y8z7", "[General]\n");
  // Starts with the name of the settings file but does not end in six letters or digits, like the
  // ".bad" file of the next line. Both must survive the cleaning, since they can hold something
  // the user wants.
  writeFile(userFile + ".notes", "mine\n");
  writeFile(userFile + ".bad", "[General]\n");

  // A normal start is what removes the partial files, for the user settings and the revision
  // settings alike; the checks below look at both folders.
  const ChildResult next = runChild({}, environment, root);
  QCOMPARE(next.ExitCode, 0);
  QCOMPARE(leftoversOf(userFile), QStringList());
  QCOMPARE(leftoversOf(revisionFile), QStringList());
  QVERIFY(QFileInfo::exists(userFile + ".notes"));
  QVERIFY(QFileInfo::exists(userFile + ".bad"));
  QVERIFY(QFileInfo::exists(userFile));
  QVERIFY(folder.exists(userName));
}

void qTarnelBaseQTCoreTest::testSettingsLostAtExitAreReported()
{
  // The disk fills after start: the settings changed then cannot be saved
  // at exit, which is said as at start (once), and the file stays as it was.
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QString config = root + "/user/config";
  // The file system of 256 KiB is mounted before the settings file is written, as the mount would
  // hide a file that was there already. Where mounting is not permitted the test is skipped.
  if (!mountSmallFileSystem(config, 256 * 1024))
  {
    QSKIP("No small file system can be mounted here");
  }
  const QString settingsFile = config + "/tarnel.org/" + AppName + ".ini";
  const QByteArray previous("[Fixture]\nValue=previous\n");
  writeFile(settingsFile, previous);
  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "fill-then-change" } }, root);
  // The file is read while the small file system is still mounted, as its content is gone after
  // the unmount. The inner block closes the file again, because an open file would keep the folder
  // busy and make umount fail.
  QByteArray after;
  {
    QFile file(settingsFile);
    after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Unmounting comes before the checks of the results. A failed check returns from the test at
  // once and would leave the file system mounted on the temporary folder.
  QCOMPARE(QProcess::execute("umount", { config }), 0);
  QCOMPARE(result.ExitCode, 0);
  // Confirms that the child really filled the disk. Without this the checks below would say
  // nothing about a full disk.
  QVERIFY2(result.Values.value("filled") == "1", qPrintable(result.Out));
  // There was still room at start, so no write error is known from then. The one message counted
  // on the next line therefore comes from the exit.
  QVERIFY2(result.Values.value("settingsWriteError").isEmpty(), qPrintable(result.Err));
  QCOMPARE(result.Err.count("The settings cannot be saved"), 1);
  QVERIFY2(result.Err.contains("No space left on device"), qPrintable(result.Err));
  QCOMPARE(after, previous);
}

void qTarnelBaseQTCoreTest::testSettingsThatCannotBeWritten_data()
{
  // "kind" chooses the obstacle that the test sets up, and "reason" is the text of the cause that
  // the child has to pass on in its report.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("folder that cannot be made") << "blocked"
                                              << "cannot be created";
  QTest::newRow("read-only file system") << "read-only"
                                         << "Read-only file system";
  QTest::newRow("full disk") << "full"
                             << "No space left on device";
}

void qTarnelBaseQTCoreTest::testSettingsThatCannotBeWritten()
{
  // Settings that cannot be saved are reported once, at start, with the
  // reason; the file there is left as it was.
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QString config = root + "/user/config";
  const QByteArray previous("[Fixture]\nValue=previous\n");
  if (kind == "blocked")
  {
    // An ordinary file stands where the folder should be, so no folder can be made at that path.
    // This needs no mount, so this row runs without special rights too.
    writeFile(config, "a file where the settings folder would be");
  }
  else
  {
    if (!mountSmallFileSystem(config, 64 * 1024))
    {
      QSKIP("No small file system can be mounted here");
    }
    writeFile(config + "/tarnel.org/" + AppName + ".ini", previous);
    if (kind == "full")
    {
      QFile filler(config + "/filler");
      QVERIFY(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      // QFile collects written data in a buffer, so flush() is needed to meet the error of the
      // full disk. The file system has 64 KiB, so at most 16 blocks of 4096 bytes fit before the
      // loop ends.
      while (filler.write(block) == block.size() && filler.flush())
      {
      }
      filler.close();
    }
    else
    {
      // Made read-only after the settings file was written into it; in the other order the test
      // could not place the file.
      QCOMPARE(QProcess::execute("mount", { "-o", "remount,ro", config }), 0);
    }
  }
  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QByteArray after;
  {
    QFile file(config + "/tarnel.org/" + AppName + ".ini");
    after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // For the blocked folder nothing was mounted, so there is nothing to unmount.
  if (kind != "blocked")
  {
    QCOMPARE(QProcess::execute("umount", { config }), 0);
  }
  QCOMPARE(result.ExitCode, 0);
  QCOMPARE(result.Err.count("The settings cannot be saved"), 1);
  QVERIFY2(result.Values.value("settingsWriteError").contains(reason), qPrintable(result.Err));
  if (kind != "blocked")
  {
    // An unsuccessful save must not shorten or empty the existing file: its bytes are the same as
    // before the run.
    QCOMPARE(after, previous);
  }
}

void qTarnelBaseQTCoreTest::testPortableSettings()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // A settings file with the plain application name in the home folder is chosen over the one in
  // the user's configuration folder. Its presence alone decides, no option is given.
  const QString portable = root + "/home/tarnel.org/" + AppName + ".ini";
  writeFile(portable, "[Fixture]\nValue=portable\n");
  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QCOMPARE(result.ExitCode, 0);
  QCOMPARE(result.Values.value("userSettings"), portable);
  QCOMPARE(result.Values.value("userValue"), QString("portable"));
}

void qTarnelBaseQTCoreTest::testStartupSettingsInChild()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const QString revisionFile = root + "/home/tarnel.org/" + AppName + "-" + Tarnel_REVISION + ".ini";
  // An unwritable temporary folder, a cache folder of the user's choice, the
  // language switched on, and server addresses recorded for another server kind.
  writeFile(root + "/user/config/tarnel.org/" + AppName + ".ini",
    "[General]\nTemporaryPath=/proc/not-writable\nlanguage=fr_FR\n"
    "[Cache]\nPath=" +
      (root + "/mycache").toUtf8() +
      "\n"
      "[Internationalization]\nEnabled=true\n");
  writeFile(revisionFile, "[Extensions]\nLastServerAPI=Other\nServerUrl=https://a\nFrontendServerUrl=https://b\n");
  // Writing an empty file creates the folder for the translations. The file is removed again on
  // the next line because QFile::copy() does not replace an existing file.
  writeFile(root + "/home/bin/translations/app_fr_FR.qm", QByteArray());
  QFile::remove(root + "/home/bin/translations/app_fr_FR.qm");
  QVERIFY(
    QFile::copy(QString(TARNEL_CORE_TEST_QM_DIR) + "/app_fr_FR.qm", root + "/home/bin/translations/app_fr_FR.qm"));

  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QCOMPARE(result.ExitCode, 0);
  // Exactly one warning, and the default folder is stored.
  QCOMPARE(result.Err.count("virtual void qTarnelCoreApplicationPrivate::init()"), 1);
  // The stored folder below /proc cannot be created, so the run falls back to the default folder.
  // The next two lines check that the new choice was also saved, so that the following start does
  // not meet the unusable folder again.
  QCOMPARE(result.Values.value("temporaryPath"), result.Values.value("defaultTemporaryPath"));
  QSettings user(root + "/user/config/tarnel.org/" + AppName + ".ini", QSettings::IniFormat);
  QCOMPARE(user.value("TemporaryPath").toString(), result.Values.value("defaultTemporaryPath"));
  // The user's cache folder gets no sentinel file; the default one would.
  QCOMPARE(result.Values.value("cachePath"), root + "/mycache");
  QVERIFY(QDir(root + "/mycache").exists());
  // Hidden files are listed as well, so a sentinel file whose name starts with a dot would not be
  // missed.
  QVERIFY(QDir(root + "/mycache").entryList(QDir::Files | QDir::Hidden).isEmpty());
  // Language and translations.
  QCOMPARE(result.Values.value("locale"), QString("fr_FR"));
  // The text comes from the translation file copied above, which shows that the language setting
  // selected both the locale and the file.
  QCOMPARE(result.Values.value("help"), QString("Bonjour"));
  // Another server kind: both stored addresses removed, the kind recorded.
  QSettings revision(revisionFile, QSettings::IniFormat);
  QVERIFY(!revision.contains("Extensions/ServerUrl"));
  QVERIFY(!revision.contains("Extensions/FrontendServerUrl"));
  QCOMPARE(revision.value("Extensions/LastServerAPI").toString(), QString("Dorvel_v1"));

  // A matching server kind keeps the addresses; language off ignores "language".
  writeFile(revisionFile, "[Extensions]\nLastServerAPI=Dorvel_v1\nServerUrl=https://a\n");
  user.setValue("Internationalization/Enabled", false);
  // Writes the change to the file now, because the second child reads the file and knows nothing
  // of the values held by this object.
  user.sync();
  const ChildResult second = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QCOMPARE(second.ExitCode, 0);
  // The key "language" is still fr_FR in the file. With the switch turned off it has no effect, so
  // locale and text are those of a program without translations.
  QCOMPARE(second.Values.value("locale"), QString("en_US"));
  QCOMPARE(second.Values.value("help"), QString("Hello"));
  QSettings revisionAgain(revisionFile, QSettings::IniFormat);
  // The recorded kind is now the one the program uses, so the address is kept. In the first run
  // the kind "Other" led to its removal.
  QCOMPARE(revisionAgain.value("Extensions/ServerUrl").toString(), QString("https://a"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testCaCertificates()
{
  // The build tree holds the CA certificates the application loads.
  const QString built = qTarnelCoreApplication::caCertificatesPath(qEnvironmentVariable("TARNEL_BINARY_DIR"));
  QCOMPARE(QFileInfo(built).fileName(), QString("Tarnel.crt"));
  QFile bundle(built);
  QVERIFY2(bundle.open(QIODevice::ReadOnly), qPrintable(built));
  QVERIFY(bundle.readAll().contains("-----BEGIN CERTIFICATE-----"));
  // The checks above need just the file. From here on certificates are loaded, which needs an SSL
  // library at run time, so without one the rest is skipped.
  if (!QSslSocket::supportsSsl())
  {
    QSKIP("no SSL library: the certificates cannot be loaded");
  }
  QVERIFY(qTarnelCoreApplication::loadCaCertificates(built));
  QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size() > 10);

  // They are read from the share folder, and the SSL library is loaded,
  // before the first network request, not at start-up: without them the
  // start says nothing and the first request warns.
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const ChildResult startOnly = runChild({}, { { "TARNEL_TEST_QUERY", "settings" } }, root);
  QCOMPARE(startOnly.ExitCode, 0);
  QVERIFY2(!startOnly.Err.contains("[SSL]"), qPrintable(startOnly.Err));
  // The SSL library itself is loaded by the first request too.
  QCOMPARE(startOnly.Values.value("sslLoaded"), QString("0"));
  // The query "network" makes the child send a request, while "settings" above did not. The
  // sandbox has no certificate file yet, so loading it has to fail in this run.
  const ChildResult without = runChild({}, { { "TARNEL_TEST_QUERY", "network" } }, root);
  QCOMPARE(without.ExitCode, 0);
  // The child prints this line itself just before the request. The position of the warning behind
  // it shows that the certificates are looked for at the request and not at start-up.
  const int firstRequest = without.Err.indexOf("before first request");
  QVERIFY2(firstRequest >= 0, qPrintable(without.Err));
  QVERIFY2(without.Err.indexOf("[SSL] Failed to load Tarnel.crt") > firstRequest, qPrintable(without.Err));
  QCOMPARE(without.Err.count("[SSL] Failed to load Tarnel.crt"), 1);
  // The state of the SSL library before and after the request: 0, then 1. Loading it late spares
  // runs without network access the cost.
  QCOMPARE(without.Values.value("sslLoadedBefore"), QString("0"));
  QCOMPARE(without.Values.value("sslLoaded"), QString("1"));

  // copy() does not make folders, so the share folder is created first. caCertificatesPath() gives
  // the place below the home where the program will look.
  QDir().mkpath(root + "/home/share/Tarnel-5.12");
  QVERIFY(QFile::copy(built, qTarnelCoreApplication::caCertificatesPath(root + "/home")));
  const ChildResult with = runChild({}, { { "TARNEL_TEST_QUERY", "network" } }, root);
  QCOMPARE(with.ExitCode, 0);
  QVERIFY2(!with.Err.contains("[SSL]"), qPrintable(with.Err));
  // The child has as many certificates as the file holds, so the file was read whole. The
  // fixed-string syntax makes fromPath() take the path literally and not as a wildcard pattern.
  QCOMPARE(with.Values.value("caCertificates").toInt(),
    QSslCertificate::fromPath(built, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString).size());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testFolders()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  const QString user = qEnvironmentVariable("USER");
  // The name of the user is part of the folder name, so users who share a temporary folder do not
  // get the same one. main() sets USER when it is empty, so there is a name to compare.
  QCOMPARE(app->defaultTemporaryPath(), QDir::tempPath() + "/" + AppName + "-" + user);

  // A relative stored folder lies in the home; a folder inside the home is
  // stored relative to it.
  app->setTemporaryPath(FixtureHome + "/tmp-inside");
  // Stored without the home part, so the setting stays right when the whole home folder is moved.
  // The getter on the next line puts the two together again.
  QCOMPARE(app->userSettings()->value("TemporaryPath").toString(), QString("tmp-inside"));
  QCOMPARE(app->temporaryPath(), FixtureHome + "/tmp-inside");
  QVERIFY(QDir(FixtureHome + "/tmp-inside").exists());
  QCOMPARE(QString(app->applicationLogic()->GetTemporaryPath()), FixtureHome + "/tmp-inside");
  // Goes back to the default, because later tests work with the temporary folder of the
  // application.
  app->setTemporaryPath(app->defaultTemporaryPath());

  // Cache folder.
  const QString cache = SandboxRoot + "/othercache";
  app->setCachePath(cache);
  QCOMPARE(app->cachePath(), cache);
  QVERIFY(QDir(cache).exists());
  app->setCachePath(app->defaultCachePath());

  // Default scene folder: not created, setting the same value writes nothing.
  QCOMPARE(app->defaultScenePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // Setting the value that is in force already must not create the key. Otherwise the present
  // default would be fixed in the settings and a later change of the documents folder would have
  // no effect.
  app->setDefaultScenePath(app->defaultScenePath());
  QVERIFY(!app->userSettings()->contains("DefaultScenePath"));
  app->setDefaultScenePath(FixtureHome + "/scenes");
  QCOMPARE(app->userSettings()->value("DefaultScenePath").toString(), QString("scenes"));
  QCOMPARE(app->defaultScenePath(), FixtureHome + "/scenes");
  app->userSettings()->remove("DefaultScenePath");

  // Extensions folder: the same value touches neither settings nor model.
  QSignalSpy modelSpy(app->extensionsManagerModel(), SIGNAL(modelUpdated()));
  // No change of the folder means no update of the model, which would read the description files
  // of the extensions again. A different folder below gives exactly one update.
  app->setExtensionsInstallPath(app->extensionsInstallPath());
  QCOMPARE(modelSpy.count(), 0);
  QVERIFY(!app->revisionUserSettings()->contains("Extensions/InstallPath"));
  app->setExtensionsInstallPath(FixtureHome + "/ext");
  QCOMPARE(modelSpy.count(), 1);
  QCOMPARE(app->extensionsInstallPath(), FixtureHome + "/ext");
  QCOMPARE(app->extensionsManagerModel()->extensionsInstallPath(), FixtureHome + "/ext");
  app->revisionUserSettings()->remove("Extensions/InstallPath");

  // Embedded modules: inside the home and not in an extensions folder.
  QVERIFY(app->isEmbeddedModule(FixtureHome + "/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelAModule.so"));
  // The folder lies inside the home, yet a module in it belongs to an extension. Being below the
  // home is therefore not enough to count as embedded.
  QVERIFY(!app->isEmbeddedModule(FixtureHome + "/tarnel.org/Extensions-" Tarnel_REVISION "/X/libqTarnelXModule.so"));
  QVERIFY(!app->isEmbeddedModule("/elsewhere/libqTarnelAModule.so"));

  // createDirectory: an empty path fails without a message.
  qTarnelCoreApplicationPrivate* d = privateOf(app);
  QVERIFY(!d->createDirectory(QString(), "temporary"));
  // Several missing levels are created in one call.
  QVERIFY(d->createDirectory(SandboxRoot + "/made/by/createDirectory", "temporary"));
  QVERIFY(QDir(SandboxRoot + "/made/by/createDirectory").exists());
}

void qTarnelBaseQTCoreTest::testDefaultTemporaryFolderIsPrivate()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  const QString folder = app->defaultTemporaryPath();
  QVERIFY(QFileInfo(folder).isDir());
  QCOMPARE(fileMode(folder), mode_t(0700));
}

void qTarnelBaseQTCoreTest::testPrivateDirectoryRefusals()
{
  QTemporaryDir dir;
  QString reason;

  // New folder: created private.
  const QString created = dir.filePath("new");
  // The function accepts a folder, or refuses it and fills in the reason. The cases below go from
  // a missing folder to one owned by somebody else; where a folder is accepted its mode ends up as
  // 0700.
  QVERIFY(qTarnelCoreApplicationPrivate::ensurePrivateDirectory(created, &reason));
  QCOMPARE(fileMode(created), mode_t(0700));

  // Existing folder of the user open to others: restricted.
  const QString open = dir.filePath("open");
  QVERIFY(QDir().mkpath(open));
  // The mode is set with chmod() because the one given by mkpath() depends on the umask of the
  // process. The test needs a folder that is certainly open to others.
  QVERIFY(chmod(QFile::encodeName(open).constData(), 0777) == 0);
  QVERIFY(qTarnelCoreApplicationPrivate::ensurePrivateDirectory(open, &reason));
  QCOMPARE(fileMode(open), mode_t(0700));

  // A link, even to a folder of the user, is refused.
  const QString link = dir.filePath("link");
  QVERIFY(QFile::link(created, link));
  // The link leads to the folder "new", which was accepted a moment ago, so the refusal is due to
  // the link and not to its target.
  QVERIFY(!qTarnelCoreApplicationPrivate::ensurePrivateDirectory(link, &reason));
  QVERIFY(reason.contains("link"));

  // A file is refused.
  const QString file = dir.filePath("file");
  writeFile(file, "x");
  QVERIFY(!qTarnelCoreApplicationPrivate::ensurePrivateDirectory(file, &reason));

  // A folder of another user is refused (only checkable with the right to
  // give a folder away).
  if (geteuid() == 0)
  {
    // Giving a folder to another user needs the rights of root, so this case runs just for
    // effective user 0 and is left out silently otherwise.
    const QString foreign = dir.filePath("foreign");
    QVERIFY(QDir().mkpath(foreign));
    QVERIFY(chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0);
    QVERIFY(!qTarnelCoreApplicationPrivate::ensurePrivateDirectory(foreign, &reason));
    QVERIFY(reason.contains("owned"));
  }
}

void qTarnelBaseQTCoreTest::testTemporaryFolderUserName_data()
{
  QTest::addColumn<QByteArray>("user");
  QTest::addColumn<QString>("name");
  // The name becomes part of a folder name. Letters, digits, dots, dashes and underscores pass;
  // other characters in these rows turn into "_", so the result cannot contain a path separator:
  // "../.." becomes ".._..".
  QTest::newRow("login name") << QByteArray("jdoe") << "jdoe";
  QTest::newRow("dots and dashes kept") << QByteArray("j.doe-2_x") << "j.doe-2_x";
  QTest::newRow("unset") << QByteArray() << "";
  QTest::newRow("parent folders") << QByteArray("../..") << ".._..";
  QTest::newRow("absolute path") << QByteArray("/etc/cron.d") << "_etc_cron.d";
  QTest::newRow("backslash") << QByteArray("a\\b") << "a_b";
  QTest::newRow("new line and tab") << QByteArray("a\nb\tc") << "a_b_c";
  // The length 5 is given so that the bytes after the zero are part of the value; the result has
  // to stop at the zero byte and not continue with "cd".
  QTest::newRow("up to the first zero byte") << QByteArray("ab\0cd", 5) << "ab";
  // 300 characters are cut to 64, which keeps the folder name within the length that file systems
  // accept.
  QTest::newRow("long") << QByteArray(300, 'u') << QString(64, 'u');
}

void qTarnelBaseQTCoreTest::testTemporaryFolderUserName()
{
  QFETCH(QByteArray, user);
  QFETCH(QString, name);
  QCOMPARE(qTarnelCoreApplicationPrivate::userNameForFileName(user), name);
}

void qTarnelBaseQTCoreTest::testTemporaryFolderWithHostileUserInChild()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const ChildResult result =
    runChild({}, { { "TARNEL_TEST_QUERY", "settings" }, { "USER", "../../escaped\nname" } }, root);
  QCOMPARE(result.ExitCode, 0);
  const QString folder = result.Values.value("defaultTemporaryPath");
  // The two slashes and the line break of the name each became "_", so the folder is a direct
  // child of the temporary folder and the checks below find nothing created beside it.
  QCOMPARE(folder, QDir(root + "/tmp").absoluteFilePath(QString(AppName) + "-.._.._escaped_name"));
  QVERIFY(QFileInfo(folder).isDir());
  QVERIFY(!QFileInfo::exists(root + "/escaped"));
}

void qTarnelBaseQTCoreTest::testDefaultTemporaryFolderRefusesLink()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The folder name is made from USER, so this test changes the variable for the running
  // application and puts the old value back at the end. Later tests would otherwise get another
  // default folder.
  const QByteArray previousUser = qgetenv("USER");
  qputenv("USER", "linked");
  const QString predictable = QDir::tempPath() + "/" + AppName + "-linked";
  QTemporaryDir target;
  // The link has the exact name that the application would choose for this user. Its target is a
  // separate, empty folder, so the test can see whether something was put there.
  QVERIFY(QFile::link(target.path(), predictable));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not using .* because .*symbolic link"));
  const QString chosen = app->defaultTemporaryPath();
  QVERIFY(chosen != predictable);
  // The replacement has the same start followed by a further part, so its name cannot be prepared
  // by others beforehand in the way the link was.
  QVERIFY(chosen.startsWith(QDir::tempPath() + "/" + AppName + "-linked-"));
  QCOMPARE(fileMode(chosen), mode_t(0700));
  QVERIFY(QFileInfo(chosen).isDir() && !QFileInfo(chosen).isSymLink());
  // The folder the link points to was not used.
  QVERIFY(QDir(target.path()).isEmpty());
  // Stable for the run.
  QCOMPARE(app->defaultTemporaryPath(), chosen);
  qputenv("USER", previousUser);
}

void qTarnelBaseQTCoreTest::testHomePaths()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Paths inside the home lose the home part and paths outside are returned as they are. Both
  // directions leave the other kind alone, so applying one after the other gives back the start.
  QCOMPARE(app->toTarnelHomeRelativePath(FixtureHome + "/a/b"), QString("a/b"));
  QCOMPARE(app->toTarnelHomeRelativePath("/outside/a"), QString("/outside/a"));
  QCOMPARE(app->toTarnelHomeAbsolutePath("a/b"), FixtureHome + "/a/b");
  QCOMPARE(app->toTarnelHomeAbsolutePath("/outside/a"), QString("/outside/a"));
  QCOMPARE(app->toTarnelHomeRelativePaths(QStringList()), QStringList());
  // Lists are converted entry by entry: order and number of entries stay the same, even when
  // inside and outside paths are mixed.
  QCOMPARE(app->toTarnelHomeRelativePaths({ FixtureHome + "/in", "/out" }), (QStringList{ "in", "/out" }));
  QCOMPARE(app->toTarnelHomeAbsolutePaths({ "in", "/out" }), (QStringList{ FixtureHome + "/in", "/out" }));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testInvokeEventRequestsOnGuiThreadInOrder()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* logic = app->applicationLogic();
  vtkNew<vtkObject> target;
  EventRecorder recorder;
  // Each of the event tests takes its numbers from a different range above UserEvent, so an event
  // delivered late by one test cannot be counted by another.
  const unsigned long firstEvent = vtkCommand::UserEvent + 100;
  for (unsigned long i = 0; i < 6; ++i)
  {
    recorder.observe(target, firstEvent + i);
  }

  // Three requests from the processing thread, then three from a thread of
  // our own, which waits for the first three to have been raised.
  std::atomic<int> raised{ 0 };
  // Counts instead of checking in the task. A QTest macro in there would just return from the
  // lambda on another thread; the number is compared on the main thread later.
  std::atomic<int> offProcessingThread{ 0 };
  vtkObject* targetPointer = target;
  for (unsigned long i = 0; i < 3; ++i)
  {
    // The tasks refer to local variables of this test. That holds because the second thread waits
    // for the three tasks and the test waits for that thread before it goes on.
    QVERIFY(logic->ScheduleTask([logic, targetPointer, firstEvent, i, &raised, &offProcessingThread]() {
      if (!logic->IsProcessingThread())
      {
        ++offProcessingThread;
      }
      logic->InvokeEventWithDelay(0, targetPointer, firstEvent + i);
      // Raised after the event was requested, so when the count reaches 3 the first three requests
      // are already queued. This is what fixes the expected order of all six.
      ++raised;
    }));
  }
  std::thread poster([logic, targetPointer, firstEvent, &raised]() {
    while (raised < 3)
    {
      std::this_thread::yield();
    }
    for (unsigned long i = 3; i < 6; ++i)
    {
      logic->InvokeEventWithDelay(0, targetPointer, firstEvent + i);
    }
  });
  // Waits for the thread without running the event loop. The requests are made but cannot be
  // carried out yet, which the check for an empty record below relies on.
  poster.join();
  // The tasks ran on the processing thread.
  QCOMPARE(offProcessingThread.load(), 0);
  // Nothing runs before control returns to the event loop.
  QVERIFY(recorder.Events.empty());
  // QTRY_COMPARE runs the event loop while it waits, and this delivers the events. The checks that
  // follow want them in the order of the requests and on the thread of the application, not on the
  // threads that asked.
  QTRY_COMPARE(recorder.Events.size(), size_t(6));
  for (unsigned long i = 0; i < 6; ++i)
  {
    QCOMPARE(recorder.Events[i], firstEvent + i);
    QCOMPARE(recorder.Threads[i], app->thread());
  }
  // No timer is left behind.
  QTRY_COMPARE(app->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

void qTarnelBaseQTCoreTest::testInvokeEventDelayOrder()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* logic = app->applicationLogic();
  vtkNew<vtkObject> target;
  EventRecorder recorder;
  const unsigned long slowEvent = vtkCommand::UserEvent + 200;
  const unsigned long fastEvent = vtkCommand::UserEvent + 201;
  recorder.observe(target, slowEvent);
  recorder.observe(target, fastEvent);
  // The slow event is requested first with 100 ms and the fast one second with 0 ms. The fast one
  // must arrive first: the order of requests counts among equal delays, not across different ones.
  logic->InvokeEventWithDelay(100, target, slowEvent);
  logic->InvokeEventWithDelay(0, target, fastEvent);
  // Not synchronous, even with delay 0 and raised on the GUI thread.
  QVERIFY(recorder.Events.empty());
  QTRY_COMPARE(recorder.Events.size(), size_t(2));
  QCOMPARE(recorder.Events[0], fastEvent);
  QCOMPARE(recorder.Events[1], slowEvent);
}

void qTarnelBaseQTCoreTest::testScheduledEventWithDeletedCallerIsSkipped()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* logic = app->applicationLogic();
  EventRecorder recorder;
  const unsigned long event = vtkCommand::UserEvent + 300;
  vtkSmartPointer<vtkObject> caller = vtkSmartPointer<vtkObject>::New();
  recorder.observe(caller, event);

  // Raised on the processing thread, the caller deleted before the timer fires.
  vtkObject* callerPointer = caller;
  // Atomic because it is written on the processing thread and read here. The task keeps a raw
  // pointer to the caller, so the caller is released just after the request was made.
  std::atomic<bool> done{ false };
  QVERIFY(logic->ScheduleTask([logic, callerPointer, event, &done]() {
    logic->InvokeEventWithDelay(300, callerPointer, event);
    done = true;
  }));
  QTRY_VERIFY(done);
  // The delay is 300 ms, so the timer has to be seen within 250 ms; a longer wait could find it
  // gone already.
  QTRY_COMPARE_WITH_TIMEOUT(app->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1, 250);
  // Releases the object while its event is still pending. The pending request must not keep it
  // alive, and must not use its address afterwards.
  caller = nullptr;
  // 400 ms is past the delay of 300 ms, so the event would have come by now. The timer has to be
  // removed also when its event is skipped.
  QTest::qWait(400);
  QVERIFY(recorder.Events.empty());
  QTRY_COMPARE(app->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);

  // A live caller still gets its event.
  vtkNew<vtkObject> alive;
  recorder.observe(alive, event);
  logic->InvokeEventWithDelay(0, alive, event);
  QTRY_COMPARE(recorder.Events.size(), size_t(1));
}

void qTarnelBaseQTCoreTest::testProcessingRequests()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* logic = app->applicationLogic();
  // The delay applies to the logic of the whole application. It is 50 ms for the first part of
  // this test and set to 0 further down.
  logic->SetProcessingRequestDelay(50);

  std::vector<QThread*> threads;
  QElapsedTimer elapsed;
  qint64 ranAfter = -1;
  // The clock starts before the task is scheduled, so the measured time contains the whole delay
  // of 50 ms. The limit of 45 below leaves room for timers that fire a little early.
  elapsed.start();
  QVERIFY(logic->ScheduleTask([logic, &threads, &ranAfter, &elapsed]() {
    logic->RequestReadData([&threads, &ranAfter, &elapsed]() {
      threads.push_back(QThread::currentThread());
      ranAfter = elapsed.elapsed();
    });
  }));
  QTRY_COMPARE(threads.size(), size_t(1));
  QCOMPARE(threads[0], app->thread());
  QVERIFY2(ranAfter >= 45, qPrintable(QString::number(ranAfter)));
  // Waits for longer than another full delay, to show that the request ran once and is not
  // repeated.
  QTest::qWait(80);
  QCOMPARE(threads.size(), size_t(1));

  // Write requests and modified requests from another thread.
  logic->SetProcessingRequestDelay(0);
  bool written = false;
  logic->RequestWriteData([&written]() { written = true; });
  QTRY_VERIFY(written);

  vtkNew<vtkObject> object;
  EventRecorder recorder;
  recorder.observe(object, vtkCommand::ModifiedEvent);
  vtkObject* objectPointer = object;
  std::thread other([logic, objectPointer]() {
    // Two requests for the same object made before the GUI thread handles them lead to a single
    // Modified event. It arrives on the GUI thread, while the requests came from another one.
    logic->RequestModified(objectPointer);
    logic->RequestModified(objectPointer);
  });
  other.join();
  QTRY_COMPARE(recorder.Events.size(), size_t(1));
  QCOMPARE(recorder.Threads[0], app->thread());
}

void qTarnelBaseQTCoreTest::testUserInformationIsStored()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkPersonInformation* user = app->applicationLogic()->GetUserInformation();
  QVERIFY(user);
  // Read from the settings at start-up.
  QCOMPARE(user->GetName(), std::string("Ada"));
  // No save call follows: changing the object is enough to update the stored text. The setting
  // holds what GetAsString() returns, and main() used the same form for the name.
  user->SetEmail("ada@example.org");
  const QString stored = app->userSettings()->value("UserInformation").toString();
  QCOMPARE(stored, QString::fromStdString(user->GetAsString()));
  QVERIFY(stored.contains("ada@example.org"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testSetScene()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // A smart pointer, because the scene has to stay alive while the application works with another
  // one and is set again at the end.
  vtkSmartPointer<vtkKSDLScene> initial = app->ksdlScene();
  QVERIFY(initial->GetSingletonNode("default", "vtkKSDLCrosshairNode"));
  QVERIFY(initial->IsNodeClassRegistered("vtkKSDLCommandLineModuleNode"));

  QSignalSpy spy(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  // Setting the scene that is in use already does nothing and sends no signal.
  app->setKSDLScene(initial);
  QCOMPARE(spy.count(), 0);

  vtkNew<vtkKSDLScene> scene;
  // Receives the scene of the logic as seen during the signal. Receivers may ask the logic for its
  // scene, so it has to be the new one before the signal goes out.
  vtkKSDLScene* logicSceneAtSignal = nullptr;
  QMetaObject::Connection connection = QObject::connect(app, &qTarnelCoreApplication::ksdlSceneChanged,
    [app, &logicSceneAtSignal](vtkKSDLScene*) { logicSceneAtSignal = app->applicationLogic()->GetKSDLScene(); });
  app->setKSDLScene(scene);
  // The lambda writes to a local variable of this test, so the connection must be cut before the
  // variable goes out of scope and a later scene change calls it.
  QObject::disconnect(connection);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(logicSceneAtSignal, scene.GetPointer());
  // A new scene is fitted out when it is set: it gets the default scene folder as root, the
  // crosshair node and a cache manager, none of which the test added.
  QCOMPARE(std::string(scene->GetRootDirectory()), app->defaultScenePath().toStdString());
  QVERIFY(scene->GetSingletonNode("default", "vtkKSDLCrosshairNode"));
  QVERIFY(scene->GetCacheManager());
  // Gives the application its first scene back before the local one is released. This is a change
  // as well, so the spy counts a second signal.
  app->setKSDLScene(initial);
  QCOMPARE(spy.count(), 2);
}

void qTarnelBaseQTCoreTest::testModuleAssociatedNodeTypes()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  app->addModuleAssociatedNodeType("vtkKSDLTestNode", "A");
  app->addModuleAssociatedNodeType("vtkKSDLTestNode", "B");
  app->addModuleAssociatedNodeType("vtkKSDLOtherNode", "A");
  // The module added last comes first. The list of types on the next line is sorted and names a
  // type once, however many modules it belongs to.
  QCOMPARE(app->modulesAssociatedWithNodeType("vtkKSDLTestNode"), (QStringList{ "B", "A" }));
  QCOMPARE(app->allModuleAssociatedNodeTypes(), (QStringList{ "vtkKSDLOtherNode", "vtkKSDLTestNode" }));
  app->addModuleAssociatedNodeType("vtkKSDLTestNode", "A");
  // "A" was added twice for this type, before and just above. One removal takes out both, so "B"
  // alone is left.
  app->removeModuleAssociatedNodeType("vtkKSDLTestNode", "A");
  QCOMPARE(app->modulesAssociatedWithNodeType("vtkKSDLTestNode"), QStringList{ "B" });
}

void qTarnelBaseQTCoreTest::testRegisterResource()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Data that is no resource tree gives -1, and an unknown handle makes unregisterResource()
  // return false. Neither ends the program.
  const int failed = app->registerResource(QByteArray("not a resource tree"));
  QCOMPARE(failed, -1);
  QVERIFY(!app->unregisterResource(12345));

  // A real resource tree: compiled by rcc at test time.
  QTemporaryDir dir;
  writeFile(dir.filePath("hello.txt"), "hello resource");
  writeFile(dir.filePath("test.qrc"), "<RCC><qresource prefix=\"/coretest\"><file>hello.txt</file></qresource></RCC>");
  QProcess rcc;
  rcc.setWorkingDirectory(dir.path());
  // The resource is compiled into a binary file at run time, as registerResource() takes the bytes
  // of such a file and not the description.
  rcc.start("/usr/lib/qt5/bin/rcc", { "-binary", "test.qrc", "-o", "test.rcc" });
  QVERIFY(rcc.waitForFinished(20000));
  QFile compiled(dir.filePath("test.rcc"));
  QVERIFY(compiled.open(QIODevice::ReadOnly));
  const int handle = app->registerResource(compiled.readAll());
  QVERIFY(handle > 0);
  {
    // The inner block closes the resource file before the resource is unregistered; afterwards the
    // path has to be gone.
    QFile resourceFile(":/coretest/hello.txt");
    QVERIFY(resourceFile.open(QIODevice::ReadOnly));
    QCOMPARE(resourceFile.readAll(), QByteArray("hello resource"));
  }
  QVERIFY(app->unregisterResource(handle));
  QVERIFY(!QFile::exists(":/coretest/hello.txt"));
  // A handle is good for one removal; the second attempt reports false.
  QVERIFY(!app->unregisterResource(handle));
}

namespace
{
/// IO manager that records its calls and fails on the first file.
class RecordingIOManager : public qTarnelCoreIOManager
{
public:
  // File names in the order in which they were asked for. The length also decides which call
  // fails.
  QStringList Loaded;
  IOFileType fileType(const QString& fileName) const override
  {
    Q_UNUSED(fileName);
    return "TestFile";
  }
  // Fails for the first file and succeeds for the later ones. loadFiles() has to continue after
  // the failure and still return false in the end, which a manager that failed for all files could
  // not show.
  bool loadNodes(const IOFileType& fileType, const IOProperties& properties, vtkCollection*,
    vtkKSDLMessageCollection* userMessages) override
  {
    Q_UNUSED(fileType);
    this->Loaded << properties.value("fileName").toString();
    // The collection of messages is optional, so it is tested before use.
    if (this->Loaded.size() == 1 && userMessages)
    {
      userMessages->AddError("first failed");
    }
    return this->Loaded.size() != 1;
  }
};
} // namespace

void qTarnelBaseQTCoreTest::testLoadFiles()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // A plain manager that takes the place of the recording one at the end of the first part. The
  // last checks use it, and later tests do not meet the recorder.
  qTarnelCoreIOManager* previous = new qTarnelCoreIOManager;
  RecordingIOManager* manager = new RecordingIOManager;
  app->setCoreIOManager(manager);
  // An empty list counts as success and does not reach the manager.
  QVERIFY(app->loadFiles(QStringList()));
  QVERIFY(manager->Loaded.isEmpty());
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!app->loadFiles({ "relative-one.nrrd", "/abs/two.nrrd" }, messages));
  // A relative name is made absolute from the current folder before the manager sees it; an
  // absolute one stays unchanged. The second entry proves that loading went on after the first
  // failure.
  QCOMPARE(manager->Loaded, (QStringList{ QDir::current().absoluteFilePath("relative-one.nrrd"), "/abs/two.nrrd" }));
  QCOMPARE(messages->GetNumberOfMessages(), 1);
  app->setCoreIOManager(previous);

  // The default manager has no reader: the file fails with a message, which
  // says that the file is not there (a recent file moved away since).
  vtkNew<vtkKSDLMessageCollection> defaultMessages;
  QVERIFY(!app->loadFiles({ "/abs/none.xyz" }, defaultMessages));
  QCOMPARE(defaultMessages->GetNumberOfMessages(), 1);
  QCOMPARE(QString::fromStdString(defaultMessages->GetNthMessageText(0)), QString("File not found: /abs/none.xyz"));
}

void qTarnelBaseQTCoreTest::testRestartArguments()
{
  // The first word is the program itself and is not passed on. The option against the splash
  // screen is meant for the launcher, so it is added just when the restart goes through the
  // launcher.
  const QStringList started{ "/bin/app", "--testing", "file.nrrd" };
  QCOMPARE(qTarnelCoreApplicationPrivate::restartArguments(started, true),
    (QStringList{ "--launcher-no-splash", "--disable-terminal-outputs", "--testing", "file.nrrd" }));
  QCOMPARE(qTarnelCoreApplicationPrivate::restartArguments(started, false),
    (QStringList{ "--disable-terminal-outputs", "--testing", "file.nrrd" }));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testTranslationFiles()
{
  QTemporaryDir dir;
  // The files hold no translation, since findTranslationFiles() goes by the names. "fr" has a
  // plain and a regional file, "pt" a regional one written with a dash, and "de" a plain one.
  for (const char* name : { "app_fr.qm", "app_fr_FR.qm", "app_pt-BR.qm", "app_de.qm" })
  {
    writeFile(dir.filePath(name), "x");
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelCoreApplicationPrivate* d = privateOf(app);
  // A file for the full locale is preferred: while app_fr_FR.qm exists the plain French file is
  // not listed.
  QCOMPARE(d->findTranslationFiles(dir.path(), "fr_FR"), QStringList{ "app_fr_FR.qm" });
  // Without it, the language alone: a name without "-" or "_" is listed by
  // both searches.
  QFile::remove(dir.filePath("app_fr_FR.qm"));
  QCOMPARE(d->findTranslationFiles(dir.path(), "fr_FR"), (QStringList{ "app_fr.qm", "app_fr.qm" }));
  // The locale is written with an underscore and the file with a dash; both spellings match.
  QCOMPARE(d->findTranslationFiles(dir.path(), "pt_BR"), QStringList{ "app_pt-BR.qm" });
  QCOMPARE(d->findTranslationFiles(dir.path(), "de"), (QStringList{ "app_de.qm", "app_de.qm" }));
  // An empty language and a missing folder give an empty list, so callers can pass on what they
  // have without a test.
  QCOMPARE(d->findTranslationFiles(dir.path(), ""), QStringList());
  QCOMPARE(d->findTranslationFiles(dir.path() + "/missing", "fr_FR"), QStringList());

  // A build tree lists the home's folder and the (empty) build list.
  const QStringList folders = qTarnelCoreApplication::translationFolders();
  QCOMPARE(folders.size(), 2);
  QCOMPARE(folders.at(0), FixtureHome + "/bin/translations");
  QCOMPARE(folders.at(1), QString());
}

void qTarnelBaseQTCoreTest::testLoadTranslations()
{
  // Locale en_US: the fixture folder has no translation for it.
  const int before = QCoreApplication::translate("qTarnelBaseQTCoreTest", "Hello") == "Hello" ? 0 : 1;
  // Makes sure that no translation is active at first, so the unchanged text below means
  // something.
  QCOMPARE(before, 0);
  qTarnelCoreApplication::loadTranslations(TARNEL_CORE_TEST_QM_DIR);
  QCOMPARE(QCoreApplication::translate("qTarnelBaseQTCoreTest", "Hello"), QString("Hello"));

  // A folder whose file cannot be loaded stops at that file.
  QTemporaryDir dir;
  // The name fits the locale en_US, so the file is found and tried; its content cannot be loaded,
  // which has to give a message and no more.
  writeFile(dir.filePath("broken_en_US.qm"), "not a translation");
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("hasn't been loaded in the translator"));
  qTarnelCoreApplication::loadTranslations(dir.path());

  // An empty folder name (the build tree's extra folders) is no folder: the
  // current folder's translation for the locale is not even tried.
  QTemporaryDir current;
  // The French translation is stored under the name for the current locale, in a folder that then
  // becomes the current one. Were an empty folder name read as the current folder, "Hello" would
  // turn into "Bonjour" at the end.
  QVERIFY(QFile::copy(QString(TARNEL_CORE_TEST_QM_DIR) + "/app_fr_FR.qm", current.filePath("app_en_US.qm")));
  const QString startFolder = QDir::currentPath();
  QVERIFY(QDir::setCurrent(current.path()));
  // Static because the message handler is a plain function pointer and its lambda cannot capture a
  // local variable. It keeps its content between calls, so it is cleared before use.
  static QStringList messages;
  messages.clear();
  const QtMessageHandler previous =
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
  qTarnelCoreApplication::loadLanguage();
  qTarnelCoreApplication::loadTranslations(QString());
  // The message handler and the current folder are put back before the checks, because a failed
  // check leaves the test at once and would keep both for the tests that follow.
  qInstallMessageHandler(previous);
  QVERIFY(QDir::setCurrent(startFolder));
  QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
  QCOMPARE(QCoreApplication::translate("qTarnelBaseQTCoreTest", "Hello"), QString("Hello"));

  // The compiled fixtures are real translations.
  QTranslator translator;
  QVERIFY(translator.load(QString(TARNEL_CORE_TEST_QM_DIR) + "/app_fr_FR.qm"));
  QCoreApplication::installTranslator(&translator);
  QCOMPARE(QCoreApplication::translate("qTarnelBaseQTCoreTest", "Hello"), QString("Bonjour"));
  vtkNew<vtkQtTranslator> vtkTranslator;
  // The VTK translator finds the text through the translators installed in the Qt application, so
  // it needs no file of its own.
  QCOMPARE(vtkTranslator->Translate("qTarnelBaseQTCoreTest", "Hello"), std::string("Bonjour"));
  QCoreApplication::removeTranslator(&translator);
}

void qTarnelBaseQTCoreTest::testQtTranslator()
{
  vtkNew<vtkQtTranslator> translator;
  QVERIFY(translator->IsA("vtkQtTranslator"));
  QVERIFY(translator->IsA("vtkKSDLTranslator"));
  QVERIFY(translator->IsA("vtkObject"));
  QCOMPARE(std::string(translator->GetClassName()), std::string("vtkQtTranslator"));
  // Without a translation the source text comes back, not an empty string.
  QCOMPARE(translator->Translate("NoContext", "Untranslated text"), std::string("Untranslated text"));
}

void qTarnelBaseQTCoreTest::testBuildInformation()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QCOMPARE(app->majorVersion(), 5);
  QCOMPARE(app->minorVersion(), 12);
  QCOMPARE(app->mainApplicationPatchVersion(), 3);
  QCOMPARE(app->revision(), QString(Tarnel_REVISION));
  QVERIFY(!app->revision().isEmpty());
  bool numeric = false;
  // The conversion is done just for its success flag: the revision must be a whole number in text
  // form.
  app->revision().toInt(&numeric);
  QVERIFY(numeric);
  QCOMPARE(app->os(), QString("linux"));
  QCOMPARE(app->arch(), QString("amd64"));
  QCOMPARE(app->platform(), QString("linux-amd64"));
  QCOMPARE(app->releaseType(), QString("Stable"));
  QCOMPARE(app->mainApplicationName(), QString("Tarnel"));
  QVERIFY(!app->isCustomMainApplication());
  // The branch is the last part of the repository address, which fileName() cuts off in the same
  // way as for a path.
  QCOMPARE(app->repositoryBranch(), QFileInfo(app->repositoryUrl()).fileName());
  QVERIFY(!app->repositoryRevision().isEmpty());
  QVERIFY(app->libraries().startsWith("Built on top of:"));
  QVERIFY(app->libraries().indexOf(">VTK<") < app->libraries().indexOf(">DCMTK<"));
  QVERIFY(app->copyrights().contains("Licensing Information"));
  QVERIFY(app->acknowledgment().contains("not"));
  // The version can also be read as a Qt property by name, which is how code without the C++
  // header reaches it.
  QCOMPARE(app->property("majorVersion").toInt(), 5);
}

void qTarnelBaseQTCoreTest::testDocumentationUrls()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QCOMPARE(app->documentationVersion(), QString("v5.12"));
  QCOMPARE(app->documentationLanguage(), QString("en_US"));
  QCOMPARE(app->documentationBaseUrl(), QString(Tarnel_DOCUMENTATION_URL "/en/v5.12"));
  // The module name appears in lower case in the address: "Volumes" leads to volumes.html.
  QCOMPARE(app->moduleDocumentationUrl("Volumes"),
    QString(Tarnel_DOCUMENTATION_URL "/en/v5.12/user_guide/modules/volumes.html"));
  app->userSettings()->setValue("DocumentationBaseURL", "https://example.org/fixed");
  // A stored address replaces the built-in one completely. Without placeholders it is used as
  // written, so language and version are not appended.
  QCOMPARE(app->documentationBaseUrl(), QString("https://example.org/fixed"));
  app->userSettings()->setValue("DocumentationBaseURL", "https://example.org/{language}/{version}/{other}");
  // {language} and {version} are filled in; a name in braces that is not known stays in the
  // address as it is.
  QCOMPARE(app->documentationBaseUrl(), QString("https://example.org/en_US/v5.12/{other}"));
  app->userSettings()->remove("DocumentationBaseURL");
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testUtilsNames_data()
{
  // "function" names the classification to call, so one table covers four functions. The last row
  // group belongs to isLoadableModule(), which testUtilsNames() uses for a name without a branch
  // of its own.
  QTest::addColumn<QString>("function");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("expected");

  // The ending is compared without regard to case, unlike the ".py" test of the command line, and
  // it has to be at the end of the name: "run.shx" is refused.
  QTest::newRow("exe .SH") << "isExecutableName"
                           << "run.SH" << true;
  QTest::newRow("exe .sh followed") << "isExecutableName"
                                    << "run.shx" << false;
  QTest::newRow("exe .py") << "isExecutableName"
                           << "tool.py" << true;
  QTest::newRow("cli no dot") << "isCLIExecutable"
                              << "/x/MyTool" << true;
  QTest::newRow("cli other ext") << "isCLIExecutable"
                                 << "/x/MyTool.txt" << false;
  // The rows for these libraries combine two rules. The name ends in "Lib", and the prefix "lib"
  // is required for ".so" but not accepted for ".dll".
  QTest::newRow("cli lib so") << "isCLILoadableModule"
                              << "/x/libThresholdLib.so" << true;
  QTest::newRow("cli lib no prefix") << "isCLILoadableModule"
                                     << "/x/ThresholdLib.so" << false;
  QTest::newRow("cli lib dll") << "isCLILoadableModule"
                               << "ThresholdLib.dll" << true;
  QTest::newRow("cli lib dll with prefix") << "isCLILoadableModule"
                                           << "libThresholdLib.dll" << false;
  QTest::newRow("cli lib not Lib") << "isCLILoadableModule"
                                   << "libThreshold.so" << false;
  // Loadable modules follow the same prefix rule by platform, with "qTarnel" at the start and
  // "Module" at the end of the name proper.
  QTest::newRow("loadable") << "isLoadableModule"
                            << "/m/libqTarnelVolumesModule.so" << true;
  QTest::newRow("loadable dylib") << "isLoadableModule"
                                  << "libqTarnelVolumesModule.dylib" << true;
  QTest::newRow("loadable dll") << "isLoadableModule"
                                << "qTarnelVolumesModule.dll" << true;
  QTest::newRow("loadable dll prefix") << "isLoadableModule"
                                       << "libqTarnelVolumesModule.dll" << false;
  QTest::newRow("loadable no Module") << "isLoadableModule"
                                      << "libqTarnelVolumes.so" << false;
}

void qTarnelBaseQTCoreTest::testUtilsNames()
{
  QFETCH(QString, function);
  QFETCH(QString, name);
  QFETCH(bool, expected);
  bool actual = false;
  if (function == "isExecutableName")
  {
    actual = qTarnelUtils::isExecutableName(name);
  }
  else if (function == "isCLIExecutable")
  {
    actual = qTarnelUtils::isCLIExecutable(name);
  }
  else if (function == "isCLILoadableModule")
  {
    actual = qTarnelUtils::isCLILoadableModule(name);
  }
  else
  {
    actual = qTarnelUtils::isLoadableModule(name);
  }
  QCOMPARE(actual, expected);
}

void qTarnelBaseQTCoreTest::testUtilsModuleNames()
{
  QCOMPARE(qTarnelUtils::extractModuleNameFromLibraryName("/m/libqTarnelVolumesModule.so"), QString("Volumes"));
  QCOMPARE(qTarnelUtils::extractModuleNameFromLibraryName("libThresholdLib.so"), QString("Threshold"));
  // Only the last "Module" is cut off, so a module whose own name contains the word keeps it:
  // "qTarnelModuleAModule" gives "ModuleA".
  QCOMPARE(qTarnelUtils::extractModuleNameFromLibraryName("libqTarnelModuleAModule.so"), QString("ModuleA"));
  QCOMPARE(qTarnelUtils::extractModuleNameFromClassName("qTarnelCamerasModule"), QString("Cameras"));
  // From a class name just the ending "Module" is removed; "Widget" is not an ending that the
  // function knows, so it stays.
  QCOMPARE(qTarnelUtils::extractModuleNameFromClassName("qTarnelCamerasWidget"), QString("CamerasWidget"));
  // A null pointer is accepted and gives a null string, so callers can pass on texts from VTK
  // without testing them.
  QCOMPARE(qTarnelUtils::safeQStringFromUtf8Ptr(nullptr), QString());
  QCOMPARE(qTarnelUtils::safeQStringFromUtf8Ptr("\xc3\xa9"), QString::fromUtf8("\xc3\xa9"));

  QTemporaryDir dir;
  // The first line of a script decides: with "#!" and python it counts as a command-line module,
  // while a plain .py file does not. A file that cannot be read counts as no module.
  writeFile(dir.filePath("script.py"), "#!/usr/bin/env python\n");
  writeFile(dir.filePath("plain.py"), "print(1)\n");
  QVERIFY(qTarnelUtils::isCLIScriptedExecutable(dir.filePath("script.py")));
  QVERIFY(qTarnelUtils::isCLIExecutable(dir.filePath("script.py")));
  QVERIFY(!qTarnelUtils::isCLIScriptedExecutable(dir.filePath("plain.py")));
  QVERIFY(!qTarnelUtils::isCLIScriptedExecutable(dir.filePath("missing.py")));
}

void qTarnelBaseQTCoreTest::testUtilsPaths()
{
  // A slash at the end of the path is ignored, and the comparison respects case, as the next line
  // shows.
  QVERIFY(qTarnelUtils::pathEndsWith("/a/b/c/", "b/c"));
  QVERIFY(!qTarnelUtils::pathEndsWith("/a/b/c", "B/c"));
  // The text is a marker that tells whether the function writes to its third argument. A build
  // subfolder sets it to "Release", a path that ends in the wanted folder leaves it alone, and a
  // path without that folder clears it.
  QString intDir = "unchanged";
  QCOMPARE(qTarnelUtils::pathWithoutIntDir("/home/lib/Tarnel-5.12/Release", "lib/Tarnel-5.12", intDir),
    QString("/home/lib/Tarnel-5.12"));
  QCOMPARE(intDir, QString("Release"));
  intDir = "unchanged";
  QCOMPARE(qTarnelUtils::pathWithoutIntDir("/home/lib/Tarnel-5.12", "lib/Tarnel-5.12", intDir),
    QString("/home/lib/Tarnel-5.12"));
  QCOMPARE(intDir, QString("unchanged"));
  QCOMPARE(qTarnelUtils::pathWithoutIntDir("/x/y", "lib/Tarnel-5.12", intDir), QString("/x/y"));
  QCOMPARE(intDir, QString());
  // When the target is not found in a build subfolder the folder itself is returned, so the result
  // can be used as a path in either case.
  QCOMPARE(qTarnelUtils::searchTargetInIntDir("/d", "t"), QString("/d"));
  QCOMPARE(qTarnelUtils::executableExtension(), QString());

  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The same path is tested with both functions: a module below the home is built in and not
  // installed. One in an "Extensions-" folder outside the home is installed.
  QVERIFY(qTarnelUtils::isPluginBuiltIn(FixtureHome + "/lib/x/libqTarnelAModule.so", FixtureHome, app->revision()));
  QVERIFY(!qTarnelUtils::isPluginInstalled(FixtureHome + "/lib/x/libqTarnelAModule.so", FixtureHome));
  QVERIFY(qTarnelUtils::isPluginInstalled("/u/tarnel.org/Extensions-1/E/lib/libqTarnelEModule.so", FixtureHome));
}

void qTarnelBaseQTCoreTest::testUtilsPermissions()
{
  QTemporaryDir dir;
  writeFile(dir.filePath("a/file1"), "x");
  writeFile(dir.filePath("a/b/file2"), "y");
  // Folders need the execute bit to be entered, files here get read access alone. As octal modes
  // the two sets are 0700 and 0400, the values compared below.
  const QFileDevice::Permissions folderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner;
  QVERIFY(qTarnelUtils::setPermissionsRecursively(dir.path(), folderPermissions, filePermissions));
  QCOMPARE(fileMode(dir.filePath("a")), mode_t(0700));
  QCOMPARE(fileMode(dir.filePath("a/b")), mode_t(0700));
  QCOMPARE(fileMode(dir.filePath("a/file1")), mode_t(0400));
  QCOMPARE(fileMode(dir.filePath("a/b/file2")), mode_t(0400));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("nonexistent file"));
  QVERIFY(!qTarnelUtils::setPermissionsRecursively(dir.filePath("missing"), folderPermissions, filePermissions));
  // Gives the files the write permission back before the temporary folder is removed at the end of
  // the test.
  qTarnelUtils::setPermissionsRecursively(dir.path(), folderPermissions, folderPermissions);
}

void qTarnelBaseQTCoreTest::testUtilsLinks()
{
  const QString text = "See https://docs.tarnel.org/en/latest/a.html and https://other.org/latest/b.html "
                       "and https://docs.tarnel.org/en/v5.10/c.html";
  // The host has to match: the two addresses on docs.tarnel.org get the new version, "latest" and
  // "v5.10" alike, while other.org keeps its own. The text between the addresses stays the same.
  QCOMPARE(qTarnelUtils::replaceDocumentationUrlVersion(text, "docs.tarnel.org", "5.12"),
    QString("See https://docs.tarnel.org/en/5.12/a.html and https://other.org/latest/b.html "
            "and https://docs.tarnel.org/en/5.12/c.html"));
  QCOMPARE(qTarnelUtils::replaceWikiUrlVersion("x http://wiki.tarnel.org/Documentation/4.10/Mod y", "Nightly"),
    QString("x http://wiki.tarnel.org/Documentation/Nightly/Mod y"));
  QCOMPARE(qTarnelUtils::replaceWikiUrlVersion("no links here", "5"), QString("no links here"));
}

//-----------------------------------------------------------------------------
namespace
{
// A target with two kinds of property for testRelativePathMapper(): "directory" has a signal for
// its changes, "directoryList" has none. The difference decides whether the mapper can notice a
// change made behind its back.
class PathHolder : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString directory READ directory WRITE setDirectory NOTIFY directoryChanged)
  Q_PROPERTY(QStringList directoryList READ directoryList WRITE setDirectoryList)
public:
  QString directory() const { return this->Directory; }
  void setDirectory(const QString& value)
  {
    // The signal is sent for every call, also when the value stays the same. The mapper has to
    // prevent repeated notifications itself.
    this->Directory = value;
    emit this->directoryChanged(value);
  }
  QStringList directoryList() const { return this->List; }
  void setDirectoryList(const QStringList& value) { this->List = value; }
signals:
  void directoryChanged(const QString&);

private:
  QString Directory;
  QStringList List;
};
} // namespace

void qTarnelBaseQTCoreTest::testSettingsWrittenOnlyWhenChanged_data()
{
  // "stored" is what the file holds before the call, with an invalid value for a missing key;
  // "value" is what is to be set, and "written" whether the file must change.
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<bool>("written");
  QTest::newRow("same number") << QVariant(5) << QVariant(5) << false;
  QTest::newRow("same fraction") << QVariant(0.1) << QVariant(0.1) << false;
  QTest::newRow("same flag") << QVariant(true) << QVariant(true) << false;
  QTest::newRow("same text") << QVariant("Welcome") << QVariant("Welcome") << false;
  QTest::newRow("same list") << QVariant(QStringList({ "a", "b" })) << QVariant(QStringList({ "a", "b" })) << false;
  QTest::newRow("other number") << QVariant(5) << QVariant(6) << true;
  QTest::newRow("other flag") << QVariant(true) << QVariant(false) << true;
  QTest::newRow("other text") << QVariant("Welcome") << QVariant("Data") << true;
  // The stored text is no number, so it must not be taken for equal to 5 by way of a failed
  // conversion.
  QTest::newRow("number for text") << QVariant("five") << QVariant(5) << true;
  // A missing key reads as 0 when converted to a number. It still has to be written, so the
  // presence of the key is tested and not just its value.
  QTest::newRow("absent key") << QVariant() << QVariant(0) << true;
}

void qTarnelBaseQTCoreTest::testSettingsWrittenOnlyWhenChanged()
{
  // What the settings held when read back from their file (text for every
  // plain value) is compared with what would be written: a value they
  // already hold is not set again, so that their file is not rewritten.
  QFETCH(QVariant, stored);
  QFETCH(QVariant, value);
  QFETCH(bool, written);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("settings.ini");
  {
    QSettings first(path, QSettings::IniFormat);
    // A second key makes sure that the file exists in the row without a stored value. At the end
    // of the test it also shows that writing one key does not lose another.
    first.setValue("Other/Kept", 1);
    if (stored.isValid())
    {
      first.setValue("Group/Key", stored);
    }
  }
  struct stat before;
  // The inode number taken here identifies the file itself. Comparing times instead could miss a
  // rewrite that happens within the resolution of the clock.
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

  QSettings settings(path, QSettings::IniFormat);
  QCOMPARE(qTarnelSettingsUtils::setValueIfChanged(settings, "Group/Key", value), written);
  // Writes pending changes now. Without it the file would be written later and the comparison
  // below would find the old one in every row.
  settings.sync();
  QSettings another(path, QSettings::IniFormat);
  struct stat after;
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
  // A rewrite puts a new file in place of the old one.
  QCOMPARE(after.st_ino != before.st_ino, written);
  QVERIFY(another.value("Group/Key") == value);
  QCOMPARE(another.value("Other/Kept").toInt(), 1);
}

void qTarnelBaseQTCoreTest::testRelativePathMapper()
{
  PathHolder holder;
  qTarnelRelativePathMapper* mapper =
    new qTarnelRelativePathMapper(&holder, "directory", SIGNAL(directoryChanged(QString)));
  QCOMPARE(mapper->targetObject(), &holder);
  QCOMPARE(mapper->propertyName(), QByteArray("directory"));
  QSignalSpy pathSpy(mapper, SIGNAL(pathChanged(QString)));
  QSignalSpy relativeSpy(mapper, SIGNAL(relativePathChanged(QString)));

  // A relative path is turned into an absolute one below the home before the property is set, so
  // the target object never sees the relative form here.
  mapper->setRelativePath("data/in");
  QCOMPARE(holder.directory(), FixtureHome + "/data/in");
  QCOMPARE(mapper->relativePath(), QString("data/in"));
  // The target's own signal and the mapper's notification both arrive.
  QCOMPARE(pathSpy.count(), 2);
  QCOMPARE(relativeSpy.last().at(0).toString(), QString("data/in"));

  // The counter is taken again after the first change. Setting the path that the target already
  // has must not add a notification.
  const int before = pathSpy.count();
  mapper->setPath(FixtureHome + "/data/in");
  QCOMPARE(pathSpy.count(), before);

  // The target is changed directly. The mapper learns of it through the signal named in its
  // constructor and passes on the new path, unchanged as it lies outside the home.
  holder.setDirectory("/outside");
  QCOMPARE(relativeSpy.last().at(0).toString(), QString("/outside"));

  // No signal is given for the list, so changes made through the mapper are announced, while the
  // direct change of the target at the end of the test leaves the counter at 1.
  qTarnelRelativePathMapper* listMapper = new qTarnelRelativePathMapper(&holder, "directoryList", QByteArray());
  QSignalSpy pathsSpy(listMapper, SIGNAL(relativePathsChanged(QStringList)));
  listMapper->setPaths({ FixtureHome + "/a", "/b" });
  QCOMPARE(pathsSpy.count(), 1);
  QCOMPARE(listMapper->relativePaths(), (QStringList{ "a", "/b" }));
  holder.setDirectoryList({ "/c" });
  QCOMPARE(pathsSpy.count(), 1);
}

void qTarnelBaseQTCoreTest::testCookieJar()
{
  QTemporaryDir dir;
  // The folder "cookies" does not exist yet; the jar has to create it when it stores its first
  // cookie.
  const QString file = dir.filePath("cookies/cookies.ini");
  const QUrl url("https://a.example.org/path/page");
  {
    qTarnelPersistentCookieJar jar;
    // Before a file is set the jar uses cookies.ini in the folder of the user settings. The test
    // then moves it to the temporary folder so as not to write there.
    QCOMPARE(QFileInfo(jar.filePath()).fileName(), QString("cookies.ini"));
    QCOMPARE(QFileInfo(jar.filePath()).absolutePath(),
      QFileInfo(qTarnelCoreApplication::application()->userSettings()->fileName()).absolutePath());
    jar.setFilePath(file);
    QVERIFY(jar.cookiesForUrl(url).isEmpty());
    QVERIFY(jar.setCookiesFromUrl(QNetworkCookie::parseCookies("id=1; Path=/"), url));
    QVERIFY(jar.setCookiesFromUrl(QNetworkCookie::parseCookies("id=2; Path=/"), url));
    // Checked while the jar is still alive: the file is written when a cookie is set and not first
    // when the jar is destroyed, and no other user can read it.
    QCOMPARE(fileMode(file), mode_t(0600));
  }
  // A new jar (a new run) reads the cookies back.
  qTarnelPersistentCookieJar jar;
  jar.setFilePath(file);
  QList<QNetworkCookie> sent = jar.cookiesForUrl(url);
  // Both cookies had the same name, path and host, so the second replaced the first and the value
  // 2 is the one left.
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent.at(0).name(), QByteArray("id"));
  QCOMPARE(sent.at(0).value(), QByteArray("2"));
  // Not sent to another host of the same domain.
  QVERIFY(jar.cookiesForUrl(QUrl("https://b.example.org/path")).isEmpty());

  // Secure cookies only over https; expired ones neither kept nor sent.
  QVERIFY(jar.setCookiesFromUrl(QNetworkCookie::parseCookies("token=s; Secure; Path=/"), url));
  // The jar now holds "id" and the secure "token". The plain http address gets the first alone,
  // the https address gets both.
  QCOMPARE(jar.cookiesForUrl(QUrl("http://a.example.org/path")).size(), 1);
  QCOMPARE(jar.cookiesForUrl(url).size(), 2);
  QNetworkCookie expired("old", "x");
  expired.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
  // An expired cookie is the usual way for a server to delete one. It must add nothing to the two
  // cookies sent, and the file is searched for its name below.
  jar.setCookiesFromUrl({ expired }, url);
  QCOMPARE(jar.cookiesForUrl(url).size(), 2);
  {
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(!stored.readAll().contains("old"));
  }

  // A cookie for a foreign domain is refused.
  QNetworkCookie foreign("f", "1");
  foreign.setDomain(".other.org");
  QVERIFY(!jar.setCookiesFromUrl({ foreign }, url));
  QVERIFY(jar.cookiesForUrl(QUrl("https://www.other.org/")).isEmpty());
  // The later writes replaced the file, so the permissions are checked again and not just after
  // the first one.
  QCOMPARE(fileMode(file), mode_t(0600));
}

void qTarnelBaseQTCoreTest::testExtensionsManagerModel()
{
  // The empty text is a valid kind with the number 0, while an unknown name gives -1. The two have
  // to be told apart, as the environment variable below may be set to an empty text on purpose.
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPIFromString(""), 0);
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPIFromString("Dorvel_v1"), 1);
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPIFromString("other"), -1);
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPIToString(1), QString("Dorvel_v1"));
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPIToString(0), QString());
  // main() removed the environment variable, so this is the default kind. Set but empty selects
  // kind 0, and an unknown name is reported and treated like the default.
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPI(), 1);
  qputenv("TARNEL_EXTENSIONS_MANAGER_SERVER_API", "");
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPI(), 0);
  qputenv("TARNEL_EXTENSIONS_MANAGER_SERVER_API", "Bogus");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown value.*Bogus"));
  QCOMPARE(qTarnelExtensionsManagerModel::serverAPI(), 1);
  // The variable belongs to the whole process, so it is removed again before the models of this
  // and later tests use it.
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_API");

  QTemporaryDir dir;
  qTarnelExtensionsManagerModel model;
  QSignalSpy pathSpy(&model, SIGNAL(extensionsSettingsFilePathChanged(QString)));
  model.setExtensionsSettingsFilePath(dir.filePath("ext.ini"));
  model.setExtensionsSettingsFilePath(dir.filePath("ext.ini"));
  QCOMPARE(pathSpy.count(), 1);

  QSignalSpy requirementsSpy(&model, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)));
  QSignalSpy revisionSpy(&model, SIGNAL(tarnelRevisionChanged(QString)));
  QSignalSpy osSpy(&model, SIGNAL(tarnelOsChanged(QString)));
  // The first call changes all three values, the second none, and the third the revision alone.
  // That makes two signals for the requirements and for the revision but a single one for the
  // operating system.
  model.setTarnelRequirements("100", "linux", "amd64");
  model.setTarnelRequirements("100", "linux", "amd64");
  model.setTarnelRequirements("101", "linux", "amd64");
  QCOMPARE(requirementsSpy.count(), 2);
  QCOMPARE(revisionSpy.count(), 2);
  QCOMPARE(osSpy.count(), 1);

  // Installed extensions come from the description files of the install folder.
  {
    QSettings settings(model.extensionsSettingsFilePath(), QSettings::IniFormat);
    // The install folder is stored in the settings file of the model, so it must be set before
    // updateModel() looks for the description files.
    settings.setValue("Extensions/InstallPath", dir.filePath("install"));
  }
  // One line holds a key, spaces and the value; "#" starts a comment. This extension fits the
  // requirements set above: revision 101, linux, amd64.
  writeFile(dir.filePath("install/Beta.tnlext"), "# comment\ntarnel_revision   101\nos linux\narch amd64\n");
  // Names no system, so the revision is the one reason for the mismatch: 99 against the 101 of the
  // model.
  writeFile(dir.filePath("install/alpha.tnlext"), "tarnel_revision 99\ninstalled true\n");
  // An extension that is marked as not installed: updateModel() deletes its description file,
  // which is checked below.
  writeFile(dir.filePath("install/Gone.tnlext"), "installed false\n");
  QSignalSpy incompatibleSpy(&model, SIGNAL(extensionIdentifedAsIncompatible(QString)));
  // An installed extension built for another revision is told with its
  // reasons and disabled.
  QTest::ignoreMessage(QtCriticalMsg,
    "Extension alpha is incompatible\n  extensionTarnelRevision [99] is different from tarnelRevision [101]");
  model.updateModel();
  QVERIFY(!model.isExtensionEnabled("alpha"));
  QCOMPARE(model.installedExtensions(), (QStringList{ "Beta", "alpha" }));
  // Plain text order: upper case first.
  QCOMPARE(model.managedExtensions(), (QStringList{ "Beta", "alpha" }));
  QVERIFY(!QFile::exists(dir.filePath("install/Gone.tnlext")));
  QCOMPARE(model.model()->roleNames().value(258), QByteArray("extensionname"));
  QCOMPARE(model.model()->roleNames().size(), 24);
  QCOMPARE(incompatibleSpy.count(), 1);
  QCOMPARE(incompatibleSpy.at(0).at(0).toString(), QString("alpha"));

  // Bookmarks: a listed extension keeps its row either way; a name neither
  // the list nor the catalogue knows is refused with a warning.
  {
    QSignalSpy bookmarkSpy(&model, SIGNAL(extensionBookmarkedChanged(QString, bool)));
    QSignalSpy messageSpy(&model, SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
    model.setExtensionBookmarked("Beta", true);
    QVERIFY(model.isExtensionBookmarked("Beta"));
    QVERIFY(model.bookmarkedExtensions().contains("Beta"));
    model.setExtensionBookmarked("Beta", false);
    QVERIFY(!model.bookmarkedExtensions().contains("Beta"));
    QCOMPARE(model.installedExtensions(), (QStringList{ "Beta", "alpha" }));
    // One signal for setting the bookmark and one for clearing it. The refused name below must not
    // add a third, though it does add a logged message.
    QCOMPARE(bookmarkSpy.count(), 2);
    QTest::ignoreMessage(QtWarningMsg, "Failed to add bookmark extension: Nowhere");
    model.setExtensionBookmarked("Nowhere", true);
    QCOMPARE(bookmarkSpy.count(), 2);
    QVERIFY(!model.bookmarkedExtensions().contains("Nowhere"));
    QCOMPARE(messageSpy.count(), 1);
    QCOMPARE(messageSpy.at(0).at(0).toString(), QString("Failed to add bookmark extension: Nowhere"));
  }
  QVERIFY(!model.isExtensionLoaded("Beta"));
  // Called when the program is about to load its extensions. It marks Beta as loaded, and from
  // then on this model refuses to uninstall it.
  model.aboutToLoadExtensions();
  QVERIFY(model.isExtensionLoaded("Beta"));
  QVERIFY(model.extensionMetadata("Beta").value("loaded").toBool());

  // Offline: nothing due, nothing scheduled; a forced update fails.
  QVERIFY(model.updateExtensionsMetadataFromServer(false, false));
  QSignalSpy logSpy(&model, SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no extensions server"));
  // Now the update is forced, so the missing server address is an error: the call returns false
  // and logs one message. Without force it counted as nothing to do.
  QVERIFY(!model.updateExtensionsMetadataFromServer(true, true));
  QCOMPARE(logSpy.count(), 1);
  QStringList updated;
  QVERIFY(model.updateScheduledExtensions(updated));
  QVERIFY(updated.isEmpty());

  // A scheduled uninstall removes the extension's folder and description.
  writeFile(dir.filePath("install/Beta/lib/file"), "x");
  {
    QSettings settings(model.extensionsSettingsFilePath(), QSettings::IniFormat);
    // Scheduling is just a list of names in the settings file. This lets the request outlive the
    // run in which it was made.
    settings.setValue("Extensions/ScheduledForUninstall", QStringList{ "Beta" });
  }
  // Beta is loaded in this run: it goes at the next start, before loading.
  QStringList uninstalled;
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("Failed to uninstall Beta extension: extension is already loaded"));
  // Beta is in use, so the call fails and leaves both the files and the schedule in place for the
  // next start.
  QVERIFY(!model.uninstallScheduledExtensions(uninstalled));
  QVERIFY(uninstalled.isEmpty());
  QVERIFY(QFile::exists(dir.filePath("install/Beta/lib/file")));
  // A second model on the same settings file stands for the next start of the program. It has not
  // loaded anything, so the same scheduled request can now be carried out.
  qTarnelExtensionsManagerModel nextStart;
  nextStart.setExtensionsSettingsFilePath(model.extensionsSettingsFilePath());
  nextStart.setTarnelRequirements("101", "linux", "amd64");
  nextStart.updateModel();
  QVERIFY(nextStart.uninstallScheduledExtensions(uninstalled));
  QCOMPARE(uninstalled, QStringList{ "Beta" });
  QVERIFY(!QFile::exists(dir.filePath("install/Beta")));
  // Beta is gone from the list as well as from the disk; the other extension is untouched although
  // it does not fit the revision.
  QCOMPARE(nextStart.installedExtensions(), QStringList{ "alpha" });

  QSignalSpy interactiveSpy(&model, SIGNAL(interactiveChanged(bool)));
  model.setInteractive(false);
  model.setInteractive(false);
  // The second call sets the value that is in force already and sends no signal.
  QCOMPARE(interactiveSpy.count(), 1);
}

void qTarnelBaseQTCoreTest::testExtensionsManagerModelLists()
{
  QTemporaryDir dir;
  // Bookmarks are kept in the user settings of the application and not in the settings file of the
  // model, so what an earlier test left there is removed first.
  QSettings().remove("Extensions/Bookmarked");
  qTarnelExtensionsManagerModel model;
  model.setExtensionsSettingsFilePath(dir.filePath("ext.ini"));
  {
    QSettings settings(model.extensionsSettingsFilePath(), QSettings::IniFormat);
    settings.setValue("Extensions/InstallPath", dir.filePath("install"));
  }
  writeFile(dir.filePath("install/beta.tnlext"), "installed true\nenabled true\n");
  writeFile(dir.filePath("install/alpha.tnlext"), "installed true\nenabled false\n");
  // Bookmarks kept as the user stored them: one not installed, one
  // installed.
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Zeta", "beta" });
  model.setTarnelRequirements("100", "linux", "amd64");
  // The rows come from two places: the description files give alpha and beta, and the bookmarks
  // add Zeta, which is not installed.
  model.updateModel();

  // Rows in order ignoring case, lists in plain text order.
  const QAbstractItemModel* rows = model.model();
  QCOMPARE(rows->rowCount(), 3);
  QStringList rowNames;
  for (int row = 0; row < rows->rowCount(); ++row)
  {
    rowNames << rows->index(row, 1).data().toString();
  }
  // Ignoring case, Zeta comes last; in plain text order it comes first, because upper case letters
  // sort before lower case ones. Code must not use a position in a list as a row number.
  QCOMPARE(rowNames, (QStringList{ "alpha", "beta", "Zeta" }));
  QCOMPARE(model.managedExtensions(), (QStringList{ "Zeta", "alpha", "beta" }));
  QCOMPARE(model.managedExtensionsCount(), 3);
  QCOMPARE(model.installedExtensions(), (QStringList{ "alpha", "beta" }));
  QCOMPARE(model.enabledExtensions(), (QStringList{ "beta" }));
  QCOMPARE(model.bookmarkedExtensions(), (QStringList{ "Zeta", "beta" }));
  // Row 2 is Zeta, which is known through its bookmark alone, so it still has to have definite
  // values in these columns and not empty ones.
  QCOMPARE(rows->index(2, 21).data().toString(), QString("false"));
  QCOMPARE(rows->index(2, 22).data().toString(), QString("false"));
  QCOMPARE(rows->index(2, 23).data().toString(), QString("true"));
  // Removes the bookmarks from the settings shared with the running application.
  QSettings().remove("Extensions/Bookmarked");
}

void qTarnelBaseQTCoreTest::testExtensionsServerAddresses_data()
{
  // "environmentSet" is a column of its own because a variable that is set to an empty text is
  // something else than one that is not set. The last row needs this: the empty variable wins over
  // the stored address and leaves no server.
  QTest::addColumn<QString>("setting");
  QTest::addColumn<bool>("environmentSet");
  QTest::addColumn<QString>("environment");
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("frontend");
  QTest::newRow("setting") << "http://127.0.0.1:9/" << false << QString() << "http://127.0.0.1:9/"
                           << "http://127.0.0.1:9";
  QTest::newRow("environment wins") << "http://127.0.0.1:9" << true << "http://127.0.0.2:9/"
                                    << "http://127.0.0.2:9/"
                                    << "http://127.0.0.2:9";
  QTest::newRow("environment set empty") << "http://127.0.0.1:9" << true << QString() << QString() << QString();
}

void qTarnelBaseQTCoreTest::testExtensionsServerAddresses()
{
  QFETCH(QString, setting);
  QFETCH(bool, environmentSet);
  QFETCH(QString, environment);
  QFETCH(QString, server);
  QFETCH(QString, frontend);
  QTemporaryDir dir;
  qTarnelExtensionsManagerModel model;
  model.setExtensionsSettingsFilePath(dir.filePath("ext.ini"));
  model.setTarnelRequirements("100", "linux", "amd64");
  {
    QSettings settings(model.extensionsSettingsFilePath(), QSettings::IniFormat);
    // Both addresses get the same stored value, so a difference between the two results comes from
    // how each is treated.
    settings.setValue("Extensions/ServerUrl", setting);
    settings.setValue("Extensions/FrontendServerUrl", setting);
  }
  if (environmentSet)
  {
    qputenv("TARNEL_EXTENSIONS_MANAGER_SERVER_URL", environment.toUtf8());
    qputenv("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL", environment.toUtf8());
  }
  // The server address is used as it is; the web site loses one trailing
  // slash before the catalogue page's path.
  QCOMPARE(model.serverUrl().toString(), server);
  QCOMPARE(model.frontendServerUrl().toString(), frontend);
  if (!frontend.isEmpty())
  {
    QCOMPARE(model.extensionsListUrl().toString(), frontend + "/catalog/All/100/linux");
  }
  // The environment variables would otherwise stay set for the next row and override its stored
  // address.
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_URL");
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL");
}

void qTarnelBaseQTCoreTest::testApplicationUpdateManager()
{
  qTarnelApplicationUpdateManager manager;
  QSignalSpy availableSpy(&manager, SIGNAL(updateAvailable(bool)));
  QSignalSpy requirementsSpy(&manager, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)));
  manager.setTarnelRequirements("100", "linux", "amd64");
  // The first change of the requirements sends updateAvailable twice and the signal for the
  // requirements once. Repeating the same values below adds nothing to the latter.
  QCOMPARE(availableSpy.count(), 2);
  QCOMPARE(requirementsSpy.count(), 1);
  manager.setTarnelRequirements("100", "linux", "amd64");
  QCOMPARE(requirementsSpy.count(), 1);
  QVERIFY(!manager.isUpdateAvailable());
  QVERIFY(manager.serverUrl().isEmpty());
  // No check has taken place, so the time is invalid and not some early date; callers have to test
  // it before showing it.
  QVERIFY(!manager.lastUpdateCheckTime().isValid());
  // No server: no query, false.
  QVERIFY(!manager.checkForUpdate(true, false));
  QVERIFY(qTarnelApplicationUpdateManager::isApplicationUpdateEnabled());
}

void qTarnelBaseQTCoreTest::testErrorLogModel()
{
  ctkErrorLogAbstractModel model;
  QSignalSpy addedSpy(&model, SIGNAL(entryAdded(ctkErrorLogLevel::LogLevel)));
  const QDateTime now = QDateTime::currentDateTime();
  // Both entries have the same time and thread, so they can be told apart by level and text alone
  // and stay in the order of their arrival.
  model.addEntry(now, "1", ctkErrorLogLevel::Warning, "Qt", "first");
  model.addEntry(now, "1", ctkErrorLogLevel::Info, "Qt", "second");
  QCOMPARE(model.rowCount(), 2);
  QCOMPARE(model.columnCount(), int(ctkErrorLogAbstractModel::ColumnCount));
  QCOMPARE(addedSpy.count(), 2);
  QCOMPARE(model.logEntryDescription(1), QString("second"));
  QCOMPARE(model.data(model.index(0, ctkErrorLogAbstractModel::DescriptionColumn)).toString(), QString("first"));
  QCOMPARE(model.data(model.index(0, ctkErrorLogAbstractModel::LogLevelColumn)).toString(),
    ctkErrorLogLevel::logLevelAsString(ctkErrorLogLevel::Warning));
  model.setLogLevelFilter(ctkErrorLogLevel::Warning | ctkErrorLogLevel::Error);
  // The filter accepts warnings and errors. Of the two entries the first is a warning and the
  // second an information, so one is left, while the model still holds both.
  QCOMPARE(model.filteredEntryCount(), 1);
  model.setMaximumEntryCount(2);
  // The model is full with two entries, so the third pushes out the oldest. The indexes move with
  // it: "second" is now at 0 and the new entry at 1.
  model.addEntry(now, "2", ctkErrorLogLevel::Error, "VTK", "third");
  QCOMPARE(model.logEntryCount(), 2);
  QCOMPARE(model.logEntryDescription(0), QString("second"));
  QCOMPARE(model.logEntryLevel(1), ctkErrorLogLevel::Error);
  model.clear();
  QCOMPARE(model.rowCount(), 0);
  // A row that does not exist gives an empty text, so a caller that is late after a clear() does
  // no harm.
  QCOMPARE(model.logEntryDescription(0), QString());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCoreTest::testExitOptions_data()
{
  // The expected output uses the words HOME, TMP and USER for folders, because the rows are made
  // before the sandbox of the child exists. testExitOptions() puts the real paths in.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("stdoutStart");
  QTest::addColumn<QString>("stderrContains");

  QTest::newRow("version") << QStringList{ "--version" } << 0 << QString(AppName) + " 5.12.3\n" << QString();
  QTest::newRow("help in build tree") << QStringList{ "--help" } << 0 << "  --, --ignore-rest" << QString();
  QTest::newRow("short help") << QStringList{ "-h" } << 0 << "  --, --ignore-rest" << QString();
  QTest::newRow("home") << QStringList{ "--home" } << 0 << "HOME\n" << QString();
  // When several of these options are given one answer is printed: the home comes before the
  // temporary folder, although its option stands second.
  QTest::newRow("home wins over temporary") << QStringList{ "--temporary-path", "--home" } << 0 << "HOME\n"
                                            << QString();
  QTest::newRow("temporary path") << QStringList{ "--temporary-path" } << 0 << "TMP/" + QString(AppName) + "-"
                                  << QString();
  QTest::newRow("settings path") << QStringList{ "--settings-path" } << 0
                                 << "USER/config/tarnel.org/" + QString(AppName) + ".ini\n"
                                 << QString();
  QTest::newRow("program path") << QStringList{ "--program-path" } << 0 << QString(TARNEL_CORE_TEST_PROGRAM) + "\n"
                                << QString();
  QTest::newRow("parse error") << QStringList{ "--python-script" } << 1 << QString()
                               << "Problem parsing command line arguments.  Try with --help.\n";
  // The option without its partner is reported on stderr but is no failure: the run goes on and
  // ends with 0.
  QTest::newRow("keep without disabled") << QStringList{ "--keep-temporary-settings" } << 0 << QString()
                                         << "Argument '--keep-temporary-settings' requires '--settings-disabled' "
                                            "to be specified.\n";
}

void qTarnelBaseQTCoreTest::testExitOptions()
{
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, stdoutStart);
  QFETCH(QString, stderrContains);

  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  const ChildResult result = runChild(arguments, {}, root);
  QCOMPARE(result.ExitCode, exitCode);
  QString expectedStart = stdoutStart;
  expectedStart.replace("HOME", root + "/home");
  expectedStart.replace("TMP", root + "/tmp");
  expectedStart.replace("USER", root + "/user");
  // Just the start is compared, because the help text goes on and the temporary folder ends in the
  // name of the user. In the rows without expected output the start is empty and fits any text.
  QVERIFY2(result.Out.startsWith(expectedStart), qPrintable(result.Out));
  if (!stderrContains.isEmpty())
  {
    QVERIFY2(result.Err.contains(stderrContains), qPrintable(result.Err));
  }
  if (arguments.contains("--help"))
  {
    // In a build tree the option list comes without the heading; testHelpInInstalledTree() checks
    // that an installed program prints it.
    QVERIFY(!result.Out.contains("Usage"));
    QVERIFY(result.Out.contains("--disable-terminal-outputs"));
  }
}

void qTarnelBaseQTCoreTest::testRestartFailureKeepsRunning()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // A launcher that exists but cannot be run.
  writeFile(root + "/home/" + AppName, "not a program");
  // The file keeps its read and write permissions but is not executable, so the launcher is found
  // and starting it fails.
  QFile::setPermissions(root + "/home/" + AppName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const ChildResult result = runChild({}, { { "TARNEL_TEST_QUERY", "restart" } }, root);
  QCOMPARE(result.ExitCode, 0);
  // The loop ended by our own exit(5), not by the restart.
  QCOMPARE(result.Values.value("quitCode"), QString("5"));
  QVERIFY2(result.Err.contains("restart() failed"), qPrintable(result.Err));
}

void qTarnelBaseQTCoreTest::testHelpInInstalledTree()
{
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // Without the marker of a build tree the same home counts as an installation, and the help then
  // starts with the usage line and the name of the program.
  QFile::remove(root + "/home/CMakeCache.txt");
  const ChildResult result = runChild({ "--help" }, {}, root);
  QCOMPARE(result.ExitCode, 0);
  QVERIFY2(result.Out.startsWith(QString("Usage\n  %1 [options]\n\nOptions\n  --, --ignore-rest").arg(AppName)),
    qPrintable(result.Out));
}

void qTarnelBaseQTCoreTest::testExecReturnCodes_data()
{
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("expected");

  // "code" is the number given to the child and "expected" the exit code of its process. The rows
  // cover both ways to stop, through terminate and through a plain exit of the event loop, with
  // and without a failure.
  QTest::newRow("terminate with failure") << "exec-terminate" << 1 << 1;
  QTest::newRow("terminate with success") << "exec-terminate" << 0 << 0;
  QTest::newRow("plain exit zero") << "exec-exit" << 0 << 0;
  // A code that comes from the event loop itself is passed on unchanged and not reduced to success
  // or failure.
  QTest::newRow("loop code kept") << "exec-exit" << 7 << 7;
}

void qTarnelBaseQTCoreTest::testExecReturnCodes()
{
  QFETCH(QString, query);
  QFETCH(int, code);
  QFETCH(int, expected);
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // Environment variables are text, so the number is sent in decimal form for the child to
  // convert.
  const ChildResult result =
    runChild({}, { { "TARNEL_TEST_QUERY", query }, { "TARNEL_TEST_CODE", QString::number(code) } }, root);
  QCOMPARE(result.ExitCode, expected);
}

void qTarnelBaseQTCoreTest::testURIArguments_data()
{
  QTest::addColumn<QStringList>("options");
  QTest::newRow("user settings") << QStringList();
  // Temporary settings give the application name the suffix "-tmp"; the
  // application's own URLs keep their scheme.
  QTest::newRow("temporary settings") << QStringList({ "--disable-settings" });
}

void qTarnelBaseQTCoreTest::testURIArguments()
{
  QFETCH(QStringList, options);
  QTemporaryDir sandboxDir;
  const QString root = makeSandbox(sandboxDir);
  // A file that is certain to exist in the sandbox; its ending belongs to no reader, which is what
  // the check of the error text needs.
  const QString existing = root + "/home/CMakeCache.txt";
  const ChildResult result = runChild(options + QStringList({ "TarnelCoreTest://open?x=1", existing, "not-there" }),
    { { "TARNEL_TEST_QUERY", "arguments" } }, root);
  QCOMPARE(result.ExitCode, 0);
  // The address arrives as it was typed, and it is recognised by the application name in its
  // scheme, also in the row where the running name has the suffix "-tmp".
  QCOMPARE(result.Values.value("url"), QString("TarnelCoreTest://open?x=1"));
  // The existing file went to the IO manager, which has no reader for it.
  QVERIFY2(result.Err.contains("failed: no reader loaded"), qPrintable(result.Err));
  QVERIFY(result.Err.contains("CMakeCache.txt"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first so that it is destroyed last: the application may still write settings into
  // these folders while it shuts down.
  QTemporaryDir sandbox;
  SandboxRoot = sandbox.path();
  FixtureHome = SandboxRoot + "/home";
  QDir().mkpath(SandboxRoot + "/tmp");
  // These variables decide where Qt looks for settings, cache, documents and temporary files. They
  // are set before the application exists, so the run does not read or change the files of the
  // user who starts it.
  qputenv("HOME", (SandboxRoot + "/user").toUtf8());
  qputenv("XDG_CONFIG_HOME", (SandboxRoot + "/user/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (SandboxRoot + "/user/cache").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (SandboxRoot + "/user/Documents").toUtf8());
  qputenv("TMPDIR", (SandboxRoot + "/tmp").toUtf8());
  qputenv("TARNEL_HOME", FixtureHome.toUtf8());
  // The value before the launcher settings are merged. It shares /p2 with them, so
  // testLauncherEnvironment() can check that duplicates are dropped.
  qputenv("TARNEL_TEST_PATHS", "/p2:/q");
  qunsetenv("TARNEL_TEST_PLAIN");
  // Removed because a shell from which the tests are started may have these set, and they would
  // change what the application does at start-up.
  qunsetenv("APPLAUNCHER_LEVEL");
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_API");
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_URL");
  // The name of the default temporary folder contains the user name, and some automated
  // environments do not set it.
  if (qEnvironmentVariableIsEmpty("USER"))
  {
    qputenv("USER", "tester");
  }

  // Fixture home: a build tree with launcher settings and default settings.
  writeFile(FixtureHome + "/CMakeCache.txt", "# build tree marker\n");
  // The launcher settings cover the two kinds of variable: a plain one with a placeholder and a
  // path list. The list is in the array form of QSettings, with "size" and numbered entries, and
  // is merged because additionalPathVariables names it.
  writeFile(FixtureHome + "/" + AppName + "LauncherSettings.ini", "[General]\n"
                                                                  "additionalPathVariables=TARNEL_TEST_PATHS\n"
                                                                  "[EnvironmentVariables]\n"
                                                                  "TARNEL_TEST_PLAIN=<APPLAUNCHER_DIR>/data\n"
                                                                  "[TARNEL_TEST_PATHS]\n"
                                                                  "1\\path=/p1\n"
                                                                  "2\\path=/p2\n"
                                                                  "size=2\n");
  writeFile(FixtureHome + "/share/Tarnel-5.12/" + AppName + "DefaultSettings.ini",
    "[Fixture]\nFromDefaults=default\nUserKept=default\n");
  // Start-up values that testApplicationServices() and testUserInformationIsStored() look for
  // again. UserKept is also in the default settings with another value, and a backslash in a key
  // separates groups, so the font keys are read as FontFile/Monospaced and FontFile/SansSerif.
  writeFile(SandboxRoot + "/user/config/tarnel.org/" + AppName + ".ini",
    "[General]\nUserInformation=Name:Ada\nlanguage=fr_FR\n[Fixture]\nUserKept=user\n"
    "[ioManager]\nMaximumFileNameLength=150\n"
    "[Views]\nFontFile\\Monospaced=/fonts/mono.ttf\nFontFile\\SansSerif=\n");

  // Set before the application is constructed, since its constructor already looks for files that
  // are named after it.
  QCoreApplication::setApplicationName(AppName);
  TestCoreApplication app(argc, argv);
  qTarnelBaseQTCoreTest test;
  // Runs the test slots one after the other. The result is 0 when all of them pass and becomes the
  // exit code of the process, which tells the caller whether a test failed.
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelBaseQTCoreTest.moc"
