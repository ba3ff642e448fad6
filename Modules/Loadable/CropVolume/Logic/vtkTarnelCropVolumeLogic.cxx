/*
 * Crops a volume to the box of an ROI, either by copying whole voxels or by resampling onto a new
 * grid, and fits, aligns or snaps that box to the volume's voxels. Geometry passes through a small
 * set of matrix helpers: the box is described around its own centre, mapped to world and from
 * there to the input's voxel indices. Apply checks the nodes, crops into a temporary volume, and
 * touches the scene only once the crop has succeeded. The reorient methods work as a pair: start
 * puts the input under a temporary transform, and end finds that transform again through a node
 * reference on the parameter node. Failures in Apply and in the reorient pair are kept in
 * LastErrorMessage, which those methods clear on entry.
 */
#include "vtkTarnelCropVolumeLogic.h"

#include <vtkKSDLCropVolumeParametersNode.h>

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include "vtkKSDLModuleLoader_p.h"
#include "vtkTarnelCropVolumeResampler_p.h"

#include <itkImageRegion.h>
#include <itkMultiThreaderBase.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

vtkStandardNewMacro(vtkTarnelCropVolumeLogic);

namespace
{
// The key under which ReorientVolumeStart stores its transform on the parameter node.
// GetReorientTransformNode reads it and ReorientVolumeEnd clears it, so the three must agree on
// it.
const char* ReorientTransformReferenceRole()
{
  return "reorientTransform";
}
} // namespace

namespace
{
// Allowed shortfall from 1 of the cosine between two unit axes. A cosine of 0.9999 is an angle of
// about 0.8 degrees, so axes closer than that count as parallel.
constexpr double AxisTolerance = 1e-4;

/// The unit axes of a matrix's upper 3x3 (columns) and their lengths.
void MatrixAxes(vtkMatrix4x4* matrix, double axes[3][3], double lengths[3])
{
  for (int c = 0; c < 3; ++c)
  {
    // The first index of axes is the matrix column, so axes[c] is a direction vector that can go
    // straight to vtkMath. Normalize returns the length before scaling, which for an IJK-to-world
    // matrix is the voxel spacing along that index. A zero column stays zero and gives length 0,
    // which callers must check before dividing.
    for (int r = 0; r < 3; ++r)
    {
      axes[c][r] = matrix->GetElement(r, c);
    }
    lengths[c] = vtkMath::Normalize(axes[c]);
  }
}

/// The bounding box, in the coordinates \a toOut leads to, of the box
/// \a bounds (x min, x max, ...) given in the coordinates \a toOut starts from.
void TransformedBounds(vtkMatrix4x4* toOut, const double bounds[6], double out[6])
{
  // All eight corners are needed because under a rotation the smallest and largest values can come
  // from different corners on each output axis. For a rotated box the result is larger than the
  // box itself.
  for (int corner = 0; corner < 8; ++corner)
  {
    // The three bits of corner choose min or max for x, y and z. Corner 5 is binary 101, so it
    // takes x max, y min and z max.
    const double p[4] = { bounds[corner & 1 ? 1 : 0], bounds[corner & 2 ? 3 : 2], bounds[corner & 4 ? 5 : 4], 1.0 };
    double q[4];
    toOut->MultiplyPoint(p, q);
    for (int i = 0; i < 3; ++i)
    {
      // The first corner seeds both limits, since out arrives uninitialised. It must not alias
      // bounds, which is still being read for later corners.
      out[2 * i] = corner == 0 ? q[i] : std::min(out[2 * i], q[i]);
      out[2 * i + 1] = corner == 0 ? q[i] : std::max(out[2 * i + 1], q[i]);
    }
  }
}

/// The box of the ROI in its own axes, centred at the origin.
void CentredROIBounds(vtkKSDLMarkupsROINode* roi, double bounds[6])
{
  // The size is in the ROI's own units, before its parent transform, so a size of 40 gives -20 to
  // 20. The centre is left out here because GetROIToWorldMatrix already includes it; adding it in
  // both places would shift the box twice.
  double size[3];
  roi->GetSize(size);
  for (int i = 0; i < 3; ++i)
  {
    bounds[2 * i] = -0.5 * size[i];
    bounds[2 * i + 1] = 0.5 * size[i];
  }
}

/// Matrix from the ROI box's centred axes to the input's IJK.
bool ROIToIJK(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkMatrix4x4* roiToIJK)
{
  // Fails when either node has no matrix to world. The result maps the centred box first to world,
  // then to voxel indices, so its origin column is the box centre in fractional voxel indices.
  vtkNew<vtkMatrix4x4> roiToWorld;
  vtkNew<vtkMatrix4x4> ijkToWorld;
  if (!vtkTarnelCropVolumeLogic::GetROIToWorldMatrix(roi, roiToWorld) || !input->GetIJKToWorldMatrix(ijkToWorld))
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> worldToIJK;
  vtkMatrix4x4::Invert(ijkToWorld, worldToIJK);
  vtkMatrix4x4::Multiply4x4(worldToIJK, roiToWorld, roiToIJK);
  return true;
}

bool IsLinearToWorld(vtkKSDLTransformNode* transform)
{
  // A node without a parent transform sits directly in world coordinates and so counts as linear.
  return !transform || transform->IsTransformToWorldLinear();
}

/// Whether a crop has what it needs; \a why says what is missing.
bool CanCrop(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkKSDLVolumeNode* output, std::string& why)
{
  // Both crop methods run this first and rely on it: later steps describe the whole placement with
  // 4x4 matrices, which a non-linear transform cannot supply. The reason is written only on
  // failure, so a caller's string is otherwise left as it was.
  if (!roi || !input || !input->GetImageData() || !output)
  {
    why = "an ROI, an input volume with voxels and an output volume are needed";
    return false;
  }
  if (!IsLinearToWorld(roi->GetParentTransformNode()) || !IsLinearToWorld(input->GetParentTransformNode()))
  {
    why = "the ROI or the input volume is under a non-linear transform";
    return false;
  }
  return true;
}

/// The resampling of the interpolated crop (the image toolkit's resampling
/// filter and interpolators for every voxel type), in a module beside the
/// scene library opened at the first interpolated crop: its thousands of
/// toolkit symbols are not looked up at every start.
vtkTarnelCropVolumeResampler* Resampler(std::string& error)
{
  return static_cast<vtkTarnelCropVolumeResampler*>(vtkKSDLModuleLoader::Entry(
    "libvtkTarnelCropVolumeModuleLogicResampling.so", VTK_TARNEL_CROP_VOLUME_RESAMPLER_ENTRY, error));
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelCropVolumeLogic::vtkTarnelCropVolumeLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelCropVolumeLogic::~vtkTarnelCropVolumeLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LastErrorMessage: " << this->LastErrorMessage << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  this->Superclass::SetKSDLSceneInternal(newScene);
  // The scene may be null when the logic is detached. The class is registered only if the scene
  // does not know it yet, so several logics can share one scene.
  if (newScene && !newScene->IsNodeClassRegistered("vtkKSDLCropVolumeParametersNode"))
  {
    vtkNew<vtkKSDLCropVolumeParametersNode> prototype;
    newScene->RegisterNodeClass(prototype);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogic::Fail(const std::string& operation, const std::string& message)
{
  this->LastErrorMessage = message;
  vtkErrorMacro(<< operation << ": " << message);
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::GetROIToWorldMatrix(vtkKSDLMarkupsROINode* roi, vtkMatrix4x4* roiToWorld)
{
  if (!roi || !roiToWorld)
  {
    return false;
  }
  // Set to identity first, so that an ROI with no parent ends up with only its centre as a
  // translation.
  roiToWorld->Identity();
  if (vtkKSDLTransformNode* parent = roi->GetParentTransformNode())
  {
    if (!parent->IsTransformToWorldLinear() || !parent->GetMatrixTransformToWorld(roiToWorld))
    {
      return false;
    }
  }
  double center[3];
  roi->GetCenter(center);
  vtkNew<vtkMatrix4x4> centre;
  for (int i = 0; i < 3; ++i)
  {
    centre->SetElement(i, 3, center[i]);
  }
  // The centre is given in the ROI node's own coordinates, so its translation is the right-hand
  // factor and acts before the parent transform. Swapping the factors would leave the centre
  // unrotated and unscaled by the parent. Multiply4x4 works through a temporary, so the output may
  // also be an input.
  vtkMatrix4x4::Multiply4x4(roiToWorld, centre, roiToWorld);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  int extent[6], bool limitToInputExtent)
{
  if (!extent || !roi || !input || !input->GetImageData())
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> roiToIJK;
  if (!ROIToIJK(roi, input, roiToIJK))
  {
    return false;
  }
  double box[6];
  CentredROIBounds(roi, box);
  double ijk[6];
  TransformedBounds(roiToIJK, box, ijk);
  // Voxels whose centres lie in the box, a whisker of tolerance included for
  // faces that pass through voxel centres.
  const double tolerance = 1e-3;
  int inputExtent[6];
  input->GetImageData()->GetExtent(inputExtent);
  for (int i = 0; i < 3; ++i)
  {
    // Index i is kept when its centre is inside the box. A box from 2.3 to 7.8 gives ceil(2.299) =
    // 3 and floor(7.801) = 7, so five voxels. A face at 2.0004, off only by rounding, still keeps
    // voxel 2.
    extent[2 * i] = static_cast<int>(std::ceil(ijk[2 * i] - tolerance));
    extent[2 * i + 1] = static_cast<int>(std::floor(ijk[2 * i + 1] + tolerance));
    if (limitToInputExtent)
    {
      // Clamping to the input may leave a maximum below its minimum when the box misses the
      // volume. That is not corrected but reported by the return value.
      extent[2 * i] = std::max(extent[2 * i], inputExtent[2 * i]);
      extent[2 * i + 1] = std::min(extent[2 * i + 1], inputExtent[2 * i + 1]);
    }
  }
  // False also means an empty extent, in which case extent has been filled but must not be used
  // for allocation.
  return extent[0] <= extent[1] && extent[2] <= extent[3] && extent[4] <= extent[5];
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::GetInterpolatedCropOutputIJKToWorld(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  bool isotropicSpacing, double spacingScale, int extent[6], vtkMatrix4x4* ijkToWorld)
{
  // The negated comparison also rejects a NaN scale, which a plain test for less than or equal to
  // zero would let through.
  if (!roi || !input || !ijkToWorld || !extent || !(spacingScale > 0.0))
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> roiToWorld;
  vtkNew<vtkMatrix4x4> inputIJKToWorld;
  if (!GetROIToWorldMatrix(roi, roiToWorld) || !input->GetIJKToWorldMatrix(inputIJKToWorld))
  {
    return false;
  }
  double roiAxes[3][3];
  double roiScales[3];
  MatrixAxes(roiToWorld, roiAxes, roiScales);
  double inputAxes[3][3];
  double inputSpacing[3];
  MatrixAxes(inputIJKToWorld, inputAxes, inputSpacing);
  double size[3];
  roi->GetSize(size);
  double spacing[3];
  const double smallest = std::min({ inputSpacing[0], inputSpacing[1], inputSpacing[2] });
  for (int a = 0; a < 3; ++a)
  {
    // The spacing of the input axis closest to this box axis.
    int closest = 0;
    double best = -1.0;
    for (int j = 0; j < 3; ++j)
    {
      // The absolute value ignores direction, so an input axis running opposite to the box axis
      // matches as well as one running along it. The small margin in the comparison below makes
      // near ties go to the lower axis index instead of depending on rounding.
      const double alignment = std::fabs(vtkMath::Dot(roiAxes[a], inputAxes[j]));
      if (alignment > best + 1e-9)
      {
        best = alignment;
        closest = j;
      }
    }
    // For an input spaced 0.5, 0.5, 2 and a scale of 1, isotropic output is spaced 0.5 on every
    // axis. Otherwise the box axis nearest the third input axis gets 2.
    spacing[a] = (isotropicSpacing ? smallest : inputSpacing[closest]) * spacingScale;
    if (!(spacing[a] > 0.0) || !(roiScales[a] > 0.0))
    {
      return false;
    }
  }
  for (int a = 0; a < 3; ++a)
  {
    // The parent transform may scale the box, so the size is converted to world length before it
    // is divided by a world spacing.
    const double length = size[a] * roiScales[a];
    // Rounded to the nearest count, so the grid may be slightly longer or shorter than the box. A
    // side of 50 with spacing 0.9 gives 55.6, hence 56 voxels spanning 50.4. A side under half a
    // spacing still gets one voxel.
    const double count = std::max(1.0, std::floor(length / spacing[a] + 0.5));
    // The limit is per axis and is tested while the count is still a double, before the cast to
    // int could overflow. It does not bound the total number of voxels; the crop checks the
    // allocation for that.
    if (count > 1e6)
    {
      return false;
    }
    extent[2 * a] = 0;
    extent[2 * a + 1] = static_cast<int>(count) - 1;
  }
  // Axes of the box (unit length) scaled by the spacing; the grid is centred
  // on the box's centre.
  ijkToWorld->Identity();
  double centre[3] = { roiToWorld->GetElement(0, 3), roiToWorld->GetElement(1, 3), roiToWorld->GetElement(2, 3) };
  for (int r = 0; r < 3; ++r)
  {
    double origin = centre[r];
    for (int a = 0; a < 3; ++a)
    {
      ijkToWorld->SetElement(r, a, roiAxes[a][r] * spacing[a]);
      // Steps back from the box centre to the centre of voxel 0, which is half of (count - 1)
      // spacings. With 56 voxels of 0.9 that is 0.5 * 55 * 0.9 = 24.75, so the rounding excess is
      // split evenly between both ends.
      origin -= roiAxes[a][r] * spacing[a] * 0.5 * extent[2 * a + 1];
    }
    ijkToWorld->SetElement(r, 3, origin);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::GetInterpolatedCropOutputGeometry(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  bool isotropicSpacing, double spacingScale, int extent[6], double spacing[3])
{
  vtkNew<vtkMatrix4x4> ijkToWorld;
  if (!spacing || !GetInterpolatedCropOutputIJKToWorld(roi, input, isotropicSpacing, spacingScale, extent, ijkToWorld))
  {
    return false;
  }
  double axes[3][3];
  // The columns of the grid matrix are unit axes times spacing, so their lengths give the spacing
  // back.
  MatrixAxes(ijkToWorld, axes, spacing);
  return true;
}

//----------------------------------------------------------------------------
int vtkTarnelCropVolumeLogic::CropVoxelBased(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  vtkKSDLVolumeNode* output)
{
  std::string error;
  // This overload drops the reason for a failure and returns only the status, 0 for success and 1
  // for failure.
  return CropVoxelBased(roi, input, output, error);
}

//----------------------------------------------------------------------------
int vtkTarnelCropVolumeLogic::CropVoxelBased(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  vtkKSDLVolumeNode* output, std::string& why)
{
  if (!CanCrop(roi, input, output, why))
  {
    return 1;
  }
  vtkImageData* image = input->GetImageData();
  int extent[6];
  // Limiting to the input extent is required here, not just a convenience: the copy below reads
  // whole rows straight from the input buffer, and an index outside the extent would read outside
  // that memory.
  if (!GetVoxelBasedCropOutputExtent(roi, input, extent, true))
  {
    why = "the ROI holds no voxel of the input volume";
    return 1;
  }
  int inputExtent[6];
  image->GetExtent(inputExtent);
  vtkNew<vtkImageData> cropped;
  // SetDimensions makes the new extent start at 0 whatever the source indices were. The origin
  // therefore has to be moved further down.
  cropped->SetDimensions(extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1);
  const int components = image->GetNumberOfScalarComponents();
  cropped->AllocateScalars(image->GetScalarType(), components);
  if (!cropped->GetScalarPointer())
  {
    why = "not enough memory for the cropped volume";
    return 1;
  }
  // Copy row by row, the rows shared among the image toolkit's pool of
  // threads as its own filters share a region (the pool the resampling crop
  // uses too, its threads waiting already once started; most of the time
  // goes to the first touch of the new memory).
  const vtkIdType voxelBytes = static_cast<vtkIdType>(image->GetScalarSize()) * components;
  // Widened to vtkIdType before multiplying, because slice sizes and offsets in large volumes
  // exceed the range of int. Target strides follow the cropped extent while source strides follow
  // the full input extent. Cropping 100 of 512 two-byte voxels copies 200 bytes per row and steps
  // the source by 1024.
  const vtkIdType rowBytes = static_cast<vtkIdType>(extent[1] - extent[0] + 1) * voxelBytes;
  const vtkIdType sliceBytes = rowBytes * (extent[3] - extent[2] + 1);
  const vtkIdType inputRowBytes = static_cast<vtkIdType>(inputExtent[1] - inputExtent[0] + 1) * voxelBytes;
  const vtkIdType inputSliceBytes = inputRowBytes * (inputExtent[3] - inputExtent[2] + 1);
  char* target = static_cast<char*>(cropped->GetScalarPointer());
  const char* source = static_cast<const char*>(image->GetScalarPointer(extent[0], extent[2], extent[4]));
  // The region to share out has one element per row, not per voxel: size 1 along x, then rows and
  // slices. A piece is thus made of whole rows, and no row is split between threads.
  itk::ImageRegion<3> rows;
  rows.SetSize(0, 1);
  rows.SetSize(1, static_cast<itk::SizeValueType>(extent[3] - extent[2] + 1));
  rows.SetSize(2, static_cast<itk::SizeValueType>(extent[5] - extent[4] + 1));
  auto threader = itk::MultiThreaderBase::New();
  // The call returns only when the pieces are done, so the lambda may capture local variables by
  // reference. Pieces do not overlap, so threads write to separate rows and need no lock.
  threader->ParallelizeImageRegion<3>(
    rows,
    [&](const itk::ImageRegion<3>& piece) {
      const itk::IndexValueType j0 = piece.GetIndex(1);
      const itk::IndexValueType k0 = piece.GetIndex(2);
      for (itk::IndexValueType k = k0; k < k0 + static_cast<itk::IndexValueType>(piece.GetSize(2)); ++k)
      {
        // Indices in a piece are relative to the start of the crop, and so is source, which
        // already points at the first kept voxel. Adding the extent minimum here would offset the
        // copy twice.
        char* row = target + k * sliceBytes + j0 * rowBytes;
        const char* from = source + k * inputSliceBytes + j0 * inputRowBytes;
        for (itk::SizeValueType j = 0; j < piece.GetSize(1); ++j)
        {
          std::memcpy(row, from, rowBytes);
          row += rowBytes;
          from += inputRowBytes;
        }
      }
    },
    nullptr);
  cropped->GetPointData()->GetScalars()->SetName(
    image->GetPointData()->GetScalars() ? image->GetPointData()->GetScalars()->GetName() : nullptr);

  vtkNew<vtkMatrix4x4> ijkToRAS;
  input->GetIJKToRASMatrix(ijkToRAS);
  // The origin becomes the position of the first kept voxel. If the crop starts at voxel (10, 20,
  // 5), that voxel is now (0, 0, 0) and must stay at the same place. Directions and spacing do not
  // change, so only the last column is replaced.
  const double first[4] = { double(extent[0] - inputExtent[0]) + inputExtent[0],
    double(extent[2] - inputExtent[2]) + inputExtent[2], double(extent[4] - inputExtent[4]) + inputExtent[4], 1.0 };
  double origin[4];
  ijkToRAS->MultiplyPoint(first, origin);
  for (int r = 0; r < 3; ++r)
  {
    ijkToRAS->SetElement(r, 3, origin[r]);
  }
  const int wasModifying = output->StartModify();
  output->SetAndObserveImageData(cropped);
  output->SetIJKToRASMatrix(ijkToRAS);
  // The matrix is in the input's own coordinates, so the output needs the same parent transform to
  // land in the same place in world.
  output->SetAndObserveTransformNodeID(input->GetTransformNodeID());
  output->EndModify(wasModifying);
  return 0;
}

//----------------------------------------------------------------------------
int vtkTarnelCropVolumeLogic::CropInterpolated(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  vtkKSDLVolumeNode* output, bool isotropicSpacing, double spacingScale, int interpolationMode, double fillValue)
{
  std::string error;
  return CropInterpolated(roi, input, output, isotropicSpacing, spacingScale, interpolationMode, fillValue, error);
}

//----------------------------------------------------------------------------
int vtkTarnelCropVolumeLogic::CropInterpolated(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
  vtkKSDLVolumeNode* output, bool isotropicSpacing, double spacingScale, int interpolationMode, double fillValue,
  std::string& why)
{
  if (!CanCrop(roi, input, output, why))
  {
    return 1;
  }
  vtkImageData* image = input->GetImageData();
  if (!(spacingScale > 0.0) || !std::isfinite(spacingScale))
  {
    why = "the spacing scale must be a positive number";
    return 1;
  }
  // The box must overlap the input somewhere.
  {
    vtkNew<vtkMatrix4x4> roiToIJK;
    // The result is not tested because CanCrop has already ruled out missing nodes and non-linear
    // transforms.
    ROIToIJK(roi, input, roiToIJK);
    double box[6];
    CentredROIBounds(roi, box);
    double ijk[6];
    TransformedBounds(roiToIJK, box, ijk);
    int inputExtent[6];
    image->GetExtent(inputExtent);
    for (int i = 0; i < 3; ++i)
    {
      // Voxels reach half an index beyond their centres, so an extent of 0 to 99 covers -0.5 to
      // 99.5 and a box ending at -0.6 is refused. The test uses the bounding box in index space,
      // so a rotated box near a corner can pass without truly overlapping; its voxels then lie
      // outside the input.
      if (ijk[2 * i + 1] < inputExtent[2 * i] - 0.5 || ijk[2 * i] > inputExtent[2 * i + 1] + 0.5)
      {
        why = "the ROI lies outside the input volume";
        return 1;
      }
    }
  }
  int extent[6];
  vtkNew<vtkMatrix4x4> outputIJKToWorld;
  if (!GetInterpolatedCropOutputIJKToWorld(roi, input, isotropicSpacing, spacingScale, extent, outputIJKToWorld))
  {
    why = "the ROI gives no grid for the cropped volume (an empty box or too many voxels)";
    return 1;
  }
  // Output grid in the input's own coordinates.
  vtkNew<vtkMatrix4x4> worldToInputRAS;
  // Stays identity when the input has no parent, since its own coordinates are then world
  // coordinates.
  if (vtkKSDLTransformNode* parent = input->GetParentTransformNode())
  {
    parent->GetMatrixTransformFromWorld(worldToInputRAS);
  }
  vtkNew<vtkMatrix4x4> outputIJKToInputRAS;
  vtkMatrix4x4::Multiply4x4(worldToInputRAS, outputIJKToWorld, outputIJKToInputRAS);
  vtkNew<vtkMatrix4x4> inputIJKToRAS;
  input->GetIJKToRASMatrix(inputIJKToRAS);
  int inputExtent[6];
  image->GetExtent(inputExtent);
  // The resampler gets the matrix for a buffer counted from 0. For an extent starting at 10 along
  // x, index 0 of the buffer must map to where voxel 10 was, or the result would be shifted by ten
  // voxels.
  if (inputExtent[0] != 0 || inputExtent[2] != 0 || inputExtent[4] != 0)
  {
    // Voxel (0,0,0) of the buffer is the extent's first.
    const double first[4] = { double(inputExtent[0]), double(inputExtent[2]), double(inputExtent[4]), 1.0 };
    double origin[4];
    inputIJKToRAS->MultiplyPoint(first, origin);
    for (int r = 0; r < 3; ++r)
    {
      inputIJKToRAS->SetElement(r, 3, origin[r]);
    }
  }

  vtkNew<vtkImageData> resampled;
  // The grid extent starts at 0, so its maximum plus one is the dimension.
  resampled->SetDimensions(extent[1] + 1, extent[3] + 1, extent[5] + 1);
  resampled->AllocateScalars(image->GetScalarType(), image->GetNumberOfScalarComponents());
  if (!resampled->GetScalarPointer())
  {
    why = "not enough memory for the cropped volume";
    return 1;
  }
  // Averaging labels 2 and 4 would give 3, a different label, so the caller's mode is overridden
  // for label maps.
  if (vtkKSDLLabelMapVolumeNode::SafeDownCast(input))
  {
    // Labels are never blended.
    interpolationMode = vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor;
  }
  // The same string goes to the loader and to the resampler, and no text is added here when either
  // fails. The output node has not been changed at that point.
  vtkTarnelCropVolumeResampler* resampler = Resampler(why);
  if (!resampler ||
      !resampler->Resample(image, inputIJKToRAS, resampled, outputIJKToInputRAS, interpolationMode, fillValue, why))
  {
    return 1;
  }
  if (image->GetPointData()->GetScalars() && resampled->GetPointData()->GetScalars())
  {
    resampled->GetPointData()->GetScalars()->SetName(image->GetPointData()->GetScalars()->GetName());
  }
  const int wasModifying = output->StartModify();
  output->SetAndObserveImageData(resampled);
  // The grid was computed in world coordinates, so the output takes no parent transform, unlike
  // the voxel-based crop. Keeping the input's transform would apply it a second time.
  output->SetIJKToRASMatrix(outputIJKToWorld);
  output->SetAndObserveTransformNodeID(nullptr);
  output->EndModify(wasModifying);
  return 0;
}

//----------------------------------------------------------------------------
int vtkTarnelCropVolumeLogic::Apply(vtkKSDLCropVolumeParametersNode* parameters)
{
  this->LastErrorMessage.clear();
  if (!parameters)
  {
    this->Fail("Apply", "no parameter node");
    return 1;
  }
  vtkKSDLVolumeNode* input = parameters->GetInputVolumeNode();
  vtkKSDLMarkupsROINode* roi = parameters->GetROINode();
  vtkKSDLScene* scene = parameters->GetScene();
  if (!input || !input->GetImageData())
  {
    this->Fail("Apply", "no input volume with voxels");
    return 1;
  }
  if (!roi)
  {
    this->Fail("Apply", "no ROI");
    return 1;
  }
  if (!scene)
  {
    this->Fail("Apply", "the parameter node is not in a scene");
    return 1;
  }
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  // The class names must match exactly; a derived class is refused too. This keeps, for example, a
  // label map's voxels out of an ordinary volume node.
  if (output && strcmp(output->GetClassName(), input->GetClassName()) != 0)
  {
    this->Fail("Apply",
      "the output volume is a " + std::string(output->GetClassName()) + ", the input a " + input->GetClassName());
    return 1;
  }
  if (output == input)
  {
    this->Fail("Apply", "the output volume cannot be the input volume");
    return 1;
  }

  // Into a new volume first: a failing crop leaves the scene as it was.
  vtkSmartPointer<vtkKSDLVolumeNode> result =
    vtkSmartPointer<vtkKSDLVolumeNode>::Take(vtkKSDLVolumeNode::SafeDownCast(input->CreateNodeInstance()));
  if (!result)
  {
    this->Fail("Apply", "cannot make a volume of the input's class");
    return 1;
  }
  std::string why;
  const int status =
    parameters->GetVoxelBased()
      ? CropVoxelBased(roi, input, result, why)
      : CropInterpolated(roi, input, result, parameters->GetIsotropicSpacing(), parameters->GetSpacingScaling(),
          parameters->GetInterpolationMode(), parameters->GetFillValue(), why);
  if (status != 0)
  {
    this->Fail("Apply", why);
    return 1;
  }

  if (!output)
  {
    const std::string baseName = std::string(input->GetName() ? input->GetName() : "Volume") + " cropped";
    result->SetName(scene->GenerateUniqueName(baseName).c_str());
    for (const auto& attribute : input->GetAttributeNames())
    {
      result->SetAttribute(attribute.c_str(), input->GetAttribute(attribute.c_str()));
    }
    // The volume and later its display node are added to the scene before their IDs are read,
    // because the references are made by ID.
    scene->AddNode(result);
    // Shown as the input is.
    vtkKSDLVolumeDisplayNode* inputDisplay = input->GetVolumeDisplayNode();
    if (inputDisplay)
    {
      vtkSmartPointer<vtkKSDLNode> display = vtkSmartPointer<vtkKSDLNode>::Take(inputDisplay->CreateNodeInstance());
      display->CopyContent(inputDisplay, true);
      // Its colour table too (a reference, not content).
      display->CopyReferences(inputDisplay);
      if (vtkKSDLScalarVolumeDisplayNode* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display))
      {
        // The input's window/level as it is now, not one computed again from
        // the cropped voxels: the crop looks exactly like the box it shows.
        scalarDisplay->SetAutoWindowLevel(0);
      }
      scene->AddNode(display);
      result->SetAndObserveDisplayNodeID(display->GetID());
    }
    else
    {
      result->CreateDefaultDisplayNodes();
    }
    // Storing the ID makes the next Apply find this volume as its output and update it instead of
    // adding another.
    parameters->SetOutputVolumeNodeID(result->GetID());
    return 0;
  }
  // An existing output keeps its name, attributes and display node; only voxels, geometry and
  // parent transform are replaced. Both the matrix and the transform must be copied, since the two
  // crop methods divide the placement between them differently.
  const int wasModifying = output->StartModify();
  output->SetAndObserveImageData(result->GetImageData());
  vtkNew<vtkMatrix4x4> ijkToRAS;
  result->GetIJKToRASMatrix(ijkToRAS);
  output->SetIJKToRASMatrix(ijkToRAS);
  output->SetAndObserveTransformNodeID(result->GetTransformNodeID());
  output->EndModify(wasModifying);
  if (!output->GetDisplayNode())
  {
    output->CreateDefaultDisplayNodes();
  }
  return 0;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input)
{
  vtkNew<vtkMatrix4x4> roiToWorld;
  vtkNew<vtkMatrix4x4> ijkToWorld;
  if (!roi || !input || !GetROIToWorldMatrix(roi, roiToWorld) || !input->GetIJKToWorldMatrix(ijkToWorld))
  {
    return false;
  }
  double roiAxes[3][3];
  double roiScales[3];
  MatrixAxes(roiToWorld, roiAxes, roiScales);
  double inputAxes[3][3];
  double spacing[3];
  MatrixAxes(ijkToWorld, inputAxes, spacing);
  for (int a = 0; a < 3; ++a)
  {
    bool parallel = false;
    for (int j = 0; j < 3 && !parallel; ++j)
    {
      // The absolute value of the dot product accepts opposite directions, and trying each input
      // axis accepts swapped ones. A box turned by exactly 90 degrees is therefore still aligned.
      parallel = std::fabs(std::fabs(vtkMath::Dot(roiAxes[a], inputAxes[j])) - 1.0) < AxisTolerance;
    }
    if (!parallel)
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(vtkKSDLCropVolumeParametersNode* parameters)
{
  return parameters && IsROIAlignedWithInputVolume(parameters->GetROINode(), parameters->GetInputVolumeNode());
}

namespace
{
/// Puts \a roi along the axes of \a input: out of its transform when the
/// input's axes are the world's, else under a linear transform (made once
/// for the parameter node) that turns the world's axes into the input's.
bool AlignROIToVolume(vtkKSDLCropVolumeParametersNode* parameters, vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input)
{
  vtkNew<vtkMatrix4x4> ijkToWorld;
  if (!input->GetIJKToWorldMatrix(ijkToWorld))
  {
    return false;
  }
  double axes[3][3];
  double spacing[3];
  MatrixAxes(ijkToWorld, axes, spacing);
  bool worldAligned = true;
  for (int a = 0; a < 3 && worldAligned; ++a)
  {
    // A unit axis lies along a world axis when its largest component is close to 1 in size. The
    // axis (0, -1, 0) passes, while (0.8, 0.6, 0) does not.
    worldAligned = std::fabs(std::max({ std::fabs(axes[a][0]), std::fabs(axes[a][1]), std::fabs(axes[a][2]) }) - 1.0) <
                   AxisTolerance;
  }
  vtkKSDLTransformNode* alignment = parameters->GetROIAlignmentTransformNode();
  if (worldAligned)
  {
    // The ROI's stored centre is not adapted to the new parent, so the box can move in world.
    // FitROI overwrites the centre afterwards, and SnapROIToVoxelGrid saves and restores it.
    roi->SetAndObserveTransformNodeID(nullptr);
    return true;
  }
  vtkKSDLScene* scene = roi->GetScene();
  if (!scene)
  {
    return false;
  }
  if (!alignment)
  {
    vtkNew<vtkKSDLLinearTransformNode> made;
    made->SetName(
      scene->GenerateUniqueName(std::string(roi->GetName() ? roi->GetName() : "ROI") + " alignment").c_str());
    scene->AddNode(made);
    alignment = made;
    // Remembered on the parameter node so that later alignments reuse this transform instead of
    // adding more to the scene.
    parameters->SetROIAlignmentTransformNodeID(made->GetID());
  }
  vtkNew<vtkMatrix4x4> rotation;
  for (int a = 0; a < 3; ++a)
  {
    for (int r = 0; r < 3; ++r)
    {
      // Only unit directions go in, without spacing or origin, so ROI sizes keep world length
      // units.
      rotation->SetElement(r, a, axes[a][r]);
    }
  }
  // The alignment transform must hang directly under world, because its matrix was computed from
  // world axes.
  alignment->SetAndObserveTransformNodeID(nullptr);
  alignment->SetMatrixTransformToParent(rotation);
  roi->SetAndObserveTransformNodeID(alignment->GetID());
  return true;
}

/// Sets \a roi's centre and size to the box, along the ROI's own axes, that
/// holds the whole input volume (voxel edges included).
bool ResizeROIToVolume(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input)
{
  vtkNew<vtkMatrix4x4> ijkToWorld;
  vtkNew<vtkMatrix4x4> nodeToWorld;
  if (!input->GetIJKToWorldMatrix(ijkToWorld))
  {
    return false;
  }
  if (vtkKSDLTransformNode* parent = roi->GetParentTransformNode())
  {
    if (!parent->IsTransformToWorldLinear() || !parent->GetMatrixTransformToWorld(nodeToWorld))
    {
      return false;
    }
  }
  // Centre and size are set in the ROI node's coordinates, so the volume is measured there.
  // Without a parent, nodeToWorld is still identity and those are world coordinates.
  vtkNew<vtkMatrix4x4> worldToNode;
  vtkMatrix4x4::Invert(nodeToWorld, worldToNode);
  vtkNew<vtkMatrix4x4> ijkToNode;
  vtkMatrix4x4::Multiply4x4(worldToNode, ijkToWorld, ijkToNode);
  int extent[6];
  input->GetImageData()->GetExtent(extent);
  // Half a voxel is added at both ends to reach the voxel edges. An extent of 0 to 99 with spacing
  // 0.5 gives -0.5 to 99.5, a side of 50 and not 49.5.
  const double voxels[6] = { extent[0] - 0.5, extent[1] + 0.5, extent[2] - 0.5, extent[3] + 0.5, extent[4] - 0.5,
    extent[5] + 0.5 };
  double bounds[6];
  TransformedBounds(ijkToNode, voxels, bounds);
  const int wasModifying = roi->StartModify();
  roi->SetCenter(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));
  roi->SetSize(bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]);
  roi->EndModify(wasModifying);
  return true;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::FitROI(vtkKSDLCropVolumeParametersNode* parameters)
{
  vtkKSDLVolumeNode* input = parameters ? parameters->GetInputVolumeNode() : nullptr;
  vtkKSDLMarkupsROINode* roi = parameters ? parameters->GetROINode() : nullptr;
  if (!input || !input->GetImageData() || !roi)
  {
    return false;
  }
  switch (parameters->GetFitROIMode())
  {
    case vtkKSDLCropVolumeParametersNode::FitROIAlignToVolume:
      // An ROI that is already aligned keeps its current transform. Alignment has to come before
      // resizing, because the size is measured along the axes the ROI has by then.
      if (!IsROIAlignedWithInputVolume(roi, input) && !AlignROIToVolume(parameters, roi, input))
      {
        return false;
      }
      break;
    case vtkKSDLCropVolumeParametersNode::FitROIAlignToWorld: roi->SetAndObserveTransformNodeID(nullptr); break;
    // Other modes leave the ROI's orientation alone; if it is tilted against the volume, the
    // fitted box is larger than the volume.
    default: break;
  }
  return ResizeROIToVolume(roi, input);
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::SnapROIToVoxelGrid(vtkKSDLCropVolumeParametersNode* parameters)
{
  vtkKSDLVolumeNode* input = parameters ? parameters->GetInputVolumeNode() : nullptr;
  vtkKSDLMarkupsROINode* roi = parameters ? parameters->GetROINode() : nullptr;
  if (!input || !input->GetImageData() || !roi)
  {
    return false;
  }
  if (!IsROIAlignedWithInputVolume(roi, input))
  {
    // Keep the box where it is while turning it.
    double centre[3];
    // Saved in world coordinates because changing the parent transform alters what the node's own
    // centre means.
    roi->GetCenterWorld(centre);
    if (!AlignROIToVolume(parameters, roi, input))
    {
      return false;
    }
    roi->SetCenterWorld(centre);
  }
  vtkNew<vtkMatrix4x4> roiToIJK;
  if (!ROIToIJK(roi, input, roiToIJK))
  {
    return false;
  }
  double box[6];
  CentredROIBounds(roi, box);
  double ijk[6];
  TransformedBounds(roiToIJK, box, ijk);
  for (int i = 0; i < 3; ++i)
  {
    // Moves the faces outward to voxel edges, which lie at half indices. A box from 2.3 to 7.8
    // becomes 1.5 to 8.5, covering voxels 2 to 8. The 1e-6 keeps a face already on an edge, such
    // as 2.5, from jumping a whole voxel through rounding, so snapping twice changes nothing more.
    // The result is not limited to the input extent.
    ijk[2 * i] = std::floor(ijk[2 * i] + 0.5 + 1e-6) - 0.5;
    ijk[2 * i + 1] = std::ceil(ijk[2 * i + 1] - 0.5 - 1e-6) + 0.5;
    // A flat box lying exactly on an edge gives equal limits, such as 2.5 and 2.5. It is widened
    // to one voxel, 2.5 to 3.5.
    if (ijk[2 * i + 1] <= ijk[2 * i])
    {
      ijk[2 * i + 1] = ijk[2 * i] + 1.0;
    }
  }
  // Back along the box's own axes (parallel to the voxel axes now).
  vtkNew<vtkMatrix4x4> ijkToROI;
  vtkMatrix4x4::Invert(roiToIJK, ijkToROI);
  double local[6];
  TransformedBounds(ijkToROI, ijk, local);
  double centre[3];
  roi->GetCenter(centre);
  const int wasModifying = roi->StartModify();
  // The local bounds are measured from the old centre, so their midpoint is a shift to add to it,
  // not a new centre. Local bounds of -10 to 12 move the centre by 1 and give a size of 22.
  roi->SetCenter(centre[0] + 0.5 * (local[0] + local[1]), centre[1] + 0.5 * (local[2] + local[3]),
    centre[2] + 0.5 * (local[4] + local[5]));
  roi->SetSize(local[1] - local[0], local[3] - local[2], local[5] - local[4]);
  roi->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkTarnelCropVolumeLogic::GetReorientTransformNode(vtkKSDLCropVolumeParametersNode* parameters)
{
  vtkKSDLVolumeNode* input = parameters ? parameters->GetInputVolumeNode() : nullptr;
  if (!input)
  {
    return nullptr;
  }
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(parameters->GetNodeReference(ReorientTransformReferenceRole()));
  // Only while the input still hangs under it.
  return transform && input->GetParentTransformNode() == transform ? transform : nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::ReorientVolumeStart(vtkKSDLCropVolumeParametersNode* parameters)
{
  this->LastErrorMessage.clear();
  vtkKSDLVolumeNode* input = parameters ? parameters->GetInputVolumeNode() : nullptr;
  vtkKSDLScene* scene = parameters ? parameters->GetScene() : nullptr;
  if (!input || !scene)
  {
    this->Fail("ReorientVolumeStart", "no input volume");
    return false;
  }
  // Starting again while a reorientation is running succeeds and keeps the present transform, so
  // no second one is stacked on it.
  if (this->GetReorientTransformNode(parameters))
  {
    return true;
  }
  vtkNew<vtkKSDLLinearTransformNode> transform;
  transform->SetName(
    scene->GenerateUniqueName(std::string(input->GetName() ? input->GetName() : "Volume") + " reorientation").c_str());
  scene->AddNode(transform);
  // The new transform is inserted between the input and its former parent. The parent must be read
  // before the input is moved under the new transform, or it would be lost.
  transform->SetAndObserveTransformNodeID(input->GetTransformNodeID());
  // Turned about the volume's centre (in the Transforms module).
  double bounds[6];
  input->GetRASBounds(bounds);
  const double centre[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
    0.5 * (bounds[4] + bounds[5]) };
  transform->SetCenterOfTransformation(centre);
  input->SetAndObserveTransformNodeID(transform->GetID());
  parameters->SetNodeReferenceID(ReorientTransformReferenceRole(), transform->GetID());
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelCropVolumeLogic::ReorientVolumeEnd(vtkKSDLCropVolumeParametersNode* parameters, bool apply)
{
  this->LastErrorMessage.clear();
  vtkKSDLTransformNode* transform = this->GetReorientTransformNode(parameters);
  if (!transform)
  {
    this->Fail("ReorientVolumeEnd", "the input volume is not being reoriented");
    return false;
  }
  // No null check is needed on parameters or input: GetReorientTransformNode returns null for
  // either, and that case has already returned.
  vtkKSDLVolumeNode* input = parameters->GetInputVolumeNode();
  if (apply)
  {
    // With apply set, the matrix is handed to the volume itself before the transform goes away.
    // Without it, the turn is discarded and the volume returns to its former placement.
    vtkNew<vtkMatrix4x4> toParent;
    transform->GetMatrixTransformToParent(toParent);
    input->ApplyTransformMatrix(toParent);
  }
  // The input goes back to the transform's parent first, and both references to the transform are
  // dropped before the node is removed from the scene. Removing it earlier would leave the input's
  // parent to be read from a node that may be gone.
  input->SetAndObserveTransformNodeID(transform->GetTransformNodeID());
  parameters->SetNodeReferenceID(ReorientTransformReferenceRole(), nullptr);
  if (vtkKSDLScene* scene = transform->GetScene())
  {
    scene->RemoveNode(transform);
  }
  return true;
}
