#ifndef qTarnelExtensionsCatalogueCache_h
#define qTarnelExtensionsCatalogueCache_h

#include "qTarnelBaseQTCoreExport.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <thread>

/// \brief The extensions model's copy of the catalogue's metadata on disk:
/// "ExtensionsMetadataFromServer.json" in the extensions install folder, one
/// indented JSON object of the extensions' metadata by name, with the time of
/// the query and the server it came from in the extensions settings
/// ("Extensions/MetadataFromServerUpdateTime", ".../MetadataFromServerUrl").
///
/// A save runs on a thread of its own, so that a listing does not wait for
/// the disk: the file is replaced whole (a cut write leaves the old one),
/// and only then do the settings name the time and the server. Whoever
/// reads the file or those settings waits for the save first (wait()). A
/// cache of another server than the one asked for is not read.
class QTARNELBASEQTCORE_EXPORT qTarnelExtensionsCatalogueCache
{
public:
  qTarnelExtensionsCatalogueCache();
  /// Waits for the save in progress.
  ~qTarnelExtensionsCatalogueCache();

  /// The metadata cached from \a serverUrl; empty when the cache is of
  /// another server, missing or unreadable (\a problem then says why, for a
  /// file that is there).
  static QMap<QString, QVariantMap> load(const QString& settingsFile, const QString& serverUrl,
    const QString& cacheFile, QString& problem);

  /// Starts saving \a extensions as the cache of \a serverUrl, after any
  /// save in progress; \a done is called on the save's thread at its end,
  /// with what went wrong (empty when nothing did).
  void startSave(const QString& settingsFile, const QString& serverUrl, const QString& cacheFile,
    const QMap<QString, QVariantMap>& extensions, std::function<void(const QString& problem)> done);
  /// Waits for the last save to end.
  void wait();

private:
  std::thread Writer;
  Q_DISABLE_COPY(qTarnelExtensionsCatalogueCache);
};

#endif
