/*
 * Copies the item selected in each sequence browser into the scene's proxy nodes, plays and
 * records sequences over time, and loads them from files. Scene events add browsers to and drop
 * them from Browsers, which holds each one's observer tags, applied item and clock times. A
 * changed browser reaches UpdateProxyNodesFromSequences through BrowserCallback and
 * OnBrowserModified, which skips items already applied. UpdateAllProxyNodes has to be called
 * repeatedly from outside; it only moves the selection or saves the proxies, and leaves the
 * copying to that observer path. A negative time in the state means not started, and an applied
 * item of -2 asks for a fresh copy.
 */
#include "vtkTarnelSequencesLogic.h"

#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceStorageNode.h>
#include <vtkKSDLVolumeSequenceStorageNode.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLStorageNode.h>

#include <tarnelNrrdFileName.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkTimerLog.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkTarnelSequencesLogic);

namespace
{
// Works on its own copy, so callers keep the original spelling for names and messages.
std::string Lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(), ::tolower);
  return text;
}

// The size is compared first, as the unsigned subtraction after it would wrap around for a text
// shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The file's name without its folder and sequence extension.
std::string SequenceNameFromFileName(const std::string& fileName)
{
  std::string name = vtksys::SystemTools::GetFilenameName(fileName);
  const std::string lower = Lower(name);
  // The longer endings come first: "cine.seq.nrrd" has to lose ".seq.nrrd" and become "cine",
  // where ".nrrd" alone would leave "cine.seq".
  for (const char* suffix : { ".seq.nrrd", ".seq.nhdr", ".seq.ksb", ".nrrd", ".nhdr", ".ksb" })
  {
    if (EndsWith(lower, suffix))
    {
      // The match is made on the lower-case copy but the cut on the original, so "Cine.SEQ.NRRD"
      // gives "Cine".
      return name.substr(0, name.size() - strlen(suffix));
    }
  }
  return name;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelSequencesLogic::vtkTarnelSequencesLogic()
{
  // One command serves all browsers and holds a plain pointer to this object. The observers
  // therefore have to be removed before the logic goes away, which the destructor does.
  this->BrowserCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->BrowserCallbackCommand->SetClientData(this);
  this->BrowserCallbackCommand->SetCallback(&vtkTarnelSequencesLogic::BrowserCallback);
}

//----------------------------------------------------------------------------
vtkTarnelSequencesLogic::~vtkTarnelSequencesLogic()
{
  this->StopObservingAllBrowsers();
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Browsers: " << this->Browsers.size() << "\n";
  os << indent << "UseManualClock: " << this->UseManualClock << "\n";
}

//----------------------------------------------------------------------------
double vtkTarnelSequencesLogic::GetClockTime()
{
  // Both clocks count in seconds. The system clock can be set back while playing, which is why
  // users of this time also handle a time before their reference.
  return this->UseManualClock ? this->ManualClockTime : vtkTimerLog::GetUniversalTime();
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::RegisterNodeClasses(vtkKSDLScene* scene)
{
  // Adds only the classes the scene does not know yet, so it can be called again at any time, as
  // AddSequence does before it loads a file.
  if (!scene)
  {
    return;
  }
  if (!scene->IsNodeClassRegistered("vtkKSDLSequenceBrowserNode"))
  {
    vtkNew<vtkKSDLSequenceBrowserNode> prototype;
    scene->RegisterNodeClass(prototype);
  }
  if (!scene->IsNodeClassRegistered("vtkKSDLVolumeSequenceStorageNode"))
  {
    vtkNew<vtkKSDLVolumeSequenceStorageNode> prototype;
    scene->RegisterNodeClass(prototype);
  }
  if (!scene->IsNodeClassRegistered("vtkKSDLSequenceStorageNode"))
  {
    vtkNew<vtkKSDLSequenceStorageNode> prototype;
    scene->RegisterNodeClass(prototype);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // Comes before the switch, so observers leave the old scene's browsers first and no state of
  // theirs mixes with the new scene's.
  this->StopObservingAllBrowsers();
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  this->RegisterNodeClasses(newScene);
  if (newScene)
  {
    std::vector<vtkKSDLNode*> browsers;
    // Browsers that are in the scene already raised their added event before this logic was
    // listening, so they are picked up here.
    newScene->GetNodesByClass("vtkKSDLSequenceBrowserNode", browsers);
    for (vtkKSDLNode* node : browsers)
    {
      this->ObserveBrowser(vtkKSDLSequenceBrowserNode::SafeDownCast(node));
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::ObserveBrowser(vtkKSDLSequenceBrowserNode* browser)
{
  // A second registration would overwrite the stored tags, and the first pair of observers could
  // then no longer be removed.
  if (!browser || this->Browsers.count(browser))
  {
    return;
  }
  BrowserState& state = this->Browsers[browser];
  state.ObserverTag = browser->AddObserver(vtkCommand::ModifiedEvent, this->BrowserCallbackCommand);
  state.ContentObserverTag =
    browser->AddObserver(vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this->BrowserCallbackCommand);
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::StopObservingAllBrowsers()
{
  for (auto& entry : this->Browsers)
  {
    entry.first->RemoveObserver(entry.second.ObserverTag);
    entry.first->RemoveObserver(entry.second.ContentObserverTag);
  }
  this->Browsers.clear();
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(node);
  if (!browser)
  {
    return;
  }
  // Observed even during an import, so that the browser is in the list OnKSDLSceneEndImport goes
  // through.
  this->ObserveBrowser(browser);
  // Browsers of an imported scene show their items once every node is in.
  if (this->GetKSDLScene() && !this->GetKSDLScene()->IsImporting())
  {
    this->UpdateProxyNodesFromSequences(browser);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(node);
  // A node of another class casts to null, which is never a key here, so the search also filters
  // out all other nodes.
  auto found = this->Browsers.find(browser);
  if (found == this->Browsers.end())
  {
    return;
  }
  browser->RemoveObserver(found->second.ObserverTag);
  browser->RemoveObserver(found->second.ContentObserverTag);
  this->Browsers.erase(found);
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::OnKSDLSceneEndImport()
{
  for (auto& entry : this->Browsers)
  {
    // The nodes that came in may have changed what an item number stands for, so nothing applied
    // earlier counts any more.
    entry.second.AppliedItemNumber = -2;
  }
  // The updates work on a copy of the list: they can add nodes to the scene, and the resulting
  // events may change Browsers while it is being walked.
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  for (auto& entry : this->Browsers)
  {
    browsers.push_back(entry.first);
  }
  for (vtkKSDLSequenceBrowserNode* browser : browsers)
  {
    this->UpdateProxyNodesFromSequences(browser);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::OnKSDLSceneEndClose()
{
  this->StopObservingAllBrowsers();
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::BrowserCallback(vtkObject* caller, unsigned long event, void* clientData, void*)
{
  vtkTarnelSequencesLogic* self = static_cast<vtkTarnelSequencesLogic*>(clientData);
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(caller);
  if (!self || !browser)
  {
    return;
  }
  // New content under the same item number would look up to date: with item 3 selected and
  // applied, a replaced item 3 would be skipped. Resetting the applied number makes
  // OnBrowserModified copy it again.
  if (event == vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent)
  {
    auto found = self->Browsers.find(browser);
    if (found != self->Browsers.end())
    {
      found->second.AppliedItemNumber = -2;
    }
  }
  self->OnBrowserModified(browser);
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::OnBrowserModified(vtkKSDLSequenceBrowserNode* browser)
{
  // While recording, the proxies are the source and the sequences the target, so copying items
  // back would overwrite the motion being recorded. The other flag stops changes made by an update
  // from starting another one.
  if (this->UpdatingProxies || browser->GetRecordingActive())
  {
    return;
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || scene->IsImporting() || scene->IsClosing())
  {
    return;
  }
  auto found = this->Browsers.find(browser);
  if (found == this->Browsers.end())
  {
    return;
  }
  vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
  const std::string masterID = master && master->GetID() ? master->GetID() : "";
  // Browsers also report changes that have nothing to do with the selection, such as a new
  // playback rate. The proxies are copied only when the item or the master differs from what was
  // last applied.
  if (found->second.AppliedItemNumber == browser->GetSelectedItemNumber() && found->second.AppliedMasterID == masterID)
  {
    return;
  }
  this->UpdateProxyNodesFromSequences(browser);
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::UpdateProxyNodesFromSequences(vtkKSDLSequenceBrowserNode* browser)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!browser || !scene || this->UpdatingProxies)
  {
    return;
  }
  vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
  BrowserState& state = this->Browsers[browser];
  // Noted before the early returns, so a browser without a master or items also counts as applied
  // and later unrelated changes are skipped.
  state.AppliedItemNumber = browser->GetSelectedItemNumber();
  state.AppliedMasterID = master && master->GetID() ? master->GetID() : "";
  if (!master)
  {
    return;
  }
  // A browser whose master has items but no selection starts at the first one. The number is read
  // back, as the browser decides what it accepts.
  if (browser->GetSelectedItemNumber() < 0 && master->GetNumberOfDataNodes() > 0)
  {
    browser->SetSelectedItemNumber(0);
    state.AppliedItemNumber = browser->GetSelectedItemNumber();
  }
  const int selected = browser->GetSelectedItemNumber();
  if (selected < 0)
  {
    return;
  }
  const std::string indexValue = master->GetNthIndexValue(selected);
  // From here on, events caused by the copying must not lead back into this method. Both flags are
  // put back after the loop, the browser's to the value it had before.
  this->UpdatingProxies = true;
  const bool wasUpdating = browser->GetUpdatingProxyNodes();
  browser->SetUpdatingProxyNodes(true);
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    if (!browser->GetPlayback(sequence))
    {
      continue;
    }
    // The master takes its item by number, the others by the master's index value, because item 3
    // of one sequence can lie at another value than item 3 of the next.
    vtkKSDLNode* dataNode = sequence == master ? master->GetNthDataNode(selected)
                                               : sequence->GetDataNodeAtValue(indexValue,
                                                   sequence->GetIndexType() != vtkKSDLSequenceNode::NumericIndex);
    // A sequence without an item for this value leaves its proxy as it was.
    if (!dataNode)
    {
      continue;
    }
    vtkKSDLNode* proxy = browser->GetProxyNode(sequence);
    if (proxy && strcmp(proxy->GetClassName(), dataNode->GetClassName()) != 0)
    {
      proxy = nullptr; // a proxy of another class cannot show this item
    }
    if (!proxy)
    {
      // CreateNodeInstance hands over a reference. Take adopts it without adding another, so the
      // node is not leaked once the scene holds its own.
      vtkSmartPointer<vtkKSDLNode> newProxy = vtkSmartPointer<vtkKSDLNode>::Take(dataNode->CreateNodeInstance());
      // Content and name are set before the node enters the scene, so observers of the added event
      // see a complete node.
      newProxy->CopyContent(dataNode, false);
      // AddSynchronizedNode stores the recorded node's name here, so the proxy of "Probe-Sequence"
      // is called "Probe". Other sequences lend the proxy their own name.
      const char* baseName = sequence->GetAttribute("Sequences.BaseName");
      const std::string name = baseName ? baseName : (sequence->GetName() ? sequence->GetName() : "Proxy");
      newProxy->SetName(name.c_str());
      proxy = scene->AddNode(newProxy);
      if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(proxy))
      {
        displayable->CreateDefaultDisplayNodes();
      }
      browser->SetAndObserveProxyNode(sequence, proxy);
    }
    else
    {
      // Groups the copy and the renaming, so that observers of the proxy hear of one change, not
      // of a half-updated node.
      int wasModifying = proxy->StartModify();
      proxy->CopyContent(dataNode, false);
      if (browser->GetOverwriteProxyName(sequence) && dataNode->GetName())
      {
        proxy->SetName(dataNode->GetName());
      }
      proxy->EndModify(wasModifying);
    }
  }
  browser->SetUpdatingProxyNodes(wasUpdating);
  this->UpdatingProxies = false;
  // Counts finished passes; calls that return early are left out.
  ++this->NumberOfProxyUpdates;
}

//----------------------------------------------------------------------------
double vtkTarnelSequencesLogic::GetTimeUntilNextPlaybackItem()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return -1.0;
  }
  const double now = this->GetClockTime();
  double soonest = -1.0;
  for (auto& entry : this->Browsers)
  {
    vtkKSDLSequenceBrowserNode* browser = entry.first;
    vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
    if (!browser->GetPlaybackActive() || !master || master->GetNumberOfDataNodes() == 0)
    {
      continue;
    }
    const double reference = entry.second.PlaybackReferenceTime;
    double wait = 0.0;
    // Without a reference, or with a clock that went back, UpdateAllProxyNodes has to set the
    // reference first, so the wait stays 0. Otherwise the rest of the period counts: at 25 fps and
    // 0.015 s after the last step, 0.04 - 0.015 = 0.025 s.
    if (reference >= 0.0 && now >= reference)
    {
      wait = std::max(0.0, 1.0 / browser->GetPlaybackRateFps() - (now - reference));
    }
    // A negative value means no playing browser was found so far, so the first wait is taken as it
    // is and only later ones are compared.
    soonest = soonest < 0.0 ? wait : std::min(soonest, wait);
  }
  return soonest;
}

//----------------------------------------------------------------------------
void vtkTarnelSequencesLogic::UpdateAllProxyNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || scene->IsImporting() || scene->IsClosing())
  {
    return;
  }
  // Read once, so that all browsers step and record at the same time.
  const double now = this->GetClockTime();
  std::vector<vtkKSDLSequenceBrowserNode*> browsers;
  for (auto& entry : this->Browsers)
  {
    browsers.push_back(entry.first);
  }
  for (vtkKSDLSequenceBrowserNode* browser : browsers)
  {
    if (!this->Browsers.count(browser))
    {
      continue; // removed by an earlier browser's update
    }
    BrowserState& state = this->Browsers[browser];
    vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
    const int count = master ? master->GetNumberOfDataNodes() : 0;

    // Playback: as many items on as the time since the last step allows
    // (with skipping), or one item when a step is due (without).
    if (browser->GetPlaybackActive() && count > 0)
    {
      const double period = 1.0 / browser->GetPlaybackRateFps();
      // The first update of a playback only starts its clock, so the current item is shown for a
      // full period. A clock that went back starts the period again.
      if (state.PlaybackReferenceTime < 0.0 || now < state.PlaybackReferenceTime)
      {
        state.PlaybackReferenceTime = now;
      }
      else
      {
        const double elapsed = now - state.PlaybackReferenceTime;
        // Summed ticks can fall just short of a period: five ticks of 0.02 s may come to slightly
        // less than 0.1 s. The small addition keeps such a step from slipping to the next tick.
        const long long due = static_cast<long long>(std::floor(elapsed / period + 1e-9));
        if (due >= 1)
        {
          long long step = 1;
          if (browser->GetPlaybackItemSkippingEnabled())
          {
            step = due;
            // Moves on by whole periods and keeps the rest: after 0.25 s at 10 fps two items are
            // due, and the remaining 0.05 s count towards the next step, so the rate holds on
            // average.
            state.PlaybackReferenceTime += due * period;
          }
          else
          {
            // A playback that cannot keep up does not catch up later.
            state.PlaybackReferenceTime = due > 1 ? now : state.PlaybackReferenceTime + period;
          }
          // A browser with nothing selected counts as being at item 0.
          long long target = std::max(0, browser->GetSelectedItemNumber()) + step;
          if (target >= count)
          {
            if (browser->GetPlaybackLooped())
            {
              // The remainder also covers steps longer than the sequence: from item 7, 25 items on
              // in a sequence of ten gives 32 % 10 = 2.
              target %= count;
            }
            else
            {
              // Playback ends at the step that would pass the last item, not on reaching it, so
              // the last item also gets its full period.
              target = count - 1;
              browser->SetPlaybackActive(false);
            }
          }
          // The browser's modified event brings the proxies up to date through OnBrowserModified;
          // nothing is copied here.
          browser->SetSelectedItemNumber(static_cast<int>(target));
        }
      }
    }
    else
    {
      // A paused playback forgets its reference, so the pause is not taken for elapsed time when
      // it goes on.
      state.PlaybackReferenceTime = -1.0;
    }

    // Recording: the proxies' changes since the last item make a new one, at
    // the time since recording started.
    if (browser->GetRecordingActive() && master)
    {
      if (state.RecordingStartTime < 0.0)
      {
        state.RecordingStartTime = now;
        state.LastRecordingTime = -1.0;
        state.RecordingIndexOffset = 0.0;
        // Recording into a sequence that has items continues one unit after the last: if that is
        // at 1.5, the new items start from 2.5 and do not land on existing values.
        if (master->GetIndexType() == vtkKSDLSequenceNode::NumericIndex && count > 0)
        {
          state.RecordingIndexOffset = master->GetNthNumericIndexValue(count - 1) + 1.0;
        }
      }
      bool record = browser->GetRecordingPending();
      // The first item of a recording is never held back, as no last time exists yet. A change
      // held back by the rate stays pending, since nothing here clears the flag, and is tried
      // again at the next update.
      if (record &&
          browser->GetRecordingSamplingMode() == vtkKSDLSequenceBrowserNode::SamplingLimitedToPlaybackFrameRate &&
          state.LastRecordingTime >= 0.0)
      {
        // The tolerance absorbs rounding: 0.6 - 0.4 comes out slightly below 0.2, and at 5 fps the
        // item would otherwise be a tick late.
        record = now - state.LastRecordingTime >= 1.0 / browser->GetPlaybackRateFps() - 1e-9;
      }
      if (record)
      {
        std::string indexValue;
        if (master->GetIndexType() == vtkKSDLSequenceNode::NumericIndex)
        {
          // With a start at 100.0 and no earlier items, a change at 100.5 gets the index value
          // 0.5.
          indexValue = vtkKSDLNode::DoubleToString(state.RecordingIndexOffset + (now - state.RecordingStartTime));
        }
        browser->SaveProxyNodesState(indexValue);
        state.LastRecordingTime = now;
        // The proxies already show the item just saved. Without this note, the first browser
        // change after recording stops could copy that item back over a proxy that has moved
        // since.
        state.AppliedItemNumber = browser->GetSelectedItemNumber();
      }
    }
    else
    {
      // The next recording then sets its own start time and offset.
      state.RecordingStartTime = -1.0;
    }
  }
}

//----------------------------------------------------------------------------
vtkKSDLSequenceNode* vtkTarnelSequencesLogic::AddSequence(const char* fileName, vtkKSDLMessageCollection* userMessages)
{
  // Reads the file into nodes that are not in the scene yet and adds them only on success, so a
  // failed load leaves no nodes behind. The extension picks the storage class.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    if (userMessages)
    {
      userMessages->AddError("Cannot read a sequence: no scene or no file name.");
    }
    return nullptr;
  }
  this->RegisterNodeClasses(scene);
  const std::string lower = Lower(fileName);
  vtkSmartPointer<vtkKSDLStorageNode> storageNode;
  if (EndsWith(lower, ".ksb"))
  {
    storageNode = vtkSmartPointer<vtkKSDLSequenceStorageNode>::New();
  }
  else if (tarnel::IsNrrdFileName(fileName))
  {
    storageNode = vtkSmartPointer<vtkKSDLVolumeSequenceStorageNode>::New();
  }
  else
  {
    if (userMessages)
    {
      userMessages->AddError(std::string("Not a sequence file: ") + fileName);
    }
    return nullptr;
  }
  vtkNew<vtkKSDLSequenceNode> sequence;
  // Named first: the items of a volume sequence are named after it.
  sequence->SetName(scene->GetUniqueNameByString(SequenceNameFromFileName(fileName).c_str()).c_str());
  storageNode->SetFileName(fileName);
  // The storage node's messages are passed on after a failure and after a success, so warnings
  // about a file that was read also reach the user.
  if (!storageNode->ReadData(sequence))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storageNode->GetUserMessages(), std::string());
    }
    return nullptr;
  }
  if (userMessages)
  {
    userMessages->AddMessages(storageNode->GetUserMessages(), std::string());
  }
  // The storage node goes in first, because the sequence refers to it by the ID it has in the
  // scene.
  scene->AddNode(storageNode);
  scene->AddNode(sequence);
  sequence->SetAndObserveStorageNodeID(storageNode->GetID());
  // The scene's reference keeps the sequence alive once the local one ends. The caller does not
  // own the returned pointer.
  return sequence;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceNode* vtkTarnelSequencesLogic::AddSynchronizedNode(vtkKSDLNode* sequenceNodeAsNode,
  vtkKSDLNode* proxyNode, vtkKSDLNode* browserNodeAsNode)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(browserNodeAsNode);
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(sequenceNodeAsNode);
  // A null sequence is a request for a new one, but a node of another class is an error and not
  // treated as null.
  if (!scene || !browser || (sequenceNodeAsNode && !sequence))
  {
    vtkErrorMacro("AddSynchronizedNode: a browser node (and a sequence node, when given) of the scene are needed");
    return nullptr;
  }
  if (!sequence)
  {
    const std::string baseName = proxyNode && proxyNode->GetName() ? proxyNode->GetName() : "Sequence";
    sequence = vtkKSDLSequenceNode::SafeDownCast(
      scene->AddNewNodeByClass("vtkKSDLSequenceNode", scene->GetUniqueNameByString((baseName + "-Sequence").c_str())));
    if (!sequence)
    {
      return nullptr;
    }
    if (proxyNode && proxyNode->GetName())
    {
      sequence->SetAttribute("Sequences.BaseName", proxyNode->GetName());
    }
  }
  if (!browser->AddSynchronizedSequenceNode(sequence))
  {
    return nullptr;
  }
  if (proxyNode)
  {
    // Set before the master: choosing a master can start a proxy update, which would create a
    // second proxy for a sequence with items if this one were not known yet.
    browser->SetAndObserveProxyNode(sequence, proxyNode);
  }
  // Only the first sequence becomes the master; one added later follows the master's index values.
  if (!browser->GetMasterSequenceNode())
  {
    browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  }
  return sequence;
}
