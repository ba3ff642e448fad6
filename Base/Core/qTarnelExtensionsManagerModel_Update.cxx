/*
 * Carries an update from discovery to installation, across two runs of the program. The check
 * compares catalogue records with the installed extensions and fills AvailableUpdates, the
 * in-memory table that the other steps read. Scheduling an entry first starts a download; when the
 * verified package has been written to ".updates", the finish handler schedules the same entry
 * again, and this time its archive path goes into the settings file. At start,
 * updateScheduledExtensions repairs interrupted work, installs from that stored map and then
 * clears away packages that nothing names any more.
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

// The updater: the check for updates, the updates scheduled, downloaded and
// installed at the next start.

using namespace qTarnelExtensionsManagerModelHelpers;

//----------------------------------------------------------------------------
// Updates
void qTarnelExtensionsManagerModel::checkForExtensionsUpdates()
{
  Q_D(qTarnelExtensionsManagerModel);
  if (this->serverUrl().isEmpty())
  {
    d->debug("No extensions server configured: no extension update check");
  }
  bool found = false;
  // This copy shares its data with the member until one of them changes, so the iterators stay
  // valid even if a slot reached by the signals below alters the catalogue.
  const QMap<QString, QVariantMap> catalogue = d->ExtensionsMetadataFromServer;
  for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
  {
    const QString name = it.key();
    QVariantMap metadata = it.value();
    if (this->isExtensionInstalled(name))
    {
      const QString extensionId = metadata.value("extension_id").toString();
      const QString serverRevision = metadata.value("revision").toString();
      // Without an id there is nothing to download by, and without a revision nothing to compare;
      // only this record is skipped and the check goes on.
      if (extensionId.isEmpty() || serverRevision.isEmpty())
      {
        d->warning(QString("Update check response for extension %1 missed required 'extension_id' or 'revision' field")
                     .arg(name));
        continue;
      }
      // The installed values win where they are given; an installed
      // extension that records no revision takes the server's.
      const QString installedRevision = this->extensionMetadata(name, MetadataFromAll).value("revision").toString();
      // Revisions are compared as text for equality, not for order: with "120" installed and "118"
      // on the server, the extension still counts as having an update.
      if (installedRevision == serverRevision)
      {
        continue;
      }
      d->debug(QString("Update found for %1 extension: '%2' installed, '%3' available, ")
                 .arg(name, installedRevision, serverRevision));
      // The insert replaces an earlier entry whole, so its archive path and byte counts start
      // again from empty and zero.
      qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information;
      information.ExtensionId = extensionId;
      d->AvailableUpdates.insert(name, information);
      // The entry has to be in AvailableUpdates by now, because scheduling looks up the extension
      // id there.
      if (d->AutoUpdateInstall)
      {
        this->scheduleExtensionForUpdate(name);
      }
      found = true;
      emit this->extensionUpdateAvailable(name);
    }
    else if (this->isExtensionBookmarked(name))
    {
      // These three values override whatever the server's record says, since the row describes the
      // local state of a bookmarked extension that is not installed.
      metadata.insert("installed", false);
      metadata.insert("loaded", false);
      metadata.insert("bookmarked", true);
      d->addExtensionModelRow(metadata);
      emit this->extensionMetadataUpdated(name);
    }
  }
  // Written after the loop on purpose of order: scheduleExtensionForUpdate, called above when
  // updates install automatically, sets this same key to false and emits false, so the result of
  // the check has to come last.
  if (found && !d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).setValue("Extensions/UpdatesAvailable", true);
  }
  emit this->extensionUpdatesAvailable(found);
}

// An entry can outlive its extension, so names no longer installed are left out here. The hash has
// no defined order, hence the sort.
QStringList qTarnelExtensionsManagerModel::availableUpdateExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names;
  for (auto it = d->AvailableUpdates.cbegin(); it != d->AvailableUpdates.cend(); ++it)
  {
    if (this->isExtensionInstalled(it.key()))
    {
      names << it.key();
    }
  }
  names.sort();
  return names;
}

// Looks only at the table and, unlike availableUpdateExtensions, does not ask whether the
// extension is still installed.
bool qTarnelExtensionsManagerModel::isExtensionUpdateAvailable(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->AvailableUpdates.contains(extensionName);
}

QStringList qTarnelExtensionsManagerModel::serverExtensionNames() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->ExtensionsMetadataFromServer.keys();
}

QStringList qTarnelExtensionsManagerModel::scheduledForUpdateExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->scheduledList("Extensions/ScheduledForUpdate");
  names.sort();
  return names;
}

// Runs twice for an update that has to be downloaded. The first call finds no archive path, starts
// the download and returns true; the second comes from onUpdateDownloadFinished and records the
// package in the settings. So true means the request was accepted, not that the update is already
// scheduled: extensionScheduledForUpdate tells that.
bool qTarnelExtensionsManagerModel::scheduleExtensionForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (!d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).setValue("Extensions/UpdatesAvailable", false);
  }
  emit this->extensionUpdatesAvailable(false);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionInstalled(extensionName) || this->isExtensionScheduledForUninstall(extensionName))
  {
    return false;
  }
  if (this->isExtensionScheduledForUpdate(extensionName))
  {
    return true;
  }
  // For an unknown name value() gives a default record with empty strings and zero counts, which
  // ends in the missing information branch below.
  const qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information =
    d->AvailableUpdates.value(extensionName);
  // The package is already on disk, either downloaded in this run or kept after an update that
  // failed at start, so no download is needed.
  if (!information.ArchivePath.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    // The map of names to archive paths is read, changed and written back as a whole, which keeps
    // the entries of other extensions.
    QVariantMap scheduled = settings.value("Extensions/ScheduledForUpdate").toMap();
    scheduled.insert(extensionName, information.ArchivePath);
    settings.setValue("Extensions/ScheduledForUpdate", scheduled);
    d->info(tr("%1 extension scheduled for update").arg(extensionName));
    emit this->extensionScheduledForUpdate(extensionName);
    return true;
  }
  if (information.ExtensionId.isEmpty())
  {
    d->critical(tr("Missing download information for %1 extension").arg(extensionName));
    return false;
  }
  // Any nonzero total, including the -1 stored when a download starts, marks a download as begun,
  // so a repeated request does not create a second task.
  if (information.BytesTotal != 0)
  {
    return true;
  }
  qTarnelExtensionDownloadTask* task = d->downloadExtensionByName(extensionName);
  if (!task)
  {
    d->critical(tr("Failed to retrieve metadata for %1 extension").arg(extensionName));
    return false;
  }
  connect(task, SIGNAL(finished(qTarnelExtensionDownloadTask*)), this,
    SLOT(onUpdateDownloadFinished(qTarnelExtensionDownloadTask*)));
  connect(task, SIGNAL(progress(qTarnelExtensionDownloadTask*, qint64, qint64)), this,
    SLOT(onUpdateDownloadProgress(qTarnelExtensionDownloadTask*, qint64, qint64)));
  // Stores -1 as the total at once. Without it the total would stay 0 until the first real
  // progress signal, and a second call in that time would start another download.
  this->onUpdateDownloadProgress(task, 0, -1);
  return true;
}

// Takes the update out of the settings only. The package and any AvailableUpdates entry stay, so
// an update downloaded in this run can be scheduled again without a new download; otherwise the
// package goes at the next clean-up.
bool qTarnelExtensionsManagerModel::cancelExtensionScheduledForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionScheduledForUpdate(extensionName))
  {
    return false;
  }
  d->removeExtensionFromScheduledForUpdateList(extensionName);
  emit this->extensionCancelledScheduleForUpdate(extensionName);
  return true;
}

// Removing the last entry removes the key itself: from {A, B}, removing A stores {B}, and removing
// B then leaves no key. A name that is not in the map changes nothing.
void qTarnelExtensionsManagerModelPrivate::removeExtensionFromScheduledForUpdateList(const QString& extensionName)
{
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  QVariantMap scheduled = settings.value("Extensions/ScheduledForUpdate").toMap();
  scheduled.remove(extensionName);
  if (scheduled.isEmpty())
  {
    settings.remove("Extensions/ScheduledForUpdate");
  }
  else
  {
    settings.setValue("Extensions/ScheduledForUpdate", scheduled);
  }
}

void qTarnelExtensionsManagerModel::onUpdateDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received,
  qint64 total)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString name = task->extensionName();
  // The test matters because operator[] would insert a missing name, and
  // isExtensionUpdateAvailable would then report an update that no check found.
  if (d->AvailableUpdates.contains(name))
  {
    d->AvailableUpdates[name].BytesReceived = received;
    d->AvailableUpdates[name].BytesTotal = total;
  }
  emit this->updateDownloadProgress(name, received, total);
}

void qTarnelExtensionsManagerModel::onUpdateDownloadFinished(qTarnelExtensionDownloadTask* task)
{
  Q_D(qTarnelExtensionsManagerModel);
  // Deletion waits for the event loop, so the task can still be used throughout this method, up to
  // finishTask on either way out.
  task->deleteLater();
  QNetworkReply* reply = task->reply();
  emit this->downloadFinished(reply);
  const QString name = task->extensionName();
  if (qTarnelExtensionsDownloader::failed(reply))
  {
    d->critical(tr("Failed downloading %1 extension from %2").arg(name, reply->url().toString()) + " (" +
                qTarnelExtensionsDownloader::problem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  // The update may have left the table while the download ran, in which case the body is not even
  // verified. If either condition fails, nothing is written or scheduled.
  if (d->AvailableUpdates.contains(name) && d->downloader().verifiedBody(task, body))
  {
    const QString updatesFolder = this->extensionsInstallPath() + "/.updates";
    if (!QDir().mkpath(updatesFolder))
    {
      d->critical(
        tr("Could not create .updates directory for update archive in %1").arg(this->extensionsInstallPath()));
    }
    else
    {
      // The package is scheduled only once all of it is on disk: a write
      // cut short (a full disk) leaves no package and no schedule.
      const QString archivePath = QString("%1/.updates/%2").arg(this->extensionsInstallPath(), task->archiveName());
      const QString descriptionPath = QString("%1/.updates/%2.tnlext").arg(this->extensionsInstallPath(), name);
      std::string error;
      if (!tarnel::WriteFileReplacing(QFile::encodeName(archivePath).toStdString(), body.toStdString(), &error))
      {
        d->critical(tr("Could not write file: '%1' (%2)").arg(archivePath, QString::fromStdString(error)));
      }
      else if (!writeExtensionDescriptionFile(descriptionPath, task->metadata()))
      {
        // removeUnscheduledUpdatePackages finds archives only through their description files, so
        // an archive left without one would never be cleared away.
        QFile::remove(archivePath);
        d->critical(tr("Could not write file: '%1' (%2)").arg(descriptionPath, tr("write failed")));
      }
      else
      {
        // Setting the path before the call is what sends scheduleExtensionForUpdate to the
        // settings branch instead of the download one.
        d->AvailableUpdates[name].ArchivePath = archivePath;
        this->scheduleExtensionForUpdate(name);
      }
    }
  }
  d->finishTask(task);
}

// Appends to updatedExtensions without clearing it. Returns true when there was nothing to do and
// false when at least one update failed.
bool qTarnelExtensionsManagerModel::updateScheduledExtensions(QStringList& updatedExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return true;
  }
  // What installations, updates and uninstallations killed part-way left.
  d->completeInterruptedWork();
  // The loop walks a copy, because updateExtension removes finished entries from the stored map as
  // it goes.
  const QVariantMap scheduled =
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).value("Extensions/ScheduledForUpdate").toMap();
  bool success = true;
  for (auto it = scheduled.cbegin(); it != scheduled.cend(); ++it)
  {
    const bool updated = d->updateExtension(it.key(), it.value().toString());
    if (updated)
    {
      updatedExtensions << it.key();
    }
    else if (!d->AvailableUpdates.contains(it.key()))
    {
      // A failed update gets an entry with just its archive path. That is enough to schedule it
      // again without a download, and it makes the clean-up below keep the package.
      qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information;
      information.ArchivePath = it.value().toString();
      d->AvailableUpdates.insert(it.key(), information);
    }
    // The update has already run before this line, so an earlier failure does not stop later ones:
    // if the second of three fails, the third is still tried and the result is false.
    success = success && updated;
  }
  // Has to follow the loop, when the schedule and AvailableUpdates both show which packages are
  // still wanted.
  d->removeUnscheduledUpdatePackages();
  return success;
}

void qTarnelExtensionsManagerModelPrivate::removeUnscheduledUpdatePackages()
{
  Q_Q(qTarnelExtensionsManagerModel);
  if (q->extensionsInstallPath().isEmpty())
  {
    return;
  }
  // Only this program's packages go: the description files it wrote
  // ("<name>.tnlext") and the archives they name, in a ".updates" that is a
  // folder of the install folder. A ".updates" that is a link, or holds
  // one, may lead to files of the user's: it is left alone.
  const QString updatesPath = q->extensionsInstallPath() + "/.updates";
  const QFileInfo updatesInfo(updatesPath);
  if (updatesInfo.isSymLink())
  {
    this->warning(
      qTarnelExtensionsManagerModel::tr("%1 is a link: the update packages in it are left alone").arg(updatesPath));
    return;
  }
  if (!updatesInfo.isDir())
  {
    return;
  }
  const QDir updates(updatesPath);
  // The System filter also lists links whose target is missing, which the search for links below
  // would otherwise not see.
  const QFileInfoList entries =
    updates.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  // The whole listing is searched before anything is deleted, so a link found late cannot leave
  // the folder half cleared.
  for (const QFileInfo& entry : entries)
  {
    if (entry.isSymLink())
    {
      this->warning(qTarnelExtensionsManagerModel::tr("%1 holds the link %2: the update packages in it are left alone")
                      .arg(updatesPath, entry.fileName()));
      return;
    }
  }
  // A package (with its description file) stays while an update names it:
  // scheduled, or downloaded in this run and waiting to be scheduled again.
  QSet<QString> keptNames;
  QSet<QString> keptFiles;
  const QVariantMap scheduled =
    QSettings(this->ExtensionsSettingsFilePath, QSettings::IniFormat).value("Extensions/ScheduledForUpdate").toMap();
  for (auto it = scheduled.cbegin(); it != scheduled.cend(); ++it)
  {
    keptNames.insert(it.key());
    keptFiles.insert(QFileInfo(it.value().toString()).fileName());
  }
  for (auto it = this->AvailableUpdates.cbegin(); it != this->AvailableUpdates.cend(); ++it)
  {
    if (!it.value().ArchivePath.isEmpty())
    {
      keptNames.insert(it.key());
      keptFiles.insert(QFileInfo(it.value().ArchivePath).fileName());
    }
  }
  for (const QFileInfo& entry : entries)
  {
    // Only the last suffix is cut off, so an extension name may contain dots: "Foo.v2.tnlext"
    // gives "Foo.v2".
    const QString name = entry.completeBaseName();
    if (!entry.isFile() || entry.suffix() != "tnlext" || keptNames.contains(name))
    {
      continue;
    }
    const QString archive = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(entry.absoluteFilePath())
                              .value("archivename")
                              .toString();
    // The archive name comes from a file's content, so the resulting path must lie directly in
    // ".updates": "../data.zip" or "sub/data.zip" has another parent folder and is not deleted. An
    // archive that a kept update also names stays, while the stale description file still goes.
    const QFileInfo archiveInfo(updates.absoluteFilePath(archive));
    if (!archive.isEmpty() && !keptFiles.contains(archive) && archiveInfo.isFile() &&
        archiveInfo.absolutePath() == updates.absolutePath())
    {
      QFile::remove(archiveInfo.absoluteFilePath());
    }
    QFile::remove(entry.absoluteFilePath());
  }
}

void qTarnelExtensionsManagerModelPrivate::completeInterruptedWork()
{
  Q_Q(qTarnelExtensionsManagerModel);
  const QString installPath = q->extensionsInstallPath();
  if (installPath.isEmpty() || !QFileInfo(installPath).isDir())
  {
    return;
  }
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  // A tree that went back in place gets its folders in the settings again
  // (an uninstallation may have taken them out).
  for (const QString& name : qTarnelExtensionsInstaller::recoverInterruptedWork(installPath))
  {
    paths.edit(name, true);
  }
  // Trees that installations which ended before they were complete left:
  // nothing lists them, so they go, with their folders in the settings.
  const QDir install(installPath);
  for (const QString& name : qTarnelExtensionsInstaller::unfinishedInstallations(installPath))
  {
    const QString tree = install.absoluteFilePath(name);
    // The paths are collected while the tree is in its place and taken out of the settings only
    // after the move has succeeded; a failed move thus leaves both the tree and its settings for
    // another try.
    const QStringList modulePaths = paths.modulePaths(name);
    const QList<QStringList> launcherSets = paths.launcherSets(name);
    QString workFolder;
    QString error;
    if (!qTarnelExtensionsInstaller::moveTreeAside(installPath, name, workFolder, error))
    {
      this->critical(
        qTarnelExtensionsManagerModel::tr("Failed to remove the incomplete installation %1 (%2)").arg(tree, error));
      continue;
    }
    paths.edit(modulePaths, launcherSets, false);
    QDir(workFolder).removeRecursively();
    this->warning(qTarnelExtensionsManagerModel::tr(
      "Removed %1: an installation of the %2 extension that ended before it was complete")
                    .arg(tree, name));
  }
}

bool qTarnelExtensionsManagerModelPrivate::updateExtension(const QString& extensionName, const QString& archiveFile)
{
  Q_Q(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!this->checkExtensionSettingsPermissions(errorText))
  {
    this->critical(errorText);
    return false;
  }
  // The name becomes part of the description file's path below, so it must pass the name check as
  // well as have a row.
  if (this->extensionRow(extensionName) < 0 || !isSafeExtensionName(extensionName))
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension").arg(extensionName));
    return false;
  }
  if (!q->isExtensionScheduledForUpdate(extensionName))
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension: it is not scheduled for update")
                     .arg(extensionName));
    return false;
  }
  // The package must lie in the install folder's ".updates", where the
  // verified download put it.
  const QString updatesFolder = QDir(q->extensionsInstallPath() + "/.updates").absolutePath();
  // The parent folder must match exactly, so a package in a subfolder such as ".updates/sub" is
  // refused too.
  if (QFileInfo(archiveFile).absolutePath() != updatesFolder)
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension").arg(extensionName));
    return false;
  }
  // The installed extension stays in place until the new one has been
  // extracted beside it; the two trees are then exchanged in one step, and
  // its description file is replaced whole. A failure or a process killed at
  // any point leaves a working extension (the old one or the new one) and,
  // until the update is complete, the update scheduled.
  const QString descriptionFile = QString("%1/.updates/%2.tnlext").arg(q->extensionsInstallPath(), extensionName);
  const QVariantMap metadata = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(descriptionFile);
  QVariantMap cleaned = metadata;
  // The stored state is dropped and the name is forced to the scheduled one, so a description file
  // cannot install under a name other than the one checked above.
  cleaned.remove("installed");
  cleaned.insert("extensionname", extensionName);
  // Read before the row is removed, since a failed installation needs these values to put the row
  // back.
  const QVariantMap installed =
    q->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromInstalled);
  // The old row has to go first: after a failed installExtension, the branch below takes
  // isExtensionInstalled as the sign that the new version got in.
  this->Model.removeRowOf(extensionName);
  bool result = false;
  if (q->installExtension(extensionName, cleaned, archiveFile, true, false))
  {
    // Off the schedule before the package goes, so that a run killed in
    // between does not retry an update whose package is gone.
    this->removeExtensionFromScheduledForUpdateList(extensionName);
    this->AvailableUpdates.remove(extensionName);
    result = QFile::remove(archiveFile) && QFile::remove(descriptionFile);
  }
  else if (q->isExtensionInstalled(extensionName))
  {
    // Installed, but a dependency step failed: the update itself is done.
    QFile::remove(archiveFile);
    QFile::remove(descriptionFile);
    this->removeExtensionFromScheduledForUpdateList(extensionName);
    this->AvailableUpdates.remove(extensionName);
    result = true;
  }
  else if (!installed.isEmpty())
  {
    // The package could not be installed: the old extension is still in
    // place, and so is its row.
    this->addExtensionModelRow(installed);
  }
  // Emitted after a failed installation as well, though not after the refusals above, so receivers
  // cannot take it as a sign of success.
  emit q->extensionUpdated(extensionName);
  return result;
}
