/*
 * Keeps an SQLite index of DICOM files in four linked tables: Images rows refer to Series, Series
 * to Studies, and Studies to Patients. openDatabase() registers a connection, rebuilds the tables
 * when their schema version differs, clears leftovers of killed imports and then emits opened().
 * Writes run in a transaction, set LastError on failure, and after the commit pass through
 * changed(), which emits databaseChanged() or notes it while a hold is active. Most lookups go
 * through column(), which gives an empty list on failure and leaves LastError alone. The
 * connection belongs to the private object and lasts until closeDatabase().
 */
#include "ctkDICOMDatabase.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dctagkey.h>

#include <tarnelProcessLeftovers.h>

#include <QAtomicInteger>
#include <QDebug>
#include <QDir>
#include <cstring>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace
{
/// Version of the schema below; a database of another version is made anew.
const char* const SchemaVersion = "tarnel-dicom-2";

/// Table columns filled from DICOM keywords: column, keyword.
struct Column
{
  const char* Name;
  // The key under which insert() looks up the value in an instance's map of fields.
  const char* Keyword;
};
// The order here is the binding order: insert() binds these values by position, so they must
// follow the column list of its INSERT INTO Patients statement.
const Column PatientColumns[] = { { "PatientsName", "PatientName" }, { "PatientID", "PatientID" },
  { "PatientsBirthDate", "PatientBirthDate" }, { "PatientsSex", "PatientSex" },
  { "PatientsComments", "PatientComments" } };
// Bound after the study UID and the patient key: 2 + 7 values fill the nine placeholders of INSERT
// INTO Studies. Adding a column means changing that statement and the CREATE TABLE too.
const Column StudyColumns[] = { { "StudyID", "StudyID" }, { "StudyDate", "StudyDate" }, { "StudyTime", "StudyTime" },
  { "AccessionNumber", "AccessionNumber" }, { "InstitutionName", "InstitutionName" },
  { "ReferringPhysician", "ReferringPhysicianName" }, { "StudyDescription", "StudyDescription" } };
// Bound after the series and study UIDs: 2 + 8 values fill the ten placeholders of INSERT INTO
// Series, in this order.
const Column SeriesColumns[] = { { "SeriesNumber", "SeriesNumber" }, { "SeriesDate", "SeriesDate" },
  { "SeriesTime", "SeriesTime" }, { "SeriesDescription", "SeriesDescription" }, { "Modality", "Modality" },
  { "BodyPartExamined", "BodyPartExamined" }, { "Rows", "Rows" }, { "Columns", "Columns" } };

/// What an error of the SQLite driver means for a user of the database:
/// another program holding it, a damaged file, a file that reads but takes
/// no writing, or a file that cannot be read for another reason.
QString describedError(const QString& file, const QSqlError& error)
{
  // The driver's native code is SQLite's result code; its low byte is the
  // primary code (5 busy, 6 locked, 8 read-only, 11 corrupt, 13 full, 26 not
  // a database).
  const int code = error.nativeErrorCode().toInt() & 0xff;
  // SQLite's own message is preferred; the general text of QSqlError stands in when the driver
  // gave none.
  const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  // Extended codes land here too thanks to the mask: 517 (a form of busy) is 2 * 256 + 5, so its
  // low byte is 5.
  if (code == 5 || code == 6)
  {
    return "The DICOM database is in use by another program";
  }
  if (code == 11 || code == 26)
  {
    return QString("The DICOM database %1 is damaged: %2").arg(file, reason);
  }
  if (code == 8 || code == 13)
  {
    // The database reads (it is not damaged): what was to be recorded is not.
    return QString("The DICOM database %1 cannot be written: %2").arg(file, reason);
  }
  // Also reached when the native code is empty or no number, since toInt() then gives 0.
  return QString("The DICOM database %1 cannot be read: %2").arg(file, reason);
}

/// A field's text; a missing one is the empty text (never SQL's NULL).
QString text(const QVariantMap& fields, const char* keyword)
{
  // An absent key gives a null QString, which the driver would bind as NULL. NULL breaks the NOT
  // NULL patient columns, equals nothing in "PatientID = ?", and counts as distinct in the UNIQUE
  // pair, so the patient could not be found again.
  const QString value = fields.value(QLatin1String(keyword)).toString();
  return value.isNull() ? QString("") : value;
}
} // namespace

// The state behind one ctkDICOMDatabase and the statement helpers its methods share. The helpers
// that can set LastError are non-const; the const ones, column() and field(), report a failure in
// the log at most.
class ctkDICOMDatabasePrivate
{
public:
  // A handle on the connection registered under ConnectionName. It must be reset before
  // QSqlDatabase::removeDatabase(), which expects no handle to be left in use.
  QSqlDatabase Database;
  // Set once the file has opened and cleared by closeDatabase(). While it is empty there is no
  // database directory, and so no journal name.
  QString DatabaseFileName;
  /// The file of the last openDatabase(), also when it did not open.
  QString RequestedFileName;
  // Not empty exactly while a connection is registered with QSqlDatabase; closeDatabase() uses it
  // to tell whether there is anything to undo.
  QString ConnectionName;
  // Cleared at the start of openDatabase() but not by other calls that succeed, so it has a
  // meaning only right after a call that failed.
  QString LastError;
  /// Tells the opens of this process apart (a file opened again, a new
  /// in-memory database).
  quint64 OpenSerial = 0;
  /// Holds of databaseChanged, and whether a write came meanwhile.
  int ChangedHolds = 0;
  // Turns any number of writes during a hold into one signal at the last release.
  bool ChangedWhileHeld = false;

  // Called after a commit, so that receivers of the signal read rows that are really recorded.
  void changed(ctkDICOMDatabase* q)
  {
    if (this->ChangedHolds > 0)
    {
      this->ChangedWhileHeld = true;
      return;
    }
    emit q->databaseChanged();
  }

  bool exec(QSqlQuery& query)
  {
    if (!query.exec())
    {
      this->LastError = describedError(this->DatabaseFileName, query.lastError());
      qWarning() << "ctkDICOMDatabase: query failed:" << this->LastError;
      return false;
    }
    return true;
  }
  /// Prepares a statement; false with LastError set when the database
  /// cannot be read to prepare it (held by another program, damaged).
  bool prepare(QSqlQuery& query, const QString& statement)
  {
    if (!query.prepare(statement))
    {
      this->LastError = describedError(this->DatabaseFileName, query.lastError());
      qWarning() << "ctkDICOMDatabase: query failed:" << this->LastError;
      return false;
    }
    return true;
  }
  // Runs one statement with its values bound by position: there must be one value for each "?", in
  // the same order. It joins whatever transaction is open on the connection and neither starts nor
  // ends one.
  bool execStatement(const QString& statement, const QVariantList& values = QVariantList())
  {
    QSqlQuery query(this->Database);
    if (!this->prepare(query, statement))
    {
      return false;
    }
    for (const QVariant& value : values)
    {
      query.addBindValue(value);
    }
    return this->exec(query);
  }
  // Gives the first column of the rows as texts. A closed database, a failed query and a query
  // without rows all give an empty list, on which the callers' value(0) yields a null string.
  QStringList column(const QString& statement, const QVariantList& values) const
  {
    QStringList result;
    if (!this->Database.isOpen())
    {
      return result;
    }
    QSqlQuery query(this->Database);
    // Rows are read once from first to last, so Qt need not cache those already passed.
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant& value : values)
    {
      query.addBindValue(value);
    }
    if (!query.exec())
    {
      qWarning() << "ctkDICOMDatabase: query failed:" << query.lastError().text();
      return result;
    }
    while (query.next())
    {
      result << query.value(0).toString();
    }
    return result;
  }
  /// The schema version the database holds: empty for a database without
  /// tables (a new file), "?" for tables without a version. False with
  /// LastError set when the file cannot be read (held by another program,
  /// damaged, unreadable): such a database is never taken for an empty one.
  bool readSchemaVersion(QString& version)
  {
    QSqlQuery tables(this->Database);
    tables.setForwardOnly(true);
    if (!this->prepare(tables, "SELECT name FROM sqlite_master WHERE type = 'table'") || !this->exec(tables))
    {
      return false;
    }
    QStringList names;
    while (tables.next())
    {
      names << tables.value(0).toString();
    }
    // next() returns false at the end of the rows and also on an error. Without this check a list
    // broken off by an error could pass for a database without tables, and openDatabase() would
    // make the schema anew over existing data.
    if (tables.lastError().isValid())
    {
      this->LastError = describedError(this->DatabaseFileName, tables.lastError());
      return false;
    }
    tables.finish();
    version.clear();
    // The empty version differs from SchemaVersion, so openDatabase() creates the tables, but
    // without its warning about an index of another version.
    if (names.isEmpty())
    {
      return true;
    }
    // "?" equals no schema version, so such a file is rebuilt, with the warning.
    if (!names.contains("SchemaInfo"))
    {
      version = "?";
      return true;
    }
    QSqlQuery query(this->Database);
    query.setForwardOnly(true);
    if (!this->prepare(query, "SELECT Version FROM SchemaInfo") || !this->exec(query))
    {
      return false;
    }
    // A SchemaInfo table without a row counts as having no version.
    version = query.next() ? query.value(0).toString() : QString("?");
    // As for the table names, an error while stepping must not be taken for a missing row.
    if (query.lastError().isValid())
    {
      this->LastError = describedError(this->DatabaseFileName, query.lastError());
      return false;
    }
    return true;
  }
  /// A field of one row, when \a field is a column of \a table.
  QString field(const QString& table, const QString& keyColumn, const QString& field, const QString& key) const
  {
    // Column names cannot be bound as values, so field becomes part of the statement and must
    // first be found in the table's record. table and keyColumn go in unchecked: they have to be
    // literals, as in the three callers. An unknown field and an unknown key both give a null
    // string.
    if (!this->Database.isOpen() || !this->Database.record(table).contains(field) || field.contains('"'))
    {
      return QString();
    }
    // The column name is one of the table's own (checked above), quoted as
    // an identifier; the key is bound.
    return this->column(QString("SELECT \"%1\" FROM %2 WHERE %3 = ?").arg(field, table, keyColumn), { key }).value(0);
  }
  // Studies go first, because a patient counts as empty only once its last study row is gone:
  // removing the one series of a patient's one study clears the study, then the patient. It is
  // meant to run inside the caller's transaction.
  bool removeEmptyStudiesAndPatients()
  {
    return this->execStatement("DELETE FROM Studies WHERE StudyInstanceUID NOT IN "
                               "(SELECT DISTINCT StudyInstanceUID FROM Series)") &&
           this->execStatement("DELETE FROM Patients WHERE UID NOT IN (SELECT DISTINCT PatientsUID FROM Studies)");
  }
  // Records the instances, parents before children as the foreign keys demand. It neither begins
  // nor ends a transaction: the caller must have begun one, and must roll back when this returns
  // false, since rows of earlier instances may already be written.
  bool insert(const QList<QVariantMap>& instances);
  /// Runs the statements of \a work in one transaction: all or none.
  bool inTransaction(ctkDICOMDatabase* q, const std::function<bool()>& work)
  {
    if (!this->Database.isOpen())
    {
      this->LastError = "database not open";
      return false;
    }
    this->Database.transaction();
    // The commit is tried only when work succeeded. A commit refused because the database is busy
    // leaves the transaction open, so the rollback is needed in that case as well.
    if (!work() || !this->commit())
    {
      this->Database.rollback();
      return false;
    }
    this->changed(q);
    return true;
  }
  /// Commits the open transaction; false with LastError set when the
  /// database takes none of it (another program reads it, a full disk).
  bool commit()
  {
    // As a statement of its own: the driver's commit() gives its failure
    // without SQLite's code, which tells what the failure means.
    QSqlQuery query(this->Database);
    if (query.exec("COMMIT"))
    {
      return true;
    }
    this->LastError = describedError(this->DatabaseFileName, query.lastError());
    qWarning() << "ctkDICOMDatabase: commit failed:" << this->LastError;
    return false;
  }
};

//-----------------------------------------------------------------------------
bool ctkDICOMDatabasePrivate::insert(const QList<QVariantMap>& instances)
{
  // The statements are prepared once and run again for the instances of the batch; after each
  // exec() addBindValue() starts again at the first placeholder.
  QSqlQuery insertPatient(this->Database);
  // A patient already recorded with the same ID and name is left as it is, so the attributes
  // recorded first are kept.
  if (!this->prepare(insertPatient,
        "INSERT OR IGNORE INTO Patients (PatientsName, PatientID, PatientsBirthDate, PatientsSex, "
        "PatientsComments, InsertTimestamp) VALUES (?, ?, ?, ?, ?, datetime('now'))"))
  {
    return false;
  }
  // The key is read back by query because an ignored insert produces no new row whose id could be
  // asked for.
  QSqlQuery selectPatient(this->Database);
  if (!this->prepare(selectPatient, "SELECT UID FROM Patients WHERE PatientID = ? AND PatientsName = ?"))
  {
    return false;
  }
  QSqlQuery insertStudy(this->Database);
  // A study UID that is already there keeps its row, including its patient and its description.
  if (!this->prepare(insertStudy,
        "INSERT OR IGNORE INTO Studies (StudyInstanceUID, PatientsUID, StudyID, StudyDate, StudyTime, "
        "AccessionNumber, InstitutionName, ReferringPhysician, StudyDescription, InsertTimestamp) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, datetime('now'))"))
  {
    return false;
  }
  QSqlQuery insertSeries(this->Database);
  if (!this->prepare(insertSeries,
        "INSERT OR IGNORE INTO Series (SeriesInstanceUID, StudyInstanceUID, SeriesNumber, SeriesDate, "
        "SeriesTime, SeriesDescription, Modality, BodyPartExamined, Rows, Columns, InsertTimestamp) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, datetime('now'))"))
  {
    return false;
  }
  QSqlQuery insertImage(this->Database);
  // Unlike the parents, an image recorded again replaces its old row. The new row gets a new
  // rowid, so the image moves to the end of the lists ordered by rowid.
  if (!this->prepare(insertImage,
        "INSERT OR REPLACE INTO Images (SOPInstanceUID, Filename, SeriesInstanceUID, InstanceNumber, "
        "InsertTimestamp) VALUES (?, ?, ?, ?, datetime('now'))"))
  {
    return false;
  }

  // What this batch has already handled. For 300 images of one new series, the patient, study and
  // series inserts run once each and only the image insert runs 300 times.
  QHash<QString, QVariant> patientKeys;
  QSet<QString> studies;
  QSet<QString> series;
  for (const QVariantMap& fields : instances)
  {
    const QString patientID = text(fields, "PatientID");
    const QString patientName = text(fields, "PatientName");
    const QString studyUID = text(fields, "StudyInstanceUID");
    const QString seriesUID = text(fields, "SeriesInstanceUID");
    const QString sopUID = text(fields, "SOPInstanceUID");
    const QString fileName = text(fields, "Filename");
    // One incomplete instance fails the whole batch, as the caller then rolls back. An empty
    // patient ID or name is accepted here.
    if (studyUID.isEmpty() || seriesUID.isEmpty() || sopUID.isEmpty() || fileName.isEmpty())
    {
      this->LastError = "missing identifier or file";
      return false;
    }
    // The null character keeps the two parts apart: without it, ID "AB" with name "C" and ID "A"
    // with name "BC" would share one key.
    const QString patient = patientID + QChar(0) + patientName;
    QVariant patientKey = patientKeys.value(patient);
    // An invalid QVariant means that the patient has not been met in this batch yet.
    if (!patientKey.isValid())
    {
      for (const Column& column : PatientColumns)
      {
        insertPatient.addBindValue(text(fields, column.Keyword));
      }
      selectPatient.addBindValue(patientID);
      selectPatient.addBindValue(patientName);
      // The insert must run first: the select then finds the row whether it was just made or was
      // there before.
      if (!this->exec(insertPatient) || !this->exec(selectPatient))
      {
        return false;
      }
      if (!selectPatient.next())
      {
        this->LastError = "the patient row was not recorded";
        return false;
      }
      patientKey = selectPatient.value(0);
      // Ends the SELECT after its one row, so that it is not still pending when the transaction is
      // committed.
      selectPatient.finish();
      patientKeys.insert(patient, patientKey);
    }
    if (!studies.contains(studyUID))
    {
      insertStudy.addBindValue(studyUID);
      insertStudy.addBindValue(patientKey);
      for (const Column& column : StudyColumns)
      {
        insertStudy.addBindValue(text(fields, column.Keyword));
      }
      if (!this->exec(insertStudy))
      {
        return false;
      }
      studies.insert(studyUID);
    }
    if (!series.contains(seriesUID))
    {
      insertSeries.addBindValue(seriesUID);
      insertSeries.addBindValue(studyUID);
      for (const Column& column : SeriesColumns)
      {
        insertSeries.addBindValue(text(fields, column.Keyword));
      }
      if (!this->exec(insertSeries))
      {
        return false;
      }
      series.insert(seriesUID);
    }
    // Bound in the order of the statement's columns, where the file name stands before the series
    // UID.
    insertImage.addBindValue(sopUID);
    insertImage.addBindValue(fileName);
    insertImage.addBindValue(seriesUID);
    insertImage.addBindValue(text(fields, "InstanceNumber"));
    if (!this->exec(insertImage))
    {
      return false;
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
ctkDICOMDatabase::ctkDICOMDatabase(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkDICOMDatabasePrivate)
{
}

// Emits closed() when a database is still open, so receivers may be called while the object is
// being destroyed.
ctkDICOMDatabase::~ctkDICOMDatabase()
{
  this->closeDatabase();
}

// Closes the current database before anything else, so a failed call leaves no database open, not
// even the former one. Returns true only once the schema has the expected version.
bool ctkDICOMDatabase::openDatabase(const QString& databaseFile, const QString& connectionName)
{
  Q_D(ctkDICOMDatabase);
  this->closeDatabase();
  // openDatabaseAgain() passes this very string by reference, so closeDatabase() must not clear
  // it.
  d->RequestedFileName = databaseFile;
  d->LastError.clear();
  if (databaseFile.isEmpty())
  {
    d->LastError = "empty database file name";
    return false;
  }
  if (!QSqlDatabase::isDriverAvailable("QSQLITE"))
  {
    d->LastError = "the SQLite driver of QtSql is not available";
    qWarning() << "ctkDICOMDatabase::openDatabase failed:" << d->LastError;
    return false;
  }
  // addDatabase() replaces a connection of the same name, so without a given name a unique one is
  // made up to keep several databases apart.
  d->ConnectionName = connectionName.isEmpty() ? QUuid::createUuid().toString() : connectionName;
  d->Database = QSqlDatabase::addDatabase("QSQLITE", d->ConnectionName);
  d->Database.setDatabaseName(databaseFile);
  // Must be found out before open(), because SQLite may create the missing file.
  const bool isNew = databaseFile != ":memory:" && !QFileInfo::exists(databaseFile);
  if (!d->Database.open())
  {
    d->LastError = describedError(databaseFile, d->Database.lastError());
    if (isNew)
    {
      // A database to be made: its folder tells why it cannot be.
      const QFileInfo folder(QFileInfo(databaseFile).absolutePath());
      // The folder is examined in order: missing, then not writable, and only if neither holds is
      // the driver's own message used.
      const QString reason = !folder.isDir()        ? QString("its folder %1 does not exist").arg(folder.filePath())
                             : !folder.isWritable() ? QString("its folder %1 cannot be written").arg(folder.filePath())
                                                    : d->Database.lastError().databaseText();
      d->LastError = QString("The DICOM database %1 cannot be created: %2").arg(databaseFile, reason);
    }
    qWarning() << "ctkDICOMDatabase::openDatabase failed:" << d->LastError;
    // The handle is dropped before the connection is removed, and the name is cleared so that a
    // later closeDatabase() finds nothing to do.
    d->Database = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->ConnectionName);
    d->ConnectionName.clear();
    return false;
  }
  d->DatabaseFileName = databaseFile;
  // Counts the successful opens of all objects in this process; contentsStamp() uses the number to
  // tell two opens of one file apart.
  static QAtomicInteger<quint64> opens;
  d->OpenSerial = ++opens;
  // SQLite checks REFERENCES only on connections where this is set, and ignores the setting inside
  // a transaction, so it comes before any work on the tables.
  d->execStatement("PRAGMA foreign_keys = ON");
  // Only a schema that was read and is of another version is made anew; a
  // database that cannot be read is left as it is, to be opened again.
  QString version;
  if (!d->readSchemaVersion(version))
  {
    // Kept aside because closeDatabase() emits closed(), and a receiver may call back into this
    // object and change LastError.
    const QString reason = d->LastError;
    qWarning() << "ctkDICOMDatabase::openDatabase failed:" << reason;
    this->closeDatabase();
    d->LastError = reason;
    return false;
  }
  // True for a new file (empty version), for tables without a version ("?") and for any other
  // version text. The rebuild drops the index rows; the DICOM files themselves are not touched.
  if (version != SchemaVersion)
  {
    if (!version.isEmpty())
    {
      qWarning() << "ctkDICOMDatabase::openDatabase:" << databaseFile
                 << "holds an index of another version; it is made anew (import the files again)";
    }
    // On success this emits databaseChanged() before opened() is emitted, unless the signal is
    // held.
    if (!this->initializeDatabase())
    {
      const QString reason = d->LastError;
      this->closeDatabase();
      d->LastError = reason;
      return false;
    }
  }
  // What imports killed before left in the store goes now, also when the
  // user only browses (no import would remove it).
  this->removeLeftoversOfKilledImports();
  emit this->opened();
  return true;
}

namespace
{
/// The journal files are named "<prefix><importer>-<process mark><suffix>".
const char* const ImportJournalPrefix = ".import-";
// The prefix begins with a dot, which hides the file on Unix; the search for journals therefore
// asks for hidden files too.
const char* const ImportJournalSuffix = ".pending";
/// Longer lines are no lines of a journal (two paths).
const qint64 MaximumJournalLine = 1 << 16;
} // namespace

// Gives "<folder>/dicom/.import-<importer>-<mark>.pending", or an empty string when no file
// database is open. The importer name must not contain "-": removeLeftoversOfKilledImports() takes
// everything after the first "-" as the process mark.
QString ctkDICOMDatabase::importJournalFileName(const QString& importer) const
{
  const QString folder = this->databaseDirectory();
  if (folder.isEmpty())
  {
    return QString();
  }
  return QString("%1/dicom/%2%3-%4%5")
    .arg(folder, ImportJournalPrefix, importer, QString::fromStdString(tarnel::ProcessMark()), ImportJournalSuffix);
}

// Goes through the journals of ended processes, deletes the files they list that lie in the store
// and are not in the index, then deletes the journals. Returns the number of listed files deleted,
// without the journals.
int ctkDICOMDatabase::removeLeftoversOfKilledImports()
{
  const QString folder = this->databaseDirectory();
  if (folder.isEmpty() || !this->isOpen())
  {
    return 0;
  }
  const QDir store(folder + "/dicom");
  // The store as it really is: a path is inside it only when its real path
  // (links resolved) is.
  const QString realStore = QFileInfo(store.absolutePath()).canonicalFilePath();
  // canonicalFilePath() is empty for a path that does not exist.
  if (realStore.isEmpty())
  {
    return 0; // no store yet
  }
  // Journals that are files of their own: links and FIFOs are left alone.
  const QStringList journals = store.entryList(QStringList{ QString(ImportJournalPrefix) + "*" + ImportJournalSuffix },
    QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  // Filled at the first journal that is to be worked through, because it takes a query and a path
  // lookup for each recorded file; an open without such journals is spared that.
  QSet<QString> recorded;
  bool recordedRead = false;
  int removed = 0;
  for (const QString& name : journals)
  {
    // Only the journals of ended processes of this host: those of running
    // imports, of other hosts sharing the store, and others are left alone.
    const QString marked = name.mid(int(std::strlen(ImportJournalPrefix)));
    // section('-', 1) keeps all after the first "-", so the mark may itself contain dashes:
    // "x-12-34.pending" gives "12-34.pending", and cutting the 8 characters of the suffix leaves
    // "12-34".
    const QString mark = marked.section('-', 1).chopped(int(std::strlen(ImportJournalSuffix)));
    if (!tarnel::IsMarkOfEndedProcess(mark.toStdString()))
    {
      continue;
    }
    QFile journal(store.filePath(name));
    // A journal that cannot be read stays in place and is met again at the next open.
    if (!journal.open(QIODevice::ReadOnly))
    {
      continue;
    }
    if (!recordedRead)
    {
      // The files the database names, as named and as they really are.
      for (const QString& file : this->allFiles())
      {
        recorded.insert(file);
        recorded.insert(QDir::cleanPath(file));
        const QString real = QFileInfo(file).canonicalFilePath();
        if (!real.isEmpty())
        {
          recorded.insert(real);
        }
      }
      recordedRead = true;
    }
    while (!journal.atEnd())
    {
      const QByteArray line = journal.readLine(MaximumJournalLine);
      // A path cut short can be the name of another file, as "/s/dicom/a1" is of "/s/dicom/a12",
      // so a line without its end must not be acted on.
      if (!line.endsWith('\n'))
      {
        continue; // a line cut short (or too long): not what an import wrote
      }
      // A path that contains a tab gives more than two parts, so its line is passed over.
      const QStringList paths = QString::fromUtf8(line.chopped(1)).split('\t');
      if (paths.size() != 2)
      {
        continue; // each line names the written file and its place
      }
      for (const QString& listed : paths)
      {
        const QFileInfo info(listed);
        // A relative path would depend on the working directory. Entries that no longer exist fail
        // isFile(), so a journal can be worked through a second time.
        if (listed.isEmpty() || !info.isAbsolute() || info.isSymLink() || !info.isFile())
        {
          continue;
        }
        const QString real = info.canonicalFilePath();
        // The added slash makes this a test for the folder itself: "/data/dicom" must not take in
        // "/data/dicom-old/a".
        if (real.isEmpty() || !real.startsWith(realStore + "/"))
        {
          continue; // only files of this store
        }
        // The index may spell the path differently from the journal, so the name as listed,
        // cleaned and resolved is compared with the same three forms of the recorded files.
        if (recorded.contains(listed) || recorded.contains(QDir::cleanPath(listed)) || recorded.contains(real))
        {
          continue; // a file the database lists stays
        }
        if (QFile::remove(real))
        {
          ++removed;
        }
      }
    }
    // The journal goes last: if this process ends earlier, the journal is still there for the next
    // open to finish the work.
    journal.close();
    journal.remove();
  }
  if (removed > 0)
  {
    qInfo().noquote() << "ctkDICOMDatabase: removed" << removed << "file(s) that killed imports left in" << realStore;
  }
  return removed;
}

// Tries the last requested file again, for instance after it was in use by another program. No
// connection name is passed on, so the new connection gets a made-up one.
bool ctkDICOMDatabase::openDatabaseAgain()
{
  Q_D(ctkDICOMDatabase);
  if (d->RequestedFileName.isEmpty())
  {
    d->LastError = "no database was opened before";
    return false;
  }
  return this->openDatabase(d->RequestedFileName);
}

// Unlike databaseFilename(), this still gives the name after a failed open or a close.
QString ctkDICOMDatabase::requestedDatabaseFilename() const
{
  Q_D(const ctkDICOMDatabase);
  return d->RequestedFileName;
}

// Does nothing when no connection is registered, so it may be called repeatedly. RequestedFileName
// and LastError are left as they are.
void ctkDICOMDatabase::closeDatabase()
{
  Q_D(ctkDICOMDatabase);
  if (d->ConnectionName.isEmpty())
  {
    return;
  }
  // Asked before close(), since afterwards the handle can no longer tell.
  const bool wasOpen = d->Database.isOpen();
  d->Database.close();
  d->Database = QSqlDatabase();
  QSqlDatabase::removeDatabase(d->ConnectionName);
  d->ConnectionName.clear();
  d->DatabaseFileName.clear();
  if (wasOpen)
  {
    // Emitted last, when isOpen() is already false and the file name is empty, so a receiver may
    // open a database again.
    emit this->closed();
  }
}

bool ctkDICOMDatabase::isOpen() const
{
  Q_D(const ctkDICOMDatabase);
  return d->Database.isOpen();
}

QString ctkDICOMDatabase::databaseFilename() const
{
  Q_D(const ctkDICOMDatabase);
  return d->DatabaseFileName;
}

// Empty for a closed or in-memory database, which has no folder; "/data/index.sql" gives "/data".
// The journal functions rely on the empty result to do nothing.
QString ctkDICOMDatabase::databaseDirectory() const
{
  Q_D(const ctkDICOMDatabase);
  if (d->DatabaseFileName.isEmpty() || d->DatabaseFileName == ":memory:")
  {
    return QString();
  }
  return QFileInfo(d->DatabaseFileName).absolutePath();
}

QString ctkDICOMDatabase::lastError() const
{
  Q_D(const ctkDICOMDatabase);
  return d->LastError;
}

// The reference follows the current connection. Copies of it and queries made on it should be gone
// before closeDatabase(), which removes the connection.
const QSqlDatabase& ctkDICOMDatabase::database() const
{
  Q_D(const ctkDICOMDatabase);
  return d->Database;
}

// Drops all tables and creates them empty, also when the schema was up to date: whatever was
// indexed is lost and has to be imported again.
bool ctkDICOMDatabase::initializeDatabase()
{
  Q_D(ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    d->LastError = "database not open";
    return false;
  }
  // With foreign keys enforced, the order matters: tables are dropped children first and created
  // parents first. AUTOINCREMENT keeps the key of a removed patient from being given to a new one,
  // so an old key cannot come to mean another patient. The indexes serve the lookups by parent and
  // by file name.
  const QStringList statements = {
    "DROP TABLE IF EXISTS Images",
    "DROP TABLE IF EXISTS Series",
    "DROP TABLE IF EXISTS Studies",
    "DROP TABLE IF EXISTS Patients",
    "DROP TABLE IF EXISTS SchemaInfo",
    "CREATE TABLE SchemaInfo (Version TEXT NOT NULL)",
    "CREATE TABLE Patients (UID INTEGER PRIMARY KEY AUTOINCREMENT, PatientsName TEXT NOT NULL DEFAULT '', "
    "PatientID TEXT NOT NULL DEFAULT '', PatientsBirthDate TEXT, PatientsSex TEXT, PatientsComments TEXT, "
    "InsertTimestamp TEXT, UNIQUE (PatientID, PatientsName))",
    "CREATE TABLE Studies (StudyInstanceUID TEXT PRIMARY KEY, PatientsUID INTEGER NOT NULL "
    "REFERENCES Patients(UID), StudyID TEXT, StudyDate TEXT, StudyTime TEXT, AccessionNumber TEXT, "
    "InstitutionName TEXT, ReferringPhysician TEXT, StudyDescription TEXT, InsertTimestamp TEXT)",
    "CREATE TABLE Series (SeriesInstanceUID TEXT PRIMARY KEY, StudyInstanceUID TEXT NOT NULL "
    "REFERENCES Studies(StudyInstanceUID), SeriesNumber TEXT, SeriesDate TEXT, SeriesTime TEXT, "
    "SeriesDescription TEXT, Modality TEXT, BodyPartExamined TEXT, Rows TEXT, Columns TEXT, InsertTimestamp TEXT)",
    "CREATE TABLE Images (SOPInstanceUID TEXT PRIMARY KEY, Filename TEXT NOT NULL, SeriesInstanceUID TEXT "
    "NOT NULL REFERENCES Series(SeriesInstanceUID), InstanceNumber TEXT, InsertTimestamp TEXT)",
    "CREATE INDEX ImagesSeries ON Images (SeriesInstanceUID)",
    "CREATE INDEX ImagesFilename ON Images (Filename)",
    "CREATE INDEX SeriesStudy ON Series (StudyInstanceUID)",
    "CREATE INDEX StudiesPatient ON Studies (PatientsUID)",
  };
  // SQLite also undoes DROP and CREATE in a rollback, so a failure halfway leaves the former
  // tables in place.
  d->Database.transaction();
  for (const QString& statement : statements)
  {
    if (!d->execStatement(statement))
    {
      d->Database.rollback();
      return false;
    }
  }
  // The version is written in the same transaction as the tables, so a file cannot end up with one
  // and not the other.
  if (!d->execStatement("INSERT INTO SchemaInfo (Version) VALUES (?)", { QString(SchemaVersion) }) || !d->commit())
  {
    d->Database.rollback();
    return false;
  }
  d->changed(this);
  return true;
}

// Holds nest: each call needs its own releaseChangedSignal(), and databaseChanged() stays back
// until the last one.
void ctkDICOMDatabase::holdChangedSignal()
{
  Q_D(ctkDICOMDatabase);
  ++d->ChangedHolds;
}

void ctkDICOMDatabase::releaseChangedSignal()
{
  Q_D(ctkDICOMDatabase);
  // The order of the tests matters: a release without a hold stops at the first and does not take
  // the count below zero. With two holds and a write, the first release leaves 1 and returns; the
  // second reaches 0 and goes on to emit.
  if (d->ChangedHolds == 0 || --d->ChangedHolds > 0 || !d->ChangedWhileHeld)
  {
    return;
  }
  // Reset before the signal, so that a hold and write made by a receiver are noted afresh.
  d->ChangedWhileHeld = false;
  emit this->databaseChanged();
}

// A text to be compared for equality only: equal stamps mean that no write was seen in between. It
// is empty while the database is closed.
QString ctkDICOMDatabase::contentsStamp() const
{
  Q_D(const ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    return QString();
  }
  // total_changes() counts the rows this connection wrote; data_version
  // changes when another connection committed.
  QSqlQuery query(d->Database);
  query.setForwardOnly(true);
  if (!query.exec("SELECT total_changes(), (SELECT data_version FROM pragma_data_version())") || !query.next())
  {
    // No mark to compare: every call gives another one.
    static QAtomicInteger<quint64> unknown;
    // Gives "?1", "?2" and so on, so a caller comparing stamps finds a difference and reads again.
    return QString("?%1").arg(++unknown);
  }
  // The open serial is needed because total_changes() starts at 0 on each connection. The
  // four-argument arg() fills all places at once, so a "%3" inside the file name is not taken for
  // a place.
  return QString("%1|%2|%3|%4")
    .arg(QString::number(d->OpenSerial), d->DatabaseFileName, query.value(0).toString(), query.value(1).toString());
}

// Records one file with its identifiers only. For rows new to the index the other attributes
// become empty texts; existing patient, study and series rows stay unchanged.
bool ctkDICOMDatabase::insertInstance(const QString& patientID, const QString& patientName,
  const QString& studyInstanceUID, const QString& seriesInstanceUID, const QString& sopInstanceUID,
  const QString& filePath)
{
  Q_D(ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    d->LastError = "database not open";
    return false;
  }
  // Stricter than insertInstances(): the patient ID is required here too, while the name may be
  // empty.
  if (patientID.isEmpty() || studyInstanceUID.isEmpty() || seriesInstanceUID.isEmpty() || sopInstanceUID.isEmpty() ||
      filePath.isEmpty())
  {
    d->LastError = "missing identifier or file";
    qWarning() << "ctkDICOMDatabase::insertInstance failed:" << d->LastError;
    return false;
  }
  QVariantMap fields;
  fields["PatientID"] = patientID;
  fields["PatientName"] = patientName;
  fields["StudyInstanceUID"] = studyInstanceUID;
  fields["SeriesInstanceUID"] = seriesInstanceUID;
  fields["SOPInstanceUID"] = sopInstanceUID;
  fields["Filename"] = filePath;
  return this->insertInstances({ fields });
}

bool ctkDICOMDatabase::insertInstances(const QList<QVariantMap>& instances)
{
  // An empty std::function tests as false, so the check before the commit is skipped.
  return this->insertInstances(instances, std::function<bool(QString&)>());
}

// beforeCommit runs once, after all rows are written and before they are committed; when it
// returns false, none of them is recorded. It is not called for an empty list or when writing a
// row failed.
bool ctkDICOMDatabase::insertInstances(const QList<QVariantMap>& instances,
  const std::function<bool(QString& reason)>& beforeCommit)
{
  Q_D(ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    d->LastError = "database not open";
    return false;
  }
  // Nothing to record counts as success: no transaction and no signal.
  if (instances.isEmpty())
  {
    return true;
  }
  d->Database.transaction();
  QString reason;
  if (!d->insert(instances) || (beforeCommit && !beforeCommit(reason)))
  {
    // Only beforeCommit fills reason; after a failed insert() it is empty and LastError keeps the
    // text set there.
    if (!reason.isEmpty())
    {
      d->LastError = reason;
    }
    qWarning() << "ctkDICOMDatabase::insertInstances failed:" << d->LastError;
    d->Database.rollback();
    return false;
  }
  if (!d->commit())
  {
    d->Database.rollback();
    return false;
  }
  d->changed(this);
  return true;
}

// Removes the index rows of a series, and its study and patient if nothing else is left in them;
// the files on disk stay. An unknown UID deletes no series but still counts as success.
bool ctkDICOMDatabase::removeSeries(const QString& seriesInstanceUID)
{
  Q_D(ctkDICOMDatabase);
  // Capturing by reference is fine because inTransaction() runs the function before it returns.
  return d->inTransaction(this, [d, &seriesInstanceUID]() {
    return d->execStatement("DELETE FROM Images WHERE SeriesInstanceUID = ?", { seriesInstanceUID }) &&
           d->execStatement("DELETE FROM Series WHERE SeriesInstanceUID = ?", { seriesInstanceUID }) &&
           d->removeEmptyStudiesAndPatients();
  });
}

// The images are found through the Series rows, so they have to be deleted before those rows are.
bool ctkDICOMDatabase::removeStudy(const QString& studyInstanceUID)
{
  Q_D(ctkDICOMDatabase);
  return d->inTransaction(this, [d, &studyInstanceUID]() {
    return d->execStatement("DELETE FROM Images WHERE SeriesInstanceUID IN "
                            "(SELECT SeriesInstanceUID FROM Series WHERE StudyInstanceUID = ?)",
             { studyInstanceUID }) &&
           d->execStatement("DELETE FROM Series WHERE StudyInstanceUID = ?", { studyInstanceUID }) &&
           d->execStatement("DELETE FROM Studies WHERE StudyInstanceUID = ?", { studyInstanceUID }) &&
           d->removeEmptyStudiesAndPatients();
  });
}

// patientKey is the UID of the Patients row, not the DICOM patient ID. The rows are removed from
// the images upwards, since each step finds its rows through the tables above.
bool ctkDICOMDatabase::removePatient(const QString& patientKey)
{
  Q_D(ctkDICOMDatabase);
  return d->inTransaction(this, [d, &patientKey]() {
    return d->execStatement("DELETE FROM Images WHERE SeriesInstanceUID IN (SELECT SeriesInstanceUID FROM Series "
                            "WHERE StudyInstanceUID IN (SELECT StudyInstanceUID FROM Studies WHERE PatientsUID = ?))",
             { patientKey }) &&
           d->execStatement("DELETE FROM Series WHERE StudyInstanceUID IN "
                            "(SELECT StudyInstanceUID FROM Studies WHERE PatientsUID = ?)",
             { patientKey }) &&
           d->execStatement("DELETE FROM Studies WHERE PatientsUID = ?", { patientKey }) &&
           d->execStatement("DELETE FROM Patients WHERE UID = ?", { patientKey });
  });
}

// These keys are what the other methods expect as patientKey.
QStringList ctkDICOMDatabase::patients() const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT UID FROM Patients ORDER BY UID", {});
}

QString ctkDICOMDatabase::nameForPatient(const QString& patientKey) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT PatientsName FROM Patients WHERE UID = ?", { patientKey }).value(0);
}

// rowid order is the order in which the studies were recorded.
QStringList ctkDICOMDatabase::studiesForPatient(const QString& patientKey) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT StudyInstanceUID FROM Studies WHERE PatientsUID = ? ORDER BY rowid", { patientKey });
}

QStringList ctkDICOMDatabase::seriesForStudy(const QString& studyInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT SeriesInstanceUID FROM Series WHERE StudyInstanceUID = ? ORDER BY rowid",
    { studyInstanceUID });
}

QStringList ctkDICOMDatabase::instancesForSeries(const QString& seriesInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT SOPInstanceUID FROM Images WHERE SeriesInstanceUID = ? ORDER BY rowid",
    { seriesInstanceUID });
}

// Same condition and order as instancesForSeries(), so without a write in between, entries at the
// same position belong to the same image.
QStringList ctkDICOMDatabase::filesForSeries(const QString& seriesInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT Filename FROM Images WHERE SeriesInstanceUID = ? ORDER BY rowid", { seriesInstanceUID });
}

QString ctkDICOMDatabase::fileForInstance(const QString& sopInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT Filename FROM Images WHERE SOPInstanceUID = ?", { sopInstanceUID }).value(0);
}

// UIDs that are not in the index are missing from the result, so callers should test for them
// rather than expect an entry per UID.
QHash<QString, QString> ctkDICOMDatabase::filesForInstances(const QStringList& sopInstanceUIDs) const
{
  Q_D(const ctkDICOMDatabase);
  QHash<QString, QString> files;
  if (!d->Database.isOpen())
  {
    return files;
  }
  // In chunks below SQLite's limit of bound values per statement.
  const int chunk = 500;
  // 1200 UIDs make three queries, of 500, 500 and 200; mid() shortens the last chunk by itself.
  for (int first = 0; first < sopInstanceUIDs.size(); first += chunk)
  {
    const QStringList uids = sopInstanceUIDs.mid(first, chunk);
    QStringList marks;
    QVariantList values;
    for (const QString& uid : uids)
    {
      marks << "?";
      values << uid;
    }
    QSqlQuery query(d->Database);
    query.setForwardOnly(true);
    // Only the question marks are built into the statement, "?,?,?" for three UIDs; the UIDs
    // themselves are bound.
    query.prepare("SELECT SOPInstanceUID, Filename FROM Images WHERE SOPInstanceUID IN (" + marks.join(",") + ")");
    for (const QVariant& value : values)
    {
      query.addBindValue(value);
    }
    if (!query.exec())
    {
      qWarning() << "ctkDICOMDatabase: query failed:" << query.lastError().text();
      // A failed chunk loses only its own entries; the remaining chunks are still looked up.
      continue;
    }
    while (query.next())
    {
      files.insert(query.value(0).toString(), query.value(1).toString());
    }
  }
  return files;
}

// The name must be spelled as it was recorded; paths are not cleaned or resolved here. File names
// are not unique in the table, so with several matches the first row returned counts.
QString ctkDICOMDatabase::instanceForFile(const QString& fileName) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT SOPInstanceUID FROM Images WHERE Filename = ?", { fileName }).value(0);
}

QString ctkDICOMDatabase::seriesForFile(const QString& fileName) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT SeriesInstanceUID FROM Images WHERE Filename = ?", { fileName }).value(0);
}

QString ctkDICOMDatabase::studyForSeries(const QString& seriesInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT StudyInstanceUID FROM Series WHERE SeriesInstanceUID = ?", { seriesInstanceUID }).value(0);
}

// Gives the patient key as text, ready for removePatient(), nameForPatient() and the like.
QString ctkDICOMDatabase::patientForStudy(const QString& studyInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT PatientsUID FROM Studies WHERE StudyInstanceUID = ?", { studyInstanceUID }).value(0);
}

QStringList ctkDICOMDatabase::allFiles() const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT Filename FROM Images ORDER BY rowid", {});
}

// field is a column name of the table, not a DICOM keyword: "PatientsName", not "PatientName".
QString ctkDICOMDatabase::fieldForPatient(const QString& field, const QString& patientKey) const
{
  Q_D(const ctkDICOMDatabase);
  return d->field("Patients", "UID", field, patientKey);
}

// Here too the column name counts: "ReferringPhysician", not "ReferringPhysicianName".
QString ctkDICOMDatabase::fieldForStudy(const QString& field, const QString& studyInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->field("Studies", "StudyInstanceUID", field, studyInstanceUID);
}

QString ctkDICOMDatabase::fieldForSeries(const QString& field, const QString& seriesInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->field("Series", "SeriesInstanceUID", field, seriesInstanceUID);
}

// A closed database and an unknown table both give an empty list.
QStringList ctkDICOMDatabase::fieldsOfTable(const QString& table) const
{
  Q_D(const ctkDICOMDatabase);
  QStringList fields;
  if (!d->Database.isOpen())
  {
    return fields;
  }
  const QSqlRecord record = d->Database.record(table);
  for (int i = 0; i < record.count(); ++i)
  {
    fields << record.fieldName(i);
  }
  return fields;
}

// Reads the value from the file itself, not from the index, so it works for files that were not
// recorded and without an open database. The tag is "group,element" in hexadecimal, such as
// "0010,0020"; a null string means a malformed tag, an unreadable file or an absent element.
QString ctkDICOMDatabase::fileValue(const QString& fileName, const QString& tag)
{
  bool groupOk = false;
  bool elementOk = false;
  const QStringList parts = tag.split(',');
  if (parts.size() != 2)
  {
    return QString();
  }
  // Spaces around the numbers are allowed, but a form such as "(0010,0020)" fails because of its
  // brackets.
  const unsigned int group = parts[0].trimmed().toUInt(&groupOk, 16);
  const unsigned int element = parts[1].trimmed().toUInt(&elementOk, 16);
  // The casts to 16 bits below would cut larger numbers: 10010 would silently become group 0010.
  if (!groupOk || !elementOk || group > 0xffff || element > 0xffff)
  {
    return QString();
  }
  DcmFileFormat file;
  // Transfer syntax and file form are detected, so files without a meta header load too. Values
  // longer than 4096 bytes are not read into memory at this point, which keeps pixel data out.
  if (file.loadFile(QFile::encodeName(fileName).constData(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).bad())
  {
    return QString();
  }
  // Texts are given in UTF-8, as the database records them, whatever
  // character set the file uses (a Latin-1 patient name would not decode).
  file.convertToUTF8();
  const DcmTagKey key(static_cast<Uint16>(group), static_cast<Uint16>(element));
  OFString value;
  // The dataset is asked first; elements of group 0002, such as the transfer syntax, are found in
  // the meta header instead. Several values come as one text, separated by backslashes.
  if (file.getDataset()->findAndGetOFStringArray(key, value).bad() &&
      file.getMetaInfo()->findAndGetOFStringArray(key, value).bad())
  {
    return QString();
  }
  return QString::fromUtf8(value.c_str());
}
