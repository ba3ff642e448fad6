#include "qDorvelAPI.h"

#include "qRestResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool qDorvelAPI::parseDorvelAPIv1Response(qRestResult* result, const QByteArray& response)
{
  if (!result)
  {
    return false;
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(response, &parseError);
  QList<QVariantMap> records;
  if (parseError.error != QJsonParseError::NoError)
  {
    result->setError(QString("Invalid answer: error at %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    result->setResults(records);
    return false;
  }
  if (document.isArray())
  {
    const QJsonArray array = document.array();
    records.reserve(array.size());
    for (const QJsonValue& value : array)
    {
      records << value.toObject().toVariantMap();
    }
  }
  else if (document.isObject())
  {
    records << document.object().toVariantMap();
  }
  else
  {
    result->setError("Invalid answer: neither a JSON array nor an object");
    result->setResults(records);
    return false;
  }
  result->setResults(records);
  return true;
}
