#include "ctkDICOMDatabase.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

class ctkDICOMDatabasePrivate
{
public:
  QSqlDatabase Database;
  QString DatabaseFileName;
  QString ConnectionName;
  QString LastError;

  bool exec(QSqlQuery& query)
  {
    if (!query.exec())
    {
      this->LastError = query.lastError().text();
      qWarning() << "ctkDICOMDatabase: query failed:" << this->LastError;
      return false;
    }
    return true;
  }
  bool execStatement(const QString& statement)
  {
    QSqlQuery query(this->Database);
    query.prepare(statement);
    return this->exec(query);
  }
  QStringList column(const QString& statement, const QVariantList& values) const
  {
    QStringList result;
    if (!this->Database.isOpen())
    {
      return result;
    }
    QSqlQuery query(this->Database);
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
  bool hasSchema() const
  {
    return this->Database.tables().contains("Images");
  }
};

ctkDICOMDatabase::ctkDICOMDatabase(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkDICOMDatabasePrivate)
{
}

ctkDICOMDatabase::~ctkDICOMDatabase()
{
  this->closeDatabase();
}

bool ctkDICOMDatabase::openDatabase(const QString& databaseFile, const QString& connectionName)
{
  Q_D(ctkDICOMDatabase);
  this->closeDatabase();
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
  d->ConnectionName = connectionName.isEmpty() ? QUuid::createUuid().toString() : connectionName;
  d->Database = QSqlDatabase::addDatabase("QSQLITE", d->ConnectionName);
  d->Database.setDatabaseName(databaseFile);
  if (!d->Database.open())
  {
    d->LastError = d->Database.lastError().text();
    qWarning() << "ctkDICOMDatabase::openDatabase failed:" << d->LastError;
    d->Database = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->ConnectionName);
    d->ConnectionName.clear();
    return false;
  }
  d->DatabaseFileName = databaseFile;
  d->execStatement("PRAGMA foreign_keys = ON");
  if (!d->hasSchema() && !this->initializeDatabase())
  {
    this->closeDatabase();
    return false;
  }
  emit this->opened();
  return true;
}

void ctkDICOMDatabase::closeDatabase()
{
  Q_D(ctkDICOMDatabase);
  if (d->ConnectionName.isEmpty())
  {
    return;
  }
  const bool wasOpen = d->Database.isOpen();
  d->Database.close();
  d->Database = QSqlDatabase();
  QSqlDatabase::removeDatabase(d->ConnectionName);
  d->ConnectionName.clear();
  d->DatabaseFileName.clear();
  if (wasOpen)
  {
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

QString ctkDICOMDatabase::lastError() const
{
  Q_D(const ctkDICOMDatabase);
  return d->LastError;
}

const QSqlDatabase& ctkDICOMDatabase::database() const
{
  Q_D(const ctkDICOMDatabase);
  return d->Database;
}

bool ctkDICOMDatabase::initializeDatabase()
{
  Q_D(ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    d->LastError = "database not open";
    return false;
  }
  const QStringList statements = {
    "DROP TABLE IF EXISTS Images",
    "DROP TABLE IF EXISTS Series",
    "DROP TABLE IF EXISTS Studies",
    "DROP TABLE IF EXISTS Patients",
    "CREATE TABLE Patients (UID INTEGER PRIMARY KEY AUTOINCREMENT, PatientID TEXT NOT NULL, "
    "PatientsName TEXT, UNIQUE (PatientID, PatientsName))",
    "CREATE TABLE Studies (StudyInstanceUID TEXT PRIMARY KEY, PatientsUID INTEGER NOT NULL "
    "REFERENCES Patients(UID))",
    "CREATE TABLE Series (SeriesInstanceUID TEXT PRIMARY KEY, StudyInstanceUID TEXT NOT NULL "
    "REFERENCES Studies(StudyInstanceUID))",
    "CREATE TABLE Images (SOPInstanceUID TEXT PRIMARY KEY, Filename TEXT NOT NULL, SeriesInstanceUID TEXT "
    "NOT NULL REFERENCES Series(SeriesInstanceUID), InsertTimestamp TEXT)",
  };
  d->Database.transaction();
  for (const QString& statement : statements)
  {
    if (!d->execStatement(statement))
    {
      d->Database.rollback();
      return false;
    }
  }
  d->Database.commit();
  emit this->databaseChanged();
  return true;
}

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
  if (patientID.isEmpty() || studyInstanceUID.isEmpty() || seriesInstanceUID.isEmpty()
    || sopInstanceUID.isEmpty() || filePath.isEmpty())
  {
    d->LastError = "missing identifier or file";
    qWarning() << "ctkDICOMDatabase::insertInstance failed:" << d->LastError;
    return false;
  }
  d->Database.transaction();
  QSqlQuery query(d->Database);
  query.prepare("INSERT OR IGNORE INTO Patients (PatientID, PatientsName) VALUES (?, ?)");
  query.addBindValue(patientID);
  query.addBindValue(patientName);
  bool ok = d->exec(query);
  QString patientKey;
  if (ok)
  {
    query.prepare("SELECT UID FROM Patients WHERE PatientID = ? AND PatientsName = ?");
    query.addBindValue(patientID);
    query.addBindValue(patientName);
    ok = d->exec(query) && query.next();
    if (ok)
    {
      patientKey = query.value(0).toString();
    }
  }
  if (ok)
  {
    query.prepare("INSERT OR IGNORE INTO Studies (StudyInstanceUID, PatientsUID) VALUES (?, ?)");
    query.addBindValue(studyInstanceUID);
    query.addBindValue(patientKey);
    ok = d->exec(query);
  }
  if (ok)
  {
    query.prepare("INSERT OR IGNORE INTO Series (SeriesInstanceUID, StudyInstanceUID) VALUES (?, ?)");
    query.addBindValue(seriesInstanceUID);
    query.addBindValue(studyInstanceUID);
    ok = d->exec(query);
  }
  if (ok)
  {
    query.prepare("INSERT OR REPLACE INTO Images (SOPInstanceUID, Filename, SeriesInstanceUID, InsertTimestamp) "
                  "VALUES (?, ?, ?, datetime('now'))");
    query.addBindValue(sopInstanceUID);
    query.addBindValue(filePath);
    query.addBindValue(seriesInstanceUID);
    ok = d->exec(query);
  }
  if (!ok)
  {
    d->Database.rollback();
    return false;
  }
  d->Database.commit();
  emit this->databaseChanged();
  return true;
}

bool ctkDICOMDatabase::removeSeries(const QString& seriesInstanceUID)
{
  Q_D(ctkDICOMDatabase);
  if (!d->Database.isOpen())
  {
    d->LastError = "database not open";
    return false;
  }
  d->Database.transaction();
  QSqlQuery query(d->Database);
  query.prepare("DELETE FROM Images WHERE SeriesInstanceUID = ?");
  query.addBindValue(seriesInstanceUID);
  bool ok = d->exec(query);
  if (ok)
  {
    query.prepare("DELETE FROM Series WHERE SeriesInstanceUID = ?");
    query.addBindValue(seriesInstanceUID);
    ok = d->exec(query);
  }
  ok = ok && d->execStatement("DELETE FROM Studies WHERE StudyInstanceUID NOT IN "
                              "(SELECT DISTINCT StudyInstanceUID FROM Series)");
  ok = ok && d->execStatement("DELETE FROM Patients WHERE UID NOT IN (SELECT DISTINCT PatientsUID FROM Studies)");
  if (!ok)
  {
    d->Database.rollback();
    return false;
  }
  d->Database.commit();
  emit this->databaseChanged();
  return true;
}

QStringList ctkDICOMDatabase::patients() const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT UID FROM Patients ORDER BY UID", {});
}

QString ctkDICOMDatabase::nameForPatient(const QString& patientKey) const
{
  Q_D(const ctkDICOMDatabase);
  const QStringList names = d->column("SELECT PatientsName FROM Patients WHERE UID = ?", { patientKey });
  return names.value(0);
}

QStringList ctkDICOMDatabase::studiesForPatient(const QString& patientKey) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column("SELECT StudyInstanceUID FROM Studies WHERE PatientsUID = ? ORDER BY rowid", { patientKey });
}

QStringList ctkDICOMDatabase::seriesForStudy(const QString& studyInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column(
    "SELECT SeriesInstanceUID FROM Series WHERE StudyInstanceUID = ? ORDER BY rowid", { studyInstanceUID });
}

QStringList ctkDICOMDatabase::instancesForSeries(const QString& seriesInstanceUID) const
{
  Q_D(const ctkDICOMDatabase);
  return d->column(
    "SELECT SOPInstanceUID FROM Images WHERE SeriesInstanceUID = ? ORDER BY rowid", { seriesInstanceUID });
}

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
