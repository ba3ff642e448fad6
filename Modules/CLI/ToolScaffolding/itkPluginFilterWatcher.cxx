/*
 * Turns the start, progress and end events of a watched filter into progress reports. Each handler
 * first updates the step count or time probe, then stops if the watcher is quiet, and otherwise
 * either fills the host's block and calls its callback or prints tags. The block is shared with
 * the host, which can request an abort through it; the request is acted on at the next progress
 * event. The fraction and start given at construction place this filter's progress within that of
 * the whole tool.
 */
#include "itkPluginFilterWatcher.h"

#include "ModuleProcessInformation.h"

#include <cstring>
#include <iostream>

namespace tarnel_itk
{
PluginFilterWatcher::PluginFilterWatcher(itk::ProcessObject* filter, const char* comment,
  ModuleProcessInformation* information, double fraction, double start)
  // The toolkit's watcher of a filter dereferences the filter while it
  // attaches its observers: a watcher of no filter is the toolkit's watcher
  // of nothing, which reports the filter name "None" and no progress.
  : itk::SimpleFilterWatcher(filter ? itk::SimpleFilterWatcher(filter, comment) : itk::SimpleFilterWatcher())
  , m_ProcessInformation(information)
  , m_Fraction(fraction)
  , m_Start(start)
{
}

PluginFilterWatcher::~PluginFilterWatcher() = default;

// Needs a non-null block; the callers test for one first.
void PluginFilterWatcher::CopyComment()
{
  // At most 1023 characters; the last byte of the message belongs to the
  // block's owner and keeps the text terminated.
  const std::string& comment = this->GetComment();
  const std::size_t length = std::min<std::size_t>(comment.size(), 1023);
  std::memcpy(m_ProcessInformation->ProgressMessage, comment.data(), length);
  // Zeroing the rest removes the tail of a longer earlier message: a 13-character comment is
  // followed by 1010 zero bytes.
  std::memset(m_ProcessInformation->ProgressMessage + length, 0, 1023 - length);
}

void PluginFilterWatcher::CallProgressCallback()
{
  // Both pointers must be set: a callback registered with null client data is not called.
  if (m_ProcessInformation->ProgressCallbackFunction && m_ProcessInformation->ProgressCallbackClientData)
  {
    (*m_ProcessInformation->ProgressCallbackFunction)(m_ProcessInformation->ProgressCallbackClientData);
  }
}

void PluginFilterWatcher::StartFilter()
{
  this->SetSteps(0);
  this->SetIterations(0);
  // Started before the quiet test because EndFilter stops the probe before its own; the two must
  // stay paired.
  this->GetTimeProbe().Start();
  if (this->GetQuiet())
  {
    return;
  }
  if (m_ProcessInformation)
  {
    m_ProcessInformation->Progress = 0.0f;
    m_ProcessInformation->StageProgress = 0.0f;
    this->CopyComment();
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-start>" << std::endl;
  std::cout << "<filter-name>" << (this->GetProcess() ? this->GetProcess()->GetNameOfClass() : "None")
            << "</filter-name>" << std::endl;
  std::cout << "<filter-comment>"
            << " \"" << this->GetComment() << "\" "
            << "</filter-comment>" << std::endl;
  std::cout << "</filter-start>" << std::endl;
  std::cout << std::flush;
}

void PluginFilterWatcher::ShowProgress()
{
  if (!this->GetProcess())
  {
    return;
  }
  // Steps are counted even when the watcher is quiet.
  this->SetSteps(this->GetSteps() + 1);
  if (this->GetQuiet())
  {
    return;
  }
  const float progress = this->GetProcess()->GetProgress();
  // With fraction 0.5 and start 0.25, a filter that is half done reports 0.5 overall.
  const double overall = progress * m_Fraction + m_Start;
  if (m_ProcessInformation)
  {
    this->CopyComment();
    m_ProcessInformation->Progress = static_cast<float>(overall);
    // A fraction of 1 means the filter is the whole job, so a separate stage value would add
    // nothing.
    if (m_Fraction != 1.0)
    {
      m_ProcessInformation->StageProgress = progress;
    }
    try
    {
      // Stopping the probe closes a lap so that the time so far can be read; mean times number of
      // stops is the total over all laps. Two laps of 1 s and 3 s give 2 * 2 = 4 s.
      this->GetTimeProbe().Stop();
      m_ProcessInformation->ElapsedTime = this->GetTimeProbe().GetMean() * this->GetTimeProbe().GetNumberOfStops();
    }
    catch (...)
    {
      // The elapsed time then stays as it was.
    }
    // Outside the try block, so that timing resumes for the next event even after a failed stop.
    this->GetTimeProbe().Start();
    if (m_ProcessInformation->Abort)
    {
      // This only raises the filter's abort flag; the callback below still runs and sees zero
      // progress.
      this->GetProcess()->AbortGenerateDataOn();
      m_ProcessInformation->Progress = 0.0f;
      m_ProcessInformation->StageProgress = 0.0f;
    }
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-progress>" << overall << "</filter-progress>" << std::endl;
  if (m_Fraction != 1.0)
  {
    std::cout << "<filter-stage-progress>" << progress << "</filter-stage-progress>" << std::endl;
  }
  std::cout << std::flush;
}

void PluginFilterWatcher::EndFilter()
{
  this->GetTimeProbe().Stop();
  if (this->GetQuiet())
  {
    return;
  }
  if (m_ProcessInformation)
  {
    m_ProcessInformation->Progress = 0.0f;
    m_ProcessInformation->StageProgress = 0.0f;
    m_ProcessInformation->ElapsedTime = this->GetTimeProbe().GetMean() * this->GetTimeProbe().GetNumberOfStops();
    this->CallProgressCallback();
    return;
  }
  std::cout << "<filter-end>" << std::endl;
  std::cout << "<filter-name>" << (this->GetProcess() ? this->GetProcess()->GetNameOfClass() : "None")
            << "</filter-name>" << std::endl;
  // Progress events do not stop the probe when printing, so each run is one lap and the mean is
  // the time per run.
  std::cout << "<filter-time>" << this->GetTimeProbe().GetMean() << "</filter-time>" << std::endl;
  std::cout << "</filter-end>";
  std::cout << std::flush;
}
} // namespace tarnel_itk
