#ifndef vtkKSDLArchiveIO_p_h
#define vtkKSDLArchiveIO_p_h

//  This file is not part of the public interface of the library.

#include <string>
#include <vector>

/// \brief What vtkKSDLArchive::Zip and Unzip do, with libarchive.
///
/// libarchive and the compression and XML libraries it links are needed
/// only for scene bundles, so they live in the module libKSDLCoreArchiveIO.so
/// beside the scene library, loaded on the first bundle
/// (vtkKSDLModuleLoader). See vtkKSDLArchive for what the calls do. The
/// module links nothing of the scene library: what it needs of it comes
/// through a Host.
class vtkKSDLArchiveIO
{
public:
  virtual ~vtkKSDLArchiveIO() = default;

  /// The scene library's side of a call.
  class Host
  {
  public:
    virtual ~Host() = default;
    /// Into the caller's messages, when it gave a collection.
    virtual void AddError(const std::string& text) = 0;
    virtual void AddWarning(const std::string& text) = 0;
    /// The translated text with %1, %2, ... replaced by the arguments.
    virtual std::string Translate(const char* text, const std::vector<std::string>& arguments) = 0;
    /// vtkKSDLArchive::CheckEntryPath.
    virtual std::string CheckEntryPath(const std::string& entryName, std::string& reason) = 0;
  };

  virtual bool Zip(const std::string& zipFileName, const std::string& directoryToZip, Host& host) = 0;
  virtual bool Unzip(const std::string& zipFileName, const std::string& destinationDirectory,
    std::vector<std::string>* extractedFiles, Host& host) = 0;
  /// The regular files of the archive (relative paths, archive order), after
  /// the checks of Unzip; nothing is written.
  virtual bool List(const std::string& zipFileName, std::vector<std::string>& files, Host& host) = 0;
};

/// The module's entry point (returns its vtkKSDLArchiveIO), looked up by this name.
#define VTK_KSDL_ARCHIVE_IO_ENTRY "vtkKSDLArchiveIOInstance"

#endif
