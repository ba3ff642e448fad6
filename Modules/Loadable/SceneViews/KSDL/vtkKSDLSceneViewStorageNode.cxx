#include "vtkKSDLSceneViewStorageNode.h"

#include "vtkKSDLSceneViewNode.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceNode.h>

#include <tarnelFileReplacement.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPNGReader.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <set>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLSceneViewStorageNode);

namespace
{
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
  bool StorageAdded = false;
  bool Written = false;
  std::string PreviousFileName;
  std::vector<std::string> PreviousFileNames;
  std::string Target;
  std::string Staged;
};

/// The captured states of \a node that are not on disk beside \a screenshotFile
/// as they are now: those changed since they were last read or written, and
/// those whose file is elsewhere (the scene is saved into another folder).
std::vector<CapturedState> StatesToWrite(vtkKSDLSceneViewNode* node, const std::string& screenshotFile)
{
  std::vector<CapturedState> states;
  vtkKSDLSequenceBrowserNode* browser = node ? node->GetSceneViewBrowserNode() : nullptr;
  if (!browser || !node->GetScene() || browser->GetScene() != node->GetScene())
  {
    return states;
  }
  const std::string folder = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(screenshotFile));
  std::string base = vtksys::SystemTools::GetFilenameName(screenshotFile);
  const std::string::size_type dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0)
  {
    base = base.substr(0, dot);
  }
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
    if (state.Storage && !sequence->GetModifiedSinceRead())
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
    if (!state.Storage)
    {
      state.Storage = vtkSmartPointer<vtkKSDLStorageNode>::Take(sequence->CreateDefaultStorageNode());
      state.StorageAdded = true;
      if (!state.Storage)
      {
        // Nothing can write it; the scene view is written without it.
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

/// Gives \a state's storage node back the files it had and takes away a
/// storage node added for the write.
void Restore(CapturedState& state)
{
  if (state.StorageAdded)
  {
    if (state.Storage->GetScene())
    {
      state.Sequence->SetAndObserveStorageNodeID(nullptr);
      state.Storage->GetScene()->RemoveNode(state.Storage);
    }
  }
  else
  {
    int wasModifying = state.Storage->StartModify();
    state.Storage->SetFileName(state.PreviousFileName.empty() ? nullptr : state.PreviousFileName.c_str());
    state.Storage->ResetFileNameList();
    for (const std::string& name : state.PreviousFileNames)
    {
      state.Storage->AddFileName(name.c_str());
    }
    state.Storage->EndModify(wasModifying);
  }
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
  return node && Writable(node->GetScreenShot());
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
  reader->SetFileName(fullName.c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  if (reader->GetErrorCode() != 0 || !Writable(image))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot " + fullName + ".");
    return 0;
  }
  node->SetScreenShot(image);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLSceneViewStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkImageData* image = node ? node->GetScreenShot() : nullptr;
  if (!Writable(image))
  {
    this->UserMessages->AddError(
      "Cannot write " + fullName + ": the scene view has no screenshot of 8- or 16-bit values to write.");
    return 0;
  }
  // The screenshot and the captured states the scene view restores are
  // written into a staging folder beside the screenshot and moved in place
  // only when all of them are written: a failed write leaves the old files.
  std::vector<CapturedState> states = StatesToWrite(node, fullName);
  for (const CapturedState& state : states)
  {
    if (vtksys::SystemTools::FileExists(state.Target) && !vtksys::SystemTools::FileExists(state.Target, true))
    {
      this->UserMessages->AddError("Cannot write " + fullName + ": " + state.Target + " is a folder.");
      return 0;
    }
  }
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
  writer->Write();
  bool ok = writer->GetErrorCode() == 0 && vtksys::SystemTools::FileExists(stagedScreenshot, true);
  if (!ok)
  {
    this->UserMessages->AddError("Failed to write " + fullName + ".");
  }
  for (CapturedState& state : states)
  {
    if (!ok)
    {
      break;
    }
    if (state.StorageAdded && !node->GetScene()->AddNode(state.Storage))
    {
      state.StorageAdded = false;
      this->UserMessages->AddError("Cannot write the captured states of " + fullName + ".");
      ok = false;
      break;
    }
    if (state.StorageAdded)
    {
      state.Sequence->SetAndObserveStorageNodeID(state.Storage->GetID());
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
  return ok ? 1 : 0;
}
