#ifndef qRestResult_h
#define qRestResult_h

#include "RestClientExport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariantMap>

/// \brief The outcome of one query of a qRestAPI client: the raw body of the
/// answer and, once parsed, its records.
class RESTCLIENT_EXPORT qRestResult : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QUuid queryId READ queryId)
  Q_PROPERTY(QByteArray response READ response)
  Q_PROPERTY(QString error READ error)

public:
  explicit qRestResult(const QUuid& queryId, QObject* parent = nullptr);
  ~qRestResult() override;

  QUuid queryId() const;

  /// The body of the answer as received.
  QByteArray response() const;
  void setResponse(const QByteArray& response);

  /// The records of the answer (filled by a parser such as qDorvelAPI).
  QList<QVariantMap> results() const;
  void setResults(const QList<QVariantMap>& results);

  /// Text of the failure; empty when the query succeeded.
  QString error() const;
  void setError(const QString& error);

  /// HTTP status code of the answer (0 when none was received).
  int statusCode() const;
  void setStatusCode(int code);

private:
  QUuid QueryId;
  QByteArray Response;
  QList<QVariantMap> Results;
  QString Error;
  int StatusCode = 0;
};

#endif
