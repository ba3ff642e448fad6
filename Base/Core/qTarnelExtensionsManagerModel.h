#ifndef qTarnelExtensionsManagerModel_h
#define qTarnelExtensionsManagerModel_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkErrorLogLevel.h>

#include <QDateTime>
#include <QObject>
#include <QScopedPointer>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

class QNetworkReply;
class QStandardItemModel;
class qTarnelExtensionDownloadTask;
class qTarnelExtensionsManagerModelPrivate;

/// \brief The application's extensions: installed, bookmarked, loaded, and
/// what the catalogue server says about them.
///
/// The model keeps its state in the extensions settings file (the
/// revision-specific user settings) and the user settings; installed
/// extensions are known from their description files ("<name>.tnlext") in the
/// extensions install folder. Without a catalogue server (none configured in
/// "Extensions/ServerUrl" or TARNEL_EXTENSIONS_MANAGER_SERVER_URL) nothing is
/// queried or downloaded: metadata updates and update checks do nothing and
/// report that no update is available.
///
/// With a server, the catalogue's metadata for this revision, operating
/// system and architecture is fetched (and cached in
/// "ExtensionsMetadataFromServer.json" of the install folder, refreshed when
/// due), archives are downloaded and installed with their dependencies, and
/// updates are found, downloaded and applied at the next start. Every request
/// ends when the server sends nothing for networkTimeOut() or takes longer
/// than its overall time-out, with a message saying which. A downloaded
/// archive is installed only when its checksum matches the one the catalogue
/// gives for it and its description file names the extension asked for;
/// archives never write outside the install folder. Changes take effect at
/// the next start: installed folders reach "Modules/AdditionalPaths" and the
/// launcher path groups of the extensions settings file.
///
/// The model shows no windows: when interactive, it asks the user (install
/// now? install the dependencies? restart?) through the core application's
/// userQuestionAsked(), which the windowed application answers; without an
/// answer the answer is no.
///
/// The parts: the rows (qTarnelExtensionsItemModel), the downloads of
/// archives (qTarnelExtensionsDownloader), the installation from an archive
/// (qTarnelExtensionsInstaller), the folders in the settings
/// (qTarnelExtensionsPathSettings), the cache (qTarnelExtensionsCatalogueCache)
/// and the reading of the catalogue's answers (qDorvelAPI).
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsManagerModel : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int numberOfInstalledExtensions READ numberOfInstalledExtensions NOTIFY modelUpdated)
  Q_PROPERTY(int installedExtensionsCount READ installedExtensionsCount NOTIFY modelUpdated)
  Q_PROPERTY(int managedExtensionsCount READ managedExtensionsCount NOTIFY modelUpdated)
  Q_PROPERTY(QStringList managedExtensions READ managedExtensions NOTIFY modelUpdated)
  Q_PROPERTY(QStringList bookmarkedExtensions READ bookmarkedExtensions NOTIFY modelUpdated)
  Q_PROPERTY(QStringList installedExtensions READ installedExtensions NOTIFY modelUpdated)
  Q_PROPERTY(QStringList enabledExtensions READ enabledExtensions NOTIFY modelUpdated)
  Q_PROPERTY(bool newExtensionEnabledByDefault READ newExtensionEnabledByDefault WRITE setNewExtensionEnabledByDefault
      NOTIFY newExtensionEnabledByDefaultChanged)
  Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
  Q_PROPERTY(QString extensionsSettingsFilePath READ extensionsSettingsFilePath WRITE setExtensionsSettingsFilePath
      NOTIFY extensionsSettingsFilePathChanged)
  Q_PROPERTY(QString tarnelRevision READ tarnelRevision WRITE setTarnelRevision NOTIFY tarnelRevisionChanged)
  Q_PROPERTY(QString tarnelOs READ tarnelOs WRITE setTarnelOs NOTIFY tarnelOsChanged)
  Q_PROPERTY(QString tarnelArch READ tarnelArch WRITE setTarnelArch NOTIFY tarnelArchChanged)
  Q_PROPERTY(bool autoUpdateCheck READ autoUpdateCheck WRITE setAutoUpdateCheck NOTIFY autoUpdateSettingsChanged)
  Q_PROPERTY(bool autoUpdateInstall READ autoUpdateInstall WRITE setAutoUpdateInstall NOTIFY autoUpdateSettingsChanged)
  Q_PROPERTY(bool autoInstallDependencies READ autoInstallDependencies WRITE setAutoInstallDependencies NOTIFY
      autoUpdateSettingsChanged)
  Q_PROPERTY(QStringList availableUpdateExtensions READ availableUpdateExtensions NOTIFY modelUpdated)
  Q_PROPERTY(QStringList activeTasks READ activeTasks NOTIFY activeTasksChanged)

public:
  typedef QObject Superclass;
  typedef QVariantMap ExtensionMetadataType;

  /// Server kinds.
  enum ServerAPI
  {
    NoServerAPI = 0,
    Dorvel_v1 = 1
  };

  /// Where extensionMetadata() reads from.
  enum MetadataSource
  {
    MetadataFromAll = 0,
    MetadataFromInstalled = 1,
    MetadataFromServer = 2
  };

  explicit qTarnelExtensionsManagerModel(QObject* parent = nullptr);
  ~qTarnelExtensionsManagerModel() override;

  /// Kind named by TARNEL_EXTENSIONS_MANAGER_SERVER_API ("Dorvel_v1" when unset).
  static int serverAPI();
  /// 0 for empty text, 1 for "Dorvel_v1", -1 otherwise.
  static int serverAPIFromString(const QString& text);
  /// "Dorvel_v1" for 1, empty otherwise.
  static QString serverAPIToString(int kind);

  /// Reads a "<key> <value>" description file; empty map when unreadable.
  static ExtensionMetadataType parseExtensionDescriptionFile(const QString& file);
  /// Writes every key but "extensionname", "bookmarked" and "loaded" as a
  /// "<key> <value>" line, in key order; false when the file cannot be written.
  static bool writeExtensionDescriptionFile(const QString& file, const ExtensionMetadataType& metadata);

  /// Server field names and the description keys they stand for.
  static QHash<QString, QString> serverToExtensionDescriptionKey(int serverAPI);
  static QStringList serverKeysToIgnore(int serverAPI);
  /// Drops the server's bookkeeping fields (those that are not also description keys).
  static ExtensionMetadataType filterExtensionMetadata(const ExtensionMetadataType& metadata, int serverAPI);
  /// Renames server fields to description keys.
  static ExtensionMetadataType convertExtensionMetadata(const ExtensionMetadataType& metadata, int serverAPI);

  /// Values of one field of a settings array, in index order.
  static QStringList readArrayValues(QSettings& settings, const QString& arrayName, const QString& fieldName);
  /// Replaces the settings array with one element per value.
  static void writeArrayValues(QSettings& settings, const QStringList& values, const QString& arrayName,
    const QString& fieldName);

  int numberOfInstalledExtensions() const;
  int installedExtensionsCount() const;
  int managedExtensionsCount() const;
  QStringList managedExtensions() const;
  QStringList bookmarkedExtensions() const;
  /// Names of the installed extensions, sorted.
  QStringList installedExtensions() const;
  QStringList enabledExtensions() const;

  bool newExtensionEnabledByDefault() const;
  void setNewExtensionEnabledByDefault(bool value);

  bool interactive() const;

  QString extensionsSettingsFilePath() const;
  void setExtensionsSettingsFilePath(const QString& extensionsSettingsFilePath);

  QString tarnelRevision() const;
  void setTarnelRevision(const QString& revision);
  QString tarnelOs() const;
  void setTarnelOs(const QString& os);
  QString tarnelArch() const;
  void setTarnelArch(const QString& arch);
  QString tarnelVersion() const;
  void setTarnelVersion(const QString& version);

  /// Stores the three requirements; emits the per-value signals for the
  /// values that changed, then tarnelRequirementsChanged. Nothing when equal.
  void setTarnelRequirements(const QString& revision, const QString& os, const QString& arch);

  bool autoUpdateCheck() const;
  bool autoUpdateInstall() const;
  bool autoInstallDependencies() const;

  Q_INVOKABLE bool isExtensionLoaded(const QString& extensionName) const;

  /// Catalogue server address: TARNEL_EXTENSIONS_MANAGER_SERVER_URL, else the
  /// extensions setting "Extensions/ServerUrl"; empty when none is configured.
  Q_INVOKABLE QUrl serverUrl() const;
  /// The catalogue page listing the extensions for this revision and system:
  /// frontendServerUrl() (else serverUrl()) with "/catalog/All/<revision>/<os>".
  Q_INVOKABLE QUrl extensionsListUrl() const;
  /// Catalogue web site: TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL, else
  /// "Extensions/FrontendServerUrl", one trailing "/" removed.
  Q_INVOKABLE QUrl frontendServerUrl() const;
  /// Time of the last successful catalogue query; invalid when none.
  Q_INVOKABLE QDateTime lastUpdateTimeExtensionsMetadataFromServer() const;
  /// Milliseconds a request to the catalogue server may go without data
  /// (default 30000).
  int networkTimeOut() const;
  void setNetworkTimeOut(int msecs);
  /// Milliseconds a query of the catalogue server (the catalogue, an
  /// extension's files) may take in all (default 120000).
  int networkOverallTimeOut() const;
  void setNetworkOverallTimeOut(int msecs);
  /// Milliseconds the download of an archive may take in all (default 30
  /// minutes).
  void setDownloadTimeOut(int msecs);
  /// A download that brings less than downloadMinimumRate bytes per second
  /// over a period of downloadMinimumRatePeriod milliseconds gives up, with
  /// that reason (by default 1024 bytes per second over a minute; a rate of
  /// 0 sets no minimum).
  void setDownloadMinimumRate(qint64 bytesPerSecond);
  void setDownloadMinimumRatePeriod(int msecs);
  /// Folders of the extension that go into "Modules/AdditionalPaths".
  Q_INVOKABLE QStringList extensionModulePaths(const QString& extensionName) const;
  Q_INVOKABLE QStringList scheduledForUpdateExtensions() const;
  /// Names of the extensions the catalogue offers (cache or last query).
  Q_INVOKABLE QStringList serverExtensionNames() const;
  Q_INVOKABLE QStringList scheduledForUninstallExtensions() const;
  Q_INVOKABLE bool isExtensionUpdateAvailable(const QString& extensionName) const;
  /// Reasons why the extension does not fit the given (or this) application.
  Q_INVOKABLE QStringList isExtensionCompatible(const QString& extensionName, const QString& revision,
    const QString& os, const QString& arch) const;
  Q_INVOKABLE QStringList isExtensionCompatible(const QString& extensionName) const;

  /// Installs the archive; the extension's name is that of the first
  /// ".tnlext" file found in it.
  Q_INVOKABLE bool installExtension(const QString& archiveFile, bool installDependencies = true,
    bool waitForCompletion = false);
  /// Installs the archive of \a extensionName with the given metadata (read
  /// from the archive's description file when empty).
  Q_INVOKABLE bool installExtension(const QString& extensionName, ExtensionMetadataType extensionMetadata,
    const QString& archiveFile, bool installDependencies = true, bool waitForCompletion = false);
  /// Extracts the archive into "<destinationPath>/<extensionName>" (replacing
  /// it); entries that would land outside refuse the whole archive.
  Q_INVOKABLE bool extractExtensionArchive(const QString& extensionName, const QString& archiveFile,
    const QString& destinationPath);

  /// Starts the download of the catalogue's archive and installs it once its
  /// checksum is verified. True when the download started.
  Q_INVOKABLE bool downloadAndInstallExtension(const QString& extensionId, bool installDependencies = true,
    bool waitForCompletion = false);
  Q_INVOKABLE bool downloadAndInstallExtensionByName(const QString& extensionName, bool installDependencies = true,
    bool waitForCompletion = false);
  /// Installs (or with \a update, updates) from the server, asking the user
  /// when interactive, and offers a restart.
  Q_INVOKABLE bool installExtensionFromServer(const QString& extensionName, bool restart = true, bool update = false);
  /// Waits for every running download (no limit for a negative time-out).
  Q_INVOKABLE bool waitForAllTasksCompletion(int timeoutMsec = -1) const;
  Q_INVOKABLE QStringList activeTasks() const;
  /// Removes an extension that is not loaded in this run.
  Q_INVOKABLE bool uninstallExtension(const QString& extensionName);
  /// Absolute install folder ("Extensions/InstallPath" of the extensions settings).
  Q_INVOKABLE QString extensionsInstallPath() const;
  Q_INVOKABLE QString extensionInstallPath(const QString& extensionName) const;
  Q_INVOKABLE QString extensionDescriptionFile(const QString& extensionName) const;
  Q_INVOKABLE ExtensionMetadataType extensionMetadata(const QString& extensionName, int source = 0) const;
  Q_INVOKABLE bool isExtensionInstalled(const QString& extensionName) const;
  Q_INVOKABLE bool isExtensionBookmarked(const QString& extensionName) const;
  Q_INVOKABLE bool isExtensionEnabled(const QString& extensionName) const;
  Q_INVOKABLE bool isExtensionScheduledForUpdate(const QString& extensionName) const;
  /// The installed extensions for which the last update check found a newer
  /// version (sorted); empty before a check and without a catalogue server.
  Q_INVOKABLE QStringList availableUpdateExtensions() const;
  Q_INVOKABLE bool isExtensionScheduledForUninstall(const QString& extensionName) const;
  /// The item model, one row per managed extension.
  Q_INVOKABLE const QStandardItemModel* model() const;

signals:
  void downloadStarted(QNetworkReply* reply);
  void downloadFinished(QNetworkReply* reply);
  void updateDownloadProgress(const QString& extensionName, qlonglong received, qlonglong total);
  void modelUpdated();
  void updateExtensionsMetadataFromServerCompleted(bool success);
  void extensionUpdateAvailable(const QString& extensionName);
  void extensionUpdatesAvailable(bool available);
  void extensionInstalled(const QString& extensionName);
  void extensionUpdated(const QString& extensionName);
  void extensionMetadataUpdated(const QString& extensionName);
  void extensionScheduledForUninstall(const QString& extensionName);
  void extensionCancelledScheduleForUninstall(const QString& extensionName);
  void extensionScheduledForUpdate(const QString& extensionName);
  void extensionCancelledScheduleForUpdate(const QString& extensionName);
  void extensionUninstalled(const QString& extensionName);
  void extensionBookmarkedChanged(const QString& extensionName, bool value);
  void extensionEnabledChanged(const QString& extensionName, bool value);
  void extensionIdentifedAsIncompatible(const QString& extensionName);
  void newExtensionEnabledByDefaultChanged(bool value);
  void tarnelRequirementsChanged(const QString& revision, const QString& os, const QString& arch);
  void tarnelArchChanged(const QString& tarnelArch);
  void tarnelOsChanged(const QString& tarnelOs);
  void tarnelRevisionChanged(const QString& tarnelRevision);
  void interactiveChanged(bool interactive);
  void tarnelVersionChanged(const QString& tarnelVersion);
  /// A message of the model's log (also sent to the Qt message channels).
  void messageLogged(const QString& text, ctkErrorLogLevel::LogLevels level) const;
  void installDownloadProgress(const QString& extensionName, qlonglong received, qlonglong total);
  void extensionsSettingsFilePathChanged(const QString& extensionsSettingsFilePath);
  void autoUpdateSettingsChanged();
  void activeTasksChanged();

public slots:
  /// Errors that prevent installing (settings file, install folder).
  QStringList checkInstallPrerequisites() const;
  bool scheduleExtensionForUpdate(const QString& extensionName);
  bool cancelExtensionScheduledForUpdate(const QString& extensionName);
  bool scheduleExtensionForUninstall(const QString& extensionName);
  bool cancelExtensionScheduledForUninstall(const QString& extensionName);
  void onInstallDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received, qint64 total);
  void onInstallDownloadFinished(qTarnelExtensionDownloadTask* task);
  void onUpdateDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received, qint64 total);
  void onUpdateDownloadFinished(qTarnelExtensionDownloadTask* task);

  void setExtensionBookmarked(const QString& extensionName, bool value);
  void setExtensionEnabled(const QString& extensionName, bool value);

  /// Writes the description files of the installed extensions, each under a
  /// banner with its file name, into \a exportFilePath (replaced whole).
  /// False when there is no install folder or the file cannot be written.
  bool exportExtensionList(QString& exportFilePath);

  /// Loads the cached metadata; unless \a force, returns true when no update
  /// is due. Without a server nothing is due, and a forced update fails.
  bool updateExtensionsMetadataFromServer(bool force = false, bool waitForCompletion = false);
  /// Compares installed extensions with the server's; nothing without a server.
  void checkForExtensionsUpdates();

  /// Installs the packages of "Extensions/ScheduledForUpdate"; true when every
  /// one succeeded (trivially with nothing scheduled).
  bool updateScheduledExtensions(QStringList& updatedExtensions);
  bool updateScheduledExtensions();
  /// Uninstalls the extensions of "Extensions/ScheduledForUninstall".
  bool uninstallScheduledExtensions(QStringList& uninstalledExtensions);
  bool uninstallScheduledExtensions();

  /// Emits extensionIdentifedAsIncompatible for each managed extension built
  /// for another revision, operating system or architecture.
  void identifyIncompatibleExtensions();

  /// Marks every installed extension as loaded for this run.
  void aboutToLoadExtensions();
  /// Rebuilds the rows from the description files and the bookmarks.
  void updateModel();

  void setAutoUpdateCheck(bool enable);
  void setAutoUpdateInstall(bool enable);
  void setAutoInstallDependencies(bool enable);
  void setInteractive(bool value);

protected slots:
  bool onExtensionsMetadataFromServerQueryFinished(const QUuid& requestId);

protected:
  QScopedPointer<qTarnelExtensionsManagerModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionsManagerModel);
  Q_DISABLE_COPY(qTarnelExtensionsManagerModel);
};

#endif
