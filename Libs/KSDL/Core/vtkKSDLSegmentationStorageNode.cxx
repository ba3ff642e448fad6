#include "vtkKSDLSegmentationStorageNode.h"

#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLErrorCollector_p.h"
#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLModelFileIO_p.h"
#include "vtkKSDLModuleLoader_p.h"
#include "vtkKSDLSegmentationNode.h"

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>
#include <vtkToolkitBridgeArchetypeImageSeriesScalarReader.h>
#include <vtkToolkitBridgeImageFileChecker.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataArray.h>
#include <vtkDirectory.h>
#include <vtkExecutive.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

/// Whether the voxels of \a image lie on the voxels of \a grid: the same
/// spacing and axes, its origin a whole number of voxels away. Such an image
/// is only shifted onto the grid, not resampled.
bool LiesOnGrid(vtkOrientedImageData* image, vtkOrientedImageData* grid, int shift[3])
{
  vtkNew<vtkMatrix4x4> imageToWorld;
  image->GetImageToWorldMatrix(imageToWorld);
  vtkNew<vtkMatrix4x4> worldToGrid;
  grid->GetWorldToImageMatrix(worldToGrid);
  vtkNew<vtkMatrix4x4> imageToGrid;
  vtkMatrix4x4::Multiply4x4(worldToGrid, imageToWorld, imageToGrid);
  const double tolerance = 1e-3;
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      if (std::fabs(imageToGrid->GetElement(r, c) - (r == c ? 1.0 : 0.0)) > tolerance)
      {
        return false;
      }
    }
    const double offset = imageToGrid->GetElement(r, 3);
    if (std::fabs(offset - std::round(offset)) > tolerance || std::fabs(offset) > 1e9)
    {
      return false;
    }
    shift[r] = static_cast<int>(std::lround(offset));
  }
  return true;
}

/// The extent, in grid indices, of each label value's voxels in one layer.
class LabelExtents
{
public:
  void Add(int label, int i0, int i1, int j, int k)
  {
    std::array<int, 6>& e = this->Extents[label];
    if (e[0] > e[1])
    {
      e = { i0, i1, j, j, k, k };
      return;
    }
    e[0] = std::min(e[0], i0);
    e[1] = std::max(e[1], i1);
    e[2] = std::min(e[2], j);
    e[3] = std::max(e[3], j);
    e[4] = std::min(e[4], k);
    e[5] = std::max(e[5], k);
  }
  /// False, \a extent left as it is, when the label has no voxel.
  bool Get(int label, int extent[6]) const
  {
    const auto found = this->Extents.find(label);
    if (found == this->Extents.end())
    {
      return false;
    }
    std::copy(found->second.begin(), found->second.end(), extent);
    return true;
  }

private:
  struct Empty : std::array<int, 6>
  {
    Empty()
      : std::array<int, 6>{ 0, -1, 0, -1, 0, -1 }
    {
    }
  };
  std::map<int, Empty> Extents;
};

/// Copies the first component of \a layer, whose index (i, j, k) is the
/// grid's (i, j, k) + \a shift, into component \a component of \a out (of
/// \a components components, its first voxel the grid's \a extent start),
/// where it lies inside \a extent; and finds the extent of each label on the
/// way. One pass over the layer's voxels, whatever the number of labels.
template <typename TIn, typename TOut>
void CopyLayerOntoGrid(vtkImageData* layer, const int shift[3], const int extent[6], TOut* out, int components,
  int component, LabelExtents& labels)
{
  const int* e = layer->GetExtent();
  int from[6];
  for (int a = 0; a < 3; ++a)
  {
    from[2 * a] = std::max(e[2 * a] + shift[a], extent[2 * a]);
    from[2 * a + 1] = std::min(e[2 * a + 1] + shift[a], extent[2 * a + 1]);
    if (from[2 * a] > from[2 * a + 1])
    {
      return;
    }
  }
  const int inComponents = layer->GetNumberOfScalarComponents();
  const vtkIdType rowLength = extent[1] - extent[0] + 1;
  const vtkIdType sliceLength = rowLength * (extent[3] - extent[2] + 1);
  for (int k = from[4]; k <= from[5]; ++k)
  {
    for (int j = from[2]; j <= from[3]; ++j)
    {
      const TIn* in = static_cast<const TIn*>(layer->GetScalarPointer(from[0] - shift[0], j - shift[1], k - shift[2]));
      TOut* row = out + ((k - extent[4]) * sliceLength + (j - extent[2]) * rowLength) * components + component;
      int runStart = 0;
      TIn runValue = 0;
      for (int i = from[0]; i <= from[1]; ++i, in += inComponents)
      {
        const TIn value = *in;
        if (value != runValue)
        {
          if (runValue != 0)
          {
            labels.Add(static_cast<int>(runValue), runStart, i - 1, j, k);
          }
          runValue = value;
          runStart = i;
        }
        if (value != 0)
        {
          row[(i - extent[0]) * components] = static_cast<TOut>(value);
        }
      }
      if (runValue != 0)
      {
        labels.Add(static_cast<int>(runValue), runStart, from[1], j, k);
      }
    }
  }
}

template <typename TIn>
void CopyLayerOntoGridAs(vtkImageData* layer, const int shift[3], const int extent[6], vtkImageData* voxels,
  int component, LabelExtents& labels)
{
  const int components = voxels->GetNumberOfScalarComponents();
  if (voxels->GetScalarType() == VTK_UNSIGNED_CHAR)
  {
    CopyLayerOntoGrid<TIn, unsigned char>(layer, shift, extent, static_cast<unsigned char*>(voxels->GetScalarPointer()),
      components, component, labels);
  }
  else
  {
    CopyLayerOntoGrid<TIn, short>(layer, shift, extent, static_cast<short*>(voxels->GetScalarPointer()), components,
      component, labels);
  }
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

const char* const ClosedSurface = "Closed surface";

bool IsSurfaceFileName(const std::string& fileName)
{
  return vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName) == ".vtm";
}

// A label image file: a NIfTI image named by its header (".img" names
// only the data of a pair).
bool IsNiftiFileName(const std::string& fileName)
{
  return vtkToolkitBridgeImageFileChecker::HasNiftiFileName(fileName, false);
}

/// The segment's tags (its terminology among them) as "key:value|...", with
/// separators inside keys and values percent-encoded (terminology entries
/// hold '|' and ':').
std::string EncodeTags(vtkSegment* segment)
{
  std::map<std::string, std::string> segmentTags = segment->GetTags();
  if (!segment->GetTerminology().empty())
  {
    segmentTags[TerminologyTag] = segment->GetTerminology();
  }
  std::string tags;
  for (const auto& tag : segmentTags)
  {
    tags += vtkKSDLNode::EncodeListItem(tag.first) + ":" + vtkKSDLNode::EncodeListItem(tag.second) + "|";
  }
  return tags;
}

void DecodeTags(const std::string& text, vtkSegment* segment)
{
  std::istringstream tags(text);
  std::string tag;
  while (std::getline(tags, tag, '|'))
  {
    if (tag.empty())
    {
      continue;
    }
    const std::size_t colon = tag.find(':');
    const std::string key = vtkKSDLNode::DecodeListItem(tag.substr(0, colon));
    const std::string tagValue =
      colon == std::string::npos ? std::string() : vtkKSDLNode::DecodeListItem(tag.substr(colon + 1));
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

/// Stored conversion parameters as "name|value|description&...".
std::string EncodeConversionParameters(vtkSegmentation* segmentation)
{
  vtkSegmentationConversionParameters* parameters = segmentation->GetConverter()->GetStoredConversionParameters();
  std::string conversion;
  for (int p = 0; parameters && p < parameters->GetNumberOfParameters(); ++p)
  {
    conversion += parameters->GetName(p) + "|" + parameters->GetValue(p) + "|" + parameters->GetDescription(p) + "&";
  }
  return conversion;
}

void DecodeConversionParameters(const std::string& text, vtkSegmentation* segmentation)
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
    segmentation->GetConverter()->SetConversionParameter(entry.substr(0, first),
      entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
      second == std::string::npos ? std::string() : entry.substr(second + 1));
  }
}

std::string ContainedRepresentationNames(vtkSegmentation* segmentation)
{
  std::vector<std::string> representations;
  segmentation->GetContainedRepresentationNames(representations);
  std::string contained;
  for (const std::string& name : representations)
  {
    contained += name + "|";
  }
  return contained;
}

/// Makes the representations named in \a contained (as the writer lists
/// them, "Binary labelmap|Closed surface|") that \a segmentation does not
/// hold yet, so that what was shown when it was saved is there after loading.
void CreateContainedRepresentations(vtkSegmentation* segmentation, const std::string& contained)
{
  size_t start = 0;
  while (start < contained.size())
  {
    size_t end = contained.find('|', start);
    if (end == std::string::npos)
    {
      end = contained.size();
    }
    const std::string name = contained.substr(start, end - start);
    start = end + 1;
    if (!name.empty() && !segmentation->ContainsRepresentation(name) && !segmentation->CreateRepresentation(name))
    {
      vtkGenericWarningMacro("The segmentation's " << name << " representation could not be made from its "
                                                   << segmentation->GetSourceRepresentationName() << ".");
    }
  }
}

/// The positive labels among the first components of \a count tuples of
/// \a components values each. Runs of one label (the common case) cost one
/// set insertion.
template <typename T>
void CollectPositiveLabels(const T* values, vtkIdType count, int components, std::set<int>& labels)
{
  int last = 0;
  for (vtkIdType t = 0; t < count; ++t)
  {
    const int label = int(values[t * components]);
    if (label > 0 && label != last)
    {
      labels.insert(label);
      last = label;
    }
  }
}

/// Copies component \a component of \a count tuples of \a components values
/// into the single-component \a out (unsigned char or short, as the layers
/// are made) and marks the positive values below the size of \a labels.
template <typename TOut, typename TIn>
void ExtractLayerAs(const TIn* in, vtkIdType count, int components, int component, TOut* out, std::vector<bool>& labels)
{
  in += component;
  TOut last = 0;
  for (vtkIdType t = 0; t < count; ++t, in += components)
  {
    const TOut value = static_cast<TOut>(*in);
    out[t] = value;
    if (value != last)
    {
      last = value;
      if (value > 0 && static_cast<size_t>(value) < labels.size())
      {
        labels[static_cast<size_t>(value)] = true;
      }
    }
  }
}

template <typename TIn>
void ExtractLayer(const TIn* in, vtkIdType count, int components, int component, vtkDataArray* out,
  std::vector<bool>& labels)
{
  if (out->GetDataType() == VTK_UNSIGNED_CHAR)
  {
    ExtractLayerAs(in, count, components, component, static_cast<unsigned char*>(out->GetVoidPointer(0)), labels);
  }
  else
  {
    ExtractLayerAs(in, count, components, component, static_cast<short*>(out->GetVoidPointer(0)), labels);
  }
}

/// One segment per label value of a label image, named "Segment_<label>".
void AddSegmentsOfLabelImage(vtkOrientedImageData* labelmap, vtkSegmentation* segmentation)
{
  std::set<int> labels;
  vtkDataArray* scalars = labelmap->GetPointData()->GetScalars();
  if (scalars->HasStandardMemoryLayout())
  {
    switch (scalars->GetDataType())
    {
      vtkTemplateMacro(CollectPositiveLabels(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)),
        scalars->GetNumberOfTuples(), scalars->GetNumberOfComponents(), labels));
    }
  }
  else
  {
    for (vtkIdType t = 0; t < scalars->GetNumberOfTuples(); ++t)
    {
      const int label = int(scalars->GetComponent(t, 0));
      if (label > 0)
      {
        labels.insert(label);
      }
    }
  }
  for (int label : labels)
  {
    vtkNew<vtkSegment> segment;
    const std::string name = "Segment_" + std::to_string(label);
    segment->SetName(name.c_str());
    segment->SetLabelValue(label);
    segment->AddRepresentation(BinaryLabelmap, labelmap);
    segmentation->AddSegment(segment, name);
  }
}

vtkKSDLModelFileIO* MeshFileIO(std::string& error)
{
  return static_cast<vtkKSDLModelFileIO*>(
    vtkKSDLModuleLoader::Entry("libKSDLCoreModelFileIO.so", VTK_KSDL_MODEL_FILE_IO_ENTRY, error));
}

// A multi-block file is two entries, the file and the folder of its pieces,
// that no single rename replaces together. The new ones are written into a
// staging folder beside them, ".seg-export-<mark>.<n>.<file name>", which
// holds, once everything in it is written and checked, the file ".ready"
// naming the two entries. Then the old pieces go aside into the staging
// folder (as ".previous"), the new pieces and the new file are moved in, and
// the staging folder is removed. A run killed part-way leaves a state the
// staging folder tells apart, and the next write or read of a multi-block
// file in that folder completes it: the target ends old or new, whole.
// The staging folder's name is not one the general cleaner of leftovers
// removes, since what it holds may be the only copy of the old or the new
// pieces.
const char* const StagingPrefix = ".seg-export-";
const char* const ReadyName = ".ready";
const char* const PreviousName = ".previous";

bool PathExists(const std::string& path)
{
  struct stat state;
  return ::lstat(path.c_str(), &state) == 0;
}

bool IsFolder(const std::string& path)
{
  struct stat state;
  return ::lstat(path.c_str(), &state) == 0 && S_ISDIR(state.st_mode);
}

/// Completes, or takes back, the replacement that the staging folder
/// \a staging (of an ended run) stands for in \a targetFolder. False when it
/// must stay (a move failed): it then holds what the target lacks.
bool FinishStagedReplacement(const std::string& staging, const std::string& targetFolder)
{
  std::ifstream ready(staging + "/" + ReadyName);
  std::string fileName;
  std::string piecesName;
  if (!ready || !std::getline(ready, fileName) || fileName.empty())
  {
    return true; // the write had not completed: the target was not touched
  }
  std::getline(ready, piecesName);
  // Plain names of this folder only: a planted file cannot move anything
  // elsewhere.
  auto plain = [](const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
  };
  if (!plain(fileName) || (!piecesName.empty() && !plain(piecesName)))
  {
    return true;
  }
  const std::string stagedFile = staging + "/" + fileName;
  const std::string stagedPieces = staging + "/" + piecesName;
  const std::string previous = staging + "/" + PreviousName;
  const std::string targetPieces = targetFolder + "/" + piecesName;
  const bool havePieces = !piecesName.empty();
  if (PathExists(stagedFile))
  {
    // The new file is still staged.
    if (!havePieces || (IsFolder(stagedPieces) && PathExists(targetPieces)))
    {
      return true; // nothing was moved: the old entries stand
    }
    if (IsFolder(stagedPieces) && std::rename(stagedPieces.c_str(), targetPieces.c_str()) != 0)
    {
      return false;
    }
    return std::rename(stagedFile.c_str(), (targetFolder + "/" + fileName).c_str()) == 0;
  }
  // The new file is in place, or was dropped by a failed move: then the new
  // pieces are staged again and the old ones go back.
  if (havePieces && IsFolder(stagedPieces) && IsFolder(previous) && !PathExists(targetPieces))
  {
    return std::rename(previous.c_str(), targetPieces.c_str()) == 0;
  }
  return true;
}

/// Completes the replacements of multi-block files in \a folder that ended
/// runs left, and removes their staging folders.
void FinishStagedReplacementsOfEndedRuns(const std::string& folder)
{
  vtkNew<vtkDirectory> directory;
  if (!directory->Open(folder.c_str()))
  {
    return;
  }
  const std::string prefix = StagingPrefix;
  for (vtkIdType i = 0; i < directory->GetNumberOfFiles(); ++i)
  {
    const std::string name = directory->GetFile(i);
    if (name.compare(0, prefix.size(), prefix) != 0)
    {
      continue;
    }
    const std::string::size_type dot = name.find('.', prefix.size());
    const std::string path = folder + "/" + name;
    struct stat state;
    // Only a folder (not a link) of this user, left by an ended run of this host.
    if (dot == std::string::npos || ::lstat(path.c_str(), &state) != 0 || !S_ISDIR(state.st_mode) ||
        state.st_uid != ::getuid() || !tarnel::IsMarkOfEndedProcess(name.substr(prefix.size(), dot - prefix.size())))
    {
      continue;
    }
    if (FinishStagedReplacement(path, folder))
    {
      vtksys::SystemTools::RemoveADirectory(path);
    }
    else
    {
      vtkGenericWarningMacro(
        "A segmentation export that did not complete left " << path << ", which cannot be put back.");
    }
  }
}

/// Makes the staging folder of this run for \a fileName in \a folder.
std::string MakeStagingFolder(const std::string& folder, const std::string& fileName, std::string& error)
{
  static std::atomic<unsigned> counter{ 0 };
  const std::string start = tarnel::MarkedNamePrefix(StagingPrefix);
  std::string name = fileName;
  if (name.size() > 180)
  {
    name = name.substr(name.size() - 180);
  }
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    const std::string path = folder + "/" + start + std::to_string(counter++) + "." + name;
    if (::mkdir(path.c_str(), 0700) == 0)
    {
      return path;
    }
    if (errno != EEXIST)
    {
      error = std::strerror(errno);
      return std::string();
    }
  }
  error = "no free name";
  return std::string();
}

/// Moves the written \a fileName and its pieces folder \a piecesName (empty:
/// none) from \a staging into \a targetFolder, replacing the old ones as
/// described above.
bool MoveStagedEntries(const std::string& staging, const std::string& targetFolder, const std::string& fileName,
  const std::string& piecesName, std::string& error, bool& oldPiecesStaged)
{
  oldPiecesStaged = false;
  {
    std::ofstream ready(staging + "/" + ReadyName, std::ios::binary | std::ios::trunc);
    ready << fileName << "\n" << piecesName << "\n";
    ready.close();
    if (!ready)
    {
      error = "cannot write " + staging + "/" + ReadyName;
      return false;
    }
  }
  const std::string stagedPieces = staging + "/" + piecesName;
  const std::string targetPieces = targetFolder + "/" + piecesName;
  const std::string previous = staging + "/" + PreviousName;
  bool putAside = false;
  if (!piecesName.empty())
  {
    if (PathExists(targetPieces))
    {
      if (std::rename(targetPieces.c_str(), previous.c_str()) != 0)
      {
        error = "cannot replace " + targetPieces + ": " + std::strerror(errno);
        return false;
      }
      putAside = true;
    }
    if (std::rename(stagedPieces.c_str(), targetPieces.c_str()) != 0)
    {
      error = "cannot move the written pieces to " + targetPieces + ": " + std::strerror(errno);
      if (putAside && std::rename(previous.c_str(), targetPieces.c_str()) != 0)
      {
        error += " (the old pieces stay in " + previous + ")";
        oldPiecesStaged = true;
      }
      return false;
    }
  }
  std::string replaceError;
  if (!tarnel::ReplaceFile(staging + "/" + fileName, targetFolder + "/" + fileName, &replaceError))
  {
    error = replaceError;
    // The old file stands: its old pieces go back.
    if (!piecesName.empty() && (std::rename(targetPieces.c_str(), stagedPieces.c_str()) != 0 ||
                                 (putAside && std::rename(previous.c_str(), targetPieces.c_str()) != 0)))
    {
      error += " (the old pieces stay in " + previous + ")";
      oldPiecesStaged = true;
    }
    return false;
  }
  return true;
}

/// Number of files below \a folder (its sub-folders included) whose names
/// end with \a suffix.
std::size_t CountFiles(const std::string& folder, const std::string& suffix)
{
  vtkNew<vtkDirectory> directory;
  if (!directory->Open(folder.c_str()))
  {
    return 0;
  }
  std::size_t count = 0;
  for (vtkIdType i = 0; i < directory->GetNumberOfFiles(); ++i)
  {
    const std::string name = directory->GetFile(i);
    if (name == "." || name == "..")
    {
      continue;
    }
    const std::string path = folder + "/" + name;
    if (vtksys::SystemTools::FileIsDirectory(path))
    {
      count += CountFiles(path, suffix);
    }
    else if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
      ++count;
    }
  }
  return count;
}

std::string FieldValue(vtkPolyData* surface, const char* name)
{
  vtkStringArray* array =
    vtkStringArray::SafeDownCast(surface->GetFieldData() ? surface->GetFieldData()->GetAbstractArray(name) : nullptr);
  return array && array->GetNumberOfValues() > 0 ? array->GetValue(0) : std::string();
}

bool HasField(vtkPolyData* surface, const char* name)
{
  return surface->GetFieldData() && vtkStringArray::SafeDownCast(surface->GetFieldData()->GetAbstractArray(name));
}

void SetFieldValue(vtkPolyData* surface, const char* name, const std::string& value)
{
  vtkNew<vtkStringArray> array;
  array->SetName(name);
  array->InsertNextValue(value);
  surface->GetFieldData()->AddArray(array);
}
/// One labelmap per component (layer) of the voxels, on the segmentation's
/// grid, and the label values each layer holds.
void SplitLayers(vtkDataArray* scalars, vtkMatrix4x4* ijkToRas, const int extent[6],
  std::vector<vtkSmartPointer<vtkOrientedImageData>>& layers, std::vector<std::vector<bool>>& labelsOfLayer)
{
  const int layerCount = scalars->GetNumberOfComponents();
  for (int layer = 0; layer < layerCount; ++layer)
  {
    vtkSmartPointer<vtkOrientedImageData> labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    labelmap->SetImageToWorldMatrix(ijkToRas);
    labelmap->SetExtent(const_cast<int*>(extent));
    labelmap->AllocateScalars(scalars->GetDataType() == VTK_UNSIGNED_CHAR ? VTK_UNSIGNED_CHAR : VTK_SHORT, 1);
    vtkDataArray* out = labelmap->GetPointData()->GetScalars();
    std::vector<bool> labels(1 << 15, false);
    if (scalars->HasStandardMemoryLayout())
    {
      switch (scalars->GetDataType())
      {
        vtkTemplateMacro(ExtractLayer(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)),
          scalars->GetNumberOfTuples(), layerCount, layer, out, labels));
      }
    }
    else
    {
      const vtkIdType count = scalars->GetNumberOfTuples();
      for (vtkIdType t = 0; t < count; ++t)
      {
        out->SetComponent(t, 0, scalars->GetComponent(t, layer));
        const double label = out->GetComponent(t, 0);
        if (label > 0.0 && label < static_cast<double>(labels.size()))
        {
          labels[static_cast<size_t>(label)] = true;
        }
      }
    }
    layers.push_back(labelmap);
    labelsOfLayer.push_back(labels);
  }
}

/// The value of a header field of the reader; false when the header has no
/// such field.
bool HeaderValue(vtkNrrdBridgeNRRDReader* reader, const std::string& key, std::string& text)
{
  const char* found = reader->GetHeaderValue(key.c_str());
  text = found ? found : "";
  return found != nullptr;
}

/// Reads the header entry of segment \a index into \a segment and its
/// layer. Each entry names the voxels of its label value in its layer: an
/// entry whose voxels the data does not hold (and that is not stated
/// empty), or that names the voxels of another entry, is a damaged file.
/// False (with the error) for a damaged entry.
bool ReadSegmentEntry(vtkNrrdBridgeNRRDReader* reader, int index, const std::string& id, const std::string& fileName,
  const std::vector<std::vector<bool>>& labelsOfLayer, std::map<std::pair<int, int>, std::string>& entryOfLabel,
  vtkSegment* segment, int& layer, std::string& error)
{
  std::string text;
  std::string name;
  HeaderValue(reader, SegmentKey(index, "Name"), name);
  segment->SetName(name.c_str());
  double color[3] = { 0.5, 0.5, 0.5 };
  if (HeaderValue(reader, SegmentKey(index, "Color"), text))
  {
    if (!ParseNumbers(text, color, 3))
    {
      error = "Segmentation file " + fileName + ": segment " + id + " has a bad colour.";
      return false;
    }
    segment->SetColor(color);
  }
  if (HeaderValue(reader, SegmentKey(index, "NameAutoGenerated"), text))
  {
    segment->SetNameAutoGenerated(text == "1");
  }
  if (HeaderValue(reader, SegmentKey(index, "ColorAutoGenerated"), text))
  {
    segment->SetColorAutoGenerated(text == "1");
  }
  layer = 0;
  if (HeaderValue(reader, SegmentKey(index, "Layer"), text) &&
      (!ParseNumbers(text, &layer, 1) || layer < 0 || layer >= static_cast<int>(labelsOfLayer.size())))
  {
    error = "Segmentation file " + fileName + ": segment " + id + " refers to a layer the file does not hold.";
    return false;
  }
  int label = 1;
  if (HeaderValue(reader, SegmentKey(index, "LabelValue"), text) && (!ParseNumbers(text, &label, 1) || label <= 0))
  {
    error = "Segmentation file " + fileName + ": segment " + id + " has a bad label value.";
    return false;
  }
  bool statedEmpty = false;
  int segmentExtent[6];
  if (HeaderValue(reader, SegmentKey(index, "Extent"), text) && ParseNumbers(text, segmentExtent, 6))
  {
    statedEmpty =
      segmentExtent[0] > segmentExtent[1] || segmentExtent[2] > segmentExtent[3] || segmentExtent[4] > segmentExtent[5];
  }
  const bool held = label < static_cast<int>(labelsOfLayer[static_cast<size_t>(layer)].size()) &&
                    labelsOfLayer[static_cast<size_t>(layer)][static_cast<size_t>(label)];
  if (!held && !statedEmpty)
  {
    error = "Segmentation file " + fileName + ": segment " + id + " names label value " + std::to_string(label) +
            " of layer " + std::to_string(layer) +
            ", which its voxels do not hold (the file names segments its data does not hold).";
    return false;
  }
  const auto named = entryOfLabel.insert({ { layer, label }, id });
  if (!named.second)
  {
    error = "Segmentation file " + fileName + ": segments " + named.first->second + " and " + id +
            " both name label value " + std::to_string(label) + " of layer " + std::to_string(layer) + ".";
    return false;
  }
  segment->SetLabelValue(label);
  if (HeaderValue(reader, SegmentKey(index, "Tags"), text))
  {
    DecodeTags(text, segment);
  }
  return true;
}
/// The header entries of the segments: identity, colour, layer and label
/// value, the extent of the segment's voxels in the written grid (empty:
/// 0 -1 ...) and the tags.
void WriteSegmentEntries(vtkNrrdBridgeNRRDWriter* writer, vtkSegmentation* segmentation,
  const std::vector<std::string>& ids, std::map<vtkOrientedImageData*, int>& layerOf,
  const std::vector<LabelExtents>& labelExtents, const int extent[6])
{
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
    int segmentExtent[6] = { 0, -1, 0, -1, 0, -1 };
    if (labelExtents[static_cast<size_t>(layerOf[labelmap])].Get(label, segmentExtent))
    {
      for (int a = 0; a < 3; ++a)
      {
        segmentExtent[2 * a] -= extent[2 * a];
        segmentExtent[2 * a + 1] -= extent[2 * a];
      }
    }
    writer->SetAttribute(SegmentKey(index, "Extent"), JoinInts(segmentExtent, 6));
    writer->SetAttribute(SegmentKey(index, "Tags"), EncodeTags(segment));
  }
}
/// The grid all segments are written on: the union of the segments' extents
/// (of their effective extents when cropping), one voxel when there is
/// nothing to write but the metadata.
void CommonGrid(vtkSegmentation* segmentation, bool cropToMinimumExtent, vtkMatrix4x4* ijkToRas, int extent[6])
{
  const std::string geometry = segmentation->DetermineCommonLabelmapGeometry(
    cropToMinimumExtent ? vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS
                        : vtkSegmentation::EXTENT_UNION_OF_SEGMENTS);
  if (!geometry.empty())
  {
    vtkSegmentationConverter::DeserializeImageGeometry(geometry, ijkToRas, extent);
  }
  if (extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5])
  {
    for (int i = 0; i < 6; ++i)
    {
      extent[i] = 0;
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSegmentationStorageNode::vtkKSDLSegmentationStorageNode()
{
  this->DefaultWriteFileExtension = "seg.nrrd";
}

vtkKSDLSegmentationStorageNode::~vtkKSDLSegmentationStorageNode() = default;

const char* vtkKSDLSegmentationStorageNode::GetDefaultWriteFileExtension()
{
  return this->DefaultWriteFileExtension.c_str();
}

void vtkKSDLSegmentationStorageNode::SetDefaultWriteFileExtensionForSegmentation(vtkSegmentation* segmentation)
{
  const bool labelmap = !segmentation || segmentation->GetSourceRepresentationName() == BinaryLabelmap;
  this->DefaultWriteFileExtension = labelmap ? "seg.nrrd" : "seg.vtm";
}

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
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.seg.vtm)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.vtm)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.nii.gz)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.nii)");
  this->SupportedReadFileTypes->InsertNextValue("Segmentation (.hdr)");
}

void vtkKSDLSegmentationStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.seg.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.seg.nhdr)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.nhdr)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.seg.vtm)");
  this->SupportedWriteFileTypes->InsertNextValue("Segmentation (.vtm)");
}

//----------------------------------------------------------------------------
int vtkKSDLSegmentationStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(refNode);
  vtkNew<vtkSegmentation> segmentation;
  std::string error;
  std::string warning;
  if (!ReadSegmentationFile(this->GetFullNameFromFileName(), segmentation, error, warning))
  {
    this->UserMessages->AddError(error);
    return 0;
  }
  if (!warning.empty())
  {
    this->UserMessages->AddWarning(warning);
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
  std::vector<std::string> resampled;
  const std::string fileName = this->GetFullNameFromFileName();
  if (!WriteSegmentationFile(fileName, segmentationNode->GetSegmentation(), this->CropToMinimumExtent,
        this->UseCompression != 0, error, &resampled))
  {
    this->UserMessages->AddError(error);
    return 0;
  }
  if (!resampled.empty())
  {
    std::string names;
    for (const std::string& name : resampled)
    {
      names += (names.empty() ? "" : ", ") + name;
    }
    this->UserMessages->AddWarning("The segmentation was saved to " + fileName +
                                   " on one grid, onto which segments on other grids were resampled and may have "
                                   "lost detail: " +
                                   names + ".");
  }
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::WriteSegmentationFile(const std::string& fileName, vtkSegmentation* segmentation,
  bool cropToMinimumExtent, bool useCompression, std::string& error, std::vector<std::string>* resampledSegments)
{
  if (resampledSegments)
  {
    resampledSegments->clear();
  }
  if (IsSurfaceFileName(fileName))
  {
    return WriteClosedSurfaceFile(fileName, segmentation, error);
  }
  if (IsNiftiFileName(fileName))
  {
    error = "Segmentations are written as .seg.nrrd or .seg.vtm files, not as " + fileName + ".";
    return false;
  }
  if (segmentation->GetSourceRepresentationName() != BinaryLabelmap)
  {
    error = "Only segmentations whose source representation is the binary labelmap can be written to " + fileName + ".";
    return false;
  }
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);

  // Common grid of all segments.
  vtkNew<vtkOrientedImageData> common;
  int extent[6] = { 0, -1, 0, -1, 0, -1 };
  vtkNew<vtkMatrix4x4> ijkToRas;
  CommonGrid(segmentation, cropToMinimumExtent, ijkToRas, extent);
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
  std::vector<LabelExtents> labelExtents(layers.size());
  for (int layer = 0; layer < int(layers.size()); ++layer)
  {
    if (!HasVoxels(layers[layer]))
    {
      continue;
    }
    // A layer on the common grid (the usual case) is copied as it is; one on
    // another grid is resampled first.
    int shift[3] = { 0, 0, 0 };
    vtkImageData* source = layers[layer];
    vtkNew<vtkOrientedImageData> resampled;
    const bool onGrid = LiesOnGrid(layers[layer], common, shift);
    if (!onGrid)
    {
      shift[0] = shift[1] = shift[2] = 0;
      if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(layers[layer], common,
            resampled))
      {
        error = "Cannot bring the segments onto one grid; the segmentation was not written to " + fileName + ".";
        return false;
      }
      source = resampled;
    }
    switch (source->GetScalarType())
    {
      vtkTemplateMacro(CopyLayerOntoGridAs<VTK_TT>(source, shift, extent, voxels, layer, labelExtents[layer]));
    }
    // The file holds one grid: segments on another one (moved in from an
    // oblique or finer segmentation) are resampled, which the caller tells.
    if (resampledSegments && !onGrid)
    {
      for (const std::string& id : ids)
      {
        vtkSegment* segment = segmentation->GetSegment(id);
        if (segment->GetRepresentation(BinaryLabelmap) == layers[layer])
        {
          resampledSegments->push_back(segment->GetName() && *segment->GetName() ? segment->GetName() : id);
        }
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
  writer->SetAttribute("Segmentation_ContainedRepresentationNames", ContainedRepresentationNames(segmentation));
  writer->SetAttribute("Segmentation_ReferenceImageExtentOffset",
    JoinInts(extent, 1) + " " + JoinInts(extent + 2, 1) + " " + JoinInts(extent + 4, 1));
  writer->SetAttribute("Segmentation_ConversionParameters", EncodeConversionParameters(segmentation));

  WriteSegmentEntries(writer, segmentation, ids, layerOf, labelExtents, extent);

  writer->Write();
  if (writer->GetErrorCode() != 0 || *writer->GetErrorString())
  {
    error = "Failed to write segmentation file " + fileName + WriteFailureEnding(fileName, writer->GetErrorString());
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::ReadSegmentationFile(const std::string& fileName, vtkSegmentation* segmentation,
  std::string& error)
{
  std::string warning;
  return ReadSegmentationFile(fileName, segmentation, error, warning);
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::ReadSegmentationFile(const std::string& fileName, vtkSegmentation* segmentation,
  std::string& error, std::string& warning)
{
  warning.clear();
  if (IsSurfaceFileName(fileName))
  {
    return ReadClosedSurfaceFile(fileName, segmentation, error);
  }
  if (IsNiftiFileName(fileName))
  {
    return ReadLabelImageFile(fileName, segmentation, error);
  }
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
  if (*reader->GetWarningString())
  {
    warning = "The segmentation file " + fileName + " was read, but " + reader->GetWarningString() + ".";
  }
  else if (!reader->GetHeaderEndsWithBlankLine())
  {
    // Segmentation headers are written with a blank line at their end: one
    // without it may have been cut at a line end, its last segments' keys
    // lost.
    warning = "The segmentation file " + fileName +
              " was read, but its header does not end with a blank line, as written: it may be cut short.";
  }
  reader->Update();
  vtkImageData* voxels = reader->GetOutput();
  if (*reader->GetErrorString() || !HasVoxels(voxels))
  {
    error = "Cannot read segmentation file " + fileName + ": " + reader->GetErrorString();
    return false;
  }
  vtkDataArray* scalars = voxels->GetPointData()->GetScalars();

  auto value = [&reader](const std::string& key, std::string& text) { return HeaderValue(reader, key, text); };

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
  for (int axis = 0; axis < 3; ++axis)
  {
    // The extent of the grid must be representable.
    const long long last = static_cast<long long>(offset[axis]) + dims[axis] - 1;
    if (last > std::numeric_limits<int>::max() ||
        static_cast<long long>(offset[axis]) < static_cast<long long>(std::numeric_limits<int>::min()) + 1)
    {
      error = "Segmentation file " + fileName +
              " has a Segmentation_ReferenceImageExtentOffset that puts its voxels "
              "outside any grid.";
      return false;
    }
  }
  const int extent[6] = { offset[0], offset[0] + dims[0] - 1, offset[1], offset[1] + dims[1] - 1, offset[2],
    offset[2] + dims[2] - 1 };

  // One labelmap per layer, and the label values each layer holds.
  std::vector<vtkSmartPointer<vtkOrientedImageData>> layers;
  std::vector<std::vector<bool>> labelsOfLayer;
  SplitLayers(scalars, ijkToRas, extent, layers, labelsOfLayer);

  vtkNew<vtkSegmentation> loaded;
  loaded->SetSourceRepresentationName(BinaryLabelmap);
  if (!value(SegmentKey(0, "ID"), text))
  {
    // A plain label image: one segment per label value of the first layer.
    AddSegmentsOfLabelImage(layers[0], loaded);
    segmentation->DeepCopy(loaded);
    return true;
  }

  std::map<std::pair<int, int>, std::string> entryOfLabel;
  for (int index = 0; value(SegmentKey(index, "ID"), text); ++index)
  {
    const std::string id = text;
    vtkNew<vtkSegment> segment;
    int layer = 0;
    if (!ReadSegmentEntry(reader.GetPointer(), index, id, fileName, labelsOfLayer, entryOfLabel, segment, layer, error))
    {
      return false;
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
    DecodeConversionParameters(text, loaded);
  }
  segmentation->DeepCopy(loaded);
  if (value("Segmentation_ContainedRepresentationNames", text))
  {
    CreateContainedRepresentations(segmentation, text);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::WriteClosedSurfaceFile(const std::string& fileName, vtkSegmentation* segmentation,
  std::string& error)
{
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  if (!ids.empty() && !segmentation->ContainsRepresentation(ClosedSurface) &&
      !segmentation->CreateRepresentation(ClosedSurface))
  {
    error =
      "The segments have no closed surface and none can be made; the segmentation was not written to " + fileName + ".";
    return false;
  }
  const std::string source = segmentation->GetSourceRepresentationName();
  const std::string contained = ContainedRepresentationNames(segmentation);
  const std::string conversion = EncodeConversionParameters(segmentation);

  vtkNew<vtkMultiBlockDataSet> blocks;
  blocks->SetNumberOfBlocks(static_cast<unsigned int>(ids.size()));
  for (unsigned int index = 0; index < ids.size(); ++index)
  {
    vtkSegment* segment = segmentation->GetSegment(ids[index]);
    vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation(ClosedSurface));
    if (!surface)
    {
      error = "Segment " + ids[index] + " has no closed surface; the segmentation was not written to " + fileName + ".";
      return false;
    }
    // The metadata travels in the field data of a copy: the segment's own
    // surface is not changed.
    vtkNew<vtkPolyData> block;
    vtkNew<vtkFieldData> fields;
    if (surface->GetNumberOfPoints() > 0)
    {
      block->ShallowCopy(surface);
    }
    else
    {
      // Multi-block files leave out pieces without points: an empty
      // segment is written as one point, marked so that it reads back empty.
      vtkNew<vtkPoints> point;
      point->InsertNextPoint(0.0, 0.0, 0.0);
      block->SetPoints(point);
    }
    block->SetFieldData(fields);
    if (surface->GetNumberOfPoints() == 0)
    {
      SetFieldValue(block, "SegmentEmpty", "1");
    }
    SetFieldValue(block, "SegmentID", ids[index]);
    SetFieldValue(block, "SegmentName", segment->GetName() ? segment->GetName() : "");
    SetFieldValue(block, "SegmentNameAutoGenerated", segment->GetNameAutoGenerated() ? "1" : "0");
    SetFieldValue(block, "SegmentColor", Join(segment->GetColor(), 3));
    SetFieldValue(block, "SegmentColorAutoGenerated", segment->GetColorAutoGenerated() ? "1" : "0");
    SetFieldValue(block, "SegmentTags", EncodeTags(segment));
    SetFieldValue(block, "Segmentation_MasterRepresentation", ClosedSurface);
    SetFieldValue(block, "Segmentation_SourceRepresentation", source);
    SetFieldValue(block, "Segmentation_ContainedRepresentationNames", contained);
    SetFieldValue(block, "Segmentation_ConversionParameters", conversion);
    SetFieldValue(block, "Segmentation_NumberOfSegments", std::to_string(ids.size()));
    blocks->SetBlock(index, block);
    blocks->GetMetaData(index)->Set(vtkCompositeDataSet::NAME(), ids[index].c_str());
  }

  std::string moduleError;
  vtkKSDLModelFileIO* io = MeshFileIO(moduleError);
  if (!io)
  {
    error = "Cannot write segmentation file " + fileName + ": " + moduleError + ".";
    return false;
  }
  vtkKSDLModelFileIO::Writer made = io->NewWriter(".vtm", false, std::string());
  if (!made.Algorithm)
  {
    error = "No writer of multi-block files; the segmentation was not written to " + fileName + ".";
    return false;
  }

  // The file and the folder of its pieces are written into a staging folder
  // beside the target and moved in place only when all of them are written.
  const std::string fullName = vtksys::SystemTools::CollapseFullPath(fileName);
  const std::string folder = vtksys::SystemTools::GetFilenamePath(fullName);
  const std::string name = vtksys::SystemTools::GetFilenameName(fileName);
  FinishStagedReplacementsOfEndedRuns(folder);
  std::string stagingError;
  const std::string staging = MakeStagingFolder(folder, name, stagingError);
  if (staging.empty())
  {
    error = "Cannot write segmentation file " + fileName + ": the folder cannot be written to (" + stagingError + ").";
    return false;
  }
  made.Algorithm->SetInputDataObject(blocks);
  made.SetFileName((staging + "/" + name).c_str());
  bool ok = false;
  {
    // The pipeline reports some failures on the writer's executive.
    vtkKSDLErrorCollector errors(made.Algorithm);
    vtkKSDLErrorCollector executiveErrors(made.Algorithm->GetExecutive());
    ok = made.Write() != 0 && !errors.Failed && !executiveErrors.Failed;
    const std::string message = !errors.Message.empty() ? errors.Message : executiveErrors.Message;
    // Every segment must have its piece.
    if (ok &&
        (!vtksys::SystemTools::FileExists(staging + "/" + name, true) || CountFiles(staging, ".vtp") != ids.size()))
    {
      ok = false;
    }
    if (!ok)
    {
      error = "Cannot write segmentation file " + fileName + WriteFailureEnding(fileName, message);
    }
  }
  std::string moveError;
  bool keepStaging = false;
  if (ok)
  {
    // The writer puts the pieces in one folder of the staging folder.
    std::string piecesName;
    vtkNew<vtkDirectory> staged;
    if (staged->Open(staging.c_str()))
    {
      for (vtkIdType i = 0; i < staged->GetNumberOfFiles(); ++i)
      {
        const std::string entry = staged->GetFile(i);
        if (entry != "." && entry != ".." && IsFolder(staging + "/" + entry))
        {
          piecesName = entry;
        }
      }
    }
    if (!MoveStagedEntries(staging, folder, name, piecesName, moveError, keepStaging))
    {
      error = "Cannot write segmentation file " + fileName + ": " + moveError + ".";
      ok = false;
    }
  }
  if (!keepStaging)
  {
    vtksys::SystemTools::RemoveADirectory(staging);
  }
  return ok;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLSegmentationStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  if (files.empty())
  {
    return files;
  }
  const std::string file = files.front();
  if (IsSurfaceFileName(file))
  {
    FinishStagedReplacementsOfEndedRuns(
      vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(file)));
    std::vector<std::string> blocks;
    std::string why;
    // A file that cannot be listed is refused by the read.
    if (vtkKSDLMeshFileChecker::ListMultiBlockFiles(file, blocks, why))
    {
      files.insert(files.end(), blocks.begin(), blocks.end());
    }
    return files;
  }
  AppendFilesNamedInImageHeader(file, files);
  return files;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::ReadClosedSurfaceFile(const std::string& fileName, vtkSegmentation* segmentation,
  std::string& error)
{
  // A replacement of this file that a killed run left half done is completed first.
  FinishStagedReplacementsOfEndedRuns(
    vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(fileName)));
  if (!vtksys::SystemTools::FileExists(fileName, true))
  {
    error = "The segmentation file " + fileName + " does not exist.";
    return false;
  }
  // The multi-block reader trusts the counts its pieces state: the file and
  // every piece are checked first, as model files are.
  vtkNew<vtkKSDLMeshFileChecker> checker;
  if (!checker->CheckFile(fileName, ".vtm"))
  {
    error = "Cannot read segmentation file " + fileName + ": " + checker->GetErrorString();
    return false;
  }
  std::string moduleError;
  vtkKSDLModelFileIO* io = MeshFileIO(moduleError);
  if (!io)
  {
    error = "Cannot read segmentation file " + fileName + ": " + moduleError + ".";
    return false;
  }
  vtkSmartPointer<vtkAlgorithm> reader = io->NewReader(".vtm", fileName);
  if (!reader)
  {
    error = "No reader of multi-block files; cannot read " + fileName + ".";
    return false;
  }
  vtkMultiBlockDataSet* blocks = nullptr;
  {
    vtkKSDLErrorCollector errors(reader);
    try
    {
      reader->Update();
    }
    catch (const std::bad_alloc&)
    {
      error = "Not enough memory to read segmentation file " + fileName + ".";
      return false;
    }
    blocks = vtkMultiBlockDataSet::SafeDownCast(reader->GetOutputDataObject(0));
    if (errors.Failed || !blocks)
    {
      error = "Cannot read segmentation file " + fileName + (errors.Message.empty() ? "." : ": " + errors.Message);
      return false;
    }
  }

  vtkNew<vtkSegmentation> loaded;
  loaded->SetSourceRepresentationName(ClosedSurface);
  const unsigned int count = blocks->GetNumberOfBlocks();
  for (unsigned int index = 0; index < count; ++index)
  {
    vtkPolyData* block = vtkPolyData::SafeDownCast(blocks->GetBlock(index));
    const std::string where = "Segmentation file " + fileName + ": piece " + std::to_string(index);
    if (!block)
    {
      error = where + " is missing or is no surface.";
      return false;
    }
    std::string why;
    if (!vtkKSDLMeshFileChecker::MeshIsValid(block, why))
    {
      error = where + " is damaged: " + why + ".";
      return false;
    }
    if (!HasField(block, "SegmentID") || FieldValue(block, "SegmentID").empty())
    {
      error = where + " names no segment.";
      return false;
    }
    const std::string declared = FieldValue(block, "Segmentation_NumberOfSegments");
    int declaredCount = -1;
    if (!declared.empty() && (!ParseNumbers(declared, &declaredCount, 1) || declaredCount != int(count)))
    {
      error =
        "Segmentation file " + fileName + " holds " + std::to_string(count) + " of its " + declared + " segments.";
      return false;
    }
    const std::string id = FieldValue(block, "SegmentID");
    vtkNew<vtkSegment> segment;
    segment->SetName(FieldValue(block, "SegmentName").c_str());
    if (HasField(block, "SegmentColor"))
    {
      double color[3] = { 0.5, 0.5, 0.5 };
      if (!ParseNumbers(FieldValue(block, "SegmentColor"), color, 3))
      {
        error = "Segmentation file " + fileName + ": segment " + id + " has a bad colour.";
        return false;
      }
      segment->SetColor(color);
    }
    if (HasField(block, "SegmentNameAutoGenerated"))
    {
      segment->SetNameAutoGenerated(FieldValue(block, "SegmentNameAutoGenerated") == "1");
    }
    if (HasField(block, "SegmentColorAutoGenerated"))
    {
      segment->SetColorAutoGenerated(FieldValue(block, "SegmentColorAutoGenerated") == "1");
    }
    DecodeTags(FieldValue(block, "SegmentTags"), segment);
    if (index == 0)
    {
      DecodeConversionParameters(FieldValue(block, "Segmentation_ConversionParameters"), loaded);
    }
    // The surface without the metadata arrays.
    vtkNew<vtkPolyData> surface;
    if (FieldValue(block, "SegmentEmpty") != "1")
    {
      surface->ShallowCopy(block);
    }
    vtkNew<vtkFieldData> fields;
    surface->SetFieldData(fields);
    segment->AddRepresentation(ClosedSurface, surface);
    if (!loaded->AddSegment(segment, id))
    {
      error = "Segmentation file " + fileName + ": segment " + id + " cannot be added (repeated ID?).";
      return false;
    }
  }
  segmentation->DeepCopy(loaded);
  if (count > 0)
  {
    CreateContainedRepresentations(segmentation,
      FieldValue(vtkPolyData::SafeDownCast(blocks->GetBlock(0)), "Segmentation_ContainedRepresentationNames"));
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationStorageNode::ReadLabelImageFile(const std::string& fileName, vtkSegmentation* segmentation,
  std::string& error)
{
  std::string why;
  // Refused before the image IO's orientation code, which never returns on
  // headers with non-finite or huge geometry.
  if (!vtksys::SystemTools::FileExists(fileName, true) ||
      !vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(fileName, why))
  {
    error = "Cannot read segmentation file " + fileName + ": " + (why.empty() ? "no such file" : why) + ".";
    return false;
  }
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> reader;
  reader->SetArchetype(fileName.c_str());
  reader->SetSingleFile(true);
  reader->SetUseNativeOrigin(true);
  reader->SetOutputScalarTypeToNative();
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  const std::string readError = reader->GetErrorString() ? reader->GetErrorString() : "";
  if (!readError.empty() || !HasVoxels(image))
  {
    error = "Cannot read segmentation file " + fileName + (readError.empty() ? "." : ": " + readError);
    return false;
  }
  if (image->GetNumberOfScalarComponents() != 1 || image->GetScalarType() == VTK_FLOAT ||
      image->GetScalarType() == VTK_DOUBLE)
  {
    error = "The file " + fileName + " is no label image (one integer value per voxel).";
    return false;
  }
  vtkNew<vtkOrientedImageData> labelmap;
  labelmap->ShallowCopy(image);
  labelmap->SetOrigin(0, 0, 0);
  labelmap->SetSpacing(1, 1, 1);
  labelmap->SetImageToWorldMatrix(reader->GetIjkToRasMatrix());
  vtkNew<vtkSegmentation> loaded;
  loaded->SetSourceRepresentationName(BinaryLabelmap);
  AddSegmentsOfLabelImage(labelmap, loaded);
  segmentation->DeepCopy(loaded);
  return true;
}
