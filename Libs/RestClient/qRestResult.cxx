/*
 * Stores the outcome of one query as plain values: the id is fixed at construction, while body,
 * records, error and status are set independently, so setting an error clears neither the body nor
 * the records.
 */
#include "qRestResult.h"

qRestResult::qRestResult(const QUuid& queryId, QObject* parent)
  : QObject(parent)
  , QueryId(queryId)
{
}

qRestResult::~qRestResult() = default;

QUuid qRestResult::queryId() const
{
  return this->QueryId;
}

QByteArray qRestResult::response() const
{
  return this->Response;
}

void qRestResult::setResponse(const QByteArray& response)
{
  this->Response = response;
}

QList<QVariantMap> qRestResult::results() const
{
  return this->Results;
}

void qRestResult::setResults(const QList<QVariantMap>& results)
{
  this->Results = results;
}

QString qRestResult::error() const
{
  return this->Error;
}

void qRestResult::setError(const QString& error)
{
  this->Error = error;
}

int qRestResult::statusCode() const
{
  return this->StatusCode;
}

void qRestResult::setStatusCode(int code)
{
  this->StatusCode = code;
}
