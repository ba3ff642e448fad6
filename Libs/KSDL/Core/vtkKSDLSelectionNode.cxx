/*
 * Keeps the application-wide selection state: the active place node, the class and validity of
 * placement, the list of placeable classes and the unit node of a quantity. Units and active nodes
 * are held as node references under role names, while the class list, class name and validity flag
 * are plain members. The setters defined here compare first and return without an event when
 * nothing changes, so observers see real changes only. Unit events come from the reference hooks
 * and from ProcessKSDLEvents, not from SetUnitNodeID itself. The static lookups find the node by
 * its fixed singleton ID and accept a null scene.
 */
#include "vtkKSDLSelectionNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLUnitNode.h"

#include <vtkCommand.h>
#include <vtkObjectFactory.h>

#include <algorithm>

#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSelectionNode);

namespace
{
// A unit reference is stored under this prefix plus the quantity, so "length" has the role
// "unit/length". The prefix is also how the hooks and the getters tell unit roles from others such
// as "ActivePlace".
const char* const UnitRolePrefix = "unit/";
}

//----------------------------------------------------------------------------
vtkKSDLSelectionNode::vtkKSDLSelectionNode()
{
  this->HideFromEditors = 1;
  // GetSelectionNodeInScene looks the node up by a literal ID that ends in this tag, so the two
  // must change together.
  this->SingletonTag = "Singleton";
}

//----------------------------------------------------------------------------
vtkKSDLSelectionNode::~vtkKSDLSelectionNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ActivePlaceNodeClassName: " << this->ActivePlaceNodeClassName << "\n";
  for (const PlaceNodeClass& entry : this->PlaceNodeClasses)
  {
    os << indent << "PlaceNodeClass: " << entry.ClassName << " " << entry.Resource << " " << entry.IconName << "\n";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::SetActivePlaceNodeID(const char* id)
{
  const char* current = this->GetActivePlaceNodeID();
  // With no reference set, null and "" both count as unchanged. With one set, a null id passes
  // this test and reaches SetNodeReferenceID. The null checks also keep strcmp from being given a
  // null pointer.
  if ((!current && (!id || !*id)) || (current && id && !strcmp(current, id)))
  {
    return;
  }
  this->SetNodeReferenceID("ActivePlace", id);
  // The reference hooks below react to unit roles only, so the event for this role has to be
  // raised here.
  this->InvokeCustomModifiedEvent(ActivePlaceNodeIDChangedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::SetActivePlaceNodeClassName(const char* className)
{
  // Null is stored as an empty string, so null and "" are the same value and switching between
  // them raises nothing.
  std::string value = className ? className : "";
  if (value == this->ActivePlaceNodeClassName)
  {
    return;
  }
  this->ActivePlaceNodeClassName = value;
  this->Modified();
  this->InvokeCustomModifiedEvent(ActivePlaceNodeClassNameChangedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::SetActivePlaceNodePlacementValid(bool valid)
{
  // The flag starts as false, so a first call with false is a no-op.
  if (valid == this->ActivePlaceNodePlacementValid)
  {
    return;
  }
  this->ActivePlaceNodePlacementValid = valid;
  this->Modified();
  this->InvokeCustomModifiedEvent(ActivePlaceNodePlacementValidEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::AddNewPlaceNodeClassNameToList(const char* className, const char* resource,
  const char* iconName)
{
  if (!className || !*className)
  {
    return;
  }
  PlaceNodeClass entry{ className, resource ? resource : "", iconName ? iconName : "" };
  // Class names are unique keys in the list. Adding a known class replaces its entry in place and
  // keeps its index; a new class goes to the end.
  int index = this->PlaceNodeClassNameInList(className);
  if (index >= 0)
  {
    PlaceNodeClass& existing = this->PlaceNodeClasses[index];
    // The whole entry is compared and later overwritten. If a class is listed with resource "r1"
    // and icon "i1", adding it again with "r1" and no icon is a change, and it clears the icon
    // name.
    if (existing.Resource == entry.Resource && existing.IconName == entry.IconName)
    {
      return;
    }
    existing = entry;
  }
  else
  {
    this->PlaceNodeClasses.push_back(entry);
  }
  this->Modified();
  this->InvokeCustomModifiedEvent(PlaceNodeClassNameListModifiedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::RemovePlaceNodeClassNameFromList(const char* className)
{
  // The null test must come first, because PlaceNodeClassNameInList takes a std::string, which
  // cannot be built from a null pointer. A null or unlisted name leaves the list and its observers
  // alone.
  int index = className ? this->PlaceNodeClassNameInList(className) : -1;
  if (index < 0)
  {
    return;
  }
  // Later entries move down by one, so an index obtained before the removal may now name another
  // class.
  this->PlaceNodeClasses.erase(this->PlaceNodeClasses.begin() + index);
  this->Modified();
  this->InvokeCustomModifiedEvent(PlaceNodeClassNameListModifiedEvent, nullptr);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSelectionNode::GetPlaceNodeClassNameByIndex(int n) const
{
  return (n >= 0 && n < static_cast<int>(this->PlaceNodeClasses.size())) ? this->PlaceNodeClasses[n].ClassName : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLSelectionNode::GetPlaceNodeResourceByIndex(int n) const
{
  return (n >= 0 && n < static_cast<int>(this->PlaceNodeClasses.size())) ? this->PlaceNodeClasses[n].Resource : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLSelectionNode::GetPlaceNodeIconNameByIndex(int n) const
{
  return (n >= 0 && n < static_cast<int>(this->PlaceNodeClasses.size())) ? this->PlaceNodeClasses[n].IconName : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLSelectionNode::GetPlaceNodeResourceByClassName(const std::string& className) const
{
  // An unlisted class gives index -1, which the range check in GetPlaceNodeResourceByIndex turns
  // into an empty string.
  return this->GetPlaceNodeResourceByIndex(this->PlaceNodeClassNameInList(className));
}

//----------------------------------------------------------------------------
int vtkKSDLSelectionNode::PlaceNodeClassNameInList(const std::string& className) const
{
  for (size_t i = 0; i < this->PlaceNodeClasses.size(); ++i)
  {
    if (this->PlaceNodeClasses[i].ClassName == className)
    {
      return static_cast<int>(i);
    }
  }
  // Callers rely on a negative value for "not listed", as valid indexes start at 0.
  return -1;
}

//----------------------------------------------------------------------------
const char* vtkKSDLSelectionNode::GetUnitNodeID(const char* quantity) const
{
  if (!quantity)
  {
    return nullptr;
  }
  return this->GetNodeReferenceID((std::string(UnitRolePrefix) + quantity).c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::SetUnitNodeID(const char* quantity, const char* unitNodeID)
{
  if (!quantity || !*quantity)
  {
    return;
  }
  std::string role = std::string(UnitRolePrefix) + quantity;
  const char* current = this->GetNodeReferenceID(role.c_str());
  // Same test as in SetActivePlaceNodeID: assigning the current ID again, or clearing a quantity
  // that has no unit, does not touch the reference.
  if ((!current && (!unitNodeID || !*unitNodeID)) || (current && unitNodeID && !strcmp(current, unitNodeID)))
  {
    return;
  }
  // The reference hooks raise UnitModifiedEvent.
  this->SetAndObserveNodeReferenceID(role.c_str(), unitNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* referencedNode)
{
  this->Superclass::OnNodeReferenceAdded(role, referencedNode);
  this->OnUnitReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::OnNodeReferenceModified(const std::string& role, vtkKSDLNode* referencedNode)
{
  this->Superclass::OnNodeReferenceModified(role, referencedNode);
  this->OnUnitReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* referencedNode)
{
  this->Superclass::OnNodeReferenceRemoved(role, referencedNode);
  this->OnUnitReferenceChanged(role, referencedNode);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::OnUnitReferenceChanged(const std::string& role, vtkKSDLNode* referencedNode)
{
  // A role shorter than the prefix is safe here: compare uses only the characters that exist, so
  // "unit" differs from "unit/" and is not taken for a unit role.
  if (role.compare(0, strlen(UnitRolePrefix), UnitRolePrefix) == 0)
  {
    this->InvokeCustomModifiedEvent(UnitModifiedEvent, referencedNode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::GetUnitNodeIDs(std::vector<std::string>& quantities,
  std::vector<std::string>& unitNodeIDs) const
{
  // The two vectors are parallel: quantities[i] belongs to unitNodeIDs[i]. Previous content is
  // dropped, so callers may reuse their vectors.
  quantities.clear();
  unitNodeIDs.clear();
  std::vector<std::string> roles;
  this->GetNodeReferenceRoles(roles);
  for (const std::string& role : roles)
  {
    if (role.compare(0, strlen(UnitRolePrefix), UnitRolePrefix) == 0)
    {
      // Cuts the prefix off again, so "unit/length" is reported as "length".
      quantities.push_back(role.substr(strlen(UnitRolePrefix)));
      unitNodeIDs.push_back(this->GetNodeReferenceID(role.c_str()));
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::GetUnitNodes(std::vector<vtkKSDLNode*>& units)
{
  units.clear();
  std::vector<std::string> roles;
  this->GetNodeReferenceRoles(roles);
  for (const std::string& role : roles)
  {
    if (role.compare(0, strlen(UnitRolePrefix), UnitRolePrefix) == 0)
    {
      vtkKSDLNode* unit = this->GetNodeReference(role.c_str());
      // A role may hold an ID whose node cannot be resolved. Such roles are skipped, so this list
      // can be shorter than the one from GetUnitNodeIDs and its positions must not be matched with
      // it.
      if (unit)
      {
        units.push_back(unit);
      }
    }
  }
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode* vtkKSDLSelectionNode::GetUnitNode(const char* quantity)
{
  const char* unitID = this->GetUnitNodeID(quantity);
  // The ID is resolved in the scene on each call. The result is null when the quantity has no
  // reference, the node is in no scene, the ID is not found, or the node found is not a unit node.
  return (unitID && this->GetScene()) ? vtkKSDLUnitNode::SafeDownCast(this->GetScene()->GetNodeByID(unitID)) : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode* vtkKSDLSelectionNode::GetUnitNodeInScene(vtkKSDLScene* scene, const char* quantity)
{
  vtkKSDLSelectionNode* selection = GetSelectionNodeInScene(scene);
  return selection ? selection->GetUnitNode(quantity) : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLSelectionNode* vtkKSDLSelectionNode::GetSelectionNodeInScene(vtkKSDLScene* scene)
{
  return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(caller);
  // The ID is tested for null because it is compared with std::string values below, which requires
  // a valid C string.
  if (event != vtkCommand::ModifiedEvent || !node || !node->GetID() || !node->IsA("vtkKSDLUnitNode"))
  {
    return;
  }
  std::vector<std::string> quantities;
  std::vector<std::string> unitNodeIDs;
  this->GetUnitNodeIDs(quantities, unitNodeIDs);
  // Only a unit node that is assigned to a quantity is reported. The search stops at the first
  // match, so a node that serves two quantities raises one event per modification.
  if (std::find(unitNodeIDs.begin(), unitNodeIDs.end(), node->GetID()) != unitNodeIDs.end())
  {
    this->InvokeCustomModifiedEvent(UnitModifiedEvent, node);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  if (!this->ActivePlaceNodeClassName.empty())
  {
    WriteXMLAttribute(of, "activePlaceNodeClassName", this->ActivePlaceNodeClassName);
  }
  if (!this->PlaceNodeClasses.empty())
  {
    std::string list;
    for (size_t i = 0; i < this->PlaceNodeClasses.size(); ++i)
    {
      const PlaceNodeClass& entry = this->PlaceNodeClasses[i];
      // Entries are joined by ";" and their three fields by ",", for example "A,r,i;B,," where B
      // has neither resource nor icon. Each field is encoded on its own because ReadXMLAttributes
      // splits on these characters before it decodes, so an encoded field must contain neither of
      // them.
      list += (i ? ";" : "") + EncodeListItem(entry.ClassName) + "," + EncodeListItem(entry.Resource) + "," +
              EncodeListItem(entry.IconName);
    }
    WriteXMLAttribute(of, "placeNodeClasses", list);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "activePlaceNodeClassName"))
    {
      this->SetActivePlaceNodeClassName(a[1]);
    }
    else if (!strcmp(a[0], "placeNodeClasses"))
    {
      // The attribute replaces the list instead of adding to it, so classes registered earlier do
      // not survive when it is present.
      this->PlaceNodeClasses.clear();
      std::stringstream ss(a[1]);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        std::stringstream fields(item);
        std::string className, resource, iconName;
        // A failed getline leaves these fresh strings empty, so an item with fewer than three
        // fields still gives an entry with empty resource or icon.
        std::getline(fields, className, ',');
        std::getline(fields, resource, ',');
        std::getline(fields, iconName, ',');
        // Decoding follows splitting, the reverse of WriteXML. The decoded temporaries live until
        // the call ends, which keeps the c_str() pointers valid. Items with an empty class name
        // are dropped by the callee, and a repeated class keeps the values read last.
        this->AddNewPlaceNodeClassNameToList(DecodeListItem(className).c_str(), DecodeListItem(resource).c_str(),
          DecodeListItem(iconName).c_str());
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSelectionNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSelectionNode* node = vtkKSDLSelectionNode::SafeDownCast(anode);
  // This return comes before StartModify, so no path leaves the function without the matching
  // EndModify.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetActivePlaceNodeClassName(node->GetActivePlaceNodeClassName());
  // The placement flag is copied between nodes, although WriteXML does not store it.
  this->SetActivePlaceNodePlacementValid(node->ActivePlaceNodePlacementValid);
  // Sizes are compared first so that the loop can index both lists with the same i. Order counts:
  // the same classes in another order are a different list and are copied.
  bool same = this->PlaceNodeClasses.size() == node->PlaceNodeClasses.size();
  for (size_t i = 0; same && i < this->PlaceNodeClasses.size(); ++i)
  {
    same = this->PlaceNodeClasses[i].ClassName == node->PlaceNodeClasses[i].ClassName &&
           this->PlaceNodeClasses[i].Resource == node->PlaceNodeClasses[i].Resource &&
           this->PlaceNodeClasses[i].IconName == node->PlaceNodeClasses[i].IconName;
  }
  if (!same)
  {
    this->PlaceNodeClasses = node->PlaceNodeClasses;
    this->Modified();
    this->InvokeCustomModifiedEvent(PlaceNodeClassNameListModifiedEvent, nullptr);
  }
  this->EndModify(wasModifying);
}
