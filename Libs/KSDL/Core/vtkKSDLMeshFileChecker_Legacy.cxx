// The legacy VTK check of vtkKSDLMeshFileChecker: the file walked section by
// section as the legacy readers read it.
#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLMeshFileChecker_p.h"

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

namespace
{
/// Walks a legacy VTK file section by section as the legacy readers read
/// it, checking that every section holds all the values its header line
/// announces (the readers fill what is missing with zeros, or go on with
/// cells read past the end of the file, and report it only on the console).
class LegacyWalker
{
public:
  // The stream must stand just after the three header lines, while size is the size of the whole
  // file, because it is compared with absolute stream positions. The stream is kept by reference
  // and has to outlive the walker.
  LegacyWalker(std::istream& in, long long size, bool binary, bool offsetLayout)
    : In(in)
    , Size(size)
    , Binary(binary)
    , OffsetLayout(offsetLayout)
  {
  }

  /// Walks from the current position to the end; false with Why set.
  bool Walk();
  // Set by Fail(); CheckLegacyFile() passes it on as the reason for refusing the file.
  std::string Why;

private:
  // Returns false so that a check can record its reason and leave in one statement.
  bool Fail(const std::string& why)
  {
    this->Why = why;
    return false;
  }
  // tellg() gives -1 once a read has run into the end of the file. Taking the file size instead
  // makes the room left come out as 0, so a later section that needs data is refused.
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
      // Binary data read as text could form one huge word; the limit stops it from being gathered
      // into memory, and the callers see it as a missing token.
      if (token.size() > 4096)
      {
        return false;
      }
      token += static_cast<char>(c);
      c = this->In.get();
    }
    // The blank after the word goes back because SkipLine() needs it. If the line end after
    // "POINTS 8 float" were swallowed here, SkipLine() would drop binary data up to the next byte
    // that looks like a line end.
    if (c != EOF)
    {
      this->In.unget();
    }
    return !token.empty();
  }
  // Reads a count of a section line. The whole token must be a decimal number from 0 up that fits
  // 64 bits: "12x", "3.0" and "-1" fail on the end pointer or the sign, a number too large on
  // errno.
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
    // Running into the end of the file is accepted here: an empty section may end the file, and
    // for any other one the size check that follows finds no room left.
    return !this->In.fail() || this->In.eof();
  }
  /// Bytes per value of a legacy type name in a binary file; 0 for an
  /// unknown type, -1 for strings and -2 for bits.
  static int BinarySize(const std::string& type);
  // Decides how text values are parsed. Anything but float and double counts as an integer, so
  // Values() sorts out unknown names with BinarySize() first.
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

// The name is compared in lower case, so "vtkIdType" and "vtkidtype" are the same. Ids take 4
// bytes because legacy files store them as int, whatever the size of vtkIdType in memory; long
// takes the size it has on this machine.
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

// Moves the stream past count values. Binary values are skipped by their size without being looked
// at; text values are parsed one by one. With a count of 0 the text branch reads nothing and
// succeeds.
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
    // Bits are packed eight to a byte, so 10 bits take ceil(10 / 8) = 2 bytes. The product is
    // formed as a double, which a huge count cannot overflow as it could an integer.
    const double bytes = size == -2 ? std::ceil(static_cast<double>(count) / 8.0) : static_cast<double>(count) * size;
    // Taken after SkipLine(), since the data starts on the line after the section's header line.
    const long long start = this->Position();
    if (bytes > static_cast<double>(this->Size - start))
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    // Jumps over the data, so the next Token() call finds the keyword that follows it.
    this->In.seekg(static_cast<std::streamoff>(start + static_cast<long long>(bytes)));
    return true;
  }
  // A text value takes at least one character and a separator, which the last one may lack: 5
  // values need 9 characters, and 5 * 2 > left + 1 holds for 8 or fewer. An absurd count is thus
  // refused before the loop starts.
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
      // The number itself is not needed, just the place where parsing stopped; the test after the
      // branches compares it with the end of the token.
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

// Moves past count strings. In a text file each string is one line of any content, even an empty
// one, so lines are counted and not tokens.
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
    // The two top bits give the width of the length: 3 means this byte alone, 2 one more byte, 1
    // three more, 0 seven more. The byte 0xC5 has kind 3 and length 5; the bytes 0x81 0x2C have
    // kind 2 and length (1 << 8) | 0x2C = 300.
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
    // Compared before the seek, because seeking past the end of a file need not fail by itself.
    if (length > static_cast<unsigned long long>(this->Size - start))
    {
      return this->Fail("its " + section + " section needs more data than the file holds");
    }
    this->In.seekg(static_cast<std::streamoff>(start + static_cast<long long>(length)));
  }
  return true;
}

// Checks one cell block, whose header line gives a and b. In the older layout a is the number of
// cells and b the number of integers that follow; in the offset layout a is the number of offsets
// and b the number of point ids. Point ids are read as numbers here and not compared with the
// points.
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
    // Index at which the next cell size is expected. For "POLYGONS 2 8" with 3 0 1 2 3 2 3 0, the
    // size at 0 moves it to 0 + 1 + 3 = 4 and the size at 4 moves it to 8, which equals b after
    // two cells.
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
        // Binary legacy data is big-endian, so the first byte is the highest. The cast to int
        // keeps the sign: four 0xFF bytes become -1 and not 4294967295, and the size test below
        // then refuses them.
        value =
          static_cast<int>((static_cast<unsigned>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]);
      }
      else
      {
        char* end = nullptr;
        // The comma expression parses the token after Token() has succeeded, then tests whether
        // the parse reached its end.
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
    // Both totals must match. In "POLYGONS 2 4" with 3 0 1 2 the integers are used up exactly, but
    // one cell was found where two were announced.
    if (at != b || cells != a)
    {
      return this->Fail("its " + section + " section is inconsistent (the cell sizes do not add up)");
    }
    return true;
  }
  // "OFFSETS type" with a values, then "CONNECTIVITY type" with b values.
  auto typeLine = [this](const char* expected, int& bytes) {
    // Reads a line such as "OFFSETS vtktypeint64" and sets bytes to the width of its values. Both
    // words must match exactly; any other type leaves bytes at 0 and fails. The two arrays of a
    // block may have different widths, so bytes is set anew for each.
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
  // Tested before the loop, so an offset count the file cannot hold is refused at once.
  if (static_cast<double>(a) * (this->Binary ? bytes : 2.0) > static_cast<double>(this->Size - this->Position()) + 1.0)
  {
    return this->Fail("its " + section + " section needs more data than the file holds");
  }
  if (this->Binary && !this->SkipLine())
  {
    return this->Fail("its " + section + " section is inconsistent (the offsets end early)");
  }
  // Offsets mark where each cell starts in the connectivity, with the total size as the last one:
  // two cells in "POLYGONS 3 8" have the offsets 0 4 8. They must start at 0, not go down, and end
  // at b. Equal neighbours, an empty cell, are accepted.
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
      // A 4-byte offset goes through int to keep its sign, so a negative one is seen as going
      // backwards and not as a large positive offset.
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
  // A block without offsets has no last one to compare, so this test is left out for it.
  if (a > 0 && previous != b)
  {
    return this->Fail("its " + section + " section is inconsistent (the last offset is not the connectivity size)");
  }
  if (!typeLine("CONNECTIVITY", bytes))
  {
    return this->Fail("its " + section + " section is inconsistent (no CONNECTIVITY line)");
  }
  // BinarySize() has no entry for "vtktypeint32", so the 4-byte case is passed as "int", which has
  // the same width.
  if (!this->Values(b, bytes == 8 ? "vtktypeint64" : "int", section))
  {
    // Replaces the reason Values() has just set with one that tells which part of the block is at
    // fault.
    this->Why = "its " + section + " section is inconsistent (the connectivity ends early)";
    return false;
  }
  return true;
}

// Called with the word METADATA already read. The end of the file closes the block as well as an
// empty line does, so a file may end with its metadata.
bool LegacyWalker::MetaData()
{
  // Lines up to an empty one: component names and information keys.
  std::string line;
  std::getline(this->In, line); // the rest of the METADATA line
  while (std::getline(this->In, line))
  {
    // Files with Windows line ends leave a carriage return on the line.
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

// Reads arrays that each state "name components tuples type" before their values, so they need no
// count from POINT_DATA or CELL_DATA.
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
    // Stands for an array that is absent: it has no sizes or values but uses up one of the
    // announced arrays.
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
      // A METADATA block belongs to the array before it and is not one of the announced arrays, so
      // the counter is taken back. A block after the last array is left for Walk().
      --i;
      continue;
    }
    if (!this->Count(components) || !this->Count(tuples) || !this->Token(type) || components < 1)
    {
      return this->Fail("an array line of its " + section + " section is malformed");
    }
    // Set before the values are read, for a METADATA block that may follow them.
    this->LastComponents = components;
    if (!this->Values(components * tuples, type, section))
    {
      return false;
    }
  }
  return true;
}

// Checks one attribute section. tuples comes from the last POINT_DATA or CELL_DATA line; the
// number of components comes from the line or the keyword, and Values() then checks their product.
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
    // The component count is optional, so the third word decides: "SCALARS id int LOOKUP_TABLE
    // default" keeps 1 component, while in "SCALARS id int 3 LOOKUP_TABLE default" the word is
    // parsed as 3 and the keyword must come next.
    if (word != "LOOKUP_TABLE")
    {
      char* end = nullptr;
      components = strtoll(word.c_str(), &end, 10);
      if (!end || *end != '\0' || components < 1 || components > 4096 || !this->Token(word) || word != "LOOKUP_TABLE")
      {
        return this->Fail("a SCALARS line is malformed");
      }
    }
    // The name of the table has to be consumed, or it would be taken for the first value.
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
    // The line names no type: these colours are bytes in a binary file and floating-point numbers
    // in a text file.
    type = this->Binary ? "unsigned_char" : "float";
  }
  else if (keyword == "LOOKUP_TABLE")
  {
    long long size = 0;
    if (!this->Token(name) || !this->Count(size))
    {
      return this->Fail("a LOOKUP_TABLE line is malformed");
    }
    // A lookup table states its own number of entries, each of four values, so tuples plays no
    // part: 256 entries need 1024 values.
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
    // The number of components follows from the keyword. The other keywords Walk() sends to this
    // branch, GLOBAL_IDS, PEDIGREE_IDS and EDGE_FLAGS, have one value per tuple.
    components = keyword == "VECTORS" || keyword == "NORMALS" ? 3
                 : keyword == "TENSORS"                       ? 9
                 : keyword == "TENSORS6"                      ? 6
                                                              : 1;
  }
  this->LastComponents = components;
  return this->Values(components * tuples, type, keyword);
}

// Reads a keyword, lets the matching check consume exactly that section, and goes on with the next
// word. A check that stopped too early or too late would make a data value look like a keyword.
bool LegacyWalker::Walk()
{
  // Stays -1 until POINT_DATA or CELL_DATA gives a count, which tells "not stated yet" from a
  // stated count of 0.
  long long tuples = -1;
  std::string keyword;
  while (this->Token(keyword))
  {
    // Section keywords are accepted in any mix of cases; the tests below compare upper case.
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
      // A METADATA block after the points names their three coordinates.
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
      // Holds for the attributes that follow, until the next POINT_DATA or CELL_DATA line replaces
      // it.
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
      // A lookup table may come earlier because it carries its own size; the other attributes
      // cannot be measured without a tuple count.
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
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckLegacyFile(const std::string& fileName, const std::string& head, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);
  // The 22 characters compared are the fixed part of the line; the version follows them.
  if (line.compare(0, 22, "# vtk DataFile Version") != 0)
  {
    return refuse("it does not start with a VTK data file header");
  }
  // "major.minor"; version 5 and later keep cells as offsets and connectivity.
  int major = 0, minor = 0;
  char extra = 0;
  std::string version = line.substr(22);
  // A carriage return or blank at the end would be taken by the %c below and make a valid version
  // look wrong.
  while (!version.empty() && (version.back() == '\r' || version.back() == ' '))
  {
    version.pop_back();
  }
  // Exactly two conversions must succeed. For " 4.2" sscanf returns 2; "4.2x" also fills extra and
  // returns 3, and "4" returns 1, so both are refused.
  if (sscanf(version.c_str(), " %d.%d%c", &major, &minor, &extra) != 2 || major < 1 || minor < 0)
  {
    return refuse("its version " + QuotedFileText(version, 20) + " is not a number");
  }
  const bool offsetLayout = major >= 5;
  // The second line is the free title of the file; it is kept whole as the marker, whatever it
  // says.
  std::getline(lines, marker);
  std::string format;
  std::getline(lines, format);
  // Comparing the start of the line lets a carriage return or blanks follow the word.
  bool binary = format.compare(0, 6, "BINARY") == 0;
  if (!binary && format.compare(0, 5, "ASCII") != 0)
  {
    return refuse("its format is neither ASCII nor BINARY");
  }
  std::string dataset;
  // Blank lines before the DATASET line are passed over; the loop ends with the first other line
  // in dataset.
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
  // The file is opened in binary mode so that stream positions are byte offsets that can be
  // compared with size. The three lines skipped are the ones parsed from head above, and the walk
  // itself starts at the DATASET line.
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
