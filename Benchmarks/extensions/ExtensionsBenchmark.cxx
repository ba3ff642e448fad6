// Lists the catalogue of the server given as first argument with the
// extensions model, as the Extensions Manager does: one query of the
// catalogue's metadata, parsed and converted, written to the cache, and one
// row per extension (every extension is bookmarked, so each has a row).
// Prints the number of rows and the time the listing took.

#include <qTarnelExtensionsManagerModel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: ExtensionsBenchmark <server address> <bookmarks file>\n");
    return 2;
  }
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toUtf8());
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName("TarnelBenchmark");
  QCoreApplication::setApplicationName("ExtensionsBenchmark");
  {
    QFile names(argv[2]);
    names.open(QIODevice::ReadOnly | QIODevice::Text);
    QSettings().setValue("Extensions/Bookmarked", QString::fromUtf8(names.readAll()).split('\n', Qt::SkipEmptyParts));
  }
  const QString settingsFile = folder.filePath("revision.ini");
  {
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue("Extensions/InstallPath", folder.filePath("Extensions"));
    settings.setValue("Extensions/ServerUrl", QString::fromLocal8Bit(argv[1]));
  }
  QElapsedTimer timer;
  timer.start();
  qTarnelExtensionsManagerModel model;
  model.setExtensionsSettingsFilePath(settingsFile);
  model.setTarnelRequirements("100", "linux", "amd64");
  if (!model.updateExtensionsMetadataFromServer(true, true))
  {
    std::fprintf(stderr, "the catalogue query failed\n");
    return 1;
  }
  const int rows = model.model()->rowCount();
  std::printf("extensions: %d\nseconds: %.4f\n", rows, timer.nsecsElapsed() / 1e9);
  return rows > 0 ? 0 : 1;
}
