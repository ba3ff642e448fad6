#include "vtkKSDLMeshFileChecker.h"
#include "itkFactoryRegistrarFormatLists.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

vtkStandardNewMacro(vtkKSDLMeshFileChecker);

namespace
{
/// Text taken from a file, quoted for a message: printable ASCII as it is,
/// quotes and backslashes escaped, any other byte as \xHH, at most
/// \a maxLength characters of it (then "..." follows). A damaged file's bytes
/// are not text; quoted so, the message stays valid UTF-8 and still shows
/// what was found.
std::string QuotedFileText(const std::string& text, size_t maxLength = 40)
{
  std::string quoted = "\"";
  size_t shown = 0;
  for (const char character : text)
  {
    if (shown == maxLength)
    {
      return quoted + "\"...";
    }
    const unsigned char byte = static_cast<unsigned char>(character);
    if (byte == '"' || byte == '\\')
    {
      quoted += '\\';
      quoted += character;
    }
    else if (byte >= 0x20 && byte < 0x7f)
    {
      quoted += character;
    }
    else
    {
      char escaped[5];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
      quoted += escaped;
    }
    ++shown;
  }
  return quoted + "\"";
}

bool ReadFileHead(const std::string& fileName, size_t maxBytes, std::string& head)
{
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  head.assign(maxBytes, '\0');
  file.read(&head[0], static_cast<std::streamsize>(maxBytes));
  head.resize(static_cast<size_t>(file.gcount()));
  return true;
}

/// Numbers in a text header line: refuse negative or absurd counts.
bool ParseCount(std::istringstream& is, long long& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  value = strtoll(token.c_str(), &end, 10);
  return end && *end == '\0' && value >= 0;
}

/// A PLY value type, resolved once from its name in the header.
enum class PLYType
{
  None,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Float32,
  Float64
};

PLYType PLYTypeOf(const std::string& type)
{
  static const std::map<std::string, PLYType> types = { { "char", PLYType::Int8 }, { "int8", PLYType::Int8 },
    { "uchar", PLYType::UInt8 }, { "uint8", PLYType::UInt8 }, { "short", PLYType::Int16 }, { "int16", PLYType::Int16 },
    { "ushort", PLYType::UInt16 }, { "uint16", PLYType::UInt16 }, { "int", PLYType::Int32 },
    { "int32", PLYType::Int32 }, { "uint", PLYType::UInt32 }, { "uint32", PLYType::UInt32 },
    { "float", PLYType::Float32 }, { "float32", PLYType::Float32 }, { "double", PLYType::Float64 },
    { "float64", PLYType::Float64 } };
  auto it = types.find(type);
  return it == types.end() ? PLYType::None : it->second;
}

int PLYTypeSize(PLYType type)
{
  switch (type)
  {
    case PLYType::Int8:
    case PLYType::UInt8: return 1;
    case PLYType::Int16:
    case PLYType::UInt16: return 2;
    case PLYType::Int32:
    case PLYType::UInt32:
    case PLYType::Float32: return 4;
    case PLYType::Float64: return 8;
    case PLYType::None: break;
  }
  return 0;
}

/// A value of type T from binary data, its bytes reversed when the file's
/// byte order is not this machine's.
template <typename T>
T PLYLoad(const char* data, bool swap)
{
  char bytes[sizeof(T)];
  std::memcpy(bytes, data, sizeof(T));
  if (swap)
  {
    std::reverse(bytes, bytes + sizeof(T));
  }
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

/// Reads an integer of a PLY type from binary data (false for the
/// floating-point types: list counts and indices are integers).
bool PLYReadInteger(const char* data, PLYType type, bool swap, long long& value)
{
  switch (type)
  {
    case PLYType::Int8: value = PLYLoad<std::int8_t>(data, swap); return true;
    case PLYType::UInt8: value = PLYLoad<std::uint8_t>(data, swap); return true;
    case PLYType::Int16: value = PLYLoad<std::int16_t>(data, swap); return true;
    case PLYType::UInt16: value = PLYLoad<std::uint16_t>(data, swap); return true;
    case PLYType::Int32: value = PLYLoad<std::int32_t>(data, swap); return true;
    case PLYType::UInt32: value = PLYLoad<std::uint32_t>(data, swap); return true;
    default: return false;
  }
}

/// Reads a value of a PLY type from binary data as a double.
double PLYReadValue(const char* data, PLYType type, bool swap)
{
  if (type == PLYType::Float32)
  {
    return PLYLoad<float>(data, swap);
  }
  if (type == PLYType::Float64)
  {
    return PLYLoad<double>(data, swap);
  }
  long long value = 0;
  PLYReadInteger(data, type, swap, value);
  return static_cast<double>(value);
}

/// The header of a PLY file: its format, elements and where the data starts.
struct PLYHeader
{
  /// What a vertex property gives the mesh.
  enum class Role
  {
    Other,
    X,
    Y,
    Z,
    NX,
    NY,
    NZ,
    Red,
    Green,
    Blue
  };
  struct Property
  {
    std::string Name;
    PLYType Type = PLYType::None;      // scalar type, or item type of a list
    PLYType CountType = PLYType::None; // None for scalars
    Role Use = Role::Other;
  };
  struct Element
  {
    std::string Name;
    long long Count = 0;
    std::vector<Property> Properties;
  };
  std::string Format;
  std::vector<Element> Elements;
  size_t Body = 0;
};

/// Parses a PLY header: every line is known, every type has a size.
bool ParsePLYHeader(const std::string& content, PLYHeader& header, std::string& marker, std::string& why)
{
  using Property = PLYHeader::Property;
  using Element = PLYHeader::Element;
  size_t end = content.find("end_header");
  if (content.compare(0, 3, "ply") != 0 || end == std::string::npos)
  {
    why = "it has no complete PLY header";
    return false;
  }
  size_t body = content.find('\n', end);
  if (body == std::string::npos)
  {
    why = "its header does not end with a line break";
    return false;
  }
  ++body;
  std::istringstream lines(content.substr(0, end));
  std::string line;
  std::string& format = header.Format;
  std::vector<Element>& elements = header.Elements;
  while (std::getline(lines, line))
  {
    std::istringstream is(line);
    std::string keyword;
    is >> keyword;
    if (keyword == "ply" || keyword.empty() || keyword == "obj_info")
    {
      continue;
    }
    if (keyword == "comment")
    {
      if (line.find("SPACE=") != std::string::npos)
      {
        marker = line;
      }
    }
    else if (keyword == "format")
    {
      is >> format;
      if (format != "ascii" && format != "binary_little_endian" && format != "binary_big_endian")
      {
        why = "its format " + QuotedFileText(format) + " is unknown";
        return false;
      }
    }
    else if (keyword == "element")
    {
      Element element;
      if (!(is >> element.Name) || !ParseCount(is, element.Count))
      {
        why = "an element line is malformed";
        return false;
      }
      elements.push_back(element);
    }
    else if (keyword == "property")
    {
      Property property;
      std::string type;
      if (elements.empty() || !(is >> type))
      {
        why = "a property line is malformed";
        return false;
      }
      if (type == "list")
      {
        std::string countType;
        std::string itemType;
        if (!(is >> countType >> itemType) || (property.CountType = PLYTypeOf(countType)) == PLYType::None ||
            (property.Type = PLYTypeOf(itemType)) == PLYType::None)
        {
          why = "a list property has unknown types";
          return false;
        }
      }
      else if ((property.Type = PLYTypeOf(type)) == PLYType::None)
      {
        why = "a property has the unknown type " + QuotedFileText(type);
        return false;
      }
      if (!(is >> property.Name))
      {
        why = "a property has no name";
        return false;
      }
      if (property.CountType == PLYType::None)
      {
        static const std::map<std::string, PLYHeader::Role> roles = { { "x", PLYHeader::Role::X },
          { "y", PLYHeader::Role::Y }, { "z", PLYHeader::Role::Z }, { "nx", PLYHeader::Role::NX },
          { "ny", PLYHeader::Role::NY }, { "nz", PLYHeader::Role::NZ }, { "red", PLYHeader::Role::Red },
          { "green", PLYHeader::Role::Green }, { "blue", PLYHeader::Role::Blue } };
        auto role = roles.find(property.Name);
        property.Use = role == roles.end() ? PLYHeader::Role::Other : role->second;
      }
      elements.back().Properties.push_back(property);
    }
    else
    {
      why = "its header holds the unknown line " + QuotedFileText(line, 40);
      return false;
    }
  }
  if (format.empty())
  {
    why = "its header has no format line";
    return false;
  }
  header.Body = body;
  return true;
}
/// Walks a legacy VTK file section by section as the legacy readers read
/// it, checking that every section holds all the values its header line
/// announces (the readers fill what is missing with zeros, or go on with
/// cells read past the end of the file, and report it only on the console).
class LegacyWalker
{
public:
  LegacyWalker(std::istream& in, long long size, bool binary, bool offsetLayout)
    : In(in)
    , Size(size)
    , Binary(binary)
    , OffsetLayout(offsetLayout)
  {
  }

  /// Walks from the current position to the end; false with Why set.
  bool Walk();
  std::string Why;

private:
  bool Fail(const std::string& why)
  {
    this->Why = why;
    return false;
  }
  long long Position()
  {
    const std::streamoff at = this->In.tellg();
    return at < 0 ? this->Size : static_cast<long long>(at);
  }
  /// The next whitespace-separated token; false at the end of the file.
  bool Token(std::string& token)
  {
    token.clear();
    int c = this->In.get();
    while (c != EOF && std::isspace(c))
    {
      c = this->In.get();
    }
    while (c != EOF && !std::isspace(c))
    {
      if (token.size() > 4096)
      {
        return false;
      }
      token += static_cast<char>(c);
      c = this->In.get();
    }
    if (c != EOF)
    {
      this->In.unget();
    }
    return !token.empty();
  }
  bool Count(long long& value)
  {
    std::string token;
    if (!this->Token(token))
    {
      return false;
    }
    char* end = nullptr;
    errno = 0;
    value = strtoll(token.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0 && value >= 0;
  }
  /// The rest of the current line (binary data starts after it).
  bool SkipLine()
  {
    std::string rest;
    std::getline(this->In, rest);
    return !this->In.fail() || this->In.eof();
  }
  /// Bytes per value of a legacy type name in a binary file; 0 for an
  /// unknown type, -1 for strings and -2 for bits.
  static int BinarySize(const std::string& type);
  static bool IsIntegerType(const std::string& type);
  /// \a count values of \a type; \a finite refuses values that are not.
  bool Values(long long count, const std::string& type, const std::string& section);
  bool Strings(long long count, const std::string& section);
  bool Cells(const std::string& keyword, long long a, long long b);
  bool Attribute(const std::string& keyword, long long tuples);
  bool FieldArrays(long long arrays, const std::string& section);
  bool MetaData();

  std::istream& In;
  long long Size;
  bool Binary;
  bool OffsetLayout;
  long long LastComponents = 1;
};

int LegacyWalker::BinarySize(const std::string& type)
{
  static const std::map<std::string, int> sizes = { { "bit", -2 }, { "char", 1 }, { "signed_char", 1 },
    { "unsigned_char", 1 }, { "short", 2 }, { "unsigned_short", 2 }, { "int", 4 }, { "unsigned_int", 4 },
    { "long", static_cast<int>(sizeof(long)) }, { "unsigned_long", static_cast<int>(sizeof(unsigned long)) },
    { "vtktypeint64", 8 }, { "vtktypeuint64", 8 }, { "long_long", 8 }, { "unsigned_long_long", 8 }, { "float", 4 },
    { "double", 8 }, { "vtkidtype", 4 }, { "string", -1 }, { "utf8_string", -1 } };
  std::string lower = type;
  for (char& c : lower)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto found = sizes.find(lower);
  return found == sizes.end() ? 0 : found->second;
}

bool LegacyWalker::IsIntegerType(const std::string& type)
{
  std::string lower = type;
  for (char& c : lower)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower != "float" && lower != "double";
}

bool LegacyWalker::Values(long long count, const std::string& type, const std::string& section)
{
  const int size = BinarySize(type);
  if (size == 0)
  {
    return this->Fail("its " + section + " section has the unknown value type " + QuotedFileText(type, 40));
  }
  if (size == -1)
  {
    return this->Strings(count, section);
  }
  const double left = static_cast<double>(this->Size - this->Position());
  if (this->Binary)
  {
    if (!this->SkipLine())
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    const double bytes = size == -2 ? std::ceil(static_cast<double>(count) / 8.0) : static_cast<double>(count) * size;
    const long long start = this->Position();
    if (bytes > static_cast<double>(this->Size - start))
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    this->In.seekg(static_cast<std::streamoff>(start + static_cast<long long>(bytes)));
    return true;
  }
  if (static_cast<double>(count) * 2.0 > left + 1.0)
  {
    return this->Fail("its " + section + " section needs more data than the file holds");
  }
  const bool integers = IsIntegerType(type);
  std::string token;
  for (long long i = 0; i < count; ++i)
  {
    if (!this->Token(token))
    {
      return this->Fail(
        "its " + section + " section ends early (" + std::to_string(i) + " of " + std::to_string(count) + " values)");
    }
    char* end = nullptr;
    if (integers)
    {
      strtoll(token.c_str(), &end, 10);
    }
    else
    {
      const double value = strtod(token.c_str(), &end);
      if (end && *end == '\0' && !std::isfinite(value))
      {
        // The readers cannot read non-finite values from text: they would
        // stop there and fill the rest with zeros.
        return this->Fail("its " + section + " section holds a value that is not a finite number");
      }
    }
    if (!end || *end != '\0')
    {
      return this->Fail(
        "its " + section + " section ends early (" + QuotedFileText(token, 20) + " where a number belongs)");
    }
  }
  return true;
}

bool LegacyWalker::Strings(long long count, const std::string& section)
{
  if (!this->SkipLine())
  {
    return this->Fail("its " + section + " section ends early");
  }
  for (long long i = 0; i < count; ++i)
  {
    if (!this->Binary)
    {
      std::string line;
      if (!std::getline(this->In, line))
      {
        return this->Fail("its " + section + " section ends early");
      }
      continue;
    }
    // Each string is its length (1, 2, 4 or 8 bytes, big-endian, the two
    // top bits of the first byte telling which) and its bytes.
    const int first = this->In.get();
    if (first == EOF)
    {
      return this->Fail("its " + section + " section ends early");
    }
    const int kind = (first >> 6) & 3;
    const int extra = kind == 3 ? 0 : (kind == 2 ? 1 : (kind == 1 ? 3 : 7));
    unsigned long long length = kind == 0 ? 0 : static_cast<unsigned long long>(first & 0x3f);
    for (int k = 0; k < extra; ++k)
    {
      const int next = this->In.get();
      if (next == EOF)
      {
        return this->Fail("its " + section + " section ends early");
      }
      length = (length << 8) | static_cast<unsigned long long>(next);
    }
    const long long start = this->Position();
    if (length > static_cast<unsigned long long>(this->Size - start))
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    this->In.seekg(static_cast<std::streamoff>(start + static_cast<long long>(length)));
  }
  return true;
}

bool LegacyWalker::Cells(const std::string& keyword, long long a, long long b)
{
  const std::string section = keyword;
  if (!this->OffsetLayout)
  {
    // a cells as (count, ids...) in b integers.
    if (static_cast<double>(b) * (this->Binary ? 4.0 : 2.0) > static_cast<double>(this->Size - this->Position()) + 1.0)
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    if (this->Binary && !this->SkipLine())
    {
      return this->Fail("its " + section + " section is inconsistent (the cell data ends early)");
    }
    long long at = 0;
    long long cells = 0;
    std::string token;
    for (long long i = 0; i < b; ++i)
    {
      long long value = 0;
      if (this->Binary)
      {
        unsigned char bytes[4];
        if (!this->In.read(reinterpret_cast<char*>(bytes), 4))
        {
          return this->Fail("its " + section + " section is inconsistent (the cell data ends early)");
        }
        value =
          static_cast<int>((static_cast<unsigned>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]);
      }
      else
      {
        char* end = nullptr;
        if (!this->Token(token) || (value = strtoll(token.c_str(), &end, 10), !end || *end != '\0'))
        {
          return this->Fail("its " + section + " section is inconsistent (the cell data ends early)");
        }
      }
      if (at == i)
      {
        // A cell's size.
        if (value < 0 || value > b - i - 1 || cells >= a)
        {
          return this->Fail("its " + section + " section is inconsistent (a cell is longer than the section)");
        }
        at = i + 1 + value;
        ++cells;
      }
    }
    if (at != b || cells != a)
    {
      return this->Fail("its " + section + " section is inconsistent (the cell sizes do not add up)");
    }
    return true;
  }
  // "OFFSETS type" with a values, then "CONNECTIVITY type" with b values.
  auto typeLine = [this](const char* expected, int& bytes) {
    std::string word, type;
    if (!this->Token(word) || !this->Token(type) || word != expected)
    {
      return false;
    }
    bytes = type == "vtktypeint64" ? 8 : (type == "vtktypeint32" ? 4 : 0);
    return bytes != 0;
  };
  int bytes = 0;
  if (!typeLine("OFFSETS", bytes))
  {
    return this->Fail("its " + section + " section is inconsistent (no OFFSETS line)");
  }
  if (static_cast<double>(a) * (this->Binary ? bytes : 2.0) > static_cast<double>(this->Size - this->Position()) + 1.0)
  {
    return this->Fail("its " + section + " section needs more data than the file holds");
  }
  if (this->Binary && !this->SkipLine())
  {
    return this->Fail("its " + section + " section is inconsistent (the offsets end early)");
  }
  long long previous = 0;
  std::string token;
  for (long long i = 0; i < a; ++i)
  {
    long long value = 0;
    if (this->Binary)
    {
      unsigned char buffer[8];
      if (!this->In.read(reinterpret_cast<char*>(buffer), bytes))
      {
        return this->Fail("its " + section + " section is inconsistent (the offsets end early)");
      }
      unsigned long long u = 0;
      for (int k = 0; k < bytes; ++k)
      {
        u = (u << 8) | buffer[k];
      }
      value =
        bytes == 4 ? static_cast<long long>(static_cast<int>(static_cast<unsigned int>(u))) : static_cast<long long>(u);
    }
    else
    {
      char* end = nullptr;
      if (!this->Token(token) || (value = strtoll(token.c_str(), &end, 10), !end || *end != '\0'))
      {
        return this->Fail("its " + section + " section is inconsistent (the offsets end early)");
      }
    }
    if (i == 0 && value != 0)
    {
      return this->Fail("its " + section + " section is inconsistent (the first offset is not 0)");
    }
    if (value < previous)
    {
      return this->Fail("its " + section + " section is inconsistent (the offsets go backwards)");
    }
    previous = value;
  }
  if (a > 0 && previous != b)
  {
    return this->Fail("its " + section + " section is inconsistent (the last offset is not the connectivity size)");
  }
  if (!typeLine("CONNECTIVITY", bytes))
  {
    return this->Fail("its " + section + " section is inconsistent (no CONNECTIVITY line)");
  }
  if (!this->Values(b, bytes == 8 ? "vtktypeint64" : "int", section))
  {
    this->Why = "its " + section + " section is inconsistent (the connectivity ends early)";
    return false;
  }
  return true;
}

bool LegacyWalker::MetaData()
{
  // Lines up to an empty one: component names and information keys.
  std::string line;
  std::getline(this->In, line); // the rest of the METADATA line
  while (std::getline(this->In, line))
  {
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    if (line.find_first_not_of(" \t") == std::string::npos)
    {
      return true;
    }
    if (line.compare(0, 15, "COMPONENT_NAMES") == 0)
    {
      // One line per component, empty for a component without a name.
      for (long long i = 0; i < this->LastComponents; ++i)
      {
        if (!std::getline(this->In, line))
        {
          return this->Fail("its metadata ends early");
        }
      }
    }
    else if (line.compare(0, 11, "INFORMATION") == 0)
    {
      // Keys of two lines each, up to the empty line that ends the metadata.
      while (std::getline(this->In, line) && line.find_first_not_of(" \t\r") != std::string::npos)
      {
      }
      return true;
    }
    else
    {
      return this->Fail("its metadata is damaged");
    }
  }
  return true;
}

bool LegacyWalker::FieldArrays(long long arrays, const std::string& section)
{
  for (long long i = 0; i < arrays; ++i)
  {
    std::string name, type;
    long long components = 0, tuples = 0;
    if (!this->Token(name))
    {
      return this->Fail("its " + section + " section ends early");
    }
    if (name == "NULL_ARRAY")
    {
      continue;
    }
    if (name == "METADATA")
    {
      if (!this->MetaData())
      {
        return false;
      }
      --i;
      continue;
    }
    if (!this->Count(components) || !this->Count(tuples) || !this->Token(type) || components < 1)
    {
      return this->Fail("an array line of its " + section + " section is malformed");
    }
    this->LastComponents = components;
    if (!this->Values(components * tuples, type, section))
    {
      return false;
    }
  }
  return true;
}

bool LegacyWalker::Attribute(const std::string& keyword, long long tuples)
{
  std::string name, type, word;
  long long components = 1;
  if (keyword == "SCALARS")
  {
    // SCALARS name type [components] LOOKUP_TABLE table
    if (!this->Token(name) || !this->Token(type) || !this->Token(word))
    {
      return this->Fail("a SCALARS line is malformed");
    }
    if (word != "LOOKUP_TABLE")
    {
      char* end = nullptr;
      components = strtoll(word.c_str(), &end, 10);
      if (!end || *end != '\0' || components < 1 || components > 4096 || !this->Token(word) || word != "LOOKUP_TABLE")
      {
        return this->Fail("a SCALARS line is malformed");
      }
    }
    if (!this->Token(word))
    {
      return this->Fail("a SCALARS line is malformed");
    }
  }
  else if (keyword == "COLOR_SCALARS")
  {
    if (!this->Token(name) || !this->Count(components) || components < 1 || components > 4)
    {
      return this->Fail("a COLOR_SCALARS line is malformed");
    }
    type = this->Binary ? "unsigned_char" : "float";
  }
  else if (keyword == "LOOKUP_TABLE")
  {
    long long size = 0;
    if (!this->Token(name) || !this->Count(size))
    {
      return this->Fail("a LOOKUP_TABLE line is malformed");
    }
    this->LastComponents = 4;
    return this->Values(4 * size, this->Binary ? "unsigned_char" : "float", keyword);
  }
  else if (keyword == "TEXTURE_COORDINATES")
  {
    if (!this->Token(name) || !this->Count(components) || components < 1 || components > 3 || !this->Token(type))
    {
      return this->Fail("a TEXTURE_COORDINATES line is malformed");
    }
  }
  else
  {
    if (!this->Token(name) || !this->Token(type))
    {
      return this->Fail("a " + keyword + " line is malformed");
    }
    components = keyword == "VECTORS" || keyword == "NORMALS" ? 3
                 : keyword == "TENSORS"                       ? 9
                 : keyword == "TENSORS6"                      ? 6
                                                              : 1;
  }
  this->LastComponents = components;
  return this->Values(components * tuples, type, keyword);
}

bool LegacyWalker::Walk()
{
  long long tuples = -1;
  std::string keyword;
  while (this->Token(keyword))
  {
    for (char& c : keyword)
    {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    long long a = 0, b = 0;
    std::string type;
    if (keyword == "DATASET")
    {
      if (!this->Token(type))
      {
        return this->Fail("its DATASET line is malformed");
      }
    }
    else if (keyword == "POINTS")
    {
      if (!this->Count(a) || !this->Token(type))
      {
        return this->Fail("a POINTS line is malformed");
      }
      this->LastComponents = 3;
      if (!this->Values(3 * a, type, keyword))
      {
        return false;
      }
    }
    else if (keyword == "POLYGONS" || keyword == "LINES" || keyword == "VERTICES" || keyword == "TRIANGLE_STRIPS" ||
             keyword == "CELLS")
    {
      if (!this->Count(a) || !this->Count(b))
      {
        return this->Fail("a " + keyword + " line is malformed");
      }
      if (!this->Cells(keyword, a, b))
      {
        return false;
      }
    }
    else if (keyword == "CELL_TYPES")
    {
      if (!this->Count(a))
      {
        return this->Fail("the CELL_TYPES line is malformed");
      }
      this->LastComponents = 1;
      if (!this->Values(a, "int", keyword))
      {
        return false;
      }
    }
    else if (keyword == "POINT_DATA" || keyword == "CELL_DATA")
    {
      if (!this->Count(tuples))
      {
        return this->Fail("a " + keyword + " line is malformed");
      }
    }
    else if (keyword == "FIELD")
    {
      std::string name;
      if (!this->Token(name) || !this->Count(a))
      {
        return this->Fail("a FIELD line is malformed");
      }
      if (!this->FieldArrays(a, keyword))
      {
        return false;
      }
    }
    else if (keyword == "METADATA")
    {
      if (!this->MetaData())
      {
        return false;
      }
    }
    else if (keyword == "SCALARS" || keyword == "COLOR_SCALARS" || keyword == "LOOKUP_TABLE" || keyword == "VECTORS" ||
             keyword == "NORMALS" || keyword == "TENSORS" || keyword == "TENSORS6" ||
             keyword == "TEXTURE_COORDINATES" || keyword == "GLOBAL_IDS" || keyword == "PEDIGREE_IDS" ||
             keyword == "EDGE_FLAGS")
    {
      if (tuples < 0 && keyword != "LOOKUP_TABLE")
      {
        return this->Fail("its " + keyword + " section comes before POINT_DATA or CELL_DATA");
      }
      if (!this->Attribute(keyword, tuples < 0 ? 0 : tuples))
      {
        return false;
      }
    }
    else
    {
      // The readers stop at a keyword they do not know, keeping what they read.
      return this->Fail("it holds the unknown keyword " + QuotedFileText(keyword, 40));
    }
  }
  return true;
}

/// The next start tag of \a xml from \a at on (declarations, comments and
/// end tags passed over): its element name, the end of the name and the
/// position of the tag's closing '>' (npos when the tag is not closed).
/// False when there is no further start tag; \a at is then npos.
bool NextStartTag(const std::string& xml, size_t& at, std::string& name, size_t& nameEnd, size_t& end)
{
  while ((at = xml.find('<', at)) != std::string::npos)
  {
    if (xml.compare(at, 2, "<?") == 0 || xml.compare(at, 2, "</") == 0 || xml.compare(at, 4, "<!--") == 0)
    {
      ++at;
      continue;
    }
    nameEnd = at + 1;
    while (nameEnd < xml.size() && (isalnum(static_cast<unsigned char>(xml[nameEnd])) || xml[nameEnd] == '_'))
    {
      ++nameEnd;
    }
    name = xml.substr(at + 1, nameEnd - at - 1);
    end = xml.find('>', nameEnd);
    return true;
  }
  return false;
}

/// Attributes of one XML start tag (text between '<name' and '>'); false
/// when the tag is not well formed.
bool ParseTagAttributes(const std::string& tag, std::map<std::string, std::string>& attributes)
{
  attributes.clear();
  size_t i = 0;
  while (i < tag.size())
  {
    while (i < tag.size() && isspace(static_cast<unsigned char>(tag[i])))
    {
      ++i;
    }
    if (i >= tag.size() || tag[i] == '/')
    {
      break;
    }
    size_t nameStart = i;
    while (i < tag.size() && (isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '_'))
    {
      ++i;
    }
    if (i == nameStart || i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\''))
    {
      return false;
    }
    std::string name = tag.substr(nameStart, i - nameStart);
    char quote = tag[i + 1];
    size_t valueEnd = tag.find(quote, i + 2);
    if (valueEnd == std::string::npos)
    {
      return false;
    }
    attributes[name] = tag.substr(i + 2, valueEnd - i - 2);
    i = valueEnd + 1;
  }
  return true;
}

/// The next whitespace-separated word of \a is as a whole integer.
bool ReadIntegerToken(std::istream& is, long long& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  value = strtoll(token.c_str(), &end, 10);
  return end && *end == '\0' && errno == 0;
}

/// The next word of \a is as a whole finite number.
bool ReadNumberToken(std::istream& is, double& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  value = strtod(token.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

/// The nodes of each cell type of AVS UCD files.
int UCDCellNodes(const std::string& type)
{
  static const std::map<std::string, int> nodes = { { "pt", 1 }, { "line", 2 }, { "tri", 3 }, { "quad", 4 },
    { "tet", 4 }, { "pyr", 5 }, { "prism", 6 }, { "hex", 8 } };
  auto it = nodes.find(type);
  return it == nodes.end() ? 0 : it->second;
}

/// The next line of \a is that is not a comment (lines starting with '#').
bool NextUCDLine(std::istream& is, std::string& line)
{
  while (std::getline(is, line))
  {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line[first] != '#')
    {
      return true;
    }
  }
  return false;
}

/// A UCD data section: its component line, one label line per component,
/// then one line per item (its id, one of \a ids, and \a values values).
bool CheckUCDData(std::istream& is, long long values, long long items, const std::set<long long>& ids, const char* what,
  std::string& why)
{
  std::string line;
  long long components = 0;
  if (!NextUCDLine(is, line))
  {
    why = std::string("it ends before its ") + what + " data";
    return false;
  }
  std::istringstream header(line);
  if (!ReadIntegerToken(header, components) || components < 1 || components > values)
  {
    why = std::string("the component count of its ") + what + " data is wrong";
    return false;
  }
  long long total = 0;
  for (long long c = 0; c < components; ++c)
  {
    long long size = 0;
    if (!ReadIntegerToken(header, size) || size < 1)
    {
      why = std::string("the component sizes of its ") + what + " data are wrong";
      return false;
    }
    total += size;
  }
  if (total != values)
  {
    why = std::string("the component sizes of its ") + what + " data do not add up to the values it states";
    return false;
  }
  for (long long c = 0; c < components; ++c)
  {
    if (!NextUCDLine(is, line))
    {
      why = std::string("it ends before the labels of its ") + what + " data";
      return false;
    }
  }
  for (long long i = 0; i < items; ++i)
  {
    long long id = 0;
    if (!NextUCDLine(is, line))
    {
      why = std::string("it ends before all its ") + what + " data";
      return false;
    }
    std::istringstream words(line);
    if (!ReadIntegerToken(words, id) || !ids.count(id))
    {
      why = std::string("its ") + what + " data name an item it does not have";
      return false;
    }
    for (long long v = 0; v < values; ++v)
    {
      double value = 0.0;
      if (!ReadNumberToken(words, value))
      {
        why = std::string("its ") + what + " data of item " + std::to_string(id) + " are not all numbers";
        return false;
      }
    }
  }
  return true;
}

} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ParsePLY(const std::string& content, std::string& marker, std::string& why,
  vtkPolyData* output)
{
  using Property = PLYHeader::Property;
  using Element = PLYHeader::Element;
  using Role = PLYHeader::Role;
  PLYHeader header;
  if (!ParsePLYHeader(content, header, marker, why))
  {
    return false;
  }
  const std::string& format = header.Format;
  const std::vector<Element>& elements = header.Elements;
  long long vertexCount = 0;
  long long faceCount = 0;
  for (const Element& element : elements)
  {
    if (element.Name == "vertex")
    {
      vertexCount = element.Count;
    }
    else if (element.Name == "face")
    {
      faceCount = element.Count;
    }
  }
  const bool binary = format != "ascii";
  // The file's byte order against this machine's: values are read with
  // their bytes reversed when they differ.
  const std::uint16_t probe = 1;
  unsigned char firstByte = 0;
  std::memcpy(&firstByte, &probe, 1);
  const bool swap = (format == "binary_big_endian") == (firstByte == 1);
  const char* const data = content.data();
  const size_t length = content.size();
  size_t at = header.Body;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkFloatArray> normals;
  normals->SetName("Normals");
  normals->SetNumberOfComponents(3);
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName("RGB");
  colors->SetNumberOfComponents(3);
  bool hasNormals = false;
  bool hasColors = false;
  // Room for what the header announces, as far as the file can hold it (a
  // value takes at least one byte, a vertex three and a face its count; a
  // header announcing more is refused below when the data runs out).
  const long long vertices = std::min(vertexCount, static_cast<long long>(length / 3));
  points->Allocate(static_cast<vtkIdType>(vertices));
  polys->AllocateEstimate(static_cast<vtkIdType>(std::min(faceCount, static_cast<long long>(length / 4))), 3);
  std::vector<vtkIdType> cell;
  // The next whitespace-separated number of the text after the header.
  auto nextNumber = [data, length, &at](double& value) {
    while (at < length && std::isspace(static_cast<unsigned char>(data[at])))
    {
      ++at;
    }
    const size_t start = at;
    while (at < length && !std::isspace(static_cast<unsigned char>(data[at])))
    {
      ++at;
    }
    if (at == start)
    {
      return false;
    }
    char* stop = nullptr;
    value = strtod(data + start, &stop);
    return stop == data + at;
  };
  for (const Element& element : elements)
  {
    bool isFace = element.Name == "face";
    bool isVertex = element.Name == "vertex";
    if (isVertex)
    {
      int found = 0;
      for (const Property& property : element.Properties)
      {
        found += property.Use == Role::X || property.Use == Role::Y || property.Use == Role::Z;
        hasNormals = hasNormals || property.Use == Role::NX;
        hasColors = hasColors || property.Use == Role::Red;
      }
      if (found != 3)
      {
        why = "its vertices have no x, y and z";
        return false;
      }
      if (hasNormals)
      {
        normals->Allocate(3 * vertices);
      }
      if (hasColors)
      {
        colors->Allocate(3 * vertices);
      }
    }
    for (long long n = 0; n < element.Count; ++n)
    {
      double xyz[3] = { 0, 0, 0 };
      double normal[3] = { 0, 0, 0 };
      double rgb[3] = { 0, 0, 0 };
      for (const Property& property : element.Properties)
      {
        const bool isList = property.CountType != PLYType::None;
        const bool isIndexList = isFace && isList;
        long long items = 1;
        if (isList)
        {
          if (binary)
          {
            size_t size = static_cast<size_t>(PLYTypeSize(property.CountType));
            if (at + size > length || !PLYReadInteger(data + at, property.CountType, swap, items))
            {
              why = "its data ends inside a list";
              return false;
            }
            at += size;
          }
          else
          {
            double value = 0;
            if (!nextNumber(value) || value < 0 || value != std::floor(value))
            {
              why = "a list has no valid length";
              return false;
            }
            items = static_cast<long long>(value);
          }
          if (items < 0 || items > static_cast<long long>(length))
          {
            why = "a list is longer than the file";
            return false;
          }
        }
        cell.clear();
        const size_t size = static_cast<size_t>(PLYTypeSize(property.Type));
        for (long long i = 0; i < items; ++i)
        {
          long long index = 0;
          double value = 0;
          if (binary)
          {
            if (at + size > length)
            {
              why = "its data is shorter than its header says";
              return false;
            }
            if (isIndexList && !PLYReadInteger(data + at, property.Type, swap, index))
            {
              why = "face indices are not integers";
              return false;
            }
            value = isIndexList ? static_cast<double>(index) : PLYReadValue(data + at, property.Type, swap);
            at += size;
          }
          else
          {
            if (!nextNumber(value))
            {
              why = "its data is shorter than its header says";
              return false;
            }
            index = static_cast<long long>(value);
          }
          if (!std::isfinite(value))
          {
            why = "it holds a value that is not a number";
            return false;
          }
          if (isIndexList)
          {
            if (index < 0 || index >= vertexCount)
            {
              why = "a face refers to a vertex that does not exist";
              return false;
            }
            cell.push_back(static_cast<vtkIdType>(index));
          }
          else if (isVertex && !isList)
          {
            switch (property.Use)
            {
              case Role::X: xyz[0] = value; break;
              case Role::Y: xyz[1] = value; break;
              case Role::Z: xyz[2] = value; break;
              case Role::NX: normal[0] = value; break;
              case Role::NY: normal[1] = value; break;
              case Role::NZ: normal[2] = value; break;
              case Role::Red: rgb[0] = value; break;
              case Role::Green: rgb[1] = value; break;
              case Role::Blue: rgb[2] = value; break;
              case Role::Other: break;
            }
          }
        }
        if (isIndexList && !cell.empty())
        {
          polys->InsertNextCell(static_cast<vtkIdType>(cell.size()), cell.data());
        }
      }
      if (isVertex)
      {
        points->InsertNextPoint(xyz);
        if (hasNormals)
        {
          normals->InsertNextTuple(normal);
        }
        if (hasColors)
        {
          colors->InsertNextTuple(rgb);
        }
      }
    }
  }
  output->SetPoints(points);
  output->SetPolys(polys);
  if (hasNormals)
  {
    output->GetPointData()->SetNormals(normals);
  }
  if (hasColors)
  {
    output->GetPointData()->SetScalars(colors);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckVTKXMLStructure(const std::string& xml, const std::string& expectedType,
  std::string& why)
{
  size_t root = xml.find("<VTKFile");
  size_t rootEnd = root == std::string::npos ? root : xml.find('>', root);
  std::map<std::string, std::string> attributes;
  if (rootEnd == std::string::npos || !ParseTagAttributes(xml.substr(root + 8, rootEnd - root - 8), attributes))
  {
    why = "its VTKFile element is malformed";
    return false;
  }
  for (const auto& attribute : attributes)
  {
    static const std::set<std::string> known = { "type", "version", "byte_order", "header_type", "compressor" };
    if (!known.count(attribute.first))
    {
      why = "its VTKFile element has the unknown attribute " + QuotedFileText(attribute.first, 20);
      return false;
    }
  }
  if (attributes["type"] != expectedType)
  {
    why = "it is not a " + expectedType + " file";
    return false;
  }
  const std::string& order = attributes["byte_order"];
  if (order != "LittleEndian" && order != "BigEndian")
  {
    why = "its byte order is unknown";
    return false;
  }
  if (attributes.count("header_type") && attributes["header_type"] != "UInt32" && attributes["header_type"] != "UInt64")
  {
    why = "its header type is unknown";
    return false;
  }
  if (attributes.count("compressor") && attributes["compressor"] != "vtkZLibDataCompressor" &&
      attributes["compressor"] != "vtkLZ4DataCompressor" && attributes["compressor"] != "vtkLZMADataCompressor")
  {
    why = "its compressor is unknown";
    return false;
  }
  if (xml.find("<" + expectedType, rootEnd) == std::string::npos || xml.find("<Piece", rootEnd) == std::string::npos)
  {
    why = "it has no " + expectedType + " piece";
    return false;
  }
  static const std::set<std::string> types = { "Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64",
    "Float32", "Float64", "String", "Bit", "IdType", "Char" };
  // Every element is one the format knows (the reader takes any child of a
  // data section for an array), and every array says what it holds.
  static const std::set<std::string> elements = { "VTKFile", "PolyData", "UnstructuredGrid", "Piece", "PointData",
    "CellData", "FieldData", "Points", "Verts", "Lines", "Strips", "Polys", "Cells", "DataArray", "Array",
    "InformationKey", "Value", "AppendedData" };
  size_t at = 0;
  std::string name;
  size_t nameEnd = 0;
  size_t end = 0;
  while (NextStartTag(xml, at, name, nameEnd, end))
  {
    if (!elements.count(name))
    {
      why = "it holds an unknown element " + QuotedFileText(name, 20);
      return false;
    }
    if (end == std::string::npos)
    {
      why = "an element is not closed";
      return false;
    }
    if (name != "DataArray" && name != "Array")
    {
      at = end;
      continue;
    }
    if (!ParseTagAttributes(xml.substr(nameEnd, end - nameEnd), attributes))
    {
      why = "an array element is malformed";
      return false;
    }
    if (!types.count(attributes["type"]))
    {
      why = "an array has an unknown type";
      return false;
    }
    for (const auto& attribute : attributes)
    {
      static const std::set<std::string> known = { "type", "Name", "NumberOfComponents", "NumberOfTuples", "format",
        "offset", "RangeMin", "RangeMax", "IdType" };
      if (!known.count(attribute.first) && attribute.first.compare(0, 13, "ComponentName") != 0)
      {
        why = "an array has the unknown attribute " + QuotedFileText(attribute.first, 20);
        return false;
      }
    }
    const std::string& format = attributes["format"];
    if (format != "ascii" && format != "binary" && format != "appended")
    {
      why = "an array has an unknown format";
      return false;
    }
    if (format == "appended" && !attributes.count("offset"))
    {
      why = "an appended array has no offset";
      return false;
    }
    for (const char* count : { "NumberOfComponents", "NumberOfTuples", "offset" })
    {
      if (attributes.count(count))
      {
        char* stop = nullptr;
        long long value = strtoll(attributes[count].c_str(), &stop, 10);
        bool components = strcmp(count, "NumberOfComponents") == 0;
        if (!stop || *stop != '\0' || value < 0 || (components && (value < 1 || value > 4096)))
        {
          why = std::string("an array has an invalid ") + count;
          return false;
        }
      }
    }
    at = end;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CellsAreValid(vtkPointSet* mesh, std::string& why)
{
  vtkIdType points = mesh->GetNumberOfPoints();
  auto checkArray = [&](vtkCellArray* cells, const char* what) {
    if (!cells || cells->GetNumberOfCells() == 0)
    {
      return true;
    }
    if (!cells->IsValid())
    {
      why = std::string("its ") + what + " are inconsistent";
      return false;
    }
    double range[2];
    cells->GetConnectivityArray()->GetRange(range, 0);
    if (range[0] < 0 || range[1] >= points)
    {
      why = std::string("its ") + what + " refer to points that do not exist";
      return false;
    }
    return true;
  };
  if (vtkPolyData* poly = vtkPolyData::SafeDownCast(mesh))
  {
    return checkArray(poly->GetVerts(), "vertices") && checkArray(poly->GetLines(), "lines") &&
           checkArray(poly->GetPolys(), "polygons") && checkArray(poly->GetStrips(), "triangle strips");
  }
  if (vtkUnstructuredGrid* grid = vtkUnstructuredGrid::SafeDownCast(mesh))
  {
    if (!checkArray(grid->GetCells(), "cells"))
    {
      return false;
    }
    vtkUnsignedCharArray* types = grid->GetCellTypesArray();
    if (grid->GetNumberOfCells() > 0 && (!types || types->GetNumberOfTuples() != grid->GetNumberOfCells()))
    {
      why = "its cell types do not match its cells";
      return false;
    }
    for (vtkIdType i = 0; types && i < types->GetNumberOfTuples(); ++i)
    {
      if (types->GetValue(i) == 0 || types->GetValue(i) >= VTK_NUMBER_OF_CELL_TYPES)
      {
        why = "it holds an unknown cell type";
        return false;
      }
    }
  }
  // Point and cell arrays must match the mesh.
  for (int i = 0; i < mesh->GetPointData()->GetNumberOfArrays(); ++i)
  {
    vtkAbstractArray* array = mesh->GetPointData()->GetAbstractArray(i);
    if (array && array->GetNumberOfTuples() != points)
    {
      why = "a point array does not match the points";
      return false;
    }
  }
  for (int i = 0; i < mesh->GetCellData()->GetNumberOfArrays(); ++i)
  {
    vtkAbstractArray* array = mesh->GetCellData()->GetAbstractArray(i);
    if (array && array->GetNumberOfTuples() != mesh->GetNumberOfCells())
    {
      why = "a cell array does not match the cells";
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::PointsAreFinite(vtkPointSet* mesh, std::string& why)
{
  vtkPoints* points = mesh ? mesh->GetPoints() : nullptr;
  if (!points || points->GetNumberOfPoints() == 0)
  {
    return true;
  }
  vtkDataArray* coordinates = points->GetData();
  const vtkIdType count = coordinates->GetNumberOfTuples();
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3];
    coordinates->GetTuple(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
    {
      why = "point " + std::to_string(i) + " has coordinates that are not finite numbers";
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::MeshIsValid(vtkPointSet* mesh, std::string& why)
{
  return CellsAreValid(mesh, why) && PointsAreFinite(mesh, why);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ListMultiBlockFiles(const std::string& fileName, std::vector<std::string>& files,
  std::string& why)
{
  files.clear();
  const unsigned long long size = vtksys::SystemTools::FileLength(fileName);
  if (size > 16ULL * 1024 * 1024)
  {
    why = "it is too large for a multi-block file";
    return false;
  }
  std::string xml;
  if (!ReadFileHead(fileName, static_cast<size_t>(size), xml))
  {
    why = "it cannot be opened";
    return false;
  }
  size_t root = xml.find("<VTKFile");
  size_t rootEnd = root == std::string::npos ? root : xml.find('>', root);
  std::map<std::string, std::string> attributes;
  if (rootEnd == std::string::npos || !ParseTagAttributes(xml.substr(root + 8, rootEnd - root - 8), attributes) ||
      attributes["type"] != "vtkMultiBlockDataSet")
  {
    why = "it is not a VTK multi-block file";
    return false;
  }
  const std::string folder = vtksys::SystemTools::GetFilenamePath(fileName);
  // Elements of a multi-block file: blocks, and data sets naming their file.
  static const std::set<std::string> known = { "VTKFile", "vtkMultiBlockDataSet", "Block", "DataSet" };
  size_t at = rootEnd;
  std::string name;
  size_t nameEnd = 0;
  size_t end = 0;
  while (NextStartTag(xml, at, name, nameEnd, end))
  {
    if (!known.count(name) || end == std::string::npos)
    {
      why = "it holds an unknown or unclosed element " + QuotedFileText(name, 20);
      return false;
    }
    std::string body = xml.substr(nameEnd, end - nameEnd);
    if (!body.empty() && body.back() == '/')
    {
      body.pop_back();
    }
    if (!ParseTagAttributes(body, attributes))
    {
      why = "one of its elements is malformed";
      return false;
    }
    if (name == "DataSet" && attributes.count("file"))
    {
      // XML character references in the attribute.
      const std::string& raw = attributes["file"];
      std::string path;
      for (size_t i = 0; i < raw.size(); ++i)
      {
        if (raw[i] != '&')
        {
          path += raw[i];
          continue;
        }
        const size_t semicolon = raw.find(';', i);
        const std::string entity =
          semicolon == std::string::npos ? std::string() : raw.substr(i + 1, semicolon - i - 1);
        static const std::map<std::string, char> named = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' },
          { "quot", '"' }, { "apos", '\'' } };
        if (named.count(entity))
        {
          path += named.at(entity);
        }
        else if (entity.size() > 1 && entity[0] == '#')
        {
          const bool hex = entity[1] == 'x' || entity[1] == 'X';
          char* stop = nullptr;
          const long code = strtol(entity.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
          if (!stop || *stop != '\0' || code <= 0 || code > 127)
          {
            why = "a block's file name holds a character it cannot name";
            return false;
          }
          path += static_cast<char>(code);
        }
        else
        {
          why = "a block's file name is malformed";
          return false;
        }
        i = semicolon;
      }
      if (path.empty() || path.find('\0') != std::string::npos)
      {
        why = "a block's file name is empty";
        return false;
      }
      files.push_back(vtksys::SystemTools::FileIsFullPath(path) ? path : folder + "/" + path);
    }
    at = end;
  }
  return true;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLMeshFileChecker::GetPLYMesh() const
{
  return this->PLYMesh;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::Refuse(const std::string& fileName, const std::string& why)
{
  this->ErrorString = "The model file " + fileName + " is damaged: " + why + ".";
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckFile(const std::string& fileName, const std::string& extension)
{
  this->ErrorString.clear();
  this->WarningString.clear();
  this->Marker.clear();
  this->PLYMesh = nullptr;
  unsigned long long fileSize = vtksys::SystemTools::FileLength(fileName);
  if (fileSize == 0)
  {
    this->ErrorString = "The model file " + fileName + " is empty.";
    return false;
  }
  std::string head;
  if (!ReadFileHead(fileName, 65536, head))
  {
    this->ErrorString = "Cannot open model file " + fileName + ".";
    return false;
  }
  const double size = static_cast<double>(fileSize);
  // One check per model format of the format table (ITKFormats.cmake):
  // Check<name>File.
#define TARNEL_MODEL_CHECK(name, formatExtension)         \
  if (extension == formatExtension)                       \
  {                                                       \
    return this->Check##name##File(fileName, head, size); \
  }
  TARNEL_MODEL_READ_FORMATS(TARNEL_MODEL_CHECK)
#undef TARNEL_MODEL_CHECK
  if (extension == ".vtm")
  {
    // The multi-block file and every block it names, as the blocks' own
    // files would be checked.
    std::vector<std::string> blocks;
    std::string why;
    if (!ListMultiBlockFiles(fileName, blocks, why))
    {
      return this->Refuse(fileName, why);
    }
    for (const std::string& block : blocks)
    {
      const std::string blockExtension =
        vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(block));
      if (blockExtension != ".vtp" && blockExtension != ".vtu")
      {
        return this->Refuse(fileName, "its block " + block + " is not a VTK XML mesh file");
      }
      if (!vtksys::SystemTools::FileExists(block, true) || vtksys::SystemTools::FileIsDirectory(block))
      {
        return this->Refuse(fileName, "its block " + block + " does not exist");
      }
      if (!this->CheckFile(block, blockExtension))
      {
        const std::string blockError = this->ErrorString;
        this->ErrorString = "The multi-block file " + fileName + " is damaged: " + blockError;
        return false;
      }
    }
    this->Marker.clear();
    return true;
  }
  return this->Refuse(fileName, "its extension is not a model format");
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLPolyDataFile(const std::string& fileName, const std::string& head, double size)
{
  return this->CheckXMLFile(fileName, "PolyData", head, size);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLGridFile(const std::string& fileName, const std::string& head, double size)
{
  return this->CheckXMLFile(fileName, "UnstructuredGrid", head, size);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckLegacyFile(const std::string& fileName, const std::string& head, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);
  if (line.compare(0, 22, "# vtk DataFile Version") != 0)
  {
    return refuse("it does not start with a VTK data file header");
  }
  // "major.minor"; version 5 and later keep cells as offsets and connectivity.
  int major = 0, minor = 0;
  char extra = 0;
  std::string version = line.substr(22);
  while (!version.empty() && (version.back() == '\r' || version.back() == ' '))
  {
    version.pop_back();
  }
  if (sscanf(version.c_str(), " %d.%d%c", &major, &minor, &extra) != 2 || major < 1 || minor < 0)
  {
    return refuse("its version " + QuotedFileText(version, 20) + " is not a number");
  }
  const bool offsetLayout = major >= 5;
  std::getline(lines, marker);
  std::string format;
  std::getline(lines, format);
  bool binary = format.compare(0, 6, "BINARY") == 0;
  if (!binary && format.compare(0, 5, "ASCII") != 0)
  {
    return refuse("its format is neither ASCII nor BINARY");
  }
  std::string dataset;
  while (std::getline(lines, dataset) && dataset.find_first_not_of(" \t\r") == std::string::npos)
  {
  }
  if (dataset.find("POLYDATA") == std::string::npos && dataset.find("UNSTRUCTURED_GRID") == std::string::npos)
  {
    return refuse("it holds no poly data or unstructured grid");
  }
  // Every section walked as the readers read it: the header lines are the
  // first three lines of the file.
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  std::string skipped;
  for (int i = 0; i < 3; ++i)
  {
    std::getline(file, skipped);
  }
  LegacyWalker walker(file, static_cast<long long>(size), binary, offsetLayout);
  if (!walker.Walk())
  {
    return refuse(walker.Why);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckSTLFile(const std::string& fileName, const std::string& head, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  bool ascii = head.compare(0, 5, "solid") == 0 && head.find("facet") != std::string::npos;
  marker = head.substr(0, ascii ? std::min<size_t>(head.find('\n'), 256) : std::min<size_t>(80, head.size()));
  if (!ascii)
  {
    if (size < 84.0)
    {
      return refuse("it is too short for a binary STL file");
    }
    unsigned int count = 0;
    std::memcpy(&count, head.data() + 80, 4);
    if (84.0 + 50.0 * count > size)
    {
      return refuse("its triangle count needs more data than the file holds");
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckOBJFile(const std::string& fileName, const std::string& head, double /*size*/)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  std::istringstream lines(head);
  std::string line;
  for (int i = 0; i < 50 && std::getline(lines, line); ++i)
  {
    if (!line.empty() && line[0] == '#' && line.find("SPACE=") != std::string::npos)
    {
      marker = line;
      break;
    }
  }
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  // The reader takes what it cannot parse for zero (or for a part of the
  // number before it) and keeps faces that name missing vertices: every
  // vertex, normal, texture coordinate and face is checked.
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  long long counts[3] = { 0, 0, 0 }; // v, vt, vn
  long long faces = 0;
  // Counts that comments state ("# 8 vertices, 12 faces"), the largest of
  // each kind (some writers state them per group): v, vt, vn, f.
  long long stated[4] = { -1, -1, -1, -1 };
  const char* const statedNames[4] = { "vertices", "texture coordinates", "normals", "faces" };
  long long number = 0;
  bool lineEnded = true;
  auto where = [&number]() { return " (line " + std::to_string(number) + ")"; };
  while (std::getline(file, line))
  {
    ++number;
    lineEnded = !file.eof();
    if (line.find('\0') != std::string::npos)
    {
      return refuse("it is not a text file");
    }
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword))
    {
      continue;
    }
    if (keyword[0] == '#')
    {
      std::string comment = line.substr(line.find('#') + 1);
      std::replace(comment.begin(), comment.end(), ',', ' ');
      std::istringstream items(comment);
      std::vector<std::string> item;
      std::string word;
      while (items >> word)
      {
        item.push_back(vtksys::SystemTools::LowerCase(word));
      }
      for (size_t w = 0; w + 1 < item.size(); ++w)
      {
        char* end = nullptr;
        const long long count = strtoll(item[w].c_str(), &end, 10);
        if (!end || *end != '\0' || item[w].empty() || count < 0)
        {
          continue;
        }
        const std::string& kind = item[w + 1];
        const int which = (kind == "vertices" || kind == "vertex")  ? 0
                          : (kind == "texture" || kind == "uvs")    ? 1
                          : (kind == "normals" || kind == "normal") ? 2
                          : (kind == "faces" || kind == "face")     ? 3
                                                                    : -1;
        if (which >= 0)
        {
          stated[which] = std::max(stated[which], count);
        }
      }
      continue;
    }
    if (keyword == "v" || keyword == "vt" || keyword == "vn")
    {
      std::vector<double> values;
      std::string word;
      while (words >> word)
      {
        char* end = nullptr;
        const double value = strtod(word.c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 3.0e38)
        {
          return refuse("a value of its \"" + keyword + "\" lines is not a finite number" + where());
        }
        values.push_back(value);
      }
      const size_t n = values.size();
      const bool fits =
        keyword == "v" ? (n == 3 || n == 4 || n == 6 || n == 7) : (keyword == "vn" ? n == 3 : (n >= 1 && n <= 3));
      if (!fits)
      {
        return refuse("one of its \"" + keyword + "\" lines has " + std::to_string(n) + " numbers" + where());
      }
      ++counts[keyword == "v" ? 0 : (keyword == "vt" ? 1 : 2)];
    }
    else if (keyword == "f" || keyword == "l" || keyword == "p")
    {
      std::string word;
      int corners = 0;
      while (words >> word)
      {
        // index[/texture[/normal]], negative indices counting back.
        int part = 0;
        size_t start = 0;
        while (part < 3 && start <= word.size())
        {
          const size_t slash = word.find('/', start);
          const std::string item = word.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!item.empty() || part == 0)
          {
            char* end = nullptr;
            const long long index = strtoll(item.c_str(), &end, 10);
            const long long count = counts[part];
            if (item.empty() || !end || *end != '\0' || index == 0 || index > count || -index > count)
            {
              return refuse(
                "one of its faces names a vertex, texture coordinate or normal that does not exist" + where());
            }
          }
          ++part;
          if (slash == std::string::npos)
          {
            break;
          }
          start = slash + 1;
        }
        ++corners;
      }
      if (corners == 0)
      {
        return refuse("one of its faces has no vertices" + where());
      }
      if (keyword == "f" && corners < 3)
      {
        // The reader drops the whole mesh for such a face (a last line cut
        // short, often), and the file would load as an empty model.
        return refuse("one of its faces has fewer than three vertices" + where());
      }
      faces += keyword == "f" ? 1 : 0;
    }
  }
  const long long held[4] = { counts[0], counts[1], counts[2], faces };
  for (int k = 0; k < 4; ++k)
  {
    if (held[k] < stated[k])
    {
      return refuse("it states " + std::to_string(stated[k]) + " " + statedNames[k] + " but holds " +
                    std::to_string(held[k]) + ": it is cut short");
    }
  }
  if (!lineEnded)
  {
    this->WarningString =
      "The model file " + fileName + " ends inside a line (its last line has no line end): it may be cut short.";
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckPLYFile(const std::string& fileName, const std::string& /*head*/, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (size > static_cast<double>(1LL << 31))
  {
    return refuse("it is too large to check");
  }
  // Read straight into one buffer of the file's size (no stream copy).
  std::string content;
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (file)
  {
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    if (end > 0)
    {
      content.resize(static_cast<size_t>(end));
      file.read(&content[0], end);
      content.resize(static_cast<size_t>(file.gcount()));
    }
  }
  std::string why;
  this->PLYMesh = vtkSmartPointer<vtkPolyData>::New();
  if (!ParsePLY(content, marker, why, this->PLYMesh))
  {
    this->PLYMesh = nullptr;
    return refuse(why);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLFile(const std::string& fileName, const std::string& expectedType,
  const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (head.find("<VTKFile") == std::string::npos)
  {
    return refuse("it is not a VTK XML file");
  }
  if (size > static_cast<double>(1LL << 31))
  {
    return refuse("it is too large to check");
  }
  // The XML part (before the appended data) is checked as the reader needs it.
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  std::ostringstream all;
  all << file.rdbuf();
  std::string xml = all.str();
  size_t appended = xml.find("<AppendedData");
  if (appended != std::string::npos)
  {
    xml.resize(appended);
  }
  std::string why;
  if (!CheckVTKXMLStructure(xml, expectedType, why))
  {
    return refuse(why);
  }
  // Compressed blocks expand at most about a thousand times.
  const double limit = size * 1100.0;
  for (const char* attribute : { "NumberOfPoints=\"", "NumberOfCells=\"", "NumberOfPolys=\"", "NumberOfLines=\"",
         "NumberOfVerts=\"", "NumberOfStrips=\"" })
  {
    size_t at = 0;
    while ((at = head.find(attribute, at)) != std::string::npos)
    {
      at += strlen(attribute);
      double count = atof(head.c_str() + at);
      if (count < 0 || count > limit)
      {
        return refuse(
          "its " + std::string(attribute).substr(0, strlen(attribute) - 2) + " is more than the file can hold");
      }
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckBYUFile(const std::string& fileName, const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  std::ifstream in(fileName.c_str());
  long long parts = 0, points = 0, polygons = 0, entries = 0;
  if (!ReadIntegerToken(in, parts) || !ReadIntegerToken(in, points) || !ReadIntegerToken(in, polygons) ||
      !ReadIntegerToken(in, entries))
  {
    return refuse("it does not start with the four counts of a BYU file");
  }
  if (parts < 1 || points < 1 || polygons < 1 || entries < 1)
  {
    return refuse("its counts of parts, points, polygons and connectivity entries are not all positive");
  }
  // A point takes at least six characters (three numbers and their
  // separators), a connectivity entry two.
  if (parts > polygons || polygons > entries || 6.0 * points + 2.0 * entries > size)
  {
    return refuse("its counts need more data than the file holds");
  }
  for (long long part = 1; part <= parts; ++part)
  {
    long long first = 0, last = 0;
    if (!ReadIntegerToken(in, first) || !ReadIntegerToken(in, last) || first < 1 || first > last || last > polygons)
    {
      return refuse("part " + std::to_string(part) + " names polygons outside 1 to " + std::to_string(polygons));
    }
  }
  for (long long i = 0; i < 3 * points; ++i)
  {
    double coordinate = 0.0;
    if (!ReadNumberToken(in, coordinate))
    {
      return refuse("it ends, or holds something else than a number, before all " + std::to_string(points) + " points");
    }
  }
  long long closed = 0;
  long long open = 0;
  for (long long i = 0; i < entries; ++i)
  {
    long long entry = 0;
    if (!ReadIntegerToken(in, entry))
    {
      return refuse("it ends before all " + std::to_string(entries) + " connectivity entries");
    }
    if (entry == 0 || entry < -points || entry > points)
    {
      return refuse("polygon " + std::to_string(closed + 1) + " names point " + std::to_string(entry) + " of " +
                    std::to_string(points));
    }
    ++open;
    if (entry < 0)
    {
      // The last point of a polygon is given negative.
      ++closed;
      open = 0;
      if (closed > polygons)
      {
        return refuse("its connectivity holds more than " + std::to_string(polygons) + " polygons");
      }
    }
  }
  if (open != 0 || closed != polygons)
  {
    return refuse("its connectivity does not close its " + std::to_string(polygons) + " polygons");
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckUCDFile(const std::string& fileName, const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (!head.empty() && head[0] == 7)
  {
    return refuse("it is a binary UCD file, which is not read (save the mesh as an ASCII UCD file)");
  }
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  std::ifstream in(fileName.c_str());
  std::string line;
  long long nodes = 0, cells = 0, nodeValues = 0, cellValues = 0, modelValues = 0;
  if (!NextUCDLine(in, line))
  {
    return refuse("it has no UCD header");
  }
  {
    std::istringstream header(line);
    if (!ReadIntegerToken(header, nodes) || !ReadIntegerToken(header, cells) || !ReadIntegerToken(header, nodeValues) ||
        !ReadIntegerToken(header, cellValues) || !ReadIntegerToken(header, modelValues) || nodes < 1 || cells < 0 ||
        nodeValues < 0 || cellValues < 0 || modelValues < 0)
    {
      return refuse("its first line does not hold the five counts of a UCD file");
    }
  }
  // A node line takes at least eight characters ("1 0 0 0" and its line
  // end), a cell line at least nine.
  if (8.0 * nodes + 9.0 * cells > size)
  {
    return refuse("its counts need more data than the file holds");
  }
  std::set<long long> nodeIds;
  for (long long i = 0; i < nodes; ++i)
  {
    long long id = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!NextUCDLine(in, line))
    {
      return refuse("it ends before all " + std::to_string(nodes) + " nodes");
    }
    std::istringstream words(line);
    if (!ReadIntegerToken(words, id) || !ReadNumberToken(words, x) || !ReadNumberToken(words, y) ||
        !ReadNumberToken(words, z))
    {
      return refuse("node line " + std::to_string(i + 1) + " is not an id and three coordinates");
    }
    if (!nodeIds.insert(id).second)
    {
      return refuse("node " + std::to_string(id) + " is given twice");
    }
  }
  std::set<long long> cellIds;
  for (long long i = 0; i < cells; ++i)
  {
    long long id = 0, material = 0;
    std::string type;
    if (!NextUCDLine(in, line))
    {
      return refuse("it ends before all " + std::to_string(cells) + " cells");
    }
    std::istringstream words(line);
    if (!ReadIntegerToken(words, id) || !ReadIntegerToken(words, material) || !(words >> type))
    {
      return refuse("cell line " + std::to_string(i + 1) + " does not start with an id, a material and a type");
    }
    const int count = UCDCellNodes(type);
    if (count == 0)
    {
      return refuse("cell " + std::to_string(id) + " is of the unknown type " + QuotedFileText(type));
    }
    for (int n = 0; n < count; ++n)
    {
      long long node = 0;
      if (!ReadIntegerToken(words, node) || !nodeIds.count(node))
      {
        return refuse("cell " + std::to_string(id) + " names a node the file does not have");
      }
    }
    if (!cellIds.insert(id).second)
    {
      return refuse("cell " + std::to_string(id) + " is given twice");
    }
  }
  std::string why;
  if (nodeValues > 0 && !CheckUCDData(in, nodeValues, nodes, nodeIds, "node", why))
  {
    return refuse(why);
  }
  if (cellValues > 0 && !CheckUCDData(in, cellValues, cells, cellIds, "cell", why))
  {
    return refuse(why);
  }
  return true;
}
