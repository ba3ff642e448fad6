/*
 * Sends GET requests through Qt's network manager and turns each reply into a result that waits to
 * be taken. get() checks the address, runs the one-time network preparation, starts the request,
 * puts limits on it and files the reply under a new id in Running. When the reply finishes,
 * onReplyFinished() moves the id from Running to Done, where takeResult() picks the result up.
 * download() shares the address check and the time limits but hands the bare reply to the caller
 * and keeps no record of it. A refused address or a failed take leaves its text in ErrorString.
 */
#include "qRestAPI.h"

#include "qRestResult.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace
{
/// The process's network preparation and whether it ran.
struct NetworkPreparation
{
  // Guards Function and Done, which any thread that starts a request may read or change.
  QMutex Mutex;
  std::function<void()> Function;
  bool Done = false;
};

NetworkPreparation& networkPreparation()
{
  // Built at the first call, so a preparation can be set while other statics are still being
  // constructed, whatever the order of the files.
  static NetworkPreparation preparation;
  return preparation;
}

/// The reply's property holding why the client ended it.
const char* const EndedBecauseProperty = "qRestAPIEndedBecause";

/// Seconds for a message: "0.5", "30".
QString seconds(int msecs)
{
  // Four significant digits without trailing zeros: 1500 gives "1.5", 1234567 gives "1235".
  return QString::number(msecs / 1000.0, 'g', 4);
}

/// Ends \a reply, recording \a reason for replyError().
void endReply(QNetworkReply* reply, const QString& reason)
{
  // The first reason stays: a reply already finished or marked is left alone. The property is set
  // before abort() because abort() emits finished() at once, and onReplyFinished() reads the
  // property to tell this end from a network failure.
  if (reply->isFinished() || reply->property(EndedBecauseProperty).isValid())
  {
    return;
  }
  reply->setProperty(EndedBecauseProperty, reason);
  reply->abort();
}
} // namespace

class qRestAPIPrivate
{
public:
  QString ServerUrl;
  int TimeOut = 0;
  int OverallTimeOut = 0;
  qint64 MinimumRate = 0;
  int MinimumRatePeriod = 60000;
  bool SuppressSslErrors = false;
  bool InsecureRemoteHostsAllowed = false;
  QString ErrorString;
  /// Made when first needed: the process's first network manager loads
  /// the network's bearer plug-ins (milliseconds), which a client that
  /// makes no query, as at the application's start, need not wait for.
  QNetworkAccessManager* NetworkManager = nullptr;
  QNetworkAccessManager* manager(qRestAPI* owner)
  {
    if (!this->NetworkManager)
    {
      this->NetworkManager = new QNetworkAccessManager(owner);
    }
    return this->NetworkManager;
  }
  /// Queries waiting for their answer.
  QHash<QNetworkReply*, QUuid> Running;
  /// Answered queries whose result was not taken yet.
  QHash<QUuid, qRestResult*> Done;
  /// TLS errors met by a running reply.
  QHash<QNetworkReply*, QString> SslErrors;

  QNetworkRequest request(const QUrl& url, const qRestAPI::RawHeaders& headers) const
  {
    QNetworkRequest request(url);
    // Under this policy redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
    {
      request.setRawHeader(it.key(), it.value());
    }
    return request;
  }

  /// Puts the client's time-outs on \a reply (and, for a query, the bound
  /// on the answer's size); the timers go with the reply.
  void watch(QNetworkReply* reply, bool query) const
  {
    const QString address = reply->url().toString();
    if (this->TimeOut > 0)
    {
      // Runs from the start, so waiting for the connection counts too, and starts over at headers,
      // received bytes or sent bytes. With a limit of 30000 a server sending one byte every 20 s
      // does not trip it; the overall timer ends such a reply.
      QTimer* idle = new QTimer(reply);
      idle->setSingleShot(true);
      idle->setInterval(this->TimeOut);
      const QString reason = qRestAPI::tr("Timed out: %1 sent nothing for %2 s").arg(address, seconds(this->TimeOut));
      QObject::connect(idle, &QTimer::timeout, reply, [reply, reason]() { endReply(reply, reason); });
      const auto restart = [idle]() { idle->start(); };
      QObject::connect(reply, &QNetworkReply::downloadProgress, idle, restart);
      QObject::connect(reply, &QNetworkReply::uploadProgress, idle, restart);
      QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, restart);
      QObject::connect(reply, &QNetworkReply::finished, idle, &QTimer::stop);
      idle->start();
    }
    if (this->OverallTimeOut > 0)
    {
      QTimer* overall = new QTimer(reply);
      overall->setSingleShot(true);
      const QString reason = qRestAPI::tr("Timed out: %1 did not complete its answer within %2 s")
                               .arg(address, seconds(this->OverallTimeOut));
      QObject::connect(overall, &QTimer::timeout, reply, [reply, reason]() { endReply(reply, reason); });
      QObject::connect(reply, &QNetworkReply::finished, overall, &QTimer::stop);
      overall->start(this->OverallTimeOut);
    }
    if (!query && this->MinimumRate > 0 && this->MinimumRatePeriod > 0)
    {
      // Every period, the bytes that came in it are weighed against the
      // minimum.
      QTimer* rate = new QTimer(reply);
      // Bytes that must arrive in one period: 1000 bytes per second over 60000 ms make 60000. If
      // the total stood at 90000 at the last check and is 100000 now, 10000 arrived and the
      // download is ended.
      const qint64 minimum = this->MinimumRate * this->MinimumRatePeriod / 1000;
      const int period = this->MinimumRatePeriod;
      const qint64 perSecond = this->MinimumRate;
      // Shared by the two lambdas below, which outlive this call; it is freed when the reply and
      // its connections go.
      auto counted = std::make_shared<std::pair<qint64, qint64>>(0, 0); // received, received at the last check
      QObject::connect(reply, &QNetworkReply::downloadProgress, rate,
        [counted](qint64 received, qint64) { counted->first = received; });
      QObject::connect(rate, &QTimer::timeout, reply, [reply, counted, minimum, period, perSecond, address]() {
        const qint64 arrived = counted->first - counted->second;
        counted->second = counted->first;
        if (arrived < minimum)
        {
          endReply(reply, qRestAPI::tr("Too slow: %1 sent %2 bytes in %3 s, under the minimum of %4 bytes per second")
                            .arg(address)
                            .arg(arrived)
                            .arg(seconds(period))
                            .arg(perSecond));
        }
      });
      QObject::connect(reply, &QNetworkReply::finished, rate, &QTimer::stop);
      rate->start(period);
    }
    if (query)
    {
      const QString reason =
        qRestAPI::tr("The answer of %1 is larger than %2 MiB").arg(address).arg(qRestAPI::MaximumAnswerSize >> 20);
      // The announced total is checked too, so an answer declared too large ends at its first
      // progress report. When no length is declared Qt reports a total of -1, and the count of
      // received bytes decides.
      QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, reason](qint64 received, qint64 total) {
        if (received > qRestAPI::MaximumAnswerSize || total > qRestAPI::MaximumAnswerSize)
        {
          endReply(reply, reason);
        }
      });
    }
  }
};

qRestAPI::qRestAPI(QObject* parent)
  : QObject(parent)
  , d_ptr(new qRestAPIPrivate)
{
}

qRestAPI::~qRestAPI()
{
  Q_D(qRestAPI);
  // Results that nobody took still belong to the client.
  qDeleteAll(d->Done);
  for (QNetworkReply* reply : d->Running.keys())
  {
    // Disconnected before the abort, which emits finished() at once: onReplyFinished() would
    // otherwise run on a client that is being destroyed.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

QString qRestAPI::serverUrl() const
{
  Q_D(const qRestAPI);
  return d->ServerUrl;
}

void qRestAPI::setServerUrl(const QString& serverUrl)
{
  Q_D(qRestAPI);
  d->ServerUrl = serverUrl;
}

int qRestAPI::timeOut() const
{
  Q_D(const qRestAPI);
  return d->TimeOut;
}

void qRestAPI::setTimeOut(int msecs)
{
  Q_D(qRestAPI);
  // Negative values become 0, which watch() takes as no limit. Limits are read when a request
  // starts, so those already running keep theirs.
  d->TimeOut = qMax(0, msecs);
}

void qRestAPI::setMinimumRate(qint64 bytesPerSecond)
{
  Q_D(qRestAPI);
  d->MinimumRate = qMax<qint64>(0, bytesPerSecond);
}

void qRestAPI::setMinimumRatePeriod(int msecs)
{
  Q_D(qRestAPI);
  // A period of 0 switches the rate check off even when a minimum rate is set.
  d->MinimumRatePeriod = qMax(0, msecs);
}

int qRestAPI::overallTimeOut() const
{
  Q_D(const qRestAPI);
  return d->OverallTimeOut;
}

void qRestAPI::setOverallTimeOut(int msecs)
{
  Q_D(qRestAPI);
  d->OverallTimeOut = qMax(0, msecs);
}

bool qRestAPI::suppressSslErrors() const
{
  Q_D(const qRestAPI);
  return d->SuppressSslErrors;
}

void qRestAPI::setSuppressSslErrors(bool suppress)
{
  Q_D(qRestAPI);
  d->SuppressSslErrors = suppress;
}

bool qRestAPI::insecureRemoteHostsAllowed() const
{
  Q_D(const qRestAPI);
  return d->InsecureRemoteHostsAllowed;
}

void qRestAPI::setInsecureRemoteHostsAllowed(bool allowed)
{
  Q_D(qRestAPI);
  d->InsecureRemoteHostsAllowed = allowed;
}

QNetworkAccessManager* qRestAPI::networkAccessManager() const
{
  // The casts are needed because the manager is made on demand, possibly by this const call.
  return const_cast<qRestAPIPrivate*>(this->d_func())->manager(const_cast<qRestAPI*>(this));
}

QString qRestAPI::errorString() const
{
  Q_D(const qRestAPI);
  return d->ErrorString;
}

QString qRestAPI::replyError(QNetworkReply* reply)
{
  if (!reply)
  {
    return QString();
  }
  const QVariant reason = reply->property(EndedBecauseProperty);
  return reason.isValid() ? reason.toString() : reply->errorString();
}

QString qRestAPI::checkUrl(const QUrl& url, bool allowInsecureRemote)
{
  if (!url.isValid() || url.host().isEmpty())
  {
    return QString("Invalid server address '%1'").arg(url.toString());
  }
  const QString scheme = url.scheme().toLower();
  if (scheme == "https")
  {
    return QString();
  }
  if (scheme != "http")
  {
    return QString("Unsupported scheme '%1' in server address '%2'").arg(url.scheme(), url.toString());
  }
  const QString host = url.host().toLower();
  const QHostAddress address(host);
  const bool loopback = host == "localhost" || (!address.isNull() && address.isLoopback());
  if (!loopback && !allowInsecureRemote)
  {
    return QString("Refusing unencrypted connection to '%1': use an https address").arg(url.toString());
  }
  return QString();
}

void qRestAPI::setNetworkPreparation(std::function<void()> preparation)
{
  NetworkPreparation& state = networkPreparation();
  QMutexLocker locker(&state.Mutex);
  state.Function = std::move(preparation);
  state.Done = false;
}

void qRestAPI::prepareNetwork()
{
  NetworkPreparation& state = networkPreparation();
  std::function<void()> function;
  {
    QMutexLocker locker(&state.Mutex);
    if (state.Done || !state.Function)
    {
      return;
    }
    state.Done = true;
    // Copied so that it runs after the lock is released: a preparation that itself calls
    // setNetworkPreparation() or prepareNetwork() would otherwise block on the mutex.
    function = state.Function;
  }
  function();
}

QUrl qRestAPI::createUrl(const QString& resource, const Parameters& parameters) const
{
  Q_D(const qRestAPI);
  QString text = d->ServerUrl;
  if (!resource.isEmpty())
  {
    text += "/" + resource;
  }
  QUrl url(text);
  if (!parameters.isEmpty())
  {
    QUrlQuery query;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
    {
      query.addQueryItem(it.key(), it.value());
    }
    url.setQuery(query);
  }
  return url;
}

QUuid qRestAPI::get(const QString& resource, const Parameters& parameters, const RawHeaders& rawHeaders)
{
  Q_D(qRestAPI);
  const QUrl url = this->createUrl(resource, parameters);
  const QString refused = checkUrl(url, d->InsecureRemoteHostsAllowed);
  if (!refused.isEmpty())
  {
    d->ErrorString = refused;
    return QUuid();
  }
  qRestAPI::prepareNetwork();
  QNetworkReply* reply = d->manager(this)->get(d->request(url, rawHeaders));
  d->watch(reply, true);
  const QUuid queryId = QUuid::createUuid();
  d->Running.insert(reply, queryId);
  connect(reply, &QNetworkReply::finished, this, &qRestAPI::onReplyFinished);
  connect(reply, &QNetworkReply::downloadProgress, this,
    [this, queryId](qint64 received, qint64 total) { emit this->progress(queryId, received, total); });
  connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError>& errors) {
    Q_D(qRestAPI);
    QStringList texts;
    for (const QSslError& error : errors)
    {
      texts << error.errorString();
    }
    // Noted even when the errors are ignored; the text is used if the reply ends with a network
    // error.
    d->SslErrors[reply] = texts.join("; ");
    if (d->SuppressSslErrors)
    {
      reply->ignoreSslErrors();
    }
  });
  return queryId;
}

QNetworkReply* qRestAPI::download(const QUrl& url)
{
  Q_D(qRestAPI);
  const QString refused = checkUrl(url, d->InsecureRemoteHostsAllowed);
  if (!refused.isEmpty())
  {
    d->ErrorString = refused;
    return nullptr;
  }
  qRestAPI::prepareNetwork();
  QNetworkReply* reply = d->manager(this)->get(d->request(url, RawHeaders()));
  d->watch(reply, false);
  if (d->SuppressSslErrors)
  {
    connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError>&) { reply->ignoreSslErrors(); });
  }
  return reply;
}

void qRestAPI::onReplyFinished()
{
  Q_D(qRestAPI);
  QNetworkReply* reply = qobject_cast<QNetworkReply*>(this->sender());
  if (!reply || !d->Running.contains(reply))
  {
    return;
  }
  // Taking the entry out means a reply is handled once and its id no longer counts as running.
  const QUuid queryId = d->Running.take(reply);
  qRestResult* result = new qRestResult(queryId);
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result->setStatusCode(status);
  // The body of a reply that a limit ended is left unread.
  if (reply->isOpen() && !reply->property(EndedBecauseProperty).isValid())
  {
    result->setResponse(reply->readAll());
  }
  if (reply->property(EndedBecauseProperty).isValid())
  {
    result->setError(replyError(reply));
  }
  else if (status >= 400)
  {
    result->setError(QString("Server answered %1 for %2").arg(status).arg(reply->url().toString()));
  }
  else if (reply->error() != QNetworkReply::NoError)
  {
    QString text = reply->errorString();
    if (d->SslErrors.contains(reply))
    {
      text += " (" + d->SslErrors.value(reply) + ")";
    }
    result->setError(text);
  }
  d->SslErrors.remove(reply);
  // Stored before the signal, so a slot on finished() can call takeResult() right away. The reply
  // is deleted later because its own signal is still being delivered.
  d->Done.insert(queryId, result);
  reply->deleteLater();
  emit this->finished(queryId);
}

bool qRestAPI::isQueryRunning(const QUuid& queryId) const
{
  Q_D(const qRestAPI);
  // Running is keyed by reply, so finding an id is a linear search.
  return !queryId.isNull() && d->Running.values().contains(queryId);
}

qRestResult* qRestAPI::takeResult(const QUuid& queryId)
{
  Q_D(qRestAPI);
  if (queryId.isNull() || (!d->Done.contains(queryId) && !d->Running.values().contains(queryId)))
  {
    d->ErrorString = QString("Unknown query %1").arg(queryId.toString());
    return nullptr;
  }
  // Waits by processing events directly rather than in a nested QEventLoop:
  // a loop started after the application was asked to quit returns at once.
  QPointer<qRestAPI> self(this);
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Processing events can run any slot, including one that deletes this client or takes this same
  // result; hence the guard and both lookups on every round.
  while (self && !d->Done.contains(queryId) && d->Running.values().contains(queryId))
  {
    if (dispatcher)
    {
      dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    else
    {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
  // Must come before any use of d, which is gone with the client.
  if (!self)
  {
    return nullptr;
  }
  qRestResult* result = d->Done.take(queryId);
  if (!result)
  {
    d->ErrorString = QString("Query %1 ended without an answer").arg(queryId.toString());
    return nullptr;
  }
  if (!result->error().isEmpty())
  {
    // A failed result is not handed over: only its text survives, and asking for the same id again
    // reports an unknown query.
    d->ErrorString = result->error();
    delete result;
    return nullptr;
  }
  return result;
}

namespace
{
void flatten(const QVariantMap& map, const QString& prefix, QVariantMap& out)
{
  for (auto it = map.cbegin(); it != map.cend(); ++it)
  {
    // {"a": {"b": 1}} gives "a.b". An empty nested map leaves no key, and lists are kept whole. If
    // "a.b" also exists at the top level it is visited after "a", so its value replaces the nested
    // one.
    const QString key = prefix.isEmpty() ? it.key() : prefix + "." + it.key();
    if (it.value().type() == QVariant::Map)
    {
      flatten(it.value().toMap(), key, out);
    }
    else
    {
      out.insert(key, it.value());
    }
  }
}
} // namespace

QVariantMap qRestAPI::qVariantMapFlattened(const QVariantMap& map)
{
  QVariantMap flattened;
  flatten(map, QString(), flattened);
  return flattened;
}
