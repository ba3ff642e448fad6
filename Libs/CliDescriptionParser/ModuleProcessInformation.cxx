/*
 * Resets a progress block and sets its callback pair; the struct has no default member values, so
 * a new block needs Initialize before it is read.
 */
#include "ModuleProcessInformation.h"

#include <cstring>

void ModuleProcessInformation::Initialize()
{
  this->Abort = 0;
  this->Progress = 0.0f;
  this->StageProgress = 0.0f;
  std::memset(this->ProgressMessage, 0, sizeof(this->ProgressMessage));
  this->ProgressCallbackFunction = nullptr;
  this->ProgressCallbackClientData = nullptr;
  this->ElapsedTime = 0.0;
}

void ModuleProcessInformation::SetProgressCallback(void (*function)(void*), void* clientData)
{
  this->ProgressCallbackFunction = function;
  this->ProgressCallbackClientData = clientData;
}
