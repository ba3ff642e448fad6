// Tests of the core Python manager, the Python class bridge and the scripted
// helpers, in a process that runs a core application with a Python manager,
// plus start-up runs of the Python test program in child processes.

#include "PythonQtPythonInclude.h"

#include "qTarnelCorePythonTestApplication.h"
#include "qTarnelCorePythonTestIO.h"
#include "qTarnelPythonCppAPI.h"
#include "qTarnelScriptedUtils.h"

#include <PythonQt.h>
#include <PythonQtConv.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>
#include <vtkObject.h>

namespace
{
/// Writes \a content to \a path, making its folder; false when that fails.
bool writeFile(const QString& path, const QByteArray& content)
{
  // The result of mkpath is not looked at: without the folder, open() fails and the answer is
  // false. Truncate matters because some tests write the same path again with shorter or other
  // text. A short write also answers false, and the file is closed when the function returns, so
  // callers can load it at once.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString dataPath(const QString& name)
{
  return QString(TARNEL_PYTHON_TEST_DATA_DIR) + "/" + name;
}

/// Loads a fixture source as its module, as a scripted module does.
bool loadFixtureModule(const QString& name)
{
  // PyModule_GetDict lends its reference, so nothing is released here. The module's name is the
  // part of the file name before the first dot: "Plain.py" is loaded as "Plain". The dictionary of
  // the main module serves as both globals and locals.
  PyObject* mainDict = PyModule_GetDict(PythonQt::self()->getMainModule());
  return qTarnelScriptedUtils::loadSourceAsModule(QFileInfo(name).baseName(), dataPath(name), mainDict, mainDict);
}

/// A private home, settings and temporary folder for a child run, with the
/// application's Python package on the search path as the launcher sets it.
QProcessEnvironment childEnvironment(const QTemporaryDir& home)
{
  // Starting from the parent's environment keeps what the child needs to find its libraries. It
  // also carries over the variables that main() and earlier tests have set, so each one that
  // matters for a run is set again or removed below.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
  environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
  // Temporary files go to the same folder as the home. The caller's QTemporaryDir takes them away
  // with everything else when the test function ends, so the caller must keep that object until
  // the child has finished.
  environment.insert("TMPDIR", home.path());
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  // A start-up file named in the parent's environment would otherwise run in every child and
  // change its output. testStartUp() sets the variable again for the rows that bring such a file.
  environment.remove("TARNELRC");
  return environment;
}

QString pythonLiteral(const QString& text)
{
  return qTarnelCorePythonManager::toPythonStringLiteral(text);
}
} // namespace

// Runs its tests in one process with one interpreter and one scene, in the order the slots are
// declared. Modules loaded, entries added to sys.path and names set in the main module stay from
// test to test. Each test therefore uses module and file names of its own or cleans up after
// itself, and a new test must do the same.
class qTarnelBaseQTCorePythonTester : public QObject
{
  Q_OBJECT

  qTarnelCorePythonManager* manager() const { return qTarnelCoreApplication::application()->corePythonManager(); }
  // Evaluates one expression in the main module and gives its value. Statements such as import,
  // del or an assignment are no expressions and have to go through executeString() directly.
  QVariant eval(const QString& expression)
  {
    return this->manager()->executeString(expression, ctkAbstractPythonManager::EvalInput);
  }
  // Counts exact matches of the text. A folder listed under another spelling, such as a relative
  // path or one through a symbolic link, is not counted, which is how the tests notice an entry
  // that was not made absolute.
  int sysPathCount(const QString& path)
  {
    return this->eval(QString("_tsys.path.count(%1)").arg(pythonLiteral(path))).toInt();
  }

  // Shared by all tests of the run and deleted with its content when the tester is destroyed.
  // Tests keep apart by using their own subfolders or file names in it.
  QTemporaryDir Folder;

private slots:
  void initTestCase();
  void init();

  void testInterpreterStarted();
  void testApplicationObject();
  void testApplicationSlots();
  void testAppendPythonPath_data();
  void testAppendPythonPath();
  void testAppendPythonPathKeepsScriptNames();
  void testAddVTKObjectToPythonMain_data();
  void testAddVTKObjectToPythonMain();
  void testAddVTKObjectToPythonMainWithoutName();
  void testErrorIsReportedNotFatal();
  void testStringLiteralIsSafe_data();
  void testStringLiteralIsSafe();

  void testCppAPIMissingAndRaisingMethods();
  void testCppAPIInstantiationFailure();
  void testLoadSourceAsModule();
  void testLoadSourceAsModuleRejectsOtherFiles();
  void testLoadSourceAsModuleRaising();
  void testSetModuleAttribute();
  void testClassFromFileLoadsOnce();
  void testClassFromFileKeepsOtherModules_data();
  void testClassFromFileKeepsOtherModules();
  void testClassFromFileOfAnotherFolder();
  void testClassFromFileReusesAHeldClass();
  void testClassFromFileFailedLoad();
  void testClassFromFileWithoutLoading();
  void testImportModulePythonExtensions_data();
  void testImportModulePythonExtensions();
  void testDeferModulePythonExtensions_data();
  void testDeferModulePythonExtensions();
  void testTarnelPackageHelpers();

  void testScriptedBindingFailures();
  void testScriptedReaderClassName();
  void testScriptedReaderUnbound();
  void testScriptedReaderWrongTypes();
  void testScriptedWriterWrongTypes();
  void testScriptedReaderAndWriterThroughIOManager();
  void testExportNodesWithMapsFromPython();

  void testStartUp_data();
  void testStartUp();
  void testStartUpScriptCreatesAndSavesNode();
};

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  QVERIFY(this->manager());
  // Nearly all later expressions reach sys and os through these two names. They are underscored
  // because several tests check that plain "sys" and "os" are not left in the main module, which a
  // normal import here would spoil.
  this->manager()->executeString("import sys as _tsys, os as _tos");
  qTarnelCoreIOManager* io = qTarnelCoreApplication::application()->coreIOManager();
  // The text reader and writer in C++ serve the "Text (*.txt)" exports, the ones from Notes.py the
  // "NotesFile" round trip. Both tests depend on this registration, and it happens once, since the
  // IO manager is the application's and lives through the whole run.
  io->registerIO(new qTarnelTestTextReader);
  io->registerIO(new qTarnelTestTextWriter);
  QCOMPARE(registerScriptedIO(io, dataPath("Notes.py")), 2);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::init()
{
  // Runs before each test function and each data row, so that a check of pythonErrorOccured()
  // speaks of the scripts of that test and not of an error an earlier one provoked on purpose.
  this->manager()->clearError();
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testInterpreterStarted()
{
  QVERIFY(Py_IsInitialized());
  QVERIFY(this->manager()->isPythonInitialized());
  // The flag tells PythonQt that an interpreter is running already, so that it does not start one
  // itself. It is one bit among several, hence the mask instead of a comparison.
  QVERIFY(this->manager()->initializationFlags() & PythonQt::PythonAlreadyInitialized);
  QCOMPARE(this->manager()->pythonPaths(), QStringList());
  QCOMPARE(this->manager()->property("pythonPaths").toStringList(), QStringList());
  // The standard configuration imports site: the system packages are there.
  QCOMPARE(this->eval("'site' in _tsys.modules").toBool(), true);
  // __import__ with a dotted name and no list of names returns the top package, not the submodule.
  // That is why the name expected here is "vtkmodules".
  QCOMPARE(this->eval("__import__('vtkmodules.vtkCommonCore').__name__").toString(), QString("vtkmodules"));
  // The start-up helpers of the package are reachable from the main module.
  QCOMPARE(this->eval("callable(loadTarnelRCFile)").toBool(), true);
  // The same rule of __import__ applies: the call gives the package "tarnel", and the attribute
  // ".util" then leads to the submodule whose name is compared.
  QCOMPARE(this->eval("__import__('tarnel.util').util.__name__").toString(), QString("tarnel.util"));
  QVERIFY(!this->manager()->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testApplicationObject()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QCOMPARE(this->eval("'_qTarnelCoreApplicationInstance' in dir()").toBool(), true);
  QCOMPARE(this->eval("_qTarnelCoreApplicationInstance.majorVersion").toInt(), app->majorVersion());
  QCOMPARE(this->eval("_qTarnelCoreApplicationInstance.temporaryPath").toString(), app->temporaryPath());

  // Writing a property from Python changes the application.
  const QString scenePath = this->Folder.filePath("scenes");
  // The folder exists before the property is set, so the result does not depend on how the
  // application treats a path that is not there. Both sides are compared through QDir, which evens
  // out differences in spelling.
  QDir().mkpath(scenePath);
  this->manager()->executeString(
    QString("_qTarnelCoreApplicationInstance.defaultScenePath = %1").arg(pythonLiteral(scenePath)));
  QVERIFY(!this->manager()->pythonErrorOccured());
  QCOMPARE(QDir(app->defaultScenePath()).absolutePath(), QDir(scenePath).absolutePath());

  // The scene reaches Python as a VTK object.
  QCOMPARE(this->eval("_qTarnelCoreApplicationInstance.ksdlScene().GetClassName()").toString(),
    QString(app->ksdlScene()->GetClassName()));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testApplicationSlots()
{
  // os.environ is a copy that Python fills when os is first imported, so a change made from C++
  // does not show in it by itself. The test therefore looks in both places: qEnvironmentVariable()
  // reads the environment of the process, and _tos.environ is Python's copy.
  this->manager()->executeString(
    "_qTarnelCoreApplicationInstance.setEnvironmentVariable('TARNEL_PYTHON_TEST_VARIABLE', 'from python')");
  QVERIFY(!this->manager()->pythonErrorOccured());
  QCOMPARE(qEnvironmentVariable("TARNEL_PYTHON_TEST_VARIABLE"), QString("from python"));
  // The application keeps Python's own environment in step.
  QCOMPARE(this->eval("_tos.environ.get('TARNEL_PYTHON_TEST_VARIABLE')").toString(), QString("from python"));
  QCOMPARE(this
             ->eval("_qTarnelCoreApplicationInstance.isEnvironmentVariableValueSet("
                    "'TARNEL_PYTHON_TEST_VARIABLE', 'from python')")
             .toBool(),
    true);
  // No resource was registered under this number by the test. The call has to answer False for it,
  // not raise.
  QCOMPARE(this->eval("_qTarnelCoreApplicationInstance.unregisterResource(12345)").toBool(), false);
  // A script that imported os keeps it.
  this->manager()->executeString(
    "import os\n"
    "_qTarnelCoreApplicationInstance.setEnvironmentVariable('TARNEL_PYTHON_TEST_VARIABLE', 'again')");
  QCOMPARE(this->eval("os.environ.get('TARNEL_PYTHON_TEST_VARIABLE')").toString(), QString("again"));
  // Later tests look at whether "os" is a name of the main module, so the one imported here is
  // removed. The check after it makes sure that no helper name beginning with three underscores
  // was left by setEnvironmentVariable().
  this->manager()->executeString("del os");
  QCOMPARE(this->eval("any(name.startswith('___') for name in dir())").toBool(), false);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testAppendPythonPath_data()
{
  // "@" stands for the test folder, and every row names one folder in two spellings. With the base
  // /tmp/x, the row "relative then absolute" appends "p2" and "/tmp/x/p2", which must give the
  // single entry /tmp/x/p2. Each row has its own folder name, because sys.path keeps the entries
  // of the rows before it.
  QTest::addColumn<QStringList>("paths");
  QTest::newRow("same absolute twice") << QStringList{ "@/p1", "@/p1" };
  QTest::newRow("relative then absolute") << QStringList{ "p2", "@/p2" };
  QTest::newRow("absolute then relative") << QStringList{ "@/p3", "p3" };
  // "./sub/../p4" has to become the base folder plus "/p4". The folder "sub" is not created, so
  // this works when the path is shortened as text, without looking at the disk.
  QTest::newRow("dotted relative") << QStringList{ "./sub/../p4", "@/p4" };
}

void qTarnelBaseQTCorePythonTester::testAppendPythonPath()
{
  QFETCH(QStringList, paths);
  // Relative entries are made absolute against the interpreter's current
  // folder.
  const QString base = QDir(this->Folder.path()).canonicalPath();
  // The base is the canonical path because the current folder read back by the interpreter has its
  // symbolic links resolved. With a linked temporary folder, "p2" and "@/p2" would otherwise end
  // as two different texts. The change of folder holds for the whole process and stays after the
  // test.
  this->manager()->executeString(QString("_tos.chdir(%1)").arg(pythonLiteral(base)));
  // Recorded instead of assumed to be false: what is checked at the end is that appendPythonPath()
  // leaves these names as it found them.
  const bool hadNames = this->eval("'sys' in dir() or 'os' in dir()").toBool();
  // Ends as the last absolute spelling in the row. Every row has one, so it is not empty when it
  // is compared, and it is the entry expected for the relative spelling too.
  QString absolute;
  for (QString path : paths)
  {
    path.replace("@", base);
    if (QDir::isAbsolutePath(path))
    {
      absolute = path;
    }
    this->manager()->appendPythonPath(path);
  }
  QVERIFY(!this->manager()->pythonErrorOccured());
  // One entry for two calls, and at the end of the list. In the first row the first call adds
  // "/p1" below the base folder and the second finds it there and adds nothing.
  QCOMPARE(this->sysPathCount(absolute), 1);
  QCOMPARE(this->eval("_tsys.path[-1]").toString(), absolute);
  // The helper's own names do not stay behind, and the names of the main
  // module are as they were.
  QCOMPARE(this->eval("'sys' in dir() or 'os' in dir()").toBool(), hadNames);
  QCOMPARE(this->eval("any(name.startswith('___') for name in dir())").toBool(), false);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testAppendPythonPathKeepsScriptNames()
{
  // A script that imported sys and os, and holds a name of its own, keeps
  // them when it extends the search path.
  this->manager()->executeString("import sys, os\n___path = 'kept'");
  this->manager()->appendPythonPath(this->Folder.path());
  QVERIFY(!this->manager()->pythonErrorOccured());
  // The comparison is by identity: the names must still be bound to the module objects themselves,
  // not be removed or replaced by what the helper imports for its own use.
  QCOMPARE(this->eval("sys is _tsys and os is _tos").toBool(), true);
  QCOMPARE(this->eval("___path").toString(), QString("kept"));
  // Clears the main module for the second part and for later tests. The folder is in sys.path by
  // now, so the call that follows also covers the case where there is nothing to add.
  this->manager()->executeString("del sys, os, ___path");
  // Without such names none is left behind.
  this->manager()->appendPythonPath(this->Folder.path());
  QCOMPARE(this->eval("'sys' in dir() or 'os' in dir() or any(name.startswith('___') for name in dir())").toBool(),
    false);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testAddVTKObjectToPythonMain_data()
{
  // The last part of the dotted name is the attribute, the parts before it are the module, and
  // empty parts are dropped. "tarneltestpkg.sub.obj" gives module "tarneltestpkg.sub" and
  // attribute "obj". ".tarnelTestEdges." has one part left and so lands in "__main__".
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("module");
  QTest::addColumn<QString>("attribute");
  QTest::newRow("main module") << "tarnelTestObject"
                               << "__main__"
                               << "tarnelTestObject";
  QTest::newRow("dotted") << "tarneltestpkg.sub.obj"
                          << "tarneltestpkg.sub"
                          << "obj";
  QTest::newRow("doubled dot") << "tarneltestpkg..other"
                               << "tarneltestpkg"
                               << "other";
  QTest::newRow("leading and trailing dots") << ".tarnelTestEdges."
                                             << "__main__"
                                             << "tarnelTestEdges";
}

void qTarnelBaseQTCorePythonTester::testAddVTKObjectToPythonMain()
{
  QFETCH(QString, name);
  QFETCH(QString, module);
  QFETCH(QString, attribute);
  const QString packageRoot = this->Folder.filePath("packages");
  // The package is written to disk and put on the search path but not imported by the test.
  // addVTKObjectToPythonMain() has to import "tarneltestpkg.sub" on its own before it can set an
  // attribute there.
  QVERIFY(writeFile(packageRoot + "/tarneltestpkg/__init__.py", ""));
  QVERIFY(writeFile(packageRoot + "/tarneltestpkg/sub.py", "value = 1\n"));
  this->manager()->appendPythonPath(packageRoot);

  vtkNew<vtkObject> object;
  this->manager()->addVTKObjectToPythonMain(name, object);
  QVERIFY(!this->manager()->pythonErrorOccured());
  // The module is looked up in sys.modules and not imported, so the expression works only if the
  // call above has left the module loaded. getattr with a quoted name allows the same expression
  // for every row.
  const QString reach = QString("getattr(_tsys.modules[%1], %2)").arg(pythonLiteral(module), pythonLiteral(attribute));
  QCOMPARE(this->eval(reach + ".GetClassName()").toString(), QString("vtkObject"));
  // It is the very object: a change made from Python is seen here.
  const vtkMTimeType before = object->GetMTime();
  this->manager()->executeString(reach + ".Modified()");
  // VTK takes modification times from one counter that rises with each Modified(), so a strict
  // "greater than" holds even when both calls fall in the same instant.
  QVERIFY(object->GetMTime() > before);
  // Takes the attribute away again, so that Python no longer refers to the object when vtkNew
  // gives it up, and the main module is left without the names of the rows.
  this->manager()->executeString(
    QString("delattr(_tsys.modules[%1], %2)").arg(pythonLiteral(module), pythonLiteral(attribute)));
}

void qTarnelBaseQTCorePythonTester::testAddVTKObjectToPythonMainWithoutName()
{
  vtkNew<vtkObject> object;
  // ignoreMessage() has to come before the call that prints. It also works as a check, since Qt
  // Test fails the function when the announced message does not appear. The name ".." has no part
  // left once the empty ones are dropped, so there is no attribute to set.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^qTarnelCorePythonManager::addVTKObjectToPythonMain - Failed to add VTK object: \"\\.\\.\""));
  this->manager()->addVTKObjectToPythonMain("..", object);
  // A module that cannot be imported is reported, not raised.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^qTarnelCorePythonManager::addVTKObjectToPythonMain - Failed to add VTK object: "
                       "\"tarnel_no_such_module\\.obj\""));
  this->manager()->addVTKObjectToPythonMain("tarnel_no_such_module.obj", object);
  // The import error is recorded by the manager, and the simple sum after it shows that the
  // interpreter goes on working.
  QVERIFY(this->manager()->pythonErrorOccured());
  QCOMPARE(this->eval("1 + 1").toInt(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testErrorIsReportedNotFatal()
{
  this->manager()->executeString("raise RuntimeError('reported, not fatal')");
  QVERIFY(this->manager()->pythonErrorOccured());
  QVERIFY(PythonQt::self()->lastError().contains("reported, not fatal"));
  // The exception must have been taken out of the interpreter, not just printed. One left pending
  // would come up in the next, unrelated call of the Python C API.
  QVERIFY(!PyErr_Occurred());
  this->manager()->clearError();
  QCOMPARE(this->eval("6 * 7").toInt(), 42);
  QVERIFY(!this->manager()->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testStringLiteralIsSafe_data()
{
  // Each text could end or change a quoted literal. A backslash at the end would swallow the
  // closing quote, and a raw line break would cut the literal in two. The "escape attempt" row
  // closes the quote and calls os._exit(3), which would end the whole test process if the quote
  // were not escaped.
  QTest::addColumn<QString>("text");
  QTest::newRow("quote") << "it's";
  QTest::newRow("backslash at end") << "C:\\folder\\";
  QTest::newRow("escape attempt") << "'); import os; os._exit(3) #";
  QTest::newRow("line break") << "a\nb";
  QTest::newRow("non-ASCII") << QString::fromUtf8("d\xc3\xa9j\xc3\xa0 vu");
}

void qTarnelBaseQTCorePythonTester::testStringLiteralIsSafe()
{
  QFETCH(QString, text);
  // A fixed example of the output form: a'b\c becomes 'a\'b\\c', with the outer quotes part of the
  // result. Callers can therefore put the result straight into a script without adding quotes.
  QCOMPARE(qTarnelCorePythonManager::toPythonStringLiteral("a'b\\c"), QString("'a\\'b\\\\c'"));
  // Evaluating the literal must give back exactly the text it was made from, whatever characters
  // it holds.
  QCOMPARE(this->eval(qTarnelCorePythonManager::toPythonStringLiteral(text)).toString(), text);
  QVERIFY(!this->manager()->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testCppAPIMissingAndRaisingMethods()
{
  // The class takes the wrapped native object as its one constructor argument, as the bridge
  // passes it. It offers one method that answers, one that raises and one that reads a property of
  // the parent, and it has no method called "missing".
  this->manager()->executeString("class TarnelBridgeTest:\n"
                                 "  def __init__(self, parent):\n"
                                 "    self.parent = parent\n"
                                 "    self.calls = 0\n"
                                 "  def answer(self, value):\n"
                                 "    self.calls += 1\n"
                                 "    return value * 2\n"
                                 "  def fail(self):\n"
                                 "    raise ValueError('method raised')\n"
                                 "  def parentName(self):\n"
                                 "    return self.parent.objectName\n");
  QObject native;
  native.setObjectName("nativeObject");
  qTarnelPythonCppAPI api;
  api.setObjectName("TarnelBridgeTest");
  QCOMPARE(api.objectName(), QString("TarnelBridgeTest"));
  // The numbers are the ids that callMethod() takes. Id 2 names a method the class lacks, and id 3
  // is first declared with a null name and then with a real one: the null must do no harm, and
  // callMethod(3) further down must reach "parentName".
  api.declareMethod(0, "answer");
  api.declareMethod(1, "fail");
  api.declareMethod(2, "missing");
  api.declareMethod(3, nullptr);
  api.declareMethod(3, "parentName");
  QVERIFY(!api.pythonSelf());

  PythonQtObjectPtr cls = PythonQt::self()->lookupObject(this->manager()->mainContext(), "TarnelBridgeTest");
  QVERIFY(!cls.isNull());
  // The returned instance is not released in this function, since the bridge keeps it.
  // pythonSelf() is different: it hands out a reference of its own, which the caller has to give
  // back with Py_DECREF.
  PyObject* instance = api.instantiateClass(&native, "TarnelBridgeTest", cls);
  QVERIFY(instance);

  PyObject* self = api.pythonSelf();
  QCOMPARE(self, instance);
  Py_DECREF(self);

  // A missing method answers null without any message.
  QVERIFY(!api.callMethod(2));
  // Id 99 was not declared at all. It gets the same silent null as id 2, whose method is declared
  // but absent from the class.
  QVERIFY(!api.callMethod(99));
  QVERIFY(!this->manager()->pythonErrorOccured());

  // "(i)" builds a tuple with the single item 21, as a call needs its arguments in a tuple.
  // callMethod() does not take the tuple over, so it serves for two calls and is released once at
  // the end. Each result, by contrast, is a new reference the caller must release.
  PyObject* arguments = Py_BuildValue("(i)", 21);
  PyObject* result = api.callMethod(0, arguments);
  QVERIFY(result);
  QCOMPARE(PyLong_AsLong(result), 42L);
  Py_DECREF(result);

  // A raising method answers null with the error reported; the next call works.
  QVERIFY(!api.callMethod(1));
  QVERIFY(PythonQt::self()->lastError().contains("method raised"));
  QVERIFY(!PyErr_Occurred());
  // The same call as before the failure gives 42 again (21 * 2), so neither the instance nor the
  // interpreter has kept anything from the exception.
  result = api.callMethod(0, arguments);
  QVERIFY(result);
  QCOMPARE(PyLong_AsLong(result), 42L);
  Py_DECREF(result);
  Py_DECREF(arguments);

  // The instance holds the wrapped native object.
  result = api.callMethod(3);
  QVERIFY(result);
  // The text returned by PyUnicode_AsUTF8 belongs to the Python string. QString copies it first,
  // and only then may the result be released.
  QCOMPARE(QString::fromUtf8(PyUnicode_AsUTF8(result)), QString("nativeObject"));
  Py_DECREF(result);
}

void qTarnelBaseQTCorePythonTester::testCppAPIInstantiationFailure()
{
  this->manager()->executeString("class TarnelBridgeFailing:\n"
                                 "  def __init__(self, parent):\n"
                                 "    raise RuntimeError('constructor raised')\n");
  PythonQtObjectPtr cls = PythonQt::self()->lookupObject(this->manager()->mainContext(), "TarnelBridgeFailing");
  QObject native;
  qTarnelPythonCppAPI api;
  api.setObjectName("TarnelBridgeFailing");
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^qTarnelPythonCppAPI::instantiateClass  - \\[ \"TarnelBridgeFailing\" \\] - Failed to "
                       "instantiate scripted pythonqt class \"TarnelBridgeFailing\""));
  // When the constructor raises, the bridge answers null, stays without an instance and leaves no
  // exception pending. The message announced above carries the object name set on the bridge as
  // well as the name of the class.
  QVERIFY(!api.instantiateClass(&native, "TarnelBridgeFailing", cls));
  QVERIFY(!api.pythonSelf());
  QVERIFY(!PyErr_Occurred());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testLoadSourceAsModule()
{
  // The apostrophe in the folder name is deliberate: a path put between single quotes without
  // escaping would break any script that loads the file.
  const QString path = this->Folder.filePath("it's here/TarnelLoaded.py");
  // The counter is kept on the sys module, because the variables of the file itself start anew
  // with each run. A value of 1 shows that the file ran a single time.
  QVERIFY(writeFile(path,
    "import sys\nrunCount = getattr(sys, '_tarnelLoadedRuns', 0) + 1\nsys._tarnelLoadedRuns = runCount\n"));
  PythonQtObjectPtr main = this->manager()->mainContext();
  // The pointer object above holds the main module while its dictionary is in use. The dictionary
  // itself is a lent reference and is not released.
  PyObject* dict = PyModule_GetDict(main);
  QVERIFY(qTarnelScriptedUtils::loadSourceAsModule("TarnelLoaded", path, dict, dict));
  QCOMPARE(this->eval("_tsys.modules['TarnelLoaded'].runCount").toInt(), 1);
  QCOMPARE(this->eval("_tsys.modules['TarnelLoaded'].__file__").toString(), path);
}

void qTarnelBaseQTCorePythonTester::testLoadSourceAsModuleRejectsOtherFiles()
{
  const QString path = this->Folder.filePath("NotPython.txt");
  // The content is valid Python on purpose. If the file were run, the flag would appear on sys, so
  // its absence shows that the file was turned away for its name before any of it ran.
  QVERIFY(writeFile(path, "import sys\nsys._tarnelTextRan = True\n"));
  PyObject* dict = PyModule_GetDict(this->manager()->mainContext());
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^loadSourceAsModule - Failed to load file \".*NotPython.txt\"  as module \"NotPython\" !$"));
  QVERIFY(!qTarnelScriptedUtils::loadSourceAsModule("NotPython", path, dict, dict));
  QCOMPARE(this->eval("hasattr(_tsys, '_tarnelTextRan')").toBool(), false);
  QCOMPARE(this->eval("'NotPython' in _tsys.modules").toBool(), false);
}

void qTarnelBaseQTCorePythonTester::testLoadSourceAsModuleRaising()
{
  const QString path = this->Folder.filePath("TarnelRaising.py");
  QVERIFY(writeFile(path, "raise RuntimeError('top level raised')\n"));
  PyObject* dict = PyModule_GetDict(this->manager()->mainContext());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^loadSourceAsModule - Failed to load file"));
  QVERIFY(!qTarnelScriptedUtils::loadSourceAsModule("TarnelRaising", path, dict, dict));
  QVERIFY(PythonQt::self()->lastError().contains("top level raised"));
  QVERIFY(!PyErr_Occurred());
  // After a direct load that raises, the module's entry stays in sys.modules.
  // pythonClassFromFile() behaves differently with a new file that fails: there the name is free
  // again afterwards.
  QCOMPARE(this->eval("'TarnelRaising' in _tsys.modules").toBool(), true);
}

//-----------------------------------------------------------------------------
namespace
{
/// pythonClassFromFile's answer as the class's module name ("" for none).
QString ModuleOfClass(PyObject* cls)
{
  if (!cls)
  {
    return QString();
  }
  PythonQtObjectPtr owner;
  // setNewRef takes over the reference that PyObject_GetAttrString returns. If the attribute
  // cannot be read, the pointer is null and Python has an error pending, which is cleared below so
  // that it does not disturb the PyErr_Occurred() checks of the callers.
  owner.setNewRef(PyObject_GetAttrString(cls, "__module__"));
  const QString name = owner.isNull() ? QString() : QString::fromUtf8(PyUnicode_AsUTF8(owner));
  PyErr_Clear();
  return name;
}
} // namespace

void qTarnelBaseQTCorePythonTester::testClassFromFileLoadsOnce()
{
  const QString path = this->Folder.filePath("once/TarnelOnce.py");
  QVERIFY(writeFile(path, "import sys\nruns = getattr(sys, '_tarnelOnceRuns', 0) + 1\nsys._tarnelOnceRuns = runs\n"
                          "class TarnelOnce:\n  pass\n"));
  // Starts with the value that is not expected, so that the check fails if the function leaves the
  // flag unwritten.
  bool failed = true;
  QString name;
  PythonQtObjectPtr first;
  first.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelOnce", "TarnelOnce", true, &failed, &name));
  QVERIFY(!first.isNull());
  QVERIFY(!failed);
  QCOMPARE(name, QString("TarnelOnce"));
  QCOMPARE(ModuleOfClass(first), QString("TarnelOnce"));
  // Asked again: the loaded module's class, the file not run again.
  PythonQtObjectPtr second;
  second.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelOnce", "TarnelOnce"));
  // The pointers are compared: it is the same class object, not an equal class from a second run
  // of the file. The counter on sys confirms it by staying at 1.
  QCOMPARE(second.object(), first.object());
  QCOMPARE(this->eval("_tsys._tarnelOnceRuns").toInt(), 1);
  QVERIFY(!PyErr_Occurred());
}

void qTarnelBaseQTCorePythonTester::testClassFromFileKeepsOtherModules_data()
{
  // Each name belongs to a module that exists already. The attribute tells that module from the
  // scripted file of the same name: "dumps" is in the standard json, and "__path__" exists on a
  // package but not on a module from a single file.
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("importedBefore");
  QTest::addColumn<QString>("standardAttribute");
  QTest::newRow("json, imported") << "json" << true << "dumps";
  QTest::newRow("colorsys, not imported yet") << "colorsys" << false << "rgb_to_hsv";
  QTest::newRow("tarnel package") << "tarnel" << true << "__path__";
}

void qTarnelBaseQTCorePythonTester::testClassFromFileKeepsOtherModules()
{
  QFETCH(QString, name);
  QFETCH(bool, importedBefore);
  QFETCH(QString, standardAttribute);
  const QString literal = pythonLiteral(name);
  // The two states matter because a clash with an imported module shows in sys.modules, while one
  // with a module not yet imported does not. For colorsys the entry is removed first, so the clash
  // has to be noticed by other means.
  if (importedBefore)
  {
    this->manager()->executeString(QString("__import__(%1)").arg(literal));
  }
  else
  {
    this->manager()->executeString(QString("_tsys.modules.pop(%1, None)").arg(literal));
  }
  // A scripted file of the standard module's name, in a folder of its own.
  const QString path = this->Folder.filePath("shadow/" + name + ".py");
  QVERIFY(writeFile(path, QString("class %1:\n  fromFile = True\n").arg(name).toUtf8()));

  bool failed = true;
  QString loadedName;
  PythonQtObjectPtr cls;
  cls.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, name, name, true, &failed, &loadedName));
  QVERIFY(!cls.isNull());
  QVERIFY(!failed);
  // A taken name gets a number: a file "json.py" asked for as "json" is loaded as "json_2". The
  // name really used comes back through the last argument, and callers need it to find the module
  // again.
  QCOMPARE(loadedName, name + "_2");
  QCOMPARE(ModuleOfClass(cls), name + "_2");
  QVERIFY(PyObject_HasAttrString(cls, "fromFile"));

  // The standard module is the one a later import finds.
  const QString imported = QString("__import__(%1)").arg(literal);
  QCOMPARE(this->eval(QString("hasattr(%1, %2)").arg(imported, pythonLiteral(standardAttribute))).toBool(), true);
  // The scripted file defines a class with the module's own name. If that file had taken the place
  // of the standard module, "json" would have an attribute "json", and this would be True.
  QCOMPARE(this->eval(QString("hasattr(%1, %2)").arg(imported, literal)).toBool(), false);
  QCOMPARE(this->eval(QString("_tsys.modules[%1].__file__").arg(pythonLiteral(name + "_2"))).toString(), path);

  // Found again under the numbered name, not loaded a third time.
  PythonQtObjectPtr again;
  // Null is passed for the failure flag here, so a caller that does not need it may leave it out.
  // A repeated load would have produced "json_3", which the last check excludes.
  again.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, name, name, true, nullptr, &loadedName));
  QCOMPARE(again.object(), cls.object());
  QCOMPARE(loadedName, name + "_2");
  QCOMPARE(this->eval(QString("%1 in _tsys.modules").arg(pythonLiteral(name + "_3"))).toBool(), false);
}

void qTarnelBaseQTCorePythonTester::testClassFromFileOfAnotherFolder()
{
  // Two files of one name: the second neither replaces the first's module
  // nor is taken for it when that module has no class of the name asked.
  const QString first = this->Folder.filePath("one/TarnelTwin.py");
  const QString second = this->Folder.filePath("two/TarnelTwin.py");
  // This file has no class, so the module "TarnelTwin" made from it cannot answer the request for
  // "TarnelTwinPlugin". The second file must then be loaded as "TarnelTwin_2", and the variable
  // "where" shows which file each module came from.
  QVERIFY(writeFile(first, "where = 'one'\n"));
  QVERIFY(writeFile(second, "where = 'two'\nclass TarnelTwinPlugin:\n  pass\n"));
  PyObject* dict = PyModule_GetDict(this->manager()->mainContext());
  QVERIFY(qTarnelScriptedUtils::loadSourceAsModule("TarnelTwin", first, dict, dict));
  QString loadedName;
  PythonQtObjectPtr cls;
  cls.setNewRef(
    qTarnelScriptedUtils::pythonClassFromFile(second, "TarnelTwin", "TarnelTwinPlugin", true, nullptr, &loadedName));
  QVERIFY(!cls.isNull());
  QCOMPARE(loadedName, QString("TarnelTwin_2"));
  QCOMPARE(this->eval("_tsys.modules['TarnelTwin'].where").toString(), QString("one"));
  QCOMPARE(this->eval("_tsys.modules['TarnelTwin_2'].where").toString(), QString("two"));
}

void qTarnelBaseQTCorePythonTester::testClassFromFileReusesAHeldClass()
{
  // The module of the name holds the class: it is used, whichever file it
  // came from, and nothing is loaded.
  const QString first = this->Folder.filePath("held/TarnelHeld.py");
  const QString second = this->Folder.filePath("other/TarnelHeld.py");
  QVERIFY(writeFile(first, "class TarnelHeld:\n  where = 'held'\n"));
  // Running this file would set a flag on sys. The flag must be absent at the end, as the class
  // already held under the name answers the request first.
  QVERIFY(writeFile(second, "import sys\nsys._tarnelHeldOtherRan = True\nclass TarnelHeld:\n  where = 'other'\n"));
  PythonQtObjectPtr held;
  held.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(first, "TarnelHeld", "TarnelHeld"));
  QVERIFY(!held.isNull());
  PythonQtObjectPtr other;
  other.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(second, "TarnelHeld", "TarnelHeld"));
  QCOMPARE(other.object(), held.object());
  QCOMPARE(this->eval("hasattr(_tsys, '_tarnelHeldOtherRan')").toBool(), false);
}

void qTarnelBaseQTCorePythonTester::testClassFromFileFailedLoad()
{
  // A file whose module is loaded but lacks the class (edited since) is
  // loaded again; when that load fails the loaded module stays.
  const QString path = this->Folder.filePath("edited/TarnelEdited.py");
  // The module "TarnelEdited" is loaded as version 1 without the class asked for. The file is then
  // rewritten so that it sets version 2 and raises. After the failed load the module must still
  // say 1, which means that the new code may not run inside the module already in place.
  QVERIFY(writeFile(path, "version = 1\n"));
  PyObject* dict = PyModule_GetDict(this->manager()->mainContext());
  QVERIFY(qTarnelScriptedUtils::loadSourceAsModule("TarnelEdited", path, dict, dict));
  QVERIFY(writeFile(path, "version = 2\nraise RuntimeError('edited file raised')\n"));
  bool failed = false;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^loadSourceAsModule - Failed to load file"));
  PythonQtObjectPtr cls;
  cls.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelEdited", "TarnelEdited", true, &failed));
  QVERIFY(cls.isNull());
  QVERIFY(failed);
  QVERIFY(!PyErr_Occurred());
  QCOMPARE(this->eval("_tsys.modules['TarnelEdited'].version").toInt(), 1);

  // A new file that fails leaves its name free.
  const QString fresh = this->Folder.filePath("edited/TarnelFreshRaising.py");
  QVERIFY(writeFile(fresh, "raise RuntimeError('fresh file raised')\n"));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^loadSourceAsModule - Failed to load file"));
  // The pointer is reused: setNewRef replaces what it held. For a file with no earlier module
  // there is nothing to go back to, so its name must not remain in sys.modules.
  cls.setNewRef(
    qTarnelScriptedUtils::pythonClassFromFile(fresh, "TarnelFreshRaising", "TarnelFreshRaising", true, &failed));
  QVERIFY(cls.isNull());
  QVERIFY(failed);
  QCOMPARE(this->eval("'TarnelFreshRaising' in _tsys.modules").toBool(), false);

  // Loaded without the class: not a failed load.
  QVERIFY(writeFile(path, "version = 3\n"));
  // The null class alone does not tell a failed load from a file without the class; the flag does.
  // Here the load succeeds and the flag is false, and the module in place has moved from version 1
  // to version 3.
  cls.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelEdited", "TarnelEdited", true, &failed));
  QVERIFY(cls.isNull());
  QVERIFY(!failed);
  QCOMPARE(this->eval("_tsys.modules['TarnelEdited'].version").toInt(), 3);
}

void qTarnelBaseQTCorePythonTester::testClassFromFileWithoutLoading()
{
  const QString path = this->Folder.filePath("unloaded/TarnelUnloaded.py");
  QVERIFY(writeFile(path, "class TarnelUnloadedReader:\n  pass\n"));
  bool failed = true;
  PythonQtObjectPtr cls;
  // The "false" forbids loading: the function may search the modules already loaded but not run
  // the file. Finding nothing is then a normal answer, so the failure flag is cleared and
  // sys.modules stays without the name.
  cls.setNewRef(
    qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelUnloaded", "TarnelUnloadedReader", false, &failed));
  QVERIFY(cls.isNull());
  QVERIFY(!failed);
  QCOMPARE(this->eval("'TarnelUnloaded' in _tsys.modules").toBool(), false);
  // Once the file is loaded (under a numbered name here), it is found.
  this->manager()->executeString("_tsys.modules['TarnelUnloaded'] = type(_tsys)('TarnelUnloaded')");
  PyObject* dict = PyModule_GetDict(this->manager()->mainContext());
  // The plain name is now held by an empty module that has neither the class nor this file. The
  // search must go past it to "TarnelUnloaded_2", which was loaded from the path, and report that
  // name.
  QVERIFY(qTarnelScriptedUtils::loadSourceAsModule("TarnelUnloaded_2", path, dict, dict));
  QString loadedName;
  cls.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(path, "TarnelUnloaded", "TarnelUnloadedReader", false,
    &failed, &loadedName));
  QVERIFY(!cls.isNull());
  QCOMPARE(loadedName, QString("TarnelUnloaded_2"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testSetModuleAttribute()
{
  PyObject* value = PyLong_FromLong(7);
  // An empty module name means the main module. The function does not take over the value, which
  // is used for several calls and released once at the end.
  QVERIFY(qTarnelScriptedUtils::setModuleAttribute("", "tarnelSevenInMain", value));
  QCOMPARE(this->eval("tarnelSevenInMain").toInt(), 7);
  QVERIFY(qTarnelScriptedUtils::setModuleAttribute("json", "tarnelSeven", value));
  QCOMPARE(this->eval("__import__('json').tarnelSeven").toInt(), 7);
  // A null value and a module that cannot be imported both answer false, and the import error of
  // the second is not left pending in the interpreter.
  QVERIFY(!qTarnelScriptedUtils::setModuleAttribute("", "nothing", nullptr));
  QVERIFY(!qTarnelScriptedUtils::setModuleAttribute("tarnel_no_such_module", "x", value));
  QVERIFY(!PyErr_Occurred());
  Py_DECREF(value);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testImportModulePythonExtensions_data()
{
  QTest::addColumn<bool>("givenLibraryFile");
  QTest::addColumn<bool>("isEmbedded");
  QTest::newRow("library file") << true << false;
  QTest::newRow("folder") << false << false;
  QTest::newRow("embedded") << true << true;
}

void qTarnelBaseQTCorePythonTester::testImportModulePythonExtensions()
{
  QFETCH(bool, givenLibraryFile);
  QFETCH(bool, isEmbedded);
  // The row's name becomes part of the folder, module and class names: "library file" gives
  // "library_file" and the class "vtkTarnelFoolibrary_fileLogic". Without this the rows would find
  // each other's classes in the package, which lives as long as the process.
  const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
  const QString folder = QDir(this->Folder.filePath("module-" + tag)).absolutePath();
  const QString suffix = tag;
  // The content is plain text, so the test works only because this file is used to find its folder
  // and is not opened as a library. The Python files beside it stand in for the extension modules
  // and are chosen by their name endings.
  QVERIFY(writeFile(folder + "/libqTarnelFooModule.so", "not a library"));
  QVERIFY(writeFile(folder + "/vtkTarnelFoo" + suffix + "ModuleLogicPython.py",
    QString("class vtkTarnelFoo%1Logic:\n  pass\nclass Helper:\n  pass\n").arg(suffix).toUtf8()));
  QVERIFY(writeFile(folder + "/qTarnelFoo" + suffix + "ModuleWidgetsPythonQt.py",
    QString("class qTarnelFoo%1Widget:\n  pass\n").arg(suffix).toUtf8()));
  // Raises when imported, which guards the choice by name: a Python file that matches neither
  // ending must be left alone.
  QVERIFY(writeFile(folder + "/unrelated.py", "raise RuntimeError('must not be imported')\n"));

  const QString previousFolder = QDir::currentPath();
  const int pathLength = this->eval("len(_tsys.path)").toInt();
  const QString modulePath = givenLibraryFile ? folder + "/libqTarnelFooModule.so" : folder;
  QVERIFY(qTarnelScriptedUtils::importModulePythonExtensions(this->manager(), "Release", modulePath, isEmbedded));
  // The current folder of the process must be the one from before the call, since relative paths
  // elsewhere depend on it.
  QCOMPARE(QDir::currentPath(), previousFolder);
  QCOMPARE(this->eval(QString("hasattr(__import__('tarnel'), 'vtkTarnelFoo%1Logic')").arg(suffix)).toBool(), true);
  QCOMPARE(this->eval(QString("hasattr(__import__('tarnel'), 'qTarnelFoo%1Widget')").arg(suffix)).toBool(), true);
  // The module's folder joins sys.path for an ordinary module and not for an embedded one. The
  // length is checked as well as the count, so that no other entry can slip in.
  QCOMPARE(this->eval("len(_tsys.path)").toInt(), pathLength + (isEmbedded ? 0 : 1));
  QCOMPARE(this->sysPathCount(folder), isEmbedded ? 0 : 1);

  // A failing import is reported and answered with false.
  QVERIFY(
    writeFile(folder + "/vtkTarnelBroken" + suffix + "ModuleKSDLPython.py", "raise ImportError('broken library')\n"));
  // The folder still holds the modules that import well, so one failing module is enough to turn
  // the whole answer to false. Without a manager the answer is false too.
  QVERIFY(!qTarnelScriptedUtils::importModulePythonExtensions(this->manager(), "", folder, true));
  QVERIFY(PythonQt::self()->lastError().contains("broken library"));
  QVERIFY(!qTarnelScriptedUtils::importModulePythonExtensions(nullptr, "", folder, true));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testDeferModulePythonExtensions_data()
{
  // A module of the folder, whether it has the index of its classes beside
  // it, and whether its import waits for the first use of a class.
  QTest::addColumn<QString>("moduleName");
  QTest::addColumn<bool>("indexed");
  QTest::addColumn<bool>("deferred");
  QTest::newRow("Qt classes with an index") << "qTarnelLazyWidgetsPythonQt" << true << true;
  QTest::newRow("Qt classes without an index") << "qTarnelPlainWidgetsPythonQt" << false << false;
  // VTK classes wait for the package's own wrapped classes and are imported
  // with them, never one library alone (VTK's wrapping would give objects of
  // a class it does not know yet their base class, for good).
  QTest::newRow("VTK classes with an index") << "vtkTarnelLazyModuleLogicPython" << true << false;
}

void qTarnelBaseQTCorePythonTester::testDeferModulePythonExtensions()
{
  QFETCH(QString, moduleName);
  QFETCH(bool, indexed);
  QFETCH(bool, deferred);
  const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
  const QString folder = QDir(this->Folder.filePath("deferred-" + tag)).absolutePath();
  // The class names are the test row's own, so that rows do not meet in
  // the package.
  const QString suffix = QString::number(qHash(tag));
  // Gives for example "qTarnelLazy" followed by a number made from the row's name. Deferred names
  // are kept in the package for the whole process, so the number keeps one row from seeing the
  // classes of another.
  const QString className = (moduleName.startsWith("vtk") ? "vtkTarnelLazy" : "qTarnelLazy") + suffix;
  QVERIFY(writeFile(folder + "/libqTarnelLazyModule.so", "not a library"));
  // On import the module adds its own name to a list in builtins. That list is the test's record
  // of whether and how often the import took place, and it is read without importing anything.
  QVERIFY(writeFile(folder + "/" + moduleName + ".py",
    QString("import builtins\n"
            "builtins.tarnelImportedModules = getattr(builtins, 'tarnelImportedModules', []) + [__name__]\n"
            "class %1:\n  pass\nclass %1Other:\n  pass\n")
      .arg(className)
      .toUtf8()));
  if (indexed)
  {
    // The index has one class name per line. With it the package can know the names without
    // importing the module, which is what makes waiting possible for Qt classes.
    QVERIFY(writeFile(folder + "/" + moduleName + ".classes", QString("%1\n%1Other\n").arg(className).toUtf8()));
  }
  const QString imported =
    QString("%1 in getattr(__import__('builtins'), 'tarnelImportedModules', [])").arg(pythonLiteral(moduleName));

  // A VTK library is imported now when the package's wrapped classes are
  // imported already, else with them.
  const bool vtkClasses = moduleName.startsWith("vtk");
  // For the Qt rows the answer follows from the row: deferred with an index, imported at once
  // without. For the VTK row it depends on whether an earlier test has already made the package
  // import its wrapped classes, so the state is asked for and not assumed.
  const bool importedNow = vtkClasses ? this->eval("__import__('tarnel')._vtkClassesImported").toBool() : !deferred;
  QVERIFY(qTarnelScriptedUtils::deferModulePythonExtensions(this->manager(), "", folder, true));
  QCOMPARE(this->eval(imported).toBool(), importedNow);
  QCOMPARE(
    this->eval(QString("%1 in __import__('tarnel')._deferredClassNames()").arg(pythonLiteral(className))).toBool(),
    deferred);
  // While the package's VTK classes are not imported, the folder waits in a list together with the
  // name pattern of its libraries. Once they are imported there is no such entry to look for.
  if (vtkClasses && !importedNow)
  {
    QCOMPARE(this
               ->eval(QString("(%1, %2) in __import__('tarnel')._pendingVTKFolders")
                        .arg(pythonLiteral(folder), pythonLiteral("vtkTarnel*ModuleLogicPython.*")))
               .toBool(),
      true);
  }
  // The class is there all the same: asking for it imports its module, once.
  QCOMPARE(this->eval(QString("__import__('tarnel').%1.__name__").arg(className)).toString(), className);
  QVERIFY(this->eval(imported).toBool());
  // Asking for the class imports the module, and the name must be in the list once. The same count
  // is checked again below, after a second class was taken from the module and the folder was
  // requested again.
  QCOMPARE(this->eval(QString("__import__('builtins').tarnelImportedModules.count(%1)").arg(pythonLiteral(moduleName)))
             .toInt(),
    1);
  // The second class arrives with the same import. Its neighbour's name must then be gone from the
  // deferred ones, or a later request could import the module again.
  this->manager()->executeString(QString("from tarnel import %1Other as _tOther").arg(className));
  QVERIFY(!this->manager()->pythonErrorOccured());
  QCOMPARE(this->eval("_tOther.__name__").toString(), className + "Other");
  QVERIFY(
    !this->eval(QString("%1 in __import__('tarnel')._deferredClassNames()").arg(pythonLiteral(className))).toBool());
  // A second request of the same folder adds nothing.
  QVERIFY(qTarnelScriptedUtils::deferModulePythonExtensions(this->manager(), "", folder, true));
  QCOMPARE(this->eval(QString("__import__('builtins').tarnelImportedModules.count(%1)").arg(pythonLiteral(moduleName)))
             .toInt(),
    1);
  if (!deferred)
  {
    return;
  }
  // A deferred module that does not import fails where its class is asked
  // for, with its own error; the class is not there afterwards.
  QVERIFY(writeFile(folder + "/qTarnelBrokenWidgetsPythonQt.py", "raise ImportError('broken library')\n"));
  QVERIFY(
    writeFile(folder + "/qTarnelBrokenWidgetsPythonQt.classes", QString("qTarnelBroken%1\n").arg(suffix).toUtf8()));
  // This succeeds although the module cannot be imported: with an index beside it nothing is
  // imported yet. The error comes with the attribute access on the next line.
  QVERIFY(qTarnelScriptedUtils::deferModulePythonExtensions(this->manager(), "", folder, true));
  this->manager()->executeString(QString("__import__('tarnel').qTarnelBroken%1").arg(suffix));
  QVERIFY(this->manager()->pythonErrorOccured());
  QVERIFY(PythonQt::self()->lastError().contains("broken library"));
  this->manager()->clearError();
  // hasattr turns an AttributeError into False and lets other exceptions through. After the failed
  // import the class must simply be unknown to the package.
  QVERIFY(!this->eval(QString("hasattr(__import__('tarnel'), 'qTarnelBroken%1')").arg(suffix)).toBool());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testTarnelPackageHelpers()
{
  this->manager()->executeString("import tarnel.util as _tutil");
  // Failures are raised, and so reported by the manager.
  this->manager()->executeString(
    QString("_tutil.importVTKClassesFromDirectory(%1, 'tarnel')").arg(pythonLiteral(this->Folder.filePath("none"))));
  // A folder that does not exist must raise, not pass as one without libraries. The call after
  // this one gives an unknown kind of class and must raise as well.
  QVERIFY(this->manager()->pythonErrorOccured());
  QVERIFY(PythonQt::self()->lastError().contains("FileNotFoundError"));
  this->manager()->clearError();
  this->manager()->executeString("_tutil.importClassesFromDirectory('.', 'tarnel', 'other')");
  QVERIFY(PythonQt::self()->lastError().contains("unknown class kind"));
  this->manager()->clearError();

  // The start-up file: TARNELRC when set, else one in the home folder; it
  // runs in the main module.
  const QString rcFile = this->Folder.filePath("rc folder/it's rc.py");
  // The space and the apostrophe in the path test its handling on the way to the script. The file
  // stores its own __file__, so the value read later shows both that it ran and under which path.
  QVERIFY(writeFile(rcFile, "tarnelRCRan = __file__\n"));
  this->manager()->executeString("_tos.environ.pop('TARNELRC', None)");
  // main() has pointed HOME to a temporary folder, so this is not the home of the person running
  // the test. The variable is removed first because it takes precedence over the file in the home
  // folder.
  QCOMPARE(this->eval("_tutil.getTarnelRCFileName()").toString(), QDir::home().filePath(".tarnelrc.py"));
  this->manager()->executeString(QString("_tos.environ['TARNELRC'] = %1").arg(pythonLiteral(rcFile)));
  QCOMPARE(this->eval("_tutil.getTarnelRCFileName()").toString(), rcFile);
  this->manager()->executeString("loadTarnelRCFile()");
  QCOMPARE(this->eval("tarnelRCRan").toString(), rcFile);
  // __file__ is defined for the start-up file while it runs in the main module, and it must be
  // taken away afterwards, whereas the variables the file sets stay.
  QCOMPARE(this->eval("'__file__' in dir()").toBool(), false);
  this->manager()->executeString("_tos.environ.pop('TARNELRC', None)");
  QVERIFY(!this->manager()->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testScriptedBindingFailures()
{
  QVERIFY(loadFixtureModule("Plain.py"));
  qTarnelScriptedFileReader reader;
  // An optional class that is missing: false, nothing reported.
  QVERIFY(!reader.setPythonSource(dataPath("Plain.py"), QString(), true));
  QVERIFY(!this->manager()->pythonErrorOccured());
  // A failed binding leaves no source path on the reader, so a caller can tell from pythonSource()
  // whether the object is bound.
  QVERIFY(reader.pythonSource().isEmpty());
  // A required one: reported.
  QVERIFY(!reader.setPythonSource(dataPath("Plain.py"), QString(), false));
  QVERIFY(this->manager()->pythonErrorOccured());
  // With no class name given, the name is made from the file: "Plain.py" leads to
  // "PlainFileReader" for a reader and "PlainFileWriter" for a writer.
  QVERIFY(PythonQt::self()->lastError().contains("class PlainFileReader was not found in file"));
  QVERIFY(!PyErr_Occurred());
  this->manager()->clearError();

  qTarnelScriptedFileWriter writer;
  QVERIFY(!writer.setPythonSource(dataPath("Plain.py"), QString(), false));
  QVERIFY(PythonQt::self()->lastError().contains(
    "qTarnelScriptedFileWriter::setPythonSource - Failed to load scripted file writer: class PlainFileWriter"));
  this->manager()->clearError();
  // Only Python sources are accepted; a module not loaded has no class.
  QVERIFY(!reader.setPythonSource(dataPath("Plain.txt"), "PlainFileReader", false));
  QVERIFY(!reader.setPythonSource(dataPath("NeverLoaded.py"), QString(), true));
  QVERIFY(!this->manager()->pythonErrorOccured());
  QVERIFY(!reader.self());
}

void qTarnelBaseQTCorePythonTester::testScriptedReaderClassName()
{
  // The file name already ends in "FileReader", and the class is then "BarFileReader", without the
  // ending being added a second time.
  QVERIFY(loadFixtureModule("BarFileReader.py"));
  qTarnelScriptedFileReader reader;
  QVERIFY(reader.setPythonSource(dataPath("BarFileReader.py")));
  QCOMPARE(reader.pythonSource(), dataPath("BarFileReader.py"));
  // self() gives a reference of its own, released after use. The type's name is read while that
  // reference is still held.
  PyObject* self = reader.self();
  QVERIFY(self);
  QCOMPARE(QString(Py_TYPE(self)->tp_name), QString("BarFileReader"));
  Py_DECREF(self);
  // Missing methods fall back to the base answers built on the Python
  // extensions.
  QCOMPARE(reader.description(), QString());
  QCOMPARE(reader.fileType(), QString());
  QCOMPARE(reader.extensions(), QStringList() << "Bar (*.bar)");
  const QString file = this->Folder.filePath("sample.bar");
  QVERIFY(writeFile(file, "bar"));
  QVERIFY(reader.canLoadFile(file));
  QCOMPARE(reader.canLoadFileConfidence(file), 0.54);
  QVERIFY(!reader.canLoadFile(this->Folder.filePath("sample.txt")));
  // A script without a load method cannot load: the answer is false, and the absence of the method
  // is not recorded as a Python error.
  QVERIFY(!reader.load(qTarnelIO::IOProperties{ { "fileName", file } }));
  QVERIFY(!this->manager()->pythonErrorOccured());
}

void qTarnelBaseQTCorePythonTester::testScriptedReaderUnbound()
{
  qTarnelScriptedFileReader reader;
  // Without a script bound, every question has an empty, zero or false answer and none may reach
  // for an instance that is not there.
  QCOMPARE(reader.description(), QString());
  QCOMPARE(reader.fileType(), QString());
  QCOMPARE(reader.extensions(), QStringList());
  QVERIFY(!reader.load(qTarnelIO::IOProperties()));
  qTarnelScriptedFileWriter writer;
  vtkNew<vtkObject> object;
  QVERIFY(!writer.canWriteObject(object));
  QCOMPARE(writer.canWriteObjectConfidence(object), 0.0);
  QCOMPARE(writer.extensions(object), QStringList());
  QVERIFY(!writer.write(qTarnelIO::IOProperties()));
  QVERIFY(!writer.self());
}

void qTarnelBaseQTCorePythonTester::testScriptedReaderWrongTypes()
{
  QVERIFY(loadFixtureModule("Odd.py"));
  qTarnelScriptedFileReader reader;
  QVERIFY(reader.setPythonSource(dataPath("Odd.py")));
  // All the expected warnings begin with the path, the class and the word "function". The path is
  // escaped as it may hold characters with a meaning in a regular expression, such as the dot.
  const QString prefix =
    QRegularExpression::escape(QString("\"%1\"  - In \"OddFileReader\" class, function ").arg(dataPath("Odd.py")));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'description'  is expected to return a string !$"));
  QCOMPARE(reader.description(), QString());
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'fileType'  is expected to return a string !$"));
  QCOMPARE(reader.fileType(), QString());
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'extensions'  is expected to return a string list !$"));
  // A result of the wrong type counts like an absent method: the answer falls back to the
  // extensions registered for the Python class. Description and file type have no such fallback
  // and become empty.
  QCOMPARE(reader.extensions(), QStringList() << "Odd (*.odd)");
  const QString file = this->Folder.filePath("sample.odd");
  // The file exists and has the right extension, so the refusal that follows comes from the wrong
  // type of the result and from nothing else.
  QVERIFY(writeFile(file, "odd"));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'canLoadFile'  is expected to return a boolean!$"));
  QVERIFY(!reader.canLoadFile(file));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'canLoadFileConfidence'  is expected to return a float!$"));
  QCOMPARE(reader.canLoadFileConfidence(file), 0.0);
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'load'  is expected to return a string boolean !$"));
  QVERIFY(!reader.load(qTarnelIO::IOProperties{ { "fileName", file } }));
  QVERIFY(!this->manager()->pythonErrorOccured());
}

void qTarnelBaseQTCorePythonTester::testScriptedWriterWrongTypes()
{
  QVERIFY(loadFixtureModule("Odd.py"));
  qTarnelScriptedFileWriter writer;
  QVERIFY(writer.setPythonSource(dataPath("Odd.py")));
  QCOMPARE(writer.description(), QString("Odd"));
  vtkNew<vtkObject> object;
  // A raising method: the traceback is printed and the answer is false.
  QVERIFY(!writer.canWriteObject(object));
  QVERIFY(PythonQt::self()->lastError().contains("canWriteObject raised"));
  // The confidence is 0.0 for an object the writer does not accept, and a method that raises
  // counts as not accepting.
  QCOMPARE(writer.canWriteObjectConfidence(object), 0.0);
  const QString prefix =
    QRegularExpression::escape(QString("\"%1\"  - In \"OddFileWriter\" class, function ").arg(dataPath("Odd.py")));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("^" + prefix + "'extensions'  is expected to return a string list !$"));
  QCOMPARE(writer.extensions(object), QStringList());
  QVERIFY(!writer.write(qTarnelIO::IOProperties{ { "fileName", this->Folder.filePath("out.odd") } }));
  QVERIFY(PythonQt::self()->lastError().contains("write raised"));
  QVERIFY(!PyErr_Occurred());
}

void qTarnelBaseQTCorePythonTester::testScriptedReaderAndWriterThroughIOManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelCoreIOManager* io = app->coreIOManager();
  const QString source = this->Folder.filePath("trip.notes");
  QVERIFY(writeFile(source, "# notes\nline one\nline two\n"));
  QCOMPARE(io->fileType(source), QString("NotesFile"));
  // The ids of the new nodes arrive through the signal. The lambda refers to this local list, so
  // the connection must be cut before the function ends; a later load would otherwise write to a
  // list that is gone.
  QStringList loaded;
  QMetaObject::Connection connection = QObject::connect(io, &qTarnelCoreIOManager::newFileLoaded,
    [&loaded](const qTarnelIO::IOProperties& parameters) { loaded << parameters.value("nodeIDs").toStringList(); });
  QVERIFY(io->loadNodes("NotesFile", qTarnelIO::IOProperties{ { "fileName", source } }));
  QObject::disconnect(connection);
  QVERIFY(!this->manager()->pythonErrorOccured());
  QVERIFY(!loaded.isEmpty());
  vtkKSDLTextNode* node = vtkKSDLTextNode::SafeDownCast(app->ksdlScene()->GetNodeByID(loaded.last().toStdString()));
  QVERIFY(node);
  // The header line "# notes" is not part of the text: the reader drops it and the writer puts it
  // back. The saved copy is therefore equal to the source byte for byte.
  QCOMPARE(QString(node->GetText()), QString("line one\nline two\n"));

  // Saved through the scripted writer, chosen for the text node.
  QCOMPARE(io->fileWriterFileType(node), QString("NotesFile"));
  const QString target = this->Folder.filePath("saved/trip-copy.notes");
  QVERIFY(io->saveNodes("NotesFile", qTarnelIO::IOProperties{ { "nodeID", loaded.last() }, { "fileName", target } }));
  QFile saved(target);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), QByteArray("# notes\nline one\nline two\n"));
  QVERIFY(!this->manager()->pythonErrorOccured());

  // A file that the Python reader declines (canLoadFile) fails without harm.
  const QString wrong = this->Folder.filePath("wrong.notes");
  QVERIFY(writeFile(wrong, "no header\n"));
  // Without its header the file is declined by the script, so no description is offered for it.
  // The load then fails even though the file type is named outright, because naming it does not
  // skip the reader's own check.
  QVERIFY(io->fileDescriptions(wrong).isEmpty());
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: no reader loaded .*wrong.notes"));
  QVERIFY(!io->loadNodes("NotesFile", qTarnelIO::IOProperties{ { "fileName", wrong } }));
  QVERIFY(!this->manager()->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testExportNodesWithMapsFromPython()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("exported from a script\n");
  app->ksdlScene()->AddNode(node);
  // Counted after the node was added. The export must leave this number unchanged, so a copy made
  // along the way and forgotten in the scene would show.
  const int textNodes = app->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLTextNode");
  const QString first = this->Folder.filePath("export/first.txt");
  const QString second = this->Folder.filePath("export/second.txt");
  const QString missing = this->Folder.filePath("export/missing.txt");
  // %1 stands in two maps and is filled in both places. All four texts are passed to one arg()
  // call, which replaces them in a single pass; chained calls could mistake a "%" in a path for a
  // further marker.
  this->manager()->executeString(
    QString("_texport = _qTarnelCoreApplicationInstance.coreIOManager().exportNodes([\n"
            "  {'nodeID': %1, 'fileName': %2, 'fileFormat': 'Text (*.txt)'},\n"
            "  {'nodeID': 'vtkKSDLTextNodeNowhere', 'fileName': %3, 'fileFormat': 'Text (*.txt)'},\n"
            "  {'nodeID': %1, 'fileName': %4, 'fileFormat': 'Text (*.txt)'}], False)")
      .arg(pythonLiteral(node->GetID()), pythonLiteral(first), pythonLiteral(missing), pythonLiteral(second)));
  QVERIFY(!this->manager()->pythonErrorOccured());
  // The unknown node fails the whole export; the maps around it are written.
  QCOMPARE(this->eval("_texport").toBool(), false);
  // The unknown node is the middle one of the three maps on purpose: the first file shows that
  // what came before it was kept, the second that the export went on after it.
  for (const QString& path : { first, second })
  {
    QFile written(path);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(written.readAll(), QByteArray("exported from a script\n"));
  }
  QVERIFY(!QFile::exists(missing));
  // The application's scene only lends the node: no copy stays in it.
  QCOMPARE(app->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLTextNode"), textNodes);

  // A tuple of maps is taken as well.
  const QString third = this->Folder.filePath("export/third.txt");
  QVERIFY(this
            ->eval(QString("_qTarnelCoreApplicationInstance.coreIOManager().exportNodes(({'nodeID': %1, "
                           "'fileName': %2, 'fileFormat': 'Text (*.txt)'},), True)")
                     .arg(pythonLiteral(node->GetID()), pythonLiteral(third)))
            .toBool());
  QVERIFY(QFile::exists(third));

  // Anything but a list of dict is refused with the item named.
  this->manager()->executeString("try:\n"
                                 "  _qTarnelCoreApplicationInstance.coreIOManager().exportNodes([{}, 'x'], False)\n"
                                 "  _texport = 'accepted'\n"
                                 "except TypeError as error:\n"
                                 "  _texport = str(error)\n");
  // Items are counted from 0: the empty dict is item 0 and passes the type check, and the string
  // 'x' is item 1, which the message has to name along with its type.
  QVERIFY2(this->eval("_texport").toString().contains("item 1 is str"), qPrintable(this->eval("_texport").toString()));
  // The scene outlives the test, so the node added above is taken out again.
  app->ksdlScene()->RemoveNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCorePythonTester::testStartUp_data()
{
  // "@script" and "@missing" are replaced by paths in testStartUp(). The expected output is
  // compared with the end of what the child prints, the expected error with any part of it, and an
  // empty text means that the stream is not compared.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("rcFile");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("expectedOutput");
  QTest::addColumn<QString>("expectedError");

  QTest::newRow("code") << QStringList{ "--python-code",
    "print('code ran', _qTarnelCoreApplicationInstance.majorVersion)" }
                        << QString() << QString() << 0 << "code ran 5\n"
                        << QString();
  QTest::newRow("testing code") << QStringList{ "--testing", "-c", "print('ok')" } << QString() << QString() << 0
                                << "ok\n"
                                << QString();
  // In testing mode an exception in the code becomes exit code 1. SystemExit is treated apart: the
  // next row expects the code it carries, 3.
  QTest::newRow("testing code raising") << QStringList{ "--testing", "-c", "raise RuntimeError('start-up failure')" }
                                        << QString() << QString() << 1 << QString() << "start-up failure";
  QTest::newRow("system exit") << QStringList{ "-c", "raise SystemExit(3)" } << QString() << QString() << 3 << QString()
                               << QString();
  // sys.argv looks as it does under a plain interpreter: the script's path first, then "a" and
  // "b". The slice from 1 leaves the two arguments.
  QTest::newRow("script with arguments") << QStringList{ "--python-script", "@script", "a", "b" }
                                         << "import sys\nprint(sys.argv[1:], sys.argv[0].endswith('startup.py'))\n"
                                         << QString() << 0 << "['a', 'b'] True\n"
                                         << QString();
  QTest::newRow("script as plain argument")
    << QStringList{ "@script", "x" } << "import sys\nprint(len(sys.argv), sys.argv[-1])\n"
    << QString() << 0 << "2 x\n"
    << QString();
  QTest::newRow("script then code") << QStringList{ "--testing", "--python-script", "@script", "-c", "print(order)" }
                                    << "order = 'script first'\n"
                                    << QString() << 0 << "script first\n"
                                    << QString();
  // sys.exit() in the script ends the whole start-up, so the code given after it is skipped and 3
  // is the exit code of the process.
  QTest::newRow("script exits: the code does not run")
    << QStringList{ "--python-script", "@script", "-c", "print('must not run')" }
    << "import sys\nprint('script ran')\nsys.exit(3)\nprint('must not run')\n"
    << QString() << 3 << "script ran\n"
    << QString();
  QTest::newRow("testing, script exits: its code is kept")
    << QStringList{ "--testing", "--python-script", "@script", "-c", "print('must not run')" }
    << "import sys\nsys.exit(3)\n"
    << QString() << 3 << QString() << QString();
  // An exit code of 0 must stop the start-up just like any other. If the code ran, its exception
  // would turn the result into 1 in testing mode, so the 0 expected here would not be met.
  QTest::newRow("testing, script exits with 0: the code does not run")
    << QStringList{ "--testing", "--python-script", "@script", "-c", "raise RuntimeError('must not run')" }
    << "raise SystemExit(0)\n"
    << QString() << 0 << QString() << QString();
  // A script that is not there is reported on the error stream but does not fail the run: the exit
  // code stays 0 even in testing mode.
  QTest::newRow("missing script") << QStringList{ "--testing", "--python-script", "@missing" } << QString() << QString()
                                  << 0 << QString() << "Specified python script doesn't exist: ";
  QTest::newRow("rc file") << QStringList{ "-c", "print(rcValue)" } << QString() << "rcValue = 'from rc'\n"
                           << 0 << "from rc\n"
                           << QString();
  QTest::newRow("rc file ignored") << QStringList{ "--ignore-tarnelrc", "-c", "print('rcValue' in dir())" } << QString()
                                   << "rcValue = 'from rc'\n"
                                   << 0 << "False\n"
                                   << QString();
  QTest::newRow("python disabled") << QStringList{ "--disable-python", "-c", "print('must not run')" } << QString()
                                   << QString() << 0 << QString() << QString();
}

void qTarnelBaseQTCorePythonTester::testStartUp()
{
  QFETCH(QStringList, arguments);
  QFETCH(QString, script);
  QFETCH(QString, rcFile);
  QFETCH(int, exitCode);
  QFETCH(QString, expectedOutput);
  QFETCH(QString, expectedError);

  // Each row gets a fresh home, so that settings or files left by one child cannot change the
  // start-up of the next.
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString scriptPath = home.filePath("startup.py");
  if (!script.isEmpty())
  {
    QVERIFY(writeFile(scriptPath, script.toUtf8()));
  }
  // The arguments are this function's own copy, so they can be changed in place. The file behind
  // "@missing" is not created anywhere.
  for (QString& argument : arguments)
  {
    argument.replace("@script", scriptPath).replace("@missing", home.filePath("missing.py"));
  }
  QProcessEnvironment environment = childEnvironment(home);
  if (!rcFile.isEmpty())
  {
    QVERIFY(writeFile(home.filePath("rc/tarnelrc.py"), rcFile.toUtf8()));
    environment.insert("TARNELRC", home.filePath("rc/tarnelrc.py"));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(home.path());
  process.start(TARNEL_PYTHON_TEST_PROGRAM, arguments);
  // Also false when the program could not be started, so this line catches a wrong program path as
  // well as a child that hangs for more than a minute.
  QVERIFY(process.waitForFinished(60000));
  const QString output = QString::fromUtf8(process.readAllStandardOutput());
  const QString error = QString::fromUtf8(process.readAllStandardError());
  // After a crash the exit code means nothing, so a normal end is required before the code is
  // compared.
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  // The comparison below would show the two numbers alone. The child's output is printed first,
  // because it usually holds the reason.
  if (process.exitCode() != exitCode)
  {
    qWarning() << "output:" << output << "error:" << error;
  }
  QCOMPARE(process.exitCode(), exitCode);
  if (!expectedOutput.isEmpty())
  {
    // Only the end is compared, which leaves room for messages the application prints while it
    // starts.
    QVERIFY2(output.endsWith(expectedOutput), qPrintable(output + error));
  }
  if (!expectedError.isEmpty())
  {
    QVERIFY2(error.contains(expectedError), qPrintable(error));
  }
  // Checked for every row. The rows whose code must be skipped print this text, so an empty
  // expected output cannot hide that the code ran.
  QVERIFY2(!output.contains("must not run"), qPrintable(output));
}

void qTarnelBaseQTCorePythonTester::testStartUpScriptCreatesAndSavesNode()
{
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString target = home.filePath("out/node.notes");
  QProcessEnvironment environment = childEnvironment(home);
  // The child is a process of its own and shares none of the registrations made in initTestCase().
  // It is told through this variable where the notes reader and writer are.
  environment.insert("TARNEL_TEST_NOTES_SOURCE", dataPath("Notes.py"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(TARNEL_PYTHON_TEST_PROGRAM,
    QStringList{ "--testing", "--python-script", dataPath("CreateAndSaveNode.py"), target });
  QVERIFY(process.waitForFinished(60000));
  const QString output = QString::fromUtf8(process.readAllStandardOutput());
  const QString error = QString::fromUtf8(process.readAllStandardError());
  QVERIFY2(process.exitCode() == 0, qPrintable(output + error));
  // The digits at the end are left open, since the number in a node's id is given by the scene.
  // The content of the file is compared exactly further down, header line included.
  QVERIFY2(output.contains(QRegularExpression("saved vtkKSDLTextNode\\d+\n")), qPrintable(output + error));
  QFile saved(target);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), QByteArray("# notes\ncreated at start-up\n"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application and so destroyed after it: the folder is still there while the
  // application shuts down and may write its settings.
  QTemporaryDir home;
  // These variables must be set before the application is constructed, as that is when the
  // settings are located and the interpreter reads PYTHONPATH. They keep the run away from the
  // user's own home and settings.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  QCoreApplication::setApplicationName("TarnelPythonTest");
  QCoreApplication::setApplicationVersion("5.12.3");
  // The application takes its own arguments; the test's go to Qt Test.
  char program[] = "qTarnelBaseQTCorePythonTest";
  // Writable arrays and not literals, since the arguments are passed as char*. Qt keeps referring
  // to the count and the array after the constructor, so both must live as long as the
  // application. The null pointer closes the list and is not part of the count of 2.
  char testing[] = "--testing";
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelCorePythonTestApplication app(appArgc, appArgv);
  qTarnelBaseQTCorePythonTester tester;
  // The result is the exit code of the program: 0 when every test passed, otherwise not 0. The
  // tester is destroyed before the application, and with it the folder the tests wrote to.
  return QTest::qExec(&tester, argc, argv);
}

#include "qTarnelBaseQTCorePythonTest.moc"
