/*
 * Puts one callback command on both the scene and its current crosshair node, and turns their
 * events into a single notification without arguments. SetScene() moves the scene observers, then
 * FindNode() chooses the node, moves the node observer and notifies if the choice has changed.
 * Both pointers are weak, so the follower keeps neither object alive.
 */
#include "vtkKSDLCrosshairNodeFollower_p.h"

#include "vtkKSDLCrosshairDisplayableManager.h"

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

//----------------------------------------------------------------------------
vtkKSDLCrosshairNodeFollower::vtkKSDLCrosshairNodeFollower(std::function<void()> changed)
  : Changed(std::move(changed))
  , Command(vtkSmartPointer<vtkCallbackCommand>::New())
{
  // The command holds a raw pointer to this object, which is why the destructor has to take it off
  // both the scene and the node.
  this->Command->SetClientData(this);
  this->Command->SetCallback(&vtkKSDLCrosshairNodeFollower::Callback);
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairNodeFollower::~vtkKSDLCrosshairNodeFollower()
{
  if (this->Scene)
  {
    this->Scene->RemoveObserver(this->Command);
  }
  if (this->Node)
  {
    this->Node->RemoveObserver(this->Command);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNodeFollower::SetScene(vtkKSDLScene* scene)
{
  if (scene != this->Scene)
  {
    if (this->Scene)
    {
      this->Scene->RemoveObserver(this->Command);
    }
    this->Scene = scene;
    if (scene)
    {
      scene->AddObserver(vtkKSDLScene::NodeAddedEvent, this->Command);
      scene->AddObserver(vtkKSDLScene::NodeRemovedEvent, this->Command);
    }
  }
  this->FindNode();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNodeFollower::FindNode()
{
  vtkKSDLCrosshairNode* found = vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(this->Scene);
  if (found == this->Node)
  {
    return;
  }
  if (this->Node)
  {
    this->Node->RemoveObserver(this->Command);
  }
  this->Node = found;
  if (found)
  {
    found->AddObserver(vtkCommand::ModifiedEvent, this->Command);
  }
  // Called last because the receiver reads GetNode(), which must already return the new node, or
  // null.
  this->Changed();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNodeFollower::Callback(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  auto* self = static_cast<vtkKSDLCrosshairNodeFollower*>(clientData);
  if (caller == self->Node.GetPointer() && event == vtkCommand::ModifiedEvent)
  {
    self->Changed();
    return;
  }
  // Nodes of other classes are ignored. An added crosshair may still leave the choice as it was,
  // and FindNode() then returns without notifying.
  if (caller == self->Scene.GetPointer() &&
      (event == vtkKSDLScene::NodeAddedEvent || event == vtkKSDLScene::NodeRemovedEvent) &&
      vtkKSDLCrosshairNode::SafeDownCast(static_cast<vtkObject*>(callData)))
  {
    self->FindNode();
  }
}
