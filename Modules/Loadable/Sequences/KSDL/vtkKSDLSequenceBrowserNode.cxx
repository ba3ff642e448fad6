/*
 * Groups sequence nodes into one browsable set with a shared selected item, and records the proxy
 * nodes tied to them. Synchronized holds an entry per sequence; its Postfix, through SequenceRole
 * and ProxyRole, names the references that lead to the sequence and its proxy. The front entry is
 * the master, whose item count bounds SelectedItemNumber. Changes of observed nodes arrive in
 * ProcessKSDLEvents, which passes them on as custom events and may set RecordingPending;
 * SaveProxyNodesState then stores the proxies at a common index value and clears it.
 * ReadXMLAttributes and WriteXML keep this state in matching attributes.
 */
#include "vtkKSDLSequenceBrowserNode.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSequenceBrowserNode);

namespace
{
/// The parts of a valid index display format: the text before the
/// conversion, the conversion itself and the text after it (with "%%"
/// still in both texts). False when the format has not exactly one
/// conversion of the allowed letters, or its width or precision is large.
bool ParseFormat(const std::string& format, std::string& before, std::string& conversion, std::string& after)
{
  // A single left-to-right scan. For "t=%.1f s" it ends with start 2 and end 6, which splits the
  // format into "t=", "%.1f" and " s".
  int conversions = 0;
  size_t i = 0;
  size_t start = 0;
  size_t end = 0;
  while (i < format.size())
  {
    if (format[i] != '%')
    {
      ++i;
      continue;
    }
    // "%%" is literal text and has to be skipped as a pair; otherwise its second '%' would be
    // taken as the start of a conversion.
    if (i + 1 < format.size() && format[i + 1] == '%')
    {
      i += 2;
      continue;
    }
    const size_t begin = i++;
    while (i < format.size() && strchr("-+ #0", format[i]))
    {
      ++i;
    }
    size_t digits = 0;
    // The cast matters because isdigit is undefined for negative char values, which non-ASCII
    // bytes can be.
    while (i < format.size() && isdigit(static_cast<unsigned char>(format[i])))
    {
      ++i;
      ++digits;
    }
    // Two digits cap the width at 99, and the same cap holds for the precision below. The fixed
    // buffer in FormatIndexValue relies on both limits.
    if (digits > 2)
    {
      return false;
    }
    if (i < format.size() && format[i] == '.')
    {
      ++i;
      digits = 0;
      while (i < format.size() && isdigit(static_cast<unsigned char>(format[i])))
      {
        ++i;
        ++digits;
      }
      if (digits > 2)
      {
        return false;
      }
    }
    // Whatever else stands here is refused, including '*' and length modifiers such as the 'l' of
    // "%lf". The callers pass exactly one argument, a double or a C string, so a conversion that
    // reads another type or a second argument must not get through.
    if (i >= format.size() || !strchr("fFgGeEs", format[i]))
    {
      return false;
    }
    ++i;
    ++conversions;
    // A later conversion overwrites these positions, which does no harm because a format with more
    // than one is refused after the loop.
    start = begin;
    end = i;
  }
  if (conversions != 1)
  {
    return false;
  }
  before = format.substr(0, start);
  conversion = format.substr(start, end - start);
  after = format.substr(end);
  return true;
}

// Turns each "%%" into a single '%', as printf would. It is needed because the text around the
// conversion is joined on directly and never goes through snprintf: "100%% at " becomes "100% at
// ".
std::string UnescapePercent(const std::string& text)
{
  std::string result;
  for (size_t i = 0; i < text.size(); ++i)
  {
    result += text[i];
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
    {
      ++i;
    }
  }
  return result;
}

// Succeeds when the text starts with a finite number; what follows the number is not looked at, so
// "12 mm" gives 12. Text with no leading number leaves end at the start of the text and fails, and
// "inf", "nan" or an overflowing value fails the isfinite test.
bool ToNumber(const std::string& text, double& value)
{
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && end != text.c_str() && std::isfinite(value);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode::vtkKSDLSequenceBrowserNode()
{
  this->SetHideFromEditors(0);
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode::~vtkKSDLSequenceBrowserNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SynchronizedSequences: " << this->Synchronized.size() << "\n";
  os << indent << "SelectedItemNumber: " << this->SelectedItemNumber << "\n";
  os << indent << "PlaybackActive: " << this->PlaybackActive << "\n";
  os << indent << "PlaybackRateFps: " << this->PlaybackRateFps << "\n";
  os << indent << "RecordingActive: " << this->RecordingActive << "\n";
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::NewPostfix()
{
  // Counts on from LastPostfixNumber and skips postfixes already in the list. With a last number
  // of 2 and an entry "3" present, the result is "4". Two entries with the same postfix would
  // share their reference roles, so uniqueness must hold.
  std::string postfix;
  do
  {
    postfix = std::to_string(++this->LastPostfixNumber);
  } while (std::any_of(this->Synchronized.begin(), this->Synchronized.end(),
    [&postfix](const SynchronizedSequence& s) { return s.Postfix == postfix; }));
  return postfix;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode::SynchronizedSequence* vtkKSDLSequenceBrowserNode::FindSynchronizedByID(
  const char* sequenceNodeID)
{
  // An empty ID counts as no ID, so it can't match an entry. The pointer returned below points
  // into the Synchronized vector and is invalid once an entry is added or erased.
  if (!sequenceNodeID || !*sequenceNodeID)
  {
    return nullptr;
  }
  for (SynchronizedSequence& s : this->Synchronized)
  {
    // An entry doesn't store its node ID. The ID comes from the node reference whose role is built
    // from the postfix, so an entry whose reference is gone is passed over.
    const char* id = this->GetNodeReferenceID(SequenceRole(s.Postfix).c_str());
    if (id && !strcmp(id, sequenceNodeID))
    {
      return &s;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode::SynchronizedSequence* vtkKSDLSequenceBrowserNode::FindSynchronized(
  vtkKSDLSequenceNode* sequenceNode)
{
  return sequenceNode ? this->FindSynchronizedByID(sequenceNode->GetID()) : nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::AddSynchronizedSequenceNodeID(const char* sequenceNodeID)
{
  if (!sequenceNodeID || !*sequenceNodeID)
  {
    return false;
  }
  // Adding a sequence twice is not an error: the existing entry, with its flags and position, is
  // kept.
  if (this->FindSynchronizedByID(sequenceNodeID))
  {
    return true;
  }
  // The type check needs a scene to look the ID up in. Without one, the ID is accepted as it is.
  if (this->GetScene() && !vtkKSDLSequenceNode::SafeDownCast(this->GetScene()->GetNodeByID(sequenceNodeID)))
  {
    vtkErrorMacro("AddSynchronizedSequenceNodeID: " << sequenceNodeID << " is not a sequence node of the scene");
    return false;
  }
  int wasModifying = this->StartModify();
  SynchronizedSequence s;
  s.Postfix = this->NewPostfix();
  // A new entry goes to the back, so it becomes the master only when the list was empty.
  this->Synchronized.push_back(s);
  // Observing ModifiedEvent is what lets ProcessKSDLEvents react when the content of the sequence
  // changes.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  this->SetAndObserveNodeReferenceID(SequenceRole(s.Postfix).c_str(), sequenceNodeID, events);
  this->Modified();
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::AddSynchronizedSequenceNode(vtkKSDLSequenceNode* sequenceNode)
{
  return sequenceNode && this->AddSynchronizedSequenceNodeID(sequenceNode->GetID());
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetAndObserveMasterSequenceNodeID(const char* sequenceNodeID)
{
  // Each return below has to hand the saved value back to EndModify, including the early ones.
  int wasModifying = this->StartModify();
  // Clearing the master removes its entry altogether, so the next sequence in the list, if there
  // is one, takes over as master.
  if (!sequenceNodeID || !*sequenceNodeID)
  {
    if (!this->Synchronized.empty())
    {
      const char* masterID = this->GetNodeReferenceID(SequenceRole(this->Synchronized.front().Postfix).c_str());
      // The ID is copied into a string first, because the pointer may belong to the very reference
      // that the removal drops. The temporary string lives until the call has returned.
      this->RemoveSynchronizedSequenceNode(masterID ? std::string(masterID).c_str() : nullptr);
    }
    this->EndModify(wasModifying);
    return;
  }
  if (!this->FindSynchronizedByID(sequenceNodeID) && !this->AddSynchronizedSequenceNodeID(sequenceNodeID))
  {
    this->EndModify(wasModifying);
    return;
  }
  // Looked up again because adding the sequence may have moved the vector's storage.
  SynchronizedSequence* s = this->FindSynchronizedByID(sequenceNodeID);
  const size_t position = static_cast<size_t>(s - this->Synchronized.data());
  // Moves the chosen entry to the front and keeps the order of the others: with entries A, B, C
  // and position 2, the result is C, A, B. A swap would change the order of the remaining
  // sequences.
  if (position != 0)
  {
    std::rotate(this->Synchronized.begin(), this->Synchronized.begin() + position,
      this->Synchronized.begin() + position + 1);
    this->Modified();
  }
  // The selection counts items of the master, so it is checked against the new one. An item number
  // that still fits is kept; one that is too large, or no selection at all, becomes item 0, and an
  // empty master gives -1.
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  const int count = master ? master->GetNumberOfDataNodes() : 0;
  if (this->SelectedItemNumber >= count || (this->SelectedItemNumber < 0 && count > 0))
  {
    this->SetSelectedItemNumber(count > 0 ? 0 : -1);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkKSDLSequenceNode* vtkKSDLSequenceBrowserNode::GetMasterSequenceNode()
{
  // Null is returned both for an empty list and for a front entry whose reference does not lead to
  // a sequence node, so callers have to check for null even when entries exist.
  if (this->Synchronized.empty())
  {
    return nullptr;
  }
  return vtkKSDLSequenceNode::SafeDownCast(
    this->GetNodeReference(SequenceRole(this->Synchronized.front().Postfix).c_str()));
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::RemoveSynchronizedSequenceNode(const char* sequenceNodeID)
{
  SynchronizedSequence* s = this->FindSynchronizedByID(sequenceNodeID);
  if (!s)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The postfix is copied because erasing the entry invalidates s, while the postfix is still
  // needed to remove both references.
  const std::string postfix = s->Postfix;
  this->Synchronized.erase(this->Synchronized.begin() + (s - this->Synchronized.data()));
  this->RemoveNodeReferenceIDs(SequenceRole(postfix).c_str());
  this->RemoveNodeReferenceIDs(ProxyRole(postfix).c_str());
  // Fetched after the erase, so this is the new master if the old one was removed. The selection
  // moves to its last item when it no longer fits: item 7 with a new master of 5 items becomes
  // item 4, and an empty master gives -1.
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  if (!master)
  {
    this->SetSelectedItemNumber(-1);
  }
  else if (this->SelectedItemNumber >= master->GetNumberOfDataNodes())
  {
    this->SetSelectedItemNumber(master->GetNumberOfDataNodes() - 1);
  }
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::RemoveAllSequenceNodes()
{
  int wasModifying = this->StartModify();
  // The references have to go before the list is cleared, since the postfixes in the list are the
  // only way to their role names.
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    this->RemoveNodeReferenceIDs(SequenceRole(s.Postfix).c_str());
    this->RemoveNodeReferenceIDs(ProxyRole(s.Postfix).c_str());
  }
  if (!this->Synchronized.empty())
  {
    this->Synchronized.clear();
    this->Modified();
  }
  // Called after the clearing, when there is no master and so no selection is possible.
  this->SetSelectedItemNumber(-1);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::GetSynchronizedSequenceNodes(std::vector<vtkKSDLSequenceNode*>& sequences,
  bool includeMasterNode)
{
  sequences.clear();
  // The master sits at index 0, so leaving it out means starting at 1.
  for (size_t i = includeMasterNode ? 0 : 1; i < this->Synchronized.size(); ++i)
  {
    vtkKSDLSequenceNode* sequence =
      vtkKSDLSequenceNode::SafeDownCast(this->GetNodeReference(SequenceRole(this->Synchronized[i].Postfix).c_str()));
    // Entries whose reference can't be resolved to a sequence node are left out. The result can
    // therefore be shorter than Synchronized, and its positions need not match those of the list.
    if (sequence)
    {
      sequences.push_back(sequence);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::GetSynchronizedSequenceNodes(vtkCollection* sequences, bool includeMasterNode)
{
  if (!sequences)
  {
    return;
  }
  sequences->RemoveAllItems();
  std::vector<vtkKSDLSequenceNode*> nodes;
  this->GetSynchronizedSequenceNodes(nodes, includeMasterNode);
  for (vtkKSDLSequenceNode* node : nodes)
  {
    sequences->AddItem(node);
  }
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::GetNumberOfSynchronizedSequenceNodes(bool includeMasterNode)
{
  // Counts resolved nodes rather than list entries, so it agrees with what
  // GetSynchronizedSequenceNodes returns.
  std::vector<vtkKSDLSequenceNode*> nodes;
  this->GetSynchronizedSequenceNodes(nodes, includeMasterNode);
  return static_cast<int>(nodes.size());
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::IsSynchronizedSequenceNode(vtkKSDLSequenceNode* sequenceNode, bool includeMasterNode)
{
  SynchronizedSequence* s = this->FindSynchronized(sequenceNode);
  // The master is recognised by its position: s points into the vector, so comparing it with the
  // address of the front entry is enough.
  return s && (includeMasterNode || s != &this->Synchronized.front());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLSequenceBrowserNode::GetProxyNode(vtkKSDLSequenceNode* sequenceNode)
{
  SynchronizedSequence* s = this->FindSynchronized(sequenceNode);
  return s ? this->GetNodeReference(ProxyRole(s->Postfix).c_str()) : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceNode* vtkKSDLSequenceBrowserNode::GetSequenceNode(vtkKSDLNode* proxyNode)
{
  if (!proxyNode || !proxyNode->GetID())
  {
    return nullptr;
  }
  // The reverse of GetProxyNode: compares the node's ID with the proxy reference of each entry. If
  // two entries had the same proxy, the first in the list would win.
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    const char* id = this->GetNodeReferenceID(ProxyRole(s.Postfix).c_str());
    if (id && !strcmp(id, proxyNode->GetID()))
    {
      return vtkKSDLSequenceNode::SafeDownCast(this->GetNodeReference(SequenceRole(s.Postfix).c_str()));
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetAndObserveProxyNode(vtkKSDLSequenceNode* sequenceNode, vtkKSDLNode* proxyNode)
{
  SynchronizedSequence* s = this->FindSynchronized(sequenceNode);
  if (!s)
  {
    vtkErrorMacro("SetAndObserveProxyNode: the sequence is not synchronized by this browser");
    return;
  }
  // The proxy is observed so that ProcessKSDLEvents hears of its changes, which recording depends
  // on. A null proxy passes a null ID for the role.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  this->SetAndObserveNodeReferenceID(ProxyRole(s->Postfix).c_str(), proxyNode ? proxyNode->GetID() : nullptr, events);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::GetAllProxyNodes(std::vector<vtkKSDLNode*>& proxyNodes)
{
  proxyNodes.clear();
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    vtkKSDLNode* proxy = this->GetNodeReference(ProxyRole(s.Postfix).c_str());
    if (proxy)
    {
      proxyNodes.push_back(proxy);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::GetAllProxyNodes(vtkCollection* proxyNodes)
{
  if (!proxyNodes)
  {
    return;
  }
  proxyNodes->RemoveAllItems();
  std::vector<vtkKSDLNode*> nodes;
  this->GetAllProxyNodes(nodes);
  for (vtkKSDLNode* node : nodes)
  {
    proxyNodes->AddItem(node);
  }
}

//----------------------------------------------------------------------------
#define SEQUENCE_SWITCH(Name)                                                               \
  bool vtkKSDLSequenceBrowserNode::Get##Name(vtkKSDLSequenceNode* sequenceNode)             \
  {                                                                                         \
    SynchronizedSequence* s = this->FindSynchronized(sequenceNode);                         \
    return s && s->Name;                                                                    \
  }                                                                                         \
  void vtkKSDLSequenceBrowserNode::Set##Name(vtkKSDLSequenceNode* sequenceNode, bool value) \
  {                                                                                         \
    SynchronizedSequence* s = this->FindSynchronized(sequenceNode);                         \
    if (s && s->Name != value)                                                              \
    {                                                                                       \
      s->Name = value;                                                                      \
      this->Modified();                                                                     \
    }                                                                                       \
  }
// Each line makes a getter and a setter for one flag of a sequence's entry. For a sequence that
// isn't synchronized, the getter gives false and the setter does nothing, without an error.
// Modified is called only when the value really changes.
SEQUENCE_SWITCH(Playback)
SEQUENCE_SWITCH(Recording)
SEQUENCE_SWITCH(OverwriteProxyName)
SEQUENCE_SWITCH(SaveChanges)
#undef SEQUENCE_SWITCH

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::IsAnySequenceNodeRecording()
{
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    // Looks at the flag of each sequence, not at RecordingActive, so it can be true while no
    // recording runs. An entry whose reference can't be resolved doesn't count.
    if (s.Recording && this->GetNodeReference(SequenceRole(s.Postfix).c_str()))
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetSelectedItemNumber(int itemNumber)
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  const int count = master ? master->GetNumberOfDataNodes() : 0;
  // A number out of range clears the selection instead of being moved to the nearest item: with 5
  // items, 5 and -3 both give -1. Callers that want the nearest item have to work it out first.
  if (itemNumber < 0 || itemNumber >= count)
  {
    itemNumber = -1;
  }
  if (itemNumber != this->SelectedItemNumber)
  {
    this->SelectedItemNumber = itemNumber;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::SelectFirstItem()
{
  // With no master or an empty one, item 0 is out of range and the result is -1.
  this->SetSelectedItemNumber(0);
  return this->SelectedItemNumber;
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::SelectLastItem()
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  this->SetSelectedItemNumber(master ? master->GetNumberOfDataNodes() - 1 : -1);
  return this->SelectedItemNumber;
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::SelectNextItem(int step)
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  const int count = master ? master->GetNumberOfDataNodes() : 0;
  if (count <= 0)
  {
    this->SetSelectedItemNumber(-1);
    return -1;
  }
  // With nothing selected the first item is taken, whatever the step.
  int item = this->SelectedItemNumber < 0 ? 0 : this->SelectedItemNumber + step;
  // Wraps around at both ends. With 5 items, item 4 and step 1 give 5 % 5 = 0. In C++ the
  // remainder keeps the sign, so item 0 and step -1 give -1, which the addition below turns into
  // 4.
  item %= count;
  if (item < 0)
  {
    item += count;
  }
  this->SetSelectedItemNumber(item);
  return this->SelectedItemNumber;
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::GetSelectedIndexValue()
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  return master ? master->GetNthIndexValue(this->SelectedItemNumber) : std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetPlaybackActive(bool active)
{
  if (active == this->PlaybackActive)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Playback and recording exclude each other: starting one stops the other, here and in
  // SetRecordingActive.
  if (active && this->RecordingActive)
  {
    this->SetRecordingActive(false);
  }
  this->PlaybackActive = active;
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetPlaybackRateFps(double rate)
{
  // Has to come before the clamp, which would turn NaN into 0.001 and infinity into 1000 instead
  // of leaving the rate as it was.
  if (!std::isfinite(rate))
  {
    return;
  }
  // Keeps the rate between 0.001 and 1000, so it is never zero or negative: 0 becomes 0.001 and
  // 5000 becomes 1000.
  rate = std::min(1000.0, std::max(0.001, rate));
  if (rate != this->PlaybackRateFps)
  {
    this->PlaybackRateFps = rate;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetRecordingActive(bool recording)
{
  if (recording == this->RecordingActive)
  {
    return;
  }
  int wasModifying = this->StartModify();
  if (recording && this->PlaybackActive)
  {
    this->PlaybackActive = false;
  }
  this->RecordingActive = recording;
  // Cleared at the start and at the end of a recording, so that a proxy change noted in an earlier
  // one isn't carried over.
  this->RecordingPending = false;
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetRecordingSamplingMode(int mode)
{
  if (mode < 0 || mode >= NumberOfRecordingSamplingModes)
  {
    vtkErrorMacro("SetRecordingSamplingMode: invalid mode " << mode);
    return;
  }
  if (mode != this->RecordingSamplingMode)
  {
    this->RecordingSamplingMode = mode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::GetRecordingSamplingModeAsString(int mode)
{
  // These names are written to the scene by WriteXML and matched when reading, so changing one
  // makes saved scenes lose that setting.
  switch (mode)
  {
    case SamplingAll: return "all";
    case SamplingLimitedToPlaybackFrameRate: return "limitedToPlaybackFrameRate";
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::GetRecordingSamplingModeFromString(const std::string& mode)
{
  // Compares against GetRecordingSamplingModeAsString, which keeps both directions in agreement.
  // The comparison is case-sensitive, and -1 for an unknown name tells ReadXMLAttributes to keep
  // the current mode.
  for (int m = 0; m < NumberOfRecordingSamplingModes; ++m)
  {
    if (mode == GetRecordingSamplingModeAsString(m))
    {
      return m;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::SetIndexDisplayMode(int mode)
{
  if (mode < 0 || mode >= NumberOfIndexDisplayModes)
  {
    vtkErrorMacro("SetIndexDisplayMode: invalid mode " << mode);
    return;
  }
  if (mode != this->IndexDisplayMode)
  {
    this->IndexDisplayMode = mode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::GetIndexDisplayModeAsString(int mode)
{
  // As with the sampling modes, these names are part of the saved scene and must stay stable.
  switch (mode)
  {
    case IndexDisplayAsIndex: return "index";
    case IndexDisplayAsIndexValue: return "indexValue";
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLSequenceBrowserNode::GetIndexDisplayModeFromString(const std::string& mode)
{
  for (int m = 0; m < NumberOfIndexDisplayModes; ++m)
  {
    if (mode == GetIndexDisplayModeAsString(m))
    {
      return m;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::IsValidIndexDisplayFormat(const std::string& format)
{
  std::string before, conversion, after;
  return ParseFormat(format, before, conversion, after);
}

//----------------------------------------------------------------------------
bool vtkKSDLSequenceBrowserNode::SetIndexDisplayFormat(const char* format)
{
  // Null is treated as a format with no conversion and is therefore refused.
  const std::string value = format ? format : "";
  if (!IsValidIndexDisplayFormat(value))
  {
    vtkErrorMacro(
      "SetIndexDisplayFormat: \"" << value << "\" is not a format with one conversion of f, F, g, G, e, E or s");
    return false;
  }
  if (value != this->IndexDisplayFormat)
  {
    this->IndexDisplayFormat = value;
    this->Modified();
    // Sent in addition to Modified, so observers can react to a new format alone. Setting the same
    // format again sends neither but still returns true.
    this->InvokeCustomModifiedEvent(IndexDisplayFormatModifiedEvent);
  }
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::FormatIndexValue(const std::string& format, const std::string& value)
{
  std::string before, conversion, after;
  // Splitting the format lets snprintf see just the checked conversion. Format "t=%.1f s" with
  // value "2.34" gives "t=" + "2.3" + " s". An invalid format returns the value unchanged.
  if (!ParseFormat(format, before, conversion, after))
  {
    return value;
  }
  // Large enough for what ParseFormat lets through: the largest double with "%.99f" takes 309
  // digits, a point and 99 decimals, plus perhaps a sign, about 410 characters. Text is cut to 256
  // characters below. Raising the digit limits in ParseFormat means checking this size again.
  char buffer[512];
  double number = 0.0;
  int written = -1;
  if (conversion.back() == 's')
  {
    // A text conversion gets the value's text (never a number).
    written = snprintf(buffer, sizeof(buffer), conversion.c_str(), value.substr(0, 256).c_str());
  }
  else if (ToNumber(value, number))
  {
    written = snprintf(buffer, sizeof(buffer), conversion.c_str(), number);
  }
  else
  {
    // A text index value cannot take a numeric conversion.
    return UnescapePercent(before) + value + UnescapePercent(after);
  }
  if (written < 0)
  {
    return value;
  }
  return UnescapePercent(before) + std::string(buffer) + UnescapePercent(after);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::GetFormattedIndexValue(int itemNumber)
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  if (!master || itemNumber < 0 || itemNumber >= master->GetNumberOfDataNodes())
  {
    return std::string();
  }
  const std::string value = master->GetNthIndexValue(itemNumber);
  // The format applies to numeric indexes alone; the values of a text index are shown as they are.
  if (master->GetIndexType() != vtkKSDLSequenceNode::NumericIndex)
  {
    return value;
  }
  return FormatIndexValue(this->IndexDisplayFormat, value);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSequenceBrowserNode::SaveProxyNodesState(const std::string& requestedIndexValue)
{
  vtkKSDLSequenceNode* master = this->GetMasterSequenceNode();
  if (!master)
  {
    return std::string();
  }
  std::string indexValue = requestedIndexValue;
  // Without a requested value, one is made up from the master. For a numeric index it is the next
  // whole number above the last item's value: 2.5 gives 3, 3 gives 4, and an empty sequence starts
  // at 0. For a text index it is the item count, so "4" after four items.
  if (indexValue.empty())
  {
    const int count = master->GetNumberOfDataNodes();
    if (master->GetIndexType() == vtkKSDLSequenceNode::NumericIndex)
    {
      indexValue = DoubleToString(count > 0 ? std::floor(master->GetNthNumericIndexValue(count - 1)) + 1.0 : 0.0);
    }
    else
    {
      indexValue = std::to_string(count);
    }
  }
  bool recorded = false;
  // The sequences are all given the same index value, so their items belong together. Entries with
  // Recording off are passed over; RecordingActive isn't looked at here, so a snapshot can be
  // taken without a running recording.
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    if (!s.Recording)
    {
      continue;
    }
    vtkKSDLSequenceNode* sequence =
      vtkKSDLSequenceNode::SafeDownCast(this->GetNodeReference(SequenceRole(s.Postfix).c_str()));
    vtkKSDLNode* proxy = this->GetNodeReference(ProxyRole(s.Postfix).c_str());
    // An entry needs both a resolved sequence and a resolved proxy. One that fails is skipped and
    // doesn't stop the others.
    if (sequence && proxy && sequence->SetDataNodeAtValue(proxy, indexValue, true))
    {
      recorded = true;
    }
  }
  // Cleared even when nothing could be stored, so the same change isn't reported as pending again.
  this->RecordingPending = false;
  // An empty result tells the caller that no sequence took a new state; the selection then stays
  // as it was.
  if (!recorded)
  {
    return std::string();
  }
  // The new item is the selected one.
  const int item = master->GetItemNumberFromIndexValue(indexValue, true);
  if (item != this->SelectedItemNumber)
  {
    this->SelectedItemNumber = item;
    this->Modified();
  }
  return indexValue;
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(caller);
  // The superclass has had the event by now; what follows handles just ModifiedEvent from KSDL
  // nodes.
  if (!node || event != vtkCommand::ModifiedEvent)
  {
    return;
  }
  if (vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(node))
  {
    if (this->FindSynchronized(sequence))
    {
      // The master may have lost items. The selection then moves to the last one left, for example
      // from item 4 to item 2 when 3 remain, or to -1 when none do.
      if (sequence == this->GetMasterSequenceNode() && this->SelectedItemNumber >= sequence->GetNumberOfDataNodes())
      {
        this->SetSelectedItemNumber(sequence->GetNumberOfDataNodes() - 1);
      }
      this->InvokeCustomModifiedEvent(SequenceContentModifiedEvent);
      // Ends here so that a change of a synchronized sequence isn't also treated as a change of a
      // proxy. A sequence node outside the list goes on, since it could itself be a proxy.
      return;
    }
  }
  vtkKSDLSequenceNode* sequence = this->GetSequenceNode(node);
  if (!sequence)
  {
    return;
  }
  // A change counts for recording when recording is on, UpdatingProxyNodes isn't set and the
  // sequence has its Recording flag. With RecordMasterOnly, the proxy of the master alone triggers
  // it. This just marks the state as pending; nothing is stored here.
  if (this->RecordingActive && !this->UpdatingProxyNodes && this->GetRecording(sequence) &&
      (!this->RecordMasterOnly || sequence == this->GetMasterSequenceNode()))
  {
    this->RecordingPending = true;
  }
  // Sent for each proxy change, whether or not it counts for recording, with the proxy as call
  // data.
  this->InvokeCustomModifiedEvent(ProxyNodeModifiedEvent, node);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name and value pairs ended by a null pointer, hence the step of two.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const std::string name = a[0];
    const char* value = a[1];
    if (name == "playbackActive")
    {
      // Assigned directly: SetPlaybackActive would also switch recording off, which would make the
      // result depend on the order of the attributes.
      this->PlaybackActive = StringToBool(value);
    }
    else if (name == "playbackRateFps")
    {
      this->SetPlaybackRateFps(atof(value));
    }
    else if (name == "playbackItemSkippingEnabled")
    {
      this->PlaybackItemSkippingEnabled = StringToBool(value);
    }
    else if (name == "playbackLooped")
    {
      this->PlaybackLooped = StringToBool(value);
    }
    else if (name == "recordingActive")
    {
      this->RecordingActive = StringToBool(value);
    }
    else if (name == "recordMasterOnly")
    {
      this->RecordMasterOnly = StringToBool(value);
    }
    else if (name == "recordingSamplingMode")
    {
      const int mode = GetRecordingSamplingModeFromString(value);
      // An unknown name gives -1 and leaves the current mode, so a value this code doesn't know
      // can't put an invalid mode into the field.
      if (mode >= 0)
      {
        this->RecordingSamplingMode = mode;
      }
    }
    else if (name == "indexDisplayMode")
    {
      const int mode = GetIndexDisplayModeFromString(value);
      if (mode >= 0)
      {
        this->IndexDisplayMode = mode;
      }
    }
    else if (name == "indexDisplayFormat")
    {
      // A format that is not safe to use is not taken from a file.
      if (IsValidIndexDisplayFormat(value))
      {
        this->IndexDisplayFormat = value;
      }
      else
      {
        vtkWarningMacro("ReadXMLAttributes: index display format \"" << value << "\" ignored");
      }
    }
    else if (name == "selectedItemNumber")
    {
      // Assigned directly because SetSelectedItemNumber checks against the master's item count and
      // would turn the number into -1 while the master can't be resolved.
      this->SelectedItemNumber = atoi(value);
    }
    else if (name == "synchronizedSequences")
    {
      // postfix:playback:recording:overwriteProxyName:saveChanges, separated by ';'
      this->Synchronized.clear();
      std::stringstream list(value);
      std::string entry;
      while (std::getline(list, entry, ';'))
      {
        std::vector<std::string> fields;
        std::stringstream parts(entry);
        std::string field;
        while (std::getline(parts, field, ':'))
        {
          fields.push_back(field);
        }
        // A damaged entry is dropped without affecting the others. getline yields no field after a
        // final ':', so "1:1:0:0:" has four fields and is dropped too.
        if (fields.size() != 5 || fields[0].empty())
        {
          continue;
        }
        SynchronizedSequence s;
        // Decoded after splitting, so an encoded separator inside the postfix can't break up the
        // entry.
        s.Postfix = DecodeListItem(fields[0]);
        s.Playback = fields[1] == "1";
        s.Recording = fields[2] == "1";
        s.OverwriteProxyName = fields[3] == "1";
        s.SaveChanges = fields[4] == "1";
        this->Synchronized.push_back(s);
        // Keeps NewPostfix counting above what was read: after postfixes "2" and "7" the next is
        // "8". A postfix that is no number gives 0 here and leaves the counter alone.
        this->LastPostfixNumber = std::max(this->LastPostfixNumber, atoi(s.Postfix.c_str()));
      }
    }
  }
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The attribute names and value forms from here on have to match the ones ReadXMLAttributes
  // looks for.
  WriteXMLAttribute(of, "playbackActive", BoolToString(this->PlaybackActive));
  WriteXMLAttribute(of, "playbackRateFps", DoubleToString(this->PlaybackRateFps));
  WriteXMLAttribute(of, "playbackItemSkippingEnabled", BoolToString(this->PlaybackItemSkippingEnabled));
  WriteXMLAttribute(of, "playbackLooped", BoolToString(this->PlaybackLooped));
  WriteXMLAttribute(of, "recordingActive", BoolToString(this->RecordingActive));
  WriteXMLAttribute(of, "recordMasterOnly", BoolToString(this->RecordMasterOnly));
  WriteXMLAttribute(of, "recordingSamplingMode", GetRecordingSamplingModeAsString(this->RecordingSamplingMode));
  WriteXMLAttribute(of, "indexDisplayMode", GetIndexDisplayModeAsString(this->IndexDisplayMode));
  WriteXMLAttribute(of, "indexDisplayFormat", this->IndexDisplayFormat);
  WriteXMLAttribute(of, "selectedItemNumber", std::to_string(this->SelectedItemNumber));
  std::string list;
  for (const SynchronizedSequence& s : this->Synchronized)
  {
    if (!list.empty())
    {
      list += ";";
    }
    // The field order is fixed by the reader. The postfix is encoded because ':' and ';' separate
    // fields and entries. The node IDs aren't part of the list; the postfix is what links an entry
    // to its references.
    list += EncodeListItem(s.Postfix) + ":" + (s.Playback ? "1" : "0") + ":" + (s.Recording ? "1" : "0") + ":" +
            (s.OverwriteProxyName ? "1" : "0") + ":" + (s.SaveChanges ? "1" : "0");
  }
  WriteXMLAttribute(of, "synchronizedSequences", list);
}

//----------------------------------------------------------------------------
void vtkKSDLSequenceBrowserNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSequenceBrowserNode* node = vtkKSDLSequenceBrowserNode::SafeDownCast(anode);
  // The superclass part has been copied by now; the fields below exist only in another browser
  // node, and copying from itself would change nothing.
  if (!node || node == this)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The postfixes are taken over unchanged, so the copied entries look for their nodes under the
  // same reference roles as in the source. The references themselves are not set here.
  this->Synchronized = node->Synchronized;
  // Goes along with the list, so that NewPostfix continues from the same point as in the source.
  this->LastPostfixNumber = node->LastPostfixNumber;
  // The fields are assigned without the setters, since SetSelectedItemNumber would check the
  // number against this node's own master and could reset it. Modified is then called once for the
  // whole copy.
  this->SelectedItemNumber = node->SelectedItemNumber;
  this->PlaybackActive = node->PlaybackActive;
  this->PlaybackRateFps = node->PlaybackRateFps;
  this->PlaybackLooped = node->PlaybackLooped;
  this->PlaybackItemSkippingEnabled = node->PlaybackItemSkippingEnabled;
  this->RecordingActive = node->RecordingActive;
  this->RecordMasterOnly = node->RecordMasterOnly;
  this->RecordingSamplingMode = node->RecordingSamplingMode;
  this->IndexDisplayMode = node->IndexDisplayMode;
  this->IndexDisplayFormat = node->IndexDisplayFormat;
  this->Modified();
  this->EndModify(wasModifying);
}
