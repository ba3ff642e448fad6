/*
 * Stores how the layers of a slice view are blended and linked, and moves these settings to and
 * from XML and between nodes. The setters clamp or compare values, so reading and copying go
 * through them and are bracketed by StartModify and EndModify to raise one event. The volumes are
 * node references and not fields, so the methods here do not write or copy them themselves. The
 * interaction state is left out of both the XML and the copy.
 */
#include "vtkKSDLSliceCompositeNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLSliceCompositeNode);

namespace
{
// Indexed by CompositingModes, so the order has to follow that enum: index 0 is "Alpha" and index
// 3 is "Subtract". The names are also what scenes store, so renaming one makes saved values
// unreadable. A new mode needs an entry here, the limit of 4 raised in both functions below, and a
// wider clamp on SetCompositing.
const char* const CompositingNames[] = { "Alpha", "ReverseAlpha", "Add", "Subtract" };
}

//----------------------------------------------------------------------------
vtkKSDLSliceCompositeNode::vtkKSDLSliceCompositeNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLSliceCompositeNode::~vtkKSDLSliceCompositeNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSliceCompositeNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // The ID getters can return null, and a null character pointer must not be streamed, so a
  // missing volume prints as empty text.
  os << indent << "BackgroundVolumeID: " << (this->GetBackgroundVolumeID() ? this->GetBackgroundVolumeID() : "")
     << "\n";
  os << indent << "ForegroundVolumeID: " << (this->GetForegroundVolumeID() ? this->GetForegroundVolumeID() : "")
     << "\n";
  os << indent << "LabelVolumeID: " << (this->GetLabelVolumeID() ? this->GetLabelVolumeID() : "") << "\n";
  os << indent << "ForegroundOpacity: " << this->ForegroundOpacity << "\n";
  os << indent << "LabelOpacity: " << this->LabelOpacity << "\n";
  os << indent << "Compositing: " << GetCompositingAsString(this->Compositing) << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLSliceCompositeNode::GetCompositingAsString(int mode)
{
  // A mode outside 0 to 3 gives an empty string and never null.
  return (mode >= 0 && mode < 4) ? CompositingNames[mode] : "";
}

int vtkKSDLSliceCompositeNode::GetCompositingFromString(const char* name)
{
  // Testing name in the loop condition makes a null name fall straight through to -1. The
  // comparison is exact, so "alpha" is not found.
  for (int i = 0; name && i < 4; ++i)
  {
    if (!strcmp(name, CompositingNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceCompositeNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "foregroundOpacity", DoubleToString(this->ForegroundOpacity));
  WriteXMLAttribute(of, "labelOpacity", DoubleToString(this->LabelOpacity));
  WriteXMLAttribute(of, "compositing", GetCompositingAsString(this->Compositing));
  WriteXMLAttribute(of, "clipToBackgroundVolume", BoolToString(this->ClipToBackgroundVolume));
  // The two link settings are written as integers and read back with atoi, unlike the neighbouring
  // settings that use boolean text.
  WriteXMLAttribute(of, "linkedControl", std::to_string(this->LinkedControl));
  WriteXMLAttribute(of, "hotLinkedControl", std::to_string(this->HotLinkedControl));
  // An integer field stored as a boolean: any nonzero value is read back as 1.
  WriteXMLAttribute(of, "sliceIntersectionVisibility", BoolToString(this->SliceIntersectionVisibility != 0));
  WriteXMLAttribute(of, "doPropagateVolumeSelection", BoolToString(this->DoPropagateVolumeSelection));
}

//----------------------------------------------------------------------------
void vtkKSDLSliceCompositeNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with a null, hence the step of 2. An attribute
  // that is absent leaves its setting as it was.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "foregroundOpacity"))
    {
      // The setter clamps to 0-1, so "1.5" becomes 1; text that is no number is read by atof as 0.
      this->SetForegroundOpacity(atof(a[1]));
    }
    else if (!strcmp(a[0], "labelOpacity"))
    {
      this->SetLabelOpacity(atof(a[1]));
    }
    else if (!strcmp(a[0], "compositing"))
    {
      int mode = GetCompositingFromString(a[1]);
      // An unknown name is skipped. Passing its -1 on would be clamped to Alpha and replace the
      // current mode.
      if (mode >= 0)
      {
        this->SetCompositing(mode);
      }
    }
    else if (!strcmp(a[0], "clipToBackgroundVolume"))
    {
      this->SetClipToBackgroundVolume(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "linkedControl"))
    {
      this->SetLinkedControl(atoi(a[1]));
    }
    else if (!strcmp(a[0], "hotLinkedControl"))
    {
      this->SetHotLinkedControl(atoi(a[1]));
    }
    else if (!strcmp(a[0], "sliceIntersectionVisibility"))
    {
      this->SetSliceIntersectionVisibility(StringToBool(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "doPropagateVolumeSelection"))
    {
      this->SetDoPropagateVolumeSelection(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceCompositeNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSliceCompositeNode* node = vtkKSDLSliceCompositeNode::SafeDownCast(anode);
  // SafeDownCast gives null for a node of another class, which then contributes only what the
  // superclass copies.
  if (!node)
  {
    return;
  }
  // A setting added to this class has to be added here as well as in WriteXML and
  // ReadXMLAttributes, or copies and saved scenes lose it.
  int wasModifying = this->StartModify();
  this->SetForegroundOpacity(node->ForegroundOpacity);
  this->SetLabelOpacity(node->LabelOpacity);
  this->SetCompositing(node->Compositing);
  this->SetClipToBackgroundVolume(node->ClipToBackgroundVolume);
  this->SetLinkedControl(node->LinkedControl);
  this->SetHotLinkedControl(node->HotLinkedControl);
  this->SetSliceIntersectionVisibility(node->SliceIntersectionVisibility);
  this->SetDoPropagateVolumeSelection(node->DoPropagateVolumeSelection);
  this->EndModify(wasModifying);
}
