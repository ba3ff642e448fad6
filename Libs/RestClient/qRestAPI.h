#ifndef qRestAPI_h
#define qRestAPI_h

#include "RestClientExport.h"

#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class qRestResult;
class qRestAPIPrivate;

/// \brief Client of a REST server: GET queries identified by a QUuid.
///
/// get() sends one request to the server address (followed by "/" and the
/// resource when one is given) with the parameters as URL query items in key
/// order, and returns at once; finished(id) is emitted when the answer is in.
/// takeResult(id) waits for that moment, running a local event loop, and
/// hands over the result (the caller owns it), or none when the query failed
/// (network or TLS error, HTTP status of 400 and above, time-out, an answer
/// larger than MaximumAnswerSize) or the identifier is not one of this
/// client's; errorString() then says why.
///
/// Two time-outs bound every request, queries and downloads alike: the
/// idle one (timeOut) ends a request that receives nothing for that long,
/// the overall one (overallTimeOut) one that has not ended in that time,
/// such as a server sending a byte now and then. A download may also be
/// held to a minimum rate (minimumRate bytes per second over each
/// minimumRatePeriod), which ends a transfer that trickles long before the
/// overall time-out. Each aborts the request with a message that says which
/// (replyError()).
/// TLS errors fail the query unless suppressSslErrors is set. Plain "http"
/// addresses are accepted only for loopback hosts unless
/// insecureRemoteHostsAllowed is set.
class RESTCLIENT_EXPORT qRestAPI : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString serverUrl READ serverUrl WRITE setServerUrl)
  Q_PROPERTY(int timeOut READ timeOut WRITE setTimeOut)
  Q_PROPERTY(int overallTimeOut READ overallTimeOut WRITE setOverallTimeOut)
  Q_PROPERTY(bool suppressSslErrors READ suppressSslErrors WRITE setSuppressSslErrors)
  Q_PROPERTY(bool insecureRemoteHostsAllowed READ insecureRemoteHostsAllowed WRITE setInsecureRemoteHostsAllowed)

public:
  typedef QMap<QString, QString> Parameters;
  typedef QMap<QByteArray, QByteArray> RawHeaders;

  explicit qRestAPI(QObject* parent = nullptr);
  ~qRestAPI() override;

  QString serverUrl() const;
  void setServerUrl(const QString& serverUrl);

  /// Largest answer of a query, in bytes; a larger one fails the query.
  static constexpr qint64 MaximumAnswerSize = qint64(256) << 20;

  /// Milliseconds a request may go without data before it fails; 0 (the
  /// default) sets no limit.
  int timeOut() const;
  void setTimeOut(int msecs);
  /// Milliseconds a request may take in all before it fails; 0 (the
  /// default) sets no limit.
  int overallTimeOut() const;
  void setOverallTimeOut(int msecs);
  /// Bytes per second a download must keep up, measured over each period of
  /// minimumRatePeriod milliseconds (60 s by default); 0 (the default) sets
  /// no minimum. Queries are not held to it.
  void setMinimumRate(qint64 bytesPerSecond);
  void setMinimumRatePeriod(int msecs);

  bool suppressSslErrors() const;
  void setSuppressSslErrors(bool suppress);

  bool insecureRemoteHostsAllowed() const;
  void setInsecureRemoteHostsAllowed(bool allowed);

  /// The address a query of \a resource with \a parameters goes to.
  QUrl createUrl(const QString& resource, const Parameters& parameters = Parameters()) const;

  /// Sends a GET; returns the query's identifier (null when the address is
  /// refused before anything is sent: then errorString() says why and
  /// finished is not emitted).
  QUuid get(const QString& resource, const Parameters& parameters = Parameters(),
    const RawHeaders& rawHeaders = RawHeaders());

  /// Waits for the query and hands over its result; none on failure.
  qRestResult* takeResult(const QUuid& queryId);

  /// Whether the query is still waiting for its answer.
  bool isQueryRunning(const QUuid& queryId) const;

  /// Sends a plain GET of \a url through this client's network access (the
  /// same address rules and time-out); the caller owns the reply. Null when
  /// the address is refused (errorString() says why).
  QNetworkReply* download(const QUrl& url);

  /// Text of the last failure.
  QString errorString() const;

  /// Why \a reply (of a query or a download of a client) failed: the
  /// time-out or size limit that ended it, else the network's reason.
  static QString replyError(QNetworkReply* reply);

  QNetworkAccessManager* networkAccessManager() const;

  /// Nested maps become keys joined by a full stop ({"meta": {"os": x}}
  /// gives {"meta.os": x}).
  static QVariantMap qVariantMapFlattened(const QVariantMap& map);

  /// Why \a url may not be queried, or empty: only http and https, and plain
  /// http only for loopback hosts unless \a allowInsecureRemote.
  static QString checkUrl(const QUrl& url, bool allowInsecureRemote);

  /// Set-up of the process's network access (the certificates that requests
  /// trust, ...) that is left out of the program's start: it runs once, just
  /// before the first request of any client is sent (or when
  /// prepareNetwork() is called). Setting another one lets it run again at
  /// the next request.
  static void setNetworkPreparation(std::function<void()> preparation);
  /// Runs the network preparation unless it ran already.
  static void prepareNetwork();

signals:
  void finished(const QUuid& queryId);
  void progress(const QUuid& queryId, qint64 received, qint64 total);

private slots:
  void onReplyFinished();

private:
  QScopedPointer<qRestAPIPrivate> d_ptr;
  Q_DECLARE_PRIVATE(qRestAPI);
  Q_DISABLE_COPY(qRestAPI);
};

#endif
