/*
 * Keeps its own copy of a grid's direction matrix and derives from it the rotations that take
 * world points into the grid's axis-aligned frame. Setting or copying the matrix leaves those
 * rotations as they were. Update must therefore run before WorldToGrid, which reads the stored
 * inverse.
 */
#include "vtkExtrasGridOrientation.h"
#include "vtkExtrasWarp_p.h"

#include <vtkMath.h>

// Starting from identities lets WorldToGrid run before the first Update.
vtkExtrasGridOrientation::vtkExtrasGridOrientation()
  : DirectionMatrix(vtkSmartPointer<vtkMatrix4x4>::New())
{
  vtkMath::Identity3x3(this->Rotation);
  vtkMath::Identity3x3(this->InverseRotation);
}

void vtkExtrasGridOrientation::SetDirectionMatrix(vtkMatrix4x4* matrix)
{
  if (matrix)
  {
    this->DirectionMatrix->DeepCopy(matrix);
  }
  else
  {
    this->DirectionMatrix->Identity();
  }
}

void vtkExtrasGridOrientation::Print(ostream& os, vtkIndent indent) const
{
  os << indent << "GridDirectionMatrix:\n";
  this->DirectionMatrix->PrintSelf(os, indent.GetNextIndent());
}

bool vtkExtrasGridOrientation::GridToWorldMatrix(vtkImageData* grid, vtkMatrix4x4* gridToWorld) const
{
  if (!grid || !gridToWorld)
  {
    return false;
  }
  vtkExtras::GridToWorldMatrix(grid, this->DirectionMatrix, gridToWorld);
  return true;
}

bool vtkExtrasGridOrientation::Update()
{
  return vtkExtras::GridRotation(this->DirectionMatrix, this->Rotation, this->InverseRotation);
}

void vtkExtrasGridOrientation::WorldToGrid(const double world[3], const double origin[3], double grid[3]) const
{
  vtkExtras::WorldToGridFrame(world, origin, this->InverseRotation, grid);
}
