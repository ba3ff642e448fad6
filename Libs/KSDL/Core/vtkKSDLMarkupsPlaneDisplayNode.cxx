/*
 * Adds two settings of the normal arrow, its visibility and its opacity, to the markups display
 * properties. Printing, writing, reading and copying each let the superclass handle its share
 * first and then treat the two values. Reading and copying go through the setters, so the opacity
 * limits hold there too, and both run between StartModify and EndModify to group the changes.
 */
#include "vtkKSDLMarkupsPlaneDisplayNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsPlaneDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsPlaneDisplayNode::vtkKSDLMarkupsPlaneDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLMarkupsPlaneDisplayNode::~vtkKSDLMarkupsPlaneDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NormalVisibility: " << this->NormalVisibility << "\n";
  os << indent << "NormalOpacity: " << this->NormalOpacity << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The attribute names here must match those compared in ReadXMLAttributes, or a written value is
  // skipped on reading.
  WriteXMLAttribute(of, "normalVisibility", BoolToString(this->NormalVisibility));
  // DoublesToString takes an array, so the single opacity is passed by address with a count of 1.
  WriteXMLAttribute(of, "normalOpacity", DoublesToString(&this->NormalOpacity, 1));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name and value pairs ended by a null; a null list gives no pass at all.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v = 0.0;
    if (!strcmp(a[0], "normalVisibility"))
    {
      this->SetNormalVisibility(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "normalOpacity") && StringToDoubles(a[1], &v, 1) == 1)
    {
      // Reached when the text gave one number; otherwise the present opacity stays. A value of 1.5
      // is stored as 1.0.
      this->SetNormalOpacity(v);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsPlaneDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsPlaneDisplayNode* node = vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(anode);
  // For a node of another class the cast gives null and these two settings stay as they are.
  if (node)
  {
    this->SetNormalVisibility(node->NormalVisibility);
    this->SetNormalOpacity(node->NormalOpacity);
  }
  this->EndModify(wasModifying);
}
