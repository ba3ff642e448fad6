/*
 * Follows one data IO manager at a time and counts its modifications. SetAndObserveDataIOManager
 * moves a single callback command from the old manager to the new one, and the static
 * DataIOManagerCallback gets back to the logic through the command's client data.
 */
#include "vtkDataIOManagerLogic.h"

#include <vtkDataIOManager.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkDataIOManagerLogic);

vtkDataIOManagerLogic::vtkDataIOManagerLogic()
{
  this->DataIOManagerCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->DataIOManagerCallbackCommand->SetClientData(this);
  this->DataIOManagerCallbackCommand->SetCallback(vtkDataIOManagerLogic::DataIOManagerCallback);
}

vtkDataIOManagerLogic::~vtkDataIOManagerLogic()
{
  // Takes the command off the manager, which other owners may keep alive longer than this logic.
  this->SetAndObserveDataIOManager(nullptr);
  this->DataIOManagerCallbackCommand->SetClientData(nullptr);
}

void vtkDataIOManagerLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DataIOManager: " << this->DataIOManager.GetPointer() << "\n";
}

vtkDataIOManager* vtkDataIOManagerLogic::GetDataIOManager() const
{
  return this->DataIOManager;
}

void vtkDataIOManagerLogic::SetAndObserveDataIOManager(vtkDataIOManager* manager)
{
  // Setting the same manager again must stop here, or a second AddObserver would count each
  // modification twice.
  if (manager == this->DataIOManager)
  {
    return;
  }
  if (this->DataIOManager)
  {
    // Must precede the assignment, which may release the last reference to the old manager.
    this->DataIOManager->RemoveObserver(this->DataIOManagerCallbackCommand);
  }
  this->DataIOManager = manager;
  if (manager)
  {
    manager->AddObserver(vtkCommand::ModifiedEvent, this->DataIOManagerCallbackCommand);
  }
  this->Modified();
}

void vtkDataIOManagerLogic::DataIOManagerCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  (void)caller;
  (void)callData;
  vtkDataIOManagerLogic* self = static_cast<vtkDataIOManagerLogic*>(clientData);
  if (self && event == vtkCommand::ModifiedEvent)
  {
    ++self->DataIOManagerModifiedCount;
  }
}
