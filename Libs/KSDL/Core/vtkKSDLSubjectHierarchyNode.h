#ifndef vtkKSDLSubjectHierarchyNode_h
#define vtkKSDLSubjectHierarchyNode_h

#include "vtkKSDLNode.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class vtkCallbackCommand;
class vtkCollection;
class vtkIdList;
class vtkKSDLAbstractViewNode;
class vtkKSDLDisplayNode;
class vtkKSDLTransformNode;

/// \brief The scene's tree of subject hierarchy items.
///
/// One node holds every item of a scene. Items are 64-bit IDs (vtkIdType);
/// INVALID_ITEM_ID (0) is never a valid item. The scene item
/// (GetSceneItemID()) is the root: top-level items are its children.
///
/// An item has a parent, ordered children, an optional data node (one item
/// per data node), a level ("Folder" for folders, empty for data items),
/// string attributes, a display visibility and the name of the plug-in that
/// owns it (UTF-8, empty when unowned). The name of an item with a data node
/// is the data node's name (renaming the item renames the node).
///
/// Events (call data: a vtkIdType* to the item ID unless stated):
/// - SubjectHierarchyItemAddedEvent: an item was added (its owner name is
///   already set),
/// - SubjectHierarchyItemAboutToBeRemovedEvent, SubjectHierarchyItemRemovedEvent:
///   an item is about to be removed, was removed,
/// - SubjectHierarchyItemModifiedEvent: an item changed (name, parent, owner,
///   attribute, its data node),
/// - SubjectHierarchyItemDisplayModifiedEvent: the display of an item changed
///   (its visibility or the data node's display nodes),
/// - SubjectHierarchyItemTransformModifiedEvent: the transform of an item's
///   data node changed,
/// - SubjectHierarchyItemChildrenReorderedEvent: the children of the item were
///   reordered (MoveItem, ReorderItemChildren; call data: the parent),
/// - SubjectHierarchyItemOwnerPluginSearchRequested: the owner plug-in of an
///   item is to be chosen again,
/// - SubjectHierarchyItemShowInViewRequestedEvent: items are to be shown in a
///   view; call data: a void*[2] holding the vtkIdList* of the items and the
///   view node (null: all views).
///
/// The node removes the item of a data node that leaves the scene (its
/// children move up to the item's parent; the children of a virtual branch
/// go with it).
///
/// A scene has one subject hierarchy node: ResolveSubjectHierarchy() creates
/// it when missing and merges a second one (from an imported scene) into the
/// first; while the scene is importing the merge waits for the end of the
/// import, when the importer's own references are final.
///
/// Scene files keep the whole tree (IDs, order, data node IDs, levels,
/// names, attributes, UIDs, visibility, expansion and owner names) in the
/// attribute "items".
///
/// Items can carry UIDs: named identifiers of the entity an item stands for
/// (the "DICOM" UID of a study or series, for example). A UID whose value is
/// a list holds its entries separated by backslashes, as DICOM multi-values
/// are ("DICOMInstanceUID": the SOP instance UIDs of a series). DICOM
/// references between series are the instance UIDs listed in an item's
/// attribute "DICOM.ReferencedInstanceUIDs" (backslash separated too).
class KSDLCORE_EXPORT vtkKSDLSubjectHierarchyNode : public vtkKSDLNode
{
public:
  static vtkKSDLSubjectHierarchyNode* New();
  vtkTypeMacro(vtkKSDLSubjectHierarchyNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SubjectHierarchy"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSubjectHierarchyNode);

  static const vtkIdType INVALID_ITEM_ID;

  enum
  {
    SubjectHierarchyItemAddedEvent = vtkKSDL::SubjectHierarchyItemAddedEvent,
    SubjectHierarchyItemAboutToBeRemovedEvent = vtkKSDL::SubjectHierarchyItemAboutToBeRemovedEvent,
    SubjectHierarchyItemRemovedEvent = vtkKSDL::SubjectHierarchyItemRemovedEvent,
    SubjectHierarchyItemModifiedEvent = vtkKSDL::SubjectHierarchyItemModifiedEvent,
    SubjectHierarchyItemDisplayModifiedEvent = vtkKSDL::SubjectHierarchyItemDisplayModifiedEvent,
    SubjectHierarchyItemTransformModifiedEvent = vtkKSDL::SubjectHierarchyItemTransformModifiedEvent,
    SubjectHierarchyItemChildrenReorderedEvent = vtkKSDL::SubjectHierarchyItemChildrenReorderedEvent,
    SubjectHierarchyItemOwnerPluginSearchRequested = vtkKSDL::SubjectHierarchyItemOwnerPluginSearchRequested,
    SubjectHierarchyItemShowInViewRequestedEvent = vtkKSDL::SubjectHierarchyItemShowInViewRequestedEvent
  };

  /// Level of folder items.
  static const char* GetFolderLevel() { return "Folder"; }
  /// Attribute that marks an item whose children belong to its data node
  /// (segments of a segmentation, for example).
  static const char* GetVirtualBranchAttributeName() { return "VirtualBranch"; }

  // ---- The node of a scene ------------------------------------------------
  /// The subject hierarchy node of \a scene (the first one when an import
  /// has not been resolved yet), null when there is none.
  static vtkKSDLSubjectHierarchyNode* GetSubjectHierarchyNode(vtkKSDLScene* scene);
  /// Leaves \a scene with exactly one subject hierarchy node and returns it:
  /// creates one when missing; merges further ones into the first one and
  /// removes them (not while the scene imports); removes items whose data
  /// node is not in the scene. Null for a null scene.
  static vtkKSDLSubjectHierarchyNode* ResolveSubjectHierarchy(vtkKSDLScene* scene);

  // ---- Items ----------------------------------------------------------------
  /// The root item.
  vtkIdType GetSceneItemID() const { return this->SceneItemID; }
  /// Whether \a itemID is an item of this node (the scene item included).
  bool HasItem(vtkIdType itemID) const;
  /// Adds the item of \a dataNode (a node of this node's scene) under
  /// \a parentItemID, owned by \a ownerPluginName. A data node that already
  /// has an item keeps it: the item is moved under the parent (and gets the
  /// owner name when one is given). Returns the item, 0 on failure.
  vtkIdType CreateItem(vtkIdType parentItemID, vtkKSDLNode* dataNode, const char* ownerPluginName = nullptr);
  /// Adds an item without data node at the end of the parent's children.
  /// Returns the item, 0 on failure.
  vtkIdType CreateHierarchyItem(vtkIdType parentItemID, const std::string& name, const std::string& level);
  /// Adds an item without data node at \a position among the parent's
  /// children (0 first); a negative position, or one past the last child,
  /// appends it. Returns the item, 0 on failure.
  vtkIdType CreateHierarchyItem(vtkIdType parentItemID, const std::string& name, const std::string& level,
    int position);
  /// Adds a folder item (level "Folder").
  vtkIdType CreateFolderItem(vtkIdType parentItemID, const std::string& name);
  /// Removes an item. \a recursive removes the children too, otherwise they
  /// move to the item's parent at its place; \a removeDataNode also removes
  /// the data nodes from the scene. The scene item itself stays: with
  /// \a recursive its children go. Returns success.
  bool RemoveItem(vtkIdType itemID, bool removeDataNode = true, bool recursive = true);
  /// The item of \a dataNode, 0 when it has none.
  vtkIdType GetItemByDataNode(vtkKSDLNode* dataNode) const;
  /// The data node of the item, null for items without data node.
  vtkKSDLNode* GetItemDataNode(vtkIdType itemID) const;
  /// Makes \a dataNode the data node of an item that has none (folders get
  /// their display node this way). The node must be in the scene and have
  /// no item of its own. Raises SubjectHierarchyItemModifiedEvent; false
  /// (nothing changed) otherwise.
  bool SetItemDataNode(vtkIdType itemID, vtkKSDLNode* dataNode);

  // ---- Tree -----------------------------------------------------------------
  /// The parent, 0 for the scene item and unknown items.
  vtkIdType GetItemParent(vtkIdType itemID) const;
  /// Moves \a itemID to the end of \a parentItemID's children. Refused for
  /// the scene item, unknown items and, with \a enableCircularCheck, a
  /// parent inside the item's own branch. Returns success.
  bool SetItemParent(vtkIdType itemID, vtkIdType parentItemID, bool enableCircularCheck = true);
  /// The children of the item in order (all descendants depth first when
  /// \a recursive). The vector is emptied first.
  void GetItemChildren(vtkIdType itemID, std::vector<vtkIdType>& childIDs, bool recursive = false) const;
  void GetItemChildren(vtkIdType itemID, vtkIdList* childIDs, bool recursive = false) const;
  /// The first child (descendant when \a recursive) named \a name, 0 when none.
  vtkIdType GetItemChildWithName(vtkIdType parentItemID, const std::string& name, bool recursive = false) const;
  /// The data nodes of the item and its descendants that are of
  /// \a childClass (any class when null or empty), in tree order. The
  /// collection is emptied first.
  void GetDataNodesInBranch(vtkIdType itemID, vtkCollection* dataNodeCollection,
    const char* childClass = nullptr) const;
  /// Whether the item carries the "VirtualBranch" attribute.
  bool IsItemVirtualBranchParent(vtkIdType itemID) const;
  /// Number of children (of all descendants when \a recursive); 0 for
  /// unknown items.
  int GetNumberOfItemChildren(vtkIdType itemID, bool recursive = false) const;
  /// Position of the item among its parent's children; -1 for the scene
  /// item and unknown items.
  int GetItemPositionUnderParent(vtkIdType itemID) const;
  /// The child of \a parentItemID at \a position, 0 when out of range.
  vtkIdType GetItemByPositionUnderParent(vtkIdType parentItemID, int position) const;
  /// Moves the item among its siblings to just before \a beforeItemID, or to
  /// the end when \a beforeItemID is 0. The item before which to move must be
  /// a sibling. Raises SubjectHierarchyItemChildrenReorderedEvent for the parent
  /// when the order changes. Returns
  /// success (true also when the item already is there).
  bool MoveItem(vtkIdType itemID, vtkIdType beforeItemID = 0);
  /// Gives the children of \a parentItemID the order of \a childIDs: the
  /// listed children first, in list order, then the unlisted ones in their
  /// present order. IDs that are not children of the parent, and repeated
  /// IDs, are left out. Raises SubjectHierarchyItemChildrenReorderedEvent for the
  /// parent when the order changes.
  /// False for an unknown parent or a null list.
  bool ReorderItemChildren(vtkIdType parentItemID, vtkIdList* childIDs);
  /// Whether the item is shown expanded in trees (true until set otherwise;
  /// saved with the scene). Changing it raises no event.
  bool GetItemExpanded(vtkIdType itemID) const;
  void SetItemExpanded(vtkIdType itemID, bool expanded);
  /// Whether a transformable data node of the branch of \a itemID (the item
  /// itself only with \a includeParentItem) has a parent transform other
  /// than \a exceptionNode.
  bool IsAnyNodeInBranchTransformed(vtkIdType itemID, bool includeParentItem = true,
    vtkKSDLTransformNode* exceptionNode = nullptr) const;
  /// The display node of the item's data node (the first one of a
  /// displayable node), null when there is none.
  vtkKSDLDisplayNode* GetDisplayNodeForItem(vtkIdType itemID) const;

  // ---- Names ----------------------------------------------------------------
  /// UTF-8 name (the data node's name for data items); empty for unknown items.
  std::string GetItemName(vtkIdType itemID) const;
  void SetItemName(vtkIdType itemID, const std::string& name);
  /// \a baseName when no item bears it, else the first of baseName_1,
  /// baseName_2, ... that no item bears.
  std::string GenerateUniqueItemName(const std::string& baseName) const;

  // ---- Levels and attributes ------------------------------------------------
  std::string GetItemLevel(vtkIdType itemID) const;
  void SetItemLevel(vtkIdType itemID, const std::string& level);
  bool IsItemLevel(vtkIdType itemID, const std::string& level) const;
  /// The nearest ancestor of the item (its parent, its parent's parent, ...)
  /// at \a level; INVALID_ITEM_ID when there is none.
  vtkIdType GetItemAncestorAtLevel(vtkIdType itemID, const std::string& level) const;
  /// The attribute's value, empty when absent.
  std::string GetItemAttribute(vtkIdType itemID, const std::string& attributeName) const;
  void SetItemAttribute(vtkIdType itemID, const std::string& attributeName, const std::string& attributeValue);
  bool RemoveItemAttribute(vtkIdType itemID, const std::string& attributeName);
  bool HasItemAttribute(vtkIdType itemID, const std::string& attributeName) const;
  std::vector<std::string> GetItemAttributeNames(vtkIdType itemID) const;

  // ---- UIDs ------------------------------------------------------------------
  /// UID of DICOM entities: the study instance UID of a study, the series
  /// instance UID of a series.
  static const char* GetDICOMUIDName() { return "DICOM"; }
  /// UID list of the SOP instances of a DICOM series.
  static const char* GetDICOMInstanceUIDName() { return "DICOMInstanceUID"; }
  /// Attribute listing the SOP instance UIDs that a series references.
  static const char* GetDICOMReferencedInstanceUIDsAttributeName() { return "DICOM.ReferencedInstanceUIDs"; }
  /// Sets the UID \a uidName of the item; an empty value removes the UID.
  /// Raises SubjectHierarchyItemModifiedEvent when the UID changes.
  void SetItemUID(vtkIdType itemID, const std::string& uidName, const std::string& uidValue);
  /// The UID's value, empty when the item has no such UID.
  std::string GetItemUID(vtkIdType itemID, const std::string& uidName) const;
  /// The UID names of the item, in the order they were first set.
  std::vector<std::string> GetItemUIDNames(vtkIdType itemID) const;
  /// The first item (lowest ID) whose UID \a uidName is \a uidValue; 0 when
  /// none is, or for an empty value.
  vtkIdType GetItemByUID(const std::string& uidName, const std::string& uidValue) const;
  /// The first item (lowest ID) whose UID \a uidName is a backslash-separated
  /// list holding \a uidValue as one of its entries; 0 when none does, or for
  /// an empty value. Entries are compared without DICOM's trailing padding.
  vtkIdType GetItemByUIDList(const std::string& uidName, const std::string& uidValue) const;
  /// The items holding an instance UID (UID list "DICOMInstanceUID") that
  /// the item lists in "DICOM.ReferencedInstanceUIDs": each once, in ID
  /// order, never the item itself. Empty for unknown items.
  std::vector<vtkIdType> GetItemsReferencedFromItemByDICOM(vtkIdType itemID) const;
  /// The items whose "DICOM.ReferencedInstanceUIDs" lists one of the
  /// item's instance UIDs: each once, in ID order, never the item itself.
  std::vector<vtkIdType> GetItemsReferencingItemByDICOM(vtkIdType itemID) const;

  // ---- Owner plug-in --------------------------------------------------------
  std::string GetItemOwnerPluginName(vtkIdType itemID) const;
  void SetItemOwnerPluginName(vtkIdType itemID, const std::string& ownerPluginName);
  /// Raises SubjectHierarchyItemOwnerPluginSearchRequested so that the owner of the item is chosen again.
  void RequestOwnerPluginSearch(vtkIdType itemID);

  // ---- Display --------------------------------------------------------------
  /// For an item whose data node is displayable and has display nodes: the
  /// data node's display visibility; otherwise the value set on the item
  /// (1 by default). 0 hidden, 1 visible, 2 partly visible.
  int GetItemDisplayVisibility(vtkIdType itemID) const;
  /// Stores the value and, for a displayable data node, sets the visibility
  /// of its display nodes. Raises SubjectHierarchyItemDisplayModifiedEvent.
  void SetItemDisplayVisibility(vtkIdType itemID, int visible);
  /// Raises SubjectHierarchyItemModifiedEvent for the item.
  void ItemModified(vtkIdType itemID);

  /// Writes the item's fields (ID, name, level, data node, parent, owner
  /// plug-in, expanded flag, attributes, children) one per line, each line
  /// starting with \a indent. Writes nothing for an unknown item.
  void PrintItem(vtkIdType itemID, ostream& os, vtkIndent indent) const;
  /// Asks the views to show the items (SubjectHierarchyItemShowInViewRequestedEvent); \a viewNode null means all views.
  void ShowItemsInView(vtkIdList* itemIDs, vtkKSDLAbstractViewNode* viewNode);

  /// Number of items, the scene item included.
  int GetNumberOfItems() const { return static_cast<int>(this->Items.size()); }

  // ---- Scene ------------------------------------------------------------------
  void SetScene(vtkKSDLScene* scene) override;
  void UpdateReferenceID(const char* oldID, const char* newID) override;
  /// After a scene file was read: observes the data nodes of the items.
  void UpdateScene(vtkKSDLScene* scene) override;

protected:
  vtkKSDLSubjectHierarchyNode();
  ~vtkKSDLSubjectHierarchyNode() override;

  struct Item
  {
    vtkIdType Parent = 0;
    std::vector<vtkIdType> Children;
    std::string DataNodeID;
    std::string Name;
    std::string Level;
    std::string OwnerPluginName;
    int DisplayVisibility = 1;
    bool Expanded = true;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::vector<std::pair<std::string, std::string>> UIDs;
  };

  Item* FindItem(vtkIdType itemID);
  const Item* FindItem(vtkIdType itemID) const;
  /// Adds an item to the tree without raising events.
  /// Adds \a item under the parent at \a position among its children
  /// (negative or past the end: appended).
  vtkIdType AddItemInternal(vtkIdType parentItemID, Item item, vtkIdType requestedID = 0, int position = -1);
  /// Takes the item out of the tree (not its children). Raises SubjectHierarchyItemAboutToBeRemovedEvent, then SubjectHierarchyItemRemovedEvent.
  void RemoveItemInternal(vtkIdType itemID);
  /// Replaces the order of the children of an item, raising SubjectHierarchyItemChildrenReorderedEvent when it changes.
  void SetItemChildrenOrder(vtkIdType parentItemID, Item* parent, std::vector<vtkIdType> order);
  /// Sets a text field of an item, raising SubjectHierarchyItemModifiedEvent when it changes.
#ifndef __VTK_WRAP__ // the wrapper's parser does not read pointers to members
  void SetItemText(vtkIdType itemID, std::string Item::*field, const std::string& value, const char* function);
#endif
  /// The data node of an item changed its ID (import renames, SetID).
  void RenameDataNodeID(const std::string& oldID, const std::string& newID);
  bool IsItemInBranch(vtkIdType itemID, vtkIdType branchRootID) const;
  /// The items other than \a excludedItemID whose instance UID list (with
  /// \a inReferencedInstances: whose referenced instance UIDs) holds an entry
  /// of \a uidList, in ID order.
  std::vector<vtkIdType> GetItemsListingAnyUID(vtkIdType excludedItemID, const std::string& uidList,
    bool inReferencedInstances) const;
  void ClearItems();
  /// Moves the items (not the scene item) of \a other into this node.
  void MergeFrom(vtkKSDLSubjectHierarchyNode* other);
  void RemoveItemsOfMissingDataNodes();

  void ObserveDataNode(vtkKSDLNode* node);
  void UnobserveDataNode(vtkKSDLNode* node);
  void UnobserveAllDataNodes();
  void ObserveAllDataNodes();
  void InvokeItemEvent(unsigned long event, vtkIdType itemID);

  static void OnSceneEvent(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void OnDataNodeEvent(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  std::map<vtkIdType, Item> Items;
  vtkIdType SceneItemID = 1;
  vtkIdType NextItemID = 2;
  std::unordered_map<std::string, vtkIdType> ItemByDataNodeID;

  vtkCallbackCommand* SceneCallback = nullptr;
  vtkCallbackCommand* DataNodeCallback = nullptr;
  vtkKSDLScene* ObservedScene = nullptr;
  /// Observed data nodes by ID. Each holds one observer of the tree, of all
  /// its events (OnDataNodeEvent takes the ones the tree follows).
  std::map<std::string, vtkWeakPointer<vtkKSDLNode>> ObservedDataNodes;

private:
  vtkKSDLSubjectHierarchyNode(const vtkKSDLSubjectHierarchyNode&) = delete;
  void operator=(const vtkKSDLSubjectHierarchyNode&) = delete;
};

#endif
