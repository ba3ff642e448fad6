/*
 * Loads model files into the logic's scene and switches the visibility of the models already
 * there. Loading reads the file into nodes outside the scene first, then adds and links them, so a
 * failed read leaves the scene as it was.
 */
#include "vtkTarnelModelsLogic.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <vtksys/SystemTools.hxx>

vtkStandardNewMacro(vtkTarnelModelsLogic);

//----------------------------------------------------------------------------
vtkTarnelModelsLogic::vtkTarnelModelsLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelModelsLogic::~vtkTarnelModelsLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelModelsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLModelNode* vtkTarnelModelsLogic::AddModel(const char* fileName, int coordinateSystem,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !fileName || !*fileName)
  {
    if (userMessages)
    {
      // Messages are optional throughout. When both scene and file name are missing, the scene is
      // the one reported.
      userMessages->AddError(scene ? "No model file name given." : "No scene to load the model into.");
    }
    return nullptr;
  }
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(fileName);
  // Anything other than RAS is treated as LPS, so an unknown value never reaches the storage node.
  storage->SetCoordinateSystem(coordinateSystem == vtkKSDLStorageNode::CoordinateSystemRAS
                                 ? vtkKSDLStorageNode::CoordinateSystemRAS
                                 : vtkKSDLStorageNode::CoordinateSystemLPS);
  vtkNew<vtkKSDLModelNode> model;
  // The name is the file name without its directory and extension.
  std::string name = storage->GetFileNameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName).c_str());
  // A name such as ".vtk" can leave nothing once the extension is gone; the node then gets a
  // general name. The next step makes it unique within the scene.
  if (name.empty())
  {
    name = "Model";
  }
  model->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());
  // Read before anything enters the scene: a failed read adds nothing.
  if (!storage->ReadData(model))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
      // Gives the user a general error when the collection holds none, so the failure has an
      // explanation.
      if (userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
      {
        userMessages->AddError(std::string("Cannot read model file ") + fileName + ".");
      }
    }
    return nullptr;
  }
  if (userMessages)
  {
    userMessages->AddMessages(storage->GetUserMessages());
  }
  // Both nodes enter the scene before they are linked, because the link is made by the storage
  // node's ID.
  scene->AddNode(storage);
  scene->AddNode(model);
  model->SetAndObserveStorageNodeID(storage->GetID());
  model->CreateDefaultDisplayNodes();
  // The local reference ends on return, so the caller's pointer relies on the scene keeping the
  // model.
  return model;
}

//----------------------------------------------------------------------------
void vtkTarnelModelsLogic::SetAllModelsVisibility(int visible)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> models;
  scene->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* node : models)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
    // Testing model in the condition skips a node that fails the cast. A model may have several
    // display nodes, and each one is checked.
    for (int i = 0; model && i < model->GetNumberOfDisplayNodes(); ++i)
    {
      // Only the model's own display nodes: colour legends keep theirs.
      if (vtkKSDLModelDisplayNode* display = vtkKSDLModelDisplayNode::SafeDownCast(model->GetNthDisplayNode(i)))
      {
        display->SetVisibility(visible);
      }
    }
  }
}
