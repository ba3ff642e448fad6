// The plain Qt save dialog a user would write for a scene of N models, for
// the Save Data dialog's opening (run.py): a dialog with a table of one row
// per node and the same seven columns (file name with its check box, format,
// folder, options, node name, type, status), the cells plain items, shown
// and drawn. Prints "baseline: <s> s" (from building the rows until the
// dialog has been drawn). With "options", the dialog is first shown and
// drawn, and what is timed is showing the other four columns (options, node
// name, type, status; the columns sized to their contents) and scrolling to
// the last row, drawn after each: "baseline: <s> s".
//
//   SaveDialogPlain <N> [options]

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  const bool options = argc == 3 && QString(argv[2]) == "options";
  if (argc != 2 && !options)
  {
    std::fprintf(stderr, "usage: %s <N> [options]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  QElapsedTimer timer;
  timer.start();
  QDialog dialog;
  QVBoxLayout* layout = new QVBoxLayout(&dialog);
  QTableWidget* table = new QTableWidget(count + 1, 7);
  table->setHorizontalHeaderLabels(QStringList() << "File Name"
                                                 << "File Format"
                                                 << "Directory"
                                                 << "Options"
                                                 << "Node Name"
                                                 << "Node Type"
                                                 << "Status");
  layout->addWidget(table);
  const QString folder = QDir::homePath();
  for (int row = 0; row <= count; ++row)
  {
    const QString node = row == 0 ? QString() : QString("model_%1").arg(row - 1);
    QTableWidgetItem* file = new QTableWidgetItem(row == 0 ? QString("Scene.ksdl") : node + ".vtk");
    file->setFlags(file->flags() | Qt::ItemIsUserCheckable);
    file->setCheckState(Qt::Checked);
    table->setItem(row, 0, file);
    table->setItem(row, 1, new QTableWidgetItem(row == 0 ? QString("Scene (.ksdl)") : QString("VTK (.vtk)")));
    table->setItem(row, 2, new QTableWidgetItem(folder));
    table->setItem(row, 4, new QTableWidgetItem(node));
    table->setItem(row, 5, new QTableWidgetItem(row == 0 ? QString() : QString("Model")));
    table->setItem(row, 6, new QTableWidgetItem("Modified"));
  }
  for (int column = 3; column < 7; ++column)
  {
    table->setColumnHidden(column, true);
  }
  table->resizeColumnsToContents();
  dialog.resize(900, 600);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog))
  {
    return 1;
  }
  app.processEvents();
  if (options)
  {
    timer.restart();
    for (int column = 3; column < 7; ++column)
    {
      table->setColumnHidden(column, false);
    }
    table->resizeColumnsToContents();
    app.processEvents();
    table->scrollToBottom();
    app.processEvents();
  }
  std::printf("baseline: %.4f s\n", timer.nsecsElapsed() / 1e9);
  return 0;
}
