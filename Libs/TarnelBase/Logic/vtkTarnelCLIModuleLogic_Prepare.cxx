#include "vtkTarnelCLIModuleLogic.h"
#include "vtkTarnelCLIModuleLogic_p.h"

#include "ModuleImageBlockIO.h"
#include "vtkTarnelApplicationLogic.h"

#include <itkFactoryRegistrarOnFirstUse.h>

#include <ModuleDescription.h>
#include <ModuleImageBlock.h>
#include <ModuleProcessInformation.h>
#include <ModuleProcessInformationRegistry.h>

#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelHierarchyNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLROINode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkIntArray.h>
#include <vtkPointSet.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>
#include <vtksys/Process.h>
#include <vtksys/SystemTools.hxx>

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <list>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

// The preparation of a run: the checks of the node's parameters, the run's
// folder, the inputs staged and the argument list built.

using namespace vtkTarnelCLIModuleLogicPrivate;

namespace
{
// The strict form with no dot kept: a dot would read as the start of the
// file's extension. At most 64 bytes, never cutting a UTF-8 sequence.
std::string fileNamePart(const std::string& text)
{
  std::string part = tarnel::SafeFileName(text, "node", "");
  std::string::size_type end = std::min<std::string::size_type>(part.size(), 64);
  while (end < part.size() && end > 0 && (static_cast<unsigned char>(part[end]) & 0xc0) == 0x80)
  {
    --end;
  }
  return part.substr(0, end);
}

// The file extension a node is handed over in: the first of the
// parameter's extensions that the node's storage node writes, else the
// usual one of the node's kind.
std::string fileExtensionFor(vtkKSDLNode* node, const ModuleParameter& parameter)
{
  if (node && node->IsA("vtkKSDLModelHierarchyNode"))
  {
    // Models under a hierarchy travel as a scene file.
    return ".ksdl";
  }
  vtkSmartPointer<vtkKSDLStorageNode> storage = storageNodeFor(node);
  if (storage)
  {
    for (std::string extension : parameter.GetFileExtensions())
    {
      extension = vtksys::SystemTools::LowerCase(extension);
      if (extension.empty() || extension.find_first_of("/\\") != std::string::npos)
      {
        continue;
      }
      if (extension[0] != '.')
      {
        extension = "." + extension;
      }
      if (storage->GetSupportedFileExtension(("file" + extension).c_str(), false, true) == extension)
      {
        return extension;
      }
    }
  }
  const std::string tag = parameter.GetTag();
  if (tag == "image")
  {
    return ".nrrd";
  }
  if (tag == "geometry")
  {
    return ".vtk";
  }
  if (tag == "transform")
  {
    return node && node->IsA("vtkKSDLLinearTransformNode") ? ".tfm" : ".h5";
  }
  if (node && node->IsA("vtkKSDLColorNode") && storage)
  {
    return std::string(".") + storage->GetDefaultWriteFileExtension();
  }
  if (tag == "table" || tag == "measurement")
  {
    return ".csv";
  }
  if (tag == "pointfile")
  {
    return ".fcsv";
  }
  return ".txt";
}

// Coordinates as a tool reads them: "x,y,z" in the parameter's coordinate
// system (RAS unless it says "lps").
std::string coordinatesText(const double* values, int count, bool lps, int flipped)
{
  std::string text;
  for (int i = 0; i < count; ++i)
  {
    const double value = lps && i < flipped ? -values[i] : values[i];
    text += (i ? "," : "") + vtkKSDLCommandLineModuleNode::DoubleToString(value == 0.0 ? 0.0 : value);
  }
  return text;
}

bool isLPS(const ModuleParameter& parameter)
{
  return vtksys::SystemTools::LowerCase(parameter.GetCoordinateSystem()) == "lps";
}

// The values of a point or region parameter, one per point or region; false
// when the node is of no kind such a parameter takes.
bool coordinateValues(vtkKSDLNode* node, const ModuleParameter& parameter, std::vector<std::string>& values)
{
  const bool lps = isLPS(parameter);
  if (parameter.GetTag() == "point")
  {
    vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node);
    if (!markups)
    {
      return false;
    }
    for (int n = 0; n < markups->GetNumberOfControlPoints(); ++n)
    {
      if (markups->GetNthControlPointPositionStatus(n) != vtkKSDLMarkupsNode::PositionDefined)
      {
        continue;
      }
      double position[3];
      markups->GetNthControlPointPositionWorld(n, position);
      values.push_back(coordinatesText(position, 3, lps, 2));
    }
    return true;
  }
  double box[6];
  if (vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(node))
  {
    if (roi->GetNthControlPointPositionStatus(0) != vtkKSDLMarkupsNode::PositionDefined)
    {
      return true;
    }
    roi->GetCenterWorld(box);
    roi->GetRadiusXYZ(box + 3);
  }
  else if (vtkKSDLROINode* legacy = vtkKSDLROINode::SafeDownCast(node))
  {
    legacy->GetXYZ(box);
    legacy->GetRadiusXYZ(box + 3);
  }
  else
  {
    return false;
  }
  values.push_back(coordinatesText(box, 6, lps, 2));
  return true;
}

ModuleImageBlock::ComponentType blockComponentType(int vtkType);

// Whether a volume parameter of a tool run in the process is handed over in
// memory: scalar volumes of one component in one of the voxel types the
// tools read, passed alone. Label maps, vector and diffusion volumes, lists
// of volumes and anything else go through files.
bool handedOverInMemory(const ModuleParameter& parameter, vtkKSDLNode* node)
{
  const std::string& type = parameter.GetType();
  if (parameter.GetTag() != "image" || parameter.GetMultiple() ||
      !(type.empty() || type == "scalar" || type == "any") || !node ||
      std::strcmp(node->GetClassName(), "vtkKSDLScalarVolumeNode") != 0)
  {
    return false;
  }
  if (parameter.GetChannel() == "output")
  {
    return true;
  }
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(node);
  vtkImageData* image = volume->GetImageData();
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetNumberOfComponents() != 1 || !scalars->HasStandardMemoryLayout() ||
      blockComponentType(scalars->GetDataType()) == ModuleImageBlock::UnknownComponent)
  {
    return false;
  }
  int extent[6];
  image->GetExtent(extent);
  vtkIdType voxels = 1;
  for (int axis = 0; axis < 3; ++axis)
  {
    if (extent[2 * axis + 1] < extent[2 * axis])
    {
      return false;
    }
    voxels *= extent[2 * axis + 1] - extent[2 * axis] + 1;
  }
  return voxels == scalars->GetNumberOfTuples();
}

ModuleImageBlock::ComponentType blockComponentType(int vtkType)
{
  switch (vtkType)
  {
    case VTK_UNSIGNED_CHAR: return ModuleImageBlock::UInt8;
    case VTK_CHAR:
#if VTK_TYPE_CHAR_IS_SIGNED
      return ModuleImageBlock::Int8;
#else
      return ModuleImageBlock::UInt8;
#endif
    case VTK_SIGNED_CHAR: return ModuleImageBlock::Int8;
    case VTK_UNSIGNED_SHORT: return ModuleImageBlock::UInt16;
    case VTK_SHORT: return ModuleImageBlock::Int16;
    case VTK_UNSIGNED_INT: return ModuleImageBlock::UInt32;
    case VTK_INT: return ModuleImageBlock::Int32;
    // 64-bit integers, as a volume file holds them.
    case VTK_UNSIGNED_LONG:
    case VTK_UNSIGNED_LONG_LONG: return ModuleImageBlock::UInt64;
    case VTK_LONG:
    case VTK_LONG_LONG:
    case VTK_ID_TYPE: return ModuleImageBlock::Int64;
    case VTK_FLOAT: return ModuleImageBlock::Float32;
    case VTK_DOUBLE: return ModuleImageBlock::Float64;
    default: return ModuleImageBlock::UnknownComponent;
  }
}

// The voxel grid of a volume as a tool sees it in a file written from the
// node: axis directions, spacing and the first voxel's position in LPS.
ModuleImageBlock::Geometry blockGeometry(vtkKSDLVolumeNode* volume)
{
  ModuleImageBlock::Geometry geometry;
  vtkImageData* image = volume->GetImageData();
  int extent[6];
  image->GetExtent(extent);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  const double toLPS[3] = { -1.0, -1.0, 1.0 };
  for (int axis = 0; axis < 3; ++axis)
  {
    geometry.Dimensions[axis] = static_cast<std::size_t>(extent[2 * axis + 1] - extent[2 * axis] + 1);
    for (int row = 0; row < 3; ++row)
    {
      geometry.Direction[axis][row] = toLPS[row] * ijkToRAS->GetElement(row, axis);
    }
    geometry.Spacing[axis] = vtkMath::Normalize(geometry.Direction[axis]);
  }
  for (int row = 0; row < 3; ++row)
  {
    double origin = ijkToRAS->GetElement(row, 3);
    for (int axis = 0; axis < 3; ++axis)
    {
      origin += ijkToRAS->GetElement(row, axis) * extent[2 * axis];
    }
    geometry.Origin[row] = toLPS[row] * origin;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  geometry.Component = blockComponentType(scalars->GetDataType());
  geometry.NumberOfComponents = static_cast<unsigned int>(scalars->GetNumberOfComponents());
  return geometry;
}

/// Whether every node the parameters name is in \a scene and every node
/// parameter the tool's command line needs (one given by its position) names
/// a node; else false with the reason.
bool checkNodeParameters(const ModuleDescription& description, vtkKSDLCommandLineModuleNode* node, vtkKSDLScene* scene,
  std::string& reason)
{
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    if (!parameter.IsNodeKind() || parameter.GetHidden())
    {
      continue;
    }
    const std::string& label = parameter.GetLabel();
    const std::string what = std::string(parameter.GetChannel() == "output" ? "Output" : "Input") + " \"" +
                             parameter.GetName() + "\"" +
                             (label.empty() || label == parameter.GetName() ? "" : " (" + label + ")");
    std::string id = node->GetParameterAsString(parameter.GetName());
    if (!id.empty() && id == parameter.GetDefault() && !(scene && scene->GetNodeByID(id)))
    {
      // The description's default of a point or region parameter is
      // coordinates ("0,0,0"), not a node: left so, the parameter has none,
      // and the tool runs without it (with its own default).
      id.clear();
    }
    if (!id.empty())
    {
      if (!scene || !scene->GetNodeByID(id))
      {
        reason = what + " names the node \"" + id + "\", which is not in the scene.";
        return false;
      }
      continue;
    }
    if (parameter.IsIndexed())
    {
      reason = what + " has no node: the tool needs one.";
      return false;
    }
  }
  return true;
}

/// Whether \a text is one whole number: an integer when \a integer, else
/// any number the tools' conversion reads. Blanks around it are allowed.
bool isNumberText(const std::string& text, bool integer)
{
  const std::string::size_type first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
  {
    return false;
  }
  const char* begin = text.c_str() + first;
  char* end = nullptr;
  errno = 0;
  if (integer)
  {
    const long value = std::strtol(begin, &end, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
    {
      return false;
    }
  }
  else
  {
    const double value = std::strtod(begin, &end);
    if (errno == ERANGE || !std::isfinite(value))
    {
      return false;
    }
  }
  return end != begin && std::string(end).find_first_not_of(" \t") == std::string::npos;
}

/// Whether every number and list of numbers the node holds reads as such:
/// the tools turn a text that is not a number into 0 without a word and run
/// on it. Else false with the reason.
bool checkNumberParameters(const ModuleDescription& description, vtkKSDLCommandLineModuleNode* node,
  std::string& reason)
{
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    const std::string& tag = parameter.GetTag();
    const bool list = tag == "integer-vector" || tag == "float-vector" || tag == "double-vector";
    if (!list && tag != "integer" && tag != "float" && tag != "double")
    {
      continue;
    }
    if (isReturnParameter(parameter))
    {
      continue;
    }
    const std::string value = node->GetParameterAsString(parameter.GetName());
    if (value.empty())
    {
      continue;
    }
    const bool integer = tag == "integer" || tag == "integer-vector";
    std::vector<std::string> pieces;
    if (list)
    {
      std::string::size_type start = 0;
      while (true)
      {
        const std::string::size_type comma = value.find(',', start);
        pieces.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
          break;
        }
        start = comma + 1;
      }
    }
    else
    {
      pieces.push_back(value);
    }
    for (const std::string& piece : pieces)
    {
      if (!isNumberText(piece, integer))
      {
        const std::string& label = parameter.GetLabel();
        reason = "Parameter \"" + parameter.GetName() + "\"" +
                 (label.empty() || label == parameter.GetName() ? "" : " (" + label + ")") + " is \"" + value + "\": " +
                 (list ? std::string(integer ? "a list of whole numbers" : "a list of numbers") +
                           " separated by commas is needed."
                       : std::string(integer ? "a whole number" : "a number") + " is needed.");
        return false;
      }
    }
  }
  return true;
}

/// Readies the node's module description for a run: the logic's
/// description for a node without one, the node's state reset, the tool's
/// target resolved (the entry point of a tool in the process). Empty, or why
/// the tool cannot run.
std::string prepareTool(vtkTarnelCLIModuleLogic* logic, vtkKSDLCommandLineModuleNode* node, vtkTarnelCLIRun& run)
{
  node->IncrementNumberOfRuns();
  // A node of a registered module but without description gets the logic's.
  if (node->GetModuleDescription().GetTitle().empty())
  {
    node->SetModuleDescription(logic->GetDefaultModuleDescription());
  }
  ModuleDescription& description = node->GetModuleDescription();
  if (description.GetTarget().empty() && description.GetTitle() == logic->GetDefaultModuleDescription().GetTitle())
  {
    const ModuleDescription& defaults = logic->GetDefaultModuleDescription();
    description.SetTarget(defaults.GetTarget());
    description.SetType(defaults.GetType());
    description.SetLocation(defaults.GetLocation());
    description.SetTargetCallback(defaults.GetTargetCallbackData(), defaults.GetTargetCallback());
  }
  description.GetProcessInformation()->Initialize();
  node->SetProgress(0.0);
  node->SetOutputText(std::string(), false);
  node->SetErrorText(std::string(), false);
  node->SetStatus(vtkKSDLCommandLineModuleNode::Scheduled);
  if (!description.ResolveTarget())
  {
    return "The tool of \"" + description.GetTitle() + "\" cannot be found.";
  }
  run.Description = description;
  if (description.GetType() == "SharedObjectModule")
  {
    const std::string& target = description.GetTarget();
    void* address = nullptr;
    if (target.compare(0, 7, "tarnel:") != 0 || std::sscanf(target.c_str() + 7, "%p", &address) != 1 || !address)
    {
      return "The tool of \"" + description.GetTitle() + "\" has no entry point (target \"" + target + "\").";
    }
    run.InProcess = true;
    run.EntryPoint = address;
  }
  else if (description.GetType() != "CommandLineModule")
  {
    return "Unknown kind of tool \"" + description.GetType() + "\".";
  }
  return std::string();
}

/// The run's folder, made with a name nobody can guess or take first,
/// "TarnelCLI-<mark>.<random>": the folders that killed runs left (of ended
/// processes) are removed first. Empty, or why it cannot be made.
std::string makeRunFolder(vtkTarnelCLIModuleLogic* logic, vtkTarnelCLIRun& run)
{
  const std::string parent = logic->GetTemporaryDirectory();
  vtksys::SystemTools::MakeDirectory(parent);
  vtkTarnelCLIModuleLogic::RemoveLeftoversOfEndedProcesses(parent);
  std::string pattern = parent + "/" + tarnel::MarkedNamePrefix(RunFolderPrefix) + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (!mkdtemp(buffer.data()))
  {
    return "Cannot make a folder for the run in " + parent + ": " + std::strerror(errno);
  }
  run.Folder = buffer.data();
  return std::string();
}

/// The node a node parameter names; for a hidden colour table, the one the
/// referenced data is shown with. Null when there is none.
vtkKSDLNode* parameterDataNode(vtkKSDLScene* scene, vtkKSDLCommandLineModuleNode* node,
  const ModuleParameter& parameter, const std::string& id)
{
  vtkKSDLNode* dataNode = id.empty() || !scene ? nullptr : scene->GetNodeByID(id);
  if (!dataNode && parameter.GetHidden() && parameter.GetTag() == "table" && parameter.GetType() == "color" && scene)
  {
    vtkKSDLDisplayableNode* referenced =
      vtkKSDLDisplayableNode::SafeDownCast(scene->GetNodeByID(node->GetParameterAsString(parameter.GetReference())));
    vtkKSDLDisplayNode* display = referenced ? referenced->GetDisplayNode() : nullptr;
    dataNode = display ? display->GetColorNode() : nullptr;
  }
  return dataNode;
}

/// A tool given no scene for its models (an aggregate geometry output)
/// makes up a file name of its own in the folder it runs in: inside the
/// application that writes the models beside the program and loads
/// nothing. Such an output left empty gets a new model hierarchy of the
/// output's name, so that the models are written into the run's folder
/// and come into the scene under it.
/// A model hierarchy made for a run, with the parameter it was made for and
/// the value that parameter had before.
struct AddedHierarchy
{
  vtkSmartPointer<vtkKSDLNode> Hierarchy;
  std::string Parameter;
  std::string Previous;
};

std::vector<AddedHierarchy> addMissingModelHierarchies(const ModuleDescription& description,
  vtkKSDLCommandLineModuleNode* node, vtkKSDLScene* scene)
{
  std::vector<AddedHierarchy> added;
  if (!scene)
  {
    return added;
  }
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    // The value may still be the description's default (a file name, not
    // a node): that, too, is no output chosen. Any other value is checked
    // as a node like every other node parameter.
    const std::string id = node->GetParameterAsString(parameter.GetName());
    if (parameter.GetTag() != "geometry" || parameter.GetChannel() != "output" || parameter.GetAggregate() != "true" ||
        !(id.empty() || id == parameter.GetDefault()) || scene->GetNodeByID(id))
    {
      continue;
    }
    vtkNew<vtkKSDLModelHierarchyNode> hierarchy;
    const std::string& label = parameter.GetLabel().empty() ? parameter.GetName() : parameter.GetLabel();
    hierarchy->SetName(scene->GenerateUniqueName(label).c_str());
    if (scene->AddNode(hierarchy))
    {
      added.push_back({ hierarchy.GetPointer(), parameter.GetName(), id });
      node->SetParameterAsString(parameter.GetName(), hierarchy->GetID());
    }
  }
  return added;
}

/// Takes the hierarchies of a run that did not start out of the scene again,
/// and gives their parameters their values back.
void removeAddedModelHierarchies(const std::vector<AddedHierarchy>& added, vtkKSDLCommandLineModuleNode* node,
  vtkKSDLScene* scene)
{
  for (const AddedHierarchy& entry : added)
  {
    node->SetParameterAsString(entry.Parameter, entry.Previous);
    if (scene && entry.Hierarchy->GetScene() == scene)
    {
      scene->RemoveNode(entry.Hierarchy);
    }
  }
}

/// The coordinates of a point or region parameter's node as arguments.
/// Empty, or why they cannot be given.
std::string coordinateArguments(const ModuleParameter& parameter, vtkKSDLNode* dataNode,
  std::vector<std::pair<std::string, std::string>>& files)
{
  if (parameter.GetChannel() == "output")
  {
    return "\"" + parameter.GetName() + "\": points and regions are handed to a tool, not taken back.";
  }
  std::vector<std::string> values;
  if (!coordinateValues(dataNode, parameter, values))
  {
    return "\"" + parameter.GetName() + "\": a " + dataNode->GetClassName() + " holds no " +
           (parameter.GetTag() == "point" ? "points." : "region.");
  }
  if (!parameter.GetMultiple() && values.size() > 1)
  {
    values.resize(1);
  }
  for (const std::string& value : values)
  {
    files.emplace_back(parameter.GetName(), value);
  }
  return std::string();
}

/// A volume handed to a tool in this process without files: the tool reads
/// it from the node's voxels, or writes it for the node, through the name of
/// a block registered for this run.
void inMemoryArgument(vtkTarnelCLIRun& run, const ModuleParameter& parameter, vtkKSDLNode* dataNode,
  const std::string& id, std::vector<std::pair<std::string, std::string>>& files)
{
  std::shared_ptr<ModuleImageBlock> block;
  if (parameter.GetChannel() == "output")
  {
    block = ModuleImageBlock::NewOutput();
  }
  else
  {
    vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(dataNode);
    vtkDataArray* scalars = volume->GetImageData()->GetPointData()->GetScalars();
    const ModuleImageBlock::Geometry geometry = blockGeometry(volume);
    // Held for the run: the node may get other voxels meanwhile, these
    // stay as they are (a shared array is never resized in place).
    run.InputVoxels.push_back(scalars);
    block = ModuleImageBlock::NewInput(geometry, scalars->GetVoidPointer(0));
    run.InputBlocks.push_back(block);
  }
  const std::string name = ModuleImageBlockRegistry::Register(block, id);
  run.BlockNames.push_back(name);
  if (parameter.GetChannel() == "output")
  {
    run.Outputs.push_back({ parameter.GetName(), dataNode, name, block });
  }
  files.emplace_back(parameter.GetName(), name);
}

/// A node parameter handed over as a file of the run's folder: an input
/// written there, an output named there (a model hierarchy as a scene file
/// holding it). Empty, or why the node cannot be handed over.
std::string fileArgument(vtkTarnelCLIRun& run, const ModuleParameter& parameter, vtkKSDLNode* dataNode,
  const std::string& id, int& counter, std::vector<std::pair<std::string, std::string>>& files)
{
  const std::string file =
    run.Folder + "/" + std::to_string(++counter) + "_" + fileNamePart(id) + fileExtensionFor(dataNode, parameter);
  if (parameter.GetChannel() == "output")
  {
    run.Outputs.push_back({ parameter.GetName(), dataNode, file, nullptr });
    if (dataNode->IsA("vtkKSDLModelHierarchyNode"))
    {
      // The tool adds its models to a scene file holding the hierarchy,
      // named after the file by "#<ID>".
      vtkNew<vtkKSDLScene> start;
      vtkNew<vtkKSDLModelHierarchyNode> copy;
      copy->SetName(dataNode->GetName());
      start->AddNode(copy);
      copy->SetID(dataNode->GetID());
      start->SetRootDirectory(run.Folder.c_str());
      if (!start->Commit(file.c_str()))
      {
        return "Cannot write the scene file of \"" + parameter.GetName() + "\" for the tool.";
      }
      files.emplace_back(parameter.GetName(), file + "#" + dataNode->GetID());
      return std::string();
    }
    files.emplace_back(parameter.GetName(), file);
    return std::string();
  }
  vtkSmartPointer<vtkKSDLStorageNode> storage = storageNodeFor(dataNode);
  if (!storage)
  {
    return "\"" + parameter.GetName() + "\": a " + dataNode->GetClassName() + " cannot be handed to a tool.";
  }
  storage->SetFileName(file.c_str());
  storage->SetUseCompression(0);
  vtkSmartPointer<vtkKSDLNode> written = dataNode;
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(dataNode);
  if (markups && markups->GetNumberOfDefinedControlPoints() < markups->GetNumberOfControlPoints() &&
      !markups->GetFixedNumberOfControlPoints())
  {
    // A point file holds no position states: the tool gets the placed
    // points only.
    vtkSmartPointer<vtkKSDLMarkupsNode> placed =
      vtkSmartPointer<vtkKSDLMarkupsNode>::Take(vtkKSDLMarkupsNode::SafeDownCast(markups->CreateNodeInstance()));
    placed->CopyContent(markups);
    for (int n = placed->GetNumberOfControlPoints() - 1; n >= 0; --n)
    {
      if (placed->GetNthControlPointPositionStatus(n) != vtkKSDLMarkupsNode::PositionDefined)
      {
        placed->RemoveNthControlPoint(n);
      }
    }
    written = placed;
  }
  if (!storage->WriteData(written))
  {
    return "Cannot write the input \"" + parameter.GetName() +
           "\" for the tool: " + storage->GetUserMessages()->GetAllMessagesAsString();
  }
  files.emplace_back(parameter.GetName(), file);
  return std::string();
}
} // namespace

namespace vtkTarnelCLIModuleLogicPrivate
{
/// Stages the inputs and builds the argument list of a run (calling thread).
/// False when the run cannot start; the reason is then the run's error text.
bool prepareRun(vtkTarnelCLIModuleLogic* logic, vtkKSDLCommandLineModuleNode* node, vtkTarnelCLIRun& run)
{
  run.Node = node;
  run.Logic = logic;
  run.KeepFiles = !logic->GetDeleteTemporaryFiles();
  auto fail = [&](const std::string& reason) {
    std::lock_guard<std::mutex> lock(run.Mutex);
    run.ErrorText += reason + "\n";
    run.ExitCode = 1;
    return false;
  };
  vtkKSDLScene* scene = node->GetScene() ? node->GetScene() : logic->GetKSDLScene();
  std::string reason = prepareTool(logic, node, run);
  std::vector<AddedHierarchy> added;
  if (reason.empty())
  {
    added = addMissingModelHierarchies(run.Description, node, scene);
  }
  if (reason.empty() && checkNumberParameters(run.Description, node, reason) &&
      checkNodeParameters(run.Description, node, scene, reason))
  {
    reason = makeRunFolder(logic, run);
  }
  if (!reason.empty())
  {
    // A run that does not start leaves the scene as it found it.
    removeAddedModelHierarchies(added, node, scene);
    return fail(reason);
  }
  const ModuleDescription& description = run.Description;

  // The arguments of the node parameters: coordinates, blocks in memory or
  // files of the run's folder.
  std::vector<std::pair<std::string, std::string>> files;
  int counter = 0;
  // Volumes go to a tool in this process without files unless the module
  // forbids it, or its files are kept for a look at them.
  const bool inMemory = run.InProcess && logic->GetAllowInMemoryTransfer() && !run.KeepFiles;
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    if (!parameter.IsNodeKind())
    {
      continue;
    }
    const std::string id = node->GetParameterAsString(parameter.GetName());
    vtkKSDLNode* dataNode = parameterDataNode(scene, node, parameter, id);
    if (!dataNode)
    {
      continue;
    }
    if (parameter.GetTag() == "point" || parameter.GetTag() == "region")
    {
      reason = coordinateArguments(parameter, dataNode, files);
    }
    else if (inMemory && handedOverInMemory(parameter, dataNode))
    {
      inMemoryArgument(run, parameter, dataNode, id, files);
    }
    else
    {
      reason = fileArgument(run, parameter, dataNode, id, counter, files);
    }
    if (!reason.empty())
    {
      removeAddedModelHierarchies(added, node, scene);
      return fail(reason);
    }
  }
  if (description.HasReturnParameters())
  {
    run.ReturnParameterFile = run.Folder + "/returnparameters.txt";
  }
  run.Command = logic->BuildCommandLine(node, files, run.ReturnParameterFile);
  if (run.InProcess)
  {
    // The program name of an in-process call is the module's.
    run.Command.front() = description.GetTitle();
  }

  // Cancelling the node reaches the run through its modified event.
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&run);
  callback->SetCallback(&nodeModifiedDuringRun);
  run.NodeObserverTag = node->AddObserver(vtkCommand::ModifiedEvent, callback);
  return true;
}
} // namespace vtkTarnelCLIModuleLogicPrivate
