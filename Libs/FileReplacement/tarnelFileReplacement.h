#ifndef tarnelFileReplacement_h
#define tarnelFileReplacement_h

#include "TarnelFileReplacementExport.h"

#include <cstddef>
#include <string>

/// Replacing a file so that it is never seen half-written: the new content
/// is written to a file beside the target (in the same folder, so that the
/// rename is atomic), flushed to disk, and renamed over the target. A
/// failure at any step leaves the target as it was and removes the file
/// beside it.
///
/// Permissions: the new file keeps the permissions of the file it replaces
/// (a file the user made private stays private); a file that did not exist
/// gets the permissions of any new file in its folder (0666 less the
/// process's file-creation mask).
namespace tarnel
{
/// Makes a new, empty file beside \a target and returns its path; empty on
/// failure, with the reason in \a error. The file is created by this call
/// (never one that existed, nor through a link), with the permissions of a
/// new file. Its name is hidden, carries the mark of this process
/// (tarnelProcessLeftovers.h) and ends with the target's file name, so
/// that writers choosing a format by the extension ("brain.nii.gz") choose
/// the target's. What writes of ended processes left beside the target (a
/// save that was killed) is removed first.
TARNELFILEREPLACEMENT_EXPORT std::string CreateFileBeside(const std::string& target, std::string* error = nullptr);

/// Makes a new, empty, private folder beside \a target (for writers that
/// make several files, or name their files themselves), named and cleaned
/// up after as CreateFileBeside's files are; empty on failure.
/// Its files go into place with ReplaceFile; the caller removes the folder.
TARNELFILEREPLACEMENT_EXPORT std::string CreateFolderBeside(const std::string& target, std::string* error = nullptr);

/// Puts the completely written file \a written (made beside \a target) in
/// place of \a target: syncs its data to disk, gives it the permissions of
/// the rule above, renames it over \a target and syncs the folder. On
/// failure \a written is removed, \a target is unchanged, and false is
/// returned with the reason in \a error.
TARNELFILEREPLACEMENT_EXPORT bool ReplaceFile(const std::string& written, const std::string& target,
  std::string* error = nullptr);

/// Replacing many files together (the data files of a scene saved with its
/// data), with one sync for all of them in place of two for each. While a
/// batch lives, ReplaceFile on its thread does not put a file written beside
/// its target in place: it gives the file its permissions and keeps it
/// aside. Commit then sends every kept file to the disk together, renames
/// each over its target and syncs each folder once. A batch that ends
/// without Commit (a save that failed on the way) removes the files it kept:
/// every target is left as it was. So is every target when the process is
/// killed before Commit: what it kept is a leftover of an ended process,
/// removed by the next write into its folder. A file written into a folder
/// of its own (CreateFolderBeside) is moved beside its target to wait there;
/// files replaced inside such a folder are replaced at once, as without a
/// batch.
///
/// Until Commit, a target still holds its old content: PendingFileOf names
/// the file that will replace it (the same file, renamed, so its size, time
/// and identity are those the target will have).
class TARNELFILEREPLACEMENT_EXPORT ReplacementBatch
{
public:
  /// Becomes the batch of this thread. A batch made while another lives
  /// (a scene bundle written during a save) keeps its own files and puts
  /// them in place with its own commit; the other one is the thread's batch
  /// again when it ends.
  ReplacementBatch();
  ~ReplacementBatch();
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;

  /// Puts every kept file in place; later replacements are made at once
  /// while this batch lives (then as before it: in the batch it was made in,
  /// if any). On failure before the first rename every target is
  /// unchanged; the kept files are removed, and false is returned with the
  /// reason in \a error. Later calls do nothing.
  bool Commit(std::string* error = nullptr);
  /// How many files wait for Commit.
  std::size_t GetNumberOfPendingFiles() const;

  /// The file that will replace \a target when this thread's batch is
  /// committed; empty when none waits for it.
  static std::string PendingFileOf(const std::string& target);

private:
  struct Internal;
  Internal* Private;
};

/// While it lives, what is written to the file at \a path (made beside a
/// target and written by a library in one long call) is sent to the disk as
/// it comes, from a thread of its own, so that ReplaceFile's sync at the end
/// finds little left to wait for. It changes nothing of the file; a file
/// that does not appear, or a system that cannot start the writing of a
/// file's data early, leaves it all to that sync.
class TARNELFILEREPLACEMENT_EXPORT EarlyWriteback
{
public:
  explicit EarlyWriteback(const std::string& path);
  ~EarlyWriteback();
  EarlyWriteback(const EarlyWriteback&) = delete;
  EarlyWriteback& operator=(const EarlyWriteback&) = delete;

private:
  struct Internal;
  Internal* Private;
};

/// Writes all of \a size bytes of \a data to the open file \a descriptor,
/// going on after interruptions and short writes. False with the system's
/// error in \a error (ENOSPC for a write that wrote nothing) otherwise.
TARNELFILEREPLACEMENT_EXPORT bool WriteAll(int descriptor, const char* data, std::size_t size, int& error);

/// Writes \a content as the file \a target: CreateFileBeside, all of the
/// content, ReplaceFile.
TARNELFILEREPLACEMENT_EXPORT bool WriteFileReplacing(const std::string& target, const std::string& content,
  std::string* error = nullptr);

/// The system's reason ("No space left on device", "Read-only file system",
/// "Permission denied") why a file cannot be written beside \a target now,
/// for a writer that failed without telling why: a small file is made,
/// written and synced beside the target, then removed. A folder whose file
/// system has no block left is full. Empty when nothing fails.
TARNELFILEREPLACEMENT_EXPORT std::string WriteFailureReason(const std::string& target);

/// Removes a file made by CreateFileBeside that is not to be used (no
/// error when it is gone already).
TARNELFILEREPLACEMENT_EXPORT void RemoveFileBeside(const std::string& written);

/// \a name made usable as the name of one file in a folder, on any file
/// system a scene may be copied to: path separators, control characters, DEL
/// and the characters some file systems refuse (: * ? " < > |) become "_";
/// leading and trailing dots and spaces go (no hidden file, no "." or "..",
/// no name that some systems cut short); a device name of those systems
/// (CON, NUL, COM1, ... with any extension) gets "_" after its stem;
/// \a fallback when nothing is left. The one rule for every file name made
/// from a node or segment name: Save Data, scene bundles and segment files.
///
/// With \a onlyKept, the strict form for names that must read the same to
/// every program and shell they are handed to (a process mark made from the
/// host name, the cache name of a URL, a node handed to a tool): only ASCII
/// letters, digits, bytes of UTF-8 sequences and the characters of
/// \a onlyKept stay, every other character becomes "_", and nothing else is
/// changed (these names are parts of longer names, or keep their dots);
/// \a fallback when \a name is empty.
TARNELFILEREPLACEMENT_EXPORT std::string SafeFileName(const std::string& name, const std::string& fallback,
  const char* onlyKept = nullptr);
} // namespace tarnel

#endif
