/*
 * Classifies module files and plugin paths, shortens library, class and folder names, rewrites
 * versions in web links, and sets permissions on a folder tree. File kinds are judged from the
 * name, except that a Python script is also opened to look for its "#!" start. The two link
 * functions share one helper that finds the links and hands each to a rewrite of their own.
 * Nothing is kept between calls but constant patterns and lists, built on first use.
 */
#include "qTarnelUtils.h"

#include "qTarnelAbstractCoreModule.h"

#include <vtkTarnelApplicationLogic.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace
{
// Handed to both plugin checks, so that they judge a path by the same folder name.
const char* const ExtensionsDirName = "Extensions";

// Applies \a rewrite to every web link of \a text and splices the results in.
QString rewriteLinks(const QString& text, const std::function<QString(const QString&)>& rewrite)
{
  static const QRegularExpression linkExpression(
    "http[s]?\\:\\/\\/[a-zA-Z0-9\\-\\._\\?\\,\\'\\/\\\\\\+&amp;%\\$#\\=~]*");
  QString result = text;
  int shift = 0;
  // The search runs over the untouched text, so a rewritten link is not scanned again and match
  // offsets refer to text, not to result.
  QRegularExpressionMatchIterator it = linkExpression.globalMatch(text);
  while (it.hasNext())
  {
    const QRegularExpressionMatch match = it.next();
    const QString link = match.captured(0);
    const QString newLink = rewrite(link);
    if (newLink != link)
    {
      result.replace(match.capturedStart(0) + shift, link.size(), newLink);
      // If the first link grew by 2 characters, a second one found at 40 in text is replaced at 42
      // in result. The shift goes negative when links get shorter.
      shift += newLink.size() - link.size();
    }
  }
  return result;
}

// Brings paths to one form before they are compared: "a//b/" and "a/./b" both become "a/b".
QString cleanSlashPath(const QString& path)
{
  return QDir::cleanPath(QDir::fromNativeSeparators(path));
}
} // namespace

// Looks at the suffix alone, in any case: "RUN.BAT" passes, while a name without an extension does
// not.
bool qTarnelUtils::isExecutableName(const QString& name)
{
  static const QStringList extensions = { ".bat", ".com", ".sh", ".csh", ".tcsh", ".pl", ".py", ".tcl", ".m", ".exe" };
  for (const QString& extension : extensions)
  {
    if (name.endsWith(extension, Qt::CaseInsensitive))
    {
      return true;
    }
  }
  return false;
}

bool qTarnelUtils::isCLIExecutable(const QString& filePath)
{
  if (qTarnelUtils::isCLIScriptedExecutable(filePath))
  {
    return true;
  }
  // Other than scripts, a name without any dot passes: "Threshold" does, "Threshold.so" does not.
  return !QFileInfo(filePath).fileName().contains('.');
}

bool qTarnelUtils::isCLIScriptedExecutable(const QString& filePath)
{
  if (!filePath.endsWith(".py", Qt::CaseInsensitive))
  {
    return false;
  }
  QFile file(filePath);
  // A script that cannot be opened is answered like one without the "#!" start.
  if (!file.open(QIODevice::ReadOnly))
  {
    return false;
  }
  // readLine's limit counts the terminating zero: at most two characters.
  const QByteArray firstLine = file.readLine(3);
  return firstLine.startsWith("#!");
}

bool qTarnelUtils::isCLILoadableModule(const QString& filePath)
{
  // Accepts "libThresholdLib.so" and "ThresholdLib.dll"; the lookahead turns down a .dll whose
  // name starts with "lib".
  static const QRegularExpression expression("^((lib.+Lib\\.(so|dylib))|((?!lib).+Lib\\.(dll|DLL)))$");
  return expression.match(QFileInfo(filePath).fileName()).hasMatch();
}

bool qTarnelUtils::isLoadableModule(const QString& filePath)
{
  static const QRegularExpression expression(
    "^((libqTarnel.+Module\\.(so|dylib))|((?!lib)qTarnel.+Module\\.(dll|DLL)))$");
  return expression.match(QFileInfo(filePath).fileName()).hasMatch();
}

// The prefixes must go in this order, because "qTarnel" is only at the start once "lib" is gone:
// "libqTarnelVolumesModule.so" becomes "qTarnelVolumesModule", then "VolumesModule", then
// "Volumes". "libThresholdLib.so" ends as "Threshold".
QString qTarnelUtils::extractModuleNameFromLibraryName(const QString& libraryName)
{
  QString moduleName = QFileInfo(libraryName).baseName();
  if (moduleName.startsWith("lib"))
  {
    moduleName.remove(0, 3);
  }
  if (moduleName.startsWith("qTarnel"))
  {
    moduleName.remove(0, 7);
  }
  // The last "Module" is cut out wherever it stands, so "FooModuleWidgets" becomes "FooWidgets".
  const int index = moduleName.lastIndexOf("Module");
  if (index != -1)
  {
    moduleName.remove(index, 6);
  }
  if (moduleName.endsWith("Lib"))
  {
    moduleName.chop(3);
  }
  return moduleName;
}

QString qTarnelUtils::extractModuleNameFromClassName(const QString& className)
{
  QString moduleName = className;
  if (moduleName.startsWith("qTarnel"))
  {
    moduleName.remove(0, 7);
  }
  // Unlike for library names, "Module" is removed only at the end, so one in the middle of a class
  // name stays.
  if (moduleName.endsWith("Module"))
  {
    moduleName.chop(6);
  }
  return moduleName;
}

bool qTarnelUtils::isPluginInstalled(const QString& filePath, const QString& applicationHomeDir)
{
  // The UTF-8 buffers are temporaries that live until this statement ends, so the pointers are
  // valid only during the call.
  return vtkTarnelApplicationLogic::IsPluginInstalled(filePath.toUtf8().constData(),
    applicationHomeDir.toUtf8().constData(), QCoreApplication::organizationDomain().toUtf8().constData(),
    QCoreApplication::organizationName().toUtf8().constData(), ExtensionsDirName);
}

bool qTarnelUtils::isPluginBuiltIn(const QString& filePath, const QString& applicationHomeDir,
  const QString& applicationRevision)
{
  return vtkTarnelApplicationLogic::IsPluginBuiltIn(filePath.toUtf8().constData(),
    applicationHomeDir.toUtf8().constData(), applicationRevision.toUtf8().constData(), ExtensionsDirName);
}

bool qTarnelUtils::pathEndsWith(const QString& inputPath, const QString& path)
{
  return cleanSlashPath(inputPath).endsWith(cleanSlashPath(path), Qt::CaseSensitive);
}

// Drops a last folder that follows subDir: with subDir "lib", "/b/lib/Release" gives "/b/lib" and
// intDir "Release".
QString qTarnelUtils::pathWithoutIntDir(const QString& path, const QString& subDir, QString& intDir)
{
  // The path already ends with subDir, so there is nothing to drop and intDir is not written.
  if (qTarnelUtils::pathEndsWith(path, subDir))
  {
    return QDir(path).path();
  }
  const QFileInfo pathInfo(QDir::cleanPath(QDir::fromNativeSeparators(path)));
  intDir = pathInfo.fileName();
  const QString parent = pathInfo.path();
  if (qTarnelUtils::pathEndsWith(parent, subDir))
  {
    return QDir(parent).path();
  }
  // The last folder was stored before its parent was checked; it is taken back here, and the path
  // is returned as it was given.
  intDir.clear();
  return path;
}

QString qTarnelUtils::pathWithoutIntDir(const QString& path, const QString& subDir)
{
  QString intDir;
  return qTarnelUtils::pathWithoutIntDir(path, subDir, intDir);
}

QString qTarnelUtils::searchTargetInIntDir(const QString& directory, const QString& target)
{
  Q_UNUSED(target);
  return directory;
}

QString qTarnelUtils::executableExtension()
{
  return QString();
}

// Changes the entries found below path, not path itself. The first failure ends the walk, and
// entries handled before it keep their new permissions.
bool qTarnelUtils::setPermissionsRecursively(const QString& path, QFileDevice::Permissions directoryPermissions,
  QFileDevice::Permissions filePermissions)
{
  if (!QFile::exists(path))
  {
    qCritical() << "qTarnelUtils::setPermissionsRecursively: Failed to set permissions of nonexistent file" << path;
    return false;
  }
  const QFileDevice::Permissions anyExecute =
    QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  // Decides the order below: a folder can be entered only with execute permission, so it must have
  // that permission while its entries are handled.
  const bool directoryEnterable = (directoryPermissions & anyExecute) != 0;

  const QFileInfoList entries =
    QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries)
  {
    const QString entryPath = entry.filePath();
    if (entry.isDir())
    {
      if (directoryEnterable)
      {
        // The new permissions may be what first lets the walk into this folder, so they are set
        // before descending.
        if (!QFile::setPermissions(entryPath, directoryPermissions))
        {
          qCritical() << "qTarnelUtils::setPermissionsRecursively: Failed to set permissions on directory" << entryPath;
          return false;
        }
        if (!qTarnelUtils::setPermissionsRecursively(entryPath, directoryPermissions, filePermissions))
        {
          return false;
        }
      }
      else
      {
        // The new permissions would lock the walk out, so the entries are handled first and the
        // folder last.
        if (!qTarnelUtils::setPermissionsRecursively(entryPath, directoryPermissions, filePermissions))
        {
          return false;
        }
        if (!QFile::setPermissions(entryPath, directoryPermissions))
        {
          qCritical() << "qTarnelUtils::setPermissionsRecursively: Failed to set permissions on directory" << entryPath;
          return false;
        }
      }
    }
    else if (entry.isFile())
    {
      if (!QFile::setPermissions(entryPath, filePermissions))
      {
        qCritical() << "qTarnelUtils::setPermissionsRecursively: Failed to set permissions on file" << entryPath;
        return false;
      }
    }
    else
    {
      qWarning() << "qTarnelUtils::setPermissionsRecursively: Unhandled item" << entryPath;
    }
  }
  return true;
}

QString qTarnelUtils::replaceWikiUrlVersion(const QString& text, const QString& version)
{
  return rewriteLinks(text, [&version](const QString& link) {
    // Every such segment of a link is replaced: with version "5.0", "Documentation/4.10/Modules"
    // becomes "Documentation/5.0/Modules". The same words outside a link stay.
    static const QRegularExpression segment("Documentation\\/[a-zA-Z0-9\\.]+");
    QString updated = link;
    updated.replace(segment, QString("Documentation/%1").arg(version));
    return updated;
  });
}

QString qTarnelUtils::replaceDocumentationUrlVersion(const QString& text, const QString& hostname,
  const QString& version)
{
  return rewriteLinks(text, [&hostname, &version](const QString& link) {
    // Links to other hosts keep their version numbers.
    if (!link.contains(hostname, Qt::CaseSensitive))
    {
      return link;
    }
    // The slashes on both sides belong to the match, which is why the replacement carries them
    // too. They also keep digits inside a longer folder name from matching.
    static const QRegularExpression versionSegment("\\/[0-9\\.]+\\/|/latest\\/|/stable\\/");
    static const QRegularExpression prefixedVersionSegment("\\/v[0-9\\.]+\\/");
    const QString replacement = QString("/%1/").arg(version);
    QString updated = link;
    QRegularExpressionMatch match = versionSegment.match(link);
    if (!match.hasMatch())
    {
      // The form with "v" is tried only when no plain one was found.
      match = prefixedVersionSegment.match(link);
    }
    if (match.hasMatch())
    {
      // Only the first match is replaced, and a "v" is not kept: with version "5.0", both
      // "/latest/" and "/v4.10/" become "/5.0/". A link without a version segment is returned
      // unchanged.
      updated.replace(match.capturedStart(0), match.capturedLength(0), replacement);
    }
    return updated;
  });
}

QString qTarnelUtils::safeQStringFromUtf8Ptr(const char* source)
{
  return source ? QString::fromUtf8(source) : QString();
}

bool qTarnelUtils::isTestingModule(qTarnelAbstractCoreModule* module)
{
  if (!module)
  {
    return false;
  }
  for (const QString& category : module->categories())
  {
    // Only the top level counts, so "Testing.Unit" passes and "Filters.Testing" does not; one
    // category outside "Testing" settles the answer.
    if (category.split('.').first() != QLatin1String("Testing"))
    {
      return false;
    }
  }
  return true;
}
