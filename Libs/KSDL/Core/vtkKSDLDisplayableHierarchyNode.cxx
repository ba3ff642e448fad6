/*
 * Stores no display node pointer of its own: the display node is set and looked up as a node
 * reference through the base class. That leaves only the expanded flag to be printed, saved, read
 * and copied here, and each of those methods runs the base class's version before it deals with
 * the flag.
 */
#include "vtkKSDLDisplayableHierarchyNode.h"
#include "vtkKSDLDisplayNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLDisplayableHierarchyNode);

//----------------------------------------------------------------------------
vtkKSDLDisplayableHierarchyNode::vtkKSDLDisplayableHierarchyNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDisplayableHierarchyNode::~vtkKSDLDisplayableHierarchyNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDisplayableHierarchyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Expanded: " << this->Expanded << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableHierarchyNode::SetAndObserveDisplayNodeID(const char* displayNodeID)
{
  this->SetAndObserveNodeReferenceID(GetDisplayNodeReferenceRole(), displayNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode* vtkKSDLDisplayableHierarchyNode::GetDisplayNode()
{
  // A node of another class under this role gives null, just as a missing one does, so callers
  // must check the result.
  return vtkKSDLDisplayNode::SafeDownCast(this->GetNodeReference(GetDisplayNodeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableHierarchyNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The flag is reduced to true or false, so an Expanded of 2 is written the same way as 1.
  WriteXMLAttribute(of, "expanded", BoolToString(this->Expanded != 0));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableHierarchyNode::ReadXMLAttributes(const char** atts)
{
  // Must be paired with the EndModify below on every path, so the loop has no early return.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with a null; a null list, or a name without a
  // value, also stops the loop.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "expanded"))
    {
      this->SetExpanded(StringToBool(a[1]) ? 1 : 0);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableHierarchyNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDisplayableHierarchyNode* node = vtkKSDLDisplayableHierarchyNode::SafeDownCast(anode);
  if (node)
  {
    // The setter raises the modified event only when the value differs.
    this->SetExpanded(node->Expanded);
  }
}
