/*
 * Holds the settings of a 3D view, among them axis labels, projection, stereo, animation, shadows
 * and volume rendering, and carries them to and from XML and between nodes. Enumerated settings
 * are saved by name through the tables below, and the paired AsString and FromString methods share
 * one table each. WriteXML, ReadXMLAttributes and CopyContent must cover the same settings, so a
 * new one needs a line in all three. Reading and copying go through the setters, bracketed by
 * StartModify and EndModify.
 */
#include "vtkKSDLViewNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLViewNode);

namespace
{
// The position of a name in each of these tables is its numeric value, so the order must follow
// the matching enum. The names are also written to scene files: renaming one makes older files'
// value unknown when read.
const char* const StereoNames[] = { "NoStereo", "RedBlue", "Anaglyph", "QuadBuffer", "Interlaced", "UserDefined_1",
  "UserDefined_2", "UserDefined_3" };
const char* const AnimationNames[] = { "Off", "Spin", "Rock" };
const char* const SpinNames[] = { "PitchUp", "PitchDown", "RollLeft", "RollRight", "YawLeft", "YawRight" };
const char* const RaycastNames[] = { "Composite", "CompositeEdgeColoring", "MaximumIntensityProjection",
  "MinimumIntensityProjection" };
const char* const QualityNames[] = { "Adaptive", "Normal", "Maximum" };
// The constructor reads one entry per label, so this table needs at least AxisLabelsCount entries,
// in the order of the label indices.
const char* const DefaultAxisLabels[] = { "L", "R", "P", "A", "I", "S" };

} // namespace

//----------------------------------------------------------------------------
vtkKSDLViewNode::vtkKSDLViewNode()
{
  for (int i = 0; i < AxisLabelsCount; ++i)
  {
    this->AxisLabels[i] = DefaultAxisLabels[i];
  }
  double* c1 = defaultBackgroundColor();
  double* c2 = defaultBackgroundColor2();
  for (int i = 0; i < 3; ++i)
  {
    // The values are copied, so later changes to this node's colours do not touch the shared
    // defaults.
    this->BackgroundColor[i] = c1[i];
    this->BackgroundColor2[i] = c2[i];
  }
  this->OrientationMarkerType = OrientationMarkerTypeNone;
}

//----------------------------------------------------------------------------
vtkKSDLViewNode::~vtkKSDLViewNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLViewNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RenderMode: " << this->RenderMode << "\n";
  // Printed by name, as in the XML, rather than by number.
  os << indent << "StereoType: " << GetStereoTypeAsString(this->StereoType) << "\n";
  os << indent << "AnimationMode: " << GetAnimationModeAsString(this->AnimationMode) << "\n";
}

//----------------------------------------------------------------------------
double* vtkKSDLViewNode::defaultBackgroundColor()
{
  // Static, so the returned pointer stays valid after the call. The components are fractions of 1:
  // 0.7568627450980392 is 193/255.
  static double color[3] = { 0.7568627450980392, 0.7647058823529411, 0.9098039215686274 };
  return color;
}

double* vtkKSDLViewNode::defaultBackgroundColor2()
{
  static double color[3] = { 0.4549019607843137, 0.4705882352941176, 0.7450980392156863 };
  return color;
}

//----------------------------------------------------------------------------
const char* vtkKSDLViewNode::GetAxisLabel(int labelIndex)
{
  if (labelIndex < 0 || labelIndex >= AxisLabelsCount)
  {
    vtkErrorMacro("GetAxisLabel: index " << labelIndex << " out of range");
    // A bad index gives an empty string rather than null, so the result can be used as text
    // without a check.
    return "";
  }
  // The pointer refers to the stored label and may become invalid once that label is changed.
  return this->AxisLabels[labelIndex].c_str();
}

void vtkKSDLViewNode::SetAxisLabel(int labelIndex, const char* label)
{
  if (labelIndex < 0 || labelIndex >= AxisLabelsCount)
  {
    vtkErrorMacro("SetAxisLabel: index " << labelIndex << " out of range");
    return;
  }
  // Null counts as an empty label. Taking a copy first also keeps the call correct when the
  // pointer came from GetAxisLabel on the same label.
  std::string value = label ? label : "";
  if (this->AxisLabels[labelIndex] == value)
  {
    // An unchanged label does not call Modified.
    return;
  }
  this->AxisLabels[labelIndex] = value;
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLViewNode::GetStereoTypeAsString(int type)
{
  // The count is passed apart from the table, here and in the methods below, so adding a name
  // means changing it in both the AsString and the FromString method.
  return EnumName(StereoNames, 8, type);
}
int vtkKSDLViewNode::GetStereoTypeFromString(const char* name)
{
  // ReadXMLAttributes takes a negative result to mean an unknown name and then keeps the current
  // setting.
  return EnumIndex(StereoNames, 8, name);
}
const char* vtkKSDLViewNode::GetAnimationModeAsString(int mode)
{
  return EnumName(AnimationNames, 3, mode);
}
int vtkKSDLViewNode::GetAnimationModeFromString(const char* name)
{
  return EnumIndex(AnimationNames, 3, name);
}
const char* vtkKSDLViewNode::GetSpinDirectionAsString(int direction)
{
  return EnumName(SpinNames, 6, direction);
}
int vtkKSDLViewNode::GetSpinDirectionFromString(const char* name)
{
  return EnumIndex(SpinNames, 6, name);
}
const char* vtkKSDLViewNode::GetRaycastTechniqueAsString(int technique)
{
  return EnumName(RaycastNames, 4, technique);
}
int vtkKSDLViewNode::GetRaycastTechniqueFromString(const char* name)
{
  return EnumIndex(RaycastNames, 4, name);
}
const char* vtkKSDLViewNode::GetVolumeRenderingQualityAsString(int quality)
{
  return EnumName(QualityNames, 3, quality);
}
int vtkKSDLViewNode::GetVolumeRenderingQualityFromString(const char* name)
{
  return EnumIndex(QualityNames, 3, name);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  std::string labels;
  for (int i = 0; i < AxisLabelsCount; ++i)
  {
    // The separator goes before each label but the first, so six labels are joined by five
    // semicolons. Each label is encoded on its own before joining; the reader must split first and
    // decode afterwards.
    labels += (i ? ";" : "") + EncodeListItem(this->AxisLabels[i]);
  }
  WriteXMLAttribute(of, "axisLabels", labels);
  // Some flags are kept as integers and compared with 0 here to get a bool; the reader turns them
  // back into 1 or 0.
  WriteXMLAttribute(of, "axisLabelsCameraDependent", BoolToString(this->AxisLabelsCameraDependent != 0));
  WriteXMLAttribute(of, "boxColor", DoublesToString(this->BoxColor, 3));
  WriteXMLAttribute(of, "letterSize", DoubleToString(this->LetterSize));
  // Any mode other than Orthographic is written as "Perspective", and the reader likewise takes
  // any other text as Perspective.
  WriteXMLAttribute(of, "renderMode", this->RenderMode == Orthographic ? "Orthographic" : "Perspective");
  // Saved as a name, so the file does not depend on the numeric enum values.
  WriteXMLAttribute(of, "stereoType", GetStereoTypeAsString(this->StereoType));
  WriteXMLAttribute(of, "animationMode", GetAnimationModeAsString(this->AnimationMode));
  WriteXMLAttribute(of, "animationMs", std::to_string(this->AnimationMs));
  WriteXMLAttribute(of, "spinDirection", GetSpinDirectionAsString(this->SpinDirection));
  WriteXMLAttribute(of, "spinDegrees", DoubleToString(this->SpinDegrees));
  WriteXMLAttribute(of, "rotateDegrees", DoubleToString(this->RotateDegrees));
  WriteXMLAttribute(of, "rockLength", std::to_string(this->RockLength));
  WriteXMLAttribute(of, "rockCount", std::to_string(this->RockCount));
  WriteXMLAttribute(of, "fpsVisible", BoolToString(this->FPSVisible != 0));
  WriteXMLAttribute(of, "useDepthPeeling", BoolToString(this->UseDepthPeeling != 0));
  WriteXMLAttribute(of, "shadowsVisibility", BoolToString(this->ShadowsVisibility));
  WriteXMLAttribute(of, "ambientShadowsSizeScale", DoubleToString(this->AmbientShadowsSizeScale));
  WriteXMLAttribute(of, "ambientShadowsVolumeOpacityThreshold",
    DoubleToString(this->AmbientShadowsVolumeOpacityThreshold));
  WriteXMLAttribute(of, "ambientShadowsIntensityScale", DoubleToString(this->AmbientShadowsIntensityScale));
  WriteXMLAttribute(of, "ambientShadowsIntensityShift", DoubleToString(this->AmbientShadowsIntensityShift));
  WriteXMLAttribute(of, "raycastTechnique", GetRaycastTechniqueAsString(this->RaycastTechnique));
  WriteXMLAttribute(of, "volumeRenderingQuality", GetVolumeRenderingQualityAsString(this->VolumeRenderingQuality));
  WriteXMLAttribute(of, "gpuMemorySize", std::to_string(this->GPUMemorySize));
  WriteXMLAttribute(of, "autoReleaseGraphicsResources", BoolToString(this->AutoReleaseGraphicsResources));
  WriteXMLAttribute(of, "expectedFPS", DoubleToString(this->ExpectedFPS));
  WriteXMLAttribute(of, "volumeRenderingSurfaceSmoothing", BoolToString(this->VolumeRenderingSurfaceSmoothing));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNode::ReadXMLAttributes(const char** atts)
{
  // The returned state must go back to EndModify at the end. The loop has no return, so that call
  // is reached whatever the attributes hold.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Walks name and value pairs up to the first null pointer; a null list skips the loop.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* n = a[0];
    const char* v = a[1];
    // Scratch for the conditions below: some of them parse the value while testing it, so that a
    // value that does not parse matches no branch and leaves the setting unchanged.
    double d[3];
    int index = -1;
    if (!strcmp(n, "axisLabels"))
    {
      std::string text = v;
      size_t start = 0;
      // Equality is allowed so that an empty last label is still read: after "L;" start equals the
      // text size, and the second label is set to an empty string.
      for (int i = 0; i < AxisLabelsCount && start <= text.size(); ++i)
      {
        size_t end = text.find(';', start);
        // For the last item end is npos, and substr cuts the huge count down to the rest of the
        // text. For "L;R" the first pass takes "L" and moves start to 2, the second takes "R" and
        // stops.
        this->SetAxisLabel(i, DecodeListItem(text.substr(start, end - start)).c_str());
        if (end == std::string::npos)
        {
          // With fewer items than labels, the remaining labels keep their current values.
          break;
        }
        start = end + 1;
      }
    }
    else if (!strcmp(n, "axisLabelsCameraDependent"))
    {
      this->SetAxisLabelsCameraDependent(StringToBool(v) ? 1 : 0);
    }
    else if (!strcmp(n, "boxColor") && StringToDoubles(v, d, 3) == 3)
    {
      // Reached only when three numbers were parsed; a shorter list leaves the colour as it was.
      this->SetBoxColor(d);
    }
    else if (!strcmp(n, "letterSize"))
    {
      this->SetLetterSize(atof(v));
    }
    else if (!strcmp(n, "renderMode"))
    {
      this->SetRenderMode(!strcmp(v, "Orthographic") ? Orthographic : Perspective);
    }
    else if (!strcmp(n, "stereoType") && (index = GetStereoTypeFromString(v)) >= 0)
    {
      // The condition has already stored the looked-up value in index, and an unknown name does
      // not get here.
      this->SetStereoType(index);
    }
    else if (!strcmp(n, "animationMode") && (index = GetAnimationModeFromString(v)) >= 0)
    {
      this->SetAnimationMode(index);
    }
    else if (!strcmp(n, "animationMs"))
    {
      // atoi yields 0 for text that does not start with a number, and that 0 still goes to the
      // setter.
      this->SetAnimationMs(atoi(v));
    }
    else if (!strcmp(n, "spinDirection") && (index = GetSpinDirectionFromString(v)) >= 0)
    {
      this->SetSpinDirection(index);
    }
    else if (!strcmp(n, "spinDegrees"))
    {
      this->SetSpinDegrees(atof(v));
    }
    else if (!strcmp(n, "rotateDegrees"))
    {
      this->SetRotateDegrees(atof(v));
    }
    else if (!strcmp(n, "rockLength"))
    {
      this->SetRockLength(atoi(v));
    }
    else if (!strcmp(n, "rockCount"))
    {
      this->SetRockCount(atoi(v));
    }
    else if (!strcmp(n, "fpsVisible"))
    {
      this->SetFPSVisible(StringToBool(v) ? 1 : 0);
    }
    else if (!strcmp(n, "useDepthPeeling"))
    {
      this->SetUseDepthPeeling(StringToBool(v) ? 1 : 0);
    }
    else if (!strcmp(n, "shadowsVisibility"))
    {
      this->SetShadowsVisibility(StringToBool(v));
    }
    else if (!strcmp(n, "ambientShadowsSizeScale"))
    {
      this->SetAmbientShadowsSizeScale(atof(v));
    }
    else if (!strcmp(n, "ambientShadowsVolumeOpacityThreshold"))
    {
      this->SetAmbientShadowsVolumeOpacityThreshold(atof(v));
    }
    else if (!strcmp(n, "ambientShadowsIntensityScale"))
    {
      this->SetAmbientShadowsIntensityScale(atof(v));
    }
    else if (!strcmp(n, "ambientShadowsIntensityShift"))
    {
      this->SetAmbientShadowsIntensityShift(atof(v));
    }
    else if (!strcmp(n, "raycastTechnique") && (index = GetRaycastTechniqueFromString(v)) >= 0)
    {
      this->SetRaycastTechnique(index);
    }
    else if (!strcmp(n, "volumeRenderingQuality") && (index = GetVolumeRenderingQualityFromString(v)) >= 0)
    {
      // As with the other named settings, this passes the table position, not the text, to the
      // setter.
      this->SetVolumeRenderingQuality(index);
    }
    else if (!strcmp(n, "gpuMemorySize"))
    {
      this->SetGPUMemorySize(atoi(v));
    }
    else if (!strcmp(n, "autoReleaseGraphicsResources"))
    {
      this->SetAutoReleaseGraphicsResources(StringToBool(v));
    }
    else if (!strcmp(n, "expectedFPS"))
    {
      this->SetExpectedFPS(atof(v));
    }
    else if (!strcmp(n, "volumeRenderingSurfaceSmoothing"))
    {
      this->SetVolumeRenderingSurfaceSmoothing(StringToBool(v));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The superclass copies its own part first, whatever the type of the source.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLViewNode* node = vtkKSDLViewNode::SafeDownCast(anode);
  if (!node)
  {
    // SafeDownCast gives null for a node that is not a view node. Returning before StartModify
    // leaves no bracket open.
    return;
  }
  int wasModifying = this->StartModify();
  for (int i = 0; i < AxisLabelsCount; ++i)
  {
    // Goes through the setter, so a label that is already equal does not count as a change.
    this->SetAxisLabel(i, node->AxisLabels[i].c_str());
  }
  // The remaining settings are passed on as stored values, without the detour through names that
  // the XML takes.
  this->SetAxisLabelsCameraDependent(node->AxisLabelsCameraDependent);
  this->SetBoxColor(node->BoxColor);
  this->SetLetterSize(node->LetterSize);
  this->SetRenderMode(node->RenderMode);
  this->SetStereoType(node->StereoType);
  this->SetAnimationMode(node->AnimationMode);
  this->SetAnimationMs(node->AnimationMs);
  this->SetSpinDirection(node->SpinDirection);
  this->SetSpinDegrees(node->SpinDegrees);
  this->SetRotateDegrees(node->RotateDegrees);
  this->SetRockLength(node->RockLength);
  this->SetRockCount(node->RockCount);
  this->SetFPSVisible(node->FPSVisible);
  this->SetUseDepthPeeling(node->UseDepthPeeling);
  this->SetShadowsVisibility(node->ShadowsVisibility);
  this->SetAmbientShadowsSizeScale(node->AmbientShadowsSizeScale);
  this->SetAmbientShadowsVolumeOpacityThreshold(node->AmbientShadowsVolumeOpacityThreshold);
  this->SetAmbientShadowsIntensityScale(node->AmbientShadowsIntensityScale);
  this->SetAmbientShadowsIntensityShift(node->AmbientShadowsIntensityShift);
  this->SetRaycastTechnique(node->RaycastTechnique);
  this->SetVolumeRenderingQuality(node->VolumeRenderingQuality);
  this->SetExpectedFPS(node->ExpectedFPS);
  this->SetGPUMemorySize(node->GPUMemorySize);
  this->SetAutoReleaseGraphicsResources(node->AutoReleaseGraphicsResources);
  this->SetVolumeRenderingSurfaceSmoothing(node->VolumeRenderingSurfaceSmoothing);
  // Closes the bracket with the state saved above, so a copy made inside a caller's own
  // StartModify hands that outer state back.
  this->EndModify(wasModifying);
}
