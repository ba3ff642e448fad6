#ifndef tarnelNrrdHeaderText_h
#define tarnelNrrdHeaderText_h

#include "vtkNrrdBridgeExport.h"

#include <memory>
#include <string>

namespace tarnel
{
/// The start of a NRRD file as it was read from disk: the bytes every
/// reader of its header needs, and no more.
struct NrrdHeaderText
{
  /// The file's bytes from its start: through the blank line that ends the
  /// header (attached data follows it), or to the end of the file (a
  /// detached header). Reading stops early, keeping what was read, when the
  /// first line is not the NRRD magic line within the first
  /// NrrdMagicLineBound bytes, when a line grows longer than the header
  /// parser takes, or when the header grows past the parser's bound: the
  /// parser then refuses these bytes as it would refuse the file.
  std::string Bytes;
  /// Bytes runs to the end of the file.
  bool EndOfFile = false;
  /// The first line is "NRRD000" and a digit (a carriage return allowed
  /// before its line end).
  bool MagicLine = false;
  /// The first line has no line end within the first NrrdMagicLineBound
  /// bytes: no NRRD header (nor any text file of lines) starts so.
  bool FirstLineUnbounded = false;
};

/// How far the first line is looked at: the magic line is 8 characters.
const size_t NrrdMagicLineBound = 4096;

/// The header text of the NRRD file \a path; null when it is no regular
/// file (a FIFO or a device would block or never end) or cannot be opened.
/// While a NrrdHeaderLoad lives on this thread, the text read from disk is
/// kept and handed to every later call for the same path whose file is
/// unchanged (same device, inode, size, and modification and change
/// times); any change reads the file again.
VTKNRRDBRIDGE_EXPORT std::shared_ptr<const NrrdHeaderText> ReadNrrdHeaderText(const std::string& path);

/// The length of one load of files (a file read through the application's
/// readers, a storage node's read): while an object of this class lives,
/// the NRRD headers read on this thread are read from disk once each, and
/// the readers that look at them (the file readers' confidence checks, the
/// node class a header asks for, the files a header names, the read itself)
/// share that text. Loads may nest; the kept texts go with the outermost.
/// Each use still looks at the file's state first (a stat, no open), so a
/// file changed during the load is read again. Outside every load nothing
/// is kept: each reader reads the file afresh.
class VTKNRRDBRIDGE_EXPORT NrrdHeaderLoad
{
public:
  NrrdHeaderLoad();
  ~NrrdHeaderLoad();
  NrrdHeaderLoad(const NrrdHeaderLoad&) = delete;
  NrrdHeaderLoad& operator=(const NrrdHeaderLoad&) = delete;

  /// How many times a NRRD header was read from disk on this thread since
  /// the program started (the tests count them).
  static unsigned long long GetNumberOfFileReads();
};

/// Drops the text kept for \a path (a writer that has just replaced the
/// file calls it, so that no load hands on the old header).
VTKNRRDBRIDGE_EXPORT void ForgetNrrdHeaderText(const std::string& path);
} // namespace tarnel

#endif
