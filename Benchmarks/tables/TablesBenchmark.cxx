// A comma-separated table loaded and shown, against the simplest program a
// user would write with Qt alone for the same result. One side per run
// (bench_tables.py runs each as a process of its own); prints the seconds
// from the start of the read to the table shown ("time: ").
//
//   TablesBenchmark <ours|plain> <file.csv>
//
// ours:  the tables logic reads the file into a table node of a scene (the
//        column types guessed from the cells), and a table view shows it.
// plain: the file read with QFile, each line split at the commas (quoted
//        cells kept whole) into a QStandardItemModel shown in a QTableView.

#include <qKSDLTableView.h>
#include <vtkTarnelTablesLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <QApplication>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>

#include <vtkNew.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
QStringList splitLine(const QString& line)
{
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i)
  {
    const QChar c = line[i];
    if (quoted)
    {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
      {
        cell += '"';
        ++i;
      }
      else if (c == '"')
      {
        quoted = false;
      }
      else
      {
        cell += c;
      }
    }
    else if (c == '"')
    {
      quoted = true;
    }
    else if (c == ',')
    {
      cells << cell;
      cell.clear();
    }
    else
    {
      cell += c;
    }
  }
  cells << cell;
  return cells;
}

void settle(QWidget* view)
{
  view->resize(800, 600);
  view->show();
  for (int i = 0; i < 3; ++i)
  {
    QApplication::processEvents();
  }
  view->repaint();
}
} // namespace

int main(int argc, char* argv[])
{
  if (argc != 3 || (strcmp(argv[1], "ours") != 0 && strcmp(argv[1], "plain") != 0))
  {
    fprintf(stderr, "usage: %s <ours|plain> <file.csv>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  const bool ours = strcmp(argv[1], "ours") == 0;
  const auto start = std::chrono::steady_clock::now();
  long long rows = 0;
  if (ours)
  {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkTarnelTablesLogic> logic;
    logic->SetKSDLScene(scene);
    vtkKSDLTableNode* node = logic->AddTable(argv[2]);
    if (!node)
    {
      fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    qKSDLTableView view;
    view.setKSDLScene(scene);
    view.setKSDLTableNode(node);
    settle(&view);
    rows = node->GetNumberOfRows();
    printf("time: %.6f\nrows: %lld\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
      rows);
    return 0;
  }
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  QStandardItemModel model;
  const QStringList header = splitLine(QString::fromUtf8(file.readLine()).trimmed());
  model.setHorizontalHeaderLabels(header);
  while (!file.atEnd())
  {
    const QStringList cells = splitLine(QString::fromUtf8(file.readLine()).trimmed());
    QList<QStandardItem*> items;
    for (const QString& cell : cells)
    {
      items << new QStandardItem(cell);
    }
    model.appendRow(items);
  }
  QTableView view;
  view.setModel(&model);
  settle(&view);
  rows = model.rowCount();
  printf("time: %.6f\nrows: %lld\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
    rows);
  return 0;
}
