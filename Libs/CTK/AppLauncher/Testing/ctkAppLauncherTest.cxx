/*
 * Checks how launcher settings files become environment variables and path lists, and how
 * environments are saved and restored per launcher level. The settings tests write INI files into
 * a temporary folder, read them through ctkAppLauncherSettings and compare the expanded or raw
 * results. The level tests change the environment of the test process itself, so that environment
 * is state shared between tests. It is captured before the first test and put back after the last,
 * and tests that change much of it also restore it themselves.
 */
#include "ctkAppLauncherEnvironment.h"
#include "ctkAppLauncherSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// False when the file cannot be opened or not every byte was accepted. The file is closed on
// return, so the content is on disk before a test reads it.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// Writes a path group the way the extensions manager does.
void writeArray(QSettings& settings, const QString& name, const QStringList& values)
{
  // Clears the old group first, so a shorter list does not leave entries of a longer one behind.
  settings.remove(name);
  settings.beginWriteArray(name);
  for (int i = 0; i < values.size(); ++i)
  {
    // The index starts at 0 here but at 1 in the file: the first value of "Paths" is stored as
    // 1\path, the form MainSettings uses.
    settings.setArrayIndex(i);
    settings.setValue("path", values.at(i));
  }
  settings.endArray();
}

// Shared by several tests, whose expected values depend on its details. The first two entries of
// Paths name the same folder once expanded, QT_PLUGIN_PATH is announced but has no group, and
// APP_MIXED combines four kinds of placeholder. The raw string keeps the backslashes of the array
// keys as they are.
const QByteArray MainSettings = R"([General]
additionalPathVariables=PYTHONPATH, QT_PLUGIN_PATH
additionalSettingsFilePath=<APPLAUNCHER_SETTINGS_DIR>/Additional.ini
userAdditionalSettingsFilePath=<APPLAUNCHER_DIR>/example.org/<APPLAUNCHER_NAME>-1234.ini

[EnvironmentVariables]
APP_DATA=<APPLAUNCHER_DIR>/share/<APPLAUNCHER_NAME>
APP_MIXED=<env:CTK_TEST_SET>|<env:CTK_TEST_UNSET>|<UNKNOWN>|a<PATHSEP>b
APP_PLAIN=plain value

[Paths]
1\path=bin
2\path=<APPLAUNCHER_DIR>/bin
3\path=/usr/local/tools
size=3

[LibraryPaths]
1\path=lib/App-1.0
2\path=<APPLAUNCHER_SETTINGS_DIR>/../lib
size=2

[PYTHONPATH]
1\path=lib/python
2\path=<env:CTK_TEST_SET>/site
size=2
)";
} // namespace

// Qt Test runs the private slots as tests, in order of declaration. A slot ending in _data
// supplies the rows for the test of the same name, and initTestCase and cleanupTestCase run once
// around the whole set.
class ctkAppLauncherTest : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void readMainSettings();
  void rawValues();
  void extraSettingsFiles();
  void readFailures_data();
  void readFailures();
  void expandValue_data();
  void expandValue();
  void currentLevel_data();
  void currentLevel();
  void reservedNames();
  void saveEnvironment();
  void environmentByLevel();
  void updateCurrentEnvironment();

private:
  // The environment as it was before the first test changed it.
  QProcessEnvironment Original;
};

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::initTestCase()
{
  // Must come before the changes below, or cleanupTestCase would put the test variables back too.
  this->Original = QProcessEnvironment::systemEnvironment();
  // One variable surely set and one surely unset, whatever the caller's environment holds; the env
  // placeholders in the settings rely on both.
  qputenv("CTK_TEST_SET", "/from/env");
  qunsetenv("CTK_TEST_UNSET");
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::cleanupTestCase()
{
  ctkAppLauncherEnvironment::updateCurrentEnvironment(this->Original);
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::readMainSettings()
{
  QTemporaryDir home;
  QVERIFY(home.isValid());
  QDir dir(home.path());
  // The settings file lies one level below the launcher folder, so a mix-up of APPLAUNCHER_DIR and
  // APPLAUNCHER_SETTINGS_DIR would show in the results.
  QVERIFY(dir.mkpath("bin"));
  QVERIFY(writeFile(dir.filePath("bin/AppLauncherSettings.ini"), MainSettings));

  ctkAppLauncherSettings settings;
  settings.setLauncherName("App");
  settings.setLauncherDir(home.path());
  // The extra files named in MainSettings do not exist here, and reading must still succeed.
  QVERIFY2(settings.readSettings(dir.filePath("bin/AppLauncherSettings.ini")),
    qPrintable(settings.readSettingsError()));
  QVERIFY(settings.readSettingsError().isEmpty());

  const QHash<QString, QString> vars = settings.envVars();
  QCOMPARE(vars.size(), 3);
  QCOMPARE(vars.value("APP_DATA"), home.path() + "/share/App");
  // From left to right: a set variable gives its value, an unset one gives nothing, an unknown
  // placeholder stays as written, and PATHSEP becomes a colon.
  QCOMPARE(vars.value("APP_MIXED"), QString("/from/env||<UNKNOWN>|a:b"));
  QCOMPARE(vars.value("APP_PLAIN"), QString("plain value"));

  // Relative entries are taken relative to the launcher folder; repeated
  // entries are listed once.
  QCOMPARE(settings.paths(), QStringList({ home.path() + "/bin", "/usr/local/tools" }));
  // The second entry starts as <home>/bin/../lib and is expected in its shortened form,
  // <home>/lib.
  QCOMPARE(settings.libraryPaths(), QStringList({ home.path() + "/lib/App-1.0", home.path() + "/lib" }));
  // The names come from a comma-separated value, and the space after the comma is not part of the
  // name.
  QCOMPARE(settings.additionalPathsVariableNames(), QStringList({ "PYTHONPATH", "QT_PLUGIN_PATH" }));
  QCOMPARE(settings.additionalPaths("PYTHONPATH"), QStringList({ home.path() + "/lib/python", "/from/env/site" }));
  // Naming a variable without giving it a group is allowed and yields an empty list.
  QVERIFY(settings.additionalPaths("QT_PLUGIN_PATH").isEmpty());

  const QHash<QString, QStringList> pathVars = settings.pathsEnvVars();
  // The three are PATH, the library path variable and PYTHONPATH.
  QCOMPARE(QStringList(pathVars.keys()).size(), 3);
  QCOMPARE(pathVars.value("PATH"), settings.paths());
  QCOMPARE(pathVars.value(ctkAppLauncherSettings::libraryPathVariableName()), settings.libraryPaths());
  QCOMPARE(pathVars.value("PYTHONPATH"), settings.additionalPaths("PYTHONPATH"));
  // An empty list is not a variable to set.
  QVERIFY(!pathVars.contains("QT_PLUGIN_PATH"));

  // The paths of the extra files are reported even though neither file exists.
  QCOMPARE(settings.additionalSettingsFilePath(), dir.filePath("bin/Additional.ini"));
  QCOMPARE(settings.userAdditionalSettingsFilePath(), home.path() + "/example.org/App-1234.ini");
  // These two values are those of Linux, so this test as written expects to run there.
  QCOMPARE(ctkAppLauncherSettings::pathSep(), QString(":"));
  QCOMPARE(ctkAppLauncherSettings::libraryPathVariableName(), QString("LD_LIBRARY_PATH"));
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::rawValues()
{
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString file = QDir(home.path()).filePath("AppLauncherSettings.ini");
  QVERIFY(writeFile(file, MainSettings));
  ctkAppLauncherSettings settings;
  // No launcher name is set, as the raw values below keep the name placeholder unexpanded.
  settings.setLauncherDir(home.path());
  QVERIFY(settings.readSettings(file));
  // Passing false returns the values with their placeholders instead of expanding them.
  QCOMPARE(settings.envVars(false).value("APP_DATA"), QString("<APPLAUNCHER_DIR>/share/<APPLAUNCHER_NAME>"));
  // As raw text "bin" and "<APPLAUNCHER_DIR>/bin" differ, so both stay; the expanded list in
  // readMainSettings has them merged.
  QCOMPARE(settings.paths(false), QStringList({ "bin", "<APPLAUNCHER_DIR>/bin", "/usr/local/tools" }));
  // The settings file's own folder is fixed when the file is read.
  QCOMPARE(settings.libraryPaths(false), QStringList({ "lib/App-1.0", home.path() + "/../lib" }));
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::extraSettingsFiles()
{
  QTemporaryDir home;
  QVERIFY(home.isValid());
  QDir dir(home.path());
  QVERIFY(dir.mkpath("bin"));
  QVERIFY(dir.mkpath("example.org"));
  QVERIFY(writeFile(dir.filePath("bin/AppLauncherSettings.ini"), MainSettings));
  // This file repeats "bin" to test merging across files, overrides APP_PLAIN, introduces a path
  // variable of its own, and names a further settings file that must not be followed.
  QVERIFY(writeFile(dir.filePath("bin/Additional.ini"), R"([General]
additionalPathVariables=EXTRA_PATH
additionalSettingsFilePath=/never/read.ini

[EnvironmentVariables]
APP_PLAIN=from additional
APP_EXTRA=x

[EXTRA_PATH]
1\path=extra
size=1

[Paths]
1\path=bin
2\path=additional-bin
size=2
)"));
  {
    // The user's additional settings, written as the extensions manager does.
    QSettings user(dir.filePath("example.org/App-1234.ini"), QSettings::IniFormat);
    // These values are written to disk at the latest when the QSettings object is destroyed at the
    // closing brace, which is why it has its own block: the file must be complete before
    // readSettings opens it.
    user.setValue("Modules/AdditionalPaths", QStringList{ "ext/lib/App-1.0/qt-loadable-modules" });
    // One relative and one absolute entry: the first is expected below the launcher folder, the
    // second unchanged.
    writeArray(user, "LibraryPaths", { "ext/lib/App-1.0", "/opt/ext/lib" });
    writeArray(user, "Paths", { "ext/bin" });
    writeArray(user, "PYTHONPATH", { "ext/lib/python" });
    writeArray(user, "QT_PLUGIN_PATH", { "ext/lib/QtPlugins" });
  }

  ctkAppLauncherSettings settings;
  settings.setLauncherName("App");
  settings.setLauncherDir(home.path());
  QVERIFY2(settings.readSettings(dir.filePath("bin/AppLauncherSettings.ini")),
    qPrintable(settings.readSettingsError()));
  const QString h = home.path();
  // Main file, then additional, then user: installation entries first.
  QCOMPARE(settings.paths(), QStringList({ h + "/bin", "/usr/local/tools", h + "/additional-bin", h + "/ext/bin" }));
  QCOMPARE(settings.libraryPaths(),
    QStringList({ h + "/lib/App-1.0", h + "/lib", h + "/ext/lib/App-1.0", "/opt/ext/lib" }));
  // The list is joined from the main and the user file; the additional file has no PYTHONPATH
  // group and adds nothing.
  QCOMPARE(settings.additionalPaths("PYTHONPATH"),
    QStringList({ h + "/lib/python", "/from/env/site", h + "/ext/lib/python" }));
  // The main file announces this variable and the user file alone supplies entries, so a name
  // known from one file also applies to groups in another.
  QCOMPARE(settings.additionalPaths("QT_PLUGIN_PATH"), QStringList({ h + "/ext/lib/QtPlugins" }));
  QCOMPARE(settings.additionalPaths("EXTRA_PATH"), QStringList({ h + "/extra" }));
  // Names keep the order in which the files introduce them, so EXTRA_PATH from the additional file
  // comes last.
  QCOMPARE(settings.additionalPathsVariableNames(), QStringList({ "PYTHONPATH", "QT_PLUGIN_PATH", "EXTRA_PATH" }));
  // A later file overrides a plain variable.
  QCOMPARE(settings.envVars().value("APP_PLAIN"), QString("from additional"));
  QCOMPARE(settings.envVars().value("APP_EXTRA"), QString("x"));
  // Only the main file names the extra files.
  QCOMPARE(settings.additionalSettingsFilePath(), dir.filePath("bin/Additional.ini"));

  // Reading again replaces everything; missing extra files are skipped.
  QVERIFY(QFile::remove(dir.filePath("bin/Additional.ini")));
  QVERIFY(QFile::remove(dir.filePath("example.org/App-1234.ini")));
  // The same object is used again on purpose: entries left over from the first read would show up
  // in the checks below.
  QVERIFY(settings.readSettings(dir.filePath("bin/AppLauncherSettings.ini")));
  QCOMPARE(settings.paths(), QStringList({ h + "/bin", "/usr/local/tools" }));
  QVERIFY(!settings.envVars().contains("APP_EXTRA"));
  QVERIFY(!settings.additionalPathsVariableNames().contains("EXTRA_PATH"));
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::readFailures_data()
{
  // The folder is temporary, so its path is unknown here. In the expected text %1 stands for the
  // main file and %2 for the extra file, and readFailures fills them in.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("expectedError");
  QTest::newRow("missing") << "missing"
                           << "Launcher settings file does not exist: %1";
  // A folder with the file's name exists but cannot be read as a file. This tests the second error
  // without changing permissions, which would not stop a privileged user.
  QTest::newRow("a folder") << "folder"
                            << "Launcher settings file is not readable: %1";
  QTest::newRow("unreadable extra file") << "extra"
                                         << "Launcher settings file is not readable: %2";
}

void ctkAppLauncherTest::readFailures()
{
  QFETCH(QString, kind);
  QFETCH(QString, expectedError);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  QDir dir(home.path());
  const QString file = dir.filePath("AppLauncherSettings.ini");
  const QString extra = dir.filePath("Additional.ini");
  // The "missing" kind matches neither branch, so nothing is created for it.
  if (kind == "folder")
  {
    QVERIFY(dir.mkdir("AppLauncherSettings.ini"));
  }
  else if (kind == "extra")
  {
    QVERIFY(writeFile(file, MainSettings));
    // The settings file lies directly in the temporary folder, so its placeholder for the
    // additional file leads to this path.
    QVERIFY(dir.mkdir("Additional.ini"));
  }
  ctkAppLauncherSettings settings;
  settings.setLauncherDir(home.path());
  QVERIFY(!settings.readSettings(file));
  // The message must name the file that failed, which for "extra" is not the one passed to
  // readSettings.
  QCOMPARE(settings.readSettingsError(), QString(expectedError).replace("%1", file).replace("%2", extra));
  if (kind == "extra")
  {
    // What could be read is kept.
    QCOMPARE(settings.envVars().value("APP_PLAIN"), QString("plain value"));
  }
  else
  {
    // When the main file itself cannot be read, no variables or paths are available.
    QVERIFY(settings.envVars().isEmpty());
    QVERIFY(settings.pathsEnvVars().isEmpty());
  }
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::expandValue_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("expected");
  QTest::newRow("no placeholder") << "plain"
                                  << "plain";
  QTest::newRow("dir and name") << "<APPLAUNCHER_DIR>/<APPLAUNCHER_NAME>"
                                << "/opt/app/App";
  QTest::newRow("twice") << "<APPLAUNCHER_NAME><APPLAUNCHER_NAME>"
                         << "AppApp";
  QTest::newRow("environment") << "<env:CTK_TEST_SET>/x"
                               << "/from/env/x";
  // The brackets make the empty result visible: an unset variable becomes nothing, while an
  // unknown placeholder is kept whole.
  QTest::newRow("unset environment") << "[<env:CTK_TEST_UNSET>]"
                                     << "[]";
  QTest::newRow("unknown placeholder kept") << "<NOPE>"
                                            << "<NOPE>";
  // The variable's value is itself a placeholder. It must come out as text, so the result of one
  // replacement is not expanded again.
  QTest::newRow("environment value not expanded again") << "<env:CTK_TEST_TRICKY>"
                                                        << "<APPLAUNCHER_DIR>";
  QTest::newRow("case matters") << "<applauncher_dir>"
                                << "<applauncher_dir>";
}

void ctkAppLauncherTest::expandValue()
{
  QFETCH(QString, value);
  QFETCH(QString, expected);
  qputenv("CTK_TEST_TRICKY", "<APPLAUNCHER_DIR>");
  ctkAppLauncherSettings settings;
  // No settings file is read: launcher folder, name and process environment are enough for
  // expandValue.
  settings.setLauncherDir("/opt/app");
  settings.setLauncherName("App");
  QCOMPARE(settings.expandValue(value), expected);
  qunsetenv("CTK_TEST_TRICKY");
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::currentLevel_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("expected");
  // A null string tells currentLevel to remove the variable rather than set it to an empty value.
  QTest::newRow("unset") << QString() << 0;
  QTest::newRow("two") << "2" << 2;
  // Text that is not a number and negative numbers both fall back to level 0, the same as no
  // variable.
  QTest::newRow("not a number") << "x" << 0;
  QTest::newRow("negative") << "-1" << 0;
}

void ctkAppLauncherTest::currentLevel()
{
  QFETCH(QString, value);
  QFETCH(int, expected);
  if (value.isNull())
  {
    qunsetenv("APPLAUNCHER_LEVEL");
  }
  else
  {
    // The level is read from the process environment at the time of the call, so setting the
    // variable here is enough.
    qputenv("APPLAUNCHER_LEVEL", value.toLocal8Bit());
  }
  QCOMPARE(ctkAppLauncherEnvironment::currentLevel(), expected);
  qunsetenv("APPLAUNCHER_LEVEL");
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::reservedNames()
{
  // Reserved are the level variable and names with a number after the prefix, such as
  // APPLAUNCHER_12_X. APPLAUNCHER_X_Y has no number there and passes. The order of the remaining
  // names is kept.
  QCOMPARE(ctkAppLauncherEnvironment::excludeReservedVariableNames(
             { "PATH", "APPLAUNCHER_LEVEL", "APPLAUNCHER_0_PATH", "APPLAUNCHER_12_X", "APPLAUNCHER_X_Y", "HOME" }),
    QStringList({ "PATH", "APPLAUNCHER_X_Y", "HOME" }));
  // The saved name is built from prefix, level and original name, the same form the filter above
  // removes.
  QCOMPARE(ctkAppLauncherEnvironment::savedVariableName(3, "PATH"), QString("APPLAUNCHER_3_PATH"));
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::saveEnvironment()
{
  // These environments are plain objects, so this test does not touch that of the process.
  QProcessEnvironment system;
  system.insert("PATH", "/bin");
  system.insert("EMPTY", "");
  system.insert("APPLAUNCHER_0_OLD", "kept out");
  QProcessEnvironment saved;
  // With no level variable in system, the records belong to level 0. MISSING is skipped because it
  // has no value, and APPLAUNCHER_0_OLD because it is a record already and must not be recorded
  // again.
  ctkAppLauncherEnvironment::saveEnvironment(system, { "PATH", "EMPTY", "MISSING", "APPLAUNCHER_0_OLD" }, saved);
  QCOMPARE(saved.keys(), QStringList({ "APPLAUNCHER_0_EMPTY", "APPLAUNCHER_0_PATH" }));
  QCOMPARE(saved.value("APPLAUNCHER_0_PATH"), QString("/bin"));
  // The default "unset" would be returned if the name were absent, so this shows that an empty
  // variable is saved as empty rather than dropped.
  QCOMPARE(saved.value("APPLAUNCHER_0_EMPTY", "unset"), QString());

  // The level comes from the environment passed in, so the same variables are now saved under 2.
  // The level variable itself is reserved and gets no record.
  system.insert("APPLAUNCHER_LEVEL", "2");
  QProcessEnvironment atTwo;
  ctkAppLauncherEnvironment::saveEnvironment(system, system.keys(), atTwo);
  QCOMPARE(atTwo.keys(), QStringList({ "APPLAUNCHER_2_EMPTY", "APPLAUNCHER_2_PATH" }));
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::environmentByLevel()
{
  // Put back at the end, since this test replaces and adds many variables of the process.
  const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
  qunsetenv("APPLAUNCHER_LEVEL");
  qputenv("CTK_TEST_FOO", "start");
  // Must be absent when level 0 is saved, so that the later "added" value can be told from the
  // starting state.
  qunsetenv("CTK_TEST_BAR");

  // Nothing saved yet: the current environment.
  QCOMPARE(ctkAppLauncherEnvironment::environment(0).value("CTK_TEST_FOO"), QString("start"));

  // Level 0 saved as the application does when no launcher started it.
  const QProcessEnvironment start = QProcessEnvironment::systemEnvironment();
  QProcessEnvironment records;
  ctkAppLauncherEnvironment::saveEnvironment(start, start.keys(), records);
  // saveEnvironment only fills an object; the records have to be in the process environment before
  // environment(0) can find them.
  for (const QString& name : records.keys())
  {
    qputenv(name.toLocal8Bit().constData(), records.value(name).toLocal8Bit());
  }
  // Changed after the records were made, so level 0 must show neither the new value nor the added
  // variable.
  qputenv("CTK_TEST_FOO", "changed");
  qputenv("CTK_TEST_BAR", "added");

  QProcessEnvironment level0 = ctkAppLauncherEnvironment::environment(0);
  // Equality with start also proves that the records themselves are left out of the restored
  // environment.
  QCOMPARE(level0, start);
  QCOMPARE(level0.value("CTK_TEST_FOO"), QString("start"));
  QVERIFY(!level0.contains("CTK_TEST_BAR"));
  QVERIFY(!level0.contains("APPLAUNCHER_0_CTK_TEST_FOO"));

  // A nested launcher at level 1 saved its own environment.
  qputenv("APPLAUNCHER_LEVEL", "1");
  // Just two variables are recorded for level 1. Their values differ from both level 0 and the
  // current state, so a mix-up of levels would show.
  qputenv("APPLAUNCHER_1_CTK_TEST_FOO", "changed");
  qputenv("APPLAUNCHER_1_CTK_TEST_BAR", "added");
  qputenv("CTK_TEST_FOO", "nested");
  QCOMPARE(ctkAppLauncherEnvironment::currentLevel(), 1);
  // The new records for level 1 must not change what level 0 gives.
  QCOMPARE(ctkAppLauncherEnvironment::environment(0), start);
  const QProcessEnvironment level1 = ctkAppLauncherEnvironment::environment(1);
  QCOMPARE(level1.value("CTK_TEST_FOO"), QString("changed"));
  QCOMPARE(level1.value("CTK_TEST_BAR"), QString("added"));
  // Unlike level 0, level 1 keeps its level number and the records of the level below, so that
  // from there level 0 can still be restored.
  QCOMPARE(level1.value("APPLAUNCHER_LEVEL"), QString("1"));
  QCOMPARE(level1.value("APPLAUNCHER_0_CTK_TEST_FOO"), QString("start"));
  // Holds when level 1 has no PATH; if it has one, the starting environment must have had one too.
  QVERIFY(!level1.contains("PATH") || start.contains("PATH") == level1.contains("PATH"));
  // Levels above the current one are the current environment.
  QCOMPARE(ctkAppLauncherEnvironment::environment(5), QProcessEnvironment::systemEnvironment());

  // A lower level without records: current environment and a warning.
  qputenv("APPLAUNCHER_LEVEL", "3");
  // Has to be announced before the call that warns. The test also fails if the expected warning
  // never appears.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no environment saved for level 2"));
  QCOMPARE(ctkAppLauncherEnvironment::environment(2), QProcessEnvironment::systemEnvironment());

  // Also removes the level variable and the records, which would otherwise change what later tests
  // see.
  ctkAppLauncherEnvironment::updateCurrentEnvironment(before);
}

//-----------------------------------------------------------------------------
void ctkAppLauncherTest::updateCurrentEnvironment()
{
  const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
  // Starts from a full copy, so the call below must add and remove just the variables this test
  // names.
  QProcessEnvironment wanted = before;
  wanted.insert("CTK_TEST_NEW", "value with spaces");
  wanted.insert("CTK_TEST_EMPTY", "");
  // Set after wanted was copied, so wanted does not contain it and the update has to remove it
  // from the process.
  qputenv("CTK_TEST_DOOMED", "x");
  ctkAppLauncherEnvironment::updateCurrentEnvironment(wanted);
  QCOMPARE(QProcessEnvironment::systemEnvironment(), wanted);
  // qgetenv looks the variable up directly, which shows that the change reached the real process
  // environment.
  QCOMPARE(qgetenv("CTK_TEST_NEW"), QByteArray("value with spaces"));
  QVERIFY(!qEnvironmentVariableIsSet("CTK_TEST_DOOMED"));
  // An empty value must leave the variable set rather than remove it.
  QVERIFY(qEnvironmentVariableIsSet("CTK_TEST_EMPTY"));

  // Restores the environment and at the same time checks the way back: both added variables must
  // disappear again.
  ctkAppLauncherEnvironment::updateCurrentEnvironment(before);
  QCOMPARE(QProcessEnvironment::systemEnvironment(), before);
}

// Supplies main() with a core application and no graphical interface, so the tests run without a
// display. The moc include after it is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(ctkAppLauncherTest)
#include "ctkAppLauncherTest.moc"
