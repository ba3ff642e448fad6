// The simplest plain program showing the same rows: a QListWidget with one
// item per extension (its icon, its name and its state), shown and painted
// once; installed extensions are read from their description files (name
// and revision). Prints the number of rows and the time from before the
// list is made to the end of its first paint.

#include "ListBenchmarkPaint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: PlainListBenchmark <number of extensions> [bookmarked | installed <folder>]\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const bool installed = argc > 3 && std::string(argv[2]) == "installed";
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
  if (installed)
  {
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    for (const QFileInfo& info : folder.entryInfoList(QStringList{ "*.tnlext" }, QDir::Files, QDir::Name))
    {
      QFile file(info.filePath());
      if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      {
        continue;
      }
      QString revision;
      for (const QByteArray& line : file.readAll().split('\n'))
      {
        if (line.startsWith("revision "))
        {
          revision = QString::fromUtf8(line.mid(9));
        }
      }
      new QListWidgetItem(icon, QString("%1\nVersion: %2").arg(info.completeBaseName(), revision), &list);
    }
  }
  else
  {
    for (int index = 0; index < count; ++index)
    {
      new QListWidgetItem(icon, QString("Extension%1\nNot installed.").arg(index, 5, 10, QChar('0')), &list);
    }
  }
  list.show();
  waitForFirstPaint(list);
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("rows: %d\nbaseline: %.4f s\n", list.count(), seconds);
  return list.count() == count ? 0 : 1;
}
