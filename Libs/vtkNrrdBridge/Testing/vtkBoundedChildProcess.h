#ifndef vtkBoundedChildProcess_h
#define vtkBoundedChildProcess_h

// Runs a piece of a test in a child process with a time limit, so that a
// reader that crashes, aborts or never returns on a hostile file fails the
// test instead of ending or blocking the test program. Also the place to
// give the child a file-size limit that stands in for a full disk, and a
// bound on the memory it may take.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace vtkBoundedChildProcess
{
enum class Outcome
{
  Finished, // the work returned; ExitCode is its result
  Crashed,  // ended by a signal
  TimedOut  // killed after the time limit
};

struct Result
{
  Outcome How = Outcome::Crashed;
  int ExitCode = -1;
  std::string Output; // what the work put in its text
  int Signal = 0;
};

inline const char* OutcomeName(Outcome how)
{
  return how == Outcome::Finished ? "finished" : how == Outcome::Crashed ? "crashed" : "timed out";
}

/// Runs \a work in a forked child; it fills the text it reports and returns
/// the child's exit code. The child is killed after \a seconds.
inline Result Run(const std::function<int(std::string&)>& work, int seconds)
{
  Result result;
  int fds[2];
  if (pipe(fds) != 0)
  {
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0)
  {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0)
  {
    close(fds[0]);
    std::string text;
    int code = 100;
    try
    {
      code = work(text);
    }
    catch (...)
    {
      text += "\nexception";
      code = 101;
    }
    size_t written = 0;
    while (written < text.size())
    {
      const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
      if (n <= 0)
      {
        break;
      }
      written += static_cast<size_t>(n);
    }
    close(fds[1]);
    _exit(code);
  }
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool timedOut = false;
  char buffer[4096];
  for (;;)
  {
    const long long left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
    {
      timedOut = true;
      break;
    }
    pollfd descriptor = { fds[0], POLLIN, 0 };
    const int ready = poll(&descriptor, 1, static_cast<int>(left < 1000 ? left : 1000));
    if (ready <= 0)
    {
      continue;
    }
    const ssize_t count = read(fds[0], buffer, sizeof(buffer));
    if (count > 0)
    {
      result.Output.append(buffer, static_cast<size_t>(count));
    }
    else if (count == 0 || errno != EINTR)
    {
      break;
    }
  }
  close(fds[0]);
  if (timedOut)
  {
    kill(pid, SIGKILL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
  {
  }
  if (timedOut)
  {
    result.How = Outcome::TimedOut;
  }
  else if (WIFEXITED(status))
  {
    result.How = Outcome::Finished;
    result.ExitCode = WEXITSTATUS(status);
  }
  else
  {
    result.How = Outcome::Crashed;
    result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

/// In a child: files can grow to \a bytes at most, and writing past that
/// fails with EFBIG instead of ending the process (a full disk).
inline void LimitFileSize(rlim_t bytes)
{
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  limit.rlim_cur = bytes;
  limit.rlim_max = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

/// In a child: the process may map at most \a bytes more address space than
/// it has mapped now (its libraries and what the test made before); an
/// allocation past that fails. False when the limit cannot be set.
inline bool LimitAddressSpaceGrowth(unsigned long long bytes)
{
  unsigned long long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  const bool known = statm && std::fscanf(statm, "%llu", &pages) == 1;
  if (statm)
  {
    std::fclose(statm);
  }
  if (!known)
  {
    return false;
  }
  rlimit limit;
  limit.rlim_cur = static_cast<rlim_t>(pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + bytes);
  limit.rlim_max = limit.rlim_cur;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}
} // namespace vtkBoundedChildProcess

#endif
