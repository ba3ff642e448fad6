#include "vtkKSDLVolumeSequenceStorageNode.h"

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLVolumeSequenceStorageNode);

namespace
{
std::string Lower(std::string text)
{
  for (char& c : text)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

std::vector<std::string> SplitWords(const std::string& text)
{
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
  {
    words.push_back(word);
  }
  return words;
}

/// The quoted strings of a "labels" or "units" field, one per axis.
std::vector<std::string> QuotedStrings(const std::string& text)
{
  std::vector<std::string> strings;
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string::npos)
  {
    std::string value;
    ++i;
    while (i < text.size() && text[i] != '"')
    {
      if (text[i] == '\\' && i + 1 < text.size())
      {
        ++i;
      }
      value += text[i++];
    }
    ++i;
    strings.push_back(value);
  }
  return strings;
}

/// "space directions" entries: "none" or a parenthesised vector.
std::vector<std::string> DirectionEntries(const std::string& text)
{
  std::vector<std::string> entries;
  size_t i = 0;
  while (i < text.size())
  {
    if (std::isspace(static_cast<unsigned char>(text[i])))
    {
      ++i;
    }
    else if (text[i] == '(')
    {
      const size_t close = text.find(')', i);
      if (close == std::string::npos)
      {
        break;
      }
      entries.push_back(text.substr(i, close - i + 1));
      i = close + 1;
    }
    else
    {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
      {
        ++end;
      }
      entries.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return entries;
}

/// The items of a header value of items separated by ';', each decoded
/// (empty ones too, the last included).
std::vector<std::string> ListItems(const std::string& text)
{
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start))
  {
    items.push_back(vtkKSDLNode::DecodeListItem(text.substr(start, end - start)));
  }
  items.push_back(vtkKSDLNode::DecodeListItem(text.substr(start)));
  return items;
}

/// What the items of \a sequence are named after: its name, else the name
/// of its file without the extension ("Cine.seq.nrrd" gives "Cine").
std::string ItemBaseName(vtkKSDLSequenceNode* sequence, const std::string& fileName)
{
  if (sequence && sequence->GetName() && *sequence->GetName())
  {
    return sequence->GetName();
  }
  std::string name =
    vtksys::SystemTools::GetFilenameWithoutLastExtension(vtksys::SystemTools::GetFilenameName(fileName));
  if (Lower(vtksys::SystemTools::GetFilenameLastExtension(name)) == ".seq")
  {
    name = vtksys::SystemTools::GetFilenameWithoutLastExtension(name);
  }
  return name;
}

bool IsItemKind(const std::string& kind)
{
  const std::string k = Lower(kind);
  return !(k.empty() || k == "domain" || k == "space" || k == "none" || k == "???");
}

template <typename T>
void PlaceTypedComponents(const T* source, T* target, vtkIdType tuples, int sourceComponents, int targetComponents,
  const std::vector<int>& places)
{
  for (vtkIdType i = 0; i < tuples; ++i, source += sourceComponents, target += targetComponents)
  {
    for (int c = 0; c < sourceComponents; ++c)
    {
      target[places[c]] = source[c];
    }
  }
}

/// Puts value c of each voxel of \a from at value places[c] of the voxels of
/// \a to.
bool PlaceComponents(vtkDataArray* from, vtkDataArray* to, const std::vector<int>& places)
{
  const vtkIdType tuples = from->GetNumberOfTuples();
  const int sourceComponents = from->GetNumberOfComponents();
  const int targetComponents = to->GetNumberOfComponents();
  const void* source = from->GetVoidPointer(0);
  void* target = to->GetVoidPointer(0);
  switch (from->GetDataTypeSize())
  {
#define TARNEL_PLACE_CASE(size, type)                                                                            \
  case size:                                                                                                     \
    PlaceTypedComponents(static_cast<const type*>(source), static_cast<type*>(target), tuples, sourceComponents, \
      targetComponents, places);                                                                                 \
    return true;
    TARNEL_PLACE_CASE(1, uint8_t)
    TARNEL_PLACE_CASE(2, uint16_t)
    TARNEL_PLACE_CASE(4, uint32_t)
    TARNEL_PLACE_CASE(8, uint64_t)
#undef TARNEL_PLACE_CASE
    default: return false;
  }
}
/// The axis over the items: with five axes, a time axis, else the one with
/// index values or an index type, else the list axis, else the first
/// non-spatial one (the other is the axis of the components, in
/// componentAxis); with four, a list or time kind, else the axis without a
/// space direction, else the first. -1 for five axes without two
/// non-spatial ones.
int ItemAxis(vtkNrrdBridgeNRRDReader* reader, int dimension, int& componentAxis)
{
  auto field = [reader](const char* name) {
    const char* value = reader->GetHeaderFieldValue(name);
    return std::string(value ? value : "");
  };
  const std::vector<std::string> kinds = SplitWords(field("kinds"));
  auto kindOf = [&kinds](int axis) {
    return axis >= 0 && axis < static_cast<int>(kinds.size()) ? Lower(kinds[axis]) : std::string();
  };
  auto key = [reader](const std::string& name) {
    const char* value = reader->GetHeaderValue(name.c_str());
    return std::string(value ? value : "");
  };
  int itemAxis = -1;
  componentAxis = -1;
  if (dimension == 5)
  {
    const std::vector<int> nonSpatial = reader->GetNonSpatialAxes();
    if (nonSpatial.size() != 2)
    {
      return -1;
    }
    const int a = nonSpatial[0];
    const int b = nonSpatial[1];
    auto described = [&key](int axis) {
      const std::string prefix = "axis " + std::to_string(axis) + " index ";
      return !key(prefix + "values").empty() || !key(prefix + "type").empty();
    };
    if (kindOf(a) == "time" || kindOf(b) == "time")
    {
      itemAxis = kindOf(a) == "time" ? a : b;
    }
    else if (described(a) != described(b))
    {
      itemAxis = described(a) ? a : b;
    }
    else if ((kindOf(a) == "list") != (kindOf(b) == "list"))
    {
      itemAxis = kindOf(a) == "list" ? a : b;
    }
    else
    {
      itemAxis = a;
    }
    componentAxis = itemAxis == a ? b : a;
  }
  else
  {
    // The axis over the items: a list or time kind, else the axis without a
    // space direction, else the first.
    const std::vector<std::string> directions = DirectionEntries(field("space directions"));
    for (int axis = 0; axis < 4 && itemAxis < 0; ++axis)
    {
      if (axis < static_cast<int>(kinds.size()) && IsItemKind(kinds[axis]))
      {
        itemAxis = axis;
      }
    }
    for (int axis = 0; axis < 4 && itemAxis < 0 && directions.size() == 4; ++axis)
    {
      if (Lower(directions[axis]) == "none")
      {
        itemAxis = axis;
      }
    }
    if (itemAxis < 0)
    {
      itemAxis = 0;
    }
  }
  return itemAxis;
}

/// The index values of the items from the item axis' minimum and spacing
/// (0, 1, 2, ... where the file gives no valid ones).
std::vector<std::string> IndexValuesFromSpacing(const std::string& axisMins, const std::string& axisSpacings,
  int dimension, int itemAxis, int items)
{
  const std::vector<std::string> mins = SplitWords(axisMins);
  const std::vector<std::string> spacings = SplitWords(axisSpacings);
  double start = 0.0;
  double step = 1.0;
  if (static_cast<int>(mins.size()) == dimension && static_cast<int>(spacings.size()) == dimension)
  {
    char* end = nullptr;
    const double m = strtod(mins[itemAxis].c_str(), &end);
    const bool minValid = end != mins[itemAxis].c_str() && std::isfinite(m);
    const double s = strtod(spacings[itemAxis].c_str(), &end);
    const bool spacingValid = end != spacings[itemAxis].c_str() && std::isfinite(s) && s != 0.0;
    if (minValid && spacingValid)
    {
      start = m;
      step = s;
    }
  }
  std::vector<std::string> values;
  for (int i = 0; i < items; ++i)
  {
    values.push_back(vtkKSDLNode::DoubleToString(start + step * i));
  }
  return values;
}

/// A new volume node for an item: a labelmap, a vector or a scalar volume.
vtkSmartPointer<vtkKSDLVolumeNode> NewItemVolume(bool labelMap, bool vector)
{
  if (labelMap)
  {
    return vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  }
  if (vector)
  {
    return vtkSmartPointer<vtkKSDLVectorVolumeNode>::New();
  }
  return vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
}
/// The value of the item axis' key, else the item axis' entry of a field
/// of quoted strings (labels, units), when it has one for every axis.
std::string KeyOrAxisField(const std::string& keyed, const std::string& field, int dimension, int itemAxis)
{
  if (!keyed.empty())
  {
    return keyed;
  }
  const std::vector<std::string> entries = QuotedStrings(field);
  return static_cast<int>(entries.size()) == dimension ? entries[itemAxis] : std::string();
}
/// One value an item listed in \a listed, or none (with the warning when it
/// lists another number of values).
std::vector<std::string> ValuesOfItems(const std::string& listed, int items, const std::string& warning,
  vtkKSDLMessageCollection* messages)
{
  std::vector<std::string> list = listed.empty() ? std::vector<std::string>() : ListItems(listed);
  if (!list.empty() && static_cast<int>(list.size()) != items)
  {
    messages->AddWarning(warning);
    list.clear();
  }
  return list;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVolumeSequenceStorageNode::vtkKSDLVolumeSequenceStorageNode()
{
  this->UseCompression = 1;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeSequenceStorageNode::~vtkKSDLVolumeSequenceStorageNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLVolumeSequenceStorageNode::GetDefaultDataNodeName(const std::string& sequenceName,
  const std::string& indexValue)
{
  return sequenceName + "_" + indexValue;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeSequenceStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLSequenceNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeSequenceStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  if (!sequence || sequence->GetNumberOfDataNodes() == 0)
  {
    return false;
  }
  vtkKSDLVolumeNode* first = vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(0));
  return first && first->GetImageData();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSequenceStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Volume Sequence (.seq.nrrd)");
  this->SupportedReadFileTypes->InsertNextValue("Volume Sequence (.seq.nhdr)");
  this->SupportedReadFileTypes->InsertNextValue("NRRD (.nrrd)");
  this->SupportedReadFileTypes->InsertNextValue("NRRD (.nhdr)");
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeSequenceStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Volume Sequence (.seq.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("Volume Sequence (.seq.nhdr)");
  this->SupportedWriteFileTypes->InsertNextValue("NRRD (.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("NRRD (.nhdr)");
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeSequenceStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(fullName.c_str());
  // Five axes hold volumes of several components.
  reader->SetReadTwoNonSpatialAxes(true);
  if (!reader->ReadHeader())
  {
    this->UserMessages->AddError("Cannot read volume sequence " + fullName + ": " + reader->GetErrorString());
    return 0;
  }
  if (*reader->GetWarningString())
  {
    this->UserMessages->AddWarning(
      "The volume sequence " + fullName + " was read, but " + reader->GetWarningString() + ".");
  }
  else if (!reader->GetHeaderEndsWithBlankLine())
  {
    // Sequence headers are written with a blank line at their end: one
    // without it may have been cut at a line end, its last keys lost.
    this->UserMessages->AddWarning("The volume sequence " + fullName +
                                   " was read, but its header does not end with a blank line, as written: it may be "
                                   "cut short.");
  }
  auto field = [&reader](const char* name) {
    const char* value = reader->GetHeaderFieldValue(name);
    return std::string(value ? value : "");
  };
  const int dimension = atoi(field("dimension").c_str());
  if (dimension != 4 && dimension != 5)
  {
    this->UserMessages->AddError("Cannot read volume sequence " + fullName + ": a sequence file has 4 axes (5 for " +
                                 "volumes of several components), this one " + std::to_string(dimension) + ".");
    return 0;
  }
  auto key = [&reader](const std::string& name) {
    const char* value = reader->GetHeaderValue(name.c_str());
    return std::string(value ? value : "");
  };
  // Five axes: a list or time axis over the items and an axis of the
  // components of each item's voxels, in either order.
  int componentAxis = -1;
  const int itemAxis = ItemAxis(reader, dimension, componentAxis);
  if (itemAxis < 0)
  {
    this->UserMessages->AddError("Cannot read volume sequence " + fullName +
                                 ": a sequence file of 5 axes needs an item axis and a component axis.");
    return 0;
  }
  const std::vector<std::string> sizes = SplitWords(field("sizes"));
  const int items = static_cast<int>(sizes.size()) == dimension ? atoi(sizes[itemAxis].c_str()) : 0;
  const int itemComponents =
    componentAxis >= 0 && static_cast<int>(sizes.size()) == dimension ? atoi(sizes[componentAxis].c_str()) : 1;
  const std::vector<int> nonSpatial = reader->GetNonSpatialAxes();
  if (items < 1 || itemComponents < 1 || std::find(nonSpatial.begin(), nonSpatial.end(), itemAxis) == nonSpatial.end())
  {
    this->UserMessages->AddError("Cannot read volume sequence " + fullName +
                                 ": the item axis does not match the data (axis " + std::to_string(itemAxis) +
                                 " is not among the non-spatial axes of the file).");
    return 0;
  }
  // Each item's voxels are read straight into an array of its own, which its
  // volume then takes over: the series is held once.
  std::vector<vtkSmartPointer<vtkDataArray>> frameScalars;
  if (!reader->ReadFrames(itemAxis, frameScalars) || static_cast<int>(frameScalars.size()) != items ||
      frameScalars.front()->GetNumberOfComponents() != itemComponents)
  {
    this->UserMessages->AddError("Cannot read volume sequence " + fullName + ": " + reader->GetErrorString());
    return 0;
  }

  // One value an item listed under a key, or none (with a warning when the key
  // lists another number of values).
  auto valuesOfItems = [&](const std::string& name, const std::string& what, const std::string& instead) {
    return ValuesOfItems(key(name), items,
      "Volume sequence " + fullName + ": the " + what + " do not match the number of items; " + instead + ".",
      this->UserMessages);
  };

  // Index values, name and unit.
  const std::string prefix = "axis " + std::to_string(itemAxis) + " index ";
  std::vector<std::string> values = valuesOfItems(prefix + "values", "index values", "item numbers are used");
  if (values.empty())
  {
    values = IndexValuesFromSpacing(field("axis mins"), field("spacings"), dimension, itemAxis, items);
  }
  const std::string indexType = key(prefix + "type");
  const std::string indexName = KeyOrAxisField(key(prefix + "name"), field("labels"), dimension, itemAxis);
  const std::string indexUnit = KeyOrAxisField(key(prefix + "unit"), field("units"), dimension, itemAxis);
  std::vector<std::string> names = valuesOfItems("DataNodeNames", "item names", "the items are named anew");
  names.resize(items);
  const std::string sequenceName = ItemBaseName(sequence, fullName);
  const std::string dataNodeClass = key("DataNodeClassName");
  const bool labelMap = itemComponents == 1 && dataNodeClass == "vtkKSDLLabelMapVolumeNode";
  const bool vector = itemComponents > 1 || dataNodeClass == "vtkKSDLVectorVolumeNode";

  int wasModifying = sequence->StartModify();
  sequence->RemoveAllDataNodes();
  sequence->SetIndexType(indexType == "text" ? vtkKSDLSequenceNode::TextIndex : vtkKSDLSequenceNode::NumericIndex);
  if (!indexName.empty())
  {
    sequence->SetIndexName(indexName.c_str());
  }
  if (!indexUnit.empty() || !key(prefix + "name").empty())
  {
    sequence->SetIndexUnit(indexUnit.c_str());
  }
  int dims[3];
  reader->GetDimensions(dims);
  for (int item = 0; item < items; ++item)
  {
    vtkNew<vtkImageData> frame;
    frame->SetDimensions(dims);
    frameScalars[item]->SetName("ImageScalars");
    frame->GetPointData()->SetScalars(frameScalars[item]);
    // The volume holds the frame's voxels from here on.
    frameScalars[item] = nullptr;
    vtkSmartPointer<vtkKSDLVolumeNode> volume = NewItemVolume(labelMap, vector);
    volume->SetName((names[item].empty() ? GetDefaultDataNodeName(sequenceName, values[item]) : names[item]).c_str());
    volume->SetIJKToRASMatrix(reader->GetIjkToRasMatrix());
    volume->SetAndObserveImageData(frame);
    if (!sequence->SetDataNodeAtValue(volume, values[item], false))
    {
      sequence->RemoveAllDataNodes();
      sequence->EndModify(wasModifying);
      this->UserMessages->AddError("Cannot read volume sequence " + fullName + ": index value \"" + values[item] +
                                   "\" is not valid or given twice.");
      return 0;
    }
  }
  if (sequence->GetNumberOfDataNodes() != items)
  {
    sequence->RemoveAllDataNodes();
    sequence->EndModify(wasModifying);
    this->UserMessages->AddError("Cannot read volume sequence " + fullName + ": an index value is given twice.");
    return 0;
  }
  sequence->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeSequenceStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSequenceNode* sequence = vtkKSDLSequenceNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  const int items = sequence ? sequence->GetNumberOfDataNodes() : 0;
  vtkKSDLVolumeNode* first = items > 0 ? vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(0)) : nullptr;
  vtkImageData* firstImage = first ? first->GetImageData() : nullptr;
  vtkDataArray* firstScalars = firstImage ? firstImage->GetPointData()->GetScalars() : nullptr;
  if (!firstScalars)
  {
    this->UserMessages->AddError("Cannot write " + fullName + ": the sequence holds no volumes.");
    return 0;
  }
  int dims[3];
  firstImage->GetDimensions(dims);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  first->GetIJKToRASMatrix(ijkToRAS);
  // Vector volumes: the item axis first, then the components of each voxel,
  // so that value c of item i is value i + items * c of the voxel.
  const int itemComponents = firstScalars->GetNumberOfComponents();
  const bool vector = itemComponents > 1 || first->IsA("vtkKSDLVectorVolumeNode");
  std::vector<int> places(itemComponents);
  vtkSmartPointer<vtkDataArray> all = vtkSmartPointer<vtkDataArray>::Take(firstScalars->NewInstance());
  all->SetNumberOfComponents(items * itemComponents);
  all->SetNumberOfTuples(firstScalars->GetNumberOfTuples());
  std::string values;
  // Only names of the items' own are kept in the file: items that have none,
  // or the one they would get from the sequence's name, are named after the
  // sequence they are read into (so that what was read writes the same file).
  std::string names;
  bool named = false;
  const std::string sequenceName = ItemBaseName(sequence, fullName);
  for (int item = 0; item < items; ++item)
  {
    vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(item));
    vtkImageData* image = volume ? volume->GetImageData() : nullptr;
    vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
    int itemDims[3] = { 0, 0, 0 };
    if (image)
    {
      image->GetDimensions(itemDims);
    }
    if (!scalars || scalars->GetNumberOfComponents() != itemComponents ||
        scalars->GetDataType() != firstScalars->GetDataType() || itemDims[0] != dims[0] || itemDims[1] != dims[1] ||
        itemDims[2] != dims[2])
    {
      this->UserMessages->AddError("Cannot write " + fullName + ": item " + std::to_string(item) +
                                   " is not a volume of the first item's size, scalar type and number of components.");
      return 0;
    }
    for (int component = 0; component < itemComponents; ++component)
    {
      places[component] = item + items * component;
    }
    if (!PlaceComponents(scalars, all, places))
    {
      this->UserMessages->AddError("Cannot write " + fullName + ": unsupported scalar type.");
      return 0;
    }
    if (item > 0)
    {
      values += ";";
      names += ";";
    }
    values += vtkKSDLNode::EncodeListItem(sequence->GetNthIndexValue(item));
    std::string name = volume->GetName() ? volume->GetName() : "";
    if (name == GetDefaultDataNodeName(sequenceName, sequence->GetNthIndexValue(item)))
    {
      name.clear();
    }
    names += vtkKSDLNode::EncodeListItem(name);
    named = named || !name.empty();
  }
  vtkNew<vtkImageData> combined;
  combined->SetDimensions(dims);
  combined->GetPointData()->SetScalars(all);

  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetFileName(fullName.c_str());
  writer->SetInputData(combined);
  writer->SetIJKToRASMatrix(ijkToRAS);
  writer->SetVectorAxisKind("list");
  if (vector)
  {
    writer->SetComponentAxisSplit(items, "vector");
  }
  writer->SetUseCompression(this->UseCompression != 0);
  writer->SetAttribute("axis 0 index type", sequence->GetIndexTypeAsString());
  writer->SetAttribute("axis 0 index name", sequence->GetIndexName());
  writer->SetAttribute("axis 0 index unit", sequence->GetIndexUnit());
  writer->SetAttribute("axis 0 index values", values);
  writer->SetAttribute("DataNodeClassName", first->GetClassName());
  if (named)
  {
    writer->SetAttribute("DataNodeNames", names);
  }
  writer->Write();
  if (!writer->GetWriteSucceeded())
  {
    this->UserMessages->AddError("Cannot write " + fullName + ": " + writer->GetErrorString());
    return 0;
  }
  return 1;
}
