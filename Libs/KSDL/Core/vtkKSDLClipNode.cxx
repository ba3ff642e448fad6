/*
 * Holds a clip type, a clipping method and a list of clipping nodes with a state each, for the
 * display nodes that refer to it. Membership and order come from the node references, and the
 * state from a map keyed by node ID, so the methods that change the list keep the two in step. The
 * by-index accessors turn the index into an ID and go through the by-ID ones, where missing
 * entries, clamping and change reporting are handled. Saving flattens the states into reference
 * order, and loading pairs them up again by index.
 */
#include "vtkKSDLClipNode.h"

#include <vtkObjectFactory.h>

#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLClipNode);

namespace
{
// The position in this array is the ClippingMethodType value, and the text is what goes into XML;
// reordering the entries would change what a saved name means.
const char* const MethodNames[] = { "Straight", "WholeCells", "WholeCellsWithBoundary" };
}

//----------------------------------------------------------------------------
vtkKSDLClipNode::vtkKSDLClipNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLClipNode::~vtkKSDLClipNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLClipNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ClipType: " << this->ClipType << "\n";
  os << indent << "ClippingMethod: " << GetClippingMethodAsString(this->ClippingMethod) << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLClipNode::GetClippingMethodAsString(int method)
{
  return (method >= 0 && method < 3) ? MethodNames[method] : "";
}

int vtkKSDLClipNode::GetClippingMethodFromString(const char* name)
{
  // A null name skips the loop and falls through to -1, the same result as a name that is not
  // found.
  for (int i = 0; name && i < 3; ++i)
  {
    if (!strcmp(name, MethodNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLClipNode::AddAndObserveClippingNodeID(const char* nodeID, int state)
{
  if (!nodeID || !*nodeID)
  {
    return nullptr;
  }
  // The bracket covers both the new reference and its state. The returned value is handed back to
  // EndModify so that a bracket opened by the caller is respected.
  int wasModifying = this->StartModify();
  vtkKSDLNode* node = nullptr;
  if (!this->HasClippingNodeID(nodeID))
  {
    node = this->AddAndObserveNodeReferenceID(GetClippingNodeReferenceRole(), nodeID);
  }
  else
  {
    // Without a scene there is nothing to look the ID up in, so the result is null even though the
    // state is still set below.
    node = this->Scene ? this->LookUpNode(nodeID) : nullptr;
  }
  this->SetClippingNodeState(nodeID, state);
  this->EndModify(wasModifying);
  return node;
}

void vtkKSDLClipNode::RemoveClippingNodeID(const char* nodeID)
{
  if (!nodeID || !this->HasClippingNodeID(nodeID))
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->RemoveNodeReferenceIDsTo(nodeID, GetClippingNodeReferenceRole());
  this->ClippingNodeStates.erase(nodeID);
  // Erasing from the map reports nothing by itself, so the change is announced here.
  this->Modified();
  this->EndModify(wasModifying);
}

void vtkKSDLClipNode::RemoveAllClippingNodeIDs()
{
  if (this->GetNumberOfClippingNodes() == 0)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->RemoveNodeReferenceIDs(GetClippingNodeReferenceRole());
  this->ClippingNodeStates.clear();
  this->Modified();
  this->EndModify(wasModifying);
}

bool vtkKSDLClipNode::HasClippingNodeID(const char* nodeID) const
{
  return nodeID && this->HasNodeReferenceID(GetClippingNodeReferenceRole(), nodeID);
}

int vtkKSDLClipNode::GetNthClippingNodeState(int n) const
{
  // An index without a node gives a null ID, which reads as ClipOff; SetNthClippingNodeState logs
  // an error in that case instead.
  return this->GetClippingNodeState(this->GetNthClippingNodeID(n));
}

void vtkKSDLClipNode::SetNthClippingNodeState(int n, int state)
{
  const char* id = this->GetNthClippingNodeID(n);
  if (!id)
  {
    vtkErrorMacro("SetNthClippingNodeState: no clipping node " << n);
    return;
  }
  this->SetClippingNodeState(id, state);
}

int vtkKSDLClipNode::GetClippingNodeState(const char* nodeID) const
{
  if (!nodeID)
  {
    return ClipOff;
  }
  // Uses find, not operator[], so that reading a state never adds an entry to the map.
  auto it = this->ClippingNodeStates.find(nodeID);
  return it == this->ClippingNodeStates.end() ? ClipOff : it->second;
}

void vtkKSDLClipNode::SetClippingNodeState(const char* nodeID, int state)
{
  // The overload that takes a node passes its GetID() here, so a node that has no ID ends in this
  // error too.
  if (!nodeID || !this->HasClippingNodeID(nodeID))
  {
    vtkErrorMacro("SetClippingNodeState: " << (nodeID ? nodeID : "(null)") << " is not a clipping node");
    return;
  }
  state = std::max<int>(ClipOff, std::min<int>(state, ClipNegativeSpace));
  auto it = this->ClippingNodeStates.find(nodeID);
  if (it != this->ClippingNodeStates.end() && it->second == state)
  {
    // Returning before Modified keeps a repeated call with the same state from triggering
    // observers.
    return;
  }
  this->ClippingNodeStates[nodeID] = state;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLClipNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Stored as a number whose meaning belongs to this class: here 0 is ClipIntersection and 1 is
  // ClipUnion, the reverse of vtkKSDLClipModelsNode, so the values cannot be passed between the
  // two unconverted.
  WriteXMLAttribute(of, "clipType", std::to_string(this->ClipType));
  WriteXMLAttribute(of, "clippingMethod", GetClippingMethodAsString(this->ClippingMethod));
  // States in reference order: "state;state;...".
  std::vector<int> states;
  for (int i = 0; i < this->GetNumberOfClippingNodes(); ++i)
  {
    states.push_back(this->GetNthClippingNodeState(i));
  }
  WriteXMLAttribute(of, "clippingNodeStates", IntsToString(states));
}

//----------------------------------------------------------------------------
void vtkKSDLClipNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name and value pairs ending in null. Testing a[1] as well stops the loop at
  // a name without a value.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "clipType"))
    {
      // atoi gives 0 for text that is not a number, which selects ClipIntersection; larger numbers
      // are clamped, so "5" becomes ClipUnion.
      this->SetClipType(atoi(a[1]));
    }
    else if (!strcmp(a[0], "clippingMethod"))
    {
      int method = GetClippingMethodFromString(a[1]);
      if (method >= 0)
      {
        this->SetClippingMethod(method);
      }
    }
    else if (!strcmp(a[0], "clippingNodeStates"))
    {
      // The references are read by the base class first.
      std::string text = a[1];
      // Turns separators into blanks so that stream extraction can split the list; commas,
      // semicolons and spaces are all accepted.
      for (char& c : text)
      {
        if (c == ',' || c == ';')
        {
          c = ' ';
        }
      }
      std::istringstream values(text);
      int state = 0;
      for (int i = 0; values >> state; ++i)
      {
        const char* id = this->GetNthClippingNodeID(i);
        if (!id)
        {
          // Surplus states have no reference to belong to and are ignored.
          break;
        }
        this->ClippingNodeStates[id] = std::max<int>(ClipOff, std::min<int>(state, ClipNegativeSpace));
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLClipNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLClipNode* node = vtkKSDLClipNode::SafeDownCast(anode);
  // For a node of another class, only the base class content has been copied by this point.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetClipType(node->ClipType);
  this->SetClippingMethod(node->ClippingMethod);
  this->ClippingNodeStates = node->ClippingNodeStates;
  this->EndModify(wasModifying);
}
