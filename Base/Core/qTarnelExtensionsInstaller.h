#ifndef qTarnelExtensionsInstaller_h
#define qTarnelExtensionsInstaller_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkErrorLogLevel.h>

#include <QString>
#include <QVariantMap>

#include <functional>

/// \brief Puts the archive of an extension in place in the extensions
/// install folder, for the extensions model.
///
/// Archives are read by the scene library's archive reader, which refuses
/// any entry that would land outside the extraction folder. An archive is
/// extracted beside its target first and moved into place whole, so a
/// refused or broken archive leaves the installed tree as it was. An archive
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
  bool extract(const QString& extensionName, const QString& archiveFile, const QString& destinationPath) const;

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
