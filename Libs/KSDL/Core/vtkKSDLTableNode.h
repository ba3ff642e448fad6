#ifndef vtkKSDLTableNode_h
#define vtkKSDLTableNode_h

#include "vtkKSDLStorableNode.h"

class vtkAbstractArray;
class vtkStringArray;
#include <vtkSmartPointer.h>
#include <vtkTable.h>

#include <string>
#include <unordered_map>
#include <vector>

/// \brief A table (vtkTable) with properties per column.
///
/// Column properties are texts: "type" (a VTK type name: "string",
/// "double", "int", "unsigned char", ...), "nullValue", "title",
/// "description", "unitLabel", "componentCount", "componentNames" and any
/// other. They are kept in the schema table: one row per column, column
/// "columnName" first; the row named by GetDefaultColumnName() holds the
/// defaults of new columns.
class KSDLCORE_EXPORT vtkKSDLTableNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLTableNode* New();
  vtkTypeMacro(vtkKSDLTableNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Table"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTableNode);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  vtkTable* GetTable();
  void SetAndObserveTable(vtkTable* table);
  /// Column properties (one row per column). Never null.
  vtkTable* GetSchema() { return this->Schema; }
  void SetAndObserveSchema(vtkTable* schema);

  int GetNumberOfColumns();
  int GetNumberOfRows();
  /// Name of column \a columnIndex ("" when out of range).
  std::string GetColumnName(int columnIndex);
  int GetColumnIndex(const char* columnName);
  /// VTK type id of a column (VTK_VOID when absent).
  int GetColumnType(const std::string& columnName);
  vtkAbstractArray* GetColumn(int columnIndex);

  /// Adds a column (a new string column named "Column N" when null). Returns it.
  vtkAbstractArray* AddColumn(vtkAbstractArray* column = nullptr);
  /// Puts \a columns behind the columns of \a table, in time linear in their
  /// number (vtkTable::AddColumn looks through the table for a column of the
  /// same name first, and replaces that one). Their names must differ from
  /// each other and from those of the table, and each must have the table's
  /// number of rows (the table's own check). The table is not marked
  /// modified.
  static void AppendColumns(vtkTable* table, const std::vector<vtkSmartPointer<vtkAbstractArray>>& columns);
  bool RemoveColumn(int columnIndex);
  bool RenameColumn(int columnIndex, const char* newName);
  /// Adds a row of null values; returns its index (-1 when locked). A table
  /// without columns gets its first column (see AddColumn) for the row.
  int AddEmptyRow();
  bool RemoveRow(int rowIndex);
  /// Text of a cell ("" when out of range).
  std::string GetCellText(int rowIndex, int columnIndex);
  bool SetCellText(int rowIndex, int columnIndex, const char* text);

  // ---- Column properties --------------------------------------------
  std::string GetColumnProperty(const std::string& columnName, const std::string& propertyName);
  std::string GetColumnProperty(int columnIndex, const std::string& propertyName);
  /// Sets a property; "type" converts the column to that type.
  void SetColumnProperty(const std::string& columnName, const std::string& propertyName, const std::string& value);
  void SetColumnProperty(int columnIndex, const std::string& propertyName, const std::string& value);
  void GetAllColumnPropertyNames(vtkStringArray* propertyNames);
  void RemoveColumnProperties(const std::string& columnName);
  /// Title (the column name when empty), description, unit label.
  std::string GetColumnTitle(const std::string& columnName);
  void SetColumnTitle(const std::string& columnName, const std::string& title);
  std::string GetColumnDescription(const std::string& columnName);
  void SetColumnDescription(const std::string& columnName, const std::string& description);
  std::string GetColumnUnitLabel(const std::string& columnName);
  void SetColumnUnitLabel(const std::string& columnName, const std::string& unitLabel);
  /// Whether columns of this type name exist ("string", "double", ...).
  static int GetValueTypeFromString(const std::string& typeName);
  static std::string GetValueTypeAsString(int valueType);
  /// The schema row that holds the defaults of new columns.
  static const char* GetDefaultColumnName() { return "__default__"; }

  // ---- Editing flags ------------------------------------------------
  vtkGetMacro(Locked, bool);
  vtkSetMacro(Locked, bool);
  vtkBooleanMacro(Locked, bool);
  vtkGetMacro(UseColumnNameAsColumnHeader, bool);
  vtkSetMacro(UseColumnNameAsColumnHeader, bool);
  vtkBooleanMacro(UseColumnNameAsColumnHeader, bool);
  vtkGetMacro(UseFirstColumnAsRowHeader, bool);
  vtkSetMacro(UseFirstColumnAsRowHeader, bool);
  vtkBooleanMacro(UseFirstColumnAsRowHeader, bool);

protected:
  vtkKSDLTableNode();
  ~vtkKSDLTableNode() override;

  static void TableCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void TableChanged();
  /// Schema row of a column (-1 when none); creates it when \a create.
  int GetSchemaRow(const std::string& columnName, bool create);
  vtkStringArray* GetSchemaColumn(const std::string& propertyName, bool create);
  /// The schema rows' places as learnt are right for the schema as it is now.
  void SchemaPlacesKept();
  /// Converts column \a columnIndex to \a valueType (values kept where they convert).
  bool ConvertColumn(int columnIndex, int valueType);

  vtkSmartPointer<vtkTable> Table;
  vtkSmartPointer<vtkTable> Schema;
  // Where the names are, so that looking up a column or its schema row does
  // not go through every column of a wide table. A column found at its
  // remembered place is taken; otherwise the columns are searched and the
  // places learnt anew. The schema rows are learnt anew whenever the schema
  // changed since (another table, rows added or removed, a name changed here).
  std::unordered_map<std::string, int> ColumnPlaces;
  std::unordered_map<std::string, int> SchemaRowPlaces;
  vtkTable* SchemaPlacesTable = nullptr;
  vtkAbstractArray* SchemaPlacesNames = nullptr;
  vtkIdType SchemaPlacesRows = -1;
  vtkMTimeType SchemaPlacesTime = 0;
  unsigned long TableObserverTag = 0;
  bool Locked = false;
  bool UseColumnNameAsColumnHeader = true;
  bool UseFirstColumnAsRowHeader = false;

private:
  vtkKSDLTableNode(const vtkKSDLTableNode&) = delete;
  void operator=(const vtkKSDLTableNode&) = delete;
};

#endif
