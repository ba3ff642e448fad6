/*
 * Writes edits into the segments of a segmentation and prepares the images that edits work with.
 * An edit enters ModifySegmentByLabelmap as a modifier labelmap, is cut to the region that may
 * change, tested against the masks, mapped onto the segment's labelmap and then cleared from
 * segments it overwrites. The Update methods rebuild helper images on one reference grid, which
 * SetReferenceGeometry caches. Undo uses one history that follows the editor node's segmentation.
 * A state must be saved before a change: AddEmptySegment and RemoveSelectedSegment do so,
 * ModifySegmentByLabelmap leaves it to its caller.
 */
#include "vtkTarnelSegmentEditorLogic.h"

#include "vtkTarnelSegmentationsModuleLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSegmentationHistory.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

vtkStandardNewMacro(vtkTarnelSegmentEditorLogic);

namespace
{
const char* const BinaryLabelmap = "Binary labelmap";

bool IsEmptyExtent(const int extent[6])
{
  // A null extent counts as empty, so an optional extent argument can be tested without a null
  // check of its own, as ModifiableRegion does.
  return !extent || extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5];
}

// True when the image has scalars over an extent that is not empty. The values are not looked at,
// so an all-zero labelmap counts as having voxels.
bool HasVoxels(vtkImageData* image)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  int extent[6];
  image->GetExtent(extent);
  return !IsEmptyExtent(extent);
}

/// Gives \a image the geometry of \a geometry with zero unsigned char voxels.
/// The new image is made aside and taken over in one step: observers of
/// \a image (views drawing a segment) never see an extent without its voxels.
void AllocateLike(vtkOrientedImageData* image, vtkOrientedImageData* geometry, const int* extent = nullptr)
{
  // The voxels are replaced even when the geometry is the same, so this also clears an image. With
  // extent given, only that index box of the geometry's grid is allocated, under the same
  // image-to-world matrix.
  vtkNew<vtkOrientedImageData> allocated;
  vtkNew<vtkMatrix4x4> matrix;
  geometry->GetImageToWorldMatrix(matrix);
  allocated->SetImageToWorldMatrix(matrix);
  allocated->SetExtent(extent ? const_cast<int*>(extent) : geometry->GetExtent());
  allocated->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  allocated->GetPointData()->GetScalars()->Fill(0);
  image->ShallowCopy(allocated);
}

/// The segment's labelmap, created (empty) when the segment has none.
vtkOrientedImageData* SegmentLabelmap(vtkSegment* segment)
{
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(BinaryLabelmap));
  if (!labelmap)
  {
    // The new image has no voxels yet; ModifierVoxels::Apply gives it an extent when it first
    // grows. The segment keeps the image alive once this vtkNew goes out of scope, so the returned
    // pointer is borrowed from the segment.
    vtkNew<vtkOrientedImageData> created;
    segment->AddRepresentation(BinaryLabelmap, created);
    labelmap = created;
  }
  return labelmap;
}

/// Voxel region of \a image that \a other covers, intersected with \a image's
/// own extent when \a clip.
void RegionOf(vtkOrientedImageData* other, vtkOrientedImageData* image, int region[6])
{
  // The region is not cut to image's own extent here; Apply and ModifiableRegion intersect it
  // themselves where they need that.
  vtkOrientedImageDataResample::TransformExtent(other->GetExtent(), other, image, region);
}

/// The matrix from the voxel indices of \a volume to the segmentation node's
/// own coordinates, where its labelmaps lie: the volume placed in the world
/// through its linear parent transform, then brought under the segmentation
/// through the inverse of the segmentation's linear parent transform.
void VolumeToSegmentationMatrix(vtkKSDLVolumeNode* volume, vtkKSDLSegmentationNode* segmentationNode,
  vtkMatrix4x4* matrix)
{
  vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(volume, matrix);
  vtkKSDLTransformNode* parent = segmentationNode ? segmentationNode->GetParentTransformNode() : nullptr;
  if (parent && parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> fromWorld;
    parent->GetMatrixTransformFromWorld(fromWorld);
    // The right-hand matrix acts first: volume index to world, then world to the segmentation's
    // parent space. Under a segmentation moved by +10 mm along x, a volume voxel at world x = 25
    // comes out at x = 15. Without a linear parent the world matrix is already the answer.
    vtkMatrix4x4::Multiply4x4(fromWorld, matrix, matrix);
  }
}

/// The first transform above \a node that is not linear (a grid, B-spline or
/// thin-plate transform, or a composite holding one); null when the node is
/// under no transform or only under linear ones.
vtkKSDLTransformNode* NonLinearTransformAbove(vtkKSDLTransformableNode* node)
{
  vtkKSDLTransformNode* parent = node ? node->GetParentTransformNode() : nullptr;
  if (!parent || parent->IsTransformToWorldLinear())
  {
    return nullptr;
  }
  std::set<vtkKSDLTransformNode*> seen;
  // The set ends the walk if a chain of transforms leads back to a node already visited; without
  // it such a chain would loop forever.
  for (vtkKSDLTransformNode* transform = parent; transform && seen.insert(transform).second;
       transform = transform->GetParentTransformNode())
  {
    if (!transform->IsLinear())
    {
      return transform;
    }
  }
  // The chain as a whole is not linear although none of its members says so. The nearest transform
  // is returned, so that the caller still gets a non-null answer and refuses the placement.
  return parent;
}

int RoundIndex(double v)
{
  // Halves go up, and indices below 0 round the same way: 2.5 gives 3 and -0.7 gives -1. Casting v
  // + 0.5 without floor would cut -0.2 to 0 and pull such voxels one index inwards.
  return int(std::floor(v + 0.5));
}

/// Where the voxels of one image fall in the index space of another: the
/// nearest voxel of each, through an affine index-to-index matrix. The
/// products of each index with the matrix's columns are worked out once per
/// axis, so that a voxel costs three additions per coordinate (in the order
/// of vtkMatrix4x4::MultiplyPoint: the same rounding as a product per
/// voxel).
struct IndexMapping
{
  double Matrix[4][4];
  int Extent[6];
  std::vector<double> Columns[3]; // Columns[axis][index - Extent[2 axis]][row]
  /// The mapping is an integer shift (Offset), the same at every voxel of
  /// the extent: the grids share their voxels.
  bool Shift = false;
  int Offset[3] = { 0, 0, 0 };

  // The extent must not be empty: the shift test below maps its corners through Columns, which
  // would then have no entries. Apply returns earlier when its region is empty.
  IndexMapping(vtkMatrix4x4* matrix, const int extent[6])
  {
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        this->Matrix[r][c] = matrix->GetElement(r, c);
      }
    }
    std::copy(extent, extent + 6, this->Extent);
    for (int axis = 0; axis < 3; ++axis)
    {
      const int count = extent[2 * axis + 1] - extent[2 * axis] + 1;
      this->Columns[axis].resize(size_t(std::max(count, 0)) * 3);
      for (int n = 0; n < count; ++n)
      {
        const double index = double(extent[2 * axis] + n);
        for (int row = 0; row < 3; ++row)
        {
          // The share of one index in the mapped position, without the translation, which Map adds
          // once. Entries are counted from the extent's start: in an extent that begins at 5,
          // index 7 is n = 2 and fills elements 6, 7 and 8.
          this->Columns[axis][size_t(n) * 3 + row] = index * this->Matrix[row][axis];
        }
      }
    }
    // A shift when the rows of the matrix are those of the identity and the
    // voxels of the extent's corners land within 1e-3 of whole indices: the
    // map is affine, so every voxel between them does too, and rounding
    // gives the shift (as it does voxel by voxel).
    this->Shift = true;
    // Both loops end at the first corner that fails, so Offset is meaningful only when Shift is
    // still true afterwards. With identity rows, a translation of 3.0004 gives offset 3 and an
    // error of 0.0004, which is accepted; 3.4 is off by 0.4, and the voxels go through Map one by
    // one.
    for (int row = 0; row < 3 && this->Shift; ++row)
    {
      const double translation = this->Matrix[row][3];
      this->Offset[row] = RoundIndex(translation);
      for (int corner = 0; corner < 8 && this->Shift; ++corner)
      {
        const int ijk[3] = { extent[(corner & 1) ? 1 : 0], extent[(corner & 2) ? 3 : 2], extent[(corner & 4) ? 5 : 4] };
        double mapped[3];
        this->Map(ijk[0], ijk[1], ijk[2], mapped);
        this->Shift = std::fabs(mapped[row] - double(ijk[row] + this->Offset[row])) < 1e-3;
      }
    }
  }

  /// The position of voxel (i, j, k) of the extent.
  void Map(int i, int j, int k, double out[3]) const
  {
    // i, j and k must lie in the extent given to the constructor, as the tables begin at its first
    // index and end at its last.
    const double* ci = &this->Columns[0][size_t(i - this->Extent[0]) * 3];
    const double* cj = &this->Columns[1][size_t(j - this->Extent[2]) * 3];
    const double* ck = &this->Columns[2][size_t(k - this->Extent[4]) * 3];
    for (int row = 0; row < 3; ++row)
    {
      out[row] = ci[row] + cj[row] + ck[row] + this->Matrix[row][3];
    }
  }
};

/// Sets to 1 the voxels of \a to (unsigned char, all 0) within \a extent
/// where \a from (voxels T over \a fromExtent, first component) holds
/// \a label.
template <typename T>
void CopyLabel(const T* from, const int* fromExtent, int components, double label, vtkImageData* to,
  const int extent[6])
{
  // The box extent must lie in both images, because rows are addressed by pointer from the start
  // of each image's own extent. UpdateSelectedSegmentLabelmap intersects the two extents before it
  // calls this.
  const int* toExtent = to->GetExtent();
  unsigned char* toVoxels = static_cast<unsigned char*>(to->GetScalarPointer());
  const vtkIdType fromX = fromExtent[1] - fromExtent[0] + 1, fromY = fromExtent[3] - fromExtent[2] + 1;
  const vtkIdType toX = toExtent[1] - toExtent[0] + 1, toY = toExtent[3] - toExtent[2] + 1;
  for (int k = extent[4]; k <= extent[5]; ++k)
  {
    for (int j = extent[2]; j <= extent[3]; ++j)
    {
      const T* in =
        from + ((vtkIdType(k - fromExtent[4]) * fromY + (j - fromExtent[2])) * fromX + (extent[0] - fromExtent[0])) *
                 components;
      unsigned char* out =
        toVoxels + (vtkIdType(k - toExtent[4]) * toY + (j - toExtent[2])) * toX + (extent[0] - toExtent[0]);
      for (int i = 0; i <= extent[1] - extent[0]; ++i)
      {
        // Voxels with another label are passed over, as the labelmap may be a layer that several
        // segments share.
        if (double(in[vtkIdType(i) * components]) == label)
        {
          out[i] = 1;
        }
      }
    }
  }
  // Writing through the raw pointer does not change the array's modification time, so the array is
  // marked here.
  to->GetPointData()->GetScalars()->Modified();
}

/// Nearest-voxel reader of one image through a fixed world-to-index map.
struct VoxelProbe
{
  vtkImageData* Image = nullptr;
  vtkNew<vtkMatrix4x4> WorldToIjk;
  int Extent[6];

  void Set(vtkImageData* image, vtkMatrix4x4* ijkToWorld)
  {
    // The image is held without a reference and its extent is copied, so it has to stay alive and
    // keep its extent while the probe is in use. The matrix is inverted once here, which leaves
    // one matrix product for each call of Value.
    this->Image = image;
    vtkMatrix4x4::Invert(ijkToWorld, this->WorldToIjk);
    image->GetExtent(this->Extent);
  }
  /// False outside the image.
  bool Value(const double world[4], double& value) const
  {
    // value is written only when the answer is true. The fourth element of world must be 1 for the
    // matrix's translation to take part.
    double ijk[4];
    this->WorldToIjk->MultiplyPoint(world, ijk);
    const int i = RoundIndex(ijk[0]), j = RoundIndex(ijk[1]), k = RoundIndex(ijk[2]);
    if (i < this->Extent[0] || i > this->Extent[1] || j < this->Extent[2] || j > this->Extent[3] ||
        k < this->Extent[4] || k > this->Extent[5])
    {
      return false;
    }
    value = this->Image->GetScalarComponentAsDouble(i, j, k, 0);
    return true;
  }
};

/// Even-odd test of (x, y) against the polygon \a xy (x0, y0, x1, y1, ...).
bool InsidePolygon(const std::vector<double>& xy, double x, double y)
{
  bool inside = false;
  const size_t n = xy.size() / 2;
  // Edges run from point b to point a, and the first one closes the polygon from the last point to
  // the first. With no points n - 1 wraps around, but the loop then does not start and the answer
  // is false.
  for (size_t a = 0, b = n - 1; a < n; b = a++)
  {
    const double xa = xy[2 * a], ya = xy[2 * a + 1], xb = xy[2 * b], yb = xy[2 * b + 1];
    // Counts the edges crossed on the way from the point towards larger x. A level edge (ya == yb)
    // fails the first test, so its division by 0 is not reached. In the square (0,0), (4,0),
    // (4,4), (0,4), the point (2,2) is level with both upright edges, but only the one at x = 4
    // lies beyond it: one crossing, inside.
    if ((ya > y) != (yb > y) && x < (xb - xa) * (y - ya) / (yb - ya) + xa)
    {
      inside = !inside;
    }
  }
  return inside;
}
} // namespace

/// Which voxels of a modifier region may change: the editor node's mask mode
/// (segments other than the edited one) and its source intensity range.
class vtkTarnelSegmentEditorLogicEditableArea
{
public:
  // One entry for each voxel of Region, non-zero where an edit may write. Region is in the
  // modifier's index space, and so are the arguments of At.
  std::vector<std::uint8_t> Editable;
  int Region[6] = { 0, -1, 0, -1, 0, -1 };

  bool At(int i, int j, int k) const
  {
    // Outside the region the answer is false, so under a mask nothing beyond the modifier's region
    // changes, not even by the clearing that ModificationModeSet does.
    if (i < this->Region[0] || i > this->Region[1] || j < this->Region[2] || j > this->Region[3] ||
        k < this->Region[4] || k > this->Region[5])
    {
      return false;
    }
    const size_t nx = size_t(this->Region[1] - this->Region[0] + 1);
    const size_t ny = size_t(this->Region[3] - this->Region[2] + 1);
    // i runs fastest, then j, then k. With a region of 10..13, 5..6, 0..1 the voxel (11, 6, 1) is
    // entry (1 * 2 + 1) * 4 + 1 = 13.
    return this->Editable[(size_t(k - this->Region[4]) * ny + size_t(j - this->Region[2])) * nx +
                          size_t(i - this->Region[0])] != 0;
  }
};

namespace
{
/// Fills \a area over \a region of \a modifier; false when everything is
/// editable (no mask applies), so that callers skip the test.
bool ComputeEditableArea(vtkKSDLSegmentEditorNode* editorNode, vtkKSDLSegmentationNode* segmentationNode,
  vtkSegment* editedSegment, vtkOrientedImageData* modifier, const int region[6],
  vtkTarnelSegmentEditorLogicEditableArea& area)
{
  if (!editorNode)
  {
    return false;
  }
  const int maskMode = editorNode->GetMaskMode();
  vtkKSDLVolumeNode* sourceNode = editorNode->GetSourceVolumeNode();
  // The intensity range counts only when there is a source volume with voxels to read. Without one
  // the setting is passed over instead of blocking the edit.
  const bool intensityMask =
    editorNode->GetSourceVolumeIntensityMask() && sourceNode && HasVoxels(sourceNode->GetImageData());
  if (maskMode == vtkKSDLSegmentEditorNode::PaintAllowedEverywhere && !intensityMask)
  {
    return false;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());

  // Segments whose voxels bound the editable area.
  struct MaskSegment
  {
    VoxelProbe Probe;
    double Label;
  };
  // Held by pointer because a MaskSegment contains a vtkNew, which cannot be copied; the vector
  // then moves pointers when it grows.
  std::vector<std::unique_ptr<MaskSegment>> maskSegments;
  bool inside = false;
  bool segmentMask = false;
  if (maskMode != vtkKSDLSegmentEditorNode::PaintAllowedEverywhere)
  {
    segmentMask = true;
    inside = maskMode == vtkKSDLSegmentEditorNode::PaintAllowedInsideAllSegments ||
             maskMode == vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments ||
             maskMode == vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment;
    const bool visibleOnly = maskMode == vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments ||
                             maskMode == vtkKSDLSegmentEditorNode::PaintAllowedOutsideVisibleSegments;
    std::vector<std::string> ids;
    if (maskMode == vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment)
    {
      const char* maskID = editorNode->GetMaskSegmentID();
      if (maskID && segmentation->GetSegment(maskID))
      {
        ids.push_back(maskID);
      }
      else
      {
        // The masking segment is gone: nothing bounds the area.
        segmentMask = false;
      }
    }
    else
    {
      segmentation->GetSegmentIDs(ids);
    }
    for (const std::string& id : ids)
    {
      vtkSegment* segment = segmentation->GetSegment(id);
      // The edited segment does not mask itself, except in the single-segment mode, where the
      // chosen segment bounds the area whichever it is. With a null editedSegment no segment is
      // exempt.
      if (maskMode != vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment && segment == editedSegment)
      {
        continue;
      }
      // In the visible-only modes a hidden segment is treated as absent, and a hidden display node
      // hides them all. Without a display node the segments count as visible.
      if (visibleOnly && displayNode && (!displayNode->GetVisibility() || !displayNode->GetSegmentVisibility(id)))
      {
        continue;
      }
      vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(BinaryLabelmap));
      if (!HasVoxels(labelmap))
      {
        continue;
      }
      auto maskSegment = std::make_unique<MaskSegment>();
      vtkNew<vtkMatrix4x4> toWorld;
      labelmap->GetImageToWorldMatrix(toWorld);
      maskSegment->Probe.Set(labelmap, toWorld);
      // 0 is the background of a labelmap, so a segment whose label value is 0 or less is looked
      // up as 1. ModifySegmentByLabelmap and UpdateSelectedSegmentLabelmap use the same fallback,
      // and the places have to agree for a segment to be found where it was written.
      maskSegment->Label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
      maskSegments.push_back(std::move(maskSegment));
    }
  }

  // The source volume in the modifier's (segmentation's) coordinates.
  VoxelProbe sourceProbe;
  double range[2] = { 0.0, 0.0 };
  if (intensityMask)
  {
    vtkNew<vtkMatrix4x4> sourceToSegmentation;
    VolumeToSegmentationMatrix(sourceNode, segmentationNode, sourceToSegmentation);
    sourceProbe.Set(sourceNode->GetImageData(), sourceToSegmentation);
    editorNode->GetSourceVolumeIntensityMaskRange(range);
  }

  std::copy(region, region + 6, area.Region);
  const size_t nx = size_t(region[1] - region[0] + 1), ny = size_t(region[3] - region[2] + 1),
               nz = size_t(region[5] - region[4] + 1);
  area.Editable.assign(nx * ny * nz, 0);
  vtkNew<vtkMatrix4x4> modifierToWorld;
  modifier->GetImageToWorldMatrix(modifierToWorld);
  size_t index = 0;
  for (int k = region[4]; k <= region[5]; ++k)
  {
    for (int j = region[2]; j <= region[3]; ++j)
    {
      // index advances with i in the order that the area's At computes, so the loops must keep k
      // outermost and i innermost.
      for (int i = region[0]; i <= region[1]; ++i, ++index)
      {
        const double ijk[4] = { double(i), double(j), double(k), 1.0 };
        double world[4];
        // The point is in the segmentation's own coordinates, not yet under its parent transform.
        // The probes are set up for the same space, so no transform is applied here.
        modifierToWorld->MultiplyPoint(ijk, world);
        bool editable = true;
        if (segmentMask)
        {
          bool inSegment = false;
          for (const auto& maskSegment : maskSegments)
          {
            double value = 0.0;
            if (maskSegment->Probe.Value(world, value) && value == maskSegment->Label)
            {
              inSegment = true;
              break;
            }
          }
          // The inside modes want a hit and the outside modes want none. When no masking segment
          // was gathered there are no hits, so an inside mode blocks the whole region and an
          // outside mode blocks nothing.
          editable = inSegment == inside;
        }
        if (editable && intensityMask)
        {
          double value = 0.0;
          // A voxel beyond the source volume has no intensity and is not editable. Both ends
          // belong to the range: with 100..200 the values 100 and 200 pass and 99 does not.
          editable = sourceProbe.Value(world, value) && value >= range[0] && value <= range[1];
        }
        area.Editable[index] = editable ? 1 : 0;
      }
    }
  }
  return true;
}

/// The voxels of a modifier labelmap as one unsigned char a voxel, read in
/// place when the modifier holds them so, else converted once (above 0: 1).
struct ModifierInside
{
  const unsigned char* Voxels = nullptr;
  int Extent[6] = { 0, -1, 0, -1, 0, -1 };
  vtkIdType Increments[3] = { 0, 0, 0 };
  std::vector<unsigned char> Converted;

  // The modifier must have scalars; ModifySegmentByLabelmap has tested that with HasVoxels.
  // Readers go through At and Increments and need not know whether they see the modifier's own
  // array or the converted copy.
  explicit ModifierInside(vtkImageData* modifier)
  {
    modifier->GetExtent(this->Extent);
    vtkDataArray* scalars = modifier->GetPointData()->GetScalars();
    const vtkIdType nx = this->Extent[1] - this->Extent[0] + 1, ny = this->Extent[3] - this->Extent[2] + 1;
    if (scalars->GetDataType() == VTK_UNSIGNED_CHAR)
    {
      const vtkIdType components = scalars->GetNumberOfComponents();
      // Points into the modifier's own array, so the modifier must not be reallocated while this
      // object is in use.
      this->Voxels = static_cast<const unsigned char*>(scalars->GetVoidPointer(0));
      // The steps skip further components, so that only the first is read: with two components and
      // rows of 10 voxels the next voxel is 2 elements away and the next row 20.
      this->Increments[0] = components;
      this->Increments[1] = components * nx;
      this->Increments[2] = components * nx * ny;
      return;
    }
    this->Converted.resize(size_t(scalars->GetNumberOfTuples()));
    switch (scalars->GetDataType())
    {
      vtkTemplateMacro(ConvertInside(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)),
        scalars->GetNumberOfTuples(), scalars->GetNumberOfComponents(), this->Converted.data()));
      default:
        // Types that the template macro does not list are read through the array's own accessor:
        // slower, but with the same rule, above 0 becomes 1.
        for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
        {
          this->Converted[size_t(v)] = scalars->GetComponent(v, 0) > 0.0 ? 1 : 0;
        }
    }
    // Taken once Converted has its final size, since a resize could move the buffer. The copy has
    // a single component, hence the step of 1.
    this->Voxels = this->Converted.data();
    this->Increments[0] = 1;
    this->Increments[1] = nx;
    this->Increments[2] = nx * ny;
  }

  template <typename T>
  static void ConvertInside(const T* values, vtkIdType tuples, int components, unsigned char* inside)
  {
    for (vtkIdType v = 0; v < tuples; ++v)
    {
      inside[v] = values[v * components] > T(0) ? 1 : 0;
    }
  }

  /// The voxel (i, j, k), which must lie in the extent.
  const unsigned char* At(int i, int j, int k) const
  {
    return this->Voxels + (i - this->Extent[0]) * this->Increments[0] + (j - this->Extent[2]) * this->Increments[1] +
           (k - this->Extent[4]) * this->Increments[2];
  }
};

/// A modifier labelmap applied to segment labelmaps: each voxel of a
/// labelmap inside the modifier's region (and, when masked, its editable
/// area) gets the modifier's value at that voxel (the nearest voxel of the
/// modifier).
struct ModifierVoxels
{
  // Held without a reference, like the other pointers here: ModifySegmentByLabelmap keeps all of
  // them alive for as long as it uses this object.
  vtkOrientedImageData* Modifier;
  int* Region; // of the modifier, in its own index space
  bool Masked;
  // Read only when Masked is true; otherwise the area has not been filled.
  const vtkTarnelSegmentEditorLogicEditableArea* Area;
  const ModifierInside* Inside;

  /// Calls \a operation(inside, value, newValue) for each voxel of
  /// \a labelmap in the region and writes newValue where it answers true;
  /// with \a grow the labelmap is first extended over the region.
  template <typename Operation>
  void Apply(vtkOrientedImageData* labelmap, bool grow, Operation operation) const
  {
    // Region of the labelmap, in the labelmap's indices, that the modifier's region falls on. The
    // two grids may differ in origin, spacing and direction, so this.Region cannot be used on the
    // labelmap directly.
    int region[6];
    vtkNew<vtkOrientedImageData> regionGeometry;
    vtkNew<vtkMatrix4x4> modifierToWorld;
    this->Modifier->GetImageToWorldMatrix(modifierToWorld);
    regionGeometry->SetImageToWorldMatrix(modifierToWorld);
    regionGeometry->SetExtent(this->Region);
    // An empty labelmap has nothing to lose, so without grow the work ends here. With grow it
    // takes the modifier's grid over the modifier's region, and the mapping below is then a shift
    // of 0.
    if (!HasVoxels(labelmap))
    {
      if (!grow)
      {
        return;
      }
      AllocateLike(labelmap, this->Modifier, this->Region);
    }
    RegionOf(regionGeometry, labelmap, region);
    if (grow)
    {
      int padded[6];
      vtkOrientedImageDataResample::UnionExtents(labelmap->GetExtent(), region, padded);
      int current[6];
      labelmap->GetExtent(current);
      // Padding makes a new image, so it is left out when the region already fits. The extent
      // becomes the union and never shrinks: 0..9 with a region of 5..14 becomes 0..14.
      if (padded[0] != current[0] || padded[1] != current[1] || padded[2] != current[2] || padded[3] != current[3] ||
          padded[4] != current[4] || padded[5] != current[5])
      {
        vtkNew<vtkOrientedImageData> grown;
        vtkOrientedImageDataResample::PadImage(labelmap, padded, grown);
        // Takes over the padded voxels while the image object stays the same, so segments that
        // share this layer go on sharing it. The scalars are fetched further down because the
        // array is a different one from here on.
        labelmap->ShallowCopy(grown);
      }
    }
    else
    {
      // A removal cannot change voxels that the labelmap does not hold, so the region is cut to
      // the labelmap instead of the labelmap being enlarged.
      vtkOrientedImageDataResample::IntersectExtents(region, labelmap->GetExtent(), region);
    }
    if (IsEmptyExtent(region))
    {
      return;
    }
    // Labelmap index -> modifier index.
    vtkNew<vtkMatrix4x4> labelmapToWorld;
    labelmap->GetImageToWorldMatrix(labelmapToWorld);
    vtkNew<vtkMatrix4x4> worldToModifier;
    vtkMatrix4x4::Invert(modifierToWorld, worldToModifier);
    vtkNew<vtkMatrix4x4> labelmapToModifier;
    // The right-hand matrix acts first: labelmap index to the coordinates both images share, then
    // to the modifier's index.
    vtkMatrix4x4::Multiply4x4(worldToModifier, labelmapToWorld, labelmapToModifier);
    const IndexMapping mapping(labelmapToModifier, region);
    vtkDataArray* scalars = labelmap->GetPointData()->GetScalars();
    switch (scalars->GetDataType())
    {
      vtkTemplateMacro(this->ApplyTyped(static_cast<VTK_TT*>(scalars->GetVoidPointer(0)), labelmap->GetExtent(),
        scalars->GetNumberOfComponents(), region, mapping, operation));
      default: vtkGenericWarningMacro("ModifySegmentByLabelmap: labelmap voxels of an unknown type are kept"); return;
    }
    // The loop writes through raw pointers, which leaves the modification times alone. The array
    // is marked before the image, so that observers of the image find the array already marked.
    scalars->Modified();
    labelmap->Modified();
  }

  /// The loop of Apply over \a region of a labelmap of voxels T (of
  /// \a extent), through \a mapping to the modifier's voxels.
  template <typename T, typename Operation>
  void ApplyTyped(T* voxels, const int* extent, int components, const int region[6], const IndexMapping& mapping,
    Operation& operation) const
  {
    const int* r = this->Region;
    const vtkIdType nx = extent[1] - extent[0] + 1, ny = extent[3] - extent[2] + 1;
    // Puts one voxel through the operation and writes it only if the operation agrees and the
    // value differs. The operation works in double, so one lambda serves the different voxel
    // types.
    auto change = [&operation](T& voxel, bool inside) {
      const double value = double(voxel);
      double newValue = value;
      if (operation(inside, value, newValue) && newValue != value)
      {
        voxel = static_cast<T>(newValue);
      }
    };
    // Made at the first row that needs it (voxels of one byte).
    std::unique_ptr<T[]> table;
    for (int k = region[4]; k <= region[5]; ++k)
    {
      for (int j = region[2]; j <= region[3]; ++j)
      {
        T* row = voxels + (vtkIdType(k - extent[4]) * ny + (j - extent[2])) * nx * components;
        if (mapping.Shift)
        {
          // The same voxels: one row of the modifier, shifted. [low, high]
          // are the voxels of the row the modifier's region covers.
          const int mj = j + mapping.Offset[1], mk = k + mapping.Offset[2];
          // low > high stands for a row that the modifier does not cover. With a region of 0..9, a
          // modifier region of 3..20 and an offset of 1, low is max(0, 2) = 2 and high is min(9,
          // 19) = 9, so voxels 0 and 1 are outside and 2..9 are looked up.
          int low = region[1] + 1, high = region[1];
          if (mj >= r[2] && mj <= r[3] && mk >= r[4] && mk <= r[5])
          {
            low = std::max(region[0], r[0] - mapping.Offset[0]);
            high = std::min(region[1], r[1] - mapping.Offset[0]);
            if (low > high)
            {
              // Back to the agreed empty form: the first loop below runs up to low, so low has to
              // be just past region[1] for it to cover the row and no more. The two loops after it
              // then do nothing.
              low = region[1] + 1;
              high = region[1];
            }
          }
          // Begins at the voxel that low maps to, which is why it is indexed with i - low. It is
          // null for an uncovered row, as At may be asked only for voxels of the modifier's
          // extent.
          const unsigned char* modifierRow = low <= high ? this->Inside->At(low + mapping.Offset[0], mj, mk) : nullptr;
          const vtkIdType step = this->Inside->Increments[0];
          T* voxel = row + vtkIdType(region[0] - extent[0]) * components;
          if (!this->Masked)
          {
            int i = region[0];
            if constexpr (sizeof(T) == 1)
            {
              // Voxels of one byte: what change() makes of each of the 256
              // values, inside and outside, looked up.
              if (!table)
              {
                // Each pair of inside and value is worked out once and reused for later rows, so
                // the operation may depend on nothing else; the lambdas in ModifySegmentByLabelmap
                // keep to that. Entries 0..255 hold the results outside and 256..511 those inside:
                // value 3 inside is entry 259.
                table.reset(new T[512]);
                for (int value = 0; value < 256; ++value)
                {
                  for (int in = 0; in < 2; ++in)
                  {
                    // Going through unsigned char gives a signed T the same bits that the lookup's
                    // cast produces: entry 200 holds the result for a signed char of -56.
                    T voxelValue = static_cast<T>(static_cast<unsigned char>(value));
                    change(voxelValue, in != 0);
                    table[in * 256 + value] = voxelValue;
                  }
                }
              }
              const T* outside = table.get();
              const T* inside = table.get() + 256;
              for (; i < low; ++i, voxel += components)
              {
                *voxel = outside[static_cast<unsigned char>(*voxel)];
              }
              for (; i <= high; ++i, voxel += components)
              {
                *voxel =
                  (modifierRow[vtkIdType(i - low) * step] > 0 ? inside : outside)[static_cast<unsigned char>(*voxel)];
              }
              for (; i <= region[1]; ++i, voxel += components)
              {
                *voxel = outside[static_cast<unsigned char>(*voxel)];
              }
              continue;
            }
            // Wider voxels go through the operation one by one, in the same three stretches of the
            // row: before, within and after the part that the modifier covers. The voxel pointer
            // runs on from one loop to the next.
            for (; i < low; ++i, voxel += components)
            {
              change(*voxel, false);
            }
            for (; i <= high; ++i, voxel += components)
            {
              change(*voxel, modifierRow[vtkIdType(i - low) * step] > 0);
            }
            for (; i <= region[1]; ++i, voxel += components)
            {
              change(*voxel, false);
            }
            continue;
          }
          for (int i = region[0]; i <= region[1]; ++i, voxel += components)
          {
            // Tested before modifierRow is read below, because that pointer is null for an
            // uncovered row and otherwise spans low..high alone.
            const bool covered = i >= low && i <= high;
            if (this->Masked && !this->Area->At(i + mapping.Offset[0], mj, mk))
            {
              continue; // outside the editable area nothing changes
            }
            change(*voxel, covered && modifierRow[vtkIdType(i - low) * step] > 0);
          }
          continue;
        }
        for (int i = region[0]; i <= region[1]; ++i)
        {
          double out[3];
          // For grids that differ by more than a whole shift. The loop goes over the labelmap's
          // voxels and looks up the modifier, not the other way round, so a finer labelmap gets no
          // holes: a 2 mm modifier voxel sets each 1 mm labelmap voxel that is nearest to it.
          mapping.Map(i, j, k, out);
          const int mi = RoundIndex(out[0]), mj = RoundIndex(out[1]), mk = RoundIndex(out[2]);
          if (this->Masked && !this->Area->At(mi, mj, mk))
          {
            continue; // outside the editable area nothing changes
          }
          // The region test has to come first, as At may be asked only for voxels of the
          // modifier's extent and the rounded index can fall beyond it.
          const bool inside = mi >= r[0] && mi <= r[1] && mj >= r[2] && mj <= r[3] && mk >= r[4] && mk <= r[5] &&
                              *this->Inside->At(mi, mj, mk) > 0;
          change(row[vtkIdType(i - extent[0]) * components], inside);
        }
      }
    }
  }
};

/// The other segments of \a segment's segmentation that lose the voxels it
/// gains (those of other layers that the overwrite mode lets it overwrite),
/// and whether one sharing its layer keeps them (\a overlapKept).
std::vector<vtkSegment*> OverwrittenSegments(vtkSegmentation* segmentation, vtkSegment* segment,
  vtkOrientedImageData* labelmap, const std::vector<std::string>& segmentIDs, int overwriteMode,
  vtkKSDLSegmentationDisplayNode* displayNode, bool& overlapKept)
{
  std::vector<vtkSegment*> overwritten;
  overlapKept = false;
  for (const std::string& id : segmentIDs)
  {
    vtkSegment* other = segmentation->GetSegment(id);
    if (other == segment)
    {
      continue;
    }
    // Segments share a layer when they hold the same image object, so comparing the pointers
    // decides it.
    const bool sameLayer = other->GetRepresentation(BinaryLabelmap) == labelmap;
    // Under OverwriteVisibleSegments a missing display node makes the other segments count as
    // visible, so they are overwritten.
    bool overwrite = overwriteMode == vtkKSDLSegmentEditorNode::OverwriteAllSegments ||
                     (overwriteMode == vtkKSDLSegmentEditorNode::OverwriteVisibleSegments &&
                       (!displayNode || displayNode->GetSegmentVisibility(id)));
    if (sameLayer && !overwrite)
    {
      overlapKept = true;
    }
    else if (!sameLayer && overwrite)
    {
      // Writing the edited segment's own layer does not touch this segment's voxels, so the caller
      // has to clear them in a separate step.
      overwritten.push_back(other);
    }
  }
  return overwritten;
}
/// The region of the modifier (in its own index space) that an edit may
/// change: within the modification extent, when one is given, and within
/// the segmentation's own grid. Edits stay on that grid: what an effect
/// computes past it (a margin or a smoothing reaching beyond the source
/// volume's border) is not written. Effects read the segment on that grid
/// only, and it is the grid the segments are exported on. False when the
/// region is empty.
bool ModifiableRegion(vtkSegmentation* segmentation, vtkOrientedImageData* modifierLabelmap,
  const int modificationExtent[6], int modifierRegion[6])
{
  modifierLabelmap->GetExtent(modifierRegion);
  // A null or empty modification extent sets no limit; it does not stop the edit. A modifier of
  // 0..99 with a modification extent of 90..120 keeps 90..99.
  if (!IsEmptyExtent(modificationExtent))
  {
    vtkOrientedImageDataResample::IntersectExtents(modifierRegion, modificationExtent, modifierRegion);
    if (IsEmptyExtent(modifierRegion))
    {
      return false;
    }
  }
  // The grid is stored as text among the converter's parameters. When it is missing, unreadable or
  // empty, the region found so far stands.
  const std::string grid = segmentation->GetConverter()->GetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  vtkNew<vtkOrientedImageData> gridImage;
  if (!grid.empty() && vtkSegmentationConverter::DeserializeImageGeometry(grid, gridImage, false) &&
      !IsEmptyExtent(gridImage->GetExtent()))
  {
    int gridRegion[6];
    // The grid's extent counts in the grid's own indices, so it is first expressed in the
    // modifier's; intersecting the raw numbers would mix two index spaces.
    RegionOf(gridImage, modifierLabelmap, gridRegion);
    vtkOrientedImageDataResample::IntersectExtents(modifierRegion, gridRegion, modifierRegion);
    if (IsEmptyExtent(modifierRegion))
    {
      return false;
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelSegmentEditorLogic::vtkTarnelSegmentEditorLogic()
  : AlignedSourceVolume(vtkSmartPointer<vtkOrientedImageData>::New())
  , ModifierLabelmap(vtkSmartPointer<vtkOrientedImageData>::New())
  , MaskLabelmap(vtkSmartPointer<vtkOrientedImageData>::New())
  , SelectedSegmentLabelmap(vtkSmartPointer<vtkOrientedImageData>::New())
  , ReferenceGeometryImage(vtkSmartPointer<vtkOrientedImageData>::New())
  , SegmentationHistory(vtkSmartPointer<vtkSegmentationHistory>::New())
{
  // Passes changes of the history on as an event of this object, so that observers need not know
  // the history. The callback holds this object as a bare pointer, which the destructor has to
  // account for.
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(this);
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    static_cast<vtkTarnelSegmentEditorLogic*>(clientData)->InvokeEvent(SegmentationHistoryChangedEvent);
  });
  this->HistoryObserverTag = this->SegmentationHistory->AddObserver(vtkCommand::ModifiedEvent, command);
}

vtkTarnelSegmentEditorLogic::~vtkTarnelSegmentEditorLogic()
{
  // Without this, a history that something else keeps alive would call back into a deleted object.
  this->SegmentationHistory->RemoveObserver(this->HistoryObserverTag);
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SegmentEditorNode: " << this->SegmentEditorNode.GetPointer() << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::SetSegmentEditorNode(vtkKSDLSegmentEditorNode* node)
{
  if (this->SegmentEditorNode == node)
  {
    return;
  }
  this->SegmentEditorNode = node;
  this->Modified();
}

vtkKSDLSegmentEditorNode* vtkTarnelSegmentEditorLogic::GetSegmentEditorNode()
{
  return this->SegmentEditorNode;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::ModifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode,
  const char* segmentID, vtkOrientedImageData* modifierLabelmap, int modificationMode, const int modificationExtent[6],
  bool isPerSegment, bool bypassMasking)
{
  // Cleared before the first check, so that a text found after the call tells about that call
  // alone.
  this->LastModificationError.clear();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return this->ModificationFailed("there is no segmentation to edit");
  }
  if (!HasVoxels(modifierLabelmap))
  {
    return this->ModificationFailed("the edit has no voxels (no modifier labelmap)");
  }
  if (modificationMode < ModificationModeSet || modificationMode > ModificationModeRemoveAll)
  {
    return this->ModificationFailed("unknown modification mode " + std::to_string(modificationMode));
  }
  // A null or empty ID gives no segment. ModificationModeRemoveAll alone accepts that, as it works
  // on the labelmaps of the whole segmentation.
  vtkSegment* segment = segmentID && *segmentID ? segmentation->GetSegment(segmentID) : nullptr;
  if (!segment && modificationMode != ModificationModeRemoveAll)
  {
    return this->ModificationFailed(std::string("segment \"") + (segmentID ? segmentID : "") + "\" not found");
  }
  // Refused rather than written where the segment is not shown.
  const std::string placementError = GetNonLinearPlacementError(segmentationNode, this->GetSourceVolumeNode());
  if (!placementError.empty())
  {
    return this->ModificationFailed(placementError);
  }

  // Region of the modifier (in its own index space) that may change.
  int modifierRegion[6];
  // An edit that falls wholly outside the region that may change is a success without effect: true
  // is returned, no labelmap is created and no error is reported.
  if (!ModifiableRegion(segmentation, modifierLabelmap, modificationExtent, modifierRegion))
  {
    return true;
  }

  vtkKSDLSegmentEditorNode* editorNode = this->SegmentEditorNode;
  vtkTarnelSegmentEditorLogicEditableArea area;
  // When the edit is not made for one segment, null is passed so that the edited segment bounds
  // the area like the others. False means that area was not filled and that the voxels are changed
  // without a test.
  const bool masked = !bypassMasking && ComputeEditableArea(editorNode, segmentationNode,
                                          isPerSegment ? segment : nullptr, modifierLabelmap, modifierRegion, area);
  // Bypassing the masking leaves the other segments alone as well.
  const int overwriteMode = bypassMasking ? vtkKSDLSegmentEditorNode::OverwriteNone
                            : editorNode  ? editorNode->GetOverwriteMode()
                                          : vtkKSDLSegmentEditorNode::OverwriteAllSegments;
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());

  // Made once and used by each Apply below, so a modifier that needs converting is converted a
  // single time however many labelmaps change.
  const ModifierInside inside(modifierLabelmap);
  const ModifierVoxels modifier{ modifierLabelmap, modifierRegion, masked, &area, &inside };

  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);

  if (modificationMode == ModificationModeRemoveAll)
  {
    // Segments on a shared layer return the same labelmap, which is worked on once.
    std::set<vtkDataObject*> done;
    for (const std::string& id : segmentIDs)
    {
      vtkOrientedImageData* labelmap =
        vtkOrientedImageData::SafeDownCast(segmentation->GetSegment(id)->GetRepresentation(BinaryLabelmap));
      if (labelmap && done.insert(labelmap).second)
      {
        // The old value is not looked at, so under the modifier the labels of all segments on the
        // layer go to 0.
        modifier.Apply(labelmap, false, [](bool inside, double, double& newValue) {
          newValue = 0.0;
          return inside;
        });
      }
    }
    return true;
  }

  // Also run for a removal: a segment without a labelmap then gets an empty one, in which Apply
  // finds nothing to do.
  vtkOrientedImageData* labelmap = SegmentLabelmap(segment);
  const double label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
  // Set and Add can give the segment voxels that others hold. A removal gives it none, so the
  // steps that depend on adds are left out.
  const bool adds = modificationMode == ModificationModeSet || modificationMode == ModificationModeAdd;

  // Other segments that must lose the voxels this one gains.
  bool overlapKept = false;
  const std::vector<vtkSegment*> overwritten =
    OverwrittenSegments(segmentation, segment, labelmap, segmentIDs, overwriteMode, displayNode, overlapKept);
  if (adds && overlapKept)
  {
    // A shared layer cannot hold two labels in one voxel.
    segmentation->SeparateSegmentLabelmap(segmentID);
    // The segment now holds another image, so the pointer taken before the separation would still
    // lead to the shared layer.
    labelmap = SegmentLabelmap(segment);
  }
  // Read again here so that the label in force after a possible separation is the one written and
  // compared below.
  const double writtenLabel = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : label;

  switch (modificationMode)
  {
    case ModificationModeAdd:
      // Voxels outside the modifier answer false and keep their value, so the segment can only
      // gain voxels. The labelmap is grown first, as the new voxels may lie beyond it.
      modifier.Apply(labelmap, true, [writtenLabel](bool inside, double, double& newValue) {
        newValue = writtenLabel;
        return inside;
      });
      break;
    case ModificationModeSet:
      // Outside the modifier only voxels with this segment's label go to 0; labels of other
      // segments on the layer stay. The clearing reaches no further than the modifier's region, so
      // with a small modification extent the rest of the segment is kept.
      modifier.Apply(labelmap, true, [writtenLabel](bool inside, double value, double& newValue) {
        if (inside)
        {
          newValue = writtenLabel;
          return true;
        }
        newValue = 0.0;
        return value == writtenLabel;
      });
      break;
    case ModificationModeRemove:
      // The label has to match, so voxels of other segments on the same layer are left alone. The
      // labelmap is not grown, since a removal needs no new voxels.
      modifier.Apply(labelmap, false, [writtenLabel](bool inside, double value, double& newValue) {
        newValue = 0.0;
        return inside && value == writtenLabel;
      });
      break;
    default: break;
  }

  if (adds)
  {
    std::set<vtkDataObject*> done;
    for (vtkSegment* other : overwritten)
    {
      vtkOrientedImageData* otherLabelmap =
        vtkOrientedImageData::SafeDownCast(other->GetRepresentation(BinaryLabelmap));
      if (!otherLabelmap)
      {
        continue;
      }
      const double otherLabel = other->GetLabelValue() > 0 ? other->GetLabelValue() : 1.0;
      // Matched by label because this layer may hold further segments that are not to be
      // overwritten, such as hidden ones.
      modifier.Apply(otherLabelmap, false, [otherLabel](bool inside, double value, double& newValue) {
        newValue = 0.0;
        return inside && value == otherLabel;
      });
    }
  }
  // Raised after the overwritten segments have been cleared, so observers of the segment see the
  // finished edit.
  segment->Modified();
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelSegmentEditorLogic::GetNonLinearPlacementError(vtkKSDLSegmentationNode* segmentationNode,
  vtkKSDLVolumeNode* sourceNode)
{
  // The segmentation is looked at first, so it is the one named when both are under a non-linear
  // transform. A null node passes the test, because an edit can be made without a source volume.
  // An empty string means that nothing stands in the way.
  const std::pair<vtkKSDLTransformableNode*, const char*> nodes[2] = { { segmentationNode, "segmentation" },
    { sourceNode, "source volume" } };
  for (const auto& entry : nodes)
  {
    vtkKSDLTransformNode* transform = NonLinearTransformAbove(entry.first);
    if (transform)
    {
      const char* nodeName = entry.first->GetName() ? entry.first->GetName() : "";
      const char* transformName = transform->GetName() ? transform->GetName() : "";
      return std::string("the ") + entry.second + " \"" + nodeName + "\" is under the non-linear transform \"" +
             transformName + "\", which the segment editor cannot follow; harden the transform on the " + entry.second +
             " in the Transforms module (\"Harden transform\") and edit again";
    }
  }
  return std::string();
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::ModificationFailed(const std::string& reason)
{
  // The reason is kept for callers that want to show it, besides being logged. The false result
  // lets each failed check leave ModifySegmentByLabelmap in one statement.
  this->LastModificationError = reason;
  vtkErrorMacro("ModifySegmentByLabelmap: " << reason);
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateVolume(void* volumeToUpdate)
{
  // The images are told apart by address, so the argument must be one of this object's own images
  // and not a copy. Another pointer, null included, ends in false.
  if (volumeToUpdate == this->ReferenceGeometryImage.GetPointer())
  {
    return this->UpdateReferenceGeometryImage();
  }
  if (volumeToUpdate == this->AlignedSourceVolume.GetPointer())
  {
    return this->UpdateAlignedSourceVolume();
  }
  if (volumeToUpdate == this->ModifierLabelmap.GetPointer())
  {
    return this->UpdateModifierLabelmap();
  }
  if (volumeToUpdate == this->MaskLabelmap.GetPointer())
  {
    return this->UpdateMaskLabelmap();
  }
  if (volumeToUpdate == this->SelectedSegmentLabelmap.GetPointer())
  {
    return this->UpdateSelectedSegmentLabelmap();
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateReferenceGeometryImage()
{
  // Passing true allows the source volume's grid to be stored in the segmentation, so this call,
  // and the Update methods that start with it, can change the segmentation's conversion
  // parameters.
  return this->SetReferenceGeometry(this->SegmentationGeometry(true));
}

//----------------------------------------------------------------------------
std::string vtkTarnelSegmentEditorLogic::SegmentationGeometry(bool storeSourceGeometry)
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentEditorNode ? this->SegmentEditorNode->GetSegmentationNode() : nullptr;
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return std::string();
  }
  // The grid is sought in three places in this order: the one stored with the segmentation, the
  // source volume's, and the common grid of the labelmaps. An empty result means that none of them
  // gave one.
  std::string geometry = segmentation->GetConverter()->GetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  vtkKSDLVolumeNode* source = this->SegmentEditorNode->GetSourceVolumeNode();
  if (geometry.empty() && source && HasVoxels(source->GetImageData()))
  {
    // Edits follow the source volume's grid; the segmentation keeps it, so
    // that later edits do not shrink the grid to the segments painted so far,
    // and names the volume it took it from (saved with the scene, so that the
    // editor finds its source volume again when the scene is loaded).
    // The grid as the volume lies in the world, in the segmentation's own
    // coordinates (either may be under a transform).
    vtkNew<vtkMatrix4x4> ijkToSegmentation;
    VolumeToSegmentationMatrix(source, segmentationNode, ijkToSegmentation);
    geometry = vtkSegmentationConverter::SerializeImageGeometry(ijkToSegmentation, source->GetImageData()->GetExtent());
    if (storeSourceGeometry)
    {
      segmentation->GetConverter()->SetConversionParameter(
        vtkSegmentationConverter::GetReferenceImageGeometryParameterName(), geometry);
      const char* role = vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole();
      // A reference that is already set is kept. A source volume without an ID cannot be referred
      // to, but its grid is stored all the same.
      if (!segmentationNode->GetNodeReferenceID(role) && source->GetID())
      {
        segmentationNode->SetNodeReferenceID(role, source->GetID());
      }
    }
  }
  if (geometry.empty())
  {
    // Reached without a stored grid and without a source volume that has voxels. This grid is not
    // stored, so it is worked out anew at the next call and follows the labelmaps as they change.
    geometry = segmentation->DetermineCommonLabelmapGeometry();
  }
  return geometry;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::SetReferenceGeometry(const std::string& geometry)
{
  vtkKSDLSegmentationNode* segmentationNode = this->GetSegmentationNode();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (geometry.empty() || !segmentation)
  {
    return false;
  }
  // The image is current only while both the segmentation and the text are the same as last time;
  // it is then left untouched.
  if (segmentation == this->ReferenceGeometrySegmentation.GetPointer() && geometry == this->ReferenceGeometryString)
  {
    return true;
  }
  if (!vtkSegmentationConverter::DeserializeImageGeometry(geometry, this->ReferenceGeometryImage, false))
  {
    // Forgetting the key makes the next call read the geometry again, even for the grid that was
    // valid before the failure.
    this->ReferenceGeometrySegmentation = nullptr;
    this->ReferenceGeometryString.clear();
    return false;
  }
  this->ReferenceGeometrySegmentation = segmentation;
  this->ReferenceGeometryString = geometry;
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateAlignedSourceVolume()
{
  vtkKSDLVolumeNode* source = this->SegmentEditorNode ? this->SegmentEditorNode->GetSourceVolumeNode() : nullptr;
  // The source is checked before the grid, so that the reference image is not rebuilt when there
  // is nothing to align.
  if (!source || !HasVoxels(source->GetImageData()) || !this->UpdateReferenceGeometryImage())
  {
    return false;
  }
  // The source's voxels where the user sees them, in the segmentation's
  // coordinates: through the volume's and the segmentation's transforms, so
  // that what effects read lines up with the segments as they are shown.
  vtkNew<vtkOrientedImageData> sourceImage;
  // The shallow copy shares the voxels but has a matrix of its own, so placing it in the
  // segmentation's coordinates leaves the volume node as it is.
  sourceImage->ShallowCopy(source->GetImageData());
  vtkNew<vtkMatrix4x4> ijkToSegmentation;
  VolumeToSegmentationMatrix(source, this->GetSegmentationNode(), ijkToSegmentation);
  sourceImage->SetImageToWorldMatrix(ijkToSegmentation);
  // Both tests are needed: the same geometry with another extent is the same lattice over another
  // box, and the aligned image has to cover the reference extent to be read index for index with
  // the other helper images.
  if (vtkOrientedImageDataResample::DoGeometriesMatch(sourceImage, this->ReferenceGeometryImage) &&
      vtkOrientedImageDataResample::DoExtentsMatch(sourceImage, this->ReferenceGeometryImage))
  {
    // On the segmentation's grid already (the usual case): the source's own
    // voxels, which effects read and do not change.
    this->AlignedSourceVolume->ShallowCopy(sourceImage);
    return true;
  }
  // Without interpolation the values in the aligned image are values that occur in the source, so
  // intensity thresholds mean the same in both.
  return vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(sourceImage,
    this->ReferenceGeometryImage, this->AlignedSourceVolume, /*linear*/ false);
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateModifierLabelmap()
{
  if (!this->UpdateReferenceGeometryImage())
  {
    return false;
  }
  // Starts the modifier at 0 on the reference grid, so nothing of an earlier edit is left in it.
  AllocateLike(this->ModifierLabelmap, this->ReferenceGeometryImage);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateMaskLabelmap()
{
  // Everything editable: the mask is 0 everywhere (0 means allowed).
  if (!this->UpdateReferenceGeometryImage())
  {
    return false;
  }
  AllocateLike(this->MaskLabelmap, this->ReferenceGeometryImage);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::UpdateSelectedSegmentLabelmap()
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentEditorNode ? this->SegmentEditorNode->GetSegmentationNode() : nullptr;
  const char* segmentID = this->SegmentEditorNode ? this->SegmentEditorNode->GetSelectedSegmentID() : nullptr;
  vtkSegment* segment = segmentationNode && segmentationNode->GetSegmentation() && segmentID
                          ? segmentationNode->GetSegmentation()->GetSegment(segmentID)
                          : nullptr;
  if (!segment || !this->UpdateReferenceGeometryImage())
  {
    return false;
  }
  // Allocated before the segment's voxels are looked at, so that an empty segment, or one that
  // lies off the grid, gives a valid all-zero image and true.
  AllocateLike(this->SelectedSegmentLabelmap, this->ReferenceGeometryImage);
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(BinaryLabelmap));
  if (!HasVoxels(labelmap))
  {
    return true;
  }
  vtkNew<vtkOrientedImageData> resampled;
  if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(labelmap,
        this->ReferenceGeometryImage, resampled))
  {
    return false;
  }
  const double label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
  int extent[6];
  this->SelectedSegmentLabelmap->GetExtent(extent);
  vtkOrientedImageDataResample::IntersectExtents(extent, resampled->GetExtent(), extent);
  if (IsEmptyExtent(extent))
  {
    return true;
  }
  vtkDataArray* from = resampled->GetPointData()->GetScalars();
  switch (from->GetDataType())
  {
    // The result holds 0 and 1 whatever label the segment carries, so readers of this image need
    // not know the label.
    vtkTemplateMacro(CopyLabel(static_cast<const VTK_TT*>(from->GetVoidPointer(0)), resampled->GetExtent(),
      from->GetNumberOfComponents(), label, this->SelectedSegmentLabelmap, extent));
    default: return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::IsSegmentationDisplayableInView(vtkKSDLAbstractViewNode* viewNode)
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentEditorNode ? this->SegmentEditorNode->GetSegmentationNode() : nullptr;
  if (!viewNode || !segmentationNode)
  {
    return false;
  }
  // One display node that shows in the view is enough; a segmentation without display nodes gives
  // false.
  for (int n = 0; n < segmentationNode->GetNumberOfDisplayNodes(); ++n)
  {
    vtkKSDLDisplayNode* displayNode = segmentationNode->GetNthDisplayNode(n);
    if (displayNode && displayNode->IsDisplayableInView(viewNode->GetID()))
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::RasToXy(double ras[3], vtkKSDLSliceNode* sliceNode, int outputXy[2])
{
  // Set first, so that a missing slice node gives (0, 0) and does not leave the caller's old
  // values.
  outputXy[0] = outputXy[1] = 0;
  if (!sliceNode)
  {
    return;
  }
  vtkNew<vtkMatrix4x4> rasToXy;
  // Inverted into a matrix of its own, as the slice node's must not change. The depth out[2] is
  // dropped below, so a point off the slice plane gets the pixel it projects to.
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXy);
  const double in[4] = { ras[0], ras[1], ras[2], 1.0 };
  double out[4];
  rasToXy->MultiplyPoint(in, out);
  // The nearest pixel, also left of or below the view's origin: -0.7 gives -1, where a cast of
  // -0.2 would give 0.
  outputXy[0] = int(std::floor(out[0] + 0.5));
  outputXy[1] = int(std::floor(out[1] + 0.5));
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::XyzToRas(double inputXyz[3], double outputRas[3], vtkKSDLSliceNode* sliceNode)
{
  outputRas[0] = outputRas[1] = outputRas[2] = 0.0;
  if (!sliceNode)
  {
    return;
  }
  const double in[4] = { inputXyz[0], inputXyz[1], inputXyz[2], 1.0 };
  double out[4];
  // The third input coordinate moves the point along the slice's third axis; AppendPolyMask passes
  // 0 to stay on the slice plane.
  sliceNode->GetXYToRAS()->MultiplyPoint(in, out);
  outputRas[0] = out[0];
  outputRas[1] = out[1];
  outputRas[2] = out[2];
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::XyzToIjk(double inputXyz[3], int outputIjk[3], vtkKSDLSliceNode* sliceNode,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  outputIjk[0] = outputIjk[1] = outputIjk[2] = 0;
  if (!sliceNode || !image)
  {
    return;
  }
  // XyzToRas writes the first three values. The fourth stays 1, which the translation part of the
  // matrix product below needs.
  double ras[4] = { 0.0, 0.0, 0.0, 1.0 };
  XyzToRas(inputXyz, ras, sliceNode);
  vtkNew<vtkMatrix4x4> worldToIjk;
  image->GetImageToWorldMatrix(worldToIjk);
  worldToIjk->Invert();
  if (parentTransformNode)
  {
    // The image lives below the transform: world -> image's parent space first.
    vtkNew<vtkMatrix4x4> fromWorld;
    parentTransformNode->GetMatrixTransformFromWorld(fromWorld);
    // The right-hand matrix acts first, so the point leaves the world before the image's own
    // inverse is applied; the other order would be wrong as soon as either matrix holds a
    // rotation.
    vtkMatrix4x4::Multiply4x4(worldToIjk, fromWorld, worldToIjk);
  }
  double ijk[4];
  worldToIjk->MultiplyPoint(ras, ijk);
  for (int c = 0; c < 3; ++c)
  {
    outputIjk[c] = int(std::floor(ijk[c] + 0.5));
  }
}

//----------------------------------------------------------------------------
double vtkTarnelSegmentEditorLogic::GetSliceSpacing(vtkKSDLSliceNode* sliceNode, vtkKSDLSliceLogic* sliceLogic)
{
  if (!sliceNode || !sliceLogic)
  {
    return 1.0;
  }
  double spacing[3] = { 1.0, 1.0, 1.0 };
  sliceLogic->GetLowestVolumeSliceSpacing(spacing);
  // Only the third value, the spacing across the slice, is used. When it is not above 0, or a node
  // is missing, 1.0 is returned, so a caller can step by the result or divide by it.
  return spacing[2] > 0.0 ? spacing[2] : 1.0;
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::AppendImage(vtkOrientedImageData* inputImage, vtkOrientedImageData* appendedImage)
{
  if (!inputImage || !HasVoxels(appendedImage))
  {
    return;
  }
  // The greater value wins at each voxel, so a mask of 0 and 1 adds its ones and clears nothing: 1
  // with 0 stays 1, and 0 with 1 becomes 1.
  vtkOrientedImageDataResample::ModifyImage(inputImage, appendedImage, vtkOrientedImageDataResample::OPERATION_MAXIMUM);
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(vtkKSDLVolumeNode* node, vtkMatrix4x4* ijkToRas)
{
  // With no node the matrix keeps what the caller put into it; a newly made vtkMatrix4x4 is the
  // identity.
  if (!node || !ijkToRas)
  {
    return;
  }
  node->GetIJKToRASMatrix(ijkToRas);
  vtkKSDLTransformNode* parent = node->GetParentTransformNode();
  // A non-linear parent cannot be written as one matrix and is passed over, which gives the
  // placement without it. ModifySegmentByLabelmap refuses such nodes beforehand through
  // GetNonLinearPlacementError.
  if (parent && parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    vtkMatrix4x4::Multiply4x4(toWorld, ijkToRas, ijkToRas);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(vtkOrientedImageData* image, vtkKSDLSegmentationNode* node,
  vtkMatrix4x4* ijkToRas)
{
  if (!image || !ijkToRas)
  {
    return;
  }
  // The image's own matrix leads to the segmentation's coordinates, and the node's linear parent
  // transform from there to the world. Without a node the second step is left out and the result
  // is the image's matrix alone.
  image->GetImageToWorldMatrix(ijkToRas);
  vtkKSDLTransformNode* parent = node ? node->GetParentTransformNode() : nullptr;
  if (parent && parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    vtkMatrix4x4::Multiply4x4(toWorld, ijkToRas, ijkToRas);
  }
}

//----------------------------------------------------------------------------
vtkSegmentationHistory* vtkTarnelSegmentEditorLogic::CurrentHistory()
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentEditorNode ? this->SegmentEditorNode->GetSegmentationNode() : nullptr;
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  // Called at the start of saving, undoing and redoing, so a change of the editor node's
  // segmentation takes effect at the next of these calls. The history is given the segmentation
  // only when it differs. Without one the history is set to null too, and the null result makes
  // the callers answer false.
  if (this->SegmentationHistory->GetSegmentation() != segmentation)
  {
    this->SegmentationHistory->SetSegmentation(segmentation);
  }
  return segmentation ? this->SegmentationHistory.GetPointer() : nullptr;
}

bool vtkTarnelSegmentEditorLogic::SaveStateForUndo()
{
  vtkSegmentationHistory* history = this->CurrentHistory();
  // Records the state as it is now, so this has to run before the change that Undo is to take
  // back. False without a segmentation.
  return history && history->SaveState();
}

bool vtkTarnelSegmentEditorLogic::CanUndo()
{
  vtkSegmentationHistory* history = this->CurrentHistory();
  return history && history->IsRestorePreviousStateAvailable();
}

bool vtkTarnelSegmentEditorLogic::CanRedo()
{
  vtkSegmentationHistory* history = this->CurrentHistory();
  return history && history->IsRestoreNextStateAvailable();
}

bool vtkTarnelSegmentEditorLogic::Undo()
{
  // CanUndo also points the history at the current segmentation, which the direct use of
  // SegmentationHistory below relies on.
  if (!this->CanUndo())
  {
    return false;
  }
  // The two events bracket the restore, which can change several segments, so that a listening
  // view can wait and draw once. Resume is sent even when the restore fails; a pause left open
  // would keep such a view waiting.
  this->InvokeEvent(PauseRenderEvent);
  const bool restored = this->SegmentationHistory->RestorePreviousState();
  this->InvokeEvent(ResumeRenderEvent);
  return restored;
}

bool vtkTarnelSegmentEditorLogic::Redo()
{
  // As in Undo, this test comes first because it also brings the history to the current
  // segmentation.
  if (!this->CanRedo())
  {
    return false;
  }
  this->InvokeEvent(PauseRenderEvent);
  const bool restored = this->SegmentationHistory->RestoreNextState();
  this->InvokeEvent(ResumeRenderEvent);
  return restored;
}

void vtkTarnelSegmentEditorLogic::ClearUndoState()
{
  this->SegmentationHistory->RemoveAllStates();
}

int vtkTarnelSegmentEditorLogic::GetMaximumNumberOfUndoStates()
{
  return this->SegmentationHistory->GetMaximumNumberOfStates();
}

void vtkTarnelSegmentEditorLogic::SetMaximumNumberOfUndoStates(int maximumNumberOfUndoStates)
{
  this->SegmentationHistory->SetMaximumNumberOfStates(maximumNumberOfUndoStates);
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::CreateMaskImageFromPolyData(vtkPolyData* polyData, vtkOrientedImageData* outputMask,
  vtkKSDLSliceNode* sliceNode)
{
  if (!polyData || !polyData->GetPoints() || !outputMask || !sliceNode || !HasVoxels(outputMask))
  {
    return;
  }
  // What the mask held before is cleared ahead of the polygon, so fewer than three points leave it
  // all 0.
  outputMask->GetPointData()->GetScalars()->Fill(0);
  vtkPoints* points = polyData->GetPoints();
  const vtkIdType count = points->GetNumberOfPoints();
  if (count < 3)
  {
    outputMask->Modified();
    return;
  }
  // The polygon is the list of points in its order, closed from the last to the first; the cells
  // of polyData are not read. x and y are slice view coordinates, and z is ignored.
  std::vector<double> xy;
  xy.reserve(size_t(2 * count));
  for (vtkIdType n = 0; n < count; ++n)
  {
    double p[3];
    points->GetPoint(n, p);
    xy.push_back(p[0]);
    xy.push_back(p[1]);
  }

  // Voxel index -> slice view xy, and -> signed distance from the slice plane.
  vtkNew<vtkMatrix4x4> ijkToWorld;
  outputMask->GetImageToWorldMatrix(ijkToWorld);
  vtkNew<vtkMatrix4x4> rasToXy;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXy);
  vtkNew<vtkMatrix4x4> ijkToXy;
  vtkMatrix4x4::Multiply4x4(rasToXy, ijkToWorld, ijkToXy);
  vtkMatrix4x4* xyToRas = sliceNode->GetXYToRAS();
  // The third column of the slice matrix is the direction across the slice. It is brought to
  // length 1 below so that the distances come out in world units; a column of length 0 gives no
  // plane to measure from, and the mask stays 0.
  double normal[3] = { xyToRas->GetElement(0, 2), xyToRas->GetElement(1, 2), xyToRas->GetElement(2, 2) };
  double normalLength = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (normalLength <= 0.0)
  {
    return;
  }
  const double origin[3] = { xyToRas->GetElement(0, 3), xyToRas->GetElement(1, 3), xyToRas->GetElement(2, 3) };
  double distanceOfIjk[4]; // distance = d . (i, j, k, 1)
  double halfThickness = 0.0;
  for (int c = 0; c < 3; ++c)
  {
    normal[c] /= normalLength;
  }
  for (int c = 0; c < 3; ++c)
  {
    const double step = normal[0] * ijkToWorld->GetElement(0, c) + normal[1] * ijkToWorld->GetElement(1, c) +
                        normal[2] * ijkToWorld->GetElement(2, c);
    // How far one index step along this axis moves away from the slice plane. Half the sum of the
    // three is how far a voxel's box reaches to either side of its centre: steps of 0, 0 and 2
    // give a half thickness of 1.
    distanceOfIjk[c] = step;
    halfThickness += 0.5 * std::fabs(step);
  }
  // The distance of index (0, 0, 0) from the slice plane, to which the steps are added for each
  // index.
  distanceOfIjk[3] = normal[0] * (ijkToWorld->GetElement(0, 3) - origin[0]) +
                     normal[1] * (ijkToWorld->GetElement(1, 3) - origin[1]) +
                     normal[2] * (ijkToWorld->GetElement(2, 3) - origin[2]);

  int extent[6];
  outputMask->GetExtent(extent);
  for (int k = extent[4]; k <= extent[5]; ++k)
  {
    for (int j = extent[2]; j <= extent[3]; ++j)
    {
      for (int i = extent[0]; i <= extent[1]; ++i)
      {
        // Signed, measured from the plane to the voxel's centre. When the plane lies midway
        // between two layers, with centres at -1 and 1 and a half thickness of 1, the half-open
        // range takes the one at -1 and leaves the one at 1, so the mask is not two layers thick.
        const double distance = distanceOfIjk[0] * i + distanceOfIjk[1] * j + distanceOfIjk[2] * k + distanceOfIjk[3];
        // One layer of voxels: the plane cuts [-h, h) around the voxel centre.
        if (distance < -halfThickness || distance >= halfThickness)
        {
          continue;
        }
        // Only voxels of the layer get here, so the matrix product and the walk round the polygon
        // are spent on that layer alone.
        const double ijk[4] = { double(i), double(j), double(k), 1.0 };
        double p[4];
        ijkToXy->MultiplyPoint(ijk, p);
        if (InsidePolygon(xy, p[0], p[1]))
        {
          outputMask->SetScalarComponentFromDouble(i, j, k, 0, 1.0);
        }
      }
    }
  }
  outputMask->Modified();
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::AppendPolyMask(vtkOrientedImageData* input, vtkPolyData* polyData,
  vtkKSDLSliceNode* sliceNode, vtkKSDLSegmentationNode* segmentationNode)
{
  if (!input || !polyData || !polyData->GetPoints() || !sliceNode)
  {
    return;
  }
  // Mask on the input's grid, limited to the voxels near the polygon.
  vtkNew<vtkOrientedImageData> mask;
  vtkNew<vtkMatrix4x4> ijkToWorld;
  input->GetImageToWorldMatrix(ijkToWorld);
  vtkKSDLTransformNode* parent = segmentationNode ? segmentationNode->GetParentTransformNode() : nullptr;
  if (parent && parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    vtkMatrix4x4::Multiply4x4(toWorld, ijkToWorld, ijkToWorld);
  }
  // For the drawing the mask is placed in the world, where the slice node's matrix leads. The
  // input's own matrix is put back on it afterwards; the voxel indices are the same under both.
  mask->SetImageToWorldMatrix(ijkToWorld);

  vtkNew<vtkMatrix4x4> worldToIjk;
  vtkMatrix4x4::Invert(ijkToWorld, worldToIjk);
  // Starts turned inside out, so that the first point sets all six values.
  double bounds[6] = { VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX,
    -VTK_DOUBLE_MAX };
  vtkPoints* points = polyData->GetPoints();
  for (vtkIdType n = 0; n < points->GetNumberOfPoints(); ++n)
  {
    double p[3];
    points->GetPoint(n, p);
    // z is set to 0, which puts the point on the slice plane whatever depth the polygon's points
    // carry.
    double xyz[3] = { p[0], p[1], 0.0 };
    double ras[4] = { 0.0, 0.0, 0.0, 1.0 };
    XyzToRas(xyz, ras, sliceNode);
    double ijk[4];
    worldToIjk->MultiplyPoint(ras, ijk);
    for (int c = 0; c < 3; ++c)
    {
      bounds[2 * c] = std::min(bounds[2 * c], ijk[c]);
      bounds[2 * c + 1] = std::max(bounds[2 * c + 1], ijk[c]);
    }
  }
  // Comes before the bounds are turned into whole numbers: with no points they still hold
  // VTK_DOUBLE_MAX, which does not fit an int.
  if (points->GetNumberOfPoints() < 3)
  {
    return;
  }
  int extent[6];
  for (int c = 0; c < 3; ++c)
  {
    // One voxel is added on either side, because on a flat polygon the bounds have almost no
    // thickness across the slice. Indices from 2.3 to 5.6 give 1..7.
    extent[2 * c] = int(std::floor(bounds[2 * c])) - 1;
    extent[2 * c + 1] = int(std::ceil(bounds[2 * c + 1])) + 1;
  }
  if (HasVoxels(input))
  {
    // Only the voxels the input already holds can receive the mask.
    vtkOrientedImageDataResample::IntersectExtents(extent, input->GetExtent(), extent);
    if (IsEmptyExtent(extent))
    {
      return;
    }
  }
  mask->SetExtent(extent);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // The mask's voxels are allocated but not yet set at this point; the call fills them with 0
  // before it draws.
  CreateMaskImageFromPolyData(polyData, mask, sliceNode);
  // Back into the input's own coordinates.
  vtkNew<vtkMatrix4x4> inputToWorld;
  input->GetImageToWorldMatrix(inputToWorld);
  mask->SetImageToWorldMatrix(inputToWorld);
  // An input without voxels takes over the mask together with its extent. Otherwise the mask is
  // merged into the voxels the input already has.
  if (!HasVoxels(input))
  {
    input->ShallowCopy(mask);
    input->SetImageToWorldMatrix(inputToWorld);
    return;
  }
  AppendImage(input, mask);
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentEditorLogic::SetKSDLScene(vtkKSDLScene* scene)
{
  this->Scene = scene;
}

vtkKSDLScene* vtkTarnelSegmentEditorLogic::GetKSDLScene()
{
  return this->Scene;
}

void vtkTarnelSegmentEditorLogic::SetSegmentationNode(vtkKSDLSegmentationNode* node)
{
  // The choice of segmentation is kept in the editor node and not in this object, so without an
  // editor node there is nowhere to put it.
  if (!this->SegmentEditorNode)
  {
    vtkErrorMacro("SetSegmentationNode: no segment editor node");
    return;
  }
  this->SegmentEditorNode->SetAndObserveSegmentationNode(node);
}

vtkKSDLSegmentationNode* vtkTarnelSegmentEditorLogic::GetSegmentationNode()
{
  return this->SegmentEditorNode ? this->SegmentEditorNode->GetSegmentationNode() : nullptr;
}

void vtkTarnelSegmentEditorLogic::SetSourceVolumeNode(vtkKSDLVolumeNode* node)
{
  if (!this->SegmentEditorNode)
  {
    vtkErrorMacro("SetSourceVolumeNode: no segment editor node");
    return;
  }
  this->SegmentEditorNode->SetAndObserveSourceVolumeNode(node);
}

void vtkTarnelSegmentEditorLogic::SetSourceVolumeNodeID(const char* nodeID)
{
  vtkKSDLScene* scene = this->Scene;
  // A scene set on this object goes first; the editor node's own scene is the fallback.
  if (!scene && this->SegmentEditorNode)
  {
    scene = this->SegmentEditorNode->GetScene();
  }
  // A null ID, or the ID of a node that is not a volume, sets the source volume to null, so the
  // earlier choice is cleared and not kept.
  this->SetSourceVolumeNode(scene && nodeID ? vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(nodeID)) : nullptr);
}

vtkKSDLVolumeNode* vtkTarnelSegmentEditorLogic::GetSourceVolumeNode()
{
  return this->SegmentEditorNode ? this->SegmentEditorNode->GetSourceVolumeNode() : nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::CanAddSegments()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  return node && node->GetSegmentation();
}

std::string vtkTarnelSegmentEditorLogic::AddEmptySegment(const std::string& name, int status)
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  if (!node || !node->GetSegmentation())
  {
    return std::string();
  }
  // Saved before the segment is added, so that Undo takes the new segment away again.
  this->SaveStateForUndo();
  vtkSegmentation* segmentation = node->GetSegmentation();
  // Taken before the segment is added, when the count can still be 0.
  const bool first = segmentation->GetNumberOfSegments() == 0;
  std::string segmentName = name;
  if (segmentName.empty())
  {
    // The first "Segment_<n>" that is no segment's ID or name, n counting
    // from the segment count.
    std::vector<std::string> ids;
    segmentation->GetSegmentIDs(ids);
    std::set<std::string> taken(ids.begin(), ids.end());
    for (const std::string& id : ids)
    {
      if (const char* other = segmentation->GetSegment(id)->GetName())
      {
        taken.insert(other);
      }
    }
    // With Segment_1 and Segment_3 present the search starts at 3, which is taken, and ends at
    // Segment_4. A gap below the start, here Segment_2, is not filled.
    int n = segmentation->GetNumberOfSegments() + 1;
    do
    {
      segmentName = "Segment_" + std::to_string(n++);
    } while (taken.count(segmentName));
  }
  const std::string id = segmentation->AddEmptySegment("", segmentName);
  if (id.empty())
  {
    return id;
  }
  if (vtkSegment* segment = segmentation->GetSegment(id))
  {
    vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(segment, status);
    // True only when the caller gave no name and the loop above made one up.
    segment->SetNameAutoGenerated(name.empty());
    // The default terminology goes to the first segment of a segmentation; later ones are left
    // without it.
    if (first && !this->DefaultTerminologyEntry.empty())
    {
      segment->SetTerminology(this->DefaultTerminologyEntry);
    }
  }
  if (this->SegmentEditorNode)
  {
    this->SegmentEditorNode->SetSelectedSegmentID(id.c_str());
  }
  return id;
}

std::string vtkTarnelSegmentEditorLogic::RemoveSelectedSegment()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  const std::string selected = this->GetCurrentSegmentID();
  // The segment itself is looked up too, because the editor node may name one that the
  // segmentation does not hold. Past this check std::find meets the ID, so at points at an element
  // and at + 1 may be formed.
  if (!node || !node->GetSegmentation() || selected.empty() || !node->GetSegmentation()->GetSegment(selected))
  {
    return std::string();
  }
  vtkSegmentation* segmentation = node->GetSegmentation();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  const auto at = std::find(ids.begin(), ids.end(), selected);
  std::string next;
  // The segment after the removed one is selected, or else the one before: of A, B and C, removing
  // B selects C and removing C selects B. Removing the only segment gives an empty string, the
  // same result as when there was nothing to remove.
  if (at + 1 != ids.end())
  {
    next = *(at + 1);
  }
  else if (at != ids.begin())
  {
    next = *(at - 1);
  }
  // Both the next ID and the state for Undo are taken before the removal, as the segment is gone
  // afterwards.
  this->SaveStateForUndo();
  segmentation->RemoveSegment(selected);
  if (this->SegmentEditorNode)
  {
    // An empty next becomes null, which leaves the editor node without a selected segment.
    this->SegmentEditorNode->SetSelectedSegmentID(next.empty() ? nullptr : next.c_str());
  }
  return next;
}

void vtkTarnelSegmentEditorLogic::GetSegmentIDs(std::vector<std::string>& segmentIDs)
{
  // Emptied first, so a vector that is used again does not keep old IDs when there is no
  // segmentation.
  segmentIDs.clear();
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  if (node && node->GetSegmentation())
  {
    node->GetSegmentation()->GetSegmentIDs(segmentIDs);
  }
}

std::string vtkTarnelSegmentEditorLogic::GetCurrentSegmentID()
{
  const char* id = this->SegmentEditorNode ? this->SegmentEditorNode->GetSelectedSegmentID() : nullptr;
  // A missing selection becomes an empty string, as a std::string must not be built from a null
  // pointer.
  return id ? id : "";
}

void vtkTarnelSegmentEditorLogic::ToggleSourceVolumeIntensityMask()
{
  if (this->SegmentEditorNode)
  {
    this->SegmentEditorNode->SetSourceVolumeIntensityMask(!this->SegmentEditorNode->GetSourceVolumeIntensityMask());
  }
}

bool vtkTarnelSegmentEditorLogic::GetSegmentationIJKToRAS(vtkMatrix4x4* ijkToRas)
{
  // The grid is taken afresh (the segmentation is not changed by asking):
  // the last update may have been another segmentation's, or this one's grid
  // may have changed since.
  if (!ijkToRas || !this->SetReferenceGeometry(this->SegmentationGeometry(false)))
  {
    return false;
  }
  // The reference image lies in the segmentation's own coordinates; the node's parent transform is
  // added here to reach the world.
  ImageToWorldMatrix(this->ReferenceGeometryImage, this->GetSegmentationNode(), ijkToRas);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentEditorLogic::CanTriviallyConvertSourceRepresentationToBinaryLabelMap()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return false;
  }
  // Nothing has to be converted in two cases: labelmaps are the source already, or there is no
  // segment with data in another form.
  return segmentation->GetSourceRepresentationName() ==
           vtkSegmentationConverter::GetBinaryLabelmapRepresentationName() ||
         segmentation->GetNumberOfSegments() == 0;
}

bool vtkTarnelSegmentEditorLogic::TrivialSetSourceRepresentationToBinaryLabelmap()
{
  if (!this->CanTriviallyConvertSourceRepresentationToBinaryLabelMap())
  {
    return false;
  }
  // Used without a null check because the test above is false when there is no node or no
  // segmentation.
  vtkSegmentation* segmentation = this->GetSegmentationNode()->GetSegmentation();
  const std::string labelmap = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (segmentation->GetSourceRepresentationName() != labelmap)
  {
    segmentation->SetSourceRepresentationName(labelmap);
  }
  return true;
}

bool vtkTarnelSegmentEditorLogic::SetSourceRepresentationToBinaryLabelMap()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return false;
  }
  const std::string labelmap = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (segmentation->GetSourceRepresentationName() == labelmap)
  {
    return true;
  }
  KSDLNodeModifyBlocker blocker(node);
  // The labelmaps are made before they are named as the source. If that fails, the function leaves
  // with the earlier source representation still in force.
  if (!segmentation->CreateRepresentation(labelmap, true))
  {
    return false;
  }
  segmentation->SetSourceRepresentationName(labelmap);
  return true;
}

void vtkTarnelSegmentEditorLogic::CreateAndSetBlankSourceVolumeIfNeeded()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The order of the tests matters: a node can only come from an editor node, so the third test
  // may use that one, and the grid is updated only once a volume is wanted. With no source volume
  // the grid comes from the stored geometry or from the labelmaps.
  if (!node || !scene || this->SegmentEditorNode->GetSourceVolumeNode() || !this->UpdateReferenceGeometryImage())
  {
    return;
  }
  int extent[6];
  this->ReferenceGeometryImage->GetExtent(extent);
  if (IsEmptyExtent(extent))
  {
    return;
  }
  const std::string name = std::string(node->GetName() ? node->GetName() : "Segmentation") + " blank volume";
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(
    scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", scene->GetUniqueNameByString(name.c_str())));
  if (!volume)
  {
    return;
  }
  // The volume's image carries the grid's extent; its geometry goes into the
  // node's IJK-to-RAS matrix.
  vtkNew<vtkImageData> image;
  image->SetExtent(extent);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(0.0);
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->ReferenceGeometryImage->GetImageToWorldMatrix(ijkToRas);
  volume->SetIJKToRASMatrix(ijkToRas);
  volume->SetAndObserveImageData(image);
  // The grid is in the segmentation's coordinates: under the segmentation's
  // transform the volume lies where the segments are shown, voxel for voxel.
  volume->SetAndObserveTransformNodeID(node->GetTransformNodeID());
  volume->CreateDefaultDisplayNodes();
  // Made the source last, when it has its voxels, placement and display nodes, so that observers
  // of the editor node do not meet a half-built volume.
  this->SetSourceVolumeNode(volume);
}

vtkKSDLColorTableNode* vtkTarnelSegmentEditorLogic::ExportSegmentationToColorTableNode()
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!segmentation || !scene)
  {
    return nullptr;
  }
  // A segmentation called Heart gives Heart_ColorTable; one without a name gives
  // Segmentation_ColorTable.
  const std::string name = std::string(node->GetName() ? node->GetName() : "Segmentation") + "_ColorTable";
  return vtkTarnelSegmentationsModuleLogic::AddSegmentsColorTableNode(scene, segmentation, {}, name);
}

void vtkTarnelSegmentEditorLogic::ToggleSegmentationSurfaceRepresentation(bool isSurfaceRepresentationOn)
{
  vtkKSDLSegmentationNode* node = this->GetSegmentationNode();
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  KSDLNodeModifyBlocker blocker(node);
  if (isSurfaceRepresentationOn)
  {
    // The surface becomes the preferred 3D form only if it could be made; otherwise the display
    // node keeps its setting.
    if (segmentation->CreateRepresentation(surface))
    {
      if (vtkKSDLSegmentationDisplayNode* display =
            vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()))
      {
        display->SetPreferredDisplayRepresentationName3D(surface.c_str());
      }
    }
  }
  else if (segmentation->GetSourceRepresentationName() != surface)
  {
    // The surface is removed only while it is a derived form. As the source representation it
    // holds the segments' own data, so switching it off then changes nothing.
    segmentation->RemoveRepresentation(surface);
  }
}
