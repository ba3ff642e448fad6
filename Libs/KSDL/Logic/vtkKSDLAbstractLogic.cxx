/*
 * Ties a logic to one scene through a single callback command. The static callback finds the logic
 * through the command's client data and passes the event to the virtual ProcessKSDLSceneEvents.
 * SetKSDLScene swaps the scene through the virtual SetKSDLSceneInternal, and the change hook and
 * ModifiedEvent follow once the new scene is stored.
 */
#include "vtkKSDLAbstractLogic.h"

#include "vtkKSDLSceneEventDispatch_p.h"

#include "vtkKSDLApplicationLogic.h"

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLAbstractLogic);

vtkKSDLAbstractLogic::vtkKSDLAbstractLogic()
{
  this->KSDLSceneCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->KSDLSceneCallbackCommand->SetClientData(this);
  this->KSDLSceneCallbackCommand->SetCallback(vtkKSDLAbstractLogic::KSDLSceneCallback);
}

vtkKSDLAbstractLogic::~vtkKSDLAbstractLogic()
{
  if (this->KSDLScene)
  {
    this->KSDLScene->RemoveObserver(this->KSDLSceneCallbackCommand);
  }
  // The command is reference counted and may outlive the logic; with null client data
  // KSDLSceneCallback returns instead of using a deleted object.
  this->KSDLSceneCallbackCommand->SetClientData(nullptr);
}

void vtkKSDLAbstractLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "KSDLScene: " << this->KSDLScene.GetPointer() << "\n";
  os << indent << "KSDLApplicationLogic: " << this->KSDLApplicationLogic.GetPointer() << "\n";
}

vtkKSDLScene* vtkKSDLAbstractLogic::GetKSDLScene() const
{
  return this->KSDLScene;
}

void vtkKSDLAbstractLogic::SetKSDLScene(vtkKSDLScene* newScene)
{
  if (newScene == this->KSDLScene)
  {
    return;
  }
  this->SetKSDLSceneInternal(newScene);
  this->OnKSDLSceneChanged();
  this->Modified();
}

void vtkKSDLAbstractLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  this->SetAndObserveKSDLSceneEvents(newScene, nullptr);
}

void vtkKSDLAbstractLogic::SetAndObserveKSDLSceneEvents(vtkKSDLScene* newScene, vtkIntArray* events)
{
  // Must come before the assignment below, which may release the old scene. One call removes the
  // command from all events it was added for, so setting the same scene again does not double the
  // observers.
  if (this->KSDLScene)
  {
    this->KSDLScene->RemoveObserver(this->KSDLSceneCallbackCommand);
  }
  this->KSDLScene = newScene;
  if (newScene && events)
  {
    for (vtkIdType i = 0; i < events->GetNumberOfTuples(); ++i)
    {
      newScene->AddObserver(static_cast<unsigned long>(events->GetValue(i)), this->KSDLSceneCallbackCommand);
    }
  }
}

vtkKSDLApplicationLogic* vtkKSDLAbstractLogic::GetKSDLApplicationLogic() const
{
  return this->KSDLApplicationLogic;
}

void vtkKSDLAbstractLogic::SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
{
  if (logic == this->KSDLApplicationLogic)
  {
    return;
  }
  this->KSDLApplicationLogic = logic;
  this->Modified();
}

void vtkKSDLAbstractLogic::KSDLSceneCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  vtkKSDLAbstractLogic* self = static_cast<vtkKSDLAbstractLogic*>(clientData);
  if (!self)
  {
    return;
  }
  self->ProcessKSDLSceneEvents(caller, event, callData);
}

void vtkKSDLAbstractLogic::ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // Only events raised by the current scene itself are dispatched.
  if (caller != this->KSDLScene.GetPointer())
  {
    return;
  }
  vtkKSDLSceneEventDispatch::Dispatch(this, event, callData);
}
