// Tests of the GUI application in child processes of the test program: what
// a run writes into its error log and log file, log-file rotation, the
// exception guard's exit status, start-up options.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
/// A child run in its own home, settings and temporary folder.
class ChildRun
{
public:
  // Lays out the folders before a test writes settings or starts the program. mkpath() makes
  // missing parents too, so one call gives home, home/bin and home/bin/Python; QFile::copy() makes
  // no folders, so the script can be copied only after that.
  ChildRun()
  {
    QDir(this->Root.path()).mkpath("home/bin/Python");
    QFile::copy(QString(TARNEL_GUI_FIXTURE_HOME) + "/bin/Python/tarnelqt.py", this->home() + "/bin/Python/tarnelqt.py");
    QDir(this->Root.path()).mkpath("tmp");
    QDir(this->Root.path()).mkpath("config/tarnel.org");
  }

  // These paths lie below the temporary folder, which is deleted with this object, so they must
  // not be used after it.
  QString root() const { return this->Root.path(); }
  QString home() const { return this->Root.filePath("home"); }
  QString temporary() const { return this->Root.filePath("tmp"); }
  QString settingsFile() const { return this->Root.filePath("config/tarnel.org/TarnelGUITest.ini"); }

  /// Runs the program; the findings are read into results().
  int run(const QString& scenario, const QStringList& arguments)
  {
    // Starts from the test program's own environment; insert() replaces a variable of the same
    // name, so the values below win over inherited ones.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", this->Root.path());
    environment.insert("XDG_CONFIG_HOME", this->Root.filePath("config"));
    environment.insert("XDG_CACHE_HOME", this->Root.filePath("cache"));
    environment.insert("TMPDIR", this->Root.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
    environment.insert("TARNEL_HOME", this->home());
    environment.insert("TARNEL_GUI_TEST_SCENARIO", scenario);
    environment.insert("TARNEL_GUI_TEST_RESULT", this->Root.filePath("result.txt"));
    // Comes last so that a test's own variable also replaces one set above.
    for (auto it = this->Environment.constBegin(); it != this->Environment.constEnd(); ++it)
    {
      environment.insert(it.key(), it.value());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TARNEL_GUI_TEST_PROGRAM, arguments);
    // False after 60 seconds and also when the program could not be started; both give -1, a
    // status no test here expects.
    if (!process.waitForFinished(60000))
    {
      process.kill();
      // Waits for the killed child to end before its QProcess is destroyed.
      process.waitForFinished();
      return -1;
    }
    this->Output = process.readAllStandardOutput();
    this->Error = process.readAllStandardError();
    // A multi-map gathers values, so without this a second run's findings would be mixed with
    // those of the first.
    this->Results.clear();
    QFile file(this->Root.filePath("result.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
      for (const QByteArray& line : file.readAll().split('\n'))
      {
        // Splits at the first equals sign, so a value may hold more of them: "entry=Debug|Python
        // console|typed_secret_value = 1234" gives the key "entry" and keeps " = 1234" in the
        // value.
        const int equal = line.indexOf('=');
        // Skips lines without a key, such as the empty piece that split() yields after a final
        // line break.
        if (equal > 0)
        {
          // A finding takes one line in the result file, with its line breaks written as a
          // backslash and an "n"; they are turned back here, so that a whole log file's content
          // can be one value.
          this->Results.insert(QString::fromUtf8(line.left(equal)),
            QString::fromUtf8(line.mid(equal + 1)).replace("\\n", "\n"));
        }
      }
    }
    // A crash gives -2, which keeps it apart from the exit codes the tests compare and from the -1
    // above.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  }

  // For a key found several times, values() gives the latest line first and value() gives that
  // latest one. An unknown key gives an empty list or string, not an error.
  QStringList values(const QString& key) const { return this->Results.values(key); }
  QString value(const QString& key) const { return this->Results.value(key); }

  QByteArray Output;
  QByteArray Error;
  /// Variables added to the program's environment.
  QMap<QString, QString> Environment;

private:
  // Lives as long as the object, so several runs of one ChildRun share home and settings file. The
  // tests of settings that carry over to the next start depend on this.
  QTemporaryDir Root;
  // A multi-map because a key such as "entry" can occur on many lines.
  QMultiMap<QString, QString> Results;
};

/// The entries "level|origin|text" whose text contains \a text.
QStringList entriesWith(const ChildRun& run, const QString& text)
{
  // The search covers the whole entry, so a text can include level and origin, as "Critical|Qt|An
  // OpenGL Core Profile" does below.
  QStringList found;
  for (const QString& entry : run.values("entry"))
  {
    if (entry.contains(text))
    {
      found << entry;
    }
  }
  return found;
}

// The number is padded with zeros to three digits: logName(7) ends in "_000000_007.log".
QString logName(int number)
{
  return QString("TarnelGUITest_5.12.3_1_20240101_000000_%1.log").arg(number, 3, 10, QChar('0'));
}

// Replaces the content of an existing file but makes no folders, so the folder of the path must be
// there already.
bool touch(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("earlier run\n") > 0;
}
} // namespace

// QtTest runs the private slots as tests, in the order declared here. Each test makes its own
// ChildRun, so none depends on what another left behind.
class qTarnelApplicationProcessTest : public QObject
{
  Q_OBJECT
private slots:
  void errorLogEntries();
  void toolkitNoticesAreInformation();
  void exceptionEndsATestingRun();
  void logFileRotation();
  void logFileRotationKeepsNothing();
  void applicationInformation();
  void exitAfterStartup_data();
  void exitAfterStartup();
  void settingsTakeEffectAtNextStart();
  void attachProcessAskedThroughTheModalRunner();
};

// One run feeds all checks. Comparing a one-entry list checks level, origin and text together, and
// also fails when a message is logged a second time under another origin.
void qTarnelApplicationProcessTest::errorLogEntries()
{
  ChildRun run;
  QCOMPARE(run.run("errorlog", QStringList() << "--testing"), 0);
  // Each source gives one entry with its level and origin.
  QCOMPARE(entriesWith(run, "the VTK warning").size(), 1);
  // first() needs an entry: the size check above leaves the test when there is none.
  QVERIFY(entriesWith(run, "the VTK warning").first().startsWith("Warning|VTK|"));
  QCOMPARE(entriesWith(run, "the ITK warning"), QStringList() << "Warning|ITK|the ITK warning");
  QCOMPARE(entriesWith(run, "the Qt warning"), QStringList() << "Warning|Qt|the Qt warning");
  QCOMPARE(entriesWith(run, "the Python print"), QStringList() << "Info|Stream|the Python print");
  QCOMPARE(entriesWith(run, "the printf line"), QStringList() << "Info|FD|the printf line");
  // The typed command is logged at debug level only.
  QCOMPARE(entriesWith(run, "typed_secret_value"), QStringList() << "Debug|Python console|typed_secret_value = 1234");
  // The log file's text as the child reported it, so it can be searched after the run like any
  // other finding.
  const QString content = run.value("logFileContent");
  QVERIFY(content.contains("[WARNING][Qt] "));
  QVERIFY(content.contains("the Qt warning"));
  QVERIFY(content.contains("the ITK warning"));
  QVERIFY(content.contains("the Python print"));
  QVERIFY(content.contains("Session start time ......."));
  // The same text was found in the error log above at debug level; here it must be missing from
  // the file.
  QVERIFY(!content.contains("typed_secret_value"));
  // What was captured still reached the terminal.
  QVERIFY(run.Output.contains("the printf line"));
  QVERIFY(run.Output.contains("the Python print"));
  QVERIFY(run.Error.contains("the Qt warning"));
}

void qTarnelApplicationProcessTest::toolkitNoticesAreInformation()
{
  ChildRun run;
  // The user's own flags for the web engine are kept.
  run.Environment.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--user-flag");
  QCOMPARE(run.run("notices", QStringList() << "--testing"), 0);
  // The web engine's notice that it makes its own OpenGL contexts is
  // information: the error log's indicator stays for faults.
  QCOMPARE(entriesWith(run, "Falling back to a non-Core profile"),
    QStringList() << "Info|Qt|An OpenGL Core Profile was requested, but it is not supported on the current platform. "
                     "Falling back to a non-Core profile. Note that this might cause rendering issues.");
  // Other messages keep their level, also those with the notice's words.
  QCOMPARE(entriesWith(run, "Failed: An OpenGL Core Profile"),
    QStringList() << "Warning|Qt|Failed: An OpenGL Core Profile was requested, but it is not supported on the current "
                     "platform.");
  // Compares just the number of entries; the level is part of the searched text, so an entry
  // lowered to "Info" would not be counted.
  QCOMPARE(entriesWith(run, "Critical|Qt|An OpenGL Core Profile").size(), 1);
  QCOMPARE(entriesWith(run, "the Qt warning"), QStringList() << "Warning|Qt|the Qt warning");
  // Compared whole, so a flag added before or after the user's own would fail here too.
  QCOMPARE(run.value("chromiumFlags"), QString("--user-flag"));
}

void qTarnelApplicationProcessTest::exceptionEndsATestingRun()
{
  ChildRun run;
  // Status 1 has to come from a normal exit: a run ended by the exception itself would give -2.
  QCOMPARE(run.run("exception", QStringList() << "--testing"), 1);
  QCOMPARE(run.value("status"), QString("1"));
  const QStringList critical = entriesWith(run, "has caught an application error");
  QCOMPARE(critical.size(), 1);
  QVERIFY(critical.first().startsWith("Critical|Qt|"));
  QVERIFY(critical.first().contains("The application has run out of memory. Increasing swap size"));
  QVERIFY(critical.first().contains("Exception thrown in event: std::bad_alloc"));
}

// Five remembered files and a limit of three: the new log takes slot 000, earlier files 0 and 1
// move to 001 and 002, and earlier file 2 drops out and is deleted. Slots 003 and 004 lie beyond
// the limit, so their files and entries stay.
void qTarnelApplicationProcessTest::logFileRotation()
{
  ChildRun run;
  const QString tmp = QDir(run.home()).filePath("tmp");
  QDir().mkpath(tmp);
  QStringList earlier;
  for (int i = 0; i < 5; ++i)
  {
    earlier << QDir(tmp).filePath(logName(i));
    QVERIFY(touch(earlier.last()));
  }
  {
    // The inner scope matters: QSettings writes its changes to disk at the latest when destroyed,
    // and the child must find them there.
    QSettings settings(run.settingsFile(), QSettings::IniFormat);
    // The folder is inside the home, which is why the stored paths are expected to be relative
    // afterwards.
    settings.setValue("TemporaryPath", tmp);
    settings.setValue("LogFiles/NumberOfFilesToKeep", 3);
    for (int i = 0; i < 5; ++i)
    {
      settings.setValue(QString("LogFiles/%1").arg(i, 3, 10, QChar('0')), earlier.at(i));
    }
  }
  QCOMPARE(run.run("logfiles", QStringList()), 0);
  const QString current = run.value("logFile");
  QVERIFY(current.startsWith(tmp + "/TarnelGUITest_5.12.3_"));
  const QString currentName = QFileInfo(current).fileName();
  // The order counts as well: the current file first, then the earlier ones from the lowest slot
  // up.
  QCOMPARE(run.value("recent").split(","), QStringList() << current << earlier.at(0) << earlier.at(1));
  QVERIFY(QFile::exists(earlier.at(0)));
  QVERIFY(QFile::exists(earlier.at(1)));
  QVERIFY(!QFile::exists(earlier.at(2)));
  QVERIFY(QFile::exists(earlier.at(3)));
  QVERIFY(QFile::exists(earlier.at(4)));
  // Files inside the application home are stored relative to it.
  QSettings settings(run.settingsFile(), QSettings::IniFormat);
  QCOMPARE(settings.value("LogFiles/000").toString(), "tmp/" + currentName);
  QCOMPARE(settings.value("LogFiles/001").toString(), "tmp/" + logName(0));
  QCOMPARE(settings.value("LogFiles/002").toString(), "tmp/" + logName(1));
  // Still the absolute path written by the test, although the file is inside the home: entries
  // beyond the limit are not rewritten.
  QCOMPARE(settings.value("LogFiles/003").toString(), earlier.at(3));
  QCOMPARE(settings.value("LogFiles/004").toString(), earlier.at(4));
  QCOMPARE(settings.value("LogFiles/NumberOfFilesToKeep").toInt(), 3);
}

// Two runs on the same settings file: first a limit of one, where a remembered file drops out of
// the list, then a limit of zero, where the list is left alone.
void qTarnelApplicationProcessTest::logFileRotationKeepsNothing()
{
  ChildRun run;
  const QString tmp = QDir(run.home()).filePath("tmp");
  QDir().mkpath(tmp);
  const QString earlier = QDir(tmp).filePath(logName(7));
  QVERIFY(touch(earlier));
  // A remembered file that is not one of our log files is never deleted.
  const QString notALog = QDir(run.root()).filePath("precious.txt");
  QVERIFY(touch(notALog));
  {
    QSettings settings(run.settingsFile(), QSettings::IniFormat);
    settings.setValue("TemporaryPath", tmp);
    // The current log fills the single slot, so the remembered file drops out just as the deleted
    // one does in logFileRotation().
    settings.setValue("LogFiles/NumberOfFilesToKeep", 1);
    settings.setValue("LogFiles/000", notALog);
  }
  QCOMPARE(run.run("logfiles", QStringList()), 0);
  QVERIFY(QFile::exists(notALog));
  QCOMPARE(run.value("recent"), run.value("logFile"));
  QVERIFY(QFileInfo(run.value("recent")).isAbsolute());
  {
    QSettings settings(run.settingsFile(), QSettings::IniFormat);
    settings.setValue("LogFiles/NumberOfFilesToKeep", 0);
    // Replaces what the first run stored in this slot, so the second run starts with a real log
    // file name remembered.
    settings.setValue("LogFiles/000", earlier);
  }
  QCOMPARE(run.run("logfiles", QStringList()), 0);
  QCOMPARE(run.value("keep"), QString("0"));
  QCOMPARE(run.value("recent"), QString());
  QVERIFY(QFile::exists(earlier));
  // The run still logs into its own new file.
  QVERIFY(QFile::exists(run.value("logFile")));
  QSettings settings(run.settingsFile(), QSettings::IniFormat);
  // With a limit of zero the new log is not entered: the slot keeps the path exactly as written
  // above.
  QCOMPARE(settings.value("LogFiles/000").toString(), earlier);
}

void qTarnelApplicationProcessTest::applicationInformation()
{
  ChildRun run;
  QCOMPARE(run.run("information", QStringList() << "--testing"), 0);
  // Opened after the child has ended, so the content is complete.
  QFile logFile(run.value("logFile"));
  QVERIFY(logFile.open(QIODevice::ReadOnly));
  const QString content = QString::fromUtf8(logFile.readAll());
  // 26-wide titles filled with full stops.
  QVERIFY(content.contains("Session start time .......: "));
  // "Tarnel version" has 14 characters; a space and 11 full stops bring it to 26 before the colon.
  QVERIFY(content.contains("Tarnel version ...........: 5.12.3 (revision "));
  QVERIFY(content.contains("Operating system .........: "));
  QVERIFY(content.contains(" MB physical, "));
  QVERIFY(content.contains("VTK configuration ........: OpenGL2 rendering, "));
  QVERIFY(content.contains("Qt configuration .........: version 5.15"));
  QVERIFY(content.contains(", with SSL, requested OpenGL "));
  QVERIFY(content.contains("DCMTK configuration ......: version "));
  QVERIFY(content.contains("Developer mode ...........: disabled"));
  QVERIFY(content.contains("Additional module paths ..: (none)"));
  // Not on the terminal without the option.
  QVERIFY(!run.Error.contains("Session start time") && !run.Output.contains("Session start time"));
  // The second run replaces Output and Error, so the check after it cannot be met by text of the
  // first.
  QCOMPARE(run.run("information", QStringList() << "--testing"
                                                << "--application-information"),
    0);
  QVERIFY(run.Error.contains("Session start time") || run.Output.contains("Session start time"));
}

// QFETCH finds the columns by name and type, so both must match exitAfterStartup(), and each row
// must give its values in the order of the columns.
void qTarnelApplicationProcessTest::exitAfterStartup_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("pythonManager");
  // The parentheses make the arguments one list; without them each would be taken as a column of
  // its own.
  QTest::newRow("python") << (QStringList() << "--testing"
                                            << "--exit-after-startup")
                          << 0 << "yes";
  // The Python manager exists in this row, so the status of 1 comes from the raised error and not
  // from a missing Python.
  QTest::newRow("python error") << (QStringList() << "--exit-after-startup"
                                                  << "--disable-settings"
                                                  << "--python-code"
                                                  << "raise ValueError('failing start-up')")
                                << 1 << "yes";
  QTest::newRow("no python") << (QStringList() << "--testing"
                                               << "--disable-python"
                                               << "--exit-after-startup")
                             << 0 << "no";
}

// Called once for each row, with a new ChildRun each time. The status is checked twice: as the
// exit code and as the child wrote it.
void qTarnelApplicationProcessTest::exitAfterStartup()
{
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, pythonManager);
  ChildRun run;
  QCOMPARE(run.run("startup", arguments), status);
  QCOMPARE(run.value("status"), QString::number(status));
  QCOMPARE(run.value("pythonManager"), pythonManager);
}

// Four runs share one home and must keep this order: a look at the defaults, a run that changes
// settings, one that chooses the language, which is offered only after a restart, and a last look
// at the result.
void qTarnelApplicationProcessTest::settingsTakeEffectAtNextStart()
{
  ChildRun run;
  // A French translation in the home's translation folder, a folder of
  // scripted modules outside the home.
  QVERIFY(QDir().mkpath(run.home() + "/bin/translations"));
  QVERIFY(QFile::copy(QString(TARNEL_GUI_TEST_QM_DIR) + "/TarnelGUITest_fr.qm",
    run.home() + "/bin/translations/TarnelGUITest_fr.qm"));
  const QString extra = run.root() + "/extra-modules";
  QVERIFY(QDir().mkpath(extra));
  // The copy gets a new name, and "ExtraFixture" is the module name looked for in the list of
  // scripted modules.
  QVERIFY(
    QFile::copy(QString(TARNEL_GUI_TEST_DATA_DIR) + "/ScriptedModules/FixtureBase.py", extra + "/ExtraFixture.py"));
  // Set for all four runs, the first included, where the module must still be missing: the
  // variable alone does not load it.
  run.Environment.insert("TARNEL_GUI_TEST_EXTRA_MODULES", extra);

  // Before: English, the built-in font size, nothing skipped, no extra module.
  QCOMPARE(run.run("nextstart", QStringList()), 0);
  QCOMPARE(run.value("translated"), QString("Hello"));
  QCOMPARE(run.value("generalPage"), QString("no"));
  QVERIFY(!run.value("scripted").split(",").contains("ExtraFixture"));
  const QString fontSize = run.value("fontSize");
  // Makes the last check meaningful: if 17 were the size from the start, finding it at the end
  // would prove no change.
  QVERIFY(fontSize != "17");
  QCOMPARE(run.value("builtInCLIModulesSkipped"), QString("no"));

  QCOMPARE(run.run("settings", QStringList()), 0);
  // Each asks for a restart.
  QStringList restart = run.value("restart").split(",");
  QVERIFY2(restart.contains("Additional module paths"), qPrintable(run.value("restart")));
  QVERIFY(restart.contains("Enable/Disable Internationalization"));
  {
    QSettings settings(run.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value("Internationalization/Enabled").toBool(), true);
  }

  // After the restart the General page offers the languages of the
  // translation folder; French is chosen.
  QCOMPARE(run.run("language", QStringList()), 0);
  QCOMPARE(run.value("languageRowShown"), QString("yes"));
  QCOMPARE(run.value("languages"), QString("en,fr"));
  QCOMPARE(run.value("language"), QString("fr"));
  // Compared whole, unlike the list above, so the language has to be the one setting that asks for
  // a restart.
  QCOMPARE(run.value("restart"), QString("Enable/Disable languages"));
  {
    QSettings settings(run.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value("language").toString(), QString("fr"));
  }

  // The next start is in French, with the font and the extra modules.
  QCOMPARE(run.run("nextstart", QStringList()), 0);
  QCOMPARE(run.value("translated"), QString("Bonjour"));
  QCOMPARE(run.value("generalPage"), QString("yes"));
  QCOMPARE(run.value("locale"), QString("fr"));
  QCOMPARE(run.value("fontSize"), QString("17"));
  // The skip switch is the default of its command-line option.
  QCOMPARE(run.value("builtInCLIModulesSkipped"), QString("yes"));
  // The switch for loadable modules was not set, so one skip switch must not turn on the other.
  QCOMPARE(run.value("builtInLoadableModulesSkipped"), QString("no"));
  QVERIFY2(run.value("scripted").split(",").contains("ExtraFixture"), qPrintable(run.value("scripted")));
}

void qTarnelApplicationProcessTest::attachProcessAskedThroughTheModalRunner()
{
  // The core's message is shown by the windowed application, through the
  // modal runner that tests answer.
  ChildRun run;
  // A message box left without an answer would hold up the child until run() gives up after a
  // minute and returns -1.
  QCOMPARE(run.run("questions", QStringList() << "--testing"
                                              << "--attach-process"),
    0);
  const QStringList asked = run.values("asked");
  QCOMPARE(asked.size(), 1);
  // Title and text are joined by a bar, escaped here because it means "or" in a pattern. The
  // process number differs from run to run, so any digits match, while the anchors fix the rest of
  // the text.
  QVERIFY2(QRegularExpression("^Attach process\\|This message box is here to give you time to attach your debugger "
                              "to process \\[PID [0-9]+\\]$")
             .match(asked.at(0))
             .hasMatch(),
    qPrintable(asked.at(0)));
}

// The class is defined in this source file, so code elsewhere gets the test as a plain QObject
// from here. It has no parent: the caller must delete it.
QObject* newApplicationProcessTest()
{
  return new qTarnelApplicationProcessTest;
}

#include "qTarnelApplicationProcessTest.moc"
