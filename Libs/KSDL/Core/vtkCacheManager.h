#ifndef vtkCacheManager_h
#define vtkCacheManager_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <cstdint>
#include <string>
#include <vector>

/// \brief The folder in which downloaded files are kept, with its size limit.
///
/// The cache folder is marked by a sentinel file (GetSentinelFileName()) so
/// that a folder chosen by mistake is recognised before anything in it is
/// deleted. Sizes are in megabytes (10^6 bytes). UpdateCacheInformation()
/// measures the folder; it raises no event, so an observer of the modified
/// event may call it. Setters and the deleting operations raise the modified
/// event.
///
/// Deleting operations (DeleteFromCache, PruneCache, ClearCache) only touch
/// entries strictly inside the cache folder: paths are resolved (links of the
/// folders on the way included) and refused when they lead outside; a link
/// inside the cache is removed itself, never what it points to. The sentinel
/// file is never deleted by them.
class KSDLCORE_EXPORT vtkCacheManager : public vtkObject
{
public:
  static vtkCacheManager* New();
  vtkTypeMacro(vtkCacheManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The cache folder (UTF-8, without trailing separator); null when unset.
  const char* GetRemoteCacheDirectory() const;
  void SetRemoteCacheDirectory(const char* directory);

  /// Size limit of the cache in megabytes (default 200).
  vtkSetMacro(RemoteCacheLimit, int);
  vtkGetMacro(RemoteCacheLimit, int);
  /// Space in megabytes that should stay free below the limit for new
  /// downloads (default 10); see IsCacheFull().
  vtkSetMacro(RemoteCacheFreeBufferSize, int);
  vtkGetMacro(RemoteCacheFreeBufferSize, int);
  /// When 1, files are downloaded again even when they are in the cache.
  vtkSetMacro(EnableForceRedownload, int);
  vtkGetMacro(EnableForceRedownload, int);
  vtkBooleanMacro(EnableForceRedownload, int);

  /// Measures the cache folder (no event).
  void UpdateCacheInformation();
  /// Size of the cache at the last UpdateCacheInformation(), in megabytes.
  float GetCurrentCacheSize() const { return this->CurrentCacheSize; }
  /// Limit minus current size (negative when over the limit), in megabytes.
  float GetFreeCacheSpaceRemaining() const { return this->FreeCacheSpaceRemaining; }
  /// True when less than the free buffer remains below the limit.
  bool IsCacheFull() const;

  /// One entry (file or folder) at the top level of the cache folder.
  struct CacheEntry
  {
    std::string Path;              ///< full path, UTF-8
    std::uint64_t Size = 0;        ///< bytes (all files below for a folder)
    std::int64_t ModifiedTime = 0; ///< seconds since the epoch (newest file for a folder)
    bool IsFolder = false;
    int FileCount = 0;      ///< files below a folder; 1 for a file
    bool Highlight = false; ///< PruneCache() would remove it
  };
  /// The entries of the cache folder, sentinel file excluded, by path.
  std::vector<CacheEntry> GetCacheEntries();

  /// True when \a path is an existing folder with no entries.
  bool IsDirectoryEmpty(const char* path);
  /// Sentinel of the cache folder / of any folder.
  bool HasSentinelFile();
  bool HasSentinelFileInDirectory(const char* directory);
  /// Creates the sentinel file (success also when it exists already).
  bool CreateSentinelFile();
  bool CreateSentinelFileInDirectory(const char* directory);
  /// Name of the sentinel file.
  static const char* GetSentinelFileName();

  /// Removes a file or folder of the cache. False when \a path is not
  /// strictly inside the cache folder, is the sentinel file, or removal fails.
  bool DeleteFromCache(const char* path);
  /// Removes the oldest top-level entries until the cache is within its
  /// limit. True when the cache is within the limit afterwards.
  bool PruneCache();
  /// Removes every entry of the cache folder except the sentinel file.
  bool ClearCache();

  /// True for a URI with a scheme other than "file" ("http://host/a.nrrd").
  static bool IsRemoteReference(const char* uri);
  /// True for a plain path or a "file://" URI.
  static bool IsLocalReference(const char* uri);
  /// The path in the cache where the file of a remote \a uri is kept; the
  /// file name is taken from the URI's last path part, made safe (no
  /// separators, no leading dot). Empty for a local reference or without a
  /// cache folder.
  std::string GetFilenameFromURI(const char* uri);
  /// True when the file of \a uri is in the cache.
  bool CachedFileCheck(const char* uri);

protected:
  vtkCacheManager();
  ~vtkCacheManager() override;

  /// True when \a path resolves strictly inside the cache folder.
  bool IsInsideCache(const std::string& path, std::string* resolved = nullptr);
  std::vector<CacheEntry> ListEntries();
  /// Removes the given entries; raises the modified event when any went.
  bool RemoveEntries(const std::vector<CacheEntry>& entries);

  std::string RemoteCacheDirectory;
  bool RemoteCacheDirectorySet = false;
  int RemoteCacheLimit = 200;
  int RemoteCacheFreeBufferSize = 10;
  int EnableForceRedownload = 0;
  float CurrentCacheSize = 0.0f;
  float FreeCacheSpaceRemaining = 200.0f;

private:
  vtkCacheManager(const vtkCacheManager&) = delete;
  void operator=(const vtkCacheManager&) = delete;
};

#endif
