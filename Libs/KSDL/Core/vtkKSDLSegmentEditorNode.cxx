/*
 * Keeps the state of a segment editor as plain members plus two node references, and carries that
 * state through scene files and node copies. Reading and copying both go through the setters, so
 * the clamping of the two modes and the duplication of the strings apply whichever way a value
 * arrives. The segmentation and the source volume are not held as pointers: they are stored as IDs
 * under a role name and looked up at each call. An unset string is null in memory and empty in the
 * file, and the writer and the reader convert between the two.
 */
#include "vtkKSDLSegmentEditorNode.h"

#include "vtkKSDLSegmentationNode.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLSegmentEditorNode);

//----------------------------------------------------------------------------
vtkKSDLSegmentEditorNode::vtkKSDLSegmentEditorNode()
{
  // An inherited member, so it is set here; the node's own defaults are initializers in the class
  // declaration.
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLSegmentEditorNode::~vtkKSDLSegmentEditorNode()
{
  // The string setters own heap copies; passing null frees them, and without these calls they
  // would leak.
  this->SetSelectedSegmentID(nullptr);
  this->SetActiveEffectName(nullptr);
  this->SetMaskSegmentID(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  // Streaming a null char pointer is undefined behaviour, so an unset string is printed as empty.
  os << indent << "SelectedSegmentID: " << (this->SelectedSegmentID ? this->SelectedSegmentID : "") << "\n";
  os << indent << "ActiveEffectName: " << (this->ActiveEffectName ? this->ActiveEffectName : "") << "\n";
  os << indent << "MaskMode: " << this->MaskMode << "\n";
  os << indent << "MaskSegmentID: " << (this->MaskSegmentID ? this->MaskSegmentID : "") << "\n";
  os << indent << "SourceVolumeIntensityMask: " << this->SourceVolumeIntensityMask << "\n";
  os << indent << "SourceVolumeIntensityMaskRange: " << this->SourceVolumeIntensityMaskRange[0] << " "
     << this->SourceVolumeIntensityMaskRange[1] << "\n";
  os << indent << "OverwriteMode: " << this->OverwriteMode << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "selectedSegmentID", this->SelectedSegmentID ? this->SelectedSegmentID : "");
  WriteXMLAttribute(of, "activeEffectName", this->ActiveEffectName ? this->ActiveEffectName : "");
  // Both modes are saved as numbers, not names, so the enum values are part of the file format:
  // reordering them would change the meaning of saved scenes.
  WriteXMLAttribute(of, "maskMode", std::to_string(this->MaskMode));
  WriteXMLAttribute(of, "maskSegmentID", this->MaskSegmentID ? this->MaskSegmentID : "");
  WriteXMLAttribute(of, "sourceVolumeIntensityMask", BoolToString(this->SourceVolumeIntensityMask));
  WriteXMLAttribute(of, "sourceVolumeIntensityMaskRange", DoublesToString(this->SourceVolumeIntensityMaskRange, 2));
  WriteXMLAttribute(of, "overwriteMode", std::to_string(this->OverwriteMode));
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::ReadXMLAttributes(const char** atts)
{
  // The value returned here goes back to EndModify, which lets this pair nest inside the one
  // ParseSceneXML already holds around the call.
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name, value pairs closed by null; a null array or a missing value also ends
  // the loop. Names not matched below are passed over.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "selectedSegmentID"))
    {
      // Turns the empty text written for an unset string back into null.
      this->SetSelectedSegmentID(*a[1] ? a[1] : nullptr);
    }
    else if (!strcmp(a[0], "activeEffectName"))
    {
      this->SetActiveEffectName(*a[1] ? a[1] : nullptr);
    }
    else if (!strcmp(a[0], "maskMode"))
    {
      // atoi gives 0 for text that is not a number, which is PaintAllowedEverywhere; the setter
      // clamps the rest, so "9" becomes 5, PaintAllowedInsideSingleSegment.
      this->SetMaskMode(atoi(a[1]));
    }
    else if (!strcmp(a[0], "maskSegmentID"))
    {
      this->SetMaskSegmentID(*a[1] ? a[1] : nullptr);
    }
    else if (!strcmp(a[0], "sourceVolumeIntensityMask"))
    {
      this->SetSourceVolumeIntensityMask(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "sourceVolumeIntensityMaskRange"))
    {
      double range[2] = { 0.0, 0.0 };
      // Parsed into a local first, so that a value without two numbers leaves the current range as
      // it is.
      if (StringToDoubles(a[1], range, 2) == 2)
      {
        this->SetSourceVolumeIntensityMaskRange(range);
      }
    }
    else if (!strcmp(a[0], "overwriteMode"))
    {
      this->SetOverwriteMode(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // Runs before the type check, so a source of another type still goes through the superclass copy
  // and only the members below are left alone.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSegmentEditorNode* node = vtkKSDLSegmentEditorNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  // The setter duplicates the text; sharing the pointer would make both destructors free it.
  // deepCopy makes no difference to these members.
  this->SetSelectedSegmentID(node->SelectedSegmentID);
  this->SetActiveEffectName(node->ActiveEffectName);
  this->SetMaskMode(node->MaskMode);
  this->SetMaskSegmentID(node->MaskSegmentID);
  this->SetSourceVolumeIntensityMask(node->SourceVolumeIntensityMask);
  this->SetSourceVolumeIntensityMaskRange(node->SourceVolumeIntensityMaskRange);
  this->SetOverwriteMode(node->OverwriteMode);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode* vtkKSDLSegmentEditorNode::GetSegmentationNode()
{
  // Null when the reference is unset or leads to a node of another type.
  return vtkKSDLSegmentationNode::SafeDownCast(this->GetNodeReference(SegmentationReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::SetAndObserveSegmentationNode(vtkKSDLSegmentationNode* node)
{
  // Only the ID is passed on, so a node whose ID is null has the same effect as passing null.
  this->SetNodeReferenceID(SegmentationReferenceRole(), node ? node->GetID() : nullptr);
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLSegmentEditorNode::GetSourceVolumeNode()
{
  return vtkKSDLVolumeNode::SafeDownCast(this->GetNodeReference(SourceVolumeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentEditorNode::SetAndObserveSourceVolumeNode(vtkKSDLVolumeNode* node)
{
  this->SetNodeReferenceID(SourceVolumeReferenceRole(), node ? node->GetID() : nullptr);
}

//----------------------------------------------------------------------------
const char* vtkKSDLSegmentEditorNode::ConvertOverwriteModeToString(int mode)
{
  switch (mode)
  {
    case OverwriteAllSegments: return "OverwriteAllSegments";
    case OverwriteVisibleSegments: return "OverwriteVisibleSegments";
    case OverwriteNone: return "OverwriteNone";
    // Empty rather than null, so the result can go straight to strcmp.
    default: return "";
  }
}

int vtkKSDLSegmentEditorNode::ConvertOverwriteModeFromString(const char* name)
{
  // Relies on the modes being consecutive from OverwriteAllSegments to OverwriteNone; a mode added
  // after the last one needs this bound moved. "OverwriteNone" fails at 0 and 1 and returns 2. A
  // null name never enters the loop, and the comparison is case-sensitive.
  for (int mode = OverwriteAllSegments; name && mode <= OverwriteNone; ++mode)
  {
    if (!strcmp(name, ConvertOverwriteModeToString(mode)))
    {
      return mode;
    }
  }
  return -1;
}
