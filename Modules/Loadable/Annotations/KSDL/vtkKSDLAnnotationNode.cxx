/*
 * Carries an annotation's text and locked flag between XML attributes, memory and other nodes.
 * Reading and copying both go through the setters, which call Modified only on a real change, and
 * they do so between StartModify and EndModify to group the notifications. The attribute names in
 * WriteXML and ReadXMLAttributes must stay the same, or a value is lost when a scene is written
 * and read again.
 */
#include "vtkKSDLAnnotationNode.h"

#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationNode::vtkKSDLAnnotationNode() = default;

//----------------------------------------------------------------------------
vtkKSDLAnnotationNode::~vtkKSDLAnnotationNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "Locked: " << this->Locked << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::SetText(const std::string& text)
{
  if (text == this->Text)
  {
    return;
  }
  this->Text = text;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::SetLocked(int locked)
{
  // Any non-zero value becomes 1 before the comparison, so 5 set on a locked node is no change.
  locked = locked ? 1 : 0;
  if (locked == this->Locked)
  {
    return;
  }
  this->Locked = locked;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "textList", this->Text);
  WriteXMLAttribute(of, "locked", std::to_string(this->Locked));
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The array holds name and value pairs ended by a null; a null array or a name without a value
  // ends the loop too.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "textList"))
    {
      this->SetText(a[1]);
    }
    else if (!strcmp(a[0], "locked"))
    {
      // atoi gives 0 for text that is no number, which leaves the node unlocked.
      this->SetLocked(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  // A source of another class gives null here, and only the base class content is copied.
  vtkKSDLAnnotationNode* node = vtkKSDLAnnotationNode::SafeDownCast(anode);
  if (node)
  {
    this->SetText(node->Text);
    this->SetLocked(node->Locked);
  }
  this->EndModify(wasModifying);
}
