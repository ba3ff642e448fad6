#ifndef tarnelEndedProcessMark_h
#define tarnelEndedProcessMark_h

// For the tests of leftovers: the mark of a process of this host that has
// ended (as a killed run's), made by starting a child that ends at once.

#include "tarnelProcessLeftovers.h"

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace tarnel
{
/// "<host>-<pid>" of a child process that has ended; empty when none could be started.
inline std::string EndedProcessMark()
{
  const pid_t child = ::fork();
  if (child == 0)
  {
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child)
  {
    return std::string();
  }
  const std::string mine = ProcessMark();
  return mine.substr(0, mine.find_last_of('-') + 1) + std::to_string(child);
}

/// The process number of \a mark.
inline std::string PidOfMark(const std::string& mark)
{
  return mark.substr(mark.find_last_of('-') + 1);
}
} // namespace tarnel

#endif
