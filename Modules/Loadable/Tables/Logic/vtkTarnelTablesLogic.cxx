/*
 * Turns table files into table nodes of a scene. The extension decides the path: SQLite databases
 * are read here, all other files are left to the table storage node. AddTable wraps ReadTable to
 * turn exceptions into messages and a null result. For a database, ReadTable takes the first name
 * that GetDatabaseTableNames finds and has ReadDatabaseTable collect its cells, which ColumnArray
 * then makes into typed arrays. The scene is changed last, so a read that fails on the way leaves
 * it alone. Each of the two database calls opens its own connection and closes it on return, so
 * nothing is kept between them.
 */
#include "vtkTarnelTablesLogic.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableStorageNode.h>

#include <vtkCommand.h>
#include <vtkDoubleArray.h>
#include <vtkIntArray.h>
#include <vtkLongLongArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkTable.h>

#include <vtksys/SystemTools.hxx>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

vtkStandardNewMacro(vtkTarnelTablesLogic);

namespace
{
// The comparison is exact: the caller passes the extension in lower case and with its dot, as
// ReadTable does. "DB" or ".DB" would not match.
bool IsDatabaseExtension(const std::string& extension)
{
  return extension == ".db" || extension == ".db3" || extension == ".sqlite" || extension == ".sqlite3";
}

/// A database connection opened read-only: nothing in the file can be
/// changed, no extension can be loaded and the schema's own functions are
/// not trusted.
struct ReadOnlyDatabase
{
  // Null until Open is called. Open is meant to be called once per object, since a second call
  // would overwrite a handle that is still to be closed.
  sqlite3* Handle = nullptr;
  ~ReadOnlyDatabase()
  {
    if (this->Handle)
    {
      // The v2 form puts off the closing while statements are still alive, so an early return
      // needs no special order of clean-up.
      sqlite3_close_v2(this->Handle);
    }
  }
  bool Open(const std::string& fileName, std::string& error)
  {
    // The second argument asks for a plain file, so a directory is refused here too, with a
    // clearer message than SQLite's own.
    if (!vtksys::SystemTools::FileExists(fileName, true))
    {
      error = "The database file " + fileName + " does not exist.";
      return false;
    }
    // NOMUTEX leaves out SQLite's locking of the connection, so one connection must not be used by
    // two threads at once. Here each is local to one call.
    const int status =
      sqlite3_open_v2(fileName.c_str(), &this->Handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (status != SQLITE_OK)
    {
      // SQLite usually gives a handle even when opening fails, and the destructor then closes it.
      // Without a handle, as when memory runs out, only the status code can be put into words.
      error = "Cannot open the database " + fileName + ": " +
              (this->Handle ? sqlite3_errmsg(this->Handle) : sqlite3_errstr(status)) + ".";
      return false;
    }
    sqlite3_db_config(this->Handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    // The option is missing from older SQLite headers, hence the preprocessor test around it. The
    // same holds for the defensive option below.
    sqlite3_db_config(this->Handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
#ifdef SQLITE_DBCONFIG_DEFENSIVE
    sqlite3_db_config(this->Handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#endif
    return true;
  }
};

// Owns a prepared statement for the length of a function. Finalizing null does nothing, so a
// statement whose preparation failed needs no check. Declare it after the database, so that it is
// destroyed first.
struct Statement
{
  sqlite3_stmt* Handle = nullptr;
  ~Statement() { sqlite3_finalize(this->Handle); }
};

// The message is that of the connection's latest call, so use this right after the failing call,
// before another call on the same connection replaces it.
std::string ErrorOf(sqlite3* db, const std::string& what)
{
  return what + ": " + sqlite3_errmsg(db) + ".";
}
/// The cells of a column of a database table: each one's storage class and
/// text, and its number (an integer, or the bits of a real).
struct ColumnCells
{
  // The three containers grow together by one entry per row, so an index names the same row in all
  // of them.
  std::vector<unsigned char> Types;
  // Text, blob and null cells hold 0 here, which keeps the rows aligned but is not their value:
  // look at Types first.
  std::vector<long long> Numbers; // integers, or the bits of reals
  vtkKSDLTableStorageNode::CellTexts Texts;
};

/// The array of a column, of the type its cells call for: text when any
/// cell is text (or none holds a value), reals when any is a real or null
/// (null is NaN), else integers, 64-bit ones when they do not fit 32 bits.
vtkSmartPointer<vtkAbstractArray> ColumnArray(const ColumnCells& column)
{
  // One pass gathers what the column holds, a second one fills the array. Cells 1, 2.5 and null
  // give the reals 1.0, 2.5 and NaN; cells 1 and 'x' give the strings "1" and "x".
  bool anyReal = false, anyText = false, anyNull = false, anyValue = false, fitsInt = true;
  for (size_t r = 0; r < column.Types.size(); ++r)
  {
    switch (column.Types[r])
    {
      case SQLITE_INTEGER:
        anyValue = true;
        // One integer out of range is enough to widen the whole column: 2147483647 still fits,
        // 2147483648 makes it 64-bit.
        fitsInt = fitsInt && column.Numbers[r] >= std::numeric_limits<int>::min() &&
                  column.Numbers[r] <= std::numeric_limits<int>::max();
        break;
      case SQLITE_FLOAT: anyValue = anyReal = true; break;
      case SQLITE_NULL: anyNull = true; break;
      // Text and blobs both end here, so a single blob makes the column text.
      default: anyValue = anyText = true; break;
    }
  }
  // Gives a numeric cell as a double. An integer is converted, while a real's bits are copied back
  // as ReadDatabaseTable stored them; a cast would take the bit pattern for a number. Null cells
  // must be sorted out before the call.
  auto realOf = [&column](size_t r) {
    if (column.Types[r] == SQLITE_INTEGER)
    {
      return static_cast<double>(column.Numbers[r]);
    }
    double real = 0.0;
    std::memcpy(&real, &column.Numbers[r], sizeof(real));
    return real;
  };
  vtkSmartPointer<vtkAbstractArray> array;
  const vtkIdType rows = static_cast<vtkIdType>(column.Types.size());
  // A column of nulls alone, or of a table without rows, has nothing to tell its type by and
  // becomes text.
  if (anyText || !anyValue)
  {
    vtkNew<vtkStringArray> strings;
    strings->SetNumberOfValues(rows);
    std::string text;
    for (vtkIdType r = 0; r < rows; ++r)
    {
      column.Texts.Get(static_cast<size_t>(r), text);
      strings->SetValue(r, text);
    }
    array = strings;
  }
  else if (anyReal || anyNull)
  {
    vtkNew<vtkDoubleArray> reals;
    reals->SetNumberOfValues(rows);
    for (vtkIdType r = 0; r < rows; ++r)
    {
      const size_t i = static_cast<size_t>(r);
      // The test for null comes first, because a null's stored number is 0 and would otherwise
      // appear as a real 0.0.
      reals->SetValue(r, column.Types[i] == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : realOf(i));
    }
    array = reals;
  }
  else if (fitsInt)
  {
    vtkNew<vtkIntArray> integers;
    integers->SetNumberOfValues(rows);
    for (vtkIdType r = 0; r < rows; ++r)
    {
      integers->SetValue(r, static_cast<int>(column.Numbers[static_cast<size_t>(r)]));
    }
    array = integers;
  }
  else
  {
    vtkNew<vtkLongLongArray> integers;
    integers->SetNumberOfValues(rows);
    for (vtkIdType r = 0; r < rows; ++r)
    {
      integers->SetValue(r, column.Numbers[static_cast<size_t>(r)]);
    }
    array = integers;
  }
  return array;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelTablesLogic::vtkTarnelTablesLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelTablesLogic::~vtkTarnelTablesLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTablesLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkTarnelTablesLogic::QuoteIdentifier(const std::string& name)
{
  // Doubling the inner quotes keeps the name one identifier: a"b becomes "a""b". An empty name
  // gives just the two outer quotes.
  std::string quoted = "\"";
  for (char c : name)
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
bool vtkTarnelTablesLogic::GetDatabaseTableNames(const std::string& fileName, std::vector<std::string>& names,
  std::string& error)
{
  names.clear();
  ReadOnlyDatabase db;
  if (!db.Open(fileName, error))
  {
    return false;
  }
  Statement query;
  // SQLite reads the file's header only when it first needs the schema, so a file that is no
  // database opens without error and fails here. The escape makes the underscore literal;
  // unescaped it would match any character, and a table named "sqliteXdata" would be left out as
  // well. Views are left out by the type.
  if (sqlite3_prepare_v2(db.Handle,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
        -1, &query.Handle, nullptr) != SQLITE_OK)
  {
    error = ErrorOf(db.Handle, "The file " + fileName + " is no readable database");
    return false;
  }
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(query.Handle)) == SQLITE_ROW)
  {
    const unsigned char* text = sqlite3_column_text(query.Handle, 0);
    // Building a std::string from a null pointer is undefined, so a null name is taken as an empty
    // one.
    names.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (status != SQLITE_DONE)
  {
    error = ErrorOf(db.Handle, "The file " + fileName + " is no readable database");
    // Names gathered before the error are dropped, so a false result always comes with an empty
    // list.
    names.clear();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTablesLogic::ReadDatabaseTable(const std::string& fileName, const std::string& tableName, vtkTable* table,
  std::string& error)
{
  if (!table)
  {
    error = "No table to read into.";
    return false;
  }
  ReadOnlyDatabase db;
  if (!db.Open(fileName, error))
  {
    return false;
  }
  Statement query;
  const std::string sql = "SELECT * FROM " + QuoteIdentifier(tableName);
  if (sqlite3_prepare_v2(db.Handle, sql.c_str(), -1, &query.Handle, nullptr) != SQLITE_OK)
  {
    error = ErrorOf(db.Handle, "Cannot read the table \"" + tableName + "\" of " + fileName);
    return false;
  }
  const int columns = sqlite3_column_count(query.Handle);
  // Every cell first as its storage class and text, column by column; the
  // column types follow from what a column holds. The cells and the text
  // they hold are bounded as a table file's are: each value is measured
  // before it is taken (a blob of zeros is not made by measuring it). The
  // database's own limit on a value (a value computed by the query, too) is
  // left as it is: lowered, some of its functions give a shorter result
  // instead of an error.
  std::vector<ColumnCells> cells(static_cast<size_t>(columns));
  // Copied to 64-bit variables, so that the sums and differences below are made in 64 bits.
  const long long maximumCells = vtkKSDLTableStorageNode::MaximumNumberOfCells;
  const long long maximumBytes = vtkKSDLTableStorageNode::MaximumFileSize;
  const long long maximumCell = vtkKSDLTableStorageNode::MaximumCellSize;
  // Sets the error and gives false, so that each limit can be refused in one return statement. The
  // caller's table is still untouched at all of these places.
  auto tooLarge = [&](const std::string& what) {
    error = "The table \"" + tableName + "\" of " + fileName + " is too large to read: " + what + ".";
    return false;
  };
  long long cellCount = 0;
  long long bytes = 0;
  int status = SQLITE_ROW;
  while (true)
  {
    status = sqlite3_step(query.Handle);
    if (status != SQLITE_ROW)
    {
      break;
    }
    // The whole row is counted before any of its cells is stored, so the limit is never passed in
    // memory. With 4 columns the count goes 4, 8, 12.
    cellCount += columns;
    if (cellCount > maximumCells)
    {
      return tooLarge("it holds more than " + std::to_string(maximumCells) + " cells");
    }
    for (int c = 0; c < columns; ++c)
    {
      ColumnCells& column = cells[static_cast<size_t>(c)];
      // The type and the number are fetched before any text: asking for the text converts the
      // value in place, and SQLite does not define the type reported after that.
      const int type = sqlite3_column_type(query.Handle, c);
      long long number = 0;
      if (type == SQLITE_INTEGER)
      {
        number = sqlite3_column_int64(query.Handle, c);
      }
      else if (type == SQLITE_FLOAT)
      {
        const double real = sqlite3_column_double(query.Handle, c);
        std::memcpy(&number, &real, sizeof(number));
      }
      if (type != SQLITE_NULL)
      {
        // The size first: a blob of zeros is not made until it is taken.
        const long long size = sqlite3_column_bytes(query.Handle, c);
        if (size > maximumCell)
        {
          return tooLarge("a cell holds more than " + std::to_string(maximumCell) + " bytes");
        }
        // Comparing with the room left avoids a sum that could overflow. With a limit of 100 and
        // 90 bytes taken, a cell of 10 passes and one of 11 is refused.
        if (size > maximumBytes - bytes)
        {
          return tooLarge("its cells hold more than " + std::to_string(maximumBytes) + " bytes");
        }
        const unsigned char* text = sqlite3_column_text(query.Handle, c);
        // Measured again because the conversion to text can change the length. This is the length
        // that is stored and added to the total.
        const int taken = sqlite3_column_bytes(query.Handle, c);
        if (taken > maximumBytes - bytes)
        {
          return tooLarge("its cells hold more than " + std::to_string(maximumBytes) + " bytes");
        }
        column.Texts.Append(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(taken) : 0);
        bytes += text ? taken : 0;
      }
      else
      {
        // A null still gets an empty text, or the texts of later rows would move up by one.
        column.Texts.Append("", 0);
      }
      column.Types.push_back(static_cast<unsigned char>(type));
      column.Numbers.push_back(number);
    }
  }
  // Tested before the general failure below, so that an oversized value is reported as a matter of
  // size and not as an unreadable table.
  if (status == SQLITE_TOOBIG || sqlite3_errcode(db.Handle) == SQLITE_TOOBIG)
  {
    return tooLarge(std::string("a value is larger than the database allows: ") + sqlite3_errmsg(db.Handle));
  }
  // Only SQLITE_DONE means that the last row was reached. An error part way drops the rows already
  // read instead of giving a shortened table.
  if (status != SQLITE_DONE)
  {
    error = ErrorOf(db.Handle, "Cannot read the table \"" + tableName + "\" of " + fileName);
    return false;
  }

  std::vector<vtkSmartPointer<vtkAbstractArray>> arrays;
  arrays.reserve(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c)
  {
    ColumnCells& column = cells[static_cast<size_t>(c)];
    // The name belongs to the statement, so it is used while the statement is alive; SetName makes
    // its own copy. A column without a name is numbered from one, so the second becomes "Column
    // 2".
    const char* name = sqlite3_column_name(query.Handle, c);
    vtkSmartPointer<vtkAbstractArray> array = ColumnArray(column);
    array->SetName(name ? name : ("Column " + std::to_string(c + 1)).c_str());
    // Each column's cells go once its array is made.
    column = ColumnCells();
    arrays.push_back(array);
  }
  // The columns are put together in a table of their own and handed over in one step, so the
  // caller's table keeps its old content after any failure above.
  vtkNew<vtkTable> result;
  vtkKSDLTableNode::AppendColumns(result, arrays);
  table->ShallowCopy(result);
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLTableNode* vtkTarnelTablesLogic::AddTable(const char* fileName, const char* name, bool findSchema,
  const char* password, vtkKSDLMessageCollection* userMessages)
{
  // Nothing is added to the scene before the whole table is read: a failure
  // of memory on the way adds nothing either.
  try
  {
    // The handler for bad_alloc stands before the one for std::exception, its base class, which
    // would otherwise catch it first.
    return this->ReadTable(fileName, name, findSchema, password, userMessages);
  }
  catch (const std::bad_alloc&)
  {
    if (userMessages)
    {
      userMessages->AddError(std::string("Not enough memory to read the table ") + (fileName ? fileName : "") + ".");
    }
  }
  catch (const std::exception& exception)
  {
    if (userMessages)
    {
      userMessages->AddError(
        std::string("Cannot read the table ") + (fileName ? fileName : "") + ": " + exception.what() + ".");
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLTableNode* vtkTarnelTablesLogic::ReadTable(const char* fileName, const char* name, bool findSchema,
  const char* password, vtkKSDLMessageCollection* userMessages)
{
  // The return type is spelled out because a bare nullptr would not be deduced as a node pointer.
  auto fail = [userMessages](const std::string& message) -> vtkKSDLTableNode* {
    if (userMessages)
    {
      userMessages->AddError(message);
    }
    return nullptr;
  };
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return fail("No scene to load the table into.");
  }
  if (!fileName || !*fileName)
  {
    return fail("No table file name given.");
  }
  const std::string file = fileName;
  const std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(file);
  std::string baseName = name && *name ? std::string(name) : std::string();
  if (baseName.empty())
  {
    baseName = vtksys::SystemTools::GetFilenameName(file);
    // Cuts at the first dot: "results.final.csv" gives "results". Without a dot, find returns npos
    // and the whole name stays.
    baseName = baseName.substr(0, baseName.find('.'));
  }
  if (baseName.empty())
  {
    // Reached for a name that starts with its dot, such as ".csv", where nothing stands before it.
    baseName = "Table";
  }

  // Both nodes are held by smart pointers, so every early return below frees them. Once added, the
  // scene holds them too, which keeps the returned pointer valid.
  vtkNew<vtkKSDLTableNode> tableNode;
  vtkNew<vtkKSDLTableStorageNode> storageNode;
  if (IsDatabaseExtension(extension))
  {
    // SQLite itself has no passwords: a database that needs one is not
    // readable here, whatever is given.
    (void)password;
    std::vector<std::string> tableNames;
    std::string error;
    if (!GetDatabaseTableNames(file, tableNames, error))
    {
      return fail(error);
    }
    if (tableNames.empty())
    {
      return fail("The database " + file + " holds no table.");
    }
    vtkNew<vtkTable> table;
    if (!ReadDatabaseTable(file, tableNames.front(), table, error))
    {
      return fail(error);
    }
    // The warning waits until the read has succeeded, so a failure is not reported along with a
    // table said to be read.
    if (tableNames.size() > 1 && userMessages)
    {
      userMessages->AddWarning("The database " + file + " holds " + std::to_string(tableNames.size()) +
                               " tables; the first one, \"" + tableNames.front() + "\", was read.");
    }
    tableNode->SetAndObserveTable(table);
    for (vtkIdType c = 0; c < table->GetNumberOfColumns(); ++c)
    {
      // The names are taken from the finished table, so each property is stored under the name the
      // column has there.
      vtkAbstractArray* column = table->GetColumn(c);
      tableNode->SetColumnProperty(column->GetName(), "type",
        vtkKSDLTableNode::GetValueTypeAsString(column->GetDataType()));
    }
    // The table is saved as text: the database file is never written.
  }
  else
  {
    storageNode->SetFileName(fileName);
    storageNode->SetReadSchema(findSchema ? 1 : 0);
    if (!storageNode->ReadData(tableNode))
    {
      if (userMessages)
      {
        userMessages->AddMessages(storageNode->GetUserMessages());
        // The storage node may fail without giving an error, and the caller would then get null
        // with no reason.
        if (userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
        {
          userMessages->AddError("Cannot read table file " + file + ".");
        }
      }
      return nullptr;
    }
    if (userMessages)
    {
      userMessages->AddMessages(storageNode->GetUserMessages());
    }
  }
  tableNode->SetName(scene->GetUniqueNameByString(baseName.c_str()).c_str());
  scene->AddNode(storageNode);
  scene->AddNode(tableNode);
  // The link is made by ID, so it comes after both nodes have been added to the scene.
  tableNode->SetAndObserveStorageNodeID(storageNode->GetID());
  return tableNode;
}

//----------------------------------------------------------------------------
int vtkTarnelTablesLogic::GetLayoutWithTable(int layout)
{
  // A layout that already has a table view is kept, so showing a table does not rearrange the
  // user's views needlessly.
  switch (layout)
  {
    case vtkKSDLLayoutNode::LayoutFourUpTableView:
    case vtkKSDLLayoutNode::Layout3DTableView:
    case vtkKSDLLayoutNode::LayoutFourUpPlotTableView: return layout;
    default: return vtkKSDLLayoutNode::LayoutFourUpTableView;
  }
}
