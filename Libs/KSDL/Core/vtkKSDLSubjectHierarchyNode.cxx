/*
 * Keeps a tree of items, most often one per data node, and saves it in the scene file as one text
 * attribute. Items refer to parents and children by numeric ID and to data nodes by node ID, so
 * each access looks the node up in the scene again. A reverse index from node ID to item and a
 * table of observed nodes change together with the items. Scene and data node events come in
 * through two callbacks and go out again as item events that carry the item's ID. Structural
 * changes go through a few internal methods, which keep parent and child links in step.
 */
#include "vtkKSDLSubjectHierarchyNode.h"

#include "vtkKSDLAbstractViewNode.h"
#include "vtkKSDLDisplayNode.h"
#include "vtkKSDLDisplayableNode.h"
#include "vtkKSDLFolderDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLStorableNode.h"
#include "vtkKSDLStorageNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLTransformableNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkIdList.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSubjectHierarchyNode);

// Zero means "no item": ClearItems numbers from 1, upward walks stop at this value, and
// AddItemInternal takes it as a request for a fresh ID.
const vtkIdType vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID = 0;

namespace
{
// WriteXML and ReadXMLAttributes share this attribute name. Files saved under another name would
// load without their tree.
const char* const ItemsAttributeName = "items";

// Keeps empty parts, so the result has one entry more than there are separators: "a;b" gives "a"
// and "b", "a;" gives "a" and "", and an empty text gives one empty part. Callers that don't want
// empty parts drop them themselves.
std::vector<std::string> Split(const std::string& text, char separator)
{
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  // The test is "<=" so that a separator at the very end still yields its empty last part. For
  // "a;" the second round starts at 2, which equals the size, and pushes "". The start then
  // becomes 3 and the loop ends.
  while (start <= text.size())
  {
    std::string::size_type end = text.find(separator, start);
    if (end == std::string::npos)
    {
      end = text.size();
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

/// The entries of a backslash-separated UID list, without the spaces and
/// NUL characters DICOM pads values with; empty entries are left out.
std::vector<std::string> SplitUIDList(const std::string& list)
{
  std::vector<std::string> entries;
  for (const std::string& part : Split(list, '\\'))
  {
    // The explicit length 2 is needed: built from the literal alone, the string would end at the
    // NUL and only spaces would be stripped.
    const std::string::size_type first = part.find_first_not_of(std::string(" \0", 2));
    if (first == std::string::npos)
    {
      continue;
    }
    // For the part "1.2 " the first kept character is at 0 and the last at 2, so substr(0, 3)
    // gives "1.2". The search can't fail here, because the part is known to hold at least one
    // other character.
    const std::string::size_type last = part.find_last_not_of(std::string(" \0", 2));
    entries.push_back(part.substr(first, last - first + 1));
  }
  return entries;
}

// Accepts the text only if the number reaches its very end: "12" gives 12, while "12x" and ""
// return false. On failure the caller's id keeps the value it had, which the parent field in
// ReadXMLAttributes relies on.
bool ParseItemID(const std::string& text, vtkIdType& id)
{
  if (text.empty())
  {
    return false;
  }
  char* end = nullptr;
  long long value = strtoll(text.c_str(), &end, 10);
  if (!end || *end != '\0')
  {
    return false;
  }
  id = static_cast<vtkIdType>(value);
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode::vtkKSDLSubjectHierarchyNode()
{
  // Both callbacks carry a plain pointer to this node as client data, which adds no reference.
  // They must therefore be taken off the scene and the data nodes before the node is gone, as the
  // destructor does.
  this->HideFromEditors = 1;
  this->SceneCallback = vtkCallbackCommand::New();
  this->SceneCallback->SetClientData(this);
  this->SceneCallback->SetCallback(&vtkKSDLSubjectHierarchyNode::OnSceneEvent);
  this->DataNodeCallback = vtkCallbackCommand::New();
  this->DataNodeCallback->SetClientData(this);
  this->DataNodeCallback->SetCallback(&vtkKSDLSubjectHierarchyNode::OnDataNodeEvent);
  // Gives a new node its scene item at once, so that other methods can count on a root even before
  // anything is read or added.
  this->ClearItems();
}

//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode::~vtkKSDLSubjectHierarchyNode()
{
  // Observers come off first, while the callback objects still exist. An event arriving later
  // would hand OnSceneEvent or OnDataNodeEvent a pointer to a destroyed node.
  this->UnobserveAllDataNodes();
  if (this->ObservedScene)
  {
    this->ObservedScene->RemoveObserver(this->SceneCallback);
    this->ObservedScene = nullptr;
  }
  this->SceneCallback->Delete();
  this->DataNodeCallback->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SceneItemID: " << this->SceneItemID << "\n";
  os << indent << "NumberOfItems: " << this->Items.size() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ClearItems()
{
  // Runs before the index is emptied, so that no data node keeps reporting to a tree that has
  // dropped its item.
  this->UnobserveAllDataNodes();
  this->Items.clear();
  this->ItemByDataNodeID.clear();
  // Numbering starts again: the scene item gets 1 and the next item 2. IDs kept by callers from
  // before the call may thus name other items later. No item events are raised for the items that
  // go.
  this->SceneItemID = 1;
  this->NextItemID = 2;
  Item sceneItem;
  sceneItem.Name = "Scene";
  sceneItem.Level = "Scene";
  this->Items[this->SceneItemID] = sceneItem;
}

//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode::Item* vtkKSDLSubjectHierarchyNode::FindItem(vtkIdType itemID)
{
  // The result points into the item table and ends with the item's removal. After raising an
  // event, look the item up again before using it, since an observer may have removed it.
  auto it = this->Items.find(itemID);
  return it == this->Items.end() ? nullptr : &it->second;
}

//----------------------------------------------------------------------------
const vtkKSDLSubjectHierarchyNode::Item* vtkKSDLSubjectHierarchyNode::FindItem(vtkIdType itemID) const
{
  auto it = this->Items.find(itemID);
  return it == this->Items.end() ? nullptr : &it->second;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::HasItem(vtkIdType itemID) const
{
  // The scene item counts as an item here, so methods that must not touch it test for SceneItemID
  // as well.
  return itemID != INVALID_ITEM_ID && this->FindItem(itemID) != nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::InvokeItemEvent(unsigned long event, vtkIdType itemID)
{
  // The call data is the address of this local variable. It is good only while the observers run,
  // so an observer that needs the ID later must copy the number.
  vtkIdType id = itemID;
  this->InvokeEvent(event, &id);
}

//----------------------------------------------------------------------------
// The node of a scene
//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(vtkKSDLScene* scene)
{
  // Only looks: a scene without a hierarchy gives null, and several hierarchies are left as they
  // are. ResolveSubjectHierarchy is the call that creates or merges.
  if (!scene)
  {
    return nullptr;
  }
  return vtkKSDLSubjectHierarchyNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLSubjectHierarchyNode"));
}

//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(vtkKSDLScene* scene)
{
  if (!scene)
  {
    vtkGenericWarningMacro("vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy failed: invalid scene");
    return nullptr;
  }
  // Three cases follow: no hierarchy yet, so one is made; an import in progress, so the first is
  // returned untouched; otherwise all further ones are merged into the first and removed from the
  // scene.
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSubjectHierarchyNode", nodes);
  if (nodes.empty())
  {
    // The hierarchy is made on demand and is empty: making it does not give
    // an unmodified scene anything to save.
    const bool sceneModified = scene->GetModifiedSinceRead();
    vtkSmartPointer<vtkKSDLSubjectHierarchyNode> newNode = vtkSmartPointer<vtkKSDLSubjectHierarchyNode>::New();
    newNode->SetName("SubjectHierarchy");
    vtkKSDLSubjectHierarchyNode* added = vtkKSDLSubjectHierarchyNode::SafeDownCast(scene->AddNode(newNode));
    if (!added)
    {
      vtkGenericWarningMacro("vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy failed: "
                             "the scene refused a new subject hierarchy node");
    }
    else if (!sceneModified)
    {
      // Reached only if the scene was unmodified before the node was added, so changes that were
      // already waiting to be saved stay marked.
      scene->ResetModifiedSinceRead();
    }
    return added;
  }
  vtkKSDLSubjectHierarchyNode* kept = vtkKSDLSubjectHierarchyNode::SafeDownCast(nodes.front());
  if (scene->IsImporting())
  {
    // References of nodes read from the imported file are only final once
    // the import ends: the merge happens then (the import end resolves again).
    return kept;
  }
  // The merge and the removals below raise events whose observers may drop references to the kept
  // node. This one holds it until the tidying at the end is done.
  vtkSmartPointer<vtkKSDLSubjectHierarchyNode> keepAlive = kept;
  for (size_t i = 1; i < nodes.size(); ++i)
  {
    // Held by a smart pointer, since the scene lets go of the node in RemoveNode. The contents
    // must be merged before that call.
    vtkSmartPointer<vtkKSDLSubjectHierarchyNode> other = vtkKSDLSubjectHierarchyNode::SafeDownCast(nodes[i]);
    if (!other || other == kept)
    {
      continue;
    }
    kept->MergeFrom(other);
    scene->RemoveNode(other);
  }
  // Items may name data nodes that the scene doesn't have, and those items go first. MergeFrom
  // doesn't observe the data nodes of the items it copies, so ObserveAllDataNodes has to follow,
  // or later changes of those nodes would raise no item events.
  kept->RemoveItemsOfMissingDataNodes();
  kept->ObserveAllDataNodes();
  return kept;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::MergeFrom(vtkKSDLSubjectHierarchyNode* other)
{
  if (!other || other == this)
  {
    return;
  }
  // Copy the other tree below our scene item, parents before children.
  std::map<vtkIdType, vtkIdType> newIDs;
  // Maps IDs of the other tree to IDs here. The two scene items stand for each other, so the other
  // tree's top items end up directly below this scene item.
  newIDs[other->SceneItemID] = this->SceneItemID;
  std::vector<vtkIdType> otherItems;
  other->GetItemChildren(other->SceneItemID, otherItems, true);
  std::vector<vtkIdType> added;
  // IDs given in place of taken ones come after every ID of the other tree.
  this->NextItemID = std::max(this->NextItemID, other->NextItemID);
  // With items 1 to 3 here and 1 to 5 in the other tree, NextItemID becomes 6. Item 2 is taken and
  // becomes 6, 3 becomes 7, while 4 and 5 are free and keep their numbers. Had numbering gone on
  // at 4, the replacement for item 2 would have taken the place of the other tree's item 4.
  for (vtkIdType otherID : otherItems)
  {
    const Item* source = other->FindItem(otherID);
    if (!source)
    {
      continue;
    }
    // The recursive list puts parents before children, so the parent is normally in the map
    // already. The scene item is the fallback.
    auto parentIt = newIDs.find(source->Parent);
    vtkIdType parentID = parentIt == newIDs.end() ? this->SceneItemID : parentIt->second;
    if (!source->DataNodeID.empty())
    {
      auto existing = this->ItemByDataNodeID.find(source->DataNodeID);
      // Keeps the rule of one item per data node. The item already here wins: the other's level,
      // attributes and UIDs are not carried over.
      if (existing != this->ItemByDataNodeID.end())
      {
        // The data node has an item here already: the other one's children join it.
        newIDs[otherID] = existing->second;
        continue;
      }
    }
    Item copy = *source;
    // The copied list holds IDs of the other tree. It is built up again as each child is added
    // through AddItemInternal, which enters it in its new parent.
    copy.Children.clear();
    // Items keep their IDs where they are free (all of them when this tree
    // was empty, as after a scene close).
    vtkIdType newID = this->AddItemInternal(parentID, copy, otherID);
    newIDs[otherID] = newID;
    added.push_back(newID);
  }
  // Emptied so that its data nodes no longer report to it and it holds no items when the caller
  // removes it from the scene.
  other->ClearItems();
  // The events wait until the whole tree is copied, so that an observer of the first one already
  // finds each added item with its parent and children.
  for (vtkIdType id : added)
  {
    this->InvokeItemEvent(SubjectHierarchyItemAddedEvent, id);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::RemoveItemsOfMissingDataNodes()
{
  vtkKSDLScene* scene = this->GetScene();
  if (!scene)
  {
    return;
  }
  // Collected first and removed afterwards, because RemoveItem erases from the table that this
  // loop walks.
  std::vector<vtkIdType> missing;
  for (const auto& entry : this->Items)
  {
    if (!entry.second.DataNodeID.empty() && !scene->GetNodeByID(entry.second.DataNodeID))
    {
      missing.push_back(entry.first);
    }
  }
  for (vtkIdType id : missing)
  {
    // An ID may be gone by now: removing a virtual branch takes its descendants along, and
    // observers can remove items too. Without the test RemoveItem would report an error.
    if (this->HasItem(id))
    {
      // A virtual branch goes as a whole. The children of other items survive and move up to the
      // removed item's parent.
      this->RemoveItem(id, false, this->IsItemVirtualBranchParent(id));
    }
  }
}

//----------------------------------------------------------------------------
// Items
//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::AddItemInternal(vtkIdType parentItemID, Item item, vtkIdType requestedID,
  int position)
{
  // Enters an item and its links but raises no event and doesn't observe the data node. That is
  // left to the callers, so that a merge or a file read can finish the whole tree first. The
  // caller also makes sure that the data node has no other item.
  Item* parent = this->FindItem(parentItemID);
  if (!parent)
  {
    return INVALID_ITEM_ID;
  }
  // A requested ID is a wish: it is granted if free, and replaced by the next number if it is zero
  // or taken. Callers must go on with the returned ID.
  vtkIdType id = requestedID;
  if (id == INVALID_ITEM_ID || this->Items.count(id))
  {
    id = this->NextItemID;
  }
  // Keeps NextItemID above every ID handed out here. If ID 10 is requested while the next number
  // is 4, the counter jumps to 11, so that counting on from 4 can't run into 10 later.
  this->NextItemID = std::max(this->NextItemID, id + 1);
  item.Parent = parentItemID;
  // With children 5 and 6, position 1 puts the new item between them. A negative position, or one
  // at or past the end, appends.
  if (position >= 0 && position < static_cast<int>(parent->Children.size()))
  {
    parent->Children.insert(parent->Children.begin() + position, id);
  }
  else
  {
    parent->Children.push_back(id);
  }
  // Has to come before the item is moved into the table below, since its DataNodeID can't be
  // relied on after the move.
  if (!item.DataNodeID.empty())
  {
    this->ItemByDataNodeID[item.DataNodeID] = id;
  }
  this->Items[id] = std::move(item);
  // The tree is part of what the scene file holds; the item events announce
  // the change, so the time stamp moves on without a modified event.
  this->MTime.Modified();
  return id;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::CreateItem(vtkIdType parentItemID, vtkKSDLNode* dataNode,
  const char* ownerPluginName)
{
  // The item stores the node's ID, not a pointer, so a node without an ID can't be attached.
  if (!dataNode || !dataNode->GetID())
  {
    vtkErrorMacro("CreateItem failed: invalid data node");
    return INVALID_ITEM_ID;
  }
  // The ID is looked up in this node's scene on each access. A node of another scene would not be
  // found, or would be confused with one that has the same ID.
  if (!this->GetScene() || dataNode->GetScene() != this->GetScene())
  {
    vtkErrorMacro(
      "CreateItem failed: the data node " << dataNode->GetID() << " is not in the scene of the subject hierarchy");
    return INVALID_ITEM_ID;
  }
  if (dataNode == this || dataNode->IsA("vtkKSDLSubjectHierarchyNode"))
  {
    vtkErrorMacro("CreateItem failed: a subject hierarchy node cannot be a data node");
    return INVALID_ITEM_ID;
  }
  if (!this->HasItem(parentItemID))
  {
    vtkErrorMacro("CreateItem failed: invalid parent item " << parentItemID);
    return INVALID_ITEM_ID;
  }
  // Calling this again for the same node is allowed: it returns the item the node already has,
  // after moving it if the parent differs. No added event is raised in that case.
  vtkIdType existing = this->GetItemByDataNode(dataNode);
  if (existing != INVALID_ITEM_ID)
  {
    // One item per data node: the existing item is moved.
    if (this->GetItemParent(existing) != parentItemID && !this->SetItemParent(existing, parentItemID, true))
    {
      return INVALID_ITEM_ID;
    }
    // A null or empty plug-in name leaves the owner of an existing item as it is.
    if (ownerPluginName && *ownerPluginName)
    {
      this->SetItemOwnerPluginName(existing, ownerPluginName);
    }
    return existing;
  }
  Item item;
  item.DataNodeID = dataNode->GetID();
  // A stored copy of the name. While the scene has the data node, GetItemName reads the name from
  // the node instead.
  item.Name = dataNode->GetName() ? dataNode->GetName() : "";
  item.OwnerPluginName = ownerPluginName ? ownerPluginName : "";
  vtkIdType id = this->AddItemInternal(parentItemID, item);
  // Comes before the added event, so that changes an observer of that event makes to the node are
  // already passed on as item events.
  this->ObserveDataNode(dataNode);
  this->InvokeItemEvent(SubjectHierarchyItemAddedEvent, id);
  return id;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::CreateHierarchyItem(vtkIdType parentItemID, const std::string& name,
  const std::string& level)
{
  // Position -1 appends the item after its siblings.
  return this->CreateHierarchyItem(parentItemID, name, level, -1);
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::CreateHierarchyItem(vtkIdType parentItemID, const std::string& name,
  const std::string& level, int position)
{
  if (!this->HasItem(parentItemID))
  {
    vtkErrorMacro("CreateHierarchyItem failed: invalid parent item " << parentItemID);
    return INVALID_ITEM_ID;
  }
  // The item has no data node, so its name and visibility live in the item itself. Names need not
  // be unique; GenerateUniqueItemName helps where they should be.
  Item item;
  item.Name = name;
  item.Level = level;
  vtkIdType id = this->AddItemInternal(parentItemID, item, INVALID_ITEM_ID, position);
  this->InvokeItemEvent(SubjectHierarchyItemAddedEvent, id);
  return id;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::CreateFolderItem(vtkIdType parentItemID, const std::string& name)
{
  // An ordinary hierarchy item; only the level text marks it as a folder.
  return this->CreateHierarchyItem(parentItemID, name, GetFolderLevel());
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::RemoveItemInternal(vtkIdType itemID)
{
  // Takes out this one item and keeps its children by moving them up. RemoveItem decides what else
  // goes, checks the arguments and reports errors.
  if (!this->HasItem(itemID) || itemID == this->SceneItemID)
  {
    return;
  }
  // Raised while the item, its links and its data node ID are all still in place, so this is the
  // last moment an observer can read them.
  this->InvokeItemEvent(SubjectHierarchyItemAboutToBeRemovedEvent, itemID);
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    return; // removed by an observer
  }
  vtkIdType parentID = item->Parent;
  Item* parent = this->FindItem(parentID);
  std::vector<vtkIdType> orphans = item->Children;
  std::string dataNodeID = item->DataNodeID;
  // Children move to the item's place under its parent.
  if (parent)
  {
    // The children take the gap the item leaves, in their own order. If the parent has 4, 5, 6 and
    // item 5 has children 7 and 8, erasing 5 leaves the iterator at 6, and the insert gives 4, 7,
    // 8, 6.
    auto pos = std::find(parent->Children.begin(), parent->Children.end(), itemID);
    pos = parent->Children.erase(pos);
    parent->Children.insert(pos, orphans.begin(), orphans.end());
  }
  for (vtkIdType child : orphans)
  {
    if (Item* childItem = this->FindItem(child))
    {
      // The second half of the move: child lists and Parent fields must agree, since downward
      // walks read the one and upward walks the other.
      childItem->Parent = parent ? parentID : this->SceneItemID;
    }
  }
  // Without a parent entry there is no gap to fill, so the children go to the end of the scene
  // item's list and stay reachable from the root.
  if (!parent)
  {
    Item* sceneItem = this->FindItem(this->SceneItemID);
    sceneItem->Children.insert(sceneItem->Children.end(), orphans.begin(), orphans.end());
  }
  // Index entry, observer and observation record go together with the item. An index entry left
  // behind would make GetItemByDataNode return an ID that no longer exists.
  if (!dataNodeID.empty())
  {
    this->ItemByDataNodeID.erase(dataNodeID);
    auto observed = this->ObservedDataNodes.find(dataNodeID);
    if (observed != this->ObservedDataNodes.end())
    {
      // The record can hold a null node, in which case there is no observer to take off.
      if (vtkKSDLNode* dataNode = observed->second)
      {
        dataNode->RemoveObservers(vtkCommand::AnyEvent, this->DataNodeCallback);
      }
      this->ObservedDataNodes.erase(observed);
    }
  }
  this->Items.erase(itemID);
  this->MTime.Modified();
  // The ID in this event no longer leads to an item. Observers can use it only to drop what they
  // stored under that number.
  this->InvokeItemEvent(SubjectHierarchyItemRemovedEvent, itemID);
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::RemoveItem(vtkIdType itemID, bool removeDataNode, bool recursive)
{
  if (!this->HasItem(itemID))
  {
    vtkErrorMacro("RemoveItem failed: invalid item " << itemID);
    return false;
  }
  // With recursive set, the scene item is accepted as "empty the tree": its descendants go and it
  // stays itself.
  if (itemID == this->SceneItemID && !recursive)
  {
    vtkErrorMacro("RemoveItem failed: the scene item cannot be removed");
    return false;
  }
  // Deepest items first, so that every removal leaves no orphan behind.
  std::vector<vtkIdType> toRemove;
  if (recursive)
  {
    std::vector<vtkIdType> descendants;
    this->GetItemChildren(itemID, descendants, true);
    // The list is parents-first, so reversing it puts the deepest items first. If item 2 has
    // children 3 and 5, and 3 has child 4, the list 3, 4, 5 turns into 5, 4, 3, and 2 is added
    // last.
    toRemove.assign(descendants.rbegin(), descendants.rend());
  }
  if (itemID != this->SceneItemID)
  {
    toRemove.push_back(itemID);
  }
  // Held for the whole loop, since the events raised by the removals may lead to references to the
  // scene being dropped.
  vtkSmartPointer<vtkKSDLScene> scene = this->GetScene();
  for (vtkIdType id : toRemove)
  {
    // Observers of an earlier removal may have taken this item out already.
    if (!this->HasItem(id))
    {
      continue;
    }
    // Fetched before the item goes, because afterwards nothing links the ID to the node. The
    // reference also keeps the node alive through the events.
    vtkSmartPointer<vtkKSDLNode> dataNode = removeDataNode ? this->GetItemDataNode(id) : nullptr;
    // The item goes before its data node. When the scene then reports the node's removal,
    // OnSceneEvent finds no item for it and doesn't start a second removal.
    this->RemoveItemInternal(id);
    // An observer of the item events may have removed the node from the scene already.
    if (dataNode && scene && scene->IsNodePresent(dataNode))
    {
      // The display and storage nodes go with their data node, unless
      // another node of the scene still uses them.
      std::vector<vtkSmartPointer<vtkKSDLNode>> companions;
      if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(dataNode))
      {
        for (int i = 0; i < displayable->GetNumberOfDisplayNodes(); ++i)
        {
          companions.emplace_back(displayable->GetNthDisplayNode(i));
        }
      }
      if (vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(dataNode))
      {
        for (int i = 0; i < storable->GetNumberOfStorageNodes(); ++i)
        {
          companions.emplace_back(storable->GetNthStorageNode(i));
        }
      }
      scene->RemoveNode(dataNode);
      for (vtkKSDLNode* companion : companions)
      {
        // Skips empty slots as well as nodes that went with an earlier removal, for example one
        // that is listed twice.
        if (!companion || !scene->IsNodePresent(companion))
        {
          continue;
        }
        // Asked only after the data node has left the scene, so that it doesn't count as a user
        // itself. A display node shared with another data node therefore stays.
        std::vector<vtkKSDLNode*> users;
        scene->GetReferencingNodes(companion, users);
        if (users.empty())
        {
          scene->RemoveNode(companion);
        }
      }
    }
  }
  return true;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemByDataNode(vtkKSDLNode* dataNode) const
{
  if (!dataNode || !dataNode->GetID())
  {
    return INVALID_ITEM_ID;
  }
  // The index is keyed by ID alone, so a hit is not yet proof that it is this very node. The
  // comparison with the scene's node below settles that.
  auto it = this->ItemByDataNodeID.find(dataNode->GetID());
  if (it == this->ItemByDataNodeID.end())
  {
    return INVALID_ITEM_ID;
  }
  // Another node with the same ID (of another scene) has no item here.
  return (this->GetScene() && this->GetScene()->GetNodeByID(dataNode->GetID()) == dataNode) ? it->second
                                                                                            : INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLSubjectHierarchyNode::GetItemDataNode(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  // Null has several causes: an unknown item, an item without a data node, no scene, or an ID the
  // scene can't find. The item may thus still name a node when this returns null.
  if (!item || item->DataNodeID.empty() || !this->GetScene())
  {
    return nullptr;
  }
  return this->GetScene()->GetNodeByID(item->DataNodeID);
}

//----------------------------------------------------------------------------
// Tree
//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemParent(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  // The scene item answers with the invalid ID, which ends the walks from item to parent.
  return (item && itemID != this->SceneItemID) ? item->Parent : INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::IsItemInBranch(vtkIdType itemID, vtkIdType branchRootID) const
{
  // An item is in its own branch, so equal IDs give true. The counter bounds the walk by the
  // number of items, so that it ends even if parents form a loop, which SetItemParent allows to
  // arise when its circular check is off.
  size_t guard = 0;
  for (vtkIdType id = itemID; id != INVALID_ITEM_ID && guard <= this->Items.size(); id = this->GetItemParent(id))
  {
    if (id == branchRootID)
    {
      return true;
    }
    ++guard;
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::SetItemParent(vtkIdType itemID, vtkIdType parentItemID, bool enableCircularCheck)
{
  if (!this->HasItem(itemID) || itemID == this->SceneItemID)
  {
    vtkErrorMacro("SetItemParent failed: invalid item " << itemID);
    return false;
  }
  if (!this->HasItem(parentItemID))
  {
    vtkErrorMacro("SetItemParent failed: invalid parent item " << parentItemID);
    return false;
  }
  // The check walks up from the new parent looking for the item. A caller that turns it off must
  // know that the new parent is not a descendant; otherwise the branch would be cut off from the
  // scene item and closed into a ring.
  if (parentItemID == itemID || (enableCircularCheck && this->IsItemInBranch(parentItemID, itemID)))
  {
    vtkErrorMacro("SetItemParent failed: item " << parentItemID << " is in the branch of item " << itemID);
    return false;
  }
  Item* item = this->FindItem(itemID);
  // Already there: the item keeps its position among its siblings and no event is raised.
  if (item->Parent == parentItemID)
  {
    return true;
  }
  // Moved into or out of a folder that shows or hides its branch: the views
  // draw the branch again.
  auto underFolderDisplay = [this](vtkIdType parent) {
    // The walk starts at the parent, so a folder display node on the moved item itself doesn't
    // count, and it stops below the scene item.
    for (; parent != INVALID_ITEM_ID && parent != this->SceneItemID; parent = this->GetItemParent(parent))
    {
      if (vtkKSDLFolderDisplayNode::SafeDownCast(this->GetItemDataNode(parent)))
      {
        return true;
      }
    }
    return false;
  };
  // Worked out before the links change, while item->Parent still names the old place. Leaving a
  // folder matters as much as entering one.
  const bool redraw = underFolderDisplay(item->Parent) || underFolderDisplay(parentItemID);
  // The child list of the old parent, the Parent field and the child list of the new parent change
  // together before any event, so that observers see a consistent tree.
  if (Item* oldParent = this->FindItem(item->Parent))
  {
    oldParent->Children.erase(std::remove(oldParent->Children.begin(), oldParent->Children.end(), itemID),
      oldParent->Children.end());
  }
  item->Parent = parentItemID;
  // The item becomes the last child of its new parent; use MoveItem afterwards for another place.
  this->FindItem(parentItemID)->Children.push_back(itemID);
  this->Modified();
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
  if (redraw)
  {
    // Comes last, so that display nodes in the branch are told only once the item has its new
    // parent.
    vtkKSDLFolderDisplayNode::ChildDisplayNodesModified(this, itemID);
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::GetItemChildren(vtkIdType itemID, std::vector<vtkIdType>& childIDs,
  bool recursive) const
{
  // Cleared even for an unknown item, so the caller never reads results of an earlier call. The
  // item itself is not put in front of its children.
  childIDs.clear();
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return;
  }
  if (!recursive)
  {
    childIDs = item->Children;
    return;
  }
  // Depth first, each item before its children, without recursion.
  std::vector<vtkIdType> stack(item->Children.rbegin(), item->Children.rend());
  std::set<vtkIdType> seen;
  while (!stack.empty())
  {
    vtkIdType id = stack.back();
    stack.pop_back();
    // An ID met a second time is passed over, so the walk ends even if child lists form a loop.
    if (!seen.insert(id).second)
    {
      continue;
    }
    childIDs.push_back(id);
    if (const Item* child = this->FindItem(id))
    {
      stack.insert(stack.end(), child->Children.rbegin(), child->Children.rend());
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::GetItemChildren(vtkIdType itemID, vtkIdList* childIDs, bool recursive) const
{
  if (!childIDs)
  {
    return;
  }
  // Emptied before the lookup, so an unknown item leaves an empty list.
  childIDs->Reset();
  std::vector<vtkIdType> ids;
  this->GetItemChildren(itemID, ids, recursive);
  for (vtkIdType id : ids)
  {
    childIDs->InsertNextId(id);
  }
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemChildWithName(vtkIdType parentItemID, const std::string& name,
  bool recursive) const
{
  // The first match in tree order wins. With recursive set, a match deep under the first child
  // comes before a direct child further down. The names compared are those GetItemName gives, so a
  // data node's current name counts.
  std::vector<vtkIdType> children;
  this->GetItemChildren(parentItemID, children, recursive);
  for (vtkIdType id : children)
  {
    if (this->GetItemName(id) == name)
    {
      return id;
    }
  }
  return INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::GetDataNodesInBranch(vtkIdType itemID, vtkCollection* dataNodeCollection,
  const char* childClass) const
{
  if (!dataNodeCollection)
  {
    return;
  }
  // Emptied before the item is checked, so an invalid item leaves an empty collection rather than
  // old content.
  dataNodeCollection->RemoveAllItems();
  if (!this->HasItem(itemID))
  {
    return;
  }
  std::vector<vtkIdType> branch;
  this->GetItemChildren(itemID, branch, true);
  // The item's own data node belongs to the result and comes first.
  branch.insert(branch.begin(), itemID);
  for (vtkIdType id : branch)
  {
    vtkKSDLNode* node = this->GetItemDataNode(id);
    // A null or empty class name lets each node through. IsA accepts subclasses of the named class
    // too.
    if (node && (!childClass || !*childClass || node->IsA(childClass)))
    {
      dataNodeCollection->AddItem(node);
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::IsItemVirtualBranchParent(vtkIdType itemID) const
{
  // Only the presence of the attribute counts; its value, even an empty one, is not looked at.
  // Items marked this way lose their whole branch when their data node leaves the scene.
  return this->HasItemAttribute(itemID, GetVirtualBranchAttributeName());
}

//----------------------------------------------------------------------------
int vtkKSDLSubjectHierarchyNode::GetNumberOfItemChildren(vtkIdType itemID, bool recursive) const
{
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return 0;
  }
  if (!recursive)
  {
    return static_cast<int>(item->Children.size());
  }
  // Counts descendants at all depths by building the full list, so the cost grows with the size of
  // the branch.
  std::vector<vtkIdType> descendants;
  this->GetItemChildren(itemID, descendants, true);
  return static_cast<int>(descendants.size());
}

//----------------------------------------------------------------------------
int vtkKSDLSubjectHierarchyNode::GetItemPositionUnderParent(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  // The scene item has no siblings and so no position; -1 also stands for unknown items.
  if (!item || itemID == this->SceneItemID)
  {
    return -1;
  }
  const Item* parent = this->FindItem(item->Parent);
  if (!parent)
  {
    return -1;
  }
  auto it = std::find(parent->Children.begin(), parent->Children.end(), itemID);
  return it == parent->Children.end() ? -1 : static_cast<int>(it - parent->Children.begin());
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemByPositionUnderParent(vtkIdType parentItemID, int position) const
{
  const Item* parent = this->FindItem(parentItemID);
  // The range check makes this the counterpart of GetItemPositionUnderParent: its -1 leads back to
  // the invalid ID.
  if (!parent || position < 0 || position >= static_cast<int>(parent->Children.size()))
  {
    return INVALID_ITEM_ID;
  }
  return parent->Children[position];
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemChildrenOrder(vtkIdType parentItemID, Item* parent,
  std::vector<vtkIdType> order)
{
  // The caller must pass the same children in another order, since Parent fields are not updated
  // here. An unchanged order raises no event.
  if (!parent || parent->Children == order)
  {
    return;
  }
  parent->Children = std::move(order);
  this->Modified();
  // The event names the parent, not the child that moved.
  this->InvokeItemEvent(SubjectHierarchyItemChildrenReorderedEvent, parentItemID);
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::MoveItem(vtkIdType itemID, vtkIdType beforeItemID)
{
  const Item* item = this->FindItem(itemID);
  if (!item || itemID == this->SceneItemID)
  {
    vtkErrorMacro("MoveItem failed: invalid item " << itemID);
    return false;
  }
  Item* parent = this->FindItem(item->Parent);
  if (!parent)
  {
    vtkErrorMacro("MoveItem failed: item " << itemID << " has no parent");
    return false;
  }
  // Handled ahead of the search: the item is taken out of the list below, so it could not be found
  // as its own successor.
  if (beforeItemID == itemID)
  {
    return true;
  }
  // Works on a copy, so a failed search leaves the real order untouched. Moving 5 before 3 in 2,
  // 3, 4, 5 first gives 2, 3, 4 and then 2, 5, 3, 4.
  std::vector<vtkIdType> order = parent->Children;
  order.erase(std::remove(order.begin(), order.end(), itemID), order.end());
  // With the invalid ID as successor the end is kept, and the item becomes the last child.
  auto before = order.end();
  if (beforeItemID != INVALID_ITEM_ID)
  {
    // Searched after the item was erased, because erasing would invalidate an iterator taken
    // earlier.
    before = std::find(order.begin(), order.end(), beforeItemID);
    if (before == order.end())
    {
      vtkErrorMacro("MoveItem failed: item " << beforeItemID << " is not a sibling of item " << itemID);
      return false;
    }
  }
  order.insert(before, itemID);
  this->SetItemChildrenOrder(item->Parent, parent, std::move(order));
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::ReorderItemChildren(vtkIdType parentItemID, vtkIdList* childIDs)
{
  Item* parent = this->FindItem(parentItemID);
  if (!parent || !childIDs)
  {
    vtkErrorMacro("ReorderItemChildren failed: invalid parent item " << parentItemID << " or child list");
    return false;
  }
  // The list given may be incomplete or wrong without any child being lost or doubled. For
  // children 2, 3, 4, 5 and the list 4, 9, 4, 2, the 9 and the second 4 are dropped, which gives
  // 4, 2, and then 3 and 5 follow in their old order.
  std::set<vtkIdType> children(parent->Children.begin(), parent->Children.end());
  std::set<vtkIdType> placed;
  std::vector<vtkIdType> order;
  order.reserve(parent->Children.size());
  for (vtkIdType i = 0; i < childIDs->GetNumberOfIds(); ++i)
  {
    vtkIdType id = childIDs->GetId(i);
    // The insert into placed both tests and marks, so a repeated ID is taken only the first time.
    if (children.count(id) && placed.insert(id).second)
    {
      order.push_back(id);
    }
  }
  for (vtkIdType id : parent->Children)
  {
    if (!placed.count(id))
    {
      order.push_back(id);
    }
  }
  this->SetItemChildrenOrder(parentItemID, parent, std::move(order));
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::GetItemExpanded(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  return item ? item->Expanded : false;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemExpanded(vtkIdType itemID, bool expanded)
{
  if (Item* item = this->FindItem(itemID))
  {
    // Changes the flag alone: no event is raised, and an unknown item is ignored without an error.
    item->Expanded = expanded;
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::IsAnyNodeInBranchTransformed(vtkIdType itemID, bool includeParentItem,
  vtkKSDLTransformNode* exceptionNode) const
{
  if (!this->HasItem(itemID))
  {
    return false;
  }
  std::vector<vtkIdType> branch;
  this->GetItemChildren(itemID, branch, true);
  // Without this the item's own node is left out and only its descendants are tested.
  if (includeParentItem)
  {
    branch.insert(branch.begin(), itemID);
  }
  for (vtkIdType id : branch)
  {
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(this->GetItemDataNode(id));
    if (!node)
    {
      continue;
    }
    vtkKSDLTransformNode* parentTransform = node->GetParentTransformNode();
    // One transform can be excused, for instance the one a caller is about to apply to the branch.
    // With a null exception, any parent transform gives true.
    if (parentTransform && parentTransform != exceptionNode)
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode* vtkKSDLSubjectHierarchyNode::GetDisplayNodeForItem(vtkIdType itemID) const
{
  vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(this->GetItemDataNode(itemID));
  // Gives only the node that GetDisplayNode picks. Visibility, in contrast, is asked of the
  // displayable node as a whole.
  return displayable ? displayable->GetDisplayNode() : nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::SetItemDataNode(vtkIdType itemID, vtkKSDLNode* dataNode)
{
  Item* item = this->FindItem(itemID);
  if (!item || itemID == this->SceneItemID)
  {
    vtkErrorMacro("SetItemDataNode failed: invalid item " << itemID);
    return false;
  }
  if (!dataNode || !dataNode->GetID() || !this->GetScene() || dataNode->GetScene() != this->GetScene() ||
      dataNode->IsA("vtkKSDLSubjectHierarchyNode"))
  {
    vtkErrorMacro("SetItemDataNode failed: invalid data node");
    return false;
  }
  // A data node can be set only once: neither replacing nor clearing is offered here. CreateItem
  // is the way to get an item that has its node from the start.
  if (!item->DataNodeID.empty())
  {
    vtkErrorMacro("SetItemDataNode failed: item " << itemID << " has a data node already");
    return false;
  }
  // Keeps one item per data node. A second item would overwrite the index entry and the first
  // could no longer be found by its node.
  if (this->GetItemByDataNode(dataNode) != INVALID_ITEM_ID)
  {
    vtkErrorMacro("SetItemDataNode failed: node " << dataNode->GetID() << " has an item already");
    return false;
  }
  // Item, index and observation are set together, as they are for an item made by CreateItem. From
  // here on GetItemName reports the data node's name instead of the stored one.
  item->DataNodeID = dataNode->GetID();
  this->ItemByDataNodeID[item->DataNodeID] = itemID;
  this->ObserveDataNode(dataNode);
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
  return true;
}

//----------------------------------------------------------------------------
// Printing
//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::PrintItem(vtkIdType itemID, ostream& os, vtkIndent indent) const
{
  // Prints what the getters return, so name and data node are the current ones from the scene. An
  // unknown item prints nothing.
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return;
  }
  vtkKSDLNode* dataNode = this->GetItemDataNode(itemID);
  os << indent << "ID: " << itemID << "\n";
  os << indent << "Name: " << this->GetItemName(itemID) << "\n";
  os << indent << "Level: " << this->GetItemLevel(itemID) << "\n";
  os << indent << "DataNode: " << (dataNode && dataNode->GetID() ? dataNode->GetID() : "(none)") << "\n";
  os << indent << "Parent: " << this->GetItemParent(itemID) << "\n";
  os << indent << "OwnerPluginName: " << this->GetItemOwnerPluginName(itemID) << "\n";
  os << indent << "Expanded: " << (this->GetItemExpanded(itemID) ? "true" : "false") << "\n";
  const std::vector<std::string> attributes = this->GetItemAttributeNames(itemID);
  os << indent << "Attributes:";
  for (const std::string& name : attributes)
  {
    os << " " << name << ":" << this->GetItemAttribute(itemID, name);
  }
  os << "\n";
  std::vector<vtkIdType> children;
  this->GetItemChildren(itemID, children);
  os << indent << "Children:";
  for (vtkIdType child : children)
  {
    os << " " << child;
  }
  os << "\n";
}

//----------------------------------------------------------------------------
// Names
//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GetItemName(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return std::string();
  }
  // The data node's name takes precedence, even when it is unset and gives an empty string. The
  // stored name serves items without a data node and those whose node the scene can't find.
  if (vtkKSDLNode* node = this->GetItemDataNode(itemID))
  {
    return node->GetName() ? node->GetName() : std::string();
  }
  return item->Name;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemName(vtkIdType itemID, const std::string& name)
{
  Item* item = this->FindItem(itemID);
  if (item)
  {
    if (vtkKSDLNode* node = this->GetItemDataNode(itemID))
    {
      // The stored copy is set first, so it is up to date by the time the node's event arrives.
      item->Name = name;
      // The data node's modified event raises the item-modified event.
      node->SetName(name.c_str());
      return;
    }
  }
  // Reached for items without a node in the scene, and for unknown items, for which SetItemText
  // reports the error.
  this->SetItemText(itemID, &Item::Name, name, "SetItemName");
}

//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GenerateUniqueItemName(const std::string& baseName) const
{
  // The names of all items in the tree are compared, not just those of siblings. The scene item is
  // left out, so "Scene" itself can be returned.
  std::set<std::string> names;
  for (const auto& entry : this->Items)
  {
    if (entry.first != this->SceneItemID)
    {
      names.insert(this->GetItemName(entry.first));
    }
  }
  if (!names.count(baseName))
  {
    return baseName;
  }
  // If "Scan" and "Scan_1" exist, the result for "Scan" is "Scan_2". The loop has no upper limit
  // but must end, since the set of names is finite.
  for (size_t i = 1;; ++i)
  {
    std::string candidate = baseName + "_" + std::to_string(i);
    if (!names.count(candidate))
    {
      return candidate;
    }
  }
}

//----------------------------------------------------------------------------
// Levels and attributes
//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GetItemLevel(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  // An unknown item and an item without a level both give an empty string. IsItemLevel tells them
  // apart.
  return item ? item->Level : std::string();
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemAncestorAtLevel(vtkIdType itemID, const std::string& level) const
{
  const Item* item = this->FindItem(itemID);
  // The chain of parents ends at the scene item; a bound guards a loop.
  std::size_t steps = this->Items.size();
  while (item && steps-- > 0)
  {
    // The search starts at the parent, so the item's own level doesn't matter. The scene item is
    // tested too, which means that asking for its level finds it.
    const vtkIdType parentID = item->Parent;
    const Item* parent = this->FindItem(parentID);
    if (!parent)
    {
      break;
    }
    if (parent->Level == level)
    {
      return parentID;
    }
    item = parent;
  }
  return INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemLevel(vtkIdType itemID, const std::string& level)
{
  // Any text is accepted as a level; it isn't checked against a list of known ones.
  this->SetItemText(itemID, &Item::Level, level, "SetItemLevel");
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::IsItemLevel(vtkIdType itemID, const std::string& level) const
{
  const Item* item = this->FindItem(itemID);
  // False for an unknown item even when an empty level is asked for.
  return item && item->Level == level;
}

//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GetItemAttribute(vtkIdType itemID, const std::string& attributeName) const
{
  const Item* item = this->FindItem(itemID);
  if (item)
  {
    // A missing attribute and one with an empty value both give an empty string. Use
    // HasItemAttribute where the difference matters.
    for (const auto& attribute : item->Attributes)
    {
      if (attribute.first == attributeName)
      {
        return attribute.second;
      }
    }
  }
  return std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemAttribute(vtkIdType itemID, const std::string& attributeName,
  const std::string& attributeValue)
{
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    vtkErrorMacro("SetItemAttribute failed: invalid item " << itemID);
    return;
  }
  if (attributeName.empty())
  {
    vtkErrorMacro("SetItemAttribute failed: empty attribute name");
    return;
  }
  for (auto& attribute : item->Attributes)
  {
    if (attribute.first == attributeName)
    {
      // Setting the same value again raises no event, so an observer that writes an attribute back
      // doesn't set off an endless chain.
      if (attribute.second == attributeValue)
      {
        return;
      }
      attribute.second = attributeValue;
      this->Modified();
      this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
      // Has to leave the loop right after the event, as an observer may have changed the attribute
      // list that the loop walks.
      return;
    }
  }
  // New names go to the end, so names are listed and saved in the order they were added. An empty
  // value is stored as such; only RemoveItemAttribute takes an attribute away.
  item->Attributes.emplace_back(attributeName, attributeValue);
  this->Modified();
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::RemoveItemAttribute(vtkIdType itemID, const std::string& attributeName)
{
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    // A missing item or attribute is reported through the return value alone, without an error
    // message or an event.
    return false;
  }
  auto it = std::find_if(item->Attributes.begin(), item->Attributes.end(),
    [&](const std::pair<std::string, std::string>& a) { return a.first == attributeName; });
  if (it == item->Attributes.end())
  {
    return false;
  }
  item->Attributes.erase(it);
  this->Modified();
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSubjectHierarchyNode::HasItemAttribute(vtkIdType itemID, const std::string& attributeName) const
{
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return false;
  }
  // Tests the name only, so an attribute with an empty value counts as present.
  return std::any_of(item->Attributes.begin(), item->Attributes.end(),
    [&](const std::pair<std::string, std::string>& a) { return a.first == attributeName; });
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLSubjectHierarchyNode::GetItemAttributeNames(vtkIdType itemID) const
{
  std::vector<std::string> names;
  if (const Item* item = this->FindItem(itemID))
  {
    for (const auto& attribute : item->Attributes)
    {
      names.push_back(attribute.first);
    }
  }
  return names;
}

//----------------------------------------------------------------------------
// UIDs
//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemUID(vtkIdType itemID, const std::string& uidName, const std::string& uidValue)
{
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    vtkErrorMacro("SetItemUID failed: invalid item " << itemID);
    return;
  }
  if (uidName.empty())
  {
    vtkErrorMacro("SetItemUID failed: empty UID name");
    return;
  }
  auto it = std::find_if(item->UIDs.begin(), item->UIDs.end(),
    [&](const std::pair<std::string, std::string>& uid) { return uid.first == uidName; });
  // Unlike for attributes, an empty value removes the entry, and GetItemByUID in turn never
  // matches an empty value. Removing a UID that isn't there changes nothing and raises no event.
  if (uidValue.empty())
  {
    if (it == item->UIDs.end())
    {
      return;
    }
    item->UIDs.erase(it);
  }
  else if (it == item->UIDs.end())
  {
    item->UIDs.emplace_back(uidName, uidValue);
  }
  else
  {
    // Each UID name has one value per item here, so a new value replaces the old one.
    if (it->second == uidValue)
    {
      return;
    }
    it->second = uidValue;
  }
  // Reached only when an entry was added, changed or removed; the cases without a change have
  // returned above.
  this->Modified();
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GetItemUID(vtkIdType itemID, const std::string& uidName) const
{
  if (const Item* item = this->FindItem(itemID))
  {
    for (const auto& uid : item->UIDs)
    {
      if (uid.first == uidName)
      {
        return uid.second;
      }
    }
  }
  // Also the answer for an unknown item, so an empty result means only that there is no such UID.
  return std::string();
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLSubjectHierarchyNode::GetItemUIDNames(vtkIdType itemID) const
{
  std::vector<std::string> names;
  if (const Item* item = this->FindItem(itemID))
  {
    for (const auto& uid : item->UIDs)
    {
      names.push_back(uid.first);
    }
  }
  return names;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemByUID(const std::string& uidName, const std::string& uidValue) const
{
  // An empty value is no identity to search for.
  if (uidValue.empty())
  {
    return INVALID_ITEM_ID;
  }
  for (const auto& entry : this->Items)
  {
    for (const auto& uid : entry.second.UIDs)
    {
      // Compares the whole stored text. An item that stores the list "1.2\3.4" is not found by
      // "3.4" here; GetItemByUIDList does that.
      if (uid.first == uidName && uid.second == uidValue)
      {
        return entry.first;
      }
    }
  }
  return INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLSubjectHierarchyNode::GetItemByUIDList(const std::string& uidName, const std::string& uidValue) const
{
  // Goes through the same splitting as the stored lists, so padding on either side doesn't prevent
  // a match.
  const std::vector<std::string> wanted = SplitUIDList(uidValue);
  if (wanted.size() != 1)
  {
    // Empty, or itself a list: no single entry to look for.
    return INVALID_ITEM_ID;
  }
  for (const auto& entry : this->Items)
  {
    const std::string list = this->GetItemUID(entry.first, uidName);
    if (list.empty())
    {
      continue;
    }
    // Compares whole entries rather than searching the text, so "1.2" doesn't match an item that
    // lists "1.23".
    for (const std::string& value : SplitUIDList(list))
    {
      if (value == wanted.front())
      {
        return entry.first;
      }
    }
  }
  return INVALID_ITEM_ID;
}

//----------------------------------------------------------------------------
std::vector<vtkIdType> vtkKSDLSubjectHierarchyNode::GetItemsListingAnyUID(vtkIdType excludedItemID,
  const std::string& uidList, bool inReferencedInstances) const
{
  std::vector<vtkIdType> found;
  // Entries are compared one by one after splitting, so a single shared UID is enough for an item
  // to be found.
  const std::vector<std::string> uids = SplitUIDList(uidList);
  if (uids.empty())
  {
    return found;
  }
  const std::set<std::string> wanted(uids.begin(), uids.end());
  for (const auto& entry : this->Items)
  {
    // Leaves out the item the question is about, which could otherwise be found through its own
    // UIDs.
    if (entry.first == excludedItemID)
    {
      continue;
    }
    // The flag picks the side to search: the UIDs of the instances an item refers to, or the UIDs
    // of the instances it consists of.
    const std::string listed = inReferencedInstances
                                 ? this->GetItemAttribute(entry.first, GetDICOMReferencedInstanceUIDsAttributeName())
                                 : this->GetItemUID(entry.first, GetDICOMInstanceUIDName());
    if (listed.empty())
    {
      continue;
    }
    for (const std::string& uid : SplitUIDList(listed))
    {
      if (wanted.count(uid))
      {
        found.push_back(entry.first);
        // One match is enough; going on could enter the same item several times.
        break;
      }
    }
  }
  return found;
}

//----------------------------------------------------------------------------
std::vector<vtkIdType> vtkKSDLSubjectHierarchyNode::GetItemsReferencedFromItemByDICOM(vtkIdType itemID) const
{
  if (!this->HasItem(itemID))
  {
    return std::vector<vtkIdType>();
  }
  // Takes the UIDs this item refers to and looks for items that consist of them. If this item
  // refers to "1.2\1.3" and another has the instance UID "1.3", that other item is returned.
  return this->GetItemsListingAnyUID(itemID,
    this->GetItemAttribute(itemID, GetDICOMReferencedInstanceUIDsAttributeName()), false);
}

//----------------------------------------------------------------------------
std::vector<vtkIdType> vtkKSDLSubjectHierarchyNode::GetItemsReferencingItemByDICOM(vtkIdType itemID) const
{
  if (!this->HasItem(itemID))
  {
    return std::vector<vtkIdType>();
  }
  // The opposite direction: takes the instance UIDs of this item and looks for items whose
  // reference attribute lists one of them.
  return this->GetItemsListingAnyUID(itemID, this->GetItemUID(itemID, GetDICOMInstanceUIDName()), true);
}

//----------------------------------------------------------------------------
// Owner plug-in
//----------------------------------------------------------------------------
std::string vtkKSDLSubjectHierarchyNode::GetItemOwnerPluginName(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  return item ? item->OwnerPluginName : std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemOwnerPluginName(vtkIdType itemID, const std::string& ownerPluginName)
{
  // The name is stored as given; whether a plug-in of that name exists is not checked here.
  this->SetItemText(itemID, &Item::OwnerPluginName, ownerPluginName, "SetItemOwnerPluginName");
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemText(vtkIdType itemID, std::string Item::*field, const std::string& value,
  const char* function)
{
  // Shared setter for the text fields of an item: the member pointer selects the field, and the
  // function name serves only the error message. It doesn't touch the data node, which is why
  // SetItemName deals with that case first.
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    vtkErrorMacro(<< function << " failed: invalid item " << itemID);
    return;
  }
  if (item->*field == value)
  {
    return;
  }
  item->*field = value;
  this->Modified();
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::RequestOwnerPluginSearch(vtkIdType itemID)
{
  if (!this->HasItem(itemID))
  {
    vtkErrorMacro("RequestOwnerPluginSearch failed: invalid item " << itemID);
    return;
  }
  // Only raises the event. The owner changes only if an observer answers, for example with
  // SetItemOwnerPluginName.
  this->InvokeItemEvent(SubjectHierarchyItemOwnerPluginSearchRequested, itemID);
}

//----------------------------------------------------------------------------
// Display
//----------------------------------------------------------------------------
int vtkKSDLSubjectHierarchyNode::GetItemDisplayVisibility(vtkIdType itemID) const
{
  const Item* item = this->FindItem(itemID);
  if (!item)
  {
    return 0;
  }
  vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(this->GetItemDataNode(itemID));
  // As soon as the data node has a display node, the display nodes decide. The item's own value is
  // used for folders and for nodes without display.
  if (displayable && displayable->GetNumberOfDisplayNodes() > 0)
  {
    return displayable->GetDisplayVisibility();
  }
  return item->DisplayVisibility;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetItemDisplayVisibility(vtkIdType itemID, int visible)
{
  Item* item = this->FindItem(itemID);
  if (!item)
  {
    vtkErrorMacro("SetItemDisplayVisibility failed: invalid item " << itemID);
    return;
  }
  bool changed = item->DisplayVisibility != visible;
  // Stored even when display nodes decide, so the item has a current value to fall back on should
  // they go away.
  item->DisplayVisibility = visible;
  vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(this->GetItemDataNode(itemID));
  if (displayable && displayable->GetNumberOfDisplayNodes() > 0)
  {
    // The display nodes report the change through the data node (SubjectHierarchyItemDisplayModifiedEvent).
    if (displayable->GetDisplayVisibility() != visible)
    {
      displayable->SetDisplayVisibility(visible);
      // The change has been handed to the display nodes, and a second event from here would
      // announce it twice. If the display nodes already had the wanted value but the stored one
      // differed, the flag stays set and the event is raised below.
      changed = false;
    }
  }
  if (changed)
  {
    this->Modified();
    this->InvokeItemEvent(SubjectHierarchyItemDisplayModifiedEvent, itemID);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ItemModified(vtkIdType itemID)
{
  // Only announces: nothing is changed and the time stamp stays. An unknown item is passed over
  // without an error.
  if (!this->HasItem(itemID))
  {
    return;
  }
  this->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ShowItemsInView(vtkIdList* itemIDs, vtkKSDLAbstractViewNode* viewNode)
{
  if (!itemIDs)
  {
    vtkErrorMacro("ShowItemsInView failed: invalid item list");
    return;
  }
  // The call data is an array of two pointers, the item list first and the view node second, which
  // may be null. Both the order and the array matter to observers, and the array exists only
  // during the call.
  void* callData[2] = { itemIDs, viewNode };
  this->InvokeEvent(SubjectHierarchyItemShowInViewRequestedEvent, callData);
}

//----------------------------------------------------------------------------
// Observations
//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::SetScene(vtkKSDLScene* scene)
{
  // The old scene is let go first, so that node removals there no longer reach this tree.
  if (this->ObservedScene && this->ObservedScene != scene)
  {
    this->ObservedScene->RemoveObserver(this->SceneCallback);
    this->ObservedScene = nullptr;
  }
  // Must run before the superclass call, after which GetScene would already return the new scene
  // and the comparison would find no change.
  if (scene != this->GetScene())
  {
    this->UnobserveAllDataNodes();
  }
  this->Superclass::SetScene(scene);
  // The comparison keeps a repeated call with the same scene from adding a second observer, which
  // would deliver each removal twice.
  if (scene && this->ObservedScene != scene)
  {
    scene->AddObserver(vtkKSDL::SceneNodeRemovedEvent, this->SceneCallback);
    this->ObservedScene = scene;
  }
  // Nodes that are already observed are skipped, and without a scene nothing happens, so the call
  // fits each of the cases above.
  this->ObserveAllDataNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::UpdateScene(vtkKSDLScene* scene)
{
  this->Superclass::UpdateScene(scene);
  // Items can name data nodes that were not yet in the scene when the items were read. Those that
  // can be found by now are picked up here.
  this->ObserveAllDataNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::UpdateReferenceID(const char* oldID, const char* newID)
{
  this->Superclass::UpdateReferenceID(oldID, newID);
  // Empty or equal IDs need no renaming; with equal ones the index entry would only be erased and
  // put back.
  if (oldID && newID && *oldID && *newID && strcmp(oldID, newID) != 0)
  {
    this->RenameDataNodeID(oldID, newID);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::RenameDataNodeID(const std::string& oldID, const std::string& newID)
{
  // Both UpdateReferenceID and the ID event of the node lead here, so one change may arrive twice.
  // The second time the old ID is no longer in the index, and the call ends.
  auto it = this->ItemByDataNodeID.find(oldID);
  if (it == this->ItemByDataNodeID.end())
  {
    return;
  }
  // Read out before the erase, which invalidates the iterator.
  vtkIdType itemID = it->second;
  this->ItemByDataNodeID.erase(it);
  this->ItemByDataNodeID[newID] = itemID;
  if (Item* item = this->FindItem(itemID))
  {
    item->DataNodeID = newID;
  }
  // The observation follows the node under its new ID.
  auto observed = this->ObservedDataNodes.find(oldID);
  if (observed != this->ObservedDataNodes.end())
  {
    // The observer itself stays on the node; only the key of the record changes. The entry is
    // copied because erasing the old key destroys it.
    auto entry = observed->second;
    this->ObservedDataNodes.erase(observed);
    this->ObservedDataNodes[newID] = entry;
  }
  else if (this->GetScene())
  {
    // The node wasn't observed under its old ID, so it is looked up under the new one. If the
    // scene doesn't have it, ObserveDataNode ignores the null.
    this->ObserveDataNode(this->GetScene()->GetNodeByID(newID));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ObserveDataNode(vtkKSDLNode* node)
{
  // Observing twice would deliver each event twice. This test lets ObserveAllDataNodes be called
  // at any time without harm.
  if (!node || !node->GetID() || this->ObservedDataNodes.count(node->GetID()))
  {
    return;
  }
  // One observer of every event (the tree follows four of them): a scene
  // holds thousands of data nodes.
  node->AddObserver(vtkCommand::AnyEvent, this->DataNodeCallback);
  // The record is keyed by the ID of this moment, so a later change of the ID has to go through
  // RenameDataNodeID.
  this->ObservedDataNodes[node->GetID()] = node;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::UnobserveDataNode(vtkKSDLNode* node)
{
  if (!node)
  {
    return;
  }
  // The lookup by ID is the quick way. If the node has changed its ID since, or the record under
  // that ID belongs to another node, the search by pointer below finds it.
  auto it = node->GetID() ? this->ObservedDataNodes.find(node->GetID()) : this->ObservedDataNodes.end();
  if (it == this->ObservedDataNodes.end() || it->second != node)
  {
    it = std::find_if(this->ObservedDataNodes.begin(), this->ObservedDataNodes.end(),
      [node](const auto& entry) { return entry.second == node; });
  }
  if (it != this->ObservedDataNodes.end())
  {
    // Removes only this tree's callback; other observers of the node stay.
    node->RemoveObservers(vtkCommand::AnyEvent, this->DataNodeCallback);
    this->ObservedDataNodes.erase(it);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::UnobserveAllDataNodes()
{
  for (auto& entry : this->ObservedDataNodes)
  {
    if (vtkKSDLNode* node = entry.second)
    {
      node->RemoveObservers(vtkCommand::AnyEvent, this->DataNodeCallback);
    }
  }
  // Cleared after the loop, which needs the records to reach the nodes. The items and the index
  // stay as they are.
  this->ObservedDataNodes.clear();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ObserveAllDataNodes()
{
  vtkKSDLScene* scene = this->GetScene();
  if (!scene)
  {
    return;
  }
  // Goes by the index, so exactly the nodes that have an item are tried. IDs the scene can't find
  // give null and are passed over.
  for (const auto& entry : this->ItemByDataNodeID)
  {
    this->ObserveDataNode(scene->GetNodeByID(entry.first));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::OnSceneEvent(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  vtkKSDLSubjectHierarchyNode* self = static_cast<vtkKSDLSubjectHierarchyNode*>(clientData);
  vtkKSDLNode* node = reinterpret_cast<vtkKSDLNode*>(callData);
  // Removals from any scene other than the observed one are ignored, and so is the removal of the
  // hierarchy node itself.
  if (!self || caller != self->ObservedScene || eid != vtkKSDL::SceneNodeRemovedEvent || !node || node == self ||
      !node->GetID())
  {
    return;
  }
  // The index is asked directly. GetItemByDataNode accepts only a node that the scene still finds
  // under its ID, which can't be expected of one that was removed.
  auto it = self->ItemByDataNodeID.find(node->GetID());
  if (it == self->ItemByDataNodeID.end())
  {
    return;
  }
  // The removal raises item events, and an observer might drop the last reference to this node
  // while its methods are still running.
  vtkSmartPointer<vtkKSDLSubjectHierarchyNode> keepAlive = self;
  vtkIdType itemID = it->second;
  // Done first, so that events the departing node still raises don't come back into a tree that is
  // about to drop its item.
  self->UnobserveDataNode(node);
  // The parts of a virtual branch belong to the data node and go with it.
  self->RemoveItem(itemID, false, self->IsItemVirtualBranchParent(itemID));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::OnDataNodeEvent(vtkObject* caller, unsigned long eid, void* clientData,
  void* callData)
{
  // The callback is registered for every event, so this filter runs very often. It stands ahead of
  // the casts to turn the others away cheaply.
  if (eid != vtkKSDL::NodeIDChangedEvent && eid != vtkKSDL::NodeModifiedEvent && eid != vtkKSDL::DisplayModifiedEvent &&
      eid != vtkKSDL::TransformModifiedEvent)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* self = static_cast<vtkKSDLSubjectHierarchyNode*>(clientData);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(caller);
  if (!self || !node)
  {
    return;
  }
  if (eid == vtkKSDL::NodeIDChangedEvent)
  {
    // The call data holds the old ID, while the node already has the new one. This case is dealt
    // with before the item lookup below, which would search the index for an ID it doesn't know
    // yet.
    const char* oldID = reinterpret_cast<const char*>(callData);
    if (oldID && node->GetID())
    {
      self->RenameDataNodeID(oldID, node->GetID());
    }
    return;
  }
  vtkIdType itemID = self->GetItemByDataNode(node);
  if (itemID == INVALID_ITEM_ID)
  {
    return;
  }
  switch (eid)
  {
    case vtkKSDL::NodeModifiedEvent:
      if (Item* item = self->FindItem(itemID))
      {
        // Keeps the stored name in step with the node, so that GetItemName has the last known name
        // when the node can't be found.
        item->Name = node->GetName() ? node->GetName() : "";
      }
      // Raised for any modification of the node, not just for a new name. SetItemName depends on
      // this for items with a data node.
      self->InvokeItemEvent(SubjectHierarchyItemModifiedEvent, itemID);
      break;
    case vtkKSDL::DisplayModifiedEvent: self->InvokeItemEvent(SubjectHierarchyItemDisplayModifiedEvent, itemID); break;
    case vtkKSDL::TransformModifiedEvent:
      self->InvokeItemEvent(SubjectHierarchyItemTransformModifiedEvent, itemID);
      break;
    default: break;
  }
}

//----------------------------------------------------------------------------
// Scene files
//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Parents before their children, children in order.
  std::vector<vtkIdType> order;
  // Parents come before children in this list, which lets ReadXMLAttributes link each item in a
  // single pass. The order of siblings is saved by their order here, as no position is written.
  this->GetItemChildren(this->SceneItemID, order, true);
  order.insert(order.begin(), this->SceneItemID);
  std::ostringstream items;
  bool first = true;
  for (vtkIdType id : order)
  {
    const Item* item = this->FindItem(id);
    if (!item)
    {
      continue;
    }
    if (!first)
    {
      items << ";";
    }
    first = false;
    // Items are separated by ";", fields by "|", and key and value by ":". A small tree reads
    // "id:1|scene:1|name:Scene|...;id:2|parent:1|name:Scan|...". The scene item has a marker where
    // the others name their parent.
    items << "id:" << id;
    if (id != this->SceneItemID)
    {
      items << "|parent:" << item->Parent;
    }
    else
    {
      items << "|scene:1";
    }
    if (!item->DataNodeID.empty())
    {
      // Texts are encoded here and decoded in ReadXMLAttributes. The two must stay paired, since
      // the reader cuts the raw attribute at the separators before it decodes anything.
      items << "|node:" << EncodeListItem(item->DataNodeID);
    }
    // The name is taken from the data node where there is one, so the file gets the current name.
    items << "|name:" << EncodeListItem(this->GetItemName(id));
    if (!item->Level.empty())
    {
      items << "|level:" << EncodeListItem(item->Level);
    }
    if (!item->OwnerPluginName.empty())
    {
      items << "|owner:" << EncodeListItem(item->OwnerPluginName);
    }
    items << "|visibility:" << item->DisplayVisibility;
    // Only the collapsed state is written; without the field the reader keeps the default of a new
    // item.
    if (!item->Expanded)
    {
      items << "|expanded:0";
    }
    for (const auto& attribute : item->Attributes)
    {
      items << "|attribute:" << EncodeListItem(attribute.first) << "=" << EncodeListItem(attribute.second);
    }
    for (const auto& uid : item->UIDs)
    {
      items << "|uid:" << EncodeListItem(uid.first) << "=" << EncodeListItem(uid.second);
    }
  }
  WriteXMLAttribute(of, ItemsAttributeName, items.str());
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::ReadXMLAttributes(const char** atts)
{
  // Holds back the modified event until EndModify, so that observers hear of the change once the
  // tree is complete.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Names and values alternate, and a null name ends the list.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (strcmp(a[0], ItemsAttributeName) != 0)
    {
      continue;
    }
    struct ReadItem
    {
      vtkIdType ID = 0;
      vtkIdType Parent = 0;
      bool IsScene = false;
      Item Fields;
    };
    // All records are parsed before the present tree is touched. The scene item can thus be found
    // and set up first, wherever it stands in the text.
    std::vector<ReadItem> readItems;
    for (const std::string& record : Split(a[1], ';'))
    {
      if (record.empty())
      {
        continue;
      }
      ReadItem readItem;
      bool valid = true;
      for (const std::string& field : Split(record, '|'))
      {
        // Cuts at the first colon only, so a value may contain more of them. Fields without a
        // colon and unknown keys are ignored.
        std::string::size_type colon = field.find(':');
        if (colon == std::string::npos)
        {
          continue;
        }
        std::string key = field.substr(0, colon);
        std::string value = field.substr(colon + 1);
        if (key == "id")
        {
          valid = ParseItemID(value, readItem.ID) && readItem.ID != INVALID_ITEM_ID;
        }
        else if (key == "parent")
        {
          // An unreadable number leaves the parent at zero.
          ParseItemID(value, readItem.Parent);
        }
        else if (key == "scene")
        {
          readItem.IsScene = true;
        }
        else if (key == "node")
        {
          readItem.Fields.DataNodeID = DecodeListItem(value);
        }
        else if (key == "name")
        {
          readItem.Fields.Name = DecodeListItem(value);
        }
        else if (key == "level")
        {
          readItem.Fields.Level = DecodeListItem(value);
        }
        else if (key == "owner")
        {
          readItem.Fields.OwnerPluginName = DecodeListItem(value);
        }
        else if (key == "visibility")
        {
          readItem.Fields.DisplayVisibility = atoi(value.c_str());
        }
        else if (key == "expanded")
        {
          readItem.Fields.Expanded = value != "0";
        }
        else if (key == "attribute")
        {
          // Cuts at the first "="; an attribute without one is dropped.
          std::string::size_type equals = value.find('=');
          if (equals != std::string::npos)
          {
            readItem.Fields.Attributes.emplace_back(DecodeListItem(value.substr(0, equals)),
              DecodeListItem(value.substr(equals + 1)));
          }
        }
        else if (key == "uid")
        {
          std::string::size_type equals = value.find('=');
          std::string uidName = equals == std::string::npos ? std::string() : DecodeListItem(value.substr(0, equals));
          std::string uidValue = equals == std::string::npos ? std::string() : DecodeListItem(value.substr(equals + 1));
          // Keeps the rule of SetItemUID that a UID has both a name and a value. If a name is
          // repeated within a record, the last value wins.
          if (!uidName.empty() && !uidValue.empty())
          {
            auto& uids = readItem.Fields.UIDs;
            auto it = std::find_if(uids.begin(), uids.end(),
              [&](const std::pair<std::string, std::string>& uid) { return uid.first == uidName; });
            if (it == uids.end())
            {
              uids.emplace_back(uidName, uidValue);
            }
            else
            {
              it->second = uidValue;
            }
          }
        }
      }
      if (valid)
      {
        readItems.push_back(readItem);
      }
      else
      {
        vtkWarningMacro("ReadXMLAttributes: item without a valid ID skipped");
      }
    }
    // Also sets up a default scene item, which remains if the text contains no scene record.
    this->ClearItems();
    // The scene item first; items whose parent is unknown go under it.
    for (const ReadItem& readItem : readItems)
    {
      if (readItem.IsScene)
      {
        Item sceneItem = readItem.Fields;
        sceneItem.Parent = INVALID_ITEM_ID;
        sceneItem.Children.clear();
        sceneItem.DataNodeID.clear();
        // Removes the default scene item, which would otherwise stay as a second root if the file
        // gives the scene item another ID. Only the first scene record is used.
        this->Items.clear();
        this->SceneItemID = readItem.ID;
        this->Items[this->SceneItemID] = sceneItem;
        this->NextItemID = this->SceneItemID + 1;
        break;
      }
    }
    // Maps IDs in the file to IDs in the tree. They differ when an ID was already taken or when a
    // duplicate was folded into another item.
    std::map<vtkIdType, vtkIdType> readToNew;
    readToNew[this->SceneItemID] = this->SceneItemID;
    for (const ReadItem& readItem : readItems)
    {
      if (readItem.IsScene)
      {
        continue;
      }
      if (!readItem.Fields.DataNodeID.empty() && this->ItemByDataNodeID.count(readItem.Fields.DataNodeID))
      {
        vtkWarningMacro("ReadXMLAttributes: a second item of data node " << readItem.Fields.DataNodeID << " skipped");
        // If items 5 and 7 name the same data node, 7 is dropped and mapped to 5, so that children
        // of 7 are placed under 5.
        readToNew[readItem.ID] = this->ItemByDataNodeID[readItem.Fields.DataNodeID];
        continue;
      }
      // Only records read so far are known here. A parent that comes later in the text counts as
      // unknown, which is why WriteXML writes parents first.
      auto parentIt = readToNew.find(readItem.Parent);
      vtkIdType parentID = parentIt == readToNew.end() ? this->SceneItemID : parentIt->second;
      Item fields = readItem.Fields;
      fields.Children.clear();
      // The saved ID is asked for, so items normally keep their numbers across saving and loading.
      // No added events are raised; observers hear only the modified event.
      readToNew[readItem.ID] = this->AddItemInternal(parentID, fields, readItem.ID);
    }
    this->Modified();
    // Observes the data nodes the scene already has; the others follow when UpdateScene runs.
    this->ObserveAllDataNodes();
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSubjectHierarchyNode* node = vtkKSDLSubjectHierarchyNode::SafeDownCast(anode);
  if (!node || node == this)
  {
    return;
  }
  // The observations belong to the items that are about to be replaced. Taken off later, they
  // could no longer be matched to the new index.
  this->UnobserveAllDataNodes();
  // Takes over the tree with the same item IDs. Data nodes are named by ID, so the copied items
  // resolve them in the scene of this node, not in that of the source.
  this->Items = node->Items;
  this->SceneItemID = node->SceneItemID;
  this->NextItemID = node->NextItemID;
  this->ItemByDataNodeID = node->ItemByDataNodeID;
  // Observations are not copied from the source: they are made anew with this node's own callback.
  this->ObserveAllDataNodes();
  this->Modified();
}
