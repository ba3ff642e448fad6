#include "vtkKSDLSceneViewStorageNode.h"

#include "vtkKSDLSceneViewNode.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceNode.h>

#include <tarnelFileReplacement.h>
#include <vtkToolkitBridgeImageFileChecker.h>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPNGReader.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <functional>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLSceneViewStorageNode);

namespace
{
/// In the captured-states bundle each node is the state of the sequence at
/// this place in the scene view browser's list, at this index value.
const char* StateNumberAttribute = "SceneViews.StateNumber";
const char* StateIndexValueAttribute = "SceneViews.IndexValue";

/// A scene view made without a screenshot (a script may make one) is written
/// as a one-pixel placeholder carrying this text: its captured states are
/// saved beside it like any other's, and reading it back gives a scene view
/// without a screenshot again.
const char* NoScreenshotKey = "Tarnel.SceneView";
const char* NoScreenshotValue = "no screenshot";

bool NoScreenshot(vtkImageData* image)
{
  return !image || !image->GetPointData() || !image->GetPointData()->GetScalars() || image->GetNumberOfPoints() == 0;
}

vtkSmartPointer<vtkImageData> Placeholder()
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(1, 1, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  *static_cast<unsigned char*>(image->GetScalarPointer()) = 0;
  return image;
}

/// True for the placeholder image itself (one black pixel of one byte): a
/// real screenshot that carries the marker text is kept as the screenshot.
bool IsPlaceholder(vtkImageData* image)
{
  if (NoScreenshot(image))
  {
    return false;
  }
  int dims[3];
  image->GetDimensions(dims);
  return dims[0] == 1 && dims[1] == 1 && dims[2] == 1 && image->GetScalarType() == VTK_UNSIGNED_CHAR &&
         image->GetNumberOfScalarComponents() == 1 && *static_cast<unsigned char*>(image->GetScalarPointer()) == 0;
}

bool Writable(vtkImageData* image)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  int dims[3];
  image->GetDimensions(dims);
  const int type = image->GetScalarType();
  const int components = image->GetNumberOfScalarComponents();
  return dims[0] > 0 && dims[1] > 0 && dims[2] == 1 && (type == VTK_UNSIGNED_CHAR || type == VTK_UNSIGNED_SHORT) &&
         components >= 1 && components <= 4;
}

/// A captured state (one sequence of the scene view's browser) to be written
/// beside the screenshot.
struct CapturedState
{
  vtkSmartPointer<vtkKSDLSequenceNode> Sequence;
  vtkSmartPointer<vtkKSDLStorageNode> Storage;
  bool Written = false;
  std::string PreviousFileName;
  std::vector<std::string> PreviousFileNames;
  std::string Target;
  std::string Staged;
};

/// The full path of the folder of \a screenshotFile and its name without
/// its last extension ("/a/View1.png": "/a" and "View1"), which the files of
/// the scene view's captured states are named after.
void ScreenshotFolderAndBase(const std::string& screenshotFile, std::string& folder, std::string& base)
{
  folder = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(screenshotFile));
  base = vtksys::SystemTools::GetFilenameName(screenshotFile);
  const std::string::size_type dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0)
  {
    base = base.substr(0, dot);
  }
}

/// The captured states of \a node kept in files of their own (as scene
/// views were saved before their states were kept together) that are not
/// on disk beside \a screenshotFile as they are now: those changed since
/// they were last read or written, and those whose file is elsewhere (the
/// scene is saved into another folder).
std::vector<CapturedState> StatesToWrite(vtkKSDLSceneViewNode* node, const std::string& screenshotFile)
{
  std::vector<CapturedState> states;
  vtkKSDLSequenceBrowserNode* browser = node ? node->GetSceneViewBrowserNode() : nullptr;
  if (!browser || !node->GetScene() || browser->GetScene() != node->GetScene())
  {
    return states;
  }
  std::string folder;
  std::string base;
  ScreenshotFolderAndBase(screenshotFile, folder, base);
  std::set<std::string> usedNames;
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    if (!sequence || sequence->GetNumberOfDataNodes() == 0)
    {
      continue;
    }
    CapturedState state;
    state.Sequence = sequence;
    state.Storage = sequence->GetStorageNode();
    if (!state.Storage)
    {
      // Kept with the other states of the scene view in one file.
      continue;
    }
    if (!sequence->GetModifiedSinceRead())
    {
      const std::string current = state.Storage->GetFullNameFromFileName();
      if (!current.empty() &&
          vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(current)) == folder &&
          vtksys::SystemTools::FileExists(current, true))
      {
        usedNames.insert(vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameName(current)));
        continue;
      }
    }
    state.PreviousFileName = state.Storage->GetFileName() ? state.Storage->GetFileName() : "";
    for (int i = 0; i < state.Storage->GetNumberOfFileNames(); ++i)
    {
      state.PreviousFileNames.push_back(state.Storage->GetNthFileName(i));
    }
    // Named after the screenshot and the node whose state it keeps.
    vtkKSDLNode* proxy = browser->GetProxyNode(sequence);
    const std::string part =
      tarnel::SafeFileName(proxy && proxy->GetName() ? proxy->GetName() : "", std::to_string(states.size() + 1));
    const char* extension = state.Storage->GetDefaultWriteFileExtension();
    const std::string suffix = extension && *extension ? std::string(".") + extension : std::string();
    std::string name = base + "_" + part + suffix;
    for (int i = 1; usedNames.count(vtksys::SystemTools::LowerCase(name)); ++i)
    {
      name = base + "_" + part + "_" + std::to_string(i) + suffix;
    }
    usedNames.insert(vtksys::SystemTools::LowerCase(name));
    state.Target = folder + "/" + name;
    states.push_back(state);
  }
  return states;
}

/// The captured states of \a node that no storage node of their own keeps
/// (those of every scene view captured in this form), with their places in
/// the browser's list: all of them are written together into one scene
/// bundle beside the screenshot, instead of one file each.
std::vector<std::pair<int, vtkKSDLSequenceNode*>> CompactStates(vtkKSDLSceneViewNode* node)
{
  std::vector<std::pair<int, vtkKSDLSequenceNode*>> states;
  vtkKSDLSequenceBrowserNode* browser = node ? node->GetSceneViewBrowserNode() : nullptr;
  if (!browser || !node->GetScene() || browser->GetScene() != node->GetScene())
  {
    return states;
  }
  std::vector<vtkKSDLSequenceNode*> sequences;
  browser->GetSynchronizedSequenceNodes(sequences, true);
  for (size_t i = 0; i < sequences.size(); ++i)
  {
    if (sequences[i] && !sequences[i]->GetStorageNode() && sequences[i]->GetNumberOfDataNodes() > 0)
    {
      states.emplace_back(static_cast<int>(i), sequences[i]);
    }
  }
  return states;
}

/// The file of the captured states of the scene view whose screenshot is
/// \a screenshotFile: "View1.png" keeps them in "View1_states.ksb".
std::string CompactStatesFile(const std::string& screenshotFile)
{
  std::string folder;
  std::string base;
  ScreenshotFolderAndBase(screenshotFile, folder, base);
  return folder + "/" + base + "_states.ksb";
}

/// Writes \a states into the scene bundle \a fileName: a copy of each item
/// of each sequence, marked with the sequence's place and the item's index
/// value.
bool WriteCompactStates(vtkKSDLScene* scene, const std::vector<std::pair<int, vtkKSDLSequenceNode*>>& states,
  const std::string& fileName, vtkKSDLMessageCollection* messages, const std::function<void(double)>& progress)
{
  vtkNew<vtkKSDLScene> statesScene;
  scene->CopyRegisteredNodesToScene(statesScene);
  for (size_t k = 0; k < states.size(); ++k)
  {
    vtkKSDLSequenceNode* sequence = states[k].second;
    for (int item = 0; item < sequence->GetNumberOfDataNodes(); ++item)
    {
      vtkKSDLNode* dataNode = sequence->GetNthDataNode(item);
      if (!dataNode)
      {
        continue;
      }
      vtkSmartPointer<vtkKSDLNode> copy = vtkSmartPointer<vtkKSDLNode>::Take(dataNode->CreateNodeInstance());
      copy->CopyContent(dataNode, false);
      copy->SetName(dataNode->GetName());
      copy->SetAttribute(StateNumberAttribute, std::to_string(states[k].first).c_str());
      copy->SetAttribute(StateIndexValueAttribute, sequence->GetNthIndexValue(item).c_str());
      if (!statesScene->AddNode(copy))
      {
        messages->AddError("Cannot gather the captured state of " +
                           std::string(dataNode->GetName() ? dataNode->GetName() : "a node") + ".");
        return false;
      }
    }
    progress(0.8 * static_cast<double>(k + 1) / static_cast<double>(states.size()));
  }
  return statesScene->WriteToKSB(fileName.c_str(), messages);
}

/// Gives \a state's storage node back the files it had.
void Restore(CapturedState& state)
{
  int wasModifying = state.Storage->StartModify();
  state.Storage->SetFileName(state.PreviousFileName.empty() ? nullptr : state.PreviousFileName.c_str());
  state.Storage->ResetFileNameList();
  for (const std::string& name : state.PreviousFileNames)
  {
    state.Storage->AddFileName(name.c_str());
  }
  state.Storage->EndModify(wasModifying);
  if (state.Written)
  {
    // Written to the staging folder only: still to be saved.
    state.Sequence->StorableModified();
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSceneViewStorageNode::vtkKSDLSceneViewStorageNode()
{
  this->UseCompression = 1;
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewStorageNode::~vtkKSDLSceneViewStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLSceneViewStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLSceneViewNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLSceneViewStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  return node && (NoScreenshot(node->GetScreenShot()) || Writable(node->GetScreenShot()));
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
int vtkKSDLSceneViewStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkPNGReader> reader;
  if (!node || !reader->CanReadFile(fullName.c_str()))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot " + fullName + ": not a PNG image.");
    return 0;
  }
  // libpng ends the process on some damaged files inside the PNG reader:
  // the file is decoded once with its errors caught first.
  std::string damaged;
  if (!vtkToolkitBridgeImageFileChecker::CheckPngFile(fullName, damaged))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot: " + damaged + ".");
    return 0;
  }
  reader->SetFileName(fullName.c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  if (reader->GetErrorCode() != 0 || !Writable(image))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot " + fullName + ".");
    return 0;
  }
  // The captured states kept together beside the screenshot are read and
  // checked whole before anything of the scene view changes.
  struct ReadState
  {
    vtkKSDLSequenceNode* Sequence;
    std::string IndexValue;
    vtkKSDLNode* Node;
  };
  std::vector<ReadState> read;
  std::vector<vtkSmartPointer<vtkKSDLScene>> statesScenes;
  for (int i = 0; i < this->GetNumberOfFileNames(); ++i)
  {
    const std::string statesFile = this->GetFullNameFromNthFileName(i);
    vtkKSDLSequenceBrowserNode* browser = node->GetSceneViewBrowserNode();
    if (!browser || !node->GetScene())
    {
      this->UserMessages->AddError(
        "Cannot read the captured states " + statesFile + ": the scene view has no browser.");
      return 0;
    }
    auto statesScene = vtkSmartPointer<vtkKSDLScene>::New();
    node->GetScene()->CopyRegisteredNodesToScene(statesScene);
    if (!statesScene->ReadFromKSB(statesFile.c_str(), true, this->UserMessages))
    {
      this->UserMessages->AddError("Cannot read the captured states " + statesFile + " of the scene view.");
      return 0;
    }
    statesScenes.push_back(statesScene);
    std::vector<vtkKSDLSequenceNode*> sequences;
    browser->GetSynchronizedSequenceNodes(sequences, true);
    std::vector<vtkKSDLNode*> nodes;
    statesScene->GetNodesByClass("vtkKSDLNode", nodes);
    for (vtkKSDLNode* state : nodes)
    {
      const char* number = state->GetAttribute(StateNumberAttribute);
      if (!number)
      {
        continue;
      }
      char* end = nullptr;
      const long place = std::strtol(number, &end, 10);
      const char* value = state->GetAttribute(StateIndexValueAttribute);
      if (!end || *end || place < 0 || place >= static_cast<long>(sequences.size()) || !value || !*value)
      {
        this->UserMessages->AddError("The captured states " + statesFile + " do not match the scene view's nodes.");
        return 0;
      }
      read.push_back(ReadState{ sequences[static_cast<size_t>(place)], value, state });
    }
    // Every state must fit the sequence it names: all items of one sequence
    // of one class, the class of the node the sequence restores (or of the
    // items it holds). Checked before anything changes, so that a refused
    // file leaves the scene view as it was and still restorable.
    std::map<vtkKSDLSequenceNode*, std::string> classes;
    for (const ReadState& state : read)
    {
      std::string expected;
      auto known = classes.find(state.Sequence);
      if (known != classes.end())
      {
        expected = known->second;
      }
      else if (vtkKSDLNode* proxy = browser->GetProxyNode(state.Sequence))
      {
        expected = proxy->GetClassName();
      }
      else
      {
        expected = state.Sequence->GetDataNodeClassName();
      }
      if (!expected.empty() && expected != state.Node->GetClassName())
      {
        vtkKSDLNode* proxy = browser->GetProxyNode(state.Sequence);
        this->UserMessages->AddError("The captured states " + statesFile +
                                     " do not match the scene view's nodes: the state of " +
                                     (proxy && proxy->GetName() ? std::string(proxy->GetName()) : "a node") + " is a " +
                                     state.Node->GetClassName() + ", not a " + expected + ".");
        return 0;
      }
      classes[state.Sequence] = state.Node->GetClassName();
    }
  }
  bool placeholder = false;
  for (size_t n = 0; n < reader->GetNumberOfTextChunks(); ++n)
  {
    const char* key = reader->GetTextKey(static_cast<int>(n));
    const char* value = reader->GetTextValue(static_cast<int>(n));
    placeholder =
      placeholder || (key && value && std::string(key) == NoScreenshotKey && std::string(value) == NoScreenshotValue);
  }
  node->SetScreenShot(placeholder && IsPlaceholder(image) ? nullptr : image);
  std::set<vtkKSDLSequenceNode*> emptied;
  for (const ReadState& state : read)
  {
    if (emptied.insert(state.Sequence).second)
    {
      state.Sequence->RemoveAllDataNodes();
    }
    state.Node->RemoveAttribute(StateNumberAttribute);
    state.Node->RemoveAttribute(StateIndexValueAttribute);
    state.Sequence->SetDataNodeAtValue(state.Node, state.IndexValue, true);
  }
  // The sequences hold what their file holds.
  for (vtkKSDLSequenceNode* sequence : emptied)
  {
    sequence->StorableReadOrWritten();
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLSceneViewStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  if (!node)
  {
    this->UserMessages->AddError("Cannot write " + fullName + ": not a scene view.");
    return 0;
  }
  vtkSmartPointer<vtkImageData> image = node->GetScreenShot();
  const bool placeholder = NoScreenshot(image);
  if (placeholder)
  {
    image = Placeholder();
  }
  else if (!Writable(image))
  {
    this->UserMessages->AddError(
      "Cannot write " + fullName + ": the scene view's screenshot is not an image of 8- or 16-bit values.");
    return 0;
  }
  // The screenshot and the captured states the scene view restores are
  // written into a staging folder beside the screenshot and moved in place
  // only when all of them are written: a failed write leaves the old files.
  std::vector<CapturedState> states = StatesToWrite(node, fullName);
  const std::vector<std::pair<int, vtkKSDLSequenceNode*>> compact = CompactStates(node);
  const std::string compactTarget = compact.empty() ? std::string() : CompactStatesFile(fullName);
  std::vector<std::string> targets;
  for (const CapturedState& state : states)
  {
    targets.push_back(state.Target);
  }
  if (!compactTarget.empty())
  {
    targets.push_back(compactTarget);
  }
  for (const std::string& target : targets)
  {
    if (vtksys::SystemTools::FileExists(target) && !vtksys::SystemTools::FileExists(target, true))
    {
      this->UserMessages->AddError("Cannot write " + fullName + ": " + target + " is a folder.");
      return 0;
    }
  }
  auto progress = [this](double fraction) { this->InvokeEvent(vtkCommand::ProgressEvent, &fraction); };
  progress(0.0);
  std::string error;
  const std::string staging = tarnel::CreateFolderBeside(fullName, &error);
  if (staging.empty())
  {
    this->UserMessages->AddError("Cannot write " + fullName + (error.empty() ? "." : ": " + error + "."));
    return 0;
  }
  const std::string stagedScreenshot = staging + "/" + vtksys::SystemTools::GetFilenameName(fullName);
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName(stagedScreenshot.c_str());
  writer->SetInputData(image);
  writer->SetCompressionLevel(this->UseCompression ? 5 : 0);
  if (placeholder)
  {
    writer->AddText(NoScreenshotKey, NoScreenshotValue);
  }
  writer->Write();
  bool ok = writer->GetErrorCode() == 0 && vtksys::SystemTools::FileExists(stagedScreenshot, true);
  if (!ok)
  {
    // The reason is found where the image was being written (the staging
    // folder, which may lie on another, full, disk).
    this->UserMessages->AddError("Failed to write " + fullName + WriteFailureEnding(stagedScreenshot));
  }
  for (CapturedState& state : states)
  {
    if (!ok)
    {
      break;
    }
    state.Staged = staging + "/" + vtksys::SystemTools::GetFilenameName(state.Target);
    int wasModifying = state.Storage->StartModify();
    state.Storage->ResetFileNameList();
    state.Storage->SetFileName(state.Staged.c_str());
    state.Storage->EndModify(wasModifying);
    if (!state.Storage->WriteData(state.Sequence))
    {
      this->UserMessages->AddError("Cannot write the captured state " + state.Target + " of the scene view.");
      this->UserMessages->AddMessages(state.Storage->GetUserMessages(), "  ");
      ok = false;
      break;
    }
    state.Written = true;
  }
  const std::string stagedCompact =
    compactTarget.empty() ? std::string() : staging + "/" + vtksys::SystemTools::GetFilenameName(compactTarget);
  if (ok && !compact.empty() &&
      !WriteCompactStates(node->GetScene(), compact, stagedCompact, this->UserMessages, progress))
  {
    this->UserMessages->AddError("Cannot write the captured states " + compactTarget + " of the scene view.");
    ok = false;
  }
  // The states first: a scene view is never read with a screenshot newer
  // than its states.
  for (CapturedState& state : states)
  {
    if (ok && !tarnel::ReplaceFile(state.Staged, state.Target, &error))
    {
      this->UserMessages->AddError("Cannot write " + state.Target + ": " + error + ".");
      ok = false;
    }
  }
  if (ok && !compactTarget.empty() && !tarnel::ReplaceFile(stagedCompact, compactTarget, &error))
  {
    this->UserMessages->AddError("Cannot write " + compactTarget + ": " + error + ".");
    ok = false;
  }
  if (ok && !tarnel::ReplaceFile(stagedScreenshot, fullName, &error))
  {
    this->UserMessages->AddError("Cannot write " + fullName + ": " + error + ".");
    ok = false;
  }
  for (CapturedState& state : states)
  {
    if (!ok)
    {
      Restore(state);
      continue;
    }
    int wasModifying = state.Storage->StartModify();
    state.Storage->SetFileName(state.Target.c_str());
    state.Storage->EndModify(wasModifying);
  }
  vtksys::SystemTools::RemoveADirectory(staging);
  if (ok)
  {
    // The states kept together are saved now: nothing left to save for them.
    for (const auto& state : compact)
    {
      state.second->StorableReadOrWritten();
    }
    // The scene file names the captured states' file with the screenshot.
    int wasModifying = this->StartModify();
    this->ResetFileNameList();
    if (!compactTarget.empty())
    {
      this->AddFileName(compactTarget.c_str());
    }
    this->EndModify(wasModifying);
  }
  progress(1.0);
  return ok ? 1 : 0;
}
