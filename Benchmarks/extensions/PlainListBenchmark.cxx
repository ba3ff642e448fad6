// The simplest plain program showing the same rows: a QListWidget with one
// item per extension (its icon, its name and its state), shown and painted
// once. Prints the number of rows and the time from before the list is made
// to the end of its first paint.

#include "ListBenchmarkPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: PlainListBenchmark <number of extensions>\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  QApplication app(argc, argv);
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::gray);
  const QIcon icon(pixmap);

  QElapsedTimer timer;
  timer.start();
  QListWidget list;
  list.setAlternatingRowColors(true);
  list.setIconSize(QSize(64, 64));
  list.resize(900, 700);
  for (int index = 0; index < count; ++index)
  {
    new QListWidgetItem(icon, QString("Extension%1\nNot installed.").arg(index, 5, 10, QChar('0')), &list);
  }
  list.show();
  waitForFirstPaint(list);
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("rows: %d\nbaseline: %.4f s\n", list.count(), seconds);
  return list.count() == count ? 0 : 1;
}
