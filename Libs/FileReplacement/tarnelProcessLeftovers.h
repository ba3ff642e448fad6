#ifndef tarnelProcessLeftovers_h
#define tarnelProcessLeftovers_h

#include "TarnelFileReplacementExport.h"

#include <string>

/// What a process leaves behind while it works (a partial archive beside
/// its target, a work folder, the settings of a temporary run) carries the
/// mark of that process in its name, so that a process killed before it
/// could clean up is recognised later and its leftovers removed by the next
/// one that looks.
namespace tarnel
{
/// The mark of this process: "<host>-<pid>", the host name made safe for a
/// file name.
TARNELFILEREPLACEMENT_EXPORT std::string ProcessMark();

/// Whether \a mark (as made by ProcessMark) names a process of this host
/// that has ended. The marks of other hosts, of running processes and marks
/// that cannot be read are not: what they name is left alone.
TARNELFILEREPLACEMENT_EXPORT bool IsMarkOfEndedProcess(const std::string& mark);

/// Makes (or finds again) the private folder "<parent>/<prefix><mark>" of
/// this process and returns its path: made with mode 0700; one that exists
/// must be a folder (not a link) owned by the user, and loses its group and
/// other permissions. Empty on failure, with the reason in \a error.
TARNELFILEREPLACEMENT_EXPORT std::string ProcessFolder(const std::string& parent, const std::string& prefix,
  std::string* error = nullptr);

/// Makes the new, empty file "<target>.partial-<mark>" beside \a target,
/// for a write of this process that ReplaceFile puts in place (or
/// RemoveFileBeside drops). The partial files of \a target that ended
/// processes left are removed first. Empty on failure, with the reason in
/// \a error.
TARNELFILEREPLACEMENT_EXPORT std::string CreatePartialFileBeside(const std::string& target,
  std::string* error = nullptr);

/// Removes the entries of \a folder named "<prefix><mark><suffix>" whose
/// mark is that of an ended process and that belong to this user: a folder
/// with all it holds, a link (not what it points to). Returns how many were
/// removed.
TARNELFILEREPLACEMENT_EXPORT int RemoveLeftoversOfEndedProcesses(const std::string& folder, const std::string& prefix,
  const std::string& suffix = std::string());

/// The start of the name of a file or folder that this process makes many
/// of, each with a part of its own after it: "<prefix><mark>.".
TARNELFILEREPLACEMENT_EXPORT std::string MarkedNamePrefix(const std::string& prefix);

/// Removes the entries of \a folder named "<prefix><mark>.<rest>" (as made
/// with MarkedNamePrefix) whose mark is that of an ended process of this host
/// and that belong to this user: a folder with all it holds, a link (not
/// what it points to). Returns how many were removed.
TARNELFILEREPLACEMENT_EXPORT int RemoveMarkedLeftoversOfEndedProcesses(const std::string& folder,
  const std::string& prefix);
} // namespace tarnel

#endif
