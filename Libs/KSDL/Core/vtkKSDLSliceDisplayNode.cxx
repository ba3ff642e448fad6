/*
 * Stores how the lines of intersecting slices are shown and which interactions with them are
 * enabled. Each interaction has its own boolean, and a pair of methods reaches these through a
 * mode number, so callers can treat them alike. The XML methods and CopyContent carry the same
 * seven settings, and reading and copying use the setters inside a StartModify and EndModify
 * bracket. A new setting has to be added in all three places to survive saving and copying.
 */
#include "vtkKSDLSliceDisplayNode.h"

#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLSliceDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLSliceDisplayNode::vtkKSDLSliceDisplayNode() = default;
vtkKSDLSliceDisplayNode::~vtkKSDLSliceDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSliceDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // Only these three settings are printed; the translation and rotation switches and the two mode
  // numbers can be seen in the XML.
  os << indent << "IntersectingSlicesVisibility: " << this->IntersectingSlicesVisibility << "\n";
  os << indent << "IntersectingSlicesInteractive: " << this->IntersectingSlicesInteractive << "\n";
  os << indent << "IntersectingThickSlabInteractive: " << this->IntersectingThickSlabInteractive << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLSliceDisplayNode::GetIntersectingSlicesInteractiveModeEnabled(int mode) const
{
  // Reports the switch of the one mode asked for. IntersectingSlicesInteractive is not consulted,
  // so ModeRotation can be reported as enabled while that setting is off; a caller that depends on
  // both has to ask for both.
  switch (mode)
  {
    case ModeTranslation: return this->IntersectingSlicesTranslationEnabled;
    case ModeRotation: return this->IntersectingSlicesRotationEnabled;
    case ModeThickSlab: return this->IntersectingThickSlabInteractive;
    // An unknown mode counts as disabled and raises no error, unlike in the setter below.
    default: return false;
  }
}

void vtkKSDLSliceDisplayNode::SetIntersectingSlicesInteractiveModeEnabled(int mode, bool enabled)
{
  // Forwards to the setter of the mode's own switch, so changing a mode here and calling that
  // setter directly have the same effect. A new mode needs a case both here and in the getter, or
  // it reads as disabled and cannot be set.
  switch (mode)
  {
    case ModeTranslation: this->SetIntersectingSlicesTranslationEnabled(enabled); break;
    case ModeRotation: this->SetIntersectingSlicesRotationEnabled(enabled); break;
    case ModeThickSlab: this->SetIntersectingThickSlabInteractive(enabled); break;
    // Reports the number and changes nothing.
    default: vtkErrorMacro("SetIntersectingSlicesInteractiveModeEnabled: unknown mode " << mode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Each name has to be spelled exactly as in ReadXMLAttributes, which ignores names it does not
  // know without a message.
  WriteXMLAttribute(of, "intersectingSlicesVisibility", BoolToString(this->IntersectingSlicesVisibility));
  WriteXMLAttribute(of, "intersectingSlicesInteractive", BoolToString(this->IntersectingSlicesInteractive));
  WriteXMLAttribute(of, "intersectingSlicesTranslationEnabled",
    BoolToString(this->IntersectingSlicesTranslationEnabled));
  WriteXMLAttribute(of, "intersectingSlicesRotationEnabled", BoolToString(this->IntersectingSlicesRotationEnabled));
  WriteXMLAttribute(of, "intersectingThickSlabInteractive", BoolToString(this->IntersectingThickSlabInteractive));
  // Both modes are stored as plain numbers and not as names, so renumbering their values would
  // change the meaning of scenes already saved.
  WriteXMLAttribute(of, "intersectingSlicesIntersectionMode", std::to_string(this->IntersectingSlicesIntersectionMode));
  WriteXMLAttribute(of, "intersectingSlicesLineThicknessMode",
    std::to_string(this->IntersectingSlicesLineThicknessMode));
}

void vtkKSDLSliceDisplayNode::ReadXMLAttributes(const char** atts)
{
  // Holds back the modified events of the setters below until EndModify, so observers do not see a
  // half-read node. The value returned here has to go back to EndModify, which lets brackets nest.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Names and values alternate up to a closing null, and a null list is skipped by the first test.
  // Settings without an attribute keep their current value.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "intersectingSlicesVisibility"))
    {
      this->SetIntersectingSlicesVisibility(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "intersectingSlicesInteractive"))
    {
      this->SetIntersectingSlicesInteractive(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "intersectingSlicesTranslationEnabled"))
    {
      this->SetIntersectingSlicesTranslationEnabled(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "intersectingSlicesRotationEnabled"))
    {
      this->SetIntersectingSlicesRotationEnabled(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "intersectingThickSlabInteractive"))
    {
      this->SetIntersectingThickSlabInteractive(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "intersectingSlicesIntersectionMode"))
    {
      // The text is parsed with atoi, so text that does not start with a number selects mode 0.
      this->SetIntersectingSlicesIntersectionMode(atoi(a[1]));
    }
    else if (!strcmp(a[0], "intersectingSlicesLineThicknessMode"))
    {
      this->SetIntersectingSlicesLineThicknessMode(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLSliceDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSliceDisplayNode* node = vtkKSDLSliceDisplayNode::SafeDownCast(anode);
  // A source that is null or of another class ends the copy here, before its fields are touched.
  if (!node)
  {
    return;
  }
  // The bracket opens only after the early return above, so each StartModify has its EndModify.
  int wasModifying = this->StartModify();
  this->SetIntersectingSlicesVisibility(node->IntersectingSlicesVisibility);
  this->SetIntersectingSlicesInteractive(node->IntersectingSlicesInteractive);
  this->SetIntersectingSlicesTranslationEnabled(node->IntersectingSlicesTranslationEnabled);
  this->SetIntersectingSlicesRotationEnabled(node->IntersectingSlicesRotationEnabled);
  this->SetIntersectingThickSlabInteractive(node->IntersectingThickSlabInteractive);
  this->SetIntersectingSlicesIntersectionMode(node->IntersectingSlicesIntersectionMode);
  this->SetIntersectingSlicesLineThicknessMode(node->IntersectingSlicesLineThicknessMode);
  this->EndModify(wasModifying);
}
