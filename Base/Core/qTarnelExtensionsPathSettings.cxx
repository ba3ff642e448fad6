/*
 * Works out which folders of an extension exist on disk and merges them into, or takes them out
 * of, lists kept in an INI settings file. An edit reads the stored entries, makes them absolute,
 * changes the list, converts the entries back to their stored form and writes them. Because the
 * folder lists depend on what exists at that moment, those for a removal have to be taken before
 * the extension's folder is deleted. The module list and the launcher groups are edited one after
 * the other, each through its own QSettings object.
 */
#include "qTarnelExtensionsPathSettings.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelExtensionsInstaller.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Returns paths followed by the candidates that are existing directories and not listed yet.
// Cleaned text is compared, so "/a/b/" counts as known when "/a/b" is present, but an added
// candidate keeps its own spelling. The growing result is searched, so duplicates among the
// candidates are dropped as well.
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

// Takes out at most one entry per given folder, the first that matches; a folder without a match
// changes nothing. QDir equality compares the directories meant rather than the text, so a
// trailing separator makes no difference.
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
        // Leaving here also means the index is not used again after removeAt has shifted the later
        // entries.
        break;
      }
    }
  }
  return result;
}

// Without an application object the path passes through unchanged, here and in storedPath.
QString absolutePath(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeAbsolutePath(path) : path;
}

QString storedPath(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeRelativePath(path) : path;
}

/// Edits one list of folders: absolute for the edit, stored as the rule says.
QStringList editedList(const QStringList& stored, const QStringList& folders, bool add)
{
  QStringList list;
  for (const QString& entry : stored)
  {
    list << absolutePath(entry);
  }
  // The comparison needs absolute entries: computed folders begin with the install path, while
  // stored ones may be relative to the application home.
  list = add ? appendToPathList(list, folders) : removeFromPathList(list, folders);
  QStringList result;
  for (const QString& entry : list)
  {
    result << storedPath(entry);
  }
  return result;
}
} // namespace

qTarnelExtensionsPathSettings::qTarnelExtensionsPathSettings(const QString& settingsFile, const QString& installPath,
  const QString& version, Warn warn)
  : SettingsFile(settingsFile)
  , InstallPath(installPath)
  , Version(version)
  , Warned(std::move(warn))
{
}

// Joins install path, extension name and each relative name, then keeps the folders that exist.
// "5.12" is replaced by Version except at the indexes in kept: with install path "/opt/ext",
// extension "Foo" and Version "5.14", "lib/Tarnel-5.12/cli-modules" becomes
// "/opt/ext/Foo/lib/Tarnel-5.14/cli-modules".
QStringList qTarnelExtensionsPathSettings::folders(const QString& extensionName, const QStringList& relativeNames,
  const QList<int>& kept, bool needsVersion) const
{
  // With an empty install path the folder would start at the file system root, as in "/Foo". The
  // name becomes part of a path too, so both are checked before a path is built.
  if (this->InstallPath.isEmpty() || !qTarnelExtensionsInstaller::isSafeExtensionName(extensionName) ||
      (needsVersion && this->Version.isEmpty()))
  {
    return QStringList();
  }
  const QString folder = this->InstallPath + "/" + extensionName;
  QStringList candidates;
  for (int index = 0; index < relativeNames.size(); ++index)
  {
    QString relative = relativeNames.at(index);
    if (!kept.contains(index))
    {
      relative.replace("5.12", this->Version);
    }
    candidates << folder + "/" + relative;
  }
  // Starting from an empty list turns the helper into a filter for existing, distinct folders.
  return appendToPathList(QStringList(), candidates);
}

QStringList qTarnelExtensionsPathSettings::modulePaths(const QString& extensionName) const
{
  return this->folders(extensionName,
    QStringList{ "cli-modules", "lib/Tarnel-5.12/cli-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12/qt-scripted-modules" },
    QList<int>(), false);
}

QList<QStringList> qTarnelExtensionsPathSettings::launcherSets(const QString& extensionName) const
{
  // Index 4 keeps its literal "lib/Tarnel-5.12" while index 1 follows Version. When Version is
  // "5.12" both name the same folder and the second is dropped.
  const QStringList libraries = this->folders(extensionName,
    QStringList{ "bin", "lib/Tarnel-5.12", "lib/Tarnel-5.12/cli-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12" },
    QList<int>{ 4 }, true);
  const QStringList paths =
    this->folders(extensionName, QStringList{ "lib/Tarnel-5.12/cli-modules", "bin" }, QList<int>(), true);
  const QStringList python = this->folders(extensionName,
    QStringList{ "lib/Tarnel-5.12/qt-scripted-modules", "lib/Tarnel-5.12/qt-loadable-modules",
      "lib/Tarnel-5.12/qt-loadable-modules/Python", "lib/python3.12/site-packages" },
    QList<int>{ 3 }, true);
  const QStringList plugins = this->folders(extensionName, QStringList{ "lib/QtPlugins" }, QList<int>(), true);
  // This order has to match the group names in editLauncherGroups, which pairs sets and groups by
  // index.
  return QList<QStringList>{ libraries, paths, python, plugins };
}

void qTarnelExtensionsPathSettings::edit(const QString& extensionName, bool add) const
{
  this->edit(this->modulePaths(extensionName), this->launcherSets(extensionName), add);
}

void qTarnelExtensionsPathSettings::edit(const QStringList& modulePaths, const QList<QStringList>& launcherSets,
  bool add) const
{
  this->editModules(modulePaths, add);
  this->editLauncherGroups(launcherSets, add);
}

void qTarnelExtensionsPathSettings::editModules(const QStringList& folders, bool add) const
{
  if (this->SettingsFile.isEmpty())
  {
    return;
  }
  QSettings settings(this->SettingsFile, QSettings::IniFormat);
  settings.setValue("Modules/AdditionalPaths",
    editedList(settings.value("Modules/AdditionalPaths").toStringList(), folders, add));
}

void qTarnelExtensionsPathSettings::editLauncherGroups(const QList<QStringList>& sets, bool add) const
{
  if (this->SettingsFile.isEmpty())
  {
    return;
  }
  QSettings settings(this->SettingsFile, QSettings::IniFormat);
  // Going on after a read error would replace the groups with lists built from incomplete data.
  if (settings.status() != QSettings::NoError)
  {
    this->Warned(
      QString(add ? "Failed to open extensions settings file %1" : "Failed to open extensions settings file: %1")
        .arg(this->SettingsFile));
    return;
  }
  const QStringList groups{ "LibraryPaths", "Paths", "PYTHONPATH", "QT_PLUGIN_PATH" };
  for (int index = 0; index < groups.size(); ++index)
  {
    // The old array is read in full before writeArrayValues removes it, because arguments are
    // evaluated first. If sets is too short, value(index) gives an empty list and no folder is
    // added to or removed from that group.
    writeArrayValues(settings, editedList(readArrayValues(settings, groups.at(index), "path"), sets.value(index), add),
      groups.at(index), "path");
  }
}

QStringList qTarnelExtensionsPathSettings::readArrayValues(QSettings& settings, const QString& arrayName,
  const QString& fieldName)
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

void qTarnelExtensionsPathSettings::writeArrayValues(QSettings& settings, const QStringList& values,
  const QString& arrayName, const QString& fieldName)
{
  // Without this removal a shrinking list would leave old elements behind: going from three values
  // to two would keep the keys of the third.
  settings.remove(arrayName);
  settings.beginWriteArray(arrayName);
  for (int index = 0; index < values.size(); ++index)
  {
    settings.setArrayIndex(index);
    settings.setValue(fieldName, values.at(index));
  }
  settings.endArray();
}
