/*
 * Checks ctkCommandLineParser: its parsing rules, defaults read from QSettings, prefixes, value
 * formats, refused declarations, deprecated options and help text. A case declares options on a
 * new parser, parses a list whose first entry is the program path, and compares the returned hash,
 * the unparsed arguments or the error text. The cases with a _data slot run once per table row.
 * Expected warnings are announced with QTest::ignoreMessage() before the call that prints them,
 * since a message announced but not printed fails the test.
 */
#include "ctkCommandLineParser.h"

#include <QSettings>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{
/// The option table used by most cases.
void declareOptions(ctkCommandLineParser& parser)
{
  // The final true makes this the option that stops parsing. Its short name "-" after the short
  // prefix "-" gives "--", so a lone "--" and "--ignore-rest" both select it.
  parser.addArgument("ignore-rest", "-", QVariant::Bool, "Ignore the rest.", QVariant(false), true);
  parser.addArgument("help", "h", QVariant::Bool, "Show help.");
  // An option with a default is in the result even when not given. Those without one, such as
  // "count" and "help", are then missing from it.
  parser.addArgument("name", "n", QVariant::String, "A name.", QVariant("anon"));
  parser.addArgument("count", "", QVariant::Int, "A number.");
  parser.addArgument("paths", "", QVariant::StringList, "Some paths.");
  // Without a long name the value is stored in the result under the short name, "c".
  parser.addArgument("", "c", QVariant::String, "Some code.");
  parser.addArgument("verbose", "", QVariant::Bool, "Talk more.");
  // An ordinary flag until settingsDefaults() passes its name to enableSettings().
  parser.addArgument("disable-settings", "", QVariant::Bool, "Ignore the settings.");
}
} // namespace

class ctkCommandLineParserTest : public QObject
{
  Q_OBJECT
private slots:
  void parse_data();
  void parse();
  void settingsDefaults_data();
  void settingsDefaults();
  void prefixes();
  void exactMatch_data();
  void exactMatch();
  void addedAndParsed();
  void refusedDeclarations();
  void deprecated();
  void helpText();
};

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::parse_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("strict");
  QTest::addColumn<bool>("expectedOk");
  QTest::addColumn<QVariantHash>("expected");
  QTest::addColumn<QStringList>("expectedUnparsed");
  QTest::addColumn<QString>("expectedError");

  // Only the two options declared with a default appear when nothing is given.
  const QVariantHash defaults{ { "ignore-rest", false }, { "name", "anon" } };
  // Starts from the defaults and replaces or adds the given keys: with({ { "name", "x" } }) yields
  // "ignore-rest" false and "name" "x".
  auto with = [&](const QVariantHash& values) {
    QVariantHash result = defaults;
    for (auto it = values.begin(); it != values.end(); ++it)
    {
      result.insert(it.key(), it.value());
    }
    return result;
  };

  QTest::newRow("nothing given: defaults only")
    << QStringList{ "prog" } << false << true << defaults << QStringList() << QString();
  // "-h" is in the first place, which is taken as the program path, so "help" stays out of the
  // result.
  QTest::newRow("program path is never parsed")
    << QStringList{ "-h" } << false << true << defaults << QStringList() << QString();
  QTest::newRow("short and long forms") << QStringList{ "prog", "-h", "--name", "x" } << false << true
                                        << with({ { "help", true }, { "name", "x" } }) << QStringList() << QString();
  QTest::newRow("short form of a string")
    << QStringList{ "prog", "-n", "y" } << false << true << with({ { "name", "y" } }) << QStringList() << QString();
  // Both spellings write to the key "name", so the later "b" replaces "a".
  QTest::newRow("last string wins") << QStringList{ "prog", "--name", "a", "-n", "b" } << false << true
                                    << with({ { "name", "b" } }) << QStringList() << QString();
  // "-1" starts with the short prefix but names no declared option, so it is accepted as the value
  // of "-c".
  QTest::newRow("value that looks like an option")
    << QStringList{ "prog", "-c", "-1" } << false << true << with({ { "c", "-1" } }) << QStringList() << QString();
  QTest::newRow("integer") << QStringList{ "prog", "--count", "42" } << false << true << with({ { "count", 42 } })
                           << QStringList() << QString();
  // The whole text has to be a number; the leading 4 of "4x" is not enough.
  QTest::newRow("integer malformed") << QStringList{ "prog", "--count", "4x" } << false << false << with({})
                                     << QStringList() << QString("Value \"4x\" of argument --count is not an integer");
  QTest::newRow("missing value") << QStringList{ "prog", "--name" } << false << false << with({}) << QStringList()
                                 << QString("Argument --name has no value");
  // Unlike "-1" above, "--verbose" is a declared option, so it is not swallowed as the name.
  QTest::newRow("value is another option") << QStringList{ "prog", "--name", "--verbose" } << false << false << with({})
                                           << QStringList() << QString("Argument --name has no value");
  // The list takes "a" and "b" and ends at "--verbose". That option is a Bool and takes no value,
  // so "rest.py" is left unparsed.
  QTest::newRow("list up to the next option")
    << QStringList{ "prog", "--paths", "a", "b", "--verbose", "rest.py" } << false << true
    << with({ { "paths", QStringList{ "a", "b" } }, { "verbose", true } }) << QStringList{ "rest.py" } << QString();
  // A list is stricter than a single value: anything that looks like an option ends it, declared
  // or not. "-x" and the "b" after it are both left unparsed.
  QTest::newRow("list stops at an unknown option")
    << QStringList{ "prog", "--paths", "a", "-x", "b" } << false << true << with({ { "paths", QStringList{ "a" } } })
    << QStringList{ "-x", "b" } << QString();
  // A repeated list option adds to the list, while a repeated string option replaces the value.
  QTest::newRow("list given twice appends")
    << QStringList{ "prog", "--paths", "a", "--paths", "b" } << false << true
    << with({ { "paths", QStringList{ "a", "b" } } }) << QStringList() << QString();
  // A list needs at least one value; an empty list is an error.
  QTest::newRow("list without value") << QStringList{ "prog", "--paths", "--verbose" } << false << false << with({})
                                      << QStringList() << QString("Argument --paths has no value");
  // "-h" is taken out from between the unknown arguments, and the three others keep their order.
  QTest::newRow("non-strict keeps unknown arguments in order")
    << QStringList{ "prog", "one", "--unknown", "-h", "two" } << false << true << with({ { "help", true } })
    << QStringList{ "one", "--unknown", "two" } << QString();
  QTest::newRow("matching is case-sensitive")
    << QStringList{ "prog", "--HELP" } << false << true << defaults << QStringList{ "--HELP" } << QString();
  // Strict mode turns an argument that would otherwise be left unparsed into an error.
  QTest::newRow("strict refuses unknown options")
    << QStringList{ "prog", "-h", "--unknown" } << true << false
    << QVariantHash{ { "help", true }, { "ignore-rest", false }, { "name", "anon" } } << QStringList()
    << QString("Unknown argument --unknown");
  QTest::newRow("strict refuses plain arguments") << QStringList{ "prog", "file.txt" } << true << false << defaults
                                                  << QStringList() << QString("Unknown argument file.txt");
  // After "--" nothing is interpreted: "--name" and "x" are passed on as they are and "name" keeps
  // its default "anon".
  QTest::newRow("lone -- stops parsing") << QStringList{ "prog", "-h", "--", "--name", "x", "script.py" } << false
                                         << true << with({ { "help", true }, { "ignore-rest", true } })
                                         << QStringList{ "--name", "x", "script.py" } << QString();
  // "--bogus" alone would fail in strict mode, but arguments after "--ignore-rest" are no longer
  // checked. "-h" does not set "help" either.
  QTest::newRow("long ignore-rest stops parsing, also in strict mode")
    << QStringList{ "prog", "--ignore-rest", "-h", "--bogus" } << true << true << with({ { "ignore-rest", true } })
    << QStringList{ "-h", "--bogus" } << QString();
  QTest::newRow("option with a short name only") << QStringList{ "prog", "-c", "print(1)" } << false << true
                                                 << with({ { "c", "print(1)" } }) << QStringList() << QString();
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::parse()
{
  QFETCH(QStringList, arguments);
  QFETCH(bool, strict);
  QFETCH(bool, expectedOk);
  QFETCH(QVariantHash, expected);
  QFETCH(QStringList, expectedUnparsed);
  QFETCH(QString, expectedError);

  ctkCommandLineParser parser;
  declareOptions(parser);
  parser.setStrictModeEnabled(strict);
  // Starts with the wrong answer, so the comparison passes only if parseArguments() really writes
  // to it.
  bool ok = !expectedOk;
  const QHash<QString, QVariant> result = parser.parseArguments(arguments, &ok);
  QCOMPARE(ok, expectedOk);
  QCOMPARE(parser.errorString(), expectedError);
  // For a failed parse only the flag and the error text are compared. The expected values and
  // unparsed arguments in those rows are not checked.
  if (expectedOk)
  {
    QCOMPARE(result, expected);
    QCOMPARE(parser.unparsedArguments(), expectedUnparsed);
  }

  // A second parse starts afresh.
  parser.parseArguments(QStringList{ "prog" }, &ok);
  // The program path alone is valid in strict mode too, so this holds for rows of both modes.
  // Errors and unparsed arguments of the first parse must not remain.
  QVERIFY(ok);
  QVERIFY(parser.unparsedArguments().isEmpty());
  QVERIFY(parser.errorString().isEmpty());
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::settingsDefaults_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("enableSettings");
  QTest::addColumn<bool>("merge");
  QTest::addColumn<QVariantHash>("expected");

  // The file holds "true" and "7" as text; the result has a bool and an int, converted to the
  // declared types. "name" takes the stored value over its declared default, "ignore-rest" keeps
  // its default, and the undeclared key "unrelated" is left out.
  const QVariantHash stored{ { "ignore-rest", false }, { "name", "stored" }, { "verbose", true }, { "count", 7 },
    { "paths", QStringList{ "s1", "s2" } } };
  // What remains when the settings are not used: the declared defaults only.
  const QVariantHash declared{ { "ignore-rest", false }, { "name", "anon" } };

  QTest::newRow("settings give the absent options") << QStringList{ "prog" } << true << true << stored;
  QTest::newRow("settings not enabled") << QStringList{ "prog" } << false << true << declared;
  // The switch turns the stored values off for this parse and is itself reported as given.
  QVariantHash disabled = declared;
  disabled.insert("disable-settings", true);
  QTest::newRow("disable-settings given") << QStringList{ "prog", "--disable-settings" } << true << true << disabled;
  // Only "name" and "count" are given on the command line; "verbose" and "paths" still come from
  // the file.
  QVariantHash overridden = stored;
  overridden.insert("name", "cli");
  overridden.insert("count", 3);
  QTest::newRow("command line wins") << QStringList{ "prog", "--name", "cli", "--count", "3" } << true << true
                                     << overridden;
  // The stored s1, s2 come first. Of the given s2, c1 the first is already there and is dropped,
  // which leaves s1, s2, c1.
  QVariantHash merged = stored;
  merged.insert("paths", QStringList{ "s1", "s2", "c1" });
  QTest::newRow("lists merged, settings first, no duplicates")
    << QStringList{ "prog", "--paths", "s2", "c1" } << true << true << merged;
  // With merging off, a list given on the command line replaces the stored one as a whole.
  QVariantHash replaced = stored;
  replaced.insert("paths", QStringList{ "c1" });
  QTest::newRow("lists replaced without merging")
    << QStringList{ "prog", "--paths", "c1" } << true << false << replaced;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::settingsDefaults()
{
  QFETCH(QStringList, arguments);
  QFETCH(bool, enableSettings);
  QFETCH(bool, merge);
  QFETCH(QVariantHash, expected);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString fileName = dir.filePath("user.ini");
  {
    // The writer is destroyed at the end of this block, which flushes the values to the file
    // before it is opened for reading.
    QSettings writer(fileName, QSettings::IniFormat);
    writer.setValue("name", "stored");
    // Written as text on purpose for the conversion: the expected values are a bool here and an
    // int for "count".
    writer.setValue("verbose", "true");
    writer.setValue("count", "7");
    writer.setValue("paths", QStringList{ "s1", "s2" });
    writer.setValue("unrelated", "x");
    // The switch that turns the settings off is never read from them.
    writer.setValue("disable-settings", true);
  }
  // Declared before the parser, which is given a pointer to it, so that it outlives the parser.
  QSettings settings(fileName, QSettings::IniFormat);
  ctkCommandLineParser parser(&settings);
  declareOptions(parser);
  if (enableSettings)
  {
    // Handing settings to the constructor is not enough: without this call they are ignored, as
    // the "settings not enabled" row shows.
    parser.enableSettings("disable-settings");
  }
  parser.mergeSettings(merge);
  QCOMPARE(parser.settingsEnabled(), enableSettings);
  bool ok = false;
  const QHash<QString, QVariant> result = parser.parseArguments(arguments, &ok);
  QVERIFY(ok);
  QCOMPARE(result, expected);
  // Values from the settings do not count as parsed.
  QCOMPARE(parser.argumentParsed("verbose"), false);
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::prefixes()
{
  ctkCommandLineParser parser;
  // The long prefix comes first, the short one second.
  parser.setArgumentPrefix("++", "+");
  parser.addArgument("name", "n", QVariant::String);
  parser.addArgument("help", "h", QVariant::Bool);
  parser.addArgument("list", "", QVariant::StringList);
  bool ok = false;
  // "++name" takes "x" and "+h" is a flag. "--name" matches no prefix here and is left unparsed.
  // "++list" collects "-a" and "b" until "+z" ends it.
  QHash<QString, QVariant> result =
    parser.parseArguments(QStringList{ "prog", "++name", "x", "+h", "--name", "++list", "-a", "b", "+z" }, &ok);
  QVERIFY(ok);
  QCOMPARE(result.value("name").toString(), QString("x"));
  QCOMPARE(result.value("help").toBool(), true);
  // "-a" is a plain value under these prefixes, "+z" looks like an option.
  QCOMPARE(result.value("list").toStringList(), QStringList({ "-a", "b" }));
  QCOMPARE(parser.unparsedArguments(), QStringList({ "--name", "+z" }));
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::exactMatch_data()
{
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("expectedOk");
  QTest::addColumn<QString>("expectedError");

  QTest::newRow("match") << QString("Lower case only") << QStringList{ "prog", "--name", "abc" } << true << QString();
  // The lower case part "abc" would match [a-z]+, but the pattern has to cover the whole value, so
  // the D makes it fail. The error text is then the message given with the pattern.
  QTest::newRow("partial match refused, own message")
    << QString("Lower case only") << QStringList{ "prog", "--name", "abcD" } << false << QString("Lower case only");
  // With no message of its own, the parser builds one that names the value and the argument.
  QTest::newRow("standard message") << QString() << QStringList{ "prog", "--name", "A" } << false
                                    << QString("Value \"A\" of argument --name does not match the expected format");
  // "a" passes and "B" fails; the error names the failing value, not the whole list.
  QTest::newRow("every list value is checked")
    << QString() << QStringList{ "prog", "--list", "a", "B" } << false
    << QString("Value \"B\" of argument --list does not match the expected format");
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::exactMatch()
{
  QFETCH(QString, message);
  QFETCH(QStringList, arguments);
  QFETCH(bool, expectedOk);
  QFETCH(QString, expectedError);

  ctkCommandLineParser parser;
  parser.addArgument("name", "", QVariant::String);
  parser.addArgument("list", "", QVariant::StringList);
  parser.addArgument("flag", "", QVariant::Bool);
  QVERIFY(parser.setExactMatchRegularExpression("name", "[a-z]+", message));
  // The option can be named with its prefix as well as without it.
  QVERIFY(parser.setExactMatchRegularExpression("--list", "[a-z]+"));
  // One announcement covers one warning, so it is repeated below. "flag" is refused because a Bool
  // takes no value to match, "nothing" because it is not declared.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setExactMatchRegularExpression failed"));
  QVERIFY(!parser.setExactMatchRegularExpression("flag", "x"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setExactMatchRegularExpression failed"));
  QVERIFY(!parser.setExactMatchRegularExpression("nothing", "x"));
  bool ok = !expectedOk;
  parser.parseArguments(arguments, &ok);
  QCOMPARE(ok, expectedOk);
  QCOMPARE(parser.errorString(), expectedError);
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::addedAndParsed()
{
  ctkCommandLineParser parser;
  declareOptions(parser);
  // An option is found by its long name, its short name, or a name with the prefix in front.
  QVERIFY(parser.argumentAdded("help"));
  QVERIFY(parser.argumentAdded("h"));
  QVERIFY(parser.argumentAdded("--help"));
  QVERIFY(parser.argumentAdded("c"));
  QVERIFY(!parser.argumentAdded("nothing"));
  // "c" has an empty long name and "count" an empty short one; an empty query must not find them.
  QVERIFY(!parser.argumentAdded(""));
  parser.parseArguments(QStringList{ "prog", "-h", "-c", "x" });
  // Parsed status belongs to the option, not the spelling: "-h" was given, and both "help" and
  // "-h" report it.
  QVERIFY(parser.argumentParsed("help"));
  QVERIFY(parser.argumentParsed("-h"));
  QVERIFY(parser.argumentParsed("c"));
  // A default value does not count as parsed.
  QVERIFY(!parser.argumentParsed("name"));
  QVERIFY(!parser.argumentParsed("nothing"));
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::refusedDeclarations()
{
  ctkCommandLineParser parser;
  // This first declaration takes the names "help" and "h", with which the next two attempts
  // collide.
  QVERIFY(parser.addArgument("help", "h", QVariant::Bool));
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("addArgument failed: option name \"help\" is already declared"));
  QVERIFY(!parser.addArgument("help", "", QVariant::Bool));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("addArgument failed: option name \"h\" is already declared"));
  // The long name "other" is free, but the short name is taken, and one clash is enough to refuse
  // the option.
  QVERIFY(!parser.addArgument("other", "h", QVariant::Bool));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("addArgument failed: an option needs a long or a short name"));
  QVERIFY(!parser.addArgument("", "", QVariant::Bool));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("addArgument failed: unsupported type"));
  // Double is refused; the options accepted in these tests are Bool, Int, String and StringList.
  QVERIFY(!parser.addArgument("ratio", "", QVariant::Double));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("addArgument failed: default value"));
  // The text "many" cannot become an Int. The refused option must leave no trace, so "count" is
  // still unknown afterwards.
  QVERIFY(!parser.addArgument("count", "", QVariant::Int, "", QVariant("many")));
  QVERIFY(!parser.argumentAdded("count"));
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::deprecated()
{
  ctkCommandLineParser parser;
  QVERIFY(parser.addArgument("new", "", QVariant::Bool, "The new one."));
  QVERIFY(parser.addDeprecatedArgument("old", "", "Use --new instead."));
  // Deprecated options are left out of the help, although they are still parsed.
  QVERIFY(!parser.helpText().contains("old"));
  // A plain string has to match the whole warning, which joins the option's name and the text
  // given at its declaration.
  QTest::ignoreMessage(QtWarningMsg, "Command line option --old is deprecated. Use --new instead.");
  bool ok = false;
  QHash<QString, QVariant> result = parser.parseArguments(QStringList{ "prog", "--old" }, &ok);
  QVERIFY(ok);
  // The value is stored under the old name, as a Bool.
  QCOMPARE(result.value("old").toBool(), true);
}

//-----------------------------------------------------------------------------
void ctkCommandLineParserTest::helpText()
{
  ctkCommandLineParser parser;
  parser.addArgument("help", "h", QVariant::Bool, "Show help.");
  parser.addArgument("", "c", QVariant::String, "Run code.");
  // Options declared from here up to endGroup() are listed under this heading.
  parser.beginGroup("Paths");
  parser.addArgument("module-path", "", QVariant::String, "A module path.", QVariant("lib"));
  parser.addArgument("paths", "", QVariant::StringList, "Paths.", QVariant(QStringList{ "a", "b" }));
  parser.endGroup();
  // Declared after the group was closed, so it is listed with the ungrouped options, above the
  // "Paths" heading.
  parser.addArgument("quiet", "q", QVariant::Bool, "Say less.", QVariant(false));

  // The widest name column is "  --module-path" (15 characters), plus two.
  QCOMPARE(parser.fieldWidth(), 17);
  // Descriptions start at column 17: "  -h, --help" has 12 characters and gets 5 spaces. A list
  // default is joined with ", ", and the false default of "quiet" is not shown.
  const QString expected = "  -h, --help     Show help.\n"
                           "  -c             Run code.\n"
                           "  -q, --quiet    Say less.\n"
                           "\n"
                           "Paths\n"
                           "  --module-path  A module path. (default: lib)\n"
                           "  --paths        Paths. (default: a, b)\n";
  QCOMPARE(parser.helpText(), expected);
  // The argument replaces the padding character, so the same 5 places are filled with dots.
  QVERIFY(parser.helpText('.').startsWith("  -h, --help.....Show help.\n"));
}

// Gives callers access to the test class, which is defined only in this source file. The object
// has no parent, so the caller owns it.
QObject* newCommandLineParserTest()
{
  return new ctkCommandLineParserTest;
}

#include "ctkCommandLineParserTest.moc"
