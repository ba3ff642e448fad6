/*
 * Passes archive calls on to a separately loaded module and decides which entry names may be
 * extracted. Each call loads the module through ArchiveIO, wraps the caller's messages in a Host,
 * and hands both over; the module reports, translates and checks paths through that Host.
 * ExtractTar is built on ListArchive and Unzip and adds only relative paths and optional listing.
 * Result lists are cleared before the module is loaded, so a failed load also leaves them empty.
 */
#include "vtkKSDLArchive.h"

#include "vtkKSDLArchiveIO_p.h"
#include "vtkKSDLI18N.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLModuleLoader_p.h"

#include <vtkObjectFactory.h>
#include <vtksys/SystemTools.hxx>

#include <sstream>

vtkStandardNewMacro(vtkKSDLArchive);

namespace
{
const char* const Context = "vtkKSDLArchive";

// For texts without arguments; those with %1 and the like go through Host::Translate.
std::string Tr(const char* text)
{
  return vtkKSDLI18N::Format(vtkKSDLTr(Context, text), {});
}

/// The scene library's side of an archive call.
class Host : public vtkKSDLArchiveIO::Host
{
public:
  // The collection is kept as a plain pointer without a reference. That is enough because each
  // Host is a local variable of one call and ends before the caller's collection can.
  explicit Host(vtkKSDLMessageCollection* messages)
    : Messages(messages)
  {
  }
  void AddError(const std::string& text) override
  {
    if (this->Messages)
    {
      this->Messages->AddError(text);
    }
  }
  void AddWarning(const std::string& text) override
  {
    if (this->Messages)
    {
      this->Messages->AddWarning(text);
    }
  }
  std::string Translate(const char* text, const std::vector<std::string>& arguments) override
  {
    return vtkKSDLI18N::Format(vtkKSDLTr(Context, text), arguments);
  }
  std::string CheckEntryPath(const std::string& entryName, std::string& reason) override
  {
    // Forwarding to the public function keeps one set of path rules for the module and for direct
    // callers.
    return vtkKSDLArchive::CheckEntryPath(entryName, reason);
  }

private:
  vtkKSDLMessageCollection* Messages;
};

/// The module that reads and writes archives (loaded on first use); null
/// after reporting why when it cannot be loaded.
vtkKSDLArchiveIO* ArchiveIO(vtkKSDLMessageCollection* messages, const char* function)
{
  std::string error;
  // The cast is unchecked: the entry point must return a vtkKSDLArchiveIO compiled from the same
  // class declaration, or the virtual calls go astray.
  auto* io = static_cast<vtkKSDLArchiveIO*>(
    vtkKSDLModuleLoader::Entry("libKSDLCoreArchiveIO.so", VTK_KSDL_ARCHIVE_IO_ENTRY, error));
  if (!io)
  {
    if (messages)
    {
      messages->AddError(error);
    }
    vtkGenericWarningMacro("vtkKSDLArchive::" << function << " failed: " << error);
  }
  return io;
}
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLArchive::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkKSDLArchive::Zip(const std::string& zipFileName, const std::string& directoryToZip,
  vtkKSDLMessageCollection* messages)
{
  vtkKSDLArchiveIO* io = ArchiveIO(messages, "Zip");
  Host host(messages);
  // With no module the call stops at the null test and returns false; ArchiveIO has already
  // reported the reason.
  return io && io->Zip(zipFileName, directoryToZip, host);
}

//----------------------------------------------------------------------------
bool vtkKSDLArchive::Unzip(const std::string& zipFileName, const std::string& destinationDirectory,
  vtkKSDLMessageCollection* messages, std::vector<std::string>* extractedFiles)
{
  if (extractedFiles)
  {
    extractedFiles->clear();
  }
  vtkKSDLArchiveIO* io = ArchiveIO(messages, "Unzip");
  Host host(messages);
  return io && io->Unzip(zipFileName, destinationDirectory, extractedFiles, host);
}

//----------------------------------------------------------------------------
bool vtkKSDLArchive::ListArchive(const std::string& zipFileName, std::vector<std::string>& entries,
  vtkKSDLMessageCollection* messages)
{
  entries.clear();
  vtkKSDLArchiveIO* io = ArchiveIO(messages, "ListArchive");
  Host host(messages);
  return io && io->List(zipFileName, entries, host);
}

//----------------------------------------------------------------------------
bool vtkKSDLArchive::ExtractTar(const std::string& tarFileName, bool verbose, bool extract,
  std::vector<std::string>& entries, vtkKSDLMessageCollection* messages)
{
  entries.clear();
  if (!extract)
  {
    // Listing already fills entries with relative paths, so this branch needs no conversion.
    if (!ListArchive(tarFileName, entries, messages))
    {
      return false;
    }
  }
  else
  {
    // The working folder is read once: the whole archive goes where it was
    // when the call began.
    const std::string folder = vtksys::SystemTools::GetCurrentWorkingDirectory();
    std::vector<std::string> written;
    // An empty folder means the working folder could not be determined, and nothing is unpacked
    // then. Entries are filled only after success, so they are still empty on this return.
    if (folder.empty() || !Unzip(tarFileName, folder, messages, &written))
    {
      return false;
    }
    for (const std::string& file : written)
    {
      // Unzip gives full paths. With the folder "/tmp/work", the file "/tmp/work/a/b.txt" becomes
      // "a/b.txt", the same form ListArchive gives.
      entries.push_back(vtksys::SystemTools::RelativePath(folder, file));
    }
  }
  if (verbose && messages)
  {
    for (const std::string& entry : entries)
    {
      messages->AddInformation(entry);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLArchive::CheckEntryPath(const std::string& entryName, std::string& reason)
{
  reason.clear();
  if (entryName.empty())
  {
    reason = Tr("the entry has no name");
    return std::string();
  }
  // Only "/" separates components below, so "a\..\b" would pass as a single component there, while
  // some systems treat the backslash as a separator.
  if (entryName.find('\\') != std::string::npos)
  {
    reason = Tr("the path contains a backslash");
    return std::string();
  }
  if (entryName[0] == '/')
  {
    reason = Tr("the path is absolute");
    return std::string();
  }
  // The colon must be the second character after an ASCII letter: "C:data" is refused even without
  // a slash, while "ab:c" goes on.
  if (entryName.size() >= 2 && entryName[1] == ':' &&
      ((entryName[0] >= 'A' && entryName[0] <= 'Z') || (entryName[0] >= 'a' && entryName[0] <= 'z')))
  {
    reason = Tr("the path is absolute (drive letter)");
    return std::string();
  }
  std::string relative;
  std::stringstream components(entryName);
  std::string component;
  while (std::getline(components, component, '/'))
  {
    if (component.empty() || component == ".")
    {
      continue;
    }
    // Refused wherever it occurs, even in "a/../b", which would end up inside the folder.
    if (component == "..")
    {
      reason = Tr("the path leaves the destination folder (\"..\")");
      return std::string();
    }
    relative += relative.empty() ? component : "/" + component;
  }
  // A name such as "./" leaves no component, so the result is empty with an empty reason. A caller
  // tells a refusal by the reason, not by the empty result.
  return relative;
}
