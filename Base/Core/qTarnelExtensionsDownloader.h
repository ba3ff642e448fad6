#ifndef qTarnelExtensionsDownloader_h
#define qTarnelExtensionsDownloader_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkErrorLogLevel.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkReply;
class qRestAPI;
class qTarnelExtensionDownloadTask;

/// \brief Downloads of extension archives from the catalogue server, for the
/// extensions model: the archive's file record asked for, its download
/// started, and, once it ended, whether it brought the whole archive with
/// the checksum the server gives for it.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsDownloader
{
public:
  /// Where the downloader's messages go (the model's log).
  typedef std::function<void(const QString& text, ctkErrorLogLevel::LogLevel level)> Log;
  /// Sets a client up with the model's network rules (its time-outs among
  /// them).
  typedef std::function<void(qRestAPI* client)> Configure;

  /// \a serverUrl: the catalogue server; \a downloads: the client that
  /// downloads the archives; \a configureQuery and \a configureDownload set
  /// up the client of the file record and \a downloads.
  qTarnelExtensionsDownloader(const QUrl& serverUrl, qRestAPI* downloads, Configure configureQuery,
    Configure configureDownload, Log log);

  /// Asks the server for the archive of the extension \a extensionName
  /// whose catalogue metadata is \a metadata, and starts its download: the
  /// task (without parent) holds the metadata with the archive's name and
  /// the checksum the archive must have. None when the server has no one
  /// archive for it (a failed query is logged).
  qTarnelExtensionDownloadTask* start(const QString& extensionName, QVariantMap metadata) const;

  /// Whether the download of \a reply failed: a network error, or fewer
  /// bytes than the server announced (a connection closed early is at times
  /// reported as the end of the answer).
  static bool failed(QNetworkReply* reply);
  /// Why the download of \a reply failed: the network's reason (or the
  /// time-out that ended it) and, for a transfer cut short, how much of the
  /// archive arrived.
  static QString problem(QNetworkReply* reply);
  /// The body of the ended \a task in \a body when its checksum is right;
  /// else logs why and gives nothing.
  bool verifiedBody(qTarnelExtensionDownloadTask* task, QByteArray& body) const;

private:
  QUrl ServerUrl;
  qRestAPI* Downloads;
  Configure ConfigureQuery;
  Configure ConfigureDownload;
  Log Logged;
};

#endif
