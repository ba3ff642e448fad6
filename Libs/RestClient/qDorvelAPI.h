#ifndef qDorvelAPI_h
#define qDorvelAPI_h

#include "RestClientExport.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

class qRestResult;

/// \brief Answers of the catalogue server's REST API, version 1.
class RESTCLIENT_EXPORT qDorvelAPI
{
public:
  /// Parses the JSON \a response into the records of \a result: an array
  /// gives one map per element (elements that are not objects give empty
  /// maps), an object gives one map. Returns false, setting the result's
  /// error, when the text is not JSON or is a bare value.
  static bool parseDorvelAPIv1Response(qRestResult* result, const QByteArray& response);

  /// The records of the JSON \a response as JSON values, by the rules of
  /// parseDorvelAPIv1Response (an object answer gives a one-element array),
  /// for callers that convert the records themselves. Returns false and sets
  /// \a error when the text is not JSON or is a bare value.
  static bool parseDorvelAPIv1Records(const QByteArray& response, QJsonArray& records, QString& error);
};

#endif
