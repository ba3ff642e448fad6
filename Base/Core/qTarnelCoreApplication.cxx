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
#include <tarnelNrrdHeaderText.h>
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
// CMake writes this file into the root of a build tree, so its presence in the home folder tells a
// build tree from an installation.
const char* const BuildTreeMarkerFileName = "CMakeCache.txt";

// The byte count is passed on, so a message is written whole even if it holds a zero byte.
// Flushing at once keeps the text from being lost if the process ends abruptly.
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

void qTarnelCoreApplicationPrivate::quickExit(int status)
{
  // Ends the process without returning to the caller. _exit() runs neither destructors nor exit
  // handlers, so what has to be let go in order is let go by hand here.
  Q_Q(qTarnelCoreApplication);
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
  if (this->AppLogic)
  {
    vtkEventBroker::GetInstance()->SetRequestModifiedCallback(nullptr);
  }
  // Dropped before setKSDLScene(nullptr) below, which therefore skips its application logic part
  // and only clears the scene and tells the listeners.
  this->AppLogic = nullptr;
  this->KSDLRemoteDataIOLogic = nullptr;
  this->DataIOManagerLogic = nullptr;
  this->DICOMDatabase.clear();
  q->setKSDLScene(nullptr);
  q->qvtkDisconnectAll();
  // _exit() does not flush the C streams; without this, buffered output would be lost.
  std::fflush(nullptr);
  _exit(status);
}

// Starts from the folder of the executable and looks for Tarnel_BIN_DIR beside it. Returns an
// empty text, after a console message, if the executable's folder does not exist.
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
  // A failed cd() leaves the folder as it was, which the second try relies on. Taking "bin" as the
  // folder name and /S/bin/Tarnel.app/Contents/MacOS as the start: cdUp() gives Contents, cd()
  // fails, two more cdUp() reach /S/bin, and the last cd() fails and stays there. The result is
  // /S/bin.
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
  // A value in the environment wins and is taken as it stands, without a check that the folder
  // exists.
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
  // The canonical path has links and ".." resolved, so that later comparisons and prefixes work on
  // one spelling. It is empty if the folder does not exist.
  return QFileInfo(QDir(binFolder).filePath("..")).canonicalFilePath();
}

void qTarnelCoreApplicationPrivate::setPythonOsEnviron(const QString& key, const QString& value)
{
  // Before the interpreter runs there is nothing to update: Python fills os.environ from the
  // process environment when "os" is first loaded. After that it no longer follows the process,
  // hence this call.
  if (!this->CorePythonManager || !this->CorePythonManager->isPythonInitialized())
  {
    return;
  }
  // The main module's own "os", if a script imported it, stays as it is.
  this->CorePythonManager->executeString(
    QString("import os as ___tarnel_os; ___tarnel_os.environ[%1]=%2; del ___tarnel_os")
      .arg(qTarnelCorePythonManager::toPythonStringLiteral(key),
        qTarnelCorePythonManager::toPythonStringLiteral(value)));
}

// Carries a variable changed directly in the process over to the stored environment and to Python.
// An unset variable is read as an empty text and is stored as such.
void qTarnelCoreApplicationPrivate::updateEnvironmentVariable(const QString& key)
{
  Q_Q(qTarnelCoreApplication);
  q->setEnvironmentVariable(key, QString::fromUtf8(qgetenv(key.toUtf8().constData())));
}

bool qTarnelCoreApplicationPrivate::isInstalled(const QString& tarnelHome) const
{
  return !QFile::exists(QDir(tarnelHome).filePath(BuildTreeMarkerFileName));
}

// An existing folder counts as success, and missing parents are created too. An empty path fails
// without a message.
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

// For an installed home of /A/Tarnel.app/Contents the parent is /A/Tarnel.app, and the result is
// /A/Tarnel.app/Contents/Extensions-<revision>. In a build tree the bundle is looked for below the
// home's bin folder. The revision in the name keeps the extensions of different revisions apart.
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

// Accepts both spellings of a locale: "pt_BR" looks for "*pt_BR.qm" and then for "*pt-BR.qm". The
// names come back without their folder.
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
  // Falls back from a regional locale to its language only when the region has no file at all:
  // "fr_CA" without a match is searched again as "fr".
  if (!files.isEmpty() || !localeName.contains("_"))
  {
    return files;
  }
  return this->findTranslationFilesWithLanguageExtension(dir, localeName.section('_', 0, 0));
}

// Tries to create a file instead of reading permission bits, which do not tell about a read-only
// volume, for instance. The probe is removed again when the object goes out of scope, and its
// random name avoids touching an existing file.
bool qTarnelCoreApplicationPrivate::isFolderWritable(const QString& folder)
{
  if (folder.isEmpty())
  {
    return false;
  }
  QTemporaryFile probe(QFileInfo(QDir(folder), "_write_test_XXXXXX.tmp").absoluteFilePath());
  return probe.open();
}

// Makes sure that path is a real folder that belongs to the user and is closed to everyone else,
// creating it if needed. On refusal the text goes to reason, which may be null. Just the last
// folder is created: a missing parent makes mkdir() fail.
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
  // The first round may create the folder; the second looks at what is really there, whether made
  // here or by another process in between. Creating it is therefore never taken as proof by
  // itself.
  for (int attempt = 0; attempt < 2; ++attempt)
  {
    struct stat info;
    // lstat() describes a link itself, while stat() would follow it and report the folder it
    // points to.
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
      // Another user who owned the folder could open it up again at any time, whatever its
      // permissions are now.
      if (info.st_uid != geteuid())
      {
        return refuse("it is not owned by the user");
      }
      // The mask picks the group and other bits: 0755 & 077 is 055, so the folder is cut down to
      // 0700, while 0700 & 077 is 0 and nothing is changed.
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
    // EEXIST means that something appeared since lstat(); the next round judges it like any
    // existing entry.
    if (mkdir(nativePath.constData(), 0700) != 0 && errno != EEXIST)
    {
      return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Created (or raced with another creator): check what is there now.
  }
  // Reached only if the entry was missing in both rounds although mkdir() reported no other error.
  return refuse("it cannot be created");
}

// Drops the program name and puts the options in front of the user's arguments. For "Tarnel
// a.nrrd" with the launcher the result is "--launcher-no-splash --disable-terminal-outputs
// a.nrrd"; without it the first option is left out, as it is meant for the launcher.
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
  // The launcher's environment comes first, so that init() already finds it in place.
  Q_D(qTarnelCoreApplication);
  d->initializeEnvironmentFromLauncher();
  d->init();
}

// Takes ownership of a private part made by a subclass. Neither
// initializeEnvironmentFromLauncher() nor init() runs here, so that is left to the code that
// passes the private part.
qTarnelCoreApplication::qTarnelCoreApplication(qTarnelCoreApplicationPrivate* privatePart, int& argc, char** argv)
  : Superclass(argc, argv)
  , EventsObserver(new ctkVTKObjectEventsObserver(nullptr))
  , d_ptr(privatePart)
{
}

qTarnelCoreApplication::~qTarnelCoreApplication()
{
  // The check needs the private part and therefore comes before the reset. The observer is deleted
  // after it, and its pointer is cleared because qvtkConnect() and qvtkDisconnectAll() test it.
  if (this->d_ptr)
  {
    this->d_ptr->checkSettingsSavedAtExit();
  }
  this->d_ptr.reset();
  delete this->EventsObserver;
  this->EventsObserver = nullptr;
}

// Null if there is no application object yet or if it is of another class; the static methods
// below test for this.
qTarnelCoreApplication* qTarnelCoreApplication::application()
{
  return qobject_cast<qTarnelCoreApplication*>(QCoreApplication::instance());
}

// The application's own attributes are stored among Qt's, so their numbers must not collide with
// values that Qt uses.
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
  // Parsing asks for an exit by storing a return code; any value other than ExitNotRequested,
  // success included, tells the caller not to start the event loop.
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
  // A non-zero result of the loop wins. Otherwise the stored code is used, since onAboutToQuit()
  // can still turn a run into a failure after the loop was asked to end with 0.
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

// The receiver is always this application object, so slot has to name one of its own slots. A null
// object is ignored.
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
  // Level 0 asks the CTK launcher support for the environment as it was before a launcher changed
  // it, for programs that must not inherit the application's own library paths.
  return ctkAppLauncherEnvironment::environment(0);
}

QProcessEnvironment qTarnelCoreApplication::environment() const
{
  Q_D(const qTarnelCoreApplication);
  return d->Environment;
}

// Keeps three places in step: the stored copy given out by environment(), the process environment
// that getenv() and child processes see, and Python's os.environ. Changing one of them directly
// leaves the others behind.
void qTarnelCoreApplication::setEnvironmentVariable(const QString& key, const QString& value)
{
  Q_D(qTarnelCoreApplication);
  d->Environment.insert(key, value);
  vtksys::SystemTools::PutEnv(QString("%1=%2").arg(key, value).toUtf8().constData());
  d->setPythonOsEnviron(key, value);
}

// Asks the process environment, not the stored copy, and looks for value anywhere in the text.
bool qTarnelCoreApplication::isEnvironmentVariableValueSet(const QString& key, const QString& value)
{
  const QString current = QString::fromUtf8(qgetenv(key.toUtf8().constData()));
  return current.contains(value, Qt::CaseSensitive);
}

namespace
{
// Whether \a value is one of the \a separator-separated entries of \a current.
// A whole entry is compared, not a substring: "/x" is not taken as present in
// "/xyz", and prepending puts the new entry first, appending puts it last.
bool isPathListEntry(const QString& current, const QString& value, QChar separator)
{
  return current.split(separator, Qt::KeepEmptyParts).contains(value);
}
} // namespace

// With ":" as separator, "/c" put before "/a:/b" gives "/c:/a:/b". An entry that is already in the
// list keeps its place and is not moved to the front.
void qTarnelCoreApplication::prependEnvironmentVariable(const QString& key, const QString& value, QChar separator)
{
  const QString current = QString::fromUtf8(qgetenv(key.toUtf8().constData()));
  if (value.isEmpty() || isPathListEntry(current, value, separator))
  {
    return;
  }
  // An empty variable takes the value alone; a separator left at the end would add an empty entry,
  // which some programs read as the current folder.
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

// Null if the application logic does not exist, which is also the case after quickExit() has
// released it.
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

// Takes ownership, and the earlier manager is deleted once nobody else shares it. The pointer must
// not be the one already held or belong to another owner: two shared pointers made from the same
// raw pointer would each delete it. The same holds for the other setters here that wrap a raw
// pointer.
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

// Shares ownership: a holder keeps the database alive even after the application has cleared its
// own pointer. dicomDatabase() gives a plain pointer without that guarantee.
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

// One node class may have several modules. The pair is added without a look at the existing ones,
// so registering it twice lists the module twice.
void qTarnelCoreApplication::addModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName)
{
  Q_D(qTarnelCoreApplication);
  d->ModulesForNodeTypes.insert(nodeClassName, moduleName);
}

void qTarnelCoreApplication::removeModuleAssociatedNodeType(const QString& nodeClassName, const QString& moduleName)
{
  Q_D(qTarnelCoreApplication);
  // Removes all entries equal to this pair and leaves other modules of the same node class alone.
  d->ModulesForNodeTypes.remove(nodeClassName, moduleName);
}

// The module registered last comes first, which is the order Qt's multi-value containers return.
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

// Empty in an installation, where restart() then starts the executable itself. In a build tree the
// launcher lies directly in the home folder.
QString qTarnelCoreApplication::launcherExecutableFilePath() const
{
  if (this->isInstalled())
  {
    return QString();
  }
  QString launcherName = this->applicationName();
  // Temporary settings add "-tmp" to the application name, but the files on disk do not carry it:
  // "Tarnel-tmp" becomes "Tarnel".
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

// Replaces the authorities of the default configuration with those in the file, rather than adding
// to them. Connections that use the default configuration from now on follow this list.
bool qTarnelCoreApplication::loadCaCertificates(const QString& path)
{
  if (!QSslSocket::supportsSsl())
  {
    return false;
  }
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  // The fixed-string syntax takes the path literally; otherwise a folder name with "*" or "[" in
  // it would be read as a pattern.
  configuration.setCaCertificates(
    QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString));
  QSslConfiguration::setDefaultConfiguration(configuration);
  // The result is read back from the default configuration, so true means that it really holds at
  // least one certificate.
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
  // The path is returned even if the folder cannot be made; createDirectory() has then logged the
  // reason.
  d->createDirectory(path, "temporary");
  return path;
}

QString qTarnelCoreApplication::defaultTemporaryPath() const
{
  Q_D(const qTarnelCoreApplication);
  // Once a replacement folder was taken, the rest of the run stays with it. Asking again would
  // create a new folder on each call and scatter the temporary files.
  if (!d->PrivateTemporaryPath.isEmpty())
  {
    return d->PrivateTemporaryPath;
  }
  // USER up to its first zero byte; unset gives a name ending in "-". It
  // comes from outside: "../.." or a newline must not reach the path.
  const QString user = qTarnelCoreApplicationPrivate::userNameForFileName(qgetenv("USER"));
  // The user name keeps the folders of several users apart in the shared temporary folder.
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

// Turns any user name into one harmless part of a path: "../.." becomes ".._..", which no longer
// leads to another folder. At most 64 characters are kept, and constData() is read as a C string,
// hence the stop at the first zero byte.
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
  // Stored relative to the home folder where possible, so that the setting still holds after the
  // whole tree is moved. The logic gets the path as it was passed.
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

// For an application named "Tarnel" this is the folder "TarnelIO" in the user's cache location.
QString qTarnelCoreApplication::defaultCachePath() const
{
  return QFileInfo(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)),
    this->applicationName() + "IO")
    .absoluteFilePath();
}

void qTarnelCoreApplication::setCachePath(const QString& path)
{
  Q_D(qTarnelCoreApplication);
  // The setting is stored before the logic is looked at, so it takes effect in the next run even
  // if this call ends in the error below.
  this->userSettings()->setValue("Cache/Path", this->toTarnelHomeRelativePath(path));
  if (!d->KSDLRemoteDataIOLogic)
  {
    qCritical() << "void qTarnelCoreApplication::setCachePath(const QString &)"
                << " failed: invalid KSDLRemoteDataIOLogic";
    return;
  }
  // Read back through cachePath(), which makes the path absolute again and creates the folder
  // before the cache manager is pointed to it.
  d->KSDLRemoteDataIOLogic->GetCacheManager()->SetRemoteCacheDirectory(this->cachePath().toUtf8().constData());
}

QString qTarnelCoreApplication::extensionsInstallPath() const
{
  QSettings settings(this->tarnelRevisionUserSettingsFilePath(), QSettings::IniFormat);
  return this->toTarnelHomeAbsolutePath(
    settings.value("Extensions/InstallPath", this->defaultExtensionsInstallPath()).toString());
}

// Lies beside the settings file of this revision, with the revision in its name, so extensions
// built for one revision are not picked up by another.
QString qTarnelCoreApplication::defaultExtensionsInstallPath() const
{
  return QFileInfo(this->tarnelRevisionUserSettingsFilePath())
    .dir()
    .filePath(QString("Extensions-%1").arg(Tarnel_REVISION));
}

void qTarnelCoreApplication::setExtensionsInstallPath(const QString& path)
{
  Q_D(qTarnelCoreApplication);
  // Compares with the path in effect, default included: setting the default path while nothing is
  // stored writes nothing.
  if (path == this->extensionsInstallPath())
  {
    return;
  }
  this->revisionUserSettings()->setValue("Extensions/InstallPath", this->toTarnelHomeRelativePath(path));
  // Written out at once, because extensionsInstallPath() reads the file through a QSettings object
  // of its own and the model is updated right after.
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
  // As the comparison includes the default, choosing the documents folder while nothing is stored
  // leaves the setting unset.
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

// Reverses toTarnelHomeRelativePath(): what is stored relative to the home folder is joined to it,
// and an absolute path stays as it is. Paths read from the settings have to pass through here
// before use.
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
  // The extensions model's revision is preferred, as it may be set to something other than the
  // built-in one; without a model the built-in revision is used.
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
    // Splitting an empty list with KeepEmptyParts gives one empty name, not zero names;
    // loadTranslations() skips it.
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
  // Uses the stored locale name, so the locale has to be settled before translations are loaded.
  // An empty name finds no file.
  const QStringList files = app->d_func()->findTranslationFiles(dir, app->d_func()->ApplicationLocaleName);
  for (const QString& file : files)
  {
    QTranslator* translator = new QTranslator();
    if (!translator->load(dir + "/" + file))
    {
      qDebug() << "The File " << file << " hasn't been loaded in the translator";
      delete translator;
      // A file that cannot be loaded ends the work on this folder; translators installed before it
      // stay in use.
      return;
    }
    // Qt does not take ownership of a translator, and it must stay alive as long as it is
    // installed; these have no parent and are kept for the whole run.
    QCoreApplication::installTranslator(translator);
  }
}

void qTarnelCoreApplication::loadLanguage()
{
  if (!qTarnelCoreApplication::application())
  {
    return;
  }
  // Qt asks the translator installed last first, so in a build tree the extra folders take
  // precedence over the one below the home folder.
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
  // All six texts go into a single arg() call, which fills the numbers in one pass: a percent sign
  // in an address or in a translated text is not mistaken for a placeholder. The numbers follow
  // the order of the arguments, so %1 and %4 can be used twice.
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
  // Takes the last part of the address: one that ends in "/main" gives "main", and one that ends
  // in a slash gives an empty text.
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

// For major 5 and minor 2 a "Stable" release gives "v5.2"; any other release type reads the
// "latest" pages. The patch number plays no part.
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

// A user setting can replace the whole address and place {version} and {language} where it needs
// them; a placeholder that is absent changes nothing. The default has a fixed "en" and fills in
// the version only.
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
  // The base address arrives with its own placeholders already filled in, so only the module name
  // is left. For "Volumes" the default ends in "/user_guide/modules/volumes.html".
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
  // Qt keeps the pointer and does not copy the bytes, so the registered data has to be the array
  // stored here, which lives until the handle is released. If the caller changes its own array
  // later, that array detaches and the stored bytes stay as they are.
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
  // Qt recognises a registration by its address, so this must be the same stored array that was
  // registered. It is removed from the map only afterwards.
  const bool result = QResource::unregisterResource(reinterpret_cast<const uchar*>(stored.constData()));
  d->LoadedResources.remove(handle);
  return result;
}

void qTarnelCoreApplication::showConsoleMessage(QString message, bool error) const
{
  writeConsole(message, error);
}

// Nothing is recorded here: the event is passed on as a signal, and recording is up to whoever
// listens.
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
  // The scheme is the product's name: temporary settings give the
  // application name the suffix "-tmp", which the scheme does not carry.
  QString ownScheme = this->applicationName();
  ownScheme.remove("-tmp");
  ownScheme = ownScheme.toLower();
  for (const QString& argument : fileNames)
  {
    const QUrl url(argument);
    // The scheme is tested before the disk, so a text with the application's own scheme is treated
    // as an address even if a file of that name exists. Both sides are compared in lower case: an
    // application named "Tarnel-tmp" answers to "tarnel:".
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
  // Files are gathered first and loaded in one call after the loop, so all addresses have been
  // announced before the first file is read.
  if (!localPaths.isEmpty())
  {
    this->loadFiles(localPaths, nullptr);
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
  // The launcher path is empty in an installation and may name a file that was never built; in
  // both cases the executable is started directly.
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

// Does nothing at this level, and neither do the two methods below.
void qTarnelCoreApplication::setRenderPaused(bool pause)
{
  Q_UNUSED(pause);
}

void qTarnelCoreApplication::pauseRender() {}

void qTarnelCoreApplication::resumeRender() {}

bool qTarnelCoreApplication::loadFiles(const QStringList& filePaths, vtkKSDLMessageCollection* userMessages)
{
  // Nothing to load counts as success, even without a manager.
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
    // One load: the readers that tell the file's type look at the header
    // the read reads.
    const tarnel::NrrdHeaderLoad headerLoad;
    const qTarnelCoreIOManager::IOFileType fileType = ioManager->fileType(path);
    qTarnelCoreIOManager::IOProperties properties;
    // Made absolute so that the reader does not depend on the current folder.
    properties["fileName"] = QFileInfo(path).absoluteFilePath();
    // loadNodes() stands on the left of && on purpose: the other way round, one failed file would
    // keep all later ones from being loaded. The result is true only if each file succeeded.
    success = ioManager->loadNodes(fileType, properties, nullptr, userMessages) && success;
  }
  return success;
}

void qTarnelCoreApplication::openUrl(const QString& url)
{
  emit this->urlReceived(url);
}

// Prepares a new scene, hands it to the application logic and then announces it. Null is allowed
// and detaches the current scene; setting the scene already in use does nothing, so no second
// crosshair node is added.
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
    // The singleton tag marks this as the scene's one crosshair node, so a scene file that brings
    // its own does not lead to a second one.
    crosshairNode->SetSingletonTag("default");
    scene->AddNode(crosshairNode);
  }
  if (d->AppLogic)
  {
    d->AppLogic->SetKSDLScene(scene);
    d->AppLogic->SetKSDLSceneDataIO(scene, d->KSDLRemoteDataIOLogic, d->DataIOManagerLogic);
  }
  // Stored before the signal, so that a listener calling ksdlScene() already gets the new scene.
  d->KSDLScene = scene;
  emit this->ksdlSceneChanged(scene);
}

void qTarnelCoreApplication::onTarnelApplicationLogicModified() {}

void qTarnelCoreApplication::onUserInformationModified()
{
  Q_D(qTarnelCoreApplication);
  if (!d->AppLogic || !d->AppLogic->GetUserInformation())
  {
    return;
  }
  // The whole information is kept as one text and written again on each change.
  this->userSettings()->setValue("UserInformation",
    QString::fromStdString(d->AppLogic->GetUserInformation()->GetAsString()));
}

// Turns a request of the application logic into a later slot call. The work is done from the event
// loop and not inside the event that asked for it; without call data the delay is 0. Events not
// listed are ignored.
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
  // Time passes between the request and this call, and the logic may have been released meanwhile,
  // for instance while the application ends. The read and write slots test it for the same reason.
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

// Does nothing here; the three parameters are those an observed event delivers.
void qTarnelCoreApplication::editNode(vtkObject* object, void* callData, unsigned long event)
{
  Q_UNUSED(object);
  Q_UNUSED(callData);
  Q_UNUSED(event);
}

void qTarnelCoreApplication::terminate(int exitCode)
{
  Q_D(qTarnelCoreApplication);
  // Stored first, so that returnCode() is right even if the loop has not started yet.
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
    // Done while the application and its services still exist, as modules may use them while they
    // are unloaded.
    d->ModuleManager->factoryManager()->unloadModules();
  }
  // In testing mode a Python error fails the run even if the loop was asked to end with 0; exec()
  // picks this code up afterwards. Outside testing it changes nothing.
  if (d->CorePythonManager && d->CorePythonManager->pythonErrorOccured() && testAttribute(AA_TestingEnabled))
  {
    d->ReturnCode = ExitFailure;
  }
  // Lets events posted while the modules were unloaded be delivered before the settings are
  // checked.
  QCoreApplication::processEvents();
  // The settings are complete once the modules are gone.
  d->checkSettingsSavedAtExit();
}

// First half of a delayed event: it notes the caller and emits a signal, and scheduleInvokeEvent()
// then finds the note by the caller's address. The call data is passed as a plain pointer and is
// not followed, so it has to stay valid until the event is raised.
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
    // The address serves only as a key for the search; the weak pointer beside it tells whether
    // the object still exists. The entry has to be in the list before the signal goes out.
    d->PendingCallers.append(
      qMakePair(static_cast<void*>(request->Caller), vtkWeakPointer<vtkObject>(request->Caller)));
  }
  // Emitted after the lock is released: a slot that runs directly and takes the same mutex would
  // otherwise wait for itself.
  emit this->invokeEventRequested(request->Delay, request->Caller, request->EventID, request->CallData);
}

// Second half: moves the weak pointer from the pending list to a timer of its own. Each request
// added one entry, so exactly one is taken here; two requests of the same caller need two calls.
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
  // A call that was not preceded by requestInvokeEvent() has no entry; the address is then used
  // directly, so the object must still exist at this moment. An entry whose weak pointer has
  // become null counts as found, so a dead address is not taken up again.
  if (!found)
  {
    weakCaller = reinterpret_cast<vtkObject*>(caller);
  }
  QTimer* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setProperty("caller", QVariant::fromValue(caller));
  timer->setProperty("eventID", QVariant::fromValue(event));
  timer->setProperty("callData", QVariant::fromValue(callData));
  // Registered before the timer starts, so that invokeEvent() finds the caller by its timer.
  d->ScheduledCallers.insert(timer, weakCaller);
  connect(timer, SIGNAL(timeout()), this, SLOT(invokeEvent()));
  timer->start(static_cast<int>(delay));
}

void qTarnelCoreApplication::invokeEvent()
{
  Q_D(qTarnelCoreApplication);
  // Works only as the slot of a timer; a direct call has no sender and ends here.
  QTimer* timer = qobject_cast<QTimer*>(this->sender());
  if (!timer)
  {
    return;
  }
  vtkObject* caller = nullptr;
  if (d->ScheduledCallers.contains(timer))
  {
    // take() also removes the entry, so the map does not keep a key for a timer that is about to
    // go. The result is null if the caller was deleted while the timer ran, and the event is then
    // skipped.
    caller = d->ScheduledCallers.take(timer);
  }
  else
  {
    const QVariant callerVariant = timer->property("caller");
    // For a timer without an entry, the caller comes from the property that scheduleInvokeEvent()
    // also sets.
    caller = callerVariant.canConvert<void*>() ? reinterpret_cast<vtkObject*>(callerVariant.value<void*>()) : nullptr;
  }
  const unsigned long long eventID = timer->property("eventID").toULongLong();
  const QVariant callDataVariant = timer->property("callData");
  void* callData = callDataVariant.canConvert<void*>() ? callDataVariant.value<void*>() : nullptr;
  if (caller)
  {
    caller->InvokeEvent(static_cast<unsigned long>(eventID), callData);
  }
  // The timer is still inside its own timeout signal here, so it is deleted later by the event
  // loop and not at once.
  timer->deleteLater();
}
