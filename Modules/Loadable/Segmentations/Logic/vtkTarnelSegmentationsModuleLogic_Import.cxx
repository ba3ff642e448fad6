// The imports of vtkTarnelSegmentationsModuleLogic: label maps and models into
// segmentations.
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

// Import of label maps and models

namespace
{
/// Logs \a text and, when given, adds it to \a messages as an error.
void ReportError(vtkKSDLMessageCollection* messages, const std::string& text)
{
  vtkGenericWarningMacro(<< text);
  if (messages)
  {
    messages->AddError(text);
  }
}

/// Whether a voxel's first component is \a value.
template <typename T>
bool HoldsValue(vtkImageData* image, double value)
{
  const T* p = static_cast<const T*>(image->GetScalarPointer());
  const int components = image->GetNumberOfScalarComponents();
  const vtkIdType count = image->GetNumberOfPoints();
  const T wanted = static_cast<T>(value);
  for (vtkIdType v = 0; v < count; ++v, p += components)
  {
    if (*p == wanted)
    {
      return true;
    }
  }
  return false;
}

/// The most voxels an imported label map may take on the segmentation's
/// grid (2 GiB of one-byte labels).
const long long MaximumImportedVoxels = 1LL << 31;

/// Collects the distinct values above 0 of the first component. False when
/// a value is negative or not a whole number (then \a bad holds it).
template <typename T>
bool CollectLabels(vtkImageData* image, std::set<int>& labels, double& bad)
{
  const T* p = static_cast<const T*>(image->GetScalarPointer());
  const int components = image->GetNumberOfScalarComponents();
  const vtkIdType count = image->GetNumberOfPoints();
  // Runs of one value are common: test only when the value changes.
  bool first = true;
  T previous = T();
  for (vtkIdType v = 0; v < count; ++v, p += components)
  {
    const T value = *p;
    if (!first && value == previous)
    {
      continue;
    }
    first = false;
    previous = value;
    const double asDouble = static_cast<double>(value);
    if (asDouble < 0.0 || asDouble != std::floor(asDouble) || asDouble > VTK_INT_MAX)
    {
      bad = asDouble;
      return false;
    }
    if (asDouble > 0.0)
    {
      labels.insert(static_cast<int>(asDouble));
    }
  }
  return true;
}

/// Copies the first component of the label image \a input (whole numbers
/// that fit \a TOut) into the single-component \a output.
template <typename TIn, typename TOut>
void CopyFirstComponentAs(vtkImageData* input, vtkImageData* output)
{
  const TIn* in = static_cast<const TIn*>(input->GetScalarPointer());
  const int components = input->GetNumberOfScalarComponents();
  TOut* out = static_cast<TOut*>(output->GetScalarPointer());
  const vtkIdType count = input->GetNumberOfPoints();
  for (vtkIdType v = 0; v < count; ++v, in += components)
  {
    out[v] = static_cast<TOut>(*in);
  }
}

/// The same for the label types an import makes (unsigned char, unsigned
/// short or int); another output type is written value by value.
template <typename TIn>
void CopyFirstComponent(vtkImageData* input, vtkImageData* output)
{
  switch (output->GetScalarType())
  {
    case VTK_UNSIGNED_CHAR: CopyFirstComponentAs<TIn, unsigned char>(input, output); return;
    case VTK_UNSIGNED_SHORT: CopyFirstComponentAs<TIn, unsigned short>(input, output); return;
    case VTK_INT: CopyFirstComponentAs<TIn, int>(input, output); return;
    default: break;
  }
  const TIn* in = static_cast<const TIn*>(input->GetScalarPointer());
  const int components = input->GetNumberOfScalarComponents();
  vtkDataArray* out = output->GetPointData()->GetScalars();
  const vtkIdType count = input->GetNumberOfPoints();
  for (vtkIdType v = 0; v < count; ++v, in += components)
  {
    out->SetComponent(v, 0, static_cast<double>(*in));
  }
}

/// Adds \a segments in their order before \a insertBeforeSegmentId. An empty
/// segmentation first takes \a sourceForEmpty as its source representation.
/// When one cannot be added, the ones added are removed again and the source
/// representation is restored.
bool AddSegmentsOrNone(vtkSegmentation* segmentation, const std::vector<vtkSmartPointer<vtkSegment>>& segments,
  const std::string& insertBeforeSegmentId, const std::string& sourceForEmpty, std::vector<std::string>& addedIds,
  std::string& error)
{
  addedIds.clear();
  const bool wasEmpty = segmentation->GetNumberOfSegments() == 0;
  const std::string previousSource = segmentation->GetSourceRepresentationName();
  if (wasEmpty)
  {
    segmentation->SetSourceRepresentationName(sourceForEmpty);
  }
  // The segmentation tells its observers how far the adding has come (the
  // fraction of the segments added), for a progress bar of long imports.
  size_t added = 0;
  for (vtkSegment* segment : segments)
  {
    const std::string id = segmentation->GenerateUniqueSegmentID();
    if (!segmentation->AddSegment(segment, id, insertBeforeSegmentId))
    {
      error = std::string("Segment '") + (segment->GetName() ? segment->GetName() : "") +
              "' cannot be added to the segmentation (its " + segmentation->GetSourceRepresentationName() +
              " cannot be made).";
      for (auto it = addedIds.rbegin(); it != addedIds.rend(); ++it)
      {
        segmentation->RemoveSegment(*it);
      }
      addedIds.clear();
      if (wasEmpty)
      {
        segmentation->SetSourceRepresentationName(previousSource);
      }
      return false;
    }
    addedIds.push_back(id);
    double progress = static_cast<double>(++added) / static_cast<double>(segments.size());
    segmentation->InvokeEvent(vtkCommand::ProgressEvent, &progress);
  }
  return true;
}

/// The surface of a model as a closed-surface segment in the coordinates of
/// the segmentation node. Null, with \a error set, when it has no surface.
vtkSmartPointer<vtkSegment> SegmentFromModel(vtkKSDLModelNode* modelNode, vtkKSDLSegmentationNode* segmentationNode,
  int colorIndex, std::string& error)
{
  vtkPolyData* surface = modelNode->GetPolyData();
  const std::string name = NodeName(modelNode, "Model");
  if (!surface)
  {
    error = "Model '" + name + "' holds no surface mesh.";
    return nullptr;
  }
  if (surface->GetNumberOfPoints() == 0 || surface->GetNumberOfPolys() + surface->GetNumberOfStrips() == 0)
  {
    error = "Model '" + name + "' has no surface cells.";
    return nullptr;
  }
  if (vtkDataArray* coordinates = surface->GetPoints() ? surface->GetPoints()->GetData() : nullptr)
  {
    for (vtkIdType p = 0; p < coordinates->GetNumberOfTuples(); ++p)
    {
      double point[3];
      coordinates->GetTuple(p, point);
      if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
      {
        error = "Model '" + name + "' has points whose coordinates are not finite numbers (point " + std::to_string(p) +
                "). Nothing was imported.";
        return nullptr;
      }
    }
  }
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  if (vtkSmartPointer<vtkGeneralTransform> modelToSegmentation = TransformBetween(modelNode, segmentationNode))
  {
    vtkNew<vtkTransformPolyDataFilter> transformer;
    transformer->SetInputData(surface);
    transformer->SetTransform(modelToSegmentation);
    transformer->Update();
    copy->DeepCopy(transformer->GetOutput());
  }
  else
  {
    copy->DeepCopy(surface);
  }
  auto segment = vtkSmartPointer<vtkSegment>::New();
  segment->SetName(name.c_str());
  segment->SetNameAutoGenerated(false);
  double color[3];
  vtkSegmentation::GetDefaultSegmentColor(static_cast<unsigned int>(colorIndex), color);
  bool colorGiven = false;
  if (vtkKSDLDisplayNode* display = modelNode->GetDisplayNode())
  {
    display->GetColor(color);
    colorGiven = true;
  }
  segment->SetColor(color);
  segment->SetColorAutoGenerated(!colorGiven);
  segment->AddRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), copy);
  return segment;
}

/// Letter case, '_' and surrounding blanks do not tell names apart.
std::string NormalizedName(const std::string& text)
{
  std::string result;
  for (unsigned char c : text)
  {
    result += c == '_' ? ' ' : char(std::tolower(c));
  }
  const size_t begin = result.find_first_not_of(' ');
  const size_t end = result.find_last_not_of(' ');
  return begin == std::string::npos ? std::string() : result.substr(begin, end - begin + 1);
}
} // namespace

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNode(vtkKSDLLabelMapVolumeNode* labelmapNode,
  vtkKSDLSegmentationNode* segmentationNode, const std::string& insertBeforeSegmentId,
  vtkKSDLMessageCollection* userMessages)
{
  std::vector<std::string> addedIds;
  std::vector<int> labels;
  return ImportLabelmap(labelmapNode, segmentationNode, insertBeforeSegmentId, userMessages, addedIds, labels);
}

namespace
{
/// The labels of the label map's voxels (not 0); false, with the error
/// reported, for a label map without voxels, with values that are not
/// labels, or with no label.
bool CollectImportedLabels(vtkImageData* input, const std::string& labelmapName, std::set<int>& labelSet,
  vtkKSDLMessageCollection* userMessages)
{
  if (!input || !input->GetPointData() || !input->GetPointData()->GetScalars() || input->GetNumberOfPoints() == 0 ||
      vtkOrientedImageData::IsExtentEmpty(input->GetExtent()))
  {
    ReportError(userMessages, "Label map volume '" + labelmapName + "' holds no voxels.");
    return false;
  }
  if (input->GetPointData()->GetScalars()->GetNumberOfTuples() < input->GetNumberOfPoints())
  {
    ReportError(userMessages, "Label map volume '" + labelmapName + "' holds fewer values than voxels.");
    return false;
  }
  double bad = 0.0;
  bool valid = true;
  switch (input->GetScalarType())
  {
    vtkTemplateMacro(valid = CollectLabels<VTK_TT>(input, labelSet, bad));
    default:
      ReportError(userMessages, "Label map volume '" + labelmapName + "' has an unsupported voxel type.");
      return false;
  }
  if (!valid)
  {
    std::ostringstream text;
    text << "Label map volume '" << labelmapName << "' holds the value " << bad
         << ", which is not a label (labels are whole numbers from 0).";
    ReportError(userMessages, text.str());
    return false;
  }
  if (labelSet.empty())
  {
    ReportError(userMessages, "Label map volume '" + labelmapName + "' holds no label other than 0.");
    return false;
  }
  return true;
}

/// The label map's image-to-world matrix in the segmentation node's
/// coordinates; false, with the error reported, under a non-linear
/// transform the segmentation is not under, or for a degenerate geometry.
bool LabelmapImageToSegmentation(vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLSegmentationNode* segmentationNode,
  const std::string& labelmapName, vtkMatrix4x4* imageToWorld, vtkKSDLMessageCollection* userMessages)
{
  labelmapNode->GetIJKToRASMatrix(imageToWorld);
  vtkKSDLTransformNode* labelmapTransform = labelmapNode->GetParentTransformNode();
  vtkKSDLTransformNode* segmentationTransform = segmentationNode->GetParentTransformNode();
  if (labelmapTransform != segmentationTransform)
  {
    vtkNew<vtkMatrix4x4> labelmapToSegmentation;
    if (!vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(labelmapTransform, segmentationTransform,
          labelmapToSegmentation))
    {
      ReportError(userMessages,
        "Label map volume '" + labelmapName +
          "' is under a non-linear transform that the segmentation is not under; harden the transform first.");
      return false;
    }
    vtkMatrix4x4::Multiply4x4(labelmapToSegmentation, imageToWorld, imageToWorld);
  }
  if (!IsGeometryUsable(imageToWorld))
  {
    ReportError(userMessages,
      "Label map volume '" + labelmapName + "' has a degenerate geometry (a zero spacing or collapsed axes).");
    return false;
  }
  return true;
}

/// The label image of one component, of an integer type that holds
/// \a maxLabel, on the label map's grid placed by \a imageToWorld.
vtkSmartPointer<vtkOrientedImageData> LabelImageOf(vtkImageData* input, int maxLabel, vtkMatrix4x4* imageToWorld)
{
  int scalarType = input->GetScalarType();
  if (scalarType == VTK_FLOAT || scalarType == VTK_DOUBLE || input->GetNumberOfScalarComponents() != 1)
  {
    scalarType = maxLabel <= VTK_UNSIGNED_CHAR_MAX
                   ? VTK_UNSIGNED_CHAR
                   : (maxLabel <= VTK_UNSIGNED_SHORT_MAX ? VTK_UNSIGNED_SHORT : VTK_INT);
  }
  auto labelImage = vtkSmartPointer<vtkOrientedImageData>::New();
  labelImage->SetExtent(input->GetExtent());
  labelImage->AllocateScalars(scalarType, 1);
  if (scalarType == input->GetScalarType() && input->GetNumberOfScalarComponents() == 1)
  {
    labelImage->GetPointData()->GetScalars()->DeepCopy(input->GetPointData()->GetScalars());
  }
  else
  {
    switch (input->GetScalarType())
    {
      vtkTemplateMacro(CopyFirstComponent<VTK_TT>(input, labelImage));
    }
  }
  labelImage->SetImageToWorldMatrix(imageToWorld);
  return labelImage;
}

/// \a labelImage resampled onto the segmentation's labelmap grid
/// \a target; false, with the error reported, when the grid is degenerate,
/// would take too many voxels, or the label map covers none of its voxels.
/// Labels that cover no voxel of the grid are warned of.
bool ResampleOntoSegmentationGrid(vtkSmartPointer<vtkOrientedImageData>& labelImage, vtkOrientedImageData* target,
  const std::set<int>& labelSet, const std::string& labelmapName, vtkKSDLMessageCollection* userMessages)
{
  vtkNew<vtkMatrix4x4> targetToWorld;
  target->GetImageToWorldMatrix(targetToWorld);
  if (!IsGeometryUsable(targetToWorld))
  {
    ReportError(userMessages, "The segmentation's labelmap geometry is degenerate; the label map cannot be resampled.");
    return false;
  }
  int extent[6];
  vtkOrientedImageDataResample::TransformExtent(labelImage->GetExtent(), labelImage, target, extent);
  // Voxels far coarser than the segmentation's, or far away from its grid,
  // would take more memory than any machine has on that grid (at once, or
  // when the segments are brought onto one grid to be saved): refused with
  // the count instead of failing in the allocation.
  int reference[6];
  target->GetExtent(reference);
  long long voxelCount = 1;
  for (int axis = 0; axis < 3 && voxelCount > 0; ++axis)
  {
    long long first = extent[2 * axis];
    long long last = extent[2 * axis + 1];
    if (!vtkOrientedImageData::IsExtentEmpty(reference))
    {
      first = std::min<long long>(first, reference[2 * axis]);
      last = std::max<long long>(last, reference[2 * axis + 1]);
    }
    const long long length = last - first + 1;
    voxelCount = length <= 0 || voxelCount > MaximumImportedVoxels / length ? -1 : voxelCount * length;
  }
  if (voxelCount < 0)
  {
    std::ostringstream text;
    text << "Label map volume '" << labelmapName
         << "' cannot be resampled onto the segmentation's labelmap grid: it would take more than "
         << MaximumImportedVoxels << " voxels there (its voxels are far larger than the segmentation's, "
         << "or it lies far from it).";
    ReportError(userMessages, text.str());
    return false;
  }
  target->SetExtent(extent);
  auto resampled = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(labelImage, target, resampled))
  {
    ReportError(userMessages,
      "Label map volume '" + labelmapName + "' cannot be resampled onto the segmentation's labelmap geometry.");
    return false;
  }
  labelImage = resampled;
  std::set<int> kept;
  double unused = 0.0;
  switch (labelImage->GetScalarType())
  {
    vtkTemplateMacro(CollectLabels<VTK_TT>(labelImage, kept, unused));
  }
  if (kept.empty())
  {
    ReportError(userMessages, "Label map volume '" + labelmapName +
                                "' covers no voxel of the segmentation's labelmap grid (its voxels are far smaller "
                                "than the segmentation's). Nothing was imported.");
    return false;
  }
  for (int label : labelSet)
  {
    if (!kept.count(label) && userMessages)
    {
      userMessages->AddWarning("Label " + std::to_string(label) + " of '" + labelmapName +
                               "' covers no voxel of the segmentation's coarser grid; its segment is empty.");
    }
  }
  return true;
}

/// One segment per label, sharing the label image as one layer: named and
/// coloured as the label map's colour node says (with its terminology),
/// else "Label_<n>" in the next default colour.
std::vector<vtkSmartPointer<vtkSegment>> SegmentsOfLabels(vtkKSDLLabelMapVolumeNode* labelmapNode,
  const std::set<int>& labelSet, vtkSegmentation* segmentation, vtkOrientedImageData* labelImage,
  const std::string& labelmapRepresentation, std::vector<int>& addedLabels)
{
  vtkKSDLColorNode* colorNode = labelmapNode->GetDisplayNode()
                                  ? vtkKSDLColorNode::SafeDownCast(labelmapNode->GetDisplayNode()->GetColorNode())
                                  : nullptr;
  std::vector<vtkSmartPointer<vtkSegment>> segments;
  int colorIndex = segmentation->GetNumberOfSegments();
  for (int label : labelSet)
  {
    auto segment = vtkSmartPointer<vtkSegment>::New();
    std::string name;
    double rgba[4] = { 0, 0, 0, 1 };
    bool colorFound = false;
    if (colorNode && label < colorNode->GetNumberOfColors() && colorNode->GetColorDefined(label))
    {
      const char* colorName = colorNode->GetColorName(label);
      name = colorName ? colorName : "";
      colorFound = colorNode->GetColor(label, rgba);
      const std::string terminology = colorNode->GetTerminologyAsString(label);
      if (!terminology.empty())
      {
        segment->SetTerminology(terminology);
      }
    }
    if (name.empty())
    {
      name = "Label_" + std::to_string(label);
    }
    double color[3] = { rgba[0], rgba[1], rgba[2] };
    if (!colorFound)
    {
      vtkSegmentation::GetDefaultSegmentColor(static_cast<unsigned int>(colorIndex), color);
    }
    ++colorIndex;
    segment->SetName(name.c_str());
    segment->SetNameAutoGenerated(false);
    segment->SetColor(color);
    segment->SetColorAutoGenerated(!colorFound);
    segment->SetLabelValue(label);
    segment->AddRepresentation(labelmapRepresentation, labelImage);
    segments.push_back(segment);
    addedLabels.push_back(label);
  }
  return segments;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ImportLabelmap(vtkKSDLLabelMapVolumeNode* labelmapNode,
  vtkKSDLSegmentationNode* segmentationNode, const std::string& insertBeforeSegmentId,
  vtkKSDLMessageCollection* userMessages, std::vector<std::string>& addedIds, std::vector<int>& addedLabels)
{
  addedIds.clear();
  addedLabels.clear();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!labelmapNode || !segmentation)
  {
    ReportError(userMessages, labelmapNode ? "ImportLabelmapToSegmentationNode: no segmentation to import into."
                                           : "ImportLabelmapToSegmentationNode: no label map volume to import.");
    return false;
  }
  const std::string labelmapName = NodeName(labelmapNode, "Label map");
  vtkImageData* input = labelmapNode->GetImageData();
  std::set<int> labelSet;
  if (!CollectImportedLabels(input, labelmapName, labelSet, userMessages))
  {
    return false;
  }
  // The label image in the segmentation node's coordinates.
  auto imageToWorld = vtkSmartPointer<vtkMatrix4x4>::New();
  if (!LabelmapImageToSegmentation(labelmapNode, segmentationNode, labelmapName, imageToWorld, userMessages))
  {
    return false;
  }
  vtkSmartPointer<vtkOrientedImageData> labelImage = LabelImageOf(input, *labelSet.rbegin(), imageToWorld);
  // The label map's whole grid, before its voxels are cropped to the labels.
  const std::string wholeGridGeometry =
    vtkSegmentationConverter::SerializeImageGeometry(imageToWorld, input->GetExtent());
  vtkOrientedImageDataResample::CropToEffectiveExtent(labelImage);

  // Onto the segmentation's labelmap grid, when it has one.
  const std::string labelmapRepresentation = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  const std::string referenceParameter = vtkSegmentationConverter::GetReferenceImageGeometryParameterName();
  vtkSegmentationConverter* converter = segmentation->GetConverter();
  const std::string previousReference = converter->GetConversionParameter(referenceParameter);
  const std::string targetGeometry =
    segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_REFERENCE_GEOMETRY);
  auto target = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!targetGeometry.empty() && vtkSegmentationConverter::DeserializeImageGeometry(targetGeometry, target, false) &&
      !vtkOrientedImageDataResample::DoGeometriesMatch(labelImage, target) &&
      !ResampleOntoSegmentationGrid(labelImage, target, labelSet, labelmapName, userMessages))
  {
    return false;
  }
  std::vector<vtkSmartPointer<vtkSegment>> segments =
    SegmentsOfLabels(labelmapNode, labelSet, segmentation, labelImage, labelmapRepresentation, addedLabels);

  // A segmentation without a labelmap grid takes the label map's whole grid
  // (not the extent its labels cover), so that what is painted or grown
  // later lines up with the imported voxels and may reach anywhere on it.
  if (targetGeometry.empty())
  {
    converter->SetConversionParameter(referenceParameter, wholeGridGeometry);
  }
  std::string error;
  if (!AddSegmentsOrNone(segmentation, segments, insertBeforeSegmentId, labelmapRepresentation, addedIds, error))
  {
    if (targetGeometry.empty())
    {
      converter->SetConversionParameter(referenceParameter, previousReference);
    }
    addedLabels.clear();
    ReportError(userMessages, "Label map volume '" + labelmapName + "' cannot be imported: " + error);
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNodeWithTerminology(
  vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLSegmentationNode* segmentationNode,
  const std::string& terminologyContextName, const std::string& insertBeforeSegmentId,
  vtkKSDLMessageCollection* userMessages)
{
  // Names of the context's types, looked up before anything changes.
  using Code = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;
  std::map<std::string, std::pair<Code, Code>> typesByName;
  vtkTarnelTerminologiesModuleLogic* terminologies = this->GetTerminologiesLogic();
  if (!terminologyContextName.empty())
  {
    std::vector<Code> categories;
    if (!terminologies || !terminologies->FindCategoriesInTerminology(terminologyContextName, categories, ""))
    {
      const std::string text =
        "Terminology context '" + terminologyContextName + "' is not loaded; the imported labels get no terminology.";
      vtkWarningMacro(<< text);
      if (userMessages)
      {
        userMessages->AddWarning(text);
      }
    }
    for (const Code& category : categories)
    {
      std::vector<Code> types;
      vtkNew<vtkCollection> typeObjects;
      if (!terminologies->FindTypesInTerminologyCategory(terminologyContextName, category, types, "", typeObjects))
      {
        continue;
      }
      for (size_t i = 0; i < types.size(); ++i)
      {
        // The first type of a name wins.
        typesByName.emplace(NormalizedName(types[i].CodeMeaning), std::make_pair(category, types[i]));
        auto* type = vtkTarnelTerminologyType::SafeDownCast(typeObjects->GetItemAsObject(static_cast<int>(i)));
        if (type && !type->GetLabel().empty())
        {
          typesByName.emplace(NormalizedName(type->GetLabel()), std::make_pair(category, types[i]));
        }
      }
    }
    typesByName.erase(std::string());
  }

  std::vector<std::string> addedIds;
  std::vector<int> labels;
  if (!ImportLabelmap(labelmapNode, segmentationNode, insertBeforeSegmentId, userMessages, addedIds, labels))
  {
    return false;
  }
  if (typesByName.empty())
  {
    return true;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  for (const std::string& id : addedIds)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    if (!segment || !segment->GetTerminology().empty())
    {
      continue; // the colour table's own terminology stays
    }
    auto found = typesByName.find(NormalizedName(segment->GetName() ? segment->GetName() : ""));
    if (found == typesByName.end())
    {
      continue;
    }
    vtkNew<vtkTarnelTerminologyEntry> entry;
    entry->SetTerminologyContextName(terminologyContextName);
    terminologies->GetCategoryInTerminology(terminologyContextName, found->second.first, entry->GetCategoryObject());
    terminologies->GetTypeInTerminologyCategory(terminologyContextName, found->second.first, found->second.second,
      entry->GetTypeObject());
    segment->SetTerminology(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry));
    vtkTarnelTerminologyType* type = entry->GetTypeObject();
    if (segment->GetColorAutoGenerated() && type->HasRecommendedDisplayColor())
    {
      const unsigned char* rgb = type->GetRecommendedDisplayRGBValue();
      segment->SetColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelSegmentationsModuleLogic::ImportModelToSegmentationNode(vtkKSDLModelNode* modelNode,
  vtkKSDLSegmentationNode* segmentationNode, const std::string& insertBeforeSegmentId,
  vtkKSDLMessageCollection* userMessages)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  if (!modelNode || !segmentation)
  {
    ReportError(userMessages, modelNode ? "ImportModelToSegmentationNode: no segmentation to import into."
                                        : "ImportModelToSegmentationNode: no model to import.");
    return false;
  }
  std::string error;
  vtkSmartPointer<vtkSegment> segment =
    SegmentFromModel(modelNode, segmentationNode, segmentation->GetNumberOfSegments(), error);
  std::vector<std::string> addedIds;
  if (!segment || !AddSegmentsOrNone(segmentation, { segment }, insertBeforeSegmentId,
                    vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), addedIds, error))
  {
    ReportError(userMessages, error);
    return false;
  }
  // Converted to the segmentation's labelmap, a surface that encloses nothing
  // (an open one, or one smaller than a voxel) would stand as an empty
  // segment: it is taken back and the reason told.
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  vtkSegment* added = addedIds.empty() ? nullptr : segmentation->GetSegment(addedIds.front());
  if (added && segmentation->GetSourceRepresentationName() == labelmapName)
  {
    auto* labelmap = vtkOrientedImageData::SafeDownCast(added->GetRepresentation(labelmapName));
    bool covers = false;
    if (labelmap && labelmap->GetPointData() && labelmap->GetPointData()->GetScalars() &&
        labelmap->GetNumberOfPoints() > 0)
    {
      switch (labelmap->GetScalarType())
      {
        vtkTemplateMacro(covers = HoldsValue<VTK_TT>(labelmap, added->GetLabelValue()));
      }
    }
    if (!covers)
    {
      segmentation->RemoveSegment(addedIds.front());
      ReportError(userMessages, "Model '" + NodeName(modelNode, "Model") +
                                  "' covers no voxel of the segmentation's labelmap grid: it is not a closed surface, "
                                  "or it is smaller than a voxel. Nothing was imported.");
      return false;
    }
  }
  return true;
}

bool vtkTarnelSegmentationsModuleLogic::ImportModelsToSegmentationNode(vtkIdType folderItemId,
  vtkKSDLSegmentationNode* segmentationNode, const std::string& insertBeforeSegmentId)
{
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  vtkKSDLSubjectHierarchyNode* hierarchy =
    segmentation ? vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(segmentationNode->GetScene()) : nullptr;
  if (!hierarchy)
  {
    vtkGenericWarningMacro("ImportModelsToSegmentationNode: "
                           << (segmentation ? "the segmentation's scene has no subject hierarchy" : "no segmentation"));
    return false;
  }
  if (folderItemId == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !hierarchy->HasItem(folderItemId))
  {
    vtkGenericWarningMacro("ImportModelsToSegmentationNode: no subject hierarchy item " << folderItemId);
    return false;
  }
  std::vector<vtkIdType> children;
  hierarchy->GetItemChildren(folderItemId, children, true);
  std::vector<vtkSmartPointer<vtkSegment>> segments;
  for (vtkIdType child : children)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(hierarchy->GetItemDataNode(child));
    if (!model)
    {
      continue;
    }
    std::string error;
    vtkSmartPointer<vtkSegment> segment = SegmentFromModel(model, segmentationNode,
      segmentation->GetNumberOfSegments() + static_cast<int>(segments.size()), error);
    if (!segment)
    {
      vtkGenericWarningMacro("ImportModelsToSegmentationNode: " << error);
      return false;
    }
    segments.push_back(segment);
  }
  if (segments.empty())
  {
    vtkGenericWarningMacro(
      "ImportModelsToSegmentationNode: no model below '" << hierarchy->GetItemName(folderItemId) << "'");
    return false;
  }
  std::vector<std::string> addedIds;
  std::string error;
  if (!AddSegmentsOrNone(segmentation, segments, insertBeforeSegmentId,
        vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), addedIds, error))
  {
    vtkGenericWarningMacro("ImportModelsToSegmentationNode: " << error);
    return false;
  }
  return true;
}
