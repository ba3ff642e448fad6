#ifndef GANTROFitAbortOnRequest_h
#define GANTROFitAbortOnRequest_h

// Stopping a registration when its host asks: the application sets the abort
// flag of the tool's progress block when the user cancels the run.

#include <ModuleProcessInformation.h>

#include <itkCommand.h>
#include <itkEventObject.h>
#include <itkMacro.h>

namespace GANTROFit
{
/** \class AbortOnRequest
 * Attached to an optimiser's iteration event: once the progress block's abort
 * flag is set, throws ProcessAborted, which ends the optimisation at that
 * iteration and the tool with it (no output is written).
 */
class AbortOnRequest : public itk::Command
{
public:
  using Self = AbortOnRequest;
  using Pointer = itk::SmartPointer<Self>;
  itkNewMacro(Self);

  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_Information = information; }

  void Execute(itk::Object* caller, const itk::EventObject& event) override
  {
    this->Execute(static_cast<const itk::Object*>(caller), event);
  }
  void Execute(const itk::Object*, const itk::EventObject&) override
  {
    if (this->m_Information && this->m_Information->Abort)
    {
      itk::ProcessAborted aborted(__FILE__, __LINE__);
      aborted.SetDescription("Registration cancelled");
      throw aborted;
    }
  }

  /** Makes \a optimizer stop at its next iteration once \a information asks
   * for it; nothing without a progress block (a tool run on its own). */
  static void Watch(itk::Object* optimizer, const ModuleProcessInformation* information)
  {
    if (!optimizer || !information)
    {
      return;
    }
    Pointer command = Self::New();
    command->SetProcessInformation(information);
    optimizer->AddObserver(itk::IterationEvent(), command);
  }

protected:
  AbortOnRequest() = default;

private:
  const ModuleProcessInformation* m_Information{ nullptr };
};
} // namespace GANTROFit

#endif
