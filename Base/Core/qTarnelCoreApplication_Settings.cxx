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

// The settings: the default, user and revision settings files, the run's
// own settings folder, the damaged files kept aside and the checks that
// the settings can be written.

//-----------------------------------------------------------------------------
// qTarnelCoreApplicationPrivate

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
