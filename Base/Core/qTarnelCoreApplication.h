#ifndef qTarnelCoreApplication_h
#define qTarnelCoreApplication_h

#include "qTarnelBaseQTCoreExport.h"

#include <QApplication>
#include <QLocale>
#include <QMetaType>
#include <QProcessEnvironment>
#include <QSharedPointer>
#include <QStringList>

class QSettings;
class ctkDICOMDatabase;
class ctkErrorLogAbstractModel;
class ctkPythonConsole;
class ctkVTKObjectEventsObserver;
class qTarnelApplicationUpdateManager;
class qTarnelCoreApplicationPrivate;
class qTarnelCoreCommandOptions;
class qTarnelCoreIOManager;
class qTarnelCorePythonManager;
class qTarnelExtensionsManagerModel;
class qTarnelModuleManager;
class vtkKSDLMessageCollection;
class vtkKSDLScene;
class vtkObject;
class vtkTarnelApplicationLogic;
class vtkKSDLAbstractLogic;

/// \brief The one application object of the process.
///
/// It owns the long-lived services (scene, application logic, module manager,
/// core IO manager, command options, Python manager, extensions manager model,
/// application update manager, error-log model, DICOM database), knows the
/// application's folders and settings files, and relays the application
/// logic's requests to the GUI thread. Other code reaches it through
/// application().
///
/// Start-up (constructor): the environment from the launcher settings, then
/// init(): command line, application logic, scene, data IO, module manager,
/// interpreter hooks, extensions model and update manager, language, fonts.
class QTARNELBASEQTCORE_EXPORT qTarnelCoreApplication : public QApplication
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "caCertificatesPath, loadCaCertificates, translationFolders, loadTranslations")
  Q_CLASSINFO("StaticMethods", "loadLanguage, restart")
  Q_ENUMS(ReturnCode)
  Q_PROPERTY(QString tarnelHome READ tarnelHome CONSTANT)
  Q_PROPERTY(QString defaultScenePath READ defaultScenePath WRITE setDefaultScenePath)
  Q_PROPERTY(QString tarnelSharePath READ tarnelSharePath CONSTANT)
  Q_PROPERTY(QString temporaryPath READ temporaryPath WRITE setTemporaryPath)
  Q_PROPERTY(QString cachePath READ cachePath WRITE setCachePath)
  Q_PROPERTY(QString startupWorkingPath READ startupWorkingPath CONSTANT)
  Q_PROPERTY(QString launcherExecutableFilePath READ launcherExecutableFilePath CONSTANT)
  Q_PROPERTY(QString launcherSettingsFilePath READ launcherSettingsFilePath CONSTANT)
  Q_PROPERTY(QString tarnelDefaultSettingsFilePath READ tarnelDefaultSettingsFilePath CONSTANT)
  Q_PROPERTY(QString tarnelUserSettingsFilePath READ tarnelUserSettingsFilePath CONSTANT)
  Q_PROPERTY(QString tarnelRevisionUserSettingsFilePath READ tarnelRevisionUserSettingsFilePath CONSTANT)
  Q_PROPERTY(QString extensionsInstallPath READ extensionsInstallPath WRITE setExtensionsInstallPath)
  Q_PROPERTY(QString intDir READ intDir CONSTANT)
  Q_PROPERTY(bool isInstalled READ isInstalled CONSTANT)
  Q_PROPERTY(QString releaseType READ releaseType CONSTANT)
  Q_PROPERTY(QString repositoryUrl READ repositoryUrl CONSTANT)
  Q_PROPERTY(QString repositoryBranch READ repositoryBranch CONSTANT)
  Q_PROPERTY(QString repositoryRevision READ repositoryRevision CONSTANT)
  Q_PROPERTY(QString revision READ revision CONSTANT)
  Q_PROPERTY(int majorVersion READ majorVersion CONSTANT)
  Q_PROPERTY(int minorVersion READ minorVersion CONSTANT)
  Q_PROPERTY(QLocale applicationLocale READ applicationLocale CONSTANT)
  Q_PROPERTY(QString applicationLocaleName READ applicationLocaleName CONSTANT)
  Q_PROPERTY(QString documentationBaseUrl READ documentationBaseUrl)
  Q_PROPERTY(QString documentationVersion READ documentationVersion CONSTANT)
  Q_PROPERTY(QString documentationLanguage READ documentationLanguage CONSTANT)
  Q_PROPERTY(QString platform READ platform CONSTANT)
  Q_PROPERTY(QString arch READ arch CONSTANT)
  Q_PROPERTY(QString os READ os CONSTANT)
  Q_PROPERTY(bool isCustomMainApplication READ isCustomMainApplication CONSTANT)
  Q_PROPERTY(QString mainApplicationName READ mainApplicationName CONSTANT)
  Q_PROPERTY(QString mainApplicationDisplayName READ mainApplicationDisplayName CONSTANT)
  Q_PROPERTY(QString mainApplicationRepositoryUrl READ mainApplicationRepositoryUrl CONSTANT)
  Q_PROPERTY(QString mainApplicationRepositoryRevision READ mainApplicationRepositoryRevision CONSTANT)
  Q_PROPERTY(QString mainApplicationRevision READ mainApplicationRevision CONSTANT)
  Q_PROPERTY(int mainApplicationMajorVersion READ mainApplicationMajorVersion CONSTANT)
  Q_PROPERTY(int mainApplicationMinorVersion READ mainApplicationMinorVersion CONSTANT)
  Q_PROPERTY(int mainApplicationPatchVersion READ mainApplicationPatchVersion CONSTANT)
  Q_PROPERTY(bool isUsageLoggingSupported READ isUsageLoggingSupported CONSTANT)

public:
  typedef QApplication Superclass;
  qTarnelCoreApplication(int& argc, char** argv);
  ~qTarnelCoreApplication() override;

  /// The running application, or null (none, or of another class).
  static qTarnelCoreApplication* application();

  enum ApplicationAttribute
  {
    AA_PythonDisabled = 1000,
    AA_TestingEnabled = 1001
  };
  static void setAttribute(qTarnelCoreApplication::ApplicationAttribute attribute, bool on = true);
  static bool testAttribute(qTarnelCoreApplication::ApplicationAttribute attribute);

  enum ReturnCode
  {
    ExitNotRequested = -1,
    ExitSuccess = 0,
    ExitFailure = 1
  };

  /// Parses the command line; \a exitWhenDone tells whether an exit code was requested.
  void parseArguments(bool& exitWhenDone);
  int returnCode() const;
  /// Runs the event loop; a zero result is replaced by returnCode() when set.
  static int exec();

  // Environment.
  Q_INVOKABLE QProcessEnvironment startupEnvironment() const;
  Q_INVOKABLE QProcessEnvironment environment() const;
  Q_INVOKABLE void setEnvironmentVariable(const QString& key, const QString& value);
  Q_INVOKABLE bool isEnvironmentVariableValueSet(const QString& key, const QString& value);
  Q_INVOKABLE void prependEnvironmentVariable(const QString& key, const QString& value, QChar separator = ';');
  Q_INVOKABLE void appendEnvironmentVariable(const QString& key, const QString& value, QChar separator = ';');

  // Services.
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE vtkTarnelApplicationLogic* applicationLogic() const;
  Q_INVOKABLE vtkKSDLAbstractLogic* moduleLogic(const QString& moduleName) const;
  Q_INVOKABLE qTarnelModuleManager* moduleManager() const;
  Q_INVOKABLE qTarnelCoreIOManager* coreIOManager() const;
  void setCoreIOManager(qTarnelCoreIOManager* ioManager);
  qTarnelCoreCommandOptions* coreCommandOptions() const;
  void setCoreCommandOptions(qTarnelCoreCommandOptions* options);
  qTarnelCorePythonManager* corePythonManager() const;
  void setCorePythonManager(qTarnelCorePythonManager* pythonManager);
  Q_INVOKABLE qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  void setExtensionsManagerModel(qTarnelExtensionsManagerModel* model);
  Q_INVOKABLE qTarnelApplicationUpdateManager* applicationUpdateManager() const;
  void setapplicationUpdateManager(qTarnelApplicationUpdateManager* manager);
  Q_INVOKABLE ctkErrorLogAbstractModel* errorLogModel() const;
  Q_INVOKABLE ctkDICOMDatabase* dicomDatabase() const;
  QSharedPointer<ctkDICOMDatabase> dicomDatabaseShared() const;
  ctkPythonConsole* pythonConsole() const;
  void setPythonConsole(ctkPythonConsole* console);

  // Node types handled by modules.
  Q_INVOKABLE void addModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName);
  Q_INVOKABLE void removeModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName);
  Q_INVOKABLE QStringList modulesAssociatedWithNodeType(const QString& nodeClassName) const;
  Q_INVOKABLE QStringList allModuleAssociatedNodeTypes() const;

  // Settings.
  Q_INVOKABLE QSettings* defaultSettings() const;
  Q_INVOKABLE QSettings* userSettings() const;
  Q_INVOKABLE QSettings* settings() const;
  Q_INVOKABLE QSettings* revisionUserSettings() const;
  QString tarnelDefaultSettingsFilePath() const;
  QString tarnelUserSettingsFilePath() const;
  QString tarnelRevisionUserSettingsFilePath() const;
  QString launcherRevisionSpecificUserSettingsFilePath() const;
  /// Why the settings cannot be saved in this session (a folder that cannot
  /// be written, a read-only file, a full disk), as found and logged at
  /// start; empty when they can.
  Q_INVOKABLE QString settingsWriteError() const;

  // Home, launcher and installation.
  QString tarnelHome() const;
  QString startupWorkingPath() const;
  QString intDir() const;
  bool isInstalled() const;
  QString launcherExecutableFilePath() const;
  QString launcherSettingsFilePath() const;
  Q_INVOKABLE static QString caCertificatesPath(const QString& tarnelHome);
  Q_INVOKABLE static bool loadCaCertificates(const QString& path);

  // Folders.
  QString temporaryPath() const;
  QString defaultTemporaryPath() const;
  void setTemporaryPath(const QString& path);
  QString cachePath() const;
  QString defaultCachePath() const;
  void setCachePath(const QString& path);
  QString extensionsInstallPath() const;
  QString defaultExtensionsInstallPath() const;
  void setExtensionsInstallPath(const QString& path);
  QString defaultScenePath() const;
  void setDefaultScenePath(const QString& path);
  QString tarnelSharePath() const;
  Q_INVOKABLE QString toTarnelHomeAbsolutePath(const QString& path) const;
  Q_INVOKABLE QString toTarnelHomeRelativePath(const QString& path) const;
  Q_INVOKABLE QStringList toTarnelHomeAbsolutePaths(const QStringList& paths) const;
  Q_INVOKABLE QStringList toTarnelHomeRelativePaths(const QStringList& paths) const;
  bool isEmbeddedModule(const QString& moduleFilePath) const;

  // Translations.
  QLocale applicationLocale() const;
  QString applicationLocaleName() const;
  Q_INVOKABLE static QStringList translationFolders();
  Q_INVOKABLE static void loadTranslations(const QString& dir);
  Q_INVOKABLE static void loadLanguage();

  // Build information and documentation.
  virtual QString copyrights() const;
  virtual QString acknowledgment() const;
  virtual QString libraries() const;
  QString releaseType() const;
  QString repositoryUrl() const;
  QString repositoryBranch() const;
  QString repositoryRevision() const;
  QString revision() const;
  int majorVersion() const;
  int minorVersion() const;
  QString platform() const;
  QString arch() const;
  QString os() const;
  bool isCustomMainApplication() const;
  QString mainApplicationName() const;
  QString mainApplicationDisplayName() const;
  QString mainApplicationRepositoryUrl() const;
  QString mainApplicationRepositoryRevision() const;
  QString mainApplicationRevision() const;
  int mainApplicationMajorVersion() const;
  int mainApplicationMinorVersion() const;
  int mainApplicationPatchVersion() const;
  QString documentationBaseUrl() const;
  QString documentationVersion() const;
  QString documentationLanguage() const;
  Q_INVOKABLE QString moduleDocumentationUrl(const QString& moduleName) const;

  // Miscellaneous.
  Q_INVOKABLE int registerResource(const QByteArray& data);
  Q_INVOKABLE void showConsoleMessage(QString message, bool error = true) const;
  Q_INVOKABLE void logUsageEvent(const QString& component, const QString& event);
  bool isUsageLoggingSupported() const;
  bool isURIArgumentHandlingEnabled() const;
  void setURIArgumentHandlingEnabled(bool enabled);
  Q_INVOKABLE void handleURIArguments(const QStringList& fileNames);

  /// Removes every VTK connection of the application.
  void qvtkDisconnectAll();

  /// What a question of the core to the user is (userQuestionAsked).
  enum UserQuestionKind
  {
    InformationMessage,
    WarningMessage,
    YesNoQuestion
  };

signals:
  void ksdlSceneChanged(vtkKSDLScene* ksdlScene);
  /// The core shows no windows: it asks the user through this signal, which
  /// the windowed application answers with a dialog (through its
  /// replaceable modal runner). \a kind is a UserQuestionKind; \a answer,
  /// false when nothing answers, becomes true for Yes (or the OK of a
  /// message).
  void userQuestionAsked(int kind, const QString& title, const QString& text, bool* answer);
  void urlReceived(QString url);
  void invokeEventRequested(unsigned int delay, void* caller, unsigned long event, void* callData);
  void usageEventLogged(QString component, QString event);

public slots:
  /// Starts a new instance (through the launcher when there is one) and quits.
  static void restart();
  bool unregisterResource(int handle);
  virtual void setRenderPaused(bool pause);
  virtual void pauseRender();
  virtual void resumeRender();
  /// Loads every file through the core IO manager; true when all loaded.
  virtual bool loadFiles(const QStringList& filePaths, vtkKSDLMessageCollection* userMessages = nullptr);
  virtual void openUrl(const QString& url);

public:
  /// Treats the options that print and exit, then the application attributes.
  virtual void handlePreApplicationCommandLineArguments();

public slots:
  virtual void setKSDLScene(vtkKSDLScene* scene);

protected slots:
  virtual void handleCommandLineArguments();
  virtual void onTarnelApplicationLogicModified();
  virtual void onUserInformationModified();
  void onTarnelApplicationLogicRequest(vtkObject* appLogic, void* callData, unsigned long event);
  void processAppLogicModified();
  void processAppLogicReadData();
  void processAppLogicWriteData();
  virtual void editNode(vtkObject* object, void* callData, unsigned long event);
  void terminate(int exitCode = qTarnelCoreApplication::ExitSuccess);
  virtual void onAboutToQuit();
  void requestInvokeEvent(vtkObject* caller, void* callData);
  void scheduleInvokeEvent(unsigned int delay, void* caller, unsigned long event, void* callData);
  void invokeEvent();

protected:
  qTarnelCoreApplication(qTarnelCoreApplicationPrivate* privatePart, int& argc, char** argv);
  /// Connects a VTK event of \a object to a slot of the application.
  void qvtkConnect(vtkObject* object, unsigned long event, const char* slot, float priority = 0.0,
    Qt::ConnectionType connectionType = Qt::AutoConnection);

  ctkVTKObjectEventsObserver* EventsObserver;
  QScopedPointer<qTarnelCoreApplicationPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreApplication);
  Q_DISABLE_COPY(qTarnelCoreApplication);
  friend class qTarnelCoreApplicationPrivate;
};

Q_DECLARE_METATYPE(qTarnelCoreApplication::ReturnCode)

#endif
