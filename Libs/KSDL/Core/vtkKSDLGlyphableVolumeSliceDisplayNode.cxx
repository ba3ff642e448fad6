/*
 * Holds the display settings for glyphs on a slice, starting hidden, and carries the automatic
 * range switch and the colour mode through XML and node copies. Both are written as integers, and
 * reading and copying go through the setters inside one modify batch, so that a change of several
 * settings is reported together.
 */
#include "vtkKSDLGlyphableVolumeSliceDisplayNode.h"

#include <cstdlib>
#include <cstring>
#include <string>

//----------------------------------------------------------------------------
vtkKSDLGlyphableVolumeSliceDisplayNode::vtkKSDLGlyphableVolumeSliceDisplayNode()
{
  // Glyphs are shown on request only.
  this->Visibility = 0;
}

//----------------------------------------------------------------------------
vtkKSDLGlyphableVolumeSliceDisplayNode::~vtkKSDLGlyphableVolumeSliceDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLGlyphableVolumeSliceDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "AutoScalarRange: " << this->AutoScalarRange << "\n";
  os << indent << "ColorMode: " << this->ColorMode << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLGlyphableVolumeSliceDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "autoScalarRange", std::to_string(this->AutoScalarRange));
  WriteXMLAttribute(of, "colorMode", std::to_string(this->ColorMode));
}

//----------------------------------------------------------------------------
void vtkKSDLGlyphableVolumeSliceDisplayNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name and value pairs ended by a null; names not matched here are ignored.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "autoScalarRange"))
    {
      // Any nonzero number turns the switch on, and text that is not a number reads as 0, which is
      // off.
      this->SetAutoScalarRange(atoi(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "colorMode"))
    {
      // The setter clamps to the enum's range, so a stored 7 becomes 1 and -3 becomes 0.
      this->SetColorMode(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLGlyphableVolumeSliceDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  const int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  // A source of another kind fails the cast and hands over only what the base class copies.
  if (vtkKSDLGlyphableVolumeSliceDisplayNode* node = vtkKSDLGlyphableVolumeSliceDisplayNode::SafeDownCast(anode))
  {
    this->SetAutoScalarRange(node->AutoScalarRange);
    this->SetColorMode(node->ColorMode);
  }
  this->EndModify(wasModifying);
}
