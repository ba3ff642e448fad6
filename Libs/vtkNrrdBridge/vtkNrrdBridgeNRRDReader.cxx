/*
 * Turns the text header of a NRRD file into the members that describe the image: scalar type, axis
 * layout, encoding, grid geometry and diffusion weighting. ReadHeader drives the work:
 * ParseHeaderLines sorts the lines into fields and key/value pairs, ComputeLayout derives types
 * and axes, ComputeGeometry builds the matrices, and ParseDiffusionKeys fills the gradient table.
 * The steps pass their results on through members such as HeaderFields, FileSizes and SpatialAxes,
 * so their order matters. Header faults go through SetError, and the false result travels back up
 * through the chain of calls. The getters then hand out what the last ReadHeader left behind.
 */
#include "vtkNrrdBridgeNRRDReader.h"

#include "vtkNrrdBridgeNRRDReader_p.h"

#include "tarnelImageDataFile.h"
#include "tarnelNrrdHeaderText.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>

#include <sys/stat.h>

vtkStandardNewMacro(vtkNrrdBridgeNRRDReader);

namespace
{
// Splits on runs of whitespace, so repeated or trailing blanks give no empty words and an empty
// text gives an empty list. Callers compare the resulting count with the file's dimension.
std::vector<std::string> SplitWords(const std::string& text)
{
  std::vector<std::string> words;
  std::istringstream is(text);
  std::string word;
  while (is >> word)
  {
    words.push_back(word);
  }
  return words;
}

// Accepts a text only if the whole of it is one decimal integer in the range of long long. A
// failed parse may still have changed value ("12abc" leaves 12), so callers must check the result
// first.
bool ParseInteger(const std::string& text, long long& value)
{
  const std::string t = Trim(text);
  if (t.empty())
  {
    return false;
  }
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call would
  // make a good number look out of range.
  errno = 0;
  value = std::strtoll(t.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE;
}

/// Parses "(a,b,c)" vectors separated by spaces; "none" gives an empty vector.
bool ParseVectorList(const std::string& text, std::vector<std::vector<double>>& vectors)
{
  vectors.clear();
  size_t pos = 0;
  while (pos < text.size())
  {
    // The cast matters: isspace is undefined for a negative char, which a header with non-ASCII
    // bytes can contain.
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
    {
      ++pos;
    }
    if (pos >= text.size())
    {
      break;
    }
    if (text[pos] == '(')
    {
      // Searching from pos for the closing bracket means vectors need no blank between them:
      // "(1,0,0)(0,1,0)" gives two entries, as does the spaced form.
      const size_t close = text.find(')', pos);
      if (close == std::string::npos)
      {
        return false;
      }
      std::vector<double> v;
      std::string inner = text.substr(pos + 1, close - pos - 1);
      std::string item;
      std::istringstream is(inner);
      while (std::getline(is, item, ','))
      {
        double d = 0.0;
        // Infinite and NaN parts are refused here, so the geometry code can compute with
        // directions, origins and measurement frames without checking them again.
        if (!ParseDouble(item, d) || !std::isfinite(d))
        {
          return false;
        }
        v.push_back(d);
      }
      // "()" is an error, which leaves an empty vector with a single meaning: the word "none".
      if (v.empty())
      {
        return false;
      }
      vectors.push_back(v);
      pos = close + 1;
    }
    else
    {
      size_t end = pos;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
      {
        ++end;
      }
      if (Lower(text.substr(pos, end - pos)) != "none")
      {
        return false;
      }
      // The empty entry keeps the list aligned with the axes: "none (1,0,0) (0,1,0) (0,0,1)" gives
      // four entries, and FindComponentAxis takes the empty one as the non-spatial axis.
      vectors.emplace_back();
      pos = end;
    }
  }
  return true;
}

// One accepted spelling of a scalar type and the VTK type it stands for; several spellings share
// one VTK type.
struct TypeName
{
  const char* Name;
  int VTKType;
};

// Looks up a type spelling regardless of case. VTK_VOID is the answer for an unknown name, and
// ParseScalarType turns it into an error, so VTK_VOID must never become a value in the table.
int ScalarTypeFromName(const std::string& name)
{
  static const TypeName names[] = { { "signed char", VTK_SIGNED_CHAR }, { "int8", VTK_SIGNED_CHAR },
    { "int8_t", VTK_SIGNED_CHAR }, { "uchar", VTK_UNSIGNED_CHAR }, { "unsigned char", VTK_UNSIGNED_CHAR },
    { "uint8", VTK_UNSIGNED_CHAR }, { "uint8_t", VTK_UNSIGNED_CHAR }, { "short", VTK_SHORT },
    { "short int", VTK_SHORT }, { "signed short", VTK_SHORT }, { "signed short int", VTK_SHORT },
    { "int16", VTK_SHORT }, { "int16_t", VTK_SHORT }, { "ushort", VTK_UNSIGNED_SHORT },
    { "unsigned short", VTK_UNSIGNED_SHORT }, { "unsigned short int", VTK_UNSIGNED_SHORT },
    { "uint16", VTK_UNSIGNED_SHORT }, { "uint16_t", VTK_UNSIGNED_SHORT }, { "int", VTK_INT }, { "signed int", VTK_INT },
    { "int32", VTK_INT }, { "int32_t", VTK_INT }, { "uint", VTK_UNSIGNED_INT }, { "unsigned int", VTK_UNSIGNED_INT },
    { "uint32", VTK_UNSIGNED_INT }, { "uint32_t", VTK_UNSIGNED_INT }, { "longlong", VTK_LONG_LONG },
    { "long long", VTK_LONG_LONG }, { "long long int", VTK_LONG_LONG }, { "signed long long", VTK_LONG_LONG },
    { "signed long long int", VTK_LONG_LONG }, { "int64", VTK_LONG_LONG }, { "int64_t", VTK_LONG_LONG },
    { "ulonglong", VTK_UNSIGNED_LONG_LONG }, { "unsigned long long", VTK_UNSIGNED_LONG_LONG },
    { "unsigned long long int", VTK_UNSIGNED_LONG_LONG }, { "uint64", VTK_UNSIGNED_LONG_LONG },
    { "uint64_t", VTK_UNSIGNED_LONG_LONG }, { "float", VTK_FLOAT }, { "double", VTK_DOUBLE } };
  // The table holds lower-case names, and the comparison is exact after that: "Unsigned Short" is
  // found, while two blanks between the words would not match.
  const std::string lower = Lower(Trim(name));
  for (const TypeName& entry : names)
  {
    if (lower == entry.Name)
    {
      return entry.VTKType;
    }
  }
  return VTK_VOID;
}

/// Matrix that turns coordinates of the named space into RAS (diagonal).
bool SpaceToRas(const std::string& space, double sign[3])
{
  const std::string s = Lower(Trim(space));
  // The signs are reset before the name is tested, so sign is set even when the space is refused.
  sign[0] = sign[1] = sign[2] = 1.0;
  if (s == "right-anterior-superior" || s == "ras" || s == "right-anterior-superior-time" || s == "rast")
  {
    return true;
  }
  if (s == "left-anterior-superior" || s == "las" || s == "left-anterior-superior-time" || s == "last")
  {
    // Going from left to right flips the first axis alone: LAS (10, 20, 30) becomes RAS (-10, 20,
    // 30). For LPS below, the second flips too, giving (-10, -20, 30).
    sign[0] = -1.0;
    return true;
  }
  if (s.empty() || s == "left-posterior-superior" || s == "lps" || s == "left-posterior-superior-time" || s == "lpst" ||
      s == "scanner-xyz" || s == "scanner-xyz-time" || s == "3d-right-handed" || s == "3d-left-handed" ||
      s == "3d-right-handed-time" || s == "3d-left-handed-time")
  {
    // Treated as LPS, the patient space of ITK and DICOM.
    sign[0] = sign[1] = -1.0;
    return true;
  }
  return false;
}

bool IsRangeKind(const std::string& kind)
{
  const std::string k = Lower(kind);
  return !(k.empty() || k == "domain" || k == "space" || k == "time" || k == "none" || k == "???");
}

// Number of values per voxel that a tensor kind stores in the file, or 0 for a kind that is not a
// tensor. The masked kinds hold one value more than the plain ones: 7 instead of 6, and 10 instead
// of 9.
int TensorValuesForKind(const std::string& kind)
{
  const std::string k = Lower(kind);
  if (k == "3d-symmetric-matrix")
  {
    return 6;
  }
  if (k == "3d-masked-symmetric-matrix")
  {
    return 7;
  }
  if (k == "3d-matrix")
  {
    return 9;
  }
  if (k == "3d-masked-matrix")
  {
    return 10;
  }
  return 0;
}

// Undoes the escapes of a key/value line: backslash-n becomes a line end and a double backslash
// becomes one. Any other backslash, including one at the very end, is kept as it is.
std::string UnescapeValue(const std::string& value)
{
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i)
  {
    if (value[i] == '\\' && i + 1 < value.size())
    {
      if (value[i + 1] == 'n')
      {
        out += '\n';
        ++i;
        continue;
      }
      if (value[i + 1] == '\\')
      {
        out += '\\';
        // Skipping the second backslash keeps it from starting a new escape: two backslashes
        // followed by n yield one backslash and the letter n, not a line end.
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

} // namespace

//----------------------------------------------------------------------------
vtkNrrdBridgeNRRDReader::vtkNrrdBridgeNRRDReader()
  : FileName(nullptr)
  , UseNativeOrigin(true)
  , FileDimension(0)
  , FileScalarType(VTK_VOID)
  , FileScalarSize(0)
  , FileBigEndian(false)
  , DataOffset(-1)
  , LineSkip(0)
  , ByteSkip(0)
  , ComponentAxis(-1)
  , SecondComponentAxis(-1)
  , ReadTwoNonSpatialAxes(false)
  , NumberOfFileComponents(1)
  , TensorKind(0)
  , NumberOfTuples(0)
  , DataType(VTK_VOID)
  , NumberOfComponents(0)
  , PointDataType(Scalars)
  , HasMeasurementFrame(false)
  , IsDiffusionWeighted(false)
  , NominalBValue(0.0)
{
  // The reader is a pipeline source: its input is the named file, not another filter.
  this->SetNumberOfInputPorts(0);
  this->Dimensions[0] = this->Dimensions[1] = this->Dimensions[2] = 0;
  for (int i = 0; i < 3; ++i)
  {
    this->Spacing[i] = 1.0;
    this->Origin[i] = 0.0;
    for (int j = 0; j < 3; ++j)
    {
      this->Directions[i][j] = (i == j) ? 1.0 : 0.0;
    }
  }
  // The matrices and arrays are created once, and ReadHeader rewrites them in place. A pointer
  // obtained from a getter therefore shows the values of the next header after another read.
  this->RasToIjkMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  this->IjkToRasMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  this->MeasurementFrameMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  this->DiffusionGradients = vtkSmartPointer<vtkDoubleArray>::New();
  this->DiffusionGradients->SetNumberOfComponents(3);
  this->BValues = vtkSmartPointer<vtkDoubleArray>::New();
}

//----------------------------------------------------------------------------
vtkNrrdBridgeNRRDReader::~vtkNrrdBridgeNRRDReader()
{
  this->SetFileName(nullptr);
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
  os << indent << "UseNativeOrigin: " << this->UseNativeOrigin << "\n";
  os << indent << "DataType: " << this->DataType << "\n";
  os << indent << "NumberOfComponents: " << this->NumberOfComponents << "\n";
  os << indent << "PointDataType: " << this->PointDataType << "\n";
  os << indent << "ErrorString: " << this->ErrorString << "\n";
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::SetError(const std::string& message)
{
  // The message is stored before the error macro runs, since the macro can call observers and
  // these may ask the reader for its error text.
  this->ErrorString = message;
  vtkErrorMacro(<< message);
}

//----------------------------------------------------------------------------
int vtkNrrdBridgeNRRDReader::CanReadFile(const char* fileName)
{
  // The header text every reader of the file shares during a load.
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = fileName ? tarnel::ReadNrrdHeaderText(fileName) : nullptr;
  // The length is tested first because the comparison below looks at eight bytes: the seven of
  // "NRRD000" and one version digit from 1 to 9. A null name or an unreadable file ends here with
  // 0, without an error message.
  if (!text || text->Bytes.size() < 8)
  {
    return 0;
  }
  const char* magic = text->Bytes.data();
  // This test is looser than the one in ReadHeader, which also wants the first line to end after
  // the digit. "NRRD0004x" passes here and is refused there.
  return (std::strncmp(magic, "NRRD000", 7) == 0 && magic[7] >= '1' && magic[7] <= '9') ? 1 : 0;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkNrrdBridgeNRRDReader::GetHeaderKeysVector() const
{
  // Keys in the order of their first appearance in the header, which the map lookup alone would
  // not give. The caller gets its own copy of the list.
  return this->HeaderKeyOrder;
}

//----------------------------------------------------------------------------
const char* vtkNrrdBridgeNRRDReader::GetHeaderValue(const char* key)
{
  if (!key)
  {
    return nullptr;
  }
  // Keys are matched exactly as written in the file, including case. The returned pointer belongs
  // to the map entry, so it ends with the next ReadHeader, which clears the map.
  auto it = this->HeaderKeyValues.find(key);
  return it == this->HeaderKeyValues.end() ? nullptr : it->second.c_str();
}

//----------------------------------------------------------------------------
const char* vtkNrrdBridgeNRRDReader::GetHeaderFieldValue(const char* field)
{
  if (!field)
  {
    return nullptr;
  }
  // Fields are stored in lower case and under their spaced spelling, so ask for "data file" even
  // if the file says "DataFile". As with GetHeaderValue, the pointer does not outlive the next
  // ReadHeader.
  auto it = this->HeaderFields.find(field);
  return it == this->HeaderFields.end() ? nullptr : it->second.c_str();
}

//----------------------------------------------------------------------------
vtkMatrix4x4* vtkNrrdBridgeNRRDReader::GetRasToIjkMatrix()
{
  // The reader keeps ownership. The matrix is the identity from the start of ReadHeader until
  // SetGridMatrices accepts the geometry.
  return this->RasToIjkMatrix;
}

//----------------------------------------------------------------------------
vtkMatrix4x4* vtkNrrdBridgeNRRDReader::GetIjkToRasMatrix()
{
  return this->IjkToRasMatrix;
}

//----------------------------------------------------------------------------
vtkMatrix4x4* vtkNrrdBridgeNRRDReader::GetMeasurementFrameMatrix()
{
  return this->MeasurementFrameMatrix;
}

//----------------------------------------------------------------------------
vtkDoubleArray* vtkNrrdBridgeNRRDReader::GetDiffusionGradients()
{
  return this->DiffusionGradients;
}

//----------------------------------------------------------------------------
vtkDoubleArray* vtkNrrdBridgeNRRDReader::GetBValues()
{
  return this->BValues;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::GetSpacing(double spacing[3])
{
  for (int i = 0; i < 3; ++i)
  {
    // These are the lengths of the grid steps, so they are positive after a successful read even
    // for a negative "spacings" entry; the sign ends up in Directions.
    spacing[i] = this->Spacing[i];
  }
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::GetOrigin(double origin[3])
{
  for (int i = 0; i < 3; ++i)
  {
    origin[i] = this->Origin[i];
  }
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::GetIjkToRasDirections(double directions[3][3])
{
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // The first index is the RAS coordinate and the second the image axis, so the unit direction
      // of axis i is the column directions[0..2][i].
      directions[i][j] = this->Directions[i][j];
    }
  }
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ReadHeader()
{
  // Results of an earlier read are dropped before the first check, so that an early return does
  // not leave one file's fields beside another's error message.
  this->ErrorString.clear();
  this->WarningString.clear();
  this->HeaderEndsWithBlankLine = false;
  this->HeaderFileName.clear();
  // ParseHeaderLines refuses a field that is already in the map, so without this a second read on
  // the same object would fail with "given twice".
  this->HeaderFields.clear();
  this->HeaderKeyValues.clear();
  this->HeaderKeyOrder.clear();
  // ParseSizesAndKinds and FindComponentAxis append to FileSizes and SpatialAxes. Old entries
  // would shift the axis numbers that index them.
  this->FileSizes.clear();
  this->FileKinds.clear();
  this->SpatialAxes.clear();
  this->DataFile.clear();
  this->DataOffset = -1;
  this->HasMeasurementFrame = false;
  this->IsDiffusionWeighted = false;
  this->NominalBValue = 0.0;
  // The identity is also the meaning of an absent measurement frame, and it fills the rows and
  // columns that a two-dimensional frame does not set.
  this->MeasurementFrameMatrix->Identity();
  this->DiffusionGradients->Initialize();
  this->DiffusionGradients->SetNumberOfComponents(3);
  this->BValues->Initialize();
  this->RasToIjkMatrix->Identity();
  this->IjkToRasMatrix->Identity();
  this->Dimensions[0] = this->Dimensions[1] = this->Dimensions[2] = 0;

  if (!this->FileName || !*this->FileName)
  {
    this->SetError("ReadHeader: no file name");
    return false;
  }
  if (!IsRegularFile(this->FileName))
  {
    this->SetError(std::string("ReadHeader: not a regular file: ") + this->FileName);
    return false;
  }
  // The header as read from disk once per load (tarnelNrrdHeaderText.h):
  // the readers that looked at it before this one read the same text.
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(this->FileName);
  if (!text)
  {
    this->SetError(std::string("ReadHeader: cannot open file ") + this->FileName);
    return false;
  }
  if (text->FirstLineUnbounded)
  {
    this->SetError("ReadHeader: not a NRRD file (its first line has no line end in its first " +
                   std::to_string(tarnel::NrrdMagicLineBound) + " bytes): " + this->FileName);
    return false;
  }
  std::istringstream is(text->Bytes);
  std::string line;
  bool tooLong = false;
  // The first line must be exactly the eight characters of the magic, with nothing after the
  // version digit.
  if (!ReadLine(is, line, tooLong) || line.size() != 8 || line.compare(0, 7, "NRRD000") != 0 || line[7] < '1' ||
      line[7] > '9')
  {
    this->SetError(std::string("ReadHeader: not a NRRD file (no NRRD magic on the first line): ") + this->FileName);
    return false;
  }
  std::vector<std::string> lines;
  // Counts text plus one byte for each line end, starting with the magic line, to bound the whole
  // header and not just single lines. A binary file with no blank line near its start is thus
  // given up early.
  size_t headerBytes = line.size() + 1;
  bool blankLineFound = false;
  while (ReadLine(is, line, tooLong))
  {
    headerBytes += line.size() + 1;
    if (headerBytes > MaximumHeaderBytes)
    {
      tooLong = true;
      break;
    }
    // The first empty line closes the header; what follows it is data and must not be parsed as
    // text.
    if (line.empty())
    {
      blankLineFound = true;
      break;
    }
    lines.push_back(line);
  }
  if (tooLong)
  {
    this->SetError("ReadHeader: header line or header too long (damaged file?)");
    return false;
  }
  this->HeaderEndsWithBlankLine = blankLineFound;
  if (blankLineFound)
  {
    // The stream has just consumed the blank line, so its position is the number of bytes up to
    // the first data byte. If the position cannot be told, DataOffset stays at -1, its value for
    // "no attached data position".
    const std::streamoff position = is.tellg();
    this->DataOffset = position < 0 ? -1 : static_cast<long long>(position);
  }
  // This must come first, since the later steps look up their input in the maps it fills.
  if (!this->ParseHeaderLines(lines))
  {
    return false;
  }
  if (!this->ComputeLayout())
  {
    return false;
  }
  // Tested after ComputeLayout because DataFile is set there, in ParseEncoding. A header without a
  // blank line is valid only when it names a separate data file.
  if (this->DataFile.empty() && !blankLineFound)
  {
    this->SetError("ReadHeader: the header has no data (no blank line and no \"data file\" field)");
    return false;
  }
  if (!blankLineFound)
  {
    // A detached header ends with the file (its text runs to the end of the
    // file: a longer one was refused above). Its last line without a line end
    // may be one cut short, with the keys after it lost (or one written so).
    const char last = text->EndOfFile && !text->Bytes.empty() ? text->Bytes.back() : '\n';
    // An empty text or one that does not reach the end of the file was given a line end as its
    // last character above, so it raises no warning. The finding is only stored in WarningString,
    // and reading goes on.
    if (last != '\n')
    {
      this->WarningString = std::string("the header ") + this->FileName +
                            " ends inside a line (its last line has no line end): it may be cut short";
    }
  }
  // Needs the axes, sizes and dimensions from ComputeLayout: directions are picked through
  // SpatialAxes, and centring uses Dimensions.
  if (!this->ComputeGeometry())
  {
    return false;
  }
  std::string dataPath;
  long long dataOffset = 0;
  // Only the verdict counts here; the path and offset are local and are dropped on return.
  if (!this->CheckDataSize(dataPath, dataOffset))
  {
    return false;
  }
  // Runs after the layout is known, because NumberOfComponents is the number of gradients to look
  // for.
  this->ParseDiffusionKeys();
  // Set as the last step, so a non-empty HeaderFileName means that this file's header was read to
  // the end without an error.
  this->HeaderFileName = this->FileName;
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseHeaderLines(const std::vector<std::string>& lines)
{
  for (const std::string& raw : lines)
  {
    if (raw.empty() || raw[0] == '#')
    {
      continue;
    }
    const size_t keyValue = raw.find(":=");
    const size_t colon = raw.find(": ");
    // Whichever separator comes first decides, since either may occur inside a value. "note:=a: b"
    // is the key "note" with value "a: b", while "content: x:=y" is the field "content" with value
    // "x:=y".
    if (keyValue != std::string::npos && (colon == std::string::npos || keyValue < colon))
    {
      const std::string key = raw.substr(0, keyValue);
      const std::string value = UnescapeValue(raw.substr(keyValue + 2));
      // A repeated key is allowed, unlike a repeated field: the last value wins and the key keeps
      // its first place in the order.
      if (this->HeaderKeyValues.find(key) == this->HeaderKeyValues.end())
      {
        this->HeaderKeyOrder.push_back(key);
      }
      this->HeaderKeyValues[key] = value;
      continue;
    }
    // The blank after the colon is part of the separator, so "sizes:10" ends up here. The message
    // quotes at most 200 characters, which keeps a damaged file from flooding the log.
    if (colon == std::string::npos)
    {
      this->SetError("ReadHeader: malformed header line \"" + raw.substr(0, 200) + "\"");
      return false;
    }
    std::string field = Lower(Trim(raw.substr(0, colon)));
    // Accept the older spellings without spaces.
    static const std::pair<const char*, const char*> aliases[] = { { "datafile", "data file" },
      { "lineskip", "line skip" }, { "byteskip", "byte skip" }, { "centerings", "centers" },
      { "axismins", "axis mins" }, { "axismaxs", "axis maxs" }, { "oldmin", "old min" }, { "oldmax", "old max" },
      { "blocksize", "block size" } };
    // Spellings are unified before the duplicate check, so "datafile" and "data file" in one
    // header count as the same field given twice.
    for (const auto& alias : aliases)
    {
      if (field == alias.first)
      {
        field = alias.second;
      }
    }
    // A field given twice is ambiguous (which "sizes" holds?): refused.
    if (this->HeaderFields.count(field))
    {
      this->SetError("ReadHeader: the field \"" + field + "\" is given twice");
      return false;
    }
    this->HeaderFields[field] = Trim(raw.substr(colon + 2));
    // The lines after LIST are bare file names without a colon, and the loop would report them as
    // malformed. Stopping here lets ParseEncoding give the message about multiple data files
    // instead.
    if (field == "data file" && this->HeaderFields[field].compare(0, 4, "LIST") == 0)
    {
      break; // the rest of the header lists data files (refused later)
    }
  }
  return true;
}

//----------------------------------------------------------------------------
std::string vtkNrrdBridgeNRRDReader::Field(const char* name) const
{
  // An absent field and one with an empty value both give an empty string, which is why callers
  // test for empty to mean "not given".
  auto it = this->HeaderFields.find(name);
  return it == this->HeaderFields.end() ? std::string() : it->second;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ComputeLayout()
{
  // The order is needed and stops at the first failure: ParseEncoding uses the scalar size from
  // ParseScalarType, FindComponentAxis uses the dimension and kinds, and ComputeComponents uses
  // the axes just found.
  return this->CheckRequiredFields() && this->ParseScalarType() && this->ParseSizesAndKinds() &&
         this->ParseEncoding() && this->FindComponentAxis() && this->ComputeComponents();
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::CheckRequiredFields()
{
  // "endian" is not in this list because it is needed only for some types and encodings;
  // ParseEncoding decides that.
  const char* required[] = { "type", "dimension", "sizes", "encoding" };
  for (const char* name : required)
  {
    if (this->HeaderFields.find(name) == this->HeaderFields.end())
    {
      this->SetError(std::string("ReadHeader: required field \"") + name + "\" missing");
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseScalarType()
{
  this->FileScalarType = ScalarTypeFromName(this->Field("type"));
  if (this->FileScalarType == VTK_VOID)
  {
    this->SetError("ReadHeader: unsupported type \"" + this->Field("type") + "\"");
    return false;
  }
  switch (this->FileScalarType)
  {
    case VTK_SIGNED_CHAR:
    case VTK_UNSIGNED_CHAR: this->FileScalarSize = 1; break;
    case VTK_SHORT:
    case VTK_UNSIGNED_SHORT: this->FileScalarSize = 2; break;
    case VTK_INT:
    case VTK_UNSIGNED_INT:
    case VTK_FLOAT: this->FileScalarSize = 4; break;
    // The default covers the 64-bit integers and double, the remaining types ScalarTypeFromName
    // can return. A new type of another size in its table needs a case here.
    default: this->FileScalarSize = 8; break;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseSizesAndKinds()
{
  long long dimension = 0;
  // An image has at most three spatial axes, so the limit is those plus one component axis, or
  // plus two when ReadTwoNonSpatialAxes is set.
  const long long largest = this->ReadTwoNonSpatialAxes ? 5 : 4;
  if (!ParseInteger(this->Field("dimension"), dimension) || dimension < 1 || dimension > largest)
  {
    this->SetError("ReadHeader: unsupported dimension \"" + this->Field("dimension") + "\" (1 to " +
                   std::to_string(largest) + " are read)");
    return false;
  }
  this->FileDimension = static_cast<int>(dimension);
  const std::vector<std::string> sizeWords = SplitWords(this->Field("sizes"));
  if (static_cast<long long>(sizeWords.size()) != dimension)
  {
    this->SetError("ReadHeader: \"sizes\" does not have one entry per dimension");
    return false;
  }
  for (const std::string& word : sizeWords)
  {
    long long size = 0;
    // The upper bound is that of int because the sizes are later cast to int for Dimensions.
    // Refusing zero also means the number of voxels is at least one.
    if (!ParseInteger(word, size) || size < 1 || size > std::numeric_limits<int>::max())
    {
      this->SetError("ReadHeader: invalid size \"" + word + "\"");
      return false;
    }
    this->FileSizes.push_back(size);
  }
  this->FileKinds = SplitWords(this->Field("kinds"));
  if (!this->FileKinds.empty() && static_cast<long long>(this->FileKinds.size()) != dimension)
  {
    this->SetError("ReadHeader: \"kinds\" does not have one entry per dimension");
    return false;
  }
  if (this->FileKinds.empty())
  {
    this->FileKinds.assign(this->FileDimension, "???");
  }

  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseEncoding()
{
  const std::string encoding = Lower(this->Field("encoding"));
  if (encoding == "raw")
  {
    // Synonyms are reduced to "raw", "gzip" or "text" so that later comparisons need only one
    // spelling for each encoding.
    this->Encoding = "raw";
  }
  else if (encoding == "gzip" || encoding == "gz")
  {
    this->Encoding = "gzip";
  }
  else if (encoding == "ascii" || encoding == "text" || encoding == "txt")
  {
    this->Encoding = "text";
  }
  else
  {
    this->SetError("ReadHeader: unsupported encoding \"" + this->Field("encoding") + "\"");
    return false;
  }
  const std::string endian = Lower(this->Field("endian"));
  if (endian.empty())
  {
    // Byte order means nothing for one-byte values or numbers written as text, so it may be
    // missing there. The machine's own order is then assumed, which amounts to no swapping.
    if (this->FileScalarSize > 1 && this->Encoding != "text")
    {
      this->SetError("ReadHeader: field \"endian\" missing for a multi-byte type");
      return false;
    }
    this->FileBigEndian = MachineIsBigEndian();
  }
  else if (endian == "little" || endian == "big")
  {
    this->FileBigEndian = (endian == "big");
  }
  else
  {
    this->SetError("ReadHeader: invalid endian \"" + this->Field("endian") + "\"");
    return false;
  }
  // Both skips are reset before parsing, since an absent field must mean zero and not the value of
  // the previous file.
  this->LineSkip = 0;
  this->ByteSkip = 0;
  if (!this->Field("line skip").empty() &&
      (!ParseInteger(this->Field("line skip"), this->LineSkip) || this->LineSkip < 0))
  {
    this->SetError("ReadHeader: invalid \"line skip\"");
    return false;
  }
  // In NRRD a byte skip of -1 means that the data are found by counting back from the end of the
  // file. That needs a data length known from the header, hence the limit to raw.
  if (!this->Field("byte skip").empty() && (!ParseInteger(this->Field("byte skip"), this->ByteSkip) ||
                                             this->ByteSkip < -1 || (this->ByteSkip == -1 && this->Encoding != "raw")))
  {
    this->SetError("ReadHeader: invalid \"byte skip\"");
    return false;
  }
  const std::string dataFile = this->Field("data file");
  if (!dataFile.empty())
  {
    const std::vector<std::string> words = SplitWords(dataFile);
    // The single-word test also refuses numbered patterns: "slice%03d.raw 1 60 1" has four words.
    if (words.size() != 1 || words[0] == "LIST")
    {
      this->SetError("ReadHeader: only a single detached data file is supported, not \"" + dataFile + "\"");
      return false;
    }
    this->DataFile = dataFile;
  }

  return true;
}

//----------------------------------------------------------------------------
std::vector<int> vtkNrrdBridgeNRRDReader::GetNonSpatialAxes() const
{
  // The axes come out in ascending file order, because FindComponentAxis keeps ComponentAxis below
  // SecondComponentAxis. The list is empty for an image with one value per voxel and no component
  // axis.
  std::vector<int> axes;
  if (this->ComponentAxis >= 0)
  {
    axes.push_back(this->ComponentAxis);
  }
  if (this->SecondComponentAxis >= 0)
  {
    axes.push_back(this->SecondComponentAxis);
  }
  return axes;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::FindComponentAxis()
{
  // Which axis holds the components: a range kind, else the axis without a
  // space direction when there are more than three axes.
  std::vector<std::vector<double>> directions;
  const bool hasDirections = !this->Field("space directions").empty();
  // One entry per file axis is demanded, "none" included, which lets the code below and
  // ParseColumnsAndOrigin index the list by axis number.
  if (hasDirections && (!ParseVectorList(this->Field("space directions"), directions) ||
                         static_cast<int>(directions.size()) != this->FileDimension))
  {
    this->SetError("ReadHeader: invalid \"space directions\"");
    return false;
  }
  this->ComponentAxis = -1;
  this->SecondComponentAxis = -1;
  // The option alone is not enough: a file with four or fewer axes still gets at most one
  // component axis.
  const bool twoAllowed = this->ReadTwoNonSpatialAxes && this->FileDimension == 5;
  for (int axis = 0; axis < this->FileDimension; ++axis)
  {
    // An axis whose direction has no spatial part (only the time of a
    // "...-time" space) is not spatial either.
    const bool timeOnly = directions.size() > static_cast<size_t>(axis) && directions[axis].size() == 4 &&
                          directions[axis][0] == 0.0 && directions[axis][1] == 0.0 && directions[axis][2] == 0.0;
    // Either sign is sufficient. With kinds "vector domain domain domain", or with "none" as the
    // first direction, axis 0 holds the components and axes 1 to 3 are spatial.
    const bool nonSpatial =
      IsRangeKind(this->FileKinds[axis]) || (hasDirections && (directions[axis].empty() || timeOnly));
    if (nonSpatial)
    {
      if (this->ComponentAxis >= 0)
      {
        if (!twoAllowed || this->SecondComponentAxis >= 0)
        {
          this->SetError(
            twoAllowed ? "ReadHeader: more than two non-spatial axes" : "ReadHeader: more than one non-spatial axis");
          return false;
        }
        this->SecondComponentAxis = axis;
        continue;
      }
      this->ComponentAxis = axis;
    }
  }
  if (twoAllowed && this->ComponentAxis >= 0 && this->SecondComponentAxis < 0)
  {
    // Five axes, one of them marked: the other is a "time" axis.
    for (int axis = 0; axis < 5 && this->SecondComponentAxis < 0; ++axis)
    {
      if (axis != this->ComponentAxis && Lower(this->FileKinds[axis]) == "time")
      {
        this->SecondComponentAxis = axis;
      }
    }
    // Restores ascending order. With kinds "time domain domain domain vector" the loop above finds
    // axis 4 first and this fallback adds axis 0; after the swap they are 0 and 4.
    if (this->SecondComponentAxis >= 0 && this->SecondComponentAxis < this->ComponentAxis)
    {
      std::swap(this->ComponentAxis, this->SecondComponentAxis);
    }
  }
  if (this->ComponentAxis < 0 && this->FileDimension == 4)
  {
    // Four axes, none of them marked: a "time" axis, else the first one.
    for (int axis = 0; axis < 4 && this->ComponentAxis < 0; ++axis)
    {
      if (Lower(this->FileKinds[axis]) == "time")
      {
        this->ComponentAxis = axis;
      }
    }
    // One of the four axes has to be given up, as an image holds three. Without this choice the
    // check on SpatialAxes below would refuse the file.
    if (this->ComponentAxis < 0)
    {
      this->ComponentAxis = 0;
    }
  }
  // The remaining axes keep their file order, so the first of them becomes i, the next j and the
  // last k.
  for (int axis = 0; axis < this->FileDimension; ++axis)
  {
    if (axis != this->ComponentAxis && axis != this->SecondComponentAxis)
    {
      this->SpatialAxes.push_back(axis);
    }
  }
  // Catches a file whose single axis is marked as components, and a five-axis file with one marked
  // axis and no "time" axis, which leaves four spatial ones.
  if (this->SpatialAxes.size() > 3 || this->SpatialAxes.empty())
  {
    this->SetError("ReadHeader: one to three spatial axes are needed");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ComputeComponents()
{
  this->NumberOfFileComponents = this->ComponentAxis >= 0 ? this->FileSizes[this->ComponentAxis] : 1;
  // Tests the product by division before it is formed. With 30 components on the first axis the
  // second may have up to 3333, since 100000 / 30 gives 3333 and 30 x 3333 = 99990.
  if (this->SecondComponentAxis >= 0 &&
      this->FileSizes[this->SecondComponentAxis] > 100000 / std::max(1LL, this->NumberOfFileComponents))
  {
    this->SetError("ReadHeader: too many components per voxel");
    return false;
  }
  if (this->SecondComponentAxis >= 0)
  {
    this->NumberOfFileComponents *= this->FileSizes[this->SecondComponentAxis];
  }
  // Two folded axes are plain values: neither is read as a tensor.
  this->TensorKind = this->ComponentAxis >= 0 && this->SecondComponentAxis < 0
                       ? TensorValuesForKind(this->FileKinds[this->ComponentAxis])
                       : 0;
  // The kind promises a fixed number of values, so "3D-symmetric-matrix" on an axis of size 7 is
  // refused rather than read with shifted elements.
  if (this->TensorKind && this->TensorKind != this->NumberOfFileComponents)
  {
    this->SetError("ReadHeader: tensor kind \"" + this->FileKinds[this->ComponentAxis] + "\" needs " +
                   std::to_string(this->TensorKind) + " values per voxel");
    return false;
  }
  // Covers the case of a single component axis and keeps the count well within int for the cast
  // below.
  if (this->NumberOfFileComponents > 100000)
  {
    this->SetError("ReadHeader: too many components per voxel");
    return false;
  }
  this->NumberOfTuples = 1;
  for (int i = 0; i < 3; ++i)
  {
    // Axes the file does not have get size 1, so a 2-D image of 256 x 256 becomes a single slice
    // of 256 x 256 x 1.
    this->Dimensions[i] = 1;
  }
  for (size_t i = 0; i < this->SpatialAxes.size(); ++i)
  {
    this->Dimensions[i] = static_cast<int>(this->FileSizes[this->SpatialAxes[i]]);
    // The voxel count is built up with an overflow check, because three sizes that each fit into
    // int can still have a product too large for size_t.
    if (!MultiplyChecked(this->NumberOfTuples, static_cast<size_t>(this->Dimensions[i]), this->NumberOfTuples))
    {
      this->SetError("ReadHeader: image too large");
      return false;
    }
  }
  this->DataType = this->FileScalarType;
  // Tensors are offered as full 3 x 3 matrices whatever the file stores, so NumberOfComponents can
  // be 9 while NumberOfFileComponents is 6, 7 or 10.
  this->NumberOfComponents = this->TensorKind ? 9 : static_cast<int>(this->NumberOfFileComponents);
  if (this->TensorKind)
  {
    this->PointDataType = Tensors;
  }
  else if (this->NumberOfComponents == 3 && this->ComponentAxis >= 0 && this->SecondComponentAxis < 0)
  {
    // Three values alone do not make a vector: an axis of kind "RGB-color" stays scalars, as does
    // any kind not named here.
    const std::string kind = Lower(this->FileKinds[this->ComponentAxis]);
    this->PointDataType = (kind == "vector" || kind == "3-vector" || kind == "covariant-vector" || kind == "normal" ||
                            kind == "3-gradient" || kind == "3-normal")
                            ? Vectors
                            : Scalars;
  }
  else
  {
    this->PointDataType = Scalars;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ComputeGeometry()
{
  // Without a "space" field the coordinates are taken as LPS in three dimensions. columns[i] is
  // the step along image axis i in file space, so the first index is the axis, not the matrix row.
  double toRas[3] = { -1.0, -1.0, 1.0 };
  int spaceDimension = 3;
  double columns[3][3] = { { 0.0 } };
  double origin[3] = { 0.0, 0.0, 0.0 };
  bool columnSet[3] = { false, false, false };
  if (!this->ParseSpace(toRas, spaceDimension) ||
      !this->ParseColumnsAndOrigin(spaceDimension, columns, origin, columnSet))
  {
    return false;
  }
  // Fills in the columns that a 1-D or 2-D image lacks. Without them the matrix would have zero
  // columns and SetGridMatrices would refuse it as degenerate.
  CompleteFrame(columns, columnSet);
  return this->SetGridMatrices(toRas, columns, origin) && this->ParseMeasurementFrame(toRas, spaceDimension);
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseSpace(double toRas[3], int& spaceDimension)
{
  std::string space = this->Field("space");
  // An unknown name is an error, because guessing the orientation could mirror the image.
  if (!space.empty() && !SpaceToRas(space, toRas))
  {
    this->SetError("ReadHeader: unsupported space \"" + space + "\"");
    return false;
  }
  if (!this->Field("space dimension").empty())
  {
    long long value = 0;
    if (!ParseInteger(this->Field("space dimension"), value) || value < 1 || value > 3)
    {
      this->SetError("ReadHeader: unsupported \"space dimension\"");
      return false;
    }
    spaceDimension = static_cast<int>(value);
  }
  // A named space fixes its own dimension and so overrides "space dimension".
  // "left-posterior-superior-time" gives 4, "LPS" gives 3.
  if (!space.empty())
  {
    // The "...-time" spaces add time as a fourth coordinate; only the
    // first three are geometry.
    const std::string lower = Lower(space);
    spaceDimension = (lower.size() > 5 && lower.compare(lower.size() - 5, 5, "-time") == 0) || lower == "rast" ||
                         lower == "last" || lower == "lpst"
                       ? 4
                       : 3;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseColumnsAndOrigin(int spaceDimension, double columns[3][3], double origin[3],
  bool columnSet[3])
{
  // Vectors are checked against the full space dimension, but at most three coordinates are
  // copied; the time part of a four-part vector is left out.
  const int geometryDimension = std::min(spaceDimension, 3);
  // Columns of the IJK-to-space matrix and the origin, in file space.
  std::vector<std::vector<double>> directions;
  if (!this->Field("space directions").empty())
  {
    ParseVectorList(this->Field("space directions"), directions); // checked by ComputeLayout
    for (size_t i = 0; i < this->SpatialAxes.size(); ++i)
    {
      // i counts image axes while the list is indexed by file axis. For a file with components on
      // axis 0, image axis 0 takes directions[1].
      const std::vector<double>& d = directions[this->SpatialAxes[i]];
      if (static_cast<int>(d.size()) != spaceDimension)
      {
        this->SetError("ReadHeader: a space direction does not match the space dimension");
        return false;
      }
      for (int k = 0; k < geometryDimension; ++k)
      {
        columns[i][k] = d[k];
      }
      columnSet[i] = vtkMath::Norm(columns[i]) > 0.0;
      // A zero step would make the matrix singular, and no spacing or direction could be derived
      // from it.
      if (!columnSet[i])
      {
        this->SetError("ReadHeader: a space direction has zero length");
        return false;
      }
    }
  }
  else
  {
    const std::vector<std::string> spacings = SplitWords(this->Field("spacings"));
    for (size_t i = 0; i < this->SpatialAxes.size(); ++i)
    {
      double spacing = 1.0;
      // Without directions the grid is aligned with the space axes. An entry that is missing, zero
      // or not finite counts as 1.0; "nan 2 2 3" with components on axis 0 gives steps of 2, 2 and
      // 3.
      if (spacings.size() == this->FileSizes.size())
      {
        double value = 1.0;
        if (ParseDouble(spacings[this->SpatialAxes[i]], value) && std::isfinite(value) && value != 0.0)
        {
          spacing = value;
        }
      }
      columns[i][i] = spacing;
      columnSet[i] = true;
    }
    // "axis mins" supplies the origin only in this branch, and a "space origin" field parsed
    // further down replaces it.
    const std::vector<std::string> mins = SplitWords(this->Field("axis mins"));
    if (mins.size() == this->FileSizes.size())
    {
      for (size_t i = 0; i < this->SpatialAxes.size(); ++i)
      {
        double value = 0.0;
        if (ParseDouble(mins[this->SpatialAxes[i]], value) && std::isfinite(value))
        {
          origin[i] = value;
        }
      }
    }
  }
  if (!this->Field("space origin").empty())
  {
    std::vector<std::vector<double>> origins;
    // Exactly one vector with as many parts as the space is expected, so "none" is refused as
    // well.
    if (!ParseVectorList(this->Field("space origin"), origins) || origins.size() != 1 ||
        static_cast<int>(origins[0].size()) != spaceDimension)
    {
      this->SetError("ReadHeader: invalid \"space origin\"");
      return false;
    }
    for (int k = 0; k < geometryDimension; ++k)
    {
      origin[k] = origins[0][k];
    }
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::CompleteFrame(double columns[3][3], const bool columnSet[3])
{
  // Missing axes of a 1-D or 2-D image: complete a right-handed frame.
  if (!columnSet[1])
  {
    // The helper need only differ clearly from the first axis. When the two are close to parallel
    // their cross product is nearly zero and its direction unreliable, so beyond 0.9 the x axis is
    // used instead.
    double helper[3] = { 0.0, 1.0, 0.0 };
    double unit0[3] = { columns[0][0], columns[0][1], columns[0][2] };
    vtkMath::Normalize(unit0);
    if (std::fabs(vtkMath::Dot(unit0, helper)) > 0.9)
    {
      helper[0] = 1.0;
      helper[1] = 0.0;
    }
    double c[3];
    vtkMath::Cross(helper, unit0, c);
    // The double cross product leaves the part of the helper that is perpendicular to the first
    // axis. For (1,0,0) and helper (0,1,0), c is (0,0,-1) and the new column is (0,1,0).
    vtkMath::Cross(unit0, c, columns[1]);
    vtkMath::Normalize(columns[1]);
  }
  if (!columnSet[2])
  {
    vtkMath::Cross(columns[0], columns[1], columns[2]);
    // A zero product means that the first two columns are parallel. The fallback does not repair
    // that: the determinant stays zero and SetGridMatrices reports the error.
    if (vtkMath::Normalize(columns[2]) == 0.0)
    {
      columns[2][2] = 1.0;
    }
  }
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::SetGridMatrices(const double toRas[3], double columns[3][3], const double origin[3])
{
  // Built in a local matrix and copied to the members only once the determinant has been checked,
  // so refused geometry never shows up in the matrices the getters return.
  vtkNew<vtkMatrix4x4> ijkToRas;
  for (int i = 0; i < 3; ++i)
  {
    for (int r = 0; r < 3; ++r)
    {
      // Each row is one space coordinate, so the sign applies per row. An LPS step of (2,0,0)
      // becomes the column (-2,0,0).
      ijkToRas->SetElement(r, i, toRas[r] * columns[i][r]);
    }
  }
  for (int r = 0; r < 3; ++r)
  {
    ijkToRas->SetElement(r, 3, toRas[r] * origin[r]);
  }
  // The file's origin is replaced by one that puts the middle of the voxel grid at RAS zero. For
  // 256 voxels with a step of 1 the centre lies at 127.5, giving an origin of -127.5; an axis of
  // size 1 adds nothing.
  if (!this->UseNativeOrigin)
  {
    for (int r = 0; r < 3; ++r)
    {
      double center = 0.0;
      for (int i = 0; i < 3; ++i)
      {
        center += ijkToRas->GetElement(r, i) * (this->Dimensions[i] - 1) / 2.0;
      }
      ijkToRas->SetElement(r, 3, -center);
    }
  }
  if (ijkToRas->Determinant() == 0.0)
  {
    this->SetError("ReadHeader: the space directions are degenerate");
    return false;
  }
  this->IjkToRasMatrix->DeepCopy(ijkToRas);
  vtkMatrix4x4::Invert(ijkToRas, this->RasToIjkMatrix);
  for (int i = 0; i < 3; ++i)
  {
    double column[3] = { ijkToRas->GetElement(0, i), ijkToRas->GetElement(1, i), ijkToRas->GetElement(2, i) };
    // Normalize returns the old length and leaves a unit vector, so this one call splits the
    // column into spacing and direction: (-2,0,0) gives 2 and (-1,0,0).
    this->Spacing[i] = vtkMath::Normalize(column);
    for (int r = 0; r < 3; ++r)
    {
      this->Directions[r][i] = column[r];
    }
    this->Origin[i] = ijkToRas->GetElement(i, 3);
  }

  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ParseMeasurementFrame(const double toRas[3], int spaceDimension)
{
  const int geometryDimension = std::min(spaceDimension, 3);
  // Measurement frame: vectors are the columns, in file space.
  if (!this->Field("measurement frame").empty())
  {
    std::vector<std::vector<double>> frame;
    // The frame needs one column per space dimension, so a "-time" space must give four columns of
    // four values.
    if (!ParseVectorList(this->Field("measurement frame"), frame) || static_cast<int>(frame.size()) != spaceDimension)
    {
      this->SetError("ReadHeader: invalid \"measurement frame\"");
      return false;
    }
    for (int c = 0; c < spaceDimension; ++c)
    {
      if (static_cast<int>(frame[c].size()) != spaceDimension)
      {
        this->SetError("ReadHeader: invalid \"measurement frame\"");
        return false;
      }
      // The loop around this checks the length of the time column too, but only the spatial part
      // is stored. The sign on the rows turns the vectors that the frame produces into RAS.
      for (int r = 0; r < geometryDimension && c < geometryDimension; ++r)
      {
        this->MeasurementFrameMatrix->SetElement(r, c, toRas[r] * frame[c][r]);
      }
    }
    this->HasMeasurementFrame = true;
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDReader::ParseDiffusionKeys()
{
  auto modality = this->HeaderKeyValues.find("modality");
  // The value must be exactly "DWMRI" apart from surrounding blanks. For other files the gradient
  // and b-value arrays stay empty, as ReadHeader reset them.
  this->IsDiffusionWeighted = modality != this->HeaderKeyValues.end() && Trim(modality->second) == "DWMRI";
  if (!this->IsDiffusionWeighted)
  {
    return;
  }
  auto bvalue = this->HeaderKeyValues.find("DWMRI_b-value");
  if (bvalue == this->HeaderKeyValues.end() || !ParseDouble(bvalue->second, this->NominalBValue) ||
      !std::isfinite(this->NominalBValue))
  {
    vtkWarningMacro(<< "ReadHeader: DWMRI file without a valid \"DWMRI_b-value\"");
    // Parsing may already have written to the member, for instance an infinite value, so it is set
    // back to zero. Faults in the diffusion keys give warnings and do not make ReadHeader fail.
    this->NominalBValue = 0.0;
  }
  const int count = this->NumberOfComponents;
  this->DiffusionGradients->SetNumberOfTuples(count);
  this->BValues->SetNumberOfTuples(count);
  // A gradient without a usable key stays (0,0,0) and ends up as a volume with b-value 0, after a
  // warning that it is missing.
  std::vector<std::vector<double>> gradients(count, std::vector<double>(3, 0.0));
  std::vector<bool> found(count, false);
  for (int i = 0; i < count; ++i)
  {
    char key[64];
    // Indices are padded to four digits, so volume 7 is looked up as "DWMRI_gradient_0007".
    std::snprintf(key, sizeof(key), "DWMRI_gradient_%04d", i);
    auto it = this->HeaderKeyValues.find(key);
    if (it == this->HeaderKeyValues.end())
    {
      continue;
    }
    std::string text = it->second;
    // Commas are turned into blanks so that "0.5, 0.5, 0" and "0.5 0.5 0" both give three words.
    std::replace(text.begin(), text.end(), ',', ' ');
    const std::vector<std::string> words = SplitWords(text);
    double g[3] = { 0.0, 0.0, 0.0 };
    bool ok = words.size() == 3;
    for (size_t k = 0; ok && k < 3; ++k)
    {
      ok = ParseDouble(words[k], g[k]) && std::isfinite(g[k]);
    }
    if (!ok)
    {
      vtkWarningMacro(<< "ReadHeader: invalid gradient " << key << " \"" << it->second << "\"");
      continue;
    }
    gradients[i].assign(g, g + 3);
    found[i] = true;
    // "DWMRI_NEX_NNNN:=n": the gradient is repeated n times.
    char nexKey[64];
    std::snprintf(nexKey, sizeof(nexKey), "DWMRI_NEX_%04d", i);
    auto nex = this->HeaderKeyValues.find(nexKey);
    long long repeats = 0;
    if (nex != this->HeaderKeyValues.end() && ParseInteger(nex->second, repeats))
    {
      // The count includes the gradient itself, so a value of 3 at index 2 fills indices 3 and 4
      // as well. Repeats past the last volume are cut off, and a later index with a valid key of
      // its own overwrites the copy.
      for (long long r = 1; r < repeats && i + r < count; ++r)
      {
        gradients[i + r] = gradients[i];
        found[i + r] = true;
      }
    }
  }
  double maximumSquared = 0.0;
  for (int i = 0; i < count; ++i)
  {
    if (!found[i])
    {
      vtkWarningMacro(<< "ReadHeader: DWMRI gradient " << i << " missing");
    }
    const double* g = gradients[i].data();
    // The largest squared length has to be known before any b-value can be scaled, which is why
    // the b-values need a second loop.
    maximumSquared = std::max(maximumSquared, g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  }
  for (int i = 0; i < count; ++i)
  {
    double g[3] = { gradients[i][0], gradients[i][1], gradients[i][2] };
    const double squared = vtkMath::Dot(g, g);
    // The length of a gradient encodes its b-value relative to the longest one. With a nominal
    // value of 1000 and a longest gradient of length 1, a squared length of 0.5 gives 500. If all
    // gradients are zero, the test avoids dividing by zero.
    this->BValues->SetValue(i, maximumSquared > 0.0 ? this->NominalBValue * squared / maximumSquared : 0.0);
    // Done after the b-value is computed, since normalizing destroys the length it depends on. A
    // zero gradient stays zero and so marks a volume without weighting.
    if (squared > 0.0)
    {
      vtkMath::Normalize(g);
    }
    // The stored unit vectors are still in the coordinates of the file's key values;
    // MeasurementFrameMatrix is not applied here.
    this->DiffusionGradients->SetTuple(i, g);
  }
}
