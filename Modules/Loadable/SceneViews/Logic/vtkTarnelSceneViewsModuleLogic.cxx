#include "vtkTarnelSceneViewsModuleLogic.h"

#include <vtkKSDLSequenceBrowserNode.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstdlib>

vtkStandardNewMacro(vtkTarnelSceneViewsModuleLogic);

namespace
{
const char* SceneViewAttribute = "SceneViews.SceneView";
const char* OrderAttribute = "SceneViews.Order";
const char* ScreenshotTypeAttribute = "SceneViews.ScreenshotType";
const char* ScreenshotAttribute = "SceneViews.Screenshot";
const char* CapturedIndexValue = "0";

int OrderOf(vtkKSDLNode* node)
{
  const char* order = node->GetAttribute(OrderAttribute);
  return order ? atoi(order) : 0;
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
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  if (newScene && !newScene->IsNodeClassRegistered("vtkKSDLSequenceBrowserNode"))
  {
    vtkNew<vtkKSDLSequenceBrowserNode> prototype;
    newScene->RegisterNodeClass(prototype);
  }
  this->NotifyModified();
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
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
  this->NotifyModified();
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
  return node && node->IsA("vtkKSDLSequenceBrowserNode") && node->GetAttribute(SceneViewAttribute);
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelSceneViewsModuleLogic::GetDisplayNodeClasses()
{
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
    for (const std::string& className : classes)
    {
      if (node->IsA(className.c_str()))
      {
        nodes->AddItem(node);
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
void vtkTarnelSceneViewsModuleLogic::GetSceneViews(std::vector<vtkKSDLSequenceBrowserNode*>& browsers)
{
  browsers.clear();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSequenceBrowserNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    if (IsSceneViewNode(node))
    {
      browsers.push_back(static_cast<vtkKSDLSequenceBrowserNode*>(node));
    }
  }
  std::stable_sort(browsers.begin(), browsers.end(),
    [](vtkKSDLSequenceBrowserNode* a, vtkKSDLSequenceBrowserNode* b) { return OrderOf(a) < OrderOf(b); });
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetNumberOfSceneViews()
{
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  this->GetSceneViews(browsers);
  return static_cast<int>(browsers.size());
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* vtkTarnelSceneViewsModuleLogic::GetNthSceneViewSequenceBrowserNode(int index)
{
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  this->GetSceneViews(browsers);
  return index >= 0 && index < static_cast<int>(browsers.size()) ? browsers[index] : nullptr;
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetSceneViewIndex(vtkKSDLSequenceBrowserNode* browserNode)
{
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  this->GetSceneViews(browsers);
  auto found = std::find(browsers.begin(), browsers.end(), browserNode);
  return found == browsers.end() ? -1 : static_cast<int>(found - browsers.begin());
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::GetNthSceneViewName(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  return browser && browser->GetName() ? browser->GetName() : "";
}

//----------------------------------------------------------------------------
std::string vtkTarnelSceneViewsModuleLogic::GetNthSceneViewDescription(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  return browser && browser->GetDescription() ? browser->GetDescription() : "";
}

//----------------------------------------------------------------------------
int vtkTarnelSceneViewsModuleLogic::GetNthSceneViewScreenshotType(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  if (!browser)
  {
    return -1;
  }
  const char* type = browser->GetAttribute(ScreenshotTypeAttribute);
  return type ? atoi(type) : 4;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceNode* vtkTarnelSceneViewsModuleLogic::GetScreenshotSequence(vtkKSDLSequenceBrowserNode* browser)
{
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    if (sequence->GetAttribute(ScreenshotAttribute))
    {
      return sequence;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkImageData* vtkTarnelSceneViewsModuleLogic::GetNthSceneViewScreenshot(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  vtkKSDLSequenceNode* sequence = browser ? this->GetScreenshotSequence(browser) : nullptr;
  vtkKSDLVolumeNode* image = sequence ? vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(0)) : nullptr;
  return image ? image->GetImageData() : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelSceneViewsModuleLogic::SetScreenshot(vtkKSDLSequenceBrowserNode* browser, vtkImageData* screenshot)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!screenshot || !scene)
  {
    return;
  }
  vtkKSDLSequenceNode* sequence = this->GetScreenshotSequence(browser);
  if (!sequence)
  {
    sequence = vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass(
      "vtkKSDLSequenceNode", std::string(browser->GetName() ? browser->GetName() : "SceneView") + " screenshot"));
    sequence->SetHideFromEditors(1);
    sequence->SetAttribute(ScreenshotAttribute, "true");
    browser->AddSynchronizedSequenceNode(sequence);
    browser->SetPlayback(sequence, false);
  }
  vtkNew<vtkKSDLVectorVolumeNode> image;
  vtkNew<vtkImageData> copy;
  copy->DeepCopy(screenshot);
  image->SetAndObserveImageData(copy);
  sequence->SetDataNodeAtValue(image, CapturedIndexValue, false);
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::CaptureNode(vtkKSDLSequenceBrowserNode* browser, vtkKSDLNode* node)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!node || !scene || node->GetScene() != scene || !node->HasCopyContent() || IsSceneViewNode(node) ||
      vtkKSDLSequenceNode::SafeDownCast(node))
  {
    return false;
  }
  vtkKSDLSequenceNode* sequence = browser->GetSequenceNode(node);
  if (!sequence)
  {
    sequence = vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode",
      std::string(browser->GetName() ? browser->GetName() : "SceneView") + " " + (node->GetName() ? node->GetName() : node->GetID())));
    sequence->SetHideFromEditors(1);
    sequence->SetIndexType(vtkKSDLSequenceNode::TextIndex);
    browser->AddSynchronizedSequenceNode(sequence);
    // The sequences logic leaves these proxies alone: only restoring writes them.
    browser->SetPlayback(sequence, false);
    browser->SetAndObserveProxyNode(sequence, node);
  }
  return sequence->SetDataNodeAtValue(node, CapturedIndexValue, true) != nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* vtkTarnelSceneViewsModuleLogic::CreateSceneView(
  const std::string& name, const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkNew<vtkCollection> nodes;
  vtkNew<vtkCollection> viewNodes;
  this->GetDisplayNodes(nodes);
  this->GetViewNodes(viewNodes);
  for (int i = 0; i < viewNodes->GetNumberOfItems(); ++i)
  {
    nodes->AddItem(viewNodes->GetItemAsObject(i));
  }
  return this->CreateSceneView(nodes, name, description, screenshotType, screenshot);
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* vtkTarnelSceneViewsModuleLogic::CreateSceneView(vtkCollection* nodes,
  const std::string& name, const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("CreateSceneView: no scene");
    return nullptr;
  }
  if (!nodes)
  {
    return this->CreateSceneView(name, description, screenshotType, screenshot);
  }
  std::vector<vtkKSDLSequenceBrowserNode*> existing;
  this->GetSceneViews(existing);
  const int order = existing.empty() ? 0 : OrderOf(existing.back()) + 1;
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", name));
  if (!browser)
  {
    return nullptr;
  }
  int wasModifying = browser->StartModify();
  browser->SetName(name.c_str());
  browser->SetDescription(description.c_str());
  browser->SetHideFromEditors(1);
  browser->SetAttribute(SceneViewAttribute, "true");
  browser->SetAttribute(OrderAttribute, std::to_string(order).c_str());
  browser->SetAttribute(ScreenshotTypeAttribute, std::to_string(screenshotType).c_str());
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    this->CaptureNode(browser, vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
  }
  this->SetScreenshot(browser, screenshot);
  browser->EndModify(wasModifying);
  this->NotifyModified();
  return browser;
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
    browser->GetAllProxyNodes(nodes);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::UpdateNthSceneView(int index, vtkCollection* nodes, bool updateExistingNodes)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  if (!browser)
  {
    return false;
  }
  if (updateExistingNodes)
  {
    std::vector<vtkKSDLNode*> proxies;
    browser->GetAllProxyNodes(proxies);
    for (vtkKSDLNode* proxy : proxies)
    {
      this->CaptureNode(browser, proxy);
    }
  }
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    this->CaptureNode(browser, vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::ModifyNthSceneView(
  int index, const std::string& name, const std::string& description, int screenshotType, vtkImageData* screenshot)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  if (!browser)
  {
    return false;
  }
  int wasModifying = browser->StartModify();
  browser->SetName(name.c_str());
  browser->SetDescription(description.c_str());
  browser->SetAttribute(ScreenshotTypeAttribute, std::to_string(screenshotType).c_str());
  this->SetScreenshot(browser, screenshot);
  browser->EndModify(wasModifying);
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
  bool complete = true;
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  // Layouts first, so that the views they show exist when their nodes are restored.
  std::stable_sort(sequences.begin(), sequences.end(), [browser](vtkKSDLSequenceNode* a, vtkKSDLSequenceNode* b) {
    vtkKSDLNode* pa = browser->GetProxyNode(a);
    vtkKSDLNode* pb = browser->GetProxyNode(b);
    return (pa && pa->IsA("vtkKSDLLayoutNode")) && !(pb && pb->IsA("vtkKSDLLayoutNode"));
  });
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    if (sequence->GetAttribute(ScreenshotAttribute))
    {
      continue;
    }
    vtkKSDLNode* captured = sequence->GetNthDataNode(0);
    vtkKSDLNode* node = browser->GetProxyNode(sequence);
    if (!captured || !node || node->GetScene() != scene)
    {
      complete = false;
      continue;
    }
    int wasModifying = node->StartModify();
    node->CopyContent(captured, true);
    node->EndModify(wasModifying);
  }
  return complete;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::RestoreSceneView(const std::string& browserNodeID)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLSequenceBrowserNode* browser =
    scene ? vtkKSDLSequenceBrowserNode::SafeDownCast(scene->GetNodeByID(browserNodeID.c_str())) : nullptr;
  const int index = this->GetSceneViewIndex(browser);
  return index >= 0 && this->RestoreSceneView(index);
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::RemoveSceneView(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!browser || !scene)
  {
    return false;
  }
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  vtkSmartPointer<vtkKSDLSequenceBrowserNode> keep = browser;
  scene->RemoveNode(browser);
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    scene->RemoveNode(sequence);
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::MoveSceneViewUp(int index)
{
  vtkKSDLSequenceBrowserNode* browser = this->GetNthSceneViewSequenceBrowserNode(index);
  vtkKSDLSequenceBrowserNode* previous = this->GetNthSceneViewSequenceBrowserNode(index - 1);
  if (!browser || !previous)
  {
    return false;
  }
  // Orders are renumbered so that equal orders cannot keep the two in place.
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  this->GetSceneViews(browsers);
  std::swap(browsers[index], browsers[index - 1]);
  for (size_t i = 0; i < browsers.size(); ++i)
  {
    browsers[i]->SetAttribute(OrderAttribute, std::to_string(i).c_str());
  }
  this->NotifyModified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSceneViewsModuleLogic::MoveSceneViewDown(int index)
{
  return this->MoveSceneViewUp(index + 1);
}
