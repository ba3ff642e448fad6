/*
 * Wraps a vtkSegmentation as a scene node: the node holds a reference to it, observes it and
 * raises its events again as its own. A segmentation is present from construction on, and many
 * methods use the pointer without a test because of that. XML carries the IDs and names of the
 * segments but not their geometry. Transforms end in TransformSegments, where a matrix changes
 * only the placement of a label map, another transform resamples its voxels, and a surface has its
 * points moved in both cases.
 */
#include "vtkKSDLSegmentationNode.h"
#include "vtkKSDLSegmentationStorageNode.h"

#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSegmentationDisplayNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOrientedImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSmartPointer.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <limits>
#include <set>

#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLSegmentationNode);

namespace
{
// Events observed on the segmentation and raised again by the node under the same number.
// SetAndObserveSegmentation registers each entry, so an event added here is forwarded without
// further changes.
const unsigned long ForwardedEvents[] = { vtkSegmentation::SourceRepresentationModified,
  vtkSegmentation::ContainedRepresentationNamesModified, vtkSegmentation::SegmentAdded, vtkSegmentation::SegmentRemoved,
  vtkSegmentation::SegmentModified, vtkSegmentation::RepresentationModified, vtkSegmentation::SegmentsOrderModified };
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode::vtkKSDLSegmentationNode()
{
  // The callback has to exist before SetAndObserveSegmentation attaches it. It holds this as a
  // plain pointer without a reference, so it must be detached before the node is gone.
  this->SegmentationCallback = vtkCallbackCommand::New();
  this->SegmentationCallback->SetClientData(this);
  this->SegmentationCallback->SetCallback(vtkKSDLSegmentationNode::OnSegmentationEvent);
  // Null makes the method create an empty segmentation, so the pointer is set before any other
  // method runs.
  this->SetAndObserveSegmentation(nullptr);
}

vtkKSDLSegmentationNode::~vtkKSDLSegmentationNode()
{
  if (this->Segmentation)
  {
    // Other owners can keep the segmentation alive after the node. An observer left on it would
    // then call back with a pointer to a destroyed node.
    this->Segmentation->RemoveObserver(this->SegmentationCallback);
    this->Segmentation->Delete();
  }
  this->SegmentationCallback->Delete();
}

void vtkKSDLSegmentationNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfSegments: " << this->Segmentation->GetNumberOfSegments() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::SetAndObserveSegmentation(vtkSegmentation* segmentation)
{
  // Setting the current segmentation again must do nothing: the code below releases the old one
  // before registering the new one, which could destroy it when both are the same. Null is not
  // caught here, so it swaps the current segmentation for a new, empty one.
  if (segmentation && segmentation == this->Segmentation)
  {
    return;
  }
  if (this->Segmentation)
  {
    this->Segmentation->RemoveObserver(this->SegmentationCallback);
    this->Segmentation->Delete();
  }
  // In both cases the node ends up with one reference to release later. New returns one, and a
  // segmentation passed in gets one through Register, which leaves the caller's own reference
  // alone.
  this->Segmentation = segmentation ? segmentation : vtkSegmentation::New();
  if (segmentation)
  {
    segmentation->Register(this);
  }
  // One command serves all these events, so a single RemoveObserver call detaches them together.
  for (unsigned long event : ForwardedEvents)
  {
    this->Segmentation->AddObserver(event, this->SegmentationCallback);
  }
  this->Modified();
}

void vtkKSDLSegmentationNode::OnSegmentationEvent(vtkObject*, unsigned long event, void* clientData, void* callData)
{
  vtkKSDLSegmentationNode* self = static_cast<vtkKSDLSegmentationNode*>(clientData);
  if (self)
  {
    // The node is marked as changed before the event goes out, so listeners find it already
    // marked. callData is passed on as received and means the same as it does for the
    // segmentation's own event.
    self->StorableModified();
    self->InvokeEvent(event, callData);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::CreateDefaultDisplayNodes()
{
  // A display node of another class does not count, so one of the right class is still added in
  // that case. Without a scene nothing is created.
  if (vtkKSDLSegmentationDisplayNode::SafeDownCast(this->GetDisplayNode()) || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLSegmentationDisplayNode> displayNode;
  // The display node joins the scene first, because the line after refers to it by its ID.
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Segment IDs and names, in order; the segment data go to storage nodes.
  std::vector<std::string> ids;
  this->Segmentation->GetSegmentIDs(ids);
  std::string text;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = this->Segmentation->GetSegment(id);
    if (!text.empty())
    {
      text += "|";
    }
    // A segment s1 named Liver is written as s1:Liver. A segment without a name gets an empty one,
    // as a null pointer cannot be turned into a string.
    text += EncodeListItem(id) + ":" + EncodeListItem(segment && segment->GetName() ? segment->GetName() : "");
  }
  WriteXMLAttribute(of, "segments", text);
  WriteXMLAttribute(of, "segmentListFilterEnabled", BoolToString(this->SegmentListFilterEnabled));
  WriteXMLAttribute(of, "segmentListFilterOptions", this->SegmentListFilterOptions);
}

void vtkKSDLSegmentationNode::SetSegmentListFilterOptions(const std::string& options)
{
  if (this->SegmentListFilterOptions == options)
  {
    return;
  }
  this->SegmentListFilterOptions = options;
  this->Modified();
}

void vtkKSDLSegmentationNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes made while reading, so that they are reported together at EndModify.
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "segmentListFilterEnabled"))
    {
      this->SetSegmentListFilterEnabled(StringToBool(a[1]));
      continue;
    }
    if (!strcmp(a[0], "segmentListFilterOptions"))
    {
      this->SetSegmentListFilterOptions(a[1]);
      continue;
    }
    if (strcmp(a[0], "segments") != 0)
    {
      continue;
    }
    std::stringstream items(a[1]);
    std::string item;
    while (std::getline(items, item, '|'))
    {
      // The first colon separates the ID from the name: in s1:Liver it is at index 2, which gives
      // s1 and Liver. Without a colon, substr takes the whole item as the ID, and the ID then
      // serves as the name as well.
      const size_t colon = item.find(':');
      const std::string id = DecodeListItem(item.substr(0, colon));
      const std::string name = colon == std::string::npos ? id : DecodeListItem(item.substr(colon + 1));
      // A segment that already exists keeps its data and name. Only missing ones are added, and
      // they are empty because the list carries no geometry.
      if (!id.empty() && !this->Segmentation->GetSegment(id))
      {
        this->Segmentation->AddEmptySegment(id, name);
      }
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLSegmentationNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(anode);
  if (node && node->Segmentation)
  {
    // The segments are copied deeply whatever deepCopy says. The node's own segmentation object
    // stays in place and just receives new content, so the observers attached to it remain valid.
    this->Segmentation->DeepCopy(node->Segmentation);
  }
  if (node)
  {
    this->SetSegmentListFilterEnabled(node->SegmentListFilterEnabled);
    this->SetSegmentListFilterOptions(node->SegmentListFilterOptions);
  }
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLSegmentationNode::CreateDefaultStorageNode()
{
  // A segmentation made from surfaces is written as surfaces.
  vtkKSDLSegmentationStorageNode* storageNode = vtkKSDLSegmentationStorageNode::New();
  // The extension is chosen from the segmentation as it is at this moment. The reference obtained
  // from New passes to the caller, who has to release it.
  storageNode->SetDefaultWriteFileExtensionForSegmentation(this->GetSegmentation());
  return storageNode;
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::GetBounds(double bounds[6])
{
  // When no segment has bounds, the caller gets these values back, with the minimum 1 above the
  // maximum -1 on each axis, which VTK treats as not initialised.
  vtkMath::UninitializeBounds(bounds);
  vtkSegmentation* segmentation = this->GetSegmentation();
  if (!segmentation)
  {
    return;
  }
  const std::string representation = segmentation->GetSourceRepresentationName();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  bool any = false;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    double b[6];
    // A segment that is missing or has no bounds in the source representation is left out, so it
    // does not stretch the box.
    if (!segment || !segment->GetBounds(representation, b))
    {
      continue;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
      // The first box is taken as it is, because the starting values must not enter the
      // comparison: for a segment from 5 to 9, the minimum of 1 and 5 would wrongly put the lower
      // end at 1. Later boxes widen the result, so 5 to 9 and 2 to 6 give 2 to 9.
      bounds[2 * axis] = any ? std::min(bounds[2 * axis], b[2 * axis]) : b[2 * axis];
      bounds[2 * axis + 1] = any ? std::max(bounds[2 * axis + 1], b[2 * axis + 1]) : b[2 * axis + 1];
    }
    any = true;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::GetRASBounds(double bounds[6])
{
  double local[6];
  this->GetBounds(local);
  this->TransformBoundsToWorld(local, bounds);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::SetSourceRepresentationToClosedSurface()
{
  // The source representation is switched only while there are no segments, since existing ones
  // may hold their data in the present one.
  if (this->Segmentation->GetNumberOfSegments() > 0)
  {
    return;
  }
  this->Segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
}

bool vtkKSDLSegmentationNode::CreateClosedSurfaceRepresentation()
{
  const std::string closedSurface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  // Having nothing to convert counts as success, so a true result does not prove that a surface
  // exists: a segmentation without segments returns true as well.
  if (this->Segmentation->GetNumberOfSegments() == 0 || this->Segmentation->ContainsRepresentation(closedSurface))
  {
    return true;
  }
  return this->Segmentation->CreateRepresentation(closedSurface, false);
}

//----------------------------------------------------------------------------
double* vtkKSDLSegmentationNode::GetSegmentCenterRAS(const std::string& segmentID)
{
  vtkSegment* segment = this->Segmentation->GetSegment(segmentID);
  if (!segment)
  {
    return nullptr;
  }
  double center[4] = { 0.0, 0.0, 0.0, 1.0 };
  bool found = false;
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  vtkPolyData* surface = vtkPolyData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  vtkDataArray* scalars = labelmap ? labelmap->GetPointData()->GetScalars() : nullptr;
  // The label map is preferred. The surface is looked at only when there is no label map with
  // scalars and a non-empty extent.
  if (scalars && !labelmap->IsEmpty())
  {
    // The box of the voxels carrying the segment's label (a shared layer
    // holds other segments under other labels).
    int extent[6];
    labelmap->GetExtent(extent);
    // The box starts inverted, with each minimum at the largest int and each maximum at the
    // smallest, so the first matching voxel sets both ends on every axis.
    int box[6] = { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
      std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min() };
    const double label = segment->GetLabelValue();
    vtkIdType index = 0;
    for (int k = extent[4]; k <= extent[5]; ++k)
    {
      for (int j = extent[2]; j <= extent[3]; ++j)
      {
        // index advances in the loop header together with i, so the continue below cannot put it
        // out of step. i has to be the innermost loop, because VTK stores voxels with the first
        // axis running fastest.
        for (int i = extent[0]; i <= extent[1]; ++i, ++index)
        {
          if (scalars->GetComponent(index, 0) != label)
          {
            continue;
          }
          box[0] = std::min(box[0], i);
          box[1] = std::max(box[1], i);
          box[2] = std::min(box[2], j);
          box[3] = std::max(box[3], j);
          box[4] = std::min(box[4], k);
          box[5] = std::max(box[5], k);
          found = true;
        }
      }
    }
    if (found)
    {
      // The centre is the middle of the box, not the centre of mass, and can lie between voxels:
      // indices 2 to 5 give 3.5. The trailing 1.0 is needed for the matrix to apply its
      // translation.
      const double ijk[4] = { 0.5 * (box[0] + box[1]), 0.5 * (box[2] + box[3]), 0.5 * (box[4] + box[5]), 1.0 };
      vtkNew<vtkMatrix4x4> imageToWorld;
      labelmap->GetImageToWorldMatrix(imageToWorld);
      imageToWorld->MultiplyPoint(ijk, center);
    }
  }
  else if (surface && surface->GetNumberOfPoints() > 0)
  {
    double bounds[6];
    surface->GetBounds(bounds);
    center[0] = 0.5 * (bounds[0] + bounds[1]);
    center[1] = 0.5 * (bounds[2] + bounds[3]);
    center[2] = 0.5 * (bounds[4] + bounds[5]);
    found = true;
  }
  if (!found)
  {
    return nullptr;
  }
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  vtkNew<vtkMatrix4x4> toWorld;
  if (parent && parent->GetMatrixTransformToWorld(toWorld))
  {
    // The product goes into a separate array, from which only the three coordinates are taken
    // back.
    double world[4];
    toWorld->MultiplyPoint(center, world);
    std::copy(world, world + 3, center);
  }
  // The result is kept in a member so that a plain pointer can be returned. Callers must not free
  // it, and the next successful call on this node overwrites the values, so they have to be copied
  // if needed for longer.
  std::copy(center, center + 3, this->SegmentCenterRAS);
  return this->SegmentCenterRAS;
}

//----------------------------------------------------------------------------
vtkKSDLColorTableNode* vtkKSDLSegmentationNode::GetLabelmapConversionColorTableNode()
{
  return vtkKSDLColorTableNode::SafeDownCast(
    this->GetNodeReference(GetLabelmapConversionColorTableNodeReferenceRole()));
}

const char* vtkKSDLSegmentationNode::GetLabelmapConversionColorTableNodeID()
{
  return this->GetNodeReferenceID(GetLabelmapConversionColorTableNodeReferenceRole());
}

void vtkKSDLSegmentationNode::SetLabelmapConversionColorTableNodeID(const char* colorTableNodeID)
{
  // An empty string is turned into null, so both mean that no colour table is referenced.
  this->SetNodeReferenceID(GetLabelmapConversionColorTableNodeReferenceRole(),
    colorTableNodeID && *colorTableNodeID ? colorTableNodeID : nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::ApplyTransformMatrix(vtkMatrix4x4* transformMatrix)
{
  if (!transformMatrix)
  {
    return;
  }
  // TransformSegments needs the same motion in two forms: the matrix for label maps and a
  // transform object for the surface filter. No inverse is passed, since nothing is resampled when
  // a matrix is given.
  vtkNew<vtkGeneralTransform> transform;
  transform->Concatenate(transformMatrix);
  transform->Update();
  this->TransformSegments(transformMatrix, transform, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    return;
  }
  // Linear transforms take the matrix route, which leaves the voxel values untouched. The decision
  // goes by class, so a vtkGeneralTransform takes the route below even when it contains nothing
  // but a matrix.
  if (vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform))
  {
    linear->Update();
    this->ApplyTransformMatrix(linear->GetMatrix());
    return;
  }
  transform->Update();
  // The inverse belongs to the transform and must not be deleted here. Label maps are resampled
  // with it, while surfaces use the forward direction.
  vtkAbstractTransform* inverse = transform->GetInverse();
  inverse->Update();
  this->TransformSegments(nullptr, transform, inverse);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSegmentationNode::GetHardenTransformRefusal()
{
  return this->GetVoxelGridHardenTransformRefusal();
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationNode::HardenTransform()
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  // Without a parent there is nothing to apply, which counts as success.
  if (!parent)
  {
    return true;
  }
  if (this->HardenTransformRefused())
  {
    return false;
  }
  if (parent->IsTransformToWorldLinear())
  {
    const bool hardened = this->Superclass::HardenTransform();
    this->Modified();
    return hardened;
  }
  // Both directions as the parent defines them: the label maps are
  // resampled through the transform from world, without an inverse of the
  // transform to world.
  vtkNew<vtkGeneralTransform> toWorld;
  vtkNew<vtkGeneralTransform> fromWorld;
  parent->GetTransformToWorld(toWorld);
  parent->GetTransformFromWorld(fromWorld);
  toWorld->Update();
  fromWorld->Update();
  this->TransformSegments(nullptr, toWorld, fromWorld);
  // The parent is detached only after its transform has gone into the data. If it stayed, it would
  // act on the moved segments a second time.
  this->SetAndObserveTransformNodeID(nullptr);
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::TransformSegments(vtkMatrix4x4* toWorldMatrix, vtkAbstractTransform* toWorld,
  vtkAbstractTransform* fromWorld)
{
  vtkSegmentation* segmentation = this->GetSegmentation();
  if (!segmentation || !toWorld)
  {
    return;
  }
  // Only the source representation is moved; the others are made from it
  // again afterwards (moving them too would move them twice once the
  // segmentation has remade them from the moved source).
  const std::string source = segmentation->GetSourceRepresentationName();
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  // Several segments can hold the same representation, and the set keeps each name once. Names are
  // collected first and removed in a separate loop, so nothing is removed while the segments are
  // still being read.
  std::set<std::string> derived;
  for (const std::string& segmentID : segmentIDs)
  {
    if (vtkSegment* segment = segmentation->GetSegment(segmentID))
    {
      std::vector<std::string> names;
      segment->GetContainedRepresentationNames(names);
      for (const std::string& name : names)
      {
        if (name != source)
        {
          derived.insert(name);
        }
      }
    }
  }
  for (const std::string& name : derived)
  {
    segmentation->RemoveRepresentation(name);
  }
  std::set<vtkDataObject*> done;
  for (const std::string& segmentID : segmentIDs)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentID);
    vtkDataObject* data = segment ? segment->GetRepresentation(source) : nullptr;
    // Segments sharing one label map move it once.
    if (!data || !done.insert(data).second)
    {
      continue;
    }
    if (vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(data))
    {
      vtkNew<vtkMatrix4x4> imageToWorld;
      labelmap->GetImageToWorldMatrix(imageToWorld);
      if (toWorldMatrix)
      {
        // The old matrix is applied first and the motion second. With a spacing of 2 and a shift
        // of 10, index 3 was at 6 and is now at 16. The voxels themselves are not touched, so
        // repeated linear moves do not blur or erode a segment.
        vtkMatrix4x4::Multiply4x4(toWorldMatrix, imageToWorld, imageToWorld);
        labelmap->SetImageToWorldMatrix(imageToWorld);
      }
      else if (fromWorld)
      {
        // The image-to-world matrix holds spacing and origin: resample the
        // voxels in index space and keep the geometry.
        vtkNew<vtkImageData> indexImage;
        indexImage->ShallowCopy(labelmap);
        // Resampling asks for each voxel of the result where it came from, which is why the
        // transform from world is used here and not the one to world.
        vtkSmartPointer<vtkImageData> moved =
          vtkKSDLVolumeNode::ResampleOnOwnGrid(indexImage, imageToWorld, fromWorld, true, 0.0);
        if (moved)
        {
          // The values are copied into the existing scalar array, so the label map keeps its
          // identity, extent and matrix, and segments sharing it see the new voxels.
          labelmap->GetPointData()->GetScalars()->DeepCopy(moved->GetPointData()->GetScalars());
        }
      }
    }
    else if (vtkPolyData* surface = vtkPolyData::SafeDownCast(data))
    {
      vtkNew<vtkTransformPolyDataFilter> filter;
      filter->SetInputData(surface);
      filter->SetTransform(toWorld);
      filter->Update();
      vtkNew<vtkPolyData> moved;
      // The deep copy separates the result from the filter's output. It is then put back into the
      // same vtkPolyData object, so whoever holds a pointer to that surface sees the moved points.
      moved->DeepCopy(filter->GetOutput());
      surface->ShallowCopy(moved);
    }
    data->Modified();
    segment->Modified();
  }
  // Rebuilding waits until all sources have been moved, since an earlier conversion would start
  // from old positions. The names removed above are the ones requested again.
  for (const std::string& name : derived)
  {
    segmentation->CreateRepresentation(name);
  }
  segmentation->Modified();
}
