/*
 * Keeps a scene's list of scene views: saved states of nodes that can be captured, listed,
 * reordered, renamed, restored and removed. A scene view is a vtkKSDLSceneViewNode linked to a
 * sequence browser, and the browser holds one sequence per captured node with the live node as its
 * proxy. CaptureNode writes a node's state into its sequence, and RestoreSceneView copies that
 * state back into the proxy. An index is a position in the list that GetSceneViews sorts by order
 * value, so it holds only until the list changes. Scenes with browser-only scene views are
 * converted when the scene is set or an import ends, and changes are announced through
 * SceneViewsModifiedEvent.
 */
#include "vtkTarnelSceneViewsModuleLogic.h"

#include <vtkKSDLSceneViewNode.h>
#include <vtkKSDLSceneViewStorageNode.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceStorageNode.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

vtkStandardNewMacro(vtkTarnelSceneViewsModuleLogic);

namespace
{
// Marks a browser as belonging to a scene view. Only the presence of the attribute is tested, so
// its value carries no meaning.
const char* SceneViewAttribute = "SceneViews.SceneView";
// Every capture is stored under this one index value, which is why restoring can read item 0 of
// each sequence.
const char* CapturedIndexValue = "0";
// Scene views saved before they had nodes of their own were browser nodes
// alone: name and description on the browser, these attributes for the place
// in the list and the capture type, and the screenshot as the image of an
// extra one-item sequence marked by ScreenshotAttribute.
const char* OrderAttribute = "SceneViews.Order";
const char* ScreenshotTypeAttribute = "SceneViews.ScreenshotType";
const char* ScreenshotAttribute = "SceneViews.Screenshot";

/// Removes \a node and the storage nodes it uses from \a scene.
void RemoveWithStorageNodes(vtkKSDLScene* scene, vtkKSDLStorableNode* node)
{
  // Holds a reference so that the node outlives its removal from the scene until this function
  // returns.
  vtkSmartPointer<vtkKSDLStorableNode> kept = node;
  std::vector<vtkSmartPointer<vtkKSDLNode>> storageNodes;
  for (int i = 0; i < node->GetNumberOfStorageNodes(); ++i)
  {
    // The storage nodes are collected, with references, before the node is removed, so the list
    // does not depend on what the removal does to the node.
    storageNodes.push_back(node->GetNthStorageNode(i));
  }
  scene->RemoveNode(node);
  for (vtkKSDLNode* storage : storageNodes)
  {
    // Skips empty entries and storage nodes that have already left the scene, so nothing is
    // removed from it twice.
    if (storage && storage->GetScene() == scene)
    {
      scene->RemoveNode(storage);
    }
  }
}

/// Whether the view named \a layoutName (or with the identifier \a viewID)
/// is shown in the layout.
bool IsViewInLayout(vtkKSDLScene* scene, const char* layoutName, const char* viewID = nullptr)
{
  // Goes through all view nodes, since a match that is not mapped does not end the search: another
  // view may match and be mapped. Null or empty names and identifiers match nothing.
  std::vector<vtkKSDLNode*> views;
  scene->GetNodesByClass("vtkKSDLAbstractViewNode", views);
  for (vtkKSDLNode* node : views)
  {
    auto* view = static_cast<vtkKSDLAbstractViewNode*>(node);
    const bool named =
      layoutName && *layoutName && view->GetLayoutName() && std::string(view->GetLayoutName()) == layoutName;
    const bool identified = viewID && *viewID && view->GetID() && std::string(view->GetID()) == viewID;
    if ((named || identified) && view->IsMappedInLayout())
    {
      return true;
    }
  }
  return false;
}

/// Whether a scene view that captures \a node can give it back: a node
/// that is not saved with the scene is gone when the scene is read again,
/// and the nodes of a view that is not in the layout (its slice node,
/// compositing, camera) change nothing that is shown.
bool IsCapturedByDefault(vtkKSDLScene* scene, vtkKSDLNode* node)
{
  if (!node->GetSaveWithScene())
  {
    return false;
  }
  // A slice node is itself a view node and is settled here. Compositing and camera nodes are not
  // views, so the cases below look up the view they belong to.
  if (auto* view = vtkKSDLAbstractViewNode::SafeDownCast(node))
  {
    return view->IsMappedInLayout();
  }
  if (auto* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node))
  {
    return IsViewInLayout(scene, composite->GetLayoutName());
  }
  if (auto* camera = vtkKSDLCameraNode::SafeDownCast(node))
  {
    // A camera can name its view in two ways, by layout name or by an active tag holding the
    // view's ID, and either one is enough.
    return IsViewInLayout(scene, camera->GetLayoutName(), camera->GetActiveTag());
  }
  return true;
}

// Reads an attribute as a whole decimal number and gives the fallback when it is missing, empty or
// has trailing text: "12" gives 12, while "12a" gives the fallback.
int IntegerAttribute(vtkKSDLNode* node, const char* attribute, int fallback)
{
  const char* text = node->GetAttribute(attribute);
  if (!text || !*text)
  {
    return fallback;
  }
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The end pointer must have reached the terminator, which also rules out text without digits.
  // The range test comes before the cast because long can be wider than int.
  return end && *end == '\0' && value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : fallback;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelSceneViewsModuleLogic::vtkTarnelSceneViewsModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelSceneViewsModuleLogic::~vtkTarnelSceneViewsModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SceneViews: " << this->GetNumberOfSceneViews() << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // Node events keep the list's observers up to date, the end of an import triggers conversion,
  // and the end of a close reports the emptied scene.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  if (newScene)
  {
    // Scene views are read and written with the sequences that keep their
    // captured states, whether or not the sequences logic is there.
    vtkSmartPointer<vtkKSDLNode> prototypes[] = { vtkSmartPointer<vtkKSDLSequenceBrowserNode>::New(),
      vtkSmartPointer<vtkKSDLSequenceStorageNode>::New(), vtkSmartPointer<vtkKSDLSceneViewNode>::New(),
      vtkSmartPointer<vtkKSDLSceneViewStorageNode>::New() };
    for (vtkKSDLNode* prototype : prototypes)
    {
      // A class that is already registered keeps its existing registration.
      if (!newScene->IsNodeClassRegistered(prototype->GetClassName()))
      {
        newScene->RegisterNodeClass(prototype);
      }
    }
    // While an import is running, browsers and their sequences may be only partly read, so
    // conversion is left to OnKSDLSceneEndImport.
    if (!newScene->IsImporting())
    {
      this->ConvertEarlierSceneViews();
    }
  }
  // Sent for a null scene too, since the list is then empty and observers must drop what they
  // show.
  this->NotifyModified();
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // Nodes added by an import are not announced one by one; OnKSDLSceneEndImport sends a single
  // event once they have been converted.
  if (IsSceneViewNode(node) && this->GetKSDLScene() && !this->GetKSDLScene()->IsImporting())
  {
    this->NotifyModified();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (IsSceneViewNode(node))
  {
    this->NotifyModified();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::OnKSDLSceneEndImport()
{
  // Conversion comes first so that observers answering the event already find the converted scene
  // views in the list.
  this->ConvertEarlierSceneViews();
  this->NotifyModified();
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::ConvertEarlierSceneViews()
{
  // Gives each marked browser that no scene view node refers to a scene view node of its own, and
  // returns how many were converted. Converted browsers are referenced from then on, so a second
  // run leaves them alone and returns 0.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return 0;
  }
  std::set<vtkKSDLNode*> referenced;
  std::vector<vtkKSDLSceneViewNode*> sceneViews;
  this->GetSceneViews(sceneViews);
  for (vtkKSDLSceneViewNode* sceneView : sceneViews)
  {
    // A browser in this set already has its scene view node and must not get a second one.
    referenced.insert(sceneView->GetSceneViewBrowserNode());
  }
  std::vector<vtkKSDLNode*> browsers;
  scene->GetNodesByClass("vtkKSDLSequenceBrowserNode", browsers);
  // Earlier scene views keep their order among themselves, after the
  // scene views of the current form.
  std::vector<vtkKSDLSequenceBrowserNode*> earlier;
  for (vtkKSDLNode* node : browsers)
  {
    if (node->GetAttribute(SceneViewAttribute) && !referenced.count(node))
    {
      earlier.push_back(static_cast<vtkKSDLSequenceBrowserNode*>(node));
    }
  }
  // A missing or unreadable order counts as 0, and equal orders keep the sequence the scene lists
  // them in. Orders "2", none and "1" are sorted as none, "1", "2".
  std::stable_sort(earlier.begin(), earlier.end(), [](vtkKSDLNode* a, vtkKSDLNode* b) {
    return IntegerAttribute(a, OrderAttribute, 0) < IntegerAttribute(b, OrderAttribute, 0);
  });
  // The list is sorted, so its last entry has the highest order. If that is 4, the converted scene
  // views get 5, 6, 7 and so on.
  int order = sceneViews.empty() ? 0 : sceneViews.back()->GetSceneViewOrder() + 1;
  for (vtkKSDLSequenceBrowserNode* browser : earlier)
  {
    vtkSmartPointer<vtkImageData> screenshot;
    std::vector<vtkKSDLSequenceNode*> sequences;
    browser->GetSynchronizedSequenceNodes(sequences, true);
    // References keep these sequences alive while they are detached from the browser and removed
    // from the scene below.
    std::vector<vtkSmartPointer<vtkKSDLSequenceNode>> screenshotSequences;
    for (vtkKSDLSequenceNode* sequence : sequences)
    {
      if (!sequence->GetAttribute(ScreenshotAttribute))
      {
        continue;
      }
      screenshotSequences.push_back(sequence);
      vtkKSDLVolumeNode* image = vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(0));
      // The first marked sequence that really has an image supplies the screenshot. Marked
      // sequences without one are still collected for removal.
      if (!screenshot && image && image->GetImageData())
      {
        screenshot = image->GetImageData();
      }
    }
    vtkNew<vtkKSDLSceneViewNode> sceneView;
    sceneView->SetName(browser->GetName());
    sceneView->SetSceneViewDescription(browser->GetDescription() ? browser->GetDescription() : "");
    // A browser without a readable capture type is taken as a full layout capture.
    sceneView->SetScreenShotType(IntegerAttribute(browser, ScreenshotTypeAttribute, vtkKSDLSceneViewNode::FullLayout));
    sceneView->SetSceneViewOrder(order++);
    // The node keeps a copy: the screenshot sequence can go.
    sceneView->SetScreenShot(screenshot);
    scene->AddNode(sceneView);
    sceneView->SetAndObserveSceneViewBrowserNodeID(browser->GetID());
    // Groups the browser's change notifications until the matching EndModify.
    int wasModifying = browser->StartModify();
    for (vtkKSDLSequenceNode* sequence : screenshotSequences)
    {
      // The sequence has to leave the browser as well as the scene: RestoreSceneView goes through
      // all of the browser's sequences and would treat a screenshot as one more captured node.
      browser->RemoveSynchronizedSequenceNode(sequence->GetID());
      RemoveWithStorageNodes(scene, sequence);
    }
    // What the scene view node holds now is no longer kept twice.
    browser->RemoveAttribute(OrderAttribute);
    // SceneViewAttribute stays on the browser, so IsSceneViewNode still recognises it and
    // CaptureNode still refuses to capture it.
    browser->RemoveAttribute(ScreenshotTypeAttribute);
    browser->EndModify(wasModifying);
  }
  return static_cast<int>(earlier.size());
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::OnKSDLSceneEndClose()
{
  this->NotifyModified();
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::NotifyModified()
{
  this->InvokeEvent(SceneViewsModifiedEvent);
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(vtkKSDLNode* node)
{
  // Accepts both the scene view node and its marked browser, so adding or removing either is
  // reported and neither can be captured into another scene view.
  return node && (node->IsA("vtkKSDLSceneViewNode") ||
                   (node->IsA("vtkKSDLSequenceBrowserNode") && node->GetAttribute(SceneViewAttribute)));
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelSceneViewsModuleLogic::GetDisplayNodeClasses()
{
  // Names here are matched with IsA in GetNodesOfClasses, so derived display node classes are
  // included.
  return { "vtkKSDLDisplayNode" };
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelSceneViewsModuleLogic::GetViewNodeClasses()
{
  return { "vtkKSDLAbstractViewNode", "vtkKSDLSliceCompositeNode", "vtkKSDLLayoutNode", "vtkKSDLCameraNode" };
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::GetNodesOfClasses(const std::vector<std::string>& classes, vtkCollection* nodes)
{
  if (!nodes)
  {
    return;
  }
  // Emptied before the scene is checked, so that without a scene the caller gets an empty
  // collection and not its old contents.
  nodes->RemoveAllItems();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> all;
  scene->GetNodesByClass("vtkKSDLNode", all);
  for (vtkKSDLNode* node : all)
  {
    if (!IsCapturedByDefault(scene, node))
    {
      continue;
    }
    for (const std::string& className : classes)
    {
      if (node->IsA(className.c_str()))
      {
        nodes->AddItem(node);
        // A node that matches several of the classes is added only once.
        break;
      }
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::GetDisplayNodes(vtkCollection* nodes)
{
  this->GetNodesOfClasses(GetDisplayNodeClasses(), nodes);
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::GetViewNodes(vtkCollection* nodes)
{
  this->GetNodesOfClasses(GetViewNodeClasses(), nodes);
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::GetSceneViews(std::vector<vtkKSDLSceneViewNode*>& sceneViews)
{
  // Fills the list that gives every index in this class its meaning. Order values need not be
  // consecutive or distinct: orders 0, 3, 3 become indices 0, 1, 2, with the two equal ones in
  // scene order because the sort is stable.
  sceneViews.clear();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSceneViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    sceneViews.push_back(static_cast<vtkKSDLSceneViewNode*>(node));
  }
  std::stable_sort(sceneViews.begin(), sceneViews.end(),
    [](vtkKSDLSceneViewNode* a, vtkKSDLSceneViewNode* b) { return a->GetSceneViewOrder() < b->GetSceneViewOrder(); });
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetNumberOfSceneViews()
{
  std::vector<vtkKSDLSceneViewNode*> sceneViews;
  this->GetSceneViews(sceneViews);
  return static_cast<int>(sceneViews.size());
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewNode* vtkTarnelSceneViewsModuleLogic::GetNthSceneViewNode(int index)
{
  std::vector<vtkKSDLSceneViewNode*> sceneViews;
  this->GetSceneViews(sceneViews);
  // An index outside the list gives null, and the accessors and editing methods built on this one
  // turn that into their own failure value.
  return index >= 0 && index < static_cast<int>(sceneViews.size()) ? sceneViews[index] : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* vtkTarnelSceneViewsModuleLogic::GetNthSceneViewSequenceBrowserNode(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  return sceneView ? sceneView->GetSceneViewBrowserNode() : nullptr;
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetSceneViewIndex(vtkKSDLNode* node)
{
  if (!node)
  {
    return -1;
  }
  std::vector<vtkKSDLSceneViewNode*> sceneViews;
  this->GetSceneViews(sceneViews);
  for (size_t i = 0; i < sceneViews.size(); ++i)
  {
    // Callers may pass the scene view node or its browser; both lead to the same index.
    if (sceneViews[i] == node || sceneViews[i]->GetSceneViewBrowserNode() == node)
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::GetNthSceneViewName(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  // A scene view without a name and an index without a scene view both give an empty string.
  return sceneView && sceneView->GetName() ? sceneView->GetName() : "";
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::GetNthSceneViewDescription(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  return sceneView ? sceneView->GetSceneViewDescription() : "";
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetNthSceneViewScreenshotType(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  // -1 means that there is no scene view at this index.
  return sceneView ? sceneView->GetScreenShotType() : -1;
}

//----------------------------------------------------------------------------
vtkImageData* vtkTarnelSceneViewsModuleLogic::GetNthSceneViewScreenshot(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  return sceneView ? sceneView->GetScreenShot() : nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::CaptureNode(vtkKSDLSequenceBrowserNode* browser, vtkKSDLNode* node)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Turns down nodes that could not be restored into this scene or whose content cannot be copied.
  // Scene views, their browsers and sequences are refused too, so that a capture cannot contain
  // other captures.
  if (!node || !scene || node->GetScene() != scene || !node->HasCopyContent() || IsSceneViewNode(node) ||
      vtkKSDLSequenceNode::SafeDownCast(node))
  {
    return false;
  }
  // A node captured before already has a sequence in this browser. Reusing it means that updating
  // a scene view, or listing a node twice, does not create a second sequence for it.
  vtkKSDLSequenceNode* sequence = browser->GetSequenceNode(node);
  if (!sequence)
  {
    sequence = vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode",
      std::string(browser->GetName() ? browser->GetName() : "SceneView") + " " +
        (node->GetName() ? node->GetName() : node->GetID())));
    sequence->SetHideFromEditors(1);
    sequence->SetIndexType(vtkKSDLSequenceNode::TextIndex);
    browser->AddSynchronizedSequenceNode(sequence);
    // The sequences logic leaves these proxies alone: only restoring writes them.
    browser->SetPlayback(sequence, false);
    // The proxy is the live node itself. This link is how restoring finds its target and how
    // GetNthSceneViewNodes knows what the scene view contains.
    browser->SetAndObserveProxyNode(sequence, node);
  }
  return sequence->SetDataNodeAtValue(node, CapturedIndexValue, true) != nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewNode* vtkTarnelSceneViewsModuleLogic::CreateSceneView(const std::string& name,
  const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkNew<vtkCollection> nodes;
  vtkNew<vtkCollection> viewNodes;
  this->GetDisplayNodes(nodes);
  this->GetViewNodes(viewNodes);
  // Joins the two lists into one collection. A node present in both would simply be captured again
  // into the same sequence.
  for (int i = 0; i < viewNodes->GetNumberOfItems(); ++i)
  {
    nodes->AddItem(viewNodes->GetItemAsObject(i));
  }
  return this->CreateSceneView(nodes, name, description, screenshotType, screenshot);
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewNode* vtkTarnelSceneViewsModuleLogic::CreateSceneView(vtkCollection* nodes, const std::string& name,
  const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("CreateSceneView: no scene");
    return nullptr;
  }
  if (!nodes)
  {
    // A null collection asks for the default nodes. The other overload comes back here with a
    // collection of its own, so the two do not call each other endlessly.
    return this->CreateSceneView(name, description, screenshotType, screenshot);
  }
  std::vector<vtkKSDLSceneViewNode*> existing;
  this->GetSceneViews(existing);
  // Places the new scene view last: with existing orders 0, 1 and 4 it gets 5, and in an empty
  // list it gets 0.
  const int order = existing.empty() ? 0 : existing.back()->GetSceneViewOrder() + 1;
  // The captured states first, so that the scene view is complete when it
  // appears in the scene.
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", name));
  if (!browser)
  {
    return nullptr;
  }
  int wasModifying = browser->StartModify();
  browser->SetHideFromEditors(1);
  browser->SetAttribute(SceneViewAttribute, "true");
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    // Items that are not nodes become null here and are refused by CaptureNode. The result is
    // ignored, so a node that cannot be captured is left out without making the creation fail.
    this->CaptureNode(browser, vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
  }
  browser->EndModify(wasModifying);

  vtkNew<vtkKSDLSceneViewNode> sceneView;
  sceneView->SetName(name.c_str());
  sceneView->SetSceneViewDescription(description);
  sceneView->SetScreenShotType(screenshotType);
  sceneView->SetSceneViewOrder(order);
  sceneView->SetScreenShot(screenshot);
  scene->AddNode(sceneView);
  sceneView->SetAndObserveSceneViewBrowserNodeID(browser->GetID());
  // Adding the node can already have raised this event before its browser was linked; this one is
  // sent with the link in place.
  this->NotifyModified();
  // The scene holds its own reference to the node, so the pointer stays valid after the local one
  // is released.
  return sceneView;
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::GetNthSceneViewNodes(int index, vtkCollection* nodes)
{
  if (!nodes)
  {
    return;
  }
  nodes->RemoveAllItems();
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  if (browser)
  {
    // These are the live nodes that restoring would write to, not the stored copies.
    browser->GetAllProxyNodes(nodes);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::UpdateNthSceneView(int index, vtkCollection* nodes, bool updateExistingNodes)
{
  // Captures again into the browser the scene view already has. Nodes captured earlier have their
  // state overwritten, and nodes new to the scene view get a sequence. It fails only when the
  // index has no scene view with a browser.
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  if (!browser)
  {
    return false;
  }
  if (updateExistingNodes)
  {
    // Proxies are copied into a list first, so the loop does not walk the browser's own data while
    // captures change it.
    std::vector<vtkKSDLNode*> proxies;
    browser->GetAllProxyNodes(proxies);
    for (vtkKSDLNode* proxy : proxies)
    {
      this->CaptureNode(browser, proxy);
    }
  }
  // The collection may be null, which leaves only the nodes already in the scene view to be
  // updated.
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    this->CaptureNode(browser, vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
  }
  // The scene view's files (screenshot and captured states) are to be
  // written again: saving offers it as modified.
  if (vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index))
  {
    sceneView->StorableModified();
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::ModifyNthSceneView(int index, const std::string& name,
  const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  if (!sceneView)
  {
    return false;
  }
  int wasModifying = sceneView->StartModify();
  sceneView->SetName(name.c_str());
  sceneView->SetSceneViewDescription(description);
  sceneView->SetScreenShotType(screenshotType);
  // A null screenshot keeps the present one, so the name or description can be changed without
  // supplying the picture again.
  if (screenshot)
  {
    sceneView->SetScreenShot(screenshot);
  }
  sceneView->EndModify(wasModifying);
  if (vtkKSDLSequenceBrowserNode* browser = sceneView->GetSceneViewBrowserNode())
  {
    // The browser was created with the scene view's name and follows it here. Sequences captured
    // earlier keep their names; those created later take the new one as their prefix.
    browser->SetName(name.c_str());
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::RestoreSceneView(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!browser || !scene)
  {
    return false;
  }
  // Turns false when a captured node has to be skipped. The others are still restored, so a false
  // result can mean a partly restored scene.
  bool complete = true;
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  // Layouts first, so that the views they show exist when their nodes are restored.
  std::stable_sort(sequences.begin(), sequences.end(), [browser](vtkKSDLSequenceNode* a, vtkKSDLSequenceNode* b) {
    vtkKSDLNode* pa = browser->GetProxyNode(a);
    vtkKSDLNode* pb = browser->GetProxyNode(b);
    // True only when a layout is compared with something else, so the stable sort moves layouts to
    // the front and leaves the rest as they were: display, layout, camera becomes layout, display,
    // camera.
    return (pa && pa->IsA("vtkKSDLLayoutNode")) && !(pb && pb->IsA("vtkKSDLLayoutNode"));
  });
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    vtkKSDLNode* captured = sequence->GetNthDataNode(0);
    vtkKSDLNode* node = browser->GetProxyNode(sequence);
    // The live node may have been removed from the scene since the capture. It is not created
    // again, only counted as not restored.
    if (!captured || !node || node->GetScene() != scene)
    {
      complete = false;
      continue;
    }
    int wasModifying = node->StartModify();
    // The state is written into the existing node, so whatever refers to that node goes on
    // referring to it. The enclosing StartModify and EndModify group its notifications.
    node->CopyContent(captured, true);
    node->EndModify(wasModifying);
  }
  return complete;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::RestoreSceneView(const std::string& nodeID)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // An unknown ID yields a null node, for which GetSceneViewIndex returns -1. The ID of the scene
  // view's browser works as well as its own.
  const int index = scene ? this->GetSceneViewIndex(scene->GetNodeByID(nodeID.c_str())) : -1;
  return index >= 0 && this->RestoreSceneView(index);
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::RemoveSceneView(int index)
{
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!sceneView || !scene)
  {
    return false;
  }
  // Read before the scene view node is removed, and held by reference because it is still needed
  // after that.
  vtkSmartPointer<vtkKSDLSequenceBrowserNode> browser = sceneView->GetSceneViewBrowserNode();
  RemoveWithStorageNodes(scene, sceneView);
  if (browser)
  {
    std::vector<vtkKSDLSequenceNode*> sequences;
    browser->GetSynchronizedSequenceNodes(sequences, true);
    // The browser is the only way from the scene view to its sequences, so they are listed and
    // referenced before it goes. Without the references, a sequence could be destroyed while the
    // loop below still has to handle it.
    std::vector<vtkSmartPointer<vtkKSDLSequenceNode>> kept(sequences.begin(), sequences.end());
    scene->RemoveNode(browser);
    for (vtkKSDLSequenceNode* sequence : kept)
    {
      RemoveWithStorageNodes(scene, sequence);
    }
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::MoveSceneViewUp(int index)
{
  std::vector<vtkKSDLSceneViewNode*> sceneViews;
  this->GetSceneViews(sceneViews);
  // The first scene view has nothing above it to change places with.
  if (index < 1 || index >= static_cast<int>(sceneViews.size()))
  {
    return false;
  }
  // Orders are renumbered so that equal orders cannot keep the two in place.
  std::swap(sceneViews[index], sceneViews[index - 1]);
  // Every position gets its own number again. With orders 0, 3, 3, moving index 2 up swaps the
  // last two entries, and the list is then numbered 0, 1, 2.
  for (size_t i = 0; i < sceneViews.size(); ++i)
  {
    sceneViews[i]->SetSceneViewOrder(static_cast<int>(i));
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::MoveSceneViewDown(int index)
{
  // Moving an entry down is the same swap as moving the next one up. For the last of n entries
  // this passes n, which is out of range, and for -1 it passes 0; both are refused.
  return this->MoveSceneViewUp(index + 1);
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::MoveSceneViewUp(const std::string& nodeID)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  const int index = scene ? this->GetSceneViewIndex(scene->GetNodeByID(nodeID.c_str())) : -1;
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  // Returns the ID of the scene view node, even if its browser's ID was passed in, or an empty
  // string when nothing moved. The node is looked up before the move because the index belongs to
  // another scene view afterwards.
  return sceneView && sceneView->GetID() && this->MoveSceneViewUp(index) ? sceneView->GetID() : std::string();
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::MoveSceneViewDown(const std::string& nodeID)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  const int index = scene ? this->GetSceneViewIndex(scene->GetNodeByID(nodeID.c_str())) : -1;
  vtkKSDLSceneViewNode* sceneView = this->GetNthSceneViewNode(index);
  // Works as the upward move does: a scene view that is already last stays where it is and gives
  // an empty string.
  return sceneView && sceneView->GetID() && this->MoveSceneViewDown(index) ? sceneView->GetID() : std::string();
}
