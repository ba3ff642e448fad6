#ifndef qTarnelExtensionsPathSettings_h
#define qTarnelExtensionsPathSettings_h

#include "qTarnelBaseQTCoreExport.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>

/// \brief The folders of installed extensions in the extensions settings
/// file: the module folders in "Modules/AdditionalPaths" (read by the
/// module discovery at the next start) and the launcher groups
/// "LibraryPaths", "Paths", "PYTHONPATH" and "QT_PLUGIN_PATH" (arrays of
/// "path" entries, read by the launcher).
///
/// Only folders that exist are added; a folder listed already (with or
/// without a trailing separator) is not added again; entries of other
/// extensions and of the user stay in place and in order. Folders inside
/// the application home are stored relative to it.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsPathSettings
{
public:
  typedef std::function<void(const QString& text)> Warn;

  /// \a settingsFile: the extensions settings file; \a installPath: the
  /// extensions install folder; \a version: the application's major.minor
  /// version ("5.12" in the folder names stands for it).
  qTarnelExtensionsPathSettings(const QString& settingsFile, const QString& installPath, const QString& version,
    Warn warn);

  /// The extension's folders that go into "Modules/AdditionalPaths".
  QStringList modulePaths(const QString& extensionName) const;
  /// The extension's folders of the four launcher groups, in group order.
  QList<QStringList> launcherSets(const QString& extensionName) const;

  /// Adds the extension's folders to the module list and the launcher
  /// groups, or removes them.
  void edit(const QString& extensionName, bool add) const;
  /// The same with folders taken before (an uninstallation takes them
  /// while the extension's folder still exists).
  void edit(const QStringList& modulePaths, const QList<QStringList>& launcherSets, bool add) const;
  /// Adds \a folders to "Modules/AdditionalPaths", or removes them.
  void editModules(const QStringList& folders, bool add) const;
  /// Adds the folders of \a sets (in the order of launcherSets) to the
  /// launcher groups, or removes them; nothing is written when the settings
  /// file cannot be read.
  void editLauncherGroups(const QList<QStringList>& sets, bool add) const;

  /// Values of one field of a settings array, in index order.
  static QStringList readArrayValues(QSettings& settings, const QString& arrayName, const QString& fieldName);
  /// Replaces the settings array with one element per value.
  static void writeArrayValues(QSettings& settings, const QStringList& values, const QString& arrayName,
    const QString& fieldName);

private:
  QString SettingsFile;
  QString InstallPath;
  QString Version;
  Warn Warned;

  QStringList folders(const QString& extensionName, const QStringList& relativeNames, const QList<int>& kept,
    bool needsVersion) const;
};

#endif
