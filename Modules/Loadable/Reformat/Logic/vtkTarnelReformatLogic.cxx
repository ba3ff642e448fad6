/*
 * Moves and turns slice planes by editing, in place, the matrix that GetSliceToRAS returns, and
 * finds the bounds of the volume in a view. The plane setters check their arguments first, then
 * write the elements and call UpdateMatrices between StartModify and EndModify. False from them
 * means that nothing was written. The methods work on their arguments alone, and the overloads
 * taking x, y and z pack them into an array and forward it.
 */
#include "vtkTarnelReformatLogic.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>

#include <cmath>

vtkStandardNewMacro(vtkTarnelReformatLogic);

//----------------------------------------------------------------------------
vtkTarnelReformatLogic::vtkTarnelReformatLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelReformatLogic::~vtkTarnelReformatLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelReformatLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::SetSliceOrigin(vtkKSDLSliceNode* node, double position[3])
{
  if (!node || !position)
  {
    return false;
  }
  vtkMatrix4x4* sliceToRAS = node->GetSliceToRAS();
  const int wasModifying = node->StartModify();
  for (int r = 0; r < 3; ++r)
  {
    sliceToRAS->SetElement(r, 3, position[r]);
  }
  // The elements were written straight into the matrix, so the node's derived matrices follow only
  // with this call, made before the modify block closes.
  node->UpdateMatrices();
  node->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::SetSliceOrigin(vtkKSDLSliceNode* node, double x, double y, double z)
{
  double position[3] = { x, y, z };
  return SetSliceOrigin(node, position);
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::SetSliceNormal(vtkKSDLSliceNode* node, double normal[3])
{
  if (!node || !normal)
  {
    return false;
  }
  // A copy, because Normalize works in place and the caller's array must stay as it is.
  double target[3] = { normal[0], normal[1], normal[2] };
  // Written as a negated comparison so that a NaN length is refused too. An infinite component
  // passes the length test but becomes NaN when divided by the length, which isfinite catches.
  if (!(vtkMath::Normalize(target) > 1e-12) || !std::isfinite(target[0] + target[1] + target[2]))
  {
    vtkGenericWarningMacro("vtkTarnelReformatLogic: SetSliceNormal: a slice normal cannot be zero");
    return false;
  }
  vtkMatrix4x4* sliceToRAS = node->GetSliceToRAS();
  double current[3] = { sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2) };
  vtkMath::Normalize(current);
  // The rotation (in RAS) that takes the current normal to the new one.
  double axis[3];
  vtkMath::Cross(current, target, axis);
  // Normalize returns the length before scaling, which for two unit vectors is the sine of their
  // angle. From (0, 0, 1) to (1, 0, 0) the axis is (0, 1, 0), sine 1 and cosine 0, so 90 degrees.
  const double sine = vtkMath::Normalize(axis);
  const double cosine = vtkMath::Dot(current, target);
  double degrees = vtkMath::DegreesFromRadians(std::atan2(sine, cosine));
  // Parallel normals leave no axis in the cross product. If they agree, nothing is written; if
  // opposed, column 0 serves as the axis, being perpendicular to the normal.
  if (sine < 1e-12)
  {
    if (cosine > 0)
    {
      return true;
    }
    // Opposite: a half turn about the slice's horizontal axis.
    axis[0] = sliceToRAS->GetElement(0, 0);
    axis[1] = sliceToRAS->GetElement(1, 0);
    axis[2] = sliceToRAS->GetElement(2, 0);
    degrees = 180.0;
  }
  vtkNew<vtkTransform> rotation;
  rotation->RotateWXYZ(degrees, axis);
  vtkNew<vtkMatrix4x4> turned;
  // The axis is in RAS, so the rotation multiplies from the left. That also turns column 3, which
  // is why only the 3x3 part is copied back.
  vtkMatrix4x4::Multiply4x4(rotation->GetMatrix(), sliceToRAS, turned);
  const int wasModifying = node->StartModify();
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      sliceToRAS->SetElement(r, c, turned->GetElement(r, c));
    }
    // Exactly the asked normal, without rounding of the rotation.
    sliceToRAS->SetElement(r, 2, target[r]);
  }
  node->UpdateMatrices();
  node->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::SetSliceNormal(vtkKSDLSliceNode* node, double x, double y, double z)
{
  double normal[3] = { x, y, z };
  return SetSliceNormal(node, normal);
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::RotateSlice(vtkKSDLSliceNode* node, int axis, double degrees)
{
  // The axis indexes the table below, so its range is checked first.
  if (!node || axis < 0 || axis > 2 || !std::isfinite(degrees))
  {
    return false;
  }
  vtkMatrix4x4* sliceToRAS = node->GetSliceToRAS();
  // A turn about the slice's own axis: applied on the slice side.
  vtkNew<vtkTransform> rotation;
  const double axes[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  rotation->RotateWXYZ(degrees, axes[axis]);
  vtkNew<vtkMatrix4x4> turned;
  // Multiplying from the right combines the slice's own columns: 90 degrees about axis 2 puts the
  // old column 1 into column 0 and the negated old column 0 into column 1.
  vtkMatrix4x4::Multiply4x4(sliceToRAS, rotation->GetMatrix(), turned);
  const int wasModifying = node->StartModify();
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      sliceToRAS->SetElement(r, c, turned->GetElement(r, c));
    }
  }
  node->UpdateMatrices();
  node->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelReformatLogic::GetVolumeBounds(vtkKSDLSliceNode* node, double bounds[6])
{
  vtkKSDLScene* scene = node ? node->GetScene() : nullptr;
  if (!scene || !bounds || !node->GetLayoutName())
  {
    return false;
  }
  vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(
    scene->GetSingletonNode(node->GetLayoutName(), "vtkKSDLSliceCompositeNode"));
  if (!composite)
  {
    return false;
  }
  // The first volume with image data wins; an unset ID, a missing node or a volume without an
  // image passes the search on to the next layer.
  for (const char* id :
    { composite->GetBackgroundVolumeID(), composite->GetForegroundVolumeID(), composite->GetLabelVolumeID() })
  {
    vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(id ? scene->GetNodeByID(id) : nullptr);
    if (volume && volume->GetImageData())
    {
      volume->GetRASBounds(bounds);
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkTarnelReformatLogic::GetCenterFromBounds(double bounds[6], double center[3])
{
  if (!bounds || !center)
  {
    return;
  }
  for (int i = 0; i < 3; ++i)
  {
    // Bounds come as minimum and maximum pairs: -10 and 30 in the first pair give a centre of 10.
    center[i] = 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
  }
}
