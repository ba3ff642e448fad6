#include "qTarnelExtensionsManagerModel.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelExtensionDownloadTask.h"

#include <qDorvelAPI.h>
#include <qRestAPI.h>
#include <qRestResult.h>

#include <vtkKSDLArchive.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkNew.h>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

namespace
{
/// Item model that reports exactly the role names it is given. The cells
/// are read-only, and each column's value is also its role "Qt::UserRole + 1
/// + column" (the role named after the column); both are answered here
/// rather than stored in each of the many cells of a catalogue.
class ExtensionsItemModel : public QStandardItemModel
{
public:
  QHash<int, QByteArray> RoleNames;
  QHash<int, QByteArray> roleNames() const override { return this->RoleNames; }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
  {
    if (role == Qt::UserRole + 1 + index.column())
    {
      role = Qt::DisplayRole;
    }
    return this->QStandardItemModel::data(index, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override
  {
    return this->QStandardItemModel::flags(index) & ~Qt::ItemIsEditable;
  }
  // A standard item hands its stored values over without asking the item;
  // the cells keep their value themselves (see ExtensionsCellItem).
  QMap<int, QVariant> itemData(const QModelIndex& index) const override
  {
    QMap<int, QVariant> roles = this->QStandardItemModel::itemData(index);
    const QVariant value = this->QStandardItemModel::data(index, Qt::DisplayRole);
    if (value.isValid())
    {
      roles.insert(Qt::DisplayRole, value);
    }
    return roles;
  }
  bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override
  {
    QStandardItem* item = this->itemFromIndex(index);
    if (!item)
    {
      return false;
    }
    QMap<int, QVariant> others = roles;
    for (const int role : { Qt::EditRole, Qt::DisplayRole })
    {
      if (others.contains(role))
      {
        item->setData(others.take(role), role);
      }
    }
    return others.isEmpty() || this->QStandardItemModel::setItemData(index, others);
  }
};

/// A cell of the extensions model. Its display value is held by the item
/// itself: a catalogue's rows are tens of thousands of cells, and a standard
/// item keeps each value in a list of its own and makes a list of the
/// changed roles at each change. Other roles are kept as usual.
class ExtensionsCellItem : public QStandardItem
{
public:
  explicit ExtensionsCellItem(const QString& text)
    : Value(text)
  {
  }
  QVariant data(int role) const override
  {
    return role == Qt::DisplayRole || role == Qt::EditRole ? this->Value : this->QStandardItem::data(role);
  }
  void setData(const QVariant& value, int role) override
  {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
    {
      this->QStandardItem::setData(value, role);
      return;
    }
    if (value.isValid() == this->Value.isValid() && value.userType() == this->Value.userType() && value == this->Value)
    {
      return;
    }
    this->Value = value;
    this->emitDataChanged();
  }
  QStandardItem* clone() const override { return new ExtensionsCellItem(*this); }

private:
  ExtensionsCellItem(const ExtensionsCellItem& other) = default;
  QVariant Value;
};

const char* const DefaultServerAPIName = "Dorvel_v1";

/// The text of \a value; a text held is handed over as it is (most values
/// of a catalogue are texts, and the general conversion is many times the
/// cost of the copy).
QString variantText(const QVariant& value)
{
  return value.userType() == QMetaType::QString ? *static_cast<const QString*>(value.constData()) : value.toString();
}

bool isSafeExtensionName(const QString& name)
{
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}
} // namespace

class qTarnelExtensionsManagerModelPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsManagerModel);

protected:
  qTarnelExtensionsManagerModel* const q_ptr;

public:
  qTarnelExtensionsManagerModelPrivate(qTarnelExtensionsManagerModel& object)
    : q_ptr(&object)
  {
  }
  ~qTarnelExtensionsManagerModelPrivate() { this->finishCacheWrite(); }
  void init();
  QStandardItem* extensionItem(const QString& extensionName, int column = 0) const;
  /// Adds a row of \a metadata (or sets the values of the extension's row),
  /// with the values of \a overrides in place of the metadata's.
  void addExtensionModelRow(const QVariantMap& metadata, const QVariantMap& overrides = QVariantMap());
  /// A cell's text that takes the place of the metadata's value.
  struct CellText
  {
    int Column;
    QString Text;
  };
  /// addExtensionModelRow with the overriding values given by column.
  void addExtensionModelRow(const QVariantMap& metadata, const CellText* overrides, int overrideCount);
  /// The cells' texts of a row of \a metadata with \a overrides (any thread).
  QVector<QString> rowTexts(const QVariantMap& metadata, const CellText* overrides, int overrideCount) const;
  /// New cells holding \a texts, for a row not yet in the model (any thread).
  static QList<QStandardItem*> rowItems(const QVector<QString>& texts);
  /// Appends \a row, made by rowItems(), for the extension \a name.
  void appendExtensionModelRow(const QString& name, const QList<QStandardItem*>& row);
  /// Removes the row of \a item (any cell of it) and its name from the index.
  bool removeExtensionModelRow(QStandardItem* item);
  /// Empties the model and its name index.
  void clearModel();
  bool removeExtensionDescriptionFile(const QString& extensionName);
  QFileInfoList extensionDescriptionFileInfos(const QString& folder) const;
  QStringList columnValues(const QString& columnName, bool onlyTrue = false, const QString& flag = QString()) const;
  int column(const QString& name) const { return this->ColumnNames.indexOf(name); }
  QStringList scheduledList(const QString& key) const;
  /// Logs \a text on the Qt channel of \a level and emits messageLogged.
  void log(const QString& text, ctkErrorLogLevel::LogLevel level) const;
  void warning(const QString& text) const { this->log(text, ctkErrorLogLevel::Warning); }
  void debug(const QString& text) const { this->log(text, ctkErrorLogLevel::Debug); }
  void critical(const QString& text) const { this->log(text, ctkErrorLogLevel::Critical); }
  void info(const QString& text) const { this->log(text, ctkErrorLogLevel::Info); }

  /// Why the download of \a reply failed: the network's reason and, for a
  /// transfer cut short, how much of the archive arrived.
  static QString downloadProblem(QNetworkReply* reply);
  /// Whether the download of \a reply failed: a network error, or fewer
  /// bytes than the server announced (a connection closed early is at times
  /// reported as the end of the answer).
  static bool downloadFailed(QNetworkReply* reply);

  // Catalogue metadata and its cache.
  bool isExtensionsMetadataUpdateDue() const;
  /// Writing the catalogue's metadata to the cache file, with the time and
  /// the server in the settings; made here, run on any thread.
  struct CacheWrite
  {
    QString SettingsFile;
    QString ServerUrl;
    QString CacheFile;
    QMap<QString, QVariantMap> Extensions;
    /// What went wrong, for the log.
    QString Problem;
    /// Set once the cache file is written and the settings hold the time
    /// and the server: from then on every settings object of the process
    /// on that file gives the new values. The settings file is written to
    /// the disk after that.
    std::promise<void> Recorded;
    void run();
  };
  std::shared_ptr<CacheWrite> cacheWrite() const;
  /// The thread of the last cache write; it ends when the settings are on
  /// the disk.
  std::thread CacheWriter;
  /// Waits for the last cache write to end.
  void finishCacheWrite()
  {
    if (this->CacheWriter.joinable())
    {
      this->CacheWriter.join();
    }
  }
  /// The rows the model shows: the installed and bookmarked extensions.
  struct RowPlan
  {
    /// The extensions of the rows, in the order of the rows.
    QStringList Names;
    /// The metadata of the installed extensions' description files.
    QMap<QString, QVariantMap> Described;
    /// The rows whose values come from the catalogue.
    QSet<QString> FromCatalogue;
  };
  /// The rows to show (description files of extensions that are neither
  /// installed nor bookmarked are removed on the way).
  RowPlan plannedRows();
  /// The cells that replace a catalogue record's values in the row of a
  /// bookmarked extension that is not installed; \a cells has room for 4.
  int notInstalledCells(const QString& name, CellText* cells) const;
  /// The rows of the installed and bookmarked extensions (updateModel
  /// without its signal); the rows of \a madeRows (by extension name, made
  /// with notInstalledCells() from the catalogue) are used rather than made
  /// again, and any left over deleted.
  void fillModel(const RowPlan& plan, QHash<QString, QList<QStandardItem*>> madeRows = {});
  void fillModel() { this->fillModel(this->plannedRows()); }
  void loadCachedExtensionsMetadataFromServer();
  /// A client for the catalogue server with this model's network rules.
  void configureClient(qRestAPI* client) const;

  // Installation.
  bool checkExtensionSettingsPermissions(QString& errorText) const;
  bool checkExtensionsInstallDestinationPath(const QString& destinationPath, QString& errorText) const;
  qTarnelExtensionDownloadTask* downloadExtensionByName(const QString& extensionName);
  QStringList dependenciesToInstall(const QStringList& directDependencies, QStringList& unresolvedDependencies) const;
  bool updateExtension(const QString& extensionName, const QString& archiveFile);
  void removeExtensionFromScheduledForUpdateList(const QString& extensionName);
  void removeExtensionFromScheduledForUninstallList(const QString& extensionName);
  /// The downloaded body of the task when its checksum is right, else logs why and gives nothing.
  bool verifiedDownload(qTarnelExtensionDownloadTask* task, QByteArray& body) const;
  void finishTask(qTarnelExtensionDownloadTask* task);

  // Folders in the settings.
  /// The existing folders among \a relativeNames below the extension's
  /// folder; "5.12" in a name stands for the application's version, except
  /// in the names whose index is in \a kept.
  QStringList extensionFolders(const QString& extensionName, const QStringList& relativeNames,
    const QList<int>& kept, bool needsVersion) const;
  QStringList extensionLibraryPaths(const QString& extensionName) const;
  QStringList extensionPaths(const QString& extensionName) const;
  QStringList extensionPythonPaths(const QString& extensionName) const;
  QStringList extensionQtPluginPaths(const QString& extensionName) const;
  void editApplicationSettings(const QStringList& folders, bool add);
  void editLauncherSettings(const QString& extensionName, bool add);
  /// Adds or removes the four launcher folder sets (library, executable,
  /// Python, Qt plug-in folders, in that order).
  void editLauncherGroups(const QList<QStringList>& sets, bool add);
  QList<QStringList> launcherSets(const QString& extensionName) const;
  void addExtensionSettings(const QString& extensionName);
  void removeExtensionSettings(const QString& extensionName);
  QString absolutePath(const QString& path) const;
  QString storedPath(const QString& path) const;

  struct UpdateDownloadInformation
  {
    QString ExtensionId;
    QString ArchivePath;
    qint64 BytesTotal = 0;
    qint64 BytesReceived = 0;
  };

  QStringList ColumnNames;
  /// The column of the extension names.
  int NameColumn = 1;
  /// The column names in name order, each with its column.
  QVector<QPair<QString, int>> SortedColumns;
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
  /// Client of the archive downloads.
  qRestAPI* DownloadAPI = nullptr;
  QMap<qTarnelExtensionDownloadTask*, QString> ActiveTasks;
  int NetworkTimeOut = 30000;
  QString ExtensionsSettingsFilePath;
  QString TarnelRevision;
  QString TarnelOs;
  QString TarnelArch;
  QString TarnelVersion;
  QStringList LoadedExtensions;
  ExtensionsItemModel Model;
  /// The name cell of each row by extension name: a catalogue has thousands
  /// of rows, and a search of the model for each would make a listing
  /// quadratic.
  QHash<QString, QStandardItem*> NameItems;
};

void qTarnelExtensionsManagerModelPrivate::init()
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->TarnelVersion = "5.12";
  qRegisterMetaType<QVariantMap>("ExtensionMetadataType");
  qRegisterMetaType<QVariantMap>("qTarnelExtensionsManagerModel::ExtensionMetadataType");
  this->ColumnNames = QStringList{ "extension_id", "extensionname", "scm", "scmurl", "tarnel_revision", "revision",
    "release", "arch", "os", "depends", "homepage", "iconurl", "category", "status", "contributors", "description",
    "screenshots", "enabled", "archivename", "md5", "updated", "installed", "loaded", "bookmarked" };
  for (int columnIndex = 0; columnIndex < this->ColumnNames.size(); ++columnIndex)
  {
    this->Model.RoleNames[Qt::UserRole + 1 + columnIndex] = this->ColumnNames.at(columnIndex).toUtf8();
    this->SortedColumns.append(qMakePair(this->ColumnNames.at(columnIndex), columnIndex));
  }
  std::sort(this->SortedColumns.begin(), this->SortedColumns.end());
  this->NameColumn = this->column("extensionname");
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

QStandardItem* qTarnelExtensionsManagerModelPrivate::extensionItem(const QString& extensionName, int columnIndex) const
{
  QStandardItem* nameItem = this->NameItems.value(extensionName);
  if (!nameItem)
  {
    return nullptr;
  }
  return this->Model.item(nameItem->row(), columnIndex);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionModelRow(const QVariantMap& metadata, const QVariantMap& overrides)
{
  QVector<CellText> cells;
  cells.reserve(overrides.size());
  for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
  {
    const int columnIndex = this->column(it.key());
    if (columnIndex >= 0)
    {
      cells.append(CellText{ columnIndex, it.value().toString() });
    }
  }
  this->addExtensionModelRow(metadata, cells.constData(), cells.size());
}

QVector<QString> qTarnelExtensionsManagerModelPrivate::rowTexts(
  const QVariantMap& metadata, const CellText* overrides, int overrideCount) const
{
  // The metadata's keys and the column names are both in name order: one
  // walk over the two finds each column's value.
  QVector<QString> texts(this->ColumnNames.size());
  auto column = this->SortedColumns.cbegin();
  for (auto it = metadata.cbegin(); it != metadata.cend() && column != this->SortedColumns.cend(); ++it)
  {
    while (column != this->SortedColumns.cend() && column->first < it.key())
    {
      ++column;
    }
    if (column != this->SortedColumns.cend() && column->first == it.key())
    {
      texts[column->second] = variantText(it.value());
    }
  }
  for (int index = 0; index < overrideCount; ++index)
  {
    texts[overrides[index].Column] = overrides[index].Text;
  }
  return texts;
}

QList<QStandardItem*> qTarnelExtensionsManagerModelPrivate::rowItems(const QVector<QString>& texts)
{
  QList<QStandardItem*> row;
  row.reserve(texts.size());
  for (const QString& text : texts)
  {
    row << new ExtensionsCellItem(text);
  }
  return row;
}

void qTarnelExtensionsManagerModelPrivate::appendExtensionModelRow(const QString& name, const QList<QStandardItem*>& row)
{
  this->Model.appendRow(row);
  this->NameItems.insert(name, row.at(this->NameColumn));
}

void qTarnelExtensionsManagerModelPrivate::addExtensionModelRow(
  const QVariantMap& metadata, const CellText* overrides, int overrideCount)
{
  const QVector<QString> texts = this->rowTexts(metadata, overrides, overrideCount);
  const QString name = texts.at(this->NameColumn);
  QStandardItem* existing = this->extensionItem(name, 0);
  if (existing)
  {
    const int existingRow = existing->row();
    for (int columnIndex = 0; columnIndex < texts.size(); ++columnIndex)
    {
      this->Model.item(existingRow, columnIndex)->setData(texts.at(columnIndex), Qt::DisplayRole);
    }
    return;
  }
  this->appendExtensionModelRow(name, rowItems(texts));
}

bool qTarnelExtensionsManagerModelPrivate::removeExtensionModelRow(QStandardItem* item)
{
  if (!item)
  {
    return false;
  }
  const int rowIndex = item->row();
  QStandardItem* nameItem = this->Model.item(rowIndex, this->NameColumn);
  if (nameItem)
  {
    this->NameItems.remove(nameItem->text());
  }
  return this->Model.removeRow(rowIndex);
}

void qTarnelExtensionsManagerModelPrivate::clearModel()
{
  this->NameItems.clear();
  this->Model.clear();
}

QFileInfoList qTarnelExtensionsManagerModelPrivate::extensionDescriptionFileInfos(const QString& folder) const
{
  if (folder.isEmpty())
  {
    return QFileInfoList();
  }
  // Case-insensitive match of the pattern.
  const QFileInfoList all = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  QFileInfoList matching;
  for (const QFileInfo& entry : all)
  {
    if (entry.fileName().endsWith(".tnlext", Qt::CaseInsensitive))
    {
      matching << entry;
    }
  }
  return matching;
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

QStringList qTarnelExtensionsManagerModelPrivate::columnValues(
  const QString& columnName, bool onlyTrue, const QString& flag) const
{
  QStringList values;
  const int nameColumn = this->column(columnName);
  const int flagColumn = flag.isEmpty() ? -1 : this->column(flag);
  for (int rowIndex = 0; rowIndex < this->Model.rowCount(); ++rowIndex)
  {
    if (onlyTrue && flagColumn >= 0 && !this->Model.item(rowIndex, flagColumn)->data(Qt::DisplayRole).toBool())
    {
      continue;
    }
    values << this->Model.item(rowIndex, nameColumn)->data(Qt::DisplayRole).toString();
  }
  return values;
}

void qTarnelExtensionsManagerModelPrivate::log(const QString& text, ctkErrorLogLevel::LogLevel level) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  switch (level)
  {
    case ctkErrorLogLevel::Warning:
      qWarning().noquote() << text;
      break;
    case ctkErrorLogLevel::Error:
    case ctkErrorLogLevel::Critical:
    case ctkErrorLogLevel::Fatal:
      qCritical().noquote() << text;
      break;
    default:
      qDebug().noquote() << text;
      break;
  }
  emit q->messageLogged(text, ctkErrorLogLevel::LogLevels(level));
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
    qWarning() << "Unknown value" << name
               << "associated with TARNEL_EXTENSIONS_MANAGER_SERVER_API env. variable. "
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
  return d->columnValues("extensionname");
}

QStringList qTarnelExtensionsManagerModel::bookmarkedExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->columnValues("extensionname", true, "bookmarked");
  names.sort();
  return names;
}

QStringList qTarnelExtensionsManagerModel::installedExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->columnValues("extensionname", true, "installed");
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

void qTarnelExtensionsManagerModel::setTarnelRequirements(const QString& revision, const QString& os, const QString& arch)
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

#define qTarnelExtensionsManagerModel_autoSetter(method, member, key)                                                   \
  void qTarnelExtensionsManagerModel::method(bool enable)                                                             \
  {                                                                                                                    \
    Q_D(qTarnelExtensionsManagerModel);                                                                                \
    if (d->member == enable)                                                                                           \
    {                                                                                                                  \
      return;                                                                                                          \
    }                                                                                                                  \
    d->member = enable;                                                                                                \
    QSettings().setValue(key, enable);                                                                                 \
    emit this->autoUpdateSettingsChanged();                                                                            \
  }

qTarnelExtensionsManagerModel_autoSetter(setAutoUpdateCheck, AutoUpdateCheck, "Extensions/AutoUpdateCheck")
qTarnelExtensionsManagerModel_autoSetter(setAutoUpdateInstall, AutoUpdateInstall, "Extensions/AutoUpdateInstall")
qTarnelExtensionsManagerModel_autoSetter(
  setAutoInstallDependencies, AutoInstallDependencies, "Extensions/AutoInstallDependencies")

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
  QStandardItem* item = d->extensionItem(extensionName, d->column("installed"));
  return item && item->data(Qt::DisplayRole).toBool();
}

bool qTarnelExtensionsManagerModel::isExtensionBookmarked(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStandardItem* item = d->extensionItem(extensionName, d->column("bookmarked"));
  return item && item->data(Qt::DisplayRole).toBool();
}

bool qTarnelExtensionsManagerModel::isExtensionEnabled(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStandardItem* item = d->extensionItem(extensionName, d->column("enabled"));
  if (!item)
  {
    return false;
  }
  const QString value = item->data(Qt::DisplayRole).toString();
  // A description file without an "enabled" entry counts as enabled.
  return value.isEmpty() ? true : item->data(Qt::DisplayRole).toBool();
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
  QSettings settings;
  QStringList bookmarks = settings.value("Extensions/Bookmarked").toStringList();
  if (bookmarks.contains(extensionName) == value)
  {
    return;
  }
  if (value)
  {
    bookmarks << extensionName;
  }
  else
  {
    bookmarks.removeAll(extensionName);
  }
  settings.setValue("Extensions/Bookmarked", bookmarks);
  QStandardItem* item = d->extensionItem(extensionName, d->column("bookmarked"));
  if (item)
  {
    item->setData(value, Qt::DisplayRole);
  }
  emit this->extensionBookmarkedChanged(extensionName, value);
  if (!value && !this->isExtensionInstalled(extensionName))
  {
    this->updateModel();
  }
  else if (value && !item)
  {
    this->updateModel();
  }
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
  Q_D(qTarnelExtensionsManagerModel);
  const int revisionColumn = d->column("tarnel_revision");
  const int osColumn = d->column("os");
  const int archColumn = d->column("arch");
  for (int rowIndex = 0; rowIndex < d->Model.rowCount(); ++rowIndex)
  {
    const QString revision = d->Model.item(rowIndex, revisionColumn)->text();
    const QString os = d->Model.item(rowIndex, osColumn)->text();
    const QString arch = d->Model.item(rowIndex, archColumn)->text();
    const bool incompatible = (!revision.isEmpty() && revision != d->TarnelRevision)
      || (!os.isEmpty() && os != d->TarnelOs) || (!arch.isEmpty() && arch != d->TarnelArch);
    if (incompatible)
    {
      emit this->extensionIdentifedAsIncompatible(d->Model.item(rowIndex, 1)->text());
    }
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
    QStandardItem* item = d->extensionItem(name, loadedColumn);
    if (item)
    {
      item->setData(true, Qt::DisplayRole);
    }
  }
}

void qTarnelExtensionsManagerModel::updateModel()
{
  Q_D(qTarnelExtensionsManagerModel);
  d->fillModel();
  emit this->modelUpdated();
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
    std::sort(folded.begin(), folded.end(), [](const QPair<QString, QString>& a, const QPair<QString, QString>& b)
      { return a.second.compare(b.second, Qt::CaseInsensitive) < 0; });
  }
  plan.Names.reserve(folded.size());
  for (const auto& entry : qAsConst(folded))
  {
    plan.Names << entry.second;
    if (!plan.Described.contains(entry.second))
    {
      plan.FromCatalogue.insert(entry.second);
    }
  }
  return plan;
}

int qTarnelExtensionsManagerModelPrivate::notInstalledCells(const QString& name, CellText* cells) const
{
  // One text of each for all the rows.
  static const QString no = QVariant(false).toString();
  static const QString yes = QVariant(true).toString();
  cells[0] = CellText{ this->NameColumn, name };
  cells[1] = CellText{ this->column("loaded"), no };
  cells[2] = CellText{ this->column("installed"), no };
  cells[3] = CellText{ this->column("bookmarked"), yes };
  return 4;
}

void qTarnelExtensionsManagerModelPrivate::fillModel(
  const RowPlan& plan, QHash<QString, QList<QStandardItem*>> madeRows)
{
  this->clearModel();
  CellText notInstalled[4];
  for (const QString& name : plan.Names)
  {
    const auto described = plan.Described.constFind(name);
    if (described != plan.Described.cend())
    {
      this->addExtensionModelRow(described.value());
      continue;
    }
    const auto made = madeRows.find(name);
    if (made != madeRows.end())
    {
      this->appendExtensionModelRow(name, made.value());
      madeRows.erase(made);
      continue;
    }
    const int count = this->notInstalledCells(name, notInstalled);
    this->addExtensionModelRow(this->ExtensionsMetadataFromServer.value(name), notInstalled, count);
  }
  for (const QList<QStandardItem*>& row : qAsConst(madeRows))
  {
    qDeleteAll(row);
  }
}

//----------------------------------------------------------------------------
// Metadata
namespace
{
/// The catalogue's identifier of this application.
const char* const ApplicationId = "7461726e656c617070303031";

const char* const MetadataCacheFileName = "ExtensionsMetadataFromServer.json";
} // namespace

bool qTarnelExtensionsManagerModel::writeExtensionDescriptionFile(
  const QString& file, const ExtensionMetadataType& metadata)
{
  QFile output(file);
  if (!output.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
  {
    return false;
  }
  QTextStream stream(&output);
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
  output.close();
  return true;
}

QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int serverAPI)
{
  if (serverAPI != Dorvel_v1)
  {
    qWarning().noquote() << "static QHash<QString, QString> qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(int)"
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
  const QStringList descriptionKeys = qTarnelExtensionsManagerModel::serverToExtensionDescriptionKey(serverAPI).values();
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

/// The renaming of the server's keys by filterExtensionMetadata and
/// convertExtensionMetadata, also held per enclosing object so that the keys
/// of a record are looked up without first joining them to their prefix.
struct ServerKeyRules
{
  /// Rules with texts of their own: the keys of the metadata are these
  /// texts, and the threads reading records each have their own rules, so
  /// that they do not all count the uses of the same texts.
  ServerKeyRules(const QHash<QString, QString>& table, const QSet<QString>& dropped)
  {
    const auto own = [](const QString& text) { return text.isNull() ? QString() : QString(text.constData(), text.size()); };
    for (auto it = table.cbegin(); it != table.cend(); ++it)
    {
      this->Table.insert(own(it.key()), own(it.value()));
    }
    for (const QString& key : dropped)
    {
      this->Dropped.insert(own(key));
    }
    const auto add = [this](const QString& key, const QString& target)
    {
      const int dot = key.lastIndexOf(QLatin1Char('.'));
      this->ByPrefix[dot < 0 ? QString() : key.left(dot)].insert(key.mid(dot + 1), target);
    };
    for (auto it = this->Table.cbegin(); it != this->Table.cend(); ++it)
    {
      add(it.key(), it.value());
    }
    for (const QString& key : qAsConst(this->Dropped))
    {
      add(key, QString());
    }
  }
  QHash<QString, QString> Table;
  QSet<QString> Dropped;
  /// Prefix, then key within it, to the new name (a null text: dropped).
  QHash<QString, QHash<QString, QString>> ByPrefix;
};

/// Adds the values of the server's \a object to \a metadata with the
/// model's keys: nested objects give keys joined by a full stop, prefixed by
/// \a prefix; keys are dropped or renamed by \a rules. The keys of a JSON
/// object come in order, so of two that get the same name the later one
/// stays, as when a flattened map is converted.
void addConvertedServerValues(
  const QJsonObject& object, const QString& prefix, const ServerKeyRules& rules, QVariantMap& metadata)
{
  const auto prefixRules = rules.ByPrefix.constFind(prefix);
  const QHash<QString, QString>* known = prefixRules != rules.ByPrefix.cend() ? &prefixRules.value() : nullptr;
  for (auto it = object.constBegin(); it != object.constEnd(); ++it)
  {
    const QString name = it.key();
    const QJsonValue value = it.value();
    const auto rule = known ? known->constFind(name) : QHash<QString, QString>::const_iterator();
    if (known && rule != known->cend() && !value.isObject())
    {
      if (!rule.value().isNull())
      {
        metadata.insert(rule.value(), value.toVariant());
      }
      continue;
    }
    const QString key = prefix.isEmpty() ? name : prefix + QLatin1Char('.') + name;
    if (value.isObject())
    {
      addConvertedServerValues(value.toObject(), key, rules, metadata);
    }
    else if (!rules.Dropped.contains(key))
    {
      metadata.insert(rules.Table.value(key, key), value.toVariant());
    }
  }
}

/// Reads the catalogue's answer (a JSON array of records, or one record)
/// straight into the metadata addConvertedServerValues() makes of each
/// record, without building the JSON document first: with thousands of
/// records that took as long again as the reading. The members of each
/// object are taken in key order, the last of equal keys kept, as the JSON
/// document does. Anything it does not take on, or that is not valid JSON,
/// makes it give up (false); the answer is then read the general way, which
/// also says where it is wrong.
/// The keys a reader has met, by their text: the records of a catalogue
/// have the same keys in the same order, and each key's text is made once.
struct KnownKeys
{
  QVector<QPair<QByteArray, QString>> Keys;
  /// Where the next key is looked for first.
  int Next = 0;

  /// The key whose text runs from \a from to \a to, if it was met.
  const QString* find(const char* from, const char* to)
  {
    const int size = static_cast<int>(to - from);
    for (int tried = 0; tried < this->Keys.size(); ++tried)
    {
      const int index = (this->Next + tried) % this->Keys.size();
      const QByteArray& text = this->Keys.at(index).first;
      if (text.size() == size && std::equal(from, to, text.constData()))
      {
        this->Next = index + 1;
        return &this->Keys.at(index).second;
      }
    }
    return nullptr;
  }
  void add(const char* from, const char* to, const QString& key)
  {
    // A record of ever new keys does not make the search long.
    if (this->Keys.size() < 256)
    {
      this->Keys.append(qMakePair(QByteArray(from, static_cast<int>(to - from)), key));
      this->Next = this->Keys.size();
    }
  }
};

class ConvertedRecordsReader
{
public:
  ConvertedRecordsReader(const QByteArray& text, const ServerKeyRules& rules)
    : At(text.constData())
    , End(text.constData() + text.size())
    , Rules(rules)
    , Keys(&this->OwnKeys)
  {
  }

  /// A reader of the text from \a from to \a to, with the keys \a keys
  /// that readers before it met.
  ConvertedRecordsReader(const char* from, const char* to, const ServerKeyRules& rules, KnownKeys& keys)
    : At(from)
    , End(to)
    , Rules(rules)
    , Keys(&keys)
  {
  }

  /// The text is one record, nothing but space around it.
  bool readOnlyRecord(QVariantMap& metadata)
  {
    this->skipSpace();
    if (this->At == this->End || *this->At != '{' || !this->readRecord(metadata))
    {
      return false;
    }
    this->skipSpace();
    return this->At == this->End;
  }

  bool read(QList<QVariantMap>& records)
  {
    records.clear();
    this->skipSpace();
    if (this->At == this->End)
    {
      return false;
    }
    if (*this->At == '{')
    {
      QVariantMap metadata;
      if (!this->readRecord(metadata))
      {
        return false;
      }
      records << metadata;
    }
    else if (*this->At == '[')
    {
      ++this->At;
      this->skipSpace();
      if (this->At != this->End && *this->At == ']')
      {
        ++this->At;
      }
      else
      {
        while (true)
        {
          this->skipSpace();
          QVariantMap metadata;
          if (this->At == this->End || *this->At != '{' || !this->readRecord(metadata))
          {
            return false;
          }
          records << metadata;
          bool closed = false;
          if (!this->endOfItem(']', closed))
          {
            return false;
          }
          if (closed)
          {
            break;
          }
        }
      }
    }
    else
    {
      return false;
    }
    this->skipSpace();
    return this->At == this->End;
  }

private:
  struct Member
  {
    enum Kind
    {
      Text,
      Flag,
      Other,
      Object
    };
    QString Key;
    Kind Type = Other;
    QString String;
    bool Boolean = false;
    /// The JSON of a number, null or list, as it came.
    const char* From = nullptr;
    const char* To = nullptr;
    QVector<Member> Members;
  };

  const char* At;
  const char* const End;
  const ServerKeyRules& Rules;
  KnownKeys OwnKeys;
  KnownKeys* const Keys;

  ConvertedRecordsReader(const ConvertedRecordsReader&) = delete;
  ConvertedRecordsReader& operator=(const ConvertedRecordsReader&) = delete;

  /// A key at its opening quote. One of plain characters (the usual one)
  /// is looked up among the keys met.
  bool readKey(QString& key)
  {
    const char* const from = this->At + 1;
    const char* to = from;
    while (to != this->End && *to != '"' && *to != '\\' && static_cast<unsigned char>(*to) >= 0x20
      && static_cast<unsigned char>(*to) < 0x80)
    {
      ++to;
    }
    if (to == this->End || *to != '"')
    {
      return this->readString(key, true);
    }
    if (const QString* known = this->Keys->find(from, to))
    {
      key = *known;
      this->At = to + 1;
      return true;
    }
    if (!this->readString(key, true))
    {
      return false;
    }
    this->Keys->add(from, to, key);
    return true;
  }

  void skipSpace()
  {
    while (this->At != this->End && (*this->At == ' ' || *this->At == '\n' || *this->At == '\r' || *this->At == '\t'))
    {
      ++this->At;
    }
  }

  /// Past the comma or the closing \a close after an item of a list or
  /// object (\a closed says which); false at anything else.
  bool endOfItem(char close, bool& closed)
  {
    this->skipSpace();
    if (this->At == this->End || (*this->At != close && *this->At != ','))
    {
      return false;
    }
    closed = *this->At++ == close;
    return true;
  }

  static int hexValue(char c)
  {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  }

  bool readHex4(ushort& value)
  {
    if (this->End - this->At < 4)
    {
      return false;
    }
    value = 0;
    for (int index = 0; index < 4; ++index)
    {
      const int digit = hexValue(*this->At++);
      if (digit < 0)
      {
        return false;
      }
      value = static_cast<ushort>(value * 16 + digit);
    }
    return true;
  }

  /// A string at the opening quote; with \a asciiOnly, gives up on any
  /// character above 127 (keys: the document orders those differently).
  bool readString(QString& out, bool asciiOnly)
  {
    ++this->At;
    const char* run = this->At;
    // Plain runs are found first: most strings hold no escape at all.
    while (this->At != this->End && *this->At != '"' && *this->At != '\\')
    {
      const unsigned char c = static_cast<unsigned char>(*this->At);
      if (c < 0x20 || (asciiOnly && c >= 0x80))
      {
        return false;
      }
      ++this->At;
    }
    out = this->decoded(run, this->At);
    if (out.isNull() && this->At != run)
    {
      return false;
    }
    while (this->At != this->End && *this->At == '\\')
    {
      ++this->At;
      if (this->At == this->End)
      {
        return false;
      }
      const char escape = *this->At++;
      switch (escape)
      {
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case '/': out += QLatin1Char('/'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u':
        {
          ushort unit = 0;
          if (!this->readHex4(unit) || (asciiOnly && unit >= 0x80))
          {
            return false;
          }
          // Halves of a pair come as two escapes; a lone half is left to
          // the general reader.
          if (QChar::isHighSurrogate(unit))
          {
            ushort low = 0;
            if (this->End - this->At < 6 || this->At[0] != '\\' || this->At[1] != 'u')
            {
              return false;
            }
            this->At += 2;
            if (!this->readHex4(low) || !QChar::isLowSurrogate(low))
            {
              return false;
            }
            out += QChar(unit);
            out += QChar(low);
          }
          else if (QChar::isLowSurrogate(unit))
          {
            return false;
          }
          else
          {
            out += QChar(unit);
          }
          break;
        }
        default: return false;
      }
      run = this->At;
      while (this->At != this->End && *this->At != '"' && *this->At != '\\')
      {
        const unsigned char c = static_cast<unsigned char>(*this->At);
        if (c < 0x20 || (asciiOnly && c >= 0x80))
        {
          return false;
        }
        ++this->At;
      }
      if (this->At != run)
      {
        const QString part = this->decoded(run, this->At);
        if (part.isNull())
        {
          return false;
        }
        out += part;
      }
    }
    if (this->At == this->End)
    {
      return false;
    }
    ++this->At;
    if (out.isNull())
    {
      out = QLatin1String("");
    }
    return true;
  }

  /// The UTF-8 text from \a from to \a to; null when it is not valid UTF-8.
  static QString decoded(const char* from, const char* to)
  {
    bool ascii = true;
    for (const char* c = from; c != to && ascii; ++c)
    {
      ascii = static_cast<unsigned char>(*c) < 0x80;
    }
    const int size = static_cast<int>(to - from);
    if (ascii)
    {
      return QString::fromLatin1(from, size);
    }
    const QString text = QString::fromUtf8(from, size);
    // Invalid sequences become replacement characters: only those that
    // were written as such are allowed.
    if (text.contains(QChar::ReplacementCharacter)
      && text.count(QChar::ReplacementCharacter) != QByteArray::fromRawData(from, size).count("\xEF\xBF\xBD"))
    {
      return QString();
    }
    return text;
  }

  /// Past a run of digits; false when there is none.
  bool skipDigits()
  {
    const char* start = this->At;
    while (this->At != this->End && *this->At >= '0' && *this->At <= '9')
    {
      ++this->At;
    }
    return this->At != start;
  }

  bool skipNumber()
  {
    const char* start = this->At;
    if (this->At != this->End && *this->At == '-')
    {
      ++this->At;
    }
    if (this->At == this->End || !(*this->At >= '0' && *this->At <= '9'))
    {
      return false;
    }
    if (*this->At == '0')
    {
      ++this->At;
    }
    else
    {
      this->skipDigits();
    }
    if (this->At != this->End && *this->At == '.')
    {
      ++this->At;
      if (!this->skipDigits())
      {
        return false;
      }
    }
    if (this->At != this->End && (*this->At == 'e' || *this->At == 'E'))
    {
      ++this->At;
      if (this->At != this->End && (*this->At == '+' || *this->At == '-'))
      {
        ++this->At;
      }
      if (!this->skipDigits())
      {
        return false;
      }
    }
    return this->At != start;
  }

  bool skipWord(const char* word)
  {
    const int size = static_cast<int>(qstrlen(word));
    if (this->End - this->At < size || qstrncmp(this->At, word, size) != 0)
    {
      return false;
    }
    this->At += size;
    return true;
  }

  /// Any value, checked and passed over (the values of lists).
  bool skipValue(int depth)
  {
    if (this->At == this->End || depth > 64)
    {
      return false;
    }
    switch (*this->At)
    {
      case '"':
      {
        QString ignored;
        return this->readString(ignored, false);
      }
      case 't': return this->skipWord("true");
      case 'f': return this->skipWord("false");
      case 'n': return this->skipWord("null");
      case '[':
      case '{':
      {
        const char close = *this->At == '[' ? ']' : '}';
        const bool object = close == '}';
        ++this->At;
        this->skipSpace();
        if (this->At != this->End && *this->At == close)
        {
          ++this->At;
          return true;
        }
        while (true)
        {
          this->skipSpace();
          if (object)
          {
            QString key;
            if (this->At == this->End || *this->At != '"' || !this->readString(key, false))
            {
              return false;
            }
            this->skipSpace();
            if (this->At == this->End || *this->At++ != ':')
            {
              return false;
            }
            this->skipSpace();
          }
          bool closed = false;
          if (!this->skipValue(depth + 1) || !this->endOfItem(close, closed))
          {
            return false;
          }
          if (closed)
          {
            return true;
          }
        }
      }
      default: return this->skipNumber();
    }
  }

  /// An object at its opening brace, its members in key order.
  bool readObject(QVector<Member>& members, int depth)
  {
    if (depth > 64)
    {
      return false;
    }
    ++this->At;
    this->skipSpace();
    if (this->At != this->End && *this->At == '}')
    {
      ++this->At;
      return true;
    }
    while (true)
    {
      this->skipSpace();
      Member member;
      if (this->At == this->End || *this->At != '"' || !this->readKey(member.Key))
      {
        return false;
      }
      this->skipSpace();
      if (this->At == this->End || *this->At++ != ':')
      {
        return false;
      }
      this->skipSpace();
      if (this->At == this->End)
      {
        return false;
      }
      const char first = *this->At;
      if (first == '"')
      {
        member.Type = Member::Text;
        if (!this->readString(member.String, false))
        {
          return false;
        }
      }
      else if (first == '{')
      {
        member.Type = Member::Object;
        if (!this->readObject(member.Members, depth + 1))
        {
          return false;
        }
      }
      else if (first == 't' || first == 'f')
      {
        member.Type = Member::Flag;
        member.Boolean = first == 't';
        if (!this->skipWord(member.Boolean ? "true" : "false"))
        {
          return false;
        }
      }
      else
      {
        member.From = this->At;
        if (!this->skipValue(depth + 1))
        {
          return false;
        }
        member.To = this->At;
      }
      members.append(std::move(member));
      bool closed = false;
      if (!this->endOfItem('}', closed))
      {
        return false;
      }
      if (closed)
      {
        break;
      }
    }
    // Key order; of equal keys the last one stays.
    std::stable_sort(
      members.begin(), members.end(), [](const Member& a, const Member& b) { return a.Key < b.Key; });
    int kept = 0;
    for (int index = 0; index < members.size(); ++index)
    {
      if (index + 1 < members.size() && members.at(index + 1).Key == members.at(index).Key)
      {
        continue;
      }
      if (kept != index)
      {
        members[kept] = std::move(members[index]);
      }
      ++kept;
    }
    members.resize(kept);
    return true;
  }

  /// The value of a number, null or list, as the JSON document gives it.
  static QVariant otherValue(const Member& member)
  {
    // Whole numbers of up to 15 digits (sizes, counts) are what the JSON
    // document makes of them, a 64-bit integer; anything else is read by it.
    const char* digit = member.From != member.To && *member.From == '-' ? member.From + 1 : member.From;
    if (member.To - digit > 0 && member.To - digit <= 15
      && std::all_of(digit, member.To, [](char c) { return c >= '0' && c <= '9'; }))
    {
      qlonglong value = 0;
      for (const char* c = digit; c != member.To; ++c)
      {
        value = value * 10 + (*c - '0');
      }
      return QVariant(digit == member.From ? value : -value);
    }
    QByteArray wrapped;
    wrapped.reserve(static_cast<int>(member.To - member.From) + 2);
    wrapped += '[';
    wrapped.append(member.From, static_cast<int>(member.To - member.From));
    wrapped += ']';
    return QJsonDocument::fromJson(wrapped).array().at(0).toVariant();
  }

  static QVariant value(const Member& member)
  {
    switch (member.Type)
    {
      case Member::Text: return member.String;
      case Member::Flag: return member.Boolean;
      default: return otherValue(member);
    }
  }

  /// addConvertedServerValues() over the members read.
  void addConverted(const QVector<Member>& members, const QString& prefix, QVariantMap& metadata) const
  {
    const auto prefixRules = this->Rules.ByPrefix.constFind(prefix);
    const QHash<QString, QString>* known = prefixRules != this->Rules.ByPrefix.cend() ? &prefixRules.value() : nullptr;
    for (const Member& member : members)
    {
      const bool object = member.Type == Member::Object;
      const auto rule = known ? known->constFind(member.Key) : QHash<QString, QString>::const_iterator();
      if (known && rule != known->cend() && !object)
      {
        if (!rule.value().isNull())
        {
          metadata.insert(rule.value(), value(member));
        }
        continue;
      }
      const QString key = prefix.isEmpty() ? member.Key : prefix + QLatin1Char('.') + member.Key;
      if (object)
      {
        this->addConverted(member.Members, key, metadata);
      }
      else if (!this->Rules.Dropped.contains(key))
      {
        metadata.insert(this->Rules.Table.value(key, key), value(member));
      }
    }
  }

  bool readRecord(QVariantMap& metadata)
  {
    QVector<Member> members;
    if (!this->readObject(members, 0))
    {
      return false;
    }
    this->addConverted(members, QString(), metadata);
    return true;
  }
};

/// Where each record of the JSON array \a text starts and ends (from its
/// opening brace to past its closing one), found without reading the
/// records: strings are passed over by their quotes, braces and brackets
/// counted. False when \a text is not an array of objects as far as this
/// can tell; whether each record is sound is for ConvertedRecordsReader to
/// say, which reads each from its start to exactly its end.
bool arrayRecordRanges(const QByteArray& text, QVector<QPair<const char*, const char*>>& ranges)
{
  ranges.clear();
  const char* at = text.constData();
  const char* const end = at + text.size();
  const auto skipSpace = [&at, end]()
  {
    while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
    {
      ++at;
    }
  };
  skipSpace();
  if (at == end || *at != '[')
  {
    return false;
  }
  ++at;
  skipSpace();
  if (at != end && *at == ']')
  {
    ++at;
    skipSpace();
    return at == end;
  }
  while (true)
  {
    skipSpace();
    if (at == end || *at != '{')
    {
      return false;
    }
    const char* const start = at;
    int depth = 0;
    for (; at != end; ++at)
    {
      const char c = *at;
      if (c == '"')
      {
        for (++at; at != end && *at != '"'; ++at)
        {
          if (*at == '\\' && ++at == end)
          {
            return false;
          }
        }
        if (at == end)
        {
          return false;
        }
      }
      else if (c == '{' || c == '[')
      {
        ++depth;
      }
      else if ((c == '}' || c == ']') && --depth == 0)
      {
        break;
      }
    }
    if (at == end)
    {
      return false;
    }
    ++at;
    ranges.append(qMakePair(start, at));
    skipSpace();
    if (at == end)
    {
      return false;
    }
    if (*at == ']')
    {
      ++at;
      break;
    }
    if (*at++ != ',')
    {
      return false;
    }
  }
  skipSpace();
  return at == end;
}

/// How many threads share \a count pieces of work of which each thread
/// should have at least \a least.
int sharingThreads(int count, int least)
{
  return qBound(1, qMin(QThread::idealThreadCount(), 4), qMax(1, count / least));
}

/// Runs \a work(first, last) over [0, count) in \a threads contiguous
/// parts, the last part on this thread, and waits for all.
template <typename Work>
void runShared(int count, int threads, const Work& work)
{
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (int part = 0; part + 1 < threads; ++part)
  {
    helpers.emplace_back([&work, part, count, threads]() { work(count * part / threads, count * (part + 1) / threads); });
  }
  work(count * (threads - 1) / threads, count);
  for (std::thread& helper : helpers)
  {
    helper.join();
  }
}

/// The records of the catalogue's \a answer by ConvertedRecordsReader,
/// shared out among threads when there are many. Each thread also makes
/// the rows of its records: \a makeRow(record) gives a record's row, or
/// none (\a rows: one per record). False, with nothing made, when the
/// reader does not take the answer.
template <typename MakeRow>
bool readCatalogueRecords(const QByteArray& answer, const ServerKeyRules& rules, const MakeRow& makeRow,
  QVector<QVariantMap>& records, QVector<QList<QStandardItem*>>& rows)
{
  records.clear();
  rows.clear();
  QVector<QPair<const char*, const char*>> ranges;
  if (!arrayRecordRanges(answer, ranges))
  {
    // One record, or an answer the general reader is to explain.
    QList<QVariantMap> read;
    if (!ConvertedRecordsReader(answer, rules).read(read))
    {
      return false;
    }
    records = read.toVector();
    rows.resize(records.size());
    return true;
  }
  const int count = ranges.size();
  records.resize(count);
  rows.resize(count);
  QVariantMap* const recordData = records.data();
  QList<QStandardItem*>* const rowData = rows.data();
  std::atomic<bool> failed(false);
  runShared(count, sharingThreads(count, 256),
    [&](int first, int last)
    {
      const ServerKeyRules ownRules(rules.Table, rules.Dropped);
      KnownKeys keys;
      for (int index = first; index < last && !failed; ++index)
      {
        if (!ConvertedRecordsReader(ranges.at(index).first, ranges.at(index).second, ownRules, keys)
               .readOnlyRecord(recordData[index]))
        {
          failed = true;
          return;
        }
        rowData[index] = makeRow(recordData[index]);
      }
    });
  if (failed)
  {
    for (const QList<QStandardItem*>& row : qAsConst(rows))
    {
      qDeleteAll(row);
    }
    records.clear();
    rows.clear();
    return false;
  }
  return true;
}
} // namespace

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
  QStandardItem* item = d->extensionItem(extensionName, 0);
  if (!item)
  {
    return metadata;
  }
  const bool fromAll = source == MetadataFromAll;
  for (int columnIndex = 0; columnIndex < d->ColumnNames.size(); ++columnIndex)
  {
    const QVariant value = d->Model.item(item->row(), columnIndex)->data(Qt::DisplayRole);
    const QString key = d->ColumnNames.at(columnIndex);
    // The row wins where it holds a value; empty cells keep the catalogue's.
    if (!fromAll || !value.toString().isEmpty() || !metadata.contains(key))
    {
      metadata.insert(key, value);
    }
  }
  return metadata;
}

QStringList qTarnelExtensionsManagerModel::isExtensionCompatible(
  const QString& extensionName, const QString& revision, const QString& os, const QString& arch) const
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
    reasons << tr("extensionTarnelRevision [%1] is different from tarnelRevision [%2]").arg(extensionRevision, revision);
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

QDateTime qTarnelExtensionsManagerModel::lastUpdateTimeExtensionsMetadataFromServer() const
{
  Q_D(const qTarnelExtensionsManagerModel);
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

void qTarnelExtensionsManagerModelPrivate::configureClient(qRestAPI* client) const
{
  client->setTimeOut(this->NetworkTimeOut);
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

namespace
{
/// Appends \a text to \a out as a JSON string in UTF-8.
void appendJsonString(QByteArray& out, const QString& text)
{
  // A text of ASCII characters only (the usual one) in one pass, straight
  // into room for its longest form; any other text the general way below.
  const int start = out.size();
  out.resize(start + 6 * text.size() + 2);
  char* at = out.data() + start;
  *at++ = '"';
  const ushort* unit = reinterpret_cast<const ushort*>(text.constData());
  const ushort* const last = unit + text.size();
  for (; unit != last; ++unit)
  {
    const ushort u = *unit;
    if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\')
    {
      *at++ = static_cast<char>(u);
      continue;
    }
    if (u >= 0x80)
    {
      break;
    }
    *at++ = '\\';
    switch (u)
    {
      case '"': *at++ = '"'; break;
      case '\\': *at++ = '\\'; break;
      case '\n': *at++ = 'n'; break;
      case '\r': *at++ = 'r'; break;
      case '\t': *at++ = 't'; break;
      case '\b': *at++ = 'b'; break;
      case '\f': *at++ = 'f'; break;
      default:
        *at++ = 'u';
        *at++ = '0';
        *at++ = '0';
        *at++ = "0123456789abcdef"[u >> 4];
        *at++ = "0123456789abcdef"[u & 15];
    }
  }
  if (unit == last)
  {
    *at++ = '"';
    out.resize(static_cast<int>(at - out.constData()));
    return;
  }
  out.resize(start);
  out += '"';
  const QChar* begin = text.constData();
  const QChar* const end = begin + text.size();
  bool plain = true;
  const auto flush = [&out, &plain](const QChar* from, const QChar* to)
  {
    const int count = static_cast<int>(to - from);
    if (plain)
    {
      // Only characters below 128 so far: they are their own bytes.
      const int start = out.size();
      out.resize(start + count);
      char* bytes = out.data() + start;
      for (const QChar* c = from; c != to; ++c)
      {
        *bytes++ = static_cast<char>(c->unicode());
      }
    }
    else
    {
      out += QString::fromRawData(from, count).toUtf8();
    }
    plain = true;
  };
  // Runs of characters that need no escape are copied at once.
  for (const QChar* c = begin; c != end; ++c)
  {
    const ushort u = c->unicode();
    if (u >= 0x20 && u != '"' && u != '\\')
    {
      plain = plain && u < 0x80;
      continue;
    }
    flush(begin, c);
    begin = c + 1;
    switch (u)
    {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: out += QString("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
    }
  }
  flush(begin, end);
  out += '"';
}

/// Appends the member of the extension \a name to the text of the cache
/// (see writeIndentedJson); \a last: the last member.
void appendExtensionJson(QByteArray& out, const QString& name, const QVariantMap& metadata, bool last)
{
  out += "    ";
  appendJsonString(out, name);
  out += ": {\n";
  for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
  {
    out += "        ";
    appendJsonString(out, it.key());
    out += ": ";
    const QVariant& value = it.value();
    if (value.type() == QVariant::String)
    {
      appendJsonString(out, variantText(value));
    }
    else if (value.type() == QVariant::Bool)
    {
      out += value.toBool() ? "true" : "false";
    }
    else if ((value.type() == QVariant::LongLong || value.type() == QVariant::Int)
      && value.toLongLong() >= -(Q_INT64_C(1) << 53) && value.toLongLong() <= (Q_INT64_C(1) << 53))
    {
      // Whole numbers as Qt writes those that a double holds exactly.
      out += QByteArray::number(value.toLongLong());
    }
    else
    {
      // Other numbers, null, lists and maps as Qt writes them.
      const QByteArray wrapped =
        QJsonDocument(QJsonArray{ QJsonValue::fromVariant(value) }).toJson(QJsonDocument::Compact);
      out += wrapped.mid(1, wrapped.size() - 2);
    }
    out += std::next(it) == metadata.cend() ? "\n" : ",\n";
  }
  out += last ? "    }\n" : "    },\n";
}

/// Writes the metadata of many extensions (name to metadata) to \a device
/// as one indented JSON object of objects, in the layout QJsonDocument
/// writes, produced directly in UTF-8 (a catalogue holds thousands of
/// extensions, and the detour through QJsonObject cost more than the rest
/// of a listing). A long catalogue's text is made in parts on several
/// threads, each part a text of its own, written in order; a short one is
/// written in pieces through one buffer. False when a write fails.
bool writeIndentedJson(const QMap<QString, QVariantMap>& extensions, QIODevice& device)
{
  using Position = QMap<QString, QVariantMap>::const_iterator;
  const int count = extensions.size();
  const int threads = sharingThreads(count, 256);
  if (device.write("{\n", 2) != 2)
  {
    return false;
  }
  if (threads > 1)
  {
    // Where each part starts; the last one ends at the end.
    QVector<Position> starts(threads + 1, extensions.cend());
    int index = 0;
    int part = 0;
    for (Position it = extensions.cbegin(); it != extensions.cend(); ++it, ++index)
    {
      while (part < threads && index == count * part / threads)
      {
        starts[part++] = it;
      }
    }
    QVector<QByteArray> texts(threads);
    QByteArray* const textData = texts.data();
    runShared(threads, threads,
      [&starts, textData, &extensions, count, threads](int first, int last)
      {
        for (int part = first; part < last; ++part)
        {
          QByteArray& out = textData[part];
          out.reserve((count / threads + 1) * 1024);
          for (Position it = starts.at(part); it != starts.at(part + 1); ++it)
          {
            appendExtensionJson(out, it.key(), it.value(), std::next(it) == extensions.cend());
          }
        }
      });
    for (const QByteArray& text : qAsConst(texts))
    {
      if (device.write(text) != text.size())
      {
        return false;
      }
    }
    return device.write("}\n", 2) == 2;
  }
  constexpr int Piece = 64 * 1024;
  QByteArray out;
  // A reserved buffer keeps its room when emptied.
  out.reserve(2 * Piece);
  const auto written = [&out, &device]()
  {
    const bool complete = device.write(out) == out.size();
    out.resize(0);
    return complete;
  };
  for (Position it = extensions.cbegin(); it != extensions.cend(); ++it)
  {
    appendExtensionJson(out, it.key(), it.value(), std::next(it) == extensions.cend());
    if (out.size() >= Piece && !written())
    {
      return false;
    }
  }
  out += "}\n";
  return written();
}

/// Replaces \a fileName by what \a write writes, whole or not at all:
/// written to a new file beside it, then renamed over it. A cache needs no
/// flush to the disk first (QSaveFile's), which costs more than the write
/// under load; a cut write leaves the old file as it was.
template <typename Write>
bool replaceFile(const QString& fileName, const Write& write)
{
  QTemporaryFile file(fileName + ".XXXXXX");
  if (!file.open() || !write(file) || !file.flush())
  {
    return false;
  }
  file.close();
  // rename() replaces the target in one step.
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
  {
    return false;
  }
  file.setAutoRemove(false);
  return true;
}
} // namespace

std::shared_ptr<qTarnelExtensionsManagerModelPrivate::CacheWrite> qTarnelExtensionsManagerModelPrivate::cacheWrite() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  auto write = std::make_shared<CacheWrite>();
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return write;
  }
  write->SettingsFile = this->ExtensionsSettingsFilePath;
  write->ServerUrl = q->serverUrl().toString();
  write->CacheFile = q->extensionInstallPath(MetadataCacheFileName);
  write->Extensions = this->ExtensionsMetadataFromServer;
  return write;
}

void qTarnelExtensionsManagerModelPrivate::CacheWrite::run()
{
  if (this->SettingsFile.isEmpty())
  {
    this->Recorded.set_value();
    return;
  }
  if (!this->CacheFile.isEmpty())
  {
    QDir().mkpath(QFileInfo(this->CacheFile).absolutePath());
    if (!replaceFile(this->CacheFile, [this](QIODevice& device) { return writeIndentedJson(this->Extensions, device); }))
    {
      this->Problem = QString("Failed to write the extensions catalogue cache %1").arg(this->CacheFile);
    }
  }
  QSettings settings(this->SettingsFile, QSettings::IniFormat);
  settings.setValue("Extensions/MetadataFromServerUpdateTime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  settings.setValue("Extensions/MetadataFromServerUrl", this->ServerUrl);
  // The settings object writes the file (with a flush to the disk, which
  // takes a while under load) when it goes; the listing need not wait.
  this->Recorded.set_value();
}

void qTarnelExtensionsManagerModelPrivate::loadCachedExtensionsMetadataFromServer()
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->ExtensionsMetadataFromServer.clear();
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  const QString cachedFrom = settings.value("Extensions/MetadataFromServerUrl").toString();
  if (cachedFrom.isEmpty() || cachedFrom != q->serverUrl().toString())
  {
    return;
  }
  const QString cacheFile = q->extensionInstallPath(MetadataCacheFileName);
  QFile file(cacheFile);
  if (cacheFile.isEmpty() || !file.open(QIODevice::ReadOnly))
  {
    return;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError)
  {
    this->warning(QString("Failed to parse %1: error at %2: %3").arg(cacheFile).arg(error.offset).arg(error.errorString()));
    return;
  }
  const QJsonObject root = document.object();
  for (auto it = root.constBegin(); it != root.constEnd(); ++it)
  {
    this->ExtensionsMetadataFromServer.insert(it.key(), it.value().toObject().toVariantMap());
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
      d->warning(QString("Update extension information from server failed: missing implementation for serverAPI %1").arg(kind));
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
    d->configureClient(d->ExtensionsMetadataFromServerAPI);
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
      d->warning(QString("Update extension information from server failed: timed out while waiting for server response from %1")
                   .arg(d->ExtensionsMetadataFromServerAPI->serverUrl()));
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
  QScopedPointer<qRestResult> result(d->ExtensionsMetadataFromServerAPI->takeResult(d->ExtensionsMetadataFromServerQueryUID));
  const int kind = serverAPI();
  QString parseError;
  // Each record flattened, filtered and converted (as qVariantMapFlattened,
  // filterExtensionMetadata and convertExtensionMetadata do) in one pass
  // over its JSON, without the intermediate maps.
  const ServerKeyRules rules(serverToExtensionDescriptionKey(kind), droppedServerKeys(kind));
  // The rows of the bookmarked extensions that are not installed are made
  // from their records while the records are read.
  const qTarnelExtensionsManagerModelPrivate::RowPlan plan = d->plannedRows();
  const auto makeRow = [d, &plan](const QVariantMap& metadata)
  {
    const QString name = metadata.value("extensionname").toString();
    if (!plan.FromCatalogue.contains(name) || !isSafeExtensionName(name))
    {
      return QList<QStandardItem*>();
    }
    qTarnelExtensionsManagerModelPrivate::CellText cells[4];
    const int count = d->notInstalledCells(name, cells);
    return qTarnelExtensionsManagerModelPrivate::rowItems(d->rowTexts(metadata, cells, count));
  };
  QVector<ExtensionMetadataType> converted;
  QVector<QList<QStandardItem*>> rows;
  bool answered = false;
  if (result && kind == Dorvel_v1)
  {
    answered = readCatalogueRecords(result->response(), rules, makeRow, converted, rows);
    QJsonArray records;
    if (!answered && qDorvelAPI::parseDorvelAPIv1Records(result->response(), records, parseError))
    {
      converted.clear();
      for (const QJsonValue& record : qAsConst(records))
      {
        ExtensionMetadataType metadata;
        addConvertedServerValues(record.toObject(), QString(), rules, metadata);
        converted << metadata;
      }
      rows.resize(converted.size());
      answered = true;
    }
  }
  if (answered)
  {
    d->ExtensionsMetadataFromServer.clear();
    // Of records of the same name the last one counts, and its row.
    QHash<QString, QList<QStandardItem*>> madeRows;
    for (int index = 0; index < converted.size(); ++index)
    {
      const ExtensionMetadataType& metadata = converted.at(index);
      const QString name = metadata.value("extensionname").toString();
      if (name.isEmpty() || !isSafeExtensionName(name))
      {
        d->warning("Extension metadata response missed required 'extensionname' field");
        qDeleteAll(rows.at(index));
        continue;
      }
      d->ExtensionsMetadataFromServer.insert(name, metadata);
      qDeleteAll(madeRows.take(name));
      if (!rows.at(index).isEmpty())
      {
        madeRows.insert(name, rows.at(index));
      }
    }
    d->ExtensionsMetadataFromServerQueryUID = QUuid();
    // The cache is written while the rows are made: with thousands of
    // extensions each takes a while, and neither needs the other. Both are
    // done, and the settings hold the time of the query, before anyone
    // hears of the new rows; the settings file reaches the disk after.
    d->finishCacheWrite();
    const std::shared_ptr<qTarnelExtensionsManagerModelPrivate::CacheWrite> write = d->cacheWrite();
    std::future<void> recorded = write->Recorded.get_future();
    d->CacheWriter = std::thread([write]() { write->run(); });
    d->fillModel(plan, madeRows);
    recorded.wait();
    if (!write->Problem.isEmpty())
    {
      d->warning(write->Problem);
    }
    emit this->modelUpdated();
    emit this->updateExtensionsMetadataFromServerCompleted(true);
    return true;
  }
  QString reason = !parseError.isEmpty() ? parseError
    : result                            ? result->error()
                                        : d->ExtensionsMetadataFromServerAPI->errorString();
  d->warning(QString("Failed to download extension metadata from server") + (reason.isEmpty() ? QString() : ": " + reason));
  d->ExtensionsMetadataFromServerQueryUID = QUuid();
  emit this->updateExtensionsMetadataFromServerCompleted(false);
  return false;
}

//----------------------------------------------------------------------------
// Permissions and folders in the settings
bool qTarnelExtensionsManagerModelPrivate::checkExtensionSettingsPermissions(QString& errorText) const
{
  const QFileInfo info(this->ExtensionsSettingsFilePath);
  if (info.exists() && !(info.isReadable() && info.isWritable()))
  {
    errorText = QString("Extensions settings file is expected to be readable/writable: <strong>%1</strong>")
                  .arg(this->ExtensionsSettingsFilePath);
    return false;
  }
  return true;
}

bool qTarnelExtensionsManagerModelPrivate::checkExtensionsInstallDestinationPath(
  const QString& destinationPath, QString& errorText) const
{
  const QFileInfo info(destinationPath);
  if (!info.exists())
  {
    errorText = qTarnelExtensionsManagerModel::tr("Extensions install directory does NOT exist: <strong>%1</strong>")
                  .arg(destinationPath);
    return false;
  }
  if (!(info.isReadable() && info.isWritable() && info.isExecutable()))
  {
    errorText =
      qTarnelExtensionsManagerModel::tr(
        "Extensions install directory is expected to be readable/writable/executable: <strong>%1</strong>")
        .arg(destinationPath);
    return false;
  }
  return true;
}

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

namespace
{
QStringList appendToPathList(const QStringList& paths, const QStringList& candidates)
{
  QStringList result = paths;
  for (const QString& candidate : candidates)
  {
    const QString cleaned = QDir::cleanPath(candidate);
    bool known = false;
    for (const QString& entry : result)
    {
      if (QDir::cleanPath(entry) == cleaned)
      {
        known = true;
        break;
      }
    }
    if (!known && QFileInfo(candidate).isDir())
    {
      result << candidate;
    }
  }
  return result;
}

QStringList removeFromPathList(const QStringList& paths, const QStringList& folders)
{
  QStringList result = paths;
  for (const QString& folder : folders)
  {
    for (int index = 0; index < result.size(); ++index)
    {
      if (QDir(result.at(index)) == QDir(folder))
      {
        result.removeAt(index);
        break;
      }
    }
  }
  return result;
}
} // namespace

QString qTarnelExtensionsManagerModelPrivate::absolutePath(const QString& path) const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeAbsolutePath(path) : path;
}

QString qTarnelExtensionsManagerModelPrivate::storedPath(const QString& path) const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeRelativePath(path) : path;
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionFolders(const QString& extensionName,
  const QStringList& relativeNames, const QList<int>& kept, bool needsVersion) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  const QString installPath = q->extensionInstallPath(extensionName);
  if (installPath.isEmpty() || !isSafeExtensionName(extensionName) || (needsVersion && this->TarnelVersion.isEmpty()))
  {
    return QStringList();
  }
  QStringList candidates;
  for (int index = 0; index < relativeNames.size(); ++index)
  {
    QString relative = relativeNames.at(index);
    if (!kept.contains(index))
    {
      relative.replace("5.12", this->TarnelVersion);
    }
    candidates << installPath + "/" + relative;
  }
  return appendToPathList(QStringList(), candidates);
}

QStringList qTarnelExtensionsManagerModel::extensionModulePaths(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->extensionFolders(extensionName,
    QStringList{ "cli-modules", "lib/Tarnel-5.12/cli-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12/qt-scripted-modules" },
    QList<int>(), false);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionLibraryPaths(const QString& extensionName) const
{
  return this->extensionFolders(extensionName,
    QStringList{ "bin", "lib/Tarnel-5.12", "lib/Tarnel-5.12/cli-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12" },
    QList<int>{ 4 }, true);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionPaths(const QString& extensionName) const
{
  return this->extensionFolders(
    extensionName, QStringList{ "lib/Tarnel-5.12/cli-modules", "bin" }, QList<int>(), true);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionPythonPaths(const QString& extensionName) const
{
  return this->extensionFolders(extensionName,
    QStringList{ "lib/Tarnel-5.12/qt-scripted-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12/qt-loadable-modules/Python", "lib/python3.12/site-packages" },
    QList<int>{ 3 }, true);
}

QStringList qTarnelExtensionsManagerModelPrivate::extensionQtPluginPaths(const QString& extensionName) const
{
  return this->extensionFolders(extensionName, QStringList{ "lib/QtPlugins" }, QList<int>(), true);
}

QStringList qTarnelExtensionsManagerModel::readArrayValues(
  QSettings& settings, const QString& arrayName, const QString& fieldName)
{
  QStringList values;
  const int size = settings.beginReadArray(arrayName);
  for (int index = 0; index < size; ++index)
  {
    settings.setArrayIndex(index);
    values << settings.value(fieldName).toString();
  }
  settings.endArray();
  return values;
}

void qTarnelExtensionsManagerModel::writeArrayValues(
  QSettings& settings, const QStringList& values, const QString& arrayName, const QString& fieldName)
{
  settings.remove(arrayName);
  settings.beginWriteArray(arrayName);
  for (int index = 0; index < values.size(); ++index)
  {
    settings.setArrayIndex(index);
    settings.setValue(fieldName, values.at(index));
  }
  settings.endArray();
}

void qTarnelExtensionsManagerModelPrivate::editApplicationSettings(const QStringList& folders, bool add)
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  QStringList list;
  for (const QString& entry : settings.value("Modules/AdditionalPaths").toStringList())
  {
    list << this->absolutePath(entry);
  }
  list = add ? appendToPathList(list, folders) : removeFromPathList(list, folders);
  QStringList stored;
  for (const QString& entry : list)
  {
    stored << this->storedPath(entry);
  }
  settings.setValue("Modules/AdditionalPaths", stored);
}

QList<QStringList> qTarnelExtensionsManagerModelPrivate::launcherSets(const QString& extensionName) const
{
  return QList<QStringList>{ this->extensionLibraryPaths(extensionName), this->extensionPaths(extensionName),
    this->extensionPythonPaths(extensionName), this->extensionQtPluginPaths(extensionName) };
}

void qTarnelExtensionsManagerModelPrivate::editLauncherGroups(const QList<QStringList>& sets, bool add)
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return;
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError)
  {
    this->warning(QString(add ? "Failed to open extensions settings file %1" : "Failed to open extensions settings file: %1")
                    .arg(this->ExtensionsSettingsFilePath));
    return;
  }
  const QStringList groups{ "LibraryPaths", "Paths", "PYTHONPATH", "QT_PLUGIN_PATH" };
  for (int index = 0; index < groups.size(); ++index)
  {
    QStringList list;
    for (const QString& entry : qTarnelExtensionsManagerModel::readArrayValues(settings, groups.at(index), "path"))
    {
      list << this->absolutePath(entry);
    }
    list = add ? appendToPathList(list, sets.value(index)) : removeFromPathList(list, sets.value(index));
    QStringList stored;
    for (const QString& entry : list)
    {
      stored << this->storedPath(entry);
    }
    qTarnelExtensionsManagerModel::writeArrayValues(settings, stored, groups.at(index), "path");
  }
}

void qTarnelExtensionsManagerModelPrivate::editLauncherSettings(const QString& extensionName, bool add)
{
  this->editLauncherGroups(this->launcherSets(extensionName), add);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionSettings(const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->editApplicationSettings(q->extensionModulePaths(extensionName), true);
  this->editLauncherSettings(extensionName, true);
}

void qTarnelExtensionsManagerModelPrivate::removeExtensionSettings(const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->editApplicationSettings(q->extensionModulePaths(extensionName), false);
  this->editLauncherSettings(extensionName, false);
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
  QStandardItem* item = d->extensionItem(extensionName, d->column("enabled"));
  if (!item)
  {
    return;
  }
  if (value)
  {
    if (!this->isExtensionCompatible(extensionName).isEmpty())
    {
      return;
    }
    d->addExtensionSettings(extensionName);
  }
  else
  {
    d->removeExtensionSettings(extensionName);
  }
  const QString current = item->data(Qt::DisplayRole).toString();
  if (!current.isEmpty() && item->data(Qt::DisplayRole).toBool() == value)
  {
    return;
  }
  item->setData(value, Qt::DisplayRole);
  if (this->isExtensionInstalled(extensionName))
  {
    writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName), this->extensionMetadata(extensionName));
  }
  emit this->extensionEnabledChanged(extensionName, value);
}

//----------------------------------------------------------------------------
// Installation from an archive
bool qTarnelExtensionsManagerModel::installExtension(
  const QString& archiveFile, bool installDependencies, bool waitForCompletion)
{
  Q_D(qTarnelExtensionsManagerModel);
  // The archive is read through once, safely, to find its description file.
  QTemporaryDir listing(QDir::tempPath() + "/tarnel-extension-XXXXXX");
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> entries;
  if (!listing.isValid()
    || !vtkKSDLArchive::Unzip(archiveFile.toStdString(), listing.path().toStdString(), messages, &entries))
  {
    d->critical(tr("Failed to list extension archive '%1'").arg(archiveFile)
      + (messages->GetNumberOfMessages() ? ": " + QString::fromStdString(messages->GetAllMessagesAsString()) : QString()));
    return false;
  }
  for (const std::string& entry : entries)
  {
    const QString path = QString::fromStdString(entry);
    if (path.endsWith(".tnlext"))
    {
      const QString name = QFileInfo(path).completeBaseName();
      return this->installExtension(name, ExtensionMetadataType(), archiveFile, installDependencies, waitForCompletion);
    }
  }
  d->critical(tr("No extension description found in archive '%1'").arg(archiveFile));
  return false;
}

bool qTarnelExtensionsManagerModel::extractExtensionArchive(
  const QString& extensionName, const QString& archiveFile, const QString& destinationPath)
{
  Q_D(qTarnelExtensionsManagerModel);
  if (extensionName.isEmpty() || !isSafeExtensionName(extensionName))
  {
    d->critical(tr("Corrupted %1 extension package").arg(extensionName));
    return false;
  }
  QString errorText;
  if (!d->checkExtensionsInstallDestinationPath(destinationPath, errorText))
  {
    d->critical(tr("Failed to extract %1 extension archive %2 into directory %3")
                  .arg(extensionName, archiveFile, destinationPath));
    d->critical(errorText);
    return false;
  }
  const QString target = QDir(destinationPath).absoluteFilePath(extensionName);
  // Extract beside the target first: a refused or broken archive leaves the
  // installed tree as it was.
  QTemporaryDir extraction(target + "-XXXXXX");
  if (!extraction.isValid())
  {
    d->critical(tr("Failed to extract %1 into %2").arg(archiveFile, destinationPath));
    return false;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> extracted;
  if (!vtkKSDLArchive::Unzip(archiveFile.toStdString(), extraction.path().toStdString(), messages, &extracted))
  {
    d->critical(tr("Failed to extract %1 into %2").arg(archiveFile, QDir(destinationPath).absolutePath()) + ": "
      + QString::fromStdString(messages->GetAllMessagesAsString()).trimmed());
    return false;
  }
  if (extracted.empty())
  {
    d->warning(tr("Archive %1 doesn't contain any files").arg(archiveFile));
    return false;
  }
  // The archive's one top-level folder holds the tree; an archive without
  // one is installed as it is.
  QDir root(extraction.path());
  const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  const QStringList files = root.entryList(QDir::Files | QDir::Hidden | QDir::System);
  QString source = extraction.path();
  if (folders.size() == 1 && files.isEmpty())
  {
    source = root.absoluteFilePath(folders.at(0));
    if (d->TarnelOs == "macosx")
    {
      const QString bundled =
        source + "/Tarnel.app/Contents/Extensions-" + d->TarnelRevision + "/" + extensionName;
      if (QFileInfo(bundled).isDir())
      {
        source = bundled;
      }
    }
  }
  const QFileInfo targetInfo(target);
  if (targetInfo.isSymLink() ? !QFile::remove(target) : (targetInfo.exists() && !QDir(target).removeRecursively()))
  {
    d->critical(tr("Failed to remove directory %1").arg(target));
    return false;
  }
  if (!QDir().rename(source, target))
  {
    d->critical(tr("Failed to copy directory %1 into directory %2").arg(source, target));
    return false;
  }
  return true;
}

bool qTarnelExtensionsManagerModel::installExtension(const QString& extensionName,
  ExtensionMetadataType extensionMetadata, const QString& archiveFile, bool installDependencies,
  bool waitForCompletion)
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
  if (!this->extractExtensionArchive(extensionName, archiveFile, installPath))
  {
    return false;
  }
  if (extensionMetadata.isEmpty())
  {
    const QString ownDescription = this->extensionInstallPath(extensionName) + "/share/Tarnel-5.12/" + extensionName + ".tnlext";
    const ExtensionMetadataType fromFile = parseExtensionDescriptionFile(ownDescription);
    extensionMetadata.insert("archivename", QFileInfo(archiveFile).fileName());
    extensionMetadata.insert("extensionname", extensionName);
    for (const char* key :
      { "category", "contributors", "description", "homepage", "iconurl", "screenshots", "status", "updated", "depends" })
    {
      if (fromFile.contains(key))
      {
        extensionMetadata.insert(key, fromFile.value(key));
      }
    }
    extensionMetadata.insert("scm", fromFile.value("scm", "NA"));
    extensionMetadata.insert("scmurl", fromFile.value("scmurl", "NA"));
    extensionMetadata.insert("revision", fromFile.value("scmrevision", "NA"));
    extensionMetadata.insert("os", d->TarnelOs);
    extensionMetadata.insert("arch", d->TarnelArch);
    extensionMetadata.insert("tarnel_revision", d->TarnelRevision);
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
        qDebug().noquote() << QString("The following extensions are required by %1 extension therefore they will be installed now: %2")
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
        proceed = QMessageBox::question(nullptr, "Install dependencies", text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::NoButton) == QMessageBox::Yes;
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
        QString text = QString("<p>%1</p><ul>")
                         .arg(tr("%1 depends on the following extensions, which could not be found:").arg(extensionName));
        for (const QString& name : unresolved)
        {
          text += QString("<li>%1</li>").arg(name);
        }
        text += QString("</ul><p>%1</p>").arg(tr("The extension may not function properly."));
        QMessageBox::warning(nullptr, tr("Unresolved dependencies"), text, QMessageBox::Ok);
      }
      success = false;
    }
  }
  extensionMetadata.insert("installed", true);
  d->addExtensionSettings(extensionName);
  extensionMetadata.insert("bookmarked", QSettings().value("Extensions/Bookmarked").toStringList().contains(extensionName));
  extensionMetadata.insert("loaded", false);
  d->addExtensionModelRow(extensionMetadata);
  writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName), this->extensionMetadata(extensionName));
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

QStringList qTarnelExtensionsManagerModelPrivate::dependenciesToInstall(
  const QStringList& directDependencies, QStringList& unresolvedDependencies) const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  QStringList queue = directDependencies;
  QStringList result;
  QStringList expanded;
  while (!queue.isEmpty())
  {
    const QString name = queue.takeFirst();
    if (name.isEmpty() || name == "NA" || unresolvedDependencies.contains(name) || result.contains(name)
      || expanded.contains(name))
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
qTarnelExtensionDownloadTask* qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(const QString& extensionName)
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
    this->warning(QString("qTarnelExtensionDownloadTask *qTarnelExtensionsManagerModelPrivate::downloadExtensionByName(const QString &) failed: missing implementation for serverAPI %1").arg(kind));
    return nullptr;
  }
  const QString extensionId = metadata.value("extension_id").toString();
  if (extensionId.isEmpty())
  {
    return nullptr;
  }
  this->debug(QString("Retrieving %1 extension files (extensionId: %2)").arg(extensionName, extensionId));
  qRestAPI files;
  this->configureClient(&files);
  files.setServerUrl(q->serverUrl().toString() + QString("/api/v1/item/%1/files").arg(extensionId));
  QScopedPointer<qRestResult> result(files.takeResult(files.get("")));
  if (!result || !qDorvelAPI::parseDorvelAPIv1Response(result.data(), result->response())
    || result->results().size() != 1)
  {
    if (!files.errorString().isEmpty())
    {
      this->warning(QString("Failed to retrieve the files of %1 extension: %2").arg(extensionName, files.errorString()));
    }
    return nullptr;
  }
  const QVariantMap record = result->results().at(0);
  const QString fileId = record.value("_id").toString();
  const QString fileName = record.value("name").toString();
  // The archive's name becomes a file name here: no folders in it.
  if (fileId.isEmpty() || fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\')
    || fileName.startsWith('.'))
  {
    return nullptr;
  }
  this->debug(QString("Downloading %1 extension (item_id: %2, file_id: %3)").arg(extensionName, extensionId, fileId));
  QUrl downloadUrl = q->serverUrl();
  downloadUrl.setPath(downloadUrl.path(QUrl::FullyDecoded) + QString("/api/v1/file/%1/download").arg(fileId),
    QUrl::DecodedMode);
  metadata.insert("archivename", fileName);
  this->configureClient(this->DownloadAPI);
  QNetworkReply* reply = this->DownloadAPI->download(downloadUrl);
  if (!reply)
  {
    this->critical(QString("Failed downloading: %1 (%2)").arg(downloadUrl.toString(), this->DownloadAPI->errorString()));
    return nullptr;
  }
  qTarnelExtensionDownloadTask* task = new qTarnelExtensionDownloadTask(reply);
  // The checksum the archive must have: the file record's own, else the
  // catalogue entry's.
  if (!record.value("sha512").toString().isEmpty())
  {
    task->setExpectedChecksum("sha512", record.value("sha512").toString());
  }
  else if (!record.value("sha256").toString().isEmpty())
  {
    task->setExpectedChecksum("sha256", record.value("sha256").toString());
  }
  else if (!metadata.value("md5").toString().isEmpty())
  {
    task->setExpectedChecksum("md5", metadata.value("md5").toString());
  }
  this->ActiveTasks.insert(task, QString("install %1 extension").arg(metadata.value("extensionname").toString()));
  task->setMetadata(metadata);
  emit q->downloadStarted(reply);
  emit q->activeTasksChanged();
  return task;
}

bool qTarnelExtensionsManagerModelPrivate::verifiedDownload(qTarnelExtensionDownloadTask* task, QByteArray& body) const
{
  body = task->reply()->readAll();
  const QString problem = task->verifyChecksum(body);
  if (!problem.isEmpty())
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Refusing to install %1 extension: %2")
                     .arg(task->extensionName(), problem));
    body.clear();
    return false;
  }
  return true;
}

bool qTarnelExtensionsManagerModelPrivate::downloadFailed(QNetworkReply* reply)
{
  bool known = false;
  const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  return reply->error() != QNetworkReply::NoError || (known && total > 0 && reply->bytesAvailable() < total);
}

QString qTarnelExtensionsManagerModelPrivate::downloadProblem(QNetworkReply* reply)
{
  QString problem = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                              : qTarnelExtensionsManagerModel::tr("Connection closed");
  bool known = false;
  const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  const qint64 received = reply->bytesAvailable();
  if (known && total > 0 && received < total)
  {
    problem += qTarnelExtensionsManagerModel::tr(": %1 of %2 bytes arrived, the archive is incomplete")
                 .arg(received)
                 .arg(total);
  }
  return problem;
}

void qTarnelExtensionsManagerModelPrivate::finishTask(qTarnelExtensionDownloadTask* task)
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->ActiveTasks.remove(task);
  emit q->activeTasksChanged();
}

bool qTarnelExtensionsManagerModel::downloadAndInstallExtensionByName(
  const QString& extensionName, bool installDependencies, bool waitForCompletion)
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

bool qTarnelExtensionsManagerModel::downloadAndInstallExtension(
  const QString& extensionId, bool installDependencies, bool waitForCompletion)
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
    if (QMessageBox::question(nullptr, tr("Install extension ?"),
          tr("Do you want to install '%1' now?").arg(extensionName), QMessageBox::Yes | QMessageBox::No)
      != QMessageBox::Yes)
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
      if (QMessageBox::question(nullptr, tr("Restart tarnel ?"),
            tr("Extension %1 has been installed from server.").arg(extensionName) + "\n\n"
              + tr("Tarnel must be restarted. Do you want to restart now ?"),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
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

void qTarnelExtensionsManagerModel::onInstallDownloadProgress(
  qTarnelExtensionDownloadTask* task, qint64 received, qint64 total)
{
  emit this->installDownloadProgress(task->extensionName(), received, total);
}

void qTarnelExtensionsManagerModel::onInstallDownloadFinished(qTarnelExtensionDownloadTask* task)
{
  Q_D(qTarnelExtensionsManagerModel);
  task->deleteLater();
  QNetworkReply* reply = task->reply();
  emit this->downloadFinished(reply);
  if (d->downloadFailed(reply))
  {
    d->critical(tr("Failed downloading: %1").arg(reply->url().toString()) + " (" + d->downloadProblem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  if (d->verifiedDownload(task, body))
  {
    QTemporaryFile file(QString("%1/%2.XXXXXX").arg(QDir::tempPath(), task->archiveName()));
    if (file.open())
    {
      file.write(body);
      file.close();
      this->installExtension(
        task->extensionName(), task->metadata(), file.fileName(), task->installDependencies(), false);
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
        d->warning(QString("Update check response for extension %1 missed required 'extension_id' or 'revision' field").arg(name));
        continue;
      }
      const QString installedRevision = this->extensionMetadata(name, MetadataFromInstalled).value("revision").toString();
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

void qTarnelExtensionsManagerModel::onUpdateDownloadProgress(
  qTarnelExtensionDownloadTask* task, qint64 received, qint64 total)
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
  if (d->downloadFailed(reply))
  {
    d->critical(tr("Failed downloading %1 extension from %2").arg(name, reply->url().toString()) + " ("
      + d->downloadProblem(reply) + ")");
    d->finishTask(task);
    return;
  }
  QByteArray body;
  if (d->AvailableUpdates.contains(name) && d->verifiedDownload(task, body))
  {
    const QString updatesFolder = this->extensionsInstallPath() + "/.updates";
    if (!QDir().mkpath(updatesFolder))
    {
      d->critical(tr("Could not create .updates directory for update archive in %1").arg(this->extensionsInstallPath()));
    }
    else
    {
      writeExtensionDescriptionFile(updatesFolder + "/" + name + ".tnlext", task->metadata());
      const QString archivePath = updatesFolder + "/" + task->archiveName();
      QFile file(archivePath);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      {
        file.write(body);
        file.close();
        d->AvailableUpdates[name].ArchivePath = archivePath;
        this->scheduleExtensionForUpdate(name);
      }
      else
      {
        d->critical(tr("Could not write file: '%1' (%2)").arg(archivePath, file.errorString()));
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
  return success;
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
  QStandardItem* item = this->extensionItem(extensionName, 0);
  if (!item || !isSafeExtensionName(extensionName))
  {
    this->critical(qTarnelExtensionsManagerModel::tr("Failed to update %1 extension").arg(extensionName));
    return false;
  }
  if (!q->isExtensionScheduledForUpdate(extensionName))
  {
    this->critical(
      qTarnelExtensionsManagerModel::tr("Failed to update %1 extension: it is not scheduled for update").arg(extensionName));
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
  const QString folder = q->extensionInstallPath(extensionName);
  const QString descriptionFile = q->extensionDescriptionFile(extensionName);
  bool removed = !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
  removed = removed && (!QFile::exists(descriptionFile) || QFile::remove(descriptionFile));
  bool result = false;
  if (removed)
  {
    this->removeExtensionModelRow(item);
    const QVariantMap metadata =
      qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(updatesFolder + "/" + extensionName + ".tnlext");
    QVariantMap cleaned = metadata;
    cleaned.remove("installed");
    cleaned.insert("extensionname", extensionName);
    if (q->installExtension(extensionName, cleaned, archiveFile, true, false))
    {
      result = QFile::remove(archiveFile) && QFile::remove(updatesFolder + "/" + extensionName + ".tnlext");
      this->removeExtensionFromScheduledForUpdateList(extensionName);
      this->AvailableUpdates.remove(extensionName);
    }
    else if (q->isExtensionInstalled(extensionName))
    {
      // Installed, but a dependency step failed: the update itself is done.
      QFile::remove(archiveFile);
      QFile::remove(updatesFolder + "/" + extensionName + ".tnlext");
      this->removeExtensionFromScheduledForUpdateList(extensionName);
      this->AvailableUpdates.remove(extensionName);
      result = true;
    }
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
    QSettings(d->ExtensionsSettingsFilePath, QSettings::IniFormat).setValue("Extensions/ScheduledForUninstall", scheduled);
    d->removeExtensionSettings(extensionName);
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
  d->addExtensionSettings(extensionName);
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
  QStandardItem* item = d->extensionItem(extensionName, 0);
  if (!item || !isSafeExtensionName(extensionName))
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
  const QStringList modulePaths = this->extensionModulePaths(extensionName);
  const QList<QStringList> launcherSets = d->launcherSets(extensionName);
  const QString folder = this->extensionInstallPath(extensionName);
  const QFileInfo folderInfo(folder);
  bool success = !folderInfo.exists() || (folderInfo.isSymLink() ? QFile::remove(folder) : QDir(folder).removeRecursively());
  if (bookmarked)
  {
    QStandardItem* installed = d->extensionItem(extensionName, d->column("installed"));
    installed->setData(false, Qt::DisplayRole);
  }
  else if (success)
  {
    success = d->removeExtensionModelRow(item);
  }
  if (success)
  {
    success = d->removeExtensionDescriptionFile(extensionName);
  }
  if (success)
  {
    d->editApplicationSettings(modulePaths, false);
    d->editLauncherGroups(launcherSets, false);
    d->removeExtensionFromScheduledForUninstallList(extensionName);
  }
  emit this->extensionUninstalled(extensionName);
  emit this->modelUpdated();
  return success;
}

bool qTarnelExtensionsManagerModel::uninstallScheduledExtensions(QStringList& uninstalledExtensions)
{
  bool success = true;
  for (const QString& name : this->scheduledForUninstallExtensions())
  {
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
