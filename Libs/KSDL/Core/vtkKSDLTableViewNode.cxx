/*
 * Stores which table a layout view shows, together with a flag telling whether the view follows
 * the application's table selection. The table is not held as a pointer: setter and getters all go
 * through one node reference, looked up by role, so the ID and the node come from the same place.
 * The flag is the single value saved to XML, read back and copied here, and each of those steps
 * runs the superclass part first.
 */
#include "vtkKSDLTableViewNode.h"

#include "vtkKSDLTableNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLTableViewNode);

//----------------------------------------------------------------------------
vtkKSDLTableViewNode::vtkKSDLTableViewNode()
{
  this->LayoutColor[0] = 0.7;
  this->LayoutColor[1] = 0.7;
  this->LayoutColor[2] = 0.7;
}

//----------------------------------------------------------------------------
vtkKSDLTableViewNode::~vtkKSDLTableViewNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLTableViewNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // The getter is not const, so the cast lets this const method call it; nothing is changed.
  const char* table = const_cast<vtkKSDLTableViewNode*>(this)->GetTableNodeID();
  os << indent << "TableNodeID: " << (table ? table : "(none)") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLTableViewNode::SetTableNodeID(const char* tableNodeID)
{
  const char* current = this->GetTableNodeID();
  // Null and empty both mean "no table" when none is set, so clearing an unset reference does
  // nothing. Setting the ID already held is skipped too, which avoids a needless reference update.
  if ((!current && (!tableNodeID || !*tableNodeID)) || (current && tableNodeID && !strcmp(current, tableNodeID)))
  {
    return;
  }
  this->SetNodeReferenceID(GetTableNodeReferenceRole(), tableNodeID);
}

//----------------------------------------------------------------------------
const char* vtkKSDLTableViewNode::GetTableNodeID()
{
  return this->GetNodeReferenceID(GetTableNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLTableNode* vtkKSDLTableViewNode::GetTableNode()
{
  return vtkKSDLTableNode::SafeDownCast(this->GetNodeReference(GetTableNodeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLTableViewNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "doPropagateTableSelection", BoolToString(this->DoPropagateTableSelection));
}

//----------------------------------------------------------------------------
void vtkKSDLTableViewNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes of the superclass and of this class until EndModify, which must get the
  // value returned here.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "doPropagateTableSelection"))
    {
      this->SetDoPropagateTableSelection(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTableViewNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTableViewNode* node = vtkKSDLTableViewNode::SafeDownCast(anode);
  // A source of another class still gives its superclass content; the flag is left as it is.
  if (!node)
  {
    return;
  }
  this->SetDoPropagateTableSelection(node->DoPropagateTableSelection);
}
