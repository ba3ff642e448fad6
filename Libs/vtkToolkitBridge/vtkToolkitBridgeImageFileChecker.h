#ifndef vtkToolkitBridgeImageFileChecker_h
#define vtkToolkitBridgeImageFileChecker_h

#include "vtkToolkitBridgeExport.h"

#include <vtkObject.h>

#include <string>
#include <vector>

/// Checks image files before the image libraries behind ITK see them.
///
/// Some of those libraries end the process on damaged input instead of
/// reporting an error: libpng (through ITK's PNG reader), ITK's JPEG reader,
/// and the DICOM library, which asserts on many damaged files and allocates
/// element values as large as a file claims. The checks here decode or walk a
/// file with every error caught, and run the DICOM library's first look at a
/// file in a child process, so that a damaged file gives an error message and
/// never ends the application.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeImageFileChecker : public vtkObject
{
public:
  static vtkToolkitBridgeImageFileChecker* New();
  vtkTypeMacro(vtkToolkitBridgeImageFileChecker, vtkObject);

  /// The most image bytes the file (with its data files) can hold: the data
  /// file sizes for uncompressed formats (NIfTI, Analyze, MetaImage, GIPL,
  /// MRC; four times it for VTK images that may be text), about 1032 times
  /// the size for deflate, 4096 times for other codecs (and run-length BMP
  /// data, whose runs are walked by CheckImageDataPresent()); negative
  /// when no bound is known (MetaImage data in several files).
  static double MaximumImageBytes(const std::string& path);

  /// Decodes a PNG file row by row with libpng's errors caught.
  static bool CheckPngFile(const std::string& path, std::string& why);

  /// True for ".jpg"/".jpeg" names (the files ITK's JPEG reader opens).
  static bool HasJpegFileName(const std::string& path);
  /// Decodes a JPEG file with libjpeg's errors caught; a file whose data
  /// ends before the image does is refused too.
  static bool CheckJpegFile(const std::string& path, std::string& why);

  /// True for an existing regular file (links followed). Only regular files
  /// are read: opening a FIFO blocks until someone writes to it, and devices
  /// never end.
  static bool IsRegularFile(const std::string& path);

  /// True for the names ITK's NIfTI image IO opens (".nii", ".nii.gz",
  /// ".hdr", ".img", ".img.gz", any case); without \a dataFileNames only
  /// for the names of an image's header (".nii", ".nii.gz", ".hdr"), not
  /// for the data file of a header and data pair. The one test of a NIfTI
  /// file name.
  static bool HasNiftiFileName(const std::string& path, bool dataFileNames = true);
  /// \a path with the extension of its file name in lower case (the last
  /// one, and the one before it when the last is a compression's: ".gz",
  /// ".bz2", ".xz", ".zst"). Several of the toolkit's image formats know
  /// their files by lower-case extensions only: they are chosen, and write,
  /// under this name; the files keep the name as the user spelled it.
  static std::string NameWithLowerCaseExtension(const std::string& path);
  /// Refuses NIfTI-1 headers whose geometry (pixdim, quatern and qoffset,
  /// srow) holds a value that is not finite or larger than 1e9 (ITK's
  /// orientation code never returns on them), whose "vox_offset" is not a
  /// whole number of bytes from 0 (352 in a single file) to 2^31, and whose
  /// uncompressed data file is shorter than "vox_offset" plus the image the
  /// header describes. For ".img" names the ".hdr" beside it is checked.
  /// NIfTI-2 headers (540 bytes, "n+2" or "ni2") are checked in their
  /// NIfTI-1 form (see WriteNifti1Form(); a single file's voxels start at
  /// 544 or later), and refused when an axis of the image has more than
  /// 32767 voxels. Other headers pass (the image IO decides on them).
  /// Every NIfTI function here reads NIfTI-2 files as NIfTI-1 ones.
  static bool CheckNiftiHeader(const std::string& path, std::string& why);
  /// 1 for a NIfTI-1 file, 2 for a NIfTI-2 one (a ".nii" or ".nii.gz" with
  /// the signature "n+2", a ".hdr" with "ni2", or the ".img" of such a
  /// header); 0 for other files (Analyze 7.5 headers too) and for headers
  /// CheckNiftiHeader() refuses.
  static int NiftiVersion(const std::string& path);
  /// The image IO reads NIfTI-1 files only: it reads a NIfTI-2 file
  /// \a path through its NIfTI-1 form, made in \a folder (an empty folder the
  /// caller removes): "image.hdr", the header with the same fields at their
  /// NIfTI-1 places (64-bit sizes as 16-bit ones, double values in single
  /// precision, in the file's byte order), and "image.img" ("image.img.gz"
  /// for compressed voxels), a link to the file that holds the voxels, read
  /// at the offset the header gives. So the geometry (qform, sform, units),
  /// the scaling and the voxel types follow the rules of NIfTI-1 files.
  /// Returns the name of "image.hdr"; empty, with the reason in \a why, for
  /// refused headers and files that are not NIfTI-2.
  static std::string WriteNifti1Form(const std::string& path, const std::string& folder, std::string& why);

  /// Checks a file that ITK's MetaImage IO takes for its own (see
  /// vtkToolkitBridgeMetaImageHeader) before that IO sees it: its header,
  /// and its data files against the sizes. Other files pass.
  static bool CheckMetaImageFile(const std::string& path, std::string& why);

  /// Checks that a BMP, GIPL, legacy VTK image or MRC file holds all of the
  /// image its header describes: the image IOs of these formats read a
  /// short file as if it were whole, leaving the voxels after its end unset.
  /// Uncompressed data is checked against the file size and run-length BMP
  /// data walked; compressed GIPL and text VTK values are read through by
  /// CheckDataComplete(). Files of other formats pass.
  static bool CheckImageDataPresent(const std::string& path, std::string& why);

  /// Reads through the data that the image IO cannot check itself and
  /// reports damaged as success: compressed and text MetaImage data,
  /// gzip-compressed NIfTI and GIPL files and text VTK images. True when
  /// every voxel is there; files of other kinds pass. Reads as much as the
  /// image IO does (and a bounded part of what follows the image in a
  /// compressed stream), so it may run beside that read.
  static bool CheckDataComplete(const std::string& path, std::string& why);

  enum NiftiReading
  {
    NiftiRead = 1,
    NiftiReadFailed = 0,
    NiftiNotRead = -1 // not a file read here: the image IO reads it
  };
  /// Reads the voxels of a NIfTI file (".nii", ".nii.gz", or a header
  /// with its ".img") straight into \a buffer, which holds \a bytes bytes of
  /// the VTK \a scalarType: one pass over the file, no copy, the byte order
  /// made this machine's. Only scalar voxels stored as they are held (no
  /// rescaling) are read here; for other files NiftiNotRead. A file that
  /// ends early or does not uncompress to its end gives NiftiReadFailed with
  /// the reason in \a why.
  static int ReadNiftiVoxels(const std::string& path, int scalarType, void* buffer, unsigned long long bytes,
    std::string& why);

  /// Bytes per value that a NIfTI-1 file stores when the image IO rescales
  /// its values (scl_slope not 0, and not 1 or scl_inter not 0) into
  /// floating point; 0 for files it reads as stored, and for other files.
  static int NiftiRescaledStoredBytes(const std::string& path);

  /// False, with the reason in \a why, when \a path is a NIfTI-1 file of
  /// integer voxels whose scaling (scl_slope, scl_inter) made some of the
  /// \a values floating-point values of \a buffer (of \a scalarType, as the
  /// image IO delivered them) infinite: the scaled values overflow the output
  /// type. True for every other file.
  static bool CheckNiftiScaling(const std::string& path, int scalarType, const void* buffer, unsigned long long values,
    std::string& why);

  /// Walks the data elements of a DICOM file and checks their lengths,
  /// encodings and the image pixel module values. Files that do not look
  /// like DICOM pass.
  static bool CheckDicomStructure(const std::string& path, std::string& why);

  /// A DICOM preamble ("DICM" at byte 128), or a first element of the meta
  /// information or identification group (files without preamble).
  static bool LooksLikeDicom(const std::string& path);

  enum DicomReadability
  {
    DicomReadable = 1,
    DicomNotReadable = 0, // not DICOM, or DICOM without a readable image
    DicomDamaged = -1     // the DICOM library failed hard on it
  };
  /// Reads the file with ITK's DICOM image IO in a child process (header and
  /// pixels). Results are remembered per file (path, size and time).
  static int CheckDicomReadable(const std::string& path, std::string& why);

  /// The files of the DICOM series in \a folder that holds \a realArchetype
  /// (sorted by ITK's series discovery), found in a child process. False
  /// when the scan failed; \a names is then empty.
  static bool FindDicomSeries(const std::string& folder, const std::string& realArchetype,
    std::vector<std::string>& names);

protected:
  vtkToolkitBridgeImageFileChecker() = default;
  ~vtkToolkitBridgeImageFileChecker() override = default;

private:
  vtkToolkitBridgeImageFileChecker(const vtkToolkitBridgeImageFileChecker&) = delete;
  void operator=(const vtkToolkitBridgeImageFileChecker&) = delete;
};

#endif
