/*
 * Stores a sequence as one scene bundle by way of a temporary scene. Writing puts a copy of each
 * data node into that scene, tagged with its index value, its position and the sequence's index
 * name, unit and type. Reading loads a bundle into such a scene, picks out the tagged nodes, sorts
 * them by position and refills the sequence from them. The attribute keys are the contract between
 * the two directions, and failures end in a return of 0 with the reason in UserMessages.
 */
#include "vtkKSDLSequenceStorageNode.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cstdlib>

vtkKSDLNodeNewMacro(vtkKSDLSequenceStorageNode);

namespace
{
// These keys are part of the file format. A node without the index value is not taken for an item,
// while the other four may be absent when reading.
const char* IndexValueAttribute = "Sequences.IndexValue";
const char* ItemNumberAttribute = "Sequences.ItemNumber";
const char* IndexNameAttribute = "Sequences.IndexName";
const char* IndexUnitAttribute = "Sequences.IndexUnit";
const char* IndexTypeAttribute = "Sequences.IndexType";
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSequenceStorageNode::vtkKSDLSequenceStorageNode() = default;

//----------------------------------------------------------------------------
vtkKSDLSequenceStorageNode::~vtkKSDLSequenceStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLSequenceStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLSequenceNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  // The cast gives null for a null node or one of another class. An empty sequence is refused
  // because its bundle would hold no tagged node, which the reader rejects.
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  return sequence && sequence->GetNumberOfDataNodes() > 0;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Sequence Bundle (.seq.ksb)");
  // Plain scene bundles can be read too, since items are recognised by their attributes and not by
  // the file extension.
  this->SupportedReadFileTypes->InsertNextValue("Scene Bundle (.ksb)");
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Sequence Bundle (.seq.ksb)");
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkKSDLScene> itemScene;
  if (this->GetScene())
  {
    this->GetScene()->CopyRegisteredNodesToScene(itemScene);
  }
  if (!itemScene->ReadFromKSB(fullName.c_str(), true, this->UserMessages))
  {
    this->UserMessages->AddError("Cannot read sequence bundle " + fullName + ".");
    return 0;
  }
  // An item whose data could not be read (missing, damaged, or refused for
  // lying outside the bundle) would be an empty frame: the sequence is not
  // loaded without all of its items.
  if (this->UserMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0)
  {
    this->UserMessages->AddError(
      "Cannot read sequence bundle " + fullName + ": the data of an item could not be read.");
    return 0;
  }
  struct Entry
  {
    // Node is a plain pointer into the temporary scene, so entries must not outlive that scene.
    int ItemNumber;
    std::string IndexValue;
    vtkKSDLNode* Node;
  };
  std::vector<Entry> entries;
  std::vector<vtkKSDLNode*> nodes;
  itemScene->GetNodesByClass("vtkKSDLNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    const char* value = node->GetAttribute(IndexValueAttribute);
    if (value && *value)
    {
      const char* number = node->GetAttribute(ItemNumberAttribute);
      // Without an item number, the count of items collected so far stands in: the third tagged
      // node gets 2.
      entries.push_back(Entry{ number ? atoi(number) : static_cast<int>(entries.size()), value, node });
    }
  }
  if (entries.empty())
  {
    this->UserMessages->AddError("Sequence bundle " + fullName + " holds no sequence items.");
    return 0;
  }
  // Numbers are compared as integers, so item 10 follows item 9. Being stable, the sort keeps
  // items with equal numbers in the order they were collected.
  std::stable_sort(entries.begin(), entries.end(),
    [](const Entry& a, const Entry& b) { return a.ItemNumber < b.ItemNumber; });
  // The old items are dropped only after the checks above, so a failure up to here leaves the
  // sequence as it was. Each return from here on must first call EndModify with this value.
  int wasModifying = sequence->StartModify();
  sequence->RemoveAllDataNodes();
  vtkKSDLNode* first = entries.front().Node;
  const char* indexType = first->GetAttribute(IndexTypeAttribute);
  // Index type, name and unit come from the first item after sorting. A missing type, or one other
  // than "text", means numeric.
  sequence->SetIndexType(
    indexType && std::string(indexType) == "text" ? vtkKSDLSequenceNode::TextIndex : vtkKSDLSequenceNode::NumericIndex);
  if (const char* name = first->GetAttribute(IndexNameAttribute))
  {
    sequence->SetIndexName(name);
  }
  if (const char* unit = first->GetAttribute(IndexUnitAttribute))
  {
    sequence->SetIndexUnit(unit);
  }
  for (const Entry& entry : entries)
  {
    for (const char* attribute :
      { IndexValueAttribute, ItemNumberAttribute, IndexNameAttribute, IndexUnitAttribute, IndexTypeAttribute })
    {
      // The tags serve storage only and are stripped before the node is handed over. IndexValue is
      // a string copy, so it stays valid after its attribute is gone.
      entry.Node->RemoveAttribute(attribute);
    }
    if (!sequence->SetDataNodeAtValue(entry.Node, entry.IndexValue, false))
    {
      // The sequence is left empty rather than partly filled; its former items are not restored.
      sequence->RemoveAllDataNodes();
      sequence->EndModify(wasModifying);
      this->UserMessages->AddError("Sequence bundle " + fullName + ": its items are not all of one node class.");
      return 0;
    }
  }
  // Index values 0, 1, 1 give three entries but only two data nodes, which is how a repeated value
  // is noticed.
  if (sequence->GetNumberOfDataNodes() != static_cast<int>(entries.size()))
  {
    sequence->RemoveAllDataNodes();
    sequence->EndModify(wasModifying);
    this->UserMessages->AddError("Sequence bundle " + fullName + ": an index value is given twice.");
    return 0;
  }
  sequence->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkKSDLScene> itemScene;
  if (this->GetScene())
  {
    this->GetScene()->CopyRegisteredNodesToScene(itemScene);
  }
  for (int item = 0; item < sequence->GetNumberOfDataNodes(); ++item)
  {
    vtkKSDLNode* dataNode = sequence->GetNthDataNode(item);
    // Take adopts the reference that the new instance comes with; plain assignment would add a
    // second one and leak the node.
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(dataNode->CreateNodeInstance());
    copy->CopyContent(dataNode, false);
    // An unnamed item 3 of the sequence "Cine" becomes "Cine_3", or "Item_3" if the sequence has
    // no name. Name and tags go on the copy, so the sequence's own nodes stay unchanged.
    const std::string name =
      dataNode->GetName() && *dataNode->GetName()
        ? std::string(dataNode->GetName())
        : std::string(sequence->GetName() ? sequence->GetName() : "Item") + "_" + std::to_string(item);
    copy->SetName(name.c_str());
    copy->SetAttribute(IndexValueAttribute, sequence->GetNthIndexValue(item).c_str());
    // The zero-based position restores the item order on reading, independent of the order of
    // nodes in the bundle.
    copy->SetAttribute(ItemNumberAttribute, std::to_string(item).c_str());
    copy->SetAttribute(IndexNameAttribute, sequence->GetIndexName());
    copy->SetAttribute(IndexUnitAttribute, sequence->GetIndexUnit());
    copy->SetAttribute(IndexTypeAttribute, sequence->GetIndexTypeAsString().c_str());
    itemScene->AddNode(copy);
  }
  if (!itemScene->WriteToKSB(fullName.c_str(), this->UserMessages))
  {
    this->UserMessages->AddError("Cannot write sequence bundle " + fullName + ".");
    return 0;
  }
  return 1;
}
