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

// The start-up steps: the environment the launcher gave, the services and
// the scene made, the data IO, the command line read and acted on.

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

  // 3-10. Application logic.
  this->initApplicationLogic();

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
  this->updateExtensionsAtStartup();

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

// 3-10 of init: the application logic, its requests through the event broker
// and the GUI thread, the scene library's texts, the folders and user
// information it is given, and the views' displayable-manager factories.
void qTarnelCoreApplicationPrivate::initApplicationLogic()
{
  Q_Q(qTarnelCoreApplication);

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
}

// 22 of init: the extension changes scheduled at the last run are made, and
// updates looked for when the settings ask for it.
void qTarnelCoreApplicationPrivate::updateExtensionsAtStartup()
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

//-----------------------------------------------------------------------------
// qTarnelCoreApplication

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
