#ifndef ctkDICOMDatabase_h
#define ctkDICOMDatabase_h

#include "CTKDICOMCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QSqlDatabase>
#include <QStringList>

class ctkDICOMDatabasePrivate;

/// \brief Local DICOM database: patients, their studies, series and the
/// instance files, in an SQLite file (or in memory with ":memory:").
///
/// Every query binds its values; no text given by a caller becomes part of
/// an SQL statement.
class CTKDICOMCORE_EXPORT ctkDICOMDatabase : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY opened)
  Q_PROPERTY(QString lastError READ lastError)
  Q_PROPERTY(QString databaseFilename READ databaseFilename)

public:
  explicit ctkDICOMDatabase(QObject* parent = nullptr);
  ~ctkDICOMDatabase() override;

  /// Opens (creating when needed) the database file; ":memory:" keeps it in
  /// memory. The schema is created when the file has none. Returns false and
  /// sets lastError() on failure.
  Q_INVOKABLE bool openDatabase(const QString& databaseFile, const QString& connectionName = QString());
  Q_INVOKABLE void closeDatabase();
  bool isOpen() const;
  QString databaseFilename() const;
  QString lastError() const;
  const QSqlDatabase& database() const;

  /// Drops every table and creates the empty schema.
  Q_INVOKABLE bool initializeDatabase();

  /// Records one instance file. Patient, study and series rows are created as
  /// needed. Returns false when a required identifier is empty or on failure.
  Q_INVOKABLE bool insertInstance(const QString& patientID, const QString& patientName,
    const QString& studyInstanceUID, const QString& seriesInstanceUID, const QString& sopInstanceUID,
    const QString& filePath);

  /// Removes a series, its instance rows and studies/patients left empty.
  Q_INVOKABLE bool removeSeries(const QString& seriesInstanceUID);

  /// Database keys of the patients, in insertion order.
  Q_INVOKABLE QStringList patients() const;
  Q_INVOKABLE QString nameForPatient(const QString& patientKey) const;
  Q_INVOKABLE QStringList studiesForPatient(const QString& patientKey) const;
  Q_INVOKABLE QStringList seriesForStudy(const QString& studyInstanceUID) const;
  Q_INVOKABLE QStringList instancesForSeries(const QString& seriesInstanceUID) const;
  Q_INVOKABLE QStringList filesForSeries(const QString& seriesInstanceUID) const;
  Q_INVOKABLE QString fileForInstance(const QString& sopInstanceUID) const;

signals:
  void opened();
  void closed();
  void databaseChanged();

protected:
  QScopedPointer<ctkDICOMDatabasePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDICOMDatabase);
  Q_DISABLE_COPY(ctkDICOMDatabase);
};

#endif
