/*
 * Keeps how a model is shown (slice display mode, scalar threshold, clipping cap and outline,
 * back-face colour offset) and carries it through scene files and node copies. WriteXML turns the
 * members into text attributes and ReadXMLAttributes feeds them back through the setters, so names
 * and value counts must agree in both, and a new property needs a line in each of them and in
 * CopyContent. The mesh is not held here: it is looked up through the model node at each call, so
 * it follows a change of the model's mesh.
 */
#include "vtkKSDLModelDisplayNode.h"

#include "vtkKSDLModelNode.h"

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>

#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLModelDisplayNode);

namespace
{
// Indexed by SliceDisplayModeType, so the order must follow the enum: value 1 gives "projection".
// The strings are also the scene file values, and a renamed one would no longer be recognised in
// files already saved.
const char* const SliceDisplayModeNames[] = { "intersection", "projection", "distanceEncodedProjection" };
}

//----------------------------------------------------------------------------
vtkKSDLModelDisplayNode::vtkKSDLModelDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLModelDisplayNode::~vtkKSDLModelDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SliceDisplayMode: " << GetSliceDisplayModeAsString(this->SliceDisplayMode) << "\n";
  os << indent << "ThresholdEnabled: " << this->ThresholdEnabled << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLModelDisplayNode::GetSliceDisplayModeAsString(int mode)
{
  // A number outside the enum, such as 3 or -1, gives an empty string and not null, so the result
  // can be streamed directly. The last enumerator is the bound here, in the lookup by name and in
  // the setter's clamp; a mode added after it must move all three and extend the table.
  return (mode >= 0 && mode <= SliceDisplayDistanceEncodedProjection) ? SliceDisplayModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLModelDisplayNode::GetSliceDisplayModeFromString(const char* name)
{
  // A null name ends the loop before strcmp sees it and gives -1. The match is exact, case
  // included: "projection" gives 1, "Projection" gives -1.
  for (int i = 0; name && i <= SliceDisplayDistanceEncodedProjection; ++i)
  {
    if (!strcmp(name, SliceDisplayModeNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "sliceDisplayMode", GetSliceDisplayModeAsString(this->SliceDisplayMode));
  WriteXMLAttribute(of, "thresholdEnabled", BoolToString(this->ThresholdEnabled));
  WriteXMLAttribute(of, "thresholdRange", DoublesToString(this->ThresholdRange, 2));
  WriteXMLAttribute(of, "clippingCapSurface", BoolToString(this->ClippingCapSurface));
  WriteXMLAttribute(of, "clippingCapOpacity", DoubleToString(this->ClippingCapOpacity));
  WriteXMLAttribute(of, "clippingOutline", BoolToString(this->ClippingOutline));
  WriteXMLAttribute(of, "backfaceColorHSVOffset", DoublesToString(this->BackfaceColorHSVOffset, 3));
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayNode::ReadXMLAttributes(const char** atts)
{
  // The value returned here is handed back to EndModify, so no return may be put between the two
  // calls.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Names and values alternate and a null ends the list. An attribute that is absent leaves its
  // member as it was.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v[3];
    if (!strcmp(a[0], "sliceDisplayMode"))
    {
      int mode = GetSliceDisplayModeFromString(a[1]);
      // An unknown name must not reach the setter: it clamps, so -1 would silently become 0, the
      // intersection mode.
      if (mode >= 0)
      {
        this->SetSliceDisplayMode(mode);
      }
    }
    else if (!strcmp(a[0], "thresholdEnabled"))
    {
      this->SetThresholdEnabled(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "thresholdRange") && StringToDoubles(a[1], v, 2) == 2)
    {
      // Reached only when exactly two numbers were parsed; otherwise the old range stays. The
      // buffer has room for three because the colour offset shares it.
      this->SetThresholdRange(v);
    }
    else if (!strcmp(a[0], "clippingCapSurface"))
    {
      this->SetClippingCapSurface(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "clippingCapOpacity"))
    {
      // The setter clamps to 0 to 1, so "1.5" is stored as 1.0; text that is not a number reads as
      // 0.0.
      this->SetClippingCapOpacity(atof(a[1]));
    }
    else if (!strcmp(a[0], "clippingOutline"))
    {
      this->SetClippingOutline(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "backfaceColorHSVOffset") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetBackfaceColorHSVOffset(v);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLModelDisplayNode* node = vtkKSDLModelDisplayNode::SafeDownCast(anode);
  // A node of another class has given its superclass part by now and has nothing more to copy.
  // Leaving before StartModify keeps the start and end calls paired.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetSliceDisplayMode(node->SliceDisplayMode);
  this->SetThresholdEnabled(node->ThresholdEnabled);
  this->SetThresholdRange(node->ThresholdRange);
  this->SetClippingCapSurface(node->ClippingCapSurface);
  this->SetClippingCapOpacity(node->ClippingCapOpacity);
  this->SetClippingOutline(node->ClippingOutline);
  this->SetBackfaceColorHSVOffset(node->BackfaceColorHSVOffset);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
const char* vtkKSDLModelDisplayNode::GetDistanceEncodedProjectionColorNodeID() const
{
  return this->GetNodeReferenceID(GetDistanceEncodedProjectionColorNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLModelDisplayNode::SetAndObserveDistanceEncodedProjectionColorNodeID(const char* colorNodeID)
{
  this->SetAndObserveNodeReferenceID(GetDistanceEncodedProjectionColorNodeReferenceRole(), colorNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLModelDisplayNode::GetDistanceEncodedProjectionColorNode()
{
  return this->GetNodeReference(GetDistanceEncodedProjectionColorNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLModelNode* vtkKSDLModelDisplayNode::GetModelNode()
{
  return vtkKSDLModelNode::SafeDownCast(this->GetDisplayableNode());
}

//----------------------------------------------------------------------------
vtkPointSet* vtkKSDLModelDisplayNode::GetInputMesh()
{
  vtkKSDLModelNode* model = this->GetModelNode();
  // Null both without a model and with a model that has no mesh, so callers need only one check.
  return model ? model->GetMesh() : nullptr;
}

//----------------------------------------------------------------------------
vtkDataSet* vtkKSDLModelDisplayNode::GetScalarDataSet()
{
  return this->GetInputMesh();
}
