#ifndef qTarnelUtils_h
#define qTarnelUtils_h

#include "qTarnelBaseQTCoreExport.h"

#include <QFileDevice>
#include <QString>

class qTarnelAbstractCoreModule;

/// \brief Static helpers about module libraries, programs, paths and links.
///
/// Every function is a pure helper: no state of its own.
class QTARNELBASEQTCORE_EXPORT qTarnelUtils
{
public:
  /// True when \a name ends, ignoring case, with a script or program extension
  /// (".bat", ".com", ".sh", ".csh", ".tcsh", ".pl", ".py", ".tcl", ".m", ".exe").
  static bool isExecutableName(const QString& name);

  /// True for a scripted command-line program or a file name without a dot.
  static bool isCLIExecutable(const QString& filePath);

  /// True for a readable ".py" file whose first two characters are "#!".
  static bool isCLIScriptedExecutable(const QString& filePath);

  /// True for a command-line module library name ("lib<Name>Lib.so").
  static bool isCLILoadableModule(const QString& filePath);

  /// True for a loadable-module plug-in name ("libqTarnel<Name>Module.so").
  static bool isLoadableModule(const QString& filePath);

  /// Module name of a loadable-module or command-line module library.
  static QString extractModuleNameFromLibraryName(const QString& libraryName);

  /// True when every category of \a module has "Testing" as its first
  /// dot-separated part (case-sensitive), and for a module without category.
  /// False for a null module.
  static bool isTestingModule(qTarnelAbstractCoreModule* module);

  /// Module name of a module class ("qTarnelCamerasModule" gives "Cameras").
  static QString extractModuleNameFromClassName(const QString& className);

  /// Whether the plug-in file was installed as an extension.
  static bool isPluginInstalled(const QString& filePath, const QString& applicationHomeDir);

  /// Whether the plug-in file belongs to the application itself.
  static bool isPluginBuiltIn(const QString& filePath, const QString& applicationHomeDir,
    const QString& applicationRevision);

  /// Whether the cleaned \a inputPath ends with the cleaned \a path.
  static bool pathEndsWith(const QString& inputPath, const QString& path);

  /// \a path without a trailing build-configuration folder below \a subDir;
  /// \a intDir receives that folder's name (or is cleared).
  static QString pathWithoutIntDir(const QString& path, const QString& subDir, QString& intDir);
  static QString pathWithoutIntDir(const QString& path, const QString& subDir);

  /// The platform has no build-configuration folders: returns \a directory.
  static QString searchTargetInIntDir(const QString& directory, const QString& target);

  /// Executable file extension of the platform: empty.
  static QString executableExtension();

  /// Sets the permissions of every folder and file below \a path (not of
  /// \a path itself). Stops at the first failure and returns false.
  static bool setPermissionsRecursively(const QString& path, QFileDevice::Permissions directoryPermissions,
    QFileDevice::Permissions filePermissions);

  /// Replaces the "Documentation/<version>" segment of every web link.
  static QString replaceWikiUrlVersion(const QString& text, const QString& version);

  /// Replaces the version segment of every web link to \a hostname.
  static QString replaceDocumentationUrlVersion(const QString& text, const QString& hostname, const QString& version);

  /// UTF-8 text of \a source; empty for a null pointer.
  static QString safeQStringFromUtf8Ptr(const char* source);
};

#endif
