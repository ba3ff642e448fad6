// Makes surface models from a label map: one closed triangle surface per
// label, smoothed and decimated, written as a legacy VTK file in LPS patient
// coordinates, and a scene file that lists the models under a model
// hierarchy node, each coloured from the label map's colour table.

#include "ModelMakerCLP.h"

#include "ModuleProcessInformation.h"
#include "TarnelCLIOutputFile.h"
#include "vtkPluginFilterWatcher.h"

#include <tarnelFileReplacement.h>

#include <cerrno>
#include <cstring>

#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLColorTableStorageNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLScene.h"
#include "vtkToolkitBridgeArchetypeImageSeriesScalarReader.h"

#include <vtkAlgorithmOutput.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDebugLeaks.h>
#include <vtkDecimatePro.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkErrorCode.h>
#include <vtkFlyingEdges3D.h>
#include <vtkGeometryFilter.h>
#include <vtkImageAccumulate.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageClip.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkImageThreshold.h>
#include <vtkImageToStructuredPoints.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataWriter.h>
#include <vtkReverseSense.h>
#include <vtkSmartPointer.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkStripper.h>
#include <vtkThreshold.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkType.h>
#include <vtkWindowedSincPolyDataFilter.h>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
const char* const ModelFileHeader = "3D Tarnel output. SPACE=LPS";
const double HistogramBinLimit = 1000000.0;

/// The voxels of one label value: how many, and the extent that holds them.
struct LabelVoxels
{
  long long Count = 0;
  int Extent[6] = { 0, -1, 0, -1, 0, -1 };
};

int ClampToInt(double value)
{
  if (!(value > std::numeric_limits<int>::min()))
  {
    return std::numeric_limits<int>::min();
  }
  if (!(value < std::numeric_limits<int>::max()))
  {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

template <typename T>
void CountVoxels(const T* values, int components, const int extent[6], std::unordered_map<int, LabelVoxels>& census)
{
  LabelVoxels* current = nullptr;
  T currentValue = T();
  for (int k = extent[4]; k <= extent[5]; ++k)
  {
    for (int j = extent[2]; j <= extent[3]; ++j)
    {
      for (int i = extent[0]; i <= extent[1]; ++i, values += components)
      {
        const T value = *values;
        if (!current || value != currentValue)
        {
          const double asDouble = static_cast<double>(value);
          if (asDouble != std::floor(asDouble) || asDouble < std::numeric_limits<int>::min() ||
              asDouble > std::numeric_limits<int>::max())
          {
            current = nullptr;
            continue;
          }
          currentValue = value;
          current = &census[static_cast<int>(asDouble)];
        }
        if (current->Count++ == 0)
        {
          current->Extent[0] = current->Extent[1] = i;
          current->Extent[2] = current->Extent[3] = j;
          current->Extent[4] = current->Extent[5] = k;
          continue;
        }
        current->Extent[0] = std::min(current->Extent[0], i);
        current->Extent[1] = std::max(current->Extent[1], i);
        current->Extent[2] = std::min(current->Extent[2], j);
        current->Extent[3] = std::max(current->Extent[3], j);
        current->Extent[4] = std::min(current->Extent[4], k);
        current->Extent[5] = std::max(current->Extent[5], k);
      }
    }
  }
}

/// One pass over the first component of an image: the voxels of each
/// whole-numbered value.
std::unordered_map<int, LabelVoxels> TakeCensus(vtkImageData* image)
{
  std::unordered_map<int, LabelVoxels> census;
  if (!image || !image->GetPointData()->GetScalars() || image->GetNumberOfScalarComponents() < 1)
  {
    return census;
  }
  const int components = image->GetNumberOfScalarComponents();
  int extent[6];
  image->GetExtent(extent);
  void* values = image->GetScalarPointer();
  switch (image->GetScalarType())
  {
    vtkTemplateMacro(CountVoxels(static_cast<const VTK_TT*>(values), components, extent, census));
    default: break;
  }
  return census;
}

/// Puts written model files in place, in the order they were written, on
/// a thread of its own. Putting a file in place syncs it and its folder to
/// disk (so that a crash never leaves a model file cut short where a whole
/// one was), which waits for the disk: the next label's surface is made
/// meanwhile.
class ModelFilePlacer
{
public:
  ModelFilePlacer() = default;
  ModelFilePlacer(const ModelFilePlacer&) = delete;
  ModelFilePlacer& operator=(const ModelFilePlacer&) = delete;
  ~ModelFilePlacer() { this->Finish(); }

  /// Queues a completely written file.
  void Add(std::unique_ptr<tarnel_cli::OutputFile> file)
  {
    std::lock_guard<std::mutex> lock(this->Mutex);
    this->Queue.push_back(std::move(file));
    this->Errors.emplace_back();
    if (!this->Worker.joinable())
    {
      this->Worker = std::thread(&ModelFilePlacer::Work, this);
    }
    this->Queued.notify_one();
  }

  /// Waits until every queued file is in place or has failed; then, per
  /// file in the order they were queued, why it could not be put in place
  /// (empty when it was).
  const std::vector<std::string>& Finish()
  {
    {
      std::lock_guard<std::mutex> lock(this->Mutex);
      this->Finishing = true;
      this->Queued.notify_one();
    }
    if (this->Worker.joinable())
    {
      this->Worker.join();
    }
    return this->Errors;
  }

private:
  void Work()
  {
    std::unique_lock<std::mutex> lock(this->Mutex);
    for (;;)
    {
      this->Queued.wait(lock, [&] { return !this->Queue.empty() || this->Finishing; });
      if (this->Queue.empty())
      {
        return;
      }
      const std::size_t index = this->Errors.size() - this->Queue.size();
      std::unique_ptr<tarnel_cli::OutputFile> file = std::move(this->Queue.front());
      this->Queue.pop_front();
      lock.unlock();
      std::string error;
      try
      {
        file->Commit();
      }
      catch (itk::ExceptionObject& exception)
      {
        error = exception.GetDescription();
      }
      catch (std::exception& exception)
      {
        error = exception.what();
      }
      // Removes what is left of the written file's temporary folder.
      file.reset();
      lock.lock();
      this->Errors[index] = error;
    }
  }

  std::mutex Mutex;
  std::condition_variable Queued;
  std::deque<std::unique_ptr<tarnel_cli::OutputFile>> Queue;
  std::vector<std::string> Errors;
  bool Finishing = false;
  std::thread Worker;
};

/// A model whose file has been written: it is listed in the scene once the
/// file is in place.
struct WrittenModel
{
  int Label = 0;
  std::string LabelName;
  std::string ColorName;
  std::string Path;
};

/// What one run shares between its steps and the work done per label.
struct RunState
{
  // Parameters.
  std::string Name;
  bool SkipUnNamed = false;
  bool JointSmoothing = false;
  std::string FilterType;
  double Decimate = 0.25;
  bool SplitNormals = false;
  bool PointNormals = false;
  bool Pad = false;
  bool SaveIntermediateModels = false;
  bool Debug = false;
  ModuleProcessInformation* ProcessInformation = nullptr;

  std::string OutputDirectory;
  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkKSDLModelHierarchyNode* OutputHierarchy = nullptr;
  bool useTemplate = false;
  vtkSmartPointer<vtkKSDLColorTableNode> ColorNode;

  vtkSmartPointer<vtkImageData> Image;
  /// The image the surfaces are made of: padded when asked.
  vtkSmartPointer<vtkAlgorithmOutput> SurfaceImagePort;
  /// Its whole extent.
  int SurfaceExtent[6] = { 0, -1, 0, -1, 0, -1 };
  /// Every whole-numbered voxel value of the image: its voxels and box.
  std::unordered_map<int, LabelVoxels> Census;
  bool CensusTaken = false;
  vtkSmartPointer<vtkImageAccumulate> Histogram;
  int HistogramLastBin = -1;
  vtkSmartPointer<vtkDiscreteFlyingEdges3D> MultiLabelSurface;
  vtkSmartPointer<vtkWindowedSincPolyDataFilter> JointSmoother;

  bool makeMultiple = false;
  float NumFilterSteps = 1.0f;
  float currentFilterOffset = 0.0f;
  std::vector<int> Made;
  std::vector<int> Skipped;
  vtkSmartPointer<vtkTransform> transformIJKtoLPS;
  int SmoothIterations = 10;
  bool SincWarningPrinted = false;
  /// Models whose file could not be written: they are left out of the scene.
  int FailedWrites = 0;
  /// The first of them, with its reason.
  std::string FirstFailedWrite;
  void NoteFailedWrite(const std::string& path, const std::string& reason)
  {
    if (this->FailedWrites++ == 0)
    {
      this->FirstFailedWrite = path + (reason.empty() ? std::string() : ": " + reason);
    }
  }
  /// The models written, in their order, and what puts their files in place.
  std::vector<WrittenModel> Written;
  ModelFilePlacer Placer;

  /// Whoever started the run asked it to stop (the panel's Cancel). The
  /// flag is read between the steps of the run, so that a run of many
  /// labels stops within one step of the request.
  bool Aborted() const
  {
    return this->ProcessInformation && static_cast<const volatile unsigned char&>(this->ProcessInformation->Abort) != 0;
  }

  /// A watcher of the next progress step.
  std::unique_ptr<vtkPluginFilterWatcher> Watch(vtkAlgorithm* filter, const std::string& comment)
  {
    const double fraction = 1.0f / this->NumFilterSteps;
    const double start = this->currentFilterOffset / this->NumFilterSteps;
    this->currentFilterOffset += 1.0f;
    std::unique_ptr<vtkPluginFilterWatcher> watcher(
      new vtkPluginFilterWatcher(filter, comment.c_str(), this->ProcessInformation, fraction, start));
    if (this->Debug)
    {
      watcher->SetQuiet(true);
    }
    return watcher;
  }

  /// Where a model file of the given name goes.
  std::string ModelPath(const std::string& fileName) const
  {
    return this->OutputDirectory.empty() ? fileName : this->OutputDirectory + "/" + fileName;
  }

  /// The voxels of a label: its histogram bin, or the voxels equal to it
  /// for a label outside the bins.
  double VoxelCount(int label)
  {
    if (this->Histogram && label >= 0 && label <= this->HistogramLastBin)
    {
      vtkImageData* bins = this->Histogram->GetOutput();
      return bins->GetScalarComponentAsDouble(label, 0, 0, 0);
    }
    const LabelVoxels* voxels = this->VoxelsOf(label);
    return voxels ? static_cast<double>(voxels->Count) : 0.0;
  }

  /// The voxels equal to a label, or null when there are none.
  const LabelVoxels* VoxelsOf(int label)
  {
    if (!this->CensusTaken)
    {
      this->Census = TakeCensus(this->Image);
      this->CensusTaken = true;
    }
    const auto found = this->Census.find(label);
    return found == this->Census.end() ? nullptr : &found->second;
  }
};

/// Writes a surface as a binary legacy VTK file with the model header into
/// a file that replaces the target once committed. Null when it was not
/// written.
std::unique_ptr<tarnel_cli::OutputFile> WriteModelFile(RunState& run, vtkAlgorithm* source, const std::string& path,
  const std::string& comment, int fileVersion = 0, std::string* reason = nullptr)
{
  vtkNew<vtkPolyDataWriter> writer;
  writer->SetInputConnection(source->GetOutputPort());
  writer->SetHeader(ModelFileHeader);
  writer->SetFileTypeToBinary();
  if (fileVersion)
  {
    writer->SetFileVersion(fileVersion);
  }
  std::unique_ptr<vtkPluginFilterWatcher> watcher = run.Watch(writer, comment);
  std::unique_ptr<tarnel_cli::OutputFile> output;
  try
  {
    output.reset(new tarnel_cli::OutputFile(path));
    writer->SetFileName(output->GetWritePath().c_str());
    if (writer->Write() != 1 || writer->GetErrorCode() != 0)
    {
      // The writer removes what it wrote when the disk is full, so its own
      // error code tells that; else the system is asked while the partial
      // file is still there.
      if (reason)
      {
        *reason = writer->GetErrorCode() == vtkErrorCode::OutOfDiskSpaceError
                    ? std::string(std::strerror(ENOSPC))
                    : tarnel::WriteFailureReason(output->GetWritePath());
      }
      output.reset();
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    if (reason)
    {
      *reason = exception.GetDescription();
    }
    output.reset();
  }
  writer->SetInputConnection(nullptr);
  return output;
}

/// Writes a surface and puts the file in place; the target is replaced only
/// by a complete file. False when it was not written.
bool WriteModel(RunState& run, vtkAlgorithm* source, const std::string& path, const std::string& comment,
  int fileVersion = 0)
{
  std::unique_ptr<tarnel_cli::OutputFile> output = WriteModelFile(run, source, path, comment, fileVersion);
  if (!output)
  {
    return false;
  }
  try
  {
    output->Commit();
  }
  catch (itk::ExceptionObject&)
  {
    return false;
  }
  return true;
}

void WriteIntermediate(RunState& run, vtkAlgorithm* source, const std::string& fileName, const std::string& comment,
  int fileVersion = 0)
{
  const std::string path = run.ModelPath(fileName);
  if (run.Debug)
  {
    std::cout << "Writing intermediate file " << path << std::endl;
  }
  if (!WriteModel(run, source, path, comment, fileVersion))
  {
    std::cerr << "ERROR: Failed to write intermediate file " << path << std::endl;
  }
}

void MoveToSkipped(RunState& run, int label)
{
  run.Made.erase(std::remove(run.Made.begin(), run.Made.end(), label), run.Made.end());
  run.Skipped.push_back(label);
}

/// The filters of one label, replaced for every label. The watchers are
/// declared last so that they go before the filters they observe.
struct LabelFilters
{
  vtkSmartPointer<vtkImageClip> Region;
  vtkSmartPointer<vtkImageThreshold> Threshold;
  vtkSmartPointer<vtkImageToStructuredPoints> ToStructuredPoints;
  vtkSmartPointer<vtkImageChangeInformation> Frame;
  int RegionExtent[6] = { 0, -1, 0, -1, 0, -1 };
  vtkSmartPointer<vtkFlyingEdges3D> Cubes;
  vtkSmartPointer<vtkThreshold> CellThreshold;
  vtkSmartPointer<vtkGeometryFilter> Geometry;
  vtkSmartPointer<vtkDecimatePro> Decimator;
  vtkSmartPointer<vtkReverseSense> Reverser;
  vtkSmartPointer<vtkPolyDataAlgorithm> Smoother;
  vtkSmartPointer<vtkTransformPolyDataFilter> Transformer;
  vtkSmartPointer<vtkPolyDataNormals> Normals;
  vtkSmartPointer<vtkStripper> Stripper;
  std::vector<std::unique_ptr<vtkPluginFilterWatcher>> Watchers;
};

/// How a step of one label's model ended.
enum class Step
{
  Continue, ///< go on with the next step
  Done,     ///< this label is finished (made or skipped)
  Fail      ///< the run ends with failure
};

/// The model's name, from the colour table when there is one; Done when
/// the label is skipped (no voxels, or no name and unnamed labels skipped).
Step NameModel(RunState& run, int label, std::string& labelName, std::string& colorName)
{
  const std::string labelText = std::to_string(label);
  if (run.makeMultiple)
  {
    const double count = run.VoxelCount(label);
    if (run.Debug && count > 0)
    {
      std::cout << "Label    " << label << " has " << count << " voxels." << std::endl;
    }
    if (count == 0)
    {
      run.Skipped.push_back(label);
      return Step::Done;
    }
    run.Made.push_back(label);
  }

  colorName.clear();
  if (run.ColorNode)
  {
    colorName = run.ColorNode->GetColorNameAsFileName(label, "_");
  }
  labelName = run.Name;
  if (run.makeMultiple)
  {
    if (run.ColorNode && colorName.empty())
    {
      if (run.SkipUnNamed)
      {
        if (run.Debug)
        {
          std::cout << "Null color name for " << label << std::endl;
        }
        MoveToSkipped(run, label);
        return Step::Done;
      }
      labelName = run.Name + "_" + labelText;
    }
    else if (run.ColorNode)
    {
      if (run.SkipUnNamed && (colorName == "invalid" || colorName == "(none)"))
      {
        if (run.Debug)
        {
          std::cout << "Invalid color name for " << labelText << " = " << colorName << ", skipping.\n" << std::endl;
        }
        MoveToSkipped(run, label);
        return Step::Done;
      }
      labelName = run.Name + "_" + labelText + "_" + colorName;
      if (run.Debug)
      {
        std::cout << "Got color name, set label name = " << labelName << " (color name w/o spaces = " << colorName
                  << ")" << std::endl;
      }
    }
    else
    {
      if (run.SkipUnNamed)
      {
        MoveToSkipped(run, label);
        return Step::Done;
      }
      labelName = run.Name + "_" + labelText;
    }
  }

  return Step::Continue;
}

/// The part of the surface image that holds a label's voxels and the voxel
/// around them (so that the contour closes where it did on the whole image),
/// or all of it when the label has no voxels of its own there. Contouring
/// that part gives the surface of the whole image, at a fraction of the
/// thresholding and copying.
vtkAlgorithm* LabelRegion(RunState& run, int label, LabelFilters& f)
{
  f.Region = vtkSmartPointer<vtkImageClip>::New();
  f.Region->SetInputConnection(run.SurfaceImagePort);
  f.Region->ClipDataOff();
  int extent[6];
  std::copy(run.SurfaceExtent, run.SurfaceExtent + 6, extent);
  const LabelVoxels* voxels = run.Image->GetNumberOfScalarComponents() == 1 ? run.VoxelsOf(label) : nullptr;
  if (voxels)
  {
    // A padded image holds voxel i at index i + 1.
    const int shift = run.Pad ? 1 : 0;
    for (int axis = 0; axis < 3; ++axis)
    {
      extent[2 * axis] = std::max(extent[2 * axis], voxels->Extent[2 * axis] + shift - 1);
      extent[2 * axis + 1] = std::min(extent[2 * axis + 1], voxels->Extent[2 * axis + 1] + shift + 1);
    }
  }
  f.Region->SetOutputWholeExtent(extent);
  std::copy(extent, extent + 6, f.RegionExtent);
  return f.Region;
}

/// The label's surface: its cells of the jointly smoothed surface, or the
/// contour of its voxels.
Step MakeSurface(RunState& run, int label, const std::string& labelName, LabelFilters& f, vtkAlgorithm*& surface)
{
  if (run.JointSmoothing)
  {
    if (!run.JointSmoother)
    {
      std::cerr << "\nERROR smoothing filter is null for joint smoothing!" << std::endl;
      return Step::Fail;
    }
    f.CellThreshold = vtkSmartPointer<vtkThreshold>::New();
    f.CellThreshold->SetInputConnection(run.JointSmoother->GetOutputPort());
    f.CellThreshold->SetLowerThreshold(label);
    f.CellThreshold->SetUpperThreshold(label);
    f.CellThreshold->SetThresholdFunction(vtkThreshold::THRESHOLD_BETWEEN);
    f.CellThreshold->ReleaseDataFlagOn();
    f.Watchers.push_back(run.Watch(f.CellThreshold, "Threshold " + labelName));
    f.Geometry = vtkSmartPointer<vtkGeometryFilter>::New();
    f.Geometry->SetInputConnection(f.CellThreshold->GetOutputPort());
    f.Geometry->ReleaseDataFlagOn();
    std::cout << "Skipping marching cubes..." << std::endl;
    surface = f.Geometry;
    return Step::Continue;
  }
  else
  {
    // The label becomes 200 in an 8-bit image (whatever the input's voxel
    // type, so that 200 is representable) and is contoured at 100.5.
    f.Threshold = vtkSmartPointer<vtkImageThreshold>::New();
    f.Threshold->SetInputConnection(LabelRegion(run, label, f)->GetOutputPort());
    f.Threshold->SetReplaceIn(1);
    f.Threshold->SetReplaceOut(1);
    f.Threshold->SetInValue(200);
    f.Threshold->SetOutValue(0);
    f.Threshold->ThresholdBetween(label, label);
    f.Threshold->SetOutputScalarTypeToUnsignedChar();
    f.Threshold->ReleaseDataFlagOn();
    f.Watchers.push_back(run.Watch(f.Threshold, "Threshold " + labelName));
    f.ToStructuredPoints = vtkSmartPointer<vtkImageToStructuredPoints>::New();
    f.ToStructuredPoints->SetInputConnection(f.Threshold->GetOutputPort());
    f.ToStructuredPoints->ReleaseDataFlagOn();
    try
    {
      f.ToStructuredPoints->Update();
    }
    catch (...)
    {
      std::cerr << "ERROR while updating image to structured points for label " << label << std::endl;
      return Step::Fail;
    }

    // The contour is computed relative to the image's origin in single
    // precision: a part of the image keeps the whole image's origin and
    // indices, so that its points are those of the whole image's contour.
    f.Frame = vtkSmartPointer<vtkImageChangeInformation>::New();
    f.Frame->SetInputConnection(f.ToStructuredPoints->GetOutputPort());
    f.Frame->SetOutputOrigin(run.Pad ? -1.0 : 0.0, run.Pad ? -1.0 : 0.0, run.Pad ? -1.0 : 0.0);
    f.Frame->SetOutputExtentStart(f.RegionExtent[0], f.RegionExtent[2], f.RegionExtent[4]);

    f.Cubes = vtkSmartPointer<vtkFlyingEdges3D>::New();
    f.Cubes->SetInputConnection(f.Frame->GetOutputPort());
    f.Cubes->SetValue(0, 100.5);
    f.Cubes->ComputeScalarsOff();
    f.Cubes->ComputeGradientsOff();
    f.Cubes->ComputeNormalsOff();
    f.Cubes->ReleaseDataFlagOn();
    f.Watchers.push_back(run.Watch(f.Cubes, "Marching Cubes " + labelName));
    try
    {
      f.Cubes->Update();
    }
    catch (...)
    {
      std::cerr << "ERROR while running marching cubes, for label " << label << std::endl;
      return Step::Fail;
    }
    vtkPolyData* cubesOutput = f.Cubes->GetOutput();
    if (run.Debug)
    {
      std::cout << "\nNumber of polygons = " << cubesOutput->GetNumberOfPolys() << std::endl;
    }
    if (!cubesOutput->GetPolys() || cubesOutput->GetNumberOfPolys() == 0)
    {
      std::cout << "Cannot create a model from label " << label
                << "\nNo polygons can be created,\nthere may be no voxels with this label in the volume." << std::endl;
      if (run.Debug)
      {
        std::cout << "Setting image threshold input to null" << std::endl;
      }
      f.Watchers.clear();
      f.Threshold->SetInputConnection(nullptr);
      f.ToStructuredPoints->SetInputConnection(nullptr);
      f.Frame->SetInputConnection(nullptr);
      f.Cubes->SetInputConnection(nullptr);
      std::cout << "...continuing" << std::endl;
      return Step::Done;
    }
    if (run.SaveIntermediateModels)
    {
      WriteIntermediate(run, f.Cubes, labelName + "-MarchingCubes.vtk",
        "Writing intermediate model after marching cubes " + labelName, 42);
    }
    surface = f.Cubes;
  }
  return Step::Continue;
}

/// Decimation, and the reversal of the surface in a mirroring frame.
Step DecimateSurface(RunState& run, int label, const std::string& labelName, LabelFilters& f, vtkAlgorithm* surface,
  vtkAlgorithm*& beforeSmoothing)
{
  f.Decimator = vtkSmartPointer<vtkDecimatePro>::New();
  f.Decimator->SetInputConnection(surface->GetOutputPort());
  f.Decimator->SetFeatureAngle(60);
  f.Decimator->SplittingOff();
  f.Decimator->PreserveTopologyOn();
  f.Decimator->SetMaximumError(1);
  f.Decimator->SetTargetReduction(run.Decimate);
  f.Decimator->ReleaseDataFlagOff();
  f.Watchers.push_back(run.Watch(f.Decimator, "Decimate " + labelName));
  try
  {
    f.Decimator->Update();
  }
  catch (...)
  {
    std::cerr << "ERROR decimating model " << label << std::endl;
    return Step::Fail;
  }
  if (run.Debug)
  {
    std::cout << "After decimation, number of polygons = " << f.Decimator->GetOutput()->GetNumberOfPolys() << std::endl;
  }
  if (run.SaveIntermediateModels)
  {
    WriteIntermediate(run, f.Decimator, labelName + "-Decimated.vtk",
      "Writing intermediate model after decimation " + labelName);
  }

  // A mirroring voxel frame turns the surface inside out: reverse it.
  run.transformIJKtoLPS->Update();
  const double determinant = run.transformIJKtoLPS->GetMatrix()->Determinant();
  beforeSmoothing = f.Decimator;
  if (determinant < 0)
  {
    if (run.Debug)
    {
      std::cout << "Determinant " << determinant << " is less than zero, reversing..." << std::endl;
    }
    f.Reverser = vtkSmartPointer<vtkReverseSense>::New();
    f.Reverser->SetInputConnection(f.Decimator->GetOutputPort());
    f.Reverser->ReverseNormalsOn();
    f.Reverser->ReleaseDataFlagOn();
    f.Watchers.push_back(run.Watch(f.Reverser, "Reverse " + labelName));
    beforeSmoothing = f.Reverser;
  }
  return Step::Continue;
}

/// Smoothing of one label's surface (the joint smoothing has smoothed it).
Step SmoothSurface(RunState& run, int label, const std::string& labelName, LabelFilters& f,
  vtkAlgorithm* beforeSmoothing, vtkAlgorithm*& beforeTransform)
{
  beforeTransform = beforeSmoothing;
  if (!run.JointSmoothing)
  {
    const bool sinc = run.FilterType == "Sinc";
    if (sinc)
    {
      if (run.SmoothIterations == 1)
      {
        run.SmoothIterations = 2;
        if (!run.SincWarningPrinted)
        {
          std::cerr << "Warning: Smoothing iterations of 1 not allowed for Sinc filter, using 2" << std::endl;
          run.SincWarningPrinted = true;
        }
      }
      vtkSmartPointer<vtkWindowedSincPolyDataFilter> smoother = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
      smoother->SetPassBand(0.1);
      smoother->SetNumberOfIterations(run.SmoothIterations);
      smoother->FeatureEdgeSmoothingOff();
      smoother->BoundarySmoothingOff();
      f.Smoother = smoother;
    }
    else
    {
      vtkSmartPointer<vtkSmoothPolyDataFilter> smoother = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
      smoother->SetRelaxationFactor(0.33);
      smoother->SetFeatureAngle(60);
      smoother->SetConvergence(0);
      smoother->SetNumberOfIterations(run.SmoothIterations);
      smoother->FeatureEdgeSmoothingOff();
      smoother->BoundarySmoothingOff();
      f.Smoother = smoother;
    }
    f.Smoother->SetInputConnection(beforeSmoothing->GetOutputPort());
    f.Smoother->ReleaseDataFlagOn();
    f.Watchers.push_back(run.Watch(f.Smoother, "Smooth " + labelName));
    try
    {
      f.Smoother->Update();
    }
    catch (...)
    {
      std::cerr << (sinc ? "ERROR updating Sinc smoother for model " : "ERROR updating Poly smoother for model ")
                << label << std::endl;
      return Step::Fail;
    }
    if (run.SaveIntermediateModels)
    {
      WriteIntermediate(run, f.Smoother, labelName + "-Smoothed.vtk",
        "Writing intermediate model after smoothing " + labelName);
    }
    beforeTransform = f.Smoother;
  }
  return Step::Continue;
}

/// LPS coordinates, normals and triangle strips.
Step FinishSurface(RunState& run, int label, const std::string& labelName, LabelFilters& f,
  vtkAlgorithm* beforeTransform)
{
  f.Transformer = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  f.Transformer->SetInputConnection(beforeTransform->GetOutputPort());
  f.Transformer->SetTransform(run.transformIJKtoLPS);
  f.Transformer->ReleaseDataFlagOn();
  f.Watchers.push_back(run.Watch(f.Transformer, "Transform " + labelName));

  f.Normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  f.Normals->SetInputConnection(f.Transformer->GetOutputPort());
  f.Normals->SetComputePointNormals(run.PointNormals ? 1 : 0);
  f.Normals->SetFeatureAngle(60);
  f.Normals->SetSplitting(run.SplitNormals ? 1 : 0);
  f.Normals->ReleaseDataFlagOn();
  f.Watchers.push_back(run.Watch(f.Normals, "Normals " + labelName));

  f.Stripper = vtkSmartPointer<vtkStripper>::New();
  f.Stripper->SetInputConnection(f.Normals->GetOutputPort());
  f.Stripper->ReleaseDataFlagOff();
  f.Watchers.push_back(run.Watch(f.Stripper, "Strip " + labelName));
  try
  {
    f.Stripper->Update();
  }
  catch (...)
  {
    std::cerr << "ERROR updating stripper for model " << label << std::endl;
    return Step::Fail;
  }

  return Step::Continue;
}

/// Writes the model file; the model is listed in the scene once its file
/// is in place (ListWrittenModels).
void WriteModelOfLabel(RunState& run, int label, const std::string& labelName, const std::string& colorName,
  LabelFilters& f)
{
  const std::string path = run.ModelPath(labelName + ".vtk");
  if (run.OutputDirectory.empty())
  {
    std::cout << "WARNING: output directory is an empty string..." << std::endl;
  }
  if (run.Debug)
  {
    std::cout << "Writing model "
              << " " << labelName << " to file " << path << std::endl;
  }
  std::string reason;
  std::unique_ptr<tarnel_cli::OutputFile> output =
    WriteModelFile(run, f.Stripper, path, "Write " + labelName, 0, &reason);
  if (!output)
  {
    // A scene entry would name a file that holds no such model.
    std::cerr << "ERROR: Failed to write model file " << path << (reason.empty() ? "" : ": " + reason) << std::endl;
    run.NoteFailedWrite(path, reason);
    return;
  }
  run.Placer.Add(std::move(output));
  run.Written.push_back({ label, labelName, colorName, path });
}

/// Lists a model in the scene, under the template's node of its colour or a
/// new hierarchy node.
void ListModel(RunState& run, const WrittenModel& written)
{
  const int label = written.Label;
  const std::string& labelName = written.LabelName;
  const std::string& colorName = written.ColorName;
  const std::string& path = written.Path;
  const std::string labelText = std::to_string(label);
  if (run.Debug)
  {
    std::cout << "Adding model " << labelName << " to the output scene, with filename " << path << std::endl;
  }
  vtkNew<vtkKSDLModelNode> model;
  model->SetName(labelName.c_str());
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(vtksys::SystemTools::CollapseFullPath(path).c_str());
  if (!run.Scene->AddNode(storage))
  {
    std::cerr << "ERROR: unable to add the storage node to the model scene" << std::endl;
  }
  vtkNew<vtkKSDLModelDisplayNode> display;
  display->SetColor(0.5, 0.5, 0.5);
  if (run.ColorNode)
  {
    vtkLookupTable* table = run.ColorNode->GetLookupTable();
    if (table && label >= 0 && label < table->GetNumberOfTableValues())
    {
      double rgba[4];
      table->GetTableValue(label, rgba);
      if (run.Debug)
      {
        std::cout << "Got color: " << rgba[0] << " " << rgba[1] << " " << rgba[2] << " " << rgba[3] << std::endl;
      }
      display->SetColor(rgba[0], rgba[1], rgba[2]);
    }
    else
    {
      std::cerr << "Couldn't get look up table value for " << label << ", display node color is not set (grey)"
                << std::endl;
    }
  }
  display->SetVisibility(1);
  run.Scene->AddNode(display);
  if (run.Debug)
  {
    std::cout << "Added display node: id = " << (display->GetID() ? display->GetID() : "(null)") << std::endl;
    std::cout << "Setting model's storage node: id = " << (storage->GetID() ? storage->GetID() : "(null)") << std::endl;
  }
  model->SetAndObserveStorageNodeID(storage->GetID());
  model->SetAndObserveDisplayNodeID(display->GetID());
  run.Scene->AddNode(model);

  std::string hierarchyName = colorName;
  if (!run.ColorNode)
  {
    hierarchyName = labelText;
    if (run.Debug)
    {
      std::cout << "No color node, guessing at color name being same as label number " << label << std::endl;
    }
  }
  vtkKSDLNode* templateNode =
    run.useTemplate && !hierarchyName.empty() ? run.Scene->GetFirstNodeByName(hierarchyName.c_str()) : nullptr;
  if (templateNode && std::string(templateNode->GetClassName()) == "vtkKSDLModelHierarchyNode")
  {
    vtkKSDLModelHierarchyNode* colorHierarchy = vtkKSDLModelHierarchyNode::SafeDownCast(templateNode);
    colorHierarchy->SetAssociatedNodeID(model->GetID());
    colorHierarchy->SetHideFromEditors(1);
    if (run.Debug)
    {
      std::cout << "Found a color hierarchy node with name " << hierarchyName
                << ", set it's associated node to this model id: " << model->GetID() << std::endl;
    }
  }
  else
  {
    vtkNew<vtkKSDLModelHierarchyNode> hierarchy;
    hierarchy->SetHideFromEditors(1);
    run.Scene->AddNode(hierarchy);
    hierarchy->SetParentNodeID(run.OutputHierarchy->GetID());
    hierarchy->SetAssociatedNodeID(model->GetID());
  }
  if (run.Debug)
  {
    std::cout << "...done adding model to output scene" << std::endl;
  }
}

/// Lists the written models whose files are in place, in the order they
/// were made; a model whose file could not be put in place is left out.
void ListWrittenModels(RunState& run)
{
  const std::vector<std::string>& errors = run.Placer.Finish();
  for (std::size_t i = 0; i < run.Written.size(); ++i)
  {
    if (!errors[i].empty())
    {
      std::cerr << "ERROR: Failed to write model file " << run.Written[i].Path << "\n" << errors[i] << std::endl;
      run.NoteFailedWrite(run.Written[i].Path, errors[i]);
      continue;
    }
    ListModel(run, run.Written[i]);
  }
  run.Written.clear();
}

/// Makes, writes and lists the model of one label. Returns false when the
/// run must end with failure.
bool MakeModel(RunState& run, int label)
{
  std::string labelName;
  std::string colorName;
  Step step = NameModel(run, label, labelName, colorName);
  LabelFilters f;
  vtkAlgorithm* surface = nullptr;
  vtkAlgorithm* beforeSmoothing = nullptr;
  vtkAlgorithm* beforeTransform = nullptr;
  // A cancelled run stops before the next step of the label.
  auto goOn = [&run, &step]() {
    if (step == Step::Continue && run.Aborted())
    {
      step = Step::Fail;
    }
    return step == Step::Continue;
  };
  if (goOn())
  {
    step = MakeSurface(run, label, labelName, f, surface);
  }
  if (goOn())
  {
    step = DecimateSurface(run, label, labelName, f, surface, beforeSmoothing);
  }
  if (goOn())
  {
    step = SmoothSurface(run, label, labelName, f, beforeSmoothing, beforeTransform);
  }
  if (goOn())
  {
    step = FinishSurface(run, label, labelName, f, beforeTransform);
  }
  if (goOn())
  {
    WriteModelOfLabel(run, label, labelName, colorName, f);
  }
  return step != Step::Fail;
}

/// Prints a list of labels after its title, when it is not empty.
void PrintLabels(const char* title, const std::vector<int>& labels)
{
  if (labels.empty())
  {
    return;
  }
  std::cout << title;
  for (int label : labels)
  {
    std::cout << " " << label;
  }
  std::cout << std::endl;
}

/// The steps planned for a number of models (see the progress plan).
float FilterSteps(float perModel, float fixed, float models, bool saveIntermediate, bool joint)
{
  float steps = perModel * models + fixed;
  if (saveIntermediate)
  {
    steps += joint ? models : 3.0f * models;
  }
  return steps;
}

/// The tool's parameters, as parsed.
struct Options
{
  std::string InputVolume;
  std::string ColorTable;
  std::vector<std::string> ModelSceneFile;
  std::string Name;
  bool GenerateAll = false;
  std::vector<int> Labels;
  int StartLabel = -1;
  int EndLabel = -1;
  bool SkipUnNamed = false;
  bool JointSmoothing = false;
  int Smooth = 10;
  std::string FilterType;
  double Decimate = 0.25;
  bool SplitNormals = false;
  bool PointNormals = false;
  bool Pad = false;
  std::string ModelHierarchyFile;
  bool SaveIntermediateModels = false;
  bool Debug = false;
  ModuleProcessInformation* ProcessInformation = nullptr;
};

void PrintParameters(const Options& o)
{
  std::cout << "The input volume is: " << o.InputVolume << std::endl;
  std::cout << "The labels are: " << std::endl;
  for (std::size_t i = 0; i < o.Labels.size(); ++i)
  {
    std::cout << "\tList element " << i << " = " << o.Labels[i] << std::endl;
  }
  std::cout << "The starting label is: " << o.StartLabel << std::endl;
  std::cout << "The ending label is: " << o.EndLabel << std::endl;
  std::cout << "The model name is: " << o.Name << std::endl;
  std::cout << "Do joint smoothing flag is: " << o.JointSmoothing << std::endl;
  std::cout << "Generate all flag is: " << o.GenerateAll << std::endl;
  std::cout << "Number of smoothing iterations: " << o.Smooth << std::endl;
  std::cout << "Number of decimate iterations: " << o.Decimate << std::endl;
  std::cout << "Split normals? " << o.SplitNormals << std::endl;
  std::cout << "Calculate point normals? " << o.PointNormals << std::endl;
  std::cout << "Pad? " << o.Pad << std::endl;
  std::cout << "Filter type: " << o.FilterType << std::endl;
  std::cout << "Input color hierarchy scene file: " << (o.ModelHierarchyFile.empty() ? "None" : o.ModelHierarchyFile)
            << std::endl;
  std::cout << "Output model scene file: " << (o.ModelSceneFile.empty() ? std::string("None") : o.ModelSceneFile[0])
            << std::endl;
  std::cout << "Color table file : " << o.ColorTable << std::endl;
  std::cout << "Save intermediate models: " << o.SaveIntermediateModels << std::endl;
  std::cout << "Debug: " << o.Debug << std::endl;
  std::cout << "\nStarting..." << std::endl;
}

/// The scene file name and the ID of the hierarchy node given after '#'.
/// False when there is no file to store the models in.
bool SceneFileName(const Options& o, std::string& sceneFileName, std::string& hierarchyID)
{
  if (o.ModelSceneFile.empty())
  {
    std::string stem = vtksys::SystemTools::GetFilenameName(o.InputVolume);
    stem = stem.substr(0, stem.find('.'));
    sceneFileName = stem + ".ksdl";
    std::cerr << "********\nERROR: no model scene defined! Using " << sceneFileName << std::endl;
    std::cerr << "WARNING: If you started Model Maker from the Tarnel3 GUI, the models will NOT be loaded "
                 "automatically.\nYou must use File->Import Scene "
              << sceneFileName << " to see your models (don't use Load or it will close your current scene).\n*****"
              << std::endl;
  }
  else
  {
    const std::string& value = o.ModelSceneFile[0];
    const std::string::size_type hash = value.rfind('#');
    if (hash == std::string::npos)
    {
      sceneFileName = value;
    }
    else
    {
      sceneFileName = value.substr(0, hash);
      hierarchyID = value.substr(hash + 1);
    }
    if (o.Debug)
    {
      std::cout << "Models file: " << sceneFileName << std::endl;
      std::cout << "Model Hierarchy ID: " << hierarchyID << std::endl;
    }
  }
  if (sceneFileName.empty())
  {
    std::cout << "No file to store models!" << std::endl;
    return false;
  }
  return true;
}

/// The output scene (the existing file imported) and its hierarchy node.
bool OpenOutputScene(RunState& run, const std::string& sceneFileName, const std::string& hierarchyID,
  const std::string& rootDirectory)
{
  run.Scene = vtkSmartPointer<vtkKSDLScene>::New();
  run.Scene->SetURL(sceneFileName.c_str());
  run.Scene->SetRootDirectory(rootDirectory.c_str());
  if (vtksys::SystemTools::FileExists(sceneFileName, true))
  {
    if (!run.Scene->Import(nullptr))
    {
      std::cerr << "ERROR: cannot read model scene file " << sceneFileName << std::endl;
      return false;
    }
    run.Scene->SetURL(sceneFileName.c_str());
    run.Scene->SetRootDirectory(rootDirectory.c_str());
    if (run.Debug)
    {
      std::cout << "Imported model scene file " << sceneFileName << std::endl;
    }
  }
  else
  {
    std::cerr << "Model scene file doesn't exist yet: " << sceneFileName << std::endl;
  }
  vtkKSDLNode* found = run.Scene->GetNodeByID(hierarchyID.c_str());
  if (found)
  {
    run.OutputHierarchy = vtkKSDLModelHierarchyNode::SafeDownCast(found);
    if (!run.OutputHierarchy)
    {
      std::cerr << "ERROR: the node at ID \"" << hierarchyID << "\" is not a model hierarchy node" << std::endl;
      return false;
    }
    if (run.Debug)
    {
      std::cout << "Got model hierarchy node " << run.OutputHierarchy->GetID() << std::endl;
    }
  }
  else
  {
    std::cerr << "Error: no model hierarchy node at ID \"" << hierarchyID << "\", creating one" << std::endl;
    vtkNew<vtkKSDLModelHierarchyNode> hierarchy;
    hierarchy->SetHideFromEditors(0);
    run.Scene->AddNode(hierarchy);
    run.OutputHierarchy = vtkKSDLModelHierarchyNode::SafeDownCast(run.Scene->GetNodeByID(hierarchy->GetID()));
  }
  if (!run.OutputHierarchy)
  {
    std::cerr << "ERROR: cannot add a model hierarchy node to the model scene" << std::endl;
    return false;
  }
  return true;
}

/// Imports the template colour hierarchy under the output hierarchy. False
/// when its file cannot be read; topNode is its top node (or null).
bool ImportTemplateHierarchy(RunState& run, const std::string& hierarchyFile, const std::string& sceneFileName,
  const std::string& rootDirectory, vtkKSDLModelHierarchyNode*& topNode)
{
  topNode = nullptr;
  if (hierarchyFile.empty())
  {
    return true;
  }
  if (vtksys::SystemTools::FileExists(hierarchyFile, true))
  {
    run.Scene->SetURL(hierarchyFile.c_str());
    const int imported = run.Scene->Import(nullptr);
    run.Scene->SetURL(sceneFileName.c_str());
    run.Scene->SetRootDirectory(rootDirectory.c_str());
    if (!imported)
    {
      std::cerr << "ERROR: cannot read model hierarchy scene file " << hierarchyFile << std::endl;
      return false;
    }
    if (run.Debug)
    {
      std::cout << "Imported model hierarchy scene file " << hierarchyFile << std::endl;
    }
  }
  else
  {
    std::cerr << "Model hierarchy scene file doesn't exist, using a flat hieararchy" << std::endl;
  }
  topNode = vtkKSDLModelHierarchyNode::SafeDownCast(run.Scene->GetNthNodeByClass(1, "vtkKSDLModelHierarchyNode"));
  if (!topNode)
  {
    std::cerr << "Model hierarchy scene file failed to import a model hierarchy node" << std::endl;
    return true;
  }
  if (run.Debug)
  {
    std::cout << "Loaded a color based model hierarchy scene with top level node = " << topNode->GetName()
              << ", id = " << topNode->GetID() << std::endl;
  }
  topNode->SetParentNodeID(run.OutputHierarchy->GetID());
  const std::vector<vtkKSDLHierarchyNode*> children = run.OutputHierarchy->GetChildrenNodes();
  for (std::size_t i = 0; i < children.size(); ++i)
  {
    if (std::string(children[i]->GetID()) != topNode->GetID())
    {
      children[i]->SetParentNodeID(topNode->GetID());
      if (run.Debug)
      {
        std::cout << "Reset child " << i << " " << (children[i]->GetName() ? children[i]->GetName() : "")
                  << " so parent is now " << topNode->GetID() << std::endl;
      }
    }
  }
  run.useTemplate = true;
  return true;
}

/// Which labels a run makes, and its progress plan.
struct LabelPlan
{
  float PerModel = 9.0f;
  float FixedSteps = 4.0f;
  float NumModels = 1.0f;
  bool UseStartEnd = false;
  int LabelsMin = 0;
  int LabelsMax = 0;
  std::vector<int> Labels;
};

/// Cuts a range of labels to the values the image holds: a label beyond
/// them has no voxels, and a range of billions would be billions of models
/// to try.
void ClipToImageLabels(RunState& run, Options& o, LabelPlan& plan)
{
  double range[2];
  run.Image->GetPointData()->GetScalars()->GetRange(range, 0);
  const int low = ClampToInt(std::ceil(range[0]));
  const int high = ClampToInt(std::floor(range[1]));
  if (o.StartLabel >= low && o.EndLabel <= high)
  {
    return;
  }
  std::cout << "Labels " << o.StartLabel << " to " << o.EndLabel << ": the volume holds labels from " << low << " to "
            << high << " only, the others have no voxels." << std::endl;
  o.StartLabel = std::max(o.StartLabel, low);
  o.EndLabel = std::min(o.EndLabel, high);
  plan.LabelsMin = o.StartLabel;
  plan.LabelsMax = o.EndLabel;
  plan.NumModels = static_cast<float>(std::max(0LL, static_cast<long long>(o.EndLabel) - o.StartLabel + 1));
  run.NumFilterSteps =
    FilterSteps(plan.PerModel, plan.FixedSteps, plan.NumModels, o.SaveIntermediateModels, o.JointSmoothing);
}

/// The labels from first to last: every one within the histogram's bins,
/// beyond them those the image holds.
std::vector<int> LabelsOfRange(RunState& run, int first, int last)
{
  std::vector<int> labels;
  if (first > last)
  {
    return labels;
  }
  if (!run.Histogram)
  {
    for (long long label = first; label <= last; ++label)
    {
      labels.push_back(static_cast<int>(label));
    }
    return labels;
  }
  const int binnedFirst = std::max(first, 0);
  const int binnedLast = std::min(last, run.HistogramLastBin);
  for (long long label = binnedFirst; label <= binnedLast; ++label)
  {
    labels.push_back(static_cast<int>(label));
  }
  run.VoxelsOf(first);
  for (const auto& entry : run.Census)
  {
    if (entry.first >= first && entry.first <= last && (entry.first < binnedFirst || entry.first > binnedLast))
    {
      labels.push_back(entry.first);
    }
  }
  std::sort(labels.begin(), labels.end());
  return labels;
}

LabelPlan PlanLabels(RunState& run, const Options& o)
{
  LabelPlan plan;
  plan.PerModel = o.JointSmoothing ? 7.0f : 9.0f;
  plan.Labels = o.Labels;
  if (o.GenerateAll)
  {
    if (o.Debug)
    {
      std::cout << "GenerateAll! set make mult to true" << std::endl;
    }
    run.makeMultiple = true;
  }
  else if (plan.Labels.size() == 1)
  {
    plan.PerModel = 9.0f;
    plan.FixedSteps = 1.0f;
  }
  else if (plan.Labels.size() > 1)
  {
    std::sort(plan.Labels.begin(), plan.Labels.end());
    plan.LabelsMin = plan.Labels.front();
    plan.LabelsMax = plan.Labels.back();
    if (o.Debug)
    {
      std::cout << "Set labels min to " << plan.LabelsMin << ", labels max = " << plan.LabelsMax
                << ", labels vector size = " << plan.Labels.size() << std::endl;
    }
    run.makeMultiple = true;
    plan.NumModels = static_cast<float>(plan.Labels.size());
  }
  else
  {
    plan.UseStartEnd = o.EndLabel >= o.StartLabel && o.EndLabel != -1 && o.StartLabel != -1;
    if (plan.UseStartEnd && o.EndLabel > o.StartLabel)
    {
      run.makeMultiple = true;
      plan.NumModels = static_cast<float>(static_cast<long long>(o.EndLabel) - o.StartLabel + 1);
      plan.LabelsMin = o.StartLabel;
      plan.LabelsMax = o.EndLabel;
    }
    else
    {
      plan.PerModel = 9.0f;
      plan.FixedSteps = 1.0f;
    }
  }
  run.NumFilterSteps =
    FilterSteps(plan.PerModel, plan.FixedSteps, plan.NumModels, o.SaveIntermediateModels, o.JointSmoothing);
  if (o.Debug)
  {
    std::cout << "useStartEnd = " << plan.UseStartEnd << ", numModelsToGenerate = " << plan.NumModels
              << ", numFilterSteps " << run.NumFilterSteps << std::endl;
  }
  return plan;
}

/// Reads the label map into index space (unit spacing, zero origin), padded
/// by one voxel when asked. The reader stays for its voxel frame.
bool ReadVolume(RunState& run, const Options& o, vtkToolkitBridgeArchetypeImageSeriesScalarReader* reader,
  vtkImageChangeInformation* indexSpace, vtkImageChangeInformation* padShift, vtkImageConstantPad* pad)
{
  if (o.InputVolume.compare(0, 7, "tarnel:") != 0)
  {
    std::ifstream probe(o.InputVolume.c_str(), std::ios::in | std::ios::binary);
    if (!probe.good() || vtksys::SystemTools::FileIsDirectory(o.InputVolume))
    {
      std::cerr << "ERROR: cannot open input volume file " << o.InputVolume << std::endl;
      return false;
    }
  }
  reader->SetArchetype(o.InputVolume.c_str());
  reader->SetOutputScalarTypeToNative();
  reader->SetDesiredCoordinateOrientationToNative();
  reader->SetUseNativeOriginOn();
  {
    std::unique_ptr<vtkPluginFilterWatcher> watcher = run.Watch(reader, "Read Volume");
    reader->Update();
  }
  vtkImageData* read = reader->GetOutput();
  if (*reader->GetErrorString() || !read || !read->GetPointData()->GetScalars())
  {
    std::cerr << "ERROR: cannot read input volume file " << o.InputVolume << ": " << reader->GetErrorString()
              << std::endl;
    return false;
  }
  // Surfaces are made in voxel index coordinates.
  indexSpace->SetInputConnection(reader->GetOutputPort());
  indexSpace->SetOutputSpacing(1, 1, 1);
  indexSpace->SetOutputOrigin(0, 0, 0);
  indexSpace->Update();
  run.Image = indexSpace->GetOutput();
  run.SurfaceImagePort = indexSpace->GetOutputPort();
  run.Image->GetExtent(run.SurfaceExtent);
  if (o.Pad)
  {
    std::cout << "Adding 1 pixel padding around the image, shifting origin." << std::endl;
    padShift->SetInputConnection(indexSpace->GetOutputPort());
    padShift->SetExtentTranslation(1, 1, 1);
    padShift->SetOriginTranslation(-1, -1, -1);
    pad->SetInputConnection(padShift->GetOutputPort());
    pad->SetConstant(0);
    int extent[6];
    run.Image->GetExtent(extent);
    pad->SetOutputWholeExtent(extent[0], extent[1] + 2, extent[2], extent[3] + 2, extent[4], extent[5] + 2);
    run.SurfaceImagePort = pad->GetOutputPort();
    for (int axis = 0; axis < 3; ++axis)
    {
      run.SurfaceExtent[2 * axis + 1] += 2;
    }
  }
  return true;
}

bool ReadColorTable(RunState& run, const std::string& colorTable)
{
  if (colorTable.empty())
  {
    return true;
  }
  run.ColorNode = vtkSmartPointer<vtkKSDLColorTableNode>::New();
  run.Scene->AddNode(run.ColorNode);
  vtkNew<vtkKSDLColorTableStorageNode> colorStorage;
  colorStorage->SetFileName(colorTable.c_str());
  run.Scene->AddNode(colorStorage);
  if (run.Debug)
  {
    std::cout << "color table file name = " << colorTable << std::endl;
    std::cout << "Setting the color node's storage node id to " << colorStorage->GetID()
              << ", it's file name = " << colorStorage->GetFileName() << std::endl;
  }
  run.ColorNode->SetAndObserveStorageNodeID(colorStorage->GetID());
  if (!colorStorage->ReadData(run.ColorNode, false))
  {
    std::cerr << "Error reading color file " << colorTable << std::endl;
    return false;
  }
  if (run.Debug)
  {
    std::cout << "Read color file  " << colorStorage->GetFileName() << std::endl;
  }
  return true;
}

/// The histogram of all labels; with GenerateAll, the labels it finds.
void CountLabels(RunState& run, Options& o, LabelPlan& plan)
{
  run.Histogram = vtkSmartPointer<vtkImageAccumulate>::New();
  run.Histogram->SetInputData(run.Image);
  double lastBin = 0;
  if (run.ColorNode)
  {
    lastBin = run.ColorNode->GetNumberOfColors() - 1;
    if (o.Debug)
    {
      std::cout << "Using color node to get max label" << std::endl;
    }
  }
  else
  {
    const double scalarMax = run.Image->GetScalarTypeMax();
    lastBin = std::floor(scalarMax - 1);
    if (o.Debug)
    {
      std::cout << "Image scalar max as double = " << scalarMax << std::endl;
    }
    if (lastBin > HistogramBinLimit)
    {
      std::cout << "\nWARNING: due to lack of color label information and an image with a scalar maximum of "
                << scalarMax << ", using  " << HistogramBinLimit << " as the histogram number of bins" << std::endl;
      lastBin = HistogramBinLimit;
    }
    else
    {
      std::cout << "\nWARNING: due to lack of color label information, using the full scalar range of the input "
                   "image when calculating the histogram over the image: "
                << lastBin << std::endl;
    }
    if (o.Debug)
    {
      std::cout << "Setting histogram extentMax = " << lastBin << std::endl;
    }
  }
  run.HistogramLastBin = static_cast<int>(std::max(0.0, std::min(lastBin, HistogramBinLimit)));
  run.Histogram->SetComponentExtent(0, run.HistogramLastBin, 0, 0, 0, 0);
  run.Histogram->SetComponentOrigin(0, 0, 0);
  run.Histogram->SetComponentSpacing(1, 1, 1);
  {
    run.currentFilterOffset = 1.0f;
    std::unique_ptr<vtkPluginFilterWatcher> watcher = run.Watch(run.Histogram, "Histogram All Models");
    run.Histogram->Update();
  }
  double histogramMin = run.Histogram->GetMin()[0];
  const double histogramMax = run.Histogram->GetMax()[0];
  if (histogramMin == 0)
  {
    if (o.Debug)
    {
      std::cout << "Skipping 0" << std::endl;
    }
    histogramMin = 1;
  }
  else if (histogramMin < 0)
  {
    if (o.Debug)
    {
      std::cout << "Histogram min was less than zero: " << histogramMin << ", resetting to 1\n" << std::endl;
    }
    histogramMin = 1;
  }
  if (o.Debug)
  {
    std::cout << "Hist: Min = " << histogramMin << " and max = " << histogramMax
              << " (image scalar type = " << run.Image->GetScalarType() << ", max = " << run.Image->GetScalarTypeMax()
              << ")" << std::endl;
  }
  if (!o.GenerateAll)
  {
    return;
  }
  if (o.Debug)
  {
    std::cout << "GenerateAll flag is true, resetting the start and end labels from: " << o.StartLabel << " and "
              << o.EndLabel << " to " << histogramMin << " and " << histogramMax << std::endl;
  }
  o.StartLabel = ClampToInt(std::floor(histogramMin));
  o.EndLabel = ClampToInt(std::floor(histogramMax));
  ClipToImageLabels(run, o, plan);
  plan.NumModels = 0;
  for (int label : LabelsOfRange(run, o.StartLabel, o.EndLabel))
  {
    plan.NumModels += run.VoxelCount(label) > 0 ? 1.0f : 0.0f;
  }
  if (o.Debug)
  {
    std::cout << "\nGenerateAll: there are " << plan.NumModels << " models to be generated." << std::endl;
  }
  run.NumFilterSteps =
    FilterSteps(plan.PerModel, plan.FixedSteps, plan.NumModels, o.SaveIntermediateModels, o.JointSmoothing);
  if (o.Debug)
  {
    std::cout << "Reset numFilterSteps to " << run.NumFilterSteps << std::endl;
  }
  plan.UseStartEnd = true;
}

/// The surface of all labels at once, smoothed together, for the joint
/// smoothing.
bool SmoothAllLabels(RunState& run, const Options& o, const LabelPlan& plan)
{
  run.MultiLabelSurface = vtkSmartPointer<vtkDiscreteFlyingEdges3D>::New();
  run.MultiLabelSurface->SetInputConnection(run.SurfaceImagePort);
  int low = plan.LabelsMin;
  int high = plan.LabelsMax;
  if (plan.UseStartEnd)
  {
    low = o.StartLabel;
    high = o.EndLabel;
    if (o.Debug)
    {
      std::cout << "Marching cubes: Using end label = " << o.EndLabel << ", start label = " << o.StartLabel
                << std::endl;
    }
  }
  else if (o.Debug)
  {
    std::cout << "Marching cubes: Using max = " << plan.LabelsMax << ", min = " << plan.LabelsMin << std::endl;
  }
  run.MultiLabelSurface->GenerateValues(static_cast<int>(static_cast<long long>(high) - low + 1), low, high);
  {
    std::unique_ptr<vtkPluginFilterWatcher> watcher = run.Watch(run.MultiLabelSurface, "Discrete Marching Cubes");
    try
    {
      run.MultiLabelSurface->Update();
    }
    catch (...)
    {
      std::cerr << "ERROR while updating marching cubes filter." << std::endl;
      return false;
    }
  }
  run.MultiLabelSurface->ReleaseDataFlagOn();
  run.JointSmoother = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
  run.JointSmoother->SetInputConnection(run.MultiLabelSurface->GetOutputPort());
  run.JointSmoother->SetNumberOfIterations(o.Smooth);
  run.JointSmoother->BoundarySmoothingOff();
  run.JointSmoother->FeatureEdgeSmoothingOff();
  run.JointSmoother->SetFeatureAngle(120.0);
  run.JointSmoother->SetPassBand(0.001);
  run.JointSmoother->NonManifoldSmoothingOn();
  run.JointSmoother->NormalizeCoordinatesOn();
  std::ostringstream comment;
  comment << "Joint Smooth All Models (" << plan.NumModels << " to process)";
  std::unique_ptr<vtkPluginFilterWatcher> watcher = run.Watch(run.JointSmoother, comment.str());
  try
  {
    run.JointSmoother->Update();
  }
  catch (...)
  {
    std::cerr << "ERROR while updating smoothing filter." << std::endl;
    return false;
  }
  return true;
}

/// Leaves the hierarchy nodes of the template that received no model, and
/// the colour table, out of the scene, and writes it.
bool SaveScene(RunState& run, vtkKSDLModelHierarchyNode* topNode, const std::string& sceneFileName)
{
  if (run.Debug)
  {
    std::cout << "Writing to model scene output file: " << sceneFileName << ", to url: " << run.Scene->GetURL()
              << std::endl;
  }
  if (run.ColorNode)
  {
    run.Scene->RemoveNode(run.ColorNode);
  }
  if (run.useTemplate && topNode)
  {
    std::vector<vtkKSDLHierarchyNode*> descendants;
    topNode->GetAllChildrenNodes(descendants);
    std::vector<vtkSmartPointer<vtkKSDLHierarchyNode>> unused;
    for (vtkKSDLHierarchyNode* node : descendants)
    {
      const char* associated = node->GetAssociatedNodeID();
      if ((!associated || !*associated) && node->GetNumberOfChildrenNodes() == 0)
      {
        unused.push_back(node);
      }
    }
    for (vtkKSDLHierarchyNode* node : unused)
    {
      if (run.Debug)
      {
        std::cout << "Removing extraneous hierarchy node " << (node->GetName() ? node->GetName() : "") << std::endl;
      }
      vtkKSDLDisplayableHierarchyNode* displayable = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node);
      vtkKSDLNode* display = displayable ? displayable->GetDisplayNode() : nullptr;
      if (display)
      {
        if (run.Debug)
        {
          std::cout << "\tand disp node " << display->GetID() << std::endl;
        }
        run.Scene->RemoveNode(display);
      }
      run.Scene->RemoveNode(node);
    }
  }
  if (!run.Scene->Commit(nullptr, nullptr))
  {
    std::cerr << "ERROR: Failed to write model scene file " << sceneFileName << std::endl;
    return false;
  }
  std::cout << "Models saved to scene file " << sceneFileName << std::endl;
  return true;
}

int Run(Options& o)
{
  if (o.Debug)
  {
    PrintParameters(o);
  }
  if (o.InputVolume.empty())
  {
    std::cerr << "ERROR: no input volume defined!" << std::endl;
    return EXIT_FAILURE;
  }

  // Scene file name and hierarchy ID.
  std::string sceneFileName;
  std::string hierarchyID;
  if (!SceneFileName(o, sceneFileName, hierarchyID))
  {
    return EXIT_FAILURE;
  }

  RunState run;
  run.Name = o.Name;
  run.SkipUnNamed = o.SkipUnNamed;
  run.JointSmoothing = o.JointSmoothing;
  run.FilterType = o.FilterType;
  run.Decimate = o.Decimate;
  run.SplitNormals = o.SplitNormals;
  run.PointNormals = o.PointNormals;
  run.Pad = o.Pad;
  run.SaveIntermediateModels = o.SaveIntermediateModels;
  run.Debug = o.Debug;
  run.SmoothIterations = o.Smooth;
  run.ProcessInformation = o.ProcessInformation;

  // Output scene and its hierarchy node.
  run.OutputDirectory = vtksys::SystemTools::GetFilenamePath(sceneFileName);
  const std::string rootDirectory = vtksys::SystemTools::CollapseFullPath(
    run.OutputDirectory.empty() ? vtksys::SystemTools::GetCurrentWorkingDirectory() : run.OutputDirectory);
  if (!OpenOutputScene(run, sceneFileName, hierarchyID, rootDirectory))
  {
    return EXIT_FAILURE;
  }

  // Template colour hierarchy.
  vtkKSDLModelHierarchyNode* topNode = nullptr;
  if (!ImportTemplateHierarchy(run, o.ModelHierarchyFile, sceneFileName, rootDirectory, topNode))
  {
    return EXIT_FAILURE;
  }

  // Label mode and progress plan.
  LabelPlan plan = PlanLabels(run, o);

  // Reading.
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> reader;
  vtkNew<vtkImageChangeInformation> indexSpace;
  vtkNew<vtkImageChangeInformation> padShift;
  vtkNew<vtkImageConstantPad> pad;
  if (!ReadVolume(run, o, reader, indexSpace, padShift, pad))
  {
    return EXIT_FAILURE;
  }
  // A cancelled run ends at the next step, with no scene file written.
  auto cancelled = [&run]() {
    if (!run.Aborted())
    {
      return false;
    }
    std::cerr << "Model Maker was cancelled: no model scene written" << std::endl;
    return true;
  };
  if (cancelled())
  {
    return EXIT_FAILURE;
  }

  // A range of labels covers the labels the image can hold, not more.
  if (plan.UseStartEnd && run.makeMultiple && !o.GenerateAll)
  {
    ClipToImageLabels(run, o, plan);
  }

  // Colour table.
  if (!ReadColorTable(run, o.ColorTable))
  {
    return EXIT_FAILURE;
  }

  vtkNew<vtkKSDLModelDisplayNode> hierarchyDisplay;
  hierarchyDisplay->SetVisibility(1);
  run.Scene->AddNode(hierarchyDisplay);
  run.OutputHierarchy->SetAndObserveDisplayNodeID(hierarchyDisplay->GetID());

  // Steps done once for all labels.
  if (run.makeMultiple)
  {
    CountLabels(run, o, plan);
    // The surface of all labels at once serves the joint smoothing only.
    run.currentFilterOffset = 2.0f;
    if (cancelled())
    {
      return EXIT_FAILURE;
    }
    if (o.JointSmoothing && !SmoothAllLabels(run, o, plan))
    {
      cancelled(); // says so when a cancel stopped the smoothing
      return EXIT_FAILURE;
    }
    run.currentFilterOffset = o.JointSmoothing ? 4.0f : 3.0f;
  }
  else
  {
    run.currentFilterOffset = 1.0f;
  }

  int extent[6];
  run.Image->GetExtent(extent);
  if (o.Debug)
  {
    std::cout << "Image data extents: " << extent[0] << " " << extent[1] << " " << extent[2] << " " << extent[3] << " "
              << extent[4] << " " << extent[5] << std::endl;
  }
  if (extent[0] == extent[1] || extent[2] == extent[3] || extent[4] == extent[5])
  {
    std::cerr << "The volume is not 3D." << std::endl;
    std::cerr << "\tImage data extents: " << extent[0] << " " << extent[1] << " " << extent[2] << " " << extent[3]
              << " " << extent[4] << " " << extent[5] << std::endl;
    return EXIT_FAILURE;
  }

  // Voxel indices to RAS, then the first two axes negated: LPS.
  run.transformIJKtoLPS = vtkSmartPointer<vtkTransform>::New();
  run.transformIJKtoLPS->Scale(-1, -1, 1);
  vtkNew<vtkMatrix4x4> ijkToRas;
  vtkMatrix4x4::Invert(reader->GetRasToIjkMatrix(), ijkToRas);
  run.transformIJKtoLPS->Concatenate(ijkToRas);

  std::vector<int> labelList;
  if (plan.UseStartEnd || o.GenerateAll)
  {
    labelList = LabelsOfRange(run, o.StartLabel, o.EndLabel);
  }
  else
  {
    labelList = plan.Labels;
  }
  for (int label : labelList)
  {
    if (!MakeModel(run, label))
    {
      cancelled(); // says so when a cancel stopped the label
      return EXIT_FAILURE;
    }
  }
  // A cancel during the last label's last step still ends the run unsaved.
  if (cancelled())
  {
    return EXIT_FAILURE;
  }
  ListWrittenModels(run);
  if (o.Debug)
  {
    std::cout << "End of looping over labels" << std::endl;
  }
  PrintLabels("Made models from labels:", run.Made);
  PrintLabels("Skipped making models from labels:", run.Skipped);

  // Saving: the colour table stays out of the scene file, and template
  // nodes that received no model go.
  if (!SaveScene(run, topNode, sceneFileName))
  {
    return EXIT_FAILURE;
  }
  if (o.ModelSceneFile.empty())
  {
    std::cout << "\nIf you ran this from Tarnel3's GUI, use File->Import Scene... " << sceneFileName
              << " to load your models.\n"
              << std::endl;
  }
  if (o.Debug)
  {
    std::cout << "Cleaning up" << std::endl;
    if (run.MultiLabelSurface)
    {
      std::cout << "Deleting cubes" << std::endl;
    }
    std::cout << "Deleting model scene" << std::endl;
  }
  run.Scene->Clear(true);
  if (run.FailedWrites > 0)
  {
    std::cerr << "ERROR: " << run.FailedWrites << " model file(s) could not be written (first " << run.FirstFailedWrite
              << ")" << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

int Run(int argc, char* argv[])
{
  PARSE_ARGS;
  // Leaked VTK objects count as an error at exit where VTK checks for leaks.
  vtkDebugLeaks::SetExitError(true);
  Options o;
  o.InputVolume = InputVolume;
  o.ColorTable = ColorTable;
  o.ModelSceneFile = ModelSceneFile;
  o.Name = Name;
  o.GenerateAll = GenerateAll;
  o.Labels = Labels;
  o.StartLabel = StartLabel;
  o.EndLabel = EndLabel;
  o.SkipUnNamed = SkipUnNamed;
  o.JointSmoothing = JointSmoothing;
  o.Smooth = Smooth;
  o.FilterType = FilterType;
  o.Decimate = Decimate;
  o.SplitNormals = SplitNormals;
  o.PointNormals = PointNormals;
  o.Pad = Pad;
  o.ModelHierarchyFile = ModelHierarchyFile;
  o.SaveIntermediateModels = SaveIntermediateModels;
  o.Debug = debug;
  o.ProcessInformation = CLPProcessInformation;
  return Run(o);
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  return Run(argc, argv);
}
