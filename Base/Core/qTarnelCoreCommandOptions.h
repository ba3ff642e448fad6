#ifndef qTarnelCoreCommandOptions_h
#define qTarnelCoreCommandOptions_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkCommandLineParser.h>

#include <QScopedPointer>
#include <QStringList>
#include <QVariant>

class qTarnelCoreCommandOptionsPrivate;

/// \brief Command-line options of the core application.
///
/// Declares the core options on the parser (long prefix "--", short "-"),
/// parses the argument list once and answers typed queries. Options absent
/// from the command line take the user setting of the same long name unless
/// "--disable-settings" is given. Unknown arguments are kept, in order, as the
/// parser's unparsed arguments.
///
/// A subclass adds its own options by overriding addArguments(), calling this
/// class's version first.
class QTARNELBASEQTCORE_EXPORT qTarnelCoreCommandOptions : public ctkCommandLineParser
{
  Q_OBJECT
  Q_PROPERTY(bool displayHelpAndExit READ displayHelpAndExit CONSTANT)
  Q_PROPERTY(bool ignoreTarnelRC READ ignoreTarnelRC CONSTANT)
  Q_PROPERTY(QString pythonScript READ pythonScript CONSTANT)
  Q_PROPERTY(QString extraPythonScript READ extraPythonScript CONSTANT)
  Q_PROPERTY(int extraPythonScriptProcessedArgumentsCount READ extraPythonScriptProcessedArgumentsCount CONSTANT)
  Q_PROPERTY(QString pythonCode READ pythonCode CONSTANT)
  Q_PROPERTY(bool runPythonAndExit READ runPythonAndExit WRITE setRunPythonAndExit)
  Q_PROPERTY(bool disableCLIModules READ disableCLIModules CONSTANT)
  Q_PROPERTY(bool disableLoadableModules READ disableLoadableModules CONSTANT)
  Q_PROPERTY(bool disableScriptedLoadableModules READ disableScriptedLoadableModules CONSTANT)
  Q_PROPERTY(bool disableBuiltInCLIModules READ disableBuiltInCLIModules CONSTANT)
  Q_PROPERTY(bool disableBuiltInLoadableModules READ disableBuiltInLoadableModules CONSTANT)
  Q_PROPERTY(bool disableBuiltInScriptedLoadableModules READ disableBuiltInScriptedLoadableModules CONSTANT)
  Q_PROPERTY(bool displayApplicationInformation READ displayApplicationInformation CONSTANT)
  Q_PROPERTY(bool displayVersionAndExit READ displayVersionAndExit CONSTANT)
  Q_PROPERTY(bool displayProgramPathAndExit READ displayProgramPathAndExit CONSTANT)
  Q_PROPERTY(bool displayHomePathAndExit READ displayHomePathAndExit CONSTANT)
  Q_PROPERTY(bool displaySettingsPathAndExit READ displaySettingsPathAndExit CONSTANT)
  Q_PROPERTY(bool displayTemporaryPathAndExit READ displayTemporaryPathAndExit CONSTANT)
  Q_PROPERTY(bool displayMessageAndExit READ displayMessageAndExit STORED false CONSTANT)
  Q_PROPERTY(bool verboseModuleDiscovery READ verboseModuleDiscovery CONSTANT)
  Q_PROPERTY(bool disableMessageHandlers READ disableMessageHandlers CONSTANT)
  Q_PROPERTY(bool testingEnabled READ isTestingEnabled CONSTANT)
  Q_PROPERTY(bool pythonDisabled READ isPythonDisabled CONSTANT)
  Q_PROPERTY(QStringList additionalModulePaths READ additionalModulePaths CONSTANT)
  Q_PROPERTY(QStringList modulesToIgnore READ modulesToIgnore CONSTANT)

public:
  typedef ctkCommandLineParser Superclass;
  qTarnelCoreCommandOptions();
  ~qTarnelCoreCommandOptions() override;

  /// Declares the options (addArguments()) and parses \a arguments, program
  /// path first. Returns true when the parser accepted the list.
  bool parse(const QStringList& arguments);

  /// True when any of "help", "version", "program-path", "home",
  /// "settings-path" or "temporary-path" was given.
  virtual bool displayMessageAndExit() const;

  /// Copy of the parsed arguments.
  QHash<QString, QVariant> parsedArgs() const;

  bool displayHelpAndExit() const;
  bool ignoreRest() const;
  bool ignoreTarnelRC() const;
  bool isTestingEnabled() const;
  bool isPythonDisabled() const;
  QString pythonScript() const;
  QString pythonCode() const;

  QString extraPythonScript() const;
  void setExtraPythonScript(const QString& newExtraPythonScript);
  int extraPythonScriptProcessedArgumentsCount() const;
  void setExtraPythonScriptProcessedArgumentsCount(int count);
  bool runPythonAndExit() const;
  void setRunPythonAndExit(bool value);

  /// The negation of runPythonAndExit().
  bool verbose() const;

  QStringList additionalModulePaths() const;
  QStringList modulesToIgnore() const;

  bool disableModules() const;
  bool disableBuiltInModules() const;
  bool disableCLIModules() const;
  bool disableBuiltInCLIModules() const;
  bool disableLoadableModules() const;
  bool disableBuiltInLoadableModules() const;
  bool disableScriptedLoadableModules() const;
  bool disableBuiltInScriptedLoadableModules() const;

  bool displayVersionAndExit() const;
  bool displayProgramPathAndExit() const;
  bool displayHomePathAndExit() const;
  bool displaySettingsPathAndExit() const;
  bool displayTemporaryPathAndExit() const;
  bool displayApplicationInformation() const;
  bool verboseModuleDiscovery() const;

  /// "disable-settings", or true in testing mode.
  bool settingsDisabled() const;
  bool keepTemporarySettings() const;
  bool disableMessageHandlers() const;
  bool disableTerminalOutputs() const;

protected:
  /// Declares the core options. Subclasses call this first.
  virtual void addArguments();

  QScopedPointer<qTarnelCoreCommandOptionsPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreCommandOptions);
  Q_DISABLE_COPY(qTarnelCoreCommandOptions);
};

#endif
