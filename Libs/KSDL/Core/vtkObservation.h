#ifndef vtkObservation_h
#define vtkObservation_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

class vtkCallbackCommand;
class vtkEventBroker;

/// \brief One observation held by the event broker: a subject, one of its
/// events and what is called when the subject raises it.
///
/// The observation is made and owned by vtkEventBroker. Besides the callback
/// command (or a script, run by the broker's script handler) it records who
/// observes (the observer object, may be null), a free comment and the time
/// spent in the last and in all invocations (seconds). The subject and the
/// observer are not kept alive: when either is deleted, the broker removes
/// the observation and GetSubject() reads null from then on.
class KSDLCORE_EXPORT vtkObservation : public vtkObject
{
public:
  static vtkObservation* New();
  vtkTypeMacro(vtkObservation, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The broker that holds the observation (null once removed).
  vtkEventBroker* GetEventBroker() const { return this->EventBroker; }
  /// The observed object (null once removed).
  vtkObject* GetSubject() const { return this->Subject; }
  /// The observed event id.
  unsigned long GetEvent() const { return this->Event; }
  /// The object on whose behalf the observation is made (may be null).
  vtkObject* GetObserver() const { return this->Observer; }
  /// The command called at each event (null for a script observation).
  vtkCallbackCommand* GetCallbackCommand() const { return this->CallbackCommand; }
  /// The priority given to the subject's observer list.
  float GetPriority() const { return this->Priority; }

  /// Script run by the broker's script handler (null when none).
  vtkGetStringMacro(Script);
  /// Free text describing the observation (for diagnostics).
  vtkSetStringMacro(Comment);
  vtkGetStringMacro(Comment);

  /// Time spent in the last invocation, in seconds.
  vtkSetMacro(ElapsedTime, double);
  vtkGetMacro(ElapsedTime, double);
  /// Time spent in all invocations, in seconds.
  vtkSetMacro(TotalElapsedTime, double);
  vtkGetMacro(TotalElapsedTime, double);
  /// Number of invocations so far.
  vtkGetMacro(InvocationCount, unsigned long);

protected:
  vtkObservation();
  ~vtkObservation() override;

  friend class vtkEventBroker;
  vtkSetStringMacro(Script);

  vtkEventBroker* EventBroker = nullptr;
  vtkObject* Subject = nullptr;
  unsigned long Event = 0;
  vtkObject* Observer = nullptr;
  vtkCallbackCommand* CallbackCommand = nullptr;
  float Priority = 0.0f;
  char* Script = nullptr;
  char* Comment = nullptr;
  double ElapsedTime = 0.0;
  double TotalElapsedTime = 0.0;
  unsigned long InvocationCount = 0;

  /// The broker's own command on the subject and the observer tags it uses.
  vtkCallbackCommand* BrokerCommand = nullptr;
  unsigned long SubjectEventTag = 0;
  unsigned long SubjectDeleteTag = 0;
  unsigned long ObserverDeleteTag = 0;
  /// True while the observation waits in the broker's event queue.
  bool InEventQueue = false;

private:
  vtkObservation(const vtkObservation&) = delete;
  void operator=(const vtkObservation&) = delete;
};

#endif
