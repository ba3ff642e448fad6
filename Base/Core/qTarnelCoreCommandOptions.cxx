/*
 * Declares the core command-line options on the ctkCommandLineParser base class, parses an
 * argument list and answers typed questions about the result. parse() is the entry point: it calls
 * addArguments(), stores the parser's hash in the private object, then derives the Python script
 * and the run-and-exit state from "-c" and the arguments the parser left over. Most getters look a
 * name up in that hash, so they read as false or empty until parse() has run. The names declared
 * in addArguments() and the names looked up must therefore agree letter for letter. Testing mode
 * also switches on the answers about settings and the startup resource file.
 */
#include "qTarnelCoreCommandOptions.h"

#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// Holds the parse result apart from the parser. ParsedArgs is replaced by parse(), while the three
// fields after it can also be changed from outside through the public setters.
class qTarnelCoreCommandOptionsPrivate
{
public:
  // Keyed by long option name, or by the short name where the long one is empty, as for "c".
  QHash<QString, QVariant> ParsedArgs;
  QString ExtraPythonScript;
  // How many leading unparsed arguments the extra script used up: 1 for "run.py", 2 for "-I
  // run.py", 0 when there is none. Code that passes the remaining arguments on to the script needs
  // this to know where they start.
  int ExtraPythonScriptProcessedArgumentsCount = 0;
  bool RunPythonAndExit = false;

  // A name missing from the hash yields an invalid QVariant, which converts to false here and to
  // an empty string in stringValue(). A misspelt name therefore gives no error, just the value of
  // an option that was not given.
  bool boolValue(const QString& name) const { return this->ParsedArgs.value(name).toBool(); }
  QString stringValue(const QString& name) const { return this->ParsedArgs.value(name).toString(); }
};

qTarnelCoreCommandOptions::qTarnelCoreCommandOptions()
  : Superclass(static_cast<QObject*>(nullptr))
  , d_ptr(new qTarnelCoreCommandOptionsPrivate)
{
  // The first prefix is for long names and the second for short ones, so "help" is recognised as
  // "--help" and "h" as "-h".
  this->setArgumentPrefix("--", "-");
  // The argument is the name of the option that turns settings off, so it has to stay the same as
  // the "disable-settings" name declared in addArguments().
  this->enableSettings("disable-settings");
}

qTarnelCoreCommandOptions::~qTarnelCoreCommandOptions() = default;

bool qTarnelCoreCommandOptions::parse(const QStringList& arguments)
{
  Q_D(qTarnelCoreCommandOptions);
  // addArguments() is virtual, so the options of a subclass are declared here too. This has to
  // come before parseArguments(), which would otherwise leave them among the unparsed arguments.
  this->addArguments();

  // A testing run implies disabled settings: option defaults must not come
  // from the user's settings either (the parser itself only knows
  // "--disable-settings"), so they are read from settings that are empty.
  const int endOfOptions = arguments.indexOf("--");
  // Text after a bare "--" belongs to someone else and must not switch on testing mode. For "app
  // -- --testing" the index is 1, options becomes just "app", and the testing branch is skipped.
  const QStringList options = endOfOptions < 0 ? arguments : QStringList(arguments.mid(0, endOfOptions));
  // The directory is declared before the settings object, so it is destroyed after it. QSettings
  // is thus gone before the folder that holds its file is removed.
  QScopedPointer<QTemporaryDir> emptySettingsDir;
  QScopedPointer<QSettings> emptySettings;
  QSettings* previousSettings = this->settings();
  if (options.contains("--testing"))
  {
    emptySettingsDir.reset(new QTemporaryDir);
    // No "empty.ini" exists in the new directory, so the settings object starts with no keys and
    // cannot supply a default for any option.
    emptySettings.reset(new QSettings(emptySettingsDir->filePath("empty.ini"), QSettings::IniFormat));
    this->setSettings(emptySettings.data());
  }
  bool ok = false;
  d->ParsedArgs = this->parseArguments(arguments, &ok);
  // The parser holds a plain pointer to settings that die when this method returns, so the
  // previous pointer is put back first. Doing it ahead of the check of ok covers the failure path
  // as well.
  if (emptySettings)
  {
    this->setSettings(previousSettings);
  }
  // After a failed parse the script fields and RunPythonAndExit are left as they were, although
  // ParsedArgs has already been replaced.
  if (!ok)
  {
    return false;
  }

  const QStringList unparsed = this->unparsedArguments();
  QString extraScript;
  int consumed = 0;
  // A script is recognised only at the front of the unparsed arguments. With "run.py x" the script
  // is "run.py" and one argument is consumed; with "x run.py" neither branch applies and no script
  // is set.
  if (!unparsed.isEmpty() && unparsed.at(0).endsWith(".py"))
  {
    extraScript = unparsed.at(0);
    consumed = 1;
  }
  else if (unparsed.size() >= 2 && unparsed.at(0) == "-I" && unparsed.at(1).endsWith(".py"))
  {
    extraScript = unparsed.at(1);
    consumed = 2;
  }
  if (!extraScript.isEmpty())
  {
    // pythonScript() reads ParsedArgs, so this test depends on the hash having been stored above.
    if (!this->pythonScript().isEmpty())
    {
      qWarning() << "Ignore script specified using '--python-script'";
    }
    d->ExtraPythonScript = extraScript;
    d->ExtraPythonScriptProcessedArgumentsCount = consumed;
    d->RunPythonAndExit = true;
  }

  // The "c" option has no long name, so its value is stored under the short one. It asks for
  // run-and-exit even when there is no extra script.
  if (!d->stringValue("c").isEmpty())
  {
    d->RunPythonAndExit = true;
  }
  return true;
}

void qTarnelCoreCommandOptions::addArguments()
{
  // The short name "-" behind the short prefix "-" spells "--", the same marker parse() searches
  // for. The final true makes the parser stop interpreting arguments at this option.
  this->addArgument("ignore-rest", "-", QVariant::Bool,
    "Ignores the rest of the labeled arguments following this flag.", QVariant(false), true);
  this->addArgument("help", "h", QVariant::Bool, "Display available command line arguments.");
  this->addArgument("testing", "", QVariant::Bool,
    "Activate testing mode. It implies --disable-settings and --ignore-tarnelrc.", QVariant(false));
  this->addArgument("disable-python", "", QVariant::Bool,
    "Disable python support. This is equivalent to build the application with Tarnel_USE_PYTHONQT=OFF.");
  this->addArgument("python-script", "", QVariant::String, "Python script to execute after tarnel loads.");
  this->addArgument("python-code", "", QVariant::String, "Python code to execute after tarnel loads.");
  // With an empty long name this option can be given only as "-c", and lookups have to use "c" as
  // the key.
  this->addArgument("", "c", QVariant::String,
    "Python code to execute after tarnel loads. By default, no modules are loaded and Tarnel exits afterward.");
  this->addArgument("ignore-tarnelrc", "", QVariant::Bool, "Do not load the application startup resource file.");
  this->addArgument("additional-module-path", "", QVariant::String,
    "Additional module path to consider when searching for modules to load.");
  this->addArgument("additional-module-paths", "", QVariant::StringList,
    "List of additional module path to consider when searching for modules to load.");
  // Declared as one string rather than a list; modulesToIgnore() does the splitting at commas.
  this->addArgument("modules-to-ignore", "", QVariant::String,
    "Comma separated list of modules that should *NOT* be loaded.");
  this->addArgument("disable-modules", "", QVariant::Bool, "Disable the loading of any Modules.");
  this->addArgument("disable-builtin-modules", "", QVariant::Bool, "Disable the loading of builtin Modules.");
  this->addArgument("disable-cli-modules", "", QVariant::Bool, "Disable the loading of any Command Line Modules.");
  this->addArgument("disable-builtin-cli-modules", "", QVariant::Bool,
    "Disable the loading of builtin Command Line Modules.");
  this->addArgument("disable-loadable-modules", "", QVariant::Bool, "Disable the loading of any Loadable Modules.");
  this->addArgument("disable-builtin-loadable-modules", "", QVariant::Bool,
    "Disable the loading of builtin Loadable Modules.");
  this->addArgument("disable-scripted-loadable-modules", "", QVariant::Bool,
    "Disable the loading of any Scripted Loadable Modules.");
  this->addArgument("disable-builtin-scripted-loadable-modules", "", QVariant::Bool,
    "Disable the loading of builtinScripted Loadable Modules.");
  this->addArgument("version", "", QVariant::Bool, "Display version information and exits.");
  this->addArgument("program-path", "", QVariant::Bool, "Display application program path and exits.");
  this->addArgument("home", "", QVariant::Bool, "Display home path and exits.");
  this->addArgument("settings-path", "", QVariant::Bool, "Display settings path and exits.");
  this->addArgument("temporary-path", "", QVariant::Bool, "Display temporary path and exits.");
  this->addArgument("application-information", "", QVariant::Bool, "Display application information in the terminal.");
  this->addArgument("verbose-module-discovery", "", QVariant::Bool,
    "Enable verbose output during module discovery process.");
  this->addArgument("disable-settings", "", QVariant::Bool,
    "Start application ignoring user settings and using new temporary settings.");
  this->addArgument("keep-temporary-settings", "", QVariant::Bool,
    "Indicate whether temporary settings should be maintained.");
  this->addArgument("disable-message-handlers", "", QVariant::Bool,
    "Start application disabling the 'terminal' message handlers.");
  this->addArgument("disable-terminal-outputs", "", QVariant::Bool,
    "Start application disabling stdout/stderr outputs and capturing outputs only using the error log.");
}

bool qTarnelCoreCommandOptions::displayMessageAndExit() const
{
  return this->displayHelpAndExit() || this->displayVersionAndExit() || this->displayProgramPathAndExit() ||
         this->displayHomePathAndExit() || this->displaySettingsPathAndExit() || this->displayTemporaryPathAndExit();
}

QHash<QString, QVariant> qTarnelCoreCommandOptions::parsedArgs() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->ParsedArgs;
}

bool qTarnelCoreCommandOptions::displayHelpAndExit() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->boolValue("help");
}

bool qTarnelCoreCommandOptions::ignoreRest() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->boolValue("ignore-rest");
}

bool qTarnelCoreCommandOptions::ignoreTarnelRC() const
{
  Q_D(const qTarnelCoreCommandOptions);
  // Testing mode adds no entry to ParsedArgs for the options it implies, so the implication is
  // applied in the getter. Code reading parsedArgs() directly sees the bare option value instead.
  return d->boolValue("ignore-tarnelrc") || this->isTestingEnabled();
}

bool qTarnelCoreCommandOptions::isTestingEnabled() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->boolValue("testing");
}

bool qTarnelCoreCommandOptions::isPythonDisabled() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->boolValue("disable-python");
}

QString qTarnelCoreCommandOptions::pythonScript() const
{
  Q_D(const qTarnelCoreCommandOptions);
  // Backslashes become forward slashes on Windows; on other platforms the path is returned
  // unchanged.
  return QDir::fromNativeSeparators(d->stringValue("python-script"));
}

QString qTarnelCoreCommandOptions::pythonCode() const
{
  Q_D(const qTarnelCoreCommandOptions);
  const QString code = d->stringValue("python-code");
  // The long option wins when both are given: "--python-code a -c b" returns "a". The run-and-exit
  // state does not depend on this choice, because parse() sets it from "c" alone.
  return code.isEmpty() ? d->stringValue("c") : code;
}

QString qTarnelCoreCommandOptions::extraPythonScript() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->ExtraPythonScript;
}

void qTarnelCoreCommandOptions::setExtraPythonScript(const QString& newExtraPythonScript)
{
  Q_D(qTarnelCoreCommandOptions);
  d->ExtraPythonScript = newExtraPythonScript;
}

int qTarnelCoreCommandOptions::extraPythonScriptProcessedArgumentsCount() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->ExtraPythonScriptProcessedArgumentsCount;
}

void qTarnelCoreCommandOptions::setExtraPythonScriptProcessedArgumentsCount(int count)
{
  Q_D(qTarnelCoreCommandOptions);
  d->ExtraPythonScriptProcessedArgumentsCount = count;
}

bool qTarnelCoreCommandOptions::runPythonAndExit() const
{
  Q_D(const qTarnelCoreCommandOptions);
  return d->RunPythonAndExit;
}

void qTarnelCoreCommandOptions::setRunPythonAndExit(bool value)
{
  Q_D(qTarnelCoreCommandOptions);
  d->RunPythonAndExit = value;
}

bool qTarnelCoreCommandOptions::verbose() const
{
  return !this->runPythonAndExit();
}

QStringList qTarnelCoreCommandOptions::additionalModulePaths() const
{
  Q_D(const qTarnelCoreCommandOptions);
  // The single path comes first, followed by the list in its given order, so
  // "--additional-module-path A" with a list of B and C gives A, B, C. Duplicates are kept.
  QStringList paths;
  const QString single = d->stringValue("additional-module-path");
  if (!single.isEmpty())
  {
    paths << single;
  }
  paths << d->ParsedArgs.value("additional-module-paths").toStringList();
  return paths;
}

QStringList qTarnelCoreCommandOptions::modulesToIgnore() const
{
  Q_D(const qTarnelCoreCommandOptions);
  const QString value = d->stringValue("modules-to-ignore");
  // Splitting an empty string with KeepEmptyParts would give a list holding one empty name, so the
  // empty value is answered separately with an empty list.
  if (value.isEmpty())
  {
    return QStringList();
  }
  return value.split(',', Qt::KeepEmptyParts, Qt::CaseSensitive);
}

// Generates one const getter that reports a single switch. The getters do not combine switches:
// "--disable-modules" alone leaves disableCLIModules() false, so a caller interested in both has
// to ask both. The macro expands to a complete function definition, which is why its uses take no
// semicolon.
#define qTarnelCoreCommandOptions_switch(method, name) \
  bool qTarnelCoreCommandOptions::method() const       \
  {                                                    \
    Q_D(const qTarnelCoreCommandOptions);              \
    return d->boolValue(name);                         \
  }

qTarnelCoreCommandOptions_switch(disableModules, "disable-modules")
  qTarnelCoreCommandOptions_switch(disableBuiltInModules, "disable-builtin-modules")
    qTarnelCoreCommandOptions_switch(disableCLIModules, "disable-cli-modules")
      qTarnelCoreCommandOptions_switch(disableBuiltInCLIModules, "disable-builtin-cli-modules")
        qTarnelCoreCommandOptions_switch(disableLoadableModules, "disable-loadable-modules")
          qTarnelCoreCommandOptions_switch(disableBuiltInLoadableModules, "disable-builtin-loadable-modules")
            qTarnelCoreCommandOptions_switch(disableScriptedLoadableModules, "disable-scripted-loadable-modules")
              qTarnelCoreCommandOptions_switch(disableBuiltInScriptedLoadableModules,
                "disable-builtin-scripted-loadable-modules")
                qTarnelCoreCommandOptions_switch(displayVersionAndExit, "version")
                  qTarnelCoreCommandOptions_switch(displayProgramPathAndExit, "program-path")
                    qTarnelCoreCommandOptions_switch(displayHomePathAndExit, "home")
                      qTarnelCoreCommandOptions_switch(displaySettingsPathAndExit, "settings-path")
                        qTarnelCoreCommandOptions_switch(displayTemporaryPathAndExit, "temporary-path")
                          qTarnelCoreCommandOptions_switch(displayApplicationInformation, "application-information")
                            qTarnelCoreCommandOptions_switch(verboseModuleDiscovery, "verbose-module-discovery")
                              qTarnelCoreCommandOptions_switch(keepTemporarySettings, "keep-temporary-settings")
                                qTarnelCoreCommandOptions_switch(disableMessageHandlers, "disable-message-handlers")
                                  qTarnelCoreCommandOptions_switch(disableTerminalOutputs, "disable-terminal-outputs")

                                    bool qTarnelCoreCommandOptions::settingsDisabled() const
{
  // The parser itself knows nothing of testing mode, so the two conditions are joined here, in the
  // same way as in ignoreTarnelRC().
  Q_D(const qTarnelCoreCommandOptions);
  return d->boolValue("disable-settings") || this->isTestingEnabled();
}
