/*
 * Overrides the toolkit's global thread count in the constructor and puts the remembered count
 * back in the destructor.
 */
#include "GANTROThreadControl.h"

#include <itkMultiThreaderBase.h>
#include <itksys/SystemInformation.hxx>

#include <cstdlib>

namespace GANTROUtils
{
StackPushITKDefaultNumberOfThreads::StackPushITKDefaultNumberOfThreads(const int desiredCount)
  : m_originalThreadValue(static_cast<int>(itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads()))
{
  int threadCount = desiredCount;
  if (threadCount < 1)
  {
    itksys::SystemInformation information;
    // These checks fill the object, so they have to run before the core count is asked for.
    information.RunCPUCheck();
    information.RunOSCheck();
    information.RunMemoryCheck();
    threadCount = static_cast<int>(information.GetNumberOfPhysicalCPU());
    if (const char* slots = std::getenv("NSLOTS"))
    {
      // As atoi reads it: leading blanks, a sign and digits; 0 without digits.
      threadCount = static_cast<int>(std::strtol(slots, nullptr, 10));
    }
  }
  // On 16 cores NSLOTS=4 gives 4 threads, while NSLOTS=abc gives 0 and skips the call.
  if (threadCount > 0)
  {
    itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(static_cast<itk::ThreadIdType>(threadCount));
  }
}

StackPushITKDefaultNumberOfThreads::~StackPushITKDefaultNumberOfThreads()
{
  itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(static_cast<itk::ThreadIdType>(this->m_originalThreadValue));
}
} // namespace GANTROUtils
