// The interpreter headers come first (Qt defines "slots" as a macro).
#include "PythonQtPythonInclude.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelCoreApplication_p.h"

#include "qTarnelApplicationUpdateManager.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelCoreIOManager.h"
#include "qTarnelCorePythonManager.h"
#include "qTarnelExtensionsManagerModel.h"
#include "qTarnelModuleFactoryManager.h"
#include "qTarnelModuleManager.h"
#include "qTarnelSettingsFileCheck.h"
#include "qTarnelSettingsUtils.h"
#include "qTarnelUtils.h"
#include "qTarnelVersionConfigure.h"
#include "vtkKSDLSliceViewDisplayableManagerFactory.h"
#include "vtkKSDLThreeDViewDisplayableManagerFactory.h"
#include "vtkQtTranslator.h"

// CTK
#include <ctkAppLauncherEnvironment.h>
#include <ctkAppLauncherSettings.h>
#include <ctkDICOMDatabase.h>
#include <ctkPythonConsole.h>
#include <ctkUtils.h>
#include <ctkVTKObjectEventsObserver.h>
#include <qRestAPI.h>
#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

// Logic and scene
#include <vtkCacheManager.h>
#include <vtkDataIOManagerLogic.h>
#include <vtkEventBroker.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLI18N.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLRemoteDataIOLogic.h>
#include <vtkKSDLScene.h>
#include <vtkPersonInformation.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelCLIModuleLogic.h>

// VTK
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtksys/SystemTools.hxx>

// Qt
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutexLocker>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QSettings>
#include <QThread>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <clocale>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <errno.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
const char* const BuildTreeMarkerFileName = "CMakeCache.txt";

void writeConsole(const QString& message, bool error)
{
  FILE* stream = error ? stderr : stdout;
  const QByteArray bytes = message.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}
} // namespace

//-----------------------------------------------------------------------------
// qTarnelCoreApplicationPrivate

qTarnelCoreApplicationPrivate::qTarnelCoreApplicationPrivate(qTarnelCoreApplication& object,
  qTarnelCoreCommandOptions* coreCommandOptions, qTarnelCoreIOManager* coreIOManager)
  : q_ptr(&object)
{
  qRegisterMetaType<qTarnelCoreApplication::ReturnCode>("qTarnelCoreApplication::ReturnCode");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qRegisterMetaType<vtkKSDLMessageCollection*>("vtkKSDLMessageCollection*");
  this->CoreCommandOptions = QSharedPointer<qTarnelCoreCommandOptions>(coreCommandOptions);
  this->CoreIOManager = QSharedPointer<qTarnelCoreIOManager>(coreIOManager);
  this->DICOMDatabase = QSharedPointer<ctkDICOMDatabase>(new ctkDICOMDatabase);
  this->StartupWorkingPath = QDir::currentPath();
  this->ApplicationLocaleName = "en_US";
  this->ApplicationLocale = QLocale(this->ApplicationLocaleName);
}

qTarnelCoreApplicationPrivate::~qTarnelCoreApplicationPrivate()
{
  this->ModuleManager.clear();
  this->CoreIOManager.clear();
  this->CorePythonManager.clear();
  if (this->AppLogic)
  {
    this->AppLogic->TerminateProcessingThread();
    vtkEventBroker* broker = vtkEventBroker::GetInstance();
    vtkCallbackCommand* callback = broker->GetRequestModifiedCallback();
    if (callback && callback->GetClientData() == this->AppLogic.GetPointer())
    {
      broker->SetRequestModifiedCallback(nullptr);
    }
  }
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
}

void qTarnelCoreApplicationPrivate::initializeEnvironmentFromLauncher()
{
  Q_Q(qTarnelCoreApplication);
  if (this->EnvironmentInitialized)
  {
    qWarning() << "initializeEnvironmentFromLauncher() called more than once."
               << "This may indicate unexpected constructor logic.";
    return;
  }
  this->EnvironmentInitialized = true;

  this->Environment = QProcessEnvironment::systemEnvironment();

  // Number formatting and parsing never depend on the user's region.
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, "C");

  if (q->arguments().contains("--attach-process"))
  {
    bool closed = false;
    emit q->userQuestionAsked(qTarnelCoreApplication::InformationMessage, "Attach process",
      QString("This message box is here to give you time to attach your debugger to process [PID %1]")
        .arg(QCoreApplication::applicationPid()),
      &closed);
  }

  q->setOrganizationDomain(Tarnel_ORGANIZATION_DOMAIN);
  q->setOrganizationName(Tarnel_ORGANIZATION_DOMAIN);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  if (QCoreApplication::applicationVersion().isEmpty())
  {
    QCoreApplication::setApplicationVersion(Tarnel_VERSION_FULL);
  }

  this->TarnelHome = this->discoverTarnelHomeDirectory();

  if (ctkAppLauncherEnvironment::currentLevel() == 0)
  {
    QProcessEnvironment saved;
    ctkAppLauncherEnvironment::saveEnvironment(this->Environment, this->Environment.keys(), saved);
    for (const QString& key : saved.keys())
    {
      q->setEnvironmentVariable(key, saved.value(key));
    }
  }

  q->setEnvironmentVariable("TARNEL_HOME", this->TarnelHome);

  ctkAppLauncherSettings launcherSettings;
  launcherSettings.setLauncherName(q->applicationName());
  launcherSettings.setLauncherDir(this->TarnelHome);
  // A build tree and a plain installation have no launcher settings file:
  // only one that is there and cannot be read is a failure.
  const QString launcherSettingsFile = q->launcherSettingsFilePath();
  if (QFileInfo::exists(launcherSettingsFile) && !launcherSettings.readSettings(launcherSettingsFile))
  {
    q->showConsoleMessage(QString("Failed to read launcher settings %1").arg(launcherSettingsFile));
  }

  const QHash<QString, QString> variables = launcherSettings.envVars();
  for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
  {
    q->setEnvironmentVariable(it.key(), it.value());
  }

  // Path lists: the launcher's entries come first, then the current ones.
  const QString separator = ctkAppLauncherSettings::pathSep();
  const QHash<QString, QStringList> pathLists = launcherSettings.pathsEnvVars();
  for (auto it = pathLists.constBegin(); it != pathLists.constEnd(); ++it)
  {
    QStringList merged = it.value();
    if (this->Environment.contains(it.key()))
    {
      merged << this->Environment.value(it.key()).split(separator, Qt::KeepEmptyParts);
      merged.removeDuplicates();
    }
    q->setEnvironmentVariable(it.key(), merged.join(separator));
  }

  // Loading the SSL library (Qt looks up each of its functions by name) and
  // reading the CA certificates take a noticeable part of the start: both
  // are done just before the first request goes out.
  const QString caCertificates = qTarnelCoreApplication::caCertificatesPath(this->TarnelHome);
  qRestAPI::setNetworkPreparation([caCertificates]() {
    if (!QSslSocket::supportsSsl())
    {
      qWarning() << "[SSL] SSL support disabled - Failed to load SSL library !";
    }
    if (!qTarnelCoreApplication::loadCaCertificates(caCertificates))
    {
      qWarning() << "[SSL] Failed to load Tarnel.crt";
    }
  });

  q->setEnvironmentVariable("TARNEL_SHARE_DIR", Tarnel_SHARE_DIR);

  // The default settings are copied into the user settings once the command
  // line is parsed (init), so that "--disable-settings" and "--testing" choose
  // which user settings receive them.
}

void qTarnelCoreApplicationPrivate::init()
{
  Q_Q(qTarnelCoreApplication);

  // 1-2. Command line, then the default settings into the chosen user settings.
  if (q->arguments().isEmpty())
  {
    qDebug() << "qTarnelCoreApplication must be given the True argc/argv";
  }
  this->parseArguments();
  // The settings files are looked at when they are first opened, before
  // anything is written into them: a damaged one is kept.
  this->propagateDefaultSettings();
  q->revisionUserSettings();
  this->removeSettingsWriteLeftovers();

  // 3. Application logic.
  this->AppLogic = vtkSmartPointer<vtkTarnelApplicationLogic>::New();
  this->AppLogic->SetHomeDirectory(this->TarnelHome.toUtf8().constData());
  this->AppLogic->SetShareDirectory(Tarnel_SHARE_DIR);

  // 4. Requests of the event broker go through the application logic.
  {
    vtkNew<vtkCallbackCommand> modifiedRequestCallback;
    modifiedRequestCallback->SetClientData(this->AppLogic);
    modifiedRequestCallback->SetCallback(vtkTarnelApplicationLogic::RequestModifiedCallback);
    vtkEventBroker::GetInstance()->SetMainThread();
    vtkEventBroker::GetInstance()->SetRequestModifiedCallback(modifiedRequestCallback);
  }

  // 5. Texts of the scene library through Qt's translations.
  {
    vtkNew<vtkQtTranslator> translator;
    vtkKSDLI18N::GetInstance()->SetTranslator(translator);
  }

  // 6. Temporary folder probe.
  const QString temporaryPath = q->temporaryPath();
  if (!qTarnelCoreApplicationPrivate::isFolderWritable(temporaryPath))
  {
    qWarning() << "virtual void qTarnelCoreApplicationPrivate::init()"
               << "Setting temporary folder to " << q->defaultTemporaryPath() << " because previously set "
               << temporaryPath << " folder is not writable";
    q->setTemporaryPath(q->defaultTemporaryPath());
  }

  // 7-8. Folder and user information into the logic.
  this->AppLogic->SetTemporaryPath(q->temporaryPath().toUtf8().constData());
  if (this->AppLogic->GetUserInformation())
  {
    const QString userInformation = q->userSettings()->value("UserInformation").toString();
    this->AppLogic->GetUserInformation()->SetFromString(userInformation.toStdString());
  }

  // 9. Requests of the logic reach the GUI thread through these connections.
  q->qvtkConnect(this->AppLogic, vtkCommand::ModifiedEvent, SLOT(onTarnelApplicationLogicModified()));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::RequestInvokeEvent,
    SLOT(requestInvokeEvent(vtkObject*, void*)), 0.0, Qt::DirectConnection);
  QObject::connect(q, SIGNAL(invokeEventRequested(unsigned int, void*, unsigned long, void*)), q,
    SLOT(scheduleInvokeEvent(unsigned int, void*, unsigned long, void*)), Qt::AutoConnection);
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::RequestModifiedEvent,
    SLOT(onTarnelApplicationLogicRequest(vtkObject*, void*, unsigned long)));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::RequestReadDataEvent,
    SLOT(onTarnelApplicationLogicRequest(vtkObject*, void*, unsigned long)));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::RequestWriteDataEvent,
    SLOT(onTarnelApplicationLogicRequest(vtkObject*, void*, unsigned long)));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::PauseRenderEvent, SLOT(pauseRender()));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::ResumeRenderEvent, SLOT(resumeRender()));
  q->qvtkConnect(this->AppLogic, vtkKSDLApplicationLogic::EditNodeEvent,
    SLOT(editNode(vtkObject*, void*, unsigned long)));
  q->qvtkConnect(this->AppLogic->GetUserInformation(), vtkCommand::ModifiedEvent, SLOT(onUserInformationModified()));

  // 10. The displayable-manager factories of the views receive the logic.
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(this->AppLogic);
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(this->AppLogic);

  // 11-12. Processing thread, system proxy.
  this->AppLogic->CreateProcessingThread();
  QNetworkProxyFactory::setUseSystemConfiguration(true);

  // 13. Data IO.
  this->initDataIO();

  // 14. The scene. Bundle saves and tool runs that were killed left their
  // work folders.
  {
    vtkNew<vtkKSDLScene> scene;
    q->setKSDLScene(scene);
    vtkKSDLScene::RemoveLeftoversOfEndedProcesses(scene->GetTemporaryDirectory());
    vtkTarnelCLIModuleLogic::RemoveLeftoversOfEndedProcesses(QFile::encodeName(q->temporaryPath()).toStdString());
  }

  // 15. Module manager; its factory manager follows the application's scene.
  this->ModuleManager = QSharedPointer<qTarnelModuleManager>(new qTarnelModuleManager(nullptr));
  this->ModuleManager->factoryManager()->setAppLogic(this->AppLogic);
  this->ModuleManager->factoryManager()->setKSDLScene(this->KSDLScene);
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ModuleManager->factoryManager(),
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // 16. Options that print and exit, application attributes. A run that
  // goes on is told once when its settings cannot be saved.
  q->handlePreApplicationCommandLineArguments();
  this->checkSettingsWritable();

  // 17. Interpreter hooks.
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) && this->CorePythonManager)
  {
    this->CorePythonManager->mainContext();
    this->CorePythonManager->setSystemExitExceptionHandlerEnabled(true);
    QObject::connect(this->CorePythonManager.data(), SIGNAL(systemExitExceptionRaised(int)), q, SLOT(terminate(int)));
  }

  // 18-19. Extensions manager model.
  this->ExtensionsManagerModel = QSharedPointer<qTarnelExtensionsManagerModel>(new qTarnelExtensionsManagerModel(q));
  this->ExtensionsManagerModel->setExtensionsSettingsFilePath(q->tarnelRevisionUserSettingsFilePath());
  this->ExtensionsManagerModel->setTarnelRequirements(Tarnel_REVISION, Tarnel_OS, Tarnel_ARCHITECTURE);
  {
    QSettings extensionsSettings(this->ExtensionsManagerModel->extensionsSettingsFilePath(), QSettings::IniFormat);
    const int lastServerAPI = qTarnelExtensionsManagerModel::serverAPIFromString(
      extensionsSettings.value("Extensions/LastServerAPI").toString());
    const int currentServerAPI = qTarnelExtensionsManagerModel::serverAPI();
    if (lastServerAPI != currentServerAPI)
    {
      extensionsSettings.remove("Extensions/ServerUrl");
      extensionsSettings.remove("Extensions/FrontendServerUrl");
    }
    qTarnelSettingsUtils::setValueIfChanged(extensionsSettings, "Extensions/LastServerAPI",
      qTarnelExtensionsManagerModel::serverAPIToString(currentServerAPI));
  }

  // 20. On this platform the extensions install folder stays the one of the
  // settings (by default next to the revision-specific settings). It is made
  // here so that the catalogue does not report a fresh profile's missing
  // folder as a reason why nothing can be installed.
  this->createDirectory(q->extensionsInstallPath(), "extensions");

  // 21. Language.
  this->ApplicationLocaleName = "en_US";
  this->ApplicationLocale = QLocale(this->ApplicationLocaleName);
  if (q->userSettings()->value("Internationalization/Enabled", false).toBool())
  {
    const QString language = q->userSettings()->value("language", QLocale().name()).toString();
    if (!language.isEmpty())
    {
      this->ApplicationLocaleName = language;
      this->ApplicationLocale = QLocale(language);
    }
    qTarnelCoreApplication::loadLanguage();
  }

  // 22. Extensions at start-up.
  {
    qTarnelExtensionsManagerModel* model = this->ExtensionsManagerModel.data();
    const bool wasInteractive = model->interactive();
    model->setInteractive(false);
    model->updateExtensionsMetadataFromServer(false, false);
    model->updateModel();
    QStringList updated;
    model->updateScheduledExtensions(updated);
    for (const QString& name : updated)
    {
      qDebug() << "Successfully updated extension" << name;
    }
    QStringList uninstalled;
    model->uninstallScheduledExtensions(uninstalled);
    for (const QString& name : uninstalled)
    {
      qDebug() << "Successfully uninstalled extension" << name;
    }
    if (model->autoUpdateCheck())
    {
      model->checkForExtensionsUpdates();
    }
    model->setInteractive(wasInteractive);
    model->aboutToLoadExtensions();
    if (this->KSDLScene)
    {
      this->KSDLScene->SetExtensions(model->installedExtensions().join(";").toUtf8().constData());
    }
  }

  // 23. Application update manager.
  this->ApplicationUpdateManager =
    QSharedPointer<qTarnelApplicationUpdateManager>(new qTarnelApplicationUpdateManager(q));
  this->ApplicationUpdateManager->setTarnelRequirements(Tarnel_REVISION, Tarnel_OS, Tarnel_ARCHITECTURE);
  if (this->ApplicationUpdateManager->autoUpdateCheck())
  {
    this->ApplicationUpdateManager->checkForUpdate();
  }

  // 24. Fonts.
  const char* fontKeys[] = { "Views/FontFile/SansSerif", "Views/FontFile/Monospaced", "Views/FontFile/Serif" };
  for (int family = 0; family < 3; ++family)
  {
    const QString fontFile = q->userSettings()->value(fontKeys[family]).toString();
    if (!fontFile.isEmpty())
    {
      this->AppLogic->SetFontFileName(family, fontFile.toUtf8().constData());
    }
  }

  // 25.
  QObject::connect(q, SIGNAL(aboutToQuit()), q, SLOT(onAboutToQuit()));
}

void qTarnelCoreApplicationPrivate::initDataIO()
{
  Q_Q(qTarnelCoreApplication);
  this->KSDLRemoteDataIOLogic = vtkSmartPointer<vtkKSDLRemoteDataIOLogic>::New();
  this->KSDLRemoteDataIOLogic->SetCaCertificatesPath(
    qTarnelCoreApplication::caCertificatesPath(this->TarnelHome).toUtf8().constData());

  const QString cachePath = q->cachePath();
  if (!qTarnelCoreApplicationPrivate::isFolderWritable(cachePath))
  {
    qWarning() << "virtual void qTarnelCoreApplicationPrivate::initDataIO()"
               << "Setting cache folder to " << q->defaultCachePath() << " because previously set " << cachePath
               << " folder is not writable";
    q->setCachePath(q->defaultCachePath());
  }

  vtkCacheManager* cacheManager = this->KSDLRemoteDataIOLogic->GetCacheManager();
  const QString currentCachePath = q->cachePath();
  if (!cacheManager->HasSentinelFileInDirectory(currentCachePath.toUtf8().constData()) &&
      currentCachePath == q->defaultCachePath())
  {
    cacheManager->CreateSentinelFileInDirectory(currentCachePath.toUtf8().constData());
  }
  cacheManager->SetRemoteCacheDirectory(currentCachePath.toUtf8().constData());

  this->DataIOManagerLogic = vtkSmartPointer<vtkDataIOManagerLogic>::New();
  this->DataIOManagerLogic->SetKSDLApplicationLogic(this->AppLogic);
  this->DataIOManagerLogic->SetAndObserveDataIOManager(this->KSDLRemoteDataIOLogic->GetDataIOManager());

  if (this->CoreIOManager)
  {
    QSettings* settings = q->userSettings();
    if (!settings)
    {
      qWarning() << "virtual void qTarnelCoreApplicationPrivate::initDataIO()"
                 << ": failed to access application settings, using default defaultMaximumFileNameLength value";
      return;
    }
    const int length =
      settings->value("ioManager/MaximumFileNameLength", this->CoreIOManager->defaultMaximumFileNameLength()).toInt();
    this->CoreIOManager->setDefaultMaximumFileNameLength(length);
  }
}

void qTarnelCoreApplicationPrivate::reportScriptingUnavailable()
{
  Q_Q(qTarnelCoreApplication);
  qTarnelCoreCommandOptions* options = this->CoreCommandOptions.data();
  if (!options ||
      (options->pythonScript().isEmpty() && options->extraPythonScript().isEmpty() && options->pythonCode().isEmpty()))
  {
    return;
  }
  q->showConsoleMessage("Python scripting is not available: the script or code given on the command line was not run.");
  if (options->runPythonAndExit() || options->isTestingEnabled())
  {
    this->ReturnCode = qTarnelCoreApplication::ExitFailure;
    QCoreApplication::exit(qTarnelCoreApplication::ExitFailure);
  }
}

QSettings* qTarnelCoreApplicationPrivate::newSettings()
{
  Q_Q(qTarnelCoreApplication);
  return new QSettings(QSettings::defaultFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
    QCoreApplication::applicationName(), q);
}

void qTarnelCoreApplicationPrivate::parseArguments()
{
  Q_Q(qTarnelCoreApplication);
  if (!this->CoreCommandOptions)
  {
    q->showConsoleMessage("Failed to parse arguments - it seems you forgot to call setCoreCommandOptions()");
    this->quickExit(qTarnelCoreApplication::ExitFailure);
  }
  // The parser reads the defaults of its options from the user's settings:
  // their files are looked at first. One that is damaged and cannot be moved
  // aside is not read: the parser gets settings of its own, empty.
  if (!this->screenUserSettingsFiles() && !this->CoreCommandOptions->settings())
  {
    const QString folder = this->runSettingsFolder();
    this->ParserSettings.reset(
      new QSettings(folder.isEmpty() ? QString() : QDir(folder).filePath("command-line.ini"), QSettings::IniFormat));
    this->CoreCommandOptions->setSettings(this->ParserSettings.data());
  }
  const bool parsed = this->CoreCommandOptions->parse(q->arguments());
  if (this->ParserSettings)
  {
    this->CoreCommandOptions->setSettings(nullptr);
    this->ParserSettings.reset();
  }
  if (!parsed)
  {
    q->showConsoleMessage("Problem parsing command line arguments.  Try with --help.");
    this->quickExit(qTarnelCoreApplication::ExitFailure);
  }
  this->ArgumentsParsed = true;
}

QString qTarnelCoreApplicationPrivate::organizationFolder() const
{
  const QString domain = QCoreApplication::organizationDomain();
  return domain.isEmpty() ? QCoreApplication::organizationName() : domain;
}

namespace
{
/// The settings folders of runs that must not outlive their process.
std::vector<std::string>& runSettingsFolders()
{
  static std::vector<std::string> folders;
  return folders;
}

void removeRunSettingsFolders()
{
  for (const std::string& folder : runSettingsFolders())
  {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  runSettingsFolders().clear();
}

/// The folder of the user's settings files (the organization's folder and
/// file are in it), as the settings objects find it: a settings object of a
/// name no settings have, which reads nothing, tells where its file would be.
QString userSettingsFolder()
{
  const QString organization = QString("tarnel-settings-probe-%1").arg(QCoreApplication::applicationPid());
  const QSettings probe(QSettings::defaultFormat(), QSettings::UserScope, organization, "probe");
  const QFileInfo file(probe.fileName());
  const QFileInfo organizationFolder(file.absolutePath());
  return organizationFolder.fileName() == organization ? organizationFolder.absolutePath() : QString();
}

/// Whether the user has no home folder in which the settings could live:
/// HOME unset, not a folder or the root folder (whose ".config" is no
/// user's), and no configuration folder of its own (XDG_CONFIG_HOME) given
/// instead.
bool homeFolderMissing()
{
  if (QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
  {
    return false;
  }
  const QString home = qEnvironmentVariable("HOME");
  return home.isEmpty() || !QFileInfo(home).isDir() || QDir(home).isRoot();
}
} // namespace

QString qTarnelCoreApplicationPrivate::runSettingsFolder()
{
  if (!this->RunSettingsFolder.isEmpty())
  {
    return this->RunSettingsFolder;
  }
  const std::string prefix = (QCoreApplication::applicationName() + "-settings-").toStdString();
  const std::string temporary = QFile::encodeName(QDir::tempPath()).toStdString();
  tarnel::RemoveLeftoversOfEndedProcesses(temporary, prefix);
  std::string error;
  const std::string folder = tarnel::ProcessFolder(temporary, prefix, &error);
  if (folder.empty())
  {
    qWarning().noquote() << "The settings of this run cannot have a folder of their own:"
                         << QString::fromStdString(error);
    return QString();
  }
  // Registered once the vector exists, so that it runs before the vector goes.
  runSettingsFolders();
  static const bool registered = std::atexit(removeRunSettingsFolders) == 0;
  Q_UNUSED(registered);
  runSettingsFolders().push_back(folder);
  this->RunSettingsFolder = QFile::decodeName(folder.c_str());
  return this->RunSettingsFolder;
}

QSettings* qTarnelCoreApplicationPrivate::instantiateSettings(bool useTemporarySettings)
{
  const bool keep = this->CoreCommandOptions && this->CoreCommandOptions->keepTemporarySettings();
  // A temporary run that does not keep its settings has settings files of
  // its own, so that runs at once do not share (and clear) them; without a
  // home folder the settings would go below the root folder ("/.config"):
  // they go into a folder of the run, and are lost at its end.
  const bool homeMissing = homeFolderMissing();
  const QString runFolder = (useTemporarySettings && !keep) || homeMissing ? this->runSettingsFolder() : QString();
  if (homeMissing)
  {
    qWarning().noquote() << QString(
      "The home folder (HOME=\"%1\") does not exist: the settings of this session are kept in %2 "
      "and are lost when the application ends.")
                              .arg(qEnvironmentVariable("HOME"), runFolder.isEmpty() ? QDir::tempPath() : runFolder);
  }
  if (useTemporarySettings)
  {
    QCoreApplication::setApplicationName(QCoreApplication::applicationName() + "-tmp");
  }
  this->RevisionSettingsRoot = useTemporarySettings && !runFolder.isEmpty() ? runFolder : this->TarnelHome;
  const QString portableFile =
    QDir(this->TarnelHome)
      .filePath(QString("%1/%2.ini").arg(this->organizationFolder(), QCoreApplication::applicationName()));
  if (QFileInfo(portableFile).exists())
  {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, this->TarnelHome);
  }
  else if (!runFolder.isEmpty())
  {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, runFolder);
  }
  else if (homeMissing)
  {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir::tempPath());
  }
  // The files the settings object reads when it is made are looked at
  // first.
  if (!this->screenUserSettingsFiles())
  {
    const QString elsewhere = this->runSettingsFolder();
    if (!elsewhere.isEmpty())
    {
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, elsewhere);
    }
  }
  QSettings* settings = this->newSettings();
  keepDamagedSettingsFile(settings);
  if (useTemporarySettings && !keep)
  {
    settings->clear();
  }
  return settings;
}

void qTarnelCoreApplicationPrivate::keepDamagedSettingsFile(QSettings* settings)
{
  if (!settings)
  {
    return;
  }
  const QString fileName = settings->fileName();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
  {
    return;
  }
  const QByteArray content = file.readAll();
  // Read anew from a copy: the settings object may share a file another
  // one read before (the command line's defaults), and only the first
  // reader is told that the file is damaged.
  bool damaged = settings->status() == QSettings::FormatError;
  if (!damaged)
  {
    QTemporaryDir folder;
    QFile copy(folder.filePath("settings.ini"));
    if (folder.isValid() && copy.open(QIODevice::WriteOnly) && copy.write(content) == content.size())
    {
      copy.close();
      damaged = QSettings(copy.fileName(), QSettings::IniFormat).status() == QSettings::FormatError;
    }
  }
  if (!damaged)
  {
    return;
  }
  const QString badName = fileName + ".bad";
  std::string error;
  if (!tarnel::WriteFileReplacing(QFile::encodeName(badName).toStdString(), content.toStdString(), &error))
  {
    qWarning().noquote() << QString("The settings file %1 is damaged, and no copy of it could be kept: %2. "
                                    "What could not be read of it is lost when the settings are next saved.")
                              .arg(fileName, error.empty() ? file.errorString() : QString::fromStdString(error));
    return;
  }
  qWarning().noquote() << QString("The settings file %1 is damaged: it is kept as %2, and the settings are saved "
                                  "anew with what could be read of it.")
                            .arg(fileName, badName);
}

bool qTarnelCoreApplicationPrivate::screenUserSettingsFiles()
{
  const QString folder = userSettingsFolder();
  if (folder.isEmpty())
  {
    return true;
  }
  // The application's file and the organization's, which a settings object
  // of the user's scope reads when it is made.
  const QString organization = QCoreApplication::organizationName();
  for (const QString& file : { QString("%1/%2/%3.ini").arg(folder, organization, QCoreApplication::applicationName()),
         QString("%1/%2.ini").arg(folder, organization) })
  {
    if (!this->screenSettingsFile(file))
    {
      return false;
    }
  }
  return true;
}

bool qTarnelCoreApplicationPrivate::screenSettingsFile(const QString& fileName)
{
  if (this->ScreenedSettingsFiles.contains(fileName))
  {
    return true;
  }
  const QString problem = qTarnelSettingsFileCheck::problem(fileName);
  if (problem.isEmpty())
  {
    this->ScreenedSettingsFiles.insert(fileName);
    return true;
  }
  // Renamed, not copied: a named pipe is not opened, a huge file not read.
  const QString badName = fileName + ".bad";
  if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(badName).constData()) != 0)
  {
    qWarning().noquote() << QString("The settings file %1 is damaged (%2), and it cannot be kept as %3: %4. "
                                    "The settings of this session start from the defaults.")
                              .arg(fileName, problem, badName, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  this->ScreenedSettingsFiles.insert(fileName);
  qWarning().noquote() << QString("The settings file %1 is damaged: it is kept as %2, and the settings are saved "
                                  "anew from the defaults (%3).")
                            .arg(fileName, badName, problem);
  return true;
}

QStringList qTarnelCoreApplicationPrivate::settingsWriteProblems()
{
  Q_Q(qTarnelCoreApplication);
  QStringList problems;
  QStringList checkedFolders;
  for (const QString& fileName : { q->userSettings()->fileName(), q->revisionUserSettings()->fileName() })
  {
    const QFileInfo file(fileName);
    const QString folder = file.absolutePath();
    QString problem;
    if (!QDir().mkpath(folder))
    {
      problem = QString("the folder %1 cannot be created").arg(folder);
    }
    else if (file.exists() && ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
    {
      problem =
        QString("the file %1 cannot be written (%2)").arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    }
    else if (!checkedFolders.contains(folder))
    {
      checkedFolders << folder;
      // Written as the settings are (a new file beside theirs, then renamed):
      // a folder that cannot take a file, or a full disk, fails here.
      QTemporaryFile probe(QDir(folder).filePath(".settings-write-test-XXXXXX"));
      const QByteArray block(4096, ' ');
      if (!probe.open())
      {
        problem = QString("the folder %1 cannot be written (%2)").arg(folder, probe.errorString());
      }
      else if (probe.write(block) != block.size() || !probe.flush())
      {
        problem = QString("the folder %1 cannot be written (%2)").arg(folder, probe.errorString());
      }
    }
    if (!problem.isEmpty())
    {
      problems << problem;
    }
  }
  return problems;
}

namespace
{
QString settingsNotSavedMessage(const QStringList& problems)
{
  return QString("The settings cannot be saved: %1. Changes to the settings made in this session will be lost.")
    .arg(problems.join("; "));
}
} // namespace

void qTarnelCoreApplicationPrivate::removeSettingsWriteLeftovers()
{
  Q_Q(qTarnelCoreApplication);
  static const QRegularExpression random("^[A-Za-z0-9]{6}$");
  QStringList done;
  for (const QString& fileName : { q->userSettings()->fileName(), q->revisionUserSettings()->fileName() })
  {
    if (done.contains(fileName))
    {
      continue;
    }
    done << fileName;
    const QFileInfo file(fileName);
    const QDir folder = file.absoluteDir();
    QStringList leftovers;
    for (const QString& entry :
      folder.entryList(QStringList{ file.fileName() + ".??????" }, QDir::Files | QDir::Hidden | QDir::System))
    {
      if (random.match(entry.right(6)).hasMatch())
      {
        leftovers << entry;
      }
    }
    if (leftovers.isEmpty())
    {
      continue;
    }
    // A write of another instance holds this lock while its partial file
    // exists; one that cannot be had now leaves the files for a later start.
    QLockFile lock(fileName + ".lock");
    if (!lock.tryLock(1000))
    {
      continue;
    }
    for (const QString& entry : leftovers)
    {
      QFile::remove(folder.absoluteFilePath(entry));
    }
  }
}

void qTarnelCoreApplicationPrivate::checkSettingsWritable()
{
  const QStringList problems = this->settingsWriteProblems();
  if (problems.isEmpty())
  {
    return;
  }
  this->SettingsWriteError = settingsNotSavedMessage(problems);
  qCritical().noquote() << this->SettingsWriteError;
}

void qTarnelCoreApplicationPrivate::checkSettingsSavedAtExit()
{
  if (this->SettingsSavedAtExitChecked)
  {
    return;
  }
  this->SettingsSavedAtExitChecked = true;
  QStringList failed;
  for (QSettings* settings : { this->Settings, this->RevisionUserSettings })
  {
    if (!settings)
    {
      continue;
    }
    settings->sync();
    if (settings->status() == QSettings::AccessError && !failed.contains(settings->fileName()))
    {
      failed << settings->fileName();
    }
  }
  // Start-up told already: the changes were lost from the start.
  if (failed.isEmpty() || !this->SettingsWriteError.isEmpty())
  {
    return;
  }
  QStringList problems = this->settingsWriteProblems();
  if (problems.isEmpty())
  {
    for (const QString& fileName : failed)
    {
      problems << QString("the file %1 cannot be written").arg(fileName);
    }
  }
  this->SettingsWriteError = settingsNotSavedMessage(problems);
  // As at start: in the log, and on the terminal.
  qCritical().noquote() << this->SettingsWriteError;
}

void qTarnelCoreApplicationPrivate::propagateDefaultSettings()
{
  Q_Q(qTarnelCoreApplication);
  QSettings* defaults = q->defaultSettings();
  if (!defaults)
  {
    return;
  }
  QSettings* user = q->userSettings();
  QSettings* revision = q->revisionUserSettings();
  for (const QString& key : defaults->allKeys())
  {
    if (!user->contains(key))
    {
      user->setValue(key, defaults->value(key));
    }
    if (!revision->contains(key))
    {
      revision->setValue(key, defaults->value(key));
    }
  }
}

void qTarnelCoreApplicationPrivate::quickExit(int status)
{
  Q_Q(qTarnelCoreApplication);
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
  if (this->AppLogic)
  {
    vtkEventBroker::GetInstance()->SetRequestModifiedCallback(nullptr);
  }
  this->AppLogic = nullptr;
  this->KSDLRemoteDataIOLogic = nullptr;
  this->DataIOManagerLogic = nullptr;
  this->DICOMDatabase.clear();
  q->setKSDLScene(nullptr);
  q->qvtkDisconnectAll();
  std::fflush(nullptr);
  _exit(status);
}

QString qTarnelCoreApplicationPrivate::discoverTarnelBinDirectory()
{
  Q_Q(qTarnelCoreApplication);
  const QString programFolder = QCoreApplication::applicationDirPath();
  QDir binDir(programFolder);
  if (!binDir.exists())
  {
    q->showConsoleMessage(QString("Cannot find Tarnel executable %1").arg(programFolder));
    return QString();
  }
  if (!(binDir.cdUp() && binDir.cd(Tarnel_BIN_DIR)))
  {
    binDir.cdUp();
    binDir.cdUp();
    binDir.cd(Tarnel_BIN_DIR);
  }
  return binDir.absolutePath();
}

QString qTarnelCoreApplicationPrivate::discoverTarnelHomeDirectory()
{
  const QString fromEnvironment = this->Environment.value("TARNEL_HOME");
  if (!fromEnvironment.isEmpty())
  {
    return fromEnvironment;
  }
  const QString binFolder = this->discoverTarnelBinDirectory();
  if (binFolder.isEmpty())
  {
    return QString();
  }
  return QFileInfo(QDir(binFolder).filePath("..")).canonicalFilePath();
}

void qTarnelCoreApplicationPrivate::setPythonOsEnviron(const QString& key, const QString& value)
{
  if (!this->CorePythonManager || !this->CorePythonManager->isPythonInitialized())
  {
    return;
  }
  this->CorePythonManager->executeString(QString("import os; os.environ[%1]=%2; del os")
                                           .arg(qTarnelCorePythonManager::toPythonStringLiteral(key),
                                             qTarnelCorePythonManager::toPythonStringLiteral(value)));
}

void qTarnelCoreApplicationPrivate::updateEnvironmentVariable(const QString& key)
{
  Q_Q(qTarnelCoreApplication);
  q->setEnvironmentVariable(key, QString::fromUtf8(qgetenv(key.toUtf8().constData())));
}

bool qTarnelCoreApplicationPrivate::isInstalled(const QString& tarnelHome) const
{
  return !QFile::exists(QDir(tarnelHome).filePath(BuildTreeMarkerFileName));
}

bool qTarnelCoreApplicationPrivate::createDirectory(const QString& path, const QString& description) const
{
  if (path.isEmpty())
  {
    return false;
  }
  if (QDir(path).exists())
  {
    return true;
  }
  if (!QDir::root().mkpath(path))
  {
    qCritical() << qTarnelCoreApplication::tr("Failed to create %1 directory").arg(description) << path;
    return false;
  }
  return true;
}

QString qTarnelCoreApplicationPrivate::defaultExtensionsInstallPathForMacOSX() const
{
  const QString folderName = QString("Extensions-%1").arg(Tarnel_REVISION);
  if (this->isInstalled(this->TarnelHome))
  {
    QDir parent(this->TarnelHome);
    parent.cdUp();
    return parent.absolutePath() + "/Contents/" + folderName;
  }
  return this->TarnelHome + "/bin/Tarnel.app/Contents/" + folderName;
}

QStringList qTarnelCoreApplicationPrivate::findTranslationFilesWithLanguageExtension(const QString& dir,
  const QString& languageExtension)
{
  QDir directory(dir);
  QString underscored = languageExtension;
  underscored.replace("-", "_");
  QString dashed = languageExtension;
  dashed.replace("_", "-");
  return directory.entryList(QStringList(QString("*%1.qm").arg(underscored))) +
         directory.entryList(QStringList(QString("*%1.qm").arg(dashed)));
}

QStringList qTarnelCoreApplicationPrivate::findTranslationFiles(const QString& dir, const QString& localeName)
{
  if (localeName.isEmpty())
  {
    return QStringList();
  }
  const QStringList files = this->findTranslationFilesWithLanguageExtension(dir, localeName);
  if (!files.isEmpty() || !localeName.contains("_"))
  {
    return files;
  }
  return this->findTranslationFilesWithLanguageExtension(dir, localeName.section('_', 0, 0));
}

bool qTarnelCoreApplicationPrivate::isFolderWritable(const QString& folder)
{
  if (folder.isEmpty())
  {
    return false;
  }
  QTemporaryFile probe(QFileInfo(QDir(folder), "_write_test_XXXXXX.tmp").absoluteFilePath());
  return probe.open();
}

bool qTarnelCoreApplicationPrivate::ensurePrivateDirectory(const QString& path, QString* reason)
{
  auto refuse = [reason](const QString& why) {
    if (reason)
    {
      *reason = why;
    }
    return false;
  };
  if (path.isEmpty())
  {
    return refuse("empty path");
  }
  const QByteArray nativePath = QFile::encodeName(path);
  for (int attempt = 0; attempt < 2; ++attempt)
  {
    struct stat info;
    if (lstat(nativePath.constData(), &info) == 0)
    {
      if (S_ISLNK(info.st_mode))
      {
        return refuse("it is a symbolic link");
      }
      if (!S_ISDIR(info.st_mode))
      {
        return refuse("it is not a folder");
      }
      if (info.st_uid != geteuid())
      {
        return refuse("it is not owned by the user");
      }
      if ((info.st_mode & 077) != 0 && chmod(nativePath.constData(), 0700) != 0)
      {
        return refuse("its permissions cannot be restricted to the user");
      }
      return true;
    }
    if (errno != ENOENT)
    {
      return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (mkdir(nativePath.constData(), 0700) != 0 && errno != EEXIST)
    {
      return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Created (or raced with another creator): check what is there now.
  }
  return refuse("it cannot be created");
}

QStringList qTarnelCoreApplicationPrivate::restartArguments(const QStringList& applicationArguments, bool useLauncher)
{
  QStringList arguments = applicationArguments.mid(1);
  arguments.prepend("--disable-terminal-outputs");
  if (useLauncher)
  {
    arguments.prepend("--launcher-no-splash");
  }
  return arguments;
}

//-----------------------------------------------------------------------------
// qTarnelCoreApplication

qTarnelCoreApplication::qTarnelCoreApplication(int& argc, char** argv)
  : Superclass(argc, argv)
  , EventsObserver(new ctkVTKObjectEventsObserver(nullptr))
  , d_ptr(new qTarnelCoreApplicationPrivate(*this, new qTarnelCoreCommandOptions, new qTarnelCoreIOManager(nullptr)))
{
  Q_D(qTarnelCoreApplication);
  d->initializeEnvironmentFromLauncher();
  d->init();
}

qTarnelCoreApplication::qTarnelCoreApplication(qTarnelCoreApplicationPrivate* privatePart, int& argc, char** argv)
  : Superclass(argc, argv)
  , EventsObserver(new ctkVTKObjectEventsObserver(nullptr))
  , d_ptr(privatePart)
{
}

qTarnelCoreApplication::~qTarnelCoreApplication()
{
  if (this->d_ptr)
  {
    this->d_ptr->checkSettingsSavedAtExit();
  }
  this->d_ptr.reset();
  delete this->EventsObserver;
  this->EventsObserver = nullptr;
}

qTarnelCoreApplication* qTarnelCoreApplication::application()
{
  return qobject_cast<qTarnelCoreApplication*>(QCoreApplication::instance());
}

void qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::ApplicationAttribute attribute, bool on)
{
  QCoreApplication::setAttribute(static_cast<Qt::ApplicationAttribute>(attribute), on);
}

bool qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::ApplicationAttribute attribute)
{
  return QCoreApplication::testAttribute(static_cast<Qt::ApplicationAttribute>(attribute));
}

void qTarnelCoreApplication::parseArguments(bool& exitWhenDone)
{
  Q_D(qTarnelCoreApplication);
  d->parseArguments();
  exitWhenDone = (d->ReturnCode != ExitNotRequested);
}

int qTarnelCoreApplication::returnCode() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ReturnCode;
}

int qTarnelCoreApplication::exec()
{
  const int result = QApplication::exec();
  if (result != 0)
  {
    return result;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->returnCode() != ExitNotRequested)
  {
    return app->returnCode();
  }
  return 0;
}

void qTarnelCoreApplication::qvtkConnect(vtkObject* object, unsigned long event, const char* slot, float priority,
  Qt::ConnectionType connectionType)
{
  if (!object || !this->EventsObserver)
  {
    return;
  }
  this->EventsObserver->addConnection(object, event, this, slot, priority, connectionType);
}

void qTarnelCoreApplication::qvtkDisconnectAll()
{
  if (this->EventsObserver)
  {
    this->EventsObserver->removeAllConnections();
  }
}

//-----------------------------------------------------------------------------
// Environment

QProcessEnvironment qTarnelCoreApplication::startupEnvironment() const
{
  return ctkAppLauncherEnvironment::environment(0);
}

QProcessEnvironment qTarnelCoreApplication::environment() const
{
  Q_D(const qTarnelCoreApplication);
  return d->Environment;
}

void qTarnelCoreApplication::setEnvironmentVariable(const QString& key, const QString& value)
{
  Q_D(qTarnelCoreApplication);
  d->Environment.insert(key, value);
  vtksys::SystemTools::PutEnv(QString("%1=%2").arg(key, value).toUtf8().constData());
  d->setPythonOsEnviron(key, value);
}

bool qTarnelCoreApplication::isEnvironmentVariableValueSet(const QString& key, const QString& value)
{
  const QString current = QString::fromUtf8(qgetenv(key.toUtf8().constData()));
  return current.contains(value, Qt::CaseSensitive);
}

namespace
{
// Whether \a value is one of the \a separator-separated entries of \a current.
bool isPathListEntry(const QString& current, const QString& value, QChar separator)
{
  return current.split(separator, Qt::KeepEmptyParts).contains(value);
}
} // namespace

void qTarnelCoreApplication::prependEnvironmentVariable(const QString& key, const QString& value, QChar separator)
{
  const QString current = QString::fromUtf8(qgetenv(key.toUtf8().constData()));
  if (value.isEmpty() || isPathListEntry(current, value, separator))
  {
    return;
  }
  this->setEnvironmentVariable(key, current.isEmpty() ? value : value + separator + current);
}

void qTarnelCoreApplication::appendEnvironmentVariable(const QString& key, const QString& value, QChar separator)
{
  const QString current = QString::fromUtf8(qgetenv(key.toUtf8().constData()));
  if (value.isEmpty() || isPathListEntry(current, value, separator))
  {
    return;
  }
  this->setEnvironmentVariable(key, current.isEmpty() ? value : current + separator + value);
}

//-----------------------------------------------------------------------------
// Services

vtkKSDLScene* qTarnelCoreApplication::ksdlScene() const
{
  Q_D(const qTarnelCoreApplication);
  return d->KSDLScene;
}

vtkTarnelApplicationLogic* qTarnelCoreApplication::applicationLogic() const
{
  Q_D(const qTarnelCoreApplication);
  return d->AppLogic;
}

vtkKSDLAbstractLogic* qTarnelCoreApplication::moduleLogic(const QString& moduleName) const
{
  Q_D(const qTarnelCoreApplication);
  if (!d->AppLogic)
  {
    return nullptr;
  }
  return d->AppLogic->GetModuleLogic(moduleName.toUtf8().constData());
}

qTarnelModuleManager* qTarnelCoreApplication::moduleManager() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ModuleManager.data();
}

qTarnelCoreIOManager* qTarnelCoreApplication::coreIOManager() const
{
  Q_D(const qTarnelCoreApplication);
  return d->CoreIOManager.data();
}

void qTarnelCoreApplication::setCoreIOManager(qTarnelCoreIOManager* ioManager)
{
  Q_D(qTarnelCoreApplication);
  d->CoreIOManager = QSharedPointer<qTarnelCoreIOManager>(ioManager);
}

qTarnelCoreCommandOptions* qTarnelCoreApplication::coreCommandOptions() const
{
  Q_D(const qTarnelCoreApplication);
  return d->CoreCommandOptions.data();
}

void qTarnelCoreApplication::setCoreCommandOptions(qTarnelCoreCommandOptions* options)
{
  Q_D(qTarnelCoreApplication);
  d->CoreCommandOptions = QSharedPointer<qTarnelCoreCommandOptions>(options);
}

qTarnelCorePythonManager* qTarnelCoreApplication::corePythonManager() const
{
  Q_D(const qTarnelCoreApplication);
  return d->CorePythonManager.data();
}

void qTarnelCoreApplication::setCorePythonManager(qTarnelCorePythonManager* pythonManager)
{
  Q_D(qTarnelCoreApplication);
  d->CorePythonManager = QSharedPointer<qTarnelCorePythonManager>(pythonManager);
}

qTarnelExtensionsManagerModel* qTarnelCoreApplication::extensionsManagerModel() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ExtensionsManagerModel.data();
}

void qTarnelCoreApplication::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelCoreApplication);
  d->ExtensionsManagerModel = QSharedPointer<qTarnelExtensionsManagerModel>(model);
}

qTarnelApplicationUpdateManager* qTarnelCoreApplication::applicationUpdateManager() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ApplicationUpdateManager.data();
}

void qTarnelCoreApplication::setapplicationUpdateManager(qTarnelApplicationUpdateManager* manager)
{
  Q_D(qTarnelCoreApplication);
  d->ApplicationUpdateManager = QSharedPointer<qTarnelApplicationUpdateManager>(manager);
}

ctkErrorLogAbstractModel* qTarnelCoreApplication::errorLogModel() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ErrorLogModel.data();
}

ctkDICOMDatabase* qTarnelCoreApplication::dicomDatabase() const
{
  Q_D(const qTarnelCoreApplication);
  return d->DICOMDatabase.data();
}

QSharedPointer<ctkDICOMDatabase> qTarnelCoreApplication::dicomDatabaseShared() const
{
  Q_D(const qTarnelCoreApplication);
  return d->DICOMDatabase;
}

ctkPythonConsole* qTarnelCoreApplication::pythonConsole() const
{
  Q_D(const qTarnelCoreApplication);
  return d->PythonConsole.data();
}

void qTarnelCoreApplication::setPythonConsole(ctkPythonConsole* console)
{
  Q_D(qTarnelCoreApplication);
  d->PythonConsole = console;
}

void qTarnelCoreApplication::addModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName)
{
  Q_D(qTarnelCoreApplication);
  d->ModulesForNodeTypes.insert(nodeClassName, moduleName);
}

void qTarnelCoreApplication::removeModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName)
{
  Q_D(qTarnelCoreApplication);
  d->ModulesForNodeTypes.remove(nodeClassName, moduleName);
}

QStringList qTarnelCoreApplication::modulesAssociatedWithNodeType(const QString& nodeClassName) const
{
  Q_D(const qTarnelCoreApplication);
  return d->ModulesForNodeTypes.values(nodeClassName);
}

QStringList qTarnelCoreApplication::allModuleAssociatedNodeTypes() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ModulesForNodeTypes.uniqueKeys();
}

//-----------------------------------------------------------------------------
// Settings

QSettings* qTarnelCoreApplication::defaultSettings() const
{
  Q_D(const qTarnelCoreApplication);
  const QString path = this->tarnelDefaultSettingsFilePath();
  if (!QFileInfo(path).isFile())
  {
    return nullptr;
  }
  if (!d->DefaultSettings || d->DefaultSettings->fileName() != path)
  {
    d->DefaultSettings = new QSettings(path, QSettings::IniFormat, const_cast<qTarnelCoreApplication*>(this));
  }
  return d->DefaultSettings;
}

QSettings* qTarnelCoreApplication::userSettings() const
{
  Q_D(const qTarnelCoreApplication);
  if (!d->Settings)
  {
    qTarnelCoreApplicationPrivate* mutableD = const_cast<qTarnelCoreApplicationPrivate*>(d);
    const bool disabled = d->CoreCommandOptions && d->CoreCommandOptions->settingsDisabled();
    mutableD->Settings = mutableD->instantiateSettings(disabled);
  }
  return d->Settings;
}

QSettings* qTarnelCoreApplication::settings() const
{
  return this->userSettings();
}

QSettings* qTarnelCoreApplication::revisionUserSettings() const
{
  Q_D(const qTarnelCoreApplication);
  if (!d->RevisionUserSettings)
  {
    QString fileName = this->tarnelRevisionUserSettingsFilePath();
    qTarnelCoreApplicationPrivate* mutableD = const_cast<qTarnelCoreApplicationPrivate*>(d);
    if (!mutableD->screenSettingsFile(fileName))
    {
      // Kept where it is (it cannot be moved aside), and not read: this
      // session's revision settings live in the run's own folder.
      const QString elsewhere = mutableD->runSettingsFolder();
      fileName = elsewhere.isEmpty() ? QString() : QDir(elsewhere).filePath(QFileInfo(fileName).fileName());
    }
    d->RevisionUserSettings = new QSettings(fileName, QSettings::IniFormat, const_cast<qTarnelCoreApplication*>(this));
    qTarnelCoreApplicationPrivate::keepDamagedSettingsFile(d->RevisionUserSettings);
  }
  return d->RevisionUserSettings;
}

QString qTarnelCoreApplication::tarnelDefaultSettingsFilePath() const
{
  return QString("%1/%2/%3DefaultSettings.ini").arg(this->tarnelHome(), Tarnel_SHARE_DIR, this->applicationName());
}

QString qTarnelCoreApplication::tarnelUserSettingsFilePath() const
{
  return this->userSettings()->fileName();
}

QString qTarnelCoreApplication::tarnelRevisionUserSettingsFilePath() const
{
  Q_D(const qTarnelCoreApplication);
  this->userSettings();
  const QString root = d->RevisionSettingsRoot.isEmpty() ? d->TarnelHome : d->RevisionSettingsRoot;
  const QString folder = QString("%1/%2").arg(root, d->organizationFolder());
  const bool disabled = d->CoreCommandOptions && d->CoreCommandOptions->settingsDisabled();
  QString suffix = QString("-%1").arg(Tarnel_REVISION);
  if (disabled)
  {
    suffix += "-tmp";
  }
  const QString fileName =
    QDir(folder).filePath(QString("%1%2%3.ini").arg(QCoreApplication::applicationName(), QString(), suffix));
  // A temporary run starts from an empty revision file; it is emptied once,
  // so that what the run writes into it later is kept.
  if (disabled && !(d->CoreCommandOptions && d->CoreCommandOptions->keepTemporarySettings()) &&
      !d->RevisionUserSettingsCleared && d->RunSettingsFolder.isEmpty())
  {
    d->RevisionUserSettingsCleared = true;
    if (const_cast<qTarnelCoreApplicationPrivate*>(d)->screenSettingsFile(fileName))
    {
      QSettings revisionSettings(fileName, QSettings::IniFormat);
      revisionSettings.clear();
    }
  }
  return fileName;
}

QString qTarnelCoreApplication::settingsWriteError() const
{
  Q_D(const qTarnelCoreApplication);
  return d->SettingsWriteError;
}

QString qTarnelCoreApplication::launcherRevisionSpecificUserSettingsFilePath() const
{
  return this->isInstalled() ? QString() : this->tarnelRevisionUserSettingsFilePath();
}

//-----------------------------------------------------------------------------
// Home, launcher, installation

QString qTarnelCoreApplication::tarnelHome() const
{
  Q_D(const qTarnelCoreApplication);
  return d->TarnelHome;
}

QString qTarnelCoreApplication::startupWorkingPath() const
{
  Q_D(const qTarnelCoreApplication);
  return d->StartupWorkingPath;
}

QString qTarnelCoreApplication::intDir() const
{
  Q_D(const qTarnelCoreApplication);
  return d->IntDir;
}

bool qTarnelCoreApplication::isInstalled() const
{
  Q_D(const qTarnelCoreApplication);
  return d->isInstalled(d->TarnelHome);
}

QString qTarnelCoreApplication::launcherExecutableFilePath() const
{
  if (this->isInstalled())
  {
    return QString();
  }
  QString launcherName = this->applicationName();
  launcherName.remove("-tmp");
  return this->tarnelHome() + "/" + launcherName + qTarnelUtils::executableExtension();
}

QString qTarnelCoreApplication::launcherSettingsFilePath() const
{
  QString launcherName = this->applicationName();
  launcherName.remove("-tmp");
  if (this->isInstalled())
  {
    return this->tarnelHome() + "/" Tarnel_BIN_DIR "/" + launcherName + "LauncherSettings.ini";
  }
  return this->tarnelHome() + "/" + launcherName + "LauncherSettings.ini";
}

QString qTarnelCoreApplication::caCertificatesPath(const QString& tarnelHome)
{
  return QString("%1/%2/Tarnel.crt").arg(tarnelHome, Tarnel_SHARE_DIR);
}

bool qTarnelCoreApplication::loadCaCertificates(const QString& path)
{
  if (!QSslSocket::supportsSsl())
  {
    return false;
  }
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setCaCertificates(
    QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString));
  QSslConfiguration::setDefaultConfiguration(configuration);
  return !QSslConfiguration::defaultConfiguration().caCertificates().isEmpty();
}

//-----------------------------------------------------------------------------
// Folders

QString qTarnelCoreApplication::temporaryPath() const
{
  Q_D(const qTarnelCoreApplication);
  // The default folder is only looked at (and made) when no folder is stored.
  QSettings* settings = this->userSettings();
  const QString stored =
    settings->contains("TemporaryPath") ? settings->value("TemporaryPath").toString() : this->defaultTemporaryPath();
  const QString path = this->toTarnelHomeAbsolutePath(stored);
  d->createDirectory(path, "temporary");
  return path;
}

QString qTarnelCoreApplication::defaultTemporaryPath() const
{
  Q_D(const qTarnelCoreApplication);
  if (!d->PrivateTemporaryPath.isEmpty())
  {
    return d->PrivateTemporaryPath;
  }
  // USER up to its first zero byte; unset gives a name ending in "-". It
  // comes from outside: "../.." or a newline must not reach the path.
  const QString user = qTarnelCoreApplicationPrivate::userNameForFileName(qgetenv("USER"));
  const QString folderName = this->applicationName() + "-" + user;
  const QString predictable = QFileInfo(QDir(QDir::tempPath()), folderName).absoluteFilePath();
  QString reason;
  if (qTarnelCoreApplicationPrivate::ensurePrivateDirectory(predictable, &reason))
  {
    return predictable;
  }
  // The shared temporary folder holds something we must not use: take a
  // fresh folder of our own for this run.
  QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(folderName + "-XXXXXX"));
  const char* created = mkdtemp(pattern.data());
  d->PrivateTemporaryPath = created ? QFile::decodeName(created) : QString();
  qWarning() << "qTarnelCoreApplication::defaultTemporaryPath: not using" << predictable << "because" << reason
             << "- using" << d->PrivateTemporaryPath << "instead";
  return d->PrivateTemporaryPath;
}

QString qTarnelCoreApplicationPrivate::userNameForFileName(const QByteArray& user)
{
  QString name = QString::fromLocal8Bit(user.constData()).left(64);
  for (QChar& c : name)
  {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\'))
    {
      c = QLatin1Char('_');
    }
  }
  return name;
}

void qTarnelCoreApplication::setTemporaryPath(const QString& path)
{
  Q_D(qTarnelCoreApplication);
  this->userSettings()->setValue("TemporaryPath", this->toTarnelHomeRelativePath(path));
  if (d->AppLogic)
  {
    d->AppLogic->SetTemporaryPath(path.toUtf8().constData());
  }
}

QString qTarnelCoreApplication::cachePath() const
{
  Q_D(const qTarnelCoreApplication);
  const QString path =
    this->toTarnelHomeAbsolutePath(this->userSettings()->value("Cache/Path", this->defaultCachePath()).toString());
  d->createDirectory(path, "cache");
  return path;
}

QString qTarnelCoreApplication::defaultCachePath() const
{
  return QFileInfo(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)),
    this->applicationName() + "IO")
    .absoluteFilePath();
}

void qTarnelCoreApplication::setCachePath(const QString& path)
{
  Q_D(qTarnelCoreApplication);
  this->userSettings()->setValue("Cache/Path", this->toTarnelHomeRelativePath(path));
  if (!d->KSDLRemoteDataIOLogic)
  {
    qCritical() << "void qTarnelCoreApplication::setCachePath(const QString &)"
                << " failed: invalid KSDLRemoteDataIOLogic";
    return;
  }
  d->KSDLRemoteDataIOLogic->GetCacheManager()->SetRemoteCacheDirectory(this->cachePath().toUtf8().constData());
}

QString qTarnelCoreApplication::extensionsInstallPath() const
{
  QSettings settings(this->tarnelRevisionUserSettingsFilePath(), QSettings::IniFormat);
  return this->toTarnelHomeAbsolutePath(
    settings.value("Extensions/InstallPath", this->defaultExtensionsInstallPath()).toString());
}

QString qTarnelCoreApplication::defaultExtensionsInstallPath() const
{
  return QFileInfo(this->tarnelRevisionUserSettingsFilePath())
    .dir()
    .filePath(QString("Extensions-%1").arg(Tarnel_REVISION));
}

void qTarnelCoreApplication::setExtensionsInstallPath(const QString& path)
{
  Q_D(qTarnelCoreApplication);
  if (path == this->extensionsInstallPath())
  {
    return;
  }
  this->revisionUserSettings()->setValue("Extensions/InstallPath", this->toTarnelHomeRelativePath(path));
  this->revisionUserSettings()->sync();
  if (d->ExtensionsManagerModel)
  {
    d->ExtensionsManagerModel->updateModel();
  }
}

QString qTarnelCoreApplication::defaultScenePath() const
{
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return this->toTarnelHomeAbsolutePath(this->userSettings()->value("DefaultScenePath", documents).toString());
}

void qTarnelCoreApplication::setDefaultScenePath(const QString& path)
{
  if (path == this->defaultScenePath())
  {
    return;
  }
  this->userSettings()->setValue("DefaultScenePath", this->toTarnelHomeRelativePath(path));
}

QString qTarnelCoreApplication::tarnelSharePath() const
{
  Q_D(const qTarnelCoreApplication);
  return d->AppLogic ? QString::fromUtf8(d->AppLogic->GetShareDirectory()) : QString();
}

QString qTarnelCoreApplication::toTarnelHomeAbsolutePath(const QString& path) const
{
  return ctk::absolutePathFromInternal(path, this->tarnelHome());
}

QString qTarnelCoreApplication::toTarnelHomeRelativePath(const QString& path) const
{
  return ctk::internalPathFromAbsolute(path, this->tarnelHome());
}

QStringList qTarnelCoreApplication::toTarnelHomeAbsolutePaths(const QStringList& paths) const
{
  QStringList result;
  for (const QString& path : paths)
  {
    result << this->toTarnelHomeAbsolutePath(path);
  }
  return result;
}

QStringList qTarnelCoreApplication::toTarnelHomeRelativePaths(const QStringList& paths) const
{
  QStringList result;
  for (const QString& path : paths)
  {
    result << this->toTarnelHomeRelativePath(path);
  }
  return result;
}

bool qTarnelCoreApplication::isEmbeddedModule(const QString& moduleFilePath) const
{
  Q_D(const qTarnelCoreApplication);
  const QString revision =
    d->ExtensionsManagerModel ? d->ExtensionsManagerModel->tarnelRevision() : QString(Tarnel_REVISION);
  return vtkTarnelApplicationLogic::IsEmbeddedModule(moduleFilePath.toUtf8().constData(),
    d->TarnelHome.toUtf8().constData(), revision.toUtf8().constData(), "Extensions");
}

//-----------------------------------------------------------------------------
// Translations

QLocale qTarnelCoreApplication::applicationLocale() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ApplicationLocale;
}

QString qTarnelCoreApplication::applicationLocaleName() const
{
  Q_D(const qTarnelCoreApplication);
  return d->ApplicationLocaleName;
}

QStringList qTarnelCoreApplication::translationFolders()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    return QStringList();
  }
  QStringList folders;
  folders << app->toTarnelHomeAbsolutePath(Tarnel_BIN_DIR "/translations");
  if (!app->isInstalled())
  {
    folders << QString(Tarnel_BUILD_TRANSLATION_FOLDERS).split(";", Qt::KeepEmptyParts);
  }
  return folders;
}

void qTarnelCoreApplication::loadTranslations(const QString& dir)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // An empty folder name (the build tree's empty list of extra folders) names
  // no folder: Qt would read it as the current folder, and the texts of the
  // whole application would come from whatever translations lie in the folder
  // it was started from.
  if (!app || dir.isEmpty())
  {
    return;
  }
  const QStringList files = app->d_func()->findTranslationFiles(dir, app->d_func()->ApplicationLocaleName);
  for (const QString& file : files)
  {
    QTranslator* translator = new QTranslator();
    if (!translator->load(dir + "/" + file))
    {
      qDebug() << "The File " << file << " hasn't been loaded in the translator";
      delete translator;
      return;
    }
    QCoreApplication::installTranslator(translator);
  }
}

void qTarnelCoreApplication::loadLanguage()
{
  if (!qTarnelCoreApplication::application())
  {
    return;
  }
  for (const QString& folder : qTarnelCoreApplication::translationFolders())
  {
    qTarnelCoreApplication::loadTranslations(folder);
  }
}

//-----------------------------------------------------------------------------
// Build information and documentation

QString qTarnelCoreApplication::libraries() const
{
  return tr("Built on top of:") + QString(" <a href=\"https://vtk.org/\">VTK</a>, "
                                          "<a href=\"https://itk.org/\">ITK</a>, "
                                          "<a href=\"https://commontk.org/\">CTK</a>, "
                                          "<a href=\"https://www.qt.io/\">Qt</a>, "
                                          "<a href=\"https://teem.sourceforge.net/\">Teem</a>, "
                                          "<a href=\"https://www.python.org/\">Python</a>, "
                                          "<a href=\"https://dicom.offis.de/\">DCMTK</a><br />");
}

QString qTarnelCoreApplication::copyrights() const
{
  return QString("<table align=\"center\" border=\"0\" width=\"80%\"><tr>"
                 "<td align=\"center\"><a href=\"%1/en/%4/user_guide/about.html#license\">%2</a></td>"
                 "<td align=\"center\"><a href=\"%5\">%3</a></td>"
                 "<td align=\"center\"><a href=\"%1/en/%4/user_guide/about.html#acknowledgments\">%6</a></td>"
                 "</tr></table>")
    .arg(Tarnel_DOCUMENTATION_URL, tr("Licensing Information"), tr("Website"), this->documentationVersion(),
      Tarnel_WEBSITE_URL, tr("Acknowledgments"));
}

QString qTarnelCoreApplication::acknowledgment() const
{
  return tr("Tarnel is not approved for clinical use and is not a medical device."
            "<br /><br />"
            "Tarnel is developed by its contributors, with the support of the research groups, "
            "hospitals and funding agencies that use it and give back to it."
            "<br /><br />"
            "We thank the communities of the libraries it is built on for their work.");
}

QString qTarnelCoreApplication::releaseType() const
{
  return Tarnel_RELEASE_TYPE;
}

QString qTarnelCoreApplication::repositoryUrl() const
{
  return Tarnel_WC_URL;
}

QString qTarnelCoreApplication::repositoryBranch() const
{
  return QFileInfo(this->repositoryUrl()).fileName();
}

QString qTarnelCoreApplication::repositoryRevision() const
{
  return Tarnel_WC_REVISION;
}

QString qTarnelCoreApplication::revision() const
{
  return Tarnel_REVISION;
}

int qTarnelCoreApplication::majorVersion() const
{
  return Tarnel_VERSION_MAJOR;
}

int qTarnelCoreApplication::minorVersion() const
{
  return Tarnel_VERSION_MINOR;
}

QString qTarnelCoreApplication::platform() const
{
  return QString("%1-%2").arg(this->os(), this->arch());
}

QString qTarnelCoreApplication::arch() const
{
  return Tarnel_ARCHITECTURE;
}

QString qTarnelCoreApplication::os() const
{
  return Tarnel_OS;
}

bool qTarnelCoreApplication::isCustomMainApplication() const
{
  return this->mainApplicationName() != "Tarnel";
}

QString qTarnelCoreApplication::mainApplicationName() const
{
  return Tarnel_MAIN_PROJECT_APPLICATION_NAME;
}

QString qTarnelCoreApplication::mainApplicationDisplayName() const
{
  return Tarnel_MAIN_PROJECT_DISPLAY_NAME;
}

QString qTarnelCoreApplication::mainApplicationRepositoryUrl() const
{
  return Tarnel_WC_URL;
}

QString qTarnelCoreApplication::mainApplicationRepositoryRevision() const
{
  return Tarnel_WC_REVISION;
}

QString qTarnelCoreApplication::mainApplicationRevision() const
{
  return Tarnel_REVISION;
}

int qTarnelCoreApplication::mainApplicationMajorVersion() const
{
  return Tarnel_VERSION_MAJOR;
}

int qTarnelCoreApplication::mainApplicationMinorVersion() const
{
  return Tarnel_VERSION_MINOR;
}

int qTarnelCoreApplication::mainApplicationPatchVersion() const
{
  return Tarnel_VERSION_PATCH;
}

QString qTarnelCoreApplication::documentationVersion() const
{
  if (this->releaseType() == "Stable")
  {
    return QString("v%1.%2").arg(this->majorVersion()).arg(this->minorVersion());
  }
  return "latest";
}

QString qTarnelCoreApplication::documentationLanguage() const
{
  return this->applicationLocaleName();
}

QString qTarnelCoreApplication::documentationBaseUrl() const
{
  QString url =
    this->userSettings()->value("DocumentationBaseURL", QString(Tarnel_DOCUMENTATION_URL "/en/{version}")).toString();
  if (url.contains("{version}"))
  {
    url.replace("{version}", this->documentationVersion());
  }
  if (url.contains("{language}"))
  {
    url.replace("{language}", this->applicationLocaleName());
  }
  return url;
}

QString qTarnelCoreApplication::moduleDocumentationUrl(const QString& moduleName) const
{
  QString url =
    this->userSettings()
      ->value("ModuleDocumentationURL", QString("{documentationbaseurl}/user_guide/modules/{lowercasemodulename}.html"))
      .toString();
  if (url.contains("{documentationbaseurl}"))
  {
    url.replace("{documentationbaseurl}", this->documentationBaseUrl());
  }
  if (url.contains("{lowercasemodulename}"))
  {
    url.replace("{lowercasemodulename}", moduleName.toLower());
  }
  return url;
}

//-----------------------------------------------------------------------------
// Miscellaneous

int qTarnelCoreApplication::registerResource(const QByteArray& data)
{
  Q_D(qTarnelCoreApplication);
  const int handle = d->NextResourceHandle++;
  d->LoadedResources.insert(handle, data);
  const QByteArray& stored = d->LoadedResources[handle];
  if (!QResource::registerResource(reinterpret_cast<const uchar*>(stored.constData())))
  {
    d->LoadedResources.remove(handle);
    return -1;
  }
  return handle;
}

bool qTarnelCoreApplication::unregisterResource(int handle)
{
  Q_D(qTarnelCoreApplication);
  if (!d->LoadedResources.contains(handle))
  {
    return false;
  }
  const QByteArray& stored = d->LoadedResources[handle];
  const bool result = QResource::unregisterResource(reinterpret_cast<const uchar*>(stored.constData()));
  d->LoadedResources.remove(handle);
  return result;
}

void qTarnelCoreApplication::showConsoleMessage(QString message, bool error) const
{
  writeConsole(message, error);
}

void qTarnelCoreApplication::logUsageEvent(const QString& component, const QString& event)
{
  emit this->usageEventLogged(component, event);
}

bool qTarnelCoreApplication::isUsageLoggingSupported() const
{
  return true;
}

bool qTarnelCoreApplication::isURIArgumentHandlingEnabled() const
{
  Q_D(const qTarnelCoreApplication);
  return d->URIArgumentHandlingEnabled;
}

void qTarnelCoreApplication::setURIArgumentHandlingEnabled(bool enabled)
{
  Q_D(qTarnelCoreApplication);
  d->URIArgumentHandlingEnabled = enabled;
}

void qTarnelCoreApplication::handleURIArguments(const QStringList& fileNames)
{
  QStringList localPaths;
  const QString ownScheme = this->applicationName().toLower();
  for (const QString& argument : fileNames)
  {
    const QUrl url(argument);
    if (url.scheme().toLower() == ownScheme)
    {
      qDebug() << "URL received via command-line: " << argument;
      emit this->urlReceived(argument);
    }
    else if (QFileInfo::exists(argument))
    {
      qDebug() << "Local filepath received via command-line: " << argument;
      localPaths << argument;
    }
    else
    {
      qDebug() << "Ignore argument received via command-line (not a valid URL or existing local file): " << argument;
    }
  }
  if (!localPaths.isEmpty())
  {
    this->loadFiles(localPaths, nullptr);
  }
}

void qTarnelCoreApplication::handlePreApplicationCommandLineArguments()
{
  Q_D(qTarnelCoreApplication);
  qTarnelCoreCommandOptions* options = this->coreCommandOptions();
  if (!options)
  {
    return;
  }
  if (options->displayHelpAndExit())
  {
    if (this->isInstalled())
    {
      QString header = QString("Usage\n  %1 [options]\n\nOptions\n").arg(this->applicationName());
      const QByteArray bytes = header.toLocal8Bit();
      std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    }
    this->showConsoleMessage(options->helpText(), false);
    d->quickExit(ExitSuccess);
  }
  if (options->displayVersionAndExit())
  {
    this->showConsoleMessage(this->applicationName() + " " + QCoreApplication::applicationVersion(), false);
    d->quickExit(ExitSuccess);
  }
  if (options->displayProgramPathAndExit())
  {
    this->showConsoleMessage(this->arguments().value(0), false);
    d->quickExit(ExitSuccess);
  }
  if (options->displayHomePathAndExit())
  {
    this->showConsoleMessage(this->tarnelHome(), false);
    d->quickExit(ExitSuccess);
  }
  else if (options->displaySettingsPathAndExit())
  {
    this->showConsoleMessage(this->userSettings()->fileName(), false);
    d->quickExit(ExitSuccess);
  }
  else if (options->displayTemporaryPathAndExit())
  {
    this->showConsoleMessage(this->temporaryPath(), false);
    d->quickExit(ExitSuccess);
  }

  if (options->keepTemporarySettings() && !options->settingsDisabled())
  {
    this->showConsoleMessage("Argument '--keep-temporary-settings' requires '--settings-disabled' to be specified.");
  }
  if (options->isTestingEnabled())
  {
    qTarnelCoreApplication::setAttribute(AA_TestingEnabled);
  }
  if (options->isPythonDisabled())
  {
    qTarnelCoreApplication::setAttribute(AA_PythonDisabled);
  }
}

//-----------------------------------------------------------------------------
// Slots

void qTarnelCoreApplication::restart()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    return;
  }
  const QString launcher = app->launcherExecutableFilePath();
  const bool useLauncher = !launcher.isEmpty() && QFileInfo(launcher).isFile();
  const QStringList arguments = qTarnelCoreApplicationPrivate::restartArguments(app->arguments(), useLauncher);
  const QString program = useLauncher ? launcher : QCoreApplication::applicationFilePath();
  if (!QProcess::startDetached(program, arguments))
  {
    // Quitting now would end the session with nothing to replace it.
    qCritical() << "void qTarnelCoreApplication::restart() failed: cannot start" << program;
    return;
  }
  app->quit();
}

void qTarnelCoreApplication::setRenderPaused(bool pause)
{
  Q_UNUSED(pause);
}

void qTarnelCoreApplication::pauseRender() {}

void qTarnelCoreApplication::resumeRender() {}

bool qTarnelCoreApplication::loadFiles(const QStringList& filePaths, vtkKSDLMessageCollection* userMessages)
{
  if (filePaths.isEmpty())
  {
    return true;
  }
  qTarnelCoreIOManager* ioManager = this->coreIOManager();
  if (!ioManager)
  {
    qWarning() << Q_FUNC_INFO << "failed: no core IO manager";
    return false;
  }
  bool success = true;
  for (const QString& path : filePaths)
  {
    const qTarnelCoreIOManager::IOFileType fileType = ioManager->fileType(path);
    qTarnelCoreIOManager::IOProperties properties;
    properties["fileName"] = QFileInfo(path).absoluteFilePath();
    success = ioManager->loadNodes(fileType, properties, nullptr, userMessages) && success;
  }
  return success;
}

void qTarnelCoreApplication::openUrl(const QString& url)
{
  emit this->urlReceived(url);
}

void qTarnelCoreApplication::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelCoreApplication);
  if (scene == d->KSDLScene)
  {
    return;
  }
  if (scene)
  {
    scene->SetRootDirectory(this->defaultScenePath().toUtf8().constData());
    // Scene files written from this scene say which program wrote them.
    QString version = this->mainApplicationName() + " " + this->applicationVersion();
    if (!this->mainApplicationRevision().isEmpty())
    {
      version += " r" + this->mainApplicationRevision();
    }
    scene->SetVersion(version.toUtf8().constData());
    vtkNew<vtkKSDLCommandLineModuleNode> commandLineModuleNode;
    scene->RegisterNodeClass(commandLineModuleNode);
    vtkNew<vtkKSDLCrosshairNode> crosshairNode;
    crosshairNode->SetSingletonTag("default");
    scene->AddNode(crosshairNode);
  }
  if (d->AppLogic)
  {
    d->AppLogic->SetKSDLScene(scene);
    d->AppLogic->SetKSDLSceneDataIO(scene, d->KSDLRemoteDataIOLogic, d->DataIOManagerLogic);
  }
  d->KSDLScene = scene;
  emit this->ksdlSceneChanged(scene);
}

namespace
{
/// Gives the running interpreter the argument vector \a argv (script path
/// first) while keeping its current module search path. False, with the
/// interpreter's error printed, when the configuration cannot be read or
/// applied; a failing status of the configuration itself ends the process.
bool configureInterpreterForCommandLine(const QStringList& argv)
{
  if (!Py_IsInitialized())
  {
    return false;
  }
  PyObject* sys = PyImport_ImportModule("sys");
  PyObject* path = sys ? PyObject_GetAttrString(sys, "path") : nullptr;
  Py_XDECREF(sys);
  if (!path || !PyList_Check(path))
  {
    if (!PyErr_Occurred())
    {
      PyErr_SetString(PyExc_RuntimeError, "sys.path is not a list");
    }
    PyErr_Print();
    Py_XDECREF(path);
    return false;
  }
  QList<std::wstring> pathEntries;
  for (Py_ssize_t i = 0; i < PyList_Size(path); ++i)
  {
    PyObject* entry = PyList_GetItem(path, i);
    if (PyUnicode_Check(entry))
    {
      pathEntries << QString::fromUtf8(PyUnicode_AsUTF8(entry)).toStdWString();
    }
  }
  Py_DECREF(path);
  PyErr_Clear();

  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  if (_PyInterpreterState_GetConfigCopy(&config) != 0)
  {
    PyConfig_Clear(&config);
    PyErr_Print();
    return false;
  }
  // Empty the list, then refill it in order.
  while (config.module_search_paths.length > 0)
  {
    PyMem_RawFree(config.module_search_paths.items[config.module_search_paths.length - 1]);
    config.module_search_paths.items[config.module_search_paths.length - 1] = nullptr;
    --config.module_search_paths.length;
  }
  config.module_search_paths_set = 1;
  PyStatus status;
  for (const std::wstring& entry : pathEntries)
  {
    status = PyWideStringList_Append(&config.module_search_paths, entry.c_str());
    if (PyStatus_Exception(status))
    {
      PyConfig_Clear(&config);
      Py_ExitStatusException(status);
    }
  }
  QList<std::wstring> arguments;
  for (const QString& argument : argv)
  {
    arguments << argument.toStdWString();
  }
  QVector<wchar_t*> argumentPointers;
  for (std::wstring& argument : arguments)
  {
    argumentPointers << &argument[0];
  }
  status = PyConfig_SetArgv(&config, argumentPointers.size(), argumentPointers.data());
  if (PyStatus_Exception(status))
  {
    PyConfig_Clear(&config);
    Py_ExitStatusException(status);
  }
  if (_PyInterpreterState_SetConfig(&config) != 0)
  {
    PyConfig_Clear(&config);
    PyErr_Print();
    return false;
  }
  PyConfig_Clear(&config);
  return true;
}
} // namespace

void qTarnelCoreApplication::handleCommandLineArguments()
{
  Q_D(qTarnelCoreApplication);
  qTarnelCoreCommandOptions* options = this->coreCommandOptions();
  if (!options)
  {
    return;
  }
  const QStringList unparsed = options->unparsedArguments();
  if (!unparsed.isEmpty() && options->pythonScript().isEmpty() && options->extraPythonScript().isEmpty() &&
      d->URIArgumentHandlingEnabled)
  {
    this->handleURIArguments(unparsed);
  }
  if (testAttribute(AA_PythonDisabled))
  {
    return;
  }
  if (!d->CorePythonManager)
  {
    d->reportScriptingUnavailable();
    return;
  }
  QString scriptPath = options->pythonScript();
  QStringList scriptArguments = unparsed;
  scriptArguments.removeAll("--attach-process");
  if (!options->extraPythonScript().isEmpty())
  {
    scriptArguments = scriptArguments.mid(options->extraPythonScriptProcessedArgumentsCount());
    scriptPath = options->extraPythonScript();
  }
  if (!configureInterpreterForCommandLine(QStringList() << scriptPath << scriptArguments))
  {
    d->ReturnCode = ExitFailure;
    QCoreApplication::exit(ExitFailure);
    return;
  }
  // The application's own bin folder is searched before the executable path.
  QString pythonTarnel = QStandardPaths::findExecutable("PythonTarnel", QStringList() << this->tarnelHome() + "/bin");
  if (pythonTarnel.isEmpty())
  {
    pythonTarnel = QStandardPaths::findExecutable("PythonTarnel");
  }
  d->CorePythonManager->executeString(QString("import sys; sys.executable = %1; del sys")
                                        .arg(qTarnelCorePythonManager::toPythonStringLiteral(pythonTarnel)));
  // A system exit raised by the start-up file, the script or the code has
  // already asked the application to end with its code (terminate): nothing
  // after it runs, and that code is not replaced.
  auto exitRequested = [d]() { return d->ReturnCode != ExitNotRequested; };
  if (!options->displayMessageAndExit() && !options->ignoreTarnelRC() && !options->isTestingEnabled())
  {
    d->CorePythonManager->executeString("loadTarnelRCFile()");
  }
  if (options->isTestingEnabled())
  {
    options->setRunPythonAndExit(true);
  }
  // Without a main window nothing could end a run whose script failed: an
  // error raised by the script or the code ends it with a failure.
  const QVariant noMainWindow = options->property("noMainWindow");
  const bool windowless = !noMainWindow.isValid() || noMainWindow.toBool();
  // An error of the start-up file is its own: the script's are told apart.
  const bool errorBeforeScript = d->CorePythonManager->pythonErrorOccured();
  d->CorePythonManager->clearError();
  if (!scriptPath.isEmpty() && !exitRequested())
  {
    if (QFile::exists(scriptPath))
    {
      QCoreApplication::processEvents();
      d->CorePythonManager->executeFile(scriptPath);
    }
    else
    {
      this->showConsoleMessage(QString("Specified python script doesn't exist: %1").arg(scriptPath));
    }
  }
  const QString code = options->pythonCode();
  if (!code.isEmpty() && !exitRequested())
  {
    QCoreApplication::processEvents();
    d->CorePythonManager->executeString(code);
  }
  const bool scriptFailed = d->CorePythonManager->pythonErrorOccured();
  if (options->runPythonAndExit() && !exitRequested())
  {
    QCoreApplication::exit(errorBeforeScript || scriptFailed ? ExitFailure : ExitSuccess);
  }
  else if (windowless && !exitRequested() && scriptFailed && (!scriptPath.isEmpty() || !code.isEmpty()))
  {
    this->showConsoleMessage("The script raised an error and there is no main window: the application ends.");
    QCoreApplication::exit(ExitFailure);
  }
}

void qTarnelCoreApplication::onTarnelApplicationLogicModified() {}

void qTarnelCoreApplication::onUserInformationModified()
{
  Q_D(qTarnelCoreApplication);
  if (!d->AppLogic || !d->AppLogic->GetUserInformation())
  {
    return;
  }
  this->userSettings()->setValue("UserInformation",
    QString::fromStdString(d->AppLogic->GetUserInformation()->GetAsString()));
}

void qTarnelCoreApplication::onTarnelApplicationLogicRequest(vtkObject* appLogic, void* callData, unsigned long event)
{
  Q_UNUSED(appLogic);
  const vtkKSDLApplicationLogic::ProcessingRequest* request =
    reinterpret_cast<const vtkKSDLApplicationLogic::ProcessingRequest*>(callData);
  const int delay = request ? static_cast<int>(request->Delay) : 0;
  switch (event)
  {
    case vtkKSDLApplicationLogic::RequestModifiedEvent:
      QTimer::singleShot(delay, this, SLOT(processAppLogicModified()));
      break;
    case vtkKSDLApplicationLogic::RequestReadDataEvent:
      QTimer::singleShot(delay, this, SLOT(processAppLogicReadData()));
      break;
    case vtkKSDLApplicationLogic::RequestWriteDataEvent:
      QTimer::singleShot(delay, this, SLOT(processAppLogicWriteData()));
      break;
    default: break;
  }
}

void qTarnelCoreApplication::processAppLogicModified()
{
  Q_D(qTarnelCoreApplication);
  if (d->AppLogic)
  {
    d->AppLogic->ProcessModified();
  }
}

void qTarnelCoreApplication::processAppLogicReadData()
{
  Q_D(qTarnelCoreApplication);
  if (d->AppLogic)
  {
    d->AppLogic->ProcessReadData();
  }
}

void qTarnelCoreApplication::processAppLogicWriteData()
{
  Q_D(qTarnelCoreApplication);
  if (d->AppLogic)
  {
    d->AppLogic->ProcessWriteData();
  }
}

void qTarnelCoreApplication::editNode(vtkObject* object, void* callData, unsigned long event)
{
  Q_UNUSED(object);
  Q_UNUSED(callData);
  Q_UNUSED(event);
}

void qTarnelCoreApplication::terminate(int exitCode)
{
  Q_D(qTarnelCoreApplication);
  d->ReturnCode = exitCode;
  if (QThread::currentThread()->loopLevel() == 0)
  {
    // Before the event loop runs (a script ending the application while
    // modules load), an exit request would be lost: it is made once the
    // loop starts, before anything the loop was given to do.
    QTimer::singleShot(0, this, [exitCode]() { QCoreApplication::exit(exitCode); });
    return;
  }
  QCoreApplication::exit(exitCode);
}

void qTarnelCoreApplication::onAboutToQuit()
{
  Q_D(qTarnelCoreApplication);
  // The windows go with the application: what unloading the modules changes
  // in them (menus, tool bars, module panel) is not painted any more.
  for (QWidget* window : QApplication::topLevelWidgets())
  {
    if (window->isVisible())
    {
      window->setUpdatesEnabled(false);
    }
  }
  if (d->ModuleManager)
  {
    d->ModuleManager->factoryManager()->unloadModules();
  }
  if (d->CorePythonManager && d->CorePythonManager->pythonErrorOccured() && testAttribute(AA_TestingEnabled))
  {
    d->ReturnCode = ExitFailure;
  }
  QCoreApplication::processEvents();
  // The settings are complete once the modules are gone.
  d->checkSettingsSavedAtExit();
}

void qTarnelCoreApplication::requestInvokeEvent(vtkObject* caller, void* callData)
{
  Q_D(qTarnelCoreApplication);
  Q_UNUSED(caller);
  const vtkKSDLApplicationLogic::InvokeEventRequest* request =
    reinterpret_cast<const vtkKSDLApplicationLogic::InvokeEventRequest*>(callData);
  if (!request)
  {
    return;
  }
  {
    // The raising thread holds the caller now; from here on it is only
    // followed weakly, so that a caller deleted before the timer fires is
    // skipped instead of called.
    QMutexLocker locker(&d->PendingCallersMutex);
    d->PendingCallers.append(
      qMakePair(static_cast<void*>(request->Caller), vtkWeakPointer<vtkObject>(request->Caller)));
  }
  emit this->invokeEventRequested(request->Delay, request->Caller, request->EventID, request->CallData);
}

void qTarnelCoreApplication::scheduleInvokeEvent(unsigned int delay, void* caller, unsigned long event, void* callData)
{
  Q_D(qTarnelCoreApplication);
  vtkWeakPointer<vtkObject> weakCaller;
  bool found = false;
  {
    QMutexLocker locker(&d->PendingCallersMutex);
    for (int i = 0; i < d->PendingCallers.size(); ++i)
    {
      if (d->PendingCallers.at(i).first == caller)
      {
        weakCaller = d->PendingCallers.at(i).second;
        d->PendingCallers.removeAt(i);
        found = true;
        break;
      }
    }
  }
  if (!found)
  {
    weakCaller = reinterpret_cast<vtkObject*>(caller);
  }
  QTimer* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setProperty("caller", QVariant::fromValue(caller));
  timer->setProperty("eventID", QVariant::fromValue(event));
  timer->setProperty("callData", QVariant::fromValue(callData));
  d->ScheduledCallers.insert(timer, weakCaller);
  connect(timer, SIGNAL(timeout()), this, SLOT(invokeEvent()));
  timer->start(static_cast<int>(delay));
}

void qTarnelCoreApplication::invokeEvent()
{
  Q_D(qTarnelCoreApplication);
  QTimer* timer = qobject_cast<QTimer*>(this->sender());
  if (!timer)
  {
    return;
  }
  vtkObject* caller = nullptr;
  if (d->ScheduledCallers.contains(timer))
  {
    caller = d->ScheduledCallers.take(timer);
  }
  else
  {
    const QVariant callerVariant = timer->property("caller");
    caller = callerVariant.canConvert<void*>() ? reinterpret_cast<vtkObject*>(callerVariant.value<void*>()) : nullptr;
  }
  const unsigned long long eventID = timer->property("eventID").toULongLong();
  const QVariant callDataVariant = timer->property("callData");
  void* callData = callDataVariant.canConvert<void*>() ? callDataVariant.value<void*>() : nullptr;
  if (caller)
  {
    caller->InvokeEvent(static_cast<unsigned long>(eventID), callData);
  }
  timer->deleteLater();
}
