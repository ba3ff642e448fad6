/*
 * Holds the nodes of a scene in one ordered list, together with indexes by ID, name, class and
 * presence that must change with the list. Nodes enter through AddNodeAtPosition and leave through
 * RemoveNode; both send their events around a NoNotify method that does the bookkeeping. Clear and
 * the undo code are built on these two and run inside StartState and EndState, which nest by
 * counting. A table of node classes, filled on construction, lets nodes be made by class name and
 * tags be matched to classes. StoredTime is the mark against which later node changes are
 * compared.
 */
#include "vtkKSDLScene.h"
#include "vtkKSDLSceneXMLParser.h"

#include "vtkCacheManager.h"
#include "vtkKSDLArchive.h"
#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLCrosshairNode.h"
#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDisplayableHierarchyNode.h"
#include "vtkKSDLHierarchyNode.h"
#include "vtkKSDLInteractionNode.h"
#include "vtkKSDLLayoutNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLNode.h"
#include "vtkKSDLProceduralColorNode.h"
#include "vtkKSDLSegmentEditorNode.h"
#include "vtkKSDLSegmentationStorageNode.h"
#include "vtkKSDLSegmentationDisplayNode.h"
#include "vtkKSDLSegmentationNode.h"
#include "vtkKSDLSelectionNode.h"
#include "vtkKSDLSequenceNode.h"
#include "vtkKSDLStorableNode.h"
#include "vtkKSDLStorageNode.h"
#include "vtkKSDLSubjectHierarchyNode.h"
#include "vtkKSDLTextNode.h"
#include "vtkKSDLTextStorageNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLLabelMapVolumeNode.h"
#include "vtkKSDLVectorVolumeNode.h"
#include "vtkKSDLDiffusionWeightedVolumeNode.h"
#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLScalarVolumeDisplayNode.h"
#include "vtkKSDLLabelMapVolumeDisplayNode.h"
#include "vtkKSDLVectorVolumeDisplayNode.h"
#include "vtkKSDLDiffusionWeightedVolumeDisplayNode.h"
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"
#include "vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h"
#include "vtkKSDLVolumeArchetypeStorageNode.h"
#include "vtkKSDLNRRDStorageNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLFolderDisplayNode.h"
#include "vtkKSDLColorLegendDisplayNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLGridTransformNode.h"
#include "vtkKSDLBSplineTransformNode.h"
#include "vtkKSDLTransformDisplayNode.h"
#include "vtkKSDLTransformStorageNode.h"
#include "vtkKSDLTableNode.h"
#include "vtkKSDLTableStorageNode.h"
#include "vtkKSDLColorTableStorageNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLTransformableNode.h"
#include "vtkKSDLPlotChartNode.h"
#include "vtkKSDLPlotSeriesNode.h"
#include "vtkKSDLPlotViewNode.h"
#include "vtkKSDLTableViewNode.h"
#include "vtkKSDLCameraNode.h"
#include "vtkKSDLClipNode.h"
#include "vtkKSDLROINode.h"
#include "vtkKSDLMarkupsAngleNode.h"
#include "vtkKSDLMarkupsClosedCurveNode.h"
#include "vtkKSDLMarkupsCurveNode.h"
#include "vtkKSDLMarkupsFiducialNode.h"
#include "vtkKSDLMarkupsFiducialStorageNode.h"
#include "vtkKSDLMarkupsLineNode.h"
#include "vtkKSDLMarkupsDisplayNode.h"
#include "vtkKSDLMarkupsPlaneDisplayNode.h"
#include "vtkKSDLMarkupsPlaneNode.h"
#include "vtkKSDLMarkupsROIDisplayNode.h"
#include "vtkKSDLMarkupsROINode.h"
#include "vtkKSDLSliceCompositeNode.h"
#include "vtkKSDLSliceDisplayNode.h"
#include "vtkKSDLSliceNode.h"
#include "vtkKSDLUnitNode.h"
#include "vtkKSDLViewNode.h"

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

vtkStandardNewMacro(vtkKSDLScene);

namespace
{
// The position in this array is also the index into StateCounts. The batch state must stay first:
// StartState and EndState treat index 0 apart and loop over 1 to 3 for the others.
const unsigned long StateBits[4] = { vtkKSDL::BatchProcessState, vtkKSDL::CloseState, vtkKSDL::ImportState,
  vtkKSDL::RestoreState };
} // namespace

/// Copies of the undo-enabled nodes, in scene order.
struct vtkKSDLScene::SceneSnapshot
{
  // The ID stands beside the copy because restoring looks nodes up by it. The vector order is the
  // scene order and is used to put removed nodes back in place.
  std::vector<std::pair<std::string, vtkSmartPointer<vtkKSDLNode>>> Nodes;
};

//----------------------------------------------------------------------------
vtkKSDLScene::vtkKSDLScene()
{
  // A plain owned reference, given back by the Delete() in the destructor.
  this->Nodes = vtkCollection::New();
  this->RegisterLibraryNodeClasses();
  // A new scene holds nothing to save.
  this->StoredTime.Modified();
}

//----------------------------------------------------------------------------
vtkKSDLScene::~vtkKSDLScene()
{
  this->RemoveExtractedBundles();
  this->UndoStack.clear();
  this->RedoStack.clear();
  // Nodes can outlive the scene when others hold references to them, so each one forgets its scene
  // before the list lets go.
  for (auto& node : this->NodeList)
  {
    node->SetScene(nullptr);
  }
  this->NodeList.clear();
  this->PresentNodes.clear();
  this->NodeIDs.clear();
  this->Nodes->RemoveAllItems();
  this->Nodes->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "URL: " << this->URL << "\n";
  os << indent << "RootDirectory: " << this->RootDirectory << "\n";
  os << indent << "NumberOfNodes: " << this->NodeList.size() << "\n";
  os << indent << "States: " << this->GetStates() << "\n";
  os << indent << "RegisteredNodeClasses: " << this->RegisteredClasses.size() << "\n";
  os << indent << "UndoFlag: " << this->UndoFlag << "\n";
}

//----------------------------------------------------------------------------
namespace
{
/// A node class of this library: its names and how to make one.
struct LibraryNodeClass
{
  std::string ClassName;
  std::string Tag;
  // The function returns a new reference that the caller must take over.
  vtkKSDLNode* (*Create)();
};

// Gives creators of different node types one common signature. The New() of each type returns its
// own pointer type, so those functions could not share an array directly.
template <typename T>
vtkKSDLNode* CreateLibraryNode()
{
  return T::New();
}

/// The node classes of this library, in registration order. Their names are
/// read from one instance of each, once per process; every scene then
/// registers them without making a prototype of each (a scene makes one
/// only when it is asked for it).
const std::vector<LibraryNodeClass>& LibraryNodeClasses()
{
  // A function-local static is initialised once, on first use, even when several threads arrive
  // together. The first scene made therefore pays for the instances and later ones only read the
  // list.
  static const std::vector<LibraryNodeClass> classes = []() {
    // The order here becomes the index order seen through GetNthRegisteredNodeClass. If two
    // classes give the same tag, the later one is found by that tag.
    vtkKSDLNode* (*const creators[])() = {
      &CreateLibraryNode<vtkKSDLSelectionNode>,
      &CreateLibraryNode<vtkKSDLInteractionNode>,
      &CreateLibraryNode<vtkKSDLLayoutNode>,
      &CreateLibraryNode<vtkKSDLCrosshairNode>,
      &CreateLibraryNode<vtkKSDLTransformNode>,
      &CreateLibraryNode<vtkKSDLLinearTransformNode>,
      &CreateLibraryNode<vtkKSDLTextNode>,
      &CreateLibraryNode<vtkKSDLTextStorageNode>,
      &CreateLibraryNode<vtkKSDLHierarchyNode>,
      &CreateLibraryNode<vtkKSDLDisplayableHierarchyNode>,
      &CreateLibraryNode<vtkKSDLColorTableNode>,
      &CreateLibraryNode<vtkKSDLProceduralColorNode>,
      &CreateLibraryNode<vtkKSDLDiffusionTensorDisplayPropertiesNode>,
      &CreateLibraryNode<vtkKSDLSegmentationNode>,
      &CreateLibraryNode<vtkKSDLSegmentationDisplayNode>,
      &CreateLibraryNode<vtkKSDLSegmentEditorNode>,
      &CreateLibraryNode<vtkKSDLSegmentationStorageNode>,
      &CreateLibraryNode<vtkKSDLScalarVolumeNode>,
      &CreateLibraryNode<vtkKSDLLabelMapVolumeNode>,
      &CreateLibraryNode<vtkKSDLVectorVolumeNode>,
      &CreateLibraryNode<vtkKSDLDiffusionWeightedVolumeNode>,
      &CreateLibraryNode<vtkKSDLDiffusionTensorVolumeNode>,
      &CreateLibraryNode<vtkKSDLScalarVolumeDisplayNode>,
      &CreateLibraryNode<vtkKSDLLabelMapVolumeDisplayNode>,
      &CreateLibraryNode<vtkKSDLVectorVolumeDisplayNode>,
      &CreateLibraryNode<vtkKSDLDiffusionWeightedVolumeDisplayNode>,
      &CreateLibraryNode<vtkKSDLDiffusionTensorVolumeDisplayNode>,
      &CreateLibraryNode<vtkKSDLDiffusionTensorVolumeSliceDisplayNode>,
      &CreateLibraryNode<vtkKSDLVolumeArchetypeStorageNode>,
      &CreateLibraryNode<vtkKSDLNRRDStorageNode>,
      &CreateLibraryNode<vtkKSDLModelNode>,
      &CreateLibraryNode<vtkKSDLModelDisplayNode>,
      &CreateLibraryNode<vtkKSDLFolderDisplayNode>,
      &CreateLibraryNode<vtkKSDLColorLegendDisplayNode>,
      &CreateLibraryNode<vtkKSDLModelStorageNode>,
      &CreateLibraryNode<vtkKSDLModelHierarchyNode>,
      &CreateLibraryNode<vtkKSDLGridTransformNode>,
      &CreateLibraryNode<vtkKSDLBSplineTransformNode>,
      &CreateLibraryNode<vtkKSDLTransformStorageNode>,
      &CreateLibraryNode<vtkKSDLTransformDisplayNode>,
      &CreateLibraryNode<vtkKSDLTableNode>,
      &CreateLibraryNode<vtkKSDLTableStorageNode>,
      &CreateLibraryNode<vtkKSDLColorTableStorageNode>,
      &CreateLibraryNode<vtkKSDLPlotSeriesNode>,
      &CreateLibraryNode<vtkKSDLPlotChartNode>,
      &CreateLibraryNode<vtkKSDLPlotViewNode>,
      &CreateLibraryNode<vtkKSDLTableViewNode>,
      &CreateLibraryNode<vtkKSDLSliceNode>,
      &CreateLibraryNode<vtkKSDLSliceCompositeNode>,
      &CreateLibraryNode<vtkKSDLSliceDisplayNode>,
      &CreateLibraryNode<vtkKSDLViewNode>,
      &CreateLibraryNode<vtkKSDLCameraNode>,
      &CreateLibraryNode<vtkKSDLClipNode>,
      &CreateLibraryNode<vtkKSDLROINode>,
      &CreateLibraryNode<vtkKSDLMarkupsFiducialNode>,
      &CreateLibraryNode<vtkKSDLMarkupsLineNode>,
      &CreateLibraryNode<vtkKSDLMarkupsAngleNode>,
      &CreateLibraryNode<vtkKSDLMarkupsCurveNode>,
      &CreateLibraryNode<vtkKSDLMarkupsClosedCurveNode>,
      &CreateLibraryNode<vtkKSDLMarkupsROINode>,
      &CreateLibraryNode<vtkKSDLMarkupsPlaneNode>,
      &CreateLibraryNode<vtkKSDLMarkupsDisplayNode>,
      &CreateLibraryNode<vtkKSDLMarkupsPlaneDisplayNode>,
      &CreateLibraryNode<vtkKSDLMarkupsROIDisplayNode>,
      &CreateLibraryNode<vtkKSDLMarkupsFiducialStorageNode>,
      &CreateLibraryNode<vtkKSDLUnitNode>,
      &CreateLibraryNode<vtkKSDLSubjectHierarchyNode>,
      &CreateLibraryNode<vtkKSDLSequenceNode>,
    };
    std::vector<LibraryNodeClass> list;
    for (auto create : creators)
    {
      // Take() adopts the reference from create() without adding another, so the sample node is
      // deleted at the end of each turn. The names survive because they are copied into strings.
      vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(create());
      list.push_back({ node->GetClassName(), node->GetNodeTagName(), create });
    }
    return list;
  }();
  return classes;
}
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLScene::RegisterLibraryNodeClasses()
{
  // There is no check for classes already registered, so this belongs in the constructor, where
  // the tables are still empty.
  for (const LibraryNodeClass& libraryClass : LibraryNodeClasses())
  {
    RegisteredClass registered;
    registered.Create = libraryClass.Create;
    registered.ClassName = libraryClass.ClassName;
    registered.Tag = libraryClass.Tag;
    // The size before push_back is the index the new entry is about to get: 0 for the first class,
    // 1 for the second. Swapping the two steps would shift the index by one.
    this->RegisteredClassIndex[registered.ClassName] = this->RegisteredClasses.size();
    this->TagToClassName[registered.Tag] = registered.ClassName;
    this->RegisteredClasses.push_back(registered);
  }
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::NewNodeOfRegisteredClass(const RegisteredClass& registered)
{
  // Classes added through RegisterNodeClass come with a prototype, while library classes have only
  // a creator until GetNthRegisteredNodeClass makes one for them. Either way the result is a new
  // reference for the caller to release.
  return registered.Prototype ? registered.Prototype->CreateNodeInstance() : registered.Create();
}

//----------------------------------------------------------------------------
// Lookups
//----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* vtkKSDLScene::GetSubjectHierarchyNode()
{
  return vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(this);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetNodeByID(const char* id)
{
  // A null pointer must be caught before the lookup, which builds a string from it. An empty ID is
  // answered the same way, as no node.
  if (!id || !*id)
  {
    return nullptr;
  }
  auto it = this->NodeIDs.find(id);
  return it == this->NodeIDs.end() ? nullptr : it->second;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetNodeByID(const std::string& id)
{
  auto it = this->NodeIDs.find(id);
  return it == this->NodeIDs.end() ? nullptr : it->second;
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetNodes()
{
  // The collection is a copy of NodeList kept for callers that want a vtkCollection. It is rebuilt
  // only after a change that could not be applied in place, such as an insertion in the middle or
  // Clear. The pointer returned is the scene's own and is not for the caller to delete.
  if (this->NodesCollectionDirty)
  {
    this->Nodes->RemoveAllItems();
    for (vtkKSDLNode* node : this->NodeList)
    {
      this->Nodes->AddItem(node);
    }
    this->NodesCollectionDirty = false;
  }
  return this->Nodes;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetNthNode(int n)
{
  // An index out of range gives null, so callers can probe without asking for the count first.
  if (n < 0 || n >= static_cast<int>(this->NodeList.size()))
  {
    return nullptr;
  }
  return this->NodeList[n];
}

//----------------------------------------------------------------------------
int vtkKSDLScene::GetNumberOfNodes()
{
  return static_cast<int>(this->NodeList.size());
}

//----------------------------------------------------------------------------
std::vector<vtkKSDLNode*>& vtkKSDLScene::GetClassList(const char* className)
{
  // The first request for a class name scans the scene, and later ones return the stored list. The
  // result is a reference into the cache, which adding and removing nodes changes, so a caller
  // that alters the scene while walking it needs its own copy.
  auto it = this->ClassCache.find(className);
  if (it != this->ClassCache.end())
  {
    return it->second;
  }
  // The entry exists even when no node matches. An empty list is a valid answer and
  // AddNodeNoNotify fills it when a fitting node arrives.
  std::vector<vtkKSDLNode*>& list = this->ClassCache[className];
  for (vtkKSDLNode* node : this->NodeList)
  {
    // IsA also accepts derived classes, so a node can stand in several lists: its own class and
    // each base class that was asked for.
    if (node->IsA(className))
    {
      list.push_back(node);
    }
  }
  return list;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::InvalidateClassCache()
{
  // References earlier returned by GetClassList are invalid after this.
  this->ClassCache.clear();
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetNodesByClass(const char* className)
{
  // The caller owns the returned collection and must delete it. A null class name gives an empty
  // collection, not a null pointer.
  vtkCollection* collection = vtkCollection::New();
  if (!className)
  {
    return collection;
  }
  for (vtkKSDLNode* node : this->GetClassList(className))
  {
    collection->AddItem(node);
  }
  return collection;
}

//----------------------------------------------------------------------------
int vtkKSDLScene::GetNodesByClass(const char* className, std::vector<vtkKSDLNode*>& nodes)
{
  nodes.clear();
  if (!className)
  {
    return 0;
  }
  // This copies the cached list, so the caller may add or remove nodes while walking its vector.
  // The pointers in it hold no references, so a removed node may be gone by the time it is
  // reached.
  nodes = this->GetClassList(className);
  return static_cast<int>(nodes.size());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetNthNodeByClass(int n, const char* className)
{
  if (!className || n < 0)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*>& list = this->GetClassList(className);
  // Index 0 of a class with no nodes ends here as null, which is what GetFirstNodeByClass relies
  // on.
  return n < static_cast<int>(list.size()) ? list[n] : nullptr;
}

//----------------------------------------------------------------------------
int vtkKSDLScene::GetNumberOfNodesByClass(const char* className)
{
  if (!className)
  {
    return 0;
  }
  return static_cast<int>(this->GetClassList(className).size());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetFirstNodeByClass(const char* className)
{
  return this->GetNthNodeByClass(0, className);
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetNodesByName(const char* name)
{
  return this->GetNodesByClassByName(nullptr, name);
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetNodesByClassByName(const char* className, const char* name)
{
  vtkCollection* collection = vtkCollection::New();
  // NameCounts has an entry only for names in use, so an unknown name is answered without looking
  // at the nodes. The empty collection still belongs to the caller.
  if (!name || this->NameCounts.find(name) == this->NameCounts.end())
  {
    return collection;
  }
  // The pointer refers either to the cached class list or to the local vector below, which is
  // declared out here so that it lives as long as the loop.
  const std::vector<vtkKSDLNode*>* candidates = nullptr;
  std::vector<vtkKSDLNode*> all;
  if (className)
  {
    candidates = &this->GetClassList(className);
  }
  else
  {
    all.assign(this->NodeList.begin(), this->NodeList.end());
    candidates = &all;
  }
  for (vtkKSDLNode* node : *candidates)
  {
    if (node->GetName() && strcmp(node->GetName(), name) == 0)
    {
      collection->AddItem(node);
    }
  }
  return collection;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetFirstNodeByName(const char* name)
{
  return this->GetFirstNode(name, nullptr, nullptr, true);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetFirstNode(const char* byName, const char* byClass, const int* byHideFromEditors,
  bool exactNameMatch)
{
  // This shortcut holds for exact matches only. With a prefix search, "Vol" may have no entry of
  // its own while a node named "Volume" still matches.
  if (byName && exactNameMatch && this->NameCounts.find(byName) == this->NameCounts.end())
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> all;
  const std::vector<vtkKSDLNode*>* candidates = nullptr;
  if (byClass)
  {
    candidates = &this->GetClassList(byClass);
  }
  else
  {
    all.assign(this->NodeList.begin(), this->NodeList.end());
    candidates = &all;
  }
  // Used for prefix matches: "Vol" has length 3, so "Volume_1" matches on its first three
  // characters. An empty prefix has length 0 and matches each node that has a name.
  size_t nameLength = byName ? strlen(byName) : 0;
  for (vtkKSDLNode* node : *candidates)
  {
    // The filter is passed by pointer so that null can mean that the flag does not matter, while 0
    // and 1 both remain values to ask for.
    if (byHideFromEditors && node->GetHideFromEditors() != *byHideFromEditors)
    {
      continue;
    }
    if (byName)
    {
      const char* name = node->GetName();
      if (!name)
      {
        continue;
      }
      if (exactNameMatch ? strcmp(name, byName) != 0 : strncmp(name, byName, nameLength) != 0)
      {
        continue;
      }
    }
    // Candidates are walked in scene order, so with several matches the one earliest in the scene
    // wins.
    return node;
  }
  return nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::IsNodePresent(vtkKSDLNode* node)
{
  // AddNodeAtPosition and RemoveNode use this test to ignore a node already there or already gone.
  // Null counts as not present.
  return node && this->PresentNodes.count(node) > 0;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetSingletonNode(const char* tag, const char* className)
{
  if (!tag || !*tag || !className)
  {
    return nullptr;
  }
  // Singletons have the fixed ID class + tag; a node read from an old file
  // may not, so fall back on the class list.
  vtkKSDLNode* node = this->GetNodeByID(std::string(className) + tag);
  // Having the expected ID is not proof enough, since another node may carry that ID. Tag and
  // exact class are checked before the node is accepted.
  if (node && node->GetSingletonTag() && strcmp(node->GetSingletonTag(), tag) == 0 &&
      strcmp(node->GetClassName(), className) == 0)
  {
    return node;
  }
  // The class list also holds nodes of derived classes, so the class name is compared exactly: a
  // subclass with the same tag is a different singleton.
  for (vtkKSDLNode* candidate : this->GetClassList(className))
  {
    if (candidate->GetSingletonTag() && strcmp(candidate->GetSingletonTag(), tag) == 0 &&
        strcmp(candidate->GetClassName(), className) == 0)
    {
      return candidate;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetSingletonNode(vtkKSDLNode* prototype)
{
  if (!prototype)
  {
    return nullptr;
  }
  // A prototype without a singleton tag passes null on and gets null back, so this can be called
  // for ordinary nodes too.
  return this->GetSingletonNode(prototype->GetSingletonTag(), prototype->GetClassName());
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetReferencedNodes(vtkKSDLNode* node, bool recursive)
{
  vtkCollection* collection = vtkCollection::New();
  if (!node)
  {
    return collection;
  }
  // Nodes are marked when queued, not when visited. A reference cycle, or a node referenced
  // through several roles, therefore adds it once and the walk ends.
  std::unordered_set<vtkKSDLNode*> seen;
  std::vector<vtkKSDLNode*> queue;
  // The start node is queued first and so is itself the first item of the result.
  queue.push_back(node);
  seen.insert(node);
  // The queue grows during the walk. Indexing stays valid when push_back moves the storage, which
  // iterators would not.
  for (size_t i = 0; i < queue.size(); ++i)
  {
    vtkKSDLNode* current = queue[i];
    collection->AddItem(current);
    // Without recursion only the start node, at index 0, is expanded. The nodes it refers to are
    // still collected but their own references are not followed.
    if (!recursive && i > 0)
    {
      continue;
    }
    std::vector<std::string> roles;
    current->GetNodeReferenceRoles(roles);
    for (const std::string& role : roles)
    {
      int count = current->GetNumberOfNodeReferences(role.c_str());
      for (int n = 0; n < count; ++n)
      {
        // A reference may name an ID that is not in the scene; the lookup then gives null and the
        // reference is skipped.
        vtkKSDLNode* referenced = this->GetNodeByID(current->GetNthNodeReferenceID(role.c_str(), n));
        if (referenced && seen.insert(referenced).second)
        {
          queue.push_back(referenced);
        }
      }
    }
  }
  return collection;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::GetReferencingNodes(vtkKSDLNode* node, std::vector<vtkKSDLNode*>& nodes)
{
  nodes.clear();
  // References are made by ID, so a node without one has nothing pointing to it.
  if (!node || !node->GetID())
  {
    return;
  }
  // There is no reverse index, so each call looks through the whole scene. A reference of the node
  // to itself is not reported.
  for (vtkKSDLNode* candidate : this->NodeList)
  {
    if (candidate != node && candidate->HasNodeReferenceID(nullptr, node->GetID()))
    {
      nodes.push_back(candidate);
    }
  }
}

//----------------------------------------------------------------------------
// Names and IDs
//----------------------------------------------------------------------------
void vtkKSDLScene::AddNameInternal(const std::string& name)
{
  // Names may repeat, so they are counted. A new name starts from the zero that the map supplies.
  ++this->NameCounts[name];
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveNameInternal(const std::string& name)
{
  auto it = this->NameCounts.find(name);
  // The entry goes when the count reaches zero, because the lookups take the mere presence of a
  // key as a name in use. With two nodes named "A", removing one leaves a count of 1 and the name
  // stays taken.
  if (it != this->NameCounts.end() && --it->second <= 0)
  {
    this->NameCounts.erase(it);
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetUniqueNameByString(const char* baseName)
{
  std::string base = baseName ? baseName : "";
  // A free name is returned unchanged; only a taken one gets a number.
  if (this->NameCounts.find(base) == this->NameCounts.end())
  {
    return base;
  }
  // The counter is kept per base name, so making many nodes does not retry the low numbers each
  // time. With "Model" taken, the first call gives "Model_1" and the next "Model_2", even if the
  // first result was never used. Numbers of removed nodes are not reused until Clear resets the
  // counters.
  int& index = this->UniqueNameIndex[base];
  std::string candidate;
  do
  {
    ++index;
    candidate = base + "_" + std::to_string(index);
  } while (this->NameCounts.find(candidate) != this->NameCounts.end());
  return candidate;
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GenerateUniqueID(vtkKSDLNode* node)
{
  if (!node)
  {
    return std::string();
  }
  // A singleton's ID is fixed by class and tag and is not tested for being free: AddNodeAtPosition
  // has already merged a second node of the same kind into the first.
  if (node->GetSingletonTag())
  {
    return std::string(node->GetClassName()) + node->GetSingletonTag();
  }
  return this->GenerateUniqueID(std::string(node->GetClassName()));
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GenerateUniqueID(const std::string& baseID)
{
  // Numbering starts at 1 and goes up per base, so the first model node gets "vtkKSDLModelNode1".
  // IDs taken by nodes that brought their own are stepped over.
  int& index = this->UniqueIDIndex[baseID];
  std::string candidate;
  // An ID listed as an old one in ReferencedIDChanges is skipped as well, although no node has it.
  // Otherwise one string would name a new node and also be mapped to a different one.
  do
  {
    ++index;
    candidate = baseID + std::to_string(index);
  } while (this->NodeIDs.find(candidate) != this->NodeIDs.end() ||
           (!this->ReferencedIDChanges.empty() &&
             this->ReferencedIDChanges.find(candidate) != this->ReferencedIDChanges.end()));
  return candidate;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::NodeIDChangedInternal(vtkKSDLNode* node, const std::string& oldID)
{
  if (!node)
  {
    return;
  }
  auto it = this->NodeIDs.find(oldID);
  // The old entry is erased only if it points to this node, since the ID may meanwhile belong to
  // another.
  if (it != this->NodeIDs.end() && it->second == node)
  {
    this->NodeIDs.erase(it);
  }
  if (node->GetID())
  {
    auto existing = this->NodeIDs.find(node->GetID());
    // On a clash the earlier owner keeps the ID in the index and an error is reported, so lookups
    // by that ID still give the same node as before.
    if (existing != this->NodeIDs.end() && existing->second != node)
    {
      vtkErrorMacro("NodeIDChanged: ID " << node->GetID() << " is already used by another node");
      return;
    }
    this->NodeIDs[node->GetID()] = node;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::AddPendingObservationInternal(const std::string& referencedID, vtkKSDLNode* referencingNode)
{
  // Nodes that refer to an ID not yet in the scene wait here under that ID. AddNodeAtPosition
  // looks here when a node with the ID arrives and has the waiting nodes update their references.
  std::vector<vtkWeakPointer<vtkKSDLNode>>& waiting = this->PendingObservations[referencedID];
  for (vtkKSDLNode* node : waiting)
  {
    // A node with several references to the same ID waits once, as one update covers it.
    if (node == referencingNode)
    {
      return;
    }
  }
  waiting.push_back(referencingNode);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::NodeNameChangedInternal(vtkKSDLNode* node, const std::string* oldName)
{
  // Null means that the node had no name before, so there is nothing to uncount. Leaving out
  // either half would let NameCounts drift and make unused names look taken or used ones look
  // free.
  if (oldName)
  {
    this->RemoveNameInternal(*oldName);
  }
  if (node && node->GetName())
  {
    this->AddNameInternal(node->GetName());
  }
}

//----------------------------------------------------------------------------
// Changes
//----------------------------------------------------------------------------
void vtkKSDLScene::AddNodeNoNotify(vtkKSDLNode* node, int position)
{
  // The ID the node came with is remembered, because it decides below whether references have to
  // be redirected.
  std::string oldID = node->GetID() ? node->GetID() : "";
  std::string newID = oldID;
  if (node->GetSingletonTag())
  {
    // A singleton takes its fixed ID whatever it brought along, so that GetSingletonNode finds it
    // on the fast path.
    newID = this->GenerateUniqueID(node);
  }
  else if (newID.empty() || this->NodeIDs.find(newID) != this->NodeIDs.end())
  {
    // An ordinary node keeps its own ID when that is free. Only a missing or taken one is
    // replaced.
    newID = this->GenerateUniqueID(std::string(node->GetClassName()));
  }
  if (newID != oldID)
  {
    // During an import, other nodes may still refer to this one by the ID it had. The pair is
    // recorded under the old ID, which is unknown to the scene or belongs to another node.
    if (!oldID.empty() && this->IsImporting())
    {
      this->ReferencedIDChanges[oldID] = newID;
    }
    node->SetID(newID.c_str());
  }
  // The name is settled before the indexes are updated, as AddNameInternal below counts it.
  if (!node->GetName())
  {
    node->SetName(this->GetUniqueNameByString(node->GetDefaultNodeNamePrefix().c_str()).c_str());
  }

  // A negative position appends, and so does one at or past the end: with 3 nodes, position 3 is
  // the same as -1.
  if (position < 0 || position >= static_cast<int>(this->NodeList.size()))
  {
    this->NodeList.push_back(node);
    this->PresentNodes.insert(node);
    // An appended node also comes last in the cached collection, so it can be added in place. A
    // stale collection is left alone, as the next GetNodes() rebuilds it in full.
    if (!this->NodesCollectionDirty)
    {
      this->Nodes->AddItem(node);
    }
    // The same holds for the cached class lists: appending keeps them in scene order. Each class
    // name asked for so far is tested, base classes included.
    for (auto& entry : this->ClassCache)
    {
      if (node->IsA(entry.first.c_str()))
      {
        entry.second.push_back(node);
      }
    }
  }
  else
  {
    this->NodeList.insert(this->NodeList.begin() + position, node);
    this->PresentNodes.insert(node);
    // After an insertion in the middle, the node's place in each cached list is not known without
    // a search, so the caches are dropped and built again on demand.
    this->NodesCollectionDirty = true;
    this->InvalidateClassCache();
  }
  this->NodeIDs[newID] = node;
  this->AddNameInternal(node->Name);
  // The scene is set last, when the lists and indexes already hold the node.
  node->SetScene(this);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::AddNode(vtkKSDLNode* node)
{
  return this->AddNodeAtPosition(node, -1);
}

//----------------------------------------------------------------------------
int vtkKSDLScene::GetNodeIndex(vtkKSDLNode* node) const
{
  // A linear search, with -1 for a node that is not in the scene. AddNodeAtPosition takes the same
  // -1 as append.
  auto it = std::find(this->NodeList.begin(), this->NodeList.end(), node);
  return it == this->NodeList.end() ? -1 : static_cast<int>(it - this->NodeList.begin());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::AddNodeAtPosition(vtkKSDLNode* node, int position)
{
  if (!node)
  {
    vtkErrorMacro("AddNode: null node");
    return nullptr;
  }
  // A node may decline to be added; null then tells the caller that it is not in the scene,
  // without an error.
  if (!node->GetAddToScene())
  {
    return nullptr;
  }
  // Adding twice is harmless, but the position asked for is ignored: the node stays where it is.
  if (this->IsNodePresent(node))
  {
    return node;
  }
  // A node knows one scene only, so it has to be removed from the other scene first.
  if (node->GetScene() && node->GetScene() != this)
  {
    vtkErrorMacro("AddNode: " << node->GetClassName() << " node is already in another scene");
    return nullptr;
  }
  if (node->GetSingletonTag())
  {
    vtkKSDLNode* existing = this->GetSingletonNode(node->GetSingletonTag(), node->GetClassName());
    if (existing && existing != node)
    {
      // A singleton is unique per class and tag: the one present takes the
      // new node's content and stays.
      std::string oldID = node->GetID() ? node->GetID() : "";
      // The node passed in is not added in this case. Callers must go on with the returned
      // pointer, which is a different node from the one they gave.
      existing->Copy(node);
      // References in the imported data name the discarded node, so its ID is mapped to that of
      // the singleton that stays.
      if (!oldID.empty() && oldID != existing->GetID() && this->IsImporting())
      {
        this->ReferencedIDChanges[oldID] = existing->GetID();
      }
      return existing;
    }
  }
  // Keeps the node alive while observers run, even if one of them drops the last other reference
  // or removes the node.
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  // At this point the node is not yet in the lists and may not have its final ID or name.
  this->InvokeEvent(NodeAboutToBeAddedEvent, node);
  this->AddNodeNoNotify(node, position);
  node->OnNodeAddedToScene();
  // The lookup has to come after AddNodeNoNotify, which may give the node another ID.
  auto pending =
    this->PendingObservations.empty() ? this->PendingObservations.end() : this->PendingObservations.find(node->ID);
  if (pending != this->PendingObservations.end())
  {
    std::vector<vtkWeakPointer<vtkKSDLNode>> waiting;
    // The list is moved out and its entry erased before any node is updated, because an update may
    // register new pending references and change the map underneath.
    waiting.swap(pending->second);
    this->PendingObservations.erase(pending);
    for (vtkKSDLNode* referencing : waiting)
    {
      // The list holds weak pointers: a waiting node may have been deleted, which reads as null,
      // or have left this scene since it was entered.
      if (referencing && referencing->GetScene() == this)
      {
        referencing->UpdateNodeReferences();
      }
    }
  }
  // Sent after the waiting references are updated, so observers meet a node that is already
  // connected.
  this->InvokeEvent(NodeAddedEvent, node);
  return node;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::CreateNodeByClass(const char* className)
{
  if (!className)
  {
    return nullptr;
  }
  // An unregistered class gives null without an error message, so callers must test the result.
  auto it = this->RegisteredClassIndex.find(className);
  if (it == this->RegisteredClassIndex.end())
  {
    return nullptr;
  }
  vtkKSDLNode* node = NewNodeOfRegisteredClass(this->RegisteredClasses[it->second]);
  if (!node)
  {
    return nullptr;
  }
  // If a default node is set for the class, the new node starts with its content, otherwise with
  // the values of its constructor.
  vtkKSDLNode* defaultNode = this->GetDefaultNodeByClass(className);
  if (defaultNode)
  {
    node->Copy(defaultNode);
    // The default node's name must not spread to each new node. Without a name, the node gets a
    // unique one when it is added.
    node->SetName(nullptr);
  }
  return node;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::AddNewNodeByClass(const std::string& className, const std::string& nodeBaseName)
{
  // The smart pointer takes over the new reference. After AddNode the scene's own reference keeps
  // the node alive, so the returned pointer needs no release by the caller.
  vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(this->CreateNodeByClass(className.c_str()));
  if (!node)
  {
    return nullptr;
  }
  std::string base = nodeBaseName.empty() ? node->GetDefaultNodeNamePrefix() : nodeBaseName;
  // A singleton already present takes the new node's content (name included):
  // it keeps the name asked for.
  node->SetName(this->GetSingletonNode(node) ? base.c_str() : this->GetUniqueNameByString(base.c_str()).c_str());
  // For a singleton already present this returns the existing node, not the one made above.
  return this->AddNode(node);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveNodeNoNotify(vtkKSDLNode* node)
{
  // Searched from the end: closing a scene removes the last nodes first.
  auto rit = std::find(this->NodeList.rbegin(), this->NodeList.rend(), node);
  if (rit == this->NodeList.rend())
  {
    return;
  }
  // base() of a reverse iterator points one past its element, so the iterator is advanced first.
  // With three nodes and the last one found, rit.base() is the end and next(rit).base() is index
  // 2. NodeList must not change before the erase below uses this position.
  auto it = std::next(rit).base();
  for (auto& entry : this->ClassCache)
  {
    // Only the lists of its classes hold the node: searching the others
    // from end to start made removing many nodes quadratic.
    if (!node->IsA(entry.first.c_str()))
    {
      continue;
    }
    auto found = std::find(entry.second.rbegin(), entry.second.rend(), node);
    if (found != entry.second.rend())
    {
      entry.second.erase(std::next(found).base());
    }
  }
  if (node->GetID())
  {
    auto idIt = this->NodeIDs.find(node->ID);
    // The entry is left alone if the ID has since come to name another node.
    if (idIt != this->NodeIDs.end() && idIt->second == node)
    {
      this->NodeIDs.erase(idIt);
    }
  }
  // A node without a name was not counted, so uncounting it could take away the entry of a node
  // whose name is an empty string.
  if (node->HasName)
  {
    this->RemoveNameInternal(node->Name);
  }
  // The cached collection follows the removal (callers may walk it while
  // they remove nodes), so a removed node is not kept alive by it.
  if (!this->NodesCollectionDirty)
  {
    this->Nodes->RemoveItem(node);
  }
  // Erasing from NodeList may drop the last reference; this one keeps the node valid for the two
  // lines that follow the erase.
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  this->NodeList.erase(it);
  this->PresentNodes.erase(node);
  node->SetScene(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveNode(vtkKSDLNode* node)
{
  // Also covers null and a node removed a moment ago, so repeated removal does nothing.
  if (!this->IsNodePresent(node))
  {
    return;
  }
  // Observers of the removed event still receive a live node, although the scene has already let
  // go of it.
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  // Sent while the node is still in the scene and its references are intact, so observers can look
  // up what belongs to it.
  this->InvokeEvent(NodeAboutToBeRemovedEvent, node);
  // GetReferencingNodes scans the whole scene for each node removed, which on closing would make
  // the cost grow with the square of the node count.
  if (!this->IsClosing())
  {
    // References to the node go with it.
    std::vector<vtkKSDLNode*> referencing;
    // The referencing nodes are collected first and changed afterwards, so the scan does not run
    // over nodes whose references are being edited.
    this->GetReferencingNodes(node, referencing);
    for (vtkKSDLNode* other : referencing)
    {
      other->RemoveNodeReferenceIDsTo(node->GetID());
    }
  }
  this->RemoveNodeNoNotify(node);
  this->InvokeEvent(NodeRemovedEvent, node);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::Clear(bool removeSingletons)
{
  // The close state comes first, so that RemoveNode sees it and observers can tell a scene being
  // closed from single removals.
  this->StartState(CloseState);
  // Snapshots describe nodes of the scene that is going away, so undoing into them afterwards must
  // not be possible.
  this->ClearUndoStack();
  this->ClearRedoStack();
  // Rebuilt on the next GetNodes(): removing many nodes one by one from the
  // cached collection would take quadratic time.
  this->Nodes->RemoveAllItems();
  this->NodesCollectionDirty = true;
  // RemoveNode changes NodeList, so the walk uses a copy. The copy also holds a reference to each
  // node until the end of Clear.
  std::vector<vtkSmartPointer<vtkKSDLNode>> nodes = this->NodeList;
  // Going from last to first matches the search order in RemoveNodeNoNotify, which then finds its
  // node at or near the end.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
  {
    vtkKSDLNode* node = *it;
    if (node->GetSingletonTag() && !removeSingletons)
    {
      continue;
    }
    this->RemoveNode(node);
  }
  // Singletons that were kept, and nodes that observers added meanwhile, go back to the default
  // content of their class. The argument is null where no default node is set. This loop also uses
  // a copy, in case a reset changes the list.
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
    node->Reset(this->GetDefaultNodeByClass(node->GetClassName()));
  }
  // With the counters cleared, the next scene numbers its nodes from 1 again. IDs and names still
  // held by kept nodes are stepped over when new ones are generated.
  this->UniqueIDIndex.clear();
  this->UniqueNameIndex.clear();
  this->PendingObservations.clear();
  this->RemoveExtractedBundles();
  this->EndState(CloseState);
  // Sent after the close state has ended, so observers can fill the new scene as in normal
  // operation. What they add here still falls before the stored time set below.
  this->InvokeEvent(NewSceneEvent, nullptr);
  // What is left (the singletons, the nodes the application makes again for
  // a new scene) is no change of the user's.
  this->StoredTime.Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::AddDefaultSingletons()
{
  const char* classes[] = { "vtkKSDLSelectionNode", "vtkKSDLInteractionNode", "vtkKSDLLayoutNode",
    "vtkKSDLCrosshairNode" };
  for (const char* className : classes)
  {
    vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(this->CreateNodeByClass(className));
    // The test comes before AddNode because adding a second singleton would copy its fresh content
    // over the existing one and lose the current settings.
    if (node && !this->GetSingletonNode(node))
    {
      this->AddNode(node);
    }
  }
}

//----------------------------------------------------------------------------
// Node classes
//----------------------------------------------------------------------------
void vtkKSDLScene::RegisterNodeClass(vtkKSDLNode* node, const char* tagName)
{
  if (!node)
  {
    vtkErrorMacro("RegisterNodeClass: null node");
    return;
  }
  RegisteredClass registered;
  // The scene keeps a reference to the node it is given, not a copy, so the caller should not go
  // on using it as an ordinary node.
  registered.Prototype = node;
  registered.ClassName = node->GetClassName();
  // An explicit tag comes before the node's own. A class with neither is refused, as it could not
  // be found by tag.
  registered.Tag = tagName ? tagName : (node->GetNodeTagName() ? node->GetNodeTagName() : "");
  if (registered.Tag.empty())
  {
    vtkErrorMacro("RegisterNodeClass: " << registered.ClassName << " has no tag name");
    return;
  }
  auto it = this->RegisteredClassIndex.find(registered.ClassName);
  if (it != this->RegisteredClassIndex.end())
  {
    // Registering a class again replaces its entry in place, so the indexes of the other classes
    // stay valid.
    this->RegisteredClasses[it->second] = registered;
  }
  else
  {
    this->RegisteredClassIndex[registered.ClassName] = this->RegisteredClasses.size();
    this->RegisteredClasses.push_back(registered);
  }
  // A tag leads to one class, the one registered last with it.
  this->TagToClassName[registered.Tag] = registered.ClassName;
  this->InvokeEvent(NodeClassRegisteredEvent, node);
}

//----------------------------------------------------------------------------
int vtkKSDLScene::GetNumberOfRegisteredNodeClasses()
{
  return static_cast<int>(this->RegisteredClasses.size());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetNthRegisteredNodeClass(int n)
{
  if (n < 0 || n >= static_cast<int>(this->RegisteredClasses.size()))
  {
    return nullptr;
  }
  // A reference, not a copy, so that the prototype made below is stored and the next call returns
  // the same one.
  RegisteredClass& registered = this->RegisteredClasses[n];
  if (!registered.Prototype)
  {
    // Library classes get their prototype here, on first request. The scene owns it and the caller
    // only borrows the pointer.
    registered.Prototype = vtkSmartPointer<vtkKSDLNode>::Take(registered.Create());
  }
  return registered.Prototype;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::IsNodeClassRegistered(const std::string& className)
{
  return this->RegisteredClassIndex.find(className) != this->RegisteredClassIndex.end();
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetClassNameByTag(const char* tagName)
{
  if (!tagName)
  {
    return std::string();
  }
  auto it = this->TagToClassName.find(tagName);
  // An empty string stands for an unknown tag, so callers test for empty and not for an error.
  return it == this->TagToClassName.end() ? std::string() : it->second;
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetTagByClassName(const char* className)
{
  if (!className)
  {
    return std::string();
  }
  auto it = this->RegisteredClassIndex.find(className);
  return it == this->RegisteredClassIndex.end() ? std::string() : this->RegisteredClasses[it->second].Tag;
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetTypeDisplayNameByClassName(const std::string& className, bool fallBackToTagName)
{
  // A display name may be set for a class that is not registered. Without one, the fallback is the
  // tag, which is itself empty for an unknown class.
  auto it = this->TypeDisplayNames.find(className);
  if (it != this->TypeDisplayNames.end())
  {
    return it->second;
  }
  if (fallBackToTagName)
  {
    return this->GetTagByClassName(className.c_str());
  }
  return std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SetTypeDisplayNameByClassName(const std::string& className, const std::string& typeDisplayName)
{
  auto it = this->TypeDisplayNames.find(className);
  // Setting the same name again sends no event, so observers that rebuild their lists are not
  // woken for nothing.
  if (it != this->TypeDisplayNames.end() && it->second == typeDisplayName)
  {
    return;
  }
  this->TypeDisplayNames[className] = typeDisplayName;
  // The event carries no node here, unlike in RegisterNodeClass, so observers have to accept null
  // call data.
  this->InvokeEvent(NodeClassRegisteredEvent, nullptr);
}

//----------------------------------------------------------------------------
// Default nodes
//----------------------------------------------------------------------------
void vtkKSDLScene::AddDefaultNode(vtkKSDLNode* node)
{
  if (!node)
  {
    return;
  }
  // A separate copy is stored, so later changes to the caller's node do not alter the default. A
  // former default of the same class is replaced.
  vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
  copy->Copy(node);
  this->DefaultNodes[node->GetClassName()] = copy;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::GetDefaultNodeByClass(const char* className)
{
  if (!className)
  {
    return nullptr;
  }
  // The lookup is by exact class name: a default set for a base class is not used for its
  // subclasses.
  auto it = this->DefaultNodes.find(className);
  return it == this->DefaultNodes.end() ? nullptr : it->second.GetPointer();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::CopyDefaultNodesToScene(vtkKSDLScene* target)
{
  if (!target || target == this)
  {
    return;
  }
  for (const auto& entry : this->DefaultNodes)
  {
    // AddDefaultNode makes its own copy, so the two scenes do not share default nodes. Defaults
    // the target already has for these classes are replaced.
    target->AddDefaultNode(entry.second);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::CopyRegisteredNodesToScene(vtkKSDLScene* target)
{
  if (!target || target == this)
  {
    return;
  }
  for (const RegisteredClass& registered : this->RegisteredClasses)
  {
    // Classes known under the same tag are skipped, which for library classes avoids making a
    // prototype and sending an event. A class with a different tag is registered again and takes
    // this scene's tag.
    if (target->IsNodeClassRegistered(registered.ClassName) &&
        target->GetTagByClassName(registered.ClassName.c_str()) == registered.Tag)
    {
      continue;
    }
    // The target gets a new instance, so prototypes are not shared between scenes.
    vtkSmartPointer<vtkKSDLNode> prototype = vtkSmartPointer<vtkKSDLNode>::Take(NewNodeOfRegisteredClass(registered));
    target->RegisterNodeClass(prototype, registered.Tag.c_str());
  }
  for (const auto& entry : this->TypeDisplayNames)
  {
    target->SetTypeDisplayNameByClassName(entry.first, entry.second);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::CopySingletonNodesToScene(vtkKSDLScene* target)
{
  if (!target || target == this)
  {
    return;
  }
  // The copied list holds references and stays valid if observers of the target change this scene
  // during the loop.
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
    if (!node->GetSingletonTag())
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
    copy->Copy(node);
    // If the target already has this singleton, AddNode copies the content into it; otherwise the
    // copy itself is added.
    target->AddNode(copy);
  }
}

//----------------------------------------------------------------------------
// States
//----------------------------------------------------------------------------
int vtkKSDLScene::GetStates() const
{
  // The states are worked out from the counters, so a state started twice stays set until it has
  // been ended twice.
  int states = 0;
  for (int i = 0; i < 4; ++i)
  {
    if (this->StateCounts[i] > 0)
    {
      states |= static_cast<int>(StateBits[i]);
    }
  }
  return states;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::StartState(unsigned long state, int anticipatedMaxProgress)
{
  (void)anticipatedMaxProgress;
  // Only the low four bits can name a state. A value with none of them set is refused before
  // anything is counted.
  unsigned long bits = state & 0xF;
  if (bits == 0)
  {
    vtkErrorMacro("StartState: unknown state " << state);
    return;
  }
  // Each state counts as batch processing too, so an observer that only cares about delaying its
  // updates can watch that one state.
  bits |= BatchProcessState;
  // Comparing the states before and after finds those that were really entered. If an import
  // starts inside a batch, the batch count goes from 1 to 2 and the import count from 0 to 1, so
  // only the import event is sent.
  int before = this->GetStates();
  this->StateStack.push_back(bits);
  for (int i = 0; i < 4; ++i)
  {
    if (bits & StateBits[i])
    {
      ++this->StateCounts[i];
    }
  }
  int entered = this->GetStates() & ~before;
  // The batch event is sent before the more specific ones; EndState sends them in the opposite
  // order, so the specific states lie inside the batch.
  if (entered & BatchProcessState)
  {
    this->InvokeEvent(StateEvent | BatchProcessState, nullptr);
  }
  for (int i = 1; i < 4; ++i)
  {
    if (entered & StateBits[i])
    {
      this->InvokeEvent(StateEvent | StateBits[i] | BatchProcessState, nullptr);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::EndState(unsigned long state)
{
  // The bits are put together as in StartState, so that the value matches the one on the stack.
  // States started together in one call have to be ended together as well.
  unsigned long bits = (state & 0xF) | BatchProcessState;
  // The search finds the latest matching start, which need not be on top, so overlapping states
  // may end out of order. An end without a start changes no counter.
  auto it = std::find(this->StateStack.rbegin(), this->StateStack.rend(), bits);
  if (it == this->StateStack.rend())
  {
    vtkErrorMacro("EndState: state " << state << " was not started");
    return;
  }
  int before = this->GetStates();
  // As in RemoveNodeNoNotify, the reverse iterator is moved on by one before base() gives the
  // position of the element found.
  this->StateStack.erase(std::next(it).base());
  for (int i = 0; i < 4; ++i)
  {
    if (bits & StateBits[i])
    {
      --this->StateCounts[i];
    }
  }
  // Only states whose count fell to zero are reported. Ending an inner import within an outer
  // batch sends the import event but not the batch one.
  int left = before & ~this->GetStates();
  for (int i = 3; i >= 1; --i)
  {
    if (left & StateBits[i])
    {
      this->InvokeEvent(EndStateEvent | StateBits[i] | BatchProcessState, nullptr);
    }
  }
  if (left & BatchProcessState)
  {
    this->InvokeEvent(EndStateEvent | BatchProcessState, nullptr);
  }
}

//----------------------------------------------------------------------------
// Undo
//----------------------------------------------------------------------------
void vtkKSDLScene::SetUndoFlag(bool flag)
{
  if (this->UndoFlag == flag)
  {
    return;
  }
  this->UndoFlag = flag;
  // Turning undo off drops the stored copies at once, so turning it on again starts with empty
  // stacks.
  if (!flag)
  {
    this->ClearUndoStack();
    this->ClearRedoStack();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
std::unique_ptr<vtkKSDLScene::SceneSnapshot> vtkKSDLScene::TakeSnapshot()
{
  std::unique_ptr<SceneSnapshot> snapshot(new SceneSnapshot);
  snapshot->Nodes.reserve(this->NodeList.size());
  for (vtkKSDLNode* node : this->NodeList)
  {
    // Nodes that opt out of undo are not recorded, and RestoreSnapshot leaves them as they are.
    if (!node->GetUndoEnabled())
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
    copy->Copy(node);
    // The copy stays outside the scene, so its ID is written straight to the member without
    // touching the ID index.
    copy->ID = node->ID;
    snapshot->Nodes.emplace_back(node->ID, copy);
  }
  return snapshot;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RestoreSnapshot(SceneSnapshot& snapshot)
{
  // One batch state surrounds the whole restore, so observers can wait for its end and not react
  // to each half-restored step.
  this->StartState(BatchProcessState);
  // The recorded IDs are gathered in a set so that the test for added nodes below needs no search
  // through the snapshot.
  std::unordered_set<std::string> ids;
  for (const auto& entry : snapshot.Nodes)
  {
    ids.insert(entry.first);
  }
  // Nodes added since the snapshot go.
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
    // An undo-enabled node missing from the snapshot was added later. The loop runs over a copy of
    // the list because RemoveNode changes it.
    if (node->GetUndoEnabled() && ids.find(node->ID) == ids.end())
    {
      this->RemoveNode(node);
    }
  }
  // Nodes present take their recorded state; removed ones come back.
  std::vector<vtkKSDLNode*> restored;
  for (size_t i = 0; i < snapshot.Nodes.size(); ++i)
  {
    const auto& entry = snapshot.Nodes[i];
    vtkKSDLNode* node = this->GetNodeByID(entry.first);
    if (node)
    {
      // A node still present keeps its identity and takes the old content, so pointers held
      // elsewhere remain valid.
      node->Copy(entry.second);
    }
    else
    {
      vtkSmartPointer<vtkKSDLNode> revived = vtkSmartPointer<vtkKSDLNode>::Take(entry.second->CreateNodeInstance());
      revived->Copy(entry.second);
      // The ID is set before adding. It is free, as the lookup above found no node with it, so an
      // ordinary node keeps it and references by ID fit again.
      revived->ID = entry.first;
      // Back at its place: before the next recorded node still in the scene.
      int position = -1;
      // Suppose A, B, C, D were recorded and A, D remain. For B the search passes the missing C
      // and finds D at index 1, giving A, B, D. For C it finds D at index 2 and restores the full
      // order. With no later node present the position stays -1 and the node is appended.
      for (size_t j = i + 1; j < snapshot.Nodes.size() && position < 0; ++j)
      {
        vtkKSDLNode* next = this->GetNodeByID(snapshot.Nodes[j].first);
        position = next ? this->GetNodeIndex(next) : -1;
      }
      node = this->AddNodeAtPosition(revived, position);
    }
    // Adding can fail and give null, and such a node takes no part in the reference update.
    if (node)
    {
      restored.push_back(node);
    }
  }
  // This needs a second pass: a node restored early may refer to one that came back later in the
  // loop above.
  for (vtkKSDLNode* node : restored)
  {
    node->UpdateNodeReferences();
  }
  this->EndState(BatchProcessState);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SaveStateForUndo()
{
  // Meant to be called before a change, as the snapshot records the scene as it is now.
  if (!this->UndoFlag)
  {
    return;
  }
  this->UndoStack.push_back(this->TakeSnapshot());
  // A negative size sets no limit, and 0 keeps no snapshots. With a size of 2, a third snapshot
  // pushes out the oldest, which stands at the front.
  while (this->UndoStackSize >= 0 && static_cast<int>(this->UndoStack.size()) > this->UndoStackSize)
  {
    this->UndoStack.pop_front();
  }
  // A new change starts from here, so states undone earlier no longer follow from the present one.
  this->ClearRedoStack();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::Undo()
{
  if (this->UndoStack.empty())
  {
    return;
  }
  // The present state is recorded before anything is restored, so that Redo can return to it.
  this->RedoStack.push_back(this->TakeSnapshot());
  // The snapshot is moved out of the stack first. It then stays alive through the restore even if
  // an observer clears or changes the stacks.
  std::unique_ptr<SceneSnapshot> snapshot = std::move(this->UndoStack.back());
  this->UndoStack.pop_back();
  this->RestoreSnapshot(*snapshot);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::Redo()
{
  if (this->RedoStack.empty())
  {
    return;
  }
  // Pushed directly and not through SaveStateForUndo, which would clear the redo stack and lose
  // the remaining steps.
  this->UndoStack.push_back(this->TakeSnapshot());
  std::unique_ptr<SceneSnapshot> snapshot = std::move(this->RedoStack.back());
  this->RedoStack.pop_back();
  this->RestoreSnapshot(*snapshot);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::ClearUndoStack()
{
  this->UndoStack.clear();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::ClearRedoStack()
{
  this->RedoStack.clear();
}

//----------------------------------------------------------------------------
// Scene-level objects and flags
//----------------------------------------------------------------------------
void vtkKSDLScene::SetDataIOManager(vtkObject* manager)
{
  this->DataIOManager = manager;
}

//----------------------------------------------------------------------------
vtkObject* vtkKSDLScene::GetDataIOManager() const
{
  return this->DataIOManager;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SetCacheManager(vtkCacheManager* manager)
{
  this->CacheManager = manager;
}

//----------------------------------------------------------------------------
vtkCacheManager* vtkKSDLScene::GetCacheManager() const
{
  return this->CacheManager;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::GetModifiedSinceRead(vtkCollection* modifiedNodes)
{
  // Looks at node changes only; the state of the data files is judged by
  // GetStorableNodesModifiedSinceRead.
  bool modified = false;
  for (vtkKSDLNode* node : this->NodeList)
  {
    // Singleton nodes (views, layout, interaction, selection, crosshair) and
    // the views' cameras hold the application's view state, not the user's
    // data.
    const char* singletonTag = node->GetSingletonTag();
    if ((singletonTag && *singletonTag) || node->IsA("vtkKSDLCameraNode"))
    {
      continue;
    }
    // VTK draws modification times from one increasing counter, so a larger value means a change
    // after StoredTime was last set. That happens on construction, in Clear and in
    // ResetModifiedSinceRead.
    if (node->GetSaveWithScene() && node->GetMTime() > this->StoredTime.GetMTime())
    {
      modified = true;
      // Without a collection the first hit settles the answer. With one, the loop goes on to
      // gather all modified nodes and adds them to what the collection already holds.
      if (!modifiedNodes)
      {
        break;
      }
      modifiedNodes->AddItem(node);
    }
  }
  return modified;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::GetStorableNodesModifiedSinceRead(vtkCollection* modifiedStorableNodes)
{
  bool modified = false;
  // Here each storable node answers for itself whether its data changed, so StoredTime and
  // ResetModifiedSinceRead have no effect on the result.
  for (vtkKSDLNode* node : this->GetClassList("vtkKSDLStorableNode"))
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    // Data that is not saved with the scene (the slice planes shown in 3D)
    // has no file to be out of date with.
    if (storable && storable->GetSaveWithScene() && storable->GetModifiedSinceRead())
    {
      modified = true;
      if (!modifiedStorableNodes)
      {
        break;
      }
      modifiedStorableNodes->AddItem(storable);
    }
  }
  return modified;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SetStorableNodesModifiedSinceRead()
{
  // The loop runs over the cached list itself, so nothing called from it may add or remove nodes.
  for (vtkKSDLNode* node : this->GetClassList("vtkKSDLStorableNode"))
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    if (storable)
    {
      storable->StorableModified();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::ResetModifiedSinceRead()
{
  // Node changes up to this moment count as saved from now on. The storable nodes' own marks are
  // not touched.
  this->StoredTime.Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ParseVersion(const char* versionString, std::string& application, int& major, int& minor, int& patch,
  int& revision)
{
  // The outputs are cleared first, so after a failure the numbers are 0. The application may still
  // be set then: "Foo bar" gives "Foo" and false.
  application.clear();
  major = minor = patch = revision = 0;
  if (!versionString || !*versionString)
  {
    return false;
  }
  std::string text = versionString;
  // The first space separates the application from the numbers. "App 4.10.2 r123" gives "App", 4,
  // 10, 2 and revision 123; "4.10" gives an empty application and patch 0.
  size_t space = text.find(' ');
  std::string numbers = text;
  if (space != std::string::npos)
  {
    application = text.substr(0, space);
    numbers = text.substr(space + 1);
  }
  int parts[3] = { 0, 0, 0 };
  int count = sscanf(numbers.c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]);
  // Major and minor are required, while the patch may be missing.
  if (count < 2)
  {
    return false;
  }
  major = parts[0];
  minor = parts[1];
  patch = count > 2 ? parts[2] : 0;
  // The revision is optional and follows a space and the letter r; adding 2 steps over both to the
  // digits.
  size_t r = numbers.find(" r");
  if (r != std::string::npos)
  {
    revision = atoi(numbers.c_str() + r + 2);
  }
  return true;
}

//----------------------------------------------------------------------------
// Paths
//----------------------------------------------------------------------------
void vtkKSDLScene::SetURL(const char* url)
{
  // Null is stored as an empty string, and setting the same value again does not mark the scene
  // modified.
  std::string value = url ? url : "";
  if (value == this->URL)
  {
    return;
  }
  this->URL = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SetRootDirectory(const char* directory)
{
  std::string value = directory ? directory : "";
  if (value == this->RootDirectory)
  {
    return;
  }
  this->RootDirectory = value;
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::IsFilePathRelative(const char* path)
{
  // An empty path counts as relative, so the two conversions below test for it separately.
  if (!path || !*path)
  {
    return true;
  }
  return !vtksys::SystemTools::FileIsFullPath(path);
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetPathRelativeToRoot(const std::string& path) const
{
  // Without a root, or with a path that is already relative, there is nothing to strip.
  if (path.empty() || this->RootDirectory.empty() || IsFilePathRelative(path.c_str()))
  {
    return path;
  }
  // Both paths are brought to the same full form, so that "." and ".." parts do not hide a common
  // beginning.
  std::string root = vtksys::SystemTools::CollapseFullPath(this->RootDirectory);
  std::string full = vtksys::SystemTools::CollapseFullPath(path);
  // The closing slash makes the comparison stop at a directory border. With root "/data/scene",
  // the file "/data/scene/img/a.nrrd" becomes "img/a.nrrd", while "/data/scene2/a.nrrd" does not
  // match.
  if (!root.empty() && root.back() != '/')
  {
    root += '/';
  }
  if (full.compare(0, root.size(), root) == 0 && full.size() > root.size())
  {
    return full.substr(root.size());
  }
  // A path outside the root is returned just as it was given, not in its collapsed form.
  return path;
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetAbsolutePathFromRoot(const std::string& path) const
{
  if (path.empty() || !IsFilePathRelative(path.c_str()) || this->RootDirectory.empty())
  {
    return path;
  }
  // Resolves the path against the root and removes ".." parts: "../b.nrrd" under "/data/scene"
  // becomes "/data/b.nrrd".
  return vtksys::SystemTools::CollapseFullPath(path, this->RootDirectory);
}
