/*
 * Keeps a node's identity, flags, named attributes and references to other nodes, reports changes
 * to observers, and converts this state to and from XML attributes. A reference is stored as an ID
 * under a role and looked up in the scene when needed, so it may name a node that has not arrived
 * yet; its observers are attached once the node can be found. SetNthReferenceInternal and
 * RemoveNthNodeReferenceID do the work behind the public setters and removers, keeping lists,
 * observers, hooks and events in step. Compound changes run between StartModify and EndModify, so
 * that observers hear of them when the batch closes.
 */
#include "vtkKSDLNode.h"
#include "vtkKSDLScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace
{
// Null and the empty string count as the same thing here: no role, no ID or no name was given.
bool IsEmpty(const char* text)
{
  return !text || !*text;
}

// A null array stands for the default, ModifiedEvent alone. An array without tuples is a different
// case: it gives an empty list, so the reference counts as observed but gets no observers. Value i
// is read for tuple i, which expects an array with one component.
std::vector<unsigned long> EventsFromArray(vtkIntArray* events)
{
  std::vector<unsigned long> result;
  if (!events)
  {
    result.push_back(vtkCommand::ModifiedEvent);
    return result;
  }
  for (vtkIdType i = 0; i < events->GetNumberOfTuples(); ++i)
  {
    result.push_back(static_cast<unsigned long>(events->GetValue(i)));
  }
  return result;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLNode::vtkKSDLNode()
{
  // One callback command serves all the observations this node makes. The client data is a plain
  // pointer that adds no reference count, so the command does not keep the node alive.
  this->KSDLCallbackCommand = vtkCallbackCommand::New();
  this->KSDLCallbackCommand->SetClientData(this);
  this->KSDLCallbackCommand->SetCallback(vtkKSDLNode::KSDLCallback);
}

//----------------------------------------------------------------------------
vtkKSDLNode::~vtkKSDLNode()
{
  // Observed nodes may outlive this one, so its observers have to be taken off them before it
  // goes.
  for (RoleReferences& role : this->References)
  {
    for (Reference& reference : role.References)
    {
      this->StopObserving(reference);
    }
  }
  // Another holder may keep the command alive after Delete, which only gives up this node's own
  // count. With null client data, KSDLCallback returns at once instead of reaching a destroyed
  // node.
  this->KSDLCallbackCommand->SetClientData(nullptr);
  this->KSDLCallbackCommand->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::PrintSelf(ostream& os, vtkIndent indent)
{
  // The description of a node as users see it (attribute table): the
  // node's own properties rather than vtkObject's debug state.
  os << indent << "ID: " << this->ID << "\n";
  // The strings come from the members rather than the getters, because the getters turn an empty
  // ID, description or tag into null, which must not be streamed as text.
  os << indent << "ClassName: " << this->GetClassName() << "\n";
  os << indent << "Name: " << this->Name << "\n";
  os << indent << "Description: " << this->Description << "\n";
  os << indent << "SingletonTag: " << this->SingletonTag << "\n";
  os << indent << "HideFromEditors: " << this->HideFromEditors << "\n";
  os << indent << "Selectable: " << this->Selectable << "\n";
  os << indent << "Selected: " << this->Selected << "\n";
  os << indent << "SaveWithScene: " << this->SaveWithScene << "\n";
  if (!this->Attributes.empty())
  {
    os << indent << "Attributes:\n";
    for (const auto& attribute : this->Attributes)
    {
      os << indent.GetNextIndent() << attribute.first << ": " << attribute.second << "\n";
    }
  }
  if (!this->References.empty())
  {
    os << indent << "Node references:\n";
    for (const RoleReferences& role : this->References)
    {
      os << indent.GetNextIndent() << role.Role << ":";
      for (const Reference& reference : role.References)
      {
        os << " " << reference.ReferencedID;
      }
      os << "\n";
    }
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::GetDefaultNodeNamePrefix()
{
  // A std::string must not be built from a null pointer, so a missing tag becomes an empty prefix.
  const char* tag = this->GetNodeTagName();
  return tag ? tag : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::GetTypeDisplayName()
{
  if (this->Scene)
  {
    // The scene's name for the class is preferred; the tag is the fallback, both for a node
    // outside a scene and for a class the scene returns no name for.
    std::string name = this->Scene->GetTypeDisplayNameByClassName(this->GetClassName(), false);
    if (!name.empty())
    {
      return name;
    }
  }
  const char* tag = this->GetNodeTagName();
  return tag ? tag : "";
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetID() const
{
  // An unset ID is reported as null, not as an empty string, so callers have to test the pointer.
  // The pointer refers to the member and does not survive the next change of the ID.
  return this->ID.empty() ? nullptr : this->ID.c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetID(const char* id)
{
  // Null and empty text both clear the ID.
  std::string newID = id ? id : "";
  if (newID == this->ID)
  {
    return;
  }
  // IDs must stay unique within a scene, since references are resolved by ID. Clearing the ID is
  // exempt from the lookup, and a refused ID leaves the node unchanged, without an event.
  if (this->Scene && !newID.empty() && this->Scene->GetNodeByID(newID.c_str()))
  {
    vtkErrorMacro("SetID failed: ID " << newID << " is already used by another node of the scene");
    return;
  }
  // The old ID is kept because both the scene and the observers are told of it after the member
  // has changed.
  std::string oldID = this->ID;
  this->ID = newID;
  if (this->Scene)
  {
    // The scene is told before the observers, so it has handled the new ID by the time their
    // handlers run.
    this->Scene->NodeIDChangedInternal(this, oldID);
  }
  // This event is sent at once, even inside a StartModify batch. Its call data points into the
  // local oldID string, so a handler that needs the old ID later has to copy it; null means the
  // node had no ID before.
  this->InvokeEvent(IDChangedEvent, oldID.empty() ? nullptr : const_cast<char*>(oldID.c_str()));
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetName() const
{
  // Having no name and having an empty name are different states, and HasName tells them apart:
  // null for the first, an empty string for the second.
  return this->HasName ? this->Name.c_str() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetName(const char* name)
{
  // Two cases change nothing: clearing a name that is not set, and setting the same name again.
  // Going from no name to an empty name is a change, although the stored text is empty in both
  // states.
  if (!name && !this->HasName)
  {
    return;
  }
  if (name && this->HasName && this->Name == name)
  {
    return;
  }
  std::string oldName = this->Name;
  bool hadName = this->HasName;
  this->HasName = name != nullptr;
  this->Name = name ? name : "";
  if (this->Scene)
  {
    // The scene gets null when there was no name before, and otherwise the old name, which may be
    // empty.
    this->Scene->NodeNameChangedInternal(this, hadName ? &oldName : nullptr);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetDescription() const
{
  return this->Description.empty() ? nullptr : this->Description.c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetDescription(const char* description)
{
  // Null and empty text are the same value here, so exchanging one for the other is not a
  // modification.
  std::string value = description ? description : "";
  if (value == this->Description)
  {
    return;
  }
  this->Description = value;
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetSingletonTag() const
{
  return this->SingletonTag.empty() ? nullptr : this->SingletonTag.c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetSingletonTag(const char* tag)
{
  // Unlike the ID, the tag is not compared with those of other nodes in the scene, and the scene
  // is not told about the change here.
  std::string value = tag ? tag : "";
  if (value == this->SingletonTag)
  {
    return;
  }
  this->SingletonTag = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetAttribute(const char* name, const char* value)
{
  if (IsEmpty(name))
  {
    vtkErrorMacro("SetAttribute: the attribute name must not be empty");
    return;
  }
  // A null value removes the attribute, while an empty string is stored as a value of its own.
  if (!value)
  {
    this->RemoveAttribute(name);
    return;
  }
  for (auto& attribute : this->Attributes)
  {
    if (attribute.first == name)
    {
      // Writing the same value again leaves the time stamp alone and sends no event.
      if (attribute.second == value)
      {
        return;
      }
      attribute.second = value;
      this->Modified();
      return;
    }
  }
  // New attributes go to the end and changed ones keep their place. This order shows in the XML
  // text, and it also counts when Copy compares two attribute lists.
  this->Attributes.emplace_back(name, value);
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetAttribute(const char* name) const
{
  if (!name)
  {
    return nullptr;
  }
  for (const auto& attribute : this->Attributes)
  {
    if (attribute.first == name)
    {
      // The pointer refers to the stored string. Changing, adding or removing attributes can
      // invalidate it, so it should be copied if it is needed for longer.
      return attribute.second.c_str();
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::RemoveAttribute(const char* name)
{
  if (!name)
  {
    return;
  }
  auto it = std::find_if(this->Attributes.begin(), this->Attributes.end(),
    [name](const std::pair<std::string, std::string>& a) { return a.first == name; });
  // Removing an attribute that does not exist is not a modification.
  if (it == this->Attributes.end())
  {
    return;
  }
  this->Attributes.erase(it);
  this->Modified();
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLNode::GetAttributeNames() const
{
  std::vector<std::string> names;
  names.reserve(this->Attributes.size());
  for (const auto& attribute : this->Attributes)
  {
    names.push_back(attribute.first);
  }
  return names;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::GetAttributeNames(vtkStringArray* names) const
{
  if (!names)
  {
    return;
  }
  // Earlier contents of the caller's array are discarded, so the result holds this node's names
  // alone, in the order of the attributes.
  names->Reset();
  for (const auto& attribute : this->Attributes)
  {
    names->InsertNextValue(attribute.first);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::SetScene(vtkKSDLScene* scene)
{
  if (this->Scene == scene)
  {
    return;
  }
  // Observations are tied to nodes of the scene: drop them when leaving it.
  if (this->Scene)
  {
    // This has to happen while the old scene is still set. Observers for the new scene are not
    // attached here: OnNodeAddedToScene and UpdateScene do that through UpdateNodeReferences. The
    // reference IDs themselves are kept.
    for (RoleReferences& role : this->References)
    {
      for (Reference& reference : role.References)
      {
        this->StopObserving(reference);
      }
    }
  }
  this->Scene = scene;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::OnNodeAddedToScene()
{
  // References set while the node had no scene could not be resolved, so their observers are
  // attached now. References whose target is still missing are registered with the scene as
  // pending.
  this->UpdateNodeReferences();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::UpdateScene(vtkKSDLScene* /*scene*/)
{
  // Running this repeatedly is harmless, because StartObserving returns early for a reference that
  // is already observed.
  this->UpdateNodeReferences();
}

//----------------------------------------------------------------------------
int vtkKSDLNode::StartModify()
{
  // The earlier state is returned so that batches can nest. The caller must hand it to the
  // matching EndModify: an outer call gets 0, a call inside it gets 1, and only the EndModify
  // given 0 sends the events.
  int disabledModify = this->DisableModifiedEvent;
  this->DisableModifiedEvent = 1;
  return disabledModify;
}

//----------------------------------------------------------------------------
int vtkKSDLNode::EndModify(int previousDisableState)
{
  // The state is restored before anything is sent, so changes made by a handler are reported
  // directly unless the handler opens a batch of its own. The return value is the number of events
  // sent, 0 for an inner batch.
  this->DisableModifiedEvent = previousDisableState;
  if (!previousDisableState)
  {
    return this->InvokePendingModifiedEvent();
  }
  return 0;
}

//----------------------------------------------------------------------------
int vtkKSDLNode::InvokePendingModifiedEvent()
{
  int count = 0;
  // A handler may drop the last reference to this node; the smart pointer keeps it alive until the
  // function is done.
  vtkSmartPointer<vtkKSDLNode> keepAlive = this;
  if (this->ModifiedEventPending)
  {
    // The counter serves only as a flag: three calls of Modified in a batch give one
    // ModifiedEvent. It is cleared before the event goes out, so that a change made by a handler
    // is not lost.
    this->ModifiedEventPending = 0;
    this->vtkObject::Modified();
    ++count;
  }
  std::vector<std::pair<int, void*>> pending;
  // The list is moved out first because handlers may queue new events. Those land in the now empty
  // member instead of altering the vector being walked here.
  pending.swap(this->CustomModifiedEventPending);
  for (const auto& event : pending)
  {
    this->InvokeEvent(static_cast<unsigned long>(event.first), event.second);
    ++count;
  }
  return count;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::InvokeCustomModifiedEvent(int event, void* callData)
{
  if (!this->DisableModifiedEvent)
  {
    this->InvokeEvent(static_cast<unsigned long>(event), callData);
    return;
  }
  // Each event number is queued once, and a repeated request replaces the call data. Adding nodes
  // A and B in one batch therefore sends one ReferenceAddedEvent, carrying B. Handlers should read
  // the reference lists rather than count events.
  for (auto& pending : this->CustomModifiedEventPending)
  {
    if (pending.first == event)
    {
      pending.second = callData;
      return;
    }
  }
  // Only the pointer is stored, so what callData points to must stay valid until the batch ends.
  this->CustomModifiedEventPending.emplace_back(event, callData);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::Modified()
{
  if (this->DisableModifiedEvent)
  {
    // The time stamp moves on; the event waits for the end of the batch.
    this->MTime.Modified();
    // Counted here and sent by InvokePendingModifiedEvent.
    ++this->ModifiedEventPending;
    return;
  }
  this->vtkObject::Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::Copy(vtkKSDLNode* node)
{
  if (!node || node == this)
  {
    return;
  }
  // The ID and the scene are not copied: this node stays who and where it is and takes over the
  // other's properties, references and content. The batch merges the many setter calls into one
  // ModifiedEvent.
  int wasModifying = this->StartModify();
  // GetName returns null for a node without a name, so that state is carried over as well.
  this->SetName(node->GetName());
  this->SetDescription(node->GetDescription());
  this->SetHideFromEditors(node->HideFromEditors);
  this->SetSelectable(node->Selectable);
  this->SetSelected(node->Selected);
  this->SetSaveWithScene(node->SaveWithScene);
  this->SetAddToScene(node->AddToScene);
  this->SetUndoEnabled(node->UndoEnabled);
  this->SetSingletonTag(node->GetSingletonTag());
  // The list is assigned as a whole, so attributes this node alone had disappear. The comparison
  // avoids a modification when nothing differs.
  if (this->Attributes != node->Attributes)
  {
    this->Attributes = node->Attributes;
    this->Modified();
  }
  this->CopyReferences(node);
  // The part that belongs to the node's class comes last, when the common properties and
  // references are already in place.
  this->CopyContent(node, true);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::CopyContent(vtkKSDLNode* /*node*/, bool /*deepCopy*/) {}

//----------------------------------------------------------------------------
bool vtkKSDLNode::HasCopyContent() const
{
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::CopyReferences(vtkKSDLNode* node)
{
  if (!node || node == this)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Roles of this node that the other node does not have are cleared.
  std::vector<std::string> roles;
  // The role names are copied first, because removing the last reference of a role takes the role
  // out of the list.
  this->GetNodeReferenceRoles(roles);
  for (const std::string& role : roles)
  {
    if (node->GetNumberOfNodeReferences(role.c_str()) == 0)
    {
      this->RemoveNodeReferenceIDs(role.c_str());
    }
  }
  for (const RoleReferences& role : node->References)
  {
    int count = static_cast<int>(role.References.size());
    for (int n = 0; n < count; ++n)
    {
      const Reference& reference = role.References[n];
      // The event numbers go through a vtkIntArray because that is what SetNthReferenceInternal
      // takes. An observed reference with no events passes an empty array, not null, since null
      // would turn into ModifiedEvent.
      vtkNew<vtkIntArray> events;
      for (unsigned long event : reference.Events)
      {
        events->InsertNextValue(static_cast<int>(event));
      }
      // The internal function is used because SetNthNodeReferenceID with index 0 would drop all
      // the other references of the role. Entries that already match are left as they are.
      this->SetNthReferenceInternal(role.Role.c_str(), n, reference.ReferencedID.c_str(), reference.Observe,
        reference.Observe ? events.GetPointer() : nullptr);
    }
    // Surplus references are cut from the end. If this node has 5 and the other 3, index 3 is
    // removed twice, as the list closes up after the first removal.
    while (this->GetNumberOfNodeReferences(role.Role.c_str()) > count)
    {
      this->RemoveNthNodeReferenceID(role.Role.c_str(), count);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::Reset(vtkKSDLNode* defaultNode)
{
  // Take adopts the reference that the new instance already carries, so it is released when this
  // function returns.
  vtkSmartPointer<vtkKSDLNode> fresh = vtkSmartPointer<vtkKSDLNode>::Take(this->CreateNodeInstance());
  if (!fresh)
  {
    return;
  }
  if (defaultNode)
  {
    // The default node supplies content only. The flags set below come from the fresh instance,
    // even when a default node is given.
    fresh->CopyContent(defaultNode, true);
  }
  int wasModifying = this->StartModify();
  // Name and singleton tag survive a reset. They are saved here and put back after CopyContent,
  // which a subclass may implement in a way that touches them.
  std::string name = this->Name;
  bool hadName = this->HasName;
  std::string tag = this->SingletonTag;
  this->SetDescription(nullptr);
  this->SetHideFromEditors(fresh->HideFromEditors);
  this->SetSelectable(fresh->Selectable);
  this->SetSelected(fresh->Selected);
  this->SetSaveWithScene(fresh->SaveWithScene);
  if (!this->Attributes.empty())
  {
    this->Attributes.clear();
    this->Modified();
  }
  // A null role clears the references of all roles.
  this->RemoveNodeReferenceIDs(nullptr);
  this->CopyContent(fresh, true);
  this->SetName(hadName ? name.c_str() : nullptr);
  this->SetSingletonTag(tag.empty() ? nullptr : tag.c_str());
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
// References
//----------------------------------------------------------------------------
vtkKSDLNode::RoleReferences* vtkKSDLNode::FindRole(const char* role)
{
  if (!role)
  {
    return nullptr;
  }
  // Roles are searched in the order they were added. The returned pointer leads into the vector,
  // so adding or removing a role makes it invalid.
  for (RoleReferences& r : this->References)
  {
    if (r.Role == role)
    {
      return &r;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
const vtkKSDLNode::RoleReferences* vtkKSDLNode::FindRole(const char* role) const
{
  // The cast lets both versions share one search; that search changes nothing, and the result is
  // const again for the caller.
  return const_cast<vtkKSDLNode*>(this)->FindRole(role);
}

//----------------------------------------------------------------------------
vtkKSDLNode::RoleReferences& vtkKSDLNode::GetOrAddRole(const char* role)
{
  RoleReferences* r = this->FindRole(role);
  if (r)
  {
    return *r;
  }
  // The role must not be null; SetNthReferenceInternal checks this before calling. Growing the
  // vector can move the roles already in it, so pointers from an earlier FindRole must not be used
  // afterwards.
  this->References.emplace_back();
  this->References.back().Role = role;
  return this->References.back();
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::LookUpNode(const std::string& id) const
{
  // Outside a scene no ID can be resolved, though the references themselves are kept.
  if (!this->Scene || id.empty())
  {
    return nullptr;
  }
  return this->Scene->GetNodeByID(id.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLNode::StartObserving(Reference& reference)
{
  if (!reference.Observe)
  {
    return;
  }
  vtkKSDLNode* node = this->LookUpNode(reference.ReferencedID);
  // Already observing the right node: adding observers again would deliver each event twice.
  if (node && node == reference.ObservedNode.GetPointer() && !reference.ObserverTags.empty())
  {
    return;
  }
  // The ID may now lead to another node object than the one observed so far, so the old observers
  // go before new ones are added.
  this->StopObserving(reference);
  if (!node)
  {
    if (this->Scene && !reference.ReferencedID.empty())
    {
      // Observed as soon as the referenced node enters the scene.
      this->Scene->AddPendingObservationInternal(reference.ReferencedID, this);
    }
    return;
  }
  // A reference to the node itself is allowed but not observed, so its own events do not come back
  // through ProcessKSDLEvents.
  if (node == this)
  {
    return;
  }
  reference.ObservedNode = node;
  for (unsigned long event : reference.Events)
  {
    // The tags are kept because StopObserving needs them to remove exactly these observers and no
    // others.
    reference.ObserverTags.push_back(node->AddObserver(event, this->KSDLCallbackCommand));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::StopObserving(Reference& reference)
{
  // The observed node may be gone already; then there is nothing to remove from, and only the
  // bookkeeping is cleared. Calling this for a reference that is not observed has no effect.
  if (reference.ObservedNode)
  {
    for (unsigned long tag : reference.ObserverTags)
    {
      reference.ObservedNode->RemoveObserver(tag);
    }
  }
  reference.ObserverTags.clear();
  reference.ObservedNode = nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::SetNthReferenceInternal(const char* role, int n, const char* id, bool observe,
  vtkIntArray* eventArray)
{
  if (IsEmpty(role))
  {
    vtkErrorMacro("SetNthNodeReferenceID: the reference role must not be empty");
    return nullptr;
  }
  if (n < 0)
  {
    vtkErrorMacro("SetNthNodeReferenceID: negative index " << n);
    return nullptr;
  }
  RoleReferences* roleRefs = this->FindRole(role);
  int count = roleRefs ? static_cast<int>(roleRefs->References.size()) : 0;
  if (IsEmpty(id))
  {
    // An empty ID is a request to remove entry n; if there is no such entry, nothing happens.
    if (n < count)
    {
      this->RemoveNthNodeReferenceID(role, n);
    }
    return nullptr;
  }
  // An unobserved reference always has an empty event list, so the comparison further down does
  // not depend on an array that was passed but not used.
  std::vector<unsigned long> events = observe ? EventsFromArray(eventArray) : std::vector<unsigned long>();
  // An index past the end appends, so the list never has gaps: with 2 references, n = 5 stores the
  // new one at index 2.
  if (n >= count)
  {
    // Append.
    RoleReferences& r = this->GetOrAddRole(role);
    r.References.emplace_back();
    Reference& reference = r.References.back();
    reference.ReferencedID = id;
    reference.Observe = observe;
    reference.Events = events;
    this->StartObserving(reference);
    // Null here means that the node is not in the scene, not that the call failed; the reference
    // is stored either way.
    vtkKSDLNode* referenced = this->LookUpNode(reference.ReferencedID);
    // The hook runs at once, even in a batch, while the events wait for EndModify. From here on
    // the local reference is not used any more, because a hook or handler may change the lists and
    // move the entry.
    this->OnNodeReferenceAdded(role, referenced);
    this->InvokeCustomModifiedEvent(ReferenceAddedEvent, referenced);
    this->Modified();
    return referenced;
  }
  Reference& reference = roleRefs->References[n];
  if (reference.ReferencedID == id && reference.Observe == observe && reference.Events == events)
  {
    // Same reference and same observation: nothing changes.
    if (observe)
    {
      // The target may have entered the scene since the last call, in which case its observers are
      // added now. Otherwise StartObserving returns early or leaves the request pending.
      this->StartObserving(reference);
    }
    return this->LookUpNode(reference.ReferencedID);
  }
  bool idChanged = reference.ReferencedID != id;
  // The old observers must go while the entry still holds their tags and before the events are
  // replaced.
  this->StopObserving(reference);
  reference.ReferencedID = id;
  reference.Observe = observe;
  reference.Events = events;
  this->StartObserving(reference);
  vtkKSDLNode* referenced = this->LookUpNode(reference.ReferencedID);
  // A change of the observation alone, such as other events for the same ID, sends ModifiedEvent
  // but neither the hook nor ReferenceModifiedEvent.
  if (idChanged)
  {
    this->OnNodeReferenceModified(role, referenced);
    this->InvokeCustomModifiedEvent(ReferenceModifiedEvent, referenced);
  }
  this->Modified();
  return referenced;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::SetNodeReferenceID(const char* role, const char* referencedNodeID)
{
  return this->SetNthNodeReferenceID(role, 0, referencedNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::SetNthNodeReferenceID(const char* role, int n, const char* referencedNodeID)
{
  // The batch combines the change at index 0 with the removals that may follow.
  int wasModifying = this->StartModify();
  vtkKSDLNode* result = this->SetNthReferenceInternal(role, n, referencedNodeID, false, nullptr);
  if (n == 0)
  {
    // Setting the single reference of a role drops the others.
    while (this->GetNumberOfNodeReferences(role) > (IsEmpty(referencedNodeID) ? 0 : 1))
    {
      // With references A, B, C, setting D gives D, B, C and then removes index 1 twice, leaving
      // D. With an empty ID, A is already removed above, and index 0 is removed until the role is
      // empty.
      this->RemoveNthNodeReferenceID(role, IsEmpty(referencedNodeID) ? 0 : 1);
    }
  }
  this->EndModify(wasModifying);
  return result;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::SetAndObserveNodeReferenceID(const char* role, const char* referencedNodeID,
  vtkIntArray* events)
{
  return this->SetAndObserveNthNodeReferenceID(role, 0, referencedNodeID, events);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::SetAndObserveNthNodeReferenceID(const char* role, int n, const char* referencedNodeID,
  vtkIntArray* events)
{
  int wasModifying = this->StartModify();
  vtkKSDLNode* result = this->SetNthReferenceInternal(role, n, referencedNodeID, true, events);
  if (n == 0)
  {
    // Same rule as in SetNthNodeReferenceID: index 0 replaces the whole role, a higher index
    // touches one entry or appends.
    while (this->GetNumberOfNodeReferences(role) > (IsEmpty(referencedNodeID) ? 0 : 1))
    {
      this->RemoveNthNodeReferenceID(role, IsEmpty(referencedNodeID) ? 0 : 1);
    }
  }
  this->EndModify(wasModifying);
  return result;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::AddNodeReferenceID(const char* role, const char* referencedNodeID)
{
  if (IsEmpty(referencedNodeID))
  {
    return nullptr;
  }
  // The current count used as the index leads to the append branch. Existing IDs are not checked,
  // so the same node can be referenced more than once in a role.
  return this->SetNthReferenceInternal(role, this->GetNumberOfNodeReferences(role), referencedNodeID, false, nullptr);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::AddAndObserveNodeReferenceID(const char* role, const char* referencedNodeID,
  vtkIntArray* events)
{
  // Without this check an empty ID would be taken as a removal request; here it is simply ignored.
  if (IsEmpty(referencedNodeID))
  {
    return nullptr;
  }
  return this->SetNthReferenceInternal(role, this->GetNumberOfNodeReferences(role), referencedNodeID, true, events);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::RemoveNthNodeReferenceID(const char* role, int n)
{
  RoleReferences* roleRefs = this->FindRole(role);
  if (!roleRefs || n < 0 || n >= static_cast<int>(roleRefs->References.size()))
  {
    return;
  }
  // A copy is needed because the role entry, and its string with it, may be erased below, while
  // the hook still needs the name.
  std::string roleName = roleRefs->Role;
  Reference& reference = roleRefs->References[n];
  this->StopObserving(reference);
  // Looked up before the erase, which ends the life of the entry that holds the ID.
  vtkKSDLNode* previous = this->LookUpNode(reference.ReferencedID);
  roleRefs->References.erase(roleRefs->References.begin() + n);
  if (roleRefs->References.empty())
  {
    // A role is dropped with its last reference, so no role in the list is ever empty. The loop in
    // RemoveNodeReferenceIDs relies on this to finish.
    auto it = std::find_if(this->References.begin(), this->References.end(),
      [&roleName](const RoleReferences& r) { return r.Role == roleName; });
    this->References.erase(it);
  }
  // The hook sees the list with the reference already gone. The node is null if the ID was not in
  // the scene.
  this->OnNodeReferenceRemoved(roleName, previous);
  this->InvokeCustomModifiedEvent(ReferenceRemovedEvent, previous);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLNode::RemoveNodeReferenceIDs(const char* role)
{
  int wasModifying = this->StartModify();
  if (!role)
  {
    while (!this->References.empty())
    {
      // Copied because the recursive call erases the front entry. Each call removes one whole
      // role, so the loop ends.
      std::string r = this->References.front().Role;
      this->RemoveNodeReferenceIDs(r.c_str());
    }
  }
  else
  {
    while (this->GetNumberOfNodeReferences(role) > 0)
    {
      // Removing from the back keeps the indexes of the remaining references unchanged for the
      // hooks that run in between.
      this->RemoveNthNodeReferenceID(role, this->GetNumberOfNodeReferences(role) - 1);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::RemoveNodeReferenceIDsTo(const char* referencedNodeID, const char* role)
{
  if (IsEmpty(referencedNodeID))
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Removals can erase roles, so the loop goes over a copy of the names instead of the member
  // itself.
  std::vector<std::string> roles;
  this->GetNodeReferenceRoles(roles);
  for (const std::string& r : roles)
  {
    if (role && r != role)
    {
      continue;
    }
    // Counting down matters: removing entry n shifts only entries that have been checked already,
    // so two neighbouring references to the same node are both found.
    for (int n = this->GetNumberOfNodeReferences(r.c_str()) - 1; n >= 0; --n)
    {
      const char* id = this->GetNthNodeReferenceID(r.c_str(), n);
      if (id && strcmp(id, referencedNodeID) == 0)
      {
        this->RemoveNthNodeReferenceID(r.c_str(), n);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetNodeReferenceID(const char* role) const
{
  return this->GetNthNodeReferenceID(role, 0);
}

//----------------------------------------------------------------------------
const char* vtkKSDLNode::GetNthNodeReferenceID(const char* role, int n) const
{
  const RoleReferences* roleRefs = this->FindRole(role);
  if (!roleRefs || n < 0 || n >= static_cast<int>(roleRefs->References.size()))
  {
    return nullptr;
  }
  // The ID is returned whether or not its node is in the scene. The pointer refers to the stored
  // string and should not be kept across changes of the references.
  return roleRefs->References[n].ReferencedID.c_str();
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::GetNodeReference(const char* role)
{
  return this->GetNthNodeReference(role, 0);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLNode::GetNthNodeReference(const char* role, int n)
{
  // This getter can add observers, which is why it is not const. A reference set before its node
  // existed starts being observed here at the latest.
  RoleReferences* roleRefs = this->FindRole(role);
  if (!roleRefs || n < 0 || n >= static_cast<int>(roleRefs->References.size()))
  {
    return nullptr;
  }
  Reference& reference = roleRefs->References[n];
  vtkKSDLNode* node = this->LookUpNode(reference.ReferencedID);
  if (node && reference.Observe && node != reference.ObservedNode.GetPointer())
  {
    // The referenced node came into the scene after the reference was set.
    this->StartObserving(reference);
  }
  return node;
}

//----------------------------------------------------------------------------
int vtkKSDLNode::GetNumberOfNodeReferences(const char* role) const
{
  const RoleReferences* roleRefs = this->FindRole(role);
  return roleRefs ? static_cast<int>(roleRefs->References.size()) : 0;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::GetNodeReferences(const char* role, std::vector<vtkKSDLNode*>& nodes)
{
  nodes.clear();
  int count = this->GetNumberOfNodeReferences(role);
  for (int n = 0; n < count; ++n)
  {
    // Unresolved references are stored as null, so position n in the result matches reference n.
    // Callers have to check each pointer.
    nodes.push_back(this->GetNthNodeReference(role, n));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::GetNodeReferenceIDs(const char* role, std::vector<const char*>& ids) const
{
  ids.clear();
  const RoleReferences* roleRefs = this->FindRole(role);
  if (!roleRefs)
  {
    return;
  }
  for (const Reference& reference : roleRefs->References)
  {
    // The pointers lead into the stored references and become invalid when those change.
    ids.push_back(reference.ReferencedID.c_str());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::GetNodeReferenceRoles(std::vector<std::string>& roles) const
{
  roles.clear();
  for (const RoleReferences& r : this->References)
  {
    roles.push_back(r.Role);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLNode::HasNodeReferenceID(const char* role, const char* referencedNodeID) const
{
  if (IsEmpty(referencedNodeID))
  {
    return false;
  }
  // IDs are compared, not nodes, so a reference to a node outside the scene counts too. A null
  // role searches all roles.
  for (const RoleReferences& r : this->References)
  {
    if (role && r.Role != role)
    {
      continue;
    }
    for (const Reference& reference : r.References)
    {
      if (reference.ReferencedID == referencedNodeID)
      {
        return true;
      }
    }
  }
  return false;
}

//----------------------------------------------------------------------------
std::vector<unsigned long> vtkKSDLNode::GetNthNodeReferenceEvents(const char* role, int n) const
{
  const RoleReferences* roleRefs = this->FindRole(role);
  // An empty result does not prove that the reference is missing: it also stands for one that is
  // not observed, or is observed for no events.
  if (!roleRefs || n < 0 || n >= static_cast<int>(roleRefs->References.size()) || !roleRefs->References[n].Observe)
  {
    return std::vector<unsigned long>();
  }
  return roleRefs->References[n].Events;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::UpdateReferenceID(const char* oldID, const char* newID)
{
  if (IsEmpty(oldID) || IsEmpty(newID) || strcmp(oldID, newID) == 0)
  {
    return;
  }
  // Besides merging events, the batch protects the loop: no ReferenceModifiedEvent or
  // ModifiedEvent handler runs while the lists are being walked, so none can alter them midway.
  int wasModifying = this->StartModify();
  for (RoleReferences& r : this->References)
  {
    for (Reference& reference : r.References)
    {
      if (reference.ReferencedID == oldID)
      {
        // The observers belong to the node found under the old ID. They are dropped first, then
        // attached to whatever the new ID leads to, or registered as pending if it leads nowhere
        // yet.
        this->StopObserving(reference);
        reference.ReferencedID = newID;
        this->StartObserving(reference);
        this->InvokeCustomModifiedEvent(ReferenceModifiedEvent, this->LookUpNode(reference.ReferencedID));
        this->Modified();
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLNode::UpdateNodeReferences()
{
  for (RoleReferences& r : this->References)
  {
    for (Reference& reference : r.References)
    {
      // References that are not observed are skipped inside StartObserving.
      this->StartObserving(reference);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::OnNodeReferenceAdded(const std::string&, vtkKSDLNode*) {}
// Called right after an entry got another ID. As with the other two hooks, the node is null when
// the ID cannot be found in the scene.
void vtkKSDLNode::OnNodeReferenceModified(const std::string&, vtkKSDLNode*) {}
// Called when the entry has already left the list, so the role may no longer exist either.
void vtkKSDLNode::OnNodeReferenceRemoved(const std::string&, vtkKSDLNode*) {}

//----------------------------------------------------------------------------
void vtkKSDLNode::ProcessKSDLEvents(vtkObject* /*caller*/, unsigned long /*event*/, void* /*callData*/) {}

//----------------------------------------------------------------------------
void vtkKSDLNode::KSDLCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  // The callback is static, so the node is recovered from the client data, which the destructor
  // sets to null.
  vtkKSDLNode* self = static_cast<vtkKSDLNode*>(clientData);
  if (!self)
  {
    return;
  }
  self->ProcessKSDLEvents(caller, eid, callData);
}

//----------------------------------------------------------------------------
// XML
//----------------------------------------------------------------------------
std::string vtkKSDLNode::XMLEncode(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  // Bytes are taken as unsigned, so those of multi-byte UTF-8 characters are 0x80 or more and pass
  // through unchanged; as signed values they would fall under the control character test and be
  // lost.
  for (unsigned char c : text)
  {
    switch (c)
    {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Line breaks and tabs are written as character references, because an XML parser turns raw
      // ones in an attribute value into spaces.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default:
        if (c < 0x20)
        {
          // Not representable in XML 1.0: dropped.
          break;
        }
        out += static_cast<char>(c);
    }
  }
  return out;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::WriteXMLAttribute(ostream& of, const char* name, const std::string& value)
{
  // The leading space separates this attribute from what was written before. Only the value is
  // escaped, so the name has to be a valid XML name as passed.
  of << " " << name << "=\"" << vtkKSDLNode::XMLEncode(value) << "\"";
}

//----------------------------------------------------------------------------
bool vtkKSDLNode::StringToBool(const char* text)
{
  if (!text)
  {
    return false;
  }
  // Any other text counts as false, including other spellings such as "Yes" or "on".
  return strcmp(text, "true") == 0 || strcmp(text, "1") == 0 || strcmp(text, "True") == 0 ||
         strcmp(text, "TRUE") == 0 || strcmp(text, "yes") == 0;
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::DoubleToString(double value)
{
  // NaN has to be handled first: it is not equal to itself, so the comparison in the loop below
  // would never succeed.
  if (std::isnan(value))
  {
    return "nan";
  }
  if (std::isinf(value))
  {
    return value > 0 ? "inf" : "-inf";
  }
  char buffer[64];
  // The shortest of three precisions that reads back as the same value wins. 0.1 is done at 15
  // digits and gives "0.1"; the sum 0.1 + 0.2 reads back as a different number at 15 and 16 digits
  // and needs 17, giving 0.30000000000000004. Seventeen digits are enough for any double.
  for (int precision = 15; precision <= 17; ++precision)
  {
    snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
    if (strtod(buffer, nullptr) == value)
    {
      break;
    }
  }
  return buffer;
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::DoublesToString(const double* values, int count)
{
  std::string out;
  for (int i = 0; i < count; ++i)
  {
    if (i > 0)
    {
      out += " ";
    }
    // Each number can be read back exactly, and the single spaces between them are what
    // StringToDoubles skips.
    out += vtkKSDLNode::DoubleToString(values[i]);
  }
  return out;
}

//----------------------------------------------------------------------------
int vtkKSDLNode::StringToDoubles(const char* text, double* values, int count)
{
  if (!text)
  {
    return 0;
  }
  const char* p = text;
  int read = 0;
  // Reading stops at the first text that is not a number, and entries beyond that keep their old
  // values. For "1 2 x" with count 3 the result is 2 and values[2] is untouched, so callers should
  // compare the result with the count they expect. A comma also ends the reading.
  while (read < count)
  {
    char* end = nullptr;
    double v = strtod(p, &end);
    if (end == p)
    {
      break;
    }
    values[read++] = v;
    p = end;
  }
  return read;
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::IntsToString(const std::vector<int>& values)
{
  std::string out;
  // An empty list gives an empty string, and there is no space at the end.
  for (size_t i = 0; i < values.size(); ++i)
  {
    if (i > 0)
    {
      out += " ";
    }
    out += std::to_string(values[i]);
  }
  return out;
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::EncodeListItem(const std::string& text)
{
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text)
  {
    // All separators of the attribute and reference lists are encoded, and the percent sign too,
    // so that decoding is unambiguous. "a:b" becomes "a%3Ab" and "50%" becomes "50%25". A
    // separator added here must be one that WriteXML and ReadXMLAttributes agree on.
    if (c == '%' || c == ';' || c == ':' || c == '=' || c == '|' || c == ',' || c < 0x20)
    {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
    else
    {
      out += static_cast<char>(c);
    }
  }
  return out;
}

//----------------------------------------------------------------------------
std::string vtkKSDLNode::DecodeListItem(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
  {
    // Two characters must follow the percent sign. A lone one at the end, as in "50%", is copied
    // as it is.
    if (text[i] == '%' && i + 2 < text.size())
    {
      char hexText[3] = { text[i + 1], text[i + 2], 0 };
      char* end = nullptr;
      long value = strtol(hexText, &end, 16);
      // Both characters have to be consumed as a hex number. "%3A" becomes a colon, while "%zz"
      // fails the test and stays in the text unchanged.
      if (end == hexText + 2)
      {
        out += static_cast<char>(value);
        // Skips the two digits; the loop itself steps over the percent sign.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

//----------------------------------------------------------------------------
void vtkKSDLNode::WriteXML(ostream& of, int /*indent*/)
{
  if (!this->ID.empty())
  {
    vtkKSDLNode::WriteXMLAttribute(of, "id", this->ID);
  }
  // HasName decides, not the text, so an empty name is written and comes back as an empty name,
  // while a node without one gets no attribute at all.
  if (this->HasName)
  {
    vtkKSDLNode::WriteXMLAttribute(of, "name", this->Name);
  }
  if (!this->Description.empty())
  {
    vtkKSDLNode::WriteXMLAttribute(of, "description", this->Description);
  }
  // The three flags are written whatever their value, so reading does not depend on the defaults
  // of the constructor.
  vtkKSDLNode::WriteXMLAttribute(of, "hideFromEditors", BoolToString(this->HideFromEditors != 0));
  vtkKSDLNode::WriteXMLAttribute(of, "selectable", BoolToString(this->Selectable != 0));
  vtkKSDLNode::WriteXMLAttribute(of, "selected", BoolToString(this->Selected != 0));
  if (!this->SingletonTag.empty())
  {
    vtkKSDLNode::WriteXMLAttribute(of, "singletonTag", this->SingletonTag);
  }
  if (!this->Attributes.empty())
  {
    // name:value;name:value with the separators percent-encoded in the items.
    std::string text;
    for (const auto& attribute : this->Attributes)
    {
      if (!text.empty())
      {
        text += ";";
      }
      // After encoding, the raw separators in the text can only be real ones. An attribute a with
      // value "x;y" and an attribute b with an empty value give "a:x%3By;b:".
      text += EncodeListItem(attribute.first) + ":" + EncodeListItem(attribute.second);
    }
    vtkKSDLNode::WriteXMLAttribute(of, "attributes", text);
  }
  if (!this->References.empty())
  {
    // role=id|event,event;role=id ... in role order then reference order.
    std::string text;
    for (const RoleReferences& r : this->References)
    {
      for (const Reference& reference : r.References)
      {
        if (!text.empty())
        {
          text += ";";
        }
        // The role is repeated for each of its references, and their order in the text gives them
        // their index when read back. Two references, the first observed for events 33 and 34,
        // give "r=N1|33,34;r=N2".
        text += EncodeListItem(r.Role) + "=" + EncodeListItem(reference.ReferencedID);
        if (reference.Observe)
        {
          // The bar alone marks the reference as observed. It is written even when there are no
          // events, so "r=N1|" is read back as observed with an empty list.
          text += "|";
          for (size_t e = 0; e < reference.Events.size(); ++e)
          {
            text += (e ? "," : "") + std::to_string(reference.Events[e]);
          }
        }
      }
    }
    vtkKSDLNode::WriteXMLAttribute(of, "references", text);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLNode::ReadXMLAttributes(const char** atts)
{
  if (!atts)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The array holds names and values in turn and ends with null. Unknown names are passed over
  // without an error, which leaves them to subclasses that read their own attributes from the same
  // array.
  for (const char** p = atts; p[0] && p[1]; p += 2)
  {
    const char* attName = p[0];
    const char* attValue = p[1];
    if (!strcmp(attName, "id"))
    {
      // If the node is already in a scene and the ID is taken there, SetID refuses it and the
      // remaining attributes are still read.
      this->SetID(attValue);
    }
    else if (!strcmp(attName, "name"))
    {
      this->SetName(attValue);
    }
    else if (!strcmp(attName, "description"))
    {
      this->SetDescription(attValue);
    }
    else if (!strcmp(attName, "hideFromEditors"))
    {
      this->SetHideFromEditors(StringToBool(attValue) ? 1 : 0);
    }
    else if (!strcmp(attName, "selectable"))
    {
      this->SetSelectable(StringToBool(attValue) ? 1 : 0);
    }
    else if (!strcmp(attName, "selected"))
    {
      this->SetSelected(StringToBool(attValue) ? 1 : 0);
    }
    else if (!strcmp(attName, "singletonTag"))
    {
      this->SetSingletonTag(attValue);
    }
    else if (!strcmp(attName, "attributes"))
    {
      std::stringstream ss(attValue);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        // The first raw colon is the separator, since colons within names and values are encoded.
        // Items without one, such as the empty item between two semicolons, are skipped.
        size_t colon = item.find(':');
        if (colon == std::string::npos)
        {
          continue;
        }
        std::string name = DecodeListItem(item.substr(0, colon));
        std::string value = DecodeListItem(item.substr(colon + 1));
        if (!name.empty())
        {
          // Items are merged into the existing attributes: the same name is overwritten, other
          // names stay. An empty value is kept as a valid one.
          this->SetAttribute(name.c_str(), value.c_str());
        }
      }
    }
    else if (!strcmp(attName, "references"))
    {
      // Unlike the attributes, the references are replaced. The calls below append, so without
      // this step reading into a node that has references would add to them.
      this->RemoveNodeReferenceIDs(nullptr);
      std::stringstream ss(attValue);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        size_t equal = item.find('=');
        if (equal == std::string::npos)
        {
          continue;
        }
        std::string role = DecodeListItem(item.substr(0, equal));
        std::string rest = item.substr(equal + 1);
        size_t bar = rest.find('|');
        // Without a bar the position is npos, and substr then takes the whole rest as the ID.
        // Splitting comes before decoding, so that an encoded bar in an ID is not taken for the
        // separator.
        std::string id = DecodeListItem(rest.substr(0, bar));
        if (role.empty() || id.empty())
        {
          continue;
        }
        if (bar == std::string::npos)
        {
          // The target does not have to exist yet. The ID is stored, and it is resolved once the
          // node is in a scene that holds the target.
          this->AddNodeReferenceID(role.c_str(), id.c_str());
        }
        else
        {
          // The array stays empty when nothing follows the bar, and an empty array, unlike null,
          // does not fall back to ModifiedEvent.
          vtkNew<vtkIntArray> events;
          std::stringstream es(rest.substr(bar + 1));
          std::string e;
          while (std::getline(es, e, ','))
          {
            if (!e.empty())
            {
              events->InsertNextValue(atoi(e.c_str()));
            }
          }
          this->AddAndObserveNodeReferenceID(role.c_str(), id.c_str(), events);
        }
      }
    }
  }
  // Observers learn of everything that was read in one go, when the node is complete, unless the
  // caller has an outer batch open.
  this->EndModify(wasModifying);
}
