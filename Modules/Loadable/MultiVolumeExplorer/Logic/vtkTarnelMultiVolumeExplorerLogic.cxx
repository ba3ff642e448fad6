/*
 * Connects multi-volume support to a scene and converts a list of image files into one NRRD file.
 * Setting a scene first runs the base class, then observes scene events and registers the
 * multi-volume node classes. Loading takes a separate path: a caller passes in the Volumes logic,
 * which receives a factory that builds linked volume, display and storage nodes in the scene. The
 * conversion uses neither path, as it reads and writes through local nodes that are not added to
 * the scene.
 */
#include "vtkTarnelMultiVolumeExplorerLogic.h"

#include <vtkKSDLMultiVolumeDisplayNode.h>
#include <vtkKSDLMultiVolumeNode.h>
#include <vtkKSDLMultiVolumeStorageNode.h>
#include <vtkTarnelVolumesLogic.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <tarnelNrrdFileName.h>

#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

vtkStandardNewMacro(vtkTarnelMultiVolumeExplorerLogic);

namespace
{
//----------------------------------------------------------------------------
// The nodes of one multi-volume file: the Volumes logic reads the file
// through the storage node and drops the set when it does not read it.
vtkTarnelVolumesLogic::ArchetypeVolumeNodeSet MultiVolumeNodeSetFactory(std::string& volumeName, vtkKSDLScene* scene,
  int loadingOptions)
{
  vtkTarnelVolumesLogic::ArchetypeVolumeNodeSet nodeSet(scene);

  vtkNew<vtkKSDLMultiVolumeNode> volume;
  volume->SetName(volumeName.c_str());
  // Each node joins the scene before its ID is read, because the volume refers to its display and
  // storage nodes by ID.
  scene->AddNode(volume);

  vtkNew<vtkKSDLMultiVolumeDisplayNode> display;
  scene->AddNode(display);
  volume->SetAndObserveDisplayNodeID(display->GetID());

  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  // The mask keeps only the CenterImage bit, so the setter gets zero when that option is off and
  // the bit's own value, not necessarily 1, when it is on.
  storage->SetCenterImage(loadingOptions & vtkTarnelVolumesLogic::CenterImage);
  scene->AddNode(storage);
  volume->SetAndObserveStorageNodeID(storage->GetID());

  nodeSet.StorageNode = storage.GetPointer();
  nodeSet.DisplayNode = display.GetPointer();
  nodeSet.Node = volume.GetPointer();
  return nodeSet;
}

} // namespace

//----------------------------------------------------------------------------
vtkTarnelMultiVolumeExplorerLogic::vtkTarnelMultiVolumeExplorerLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelMultiVolumeExplorerLogic::~vtkTarnelMultiVolumeExplorerLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // The base class has to take in the scene first: both calls below read it through
  // GetKSDLScene(), not from newScene.
  this->Superclass::SetKSDLSceneInternal(newScene);
  this->InitializeEventListeners();
  this->RegisterNodes();
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::InitializeEventListeners()
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndBatchProcessEvent);
  this->SetAndObserveKSDLSceneEvents(this->GetKSDLScene(), events);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::UpdateFromKSDLScene() {}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::RegisterNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // With no scene set there is nowhere to register, so this returns quietly.
  if (!scene)
  {
    return;
  }
  // The array owns the prototypes until the function returns; the loop only borrows raw pointers.
  vtkSmartPointer<vtkKSDLNode> prototypes[] = { vtkSmartPointer<vtkKSDLMultiVolumeNode>::New(),
    vtkSmartPointer<vtkKSDLMultiVolumeDisplayNode>::New(), vtkSmartPointer<vtkKSDLMultiVolumeStorageNode>::New() };
  for (vtkKSDLNode* prototype : prototypes)
  {
    // Skipping known class names makes repeated calls on the same scene harmless.
    if (!scene->IsNodeClassRegistered(prototype->GetClassName()))
    {
      scene->RegisterNodeClass(prototype);
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogic::RegisterArchetypeVolumeNodeSetFactory(vtkTarnelVolumesLogic* volumesLogic)
{
  if (volumesLogic)
  {
    // Only the function is handed over here; no nodes are created until it is called.
    volumesLogic->PreRegisterArchetypeVolumeNodeSetFactory(MultiVolumeNodeSetFactory);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelMultiVolumeExplorerLogic::StoreVolumeNode(const std::vector<std::string>& fileNames,
  const std::string& outputFileName)
{
  if (fileNames.empty())
  {
    vtkErrorMacro("StoreVolumeNode: no image files given.");
    return false;
  }
  // Checking the name before reading means a bad output name fails without loading any image.
  if (!tarnel::IsNrrdFileName(outputFileName))
  {
    vtkErrorMacro("StoreVolumeNode: the output file is written as NRRD and must be named .nrrd or .nhdr, not \""
                  << outputFileName << "\".");
    return false;
  }
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  // The first file serves as the archetype and is also in the list: for a, b, c the file name is a
  // and the list is a, b, c, in the caller's order.
  storage->SetFileName(fileNames.front().c_str());
  storage->ResetFileNameList();
  for (const std::string& fileName : fileNames)
  {
    storage->AddFileName(fileName.c_str());
  }
  storage->SetSingleFile(0);
  if (!storage->ReadData(volume, false))
  {
    vtkErrorMacro(
      "StoreVolumeNode: cannot read the image files: " << storage->GetUserMessages()->GetAllMessagesAsString());
    return false;
  }
  // The same storage node now writes, so the input names are cleared before the output name
  // replaces the archetype.
  storage->ResetFileNameList();
  storage->SetFileName(outputFileName.c_str());
  storage->SetWriteFileFormat("nrrd");
  storage->SetURI(nullptr);
  if (!storage->WriteData(volume))
  {
    vtkErrorMacro("StoreVolumeNode: cannot write " << outputFileName << ": "
                                                   << storage->GetUserMessages()->GetAllMessagesAsString());
    return false;
  }
  return true;
}
