#ifndef vtkTarnelTablesLogic_h
#define vtkTarnelTablesLogic_h

#include "vtkTarnelTablesModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>
#include <vector>

class vtkKSDLMessageCollection;
class vtkKSDLTableNode;
class vtkTable;

/// \brief Logic of the Tables module: reads delimited text tables (with
/// their schema file when there is one) and SQLite databases into table
/// nodes, and names the layout that shows a table.
class VTKTARNELTABLESMODULELOGIC_EXPORT vtkTarnelTablesLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelTablesLogic* New();
  vtkTypeMacro(vtkTarnelTablesLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Reads \a fileName into a new table node named \a name (the file's base
  /// name when empty; made unique in the scene) with its storage node.
  /// ".csv", ".tsv" and ".txt" files are read by the table storage node,
  /// with the schema file beside them when \a findSchema is set (else without
  /// one). ".db", ".db3", ".sqlite" and ".sqlite3" files are opened read-only
  /// and their first table (in the order the database lists them) is read;
  /// \a password is only checked for being accepted by the database library
  /// and is never kept. Returns the node, or null when the file cannot be
  /// read: nothing is then added to the scene and the reasons are in
  /// \a userMessages (when given).
  vtkKSDLTableNode* AddTable(const char* fileName, const char* name = nullptr, bool findSchema = true,
    const char* password = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);

  /// The names of the tables of an SQLite database file, in the order the
  /// database lists them (internal tables left out). False with a message in
  /// \a error when the file is no readable database.
  static bool GetDatabaseTableNames(const std::string& fileName, std::vector<std::string>& names, std::string& error);
  /// Reads the table \a tableName of an SQLite database file into \a table:
  /// integer columns as "int" (or "long long" when a value does not fit),
  /// real or mixed numeric columns as "double" (missing values NaN), any
  /// other as "string". The name is quoted as an identifier, never run. A
  /// table of more cells, more text in a cell or more text in all of them
  /// than a table file may hold (vtkKSDLTableStorageNode::MaximumNumberOfCells,
  /// MaximumCellSize, MaximumFileSize) is refused.
  static bool ReadDatabaseTable(const std::string& fileName, const std::string& tableName, vtkTable* table,
    std::string& error);
  /// The identifier \a name quoted for SQL (double quotes, inner ones doubled).
  static std::string QuoteIdentifier(const std::string& name);

  /// A layout that holds a table view: \a layout itself when it has one,
  /// else the four-up layout with a table view.
  static int GetLayoutWithTable(int layout);

protected:
  vtkTarnelTablesLogic();
  ~vtkTarnelTablesLogic() override;

  /// AddTable without its guard.
  vtkKSDLTableNode* ReadTable(const char* fileName, const char* name, bool findSchema, const char* password,
    vtkKSDLMessageCollection* userMessages);

private:
  vtkTarnelTablesLogic(const vtkTarnelTablesLogic&) = delete;
  void operator=(const vtkTarnelTablesLogic&) = delete;
};

#endif
