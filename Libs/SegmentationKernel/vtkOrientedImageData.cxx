/*
 * Gives a vtkImageData a rotated place in world space by storing axis directions next to the
 * origin and spacing of the base class. Apart from the resets to identity, changes to the
 * directions pass through the 3x3 SetDirections, so the modification time moves only when a value
 * differs. The geometry as a whole travels as one 4x4 matrix: GetImageToWorldMatrix composes it,
 * SetImageToWorldMatrix splits it, and the inverse, the bounds and CopyGeometry build on that
 * pair. The copy methods leave voxels, extent, origin and spacing to the superclass and then carry
 * the directions over themselves.
 */
#include "vtkOrientedImageData.h"

#include <vtkDataArray.h>
#include <vtkInformation.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkOrientedImageData);

namespace
{
void SetIdentity(double dirs[3][3])
{
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      dirs[r][c] = (r == c) ? 1.0 : 0.0;
    }
  }
}
} // namespace

vtkOrientedImageData::vtkOrientedImageData()
{
  SetIdentity(this->Directions);
}

vtkOrientedImageData::~vtkOrientedImageData() = default;

void vtkOrientedImageData::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Directions:\n";
  for (int r = 0; r < 3; ++r)
  {
    os << indent.GetNextIndent() << this->Directions[r][0] << " " << this->Directions[r][1] << " "
       << this->Directions[r][2] << "\n";
  }
}

void vtkOrientedImageData::ShallowCopy(vtkDataObject* src)
{
  // The image's shallow copy announces the new extent before it takes the
  // voxels over, and observers read the image at once (a segment's surface
  // is made again): the voxels go first (raising no event of the image), so
  // that every event shows voxels that fill the extent.
  vtkDataSet* other = vtkDataSet::SafeDownCast(src);
  if (other && other != this && other->GetPointData())
  {
    this->GetPointData()->ShallowCopy(other->GetPointData());
  }
  this->Superclass::ShallowCopy(src);
  // A source that is a plain vtkImageData has no directions to give, so this image then keeps the
  // ones it had.
  this->CopyDirections(src);
}

void vtkOrientedImageData::DeepCopy(vtkDataObject* src)
{
  this->Superclass::DeepCopy(src);
  this->CopyDirections(src);
}

void vtkOrientedImageData::Initialize()
{
  this->Superclass::Initialize();
  // The superclass does not know this member; without the reset an image used again would keep its
  // old rotation.
  SetIdentity(this->Directions);
}

void vtkOrientedImageData::CopyDirections(vtkDataObject* src)
{
  vtkOrientedImageData* other = vtkOrientedImageData::SafeDownCast(src);
  if (!other || other == this)
  {
    return;
  }
  double dirs[3][3];
  other->GetDirections(dirs);
  this->SetDirections(dirs);
}

void vtkOrientedImageData::SetDirections(double dirs[3][3])
{
  bool changed = false;
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      // The comparison is exact, so setting the same directions again raises no event. Values are
      // stored as given, neither normalised nor checked for being orthogonal.
      if (this->Directions[r][c] != dirs[r][c])
      {
        this->Directions[r][c] = dirs[r][c];
        changed = true;
      }
    }
  }
  if (changed)
  {
    this->Modified();
  }
}

void vtkOrientedImageData::SetDirections(double iDir[3], double jDir[3], double kDir[3])
{
  double dirs[3][3];
  for (int r = 0; r < 3; ++r)
  {
    // Each vector fills a column, not a row: iDir = (0, 1, 0) puts its 1 at dirs[1][0].
    dirs[r][0] = iDir[r];
    dirs[r][1] = jDir[r];
    dirs[r][2] = kDir[r];
  }
  this->SetDirections(dirs);
}

void vtkOrientedImageData::GetDirections(double dirs[3][3])
{
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      dirs[r][c] = this->Directions[r][c];
    }
  }
}

void vtkOrientedImageData::SetDirectionMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    vtkErrorMacro("SetDirectionMatrix: invalid matrix");
    return;
  }
  double dirs[3][3];
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      dirs[r][c] = matrix->GetElement(r, c);
    }
  }
  this->SetDirections(dirs);
}

void vtkOrientedImageData::GetDirectionMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  // The loop writes only the upper 3x3 part, so the last row and column have to be set beforehand.
  matrix->Identity();
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      matrix->SetElement(r, c, this->Directions[r][c]);
    }
  }
}

void vtkOrientedImageData::SetImageToWorldMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    vtkErrorMacro("SetImageToWorldMatrix: invalid matrix");
    return;
  }
  double dirs[3][3];
  double spacing[3];
  for (int c = 0; c < 3; ++c)
  {
    double column[3] = { matrix->GetElement(0, c), matrix->GetElement(1, c), matrix->GetElement(2, c) };
    // A length has no sign, so a flipped axis stays visible in the directions: the column (0, -2,
    // 0) gives spacing 2 and direction (0, -1, 0). Columns are normalised one by one, which keeps
    // any shear as well.
    spacing[c] = vtkMath::Norm(column);
    if (spacing[c] == 0.0)
    {
      // A column of length zero cannot be normalised. The matching unit axis stands in for it, and
      // the other axes are still read from the matrix.
      vtkErrorMacro("SetImageToWorldMatrix: axis " << c << " has zero length, using unit spacing");
      for (int r = 0; r < 3; ++r)
      {
        dirs[r][c] = (r == c) ? 1.0 : 0.0;
      }
      spacing[c] = 1.0;
      continue;
    }
    for (int r = 0; r < 3; ++r)
    {
      dirs[r][c] = column[r] / spacing[c];
    }
  }
  this->SetDirections(dirs);
  this->SetSpacing(spacing);
  this->SetOrigin(matrix->GetElement(0, 3), matrix->GetElement(1, 3), matrix->GetElement(2, 3));
}

void vtkOrientedImageData::GetImageToWorldMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  matrix->Identity();
  const double* spacing = this->GetSpacing();
  const double* origin = this->GetOrigin();
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      matrix->SetElement(r, c, this->Directions[r][c] * spacing[c]);
    }
    matrix->SetElement(r, 3, origin[r]);
  }
}

void vtkOrientedImageData::GetWorldToImageMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  vtkNew<vtkMatrix4x4> imageToWorld;
  this->GetImageToWorldMatrix(imageToWorld);
  vtkMatrix4x4::Invert(imageToWorld, matrix);
}

void vtkOrientedImageData::CopyGeometry(vtkOrientedImageData* src)
{
  if (!src)
  {
    return;
  }
  // Only the placement is taken over; extent and voxels stay as they are. The trip through the
  // matrix also normalises the directions and makes the spacing positive.
  vtkNew<vtkMatrix4x4> m;
  src->GetImageToWorldMatrix(m);
  this->SetImageToWorldMatrix(m);
}

namespace
{
// World box around the index box lo..hi. With rotated axes any of the eight corners can be the
// outermost one along a world axis, so all are mapped. The bits of the counter choose the corner:
// 5 takes hi on I, lo on J and hi on K.
void CornerBounds(vtkOrientedImageData* image, const double lo[3], const double hi[3], double bounds[6])
{
  vtkNew<vtkMatrix4x4> m;
  image->GetImageToWorldMatrix(m);
  // Inverted start values let the first corner set both ends of each axis.
  bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
  bounds[1] = bounds[3] = bounds[5] = -VTK_DOUBLE_MAX;
  for (int corner = 0; corner < 8; ++corner)
  {
    double p[4] = { (corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2], 1.0 };
    double w[4];
    m->MultiplyPoint(p, w);
    for (int a = 0; a < 3; ++a)
    {
      bounds[2 * a] = std::min(bounds[2 * a], w[a]);
      bounds[2 * a + 1] = std::max(bounds[2 * a + 1], w[a]);
    }
  }
}
} // namespace

void vtkOrientedImageData::GetWorldBounds(double bounds[6])
{
  int* extent = this->GetExtent();
  if (IsExtentEmpty(extent))
  {
    bounds[0] = bounds[2] = bounds[4] = 1.0;
    bounds[1] = bounds[3] = bounds[5] = -1.0;
    return;
  }
  double lo[3] = { double(extent[0]), double(extent[2]), double(extent[4]) };
  double hi[3] = { double(extent[1]), double(extent[3]), double(extent[5]) };
  CornerBounds(this, lo, hi, bounds);
}

void vtkOrientedImageData::GetWorldVoxelRegionBounds(double bounds[6])
{
  int* extent = this->GetExtent();
  if (IsExtentEmpty(extent))
  {
    bounds[0] = bounds[2] = bounds[4] = 1.0;
    bounds[1] = bounds[3] = bounds[5] = -1.0;
    return;
  }
  // Indices denote voxel centres. With spacing 2, origin 0 and identity directions, the extent
  // 0..9 has centres from 0 to 18, but its voxels cover -1 to 19.
  double lo[3] = { extent[0] - 0.5, extent[2] - 0.5, extent[4] - 0.5 };
  double hi[3] = { extent[1] + 0.5, extent[3] + 0.5, extent[5] + 0.5 };
  CornerBounds(this, lo, hi, bounds);
}

bool vtkOrientedImageData::IsExtentEmpty(const int extent[6])
{
  return extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5];
}

bool vtkOrientedImageData::IsEmpty()
{
  if (IsExtentEmpty(this->GetExtent()))
  {
    return true;
  }
  vtkDataArray* scalars = this->GetPointData() ? this->GetPointData()->GetScalars() : nullptr;
  // An extent may promise voxels before any are allocated, so the array is checked as well.
  return !scalars || scalars->GetNumberOfTuples() == 0;
}

void vtkOrientedImageData::FillScalars(double value)
{
  vtkDataArray* scalars = this->GetPointData() ? this->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
  {
    return;
  }
  for (int c = 0; c < scalars->GetNumberOfComponents(); ++c)
  {
    scalars->FillComponent(c, value);
  }
  // The array is marked before the image, so an observer called by the image finds the array
  // already up to date.
  scalars->Modified();
  this->Modified();
}
