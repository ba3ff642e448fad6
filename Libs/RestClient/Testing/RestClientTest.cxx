#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace
{
/// A tiny HTTP server on 127.0.0.1: answers every request with the status and
/// body set for its path (404 otherwise), or not at all when silent.
class LocalServer : public QTcpServer
{
public:
  struct Answer
  {
    int Status = 200;
    QByteArray Body;
  };
  QHash<QString, Answer> Answers;
  QStringList RequestLines;
  bool Silent = false;
  QList<QTcpSocket*> Kept;

  LocalServer()
  {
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
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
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
    const QString target = QString::fromUtf8(line.split(' ').value(1));
    const QString path = target.section('?', 0, 0);
    const Answer answer = this->Answers.value(path, Answer{ 404, "not found" });
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\nContent-Type: application/json\r\n"
      + "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n\r\n" + answer.Body;
    socket->write(reply);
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
    QVERIFY(reply);
    QSignalSpy finished(reply.data(), SIGNAL(finished()));
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->readAll(), QByteArray("x"));
  }
  else
  {
    QScopedPointer<qRestResult> result(client.takeResult(client.get("file")));
    QVERIFY(result);
    QCOMPARE(result->response(), QByteArray("x"));
  }
}
} // namespace

class RestClientTest : public QObject
{
  Q_OBJECT

private slots:
  void getSendsParametersInKeyOrder();
  void parseResponse_data();
  void parseResponse();
  void failedQueriesHandOverNothing_data();
  void failedQueriesHandOverNothing();
  void silentServerTimesOut();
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
  const QUuid id = client.get("", parameters);
  QVERIFY(!id.isNull());
  QVERIFY(client.isQueryRunning(id));
  QScopedPointer<qRestResult> result(client.takeResult(id));
  QVERIFY(result);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toUuid(), id);
  QCOMPARE(result->statusCode(), 200);
  QCOMPARE(result->response(), QByteArray("[{\"_id\":\"1\"}]"));
  QCOMPARE(server.RequestLines.size(), 1);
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
  QTest::newRow("empty array") << QByteArray("[]") << true << 0 << "";
  QTest::newRow("not json") << QByteArray("<html>") << false << 0 << "";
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

  // The records as JSON, for callers that convert them, follow the same rules.
  QJsonArray array{ QJsonValue("left over") };
  QString error;
  QCOMPARE(qDorvelAPI::parseDorvelAPIv1Records(body, array, error), parsed);
  QCOMPARE(array.size(), records);
  QCOMPARE(error, result.error());
  if (records > 0)
  {
    QCOMPARE(array.at(0).toObject().value("_id").toString(), firstId);
    QCOMPARE(array.at(0).toObject().toVariantMap(), result.results().at(0));
  }
}

void RestClientTest::failedQueriesHandOverNothing_data()
{
  QTest::addColumn<bool>("serverRunning");
  QTest::addColumn<int>("status");
  QTest::newRow("not found") << true << 404;
  QTest::newRow("server error") << true << 500;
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
    const quint16 port = server.serverPort();
    server.close();
    url = QString("http://127.0.0.1:%1").arg(port);
  }
  qRestAPI client;
  client.setServerUrl(url);
  const QUuid id = client.get("q");
  QVERIFY(!id.isNull());
  QVERIFY(!client.takeResult(id));
  QVERIFY(!client.errorString().isEmpty());
  if (status)
  {
    QVERIFY2(client.errorString().contains(QString::number(status)), qPrintable(client.errorString()));
  }
}

void RestClientTest::silentServerTimesOut()
{
  LocalServer server;
  server.Silent = true;
  qRestAPI client;
  client.setServerUrl(server.url());
  client.setTimeOut(300);
  QElapsedTimer timer;
  timer.start();
  const QUuid id = client.get("anything");
  QVERIFY(!client.takeResult(id));
  QVERIFY(timer.elapsed() < 5000);
  QVERIFY(!client.errorString().isEmpty());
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
  QTest::newRow("http remote") << "http://catalogue.example.org" << false << false;
  QTest::newRow("http remote allowed") << "http://catalogue.example.org" << true << true;
  QTest::newRow("file") << "file:///etc/passwd" << true << false;
  QTest::newRow("ftp") << "ftp://127.0.0.1/x" << true << false;
  QTest::newRow("empty") << "" << true << false;
}

void RestClientTest::checkUrl()
{
  QFETCH(QString, url);
  QFETCH(bool, allowInsecure);
  QFETCH(bool, accepted);
  QCOMPARE(qRestAPI::checkUrl(QUrl(url), allowInsecure).isEmpty(), accepted);
  qRestAPI client;
  client.setInsecureRemoteHostsAllowed(allowInsecure);
  client.setServerUrl(url);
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
  qRestAPI::prepareNetwork();
  QCOMPARE(runs.size(), 1);

  // A new preparation runs at the next request; without one nothing runs.
  qRestAPI::setNetworkPreparation([&runs]() { runs << -1; });
  qRestAPI::prepareNetwork();
  qRestAPI::prepareNetwork();
  QCOMPARE(runs, QList<int>() << 0 << -1);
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
  const auto managers = [&client]() { return client.findChildren<QNetworkAccessManager*>(); };
  QVERIFY(managers().isEmpty());
  // A refused address makes none.
  qRestAPI refusing;
  refusing.setServerUrl("http://example.invalid");
  QVERIFY(refusing.get("file").isNull());
  QVERIFY(!refusing.download(QUrl("ftp://127.0.0.1/file")));
  QVERIFY(refusing.findChildren<QNetworkAccessManager*>().isEmpty());

  for (int round = 0; round < 2; ++round)
  {
    if (use == "asked for")
    {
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

QTEST_MAIN(RestClientTest)
#include "RestClientTest.moc"
