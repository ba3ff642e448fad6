/*
 * Delivers VTK events through a singleton and carries modification requests from worker threads to
 * the main thread. AddObservation hands a filled observation to AttachObservation, which places a
 * broker command on the subject. When the event comes, BrokerCallback either runs the observation
 * through InvokeObservation or queues it for ProcessEventQueue. Explicit removals and object
 * deletions both end in DetachObservations, which takes the observation out of the shared lists
 * under the lock and then removes the VTK observers with the lock released. Requests use a
 * separate queue and mutex, filled by RequestModified and emptied by ProcessRequests.
 */
#include "vtkEventBroker.h"

#include "vtkObservation.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// These three have constant initial values, so they are ready before any dynamic initializer runs.
// That matters because vtkEventBrokerInitialize objects in other translation units may be
// constructed before this one is initialized.
std::mutex InstanceMutex;
vtkEventBroker* Instance = nullptr;
unsigned int InitializeCount = 0;
// The thread that runs the static initialization of this library: the main
// thread unless the library is loaded from a worker thread.
const std::thread::id LoadThread = std::this_thread::get_id();

// Exact comparison of all four values: null equals only null here, unlike in GetObservations,
// where null matches anything. A script observation has no callback command, so it matches a query
// with a null callback.
bool Matches(vtkObservation* observation, vtkObject* subject, unsigned long event, vtkObject* observer,
  vtkCallbackCommand* callback)
{
  return observation->GetSubject() == subject && observation->GetEvent() == event &&
         observation->GetObserver() == observer && observation->GetCallbackCommand() == callback;
}
} // namespace

struct vtkEventBroker::Internals
{
  // Guards the observation list with its indexes, the event queue, the event mode and the script
  // handler. The request fields have their own mutex below.
  std::recursive_mutex Mutex;
  /// Observations in the order they were added; a removed one leaves an
  /// empty slot until the slots are compacted (removing N observations one
  /// by one, as closing a scene or a module does, stays linear).
  std::vector<vtkSmartPointer<vtkObservation>> Observations;
  // Count of null entries in Observations. The number of live observations is the size minus this,
  // so each change to the slots must keep it exact.
  size_t EmptySlots = 0;
  // Index of each live observation in Observations. It also gives the order of addition, since
  // compaction shifts entries without reordering them.
  std::unordered_map<vtkObservation*, size_t> Slot;
  /// The observations of each subject and of each observer.
  std::unordered_map<vtkObject*, std::unordered_set<vtkObservation*>> BySubject;
  // Observations without an observer have no entry here, so they are reached through their subject
  // or the full list.
  std::unordered_map<vtkObject*, std::unordered_set<vtkObservation*>> ByObserver;

  // The subject and observer must be set before this call, because they are the index keys. The
  // smart pointer stored in the list keeps the observation alive after the caller's vtkNew goes
  // out of scope.
  void Insert(vtkObservation* observation)
  {
    this->Slot[observation] = this->Observations.size();
    this->Observations.emplace_back(observation);
    this->BySubject[observation->GetSubject()].insert(observation);
    if (observation->GetObserver())
    {
      this->ByObserver[observation->GetObserver()].insert(observation);
    }
  }
  /// Takes \a observation out of the list and the indexes; null when it is
  /// not there.
  vtkSmartPointer<vtkObservation> Take(vtkObservation* observation)
  {
    // Looks up by pointer value without dereferencing it, so a pointer listed twice or already
    // taken out simply yields null.
    auto slot = this->Slot.find(observation);
    if (slot == this->Slot.end())
    {
      return nullptr;
    }
    // Takes a reference before the slot is cleared; the slot may hold the last one, and the
    // observation is still read below to find its index keys.
    vtkSmartPointer<vtkObservation> taken = this->Observations[slot->second];
    this->Observations[slot->second] = nullptr;
    this->Slot.erase(slot);
    ++this->EmptySlots;
    auto unindex = [observation](std::unordered_map<vtkObject*, std::unordered_set<vtkObservation*>>& index,
                     vtkObject* key) {
      auto found = index.find(key);
      if (found != index.end())
      {
        found->second.erase(observation);
        // Drops a key once its set is empty, so the index holds no entries for objects that are no
        // longer observed.
        if (found->second.empty())
        {
          index.erase(found);
        }
      }
    };
    // Must happen while the observation still has its subject and observer. DetachObservations
    // therefore clears those pointers only after Take has returned.
    unindex(this->BySubject, observation->GetSubject());
    if (observation->GetObserver())
    {
      unindex(this->ByObserver, observation->GetObserver());
    }
    // Compacts when more than 64 slots are empty and they make up over half of the list. With 100
    // slots the 65th removal triggers it (65 > 64 and 130 > 100); with 200 slots it takes 101. The
    // cost of renumbering is thus spread over many removals.
    if (this->EmptySlots > 64 && this->EmptySlots * 2 > this->Observations.size())
    {
      this->Compact();
    }
    return taken;
  }
  void Compact()
  {
    if (this->EmptySlots == 0)
    {
      return;
    }
    this->Observations.erase(std::remove(this->Observations.begin(), this->Observations.end(), nullptr),
      this->Observations.end());
    this->EmptySlots = 0;
    // Surviving observations have moved down, so their stored indexes must be rewritten; a stale
    // one would make Take clear the wrong slot.
    for (size_t i = 0; i < this->Observations.size(); ++i)
    {
      this->Slot[this->Observations[i]] = i;
    }
  }
  /// The observations that may match a query on \a subject or \a observer
  /// (all when neither is given), in the order they were added.
  std::vector<vtkObservation*> Candidates(vtkObject* subject, vtkObject* observer)
  {
    // The result holds raw pointers and is only a first selection: callers keep the mutex while
    // using it and test the remaining values themselves.
    std::vector<vtkObservation*> candidates;
    const std::unordered_set<vtkObservation*>* set = nullptr;
    if (subject || observer)
    {
      // With both given, the subject's index is used and the observer is left for the caller to
      // check.
      auto& index = subject ? this->BySubject : this->ByObserver;
      auto found = index.find(subject ? subject : observer);
      if (found == index.end())
      {
        return candidates;
      }
      set = &found->second;
      candidates.assign(set->begin(), set->end());
      // An unordered set has no useful order, so the slot numbers restore the order of addition.
      std::sort(candidates.begin(), candidates.end(),
        [this](vtkObservation* a, vtkObservation* b) { return this->Slot[a] < this->Slot[b]; });
      return candidates;
    }
    candidates.reserve(this->Observations.size() - this->EmptySlots);
    for (vtkObservation* observation : this->Observations)
    {
      if (observation)
      {
        candidates.push_back(observation);
      }
    }
    return candidates;
  }
  // Under the mutex, an observation is in this queue exactly when its InEventQueue flag is set.
  // Code that changes one must change the other.
  std::deque<vtkSmartPointer<vtkObservation>> EventQueue;
  int EventMode = vtkEventBroker::Synchronous;
  ScriptHandler Handler = nullptr;
  void* HandlerClientData = nullptr;
  // One command shared by all watched subjects and observers. Its client data is the broker, and
  // DeleteCallback learns from the caller argument which object is going away.
  vtkSmartPointer<vtkCallbackCommand> DeleteCommand;

  // Guards the three fields below. It is not recursive, so a function holding it must not call
  // IsMainThread or another method that locks it.
  std::mutex RequestMutex;
  vtkSmartPointer<vtkCallbackCommand> RequestModifiedCallback;
  // Plain pointers, each holding a reference taken with Register. Whoever removes an entry must
  // call UnRegister, as ProcessRequests and the destructor do.
  std::vector<vtkObject*> Requests;
  std::thread::id MainThread;
};

//----------------------------------------------------------------------------
vtkEventBrokerInitialize::vtkEventBrokerInitialize()
{
  std::lock_guard<std::mutex> lock(InstanceMutex);
  ++InitializeCount;
}

//----------------------------------------------------------------------------
vtkEventBrokerInitialize::~vtkEventBrokerInitialize()
{
  // The decision is made under the lock but acted on after it is released, because ClassFinalize
  // locks the same non-recursive mutex.
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(InstanceMutex);
    last = (--InitializeCount == 0);
  }
  if (last)
  {
    vtkEventBroker::ClassFinalize();
  }
}

//----------------------------------------------------------------------------
void vtkEventBroker::ClassFinalize()
{
  // Detaches the pointer under the lock and deletes outside it, since the destructor runs code
  // that could call GetInstance and would otherwise deadlock. Delete drops only the singleton's
  // own reference; one still held through New keeps the broker alive.
  vtkEventBroker* instance = nullptr;
  {
    std::lock_guard<std::mutex> lock(InstanceMutex);
    instance = Instance;
    Instance = nullptr;
  }
  if (instance)
  {
    instance->Delete();
  }
}

//----------------------------------------------------------------------------
vtkEventBroker* vtkEventBroker::GetInstance()
{
  // The lock is held while the broker is constructed, so the constructor must not call
  // GetInstance.
  std::lock_guard<std::mutex> lock(InstanceMutex);
  if (!Instance)
  {
    vtkObject* object = vtkObjectFactory::CreateInstance("vtkEventBroker");
    Instance = object ? static_cast<vtkEventBroker*>(object) : new vtkEventBroker;
    Instance->InitializeObjectBase();
  }
  return Instance;
}

//----------------------------------------------------------------------------
vtkEventBroker* vtkEventBroker::New()
{
  vtkEventBroker* instance = vtkEventBroker::GetInstance();
  // Each call adds a reference that the caller must release with Delete, as with any VTK New.
  instance->Register(nullptr);
  return instance;
}

//----------------------------------------------------------------------------
vtkEventBroker::vtkEventBroker()
  : Internal(new Internals)
{
  // LoadThread still has its default value if the broker is made by a static initializer that runs
  // before this file's own. The calling thread is then taken as the main thread.
  this->Internal->MainThread = (LoadThread != std::thread::id()) ? LoadThread : std::this_thread::get_id();
  this->Internal->DeleteCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  this->Internal->DeleteCommand->SetClientData(this);
  this->Internal->DeleteCommand->SetCallback(&vtkEventBroker::DeleteCallback);
}

//----------------------------------------------------------------------------
vtkEventBroker::~vtkEventBroker()
{
  // Comes first because detaching needs the list, the mutex and the delete command, and because
  // subjects would otherwise keep commands pointing to a destroyed broker.
  this->RemoveAllObservations();
  this->Internal->DeleteCommand->SetClientData(nullptr);
  // Requests still pending are dropped without calling Modified; only their references are given
  // back.
  for (vtkObject* object : this->Internal->Requests)
  {
    object->UnRegister(this);
  }
  this->Internal->Requests.clear();
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkEventBroker::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "EventMode: " << this->GetEventModeAsString() << "\n";
  os << indent << "NumberOfObservations: " << this->GetNumberOfObservations() << "\n";
  os << indent << "EventQueueSize: " << this->GetEventQueueSize() << "\n";
  os << indent << "NumberOfPendingRequests: " << this->GetNumberOfPendingRequests() << "\n";
}

//----------------------------------------------------------------------------
vtkObservation* vtkEventBroker::AddObservation(vtkObject* subject, unsigned long event, vtkObject* observer,
  vtkCallbackCommand* callback, float priority)
{
  if (!subject || !callback)
  {
    vtkErrorMacro("AddObservation failed: " << (subject ? "no callback command" : "no subject"));
    return nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    // Priority is not compared: adding the same four values with another priority returns the
    // existing observation with its old priority.
    for (vtkObservation* existing : this->Internal->Candidates(subject, nullptr))
    {
      if (Matches(existing, subject, event, observer, callback))
      {
        return existing;
      }
    }
  }
  vtkNew<vtkObservation> observation;
  observation->Subject = subject;
  observation->Event = event;
  observation->Observer = observer;
  observation->CallbackCommand = callback;
  callback->Register(observation);
  observation->Priority = priority;
  return this->AttachObservation(observation);
}

//----------------------------------------------------------------------------
vtkObservation* vtkEventBroker::AddObservation(vtkObject* subject, unsigned long event, const char* script,
  float priority)
{
  if (!subject || !script)
  {
    vtkErrorMacro("AddObservation failed: " << (subject ? "no script" : "no subject"));
    return nullptr;
  }
  // Scripts are not checked for duplicates, so adding the same script twice for one event makes
  // two observations, and both run.
  vtkNew<vtkObservation> observation;
  observation->Subject = subject;
  observation->Event = event;
  observation->SetScript(script);
  observation->Priority = priority;
  return this->AttachObservation(observation);
}

//----------------------------------------------------------------------------
vtkObservation* vtkEventBroker::AttachObservation(vtkObservation* observation)
{
  vtkCallbackCommand* brokerCommand = vtkCallbackCommand::New();
  // The client data is a plain pointer that holds no reference, which is why DetachObservations
  // sets it to null on removal.
  brokerCommand->SetClientData(observation);
  brokerCommand->SetCallback(&vtkEventBroker::BrokerCallback);
  observation->BrokerCommand = brokerCommand;
  // Set before the command is placed on the subject, since BrokerCallback ignores an observation
  // that has no broker.
  observation->EventBroker = this;

  vtkObject* subject = observation->Subject;
  // The deletion watch runs after every other observer of the subject, so a
  // DeleteEvent observation still gets its event.
  observation->SubjectEventTag = subject->AddObserver(observation->Event, brokerCommand, observation->Priority);
  observation->SubjectDeleteTag =
    subject->AddObserver(vtkCommand::DeleteEvent, this->Internal->DeleteCommand, -FLT_MAX);
  // When the observer is the subject itself, the watch above already covers its deletion.
  // ObserverDeleteTag is then not assigned, and DetachObservations tests it before removing the
  // second watch.
  if (observation->Observer && observation->Observer != subject)
  {
    observation->ObserverDeleteTag =
      observation->Observer->AddObserver(vtkCommand::DeleteEvent, this->Internal->DeleteCommand, -FLT_MAX);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    this->Internal->Insert(observation);
  }
  this->Modified();
  return observation;
}

//----------------------------------------------------------------------------
void vtkEventBroker::DetachObservations(const ObservationVector& observations)
{
  if (observations.empty())
  {
    return;
  }
  // These references keep the observations alive once they are out of the list, until their VTK
  // observers are removed below.
  std::vector<vtkSmartPointer<vtkObservation>> detached;
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    for (vtkObservation* observation : observations)
    {
      vtkSmartPointer<vtkObservation> taken = this->Internal->Take(observation);
      if (!taken)
      {
        continue; // already removed (e.g. by a callback)
      }
      detached.push_back(taken);
      if (observation->InEventQueue)
      {
        auto& queue = this->Internal->EventQueue;
        // Removes the queued entry along with the observation, so a pending asynchronous call is
        // cancelled.
        queue.erase(std::remove(queue.begin(), queue.end(), observation), queue.end());
        observation->InEventQueue = false;
      }
    }
  }
  // Runs without the lock because it calls into the subjects and observers.
  for (vtkObservation* observation : detached)
  {
    if (observation->Subject)
    {
      observation->Subject->RemoveObserver(observation->SubjectEventTag);
      observation->Subject->RemoveObserver(observation->SubjectDeleteTag);
    }
    if (observation->Observer && observation->ObserverDeleteTag)
    {
      observation->Observer->RemoveObserver(observation->ObserverDeleteTag);
    }
    // The null pointers mark the observation as removed for code that still holds it:
    // ProcessEventQueue skips it, and BrokerCallback returns early.
    observation->Subject = nullptr;
    observation->Observer = nullptr;
    observation->EventBroker = nullptr;
    if (observation->BrokerCommand)
    {
      observation->BrokerCommand->SetClientData(nullptr);
    }
  }
  // One modification for the whole batch, however many observations it contains.
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkEventBroker::RemoveObservation(vtkObservation* observation)
{
  if (observation)
  {
    this->DetachObservations(ObservationVector{ observation });
  }
}

//----------------------------------------------------------------------------
void vtkEventBroker::RemoveObservations(vtkObject* subject)
{
  // This test is essential: GetObservations treats a null subject as a wildcard, so a null here
  // would remove every observation.
  if (subject)
  {
    this->DetachObservations(this->GetObservations(subject));
  }
}

//----------------------------------------------------------------------------
void vtkEventBroker::RemoveObservations(vtkObject* subject, unsigned long event, vtkObject* observer,
  vtkCallbackCommand* callback)
{
  ObservationVector matching;
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    for (vtkObservation* observation : this->Internal->Candidates(subject, observer))
    {
      if (Matches(observation, subject, event, observer, callback))
      {
        matching.push_back(observation);
      }
    }
  }
  this->DetachObservations(matching);
}

//----------------------------------------------------------------------------
void vtkEventBroker::RemoveObservationsForObserver(vtkObject* observer)
{
  // A null observer is a wildcard too, and without this test the call would empty the broker.
  if (observer)
  {
    this->DetachObservations(this->GetObservations(nullptr, 0, observer));
  }
}

//----------------------------------------------------------------------------
void vtkEventBroker::RemoveAllObservations()
{
  this->DetachObservations(this->GetObservations(nullptr));
}

//----------------------------------------------------------------------------
int vtkEventBroker::GetNumberOfObservations()
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  return static_cast<int>(this->Internal->Observations.size() - this->Internal->EmptySlots);
}

//----------------------------------------------------------------------------
vtkObservation* vtkEventBroker::GetNthObservation(int index)
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  // Closes the gaps so that the index counts live observations. With slots A, empty, C, index 1
  // gives C.
  this->Internal->Compact();
  if (index < 0 || index >= static_cast<int>(this->Internal->Observations.size()))
  {
    return nullptr;
  }
  return this->Internal->Observations[index];
}

//----------------------------------------------------------------------------
vtkEventBroker::ObservationVector vtkEventBroker::GetObservations(vtkObject* subject, unsigned long event,
  vtkObject* observer, vtkCallbackCommand* callback, unsigned int maxReturnCount)
{
  ObservationVector result;
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  for (vtkObservation* observation : this->Internal->Candidates(subject, observer))
  {
    // Each value that is null or 0 is left out of the test. A subject with event 0 and nothing
    // else thus returns all observations of that subject.
    if ((subject && observation->Subject != subject) || (event && observation->Event != event) ||
        (observer && observation->Observer != observer) || (callback && observation->CallbackCommand != callback))
    {
      continue;
    }
    result.push_back(observation);
    if (maxReturnCount && result.size() >= maxReturnCount)
    {
      break;
    }
  }
  return result;
}

//----------------------------------------------------------------------------
bool vtkEventBroker::GetObservationExist(vtkObject* subject, unsigned long event, vtkObject* observer,
  vtkCallbackCommand* callback)
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  for (vtkObservation* observation : this->Internal->Candidates(subject, observer))
  {
    if (Matches(observation, subject, event, observer, callback))
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkEventBroker::SetEventMode(int mode)
{
  if (mode != Synchronous && mode != Asynchronous)
  {
    vtkErrorMacro("SetEventMode failed: unknown mode " << mode);
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    if (this->Internal->EventMode == mode)
    {
      return;
    }
    // Leaves the event queue alone: observations queued before a switch to synchronous mode stay
    // there until ProcessEventQueue is called.
    this->Internal->EventMode = mode;
  }
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkEventBroker::GetEventMode()
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  return this->Internal->EventMode;
}

//----------------------------------------------------------------------------
const char* vtkEventBroker::GetEventModeAsString()
{
  return this->GetEventMode() == Asynchronous ? "Asynchronous" : "Synchronous";
}

//----------------------------------------------------------------------------
int vtkEventBroker::ProcessEventQueue()
{
  std::deque<vtkSmartPointer<vtkObservation>> queue;
  {
    std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
    // Takes the whole queue and clears the flags under the lock. An event raised by a callback in
    // the loop below is queued again for the next call, so this loop cannot run forever.
    queue.swap(this->Internal->EventQueue);
    for (vtkObservation* observation : queue)
    {
      observation->InEventQueue = false;
    }
  }
  int calls = 0;
  for (vtkObservation* observation : queue)
  {
    // Skip observations removed by an earlier call of this loop.
    if (observation->EventBroker == this && observation->Subject)
    {
      // The event has already finished, so there is no call data and no broker command whose abort
      // flag could stop other observers.
      this->InvokeObservation(observation, observation->Subject, observation->Event, nullptr, nullptr);
      ++calls;
    }
  }
  return calls;
}

//----------------------------------------------------------------------------
int vtkEventBroker::GetEventQueueSize()
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  return static_cast<int>(this->Internal->EventQueue.size());
}

//----------------------------------------------------------------------------
void vtkEventBroker::SetScriptHandler(ScriptHandler handler, void* clientData)
{
  std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
  this->Internal->Handler = handler;
  this->Internal->HandlerClientData = clientData;
}

//----------------------------------------------------------------------------
void vtkEventBroker::BrokerCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  vtkObservation* observation = static_cast<vtkObservation*>(clientData);
  if (!observation || !observation->EventBroker)
  {
    return;
  }
  vtkEventBroker* self = observation->EventBroker;
  {
    std::lock_guard<std::recursive_mutex> lock(self->Internal->Mutex);
    // A deletion cannot wait: DeleteEvent observations are always called at once.
    if (self->Internal->EventMode == Asynchronous && event != vtkCommand::DeleteEvent)
    {
      // The flag limits the queue to one entry per observation: five events before the next
      // ProcessEventQueue lead to one call.
      if (!observation->InEventQueue)
      {
        observation->InEventQueue = true;
        self->Internal->EventQueue.push_back(observation);
      }
      return;
    }
  }
  // Called after the lock's scope has ended, so the callback may use the broker freely and other
  // threads are not held up.
  self->InvokeObservation(observation, caller, event, callData, observation->BrokerCommand);
}

//----------------------------------------------------------------------------
void vtkEventBroker::InvokeObservation(vtkObservation* observation, vtkObject* caller, unsigned long event,
  void* callData, vtkCallbackCommand* brokerCommand)
{
  // The callback may remove this very observation: keep both alive.
  vtkSmartPointer<vtkObservation> keepObservation = observation;
  vtkSmartPointer<vtkCallbackCommand> keepBrokerCommand = brokerCommand;
  vtkSmartPointer<vtkCallbackCommand> callback = observation->CallbackCommand;

  const auto start = std::chrono::steady_clock::now();
  if (callback)
  {
    // Clears a flag left by an earlier run; otherwise one abort would be passed on again at each
    // later event.
    callback->SetAbortFlag(0);
    callback->Execute(caller, event, callData);
    if (callback->GetAbortFlag() && brokerCommand)
    {
      // Lower-priority observers of the subject do not get this event.
      brokerCommand->SetAbortFlag(1);
    }
  }
  else if (observation->Script)
  {
    ScriptHandler handler = nullptr;
    void* handlerClientData = nullptr;
    {
      // Copies the handler and its data together under the lock, then calls it unlocked, so the
      // pair stays consistent if SetScriptHandler runs meanwhile.
      std::lock_guard<std::recursive_mutex> lock(this->Internal->Mutex);
      handler = this->Internal->Handler;
      handlerClientData = this->Internal->HandlerClientData;
    }
    if (handler)
    {
      handler(observation->Script, handlerClientData);
    }
    else
    {
      vtkWarningMacro("InvokeObservation: no script handler to run the script of an observation");
    }
  }
  // Time in seconds, including whatever the callback itself triggers. Two first runs of 0.002 and
  // 0.003 leave ElapsedTime at 0.003, TotalElapsedTime at 0.005 and InvocationCount up by 2. A
  // script without a handler is counted too.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  observation->ElapsedTime = elapsed;
  observation->TotalElapsedTime += elapsed;
  ++observation->InvocationCount;
}

//----------------------------------------------------------------------------
void vtkEventBroker::DeleteCallback(vtkObject* caller, unsigned long vtkNotUsed(event), void* clientData,
  void* vtkNotUsed(callData))
{
  vtkEventBroker* self = static_cast<vtkEventBroker*>(clientData);
  if (!self || !caller)
  {
    return;
  }
  // The dying object may be the subject of some observations and the observer of others, so both
  // are collected. One where it is both appears twice, and DetachObservations skips the second.
  ObservationVector gone = self->GetObservations(caller);
  const ObservationVector asObserver = self->GetObservations(nullptr, 0, caller);
  gone.insert(gone.end(), asObserver.begin(), asObserver.end());
  self->DetachObservations(gone);
}

//----------------------------------------------------------------------------
void vtkEventBroker::SetRequestModifiedCallback(vtkCallbackCommand* callback)
{
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    if (this->Internal->RequestModifiedCallback == callback)
    {
      return;
    }
    this->Internal->RequestModifiedCallback = callback;
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkCallbackCommand* vtkEventBroker::GetRequestModifiedCallback()
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  return this->Internal->RequestModifiedCallback;
}

//----------------------------------------------------------------------------
void vtkEventBroker::RequestModified(vtkObject* object)
{
  if (!object)
  {
    return;
  }
  // Asked before RequestMutex is locked, because IsMainThread locks it too.
  if (this->IsMainThread())
  {
    object->Modified();
    return;
  }
  vtkSmartPointer<vtkCallbackCommand> callback;
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    auto& requests = this->Internal->Requests;
    if (std::find(requests.begin(), requests.end(), object) == requests.end())
    {
      // The reference keeps the object alive until ProcessRequests reaches it, even if its other
      // owners release it first.
      object->Register(this);
      requests.push_back(object);
    }
    callback = this->Internal->RequestModifiedCallback;
  }
  // Notifies on every request, including one for an object already queued: two requests for one
  // object give one entry and two notifications. The local smart pointer keeps the command alive
  // if it is replaced meanwhile.
  if (callback)
  {
    callback->Execute(this, vtkCommand::ModifiedEvent, object);
  }
}

//----------------------------------------------------------------------------
int vtkEventBroker::ProcessRequests()
{
  std::vector<vtkObject*> requests;
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    // Swapping lets Modified run without the lock, so its observers can call the broker, and new
    // requests go into the emptied list.
    requests.swap(this->Internal->Requests);
  }
  for (vtkObject* object : requests)
  {
    object->Modified();
    // Released only after Modified, since this may be the last reference and may delete the
    // object.
    object->UnRegister(this);
  }
  return static_cast<int>(requests.size());
}

//----------------------------------------------------------------------------
int vtkEventBroker::GetNumberOfPendingRequests()
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  return static_cast<int>(this->Internal->Requests.size());
}

//----------------------------------------------------------------------------
void vtkEventBroker::SetMainThread()
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  this->Internal->MainThread = std::this_thread::get_id();
}

//----------------------------------------------------------------------------
bool vtkEventBroker::IsMainThread()
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  return this->Internal->MainThread == std::this_thread::get_id();
}
