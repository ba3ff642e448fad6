#ifndef qTarnelExtensionsInstaller_h
#define qTarnelExtensionsInstaller_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkErrorLogLevel.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

/// \brief Puts the archive of an extension in place in the extensions
/// install folder, for the extensions model.
///
/// Archives are read by the scene library's archive reader, which refuses
/// any entry that would land outside the extraction folder. An archive is
/// extracted beside its target first, into a work folder of the install
/// folder (".extension-work-<process mark>.<random>/<name>"), and put in
/// place by one exchange of the two folders (or, where the file system
/// cannot exchange, by moving the old tree aside into that folder and the new
/// one in, the old one back when that fails). A refused or broken archive, a
/// failure or a process killed at any step leaves a whole tree in place: the
/// old one, or the new one. What a killed extraction leaves is removed by
/// the next extraction or start (an old tree it had moved aside goes back
/// first when no tree is in place). An archive
/// is installed only as the extension its description file ("<name>.tnlext",
/// the first in archive order) names: an archive handed over for one
/// extension that holds another's, even with the checksum the catalogue
/// gives, installs nothing.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsInstaller
{
public:
  /// Where the installer's messages go (the model's log).
  typedef std::function<void(const QString& text, ctkErrorLogLevel::LogLevel level)> Log;

  /// \a os, \a arch and \a revision are the application's (a macOS archive
  /// holds its tree below "Tarnel.app/Contents/Extensions-<revision>/<name>").
  qTarnelExtensionsInstaller(const QString& os, const QString& arch, const QString& revision, Log log);

  /// Whether \a name can be the name of an extension's folder and files.
  static bool isSafeExtensionName(const QString& name);

  /// Why the extensions settings file \a file cannot be edited (it exists
  /// and is not readable and writable); empty when it can.
  static QString settingsFileProblem(const QString& file);
  /// Why \a folder cannot take extensions (it does not exist, or is not
  /// readable, writable and searchable); empty when it can.
  static QString installFolderProblem(const QString& folder);

  /// The name of the extension \a archiveFile holds: the name of its first
  /// description file. Empty, with the reason logged, when the archive
  /// cannot be read or holds none.
  QString archiveExtensionName(const QString& archiveFile) const;

  /// Extracts \a archiveFile into "<destinationPath>/<extensionName>",
  /// replacing what was there. The archive's one top-level folder holds the
  /// tree; an archive without one is installed as it is. False, with the
  /// reasons logged and the folder as it was, when the destination cannot
  /// take it, the archive is refused or broken, or its description file
  /// names another extension.
  ///
  /// With \a keptWorkFolder, the (emptied) work folder stays and its path is
  /// set there: while it stays, other processes know that this one is
  /// installing the extension. The caller removes it when done.
  bool extract(const QString& extensionName, const QString& archiveFile, const QString& destinationPath,
    QString* keptWorkFolder = nullptr) const;
  /// Makes a work folder of this process in \a installPath, holding the
  /// empty folder "<extensionName>", and returns its path; empty with the
  /// system's reason in \a error on failure.
  static QString makeWorkFolder(const QString& installPath, const QString& extensionName, QString& error);
  /// Moves the installed tree of \a extensionName out of its place, in one
  /// rename, into a new work folder (set in \a workFolder) that the caller
  /// removes. False, with the system's reason in \a error and nothing
  /// changed, when the tree cannot be moved (an install folder that cannot be
  /// written).
  static bool moveTreeAside(const QString& installPath, const QString& extensionName, QString& workFolder,
    QString& error);
  /// Where moveTreeAside put the tree of \a extensionName in \a workFolder.
  static QString treeMovedAside(const QString& workFolder, const QString& extensionName);
  /// Finishes what processes that ended while working in \a installPath
  /// left: a tree one of them had moved aside goes back when its
  /// description file is still there and no tree is in place; their work
  /// folders go (and the extraction folders of earlier versions). Returns the
  /// extensions whose tree went back.
  static QStringList recoverInterruptedWork(const QString& installPath);
  /// The extension trees in \a installPath without their description file
  /// beside them (left by installations that ended before they were
  /// complete), that no running process is working on.
  static QStringList unfinishedInstallations(const QString& installPath);
  /// The extensions that running processes are installing or removing in
  /// \a installPath (their work folders name them).
  static QStringList extensionsInProgress(const QString& installPath);

  /// Extracts \a archiveFile into the folder \a extractDirectory (made when
  /// missing) and returns the name of the archive's top-level folder: the
  /// folder below \a extractDirectory that holds the first extracted entry;
  /// "." for an archive whose entries do not lie in one top-level folder.
  /// Empty, with the reason logged, on failure or when the archive holds no
  /// file. \a extracted (when given) receives the extracted files' paths.
  QString extractArchive(const QString& extractDirectory, const QString& archiveFile,
    QStringList* extracted = nullptr) const;

  /// Removes the extraction folders of earlier versions
  /// ("<name>-XXXXXX-<process mark>") that ended processes left in
  /// \a destinationPath; an installed tree such an extraction had moved
  /// aside goes back in place first when there is none.
  static void removeExtractionLeftovers(const QString& destinationPath);

  /// The metadata of an extension installed without catalogue metadata,
  /// from the tree's own description file ("share/Tarnel-5.12/<name>.tnlext"
  /// of the extension's folder \a extensionFolder) and the application.
  QVariantMap metadataFromArchive(const QString& extensionName, const QString& archiveFile,
    const QString& extensionFolder) const;

private:
  QString Os;
  QString Arch;
  QString Revision;
  Log Logged;
  void critical(const QString& text) const { this->Logged(text, ctkErrorLogLevel::Critical); }
  void warning(const QString& text) const { this->Logged(text, ctkErrorLogLevel::Warning); }
};

#endif
