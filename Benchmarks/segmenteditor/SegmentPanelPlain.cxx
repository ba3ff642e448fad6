// The plain Qt panel a user would write to list N segments for editing, for
// the segment editor's refresh (bench_refresh.py): a table of the segments
// (colour, name) and a combo box of the masking choices ("Everywhere"... then
// "Inside <name>" per segment), refreshed from the segments' list the
// simplest correct way: every row's cells set again and the combo box
// cleared and filled. Prints "baseline: <ms> ms" (the median of 9 refreshes).
//
//   SegmentPanelPlain <N>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Segment
{
  std::string ID;
  std::string Name;
  QColor Color;
};

void refresh(QTableWidget& table, QComboBox& mask, const std::vector<Segment>& segments)
{
  table.setRowCount(int(segments.size()));
  for (int row = 0; row < int(segments.size()); ++row)
  {
    for (int column = 0; column < 2; ++column)
    {
      if (!table.item(row, column))
      {
        table.setItem(row, column, new QTableWidgetItem);
      }
    }
    table.item(row, 0)->setData(Qt::DecorationRole, segments[row].Color);
    table.item(row, 1)->setText(QString::fromStdString(segments[row].Name));
  }
  const QString current = mask.currentData().toString();
  mask.clear();
  for (const char* fixed : { "Everywhere", "Inside all segments", "Inside visible segments", "Outside all segments",
         "Outside visible segments" })
  {
    mask.addItem(fixed);
  }
  for (const Segment& segment : segments)
  {
    mask.addItem("Inside " + QString::fromStdString(segment.Name), QString::fromStdString(segment.ID));
  }
  mask.setCurrentIndex(std::max(0, mask.findData(current)));
}
} // namespace

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <N>\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::vector<Segment> segments;
  for (int i = 0; i < count; ++i)
  {
    segments.push_back(
      { "Segment_" + std::to_string(i), "Segment_" + std::to_string(i), QColor::fromHsv((i * 37) % 360, 200, 220) });
  }
  QWidget panel;
  QVBoxLayout* layout = new QVBoxLayout(&panel);
  QTableWidget* table = new QTableWidget(0, 2);
  table->horizontalHeader()->setStretchLastSection(true);
  QComboBox* mask = new QComboBox;
  layout->addWidget(table);
  layout->addWidget(mask);
  panel.resize(500, 800);
  refresh(*table, *mask, segments);
  panel.show();
  app.processEvents();
  std::vector<double> times;
  for (int r = 0; r < 9; ++r)
  {
    QElapsedTimer timer;
    timer.start();
    refresh(*table, *mask, segments);
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  std::printf("baseline: %.4f ms\n", times[times.size() / 2]);
  return 0;
}
