/*
 * Loads image files into volume nodes, converts volumes to label maps or scalar volumes, and
 * applies named window, level and colour settings. AddArchetypeVolume is the entry for loading: it
 * tries the registered node set factories, then a short list of node and storage classes picked
 * from the file, and leaves the messages in LastReadMessages. ReadVolumeWithFactory and ReadVolume
 * make the single attempts and rely on that caller having checked the scene. Both conversions go
 * through CopyVolumeContent. The display presets form a fixed table, used both to apply a preset
 * and to recognise the one in use.
 */
#include "vtkTarnelVolumesLogic.h"

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNRRDStorageNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>

#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkTarnelVolumesLogic);

//----------------------------------------------------------------------------
vtkTarnelVolumesLogic::vtkTarnelVolumesLogic()
  : LastReadMessages(vtkKSDLMessageCollection::New())
{
}

//----------------------------------------------------------------------------
vtkTarnelVolumesLogic::~vtkTarnelVolumesLogic()
{
  this->LastReadMessages->Delete();
}

//----------------------------------------------------------------------------
void vtkTarnelVolumesLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LastReadMessages: " << this->LastReadMessages->GetNumberOfMessages() << "\n";
}

//----------------------------------------------------------------------------
vtkTarnelVolumesLogic::ArchetypeVolumeNodeSet::ArchetypeVolumeNodeSet(vtkKSDLScene* scene)
  : Scene(scene)
{
}

//----------------------------------------------------------------------------
void vtkTarnelVolumesLogic::PreRegisterArchetypeVolumeNodeSetFactory(ArchetypeVolumeNodeSetFactory factory)
{
  if (!factory || std::find(this->PreRegisteredFactories.begin(), this->PreRegisteredFactories.end(), factory) !=
                    this->PreRegisteredFactories.end())
  {
    return;
  }
  // The newest goes to the front and is tried first: after registering A and then B the order is
  // B, A. Registering A again changes nothing, because of the test above.
  this->PreRegisteredFactories.insert(this->PreRegisteredFactories.begin(), factory);
}

//----------------------------------------------------------------------------
int vtkTarnelVolumesLogic::GetNumberOfPreRegisteredArchetypeVolumeNodeSetFactories() const
{
  return static_cast<int>(this->PreRegisteredFactories.size());
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkTarnelVolumesLogic::ReadVolumeWithFactory(int factoryIndex, const char* fileName,
  const char* volumeName, int loadingOptions, vtkStringArray* fileList)
{
  // Makes one attempt with the factory's own nodes. The scene and the index are not tested here:
  // AddArchetypeVolume has checked the scene and passes only indices within the list. Null means
  // that this factory did not read the file.
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::string name = scene->GetUniqueNameByString(volumeName && *volumeName ? volumeName : "Volume");
  ArchetypeVolumeNodeSet set = this->PreRegisteredFactories[factoryIndex](name, scene, loadingOptions);
  vtkKSDLStorageNode* storage = set.StorageNode;
  vtkKSDLVolumeNode* volume = set.Node;
  bool read = false;
  if (storage && volume)
  {
    storage->SetFileName(fileName);
    if (fileList)
    {
      for (vtkIdType i = 0; i < fileList->GetNumberOfValues(); ++i)
      {
        storage->AddFileName(fileList->GetValue(i).c_str());
      }
    }
    storage->SetSingleFile((loadingOptions & SingleFile) != 0 ? 1 : 0);
    read = storage->ReadData(volume) != 0;
  }
  if (!read)
  {
    // Not this factory's kind of file: its nodes go again.
    for (vtkKSDLNode* node : { static_cast<vtkKSDLNode*>(set.DisplayNode), static_cast<vtkKSDLNode*>(storage),
           static_cast<vtkKSDLNode*>(volume) })
    {
      if (node && node->GetScene() == scene)
      {
        scene->RemoveNode(node);
      }
    }
    return nullptr;
  }
  // The messages of the attempt that succeeded replace those of the load so far. The messages of a
  // refused factory are not copied, so a later kind of read starts without them.
  this->LastReadMessages->ClearMessages();
  this->LastReadMessages->AddMessages(storage->GetUserMessages());
  this->SetDefaultDisplay(volume, loadingOptions);
  return volume;
}

//----------------------------------------------------------------------------
vtkKSDLMessageCollection* vtkTarnelVolumesLogic::GetLastReadMessages() const
{
  return this->LastReadMessages;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkTarnelVolumesLogic::AddArchetypeVolume(const char* fileName, const char* volumeName,
  int loadingOptions, vtkStringArray* fileList)
{
  // One load: the header that picks the node class, the multi-frame
  // readers' looks and the read itself share one read of a NRRD header.
  const tarnel::NrrdHeaderLoad headerLoad;
  this->LastReadMessages->ClearMessages();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    this->LastReadMessages->AddError(scene ? "No file name given." : "No scene to load the volume into.");
    return nullptr;
  }
  const bool labelMap = (loadingOptions & LabelMap) != 0;
  const char* scalarClass = labelMap ? "vtkKSDLLabelMapVolumeNode" : "vtkKSDLScalarVolumeNode";

  // The kinds of node tried, in order: a NRRD header says what it holds;
  // other files are read as scalar images first, then as images of several
  // components per voxel.
  std::vector<std::pair<std::string, std::string>> candidates;
  // A list of one file does not count as a series. A NRRD file given with a list of three files
  // therefore goes through the general branch below, and its header is not asked for a node class.
  const bool series = fileList && fileList->GetNumberOfValues() > 1;
  if (tarnel::IsNrrdFileName(fileName) && !series)
  {
    const std::string nodeClass = vtkKSDLNRRDStorageNode::GetNodeClassForFile(fileName);
    if (nodeClass == "vtkKSDLDiffusionWeightedVolumeNode" || nodeClass == "vtkKSDLDiffusionTensorVolumeNode")
    {
      candidates.emplace_back(nodeClass, "vtkKSDLNRRDStorageNode");
    }
    else if (nodeClass == "vtkKSDLVectorVolumeNode")
    {
      candidates.emplace_back(nodeClass, "vtkKSDLVolumeArchetypeStorageNode");
    }
    else
    {
      // Unreadable headers go to the scalar read, which reports why.
      candidates.emplace_back(scalarClass, "vtkKSDLVolumeArchetypeStorageNode");
    }
  }
  else
  {
    candidates.emplace_back(scalarClass, "vtkKSDLVolumeArchetypeStorageNode");
    // A label map has one scalar per voxel, so no vector fallback is offered; an image refused for
    // its several components then fails to load as a label map.
    if (!labelMap)
    {
      candidates.emplace_back("vtkKSDLVectorVolumeNode", "vtkKSDLVolumeArchetypeStorageNode");
    }
  }

  // Pre-registered node sets first (e.g. multi-frame volumes).
  for (size_t i = 0; i < this->PreRegisteredFactories.size(); ++i)
  {
    if (vtkKSDLVolumeNode* volume =
          this->ReadVolumeWithFactory(static_cast<int>(i), fileName, volumeName, loadingOptions, fileList))
    {
      return volume;
    }
  }
  // Example with an RGB image and two candidates: at i = 0 the scalar read returns
  // RefusedComponents and 1 is not 2, so the loop goes on. At i = 1 the vector read decides, since
  // 2 equals the size and the loop stops even if that read is refused.
  for (size_t i = 0; i < candidates.size(); ++i)
  {
    vtkKSDLVolumeNode* volume = nullptr;
    const ReadOutcome outcome = this->ReadVolume(candidates[i].first, candidates[i].second, fileName, volumeName,
      loadingOptions, fileList, volume);
    if (outcome == ReadOutcome::Read)
    {
      this->LastReadMessages->ClearMessages();
      if (vtkKSDLStorageNode* storage = volume->GetStorageNode())
      {
        this->LastReadMessages->AddMessages(storage->GetUserMessages());
      }
      return volume;
    }
    // The scalar read refuses images of several components: only that
    // refusal makes the next kind worth a try.
    if (outcome != ReadOutcome::RefusedComponents || i + 1 == candidates.size())
    {
      break;
    }
    // The refusal must go before the next try: ReadVolume adds its general error only while the
    // list is empty.
    this->LastReadMessages->ClearMessages();
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkTarnelVolumesLogic::ReadOutcome vtkTarnelVolumesLogic::ReadVolume(const std::string& nodeClass,
  const std::string& storageClass, const char* fileName, const char* volumeName, int loadingOptions,
  vtkStringArray* fileList, vtkKSDLVolumeNode*& result)
{
  // Makes one attempt with freshly created nodes. The result stays null unless Read is returned.
  // The scene must exist, as AddArchetypeVolume has checked.
  result = nullptr;
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkSmartPointer<vtkKSDLStorageNode> storage = vtkSmartPointer<vtkKSDLStorageNode>::Take(
    vtkKSDLStorageNode::SafeDownCast(scene->CreateNodeByClass(storageClass.c_str())));
  vtkSmartPointer<vtkKSDLVolumeNode> volume = vtkSmartPointer<vtkKSDLVolumeNode>::Take(
    vtkKSDLVolumeNode::SafeDownCast(scene->CreateNodeByClass(nodeClass.c_str())));
  if (!storage || !volume)
  {
    this->LastReadMessages->AddError("Cannot create a node of class " + (storage ? nodeClass : storageClass) + ".");
    return ReadOutcome::Failed;
  }
  storage->SetFileName(fileName);
  if (fileList)
  {
    for (vtkIdType i = 0; i < fileList->GetNumberOfValues(); ++i)
    {
      storage->AddFileName(fileList->GetValue(i).c_str());
    }
  }
  storage->SetSingleFile((loadingOptions & SingleFile) != 0 ? 1 : 0);
  if (vtkKSDLVolumeArchetypeStorageNode* archetype = vtkKSDLVolumeArchetypeStorageNode::SafeDownCast(storage))
  {
    archetype->SetCenterImage((loadingOptions & CenterImage) != 0 ? 1 : 0);
    archetype->SetLabelMap((loadingOptions & LabelMap) != 0 ? 1 : 0);
    // This option is inverted: the flag asks to discard the orientation, while the storage node is
    // told whether to use it. With the flag set it gets 0.
    archetype->SetUseOrientationFromFile((loadingOptions & DiscardOrientation) != 0 ? 0 : 1);
  }
  else if (vtkKSDLNRRDStorageNode* nrrd = vtkKSDLNRRDStorageNode::SafeDownCast(storage))
  {
    nrrd->SetCenterImage((loadingOptions & CenterImage) != 0 ? 1 : 0);
  }

  // The node is read before it enters the scene: a failed read adds nothing.
  const std::string baseName = volumeName && *volumeName ? volumeName : "Volume";
  volume->SetName(scene->GetUniqueNameByString(baseName.c_str()).c_str());
  if (!storage->ReadData(volume))
  {
    this->LastReadMessages->AddMessages(storage->GetUserMessages());
    if (this->LastReadMessages->GetNumberOfMessages() == 0)
    {
      this->LastReadMessages->AddError(std::string("Cannot read volume file ") + fileName + ".");
    }
    vtkKSDLVolumeArchetypeStorageNode* archetype = vtkKSDLVolumeArchetypeStorageNode::SafeDownCast(storage);
    // Only the archetype storage node can report refused components here; for a NRRD storage node
    // the cast gives null and the outcome is Failed, so no other kind is tried.
    return archetype && archetype->GetLastReadResult() == vtkKSDLVolumeArchetypeStorageNode::ReadRefusedComponents
             ? ReadOutcome::RefusedComponents
             : ReadOutcome::Failed;
  }

  // The storage node goes in first because the scene assigns its ID, which the volume needs for
  // its link below.
  scene->AddNode(storage);
  scene->AddNode(volume);
  volume->SetAndObserveStorageNodeID(storage->GetID());
  this->SetDefaultDisplay(volume, loadingOptions);
  result = volume;
  return ReadOutcome::Read;
}

//----------------------------------------------------------------------------
void vtkTarnelVolumesLogic::SetDefaultDisplay(vtkKSDLVolumeNode* volume, int loadingOptions)
{
  volume->CreateDefaultDisplayNodes();
  if (vtkKSDLScalarVolumeDisplayNode* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode()))
  {
    // Label maps keep their window and level unless the caller asks for the automatic ones, as
    // their voxels are label numbers, not intensities; other volumes get them in any case. Display
    // nodes that are not scalar ones are left alone.
    if ((loadingOptions & AutoWindowLevel) != 0 || !volume->IsA("vtkKSDLLabelMapVolumeNode"))
    {
      display->SetAutoWindowLevel(1);
    }
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelVolumesLogic::CopyVolumeContent(vtkKSDLScene* scene, vtkKSDLVolumeNode* output, vtkKSDLVolumeNode* input,
  bool toLabels)
{
  // Both conversions share this method. The checks come before StartModify and before the output
  // is touched, so a call that fails them leaves the output as it was.
  if (!scene || !output || !input || !input->GetImageData() || !input->GetImageData()->GetPointData()->GetScalars())
  {
    vtkErrorMacro("Volume conversion failed: " << (!scene                ? "no scene"
                                                   : (!output || !input) ? "no volume"
                                                                         : "the input volume holds no image"));
    return false;
  }
  vtkImageData* image = input->GetImageData();
  vtkNew<vtkImageData> copy;
  const int type = image->GetScalarType();
  // Only floating point voxels are cast, as labels are whole numbers: 2.7 becomes 2. Integer
  // images keep their type, and nothing is cast on the way to a scalar volume.
  if (toLabels && (type == VTK_FLOAT || type == VTK_DOUBLE))
  {
    vtkNew<vtkImageCast> cast;
    cast->SetInputData(image);
    cast->SetOutputScalarTypeToShort();
    cast->Update();
    copy->DeepCopy(cast->GetOutput());
  }
  else
  {
    copy->DeepCopy(image);
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  input->GetIJKToRASMatrix(ijkToRAS);

  // Change events are held back until EndModify, so observers see the image, geometry, transform
  // and display together. The old state is handed back there, which keeps an outer StartModify of
  // the caller in force.
  const int wasModifying = output->StartModify();
  output->SetIJKToRASMatrix(ijkToRAS);
  output->SetAndObserveImageData(copy);
  output->SetAndObserveTransformNodeID(input->GetTransformNodeID());
  // An output already in a scene stays where it is. A new one has to enter before the display node
  // is created below, since that node is kept in a scene too.
  if (!output->GetScene())
  {
    scene->AddNode(output);
  }
  // A display of the wrong kind (a label display on a scalar volume or the
  // reverse) is replaced by the default one of the output's kind.
  vtkKSDLVolumeDisplayNode* display = output->GetVolumeDisplayNode();
  const bool labelDisplay = display && display->IsA("vtkKSDLLabelMapVolumeDisplayNode");
  // Example: a scalar output with a label display compares true with false, so the display is
  // replaced. Without a display nothing is removed and the default one is created below.
  if (display && labelDisplay != toLabels)
  {
    output->RemoveAllDisplayNodeIDs();
    scene->RemoveNode(display);
  }
  output->CreateDefaultDisplayNodes();
  if (!toLabels)
  {
    if (vtkKSDLScalarVolumeDisplayNode* scalarDisplay =
          vtkKSDLScalarVolumeDisplayNode::SafeDownCast(output->GetDisplayNode()))
    {
      scalarDisplay->SetAutoWindowLevel(1);
    }
  }
  output->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeNode* vtkTarnelVolumesLogic::CreateLabelVolumeFromVolume(vtkKSDLScene* scene,
  vtkKSDLLabelMapVolumeNode* labelNode, vtkKSDLVolumeNode* inputVolume)
{
  return this->CopyVolumeContent(scene, labelNode, inputVolume, true) ? labelNode : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* vtkTarnelVolumesLogic::CreateScalarVolumeFromVolume(vtkKSDLScene* scene,
  vtkKSDLScalarVolumeNode* scalarNode, vtkKSDLVolumeNode* inputVolume)
{
  // A label map node can be passed as a scalar volume node, so the compiler does not catch it.
  // Without this test the label map would receive unconverted voxels and a scalar display.
  if (scalarNode && scalarNode->IsA("vtkKSDLLabelMapVolumeNode"))
  {
    vtkErrorMacro("CreateScalarVolumeFromVolume failed: the output is a label map");
    return nullptr;
  }
  return this->CopyVolumeContent(scene, scalarNode, inputVolume, false) ? scalarNode : nullptr;
}

//----------------------------------------------------------------------------
namespace
{
std::vector<vtkTarnelVolumesLogic::VolumeDisplayPreset> Presets()
{
  // The table is built anew at each call. IDs must stay unique, as lookups return the first match,
  // and the order here is the order of GetVolumeDisplayPresetIDs.
  std::vector<vtkTarnelVolumesLogic::VolumeDisplayPreset> presets;
  // The icons are resources of the Volumes module's widget library.
  auto add = [&](const char* id, const char* icon, const char* name, const char* description, double window,
               double level, const char* color) {
    vtkTarnelVolumesLogic::VolumeDisplayPreset preset;
    preset.id = id;
    preset.name = name;
    preset.description = description;
    preset.icon = std::string(":/Icons/WindowLevelPreset-") + icon + ".png";
    preset.window = window;
    preset.level = level;
    preset.colorNodeID = color;
    presets.push_back(preset);
  };
  add("CT-bone", "CT-bone", "CT-bone", "Emphasize bone in a CT volume.", 1000, 400, "vtkKSDLColorTableNodeGrey");
  add("CT-air", "CT-air", "CT-air", "Emphasize air in a CT volume.", 1000, -426, "vtkKSDLColorTableNodeGrey");
  // Window is the width of the shown range and level its centre: 350 and 40 cover 40 - 175 to 40 +
  // 175, that is -135 to 215.
  add("CT-abdomen", "Abdomen", "CT-abdomen", "Emphasize soft tissue in a CT volume.", 350, 40,
    "vtkKSDLColorTableNodeGrey");
  add("CT-brain", "Brain", "CT-brain", "Emphasize brain tissue in a CT volume.", 100, 50, "vtkKSDLColorTableNodeGrey");
  add("CT-lung", "Lung", "CT-lung", "Emphasize lung tissue in a CT volume.", 1400, -500, "vtkKSDLColorTableNodeGrey");
  // The colour presets use a table every scene has.
  add("PET", "PET", "PET", "Display a PET volume with the Viridis colormap.", 10000, 6000,
    "vtkKSDLColorTableNodeFileViridis.txt");
  add("DTI", "DTI", "DTI", "Display a diffusion scalar map with the Viridis colormap.", 1, 0.5,
    "vtkKSDLColorTableNodeFileViridis.txt");
  return presets;
}
} // namespace

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelVolumesLogic::GetVolumeDisplayPresetIDs() const
{
  std::vector<std::string> ids;
  for (const VolumeDisplayPreset& preset : Presets())
  {
    ids.push_back(preset.id);
  }
  return ids;
}

//----------------------------------------------------------------------------
vtkTarnelVolumesLogic::VolumeDisplayPreset vtkTarnelVolumesLogic::GetVolumeDisplayPreset(
  const std::string& presetId) const
{
  for (const VolumeDisplayPreset& preset : Presets())
  {
    if (preset.id == presetId)
    {
      return preset;
    }
  }
  return VolumeDisplayPreset();
}

//----------------------------------------------------------------------------
bool vtkTarnelVolumesLogic::ApplyVolumeDisplayPreset(vtkKSDLScalarVolumeDisplayNode* displayNode,
  const std::string& presetId)
{
  const VolumeDisplayPreset preset = this->GetVolumeDisplayPreset(presetId);
  if (!displayNode || preset.id.empty())
  {
    vtkErrorMacro(
      "ApplyVolumeDisplayPreset failed: " << (displayNode ? "unknown preset " + presetId : "no display node"));
    return false;
  }
  const int wasModifying = displayNode->StartModify();
  // Automatic mode is switched off first, so that it does not replace the window and level set
  // next.
  displayNode->SetAutoWindowLevel(0);
  displayNode->SetWindowLevel(preset.window, preset.level);
  vtkKSDLScene* scene = displayNode->GetScene();
  // A colour table missing from the scene is skipped and the current colours stay; the call still
  // returns true with window and level applied.
  if (!preset.colorNodeID.empty() && scene && scene->GetNodeByID(preset.colorNodeID.c_str()))
  {
    displayNode->SetAndObserveColorNodeID(preset.colorNodeID.c_str());
  }
  displayNode->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelVolumesLogic::GetAppliedVolumeDisplayPresetId(vtkKSDLVolumeDisplayNode* displayNode) const
{
  // Works out the preset from the display's current values, as ApplyVolumeDisplayPreset records no
  // ID. Moving the level from 40 to 41 after CT-abdomen therefore gives an empty string, and so
  // does switching to automatic window and level.
  vtkKSDLScalarVolumeDisplayNode* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(displayNode);
  if (!scalarDisplay || scalarDisplay->GetAutoWindowLevel())
  {
    return std::string();
  }
  vtkKSDLScene* scene = scalarDisplay->GetScene();
  const char* colorNodeID = scalarDisplay->GetColorNodeID();
  for (const VolumeDisplayPreset& preset : Presets())
  {
    // Exact comparison of doubles is enough because ApplyVolumeDisplayPreset hands over the very
    // same constants.
    if (preset.window != scalarDisplay->GetWindow() || preset.level != scalarDisplay->GetLevel())
    {
      continue;
    }
    // Mirrors ApplyVolumeDisplayPreset: colour counts only when the preset's table is in the
    // scene. Otherwise a preset applied without its table would not be recognised.
    const bool colorApplies = !preset.colorNodeID.empty() && scene && scene->GetNodeByID(preset.colorNodeID.c_str());
    if (colorApplies && (!colorNodeID || preset.colorNodeID != colorNodeID))
    {
      continue;
    }
    return preset.id;
  }
  return std::string();
}
