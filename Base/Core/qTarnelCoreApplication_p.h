#ifndef qTarnelCoreApplication_p_h
#define qTarnelCoreApplication_p_h

// Private part of the core application. Not part of the public interface:
// the GUI application derives its private part from this class.

#include "qTarnelCoreApplication.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QLocale>
#include <QMultiMap>
#include <QPointer>
#include <QProcessEnvironment>
#include <QScopedPointer>
#include <QSet>
#include <QSettings>
#include <QSharedPointer>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class QTimer;
class vtkDataIOManagerLogic;
class vtkKSDLRemoteDataIOLogic;

class QTARNELBASEQTCORE_EXPORT qTarnelCoreApplicationPrivate
{
  Q_DECLARE_PUBLIC(qTarnelCoreApplication);

protected:
  qTarnelCoreApplication* q_ptr;

public:
  typedef qTarnelCoreApplicationPrivate Self;

  qTarnelCoreApplicationPrivate(qTarnelCoreApplication& object, qTarnelCoreCommandOptions* coreCommandOptions,
    qTarnelCoreIOManager* coreIOManager);
  virtual ~qTarnelCoreApplicationPrivate();

  virtual void initializeEnvironmentFromLauncher();
  virtual void init();
  virtual void initDataIO();
  // Steps of init.
  void initApplicationLogic();
  void updateExtensionsAtStartup();
  virtual QSettings* newSettings();

  /// Runs the parser over the arguments; ends the process on failure.
  void parseArguments();
  /// Without a Python manager, the scripts and code given on the command line
  /// cannot run: says so, and ends a run that was to exit after them with
  /// failure (testing, "-c").
  void reportScriptingUnavailable();
  QSettings* instantiateSettings(bool useTemporarySettings);
  /// The settings folder of this run alone ("<temporary folder>/<application
  /// name>-settings-<host>-<pid>"), made on first use and removed when the
  /// process ends; those that ended processes left are removed first. Empty
  /// when it cannot be made.
  QString runSettingsFolder();
  /// Keeps a copy of the file of \a settings as "<file>.bad", with a
  /// warning, when the file could not be read: the next write replaces it
  /// with what could be read of it.
  static void keepDamagedSettingsFile(QSettings* settings);
  /// Looks at the settings file \a fileName before it is first read
  /// (qTarnelSettingsFileCheck): a file that must not be read is damaged and
  /// moved aside as "<file>.bad", with a warning, so that the settings start
  /// from the defaults. False when it cannot be moved aside (the settings
  /// must then be read from elsewhere). Each file is looked at once.
  bool screenSettingsFile(const QString& fileName);
  /// screenSettingsFile for the files that settings of the user's scope read
  /// (the application's and the organization's); false when one of them
  /// cannot be moved aside.
  bool screenUserSettingsFiles();
  /// Why the settings files cannot be written (a folder that cannot be made
  /// or written, a read-only file, a full disk), one text each; empty when
  /// they can.
  QStringList settingsWriteProblems();
  /// Why the settings cannot be saved: found once, at start, and reported
  /// then.
  void checkSettingsWritable();
  /// Removes the partial settings files ("<file>.<six letters or digits>",
  /// the name Qt's settings write under before renaming) that runs killed
  /// while writing left beside the settings files. Taken under the lock
  /// every settings write holds: no write in progress loses its file.
  void removeSettingsWriteLeftovers();
  /// Writes the settings out at exit and, when that fails and start-up did
  /// not tell already, says that the changes of this session are lost (in
  /// the log and on the terminal). Done once.
  void checkSettingsSavedAtExit();
  /// Copies the default settings' keys that the user and revision settings lack.
  void propagateDefaultSettings();
  /// Ends the process at once, without unwinding.
  void quickExit(int status);

  QString discoverTarnelHomeDirectory();
  QString discoverTarnelBinDirectory();
  void setPythonOsEnviron(const QString& key, const QString& value);
  void updateEnvironmentVariable(const QString& key);
  bool isInstalled(const QString& tarnelHome) const;

  bool createDirectory(const QString& path, const QString& description) const;
  QString defaultExtensionsInstallPathForMacOSX() const;

  QStringList findTranslationFiles(const QString& dir, const QString& localeName);
  QStringList findTranslationFilesWithLanguageExtension(const QString& dir, const QString& languageExtension);

  /// Probes \a folder for writing with a "_write_test_XXXXXX.tmp" file.
  static bool isFolderWritable(const QString& folder);
  /// Makes sure \a path is a folder private to the user: created with mode
  /// 0700 when missing; refused when it is a link, not a folder or not owned
  /// by the user. Group and other permissions of an owned folder are removed.
  static bool ensurePrivateDirectory(const QString& path, QString* reason = nullptr);
  /// The value of USER (up to its first zero byte) as a safe part of a file
  /// name: path separators and control characters become "_", and it is cut
  /// to 64 characters.
  static QString userNameForFileName(const QByteArray& user);

  /// Program and arguments of restart(): the launcher (when it exists) with
  /// "--launcher-no-splash", "--disable-terminal-outputs" and the arguments
  /// without the program, else the application file itself.
  static QStringList restartArguments(const QStringList& applicationArguments, bool useLauncher);

  /// Name of the organization folder of the settings files.
  QString organizationFolder() const;

  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkTarnelApplicationLogic> AppLogic;
  vtkSmartPointer<vtkKSDLRemoteDataIOLogic> KSDLRemoteDataIOLogic;
  vtkSmartPointer<vtkDataIOManagerLogic> DataIOManagerLogic;
  QString TarnelHome;
  QString IntDir;
  QString StartupWorkingPath;
  mutable QSettings* DefaultSettings = nullptr;
  mutable QSettings* Settings = nullptr;
  mutable QSettings* RevisionUserSettings = nullptr;
  QSharedPointer<qTarnelModuleManager> ModuleManager;
  QSharedPointer<qTarnelCoreIOManager> CoreIOManager;
  QSharedPointer<qTarnelCoreCommandOptions> CoreCommandOptions;
  bool URIArgumentHandlingEnabled = true;
  QSharedPointer<ctkErrorLogAbstractModel> ErrorLogModel;
  int ReturnCode = qTarnelCoreApplication::ExitNotRequested;
  QSharedPointer<qTarnelCorePythonManager> CorePythonManager;
  QPointer<ctkPythonConsole> PythonConsole;
  QSharedPointer<qTarnelExtensionsManagerModel> ExtensionsManagerModel;
  QSharedPointer<qTarnelApplicationUpdateManager> ApplicationUpdateManager;
  bool EnvironmentInitialized = false;
  QProcessEnvironment Environment;
  QLocale ApplicationLocale;
  QString ApplicationLocaleName;
  QSharedPointer<ctkDICOMDatabase> DICOMDatabase;
  QHash<int, QByteArray> LoadedResources;
  int NextResourceHandle = 0;
  QMultiMap<QString, QString> ModulesForNodeTypes;

  /// The revision settings file of a temporary-settings run is emptied once.
  mutable bool RevisionUserSettingsCleared = false;
  /// The settings folder of this run alone (runSettingsFolder()); empty when
  /// the settings are in their usual places.
  QString RunSettingsFolder;
  /// The command line's settings when the user's cannot be read.
  QScopedPointer<QSettings> ParserSettings;
  /// The folder the revision-specific settings are in (below its
  /// organization folder): the home folder, or the run's settings folder of
  /// a temporary-settings run.
  QString RevisionSettingsRoot;
  /// Why the settings cannot be written (checkSettingsWritable).
  QString SettingsWriteError;
  /// The settings files looked at before their first read.
  QSet<QString> ScreenedSettingsFiles;
  bool SettingsSavedAtExitChecked = false;
  /// Whether the command line has been parsed.
  bool ArgumentsParsed = false;
  /// Private fallback used when the predictable temporary folder is unsafe.
  mutable QString PrivateTemporaryPath;
  /// Callers of scheduled invocations, held weakly.
  QHash<QTimer*, vtkWeakPointer<vtkObject>> ScheduledCallers;
  /// Callers of requests raised on other threads, taken weakly while the
  /// raising thread still holds them, until the GUI thread schedules them.
  QMutex PendingCallersMutex;
  QList<QPair<void*, vtkWeakPointer<vtkObject>>> PendingCallers;
};

#endif
