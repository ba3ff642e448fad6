/*
 * Keeps extension metadata in a JSON file, with a settings entry that says which server it belongs
 * to. startSave copies its arguments into a writer thread that runs save; wait joins that thread.
 * The destructor and the next startSave both go through wait, so one object has at most one save
 * running. load works in the caller's thread and accepts the file only if the server recorded by
 * save equals the one asked for.
 */
#include "qTarnelExtensionsCatalogueCache.h"

#include <tarnelFileReplacement.h>
#include <tarnelJsonVariant.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

namespace
{
/// Writes the cache file, then the time and server in the settings; what
/// went wrong, or empty.
QString save(const QString& settingsFile, const QString& serverUrl, const QString& cacheFile,
  const QMap<QString, QVariantMap>& extensions)
{
  QString problem;
  if (!cacheFile.isEmpty())
  {
    QJsonObject root;
    for (auto it = extensions.cbegin(); it != extensions.cend(); ++it)
    {
      root.insert(it.key(), QJsonObject::fromVariantMap(it.value()));
    }
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (!QDir().mkpath(QFileInfo(cacheFile).absolutePath()) ||
        !tarnel::WriteFileReplacing(QFile::encodeName(cacheFile).toStdString(), text.toStdString()))
    {
      problem = QString("Failed to write the extensions catalogue cache %1").arg(cacheFile);
    }
  }
  // The time is written even when the file could not be; only the server entry depends on the
  // outcome. The settings object writes its changes out when it is destroyed at the end of this
  // function, hence before wait() can return.
  QSettings settings(settingsFile, QSettings::IniFormat);
  settings.setValue("Extensions/MetadataFromServerUpdateTime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  if (problem.isEmpty())
  {
    settings.setValue("Extensions/MetadataFromServerUrl", serverUrl);
  }
  else
  {
    // Whatever file is left there is not this server's catalogue.
    settings.remove("Extensions/MetadataFromServerUrl");
  }
  return problem;
}

/// The offset in \a text (in bytes from its start) of the line and column
/// the reader's message \a error names; 0 when it names none.
qint64 errorOffset(const QByteArray& text, const QString& error)
{
  static const QRegularExpression where("\\(line (\\d+), column (\\d+)\\)$");
  const QRegularExpressionMatch match = where.match(error);
  if (!match.hasMatch())
  {
    return 0;
  }
  const qint64 line = match.captured(1).toLongLong();
  const qint64 column = match.captured(2).toLongLong();
  qint64 lineStart = 0;
  for (qint64 l = 1; l < line; ++l)
  {
    const int next = text.indexOf('\n', static_cast<int>(lineStart));
    if (next < 0)
    {
      // The text has fewer lines than the message names, so its end stands for the place.
      return text.size();
    }
    lineStart = next + 1;
  }
  return qBound<qint64>(0, lineStart + column - 1, text.size());
}
} // namespace

qTarnelExtensionsCatalogueCache::qTarnelExtensionsCatalogueCache() = default;

qTarnelExtensionsCatalogueCache::~qTarnelExtensionsCatalogueCache()
{
  this->wait();
}

QMap<QString, QVariantMap> qTarnelExtensionsCatalogueCache::load(const QString& settingsFile, const QString& serverUrl,
  const QString& cacheFile, QString& problem)
{
  problem.clear();
  QMap<QString, QVariantMap> extensions;
  if (settingsFile.isEmpty() || cacheFile.isEmpty())
  {
    return extensions;
  }
  const QString cachedFrom =
    QSettings(settingsFile, QSettings::IniFormat).value("Extensions/MetadataFromServerUrl").toString();
  // The test for an empty entry is needed on its own: an empty serverUrl would otherwise match
  // settings from which save removed the server.
  if (cachedFrom.isEmpty() || cachedFrom != serverUrl)
  {
    return extensions;
  }
  QFile file(cacheFile);
  if (!file.open(QIODevice::ReadOnly))
  {
    return extensions;
  }
  QVariant root;
  QString error;
  const QByteArray text = file.readAll();
  if (!tarnel::ReadJson(text, root, error))
  {
    problem = QString("Failed to parse %1: error at %2: %3").arg(cacheFile).arg(errorOffset(text, error)).arg(error);
    return extensions;
  }
  const QVariantMap byName = root.toMap();
  for (auto it = byName.cbegin(); it != byName.cend(); ++it)
  {
    extensions.insert(it.key(), it.value().toMap());
  }
  return extensions;
}

void qTarnelExtensionsCatalogueCache::startSave(const QString& settingsFile, const QString& serverUrl,
  const QString& cacheFile, const QMap<QString, QVariantMap>& extensions, std::function<void(const QString&)> done)
{
  // Assigning to a std::thread that is still joinable ends the program, so the previous thread is
  // joined first, even if its work is long done.
  this->wait();
  if (settingsFile.isEmpty())
  {
    return;
  }
  // The captures are copies because the caller's references may be gone before the thread ends.
  // done must not call wait() or startSave() on the same object, since the thread would then join
  // itself.
  this->Writer = std::thread([settingsFile, serverUrl, cacheFile, extensions, done]() {
    const QString problem = save(settingsFile, serverUrl, cacheFile, extensions);
    if (done)
    {
      done(problem);
    }
  });
}

void qTarnelExtensionsCatalogueCache::wait()
{
  // False before the first save and again after a join, so wait() can be called repeatedly.
  if (this->Writer.joinable())
  {
    this->Writer.join();
  }
}
