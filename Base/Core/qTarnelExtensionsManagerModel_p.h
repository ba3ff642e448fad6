#ifndef qTarnelExtensionsManagerModel_p_h
#define qTarnelExtensionsManagerModel_p_h

// Private part of the extensions manager model, shared by its source files
// (the model, its catalogue, installer and updater parts).

#include "qTarnelExtensionsManagerModel.h"

#include "qTarnelExtensionsCatalogueCache.h"
#include "qTarnelExtensionsDownloader.h"
#include "qTarnelExtensionsInstaller.h"
#include "qTarnelExtensionsItemModel.h"
#include "qTarnelExtensionsPathSettings.h"

#include <qDorvelAPI.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVector>

class qRestAPI;
class qTarnelExtensionDownloadTask;

namespace qTarnelExtensionsManagerModelHelpers
{
bool isSafeExtensionName(const QString& name);
bool askUser(int kind, const QString& title, const QString& text);
} // namespace qTarnelExtensionsManagerModelHelpers

class qTarnelExtensionsManagerModelPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsManagerModel);

protected:
  qTarnelExtensionsManagerModel* const q_ptr;

public:
  qTarnelExtensionsManagerModelPrivate(qTarnelExtensionsManagerModel& object);
  void init();

  // Rows.
  /// The row of the extension; -1 when it has none.
  int extensionRow(const QString& extensionName) const { return this->Model.rowOf(extensionName); }
  QVariant cell(const QString& extensionName, const char* columnName) const
  {
    return this->Model.value(this->extensionRow(extensionName), this->column(columnName));
  }
  int column(const QString& name) const { return this->Model.column(name); }
  /// A cell's value that takes the place of the metadata's.
  struct CellValue
  {
    int Column;
    QVariant Value;
  };
  /// The row of \a metadata, with \a overrides in place of its values.
  qTarnelExtensionsItemModel::Row row(const QVariantMap& metadata, const QVector<CellValue>& overrides = {}) const;
  /// Adds a row of \a metadata, or sets the values of the extension's row.
  void addExtensionModelRow(const QVariantMap& metadata) { this->Model.setRow(this->row(metadata)); }
  /// The cells of the row of a bookmarked extension that is not installed.
  QVector<CellValue> notInstalledCells(const QString& name) const;
  /// The rows the model shows: the installed and bookmarked extensions.
  struct RowPlan
  {
    /// The extensions of the rows, in the order of the rows.
    QStringList Names;
    /// The metadata of the installed extensions' description files.
    QMap<QString, QVariantMap> Described;
  };
  /// The rows to show (description files of extensions that are neither
  /// installed nor bookmarked are removed on the way).
  RowPlan plannedRows();
  /// The rows of the installed and bookmarked extensions (updateModel
  /// without its signal).
  void fillModel();
  bool removeExtensionDescriptionFile(const QString& extensionName);
  QFileInfoList extensionDescriptionFileInfos(const QString& folder) const;
  /// The names of the rows (whose \a flag cell is true, when given).
  QStringList columnValues(const QString& flag = QString()) const;
  QStringList scheduledList(const QString& key) const;

  // Log.
  /// Logs \a text on the Qt channel of \a level and emits messageLogged.
  void log(const QString& text, ctkErrorLogLevel::LogLevel level) const;
  void warning(const QString& text) const { this->log(text, ctkErrorLogLevel::Warning); }
  void debug(const QString& text) const { this->log(text, ctkErrorLogLevel::Debug); }
  void critical(const QString& text) const { this->log(text, ctkErrorLogLevel::Critical); }
  void info(const QString& text) const { this->log(text, ctkErrorLogLevel::Info); }

  // Catalogue metadata and its cache.
  bool isExtensionsMetadataUpdateDue() const;
  /// Writes the catalogue's records and where they came from to the cache.
  void saveExtensionsMetadataFromServerToCache();
  void loadCachedExtensionsMetadataFromServer();
  QString cacheFile() const;
  /// A client for the catalogue server with this model's network rules:
  /// queries end by the overall time-out \a overall.
  void configureClient(qRestAPI* client, int overall) const;
  /// How the catalogue's records become metadata.
  static qDorvelAPI::RecordKeys recordKeys(int serverAPI);

  // Installation.
  qTarnelExtensionsInstaller installer() const;
  qTarnelExtensionsPathSettings pathSettings() const;
  bool checkExtensionSettingsPermissions(QString& errorText) const;
  bool checkExtensionsInstallDestinationPath(const QString& destinationPath, QString& errorText) const;
  /// The name of the top-level folder of \a archiveFile extracted into
  /// \a extractDirectory; empty on failure.
  QString extractArchive(const QDir& extractDirectory, const QString& archiveFile) const;

  // Extension paths in the settings (the folders that exist).
  QStringList extensionLibraryPaths(const QString& extensionName) const;
  QStringList extensionPaths(const QString& extensionName) const;
  QStringList extensionPythonPaths(const QString& extensionName) const;
  QStringList extensionQtPluginPaths(const QString& extensionName) const;
  void addExtensionPathToApplicationSettings(const QString& extensionName);
  void removeExtensionPathFromApplicationSettings(const QString& extensionName);
  void addExtensionPathToLauncherSettings(const QString& extensionName);
  void removeExtensionPathFromLauncherSettings(const QString& extensionName);
  /// The module list, then the launcher groups.
  void addExtensionSettings(const QString& extensionName);
  void removeExtensionSettings(const QString& extensionName);
  qTarnelExtensionDownloadTask* downloadExtensionByName(const QString& extensionName);
  QStringList dependenciesToInstall(const QStringList& directDependencies, QStringList& unresolvedDependencies) const;
  bool updateExtension(const QString& extensionName, const QString& archiveFile);
  void removeExtensionFromScheduledForUpdateList(const QString& extensionName);
  /// Removes the packages in ".updates" that no update names any more (left
  /// by a run that ended between an update and the removal of its package).
  void removeUnscheduledUpdatePackages();
  /// Completes, at start, what runs that ended part-way through an
  /// installation, update or uninstallation left in the install folder:
  /// every extension is then whole and listed, or gone and out of the
  /// settings.
  void completeInterruptedWork();
  void removeExtensionFromScheduledForUninstallList(const QString& extensionName);
  qTarnelExtensionsDownloader downloader() const;
  void finishTask(qTarnelExtensionDownloadTask* task);

  struct UpdateDownloadInformation
  {
    QString ExtensionId;
    QString ArchivePath;
    qint64 BytesTotal = 0;
    qint64 BytesReceived = 0;
  };

  bool NewExtensionEnabledByDefault = true;
  bool Interactive = true;
  bool AutoUpdateCheck = true;
  bool AutoUpdateInstall = false;
  bool AutoInstallDependencies = true;
  /// Extensions for which the last update check found a newer version.
  QHash<QString, UpdateDownloadInformation> AvailableUpdates;
  /// Catalogue metadata by extension name (cache or last query).
  QMap<QString, QVariantMap> ExtensionsMetadataFromServer;
  qRestAPI* ExtensionsMetadataFromServerAPI = nullptr;
  QUuid ExtensionsMetadataFromServerQueryUID;
  /// Whether the last catalogue query was answered with something refused
  /// (told with its reason then).
  bool ExtensionsMetadataFromServerAnswerRefused = false;
  /// Client of the archive downloads.
  qRestAPI* DownloadAPI = nullptr;
  QMap<qTarnelExtensionDownloadTask*, QString> ActiveTasks;
  int NetworkTimeOut = 30000;
  int NetworkOverallTimeOut = 120000;
  int DownloadTimeOut = 30 * 60000;
  qint64 DownloadMinimumRate = 1024;
  int DownloadMinimumRatePeriod = 60000;
  QString ExtensionsSettingsFilePath;
  QString TarnelRevision;
  QString TarnelOs;
  QString TarnelArch;
  QString TarnelVersion;
  /// The extensions loaded in this run.
  QSet<QString> LoadedExtensions;
  qTarnelExtensionsItemModel Model;
  /// The cache being written is waited for by whoever reads it.
  mutable qTarnelExtensionsCatalogueCache Cache;
};

#endif
