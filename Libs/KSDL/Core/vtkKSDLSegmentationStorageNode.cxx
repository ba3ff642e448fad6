#include "vtkKSDLSegmentationStorageNode.h"

#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLSegmentationNode.h"

#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLSegmentationStorageNode);

namespace
{
const char* const BinaryLabelmap = "Binary labelmap";
const char* const TerminologyTag = "TerminologyEntry";

std::string SegmentKey(int index, const char* field)
{
  return "Segment" + std::to_string(index) + "_" + field;
}

std::string Join(const double* values, int count)
{
  std::ostringstream text;
  text.precision(17);
  for (int i = 0; i < count; ++i)
  {
    text << (i ? " " : "") << values[i];
  }
  return text.str();
}

std::string JoinInts(const int* values, int count)
{
  std::ostringstream text;
  for (int i = 0; i < count; ++i)
  {
    text << (i ? " " : "") << values[i];
  }
  return text.str();
}

/// Reads exactly \a count numbers; false when there are fewer or text is left.
template <typename T>
bool ParseNumbers(const std::string& text, T* values, int count)
{
  std::istringstream in(text);
  for (int i = 0; i < count; ++i)
  {
    if (!(in >> values[i]))
    {
      return false;
    }
  }
  std::string rest;
  return !(in >> rest);
}

bool HasVoxels(vtkImageData* image)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  const int* e = image->GetExtent();
  return e[0] <= e[1] && e[2] <= e[3] && e[4] <= e[5];
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSegmentationStorageNode::vtkKSDLSegmentationStorageNode()
{
  this->DefaultWriteFileExtension = "seg.nrrd";
}

vtkKSDLSegmentationStorageNode::~vtkKSDLSegmentationStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSegmentationStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CropToMinimumExtent: " << this->CropToMinimumExtent << "\n";
}

void vtkKSDLSegmentationStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "cropToMinimumExtent", BoolToString(this->CropToMinimumExtent));
}

void vtkKSDLSegmentationStorageNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "cropToMinimumExtent"))
    {
      this->SetCropToMinimumExtent(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLSegmentationStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  if (vtkKSDLSegmentationStorageNode* node = vtkKSDLSegmentationStorageNode::SafeDownCast(anode))
  {
    this->SetCropToMinimumExtent(node->CropToMinimumExtent);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLSegmentationNode");
}

void vtkKSDLSegmentationStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.seg.nrrd)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.seg.nhdr)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.nrrd)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.nhdr)");
}

void vtkKSDLSegmentationStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.seg.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.seg.nhdr)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.nhdr)");
}

//----------------------------------------------------------------------------
int vtkKSDLSegmentationStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(refNode);
  vtkNew<vtkSegmentation> segmentation;
  std::string error;
  if (!ReadSegmentationFile(this->GetFullNameFromFileName(), segmentation, error))
  {
    this->UserMessages->AddError(error);
    return 0;
  }
  if (segmentationNode->GetSegmentation())
  {
    segmentationNode->GetSegmentation()->DeepCopy(segmentation);
  }
  else
  {
    segmentationNode->SetAndObserveSegmentation(segmentation);
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLSegmentationStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(refNode);
  std::string error;
  if (!segmentationNode || !segmentationNode->GetSegmentation())
  {
    this->UserMessages->AddError("The node holds no segmentation to write.");
    return 0;
  }
  if (!WriteSegmentationFile(this->GetFullNameFromFileName(), segmentationNode->GetSegmentation(),
        this->CropToMinimumExtent, this->UseCompression != 0, error))
  {
    this->UserMessages->AddError(error);
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::WriteSegmentationFile(const std::string& fileName,
  vtkSegmentation* segmentation, bool cropToMinimumExtent, bool useCompression, std::string& error)
{
  if (segmentation->GetSourceRepresentationName() != BinaryLabelmap)
  {
    error = "Only segmentations whose source representation is the binary labelmap can be written to " + fileName + ".";
    return false;
  }
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);

  // Common grid of all segments.
  const std::string geometry = segmentation->DetermineCommonLabelmapGeometry(cropToMinimumExtent
      ? vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS
      : vtkSegmentation::EXTENT_UNION_OF_SEGMENTS);
  vtkNew<vtkOrientedImageData> common;
  int extent[6] = { 0, -1, 0, -1, 0, -1 };
  vtkNew<vtkMatrix4x4> ijkToRas;
  if (!geometry.empty())
  {
    vtkSegmentationConverter::DeserializeImageGeometry(geometry, ijkToRas, extent);
  }
  if (extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5])
  {
    // Nothing to write but the metadata: one voxel of background.
    for (int i = 0; i < 6; ++i)
    {
      extent[i] = 0;
    }
  }
  common->SetImageToWorldMatrix(ijkToRas);
  common->SetExtent(extent);

  // Layers in order of first use, each resampled onto the common grid.
  std::vector<vtkOrientedImageData*> layers;
  std::map<vtkOrientedImageData*, int> layerOf;
  int maxLabel = 0;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(BinaryLabelmap));
    if (!labelmap)
    {
      error = "Segment " + id + " has no binary labelmap; the segmentation was not written to " + fileName + ".";
      return false;
    }
    if (layerOf.insert({ labelmap, int(layers.size()) }).second)
    {
      layers.push_back(labelmap);
    }
    maxLabel = std::max(maxLabel, segment->GetLabelValue());
  }
  const int layerCount = std::max<int>(1, int(layers.size()));
  const int scalarType = maxLabel > 255 ? VTK_SHORT : VTK_UNSIGNED_CHAR;
  vtkNew<vtkImageData> voxels;
  voxels->SetExtent(0, extent[1] - extent[0], 0, extent[3] - extent[2], 0, extent[5] - extent[4]);
  voxels->AllocateScalars(scalarType, layerCount);
  voxels->GetPointData()->GetScalars()->Fill(0);
  for (int layer = 0; layer < int(layers.size()); ++layer)
  {
    if (!HasVoxels(layers[layer]))
    {
      continue;
    }
    vtkNew<vtkOrientedImageData> resampled;
    if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(layers[layer], common, resampled))
    {
      error = "Cannot bring the segments onto one grid; the segmentation was not written to " + fileName + ".";
      return false;
    }
    for (int k = extent[4]; k <= extent[5]; ++k)
      for (int j = extent[2]; j <= extent[3]; ++j)
        for (int i = extent[0]; i <= extent[1]; ++i)
        {
          const double value = resampled->GetScalarComponentAsDouble(i, j, k, 0);
          if (value != 0.0)
          {
            voxels->SetScalarComponentFromDouble(i - extent[0], j - extent[2], k - extent[4], layer, value);
          }
        }
  }

  // The written grid starts at index 0: its origin is the first voxel's.
  vtkNew<vtkMatrix4x4> fileIjkToRas;
  fileIjkToRas->DeepCopy(ijkToRas);
  for (int r = 0; r < 3; ++r)
  {
    fileIjkToRas->SetElement(r, 3,
      ijkToRas->GetElement(r, 0) * extent[0] + ijkToRas->GetElement(r, 1) * extent[2] +
        ijkToRas->GetElement(r, 2) * extent[4] + ijkToRas->GetElement(r, 3));
  }

  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetFileName(fileName.c_str());
  writer->SetInputData(voxels);
  writer->SetIJKToRASMatrix(fileIjkToRas);
  writer->SetUseCompression(useCompression);
  if (layerCount > 1)
  {
    writer->SetVectorAxisKind("list");
  }
  writer->SetAttribute("Segmentation_MasterRepresentation", BinaryLabelmap);
  std::vector<std::string> representations;
  segmentation->GetContainedRepresentationNames(representations);
  std::string contained;
  for (const std::string& name : representations)
  {
    contained += name + "|";
  }
  writer->SetAttribute("Segmentation_ContainedRepresentationNames", contained);
  writer->SetAttribute("Segmentation_ReferenceImageExtentOffset", JoinInts(extent, 1) + " " +
      JoinInts(extent + 2, 1) + " " + JoinInts(extent + 4, 1));
  vtkSegmentationConversionParameters* parameters = segmentation->GetConverter()->GetStoredConversionParameters();
  std::string conversion;
  for (int p = 0; parameters && p < parameters->GetNumberOfParameters(); ++p)
  {
    conversion += parameters->GetName(p) + "|" + parameters->GetValue(p) + "|" + parameters->GetDescription(p) + "&";
  }
  writer->SetAttribute("Segmentation_ConversionParameters", conversion);

  for (int index = 0; index < int(ids.size()); ++index)
  {
    vtkSegment* segment = segmentation->GetSegment(ids[index]);
    vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(BinaryLabelmap));
    const int label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1;
    writer->SetAttribute(SegmentKey(index, "ID"), ids[index]);
    writer->SetAttribute(SegmentKey(index, "Name"), segment->GetName() ? segment->GetName() : "");
    writer->SetAttribute(SegmentKey(index, "NameAutoGenerated"), segment->GetNameAutoGenerated() ? "1" : "0");
    writer->SetAttribute(SegmentKey(index, "Color"), Join(segment->GetColor(), 3));
    writer->SetAttribute(SegmentKey(index, "ColorAutoGenerated"), segment->GetColorAutoGenerated() ? "1" : "0");
    writer->SetAttribute(SegmentKey(index, "Layer"), std::to_string(layerOf[labelmap]));
    writer->SetAttribute(SegmentKey(index, "LabelValue"), std::to_string(label));
    // Extent of the segment's voxels in the written grid (empty: 0 -1 ...).
    int segmentExtent[6] = { 0, -1, 0, -1, 0, -1 };
    if (HasVoxels(labelmap))
    {
      vtkNew<vtkOrientedImageData> resampled;
      vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(labelmap, common, resampled);
      if (vtkOrientedImageDataResample::CalculateLabelExtent(resampled, label, segmentExtent))
      {
        for (int a = 0; a < 3; ++a)
        {
          segmentExtent[2 * a] -= extent[2 * a];
          segmentExtent[2 * a + 1] -= extent[2 * a];
        }
      }
    }
    writer->SetAttribute(SegmentKey(index, "Extent"), JoinInts(segmentExtent, 6));
    std::string tags;
    std::map<std::string, std::string> segmentTags = segment->GetTags();
    if (!segment->GetTerminology().empty())
    {
      segmentTags[TerminologyTag] = segment->GetTerminology();
    }
    for (const auto& tag : segmentTags)
    {
      tags += tag.first + ":" + tag.second + "|";
    }
    writer->SetAttribute(SegmentKey(index, "Tags"), tags);
  }

  writer->Write();
  if (writer->GetErrorCode() != 0 || *writer->GetErrorString())
  {
    error = "Failed to write segmentation file " + fileName + ": " + writer->GetErrorString();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::ReadSegmentationFile(const std::string& fileName,
  vtkSegmentation* segmentation, std::string& error)
{
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  if (!reader->CanReadFile(fileName.c_str()))
  {
    error = "The file " + fileName + " is not a NRRD file.";
    return false;
  }
  reader->SetFileName(fileName.c_str());
  reader->SetUseNativeOrigin(true);
  if (!reader->ReadHeader())
  {
    error = "Cannot read segmentation file " + fileName + ": " + reader->GetErrorString();
    return false;
  }
  reader->Update();
  vtkImageData* voxels = reader->GetOutput();
  if (*reader->GetErrorString() || !HasVoxels(voxels))
  {
    error = "Cannot read segmentation file " + fileName + ": " + reader->GetErrorString();
    return false;
  }
  vtkDataArray* scalars = voxels->GetPointData()->GetScalars();
  const int layerCount = scalars->GetNumberOfComponents();

  auto value = [&reader](const std::string& key, std::string& text) {
    const char* found = reader->GetHeaderValue(key.c_str());
    text = found ? found : "";
    return found != nullptr;
  };

  int offset[3] = { 0, 0, 0 };
  std::string text;
  if (value("Segmentation_ReferenceImageExtentOffset", text) && !ParseNumbers(text, offset, 3))
  {
    error = "Segmentation file " + fileName + " has a bad Segmentation_ReferenceImageExtentOffset.";
    return false;
  }
  // Voxel index (i, j, k) of the file is (i, j, k) + offset of the segmentation's grid.
  vtkNew<vtkMatrix4x4> ijkToRas;
  ijkToRas->DeepCopy(reader->GetIjkToRasMatrix());
  for (int r = 0; r < 3; ++r)
  {
    ijkToRas->SetElement(r, 3,
      ijkToRas->GetElement(r, 3) - ijkToRas->GetElement(r, 0) * offset[0] - ijkToRas->GetElement(r, 1) * offset[1] -
        ijkToRas->GetElement(r, 2) * offset[2]);
  }
  int dims[3];
  voxels->GetDimensions(dims);
  const int extent[6] = { offset[0], offset[0] + dims[0] - 1, offset[1], offset[1] + dims[1] - 1, offset[2],
    offset[2] + dims[2] - 1 };

  // One labelmap per layer.
  std::vector<vtkSmartPointer<vtkOrientedImageData>> layers;
  for (int layer = 0; layer < layerCount; ++layer)
  {
    vtkSmartPointer<vtkOrientedImageData> labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    labelmap->SetImageToWorldMatrix(ijkToRas);
    labelmap->SetExtent(const_cast<int*>(extent));
    labelmap->AllocateScalars(scalars->GetDataType() == VTK_UNSIGNED_CHAR ? VTK_UNSIGNED_CHAR : VTK_SHORT, 1);
    vtkDataArray* out = labelmap->GetPointData()->GetScalars();
    const vtkIdType count = scalars->GetNumberOfTuples();
    for (vtkIdType t = 0; t < count; ++t)
    {
      out->SetComponent(t, 0, scalars->GetComponent(t, layer));
    }
    layers.push_back(labelmap);
  }

  vtkNew<vtkSegmentation> loaded;
  loaded->SetSourceRepresentationName(BinaryLabelmap);
  if (!value(SegmentKey(0, "ID"), text))
  {
    // A plain label image: one segment per label value of the first layer.
    std::set<int> labels;
    vtkDataArray* out = layers[0]->GetPointData()->GetScalars();
    for (vtkIdType t = 0; t < out->GetNumberOfTuples(); ++t)
    {
      const int label = int(out->GetComponent(t, 0));
      if (label > 0)
      {
        labels.insert(label);
      }
    }
    for (int label : labels)
    {
      vtkNew<vtkSegment> segment;
      const std::string name = "Segment_" + std::to_string(label);
      segment->SetName(name.c_str());
      segment->SetLabelValue(label);
      segment->AddRepresentation(BinaryLabelmap, layers[0]);
      loaded->AddSegment(segment, name);
    }
    segmentation->DeepCopy(loaded);
    return true;
  }

  for (int index = 0; value(SegmentKey(index, "ID"), text); ++index)
  {
    const std::string id = text;
    vtkNew<vtkSegment> segment;
    std::string name;
    value(SegmentKey(index, "Name"), name);
    segment->SetName(name.c_str());
    double color[3] = { 0.5, 0.5, 0.5 };
    if (value(SegmentKey(index, "Color"), text))
    {
      if (!ParseNumbers(text, color, 3))
      {
        error = "Segmentation file " + fileName + ": segment " + id + " has a bad colour.";
        return false;
      }
      segment->SetColor(color);
    }
    if (value(SegmentKey(index, "NameAutoGenerated"), text))
    {
      segment->SetNameAutoGenerated(text == "1");
    }
    if (value(SegmentKey(index, "ColorAutoGenerated"), text))
    {
      segment->SetColorAutoGenerated(text == "1");
    }
    int layer = 0;
    if (value(SegmentKey(index, "Layer"), text) && (!ParseNumbers(text, &layer, 1) || layer < 0 || layer >= layerCount))
    {
      error = "Segmentation file " + fileName + ": segment " + id + " refers to a layer the file does not hold.";
      return false;
    }
    int label = 1;
    if (value(SegmentKey(index, "LabelValue"), text) && (!ParseNumbers(text, &label, 1) || label <= 0))
    {
      error = "Segmentation file " + fileName + ": segment " + id + " has a bad label value.";
      return false;
    }
    segment->SetLabelValue(label);
    if (value(SegmentKey(index, "Tags"), text))
    {
      std::istringstream tags(text);
      std::string tag;
      while (std::getline(tags, tag, '|'))
      {
        const std::size_t colon = tag.find(':');
        if (tag.empty())
        {
          continue;
        }
        const std::string key = tag.substr(0, colon);
        const std::string tagValue = colon == std::string::npos ? std::string() : tag.substr(colon + 1);
        if (key == TerminologyTag)
        {
          segment->SetTerminology(tagValue);
        }
        else
        {
          segment->SetTag(key, tagValue);
        }
      }
    }
    segment->AddRepresentation(BinaryLabelmap, layers[layer]);
    if (!loaded->AddSegment(segment, id))
    {
      error = "Segmentation file " + fileName + ": segment " + id + " cannot be added (repeated ID?).";
      return false;
    }
  }
  if (value("Segmentation_ConversionParameters", text))
  {
    std::istringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, '&'))
    {
      const std::size_t first = entry.find('|');
      if (first == std::string::npos)
      {
        continue;
      }
      const std::size_t second = entry.find('|', first + 1);
      loaded->GetConverter()->SetConversionParameter(entry.substr(0, first),
        entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
        second == std::string::npos ? std::string() : entry.substr(second + 1));
    }
  }
  segmentation->DeepCopy(loaded);
  return true;
}
