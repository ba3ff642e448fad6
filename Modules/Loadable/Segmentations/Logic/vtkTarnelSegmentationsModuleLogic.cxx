#include "vtkTarnelSegmentationsModuleLogic.h"
#include "vtkTarnelSegmentationsModuleLogic_p.h"

#include <tarnelFileReplacement.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLNRRDStorageNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkKSDLVolumeNode.h>

#include <tarnelNrrdFileName.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyCategory.h>
#include <vtkTarnelTerminologyEntry.h>
#include <vtkTarnelTerminologyType.h>

#include <vtkAppendPolyData.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkNew.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <cctype>
#include <map>
#include <set>

vtkStandardNewMacro(vtkTarnelSegmentationsModuleLogic);

namespace
{
const char* const StatusMachineNames[] = { "notstarted", "inprogress", "completed", "flagged" };
const char* const StatusHumanNames[] = { "Not started", "In progress", "Completed", "Flagged" };

std::vector<std::string> ToVector(vtkStringArray* ids)
{
  std::vector<std::string> result;
  for (vtkIdType i = 0; ids && i < ids->GetNumberOfValues(); ++i)
  {
    result.push_back(ids->GetValue(i));
  }
  return result;
}

// Copies into \a output, for every voxel of \a input equal to \a inputLabel,
// the value \a outputLabel. Both images share one grid; only the
// intersection of their extents is visited.
template <typename TIn, typename TOut>
void PaintLabel(vtkImageData* output, vtkImageData* input, double inputLabel, double outputLabel)
{
  int outExtent[6];
  int inExtent[6];
  output->GetExtent(outExtent);
  input->GetExtent(inExtent);
  int extent[6];
  vtkOrientedImageDataResample::IntersectExtents(outExtent, inExtent, extent);
  if (vtkOrientedImageData::IsExtentEmpty(extent))
  {
    return;
  }
  const TIn label = static_cast<TIn>(inputLabel);
  const TOut value = static_cast<TOut>(outputLabel);
  for (int k = extent[4]; k <= extent[5]; ++k)
  {
    for (int j = extent[2]; j <= extent[3]; ++j)
    {
      const TIn* in = static_cast<const TIn*>(input->GetScalarPointer(extent[0], j, k));
      TOut* out = static_cast<TOut*>(output->GetScalarPointer(extent[0], j, k));
      for (int i = extent[0]; i <= extent[1]; ++i, ++in, ++out)
      {
        if (*in == label)
        {
          *out = value;
        }
      }
    }
  }
}

template <typename TOut>
void PaintLabelDispatch(vtkImageData* output, vtkImageData* input, double inputLabel, double outputLabel)
{
  switch (input->GetScalarType())
  {
    vtkTemplateMacro((PaintLabel<VTK_TT, TOut>(output, input, inputLabel, outputLabel)));
  }
}

// Sets the voxels equal to \a label to 0.
template <typename T>
void ClearLabel(vtkImageData* image, double label)
{
  T* p = static_cast<T*>(image->GetScalarPointer());
  const vtkIdType n = image->GetNumberOfPoints() * image->GetNumberOfScalarComponents();
  const T value = static_cast<T>(label);
  for (vtkIdType i = 0; i < n; ++i)
  {
    if (p[i] == value)
    {
      p[i] = 0;
    }
  }
}

/// The segments the node's segmentation display node shows (none without one).
std::vector<std::string> VisibleSegmentIDs(vtkKSDLSegmentationNode* segmentationNode)
{
  std::vector<std::string> visible;
  if (auto* display =
        segmentationNode ? vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode()) : nullptr)
  {
    display->GetVisibleSegmentIDs(visible);
  }
  return visible;
}

} // namespace

//----------------------------------------------------------------------------
vtkTarnelSegmentationsModuleLogic::vtkTarnelSegmentationsModuleLogic() = default;
vtkTarnelSegmentationsModuleLogic::~vtkTarnelSegmentationsModuleLogic() = default;

void vtkTarnelSegmentationsModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
const char* vtkTarnelSegmentationsModuleLogic::GetSegmentStatusAsMachineReadableString(int status)
{
  return status >= 0 && status < LastStatus ? StatusMachineNames[status] : "";
}

const char* vtkTarnelSegmentationsModuleLogic::GetSegmentStatusAsHumanReadableString(int status)
{
  return status >= 0 && status < LastStatus ? StatusHumanNames[status] : "";
}

int vtkTarnelSegmentationsModuleLogic::GetSegmentStatusFromMachineReadableString(const std::string& name)
{
  for (int status = 0; status < LastStatus; ++status)
  {
    if (name == StatusMachineNames[status])
    {
      return status;
    }
  }
  return -1;
}

int vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(vtkSegment* segment)
{
  if (!segment)
  {
    vtkGenericWarningMacro("GetSegmentStatus: no segment");
    return -1;
  }
  std::string value;
  if (!segment->GetTag(GetStatusTagName(), value))
  {
    return NotStarted;
  }
  const int status = GetSegmentStatusFromMachineReadableString(value);
  return status < 0 ? NotStarted : status;
}

void vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(vtkSegment* segment, int status)
{
  if (!segment)
  {
    vtkGenericWarningMacro("SetSegmentStatus: no segment");
    return;
  }
  if (status < 0 || status >= LastStatus)
  {
    vtkGenericWarningMacro("SetSegmentStatus: unknown status " << status);
    return;
  }
  std::string previous;
  if (segment->GetTag(GetStatusTagName(), previous) && previous == StatusMachineNames[status])
  {
    return;
  }
  segment->SetTag(GetStatusTagName(), StatusMachineNames[status]);
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ClearSegment(vtkKSDLSegmentationNode* segmentationNode,
  const std::string& segmentID)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  vtkSegment* segment = segmentation ? segmentation->GetSegment(segmentID) : nullptr;
  if (!segment)
  {
    vtkGenericWarningMacro("ClearSegment: segment '" << segmentID << "' not found");
    return false;
  }
  const std::string source = segmentation->GetSourceRepresentationName();
  vtkDataObject* data = segment->GetRepresentation(source);
  if (vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(data))
  {
    if (labelmap->GetPointData() && labelmap->GetPointData()->GetScalars())
    {
      switch (labelmap->GetScalarType())
      {
        vtkTemplateMacro(ClearLabel<VTK_TT>(labelmap, segment->GetLabelValue()));
      }
      labelmap->Modified();
    }
  }
  else if (vtkPolyData* surface = vtkPolyData::SafeDownCast(data))
  {
    surface->Initialize();
    surface->Modified();
  }
  else if (data)
  {
    data->Initialize();
    data->Modified();
  }
  segment->Modified();
  segmentation->UpdateNonSourceRepresentations(segmentID);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::GetVolumeGeometry(vtkKSDLVolumeNode* volumeNode, vtkOrientedImageData* geometry)
{
  if (!volumeNode || !geometry || !volumeNode->GetImageData())
  {
    return false;
  }
  auto ijkToRas = vtkSmartPointer<vtkMatrix4x4>::New();
  volumeNode->GetIJKToRASMatrix(ijkToRas);
  if (!IsGeometryUsable(ijkToRas))
  {
    vtkGenericWarningMacro(
      "GetVolumeGeometry: volume '" << NodeName(volumeNode, "") << "' has a zero spacing or collapsed axes");
    return false;
  }
  geometry->Initialize();
  geometry->SetExtent(volumeNode->GetImageData()->GetExtent());
  geometry->SetImageToWorldMatrix(ijkToRas);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::GenerateMergedLabelmap(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& requestedIDs, vtkOrientedImageData* labelImage,
  vtkKSDLVolumeNode* referenceVolumeNode, int extentComputationMode, vtkKSDLColorTableNode* colorTableNode)
{
  if (!labelImage)
  {
    return false;
  }
  labelImage->Initialize();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    vtkGenericWarningMacro("GenerateMergedLabelmap: no segmentation");
    return false;
  }
  std::vector<std::string> segmentIDs = requestedIDs;
  if (segmentIDs.empty())
  {
    segmentation->GetSegmentIDs(segmentIDs);
  }
  if (segmentIDs.empty())
  {
    vtkGenericWarningMacro("GenerateMergedLabelmap: the segmentation has no segments");
    return false;
  }
  for (const std::string& id : segmentIDs)
  {
    if (!segmentation->GetSegment(id))
    {
      vtkGenericWarningMacro("GenerateMergedLabelmap: segment '" << id << "' not found");
      return false;
    }
  }
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (!segmentation->ContainsRepresentation(labelmapName) && !segmentation->CreateRepresentation(labelmapName))
  {
    vtkGenericWarningMacro("GenerateMergedLabelmap: the segments cannot be converted to a binary labelmap");
    return false;
  }

  // Output label of each segment.
  std::vector<int> labels;
  int maxLabel = 0;
  for (size_t i = 0; i < segmentIDs.size(); ++i)
  {
    int label = static_cast<int>(i) + 1;
    if (colorTableNode)
    {
      const char* name = segmentation->GetSegment(segmentIDs[i])->GetName();
      label = colorTableNode->GetColorIndexByName(name ? name : "");
      if (label <= 0)
      {
        vtkGenericWarningMacro("GenerateMergedLabelmap: no colour named '"
                               << (name ? name : "") << "' in the colour table "
                               << (colorTableNode->GetName() ? colorTableNode->GetName() : ""));
        return false;
      }
    }
    labels.push_back(label);
    maxLabel = std::max(maxLabel, label);
  }
  const int scalarType = maxLabel <= 255 ? VTK_UNSIGNED_CHAR : (maxLabel <= 32767 ? VTK_SHORT : VTK_INT);

  // Output grid.
  auto geometry = vtkSmartPointer<vtkOrientedImageData>::New();
  vtkSmartPointer<vtkGeneralTransform> segmentationToReference;
  if (referenceVolumeNode)
  {
    if (!GetVolumeGeometry(referenceVolumeNode, geometry) || vtkOrientedImageData::IsExtentEmpty(geometry->GetExtent()))
    {
      // A grid without voxels would give a labelmap that holds none of the segments.
      vtkGenericWarningMacro("GenerateMergedLabelmap: the reference volume has no voxels");
      return false;
    }
    segmentationToReference = TransformBetween(segmentationNode, referenceVolumeNode);
  }
  else
  {
    const std::string geometryText = segmentation->DetermineCommonLabelmapGeometry(extentComputationMode, segmentIDs);
    if (geometryText.empty() || !vtkSegmentationConverter::DeserializeImageGeometry(geometryText, geometry, false))
    {
      vtkGenericWarningMacro("GenerateMergedLabelmap: the segments have no labelmap geometry");
      return false;
    }
  }
  int extent[6];
  geometry->GetExtent(extent);
  if (vtkOrientedImageData::IsExtentEmpty(extent))
  {
    // Every segment is empty: a single background voxel keeps a valid image.
    extent[0] = extent[2] = extent[4] = 0;
    extent[1] = extent[3] = extent[5] = 0;
    geometry->SetExtent(extent);
  }
  labelImage->SetExtent(extent);
  labelImage->CopyGeometry(geometry);
  labelImage->AllocateScalars(scalarType, 1);
  labelImage->FillScalars(0.0);

  for (size_t i = 0; i < segmentIDs.size(); ++i)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentIDs[i]);
    vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName));
    if (!labelmap || labelmap->IsEmpty() || !labelmap->GetPointData()->GetScalars())
    {
      continue;
    }
    vtkSmartPointer<vtkOrientedImageData> resampled = labelmap;
    if (segmentationToReference || !vtkOrientedImageDataResample::DoGeometriesMatch(labelmap, labelImage))
    {
      resampled = vtkSmartPointer<vtkOrientedImageData>::New();
      if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(labelmap, labelImage, resampled,
            false, false, segmentationToReference))
      {
        vtkGenericWarningMacro("GenerateMergedLabelmap: segment '" << segmentIDs[i] << "' could not be resampled");
        labelImage->Initialize();
        return false;
      }
    }
    switch (scalarType)
    {
      case VTK_UNSIGNED_CHAR:
        PaintLabelDispatch<unsigned char>(labelImage, resampled, segment->GetLabelValue(), labels[i]);
        break;
      case VTK_SHORT: PaintLabelDispatch<short>(labelImage, resampled, segment->GetLabelValue(), labels[i]); break;
      default: PaintLabelDispatch<int>(labelImage, resampled, segment->GetLabelValue(), labels[i]); break;
    }
  }
  labelImage->Modified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& segmentIDs, vtkKSDLLabelMapVolumeNode* labelmapNode,
  vtkKSDLVolumeNode* referenceVolumeNode, int extentComputationMode, vtkKSDLColorTableNode* colorTableNode)
{
  if (!labelmapNode)
  {
    vtkGenericWarningMacro("ExportSegmentsToLabelmapNode: no label map volume node");
    return false;
  }
  auto merged = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!GenerateMergedLabelmap(segmentationNode, segmentIDs, merged, referenceVolumeNode, extentComputationMode,
        colorTableNode))
  {
    return false;
  }
  auto ijkToRas = vtkSmartPointer<vtkMatrix4x4>::New();
  merged->GetImageToWorldMatrix(ijkToRas);
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->ShallowCopy(merged);
  // The volume node holds the geometry; its image has unit spacing at 0.
  image->SetOrigin(0.0, 0.0, 0.0);
  image->SetSpacing(1.0, 1.0, 1.0);
  const int wasModifying = labelmapNode->StartModify();
  labelmapNode->SetIJKToRASMatrix(ijkToRas);
  labelmapNode->SetAndObserveImageData(image);
  if (referenceVolumeNode)
  {
    labelmapNode->SetAndObserveTransformNodeID(referenceVolumeNode->GetTransformNodeID());
  }
  else
  {
    labelmapNode->SetAndObserveTransformNodeID(segmentationNode->GetTransformNodeID());
  }
  if (vtkKSDLScene* scene = labelmapNode->GetScene())
  {
    if (!colorTableNode)
    {
      // Labels 1, 2, ... follow the exported segments: a table of the label
      // map's own gives them the segments' names and colours.
      std::vector<std::string> exportedIDs = segmentIDs;
      if (exportedIDs.empty())
      {
        segmentationNode->GetSegmentation()->GetSegmentIDs(exportedIDs);
      }
      colorTableNode = AddSegmentsColorTableNode(scene, segmentationNode->GetSegmentation(), exportedIDs,
        std::string(NodeName(labelmapNode, "Labelmap")) + "_ColorTable");
    }
    if (!labelmapNode->GetDisplayNode())
    {
      labelmapNode->CreateDefaultDisplayNodes();
    }
    if (colorTableNode && labelmapNode->GetDisplayNode())
    {
      labelmapNode->GetDisplayNode()->SetAndObserveColorNodeID(colorTableNode->GetID());
    }
  }
  labelmapNode->EndModify(wasModifying);
  return true;
}

vtkKSDLColorTableNode* vtkTarnelSegmentationsModuleLogic::AddSegmentsColorTableNode(vtkKSDLScene* scene,
  vtkSegmentation* segmentation, const std::vector<std::string>& requestedIDs, const std::string& name)
{
  if (!scene || !segmentation)
  {
    return nullptr;
  }
  std::vector<std::string> ids = requestedIDs;
  if (ids.empty())
  {
    segmentation->GetSegmentIDs(ids);
  }
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(
    scene->AddNewNodeByClass("vtkKSDLColorTableNode", scene->GetUniqueNameByString(name.c_str())));
  if (!table)
  {
    return nullptr;
  }
  table->SetNumberOfColors(int(ids.size()) + 1);
  table->SetColor(0, "Background", 0.0, 0.0, 0.0, 0.0);
  for (std::size_t i = 0; i < ids.size(); ++i)
  {
    vtkSegment* segment = segmentation->GetSegment(ids[i]);
    if (!segment)
    {
      continue;
    }
    const double* color = segment->GetColor();
    table->SetColor(int(i) + 1, segment->GetName() ? segment->GetName() : ids[i].c_str(), color[0], color[1], color[2],
      1.0);
  }
  return table;
}

bool vtkTarnelSegmentationsModuleLogic::ExportVisibleSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
  vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLVolumeNode* referenceVolumeNode, int extentComputationMode,
  vtkKSDLColorTableNode* colorTableNode)
{
  const std::vector<std::string> visible = VisibleSegmentIDs(segmentationNode);
  if (visible.empty())
  {
    // An empty list would mean every segment.
    vtkGenericWarningMacro("ExportVisibleSegmentsToLabelmapNode: no visible segment to export");
    return false;
  }
  return ExportSegmentsToLabelmapNode(segmentationNode, visible, labelmapNode, referenceVolumeNode,
    extentComputationMode, colorTableNode);
}

bool vtkTarnelSegmentationsModuleLogic::ExportAllSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
  vtkKSDLLabelMapVolumeNode* labelmapNode, int extentComputationMode)
{
  return ExportSegmentsToLabelmapNode(segmentationNode, {}, labelmapNode, nullptr, extentComputationMode);
}

//----------------------------------------------------------------------------
namespace
{
/// Holds the scene in batch processing while it lives: the views and the
/// data tree take the many nodes an export adds as one change, not one by one.
class SceneBatch
{
public:
  explicit SceneBatch(vtkKSDLScene* scene)
    : Scene(scene)
  {
    this->Scene->StartState(vtkKSDLScene::BatchProcessState);
  }
  ~SceneBatch() { this->Scene->EndState(vtkKSDLScene::BatchProcessState); }
  SceneBatch(const SceneBatch&) = delete;
  SceneBatch& operator=(const SceneBatch&) = delete;

private:
  vtkKSDLScene* Scene;
};

/// The models of the segments \a requestedIDs (every segment when empty),
/// added to the scene and, when \a hierarchy is given, placed under
/// \a folderItemId. Each surface is copied once, into its model; nothing
/// else per segment is kept. On failure or cancel no model is left behind.
bool ExportModels(vtkKSDLSegmentationNode* segmentationNode, const std::vector<std::string>& requestedIDs,
  std::vector<vtkKSDLModelNode*>* modelNodes, vtkKSDLSubjectHierarchyNode* hierarchy, vtkIdType folderItemId,
  const vtkTarnelSegmentationsModuleLogic::ExportProgress& progress)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  vtkKSDLScene* scene = segmentationNode ? segmentationNode->GetScene() : nullptr;
  if (!segmentation || !scene)
  {
    vtkGenericWarningMacro("ExportSegmentsToModels: the segmentation node is missing or not in a scene");
    return false;
  }
  std::vector<std::string> segmentIDs = requestedIDs;
  if (segmentIDs.empty())
  {
    segmentation->GetSegmentIDs(segmentIDs);
  }
  for (const std::string& id : segmentIDs)
  {
    if (!segmentation->GetSegment(id))
    {
      vtkGenericWarningMacro("ExportSegmentsToModels: segment '" << id << "' not found");
      return false;
    }
  }
  const std::string surfaceName = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  if (!segmentation->ContainsRepresentation(surfaceName) && !segmentation->CreateRepresentation(surfaceName))
  {
    vtkGenericWarningMacro("ExportSegmentsToModels: the segments cannot be converted to closed surfaces");
    return false;
  }
  std::vector<vtkKSDLModelNode*> created;
  auto removeCreated = [&]() {
    for (vtkKSDLModelNode* model : created)
    {
      for (int d = model->GetNumberOfDisplayNodes() - 1; d >= 0; --d)
      {
        if (vtkKSDLDisplayNode* display = model->GetNthDisplayNode(d))
        {
          scene->RemoveNode(display);
        }
      }
      scene->RemoveNode(model);
    }
    created.clear();
  };
  const int total = static_cast<int>(segmentIDs.size());
  bool ok = true;
  {
    SceneBatch batch(scene);
    for (const std::string& id : segmentIDs)
    {
      vtkSegment* segment = segmentation->GetSegment(id);
      vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation(surfaceName));
      auto copy = vtkSmartPointer<vtkPolyData>::New();
      if (surface)
      {
        copy->DeepCopy(surface);
      }
      vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(
        scene->AddNewNodeByClass("vtkKSDLModelNode", segment->GetName() ? segment->GetName() : id));
      if (!model)
      {
        vtkGenericWarningMacro("ExportSegmentsToModels: no model node could be added to the scene");
        ok = false;
        break;
      }
      created.push_back(model);
      model->SetAndObservePolyData(copy);
      model->SetAndObserveTransformNodeID(segmentationNode->GetTransformNodeID());
      model->CreateDefaultDisplayNodes();
      if (vtkKSDLDisplayNode* display = model->GetDisplayNode())
      {
        display->SetColor(segment->GetColor());
      }
      if (hierarchy)
      {
        hierarchy->CreateItem(folderItemId, model);
      }
      if (progress && !progress(static_cast<int>(created.size()), total))
      {
        ok = false;
        break;
      }
    }
    if (!ok)
    {
      removeCreated();
    }
  }
  if (ok && modelNodes)
  {
    modelNodes->insert(modelNodes->end(), created.begin(), created.end());
  }
  return ok;
}

/// The subject hierarchy of the segmentation node's scene when it holds
/// \a folderItemId; null, with the reason logged, otherwise.
vtkKSDLSubjectHierarchyNode* HierarchyHolding(vtkKSDLSegmentationNode* segmentationNode, vtkIdType folderItemId)
{
  vtkKSDLScene* scene = segmentationNode ? segmentationNode->GetScene() : nullptr;
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!hierarchy)
  {
    vtkGenericWarningMacro(
      "ExportSegmentsToModels: " << (scene ? "the scene has no subject hierarchy"
                                           : "the segmentation node is missing or not in a scene"));
    return nullptr;
  }
  if (folderItemId == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !hierarchy->HasItem(folderItemId))
  {
    vtkGenericWarningMacro("ExportSegmentsToModels: no subject hierarchy item " << folderItemId);
    return nullptr;
  }
  return hierarchy;
}
} // namespace

bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& requestedIDs, std::vector<vtkKSDLModelNode*>* modelNodes)
{
  return ExportModels(segmentationNode, requestedIDs, modelNodes, nullptr, vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID,
    ExportProgress());
}

bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& segmentIDs, vtkIdType folderItemId)
{
  return ExportSegmentsToModels(segmentationNode, segmentIDs, folderItemId, ExportProgress());
}

bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
  const std::vector<std::string>& segmentIDs, vtkIdType folderItemId, const ExportProgress& progress)
{
  vtkKSDLSubjectHierarchyNode* hierarchy = HierarchyHolding(segmentationNode, folderItemId);
  return hierarchy && ExportModels(segmentationNode, segmentIDs, nullptr, hierarchy, folderItemId, progress);
}

bool vtkTarnelSegmentationsModuleLogic::ExportVisibleSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
  vtkIdType folderItemId)
{
  return ExportVisibleSegmentsToModels(segmentationNode, folderItemId, ExportProgress());
}

bool vtkTarnelSegmentationsModuleLogic::ExportVisibleSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
  vtkIdType folderItemId, const ExportProgress& progress)
{
  const std::vector<std::string> visible = VisibleSegmentIDs(segmentationNode);
  if (visible.empty())
  {
    vtkGenericWarningMacro("ExportVisibleSegmentsToModels: no visible segment to export");
    return false;
  }
  return ExportSegmentsToModels(segmentationNode, visible, folderItemId, progress);
}

//----------------------------------------------------------------------------
std::string vtkTarnelSegmentationsModuleLogic::SafeFileName(const std::string& name)
{
  return tarnel::SafeFileName(name, "_");
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsClosedSurfaceRepresentationToFiles(
  const std::string& destinationFolder, vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDArray,
  const std::string& fileFormat, bool lps, double sizeScale, bool merge)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: no segmentation");
    return false;
  }
  std::string format = fileFormat;
  std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (format != "STL" && format != "OBJ")
  {
    vtkGenericWarningMacro(
      "ExportSegmentsClosedSurfaceRepresentationToFiles: unknown file format '" << fileFormat << "'");
    return false;
  }
  const std::string extension = format == "STL" ? ".stl" : ".obj";
  if (!vtksys::SystemTools::FileIsDirectory(destinationFolder) &&
      !vtksys::SystemTools::MakeDirectory(destinationFolder).IsSuccess())
  {
    vtkGenericWarningMacro(
      "ExportSegmentsClosedSurfaceRepresentationToFiles: cannot create folder " << destinationFolder);
    return false;
  }
  // No list means every segment; an empty list means none.
  std::vector<std::string> segmentIDs = ToVector(segmentIDArray);
  if (!segmentIDArray)
  {
    segmentation->GetSegmentIDs(segmentIDs);
  }
  if (segmentIDs.empty())
  {
    vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: no segments to export");
    return false;
  }
  for (const std::string& id : segmentIDs)
  {
    if (!segmentation->GetSegment(id))
    {
      vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: segment '" << id << "' not found");
      return false;
    }
  }
  const std::string surfaceName = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  if (!segmentation->ContainsRepresentation(surfaceName) && !segmentation->CreateRepresentation(surfaceName))
  {
    vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: no closed surface can be made");
    return false;
  }

  // The files hold world coordinates: the parent transform is applied, then
  // the scale; the storage node turns RAS into LPS.
  auto toWorld = vtkSmartPointer<vtkGeneralTransform>::New();
  if (vtkKSDLTransformNode* parent = segmentationNode->GetParentTransformNode())
  {
    parent->GetTransformToWorld(toWorld);
  }
  toWorld->PostMultiply();
  toWorld->Scale(sizeScale, sizeScale, sizeScale);

  auto writeOne = [&](vtkPolyData* surface, const std::string& baseName) -> bool {
    auto transformer = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    transformer->SetInputData(surface);
    transformer->SetTransform(toWorld);
    transformer->Update();
    auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
    model->SetAndObservePolyData(transformer->GetOutput());
    auto storage = vtkSmartPointer<vtkKSDLModelStorageNode>::New();
    storage->SetCoordinateSystem(
      lps ? vtkKSDLStorageNode::CoordinateSystemLPS : vtkKSDLStorageNode::CoordinateSystemRAS);
    const std::string fileName = destinationFolder + "/" + SafeFileName(baseName) + extension;
    storage->SetFileName(fileName.c_str());
    if (!storage->WriteData(model))
    {
      vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: cannot write " << fileName);
      return false;
    }
    return true;
  };

  if (merge)
  {
    auto append = vtkSmartPointer<vtkAppendPolyData>::New();
    for (const std::string& id : segmentIDs)
    {
      vtkPolyData* surface = vtkPolyData::SafeDownCast(segmentation->GetSegment(id)->GetRepresentation(surfaceName));
      if (surface && surface->GetNumberOfPoints() > 0)
      {
        append->AddInputData(surface);
      }
    }
    if (append->GetNumberOfInputConnections(0) == 0)
    {
      vtkGenericWarningMacro("ExportSegmentsClosedSurfaceRepresentationToFiles: every segment is empty");
      return false;
    }
    append->Update();
    const char* nodeName = segmentationNode->GetName();
    return writeOne(append->GetOutput(), nodeName ? nodeName : "Segmentation");
  }

  bool success = true;
  // Every segment gets a file of its own: a name taken by an earlier segment
  // (or made from another one, "a" and "a_1" after "a") gets the first free
  // "_<n>". Names are compared without letter case, as a folder on a
  // case-blind file system holds only one of "A.stl" and "a.stl".
  auto lowered = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
  };
  std::set<std::string> takenNames;
  std::map<std::string, int> nextSuffix; // per base name, where the search for a free one goes on
  for (const std::string& id : segmentIDs)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation(surfaceName));
    if (!surface || surface->GetNumberOfPoints() == 0)
    {
      // An empty segment has no surface to write.
      continue;
    }
    const std::string base = SafeFileName(segment->GetName() ? segment->GetName() : id);
    std::string name = base;
    int& suffix = nextSuffix[lowered(base)];
    while (!takenNames.insert(lowered(name)).second)
    {
      name = base + "_" + std::to_string(++suffix);
    }
    success = writeOne(surface, name) && success;
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ExportSegmentsBinaryLabelmapRepresentationToFiles(
  const std::string& destinationFolder, vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDArray,
  const std::string& extension, bool useCompression, vtkKSDLVolumeNode* referenceVolumeNode, int extentComputationMode,
  vtkKSDLColorTableNode* colorTableNode)
{
  if (!segmentationNode)
  {
    vtkGenericWarningMacro("ExportSegmentsBinaryLabelmapRepresentationToFiles: no segmentation node");
    return false;
  }
  if (!vtksys::SystemTools::FileIsDirectory(destinationFolder) &&
      !vtksys::SystemTools::MakeDirectory(destinationFolder).IsSuccess())
  {
    vtkGenericWarningMacro(
      "ExportSegmentsBinaryLabelmapRepresentationToFiles: cannot create folder " << destinationFolder);
    return false;
  }
  // No list means every segment; an empty list means none.
  if (segmentIDArray && segmentIDArray->GetNumberOfValues() == 0)
  {
    vtkGenericWarningMacro("ExportSegmentsBinaryLabelmapRepresentationToFiles: no segments to export");
    return false;
  }
  auto labelmapNode = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  if (!ExportSegmentsToLabelmapNode(segmentationNode, ToVector(segmentIDArray), labelmapNode, referenceVolumeNode,
        extentComputationMode, colorTableNode))
  {
    return false;
  }
  std::string ext = extension.empty() ? ".nrrd" : extension;
  if (ext[0] != '.')
  {
    ext = "." + ext;
  }
  std::string lower = ext;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  vtkSmartPointer<vtkKSDLStorageNode> storage;
  if (tarnel::IsNrrdFileName(lower))
  {
    storage = vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
  }
  else
  {
    storage = vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
  }
  storage->SetUseCompression(useCompression ? 1 : 0);
  const char* nodeName = segmentationNode->GetName();
  // Format names given in capitals ("NRRD") still make the usual lower-case extension.
  const std::string fileName = destinationFolder + "/" + SafeFileName(nodeName ? nodeName : "Segmentation") + lower;
  storage->SetFileName(fileName.c_str());
  if (!storage->WriteData(labelmapNode))
  {
    vtkGenericWarningMacro("ExportSegmentsBinaryLabelmapRepresentationToFiles: cannot write " << fileName);
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::IsSegmentationExentOutsideReferenceGeometry(
  vtkOrientedImageData* referenceGeometry, vtkOrientedImageData* segmentationGeometry)
{
  if (!referenceGeometry || !segmentationGeometry)
  {
    return false;
  }
  int effective[6];
  segmentationGeometry->GetExtent(effective);
  if (segmentationGeometry->GetPointData() && segmentationGeometry->GetPointData()->GetScalars())
  {
    vtkOrientedImageDataResample::CalculateEffectiveExtent(segmentationGeometry, effective);
  }
  if (vtkOrientedImageData::IsExtentEmpty(effective))
  {
    return false;
  }
  int inReference[6];
  vtkOrientedImageDataResample::TransformExtent(effective, segmentationGeometry, referenceGeometry, inReference);
  int referenceExtent[6];
  referenceGeometry->GetExtent(referenceExtent);
  for (int axis = 0; axis < 3; ++axis)
  {
    if (inReference[2 * axis] < referenceExtent[2 * axis] || inReference[2 * axis + 1] > referenceExtent[2 * axis + 1])
    {
      return true;
    }
  }
  return false;
}

bool vtkTarnelSegmentationsModuleLogic::IsEffectiveExentOutsideReferenceVolume(vtkKSDLVolumeNode* referenceVolumeNode,
  vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDs)
{
  auto reference = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!GetVolumeGeometry(referenceVolumeNode, reference) || !segmentationNode)
  {
    return false;
  }
  auto merged = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!GenerateMergedLabelmap(segmentationNode, ToVector(segmentIDs), merged, nullptr,
        vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS))
  {
    return false;
  }
  // The merged labelmap is in the segmentation's coordinates, the reference
  // grid in the volume's: compare them in the volume's.
  vtkKSDLTransformNode* segmentationTransform = segmentationNode->GetParentTransformNode();
  vtkKSDLTransformNode* referenceTransform = referenceVolumeNode->GetParentTransformNode();
  if (segmentationTransform != referenceTransform)
  {
    vtkNew<vtkMatrix4x4> segmentationToReference;
    if (vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(segmentationTransform, referenceTransform,
          segmentationToReference))
    {
      vtkNew<vtkMatrix4x4> imageToWorld;
      merged->GetImageToWorldMatrix(imageToWorld);
      vtkMatrix4x4::Multiply4x4(segmentationToReference, imageToWorld, imageToWorld);
      merged->SetImageToWorldMatrix(imageToWorld);
    }
    else
    {
      // Non-linear: the transformed bounds of the segments' voxels, in the
      // reference's voxel indices.
      vtkOrientedImageDataResample::CropToEffectiveExtent(merged);
      if (merged->IsEmpty())
      {
        return false;
      }
      vtkSmartPointer<vtkGeneralTransform> transform = TransformBetween(segmentationNode, referenceVolumeNode);
      double bounds[6] = { 1, -1, 1, -1, 1, -1 };
      vtkOrientedImageDataResample::TransformOrientedImageDataBounds(merged, transform, bounds);
      vtkNew<vtkMatrix4x4> worldToReference;
      reference->GetWorldToImageMatrix(worldToReference);
      int referenceExtent[6];
      reference->GetExtent(referenceExtent);
      for (int corner = 0; corner < 8; ++corner)
      {
        const double point[4] = { bounds[(corner & 1) ? 1 : 0], bounds[(corner & 2) ? 3 : 2],
          bounds[(corner & 4) ? 5 : 4], 1.0 };
        double ijk[4];
        worldToReference->MultiplyPoint(point, ijk);
        for (int axis = 0; axis < 3; ++axis)
        {
          // Bounds reach the outer faces of the voxels: half a voxel of slack.
          if (ijk[axis] < referenceExtent[2 * axis] - 0.5 - 1e-3 ||
              ijk[axis] > referenceExtent[2 * axis + 1] + 0.5 + 1e-3)
          {
            return true;
          }
        }
      }
      return false;
    }
  }
  return IsSegmentationExentOutsideReferenceGeometry(reference, merged);
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode* vtkTarnelSegmentationsModuleLogic::LoadSegmentationFromFile(const char* fileName,
  bool autoOpacities, const char* nodeName, vtkKSDLColorTableNode* colorTableNode,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    if (userMessages)
    {
      userMessages->AddError(scene ? "No segmentation file name given." : "No scene to load the segmentation into.");
    }
    return nullptr;
  }
  vtkNew<vtkKSDLSegmentationStorageNode> storage;
  storage->SetFileName(fileName);
  vtkSmartPointer<vtkKSDLSegmentationNode> segmentationNode = vtkSmartPointer<vtkKSDLSegmentationNode>::Take(
    vtkKSDLSegmentationNode::SafeDownCast(scene->CreateNodeByClass("vtkKSDLSegmentationNode")));
  if (!segmentationNode)
  {
    segmentationNode = vtkSmartPointer<vtkKSDLSegmentationNode>::New();
  }
  std::string name = nodeName ? nodeName : "";
  if (name.empty())
  {
    name = storage->GetFileNameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName).c_str());
  }
  if (name.empty())
  {
    name = "Segmentation";
  }
  segmentationNode->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());
  // Read before anything enters the scene: a failed read adds nothing.
  if (!storage->ReadData(segmentationNode))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
      if (userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
      {
        userMessages->AddError(std::string("Cannot read segmentation file ") + fileName + ".");
      }
    }
    return nullptr;
  }
  if (userMessages)
  {
    userMessages->AddMessages(storage->GetUserMessages());
  }

  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  // A plain label image names no colours: its segments get distinct ones
  // (the colour table's, when one is given, below).
  for (size_t index = 0; index < ids.size(); ++index)
  {
    vtkSegment* segment = segmentation->GetSegment(ids[index]);
    const double* color = segment->GetColor();
    if (std::equal(color, color + 3, vtkSegment::SEGMENT_COLOR_INVALID))
    {
      double picked[3];
      vtkSegmentation::GetDefaultSegmentColor(static_cast<unsigned int>(index), picked);
      segment->SetColor(picked);
      segment->SetColorAutoGenerated(true);
    }
  }
  if (colorTableNode)
  {
    for (const std::string& id : ids)
    {
      vtkSegment* segment = segmentation->GetSegment(id);
      const int label = segment->GetLabelValue();
      double color[4] = { 0, 0, 0, 1 };
      if (label <= 0 || label >= colorTableNode->GetNumberOfColors() || !colorTableNode->GetColorDefined(label) ||
          !colorTableNode->GetColor(label, color))
      {
        continue;
      }
      // Only segments of a plain label image carry no names of their own.
      if (segment->GetName() && std::string(segment->GetName()) == "Segment_" + std::to_string(label) &&
          colorTableNode->GetColorName(label) && *colorTableNode->GetColorName(label))
      {
        segment->SetName(colorTableNode->GetColorName(label));
      }
      segment->SetColor(color[0], color[1], color[2]);
      segment->SetColorAutoGenerated(false);
    }
  }

  scene->AddNode(storage);
  scene->AddNode(segmentationNode);
  segmentationNode->SetAndObserveStorageNodeID(storage->GetID());
  segmentationNode->CreateDefaultDisplayNodes();
  if (autoOpacities)
  {
    SetSegmentOpacities3DByContainment(segmentationNode);
  }
  return segmentationNode;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::SetSegmentOpacities3DByContainment(vtkKSDLSegmentationNode* segmentationNode)
{
  vtkKSDLSegmentationDisplayNode* display =
    segmentationNode ? vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode()) : nullptr;
  if (!display)
  {
    return false;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  const std::string source = segmentation->GetSourceRepresentationName();

  // World bounds of each segment's non-empty part; segments without voxels
  // or points hold nothing and are held by nothing.
  std::vector<std::array<double, 6>> bounds(ids.size());
  std::vector<bool> present(ids.size(), false);
  // The label extents of a layer are found once for all the segments it holds.
  std::map<vtkOrientedImageData*, std::map<int, std::array<int, 6>>> layerExtents;
  for (std::size_t i = 0; i < ids.size(); ++i)
  {
    vtkSegment* segment = segmentation->GetSegment(ids[i]);
    vtkDataObject* representation = segment->GetRepresentation(source);
    if (vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(representation))
    {
      auto layer = layerExtents.find(labelmap);
      if (layer == layerExtents.end())
      {
        layer = layerExtents.emplace(labelmap, std::map<int, std::array<int, 6>>()).first;
        vtkOrientedImageDataResample::CalculateLabelExtents(labelmap, layer->second);
      }
      const auto found = layer->second.find(segment->GetLabelValue());
      if (found == layer->second.end())
      {
        continue;
      }
      int extent[6];
      std::copy(found->second.begin(), found->second.end(), extent);
      // The world bounds of the label's voxel centres.
      vtkNew<vtkOrientedImageData> region;
      region->CopyGeometry(labelmap);
      region->SetExtent(extent);
      region->GetWorldBounds(bounds[i].data());
      present[i] = true;
    }
    else if (vtkPolyData* surface = vtkPolyData::SafeDownCast(representation))
    {
      if (surface->GetNumberOfPoints() > 0)
      {
        surface->GetBounds(bounds[i].data());
        present[i] = true;
      }
    }
  }
  auto holds = [&](std::size_t outer, std::size_t inner) {
    if (outer == inner || !present[outer] || !present[inner])
    {
      return false;
    }
    const std::array<double, 6>& o = bounds[outer];
    const std::array<double, 6>& n = bounds[inner];
    bool inside = true;
    bool same = true;
    for (int a = 0; a < 3; ++a)
    {
      inside = inside && o[2 * a] <= n[2 * a] && n[2 * a + 1] <= o[2 * a + 1];
      same = same && o[2 * a] == n[2 * a] && o[2 * a + 1] == n[2 * a + 1];
    }
    // Of two segments with equal bounds the earlier one holds the later.
    return inside && (!same || outer < inner);
  };
  // Depth: the longest chain of segments nested inside a segment.
  std::vector<int> depth(ids.size(), -1);
  std::function<int(std::size_t)> depthOf = [&](std::size_t i) {
    if (depth[i] >= 0)
    {
      return depth[i];
    }
    depth[i] = 0; // guards against cycles, which equal bounds cannot make
    int deepest = 0;
    for (std::size_t j = 0; j < ids.size(); ++j)
    {
      if (holds(i, j))
      {
        deepest = std::max(deepest, 1 + depthOf(j));
      }
    }
    depth[i] = deepest;
    return deepest;
  };
  for (std::size_t i = 0; i < ids.size(); ++i)
  {
    display->SetSegmentOpacity3D(ids[i], 1.0 / (1.0 + depthOf(i)));
  }
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode* vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentation(vtkKSDLScene* scene,
  vtkSegmentation* segmentation)
{
  if (!scene || !segmentation)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSegmentationNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
    if (segmentationNode && segmentationNode->GetSegmentation() == segmentation)
    {
      return segmentationNode;
    }
  }
  return nullptr;
}

vtkKSDLSegmentationNode* vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(
  vtkIdType itemId, vtkKSDLScene* scene)
{
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!hierarchy || itemId == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !hierarchy->HasItem(itemId))
  {
    return nullptr;
  }
  if (auto* node = vtkKSDLSegmentationNode::SafeDownCast(hierarchy->GetItemDataNode(itemId)))
  {
    return node;
  }
  if (hierarchy->GetItemAttribute(itemId, "segmentID").empty())
  {
    return nullptr;
  }
  return vtkKSDLSegmentationNode::SafeDownCast(hierarchy->GetItemDataNode(hierarchy->GetItemParent(itemId)));
}

vtkSegment* vtkTarnelSegmentationsModuleLogic::GetSegmentForSegmentSubjectHierarchyItem(vtkIdType itemId,
  vtkKSDLScene* scene)
{
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!hierarchy || itemId == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !hierarchy->HasItem(itemId))
  {
    return nullptr;
  }
  const std::string segmentId = hierarchy->GetItemAttribute(itemId, "segmentID");
  vtkKSDLSegmentationNode* node =
    segmentId.empty() ? nullptr : GetSegmentationNodeForSegmentSubjectHierarchyItem(itemId, scene);
  return node && node->GetSegmentation() ? node->GetSegmentation()->GetSegment(segmentId) : nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::CollapseBinaryLabelmaps(vtkKSDLSegmentationNode* segmentationNode,
  bool forceToSingleLayer)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    vtkGenericWarningMacro("CollapseBinaryLabelmaps: no segmentation");
    return false;
  }
  return segmentation->CollapseBinaryLabelmaps(forceToSingleLayer);
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogic::SetTerminologiesLogic(vtkTarnelTerminologiesModuleLogic* logic)
{
  this->TerminologiesLogic = logic;
}

vtkTarnelTerminologiesModuleLogic* vtkTarnelSegmentationsModuleLogic::GetTerminologiesLogic()
{
  if (this->TerminologiesLogic)
  {
    return this->TerminologiesLogic;
  }
  vtkKSDLApplicationLogic* application = this->GetKSDLApplicationLogic();
  return application ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(application->GetModuleLogic("Terminologies"))
                     : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  this->Superclass::SetKSDLSceneInternal(newScene);
  this->UpdateDefaultNodes();
}

void vtkTarnelSegmentationsModuleLogic::UpdateDefaultNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  // The scene keeps copies of its default nodes: each is edited and put back.
  vtkSmartPointer<vtkKSDLSegmentationNode> segmentationDefault = vtkSmartPointer<vtkKSDLSegmentationNode>::New();
  if (vtkKSDLNode* existing = scene->GetDefaultNodeByClass("vtkKSDLSegmentationNode"))
  {
    segmentationDefault->Copy(existing);
  }
  vtkSegmentationConverter* converter = segmentationDefault->GetSegmentation()->GetConverter();
  const std::string stored = converter->GetConversionParameter("Smoothing factor");
  double factor = stored.empty() ? 0.5 : std::fabs(std::atof(stored.c_str()));
  if (factor == 0.0)
  {
    factor = 0.5;
  }
  const double wanted = this->DefaultSurfaceSmoothingEnabled ? factor : -factor;
  std::ostringstream text;
  text << wanted;
  converter->SetConversionParameter("Smoothing factor", text.str());
  scene->AddDefaultNode(segmentationDefault);

  vtkSmartPointer<vtkKSDLSegmentEditorNode> editorDefault = vtkSmartPointer<vtkKSDLSegmentEditorNode>::New();
  if (vtkKSDLNode* existing = scene->GetDefaultNodeByClass("vtkKSDLSegmentEditorNode"))
  {
    editorDefault->Copy(existing);
  }
  editorDefault->SetOverwriteMode(this->DefaultOverwriteMode);
  scene->AddDefaultNode(editorDefault);
}

void vtkTarnelSegmentationsModuleLogic::SetDefaultSurfaceSmoothingEnabled(bool enabled)
{
  this->DefaultSurfaceSmoothingEnabled = enabled;
  this->UpdateDefaultNodes();
}

bool vtkTarnelSegmentationsModuleLogic::GetDefaultSurfaceSmoothingEnabled()
{
  return this->DefaultSurfaceSmoothingEnabled;
}

void vtkTarnelSegmentationsModuleLogic::SetDefaultOverwriteMode(int mode)
{
  this->DefaultOverwriteMode = std::max<int>(vtkKSDLSegmentEditorNode::OverwriteAllSegments,
    std::min<int>(vtkKSDLSegmentEditorNode::OverwriteNone, mode));
  this->UpdateDefaultNodes();
}

int vtkTarnelSegmentationsModuleLogic::GetDefaultOverwriteMode()
{
  return this->DefaultOverwriteMode;
}
