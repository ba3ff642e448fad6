/*
 * Parses a MetaImage text header, works out which files hold the voxels, and tests those files
 * against the sizes the header gives. Read() resets the object, has ParseFields() consume the
 * stream up to "ElementDataFile", then lets ResolveDataFiles() turn that value into paths,
 * continuing on the same stream when the names are listed below it. Both steps fill the members
 * that DataOffset(), CheckDataPresent() and CheckDataComplete() later rely on, so a successful
 * Read() must come first. CheckDataPresent() compares file lengths; CheckDataComplete() reads the
 * content and comes last, being the costly one.
 */
#include "vtkToolkitBridgeMetaImageHeader.h"
#include "vtkToolkitBridgeImageFileChecker.h"

#include <tarnelImageDataFile.h>
#include <vtkObjectFactory.h>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

vtkStandardNewMacro(vtkToolkitBridgeMetaImageHeader);

namespace
{
// The IO reads string values into a 500-byte buffer and the data file name
// into one of 255 bytes; longer lines make it stop or overflow.
const size_t MaximumLineLength = 480;
const size_t MaximumDataFileNameLength = 250;
// Bounds the search for "ElementDataFile", so that a huge file with a matching name is not read to
// its end as header text.
const size_t MaximumHeaderBytes = 1 << 20;
const size_t MaximumListLineLength = 1000;
// Bounds the paths that ResolveList() collects; it is tested after each multiplication, which also
// keeps that product far from overflowing.
const long long MaximumDataFiles = 1000000;
// Deflate cannot expand data by more than about 1032 to 1, so a compressed size gives an upper
// limit for the uncompressed one without inflating anything.
const double MaximumDeflateRatio = 1032.0;

// Carriage returns count as white space here, so headers and lists with Windows line ends give the
// same keys and names as others. Text of white space alone gives an empty string.
std::string Trim(const std::string& text)
{
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
  {
    return std::string();
  }
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Words(const std::string& text)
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

/// A whole decimal integer within +-1e15.
bool ParseInteger(const std::string& text, long long& value)
{
  // The empty text is turned away here because strtoll would report 0 for it without an error.
  if (text.empty())
  {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  // The test of the end pointer refuses partly numeric text such as "12abc" or "1.0". On failure
  // the caller's value stays as it was.
  if (errno != 0 || !end || *end != '\0' || parsed > 1000000000000000LL || parsed < -1000000000000000LL)
  {
    return false;
  }
  value = parsed;
  return true;
}

/// A finite number, as the IO's stream extraction accepts it.
bool ParseNumber(const std::string& text, double& value)
{
  if (text.empty())
  {
    return false;
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

// Only the first character decides: "True", "t" and "1" are true, while "False", "yes" and an
// empty value are false.
bool IsTrue(const std::string& value)
{
  return !value.empty() && (value[0] == 'T' || value[0] == 't' || value[0] == '1');
}

/// Size of one component of a MetaImage element type; 0 when the type is
/// not one of the image types.
int ElementTypeSize(std::string type)
{
  const std::string array = "_ARRAY";
  // Drops the suffix, so "MET_UCHAR_ARRAY" is looked up as "MET_UCHAR". The length test comes
  // first because the subtraction in the comparison would wrap around for a shorter name.
  if (type.size() > array.size() && type.compare(type.size() - array.size(), array.size(), array) == 0)
  {
    type.resize(type.size() - array.size());
  }
  static const std::map<std::string, int> sizes = { { "MET_CHAR", 1 }, { "MET_UCHAR", 1 }, { "MET_ASCII_CHAR", 1 },
    { "MET_SHORT", 2 }, { "MET_USHORT", 2 }, { "MET_INT", 4 }, { "MET_UINT", 4 }, { "MET_LONG", 4 }, { "MET_ULONG", 4 },
    { "MET_LONG_LONG", 8 }, { "MET_ULONG_LONG", 8 }, { "MET_FLOAT", 4 }, { "MET_DOUBLE", 8 } };
  auto it = sizes.find(type);
  return it == sizes.end() ? 0 : it->second;
}

// Refuses products above 2^62, so an accepted size also fits a signed long long, to which offsets
// are cast. The test divides instead of multiplying, as the product itself could wrap; a zero
// operand is let through first to avoid dividing by it. The operands are passed by value, so the
// result may be the same variable as one of them.
bool MultiplyChecked(unsigned long long a, unsigned long long b, unsigned long long& result)
{
  if (a != 0 && b > (1ULL << 62) / a)
  {
    return false;
  }
  result = a * b;
  return true;
}

/// Checks a printf pattern for data file names: one integer conversion
/// ("%d" with flags and a width of up to three digits), "%%" otherwise.
bool IsSafeNumberPattern(const std::string& pattern)
{
  int conversions = 0;
  for (size_t i = 0; i < pattern.size(); ++i)
  {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c < 0x20 || c == 0x7f)
    {
      return false;
    }
    if (c != '%')
    {
      continue;
    }
    ++i;
    if (i < pattern.size() && pattern[i] == '%')
    {
      continue;
    }
    // In "%03d" the zero is taken here as a flag and only the 3 counts as a width digit.
    while (i < pattern.size() && std::strchr("-+ #0", pattern[i]))
    {
      ++i;
    }
    size_t digits = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
    {
      ++i;
      ++digits;
    }
    // The conversion must be a plain 'd' because ResolvePattern() passes exactly one int to
    // snprintf: "%s", "%ld" and "%5.2d" all end here.
    if (digits > 3 || i >= pattern.size() || pattern[i] != 'd')
    {
      return false;
    }
    ++conversions;
  }
  // "img%03d.raw" gives 1 and passes; "a%%b.raw" gives 0 and "v%d_%d.raw" gives 2, and both fail.
  return conversions == 1;
}

// Relative names are resolved against the folder of the header, not the working directory. A
// header path without a folder leaves the name as it is.
std::string InFolderOf(const std::string& header, const std::string& name)
{
  if (vtksys::SystemTools::FileIsFullPath(name))
  {
    return name;
  }
  const std::string folder = vtksys::SystemTools::GetFilenamePath(header);
  return folder.empty() ? name : folder + "/" + name;
}

unsigned long long FileLength(const std::string& path)
{
  return static_cast<unsigned long long>(vtksys::SystemTools::FileLength(path));
}
} // namespace

//----------------------------------------------------------------------------
void vtkToolkitBridgeMetaImageHeader::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Path: " << this->Path << "\n";
  os << indent << "NumberOfDimensions: " << this->Dimensions.size() << "\n";
  os << indent << "Compressed: " << this->Compressed << "\n";
  os << indent << "DataFiles: " << this->DataFiles.size() << "\n";
  os << indent << "ErrorString: " << this->ErrorString << "\n";
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(const std::string& path)
{
  // The IO's own test: the name (whatever the case of its extension: the
  // readers take BRAIN.MHA too), then "NDims" in the first 8000 bytes.
  const std::string name = vtkToolkitBridgeImageFileChecker::NameWithLowerCaseExtension(path);
  const size_t n = name.size();
  // The length test must come first, since n - 4 would wrap around for a shorter name.
  if (n < 4 || (name.compare(n - 4, 4, ".mha") != 0 && name.compare(n - 4, 4, ".mhd") != 0))
  {
    return false;
  }
  std::ifstream is(path, std::ios::binary);
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(path) || !is)
  {
    return false;
  }
  std::string head(8000, '\0');
  is.read(&head[0], static_cast<std::streamsize>(head.size()));
  // A file shorter than 8000 bytes fills only part of the buffer; gcount() tells how much, and the
  // rest is cut off before the search.
  head.resize(static_cast<size_t>(is.gcount()));
  return head.find("NDims") != std::string::npos;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::Refuse(const std::string& why)
{
  this->ErrorString = "the MetaImage header of " + this->Path + " is refused: " + why;
  return false;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::Read(const std::string& path)
{
  // Everything a former call left is reset, so one object can read several headers in turn. After
  // a refusal the members may be partly filled, and the getters for dimensions and files then mean
  // nothing.
  this->Path = path;
  this->ErrorString.clear();
  this->WarningString.clear();
  this->Dimensions.clear();
  this->DataFiles.clear();
  this->ElementSize = 0;
  this->NumberOfChannels = 1;
  this->Compressed = false;
  this->Binary = true;
  this->HeaderSize = 0;
  this->CompressedDataSize = 0;
  this->Local = false;
  this->HeaderEnd = 0;
  this->ImageBytes = 0;
  this->BytesPerFile = 0;
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(path))
  {
    return this->Refuse("it is not a regular file");
  }
  std::ifstream is(path, std::ios::binary);
  if (!is)
  {
    return this->Refuse("the file cannot be opened");
  }
  std::string dataFileValue;
  // The stream is shared by the two steps: ParseFields() leaves it just behind the
  // "ElementDataFile" line, where the names of a "LIST" begin.
  if (!this->ParseFields(is, dataFileValue))
  {
    return false;
  }
  if (!this->ResolveDataFiles(is, dataFileValue))
  {
    return false;
  }
  // With local data the only data file is the header file itself, already tested above, so there
  // is no detached file to check.
  if (this->Local)
  {
    return true;
  }
  size_t outside = 0;
  for (const std::string& dataFile : this->DataFiles)
  {
    std::string why;
    std::string warning;
    if (!tarnel::CheckDetachedDataFile(path, dataFile, why, warning))
    {
      return this->Refuse(why);
    }
    // Keeps the text of the first warning and merely counts the others: three such files give the
    // first warning followed by "(and 2 more of its data files)".
    if (!warning.empty() && outside++ == 0)
    {
      this->WarningString = warning;
    }
  }
  if (outside > 1)
  {
    this->WarningString += " (and " + std::to_string(outside - 1) + " more of its data files)";
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::ParseNumericField(const std::string& key, int expected, const std::string& value,
  bool dimensionsSeen)
{
  const std::vector<std::string> words = Words(value);
  const int dimensions = static_cast<int>(this->Dimensions.size());
  // Fields sized by the number of dimensions can be checked only once "NDims" is known. With NDims
  // = 3, "DimSize" (0) must hold 3 values and "TransformMatrix" (-1) must hold 9.
  if (expected <= 0 && key != "NDims")
  {
    if (!dimensionsSeen)
    {
      return this->Refuse("\"" + key + "\" comes before \"NDims\"");
    }
    expected = expected == 0 ? dimensions : dimensions * dimensions;
  }
  if (static_cast<int>(words.size()) != expected)
  {
    return this->Refuse(
      "\"" + key + "\" holds " + std::to_string(words.size()) + " values, not " + std::to_string(expected));
  }
  // Every numeric field passes this test, including those whose values are not kept, such as
  // "ElementSpacing".
  std::vector<double> numbers;
  for (const std::string& word : words)
  {
    double number = 0.0;
    if (!ParseNumber(word, number))
    {
      return this->Refuse("\"" + key + "\" holds \"" + word.substr(0, 40) + "\", which is not a finite number");
    }
    numbers.push_back(number);
  }
  // Reads words[0] without a test, so it suits only fields whose expected count is 1; the count
  // check above has then made sure that the word exists. A value such as "10.5" passes as a finite
  // number and is refused here.
  auto integer = [&](long long& out) {
    if (!ParseInteger(words[0], out))
    {
      this->Refuse("\"" + key + "\" is not a whole number");
      return false;
    }
    return true;
  };
  if (key == "NDims")
  {
    long long count = 0;
    if (!integer(count))
    {
      return false;
    }
    if (count < 1 || count > 4)
    {
      return this->Refuse("\"NDims\" is " + words[0] + " (1 to 4 dimensions are read)");
    }
    // The zeros are placeholders that fix the number of axes; "DimSize" overwrites them, and
    // ParseFields() refuses a header that never gives it.
    this->Dimensions.assign(static_cast<size_t>(count), 0);
  }
  else if (key == "DimSize")
  {
    for (size_t d = 0; d < words.size(); ++d)
    {
      // Each axis is at least 1, so the later divisions by the slice count or the file count never
      // divide by zero.
      long long size = 0;
      if (!ParseInteger(words[d], size) || size < 1 || size > std::numeric_limits<int>::max())
      {
        return this->Refuse("\"DimSize\" holds the invalid size \"" + words[d].substr(0, 40) + "\"");
      }
      this->Dimensions[d] = size;
    }
  }
  else if (key == "HeaderSize")
  {
    if (!integer(this->HeaderSize))
    {
      return false;
    }
    // -1 is a legal value: it places the data at the end of the file, and DataOffset() handles it.
    if (this->HeaderSize < -1)
    {
      return this->Refuse("\"HeaderSize\" is negative");
    }
  }
  else if (key == "CompressedDataSize")
  {
    if (!integer(this->CompressedDataSize))
    {
      return false;
    }
    if (this->CompressedDataSize < 0)
    {
      return this->Refuse("\"CompressedDataSize\" is negative");
    }
  }
  else if (key == "ElementNumberOfChannels")
  {
    long long channels = 0;
    if (!integer(channels))
    {
      return false;
    }
    if (channels < 1 || channels > 100000)
    {
      return this->Refuse("\"ElementNumberOfChannels\" is " + words[0]);
    }
    this->NumberOfChannels = static_cast<int>(channels);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::ParseFields(std::istream& is, std::string& dataFileValue)
{
  // Numeric fields the IO reads, with their number of values (0: NDims of
  // them, -1: NDims squared). The IO reads them with stream extraction
  // across line ends: a line with too few values makes it take the next
  // field's name for a number.
  static const std::map<std::string, int> numericFields = { { "NDims", 1 }, { "ID", 1 }, { "ParentID", 1 },
    { "CompressedDataSize", 1 }, { "HeaderSize", 1 }, { "ElementMin", 1 }, { "ElementMax", 1 },
    { "ElementNumberOfChannels", 1 }, { "ElementToIntensityFunctionSlope", 1 },
    { "ElementToIntensityFunctionOffset", 1 }, { "Color", 4 }, { "SequenceID", 4 }, { "DimSize", 0 },
    { "ElementSpacing", 0 }, { "ElementSize", 0 }, { "Position", 0 }, { "Origin", 0 }, { "Offset", 0 },
    { "CenterOfRotation", 0 }, { "ImagePosition", 0 }, { "TransformMatrix", -1 }, { "Rotation", -1 },
    { "Orientation", -1 } };
  std::set<std::string> seen;
  std::string elementType;
  size_t headerBytes = 0;
  std::string line;
  while (std::getline(is, line))
  {
    // getline drops the line end, so 1 is added for it.
    headerBytes += line.size() + 1;
    if (headerBytes > MaximumHeaderBytes)
    {
      return this->Refuse("no \"ElementDataFile\" in its first megabyte");
    }
    if (line.find('\0') != std::string::npos)
    {
      return this->Refuse("it holds a zero byte before \"ElementDataFile\"");
    }
    // The first '=' or ':' splits the line, so a later one belongs to the value, as in a data file
    // path with a drive letter.
    const size_t separator = line.find_first_of("=:");
    if (separator == std::string::npos)
    {
      if (line.size() > MaximumLineLength)
      {
        return this->Refuse("a header line is longer than " + std::to_string(MaximumLineLength) + " characters");
      }
      continue;
    }
    const std::string key = Trim(line.substr(0, separator));
    const std::string value = Trim(line.substr(separator + 1));
    if (key == "ElementDataFile")
    {
      if (value.size() > MaximumDataFileNameLength)
      {
        return this->Refuse(
          "its \"ElementDataFile\" is longer than " + std::to_string(MaximumDataFileNameLength) + " characters");
      }
      dataFileValue = value;
      // tellg() gives -1 when the line ran to the end of the file without a line end; the counted
      // bytes are then used instead. For local data this position is where the voxels start, so
      // nothing may be read from the stream before it is taken.
      const std::streamoff end = is.tellg();
      this->HeaderEnd = end < 0 ? static_cast<long long>(headerBytes) : static_cast<long long>(end);
      // Nothing after this line is parsed as a field: it is voxel data, a list of names, or
      // ignored.
      break;
    }
    if (line.size() > MaximumLineLength)
    {
      return this->Refuse("a header line is longer than " + std::to_string(MaximumLineLength) + " characters");
    }
    auto numeric = numericFields.find(key);
    // Names in neither group are skipped without error, and may occur more than once.
    if (numeric == numericFields.end())
    {
      if (key == "CompressedData" || key == "BinaryData" || key == "ElementType")
      {
        if (!seen.insert(key).second)
        {
          return this->Refuse("\"" + key + "\" is given twice");
        }
        if (key == "CompressedData")
        {
          this->Compressed = IsTrue(value);
        }
        else if (key == "BinaryData")
        {
          this->Binary = IsTrue(value);
        }
        else
        {
          elementType = value;
        }
      }
      continue;
    }
    // Refusing repeats also protects the state: a second "NDims" would set the sizes from
    // "DimSize" back to zero. The key is inserted before it is parsed, and a failed parse ends the
    // reading, so finding "NDims" in the set means that Dimensions already has its final length.
    if (!seen.insert(key).second)
    {
      return this->Refuse("\"" + key + "\" is given twice");
    }
    if (!this->ParseNumericField(key, numeric->second, value, seen.count("NDims") != 0))
    {
      return false;
    }
  }
  // An "ElementDataFile" line with nothing behind the separator ends up here too.
  if (dataFileValue.empty())
  {
    return this->Refuse("it has no \"ElementDataFile\"");
  }
  if (this->Dimensions.empty())
  {
    return this->Refuse("it has no \"NDims\"");
  }
  if (seen.count("DimSize") == 0)
  {
    return this->Refuse("it has no \"DimSize\"");
  }
  this->ElementSize = ElementTypeSize(elementType);
  if (this->ElementSize == 0)
  {
    return this->Refuse("its \"ElementType\" \"" + elementType.substr(0, 40) + "\" is not an image type");
  }
  // DataOffset() counts back from the end by the uncompressed size, which says nothing about where
  // a compressed block begins.
  if (this->Compressed && this->HeaderSize == -1)
  {
    return this->Refuse("\"HeaderSize = -1\" (data at the end) cannot be used with compressed data");
  }
  // Bytes of the whole uncompressed image: element size times channels times every axis. 512 x 512
  // x 100 voxels of MET_SHORT with one channel make 52428800. After the first overflow the
  // remaining factors are skipped.
  unsigned long long bytes = static_cast<unsigned long long>(this->ElementSize);
  bool ok = MultiplyChecked(bytes, static_cast<unsigned long long>(this->NumberOfChannels), bytes);
  for (long long size : this->Dimensions)
  {
    ok = ok && MultiplyChecked(bytes, static_cast<unsigned long long>(size), bytes);
  }
  if (!ok)
  {
    return this->Refuse("the image is too large");
  }
  this->ImageBytes = bytes;
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::ResolveDataFiles(std::istream& is, const std::string& value)
{
  if (value == "LOCAL" || value == "Local" || value == "local")
  {
    this->Local = true;
    this->DataFiles.push_back(this->Path);
    this->BytesPerFile = this->ImageBytes;
    return true;
  }
  // This comes before the test for '%', and matches the prefix only; ResolveList() then refuses
  // values such as "LIST2.raw".
  if (value.compare(0, 4, "LIST") == 0)
  {
    return this->ResolveList(is, value);
  }
  if (value.find('%') != std::string::npos)
  {
    return this->ResolvePattern(value);
  }
  // The value is used whole, so a plain file name may contain spaces.
  this->DataFiles.push_back(InFolderOf(this->Path, value));
  this->BytesPerFile = this->ImageBytes;
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::ResolvePattern(const std::string& value)
{
  if (value.find('\t') != std::string::npos)
  {
    return this->Refuse("its \"ElementDataFile\" pattern holds a tab");
  }
  const std::vector<std::string> words = Words(value);
  if (words.empty() || words.size() > 4)
  {
    return this->Refuse("its \"ElementDataFile\" pattern must be \"name%d.ext [min [max [step]]]\"");
  }
  if (!IsSafeNumberPattern(words[0]))
  {
    return this->Refuse("its \"ElementDataFile\" pattern \"" + words[0].substr(0, 60) +
                        "\" must hold exactly one integer conversion such as %03d");
  }
  // Minimum, maximum and step as the IO derives them from 1 to 4 words.
  const long long slices = this->Dimensions.back();
  long long values[3] = { 1, slices, 1 };
  for (size_t i = 1; i < words.size(); ++i)
  {
    if (!ParseInteger(words[i], values[i - 1]) || values[i - 1] > 1000000000LL || values[i - 1] < -1000000000LL)
    {
      return this->Refuse("its \"ElementDataFile\" pattern has the invalid number \"" + words[i].substr(0, 40) + "\"");
    }
  }
  // "img%d.raw" alone with 20 slices gives 1 to 20, and "img%d.raw 0" gives 0 to 19. With four
  // words, "img%d.raw 10 28 2" gives 10, 12 and so on to 28, which is (28 - 10) / 2 + 1 = 10
  // files.
  const long long minimum = values[0];
  long long maximum = words.size() >= 3 ? values[1] : minimum + slices - 1;
  long long step = words.size() >= 4 ? values[2] : (words.size() == 3 ? (maximum - minimum) / slices : 1);
  // The step is tested first, as the division needs it to be above zero. The maximum need not be
  // hit exactly: 0 to 9 in steps of 2 names 0, 2, 4, 6 and 8, and 9 / 2 + 1 gives the same 5.
  if (step <= 0 || maximum < minimum || (maximum - minimum) / step + 1 != slices)
  {
    return this->Refuse("its \"ElementDataFile\" pattern names " +
                        (step <= 0 || maximum < minimum ? std::string("no sensible range of")
                                                        : std::to_string((maximum - minimum) / step + 1)) +
                        " files for " + std::to_string(slices) + " slices");
  }
  for (long long i = minimum; i <= maximum; i += step)
  {
    char name[MaximumDataFileNameLength + 64];
    // snprintf never writes beyond the buffer but returns the full length, so a name that was cut
    // off is still caught by the length test. The limit applies to the name before the folder is
    // added.
    const int length = std::snprintf(name, sizeof(name), words[0].c_str(), static_cast<int>(i));
    if (length < 0 || static_cast<size_t>(length) > MaximumDataFileNameLength)
    {
      return this->Refuse("its \"ElementDataFile\" pattern makes too long file names");
    }
    this->DataFiles.push_back(InFolderOf(this->Path, name));
  }
  // The slice count is a factor of ImageBytes, so nothing is lost: 52428800 bytes in 100 slices
  // are 524288 a file.
  unsigned long long perFile = this->ImageBytes / static_cast<unsigned long long>(slices);
  this->BytesPerFile = perFile;
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::ResolveList(std::istream& is, const std::string& value)
{
  const std::vector<std::string> words = Words(value);
  const int dimensions = static_cast<int>(this->Dimensions.size());
  // Number of axes that one file covers. By default this is all but the last, so a 3D image has
  // one 2D file per slice.
  int fileDimension = dimensions - 1;
  if (words[0] != "LIST" || words.size() > 2)
  {
    return this->Refuse("its \"ElementDataFile\" must be \"LIST\" or \"LIST <n>D\"");
  }
  if (words.size() == 2)
  {
    std::string number = words[1];
    if (!number.empty() && (number.back() == 'D' || number.back() == 'd'))
    {
      number.pop_back();
    }
    long long parsed = 0;
    if (!ParseInteger(number, parsed) || parsed < 0)
    {
      return this->Refuse(
        "its \"ElementDataFile\" list has the invalid file dimension \"" + words[1].substr(0, 20) + "\"");
    }
    // Zero, or more axes than the image has, keeps the default instead of being refused.
    if (parsed != 0 && parsed <= dimensions)
    {
      fileDimension = static_cast<int>(parsed);
    }
  }
  // One file is needed for each combination of the axes that a file does not cover. For 512 x 512
  // x 30 x 5, "LIST" expects 5 names and "LIST 2D" expects 5 * 30 = 150; "LIST 4D" never enters
  // the loop and expects 1.
  long long files = 1;
  for (int d = dimensions - 1; d >= fileDimension; --d)
  {
    files *= this->Dimensions[d];
    if (files > MaximumDataFiles)
    {
      return this->Refuse("its \"ElementDataFile\" list names too many files");
    }
  }
  // One name a line, each line ended (the IO drops a last line without an
  // end of line and skips empty ones, leaving their slices unset).
  for (long long i = 0; i < files; ++i)
  {
    std::string line;
    if (!std::getline(is, line) || is.eof())
    {
      return this->Refuse(
        "its list of data files ends after " + std::to_string(i) + " of " + std::to_string(files) + " names");
    }
    if (line.size() > MaximumListLineLength)
    {
      return this->Refuse("a data file name of its list is too long");
    }
    const std::string name = Trim(line);
    if (name.empty())
    {
      return this->Refuse("its list of data files has an empty line");
    }
    this->DataFiles.push_back(InFolderOf(this->Path, name));
  }
  this->BytesPerFile = this->ImageBytes / static_cast<unsigned long long>(files);
  return true;
}

//----------------------------------------------------------------------------
long long vtkToolkitBridgeMetaImageHeader::DataOffset(unsigned long long fileSize) const
{
  // A positive "HeaderSize" takes precedence even for local data, and counts from the start of the
  // file.
  if (this->HeaderSize > 0)
  {
    return static_cast<unsigned long long>(this->HeaderSize) <= fileSize ? this->HeaderSize : -1;
  }
  if (this->HeaderSize == -1)
  {
    // Counts back from the end: a file of 600000 bytes that must hold 524288 has its data at
    // 75712. A file too small for its voxels gives -1 instead of wrapping around.
    return this->BytesPerFile <= fileSize ? static_cast<long long>(fileSize - this->BytesPerFile) : -1;
  }
  return this->Local ? this->HeaderEnd : 0;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::CheckDataPresent(std::string& why) const
{
  if (this->Compressed && this->Local && this->CompressedDataSize == 0)
  {
    // The IO cannot find the end of data that follows its header.
    why =
      "the MetaImage file " + this->Path + " holds compressed data without \"CompressedDataSize\": it cannot be read";
    return false;
  }
  // Without "CompressedDataSize" the IO takes the first file's size for all.
  long long compressedSize = this->CompressedDataSize;
  for (const std::string& file : this->DataFiles)
  {
    if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(file))
    {
      why = "the data file " + file + " of " + this->Path + " is missing or not a regular file";
      return false;
    }
    const unsigned long long size = FileLength(file);
    const long long offset = this->DataOffset(size);
    // Besides a failed offset, this catches a header end beyond the file, and so keeps the
    // unsigned subtraction below from wrapping around.
    if (offset < 0 || static_cast<unsigned long long>(offset) > size)
    {
      why = "the data file " + file + " of " + this->Path + " is shorter than its header says";
      return false;
    }
    const unsigned long long available = size - static_cast<unsigned long long>(offset);
    std::ostringstream what;
    if (this->Compressed)
    {
      if (compressedSize == 0)
      {
        // Set by the first file and kept for the following ones, so a later file that is shorter
        // is reported as lacking data.
        compressedSize = static_cast<long long>(available);
      }
      if (static_cast<unsigned long long>(compressedSize) > available)
      {
        what << "the data file " << file << " holds " << available << " bytes of compressed data, the header says "
             << compressedSize;
      }
      else if (static_cast<double>(this->BytesPerFile) >
               static_cast<double>(compressedSize) * MaximumDeflateRatio + 4096.0)
      {
        // The sizes alone rule the data out: 1000 compressed bytes can give at most 1000 * 1032 +
        // 4096 = 1036096 bytes under this limit. The added 4096 leaves some room for very small
        // streams.
        what << compressedSize << " bytes of compressed data in " << file << " cannot hold the " << this->BytesPerFile
             << " bytes the header of " << this->Path << " needs";
      }
    }
    else if (this->Binary ? available < this->BytesPerFile
                          : (available + 1) / 2 < this->BytesPerFile / this->ElementSize)
    {
      // For text, each value takes at least one digit, with one separator between neighbours, so n
      // values need 2n - 1 bytes: 9 bytes can hold the five values of "1 2 3 4 5". This is a lower
      // limit only; CheckDataComplete() counts the real values.
      what << "the data file " << file << " holds " << available << " bytes of data but the header of " << this->Path
           << " needs " << (this->Binary ? this->BytesPerFile : this->BytesPerFile / this->ElementSize * 2 - 1)
           << " (truncated file or wrong sizes)";
    }
    if (!what.str().empty())
    {
      why = what.str();
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeMetaImageHeader::CheckDataComplete(std::string& why) const
{
  if (!this->Compressed && this->Binary)
  {
    return true;
  }
  long long compressedSize = this->CompressedDataSize;
  // Data passes through these two 64 KiB buffers and is discarded, so memory use does not grow
  // with the image.
  std::vector<char> input(1 << 16);
  std::vector<unsigned char> output(1 << 16);
  for (const std::string& file : this->DataFiles)
  {
    std::ifstream is(file, std::ios::binary);
    const unsigned long long size = FileLength(file);
    const long long offset = this->DataOffset(size);
    if (!is || offset < 0)
    {
      why = "cannot read the data file " + file + " of " + this->Path;
      return false;
    }
    is.seekg(static_cast<std::streamoff>(offset));
    if (!this->Compressed)
    {
      // Text: one number a value, separated by white space.
      const unsigned long long values = this->BytesPerFile / static_cast<unsigned long long>(this->ElementSize);
      unsigned long long found = 0;
      std::string token;
      // Stops once enough values are found; whatever follows them is not looked at.
      while (found < values && is >> token)
      {
        double number = 0.0;
        char* end = nullptr;
        number = std::strtod(token.c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(number))
        {
          why = "the text data of " + file + " holds \"" + token.substr(0, 40) + "\", which is not a number";
          return false;
        }
        ++found;
      }
      if (found < values)
      {
        why = "the text data of " + file + " holds " + std::to_string(found) + " of the " + std::to_string(values) +
              " values its header needs";
        return false;
      }
      continue;
    }
    if (compressedSize == 0)
    {
      // Must follow the same rule as CheckDataPresent(): the first file sets the size for all.
      // That method has also established that the offset lies within the file, without which this
      // difference could be negative.
      compressedSize = static_cast<long long>(size) - offset;
    }
    z_stream stream;
    // Zeroed allocator fields make zlib use its own memory functions, and a zero avail_in makes
    // the loop fetch input on its first pass.
    std::memset(&stream, 0, sizeof(stream));
    // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
    {
      why = "cannot initialise decompression";
      return false;
    }
    unsigned long long left = static_cast<unsigned long long>(compressedSize);
    unsigned long long produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END)
    {
      // Input is fetched only when the last chunk is used up, since one chunk may need many passes
      // to empty through the output buffer.
      if (stream.avail_in == 0)
      {
        if (left == 0)
        {
          // Running out of input leaves the status at Z_OK, which is how a cut-off stream is told
          // from a finished one after the loop.
          break;
        }
        const std::streamsize chunk = static_cast<std::streamsize>(std::min<unsigned long long>(left, input.size()));
        is.read(input.data(), chunk);
        if (is.gcount() != chunk)
        {
          break;
        }
        left -= static_cast<unsigned long long>(chunk);
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(chunk);
      }
      stream.next_out = output.data();
      stream.avail_out = static_cast<uInt>(output.size());
      status = inflate(&stream, Z_NO_FLUSH);
      produced += output.size() - stream.avail_out;
      // Stopping as soon as there is too much output limits the work for a stream that expands far
      // beyond its image to one extra buffer.
      if ((status != Z_OK && status != Z_STREAM_END) || produced > this->BytesPerFile)
      {
        break;
      }
    }
    // Every way out of the loop passes here, so the zlib state is released before any return.
    inflateEnd(&stream);
    // Both conditions are needed: a stream may end early with too few bytes, or deliver the right
    // number and still lack its end, where zlib verifies the checksum.
    if (status != Z_STREAM_END || produced != this->BytesPerFile)
    {
      std::ostringstream what;
      what << "the compressed data of " << file << " is damaged or incomplete: it ";
      if (status == Z_STREAM_END || produced > this->BytesPerFile)
      {
        // "more than" is said because the loop stopped before the full length was known.
        what << "uncompresses to " << (produced > this->BytesPerFile ? "more than " : "") << produced
             << " bytes, the header needs " << this->BytesPerFile;
      }
      else
      {
        what << "does not uncompress to its end (" << produced << " of " << this->BytesPerFile << " bytes)";
      }
      why = what.str();
      return false;
    }
  }
  return true;
}
