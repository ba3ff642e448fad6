/*
 * Reads and writes a table node as delimited text, with the column properties in a second text
 * file, the schema. Reading feeds the file in pieces to a splitter, which hands finished cells and
 * row ends to a receiver that stores them and may stop the run. Once the whole text is in, the
 * schema gives a column its type, or else its cells do, and the node receives schema and table
 * together at the end. Writing goes through QuoteCell, so that the splitter finds the same cells
 * again. An error while loading or saving a node goes to UserMessages and makes the call return 0.
 */
#include "vtkKSDLTableStorageNode.h"

#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTableNode.h"

#include <tarnelFileReplacement.h>

#include <vtkAbstractArray.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <unordered_map>
#include <unordered_set>

vtkKSDLNodeNewMacro(vtkKSDLTableStorageNode);

namespace
{
// Reading and writing both take the delimiter from here, so a file is split with the character it
// was written with. Only .tsv and .txt mean a tab; every other ending, or none, means a comma. A
// schema file is judged by its own name, not by that of its table.
char DelimiterFor(const std::string& fileName)
{
  std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName);
  return (extension == ".tsv" || extension == ".txt") ? '\t' : ',';
}

bool IsNumber(const std::string& text)
{
  // strtod stops at once on an empty text and leaves end on the closing zero, which the test below
  // would take for a number.
  if (text.empty())
  {
    return false;
  }
  char* end = nullptr;
  strtod(text.c_str(), &end);
  // The whole text must be used up: "1.5" and "1e3" are numbers, "1.5 mm" is not, because end
  // stops at the space. A lone space is not one either, since strtod then converts nothing and end
  // stays at the start.
  return end && *end == '\0';
}

/// Splits delimited text into cells and rows as it comes, piece by piece.
/// Cells are separated by the delimiter and rows by a line feed, a carriage
/// return or both; a cell that starts with a double quote runs to the next
/// lone one ("" inside stands for one quote) and may hold delimiters and
/// line breaks. A UTF-8 byte order mark at the start of the first piece is
/// not part of the first cell.
class DelimitedTextSplitter
{
public:
  /// Told of every cell and every end of a row; false from either stops
  /// the splitting.
  struct Receiver
  {
    virtual ~Receiver() = default;
    // The text is the splitter's own buffer, emptied right after the call, so a receiver that
    // wants to keep it must copy it.
    virtual bool Cell(const std::string& cell) = 0;
    virtual bool EndRow() = 0;
  };

  // The receiver is held by reference and must outlive the splitter.
  DelimitedTextSplitter(char delimiter, Receiver& receiver)
    : Delimiter(delimiter)
    , Out(receiver)
  {
  }

  /// Cells longer than \a bytes stop the splitting (CellTooLarge()).
  void SetMaximumCellSize(size_t bytes) { this->MaximumCell = bytes; }
  bool CellTooLarge() const { return this->TooLarge; }

  /// The next piece of the text; false when the receiver stopped or a cell
  /// is too large.
  bool Feed(const char* data, size_t size)
  {
    // All state between characters is in members, so a piece may end anywhere: inside a quoted
    // cell, between two quotes, or between a carriage return and its line feed.
    size_t i = 0;
    if (this->First)
    {
      // Cleared whether or not a mark is found: the same three bytes later in the text are cell
      // content. The mark is recognised only when the first piece holds all three of its bytes.
      this->First = false;
      if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
      {
        i = 3;
      }
    }
    for (; i < size; ++i)
    {
      const char c = data[i];
      // Remembers for this one character whether a carriage return came just before it; the member
      // is reset at once, so that only a directly following line feed is dropped.
      const bool lineFeedAfterReturn = this->AfterReturn && c == '\n';
      this->AfterReturn = false;
      // A quote inside a quoted part can be judged only by the character after it, which may come
      // with the next piece. With "a""b" the second quote is held back, the third makes it one
      // quote in the text, and the last one closes the cell, which gives a"b.
      if (this->QuoteInQuoted)
      {
        this->QuoteInQuoted = false;
        if (c == '"')
        {
          this->Text += '"';
          continue;
        }
        // There is no continue here: the character after the closing quote still has to be handled
        // below as a delimiter, a line break or plain text. So "a"b becomes the cell ab.
        this->Quoted = false; // the quote closed the quoted part
      }
      else if (this->Quoted)
      {
        // Inside quotes, delimiters and line breaks are plain text, which is why this branch ends
        // before the code that looks for them.
        if (c == '"')
        {
          this->QuoteInQuoted = true;
        }
        else
        {
          this->Text += c;
        }
        continue;
      }
      if (lineFeedAfterReturn)
      {
        // The carriage return has already ended the row. Without this, "a\r\nb" would give an
        // empty row between a and b.
        continue;
      }
      // A quote opens a quoted part only as the first character of a cell; in 5" pipe it is kept
      // as text.
      if (c == '"' && !this->CellStarted)
      {
        this->Quoted = true;
        // Set for the opening quote as well, so that a quoted empty cell at the very end of the
        // text still counts as a cell in Finish.
        this->CellStarted = true;
      }
      else if (c == this->Delimiter)
      {
        if (!this->EndCell())
        {
          return false;
        }
      }
      else if (c == '\n' || c == '\r')
      {
        this->AfterReturn = c == '\r';
        // The cell is handed over before the row end, so a receiver has at least one cell in every
        // row: an empty line is a row with one empty cell.
        if (!this->EndCell() || !this->Out.EndRow())
        {
          return false;
        }
        // EndCell has just set this flag. Left on, it would make Finish add a row after a text
        // that ends with a line break.
        this->RowStarted = false;
      }
      else
      {
        this->Text += c;
        this->CellStarted = true;
      }
    }
    // A cell still open at the end of a piece is measured here, so an unclosed quote cannot gather
    // the whole file in memory: the text outgrows the limit by one piece at most.
    return !this->TooLargeCell();
  }

  /// The end of the text: the last row, when it does not end with a line
  /// break. False on a quoted cell left open (\a why says so) or when the
  /// receiver stopped.
  bool Finish(std::string& why)
  {
    // When the text ends right after a quote, no further character can make it a doubled one, so
    // it was the closing quote.
    if (this->QuoteInQuoted)
    {
      this->QuoteInQuoted = false;
      this->Quoted = false;
    }
    if (this->Quoted)
    {
      why = "a quoted cell is not closed";
      return false;
    }
    // Either flag means an unfinished row. "a,b" stops with CellStarted set; "a," stops with only
    // RowStarted set and gets its empty second cell here; "a,b\n" has neither, so no row is added.
    if (this->CellStarted || this->RowStarted)
    {
      return this->EndCell() && this->Out.EndRow();
    }
    return true;
  }

private:
  bool TooLargeCell()
  {
    // Once set the flag stays set, so the caller can still ask for the reason after the splitting
    // has stopped. A cell of exactly the maximum size is accepted.
    this->TooLarge = this->TooLarge || this->Text.size() > this->MaximumCell;
    return this->TooLarge;
  }
  bool EndCell()
  {
    if (this->TooLargeCell())
    {
      return false;
    }
    const bool ok = this->Out.Cell(this->Text);
    // The receiver has taken its copy by now. The three resets prepare the next cell, while
    // RowStarted records that this row already has one.
    this->Text.clear();
    this->CellStarted = false;
    this->RowStarted = true;
    return ok;
  }

  const char Delimiter;
  Receiver& Out;
  std::string Text;
  size_t MaximumCell = std::string::npos;
  bool TooLarge = false;
  bool First = true;
  bool Quoted = false;
  bool QuoteInQuoted = false; // a quote met in a quoted part: its end, or the first of ""
  bool CellStarted = false;
  bool RowStarted = false;
  bool AfterReturn = false;
};

/// Keeps the cells as rows of texts.
struct RowsReceiver : DelimitedTextSplitter::Receiver
{
  std::vector<std::vector<std::string>>& Rows;
  std::vector<std::string> Row;
  long long Cells = 0;
  long long MaximumCells = -1; // -1: no bound
  explicit RowsReceiver(std::vector<std::vector<std::string>>& rows)
    : Rows(rows)
  {
  }
  bool Cell(const std::string& cell) override
  {
    this->Row.push_back(cell);
    // Cells are counted only when a bound is set. The cell that exceeds it is already stored, so a
    // caller has to drop the rows after a stop, as ReadRows does.
    return this->MaximumCells < 0 || ++this->Cells <= this->MaximumCells;
  }
  bool EndRow() override
  {
    this->Rows.push_back(std::move(this->Row));
    // A vector that was moved from may hold anything; clearing it gives the next row a known empty
    // start.
    this->Row.clear();
    return true;
  }
};

/// Keeps the cells of a table file column by column: the header row's as
/// names, every other row's under them (rows short of cells filled up with
/// empty ones), within the cell bound.
struct TableReceiver : DelimitedTextSplitter::Receiver
{
  // The header fixes the number of columns. From the end of the first row on, Columns has one
  // entry per header cell, and after every accepted row each entry holds Rows cells.
  std::vector<std::string> Header;
  std::vector<vtkKSDLTableStorageNode::CellTexts> Columns;
  bool HeaderDone = false;
  size_t CellsInRow = 0;
  size_t Rows = 0; // data rows
  long long Cells = 0;
  std::string Problem;

  // Adds to the running total, which covers header cells, data cells and the empty cells that fill
  // up short rows. Without the last, a wide header followed by many nearly empty lines could grow
  // far beyond what the file itself holds.
  bool Count(long long cells)
  {
    this->Cells += cells;
    if (this->Cells > vtkKSDLTableStorageNode::MaximumNumberOfCells)
    {
      this->Problem = "is too large to read: it holds more than " +
                      std::to_string(vtkKSDLTableStorageNode::MaximumNumberOfCells) + " cells";
      return false;
    }
    return true;
  }
  bool Cell(const std::string& cell) override
  {
    if (!this->Count(1))
    {
      return false;
    }
    if (!this->HeaderDone)
    {
      if (static_cast<long long>(this->Header.size()) >= vtkKSDLTableStorageNode::MaximumNumberOfColumns)
      {
        this->Problem = "is too large to read: it has more than " +
                        std::to_string(vtkKSDLTableStorageNode::MaximumNumberOfColumns) + " columns";
        return false;
      }
      this->Header.push_back(cell);
    }
    else if (this->CellsInRow < this->Columns.size())
    {
      this->Columns[this->CellsInRow].Append(cell);
    }
    ++this->CellsInRow;
    return true;
  }
  bool EndRow() override
  {
    const size_t cells = this->CellsInRow;
    this->CellsInRow = 0;
    if (!this->HeaderDone)
    {
      // The first row only fixes the width. It is not counted in Rows, which is the number of data
      // rows.
      this->HeaderDone = true;
      this->Columns.resize(this->Header.size());
      return true;
    }
    if (cells > this->Columns.size())
    {
      // Rows counts the finished data rows, so 2 is added for the header and for the row at hand:
      // a fault in the second data row comes with Rows at 1 and is reported as row 3. A quoted
      // cell with line breaks makes this differ from the line number in an editor.
      this->Problem = "cannot be read: row " + std::to_string(this->Rows + 2) + " has more cells (" +
                      std::to_string(cells) + ") than the header (" + std::to_string(this->Columns.size()) + ")";
      return false;
    }
    // Filled-up cells are charged before they are made. With a header of 5 and a row of 2 cells, 3
    // more are counted and columns 2 to 4 get an empty text, which keeps the columns equally long.
    if (!this->Count(static_cast<long long>(this->Columns.size() - cells)))
    {
      return false;
    }
    static const std::string empty;
    for (size_t c = cells; c < this->Columns.size(); ++c)
    {
      this->Columns[c].Append(empty);
    }
    ++this->Rows;
    return true;
  }
};

/// Feeds the file \a fileName to \a splitter in pieces. False with \a problem
/// set (what is wrong with the file, as in "The file ... cannot be read")
/// when the file cannot be read or holds a zero byte; false with \a problem
/// empty when the receiver stopped.
bool SplitFile(const std::string& fileName, DelimitedTextSplitter& splitter, std::string& problem,
  bool* lastLineEnded = nullptr)
{
  if (lastLineEnded)
  {
    *lastLineEnded = true;
  }
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    problem = "cannot be opened";
    return false;
  }
  std::vector<char> piece(1 << 20);
  while (file)
  {
    // The last read usually comes up short and sets the failure state, yet its bytes are valid;
    // gcount tells how many there are, and the loop ends after they have been fed.
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const size_t got = static_cast<size_t>(file.gcount());
    if (got == 0)
    {
      break;
    }
    // Checked before the piece is split, so that a binary file is refused with a clear message
    // instead of being cut into meaningless cells.
    if (std::memchr(piece.data(), '\0', got))
    {
      problem = "is not a text table (it holds zero bytes)";
      return false;
    }
    if (!splitter.Feed(piece.data(), got))
    {
      return false;
    }
    if (lastLineEnded)
    {
      *lastLineEnded = piece[got - 1] == '\n';
    }
  }
  // Reaching the end of the file also sets the fail state, so only bad() tells a real read error
  // from a normal end.
  if (file.bad())
  {
    problem = "cannot be read";
    return false;
  }
  return true;
}

/// Text of \a rows as a delimited text file.
std::string RowsText(const std::vector<std::vector<std::string>>& rows, char delimiter)
{
  std::string text;
  for (const std::vector<std::string>& row : rows)
  {
    for (size_t c = 0; c < row.size(); ++c)
    {
      if (c)
      {
        text += delimiter;
      }
      text += vtkKSDLTableStorageNode::QuoteCell(row[c], delimiter);
    }
    text += '\n';
  }
  return text;
}
/// The value of a column's property in the schema: the row of the column's
/// name, else of its header text; empty without one.
std::string SchemaValue(const std::vector<std::vector<std::string>>& schemaRows,
  const std::unordered_map<std::string, size_t>& schemaRowOf, const std::string& column, const std::string& header,
  const char* property)
{
  // The unique name is tried first, then the text in the file's header. If a second column "a" was
  // renamed "a_1" and the schema has no row "a_1", the column takes the properties of the row "a".
  auto row = schemaRowOf.find(column);
  if (row == schemaRowOf.end())
  {
    row = schemaRowOf.find(header);
  }
  if (row == schemaRowOf.end())
  {
    return std::string();
  }
  const std::vector<std::string>& properties = schemaRows.front();
  const std::vector<std::string>& values = schemaRows[row->second];
  // Row 0 of the schema holds the property names. A row may be shorter than that; a property
  // beyond its end counts as empty. The first property of a name wins.
  for (size_t p = 0; p < properties.size() && p < values.size(); ++p)
  {
    if (properties[p] == property)
    {
      return values[p];
    }
  }
  return std::string();
}

/// The count of the header's column names that were made unique, and the
/// first five of them with their new names.
std::string RenamedColumns(const std::vector<std::string>& header, const std::vector<std::string>& names)
{
  // Expects at least one changed name, as its caller makes sure. The header a, a gives: 1 empty or
  // repeated column names: they are made unique (column 2 "a" is "a_1").
  std::string renamed;
  int listed = 0;
  int count = 0;
  for (size_t c = 0; c < names.size(); ++c)
  {
    if (names[c] != header[c])
    {
      ++count;
      if (listed < 5)
      {
        renamed += (listed++ ? ", " : " (") + std::string("column ") + std::to_string(c + 1) + " \"" + header[c] +
                   "\" is \"" + names[c] + "\"";
      }
    }
  }
  renamed += count > listed ? ", ...)" : ")";
  return std::to_string(count) + " empty or repeated column names: they are made unique" + renamed;
}

/// The array of a column's cells in the value type given; a cell that is no
/// number takes nullNumber in a numeric array.
vtkSmartPointer<vtkAbstractArray> ColumnArray(const vtkKSDLTableStorageNode::CellTexts& column, int type,
  const std::string& name, vtkIdType rowCount, double nullNumber)
{
  // CreateArray hands over a reference that the caller owns; Take adopts it without adding
  // another, so the array does not leak.
  vtkSmartPointer<vtkAbstractArray> array =
    vtkSmartPointer<vtkAbstractArray>::Take(vtkAbstractArray::CreateArray(type));
  array->SetName(name.c_str());
  array->SetNumberOfTuples(rowCount);
  // The two casts pick the direct setters for texts and doubles once per column; other types go
  // through a variant for each cell. The column must hold at least rowCount cells.
  vtkDoubleArray* doubles = vtkDoubleArray::SafeDownCast(array);
  vtkStringArray* strings = vtkStringArray::SafeDownCast(array);
  std::string text;
  for (vtkIdType r = 0; r < rowCount; ++r)
  {
    column.Get(static_cast<size_t>(r), text);
    if (strings)
    {
      strings->SetValue(r, text);
    }
    else if (array->IsNumeric())
    {
      // An empty cell is no number either, so in a numeric column it takes the null value too.
      const double number = IsNumber(text) ? strtod(text.c_str(), nullptr) : nullNumber;
      if (doubles)
      {
        doubles->SetValue(r, number);
      }
      else
      {
        array->SetVariantValue(r, vtkVariant(number));
      }
    }
    else
    {
      array->SetVariantValue(r, vtkVariant(text));
    }
  }
  return array;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTableStorageNode::vtkKSDLTableStorageNode()
{
  this->DefaultWriteFileExtension = "tsv";
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLTableStorageNode::~vtkKSDLTableStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Stored relative to the scene's root when there is a scene, which GetSchemaFileToRead undoes.
  // An empty name is left out and goes on meaning the name derived from the table file.
  if (!this->SchemaFileName.empty())
  {
    vtkKSDLScene* scene = this->GetScene();
    WriteXMLAttribute(of, "schemaFileName",
      scene ? scene->GetPathRelativeToRoot(this->SchemaFileName) : this->SchemaFileName);
  }
  WriteXMLAttribute(of, "writeSchema", std::to_string(this->WriteSchema));
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes are name and value pairs ended by a null pointer; a name without a value ends
  // the loop as well.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "schemaFileName"))
    {
      this->SetSchemaFileName(a[1]);
    }
    else if (!strcmp(a[0], "writeSchema"))
    {
      this->SetWriteSchema(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTableStorageNode* node = vtkKSDLTableStorageNode::SafeDownCast(anode);
  if (node)
  {
    this->SetSchemaFileName(node->GetSchemaFileName());
    this->SetWriteSchema(node->WriteSchema);
    this->SetReadSchema(node->ReadSchema);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::SetSchemaFileName(const char* fileName)
{
  // Null and "" mean the same: no schema name of its own. The node is marked modified only when
  // the name really changes.
  std::string value = fileName ? fileName : "";
  if (value != this->SchemaFileName)
  {
    this->SchemaFileName = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLTableNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return this->CanReadInReferenceNode(refNode);
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::InitializeSupportedReadFileTypes()
{
  // These endings are the ones DelimiterFor knows how to treat: tab for .tsv and .txt, comma for
  // .csv. The list for writing below must stay in step with them.
  this->SupportedReadFileTypes->InsertNextValue("Tab-separated values (.tsv)");
  this->SupportedReadFileTypes->InsertNextValue("Comma-separated values (.csv)");
  this->SupportedReadFileTypes->InsertNextValue("Text file (.txt)");
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Tab-separated values (.tsv)");
  this->SupportedWriteFileTypes->InsertNextValue("Comma-separated values (.csv)");
  this->SupportedWriteFileTypes->InsertNextValue("Text file (.txt)");
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::GetSchemaFileToRead(const std::string& tableFileName)
{
  // A name set on the node wins and is resolved against the scene's root; without a scene it is
  // used as it stands. Otherwise the name follows from that of the table.
  if (this->SchemaFileName.empty())
  {
    return GetSchemaFileNameFor(tableFileName);
  }
  return this->GetScene() ? this->GetScene()->GetAbsolutePathFromRoot(this->SchemaFileName) : this->SchemaFileName;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLTableStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  if (!files.empty())
  {
    const std::string schema = this->GetSchemaFileToRead(files.front());
    // The schema is optional, so it is listed only when it exists as a file and not as a
    // directory.
    if (vtksys::SystemTools::FileExists(schema, true))
    {
      files.push_back(schema);
    }
  }
  return files;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::GetSchemaFileNameFor(const std::string& tableFileName)
{
  std::string extension = GetLowercaseExtensionFromFileName(tableFileName);
  // Only the length of the lowercase extension is used, so the spelling in the name is kept:
  // "A.TSV" becomes "A.schema.TSV".
  return tableFileName.substr(0, tableFileName.size() - extension.size()) + ".schema" +
         tableFileName.substr(tableFileName.size() - extension.size());
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::ParseDelimitedText(const std::string& text, char delimiter,
  std::vector<std::vector<std::string>>& rows, std::string& why)
{
  rows.clear();
  RowsReceiver receiver(rows);
  DelimitedTextSplitter splitter(delimiter, receiver);
  // The result can be ignored: neither a cell size nor a number of cells is bounded here, so Feed
  // cannot stop. Only a quote left open makes this fail, and Finish reports that.
  splitter.Feed(text.data(), text.size());
  return splitter.Finish(why);
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::CellTexts::Append(const char* text, size_t size)
{
  // A cell is known only by where it ends in the column's running text; it begins where the one
  // before it ended. An empty cell adds an end but no bytes. Positions have 32 bits, so the text
  // of one column must stay below 4 GiB.
  size_t at = this->Bytes();
  while (size > 0)
  {
    if (this->Blocks.empty() || this->Blocks.back().size() == this->Blocks.back().capacity())
    {
      // Blocks grow with the column, up to a megabyte: a column of a few
      // short cells takes little more than its text, a long one a megabyte
      // more at the most.
      const size_t capacity = std::min<size_t>(std::max<size_t>(at, 256), 1 << 20);
      this->Blocks.emplace_back();
      this->Blocks.back().reserve(capacity);
      this->BlockStarts.push_back(static_cast<uint32_t>(at));
    }
    std::string& block = this->Blocks.back();
    // Never more than the block's free space, so a block is not reallocated and a long cell goes
    // on in the next one. With 250 bytes in a block of 256, a cell of 10 bytes puts 6 here and 4
    // in a new block that starts at 256.
    const size_t piece = std::min(size, block.capacity() - block.size());
    block.append(text, piece);
    text += piece;
    size -= piece;
    at += piece;
  }
  this->Ends.push_back(static_cast<uint32_t>(at));
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::CellTexts::Get(size_t i, std::string& text) const
{
  size_t begin = i == 0 ? 0 : this->Ends[i - 1];
  const size_t end = this->Ends[i];
  text.clear();
  if (begin == end)
  {
    return;
  }
  text.reserve(end - begin);
  // The block wanted is the last one that starts at or before begin: upper_bound finds the first
  // that starts after it, and one is taken off. For begin 250 and starts 0 and 256 it points at
  // index 1, so reading starts in block 0.
  size_t block = static_cast<size_t>(
    std::upper_bound(this->BlockStarts.begin(), this->BlockStarts.end(), static_cast<uint32_t>(begin)) -
    this->BlockStarts.begin() - 1);
  while (begin < end)
  {
    const std::string& from = this->Blocks[block];
    const size_t offset = begin - this->BlockStarts[block];
    const size_t piece = std::min(end - begin, from.size() - offset);
    text.append(from, offset, piece);
    begin += piece;
    ++block;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTableStorageNode::CellTexts::Release()
{
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<std::string>().swap(this->Blocks);
  std::vector<uint32_t>().swap(this->BlockStarts);
  std::vector<uint32_t>().swap(this->Ends);
}

//----------------------------------------------------------------------------
int vtkKSDLTableStorageNode::MakeColumnNamesUnique(std::vector<std::string>& names)
{
  // All names in the file are known from the start, so a made-up name cannot take one that a later
  // column has. From a, a, a_1 the second column becomes a_2, because a_1 is given, and the third
  // keeps its name.
  std::unordered_set<std::string> given(names.begin(), names.end());
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, int> lastSuffix;
  int changed = 0;
  for (size_t c = 0; c < names.size(); ++c)
  {
    std::string& name = names[c];
    if (!name.empty() && taken.insert(name).second)
    {
      continue;
    }
    // An empty name: "Column N", unless the file names another column so.
    const std::string base = name.empty() ? "Column " + std::to_string(c + 1) : name;
    std::string candidate = base;
    // A repeated name always needs a suffix; an empty one only when its "Column N" is in use, as
    // in "Column 1_1".
    if (!name.empty() || given.count(candidate) || taken.count(candidate))
    {
      // The last suffix tried is kept for each base, so many columns of one name do not start
      // counting from 1 again each time.
      int& suffix = lastSuffix[base];
      do
      {
        candidate = base + "_" + std::to_string(++suffix);
      } while (given.count(candidate) || taken.count(candidate));
    }
    name = candidate;
    taken.insert(name);
    ++changed;
  }
  return changed;
}

//----------------------------------------------------------------------------
std::string vtkKSDLTableStorageNode::QuoteCell(const std::string& cell, char delimiter)
{
  // Quotes are needed for what the splitter would otherwise take as structure. Cells with a space
  // at either end are quoted too, although the splitter itself would keep the space.
  if (cell.find_first_of(std::string(1, delimiter) + "\"\r\n") == std::string::npos &&
      (cell.empty() || (cell.front() != ' ' && cell.back() != ' ')))
  {
    return cell;
  }
  std::string quoted = "\"";
  for (char c : cell)
  {
    quoted += c;
    if (c == '"')
    {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::ReadRows(const std::string& fileName, std::vector<std::vector<std::string>>& rows)
{
  // Used for the schema file. The rows are complete on success and empty after a failure, never
  // partly filled.
  rows.clear();
  if (static_cast<long long>(vtksys::SystemTools::FileLength(fileName)) > MaximumFileSize)
  {
    this->UserMessages->AddError("The table file " + fileName + " is too large to read.");
    return false;
  }
  RowsReceiver receiver(rows);
  receiver.MaximumCells = MaximumNumberOfCells;
  DelimitedTextSplitter splitter(DelimiterFor(fileName), receiver);
  splitter.SetMaximumCellSize(static_cast<size_t>(MaximumCellSize));
  std::string problem;
  std::string why;
  if (!SplitFile(fileName, splitter, problem) || !splitter.Finish(why))
  {
    rows.clear();
    if (problem.empty())
    {
      // The reasons are tried in order: a problem with the file itself, an open quote, a cell over
      // the size limit. The receiver refuses for one cause only, so what remains is the number of
      // cells.
      problem = !why.empty() ? "is damaged: " + why
                : splitter.CellTooLarge()
                  ? "is too large to read: a cell holds more than " + std::to_string(MaximumCellSize) + " bytes"
                  : "is too large to read: it holds more than " + std::to_string(MaximumNumberOfCells) + " cells";
    }
    this->UserMessages->AddError("The file " + fileName + " " + problem + ".");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTableStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  if (static_cast<long long>(vtksys::SystemTools::FileLength(fullName)) > MaximumFileSize)
  {
    this->UserMessages->AddError("The table file " + fullName + " is too large to read.");
    return 0;
  }
  // The cells are kept column by column while the file is read, each column
  // made into its array and released in turn: no cell is held twice.
  TableReceiver cells;
  bool lastLineEnded = true;
  {
    DelimitedTextSplitter splitter(DelimiterFor(fullName), cells);
    splitter.SetMaximumCellSize(static_cast<size_t>(MaximumCellSize));
    std::string problem;
    std::string why;
    // Finish runs only after a complete file; it may still fail on the last cell, which is handed
    // over there when the file has no final line end.
    if (!SplitFile(fullName, splitter, problem, &lastLineEnded) || !splitter.Finish(why))
    {
      if (problem.empty())
      {
        problem = !why.empty() ? "is damaged: " + why
                  : splitter.CellTooLarge()
                    ? "is too large to read: a cell holds more than " + std::to_string(MaximumCellSize) + " bytes"
                    : cells.Problem;
      }
      this->UserMessages->AddError("The table file " + fullName + " " + problem + ".");
      return 0;
    }
  }
  // True for an empty file, or one that holds nothing but the byte order mark: no row ever ended.
  if (!cells.HeaderDone)
  {
    this->UserMessages->AddError("The table file " + fullName + " has no header row.");
    return 0;
  }
  if (!lastLineEnded)
  {
    // The file states no number of rows: a last row without its line end
    // may be one cut short, or one written so.
    this->UserMessages->AddWarning(
      "The table file " + fullName + " ends inside a row (its last line has no line end): it may be cut short.");
  }

  // Schema (optional): the column properties, one row per column.
  const std::string schemaName = this->GetSchemaFileToRead(fullName);
  vtkNew<vtkTable> schema;
  std::unordered_map<std::string, size_t> schemaRowOf;
  std::vector<std::vector<std::string>> schemaRows;
  // No schema file is no error: the column types are then found from the cells. One that exists
  // but cannot be used fails the whole read, before the node is touched.
  if (this->ReadSchema && vtksys::SystemTools::FileExists(schemaName, true))
  {
    if (!this->ReadRows(schemaName, schemaRows))
    {
      return 0;
    }
    if (schemaRows.empty() || schemaRows.front().empty() || schemaRows.front().front() != "columnName")
    {
      this->UserMessages->AddError("The schema file " + schemaName + " does not start with a columnName column.");
      return 0;
    }
    std::vector<vtkSmartPointer<vtkAbstractArray>> properties;
    for (size_t c = 0; c < schemaRows.front().size(); ++c)
    {
      vtkNew<vtkStringArray> column;
      column->SetName(schemaRows.front()[c].c_str());
      column->SetNumberOfValues(static_cast<vtkIdType>(schemaRows.size() - 1));
      for (size_t r = 1; r < schemaRows.size(); ++r)
      {
        column->SetValue(static_cast<vtkIdType>(r - 1), c < schemaRows[r].size() ? schemaRows[r][c] : std::string());
      }
      properties.emplace_back(column.GetPointer());
    }
    std::vector<std::string> propertyNames = schemaRows.front();
    // AppendColumns needs names that differ, so a second "type" becomes "type_1" in the schema
    // table. The lookup by SchemaValue still uses the names as read and finds the first "type".
    if (MakeColumnNamesUnique(propertyNames) > 0)
    {
      this->UserMessages->AddWarning("The schema file " + schemaName + " names a property twice: the first is used.");
      for (size_t c = 0; c < properties.size(); ++c)
      {
        properties[c]->SetName(propertyNames[c].c_str());
      }
    }
    vtkKSDLTableNode::AppendColumns(schema, properties);
    // Going from the last row to the first lets an earlier row overwrite a later one of the same
    // name. Row 0 holds the property names and is left out, which also ends the loop before the
    // unsigned index could wrap.
    for (size_t r = schemaRows.size() - 1; r >= 1; --r)
    {
      // the first row of a column name counts
      schemaRowOf[schemaRows[r].empty() ? std::string() : schemaRows[r][0]] = r;
    }
  }
  auto schemaValue = [&](const std::string& column, const std::string& header, const char* property) {
    return SchemaValue(schemaRows, schemaRowOf, column, header, property);
  };

  // Every column keeps its cells, under a name of its own.
  std::vector<std::string> names = cells.Header;
  if (MakeColumnNamesUnique(names) > 0)
  {
    this->UserMessages->AddWarning("The table file " + fullName + " has " + RenamedColumns(cells.Header, names) + ".");
  }

  const vtkIdType rowCount = static_cast<vtkIdType>(cells.Rows);
  std::vector<vtkSmartPointer<vtkAbstractArray>> columns;
  columns.reserve(cells.Columns.size());
  std::string text;
  for (size_t c = 0; c < cells.Columns.size(); ++c)
  {
    CellTexts& column = cells.Columns[c];
    std::string typeName = schemaValue(names[c], cells.Header[c], "type");
    int type = typeName.empty() ? VTK_VOID : vtkKSDLTableNode::GetValueTypeFromString(typeName);
    // A type name that is not known costs only the type, not the column: the cells are kept as
    // text.
    if (!typeName.empty() && type == VTK_VOID)
    {
      this->UserMessages->AddWarning("Unknown type \"" + typeName + "\" of column " + names[c] + ": read as text.");
      type = VTK_STRING;
    }
    if (type == VTK_VOID)
    {
      // Without a stated type, a column is numeric only if it has rows and every cell is a number.
      // "1", "2.5" gives doubles; "1", "" gives text, since an empty cell is no number. With
      // "double" in the schema, the empty cell takes the null value instead.
      bool numeric = rowCount > 0;
      for (size_t r = 0; numeric && r < column.Size(); ++r)
      {
        column.Get(r, text);
        numeric = IsNumber(text);
      }
      type = numeric ? VTK_DOUBLE : VTK_STRING;
    }
    const std::string nullValue = schemaValue(names[c], cells.Header[c], "nullValue");
    // The null value is 0 when the schema has none or when its text does not begin with a number.
    const double nullNumber = strtod(nullValue.empty() ? "0" : nullValue.c_str(), nullptr);
    vtkSmartPointer<vtkAbstractArray> array = ColumnArray(column, type, names[c], rowCount, nullNumber);
    // Nothing reads the cells after this. Freeing them column by column keeps the texts and the
    // finished arrays from being in memory in full at the same time.
    column.Release();
    columns.push_back(array);
  }
  vtkNew<vtkTable> table;
  vtkKSDLTableNode::AppendColumns(table, columns);
  // Every failure has returned before this point, so a read that fails leaves the node with its
  // former table and schema.
  int wasModifying = tableNode->StartModify();
  tableNode->SetAndObserveSchema(schema);
  tableNode->SetAndObserveTable(table);
  tableNode->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLTableStorageNode::WriteText(const std::string& fileName, const std::string& text)
{
  std::string why;
  if (!tarnel::WriteFileReplacing(fileName, text, &why))
  {
    this->UserMessages->AddError("Failed to write the table: " + why + ".");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTableStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  vtkTable* table = tableNode->GetTable();
  const char delimiter = DelimiterFor(fullName);
  const int columns = tableNode->GetNumberOfColumns();
  std::string text;
  for (int c = 0; c < columns; ++c)
  {
    // Checked for all columns while the header line is built, before a file is written, so a
    // refused table leaves an existing file as it was.
    if (tableNode->GetColumn(c)->GetNumberOfComponents() != 1)
    {
      this->UserMessages->AddError("Column " + tableNode->GetColumnName(c) +
                                   " has several components per row: such tables cannot be written as text.");
      return 0;
    }
    text += (c ? std::string(1, delimiter) : std::string()) + QuoteCell(tableNode->GetColumnName(c), delimiter);
  }
  text += '\n';
  for (vtkIdType r = 0; r < table->GetNumberOfRows(); ++r)
  {
    for (int c = 0; c < columns; ++c)
    {
      vtkAbstractArray* column = tableNode->GetColumn(c);
      const vtkVariant value = column->GetVariantValue(r);
      if (c)
      {
        text += delimiter;
      }
      // Floating point values go through DoubleToString and not the variant's own text; other
      // types use the variant's.
      if (column->GetDataType() == VTK_DOUBLE || column->GetDataType() == VTK_FLOAT)
      {
        text += QuoteCell(vtkKSDLNode::DoubleToString(value.ToDouble()), delimiter);
      }
      else
      {
        text += QuoteCell(value.ToString(), delimiter);
      }
    }
    text += '\n';
  }
  if (!this->WriteText(fullName, text))
  {
    return 0;
  }
  // Gives the table's text back before the schema is built; for a large table this is the biggest
  // block held here.
  std::string().swap(text);
  if (!this->WriteSchema)
  {
    return 1;
  }
  // Schema: the column types and every property of the columns.
  std::vector<std::string> properties = { "columnName", "type" };
  vtkNew<vtkStringArray> names;
  tableNode->GetAllColumnPropertyNames(names);
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    // "type" already has its fixed place as the second column; adding it again would make the
    // property appear twice in the file.
    if (names->GetValue(i) != "type")
    {
      properties.push_back(names->GetValue(i));
    }
  }
  std::vector<std::vector<std::string>> schemaRows;
  schemaRows.push_back(properties);
  std::vector<std::string> columnNames;
  for (int c = 0; c < tableNode->GetNumberOfColumns(); ++c)
  {
    columnNames.push_back(tableNode->GetColumnName(c));
  }
  // The row of defaults goes last, and only if it has a type or some property exists; it is read
  // back like any other schema row.
  if (!tableNode->GetColumnProperty(vtkKSDLTableNode::GetDefaultColumnName(), "type").empty() ||
      names->GetNumberOfValues() > 0)
  {
    columnNames.push_back(vtkKSDLTableNode::GetDefaultColumnName());
  }
  for (const std::string& columnName : columnNames)
  {
    std::vector<std::string> row;
    row.push_back(columnName);
    for (size_t p = 1; p < properties.size(); ++p)
    {
      row.push_back(tableNode->GetColumnProperty(columnName, properties[p]));
    }
    schemaRows.push_back(row);
  }
  std::string schemaName = this->SchemaFileName.empty() ? GetSchemaFileNameFor(fullName) : this->SchemaFileName;
  if (!this->WriteText(schemaName, RowsText(schemaRows, DelimiterFor(schemaName))))
  {
    // The table file has been written by now, so a 0 from here concerns the schema alone.
    return 0;
  }
  // Bundles and exports move the table file: the schema follows it by name.
  if (!this->SchemaFileName.empty() && schemaName != GetSchemaFileNameFor(fullName))
  {
    this->UserMessages->AddWarning("The schema was written to " + schemaName + ".");
  }
  return 1;
}
