/*
 * Keeps the settings of one volume crop as a scene node and carries them through storage and
 * copying. Plain values live in members, while the volumes, the box and the alignment transform
 * are held as node references, each under a role name, by the base class. Reading from XML and
 * copying both go through the setters, so the range checks there also cover stored scenes and a
 * refused value leaves the current one in place. Both also group their changes between StartModify
 * and EndModify.
 */
#include "vtkKSDLCropVolumeParametersNode.h"

#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLCropVolumeParametersNode);

//----------------------------------------------------------------------------
vtkKSDLCropVolumeParametersNode::vtkKSDLCropVolumeParametersNode()
{
  // The crop settings themselves start from the initialisers in the class declaration.
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLCropVolumeParametersNode::~vtkKSDLCropVolumeParametersNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "VoxelBased: " << this->VoxelBased << "\n";
  os << indent << "InterpolationMode: " << this->InterpolationMode << "\n";
  os << indent << "IsotropicSpacing: " << this->IsotropicSpacing << "\n";
  os << indent << "SpacingScaling: " << this->SpacingScaling << "\n";
  os << indent << "FillValue: " << this->FillValue << "\n";
  os << indent << "FitROIMode: " << this->FitROIMode << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "voxelBased", BoolToString(this->VoxelBased));
  // Modes are stored as plain numbers, so the enumerator values are part of the stored form:
  // renumbering them would change what existing scenes mean.
  WriteXMLAttribute(of, "interpolationMode", std::to_string(this->InterpolationMode));
  WriteXMLAttribute(of, "isotropicSpacing", BoolToString(this->IsotropicSpacing));
  // DoublesToString is used for the doubles because std::to_string writes six decimals: a scale of
  // 0.0000001 would become 0.000000 and be refused when read back.
  WriteXMLAttribute(of, "spacingScaling", DoublesToString(&this->SpacingScaling, 1));
  WriteXMLAttribute(of, "fillValue", DoublesToString(&this->FillValue, 1));
  WriteXMLAttribute(of, "fitROIMode", std::to_string(this->FitROIMode));
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with a null name. The loop also stops at a name
  // without a value, and does nothing for a null list.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double value = 0.0;
    if (!strcmp(a[0], "voxelBased"))
    {
      this->SetVoxelBased(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "interpolationMode"))
    {
      // Text that is not a number reads as 0, which lies outside 1 to 4, so the setter refuses it
      // and the current mode stays.
      this->SetInterpolationMode(atoi(a[1]));
    }
    else if (!strcmp(a[0], "isotropicSpacing"))
    {
      this->SetIsotropicSpacing(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "spacingScaling") && StringToDoubles(a[1], &value, 1) == 1)
    {
      // Reached when the text gave one number. Otherwise the condition fails, no later name
      // matches, and the current scale stays. A stored 0 or negative number does get here and is
      // refused by the setter.
      this->SetSpacingScaling(value);
    }
    else if (!strcmp(a[0], "fillValue") && StringToDoubles(a[1], &value, 1) == 1)
    {
      this->SetFillValue(value);
    }
    else if (!strcmp(a[0], "fitROIMode"))
    {
      this->SetFitROIMode(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The base part is copied before the class is checked, so a source of another class still hands
  // over its base content and leaves the crop settings as they are.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLCropVolumeParametersNode* node = vtkKSDLCropVolumeParametersNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  // These lines copy the plain values. The node references belong to the base class and are left
  // to its CopyContent.
  this->SetVoxelBased(node->VoxelBased);
  this->SetInterpolationMode(node->InterpolationMode);
  this->SetIsotropicSpacing(node->IsotropicSpacing);
  this->SetSpacingScaling(node->SpacingScaling);
  this->SetFillValue(node->FillValue);
  this->SetFitROIMode(node->FitROIMode);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetInterpolationMode(int mode)
{
  // The check relies on the enumerators running without gaps from 1 to 4, so 0 and 5 are refused.
  // A mode added after the B-spline needs this upper limit moved too.
  if (mode < InterpolationNearestNeighbor || mode > InterpolationBSpline)
  {
    vtkErrorMacro(<< this->GetClassName() << ":SetInterpolationMode: no interpolation mode " << mode);
    return;
  }
  // Setting the current value again does not call Modified, so observers are not told of a change
  // that did not happen.
  if (mode != this->InterpolationMode)
  {
    this->InterpolationMode = mode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetSpacingScaling(double scaling)
{
  // Written as "not greater than zero" because every comparison with NaN is false: "scaling <=
  // 0.0" would let NaN through. Infinity passes the first half and is caught by the second.
  if (!(scaling > 0.0) || !std::isfinite(scaling))
  {
    vtkErrorMacro(<< this->GetClassName() << ":SetSpacingScaling: the scale " << scaling << " is not positive");
    return;
  }
  if (scaling != this->SpacingScaling)
  {
    this->SpacingScaling = scaling;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetFitROIMode(int mode)
{
  // Zero is a valid mode here, unlike for the interpolation; -1 and 3 are the nearest refused
  // values.
  if (mode < FitROIAlignToVolume || mode > FitROIKeepOrientation)
  {
    vtkErrorMacro(<< this->GetClassName() << ":SetFitROIMode: no fit mode " << mode);
    return;
  }
  if (mode != this->FitROIMode)
  {
    this->FitROIMode = mode;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetInputVolumeNodeID(const char* id)
{
  this->SetNodeReferenceID(InputVolumeReferenceRole(), id);
}

//----------------------------------------------------------------------------
const char* vtkKSDLCropVolumeParametersNode::GetInputVolumeNodeID()
{
  return this->GetNodeReferenceID(InputVolumeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLCropVolumeParametersNode::GetInputVolumeNode()
{
  // The cast gives null when the role has no node and also when its node is not a volume, so a
  // null result does not prove that GetInputVolumeNodeID is empty.
  return vtkKSDLVolumeNode::SafeDownCast(this->GetNodeReference(InputVolumeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetROINodeID(const char* id)
{
  this->SetNodeReferenceID(ROIReferenceRole(), id);
}

//----------------------------------------------------------------------------
const char* vtkKSDLCropVolumeParametersNode::GetROINodeID()
{
  return this->GetNodeReferenceID(ROIReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsROINode* vtkKSDLCropVolumeParametersNode::GetROINode()
{
  // Null as well when the referenced node is some other kind of markup, since the cast asks for an
  // ROI.
  return vtkKSDLMarkupsROINode::SafeDownCast(this->GetNodeReference(ROIReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetOutputVolumeNodeID(const char* id)
{
  this->SetNodeReferenceID(OutputVolumeReferenceRole(), id);
}

//----------------------------------------------------------------------------
const char* vtkKSDLCropVolumeParametersNode::GetOutputVolumeNodeID()
{
  return this->GetNodeReferenceID(OutputVolumeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLCropVolumeParametersNode::GetOutputVolumeNode()
{
  return vtkKSDLVolumeNode::SafeDownCast(this->GetNodeReference(OutputVolumeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLCropVolumeParametersNode::SetROIAlignmentTransformNodeID(const char* id)
{
  this->SetNodeReferenceID(ROIAlignmentTransformReferenceRole(), id);
}

//----------------------------------------------------------------------------
const char* vtkKSDLCropVolumeParametersNode::GetROIAlignmentTransformNodeID()
{
  return this->GetNodeReferenceID(ROIAlignmentTransformReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkKSDLCropVolumeParametersNode::GetROIAlignmentTransformNode()
{
  return vtkKSDLTransformNode::SafeDownCast(this->GetNodeReference(ROIAlignmentTransformReferenceRole()));
}
