/*
 * Gives the display of an ROI its own starting values and otherwise passes printing, XML and
 * copying straight to the markups display superclass.
 */
#include "vtkKSDLMarkupsROIDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsROIDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsROIDisplayNode::vtkKSDLMarkupsROIDisplayNode()
{
  // Both members belong to the superclass, so the values are assigned in the body, after its
  // constructor has run, and replace what it set.
  this->FillOpacity = 0.1;
  this->HandlesInteractive = true;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsROIDisplayNode::~vtkKSDLMarkupsROIDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROIDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROIDisplayNode::WriteXML(ostream& of, int indent)
{
  // The class has no properties of its own to write. One added later needs a line here, in
  // reading, in copying and in printing.
  this->Superclass::WriteXML(of, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROIDisplayNode::ReadXMLAttributes(const char** atts)
{
  this->Superclass::ReadXMLAttributes(atts);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsROIDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
}
