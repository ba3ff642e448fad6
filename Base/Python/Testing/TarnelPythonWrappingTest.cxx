// The Python-wrapped libraries from a user script: each case runs a script of
// Data/ as --python-code in the core Python test program, started in a child
// process from a home laid out like the application's. The scripts raise on
// any mismatch, which makes the program exit with a failure.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The home is built once in initTestCase, which Qt Test runs before the other slots. Each case
// then starts a process of its own from it through run(), so cases share the files under the home
// but no interpreter state.
class TarnelPythonWrappingTester : public QObject
{
  Q_OBJECT

  QTemporaryDir Home;
  QString Program;

  struct Run
  {
    // Stays -1 when the child times out or crashes, so a check for 0 passes only after a normal
    // exit.
    int ExitCode = -1;
    QString Output;
  };
  Run run(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment());
  QString readScript(const QString& name);

private slots:
  void initTestCase();
  void testStartUpFindsPackage();
  void testScript_data();
  void testScript();
  void testScriptErrorFails();
};

//-----------------------------------------------------------------------------
void TarnelPythonWrappingTester::initTestCase()
{
  QVERIFY(this->Home.isValid());
  // bin/<program> and lib/Tarnel-X.Y/python as in the application's home;
  // the program's libraries are found through its absolute run path.
  QDir home(this->Home.path());
  QVERIFY(home.mkpath("bin"));
  QVERIFY(home.mkpath(QString(TARNEL_LIB_DIR)));
  this->Program = home.filePath("bin/" + QFileInfo(TARNEL_PYTHON_TEST_PROGRAM).fileName());
  // Copied rather than linked, so the executable's real path lies inside the temporary home and
  // not in the build tree.
  QVERIFY(QFile::copy(TARNEL_PYTHON_TEST_PROGRAM, this->Program));
  QVERIFY(QFile::link(TARNEL_PYTHON_PACKAGE_DIR, home.filePath(QString(TARNEL_LIB_DIR) + "/python")));
  QVERIFY(home.mkpath("user"));
}

//-----------------------------------------------------------------------------
TarnelPythonWrappingTester::Run TarnelPythonWrappingTester::run(const QStringList& arguments,
  const QProcessEnvironment& extra)
{
  // Home, settings, cache and temporary files all go below this folder, which keeps the
  // developer's own settings out of the run and untouched by it.
  const QString user = this->Home.filePath("user");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Nothing tells the program where its package is: no launcher settings.
  environment.remove("PYTHONPATH");
  environment.remove("TARNEL_HOME");
  environment.remove("TARNELRC");
  environment.insert("HOME", user);
  environment.insert("XDG_CONFIG_HOME", user + "/config");
  environment.insert("XDG_CACHE_HOME", user + "/cache");
  environment.insert("TMPDIR", user);
  // Lets Qt code in the child start on a machine without a display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // Applied last, so an entry of the caller replaces an inherited one or one set above.
  for (const QString& key : extra.keys())
  {
    environment.insert(key, extra.value(key));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  // Python writes tracebacks to the error stream; merging it lets the callers search a single text
  // for both prints and errors.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(this->Program, QStringList{ "--testing" } + arguments);
  Run result;
  // The limit is two minutes for each run, given in milliseconds.
  if (!process.waitForFinished(120000))
  {
    process.kill();
    // kill() only requests the end; waiting here lets the child go before the QProcess is
    // destroyed.
    process.waitForFinished();
    result.Output = "timed out\n";
  }
  else if (process.exitStatus() == QProcess::NormalExit)
  {
    // The exit code has meaning only after a normal exit; after a crash the -1 is kept.
    result.ExitCode = process.exitCode();
  }
  // Appended, so whatever a timed-out child printed follows the "timed out" line in the failure
  // message.
  result.Output += QString::fromUtf8(process.readAll());
  return result;
}

//-----------------------------------------------------------------------------
QString TarnelPythonWrappingTester::readScript(const QString& name)
{
  QFile file(QString(TARNEL_WRAPPING_TEST_DATA_DIR) + "/" + name);
  if (!file.open(QIODevice::ReadOnly))
  {
    // testScript rejects the empty text, so a missing script fails there before a process is
    // started.
    return QString();
  }
  return QString::fromUtf8(file.readAll());
}

//-----------------------------------------------------------------------------
void TarnelPythonWrappingTester::testStartUpFindsPackage()
{
  // Two dirname steps lead from the module file to the folder that has to be on sys.path:
  // <home>/lib/Tarnel-X.Y/python/tarnel/__init__.py gives <home>/lib/Tarnel-X.Y/python. Both sides
  // are resolved with realpath because that folder is a link.
  const Run result = this->run(
    { "--python-code", "import sys, os, tarnel\n"
                       "folder = os.path.dirname(os.path.dirname(tarnel.__file__))\n"
                       "assert os.path.realpath(folder) in [os.path.realpath(p) for p in sys.path], sys.path\n"
                       "assert 'vtkKSDLScene' in tarnel.__all__\n"
                       "print('package from', folder)\n" });
  QVERIFY2(result.ExitCode == 0, qPrintable(result.Output));
  QVERIFY2(!result.Output.contains("ModuleNotFoundError"), qPrintable(result.Output));
  QVERIFY2(!result.Output.contains("Traceback"), qPrintable(result.Output));
  // The folder is printed unresolved, so this shows that the package was imported through the link
  // in the home; the realpath comparison in the script would also accept the link's target.
  QVERIFY2(result.Output.contains("package from " + this->Home.path() + "/" + TARNEL_LIB_DIR + "/python"),
    qPrintable(result.Output));
}

//-----------------------------------------------------------------------------
void TarnelPythonWrappingTester::testScript_data()
{
  // The column names and types have to match the QFETCH calls in testScript, which runs once for
  // each row.
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("expected");
  QTest::newRow("volume saved as NRRD and read back") << "VolumeRoundTrip.py"
                                                      << "volume round trip ok";
  QTest::newRow("observer on a node") << "NodeObserver.py"
                                      << "observer ok";
  QTest::newRow("typed objects and SafeDownCast") << "TypedObjects.py"
                                                  << "typed objects ok";
  QTest::newRow("wrong argument types") << "WrongArguments.py"
                                        << "wrong arguments ok";
  QTest::newRow("segmentation to closed surface") << "SegmentationSurface.py"
                                                  << "segmentation surface ok";
  QTest::newRow("every class wrapped") << "EveryClass.py"
                                       << "every class ok";
  QTest::newRow("fixed-size array returns") << "ArrayReturns.py"
                                            << "array returns ok";
  QTest::newRow("module libraries") << "ModuleLibraries.py"
                                    << "module libraries ok";
  QTest::newRow("markups logic") << "MarkupsLogic.py"
                                 << "markups logic ok";
  QTest::newRow("classes imported on first use") << "ClassesOnFirstUse.py"
                                                 << "classes on first use ok";
  QTest::newRow("scene classes imported alone") << "SceneClassesAlone.py"
                                                << "scene classes alone ok";
  QTest::newRow("module selected, or an error when the selector does not list it") << "SelectModule.py"
                                                                                   << "select module ok";
}

//-----------------------------------------------------------------------------
void TarnelPythonWrappingTester::testScript()
{
  QFETCH(QString, script);
  QFETCH(QString, expected);
  const QString code = this->readScript(script);
  QVERIFY(!code.isEmpty());
  QProcessEnvironment extra;
  extra.insert("TARNEL_TEST_WRAPPED_CLASSES", TARNEL_WRAPPED_CLASSES_FILE);
  const Run result = this->run({ "--python-code", code }, extra);
  QVERIFY2(result.ExitCode == 0, qPrintable(result.Output));
  // An exit code of 0 would also come from a script that stopped early without raising, so the
  // row's phrase has to be printed too.
  QVERIFY2(result.Output.contains(expected), qPrintable(result.Output));
  // Python can print a traceback and still exit with 0, for instance for an exception it ignores
  // in a destructor.
  QVERIFY2(!result.Output.contains("Traceback"), qPrintable(result.Output));
}

//-----------------------------------------------------------------------------
void TarnelPythonWrappingTester::testScriptErrorFails()
{
  // The harness itself: a failing assertion in the script fails the run.
  const Run result =
    this->run({ "--python-code", "import tarnel\nassert tarnel.vtkKSDLScene() is None, 'expected'\n" });
  QVERIFY2(result.ExitCode != 0, qPrintable(result.Output));
  // A crash or a timeout gives a nonzero code as well (-1); the exception's name shows that the
  // script ran as far as its assertion.
  QVERIFY2(result.Output.contains("AssertionError"), qPrintable(result.Output));
}

// Creates a QCoreApplication only, so the test program itself needs no display.
QTEST_GUILESS_MAIN(TarnelPythonWrappingTester)
#include "TarnelPythonWrappingTest.moc"
