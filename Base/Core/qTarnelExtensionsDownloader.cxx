/*
 * Turns a catalogue entry into a running archive download and judges the reply once it has ended.
 * start first asks the server for the item's file record, then starts the transfer and wraps it in
 * a task with the expected checksum. failed and problem inspect the reply without reading from it,
 * while verifiedBody empties it and so has to come after them. Client setup and logging are
 * callables handed to the constructor.
 */
#include "qTarnelExtensionsDownloader.h"

#include "qTarnelExtensionDownloadTask.h"

#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QCoreApplication>
#include <QNetworkReply>
#include <QScopedPointer>

namespace
{
/// The messages are the model's, in its translation context.
QString tr(const char* text)
{
  return QCoreApplication::translate("qTarnelExtensionsManagerModel", text);
}
} // namespace

qTarnelExtensionsDownloader::qTarnelExtensionsDownloader(const QUrl& serverUrl, qRestAPI* downloads,
  Configure configureQuery, Configure configureDownload, Log log)
  : ServerUrl(serverUrl)
  , Downloads(downloads)
  , ConfigureQuery(std::move(configureQuery))
  , ConfigureDownload(std::move(configureDownload))
  , Logged(std::move(log))
{
}

qTarnelExtensionDownloadTask* qTarnelExtensionsDownloader::start(const QString& extensionName,
  QVariantMap metadata) const
{
  const QString extensionId = metadata.value("extension_id").toString();
  this->Logged(QString("Retrieving %1 extension files (extensionId: %2)").arg(extensionName, extensionId),
    ctkErrorLogLevel::Debug);
  // The query has a short-lived client of its own, so its server address and setup do not touch
  // the client used for downloads.
  qRestAPI files;
  this->ConfigureQuery(&files);
  files.setServerUrl(this->ServerUrl.toString() + QString("/api/v1/item/%1/files").arg(extensionId));
  QScopedPointer<qRestResult> result(files.takeResult(files.get("")));
  // Exactly one file record is accepted: with none there is nothing to fetch, and with several
  // nothing here says which is the archive.
  if (!result || !qDorvelAPI::parseDorvelAPIv1Response(result.data(), result->response()) ||
      result->results().size() != 1)
  {
    if (!files.errorString().isEmpty())
    {
      this->Logged(QString("Failed to retrieve the files of %1 extension: %2").arg(extensionName, files.errorString()),
        ctkErrorLogLevel::Warning);
    }
    return nullptr;
  }
  const QVariantMap record = result->results().at(0);
  const QString fileId = record.value("_id").toString();
  const QString fileName = record.value("name").toString();
  // The archive's name becomes a file name here: no folders in it.
  if (fileId.isEmpty() || fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\') ||
      fileName.startsWith('.'))
  {
    return nullptr;
  }
  this->Logged(QString("Downloading %1 extension (item_id: %2, file_id: %3)").arg(extensionName, extensionId, fileId),
    ctkErrorLogLevel::Debug);
  // The server's own path is kept: "/base" and file id 42 give "/base/api/v1/file/42/download".
  // The path is read and set in decoded form, so that percent-encoding is applied once, by the URL
  // class.
  QUrl downloadUrl = this->ServerUrl;
  downloadUrl.setPath(downloadUrl.path(QUrl::FullyDecoded) + QString("/api/v1/file/%1/download").arg(fileId),
    QUrl::DecodedMode);
  // metadata was passed by value, so the caller's map does not get this entry.
  metadata.insert("archivename", fileName);
  this->ConfigureDownload(this->Downloads);
  QNetworkReply* reply = this->Downloads->download(downloadUrl);
  if (!reply)
  {
    this->Logged(QString("Failed downloading: %1 (%2)").arg(downloadUrl.toString(), this->Downloads->errorString()),
      ctkErrorLogLevel::Critical);
    return nullptr;
  }
  // The task has no parent, so the caller has to take ownership of it, and of the reply with it.
  // If none of the three checksums below is present the download still runs, but verifyChecksum
  // later refuses the archive.
  qTarnelExtensionDownloadTask* task = new qTarnelExtensionDownloadTask(reply);
  // The checksum the archive must have: the file record's own, else the
  // catalogue entry's.
  if (!record.value("sha512").toString().isEmpty())
  {
    task->setExpectedChecksum("sha512", record.value("sha512").toString());
  }
  else if (!record.value("sha256").toString().isEmpty())
  {
    task->setExpectedChecksum("sha256", record.value("sha256").toString());
  }
  else if (!metadata.value("md5").toString().isEmpty())
  {
    task->setExpectedChecksum("md5", metadata.value("md5").toString());
  }
  // A new task has no names yet, so this call also sets its extension and archive names from the
  // map.
  task->setMetadata(metadata);
  return task;
}

bool qTarnelExtensionsDownloader::failed(QNetworkReply* reply)
{
  bool known = false;
  const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  // A transfer cut short need not show as an error, so the size counts too: with 1000 bytes
  // announced and 600 available the reply has failed. A missing or zero length leaves the decision
  // to the error alone. The comparison only means something after the transfer has ended and
  // before the body is read.
  return reply->error() != QNetworkReply::NoError || (known && total > 0 && reply->bytesAvailable() < total);
}

QString qTarnelExtensionsDownloader::problem(QNetworkReply* reply)
{
  // Call this only for a reply that failed() has rejected: without a network error the text starts
  // with "Connection closed", whatever arrived. With 600 of 1000 bytes, both numbers are added to
  // it.
  QString problem = reply->error() != QNetworkReply::NoError ? qRestAPI::replyError(reply) : tr("Connection closed");
  bool known = false;
  const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  const qint64 received = reply->bytesAvailable();
  if (known && total > 0 && received < total)
  {
    problem += tr(": %1 of %2 bytes arrived, the archive is incomplete").arg(received).arg(total);
  }
  return problem;
}

bool qTarnelExtensionsDownloader::verifiedBody(qTarnelExtensionDownloadTask* task, QByteArray& body) const
{
  // Reading takes the bytes out of the reply, so a second call for the same task would get an
  // empty body.
  body = task->reply()->readAll();
  const QString problem = task->verifyChecksum(body);
  if (!problem.isEmpty())
  {
    this->Logged(tr("Refusing to install %1 extension: %2").arg(task->extensionName(), problem),
      ctkErrorLogLevel::Critical);
    // A caller that overlooks the false result is left with no bytes instead of unverified ones.
    body.clear();
    return false;
  }
  return true;
}
