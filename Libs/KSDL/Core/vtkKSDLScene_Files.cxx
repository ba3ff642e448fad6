// The scene files of vtkKSDLScene: writing, committing, reading, connecting
// and importing a scene.
#include "vtkKSDLScene.h"
#include "vtkKSDLSceneXMLParser.h"

#include "vtkKSDLCameraNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLNode.h"
#include "vtkKSDLStorableNode.h"
#include "vtkKSDLStorageNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLTransformableNode.h"

#include <tarnelFileReplacement.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>

namespace
{
const char* const SceneRootTag = "KSDL";
} // namespace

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
