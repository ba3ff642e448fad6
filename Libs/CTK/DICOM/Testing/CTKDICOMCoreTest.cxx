// Tests of the DICOM database: schema, inserts, queries, removal, a file
// database kept between openings, and values that look like SQL staying data.

#include <ctkDICOMDatabase.h>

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
};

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

QTEST_GUILESS_MAIN(CTKDICOMCoreTest)
#include "CTKDICOMCoreTest.moc"
