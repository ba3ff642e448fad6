#ifndef vtkKSDLArchive_h
#define vtkKSDLArchive_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>
#include <vector>

class vtkKSDLMessageCollection;

/// \brief Zip archives of folders: writing and safe extraction.
///
/// Zip() stores a folder tree: every entry is "<folder name>/<relative path>",
/// folders end with "/", names are UTF-8. Only regular files and folders are
/// stored; links and special files are skipped with a warning.
///
/// Unzip() reads zip archives (and tar archives, plain or gzip-compressed,
/// with the same rules). It reads the whole archive once before writing
/// anything and refuses it when any entry
/// - has an absolute path (leading "/", a drive letter such as "C:"), a
///   backslash, or a ".." component;
/// - is a symbolic link, a hard link, a device, a FIFO or a socket;
/// - conflicts with another entry (the same path twice, a file used as folder);
/// - declares or yields more data than the archive can hold (an unpacked size
///   beyond the highest compression ratio of the format);
/// and when the archive is damaged or truncated (bad headers, bad checksums,
/// unexpected end). Then nothing is written and the messages name the entry
/// and the reason. Extraction writes only below the destination folder: it
/// never follows a link found on the way and checks the resolved folder of
/// every file. When writing fails half-way, the files and folders written so
/// far are removed again.
///
/// The functions report to \a messages (may be null) and to the VTK log, and
/// return false on failure. Paths are UTF-8.
class KSDLCORE_EXPORT vtkKSDLArchive : public vtkObject
{
public:
  static vtkKSDLArchive* New();
  vtkTypeMacro(vtkKSDLArchive, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Writes \a directoryToZip and everything below it into \a zipFileName
  /// (replaced only once the new archive is complete).
  static bool Zip(const std::string& zipFileName, const std::string& directoryToZip,
    vtkKSDLMessageCollection* messages);

  /// Extracts \a zipFileName into \a destinationDirectory (created when
  /// missing). On success \a extractedFiles (when given) holds the full paths
  /// of the regular files written, in archive order; on failure it is empty.
  static bool Unzip(const std::string& zipFileName, const std::string& destinationDirectory,
    vtkKSDLMessageCollection* messages, std::vector<std::string>* extractedFiles = nullptr);

  /// The relative paths of the regular files \a zipFileName holds, in
  /// archive order, into \a entries. The archive is read through with the
  /// checks of Unzip (an archive Unzip refuses is refused here, for the same
  /// reasons) and nothing is written. On failure \a entries is empty.
  static bool ListArchive(const std::string& zipFileName, std::vector<std::string>& entries,
    vtkKSDLMessageCollection* messages);

  /// Unpacks the archive \a tarFileName (tar, plain or gzip-compressed, or
  /// zip) into the current working folder with the checks and the clean-up
  /// of Unzip (\a extract true), or only reads it through with the checks
  /// of ListArchive (false). \a entries gets the paths, relative to that
  /// folder, of the regular files it holds, in archive order; it is empty
  /// on failure. With \a verbose each of them is also added to \a messages
  /// as information.
  static bool ExtractTar(const std::string& tarFileName, bool verbose, bool extract, std::vector<std::string>& entries,
    vtkKSDLMessageCollection* messages = nullptr);

  /// The relative path an entry name is extracted to ("a/./b/" gives "a/b"),
  /// or an empty string with \a reason set when the name is refused.
  static std::string CheckEntryPath(const std::string& entryName, std::string& reason);

protected:
  vtkKSDLArchive() = default;
  ~vtkKSDLArchive() override = default;

private:
  vtkKSDLArchive(const vtkKSDLArchive&) = delete;
  void operator=(const vtkKSDLArchive&) = delete;
};

#endif
