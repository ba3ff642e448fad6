/*
 * Turns the server's extension records into metadata keyed by extension name, merges them with the
 * installed rows, and judges whether an extension fits a revision, system and architecture.
 * updateExtensionsMetadataFromServer() first loads the cached map, then queries the server if an
 * update is due or forced. The answer reaches onExtensionsMetadataFromServerQueryFinished(), which
 * checks it, replaces the map, starts a cache save, refills the rows and only then emits the
 * signals. ExtensionsMetadataFromServerQueryUID links the two: it is non-null exactly while a
 * query is pending. Reads of the saved state first wait for a running cache save.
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

// The catalogue: the server's metadata of the extensions, the server and
// the metadata cache.

namespace
{
/// The catalogue's identifier of this application.
const char* const ApplicationId = "7461726e656c617070303031";

const char* const MetadataCacheFileName = "ExtensionsMetadataFromServer.json";
} // namespace

using namespace qTarnelExtensionsManagerModelHelpers;

//----------------------------------------------------------------------------
// Metadata
QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int serverAPI)
{
  // For another kind the table is empty, so convertExtensionMetadata() leaves every key as it is
  // and filterExtensionMetadata() drops nothing.
  if (serverAPI != Dorvel_v1)
  {
    qWarning().noquote()
      << "static QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int)"
      << "failed: missing implementation for serverAPI" << serverAPI;
    return QHash<QString, QString>();
  }
  // The keys on the left are those of a flattened record, where a field nested under "meta" is
  // written with a dot. Built once, at the first call; callers get an implicitly shared copy.
  static const QHash<QString, QString> table{ { "_id", "extension_id" }, { "meta.baseName", "extensionname" },
    { "meta.repository_type", "scm" }, { "meta.repository_url", "scmurl" }, { "meta.app_revision", "tarnel_revision" },
    { "meta.revision", "revision" }, { "meta.arch", "arch" }, { "meta.os", "os" }, { "meta.dependency", "depends" },
    { "meta.homepage", "homepage" }, { "meta.icon_url", "iconurl" }, { "meta.category", "category" },
    { "meta.contributors", "contributors" }, { "meta.description", "description" },
    { "meta.screenshots", "screenshots" }, { "updated", "updated" } };
  return table;
}

QStringList qTarnelExtensionsManagerModel::serverKeysToIgnore(int serverAPI)
{
  if (serverAPI != Dorvel_v1)
  {
    qWarning().noquote() << "static QStringList qTarnelExtensionsManagerModel::serverKeysToIgnore(int)"
                         << "failed: missing implementation for serverAPI" << serverAPI;
    return QStringList();
  }
  // "description" is listed although it is also a description key; droppedServerKeys() takes such
  // names out again, so being listed here does not by itself mean that a key is dropped.
  static const QStringList keys{ "baseParentId", "baseParentType", "created", "creatorId", "description", "folderId",
    "lowerName", "meta.app_id", "name", "size" };
  return keys;
}

namespace
{
/// The server keys the conversion drops: those to ignore that are not
/// themselves description keys.
QSet<QString> droppedServerKeys(int serverAPI)
{
  // The values of the table are the description keys, its keys the server's names. With
  // "description" among the values and "size" not, "description" is kept and "size" is dropped.
  const QStringList descriptionKeys =
    qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(serverAPI).values();
  QSet<QString> dropped;
  for (const QString& key : qTarnelExtensionsManagerModel::serverKeysToIgnore(serverAPI))
  {
    if (!descriptionKeys.contains(key))
    {
      dropped.insert(key);
    }
  }
  return dropped;
}
} // namespace

// Hands the parser the same table and the same dropped set that filterExtensionMetadata() and
// convertExtensionMetadata() use, so a change to either list reaches both ways of reading a
// record.
qDorvelAPI::RecordKeys qTarnelExtensionsManagerModelPrivate::recordKeys(int serverAPI)
{
  qDorvelAPI::RecordKeys keys;
  keys.Renamed = qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(serverAPI);
  keys.Dropped = droppedServerKeys(serverAPI);
  return keys;
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::filterExtensionMetadata(
  const ExtensionMetadataType& metadata, int serverAPI)
{
  // Works on a copy; the caller's map is left as it was.
  ExtensionMetadataType filtered = metadata;
  for (const QString& key : droppedServerKeys(serverAPI))
  {
    filtered.remove(key);
  }
  return filtered;
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::convertExtensionMetadata(
  const ExtensionMetadataType& metadata, int serverAPI)
{
  ExtensionMetadataType converted;
  const QHash<QString, QString> table = serverToExtensionDescriptionKey(serverAPI);
  for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
  {
    // A key without an entry in the table keeps its name. The map is walked in key order, so where
    // two keys end up the same the later one wins: "description" is inserted first and then
    // replaced by the value of "meta.description".
    converted.insert(table.value(it.key(), it.key()), it.value());
  }
  return converted;
}

// Starts from the catalogue's entry unless only installed data is asked for, then lays the row's
// cells over it. An extension known to neither gives an empty map.
qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::extensionMetadata(
  const QString& extensionName, int source) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  ExtensionMetadataType metadata;
  if (source == MetadataFromAll || source == MetadataFromServer)
  {
    // Gives an empty map for a name the catalogue does not have.
    metadata = d->ExtensionsMetadataFromServer.value(extensionName);
    if (source == MetadataFromServer)
    {
      return metadata;
    }
  }
  // Without a row, MetadataFromAll still returns the catalogue's entry, while
  // MetadataFromInstalled returns an empty map.
  const int row = d->extensionRow(extensionName);
  if (row < 0)
  {
    return metadata;
  }
  const bool fromAll = source == MetadataFromAll;
  const QStringList names = d->Model.columnNames();
  for (int columnIndex = 0; columnIndex < names.size(); ++columnIndex)
  {
    const QVariant value = d->Model.value(row, columnIndex);
    const QString& key = names.at(columnIndex);
    // The row wins where it holds a value; empty cells keep the catalogue's.
    if (!fromAll || !value.toString().isEmpty() || !metadata.contains(key))
    {
      metadata.insert(key, value);
    }
  }
  return metadata;
}

// An empty list means that no reason against the extension was found. A missing argument is
// returned as the single reason, and the first one missing ends the check before any metadata is
// read.
QStringList qTarnelExtensionsManagerModel::isExtensionCompatible(const QString& extensionName, const QString& revision,
  const QString& os, const QString& arch) const
{
  if (extensionName.isEmpty())
  {
    return QStringList{ tr("'extensionName' parameter is not specified") };
  }
  if (revision.isEmpty())
  {
    return QStringList{ tr("'tarnelRevision' parameter is not specified") };
  }
  if (os.isEmpty())
  {
    return QStringList{ tr("'tarnelOs' parameter is not specified") };
  }
  if (arch.isEmpty())
  {
    return QStringList{ tr("'tarnelArch' parameter is not specified") };
  }
  // The merged metadata is used, so an extension that is only in the catalogue can be checked too,
  // and an installed one is judged by its row's values where it has them.
  const ExtensionMetadataType metadata = this->extensionMetadata(extensionName, MetadataFromAll);
  QStringList reasons;
  const QString extensionRevision = metadata.value("tarnel_revision").toString();
  // A value the metadata does not give is no reason against the extension. The three comparisons
  // are independent: a different revision and a different architecture give two reasons.
  if (!extensionRevision.isEmpty() && extensionRevision != revision)
  {
    reasons
      << tr("extensionTarnelRevision [%1] is different from tarnelRevision [%2]").arg(extensionRevision, revision);
  }
  const QString extensionArch = metadata.value("arch").toString();
  if (!extensionArch.isEmpty() && extensionArch != arch)
  {
    reasons << tr("extensionArch [%1] is different from tarnelArch [%2]").arg(extensionArch, arch);
  }
  const QString extensionOs = metadata.value("os").toString();
  if (!extensionOs.isEmpty() && extensionOs != os)
  {
    reasons << tr("extensionOs [%1] is different from tarnelOs [%2]").arg(extensionOs, os);
  }
  return reasons;
}

QStringList qTarnelExtensionsManagerModel::isExtensionCompatible(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return this->isExtensionCompatible(extensionName, d->TarnelRevision, d->TarnelOs, d->TarnelArch);
}

//----------------------------------------------------------------------------
// The catalogue server and the metadata cache
QDateTime qTarnelExtensionsManagerModel::lastUpdateTimeExtensionsMetadataFromServer() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  // A cache save is handed the same settings file, so a running one is waited for before the file
  // is read.
  d->Cache.wait();
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return QDateTime();
  }
  QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
  if (!settings.contains("Extensions/MetadataFromServerUpdateTime"))
  {
    return QDateTime();
  }
  return QDateTime::fromString(settings.value("Extensions/MetadataFromServerUpdateTime").toString(), Qt::ISODate);
}

int qTarnelExtensionsManagerModel::networkTimeOut() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NetworkTimeOut;
}

void qTarnelExtensionsManagerModel::setNetworkTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  // A negative value is stored as 0. configureClient() reads the stored value when a query is set
  // up, so a query already running keeps the time-out it started with.
  d->NetworkTimeOut = qMax(0, msecs);
}

int qTarnelExtensionsManagerModel::networkOverallTimeOut() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NetworkOverallTimeOut;
}

void qTarnelExtensionsManagerModel::setNetworkOverallTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->NetworkOverallTimeOut = qMax(0, msecs);
}

void qTarnelExtensionsManagerModel::setDownloadMinimumRate(qint64 bytesPerSecond)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadMinimumRate = qMax<qint64>(0, bytesPerSecond);
}

void qTarnelExtensionsManagerModel::setDownloadMinimumRatePeriod(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadMinimumRatePeriod = qMax(0, msecs);
}

void qTarnelExtensionsManagerModel::setDownloadTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadTimeOut = qMax(0, msecs);
}

// Called before each catalogue query, so changed time-outs and a changed
// "Extensions/AllowInsecureServer" count from the next query on. The overall limit is a parameter,
// so that callers can choose one to suit the request.
void qTarnelExtensionsManagerModelPrivate::configureClient(qRestAPI* client, int overall) const
{
  client->setTimeOut(this->NetworkTimeOut);
  client->setOverallTimeOut(overall);
  client->setSuppressSslErrors(false);
  // Stays false when there is no settings file or the setting is absent.
  bool allowInsecure = false;
  if (!this->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
    allowInsecure = settings.value("Extensions/AllowInsecureServer", false).toBool();
  }
  client->setInsecureRemoteHostsAllowed(allowInsecure);
}

bool qTarnelExtensionsManagerModelPrivate::isExtensionsMetadataUpdateDue() const
{
  this->Cache.wait();
  // With automatic checks off nothing is ever due; only a forced update then queries the server.
  if (!this->AutoUpdateCheck || this->ExtensionsSettingsFilePath.isEmpty())
  {
    return false;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  // No recorded time means that an update is due at once.
  if (!settings.contains("Extensions/MetadataFromServerUpdateTime"))
  {
    return true;
  }
  const QDateTime last =
    QDateTime::fromString(settings.value("Extensions/MetadataFromServerUpdateTime").toString(), Qt::ISODate);
  // The interval comes from the application's default settings, the time of the last query from
  // the extensions settings file. The default of 1440 minutes gives 1440 * 60000 = 86400000
  // milliseconds, one day; at 0 a valid time that is not in the future is due at every call.
  const qint64 frequencyMinutes = QSettings().value("Extensions/AutoUpdateFrequencyMinutes", 1440).toLongLong();
  const qint64 elapsed = last.isValid() ? last.msecsTo(QDateTime::currentDateTimeUtc()) : 0;
  return elapsed >= frequencyMinutes * 60000;
}

QString qTarnelExtensionsManagerModelPrivate::cacheFile() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  // The file name is passed in the place of an extension's name, which puts the cache directly in
  // the install folder.
  return q->extensionInstallPath(MetadataCacheFileName);
}

void qTarnelExtensionsManagerModelPrivate::saveExtensionsMetadataFromServerToCache()
{
  Q_Q(qTarnelExtensionsManagerModel);
  // The cache is written on a thread of its own: the listing does not wait
  // for the disk. Its problem is told here once it is known.
  QPointer<qTarnelExtensionsManagerModel> self(q);
  this->Cache.startSave(this->ExtensionsSettingsFilePath, q->serverUrl().toString(), this->cacheFile(),
    this->ExtensionsMetadataFromServer, [self](const QString& problem) {
      // The queued call brings the warning to the thread the model lives in, since this callback
      // belongs to a save that runs on another one. The QPointer turns null when the model is
      // destroyed, and the problem is then dropped.
      if (!problem.isEmpty() && self)
      {
        QMetaObject::invokeMethod(
          self, [self, problem]() { self->d_func()->warning(problem); }, Qt::QueuedConnection);
      }
    });
}

void qTarnelExtensionsManagerModelPrivate::loadCachedExtensionsMetadataFromServer()
{
  Q_Q(qTarnelExtensionsManagerModel);
  // A save still running could be writing the very file that is read next.
  this->Cache.wait();
  QString problem;
  // Replaces the whole map in memory, also when loading reports a problem.
  this->ExtensionsMetadataFromServer = qTarnelExtensionsCatalogueCache::load(this->ExtensionsSettingsFilePath,
    q->serverUrl().toString(), this->cacheFile(), problem);
  if (!problem.isEmpty())
  {
    this->warning(problem);
  }
}

// True means that nothing was due, that a query is under way, or, with waitForCompletion, that its
// answer was accepted. Without waiting, the outcome comes through
// updateExtensionsMetadataFromServerCompleted().
bool qTarnelExtensionsManagerModel::updateExtensionsMetadataFromServer(bool force, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->loadCachedExtensionsMetadataFromServer();
  // Without a server nothing is ever due.
  if (!force && (this->serverUrl().isEmpty() || !d->isExtensionsMetadataUpdateDue()))
  {
    return true;
  }
  // A query still pending is not sent twice: the call leaves it running or, with
  // waitForCompletion, waits for that one.
  if (d->ExtensionsMetadataFromServerQueryUID.isNull())
  {
    const int kind = serverAPI();
    if (kind != Dorvel_v1)
    {
      d->warning(
        QString("Update extension information from server failed: missing implementation for serverAPI %1").arg(kind));
      return false;
    }
    if (this->serverUrl().toString().isEmpty())
    {
      if (force)
      {
        d->warning(QString("%1 failed: no extensions server is configured").arg(Q_FUNC_INFO));
      }
      return false;
    }
    // Must come before get(), so that the request starts with the current time-outs and host
    // rules.
    d->configureClient(d->ExtensionsMetadataFromServerAPI, d->NetworkOverallTimeOut);
    d->ExtensionsMetadataFromServerAPI->setServerUrl(
      this->serverUrl().toString() + QString("/api/v1/app/%1/extension").arg(ApplicationId));
    qRestAPI::Parameters parameters;
    parameters["app_revision"] = d->TarnelRevision;
    parameters["os"] = d->TarnelOs;
    parameters["arch"] = d->TarnelArch;
    parameters["limit"] = QString::number(0);
    d->ExtensionsMetadataFromServerQueryUID = d->ExtensionsMetadataFromServerAPI->get("", parameters);
    // A null identifier means that the request could not be started. No finished() will follow, so
    // completion is signalled here.
    if (d->ExtensionsMetadataFromServerQueryUID.isNull())
    {
      d->warning(QString("Failed to download extension metadata from server: %1")
                   .arg(d->ExtensionsMetadataFromServerAPI->errorString()));
      emit this->updateExtensionsMetadataFromServerCompleted(false);
      return false;
    }
  }
  if (waitForCompletion)
  {
    // The slot is called directly below and waits in takeResult(). Were it still connected,
    // finished() could run it a second time during that wait, and the nested run would take the
    // result and clear the identifier first. The connection is restored afterwards for queries
    // that are not waited for.
    disconnect(d->ExtensionsMetadataFromServerAPI, SIGNAL(finished(QUuid)), this,
      SLOT(onExtensionsMetadataFromServerQueryFinished(QUuid)));
    const bool success = this->onExtensionsMetadataFromServerQueryFinished(QUuid());
    connect(d->ExtensionsMetadataFromServerAPI, SIGNAL(finished(QUuid)), this,
      SLOT(onExtensionsMetadataFromServerQueryFinished(QUuid)));
    if (!success)
    {
      // An answer that arrived but was refused has already been reported by the slot with its
      // reason; this message is for the case without any answer.
      if (!d->ExtensionsMetadataFromServerAnswerRefused)
      {
        d->warning(QString(
          "Update extension information from server failed: timed out while waiting for server response from %1")
                     .arg(d->ExtensionsMetadataFromServerAPI->serverUrl()));
      }
      return false;
    }
  }
  return true;
}

bool qTarnelExtensionsManagerModel::onExtensionsMetadataFromServerQueryFinished(const QUuid& requestId)
{
  Q_UNUSED(requestId);
  Q_D(qTarnelExtensionsManagerModel);
  // Without a pending query there is nothing to take, for instance when a finished() arrives after
  // a waiting call has handled the answer. No signal is emitted then. The stored identifier
  // counts, not the argument, which is null in the direct call.
  if (d->ExtensionsMetadataFromServerQueryUID.isNull())
  {
    return false;
  }
  // The result taken is owned here and deleted on return; it is null when no answer came, hence
  // the tests of it below.
  QScopedPointer<qRestResult> result(
    d->ExtensionsMetadataFromServerAPI->takeResult(d->ExtensionsMetadataFromServerQueryUID));
  const int kind = serverAPI();
  QString parseError;
  // Each record flattened, filtered and converted (as qVariantMapFlattened,
  // filterExtensionMetadata and convertExtensionMetadata do) while it is read.
  QList<ExtensionMetadataType> converted;
  bool answered = result && kind == Dorvel_v1 &&
                  qDorvelAPI::parseDorvelAPIv1Records(result->response(), d->recordKeys(kind), converted, parseError);
  // The catalogue answers with a list of extension records: an object (such
  // as an error the server sends) or a list of records none of which names
  // an extension is refused, rather than taken for an empty catalogue.
  QMap<QString, ExtensionMetadataType> named;
  int unnamed = 0;
  if (answered && !result->response().trimmed().startsWith('['))
  {
    answered = false;
    parseError = QString("the answer is not a list of extension records: %1")
                   .arg(QString::fromUtf8(result->response().trimmed().left(200)));
  }
  else if (answered)
  {
    // Of records of the same name the last one counts.
    for (const ExtensionMetadataType& metadata : qAsConst(converted))
    {
      const QString name = metadata.value("extensionname").toString();
      // A name that isSafeExtensionName() rejects is treated like a missing one.
      if (name.isEmpty() || !isSafeExtensionName(name))
      {
        ++unnamed;
        continue;
      }
      named.insert(name, metadata);
    }
    // An empty list "[]" has no unnamed records and is accepted as an empty catalogue. Two records
    // without a usable name are refused with "none of the 2 records"; if just one of three lacks a
    // name, the other two are kept and a warning follows.
    if (named.isEmpty() && unnamed > 0)
    {
      answered = false;
      parseError = QString("none of the %1 records of the answer names an extension").arg(unnamed);
    }
  }
  // An answer that came and was refused is told once, with its reason.
  d->ExtensionsMetadataFromServerAnswerRefused = result && !answered;
  if (!answered)
  {
    // The most specific reason comes first: what was wrong with the content, then the error of the
    // result, then, with no result at all, the client's own error.
    const QString reason = !parseError.isEmpty() ? parseError
                           : result              ? result->error()
                                                 : d->ExtensionsMetadataFromServerAPI->errorString();
    d->warning(
      QString("Failed to download extension metadata from server") + (reason.isEmpty() ? QString() : ": " + reason));
    // Cleared before the signal, so that a receiver can start a new query from its slot. The map
    // is not touched on this path and keeps what was loaded from the cache.
    d->ExtensionsMetadataFromServerQueryUID = QUuid();
    emit this->updateExtensionsMetadataFromServerCompleted(false);
    return false;
  }
  if (unnamed > 0)
  {
    d->warning("Extension metadata response missed required 'extensionname' field");
  }
  // The map must be replaced before the save, which is given its content, and the rows refilled
  // before modelUpdated(), so that receivers find the new state. The catalogue is replaced whole:
  // extensions missing from this answer are gone from it.
  d->ExtensionsMetadataFromServer = named;
  d->ExtensionsMetadataFromServerQueryUID = QUuid();
  d->saveExtensionsMetadataFromServerToCache();
  d->fillModel();
  emit this->modelUpdated();
  emit this->updateExtensionsMetadataFromServerCompleted(true);
  return true;
}
