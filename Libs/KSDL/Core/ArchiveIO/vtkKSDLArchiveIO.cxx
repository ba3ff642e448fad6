// The zip-archive module of the scene library (see vtkKSDLArchiveIO_p.h):
// writing and safe extraction with libarchive.

#include "vtkKSDLArchiveIO_p.h"

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <vtkObjectFactory.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <langinfo.h>
#include <locale.h>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
/// Deflate cannot shrink data by much more than 1:1032; an entry claiming
/// more than this many bytes per archive byte cannot be genuine.
const std::uintmax_t MaximumCompressionRatio = 1100;
// Added to the ratio bound so that a very small archive still gets a workable limit. A 1000-byte
// archive may unpack to 1000 * 1100 + 1048576 = 2148576 bytes, an empty one to 1048576.
const std::uintmax_t SizeSlack = 1 << 20;
// Serves both as the buffer for reading files into an archive and as the read size given to
// libarchive, 65536 bytes.
const std::size_t BlockSize = 1 << 16;

/// Runs the calling thread with a UTF-8 character type while alive, so that
/// libarchive converts entry names as UTF-8 also in programs that never set a
/// locale ("C"). Other threads are not affected.
class ScopedUTF8Locale
{
public:
  // Leaves both members null when the thread already uses UTF-8, or when "C.UTF-8" does not exist
  // on the system; the destructor then has nothing to undo.
  ScopedUTF8Locale()
  {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
    {
      return;
    }
    // Only the character type is taken from "C.UTF-8". With no base locale given, the other
    // categories of the new locale are those of "C" while it is in use.
    this->UTF8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (this->UTF8)
    {
      this->Previous = uselocale(this->UTF8);
    }
  }
  ~ScopedUTF8Locale()
  {
    // The thread must leave the locale before it is freed: freeing one that is still in use is
    // undefined.
    if (this->UTF8)
    {
      uselocale(this->Previous);
      freelocale(this->UTF8);
    }
  }
  // A copy would restore and free the same locale a second time.
  ScopedUTF8Locale(const ScopedUTF8Locale&) = delete;
  ScopedUTF8Locale& operator=(const ScopedUTF8Locale&) = delete;

private:
  locale_t UTF8 = nullptr;
  locale_t Previous = nullptr;
};

/// The host of the call in progress on this thread (texts are translated
/// and entry paths checked by the scene library).
thread_local vtkKSDLArchiveIO::Host* CurrentHost = nullptr;

// Needs CurrentHost to be set, since it is used without a check. The methods of ArchiveIO set it
// before they call the functions here, so nothing in this namespace may translate a text outside
// such a call.
std::string Tr(const char* text, const std::vector<std::string>& arguments = {})
{
  return CurrentHost->Translate(text, arguments);
}

// Sends the text two ways: to the host's list, when there is a host, and to VTK's warning output
// under the name of the public function that failed.
void ReportError(vtkKSDLArchiveIO::Host* messages, const char* function, const std::string& text)
{
  if (messages)
  {
    messages->AddError(text);
  }
  vtkGenericWarningMacro("vtkKSDLArchive::" << function << " failed: " << text);
}

void ReportWarning(vtkKSDLArchiveIO::Host* messages, const char* function, const std::string& text)
{
  if (messages)
  {
    messages->AddWarning(text);
  }
  vtkGenericWarningMacro("vtkKSDLArchive::" << function << ": " << text);
}

// Must be called before the archive handle is freed, because the text and the code are read from
// it. A null handle gives "unknown error".
std::string ArchiveError(struct archive* archive)
{
  const char* text = archive ? archive_error_string(archive) : nullptr;
  std::string error = text ? text : "unknown error";
  // The library's own text ("Write error") may not say why: the system's
  // reason ("No space left on device") is added.
  const int code = archive ? archive_errno(archive) : 0;
  // Only positive codes are looked up as system error numbers; libarchive also uses a negative
  // code for errors that have none.
  if (code > 0)
  {
    const std::string reason = std::strerror(code);
    // Keeps the reason from showing twice when libarchive's text already contains it.
    if (error.find(reason) == std::string::npos)
    {
      error += ": " + reason;
    }
  }
  return error;
}

// Prefers the name converted to UTF-8 and falls back to the name as stored when that conversion
// fails. An entry with no name at all gives an empty string, which the callers pass to the host's
// path check like any other name.
std::string EntryName(struct archive_entry* entry)
{
  const char* name = archive_entry_pathname_utf8(entry);
  if (!name)
  {
    name = archive_entry_pathname(entry);
  }
  return name ? name : "";
}

//----------------------------------------------------------------------------
// Writing
struct ZipWriter
{
  // Borrowed: Zip creates this handle, closes it and frees it. The writer has no destructor, so
  // each way out of Zip after its creation has to free it.
  struct archive* Archive = nullptr;
  vtkKSDLArchiveIO::Host* Messages = nullptr;
  std::set<fs::path> Skip; // the archive being written, when inside the folder

  // Adds one folder entry without its contents. The trailing slash is how a zip archive marks a
  // folder, and the fixed permission keeps the folder's own mode out of the archive.
  bool WriteDirectoryEntry(const std::string& name, const fs::path& path)
  {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, (name + "/").c_str());
    archive_entry_set_filetype(entry, AE_IFDIR);
    archive_entry_set_perm(entry, 0755);
    archive_entry_set_size(entry, 0);
    struct stat info;
    // A failing stat only leaves the entry without a modification time; the folder is still added.
    if (::stat(path.c_str(), &info) == 0)
    {
      archive_entry_set_mtime(entry, info.st_mtime, 0);
    }
    const int status = archive_write_header(this->Archive, entry);
    archive_entry_free(entry);
    // Warnings of libarchive are negative as well, so they count as failures here. The entry can
    // be freed before this test because the error text belongs to the archive handle.
    if (status < ARCHIVE_OK)
    {
      ReportError(this->Messages, "Zip",
        Tr("Cannot add folder '%1' to the archive: %2", { name, ArchiveError(this->Archive) }));
      return false;
    }
    return true;
  }

  // Writes the header first, with the size found by stat, and then streams the contents in blocks,
  // so that a large file is never held in memory as a whole.
  bool WriteFileEntry(const std::string& name, const fs::path& path)
  {
    std::ifstream input(path, std::ios::binary);
    struct stat info;
    if (!input || ::stat(path.c_str(), &info) != 0)
    {
      ReportError(this->Messages, "Zip", Tr("Cannot read file '%1'.", { path.string() }));
      return false;
    }
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, info.st_size);
    archive_entry_set_mtime(entry, info.st_mtime, 0);
    const int status = archive_write_header(this->Archive, entry);
    archive_entry_free(entry);
    if (status < ARCHIVE_OK)
    {
      ReportError(this->Messages, "Zip",
        Tr("Cannot add file '%1' to the archive: %2", { name, ArchiveError(this->Archive) }));
      return false;
    }
    std::vector<char> buffer(BlockSize);
    // The last read usually comes up short and ends the loop, yet its bytes still count, which is
    // why gcount is used. A file of 150000 bytes is written as 65536, 65536 and 18928 bytes.
    while (input)
    {
      input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const std::streamsize count = input.gcount();
      if (count > 0 && archive_write_data(this->Archive, buffer.data(), static_cast<size_t>(count)) < 0)
      {
        ReportError(this->Messages, "Zip",
          Tr("Cannot add file '%1' to the archive: %2", { name, ArchiveError(this->Archive) }));
        return false;
      }
    }
    // Reaching the end of the file sets the fail and end flags but not the bad flag, so this tells
    // a real read error from a normal end.
    if (input.bad())
    {
      ReportError(this->Messages, "Zip", Tr("Cannot read file '%1'.", { path.string() }));
      return false;
    }
    return true;
  }

  // Adds a folder and then, depth first, what it holds. Entry names grow from the given name and
  // not from the path on disk: for the name "data", a file "x/a.txt" below the folder becomes
  // "data/x/a.txt". The first failure stops the whole walk, and it has been reported by then.
  bool WriteTree(const std::string& name, const fs::path& directory)
  {
    if (!this->WriteDirectoryEntry(name, directory))
    {
      return false;
    }
    std::error_code error;
    std::vector<fs::path> children;
    // When a step fails, the iterator becomes the end iterator and the error is set, so the loop
    // stops either way and the check after it tells a failed listing from a finished one.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    {
      children.push_back(it->path());
    }
    if (error)
    {
      ReportError(this->Messages, "Zip", Tr("Cannot list folder '%1': %2", { directory.string(), error.message() }));
      return false;
    }
    // The order in which a file system lists a folder is unspecified; sorting gives the same entry
    // order for the same tree.
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children)
    {
      const std::string childName = name + "/" + child.filename().string();
      // Looks at the child itself and not at what it links to. With a status that followed links,
      // the link test below would never be true and linked folders would be walked, even in a
      // cycle.
      const fs::file_status status = fs::symlink_status(child, error);
      // Tested before the type, so that the archive being written is not read into itself while it
      // grows. Paths are compared in resolved form, the form in which Zip put them into the set.
      if (this->Skip.count(fs::weakly_canonical(child, error)))
      {
        continue;
      }
      if (fs::is_symlink(status))
      {
        // Links and special files are left out with a warning only; the archive still counts as
        // written.
        ReportWarning(this->Messages, "Zip",
          Tr("'%1' is a link and was not added to the archive.", { child.string() }));
      }
      else if (fs::is_directory(status))
      {
        if (!this->WriteTree(childName, child))
        {
          return false;
        }
      }
      else if (fs::is_regular_file(status))
      {
        if (!this->WriteFileEntry(childName, child))
        {
          return false;
        }
      }
      else
      {
        ReportWarning(this->Messages, "Zip",
          Tr("'%1' is not a regular file or folder and was not added to the archive.", { child.string() }));
      }
    }
    return true;
  }
};

//----------------------------------------------------------------------------
// Reading
struct ArchiveReader
{
  struct archive* Archive = nullptr;
  ~ArchiveReader() { this->Close(); }
  // On failure the handle stays open, so that the caller can still ask ArchiveError why. The
  // destructor frees it.
  bool Open(const std::string& fileName)
  {
    this->Archive = archive_read_new();
    // Zip archives; tar archives (plain or gzip-compressed) go through the
    // same checks. Both filters keep the compression ratio bound true.
    archive_read_support_format_zip(this->Archive);
    archive_read_support_format_tar(this->Archive);
    archive_read_support_format_gnutar(this->Archive);
    archive_read_support_filter_gzip(this->Archive);
    return archive_read_open_filename(this->Archive, fileName.c_str(), BlockSize) == ARCHIVE_OK;
  }
  // Can be called more than once, because the handle is reset to null after it is freed.
  void Close()
  {
    if (this->Archive)
    {
      archive_read_free(this->Archive);
      this->Archive = nullptr;
    }
  }
};

struct PlannedEntry
{
  // The path as returned by the host's check, not the raw name in the archive. It is never empty
  // in a plan.
  std::string Relative;
  bool IsDirectory = false;
};

/// What is refused about an entry's type, or empty.
std::string CheckEntryType(struct archive_entry* entry)
{
  // Tested before the type, because a hard link may carry the type of a regular file and would
  // pass the tests below.
  if (archive_entry_hardlink(entry))
  {
    return Tr("it is a hard link");
  }
  const mode_t type = archive_entry_filetype(entry);
  if (type == AE_IFLNK || archive_entry_symlink(entry))
  {
    return Tr("it is a symbolic link");
  }
  if (type != AE_IFREG && type != AE_IFDIR)
  {
    return Tr("it is not a regular file or folder (device, FIFO or socket)");
  }
  return std::string();
}

/// Removes what a failed extraction created, newest first.
void RollBack(const std::vector<fs::path>& createdFiles, const std::vector<fs::path>& createdDirectories)
{
  // Errors are ignored on purpose: the failure that led here is already reported, and removal goes
  // on with the remaining paths.
  std::error_code error;
  for (auto it = createdFiles.rbegin(); it != createdFiles.rend(); ++it)
  {
    fs::remove(*it, error);
  }
  // Files go first so that their folders are empty by now. Going backwards then removes children
  // before parents: with "a" and "a/b" created in that order, "a/b" goes first. A folder that
  // holds something else stays.
  for (auto it = createdDirectories.rbegin(); it != createdDirectories.rend(); ++it)
  {
    fs::remove(*it, error); // only removes empty folders
  }
}

// Compares component by component, so "/data/out2" is not inside "/data/out" although the text
// starts the same. The root counts as inside itself. No links or ".." are resolved here; both
// paths have to be canonical already.
bool IsInside(const fs::path& path, const fs::path& root)
{
  auto rootIt = root.begin();
  auto pathIt = path.begin();
  for (; rootIt != root.end(); ++rootIt, ++pathIt)
  {
    if (rootIt->empty())
    {
      continue; // trailing separator
    }
    if (pathIt == path.end() || *pathIt != *rootIt)
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool Zip(const std::string& zipFileName, const std::string& directoryToZip, vtkKSDLArchiveIO::Host* messages)
{
  // Has to live as long as the archive is being written, since entry names are converted while
  // their headers are written.
  ScopedUTF8Locale utf8;
  std::error_code error;
  if (zipFileName.empty())
  {
    ReportError(messages, "Zip", Tr("No archive file name given."));
    return false;
  }
  // A path that ends in a slash has an empty file name; dropping that part turns "/tmp/data/" into
  // "/tmp/data", which gives the base name "data" below.
  fs::path directory = fs::path(directoryToZip).lexically_normal();
  if (directory.filename().empty())
  {
    directory = directory.parent_path();
  }
  if (directoryToZip.empty() || !fs::is_directory(directory, error))
  {
    ReportError(messages, "Zip", Tr("'%1' is not a folder.", { directoryToZip }));
    return false;
  }
  // Becomes the top folder of the archive, under which WriteTree puts the other entries. The file
  // system root has no such name and is refused.
  std::string baseName = fs::absolute(directory, error).lexically_normal().filename().string();
  if (baseName.empty() || baseName == "." || baseName == "..")
  {
    ReportError(messages, "Zip", Tr("'%1' cannot be archived: it has no folder name.", { directoryToZip }));
    return false;
  }

  const fs::path target(zipFileName);
  std::string besideError;
  // The archive is written under the target's name with the mark of this
  // process: one that a killed save left is recognised and removed by the
  // next save of the same target.
  const fs::path partial = tarnel::CreatePartialFileBeside(target.string(), &besideError);
  if (partial.empty())
  {
    ReportError(messages, "Zip", Tr("Cannot write archive '%1': %2", { zipFileName, besideError }));
    return false;
  }

  ZipWriter writer;
  writer.Messages = messages;
  // Both names are skipped: the target may be an older archive inside the folder, and the partial
  // file is the one now being written.
  writer.Skip.insert(fs::weakly_canonical(target, error));
  writer.Skip.insert(fs::weakly_canonical(partial, error));
  writer.Archive = archive_write_new();
  archive_write_set_format_zip(writer.Archive);
  archive_write_set_format_option(writer.Archive, "zip", "hdrcharset", "UTF-8");
  // The handle exists even when opening fails, so its error is read first, then it is freed and
  // the partial file removed.
  if (archive_write_open_filename(writer.Archive, partial.c_str()) != ARCHIVE_OK)
  {
    ReportError(messages, "Zip", Tr("Cannot write archive '%1': %2", { zipFileName, ArchiveError(writer.Archive) }));
    archive_write_free(writer.Archive);
    tarnel::RemoveFileBeside(partial.string());
    return false;
  }
  // Reports its own errors, so the code below adds a message only for what happens after it.
  bool success = writer.WriteTree(baseName, directory);
  // Closing writes the zip's central directory and can fail on its own, for example on a full
  // disk. It comes first in the condition so that it runs even after a failed WriteTree; its error
  // is reported only when nothing was before.
  if (archive_write_close(writer.Archive) != ARCHIVE_OK && success)
  {
    ReportError(messages, "Zip", Tr("Cannot write archive '%1': %2", { zipFileName, ArchiveError(writer.Archive) }));
    success = false;
  }
  archive_write_free(writer.Archive);
  if (!success)
  {
    // The system's reason is asked while the partial archive still takes
    // its room (once it is gone, a disk that was full has room again).
    const std::string reason = tarnel::WriteFailureReason(partial.string());
    if (!reason.empty())
    {
      ReportError(messages, "Zip", Tr("Cannot write archive '%1': %2", { zipFileName, reason }));
    }
    tarnel::RemoveFileBeside(partial.string());
    return false;
  }
  std::string replaceError;
  // Only a complete and closed archive gets here, since each failure above returns earlier. An
  // existing target is therefore not replaced by a half-written archive.
  if (!tarnel::ReplaceFile(partial.string(), target.string(), &replaceError))
  {
    ReportError(messages, "Zip", Tr("Cannot write archive '%1': %2", { zipFileName, replaceError }));
    return false;
  }
  return true;
}

/// Takes the path of an entry into the files and folders seen so far; the
/// reason it is refused when it conflicts with them (a path used twice, a
/// file used as a folder), empty when taken.
std::string TakePath(const std::string& relative, bool isDirectory, std::set<std::string>& files,
  std::set<std::string>& directories)
{
  // The path must not be empty: the list of parents would then be empty too and could not give up
  // its last element. CheckEntries calls this only for a non-empty path.
  std::string reason;
  std::string parent;
  std::stringstream components(relative);
  std::string component;
  std::vector<std::string> parents;
  // Builds the growing prefixes of the path: "a/b/c.txt" gives "a", "a/b" and "a/b/c.txt". The
  // last one is the entry itself and is taken off again, leaving the parents.
  while (std::getline(components, component, '/'))
  {
    parent += parent.empty() ? component : "/" + component;
    parents.push_back(parent);
  }
  parents.pop_back();
  for (const std::string& folder : parents)
  {
    if (files.count(folder))
    {
      reason = Tr("'%1' is a file of the archive and cannot be a folder", { folder });
    }
  }
  // A file must be new in both sets. After "a/b" was taken, "a" is known as a folder, so a file
  // "a" is refused here; in the opposite order the loop above refuses "a/b".
  if (reason.empty() && !isDirectory && (files.count(relative) || directories.count(relative)))
  {
    reason = Tr("the path appears more than once in the archive");
  }
  // A folder may be listed again, or after its contents, because neither changes what is written.
  // Only a file of the same path is a conflict.
  if (reason.empty() && isDirectory && files.count(relative))
  {
    reason = Tr("the path appears more than once in the archive");
  }
  // The sets change only for an accepted entry, so a refused one causes no further conflicts with
  // later entries.
  if (reason.empty())
  {
    directories.insert(parents.begin(), parents.end());
    (isDirectory ? directories : files).insert(relative);
  }
  return reason;
}

/// First pass: reads every entry and all its data, writing nothing, and
/// refuses the archive when any entry is unsafe, conflicts with another,
/// holds more than the archive can, or is damaged; then checks that the
/// destination has room (no destination: only listed). On success \a plan
/// lists the entries to write. Refusals are reported as failures of
/// \a function.
bool CheckEntries(const std::string& zipFileName, const std::string& destinationDirectory, std::uintmax_t sizeLimit,
  vtkKSDLArchiveIO::Host* messages, std::vector<PlannedEntry>& plan, const char* function)
{
  const std::string nothingExtracted = Tr("Nothing was extracted from '%1'.", { zipFileName });
  std::error_code error;
  ArchiveReader reader;
  if (!reader.Open(zipFileName))
  {
    ReportError(messages, function, Tr("Cannot open archive '%1': %2", { zipFileName, ArchiveError(reader.Archive) }));
    return false;
  }
  std::set<std::string> files;
  std::set<std::string> directories;
  std::uintmax_t totalSize = 0;
  bool refused = false;
  std::vector<char> sink;
  while (true)
  {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.Archive, &entry);
    if (status == ARCHIVE_EOF)
    {
      break;
    }
    // Accepts nothing but a plain success; a header read with a warning also refuses the archive.
    // Reading stops, since what follows a bad header cannot be relied on.
    if (status != ARCHIVE_OK)
    {
      ReportError(messages, function,
        Tr("Archive '%1' is damaged or truncated: %2", { zipFileName, ArchiveError(reader.Archive) }));
      refused = true;
      break;
    }
    const std::string name = EntryName(entry);
    std::string reason;
    // Both the path and the reason come back empty for the archive's root folder itself ("./").
    // Such an entry is read through like the others but is not planned.
    const std::string relative = CurrentHost->CheckEntryPath(name, reason);
    if (reason.empty())
    {
      reason = CheckEntryType(entry);
    }
    const bool isDirectory = archive_entry_filetype(entry) == AE_IFDIR;
    // An early refusal by the size the entry claims. An entry may state no size, or a wrong one,
    // so the bytes are counted below as well.
    if (reason.empty() && archive_entry_size_is_set(entry) &&
        (archive_entry_size(entry) < 0 || static_cast<std::uintmax_t>(archive_entry_size(entry)) > sizeLimit))
    {
      reason =
        Tr("its size (%1 bytes) is more than the archive can hold", { std::to_string(archive_entry_size(entry)) });
    }
    if (reason.empty() && !relative.empty())
    {
      reason = TakePath(relative, isDirectory, files, directories);
    }
    if (!reason.empty())
    {
      ReportError(messages, function, Tr("Archive entry '%1' is refused: %2.", { name, reason }));
      refused = true;
      // Go on checking: the user learns about every bad entry at once.
    }
    // Read the data through: this verifies checksums and the real size.
    std::uintmax_t entrySize = 0;
    const void* block = nullptr;
    size_t blockSize = 0;
    la_int64_t offset = 0;
    int dataStatus = ARCHIVE_OK;
    while ((dataStatus = archive_read_data_block(reader.Archive, &block, &blockSize, &offset)) == ARCHIVE_OK)
    {
      // Counted per entry and for the whole archive: the total also stops an archive of very many
      // entries that are each small.
      entrySize += blockSize;
      totalSize += blockSize;
      if (entrySize > sizeLimit || totalSize > sizeLimit)
      {
        break;
      }
    }
    // The break above leaves only the inner loop, so the limit is tested again. Unlike a bad name,
    // this ends the check at once, because reading on would unpack still more data.
    if (entrySize > sizeLimit || totalSize > sizeLimit)
    {
      ReportError(messages, function,
        Tr("Archive entry '%1' is refused: %2.", { name, Tr("it unpacks to more data than the archive can hold") }));
      refused = true;
      break;
    }
    // Only the end of the data is a proper end of the loop; a wrong checksum or a truncated entry
    // gives another status.
    if (dataStatus != ARCHIVE_EOF)
    {
      ReportError(messages, function,
        Tr("Archive '%1' is damaged or truncated: %2", { zipFileName, ArchiveError(reader.Archive) }));
      refused = true;
      break;
    }
    // Entries are kept in archive order, which WriteEntries relies on when it matches its own
    // reading against the plan.
    if (reason.empty() && !relative.empty())
    {
      plan.push_back(PlannedEntry{ relative, isDirectory });
    }
  }
  if (refused)
  {
    if (messages)
    {
      messages->AddError(nothingExtracted);
    }
    return false;
  }
  if (destinationDirectory.empty())
  {
    // Listed only: nothing will be written.
    return true;
  }
  // Enough room for the data?
  fs::path probe = fs::absolute(destinationDirectory, error);
  // Free space can be asked only of a path that exists, so this climbs to the nearest existing
  // parent: for "/data/new/run" with only "/data" present, it ends at "/data". The last condition
  // stops at the root, which is its own parent.
  while (!probe.empty() && !fs::exists(probe, error) && probe != probe.parent_path())
  {
    probe = probe.parent_path();
  }
  const fs::space_info space = fs::space(probe, error);
  // When the free space cannot be found out, the check is passed over and a full disk shows up
  // while writing. The size compared is the unpacked data counted above.
  if (!error && totalSize > space.available)
  {
    ReportError(messages, function,
      Tr("Not enough free disk space to extract '%1' (%2 bytes needed).", { zipFileName, std::to_string(totalSize) }));
    if (messages)
    {
      messages->AddError(nothingExtracted);
    }
    return false;
  }
  return true;
}

/// Creates the folders of a relative path below the root, refusing links;
/// the folders it made are added to createdDirectories.
bool MakeFolders(const fs::path& root, const std::string& relative, std::vector<fs::path>& createdDirectories,
  std::string& problem)
{
  // Expects a canonical root, because the resolved folder is compared with it at the end. Works
  // one component at a time, so that each level is looked at before anything is created below it.
  std::error_code error;
  fs::path folder = root;
  for (const fs::path& component : fs::path(relative))
  {
    folder /= component;
    const fs::file_status status = fs::symlink_status(folder, error);
    // Refuses a link even when it points to a folder inside the destination. Without this,
    // creating the next component would follow the link.
    if (fs::is_symlink(status))
    {
      problem = Tr("'%1' in the destination folder is a link", { folder.string() });
      return false;
    }
    if (!fs::exists(status))
    {
      if (!fs::create_directory(folder, error) && error)
      {
        problem = error.message();
        return false;
      }
      createdDirectories.push_back(folder);
    }
    else if (!fs::is_directory(status))
    {
      problem = Tr("'%1' in the destination folder is not a folder", { folder.string() });
      return false;
    }
  }
  // Resolves the finished path once more and compares it with the root, as a second check on the
  // result of the walk above.
  const fs::path resolved = fs::canonical(folder, error);
  if (error || !IsInside(resolved, root))
  {
    problem = Tr("'%1' lies outside the destination folder", { folder.string() });
    return false;
  }
  return true;
}

/// Copies the data of the current entry into the open file; the status of
/// the archive's last read (ARCHIVE_EOF when all was read), writeFailed set
/// when a write failed (errno tells why).
int CopyEntryData(struct archive* archive, int descriptor, bool& writeFailed)
{
  const void* block = nullptr;
  size_t blockSize = 0;
  la_int64_t offset = 0;
  int dataStatus = ARCHIVE_OK;
  // The write flag is tested first, so after a failed write no further block is read and errno
  // keeps the reason of that write. The status returned is then still that of the last good read,
  // so the caller has to look at the flag first.
  while (!writeFailed && (dataStatus = archive_read_data_block(archive, &block, &blockSize, &offset)) == ARCHIVE_OK)
  {
    const char* data = static_cast<const char*>(block);
    size_t done = 0;
    while (done < blockSize)
    {
      // Writes at the block's own offset, since a sparse entry may have gaps between blocks; gaps
      // in the new file read as zeros. A write may also take only part: if 40000 of 65536 bytes
      // are taken, the next round writes the other 25536 at offset + 40000.
      const ssize_t count = ::pwrite(descriptor, data + done, blockSize - done, offset + static_cast<la_int64_t>(done));
      // Zero counts as a failure too; otherwise the loop could go round forever without progress.
      if (count <= 0)
      {
        writeFailed = true;
        break;
      }
      done += static_cast<size_t>(count);
    }
  }
  return dataStatus;
}

/// Second pass: writes the planned entries below \a destinationDirectory,
/// never following a link and checking the resolved folder of every file;
/// what a failure leaves half-written is removed again.
bool WriteEntries(const std::string& zipFileName, const std::string& destinationDirectory,
  const std::vector<PlannedEntry>& plan, vtkKSDLArchiveIO::Host* messages, std::vector<std::string>* extractedFiles)
{
  const std::string nothingExtracted = Tr("Nothing was extracted from '%1'.", { zipFileName });
  std::error_code error;
  std::vector<fs::path> createdFiles;
  std::vector<fs::path> createdDirectories;
  // Holds the lists by reference, so it undoes whatever was created up to the moment of the call.
  // It always returns false, which lets each error be handled as "return fail(...)".
  auto fail = [&](const std::string& text) {
    ReportError(messages, "Unzip", text);
    RollBack(createdFiles, createdDirectories);
    if (messages)
    {
      messages->AddError(nothingExtracted);
    }
    return false;
  };

  // The destination folder and its missing parents.
  const fs::path destination = fs::absolute(destinationDirectory, error).lexically_normal();
  {
    std::vector<fs::path> missing;
    // Collects the missing folders from the innermost outwards; the loop below creates them in
    // reverse, parents first. For "/data/new/run" with only "/data" present, it collects "run",
    // then "new". A link counts as present, even one that leads nowhere.
    for (fs::path folder = destination; !folder.empty() && !fs::exists(fs::symlink_status(folder, error));
         folder = folder.parent_path())
    {
      missing.push_back(folder);
      if (folder == folder.parent_path())
      {
        break;
      }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
      if (!fs::create_directory(*it, error) && error)
      {
        return fail(Tr("Cannot create folder '%1': %2", { it->string(), error.message() }));
      }
      // Recorded like the folders of the archive, so a failed extraction also removes a
      // destination folder that it made itself.
      createdDirectories.push_back(*it);
    }
  }
  if (!fs::is_directory(destination, error))
  {
    return fail(Tr("'%1' is not a folder.", { destinationDirectory }));
  }
  // The destination may be reached through links; they are resolved once here. Everything below is
  // built on this path, and MakeFolders needs it in this form.
  const fs::path root = fs::canonical(destination, error);
  if (error)
  {
    return fail(Tr("Cannot open folder '%1': %2", { destinationDirectory, error.message() }));
  }

  // The archive is opened again because a reader only moves forward and the first pass has read to
  // the end. The destructor closes it on every return.
  ArchiveReader reader;
  if (!reader.Open(zipFileName))
  {
    return fail(Tr("Cannot open archive '%1': %2", { zipFileName, ArchiveError(reader.Archive) }));
  }
  std::vector<std::string> written;
  std::vector<char> buffer;
  std::size_t planIndex = 0;
  while (true)
  {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.Archive, &entry);
    if (status == ARCHIVE_EOF)
    {
      break;
    }
    if (status != ARCHIVE_OK)
    {
      return fail(Tr("Archive '%1' is damaged or truncated: %2", { zipFileName, ArchiveError(reader.Archive) }));
    }
    std::string reason;
    const std::string relative = CurrentHost->CheckEntryPath(EntryName(entry), reason);
    // Skips the same entries that CheckEntries did not plan, which keeps the index in step with
    // the archive.
    if (relative.empty())
    {
      continue; // the root folder itself ("./")
    }
    // The archive must read as it did in the first pass.
    if (!reason.empty() || planIndex >= plan.size() || plan[planIndex].Relative != relative)
    {
      return fail(Tr("Archive '%1' changed while it was being extracted.", { zipFileName }));
    }
    // Advances the index for each planned entry, folders included.
    const PlannedEntry& planned = plan[planIndex++];
    std::string problem;
    if (planned.IsDirectory)
    {
      if (!MakeFolders(root, relative, createdDirectories, problem))
      {
        return fail(Tr("Cannot extract '%1': %2", { relative, problem }));
      }
      continue;
    }
    const fs::path relativePath(relative);
    // An archive may hold "a/b.txt" without an entry for "a", so the parents are made here if
    // needed. Files directly in the root need none.
    if (relativePath.has_parent_path() &&
        !MakeFolders(root, relativePath.parent_path().string(), createdDirectories, problem))
    {
      return fail(Tr("Cannot extract '%1': %2", { relative, problem }));
    }
    const fs::path target = root / relativePath;
    // Asked before open, which would create the file. Only a file that was not there before may be
    // removed by a rollback.
    const bool existed = fs::exists(fs::symlink_status(target, error));
    // O_NOFOLLOW makes the call fail when the target itself is a link; MakeFolders has checked the
    // folders above it. An existing file is emptied and overwritten. The mode is fixed, reduced by
    // the process's umask, so permissions stored in the archive are not applied.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
      return fail(Tr("Cannot extract '%1': %2", { relative, std::strerror(errno) }));
    }
    // Recorded before any data is copied, so that a half-written file is removed as well.
    if (!existed)
    {
      createdFiles.push_back(target);
    }
    bool writeFailed = false;
    const int dataStatus = CopyEntryData(reader.Archive, descriptor, writeFailed);
    const int writeErrno = errno;
    const bool closed = ::close(descriptor) == 0;
    if (writeFailed || !closed)
    {
      return fail(Tr("Cannot extract '%1': %2", { relative, std::strerror(writeErrno) }));
    }
    // The first pass read this data to its end, so any other status means that the file now reads
    // differently or can no longer be read.
    if (dataStatus != ARCHIVE_EOF)
    {
      return fail(Tr("Archive '%1' is damaged or truncated: %2", { zipFileName, ArchiveError(reader.Archive) }));
    }
    // Holds full paths below the resolved root, and files only; folders are not listed.
    written.push_back(target.string());
  }
  // Filled only once everything is written. Unzip empties the list at its start, so after a
  // failure the caller finds it empty.
  if (extractedFiles)
  {
    *extractedFiles = written;
  }
  return true;
}

//----------------------------------------------------------------------------
bool Unzip(const std::string& zipFileName, const std::string& destinationDirectory, vtkKSDLArchiveIO::Host* messages,
  std::vector<std::string>* extractedFiles)
{
  ScopedUTF8Locale utf8;
  if (extractedFiles)
  {
    extractedFiles->clear();
  }
  std::error_code error;
  if (destinationDirectory.empty())
  {
    ReportError(messages, "Unzip", Tr("No destination folder given."));
    return false;
  }
  // The size of the archive file is the base of the limit on unpacked data, so it is needed before
  // any entry is read.
  const std::uintmax_t archiveSize = fs::file_size(zipFileName, error);
  if (error || !fs::is_regular_file(zipFileName, error))
  {
    ReportError(messages, "Unzip",
      Tr("Cannot open archive '%1': the file does not exist or is not readable.", { zipFileName }));
    return false;
  }
  const std::uintmax_t sizeLimit = archiveSize * MaximumCompressionRatio + SizeSlack;

  std::vector<PlannedEntry> plan;
  // The two passes belong together: the first reads the whole archive without touching the
  // destination, so a bad last entry is found before the first file is written. The second follows
  // the plan made here.
  if (!CheckEntries(zipFileName, destinationDirectory, sizeLimit, messages, plan, "Unzip"))
  {
    return false;
  }
  return WriteEntries(zipFileName, destinationDirectory, plan, messages, extractedFiles);
}

//----------------------------------------------------------------------------
bool List(const std::string& zipFileName, vtkKSDLArchiveIO::Host* messages, std::vector<std::string>& files)
{
  ScopedUTF8Locale utf8;
  files.clear();
  std::error_code error;
  const std::uintmax_t archiveSize = fs::file_size(zipFileName, error);
  if (error || !fs::is_regular_file(zipFileName, error))
  {
    ReportError(messages, "ListArchive",
      Tr("Cannot open archive '%1': the file does not exist or is not readable.", { zipFileName }));
    return false;
  }
  std::vector<PlannedEntry> plan;
  // The empty destination leaves out the check for free space. The rest is the full first pass, so
  // listing unpacks all the data, and one refused entry makes the whole call fail.
  if (!CheckEntries(zipFileName, std::string(), archiveSize * MaximumCompressionRatio + SizeSlack, messages, plan,
        "ListArchive"))
  {
    return false;
  }
  for (const PlannedEntry& entry : plan)
  {
    if (!entry.IsDirectory)
    {
      files.push_back(entry.Relative);
    }
  }
  return true;
}

// Connects the interface to the functions above. Each method sets the thread's host for the length
// of one call and clears it afterwards, so the host needs to live only that long.
class ArchiveIO : public vtkKSDLArchiveIO
{
public:
  bool List(const std::string& zipFileName, std::vector<std::string>& files, Host& host) override
  {
    CurrentHost = &host;
    // The leading "::" is needed: inside the class the plain name would find the method itself and
    // not the function.
    const bool done = ::List(zipFileName, &host, files);
    CurrentHost = nullptr;
    return done;
  }
  bool Zip(const std::string& zipFileName, const std::string& directoryToZip, Host& host) override
  {
    CurrentHost = &host;
    const bool done = ::Zip(zipFileName, directoryToZip, &host);
    CurrentHost = nullptr;
    return done;
  }
  bool Unzip(const std::string& zipFileName, const std::string& destinationDirectory,
    std::vector<std::string>* extractedFiles, Host& host) override
  {
    CurrentHost = &host;
    const bool done = ::Unzip(zipFileName, destinationDirectory, &host, extractedFiles);
    CurrentHost = nullptr;
    return done;
  }
};
} // namespace

// C linkage keeps the symbol's name unmangled and the attribute exports it, so that it can be
// looked up by name in the loaded library.
extern "C" __attribute__((visibility("default"))) void* vtkKSDLArchiveIOInstance()
{
  // One object serves all callers and belongs to this library, so a caller must not delete it.
  // ArchiveIO adds no fields, and the host of a call is kept per thread.
  static ArchiveIO io;
  // Converted to the interface first, because a caller can turn the untyped pointer back only into
  // the type it was made from.
  return static_cast<vtkKSDLArchiveIO*>(&io);
}
