#ifndef vtkEventBroker_h
#define vtkEventBroker_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <vector>

class vtkCallbackCommand;
class vtkObservation;

/// \brief Process-wide broker of VTK observations and of cross-thread
/// modification requests (singleton).
///
/// Observations. AddObservation() registers a callback command (or a script)
/// for one event of a subject with a priority: the broker puts its own
/// observer with that priority on the subject, so the order among all the
/// subject's observers is VTK's priority order, and calls the command with
/// the subject, the event id and the call data. The command's abort flag is
/// passed on, so an observation can stop lower-priority observers. The
/// broker keeps every observation in one list (GetNthObservation,
/// GetObservations) with the time spent in it. Observations disappear when
/// their subject or observer object is deleted.
///
/// Event modes. In the synchronous mode (default) an observation is called
/// while the subject raises the event. In the asynchronous mode the broker
/// only queues the observation (once, however often the event comes) and
/// ProcessEventQueue() calls it later, with null call data (the call data of
/// an event does not outlive the event). DeleteEvent observations are always
/// called at once.
///
/// Modification requests. Code on a worker thread must not raise events on
/// scene objects. RequestModified(object) called on the main thread calls
/// object->Modified() at once; on any other thread it queues the object
/// (once; the queue keeps a reference) and then calls the request-modified
/// callback, on that worker thread, with this broker as caller,
/// vtkCommand::ModifiedEvent as event and the object as call data. The
/// callback only notifies: the application answers by scheduling
/// ProcessRequests() on its main thread, which calls Modified() on every
/// queued object in request order. The callback must not call Modified()
/// itself.
///
/// Threads. The main thread is the thread that loaded the library (or the
/// first that used the broker when that is not known); SetMainThread()
/// marks the calling thread instead. The observation list, the event queue
/// and the request queue are guarded by locks, so observations may be added
/// or removed from any thread; callbacks are never called with a lock held.
class KSDLCORE_EXPORT vtkEventBroker : public vtkObject
{
public:
  vtkTypeMacro(vtkEventBroker, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The singleton (made at first use, destroyed at exit).
  static vtkEventBroker* GetInstance();
  /// Same as GetInstance() with an extra reference, for wrappers.
  static vtkEventBroker* New();

  typedef std::vector<vtkObservation*> ObservationVector;

  /// Observes \a event of \a subject: \a callback is called at each event.
  /// \a observer names the object on whose behalf this is done (may be null;
  /// its deletion removes the observation). Returns the observation, owned by
  /// the broker; the same four values a second time give the existing one.
  /// Null for a null subject or callback.
  vtkObservation* AddObservation(vtkObject* subject, unsigned long event, vtkObject* observer,
    vtkCallbackCommand* callback, float priority = 0.0f);
  /// Observes \a event of \a subject with a script, run by the script handler.
  vtkObservation* AddObservation(vtkObject* subject, unsigned long event, const char* script, float priority = 0.0f);

  /// Removes one observation.
  void RemoveObservation(vtkObservation* observation);
  /// Removes every observation of \a subject.
  void RemoveObservations(vtkObject* subject);
  /// Removes every observation matching all four values exactly (a null
  /// observer matches only observations without observer).
  void RemoveObservations(vtkObject* subject, unsigned long event, vtkObject* observer, vtkCallbackCommand* callback);
  /// Removes every observation made on behalf of \a observer.
  void RemoveObservationsForObserver(vtkObject* observer);
  /// Removes every observation.
  void RemoveAllObservations();

  /// Number of observations held.
  int GetNumberOfObservations();
  /// The observation at \a index in the order they were added; null out of range.
  vtkObservation* GetNthObservation(int index);
  /// The observations matching the given values, in the order they were
  /// added. Null pointers and event 0 (vtkCommand::NoEvent) match anything;
  /// \a maxReturnCount 0 means no limit.
  ObservationVector GetObservations(vtkObject* subject, unsigned long event = 0, vtkObject* observer = nullptr,
    vtkCallbackCommand* callback = nullptr, unsigned int maxReturnCount = 0);
  /// True when an observation matches all four values exactly.
  bool GetObservationExist(vtkObject* subject, unsigned long event, vtkObject* observer, vtkCallbackCommand* callback);

  /// Event delivery modes.
  enum EventModes
  {
    Synchronous = 0,
    Asynchronous = 1
  };
  void SetEventMode(int mode);
  int GetEventMode();
  void SetEventModeToSynchronous() { this->SetEventMode(Synchronous); }
  void SetEventModeToAsynchronous() { this->SetEventMode(Asynchronous); }
  const char* GetEventModeAsString();

  /// Calls every queued observation once, in queue order (asynchronous mode).
  /// Returns the number of calls made.
  int ProcessEventQueue();
  /// Number of observations waiting in the event queue.
  int GetEventQueueSize();

  /// Handler that runs the scripts of script observations.
  typedef void (*ScriptHandler)(const char* script, void* clientData);
  void SetScriptHandler(ScriptHandler handler, void* clientData);

  /// Callback notified of modification requests made off the main thread.
  void SetRequestModifiedCallback(vtkCallbackCommand* callback);
  vtkCallbackCommand* GetRequestModifiedCallback();
  /// Asks for object->Modified() on the main thread (see the class notes).
  void RequestModified(vtkObject* object);
  /// Calls Modified() on every queued object, in request order; call it on
  /// the main thread. Requests made meanwhile wait for the next call.
  /// Returns the number of objects modified.
  int ProcessRequests();
  /// Number of objects waiting for ProcessRequests().
  int GetNumberOfPendingRequests();

  /// Marks the calling thread as the main (GUI) thread.
  void SetMainThread();
  /// True when called on the main thread.
  bool IsMainThread();

protected:
  vtkEventBroker();
  ~vtkEventBroker() override;

  static void BrokerCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  static void DeleteCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void InvokeObservation(vtkObservation* observation, vtkObject* caller, unsigned long event, void* callData,
    vtkCallbackCommand* brokerCommand);
  vtkObservation* AttachObservation(vtkObservation* observation);
  void DetachObservations(const ObservationVector& observations);

  struct Internals;
  Internals* Internal;

private:
  friend class vtkEventBrokerInitialize;
  static void ClassFinalize();

  vtkEventBroker(const vtkEventBroker&) = delete;
  void operator=(const vtkEventBroker&) = delete;
};

/// Keeps the singleton until the last translation unit including this header
/// is finalized.
class KSDLCORE_EXPORT vtkEventBrokerInitialize
{
public:
  vtkEventBrokerInitialize();
  ~vtkEventBrokerInitialize();

private:
  vtkEventBrokerInitialize(const vtkEventBrokerInitialize&) = delete;
  void operator=(const vtkEventBrokerInitialize&) = delete;
};
static vtkEventBrokerInitialize vtkEventBrokerInitializer;

#endif
