// The scene bundles of vtkKSDLScene: the data bundle folder, and the bundle
// files written from it and extracted from them.
#include "vtkKSDLScene.h"

#include "vtkKSDLArchive.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLNode.h"
#include "vtkKSDLStorableNode.h"
#include "vtkKSDLStorageNode.h"
#include "vtkKSDLTextNode.h"

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <vtkCommand.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The work folders of bundle saves: "<temporary folder>/<prefix><mark>".
const char* const BundleWriteFolderPrefix = "KSDLBundleWrite-";

/// Bundle copies extracted by the scenes of this process; removed at exit
/// when a scene was never deleted.
std::mutex& ExtractedFoldersMutex()
{
  static std::mutex mutex;
  return mutex;
}

std::set<std::string>& ExtractedFolders()
{
  static std::set<std::string> folders;
  return folders;
}

void RemoveExtractedFoldersAtExit()
{
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  for (const std::string& folder : ExtractedFolders())
  {
    vtksys::SystemTools::RemoveADirectory(folder);
  }
  ExtractedFolders().clear();
}

void RegisterExtractedFolder(const std::string& folder)
{
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  std::set<std::string>& folders = ExtractedFolders();
  // Registered after the statics it uses exist, so it runs before they go.
  static const bool registered = std::atexit(RemoveExtractedFoldersAtExit) == 0;
  (void)registered;
  folders.insert(folder);
}

void RemoveExtractedFolder(const std::string& folder)
{
  vtksys::SystemTools::RemoveADirectory(folder);
  std::lock_guard<std::mutex> lock(ExtractedFoldersMutex());
  ExtractedFolders().erase(folder);
}
} // namespace

// Scene bundles
//----------------------------------------------------------------------------
void vtkKSDLScene::SetTemporaryDirectory(const char* directory)
{
  this->TemporaryDirectory = directory ? directory : "";
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::GetTemporaryDirectory() const
{
  if (!this->TemporaryDirectory.empty())
  {
    return this->TemporaryDirectory;
  }
  std::string tmp;
  if (vtksys::SystemTools::GetEnv("TMPDIR", tmp) && !tmp.empty())
  {
    return tmp;
  }
  return "/tmp";
}

//----------------------------------------------------------------------------
std::string vtkKSDLScene::CreatePrivateTemporaryFolder(const std::string& prefix)
{
  std::string parent = this->GetTemporaryDirectory();
  if (!vtksys::SystemTools::FileIsDirectory(parent) && !vtksys::SystemTools::MakeDirectory(parent))
  {
    return std::string();
  }
  std::string pattern = parent + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes a new folder only the user can enter.
  if (!mkdtemp(buffer.data()))
  {
    return std::string();
  }
  return std::string(buffer.data());
}

namespace
{
struct StorageState
{
  vtkSmartPointer<vtkKSDLStorageNode> StorageNode;
  std::string FileName;
  std::vector<std::string> FileNames;
  // The node whose data has never been written got this storage node for
  // the bundle only: it is taken away again unless the scene stays there.
  vtkSmartPointer<vtkKSDLStorableNode> AddedFor;
};

/// A data file as its writer left it in a bundle's folder.
struct WrittenFile
{
  std::string Path;
  std::string NodeName;
  off_t Size = 0;
  long long ModifiedNanoseconds = 0;
};

/// \a path's size and time of change into \a file; false when there is no
/// such file.
bool StateOfFile(const std::string& path, WrittenFile& file)
{
  // A file the data files' batch has not put in place yet is the pending
  // file that will replace it (the same file, renamed at commit).
  const std::string pending = tarnel::ReplacementBatch::PendingFileOf(path);
  const std::string& current = pending.empty() ? path : pending;
  struct stat state;
  if (::stat(current.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
  {
    return false;
  }
  file.Size = state.st_size;
  file.ModifiedNanoseconds = static_cast<long long>(state.st_mtim.tv_sec) * 1000000000LL + state.st_mtim.tv_nsec;
  return true;
}

std::string NameOrID(vtkKSDLNode* node)
{
  return node->GetName() ? node->GetName() : node->GetID();
}

/// The storage node that writes \a storable into a bundle, its file names
/// kept in \a state. Data made in memory has no file yet: the node gets its
/// default storage node, so that the data goes into the bundle. Null for a
/// node with nothing to write (no default storage, no data), which stays a
/// scene-file entry only, and for a text node, whose text the scene file
/// holds while it has no storage node.
vtkKSDLStorageNode* BundleStorageNode(vtkKSDLScene* scene, vtkKSDLStorableNode* storable, StorageState& state)
{
  vtkKSDLStorageNode* storageNode = storable->GetStorageNode();
  if (!storageNode)
  {
    if (storable->IsA("vtkKSDLTextNode"))
    {
      return nullptr;
    }
    vtkSmartPointer<vtkKSDLStorageNode> created =
      vtkSmartPointer<vtkKSDLStorageNode>::Take(storable->CreateDefaultStorageNode());
    if (!created || !created->CanWriteFromReferenceNode(storable))
    {
      return nullptr;
    }
    storageNode = vtkKSDLStorageNode::SafeDownCast(scene->AddNode(created));
    if (!storageNode)
    {
      return nullptr;
    }
    storable->SetAndObserveStorageNodeID(storageNode->GetID());
    state.AddedFor = storable;
  }
  state.StorageNode = storageNode;
  state.FileName = storageNode->GetFileName() ? storageNode->GetFileName() : "";
  for (int i = 0; i < storageNode->GetNumberOfFileNames(); ++i)
  {
    state.FileNames.push_back(storageNode->GetNthFileName(i));
  }
  return storageNode;
}

/// The name of \a storable's data file in the bundle: its file's name (or
/// the node's), a safe name, in the extension of its file when the storage
/// node writes it, else its default one; made unique among \a usedNames (in
/// any case), which it joins.
std::string BundleFileName(vtkKSDLStorableNode* storable, vtkKSDLStorageNode* storageNode, const std::string& fileName,
  std::set<std::string>& usedNames)
{
  std::string base;
  std::string extension;
  if (!fileName.empty())
  {
    std::string original = vtksys::SystemTools::GetFilenameName(fileName);
    extension = storageNode->GetSupportedFileExtension(original.c_str(), true, true);
    base = original.substr(0, original.size() - std::min(original.size(), extension.size()));
    extension = original.substr(base.size());
    // A format the storage node only reads (a DICOM file) goes into the
    // bundle in its default write format.
    vtkNew<vtkStringArray> writable;
    vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(storageNode->GetSupportedWriteFileTypes(), writable);
    bool written = false;
    for (vtkIdType i = 0; i < writable->GetNumberOfValues() && !written; ++i)
    {
      written = vtksys::SystemTools::LowerCase(writable->GetValue(i)) == vtksys::SystemTools::LowerCase(extension);
    }
    if (!written)
    {
      extension.clear();
    }
  }
  if (base.empty())
  {
    base = NameOrID(storable);
  }
  if (extension.empty())
  {
    const char* defaultExtension = storageNode->GetDefaultWriteFileExtension();
    extension = (defaultExtension && *defaultExtension) ? std::string(".") + defaultExtension : std::string();
  }
  base = tarnel::SafeFileName(base, "data");
  std::string candidate = base + extension;
  for (int i = 1; usedNames.count(vtksys::SystemTools::LowerCase(candidate)); ++i)
  {
    candidate = base + "_" + std::to_string(i) + extension;
  }
  usedNames.insert(vtksys::SystemTools::LowerCase(candidate));
  return candidate;
}

/// The files \a storageNode names now, as they were written, into
/// \a writtenFiles (checked again once every node is written). False, with
/// the error reported, when its main file was not written.
bool NoteWrittenFiles(vtkKSDLScene* scene, vtkKSDLStorableNode* storable, vtkKSDLStorageNode* storageNode,
  std::vector<WrittenFile>& writtenFiles, vtkKSDLMessageCollection* userMessages)
{
  const std::string name = NameOrID(storable);
  const std::string written = storageNode->GetFileName() ? storageNode->GetFileName() : "";
  std::vector<std::string> named{ written };
  for (int i = 0; i < storageNode->GetNumberOfFileNames(); ++i)
  {
    std::string file = storageNode->GetNthFileName(i) ? storageNode->GetNthFileName(i) : "";
    if (!file.empty() && !vtksys::SystemTools::FileIsFullPath(file))
    {
      file = vtksys::SystemTools::GetFilenamePath(written) + "/" + file;
    }
    named.push_back(file);
  }
  for (std::size_t i = 0; i < named.size(); ++i)
  {
    WrittenFile file;
    file.Path = vtksys::SystemTools::CollapseFullPath(named[i]);
    file.NodeName = name;
    const bool exists = !named[i].empty() && StateOfFile(file.Path, file);
    if (exists)
    {
      writtenFiles.push_back(file);
    }
    else if (i == 0)
    {
      vtkErrorWithObjectMacro(scene, "WriteToDataBundleDirectory failed: " << file.Path << " was not written");
      if (userMessages)
      {
        userMessages->AddError("The data file " + file.Path + " of " + name + " is missing from the scene bundle.");
      }
      return false;
    }
  }
  return true;
}

/// Every data file the scene names is still in the folder as its writer
/// left it (another process may have removed or changed one meanwhile): a
/// bundle made of it reads back whole.
bool WrittenFilesUnchanged(vtkKSDLScene* scene, const std::vector<WrittenFile>& writtenFiles,
  vtkKSDLMessageCollection* userMessages)
{
  for (const WrittenFile& before : writtenFiles)
  {
    WrittenFile now;
    const bool exists = StateOfFile(before.Path, now);
    if (!exists || now.Size != before.Size || now.ModifiedNanoseconds != before.ModifiedNanoseconds)
    {
      const std::string problem = exists ? " was changed after it was written" : " is missing";
      vtkErrorWithObjectMacro(scene, "WriteToDataBundleDirectory failed: " << before.Path << problem);
      if (userMessages)
      {
        userMessages->AddError(
          "The data file " + before.Path + " of " + before.NodeName + problem + ": the scene bundle is not written.");
      }
      return false;
    }
  }
  return true;
}

/// Gives the storage nodes their file names back, and takes away those
/// made for the bundle only.
void RestoreStorageStates(vtkKSDLScene* scene, std::vector<StorageState>& states)
{
  for (StorageState& state : states)
  {
    if (state.AddedFor)
    {
      state.AddedFor->SetAndObserveStorageNodeID(nullptr);
      scene->RemoveNode(state.StorageNode);
      continue;
    }
    int wasModifying = state.StorageNode->StartModify();
    state.StorageNode->SetFileName(state.FileName.empty() ? nullptr : state.FileName.c_str());
    state.StorageNode->ResetFileNameList();
    for (const std::string& name : state.FileNames)
    {
      state.StorageNode->AddFileName(name.c_str());
    }
    state.StorageNode->EndModify(wasModifying);
  }
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToDataBundleDirectory(const char* directory, bool keepNewLocation,
  vtkKSDLMessageCollection* userMessages)
{
  if (!directory || !*directory)
  {
    vtkErrorMacro("WriteToDataBundleDirectory failed: no folder given");
    if (userMessages)
    {
      userMessages->AddError("No data bundle folder given.");
    }
    return false;
  }
  std::string bundleFolder = vtksys::SystemTools::CollapseFullPath(directory);
  std::string bundleName = tarnel::SafeFileName(vtksys::SystemTools::GetFilenameName(bundleFolder), "Scene");
  std::string dataFolder = bundleFolder + "/Data";
  if (!vtksys::SystemTools::MakeDirectory(dataFolder))
  {
    vtkErrorMacro("WriteToDataBundleDirectory failed: cannot create " << dataFolder);
    if (userMessages)
    {
      userMessages->AddError("Cannot create the folder " + dataFolder + ".");
    }
    return false;
  }

  // The data files are written into the bundle under new names; unless the
  // scene is to stay there, it gets its own file names, URL and root
  // directory back afterwards.
  std::string previousURL = this->URL;
  std::string previousRoot = this->RootDirectory;
  vtkTimeStamp previousStoredTime = this->StoredTime;
  std::vector<StorageState> states;
  std::set<std::string> usedNames;
  std::vector<WrittenFile> writtenFiles;
  bool success = true;

  this->SetRootDirectory(bundleFolder.c_str());
  // The data files go into place together, synced once, before the scene
  // file names them; a save that fails on the way leaves every old file.
  tarnel::ReplacementBatch dataFiles;
  for (vtkKSDLNode* node : std::vector<vtkKSDLNode*>(this->GetClassList("vtkKSDLStorableNode")))
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    if (!storable || !storable->GetSaveWithScene())
    {
      continue;
    }
    StorageState state;
    vtkKSDLStorageNode* storageNode = BundleStorageNode(this, storable, state);
    if (!storageNode)
    {
      continue;
    }
    states.push_back(state);
    const std::string candidate = BundleFileName(storable, storageNode, state.FileName, usedNames);
    int wasModifying = storageNode->StartModify();
    storageNode->ResetFileNameList();
    storageNode->SetFileName((dataFolder + "/" + candidate).c_str());
    storageNode->EndModify(wasModifying);
    if (!storageNode->WriteData(storable))
    {
      std::string name = NameOrID(storable);
      vtkErrorMacro("WriteToDataBundleDirectory failed: cannot write the data of " << name);
      if (userMessages)
      {
        userMessages->AddError("Cannot write the data of " + name + " into the scene bundle.");
        userMessages->AddMessages(storageNode->GetUserMessages(), "  ");
      }
      success = false;
      break;
    }
    if (!NoteWrittenFiles(this, storable, storageNode, writtenFiles, userMessages))
    {
      success = false;
      break;
    }
  }

  if (success)
  {
    std::string error;
    if (!dataFiles.Commit(&error))
    {
      vtkErrorMacro("WriteToDataBundleDirectory failed: " << error);
      if (userMessages)
      {
        userMessages->AddError("Cannot write the data files of the scene bundle: " + error + ".");
      }
      success = false;
    }
  }
  if (success)
  {
    std::string sceneFile = bundleFolder + "/" + bundleName + ".ksdl";
    int wasLoadingFromString = this->LoadFromXMLString;
    this->LoadFromXMLString = 0;
    success = this->Commit(sceneFile.c_str(), userMessages) != 0;
    this->LoadFromXMLString = wasLoadingFromString;
  }
  success = success && WrittenFilesUnchanged(this, writtenFiles, userMessages);

  if (!success || !keepNewLocation)
  {
    RestoreStorageStates(this, states);
    this->SetURL(previousURL.c_str());
    this->SetRootDirectory(previousRoot.c_str());
  }
  if (!success)
  {
    this->StoredTime = previousStoredTime;
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::WriteToKSB(const char* filename, vtkObject* /*thumbnail*/, vtkKSDLMessageCollection* userMessages)
{
  if (!filename || !*filename)
  {
    vtkErrorMacro("WriteToKSB failed: no file name");
    if (userMessages)
    {
      userMessages->AddError("No scene bundle file name given.");
    }
    return false;
  }
  std::string bundleFile = vtksys::SystemTools::CollapseFullPath(filename);
  std::string bundleName = vtksys::SystemTools::GetFilenameName(bundleFile);
  if (bundleName.size() > 4 && vtksys::SystemTools::LowerCase(bundleName.substr(bundleName.size() - 4)) == ".ksb")
  {
    bundleName = bundleName.substr(0, bundleName.size() - 4);
  }
  bundleName = tarnel::SafeFileName(bundleName, "Scene");

  // The work folder of a save is in the one of this process, named after
  // it: what a killed save left is recognised and removed by the next save
  // (or start) of another process.
  const std::string temporary = this->GetTemporaryDirectory();
  vtkKSDLScene::RemoveLeftoversOfEndedProcesses(temporary);
  std::string processError;
  std::string processFolder;
  if (vtksys::SystemTools::FileIsDirectory(temporary) || vtksys::SystemTools::MakeDirectory(temporary))
  {
    processFolder = tarnel::ProcessFolder(temporary, BundleWriteFolderPrefix, &processError);
  }
  std::string workFolder;
  if (!processFolder.empty())
  {
    std::string pattern = processFolder + "/save-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    workFolder = mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
  }
  if (workFolder.empty())
  {
    vtkErrorMacro("WriteToKSB failed: cannot create a temporary folder in " << temporary << " " << processError);
    if (userMessages)
    {
      userMessages->AddError("Cannot create a temporary folder in " + temporary + ".");
    }
    return false;
  }
  std::string bundleFolder = workFolder + "/" + bundleName;
  vtkTimeStamp previousStoredTime = this->StoredTime;
  bool success = this->WriteToDataBundleDirectory(bundleFolder.c_str(), false, userMessages);
  if (success)
  {
    vtkNew<vtkKSDLMessageCollection> archiveMessages;
    success = vtkKSDLArchive::Zip(bundleFile, bundleFolder, archiveMessages);
    if (userMessages)
    {
      userMessages->AddMessages(archiveMessages);
    }
    if (!success)
    {
      this->StoredTime = previousStoredTime;
      if (userMessages)
      {
        // The archive's last error holds the reason the system gave while
        // the partial archive was there; one asked now may find none.
        std::string reason = tarnel::WriteFailureReason(bundleFile);
        for (int i = archiveMessages->GetNumberOfMessages() - 1; reason.empty() && i >= 0; --i)
        {
          if (archiveMessages->GetNthMessageType(i) == vtkCommand::ErrorEvent)
          {
            reason = archiveMessages->GetNthMessageText(i);
            // The reason alone when the message names the bundle already.
            const std::string named = "Cannot write archive '" + bundleFile + "': ";
            if (reason.compare(0, named.size(), named) == 0)
            {
              reason = reason.substr(named.size());
            }
          }
        }
        userMessages->AddError(
          "Cannot write the scene bundle " + bundleFile + (reason.empty() ? "." : ": " + reason + "."));
      }
    }
  }
  vtksys::SystemTools::RemoveADirectory(workFolder);
  // Left when another save of this process still works in it.
  ::rmdir(processFolder.c_str());
  return success;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveLeftoversOfEndedProcesses(const std::string& temporaryDirectory)
{
  tarnel::RemoveLeftoversOfEndedProcesses(temporaryDirectory, BundleWriteFolderPrefix);
}

//----------------------------------------------------------------------------
bool vtkKSDLScene::ReadFromKSB(const char* fullFilePath, bool clear, vtkKSDLMessageCollection* userMessages)
{
  if (!fullFilePath || !*fullFilePath || !vtksys::SystemTools::FileExists(fullFilePath, true))
  {
    std::string name = fullFilePath ? fullFilePath : "";
    vtkErrorMacro("ReadFromKSB failed: file not found: " << name);
    if (userMessages)
    {
      userMessages->AddError("Scene bundle file not found: " + name);
    }
    return false;
  }
  std::string bundleFile = fullFilePath;
  std::string extractFolder = this->CreatePrivateTemporaryFolder("KSDLBundle");
  if (extractFolder.empty())
  {
    vtkErrorMacro("ReadFromKSB failed: cannot create a temporary folder in " << this->GetTemporaryDirectory());
    if (userMessages)
    {
      userMessages->AddError("Cannot create a temporary folder in " + this->GetTemporaryDirectory() + ".");
    }
    return false;
  }

  std::vector<std::string> extractedFiles;
  vtkNew<vtkKSDLMessageCollection> archiveMessages;
  if (!vtkKSDLArchive::Unzip(bundleFile, extractFolder, archiveMessages, &extractedFiles))
  {
    vtkErrorMacro("ReadFromKSB failed: cannot extract " << bundleFile);
    if (userMessages)
    {
      userMessages->AddError("Cannot read the scene bundle " + bundleFile + ": the archive is damaged or refused.");
      userMessages->AddMessages(archiveMessages, "  ");
    }
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }

  // The scene file: the shallowest .ksdl of the bundle (first by name).
  std::string sceneFile;
  size_t sceneDepth = std::string::npos;
  std::sort(extractedFiles.begin(), extractedFiles.end());
  for (const std::string& file : extractedFiles)
  {
    std::string lower = vtksys::SystemTools::LowerCase(file);
    if (lower.size() < 5 || lower.compare(lower.size() - 5, 5, ".ksdl") != 0)
    {
      continue;
    }
    size_t depth = std::count(file.begin(), file.end(), '/');
    if (depth < sceneDepth)
    {
      sceneDepth = depth;
      sceneFile = file;
    }
  }
  if (sceneFile.empty())
  {
    vtkErrorMacro("ReadFromKSB failed: no scene file in " << bundleFile);
    if (userMessages)
    {
      userMessages->AddError("The scene bundle " + bundleFile + " holds no scene file (.ksdl).");
    }
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }

  // ReadScene parses the whole scene file before it changes the scene.
  int wasLoadingFromString = this->LoadFromXMLString;
  this->LoadFromXMLString = 0;
  std::string previousURL = this->URL;
  this->ConfinedDataFolder = extractFolder;
  bool nodesAdded = false;
  int ok = this->ReadScene(sceneFile.c_str(), clear, userMessages, &nodesAdded);
  this->ConfinedDataFolder.clear();
  this->LoadFromXMLString = wasLoadingFromString;
  if (!ok && nodesAdded && userMessages)
  {
    // The nodes are in the scene, some without their data (named above):
    // the bundle is where the scene is, as after a whole read, and the
    // read fails.
    userMessages->AddError(
      "The scene bundle " + bundleFile + " was not read whole: the data of some nodes is missing.");
  }
  if (!ok && !nodesAdded)
  {
    if (userMessages)
    {
      userMessages->AddError("Cannot read the scene of the scene bundle " + bundleFile + ".");
    }
    this->SetURL(previousURL.c_str());
    vtksys::SystemTools::RemoveADirectory(extractFolder);
    return false;
  }
  // The extracted copy goes when the scene is closed (or the process ends):
  // the scene is where the bundle is, so that saving it never writes into
  // that copy. (The data nodes keep reading their files from the copy.)
  const std::string bundleFolder =
    vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(bundleFile));
  auto insideCopy = [&extractFolder](const std::string& path) {
    const std::string full = vtksys::SystemTools::CollapseFullPath(path);
    return full == extractFolder || full.compare(0, extractFolder.size() + 1, extractFolder + "/") == 0;
  };
  if (insideCopy(this->URL))
  {
    const std::string sceneName = vtksys::SystemTools::GetFilenameWithoutLastExtension(bundleFile) + ".ksdl";
    this->SetURL((bundleFolder + "/" + sceneName).c_str());
  }
  if (insideCopy(this->RootDirectory))
  {
    this->SetRootDirectory(bundleFolder.c_str());
  }
  this->LastExtractedBundleDirectory = extractFolder;
  // The copy goes when the scene is closed or deleted (or the process ends).
  this->ExtractedBundleFolders.push_back(extractFolder);
  RegisterExtractedFolder(extractFolder);
  return ok != 0;
}

//----------------------------------------------------------------------------
void vtkKSDLScene::RemoveExtractedBundles()
{
  for (const std::string& folder : this->ExtractedBundleFolders)
  {
    RemoveExtractedFolder(folder);
  }
  this->ExtractedBundleFolders.clear();
  this->LastExtractedBundleDirectory.clear();
}
