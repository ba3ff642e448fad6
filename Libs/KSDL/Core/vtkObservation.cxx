/*
 * Tears down and prints the record of one observation; the destructor gives back the strings and
 * the two commands, while the broker, subject and observer pointers are left alone because no
 * reference to them is held.
 */
#include "vtkObservation.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkObservation);

//----------------------------------------------------------------------------
vtkObservation::vtkObservation() = default;

//----------------------------------------------------------------------------
vtkObservation::~vtkObservation()
{
  // Setting null makes the string macro's setter free its own copy of the text.
  this->SetScript(nullptr);
  this->SetComment(nullptr);
  if (this->CallbackCommand)
  {
    this->CallbackCommand->UnRegister(this);
    this->CallbackCommand = nullptr;
  }
  if (this->BrokerCommand)
  {
    // A subject's observer list holds its own reference to a command, so this one may outlive the
    // release below; clearing first leaves it no stale pointer.
    this->BrokerCommand->SetClientData(nullptr);
    this->BrokerCommand->UnRegister(this);
    this->BrokerCommand = nullptr;
  }
}

//----------------------------------------------------------------------------
void vtkObservation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "EventBroker: " << this->EventBroker << "\n";
  os << indent << "Subject: " << this->Subject << "\n";
  os << indent << "Event: " << this->Event << " (" << vtkCommand::GetStringFromEventId(this->Event) << ")\n";
  os << indent << "Observer: " << this->Observer << "\n";
  os << indent << "CallbackCommand: " << this->CallbackCommand << "\n";
  os << indent << "Priority: " << this->Priority << "\n";
  // Streaming a null char pointer is undefined, hence the substitute text.
  os << indent << "Script: " << (this->Script ? this->Script : "(none)") << "\n";
  os << indent << "Comment: " << (this->Comment ? this->Comment : "(none)") << "\n";
  os << indent << "ElapsedTime: " << this->ElapsedTime << "\n";
  os << indent << "TotalElapsedTime: " << this->TotalElapsedTime << "\n";
  os << indent << "InvocationCount: " << this->InvocationCount << "\n";
}
