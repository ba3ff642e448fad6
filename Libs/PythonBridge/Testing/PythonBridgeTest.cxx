/*
 * Drives the Python bridge in an embedded interpreter with a test object whose properties, methods
 * and signals are used from short Python snippets. initTestCase() sets the interpreter up once,
 * and the snippets run in its main module, so names they leave there are seen by later tests.
 * init() clears captured output and errors before each test function and data row. Many
 * data-driven tests pair a Python expression with an expected one and compare them inside Python,
 * where types can be checked too; others look at the C++ object directly.
 */
#include "PythonQt.h"
#include "PythonQtConv.h"
#include "PythonQtGILGuard.h"
#include "PythonQtObjectPtr.h"

#include "PythonBridgeTestObject.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <vtkNew.h>
#include <vtkPolyData.h>

// QTest runs the private slots in the order of their declaration. The helpers above them are
// ordinary functions, kept out of the slots section so that they are not run as tests.
class PythonBridgeTest : public QObject
{
  Q_OBJECT

private:
  // The module is shared by all tests, which is why several of them end with del statements: a
  // name left behind would keep its object alive.
  PythonQtObjectPtr Main;
  // Filled by the connections made in initTestCase() and emptied by init(), so a test sees only
  // the output of its own row.
  QString StdOut;
  QString StdErr;

  // An error is left for the caller to look at, so tests that expect a failure use this and then
  // read lastError(). Py_file_input takes statements, while the Py_eval_input of eval() takes one
  // expression and yields its value.
  void exec(const QString& code) { PythonQt::self()->evalScript(this->Main, code, Py_file_input); }
  QVariant eval(const QString& expression)
  {
    return PythonQt::self()->evalScript(this->Main, expression, Py_eval_input);
  }
  // Runs \a code; false, with the Python error text logged, when it raised.
  bool execChecked(const QString& code)
  {
    // Without this, hadError() could speak of an earlier failure that a test caused on purpose.
    PythonQt::self()->clearError();
    this->exec(code);
    if (PythonQt::self()->hadError())
    {
      qWarning("Python error: %s", qPrintable(PythonQt::self()->lastError()));
      return false;
    }
    return true;
  }

  // Runs \a code with the test classes registered: cls the object class,
  // derived the derived class.
  bool execWithStaticClasses(const QString& code)
  {
    // Both classes go into the module before it is imported. Each data row does this again, so
    // registering the same class repeatedly has to succeed.
    return PythonQt::self()->registerClass(&PythonBridgeTestObject::staticMetaObject, "bridgestatic") &&
           PythonQt::self()->registerClass(&PythonBridgeTestDerivedObject::staticMetaObject, "bridgestatic") &&
           this->execChecked("import bridgestatic\n"
                             "cls = bridgestatic.PythonBridgeTestObject\n"
                             "derived = bridgestatic.PythonBridgeTestDerivedObject\n" +
                             code);
  }

private Q_SLOTS:
  // initTestCase() runs once before all tests, init() before each test function and each data row.
  // A slot ending in _data fills the table that the test of the same name fetches from.
  void initTestCase();
  void init();
  void testSitePackages();
  void testPropertyReadWrite_data();
  void testPropertyReadWrite();
  void testReadOnlyAndEnumProperties();
  void testMethodCalls_data();
  void testMethodCalls();
  void testOverloads_data();
  void testOverloads();
  void testBadArgumentsRaise();
  void testSignalToPython();
  void testSignalFromPython();
  void testRoundTrip_data();
  void testRoundTrip();
  void testQObjectPointers();
  void testDeletedObjectRaises();
  void testVTKObjects();
  void testPyQt();
  void testErrorReported();
  void testErrorInSignalHandler();
  void testSystemExit_data();
  void testSystemExit();
  void testSystemExitWithoutHandler();
  void testEvalFile();
  void testDynamicPropertiesAndDir();
  void testPythonObjectsPassThrough();
  void testRegisteredClass();
  void testStaticMethods_data();
  void testStaticMethods();
  void testNonStaticMethodOnClassRaises_data();
  void testNonStaticMethodOnClassRaises();
  void testCreatedWidgetClass();
  void testDeclaredClassOfPointers();
  void testCallsWithoutTheInterpreterLock();
  void testBadContainers();
  void testListsOfWidgetsAndProperties();
  void testPythonClassBoundToNativeObject();
};

//-----------------------------------------------------------------------------
void PythonBridgeTest::initTestCase()
{
  PythonQt::init(PythonQt::RedirectStdOut);
  QVERIFY(PythonQt::self());
  // A second init is harmless.
  PythonQt::init(PythonQt::RedirectStdOut);
  // The connections that follow can only be made after init(), since they need the bridge's
  // instance.
  this->Main = PythonQt::self()->getMainModule();
  QVERIFY(!this->Main.isNull());
  connect(PythonQt::self(), &PythonQt::pythonStdOut, this, [this](const QString& text) { this->StdOut += text; });
  connect(PythonQt::self(), &PythonQt::pythonStdErr, this, [this](const QString& text) { this->StdErr += text; });
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::init()
{
  this->StdOut.clear();
  this->StdErr.clear();
  PythonQt::self()->clearError();
  // testSystemExit() switches the handler on and leaves it on, so testSystemExitWithoutHandler()
  // depends on this line.
  PythonQt::self()->setSystemExitExceptionHandlerEnabled(false);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testSitePackages()
{
  // Ties the run to its environment: vtkmodules and PyQt5 must be importable, the interpreter must
  // be Python 3.11, and its prefix must be /usr. An interpreter of a virtual environment prints
  // another prefix and fails the next check.
  QVERIFY(this->execChecked("import sys\nprint(sys.prefix)\nimport vtkmodules.vtkCommonCore\nimport PyQt5.QtCore\n"));
  QCOMPARE(this->StdOut.trimmed(), QString("/usr"));
  QCOMPARE(this->eval("sys.version_info[:2] == (3, 11)").toBool(), true);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testPropertyReadWrite_data()
{
  // Each row names a property, gives the Python source of the value to assign, and gives the
  // QVariant the C++ side must then hold.
  QTest::addColumn<QString>("property");
  QTest::addColumn<QString>("pythonValue");
  QTest::addColumn<QVariant>("expected");

  // The second special character lies outside the 16-bit range: one code point in Python but a
  // surrogate pair in a QString, so the conversion has to split it and join it again. The doubled
  // backslashes leave the escapes to Python.
  QTest::newRow("QString") << "name"
                           << "'h\\u00e9llo \\U0001d11e'" << QVariant(QString::fromUtf8("héllo 𝄞"));
  QTest::newRow("int") << "count"
                       << "-17" << QVariant(-17);
  // Larger than the greatest signed 32-bit value, 2147483647, but below the unsigned limit of
  // 4294967295, so a detour through int would show.
  QTest::newRow("uint") << "unsignedCount"
                        << "4000000000" << QVariant(4000000000u);
  // Python reads this as -(2**40), which is -1099511627776 and needs 64 bits.
  QTest::newRow("qlonglong") << "big"
                             << "-2**40" << QVariant(-(qlonglong(1) << 40));
  // An eighth is exact in binary, so the comparisons need no tolerance.
  QTest::newRow("double") << "ratio"
                          << "0.125" << QVariant(0.125);
  QTest::newRow("double from int") << "ratio"
                                   << "3" << QVariant(3.0);
  // Numbers of other number types (numpy's integers and floats): __index__
  // makes an integer, __float__ a real number.
  QTest::newRow("int from an integer of another type")
    << "count"
    << "type('Integer', (), {'__index__': lambda self: -17})()" << QVariant(-17);
  // type(name, (), {...})() makes a class and its instance within one expression. The read-back
  // check works for it as well, because int() also accepts an object that has only __index__.
  QTest::newRow("uint from an integer of another type")
    << "unsignedCount"
    << "type('Integer', (), {'__index__': lambda self: 4000000000})()" << QVariant(4000000000u);
  // The object has no __float__, so the bridge has to fall back on __index__; Python's float()
  // does the same in the read-back check.
  QTest::newRow("double from an integer of another type")
    << "ratio"
    << "type('Integer', (), {'__index__': lambda self: 3})()" << QVariant(3.0);
  QTest::newRow("double from a real of another type")
    << "ratio"
    << "type('Real', (), {'__float__': lambda self: 0.375})()" << QVariant(0.375);
  QTest::newRow("bool") << "enabled"
                        << "True" << QVariant(true);
  // The empty last entry must survive as an entry of its own.
  QTest::newRow("QStringList") << "tags"
                               << "['a', 'b c', '']" << QVariant(QStringList{ "a", "b c", "" });
  // Reading back gives a list, so the check compares with list(('x',)), which is ['x'], and not
  // with the tuple.
  QTest::newRow("QStringList from tuple") << "tags"
                                          << "('x',)" << QVariant(QStringList{ "x" });
  // Built in steps because one of the values is itself a list, which checks that conversion goes
  // below the top level.
  QVariantMap map;
  map["a"] = 1;
  map["b"] = QVariantList{ 2.5, "x" };
  QTest::newRow("QVariantMap") << "options"
                               << "{'a': 1, 'b': [2.5, 'x']}" << QVariant(map);
  // None must come out as an invalid QVariant in its own place; dropping it would shift the
  // entries after it.
  QTest::newRow("QVariantList") << "items"
                                << "[1, 'two', None, True]" << QVariant(QVariantList{ 1, "two", QVariant(), true });
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end. The literal is split after \xff because the following A would otherwise be read as
  // another hex digit.
  QTest::newRow("QByteArray") << "blob"
                              << "b'\\x00\\xffA'"
                              << QVariant(QByteArray("\0\xff"
                                                     "A",
                                   3));
  // A QVariant property sets no type of its own, so what it holds follows from the Python value.
  QTest::newRow("QVariant str") << "anything"
                                << "'text'" << QVariant(QString("text"));
  QTest::newRow("QVariant float") << "anything"
                                  << "1.5" << QVariant(1.5);
}

void PythonBridgeTest::testPropertyReadWrite()
{
  QFETCH(QString, property);
  QFETCH(QString, pythonValue);
  QFETCH(QVariant, expected);

  PythonBridgeTestObject object;
  // Rebinds obj in the shared module; the wrapper of the previous row, whose object is already
  // destroyed, is let go.
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QVERIFY(this->execChecked(QString("obj.%1 = %2").arg(property, pythonValue)));
  // Read through Qt's property system and not through Python, so that an error made alike in both
  // directions cannot cancel itself out.
  QCOMPARE(object.property(property.toLatin1().constData()), expected);
  // Read back on the Python side and compare there (a tuple comes back as a
  // list).
  QCOMPARE(this->eval(QString("obj.%1 == type(obj.%1)(%2)").arg(property, pythonValue)).toBool(), true);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testReadOnlyAndEnumProperties()
{
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QCOMPARE(this->eval("obj.readOnly").toInt(), 42);
  // Run without the check because it has to fail, and with the exception type Python uses for its
  // own read-only attributes.
  this->exec("obj.readOnly = 3");
  QVERIFY(PythonQt::self()->hadError());
  QVERIFY(PythonQt::self()->lastError().contains("AttributeError"));
  QVERIFY(PythonQt::self()->lastError().contains("read-only"));

  // Enumeration keys are attributes of the wrapper; the next assignment gives the key's name as
  // text instead.
  QVERIFY(this->execChecked("obj.mode = obj.Fast"));
  QCOMPARE(object.CurrentMode, PythonBridgeTestObject::Fast);
  QVERIFY(this->execChecked("obj.mode = 'Slow'"));
  QCOMPARE(object.CurrentMode, PythonBridgeTestObject::Slow);
  QCOMPARE(this->eval("obj.mode").toInt(), 1);
  QCOMPARE(this->eval("obj.modeValue(2)").toInt(), 2);
  // Text that is no key is a wrong value and not a wrong type, hence ValueError. The property has
  // to keep Slow from above.
  this->exec("obj.mode = 'Sideways'");
  QVERIFY(PythonQt::self()->lastError().contains("ValueError"));
  QCOMPARE(object.CurrentMode, PythonBridgeTestObject::Slow);
  // Flags (a Q_FLAG set of an enumeration) travel as int both ways: as a
  // property, an argument and a signal's value.
  qRegisterMetaType<PythonBridgeTestObject::Channels>("PythonBridgeTestObject::Channels");
  // Red and Blue give 5 here, and Green and Blue give 6 below, so the three flags are the bits 1,
  // 2 and 4. The 3 emitted later is Red with Green.
  QVERIFY(this->execChecked("obj.channels = obj.Red | obj.Blue"));
  QCOMPARE(object.CurrentChannels, PythonBridgeTestObject::Red | PythonBridgeTestObject::Blue);
  QCOMPARE(this->eval("obj.channels").toInt(), 5);
  QCOMPARE(this->eval("obj.channelsValue(obj.Green | obj.Blue)").toInt(), 6);
  QVERIFY(this->execChecked("sent = []\nobj.channelsSent.connect(lambda c: sent.append(c))\nobj.emitChannels(3)\n"));
  QCOMPARE(this->eval("sent").toList(), QVariantList{ 3 });
  // A wrong type leaves the value alone.
  object.Count = 5;
  this->exec("obj.count = 'five'");
  QVERIFY(PythonQt::self()->lastError().contains("TypeError"));
  QCOMPARE(object.Count, 5);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testMethodCalls_data()
{
  QTest::addColumn<QString>("call");
  QTest::addColumn<QString>("expected");

  // Expected results are Python source too, so a row states the Python type as well as the value.
  QTest::newRow("QString,int") << "obj.concat('n\\u00b0', 7)"
                               << "'n\\u00b07'";
  // The int 4 is given for a double parameter, and the result must be the float 6.0.
  QTest::newRow("double,double") << "obj.scale(1.5, 4)"
                                 << "6.0";
  QTest::newRow("bool") << "obj.negate(False)"
                        << "True";
  QTest::newRow("QStringList") << "obj.reversed(['a', 'b', 'c'])"
                               << "['c', 'b', 'a']";
  // On the shared key 'b' the second map wins, and the None under 'c' stays as a key with no
  // value.
  QTest::newRow("QVariantMap") << "obj.merged({'a': 1, 'b': 2}, {'b': [3], 'c': None})"
                               << "{'a': 1, 'b': [3], 'c': None}";
  QTest::newRow("QVariantList") << "obj.doubled([1, 'x'])"
                                << "[1, 'x', 1, 'x']";
  QTest::newRow("QByteArray") << "obj.upper(b'abc')"
                              << "b'ABC'";
  // 2**40 - 1 needs more than 32 bits, so both the argument and the result must travel as 64-bit
  // numbers.
  QTest::newRow("qlonglong") << "obj.addLong(2**40, -1)"
                             << "2**40 - 1";
  // The sum stays above 2147483647 and would turn negative as a signed 32-bit int.
  QTest::newRow("uint") << "obj.addUnsigned(3000000000, 1)"
                        << "3000000001";
  QTest::newRow("qlonglong from an integer of another type")
    << "obj.addLong(type('Integer', (), {'__index__': lambda self: 2**40})(), -1)"
    << "2**40 - 1";
  QTest::newRow("QVariant int") << "obj.echo(12)"
                                << "12";
  // Containers inside containers, with bytes at the bottom that must not come back as text.
  QTest::newRow("QVariant nested") << "obj.echo({'k': [1, {'z': b'q'}]})"
                                   << "{'k': [1, {'z': b'q'}]}";
  QTest::newRow("QVariant None") << "obj.echo(None)"
                                 << "None";
  // The returned pointer arrives as a wrapper whose properties can be read at once.
  QTest::newRow("QObject* return") << "obj.makeChild('kid').objectName"
                                   << "'kid'";
  QTest::newRow("QObject* argument") << "obj.objectNameOf(obj.makeChild('k2'))"
                                     << "'k2'";
  // None is passed as a null pointer; the test object answers '<null>' for one, which keeps it
  // apart from an object with an empty name.
  QTest::newRow("QObject* None") << "obj.objectNameOf(None)"
                                 << "'<null>'";
  // A method without a return value gives None.
  QTest::newRow("slot with signal-style call") << "obj.emitText('t', 1)"
                                               << "None";
  // Here the C++ compiler expands the escape, so Python's source holds the letter itself, whereas
  // in the first row the escape is left to Python.
  QTest::newRow("const char* str") << "obj.cString('vtkKSDL\u00e9')"
                                   << "'vtkKSDL\u00e9'";
  QTest::newRow("const char* bytes") << "obj.cString(b'abc')"
                                     << "'abc'";
  QTest::newRow("const char* None") << "obj.cString(None)"
                                    << "'<null>'";
  QTest::newRow("const char* return") << "obj.keptCString('kept')"
                                      << "'kept'";
  // A null pointer comes back as None and not as an empty string.
  QTest::newRow("const char* null return") << "obj.keptCString(None)"
                                           << "None";
  // Ints among the floats are converted item by item, so the list that comes back holds floats
  // only.
  QTest::newRow("QList<double> from ints and floats") << "obj.scaledList([1, 2.5, -3], 2)"
                                                      << "[2.0, 5.0, -6.0]";
  // Needs numpy. __import__ keeps the row a single expression.
  QTest::newRow("QList<double> from a numpy array") << "obj.scaledList(__import__('numpy').array([1.0, -0.5]), 4)"
                                                    << "[4.0, -2.0]";
  // An empty list has no item to tell its type, so only the parameter's declared type can decide.
  QTest::newRow("QList<double> empty") << "obj.scaledList([], 2)"
                                       << "[]";
  QTest::newRow("enumeration named without its class") << "obj.modeOf(2)"
                                                       << "2";
  // The tuple makes the call first and then yields the very list that was passed, so the row shows
  // what callOverloads() wrote back into it and not the method's return value.
  QTest::newRow("list the call appends to") << "(lambda values: (obj.appendHalf(values), values)[1])([1.0])"
                                            << "[1.0, 0.5]";
  // The same trick with a dict that starts empty. Its key is an int, which a QVariantMap could not
  // have.
  QTest::newRow("map the call fills") << "(lambda roles: (obj.fillRoles(roles), roles)[1])({})"
                                      << "{256: 'set'}";
  // 1 + 2.5 + 3 is 6.5. The length is part of the type here: testBadContainers() shows that two
  // items are refused.
  QTest::newRow("C array") << "obj.sumOfThree([1, 2.5, 3])"
                           << "6.5";
  // The accented letter must be upper-cased as well, so the text has to be decoded properly on its
  // way through std::string.
  QTest::newRow("std::string") << "obj.upperText('abc\u00e9')"
                               << "'ABC\u00c9'";
  // __import__('PyQt5.QtGui') returns the top package PyQt5, so QtGui is named once more to reach
  // the module. The colour 1, 2, 3 reads #010203 in hex.
  QTest::newRow("PyQt5 value inside a map") << "obj.colorNameIn({'c': __import__('PyQt5.QtGui').QtGui.QColor(1, 2, 3)})"
                                            << "'#010203'";
  QTest::newRow("value type only PyQt5 knows, in")
    << "obj.fileNameOf(__import__('PyQt5.QtCore').QtCore.QFileInfo('/tmp/scan.nrrd'))"
    << "'scan.nrrd'";
  // fileName() is called on what came back, so the result must be a PyQt5 QFileInfo with its
  // methods.
  QTest::newRow("value type only PyQt5 knows, out") << "obj.infoOf('/tmp/scan.nrrd').fileName()"
                                                    << "'scan.nrrd'";
  // 2**40 does not fit in 32 bits, so this row needs a 64-bit vtkIdType.
  QTest::newRow("QList<vtkIdType>") << "obj.idsPlusOne([1, 2**40])"
                                    << "[2, 2**40 + 1]";
  QTest::newRow("QVector<int> from a tuple") << "obj.reversedVector((1, 2, 3))"
                                             << "[3, 2, 1]";
  // Halving 1 and 3 gives values that a float holds exactly, so they equal Python's doubles.
  QTest::newRow("std::vector<float>") << "obj.halved([1, 3])"
                                      << "[0.5, 1.5]";
  QTest::newRow("QList<QObject*> out") << "[child.objectName for child in obj.makeChildren(['a', 'b'])]"
                                       << "['a', 'b']";
  // The None in the middle becomes a null pointer at the same place in the list.
  QTest::newRow("QList<QObject*> in") << "obj.namesOf([obj.makeChild('x'), None, obj.makeChild('y')])"
                                      << "['x', '<null>', 'y']";
}

void PythonBridgeTest::testMethodCalls()
{
  QFETCH(QString, call);
  QFETCH(QString, expected);
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QVERIFY(this->execChecked(QString("_result = %1\n_expected = %2").arg(call, expected)));
  // Python holds 6 == 6.0 and True == 1 to be true, so the types are compared as well.
  QCOMPARE(this->eval("_result == _expected and type(_result) is type(_expected)").toBool(), true);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testOverloads_data()
{
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("expected");
  // The expected text is what the chosen overload records in LastOverload: its parameter type and
  // the value it was given.
  QTest::newRow("int") << "3"
                       << "int:3";
  QTest::newRow("str") << "'x'"
                       << "QString:x";
  QTest::newRow("float") << "2.5"
                         << "double:2.5";
  // bool is a subclass of int in Python, so True has to reach the int overload and not the double
  // one.
  QTest::newRow("bool goes to int") << "True"
                                    << "int:1";
}

void PythonBridgeTest::testOverloads()
{
  QFETCH(QString, argument);
  QFETCH(QString, expected);
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QVERIFY(this->execChecked(QString("obj.setValue(%1)").arg(argument)));
  QCOMPARE(object.LastOverload, expected);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testBadArgumentsRaise()
{
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // The exception is caught in Python, as a script would do it. If the call went through, _msg
  // would be 'no error' and the check on its text would fail.
  QVERIFY(this->execChecked("try:\n  obj.concat(1, 'x')\n  _msg = 'no error'\n"
                            "except TypeError as e:\n  _msg = str(e)\n"));
  QString message = this->eval("_msg").toString();
  QVERIFY2(message.contains("concat"), qPrintable(message));
  // No overload takes zero arguments, so callOverloads() has no single candidate to quote and
  // lists the signatures, among them negate(bool).
  QVERIFY(this->execChecked("try:\n  obj.negate()\n  _msg = 'no error'\nexcept TypeError as e:\n  _msg = str(e)\n"));
  QVERIFY(this->eval("_msg").toString().contains("negate(bool)"));
  QVERIFY(this->execChecked("try:\n  obj.cString(3)\n  _msg = 'no error'\nexcept TypeError as e:\n  _msg = str(e)\n"));
  QVERIFY2(this->eval("_msg").toString().contains("cString"), qPrintable(this->eval("_msg").toString()));
  // A float is no integer, and a text no number.
  QVERIFY(this->execChecked("try:\n  obj.count = 2.5\n  _msg = 'no error'\nexcept TypeError as e:\n  _msg = str(e)\n"));
  QVERIFY2(this->eval("_msg").toString().contains("expected int"), qPrintable(this->eval("_msg").toString()));
  QVERIFY(
    this->execChecked("try:\n  obj.ratio = '0.5'\n  _msg = 'no error'\nexcept TypeError as e:\n  _msg = str(e)\n"));
  QVERIFY2(this->eval("_msg").toString().contains("expected float"), qPrintable(this->eval("_msg").toString()));
  // Without an exception _msg would keep the text of the previous snippet, which does not hold
  // this name, so the check below would still fail.
  QVERIFY(this->execChecked("try:\n  obj.noSuchThing\nexcept AttributeError as e:\n  _msg = str(e)\n"));
  QVERIFY(this->eval("_msg").toString().contains("noSuchThing"));
  // A method of the object must not be shadowed by a plain Python attribute.
  QVERIFY(this->execChecked("try:\n  obj.concat = 3\nexcept AttributeError as e:\n  _msg = str(e)\n"));
  QVERIFY(this->eval("_msg").toString().contains("cannot replace"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testSignalToPython()
{
  PythonBridgeTestObject object;
  PythonBridgeTestObject other;
  other.setObjectName("other");
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // The count covers all connections made from Python, not just those of this object, so the test
  // works with differences.
  int connectionsBefore = PythonQt::self()->pythonConnectionCount();
  // Four callables in different forms: a function with two parameters, a connection by signature
  // text, and lambdas that take one argument or none. The last one gets nothing of what textSent
  // carries.
  QVERIFY(this->execChecked("received = []\n"
                            "def onText(text, number):\n  received.append((text, number))\n"
                            "obj.textSent.connect(onText)\n"
                            "obj.connect('mapSent(QVariantMap)', lambda m: received.append(m))\n"
                            "obj.objectSent.connect(lambda o: received.append(o.objectName))\n"
                            "obj.textSent.connect(lambda: received.append('no args'))\n"));
  QCOMPARE(PythonQt::self()->pythonConnectionCount(), connectionsBefore + 4);

  // Sender and receiver live in the same thread, so the callables have run when emit returns. They
  // run in the order of connection, which is why 'no args' follows the tuple.
  emit object.textSent(QString::fromUtf8("é"), 5);
  QVariantMap map;
  map["n"] = 1;
  // A QStringList inside the variant map is expected as an ordinary Python list.
  map["l"] = QStringList{ "a" };
  emit object.mapSent(map);
  emit object.objectSent(&other);
  QCOMPARE(this->eval("received == [('\\u00e9', 5), 'no args', {'n': 1, 'l': ['a']}, 'other']").toBool(), true);

  // A list argument of a signal arrives as a Python list.
  QVERIFY(this->execChecked("ids = []\nobj.idsSent.connect(lambda sent: ids.append(sent))\n"));
  object.emitIds({ 3, vtkIdType(1) << 40 });
  QCOMPARE(this->eval("ids == [[3, 2**40]]").toBool(), true);
  QVERIFY(this->execChecked("obj.idsSent.disconnect()\n"));

  // Disconnecting one callable leaves the others.
  QVERIFY(this->execChecked("received.clear()\nassert obj.textSent.disconnect(onText)\n"));
  emit object.textSent("x", 1);
  QCOMPARE(this->eval("received == ['no args']").toBool(), true);
  // disconnect() without an argument drops what is left on the signal, and the form with a
  // signature text undoes the connection made that way. Only objectSent stays connected, until
  // near the end.
  QVERIFY(this->execChecked("obj.textSent.disconnect()\nobj.disconnect('mapSent(QVariantMap)')\nreceived.clear()\n"));
  emit object.textSent("x", 1);
  emit object.mapSent(map);
  QCOMPARE(this->eval("received == []").toBool(), true);

  // Connections of a destroyed sender go away with it.
  {
    // The scope ends the sender's life while its callable is still connected, so it is the
    // receiver's handler for destroyed() that has to remove the entry.
    PythonBridgeTestObject temporary;
    PythonQt::self()->addObject(this->Main, "tmp", &temporary);
    QVERIFY(this->execChecked("tmp.pinged.connect(lambda: received.append('ping'))\n"));
    emit temporary.pinged();
  }
  QCOMPARE(this->eval("received == ['ping']").toBool(), true);
  QVERIFY(this->execChecked("obj.objectSent.disconnect()\n"));
  // Four connections were added first, and one each for idsSent and the temporary's pinged. Every
  // one is gone by now, so the count must equal the one at the start; a leftover entry for the
  // destroyed sender would show here.
  QCOMPARE(PythonQt::self()->pythonConnectionCount(), connectionsBefore);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testSignalFromPython()
{
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // The spies are plain C++ receivers, so they show that Python's emission is a real one that
  // reaches native code.
  QSignalSpy textSpy(&object, &PythonBridgeTestObject::textSent);
  QSignalSpy pingSpy(&object, &PythonBridgeTestObject::pinged);
  // Both forms emit: emit() and calling the signal like a method.
  QVERIFY(this->execChecked("obj.textSent.emit('hi', 9)\nobj.pinged()\n"));
  QCOMPARE(textSpy.count(), 1);
  QCOMPARE(textSpy.at(0).at(0).toString(), QString("hi"));
  QCOMPARE(textSpy.at(0).at(1).toInt(), 9);
  QCOMPARE(pingSpy.count(), 1);
  // Every method object has connect(), so using it on a method that is no signal must be refused
  // when it is called.
  this->exec("obj.concat.connect(print)");
  QVERIFY(PythonQt::self()->lastError().contains("not a signal"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testRoundTrip_data()
{
  QTest::addColumn<QString>("literal");
  QTest::addColumn<int>("variantType");

  // Each row gives a Python literal and the meta-type its QVariant must have.
  QTest::newRow("dict") << "{'a': 1, 'b': [1, 2.5, 'x'], 'c': {'d': None, 'e': True}}" << int(QMetaType::QVariantMap);
  QTest::newRow("empty dict") << "{}" << int(QMetaType::QVariantMap);
  // True and False must not turn into 1 and 0, and the empty list nested in a list must keep its
  // depth.
  QTest::newRow("list") << "[True, False, 0, -1, 'z', [[]]]" << int(QMetaType::QVariantList);
  QTest::newRow("empty list") << "[]" << int(QMetaType::QVariantList);
  QTest::newRow("bytes") << "b'\\x00\\xff'" << int(QMetaType::QByteArray);
  // The zero character in the middle would cut the text short if it travelled as a zero-terminated
  // string.
  QTest::newRow("unicode") << "'\\u2713 \\U0001d11e \\x00 end'" << int(QMetaType::QString);
  // A Python str may hold half of a surrogate pair, which strict UTF-8 encoding refuses, so the
  // conversion cannot rely on that encoding alone.
  QTest::newRow("lone surrogate") << "'a\\udc80b'" << int(QMetaType::QString);
  QTest::newRow("int") << "7" << int(QMetaType::Int);
  // Numbers take the first type that holds them: 7 is an Int, 2**40 needs LongLong, and 2**64 - 1
  // is beyond the signed range and needs ULongLong.
  QTest::newRow("big int") << "2**40" << int(QMetaType::LongLong);
  QTest::newRow("negative big int") << "-2**40" << int(QMetaType::LongLong);
  QTest::newRow("huge unsigned") << "2**64 - 1" << int(QMetaType::ULongLong);
  QTest::newRow("float") << "3.25" << int(QMetaType::Double);
  QTest::newRow("bool") << "False" << int(QMetaType::Bool);
  // None is the invalid QVariant, whose type is UnknownType.
  QTest::newRow("None") << "None" << int(QMetaType::UnknownType);
  QTest::newRow("tuple becomes list") << "(1, 2)" << int(QMetaType::QVariantList);
  // Qt has no counterpart for a complex number, so the variant carries a reference to the Python
  // object itself.
  QTest::newRow("other objects pass through") << "complex(1, 2)" << qMetaTypeId<PythonQtObjectPtr>();
}

void PythonBridgeTest::testRoundTrip()
{
  QFETCH(QString, literal);
  QFETCH(int, variantType);
  QVariant value = this->eval(literal);
  // Checked first, so that a failed evaluation is reported with its Python error and not as a
  // puzzling type mismatch.
  QVERIFY2(!PythonQt::self()->hadError(), qPrintable(PythonQt::self()->lastError()));
  QCOMPARE(value.userType(), variantType);
  PythonQt::self()->addVariable(this->Main, "_back", value);
  // Only the tuple does not come back as it was: Qt has one list type, which returns as a Python
  // list.
  QString expected = literal == "(1, 2)" ? QString("[1, 2]") : literal;
  QCOMPARE(this->eval(QString("_back == %1 and type(_back) is type(%1)").arg(expected)).toBool(), true);
  // Fetching the variable converts it to C++ a second time, and the outcome must equal the first
  // conversion.
  QCOMPARE(PythonQt::self()->getVariable(this->Main, "_back"), value);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testQObjectPointers()
{
  PythonBridgeTestObject object;
  object.setObjectName("first");
  QObject* child = object.makeChild("inner");
  // Gives a second level below the object, so that the lookups can be told apart: children() lists
  // direct children only, while attribute access and findChild() reach the grandchild. Both
  // objects are deleted with their parent.
  QObject* grandChild = new QObject(child);
  grandChild->setObjectName("deep");
  PythonQt::self()->addObject(this->Main, "a", &object);
  PythonQt::self()->addObject(this->Main, "b", &object);
  // One wrapper per object; its class follows the Qt class.
  QCOMPARE(this->eval("a is b").toBool(), true);
  QCOMPARE(this->eval("type(a).__name__").toString(), QString("PythonBridgeTestObject"));
  QCOMPARE(this->eval("a.className()").toString(), QString("PythonBridgeTestObject"));
  QCOMPARE(this->eval("a.inherits('QObject')").toBool(), true);
  QCOMPARE(this->eval("[c.objectName for c in a.children()]").toStringList(), QStringList{ "inner" });
  QCOMPARE(this->eval("a.inner.objectName").toString(), QString("inner"));
  QCOMPARE(this->eval("a.deep.parent().objectName").toString(), QString("inner"));
  QCOMPARE(this->eval("a.findChild('deep').objectName").toString(), QString("deep"));
  QCOMPARE(this->eval("a.findChild('missing') is None").toBool(), true);
  // Object properties take wrappers and give them back.
  QVERIFY(this->execChecked("a.peer = a.inner"));
  QCOMPARE(object.Peer, child);
  // Identity and not mere equality: the property hands back the same wrapper that the child lookup
  // gives.
  QCOMPARE(this->eval("a.peer is a.inner").toBool(), true);
  QVariant asVariant = this->eval("a.inner");
  QCOMPARE(asVariant.value<QObject*>(), child);
  QVERIFY(this->execChecked("a.peer = None"));
  QCOMPARE(object.Peer, static_cast<QObject*>(nullptr));
  // Python attributes can be added to a wrapper.
  QVERIFY(this->execChecked("a.note = 'kept'"));
  // Set through a and read through b, which works because both names hold one wrapper.
  QCOMPARE(this->eval("b.note").toString(), QString("kept"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testDeletedObjectRaises()
{
  // On the heap so that it can be deleted in mid-test while Python still has a wrapper for it.
  PythonBridgeTestObject* object = new PythonBridgeTestObject;
  PythonQt::self()->addObject(this->Main, "doomed", object);
  // The method object is fetched while the object lives. Called after the deletion, it finds no
  // object in slotTarget() and has to raise a RuntimeError, as reading or writing a property does.
  QVERIFY(this->execChecked("doomedConcat = doomed.concat\n"));
  delete object;
  QVERIFY(this->execChecked("try:\n  doomed.name\n  _msg = 'no error'\nexcept RuntimeError as e:\n  _msg = str(e)\n"));
  QString message = this->eval("_msg").toString();
  QVERIFY2(message.contains("deleted") && message.contains("PythonBridgeTestObject"), qPrintable(message));
  QVERIFY(this->execChecked(
    "try:\n  doomedConcat('a', 1)\n  _msg = 'no error'\nexcept RuntimeError as e:\n  _msg = str(e)\n"));
  QVERIFY(this->eval("_msg").toString().contains("deleted"));
  QVERIFY(
    this->execChecked("try:\n  doomed.name = 'x'\n  _msg = 'no error'\nexcept RuntimeError as e:\n  _msg = str(e)\n"));
  QVERIFY(this->eval("_msg").toString().contains("deleted"));
  // These two must go on working without the object, since a script needs them to find out that it
  // is gone.
  QCOMPARE(this->eval("doomed.isDeleted()").toBool(), true);
  QVERIFY(this->eval("repr(doomed)").toString().contains("deleted"));

  // An object deleted from Python.
  QPointer<PythonBridgeTestObject> victim = new PythonBridgeTestObject;
  PythonQt::self()->addObject(this->Main, "victim", victim);
  // The deletion has to be immediate: the next check runs without a return to the event loop, so a
  // deferred deletion would still leave the pointer set.
  QVERIFY(this->execChecked("victim.delete()"));
  QVERIFY(victim.isNull());
  QVERIFY(this->execChecked("del doomed, doomedConcat, victim"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testVTKObjects()
{
  vtkNew<vtkPolyData> polyData;
  PyObject* pyPolyData = PythonQtConv::vtkObjectToPyObject(polyData);
  QVERIFY(pyPolyData);
  // PyObject_SetAttrString() takes a reference of its own; the one held here is given up further
  // down.
  PyObject_SetAttrString(this->Main, "poly", pyPolyData);
  QCOMPARE(this->eval("poly.GetClassName()").toString(), QString("vtkPolyData"));
  QVERIFY(this->execChecked("from vtkmodules.vtkCommonCore import vtkPoints\n"
                            "points = vtkPoints()\n"
                            "points.InsertNextPoint(1, 2, 3)\n"
                            "points.InsertNextPoint(4, 5, 6)\n"
                            "poly.SetPoints(points)\n"));
  // The points were added by VTK's own Python classes and are counted in C++, so both sides work
  // on one vtkPolyData and not on a copy.
  QCOMPARE(polyData->GetNumberOfPoints(), vtkIdType(2));
  QCOMPARE(PythonQtConv::pyObjectToVTKObject(pyPolyData, "vtkPolyData"), static_cast<vtkObjectBase*>(polyData));
  // A base class is accepted as well, since vtkPolyData derives from vtkDataSet. An unrelated
  // class gives null, and no Python error may stay pending after that.
  QCOMPARE(PythonQtConv::pyObjectToVTKObject(pyPolyData, "vtkDataSet"), static_cast<vtkObjectBase*>(polyData));
  QVERIFY(!PythonQtConv::pyObjectToVTKObject(pyPolyData, "vtkImageData"));
  QVERIFY(!PyErr_Occurred());
  // The same Python object comes back for the same VTK object.
  PyObject* again = PythonQtConv::vtkObjectToPyObject(polyData);
  QCOMPARE(again, pyPolyData);
  // Both calls returned a new reference to the same object, so each is released once.
  Py_DECREF(again);
  Py_DECREF(pyPolyData);
  QVERIFY(this->execChecked("del poly, points"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testPyQt()
{
  QWidget widget;
  widget.setObjectName("panel");
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  PyObject* pyWidget = PythonQt::self()->wrapQObjectAsPyQt(&widget);
  QVERIFY2(pyWidget, qPrintable(PythonQt::self()->lastError()));
  // The module keeps its own reference, which leaves the one held here to be released right after.
  PyObject_SetAttrString(this->Main, "pyqtWidget", pyWidget);
  Py_DECREF(pyWidget);
  QVERIFY(this->execChecked("from PyQt5 import QtWidgets, QtGui\n"
                            "from PyQt5 import QtCore\n"
                            "assert isinstance(pyqtWidget, QtWidgets.QWidget)\n"
                            "pyqtWidget.setWindowTitle('from PyQt')\n"));
  QCOMPARE(widget.windowTitle(), QString("from PyQt"));
  // PyQt5 objects are accepted where a QWidget* or QObject* is expected.
  QCOMPARE(this->eval("obj.widgetTitle(pyqtWidget)").toString(), QString("from PyQt"));
  // The parameter is a QObject*, so a PyQt5 widget has to pass for its base class too.
  QCOMPARE(this->eval("obj.objectNameOf(pyqtWidget)").toString(), QString("panel"));
  // And converted both ways.
  QVERIFY(this->execChecked("import PythonQt\nwrapped = PythonQt.fromPyQt(pyqtWidget)\n"
                            "assert PythonQt.toPyQt(wrapped) is pyqtWidget\n"));
  QCOMPARE(this->eval("wrapped.objectName").toString(), QString("panel"));
  // Qt's own API that is not scriptable comes through PyQt5.
  QCOMPARE(this->eval("wrapped.layout() is None").toBool(), true);
  // Qt value types travel as PyQt5 objects.
  QVERIFY(this->execChecked("obj.color = QtGui.QColor(10, 20, 30)\n"));
  QCOMPARE(object.Color, QColor(10, 20, 30));
  // green() is PyQt5's method, which shows that the value is a full QColor object.
  QCOMPARE(this->eval("isinstance(obj.color, QtGui.QColor) and obj.color.green() == 20").toBool(), true);
  QCOMPARE(this->eval("obj.colorName(QtGui.QColor('#ff0000'))").toString(), QString("#ff0000"));
  // Qt classes that are not QObjects travel as PyQt5 views.
  QCOMPARE(this->eval("obj.eventType(QtCore.QEvent(QtCore.QEvent.User))").toInt(), int(QEvent::User));
  // The handler stores the event's type and not the event: the event lives on the C++ stack, and
  // the Python view of it must not be used after its life ends.
  QVERIFY(this->execChecked("events = []\nobj.eventSeen.connect(lambda e: events.append(e.type()))\n"));
  QEvent event(QEvent::Show);
  emit object.eventSeen(&event);
  QCOMPARE(this->eval("events == [QtCore.QEvent.Show]").toBool(), true);
  // Conversion to a requested Qt value type.
  PyObject* icon =
    PyRun_String("QtGui.QIcon()", Py_eval_input, PyModule_GetDict(this->Main), PyModule_GetDict(this->Main));
  QVERIFY(icon);
  // Tells a failed conversion apart from a valid one. Below, None is refused as a QIcon: the
  // result is invalid and ok turns false.
  bool ok = false;
  QVariant iconValue = PythonQtConv::PyObjToQVariant(icon, QMetaType::QIcon, &ok);
  Py_DECREF(icon);
  QVERIFY(ok);
  QCOMPARE(iconValue.userType(), int(QMetaType::QIcon));
  QVERIFY(!PythonQtConv::PyObjToQVariant(Py_None, QMetaType::QIcon, &ok).isValid());
  QVERIFY(!ok);
  // The refused conversion may have left a Python error, which must not surface in the code run
  // next.
  PyErr_Clear();
  QVERIFY(this->execChecked("del pyqtWidget, wrapped, events"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testErrorReported()
{
  // Failing inside a function puts a frame into the traceback, and the check for 'fail' looks for
  // its name.
  this->exec("def fail():\n  raise ValueError('boom')\nfail()\n");
  QVERIFY(PythonQt::self()->hadError());
  QString error = PythonQt::self()->lastError();
  QVERIFY2(error.contains("Traceback") && error.contains("ValueError: boom") && error.contains("fail"),
    qPrintable(error));
  // The error goes to the redirected stderr as well as into lastError(), and nothing may stay
  // pending in the interpreter.
  QVERIFY(this->StdErr.contains("ValueError: boom"));
  QVERIFY(!PyErr_Occurred());
  // The interpreter goes on.
  PythonQt::self()->clearError();
  QVERIFY(this->execChecked("after = 40 + 2"));
  QCOMPARE(this->eval("after").toInt(), 42);
  // A syntax error too.
  this->exec("def (:");
  QVERIFY(PythonQt::self()->lastError().contains("SyntaxError"));
  // Code that cannot be compiled leaves the module's names as they were.
  QCOMPARE(this->eval("after").toInt(), 42);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testErrorInSignalHandler()
{
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QVERIFY(this->execChecked("def broken(text, number):\n  raise KeyError(text)\nobj.textSent.connect(broken)\n"));
  // The exception must not escape from the emit: the receiver reports it and the emission returns
  // as usual.
  emit object.textSent("missing-key", 1);
  QVERIFY(PythonQt::self()->hadError());
  QVERIFY(PythonQt::self()->lastError().contains("missing-key"));
  QVERIFY(!PyErr_Occurred());
  // Removed by the same function object, which is still bound to its name in the main module.
  QVERIFY(this->execChecked("obj.textSent.disconnect(broken)"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testSystemExit_data()
{
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");
  // The rows follow Python's own rules for exit codes: an int is taken as it is, None or nothing
  // means 0, and text means 1 with the text written to stderr.
  QTest::newRow("3") << "raise SystemExit(3)" << 3 << "";
  QTest::newRow("sys.exit()") << "import sys\nsys.exit()" << 0 << "";
  QTest::newRow("None") << "raise SystemExit(None)" << 0 << "";
  QTest::newRow("text") << "import sys\nsys.exit('bye')" << 1 << "bye";
  // The exception also has to be recognized when it comes up through a Python call.
  QTest::newRow("inside a function") << "def f():\n  raise SystemExit(7)\nf()" << 7 << "";
}

void PythonBridgeTest::testSystemExit()
{
  QFETCH(QString, code);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  PythonQt::self()->setSystemExitExceptionHandlerEnabled(true);
  // With the handler on, leaving is only announced by a signal that carries the exit code, so the
  // test process goes on.
  QSignalSpy spy(PythonQt::self(), &PythonQt::systemExitExceptionRaised);
  this->exec(code);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), exitCode);
  QVERIFY(!PythonQt::self()->hadError());
  // Each string contains the empty one, so this says something only for the row that has a
  // message.
  QVERIFY(this->StdErr.contains(message));
  QCOMPARE(this->eval("1 + 1").toInt(), 2);
}

void PythonBridgeTest::testSystemExitWithoutHandler()
{
  // Without the handler a SystemExit is an ordinary error: the process stays.
  QSignalSpy spy(PythonQt::self(), &PythonQt::systemExitExceptionRaised);
  // This relies on init() having switched the handler off again after the rows of
  // testSystemExit().
  this->exec("raise SystemExit(5)");
  QCOMPARE(spy.count(), 0);
  QVERIFY(PythonQt::self()->hadError());
  QVERIFY(PythonQt::self()->lastError().contains("SystemExit"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testEvalFile()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QString helper = dir.filePath("sibling_helper_module.py");
  // Quotes of both kinds and a space in the name: a path pasted unescaped into Python source would
  // break here.
  QString script = dir.filePath("it's a \"script\".py");
  {
    // The inner scope closes the file, so its content is on disk before Python reads it.
    QFile file(helper);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VALUE = 'from sibling'\n");
  }
  {
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are the UTF-8 form of the text, which is Python's default source encoding. The
    // import on the first line works only while the script's own folder is searched.
    file.write("import sibling_helper_module\nran_file = __file__\nsibling = sibling_helper_module.VALUE\n"
               "text = '\xc3\xa9t\xc3\xa9'\n");
  }
  QVERIFY(PythonQt::self()->evalFile(this->Main, script));
  QCOMPARE(this->eval("ran_file").toString(), QFileInfo(script).absoluteFilePath());
  QCOMPARE(this->eval("sibling").toString(), QString("from sibling"));
  QCOMPARE(this->eval("text").toString(), QString::fromUtf8("été"));
  // __file__ and the search path are as before.
  QCOMPARE(this->eval("'__file__' in globals()").toBool(), false);
  // The folder is handed over as a variable and not written into the expression, so no quoting is
  // needed.
  PythonQt::self()->addVariable(this->Main, "_folder", dir.path());
  QCOMPARE(this->eval("_folder in sys.path").toBool(), false);

  QVERIFY(!PythonQt::self()->evalFile(this->Main, dir.filePath("missing.py")));
  QVERIFY(PythonQt::self()->lastError().contains("FileNotFoundError"));
  // Python keeps imported modules in sys.modules, so the helper would outlive its temporary
  // folder.
  QVERIFY(this->execChecked("import sys\nsys.modules.pop('sibling_helper_module', None)"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testDynamicPropertiesAndDir()
{
  PythonBridgeTestObject object;
  // A property the class does not declare: it exists on this one object only.
  object.setProperty("extra", 5);
  PythonQt::self()->addObject(this->Main, "obj", &object);
  QCOMPARE(this->eval("obj.extra").toInt(), 5);
  // A dynamic property has no fixed type, so text may replace the number. setProperty() also
  // creates one that was not there before.
  QVERIFY(this->execChecked("obj.extra = 'six'\nobj.setProperty('another', [1])\n"));
  QCOMPARE(object.property("extra").toString(), QString("six"));
  QCOMPARE(object.property("another").toList(), QVariantList{ 1 });
  QStringList names = this->eval("dir(obj)").toStringList();
  // One name of each kind: a property, a method, a signal, an enumeration key, a dynamic property,
  // a function of the wrapper, and a property inherited from QObject.
  for (const char* name : { "name", "concat", "textSent", "Fast", "extra", "className", "objectName" })
  {
    QVERIFY2(names.contains(name), name);
  }
  QVariant main = PythonQt::self()->getVariable(this->Main, "__name__");
  QCOMPARE(main.toString(), QString("__main__"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testPythonObjectsPassThrough()
{
  PythonBridgeTestObject object;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // A method that returns a Python object hands it over without conversion, so the tuple stays a
  // tuple and does not become a list.
  QVERIFY(this->execChecked("import sys\npair = obj.makePair(3, 'x')\n"));
  QCOMPARE(this->eval("pair == (3, 'x')").toBool(), true);
  // The returned reference is handed on, not copied: only pair holds it.
  QCOMPARE(this->eval("sys.getrefcount(pair)").toInt(), 2);
  // The parameter receives the object as it is. The list is not turned into a tuple, and the test
  // object answers -1 for it.
  QCOMPARE(this->eval("obj.tupleSize((1, 2, 3))").toInt(), 3);
  QCOMPARE(this->eval("obj.tupleSize([1])").toInt(), -1);
  // Values without a Qt counterpart travel inside variants and come back.
  QVERIFY(this->execChecked("token = object()\nobj.anything = token\n"));
  QCOMPARE(this->eval("obj.anything is token").toBool(), true);
  // The property would otherwise keep the token alive after its name is deleted.
  QVERIFY(this->execChecked("obj.anything = None\ndel pair, token"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testRegisteredClass()
{
  QVERIFY(PythonQt::self()->registerClass(&PythonBridgeTestObject::staticMetaObject, "bridgetest"));
  // A count of living test objects. Differences are used because the value at the start is not
  // assumed to be zero.
  int before = PythonBridgeTestObject::Instances;
  // Uses three constructors: with a name and a number, without arguments, and with a parent.
  QVERIFY(this->execChecked("import bridgetest\n"
                            "made = bridgetest.PythonBridgeTestObject('made', 4)\n"
                            "plain = bridgetest.PythonBridgeTestObject()\n"
                            "child = bridgetest.PythonBridgeTestObject(plain)\n"));
  QCOMPARE(PythonBridgeTestObject::Instances, before + 3);
  QCOMPARE(this->eval("made.name == 'made' and made.count == 4").toBool(), true);
  QCOMPARE(this->eval("child.parent() is plain").toBool(), true);
  QCOMPARE(this->eval("isinstance(made, bridgetest.PythonBridgeTestObject)").toBool(), true);
  // The keys of the class's enumerations are class attributes too.
  QCOMPARE(this->eval("bridgetest.PythonBridgeTestObject.Fast").toInt(), 2);
  QCOMPARE(this->eval("bridgetest.PythonBridgeTestObject.Off == made.Off").toBool(), true);
  // Objects without a parent go with their last reference; a child stays
  // with its parent.
  QVERIFY(this->execChecked("del made\ndel child\n"));
  // Deleting both names ends only made; child belongs to plain. Of the three objects two remain,
  // and they go together when plain does.
  QCOMPARE(PythonBridgeTestObject::Instances, before + 2);
  QVERIFY(this->execChecked("del plain\n"));
  QCOMPARE(PythonBridgeTestObject::Instances, before);
  // A Python subclass: its instances are the wrappers of their objects.
  QVERIFY(this->execChecked("class Derived(bridgetest.PythonBridgeTestObject):\n"
                            "  def describe(self):\n"
                            "    return self.name + '!'\n"
                            "derived = Derived('sub', 1)\n"
                            "derived.extra = [1]\n"));
  QCOMPARE(this->eval("derived.describe()").toString(), QString("sub!"));
  QCOMPARE(PythonBridgeTestObject::Instances, before + 1);
  // The variant holds the plain QObject pointer. Handing that back to Python must find the
  // existing instance of the subclass, with the attribute that was set on it.
  QObject* derived = this->eval("derived").value<QObject*>();
  QVERIFY(derived);
  PythonQt::self()->addObject(this->Main, "again", derived);
  QCOMPARE(this->eval("again is derived and again.extra == [1]").toBool(), true);
  // The collection is forced before counting in case the wrapper is part of a reference cycle,
  // which reference counts alone would not free.
  QVERIFY(this->execChecked("del derived, again\nimport gc\ngc.collect()\n"));
  QCOMPARE(PythonBridgeTestObject::Instances, before);
  // No constructor takes three arguments.
  this->exec("bridgetest.PythonBridgeTestObject(1, 2, 3)");
  QVERIFY(PythonQt::self()->lastError().contains("TypeError"));
  // The general wrapper type stands for no Qt class, so there is nothing it could create.
  this->exec("import PythonQt\nPythonQt.QtObjectWrapper()");
  QVERIFY(PythonQt::self()->lastError().contains("cannot be created"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testStaticMethods_data()
{
  QTest::addColumn<QString>("call");
  QTest::addColumn<QString>("expected");
  // cls and derived are the class names set up by execWithStaticClasses(); obj and derivedObj are
  // objects added by the test.
  QTest::newRow("list in and out, on the class") << "cls.sortedNames(['b', 'c', 'a'])"
                                                 << "['a', 'b', 'c']";
  // The first row leaves the second argument out and this one gives it; moc registers the method
  // under both parameter lists.
  QTest::newRow("default argument given") << "cls.sortedNames(('b', 'c', 'a'), True)"
                                          << "['c', 'b', 'a']";
  // A static method must still be callable through an object.
  QTest::newRow("on an object") << "obj.sortedNames(['b', 'a'])"
                                << "['a', 'b']";
  QTest::newRow("Qt object argument") << "cls.classNameOf(derivedObj)"
                                      << "'PythonBridgeTestDerivedObject'";
  QTest::newRow("None for a Qt object") << "cls.classNameOf(None)"
                                        << "''";
  // The tuple yields the list that was passed in, so the row shows that values are written back in
  // calls without an object too.
  QTest::newRow("list the call writes into") << "(lambda values: (cls.appendZero(values), values)[1])([2.5])"
                                             << "[2.5, 0.0]";
  QTest::newRow("static slot") << "cls.twice(21)"
                               << "42";
  // The base class both declares the method and names it static, so isStatic() finds it when the
  // derived class is asked.
  QTest::newRow("inherited, on the derived class") << "derived.sortedNames(['y', 'x'])"
                                                   << "['x', 'y']";
  QTest::newRow("declared by the derived class") << "derived.tripled(5)"
                                                 << "15";
  // Reached through an object, whose meta-object counts the base class's methods before this one.
  QTest::newRow("declared by the derived class, on an object") << "derivedObj.tripled(2)"
                                                               << "6";
}

void PythonBridgeTest::testStaticMethods()
{
  QFETCH(QString, call);
  QFETCH(QString, expected);
  PythonBridgeTestObject object;
  PythonBridgeTestDerivedObject derivedObject;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  PythonQt::self()->addObject(this->Main, "derivedObj", &derivedObject);
  QVERIFY(this->execWithStaticClasses(QString("_result = %1\n_expected = %2").arg(call, expected)));
  QCOMPARE(this->eval("_result == _expected and type(_result) is type(_expected)").toBool(), true);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testNonStaticMethodOnClassRaises_data()
{
  QTest::addColumn<QString>("call");
  QTest::addColumn<QString>("message");
  // The first rows are refused in invokeStatic(), before any argument is looked at, and the
  // message names the class.
  QTest::newRow("invokable method") << "cls.concat('a', 1)"
                                    << "PythonBridgeTestObject.concat() is not a static method";
  QTest::newRow("slot") << "cls.setValue(3)"
                        << "PythonBridgeTestObject.setValue() is not a static method";
  // isStatic() excludes signals whatever the class names.
  QTest::newRow("signal") << "cls.textSent('a', 1)"
                          << "PythonBridgeTestObject.textSent() is not a static method";
  // The message speaks of QObject, so the method was found on the Python class of the declaring Qt
  // class and not on the one it was called through.
  QTest::newRow("inherited from QObject") << "cls.deleteLater()"
                                          << "QObject.deleteLater() is not a static method";
  QTest::newRow("of the derived class") << "derived.plusOne(1)"
                                        << "PythonBridgeTestDerivedObject.plusOne() is not a static method";
  // Naming a base class's method in the derived class has no effect, because isStatic() reads the
  // entry of the declaring class only.
  QTest::newRow("of the base class, named by the derived class") << "derived.concat('a', 1)"
                                                                 << "concat() is not a static method";
  // This method is static, so it passes that test and fails in the overload search instead: no
  // overload takes three arguments.
  QTest::newRow("no static overload takes the arguments") << "cls.sortedNames(['a'], True, 3)"
                                                          << "no overload of PythonBridgeTestObject.sortedNames";
}

void PythonBridgeTest::testNonStaticMethodOnClassRaises()
{
  QFETCH(QString, call);
  QFETCH(QString, message);
  PythonBridgeTestDerivedObject object;
  object.setObjectName("kept");
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // _error starts as None, so a call that wrongly succeeds leaves no text and the check for the
  // message fails.
  QVERIFY(this->execWithStaticClasses(QString("_error = None\n"
                                              "try:\n"
                                              "  %1\n"
                                              "except TypeError as error:\n"
                                              "  _error = str(error)\n")
                                        .arg(call)));
  const QString error = this->eval("_error").toString();
  QVERIFY2(error.contains(message), qPrintable(error));
  // The call did nothing; through an object the same methods still run.
  QCOMPARE(object.objectName(), QString("kept"));
  // 'a' joined with 1 is "a1": refusing a call on the class must not affect calls through an
  // object.
  QCOMPARE(this->eval("obj.concat('a', 1)").toString(), QString("a1"));
  QCOMPARE(this->eval("obj.plusOne(1)").toInt(), 2);
  QCOMPARE(this->eval("obj.sortedNames(['b', 'a'])").toStringList(), QStringList({ "a", "b" }));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testCreatedWidgetClass()
{
  PythonQtObjectPtr module;
  module.setNewRef(PyModule_New("bridgewidgets"));
  QVERIFY(!module.isNull());
  // A lambda without captures converts to the plain function pointer that registerClass() takes.
  // The cast to QWidget is valid only after the isWidgetType() test; a null parent passes and
  // gives a top-level widget.
  QObject* (*creator)(QObject*) = [](QObject* parent) -> QObject* {
    if (parent && !parent->isWidgetType())
    {
      return nullptr;
    }
    return new PythonBridgeTestWidget(static_cast<QWidget*>(parent));
  };
  const bool registered =
    PythonQt::self()->registerClass(&PythonBridgeTestWidget::staticMetaObject, module.object(), creator);
  QVERIFY(registered);
  // PyModule_New() does not list the module for import, so it is put into the main module by hand.
  PyObject_SetAttrString(this->Main.object(), "bridgewidgets", module.object());
  const int before = PythonBridgeTestWidget::Instances;
  // Without a parent, with a parent given positionally or by name, and with
  // a PyQt5 widget as parent.
  QVERIFY(this->execChecked("import PythonQt\nfrom PyQt5 import QtWidgets\n"
                            "top = bridgewidgets.PythonBridgeTestWidget()\n"
                            "inner = bridgewidgets.PythonBridgeTestWidget(top)\n"
                            "named = bridgewidgets.PythonBridgeTestWidget(parent=top)\n"
                            "pyqtParent = QtWidgets.QWidget()\n"
                            "held = bridgewidgets.PythonBridgeTestWidget(pyqtParent)\n"
                            "none = bridgewidgets.PythonBridgeTestWidget(None)\n"));
  // The five are top, inner, named, held and none.
  QCOMPARE(PythonBridgeTestWidget::Instances, before + 5);
  QCOMPARE(this->eval("inner.parent() is top and named.parent() is top").toBool(), true);
  QCOMPARE(this->eval("PythonQt.toPyQt(held).parent() is pyqtParent").toBool(), true);
  QCOMPARE(this->eval("none.parent() is None").toBool(), true);
  QCOMPARE(this->eval("type(top).__name__").toString(), QString("PythonBridgeTestWidget"));
  // PyQt5's forms of findChildren on the bridge's object.
  QCOMPARE(this->eval("len(top.findChildren(QtWidgets.QWidget))").toInt(), 2);
  QCOMPARE(this->eval("all(isinstance(w, QtWidgets.QWidget) for w in top.findChildren(QtWidgets.QWidget))").toBool(),
    true);
  QCOMPARE(this->eval("len(top.findChildren(''))").toInt(), 2);
  // A parentless object goes with its last reference, children with their
  // parent.
  QVERIFY(this->execChecked("del none\n"));
  // Of the five only none has gone, as it had neither a parent nor another reference.
  QCOMPARE(PythonBridgeTestWidget::Instances, before + 4);
  QVERIFY(this->execChecked("del inner, named\n"));
  // Deleting the names of the two children changes nothing, because top still owns them.
  QCOMPARE(PythonBridgeTestWidget::Instances, before + 4);
  QVERIFY(this->execChecked("del top\nimport gc\ngc.collect()\n"));
  // top takes its two children along, which leaves held, whose parent is the PyQt5 widget.
  QCOMPARE(PythonBridgeTestWidget::Instances, before + 1);
  QVERIFY(this->execChecked("del held, pyqtParent\ngc.collect()\n"));
  QCOMPARE(PythonBridgeTestWidget::Instances, before);

  // A Python subclass passes the parent on to the base's __init__.
  QVERIFY(this->execChecked("class Section(bridgewidgets.PythonBridgeTestWidget):\n"
                            "  def __init__(self, parent=None):\n"
                            "    super().__init__(parent)\n"
                            "    self.label = 'made in Python'\n"
                            "owner = bridgewidgets.PythonBridgeTestWidget()\n"
                            "section = Section(owner)\n"));
  // The attribute is set after the base's __init__ has returned, so it belongs to the instance
  // that now wraps the widget.
  QCOMPARE(this->eval("section.label").toString(), QString("made in Python"));
  QCOMPARE(this->eval("section.parent() is owner and isinstance(section, Section)").toBool(), true);
  QVERIFY(this->execChecked("del section, owner\ngc.collect()\n"));
  QCOMPARE(PythonBridgeTestWidget::Instances, before);

  // Wrong calls raise and make nothing.
  this->exec("bridgewidgets.PythonBridgeTestWidget(1, 2)");
  QVERIFY(PythonQt::self()->lastError().contains("at most one argument"));
  PythonQt::self()->clearError();
  this->exec("bridgewidgets.PythonBridgeTestWidget(owner=None)");
  QVERIFY(PythonQt::self()->lastError().contains("takes only its parent"));
  PythonBridgeTestObject notAWidget;
  PythonQt::self()->addObject(this->Main, "notAWidget", &notAWidget);
  PythonQt::self()->clearError();
  // The creator refuses this parent by returning null, and the bridge has to turn that into an
  // error that names the parent's class.
  this->exec("bridgewidgets.PythonBridgeTestWidget(notAWidget)");
  QVERIFY(PythonQt::self()->lastError().contains("cannot be created with a parent of class PythonBridgeTestObject"));
  PythonQt::self()->clearError();
  this->exec("bridgewidgets.PythonBridgeTestWidget('text')");
  QVERIFY(PythonQt::self()->lastError().contains("TypeError"));
  QCOMPARE(PythonBridgeTestWidget::Instances, before);
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testDeclaredClassOfPointers()
{
  PythonBridgeTestObject object;
  PythonBridgeTestWidget widget;
  // The holder returns this one widget through two methods with different declared types, and the
  // declared type decides which kind of Python object comes out.
  object.Widget = &widget;
  PythonQt::self()->addObject(this->Main, "holder", &object);
  QVERIFY(PythonQt::self()->registerClass(&PythonBridgeTestWidget::staticMetaObject, "bridgedeclared"));
  // Declared as a class registered with the bridge (the application's
  // classes are): the bridge's object of the object's class.
  QCOMPARE(this->eval("type(holder.ownWidget()).__name__").toString(), QString("PythonBridgeTestWidget"));
  QCOMPARE(this->eval("holder.ownWidget().className()").toString(), QString("PythonBridgeTestWidget"));
  // Declared as Qt's own class: the PyQt5 object, which PyQt5 calls take,
  // now that the class is known to the bridge as well.
  QVERIFY(this->execChecked("import PythonQt\nfrom PyQt5 import QtWidgets\nasQt = holder.widgetAsQWidget()\n"));
  QCOMPARE(this->eval("isinstance(asQt, QtWidgets.QWidget)").toBool(), true);
  QCOMPARE(this->eval("QtWidgets.QWidget.isWindow(asQt)").toBool(), true);
  // Both kinds of object lead back to one bridge wrapper, so identity holds across the two.
  QCOMPARE(this->eval("PythonQt.fromPyQt(asQt) is holder.ownWidget()").toBool(), true);

  // The PyQt5 object has the application class's own methods and
  // properties as well, with the bridge's conversions: a result of the
  // application's class arrives as the bridge's object (PyQt5 alone cannot
  // convert it).
  PythonBridgeTestWidget inner(&widget);
  inner.setObjectName("inner");
  QCOMPARE(this->eval("type(asQt).__name__").toString(), QString("PythonBridgeTestWidget"));
  QCOMPARE(this->eval("asQt.childWidget('inner') is holder.ownWidget().childWidget('inner')").toBool(), true);
  QCOMPARE(this->eval("asQt.childWidget('inner').objectName").toString(), QString("inner"));
  QCOMPARE(this->eval("asQt.childWidget('nothing') is None").toBool(), true);
  // The assignment must reach the C++ property and not merely add a Python attribute to the PyQt5
  // object, hence the check on the member below.
  QVERIFY(this->execChecked("asQt.label = 'set through PyQt5'\n"));
  QCOMPARE(widget.Label, QString("set through PyQt5"));
  QCOMPARE(this->eval("asQt.label").toString(), QString("set through PyQt5"));
  // PyQt5's own calls work as before, and the same object comes back.
  QVERIFY(this->execChecked("asQt.setWindowTitle('still PyQt5')\n"
                            "assert asQt.findChild(QtWidgets.QWidget, 'inner').objectName() == 'inner'\n"
                            "assert PythonQt.toPyQt(holder.ownWidget()) is asQt\n"
                            "assert holder.widgetAsQWidget() is asQt\n"));
  QCOMPARE(widget.windowTitle(), QString("still PyQt5"));
  // A wrong call raises the bridge's error, not a crash or a hang.
  this->exec("asQt.childWidget(1, 2, 3)");
  QVERIFY(!PythonQt::self()->lastError().isEmpty());
  PythonQt::self()->clearError();
  // A Qt class PyQt5 knows keeps its PyQt5 class; a widget of a Python
  // subclass keeps the class it was made with.
  QVERIFY(this->execChecked("plain = QtWidgets.QWidget()\n"
                            "assert type(PythonQt.toPyQt(PythonQt.fromPyQt(plain))) is QtWidgets.QWidget\n"
                            "class Mine(QtWidgets.QWidget):\n"
                            "    pass\n"
                            "mine = Mine()\n"
                            "assert PythonQt.toPyQt(PythonQt.fromPyQt(mine)) is mine\n"
                            "assert type(mine) is Mine\n"
                            "del plain, mine, Mine\n"));
  // A null pointer declared as the application's class is None as well.
  object.Widget = nullptr;
  QCOMPARE(this->eval("holder.ownWidget() is None").toBool(), true);
  QVERIFY(this->execChecked("del asQt, holder\n"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testCallsWithoutTheInterpreterLock()
{
  // As PyQt5 does around every call into Qt: the lock is free while native
  // code runs, and that code calls into Python through the bridge.
  PythonBridgeTestObject object;
  object.setObjectName("unlocked");
  // From here to PyEval_RestoreThread() this thread does not hold the lock, so Python may be
  // reached only through the bridge or under a guard. Results are stored and checked later, since
  // a failing QVERIFY would return with the lock still released.
  PyThreadState* saved = PyEval_SaveThread();
  const QVariant sum = PythonQt::self()->evalScript(this->Main, "40 + 2", Py_eval_input);
  PythonQt::self()->addObject(this->Main, "unlockedObject", &object);
  const QVariant name = PythonQt::self()->evalScript(this->Main, "unlockedObject.objectName", Py_eval_input);
  PythonQtObjectPtr wrapper;
  wrapper.setNewRef(PythonQt::self()->wrapQObject(&object));
  const bool wrapped = !wrapper.isNull();
  {
    // A reference dropped while the lock is free.
    PythonQtObjectPtr copy = wrapper;
    // Drops one reference here, and copy drops the other when the scope ends, both without the
    // lock held by this function. The smart pointer has to take it by itself.
    wrapper = nullptr;
  }
  const QVariant converted = [&]() {
    // Direct calls into the Python API need the guard; it is released when the lambda returns,
    // before the thread state is restored.
    PythonQtGILGuard gil;
    PyObject* value = PythonQtConv::QVariantToPyObject(QVariant(QStringList{ "a", "b" }));
    const bool isList = value && PyList_Check(value);
    Py_XDECREF(value);
    return QVariant(isList);
  }();
  // Must come before the checks and before execChecked(), and takes back the thread state saved
  // above.
  PyEval_RestoreThread(saved);
  QCOMPARE(sum.toInt(), 42);
  QCOMPARE(name.toString(), QString("unlocked"));
  QVERIFY(wrapped);
  QCOMPARE(converted.toBool(), true);
  QVERIFY(this->execChecked("del unlockedObject\n"));
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testBadContainers()
{
  PythonBridgeTestObject object;
  // Given a value first, so that the refused assignment further down can be seen to leave it
  // alone.
  object.Items = QVariantList{ 1 };
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // A list item of the wrong kind is named with its place; text is no list.
  this->exec("obj.scaledList([1, 'x'], 2)");
  QVERIFY2(PythonQt::self()->lastError().contains("item 1"), qPrintable(PythonQt::self()->lastError()));
  // A str is a sequence in Python too, so without this refusal '12' would be taken as the items
  // '1' and '2'.
  this->exec("obj.scaledList('12', 2)");
  QVERIFY2(PythonQt::self()->lastError().contains("expected a list of double"),
    qPrintable(PythonQt::self()->lastError()));
  // Items are counted from 0: the object at 0 converts and the number at 1 does not.
  this->exec("obj.namesOf([obj, 3])");
  QVERIFY2(PythonQt::self()->lastError().contains("item 1"), qPrintable(PythonQt::self()->lastError()));
  // Two values for an array of three would leave the last one unset, so the length is checked as
  // well.
  this->exec("obj.sumOfThree([1, 2])");
  QVERIFY2(PythonQt::self()->lastError().contains("expected a list of 3 double"),
    qPrintable(PythonQt::self()->lastError()));
  // 2**70 exceeds 64 bits and must be refused, not cut down to fit.
  this->exec("obj.idsPlusOne([2**70])");
  QVERIFY2(PythonQt::self()->lastError().contains("item 0"), qPrintable(PythonQt::self()->lastError()));
  // A list that holds itself is refused, not followed for ever.
  this->exec("loop = []\nloop.append(loop)\nobj.items = loop\n");
  QVERIFY2(PythonQt::self()->lastError().contains("recursion"), qPrintable(PythonQt::self()->lastError()));
  QCOMPARE(object.Items, QVariantList{ 1 });
  // A QVariantMap has text keys only. The int key is refused and not turned into '1', and the
  // property stays empty.
  this->exec("obj.options = {1: 'one'}");
  QVERIFY(PythonQt::self()->lastError().contains("keys must be str"));
  QVERIFY(object.Options.isEmpty());
  QCOMPARE(this->eval("1 + 1").toInt(), 2);
  this->exec("del loop");
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testListsOfWidgetsAndProperties()
{
  PythonBridgeTestObject object;
  PythonBridgeTestWidget widget;
  widget.setObjectName("listed");
  object.Widget = &widget;
  PythonQt::self()->addObject(this->Main, "obj", &object);
  // Qt's own widgets come back as PyQt5 objects, the application's as the
  // bridge's objects of their own class, each the widget itself.
  QVERIFY(this->execChecked("qtWidgets = obj.widgetsAsQWidgets()\n"
                            "ownWidgets = obj.ownWidgets()\n"));
  QCOMPARE(this->eval("type(qtWidgets) is list and type(qtWidgets[0]).__module__ == 'PyQt5.QtWidgets'").toBool(), true);
  // PyQt5 has objectName() as a method, while the bridge's wrapper below has it as a property, so
  // the way it is written shows which kind of object came back.
  QCOMPARE(this->eval("qtWidgets[0].objectName()").toString(), QString("listed"));
  QCOMPARE(this->eval("[type(w).__name__ for w in ownWidgets] == ['PythonBridgeTestWidget']").toBool(), true);
  QCOMPARE(this->eval("ownWidgets[0].objectName").toString(), QString("listed"));
  // A list property is written from a Python list and read back as one.
  QVERIFY(this->execChecked("obj.weights = [1, 0.5]"));
  QCOMPARE(object.Weights, (QList<double>{ 1.0, 0.5 }));
  // Changed from C++ after Python wrote it: the next read must show the new item, so the list is
  // converted afresh each time.
  object.Weights << -2.0;
  QCOMPARE(this->eval("obj.weights == [1.0, 0.5, -2.0]").toBool(), true);
  this->exec("obj.weights = ['x']");
  QVERIFY2(PythonQt::self()->lastError().contains("item 0"), qPrintable(PythonQt::self()->lastError()));
  // The refused assignment leaves all three items in place.
  QCOMPARE(object.Weights, (QList<double>{ 1.0, 0.5, -2.0 }));
  this->exec("del qtWidgets, ownWidgets");
}

//-----------------------------------------------------------------------------
void PythonBridgeTest::testPythonClassBoundToNativeObject()
{
  // A Python class made with the native object as its only argument, its
  // methods looked up and called from C++, reporting back through a
  // property of the native object.
  QVERIFY(this->execChecked("class NativeBound:\n"
                            "  def __init__(self, native):\n"
                            "    self.native = native\n"
                            "  def load(self, properties):\n"
                            "    self.native.tags = [properties['fileName'].upper()]\n"
                            "    return True\n"
                            "  def broken(self):\n"
                            "    raise RuntimeError('broken on purpose')\n"));
  // Lives on the stack, as Python does not own it; the Python instance keeps only its wrapper.
  PythonBridgeTestObject native;
  PyObject* cls = PyObject_GetAttrString(this->Main, "NativeBound");
  QVERIFY(cls);
  PyObject* wrapped = PythonQt::self()->wrapQObject(&native);
  // PyTuple_Pack() takes its own reference to the wrapper, so the one held here is still released
  // below. setNewRef() instead takes over the reference that PyObject_Call() returns.
  PyObject* args = PyTuple_Pack(1, wrapped);
  PythonQtObjectPtr instance;
  instance.setNewRef(PyObject_Call(cls, args, nullptr));
  Py_DECREF(args);
  Py_DECREF(wrapped);
  Py_DECREF(cls);
  QVERIFY(!instance.isNull());

  PythonQtObjectPtr load;
  load.setNewRef(PyObject_GetAttrString(instance, "load"));
  QVariantMap properties;
  properties["fileName"] = "scan.nrrd";
  // The outer list holds the positional arguments, so load() is called with one dict.
  PythonQtObjectPtr result = PythonQt::self()->callAndReturnPyObject(load, QVariantList{ properties });
  // True is a single object in Python, so comparing the pointers is enough.
  QCOMPARE(result.object(), Py_True);
  // The file name went in as a dict entry and came back in capitals through a property of the
  // native object, so both directions worked within one call.
  QCOMPARE(native.Tags, QStringList{ "SCAN.NRRD" });

  PythonQtObjectPtr broken;
  broken.setNewRef(PyObject_GetAttrString(instance, "broken"));
  PythonQt::self()->clearError();
  // A callable that raises gives a null result. The error is kept by the bridge and is not left
  // pending in the interpreter.
  QVERIFY(PythonQt::self()->callAndReturnPyObject(broken).isNull());
  QVERIFY(PythonQt::self()->hadError());
  QVERIFY(PythonQt::self()->lastError().contains("broken on purpose"));
  QVERIFY(!PyErr_Occurred());
  QVERIFY(!PyObject_HasAttrString(instance, "missing"));
}

// Creates the QApplication that the widget tests need and runs the test slots. The .moc file is
// included because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(PythonBridgeTest)
#include "PythonBridgeTest.moc"
