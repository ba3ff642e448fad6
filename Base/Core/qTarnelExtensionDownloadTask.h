#ifndef qTarnelExtensionDownloadTask_h
#define qTarnelExtensionDownloadTask_h

#include "qTarnelBaseQTCoreExport.h"

#include <QNetworkReply>
#include <QObject>
#include <QScopedPointer>
#include <QVariantMap>

class qTarnelExtensionDownloadTaskPrivate;

/// \brief One extension archive being downloaded from the catalogue server.
///
/// The task owns its reply and re-emits the reply's progress, finished and
/// error signals with itself as first argument. It also carries what the
/// catalogue says the archive must be: its checksum (algorithm and
/// hexadecimal digest), checked before anything is installed.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionDownloadTask : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QVariantMap metadata READ metadata WRITE setMetadata)
  Q_PROPERTY(QString extensionName READ extensionName WRITE setExtensionName)
  Q_PROPERTY(QString archiveName READ archiveName WRITE setArchiveName)
  Q_PROPERTY(QNetworkReply* reply READ reply)
  Q_PROPERTY(bool installDependencies READ installDependencies WRITE setInstallDependencies)

public:
  explicit qTarnelExtensionDownloadTask(QNetworkReply* reply, QObject* parent = nullptr);
  ~qTarnelExtensionDownloadTask() override;

  QVariantMap metadata() const;
  /// Stores the metadata; fills an empty extension name and archive name
  /// from its "extensionname" and "archivename".
  void setMetadata(const QVariantMap& metadata);

  QString extensionName() const;
  void setExtensionName(const QString& name);
  QString archiveName() const;
  void setArchiveName(const QString& name);
  QNetworkReply* reply() const;
  bool installDependencies() const;
  void setInstallDependencies(bool value);

  /// Expected digest of the archive: "sha512", "sha256" or "md5" and the
  /// digest in hexadecimal (any letter case).
  void setExpectedChecksum(const QString& algorithm, const QString& hexDigest);

  /// Empty when \a data has the expected checksum; otherwise why not (no
  /// checksum known, unknown algorithm, other digest).
  QString verifyChecksum(const QByteArray& data) const;

signals:
  void finished(qTarnelExtensionDownloadTask* task);
  void error(qTarnelExtensionDownloadTask* task, QNetworkReply::NetworkError error);
  void progress(qTarnelExtensionDownloadTask* task, qint64 received, qint64 total);

protected slots:
  void emitFinished();
  void emitError(QNetworkReply::NetworkError error);
  void emitProgress(qint64 received, qint64 total);

protected:
  QScopedPointer<qTarnelExtensionDownloadTaskPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionDownloadTask);
  Q_DISABLE_COPY(qTarnelExtensionDownloadTask);
};

#endif
