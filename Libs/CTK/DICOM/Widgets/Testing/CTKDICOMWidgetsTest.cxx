// Tests of the DICOM browser: a folder imported into the browser's database
// fills the patients, studies and series tables with their attributes,
// selecting a patient shows its studies and a study its series, the refused
// files are told, the selected series can be removed (with the files the
// database copied) and its attributes shown.

#include "ctkDICOMTestFiles.h"

#include <ctkDICOMBrowser.h>
#include <ctkDICOMDatabase.h>
#include <ctkDICOMObjectListWidget.h>
#include <ctkDICOMTableManager.h>
#include <ctkDICOMTableView.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace
{
QMap<QString, QString> instance(const QString& patient, const QString& study, const QString& series, const QString& sop,
  const QString& description)
{
  return { { "PatientName", patient }, { "PatientID", patient.left(3) }, { "StudyInstanceUID", study },
    { "SeriesInstanceUID", series }, { "SOPInstanceUID", sop }, { "Modality", "MR" }, { "StudyDescription", "Brain" },
    { "StudyDate", "20240131" }, { "SeriesDescription", description }, { "SeriesNumber", "2" } };
}
QStringList sorted(QStringList list)
{
  list.sort();
  return list;
}

/// Writes \a count patients straight into the database's tables (one study
/// of one series each; a patient's key is its number), in one transaction.
/// Every second patient is "F", the others "M".
bool writePatients(ctkDICOMDatabase& database, int count)
{
  QSqlDatabase connection = database.database();
  if (!connection.transaction())
  {
    return false;
  }
  QSqlQuery patient(connection);
  QSqlQuery study(connection);
  QSqlQuery series(connection);
  if (!patient.prepare("INSERT INTO Patients (UID, PatientsName, PatientID, PatientsSex) VALUES (?, ?, ?, ?)") ||
      !study.prepare("INSERT INTO Studies (StudyInstanceUID, PatientsUID, StudyDate) VALUES (?, ?, '20240101')") ||
      !series.prepare("INSERT INTO Series (SeriesInstanceUID, StudyInstanceUID, SeriesNumber, Modality) "
                      "VALUES (?, ?, ?, 'CT')"))
  {
    return false;
  }
  for (int i = 1; i <= count; ++i)
  {
    const QString n = QString::number(i);
    patient.addBindValue(i);
    patient.addBindValue(QString("Name%1").arg(i, 6, 10, QChar('0')));
    patient.addBindValue("ID" + n);
    patient.addBindValue(i % 2 ? "M" : "F");
    study.addBindValue("9." + n);
    study.addBindValue(i);
    series.addBindValue("9." + n + ".1");
    series.addBindValue("9." + n);
    series.addBindValue(n);
    if (!patient.exec() || !study.exec() || !series.exec())
    {
      return false;
    }
  }
  return connection.commit();
}

/// Counts the resets of the models of a table manager's views.
struct Resets
{
  explicit Resets(ctkDICOMTableManager* tables)
    : Patients(tables->patientsTable()->tableView()->model(), SIGNAL(modelReset()))
    , Studies(tables->studiesTable()->tableView()->model(), SIGNAL(modelReset()))
    , Series(tables->seriesTable()->tableView()->model(), SIGNAL(modelReset()))
  {
  }
  QList<int> counts() const
  {
    return { int(this->Patients.count()), int(this->Studies.count()), int(this->Series.count()) };
  }
  void clear()
  {
    this->Patients.clear();
    this->Studies.clear();
    this->Series.clear();
  }
  QSignalSpy Patients;
  QSignalSpy Studies;
  QSignalSpy Series;
};
} // namespace

class CTKDICOMWidgetsTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  /// Two patients: the first with one study of two series (2 and 1
  /// images), the second with one series; and a file that is no DICOM.
  QString makeFolder()
  {
    const QString source = this->Folder.filePath("source");
    QDir(source).removeRecursively();
    QDir().mkpath(source + "/sub");
    ctkDICOMTest::writeInstance(source + "/a1.dcm", instance("Doe^Jane", "1.1", "1.1.1", "1.1.1.1", "T1"));
    ctkDICOMTest::writeInstance(source + "/a2.dcm", instance("Doe^Jane", "1.1", "1.1.1", "1.1.1.2", "T1"));
    ctkDICOMTest::writeInstance(source + "/sub/b1.dcm", instance("Doe^Jane", "1.1", "1.1.2", "1.1.2.1", "T2"));
    ctkDICOMTest::writeInstance(source + "/c1.dcm", instance("Roe^Rick", "2.1", "2.1.1", "2.1.1.1", "DWI"));
    QFile text(source + "/notes.txt");
    text.open(QIODevice::WriteOnly);
    text.write("not a DICOM file");
    return source;
  }

private slots:
  void importFillsTheTables()
  {
    const QString source = this->makeFolder();
    ctkDICOMBrowser browser;
    browser.setDatabaseDirectory(this->Folder.filePath("db1"));
    QVERIFY(browser.database()->isOpen());
    QCOMPARE(browser.database()->databaseFilename(), this->Folder.filePath("db1/ctkDICOM.sql"));
    browser.resize(900, 700);
    browser.show();
    QSignalSpy imported(&browser, SIGNAL(directoryImported()));
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    QCOMPARE(imported.count(), 1);
    QCOMPARE(browser.importedCount(), 4);
    QCOMPARE(browser.refusedFiles().size(), 1);
    QVERIFY(browser.refusedFiles().at(0).startsWith(source + "/notes.txt: "));
    QLabel* label = browser.findChild<QLabel*>("ImportLabel");
    QVERIFY(label->text().contains("4 instance(s) added, 1 file(s) refused"));
    QVERIFY(browser.findChild<QPushButton*>("RefusedFilesButton")->isVisible());

    ctkDICOMTableManager* tables = browser.dicomTableManager();
    ctkDICOMTableView* patients = tables->patientsTable();
    QCOMPARE(patients->shownKeys().size(), 2);
    const QString jane = patients->shownKeys().at(0);
    QCOMPARE(patients->cellText(jane, "Patient name"), QString("Doe^Jane"));
    QCOMPARE(patients->cellText(jane, "Studies"), QString("1"));
    QCOMPARE(sorted(tables->studiesTable()->shownKeys()), (QStringList{ "1.1", "2.1" }));
    QCOMPARE(tables->studiesTable()->cellText("1.1", "Study date"), QString("2024-01-31"));
    QCOMPARE(tables->studiesTable()->cellText("1.1", "Modalities"), QString("MR"));
    QCOMPARE(tables->seriesTable()->shownKeys().size(), 3);

    // A patient's studies, a study's series.
    patients->setCurrentSelection({ jane });
    QCOMPARE(tables->studiesTable()->shownKeys(), QStringList{ "1.1" });
    QCOMPARE(sorted(tables->seriesTable()->shownKeys()), (QStringList{ "1.1.1", "1.1.2" }));
    QCOMPARE(sorted(tables->seriesOfSelection()), (QStringList{ "1.1.1", "1.1.2" }));
    QSignalSpy seriesChanged(&browser, SIGNAL(seriesSelectionChanged(QStringList)));
    tables->seriesTable()->setCurrentSelection({ "1.1.1" });
    QCOMPARE(seriesChanged.count(), 1);
    QCOMPARE(tables->seriesTable()->cellText("1.1.1", "Images"), QString("2"));
    QCOMPARE(tables->seriesTable()->cellText("1.1.1", "Series description"), QString("T1"));
    QCOMPARE(tables->seriesTable()->cellText("1.1.1", "Size"), QString("4 x 3"));
    QCOMPARE(sorted(browser.fileListForCurrentSelection()), (QStringList{ source + "/a1.dcm", source + "/a2.dcm" }));

    // The filter box narrows the rows.
    tables->seriesTable()->setFilterText("T2");
    QCOMPARE(tables->seriesTable()->shownKeys(), QStringList{ "1.1.2" });
    tables->seriesTable()->setFilterText("");

    // Importing again adds nothing new, and says so; after a series is
    // removed, only its files are new.
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    QCOMPARE(browser.database()->allFiles().size(), 4);
    QCOMPARE(patients->shownKeys().size(), 2);
    QCOMPARE(browser.alreadyIndexedCount(), 4);
    QVERIFY2(label->text().contains("0 instance(s) added, 4 already in the database, 1 file(s) refused"),
      qPrintable(label->text()));
    QVERIFY(browser.database()->removeSeries("1.1.1"));
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    QCOMPARE(browser.database()->allFiles().size(), 4);
    QVERIFY2(label->text().contains("2 instance(s) added, 2 already in the database"), qPrintable(label->text()));
  }

  void metadataOfTheSelection()
  {
    const QString source = this->makeFolder();
    ctkDICOMBrowser browser;
    browser.setDatabaseDirectory(this->Folder.filePath("db2"));
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    browser.dicomTableManager()->seriesTable()->setCurrentSelection({ "2.1.1" });
    browser.showMetadataForSelection();
    QDialog* dialog = browser.findChild<QDialog*>("MetadataDialog");
    QVERIFY(dialog);
    ctkDICOMObjectListWidget* list = dialog->findChild<ctkDICOMObjectListWidget*>("ObjectListWidget");
    QCOMPARE(list->fileList(), QStringList{ source + "/c1.dcm" });
    QCOMPARE(list->shownValue("PatientName"), QString("Roe^Rick"));
    QCOMPARE(list->shownValue("(0008,103e)"), QString("DWI"));
    QVERIFY(list->shownValue("PixelData").contains("bytes"));
    dialog->close();
  }

  void removeSelectedSeries()
  {
    const QString source = this->makeFolder();
    ctkDICOMBrowser browser;
    browser.setDatabaseDirectory(this->Folder.filePath("db3"));
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryCopy);
    QCOMPARE(browser.importedCount(), 4);
    const QString stored = this->Folder.filePath("db3/dicom/1.1/1.1.1/1.1.1.1");
    QVERIFY(QFileInfo(stored).isFile());
    browser.dicomTableManager()->seriesTable()->setCurrentSelection({ "1.1.1" });
    browser.removeSelectedItems();
    QCOMPARE(sorted(browser.dicomTableManager()->seriesTable()->shownKeys()), (QStringList{ "1.1.2", "2.1.1" }));
    QVERIFY(!QFileInfo(stored).exists());
    QVERIFY(QFileInfo(source + "/a1.dcm").isFile());
    // Linked files stay where they are when their rows go.
    ctkDICOMBrowser linked;
    linked.setDatabaseDirectory(this->Folder.filePath("db4"));
    linked.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    linked.dicomTableManager()->patientsTable()->selectAll();
    linked.removeSelectedItems();
    QVERIFY(linked.database()->patients().isEmpty());
    QVERIFY(QFileInfo(source + "/c1.dcm").isFile());
  }

  /// The tool bar's Remove asks first: Cancel keeps the series and its
  /// stored files, Yes removes them. A removal the database refuses (it
  /// takes no writing) keeps them too, and the user is told why.
  void removeFromTheToolBarAsks_data()
  {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("yes") << true << false;
    QTest::newRow("yes, database read-only") << true << true;
  }

  void removeFromTheToolBarAsks()
  {
    QFETCH(bool, yes);
    QFETCH(bool, readOnly);
    const QString source = this->makeFolder();
    const QString folder = this->Folder.filePath(QString("db6-%1-%2").arg(yes).arg(readOnly));
    ctkDICOMBrowser browser;
    browser.setDatabaseDirectory(folder);
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryCopy);
    const QString stored = folder + "/dicom/1.1/1.1.1/1.1.1.1";
    QVERIFY(QFileInfo(stored).isFile());
    if (readOnly)
    {
      QSqlQuery query(browser.database()->database());
      QVERIFY(query.exec("PRAGMA query_only = ON"));
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("query failed.*cannot be written"));
    }
    browser.dicomTableManager()->seriesTable()->setCurrentSelection({ "1.1.1" });
    QAction* remove = browser.findChild<QAction*>("ActionRemove");
    QVERIFY(remove);
    QString question;
    QString told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&]() {
      QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box)
      {
        return;
      }
      if (question.isEmpty())
      {
        question = box->text();
        box->button(yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
      }
      else
      {
        told = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    answer.start(50);
    remove->trigger();
    answer.stop();
    QVERIFY2(question.startsWith("Remove 1 series from the DICOM database?"), qPrintable(question));
    const bool removed = yes && !readOnly;
    const QStringList shown = sorted(browser.dicomTableManager()->seriesTable()->shownKeys());
    QCOMPARE(shown.contains("1.1.1"), !removed);
    QCOMPARE(QFileInfo(stored).exists(), !removed);
    QVERIFY(QFileInfo(source + "/a1.dcm").isFile());
    QCOMPARE(told.isEmpty(), !readOnly);
    QVERIFY2(!readOnly || told.contains("could be removed from the DICOM database; their files are kept: The DICOM "
                                        "database " +
                                        folder + "/ctkDICOM.sql cannot be written"),
      qPrintable(told));
  }

  void sharedDatabaseRefreshes()
  {
    const QString source = this->makeFolder();
    QSharedPointer<ctkDICOMDatabase> database(new ctkDICOMDatabase);
    QDir().mkpath(this->Folder.filePath("db5"));
    QVERIFY(database->openDatabase(this->Folder.filePath("db5/ctkDICOM.sql")));
    ctkDICOMBrowser browser(database);
    QCOMPARE(browser.database(), database.data());
    QCOMPARE(browser.databaseDirectory(), this->Folder.filePath("db5"));
    QVERIFY(database->insertInstance("P9", "New^Patient", "9.1", "9.1.1", "9.1.1.1", "/nowhere"));
    QCOMPARE(browser.dicomTableManager()->patientsTable()->shownKeys().size(), 1);
    // A relative folder is taken in the base folder.
    ctkDICOMBrowser based;
    based.setDatabaseDirectoryBase(this->Folder.filePath("base"));
    based.setDatabaseDirectory("relative");
    QCOMPARE(based.databaseDirectory(), this->Folder.filePath("base/relative"));
    QVERIFY(QFileInfo(this->Folder.filePath("base/relative/ctkDICOM.sql")).isFile());
  }

  /// Bringing the tables up to date again (entering the DICOM module) reads
  /// nothing while the database is unchanged; a change through the database,
  /// a write straight into its file and a write by another connection all
  /// show at the next update.
  void updateReadsOnlyAChangedDatabase()
  {
    const QString source = this->makeFolder();
    QSharedPointer<ctkDICOMDatabase> database(new ctkDICOMDatabase);
    QDir().mkpath(this->Folder.filePath("db7"));
    const QString file = this->Folder.filePath("db7/ctkDICOM.sql");
    QVERIFY(database->openDatabase(file));
    ctkDICOMBrowser browser(database);
    ctkDICOMTableManager* tables = browser.dicomTableManager();
    Resets resets(tables);
    // An import of three series fills each table once.
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    QCOMPARE(resets.counts(), (QList<int>{ 1, 1, 1 }));
    resets.clear();
    tables->updateTableViews();
    tables->updateTableViews();
    QCOMPARE(resets.counts(), (QList<int>{ 0, 0, 0 }));
    QCOMPARE(tables->seriesTable()->shownKeys().size(), 3);

    // An import through the database's own insert shows at once.
    QVERIFY(database->insertInstance("P9", "New^Patient", "9.1", "9.1.1", "9.1.1.1", "/nowhere"));
    QCOMPARE(resets.counts(), (QList<int>{ 1, 1, 1 }));
    QCOMPARE(tables->patientsTable()->shownKeys().size(), 3);
    QVERIFY(tables->seriesTable()->shownKeys().contains("9.1.1"));
    // A removal too.
    QVERIFY(database->removeSeries("9.1.1"));
    QCOMPARE(tables->patientsTable()->shownKeys().size(), 2);
    QVERIFY(!tables->seriesTable()->shownKeys().contains("9.1.1"));
    resets.clear();
    tables->updateTableViews();
    QCOMPARE(resets.counts(), (QList<int>{ 0, 0, 0 }));

    // Written straight into the database's connection: no signal, but the
    // next update sees it.
    {
      QSqlQuery query(database->database());
      QVERIFY(query.exec("UPDATE Series SET SeriesDescription = 'Renamed' WHERE SeriesInstanceUID = '2.1.1'"));
    }
    QCOMPARE(tables->seriesTable()->cellText("2.1.1", "Series description"), QString("DWI"));
    tables->updateTableViews();
    QCOMPARE(tables->seriesTable()->cellText("2.1.1", "Series description"), QString("Renamed"));

    // Written by another connection (another program) to the same file.
    {
      ctkDICOMDatabase other;
      QVERIFY(other.openDatabase(file));
      QVERIFY(other.insertInstance("P8", "Other^Program", "8.1", "8.1.1", "8.1.1.1", "/elsewhere"));
      QVERIFY(other.removeSeries("1.1.2"));
    }
    resets.clear();
    tables->updateTableViews();
    QCOMPARE(resets.counts(), (QList<int>{ 1, 1, 1 }));
    QCOMPARE(tables->patientsTable()->shownKeys().size(), 3);
    QCOMPARE(sorted(tables->seriesTable()->shownKeys()), (QStringList{ "1.1.1", "2.1.1", "8.1.1" }));
    resets.clear();
    tables->updateTableViews();
    QCOMPARE(resets.counts(), (QList<int>{ 0, 0, 0 }));

    // Another database: its rows.
    QSharedPointer<ctkDICOMDatabase> memory(new ctkDICOMDatabase);
    QVERIFY(memory->openDatabase(":memory:"));
    browser.setDatabase(memory);
    QCOMPARE(tables->patientsTable()->shownKeys().size(), 0);
    QCOMPARE(tables->seriesTable()->shownKeys().size(), 0);
  }

  /// Selecting a patient reads its studies and their series once each; a
  /// refill keeps the selection (by key) and shows the new rows, sorted.
  void selectionAndRefill()
  {
    const QString source = this->makeFolder();
    ctkDICOMBrowser browser;
    browser.setDatabaseDirectory(this->Folder.filePath("db8"));
    browser.importDirectory(source, ctkDICOMBrowser::ImportDirectoryAddLink);
    ctkDICOMTableManager* tables = browser.dicomTableManager();
    ctkDICOMTableView* patients = tables->patientsTable();
    const QString jane = patients->shownKeys().at(0);
    Resets resets(tables);
    patients->setCurrentSelection({ jane });
    QCOMPARE(resets.counts(), (QList<int>{ 0, 1, 1 }));
    QCOMPARE(tables->studiesTable()->shownKeys(), QStringList{ "1.1" });
    // The same patient again: nothing to read.
    patients->setCurrentSelection({ jane });
    QCOMPARE(resets.counts(), (QList<int>{ 0, 1, 1 }));

    // Jane's study gets series 10 and 9: numbers sort by value.
    ctkDICOMDatabase* database = browser.database();
    QList<QVariantMap> added;
    for (const QString number : { "10", "9" })
    {
      added << QVariantMap{ { "PatientName", "Doe^Jane" }, { "PatientID", "Doe" }, { "StudyInstanceUID", "1.1" },
        { "SeriesInstanceUID", "1.1." + number }, { "SOPInstanceUID", "1.1." + number + ".1" },
        { "SeriesNumber", number }, { "Filename", "/nowhere/" + number } };
    }
    tables->seriesTable()->setCurrentSelection({ "1.1.2", "1.1.1" });
    QSignalSpy seriesSelection(tables, SIGNAL(seriesSelectionChanged(QStringList)));
    resets.clear();
    QVERIFY(database->insertInstances(added));
    QCOMPARE(resets.counts(), (QList<int>{ 1, 1, 1 }));
    QCOMPARE(patients->currentSelection(), QStringList{ jane });
    QCOMPARE(tables->seriesTable()->shownKeys(), (QStringList{ "1.1.1", "1.1.2", "1.1.9", "1.1.10" }));
    QCOMPARE(tables->seriesTable()->currentSelection(), (QStringList{ "1.1.1", "1.1.2" }));
    QCOMPARE(seriesSelection.count(), 0);
    QTreeView* view = tables->seriesTable()->tableView();
    QCOMPARE(view->selectionModel()->selectedRows().size(), 2);

    // Sorting by another column moves the rows, not the selection; no
    // reading.
    view->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(tables->seriesTable()->shownKeys(), (QStringList{ "1.1.10", "1.1.9", "1.1.1", "1.1.2" }));
    QCOMPARE(view->model()->index(2, 0).data(Qt::UserRole).toString(), QString("1.1.1"));
    QVERIFY(view->selectionModel()->isRowSelected(2, QModelIndex()));
    QVERIFY(view->selectionModel()->isRowSelected(3, QModelIndex()));
    QVERIFY(!view->selectionModel()->isRowSelected(0, QModelIndex()));
    view->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(tables->seriesTable()->shownKeys(), (QStringList{ "1.1.10", "1.1.9", "1.1.1", "1.1.2" }));
    view->sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(tables->seriesTable()->shownKeys(), (QStringList{ "1.1.2", "1.1.1", "1.1.10", "1.1.9" }));
    QCOMPARE(tables->seriesTable()->currentSelection(), (QStringList{ "1.1.2", "1.1.1" }));
    QCOMPARE(resets.counts(), (QList<int>{ 1, 1, 1 }));

    // A filter hides selected rows; cleared, they are selected again.
    tables->seriesTable()->setFilterText("T2");
    QCOMPARE(tables->seriesTable()->shownKeys(), QStringList{ "1.1.2" });
    QCOMPARE(tables->seriesTable()->currentSelection(), QStringList{ "1.1.2" });
    tables->seriesTable()->setFilterText("");
    QCOMPARE(tables->seriesTable()->currentSelection(), (QStringList{ "1.1.2", "1.1.1" }));

    // The selected series removed: the selection loses it, and says so.
    seriesSelection.clear();
    QVERIFY(database->removeSeries("1.1.1"));
    QCOMPARE(tables->seriesTable()->currentSelection(), QStringList{ "1.1.2" });
    QCOMPARE(seriesSelection.count(), 1);
    QCOMPARE(seriesSelection.last().at(0).toStringList(), QStringList{ "1.1.2" });
  }

  /// Many patients: every study and series is shown when no patient is
  /// selected (more than a statement can bind), and those of many selected
  /// patients (all, or all those a filter shows), of a few selected ones.
  void manyPatients_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("expected");
    QTest::newRow("every patient") << 33000 << QString() << QString() << 33000;
    QTest::newRow("every patient selected") << 1200 << QString() << QString("all") << 1200;
    QTest::newRow("filtered patients, all selected") << 1200 << QString("F") << QString("all") << 600;
    QTest::newRow("three patients selected") << 1200 << QString() << QString("three") << 3;
  }

  void manyPatients()
  {
    QFETCH(int, count);
    QFETCH(QString, filter);
    QFETCH(QString, selection);
    QFETCH(int, expected);
    QSharedPointer<ctkDICOMDatabase> database(new ctkDICOMDatabase);
    QVERIFY(database->openDatabase(":memory:"));
    QVERIFY(writePatients(*database, count));
    ctkDICOMBrowser browser(database);
    ctkDICOMTableManager* tables = browser.dicomTableManager();
    ctkDICOMTableView* patients = tables->patientsTable();
    QCOMPARE(patients->shownKeys().size(), count);
    patients->setFilterText(filter);
    if (selection == "all")
    {
      patients->selectAll();
    }
    else if (selection == "three")
    {
      patients->setCurrentSelection({ "7", "8", "1000" });
    }
    const QStringList studies = tables->studiesTable()->shownKeys();
    QCOMPARE(studies.size(), expected);
    QCOMPARE(tables->seriesTable()->shownKeys().size(), expected);
    // Exactly the studies of the shown (or selected) patients.
    QSet<QString> wanted;
    const QStringList parents =
      patients->currentSelection().isEmpty() ? patients->shownKeys() : patients->currentSelection();
    for (const QString& key : parents)
    {
      wanted.insert("9." + key);
    }
    QCOMPARE(QSet<QString>(studies.begin(), studies.end()), wanted);
    QCOMPARE(patients->cellText("8", "Patient name"), QString("Name000008"));
    QCOMPARE(patients->cellText("8", "Studies"), QString("1"));
  }
};

QTEST_MAIN(CTKDICOMWidgetsTest)
#include "CTKDICOMWidgetsTest.moc"
