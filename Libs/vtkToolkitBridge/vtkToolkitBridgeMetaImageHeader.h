#ifndef vtkToolkitBridgeMetaImageHeader_h
#define vtkToolkitBridgeMetaImageHeader_h

#include "vtkToolkitBridgeExport.h"

#include <vtkObject.h>

#include <string>
#include <vector>

/// The header of a MetaImage file (".mha", ".mhd") as ITK's MetaImage IO
/// reads it, and where its voxels are.
///
/// ITK's MetaImage IO trusts its header: a negative "NDims" makes it spin
/// forever, a "%s" in the "ElementDataFile" pattern is handed to printf, a
/// pattern or list that names more files than there are slices writes past
/// the image buffer, and data that is missing, short or does not uncompress
/// leaves voxels unset while the read reports success. Read() refuses such
/// headers; CheckDataPresent() and CheckDataComplete() then check the data
/// files against the sizes, so that the IO only ever sees a file it reads
/// whole.
///
/// Accepted "ElementDataFile" forms: "LOCAL" (data after the header), a file
/// name, "LIST [n]" followed by one file name per line, and a printf pattern
/// "name%03d.raw [min [max [step]]]" with exactly one integer conversion
/// ('%', optional flags "-+ #0", a width of at most three digits, 'd') and
/// as many files as the last axis has slices.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeMetaImageHeader : public vtkObject
{
public:
  static vtkToolkitBridgeMetaImageHeader* New();
  vtkTypeMacro(vtkToolkitBridgeMetaImageHeader, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// True when ITK's MetaImage IO takes the file for its own: the name ends
  /// with ".mha" or ".mhd" and "NDims" appears in its first 8000 bytes.
  static bool IsMetaImageFile(const std::string& path);

  /// Parses and checks the header of \a path. False with GetErrorString()
  /// set when it is refused.
  bool Read(const std::string& path);

  /// The data files exist, are regular files and hold what the header says
  /// (uncompressed: every voxel; compressed: the compressed size). False
  /// with the reason in \a why.
  bool CheckDataPresent(std::string& why) const;

  /// Reads through compressed and text data as the IO will and checks that
  /// every voxel is delivered (each compressed stream uncompresses, to its
  /// end, to exactly the voxels of its file; text holds a number for every
  /// value). Binary uncompressed data passes (CheckDataPresent covers it).
  bool CheckDataComplete(std::string& why) const;

  const std::string& GetErrorString() const { return this->ErrorString; }
  /// After a successful Read(): data files outside the header's folder
  /// (read all the same), named; empty when there are none.
  const std::string& GetWarningString() const { return this->WarningString; }
  int GetNumberOfDimensions() const { return static_cast<int>(this->Dimensions.size()); }
  const std::vector<long long>& GetDimensions() const { return this->Dimensions; }
  /// Full paths of the data files, in reading order.
  const std::vector<std::string>& GetDataFiles() const { return this->DataFiles; }

protected:
  vtkToolkitBridgeMetaImageHeader() = default;
  ~vtkToolkitBridgeMetaImageHeader() override = default;

  bool Refuse(const std::string& why);
  bool ParseFields(std::istream& is, std::string& dataFileValue);
  /// Reads a numeric field: \a expected values (0: NDims of them, -1: NDims
  /// squared, which needs NDims seen before), finite numbers, whole ones
  /// where the field takes a count or a size; the counts and sizes are kept.
  bool ParseNumericField(const std::string& key, int expected, const std::string& value, bool dimensionsSeen);
  bool ResolveDataFiles(std::istream& is, const std::string& dataFileValue);
  bool ResolvePattern(const std::string& value);
  bool ResolveList(std::istream& is, const std::string& value);
  /// Where the data starts in a data file of \a fileSize bytes (HeaderSize,
  /// or the end of the header for "LOCAL"); -1 when it cannot be found.
  long long DataOffset(unsigned long long fileSize) const;

  std::string Path;
  std::string ErrorString;
  std::string WarningString;
  std::vector<long long> Dimensions;
  int ElementSize = 0;
  int NumberOfChannels = 1;
  bool Compressed = false;
  bool Binary = true;
  long long HeaderSize = 0;
  long long CompressedDataSize = 0;
  bool Local = false;
  long long HeaderEnd = 0;
  unsigned long long ImageBytes = 0;
  unsigned long long BytesPerFile = 0;
  std::vector<std::string> DataFiles;

private:
  vtkToolkitBridgeMetaImageHeader(const vtkToolkitBridgeMetaImageHeader&) = delete;
  void operator=(const vtkToolkitBridgeMetaImageHeader&) = delete;
};

#endif
