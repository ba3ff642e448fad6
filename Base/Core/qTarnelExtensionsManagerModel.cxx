#include "qTarnelExtensionsManagerModel.h"

#include "qTarnelCoreApplication.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextStream>

namespace
{
/// Item model that reports exactly the role names it is given.
class ExtensionsItemModel : public QStandardItemModel
{
public:
  QHash<int, QByteArray> RoleNames;
  QHash<int, QByteArray> roleNames() const override { return this->RoleNames; }
};

const char* const DefaultServerAPIName = "Dorvel_v1";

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
  void init();
  QStandardItem* extensionItem(const QString& extensionName, int column = 0) const;
  void addExtensionModelRow(const QVariantMap& metadata);
  bool removeExtensionDescriptionFile(const QString& extensionName);
  QFileInfoList extensionDescriptionFileInfos(const QString& folder) const;
  QStringList columnValues(const QString& columnName, bool onlyTrue = false, const QString& flag = QString()) const;
  int column(const QString& name) const { return this->ColumnNames.indexOf(name); }
  QStringList scheduledList(const QString& key) const;
  /// Logs \a text on the Qt channel of \a level and emits messageLogged.
  void log(const QString& text, ctkErrorLogLevel::LogLevel level) const;
  void warning(const QString& text) const { this->log(text, ctkErrorLogLevel::Warning); }
  void debug(const QString& text) const { this->log(text, ctkErrorLogLevel::Debug); }

  QStringList ColumnNames;
  bool NewExtensionEnabledByDefault = true;
  bool Interactive = true;
  bool AutoUpdateCheck = true;
  bool AutoUpdateInstall = false;
  bool AutoInstallDependencies = true;
  /// Extensions for which the last update check found a newer version.
  QStringList AvailableUpdates;
  QString ExtensionsSettingsFilePath;
  QString TarnelRevision;
  QString TarnelOs;
  QString TarnelArch;
  QString TarnelVersion;
  QStringList LoadedExtensions;
  ExtensionsItemModel Model;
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
  }
  QSettings settings;
  this->AutoUpdateCheck = settings.value("Extensions/AutoUpdateCheck", this->AutoUpdateCheck).toBool();
  this->AutoUpdateInstall = settings.value("Extensions/AutoUpdateInstall", this->AutoUpdateInstall).toBool();
  this->AutoInstallDependencies =
    settings.value("Extensions/AutoInstallDependencies", this->AutoInstallDependencies).toBool();
  QObject::connect(q, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)), q,
    SLOT(identifyIncompatibleExtensions()));
  QObject::connect(q, SIGNAL(modelUpdated()), q, SLOT(identifyIncompatibleExtensions()));
}

QStandardItem* qTarnelExtensionsManagerModelPrivate::extensionItem(const QString& extensionName, int columnIndex) const
{
  const QList<QStandardItem*> found = this->Model.findItems(extensionName, Qt::MatchExactly | Qt::MatchCaseSensitive, 1);
  if (found.size() != 1)
  {
    return nullptr;
  }
  return this->Model.item(found.at(0)->row(), columnIndex);
}

void qTarnelExtensionsManagerModelPrivate::addExtensionModelRow(const QVariantMap& metadata)
{
  const QString name = metadata.value("extensionname").toString();
  QStandardItem* existing = this->extensionItem(name, 0);
  QList<QStandardItem*> row;
  for (int columnIndex = 0; columnIndex < this->ColumnNames.size(); ++columnIndex)
  {
    const QString value = metadata.value(this->ColumnNames.at(columnIndex)).toString();
    QStandardItem* item =
      existing ? this->Model.item(existing->row(), columnIndex) : new QStandardItem();
    item->setEditable(false);
    item->setData(value, Qt::DisplayRole);
    item->setData(value, Qt::UserRole + 1 + columnIndex);
    row << item;
  }
  if (!existing)
  {
    this->Model.appendRow(row);
  }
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
  const QString fromEnvironment =
    QProcessEnvironment::systemEnvironment().value("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL");
  if (!fromEnvironment.isEmpty())
  {
    return QUrl(fromEnvironment);
  }
  if (!d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    const QString frontend = settings.value("Extensions/FrontendServerUrl").toString();
    if (!frontend.isEmpty())
    {
      return QUrl(frontend);
    }
  }
  return this->serverUrl();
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

qTarnelExtensionsManagerModel::ExtensionMetadataType qTarnelExtensionsManagerModel::extensionMetadata(
  const QString& extensionName, int source) const
{
  Q_D(const qTarnelExtensionsManagerModel);
  ExtensionMetadataType metadata;
  if (source == 2)
  {
    // No catalogue metadata is held without a server.
    return metadata;
  }
  QStandardItem* item = d->extensionItem(extensionName, 0);
  if (!item)
  {
    return metadata;
  }
  for (int columnIndex = 0; columnIndex < d->ColumnNames.size(); ++columnIndex)
  {
    metadata.insert(d->ColumnNames.at(columnIndex), d->Model.item(item->row(), columnIndex)->data(Qt::DisplayRole));
  }
  return metadata;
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
    item->setData(value, Qt::UserRole + 1 + d->column("bookmarked"));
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

void qTarnelExtensionsManagerModel::setExtensionEnabled(const QString& extensionName, bool value)
{
  Q_D(qTarnelExtensionsManagerModel);
  QStandardItem* item = d->extensionItem(extensionName, d->column("enabled"));
  if (!item || this->isExtensionEnabled(extensionName) == value)
  {
    return;
  }
  item->setData(value, Qt::DisplayRole);
  item->setData(value, Qt::UserRole + 1 + d->column("enabled"));
  emit this->extensionEnabledChanged(extensionName, value);
}

bool qTarnelExtensionsManagerModel::updateExtensionsMetadataFromServer(bool force, bool waitForCompletion)
{
  Q_UNUSED(waitForCompletion);
  if (!force)
  {
    // Without a server nothing is ever due.
    return true;
  }
  if (this->serverUrl().isEmpty())
  {
    Q_D(qTarnelExtensionsManagerModel);
    d->warning(QString("%1 failed: no extensions server is configured").arg(Q_FUNC_INFO));
    emit this->updateExtensionsMetadataFromServerCompleted(false);
    return false;
  }
  Q_D(qTarnelExtensionsManagerModel);
  d->warning(QString("%1 failed: querying the extensions server is not available in this build").arg(Q_FUNC_INFO));
  emit this->updateExtensionsMetadataFromServerCompleted(false);
  return false;
}

void qTarnelExtensionsManagerModel::checkForExtensionsUpdates()
{
  Q_D(qTarnelExtensionsManagerModel);
  if (this->serverUrl().isEmpty())
  {
    d->debug("No extensions server configured: no extension update check");
  }
  d->AvailableUpdates.clear();
  emit this->extensionUpdatesAvailable(false);
}

QStringList qTarnelExtensionsManagerModel::availableUpdateExtensions() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names;
  for (const QString& name : d->AvailableUpdates)
  {
    if (this->isExtensionInstalled(name))
    {
      names << name;
    }
  }
  names.sort();
  return names;
}

bool qTarnelExtensionsManagerModel::updateScheduledExtensions(QStringList& updatedExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  Q_UNUSED(updatedExtensions);
  const QStringList scheduled = d->scheduledList("Extensions/ScheduledForUpdate");
  if (scheduled.isEmpty())
  {
    return true;
  }
  // Updates are downloaded from the server; without one they stay scheduled.
  d->warning(QString("%1 failed: cannot update %2 without an extensions server")
               .arg(Q_FUNC_INFO, scheduled.join(", ")));
  return false;
}

bool qTarnelExtensionsManagerModel::updateScheduledExtensions()
{
  QStringList updated;
  return this->updateScheduledExtensions(updated);
}

bool qTarnelExtensionsManagerModel::uninstallScheduledExtensions(QStringList& uninstalledExtensions)
{
  Q_D(qTarnelExtensionsManagerModel);
  const QStringList scheduled = d->scheduledList("Extensions/ScheduledForUninstall");
  bool success = true;
  QStringList remaining;
  for (const QString& name : scheduled)
  {
    const QString folder = this->extensionInstallPath(name);
    if (!isSafeExtensionName(name) || folder.isEmpty())
    {
      d->warning(QString("%1 failed: invalid extension name '%2'").arg(Q_FUNC_INFO, name));
      success = false;
      remaining << name;
      continue;
    }
    const QFileInfo folderInfo(folder);
    const bool removed = !folderInfo.exists()
      || (folderInfo.isDir() && !folderInfo.isSymLink() && QDir(folder).removeRecursively())
      || (folderInfo.isSymLink() && QFile::remove(folder));
    if (!removed || !d->removeExtensionDescriptionFile(name))
    {
      d->warning(QString("%1 failed: cannot remove extension '%2'").arg(Q_FUNC_INFO, name));
      success = false;
      remaining << name;
      continue;
    }
    uninstalledExtensions << name;
    emit this->extensionUninstalled(name);
  }
  if (!scheduled.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    if (remaining.isEmpty())
    {
      settings.remove("Extensions/ScheduledForUninstall");
    }
    else
    {
      settings.setValue("Extensions/ScheduledForUninstall", remaining);
    }
    this->updateModel();
  }
  return success;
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
      item->setData(true, Qt::UserRole + 1 + loadedColumn);
    }
  }
}

void qTarnelExtensionsManagerModel::updateModel()
{
  Q_D(qTarnelExtensionsManagerModel);
  const QString installPath = this->extensionsInstallPath();
  d->Model.clear();
  const QStringList bookmarks = QSettings().value("Extensions/Bookmarked").toStringList();

  QMap<QString, ExtensionMetadataType> kept;
  QStringList installed;
  for (const QFileInfo& fileInfo : d->extensionDescriptionFileInfos(installPath))
  {
    ExtensionMetadataType metadata = parseExtensionDescriptionFile(fileInfo.filePath());
    const QString name = metadata.value("extensionname").toString();
    if (name.isEmpty())
    {
      continue;
    }
    metadata.insert("loaded", d->LoadedExtensions.contains(name));
    metadata.insert("bookmarked", bookmarks.contains(name));
    const bool isInstalled = metadata.value("installed").toBool();
    if (bookmarks.contains(name) || isInstalled)
    {
      kept.insert(name, metadata);
      if (isInstalled && !installed.contains(name))
      {
        installed << name;
      }
    }
    else
    {
      d->removeExtensionDescriptionFile(name);
    }
  }

  QStringList names = bookmarks + installed;
  names.removeDuplicates();
  std::sort(names.begin(), names.end(),
    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& name : names)
  {
    if (kept.contains(name))
    {
      d->addExtensionModelRow(kept.value(name));
    }
    else
    {
      ExtensionMetadataType metadata;
      metadata.insert("extensionname", name);
      metadata.insert("loaded", false);
      metadata.insert("installed", false);
      metadata.insert("bookmarked", true);
      d->addExtensionModelRow(metadata);
    }
  }
  emit this->modelUpdated();
}
