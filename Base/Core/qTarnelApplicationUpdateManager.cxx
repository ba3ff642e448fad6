/*
 * Asks a release server for the newest release and compares its revision number with the one given
 * for the application. checkForUpdate() reloads the stored answer, decides whether a query is
 * needed and keeps at most one running. The reply is handled in onReleaseInfoQueryFinished(),
 * reached by the finished signal or by a direct call when the caller waits. That method validates
 * the record, writes it to the user settings and ends in refreshUpdateAvailable(), which sets the
 * flag and emits updateAvailable. An update can be reported only after setTarnelRequirements() has
 * supplied a numeric revision.
 */
#include "qTarnelApplicationUpdateManager.h"

#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QDebug>
#include <QSettings>

class qTarnelApplicationUpdateManagerPrivate
{
  Q_DECLARE_PUBLIC(qTarnelApplicationUpdateManager);

protected:
  qTarnelApplicationUpdateManager* const q_ptr;

public:
  qTarnelApplicationUpdateManagerPrivate(qTarnelApplicationUpdateManager& object)
    : q_ptr(&object)
  {
  }
  void init();
  bool isUpdateCheckDue() const;
  static bool validateReleaseInfo(const QVariantMap& releaseInfo);

  // Serves as the fallback in init() when the settings hold no choice yet.
  bool AutoUpdateCheck = true;
  QString TarnelRevision;
  QString TarnelOs;
  QString TarnelArch;
  qRestAPI* ReleaseInfoAPI = nullptr;
  // Null while no query is running. checkForUpdate() sets it and onReleaseInfoQueryFinished()
  // resets it, so it also keeps one reply from being handled twice.
  QUuid ReleaseInfoQueryUID;
  QString LatestReleaseVersion;
  QString LatestReleaseRevision;
  bool IsUpdateAvailable = false;
};

void qTarnelApplicationUpdateManagerPrivate::init()
{
  Q_Q(qTarnelApplicationUpdateManager);
  this->AutoUpdateCheck = QSettings().value("ApplicationUpdate/AutoUpdateCheck", this->AutoUpdateCheck).toBool();
  QObject::connect(q, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)), q, SLOT(refreshUpdateAvailable()));
  this->ReleaseInfoAPI = new qRestAPI(q);
  // A server that stops answering, or answers a byte now and then, ends
  // the check.
  this->ReleaseInfoAPI->setTimeOut(30000);
  this->ReleaseInfoAPI->setOverallTimeOut(120000);
  QObject::connect(this->ReleaseInfoAPI, SIGNAL(finished(QUuid)), q, SLOT(onReleaseInfoQueryFinished(QUuid)));
}

// Goes through all the keys before returning, so that the log names each missing one and not just
// the first. A key that is present with an empty text counts as missing.
bool qTarnelApplicationUpdateManagerPrivate::validateReleaseInfo(const QVariantMap& releaseInfo)
{
  bool valid = true;
  for (const char* key : { "arch", "build_date", "download_url", "product_name", "revision", "version" })
  {
    if (releaseInfo.value(key).toString().isEmpty())
    {
      qWarning().noquote()
        << "static bool qTarnelApplicationUpdateManagerPrivate::validateReleaseInfo(const QVariantMap&)"
        << QString("failed: required key '%1' is missing from release info.").arg(key);
      valid = false;
    }
  }
  return valid;
}

bool qTarnelApplicationUpdateManagerPrivate::isUpdateCheckDue() const
{
  // With automatic checks off nothing is ever due; only a forced check then reaches the server.
  if (!this->AutoUpdateCheck)
  {
    return false;
  }
  QSettings settings;
  if (!settings.contains("ApplicationUpdate/LastUpdateCheckTime"))
  {
    return true;
  }
  const QDateTime last =
    QDateTime::fromString(settings.value("ApplicationUpdate/LastUpdateCheckTime").toString(), Qt::ISODate);
  // Minutes are compared as milliseconds: the default gives 1440 * 60000 = 86400000, one day. The
  // 64-bit type matters because a 32-bit product would overflow above 35791 minutes.
  const qint64 frequencyMinutes = settings.value("ApplicationUpdate/AutoUpdateFrequencyMinutes", 1440).toInt();
  const qint64 elapsed = last.isValid() ? last.msecsTo(QDateTime::currentDateTimeUtc()) : 0;
  return elapsed >= frequencyMinutes * 60000;
}

qTarnelApplicationUpdateManager::qTarnelApplicationUpdateManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelApplicationUpdateManagerPrivate(*this))
{
  Q_D(qTarnelApplicationUpdateManager);
  d->init();
}

qTarnelApplicationUpdateManager::~qTarnelApplicationUpdateManager() = default;

void qTarnelApplicationUpdateManager::checkForUpdate()
{
  this->checkForUpdate(false, false);
}

// True means that no check was due, that a query is running, or, with waitForCompletion, that a
// valid record arrived. A caller that does not wait learns the outcome from updateCheckCompleted.
bool qTarnelApplicationUpdateManager::checkForUpdate(bool force, bool waitForCompletion)
{
  Q_D(qTarnelApplicationUpdateManager);
  QSettings settings;
  const QString lastUrl = settings.value("ApplicationUpdate/LastUpdateCheckUrl").toString();
  if (!lastUrl.isEmpty() && lastUrl == this->serverUrl().toString())
  {
    d->LatestReleaseVersion = settings.value("ApplicationUpdate/LatestReleaseVersion").toString();
    d->LatestReleaseRevision = settings.value("ApplicationUpdate/LatestReleaseRevision").toString();
  }
  else
  {
    // Without this, a release found on an earlier server would stay in memory and still be offered
    // after the address changed.
    d->LatestReleaseVersion.clear();
    d->LatestReleaseRevision.clear();
  }
  if (!force && !d->isUpdateCheckDue())
  {
    this->refreshUpdateAvailable();
    return true;
  }
  // A running query is not started a second time: the caller either leaves at once or waits for
  // that same query below.
  if (d->ReleaseInfoQueryUID.isNull())
  {
    if (this->serverUrl().toString().isEmpty())
    {
      this->refreshUpdateAvailable();
      return false;
    }
    d->ReleaseInfoAPI->setServerUrl(this->serverUrl().toString() + "/find");
    qRestAPI::Parameters parameters;
    parameters["os"] = d->TarnelOs;
    parameters["stability"] = "release";
    d->ReleaseInfoQueryUID = d->ReleaseInfoAPI->get("", parameters);
    if (d->ReleaseInfoQueryUID.isNull())
    {
      qWarning() << Q_FUNC_INFO << "Check for available application update failed:" << d->ReleaseInfoAPI->errorString();
      this->refreshUpdateAvailable();
      emit this->updateCheckCompleted(false);
      return false;
    }
    if (!waitForCompletion)
    {
      return true;
    }
  }
  else if (!waitForCompletion)
  {
    return true;
  }
  // A waiting caller handles the result itself. With the signal still connected, the slot could
  // take the result first, and the direct call would then find a null identifier and return false.
  // The connection is restored afterwards for later queries.
  disconnect(d->ReleaseInfoAPI, SIGNAL(finished(QUuid)), this, SLOT(onReleaseInfoQueryFinished(QUuid)));
  const bool success = this->onReleaseInfoQueryFinished(d->ReleaseInfoQueryUID);
  connect(d->ReleaseInfoAPI, SIGNAL(finished(QUuid)), this, SLOT(onReleaseInfoQueryFinished(QUuid)));
  if (!success)
  {
    qWarning().noquote()
      << Q_FUNC_INFO
      << "Check for available application update failed: timed out while waiting for server response from " +
           d->ReleaseInfoAPI->serverUrl();
  }
  return success;
}

// The request identifier is not needed, since only one query runs at a time and its identifier is
// kept in the private part.
bool qTarnelApplicationUpdateManager::onReleaseInfoQueryFinished(const QUuid& requestId)
{
  Q_D(qTarnelApplicationUpdateManager);
  Q_UNUSED(requestId);
  if (d->ReleaseInfoQueryUID.isNull())
  {
    return false;
  }
  QScopedPointer<qRestResult> result(d->ReleaseInfoAPI->takeResult(d->ReleaseInfoQueryUID));
  // Reset before any signal is emitted, so that a listener of updateCheckCompleted can already
  // start a new check.
  d->ReleaseInfoQueryUID = QUuid();
  QList<QVariantMap> records;
  if (result)
  {
    QByteArray body = result->response();
    // Only the text before the first zero byte goes to the parser.
    const int zero = body.indexOf('\0');
    if (zero >= 0)
    {
      body.truncate(zero);
    }
    if (qDorvelAPI::parseDorvelAPIv1Response(result.data(), body))
    {
      records = result->results();
    }
    else
    {
      qWarning().noquote() << Q_FUNC_INFO << "Check for available application update failed:" << result->error();
    }
  }
  if (records.size() > 1)
  {
    qWarning() << Q_FUNC_INFO << "Expected one record but received" << records.size();
  }
  // A failed check leaves the stored time and release as they are, so a check that was due stays
  // due and the next call asks the server again.
  if (records.isEmpty() || !qTarnelApplicationUpdateManagerPrivate::validateReleaseInfo(records.first()))
  {
    this->refreshUpdateAvailable();
    emit this->updateCheckCompleted(false);
    return false;
  }
  d->LatestReleaseVersion = records.first().value("version").toString();
  d->LatestReleaseRevision = records.first().value("revision").toString();
  QSettings settings;
  // Written after a valid record only. The address is stored next to the release because
  // checkForUpdate() compares it before it reuses the release.
  settings.setValue("ApplicationUpdate/LastUpdateCheckTime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  settings.setValue("ApplicationUpdate/LastUpdateCheckUrl", this->serverUrl().toString());
  settings.setValue("ApplicationUpdate/LatestReleaseVersion", d->LatestReleaseVersion);
  settings.setValue("ApplicationUpdate/LatestReleaseRevision", d->LatestReleaseRevision);
  this->refreshUpdateAvailable();
  emit this->updateCheckCompleted(true);
  return true;
}

// Revisions are compared as integers: 100 against a latest of 120 gives true, 120 against 120
// gives false, and a text that is not a number on either side gives false. The signal is emitted
// on each call, even if the flag did not change.
void qTarnelApplicationUpdateManager::refreshUpdateAvailable()
{
  Q_D(qTarnelApplicationUpdateManager);
  bool latestOk = false;
  bool currentOk = false;
  const int latest = d->LatestReleaseRevision.toInt(&latestOk);
  const int current = d->TarnelRevision.toInt(&currentOk);
  d->IsUpdateAvailable = latestOk && currentOk && current < latest;
  emit this->updateAvailable(d->IsUpdateAvailable);
}

void qTarnelApplicationUpdateManager::setTarnelRequirements(const QString& revision, const QString& os,
  const QString& arch)
{
  Q_D(qTarnelApplicationUpdateManager);
  // Setting the same three values again emits nothing.
  if (revision == d->TarnelRevision && os == d->TarnelOs && arch == d->TarnelArch)
  {
    return;
  }
  d->TarnelRevision = revision;
  d->TarnelOs = os;
  d->TarnelArch = arch;
  this->refreshUpdateAvailable();
  emit this->tarnelRequirementsChanged(revision, os, arch);
}

QString qTarnelApplicationUpdateManager::tarnelRevision() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->TarnelRevision;
}

QString qTarnelApplicationUpdateManager::tarnelOs() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->TarnelOs;
}

QString qTarnelApplicationUpdateManager::tarnelArch() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->TarnelArch;
}

QString qTarnelApplicationUpdateManager::latestReleaseVersion() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->LatestReleaseVersion;
}

QString qTarnelApplicationUpdateManager::latestReleaseRevision() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->LatestReleaseRevision;
}

bool qTarnelApplicationUpdateManager::autoUpdateCheck() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->AutoUpdateCheck;
}

void qTarnelApplicationUpdateManager::setAutoUpdateCheck(bool enable)
{
  Q_D(qTarnelApplicationUpdateManager);
  if (d->AutoUpdateCheck == enable)
  {
    return;
  }
  d->AutoUpdateCheck = enable;
  // Saved at once, so that init() finds the choice in the next run.
  QSettings().setValue("ApplicationUpdate/AutoUpdateCheck", enable);
  emit this->autoUpdateCheckChanged();
}

bool qTarnelApplicationUpdateManager::isUpdateAvailable() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->IsUpdateAvailable;
}

// Gives an invalid QDateTime when no check has ever succeeded.
QDateTime qTarnelApplicationUpdateManager::lastUpdateCheckTime() const
{
  QSettings settings;
  if (!settings.contains("ApplicationUpdate/LastUpdateCheckTime"))
  {
    return QDateTime();
  }
  return QDateTime::fromString(settings.value("ApplicationUpdate/LastUpdateCheckTime").toString(), Qt::ISODate);
}

QUrl qTarnelApplicationUpdateManager::applicationDownloadPageUrl() const
{
  return this->serverUrl();
}

// Read from the settings on each call, so a changed address takes effect with the next check.
QUrl qTarnelApplicationUpdateManager::serverUrl() const
{
  return QUrl(QSettings().value("ApplicationUpdate/ServerUrl").toString());
}

bool qTarnelApplicationUpdateManager::isApplicationUpdateEnabled()
{
  return QSettings().value("ApplicationUpdates/Enabled", true).toBool();
}
