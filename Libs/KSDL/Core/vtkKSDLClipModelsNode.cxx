/*
 * Keeps the settings that say how models are clipped: a clip type, three slice states, a method,
 * and a list of further clipping nodes with a state each. That list lives in two places: the node
 * references hold which IDs take part and in what order, while ClippingNodeStates maps an ID to
 * its state. Adding and removing update both, and SetClippingNodeState refuses an ID that is not
 * referenced. An ID without a map entry reads as ClipOff. In XML the states form a plain list
 * matched to the references by position, so the references have to be read first.
 */
#include "vtkKSDLClipModelsNode.h"

#include <vtkObjectFactory.h>

#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLClipModelsNode);

namespace
{
// Indexed by ClippingMethodType, so the order must follow that enum: entry 1 is WholeCells.
// WriteXML stores these names, so a renamed entry no longer matches files saved with the old name.
const char* const MethodNames[] = { "Straight", "WholeCells", "WholeCellsWithBoundary" };
}

//----------------------------------------------------------------------------
vtkKSDLClipModelsNode::vtkKSDLClipModelsNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLClipModelsNode::~vtkKSDLClipModelsNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLClipModelsNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ClipType: " << this->ClipType << "\n";
  os << indent << "RedSliceClipState: " << this->RedSliceClipState << "\n";
  os << indent << "YellowSliceClipState: " << this->YellowSliceClipState << "\n";
  os << indent << "GreenSliceClipState: " << this->GreenSliceClipState << "\n";
  os << indent << "ClippingMethod: " << GetClippingMethodAsString(this->ClippingMethod) << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLClipModelsNode::GetClippingMethodAsString(int method)
{
  // The bound 3 is the length of MethodNames and is repeated in GetClippingMethodFromString; a
  // further method needs both changed.
  return (method >= 0 && method < 3) ? MethodNames[method] : "";
}

// The match is exact and case-sensitive. Null or an unknown name gives -1, which a caller must
// test for, because the clamp in SetClippingMethod would turn it into Straight.
int vtkKSDLClipModelsNode::GetClippingMethodFromString(const char* name)
{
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
vtkKSDLNode* vtkKSDLClipModelsNode::AddAndObserveClippingNodeID(const char* nodeID, int state)
{
  if (!nodeID || !*nodeID)
  {
    return nullptr;
  }
  int wasModifying = this->StartModify();
  vtkKSDLNode* node = nullptr;
  // An ID already in the list is not referenced twice; only its state is updated. Adding it again
  // without a state argument therefore sets it back to ClipPositiveSpace.
  if (!this->HasClippingNodeID(nodeID))
  {
    node = this->AddAndObserveNodeReferenceID(GetClippingNodeReferenceRole(), nodeID);
  }
  else
  {
    node = this->Scene ? this->LookUpNode(nodeID) : nullptr;
  }
  // Has to follow the reference step, since SetClippingNodeState rejects an ID that is not yet a
  // clipping node.
  this->SetClippingNodeState(nodeID, state);
  this->EndModify(wasModifying);
  return node;
}

void vtkKSDLClipModelsNode::RemoveClippingNodeID(const char* nodeID)
{
  if (!nodeID || !this->HasClippingNodeID(nodeID))
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->RemoveNodeReferenceIDsTo(nodeID, GetClippingNodeReferenceRole());
  // The state goes with the reference; a leftover entry would come back into force if the same ID
  // were referenced again by other means.
  this->ClippingNodeStates.erase(nodeID);
  this->Modified();
  this->EndModify(wasModifying);
}

void vtkKSDLClipModelsNode::RemoveAllClippingNodeIDs()
{
  // An empty list returns before Modified, so clearing twice reports one change.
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

bool vtkKSDLClipModelsNode::HasClippingNodeID(const char* nodeID) const
{
  return nodeID && this->HasNodeReferenceID(GetClippingNodeReferenceRole(), nodeID);
}

int vtkKSDLClipModelsNode::GetNthClippingNodeState(int n) const
{
  return this->GetClippingNodeState(this->GetNthClippingNodeID(n));
}

void vtkKSDLClipModelsNode::SetNthClippingNodeState(int n, int state)
{
  const char* id = this->GetNthClippingNodeID(n);
  if (!id)
  {
    vtkErrorMacro("SetNthClippingNodeState: no clipping node " << n);
    return;
  }
  this->SetClippingNodeState(id, state);
}

int vtkKSDLClipModelsNode::GetClippingNodeState(const char* nodeID) const
{
  if (!nodeID)
  {
    return ClipOff;
  }
  auto it = this->ClippingNodeStates.find(nodeID);
  return it == this->ClippingNodeStates.end() ? ClipOff : it->second;
}

void vtkKSDLClipModelsNode::SetClippingNodeState(const char* nodeID, int state)
{
  if (!nodeID || !this->HasClippingNodeID(nodeID))
  {
    vtkErrorMacro("SetClippingNodeState: " << (nodeID ? nodeID : "(null)") << " is not a clipping node");
    return;
  }
  // Clamps to the ClippingStates range 0 to 2: a state of 7 becomes 2 (ClipNegativeSpace) and -3
  // becomes 0 (ClipOff).
  state = std::max<int>(ClipOff, std::min<int>(state, ClipNegativeSpace));
  auto it = this->ClippingNodeStates.find(nodeID);
  // Only a stored, equal state counts as unchanged. Setting ClipOff on an ID with no entry yet
  // still stores it and calls Modified, although the getter already returned ClipOff.
  if (it != this->ClippingNodeStates.end() && it->second == state)
  {
    return;
  }
  this->ClippingNodeStates[nodeID] = state;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLClipModelsNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "clipType", std::to_string(this->ClipType));
  WriteXMLAttribute(of, "redSliceClipState", std::to_string(this->RedSliceClipState));
  WriteXMLAttribute(of, "yellowSliceClipState", std::to_string(this->YellowSliceClipState));
  WriteXMLAttribute(of, "greenSliceClipState", std::to_string(this->GreenSliceClipState));
  WriteXMLAttribute(of, "clippingMethod", GetClippingMethodAsString(this->ClippingMethod));
  // States in reference order: "state;state;...".
  std::vector<int> states;
  // Writes one number per reference, with ClipOff for an ID that has no entry, so positions stay
  // aligned. With references A and B and a state of 2 for B alone, the list is 0, 2.
  for (int i = 0; i < this->GetNumberOfClippingNodes(); ++i)
  {
    states.push_back(this->GetNthClippingNodeState(i));
  }
  WriteXMLAttribute(of, "clippingNodeStates", IntsToString(states));
}

//----------------------------------------------------------------------------
void vtkKSDLClipModelsNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "clipType"))
    {
      this->SetClipType(atoi(a[1]));
    }
    else if (!strcmp(a[0], "redSliceClipState"))
    {
      this->SetRedSliceClipState(atoi(a[1]));
    }
    else if (!strcmp(a[0], "yellowSliceClipState"))
    {
      this->SetYellowSliceClipState(atoi(a[1]));
    }
    else if (!strcmp(a[0], "greenSliceClipState"))
    {
      this->SetGreenSliceClipState(atoi(a[1]));
    }
    else if (!strcmp(a[0], "clippingMethod"))
    {
      int method = GetClippingMethodFromString(a[1]);
      // An unknown name leaves the current method as it is.
      if (method >= 0)
      {
        this->SetClippingMethod(method);
      }
    }
    else if (!strcmp(a[0], "clippingNodeStates"))
    {
      // The references are read by the base class first.
      std::string text = a[1];
      for (char& c : text)
      {
        if (c == ',' || c == ';')
        {
          c = ' ';
        }
      }
      std::istringstream values(text);
      int state = 0;
      // Stops at the first text that is not an integer, or when the references run out. With
      // references A and B, "1;2;1" becomes "1 2 1", giving A=1 and B=2 and dropping the last
      // value.
      for (int i = 0; values >> state; ++i)
      {
        const char* id = this->GetNthClippingNodeID(i);
        if (!id)
        {
          break;
        }
        // Writes to the map without SetClippingNodeState, so the clamp is repeated here for values
        // from the file.
        this->ClippingNodeStates[id] = std::max<int>(ClipOff, std::min<int>(state, ClipNegativeSpace));
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLClipModelsNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLClipModelsNode* node = vtkKSDLClipModelsNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetClipType(node->ClipType);
  this->SetRedSliceClipState(node->RedSliceClipState);
  this->SetYellowSliceClipState(node->YellowSliceClipState);
  this->SetGreenSliceClipState(node->GreenSliceClipState);
  this->SetClippingMethod(node->ClippingMethod);
  // Replaces the whole map instead of merging, so entries held before the copy are gone.
  this->ClippingNodeStates = node->ClippingNodeStates;
  this->EndModify(wasModifying);
}
