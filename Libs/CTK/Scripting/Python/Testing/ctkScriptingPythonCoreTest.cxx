/*
 * Tests ctkAbstractPythonManager and the VTK wrapper factory against one live interpreter that the
 * test functions share. initTestCase() prepares a manager without starting Python,
 * testInitialization() starts it through the first use, and the later functions run code in the
 * same main module, so names left there stay visible to the next function. Qt Test runs the slots
 * in the order of their declaration and calls init() before each function and data row, which
 * clears the error flag and the captured output.
 */
#include "ctkAbstractPythonManager.h"
#include "ctkVTKPythonQtWrapperFactory.h"

#include "ctkScriptingPythonTestObject.h"

#include "PythonQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vtkImageData.h>
#include <vtkPoints.h>

namespace
{
// A manager that records its initialisation hooks, in order.
class TestPythonManager : public ctkAbstractPythonManager
{
public:
  // Grows by one entry per hook call, so its size also shows whether a second initialisation took
  // place.
  QStringList Calls;
  // Handed out by pythonPaths(); it has to be filled before the first use of the manager, when the
  // hook is called.
  QStringList Paths;

  QStringList pythonPaths() override
  {
    this->Calls << "pythonPaths";
    return this->Paths;
  }

protected:
  void preInitialization() override
  {
    // PythonQt::self() is null until PythonQt has been initialised, so the entry tells whether
    // this hook runs before or after that.
    this->Calls << QString("preInitialization:%1").arg(PythonQt::self() ? "bridge" : "no bridge");
  }
  void executeInitializationScripts() override
  {
    this->Calls << "executeInitializationScripts";
    // Leaves a name in the main module that testInitialization() reads back, which proves that
    // scripts can already run at this stage.
    this->executeString("initialized_by_script = True");
  }
};
} // namespace

// The order of the slots matters: testInitialization() has to come first, as it checks the first
// start and also connects the output capture that testExecuteString() compares.
class ctkScriptingPythonCoreTest : public QObject
{
  Q_OBJECT

private:
  // Created in initTestCase() and deleted by hand in cleanupTestCase(), so that it goes before
  // PythonQt is cleaned up.
  TestPythonManager* Manager = nullptr;
  // Registered with the manager by address; as a member it outlives the manager, which is deleted
  // in cleanupTestCase().
  ctkVTKPythonQtWrapperFactory Factory;
  // An existing directory whose path goes through pythonPaths() and is then looked up in sys.path.
  QTemporaryDir PathDir;
  // Collects what Python prints during one test function or data row; init() empties it.
  QString StdOut;

private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void testInitialization();
  void testExecuteString_data();
  void testExecuteString();
  void testAddObjectToPythonMain();
  void testToPythonStringLiteral_data();
  void testToPythonStringLiteral();
  void testAppendPythonPath();
  void testExecuteFile();
  void testErrorState();
  void testSystemExit();
  void testVTKWrapperFactory();
  void testPythonAttributes();
  void testSplitByDot_data();
  void testSplitByDot();
};

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::initTestCase()
{
  QVERIFY(this->PathDir.isValid());
  this->Manager = new TestPythonManager;
  this->Manager->Paths << this->PathDir.path();
  // Redirected output is what makes the pythonStdOut signal usable for the capture in
  // testInitialization().
  QCOMPARE(this->Manager->initializationFlags(), int(PythonQt::RedirectStdOut));
  // Creating the manager must not start Python, otherwise the spies in testInitialization() would
  // come too late.
  QVERIFY(!this->Manager->isPythonInitialized());
  // The factory is added while Python is not yet running, so this also covers registration ahead
  // of initialisation.
  this->Manager->addWrapperFactory(&this->Factory);
}

void ctkScriptingPythonCoreTest::init()
{
  // This also runs ahead of testInitialization(), so nothing called here may start Python: the
  // signals would be emitted before the spies there exist.
  this->Manager->clearError();
  this->StdOut.clear();
}

void ctkScriptingPythonCoreTest::cleanupTestCase()
{
  // The manager goes first, while PythonQt still exists; cleanup() then destroys the PythonQt
  // singleton.
  delete this->Manager;
  PythonQt::cleanup();
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testInitialization()
{
  // The spies are attached before the first use because the signals are expected once only, during
  // that use.
  QSignalSpy preSpy(this->Manager, &ctkAbstractPythonManager::pythonPreInitialized);
  QSignalSpy initSpy(this->Manager, &ctkAbstractPythonManager::pythonInitialized);
  // The first use initialises.
  PythonQtObjectPtr main = this->Manager->mainContext();
  QVERIFY(!main.isNull());
  QVERIFY(this->Manager->isPythonInitialized());
  // The paths are asked for first, PythonQt is already up when preInitialization() runs, and the
  // scripts come last.
  QCOMPARE(this->Manager->Calls,
    QStringList({ "pythonPaths", "preInitialization:bridge", "executeInitializationScripts" }));
  QCOMPARE(preSpy.count(), 1);
  QCOMPARE(initSpy.count(), 1);
  QCOMPARE(this->Manager->executeString("initialized_by_script", ctkAbstractPythonManager::EvalInput).toBool(), true);
  // EvalInput takes an expression, which rules out an import statement; __import__ reaches sys
  // without one and binds no name in the main module.
  QCOMPARE(this->Manager
             ->executeString(QString("%1 in __import__('sys').path")
                               .arg(ctkAbstractPythonManager::toPythonStringLiteral(this->PathDir.path())),
               ctkAbstractPythonManager::EvalInput)
             .toBool(),
    true);
  // Later uses do not initialise again.
  QVERIFY(this->Manager->initialize());
  this->Manager->mainContext();
  // Still the three entries of the first start, so neither initialize() nor mainContext() ran a
  // hook again.
  QCOMPARE(this->Manager->Calls.size(), 3);
  QCOMPARE(initSpy.count(), 1);
  // The connection needs PythonQt::self(), which exists only from here on. It lasts for the rest
  // of the run, with this object as its context.
  connect(PythonQt::self(), &PythonQt::pythonStdOut, this, [this](const QString& text) { this->StdOut += text; });
  // Debian's site packages are reachable.
  this->Manager->executeString("import vtkmodules.vtkCommonDataModel\nimport PyQt5.QtCore");
  QVERIFY(!this->Manager->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testExecuteString_data()
{
  // The mode travels as an int, a type QVariant knows without registration, and
  // testExecuteString() casts it back to the enum.
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QVariant>("expected");
  QTest::addColumn<QString>("printed");

  QTest::newRow("eval int") << "1 + 2" << int(ctkAbstractPythonManager::EvalInput) << QVariant(3) << "";
  QTest::newRow("eval str") << "'a' * 3" << int(ctkAbstractPythonManager::EvalInput) << QVariant("aaa") << "";
  // A Python list arrives as a QVariantList with its element types kept: an int and a string here.
  QTest::newRow("eval list") << "[1, 'b']" << int(ctkAbstractPythonManager::EvalInput)
                             << QVariant(QVariantList{ 1, "b" }) << "";
  // Statements have no value, so the expected result is an invalid QVariant although y ends up as
  // 10.
  QTest::newRow("file input") << "x = 5\ny = x * 2" << int(ctkAbstractPythonManager::FileInput) << QVariant() << "";
  QTest::newRow("file input prints") << "print('hello')" << int(ctkAbstractPythonManager::FileInput) << QVariant()
                                     << "hello\n";
  // Single input behaves like the interactive prompt: the value 9 is printed with a newline and
  // not returned.
  QTest::newRow("single input echoes") << "3 * 3" << int(ctkAbstractPythonManager::SingleInput) << QVariant() << "9\n";
}

void ctkScriptingPythonCoreTest::testExecuteString()
{
  QFETCH(QString, code);
  QFETCH(int, mode);
  QFETCH(QVariant, expected);
  QFETCH(QString, printed);
  QVariant result = this->Manager->executeString(code, static_cast<ctkAbstractPythonManager::ExecuteStringMode>(mode));
  // Checked before the result, since a failed run also gives an invalid QVariant and would pass
  // for a row that expects none.
  QVERIFY(!this->Manager->pythonErrorOccured());
  QCOMPARE(result, expected);
  QCOMPARE(this->StdOut, printed);
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testAddObjectToPythonMain()
{
  ctkScriptingPythonTestObject object;
  object.setObjectName("published");
  this->Manager->addObjectToPythonMain("_published", &object);
  // counter is a Qt property and increment() a slot, so this goes through both: 41 is written to
  // Counter, then raised to 42.
  this->Manager->executeString("_published.counter = 41\n_published.increment()\n");
  QVERIFY(!this->Manager->pythonErrorOccured());
  QCOMPARE(object.Counter, 42);
  QCOMPARE(this->Manager->executeString("_published.objectName", ctkAbstractPythonManager::EvalInput).toString(),
    QString("published"));
  // The object lives on the stack, so its Python name is removed before the function ends and the
  // object is destroyed.
  this->Manager->executeString("del _published");
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testToPythonStringLiteral_data()
{
  // The expected form is a single-quoted literal in which backslashes, single quotes and control
  // characters are escaped and double quotes stay as they are.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("literal");

  QTest::newRow("plain") << "abc"
                         << "'abc'";
  QTest::newRow("empty") << ""
                         << "''";
  QTest::newRow("single quote") << "it's"
                                << "'it\\'s'";
  QTest::newRow("double quote") << "say \"hi\""
                                << "'say \"hi\"'";
  QTest::newRow("backslash") << "C:\\dir\\file"
                             << "'C:\\\\dir\\\\file'";
  // Two characters, a backslash and a quote, become four: each gets its own backslash. Escaping
  // the quote alone would give \\', where the quote ends the literal.
  QTest::newRow("backslash before quote") << "\\'"
                                          << "'\\\\\\''";
  QTest::newRow("newline") << "a\nb"
                           << "'a\\nb'";
  QTest::newRow("carriage return and tab") << "a\r\tb"
                                           << "'a\\r\\tb'";
  // The text is put together from parts because a NUL inside a C string would end it. Python reads
  // exactly two digits after \x, so the b that follows stays a letter of its own.
  QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                       << "'a\\x00b'";
  QTest::newRow("escape character") << QString("a") + QChar(0x1b) << "'a\\x1b'";
  // The last character lies outside the 16-bit range and is a surrogate pair in QString; a proper
  // pair is kept as it is, unlike the lone half in the next row.
  QTest::newRow("non-ASCII") << QString::fromUtf8("é 中 𝄞") << QString::fromUtf8("'é 中 𝄞'");
  // Half a surrogate pair has no valid UTF-8 form and could not be passed on as source text, so it
  // is expected as an escape.
  QTest::newRow("lone surrogate") << QString(QChar(0xdc80)) << "'\\udc80'";
  // With the quote escaped, the rest of the text stays inside the literal and is not run.
  QTest::newRow("code injection") << "x'); import os; os._exit(3) #"
                                  << "'x\\'); import os; os._exit(3) #'";
}

void ctkScriptingPythonCoreTest::testToPythonStringLiteral()
{
  QFETCH(QString, text);
  QFETCH(QString, literal);
  // The first check fixes the exact spelling; the second, below, shows that the spelling means the
  // same text to Python.
  QCOMPARE(ctkAbstractPythonManager::toPythonStringLiteral(text), literal);
  // Python reads the literal back as the same text.
  QVariant back = this->Manager->executeString(literal, ctkAbstractPythonManager::EvalInput);
  QVERIFY(!this->Manager->pythonErrorOccured());
  QCOMPARE(back.toString(), text);
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testAppendPythonPath()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The space in the name checks that the path is passed on whole.
  QVERIFY(QDir(dir.path()).mkpath("lib dir"));
  QString absolute = QDir(dir.path()).absoluteFilePath("lib dir");
  // Counts exact matches in sys.path, so a second entry for the same directory would show as 2.
  QString countCode =
    QString("__import__('sys').path.count(%1)").arg(ctkAbstractPythonManager::toPythonStringLiteral(absolute));

  QString previous = QDir::currentPath();
  // The relative spellings below are resolved against the current directory, so it is moved here
  // for those calls and put back right after them.
  QVERIFY(QDir::setCurrent(dir.path()));
  this->Manager->appendPythonPath("lib dir");
  this->Manager->appendPythonPath(absolute);
  // With the two calls above this makes four spellings of one directory: relative, absolute, with
  // a leading ./ and with a trailing slash. They must end up as one entry.
  this->Manager->appendPythonPaths({ "./lib dir", absolute + "/" });
  QVERIFY(QDir::setCurrent(previous));
  QVERIFY(!this->Manager->pythonErrorOccured());
  QCOMPARE(this->Manager->executeString(countCode, ctkAbstractPythonManager::EvalInput).toInt(), 1);
  // The last position shows that the path was appended and not put in front.
  QCOMPARE(this->Manager->executeString("__import__('sys').path[-1]", ctkAbstractPythonManager::EvalInput).toString(),
    absolute);

  // A path that looks like code is only a path.
  QSignalSpy exitSpy(this->Manager, &ctkAbstractPythonManager::systemExitExceptionRaised);
  // With the handler on, a SystemExit raised from the path text would be reported by the signal,
  // which the spy counts, and the test could go on.
  this->Manager->setSystemExitExceptionHandlerEnabled(true);
  // The quote and the parenthesis would close a call written around an unescaped path, and the
  // next line would then be run as code.
  QString hostile = absolute + "')\nraise SystemExit(9)\n#";
  this->Manager->appendPythonPath(hostile);
  this->Manager->setSystemExitExceptionHandlerEnabled(false);
  QCOMPARE(exitSpy.count(), 0);
  QVERIFY(!this->Manager->pythonErrorOccured());
  // pop() returns the last entry and removes it too, so this both checks the text and restores
  // sys.path.
  QCOMPARE(this->Manager->executeString("__import__('sys').path.pop()", ctkAbstractPythonManager::EvalInput).toString(),
    hostile);
  // Takes the directory out again, as sys.path is shared with the later tests and the directory is
  // deleted at the end of this one.
  this->Manager->executeString(
    QString("__import__('sys').path.remove(%1)").arg(ctkAbstractPythonManager::toPythonStringLiteral(absolute)));

  // The main module's own sys and os stay as they are.
  this->Manager->executeString("import sys, os");
  // Whatever the manager uses internally to extend the path must not rebind or delete sys and os
  // in the main module; the names joined below then still read sysos.
  this->Manager->appendPythonPath(absolute);
  QCOMPARE(this->Manager->executeString("sys.__name__ + os.__name__", ctkAbstractPythonManager::EvalInput).toString(),
    QString("sysos"));
  // The removal has to come before the del in the same run, since it still needs the name sys.
  this->Manager->executeString(
    QString("sys.path.remove(%1); del sys, os").arg(ctkAbstractPythonManager::toPythonStringLiteral(absolute)));
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testExecuteFile()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The quote in the file name shows that the path reaches Python properly escaped.
  QString path = dir.filePath("it's a script.py");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // __file__ is not defined by itself for code run from a string, so the script works only if
  // executeFile() provides it.
  file.write("import os\nscript_name = os.path.basename(__file__)\n");
  file.close();
  this->Manager->executeFile(path);
  QVERIFY(!this->Manager->pythonErrorOccured());
  // The name set by the script is found in the main module, so the file runs there and not in a
  // namespace of its own.
  QCOMPARE(this->Manager->executeString("script_name", ctkAbstractPythonManager::EvalInput).toString(),
    QString("it's a script.py"));
  // A file that does not exist must raise the error flag; init() clears it again before the next
  // function.
  this->Manager->executeFile(dir.filePath("missing.py"));
  QVERIFY(this->Manager->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testErrorState()
{
  // testExecuteFile() ended with the flag set, so this also shows that clearing it in init()
  // works.
  QVERIFY(!this->Manager->pythonErrorOccured());
  QVariant result = this->Manager->executeString("1 / 0", ctkAbstractPythonManager::EvalInput);
  // The result of a failed expression is an invalid QVariant, the same as for statements; the
  // error flag is what tells them apart.
  QVERIFY(!result.isValid());
  QVERIFY(this->Manager->pythonErrorOccured());
  QVERIFY(PythonQt::self()->lastError().contains("ZeroDivisionError"));
  // The flag stays until cleared, and the interpreter stays usable.
  QCOMPARE(this->Manager->executeString("2 + 2", ctkAbstractPythonManager::EvalInput).toInt(), 4);
  // The successful 2 + 2 did not reset the flag, so a caller who wants to judge a single call has
  // to clear it first.
  QVERIFY(this->Manager->pythonErrorOccured());
  this->Manager->clearError();
  QVERIFY(!this->Manager->pythonErrorOccured());
  // An unknown mode runs nothing.
  QVERIFY(!this->Manager->executeString("3", static_cast<ctkAbstractPythonManager::ExecuteStringMode>(7)).isValid());
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testSystemExit()
{
  QSignalSpy spy(this->Manager, &ctkAbstractPythonManager::systemExitExceptionRaised);
  this->Manager->setSystemExitExceptionHandlerEnabled(true);
  QVERIFY(this->Manager->systemExitExceptionHandlerEnabled());
  this->Manager->executeString("raise SystemExit(3)");
  QCOMPARE(spy.count(), 1);
  // The first argument of the signal is the exit code given to SystemExit.
  QCOMPARE(spy.at(0).at(0).toInt(), 3);
  // With the handler on, the exit is reported by the signal alone and does not count as an error.
  QVERIFY(!this->Manager->pythonErrorOccured());
  this->Manager->setSystemExitExceptionHandlerEnabled(false);
  this->Manager->executeString("raise SystemExit(4)");
  // With the handler off it is the other way round: the count stays at 1 and the exit sets the
  // error flag.
  QCOMPARE(spy.count(), 1);
  QVERIFY(this->Manager->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testVTKWrapperFactory()
{
  // Lives on the stack, so the names that refer to it are deleted from Python at the end of the
  // function.
  ctkScriptingPythonTestObject object;
  this->Manager->addObjectToPythonMain("holder", &object);
  // A VTK object returned by a slot is VTK's own Python object, and changes
  // made from Python are seen in C++.
  this->Manager->executeString("from vtkmodules.vtkCommonCore import vtkPoints\n"
                               "from vtkmodules.vtkCommonDataModel import vtkPolyData, vtkImageData\n"
                               "own = holder.ownPolyData()\n"
                               "assert isinstance(own, vtkPolyData), type(own)\n"
                               "pts = vtkPoints()\n"
                               "pts.InsertNextPoint(0, 0, 0)\n"
                               "pts.InsertNextPoint(1, 0, 0)\n"
                               "pts.InsertNextPoint(0, 1, 0)\n"
                               "own.SetPoints(pts)\n");
  QVERIFY2(!this->Manager->pythonErrorOccured(), qPrintable(PythonQt::self()->lastError()));
  // The points were set from Python on the object that C++ owns, so the count of 3 shows that no
  // copy was made.
  QCOMPARE(object.Own->GetNumberOfPoints(), vtkIdType(3));
  // Asking twice must give the identical Python object, not just an equal one.
  QCOMPARE(this->Manager->executeString("holder.ownPolyData() is own", ctkAbstractPythonManager::EvalInput).toBool(),
    true);

  // VTK Python objects are accepted where a pointer of their class (or a
  // base class) is expected; other classes are refused.
  this->Manager->executeString("mine = vtkPolyData()\nmine.SetPoints(pts)\n");
  // mine shares pts with own, hence 3 points again.
  QCOMPARE(this->Manager->executeString("holder.pointCount(mine)", ctkAbstractPythonManager::EvalInput).toInt(), 3);
  // None arrives as a null pointer, for which pointCount() answers -1; an empty mesh would give 0.
  QCOMPARE(this->Manager->executeString("holder.pointCount(None)", ctkAbstractPythonManager::EvalInput).toInt(), -1);
  // className() takes a vtkObject pointer, so this passes a derived object where its base class is
  // expected.
  QCOMPARE(this->Manager->executeString("holder.className(mine)", ctkAbstractPythonManager::EvalInput).toString(),
    QString("vtkPolyData"));
  // The TypeError is caught in Python, so the refusal shows in the variable and the error flag
  // stays clear for the check further down.
  this->Manager->executeString("try:\n  holder.pointCount(vtkImageData())\n  refused = False\n"
                               "except TypeError:\n  refused = True\n");
  QCOMPARE(this->Manager->executeString("refused", ctkAbstractPythonManager::EvalInput).toBool(), true);

  // Properties of VTK pointer type.
  this->Manager->executeString("holder.mesh = mine\n");
  // The assignment goes through setMesh(), which takes its own reference to the mesh.
  QCOMPARE(object.Mesh->GetNumberOfPoints(), vtkIdType(3));
  QCOMPARE(this->Manager->executeString("holder.mesh is mine", ctkAbstractPythonManager::EvalInput).toBool(), true);

  // Signals carrying VTK objects.
  this->Manager->executeString("seen = []\nholder.objectModified.connect(lambda o: seen.append(o.GetClassName()))\n");
  // This object was created in C++ and has not been seen by Python before; the signal is the first
  // to hand it over.
  vtkNew<vtkImageData> image;
  emit object.objectModified(image);
  QCOMPARE(this->Manager->executeString("seen", ctkAbstractPythonManager::EvalInput).toStringList(),
    QStringList{ "vtkImageData" });
  QVERIFY2(!this->Manager->pythonErrorOccured(), qPrintable(PythonQt::self()->lastError()));
  // Setting None makes the object release the mesh, then the names go while the C++ object still
  // exists.
  this->Manager->executeString("holder.mesh = None\ndel holder, own, mine, pts, seen\n");
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testPythonAttributes()
{
  // Gives three kinds of attribute to look for: a class variable, a method and one set on the
  // instance alone.
  this->Manager->executeString("class _Completable:\n"
                               "  value = 1\n"
                               "  def method(self):\n"
                               "    pass\n"
                               "completable = _Completable()\n"
                               "completable.inner = _Completable()\n");
  QStringList attributes = this->Manager->pythonAttributes("completable");
  QVERIFY(attributes.contains("value"));
  QVERIFY(attributes.contains("method"));
  QVERIFY(attributes.contains("inner"));
  // The last argument asks for parentheses after callables: method becomes method(), while value
  // stays as it is.
  QStringList withParenthesis = this->Manager->pythonAttributes("completable.inner", "__main__", true);
  QVERIFY(withParenthesis.contains("method()"));
  QVERIFY(withParenthesis.contains("value"));
  // An empty name lists the contents of the main module itself.
  QVERIFY(this->Manager->pythonAttributes("").contains("completable"));
  // len is a builtin and not a name of the main module, so the lookup has to reach the builtins
  // too.
  QVERIFY(this->Manager->pythonAttributes("len").contains("__call__"));
  QVERIFY(this->Manager->pythonAttributes("no_such_name").isEmpty());
  // Calls are not evaluated.
  QVERIFY(this->Manager->pythonAttributes("completable.method()").isEmpty());
  // The failed lookups above give empty lists and must not set the error flag.
  QVERIFY(!this->Manager->pythonErrorOccured());
}

//-----------------------------------------------------------------------------
void ctkScriptingPythonCoreTest::testSplitByDot_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("parts");
  QTest::newRow("plain") << "a.b.c" << QStringList{ "a", "b", "c" };
  // Only the dots outside the brackets separate: the one in (c.d) stays, which gives three parts
  // and not four.
  QTest::newRow("call") << "a.b(c.d).e" << QStringList{ "a", "b(c.d)", "e" };
  QTest::newRow("index") << "a[x.y].z" << QStringList{ "a[x.y]", "z" };
  QTest::newRow("single") << "a" << QStringList{ "a" };
}

void ctkScriptingPythonCoreTest::testSplitByDot()
{
  QFETCH(QString, name);
  QFETCH(QStringList, parts);
  QCOMPARE(ctkAbstractPythonManager::splitByDotOutsideParenthesis(name), parts);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ctkScriptingPythonCoreTest)
#include "ctkScriptingPythonCoreTest.moc"
