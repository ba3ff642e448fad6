#include "qTarnelExtensionsManagerModel.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelExtensionDownloadTask.h"
#include "qTarnelExtensionsCatalogueCache.h"
#include "qTarnelExtensionsDownloader.h"
#include "qTarnelExtensionsInstaller.h"
#include "qTarnelExtensionsItemModel.h"
#include "qTarnelExtensionsPathSettings.h"

#include <tarnelFileReplacement.h>

#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>

namespace
{
const char* const DefaultServerAPIName = "Dorvel_v1";

/// The catalogue's identifier of this application.
const char* const ApplicationId = "7461726e656c617070303031";

const char* const MetadataCacheFileName = "ExtensionsMetadataFromServer.json";

bool isSafeExtensionName(const QString& name)
{
  return qTarnelExtensionsInstaller::isSafeExtensionName(name);
}

/// Asks the user through the application (the core shows no windows);
/// false when nothing answers.
bool askUser(int kind, const QString& title, const QString& text)
{
  bool answer = false;
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    emit app->userQuestionAsked(kind, title, text, &answer);
  }
  return answer;
}
} // namespace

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
  QStringList LoadedExtensions;
  qTarnelExtensionsItemModel Model;
  /// The cache being written is waited for by whoever reads it.
  mutable qTarnelExtensionsCatalogueCache Cache;
};

namespace
{
QStringList extensionColumnNames()
{
  return QStringList{ "extension_id", "extensionname", "scm", "scmurl", "tarnel_revision", "revision", "release",
    "arch", "os", "depends", "homepage", "iconurl", "category", "status", "contributors", "description", "screenshots",
    "enabled", "archivename", "md5", "updated", "installed", "loaded", "bookmarked" };
}
} // namespace

qTarnelExtensionsManagerModelPrivate::qTarnelExtensionsManagerModelPrivate(qTarnelExtensionsManagerModel& object)
  : q_ptr(&object)
  , Model(extensionColumnNames())
{
}

void qTarnelExtensionsManagerModelPrivate::init()
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->TarnelVersion = "5.12";
  qRegisterMetaType<QVariantMap>("ExtensionMetadataType");
  qRegisterMetaType<QVariantMap>("qTarnelExtensionsManagerModel::ExtensionMetadataType");
  QSettings settings;
  this->AutoUpdateCheck = settings.value("Extensions/AutoUpdateCheck", this->AutoUpdateCheck).toBool();
  this->AutoUpdateInstall = settings.value("Extensions/AutoUpdateInstall", this->AutoUpdateInstall).toBool();
  this->AutoInstallDependencies =
    settings.value("Extensions/AutoInstallDependencies", this->AutoInstallDependencies).toBool();
  QObject::connect(q, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)), q,
    SLOT(identifyIncompatibleExtensions()));
  QObject::connect(q, SIGNAL(modelUpdated()), q, SLOT(identifyIncompatibleExtensions()));
  this->ExtensionsMetadataFromServerAPI = new qRestAPI(q);
  this->DownloadAPI = new qRestAPI(q);
  QObject::connect(this->ExtensionsMetadataFromServerAPI, SIGNAL(finished(QUuid)), q,
    SLOT(onExtensionsMetadataFromServerQueryFinished(QUuid)));
}

//----------------------------------------------------------------------------
// Rows
qTarnelExtensionsItemModel::Row qTarnelExtensionsManagerModelPrivate::row(const QVariantMap& metadata,
  const QVector<CellValue>& overrides) const
{
  qTarnelExtensionsItemModel::Row row;
  row.Values = metadata;
  row.Cells.reserve(overrides.size());
  for (const CellValue& cell : overrides)
  {
    row.Cells.append(qMakePair(cell.Column, cell.Value));
  }
  return row;
}

QVector<qTarnelExtensionsManagerModelPrivate::CellValue> qTarnelExtensionsManagerModelPrivate::notInstalledCells(
  const QString& name) const
{
  // One text of each for all the rows.
  static const QString no = QVariant(false).toString();
  static const QString yes = QVariant(true).toString();
  return QVector<CellValue>{ { this->Model.nameColumn(), name }, { this->column("loaded"), no },
    { this->column("installed"), no }, { this->column("bookmarked"), yes } };
}

qTarnelExtensionsManagerModelPrivate::RowPlan qTarnelExtensionsManagerModelPrivate::plannedRows()
{
  Q_Q(qTarnelExtensionsManagerModel);
  RowPlan plan;
  const QString installPath = q->extensionsInstallPath();
  const QStringList bookmarks = QSettings().value("Extensions/Bookmarked").toStringList();
  QStringList installed;
  for (const QFileInfo& fileInfo : this->extensionDescriptionFileInfos(installPath))
  {
    qTarnelExtensionsManagerModel::ExtensionMetadataType metadata =
      qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(fileInfo.filePath());
    const QString name = metadata.value("extensionname").toString();
    if (name.isEmpty())
    {
      continue;
    }
    metadata.insert("loaded", this->LoadedExtensions.contains(name));
    metadata.insert("bookmarked", bookmarks.contains(name));
    const bool isInstalled = metadata.value("installed").toBool();
    if (bookmarks.contains(name) || isInstalled)
    {
      plan.Described.insert(name, metadata);
      if (isInstalled && !installed.contains(name))
      {
        installed << name;
      }
    }
    else
    {
      this->removeExtensionDescriptionFile(name);
    }
  }

  QStringList names = bookmarks + installed;
  names.removeDuplicates();
  // Sorted without regard to case. Names of ASCII letters only (the usual
  // ones) are lowered once and compared as they are, in the same order.
  QVector<QPair<QString, QString>> folded;
  folded.reserve(names.size());
  bool ascii = true;
  for (const QString& name : qAsConst(names))
  {
    for (const QChar c : name)
    {
      ascii = ascii && c.unicode() < 0x80;
    }
    folded.append(qMakePair(name, name));
  }
  if (ascii)
  {
    for (auto& entry : folded)
    {
      entry.first = entry.first.toLower();
    }
    std::sort(folded.begin(), folded.end(),
      [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) { return a.first < b.first; });
  }
  else
  {
    std::sort(folded.begin(), folded.end(), [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) {
      return a.second.compare(b.second, Qt::CaseInsensitive) < 0;
    });
  }
  plan.Names.reserve(folded.size());
  for (const auto& entry : qAsConst(folded))
  {
    plan.Names << entry.second;
  }
  return plan;
}

void qTarnelExtensionsManagerModelPrivate::fillModel()
{
  const RowPlan plan = this->plannedRows();
  QVector<qTarnelExtensionsItemModel::Row> rows;
  rows.reserve(plan.Names.size());
  for (const QString& name : plan.Names)
  {
    const auto described = plan.Described.constFind(name);
    qTarnelExtensionsItemModel::Row row =
      described != plan.Described.cend()
        ? this->row(described.value())
        : this->row(this->ExtensionsMetadataFromServer.value(name), this->notInstalledCells(name));
    rows.append(std::move(row));
  }
  this->Model.setRows(std::move(rows));
}

QFileInfoList qTarnelExtensionsManagerModelPrivate::extensionDescriptionFileInfos(const QString& folder) const
{
  if (folder.isEmpty())
  {
    return QFileInfoList();
  }
  // Name filters match ignoring letter case (no QDir::CaseSensitive).
  return QDir(folder).entryInfoList(QStringList{ "*.tnlext" }, QDir::Files | QDir::Readable,
    QDir::Name | QDir::IgnoreCase);
}

bool qTarnelExtensionsManagerModelPrivate::removeExtensionDescriptionFile(const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  if (!isSafeExtensionName(extensionName))
  {
    return false;
  }
  const QString descriptionFile = q->extensionDescriptionFile(extensionName);
  if (descriptionFile.isEmpty())
  {
    return false;
  }
  bool success = !QFile::exists(descriptionFile) || QFile::remove(descriptionFile);
  QDir installDir(q->extensionsInstallPath());
  const QStringList icons = installDir.entryList(QStringList{ extensionName + "-icon.*" }, QDir::Files);
  for (const QString& icon : icons)
  {
    success = installDir.remove(icon) && success;
  }
  return success;
}

QStringList qTarnelExtensionsManagerModelPrivate::columnValues(const QString& flag) const
{
  const int flagColumn = flag.isEmpty() ? -1 : this->column(flag);
  const QStringList names = this->Model.names();
  if (flagColumn < 0)
  {
    return names;
  }
  QStringList values;
  for (int rowIndex = 0; rowIndex < names.size(); ++rowIndex)
  {
    if (this->Model.value(rowIndex, flagColumn).toBool())
    {
      values << names.at(rowIndex);
    }
  }
  return values;
}

QStringList qTarnelExtensionsManagerModelPrivate::scheduledList(const QString& key) const
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return QStringList();
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  const QVariant value = settings.value(key);
  if (value.type() == QVariant::Map)
  {
    return value.toMap().keys();
  }
  return value.toStringList();
}

void qTarnelExtensionsManagerModelPrivate::log(const QString& text, ctkErrorLogLevel::LogLevel level) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  switch (level)
  {
    case ctkErrorLogLevel::Warning: qWarning().noquote() << text; break;
    case ctkErrorLogLevel::Error:
    case ctkErrorLogLevel::Critical:
    case ctkErrorLogLevel::Fatal: qCritical().noquote() << text; break;
    default: qDebug().noquote() << text; break;
  }
  emit q->messageLogged(text, ctkErrorLogLevel::LogLevels(level));
}

qTarnelExtensionsInstaller qTarnelExtensionsManagerModelPrivate::installer() const
{
  return qTarnelExtensionsInstaller(this->TarnelOs, this->TarnelArch, this->TarnelRevision,
    [this](const QString& text, ctkErrorLogLevel::LogLevel level) { this->log(text, level); });
}

qTarnelExtensionsPathSettings qTarnelExtensionsManagerModelPrivate::pathSettings() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  return qTarnelExtensionsPathSettings(this->ExtensionsSettingsFilePath, q->extensionsInstallPath(),
    this->TarnelVersion, [this](const QString& text) { this->warning(text); });
}

bool qTarnelExtensionsManagerModelPrivate::checkExtensionSettingsPermissions(QString& errorText) const
{
  errorText = qTarnelExtensionsInstaller::settingsFileProblem(this->ExtensionsSettingsFilePath);
  return errorText.isEmpty();
}

bool qTarnelExtensionsManagerModelPrivate::checkExtensionsInstallDestinationPath(const QString& destinationPath,
  QString& errorText) const
{
  errorText = qTarnelExtensionsInstaller::installFolderProblem(destinationPath);
  return errorText.isEmpty();
}

QString qTarnelExtensionsManagerModelPrivate::extractArchive(const QDir& extractDirectory,
  const QString& archiveFile) const
{
  return this->installer().extractArchive(extractDirectory.absolutePath(), archiveFile);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionLibraryPaths(const QString& extensionName) const
{
  return this->pathSettings().launcherSets(extensionName).value(0);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionPaths(const QString& extensionName) const
{
  return this->pathSettings().launcherSets(extensionName).value(1);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionPythonPaths(const QString& extensionName) const
{
  return this->pathSettings().launcherSets(extensionName).value(2);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionQtPluginPaths(const QString& extensionName) const
{
  return this->pathSettings().launcherSets(extensionName).value(3);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionPathToApplicationSettings(const QString& extensionName)
{
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  paths.editModules(paths.modulePaths(extensionName), true);
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionPathFromApplicationSettings(const QString& extensionName)
{
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  paths.editModules(paths.modulePaths(extensionName), false);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionPathToLauncherSettings(const QString& extensionName)
{
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  paths.editLauncherGroups(paths.launcherSets(extensionName), true);
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionPathFromLauncherSettings(const QString& extensionName)
{
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  paths.editLauncherGroups(paths.launcherSets(extensionName), false);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionSettings(const QString& extensionName)
{
  this->addExtensionPathToApplicationSettings(extensionName);
  this->addExtensionPathToLauncherSettings(extensionName);
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionSettings(const QString& extensionName)
{
  this->removeExtensionPathFromApplicationSettings(extensionName);
  this->removeExtensionPathFromLauncherSettings(extensionName);
}

//----------------------------------------------------------------------------
qTarnelExtensionsManagerModel::qTarnelExtensionsManagerModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelExtensionsManagerModelPrivate(*this))
{
  Q_D(qTarnelExtensionsManagerModel);
  d->init();
}

qTarnelExtensionsManagerModel::~qTarnelExtensionsManagerModel() = default;

int qTarnelExtensionsManagerModel::serverAPI()
{
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString name = environment.contains("TARNEL_EXTENSIONS_MANAGER_SERVER_API")
                         ? environment.value("TARNEL_EXTENSIONS_MANAGER_SERVER_API")
                         : QString(DefaultServerAPIName);
  const int kind = qTarnelExtensionsManagerModel::serverAPIFromString(name);
  if (kind < 0)
  {
    qWarning() << "Unknown value" << name << "associated with TARNEL_EXTENSIONS_MANAGER_SERVER_API env. variable. "
               << "Defaulting to" << DefaultServerAPIName;
    return Dorvel_v1;
  }
  return kind;
}

int qTarnelExtensionsManagerModel::serverAPIFromString(const QString& text)
{
  if (text.isEmpty())
  {
    return NoServerAPI;
  }
  if (text == DefaultServerAPIName)
  {
    return Dorvel_v1;
  }
  return -1;
}

QString qTarnelExtensionsManagerModel::serverAPIToString(int kind)
{
  return kind == Dorvel_v1 ? QString(DefaultServerAPIName) : QString();
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(
  const QString& file)
{
  ExtensionMetadataType metadata;
  QFile input(file);
  if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    return metadata;
  }
  QTextStream stream(&input);
  while (!stream.atEnd())
  {
    const QString line = stream.readLine();
    if (line.startsWith('#'))
    {
      continue;
    }
    QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
    {
      continue;
    }
    const QString key = words.takeFirst();
    metadata.insert(key, words.join(' '));
  }
  if (!metadata.isEmpty())
  {
    metadata.insert("extensionname", QFileInfo(file).fileName().section('.', 0, 0));
    if (!metadata.contains("installed"))
    {
      metadata.insert("installed", "true");
    }
  }
  return metadata;
}

bool qTarnelExtensionsManagerModel::writeExtensionDescriptionFile(const QString& file,
  const ExtensionMetadataType& metadata)
{
  QByteArray text;
  {
    // The text encoding the reader's text stream expects.
    QTextStream stream(&text, QIODevice::WriteOnly);
    for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
    {
      if (it.key() == "extensionname" || it.key() == "bookmarked" || it.key() == "loaded")
      {
        continue;
      }
      // A value spans one line.
      QString value = it.value().toString();
      value.replace('\n', ' ').replace('\r', ' ');
      stream << QString("%1 %2\n").arg(it.key(), value);
    }
  }
  // Replaced whole: a write that fails or is killed leaves the previous file.
  std::string error;
  if (!tarnel::WriteFileReplacing(QFile::encodeName(file).toStdString(), text.toStdString(), &error))
  {
    qWarning().noquote() << "writeExtensionDescriptionFile:" << QString::fromStdString(error);
    return false;
  }
  return true;
}

int qTarnelExtensionsManagerModel::numberOfInstalledExtensions() const
{
  return this->installedExtensions().size();
}

int qTarnelExtensionsManagerModel::installedExtensionsCount() const
{
  return this->installedExtensions().size();
}

int qTarnelExtensionsManagerModel::managedExtensionsCount() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->Model.rowCount();
}

QStringList qTarnelExtensionsManagerModel::managedExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->columnValues();
}

QStringList qTarnelExtensionsManagerModel::bookmarkedExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->columnValues("bookmarked");
  names.sort();
  return names;
}

QStringList qTarnelExtensionsManagerModel::installedExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->columnValues("installed");
  names.sort();
  return names;
}

QStringList qTarnelExtensionsManagerModel::enabledExtensions() const
{
  QStringList names;
  for (const QString& name : this->installedExtensions())
  {
    if (this->isExtensionEnabled(name))
    {
      names << name;
    }
  }
  return names;
}

bool qTarnelExtensionsManagerModel::newExtensionEnabledByDefault() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NewExtensionEnabledByDefault;
}

void qTarnelExtensionsManagerModel::setNewExtensionEnabledByDefault(bool value)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->NewExtensionEnabledByDefault == value)
  {
    return;
  }
  d->NewExtensionEnabledByDefault = value;
  emit this->newExtensionEnabledByDefaultChanged(value);
}

bool qTarnelExtensionsManagerModel::interactive() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->Interactive;
}

void qTarnelExtensionsManagerModel::setInteractive(bool value)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->Interactive == value)
  {
    return;
  }
  d->Interactive = value;
  emit this->interactiveChanged(value);
}

QString qTarnelExtensionsManagerModel::extensionsSettingsFilePath() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->ExtensionsSettingsFilePath;
}

void qTarnelExtensionsManagerModel::setExtensionsSettingsFilePath(const QString& extensionsSettingsFilePath)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->ExtensionsSettingsFilePath == extensionsSettingsFilePath)
  {
    return;
  }
  d->ExtensionsSettingsFilePath = extensionsSettingsFilePath;
  emit this->extensionsSettingsFilePathChanged(extensionsSettingsFilePath);
}

QString qTarnelExtensionsManagerModel::tarnelRevision() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->TarnelRevision;
}

void qTarnelExtensionsManagerModel::setTarnelRevision(const QString& revision)
{
  Q_D(qTarnelExtensionsManagerModel);
  this->setTarnelRequirements(revision, d->TarnelOs, d->TarnelArch);
}

QString qTarnelExtensionsManagerModel::tarnelOs() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->TarnelOs;
}

void qTarnelExtensionsManagerModel::setTarnelOs(const QString& os)
{
  Q_D(qTarnelExtensionsManagerModel);
  this->setTarnelRequirements(d->TarnelRevision, os, d->TarnelArch);
}

QString qTarnelExtensionsManagerModel::tarnelArch() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->TarnelArch;
}

void qTarnelExtensionsManagerModel::setTarnelArch(const QString& arch)
{
  Q_D(qTarnelExtensionsManagerModel);
  this->setTarnelRequirements(d->TarnelRevision, d->TarnelOs, arch);
}

QString qTarnelExtensionsManagerModel::tarnelVersion() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->TarnelVersion;
}

void qTarnelExtensionsManagerModel::setTarnelVersion(const QString& version)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->TarnelVersion == version)
  {
    return;
  }
  d->TarnelVersion = version;
  emit this->tarnelVersionChanged(version);
}

void qTarnelExtensionsManagerModel::setTarnelRequirements(const QString& revision, const QString& os,
  const QString& arch)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (revision == d->TarnelRevision && os == d->TarnelOs && arch == d->TarnelArch)
  {
    return;
  }
  const QString previousRevision = d->TarnelRevision;
  const QString previousOs = d->TarnelOs;
  const QString previousArch = d->TarnelArch;
  d->TarnelRevision = revision;
  d->TarnelOs = os;
  d->TarnelArch = arch;
  if (previousRevision != revision)
  {
    emit this->tarnelRevisionChanged(revision);
  }
  if (previousOs != os)
  {
    emit this->tarnelOsChanged(os);
  }
  if (previousArch != arch)
  {
    emit this->tarnelArchChanged(arch);
  }
  emit this->tarnelRequirementsChanged(revision, os, arch);
}

bool qTarnelExtensionsManagerModel::autoUpdateCheck() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->AutoUpdateCheck;
}

bool qTarnelExtensionsManagerModel::autoUpdateInstall() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->AutoUpdateInstall;
}

bool qTarnelExtensionsManagerModel::autoInstallDependencies() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->AutoInstallDependencies;
}

#define qTarnelExtensionsManagerModel_autoSetter(method, member, key) \
  void qTarnelExtensionsManagerModel::method(bool enable)             \
  {                                                                   \
    Q_D(qTarnelExtensionsManagerModel);                               \
    if (d->member == enable)                                          \
    {                                                                 \
      return;                                                         \
    }                                                                 \
    d->member = enable;                                               \
    QSettings().setValue(key, enable);                                \
    emit this->autoUpdateSettingsChanged();                           \
  }

qTarnelExtensionsManagerModel_autoSetter(setAutoUpdateCheck, AutoUpdateCheck, "Extensions/AutoUpdateCheck")
  qTarnelExtensionsManagerModel_autoSetter(setAutoUpdateInstall, AutoUpdateInstall, "Extensions/AutoUpdateInstall")
    qTarnelExtensionsManagerModel_autoSetter(setAutoInstallDependencies, AutoInstallDependencies,
      "Extensions/AutoInstallDependencies")

      bool qTarnelExtensionsManagerModel::isExtensionLoaded(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->LoadedExtensions.contains(extensionName);
}

QUrl qTarnelExtensionsManagerModel::serverUrl() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  const QString fromEnvironment =
    QProcessEnvironment::systemEnvironment().value("TARNEL_EXTENSIONS_MANAGER_SERVER_URL");
  if (!fromEnvironment.isEmpty())
  {
    return QUrl(fromEnvironment);
  }
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return QUrl();
  }
  QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
  return QUrl(settings.value("Extensions/ServerUrl").toString());
}

QUrl qTarnelExtensionsManagerModel::extensionsListUrl() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QUrl url = this->frontendServerUrl();
  if (url.isEmpty())
  {
    // A catalogue server may serve its pages itself.
    url = this->serverUrl();
  }
  const int kind = serverAPI();
  if (kind != Dorvel_v1)
  {
    qWarning().noquote() << "QUrl qTarnelExtensionsManagerModel::extensionsListUrl() const"
                         << "failed: missing implementation for serverAPI" << kind;
    return url;
  }
  url.setPath(url.path(QUrl::FullyDecoded) + QString("/catalog/All/%1/%2").arg(d->TarnelRevision, d->TarnelOs),
    QUrl::DecodedMode);
  return url;
}

QUrl qTarnelExtensionsManagerModel::frontendServerUrl() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QString text = QProcessEnvironment::systemEnvironment().value("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL");
  if (text.isEmpty() && !d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    text = settings.value("Extensions/FrontendServerUrl").toString();
  }
  if (text.endsWith('/'))
  {
    text.chop(1);
  }
  return QUrl(text);
}

QString qTarnelExtensionsManagerModel::extensionsInstallPath() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return QString();
  }
  QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
  const QString path = settings.value("Extensions/InstallPath").toString();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeAbsolutePath(path) : path;
}

QString qTarnelExtensionsManagerModel::extensionInstallPath(const QString& extensionName) const
{
  const QString installPath = this->extensionsInstallPath();
  if (extensionName.isEmpty() || installPath.isEmpty())
  {
    return QString();
  }
  return installPath + "/" + extensionName;
}

QString qTarnelExtensionsManagerModel::extensionDescriptionFile(const QString& extensionName) const
{
  const QString installPath = this->extensionInstallPath(extensionName);
  return installPath.isEmpty() ? QString() : installPath + ".tnlext";
}

bool qTarnelExtensionsManagerModel::isExtensionInstalled(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->cell(extensionName, "installed").toBool();
}

bool qTarnelExtensionsManagerModel::isExtensionBookmarked(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->cell(extensionName, "bookmarked").toBool();
}

bool qTarnelExtensionsManagerModel::isExtensionEnabled(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  if (d->extensionRow(extensionName) < 0)
  {
    return false;
  }
  const QVariant value = d->cell(extensionName, "enabled");
  // A description file without an "enabled" entry counts as enabled.
  return value.toString().isEmpty() ? true : value.toBool();
}

bool qTarnelExtensionsManagerModel::isExtensionScheduledForUpdate(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->scheduledList("Extensions/ScheduledForUpdate").contains(extensionName);
}

bool qTarnelExtensionsManagerModel::isExtensionScheduledForUninstall(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->scheduledList("Extensions/ScheduledForUninstall").contains(extensionName);
}

const QStandardItemModel* qTarnelExtensionsManagerModel::model() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return &d->Model;
}

void qTarnelExtensionsManagerModel::setExtensionBookmarked(const QString& extensionName, bool value)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionName.isEmpty())
  {
    return;
  }
  const int row = d->extensionRow(extensionName);
  const int bookmarkedColumn = d->column("bookmarked");
  if (row < 0 && !value)
  {
    return;
  }
  // An extension of the catalogue that the list does not show yet is
  // bookmarked too (the catalogue page offers that): the rebuilt list shows
  // it from its catalogue record. A name known nowhere cannot be listed.
  const bool fromCatalogue = row < 0 && !this->extensionMetadata(extensionName, MetadataFromServer).isEmpty();
  if (row < 0 && !fromCatalogue)
  {
    d->warning(tr("Failed to add bookmark extension: %1").arg(extensionName));
    return;
  }
  if (row >= 0)
  {
    if (d->Model.value(row, bookmarkedColumn).toBool() == value)
    {
      return;
    }
    d->Model.setValue(row, bookmarkedColumn, value);
  }
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return;
  }
  QSettings settings;
  QStringList bookmarks = settings.value("Extensions/Bookmarked").toStringList();
  if (bookmarks.contains(extensionName) != value)
  {
    if (value)
    {
      bookmarks << extensionName;
    }
    else
    {
      bookmarks.removeAll(extensionName);
    }
    settings.setValue("Extensions/Bookmarked", bookmarks);
  }
  if (fromCatalogue)
  {
    emit this->extensionBookmarkedChanged(extensionName, value);
    this->updateModel();
    return;
  }
  if (!this->isExtensionInstalled(extensionName))
  {
    d->removeExtensionDescriptionFile(extensionName);
    d->Model.removeRowOf(extensionName);
  }
  emit this->extensionBookmarkedChanged(extensionName, value);
}

bool qTarnelExtensionsManagerModel::updateScheduledExtensions()
{
  QStringList updated;
  return this->updateScheduledExtensions(updated);
}

bool qTarnelExtensionsManagerModel::uninstallScheduledExtensions()
{
  QStringList uninstalled;
  return this->uninstallScheduledExtensions(uninstalled);
}

void qTarnelExtensionsManagerModel::identifyIncompatibleExtensions()
{
  for (const QString& name : this->installedExtensions())
  {
    QStringList reasons = this->isExtensionCompatible(name);
    if (reasons.isEmpty())
    {
      continue;
    }
    reasons.prepend(tr("Extension %1 is incompatible").arg(name));
    qCritical().noquote() << reasons.join("\n  ");
    this->setExtensionEnabled(name, false);
    emit this->extensionIdentifedAsIncompatible(name);
  }
}

void qTarnelExtensionsManagerModel::aboutToLoadExtensions()
{
  Q_D(qTarnelExtensionsManagerModel);
  const int loadedColumn = d->column("loaded");
  for (const QString& name : this->installedExtensions())
  {
    if (!d->LoadedExtensions.contains(name))
    {
      d->LoadedExtensions << name;
    }
    d->Model.setValue(d->extensionRow(name), loadedColumn, true);
  }
}

void qTarnelExtensionsManagerModel::updateModel()
{
  Q_D(qTarnelExtensionsManagerModel);
  d->fillModel();
  emit this->modelUpdated();
}

void qTarnelExtensionsManagerModel::setExtensionEnabled(const QString& extensionName, bool value)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return;
  }
  const int row = d->extensionRow(extensionName);
  if (row < 0)
  {
    return;
  }
  if (value)
  {
    if (!this->isExtensionCompatible(extensionName).isEmpty())
    {
      return;
    }
  }
  if (value)
  {
    d->addExtensionSettings(extensionName);
  }
  else
  {
    d->removeExtensionSettings(extensionName);
  }
  const int enabledColumn = d->column("enabled");
  const QVariant current = d->Model.value(row, enabledColumn);
  if (!current.toString().isEmpty() && current.toBool() == value)
  {
    return;
  }
  d->Model.setValue(row, enabledColumn, value);
  if (this->isExtensionInstalled(extensionName))
  {
    writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName),
      this->extensionMetadata(extensionName));
  }
  emit this->extensionEnabledChanged(extensionName, value);
}

bool qTarnelExtensionsManagerModel::exportExtensionList(QString& exportFilePath)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString installPath = this->extensionsInstallPath();
  if (installPath.isEmpty() || !QFileInfo(installPath).isDir())
  {
    return false;
  }
  const QByteArray banner(37, '#');
  QByteArray content;
  for (const QFileInfo& info : d->extensionDescriptionFileInfos(installPath))
  {
    QFile description(info.absoluteFilePath());
    if (!description.open(QIODevice::ReadOnly))
    {
      qWarning().noquote() << "Failed to open" << info.absoluteFilePath();
      break;
    }
    content += "\n" + banner + "\n# File: " + QFile::encodeName(info.fileName()) + "\n" + banner + "\n";
    content += description.readAll();
  }
  // Written whole or not at all.
  std::string error;
  if (!tarnel::WriteFileReplacing(QFile::encodeName(exportFilePath).toStdString(), content.toStdString(), &error))
  {
    qWarning().noquote() << "Failed to create export file" << exportFilePath
                         << "(" + QString::fromStdString(error) + ")";
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
// Metadata
QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int serverAPI)
{
  if (serverAPI != Dorvel_v1)
  {
    qWarning().noquote()
      << "static QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int)"
      << "failed: missing implementation for serverAPI" << serverAPI;
    return QHash<QString, QString>();
  }
  static const QHash<QString, QString> table{ { "_id", "extension_id" }, { "meta.baseName", "extensionname" },
    { "meta.repository_type", "scm" }, { "meta.repository_url", "scmurl" }, { "meta.app_revision", "tarnel_revision" },
    { "meta.revision", "revision" }, { "meta.arch", "arch" }, { "meta.os", "os" }, { "meta.dependency", "depends" },
    { "meta.homepage", "homepage" }, { "meta.icon_url", "iconurl" }, { "meta.category", "category" },
    { "meta.contributors", "contributors" }, { "meta.description", "description" },
    { "meta.screenshots", "screenshots" }, { "updated", "updated" } };
  return table;
}

QStringList qTarnelExtensionsManagerModel::serverKeysToIgnore(int serverAPI)
{
  if (serverAPI != Dorvel_v1)
  {
    qWarning().noquote() << "static QStringList qTarnelExtensionsManagerModel::serverKeysToIgnore(int)"
                         << "failed: missing implementation for serverAPI" << serverAPI;
    return QStringList();
  }
  static const QStringList keys{ "baseParentId", "baseParentType", "created", "creatorId", "description", "folderId",
    "lowerName", "meta.app_id", "name", "size" };
  return keys;
}

namespace
{
/// The server keys the conversion drops: those to ignore that are not
/// themselves description keys.
QSet<QString> droppedServerKeys(int serverAPI)
{
  const QStringList descriptionKeys =
    qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(serverAPI).values();
  QSet<QString> dropped;
  for (const QString& key : qTarnelExtensionsManagerModel::serverKeysToIgnore(serverAPI))
  {
    if (!descriptionKeys.contains(key))
    {
      dropped.insert(key);
    }
  }
  return dropped;
}
} // namespace

qDorvelAPI::RecordKeys qTarnelExtensionsManagerModelPrivate::recordKeys(int serverAPI)
{
  qDorvelAPI::RecordKeys keys;
  keys.Renamed = qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(serverAPI);
  keys.Dropped = droppedServerKeys(serverAPI);
  return keys;
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::filterExtensionMetadata(
  const ExtensionMetadataType& metadata, int serverAPI)
{
  ExtensionMetadataType filtered = metadata;
  for (const QString& key : droppedServerKeys(serverAPI))
  {
    filtered.remove(key);
  }
  return filtered;
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::convertExtensionMetadata(
  const ExtensionMetadataType& metadata, int serverAPI)
{
  ExtensionMetadataType converted;
  const QHash<QString, QString> table = serverToExtensionDescriptionKey(serverAPI);
  for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
  {
    converted.insert(table.value(it.key(), it.key()), it.value());
  }
  return converted;
}

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::extensionMetadata(
  const QString& extensionName, int source) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  ExtensionMetadataType metadata;
  if (source == MetadataFromAll || source == MetadataFromServer)
  {
    metadata = d->ExtensionsMetadataFromServer.value(extensionName);
    if (source == MetadataFromServer)
    {
      return metadata;
    }
  }
  const int row = d->extensionRow(extensionName);
  if (row < 0)
  {
    return metadata;
  }
  const bool fromAll = source == MetadataFromAll;
  const QStringList names = d->Model.columnNames();
  for (int columnIndex = 0; columnIndex < names.size(); ++columnIndex)
  {
    const QVariant value = d->Model.value(row, columnIndex);
    const QString& key = names.at(columnIndex);
    // The row wins where it holds a value; empty cells keep the catalogue's.
    if (!fromAll || !value.toString().isEmpty() || !metadata.contains(key))
    {
      metadata.insert(key, value);
    }
  }
  return metadata;
}

QStringList qTarnelExtensionsManagerModel::isExtensionCompatible(const QString& extensionName, const QString& revision,
  const QString& os, const QString& arch) const
{
  if (extensionName.isEmpty())
  {
    return QStringList{ tr("'extensionName' parameter is not specified") };
  }
  if (revision.isEmpty())
  {
    return QStringList{ tr("'tarnelRevision' parameter is not specified") };
  }
  if (os.isEmpty())
  {
    return QStringList{ tr("'tarnelOs' parameter is not specified") };
  }
  if (arch.isEmpty())
  {
    return QStringList{ tr("'tarnelArch' parameter is not specified") };
  }
  const ExtensionMetadataType metadata = this->extensionMetadata(extensionName, MetadataFromAll);
  QStringList reasons;
  const QString extensionRevision = metadata.value("tarnel_revision").toString();
  if (!extensionRevision.isEmpty() && extensionRevision != revision)
  {
    reasons
      << tr("extensionTarnelRevision [%1] is different from tarnelRevision [%2]").arg(extensionRevision, revision);
  }
  const QString extensionArch = metadata.value("arch").toString();
  if (!extensionArch.isEmpty() && extensionArch != arch)
  {
    reasons << tr("extensionArch [%1] is different from tarnelArch [%2]").arg(extensionArch, arch);
  }
  const QString extensionOs = metadata.value("os").toString();
  if (!extensionOs.isEmpty() && extensionOs != os)
  {
    reasons << tr("extensionOs [%1] is different from tarnelOs [%2]").arg(extensionOs, os);
  }
  return reasons;
}

QStringList qTarnelExtensionsManagerModel::isExtensionCompatible(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return this->isExtensionCompatible(extensionName, d->TarnelRevision, d->TarnelOs, d->TarnelArch);
}

//----------------------------------------------------------------------------
// The catalogue server and the metadata cache
QDateTime qTarnelExtensionsManagerModel::lastUpdateTimeExtensionsMetadataFromServer() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  d->Cache.wait();
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return QDateTime();
  }
  QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
  if (!settings.contains("Extensions/MetadataFromServerUpdateTime"))
  {
    return QDateTime();
  }
  return QDateTime::fromString(settings.value("Extensions/MetadataFromServerUpdateTime").toString(), Qt::ISODate);
}

int qTarnelExtensionsManagerModel::networkTimeOut() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NetworkTimeOut;
}

void qTarnelExtensionsManagerModel::setNetworkTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->NetworkTimeOut = qMax(0, msecs);
}

int qTarnelExtensionsManagerModel::networkOverallTimeOut() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NetworkOverallTimeOut;
}

void qTarnelExtensionsManagerModel::setNetworkOverallTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->NetworkOverallTimeOut = qMax(0, msecs);
}

int qTarnelExtensionsManagerModel::downloadTimeOut() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->DownloadTimeOut;
}

qint64 qTarnelExtensionsManagerModel::downloadMinimumRate() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->DownloadMinimumRate;
}

void qTarnelExtensionsManagerModel::setDownloadMinimumRate(qint64 bytesPerSecond)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadMinimumRate = qMax<qint64>(0, bytesPerSecond);
}

int qTarnelExtensionsManagerModel::downloadMinimumRatePeriod() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->DownloadMinimumRatePeriod;
}

void qTarnelExtensionsManagerModel::setDownloadMinimumRatePeriod(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadMinimumRatePeriod = qMax(0, msecs);
}

void qTarnelExtensionsManagerModel::setDownloadTimeOut(int msecs)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->DownloadTimeOut = qMax(0, msecs);
}

void qTarnelExtensionsManagerModelPrivate::configureClient(qRestAPI* client, int overall) const
{
  client->setTimeOut(this->NetworkTimeOut);
  client->setOverallTimeOut(overall);
  client->setSuppressSslErrors(false);
  bool allowInsecure = false;
  if (!this->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
    allowInsecure = settings.value("Extensions/AllowInsecureServer", false).toBool();
  }
  client->setInsecureRemoteHostsAllowed(allowInsecure);
}

bool qTarnelExtensionsManagerModelPrivate::isExtensionsMetadataUpdateDue() const
{
  this->Cache.wait();
  if (!this->AutoUpdateCheck || this->ExtensionsSettingsFilePath.isEmpty())
  {
    return false;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  if (!settings.contains("Extensions/MetadataFromServerUpdateTime"))
  {
    return true;
  }
  const QDateTime last =
    QDateTime::fromString(settings.value("Extensions/MetadataFromServerUpdateTime").toString(), Qt::ISODate);
  const qint64 frequencyMinutes = QSettings().value("Extensions/AutoUpdateFrequencyMinutes", 1440).toLongLong();
  const qint64 elapsed = last.isValid() ? last.msecsTo(QDateTime::currentDateTimeUtc()) : 0;
  return elapsed >= frequencyMinutes * 60000;
}

QString qTarnelExtensionsManagerModelPrivate::cacheFile() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  return q->extensionInstallPath(MetadataCacheFileName);
}

void qTarnelExtensionsManagerModelPrivate::saveExtensionsMetadataFromServerToCache()
{
  Q_Q(qTarnelExtensionsManagerModel);
  // The cache is written on a thread of its own: the listing does not wait
  // for the disk. Its problem is told here once it is known.
  QPointer<qTarnelExtensionsManagerModel> self(q);
  this->Cache.startSave(this->ExtensionsSettingsFilePath, q->serverUrl().toString(), this->cacheFile(),
    this->ExtensionsMetadataFromServer, [self](const QString& problem) {
      if (!problem.isEmpty() && self)
      {
        QMetaObject::invokeMethod(
          self, [self, problem]() { self->d_func()->warning(problem); }, Qt::QueuedConnection);
      }
    });
}

void qTarnelExtensionsManagerModelPrivate::loadCachedExtensionsMetadataFromServer()
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->Cache.wait();
  QString problem;
  this->ExtensionsMetadataFromServer = qTarnelExtensionsCatalogueCache::load(this->ExtensionsSettingsFilePath,
    q->serverUrl().toString(), this->cacheFile(), problem);
  if (!problem.isEmpty())
  {
    this->warning(problem);
  }
}

bool qTarnelExtensionsManagerModel::updateExtensionsMetadataFromServer(bool force, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  d->loadCachedExtensionsMetadataFromServer();
  // Without a server nothing is ever due.
  if (!force && (this->serverUrl().isEmpty() || !d->isExtensionsMetadataUpdateDue()))
  {
    return true;
  }
  if (d->ExtensionsMetadataFromServerQueryUID.isNull())
  {
    const int kind = serverAPI();
    if (kind != Dorvel_v1)
    {
      d->warning(
        QString("Update extension information from server failed: missing implementation for serverAPI %1").arg(kind));
      return false;
    }
    if (this->serverUrl().toString().isEmpty())
    {
      if (force)
      {
        d->warning(QString("%1 failed: no extensions server is configured").arg(Q_FUNC_INFO));
      }
      return false;
    }
    d->configureClient(d->ExtensionsMetadataFromServerAPI, d->NetworkOverallTimeOut);
    d->ExtensionsMetadataFromServerAPI->setServerUrl(
      this->serverUrl().toString() + QString("/api/v1/app/%1/extension").arg(ApplicationId));
    qRestAPI::Parameters parameters;
    parameters["app_revision"] = d->TarnelRevision;
    parameters["os"] = d->TarnelOs;
    parameters["arch"] = d->TarnelArch;
    parameters["limit"] = QString::number(0);
    d->ExtensionsMetadataFromServerQueryUID = d->ExtensionsMetadataFromServerAPI->get("", parameters);
    if (d->ExtensionsMetadataFromServerQueryUID.isNull())
    {
      d->warning(QString("Failed to download extension metadata from server: %1")
                   .arg(d->ExtensionsMetadataFromServerAPI->errorString()));
      emit this->updateExtensionsMetadataFromServerCompleted(false);
      return false;
    }
  }
  if (waitForCompletion)
  {
    disconnect(d->ExtensionsMetadataFromServerAPI, SIGNAL(finished(QUuid)), this,
      SLOT(onExtensionsMetadataFromServerQueryFinished(QUuid)));
    const bool success = this->onExtensionsMetadataFromServerQueryFinished(QUuid());
    connect(d->ExtensionsMetadataFromServerAPI, SIGNAL(finished(QUuid)), this,
      SLOT(onExtensionsMetadataFromServerQueryFinished(QUuid)));
    if (!success)
    {
      if (!d->ExtensionsMetadataFromServerAnswerRefused)
      {
        d->warning(QString(
          "Update extension information from server failed: timed out while waiting for server response from %1")
                     .arg(d->ExtensionsMetadataFromServerAPI->serverUrl()));
      }
      return false;
    }
  }
  return true;
}

bool qTarnelExtensionsManagerModel::onExtensionsMetadataFromServerQueryFinished(const QUuid& requestId)
{
  Q_UNUSED(requestId);
  Q_D(qTarnelExtensionsManagerModel);
  if (d->ExtensionsMetadataFromServerQueryUID.isNull())
  {
    return false;
  }
  QScopedPointer<qRestResult> result(
    d->ExtensionsMetadataFromServerAPI->takeResult(d->ExtensionsMetadataFromServerQueryUID));
  const int kind = serverAPI();
  QString parseError;
  // Each record flattened, filtered and converted (as qVariantMapFlattened,
  // filterExtensionMetadata and convertExtensionMetadata do) while it is read.
  QList<ExtensionMetadataType> converted;
  bool answered = result && kind == Dorvel_v1 &&
                  qDorvelAPI::parseDorvelAPIv1Records(result->response(), d->recordKeys(kind), converted, parseError);
  // The catalogue answers with a list of extension records: an object (such
  // as an error the server sends) or a list of records none of which names
  // an extension is refused, rather than taken for an empty catalogue.
  QMap<QString, ExtensionMetadataType> named;
  int unnamed = 0;
  if (answered && !result->response().trimmed().startsWith('['))
  {
    answered = false;
    parseError = QString("the answer is not a list of extension records: %1")
                   .arg(QString::fromUtf8(result->response().trimmed().left(200)));
  }
  else if (answered)
  {
    // Of records of the same name the last one counts.
    for (const ExtensionMetadataType& metadata : qAsConst(converted))
    {
      const QString name = metadata.value("extensionname").toString();
      if (name.isEmpty() || !isSafeExtensionName(name))
      {
        ++unnamed;
        continue;
      }
      named.insert(name, metadata);
    }
    if (named.isEmpty() && unnamed > 0)
    {
      answered = false;
      parseError = QString("none of the %1 records of the answer names an extension").arg(unnamed);
    }
  }
  // An answer that came and was refused is told once, with its reason.
  d->ExtensionsMetadataFromServerAnswerRefused = result && !answered;
  if (!answered)
  {
    const QString reason = !parseError.isEmpty() ? parseError
                           : result              ? result->error()
                                                 : d->ExtensionsMetadataFromServerAPI->errorString();
    d->warning(
      QString("Failed to download extension metadata from server") + (reason.isEmpty() ? QString() : ": " + reason));
    d->ExtensionsMetadataFromServerQueryUID = QUuid();
    emit this->updateExtensionsMetadataFromServerCompleted(false);
    return false;
  }
  if (unnamed > 0)
  {
    d->warning("Extension metadata response missed required 'extensionname' field");
  }
  d->ExtensionsMetadataFromServer = named;
  d->ExtensionsMetadataFromServerQueryUID = QUuid();
  d->saveExtensionsMetadataFromServerToCache();
  d->fillModel();
  emit this->modelUpdated();
  emit this->updateExtensionsMetadataFromServerCompleted(true);
  return true;
}

//----------------------------------------------------------------------------
// Installation from an archive
QStringList qTarnelExtensionsManagerModel::checkInstallPrerequisites() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList errors;
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    errors << errorText;
  }
  if (!d->checkExtensionsInstallDestinationPath(this->extensionsInstallPath(), errorText))
  {
    d->critical(errorText);
    errors << errorText;
  }
  return errors;
}

QStringList qTarnelExtensionsManagerModel::extensionModulePaths(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->pathSettings().modulePaths(extensionName);
}

QStringList qTarnelExtensionsManagerModel::readArrayValues(QSettings& settings, const QString& arrayName,
  const QString& fieldName)
{
  return qTarnelExtensionsPathSettings::readArrayValues(settings, arrayName, fieldName);
}

void qTarnelExtensionsManagerModel::writeArrayValues(QSettings& settings, const QStringList& values,
  const QString& arrayName, const QString& fieldName)
{
  qTarnelExtensionsPathSettings::writeArrayValues(settings, values, arrayName, fieldName);
}

bool qTarnelExtensionsManagerModel::installExtension(const QString& archiveFile, bool installDependencies,
  bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString name = d->installer().archiveExtensionName(archiveFile);
  if (name.isEmpty())
  {
    return false;
  }
  return this->installExtension(name, ExtensionMetadataType(), archiveFile, installDependencies, waitForCompletion);
}

bool qTarnelExtensionsManagerModel::extractExtensionArchive(const QString& extensionName, const QString& archiveFile,
  const QString& destinationPath)
{
  Q_D(qTarnelExtensionsManagerModel);
  return d->installer().extract(extensionName, archiveFile, destinationPath);
}

bool qTarnelExtensionsManagerModel::installExtension(const QString& extensionName,
  ExtensionMetadataType extensionMetadata, const QString& archiveFile, bool installDependencies, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionName.isEmpty())
  {
    d->critical(tr("InstallExtension failed: extensionName is not set"));
    return false;
  }
  if (this->isExtensionInstalled(extensionName))
  {
    d->warning(tr("Skip installation of %1 extension. It is already installed.").arg(extensionName));
    return false;
  }
  const QString installPath = this->extensionsInstallPath();
  if (installPath.isEmpty())
  {
    d->critical(tr("Extensions/InstallPath setting is not set"));
    return false;
  }
  if (!QDir().mkpath(installPath))
  {
    d->critical(tr("Failed to create extension installation directory %1").arg(installPath));
    return false;
  }
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  const qTarnelExtensionsInstaller installer = d->installer();
  // The work folder stays until the description file is written: a start of
  // another instance meanwhile leaves the tree alone, and a tree that a
  // killed run left without its description file is known at the next start.
  QString workFolder;
  if (!installer.extract(extensionName, archiveFile, installPath, &workFolder))
  {
    return false;
  }
  struct RemovedAtEnd
  {
    QString Path;
    ~RemovedAtEnd() { QDir(this->Path).removeRecursively(); }
  } workFolderRemoval{ workFolder };
  if (extensionMetadata.isEmpty())
  {
    extensionMetadata =
      installer.metadataFromArchive(extensionName, archiveFile, this->extensionInstallPath(extensionName));
  }
  if (!extensionMetadata.contains("enabled"))
  {
    extensionMetadata.insert("enabled", d->NewExtensionEnabledByDefault);
  }
  bool success = true;
  if (installDependencies)
  {
    QStringList unresolved;
    const QStringList toInstall =
      d->dependenciesToInstall(extensionMetadata.value("depends").toString().split(' '), unresolved);
    if (!toInstall.isEmpty())
    {
      bool proceed = true;
      if (!d->Interactive || d->AutoInstallDependencies)
      {
        qDebug().noquote() << QString(
          "The following extensions are required by %1 extension therefore they will be installed now: %2")
                                .arg(extensionName, toInstall.join(", "));
      }
      else
      {
        QString text = QString("<p>%1 depends on the following extensions:</p><ul>").arg(extensionName);
        for (const QString& name : toInstall)
        {
          text += QString("<li>%1</li>").arg(name);
        }
        text += "</ul><p>Would you like to install them now?</p>";
        proceed = askUser(qTarnelCoreApplication::YesNoQuestion, "Install dependencies", text);
        if (!proceed)
        {
          qWarning().noquote() << QString("%1 extension requires extensions %2 but the user chose not to install them.")
                                    .arg(extensionName, toInstall.join(", "));
          success = false;
        }
      }
      if (proceed)
      {
        QString errors;
        for (const QString& dependency : toInstall)
        {
          if (!this->downloadAndInstallExtensionByName(dependency, false, false))
          {
            errors += QString("<li>%1</li>").arg(dependency);
            success = false;
          }
        }
        if (!errors.isEmpty())
        {
          d->critical(tr("Error while installing dependent extensions:<ul>%1<ul>").arg(errors));
        }
      }
    }
    if (!unresolved.isEmpty())
    {
      qWarning().noquote() << QString("%1 extension depends on the following extensions, which could not be found: %2")
                                .arg(extensionName, unresolved.join(", "));
      if (d->Interactive && !qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled))
      {
        QString text =
          QString("<p>%1</p><ul>")
            .arg(tr("%1 depends on the following extensions, which could not be found:").arg(extensionName));
        for (const QString& name : unresolved)
        {
          text += QString("<li>%1</li>").arg(name);
        }
        text += QString("</ul><p>%1</p>").arg(tr("The extension may not function properly."));
        askUser(qTarnelCoreApplication::WarningMessage, tr("Unresolved dependencies"), text);
      }
      success = false;
    }
  }
  extensionMetadata.insert("installed", true);
  d->addExtensionPathToApplicationSettings(extensionName);
  d->addExtensionPathToLauncherSettings(extensionName);
  extensionMetadata.insert("bookmarked",
    QSettings().value("Extensions/Bookmarked").toStringList().contains(extensionName));
  extensionMetadata.insert("loaded", false);
  d->addExtensionModelRow(extensionMetadata);
  writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName), this->extensionMetadata(extensionName));
  QDir(workFolder).removeRecursively();
  emit this->extensionInstalled(extensionName);
  QString message = tr("Installed extension %1").arg(extensionName);
  if (!extensionMetadata.value("extension_id").toString().isEmpty())
  {
    message += QString(" (%1)").arg(extensionMetadata.value("extension_id").toString());
  }
  if (!extensionMetadata.value("revision").toString().isEmpty())
  {
    message += QString(" revision %1").arg(extensionMetadata.value("revision").toString());
  }
  d->info(message);
  emit this->modelUpdated();
  if (waitForCompletion)
  {
    this->waitForAllTasksCompletion(-1);
  }
  return success;
}

QStringList qTarnelExtensionsManagerModelPrivate::dependenciesToInstall(const QStringList& directDependencies,
  QStringList& unresolvedDependencies) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  QStringList queue = directDependencies;
  QStringList result;
  QStringList expanded;
  while (!queue.isEmpty())
  {
    const QString name = queue.takeFirst();
    if (name.isEmpty() || name == "NA" || unresolvedDependencies.contains(name) || result.contains(name) ||
        expanded.contains(name))
    {
      continue;
    }
    expanded << name;
    if (!q->isExtensionInstalled(name))
    {
      if (this->ExtensionsMetadataFromServer.value(name).contains("extension_id"))
      {
        result << name;
      }
      else
      {
        unresolvedDependencies << name;
      }
    }
    queue << q->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromAll)
               .value("depends")
               .toString()
               .split(' ');
    queue.removeDuplicates();
  }
  return result;
}

//----------------------------------------------------------------------------
// Downloads from the server
qTarnelExtensionDownloadTask* qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(
  const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->debug(QString("Retrieving extension metadata for %1 extension").arg(extensionName));
  QVariantMap metadata = this->ExtensionsMetadataFromServer.value(extensionName);
  if (metadata.isEmpty() || !metadata.contains("extension_id"))
  {
    q->updateExtensionsMetadataFromServer(true, true);
    metadata = this->ExtensionsMetadataFromServer.value(extensionName);
    if (metadata.isEmpty())
    {
      this->critical(QString("Failed to get metadata from server for extension: %1").arg(extensionName));
    }
  }
  const int kind = qTarnelExtensionsManagerModel::serverAPI();
  if (kind != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    this->warning(QString(
      "qTarnelExtensionDownloadTask *qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(const QString &) failed: missing implementation for serverAPI %1")
                    .arg(kind));
    return nullptr;
  }
  const QString extensionId = metadata.value("extension_id").toString();
  if (extensionId.isEmpty())
  {
    return nullptr;
  }
  qTarnelExtensionDownloadTask* task = this->downloader().start(extensionName, metadata);
  if (!task)
  {
    return nullptr;
  }
  this->ActiveTasks.insert(task, QString("install %1 extension").arg(metadata.value("extensionname").toString()));
  emit q->downloadStarted(task->reply());
  emit q->activeTasksChanged();
  return task;
}

qTarnelExtensionsDownloader qTarnelExtensionsManagerModelPrivate::downloader() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  return qTarnelExtensionsDownloader(
    q->serverUrl(), this->DownloadAPI,
    [this](qRestAPI* client) { this->configureClient(client, this->NetworkOverallTimeOut); },
    [this](qRestAPI* client) {
      this->configureClient(client, this->DownloadTimeOut);
      client->setMinimumRate(this->DownloadMinimumRate);
      client->setMinimumRatePeriod(this->DownloadMinimumRatePeriod);
    },
    [this](const QString& text, ctkErrorLogLevel::LogLevel level) { this->log(text, level); });
}

void qTarnelExtensionsManagerModelPrivate::finishTask(qTarnelExtensionDownloadTask* task)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->ActiveTasks.remove(task);
  emit q->activeTasksChanged();
}

bool qTarnelExtensionsManagerModel::downloadAndInstallExtensionByName(const QString& extensionName,
  bool installDependencies, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  qTarnelExtensionDownloadTask* task = d->downloadExtensionByName(extensionName);
  if (!task)
  {
    d->critical(tr("Failed to retrieve metadata for %1 extension").arg(extensionName));
    return false;
  }
  task->setInstallDependencies(installDependencies);
  connect(task, SIGNAL(finished(qTarnelExtensionDownloadTask*)), this,
    SLOT(onInstallDownloadFinished(qTarnelExtensionDownloadTask*)));
  connect(task, SIGNAL(progress(qTarnelExtensionDownloadTask*, qint64, qint64)), this,
    SLOT(onInstallDownloadProgress(qTarnelExtensionDownloadTask*, qint64, qint64)));
  if (waitForCompletion)
  {
    this->waitForAllTasksCompletion(-1);
  }
  return true;
}

bool qTarnelExtensionsManagerModel::downloadAndInstallExtension(const QString& extensionId, bool installDependencies,
  bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionId.isEmpty())
  {
    d->critical(tr("Download of extension failed, id is invalid."));
    return false;
  }
  if (d->ExtensionsMetadataFromServer.isEmpty())
  {
    this->updateExtensionsMetadataFromServer(true, true);
  }
  for (auto it = d->ExtensionsMetadataFromServer.cbegin(); it != d->ExtensionsMetadataFromServer.cend(); ++it)
  {
    if (it.value().value("extension_id").toString() == extensionId)
    {
      return this->downloadAndInstallExtensionByName(it.key(), installDependencies, waitForCompletion);
    }
  }
  d->critical(tr("Download of extension failed, could not find an extension with id = %1").arg(extensionId));
  return false;
}

bool qTarnelExtensionsManagerModel::installExtensionFromServer(const QString& extensionName, bool restart, bool update)
{
  Q_D(qTarnelExtensionsManagerModel);
  const bool testing = qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled);
  if (this->isExtensionInstalled(extensionName))
  {
    if (!update)
    {
      return true;
    }
    if (!this->updateExtensionsMetadataFromServer(true, true))
    {
      return false;
    }
    this->checkForExtensionsUpdates();
    this->scheduleExtensionForUpdate(extensionName);
    this->waitForAllTasksCompletion(-1);
    QStringList updated;
    if (!this->updateScheduledExtensions(updated))
    {
      return false;
    }
    for (const QString& name : updated)
    {
      d->debug(QString("Successfully updated extension \"%1\"").arg(name));
    }
    return true;
  }
  if (testing)
  {
    d->debug("Installing the extension(s) without asking for confirmation (testing mode is enabled)");
  }
  else if (d->Interactive)
  {
    if (!askUser(qTarnelCoreApplication::YesNoQuestion, tr("Install extension ?"),
          tr("Do you want to install '%1' now?").arg(extensionName)))
    {
      return false;
    }
  }
  else
  {
    d->debug("Installing the extension(s) without asking for confirmation (interactive mode is disabled)");
  }
  if (!this->updateExtensionsMetadataFromServer(true, true))
  {
    return false;
  }
  if (!this->downloadAndInstallExtensionByName(extensionName, true, true))
  {
    d->critical(tr("Failed to install %1 extension").arg(extensionName));
    return false;
  }
  if (!this->isExtensionInstalled(extensionName))
  {
    // The download ran but the archive was refused or failed to install.
    d->critical(tr("Failed to install %1 extension").arg(extensionName));
    return false;
  }
  if (restart)
  {
    if (testing)
    {
      d->debug("Skipping application restart (testing mode is enabled)");
    }
    else if (d->Interactive)
    {
      if (askUser(qTarnelCoreApplication::YesNoQuestion, tr("Restart tarnel ?"),
            tr("Extension %1 has been installed from server.").arg(extensionName) + "\n\n" +
              tr("Tarnel must be restarted. Do you want to restart now ?")))
      {
        qTarnelCoreApplication::restart();
      }
    }
    else
    {
      d->debug("Restarting the application without asking for confirmation (interactive mode is disabled)");
      qTarnelCoreApplication::restart();
    }
  }
  return true;
}

bool qTarnelExtensionsManagerModel::waitForAllTasksCompletion(int timeoutMsec) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QElapsedTimer timer;
  timer.start();
  while (!d->ActiveTasks.isEmpty())
  {
    if (timeoutMsec >= 0 && timer.elapsed() > timeoutMsec)
    {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
  return true;
}

QStringList qTarnelExtensionsManagerModel::activeTasks() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->ActiveTasks.values();
}

void qTarnelExtensionsManagerModel::onInstallDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received,
  qint64 total)
{
  emit this->installDownloadProgress(task->extensionName(), received, total);
}

void qTarnelExtensionsManagerModel::onInstallDownloadFinished(qTarnelExtensionDownloadTask* task)
{
  Q_D(qTarnelExtensionsManagerModel);
  task->deleteLater();
  QNetworkReply* reply = task->reply();
  emit this->downloadFinished(reply);
  if (qTarnelExtensionsDownloader::failed(reply))
  {
    d->critical(tr("Failed downloading: %1").arg(reply->url().toString()) + " (" +
                qTarnelExtensionsDownloader::problem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  if (d->downloader().verifiedBody(task, body))
  {
    QTemporaryFile file(QString("%1/%2.XXXXXX").arg(QDir::tempPath(), task->archiveName()));
    if (file.open())
    {
      file.write(body);
      file.close();
      this->installExtension(task->extensionName(), task->metadata(), file.fileName(), task->installDependencies(),
        false);
    }
    else
    {
      d->critical(tr("Could not create temporary file for writing: %1").arg(file.errorString()));
    }
  }
  d->finishTask(task);
}

//----------------------------------------------------------------------------
// Updates
void qTarnelExtensionsManagerModel::checkForExtensionsUpdates()
{
  Q_D(qTarnelExtensionsManagerModel);
  if (this->serverUrl().isEmpty())
  {
    d->debug("No extensions server configured: no extension update check");
  }
  bool found = false;
  const QMap<QString, QVariantMap> catalogue = d->ExtensionsMetadataFromServer;
  for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
  {
    const QString name = it.key();
    QVariantMap metadata = it.value();
    if (this->isExtensionInstalled(name))
    {
      const QString extensionId = metadata.value("extension_id").toString();
      const QString serverRevision = metadata.value("revision").toString();
      if (extensionId.isEmpty() || serverRevision.isEmpty())
      {
        d->warning(QString("Update check response for extension %1 missed required 'extension_id' or 'revision' field")
                     .arg(name));
        continue;
      }
      const QString installedRevision =
        this->extensionMetadata(name, MetadataFromInstalled).value("revision").toString();
      if (installedRevision == serverRevision)
      {
        continue;
      }
      d->debug(QString("Update found for %1 extension: '%2' installed, '%3' available, ")
                 .arg(name, installedRevision, serverRevision));
      qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information;
      information.ExtensionId = extensionId;
      d->AvailableUpdates.insert(name, information);
      if (d->AutoUpdateInstall)
      {
        this->scheduleExtensionForUpdate(name);
      }
      found = true;
      emit this->extensionUpdateAvailable(name);
    }
    else if (this->isExtensionBookmarked(name))
    {
      metadata.insert("installed", false);
      metadata.insert("loaded", false);
      metadata.insert("bookmarked", true);
      d->addExtensionModelRow(metadata);
      emit this->extensionMetadataUpdated(name);
    }
  }
  if (found && !d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).setValue("Extensions/UpdatesAvailable", true);
  }
  emit this->extensionUpdatesAvailable(found);
}

QStringList qTarnelExtensionsManagerModel::availableUpdateExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names;
  for (auto it = d->AvailableUpdates.cbegin(); it != d->AvailableUpdates.cend(); ++it)
  {
    if (this->isExtensionInstalled(it.key()))
    {
      names << it.key();
    }
  }
  names.sort();
  return names;
}

bool qTarnelExtensionsManagerModel::isExtensionUpdateAvailable(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->AvailableUpdates.contains(extensionName);
}

QStringList qTarnelExtensionsManagerModel::serverExtensionNames() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->ExtensionsMetadataFromServer.keys();
}

QStringList qTarnelExtensionsManagerModel::scheduledForUpdateExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->scheduledList("Extensions/ScheduledForUpdate");
  names.sort();
  return names;
}

bool qTarnelExtensionsManagerModel::scheduleExtensionForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (!d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).setValue("Extensions/UpdatesAvailable", false);
  }
  emit this->extensionUpdatesAvailable(false);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionInstalled(extensionName) || this->isExtensionScheduledForUninstall(extensionName))
  {
    return false;
  }
  if (this->isExtensionScheduledForUpdate(extensionName))
  {
    return true;
  }
  const qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information =
    d->AvailableUpdates.value(extensionName);
  if (!information.ArchivePath.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    QVariantMap scheduled = settings.value("Extensions/ScheduledForUpdate").toMap();
    scheduled.insert(extensionName, information.ArchivePath);
    settings.setValue("Extensions/ScheduledForUpdate", scheduled);
    d->info(tr("%1 extension scheduled for update").arg(extensionName));
    emit this->extensionScheduledForUpdate(extensionName);
    return true;
  }
  if (information.ExtensionId.isEmpty())
  {
    d->critical(tr("Missing download information for %1 extension").arg(extensionName));
    return false;
  }
  if (information.BytesTotal != 0)
  {
    return true;
  }
  qTarnelExtensionDownloadTask* task = d->downloadExtensionByName(extensionName);
  if (!task)
  {
    d->critical(tr("Failed to retrieve metadata for %1 extension").arg(extensionName));
    return false;
  }
  connect(task, SIGNAL(finished(qTarnelExtensionDownloadTask*)), this,
    SLOT(onUpdateDownloadFinished(qTarnelExtensionDownloadTask*)));
  connect(task, SIGNAL(progress(qTarnelExtensionDownloadTask*, qint64, qint64)), this,
    SLOT(onUpdateDownloadProgress(qTarnelExtensionDownloadTask*, qint64, qint64)));
  this->onUpdateDownloadProgress(task, 0, -1);
  return true;
}

bool qTarnelExtensionsManagerModel::cancelExtensionScheduledForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionScheduledForUpdate(extensionName))
  {
    return false;
  }
  d->removeExtensionFromScheduledForUpdateList(extensionName);
  emit this->extensionCancelledScheduleForUpdate(extensionName);
  return true;
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionFromScheduledForUpdateList(const QString& extensionName)
{
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  QVariantMap scheduled = settings.value("Extensions/ScheduledForUpdate").toMap();
  scheduled.remove(extensionName);
  if (scheduled.isEmpty())
  {
    settings.remove("Extensions/ScheduledForUpdate");
  }
  else
  {
    settings.setValue("Extensions/ScheduledForUpdate", scheduled);
  }
}

void qTarnelExtensionsManagerModel::onUpdateDownloadProgress(qTarnelExtensionDownloadTask* task, qint64 received,
  qint64 total)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString name = task->extensionName();
  if (d->AvailableUpdates.contains(name))
  {
    d->AvailableUpdates[name].BytesReceived = received;
    d->AvailableUpdates[name].BytesTotal = total;
  }
  emit this->updateDownloadProgress(name, received, total);
}

void qTarnelExtensionsManagerModel::onUpdateDownloadFinished(qTarnelExtensionDownloadTask* task)
{
  Q_D(qTarnelExtensionsManagerModel);
  task->deleteLater();
  QNetworkReply* reply = task->reply();
  emit this->downloadFinished(reply);
  const QString name = task->extensionName();
  if (qTarnelExtensionsDownloader::failed(reply))
  {
    d->critical(tr("Failed downloading %1 extension from %2").arg(name, reply->url().toString()) + " (" +
                qTarnelExtensionsDownloader::problem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  if (d->AvailableUpdates.contains(name) && d->downloader().verifiedBody(task, body))
  {
    const QString updatesFolder = this->extensionsInstallPath() + "/.updates";
    if (!QDir().mkpath(updatesFolder))
    {
      d->critical(
        tr("Could not create .updates directory for update archive in %1").arg(this->extensionsInstallPath()));
    }
    else
    {
      // The package is scheduled only once all of it is on disk: a write
      // cut short (a full disk) leaves no package and no schedule.
      const QString archivePath = QString("%1/.updates/%2").arg(this->extensionsInstallPath(), task->archiveName());
      const QString descriptionPath = QString("%1/.updates/%2.tnlext").arg(this->extensionsInstallPath(), name);
      std::string error;
      if (!tarnel::WriteFileReplacing(QFile::encodeName(archivePath).toStdString(), body.toStdString(), &error))
      {
        d->critical(tr("Could not write file: '%1' (%2)").arg(archivePath, QString::fromStdString(error)));
      }
      else if (!writeExtensionDescriptionFile(descriptionPath, task->metadata()))
      {
        QFile::remove(archivePath);
        d->critical(tr("Could not write file: '%1' (%2)").arg(descriptionPath, tr("write failed")));
      }
      else
      {
        d->AvailableUpdates[name].ArchivePath = archivePath;
        this->scheduleExtensionForUpdate(name);
      }
    }
  }
  d->finishTask(task);
}

bool qTarnelExtensionsManagerModel::updateScheduledExtensions(QStringList& updatedExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return true;
  }
  // What installations, updates and uninstallations killed part-way left.
  d->completeInterruptedWork();
  const QVariantMap scheduled =
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).value("Extensions/ScheduledForUpdate").toMap();
  bool success = true;
  for (auto it = scheduled.cbegin(); it != scheduled.cend(); ++it)
  {
    const bool updated = d->updateExtension(it.key(), it.value().toString());
    if (updated)
    {
      updatedExtensions << it.key();
    }
    else if (!d->AvailableUpdates.contains(it.key()))
    {
      qTarnelExtensionsManagerModelPrivate::UpdateDownloadInformation information;
      information.ArchivePath = it.value().toString();
      d->AvailableUpdates.insert(it.key(), information);
    }
    success = success && updated;
  }
  d->removeUnscheduledUpdatePackages();
  return success;
}

void qTarnelExtensionsManagerModelPrivate::removeUnscheduledUpdatePackages()
{
  Q_Q(qTarnelExtensionsManagerModel);
  if (q->extensionsInstallPath().isEmpty())
  {
    return;
  }
  // Only this program's packages go: the description files it wrote
  // ("<name>.tnlext") and the archives they name, in a ".updates" that is a
  // folder of the install folder. A ".updates" that is a link, or holds
  // one, may lead to files of the user's: it is left alone.
  const QString updatesPath = q->extensionsInstallPath() + "/.updates";
  const QFileInfo updatesInfo(updatesPath);
  if (updatesInfo.isSymLink())
  {
    this->warning(
      qTarnelExtensionsManagerModel::tr("%1 is a link: the update packages in it are left alone").arg(updatesPath));
    return;
  }
  if (!updatesInfo.isDir())
  {
    return;
  }
  const QDir updates(updatesPath);
  const QFileInfoList entries =
    updates.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& entry : entries)
  {
    if (entry.isSymLink())
    {
      this->warning(qTarnelExtensionsManagerModel::tr("%1 holds the link %2: the update packages in it are left alone")
                      .arg(updatesPath, entry.fileName()));
      return;
    }
  }
  // A package (with its description file) stays while an update names it:
  // scheduled, or downloaded in this run and waiting to be scheduled again.
  QSet<QString> keptNames;
  QSet<QString> keptFiles;
  const QVariantMap scheduled =
    QSettings(this->ExtensionsSettingsFilePath, QSettings::IniFormat).value("Extensions/ScheduledForUpdate").toMap();
  for (auto it = scheduled.cbegin(); it != scheduled.cend(); ++it)
  {
    keptNames.insert(it.key());
    keptFiles.insert(QFileInfo(it.value().toString()).fileName());
  }
  for (auto it = this->AvailableUpdates.cbegin(); it != this->AvailableUpdates.cend(); ++it)
  {
    if (!it.value().ArchivePath.isEmpty())
    {
      keptNames.insert(it.key());
      keptFiles.insert(QFileInfo(it.value().ArchivePath).fileName());
    }
  }
  for (const QFileInfo& entry : entries)
  {
    const QString name = entry.completeBaseName();
    if (!entry.isFile() || entry.suffix() != "tnlext" || keptNames.contains(name))
    {
      continue;
    }
    const QString archive = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(entry.absoluteFilePath())
                              .value("archivename")
                              .toString();
    const QFileInfo archiveInfo(updates.absoluteFilePath(archive));
    if (!archive.isEmpty() && !keptFiles.contains(archive) && archiveInfo.isFile() &&
        archiveInfo.absolutePath() == updates.absolutePath())
    {
      QFile::remove(archiveInfo.absoluteFilePath());
    }
    QFile::remove(entry.absoluteFilePath());
  }
}

void qTarnelExtensionsManagerModelPrivate::completeInterruptedWork()
{
  Q_Q(qTarnelExtensionsManagerModel);
  const QString installPath = q->extensionsInstallPath();
  if (installPath.isEmpty() || !QFileInfo(installPath).isDir())
  {
    return;
  }
  const qTarnelExtensionsPathSettings paths = this->pathSettings();
  // A tree that went back in place gets its folders in the settings again
  // (an uninstallation may have taken them out).
  for (const QString& name : qTarnelExtensionsInstaller::recoverInterruptedWork(installPath))
  {
    paths.edit(name, true);
  }
  // Trees that installations which ended before they were complete left:
  // nothing lists them, so they go, with their folders in the settings.
  const QDir install(installPath);
  for (const QString& name : qTarnelExtensionsInstaller::unfinishedInstallations(installPath))
  {
    const QString tree = install.absoluteFilePath(name);
    const QStringList modulePaths = paths.modulePaths(name);
    const QList<QStringList> launcherSets = paths.launcherSets(name);
    QString workFolder;
    QString error;
    if (!qTarnelExtensionsInstaller::moveTreeAside(installPath, name, workFolder, error))
    {
      this->critical(
        qTarnelExtensionsManagerModel::tr("Failed to remove the incomplete installation %1 (%2)").arg(tree, error));
      continue;
    }
    paths.edit(modulePaths, launcherSets, false);
    QDir(workFolder).removeRecursively();
    this->warning(qTarnelExtensionsManagerModel::tr(
      "Removed %1: an installation of the %2 extension that ended before it was complete")
                    .arg(tree, name));
  }
}

bool qTarnelExtensionsManagerModelPrivate::updateExtension(const QString& extensionName, const QString& archiveFile)
{
  Q_Q(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!this->checkExtensionSettingsPermissions(errorText))
  {
    this->critical(errorText);
    return false;
  }
  if (this->extensionRow(extensionName) < 0 || !isSafeExtensionName(extensionName))
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension").arg(extensionName));
    return false;
  }
  if (!q->isExtensionScheduledForUpdate(extensionName))
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension: it is not scheduled for update")
                     .arg(extensionName));
    return false;
  }
  // The package must lie in the install folder's ".updates", where the
  // verified download put it.
  const QString updatesFolder = QDir(q->extensionsInstallPath() + "/.updates").absolutePath();
  if (QFileInfo(archiveFile).absolutePath() != updatesFolder)
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension").arg(extensionName));
    return false;
  }
  // The installed extension stays in place until the new one has been
  // extracted beside it; the two trees are then exchanged in one step, and
  // its description file is replaced whole. A failure or a process killed at
  // any point leaves a working extension (the old one or the new one) and,
  // until the update is complete, the update scheduled.
  const QString descriptionFile = QString("%1/.updates/%2.tnlext").arg(q->extensionsInstallPath(), extensionName);
  const QVariantMap metadata = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(descriptionFile);
  QVariantMap cleaned = metadata;
  cleaned.remove("installed");
  cleaned.insert("extensionname", extensionName);
  const QVariantMap installed =
    q->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromInstalled);
  this->Model.removeRowOf(extensionName);
  bool result = false;
  if (q->installExtension(extensionName, cleaned, archiveFile, true, false))
  {
    // Off the schedule before the package goes, so that a run killed in
    // between does not retry an update whose package is gone.
    this->removeExtensionFromScheduledForUpdateList(extensionName);
    this->AvailableUpdates.remove(extensionName);
    result = QFile::remove(archiveFile) && QFile::remove(descriptionFile);
  }
  else if (q->isExtensionInstalled(extensionName))
  {
    // Installed, but a dependency step failed: the update itself is done.
    QFile::remove(archiveFile);
    QFile::remove(descriptionFile);
    this->removeExtensionFromScheduledForUpdateList(extensionName);
    this->AvailableUpdates.remove(extensionName);
    result = true;
  }
  else if (!installed.isEmpty())
  {
    // The package could not be installed: the old extension is still in
    // place, and so is its row.
    this->addExtensionModelRow(installed);
  }
  emit q->extensionUpdated(extensionName);
  return result;
}

//----------------------------------------------------------------------------
// Uninstallation
QStringList qTarnelExtensionsManagerModel::scheduledForUninstallExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->scheduledList("Extensions/ScheduledForUninstall");
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionFromScheduledForUninstallList(const QString& extensionName)
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  QStringList scheduled = settings.value("Extensions/ScheduledForUninstall").toStringList();
  scheduled.removeAll(extensionName);
  if (scheduled.isEmpty())
  {
    settings.remove("Extensions/ScheduledForUninstall");
  }
  else
  {
    settings.setValue("Extensions/ScheduledForUninstall", scheduled);
  }
}

bool qTarnelExtensionsManagerModel::scheduleExtensionForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionInstalled(extensionName))
  {
    return false;
  }
  QStringList scheduled = this->scheduledForUninstallExtensions();
  if (!scheduled.contains(extensionName))
  {
    this->cancelExtensionScheduledForUpdate(extensionName);
    scheduled << extensionName;
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat)
      .setValue("Extensions/ScheduledForUninstall", scheduled);
    d->removeExtensionPathFromApplicationSettings(extensionName);
    d->removeExtensionPathFromLauncherSettings(extensionName);
    emit this->extensionScheduledForUninstall(extensionName);
  }
  return true;
}

bool qTarnelExtensionsManagerModel::cancelExtensionScheduledForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (!this->isExtensionScheduledForUninstall(extensionName))
  {
    return false;
  }
  d->removeExtensionFromScheduledForUninstallList(extensionName);
  d->addExtensionPathToApplicationSettings(extensionName);
  d->addExtensionPathToLauncherSettings(extensionName);
  emit this->extensionCancelledScheduleForUninstall(extensionName);
  return true;
}

bool qTarnelExtensionsManagerModel::uninstallExtension(const QString& extensionName)
{
  Q_D(qTarnelExtensionsManagerModel);
  QString errorText;
  if (!d->checkExtensionSettingsPermissions(errorText))
  {
    d->critical(errorText);
    return false;
  }
  if (d->extensionRow(extensionName) < 0 || !isSafeExtensionName(extensionName))
  {
    d->critical(tr("Failed to uninstall %1 extension").arg(extensionName));
    return false;
  }
  if (this->extensionMetadata(extensionName, MetadataFromInstalled).value("loaded").toBool())
  {
    d->critical(tr("Failed to uninstall %1 extension: extension is already loaded").arg(extensionName));
    return false;
  }
  const bool bookmarked = this->isExtensionBookmarked(extensionName);
  // The folders are found while they still exist.
  const qTarnelExtensionsPathSettings paths = d->pathSettings();
  const QStringList modulePaths = paths.modulePaths(extensionName);
  const QList<QStringList> launcherSets = paths.launcherSets(extensionName);
  const QString folder = this->extensionInstallPath(extensionName);
  const QFileInfo folderInfo(folder);
  // The tree leaves its place in one rename before anything is removed: a
  // folder that cannot be written keeps the extension whole, and a run
  // killed while the files are deleted leaves only a work folder of an ended
  // process (removed at the next start; the tree goes back if the
  // description file was not removed yet).
  QString workFolder;
  bool success = true;
  if (folderInfo.isSymLink())
  {
    success = QFile::remove(folder);
  }
  else if (folderInfo.exists())
  {
    QString error;
    success =
      qTarnelExtensionsInstaller::moveTreeAside(this->extensionsInstallPath(), extensionName, workFolder, error);
    if (!success)
    {
      d->critical(tr("Failed to uninstall %1 extension: %2 cannot be moved (%3)").arg(extensionName, folder, error));
    }
  }
  if (!success)
  {
    emit this->modelUpdated();
    return false;
  }
  paths.edit(modulePaths, launcherSets, false);
  success = d->removeExtensionDescriptionFile(extensionName);
  if (!success && !workFolder.isEmpty())
  {
    // Still listed: the tree goes back, with its folders in the settings.
    if (QDir().rename(qTarnelExtensionsInstaller::treeMovedAside(workFolder, extensionName), folder))
    {
      paths.edit(modulePaths, launcherSets, true);
      QDir(workFolder).removeRecursively();
      workFolder.clear();
    }
    d->critical(tr("Failed to uninstall %1 extension: its description file cannot be removed").arg(extensionName));
  }
  if (bookmarked)
  {
    d->Model.setValue(d->extensionRow(extensionName), d->column("installed"), false);
  }
  else if (success)
  {
    success = d->Model.removeRowOf(extensionName);
  }
  if (success)
  {
    d->removeExtensionFromScheduledForUninstallList(extensionName);
  }
  if (!workFolder.isEmpty() && !QDir(workFolder).removeRecursively())
  {
    d->warning(tr("Failed to remove directory %1").arg(workFolder));
  }
  emit this->extensionUninstalled(extensionName);
  emit this->modelUpdated();
  return success;
}

bool qTarnelExtensionsManagerModel::uninstallScheduledExtensions(QStringList& uninstalledExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  bool success = true;
  for (const QString& name : this->scheduledForUninstallExtensions())
  {
    // Uninstalled by a run that ended before it could take it off the list.
    if (!this->isExtensionInstalled(name) && !QFileInfo::exists(this->extensionInstallPath(name)))
    {
      d->removeExtensionFromScheduledForUninstallList(name);
      uninstalledExtensions << name;
      continue;
    }
    if (this->uninstallExtension(name))
    {
      uninstalledExtensions << name;
    }
    else
    {
      success = false;
    }
  }
  return success;
}
