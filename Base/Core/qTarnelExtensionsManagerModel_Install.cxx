/*
 * Brings an extension from a local archive or a server download into the install folder and the
 * model, and takes it out again. A download is recorded in ActiveTasks; when its finished signal
 * arrives, the verified body goes through a temporary file into the same installExtension that
 * serves local archives. That method can start further downloads for dependencies, so callers that
 * need the end result wait until ActiveTasks is empty while events keep running. Uninstallation
 * either happens at once or is noted in the extensions settings file, and
 * uninstallScheduledExtensions works through that list later.
 */
#include "qTarnelExtensionsManagerModel.h"
#include "qTarnelExtensionsManagerModel_p.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelExtensionDownloadTask.h"
#include "qTarnelExtensionsCatalogueCache.h"
#include "qTarnelExtensionsDownloader.h"
#include "qTarnelExtensionsInstaller.h"
#include "qTarnelExtensionsItemModel.h"
#include "qTarnelExtensionsPathSettings.h"

#include <tarnelFileReplacement.h>

#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>

// The installer: installation from an archive, downloads from the server,
// uninstallation.

using namespace qTarnelExtensionsManagerModelHelpers;

//----------------------------------------------------------------------------
// Installation from an archive
QStringList qTarnelExtensionsManagerModel::checkInstallPrerequisites() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList errors;
  QString errorText;
  // Both checks run even if the first one fails, so the caller can show every problem at once. An
  // empty list means that neither check found one.
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    errors << errorText;
  }
  if (!d->checkExtensionsInstallDestinationPath(this->extensionsInstallPath(), errorText))
  {
    d->critical(errorText);
    errors << errorText;
  }
  return errors;
}

QStringList qTarnelExtensionsManagerModel::extensionModulePaths(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->pathSettings().modulePaths(extensionName);
}

QStringList qTarnelExtensionsManagerModel::readArrayValues(QSettings& settings, const QString& arrayName,
  const QString& fieldName)
{
  return qTarnelExtensionsPathSettings::readArrayValues(settings, arrayName, fieldName);
}

void qTarnelExtensionsManagerModel::writeArrayValues(QSettings& settings, const QStringList& values,
  const QString& arrayName, const QString& fieldName)
{
  qTarnelExtensionsPathSettings::writeArrayValues(settings, values, arrayName, fieldName);
}

// Takes the name from the archive itself and passes empty metadata on, which makes the other
// overload read the metadata from the archive too.
bool qTarnelExtensionsManagerModel::installExtension(const QString& archiveFile, bool installDependencies,
  bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString name = d->installer().archiveExtensionName(archiveFile);
  if (name.isEmpty())
  {
    return false;
  }
  return this->installExtension(name, ExtensionMetadataType(), archiveFile, installDependencies, waitForCompletion);
}

bool qTarnelExtensionsManagerModel::extractExtensionArchive(const QString& extensionName, const QString& archiveFile,
  const QString& destinationPath)
{
  Q_D(qTarnelExtensionsManagerModel);
  return d->installer().extract(extensionName, archiveFile, destinationPath);
}

// A false result does not mean that nothing was installed. Failures up to the extraction return
// early without registering the extension, but a refused, failed or unresolved dependency only
// clears the result: the extension is still added to the settings and the model. A caller that
// must know asks isExtensionInstalled.
bool qTarnelExtensionsManagerModel::installExtension(const QString& extensionName,
  ExtensionMetadataType extensionMetadata, const QString& archiveFile, bool installDependencies, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionName.isEmpty())
  {
    d->critical(tr("InstallExtension failed: extensionName is not set"));
    return false;
  }
  if (this->isExtensionInstalled(extensionName))
  {
    d->warning(tr("Skip installation of %1 extension. It is already installed.").arg(extensionName));
    return false;
  }
  const QString installPath = this->extensionsInstallPath();
  if (installPath.isEmpty())
  {
    d->critical(tr("Extensions/InstallPath setting is not set"));
    return false;
  }
  // mkpath also succeeds when the folder is already there, so this stops only if the folder cannot
  // be made.
  if (!QDir().mkpath(installPath))
  {
    d->critical(tr("Failed to create extension installation directory %1").arg(installPath));
    return false;
  }
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  const qTarnelExtensionsInstaller installer = d->installer();
  // The work folder stays until the description file is written: a start of
  // another instance meanwhile leaves the tree alone, and a tree that a
  // killed run left without its description file is known at the next start.
  QString workFolder;
  if (!installer.extract(extensionName, archiveFile, installPath, &workFolder))
  {
    return false;
  }
  // Removes the work folder on whichever path leaves the function after the extraction.
  struct RemovedAtEnd
  {
    QString Path;
    ~RemovedAtEnd() { QDir(this->Path).removeRecursively(); }
  } workFolderRemoval{ workFolder };
  // Metadata handed over by a download is used as it is; only an empty map is filled from the
  // archive and the extracted tree.
  if (extensionMetadata.isEmpty())
  {
    extensionMetadata =
      installer.metadataFromArchive(extensionName, archiveFile, this->extensionInstallPath(extensionName));
  }
  // An "enabled" value that came with the metadata wins over the default.
  if (!extensionMetadata.contains("enabled"))
  {
    extensionMetadata.insert("enabled", d->NewExtensionEnabledByDefault);
  }
  bool success = true;
  if (installDependencies)
  {
    QStringList unresolved;
    // "depends" holds names separated by spaces: "A B" gives A and B. An empty value splits into
    // one empty string, which dependenciesToInstall skips.
    const QStringList toInstall =
      d->dependenciesToInstall(extensionMetadata.value("depends").toString().split(' '), unresolved);
    if (!toInstall.isEmpty())
    {
      bool proceed = true;
      // Without a user to ask, or with automatic installation switched on, the dependencies are
      // installed and only a debug message tells of it.
      if (!d->Interactive || d->AutoInstallDependencies)
      {
        qDebug().noquote() << QString(
          "The following extensions are required by %1 extension therefore they will be installed now: %2")
                                .arg(extensionName, toInstall.join(", "));
      }
      else
      {
        QString text = QString("<p>%1 depends on the following extensions:</p><ul>").arg(extensionName);
        for (const QString& name : toInstall)
        {
          text += QString("<li>%1</li>").arg(name);
        }
        text += "</ul><p>Would you like to install them now?</p>";
        proceed = askUser(qTarnelCoreApplication::YesNoQuestion, "Install dependencies", text);
        if (!proceed)
        {
          qWarning().noquote() << QString("%1 extension requires extensions %2 but the user chose not to install them.")
                                    .arg(extensionName, toInstall.join(", "));
          success = false;
        }
      }
      if (proceed)
      {
        QString errors;
        for (const QString& dependency : toInstall)
        {
          // The list already holds the dependencies of dependencies, so each one is installed
          // without resolving its own. The call does not wait either: true means that the download
          // has started, and a later failure is reported by onInstallDownloadFinished without
          // reaching this result.
          if (!this->downloadAndInstallExtensionByName(dependency, false, false))
          {
            errors += QString("<li>%1</li>").arg(dependency);
            success = false;
          }
        }
        if (!errors.isEmpty())
        {
          d->critical(tr("Error while installing dependent extensions:<ul>%1<ul>").arg(errors));
        }
      }
    }
    if (!unresolved.isEmpty())
    {
      qWarning().noquote() << QString("%1 extension depends on the following extensions, which could not be found: %2")
                                .arg(extensionName, unresolved.join(", "));
      // The message box is left out in testing mode as well as in non-interactive mode, since it
      // would hold up an unattended run. The warning above is written in each case.
      if (d->Interactive && !qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled))
      {
        QString text =
          QString("<p>%1</p><ul>")
            .arg(tr("%1 depends on the following extensions, which could not be found:").arg(extensionName));
        for (const QString& name : unresolved)
        {
          text += QString("<li>%1</li>").arg(name);
        }
        text += QString("</ul><p>%1</p>").arg(tr("The extension may not function properly."));
        askUser(qTarnelCoreApplication::WarningMessage, tr("Unresolved dependencies"), text);
      }
      success = false;
    }
  }
  extensionMetadata.insert("installed", true);
  d->addExtensionPathToApplicationSettings(extensionName);
  d->addExtensionPathToLauncherSettings(extensionName);
  // The bookmark comes from the user settings and replaces whatever the metadata says, so an
  // extension that was bookmarked before it was installed keeps its mark.
  extensionMetadata.insert("bookmarked",
    QSettings().value("Extensions/Bookmarked").toStringList().contains(extensionName));
  // uninstallExtension refuses an extension that is marked as loaded, and this one has only been
  // put on disk.
  extensionMetadata.insert("loaded", false);
  d->addExtensionModelRow(extensionMetadata);
  // The metadata is read back by name after the row was added, instead of being taken from the
  // local map, so this has to follow addExtensionModelRow.
  writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName), this->extensionMetadata(extensionName));
  // Removed as soon as the description file is written and before the signals go out. The guard
  // above then finds no folder left when the function returns.
  QDir(workFolder).removeRecursively();
  emit this->extensionInstalled(extensionName);
  QString message = tr("Installed extension %1").arg(extensionName);
  // Id and revision appear only if they are known: with id 12 and revision 5 the text ends in "A
  // (12) revision 5", with neither it is just "Installed extension A".
  if (!extensionMetadata.value("extension_id").toString().isEmpty())
  {
    message += QString(" (%1)").arg(extensionMetadata.value("extension_id").toString());
  }
  if (!extensionMetadata.value("revision").toString().isEmpty())
  {
    message += QString(" revision %1").arg(extensionMetadata.value("revision").toString());
  }
  d->info(message);
  emit this->modelUpdated();
  // This waits for the whole task table, so unrelated downloads that are still running also hold
  // up the return.
  if (waitForCompletion)
  {
    this->waitForAllTasksCompletion(-1);
  }
  return success;
}

// Walks the dependency graph breadth first. Say the direct dependencies are B and C, B is
// installed and needs D, C is on the server and needs D and B, and D is unknown. B adds D to the
// queue, C goes to the result and adds D and B again, the duplicate D is dropped, D is put down as
// unresolved, and the second B is skipped. The result is C, with D unresolved.
QStringList qTarnelExtensionsManagerModelPrivate::dependenciesToInstall(const QStringList& directDependencies,
  QStringList& unresolvedDependencies) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  QStringList queue = directDependencies;
  QStringList result;
  QStringList expanded;
  while (!queue.isEmpty())
  {
    const QString name = queue.takeFirst();
    // Empty entries and "NA" count as no dependency. The check against the expanded names ends the
    // walk when dependencies refer to each other in a circle, because no name is expanded twice.
    if (name.isEmpty() || name == "NA" || unresolvedDependencies.contains(name) || result.contains(name) ||
        expanded.contains(name))
    {
      continue;
    }
    expanded << name;
    // An installed dependency is not listed, but its own dependencies are still queued below, so
    // something missing underneath it is found.
    if (!q->isExtensionInstalled(name))
    {
      // The id decides whether the server can supply the extension, because
      // downloadExtensionByName cannot start a download without it.
      if (this->ExtensionsMetadataFromServer.value(name).contains("extension_id"))
      {
        result << name;
      }
      else
      {
        unresolvedDependencies << name;
      }
    }
    queue << q->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromAll)
               .value("depends")
               .toString()
               .split(' ');
    queue.removeDuplicates();
  }
  return result;
}

//----------------------------------------------------------------------------
// Downloads from the server
qTarnelExtensionDownloadTask* qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(
  const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->debug(QString("Retrieving extension metadata for %1 extension").arg(extensionName));
  QVariantMap metadata = this->ExtensionsMetadataFromServer.value(extensionName);
  // The metadata already held is tried first. The server is asked again only if the entry is
  // missing or has no id, and the entry is then read a second time.
  if (metadata.isEmpty() || !metadata.contains("extension_id"))
  {
    q->updateExtensionsMetadataFromServer(true, true);
    metadata = this->ExtensionsMetadataFromServer.value(extensionName);
    // There is no return here: an empty entry has no id either, so the function still ends with a
    // null pointer further down.
    if (metadata.isEmpty())
    {
      this->critical(QString("Failed to get metadata from server for extension: %1").arg(extensionName));
    }
  }
  const int kind = qTarnelExtensionsManagerModel::serverAPI();
  if (kind != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    this->warning(QString(
      "qTarnelExtensionDownloadTask *qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(const QString &) failed: missing implementation for serverAPI %1")
                    .arg(kind));
    return nullptr;
  }
  const QString extensionId = metadata.value("extension_id").toString();
  if (extensionId.isEmpty())
  {
    return nullptr;
  }
  qTarnelExtensionDownloadTask* task = this->downloader().start(extensionName, metadata);
  if (!task)
  {
    return nullptr;
  }
  // Entered before the signals are emitted, so that a slot calling activeTasks() already sees this
  // text in the list.
  this->ActiveTasks.insert(task, QString("install %1 extension").arg(metadata.value("extensionname").toString()));
  emit q->downloadStarted(task->reply());
  emit q->activeTasksChanged();
  return task;
}

// Built anew for each call, so it takes the server address and the download API that are set at
// that moment. The callbacks capture this object and must not be used after it is gone. The second
// client setup differs from the first by its own time limit and by a minimum transfer rate.
qTarnelExtensionsDownloader qTarnelExtensionsManagerModelPrivate::downloader() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  return qTarnelExtensionsDownloader(
    q->serverUrl(), this->DownloadAPI,
    [this](qRestAPI* client) { this->configureClient(client, this->NetworkOverallTimeOut); },
    [this](qRestAPI* client) {
      this->configureClient(client, this->DownloadTimeOut);
      client->setMinimumRate(this->DownloadMinimumRate);
      client->setMinimumRatePeriod(this->DownloadMinimumRatePeriod);
    },
    [this](const QString& text, ctkErrorLogLevel::LogLevel level) { this->log(text, level); });
}

// Both outcomes of a download must end here, because an entry left in ActiveTasks keeps
// waitForAllTasksCompletion in its loop.
void qTarnelExtensionsManagerModelPrivate::finishTask(qTarnelExtensionDownloadTask* task)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->ActiveTasks.remove(task);
  emit q->activeTasksChanged();
}

// The result tells only whether the download could be started, even when waitForCompletion is set.
// Whether the extension was installed has to be checked afterwards, as installExtensionFromServer
// does.
bool qTarnelExtensionsManagerModel::downloadAndInstallExtensionByName(const QString& extensionName,
  bool installDependencies, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  qTarnelExtensionDownloadTask* task = d->downloadExtensionByName(extensionName);
  if (!task)
  {
    d->critical(tr("Failed to retrieve metadata for %1 extension").arg(extensionName));
    return false;
  }
  // The choice travels with the task, since the installation happens later in
  // onInstallDownloadFinished.
  task->setInstallDependencies(installDependencies);
  connect(task, SIGNAL(finished(qTarnelExtensionDownloadTask*)), this,
    SLOT(onInstallDownloadFinished(qTarnelExtensionDownloadTask*)));
  connect(task, SIGNAL(progress(qTarnelExtensionDownloadTask*, qint64, qint64)), this,
    SLOT(onInstallDownloadProgress(qTarnelExtensionDownloadTask*, qint64, qint64)));
  if (waitForCompletion)
  {
    this->waitForAllTasksCompletion(-1);
  }
  return true;
}

bool qTarnelExtensionsManagerModel::downloadAndInstallExtension(const QString& extensionId, bool installDependencies,
  bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionId.isEmpty())
  {
    d->critical(tr("Download of extension failed, id is invalid."));
    return false;
  }
  // The metadata is fetched only when the table is empty; a filled table is searched as it is.
  if (d->ExtensionsMetadataFromServer.isEmpty())
  {
    this->updateExtensionsMetadataFromServer(true, true);
  }
  // The table is keyed by name, so an id is found by going through the entries.
  for (auto it = d->ExtensionsMetadataFromServer.cbegin(); it != d->ExtensionsMetadataFromServer.cend(); ++it)
  {
    if (it.value().value("extension_id").toString() == extensionId)
    {
      return this->downloadAndInstallExtensionByName(it.key(), installDependencies, waitForCompletion);
    }
  }
  d->critical(tr("Download of extension failed, could not find an extension with id = %1").arg(extensionId));
  return false;
}

bool qTarnelExtensionsManagerModel::installExtensionFromServer(const QString& extensionName, bool restart, bool update)
{
  Q_D(qTarnelExtensionsManagerModel);
  const bool testing = qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled);
  // For an installed extension the update flag decides: without it the call returns true and
  // changes nothing, with it the update is looked up, scheduled and applied.
  if (this->isExtensionInstalled(extensionName))
  {
    if (!update)
    {
      return true;
    }
    if (!this->updateExtensionsMetadataFromServer(true, true))
    {
      return false;
    }
    this->checkForExtensionsUpdates();
    this->scheduleExtensionForUpdate(extensionName);
    // The update is applied only after the active tasks have ended, so a download that is still
    // running is not missed.
    this->waitForAllTasksCompletion(-1);
    QStringList updated;
    if (!this->updateScheduledExtensions(updated))
    {
      return false;
    }
    for (const QString& name : updated)
    {
      d->debug(QString("Successfully updated extension \"%1\"").arg(name));
    }
    return true;
  }
  // Testing mode is looked at before the interactive setting, so an interactive application under
  // test shows no question.
  if (testing)
  {
    d->debug("Installing the extension(s) without asking for confirmation (testing mode is enabled)");
  }
  else if (d->Interactive)
  {
    if (!askUser(qTarnelCoreApplication::YesNoQuestion, tr("Install extension ?"),
          tr("Do you want to install '%1' now?").arg(extensionName)))
    {
      return false;
    }
  }
  else
  {
    d->debug("Installing the extension(s) without asking for confirmation (interactive mode is disabled)");
  }
  if (!this->updateExtensionsMetadataFromServer(true, true))
  {
    return false;
  }
  if (!this->downloadAndInstallExtensionByName(extensionName, true, true))
  {
    d->critical(tr("Failed to install %1 extension").arg(extensionName));
    return false;
  }
  if (!this->isExtensionInstalled(extensionName))
  {
    // The download ran but the archive was refused or failed to install.
    d->critical(tr("Failed to install %1 extension").arg(extensionName));
    return false;
  }
  if (restart)
  {
    if (testing)
    {
      d->debug("Skipping application restart (testing mode is enabled)");
    }
    else if (d->Interactive)
    {
      if (askUser(qTarnelCoreApplication::YesNoQuestion, tr("Restart tarnel ?"),
            tr("Extension %1 has been installed from server.").arg(extensionName) + "\n\n" +
              tr("Tarnel must be restarted. Do you want to restart now ?")))
      {
        qTarnelCoreApplication::restart();
      }
    }
    else
    {
      d->debug("Restarting the application without asking for confirmation (interactive mode is disabled)");
      qTarnelCoreApplication::restart();
    }
  }
  return true;
}

// A negative timeout waits without a limit. Tasks that start during the wait, such as dependency
// downloads, are waited for as well. With a timeout of 25 the checks come at about 0, 10 and 20 ms
// at the earliest, and the one near 30 ms returns false.
bool qTarnelExtensionsManagerModel::waitForAllTasksCompletion(int timeoutMsec) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QElapsedTimer timer;
  timer.start();
  while (!d->ActiveTasks.isEmpty())
  {
    if (timeoutMsec >= 0 && timer.elapsed() > timeoutMsec)
    {
      return false;
    }
    // The finished slots run from here, so without this call a download could not leave the table.
    // User input stays queued, so that the user cannot start another action in the middle of the
    // wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Keeps the loop from using a whole processor core while it waits.
    QThread::msleep(10);
  }
  return true;
}

QStringList qTarnelExtensionsManagerModel::activeTasks() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->ActiveTasks.values();
}

void qTarnelExtensionsManagerModel::onInstallDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received,
  qint64 total)
{
  emit this->installDownloadProgress(task->extensionName(), received, total);
}

void qTarnelExtensionsManagerModel::onInstallDownloadFinished(qTarnelExtensionDownloadTask* task)
{
  Q_D(qTarnelExtensionsManagerModel);
  // The deletion is put off until control is back in the event loop, so the task can be used in
  // the rest of this slot.
  task->deleteLater();
  QNetworkReply* reply = task->reply();
  emit this->downloadFinished(reply);
  if (qTarnelExtensionsDownloader::failed(reply))
  {
    d->critical(tr("Failed downloading: %1").arg(reply->url().toString()) + " (" +
                qTarnelExtensionsDownloader::problem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  // A body that does not pass the check is not installed, but the task is still finished below.
  if (d->downloader().verifiedBody(task, body))
  {
    // The X characters are replaced by a unique ending, so two downloads with the same archive
    // name do not collide. The file is deleted when this object goes out of scope, which is after
    // the installation has returned.
    QTemporaryFile file(QString("%1/%2.XXXXXX").arg(QDir::tempPath(), task->archiveName()));
    if (file.open())
    {
      file.write(body);
      // Closing writes out the buffered data and keeps the file on disk, so the installer can open
      // it by its name.
      file.close();
      // It must not wait for completion here: this task is still in ActiveTasks, and the wait
      // would never see the table empty.
      this->installExtension(task->extensionName(), task->metadata(), file.fileName(), task->installDependencies(),
        false);
    }
    else
    {
      d->critical(tr("Could not create temporary file for writing: %1").arg(file.errorString()));
    }
  }
  // The task leaves the table only after the installation. Whoever waits therefore finds the
  // extension already handled, and dependency downloads started by it are in the table before this
  // entry goes.
  d->finishTask(task);
}

//----------------------------------------------------------------------------
// Uninstallation
QStringList qTarnelExtensionsManagerModel::scheduledForUninstallExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->scheduledList("Extensions/ScheduledForUninstall");
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionFromScheduledForUninstallList(const QString& extensionName)
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  QStringList scheduled = settings.value("Extensions/ScheduledForUninstall").toStringList();
  scheduled.removeAll(extensionName);
  // The key is removed along with the last name, so no empty list stays behind in the settings
  // file.
  if (scheduled.isEmpty())
  {
    settings.remove("Extensions/ScheduledForUninstall");
  }
  else
  {
    settings.setValue("Extensions/ScheduledForUninstall", scheduled);
  }
}

bool qTarnelExtensionsManagerModel::scheduleExtensionForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionInstalled(extensionName))
  {
    return false;
  }
  QStringList scheduled = this->scheduledForUninstallExtensions();
  // Scheduling the same extension again returns true, but changes nothing and sends no signal.
  if (!scheduled.contains(extensionName))
  {
    // A pending update is dropped, so that the extension is not due for both an update and a
    // removal.
    this->cancelExtensionScheduledForUpdate(extensionName);
    scheduled << extensionName;
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat)
      .setValue("Extensions/ScheduledForUninstall", scheduled);
    // The folders leave the settings now while the files stay on disk, which lets
    // cancelExtensionScheduledForUninstall undo the step by adding the folders again.
    d->removeExtensionPathFromApplicationSettings(extensionName);
    d->removeExtensionPathFromLauncherSettings(extensionName);
    emit this->extensionScheduledForUninstall(extensionName);
  }
  return true;
}

bool qTarnelExtensionsManagerModel::cancelExtensionScheduledForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionScheduledForUninstall(extensionName))
  {
    return false;
  }
  d->removeExtensionFromScheduledForUninstallList(extensionName);
  d->addExtensionPathToApplicationSettings(extensionName);
  d->addExtensionPathToLauncherSettings(extensionName);
  emit this->extensionCancelledScheduleForUninstall(extensionName);
  return true;
}

bool qTarnelExtensionsManagerModel::uninstallExtension(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  // The name becomes part of the path that is moved and deleted below, so an unknown or refused
  // name has to stop here.
  if (d->extensionRow(extensionName) < 0 || !isSafeExtensionName(extensionName))
  {
    d->critical(tr("Failed to uninstall %1 extension").arg(extensionName));
    return false;
  }
  if (this->extensionMetadata(extensionName, MetadataFromInstalled).value("loaded").toBool())
  {
    d->critical(tr("Failed to uninstall %1 extension: extension is already loaded").arg(extensionName));
    return false;
  }
  // Read before anything changes; it decides later whether the row stays in the model.
  const bool bookmarked = this->isExtensionBookmarked(extensionName);
  // The folders are found while they still exist.
  const qTarnelExtensionsPathSettings paths = d->pathSettings();
  const QStringList modulePaths = paths.modulePaths(extensionName);
  const QList<QStringList> launcherSets = paths.launcherSets(extensionName);
  const QString folder = this->extensionInstallPath(extensionName);
  const QFileInfo folderInfo(folder);
  // The tree leaves its place in one rename before anything is removed: a
  // folder that cannot be written keeps the extension whole, and a run
  // killed while the files are deleted leaves only a work folder of an ended
  // process (removed at the next start; the tree goes back if the
  // description file was not removed yet).
  QString workFolder;
  bool success = true;
  // For a link only the link itself is removed and its target stays untouched. The test comes
  // before exists(), which follows links and would report a broken one as missing. If there is no
  // folder at all, success stays true and the remaining records are still cleaned up.
  if (folderInfo.isSymLink())
  {
    success = QFile::remove(folder);
  }
  else if (folderInfo.exists())
  {
    QString error;
    success =
      qTarnelExtensionsInstaller::moveTreeAside(this->extensionsInstallPath(), extensionName, workFolder, error);
    if (!success)
    {
      d->critical(tr("Failed to uninstall %1 extension: %2 cannot be moved (%3)").arg(extensionName, folder, error));
    }
  }
  // Neither the settings nor the description file has been touched yet, so the extension stays
  // registered as before.
  if (!success)
  {
    emit this->modelUpdated();
    return false;
  }
  // The last argument chooses the direction: false takes the folders out of the settings, true
  // puts them back, as the recovery below does.
  paths.edit(modulePaths, launcherSets, false);
  success = d->removeExtensionDescriptionFile(extensionName);
  if (!success && !workFolder.isEmpty())
  {
    // Still listed: the tree goes back, with its folders in the settings.
    if (QDir().rename(qTarnelExtensionsInstaller::treeMovedAside(workFolder, extensionName), folder))
    {
      paths.edit(modulePaths, launcherSets, true);
      QDir(workFolder).removeRecursively();
      // Cleared so that the removal near the end of the function does not run for a folder that is
      // already gone.
      workFolder.clear();
    }
    d->critical(tr("Failed to uninstall %1 extension: its description file cannot be removed").arg(extensionName));
  }
  // A bookmarked extension keeps its row, now marked as not installed, so that the user still
  // finds it in the list. Otherwise the row goes once the description file is removed.
  if (bookmarked)
  {
    d->Model.setValue(d->extensionRow(extensionName), d->column("installed"), false);
  }
  else if (success)
  {
    success = d->Model.removeRowOf(extensionName);
  }
  // After a failure the name stays on the list, so uninstallScheduledExtensions can try it again.
  if (success)
  {
    d->removeExtensionFromScheduledForUninstallList(extensionName);
  }
  // Files left in the work folder bring a warning and do not change the result, because the tree
  // is no longer at its install path.
  if (!workFolder.isEmpty() && !QDir(workFolder).removeRecursively())
  {
    d->warning(tr("Failed to remove directory %1").arg(workFolder));
  }
  emit this->extensionUninstalled(extensionName);
  emit this->modelUpdated();
  return success;
}

bool qTarnelExtensionsManagerModel::uninstallScheduledExtensions(QStringList& uninstalledExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  bool success = true;
  // The loop runs over a copy of the list, so names can be taken out of the settings file while it
  // is going on.
  for (const QString& name : this->scheduledForUninstallExtensions())
  {
    // Uninstalled by a run that ended before it could take it off the list.
    if (!this->isExtensionInstalled(name) && !QFileInfo::exists(this->extensionInstallPath(name)))
    {
      d->removeExtensionFromScheduledForUninstallList(name);
      uninstalledExtensions << name;
      continue;
    }
    if (this->uninstallExtension(name))
    {
      uninstalledExtensions << name;
    }
    else
    {
      // One failure does not stop the others. The names that were removed are still handed back,
      // appended to whatever the caller's list already held.
      success = false;
    }
  }
  return success;
}
