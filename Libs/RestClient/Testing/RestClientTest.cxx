/*
 * Runs a qRestAPI client against a small HTTP server on the loopback address and feeds JSON texts
 * straight to the two qDorvelAPI parsers. Client and server share one thread, so the server
 * answers only while the event loop turns, within takeResult() or QSignalSpy::wait(). A test sets
 * the server's answers first, then gives the client the server's address, sends a request and
 * compares what comes back with what the server recorded. The parsing tests need no server: they
 * compare the two parsers with each other, or with a slower conversion made step by step.
 */
#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace
{
/// A tiny HTTP server on 127.0.0.1: answers every request with the status and
/// body set for its path (404 otherwise), or not at all when silent; when
/// dripping, it sends the headers of a 1,000-byte answer and then one byte
/// every half second.
class LocalServer : public QTcpServer
{
public:
  struct Answer
  {
    int Status = 200;
    QByteArray Body;
  };
  // Keyed by the path with its leading slash and without the query: a request for "/q?a=1" is
  // looked up as "/q".
  QHash<QString, Answer> Answers;
  // Gets one line per complete request header, before the server decides how to answer, so that
  // requests left without an answer count too.
  QStringList RequestLines;
  bool Silent = false;
  bool Dripping = false;
  QList<QTcpSocket*> Kept;

  LocalServer()
  {
    // Port 0 lets the system pick a free port, so url() is right only once this call has been
    // made.
    this->listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this]() {
      while (QTcpSocket* socket = this->nextPendingConnection())
      {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() { this->onReadyRead(socket); });
      }
    });
  }
  QString url() const { return QString("http://127.0.0.1:%1").arg(this->serverPort()); }

  void onReadyRead(QTcpSocket* socket)
  {
    // A request may arrive in pieces, say "GET /q HT" and then "TP/1.1" with the rest, so the
    // bytes so far are kept on the socket between signals. They are not emptied after an answer: a
    // connection serves one request.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The blank line ends the headers. The requests here are GETs without a body, so nothing more
    // has to be awaited.
    if (!request.contains("\r\n\r\n"))
    {
      return;
    }
    const QByteArray line = request.left(request.indexOf("\r\n"));
    this->RequestLines << QString::fromUtf8(line);
    if (this->Silent)
    {
      this->Kept << socket;
      return;
    }
    if (this->Dripping)
    {
      // At two bytes a second the promised 1,000 bytes would take 500 seconds, far beyond any
      // time-out set here.
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
      // As a child of the socket the timer is deleted with it, so no byte is written to a dead
      // socket.
      QTimer* drip = new QTimer(socket);
      connect(drip, &QTimer::timeout, socket, [socket]() { socket->write(" "); });
      drip->start(500);
      return;
    }
    // Of "GET /q?a=1 HTTP/1.1" this takes "/q?a=1". For a line without spaces value(1) gives an
    // empty text, which ends as a 404 unless an empty path has an answer.
    const QString target = QString::fromUtf8(line.split(' ').value(1));
    const QString path = target.section('?', 0, 0);
    const Answer answer = this->Answers.value(path, Answer{ 404, "not found" });
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\nContent-Type: application/json\r\n" +
                       "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n\r\n" +
                       answer.Body;
    socket->write(reply);
    // Closes only after the pending bytes are written, so a long body still leaves in full.
    socket->disconnectFromHost();
  }
};

/// Fetches the server's "/file" (answered "x") with \a client, by a query
/// or by a download.
void fetchFile(qRestAPI& client, LocalServer& server, bool download)
{
  if (download)
  {
    QScopedPointer<QNetworkReply> reply(client.download(QUrl(server.url() + "/file")));
    // A failed check returns from this helper alone, not from the test that called it. Callers
    // have to ask QTest::currentTestFailed() before they go on.
    QVERIFY(reply);
    // The spy has to be in place before the event loop turns again: it would not see an earlier
    // signal, and the wait would run to its limit.
    QSignalSpy finished(reply.data(), SIGNAL(finished()));
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->readAll(), QByteArray("x"));
  }
  else
  {
    // get() takes a path below the server address, which the caller must have set on the client;
    // download() above takes a full address. Both ask for "/file".
    QScopedPointer<qRestResult> result(client.takeResult(client.get("file")));
    QVERIFY(result);
    QCOMPARE(result->response(), QByteArray("x"));
  }
}
} // namespace

// Qt Test calls the private slots in turn. A slot ending in _data is no test itself: it fills the
// table for the slot of the same name, which then runs once per row.
class RestClientTest : public QObject
{
  Q_OBJECT

private slots:
  void getSendsParametersInKeyOrder();
  void parseResponse_data();
  void parseResponse();
  void failedQueriesHandOverNothing_data();
  void failedQueriesHandOverNothing();
  void serverThatStallsTimesOut_data();
  void serverThatStallsTimesOut();
  void catalogueRecordsConverted();
  void unknownQuery();
  void checkUrl_data();
  void checkUrl();
  void flattened();
  void downloadKeepsBody();
  void networkPreparedOnceBeforeFirstRequest_data();
  void networkPreparedOnceBeforeFirstRequest();
  void networkManagerMadeAtFirstUse_data();
  void networkManagerMadeAtFirstUse();
};

void RestClientTest::getSendsParametersInKeyOrder()
{
  LocalServer server;
  server.Answers["/api/v1/app/abc/extension"] = { 200, "[{\"_id\":\"1\"}]" };
  qRestAPI client;
  client.setServerUrl(server.url() + "/api/v1/app/abc/extension");
  qRestAPI::Parameters parameters;
  parameters["os"] = "linux";
  parameters["app_revision"] = "100";
  parameters["limit"] = "0";
  parameters["arch"] = "amd64";
  QSignalSpy finished(&client, SIGNAL(finished(QUuid)));
  // An empty path asks for the server address itself, with no slash added: the request line below
  // has "extension?" directly.
  const QUuid id = client.get("", parameters);
  QVERIFY(!id.isNull());
  // Still running for certain, as the event loop has not turned since get() and no answer can have
  // been read.
  QVERIFY(client.isQueryRunning(id));
  QScopedPointer<qRestResult> result(client.takeResult(id));
  QVERIFY(result);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toUuid(), id);
  QCOMPARE(result->statusCode(), 200);
  QCOMPARE(result->response(), QByteArray("[{\"_id\":\"1\"}]"));
  QCOMPARE(server.RequestLines.size(), 1);
  // The parameters were set in the order os, app_revision, limit, arch; the query must list them
  // by key instead.
  QCOMPARE(server.RequestLines.at(0),
    QString("GET /api/v1/app/abc/extension?app_revision=100&arch=amd64&limit=0&os=linux HTTP/1.1"));
  // The result is handed over once.
  QVERIFY(!client.takeResult(id));
}

void RestClientTest::parseResponse_data()
{
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("parsed");
  QTest::addColumn<int>("records");
  QTest::addColumn<QString>("firstId");
  QTest::newRow("array") << QByteArray("[{\"_id\":\"a\"},{\"_id\":\"b\"}]") << true << 2 << "a";
  QTest::newRow("single object") << QByteArray("{\"_id\":\"x\",\"meta\":{\"os\":\"linux\"}}") << true << 1 << "x";
  // No records, yet a good answer: the "parsed" column tells this row from the failures below,
  // which give no records either.
  QTest::newRow("empty array") << QByteArray("[]") << true << 0 << "";
  QTest::newRow("not json") << QByteArray("<html>") << false << 0 << "";
  // Valid JSON, but neither an array nor an object, so it is refused all the same.
  QTest::newRow("bare value") << QByteArray("42") << false << 0 << "";
  QTest::newRow("truncated") << QByteArray("[{\"_id\":\"a\"") << false << 0 << "";
}

void RestClientTest::parseResponse()
{
  QFETCH(QByteArray, body);
  QFETCH(bool, parsed);
  QFETCH(int, records);
  QFETCH(QString, firstId);
  qRestResult result{ QUuid::createUuid() };
  QCOMPARE(qDorvelAPI::parseDorvelAPIv1Response(&result, body), parsed);
  QCOMPARE(result.results().size(), records);
  QCOMPARE(result.error().isEmpty(), parsed);
  if (records > 0)
  {
    QCOMPARE(result.results().at(0).value("_id").toString(), firstId);
  }

  // The converted records follow the same rules.
  QList<QVariantMap> converted{ QVariantMap{ { "left", "over" } } };
  QString error;
  // The list starts with a stale record, which must be gone even when parsing fails. Empty keys
  // drop and rename nothing, so each record must equal the flattened one: "os" inside "meta"
  // becomes "meta.os".
  QCOMPARE(qDorvelAPI::parseDorvelAPIv1Records(body, qDorvelAPI::RecordKeys(), converted, error), parsed);
  QCOMPARE(converted.size(), records);
  QCOMPARE(error.isEmpty(), parsed);
  for (int index = 0; index < records; ++index)
  {
    QCOMPARE(converted.at(index), qRestAPI::qVariantMapFlattened(result.results().at(index)));
  }
}

void RestClientTest::failedQueriesHandOverNothing_data()
{
  QTest::addColumn<bool>("serverRunning");
  QTest::addColumn<int>("status");
  QTest::newRow("not found") << true << 404;
  QTest::newRow("server error") << true << 500;
  // Status 0 means that no HTTP answer comes at all, and turns off the check for the status in the
  // error text.
  QTest::newRow("nobody listening") << false << 0;
}

void RestClientTest::failedQueriesHandOverNothing()
{
  QFETCH(bool, serverRunning);
  QFETCH(int, status);
  QString url;
  LocalServer server;
  if (serverRunning)
  {
    server.Answers["/q"] = { status, "{\"message\":\"no\"}" };
    url = server.url();
  }
  else
  {
    // Has to be read before close(): a server that no longer listens reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    url = QString("http://127.0.0.1:%1").arg(port);
  }
  qRestAPI client;
  client.setServerUrl(url);
  const QUuid id = client.get("q");
  // A failure on the way does not show in the id. It shows when the result is asked for, as a null
  // result and an error text.
  QVERIFY(!id.isNull());
  QVERIFY(!client.takeResult(id));
  QVERIFY(!client.errorString().isEmpty());
  if (status)
  {
    QVERIFY2(client.errorString().contains(QString::number(status)), qPrintable(client.errorString()));
  }
}

void RestClientTest::serverThatStallsTimesOut_data()
{
  QTest::addColumn<bool>("download");
  QTest::addColumn<bool>("dripping");
  QTest::addColumn<QString>("reason");
  // The seconds in these reasons are the time-outs set in the test, 300 and 1,500 ms; change them
  // together.
  QTest::newRow("query, silent server") << false << false << "sent nothing for 0.3 s";
  QTest::newRow("query, a byte every half second") << false << true << "did not complete its answer within 1.5 s";
  QTest::newRow("download, silent server") << true << false << "sent nothing for 0.3 s";
  QTest::newRow("download, a byte every half second") << true << true << "did not complete its answer within 1.5 s";
}

void RestClientTest::serverThatStallsTimesOut()
{
  QFETCH(bool, download);
  QFETCH(bool, dripping);
  QFETCH(QString, reason);
  LocalServer server;
  server.Silent = !dripping;
  server.Dripping = dripping;
  qRestAPI client;
  client.setServerUrl(server.url());
  // Each drip comes well within the idle time-out of the dripping case:
  // only the overall one can end it.
  client.setTimeOut(dripping ? 1000 : 300);
  // With a silent server the 300 ms run out long before this limit, so the reason in the error
  // tells which of the two ended the request.
  client.setOverallTimeOut(1500);
  QElapsedTimer timer;
  timer.start();
  QString error;
  if (download)
  {
    QScopedPointer<QNetworkReply> reply(client.download(QUrl(server.url() + "/file")));
    QVERIFY(reply);
    QSignalSpy finished(reply.data(), SIGNAL(finished()));
    // Longer than the 4 seconds allowed below, so a request that ends late fails there with its
    // measured time.
    QVERIFY(finished.wait(10000));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    error = qRestAPI::replyError(reply.data());
  }
  else
  {
    const QUuid id = client.get("anything");
    QVERIFY(!client.takeResult(id));
    error = client.errorString();
  }
  QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
  // Only the start and the end are compared, since the path between them is "/anything" for a
  // query and "/file" for a download.
  QVERIFY2(error.startsWith("Timed out: " + server.url() + "/") && error.endsWith(reason), qPrintable(error));
}

void RestClientTest::catalogueRecordsConverted()
{
  // Against the records flattened, filtered and renamed one step at a time.
  const QByteArray answer = R"([
    {"_id": "a1", "name": "A.zip", "size": 12, "meta": {"baseName": "Alpha", "os": "linux", "app_id": "x",
      "deep": {"er": [1, {"k": "v"}, [null, true]], "flag": false}}, "updated": "2026-12-01"},
    7,
    ["not", {"a": "record"}],
    {"_id": "b2", "meta": {"baseName": "Beta \u00e9\ud83d\ude42"}, "meta.os": "later", "meta.os": "last", "x": null},
    {}
  ])";
  qDorvelAPI::RecordKeys keys;
  // The left-hand names are flattened keys, so a nested member is named by its whole path: "flag"
  // in "deep" in "meta" is "meta.deep.flag".
  keys.Renamed = QHash<QString, QString>{ { "_id", "extension_id" }, { "meta.baseName", "extensionname" },
    { "meta.os", "os" }, { "meta.deep.flag", "flag" } };
  // Also matched on the flattened key, before renaming: "name" drops the outermost member only,
  // not one inside "meta".
  keys.Dropped = QSet<QString>{ "name", "meta.app_id" };
  QList<QVariantMap> records;
  QString error;
  // The answer is far below 256 KiB, the least size that parseDorvelAPIv1Records() shares among
  // threads, so one reader on this thread does it all.
  QVERIFY2(qDorvelAPI::parseDorvelAPIv1Records(answer, keys, records, error), qPrintable(error));

  const QJsonArray reference = QJsonDocument::fromJson(answer).array();
  // All five elements count: 7 and the inner array become empty records, so that positions still
  // match the reference.
  QCOMPARE(records.size(), reference.size());
  for (int index = 0; index < reference.size(); ++index)
  {
    // toObject() gives an empty object for an element that is none, the counterpart of the
    // reader's empty record. Lists stay whole: "meta.deep.er" is one value, with the object inside
    // it left as it is.
    const QVariantMap flat = qRestAPI::qVariantMapFlattened(reference.at(index).toObject().toVariantMap());
    QVariantMap expected;
    for (auto it = flat.cbegin(); it != flat.cend(); ++it)
    {
      if (!keys.Dropped.contains(it.key()))
      {
        expected.insert(keys.Renamed.value(it.key(), it.key()), it.value());
      }
    }
    QCOMPARE(records.at(index), expected);
  }
  QCOMPARE(records.at(0).value("extensionname").toString(), QString("Alpha"));
  QCOMPARE(records.at(0).value("flag"), QVariant(false));
  // The key "meta.os" is written twice in this record. The reader sorts its members with a stable
  // sort, which keeps equal keys in document order, and then takes the last of them.
  QCOMPARE(records.at(3).value("os").toString(), QString("last"));

  // A bare value is no answer; a broken one says where.
  QVERIFY(!qDorvelAPI::parseDorvelAPIv1Records("\"text\"", keys, records, error));
  // This text already begins with "Invalid answer: ", so the parser passes it on as it is instead
  // of putting the prefix before it again.
  QCOMPARE(error, QString("Invalid answer: neither a JSON array nor an object"));
  // The five records of the first call must not survive a failed one.
  QVERIFY(records.isEmpty());
  QVERIFY(!qDorvelAPI::parseDorvelAPIv1Records("[{\"_id\": 1,}]", keys, records, error));
  // In [{"_id": 1,} the comma is character 11, and the brace found in place of a key is character
  // 12.
  QVERIFY2(error.startsWith("Invalid answer: not a JSON document: a key in double quotes expected (line 1, column 12)"),
    qPrintable(error));
}

void RestClientTest::unknownQuery()
{
  qRestAPI client;
  QVERIFY(!client.takeResult(QUuid()));
  QVERIFY(!client.takeResult(QUuid::createUuid()));
  QVERIFY(client.errorString().contains("Unknown query"));
}

void RestClientTest::checkUrl_data()
{
  QTest::addColumn<QString>("url");
  QTest::addColumn<bool>("allowInsecure");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("https") << "https://catalogue.example.org/api" << false << true;
  QTest::newRow("http loopback ip") << "http://127.0.0.1:8080" << false << true;
  QTest::newRow("http localhost") << "http://localhost:8080" << false << true;
  QTest::newRow("http ipv6 loopback") << "http://[::1]:8080" << false << true;
  // Plain http is accepted without the permission for this machine only, as the three rows above
  // show.
  QTest::newRow("http remote") << "http://catalogue.example.org" << false << false;
  QTest::newRow("http remote allowed") << "http://catalogue.example.org" << true << true;
  // The permission covers plain http to other hosts; it opens no other scheme.
  QTest::newRow("file") << "file:///etc/passwd" << true << false;
  QTest::newRow("ftp") << "ftp://127.0.0.1/x" << true << false;
  QTest::newRow("empty") << "" << true << false;
}

void RestClientTest::checkUrl()
{
  QFETCH(QString, url);
  QFETCH(bool, allowInsecure);
  QFETCH(bool, accepted);
  // checkUrl() returns the reason for a refusal, so an empty text means accepted.
  QCOMPARE(qRestAPI::checkUrl(QUrl(url), allowInsecure).isEmpty(), accepted);
  qRestAPI client;
  client.setInsecureRemoteHostsAllowed(allowInsecure);
  client.setServerUrl(url);
  // Requests are made for refused addresses only, so the test never contacts the remote hosts in
  // the table.
  if (!accepted)
  {
    QVERIFY(client.get("").isNull());
    QVERIFY(!client.errorString().isEmpty());
    QVERIFY(!client.download(QUrl(url)));
  }
}

void RestClientTest::flattened()
{
  QVariantMap inner{ { "os", "linux" }, { "deep", QVariantMap{ { "x", 1 } } } };
  QVariantMap map{ { "_id", "7" }, { "meta", inner }, { "list", QVariantList{ 1, 2 } } };
  const QVariantMap flat = qRestAPI::qVariantMapFlattened(map);
  // A QVariantMap keeps its keys sorted, hence "meta.deep.x" before "meta.os". The list is not
  // taken apart.
  QCOMPARE(flat.keys(), QStringList({ "_id", "list", "meta.deep.x", "meta.os" }));
  QCOMPARE(flat.value("meta.os").toString(), QString("linux"));
  QCOMPARE(flat.value("meta.deep.x").toInt(), 1);
  QCOMPARE(flat.value("list").toList().size(), 2);
}

void RestClientTest::downloadKeepsBody()
{
  LocalServer server;
  QByteArray body(100000, 'z');
  server.Answers["/file"] = { 200, body };
  qRestAPI client;
  QScopedPointer<QNetworkReply> reply(client.download(QUrl(server.url() + "/file")));
  QVERIFY(reply);
  QSignalSpy finished(reply.data(), SIGNAL(finished()));
  QVERIFY(finished.wait(5000));
  QCOMPARE(reply->error(), QNetworkReply::NoError);
  // Nothing may have read from the reply before the caller does, or part of the 100,000 bytes
  // would be missing.
  QCOMPARE(reply->readAll(), body);
}

void RestClientTest::networkPreparedOnceBeforeFirstRequest_data()
{
  QTest::addColumn<bool>("download");
  QTest::newRow("query") << false;
  QTest::newRow("download") << true;
}

void RestClientTest::networkPreparedOnceBeforeFirstRequest()
{
  QFETCH(bool, download);
  LocalServer server;
  server.Answers["/file"] = { 200, "x" };
  // What the preparation sees: how many requests had reached the server.
  QList<int> runs;
  // Set on the class, not on one client, so the refusing client below would add to the same list.
  qRestAPI::setNetworkPreparation([&runs, &server]() { runs << server.RequestLines.size(); });
  qRestAPI client;
  client.setServerUrl(server.url());
  QVERIFY(runs.isEmpty());

  // A refused address sends nothing, and prepares nothing.
  qRestAPI refusing;
  refusing.setServerUrl("http://example.invalid");
  QVERIFY(refusing.get("file").isNull());
  QVERIFY(!refusing.download(QUrl("ftp://127.0.0.1/file")));
  QVERIFY(runs.isEmpty());

  for (int request = 0; request < 3; ++request)
  {
    fetchFile(client, server, download);
    if (QTest::currentTestFailed())
    {
      return;
    }
  }
  QCOMPARE(server.RequestLines.size(), 3);
  // Once, before the first request went out.
  QCOMPARE(runs, QList<int>() << 0);
  // The preparation has run already, so asking for it directly adds nothing.
  qRestAPI::prepareNetwork();
  QCOMPARE(runs.size(), 1);

  // A new preparation runs at the next request; without one nothing runs.
  qRestAPI::setNetworkPreparation([&runs]() { runs << -1; });
  // Of two calls in a row only the first runs the new preparation. Its -1 cannot be mistaken for a
  // count of requests.
  qRestAPI::prepareNetwork();
  qRestAPI::prepareNetwork();
  QCOMPARE(runs, QList<int>() << 0 << -1);
  // With no preparation set, the next call does nothing and the list stays at two entries.
  qRestAPI::setNetworkPreparation(nullptr);
  qRestAPI::prepareNetwork();
  QCOMPARE(runs.size(), 2);
}

void RestClientTest::networkManagerMadeAtFirstUse_data()
{
  QTest::addColumn<QString>("use");
  QTest::newRow("query") << "query";
  QTest::newRow("download") << "download";
  QTest::newRow("asked for") << "asked for";
}

void RestClientTest::networkManagerMadeAtFirstUse()
{
  QFETCH(QString, use);
  LocalServer server;
  server.Answers["/file"] = { 200, "x" };
  qRestAPI client;
  client.setServerUrl(server.url());
  // Searches the client's children anew at each call, so a manager made in between is found.
  const auto managers = [&client]() { return client.findChildren<QNetworkAccessManager*>(); };
  QVERIFY(managers().isEmpty());
  // A refused address makes none.
  qRestAPI refusing;
  refusing.setServerUrl("http://example.invalid");
  QVERIFY(refusing.get("file").isNull());
  QVERIFY(!refusing.download(QUrl("ftp://127.0.0.1/file")));
  QVERIFY(refusing.findChildren<QNetworkAccessManager*>().isEmpty());

  // The first round makes the manager; the second shows that it is used again and not joined by
  // another.
  for (int round = 0; round < 2; ++round)
  {
    if (use == "asked for")
    {
      // Asking for the manager is itself a use that makes it, without any request.
      QVERIFY(client.networkAccessManager());
    }
    else
    {
      fetchFile(client, server, use == "download");
      if (QTest::currentTestFailed())
      {
        return;
      }
    }
    // One manager, the same one each time.
    QCOMPARE(managers().size(), 1);
    QCOMPARE(client.networkAccessManager(), managers().at(0));
  }
}

// Makes the main function with the application object that the event loop needs. The moc output is
// included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(RestClientTest)
#include "RestClientTest.moc"
