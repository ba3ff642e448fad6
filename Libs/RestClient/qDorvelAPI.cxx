#include "qDorvelAPI.h"

#include "qRestResult.h"

#include <QJsonDocument>
#include <QJsonObject>

bool qDorvelAPI::parseDorvelAPIv1Records(const QByteArray& response, QJsonArray& records, QString& error)
{
  records = QJsonArray();
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(response, &parseError);
  if (parseError.error != QJsonParseError::NoError)
  {
    error = QString("Invalid answer: error at %1: %2").arg(parseError.offset).arg(parseError.errorString());
    return false;
  }
  if (document.isArray())
  {
    records = document.array();
  }
  else if (document.isObject())
  {
    records.append(document.object());
  }
  else
  {
    error = "Invalid answer: neither a JSON array nor an object";
    return false;
  }
  return true;
}

bool qDorvelAPI::parseDorvelAPIv1Response(qRestResult* result, const QByteArray& response)
{
  if (!result)
  {
    return false;
  }
  QJsonArray array;
  QString error;
  QList<QVariantMap> records;
  if (!parseDorvelAPIv1Records(response, array, error))
  {
    result->setError(error);
    result->setResults(records);
    return false;
  }
  records.reserve(array.size());
  for (const QJsonValue& value : array)
  {
    records << value.toObject().toVariantMap();
  }
  result->setResults(records);
  return true;
}
