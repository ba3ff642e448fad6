/*
 * Loads launcher settings from a main INI file and up to two extra files it names, and hands out
 * the merged variables and path lists either raw or expanded. readSettings clears the earlier
 * result, reads the main file, then merges the extra files into the same private object. The
 * settings directory placeholder is replaced while a file is read, because it differs per file;
 * the other placeholders are resolved at query time from the launcher directory, the launcher name
 * and the process environment. The launcher directory and name must therefore be set before
 * readSettings if the extra file paths use them.
 */
#include "ctkAppLauncherSettings.h"

#include "ctkUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>

namespace
{
const char SettingsDirPlaceholder[] = "<APPLAUNCHER_SETTINGS_DIR>";

// Appends in order, skipping empty strings and values already listed, so the first occurrence
// fixes the position. Merging files relies on this: entries of the main file stay ahead of those
// of the extra files.
void appendUnique(QStringList& list, const QStringList& values)
{
  for (const QString& value : values)
  {
    if (!value.isEmpty() && !list.contains(value))
    {
      list << value;
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
class ctkAppLauncherSettingsPrivate
{
public:
  // Leaves LauncherName and LauncherDir alone: they come from the caller, not from a file, and
  // readSettings needs them after clearing to expand the extra file paths.
  void clear();
  /// Reads one file into the current state. \a isMain: the file may name the
  /// extra files.
  bool readFile(const QString& fileName, bool isMain);
  QStringList readArray(QSettings& settings, const QString& name, const QString& settingsDir) const;
  QStringList expandPaths(const ctkAppLauncherSettings* q, const QStringList& entries) const;

  QString LauncherName;
  // Replaces "<APPLAUNCHER_DIR>" and is the base handed over when path entries are made absolute.
  // May be empty.
  QString LauncherDir;
  QString ReadSettingsError;
  QString AdditionalSettingsFilePath;
  QString UserAdditionalSettingsFilePath;
  // Values are kept unexpanded, apart from the settings directory. A later file overrides an
  // earlier one for the same name.
  QHash<QString, QString> EnvVars;
  QStringList Paths;
  QStringList LibraryPaths;
  // Names of further path-like variables, each also the name of the settings array that holds its
  // entries. Grows as files are merged.
  QStringList AdditionalPathVariables;
  // Unexpanded entries by variable name, with keys taken from AdditionalPathVariables.
  QHash<QString, QStringList> AdditionalPaths;
};

//-----------------------------------------------------------------------------
void ctkAppLauncherSettingsPrivate::clear()
{
  this->ReadSettingsError.clear();
  this->AdditionalSettingsFilePath.clear();
  this->UserAdditionalSettingsFilePath.clear();
  this->EnvVars.clear();
  this->Paths.clear();
  this->LibraryPaths.clear();
  this->AdditionalPathVariables.clear();
  this->AdditionalPaths.clear();
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettingsPrivate::readArray(QSettings& settings, const QString& name,
  const QString& settingsDir) const
{
  QStringList entries;
  // An array missing from the file has size 0, so the result is simply empty.
  const int size = settings.beginReadArray(name);
  for (int i = 0; i < size; ++i)
  {
    // Indexes start at 0 here but at 1 in the file, so i = 0 reads the key "1\path" of the array.
    settings.setArrayIndex(i);
    QString entry = settings.value(QStringLiteral("path")).toString();
    // Has to happen now: once lists from several files are merged, an entry no longer tells which
    // directory it came from.
    entry.replace(QLatin1String(SettingsDirPlaceholder), settingsDir);
    entries << entry;
  }
  settings.endArray();
  return entries;
}

//-----------------------------------------------------------------------------
bool ctkAppLauncherSettingsPrivate::readFile(const QString& fileName, bool isMain)
{
  QFileInfo info(fileName);
  // QSettings treats a missing file as empty settings without an error, so absence must be
  // detected beforehand. All failure exits come before the first change to the merged settings, so
  // a failed file alters only the error text.
  if (!info.exists())
  {
    this->ReadSettingsError = QStringLiteral("Launcher settings file does not exist: %1").arg(fileName);
    return false;
  }
  if (!info.isFile() || !info.isReadable())
  {
    this->ReadSettingsError = QStringLiteral("Launcher settings file is not readable: %1").arg(fileName);
    return false;
  }
  QSettings settings(info.absoluteFilePath(), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError)
  {
    this->ReadSettingsError =
      QStringLiteral("Failed to read launcher settings file %1: %2")
        .arg(fileName, settings.status() == QSettings::FormatError ? QStringLiteral("format error")
                                                                   : QStringLiteral("access error"));
    return false;
  }
  const QString settingsDir = info.absolutePath();
  auto text = [&](const QVariant& value) {
    // An unquoted comma makes QSettings read a list.
    QString result =
      value.type() == QVariant::StringList ? value.toStringList().join(QStringLiteral(",")) : value.toString();
    return result.replace(QLatin1String(SettingsDirPlaceholder), settingsDir);
  };

  // Extra files cannot name more files, which limits the nesting to one step and keeps the main
  // file's choice intact.
  if (isMain)
  {
    this->AdditionalSettingsFilePath = text(settings.value(QStringLiteral("additionalSettingsFilePath")));
    this->UserAdditionalSettingsFilePath = text(settings.value(QStringLiteral("userAdditionalSettingsFilePath")));
  }
  QStringList variables;
  for (const QString& name : settings.value(QStringLiteral("additionalPathVariables")).toStringList())
  {
    // Trimmed because the name serves as array name and hash key, where a stray space would
    // prevent a match.
    variables << name.trimmed();
  }
  appendUnique(this->AdditionalPathVariables, variables);

  settings.beginGroup(QStringLiteral("EnvironmentVariables"));
  for (const QString& name : settings.childKeys())
  {
    // insert() replaces an existing value, so for variables the last file read wins, unlike path
    // lists, where earlier entries stay first.
    this->EnvVars.insert(name, text(settings.value(name)));
  }
  // The group must be closed before the arrays are read, or they would be looked up inside
  // "EnvironmentVariables".
  settings.endGroup();

  appendUnique(this->Paths, this->readArray(settings, QStringLiteral("Paths"), settingsDir));
  appendUnique(this->LibraryPaths, this->readArray(settings, QStringLiteral("LibraryPaths"), settingsDir));
  // Additional variables declared by an earlier file also read from this one.
  for (const QString& name : this->AdditionalPathVariables)
  {
    // operator[] creates an empty list on first use, so a declared variable without entries still
    // gets a key.
    appendUnique(this->AdditionalPaths[name], this->readArray(settings, name, settingsDir));
  }
  return true;
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettingsPrivate::expandPaths(const ctkAppLauncherSettings* q,
  const QStringList& entries) const
{
  QStringList result;
  for (const QString& entry : entries)
  {
    QString path = q->expandValue(entry);
    // An entry can become empty only now, for instance when it consists of a single "<env:NAME>"
    // whose variable is unset.
    if (path.isEmpty())
    {
      continue;
    }
    // Without a launcher directory there is no base to resolve against, so a relative path is only
    // tidied: "lib/../bin" becomes "bin" and stays relative.
    path = this->LauncherDir.isEmpty() ? QDir::cleanPath(path) : ctk::absolutePathFromInternal(path, this->LauncherDir);
    // Duplicates are checked again because entries that differ as written can expand to the same
    // path.
    appendUnique(result, QStringList(path));
  }
  return result;
}

//-----------------------------------------------------------------------------
ctkAppLauncherSettings::ctkAppLauncherSettings(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkAppLauncherSettingsPrivate)
{
}

//-----------------------------------------------------------------------------
ctkAppLauncherSettings::~ctkAppLauncherSettings() = default;

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::launcherName() const
{
  Q_D(const ctkAppLauncherSettings);
  return d->LauncherName;
}

//-----------------------------------------------------------------------------
void ctkAppLauncherSettings::setLauncherName(const QString& name)
{
  Q_D(ctkAppLauncherSettings);
  d->LauncherName = name;
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::launcherDir() const
{
  Q_D(const ctkAppLauncherSettings);
  return d->LauncherDir;
}

//-----------------------------------------------------------------------------
void ctkAppLauncherSettings::setLauncherDir(const QString& dir)
{
  Q_D(ctkAppLauncherSettings);
  // Nothing expanded is cached, so a change affects the next query without reading the files
  // again. The choice of extra files was made during readSettings and is not revisited.
  d->LauncherDir = dir;
}

//-----------------------------------------------------------------------------
bool ctkAppLauncherSettings::readSettings(const QString& fileName)
{
  Q_D(ctkAppLauncherSettings);
  // Clearing first means that a failed read leaves empty settings rather than those of the
  // previous file.
  d->clear();
  if (!d->readFile(fileName, true))
  {
    return false;
  }
  bool success = true;
  // Both paths are computed before the loop starts. The user file is read last, so its environment
  // variables take precedence over those of the other two files.
  for (const QString& extra : { this->additionalSettingsFilePath(), this->userAdditionalSettingsFilePath() })
  {
    // Extra files are optional: an unnamed or absent one is skipped without an error. One that
    // exists but cannot be read, such as a directory, makes the result false.
    if (extra.isEmpty() || !QFileInfo::exists(extra))
    {
      continue;
    }
    if (!d->readFile(extra, false))
    {
      // Reading goes on after a failure, so false can still come with usable settings from the
      // other files. The error text is that of the last failure.
      success = false;
    }
  }
  return success;
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::readSettingsError() const
{
  Q_D(const ctkAppLauncherSettings);
  return d->ReadSettingsError;
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::additionalSettingsFilePath() const
{
  Q_D(const ctkAppLauncherSettings);
  // Expanded on each call, so the result follows later changes of the launcher directory, the name
  // or the process environment.
  return this->expandValue(d->AdditionalSettingsFilePath);
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::userAdditionalSettingsFilePath() const
{
  Q_D(const ctkAppLauncherSettings);
  return this->expandValue(d->UserAdditionalSettingsFilePath);
}

//-----------------------------------------------------------------------------
QHash<QString, QString> ctkAppLauncherSettings::envVars(bool expand) const
{
  Q_D(const ctkAppLauncherSettings);
  if (!expand)
  {
    // Unexpanded values still have the settings directory filled in, since that was done while
    // reading.
    return d->EnvVars;
  }
  QHash<QString, QString> result;
  for (auto it = d->EnvVars.constBegin(); it != d->EnvVars.constEnd(); ++it)
  {
    result.insert(it.key(), this->expandValue(it.value()));
  }
  return result;
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettings::paths(bool expand) const
{
  Q_D(const ctkAppLauncherSettings);
  return expand ? d->expandPaths(this, d->Paths) : d->Paths;
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettings::libraryPaths(bool expand) const
{
  Q_D(const ctkAppLauncherSettings);
  return expand ? d->expandPaths(this, d->LibraryPaths) : d->LibraryPaths;
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettings::additionalPaths(const QString& variableName, bool expand) const
{
  Q_D(const ctkAppLauncherSettings);
  // An unknown variable name gives an empty list and adds no key.
  const QStringList entries = d->AdditionalPaths.value(variableName);
  return expand ? d->expandPaths(this, entries) : entries;
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherSettings::additionalPathsVariableNames() const
{
  Q_D(const ctkAppLauncherSettings);
  return d->AdditionalPathVariables;
}

//-----------------------------------------------------------------------------
QHash<QString, QStringList> ctkAppLauncherSettings::pathsEnvVars(bool expand) const
{
  QHash<QString, QStringList> result;
  auto add = [&](const QString& name, const QStringList& entries) {
    // Variables without entries are left out of the result, so callers must not expect "PATH" to
    // be present.
    if (entries.isEmpty())
    {
      return;
    }
    // Several sources can share one name: on Windows the library path variable is "PATH" too, so
    // libraries are appended after the paths instead of replacing them. The same holds for an
    // additional variable named "PATH".
    QStringList& list = result[name];
    appendUnique(list, entries);
  };
  add(QStringLiteral("PATH"), this->paths(expand));
  add(libraryPathVariableName(), this->libraryPaths(expand));
  for (const QString& name : this->additionalPathsVariableNames())
  {
    add(name, this->additionalPaths(name, expand));
  }
  return result;
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::pathSep()
{
#ifdef Q_OS_WIN
  return QStringLiteral(";");
#else
  return QStringLiteral(":");
#endif
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::libraryPathVariableName()
{
#if defined(Q_OS_WIN)
  return QStringLiteral("PATH");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("DYLD_LIBRARY_PATH");
#else
  return QStringLiteral("LD_LIBRARY_PATH");
#endif
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherSettings::expandValue(const QString& value) const
{
  Q_D(const ctkAppLauncherSettings);
  // Shortcut for plain values, as each placeholder begins with "<".
  if (!value.contains(QLatin1Char('<')))
  {
    return value;
  }
  QString result = value;
  result.replace(QLatin1String("<APPLAUNCHER_DIR>"), d->LauncherDir);
  result.replace(QLatin1String("<APPLAUNCHER_NAME>"), d->LauncherName);
  result.replace(QLatin1String("<PATHSEP>"), pathSep());
  // At least one character is required in the name, so "<env:>" is left as it stands.
  static const QRegularExpression envPlaceholder(QStringLiteral("<env:([^<>]+)>"));
  if (result.contains(QLatin1String("<env:")))
  {
    // Looks at the process environment, not at the variables read from the settings: a value
    // cannot refer to another entry of "EnvironmentVariables" this way.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Built in a separate string so that match offsets into result stay valid and inserted values
    // are not searched for placeholders again.
    QString expanded;
    int last = 0;
    QRegularExpressionMatchIterator it = envPlaceholder.globalMatch(result);
    while (it.hasNext())
    {
      const QRegularExpressionMatch match = it.next();
      // Copies the text between the previous match and this one. With X set to 1, "a<env:X>b"
      // matches from 1 to 8: "a" is copied, "1" added, last becomes 8 and the tail "b" follows
      // after the loop, giving "a1b".
      expanded += result.mid(last, match.capturedStart() - last);
      // An unset variable yields an empty string, so its placeholder disappears.
      expanded += environment.value(match.captured(1));
      last = match.capturedEnd();
    }
    expanded += result.mid(last);
    result = expanded;
  }
  return result;
}
