// Tests of the DICOM database: schema, inserts, queries, removal, a file
// database kept between openings, and values that look like SQL staying data;
// and of the indexer: the sample files of pydicom imported and checked against
// what pydicom itself reads of them, damaged files refused with the others
// kept, files copied into the database's store under their UIDs, UIDs that
// would lead out of the store refused as path parts, texts of other character
// sets recorded in UTF-8.

#include "ctkDICOMTestFiles.h"

#include <ctkDICOMDatabase.h>
#include <ctkDICOMIndexer.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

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
  void testRefusals();

  void testInsertInstances();
  void testFieldNamesAreChecked();
  void testRemoveStudyAndPatient();
  void testIndexSampleFiles();
  void testDamagedFilesRefusedOthersKept();
  void testCopyIntoStore();
  void testUnsafeUIDsAreNoPathParts_data();
  void testUnsafeUIDsAreNoPathParts();
  void testTagValuesStayText_data();
  void testTagValuesStayText();
  void testOtherCharacterSets();
  void testHiddenFilesAndLinks();
};

namespace
{
QMap<QString, QString> instance(const QString& study, const QString& series, const QString& sop)
{
  return { { "PatientName", "Doe^Jane" }, { "PatientID", "P7" }, { "StudyInstanceUID", study },
    { "SeriesInstanceUID", series }, { "SOPInstanceUID", sop }, { "Modality", "CT" },
    { "StudyDescription", "Head" }, { "SeriesDescription", "Axial" } };
}

QString sampleFolder()
{
  return "/usr/lib/python3/dist-packages/pydicom/data/test_files";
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
  QVERIFY(refused.filter("MR_truncated.dcm: it is not a readable DICOM file").size() == 1);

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
  QCOMPARE(ctkDICOMDatabase::fileValue(ct, "0010,0010"), reference.value(ct).toObject().value("PatientName").toString());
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
    QVERIFY(ctkDICOMTest::writeInstance(
      folder + QString("/%1.dcm").arg(i), instance("1.2.3", "1.2.3.4", QString("1.2.3.4.%1").arg(i))));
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
  QVERIFY(indexer.refusedFiles().at(0).startsWith(folder + "/4.dcm: it is not a readable DICOM file"));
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
  QTest::newRow("parent folder study") << ".." << "1.2.3.4" << "1.2.3.4.1";
  QTest::newRow("separator in series") << "1.2.3" << "1.2/../../x" << "1.2.3.4.1";
  QTest::newRow("dots in instance") << "1.2.3" << "1.2.3.4" << "1..2";
  // Made an absolute path in the test's folder below.
  QTest::newRow("absolute instance") << "1.2.3" << "1.2.3.4" << "ABSOLUTE";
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

QTEST_GUILESS_MAIN(CTKDICOMCoreTest)
#include "CTKDICOMCoreTest.moc"
