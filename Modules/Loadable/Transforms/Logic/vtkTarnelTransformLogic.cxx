#include "vtkTarnelTransformLogic.h"

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformStorageNode.h>

#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

vtkStandardNewMacro(vtkTarnelTransformLogic);

//----------------------------------------------------------------------------
vtkTarnelTransformLogic::vtkTarnelTransformLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelTransformLogic::~vtkTarnelTransformLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTransformLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkTarnelTransformLogic::AddTransform(
  const char* fileName, vtkKSDLScene* scene, vtkKSDLMessageCollection* userMessages)
{
  if (!scene || !fileName || !*fileName)
  {
    vtkErrorMacro("AddTransform failed: " << (scene ? "no file name given" : "no scene"));
    if (userMessages)
    {
      userMessages->AddError(scene ? "No transform file name given." : "No scene to load the transform into.");
    }
    return nullptr;
  }
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(fileName);

  // A displacement field image is a grid transform; a transform file is read
  // into a general transform node first and becomes a linear transform node
  // when it holds a linear transform. Nothing enters the scene before the
  // read has succeeded.
  vtkSmartPointer<vtkKSDLTransformNode> node;
  if (vtkKSDLTransformStorageNode::IsImageFileName(fileName))
  {
    node = vtkSmartPointer<vtkKSDLGridTransformNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLTransformNode>::New();
  }
  if (!storage->ReadData(node))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
      if (userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
      {
        userMessages->AddError(std::string("Cannot read the transform file ") + fileName + ".");
      }
    }
    return nullptr;
  }
  if (userMessages)
  {
    // Warnings of a successful read.
    userMessages->AddMessages(storage->GetUserMessages());
  }
  if (!node->IsA("vtkKSDLGridTransformNode") && node->IsLinear())
  {
    vtkNew<vtkMatrix4x4> fromParent;
    node->GetMatrixTransformFromParent(fromParent);
    vtkSmartPointer<vtkKSDLLinearTransformNode> linear = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    linear->SetMatrixTransformFromParent(fromParent);
    node = linear;
  }

  std::string name = storage->GetFileNameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName).c_str());
  if (name.empty())
  {
    name = "Transform";
  }
  node->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());
  scene->AddNode(storage);
  scene->AddNode(node);
  node->SetAndObserveStorageNodeID(storage->GetID());
  // The node matches its file: it has not been modified since it was read.
  node->StorableReadOrWritten();
  return node;
}
