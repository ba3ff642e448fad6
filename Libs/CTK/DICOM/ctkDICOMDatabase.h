#ifndef ctkDICOMDatabase_h
#define ctkDICOMDatabase_h

#include "CTKDICOMCoreExport.h"

#include <QHash>
#include <QObject>
#include <QScopedPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class ctkDICOMDatabasePrivate;

/// \brief Local DICOM database: patients, their studies, series and the
/// instance files, in an SQLite file (or in memory with ":memory:").
///
/// Tables: Patients (key UID, with name, ID, birth date, sex, comments),
/// Studies (StudyInstanceUID, with the patient's key, ID, date, time,
/// accession number, description, ...), Series (SeriesInstanceUID, with its
/// study, number, date, time, description, modality, ...) and Images
/// (SOPInstanceUID, file name, series). The files that the indexer copies
/// into the database are kept below databaseDirectory() + "/dicom".
///
/// Every query binds its values; no text given by a caller becomes part of
/// an SQL statement (field names are checked against the table's columns).
class CTKDICOMCORE_EXPORT ctkDICOMDatabase : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "fileValue")
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY opened)
  Q_PROPERTY(QString lastError READ lastError)
  Q_PROPERTY(QString databaseFilename READ databaseFilename)
  Q_PROPERTY(QString databaseDirectory READ databaseDirectory)

public:
  Q_INVOKABLE explicit ctkDICOMDatabase(QObject* parent = nullptr);
  ~ctkDICOMDatabase() override;

  /// Opens (creating when needed) the database file; ":memory:" keeps it in
  /// memory. The schema is created when the file has none, and made anew
  /// (emptying the index, not the stored files) when the version it holds
  /// was read and is another one. A file that cannot be read is left as it
  /// is: the open fails with lastError() "The DICOM database is in use by
  /// another program" (another program holds it longer than the driver
  /// waits), "The DICOM database <file> is damaged: <reason>" or "The DICOM
  /// database <file> cannot be read: <reason>"; a file that does not exist
  /// and cannot be made, with "The DICOM database <file> cannot be created:
  /// <reason>" (its folder does not exist or cannot be written). A write
  /// that a database which reads refuses (a read-only file, a full disk)
  /// fails with "The DICOM database <file> cannot be written: <reason>".
  Q_INVOKABLE bool openDatabase(const QString& databaseFile, const QString& connectionName = QString());
  /// Opens the file of the last openDatabase() again (after it failed, once
  /// whatever held the file lets go, or after it was closed).
  Q_INVOKABLE bool openDatabaseAgain();
  /// The file of the last openDatabase(), also when it did not open.
  Q_INVOKABLE QString requestedDatabaseFilename() const;
  Q_INVOKABLE void closeDatabase();
  bool isOpen() const;
  QString databaseFilename() const;
  /// The folder of the database file (empty for an in-memory database).
  QString databaseDirectory() const;
  QString lastError() const;
  const QSqlDatabase& database() const;
  /// A mark of the database's contents: another one once rows were written
  /// (through this object, through database(), or by another connection to
  /// the same file, another program too) or another file was opened; empty
  /// when no database is open. Two cheap queries: what shows the database
  /// compares marks to read it again only when it changed.
  Q_INVOKABLE QString contentsStamp() const;

  /// The journal in which an import (\a importer names it among the
  /// imports of this process) lists the files it copies into the store
  /// until they are recorded: "<store>/.import-<importer>-<process
  /// mark>.pending". Empty for a database kept in no folder.
  QString importJournalFileName(const QString& importer) const;
  /// Removes what imports killed while they copied into the store left
  /// there, listed in the journals of ended processes of this host. A
  /// listed file is removed only when it is a file (not a link) whose real
  /// path lies inside the store and no row of the database names it (by
  /// that path or the one listed); the journal goes too. Runs at every open
  /// and before every import. Returns the number of files removed.
  Q_INVOKABLE int removeLeftoversOfKilledImports();

  /// Holds databaseChanged back until releaseChangedSignal(), which emits it
  /// once when anything was written meanwhile: an import of many series
  /// tells of them together. Holds nest; the last release emits.
  void holdChangedSignal();
  void releaseChangedSignal();

  /// Drops every table and creates the empty schema.
  Q_INVOKABLE bool initializeDatabase();

  /// Records one instance file. Patient, study and series rows are created as
  /// needed. Returns false when a required identifier is empty or on failure.
  Q_INVOKABLE bool insertInstance(const QString& patientID, const QString& patientName, const QString& studyInstanceUID,
    const QString& seriesInstanceUID, const QString& sopInstanceUID, const QString& filePath);

  /// Records instance files described by their attributes: each map holds
  /// DICOM keywords (PatientName, PatientID, PatientBirthDate, PatientSex,
  /// PatientComments, StudyInstanceUID, StudyID, StudyDate, StudyTime,
  /// AccessionNumber, InstitutionName, ReferringPhysicianName,
  /// StudyDescription, SeriesInstanceUID, SeriesNumber, SeriesDate,
  /// SeriesTime, SeriesDescription, Modality, BodyPartExamined, Rows,
  /// Columns, SOPInstanceUID, InstanceNumber) and "Filename". The study,
  /// series and instance UIDs and the file name are required; the patient ID
  /// may be empty. All are recorded in one transaction: on failure nothing
  /// is recorded. An instance recorded before gets the new file.
  Q_INVOKABLE bool insertInstances(const QList<QVariantMap>& instances);
  /// The same, with \a beforeCommit run inside the transaction once every
  /// row is in: when it returns false (its reason in lastError()), nothing
  /// is recorded.
  bool insertInstances(const QList<QVariantMap>& instances, const std::function<bool(QString& reason)>& beforeCommit);

  /// Removes a series, its instance rows and studies/patients left empty.
  /// The removals are one transaction: when the database does not take it
  /// (another program reads it longer than the driver waits, a read-only
  /// file), they return false with the reason in lastError() and every row
  /// stays.
  Q_INVOKABLE bool removeSeries(const QString& seriesInstanceUID);
  /// Removes a study with its series, and its patient when left empty.
  Q_INVOKABLE bool removeStudy(const QString& studyInstanceUID);
  /// Removes a patient with everything below it.
  Q_INVOKABLE bool removePatient(const QString& patientKey);

  /// Database keys of the patients, in insertion order.
  Q_INVOKABLE QStringList patients() const;
  Q_INVOKABLE QString nameForPatient(const QString& patientKey) const;
  Q_INVOKABLE QStringList studiesForPatient(const QString& patientKey) const;
  Q_INVOKABLE QStringList seriesForStudy(const QString& studyInstanceUID) const;
  Q_INVOKABLE QStringList instancesForSeries(const QString& seriesInstanceUID) const;
  Q_INVOKABLE QStringList filesForSeries(const QString& seriesInstanceUID) const;
  Q_INVOKABLE QString fileForInstance(const QString& sopInstanceUID) const;
  /// The files of those of \a sopInstanceUIDs the database holds, by SOP
  /// instance UID (a few queries for many instances).
  QHash<QString, QString> filesForInstances(const QStringList& sopInstanceUIDs) const;
  Q_INVOKABLE QString instanceForFile(const QString& fileName) const;
  Q_INVOKABLE QString seriesForFile(const QString& fileName) const;
  Q_INVOKABLE QString studyForSeries(const QString& seriesInstanceUID) const;
  Q_INVOKABLE QString patientForStudy(const QString& studyInstanceUID) const;
  Q_INVOKABLE QStringList allFiles() const;

  /// A column of a patient, study or series row ("PatientsName",
  /// "StudyDescription", "Modality", ...; see the table description above).
  /// Empty for an unknown column or row.
  Q_INVOKABLE QString fieldForPatient(const QString& field, const QString& patientKey) const;
  Q_INVOKABLE QString fieldForStudy(const QString& field, const QString& studyInstanceUID) const;
  Q_INVOKABLE QString fieldForSeries(const QString& field, const QString& seriesInstanceUID) const;
  /// The columns of a table ("Patients", "Studies", "Series", "Images").
  Q_INVOKABLE QStringList fieldsOfTable(const QString& table) const;

  /// The value of the attribute \a tag ("gggg,eeee", hexadecimal) of a
  /// file, read from the file (multiple values separated by "\", texts in
  /// UTF-8 whatever character set the file uses); empty when
  /// the file does not read or has no such attribute.
  Q_INVOKABLE static QString fileValue(const QString& fileName, const QString& tag);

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
