// Opens the list of managed extensions (the Manage Extensions page's list)
// on a given number of bookmarked extensions, or of installed ones (a folder
// of their description files), as the Extensions Manager does: the model
// holds its rows already (read at start-up, the installed ones from their
// description files), the list is made, given the model, shown and painted
// once.
// Prints the number of rows, the number of row widgets made and the time
// from before the list is made to the end of its first paint.

#include "ListBenchmarkPaint.h"

#include <qTarnelExtensionsItemWidget.h>
#include <qTarnelExtensionsLocalWidget.h>
#include <qTarnelExtensionsManagerModel.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
  if (argc < 2)
  {
    std::fprintf(stderr,
      "usage: ExtensionsListBenchmark <number of extensions> [bookmarked | installed <install folder>]\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const bool installed = argc > 2 && std::string(argv[2]) == "installed";
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toUtf8());
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("TarnelBenchmark");
  QCoreApplication::setApplicationName("ExtensionsListBenchmark");
  QStringList names;
  for (int index = 0; index < count; ++index)
  {
    names << QString("Extension%1").arg(index, 5, 10, QChar('0'));
  }
  // Installed: the install folder given holds the description file of each
  // (bench_extensions_list.py writes them).
  const QString installPath = installed && argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath("Extensions");
  QDir().mkpath(installPath);
  if (!installed)
  {
    QSettings().setValue("Extensions/Bookmarked", names);
  }
  const QString settingsFile = folder.filePath("revision.ini");
  {
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue("Extensions/InstallPath", installPath);
  }
  qTarnelExtensionsManagerModel model;
  model.setExtensionsSettingsFilePath(settingsFile);
  model.setTarnelRequirements("100", "linux", "amd64");
  model.updateModel();
  // As at start-up: the installed extensions are loaded.
  model.aboutToLoadExtensions();

  QElapsedTimer timer;
  timer.start();
  qTarnelExtensionsLocalWidget list;
  list.resize(900, 700);
  list.setExtensionsManagerModel(&model);
  list.show();
  waitForFirstPaint(list);
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("rows: %d\nrow widgets: %d\nours: %.4f s\n", list.count(),
    static_cast<int>(list.findChildren<qTarnelExtensionsItemWidget*>().size()), seconds);
  return list.count() == count ? 0 : 1;
}
