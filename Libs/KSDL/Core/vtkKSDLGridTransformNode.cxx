/*
 * Stores a displacement field as an oriented grid transform from parent and gives it back as an
 * image plus a grid-to-RAS matrix. SetDisplacementField splits the matrix into spacing, direction
 * and origin, builds the transform and remembers which transform to parent went with it.
 * GetGridTransformFromParent compares against that memory, and both GetDisplacementField and
 * CopyContent rely on it to tell whether the node still holds a field.
 */
#include "vtkKSDLGridTransformNode.h"

#include <vtkOrientedGridTransform.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <cmath>

vtkKSDLNodeNewMacro(vtkKSDLGridTransformNode);

//----------------------------------------------------------------------------
vtkKSDLGridTransformNode::vtkKSDLGridTransformNode() = default;

//----------------------------------------------------------------------------
vtkKSDLGridTransformNode::~vtkKSDLGridTransformNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLGridTransformNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTransformStorageNode";
}

//----------------------------------------------------------------------------
vtkOrientedGridTransform* vtkKSDLGridTransformNode::GetGridTransformFromParent()
{
  // Valid as long as the transform set with the field is still the node's.
  if (this->GridFromParent && this->TransformToParent.GetPointer() == this->GridToParentSet)
  {
    return this->GridFromParent;
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLGridTransformNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  vtkKSDLGridTransformNode* node = vtkKSDLGridTransformNode::SafeDownCast(anode);
  if (!node || !node->GetGridTransformFromParent())
  {
    this->Superclass::CopyContent(anode, deepCopy);
    return;
  }
  int wasModifying = this->StartModify();
  // The base class copy comes first, because SetDisplacementField then replaces the transform with
  // one of this node's own and records it in the members that GetGridTransformFromParent checks.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkNew<vtkImageData> field;
  vtkNew<vtkMatrix4x4> gridToRAS;
  if (node->GetDisplacementField(field, gridToRAS))
  {
    if (deepCopy)
    {
      vtkNew<vtkImageData> copy;
      copy->DeepCopy(field);
      this->SetDisplacementField(copy, gridToRAS);
    }
    else
    {
      // A shallow copy goes on sharing the vector array with the source unless scale and shift had
      // to be folded in.
      this->SetDisplacementField(field, gridToRAS);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
bool vtkKSDLGridTransformNode::SetDisplacementField(vtkImageData* displacements, vtkMatrix4x4* gridToRAS)
{
  if (!displacements || !gridToRAS || displacements->GetNumberOfScalarComponents() != 3 ||
      !displacements->GetPointData()->GetScalars())
  {
    vtkErrorMacro("SetDisplacementField: a field of 3-component vectors is needed");
    return false;
  }
  double spacing[3];
  vtkNew<vtkMatrix4x4> direction;
  for (int axis = 0; axis < 3; ++axis)
  {
    double column[3] = { gridToRAS->GetElement(0, axis), gridToRAS->GetElement(1, axis),
      gridToRAS->GetElement(2, axis) };
    // The length of a matrix column is the spacing along that axis, and the column divided by it
    // is the direction: (0, 2, 0) gives spacing 2 and direction (0, 1, 0).
    spacing[axis] = vtkMath::Norm(column);
    // Written as a negated comparison so that NaN is refused along with zero; either would spoil
    // the division below.
    if (!(spacing[axis] > 0.0) || !std::isfinite(spacing[axis]))
    {
      vtkErrorMacro("SetDisplacementField: the grid matrix is singular");
      return false;
    }
    for (int row = 0; row < 3; ++row)
    {
      direction->SetElement(row, axis, column[row] / spacing[axis]);
    }
  }
  // Grid point (i, j, k) lies at origin + D * (i sx, j sy, k sz).
  vtkNew<vtkImageData> grid;
  // The shallow copy shares the vectors but has its own geometry, so the caller's image keeps its
  // spacing, extent and origin.
  grid->ShallowCopy(displacements);
  grid->SetSpacing(spacing);
  int extent[6];
  grid->GetExtent(extent);
  // The extent is moved to start at 0, since the matrix places index (0, 0, 0) at its translation:
  // 5 to 14 becomes 0 to 9, with the same number of points.
  grid->SetExtent(0, extent[1] - extent[0], 0, extent[3] - extent[2], 0, extent[5] - extent[4]);
  grid->SetOrigin(gridToRAS->GetElement(0, 3), gridToRAS->GetElement(1, 3), gridToRAS->GetElement(2, 3));
  vtkNew<vtkOrientedGridTransform> transform;
  transform->SetDisplacementGridData(grid);
  transform->SetGridDirectionMatrix(direction);
  transform->SetInterpolationModeToLinear();
  this->GridFromParent = transform;
  this->SetAndObserveTransformFromParent(transform);
  // Read only after the new transform is set. The pointer is kept for comparison and holds no
  // reference.
  this->GridToParentSet = this->TransformToParent.GetPointer();
  this->StorableModified();
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLGridTransformNode::GetPlainGridToRAS(vtkImageData* grid, vtkMatrix4x4* gridToRAS)
{
  if (!grid || !gridToRAS)
  {
    return;
  }
  double origin[3];
  double spacing[3];
  grid->GetOrigin(origin);
  grid->GetSpacing(spacing);
  gridToRAS->Identity();
  for (int i = 0; i < 3; ++i)
  {
    gridToRAS->SetElement(i, i, spacing[i]);
    gridToRAS->SetElement(i, 3, origin[i]);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLGridTransformNode::GetDisplacementField(vtkImageData* displacements, vtkMatrix4x4* gridToRAS)
{
  vtkOrientedGridTransform* transform = this->GetGridTransformFromParent();
  vtkImageData* grid = transform ? transform->GetDisplacementGrid() : nullptr;
  if (!grid || !displacements || !gridToRAS)
  {
    return false;
  }
  displacements->ShallowCopy(grid);
  transform->GetGridToWorldMatrix(gridToRAS);
  // Scale and shift of the grid values are folded into the vectors for callers.
  double scale = transform->GetDisplacementScale();
  double shift = transform->GetDisplacementShift();
  if (scale != 1.0 || shift != 0.0)
  {
    // The values go into a new array because the shallow copy still shares its array with the
    // transform's grid, which must not change.
    vtkSmartPointer<vtkDataArray> values =
      vtkSmartPointer<vtkDataArray>::Take(grid->GetPointData()->GetScalars()->NewInstance());
    values->DeepCopy(grid->GetPointData()->GetScalars());
    for (vtkIdType i = 0; i < values->GetNumberOfValues(); ++i)
    {
      // With scale 2 and shift 1, a stored 3 becomes 7.
      values->SetVariantValue(i, values->GetVariantValue(i).ToDouble() * scale + shift);
    }
    displacements->GetPointData()->SetScalars(values);
  }
  // The image goes out as a bare index grid, with its placement left to gridToRAS;
  // SetDisplacementField takes the pair back in this form.
  displacements->SetOrigin(0, 0, 0);
  displacements->SetSpacing(1, 1, 1);
  const int* extent = grid->GetExtent();
  displacements->SetExtent(0, extent[1] - extent[0], 0, extent[3] - extent[2], 0, extent[5] - extent[4]);
  return true;
}
