/*
 * Wraps one network reply so that a receiver of several downloads can tell from each signal which
 * one it concerns. The constructor takes over the reply and routes its progress, finished and
 * error signals through the three emit slots, which add the task as first argument. Names,
 * metadata and checksum are plain state kept beside the reply. setExpectedChecksum normalises the
 * digest that verifyChecksum later compares with the hash of the received bytes.
 */
#include "qTarnelExtensionDownloadTask.h"

#include <QCryptographicHash>

class qTarnelExtensionDownloadTaskPrivate
{
public:
  QNetworkReply* Reply = nullptr;
  QVariantMap Metadata;
  QString ExtensionName;
  QString ArchiveName;
  bool InstallDependencies = true;
  QString ChecksumAlgorithm;
  QString Checksum;
};

qTarnelExtensionDownloadTask::qTarnelExtensionDownloadTask(QNetworkReply* reply, QObject* parent)
  : QObject(parent)
  , d_ptr(new qTarnelExtensionDownloadTaskPrivate)
{
  Q_D(qTarnelExtensionDownloadTask);
  // The connections below name their signals as text, so a queued delivery can carry this enum
  // only when it is registered under that same name.
  qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
  d->Reply = reply;
  // A null reply is accepted: nothing is connected and reply() returns null.
  if (reply)
  {
    // As a child object the reply is deleted with the task, so a pointer taken from reply() must
    // not be used after the task is gone.
    reply->setParent(this);
    connect(reply, SIGNAL(downloadProgress(qint64, qint64)), this, SLOT(emitProgress(qint64, qint64)));
    connect(reply, SIGNAL(finished()), this, SLOT(emitFinished()));
    connect(reply, SIGNAL(errorOccurred(QNetworkReply::NetworkError)), this,
      SLOT(emitError(QNetworkReply::NetworkError)));
  }
}

qTarnelExtensionDownloadTask::~qTarnelExtensionDownloadTask() = default;

QVariantMap qTarnelExtensionDownloadTask::metadata() const
{
  Q_D(const qTarnelExtensionDownloadTask);
  return d->Metadata;
}

void qTarnelExtensionDownloadTask::setMetadata(const QVariantMap& metadata)
{
  Q_D(qTarnelExtensionDownloadTask);
  d->Metadata = metadata;
  // Only empty names are filled: a name set earlier wins over the metadata, and a second call with
  // other metadata keeps the names from the first.
  if (d->ExtensionName.isEmpty())
  {
    d->ExtensionName = metadata.value("extensionname").toString();
  }
  if (d->ArchiveName.isEmpty())
  {
    d->ArchiveName = metadata.value("archivename").toString();
  }
}

QString qTarnelExtensionDownloadTask::extensionName() const
{
  Q_D(const qTarnelExtensionDownloadTask);
  return d->ExtensionName;
}

void qTarnelExtensionDownloadTask::setExtensionName(const QString& name)
{
  Q_D(qTarnelExtensionDownloadTask);
  d->ExtensionName = name;
}

QString qTarnelExtensionDownloadTask::archiveName() const
{
  Q_D(const qTarnelExtensionDownloadTask);
  return d->ArchiveName;
}

void qTarnelExtensionDownloadTask::setArchiveName(const QString& name)
{
  Q_D(qTarnelExtensionDownloadTask);
  d->ArchiveName = name;
}

QNetworkReply* qTarnelExtensionDownloadTask::reply() const
{
  Q_D(const qTarnelExtensionDownloadTask);
  return d->Reply;
}

bool qTarnelExtensionDownloadTask::installDependencies() const
{
  Q_D(const qTarnelExtensionDownloadTask);
  return d->InstallDependencies;
}

void qTarnelExtensionDownloadTask::setInstallDependencies(bool value)
{
  Q_D(qTarnelExtensionDownloadTask);
  d->InstallDependencies = value;
}

void qTarnelExtensionDownloadTask::setExpectedChecksum(const QString& algorithm, const QString& hexDigest)
{
  Q_D(qTarnelExtensionDownloadTask);
  d->ChecksumAlgorithm = algorithm.toLower();
  // The later comparison is exact and toHex() gives lower case, so " AB12 " has to be stored as
  // "ab12".
  d->Checksum = hexDigest.trimmed().toLower();
}

QString qTarnelExtensionDownloadTask::verifyChecksum(const QByteArray& data) const
{
  Q_D(const qTarnelExtensionDownloadTask);
  // Without an expected digest there is nothing to compare, and the answer is a refusal, not a
  // pass.
  if (d->Checksum.isEmpty())
  {
    return QString("the catalogue gives no checksum for archive %1").arg(d->ArchiveName);
  }
  QCryptographicHash::Algorithm algorithm;
  if (d->ChecksumAlgorithm == "sha512")
  {
    algorithm = QCryptographicHash::Sha512;
  }
  else if (d->ChecksumAlgorithm == "sha256")
  {
    algorithm = QCryptographicHash::Sha256;
  }
  else if (d->ChecksumAlgorithm == "md5")
  {
    algorithm = QCryptographicHash::Md5;
  }
  else
  {
    return QString("unknown checksum algorithm '%1' for archive %2").arg(d->ChecksumAlgorithm, d->ArchiveName);
  }
  // The digest covers all of data at once, so a partly received archive gives another digest and
  // ends in the message below.
  const QString actual = QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex());
  if (actual != d->Checksum)
  {
    return QString("archive %1 has %2 checksum %3, the catalogue expects %4")
      .arg(d->ArchiveName, d->ChecksumAlgorithm, actual, d->Checksum);
  }
  return QString();
}

void qTarnelExtensionDownloadTask::emitFinished()
{
  emit this->finished(this);
}

void qTarnelExtensionDownloadTask::emitError(QNetworkReply::NetworkError error)
{
  emit this->error(this, error);
}

void qTarnelExtensionDownloadTask::emitProgress(qint64 received, qint64 total)
{
  emit this->progress(this, received, total);
}
