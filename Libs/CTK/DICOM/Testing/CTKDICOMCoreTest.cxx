// Tests of the DICOM database: schema, inserts, queries, removal, a file
// database kept between openings, and values that look like SQL staying data;
// and of the indexer: the sample files of pydicom imported and checked against
// what pydicom itself reads of them, damaged files refused with the others
// kept, files copied into the database's store under their UIDs, UIDs that
// would lead out of the store refused as path parts, texts of other character
// sets recorded in UTF-8; a database that cannot be read (held by another
// program, damaged) left as it is; imports whole per series, also when
// killed or refused; a file with another instance's UIDs refused; a file
// nested too deeply refused.

#include "ctkDICOMTestFiles.h"

#include <ctkDICOMDatabase.h>
#include <ctkDICOMIndexer.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QSignalSpy>
#include <QSqlQuery>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <memory>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class CTKDICOMCoreTest : public QObject
{
  Q_OBJECT
private slots:
  void testOpenInMemory();
  void testInsertAndQuery();
  void testValuesStayData_data();
  void testValuesStayData();
  void testRemoveSeries();
  void testFileDatabase();
  void testContentsStamp();
  void testImportSignalsOnce();
  void testRefusals();

  void testInsertInstances();
  void testFieldNamesAreChecked();
  void testRemoveStudyAndPatient();
  void testIndexSampleFiles();
  void testDamagedFilesRefusedOthersKept();
  void testCopyIntoStore();
  void testUnsafeUIDsAreNoPathParts_data();
  void testUnsafeUIDsAreNoPathParts();
  void testUIDsWithLeadingZerosAreStored();
  void testTagValuesStayText_data();
  void testTagValuesStayText();
  void testOtherCharacterSets();
  void testHiddenFilesAndLinks();

  void testLockedDatabaseIsKept();
  void testDamagedDatabaseIsTold();
  void testDatabaseThatCannotBeMadeIsTold_data();
  void testDatabaseThatCannotBeMadeIsTold();
  void testRefusedWriteIsTold_data();
  void testRefusedWriteIsTold();
  void testRemovalNotCommittedIsTold();
  void testKilledImportLeavesWholeSeries();
  void testRefusedSeriesLeavesNoCopy();
  void testJournalCleanerRemovesOnlyUnlistedStoreFiles_data();
  void testJournalCleanerRemovesOnlyUnlistedStoreFiles();
  void testSameUIDsOfOtherContentRefused_data();
  void testSameUIDsOfOtherContentRefused();
  void testDeeplyNestedFileRefused();
  void testToolkitMessagesAreWarningsOfTheirFile();
};

namespace
{
QMap<QString, QString> instance(const QString& study, const QString& series, const QString& sop)
{
  return { { "PatientName", "Doe^Jane" }, { "PatientID", "P7" }, { "StudyInstanceUID", study },
    { "SeriesInstanceUID", series }, { "SOPInstanceUID", sop }, { "Modality", "CT" }, { "StudyDescription", "Head" },
    { "SeriesDescription", "Axial" } };
}

QString sampleFolder()
{
  return "/usr/lib/python3/dist-packages/pydicom/data/test_files";
}

/// The files of a folder and its sub-folders, hidden ones too, without the
/// database's journals.
QStringList filesBelow(const QString& folder)
{
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    files << it.next();
  }
  files.sort();
  return files;
}

/// A DICOM file (explicit VR little endian) of one instance whose content
/// sequence is nested \a depth deep, written byte by byte.
bool writeNestedInstance(const QString& fileName, int depth)
{
  QByteArray data(128, '\0');
  data += "DICM";
  auto element = [&data](quint16 group, quint16 number, const char* vr, const QByteArray& value) {
    const QByteArray padded = value.size() % 2 ? value + QByteArray(1, '\0') : value;
    data += char(group & 0xff);
    data += char(group >> 8);
    data += char(number & 0xff);
    data += char(number >> 8);
    data += vr;
    data += char(padded.size() & 0xff);
    data += char(padded.size() >> 8);
    data += padded;
  };
  auto undefined = [&data](quint16 group, quint16 number, bool sequence) {
    data += char(group & 0xff);
    data += char(group >> 8);
    data += char(number & 0xff);
    data += char(number >> 8);
    if (sequence)
    {
      data += QByteArray("SQ\0\0", 4);
    }
    data += QByteArray(4, char(0xff));
  };
  auto delimiter = [&data](quint16 number) {
    data += QByteArray("\xfe\xff", 2);
    data += char(number & 0xff);
    data += char(number >> 8);
    data += QByteArray(4, '\0');
  };
  element(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.1");
  element(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.7");
  element(0x0008, 0x0018, "UI", "1.2.3.9.1");
  element(0x0020, 0x000d, "UI", "1.2.3");
  element(0x0020, 0x000e, "UI", "1.2.3.9");
  for (int level = 0; level < depth; ++level)
  {
    undefined(0x0040, 0xa730, true);
    undefined(0xfffe, 0xe000, false);
  }
  for (int level = 0; level < depth; ++level)
  {
    delimiter(0xe00d);
    delimiter(0xe0dd);
  }
  QFile file(fileName);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

void CTKDICOMCoreTest::testOpenInMemory()
{
  ctkDICOMDatabase database;
  QVERIFY(!database.isOpen());
  QSignalSpy openedSpy(&database, SIGNAL(opened()));
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(database.isOpen());
  QCOMPARE(openedSpy.count(), 1);
  QCOMPARE(database.databaseFilename(), QString(":memory:"));
  QVERIFY(database.database().tables().contains("Patients"));
  QVERIFY(database.patients().isEmpty());
  database.closeDatabase();
  QVERIFY(!database.isOpen());
}

void CTKDICOMCoreTest::testInsertAndQuery()
{
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(database.insertInstance("P1", "Doe^John", "1.2.3", "1.2.3.4", "1.2.3.4.1", "/d/a.dcm"));
  QVERIFY(database.insertInstance("P1", "Doe^John", "1.2.3", "1.2.3.4", "1.2.3.4.2", "/d/b.dcm"));
  QVERIFY(database.insertInstance("P1", "Doe^John", "1.2.3", "1.2.3.5", "1.2.3.5.1", "/d/c.dcm"));
  QVERIFY(database.insertInstance("P2", "Roe^Jane", "9.8", "9.8.7", "9.8.7.1", "/d/z.dcm"));
  const QStringList patients = database.patients();
  QCOMPARE(patients.size(), 2);
  QCOMPARE(database.nameForPatient(patients.at(0)), QString("Doe^John"));
  QCOMPARE(database.studiesForPatient(patients.at(0)), QStringList{ "1.2.3" });
  QCOMPARE(database.seriesForStudy("1.2.3"), (QStringList{ "1.2.3.4", "1.2.3.5" }));
  QCOMPARE(database.instancesForSeries("1.2.3.4"), (QStringList{ "1.2.3.4.1", "1.2.3.4.2" }));
  QCOMPARE(database.filesForSeries("1.2.3.4"), (QStringList{ "/d/a.dcm", "/d/b.dcm" }));
  QCOMPARE(database.fileForInstance("9.8.7.1"), QString("/d/z.dcm"));
  // Inserting an instance again replaces its file.
  QVERIFY(database.insertInstance("P2", "Roe^Jane", "9.8", "9.8.7", "9.8.7.1", "/d/moved.dcm"));
  QCOMPARE(database.fileForInstance("9.8.7.1"), QString("/d/moved.dcm"));
  QCOMPARE(database.instancesForSeries("9.8.7").size(), 1);
}

void CTKDICOMCoreTest::testValuesStayData_data()
{
  QTest::addColumn<QString>("text");
  QTest::newRow("quote") << "O'Brien";
  QTest::newRow("statement") << "x'); DROP TABLE Patients; --";
  QTest::newRow("or clause") << "' OR '1'='1";
}

void CTKDICOMCoreTest::testValuesStayData()
{
  QFETCH(QString, text);
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(database.insertInstance(text, text, "1", "1.1", "1.1.1", "/f/" + text));
  QVERIFY(database.insertInstance("other", "Other", "2", "2.1", "2.1.1", "/f/other"));
  QVERIFY(database.database().tables().contains("Patients"));
  QCOMPARE(database.patients().size(), 2);
  QCOMPARE(database.nameForPatient(database.patients().at(0)), text);
  QCOMPARE(database.fileForInstance("1.1.1"), "/f/" + text);
  QCOMPARE(database.fileForInstance(text), QString());
  QCOMPARE(database.seriesForStudy(text), QStringList());
}

void CTKDICOMCoreTest::testRemoveSeries()
{
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  database.insertInstance("P1", "A", "S1", "S1.1", "I1", "/a");
  database.insertInstance("P1", "A", "S1", "S1.2", "I2", "/b");
  QSignalSpy changedSpy(&database, SIGNAL(databaseChanged()));
  QVERIFY(database.removeSeries("S1.1"));
  QCOMPARE(changedSpy.count(), 1);
  QCOMPARE(database.seriesForStudy("S1"), QStringList{ "S1.2" });
  QCOMPARE(database.patients().size(), 1);
  // The last series of a study takes the study and the patient with it.
  QVERIFY(database.removeSeries("S1.2"));
  QVERIFY(database.seriesForStudy("S1").isEmpty());
  QVERIFY(database.patients().isEmpty());
  QVERIFY(database.fileForInstance("I2").isEmpty());
}

void CTKDICOMCoreTest::testFileDatabase()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  {
    ctkDICOMDatabase database;
    QVERIFY(database.openDatabase(file, "first"));
    QVERIFY(database.insertInstance("P1", "A", "S1", "S1.1", "I1", "/a"));
  }
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(file));
  QCOMPARE(database.fileForInstance("I1"), QString("/a"));
  QVERIFY(database.initializeDatabase());
  QVERIFY(database.patients().isEmpty());
}

/// The mark of the contents stays while the database is only read, and
/// changes with every write: through the database, straight into its
/// connection, by another connection to the file, and with another open.
void CTKDICOMCoreTest::testContentsStamp()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  ctkDICOMDatabase database;
  QVERIFY(database.contentsStamp().isEmpty());
  QVERIFY(database.openDatabase(file));
  QVERIFY(database.insertInstance("P1", "A", "S1", "S1.1", "I1", "/a"));
  QSet<QString> seen;
  QString stamp = database.contentsStamp();
  QVERIFY(!stamp.isEmpty());
  seen.insert(stamp);
  database.patients();
  database.filesForSeries("S1.1");
  QCOMPARE(database.contentsStamp(), stamp);

  QVERIFY(database.insertInstance("P2", "B", "S2", "S2.1", "I2", "/b"));
  stamp = database.contentsStamp();
  QVERIFY(!seen.contains(stamp));
  seen.insert(stamp);
  {
    QSqlQuery query(database.database());
    QVERIFY(query.exec("UPDATE Series SET Modality = 'CT' WHERE SeriesInstanceUID = 'S2.1'"));
  }
  stamp = database.contentsStamp();
  QVERIFY(!seen.contains(stamp));
  seen.insert(stamp);
  {
    ctkDICOMDatabase other;
    QVERIFY(other.openDatabase(file));
    QCOMPARE(other.patients().size(), 2);
    QVERIFY(other.removeSeries("S1.1"));
  }
  stamp = database.contentsStamp();
  QVERIFY(!seen.contains(stamp));
  seen.insert(stamp);
  QCOMPARE(database.contentsStamp(), stamp);

  // The same file opened again, and in-memory databases one after another.
  QVERIFY(database.openDatabase(file));
  QVERIFY(!seen.contains(database.contentsStamp()));
  seen.insert(database.contentsStamp());
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(!seen.contains(database.contentsStamp()));
  seen.insert(database.contentsStamp());
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(!seen.contains(database.contentsStamp()));
  database.closeDatabase();
  QVERIFY(database.contentsStamp().isEmpty());
}

/// An import of several series tells of the change once, at its end; a
/// hold without a write tells nothing; holds nest.
void CTKDICOMCoreTest::testImportSignalsOnce()
{
  QTemporaryDir dir;
  QVERIFY(QDir().mkpath(dir.filePath("files")));
  for (const QString series : { "S1.1", "S1.2", "S2.1" })
  {
    QVERIFY(ctkDICOMTest::writeInstance(dir.filePath("files/" + series + ".dcm"),
      instance(series.left(2), series, series + ".1")));
  }
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  QSignalSpy changed(&database, SIGNAL(databaseChanged()));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("files"), false, false), 3);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(database.seriesForStudy("S1").size(), 2);
  // Imported again: the rows are written again, told once.
  indexer.addDirectory(dir.filePath("files"), false, false);
  QCOMPARE(changed.count(), 2);
  changed.clear();

  database.holdChangedSignal();
  database.holdChangedSignal();
  QVERIFY(database.insertInstance("P9", "B", "S9", "S9.1", "S9.1.1", "/b"));
  QVERIFY(database.removeSeries("S9.1"));
  database.releaseChangedSignal();
  QCOMPARE(changed.count(), 0);
  database.releaseChangedSignal();
  QCOMPARE(changed.count(), 1);
  database.releaseChangedSignal();
  QCOMPARE(changed.count(), 1);
  // Held without a write: nothing to tell.
  database.holdChangedSignal();
  database.releaseChangedSignal();
  QCOMPARE(changed.count(), 1);
  QVERIFY(database.insertInstance("P9", "B", "S9", "S9.1", "S9.1.1", "/b"));
  QCOMPARE(changed.count(), 2);
}

void CTKDICOMCoreTest::testRefusals()
{
  ctkDICOMDatabase database;
  QVERIFY(!database.insertInstance("P", "N", "S", "S.1", "I", "/f"));
  QVERIFY(!database.lastError().isEmpty());
  QVERIFY(!database.openDatabase(QString()));
  QVERIFY(database.openDatabase(":memory:"));
  QTest::ignoreMessage(QtWarningMsg, "ctkDICOMDatabase::insertInstance failed: \"missing identifier or file\"");
  QVERIFY(!database.insertInstance("", "N", "S", "S.1", "I", "/f"));
  QVERIFY(database.patients().isEmpty());
  QTemporaryDir dir;
  QVERIFY(!database.openDatabase(dir.path() + "/missing-folder/db.sql"));
  QVERIFY(!database.isOpen());
}

void CTKDICOMCoreTest::testInsertInstances()
{
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  QVariantMap first{ { "PatientName", "A^B" }, { "PatientID", "" }, { "PatientBirthDate", "19700101" },
    { "StudyInstanceUID", "1.1" }, { "StudyDescription", "Chest" }, { "SeriesInstanceUID", "1.1.1" },
    { "Modality", "MR" }, { "SeriesNumber", "3" }, { "SOPInstanceUID", "1.1.1.1" }, { "Filename", "/x/1" } };
  QVariantMap second = first;
  second["SOPInstanceUID"] = "1.1.1.2";
  second["Filename"] = "/x/2";
  QSignalSpy changed(&database, SIGNAL(databaseChanged()));
  QVERIFY(database.insertInstances({ first, second }));
  QCOMPARE(changed.count(), 1);
  const QString patient = database.patients().value(0);
  QCOMPARE(database.fieldForPatient("PatientID", patient), QString(""));
  QCOMPARE(database.fieldForPatient("PatientsBirthDate", patient), QString("19700101"));
  QCOMPARE(database.fieldForStudy("StudyDescription", "1.1"), QString("Chest"));
  QCOMPARE(database.fieldForSeries("Modality", "1.1.1"), QString("MR"));
  QCOMPARE(database.fieldForSeries("SeriesNumber", "1.1.1"), QString("3"));
  QCOMPARE(database.filesForSeries("1.1.1"), (QStringList{ "/x/1", "/x/2" }));
  QCOMPARE(database.seriesForFile("/x/2"), QString("1.1.1"));
  QCOMPARE(database.instanceForFile("/x/2"), QString("1.1.1.2"));
  QCOMPARE(database.studyForSeries("1.1.1"), QString("1.1"));
  QCOMPARE(database.patientForStudy("1.1"), patient);

  // A batch with one bad instance records nothing.
  QVariantMap bad = first;
  bad["SOPInstanceUID"] = "";
  QVariantMap third = first;
  third["SOPInstanceUID"] = "1.1.1.3";
  QTest::ignoreMessage(QtWarningMsg, "ctkDICOMDatabase::insertInstances failed: \"missing identifier or file\"");
  QVERIFY(!database.insertInstances({ third, bad }));
  QCOMPARE(database.instancesForSeries("1.1.1").size(), 2);
}

void CTKDICOMCoreTest::testFieldNamesAreChecked()
{
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  QVERIFY(database.insertInstance("P", "N", "1", "1.1", "1.1.1", "/f"));
  const QString patient = database.patients().value(0);
  QCOMPARE(database.fieldForPatient("PatientsName", patient), QString("N"));
  QCOMPARE(database.fieldForPatient("NoSuchColumn", patient), QString());
  QCOMPARE(database.fieldForPatient("PatientsName FROM Patients; DROP TABLE Patients; --", patient), QString());
  QCOMPARE(database.fieldForStudy("\"PatientsUID\"", "1"), QString());
  QVERIFY(database.database().tables().contains("Patients"));
  QVERIFY(database.fieldsOfTable("Series").contains("SeriesDescription"));
}

void CTKDICOMCoreTest::testRemoveStudyAndPatient()
{
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  database.insertInstance("P1", "A", "S1", "S1.1", "I1", "/a");
  database.insertInstance("P1", "A", "S2", "S2.1", "I2", "/b");
  database.insertInstance("P2", "B", "S3", "S3.1", "I3", "/c");
  QVERIFY(database.removeStudy("S1"));
  QCOMPARE(database.patients().size(), 2);
  QVERIFY(database.fileForInstance("I1").isEmpty());
  const QString second = database.patients().value(1);
  QVERIFY(database.removePatient(second));
  QCOMPARE(database.patients().size(), 1);
  QCOMPARE(database.allFiles(), QStringList{ "/b" });
}

/// The sample files of pydicom: every file that pydicom reads as an
/// instance is imported with the identifiers and texts pydicom reads; the
/// files that are not DICOM or are cut short are refused; nothing is lost.
void CTKDICOMCoreTest::testIndexSampleFiles()
{
  if (!QFileInfo(sampleFolder()).isDir())
  {
    QFAIL("python3-pydicom's sample files are missing (scripts/debian-packages.txt installs them)");
  }
  // What pydicom reads of each file, as the reference.
  const QString script = R"(
import json, os, sys, pydicom
out = {}
folder = sys.argv[1]
paths = sorted(os.path.join(root, name) for root, dirs, names in os.walk(folder) for name in names)
for path in paths:
    try:
        ds = pydicom.dcmread(path, force=True)
        ds.decode()
        entry = {k: str(ds.get(k, '')) for k in ('PatientName', 'PatientID', 'StudyInstanceUID',
                 'SeriesInstanceUID', 'SOPInstanceUID', 'Modality', 'StudyDescription', 'SeriesDescription')}
        out[path] = entry
    except Exception as e:
        out[path] = None
print(json.dumps(out))
)";
  QProcess python;
  python.start("/usr/bin/python3.11", { "-c", script, sampleFolder() });
  QVERIFY(python.waitForFinished(60000));
  QCOMPARE(python.exitCode(), 0);
  const QJsonObject reference = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  QVERIFY(reference.size() > 50);

  QTemporaryDir dir;
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QSignalSpy complete(&indexer, SIGNAL(indexingComplete(int, int)));
  const int imported = indexer.addDirectory(sampleFolder(), false, true);
  QCOMPARE(complete.count(), 1);
  QVERIFY2(imported > 40, qPrintable(QString::number(imported) + "\n" + indexer.refusedFiles().join("\n")));
  const QStringList refused = indexer.refusedFiles();
  QStringList allFiles;
  QDirIterator it(sampleFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    allFiles << it.next();
  }
  // Every file is either recorded or refused, none twice.
  QSet<QString> recorded;
  for (const QString& file : database.allFiles())
  {
    recorded.insert(file);
  }
  QStringList refusedPaths;
  for (const QString& entry : refused)
  {
    refusedPaths << entry.section(": ", 0, 0);
  }
  for (const QString& file : allFiles)
  {
    QVERIFY2(recorded.contains(file) != refusedPaths.contains(file), qPrintable(file));
  }
  // Not DICOM, or cut short: refused, with the reason.
  for (const char* name : { "README.txt", "MR_truncated.dcm", "rtplan_truncated.dcm", "test1.json", "zipMR.gz" })
  {
    QVERIFY2(refusedPaths.contains(sampleFolder() + "/" + name), name);
  }
  QVERIFY(refused.filter("MR_truncated.dcm: damaged DICOM file: element (7fe0,0010) claims 8192 bytes").size() == 1);

  // What was recorded agrees with pydicom.
  int compared = 0;
  for (const QString& file : recorded)
  {
    const QJsonValue entry = reference.value(file);
    QVERIFY2(entry.isObject(), qPrintable("pydicom does not read " + file));
    const QJsonObject tags = entry.toObject();
    const QString sop = database.instanceForFile(file);
    const QString series = database.seriesForFile(file);
    const QString study = database.studyForSeries(series);
    const QString patient = database.patientForStudy(study);
    QCOMPARE(sop, tags.value("SOPInstanceUID").toString());
    QCOMPARE(series, tags.value("SeriesInstanceUID").toString());
    QCOMPARE(study, tags.value("StudyInstanceUID").toString());
    QCOMPARE(database.fieldForPatient("PatientID", patient), tags.value("PatientID").toString());
    // Patients are recorded once per name and ID: the name of the first one.
    if (database.studiesForPatient(patient).size() == 1)
    {
      QCOMPARE(database.fieldForPatient("PatientsName", patient), tags.value("PatientName").toString());
    }
    if (database.instancesForSeries(series).size() == 1)
    {
      QCOMPARE(database.fieldForSeries("Modality", series), tags.value("Modality").toString());
      QCOMPARE(database.fieldForSeries("SeriesDescription", series), tags.value("SeriesDescription").toString());
    }
    ++compared;
  }
  QCOMPARE(compared, imported);
  // A file with a well-known header.
  const QString ct = sampleFolder() + "/CT_small.dcm";
  QVERIFY(recorded.contains(ct));
  QCOMPARE(ctkDICOMDatabase::fileValue(ct, "0010,0010"),
    reference.value(ct).toObject().value("PatientName").toString());
  QCOMPARE(ctkDICOMDatabase::fileValue(ct, "0008,0060"), QString("CT"));
  QCOMPARE(ctkDICOMDatabase::fileValue(ct, "zz,0060"), QString());
}

void CTKDICOMCoreTest::testDamagedFilesRefusedOthersKept()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("series");
  QDir().mkpath(folder);
  for (int i = 1; i <= 3; ++i)
  {
    QVERIFY(ctkDICOMTest::writeInstance(folder + QString("/%1.dcm").arg(i),
      instance("1.2.3", "1.2.3.4", QString("1.2.3.4.%1").arg(i))));
  }
  // A copy of the third file cut in its pixel data, another instance.
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/4.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.4")));
  {
    QFile cut(folder + "/4.dcm");
    QVERIFY(cut.resize(cut.size() - 10));
  }
  ctkDICOMDatabase database;
  QVERIFY(QDir().mkpath(dir.filePath("db")));
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(folder), 3);
  QCOMPARE(indexer.refusedFiles().size(), 1);
  QCOMPARE(indexer.refusedFiles().at(0),
    folder + "/4.dcm: damaged DICOM file: element (7fe0,0010) claims 24 bytes where 14 are left");
  QCOMPARE(database.instancesForSeries("1.2.3.4"), (QStringList{ "1.2.3.4.1", "1.2.3.4.2", "1.2.3.4.3" }));
  // Without a database nothing is imported and every file is refused.
  ctkDICOMIndexer alone;
  QTest::ignoreMessage(QtWarningMsg, "ctkDICOMIndexer::addListOfFiles failed: no DICOM database is open");
  QCOMPARE(alone.addDirectory(folder), 0);
  QCOMPARE(alone.refusedFiles().size(), 4);
  // A folder that does not exist.
  QCOMPARE(indexer.addDirectory(dir.filePath("missing")), 0);
  QCOMPARE(indexer.refusedFiles(), QStringList{ dir.filePath("missing") + ": it is not a folder" });
}

void CTKDICOMCoreTest::testCopyIntoStore()
{
  QTemporaryDir dir;
  const QString source = dir.filePath("source");
  QDir().mkpath(source);
  QVERIFY(ctkDICOMTest::writeInstance(source + "/a.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.1")));
  QVERIFY(ctkDICOMTest::writeInstance(source + "/b.dcm", instance("1.2.3", "1.2.3.5", "1.2.3.5.1")));
  QDir().mkpath(dir.filePath("db"));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  QCOMPARE(database.databaseDirectory(), dir.filePath("db"));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(source, true), 2);
  const QString stored = dir.filePath("db/dicom/1.2.3/1.2.3.4/1.2.3.4.1");
  QCOMPARE(database.fileForInstance("1.2.3.4.1"), stored);
  QVERIFY(QFileInfo(stored).isFile());
  QVERIFY(QFileInfo(source + "/a.dcm").isFile());
  QCOMPARE(ctkDICOMDatabase::fileValue(stored, "0008,103e"), QString("Axial"));
  // Importing the store's own files again changes nothing.
  QCOMPARE(indexer.addDirectory(dir.filePath("db/dicom"), true), 2);
  QCOMPARE(database.allFiles().size(), 2);
  QDirIterator it(dir.filePath("db/dicom"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext())
  {
    it.next();
    ++files;
  }
  QCOMPARE(files, 2);
}

void CTKDICOMCoreTest::testUnsafeUIDsAreNoPathParts_data()
{
  QTest::addColumn<QString>("study");
  QTest::addColumn<QString>("series");
  QTest::addColumn<QString>("sop");
  QTest::newRow("parent folder study") << ".."
                                       << "1.2.3.4"
                                       << "1.2.3.4.1";
  QTest::newRow("separator in series") << "1.2.3"
                                       << "1.2/../../x"
                                       << "1.2.3.4.1";
  QTest::newRow("dots in instance") << "1.2.3"
                                    << "1.2.3.4"
                                    << "1..2";
  // Made an absolute path in the test's folder below.
  QTest::newRow("absolute instance") << "1.2.3"
                                     << "1.2.3.4"
                                     << "ABSOLUTE";
}

void CTKDICOMCoreTest::testUnsafeUIDsAreNoPathParts()
{
  QFETCH(QString, study);
  QFETCH(QString, series);
  QFETCH(QString, sop);
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("source"));
  QDir().mkpath(dir.filePath("db"));
  if (sop == "ABSOLUTE")
  {
    sop = dir.filePath("escaped");
  }
  QVERIFY(ctkDICOMTest::writeInstance(dir.filePath("source/unsafe.dcm"), instance(study, series, sop)));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("source"), true), 0);
  QCOMPARE(indexer.refusedFiles().size(), 1);
  QVERIFY(indexer.refusedFiles().at(0).contains("is not a valid DICOM UID, so it cannot name a file"));
  QVERIFY(!QFileInfo(dir.filePath("db/dicom")).exists() || QDir(dir.filePath("db/dicom")).isEmpty());
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{ "db", "source" }));
  QVERIFY(!QFileInfo(dir.filePath("escaped")).exists());
  // Linked where it is, the same file is recorded with its identifiers as text.
  QCOMPARE(indexer.addDirectory(dir.filePath("source"), false), 1);
  QCOMPARE(database.fileForInstance(sop), dir.filePath("source/unsafe.dcm"));
  QCOMPARE(database.seriesForStudy(study), QStringList{ series });
}

/// UIDs whose components have leading zeros (as older devices write them)
/// are no valid UIDs, but name files safely: such a file is copied into
/// the store like any other.
void CTKDICOMCoreTest::testUIDsWithLeadingZerosAreStored()
{
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("source"));
  QDir().mkpath(dir.filePath("db"));
  QVERIFY(!ctkDICOMIndexer::isValidUID("1.2.03"));
  QVERIFY(
    ctkDICOMTest::writeInstance(dir.filePath("source/old.dcm"), instance("1.2.03", "1.2.03.004", "1.2.03.004.0001")));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("source"), true), 1);
  QCOMPARE(indexer.refusedFiles(), QStringList());
  const QString stored = dir.filePath("db/dicom/1.2.03/1.2.03.004/1.2.03.004.0001");
  QCOMPARE(database.fileForInstance("1.2.03.004.0001"), stored);
  QVERIFY(QFileInfo(stored).isFile());
}

void CTKDICOMCoreTest::testTagValuesStayText_data()
{
  QTest::addColumn<QString>("text");
  QTest::newRow("quotes") << "O'Brien \"Jr\"";
  QTest::newRow("semicolon and statement") << "x'); DROP TABLE Patients; --";
  QTest::newRow("keywords") << "SELECT * FROM Studies WHERE 1=1 OR ''=''";
}

void CTKDICOMCoreTest::testTagValuesStayText()
{
  QFETCH(QString, text);
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("source"));
  QMap<QString, QString> attributes = instance("1.2.3", "1.2.3.4", "1.2.3.4.1");
  attributes["PatientName"] = text;
  attributes["PatientID"] = text;
  attributes["StudyDescription"] = text;
  attributes["SeriesDescription"] = text;
  QVERIFY(ctkDICOMTest::writeInstance(dir.filePath("source/a.dcm"), attributes));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("source")), 1);
  QCOMPARE(database.patients().size(), 1);
  const QString patient = database.patients().value(0);
  QCOMPARE(database.nameForPatient(patient), text);
  QCOMPARE(database.fieldForPatient("PatientID", patient), text);
  QCOMPARE(database.fieldForStudy("StudyDescription", "1.2.3"), text);
  QCOMPARE(database.fieldForSeries("SeriesDescription", "1.2.3.4"), text);
  QVERIFY(database.database().tables().contains("Patients"));
  QVERIFY(database.database().tables().contains("Studies"));
}

void CTKDICOMCoreTest::testOtherCharacterSets()
{
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("source"));
  QMap<QString, QString> attributes = instance("1.2.3", "1.2.3.4", "1.2.3.4.1");
  attributes["SpecificCharacterSet"] = "ISO_IR 100";
  attributes["PatientName"] = QString::fromUtf8("M\xC3\xBCller^J\xC3\xBCrgen");
  QVERIFY(ctkDICOMTest::writeInstance(dir.filePath("source/latin1.dcm"), attributes));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("source")), 1);
  QCOMPARE(database.nameForPatient(database.patients().value(0)), QString::fromUtf8("M\xC3\xBCller^J\xC3\xBCrgen"));
  // Read from the file (as the loaded series' patient is named), the name
  // is the same text.
  QCOMPARE(ctkDICOMDatabase::fileValue(dir.filePath("source/latin1.dcm"), "0010,0010"),
    QString::fromUtf8("M\xC3\xBCller^J\xC3\xBCrgen"));
}

void CTKDICOMCoreTest::testHiddenFilesAndLinks()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("source");
  QDir().mkpath(folder + "/.hidden");
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/a.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.1")));
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/.hidden/b.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.2")));
  // A link back to the folder itself is not followed.
  QVERIFY(QFile::link(folder, folder + "/loop"));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(folder, false, false), 1);
  QCOMPARE(indexer.addDirectory(folder, false, true), 2);
  QCOMPARE(database.instancesForSeries("1.2.3.4").size(), 2);
}

/// Another program holds the database locked across the open, longer than
/// the driver waits: the open reports it and leaves every row as it was
/// (the index is not taken for an empty one and made anew once the lock
/// goes), and the database opens again on request.
void CTKDICOMCoreTest::testLockedDatabaseIsKept()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  {
    ctkDICOMDatabase database;
    QVERIFY(database.openDatabase(file));
    QVERIFY(database.insertInstance("P1", "A", "S1", "S1.1", "I1", "/a"));
  }
  // The other program: a connection of its own that holds an exclusive
  // lock for 7 s (the driver waits 5 s).
  QSemaphore locked;
  QThread* holder = QThread::create([&file, &locked]() {
    {
      QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
      other.setDatabaseName(file);
      if (other.open())
      {
        QSqlQuery(other).exec("BEGIN EXCLUSIVE");
        locked.release();
        QThread::msleep(7000);
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
      }
      else
      {
        locked.release();
      }
    }
    QSqlDatabase::removeDatabase("other-program");
  });
  holder->start();
  locked.acquire();
  ctkDICOMDatabase database;
  QTest::ignoreMessage(QtWarningMsg,
    "ctkDICOMDatabase::openDatabase failed: \"The DICOM database is in use by another program\"");
  const bool opened = database.openDatabase(file);
  holder->wait();
  delete holder;
  QVERIFY(!opened);
  QVERIFY(!database.isOpen());
  QCOMPARE(database.lastError(), QString("The DICOM database is in use by another program"));
  QVERIFY(database.openDatabaseAgain());
  QCOMPARE(database.fileForInstance("I1"), QString("/a"));
}

/// A file that is no database is told as damaged and left byte for byte.
void CTKDICOMCoreTest::testDamagedDatabaseIsTold()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  const QByteArray content = QByteArray("SQLite format 3").repeated(300);
  {
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(content);
  }
  ctkDICOMDatabase database;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("openDatabase failed.*is damaged"));
  QVERIFY(!database.openDatabase(file));
  QCOMPARE(database.lastError(), QString("The DICOM database %1 is damaged: file is not a database").arg(file));
  QFile damaged(file);
  QVERIFY(damaged.open(QIODevice::ReadOnly));
  QCOMPARE(damaged.readAll(), content);
}

/// An import killed after it recorded its first series: no series is
/// listed with part of its files, and what it had copied is gone after the
/// next import.
/// A database whose folder is not there is told as one that cannot be
/// made (not as one that cannot be read).
void CTKDICOMCoreTest::testDatabaseThatCannotBeMadeIsTold_data()
{
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("fileInTheWay");
  QTest::newRow("missing folder") << "missing/below" << false;
  QTest::newRow("a file where the folder is") << "taken" << true;
}

void CTKDICOMCoreTest::testDatabaseThatCannotBeMadeIsTold()
{
  QFETCH(QString, folder);
  QFETCH(bool, fileInTheWay);
  QTemporaryDir dir;
  const QString path = dir.filePath(folder);
  if (fileInTheWay)
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  const QString file = path + "/ctkDICOM.sql";
  ctkDICOMDatabase database;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("openDatabase failed.*cannot be created"));
  QVERIFY(!database.openDatabase(file));
  QCOMPARE(database.lastError(),
    QString("The DICOM database %1 cannot be created: its folder %2 does not exist").arg(file, path));
  QCOMPARE(database.requestedDatabaseFilename(), file);
}

/// A database that reads but takes no writing (a read-only file, a full
/// disk) tells that on an import, and keeps what it held.
void CTKDICOMCoreTest::testRefusedWriteIsTold_data()
{
  QTest::addColumn<QString>("pragma");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only") << "PRAGMA query_only = ON"
                             << "attempt to write a readonly database";
  QTest::newRow("full") << "PRAGMA max_page_count = 1"
                        << "database or disk is full";
}

void CTKDICOMCoreTest::testRefusedWriteIsTold()
{
  QFETCH(QString, pragma);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(file));
  QVERIFY(database.insertInstance("P1", "A", "1.1", "1.1.1", "1.1.1.1", "/a"));
  // From now on the connection writes nothing (read-only), or no page more
  // than the file holds (full).
  QSqlQuery query(database.database());
  QVERIFY2(query.exec(pragma), qPrintable(query.lastError().text()));
  query.finish();
  QDir().mkpath(dir.filePath("source"));
  for (int i = 0; i < 50; ++i)
  {
    QVERIFY(ctkDICOMTest::writeInstance(dir.filePath(QString("source/%1.dcm").arg(i)),
      instance("1.2", "1.2.3", QString("1.2.3.%1").arg(i + 1))));
  }
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("query failed.*cannot be written"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("insertInstances failed.*cannot be written"));
  for (int i = 0; i < 50; ++i)
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused .*cannot be written"));
  }
  QCOMPARE(indexer.addDirectory(dir.filePath("source")), 0);
  const QString told = QString("The DICOM database %1 cannot be written: %2").arg(file, reason);
  QCOMPARE(database.lastError(), told);
  QCOMPARE(indexer.refusedFiles().size(), 50);
  QVERIFY2(indexer.refusedFiles().value(0).endsWith(": the database refused it (" + told + ")"),
    qPrintable(indexer.refusedFiles().value(0)));
  QCOMPARE(database.allFiles(), QStringList{ "/a" });
}

/// A removal that the database cannot commit (another program reads it
/// for longer than the driver waits) fails, and the rows stay: the browser
/// then keeps the series' files too.
void CTKDICOMCoreTest::testRemovalNotCommittedIsTold()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("ctkDICOM.sql");
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(file));
  QVERIFY(database.insertInstance("P1", "A", "1.1", "1.1.1", "1.1.1.1", "/a"));
  QVERIFY(database.insertInstance("P1", "A", "1.1", "1.1.2", "1.1.2.1", "/b"));
  {
    // The other program reads while the removal would commit.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "reading-program");
    other.setDatabaseName(file);
    QVERIFY(other.open());
    QSqlQuery reading(other);
    reading.setForwardOnly(true);
    QVERIFY(reading.exec("SELECT SOPInstanceUID FROM Images"));
    QVERIFY(reading.next());
    QTest::ignoreMessage(QtWarningMsg,
      "ctkDICOMDatabase: commit failed: \"The DICOM database is in use by another program\"");
    QVERIFY(!database.removeSeries("1.1.1"));
    QCOMPARE(database.lastError(), QString("The DICOM database is in use by another program"));
    reading.finish();
    other.close();
  }
  QSqlDatabase::removeDatabase("reading-program");
  QCOMPARE(database.allFiles(), (QStringList{ "/a", "/b" }));
  ctkDICOMDatabase again;
  QVERIFY(again.openDatabase(file));
  QCOMPARE(again.allFiles(), (QStringList{ "/a", "/b" }));
  again.closeDatabase();
  // Nothing of the failed removal is left open: the next one goes through.
  QVERIFY(database.removeSeries("1.1.1"));
  QCOMPARE(database.allFiles(), QStringList{ "/b" });
}

void CTKDICOMCoreTest::testKilledImportLeavesWholeSeries()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("incoming");
  QDir().mkpath(folder);
  for (int i = 1; i <= 3; ++i)
  {
    QVERIFY(ctkDICOMTest::writeInstance(folder + QString("/a%1.dcm").arg(i),
      instance("1.2.3", "1.2.3.1", QString("1.2.3.1.%1").arg(i))));
  }
  const int large = 600;
  for (int i = 1; i <= large; ++i)
  {
    QVERIFY(ctkDICOMTest::writeInstance(folder + QString("/b%1.dcm").arg(i, 4, 10, QChar('0')),
      instance("1.2.3", "1.2.3.2", QString("1.2.3.2.%1").arg(i))));
  }
  QDir().mkpath(dir.filePath("db"));
  const QString file = dir.filePath("db/ctkDICOM.sql");
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0)
  {
    // The import, killed once something was recorded, while it copies.
    ctkDICOMDatabase database;
    if (!database.openDatabase(file))
    {
      ::_exit(2);
    }
    // (The import tells of its change at its end: the rows are looked at.)
    ctkDICOMIndexer indexer;
    indexer.setDatabase(&database);
    QObject::connect(&indexer, &ctkDICOMIndexer::progressDetail, [&database](const QString&) {
      if (!database.instancesForSeries("1.2.3.1").isEmpty())
      {
        ::raise(SIGKILL);
      }
    });
    indexer.addDirectory(folder, true);
    ::_exit(3);
  }
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));

  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(file));
  // Each series listed is listed with all its files.
  QCOMPARE(database.instancesForSeries("1.2.3.1").size(), 3);
  QCOMPARE(database.instancesForSeries("1.2.3.2").size(), 0);
  // Opening the database removed the copies of the killed import (a user
  // who only browses keeps no full disk full).
  {
    QStringList indexed = database.allFiles();
    indexed.sort();
    QCOMPARE(filesBelow(dir.filePath("db/dicom")), indexed);
  }
  // And the next import finds nothing more to remove.
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QDir().mkpath(dir.filePath("empty"));
  QCOMPARE(indexer.addDirectory(dir.filePath("empty"), true), 0);
  QStringList indexed = database.allFiles();
  indexed.sort();
  QCOMPARE(filesBelow(dir.filePath("db/dicom")), indexed);
  // And a whole import afterwards lists both series whole.
  QCOMPARE(indexer.addDirectory(folder, true), 3 + large);
  QCOMPARE(database.instancesForSeries("1.2.3.2").size(), large);
}

/// A series whose files cannot all be copied (here a file too large for
/// the process, as on a full disk) is refused whole, its copies removed;
/// the other series is imported.
void CTKDICOMCoreTest::testRefusedSeriesLeavesNoCopy()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("incoming");
  QDir().mkpath(folder);
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/a1.dcm", instance("1.2.3", "1.2.3.1", "1.2.3.1.1")));
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/b1.dcm", instance("1.2.3", "1.2.3.2", "1.2.3.2.1")));
  QMap<QString, QString> big = instance("1.2.3", "1.2.3.2", "1.2.3.2.2");
  big["Rows"] = "300";
  big["Columns"] = "300";
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/b2.dcm", big));
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/b3.dcm", instance("1.2.3", "1.2.3.2", "1.2.3.2.3")));
  QDir().mkpath(dir.filePath("db"));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  struct rlimit limit;
  QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlim_t previous = limit.rlim_cur;
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = 100000;
  QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int imported = indexer.addDirectory(folder, true);
  limit.rlim_cur = previous;
  QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::signal(SIGXFSZ, previousHandler);
  QCOMPARE(imported, 1);
  QCOMPARE(database.instancesForSeries("1.2.3.2").size(), 0);
  const QStringList refused = indexer.refusedFiles();
  QCOMPARE(refused.size(), 3);
  QVERIFY2(refused.filter(folder + "/b2.dcm: it cannot be copied into").size() == 1, qPrintable(refused.join("\n")));
  QVERIFY2(refused.filter("File too large").size() == 3, qPrintable(refused.join("\n")));
  QCOMPARE(filesBelow(dir.filePath("db/dicom")), database.allFiles());
}

void CTKDICOMCoreTest::testJournalCleanerRemovesOnlyUnlistedStoreFiles_data()
{
  QTest::addColumn<bool>("atOpen"); // else at the next import
  QTest::newRow("at the next open") << true;
  QTest::newRow("at the next import") << false;
}

/// A journal of an ended process of this host that lists files through a
/// link to a folder outside the store, outside by "..", and a file the
/// database records: only the unrecorded files really inside the store go.
void CTKDICOMCoreTest::testJournalCleanerRemovesOnlyUnlistedStoreFiles()
{
  QFETCH(bool, atOpen);
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("incoming"));
  QDir().mkpath(dir.filePath("db"));
  QDir().mkpath(dir.filePath("outside"));
  QVERIFY(ctkDICOMTest::writeInstance(dir.filePath("incoming/a.dcm"), instance("1.2.3", "1.2.3.1", "1.2.3.1.1")));
  const QString file = dir.filePath("db/ctkDICOM.sql");
  auto database = std::make_unique<ctkDICOMDatabase>();
  QVERIFY(database->openDatabase(file));
  {
    ctkDICOMIndexer indexer;
    indexer.setDatabase(database.get());
    QCOMPARE(indexer.addDirectory(dir.filePath("incoming"), true), 1);
  }
  const QString recorded = database->fileForInstance("1.2.3.1.1");
  QVERIFY(QFileInfo(recorded).isFile());
  const QString store = dir.filePath("db/dicom");
  QVERIFY(QFileInfo(store).isDir());
  auto write = [](const QString& path, const QByteArray& content) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
  };
  QVERIFY(write(dir.filePath("outside/one.dcm"), "one"));
  QVERIFY(write(dir.filePath("outside/two.dcm"), "two"));
  QVERIFY(QFile::link(dir.filePath("outside"), store + "/linked"));
  const QString written = store + "/1.2.3/.left-XXXX.written";
  const QString placed = store + "/1.2.3/1.2.3.9/1.2.3.9.1";
  QDir().mkpath(store + "/1.2.3/1.2.3.9");
  QVERIFY(write(written, "half a copy"));
  QVERIFY(write(placed, "moved into place, never recorded"));

  // The journal of an ended process of this host.
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0)
  {
    ::_exit(0);
  }
  QCOMPARE(::waitpid(child, nullptr, 0), child);
  QString journal = database->importJournalFileName("1");
  QVERIFY(journal.startsWith(store + "/.import-1-"));
  const QString ownPid = "-" + QString::number(::getpid()) + ".pending";
  QVERIFY(journal.endsWith(ownPid));
  journal.replace(journal.size() - ownPid.size(), ownPid.size(), "-" + QString::number(child) + ".pending");
  const QByteArray lines =
    (store + "/linked/one.dcm\t" + store + "/linked/two.dcm\n" + store + "/1.2.3/../../../outside/one.dcm\t" + store +
      "/1.2.3/../../../outside/two.dcm\n" + recorded + "\t" + recorded + "\n" + written + "\t" + placed + "\n")
      .toUtf8();
  if (atOpen)
  {
    database->closeDatabase();
  }
  QVERIFY(write(journal, lines));
  if (atOpen)
  {
    database = std::make_unique<ctkDICOMDatabase>();
    QVERIFY(database->openDatabase(file));
  }
  else
  {
    ctkDICOMIndexer indexer;
    indexer.setDatabase(database.get());
    QCOMPARE(indexer.addDirectory(dir.filePath("outside"), true), 0);
  }
  // Outside the store nothing changed; the recorded file stays recorded.
  QVERIFY(QFileInfo(dir.filePath("outside/one.dcm")).isFile());
  QVERIFY(QFileInfo(dir.filePath("outside/two.dcm")).isFile());
  QVERIFY(QFileInfo(recorded).isFile());
  QCOMPARE(database->fileForInstance("1.2.3.1.1"), recorded);
  // The unrecorded leftovers inside the store and the journal went.
  QVERIFY(!QFileInfo::exists(written));
  QVERIFY(!QFileInfo::exists(placed));
  QVERIFY(!QFileInfo::exists(journal));
}

void CTKDICOMCoreTest::testSameUIDsOfOtherContentRefused_data()
{
  QTest::addColumn<bool>("copy");
  QTest::newRow("copied") << true;
  QTest::newRow("linked") << false;
}

/// A later file with the UIDs of a stored instance but another patient and
/// other pixels is refused, naming both files; the stored instance stays.
/// A copy of the same file is the same instance and imports.
void CTKDICOMCoreTest::testSameUIDsOfOtherContentRefused()
{
  QFETCH(bool, copy);
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("first"));
  QDir().mkpath(dir.filePath("second"));
  QDir().mkpath(dir.filePath("again"));
  QDir().mkpath(dir.filePath("db"));
  const QString original = dir.filePath("first/a.dcm");
  QVERIFY(ctkDICOMTest::writeInstance(original, instance("1.2.3", "1.2.3.4", "1.2.3.4.1")));
  QMap<QString, QString> other = instance("1.2.3", "1.2.3.4", "1.2.3.4.1");
  other["PatientName"] = "Impostor^Ivan";
  other["PatientID"] = "P9";
  const QString impostor = dir.filePath("second/x.dcm");
  QVERIFY(ctkDICOMTest::writeInstance(impostor, other, 100));
  QVERIFY(QFile::copy(original, dir.filePath("again/a.dcm")));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(dir.filePath("db/ctkDICOM.sql")));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QCOMPARE(indexer.addDirectory(dir.filePath("first"), copy), 1);
  const QString held = database.fileForInstance("1.2.3.4.1");
  const QByteArray heldContent = [&held]() {
    QFile file(held);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  QCOMPARE(indexer.addDirectory(dir.filePath("second"), copy), 0);
  QCOMPARE(indexer.refusedFiles(), QStringList{ impostor + ": its SOP instance UID 1.2.3.4.1 is that of " + held +
                                                ", which the database holds already, and its content differs" });
  QCOMPARE(database.patients().size(), 1);
  QCOMPARE(database.fileForInstance("1.2.3.4.1"), held);
  QFile stored(held);
  QVERIFY(stored.open(QIODevice::ReadOnly));
  QCOMPARE(stored.readAll(), heldContent);

  QCOMPARE(indexer.addDirectory(dir.filePath("again"), copy), 1);
  QCOMPARE(indexer.alreadyIndexedCount(), 1);
  QVERIFY(indexer.refusedFiles().isEmpty());
}

/// A file nested 20,000 deep is refused with the file checker's reason
/// (the toolkit's reader would exhaust the stack on it); the other files of
/// the folder are imported.
void CTKDICOMCoreTest::testDeeplyNestedFileRefused()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("incoming");
  QDir().mkpath(folder);
  QVERIFY(writeNestedInstance(folder + "/nested.dcm", 20000));
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/plain.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.1")));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused .*nested.dcm: .*too deeply nested"));
  QCOMPARE(indexer.addDirectory(folder), 1);
  QCOMPARE(indexer.refusedFiles(),
    QStringList{ folder + "/nested.dcm: damaged DICOM file (too deeply nested or too many elements)" });
}

namespace
{
QStringList* collectedWarnings = nullptr;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
  if (collectedWarnings && type == QtWarningMsg)
  {
    *collectedWarnings << message;
  }
}
} // namespace

/// What the DICOM toolkit says of a file that is no DICOM (at its error
/// level) does not reach the standard error, where the application logs it
/// as an error: the file is refused with it, in one warning.
void CTKDICOMCoreTest::testToolkitMessagesAreWarningsOfTheirFile()
{
  QTemporaryDir dir;
  const QString folder = dir.filePath("incoming");
  QDir().mkpath(folder);
  {
    QFile json(folder + "/notes.json");
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write("{\n  \"00100010\": {\"vr\": \"PN\", \"Value\": [\"Doe\"]}\n}\n");
  }
  QVERIFY(ctkDICOMTest::writeInstance(folder + "/plain.dcm", instance("1.2.3", "1.2.3.4", "1.2.3.4.1")));
  ctkDICOMDatabase database;
  QVERIFY(database.openDatabase(":memory:"));
  ctkDICOMIndexer indexer;
  indexer.setDatabase(&database);
  // The standard error goes into a file for the import.
  QTemporaryFile captured;
  QVERIFY(captured.open());
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  QVERIFY(::dup2(captured.handle(), STDERR_FILENO) >= 0);
  QStringList warnings;
  collectedWarnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
  const int imported = indexer.addDirectory(folder);
  qInstallMessageHandler(previous);
  collectedWarnings = nullptr;
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  QCOMPARE(imported, 1);
  QCOMPARE(captured.readAll(), QByteArray());
  QCOMPARE(warnings.size(), 1);
  QVERIFY2(warnings[0].contains(folder + "/notes.json: it is not a readable DICOM file") &&
             warnings[0].contains("the DICOM toolkit: DcmElement: Unknown Tag & Data"),
    qPrintable(warnings[0]));
  QCOMPARE(indexer.refusedFiles().size(), 1);
}

QTEST_GUILESS_MAIN(CTKDICOMCoreTest)
#include "CTKDICOMCoreTest.moc"
