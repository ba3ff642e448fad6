#include "ctkUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <climits>
#include <cmath>

//-----------------------------------------------------------------------------
QStringList ctk::nameFilterToExtensions(const QString& nameFilter)
{
  QString patterns = nameFilter.trimmed();
  static const QRegularExpression withDescription(QStringLiteral("^.*\\(([^()]*)\\)$"));
  QRegularExpressionMatch match = withDescription.match(patterns);
  if (match.hasMatch())
  {
    patterns = match.captured(1);
  }
  static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
  return patterns.split(separators, Qt::SkipEmptyParts);
}

//-----------------------------------------------------------------------------
QStringList ctk::nameFiltersToExtensions(const QStringList& nameFilters)
{
  QStringList extensions;
  for (const QString& nameFilter : nameFilters)
  {
    extensions << ctk::nameFilterToExtensions(nameFilter);
  }
  return extensions;
}

//-----------------------------------------------------------------------------
QString ctk::absolutePathFromInternal(const QString& internalPath, const QString& basePath)
{
  if (internalPath.isEmpty())
  {
    return QString();
  }
  if (QFileInfo(internalPath).isAbsolute())
  {
    return QDir::cleanPath(internalPath);
  }
  return QDir::cleanPath(QDir(basePath).absoluteFilePath(internalPath));
}

//-----------------------------------------------------------------------------
QString ctk::internalPathFromAbsolute(const QString& absolutePath, const QString& basePath)
{
  if (absolutePath.isEmpty() || QFileInfo(absolutePath).isRelative())
  {
    return absolutePath;
  }
  const QString path = QDir::cleanPath(absolutePath);
  if (basePath.isEmpty())
  {
    return path;
  }
  const QString base = QDir::cleanPath(QDir(basePath).absolutePath());
  if (path == base)
  {
    return QStringLiteral(".");
  }
  const QString baseWithSlash = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
  if (path.startsWith(baseWithSlash))
  {
    return path.mid(baseWithSlash.size());
  }
  return path;
}

//-----------------------------------------------------------------------------
bool ctk::removeDirRecursively(const QString& dirPath)
{
  if (dirPath.trimmed().isEmpty())
  {
    qWarning() << "bool ctk::removeDirRecursively(const QString&) failed: empty folder path";
    return false;
  }
  QFileInfo info(dirPath);
  if (QDir(info.absoluteFilePath()).isRoot())
  {
    qWarning() << "bool ctk::removeDirRecursively(const QString&) failed: refusing to remove"
               << info.absoluteFilePath();
    return false;
  }
  if (info.isSymLink())
  {
    // A link to a folder: remove the link, not what it points to.
    return QFile::remove(info.absoluteFilePath());
  }
  if (!info.exists())
  {
    return true;
  }
  if (!info.isDir())
  {
    qWarning() << "bool ctk::removeDirRecursively(const QString&) failed:" << dirPath << "is not a folder";
    return false;
  }
  QDir dir(info.absoluteFilePath());
  if (!dir.removeRecursively())
  {
    qWarning() << "bool ctk::removeDirRecursively(const QString&) failed: could not remove all of"
               << dir.absolutePath();
    return false;
  }
  return !QFileInfo::exists(info.absoluteFilePath());
}

//-----------------------------------------------------------------------------
namespace
{
bool copyEntries(const QDir& src, const QDir& dst, bool includeSymbolicLinks)
{
  bool success = true;
  const QFileInfoList entries =
    src.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries)
  {
    const QString target = dst.filePath(entry.fileName());
    QFileInfo targetInfo(target);
    if (entry.isSymLink())
    {
      if (!includeSymbolicLinks)
      {
        continue;
      }
      if (targetInfo.exists() || targetInfo.isSymLink())
      {
        if (targetInfo.isDir() && !targetInfo.isSymLink())
        {
          qWarning() << "ctk::copyDirRecursively: cannot replace folder" << target << "by a link";
          success = false;
          continue;
        }
        QFile::remove(target);
      }
      const QString linkTarget = QFile::symLinkTarget(entry.filePath());
      if (!QFile::link(linkTarget, target))
      {
        qWarning() << "ctk::copyDirRecursively: failed to create link" << target;
        success = false;
      }
    }
    else if (entry.isDir())
    {
      if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isDir()))
      {
        // Never write through a link in the destination.
        QFile::remove(target);
      }
      if (!dst.mkpath(entry.fileName()))
      {
        qWarning() << "ctk::copyDirRecursively: failed to create folder" << target;
        success = false;
        continue;
      }
      success = copyEntries(QDir(entry.filePath()), QDir(target), includeSymbolicLinks) && success;
    }
    else
    {
      if (targetInfo.exists() || targetInfo.isSymLink())
      {
        if (targetInfo.isDir() && !targetInfo.isSymLink())
        {
          qWarning() << "ctk::copyDirRecursively: cannot replace folder" << target << "by a file";
          success = false;
          continue;
        }
        QFile::remove(target);
      }
      if (!QFile::copy(entry.filePath(), target))
      {
        qWarning() << "ctk::copyDirRecursively: failed to copy" << entry.filePath() << "to" << target;
        success = false;
      }
    }
  }
  return success;
}
} // namespace

//-----------------------------------------------------------------------------
bool ctk::copyDirRecursively(const QString& srcPath, const QString& dstPath, bool includeSymbolicLinks)
{
  const char* where = "bool ctk::copyDirRecursively(const QString&, const QString&, bool)";
  QFileInfo srcInfo(srcPath);
  if (srcPath.isEmpty() || dstPath.isEmpty() || !srcInfo.isDir())
  {
    qWarning() << where << "failed: source" << srcPath << "is not a folder";
    return false;
  }
  const QString src = srcInfo.canonicalFilePath();
  const QString srcAbsolute = QDir::cleanPath(srcInfo.absoluteFilePath());
  auto isInsideSource = [&](const QString& path) {
    return path == src || path.startsWith(src + QLatin1Char('/')) || path == srcAbsolute ||
           path.startsWith(srcAbsolute + QLatin1Char('/'));
  };
  const QString dstAbsolute = QDir::cleanPath(QFileInfo(dstPath).absoluteFilePath());
  if (isInsideSource(dstAbsolute))
  {
    qWarning() << where << "failed:" << dstPath << "lies inside" << srcPath;
    return false;
  }
  if (!QFileInfo(dstAbsolute).isDir() && !QDir().mkpath(dstAbsolute))
  {
    qWarning() << where << "failed: cannot create" << dstAbsolute;
    return false;
  }
  const QString dstCanonical = QFileInfo(dstAbsolute).canonicalFilePath();
  if (isInsideSource(dstCanonical))
  {
    qWarning() << where << "failed:" << dstPath << "lies inside" << srcPath;
    return false;
  }
  return copyEntries(QDir(src), QDir(dstCanonical), includeSymbolicLinks);
}

//-----------------------------------------------------------------------------
double ctk::closestPowerOfTen(double value)
{
  if (value == 0. || !std::isfinite(value))
  {
    return value;
  }
  const double sign = value < 0. ? -1. : 1.;
  const double magnitude = std::fabs(value);
  const double lower = std::pow(10., ctk::orderOfMagnitude(magnitude));
  const double upper = lower * 10.;
  return sign * ((magnitude - lower) <= (upper - magnitude) ? lower : upper);
}

//-----------------------------------------------------------------------------
int ctk::orderOfMagnitude(double value)
{
  if (value == 0. || !std::isfinite(value))
  {
    return INT_MIN;
  }
  const double magnitude = std::fabs(value);
  int order = static_cast<int>(std::floor(std::log10(magnitude)));
  // log10 may land just beside an exact power of ten.
  if (std::pow(10., order + 1) <= magnitude)
  {
    ++order;
  }
  else if (std::pow(10., order) > magnitude)
  {
    --order;
  }
  return order;
}

//-----------------------------------------------------------------------------
int ctk::significantDecimals(double value, int defaultDecimals)
{
  if (value == 0. || !std::isfinite(value))
  {
    return 0;
  }
  // Shortest form with at most 15 significant digits, trailing zeros dropped.
  const QString text = QString::number(std::fabs(value), 'g', 15);
  const int exponentAt = text.indexOf(QLatin1Char('e'));
  const QString mantissa = exponentAt < 0 ? text : text.left(exponentAt);
  const int exponent = exponentAt < 0 ? 0 : text.mid(exponentAt + 1).toInt();
  const int pointAt = mantissa.indexOf(QLatin1Char('.'));
  const int mantissaDecimals = pointAt < 0 ? 0 : mantissa.size() - pointAt - 1;
  const int decimals = qMax(0, mantissaDecimals - exponent);
  if (decimals == 0)
  {
    return 0;
  }
  QString digits = mantissa;
  digits.remove(QLatin1Char('.'));
  while (digits.startsWith(QLatin1Char('0')))
  {
    digits.remove(0, 1);
  }
  if (digits.size() < 15)
  {
    return decimals;
  }
  // All digits used: the decimals never end that can be told apart, be it a
  // repeated digit (1/3) or binary noise (a float read as a double, 0.1191829...).
  return defaultDecimals;
}
