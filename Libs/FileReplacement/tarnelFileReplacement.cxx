#include "tarnelFileReplacement.h"
#include "tarnelProcessLeftovers.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
void SetError(std::string* error, const std::string& text)
{
  if (error)
  {
    *error = text;
  }
}

std::string FolderOf(const std::string& path)
{
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos)
  {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// A name no file of the folder is likely to have, marked as this
/// process's: ".<mark>.<12 random letters>.".
std::string RandomPrefix()
{
  static thread_local std::mt19937_64 generator(std::random_device{}() ^ static_cast<unsigned long long>(::getpid()));
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(letters)) - 2);
  std::string prefix = tarnel::MarkedNamePrefix(".");
  for (int i = 0; i < 12; ++i)
  {
    prefix += letters[pick(generator)];
  }
  return prefix + ".";
}

/// The path beside \a target for a try: "<folder>/.<mark>.<random>.<name>", with
/// \a suffix. A name too long for the file system keeps its end (the
/// extension).
std::string CandidateBeside(const std::string& target, const std::string& suffix = std::string())
{
  const std::string folder = FolderOf(target);
  const std::string prefix = RandomPrefix();
  std::string name = NameOf(target);
  const std::size_t longest = 255 - prefix.size() - suffix.size();
  if (name.size() > longest)
  {
    name = name.substr(name.size() - longest);
  }
  return (folder == "/" ? folder : folder + "/") + prefix + name + suffix;
}

bool SyncPath(const std::string& path, int flags)
{
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  if (descriptor < 0)
  {
    return false;
  }
  int result;
  do
  {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  const int saved = errno;
  ::close(descriptor);
  errno = saved;
  return result == 0;
}
} // namespace

namespace tarnel
{
namespace
{
/// The files a batch keeps until its commit.
struct BatchState
{
  /// Kept files by target, and the targets in the order they were replaced.
  std::map<std::string, std::string> Pending;
  std::vector<std::string> Order;
  /// Folders whose leftovers were removed during this batch.
  std::set<std::string> Cleaned;
  /// The batch that was current when this one was made, and whether this
  /// one was committed (none is current from then until it ends).
  BatchState* Outer = nullptr;
  bool Committed = false;
};

thread_local BatchState* CurrentBatch = nullptr;

/// Removes what killed writes left in \a folder, once per batch.
void RemoveLeftoversOnce(const std::string& folder)
{
  if (CurrentBatch && !CurrentBatch->Cleaned.insert(folder).second)
  {
    return;
  }
  RemoveMarkedLeftoversOfEndedProcesses(folder, ".");
}

/// Makes \a what ("file", "folder") beside \a target with \a make(path),
/// which answers false with errno EEXIST when the name is taken.
template <typename Make>
std::string MakeBeside(const std::string& target, const std::string& suffix, const char* what, std::string* error,
  Make make)
{
  if (target.empty() || target.back() == '/')
  {
    SetError(error, "no file name given");
    return std::string();
  }
  // What killed writes left beside their targets goes first.
  RemoveLeftoversOnce(FolderOf(target));
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    const std::string candidate = CandidateBeside(target, suffix);
    if (make(candidate))
    {
      return candidate;
    }
    if (errno != EEXIST)
    {
      SetError(error, std::string("cannot create a ") + what + " in " + FolderOf(target) + ": " + std::strerror(errno));
      return std::string();
    }
  }
  SetError(error, std::string("cannot create a ") + what + " of a new name in " + FolderOf(target));
  return std::string();
}
} // namespace

std::string CreateFileBeside(const std::string& target, std::string* error)
{
  return MakeBeside(target, std::string(), "file", error, [](const std::string& path) {
    // The kernel applies the file-creation mask (and a default ACL of the
    // folder) to 0666: the permissions of any new file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
      return false;
    }
    ::close(descriptor);
    return true;
  });
}

std::string CreateFolderBeside(const std::string& target, std::string* error)
{
  return MakeBeside(target, ".partial", "folder", error,
    [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; });
}

bool ReplaceFile(const std::string& written, const std::string& target, std::string* error)
{
  struct stat state;
  if (::lstat(written.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
  {
    SetError(error, "the written file " + written + " is missing");
    RemoveFileBeside(written);
    return false;
  }
  // In a batch the file waits for the batch's commit, beside its target: a
  // file from a folder made by CreateFolderBeside is moved there first (its
  // writer removes that folder). A target inside such a folder is replaced
  // at once (its writer moves that folder when done).
  const std::string folder = FolderOf(target);
  const std::string folderName = NameOf(folder);
  static const std::string staging = ".partial";
  const bool inFolderBeside = folderName.size() > staging.size() &&
                              folderName.compare(folderName.size() - staging.size(), staging.size(), staging) == 0 &&
                              folderName.rfind(MarkedNamePrefix("."), 0) == 0;
  std::string kept;
  if (CurrentBatch && !inFolderBeside)
  {
    if (FolderOf(written) == folder)
    {
      kept = written;
    }
    else
    {
      // A new name of its own beside the target (a link never replaces a
      // file), then the writer's name goes.
      const std::string moved = CandidateBeside(target);
      if (::link(written.c_str(), moved.c_str()) == 0)
      {
        ::unlink(written.c_str());
        kept = moved;
      }
    }
  }
  const std::string& file = kept.empty() ? written : kept;
  if (kept.empty() && !SyncPath(written, O_RDONLY))
  {
    SetError(error, "cannot write " + target + " to disk: " + std::strerror(errno));
    RemoveFileBeside(written);
    return false;
  }
  struct stat replaced;
  if (::stat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode))
  {
    // The replaced file's permissions: a private file stays private.
    if (::chmod(file.c_str(), replaced.st_mode & 07777) != 0)
    {
      SetError(error, "cannot give " + target + " its permissions: " + std::strerror(errno));
      RemoveFileBeside(file);
      return false;
    }
  }
  if (!kept.empty())
  {
    auto previous = CurrentBatch->Pending.find(target);
    if (previous != CurrentBatch->Pending.end())
    {
      // Written again in the same batch: the last content wins.
      if (previous->second != kept)
      {
        RemoveFileBeside(previous->second);
      }
      previous->second = kept;
    }
    else
    {
      CurrentBatch->Pending.emplace(target, kept);
      CurrentBatch->Order.push_back(target);
    }
    return true;
  }
  if (std::rename(written.c_str(), target.c_str()) != 0)
  {
    SetError(error, "cannot replace " + target + ": " + std::strerror(errno));
    RemoveFileBeside(written);
    return false;
  }
  // The new name is on disk too; a folder that cannot be synced (some
  // network file systems) changes nothing for the reader.
  SyncPath(FolderOf(target), O_RDONLY | O_DIRECTORY);
  return true;
}

struct ReplacementBatch::Internal : BatchState
{
};

ReplacementBatch::ReplacementBatch()
  : Private(new Internal)
{
  this->Private->Outer = CurrentBatch;
  CurrentBatch = this->Private;
}

ReplacementBatch::~ReplacementBatch()
{
  for (const auto& entry : this->Private->Pending)
  {
    RemoveFileBeside(entry.second);
  }
  if (CurrentBatch == this->Private || (this->Private->Committed && !CurrentBatch))
  {
    CurrentBatch = this->Private->Outer;
  }
  delete this->Private;
}

std::size_t ReplacementBatch::GetNumberOfPendingFiles() const
{
  return this->Private->Pending.size();
}

std::string ReplacementBatch::PendingFileOf(const std::string& target)
{
  if (!CurrentBatch)
  {
    return std::string();
  }
  auto it = CurrentBatch->Pending.find(target);
  return it == CurrentBatch->Pending.end() ? std::string() : it->second;
}

bool ReplacementBatch::Commit(std::string* error)
{
  Internal& batch = *this->Private;
  // Replacements after the commit, while this batch lives, are made at once
  // (its caller reads what it writes next: a scene file zipped into a
  // bundle); the batch it was made in is the thread's batch again when it
  // ends.
  if (CurrentBatch == this->Private)
  {
    CurrentBatch = nullptr;
    batch.Committed = true;
  }
  auto fail = [&batch, error](const std::string& text) {
    SetError(error, text);
    for (const auto& entry : batch.Pending)
    {
      RemoveFileBeside(entry.second);
    }
    batch.Pending.clear();
    batch.Order.clear();
    return false;
  };
  if (batch.Pending.empty())
  {
    return true;
  }
  // Every kept file to the disk at once: one sync of the file system holding
  // them (the data of all files goes out together), then each file's own
  // sync, which finds nothing left to write and reports a file that failed.
#ifdef __linux__
  {
    const int descriptor = ::open(batch.Pending.begin()->second.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0)
    {
      ::syncfs(descriptor);
      ::close(descriptor);
    }
  }
#endif
  for (const std::string& target : batch.Order)
  {
    const std::string& written = batch.Pending[target];
    struct stat state;
    if (::lstat(written.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
    {
      return fail("the written file " + written + " is missing");
    }
    if (!SyncPath(written, O_RDONLY))
    {
      return fail("cannot write " + target + " to disk: " + std::strerror(errno));
    }
    // What would make a rename fail is found before the first one: a folder
    // in the target's place, a name too long for its file system.
    if (::lstat(target.c_str(), &state) == 0 && S_ISDIR(state.st_mode))
    {
      return fail("cannot replace " + target + ": " + std::strerror(EISDIR));
    }
    const long longest = ::pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
    if (longest > 0 && NameOf(target).size() > static_cast<std::size_t>(longest))
    {
      return fail("cannot replace " + target + ": " + std::strerror(ENAMETOOLONG));
    }
  }
  std::set<std::string> folders;
  std::string failure;
  for (const std::string& target : batch.Order)
  {
    auto it = batch.Pending.find(target);
    if (!failure.empty())
    {
      RemoveFileBeside(it->second);
    }
    else if (std::rename(it->second.c_str(), target.c_str()) != 0)
    {
      failure = "cannot replace " + target + ": " + std::strerror(errno);
      RemoveFileBeside(it->second);
    }
    else
    {
      folders.insert(FolderOf(target));
    }
  }
  batch.Pending.clear();
  batch.Order.clear();
  // The new names are on disk too, one sync for each folder.
  for (const std::string& folder : folders)
  {
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
  }
  if (!failure.empty())
  {
    SetError(error, failure);
    return false;
  }
  return true;
}

struct EarlyWriteback::Internal
{
  std::string Path;
  std::mutex Mutex;
  std::condition_variable Stop;
  bool Stopping = false;
  std::thread Thread;

  void Run()
  {
    int descriptor = -1;
    std::unique_lock<std::mutex> lock(this->Mutex);
    while (!this->Stop.wait_for(lock, std::chrono::milliseconds(20), [this] { return this->Stopping; }))
    {
      lock.unlock();
      if (descriptor < 0)
      {
        descriptor = ::open(this->Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      }
#ifdef __linux__
      if (descriptor >= 0)
      {
        // The pages written so far start on their way to the disk; this
        // does not wait for them (the sync of ReplaceFile does).
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
      }
#endif
      lock.lock();
    }
    if (descriptor >= 0)
    {
      ::close(descriptor);
    }
  }
};

EarlyWriteback::EarlyWriteback(const std::string& path)
  : Private(new Internal)
{
  this->Private->Path = path;
  try
  {
    this->Private->Thread = std::thread([this] { this->Private->Run(); });
  }
  catch (const std::system_error&)
  {
    // No thread: the sync at the end does it all.
  }
}

EarlyWriteback::~EarlyWriteback()
{
  {
    std::lock_guard<std::mutex> lock(this->Private->Mutex);
    this->Private->Stopping = true;
  }
  this->Private->Stop.notify_all();
  if (this->Private->Thread.joinable())
  {
    this->Private->Thread.join();
  }
  delete this->Private;
}

bool WriteAll(int descriptor, const char* data, std::size_t size, int& error)
{
  while (size > 0)
  {
    const ssize_t count = ::write(descriptor, data, size);
    if (count < 0 && errno == EINTR)
    {
      continue;
    }
    if (count <= 0)
    {
      error = count < 0 ? errno : ENOSPC;
      return false;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteFileReplacing(const std::string& target, const std::string& content, std::string* error)
{
  const std::string written = CreateFileBeside(target, error);
  if (written.empty())
  {
    return false;
  }
  const int descriptor = ::open(written.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0)
  {
    SetError(error, "cannot write " + target + ": " + std::strerror(errno));
    RemoveFileBeside(written);
    return false;
  }
  int failure = 0;
  WriteAll(descriptor, content.data(), content.size(), failure);
  if (::close(descriptor) != 0 && !failure)
  {
    failure = errno;
  }
  if (failure)
  {
    SetError(error, "cannot write " + target + ": " + std::strerror(failure));
    RemoveFileBeside(written);
    return false;
  }
  return ReplaceFile(written, target, error);
}

std::string WriteFailureReason(const std::string& target)
{
  if (target.empty() || target.back() == '/')
  {
    return std::string();
  }
  const std::string folder = FolderOf(target);
  struct stat state;
  if (::stat(folder.c_str(), &state) != 0)
  {
    return std::strerror(errno);
  }
  int failure = 0;
  std::string error;
  const std::string probe = CreateFileBeside(target, &error);
  if (probe.empty())
  {
    failure = errno ? errno : EIO;
  }
  else
  {
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
    {
      failure = errno;
    }
    else
    {
      const std::string block(4096, ' ');
      if (WriteAll(descriptor, block.data(), block.size(), failure) && ::fsync(descriptor) != 0)
      {
        failure = errno;
      }
      ::close(descriptor);
    }
    RemoveFileBeside(probe);
  }
  struct statvfs space;
  if (!failure && ::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0)
  {
    failure = ENOSPC;
  }
  return failure ? std::string(std::strerror(failure)) : std::string();
}

void RemoveFileBeside(const std::string& written)
{
  if (!written.empty())
  {
    ::unlink(written.c_str());
  }
}
//----------------------------------------------------------------------------
std::string SafeFileName(const std::string& name, const std::string& fallback, const char* onlyKept)
{
  std::string safe;
  if (onlyKept)
  {
    for (unsigned char c : name)
    {
      const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 ||
                        (c != 0 && std::strchr(onlyKept, c) != nullptr);
      safe += kept ? static_cast<char>(c) : '_';
    }
    return safe.empty() ? fallback : safe;
  }
  for (unsigned char c : name)
  {
    const bool refused = c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                         c == '"' || c == '<' || c == '>' || c == '|';
    safe += refused ? '_' : static_cast<char>(c);
  }
  const std::string::size_type first = safe.find_first_not_of(". ");
  if (first == std::string::npos)
  {
    return fallback;
  }
  safe = safe.substr(first, safe.find_last_not_of(". ") - first + 1);
  std::string stem = safe.substr(0, safe.find('.'));
  for (char& c : stem)
  {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  static const char* const devices[] = { "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
    "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
  for (const char* device : devices)
  {
    if (stem == device)
    {
      safe.insert(stem.size(), "_");
      break;
    }
  }
  return safe;
}

} // namespace tarnel
