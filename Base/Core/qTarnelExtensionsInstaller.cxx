#include "qTarnelExtensionsInstaller.h"

#include "qTarnelExtensionsManagerModel.h"

#include <vtkKSDLArchive.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkNew.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{
/// The messages are the model's, in its translation context.
QString tr(const char* text)
{
  return QCoreApplication::translate("qTarnelExtensionsManagerModel", text);
}

/// The name of the extension the first description file among \a entries
/// (full paths, in archive order) names; empty when there is none.
QString describedExtension(const std::vector<std::string>& entries)
{
  for (const std::string& entry : entries)
  {
    const QString path = QString::fromStdString(entry);
    if (path.endsWith(".tnlext"))
    {
      return QFileInfo(path).completeBaseName();
    }
  }
  return QString();
}
} // namespace

qTarnelExtensionsInstaller::qTarnelExtensionsInstaller(const QString& os, const QString& arch, const QString& revision,
  Log log)
  : Os(os)
  , Arch(arch)
  , Revision(revision)
  , Logged(std::move(log))
{
}

bool qTarnelExtensionsInstaller::isSafeExtensionName(const QString& name)
{
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

QString qTarnelExtensionsInstaller::settingsFileProblem(const QString& file)
{
  const QFileInfo info(file);
  if (info.exists() && !(info.isReadable() && info.isWritable()))
  {
    return QString("Extensions settings file is expected to be readable/writable: <strong>%1</strong>").arg(file);
  }
  return QString();
}

QString qTarnelExtensionsInstaller::installFolderProblem(const QString& folder)
{
  const QFileInfo info(folder);
  if (!info.exists())
  {
    return tr("Extensions install directory does NOT exist: <strong>%1</strong>").arg(folder);
  }
  if (!(info.isReadable() && info.isWritable() && info.isExecutable()))
  {
    return tr("Extensions install directory is expected to be readable/writable/executable: <strong>%1</strong>")
      .arg(folder);
  }
  return QString();
}

QString qTarnelExtensionsInstaller::archiveExtensionName(const QString& archiveFile) const
{
  // The archive is read through once, safely, to find its description file.
  QTemporaryDir listing(QDir::tempPath() + "/tarnel-extension-XXXXXX");
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> entries;
  if (!listing.isValid() ||
      !vtkKSDLArchive::Unzip(archiveFile.toStdString(), listing.path().toStdString(), messages, &entries))
  {
    this->critical(tr("Failed to list extension archive '%1'").arg(archiveFile) +
                   (messages->GetNumberOfMessages() ? ": " + QString::fromStdString(messages->GetAllMessagesAsString())
                                                    : QString()));
    return QString();
  }
  const QString name = describedExtension(entries);
  if (name.isEmpty())
  {
    this->critical(tr("No extension description found in archive '%1'").arg(archiveFile));
  }
  return name;
}

bool qTarnelExtensionsInstaller::extract(const QString& extensionName, const QString& archiveFile,
  const QString& destinationPath) const
{
  if (!isSafeExtensionName(extensionName))
  {
    this->critical(tr("Corrupted %1 extension package").arg(extensionName));
    return false;
  }
  const QString destinationProblem = installFolderProblem(destinationPath);
  if (!destinationProblem.isEmpty())
  {
    this->critical(tr("Failed to extract %1 extension archive %2 into directory %3")
                     .arg(extensionName, archiveFile, destinationPath));
    this->critical(destinationProblem);
    return false;
  }
  const QString target = QDir(destinationPath).absoluteFilePath(extensionName);
  // Extracted beside the target first: a refused or broken archive leaves
  // the installed tree as it was.
  QTemporaryDir extraction(target + "-XXXXXX");
  if (!extraction.isValid())
  {
    this->critical(tr("Failed to extract %1 into %2").arg(archiveFile, destinationPath));
    return false;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> extracted;
  if (!vtkKSDLArchive::Unzip(archiveFile.toStdString(), extraction.path().toStdString(), messages, &extracted))
  {
    this->critical(tr("Failed to extract %1 into %2").arg(archiveFile, QDir(destinationPath).absolutePath()) + ": " +
                   QString::fromStdString(messages->GetAllMessagesAsString()).trimmed());
    return false;
  }
  if (extracted.empty())
  {
    this->warning(tr("Archive %1 doesn't contain any files").arg(archiveFile));
    return false;
  }
  // The archive must be the one of the extension asked for: a download for
  // one extension that brings another's archive installs nothing.
  const QString described = describedExtension(extracted);
  if (described != extensionName)
  {
    this->critical(described.isEmpty()
                     ? tr("Refusing to install %1 extension: archive %2 holds no description file of it")
                         .arg(extensionName, archiveFile)
                     : tr("Refusing to install %1 extension: archive %2 is that of the %3 extension")
                         .arg(extensionName, archiveFile, described));
    return false;
  }
  QDir root(extraction.path());
  const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  const QStringList files = root.entryList(QDir::Files | QDir::Hidden | QDir::System);
  QString source = extraction.path();
  if (folders.size() == 1 && files.isEmpty())
  {
    source = root.absoluteFilePath(folders.at(0));
    if (this->Os == "macosx")
    {
      const QString bundled = source + "/Tarnel.app/Contents/Extensions-" + this->Revision + "/" + extensionName;
      if (QFileInfo(bundled).isDir())
      {
        source = bundled;
      }
    }
  }
  const QFileInfo targetInfo(target);
  if (targetInfo.isSymLink() ? !QFile::remove(target) : (targetInfo.exists() && !QDir(target).removeRecursively()))
  {
    this->critical(tr("Failed to remove directory %1").arg(target));
    return false;
  }
  if (!QDir().rename(source, target))
  {
    this->critical(tr("Failed to copy directory %1 into directory %2").arg(source, target));
    return false;
  }
  return true;
}

QVariantMap qTarnelExtensionsInstaller::metadataFromArchive(const QString& extensionName, const QString& archiveFile,
  const QString& extensionFolder) const
{
  const QVariantMap fromFile = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(
    extensionFolder + "/share/Tarnel-5.12/" + extensionName + ".tnlext");
  QVariantMap metadata;
  metadata.insert("archivename", QFileInfo(archiveFile).fileName());
  metadata.insert("extensionname", extensionName);
  for (const char* key :
    { "category", "contributors", "description", "homepage", "iconurl", "screenshots", "status", "updated", "depends" })
  {
    if (fromFile.contains(key))
    {
      metadata.insert(key, fromFile.value(key));
    }
  }
  metadata.insert("scm", fromFile.value("scm", "NA"));
  metadata.insert("scmurl", fromFile.value("scmurl", "NA"));
  metadata.insert("revision", fromFile.value("scmrevision", "NA"));
  metadata.insert("os", this->Os);
  metadata.insert("arch", this->Arch);
  metadata.insert("tarnel_revision", this->Revision);
  return metadata;
}
