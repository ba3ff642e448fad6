/*
 * Converts between color files, with components 0 to 255, and color nodes, with components 0 to 1.
 * Reading loads the whole file, picks a parser by extension, and collects entries in a map sorted
 * by label value; FillColorNode rebuilds the node only after the parser has accepted the file.
 * Writing builds the full text in memory, puts it in a temporary file beside the target and then
 * replaces the target. Problems are reported through the node's user messages.
 */
#include "vtkKSDLColorTableStorageNode.h"

#include "vtkCodedEntry.h"
#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLTableStorageNode.h"

#include <tarnelFileReplacement.h>

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLColorTableStorageNode);

namespace
{
// One parsed entry, held apart from the node so that a refused file leaves the node as it was.
// RGBA is already scaled to 0 to 1 here.
struct Entry
{
  std::string Name;
  double RGBA[4] = { 0, 0, 0, 1 };
  /// Value, scheme and meaning of each terminology part (CSV files).
  std::string Terminology[vtkKSDLColorNode::NumberOfTerminologyParts][3];
  // True once any terminology cell of the row holds text. FillColorNode creates no coded entries
  // for a row where it stays false.
  bool HasTerminology = false;
};

/// Column name prefixes of the terminology parts in CSV files, in part order,
/// and the suffixes of a part's code columns (value, scheme, meaning).
const char* const TerminologyColumnPrefixes[vtkKSDLColorNode::NumberOfTerminologyParts] = { "Category", "Type",
  "TypeModifier", "Region", "RegionModifier" };
// A prefix and a suffix join into a column name such as "Category_CodeValue". The parser and the
// writer both build their names from these tables, so a change here alters which columns of
// existing files are recognized.
const char* const TerminologyColumnSuffixes[3] = { "_CodeValue", "_CodingSchemeDesignator", "_CodeMeaning" };

// Accepts text only when the number reaches its end, so "12a" and "1.5" are refused. Empty text
// needs its own test because strtoll stops at once on the terminator and would look like a valid
// 0. An overflowing number is clamped to the largest or smallest long long, which the callers'
// range checks on an index then refuse.
bool ParseInteger(const std::string& text, long long& value)
{
  char* end = nullptr;
  value = strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0';
}

// Fractions such as "127.5" are accepted, while "nan", "inf" and values outside 0 to 255 are not.
// The output is written even when the result is false, so callers must test the result first.
bool ParseComponent(const std::string& text, double& value)
{
  char* end = nullptr;
  value = strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value) && value >= 0.0 && value <= 255.0;
}

// Clamps to 0 to 1 and rounds to the nearest step: 0.5 gives 127.5 and is written as 128, 1.2 is
// written as 255. An exact double can therefore change slightly over a write and a read.
std::string ComponentText(double value)
{
  long long v = std::llround(std::max(0.0, std::min(1.0, value)) * 255.0);
  return std::to_string(v);
}
/// Reads the entries of a color file; the first entry it cannot take is
/// refused with a message in the node's user messages.
class ColorFileParser
{
public:
  ColorFileParser(vtkKSDLMessageCollection* messages, const std::string& fullName)
    : Messages(messages)
    , FullName(fullName)
  {
  }

  /// Comma- or tab-separated values with a header row naming the columns.
  bool ParseDelimited(const std::string& text, char separator);
  /// One entry a line, "index name r g b [a]"; "#" lines are comments.
  bool ParseLines(const std::string& text);

  // Sorted by label value, so the last key plus one is the smallest table that holds all the
  // entries.
  std::map<long long, Entry> Entries;
  /// The size of the table: one past its last label value, or what a
  /// header states.
  long long TableSize = 0;

private:
  // The result is always false, so a parser can report a bad line and stop in one return
  // statement.
  bool Refuse(int line, const std::string& why)
  {
    this->Messages->AddError("Line " + std::to_string(line) + " of color file " + this->FullName + ": " + why + ".");
    return false;
  }
  /// Takes the entry of a label value; a value given twice is refused (which
  /// entry was meant cannot be told).
  bool Take(long long index, const Entry& entry, int line)
  {
    auto known = this->LineOfIndex.find(index);
    if (known != this->LineOfIndex.end())
    {
      this->Messages->AddError("Line " + std::to_string(line) + " of color file " + this->FullName +
                               ": the label value " + std::to_string(index) + " is already given on line " +
                               std::to_string(known->second) + ".");
      return false;
    }
    this->LineOfIndex[index] = line;
    this->Entries[index] = entry;
    return true;
  }

  vtkKSDLMessageCollection* Messages;
  // A reference, not a copy: the string given to the constructor must outlive the parser.
  const std::string& FullName;
  /// The line of each label value.
  std::map<long long, int> LineOfIndex;
};

bool ColorFileParser::ParseDelimited(const std::string& text, char separator)
{
  std::vector<std::vector<std::string>> rows;
  std::string why;
  if (!vtkKSDLTableStorageNode::ParseDelimitedText(text, separator, rows, why))
  {
    this->Messages->AddError("The color file " + this->FullName + " is damaged: " + why + ".");
    return false;
  }
  if (rows.empty())
  {
    return this->Refuse(1, "no header");
  }
  std::map<std::string, size_t> columns;
  // Cells are looked up by header name, so the columns may come in any order and unknown ones are
  // ignored. If a name occurs twice, the later column is used.
  for (size_t c = 0; c < rows[0].size(); ++c)
  {
    columns[rows[0][c]] = c;
  }
  // Only these four columns are compulsory. A file without Name, Color_A or the terminology
  // columns reads as if those cells were empty.
  for (const char* required : { "LabelValue", "Color_R", "Color_G", "Color_B" })
  {
    if (!columns.count(required))
    {
      return this->Refuse(1, std::string("the header has no ") + required + " column");
    }
  }
  for (size_t r = 1; r < rows.size(); ++r)
  {
    const std::vector<std::string>& row = rows[r];
    // A row made of one empty cell is taken as a blank line and skipped, not refused for its lack
    // of a label value.
    if (row.size() == 1 && row[0].empty())
    {
      continue;
    }
    // A column missing from the header and a row too short to reach it both give an empty string.
    // That fails the checks on the label value and on red, green and blue, but is allowed for the
    // other cells.
    auto cell = [&row, &columns](const char* name) -> std::string {
      auto it = columns.find(name);
      return (it != columns.end() && it->second < row.size()) ? row[it->second] : std::string();
    };
    long long index = 0;
    Entry entry;
    // The highest index accepted is 16777215, so the index plus one still fits the int table size
    // used later.
    if (!ParseInteger(cell("LabelValue"), index) || index < 0 ||
        index >= vtkKSDLColorTableStorageNode::MaximumNumberOfColors)
    {
      return this->Refuse(static_cast<int>(r + 1), "the label value is not a valid index");
    }
    const char* names[4] = { "Color_R", "Color_G", "Color_B", "Color_A" };
    for (int k = 0; k < 4; ++k)
    {
      std::string value = cell(names[k]);
      // An empty alpha means opaque. An empty red, green or blue is not replaced and is refused by
      // ParseComponent.
      if (k == 3 && value.empty())
      {
        value = "255";
      }
      if (!ParseComponent(value, entry.RGBA[k]))
      {
        return this->Refuse(static_cast<int>(r + 1), std::string("the ") + names[k] + " value is not 0..255");
      }
      entry.RGBA[k] /= 255.0;
    }
    entry.Name = cell("Name");
    for (int part = 0; part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
    {
      for (int code = 0; code < 3; ++code)
      {
        const std::string column = std::string(TerminologyColumnPrefixes[part]) + TerminologyColumnSuffixes[code];
        entry.Terminology[part][code] = cell(column.c_str());
        entry.HasTerminology = entry.HasTerminology || !entry.Terminology[part][code].empty();
      }
    }
    if (!this->Take(index, entry, static_cast<int>(r + 1)))
    {
      return false;
    }
  }
  return true;
}

bool ColorFileParser::ParseLines(const std::string& text)
{
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  // "# N values" before the entries states the size of the table.
  long long statedValues = -1;
  int statedLine = 0;
  while (std::getline(lines, line))
  {
    ++lineNumber;
    // The file is read in binary mode, so lines ending in CR LF still carry the CR. Left in place,
    // it would make a blank line look like an entry with too few tokens.
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    size_t first = line.find_first_not_of(" \t");
    // Only the first size statement ahead of the entries counts; later comment lines cannot change
    // it.
    if (first != std::string::npos && line[first] == '#' && this->Entries.empty() && statedValues < 0)
    {
      std::istringstream words(line.substr(first + 1));
      std::string count;
      std::string word;
      std::string more;
      long long value = 0;
      // The comment must be exactly two words, a number and "values". "# 256 values" states a
      // size, while "# 256 values in all" is an ordinary comment.
      if (words >> count >> word && !(words >> more) && word == "values" && ParseInteger(count, value) && value >= 0)
      {
        statedValues = value;
        statedLine = lineNumber;
      }
    }
    if (first == std::string::npos || line[first] == '#')
    {
      continue;
    }
    std::istringstream is(line);
    std::vector<std::string> tokens;
    std::string token;
    while (is >> token)
    {
      tokens.push_back(token);
    }
    // index name... r g b [a]: the name may hold spaces.
    if (tokens.size() < 5)
    {
      return this->Refuse(lineNumber, "an entry needs an index, a name and three color values");
    }
    long long index = 0;
    if (!ParseInteger(tokens[0], index) || index < 0 || index >= vtkKSDLColorTableStorageNode::MaximumNumberOfColors)
    {
      return this->Refuse(lineNumber, "the index is not a valid number");
    }
    Entry entry;
    double values[4];
    size_t valueCount = 0;
    // Take 4 values from the end when the fourth-last is a number too (a
    // number out of range is then refused, not taken into the name).
    char* end = nullptr;
    const std::string& fourthLast = tokens[tokens.size() - 4];
    strtod(fourthLast.c_str(), &end);
    // In "3 left lung 128 174 128 255" the fourth-last token is 128, so alpha is present and the
    // name is "left lung". With only five tokens, as in "7 12 10 20 30", the fourth-last is the
    // name itself, so it stays "12" and the entry is opaque.
    const bool hasAlpha = tokens.size() >= 6 && end && *end == '\0';
    valueCount = hasAlpha ? 4 : 3;
    for (size_t k = 0; k < valueCount; ++k)
    {
      if (!ParseComponent(tokens[tokens.size() - valueCount + k], values[k]))
      {
        return this->Refuse(lineNumber, "a color value is not 0..255");
      }
    }
    if (!hasAlpha)
    {
      values[3] = 255.0;
    }
    for (int k = 0; k < 4; ++k)
    {
      entry.RGBA[k] = values[k] / 255.0;
    }
    // The name is whatever lies between the index and the color values. Its words are joined with
    // single spaces, so runs of spaces inside a name shrink to one.
    for (size_t t = 1; t < tokens.size() - valueCount; ++t)
    {
      entry.Name += (t > 1 ? " " : "") + tokens[t];
    }
    if (!this->Take(index, entry, lineNumber))
    {
      return false;
    }
  }
  const long long size = this->Entries.empty() ? 0 : this->Entries.rbegin()->first + 1;
  // With "# 10 values" and a last label value of 6, size is 7 and the table is kept at 10, leaving
  // 7 to 9 undefined. A stated size below what the entries need is ignored without a message.
  if (statedValues >= 0 && !this->Entries.empty() && size < statedValues)
  {
    // Files written before the header counted only up to the last defined
    // color state the table's whole size and leave out the undefined
    // colors at its end: such a table keeps its stated size. Nothing tells
    // it from a file cut at a line, so the user is told.
    this->Messages->AddWarning("The color file " + this->FullName + " states " + std::to_string(statedValues) +
                               " values (line " + std::to_string(statedLine) + ") but its last label value is " +
                               std::to_string(size - 1) +
                               ": it may be cut short; the colors after it are left undefined.");
    if (statedValues <= vtkKSDLColorTableStorageNode::MaximumNumberOfColors)
    {
      this->TableSize = statedValues;
    }
  }
  return true;
}

/// Gives the node the entries, in a table of count colors (those between
/// the entries undefined).
void FillColorNode(vtkKSDLColorTableNode* colorNode, const std::map<long long, Entry>& entries, int count)
{
  int wasModifying = colorNode->StartModify();
  // Dropping to 0 first discards the old colors. Going straight to count would keep them in the
  // entries the file does not list, and would do nothing at all if the size were the same.
  colorNode->SetNumberOfColors(0);
  colorNode->SetNumberOfColors(count);
  for (int i = 0; i < count; ++i)
  {
    // The entries start as undefined, and the loop below defines just the ones found in the file,
    // so gaps between label values stay undefined.
    colorNode->SetColorDefined(i, false);
  }
  for (const auto& item : entries)
  {
    const Entry& entry = item.second;
    // Both parsers have kept the label value below MaximumNumberOfColors, and count is at least
    // the last one plus one, so the index fits an int and lies inside the table.
    int index = static_cast<int>(item.first);
    colorNode->SetColor(index, entry.Name, entry.RGBA[0], entry.RGBA[1], entry.RGBA[2], entry.RGBA[3]);
    colorNode->SetColorDefined(index, true);
    for (int part = 0; entry.HasTerminology && part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
    {
      vtkNew<vtkCodedEntry> coded;
      coded->SetValueSchemeMeaning(entry.Terminology[part][0], entry.Terminology[part][1], entry.Terminology[part][2]);
      colorNode->SetTerminologyEntry(index, part, coded);
    }
  }
  colorNode->EndModify(wasModifying);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLColorTableStorageNode::vtkKSDLColorTableStorageNode()
{
  this->DefaultWriteFileExtension = "ctbl";
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLColorTableStorageNode::~vtkKSDLColorTableStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLColorTableStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // Reading needs a node whose entries can be set, so procedural color nodes are turned down here
  // although they can be written.
  return refNode && refNode->IsA("vtkKSDLColorTableNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLColorTableStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLColorNode");
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Color table (.ctbl)");
  this->SupportedReadFileTypes->InsertNextValue("Text (.txt)");
  this->SupportedReadFileTypes->InsertNextValue("CSV (.csv)");
  this->SupportedReadFileTypes->InsertNextValue("TSV (.tsv)");
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableStorageNode::InitializeSupportedWriteFileTypes()
{
  // TSV is not offered for writing because WriteDataInternal produces comma-separated cells for
  // ".csv" and the line form for any other extension.
  this->SupportedWriteFileTypes->InsertNextValue("Color table (.ctbl)");
  this->SupportedWriteFileTypes->InsertNextValue("Text (.txt)");
  this->SupportedWriteFileTypes->InsertNextValue("CSV (.csv)");
}

//----------------------------------------------------------------------------
int vtkKSDLColorTableStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLColorTableNode* colorNode = vtkKSDLColorTableNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  // Checked before opening because the whole file is loaded into memory. A file of exactly
  // MaximumFileSize bytes is still read.
  if (static_cast<long long>(vtksys::SystemTools::FileLength(fullName)) > MaximumFileSize)
  {
    this->UserMessages->AddError("The color file " + fullName + " is too large to read.");
    return 0;
  }
  std::ifstream file(fullName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    this->UserMessages->AddError("Cannot open color file " + fullName + ".");
    return 0;
  }
  std::ostringstream content;
  content << file.rdbuf();
  const std::string text = content.str();
  // The number parsers work on C strings and take a zero byte for the end of the text, so a cell
  // with "12", a zero byte and more would pass as 12. Refusing such files here rules that out.
  if (text.find('\0') != std::string::npos)
  {
    this->UserMessages->AddError("The file " + fullName + " is not a text color table.");
    return 0;
  }

  ColorFileParser parser(this->UserMessages, fullName);
  const std::string extension = GetLowercaseExtensionFromFileName(fullName);
  const bool delimited = extension == ".csv" || extension == ".tsv";
  // Extensions other than ".csv" and ".tsv" are read in the line form. A refusal returns before
  // colorNode is used, so its present colors survive.
  if (!(delimited ? parser.ParseDelimited(text, extension == ".tsv" ? '\t' : ',') : parser.ParseLines(text)))
  {
    return 0;
  }
  if (!text.empty() && text.back() != '\n')
  {
    // Nothing tells a last line cut short from one written without its end.
    this->UserMessages->AddWarning(
      "The color file " + fullName + " ends inside a line (its last line has no line end): it may be cut short.");
  }
  const std::map<long long, Entry>& entries = parser.Entries;
  // A file with nothing but comments or a header parses without error. It is stopped here, so the
  // node is not emptied by it.
  if (entries.empty())
  {
    this->UserMessages->AddError("The color file " + fullName + " holds no colors.");
    return 0;
  }
  // TableSize stays 0 for delimited files, so the last label value decides there. In the line form
  // a stated 10 wins over a last label value of 6. Neither can exceed MaximumNumberOfColors, so
  // the cast is exact.
  const int count = static_cast<int>(std::max<long long>(entries.rbegin()->first + 1, parser.TableSize));
  FillColorNode(colorNode, entries, count);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLColorTableStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  const bool csv = GetLowercaseExtensionFromFileName(fullName) == ".csv";
  std::ostringstream out;
  const int count = colorNode->GetNumberOfColors();
  // Terminology columns only when some entry has a terminology.
  bool withTerminology = false;
  // The line form has no place for terminology, so the scan is skipped unless a CSV file is
  // written. It ends after the first entry that has some.
  for (int i = 0; csv && i < count && !withTerminology; ++i)
  {
    for (int part = 0; part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
    {
      withTerminology = withTerminology || (colorNode->GetColorDefined(i) && colorNode->GetTerminologyPart(i, part));
    }
  }
  if (csv)
  {
    out << "LabelValue,Name,Color_R,Color_G,Color_B,Color_A";
    // The header and the rows below test the same flag, which keeps their number of columns equal.
    for (int part = 0; withTerminology && part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
    {
      for (const char* suffix : TerminologyColumnSuffixes)
      {
        out << "," << TerminologyColumnPrefixes[part] << suffix;
      }
    }
    out << "\n";
  }
  else
  {
    out << "# Color table file " << vtksys::SystemTools::GetFilenameName(fullName) << "\n";
    // The size of the table as it is read back: up to its last defined color.
    int size = count;
    // For 10 colors of which 6 is the last defined, this states 7. ParseLines computes the same
    // size from the last entry, so a complete file reads back without the warning, while one that
    // lost its last lines triggers it.
    while (size > 0 && !colorNode->GetColorDefined(size - 1))
    {
      --size;
    }
    out << "# " << size << " values\n";
  }
  for (int i = 0; i < count; ++i)
  {
    double rgba[4];
    // Undefined entries are left out instead of being written as black. The lines carry their own
    // index, so the others keep their label values when read back.
    if (!colorNode->GetColorDefined(i) || !colorNode->GetColor(i, rgba))
    {
      continue;
    }
    // The name may be null, and a std::string must not be built from a null pointer.
    std::string name = colorNode->GetColorName(i) ? colorNode->GetColorName(i) : "";
    if (csv)
    {
      out << i << "," << vtkKSDLTableStorageNode::QuoteCell(name, ',') << "," << ComponentText(rgba[0]) << ","
          << ComponentText(rgba[1]) << "," << ComponentText(rgba[2]) << "," << ComponentText(rgba[3]);
      for (int part = 0; withTerminology && part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
      {
        vtkCodedEntry* coded = colorNode->GetTerminologyPart(i, part);
        // A missing part still gives three empty cells, so the cells after it stay under their own
        // headers.
        const std::string codes[3] = { coded ? coded->GetCodeValue() : "",
          coded ? coded->GetCodingSchemeDesignator() : "",
          coded && coded->GetCodeMeaning() ? coded->GetCodeMeaning() : "" };
        for (const std::string& code : codes)
        {
          out << "," << vtkKSDLTableStorageNode::QuoteCell(code, ',');
        }
      }
      out << "\n";
    }
    else
    {
      // The line form cannot do without a name: "4 255 0 0 255" would be read back as an entry
      // named "255" with the color 0 0 255.
      if (name.empty())
      {
        name = "(none)";
      }
      // One line per entry: line breaks in a name become spaces.
      for (char& c : name)
      {
        if (c == '\n' || c == '\r' || c == '\t')
        {
          c = ' ';
        }
      }
      // Alpha is written even when opaque, which protects names that end in a number. In "5 Lesion
      // 2 10 20 30 255" the four values are found correctly; without the 255, the 2 would be taken
      // as red.
      out << i << " " << name << " " << ComponentText(rgba[0]) << " " << ComponentText(rgba[1]) << " "
          << ComponentText(rgba[2]) << " " << ComponentText(rgba[3]) << "\n";
    }
  }
  // The new content goes to a separate file first, so a failed write leaves the existing color
  // file untouched.
  const std::string temporary = tarnel::CreateFileBeside(fullName);
  {
    std::ofstream file;
    if (!temporary.empty())
    {
      file.open(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    }
    file << out.str();
    // Closing flushes the buffered text, so a full disk may show up only now. The stream state is
    // therefore tested after the close, not before it.
    file.close();
    if (temporary.empty() || file.fail())
    {
      this->UserMessages->AddError("Cannot write color file " + fullName + WriteFailureEnding(fullName));
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
  }
  // Reached only once the temporary file is completely written and closed.
  if (!tarnel::ReplaceFile(temporary, fullName))
  {
    this->UserMessages->AddError("Cannot replace color file " + fullName + ".");
    return 0;
  }
  return 1;
}
