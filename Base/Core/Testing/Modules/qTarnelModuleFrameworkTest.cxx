// Tests of the module framework: module base class and representations,
// registration by priority, instantiation, loading in dependency order,
// unloading in reverse, the loadable module plug-in factory, and the core
// application's start-up with modules in a child program.
//
// One core application is built in main() on a sandbox (home, settings and
// temporary folders in a temporary folder). The fixture plug-ins are built
// into the folders "good", "faulty" and "second" of TARNEL_MODULE_FIXTURES.

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelAbstractModuleRepresentation.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelLoadableModuleFactory.h"
#include "qTarnelModuleFactoryManager.h"
#include "qTarnelModuleManager.h"
#include "qTarnelSandboxedChild.h"
#include "qTarnelUtils.h"

#include <ctkAbstractObjectFactory.h>

#include <vtkKSDLScene.h>
#include <vtkNew.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelModuleLogic.h>

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace
{
// Root of the fixture folders, given at compile time as the TARNEL_MODULE_FIXTURES string.
// fixture() and fixtureLibrary() build on it, so the folder layout of the test modules is spelled
// in one place.
const QString FixtureRoot = QString::fromUtf8(TARNEL_MODULE_FIXTURES);
// Both sandbox paths stay empty until main() fills them, before it builds the application. Code
// that runs during static initialisation must not read them.
QString SandboxRoot;
QString SandboxHome;

QString fixture(const QString& folder)
{
  return FixtureRoot + "/" + folder;
}

// Builds the path by the plug-in naming rule, without looking whether the file exists:
// fixtureLibrary("good", "Dup") gives FixtureRoot + "/good/libqTarnelDupModule.so". The ".so"
// ending ties the tests to platforms that use it for shared libraries.
QString fixtureLibrary(const QString& folder, const QString& name)
{
  return fixture(folder) + "/libqTarnel" + name + "Module.so";
}

void writeFile(const QString& path, const QByteArray& content)
{
  // QFile::open() does not create parent folders, so they are made first. Callers can thus name a
  // file in a folder that does not exist yet, such as the sandbox home.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  // The local QFile is closed by its destructor on return, which flushes the content. What the
  // caller starts next, a factory or a child process, reads the whole text.
  file.write(content);
}

/// Collects the messages written while it lives (and still prints them).
class MessageCapture
{
public:
  // Qt accepts a plain function as message handler, so the object is reached through the static
  // Current pointer. Current is set before the handler is installed; the handler then finds its
  // object from the first message on.
  MessageCapture()
  {
    Current = this;
    this->Previous = qInstallMessageHandler(&MessageCapture::handler);
  }
  // The earlier handler goes back in place before Current is cleared. A capture must therefore
  // live exactly as long as the calls it watches, which is why some tests open an inner scope for
  // it.
  ~MessageCapture()
  {
    qInstallMessageHandler(this->Previous);
    Current = nullptr;
  }
  /// Messages of \a type that contain every text of \a parts.
  int count(QtMsgType type, const QStringList& parts) const
  {
    // Counts messages, not occurrences: a message that holds a part twice adds one. The parts are
    // looked for separately, so their order does not matter. qDebug() and its relatives print a
    // QString in quotes and put spaces between items, hence parts such as "\"Bare\"" given apart
    // from the words around them.
    int found = 0;
    for (const auto& message : this->Messages)
    {
      bool all = message.first == type;
      for (const QString& part : parts)
      {
        // The comparison is case-sensitive. With an empty list of parts the loop does not run, and
        // the type alone decides.
        all = all && message.second.contains(part);
      }
      found += all ? 1 : 0;
    }
    return found;
  }
  int size() const { return this->Messages.size(); }
  // Joins the texts in the order they arrived. Tests print it when a check fails, and
  // testDiagnosticDump() searches it by position, which relies on that order.
  QString all() const
  {
    QStringList lines;
    for (const auto& message : this->Messages)
    {
      lines << message.second;
    }
    return lines.join("\n");
  }

private:
  // Stores type and text in the current capture and then hands the message on, so the test log
  // stays complete. Nothing is stored when no capture is set.
  static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    if (Current)
    {
      Current->Messages.append(qMakePair(type, message));
      // The previous handler is called directly with the same arguments, not by logging again,
      // which would come back to this function.
      if (Current->Previous)
      {
        Current->Previous(type, context, message);
      }
    }
  }
  static MessageCapture* Current;
  QtMessageHandler Previous = nullptr;
  QList<QPair<QtMsgType, QString>> Messages;
};
MessageCapture* MessageCapture::Current = nullptr;

//-----------------------------------------------------------------------------
// Modules made in the test.

int LiveRepresentations = 0;

// Representation that counts its own instances in LiveRepresentations and records what its module
// does with it. A test can thus see whether the module deletes what it made, how often setup()
// ran, and which scene arrived when.
class TestRepresentation : public qTarnelAbstractModuleRepresentation
{
public:
  TestRepresentation() { ++LiveRepresentations; }
  ~TestRepresentation() override { --LiveRepresentations; }
  int SetupCalls = 0;
  // Starts as true so that finding it false proves two things at once: setup() ran, and there was
  // no scene at that moment.
  bool SceneAtSetup = true;
  // Last scene passed to setKSDLScene(). testModuleScene() sets it back to null to notice whether
  // a further call arrives.
  vtkKSDLScene* ReceivedScene = nullptr;
  void setKSDLScene(vtkKSDLScene* scene) override
  {
    // The base class must store the scene first, because ksdlScene() is answered there. The
    // qualified name calls the base version; an unqualified call would end in this override again.
    this->qTarnelAbstractModuleRepresentation::setKSDLScene(scene);
    this->ReceivedScene = scene;
  }

protected:
  void setup() override
  {
    ++this->SetupCalls;
    this->SceneAtSetup = this->ksdlScene() != nullptr;
  }
};

// Module whose answers are set through public fields. Tests change the fields between calls to
// steer what the virtual methods return, and read the counters to see how often the base class
// asked.
class TestModule : public qTarnelAbstractCoreModule
{
  Q_OBJECT
public:
  explicit TestModule(QObject* parent = nullptr)
    : qTarnelAbstractCoreModule(parent)
  {
  }
  QString Title = "Test module";
  QStringList Categories;
  bool MakeLogic = true;
  bool MakeRepresentation = true;
  // Counts each request to createLogic(), including those answered with null. testLogicCreation()
  // needs this to tell a repeated attempt from a remembered result.
  int CreateLogicCalls = 0;
  int SetupCalls = 0;

  QString title() const override { return this->Title; }
  QStringList categories() const override { return this->Categories; }

protected:
  void setup() override { ++this->SetupCalls; }
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override
  {
    // The object is handed over without a parent. The module deletes it, as
    // testWidgetRepresentations() checks by counting the live instances after the module is gone.
    return this->MakeRepresentation ? new TestRepresentation : nullptr;
  }
  vtkKSDLAbstractLogic* createLogic() override
  {
    ++this->CreateLogicCalls;
    // New() returns an object with a reference count of one, and that reference passes to the
    // caller. testLogicCreation() expects the count to be still one afterwards, so no extra
    // reference may be kept here.
    return this->MakeLogic ? vtkTarnelModuleLogic::New() : nullptr;
  }
};

// A type of its own, so that qobject_cast can tell which of two factories made a module registered
// under the same key. The cast depends on the Q_OBJECT macro here.
class OtherTestModule : public TestModule
{
  Q_OBJECT
public:
  explicit OtherTestModule(QObject* parent = nullptr)
    : TestModule(parent)
  {
    this->Title = "Other test module";
  }
};

/// A factory of compiled-in modules (not file-based).
template <typename ModuleClass>
class TestObjectFactory : public ctkAbstractObjectFactory<qTarnelAbstractCoreModule>
{
public:
  explicit TestObjectFactory(const QStringList& keys)
    : Keys(keys)
  {
  }
  // Registers the same class under each key. The instances differ by the key they were asked for,
  // which becomes the module name: key "Shared" gives the name "Shared" and the object name
  // "SharedModule".
  void registerItems() override
  {
    for (const QString& key : this->Keys)
    {
      this->template registerObject<ModuleClass>(key);
    }
  }
  QStringList Keys;
};

/// A file-based factory of "<Name>.tmod" text files.
class TextModuleItem : public ctkAbstractFactoryFileBasedItem<qTarnelAbstractCoreModule>
{
public:
  // There is no library to open, so an item counts as loaded when its file can be read. The
  // content of the file is not looked at.
  bool load() override { return QFileInfo(this->path()).isReadable(); }

protected:
  qTarnelAbstractCoreModule* instanciator() override
  {
    // The title "From text" marks modules made by this factory. testPriorityTakeOver() reads it to
    // learn which factory won the name.
    TestModule* module = new TestModule;
    module->Title = "From text";
    return module;
  }
};

class TextModuleFactory : public ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule>
{
public:
  bool isValidFile(const QFileInfo& file) const override { return file.isFile() && file.suffix() == "tmod"; }
  // Cuts the folder and the last extension: "Dup.tmod" gives "Dup". This equals the key of
  // libqTarnelDupModule.so, and so the two factories can compete for one name.
  QString fileNameToKey(const QString& fileName) const override { return QFileInfo(fileName).completeBaseName(); }

protected:
  ItemType* createFactoryFileBasedItem() override { return new TextModuleItem; }
};

/// A manager bound to the application's logic and scene, with the loadable
/// module factory (kept in \a loadableFactory) registered at priority 0.
std::unique_ptr<qTarnelModuleFactoryManager> makeManager(const QStringList& searchPaths,
  const QStringList& modulesToIgnore = {}, qTarnelLoadableModuleFactory** loadableFactory = nullptr)
{
  // The application built in main() supplies logic and scene, so a manager made here shares both
  // with the other tests. Nothing is registered yet: the test calls registerModules(),
  // instantiateModules() and the loading itself, after connecting its spies.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  std::unique_ptr<qTarnelModuleFactoryManager> manager(new qTarnelModuleFactoryManager);
  manager->setAppLogic(app->applicationLogic());
  manager->setKSDLScene(app->ksdlScene());
  qTarnelLoadableModuleFactory* factory = new qTarnelLoadableModuleFactory;
  // Priority 0 is the reference point of testPriorityTakeOver(), which registers its second
  // factory above, at and below this value. The tests do not delete the factory; the pointer given
  // out serves to query or unregister it.
  manager->registerFactory(factory, 0);
  if (loadableFactory)
  {
    *loadableFactory = factory;
  }
  manager->setSearchPaths(searchPaths);
  manager->setModulesToIgnore(modulesToIgnore);
  return manager;
}

// Setting an invalid QVariant removes a dynamic property from the application object. The fixture
// modules append to these properties, so without the reset the names of an earlier test would
// still be in the lists.
void resetFixtureRecords()
{
  for (const char* property : { "FixtureSetupOrder", "FixtureDestroyOrder", "FixtureLogicAtSetup" })
  {
    qApp->setProperty(property, QVariant());
  }
}

// Reads one of the lists the fixture modules write. A property that was never set converts to an
// empty list, so "nothing happened" compares equal to QStringList().
QStringList record(const char* property)
{
  return qApp->property(property).toStringList();
}

// Takes the first argument of each recorded emission, in the order of emission. It suits signals
// whose first argument is a module name.
QStringList spyNames(const QSignalSpy& spy)
{
  QStringList names;
  for (const QList<QVariant>& arguments : spy)
  {
    names << arguments.value(0).toString();
  }
  return names;
}

// Returns a reversed copy. Unloading is expected to be the exact reverse of loading, so the tests
// derive the unload order from the load order with it.
QStringList reversed(const QStringList& list)
{
  QStringList result;
  for (auto it = list.crbegin(); it != list.crend(); ++it)
  {
    result << *it;
  }
  return result;
}

using ChildResult = qTarnelSandboxedChild::Result;

/// Runs the start-up program in a fresh sandbox whose home holds the "good"
/// fixture modules in its loadable-module folder.
ChildResult runStartup(const QStringList& arguments)
{
  // The temporary folder is removed when this function returns. The caller therefore works with
  // the returned result alone and cannot look at what the child left on disk.
  QTemporaryDir dir;
  const QString root = dir.path();
  QDir().mkpath(root + "/tmp");
  writeFile(root + "/home/CMakeCache.txt", "# build tree marker\n");
  // The version in the folder name has to agree with the one the application uses to look for
  // modules. The same text occurs in several tests and must be changed with it.
  const QString moduleFolder = root + "/home/lib/Tarnel-5.12/qt-loadable-modules";
  QDir().mkpath(moduleFolder);
  for (const QString& name : QDir(fixture("good")).entryList({ "*.so" }, QDir::Files))
  {
    // Copies are used, not links: a link stands for its target, as testLoadableRegisterItems()
    // shows, and the module would then count as lying in the fixture folder and not in this home.
    QFile::copy(fixture("good") + "/" + name, moduleFolder + "/" + name);
  }
  return qTarnelSandboxedChild::run(TARNEL_MODULE_STARTUP_PROGRAM, arguments, qTarnelSandboxedChild::environment(root));
}
} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in "_data"
// supplies the rows of the test it is named after. The tests share one application object, so
// whatever a test leaves in its logic, settings or node type table has to be undone for the next.
class qTarnelModuleFrameworkTest : public QObject
{
  Q_OBJECT
private slots:
  void init();

  // Module base class.
  void testModuleDefaults();
  void testModuleProperties();
  void testIsTestingModule_data();
  void testIsTestingModule();
  void testLogicCreation();
  void testInitializeHandsAppLogic();
  void testWidgetRepresentations();
  void testRepresentationDeletedElsewhere();
  void testRepresentationCreationDisabled();
  void testModuleScene();
  void testRepresentationEditingHooks();
  void testDefaultDocumentationLink();

  // Registration.
  void testSearchPathsAndLists();
  void testRegistration_data();
  void testRegistration();
  void testRegistrationOfOneFolder();
  void testPriorityTakeOver_data();
  void testPriorityTakeOver();
  void testNotFileBasedFactories();
  void testFailingLibrariesAreReportedAndSkipped();
  void testVerboseDiscovery();

  // Instantiation.
  void testInstantiation();
  void testInterruptSignalReset();

  // Loading and unloading.
  void testLoadOrder_data();
  void testLoadOrder();
  void testLoadFailures();
  void testLoadedModuleState();
  void testLoadWithoutAppLogic();
  void testLoadModulesList();
  void testUnloadSignalsAndDestructor();
  void testUnregisterFactoryUnloadsItsModules();
  void testModulePaths();
  void testModuleManager();
  void testDiagnosticDump();

  // Loadable module factory.
  void testLoadableFileNames_data();
  void testLoadableFileNames();
  void testLoadableRegisterItems();
  void testLoadableInstanciator();

  // Start-up in a child program.
  void testStartup_data();
  void testStartup();
  void testStartupInformationOptions_data();
  void testStartupInformationOptions();
  void testScriptingUnavailable_data();
  void testScriptingUnavailable();
};

void qTarnelModuleFrameworkTest::init()
{
  // QtTest calls init() before each test and also before each data row, so the records cover a
  // single row. The Python attribute is set again because testLoadableInstanciator() switches it
  // off and does not put it back itself.
  resetFixtureRecords();
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, true);
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testModuleDefaults()
{
  // A module made directly, without factory or manager, has no name, index or path assigned. The
  // expected values are what the base class answers in that state: "NA", -1 and an empty path.
  TestModule module;
  QCOMPARE(module.name(), QString("NA"));
  QCOMPARE(module.index(), -1);
  QVERIFY(module.isBuiltIn());
  QVERIFY(!module.isInstalled());
  QVERIFY(!module.isHidden());
  QVERIFY(module.isWidgetRepresentationCreationEnabled());
  QVERIFY(module.path().isEmpty());
  QVERIFY(module.dependencies().isEmpty());
  QVERIFY(module.associatedNodeTypes().isEmpty());
  QVERIFY(!module.ksdlScene());
  QVERIFY(!module.appLogic());
  // Without an application logic there is no registry to ask, and the lookup answers null.
  QVERIFY(!module.moduleLogic("Anything"));
  QVERIFY(module.tarnelWikiUrl().startsWith("https://"));
}

void qTarnelModuleFrameworkTest::testModuleProperties()
{
  TestModule module;
  module.setName("Props");
  module.setPath("/x/libqTarnelPropsModule.so");
  // The order is that of the property declarations in the base class, since the meta-object lists
  // them so. A property added, removed or moved there needs the same change here.
  const QStringList expected = { "name", "title", "categories", "index", "hidden",
    "widgetRepresentationCreationEnabled", "helpText", "acknowledgementText", "contributors", "tarnelWikiUrl",
    "defaultDocumentationLink", "dependencies", "path", "isInstalled", "isBuiltIn", "associatedNodeTypes" };
  const QMetaObject* meta = &qTarnelAbstractCoreModule::staticMetaObject;
  QStringList names;
  // propertyOffset() skips what is inherited from QObject, such as "objectName". Reading the
  // meta-object of the base class keeps additions of the test class out of the list.
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
  {
    names << meta->property(i).name();
    QVERIFY(!meta->property(i).hasNotifySignal());
  }
  QCOMPARE(names, expected);
  QCOMPARE(module.property("name").toString(), QString("Props"));
  QCOMPARE(module.property("title").toString(), QString("Test module"));
  QCOMPARE(module.property("path").toString(), QString("/x/libqTarnelPropsModule.so"));
  // setProperty() returns true for a declared property that can be written. Switching off the
  // creation of representations also makes the module hidden, which the next line reads back.
  QVERIFY(module.setProperty("widgetRepresentationCreationEnabled", false));
  QVERIFY(module.property("hidden").toBool());
  // "title" is declared without a write method, so the call is refused and returns false.
  QVERIFY(!module.setProperty("title", "changed"));
  // The methods must be known to the meta-object, otherwise they cannot be called by name. The
  // signatures are given in normalised form, without extra spaces, because the lookup compares the
  // text.
  QVERIFY(module.metaObject()->indexOfMethod("logic()") >= 0);
  QVERIFY(module.metaObject()->indexOfMethod("ksdlScene()") >= 0);
  QVERIFY(module.metaObject()->indexOfSlot("setKSDLScene(vtkKSDLScene*)") >= 0);
}

void qTarnelModuleFrameworkTest::testIsTestingModule_data()
{
  QTest::addColumn<QStringList>("categories");
  QTest::addColumn<bool>("testing");
  // A module without a category counts as a testing module.
  QTest::newRow("no category") << QStringList() << true;
  QTest::newRow("Testing") << QStringList{ "Testing" } << true;
  QTest::newRow("Testing subcategory") << QStringList{ "Testing.Core", "Testing" } << true;
  // One entry below "Testing" is not enough when another category stands beside it.
  QTest::newRow("one other") << QStringList{ "Testing.Core", "Filtering" } << false;
  QTest::newRow("case matters") << QStringList{ "testing" } << false;
  QTest::newRow("prefix only") << QStringList{ "TestingTools" } << false;
  // "Testing" has to be the first part of the dotted name, so a subcategory of that name elsewhere
  // does not count.
  QTest::newRow("second part") << QStringList{ "Developer.Testing" } << false;
}

void qTarnelModuleFrameworkTest::testIsTestingModule()
{
  QFETCH(QStringList, categories);
  QFETCH(bool, testing);
  TestModule module;
  module.Categories = categories;
  QCOMPARE(qTarnelUtils::isTestingModule(&module), testing);
  // A null module is accepted and answered with false, so callers need not check first.
  QVERIFY(!qTarnelUtils::isTestingModule(nullptr));
}

void qTarnelModuleFrameworkTest::testLogicCreation()
{
  TestModule module;
  module.setName("Shared");
  module.setPath("/opt/app/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelSharedModule.so");
  // A creation that returned null is not remembered: each call of logic() asks createLogic()
  // again, hence two calls after two requests.
  module.MakeLogic = false;
  QVERIFY(!module.logic());
  QVERIFY(!module.logic());
  QCOMPARE(module.CreateLogicCalls, 2);

  module.MakeLogic = true;
  vtkKSDLAbstractLogic* logic = module.logic();
  QVERIFY(logic);
  QCOMPARE(module.logic(), logic);
  // Calls one and two returned null, call three made the object. The second logic() on the line
  // above found it stored and did not ask again, so the counter is 3 and not 4.
  QCOMPARE(module.CreateLogicCalls, 3);
  // The module holds the only reference.
  QCOMPARE(logic->GetReferenceCount(), 1);
  vtkTarnelModuleLogic* moduleLogic = vtkTarnelModuleLogic::SafeDownCast(logic);
  QVERIFY(moduleLogic);
  // The expected folder comes from the static function with the same name and path. The test thus
  // shows that the module passes both to its logic, without fixing the layout of the share folder
  // here.
  QCOMPARE(QString::fromStdString(moduleLogic->GetModuleShareDirectory()),
    QString::fromStdString(vtkTarnelModuleLogic::GetModuleShareDirectory("Shared",
      "/opt/app/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelSharedModule.so")));
  QVERIFY(!moduleLogic->GetModuleShareDirectory().empty());
}

void qTarnelModuleFrameworkTest::testInitializeHandsAppLogic()
{
  vtkNew<vtkTarnelApplicationLogic> appLogic;
  vtkNew<vtkKSDLScene> scene;
  TestModule module;
  module.setKSDLScene(scene);
  // The logic is made on purpose before the application logic is known. It already has the scene,
  // but its application logic is still null.
  vtkKSDLAbstractLogic* logic = module.logic();
  QVERIFY(!logic->GetKSDLApplicationLogic());
  QCOMPARE(logic->GetKSDLScene(), scene.GetPointer());

  // initialize() hands the application logic to the logic that already exists and then runs
  // setup() once. The second module below takes the other way round: application logic first,
  // logic afterwards.
  module.initialize(appLogic);
  QCOMPARE(module.appLogic(), appLogic.GetPointer());
  QCOMPARE(logic->GetKSDLApplicationLogic(), static_cast<vtkKSDLApplicationLogic*>(appLogic.GetPointer()));
  QCOMPARE(module.SetupCalls, 1);

  // A logic made after the application logic is set receives it.
  TestModule other;
  other.setAppLogic(appLogic);
  QCOMPARE(other.logic()->GetKSDLApplicationLogic(), static_cast<vtkKSDLApplicationLogic*>(appLogic.GetPointer()));

  appLogic->SetModuleLogic("Other", other.logic());
  QCOMPARE(module.moduleLogic("Other"), other.logic());
  QVERIFY(!module.moduleLogic("Unknown"));
  // Clears the entry while "other" is still alive. Being declared later, "other" is destroyed
  // before appLogic, and the registry would otherwise outlive the module whose logic it names.
  appLogic->SetModuleLogic("Other", nullptr);
}

void qTarnelModuleFrameworkTest::testWidgetRepresentations()
{
  // The counter is shared by several tests, so each one that uses it starts from zero.
  LiveRepresentations = 0;
  vtkNew<vtkKSDLScene> scene;
  {
    // The inner scope ends the life of the module while the counter can still be read after it.
    TestModule module;
    module.setKSDLScene(scene);
    qTarnelAbstractModuleRepresentation* main = module.widgetRepresentation();
    QVERIFY(main);
    // The main representation is made at the first request and kept: the same pointer comes back
    // and setup() is not run a second time.
    QCOMPARE(module.widgetRepresentation(), main);
    TestRepresentation* representation = dynamic_cast<TestRepresentation*>(main);
    QCOMPARE(representation->SetupCalls, 1);
    // setup() ran before the scene was given.
    QVERIFY(!representation->SceneAtSetup);
    QCOMPARE(representation->ksdlScene(), scene.GetPointer());
    QCOMPARE(representation->module(), &module);
    QCOMPARE(representation->logic(), module.logic());
    QCOMPARE(representation->moduleName(), QString("NA"));

    // In contrast to widgetRepresentation(), each call here makes another object. With the main
    // one this gives 1 + 2 = 3 live instances, and the module still has to delete all three when
    // it goes.
    qTarnelAbstractModuleRepresentation* second = module.createNewWidgetRepresentation();
    qTarnelAbstractModuleRepresentation* third = module.createNewWidgetRepresentation();
    QVERIFY(second && third && second != third && second != main);
    QCOMPARE(LiveRepresentations, 3);
  }
  QCOMPARE(LiveRepresentations, 0);

  // A module without representation says so on the debug channel.
  TestModule bare;
  bare.setName("Bare");
  bare.MakeRepresentation = false;
  MessageCapture capture;
  QVERIFY(!bare.widgetRepresentation());
  // The message is debug output made of several items, so the fixed words and the quoted name are
  // matched as separate parts.
  QCOMPARE(capture.count(QtDebugMsg, { "Warning, the module ", "\"Bare\"", "has no widget representation" }), 1);
}

void qTarnelModuleFrameworkTest::testRepresentationDeletedElsewhere()
{
  LiveRepresentations = 0;
  TestModule module;
  qTarnelAbstractModuleRepresentation* main = module.widgetRepresentation();
  qTarnelAbstractModuleRepresentation* second = module.createNewWidgetRepresentation();
  // An owner other than the module may delete a representation first. The module has to notice
  // this for the extra ones and for the main one, or it would return a dead pointer and delete it
  // again in its destructor.
  delete second;
  delete main;
  QCOMPARE(LiveRepresentations, 0);
  // The main representation is gone, so the next request makes a new one and keeps that. The count
  // of one shows that nothing of the deleted pair came back.
  qTarnelAbstractModuleRepresentation* replacement = module.widgetRepresentation();
  QVERIFY(replacement);
  QCOMPARE(LiveRepresentations, 1);
  QCOMPARE(module.widgetRepresentation(), replacement);
}

void qTarnelModuleFrameworkTest::testRepresentationCreationDisabled()
{
  TestModule module;
  module.setWidgetRepresentationCreationEnabled(false);
  QVERIFY(module.isHidden());
  MessageCapture capture;
  QVERIFY(!module.widgetRepresentation());
  QVERIFY(!module.createNewWidgetRepresentation());
  // Checks the total of all messages, not one text. Switched-off creation is a normal state and
  // stays silent, unlike a module that was asked and had no representation to give.
  QCOMPARE(capture.size(), 0);
}

void qTarnelModuleFrameworkTest::testModuleScene()
{
  vtkNew<vtkKSDLScene> first;
  vtkNew<vtkKSDLScene> second;
  TestModule module;
  module.setKSDLScene(first);
  TestRepresentation* main = dynamic_cast<TestRepresentation*>(module.widgetRepresentation());
  TestRepresentation* other = dynamic_cast<TestRepresentation*>(module.createNewWidgetRepresentation());
  vtkKSDLAbstractLogic* logic = module.logic();
  QCOMPARE(logic->GetKSDLScene(), first.GetPointer());

  // Set to null so that the following call can be seen. The module already has this scene and must
  // not pass it on again, so the field stays null.
  main->ReceivedScene = nullptr;
  module.setKSDLScene(first);
  QVERIFY(!main->ReceivedScene);

  module.setKSDLScene(second);
  QCOMPARE(module.ksdlScene(), second.GetPointer());
  QCOMPARE(logic->GetKSDLScene(), second.GetPointer());
  QCOMPARE(main->ksdlScene(), second.GetPointer());
  // A scene change follows through to the logic and the main representation. An additional
  // representation keeps the scene it received when it was made, and its user has to update it.
  QCOMPARE(other->ksdlScene(), first.GetPointer());
}

void qTarnelModuleFrameworkTest::testRepresentationEditingHooks()
{
  TestModule module;
  module.setName("Editor");
  qTarnelAbstractModuleRepresentation* representation = module.widgetRepresentation();
  MessageCapture capture;
  // The base implementation refuses the request by returning false and warns with the name of the
  // module. The null node shows that the arguments are not needed to reach that answer.
  QVERIFY(!representation->setEditedNode(nullptr, "role", "context"));
  // The first part is the full signature of the method. A change of its name or parameters in the
  // base class has to be repeated in this text.
  QCOMPARE(capture.count(QtWarningMsg,
             { "virtual bool qTarnelAbstractModuleRepresentation::setEditedNode(vtkKSDLNode *, QString, QString)",
               " failed: method is not implemented in ", "\"Editor\"" }),
    1);
  // 0.5 is the answer of the base class when a representation does not rate the node itself, and
  // it holds for a null node too.
  QCOMPARE(representation->nodeEditable(nullptr), 0.5);
}

void qTarnelModuleFrameworkTest::testDefaultDocumentationLink()
{
  TestModule module;
  module.setName("Volumes");
  const QString url = qTarnelCoreApplication::application()->moduleDocumentationUrl("Volumes");
  // An empty address would still give a matching link text on both sides of the comparison, so it
  // is ruled out first.
  QVERIFY(!url.isEmpty());
  QCOMPARE(module.defaultDocumentationLink(),
    QString("<p>For more information see the <a href=\"%1\">online documentation</a>.</p>").arg(url));
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testSearchPathsAndLists()
{
  qTarnelModuleFactoryManager manager;
  // Empty entries are dropped and a repeated path keeps its first place: "/a", "", "/b", "/a",
  // "/c" becomes "/a", "/b", "/c". The order matters because the earlier path wins when two
  // folders offer the same module.
  manager.setSearchPaths({ "/a", "", "/b", "/a", "/c" });
  QCOMPARE(manager.searchPaths(), QStringList({ "/a", "/b", "/c" }));
  manager.addSearchPath("/b");
  manager.addSearchPaths({ "/d", "" });
  QCOMPARE(manager.searchPaths(), QStringList({ "/a", "/b", "/c", "/d" }));
  QCOMPARE(manager.property("searchPaths").toStringList(), manager.searchPaths());

  QSignalSpy ignoreSpy(&manager, &qTarnelAbstractModuleFactoryManager::modulesToIgnoreChanged);
  // The signal follows real changes. Setting the list counts 1; setting the same list and adding
  // "A", which is in it, count nothing; adding "C" makes 2 and removing "B" makes 3.
  manager.setModulesToIgnore({ "A", "B" });
  manager.setModulesToIgnore({ "A", "B" });
  QCOMPARE(ignoreSpy.count(), 1);
  manager.addModuleToIgnore("A");
  QCOMPARE(ignoreSpy.count(), 1);
  manager.addModuleToIgnore("C");
  QCOMPARE(manager.modulesToIgnore(), QStringList({ "A", "B", "C" }));
  manager.removeModuleToIgnore("B");
  QCOMPARE(manager.modulesToIgnore(), QStringList({ "A", "C" }));
  QCOMPARE(ignoreSpy.count(), 3);
  // The signal carries the whole list after the change, not the entry that was added or removed.
  QCOMPARE(ignoreSpy.last().value(0).toStringList(), QStringList({ "A", "C" }));

  QSignalSpy explicitSpy(&manager, &qTarnelAbstractModuleFactoryManager::explicitModulesChanged);
  manager.setExplicitModules({ "X" });
  manager.setExplicitModules({ "X" });
  QCOMPARE(explicitSpy.count(), 1);
  QCOMPARE(manager.explicitModules(), QStringList({ "X" }));

  // No factory: an empty registration.
  QSignalSpy registeredSpy(&manager, &qTarnelAbstractModuleFactoryManager::modulesRegistered);
  // The folder does hold modules, but without a factory nothing recognises them. The closing
  // signal is still sent once, with an empty list, so listeners can rely on it.
  manager.setSearchPaths({ fixture("good") });
  manager.registerModules();
  QCOMPARE(registeredSpy.count(), 1);
  QVERIFY(registeredSpy.first().value(0).toStringList().isEmpty());
}

void qTarnelModuleFrameworkTest::testRegistration_data()
{
  QTest::addColumn<QStringList>("folders");
  QTest::addColumn<QStringList>("modulesToIgnore");
  QTest::addColumn<QStringList>("registered");
  QTest::addColumn<QStringList>("ignored");

  // Written in name order, since registeredModuleNames() returns its names sorted and the test
  // compares the lists directly.
  const QStringList good = { "Alpha", "Beta", "Delta", "Dup", "Epsilon", "Gamma" };
  QTest::newRow("good") << QStringList{ "good" } << QStringList() << good << QStringList();
  QTest::newRow("same name in two paths") << QStringList{ "good", "second" } << QStringList() << good << QStringList();
  QTest::newRow("second path only") << QStringList{ "second" } << QStringList() << QStringList{ "Dup" }
                                    << QStringList();
  // Module names are case-sensitive: "beta" matches nothing and does not appear among the ignored
  // names. These are the modules that were found and held back, not the entries of the list that
  // was set.
  QTest::newRow("ignored") << QStringList{ "good" } << QStringList{ "Beta", "Dup", "beta" }
                           << QStringList{ "Alpha", "Delta", "Epsilon", "Gamma" } << QStringList{ "Beta", "Dup" };
  // "NotAModule" is a proper Qt plug-in and can be registered; what its root object is shows at
  // instantiation. "NotAPlugin" is refused by the plug-in loader, so it ends among the ignored
  // names without being listed to ignore.
  QTest::newRow("faulty") << QStringList{ "faulty" } << QStringList()
                          << QStringList{ "CycleOne", "CycleTwo", "NeedsNoTitle", "NoTitle", "NotAModule", "Orphan",
                               "Solid" }
                          << QStringList{ "NotAPlugin" };
  // A search path that does not exist is passed over and gives an empty registration.
  QTest::newRow("missing folder") << QStringList{ "not-there" } << QStringList() << QStringList() << QStringList();
}

void qTarnelModuleFrameworkTest::testRegistration()
{
  QFETCH(QStringList, folders);
  QFETCH(QStringList, modulesToIgnore);
  QFETCH(QStringList, registered);
  QFETCH(QStringList, ignored);
  QStringList paths;
  for (const QString& folder : folders)
  {
    paths << fixture(folder);
  }
  qTarnelLoadableModuleFactory* factory = nullptr;
  auto manager = makeManager(paths, modulesToIgnore, &factory);
  // The spies have to exist before registerModules(), because the signals are sent while it runs.
  QSignalSpy moduleSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::moduleRegistered);
  QSignalSpy ignoredSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::moduleIgnored);
  QSignalSpy allSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::modulesRegistered);
  manager->registerModules();
  QCOMPARE(manager->registeredModuleNames(), registered);
  QCOMPARE(manager->ignoredModuleNames(), ignored);
  // The order in which single modules are announced is not checked, so the names are sorted before
  // the comparison.
  QStringList emitted = spyNames(moduleSpy);
  emitted.sort();
  QCOMPARE(emitted, registered);
  QCOMPARE(allSpy.count(), 1);
  QCOMPARE(allSpy.first().value(0).toStringList(), registered);
  QStringList ignoredEmitted = spyNames(ignoredSpy);
  ignoredEmitted.sort();
  QCOMPARE(ignoredEmitted, ignored);
  for (const QString& name : registered)
  {
    QVERIFY(manager->isRegistered(name));
    // Registering records the file and its key. No module object exists until instantiation.
    QVERIFY(!manager->isInstantiated(name));
  }
  // The path is compared when "good" is searched and "Dup" was not ignored. In the row with both
  // folders this decides between two files of the same name.
  if (folders.contains("good") && registered.contains("Dup"))
  {
    // The earlier search path wins.
    QCOMPARE(factory->path("Dup"), fixtureLibrary("good", "Dup"));
  }
}

void qTarnelModuleFrameworkTest::testRegistrationOfOneFolder()
{
  // Regular files only, links to files included; no hidden files, no
  // sub-folders.
  QTemporaryDir dir;
  // The link gets a name of its own, "Linked", while its target is the library of "Solid". This
  // separates what comes from the file name and what comes from the plug-in.
  QVERIFY(QFile::link(fixtureLibrary("faulty", "Solid"), dir.path() + "/libqTarnelLinkedModule.so"));
  // The leading dot makes the copy a hidden file. The library itself is sound, so the file name is
  // the reason it is left out.
  QVERIFY(QFile::copy(fixtureLibrary("good", "Beta"), dir.path() + "/.libqTarnelHiddenModule.so"));
  QDir().mkpath(dir.path() + "/sub");
  QVERIFY(QFile::copy(fixtureLibrary("good", "Beta"), dir.path() + "/sub/libqTarnelNestedModule.so"));
  // The target of this link does not exist, so it is not a regular file and must be skipped.
  QVERIFY(QFile::link(dir.path() + "/missing.so", dir.path() + "/libqTarnelDanglingModule.so"));
  // No search paths are set: registerModules() with a folder looks there directly.
  auto manager = makeManager({});
  manager->registerModules(dir.path());
  QCOMPARE(manager->registeredModuleNames(), QStringList({ "Linked" }));
  qTarnelAbstractCoreModule* linked = manager->instantiateModule("Linked");
  QVERIFY(linked);
  // The module name "Linked" comes from the link, the title "Solid" from the code in the target.
  QCOMPARE(linked->title(), QString("Solid"));

  // A file offered at run time.
  manager->registerModule(QFileInfo(fixtureLibrary("good", "Delta")));
  QVERIFY(manager->isRegistered("Delta"));
}

void qTarnelModuleFrameworkTest::testPriorityTakeOver_data()
{
  QTest::addColumn<int>("textPriority");
  QTest::addColumn<QString>("title");
  // The text factory is measured against the loadable one at priority 0. Only a strictly higher
  // value takes an occupied name; with 0 against 0 the module registered first stays.
  QTest::newRow("higher priority takes over") << 1 << "From text";
  QTest::newRow("equal priority keeps the first") << 0 << "Dup";
  QTest::newRow("lower priority keeps the first") << -1 << "Dup";
}

void qTarnelModuleFrameworkTest::testPriorityTakeOver()
{
  QFETCH(int, textPriority);
  QFETCH(QString, title);
  QTemporaryDir textFolder;
  writeFile(textFolder.path() + "/Dup.tmod", "text module\n");
  writeFile(textFolder.path() + "/Other.tmod", "text module\n");
  // The plug-in folder is searched first, so the library holds the name "Dup" before the text file
  // is offered. If the text module wins, the priority is the cause and not the search order.
  auto manager = makeManager({ fixture("good"), textFolder.path() });
  manager->registerFactory(new TextModuleFactory, textPriority);
  QSignalSpy moduleSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::moduleRegistered);
  manager->registerModules();
  // A take-over is not announced again: listeners hear of the name once, in each of the three
  // rows.
  QCOMPARE(spyNames(moduleSpy).count("Dup"), 1);
  // "Other" has no rival and must be registered in each row. It proves that the text factory
  // works, so that "keeps the first" cannot pass merely because its files were not recognised.
  QVERIFY(manager->isRegistered("Other"));
  qTarnelAbstractCoreModule* module = manager->instantiateModule("Dup");
  QVERIFY(module);
  QCOMPARE(module->title(), title);
}

void qTarnelModuleFrameworkTest::testNotFileBasedFactories()
{
  qTarnelModuleFactoryManager manager;
  auto* first = new TestObjectFactory<TestModule>({ "Shared", "OnlyFirst" });
  auto* second = new TestObjectFactory<OtherTestModule>({ "Shared", "Ignored" });
  // The priorities are chosen against the expectation for file-based factories: if they counted
  // here, the first factory with 5 would win "Shared" in every run.
  manager.registerFactory(first, 5);
  manager.registerFactory(second, 0);
  manager.setModulesToIgnore({ "Ignored" });
  QSignalSpy moduleSpy(&manager, &qTarnelAbstractModuleFactoryManager::moduleRegistered);
  manager.registerModules();
  // The list of modules to ignore is not applied to these factories: "Ignored" is registered and
  // the list of ignored names stays empty.
  QCOMPARE(manager.registeredModuleNames(), QStringList({ "Ignored", "OnlyFirst", "Shared" }));
  QVERIFY(manager.ignoredModuleNames().isEmpty());
  // Each factory that offers the key causes an announcement, so two factories give two, unlike the
  // single one in testPriorityTakeOver().
  QCOMPARE(spyNames(moduleSpy).count("Shared"), 2);
  // The factory later in registry order (higher address) wins, whatever the
  // priorities.
  qTarnelAbstractCoreModule* shared = manager.instantiateModule("Shared");
  QVERIFY(shared);
  // Which address is higher can change from run to run, so the expected winner is computed. Both
  // pointers are first converted to the common factory type, and std::less gives an order even for
  // unrelated objects, where the plain operator does not promise one.
  const bool secondIsLater = std::less<void*>()(static_cast<void*>(static_cast<qTarnelModuleFactoryType*>(first)),
    static_cast<void*>(static_cast<qTarnelModuleFactoryType*>(second)));
  QCOMPARE(qobject_cast<OtherTestModule*>(shared) != nullptr, secondIsLater);
  QCOMPARE(shared->name(), QString("Shared"));
  QCOMPARE(shared->objectName(), QString("SharedModule"));
}

void qTarnelModuleFrameworkTest::testFailingLibrariesAreReportedAndSkipped()
{
  QTemporaryDir folder;
  // A damaged library next to a sound module; both sort before "Solid".
  const QString corrupt = folder.path() + "/libqTarnelCorruptModule.so";
  // The file has a valid module name but not the content of a library, so it passes the name check
  // and fails when it is opened.
  writeFile(corrupt, "this is not a shared library\n");
  QFile::copy(fixtureLibrary("faulty", "Solid"), folder.path() + "/libqTarnelSolidModule.so");
  qTarnelLoadableModuleFactory* factory = nullptr;
  // The folder with the damaged file is searched first. The modules of the second folder are thus
  // met after a failure, which shows that one bad file does not end the search.
  auto manager = makeManager({ folder.path(), fixture("faulty") }, {}, &factory);
  MessageCapture capture;
  manager->registerModules();
  QCOMPARE(manager->ignoredModuleNames(), QStringList({ "Corrupt", "NotAPlugin" }));
  QVERIFY(manager->isRegistered("Solid"));
  QVERIFY(manager->isRegistered("Orphan"));
  // The refusals are reported, with the loader's own reasons kept per file.
  QVERIFY2(capture.count(QtWarningMsg, { "Corrupt" }) >= 1, qPrintable(capture.all()));
  QVERIFY2(capture.count(QtWarningMsg, { "NotAPlugin" }) >= 1, qPrintable(capture.all()));
  // The reasons are kept under the path of the file. A file that loaded, such as "Solid" below,
  // has an empty list.
  QVERIFY(!factory->registrationErrorStrings(corrupt).isEmpty());
  QVERIFY(factory->registrationErrorStrings(corrupt).join(" ").contains(corrupt));
  QVERIFY(!factory->registrationErrorStrings(fixtureLibrary("faulty", "NotAPlugin")).isEmpty());
  QVERIFY(factory->registrationErrorStrings(fixtureLibrary("faulty", "Solid")).isEmpty());
  manager->instantiateModules();
  // Of the registered modules "Solid" alone can be loaded. The others lack a dependency or a
  // title, form a cycle or could not be instantiated, and the return value counts successes.
  QCOMPARE(manager->loadModules(), 1);
  QCOMPARE(manager->loadedModuleNames(), QStringList({ "Solid" }));
}

void qTarnelModuleFrameworkTest::testVerboseDiscovery()
{
  auto manager = makeManager({ fixture("good"), fixture("second") }, { "Beta" });
  manager->setVerboseModuleDiscovery(true);
  QVERIFY(manager->isVerbose());
  MessageCapture capture;
  manager->registerModules();
  QCOMPARE(capture.count(QtDebugMsg, { "Searching path: ", fixture("good") }), 1);
  // With one factory registered, each file is tried once. The part after " as a " is the class
  // name of the factory that is asked.
  QCOMPARE(capture.count(QtDebugMsg,
             { " checking file: ", fixtureLibrary("good", "Alpha"), " as a ", "qTarnelLoadableModuleFactory" }),
    1);
  QCOMPARE(capture.count(QtDebugMsg, { " recognized file: ", fixtureLibrary("good", "Alpha") }), 1);
  QCOMPARE(capture.count(QtDebugMsg, { " file: ", fixtureLibrary("good", "Beta"), " is in ignore list" }), 1);
  // The second "Dup" is found but not taken. The path in the message is that of the later file,
  // the one left out.
  QCOMPARE(capture.count(QtDebugMsg, { " file: ", fixtureLibrary("second", "Dup"), " already registered" }), 1);

  manager->setIsVerbose(false);
  MessageCapture quiet;
  manager->registerModules();
  QCOMPARE(quiet.count(QtDebugMsg, { "Searching path: " }), 0);
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testInstantiation()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  auto manager = makeManager({ fixture("good"), fixture("faulty") });
  manager->registerModules();
  QSignalSpy instantiatedSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::modulesInstantiated);
  QSignalSpy aboutSpy(manager.get(), &qTarnelAbstractModuleFactoryManager::moduleAboutToBeInstantiated);
  MessageCapture capture;
  manager->instantiateModules();
  QCOMPARE(capture.count(QtCriticalMsg, { "Fail to instantiate module ", "\"NotAModule\"" }), 1);
  // The announcement comes before the attempt, so it is sent for "NotAModule" too, although no
  // instance follows.
  QCOMPARE(aboutSpy.count(), manager->registeredModuleNames().size());
  QStringList expected = manager->registeredModuleNames();
  expected.removeAll("NotAModule");
  QCOMPARE(manager->instantiatedModuleNames(), expected);
  QCOMPARE(instantiatedSpy.count(), 1);
  QCOMPARE(instantiatedSpy.first().value(0).toStringList(), expected);

  qTarnelAbstractCoreModule* delta = manager->moduleInstance("Delta");
  QVERIFY(delta);
  QCOMPARE(delta->name(), QString("Delta"));
  QCOMPARE(delta->objectName(), QString("DeltaModule"));
  QCOMPARE(delta->path(), fixtureLibrary("good", "Delta"));
  // Instantiating a module tells the application which node types belong to it. Loading is not
  // needed for this.
  QVERIFY(app->modulesAssociatedWithNodeType("vtkKSDLFixtureNode").contains("Delta"));

  // Dependees are the modules that name the given one among their dependencies. "Gamma" needs
  // "Delta", "Alpha" needs "Gamma", and "Epsilon" needs "Alpha". "Alpha" is not listed for
  // "Delta", since only direct dependencies count.
  QCOMPARE(manager->moduleDependees("Delta"), QStringList({ "Gamma" }));
  // A second request returns the existing instance, and the dependees are not entered twice.
  QCOMPARE(manager->instantiateModule("Gamma"), manager->moduleInstance("Gamma"));
  QCOMPARE(manager->moduleDependees("Delta"), QStringList({ "Gamma" }));
  QCOMPARE(manager->moduleDependees("Alpha"), QStringList({ "Epsilon" }));
  QCOMPARE(manager->dependentModules("Alpha"), QStringList({ "Epsilon" }));
  // The dependees are noted by name even when the module they wait for was not registered.
  QCOMPARE(manager->moduleDependees("Missing"), QStringList({ "Orphan" }));

  QVERIFY(!manager->moduleInstance("Unknown"));
  // "NotAModule" is registered but has no instance, and the answer is null just as for an unknown
  // name.
  QVERIFY(!manager->moduleInstance("NotAModule"));
  QVERIFY(!manager->instantiateModule("Unknown"));
  QCOMPARE(capture.count(QtCriticalMsg, { "Fail to instantiate module ", "\"Unknown\"", " (not registered)" }), 1);

  // Removes the instance but keeps the registration, so the module can be made again later.
  manager->uninstantiateModule("Epsilon");
  QVERIFY(manager->isRegistered("Epsilon"));
  QVERIFY(!manager->isInstantiated("Epsilon"));
  QVERIFY(!manager->instantiatedModuleNames().contains("Epsilon"));
  QVERIFY(manager->dependentModules("Alpha").isEmpty());
  // The two queries differ here: dependentModules() leaves out "Epsilon", which has no instance
  // now, while moduleDependees() keeps the recorded relation.
  QCOMPARE(manager->moduleDependees("Alpha"), QStringList({ "Epsilon" }));
  QCOMPARE(record("FixtureDestroyOrder"), QStringList({ "Epsilon" }));

  manager->uninstantiateModule("Unknown");
  QCOMPARE(capture.count(QtWarningMsg, { "uninstantiateModule failed: module ", "\"Unknown\"", " is not registered" }),
    1);
  // The application outlives this manager, so the association made during instantiation is taken
  // back by hand.
  app->removeModuleAssociatedNodeType("vtkKSDLFixtureNode", "Delta");
}

namespace
{
// Does nothing. Its address serves as a value that differs from the default action, so a reset can
// be recognised.
void customInterruptHandler(int) {}
} // namespace

void qTarnelModuleFrameworkTest::testInterruptSignalReset()
{
  // A foreign handler stands for one that a library brings along while modules are made. After
  // instantiateModules() the default action must be back, so that Ctrl+C ends the program.
  std::signal(SIGINT, &customInterruptHandler);
  auto manager = makeManager({ fixture("second") });
  manager->registerModules();
  manager->instantiateModules();
  struct sigaction current;
  // With a null pointer as new action, sigaction() changes nothing and reports the current one.
  QCOMPARE(sigaction(SIGINT, nullptr, &current), 0);
  QVERIFY(current.sa_handler == SIG_DFL);
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testLoadOrder_data()
{
  QTest::addColumn<QStringList>("explicitModules");
  QTest::addColumn<QStringList>("modulesToIgnore");
  QTest::addColumn<QStringList>("loaded");

  // Modules are tried in name order, each after its dependencies. "Alpha" needs "Gamma", which
  // needs "Delta", so the list begins "Delta", "Gamma", "Alpha". Then come "Beta", "Dup" and
  // "Epsilon"; "Delta" and "Gamma" are already loaded when their turn comes.
  QTest::newRow("all") << QStringList() << QStringList()
                       << QStringList{ "Delta", "Gamma", "Alpha", "Beta", "Dup", "Epsilon" };
  // Naming a module brings in its dependencies, even those of its dependencies, but nothing beyond
  // them.
  QTest::newRow("explicit with dependencies")
    << QStringList{ "Alpha" } << QStringList() << QStringList{ "Delta", "Gamma", "Alpha" };
  // Names are tried in name order: "Dup" comes before "Epsilon".
  QTest::newRow("explicit two") << QStringList{ "Epsilon", "Dup" } << QStringList()
                                << QStringList{ "Dup", "Delta", "Gamma", "Alpha", "Beta", "Epsilon" };
  QTest::newRow("explicit without dependencies") << QStringList{ "Beta" } << QStringList() << QStringList{ "Beta" };
  // Without "Gamma", "Alpha" fails, and "Epsilon" with it because it needs "Alpha". The modules
  // that do not depend on the ignored one load as usual.
  QTest::newRow("dependency ignored") << QStringList() << QStringList{ "Gamma" }
                                      << QStringList{ "Beta", "Delta", "Dup" };
  // The list to ignore is stronger than the explicit list.
  QTest::newRow("explicit module ignored") << QStringList{ "Alpha" } << QStringList{ "Alpha" } << QStringList();
}

void qTarnelModuleFrameworkTest::testLoadOrder()
{
  QFETCH(QStringList, explicitModules);
  QFETCH(QStringList, modulesToIgnore);
  QFETCH(QStringList, loaded);
  auto manager = makeManager({ fixture("good") }, modulesToIgnore);
  manager->setExplicitModules(explicitModules);
  manager->registerModules();
  manager->instantiateModules();
  QSignalSpy loadedSpy(manager.get(), &qTarnelModuleFactoryManager::moduleLoaded);
  QSignalSpy allLoadedSpy(manager.get(), &qTarnelModuleFactoryManager::modulesLoaded);
  QCOMPARE(manager->loadModules(), loaded.size());
  QCOMPARE(manager->loadedModuleNames(), loaded);
  QCOMPARE(spyNames(loadedSpy), loaded);
  QCOMPARE(allLoadedSpy.count(), 1);
  QCOMPARE(allLoadedSpy.first().value(0).toStringList(), loaded);
  // This order is written by the modules themselves in setup(), so it shows that the code ran and
  // not merely that the manager kept a list.
  QCOMPARE(record("FixtureSetupOrder"), loaded);
  for (const QString& name : loaded)
  {
    QVERIFY(manager->isLoaded(name));
  }

  QSignalSpy unloadSpy(manager.get(), &qTarnelModuleFactoryManager::moduleAboutToBeUnloaded);
  manager->unloadModules();
  // The reverse order lets each module go before the ones it depends on, which are still there
  // while it is destroyed.
  QCOMPARE(spyNames(unloadSpy), reversed(loaded));
  // Unloading destroys the module objects. Modules that were instantiated but not loaded, such as
  // "Alpha" in the row with "Gamma" ignored, are not touched by this call and do not appear here.
  QCOMPARE(record("FixtureDestroyOrder"), reversed(loaded));
  QVERIFY(manager->loadedModuleNames().isEmpty());
}

void qTarnelModuleFrameworkTest::testLoadFailures()
{
  auto manager = makeManager({ fixture("faulty") });
  manager->registerModules();
  manager->instantiateModules();
  MessageCapture capture;
  QCOMPARE(manager->loadModules(), 1);
  QCOMPARE(manager->loadedModuleNames(), QStringList({ "Solid" }));

  // A dependency cycle: each module of it fails, with the chain named, and
  // every level of the chain warns.
  QCOMPARE(capture.count(QtWarningMsg, { "dependency cycle", "CycleOne -> CycleTwo -> CycleOne" }), 1);
  QCOMPARE(capture.count(QtWarningMsg, { "dependency cycle", "CycleTwo -> CycleOne -> CycleTwo" }), 1);
  // Loading "CycleOne" asks for "CycleTwo", which asks for "CycleOne" again and is refused:
  // "CycleTwo" warns, then "CycleOne" warns. Starting from "CycleTwo" gives two more, 2 + 2 = 4.
  // Both directions fit the same parts, since count() ignores their order.
  QCOMPARE(
    capture.count(QtWarningMsg, { "When loading module ", "\"CycleOne\"", "\"CycleTwo\"", "failed to be loaded." }), 4);
  // A missing dependency.
  QCOMPARE(capture.count(QtWarningMsg,
             { "When loading module ", "\"Orphan\"", ", the dependency", "\"Missing\"", "failed to be loaded." }),
    1);
  // A module without title, and the module that needs it.
  QCOMPARE(
    capture.count(QtWarningMsg, { "Failed to retrieve module title corresponding to module name: ", "\"NoTitle\"" }),
    1);
  QCOMPARE(capture.count(QtWarningMsg, { "\"NeedsNoTitle\"", "\"NoTitle\"", "failed to be loaded." }), 1);
  // Its setup ran once; it is not loaded, keeps no logic in the registry,
  // and later requests fail without running it again.
  QCOMPARE(record("FixtureSetupOrder"), QStringList({ "NoTitle", "Solid" }));
  QVERIFY(!manager->isLoaded("NoTitle"));
  QVERIFY(!qTarnelCoreApplication::application()->applicationLogic()->GetModuleLogic("NoTitle"));
  QVERIFY(!manager->loadModule("NoTitle"));
  QVERIFY(!manager->loadModule("NeedsNoTitle"));
  QCOMPARE(record("FixtureSetupOrder"), QStringList({ "NoTitle", "Solid" }));
  // "NotAModule" is registered without an instance and "Unknown" is not registered at all. Both
  // requests return false.
  QVERIFY(!manager->loadModule("NotAModule"));
  QVERIFY(!manager->loadModule("Unknown"));
  QVERIFY(!manager->loadedModule("NoTitle"));
}

void qTarnelModuleFrameworkTest::testLoadedModuleState()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* appLogic = app->applicationLogic();
  auto manager = makeManager({ fixture("good") });
  manager->registerModules();
  manager->instantiateModules();
  manager->loadModules();
  const QStringList loaded = manager->loadedModuleNames();
  // A fixture module writes its name here when the application logic already returns its logic
  // during setup(). Equality with the loaded names therefore proves the order: the logic is
  // registered first, then setup() runs.
  QCOMPARE(record("FixtureLogicAtSetup"), loaded);
  for (const QString& name : loaded)
  {
    qTarnelAbstractCoreModule* module = manager->loadedModule(name);
    QVERIFY(module);
    QVERIFY(module->logic());
    QCOMPARE(appLogic->GetModuleLogic(name.toUtf8().constData()), module->logic());
    QCOMPARE(module->ksdlScene(), app->ksdlScene());
    QCOMPARE(module->appLogic(), appLogic);
    QCOMPARE(module->logic()->GetKSDLScene(), app->ksdlScene());
  }

  // Loading again changes nothing.
  QSignalSpy loadedSpy(manager.get(), &qTarnelModuleFactoryManager::moduleLoaded);
  // Loading a loaded module is a success without effect: true is returned and moduleLoaded is not
  // sent again.
  QVERIFY(manager->loadModule("Delta"));
  QCOMPARE(loadedSpy.count(), 0);

  // Scene changes reach every loaded module; the same scene is emitted again.
  QSignalSpy sceneSpy(manager.get(), &qTarnelModuleFactoryManager::ksdlSceneChanged);
  vtkNew<vtkKSDLScene> scene;
  manager->setKSDLScene(scene);
  manager->setKSDLScene(scene);
  // The manager sends the signal for each call, also with an unchanged scene. A module behaves
  // differently and does not pass the same scene on, see testModuleScene().
  QCOMPARE(sceneSpy.count(), 2);
  QCOMPARE(manager->ksdlScene(), scene.GetPointer());
  for (const QString& name : loaded)
  {
    QCOMPARE(manager->loadedModule(name)->ksdlScene(), scene.GetPointer());
  }

  // Unloading one module unregisters its logic; the name stays registered.
  manager->unloadModule("Epsilon");
  QVERIFY(!appLogic->GetModuleLogic("Epsilon"));
  QVERIFY(manager->isRegistered("Epsilon"));
  // Unloading also removes the instance, so a later load needs instantiateModule() first.
  QVERIFY(!manager->isInstantiated("Epsilon"));
  QCOMPARE(record("FixtureDestroyOrder"), QStringList({ "Epsilon" }));
  // The local scene is declared after the manager and destroyed before it. The remaining modules
  // get the application's scene back so that they are not left with one that is gone.
  manager->setKSDLScene(app->ksdlScene());

  MessageCapture capture;
  // loadedModule() gives null for three different states and names the state on the debug channel:
  // registered without an instance, not registered, and, after the next instantiateModule(),
  // instantiated but not loaded.
  QVERIFY(!manager->loadedModule("Epsilon"));
  QCOMPARE(capture.count(QtDebugMsg, { "The module", "\"Epsilon\"", "has been registered but not instantiated." }), 1);
  QVERIFY(!manager->loadedModule("Unknown"));
  QCOMPARE(capture.count(QtDebugMsg, { "The module", "\"Unknown\"", "has not been registered." }), 1);
  manager->instantiateModule("Epsilon");
  QVERIFY(!manager->loadedModule("Epsilon"));
  QCOMPARE(capture.count(QtDebugMsg, { "The module", "\"Epsilon\"", "has not been loaded." }), 1);
}

void qTarnelModuleFrameworkTest::testLoadWithoutAppLogic()
{
  // Built by hand, because makeManager() would set the application logic whose absence is tested.
  qTarnelModuleFactoryManager manager;
  manager.registerFactory(new qTarnelLoadableModuleFactory);
  // The folder "second" holds one module, so exactly one load is tried and one critical message is
  // expected.
  manager.setSearchPaths({ fixture("second") });
  manager.registerModules();
  manager.instantiateModules();
  MessageCapture capture;
  QCOMPARE(manager.loadModules(), 0);
  QCOMPARE(capture.count(QtCriticalMsg, { "bool qTarnelModuleFactoryManager::loadModule(const QString &, const "
                                          "QString &)",
                                          " failed: application logic must be set before loading modules" }),
    1);
  // The check comes before any code of the module runs, so the setup record stays empty.
  QVERIFY(record("FixtureSetupOrder").isEmpty());
}

void qTarnelModuleFrameworkTest::testLoadModulesList()
{
  auto manager = makeManager({ fixture("good"), fixture("faulty") });
  manager->registerModules();
  // An empty list is a success, as there is nothing that can fail.
  QVERIFY(manager->loadModules(QStringList()));
  // A dependency that is registered but not instantiated cannot be loaded.
  QVERIFY(!manager->loadModules({ "Gamma" }));
  // The call before left "Gamma" unloaded because "Delta" had no instance. That failure is not
  // held against it: with "Delta" in the list the same module loads now. A module without title,
  // whose setup already ran, stays refused.
  QVERIFY(manager->loadModules({ "Beta", "Delta", "Gamma" }));
  QCOMPARE(manager->loadedModuleNames(), QStringList({ "Beta", "Delta", "Gamma" }));
  // Loading follows the list and stops at the first failure: "Solid" is loaded, "Orphan" fails and
  // "Dup" is not reached.
  QVERIFY(!manager->loadModules({ "Solid", "Orphan", "Dup" }));
  QVERIFY(manager->isLoaded("Solid"));
  QVERIFY(!manager->isLoaded("Orphan"));
  QVERIFY(!manager->isLoaded("Dup"));
  // The modules were instantiated, only the loading stopped.
  QVERIFY(manager->isInstantiated("Dup"));
}

void qTarnelModuleFrameworkTest::testUnloadSignalsAndDestructor()
{
  auto manager = makeManager({ fixture("good") });
  manager->registerModules();
  manager->instantiateModules();
  manager->loadModules({ "Gamma", "Beta" });
  // "Gamma" pulls in "Delta", so the load order is "Delta", "Gamma", "Beta", and unloading goes
  // the other way.
  const QStringList expected = { "Beta", "Gamma", "Delta" };
  // One list collects all signals, so that their order relative to each other can be checked;
  // separate spies could not show it. The lambdas hold a reference to it, so the manager must not
  // send signals after the list is gone. The reset() below ends the manager in time.
  QStringList events;
  QObject::connect(manager.get(), &qTarnelModuleFactoryManager::modulesAboutToBeUnloaded,
    [&events](const QStringList& names) { events << "aboutToBeUnloaded:" + names.join(","); });
  QObject::connect(manager.get(), &qTarnelAbstractModuleFactoryManager::modulesAboutToBeUninstantiated,
    [&events](const QStringList& names) { events << "aboutToBeUninstantiated:" + names.join(","); });
  QObject::connect(manager.get(), &qTarnelModuleFactoryManager::moduleAboutToBeUnloaded,
    [&events](const QString& name) { events << "moduleAboutToBeUnloaded:" + name; });
  QObject::connect(manager.get(), &qTarnelModuleFactoryManager::moduleUnloaded,
    [&events](const QString& name) { events << "moduleUnloaded:" + name; });
  QObject::connect(manager.get(), &qTarnelAbstractModuleFactoryManager::modulesUninstantiated,
    [&events](const QStringList& names) { events << "uninstantiated:" + names.join(","); });
  QObject::connect(manager.get(), &qTarnelModuleFactoryManager::modulesUnloaded,
    [&events](const QStringList& names) { events << "unloaded:" + names.join(","); });
  // Removing the instances includes unloading what is loaded, so no separate call of
  // unloadModules() is needed.
  manager->uninstantiateModules();
  // The two announcements for the whole group come before the first single module is touched,
  // while all modules can still be used.
  QCOMPARE(events.mid(0, 2),
    QStringList({ "aboutToBeUnloaded:Beta,Gamma,Delta", "aboutToBeUninstantiated:Beta,Gamma,Delta" }));
  QCOMPARE(events.mid(2, 6),
    QStringList({ "moduleAboutToBeUnloaded:Beta", "moduleUnloaded:Beta", "moduleAboutToBeUnloaded:Gamma",
      "moduleUnloaded:Gamma", "moduleAboutToBeUnloaded:Delta", "moduleUnloaded:Delta" }));
  // Ten events in total belong to the loaded modules: 2 at the start, 3 times 2 for the single
  // ones, and these last 2 at positions 8 and 9.
  QCOMPARE(events.mid(8, 2), QStringList({ "uninstantiated:Beta,Gamma,Delta", "unloaded:Beta,Gamma,Delta" }));
  QCOMPARE(record("FixtureDestroyOrder").mid(0, 3), expected);
  // Then what was only instantiated.
  QVERIFY(manager->instantiatedModuleNames().isEmpty());

  // The destructor unloads in reverse load order before the rest goes.
  resetFixtureRecords();
  manager->instantiateModules();
  manager->loadModules({ "Epsilon" });
  manager.reset();
  const QStringList destroyed = record("FixtureDestroyOrder");
  // "Epsilon" needs "Alpha" and "Beta", and through "Alpha" also "Gamma" and "Delta". Loading it
  // thus loads five modules, and the destructor removes them in reverse: "Epsilon", "Beta",
  // "Alpha", "Gamma", "Delta".
  QCOMPARE(destroyed.mid(0, 5), QStringList({ "Epsilon", "Beta", "Alpha", "Gamma", "Delta" }));
  // "Dup" had an instance but was not loaded, and it is destroyed after the loaded ones.
  QCOMPARE(destroyed.mid(5), QStringList({ "Dup" }));
  // The application logic lives on, so the destructor must take the module logics out of its
  // registry.
  QVERIFY(!qTarnelCoreApplication::application()->applicationLogic()->GetModuleLogic("Alpha"));
}

void qTarnelModuleFrameworkTest::testUnregisterFactoryUnloadsItsModules()
{
  qTarnelLoadableModuleFactory* factory = nullptr;
  auto manager = makeManager({ fixture("second") }, {}, &factory);
  manager->registerModules();
  manager->instantiateModules();
  manager->loadModules();
  QVERIFY(manager->isLoaded("Dup"));
  // Removing the factory unloads its modules, destroys them and drops their names, because nothing
  // is left that could make them again. The pointer is not used after this call.
  manager->unregisterFactory(factory);
  QVERIFY(!manager->isLoaded("Dup"));
  QVERIFY(!manager->isRegistered("Dup"));
  QCOMPARE(record("FixtureDestroyOrder"), QStringList({ "Dup" }));
  QVERIFY(!manager->loadModule("Dup"));
  QVERIFY(!manager->instantiateModule("Dup"));
}

void qTarnelModuleFrameworkTest::testModulePaths()
{
  QTemporaryDir dir;
  // Only folders that exist are returned, so an empty home gives an empty list.
  QVERIFY(qTarnelModuleFactoryManager::modulePaths(dir.path()).isEmpty());
  QDir().mkpath(dir.path() + "/lib/Tarnel-5.12/cli-modules");
  QCOMPARE(qTarnelModuleFactoryManager::modulePaths(dir.path()),
    QStringList({ QDir(dir.path()).filePath("lib/Tarnel-5.12/cli-modules") }));
  QDir().mkpath(dir.path() + "/lib/Tarnel-5.12/qt-loadable-modules");
  QDir().mkpath(dir.path() + "/lib/Tarnel-5.12/qt-scripted-modules");
  // The result has a fixed order of scripted, command-line and loadable modules. The folders are
  // created in another order here, so the result cannot merely follow the file system.
  QCOMPARE(qTarnelModuleFactoryManager::modulePaths(dir.path()),
    QStringList({ QDir(dir.path()).filePath("lib/Tarnel-5.12/qt-scripted-modules"),
      QDir(dir.path()).filePath("lib/Tarnel-5.12/cli-modules"),
      QDir(dir.path()).filePath("lib/Tarnel-5.12/qt-loadable-modules") }));
}

void qTarnelModuleFrameworkTest::testModuleManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager moduleManager;
  qTarnelModuleFactoryManager* factoryManager = moduleManager.factoryManager();
  QVERIFY(factoryManager);
  // The module manager makes its factory manager itself and is its parent, so it must not be
  // deleted by the caller.
  QCOMPARE(factoryManager->parent(), &moduleManager);
  factoryManager->setAppLogic(app->applicationLogic());
  factoryManager->setKSDLScene(app->ksdlScene());
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths({ fixture("good") });
  QSignalSpy loadedSpy(&moduleManager, &qTarnelModuleManager::moduleLoaded);
  QSignalSpy unloadSpy(&moduleManager, &qTarnelModuleManager::moduleAboutToBeUnloaded);
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules({ "Gamma" });
  // The signals of the factory manager are passed on. "Delta" is reported too, because it was
  // loaded as a dependency of "Gamma".
  QCOMPARE(spyNames(loadedSpy), QStringList({ "Delta", "Gamma" }));
  QCOMPARE(moduleManager.modulesNames(), QStringList({ "Delta", "Gamma" }));
  QCOMPARE(moduleManager.module("Gamma"), factoryManager->moduleInstance("Gamma"));
  // "Beta" has an instance in the factory manager but is not loaded. The module manager answers
  // for loaded modules only and returns null.
  QVERIFY(!moduleManager.module("Beta"));
  factoryManager->unloadModules();
  QCOMPARE(spyNames(unloadSpy), QStringList({ "Gamma", "Delta" }));
}

void qTarnelModuleFrameworkTest::testDiagnosticDump()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager moduleManager;
  qTarnelModuleFactoryManager* manager = moduleManager.factoryManager();
  manager->setAppLogic(app->applicationLogic());
  manager->registerFactory(new qTarnelLoadableModuleFactory);
  manager->setSearchPaths({ fixture("good"), fixture("faulty") });
  manager->setModulesToIgnore({ "Orphan" });
  manager->registerModules();
  // Two modules get an instance and one of them is loaded, so that the registered, instantiated
  // and loaded lists in the output differ and cannot be mistaken for one another.
  manager->instantiateModule("Delta");
  manager->instantiateModule("Beta");
  manager->loadModule("Delta");
  MessageCapture capture;
  moduleManager.printAdditionalInfo();
  const QString dump = capture.all();
  const QStringList expectedInOrder = { "qTarnelModuleManager (", "qTarnelAbstractModuleFactoryManager (",
    "Factories:", "\tctkAbstractFactory<qTarnelAbstractCoreModule>: ", "Modules to ignore: (\"Orphan\")",
    "Registered modules: (\"Alpha\"", "Ignored modules: (\"NotAPlugin\", \"Orphan\")",
    "Instantiated modules: (\"Beta\", \"Delta\")", "LoadedModules:  (\"Delta\")" };
  int position = 0;
  for (const QString& expected : expectedInOrder)
  {
    // Each text is searched after the end of the one before. This checks the order of the sections
    // and keeps one passage from satisfying two entries, while the text between them is free to
    // change.
    const int found = dump.indexOf(expected, position);
    QVERIFY2(found >= 0,
      qPrintable(expected + " not found after position " + QString::number(position) + " in\n" + dump));
    position = found + expected.size();
  }
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testLoadableFileNames_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("folder");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QString>("key");
  QTest::newRow("module library") << "libqTarnelFooModule.so" << false << true << "Foo";
  QTest::newRow("versioned library") << "libqTarnelFooModule.so.1" << false << false << "";
  // The name is that of the first row, but the entry is a folder. The file type decides, not the
  // name alone.
  QTest::newRow("folder") << "libqTarnelFooModule.so" << true << false << "";
  // The name must start with "libqTarnel" directly; the two parts occurring somewhere in it are
  // not enough.
  QTest::newRow("qTarnel not after lib") << "libFooqTarnelModule.so" << false << false << "";
  QTest::newRow("no Module suffix") << "libqTarnelFoo.so" << false << false << "";
  QTest::newRow("no library") << "qTarnelFooModule.txt" << false << false << "";
  // Not a shared-library name for this platform.
  QTest::newRow("macOS library") << "libqTarnelFooModule.dylib" << false << false << "";
}

void qTarnelModuleFrameworkTest::testLoadableFileNames()
{
  QFETCH(QString, fileName);
  QFETCH(bool, folder);
  QFETCH(bool, valid);
  QFETCH(QString, key);
  QTemporaryDir dir;
  const QString path = dir.path() + "/" + fileName;
  if (folder)
  {
    QDir().mkpath(path);
  }
  else
  {
    writeFile(path, "x");
  }
  // The factory is used without a manager, since the name rules need no search paths or
  // registration.
  qTarnelLoadableModuleFactory factory;
  QCOMPARE(factory.isValidFile(QFileInfo(path)), valid);
  // For names that are refused the key column is empty and is not compared.
  if (valid)
  {
    QCOMPARE(factory.fileNameToKey(path), key);
    // The key is the same from the full path and from the bare file name: "libqTarnelFooModule.so"
    // gives "Foo".
    QCOMPARE(qTarnelLoadableModuleFactory::extractModuleName(fileName), key);
    // A link to a valid file is valid too.
    const QString link = dir.path() + "/libqTarnelLinkedModule.so";
    QVERIFY(QFile::link(path, link));
    QVERIFY(factory.isValidFile(QFileInfo(link)));
  }
}

void qTarnelModuleFrameworkTest::testLoadableRegisterItems()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Default folder of the home: the "good" modules; an additional folder of
  // the settings, relative to the home, with another "Dup" and a link to
  // "Solid".
  const QString moduleFolder = SandboxHome + "/lib/Tarnel-5.12/qt-loadable-modules";
  QDir().mkpath(moduleFolder);
  // QFile::copy() does not overwrite an existing file. If testLoadableInstanciator() had already
  // filled this shared folder, a repeated copy would leave the file as it is.
  QFile::copy(fixtureLibrary("good", "Dup"), moduleFolder + "/libqTarnelDupModule.so");
  QFile::copy(fixtureLibrary("good", "Beta"), moduleFolder + "/libqTarnelBetaModule.so");
  const QString extraFolder = SandboxHome + "/extra-modules";
  QDir().mkpath(extraFolder);
  QFile::copy(fixtureLibrary("second", "Dup"), extraFolder + "/libqTarnelDupModule.so");
  QVERIFY(QFile::link(fixtureLibrary("faulty", "Solid"), extraFolder + "/libqTarnelSolidModule.so"));
  // The path is relative on purpose, to check that it is resolved against the application's home
  // and not against the current folder.
  app->revisionUserSettings()->setValue("Modules/AdditionalPaths", QStringList({ "extra-modules" }));

  qTarnelLoadableModuleFactory factory;
  factory.registerItems();
  QCOMPARE(factory.itemKeys(), QStringList({ "Beta", "Dup", "Solid" }));
  // When both folders offer "Dup", the additional folder from the settings wins over the default
  // folder.
  QCOMPARE(factory.path("Dup"), extraFolder + "/libqTarnelDupModule.so");
  QCOMPARE(factory.path("Beta"), moduleFolder + "/libqTarnelBetaModule.so");
  // A link stands for its target.
  QCOMPARE(factory.path("Solid"), fixtureLibrary("faulty", "Solid"));
  // The settings belong to the shared application, so the entry and the folder it names are
  // removed for the tests that follow.
  app->revisionUserSettings()->remove("Modules/AdditionalPaths");
  QDir(extraFolder).removeRecursively();
}

void qTarnelModuleFrameworkTest::testLoadableInstanciator()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  const QString moduleFolder = SandboxHome + "/lib/Tarnel-5.12/qt-loadable-modules";
  QDir().mkpath(moduleFolder);
  QFile::copy(fixtureLibrary("good", "Beta"), moduleFolder + "/libqTarnelBetaModule.so");
  // One folder lies inside the application's home and the other outside. The two modules compared
  // below differ in that, which makes "Beta" built-in and "Solid" not.
  auto manager = makeManager({ moduleFolder, fixture("faulty") });
  manager->registerModules();
  {
    // The scope ends this capture before the second one further down is made.
    MessageCapture capture;
    manager->instantiateModules();
    // With the interpreter disabled no extension import is tried.
    QCOMPARE(capture.count(QtWarningMsg, { "python extensions" }), 0);
  }
  qTarnelAbstractCoreModule* beta = manager->moduleInstance("Beta");
  QVERIFY(beta);
  QCOMPARE(beta->path(), moduleFolder + "/libqTarnelBetaModule.so");
  QVERIFY(beta->isBuiltIn());
  QVERIFY(!beta->isInstalled());
  qTarnelAbstractCoreModule* solid = manager->moduleInstance("Solid");
  QVERIFY(solid);
  QCOMPARE(solid->path(), fixtureLibrary("faulty", "Solid"));
  QVERIFY(!solid->isBuiltIn());

  // With the interpreter enabled but no Python manager, the import fails and
  // the module is made all the same.
  if (app->corePythonManager())
  {
    QSKIP("the application has a Python manager");
  }
  // The change outlasts this test, and init() sets the attribute back before the next one.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, false);
  // instantiateModule() would return the existing object without making anything. The instance has
  // to go first, so that the extension import is tried at all.
  manager->uninstantiateModule("Solid");
  MessageCapture capture;
  // A failed import of the Python part is a warning. The module itself is still made, with its
  // path set as usual.
  QVERIFY(manager->instantiateModule("Solid"));
  QCOMPARE(capture.count(QtWarningMsg,
             { "qTarnelLoadableModuleFactory - Failed to instantiate module", "\"Solid\"", "python extensions" }),
    1);
  QCOMPARE(manager->moduleInstance("Solid")->path(), fixtureLibrary("faulty", "Solid"));
}

//-----------------------------------------------------------------------------
void qTarnelModuleFrameworkTest::testStartup_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("registered");
  QTest::addColumn<QString>("ignored");
  QTest::addColumn<QString>("loaded");
  QTest::addColumn<QString>("stderrContains");
  QTest::addColumn<QString>("setupOrder");

  // Load order of the "good" modules, as derived for the first row of testLoadOrder_data(). The
  // child reports its lists as text joined by commas, so the columns are strings.
  const QString all = "Delta,Gamma,Alpha,Beta,Dup,Epsilon";
  QTest::newRow("home modules") << QStringList{ "--disable-python" } << "Alpha,Beta,Delta,Dup,Epsilon,Gamma"
                                << "" << all << "" << all;
  // "Epsilon" is not ignored itself but needs "Beta". It stays registered, is missing from the
  // loaded list, and the reason appears on the error stream.
  QTest::newRow("modules to ignore") << QStringList{ "--disable-python", "--modules-to-ignore", "Beta,Dup" }
                                     << "Alpha,Delta,Epsilon,Gamma"
                                     << "Beta,Dup"
                                     << "Delta,Gamma,Alpha"
                                     << "the dependency \"Beta\" failed to be loaded."
                                     << "Delta,Gamma,Alpha";
  // Of the additional modules "Solid" alone loads, after the good ones in name order. The two
  // blanks in the expected error text arise because the debug stream adds one after a text that
  // already ends in one.
  QTest::newRow("additional module path")
    << QStringList{ "--disable-python", "--additional-module-path", fixture("faulty") }
    << "Alpha,Beta,CycleOne,CycleTwo,Delta,Dup,Epsilon,Gamma,NeedsNoTitle,NoTitle,NotAModule,Orphan,Solid"
    << "NotAPlugin" << all + ",Solid"
    << "Fail to instantiate module  \"NotAModule\""
    // The module without title ran its setup but is not loaded.
    << all + ",NoTitle,Solid";
  QTest::newRow("verbose discovery") << QStringList{ "--disable-python", "--verbose-module-discovery" }
                                     << "Alpha,Beta,Delta,Dup,Epsilon,Gamma"
                                     << "" << all << " checking file: " << all;
  // Without the loadable factory nothing is found, so each list is empty and the program still has
  // to end with code 0.
  QTest::newRow("loadable modules disabled") << QStringList{ "--disable-python", "--disable-loadable-modules" } << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "";
}

void qTarnelModuleFrameworkTest::testStartup()
{
  QFETCH(QStringList, arguments);
  QFETCH(QString, registered);
  QFETCH(QString, ignored);
  QFETCH(QString, loaded);
  QFETCH(QString, stderrContains);
  QFETCH(QString, setupOrder);
  // Each row runs its own process in a new home, so the options of one row cannot influence
  // another.
  const ChildResult result = runStartup(arguments);
  // Checked first and with the child's error output as message: if the start-up failed, the empty
  // lists below would not show why.
  QVERIFY2(result.ExitCode == 0, qPrintable(result.Err));
  QCOMPARE(result.Values.value("registered"), registered);
  QCOMPARE(result.Values.value("ignored"), ignored);
  QCOMPARE(result.Values.value("loaded"), loaded);
  QCOMPARE(result.Values.value("setupOrder"), setupOrder);
  // Logic and scene must have been given to exactly the modules that were loaded, in the same
  // order.
  QCOMPARE(result.Values.value("logicRegistered"), loaded);
  QCOMPARE(result.Values.value("sceneGiven"), loaded);
  // Skipping empty parts matters for the row without modules: an empty text would otherwise split
  // into a list with one empty name.
  const QString unloaded = reversed(loaded.split(',', Qt::SkipEmptyParts)).join(",");
  QCOMPARE(result.Values.value("unloaded"), unloaded);
  // The loaded modules are destroyed first, in reverse order. Modules that merely had an instance
  // follow, so the record may be longer than the unloaded list.
  QVERIFY2(result.Values.value("destroyed").startsWith(unloaded), qPrintable(result.Values.value("destroyed")));
  if (!stderrContains.isEmpty())
  {
    QVERIFY2(result.Err.contains(stderrContains), qPrintable(result.Err));
  }
  // The column checks one message of the verbose output. The other two are checked here for that
  // row alone.
  if (arguments.contains("--verbose-module-discovery"))
  {
    QVERIFY(result.Err.contains("Searching path: "));
    QVERIFY(result.Err.contains(" recognized file: "));
  }
}

void qTarnelModuleFrameworkTest::testStartupInformationOptions_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("stdoutStart");
  QTest::addColumn<QString>("stderrContains");
  // Rows with exit code 0 compare the start of the output, so the text after it may grow.
  QTest::newRow("version") << QStringList{ "--version" } << 0 << "TarnelModuleTest 5.12.3\n"
                           << "";
  QTest::newRow("help") << QStringList{ "--help" } << 0 << "  --, --ignore-rest"
                        << "";
  QTest::newRow("program path") << QStringList{ "--program-path" } << 0 << QString(TARNEL_MODULE_STARTUP_PROGRAM) << "";
  // The option is given without the value it needs. The parser refuses it, and the start-up ends
  // with code 1.
  QTest::newRow("parse error") << QStringList{ "--modules-to-ignore" } << 1 << ""
                               << "Problem parsing command line arguments.  Try with --help.";
}

void qTarnelModuleFrameworkTest::testStartupInformationOptions()
{
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, stdoutStart);
  QFETCH(QString, stderrContains);
  const ChildResult result = runStartup(arguments);
  QCOMPARE(result.ExitCode, exitCode);
  // An empty column means that nothing is expected of the stream, not that it has to be empty.
  if (!stdoutStart.isEmpty())
  {
    QVERIFY2(result.Out.startsWith(stdoutStart), qPrintable(result.Out));
  }
  // The process ended before any module was looked for.
  QVERIFY(!result.Values.contains("registered"));
  if (!stderrContains.isEmpty())
  {
    QVERIFY2(result.Err.contains(stderrContains), qPrintable(result.Err));
  }
}

void qTarnelModuleFrameworkTest::testScriptingUnavailable_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<bool>("reported");
  // Code given on the command line cannot be run without a Python manager, so the process ends
  // with 1.
  QTest::newRow("code, then exit") << QStringList{ "-c", "pass" } << 1 << true;
  // A script that cannot be run is reported but does not change the exit code. The next row adds
  // "--testing", where the same situation has to make the process fail.
  QTest::newRow("script") << QStringList{ "--python-script", "/no/such/script.py" } << 0 << true;
  QTest::newRow("script in testing mode")
    << QStringList{ "--testing", "--python-script", "/no/such/script.py" } << 1 << true;
  // With Python disabled by the user, its absence is expected: there is no message and the exit
  // code is 0.
  QTest::newRow("interpreter disabled") << QStringList{ "--disable-python", "-c", "pass" } << 0 << false;
  QTest::newRow("nothing to run") << QStringList() << 0 << false;
}

void qTarnelModuleFrameworkTest::testScriptingUnavailable()
{
  // The start-up program's application has no Python manager.
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(bool, reported);
  const ChildResult result = runStartup(arguments);
  QCOMPARE(result.ExitCode, exitCode);
  // Compares for equality, so the message must appear in the reported rows and must be absent in
  // the others.
  QCOMPARE(result.Err.contains("Python scripting is not available"), reported);
  // Modules were loaded and unloaded all the same.
  QCOMPARE(result.Values.value("unloaded"), QString("Epsilon,Dup,Beta,Alpha,Gamma,Delta"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application, so it is destroyed after it and the folders exist until the
  // application has shut down.
  QTemporaryDir sandbox;
  SandboxRoot = sandbox.path();
  SandboxHome = SandboxRoot + "/home";
  // The folder must exist before TMPDIR names it, because the QTemporaryDir objects of the tests
  // are created inside it.
  QDir().mkpath(SandboxRoot + "/tmp");
  // The environment is changed before the application object is built, since home, settings and
  // temporary folders are taken from it. Settings and modules of the user running the tests are
  // thus neither read nor changed.
  qputenv("HOME", (SandboxRoot + "/user").toUtf8());
  qputenv("XDG_CONFIG_HOME", (SandboxRoot + "/user/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (SandboxRoot + "/user/cache").toUtf8());
  qputenv("TMPDIR", (SandboxRoot + "/tmp").toUtf8());
  qputenv("TARNEL_HOME", SandboxHome.toUtf8());
  // Removed so that a value inherited from the calling shell cannot influence the application
  // under test or the children it starts.
  qunsetenv("APPLAUNCHER_LEVEL");
  writeFile(SandboxHome + "/CMakeCache.txt", "# build tree marker\n");

  // The name can be set before an application object exists, and it is in place when the
  // constructor runs.
  QCoreApplication::setApplicationName("TarnelModuleFrameworkTest");
  qTarnelCoreApplication app(argc, argv);
  qTarnelModuleFrameworkTest test;
  // qExec() returns the number of failed tests, which becomes the exit code: 0 means that none
  // failed.
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelModuleFrameworkTest.moc"
