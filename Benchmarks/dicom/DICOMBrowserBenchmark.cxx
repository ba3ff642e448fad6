// The application's side of the DICOM browser benchmark.
//   DICOMBrowserBenchmark database <file> <patients>   writes a database of
//       that many patients (one study of one series of one image each,
//       through the database's own insert)
//   DICOMBrowserBenchmark browse <file>                the DICOM browser on
//       the database: prints "fill: <s>" (from the opening of the database
//       until the window is drawn with its tables filled), "again: <s>" (the
//       tables brought up to date with the unchanged database, as on
//       entering the DICOM module again) and "select: <s>" (one patient
//       selected, its studies and series shown)
#include <ctkDICOMBrowser.h>
#include <ctkDICOMDatabase.h>
#include <ctkDICOMTableManager.h>
#include <ctkDICOMTableView.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSharedPointer>
#include <QWindow>

#include <cstdio>

namespace
{
void settle(QApplication& app, QWidget& window)
{
  while (!window.windowHandle() || !window.windowHandle()->isExposed())
  {
    app.processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  app.processEvents();
}

int writeDatabase(const QString& file, int patients)
{
  QFile::remove(file);
  ctkDICOMDatabase database;
  if (!database.openDatabase(file))
  {
    std::fprintf(stderr, "%s\n", qPrintable(database.lastError()));
    return 1;
  }
  QList<QVariantMap> instances;
  const char* const modalities[] = { "CT", "MR", "US", "PT" };
  for (int i = 0; i < patients; ++i)
  {
    const QString n = QString::number(i + 1);
    QVariantMap fields;
    fields["PatientName"] = QString("Patient^%1").arg(i * 7919 % patients, 6, 10, QChar('0'));
    fields["PatientID"] = "ID" + n;
    fields["PatientBirthDate"] =
      QString("19%1%2%3").arg(40 + i % 60).arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
    fields["PatientSex"] = i % 2 ? "F" : "M";
    fields["StudyInstanceUID"] = "1.2.826.0.1.3680043.99." + n + ".1";
    fields["StudyDate"] =
      QString("20%1%2%3").arg(10 + i % 15).arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
    fields["StudyTime"] = "101500";
    fields["StudyDescription"] = "Study of patient " + n;
    fields["StudyID"] = n;
    fields["AccessionNumber"] = "A" + n;
    fields["SeriesInstanceUID"] = "1.2.826.0.1.3680043.99." + n + ".1.1";
    fields["SeriesNumber"] = QString::number(1 + i % 20);
    fields["SeriesDescription"] = "Series of patient " + n;
    fields["Modality"] = modalities[i % 4];
    fields["Rows"] = "512";
    fields["Columns"] = "512";
    fields["SOPInstanceUID"] = "1.2.826.0.1.3680043.99." + n + ".1.1.1";
    fields["Filename"] = "/nowhere/" + n + ".dcm";
    instances << fields;
  }
  if (!database.insertInstances(instances))
  {
    std::fprintf(stderr, "%s\n", qPrintable(database.lastError()));
    return 1;
  }
  std::printf("patients: %d\n", int(database.patients().size()));
  return 0;
}
} // namespace

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString mode = arguments.value(1);
  if (mode == "database" && arguments.size() == 4)
  {
    return writeDatabase(arguments[2], arguments[3].toInt());
  }
  if (mode != "browse" || arguments.size() != 3)
  {
    std::fprintf(stderr, "usage: DICOMBrowserBenchmark database <file> <patients> | browse <file>\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  QSharedPointer<ctkDICOMDatabase> database(new ctkDICOMDatabase);
  if (!database->openDatabase(arguments[2]))
  {
    std::fprintf(stderr, "%s\n", qPrintable(database->lastError()));
    return 1;
  }
  ctkDICOMBrowser browser(database);
  browser.resize(900, 700);
  browser.show();
  settle(app, browser);
  std::printf("fill: %.6f\n", timer.nsecsElapsed() * 1e-9);
  ctkDICOMTableManager* tables = browser.dicomTableManager();
  timer.restart();
  tables->updateTableViews();
  app.processEvents();
  std::printf("again: %.6f\n", timer.nsecsElapsed() * 1e-9);
  const QStringList patients = tables->patientsTable()->shownKeys();
  timer.restart();
  tables->patientsTable()->setCurrentSelection({ patients.value(patients.size() / 2) });
  app.processEvents();
  std::printf("select: %.6f\n", timer.nsecsElapsed() * 1e-9);
  std::printf("rows: %d %d %d\n", int(patients.size()), int(tables->studiesTable()->shownKeys().size()),
    int(tables->seriesTable()->shownKeys().size()));
  return 0;
}
