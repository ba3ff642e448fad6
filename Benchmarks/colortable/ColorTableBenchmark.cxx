// Fills a user colour table of N named entries (each with a terminology)
// and times one case, printing "<case> <N>: <ms> ms <peak KiB> KiB".
//
//   ColorTableBenchmark <case> <N>
//
// Cases:
//   table            the colour table view shows the table (until painted)
//   edit             one entry's colour changes while the view shows it
//   picker           the colour picker shows the table (until painted)
//   baseline-table   a QStandardItemModel of the entries (swatch, opacity,
//                    name, terminology text) in a shown QTableView
//   baseline-edit    one item's swatch changes in that shown model
//   baseline-picker  the swatches and names in a shown QListView in icon
//                    mode, wrapping

#include "qKSDLColorPickerWidget.h"
#include "qKSDLColorTableView.h"

#include <qKSDLColorModel.h>

#include <vtkKSDLColorLogic.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include "BenchmarkPeakMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void fillTable(vtkKSDLColorTableNode* table, int count)
{
  table->SetTypeToUser();
  table->SetNumberOfColors(count);
  for (int i = 0; i < count; ++i)
  {
    table->SetColor(i, "structure " + std::to_string(i), (i % 256) / 255.0, ((i / 7) % 256) / 255.0,
      ((i / 13) % 256) / 255.0, 1.0);
    table->SetTerminology(i, "85756007:SCT:Tissue", std::to_string(1000 + i) + ":SCT:Structure " + std::to_string(i));
  }
}

QIcon swatch(const QColor& color)
{
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

/// What a user's own model of the table holds: swatch, opacity, name and
/// terminology text for each entry.
void fillBaseline(QStandardItemModel& model, vtkKSDLColorTableNode* table)
{
  const int count = table->GetNumberOfColors();
  model.setColumnCount(4);
  for (int i = 0; i < count; ++i)
  {
    double rgba[4];
    table->GetColor(i, rgba);
    const QColor color = QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
    QList<QStandardItem*> row;
    row << new QStandardItem(swatch(color), QString()) << new QStandardItem(QString::number(rgba[3], 'f', 2))
        << new QStandardItem(QString::fromUtf8(table->GetColorName(i)))
        << new QStandardItem(qKSDLColorModel::terminologyTextForColor(table, i));
    model.appendRow(row);
  }
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: ColorTableBenchmark <case> <count>\n");
    return 1;
  }
  const char* mode = argv[1];
  const int count = std::atoi(argv[2]);
  if (count <= 1)
  {
    std::fprintf(stderr, "ColorTableBenchmark: the entry count must be a number above 1\n");
    return 1;
  }
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Big");
  fillTable(table, count);
  scene->AddNode(table);

  QElapsedTimer timer;
  qint64 elapsed = 0;
  bool checked = false;
  if (!std::strcmp(mode, "table") || !std::strcmp(mode, "edit"))
  {
    qKSDLColorTableView view;
    view.resize(500, 800);
    view.show();
    QCoreApplication::processEvents();
    timer.start();
    view.setKSDLColorNode(table.GetPointer());
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    if (!std::strcmp(mode, "edit"))
    {
      timer.start();
      table->SetColor(count / 2, 0.9, 0.1, 0.1);
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
    }
    checked = view.model()->rowCount() == count;
  }
  else if (!std::strcmp(mode, "picker"))
  {
    vtkNew<vtkKSDLColorLogic> logic;
    qKSDLColorPickerWidget picker;
    picker.setKSDLColorLogic(logic);
    picker.setKSDLScene(scene);
    picker.resize(500, 800);
    picker.show();
    QCoreApplication::processEvents();
    timer.start();
    picker.setCurrentColorNode(table.GetPointer());
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    checked = picker.currentColorNode() == table.GetPointer();
  }
  else if (!std::strcmp(mode, "baseline-table") || !std::strcmp(mode, "baseline-edit"))
  {
    QStandardItemModel model;
    QTableView view;
    view.resize(500, 800);
    view.show();
    QCoreApplication::processEvents();
    timer.start();
    fillBaseline(model, table);
    view.setModel(&model);
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    if (!std::strcmp(mode, "baseline-edit"))
    {
      timer.start();
      table->SetColor(count / 2, 0.9, 0.1, 0.1);
      model.item(count / 2, 0)->setIcon(swatch(QColor::fromRgbF(0.9, 0.1, 0.1)));
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
    }
    checked = model.rowCount() == count;
  }
  else if (!std::strcmp(mode, "baseline-picker"))
  {
    QStandardItemModel model;
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setWrapping(true);
    view.setResizeMode(QListView::Adjust);
    view.resize(500, 800);
    view.show();
    QCoreApplication::processEvents();
    timer.start();
    for (int i = 0; i < count; ++i)
    {
      double rgba[4];
      table->GetColor(i, rgba);
      model.appendRow(new QStandardItem(swatch(QColor::fromRgbF(rgba[0], rgba[1], rgba[2])),
        QString::fromUtf8(table->GetColorName(i))));
    }
    view.setModel(&model);
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    checked = model.rowCount() == count;
  }
  else
  {
    std::fprintf(stderr, "ColorTableBenchmark: unknown case %s\n", mode);
    return 1;
  }
  if (!checked)
  {
    std::fprintf(stderr, "ColorTableBenchmark: case %s does not show the table\n", mode);
    return 1;
  }
  std::printf("%s %d: %.3f ms %ld KiB\n", mode, count, elapsed / 1.0e6, BenchmarkPeakKiB());
  return 0;
}
