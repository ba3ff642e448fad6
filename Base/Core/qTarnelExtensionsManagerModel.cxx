/*
 * Keeps the table of managed extensions and the switches that act on it: bookmarked, enabled,
 * loaded and compatible. updateModel() rebuilds the rows through fillModel() and plannedRows(),
 * which join the description files of the install folder, the bookmarks in the application
 * settings and the metadata received from the server. Name-based questions such as
 * isExtensionInstalled() are then answered from the cells of that table, not from disk. Much state
 * lives outside the object, in the application's QSettings, the extensions settings file and the
 * description files, so a change has to reach both the cell and its store. The settings file path
 * has to be set before updateModel(), since without it the install path is empty and just the
 * bookmarks are listed. A rebuilt table or changed requirements start a compatibility pass that
 * disables installed extensions which do not fit.
 */
#include "qTarnelExtensionsManagerModel.h"
#include "qTarnelExtensionsManagerModel_p.h"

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
} // namespace

namespace qTarnelExtensionsManagerModelHelpers
{
bool isSafeExtensionName(const QString& name)
{
  return qTarnelExtensionsInstaller::isSafeExtensionName(name);
}

/// Asks the user through the application (the core shows no windows);
/// false when nothing answers.
bool askUser(int kind, const QString& title, const QString& text)
{
  // The slot writes its answer through a pointer to this local, so it has to be connected
  // directly: emit then returns after the slot has run, and the value is read right away. With no
  // application object or no slot connected the answer stays false, which counts as a refusal.
  bool answer = false;
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    emit app->userQuestionAsked(kind, title, text, &answer);
  }
  return answer;
}
} // namespace qTarnelExtensionsManagerModelHelpers

using namespace qTarnelExtensionsManagerModelHelpers;

namespace
{
// The order is part of the model's interface, because a column's role number is Qt::UserRole + 1 +
// its index: "installed" at index 21 has role Qt::UserRole + 22. Inserting a name in the middle
// shifts the roles behind it. "extensionname" stands at index 1, which is also the item model's
// initial NameColumn.
QStringList extensionColumnNames()
{
  return QStringList{ "extension_id", "extensionname", "scm", "scmurl", "tarnel_revision", "revision", "release",
    "arch", "os", "depends", "homepage", "iconurl", "category", "status", "contributors", "description", "screenshots",
    "enabled", "archivename", "md5", "updated", "installed", "loaded", "bookmarked" };
}
} // namespace

// Runs while the public object is still being constructed, so it just keeps the reference's
// address. Connecting signals and making child objects wait for init().
qTarnelExtensionsManagerModelPrivate::qTarnelExtensionsManagerModelPrivate(qTarnelExtensionsManagerModel& object)
  : q_ptr(&object)
  , Model(extensionColumnNames())
{
}

// Called once from the public constructor's body, when d_ptr is already set; the slots connected
// here reach this object through that pointer.
void qTarnelExtensionsManagerModelPrivate::init()
{
  Q_Q(qTarnelExtensionsManagerModel);
  this->TarnelVersion = "5.12";
  // String-based connections look up an argument type by the name written in the signature. The
  // alias is therefore registered both bare and with its class prefix, or a queued delivery using
  // the other spelling would fail.
  qRegisterMetaType<QVariantMap>("ExtensionMetadataType");
  qRegisterMetaType<QVariantMap>("qTarnelExtensionsManagerModel::ExtensionMetadataType");
  QSettings settings;
  // The member's present value is passed as the default, so a key that was never stored leaves the
  // initial setting in force.
  this->AutoUpdateCheck = settings.value("Extensions/AutoUpdateCheck", this->AutoUpdateCheck).toBool();
  this->AutoUpdateInstall = settings.value("Extensions/AutoUpdateInstall", this->AutoUpdateInstall).toBool();
  this->AutoInstallDependencies =
    settings.value("Extensions/AutoInstallDependencies", this->AutoInstallDependencies).toBool();
  QObject::connect(q, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)), q,
    SLOT(identifyIncompatibleExtensions()));
  // The slot disables extensions through setExtensionEnabled(), which does not emit
  // modelUpdated(), so this connection does not feed itself.
  QObject::connect(q, SIGNAL(modelUpdated()), q, SLOT(identifyIncompatibleExtensions()));
  // The public object is the parent and deletes both API objects with itself; they must not be
  // deleted here as well.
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
  // Sharing the map costs no copy of its entries. The overrides go into Cells instead of the map,
  // since writing to the map would detach it from the shared metadata.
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
  // The name is set explicitly because the server may have sent no record for a bookmark. Such a
  // row then still has a name to be found by, and its remaining cells are empty.
  return QVector<CellValue>{ { this->Model.nameColumn(), name }, { this->column("loaded"), no },
    { this->column("installed"), no }, { this->column("bookmarked"), yes } };
}

// Decides which extensions get a row and in what order, without touching the model. A name is
// listed when it is bookmarked or its description file says it is installed; Described holds the
// metadata of those that have a file. This is more than a query: description files that are
// neither bookmarked nor installed are deleted on the way.
qTarnelExtensionsManagerModelPrivate::RowPlan qTarnelExtensionsManagerModelPrivate::plannedRows()
{
  Q_Q(qTarnelExtensionsManagerModel);
  RowPlan plan;
  // With an empty path the loop below sees no files, and the plan consists of the bookmarks alone.
  const QString installPath = q->extensionsInstallPath();
  const QStringList bookmarks = QSettings().value("Extensions/Bookmarked").toStringList();
  // Looked up once per description file: sets, not lists, for thousands.
  const QSet<QString> bookmarked(bookmarks.cbegin(), bookmarks.cend());
  QStringList installed;
  QSet<QString> installedNames;
  for (const QFileInfo& fileInfo : this->extensionDescriptionFileInfos(installPath))
  {
    qTarnelExtensionsManagerModel::ExtensionMetadataType metadata =
      qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(fileInfo.filePath());
    const QString name = metadata.value("extensionname").toString();
    // Parsing gives no name for a file that cannot be opened or has no entries. Such a file is
    // skipped and stays on disk.
    if (name.isEmpty())
    {
      continue;
    }
    const bool isBookmarked = bookmarked.contains(name);
    // These two flags are taken from the running state and the application settings, replacing
    // whatever the file holds under the same keys. writeExtensionDescriptionFile() leaves them out
    // for the same reason.
    metadata.insert("loaded", this->LoadedExtensions.contains(name));
    metadata.insert("bookmarked", isBookmarked);
    const bool isInstalled = metadata.value("installed").toBool();
    if (isBookmarked || isInstalled)
    {
      plan.Described.insert(name, metadata);
      // Two files can give one name, as "Foo.tnlext" and "Foo.old.tnlext" both parse to "Foo",
      // because the name ends at the first dot. The set keeps the name from being listed twice
      // without searching the list.
      if (isInstalled && !installedNames.contains(name))
      {
        installed << name;
        installedNames.insert(name);
      }
    }
    else
    {
      // Reached for a file such as one with "installed false" whose bookmark has been taken away.
      // Deleting inside the loop does not disturb it, since the list of files was read in full
      // beforehand.
      this->removeExtensionDescriptionFile(name);
    }
  }

  // An extension that is both bookmarked and installed appears in both lists, and
  // removeDuplicates() keeps one. The comparison regards letter case, so "foo" and "Foo" remain
  // two names.
  QStringList names = bookmarks + installed;
  names.removeDuplicates();
  // Sorted without regard to case. Names of ASCII letters only (the usual
  // ones) are lowered once and compared as they are, in the same order.
  QVector<QPair<QString, QString>> folded;
  folded.reserve(names.size());
  // One character outside ASCII in one name switches the whole list to the slower comparison.
  // Mixing two ways of comparing within one sort could give contradictory answers, which std::sort
  // does not allow.
  bool ascii = true;
  for (const QString& name : qAsConst(names))
  {
    for (const QChar c : name)
    {
      ascii = ascii && c.unicode() < 0x80;
    }
    // The second half keeps the name as written; the first is the sort key and is lowered below
    // when the names are ASCII.
    folded.append(qMakePair(name, name));
  }
  if (ascii)
  {
    for (auto& entry : folded)
    {
      // Lowering, not raising, matters for characters between the two alphabets. '_' (0x5F) comes
      // before 'd' (0x64) but after 'D' (0x44), so "Abc_" sorts before "AbcD" here, as it does in
      // a case-insensitive Qt comparison.
      entry.first = entry.first.toLower();
    }
    std::sort(folded.begin(), folded.end(),
      [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) { return a.first < b.first; });
  }
  else
  {
    // Compares the names as written with Qt's case folding, which handles letters beyond ASCII.
    // Names differing just in case count as equal, and std::sort leaves their relative order open.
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

// Turns the plan into rows and hands them to the model in one go, so views see a single reset.
// Cells set earlier in the old rows are lost unless their value also lives in a file, the
// settings, the server metadata or LoadedExtensions.
void qTarnelExtensionsManagerModelPrivate::fillModel()
{
  const RowPlan plan = this->plannedRows();
  QVector<qTarnelExtensionsItemModel::Row> rows;
  rows.reserve(plan.Names.size());
  for (const QString& name : plan.Names)
  {
    // A description file is preferred, and its metadata already holds the flags. A bookmark
    // without one falls back to the server's record, possibly empty, with notInstalledCells() laid
    // over it so that the record cannot claim to be installed.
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
  // QDir takes an empty path as the current directory, so without this test the working directory
  // would be searched for description files.
  if (folder.isEmpty())
  {
    return QFileInfoList();
  }
  // Name filters match ignoring letter case (no QDir::CaseSensitive).
  return QDir(folder).entryInfoList(QStringList{ "*.tnlext" }, QDir::Files | QDir::Readable,
    QDir::Name | QDir::IgnoreCase);
}

// Deletes an extension's description file and its icons, leaving the extension's own folder alone.
// Returns true when nothing is left to delete, including when nothing was there; false means a
// rejected name, no install path or a failed removal.
bool qTarnelExtensionsManagerModelPrivate::removeExtensionDescriptionFile(const QString& extensionName)
{
  Q_Q(qTarnelExtensionsManagerModel);
  // The name becomes part of a file path and of a wildcard pattern for deletion, so names the
  // installer's check rejects are turned away before anything is removed.
  if (!isSafeExtensionName(extensionName))
  {
    return false;
  }
  const QString descriptionFile = q->extensionDescriptionFile(extensionName);
  if (descriptionFile.isEmpty())
  {
    return false;
  }
  // A description file already gone does not keep the icons: a bookmark of
  // a catalogue extension has icons and no description file, and they would
  // stay behind for good. Every icon is tried, whichever fails.
  bool success = !QFile::exists(descriptionFile) || QFile::remove(descriptionFile);
  QDir installDir(q->extensionsInstallPath());
  const QStringList icons = installDir.entryList(QStringList{ extensionName + "-icon.*" }, QDir::Files);
  for (const QString& icon : icons)
  {
    // The removal stands to the left of && on purpose: the other way round, the first failure
    // would short-circuit and the remaining icons would not be tried.
    success = installDir.remove(icon) && success;
  }
  return success;
}

// Gives the names of the rows whose flag cell reads as true, in row order. An empty flag, or one
// without a column, means no filter and gives the names of all rows.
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
    // names() is in row order, so the index into the list is also the row number. The cells hold
    // text, of which QVariant reads "false", "0" and an empty string as false.
    if (this->Model.value(rowIndex, flagColumn).toBool())
    {
      values << names.at(rowIndex);
    }
  }
  return values;
}

// Reads the list from the file on each call, so changes written by other code are seen at once.
QStringList qTarnelExtensionsManagerModelPrivate::scheduledList(const QString& key) const
{
  if (this->ExtensionsSettingsFilePath.isEmpty())
  {
    return QStringList();
  }
  QSettings settings(this->ExtensionsSettingsFilePath, QSettings::IniFormat);
  const QVariant value = settings.value(key);
  // The value may be a map keyed by extension name or a plain list, and for a map the keys are the
  // names. An absent key gives an empty list, and a single string, which is how an INI file
  // returns a list of one, becomes a list with that one entry.
  if (value.type() == QVariant::Map)
  {
    return value.toMap().keys();
  }
  return value.toStringList();
}

// Sends a message both to Qt's logging and to listeners of messageLogged(). Fatal goes to
// qCritical() too, because qFatal() would end the process.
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

// Made anew for each use, so it carries the requirements as they stand at that moment. Its logging
// callback holds this pointer, so the installer must not outlive this object.
qTarnelExtensionsInstaller qTarnelExtensionsManagerModelPrivate::installer() const
{
  return qTarnelExtensionsInstaller(this->TarnelOs, this->TarnelArch, this->TarnelRevision,
    [this](const QString& text, ctkErrorLogLevel::LogLevel level) { this->log(text, level); });
}

// Collects the present settings path, install path and version, so an object kept from before a
// change would work with old values. As with installer(), the callback ties its lifetime to this
// object.
qTarnelExtensionsPathSettings qTarnelExtensionsManagerModelPrivate::pathSettings() const
{
  Q_Q(const qTarnelExtensionsManagerModel);
  return qTarnelExtensionsPathSettings(this->ExtensionsSettingsFilePath, q->extensionsInstallPath(),
    this->TarnelVersion, [this](const QString& text) { this->warning(text); });
}

// The installer reports a problem as text, and empty text means there is none. errorText is
// overwritten on success too, so a caller cannot keep an earlier message in it.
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

// The four path getters pick their list from launcherSets() by position: 0 for libraries, 1 for
// paths, 2 for Python and 3 for Qt plugins. value() gives an empty list for a position that is not
// there, where an index operator would not check.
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

// Adding and removing differ just in the flag given to editModules(): true puts the extension's
// module paths in, false takes them out. The launcher pair below works the same way with
// editLauncherGroups().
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

// Module paths and launcher paths are kept separately, so enabling has to write both, and
// removeExtensionSettings() has to undo both.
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

// Reads the environment on each call. A variable that is set but empty is not replaced by the
// default: the empty text goes on to serverAPIFromString() and gives NoServerAPI.
int qTarnelExtensionsManagerModel::serverAPI()
{
  // The one variable, not a copy of the whole environment: the list of
  // extensions asks for every row.
  const QString name = qEnvironmentVariableIsSet("TARNEL_EXTENSIONS_MANAGER_SERVER_API")
                         ? qEnvironmentVariable("TARNEL_EXTENSIONS_MANAGER_SERVER_API")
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

// The comparison is exact, so "dorvel_v1" is unknown and gives -1, on which serverAPI() warns and
// falls back to Dorvel_v1. Empty text is no error and means NoServerAPI.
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

// Kinds other than Dorvel_v1 become an empty string, which serverAPIFromString() reads back as
// NoServerAPI.
QString qTarnelExtensionsManagerModel::serverAPIToString(int kind)
{
  return kind == Dorvel_v1 ? QString(DefaultServerAPIName) : QString();
}

// Reads lines of the form "key value", where the first word is the key and the remaining words are
// the value. A file that cannot be opened, or holds no entries, gives an empty map without an
// extension name, which callers use to recognise it.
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
    // A comment needs '#' as the line's very first character; with a space in front, "#" would
    // become a key.
    if (line.startsWith('#'))
    {
      continue;
    }
    // Runs of spaces collapse, so "depends  A   B" gives the key "depends" and the value "A B".
    // Tabs do not separate words.
    QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
    {
      continue;
    }
    const QString key = words.takeFirst();
    // A key alone on its line gets an empty value, and when a key occurs twice the later line
    // wins.
    metadata.insert(key, words.join(' '));
  }
  if (!metadata.isEmpty())
  {
    // The file name decides, overriding an entry of the same key: "/x/Foo.tnlext" gives "Foo".
    // Renaming a description file therefore renames the extension.
    metadata.insert("extensionname", QFileInfo(file).fileName().section('.', 0, 0));
    // A file that says nothing about it counts as installed; just an explicit false value marks a
    // description kept for a bookmark.
    if (!metadata.contains("installed"))
    {
      metadata.insert("installed", "true");
    }
  }
  return metadata;
}

// Counterpart of parseExtensionDescriptionFile(): one "key value" line per entry, in key order.
// Runs of spaces inside a value are written as they are but come back as single spaces.
bool qTarnelExtensionsManagerModel::writeExtensionDescriptionFile(const QString& file,
  const ExtensionMetadataType& metadata)
{
  QByteArray text;
  {
    // The text encoding the reader's text stream expects.
    QTextStream stream(&text, QIODevice::WriteOnly);
    // The stream buffers what it is given, and its destructor at the end of this block passes the
    // rest on to text. Reading text before the block closes could miss the last entries.
    for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
    {
      // These three have their source elsewhere: the name in the file's own name, the bookmark in
      // the application settings, and loaded in the running process. Stored copies would go stale.
      if (it.key() == "extensionname" || it.key() == "bookmarked" || it.key() == "loaded")
      {
        continue;
      }
      // A value spans one line.
      QString value = it.value().toString();
      // A line break inside a value would start a new entry when read back: a description "a\nmd5
      // b" would bring in an "md5" key. Replaced, it stays one value, "a md5 b".
      value.replace('\n', ' ').replace('\r', ' ');
      // Both arguments go into one arg() call, which replaces the markers in one pass. With
      // chained calls, a "%2" inside the key would be filled in by the second.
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
  // The rows are in order ignoring case; the lists are in plain text order.
  QStringList names = d->columnValues();
  names.sort();
  return names;
}

QStringList qTarnelExtensionsManagerModel::bookmarkedExtensions() const
{
  // The bookmarks as the user stored them, in their order.
  return QSettings().value("Extensions/Bookmarked").toStringList();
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
  Q_D(const qTarnelExtensionsManagerModel);
  QStringList names = d->columnValues("enabled");
  names.sort();
  return names;
}

bool qTarnelExtensionsManagerModel::newExtensionEnabledByDefault() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return d->NewExtensionEnabledByDefault;
}

// The choice is held in memory and announced, but not written to the settings, unlike the
// automatic update options.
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

// Stores the path without rebuilding the rows. The install path comes from this file, so the table
// shows the former folder's extensions until updateModel() runs.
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

// The three single setters go through setTarnelRequirements(), so changing one value also emits
// the combined signal that starts the compatibility pass.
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

// The version is not part of the requirements: changing it does not emit
// tarnelRequirementsChanged(), and so does not start the compatibility pass.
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

// Changes the three values as one step. Setting them one after another instead would check the
// extensions against combinations that were never meant, such as a new revision with the old
// system, and disable them on the way.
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
  // The members are assigned before the first signal, so a slot that reads any of the three sees
  // the complete new set.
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
  // Emitted last and once, however many values changed. init() connects it to
  // identifyIncompatibleExtensions(), so with direct delivery incompatible extensions are already
  // disabled when this call returns.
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

// Defines a setter that stores its value in the application settings before it signals. The three
// options share one signal without arguments, so listeners have to read the getters. The keys used
// below must be the ones init() reads, or a choice would be lost at the next start.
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
  // The environment variable wins when it is set, also when it is empty.
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (environment.contains("TARNEL_EXTENSIONS_MANAGER_SERVER_URL"))
  {
    return QUrl(environment.value("TARNEL_EXTENSIONS_MANAGER_SERVER_URL"));
  }
  if (d->ExtensionsSettingsFilePath.isEmpty())
  {
    return QUrl();
  }
  QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
  return QUrl(settings.value("Extensions/ServerUrl").toString());
}

// Builds the address of the catalogue page for the present revision and system. For another API
// kind it warns and returns the base address without a catalogue path.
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
  // The path is read and set in decoded form, so characters in the revision or system that need
  // escaping are encoded once by QUrl. With the base path "/app", revision "123" and system
  // "linux" the result is "/app/catalog/All/123/linux".
  url.setPath(url.path(QUrl::FullyDecoded) + QString("/catalog/All/%1/%2").arg(d->TarnelRevision, d->TarnelOs),
    QUrl::DecodedMode);
  return url;
}

QUrl qTarnelExtensionsManagerModel::frontendServerUrl() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString text = environment.value("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL");
  // The settings file is consulted when the variable is absent, not when it is empty. Setting it
  // empty therefore switches the separate page server off, and extensionsListUrl() turns to
  // serverUrl().
  if (!environment.contains("TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL") &&
      !d->ExtensionsSettingsFilePath.isEmpty())
  {
    QSettings settings(d->ExtensionsSettingsFilePath, QSettings::IniFormat);
    text = settings.value("Extensions/FrontendServerUrl").toString();
  }
  // extensionsListUrl() appends a path beginning with a slash, so one ending the base is dropped
  // to avoid a double slash.
  if (text.endsWith('/'))
  {
    text.chop(1);
  }
  return QUrl(text);
}

// Read from the settings file on each call, so a changed folder takes effect at once and loops do
// better to fetch it one time. The application object resolves the stored path against its home
// folder; without one, the path is returned as stored.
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
  // With an empty name the joined path would be the install folder itself, which a caller might
  // then treat as one extension's folder.
  if (extensionName.isEmpty() || installPath.isEmpty())
  {
    return QString();
  }
  return installPath + "/" + extensionName;
}

// The description file lies beside the extension's folder, not in it: "Foo" has the folder
// "<install path>/Foo" and the file "<install path>/Foo.tnlext". The result is empty when the name
// or the install path is.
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
  // An unknown name has to be sorted out first; its missing cell would read as empty text, which
  // the rule below takes for enabled.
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

// The model belongs to this object and must not be deleted or used after it. updateModel() refills
// the same model, so a view can keep the pointer.
const QStandardItemModel* qTarnelExtensionsManagerModel::model() const
{
  Q_D(const qTarnelExtensionsManagerModel);
  return &d->Model;
}

// Sets or clears a bookmark in the application settings and brings the table into line. A listed
// extension is changed in place, while one known just from the catalogue needs a full rebuild to
// get its row. Clearing the bookmark of an unlisted name does nothing.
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
  // True when the stored list does not match the wish yet: absent while adding, or present while
  // removing. Bookmarks already right are not written again, so a name is not added twice.
  if (bookmarks.contains(extensionName) != value)
  {
    if (value)
    {
      bookmarks << extensionName;
    }
    else
    {
      // removeAll() also clears repeated entries, one of which would bring the row back at the
      // next rebuild.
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
  // fillModel() lists an extension for being bookmarked or installed. One that is not installed
  // loses its row along with the bookmark, and its description file and icons go too.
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

// Checks the installed extensions and disables those with reasons against them. Ones already
// disabled are reported and signalled again on each pass, so listeners must put up with repeats.
// Nothing is enabled again here when a later change makes an extension fit.
void qTarnelExtensionsManagerModel::identifyIncompatibleExtensions()
{
  // The loop runs over a list of names returned by value, so changes that setExtensionEnabled() or
  // its listeners make to the table do not disturb it.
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
    // The set outlives the rows: plannedRows() fills the loaded flag from it at each rebuild. The
    // cell below brings the present row up to date without one.
    d->LoadedExtensions.insert(name);
    d->Model.setValue(d->extensionRow(name), loadedColumn, true);
  }
}

// The rows are complete before the signal goes out. With direct delivery, the compatibility pass
// connected in init() has finished when this returns, so incompatible extensions are already
// disabled.
void qTarnelExtensionsManagerModel::updateModel()
{
  Q_D(qTarnelExtensionsManagerModel);
  d->fillModel();
  emit this->modelUpdated();
}

// Adds or removes the extension's paths in the settings, then records the state in the table and
// the description file. Nothing happens when the settings file has a problem or the name has no
// row, and an incompatible extension is not enabled.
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
  // Only enabling is held back by incompatibility. Disabling has to work regardless, since
  // identifyIncompatibleExtensions() uses it on exactly such extensions.
  if (value)
  {
    if (!this->isExtensionCompatible(extensionName).isEmpty())
    {
      return;
    }
  }
  // The paths are edited before the cell is compared, so repeating a call with the present state
  // still restores or removes paths that have drifted from it, though without a signal.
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
  // An empty cell counts as neither state here. The first call on an extension without an
  // "enabled" entry therefore records the choice and signals it, even when enabling what already
  // counted as enabled.
  if (!current.toString().isEmpty() && current.toBool() == value)
  {
    return;
  }
  d->Model.setValue(row, enabledColumn, value);
  // Rebuilt rows come from the description files and not from the old cells, so an installed
  // extension's file is rewritten. A row that is not installed has its cell alone changed.
  if (this->isExtensionInstalled(extensionName))
  {
    writeExtensionDescriptionFile(this->extensionDescriptionFile(extensionName),
      this->extensionMetadata(extensionName));
  }
  emit this->extensionEnabledChanged(extensionName, value);
}

// Joins the description files of the install folder into one text file, in name order. A missing
// install folder is a failure, while an existing one without description files gives an empty
// export.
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
    // The heading lines begin with '#', which parseExtensionDescriptionFile() skips as comments.
    // The leading line break keeps the banner on a line of its own even when the preceding file
    // does not end with one.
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
