/*
 * Stores a tool name and a continuous-update flag, carries them through scene files and copies,
 * and passes on events of observed nodes. Reading and copying go through the two setters, which
 * signal a modification only for a real change. The node holds data only and runs no tool itself;
 * observers react to its InputNodeModifiedEvent.
 */
#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLScene.h>

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLDynamicModelerNode);

//----------------------------------------------------------------------------
vtkKSDLDynamicModelerNode::vtkKSDLDynamicModelerNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDynamicModelerNode::~vtkKSDLDynamicModelerNode()
{
  delete[] this->ToolName;
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ToolName: " << (this->ToolName ? this->ToolName : "(none)") << "\n";
  os << indent << "ContinuousUpdate: " << (this->ContinuousUpdate ? "true" : "false") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::SetToolName(const char* name)
{
  // Covers the same pointer, both null, and equal text. Setting the present name again therefore
  // signals nothing to observers.
  if (this->ToolName == name || (this->ToolName && name && std::strcmp(this->ToolName, name) == 0))
  {
    return;
  }
  // The copy is made before the old buffer is freed, because name may point into it: with "Plane
  // cut" stored, passing GetToolName() + 6 correctly stores "cut". Null clears the name.
  char* copy = nullptr;
  if (name)
  {
    const size_t length = std::strlen(name);
    copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
  }
  delete[] this->ToolName;
  this->ToolName = copy;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::SetContinuousUpdate(bool continuousUpdate)
{
  if (this->ContinuousUpdate == continuousUpdate)
  {
    return;
  }
  this->ContinuousUpdate = continuousUpdate;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // No name means no attribute, so reading such an element leaves the name as it was.
  if (this->ToolName)
  {
    vtkKSDLNode::WriteXMLAttribute(of, "toolName", this->ToolName);
  }
  vtkKSDLNode::WriteXMLAttribute(of, "continuousUpdate", vtkKSDLNode::BoolToString(this->ContinuousUpdate));
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::ReadXMLAttributes(const char** atts)
{
  // Lives until the method returns, and so spans the base class call and both setters.
  KSDLNodeModifyBlocker blocker(this);
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name/value pairs ended by a null pointer; a null list is read as empty.
  for (const char** pair = atts; pair && pair[0] && pair[1]; pair += 2)
  {
    if (std::strcmp(pair[0], "toolName") == 0)
    {
      this->SetToolName(pair[1]);
    }
    else if (std::strcmp(pair[0], "continuousUpdate") == 0)
    {
      // Only the exact text "true" switches the flag on; "1" or "True" gives false.
      this->SetContinuousUpdate(std::strcmp(pair[1], "true") == 0);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::Copy(vtkKSDLNode* source)
{
  KSDLNodeModifyBlocker blocker(this);
  if (source)
  {
    this->Superclass::Copy(source);
  }
  vtkKSDLDynamicModelerNode* modelerNode =
    source && source->IsA("vtkKSDLDynamicModelerNode") ? static_cast<vtkKSDLDynamicModelerNode*>(source) : nullptr;
  // For a source of another node type the base state has already been copied by now; the tool name
  // and the flag keep their values.
  if (!modelerNode)
  {
    vtkErrorMacro("Copy failed: invalid source node");
    return;
  }
  // The setter duplicates the text, so the two nodes never share a buffer.
  this->SetToolName(modelerNode->GetToolName());
  this->SetContinuousUpdate(modelerNode->GetContinuousUpdate());
}

//----------------------------------------------------------------------------
void vtkKSDLDynamicModelerNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  if (!this->GetScene())
  {
    vtkErrorMacro("ProcessKSDLEvents: Invalid KSDL scene");
    return;
  }
  // Events from objects that are not nodes end here.
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(caller);
  if (!node)
  {
    return;
  }
  // Observers get the input node as call data; the original event id and its call data are not
  // passed on.
  this->InvokeEvent(InputNodeModifiedEvent, node);
}
