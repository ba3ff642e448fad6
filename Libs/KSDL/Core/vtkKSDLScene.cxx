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
const char* const SceneRootTag = "KSDL";
/// The work folders of bundle saves: "<temporary folder>/<prefix><mark>".
const char* const BundleWriteFolderPrefix = "KSDLBundleWrite-";

/// Bundle copies extracted by the scenes of this process; removed at exit
/// when a scene was never deleted.
std::mutex& ExtractedFoldersMutex()
{
  static std::mutex mutex;
  return mutex;
}

std::set<std::string>& ExtractedFolders()
{
  static std::set<std::string> folders;
  return folders;
}

void RemoveExtractedFoldersAtExit()
{
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  for (const std::string& folder : ExtractedFolders())
  {
    vtksys::SystemTools::RemoveADirectory(folder);
  }
  ExtractedFolders().clear();
}

void RegisterExtractedFolder(const std::string& folder)
{
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  std::set<std::string>& folders = ExtractedFolders();
  // Registered after the statics it uses exist, so it runs before they go.
  static const bool registered = std::atexit(RemoveExtractedFoldersAtExit) == 0;
  (void)registered;
  folders.insert(folder);
}

void RemoveExtractedFolder(const std::string& folder)
{
  vtksys::SystemTools::RemoveADirectory(folder);
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  ExtractedFolders().erase(folder);
}

const unsigned long StateBits[4] = { vtkKSDL::BatchProcessState, vtkKSDL::CloseState, vtkKSDL::ImportState,
  vtkKSDL::RestoreState };
} // namespace

/// Copies of the undo-enabled nodes, in scene order.
struct vtkKSDLScene::SceneSnapshot
{
  std::vector<std::pair<std::string, vtkSmartPointer<vtkKSDLNode>>> Nodes;
};

//----------------------------------------------------------------------------
vtkKSDLScene::vtkKSDLScene()
{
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
  vtkKSDLNode* (*Create)();
};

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
  static const std::vector<LibraryNodeClass> classes = []() {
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
  for (const LibraryNodeClass& libraryClass : LibraryNodeClasses())
  {
    RegisteredClass registered;
    registered.Create = libraryClass.Create;
    registered.ClassName = libraryClass.ClassName;
    registered.Tag = libraryClass.Tag;
    this->RegisteredClassIndex[registered.ClassName] = this->RegisteredClasses.size();
    this->TagToClassName[registered.Tag] = registered.ClassName;
    this->RegisteredClasses.push_back(registered);
  }
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::NewNodeOfRegisteredClass(const RegisteredClass& registered)
{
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
  auto it = this->ClassCache.find(className);
  if (it != this->ClassCache.end())
  {
    return it->second;
  }
  std::vector<vtkKSDLNode*>& list = this->ClassCache[className];
  for (vtkKSDLNode* node : this->NodeList)
  {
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
  this->ClassCache.clear();
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLScene::GetNodesByClass(const char* className)
{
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
  if (!name || this->NameCounts.find(name) == this->NameCounts.end())
  {
    return collection;
  }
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
  size_t nameLength = byName ? strlen(byName) : 0;
  for (vtkKSDLNode* node : *candidates)
  {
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
    return node;
  }
  return nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::IsNodePresent(vtkKSDLNode* node)
{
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
  if (node && node->GetSingletonTag() && strcmp(node->GetSingletonTag(), tag) == 0 &&
      strcmp(node->GetClassName(), className) == 0)
  {
    return node;
  }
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
  std::unordered_set<vtkKSDLNode*> seen;
  std::vector<vtkKSDLNode*> queue;
  queue.push_back(node);
  seen.insert(node);
  for (size_t i = 0; i < queue.size(); ++i)
  {
    vtkKSDLNode* current = queue[i];
    collection->AddItem(current);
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
  if (!node || !node->GetID())
  {
    return;
  }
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
  ++this->NameCounts[name];
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveNameInternal(const std::string& name)
{
  auto it = this->NameCounts.find(name);
  if (it != this->NameCounts.end() && --it->second <= 0)
  {
    this->NameCounts.erase(it);
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetUniqueNameByString(const char* baseName)
{
  std::string base = baseName ? baseName : "";
  if (this->NameCounts.find(base) == this->NameCounts.end())
  {
    return base;
  }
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
  if (node->GetSingletonTag())
  {
    return std::string(node->GetClassName()) + node->GetSingletonTag();
  }
  return this->GenerateUniqueID(std::string(node->GetClassName()));
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GenerateUniqueID(const std::string& baseID)
{
  int& index = this->UniqueIDIndex[baseID];
  std::string candidate;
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
  if (it != this->NodeIDs.end() && it->second == node)
  {
    this->NodeIDs.erase(it);
  }
  if (node->GetID())
  {
    auto existing = this->NodeIDs.find(node->GetID());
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
  std::vector<vtkWeakPointer<vtkKSDLNode>>& waiting = this->PendingObservations[referencedID];
  for (vtkKSDLNode* node : waiting)
  {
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
  std::string oldID = node->GetID() ? node->GetID() : "";
  std::string newID = oldID;
  if (node->GetSingletonTag())
  {
    newID = this->GenerateUniqueID(node);
  }
  else if (newID.empty() || this->NodeIDs.find(newID) != this->NodeIDs.end())
  {
    newID = this->GenerateUniqueID(std::string(node->GetClassName()));
  }
  if (newID != oldID)
  {
    if (!oldID.empty() && this->IsImporting())
    {
      this->ReferencedIDChanges[oldID] = newID;
    }
    node->SetID(newID.c_str());
  }
  if (!node->GetName())
  {
    node->SetName(this->GetUniqueNameByString(node->GetDefaultNodeNamePrefix().c_str()).c_str());
  }

  if (position < 0 || position >= static_cast<int>(this->NodeList.size()))
  {
    this->NodeList.push_back(node);
    this->PresentNodes.insert(node);
    if (!this->NodesCollectionDirty)
    {
      this->Nodes->AddItem(node);
    }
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
    this->NodesCollectionDirty = true;
    this->InvalidateClassCache();
  }
  this->NodeIDs[newID] = node;
  this->AddNameInternal(node->Name);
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
  if (!node->GetAddToScene())
  {
    return nullptr;
  }
  if (this->IsNodePresent(node))
  {
    return node;
  }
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
      existing->Copy(node);
      if (!oldID.empty() && oldID != existing->GetID() && this->IsImporting())
      {
        this->ReferencedIDChanges[oldID] = existing->GetID();
      }
      return existing;
    }
  }
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  this->InvokeEvent(NodeAboutToBeAddedEvent, node);
  this->AddNodeNoNotify(node, position);
  node->OnNodeAddedToScene();
  auto pending =
    this->PendingObservations.empty() ? this->PendingObservations.end() : this->PendingObservations.find(node->ID);
  if (pending != this->PendingObservations.end())
  {
    std::vector<vtkWeakPointer<vtkKSDLNode>> waiting;
    waiting.swap(pending->second);
    this->PendingObservations.erase(pending);
    for (vtkKSDLNode* referencing : waiting)
    {
      if (referencing && referencing->GetScene() == this)
      {
        referencing->UpdateNodeReferences();
      }
    }
  }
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
  vtkKSDLNode* defaultNode = this->GetDefaultNodeByClass(className);
  if (defaultNode)
  {
    node->Copy(defaultNode);
    node->SetName(nullptr);
  }
  return node;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLScene::AddNewNodeByClass(const std::string& className, const std::string& nodeBaseName)
{
  vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(this->CreateNodeByClass(className.c_str()));
  if (!node)
  {
    return nullptr;
  }
  std::string base = nodeBaseName.empty() ? node->GetDefaultNodeNamePrefix() : nodeBaseName;
  // A singleton already present takes the new node's content (name included):
  // it keeps the name asked for.
  node->SetName(this->GetSingletonNode(node) ? base.c_str() : this->GetUniqueNameByString(base.c_str()).c_str());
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
    if (idIt != this->NodeIDs.end() && idIt->second == node)
    {
      this->NodeIDs.erase(idIt);
    }
  }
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
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  this->NodeList.erase(it);
  this->PresentNodes.erase(node);
  node->SetScene(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveNode(vtkKSDLNode* node)
{
  if (!this->IsNodePresent(node))
  {
    return;
  }
  vtkSmartPointer<vtkKSDLNode> keepAlive = node;
  this->InvokeEvent(NodeAboutToBeRemovedEvent, node);
  if (!this->IsClosing())
  {
    // References to the node go with it.
    std::vector<vtkKSDLNode*> referencing;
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
  this->StartState(CloseState);
  this->ClearUndoStack();
  this->ClearRedoStack();
  // Rebuilt on the next GetNodes(): removing many nodes one by one from the
  // cached collection would take quadratic time.
  this->Nodes->RemoveAllItems();
  this->NodesCollectionDirty = true;
  std::vector<vtkSmartPointer<vtkKSDLNode>> nodes = this->NodeList;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
  {
    vtkKSDLNode* node = *it;
    if (node->GetSingletonTag() && !removeSingletons)
    {
      continue;
    }
    this->RemoveNode(node);
  }
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
    node->Reset(this->GetDefaultNodeByClass(node->GetClassName()));
  }
  this->UniqueIDIndex.clear();
  this->UniqueNameIndex.clear();
  this->PendingObservations.clear();
  this->RemoveExtractedBundles();
  this->EndState(CloseState);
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
  registered.Prototype = node;
  registered.ClassName = node->GetClassName();
  registered.Tag = tagName ? tagName : (node->GetNodeTagName() ? node->GetNodeTagName() : "");
  if (registered.Tag.empty())
  {
    vtkErrorMacro("RegisterNodeClass: " << registered.ClassName << " has no tag name");
    return;
  }
  auto it = this->RegisteredClassIndex.find(registered.ClassName);
  if (it != this->RegisteredClassIndex.end())
  {
    this->RegisteredClasses[it->second] = registered;
  }
  else
  {
    this->RegisteredClassIndex[registered.ClassName] = this->RegisteredClasses.size();
    this->RegisteredClasses.push_back(registered);
  }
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
  RegisteredClass& registered = this->RegisteredClasses[n];
  if (!registered.Prototype)
  {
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
  if (it != this->TypeDisplayNames.end() && it->second == typeDisplayName)
  {
    return;
  }
  this->TypeDisplayNames[className] = typeDisplayName;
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
    if (target->IsNodeClassRegistered(registered.ClassName) &&
        target->GetTagByClassName(registered.ClassName.c_str()) == registered.Tag)
    {
      continue;
    }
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
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
    if (!node->GetSingletonTag())
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
    copy->Copy(node);
    target->AddNode(copy);
  }
}

//----------------------------------------------------------------------------
// States
//----------------------------------------------------------------------------
int vtkKSDLScene::GetStates() const
{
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
  unsigned long bits = state & 0xF;
  if (bits == 0)
  {
    vtkErrorMacro("StartState: unknown state " << state);
    return;
  }
  bits |= BatchProcessState;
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
  unsigned long bits = (state & 0xF) | BatchProcessState;
  auto it = std::find(this->StateStack.rbegin(), this->StateStack.rend(), bits);
  if (it == this->StateStack.rend())
  {
    vtkErrorMacro("EndState: state " << state << " was not started");
    return;
  }
  int before = this->GetStates();
  this->StateStack.erase(std::next(it).base());
  for (int i = 0; i < 4; ++i)
  {
    if (bits & StateBits[i])
    {
      --this->StateCounts[i];
    }
  }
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
    if (!node->GetUndoEnabled())
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(node->CreateNodeInstance());
    copy->Copy(node);
    copy->ID = node->ID;
    snapshot->Nodes.emplace_back(node->ID, copy);
  }
  return snapshot;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RestoreSnapshot(SceneSnapshot& snapshot)
{
  this->StartState(BatchProcessState);
  std::unordered_set<std::string> ids;
  for (const auto& entry : snapshot.Nodes)
  {
    ids.insert(entry.first);
  }
  // Nodes added since the snapshot go.
  for (vtkKSDLNode* node : std::vector<vtkSmartPointer<vtkKSDLNode>>(this->NodeList))
  {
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
      node->Copy(entry.second);
    }
    else
    {
      vtkSmartPointer<vtkKSDLNode> revived = vtkSmartPointer<vtkKSDLNode>::Take(entry.second->CreateNodeInstance());
      revived->Copy(entry.second);
      revived->ID = entry.first;
      // Back at its place: before the next recorded node still in the scene.
      int position = -1;
      for (size_t j = i + 1; j < snapshot.Nodes.size() && position < 0; ++j)
      {
        vtkKSDLNode* next = this->GetNodeByID(snapshot.Nodes[j].first);
        position = next ? this->GetNodeIndex(next) : -1;
      }
      node = this->AddNodeAtPosition(revived, position);
    }
    if (node)
    {
      restored.push_back(node);
    }
  }
  for (vtkKSDLNode* node : restored)
  {
    node->UpdateNodeReferences();
  }
  this->EndState(BatchProcessState);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::SaveStateForUndo()
{
  if (!this->UndoFlag)
  {
    return;
  }
  this->UndoStack.push_back(this->TakeSnapshot());
  while (this->UndoStackSize >= 0 && static_cast<int>(this->UndoStack.size()) > this->UndoStackSize)
  {
    this->UndoStack.pop_front();
  }
  this->ClearRedoStack();
}

//----------------------------------------------------------------------------
void vtkKSDLScene::Undo()
{
  if (this->UndoStack.empty())
  {
    return;
  }
  this->RedoStack.push_back(this->TakeSnapshot());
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
    if (node->GetSaveWithScene() && node->GetMTime() > this->StoredTime.GetMTime())
    {
      modified = true;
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
  this->StoredTime.Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ParseVersion(const char* versionString, std::string& application, int& major, int& minor, int& patch,
  int& revision)
{
  application.clear();
  major = minor = patch = revision = 0;
  if (!versionString || !*versionString)
  {
    return false;
  }
  std::string text = versionString;
  size_t space = text.find(' ');
  std::string numbers = text;
  if (space != std::string::npos)
  {
    application = text.substr(0, space);
    numbers = text.substr(space + 1);
  }
  int parts[3] = { 0, 0, 0 };
  int count = sscanf(numbers.c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]);
  if (count < 2)
  {
    return false;
  }
  major = parts[0];
  minor = parts[1];
  patch = count > 2 ? parts[2] : 0;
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
  if (!path || !*path)
  {
    return true;
  }
  return !vtksys::SystemTools::FileIsFullPath(path);
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetPathRelativeToRoot(const std::string& path) const
{
  if (path.empty() || this->RootDirectory.empty() || IsFilePathRelative(path.c_str()))
  {
    return path;
  }
  std::string root = vtksys::SystemTools::CollapseFullPath(this->RootDirectory);
  std::string full = vtksys::SystemTools::CollapseFullPath(path);
  if (!root.empty() && root.back() != '/')
  {
    root += '/';
  }
  if (full.compare(0, root.size(), root) == 0 && full.size() > root.size())
  {
    return full.substr(root.size());
  }
  return path;
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetAbsolutePathFromRoot(const std::string& path) const
{
  if (path.empty() || !IsFilePathRelative(path.c_str()) || this->RootDirectory.empty())
  {
    return path;
  }
  return vtksys::SystemTools::CollapseFullPath(path, this->RootDirectory);
}

//----------------------------------------------------------------------------
// Scene files
//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToKSDL(ostream& os, vtkKSDLMessageCollection* userMessages)
{
  (void)userMessages;
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  os << "<" << SceneRootTag;
  vtkKSDLNode::WriteXMLAttribute(os, "version", this->Version);
  if (!this->Extensions.empty())
  {
    vtkKSDLNode::WriteXMLAttribute(os, "extensions", this->Extensions);
  }
  os << ">\n";
  int total = static_cast<int>(this->NodeList.size());
  int index = 0;
  for (vtkKSDLNode* node : this->NodeList)
  {
    ++index;
    if (!node->GetSaveWithScene())
    {
      continue;
    }
    const char* tag = node->GetNodeTagName();
    os << " <" << tag;
    node->WriteXML(os, 1);
    os << "></" << tag << ">\n";
    double progress[3] = { static_cast<double>(index), static_cast<double>(total),
      total ? static_cast<double>(index) / total : 1.0 };
    this->InvokeEvent(SaveProgressFeedbackEvent, progress);
  }
  os << "</" << SceneRootTag << ">\n";
  return !os.fail();
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToKSDL(std::string& text, vtkKSDLMessageCollection* userMessages)
{
  std::ostringstream os;
  bool ok = this->WriteToKSDL(os, userMessages);
  text = os.str();
  return ok;
}

//----------------------------------------------------------------------------
int vtkKSDLScene::Commit(const char* url, vtkKSDLMessageCollection* userMessages)
{
  if (this->LoadFromXMLString)
  {
    std::string text;
    if (!this->WriteToKSDL(text, userMessages))
    {
      return 0;
    }
    this->SceneXMLString = text;
    this->StoredTime.Modified();
    return 1;
  }
  if (url && *url)
  {
    this->SetURL(url);
  }
  if (this->URL.empty())
  {
    vtkErrorMacro("Commit: no file name given");
    if (userMessages)
    {
      userMessages->AddError("No scene file name given.");
    }
    return 0;
  }
  std::string directory = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(this->URL));
  this->SetRootDirectory(directory.c_str());
  // Write to a temporary file first so that a failure leaves an existing file intact.
  const std::string temporary = tarnel::CreateFileBeside(this->URL);
  // The end of a failure's message: the system's reason when there is one
  // (a full disk).
  auto failureEnding = [this]() {
    const std::string reason = tarnel::WriteFailureReason(this->URL);
    return reason.empty() ? std::string(".") : ": " + reason + ".";
  };
  {
    std::ofstream file;
    if (!temporary.empty())
    {
      file.open(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    }
    if (!file)
    {
      vtkErrorMacro("Commit: cannot write " << this->URL);
      if (userMessages)
      {
        userMessages->AddError("Cannot write scene file " + this->URL + failureEnding());
      }
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
    if (!this->WriteToKSDL(file, userMessages))
    {
      file.close();
      if (userMessages)
      {
        userMessages->AddError("Failed to write scene file " + this->URL + failureEnding());
      }
      // Removed whoever asks: the scene writer gives no messages, and a
      // partial scene left on a full disk took the space back from the user.
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
    file.close();
    if (file.fail())
    {
      if (userMessages)
      {
        userMessages->AddError("Failed to write scene file " + this->URL + failureEnding());
      }
      // Removed whoever asks: the scene writer gives no messages, and a
      // partial scene left on a full disk took the space back from the user.
      tarnel::RemoveFileBeside(temporary);
      return 0;
    }
  }
  if (!tarnel::ReplaceFile(temporary, this->URL))
  {
    vtkErrorMacro("Commit: cannot replace " << this->URL);
    if (userMessages)
    {
      userMessages->AddError("Cannot write scene file " + this->URL + failureEnding());
    }
    return 0;
  }
  this->StoredTime.Modified();
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ReadSceneText(const char* url, std::string& text, vtkKSDLMessageCollection* userMessages)
{
  struct stat state;
  if (::stat(url, &state) == 0 && !S_ISREG(state.st_mode))
  {
    // A FIFO or a device would block the read.
    vtkErrorMacro("ReadScene: not a regular file: " << url);
    if (userMessages)
    {
      userMessages->AddError(std::string("The scene file ") + url + " is not a regular file.");
    }
    return false;
  }
  std::ifstream file(url, std::ios::in | std::ios::binary);
  if (!file)
  {
    vtkErrorMacro("ReadScene: cannot open " << url);
    if (userMessages)
    {
      userMessages->AddError(std::string("Cannot open scene file ") + url + ".");
    }
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ParseSceneXML(const std::string& xml, std::vector<vtkSmartPointer<vtkKSDLNode>>& nodes,
  std::map<std::string, std::string>& sceneAttributes, vtkKSDLMessageCollection* userMessages)
{
  nodes.clear();
  sceneAttributes.clear();
  vtkNew<vtkKSDLSceneXMLParser> parser;
  // The parser's own error output is collected rather than printed; the
  // failure is reported below with the parser's reason.
  std::string parserError;
  vtkNew<vtkCallbackCommand> errorObserver;
  errorObserver->SetClientData(&parserError);
  errorObserver->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    std::string* text = static_cast<std::string*>(clientData);
    if (callData && text->empty())
    {
      *text = static_cast<const char*>(callData);
    }
  });
  parser->AddObserver(vtkCommand::ErrorEvent, errorObserver);
  parser->AddObserver(vtkCommand::WarningEvent, errorObserver);
  if (!parser->ParseText(xml))
  {
    const std::string reason = parser->GetErrorMessage() + (parserError.empty() ? std::string() : ": " + parserError);
    if (userMessages)
    {
      userMessages->AddError("The scene file is not valid XML (" + reason + ").");
    }
    vtkErrorMacro("ReadScene: the scene file is not valid XML: " << reason);
    return false;
  }
  const vtkKSDLSceneXMLParser::Element& root = parser->GetRoot();
  if (root.Name != SceneRootTag)
  {
    if (userMessages)
    {
      userMessages->AddError("The file is not a scene file (no KSDL root element).");
    }
    vtkErrorMacro("ReadScene: no KSDL root element");
    return false;
  }
  for (const auto& attribute : root.Attributes)
  {
    sceneAttributes[attribute.first] = attribute.second;
  }
  for (const vtkKSDLSceneXMLParser::Element& element : parser->GetChildren())
  {
    const char* tag = element.Name.c_str();
    std::string className = this->GetClassNameByTag(tag);
    vtkSmartPointer<vtkKSDLNode> node;
    if (!className.empty())
    {
      node = vtkSmartPointer<vtkKSDLNode>::Take(this->CreateNodeByClass(className.c_str()));
    }
    if (!node)
    {
      if (userMessages)
      {
        userMessages->AddWarning(std::string("Unknown node type \"") + tag + "\": node skipped.");
      }
      vtkWarningMacro("ReadScene: unknown node element " << tag);
      continue;
    }
    std::vector<const char*> atts;
    for (const auto& attribute : element.Attributes)
    {
      atts.push_back(attribute.first.c_str());
      atts.push_back(attribute.second.c_str());
    }
    atts.push_back(nullptr);
    atts.push_back(nullptr);
    int wasModifying = node->StartModify();
    node->ReadXMLAttributes(atts.data());
    node->EndModify(wasModifying);
    nodes.push_back(node);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::AddParsedNodes(std::vector<vtkSmartPointer<vtkKSDLNode>>& nodes,
  vtkKSDLMessageCollection* userMessages)
{
  // IDs of the file are reserved so that no renamed node takes the ID of a
  // node that comes later in the file.
  this->ReferencedIDChanges.clear();
  for (vtkKSDLNode* node : nodes)
  {
    if (node->GetID())
    {
      this->ReferencedIDChanges.emplace(node->GetID(), node->GetID());
    }
  }
  std::map<std::string, std::string> reserved = this->ReferencedIDChanges;
  this->ReferencedIDChanges.clear();
  for (const auto& entry : reserved)
  {
    // Marked as reserved: identity mappings are skipped when references are updated.
    this->ReferencedIDChanges[entry.first] = entry.first;
  }
  std::vector<vtkKSDLNode*> added;
  std::unordered_set<std::string> idsOfFile;
  for (vtkKSDLNode* node : nodes)
  {
    // Two nodes with the same ID in one file: the second gets a new one.
    if (node->GetID() && !idsOfFile.insert(node->GetID()).second)
    {
      node->SetID(this->GenerateUniqueID(std::string(node->GetClassName())).c_str());
    }
    vtkKSDLNode* kept = this->AddNode(node);
    if (kept)
    {
      added.push_back(kept);
    }
  }
  // Only the IDs that changed (the map also holds every ID of the file,
  // mapped to itself): walking the whole map for every node made importing
  // a large file quadratic.
  std::vector<std::pair<std::string, std::string>> changes;
  for (const auto& change : this->ReferencedIDChanges)
  {
    if (change.first != change.second)
    {
      changes.push_back(change);
    }
  }
  for (vtkKSDLNode* node : changes.empty() ? std::vector<vtkKSDLNode*>() : added)
  {
    for (const auto& change : changes)
    {
      node->UpdateReferenceID(change.first.c_str(), change.second.c_str());
    }
  }
  this->ReferencedIDChanges.clear();
  this->ReplaceCamerasOfImportedViews(added);
  for (vtkKSDLNode* node : added)
  {
    node->UpdateScene(this);
  }
  this->BreakTransformCycles(added, userMessages);
  return this->ReadStorableNodesData(added, userMessages);
}

//----------------------------------------------------------------------------
void vtkKSDLScene::ReplaceCamerasOfImportedViews(const std::vector<vtkKSDLNode*>& imported)
{
  // A view has one camera: the camera a scene file brings for a view takes
  // the place of the one the view had (loading a scene again does not pile
  // up cameras).
  std::set<std::string> layoutNames;
  std::set<vtkKSDLNode*> importedSet(imported.begin(), imported.end());
  for (vtkKSDLNode* node : imported)
  {
    vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
    if (camera && *camera->GetLayoutName())
    {
      layoutNames.insert(camera->GetLayoutName());
    }
  }
  if (layoutNames.empty())
  {
    return;
  }
  std::vector<vtkSmartPointer<vtkKSDLNode>> replaced;
  for (vtkKSDLNode* node : this->GetClassList("vtkKSDLCameraNode"))
  {
    vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
    if (camera && !importedSet.count(camera) && layoutNames.count(camera->GetLayoutName()))
    {
      replaced.push_back(camera);
    }
  }
  for (vtkKSDLNode* camera : replaced)
  {
    this->RemoveNode(camera);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScene::BreakTransformCycles(const std::vector<vtkKSDLNode*>& nodes, vtkKSDLMessageCollection* userMessages)
{
  // A file may put transforms in a cycle, which the scene never lets a
  // program make: the reference that closes it is dropped, the one of the
  // cycle's node that comes first in the file.
  //
  // Every node has at most one parent, so the parents form chains that end
  // at the world or run into a cycle. Each chain is walked once: a walk stops
  // at the first node an earlier walk has seen (walking up from each node in
  // turn made a chain of N transforms take N^2 steps).
  std::unordered_map<vtkKSDLNode*, size_t> order;
  for (size_t i = 0; i < nodes.size(); ++i)
  {
    order.emplace(nodes[i], i);
  }
  std::unordered_map<vtkKSDLNode*, size_t> walkOf;
  std::vector<vtkKSDLTransformableNode*> closing;
  for (size_t start = 0; start < nodes.size(); ++start)
  {
    std::vector<vtkKSDLTransformableNode*> path;
    vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(nodes[start]);
    while (node && walkOf.emplace(node, start).second)
    {
      path.push_back(node);
      node = node->GetParentTransformNode();
    }
    if (!node || walkOf[node] != start)
    {
      // The world, or a node of an earlier walk: no new cycle.
      continue;
    }
    // This walk came back to one of its own nodes: the path from there on
    // is a cycle.
    vtkKSDLTransformableNode* first = nullptr;
    size_t firstOrder = 0;
    for (auto it = std::find(path.begin(), path.end(), node); it != path.end(); ++it)
    {
      auto found = order.find(*it);
      if (found != order.end() && (!first || found->second < firstOrder))
      {
        first = *it;
        firstOrder = found->second;
      }
    }
    if (first)
    {
      closing.push_back(first);
    }
  }
  std::sort(closing.begin(), closing.end(), [&order](vtkKSDLNode* a, vtkKSDLNode* b) { return order[a] < order[b]; });
  for (vtkKSDLTransformableNode* transformable : closing)
  {
    vtkKSDLTransformNode* parent = transformable->GetParentTransformNode();
    auto label = [](vtkKSDLNode* n) {
      return std::string(n->GetName() ? n->GetName() : "") + " (" + (n->GetID() ? n->GetID() : "") + ")";
    };
    const std::string text = "The scene puts " + label(transformable) + " under the transform " + label(parent) +
                             ", which is itself under " + label(transformable) +
                             ": that parent transform reference is removed.";
    vtkWarningMacro("ReadScene: " << text);
    if (userMessages)
    {
      userMessages->AddWarning(text);
    }
    transformable->SetAndObserveTransformNodeID(nullptr);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ReadStorableNodesData(const std::vector<vtkKSDLNode*>& nodes, vtkKSDLMessageCollection* userMessages)
{
  bool allRead = true;
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    if (!storable)
    {
      continue;
    }
    vtkKSDLStorageNode* storageNode = storable->GetStorageNode();
    if (!storageNode || !storageNode->GetFileName())
    {
      continue;
    }
    std::string outside;
    if (!this->ConfinedDataFolder.empty() && !this->StorageFilesInsideFolder(storageNode, outside))
    {
      // A shared bundle must not read (and, saved again, carry away) files
      // of the computer it is opened on.
      std::string name = storable->GetName() ? storable->GetName() : storable->GetID();
      const std::string text =
        "The data of " + name + " refers to " + outside + ", outside the scene bundle: it is not read.";
      vtkErrorMacro("ReadFromKSB: " << text);
      if (userMessages)
      {
        userMessages->AddError(text);
      }
      storable->SetAndObserveStorageNodeID(nullptr);
      this->RemoveNode(storageNode);
      allRead = false;
      continue;
    }
    if (!storageNode->ReadData(storable))
    {
      // The node stays (the scene refers to it), but the scene was not read
      // whole: the load fails, naming it.
      std::string name = storable->GetName() ? storable->GetName() : storable->GetID();
      vtkErrorMacro("ReadScene: could not read the data of " << name);
      if (userMessages)
      {
        userMessages->AddError("Could not read the data of " + name + ".");
        userMessages->AddMessages(storageNode->GetUserMessages(), "  ");
      }
      allRead = false;
    }
  }
  return allRead;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::StorageFilesInsideFolder(vtkKSDLStorageNode* storageNode, std::string& outside)
{
  std::error_code error;
  const std::filesystem::path root = std::filesystem::weakly_canonical(this->ConfinedDataFolder, error);
  if (error)
  {
    outside = this->ConfinedDataFolder;
    return false;
  }
  for (const std::string& name : storageNode->GetFilesToRead())
  {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
    const std::filesystem::path relative = resolved.lexically_relative(root);
    if (error || relative.empty() || *relative.begin() == ".." || relative.is_absolute())
    {
      outside = name;
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLScene::ReadScene(const char* url, bool clear, vtkKSDLMessageCollection* userMessages, bool* nodesAdded)
{
  if (nodesAdded)
  {
    *nodesAdded = false;
  }
  std::string text;
  std::string fileRoot = this->RootDirectory;
  if (this->LoadFromXMLString)
  {
    text = this->SceneXMLString;
  }
  else
  {
    std::string file = (url && *url) ? url : this->URL;
    if (file.empty())
    {
      vtkErrorMacro("ReadScene: no file name given");
      if (userMessages)
      {
        userMessages->AddError("No scene file name given.");
      }
      return 0;
    }
    if (!this->ReadSceneText(file.c_str(), text, userMessages))
    {
      return 0;
    }
    if (clear || this->URL.empty())
    {
      this->SetURL(file.c_str());
    }
    fileRoot = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(file));
  }

  // Everything is parsed before the scene changes: a file that cannot be
  // read leaves the scene as it was.
  std::vector<vtkSmartPointer<vtkKSDLNode>> nodes;
  std::map<std::string, std::string> sceneAttributes;
  if (!this->ParseSceneXML(text, nodes, sceneAttributes, userMessages))
  {
    return 0;
  }

  std::string previousRoot = this->RootDirectory;
  if (clear)
  {
    this->Clear(false);
  }
  this->SetRootDirectory(fileRoot.c_str());
  this->LastLoadedVersion = sceneAttributes["version"];
  this->LastLoadedExtensions = sceneAttributes["extensions"];
  if (nodesAdded)
  {
    *nodesAdded = true;
  }
  this->StartState(ImportState);
  const bool allRead = this->AddParsedNodes(nodes, userMessages);
  this->EndState(ImportState);
  if (!clear && !previousRoot.empty())
  {
    this->SetRootDirectory(previousRoot.c_str());
  }
  if (clear)
  {
    this->StoredTime.Modified();
  }
  return allRead ? 1 : 0;
}

//----------------------------------------------------------------------------
int vtkKSDLScene::Connect(const char* url, vtkKSDLMessageCollection* userMessages)
{
  return this->ReadScene(url, true, userMessages);
}

//----------------------------------------------------------------------------
int vtkKSDLScene::Import(const char* url, vtkKSDLMessageCollection* userMessages)
{
  return this->ReadScene(url, false, userMessages);
}

//----------------------------------------------------------------------------
// Scene bundles
//----------------------------------------------------------------------------
void vtkKSDLScene::SetTemporaryDirectory(const char* directory)
{
  this->TemporaryDirectory = directory ? directory : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetTemporaryDirectory() const
{
  if (!this->TemporaryDirectory.empty())
  {
    return this->TemporaryDirectory;
  }
  std::string tmp;
  if (vtksys::SystemTools::GetEnv("TMPDIR", tmp) && !tmp.empty())
  {
    return tmp;
  }
  return "/tmp";
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::CreatePrivateTemporaryFolder(const std::string& prefix)
{
  std::string parent = this->GetTemporaryDirectory();
  if (!vtksys::SystemTools::FileIsDirectory(parent) && !vtksys::SystemTools::MakeDirectory(parent))
  {
    return std::string();
  }
  std::string pattern = parent + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes a new folder only the user can enter.
  if (!mkdtemp(buffer.data()))
  {
    return std::string();
  }
  return std::string(buffer.data());
}

namespace
{
struct StorageState
{
  vtkSmartPointer<vtkKSDLStorageNode> StorageNode;
  std::string FileName;
  std::vector<std::string> FileNames;
  // The node whose data has never been written got this storage node for
  // the bundle only: it is taken away again unless the scene stays there.
  vtkSmartPointer<vtkKSDLStorableNode> AddedFor;
};

/// A data file as its writer left it in a bundle's folder.
struct WrittenFile
{
  std::string Path;
  std::string NodeName;
  off_t Size = 0;
  long long ModifiedNanoseconds = 0;
};

/// \a path's size and time of change into \a file; false when there is no
/// such file.
bool StateOfFile(const std::string& path, WrittenFile& file)
{
  // A file the data files' batch has not put in place yet is the pending
  // file that will replace it (the same file, renamed at commit).
  const std::string pending = tarnel::ReplacementBatch::PendingFileOf(path);
  const std::string& current = pending.empty() ? path : pending;
  struct stat state;
  if (::stat(current.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
  {
    return false;
  }
  file.Size = state.st_size;
  file.ModifiedNanoseconds = static_cast<long long>(state.st_mtim.tv_sec) * 1000000000LL + state.st_mtim.tv_nsec;
  return true;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToDataBundleDirectory(const char* directory, bool keepNewLocation,
  vtkKSDLMessageCollection* userMessages)
{
  if (!directory || !*directory)
  {
    vtkErrorMacro("WriteToDataBundleDirectory failed: no folder given");
    if (userMessages)
    {
      userMessages->AddError("No data bundle folder given.");
    }
    return false;
  }
  std::string bundleFolder = vtksys::SystemTools::CollapseFullPath(directory);
  std::string bundleName = tarnel::SafeFileName(vtksys::SystemTools::GetFilenameName(bundleFolder), "Scene");
  std::string dataFolder = bundleFolder + "/Data";
  if (!vtksys::SystemTools::MakeDirectory(dataFolder))
  {
    vtkErrorMacro("WriteToDataBundleDirectory failed: cannot create " << dataFolder);
    if (userMessages)
    {
      userMessages->AddError("Cannot create the folder " + dataFolder + ".");
    }
    return false;
  }

  // The data files are written into the bundle under new names; unless the
  // scene is to stay there, it gets its own file names, URL and root
  // directory back afterwards.
  std::string previousURL = this->URL;
  std::string previousRoot = this->RootDirectory;
  vtkTimeStamp previousStoredTime = this->StoredTime;
  std::vector<StorageState> states;
  std::set<std::string> usedNames;
  std::vector<WrittenFile> writtenFiles;
  bool success = true;

  this->SetRootDirectory(bundleFolder.c_str());
  // The data files go into place together, synced once, before the scene
  // file names them; a save that fails on the way leaves every old file.
  tarnel::ReplacementBatch dataFiles;
  for (vtkKSDLNode* node : std::vector<vtkKSDLNode*>(this->GetClassList("vtkKSDLStorableNode")))
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    if (!storable || !storable->GetSaveWithScene())
    {
      continue;
    }
    StorageState state;
    vtkKSDLStorageNode* storageNode = storable->GetStorageNode();
    if (!storageNode)
    {
      // Data made in memory has no file yet: give the node its default
      // storage node so that the data goes into the bundle. A node with
      // nothing to write (no default storage, no data) stays a scene-file
      // entry only, and so does a text node, whose text the scene file
      // holds while it has no storage node.
      if (storable->IsA("vtkKSDLTextNode"))
      {
        continue;
      }
      vtkSmartPointer<vtkKSDLStorageNode> created =
        vtkSmartPointer<vtkKSDLStorageNode>::Take(storable->CreateDefaultStorageNode());
      if (!created || !created->CanWriteFromReferenceNode(storable))
      {
        continue;
      }
      storageNode = vtkKSDLStorageNode::SafeDownCast(this->AddNode(created));
      if (!storageNode)
      {
        continue;
      }
      storable->SetAndObserveStorageNodeID(storageNode->GetID());
      state.AddedFor = storable;
    }
    state.StorageNode = storageNode;
    state.FileName = storageNode->GetFileName() ? storageNode->GetFileName() : "";
    for (int i = 0; i < storageNode->GetNumberOfFileNames(); ++i)
    {
      state.FileNames.push_back(storageNode->GetNthFileName(i));
    }
    states.push_back(state);

    std::string base;
    std::string extension;
    if (!state.FileName.empty())
    {
      std::string original = vtksys::SystemTools::GetFilenameName(state.FileName);
      extension = storageNode->GetSupportedFileExtension(original.c_str(), true, true);
      base = original.substr(0, original.size() - std::min(original.size(), extension.size()));
      extension = original.substr(base.size());
      // A format the storage node only reads (a DICOM file) goes into the
      // bundle in its default write format.
      vtkNew<vtkStringArray> writable;
      vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(storageNode->GetSupportedWriteFileTypes(), writable);
      bool written = false;
      for (vtkIdType i = 0; i < writable->GetNumberOfValues() && !written; ++i)
      {
        written = vtksys::SystemTools::LowerCase(writable->GetValue(i)) == vtksys::SystemTools::LowerCase(extension);
      }
      if (!written)
      {
        extension.clear();
      }
    }
    if (base.empty())
    {
      base = storable->GetName() ? storable->GetName() : storable->GetID();
    }
    if (extension.empty())
    {
      const char* defaultExtension = storageNode->GetDefaultWriteFileExtension();
      extension = (defaultExtension && *defaultExtension) ? std::string(".") + defaultExtension : std::string();
    }
    base = tarnel::SafeFileName(base, "data");
    std::string candidate = base + extension;
    for (int i = 1; usedNames.count(vtksys::SystemTools::LowerCase(candidate)); ++i)
    {
      candidate = base + "_" + std::to_string(i) + extension;
    }
    usedNames.insert(vtksys::SystemTools::LowerCase(candidate));

    int wasModifying = storageNode->StartModify();
    storageNode->ResetFileNameList();
    storageNode->SetFileName((dataFolder + "/" + candidate).c_str());
    storageNode->EndModify(wasModifying);
    if (!storageNode->WriteData(storable))
    {
      std::string name = storable->GetName() ? storable->GetName() : storable->GetID();
      vtkErrorMacro("WriteToDataBundleDirectory failed: cannot write the data of " << name);
      if (userMessages)
      {
        userMessages->AddError("Cannot write the data of " + name + " into the scene bundle.");
        userMessages->AddMessages(storageNode->GetUserMessages(), "  ");
      }
      success = false;
      break;
    }
    // The files the node names now, as they were written: checked again
    // once every node is written.
    const std::string name = storable->GetName() ? storable->GetName() : storable->GetID();
    const std::string written = storageNode->GetFileName() ? storageNode->GetFileName() : "";
    std::vector<std::string> named{ written };
    for (int i = 0; i < storageNode->GetNumberOfFileNames(); ++i)
    {
      std::string file = storageNode->GetNthFileName(i) ? storageNode->GetNthFileName(i) : "";
      if (!file.empty() && !vtksys::SystemTools::FileIsFullPath(file))
      {
        file = vtksys::SystemTools::GetFilenamePath(written) + "/" + file;
      }
      named.push_back(file);
    }
    for (std::size_t i = 0; i < named.size(); ++i)
    {
      WrittenFile file;
      file.Path = vtksys::SystemTools::CollapseFullPath(named[i]);
      file.NodeName = name;
      const bool exists = !named[i].empty() && StateOfFile(file.Path, file);
      if (exists)
      {
        writtenFiles.push_back(file);
      }
      else if (i == 0)
      {
        vtkErrorMacro("WriteToDataBundleDirectory failed: " << file.Path << " was not written");
        if (userMessages)
        {
          userMessages->AddError("The data file " + file.Path + " of " + name + " is missing from the scene bundle.");
        }
        success = false;
        break;
      }
    }
    if (!success)
    {
      break;
    }
  }

  if (success)
  {
    std::string error;
    if (!dataFiles.Commit(&error))
    {
      vtkErrorMacro("WriteToDataBundleDirectory failed: " << error);
      if (userMessages)
      {
        userMessages->AddError("Cannot write the data files of the scene bundle: " + error + ".");
      }
      success = false;
    }
  }
  if (success)
  {
    std::string sceneFile = bundleFolder + "/" + bundleName + ".ksdl";
    int wasLoadingFromString = this->LoadFromXMLString;
    this->LoadFromXMLString = 0;
    success = this->Commit(sceneFile.c_str(), userMessages) != 0;
    this->LoadFromXMLString = wasLoadingFromString;
  }
  // Every data file the scene names is still in the folder as its writer
  // left it (another process may have removed or changed one meanwhile): a
  // bundle made of it reads back whole.
  for (std::size_t i = 0; success && i < writtenFiles.size(); ++i)
  {
    WrittenFile now;
    const bool exists = StateOfFile(writtenFiles[i].Path, now);
    if (!exists || now.Size != writtenFiles[i].Size || now.ModifiedNanoseconds != writtenFiles[i].ModifiedNanoseconds)
    {
      const std::string problem = exists ? " was changed after it was written" : " is missing";
      vtkErrorMacro("WriteToDataBundleDirectory failed: " << writtenFiles[i].Path << problem);
      if (userMessages)
      {
        userMessages->AddError("The data file " + writtenFiles[i].Path + " of " + writtenFiles[i].NodeName + problem +
                               ": the scene bundle is not written.");
      }
      success = false;
    }
  }

  if (!success || !keepNewLocation)
  {
    for (StorageState& state : states)
    {
      if (state.AddedFor)
      {
        state.AddedFor->SetAndObserveStorageNodeID(nullptr);
        this->RemoveNode(state.StorageNode);
        continue;
      }
      int wasModifying = state.StorageNode->StartModify();
      state.StorageNode->SetFileName(state.FileName.empty() ? nullptr : state.FileName.c_str());
      state.StorageNode->ResetFileNameList();
      for (const std::string& name : state.FileNames)
      {
        state.StorageNode->AddFileName(name.c_str());
      }
      state.StorageNode->EndModify(wasModifying);
    }
    this->SetURL(previousURL.c_str());
    this->SetRootDirectory(previousRoot.c_str());
  }
  if (!success)
  {
    this->StoredTime = previousStoredTime;
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToKSB(const char* filename, vtkObject* /*thumbnail*/, vtkKSDLMessageCollection* userMessages)
{
  if (!filename || !*filename)
  {
    vtkErrorMacro("WriteToKSB failed: no file name");
    if (userMessages)
    {
      userMessages->AddError("No scene bundle file name given.");
    }
    return false;
  }
  std::string bundleFile = vtksys::SystemTools::CollapseFullPath(filename);
  std::string bundleName = vtksys::SystemTools::GetFilenameName(bundleFile);
  if (bundleName.size() > 4 && vtksys::SystemTools::LowerCase(bundleName.substr(bundleName.size() - 4)) == ".ksb")
  {
    bundleName = bundleName.substr(0, bundleName.size() - 4);
  }
  bundleName = tarnel::SafeFileName(bundleName, "Scene");

  // The work folder of a save is in the one of this process, named after
  // it: what a killed save left is recognised and removed by the next save
  // (or start) of another process.
  const std::string temporary = this->GetTemporaryDirectory();
  vtkKSDLScene::RemoveLeftoversOfEndedProcesses(temporary);
  std::string processError;
  std::string processFolder;
  if (vtksys::SystemTools::FileIsDirectory(temporary) || vtksys::SystemTools::MakeDirectory(temporary))
  {
    processFolder = tarnel::ProcessFolder(temporary, BundleWriteFolderPrefix, &processError);
  }
  std::string workFolder;
  if (!processFolder.empty())
  {
    std::string pattern = processFolder + "/save-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    workFolder = mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
  }
  if (workFolder.empty())
  {
    vtkErrorMacro("WriteToKSB failed: cannot create a temporary folder in " << temporary << " " << processError);
    if (userMessages)
    {
      userMessages->AddError("Cannot create a temporary folder in " + temporary + ".");
    }
    return false;
  }
  std::string bundleFolder = workFolder + "/" + bundleName;
  vtkTimeStamp previousStoredTime = this->StoredTime;
  bool success = this->WriteToDataBundleDirectory(bundleFolder.c_str(), false, userMessages);
  if (success)
  {
    vtkNew<vtkKSDLMessageCollection> archiveMessages;
    success = vtkKSDLArchive::Zip(bundleFile, bundleFolder, archiveMessages);
    if (userMessages)
    {
      userMessages->AddMessages(archiveMessages);
    }
    if (!success)
    {
      this->StoredTime = previousStoredTime;
      if (userMessages)
      {
        // The archive's last error holds the reason the system gave while
        // the partial archive was there; one asked now may find none.
        std::string reason = tarnel::WriteFailureReason(bundleFile);
        for (int i = archiveMessages->GetNumberOfMessages() - 1; reason.empty() && i >= 0; --i)
        {
          if (archiveMessages->GetNthMessageType(i) == vtkCommand::ErrorEvent)
          {
            reason = archiveMessages->GetNthMessageText(i);
            // The reason alone when the message names the bundle already.
            const std::string named = "Cannot write archive '" + bundleFile + "': ";
            if (reason.compare(0, named.size(), named) == 0)
            {
              reason = reason.substr(named.size());
            }
          }
        }
        userMessages->AddError(
          "Cannot write the scene bundle " + bundleFile + (reason.empty() ? "." : ": " + reason + "."));
      }
    }
  }
  vtksys::SystemTools::RemoveADirectory(workFolder);
  // Left when another save of this process still works in it.
  ::rmdir(processFolder.c_str());
  return success;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveLeftoversOfEndedProcesses(const std::string& temporaryDirectory)
{
  tarnel::RemoveLeftoversOfEndedProcesses(temporaryDirectory, BundleWriteFolderPrefix);
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ReadFromKSB(const char* fullFilePath, bool clear, vtkKSDLMessageCollection* userMessages)
{
  if (!fullFilePath || !*fullFilePath || !vtksys::SystemTools::FileExists(fullFilePath, true))
  {
    std::string name = fullFilePath ? fullFilePath : "";
    vtkErrorMacro("ReadFromKSB failed: file not found: " << name);
    if (userMessages)
    {
      userMessages->AddError("Scene bundle file not found: " + name);
    }
    return false;
  }
  std::string bundleFile = fullFilePath;
  std::string extractFolder = this->CreatePrivateTemporaryFolder("KSDLBundle");
  if (extractFolder.empty())
  {
    vtkErrorMacro("ReadFromKSB failed: cannot create a temporary folder in " << this->GetTemporaryDirectory());
    if (userMessages)
    {
      userMessages->AddError("Cannot create a temporary folder in " + this->GetTemporaryDirectory() + ".");
    }
    return false;
  }

  std::vector<std::string> extractedFiles;
  vtkNew<vtkKSDLMessageCollection> archiveMessages;
  if (!vtkKSDLArchive::Unzip(bundleFile, extractFolder, archiveMessages, &extractedFiles))
  {
    vtkErrorMacro("ReadFromKSB failed: cannot extract " << bundleFile);
    if (userMessages)
    {
      userMessages->AddError("Cannot read the scene bundle " + bundleFile + ": the archive is damaged or refused.");
      userMessages->AddMessages(archiveMessages, "  ");
    }
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }

  // The scene file: the shallowest .ksdl of the bundle (first by name).
  std::string sceneFile;
  size_t sceneDepth = std::string::npos;
  std::sort(extractedFiles.begin(), extractedFiles.end());
  for (const std::string& file : extractedFiles)
  {
    std::string lower = vtksys::SystemTools::LowerCase(file);
    if (lower.size() < 5 || lower.compare(lower.size() - 5, 5, ".ksdl") != 0)
    {
      continue;
    }
    size_t depth = std::count(file.begin(), file.end(), '/');
    if (depth < sceneDepth)
    {
      sceneDepth = depth;
      sceneFile = file;
    }
  }
  if (sceneFile.empty())
  {
    vtkErrorMacro("ReadFromKSB failed: no scene file in " << bundleFile);
    if (userMessages)
    {
      userMessages->AddError("The scene bundle " + bundleFile + " holds no scene file (.ksdl).");
    }
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }

  // ReadScene parses the whole scene file before it changes the scene.
  int wasLoadingFromString = this->LoadFromXMLString;
  this->LoadFromXMLString = 0;
  std::string previousURL = this->URL;
  this->ConfinedDataFolder = extractFolder;
  bool nodesAdded = false;
  int ok = this->ReadScene(sceneFile.c_str(), clear, userMessages, &nodesAdded);
  this->ConfinedDataFolder.clear();
  this->LoadFromXMLString = wasLoadingFromString;
  if (!ok && nodesAdded && userMessages)
  {
    // The nodes are in the scene, some without their data (named above):
    // the bundle is where the scene is, as after a whole read, and the
    // read fails.
    userMessages->AddError(
      "The scene bundle " + bundleFile + " was not read whole: the data of some nodes is missing.");
  }
  if (!ok && !nodesAdded)
  {
    if (userMessages)
    {
      userMessages->AddError("Cannot read the scene of the scene bundle " + bundleFile + ".");
    }
    this->SetURL(previousURL.c_str());
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }
  // The extracted copy goes when the scene is closed (or the process ends):
  // the scene is where the bundle is, so that saving it never writes into
  // that copy. (The data nodes keep reading their files from the copy.)
  const std::string bundleFolder =
    vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(bundleFile));
  auto insideCopy = [&extractFolder](const std::string& path) {
    const std::string full = vtksys::SystemTools::CollapseFullPath(path);
    return full == extractFolder || full.compare(0, extractFolder.size() + 1, extractFolder + "/") == 0;
  };
  if (insideCopy(this->URL))
  {
    const std::string sceneName = vtksys::SystemTools::GetFilenameWithoutLastExtension(bundleFile) + ".ksdl";
    this->SetURL((bundleFolder + "/" + sceneName).c_str());
  }
  if (insideCopy(this->RootDirectory))
  {
    this->SetRootDirectory(bundleFolder.c_str());
  }
  this->LastExtractedBundleDirectory = extractFolder;
  // The copy goes when the scene is closed or deleted (or the process ends).
  this->ExtractedBundleFolders.push_back(extractFolder);
  RegisterExtractedFolder(extractFolder);
  return ok != 0;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveExtractedBundles()
{
  for (const std::string& folder : this->ExtractedBundleFolders)
  {
    RemoveExtractedFolder(folder);
  }
  this->ExtractedBundleFolders.clear();
  this->LastExtractedBundleDirectory.clear();
}
