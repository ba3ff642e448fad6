// The plain side of the DICOM browser benchmark: the patients, studies and
// series tables of a DICOM database file shown as a user of Qt writes it, a
// QSqlQueryModel over each table in a QTableView. Prints "fill: <s>" (from
// the opening of the database until the window is drawn) and "again: <s>"
// (the three queries run again, as on coming back to the tables).
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSplitter>
#include <QTableView>
#include <QWindow>

#include <cstdio>

namespace
{
const char* const Statements[] = {
  "SELECT PatientsName, PatientID, PatientsBirthDate, PatientsSex FROM Patients",
  "SELECT StudyDate, StudyTime, StudyDescription, StudyID, AccessionNumber FROM Studies",
  "SELECT SeriesNumber, Modality, SeriesDescription, SeriesDate FROM Series",
};

void settle(QApplication& app, QWidget& window)
{
  while (!window.windowHandle() || !window.windowHandle()->isExposed())
  {
    app.processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  app.processEvents();
}
} // namespace

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  if (app.arguments().size() != 2)
  {
    std::fprintf(stderr, "usage: DICOMBrowsePlain <database file>\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE");
  database.setDatabaseName(app.arguments().at(1));
  if (!database.open())
  {
    std::fprintf(stderr, "the database does not open\n");
    return 1;
  }
  QSplitter window(Qt::Vertical);
  QSqlQueryModel models[3];
  for (int i = 0; i < 3; ++i)
  {
    models[i].setQuery(Statements[i], database);
    QTableView* view = new QTableView(&window);
    view->setModel(&models[i]);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
  }
  window.resize(900, 700);
  window.show();
  settle(app, window);
  std::printf("fill: %.6f\n", timer.nsecsElapsed() * 1e-9);
  timer.restart();
  for (int i = 0; i < 3; ++i)
  {
    models[i].setQuery(Statements[i], database);
  }
  app.processEvents();
  std::printf("again: %.6f\nrows: %d\n", timer.nsecsElapsed() * 1e-9, models[0].rowCount());
  return 0;
}
