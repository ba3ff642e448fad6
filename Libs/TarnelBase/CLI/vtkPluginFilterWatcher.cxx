/*
 * Turns the start, progress and end events of a VTK filter into progress reports, written either
 * to a process block or as tags to standard output. The constructor registers one callback for the
 * three events, OnEvent passes each event to the matching method, and the destructor removes the
 * observers. The filter's own progress from 0 to 1 is mapped to Start + progress * Fraction. The
 * filter is held by a plain pointer, so it must outlive the watcher.
 */
#include "vtkPluginFilterWatcher.h"

#include "ModuleProcessInformation.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <algorithm>
#include <cstring>
#include <iostream>

//----------------------------------------------------------------------------
vtkPluginFilterWatcher::vtkPluginFilterWatcher(vtkAlgorithm* filter, const char* comment,
  ModuleProcessInformation* processInformation, double fraction, double start)
  : Process(filter)
  , Comment(comment ? comment : "")
  , ProcessInformation(processInformation)
  , Fraction(fraction)
  , Start(start)
  , StartTime(std::chrono::steady_clock::now())
  , Callback(vtkSmartPointer<vtkCallbackCommand>::New())
{
  this->Callback->SetCallback(&vtkPluginFilterWatcher::OnEvent);
  // OnEvent is static and finds its watcher through this pointer, so the object must stay at its
  // address; the deleted copy operations help to keep that so.
  this->Callback->SetClientData(this);
  if (this->Process)
  {
    // The tags let the destructor remove just these observers and leave those that others added to
    // the filter.
    this->StartTag = this->Process->AddObserver(vtkCommand::StartEvent, this->Callback);
    this->ProgressTag = this->Process->AddObserver(vtkCommand::ProgressEvent, this->Callback);
    this->EndTag = this->Process->AddObserver(vtkCommand::EndEvent, this->Callback);
  }
}

//----------------------------------------------------------------------------
vtkPluginFilterWatcher::~vtkPluginFilterWatcher()
{
  if (this->Process)
  {
    this->Process->RemoveObserver(this->StartTag);
    this->Process->RemoveObserver(this->ProgressTag);
    this->Process->RemoveObserver(this->EndTag);
  }
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::OnEvent(vtkObject*, unsigned long event, void* clientData, void*)
{
  vtkPluginFilterWatcher* self = static_cast<vtkPluginFilterWatcher*>(clientData);
  switch (event)
  {
    case vtkCommand::StartEvent: self->StartFilter(); break;
    case vtkCommand::ProgressEvent: self->ShowProgress(); break;
    case vtkCommand::EndEvent: self->EndFilter(); break;
    default: break;
  }
}

//----------------------------------------------------------------------------
const char* vtkPluginFilterWatcher::FilterName() const
{
  return this->Process ? this->Process->GetClassName() : "None";
}

//----------------------------------------------------------------------------
double vtkPluginFilterWatcher::ElapsedSeconds() const
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - this->StartTime).count();
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::CopyComment()
{
  // The last byte of the message stays zero: the text is always terminated.
  const std::size_t length = std::min<std::size_t>(this->Comment.size(), 1023);
  // The message field must hold 1024 bytes. A comment of 5 characters gives 5 copied bytes and
  // 1019 zeros, which also clears the text of a previous, longer comment.
  std::memcpy(this->ProcessInformation->ProgressMessage, this->Comment.data(), length);
  std::memset(this->ProcessInformation->ProgressMessage + length, 0, 1024 - length);
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::CallProgressCallback()
{
  // Both the function and its client data must be set; a callback registered with null client data
  // is not called.
  if (this->ProcessInformation->ProgressCallbackFunction && this->ProcessInformation->ProgressCallbackClientData)
  {
    (*this->ProcessInformation->ProgressCallbackFunction)(this->ProcessInformation->ProgressCallbackClientData);
  }
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::StartFilter()
{
  // Reset before the quiet test, because a quiet watcher counts its steps for each execution too.
  this->Steps = 0;
  this->StartTime = std::chrono::steady_clock::now();
  if (this->Quiet)
  {
    return;
  }
  if (this->ProcessInformation)
  {
    this->ProcessInformation->Progress = static_cast<float>(this->Start);
    this->ProcessInformation->StageProgress = 0.0f;
    this->CopyComment();
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-start>" << std::endl;
  std::cout << "<filter-name>" << this->FilterName() << "</filter-name>" << std::endl;
  std::cout << "<filter-comment>"
            << " \"" << this->Comment << "\" "
            << "</filter-comment>" << std::endl;
  std::cout << "</filter-start>" << std::endl;
  std::cout << std::flush;
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::ShowProgress()
{
  if (!this->Process)
  {
    return;
  }
  ++this->Steps;
  if (this->Quiet)
  {
    return;
  }
  const double progress = this->Process->GetProgress();
  // With Fraction 0.25 and Start 0.5, a filter that is half done gives 0.625.
  const double overall = progress * this->Fraction + this->Start;
  if (this->ProcessInformation)
  {
    this->CopyComment();
    this->ProcessInformation->Progress = static_cast<float>(overall);
    // With a fraction of 1 the stage is the whole run, so its own progress adds nothing and
    // StageProgress stays at the 0 set by StartFilter.
    if (this->Fraction != 1.0)
    {
      this->ProcessInformation->StageProgress = static_cast<float>(progress);
    }
    this->ProcessInformation->ElapsedTime = this->ElapsedSeconds();
    if (this->ProcessInformation->Abort)
    {
      // Abort is looked at only on progress events, so a filter that reports none is not stopped
      // through the block. The flag is a request that the filter has to check itself; the callback
      // still runs afterwards, with both progress values at 0.
      this->Process->SetAbortExecute(1);
      this->ProcessInformation->Progress = 0.0f;
      this->ProcessInformation->StageProgress = 0.0f;
    }
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-progress>" << overall << "</filter-progress>" << std::endl;
  if (this->Fraction != 1.0)
  {
    std::cout << "<filter-stage-progress>" << progress << "</filter-stage-progress>" << std::endl;
  }
  std::cout << std::flush;
}

//----------------------------------------------------------------------------
void vtkPluginFilterWatcher::EndFilter()
{
  if (this->Quiet)
  {
    return;
  }
  const double elapsed = this->ElapsedSeconds();
  if (this->ProcessInformation)
  {
    // Set from the stage's bounds, not from the last reported progress: Start 0.25 and Fraction
    // 0.5 end at 0.75, where a following stage can begin.
    this->ProcessInformation->Progress = static_cast<float>(this->Start + this->Fraction);
    this->ProcessInformation->StageProgress = 0.0f;
    this->ProcessInformation->ElapsedTime = elapsed;
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-end>" << std::endl;
  std::cout << "<filter-name>" << this->FilterName() << "</filter-name>" << std::endl;
  std::cout << "<filter-time>" << elapsed << "</filter-time>" << std::endl;
  // No newline follows the last tag, so the flush below is what sends it out.
  std::cout << "</filter-end>";
  std::cout << std::flush;
}
