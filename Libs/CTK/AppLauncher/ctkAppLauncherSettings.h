#ifndef ctkAppLauncherSettings_h
#define ctkAppLauncherSettings_h

#include "CTKAppLauncherLibExport.h"

#include <QHash>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class ctkAppLauncherSettingsPrivate;

/// \brief Reads the launcher settings: the environment that the program's
/// launcher sets up before starting it.
///
/// File format (INI, read with QSettings; the keys of the [General] section
/// are the file's top-level keys):
/// \code
/// [General]
/// ; further path-list variables, besides PATH and the library path
/// additionalPathVariables=PYTHONPATH, QT_PLUGIN_PATH
/// ; optional launcher settings files read after this one (placeholders
/// ; allowed; a missing file is skipped)
/// additionalSettingsFilePath=<APPLAUNCHER_SETTINGS_DIR>/more.ini
/// userAdditionalSettingsFilePath=<APPLAUNCHER_DIR>/example.org/<APPLAUNCHER_NAME>-1234.ini
///
/// [EnvironmentVariables]
/// ; plain variables: NAME=value
/// MY_APP_DATA=<APPLAUNCHER_DIR>/share
///
/// [Paths]               ; entries of PATH
/// 1\path=bin
/// size=1
///
/// [LibraryPaths]        ; entries of the library search path variable
/// 1\path=lib/app-1.0
/// size=1
///
/// [PYTHONPATH]          ; one array per additional path variable
/// 1\path=lib/python
/// 2\path=/opt/other/python
/// size=2
/// \endcode
/// Values that contain ';' (which starts a comment) or ',' (which makes a
/// list) are written in double quotes, as QSettings itself writes them.
/// The path lists are Qt settings arrays whose elements hold one "path" field,
/// the form in which the extensions manager writes its LibraryPaths, Paths,
/// PYTHONPATH and QT_PLUGIN_PATH groups into the user's additional settings.
///
/// Placeholders, expanded in values and path entries: "<APPLAUNCHER_DIR>"
/// (launcherDir()), "<APPLAUNCHER_NAME>" (launcherName()),
/// "<APPLAUNCHER_SETTINGS_DIR>" (the folder of the file the value comes from),
/// "<PATHSEP>" (pathSep()) and "<env:NAME>" (the process's variable NAME,
/// empty when unset). Other texts between angle brackets stay as they are.
/// Expanded path entries that are relative are taken relative to
/// launcherDir().
///
/// Several files: the main file is read first, then the additional file,
/// then the user's additional file. Path lists are concatenated in that
/// order (the installation's entries first), duplicates dropped keeping the
/// first; a plain variable set again by a later file takes the later value;
/// the additional path variable names are united. The two extra files are
/// named only by the main file.
class CTKAPPLAUNCHERLIB_EXPORT ctkAppLauncherSettings : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString launcherName READ launcherName WRITE setLauncherName)
  Q_PROPERTY(QString launcherDir READ launcherDir WRITE setLauncherDir)

public:
  typedef QObject Superclass;
  explicit ctkAppLauncherSettings(QObject* parent = nullptr);
  ~ctkAppLauncherSettings() override;

  QString launcherName() const;
  void setLauncherName(const QString& name);

  QString launcherDir() const;
  void setLauncherDir(const QString& dir);

  /// Reads \a fileName and the extra files it names, replacing what was read
  /// before. False when the main file is missing or unreadable, or an extra
  /// file exists but cannot be read; readSettingsError() then tells why and
  /// whatever could be read is kept.
  bool readSettings(const QString& fileName);
  QString readSettingsError() const;

  /// The extra files named by the main file, placeholders expanded; empty
  /// when not named.
  QString additionalSettingsFilePath() const;
  QString userAdditionalSettingsFilePath() const;

  /// Plain variables, by name.
  QHash<QString, QString> envVars(bool expand = true) const;

  /// Entries of PATH, of the library path variable, and of one additional
  /// path variable.
  QStringList paths(bool expand = true) const;
  QStringList libraryPaths(bool expand = true) const;
  QStringList additionalPaths(const QString& variableName, bool expand = true) const;
  QStringList additionalPathsVariableNames() const;

  /// Every path-list variable with at least one entry: PATH, the library
  /// path variable and the additional ones, by variable name.
  QHash<QString, QStringList> pathsEnvVars(bool expand = true) const;

  /// ":" (";" on Windows).
  static QString pathSep();
  /// "LD_LIBRARY_PATH" ("DYLD_LIBRARY_PATH" on macOS, "PATH" on Windows).
  static QString libraryPathVariableName();

  /// \a value with the placeholders expanded.
  QString expandValue(const QString& value) const;

protected:
  QScopedPointer<ctkAppLauncherSettingsPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkAppLauncherSettings);
  Q_DISABLE_COPY(ctkAppLauncherSettings);
};

#endif
