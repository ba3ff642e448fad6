/*
 * Ties names on disk to a host and a process number, so that entries whose process has ended can
 * be told from those in use and removed. Creation goes through ProcessMark; the two cleanups list
 * a folder, cut the mark out of a name, put it to IsMarkOfEndedProcess and hand what passes to
 * RemoveEntries, which checks the owner. CreatePartialFileBeside runs such a cleanup before it
 * makes its own file. Nothing is stored between calls: the host name and process number are asked
 * for anew, so writer and checker agree only while both build the mark the same way.
 */
#include "tarnelProcessLeftovers.h"
#include "tarnelFileReplacement.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The host name in the strict form of SafeFileName ("." and "-" kept: the
/// marks earlier runs wrote stay recognised); "host" when it cannot be read.
std::string SafeHostName()
{
  char buffer[256] = { 0 };
  // One byte less than the buffer is offered, so a name cut short still ends in a zero.
  if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
  {
    buffer[0] = 0;
  }
  return tarnel::SafeFileName(buffer, "host", ".-");
}

/// Removes \a names of \a folder that belong to this user (a folder with
/// all it holds, a link itself). Returns how many were removed.
int RemoveEntries(const std::string& folder, const std::vector<std::string>& names)
{
  int removed = 0;
  for (const std::string& name : names)
  {
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
    struct stat state;
    // lstat looks at the entry itself, so a link is judged by its own owner and not by that of its
    // target.
    if (::lstat(path.c_str(), &state) != 0 || state.st_uid != ::getuid())
    {
      continue;
    }
    std::error_code error;
    // A link is removed itself; what it points to is not entered.
    if (std::filesystem::remove_all(path, error) > 0 && !error)
    {
      ++removed;
    }
  }
  return removed;
}
} // namespace

namespace tarnel
{
std::string ProcessMark()
{
  return SafeHostName() + "-" + std::to_string(static_cast<long long>(::getpid()));
}

bool IsMarkOfEndedProcess(const std::string& mark)
{
  // The host may hold dashes itself, so the last one splits: "my-host-4711" gives "my-host" and
  // 4711.
  const std::string::size_type dash = mark.find_last_of('-');
  // Both parts must be non-empty and the number at most nine digits, which keeps it within a
  // 32-bit pid_t.
  if (dash == std::string::npos || dash == 0 || dash + 1 >= mark.size() || dash + 1 + 9 < mark.size())
  {
    return false;
  }
  if (mark.substr(0, dash) != SafeHostName())
  {
    return false;
  }
  long long pid = 0;
  for (std::string::size_type i = dash + 1; i < mark.size(); ++i)
  {
    if (mark[i] < '0' || mark[i] > '9')
    {
      return false;
    }
    pid = pid * 10 + (mark[i] - '0');
  }
  // kill takes 0 and negative numbers as process groups, so they must not reach it.
  if (pid <= 0 || pid == static_cast<long long>(::getpid()))
  {
    return false;
  }
  // A process of another user answers EPERM: it runs.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string ProcessFolder(const std::string& parent, const std::string& prefix, std::string* error)
{
  auto fail = [error](const std::string& text) {
    if (error)
    {
      *error = text;
    }
    return std::string();
  };
  if (parent.empty())
  {
    return fail("no folder given");
  }
  const std::string path = (parent.back() == '/' ? parent : parent + "/") + prefix + ProcessMark();
  // Creating first and asking afterwards leaves no gap between a check and the creation; EEXIST
  // leads to the checks below.
  if (::mkdir(path.c_str(), 0700) == 0)
  {
    return path;
  }
  if (errno != EEXIST)
  {
    return fail("cannot create " + path + ": " + std::strerror(errno));
  }
  struct stat state;
  if (::lstat(path.c_str(), &state) != 0)
  {
    return fail("cannot use " + path + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(state.st_mode))
  {
    return fail("cannot use " + path + ": it is not a folder");
  }
  if (state.st_uid != ::getuid())
  {
    return fail("cannot use " + path + ": it belongs to another user");
  }
  // Only the owner's bits are kept: 0755 becomes 0700, 0550 becomes 0500.
  if ((state.st_mode & 077) != 0 && ::chmod(path.c_str(), state.st_mode & 0700) != 0)
  {
    return fail("cannot make " + path + " private: " + std::strerror(errno));
  }
  return path;
}

std::string CreatePartialFileBeside(const std::string& target, std::string* error)
{
  auto fail = [error](const std::string& text) {
    if (error)
    {
      *error = text;
    }
    return std::string();
  };
  if (target.empty() || target.back() == '/')
  {
    return fail("no file name given");
  }
  const std::string::size_type slash = target.find_last_of('/');
  // "dir/a.nrrd" gives "dir"; for "/a.nrrd" the slash is at 0 and one character is kept, giving
  // "/".
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".partial-";
  RemoveLeftoversOfEndedProcesses(folder, prefix);
  const std::string partial = target + ".partial-" + ProcessMark();
  // The cleanup above skips this process's own mark, so a file of that name can still be there; it
  // is removed once and the creation tried again.
  for (int attempt = 0; attempt < 2; ++attempt)
  {
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0)
    {
      ::close(descriptor);
      return partial;
    }
    if (errno != EEXIST || attempt > 0)
    {
      break;
    }
    // Left by an ended process that had this one's number: a file of the
    // user's is taken away, anything else is not touched.
    struct stat state;
    if (::lstat(partial.c_str(), &state) != 0 || !S_ISREG(state.st_mode) || state.st_uid != ::getuid() ||
        ::unlink(partial.c_str()) != 0)
    {
      // lstat or unlink may have changed errno, or not set it at all; the message below reports
      // that the name is taken.
      errno = EEXIST;
      break;
    }
  }
  return fail("cannot create " + partial + ": " + std::strerror(errno));
}

int RemoveLeftoversOfEndedProcesses(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!directory)
  {
    return 0;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(directory))
  {
    const std::string name(entry->d_name);
    // The length test leaves at least one character for the mark and keeps the subtraction below
    // from wrapping around.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
      continue;
    }
    const std::string mark = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (IsMarkOfEndedProcess(mark))
    {
      stale.push_back(name);
    }
  }
  ::closedir(directory);
  // Removal waits until the listing is closed, so the folder does not change while it is read.
  return RemoveEntries(folder, stale);
}

std::string MarkedNamePrefix(const std::string& prefix)
{
  return prefix + ProcessMark() + ".";
}

int RemoveMarkedLeftoversOfEndedProcesses(const std::string& folder, const std::string& prefix)
{
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!directory)
  {
    return 0;
  }
  // The host part is this host's: a mark of another host names nothing that
  // can be checked from here.
  const std::string start = prefix + SafeHostName() + "-";
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(directory))
  {
    const std::string name(entry->d_name);
    if (name.compare(0, start.size(), start) != 0)
    {
      continue;
    }
    // The search starts after the host, which may hold dots: in "run-node.lan-4711.tmp" with
    // prefix "run-" it finds the dot after 4711. An empty number or an empty rest is passed over.
    const std::string::size_type dot = name.find('.', start.size());
    if (dot == std::string::npos || dot == start.size() || dot + 1 >= name.size())
    {
      continue;
    }
    const std::string mark = name.substr(prefix.size(), dot - prefix.size());
    if (IsMarkOfEndedProcess(mark))
    {
      stale.push_back(name);
    }
  }
  ::closedir(directory);
  return RemoveEntries(folder, stale);
}
} // namespace tarnel
