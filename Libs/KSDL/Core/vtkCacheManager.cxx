/*
 * Lists, measures and empties a folder of downloaded files, and maps remote URIs to paths in it.
 * ListEntries() reads the folder for measuring, highlighting, pruning and clearing. PruneCache()
 * and ClearCache() pass their choice to RemoveEntries(), which, like DeleteFromCache(), has
 * IsInsideCache() check a path before it is removed. The size figures are a snapshot, so
 * UpdateCacheInformation() must run before IsCacheFull() can speak for the present folder.
 */
#include "vtkCacheManager.h"

#include <vtkObjectFactory.h>

#include <tarnelFileReplacement.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

vtkStandardNewMacro(vtkCacheManager);

namespace fs = std::filesystem;

namespace
{
// ListEntries() skips the entry by this name, so with another name the markers already on disk
// would become ordinary entries that can be pruned.
const char* const SentinelFileName = ".tarnel-cache-sentinel";
const double BytesPerMegabyte = 1000000.0;

// Reads with lstat, so a link gives its own time, not its target's. A failed read gives 0, which
// puts the entry among the first to prune.
std::int64_t ModificationTime(const fs::path& path)
{
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

/// True when \a path equals \a root or lies below it (both resolved).
bool IsBelowOrEqual(const fs::path& path, const fs::path& root)
{
  // Compares whole components, so /data/cache2 is not below /data/cache, although the text starts
  // alike.
  auto pathIt = path.begin();
  for (auto rootIt = root.begin(); rootIt != root.end(); ++rootIt, ++pathIt)
  {
    if (rootIt->empty())
    {
      continue;
    }
    if (pathIt == path.end() || *pathIt != *rootIt)
    {
      return false;
    }
  }
  return true;
}

/// The entries PruneCache() removes: oldest first until the rest fits.
std::vector<std::size_t> EntriesToPrune(const std::vector<vtkCacheManager::CacheEntry>& entries, double limitBytes)
{
  std::vector<std::size_t> order(entries.size());
  double total = 0.0;
  for (std::size_t i = 0; i < entries.size(); ++i)
  {
    order[i] = i;
    total += static_cast<double>(entries[i].Size);
  }
  // Sorts indices, since the callers need positions in their own list. Entries of equal time keep
  // the list order, which ListEntries() makes the path order, so the choice is repeatable.
  std::stable_sort(order.begin(), order.end(),
    [&](std::size_t a, std::size_t b) { return entries[a].ModifiedTime < entries[b].ModifiedTime; });
  std::vector<std::size_t> result;
  for (std::size_t index : order)
  {
    // Tested before each removal, so a total equal to the limit removes nothing. With limit 200
    // and sizes 120, 60, 50 from oldest to newest, the total 230 drops to 110 and only the first
    // goes.
    if (total <= limitBytes)
    {
      break;
    }
    result.push_back(index);
    total -= static_cast<double>(entries[index].Size);
  }
  return result;
}
} // namespace

//----------------------------------------------------------------------------
vtkCacheManager::vtkCacheManager() = default;

//----------------------------------------------------------------------------
vtkCacheManager::~vtkCacheManager() = default;

//----------------------------------------------------------------------------
void vtkCacheManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent
     << "RemoteCacheDirectory: " << (this->RemoteCacheDirectorySet ? this->RemoteCacheDirectory : std::string("(none)"))
     << "\n";
  os << indent << "RemoteCacheLimit: " << this->RemoteCacheLimit << "\n";
  os << indent << "RemoteCacheFreeBufferSize: " << this->RemoteCacheFreeBufferSize << "\n";
  os << indent << "EnableForceRedownload: " << this->EnableForceRedownload << "\n";
  os << indent << "CurrentCacheSize: " << this->CurrentCacheSize << "\n";
  os << indent << "FreeCacheSpaceRemaining: " << this->FreeCacheSpaceRemaining << "\n";
}

//----------------------------------------------------------------------------
const char* vtkCacheManager::GetRemoteCacheDirectory() const
{
  return this->RemoteCacheDirectorySet ? this->RemoteCacheDirectory.c_str() : nullptr;
}

//----------------------------------------------------------------------------
void vtkCacheManager::SetRemoteCacheDirectory(const char* directory)
{
  std::string value = directory ? directory : "";
  // /data/cache// becomes /data/cache, while a lone "/" is kept. Stripping comes before the
  // comparison, so a mere trailing slash raises no event.
  while (value.size() > 1 && value.back() == '/')
  {
    value.pop_back();
  }
  const bool set = directory != nullptr;
  if (set == this->RemoteCacheDirectorySet && value == this->RemoteCacheDirectory)
  {
    return;
  }
  this->RemoteCacheDirectory = value;
  this->RemoteCacheDirectorySet = set;
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkCacheManager::IsInsideCache(const std::string& path, std::string* resolved)
{
  if (!this->RemoteCacheDirectorySet || this->RemoteCacheDirectory.empty() || path.empty())
  {
    return false;
  }
  std::error_code error;
  // canonical() needs an existing path, so nothing counts as inside a cache folder that does not
  // exist.
  const fs::path root = fs::canonical(this->RemoteCacheDirectory, error);
  if (error)
  {
    return false;
  }
  // A relative path is taken from the working directory, not from the cache folder. A trailing
  // slash leaves an empty file name, which the next step drops.
  fs::path candidate = fs::absolute(path, error).lexically_normal();
  if (candidate.filename().empty())
  {
    candidate = candidate.parent_path();
  }
  // Resolve the folders on the way, not the entry itself: a link in the
  // cache is the entry, not what it points to.
  const fs::path parent = fs::weakly_canonical(candidate.parent_path(), error);
  if (error)
  {
    return false;
  }
  const fs::path full = parent / candidate.filename();
  // The cache folder itself is refused too, otherwise DeleteFromCache() could remove it whole,
  // sentinel included.
  if (full == root || !IsBelowOrEqual(full, root))
  {
    return false;
  }
  if (resolved)
  {
    *resolved = full.string();
  }
  return true;
}

//----------------------------------------------------------------------------
std::vector<vtkCacheManager::CacheEntry> vtkCacheManager::ListEntries()
{
  std::vector<CacheEntry> entries;
  if (!this->RemoteCacheDirectorySet || this->RemoteCacheDirectory.empty())
  {
    return entries;
  }
  std::error_code error;
  // A folder that cannot be opened gives an empty list. Each increment sets the error code anew,
  // so a failed read of one entry does not end the listing.
  for (fs::directory_iterator it(this->RemoteCacheDirectory, error), end; !error && it != end; it.increment(error))
  {
    const fs::path path = it->path();
    if (path.filename() == SentinelFileName)
    {
      continue;
    }
    CacheEntry entry;
    entry.Path = path.string();
    entry.ModifiedTime = ModificationTime(path);
    // This is the status of a link, not of its target: a link to a folder is listed as one file of
    // size 0 and is not walked.
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_directory(status))
    {
      entry.IsFolder = true;
      std::error_code walkError;
      for (fs::recursive_directory_iterator walk(path, fs::directory_options::skip_permission_denied, walkError), last;
           !walkError && walk != last; walk.increment(walkError))
      {
        if (fs::is_regular_file(walk->symlink_status(walkError)))
        {
          entry.Size += walk->file_size(walkError);
          ++entry.FileCount;
          // Starts from the folder's own time, so one fresh file is enough to make the whole
          // folder count as new when pruning.
          entry.ModifiedTime = std::max(entry.ModifiedTime, ModificationTime(walk->path()));
        }
      }
    }
    else
    {
      entry.FileCount = 1;
      if (fs::is_regular_file(status))
      {
        entry.Size = fs::file_size(path, error);
        if (error)
        {
          entry.Size = 0;
        }
      }
    }
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(), [](const CacheEntry& a, const CacheEntry& b) { return a.Path < b.Path; });
  return entries;
}

//----------------------------------------------------------------------------
void vtkCacheManager::UpdateCacheInformation()
{
  double bytes = 0.0;
  for (const CacheEntry& entry : this->ListEntries())
  {
    bytes += static_cast<double>(entry.Size);
  }
  // 230000000 bytes give 230, and a limit of 200 then leaves -30. Summing in double avoids the
  // rounding of float.
  this->CurrentCacheSize = static_cast<float>(bytes / BytesPerMegabyte);
  this->FreeCacheSpaceRemaining = static_cast<float>(this->RemoteCacheLimit) - this->CurrentCacheSize;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::IsCacheFull() const
{
  // Relies on the last UpdateCacheInformation(), so a new limit has no effect here until that runs
  // again. With limit 200 and buffer 10, a size of 190 is not full, but 191 is.
  return this->FreeCacheSpaceRemaining < static_cast<float>(this->RemoteCacheFreeBufferSize);
}

//----------------------------------------------------------------------------
std::vector<vtkCacheManager::CacheEntry> vtkCacheManager::GetCacheEntries()
{
  std::vector<CacheEntry> entries = this->ListEntries();
  // Uses the same selection as PruneCache(), so the two agree as long as folder and limit stay
  // unchanged.
  for (std::size_t index : EntriesToPrune(entries, this->RemoteCacheLimit * BytesPerMegabyte))
  {
    entries[index].Highlight = true;
  }
  return entries;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::IsDirectoryEmpty(const char* path)
{
  std::error_code error;
  if (!path || !fs::is_directory(path, error))
  {
    return false;
  }
  // A folder holding only the sentinel is not empty, and one that cannot be read gives false.
  return fs::is_empty(path, error) && !error;
}

//----------------------------------------------------------------------------
const char* vtkCacheManager::GetSentinelFileName()
{
  return SentinelFileName;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::HasSentinelFile()
{
  return this->HasSentinelFileInDirectory(this->GetRemoteCacheDirectory());
}

//----------------------------------------------------------------------------
bool vtkCacheManager::HasSentinelFileInDirectory(const char* directory)
{
  if (!directory || !*directory)
  {
    return false;
  }
  std::error_code error;
  return fs::is_regular_file(fs::path(directory) / SentinelFileName, error);
}

//----------------------------------------------------------------------------
bool vtkCacheManager::CreateSentinelFile()
{
  return this->CreateSentinelFileInDirectory(this->GetRemoteCacheDirectory());
}

//----------------------------------------------------------------------------
bool vtkCacheManager::CreateSentinelFileInDirectory(const char* directory)
{
  if (!directory || !*directory)
  {
    vtkErrorMacro("CreateSentinelFileInDirectory failed: no folder given");
    return false;
  }
  std::error_code error;
  if (!fs::is_directory(directory, error))
  {
    vtkErrorMacro("CreateSentinelFileInDirectory failed: " << directory << " is not a folder");
    return false;
  }
  if (this->HasSentinelFileInDirectory(directory))
  {
    return true;
  }
  std::ofstream sentinel(fs::path(directory) / SentinelFileName);
  sentinel << "This folder holds cached downloads. Everything in it may be deleted by the cache manager.\n";
  // Closing flushes the buffered text, so a failed write may show in the stream state only after
  // this; an earlier test could miss it.
  sentinel.close();
  if (!sentinel)
  {
    vtkErrorMacro("CreateSentinelFileInDirectory failed: cannot write in " << directory);
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::DeleteFromCache(const char* path)
{
  std::string resolved;
  if (!path || !this->IsInsideCache(path, &resolved))
  {
    vtkErrorMacro("DeleteFromCache failed: " << (path ? path : "(null)") << " is not inside the cache folder");
    return false;
  }
  std::error_code error;
  // Only the sentinel directly in the cache folder is refused; a file of that name deeper down is
  // deleted like others.
  if (fs::path(resolved).filename() == SentinelFileName &&
      fs::path(resolved).parent_path() == fs::canonical(this->RemoteCacheDirectory, error))
  {
    vtkErrorMacro("DeleteFromCache failed: the sentinel file is not a cache entry");
    return false;
  }
  // A path that does not exist is no error to remove_all(), so deleting an absent entry succeeds
  // here, unlike in RemoveEntries().
  fs::remove_all(resolved, error);
  // Raised before the error test, because a failed removal may already have deleted part of a
  // folder. The size figures are not refreshed.
  this->Modified();
  if (error)
  {
    vtkErrorMacro("DeleteFromCache failed: " << error.message());
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::RemoveEntries(const std::vector<CacheEntry>& entries)
{
  bool success = true;
  bool changed = false;
  for (const CacheEntry& entry : entries)
  {
    std::string resolved;
    std::error_code error;
    // A count of 0 means the entry was already gone, which is a failure here. On an error
    // remove_all() returns the largest value of its type, so the count alone would not show it.
    if (this->IsInsideCache(entry.Path, &resolved) && fs::remove_all(resolved, error) > 0 && !error)
    {
      changed = true;
    }
    else
    {
      vtkErrorMacro("RemoveEntries failed: cannot remove " << entry.Path);
      success = false;
    }
  }
  // Measured before the event, so that its observers read the new sizes.
  this->UpdateCacheInformation();
  if (changed)
  {
    this->Modified();
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkCacheManager::PruneCache()
{
  const std::vector<CacheEntry> entries = this->ListEntries();
  std::vector<CacheEntry> oldest;
  for (std::size_t index : EntriesToPrune(entries, this->RemoteCacheLimit * BytesPerMegabyte))
  {
    oldest.push_back(entries[index]);
  }
  // Within the limit the list is empty; RemoveEntries() then returns true without an event, but
  // still refreshes the sizes.
  return this->RemoveEntries(oldest);
}

//----------------------------------------------------------------------------
bool vtkCacheManager::ClearCache()
{
  // Without this test an unset folder would give an empty list and pass for a successful clearing.
  if (!this->RemoteCacheDirectorySet || this->RemoteCacheDirectory.empty())
  {
    vtkErrorMacro("ClearCache failed: no cache folder");
    return false;
  }
  return this->RemoveEntries(this->ListEntries());
}

//----------------------------------------------------------------------------
namespace
{
/// The scheme of a URI ("http" of "http://..."), empty when none.
std::string Scheme(const char* uri)
{
  if (!uri)
  {
    return std::string();
  }
  const std::string text(uri);
  const std::string::size_type colon = text.find("://");
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
  {
    return std::string();
  }
  std::string scheme;
  for (std::string::size_type i = 0; i < colon; ++i)
  {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
    {
      return std::string();
    }
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkCacheManager::IsRemoteReference(const char* uri)
{
  const std::string scheme = Scheme(uri);
  return !scheme.empty() && scheme != "file";
}

//----------------------------------------------------------------------------
bool vtkCacheManager::IsLocalReference(const char* uri)
{
  // Null and the empty string are neither local nor remote.
  return uri && *uri && !vtkCacheManager::IsRemoteReference(uri);
}

//----------------------------------------------------------------------------
std::string vtkCacheManager::GetFilenameFromURI(const char* uri)
{
  if (!vtkCacheManager::IsRemoteReference(uri) || !this->RemoteCacheDirectorySet || this->RemoteCacheDirectory.empty())
  {
    return std::string();
  }
  // IsRemoteReference() has made sure that the separator exists. Of host/dir/a.nrrd?x=1 behind it,
  // the query is cut before the last slash is sought, as a query may contain slashes; a.nrrd
  // remains.
  std::string rest = std::string(uri).substr(std::string(uri).find("://") + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  while (!rest.empty() && rest.back() == '/')
  {
    rest.pop_back();
  }
  std::string name = rest.substr(rest.find_last_of('/') == std::string::npos ? 0 : rest.find_last_of('/') + 1);
  // The strict form: the same URL names the same cache file in every run.
  name = tarnel::SafeFileName(name, std::string(), ".-_");
  // A hidden name is made visible; its dots are kept (".." stays "_..").
  if (name.empty() || name[0] == '.')
  {
    name = "_" + name;
  }
  return (fs::path(this->RemoteCacheDirectory) / name).string();
}

//----------------------------------------------------------------------------
bool vtkCacheManager::CachedFileCheck(const char* uri)
{
  const std::string path = this->GetFilenameFromURI(uri);
  std::error_code error;
  // Looks only for an existing file, without comparing it with the remote one. The empty path of a
  // local reference gives false.
  return !path.empty() && fs::is_regular_file(path, error);
}
