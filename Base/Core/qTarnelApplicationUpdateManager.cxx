#include "qTarnelApplicationUpdateManager.h"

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

  bool AutoUpdateCheck = true;
  QString TarnelRevision;
  QString TarnelOs;
  QString TarnelArch;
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
}

bool qTarnelApplicationUpdateManagerPrivate::isUpdateCheckDue() const
{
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
    d->LatestReleaseVersion.clear();
    d->LatestReleaseRevision.clear();
  }
  if (!force && !d->isUpdateCheckDue())
  {
    this->refreshUpdateAvailable();
    return true;
  }
  if (this->serverUrl().toString().isEmpty())
  {
    this->refreshUpdateAvailable();
    return false;
  }
  // A release server is configured but this build has no REST client to ask it.
  Q_UNUSED(waitForCompletion);
  qWarning() << Q_FUNC_INFO << "Check for available application update failed: no release query support";
  return this->onReleaseInfoQueryFinished(d->ReleaseInfoQueryUID);
}

bool qTarnelApplicationUpdateManager::onReleaseInfoQueryFinished(const QUuid& requestId)
{
  Q_D(qTarnelApplicationUpdateManager);
  Q_UNUSED(requestId);
  d->ReleaseInfoQueryUID = QUuid();
  this->refreshUpdateAvailable();
  emit this->updateCheckCompleted(false);
  return false;
}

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

void qTarnelApplicationUpdateManager::setTarnelRequirements(const QString& revision, const QString& os, const QString& arch)
{
  Q_D(qTarnelApplicationUpdateManager);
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
  QSettings().setValue("ApplicationUpdate/AutoUpdateCheck", enable);
  emit this->autoUpdateCheckChanged();
}

bool qTarnelApplicationUpdateManager::isUpdateAvailable() const
{
  Q_D(const qTarnelApplicationUpdateManager);
  return d->IsUpdateAvailable;
}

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

QUrl qTarnelApplicationUpdateManager::serverUrl() const
{
  return QUrl(QSettings().value("ApplicationUpdate/ServerUrl").toString());
}

bool qTarnelApplicationUpdateManager::isApplicationUpdateEnabled()
{
  return QSettings().value("ApplicationUpdates/Enabled", true).toBool();
}
