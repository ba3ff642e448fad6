#ifndef qDorvelAPI_h
#define qDorvelAPI_h

#include "RestClientExport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

class qRestResult;

/// \brief Answers of the catalogue server's REST API, version 1.
///
/// Answers are read with the application's JSON reader, within the size
/// a query may bring (qRestAPI::MaximumAnswerSize).
class RESTCLIENT_EXPORT qDorvelAPI
{
public:
  /// Parses the JSON \a response into the records of \a result: an array
  /// gives one map per element (elements that are not objects give empty
  /// maps), an object gives one map. Returns false, setting the result's
  /// error, when the text is not JSON or is a bare value.
  static bool parseDorvelAPIv1Response(qRestResult* result, const QByteArray& response);

  /// How the records of a catalogue answer are converted: nested objects
  /// are flattened into keys joined by a full stop (as
  /// qRestAPI::qVariantMapFlattened does), the flattened keys of Dropped
  /// are left out, those of Renamed take their new names. Keys are taken
  /// in text order, so that of two that get the same name the later one
  /// stays, as when a flattened map is converted key by key.
  struct RecordKeys
  {
    QHash<QString, QString> Renamed;
    QSet<QString> Dropped;
  };

  /// The records of the catalogue answer \a response, each converted by
  /// \a keys as it is read (one pass, without the document in between; a
  /// catalogue has thousands of records), by the rules of
  /// parseDorvelAPIv1Response. False, with \a error set and no records,
  /// when the answer is not JSON or is a bare value.
  static bool parseDorvelAPIv1Records(const QByteArray& response, const RecordKeys& keys, QList<QVariantMap>& records,
    QString& error);
};

#endif
