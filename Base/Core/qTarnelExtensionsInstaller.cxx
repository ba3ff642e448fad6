#include "qTarnelExtensionsInstaller.h"

#include "qTarnelExtensionsManagerModel.h"

#include <vtkKSDLArchive.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkNew.h>

#include <tarnelProcessLeftovers.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace
{
/// What the extraction folders of earlier versions held between the
/// extension's folder name and the process mark: "<folder>-XXXXXX-<mark>".
const char* const ExtractionInfix = "-XXXXXX-";
/// The start of the name of a work folder in the install folder:
/// "<prefix><mark>.<random>", holding one folder named after the extension.
const char* const WorkFolderPrefix = ".extension-work-";
/// Where, in the extension's work folder, the installed tree waits while the
/// new one goes in (only where the two cannot be exchanged at once), or
/// while an uninstallation or a clean-up removes it.
const char* const PreviousTreeName = "previous";

/// Removes the extraction folder when the extraction is over, unless it is
/// kept (the caller removes it).
struct WorkFolder
{
  QString Path;
  bool Kept = false;
  ~WorkFolder()
  {
    if (!this->Kept)
    {
      QDir(this->Path).removeRecursively();
    }
  }
};

/// The process mark of the work folder named \a entry; empty when \a entry
/// is no work folder.
QString workFolderMark(const QString& entry)
{
  const QString prefix(WorkFolderPrefix);
  const int dot = entry.lastIndexOf('.');
  if (!entry.startsWith(prefix) || dot <= prefix.size() || dot + 1 >= entry.size())
  {
    return QString();
  }
  return entry.mid(prefix.size(), dot - prefix.size());
}

/// The work folders of the install folder \a folder.
QStringList workFolders(const QDir& folder)
{
  return folder.entryList(QStringList{ QString(WorkFolderPrefix) + "*" },
    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
}

QString systemError()
{
  return QString::fromLocal8Bit(std::strerror(errno));
}

/// Puts the tree \a source in place of \a target. With no \a target it is
/// renamed there. Else the two are exchanged in one step, so that \a target
/// always names a whole tree and the old one ends at \a source; where the
/// file system cannot exchange, the old tree is moved to \a previous and the
/// new one in, and the old one back when that fails. False with the reason
/// in \a error, \a target as it was.
bool replaceTree(const QString& source, const QString& target, const QString& previous, QString& error)
{
  const QByteArray from = QFile::encodeName(source);
  const QByteArray to = QFile::encodeName(target);
  struct stat state;
  if (::lstat(to.constData(), &state) != 0)
  {
    if (::rename(from.constData(), to.constData()) == 0)
    {
      return true;
    }
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
  {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
  {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const QByteArray aside = QFile::encodeName(previous);
  if (::rename(to.constData(), aside.constData()) != 0)
  {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (::rename(from.constData(), to.constData()) != 0)
  {
    error = QString::fromLocal8Bit(std::strerror(errno));
    ::rename(aside.constData(), to.constData());
    return false;
  }
  return true;
}

/// The messages are the model's, in its translation context.
QString tr(const char* text)
{
  return QCoreApplication::translate("qTarnelExtensionsManagerModel", text);
}

/// The name of the extension the first description file among \a entries
/// (full paths, in archive order) names; empty when there is none.
QString describedExtension(const QStringList& entries)
{
  for (const QString& path : entries)
  {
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
  // The archive is read through once, with the checks of its extraction
  // and without writing anything, to find its description file.
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> entries;
  if (!vtkKSDLArchive::ListArchive(archiveFile.toStdString(), entries, messages))
  {
    this->critical(tr("Failed to list extension archive '%1'").arg(archiveFile) +
                   (messages->GetNumberOfMessages() ? ": " + QString::fromStdString(messages->GetAllMessagesAsString())
                                                    : QString()));
    return QString();
  }
  QStringList paths;
  for (const std::string& entry : entries)
  {
    paths << QString::fromStdString(entry);
  }
  const QString name = describedExtension(paths);
  if (name.isEmpty())
  {
    this->critical(tr("No extension description found in archive '%1'").arg(archiveFile));
  }
  return name;
}

bool qTarnelExtensionsInstaller::extract(const QString& extensionName, const QString& archiveFile,
  const QString& destinationPath, QString* keptWorkFolder) const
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
  removeExtractionLeftovers(destinationPath);
  const QString target = QDir(destinationPath).absoluteFilePath(extensionName);
  // Extracted beside the target first, in a folder with this process's mark:
  // a refused or broken archive leaves the installed tree as it was, and
  // what a killed extraction leaves is known for a leftover later.
  QString error;
  const QString root = makeWorkFolder(destinationPath, extensionName, error);
  const QString work = root.isEmpty() ? QString() : root + "/" + extensionName;
  if (root.isEmpty() || !QDir().mkpath(work + "/archive"))
  {
    this->critical(tr("Failed to extract %1 into %2").arg(archiveFile, destinationPath) +
                   (error.isEmpty() ? QString() : ": " + error));
    return false;
  }
  WorkFolder cleanup{ root };
  QStringList extracted;
  const QString top = this->extractArchive(work + "/archive", archiveFile, &extracted);
  if (top.isEmpty())
  {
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
  QString source = QDir::cleanPath(work + "/archive/" + top);
  if (top != "." && this->Os == "macosx")
  {
    const QString bundled = source + "/Tarnel.app/Contents/Extensions-" + this->Revision + "/" + extensionName;
    if (QFileInfo(bundled).isDir())
    {
      source = bundled;
    }
  }
  if (!replaceTree(source, target, work + "/" + PreviousTreeName, error))
  {
    this->critical(tr("Failed to copy directory %1 into directory %2").arg(source, target) + ": " + error);
    return false;
  }
  // The extension is whole in its folder by now: a work folder that cannot
  // be removed is reported, yet the installation stands (a later start
  // removes the folder, it carries this process's mark). One that is kept
  // is emptied: it only tells that this process is installing the extension.
  if (keptWorkFolder)
  {
    cleanup.Kept = true;
    *keptWorkFolder = root;
    if (!QDir(work + "/archive").removeRecursively() || !QDir(work + "/" + PreviousTreeName).removeRecursively())
    {
      this->critical(tr("Failed to remove directory %1").arg(work));
    }
  }
  else if (!QDir(root).removeRecursively())
  {
    this->critical(tr("Failed to remove directory %1").arg(root));
  }
  return true;
}

QString qTarnelExtensionsInstaller::makeWorkFolder(const QString& installPath, const QString& extensionName,
  QString& error)
{
  QByteArray pattern = QFile::encodeName(QDir(installPath).absolutePath() + "/" +
                                         QString::fromStdString(tarnel::MarkedNamePrefix(WorkFolderPrefix)) + "XXXXXX");
  if (!::mkdtemp(pattern.data()))
  {
    error = systemError();
    return QString();
  }
  const QString root = QFile::decodeName(pattern);
  if (::mkdir(QFile::encodeName(root + "/" + extensionName).constData(), 0700) != 0)
  {
    error = systemError();
    QDir(root).removeRecursively();
    return QString();
  }
  return root;
}

bool qTarnelExtensionsInstaller::moveTreeAside(const QString& installPath, const QString& extensionName,
  QString& workFolder, QString& error)
{
  workFolder = makeWorkFolder(installPath, extensionName, error);
  if (workFolder.isEmpty())
  {
    return false;
  }
  const QByteArray from = QFile::encodeName(QDir(installPath).absoluteFilePath(extensionName));
  const QByteArray to = QFile::encodeName(treeMovedAside(workFolder, extensionName));
  if (::rename(from.constData(), to.constData()) != 0)
  {
    error = systemError();
    QDir(workFolder).removeRecursively();
    workFolder.clear();
    return false;
  }
  return true;
}

QString qTarnelExtensionsInstaller::treeMovedAside(const QString& workFolder, const QString& extensionName)
{
  return workFolder + "/" + extensionName + "/" + PreviousTreeName;
}

QStringList qTarnelExtensionsInstaller::recoverInterruptedWork(const QString& installPath)
{
  QStringList restored;
  if (installPath.isEmpty())
  {
    return restored;
  }
  removeExtractionLeftovers(installPath);
  const QDir install(installPath);
  for (const QString& entry : workFolders(install))
  {
    if (!tarnel::IsMarkOfEndedProcess(workFolderMark(entry).toStdString()))
    {
      continue;
    }
    // A tree moved aside by an update that could not exchange, or by an
    // uninstallation killed before it had removed the description file, goes
    // back while the description names it and no tree is in place.
    const QDir work(install.absoluteFilePath(entry));
    for (const QString& name : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    {
      const QString target = install.absoluteFilePath(name);
      const QString previous = work.absoluteFilePath(name + "/" + PreviousTreeName);
      const QFileInfo targetInfo(target);
      if (isSafeExtensionName(name) && !targetInfo.exists() && !targetInfo.isSymLink() && QFileInfo(previous).isDir() &&
          QFileInfo::exists(install.absoluteFilePath(name + ".tnlext")) &&
          ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(target).constData()) == 0)
      {
        restored << name;
      }
    }
  }
  const std::string folder = QFile::encodeName(install.absolutePath()).toStdString();
  tarnel::RemoveMarkedLeftoversOfEndedProcesses(folder, WorkFolderPrefix);
  // Description files that were being written beside their target
  // (".<mark>.<random>.<name>.tnlext").
  tarnel::RemoveMarkedLeftoversOfEndedProcesses(folder, ".");
  return restored;
}

QStringList qTarnelExtensionsInstaller::unfinishedInstallations(const QString& installPath)
{
  // Only what is plainly an extension's tree (it holds its own description
  // file) is taken: the install folder is the user's choice and may hold
  // other folders. One that a running process is installing is left alone.
  QStringList names;
  const QStringList inProgress = extensionsInProgress(installPath);
  const QDir install(installPath);
  for (const QString& name : install.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
  {
    const QString tree = install.absoluteFilePath(name);
    if (isSafeExtensionName(name) && !name.contains(ExtractionInfix) && !inProgress.contains(name) &&
        !QFileInfo::exists(install.absoluteFilePath(name + ".tnlext")) &&
        QFileInfo::exists(tree + "/share/Tarnel-5.12/" + name + ".tnlext"))
    {
      names << name;
    }
  }
  return names;
}

QStringList qTarnelExtensionsInstaller::extensionsInProgress(const QString& installPath)
{
  QStringList names;
  const QDir install(installPath);
  for (const QString& entry : workFolders(install))
  {
    const QString mark = workFolderMark(entry);
    if (mark.isEmpty() || tarnel::IsMarkOfEndedProcess(mark.toStdString()))
    {
      continue;
    }
    names << QDir(install.absoluteFilePath(entry)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  return names;
}

QString qTarnelExtensionsInstaller::extractArchive(const QString& extractDirectory, const QString& archiveFile,
  QStringList* extracted) const
{
  const QString folder = QDir(extractDirectory).absolutePath();
  // Named from where the call began: the working folder changes below.
  const QString archive = QFileInfo(archiveFile).absoluteFilePath();
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> files;
  bool unpacked = false;
  {
    // The archive unpacks into the working folder, the extraction folder
    // for the time of the call.
    const QString previous = QDir::currentPath();
    if (QDir::setCurrent(folder))
    {
      unpacked = vtkKSDLArchive::ExtractTar(QFile::encodeName(archive).toStdString(), false, true, files, messages);
      QDir::setCurrent(previous);
    }
  }
  if (!unpacked)
  {
    this->critical(tr("Failed to extract %1 into %2").arg(archiveFile, folder) + ": " +
                   QString::fromStdString(messages->GetAllMessagesAsString()).trimmed());
    return QString();
  }
  if (files.empty())
  {
    this->warning(tr("Archive %1 doesn't contain any files").arg(archiveFile));
    return QString();
  }
  if (extracted)
  {
    extracted->clear();
    for (const std::string& file : files)
    {
      *extracted << QString::fromStdString(file);
    }
  }
  // The top-level folder: the one below the extraction folder that holds
  // the first entry, when it holds everything the archive brought.
  const QDir root(folder);
  const QString first = root.relativeFilePath(QString::fromStdString(files.front()));
  const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  const QStringList rootFiles = root.entryList(QDir::Files | QDir::Hidden | QDir::System);
  if (first.contains('/') && folders.size() == 1 && rootFiles.isEmpty() && folders.at(0) == first.section('/', 0, 0))
  {
    return folders.at(0);
  }
  return ".";
}

void qTarnelExtensionsInstaller::removeExtractionLeftovers(const QString& destinationPath)
{
  const QDir destination(destinationPath);
  const QStringList entries = destination.entryList(QStringList{ "*" + QString(ExtractionInfix) + "*" },
    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries)
  {
    const int infix = entry.lastIndexOf(ExtractionInfix);
    const QString name = entry.left(infix);
    const QString mark = entry.mid(infix + int(qstrlen(ExtractionInfix)));
    if (!isSafeExtensionName(name) || !tarnel::IsMarkOfEndedProcess(mark.toStdString()))
    {
      continue;
    }
    // Killed between moving the installed tree aside and the new one in:
    // the old tree goes back.
    const QString target = destination.absoluteFilePath(name);
    const QString previous = destination.absoluteFilePath(entry) + "/" + PreviousTreeName;
    const QFileInfo targetInfo(target);
    if (!targetInfo.exists() && !targetInfo.isSymLink() && QFileInfo(previous).isDir())
    {
      ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(target).constData());
    }
    tarnel::RemoveLeftoversOfEndedProcesses(QFile::encodeName(destination.absolutePath()).toStdString(),
      (name + ExtractionInfix).toStdString());
  }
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
