#ifndef vtkKSDLSequenceNode_h
#define vtkKSDLSequenceNode_h

#include "vtkKSDLStorableNode.h"

#include <vtkSmartPointer.h>

#include <string>
#include <vector>

/// \brief A series of data nodes, each at an index value (a time point, a
/// position, a text label).
///
/// The data nodes are the sequence's own copies: they are not in the scene.
/// With a numeric index (the default) the items are kept sorted by value and
/// two values closer than GetNumericIndexValueTolerance() count as the same;
/// with a text index the items keep the order they were added in.
///
/// Every change of the items raises one modified event (a batch of changes
/// between StartModify and EndModify raises one at the end).
class KSDLCORE_EXPORT vtkKSDLSequenceNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLSequenceNode* New();
  vtkTypeMacro(vtkKSDLSequenceNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Sequence"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSequenceNode);

  enum IndexTypes
  {
    NumericIndex = 0,
    TextIndex = 1,
    NumberOfIndexTypes
  };

  /// Name and unit of the index ("time" and "s" by default).
  const char* GetIndexName() const { return this->IndexName.c_str(); }
  void SetIndexName(const char* name);
  const char* GetIndexUnit() const { return this->IndexUnit.c_str(); }
  void SetIndexUnit(const char* unit);

  /// NumericIndex or TextIndex. Changing the type of a sequence with items
  /// to numeric sorts them (values that are no numbers count as 0).
  vtkGetMacro(IndexType, int);
  void SetIndexType(int indexType);
  /// "numeric" or "text"; an unknown name is refused with an error.
  void SetIndexTypeFromString(const char* indexTypeString);
  std::string GetIndexTypeAsString() const { return GetIndexTypeAsString(this->IndexType); }
  static std::string GetIndexTypeAsString(int indexType);
  static int GetIndexTypeFromString(const std::string& indexTypeString);

  /// Numeric index values closer than this are the same value (default 1e-6).
  vtkGetMacro(NumericIndexValueTolerance, double);
  vtkSetMacro(NumericIndexValueTolerance, double);

  // ---- Items --------------------------------------------------------------
  int GetNumberOfDataNodes() const { return static_cast<int>(this->Items.size()); }
  /// The n-th data node (null when n is out of range).
  vtkKSDLNode* GetNthDataNode(int itemNumber);
  /// The n-th index value (empty when n is out of range).
  std::string GetNthIndexValue(int itemNumber) const;
  /// The n-th index value as a number (0 when it is none).
  double GetNthNumericIndexValue(int itemNumber) const;

  /// Number of the item at \a indexValue; -1 when there is none. Without
  /// \a exactMatchRequired a numeric sequence gives the last item at or
  /// before the value (the first item for values before it).
  int GetItemNumberFromIndexValue(const std::string& indexValue, bool exactMatchRequired = true) const;
  vtkKSDLNode* GetDataNodeAtValue(const std::string& indexValue, bool exactMatchRequired = true);

  /// Stores a copy of \a node at \a indexValue (replacing the item there).
  /// With \a deepCopy off the copy shares the node's data objects (images,
  /// meshes). Returns the sequence's copy; null for a null node, an empty
  /// value, or a node of another class than the sequence's items.
  vtkKSDLNode* SetDataNodeAtValue(vtkKSDLNode* node, const std::string& indexValue, bool deepCopy = true);
  /// Removes the item at \a indexValue; false when there is none.
  bool RemoveDataNodeAtValue(const std::string& indexValue);
  void RemoveAllDataNodes();
  /// Moves the item at \a oldIndexValue to \a newIndexValue; false when there
  /// is no such item or another item is at the new value.
  bool UpdateIndexValue(const std::string& oldIndexValue, const std::string& newIndexValue);

  /// Class and tag of the data nodes (empty for an empty sequence).
  std::string GetDataNodeClassName();
  std::string GetDataNodeTagName();

  /// ".seq.nrrd" volume sequences for sequences of one-component volumes,
  /// sequence bundles otherwise.
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLSequenceNode();
  ~vtkKSDLSequenceNode() override;

  struct Item
  {
    std::string IndexValue;
    vtkSmartPointer<vtkKSDLNode> DataNode;
  };

  /// Where an item at \a indexValue is or would go.
  int FindItem(const std::string& indexValue, bool& found) const;
  bool SameValue(const std::string& a, const std::string& b) const;
  void SortItems();

  std::string IndexName = "time";
  std::string IndexUnit = "s";
  int IndexType = NumericIndex;
  double NumericIndexValueTolerance = 1e-6;
  std::vector<Item> Items;

private:
  vtkKSDLSequenceNode(const vtkKSDLSequenceNode&) = delete;
  void operator=(const vtkKSDLSequenceNode&) = delete;
};

#endif
