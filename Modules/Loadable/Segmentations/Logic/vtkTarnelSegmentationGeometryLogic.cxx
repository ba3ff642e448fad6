/*
 * Works out a voxel grid for a segmentation from another node, then stores it in the segmentation
 * and moves existing labelmaps onto it. The steps share one output image that holds the grid:
 * CalculateOutputGeometry fills it, and the storing and resampling methods read it, so the
 * calculation must succeed first. Storing should come before resampling, because labelmaps derived
 * from another representation are rebuilt through the segmentation's converter, which holds the
 * stored grid, and not from the output image directly. Changing a node or an option does not
 * recompute the grid; the calculation has to be called again.
 */
#include "vtkTarnelSegmentationGeometryLogic.h"

#include "vtkTarnelSegmentEditorLogic.h"
#include "vtkTarnelSegmentationsModuleLogic.h"

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <set>

vtkStandardNewMacro(vtkTarnelSegmentationGeometryLogic);

namespace
{
const unsigned long ReferenceImageGeometryChangedEvent = 23000;

/// Whether voxel counts per axis can index an image (each an int, all of
/// them together a vtkIdType); false for non-finite counts.
bool FitsInGrid(const double counts[3])
{
  // The product is kept as a double because an integer product could overflow before it was
  // tested. Three axes of 3,000,000 voxels each fit an int, but together give 2.7e19 and are
  // refused; the limit lies just below the largest signed 64-bit value, about 9.22e18.
  double total = 1.0;
  for (int axis = 0; axis < 3; ++axis)
  {
    if (!std::isfinite(counts[axis]) || counts[axis] > VTK_INT_MAX)
    {
      return false;
    }
    total *= counts[axis];
  }
  return total < 9.0e18;
}

/// The parent transform of \a node (null for none, or for no node).
vtkKSDLTransformNode* ParentTransform(vtkKSDLTransformableNode* node)
{
  return node ? node->GetParentTransformNode() : nullptr;
}
} // namespace

vtkTarnelSegmentationGeometryLogic::vtkTarnelSegmentationGeometryLogic()
{
  // This one image lives as long as the logic and is refilled in place, so a pointer from
  // GetOutputGeometryImageData shows the result of the latest calculation.
  this->OutputGeometryImageData = vtkOrientedImageData::New();
}

vtkTarnelSegmentationGeometryLogic::~vtkTarnelSegmentationGeometryLogic()
{
  // Setting null gives back the references that the setters took on the two nodes.
  this->SetInputSegmentationNode(nullptr);
  this->SetSourceGeometryNode(nullptr);
  this->OutputGeometryImageData->Delete();
}

void vtkTarnelSegmentationGeometryLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "OversamplingFactor: " << this->OversamplingFactor << "\n";
  os << indent << "IsotropicSpacing: " << this->IsotropicSpacing << "\n";
  os << indent << "PadSegmentation: " << this->PadSegmentation << "\n";
}

void vtkTarnelSegmentationGeometryLogic::SetInputSegmentationNode(vtkKSDLSegmentationNode* node)
{
  vtkSetObjectBodyMacro(InputSegmentationNode, vtkKSDLSegmentationNode, node);
}

void vtkTarnelSegmentationGeometryLogic::SetSourceGeometryNode(vtkKSDLDisplayableNode* node)
{
  vtkSetObjectBodyMacro(SourceGeometryNode, vtkKSDLDisplayableNode, node);
}

void vtkTarnelSegmentationGeometryLogic::ResetGeometryImageData()
{
  // Leaves an empty extent, which ResampleLabelmapsInSegmentationNode takes as "no grid computed".
  this->OutputGeometryImageData->Initialize();
}

bool vtkTarnelSegmentationGeometryLogic::IsSourceSegmentationWithBinaryLabelmapMaster()
{
  vtkKSDLSegmentationNode* source = vtkKSDLSegmentationNode::SafeDownCast(this->SourceGeometryNode);
  return source && source->GetSegmentation() &&
         source->GetSegmentation()->GetSourceRepresentationName() ==
           vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
}

std::string vtkTarnelSegmentationGeometryLogic::CalculateOutputGeometry()
{
  // Every error return below comes before the output is written, so a failed call leaves the grid
  // empty and not with the values of an earlier call.
  this->ResetGeometryImageData();
  if (!this->InputSegmentationNode)
  {
    return "No input segmentation specified";
  }
  if (!this->SourceGeometryNode)
  {
    return "No source geometry node specified";
  }
  vtkOrientedImageData* output = this->OutputGeometryImageData;
  auto grid = vtkSmartPointer<vtkOrientedImageData>::New();
  // Set by the two branches that supply a grid of their own; any other source is handled by its
  // bounds and UserSpacing further down.
  bool takesVolumeOptions = false;
  if (vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(this->SourceGeometryNode))
  {
    if (!vtkTarnelSegmentationsModuleLogic::GetVolumeGeometry(volume, grid))
    {
      return volume->GetImageData() ? "The source geometry has an invalid spacing" : "The source volume has no image";
    }
    // The grid as the volume is shown, through its transform.
    vtkNew<vtkMatrix4x4> volumeToWorld;
    vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(volume, volumeToWorld);
    grid->SetImageToWorldMatrix(volumeToWorld);
    takesVolumeOptions = true;
  }
  else if (this->IsSourceSegmentationWithBinaryLabelmapMaster())
  {
    vtkSegmentation* segmentation = vtkKSDLSegmentationNode::SafeDownCast(this->SourceGeometryNode)->GetSegmentation();
    const std::string text = segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_SEGMENTS);
    if (text.empty() || !vtkSegmentationConverter::DeserializeImageGeometry(text, grid, false))
    {
      return "The source segmentation has no labelmap geometry";
    }
    // In the world, through the source segmentation's transform.
    vtkNew<vtkMatrix4x4> sourceToWorld;
    vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(
      ParentTransform(vtkKSDLSegmentationNode::SafeDownCast(this->SourceGeometryNode)), nullptr, sourceToWorld);
    vtkNew<vtkMatrix4x4> gridToWorld;
    grid->GetImageToWorldMatrix(gridToWorld);
    // The right-hand matrix applies first: voxel index to source segmentation, then to world.
    // Multiply4x4 allows the result to overwrite an input.
    vtkMatrix4x4::Multiply4x4(sourceToWorld, gridToWorld, gridToWorld);
    grid->SetImageToWorldMatrix(gridToWorld);
    takesVolumeOptions = true;
  }

  if (takesVolumeOptions)
  {
    // Written as a negated comparison so that NaN is refused too. An infinite factor would make
    // the new spacing zero.
    if (!(this->OversamplingFactor > 0.0) || !std::isfinite(this->OversamplingFactor))
    {
      return "Invalid oversampling factor";
    }
    int extent[6];
    grid->GetExtent(extent);
    if (vtkOrientedImageData::IsExtentEmpty(extent))
    {
      return "The source geometry has no voxels";
    }
    double spacing[3];
    grid->GetSpacing(spacing);
    double newSpacing[3];
    for (int axis = 0; axis < 3; ++axis)
    {
      if (!(spacing[axis] > 0.0) || !std::isfinite(spacing[axis]))
      {
        return "The source geometry has an invalid spacing";
      }
      newSpacing[axis] = spacing[axis] / this->OversamplingFactor;
    }
    if (this->IsotropicSpacing)
    {
      // Taken after oversampling: spacing 0.5, 0.5, 3 with factor 2 becomes 0.25, 0.25, 1.5 and
      // then 0.25 on all axes.
      const double smallest = std::min({ newSpacing[0], newSpacing[1], newSpacing[2] });
      newSpacing[0] = newSpacing[1] = newSpacing[2] = smallest;
    }
    // The new voxels fill the same region: corner of the first voxel kept.
    double directions[3][3];
    grid->GetDirections(directions);
    double origin[3];
    grid->GetOrigin(origin);
    int newExtent[6];
    double newOrigin[3] = { origin[0], origin[1], origin[2] };
    double counts[3];
    for (int axis = 0; axis < 3; ++axis)
    {
      const int count = extent[2 * axis + 1] - extent[2 * axis] + 1;
      // Rounds to the nearest whole number of voxels, with at least one. Ten voxels of 3 at a new
      // spacing of 0.25 give 120; ten voxels of 1 at 0.7 give 14.29, so 14, and the grid ends 0.2
      // short of the old region.
      counts[axis] = std::max(1.0, std::floor(count * spacing[axis] / newSpacing[axis] + 0.5));
    }
    // Must come before the casts below, since converting a double outside the int range is
    // undefined.
    if (!FitsInGrid(counts))
    {
      return "The oversampled grid has too many voxels";
    }
    for (int axis = 0; axis < 3; ++axis)
    {
      const int newCount = static_cast<int>(counts[axis]);
      // The new extent starts at 0 whatever the source extent starts at; the source's start index
      // goes into the origin instead.
      newExtent[2 * axis] = 0;
      newExtent[2 * axis + 1] = newCount - 1;
      // World position of the corner of the first voxel on this axis, then
      // the centre of the first new voxel.
      const double shift = (extent[2 * axis] - 0.5) * spacing[axis] + 0.5 * newSpacing[axis];
      // The shift runs along the grid's own axis, whose world direction is a column of the matrix.
      // With a first index of 4, spacing 1 and new spacing 0.5 it is 3.5 + 0.25 = 3.75, the centre
      // of a new voxel that starts at 3.5, where the old one started.
      for (int c = 0; c < 3; ++c)
      {
        newOrigin[c] += directions[c][axis] * shift;
      }
    }
    output->SetExtent(newExtent);
    output->SetSpacing(newSpacing);
    output->SetOrigin(newOrigin);
    output->SetDirections(directions);
  }
  else
  {
    // Starts inverted, so a node that leaves the bounds untouched fails the check below. Equal
    // bounds pass: a flat source gets one voxel on that axis.
    double bounds[6] = { 1, -1, 1, -1, 1, -1 };
    this->SourceGeometryNode->GetRASBounds(bounds);
    if (!(bounds[0] <= bounds[1]) || !(bounds[2] <= bounds[3]) || !(bounds[4] <= bounds[5]))
    {
      return "The source node has no extent";
    }
    for (double s : this->UserSpacing)
    {
      if (!(s > 0.0))
      {
        return "Invalid spacing";
      }
    }
    int extent[6];
    double origin[3];
    double counts[3];
    for (int axis = 0; axis < 3; ++axis)
    {
      // Rounds up so that the grid covers the whole source: a length of 10.2 at spacing 1 takes 11
      // voxels, and the excess lies beyond the upper bound.
      counts[axis] = std::max(1.0, std::ceil((bounds[2 * axis + 1] - bounds[2 * axis]) / this->UserSpacing[axis]));
    }
    if (!FitsInGrid(counts))
    {
      return "The grid over the source has too many voxels";
    }
    for (int axis = 0; axis < 3; ++axis)
    {
      const int count = static_cast<int>(counts[axis]);
      extent[2 * axis] = 0;
      extent[2 * axis + 1] = count - 1;
      // The origin is a voxel centre, so it lies half a spacing inside the lower bound: bound -5
      // with spacing 2 gives -4.
      origin[axis] = bounds[2 * axis] + 0.5 * this->UserSpacing[axis];
    }
    output->SetExtent(extent);
    output->SetSpacing(this->UserSpacing);
    output->SetOrigin(origin);
    double identity[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    output->SetDirections(identity);
  }

  // The grid was worked out in the world; the segmentation's labelmaps lie
  // in its own coordinates, under its transform.
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  // A null node stands for the world here. Under a rotated segmentation, a grid built from bounds
  // stays aligned with the world axes but gets rotated directions in the segmentation's
  // coordinates.
  vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(nullptr, ParentTransform(this->InputSegmentationNode),
    worldToSegmentation);
  vtkNew<vtkMatrix4x4> outputToWorld;
  output->GetImageToWorldMatrix(outputToWorld);
  vtkMatrix4x4::Multiply4x4(worldToSegmentation, outputToWorld, outputToWorld);
  output->SetImageToWorldMatrix(outputToWorld);

  // Done after the move into segmentation coordinates, because the segments' extent is measured in
  // the index space of the final grid.
  if (this->PadSegmentation)
  {
    // Grow the grid to hold the segments that are there now.
    vtkSegmentation* segmentation = this->InputSegmentationNode->GetSegmentation();
    int current[6];
    segmentation->DetermineCommonLabelmapExtent(current, output, {}, true, false);
    if (!vtkOrientedImageData::IsExtentEmpty(current))
    {
      int extent[6];
      output->GetExtent(extent);
      int grown[6];
      // The origin stays, so the extent may now start below 0: 0 to 99 joined with -5 to 60 gives
      // -5 to 99.
      vtkOrientedImageDataResample::UnionExtents(extent, current, grown);
      output->SetExtent(grown);
    }
  }
  return "";
}

// Stores the output grid as it stands, so call it after CalculateOutputGeometry has returned an
// empty text. Existing labelmap voxels are not touched here.
void vtkTarnelSegmentationGeometryLogic::SetReferenceImageGeometryInSegmentationNode()
{
  if (!this->InputSegmentationNode || !this->InputSegmentationNode->GetSegmentation())
  {
    vtkErrorMacro("SetReferenceImageGeometryInSegmentationNode: no input segmentation");
    return;
  }
  vtkSegmentation* segmentation = this->InputSegmentationNode->GetSegmentation();
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(this->OutputGeometryImageData));
  this->InputSegmentationNode->SetNodeReferenceID("referenceImageGeometryRef",
    this->SourceGeometryNode ? this->SourceGeometryNode->GetID() : nullptr);
  // Sent last, so that observers find both the grid and the source reference already updated.
  this->InputSegmentationNode->InvokeEvent(ReferenceImageGeometryChangedEvent);
}

bool vtkTarnelSegmentationGeometryLogic::ResampleLabelmapsInSegmentationNode()
{
  vtkSegmentation* segmentation =
    this->InputSegmentationNode ? this->InputSegmentationNode->GetSegmentation() : nullptr;
  int outputExtent[6];
  this->OutputGeometryImageData->GetExtent(outputExtent);
  if (!segmentation || vtkOrientedImageData::IsExtentEmpty(outputExtent))
  {
    vtkErrorMacro("ResampleLabelmapsInSegmentationNode: no segmentation or no output geometry");
    return false;
  }
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  // Only labelmaps that are the source representation are resampled below. Derived ones are
  // rebuilt from their source, which avoids resampling loss, and without labelmaps there is
  // nothing to do, which counts as success.
  if (segmentation->GetSourceRepresentationName() != labelmapName)
  {
    // Labelmaps made from another source are made again on the new grid.
    if (segmentation->ContainsRepresentation(labelmapName))
    {
      return segmentation->CreateRepresentation(labelmapName, true);
    }
    return true;
  }
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  // Segments may share one labelmap object; remembering the objects handled keeps a shared layer
  // from being processed once per segment.
  std::set<vtkOrientedImageData*> done;
  bool success = true;
  // Holds back source-change handling while some layers are on the new grid and others still on
  // the old one. The former setting is put back afterwards, so a caller that had switched it off
  // finds it still off.
  const bool wasEnabled = segmentation->SetSourceRepresentationModifiedEnabled(false);
  for (const std::string& id : ids)
  {
    vtkOrientedImageData* labelmap =
      vtkOrientedImageData::SafeDownCast(segmentation->GetSegment(id)->GetRepresentation(labelmapName));
    if (!labelmap || done.count(labelmap))
    {
      continue;
    }
    done.insert(labelmap);
    // A separate image receives the result, so a failed resampling leaves the layer as it was.
    auto resampled = vtkSmartPointer<vtkOrientedImageData>::New();
    if (labelmap->IsEmpty() || !labelmap->GetPointData()->GetScalars())
    {
      resampled->SetExtent(0, -1, 0, -1, 0, -1);
      resampled->CopyGeometry(this->OutputGeometryImageData);
    }
    else if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(labelmap,
               this->OutputGeometryImageData, resampled))
    {
      // One failure does not stop the loop: the remaining layers still move to the new grid, and
      // the caller learns of it from the false result.
      success = false;
      continue;
    }
    // In place, so that segments sharing the layer keep sharing it.
    labelmap->DeepCopy(resampled);
    labelmap->Modified();
  }
  segmentation->SetSourceRepresentationModifiedEnabled(wasEnabled);
  for (const std::string& id : ids)
  {
    segmentation->GetSegment(id)->Modified();
  }
  // Runs once all layers are done, even after a failure, so that derived representations follow
  // the labelmaps as they now are.
  segmentation->UpdateNonSourceRepresentations();
  return success;
}
