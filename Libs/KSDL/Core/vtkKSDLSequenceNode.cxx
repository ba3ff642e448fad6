/*
 * Keeps an ordered list of index value and data node pairs and answers lookups, insertions, moves
 * and removals by index value. FindItem is the centre of it: it reports whether a value is present
 * and the position where it is or would go, and the methods that work by value build on that
 * answer. With a numeric index it uses binary search, so SortItems and the insertions have to keep
 * the list in ascending order. Index values are stored as text and turned into numbers by ToNumber
 * when they are compared. The XML methods handle only the description of the index, while
 * CopyContent also duplicates the items.
 */
#include "vtkKSDLSequenceNode.h"

#include "vtkKSDLVolumeNode.h"

#include <tarnelNrrdFileName.h>

#include <vtkImageData.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLSequenceNode);

namespace
{
// Reads the number at the start of the text, so "12 mm" gives 12. Text with no leading number, and
// results that are not finite ("nan", "inf", "1e999"), give 0. Since NaN never comes out, the
// less-than comparisons in SortItems and FindItem remain a valid ordering.
double ToNumber(const std::string& text)
{
  if (text.empty())
  {
    return 0.0;
  }
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // When strtod converts nothing it leaves end at the start of the text, which tells a failed
  // parse from a real 0.
  return (end && end != text.c_str() && std::isfinite(value)) ? value : 0.0;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSequenceNode::vtkKSDLSequenceNode() = default;

//----------------------------------------------------------------------------
vtkKSDLSequenceNode::~vtkKSDLSequenceNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "IndexName: " << this->IndexName << "\n";
  os << indent << "IndexUnit: " << this->IndexUnit << "\n";
  os << indent << "IndexType: " << this->GetIndexTypeAsString() << "\n";
  os << indent << "NumberOfDataNodes: " << this->Items.size() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::SetIndexName(const char* name)
{
  // A null name is stored as an empty string; building a std::string from a null pointer would be
  // undefined.
  const std::string value = name ? name : "";
  if (value != this->IndexName)
  {
    this->IndexName = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::SetIndexUnit(const char* unit)
{
  const std::string value = unit ? unit : "";
  if (value != this->IndexUnit)
  {
    this->IndexUnit = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::SetIndexType(int indexType)
{
  if (indexType < 0 || indexType >= NumberOfIndexTypes)
  {
    vtkErrorMacro("SetIndexType: invalid index type " << indexType);
    return;
  }
  if (indexType == this->IndexType)
  {
    // Setting the current type again neither sorts nor raises an event.
    return;
  }
  this->IndexType = indexType;
  if (this->IndexType == NumericIndex)
  {
    // Items under a text index may be in any order, and the binary search in FindItem would miss
    // values in an unsorted list. Going from numeric to text needs no such step: the items stay in
    // their present order.
    this->SortItems();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceNode::GetIndexTypeAsString(int indexType)
{
  switch (indexType)
  {
    case NumericIndex: return "numeric";
    case TextIndex: return "text";
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceNode::GetIndexTypeFromString(const std::string& indexTypeString)
{
  // Walks the enum values from 0 up to NumberOfIndexTypes, so that enumerator has to stay last and
  // the types have to stay contiguous. A new type also needs its name in GetIndexTypeAsString. The
  // match is case-sensitive, and -1 means no type has this name.
  for (int type = 0; type < NumberOfIndexTypes; ++type)
  {
    if (indexTypeString == GetIndexTypeAsString(type))
    {
      return type;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::SetIndexTypeFromString(const char* indexTypeString)
{
  const int type = GetIndexTypeFromString(indexTypeString ? indexTypeString : "");
  if (type < 0)
  {
    vtkErrorMacro("SetIndexTypeFromString: unknown index type " << (indexTypeString ? indexTypeString : "(null)"));
    return;
  }
  this->SetIndexType(type);
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceNode::SameValue(const std::string& a, const std::string& b) const
{
  if (this->IndexType == NumericIndex)
  {
    // With the default tolerance of 1e-6, "1" and "1.0000005" are the same value (5e-7 apart) and
    // "1" and "1.000002" are not. "1" and "1.0" match here but differ under a text index, which
    // compares the characters.
    return std::fabs(ToNumber(a) - ToNumber(b)) < this->NumericIndexValueTolerance;
  }
  return a == b;
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceNode::FindItem(const std::string& indexValue, bool& found) const
{
  // The result is a position from 0 to the number of items. When found is false it is the place to
  // insert at, which may be one past the end, so callers check found before they use it to read an
  // item.
  found = false;
  if (this->IndexType == NumericIndex)
  {
    const double value = ToNumber(indexValue);
    // Items are sorted: the first item not below the value.
    int low = 0;
    int high = static_cast<int>(this->Items.size());
    while (low < high)
    {
      const int middle = (low + high) / 2;
      // Subtracting the tolerance keeps an item slightly below the value from being skipped. With
      // items 0, 10 and 20, looking for 10 tests 10 (high becomes 1), then 0 (low becomes 1), and
      // ends at position 1 with a match. Looking for 15 ends at position 2 without one, the place
      // between 10 and 20.
      if (ToNumber(this->Items[middle].IndexValue) < value - this->NumericIndexValueTolerance)
      {
        low = middle + 1;
      }
      else
      {
        high = middle;
      }
    }
    found = low < static_cast<int>(this->Items.size()) && this->SameValue(this->Items[low].IndexValue, indexValue);
    return low;
  }
  // Text items have no sort order, so this is a linear search, and a value that is not there gets
  // the end position, which makes insertion an append.
  for (size_t i = 0; i < this->Items.size(); ++i)
  {
    if (this->Items[i].IndexValue == indexValue)
    {
      found = true;
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(this->Items.size());
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::SortItems()
{
  // The stable sort lets items with equal numbers, including those whose text counts as 0, keep
  // their relative order.
  std::stable_sort(this->Items.begin(), this->Items.end(),
    [](const Item& a, const Item& b) { return ToNumber(a.IndexValue) < ToNumber(b.IndexValue); });
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLSequenceNode::GetNthDataNode(int itemNumber)
{
  if (itemNumber < 0 || itemNumber >= static_cast<int>(this->Items.size()))
  {
    return nullptr;
  }
  // The sequence keeps ownership through its smart pointer; a caller that needs the node after the
  // item is replaced or removed has to hold its own reference.
  return this->Items[itemNumber].DataNode;
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceNode::GetNthIndexValue(int itemNumber) const
{
  if (itemNumber < 0 || itemNumber >= static_cast<int>(this->Items.size()))
  {
    return std::string();
  }
  return this->Items[itemNumber].IndexValue;
}

//----------------------------------------------------------------------------
double vtkKSDLSequenceNode::GetNthNumericIndexValue(int itemNumber) const
{
  // An item number out of range gives an empty string and therefore 0 as well, so a result of 0
  // does not prove that the item exists.
  return ToNumber(this->GetNthIndexValue(itemNumber));
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceNode::GetItemNumberFromIndexValue(const std::string& indexValue, bool exactMatchRequired) const
{
  bool found = false;
  const int position = this->FindItem(indexValue, found);
  if (found)
  {
    return position;
  }
  // The nearest earlier item has a meaning only in a sorted list. For items 0, 10 and 20, the
  // value 15 has insertion position 2 and gives item 1, 25 has position 3 and gives item 2, and -5
  // has position 0, which is held at item 0.
  if (exactMatchRequired || this->IndexType != NumericIndex || this->Items.empty())
  {
    return -1;
  }
  // The last item at or before the value; the first one for earlier values.
  return std::max(0, position - 1);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLSequenceNode::GetDataNodeAtValue(const std::string& indexValue, bool exactMatchRequired)
{
  // A failed lookup passes -1 on, which GetNthDataNode answers with null.
  return this->GetNthDataNode(this->GetItemNumberFromIndexValue(indexValue, exactMatchRequired));
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLSequenceNode::SetDataNodeAtValue(vtkKSDLNode* node, const std::string& indexValue, bool deepCopy)
{
  if (!node || indexValue.empty())
  {
    vtkErrorMacro("SetDataNodeAtValue: a node and an index value are needed");
    return nullptr;
  }
  // The class names have to be equal, so a subclass of the items' class is refused too. The first
  // item decides, even when it is the one about to be replaced; only an empty sequence accepts a
  // new class.
  if (!this->Items.empty() && this->GetDataNodeClassName() != node->GetClassName())
  {
    vtkErrorMacro("SetDataNodeAtValue: the items of this sequence are " << this->GetDataNodeClassName() << ", not "
                                                                        << node->GetClassName());
    return nullptr;
  }
  // CreateNodeInstance hands over a new reference, and Take adopts it without adding another,
  // which would leak the node.
  vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
  copy->SetName(node->GetName());
  for (const std::string& attribute : node->GetAttributeNames())
  {
    copy->SetAttribute(attribute.c_str(), node->GetAttribute(attribute.c_str()));
  }
  // The copy is complete before the list changes, so node may itself be the item that gets
  // replaced below.
  copy->CopyContent(node, deepCopy);
  bool found = false;
  const int position = this->FindItem(indexValue, found);
  if (found)
  {
    // Only the node is exchanged. The stored index text stays as it was: storing at "1.0" over a
    // numeric item at "1" leaves "1".
    this->Items[position].DataNode = copy;
  }
  else
  {
    // Inserting at the position FindItem gave keeps a numeric list sorted and appends to a text
    // list.
    this->Items.insert(this->Items.begin() + position, Item{ indexValue, copy });
  }
  this->StorableModified();
  this->Modified();
  // The item holds a reference too, so the returned pointer outlives the local smart pointer.
  return copy;
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceNode::RemoveDataNodeAtValue(const std::string& indexValue)
{
  bool found = false;
  const int position = this->FindItem(indexValue, found);
  if (!found)
  {
    return false;
  }
  this->Items.erase(this->Items.begin() + position);
  this->StorableModified();
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::RemoveAllDataNodes()
{
  if (this->Items.empty())
  {
    return;
  }
  this->Items.clear();
  this->StorableModified();
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceNode::UpdateIndexValue(const std::string& oldIndexValue, const std::string& newIndexValue)
{
  if (newIndexValue.empty())
  {
    return false;
  }
  bool found = false;
  const int position = this->FindItem(oldIndexValue, found);
  if (!found)
  {
    return false;
  }
  // This has to come before the check for a taken value: an item changed from "1" to "1.0" would
  // otherwise find itself there and be refused. Only the text changes, and the item keeps its
  // position.
  if (this->SameValue(oldIndexValue, newIndexValue))
  {
    this->Items[position].IndexValue = newIndexValue;
    this->Modified();
    return true;
  }
  bool taken = false;
  this->FindItem(newIndexValue, taken);
  if (taken)
  {
    return false;
  }
  // The copied item holds a reference to the data node, which keeps it alive while its entry is
  // erased and inserted again.
  Item item = this->Items[position];
  item.IndexValue = newIndexValue;
  this->Items.erase(this->Items.begin() + position);
  // The position is looked up after the erase because later items have moved down by one. Moving 0
  // to 15 in 0, 10, 20 searches the remaining 10, 20 and gets position 1, giving 10, 15, 20. A
  // text item goes back to its old place.
  const int newPosition = this->IndexType == NumericIndex ? this->FindItem(newIndexValue, taken) : position;
  this->Items.insert(this->Items.begin() + newPosition, item);
  this->StorableModified();
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceNode::GetDataNodeClassName()
{
  // The first item can speak for the whole list because SetDataNodeAtValue admits a single class.
  return this->Items.empty() ? std::string() : std::string(this->Items.front().DataNode->GetClassName());
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceNode::GetDataNodeTagName()
{
  return this->Items.empty() ? std::string() : std::string(this->Items.front().DataNode->GetNodeTagName());
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceNode::GetDefaultStorageNodeClassName(const char* fileName)
{
  if (fileName)
  {
    const std::string name = fileName;
    // Compares without regard to case by lowering the end of the name, so suffixes have to be
    // passed in lower case. The length check comes first because the unsigned subtraction would
    // wrap for a shorter name and substr would throw.
    auto endsWith = [&name](const std::string& suffix) {
      if (name.size() < suffix.size())
      {
        return false;
      }
      std::string tail = name.substr(name.size() - suffix.size());
      std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
      return tail == suffix;
    };
    if (endsWith(".ksb"))
    {
      return "vtkKSDLSequenceStorageNode";
    }
    if (tarnel::IsNrrdFileName(name))
    {
      return "vtkKSDLVolumeSequenceStorageNode";
    }
  }
  // One NRRD file holds volumes of one scalar component (4 axes) or vector
  // volumes (5 axes).
  vtkKSDLVolumeNode* volume =
    this->Items.empty() ? nullptr : vtkKSDLVolumeNode::SafeDownCast(this->Items.front().DataNode);
  // Reached without a file name or with one of another kind; the content then decides, judged by
  // the first item alone. An empty sequence, items that are no volumes and a volume without image
  // data all end at the bundle class.
  if (volume && volume->GetImageData() &&
      (volume->GetImageData()->GetNumberOfScalarComponents() == 1 ||
        strcmp(volume->GetClassName(), "vtkKSDLVectorVolumeNode") == 0))
  {
    return "vtkKSDLVolumeSequenceStorageNode";
  }
  return "vtkKSDLSequenceStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "indexName"))
    {
      this->SetIndexName(a[1]);
    }
    else if (!strcmp(a[0], "indexUnit"))
    {
      this->SetIndexUnit(a[1]);
    }
    else if (!strcmp(a[0], "indexType"))
    {
      // The type is looked up here and not through SetIndexTypeFromString, so an unknown name
      // leaves the current type in place without an error message.
      const int type = GetIndexTypeFromString(a[1]);
      if (type >= 0)
      {
        this->SetIndexType(type);
      }
    }
    else if (!strcmp(a[0], "numericIndexValueTolerance"))
    {
      const double tolerance = ToNumber(a[1]);
      // Text that is no number arrives as 0 and is dropped. A tolerance of 0 would keep a numeric
      // value from matching even itself, because SameValue tests for strictly less.
      if (tolerance > 0.0)
      {
        this->SetNumericIndexValueTolerance(tolerance);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // These names have to match the ones ReadXMLAttributes compares with. The items are not written
  // here.
  WriteXMLAttribute(of, "indexName", this->IndexName);
  WriteXMLAttribute(of, "indexUnit", this->IndexUnit);
  WriteXMLAttribute(of, "indexType", this->GetIndexTypeAsString());
  WriteXMLAttribute(of, "numericIndexValueTolerance", DoubleToString(this->NumericIndexValueTolerance));
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSequenceNode* node = vtkKSDLSequenceNode::SafeDownCast(anode);
  // Copying from itself has to stop here, since clearing the items below would empty the source as
  // well.
  if (!node || node == this)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetIndexName(node->GetIndexName());
  this->SetIndexUnit(node->GetIndexUnit());
  // Assigned directly because SetIndexType would sort old items that are about to be cleared. The
  // new items arrive in the source's order, which already suits its index type.
  this->IndexType = node->IndexType;
  this->NumericIndexValueTolerance = node->NumericIndexValueTolerance;
  this->Items.clear();
  for (const Item& item : node->Items)
  {
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(item.DataNode->CreateNodeInstance());
    copy->SetName(item.DataNode->GetName());
    copy->CopyContent(item.DataNode, deepCopy);
    this->Items.push_back(Item{ item.IndexValue, copy });
  }
  this->Modified();
  this->EndModify(wasModifying);
}
