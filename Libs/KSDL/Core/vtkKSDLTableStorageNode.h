#ifndef vtkKSDLTableStorageNode_h
#define vtkKSDLTableStorageNode_h

#include "vtkKSDLStorageNode.h"

#include <cstdint>
#include <string>
#include <vector>

class vtkTable;

/// \brief Reads and writes tables as comma- (.csv) or tab-separated (.tsv)
/// text, UTF-8, first row the column names.
///
/// Cells holding the separator, a double quote or a line break are quoted
/// ("..." with quotes doubled). The column properties go to an optional
/// schema file beside the table ("name.schema.csv" / "name.schema.tsv"):
/// one row per column, "columnName" first. Without a schema a column whose
/// cells are all numbers is read as "double", any other as "string".
class KSDLCORE_EXPORT vtkKSDLTableStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLTableStorageNode* New();
  vtkTypeMacro(vtkKSDLTableStorageNode, vtkKSDLStorageNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TableStorage"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTableStorageNode);

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "tsv"; }
  /// The table file and its schema file, when there is one.
  std::vector<std::string> GetFilesToRead() override;

  /// Schema file used with the table file (empty: "<name>.schema<ext>" beside it).
  const char* GetSchemaFileName() const { return this->SchemaFileName.c_str(); }
  void SetSchemaFileName(const char* fileName);
  /// Whether a schema file is written (default on).
  vtkGetMacro(WriteSchema, int);
  vtkSetMacro(WriteSchema, int);
  vtkBooleanMacro(WriteSchema, int);
  /// Whether a schema file is looked for when reading (default on; off reads
  /// the table alone, its column types guessed from the cells).
  vtkGetMacro(ReadSchema, int);
  vtkSetMacro(ReadSchema, int);
  vtkBooleanMacro(ReadSchema, int);
  /// The schema file that goes with \a tableFileName.
  static std::string GetSchemaFileNameFor(const std::string& tableFileName);

  /// Largest table file read (bytes), and the most text the cells of a table
  /// read from a database may hold.
  static constexpr long long MaximumFileSize = 1024LL * 1024 * 1024;
  /// Most cells a table read from a file may have (a delimited text file's
  /// header row counted, rows short of cells filled up), so that the memory
  /// a read takes is bounded whatever the file holds.
  static constexpr long long MaximumNumberOfCells = 10000000;
  /// Most columns a table read from a file may have (each column is an array
  /// of its own, which costs more than a cell).
  static constexpr long long MaximumNumberOfColumns = 1000000;
  /// Most text one cell may hold (bytes): more is no cell a table view can
  /// show.
  static constexpr long long MaximumCellSize = 64LL * 1024 * 1024;

  /// Splits delimited text into rows of cells. False with \a why on bad quoting.
  static bool ParseDelimitedText(const std::string& text, char delimiter, std::vector<std::vector<std::string>>& rows,
    std::string& why);
  /// \a names made unique for the columns of one table: an empty name
  /// becomes "Column N" (N the column's number, from 1), a name met before
  /// gets "_1", "_2"... appended (the first free one). Returns the number of
  /// names changed.
  static int MakeColumnNamesUnique(std::vector<std::string>& names);
  /// One cell as written (quoted when needed).
  static std::string QuoteCell(const std::string& cell, char delimiter);

#ifndef __VTK_WRAP__
  /// The texts of the cells of one column while a table is read: one after
  /// the other, in blocks that are never moved, so that a column growing
  /// never holds its texts twice (a growing string would be copied whole
  /// each time it grows). At most MaximumFileSize bytes in all.
  class KSDLCORE_EXPORT CellTexts
  {
  public:
    void Append(const char* text, size_t size);
    void Append(const std::string& text) { this->Append(text.data(), text.size()); }
    /// Number of cells.
    size_t Size() const { return this->Ends.size(); }
    /// All of their text (bytes).
    size_t Bytes() const { return this->Ends.empty() ? 0 : this->Ends.back(); }
    /// The text of cell \a i.
    void Get(size_t i, std::string& text) const;
    /// Frees the texts.
    void Release();

  private:
    std::vector<std::string> Blocks;
    std::vector<uint32_t> BlockStarts; // of each block, in the whole text
    std::vector<uint32_t> Ends;        // of each cell, in the whole text
  };
#endif

protected:
  vtkKSDLTableStorageNode();
  ~vtkKSDLTableStorageNode() override;

  /// The schema file a read of \a tableFileName opens when it exists.
  std::string GetSchemaFileToRead(const std::string& tableFileName);

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  /// Reads a (small) delimited text file, the schema, into rows of cells.
  bool ReadRows(const std::string& fileName, std::vector<std::vector<std::string>>& rows);
  /// Writes \a text as the file \a fileName, replacing the file only once
  /// all of it is written; the reason of a failure goes to the user messages.
  bool WriteText(const std::string& fileName, const std::string& text);

  std::string SchemaFileName;
  int WriteSchema = 1;
  int ReadSchema = 1;

private:
  vtkKSDLTableStorageNode(const vtkKSDLTableStorageNode&) = delete;
  void operator=(const vtkKSDLTableStorageNode&) = delete;
};

#endif
