/*
 * Holds the application's paths, fonts and user record, and passes work between threads.
 * ScheduleTask hands work to one processing thread, which runs it in order inside RunTasks. In the
 * other direction, the Request... methods queue work under a lock and raise an event, and whoever
 * handles that event calls the matching Process... method to run the queue on its own thread.
 * CreateProcessingThread must come before ScheduleTask, while the request queues work without the
 * thread. The static path tests at the end tell built-in files from installed extensions by their
 * folders.
 */
#include "vtkTarnelApplicationLogic.h"

#include "vtkDataIOManagerLogic.h"
#include "vtkPersonInformation.h"

#include <vtkDataIOManager.h>
#include <vtkKSDLAbstractDisplayableManager.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLRemoteDataIOLogic.h>
#include <vtkKSDLScene.h>

#include <vtkEventBroker.h>

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

vtkStandardNewMacro(vtkTarnelApplicationLogic);

// State shared between threads sits behind two locks: TaskMutex for Tasks and StopRequested,
// RequestMutex for the three request queues, the broker flag and the delays. The paths, fonts and
// user record have no lock.
struct vtkTarnelApplicationLogic::vtkInternal
{
  std::string HomeDirectory;
  std::string ShareDirectory;
  std::string TemporaryPath;
  std::array<std::string, 3> FontFileNames;
  vtkSmartPointer<vtkPersonInformation> UserInformation;

  // Processing thread.
  std::thread ProcessingThread;
  std::thread::id ProcessingThreadId;
  mutable std::mutex TaskMutex;
  std::condition_variable TaskCondition;
  std::deque<std::function<void()>> Tasks;
  bool StopRequested = false;
  std::atomic<bool> Running{ false };

  // Work for the GUI thread.
  mutable std::mutex RequestMutex;
  // Smart pointers keep the objects alive between the request and ProcessModified.
  std::vector<vtkSmartPointer<vtkObject>> ModifiedQueue;
  // Only a flag, because the broker keeps its own list of what has to be processed.
  bool BrokerRequestsPending = false;
  std::deque<std::function<void()>> ReadDataQueue;
  std::deque<std::function<void()>> WriteDataQueue;

  // Call data of the processing requests; owned here so that the events may be
  // handled after they were raised.
  vtkKSDLApplicationLogic::ProcessingRequest ModifiedRequest{ 0 };
  vtkKSDLApplicationLogic::ProcessingRequest ReadDataRequest{ 0 };
  vtkKSDLApplicationLogic::ProcessingRequest WriteDataRequest{ 0 };

  // Body of the processing thread: sleeps until there is a task or a stop, and runs one task at a
  // time, oldest first.
  void RunTasks()
  {
    for (;;)
    {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(this->TaskMutex);
        // The condition is tested again after each wake-up, so a spurious one does not reach
        // front() on an empty queue.
        this->TaskCondition.wait(lock, [this] { return this->StopRequested || !this->Tasks.empty(); });
        // Stop is looked at before the queue, so tasks still waiting are not started once a stop
        // is requested.
        if (this->StopRequested)
        {
          return;
        }
        task = std::move(this->Tasks.front());
        this->Tasks.pop_front();
      }
      // Runs outside the lock, so a task may itself call ScheduleTask and other threads can add
      // tasks meanwhile.
      if (task)
      {
        task();
      }
    }
  }
};

namespace
{
std::string normalizedPath(const std::string& path)
{
  // CollapseFullPath resolves against the current directory, so an empty path would otherwise turn
  // into that directory.
  if (path.empty())
  {
    return std::string();
  }
  return vtksys::SystemTools::CollapseFullPath(path);
}

bool isInsideFolder(const std::string& filePath, const std::string& folder)
{
  const std::string file = normalizedPath(filePath);
  std::string root = normalizedPath(folder);
  if (file.empty() || root.empty())
  {
    return false;
  }
  // The closing slash makes the comparison stop at a folder boundary: with root "/opt/app/", the
  // file "/opt/app/lib/a.so" is inside but "/opt/application/a.so" is not.
  if (root.back() != '/')
  {
    root += '/';
  }
  return file.compare(0, root.size(), root) == 0;
}

/// Whether a folder of \a filePath is named \a exactName, or starts with
/// \a prefix when \a exactName is empty.
bool hasFolderComponent(const std::string& filePath, const std::string& exactName, const std::string& prefix)
{
  std::vector<std::string> components;
  vtksys::SystemTools::SplitPath(normalizedPath(filePath), components);
  if (!components.empty())
  {
    components.pop_back(); // the file itself
  }
  for (const std::string& component : components)
  {
    // Whole folder names are compared, not the path text: prefix "Ext-" matches the folder
    // "Ext-12" but not "MyExt-12". The callers here leave exactName empty and use the prefix.
    if (!exactName.empty() ? component == exactName : component.compare(0, prefix.size(), prefix) == 0)
    {
      return true;
    }
  }
  return false;
}
} // namespace

vtkTarnelApplicationLogic::vtkTarnelApplicationLogic()
  : Internal(new vtkInternal)
{
  this->Internal->UserInformation = vtkSmartPointer<vtkPersonInformation>::New();
}

vtkTarnelApplicationLogic::~vtkTarnelApplicationLogic()
{
  // The thread works on Internal through a raw pointer, and destroying a joinable std::thread ends
  // the program, so the thread is stopped before the members go.
  this->TerminateProcessingThread();
}

void vtkTarnelApplicationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "HomeDirectory: " << this->Internal->HomeDirectory << "\n";
  os << indent << "ShareDirectory: " << this->Internal->ShareDirectory << "\n";
  os << indent << "TemporaryPath: " << this->Internal->TemporaryPath << "\n";
  os << indent << "ProcessingThreadRunning: " << this->IsProcessingThreadRunning() << "\n";
}

// Makes a setter and getter for one path. Null is stored as an empty text, and Modified() is
// raised only on a real change. The returned pointer belongs to the stored string and is good only
// until that path is set again.
#define vtkTarnelApplicationLogic_pathAccessors(name, member)  \
  void vtkTarnelApplicationLogic::Set##name(const char* value) \
  {                                                            \
    const std::string newValue = value ? value : "";           \
    if (newValue == this->Internal->member)                    \
    {                                                          \
      return;                                                  \
    }                                                          \
    this->Internal->member = newValue;                         \
    this->Modified();                                          \
  }                                                            \
  const char* vtkTarnelApplicationLogic::Get##name() const     \
  {                                                            \
    return this->Internal->member.c_str();                     \
  }

vtkTarnelApplicationLogic_pathAccessors(HomeDirectory, HomeDirectory)
  vtkTarnelApplicationLogic_pathAccessors(ShareDirectory, ShareDirectory)
    vtkTarnelApplicationLogic_pathAccessors(TemporaryPath, TemporaryPath)

      void vtkTarnelApplicationLogic::SetFontFileName(int fontFamily, const std::string& fontFileName)
{
  // The family is used directly as an index into an array of three, so values outside the range
  // must not get through.
  if (fontFamily < SansSerifFont || fontFamily > SerifFont)
  {
    vtkErrorMacro("SetFontFileName failed: invalid font family " << fontFamily);
    return;
  }
  if (this->Internal->FontFileNames[fontFamily] == fontFileName)
  {
    return;
  }
  this->Internal->FontFileNames[fontFamily] = fontFileName;
  this->Modified();
}

std::string vtkTarnelApplicationLogic::GetFontFileName(int fontFamily) const
{
  if (fontFamily < SansSerifFont || fontFamily > SerifFont)
  {
    return std::string();
  }
  return this->Internal->FontFileNames[fontFamily];
}

// The record is made in the constructor and still owned by this logic; callers change its fields
// in place.
vtkPersonInformation* vtkTarnelApplicationLogic::GetUserInformation() const
{
  return this->Internal->UserInformation;
}

// Connects both logics to the scene and to this application logic. Either may be null.
void vtkTarnelApplicationLogic::SetKSDLSceneDataIO(vtkKSDLScene* scene, vtkKSDLRemoteDataIOLogic* remoteDataIOLogic,
  vtkDataIOManagerLogic* dataIOManagerLogic)
{
  if (remoteDataIOLogic)
  {
    remoteDataIOLogic->SetKSDLScene(scene);
    remoteDataIOLogic->SetKSDLApplicationLogic(this);
  }
  if (dataIOManagerLogic)
  {
    dataIOManagerLogic->SetKSDLScene(scene);
    dataIOManagerLogic->SetKSDLApplicationLogic(this);
    // The manager comes from the remote logic. Without one, the manager logic goes on following
    // whatever it followed before.
    if (remoteDataIOLogic)
    {
      dataIOManagerLogic->SetAndObserveDataIOManager(remoteDataIOLogic->GetDataIOManager());
    }
  }
}

// Returns false if a thread is already running. After TerminateProcessingThread it can be called
// again to start a new one.
bool vtkTarnelApplicationLogic::CreateProcessingThread()
{
  if (this->Internal->Running)
  {
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->TaskMutex);
    // A stop left over from an earlier thread would make RunTasks return at once.
    this->Internal->StopRequested = false;
    this->Internal->Tasks.clear();
  }
  vtkInternal* internal = this->Internal.get();
  this->Internal->ProcessingThread = std::thread([internal] { internal->RunTasks(); });
  this->Internal->ProcessingThreadId = this->Internal->ProcessingThread.get_id();
  // Set last: ScheduleTask refuses work until then, so no task can run before the thread id is
  // stored for IsProcessingThread.
  this->Internal->Running = true;
  return true;
}

// Drops the tasks still waiting, but lets the one being run finish. Does nothing when no thread is
// running.
void vtkTarnelApplicationLogic::TerminateProcessingThread()
{
  if (!this->Internal->Running)
  {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->TaskMutex);
    // Changed under the lock, so the thread cannot miss the wake-up between testing its condition
    // and going to sleep.
    this->Internal->StopRequested = true;
    this->Internal->Tasks.clear();
  }
  this->Internal->TaskCondition.notify_all();
  if (this->Internal->ProcessingThread.joinable())
  {
    if (std::this_thread::get_id() == this->Internal->ProcessingThreadId)
    {
      // Terminated from one of its own tasks: let it finish on its own.
      this->Internal->ProcessingThread.detach();
    }
    else
    {
      // Blocks until the current task returns, however long that takes.
      this->Internal->ProcessingThread.join();
    }
  }
  this->Internal->Running = false;
}

bool vtkTarnelApplicationLogic::IsProcessingThreadRunning() const
{
  return this->Internal->Running;
}

bool vtkTarnelApplicationLogic::IsProcessingThread() const
{
  return this->Internal->Running && std::this_thread::get_id() == this->Internal->ProcessingThreadId;
}

// True means the task was queued, not that it will run: a later termination clears the queue.
bool vtkTarnelApplicationLogic::ScheduleTask(std::function<void()> task)
{
  if (!this->Internal->Running || !task)
  {
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->TaskMutex);
    // Looked at again under the lock, as a termination may have begun since the test above. The
    // task would otherwise be accepted and never run.
    if (this->Internal->StopRequested)
    {
      return false;
    }
    this->Internal->Tasks.push_back(std::move(task));
  }
  this->Internal->TaskCondition.notify_one();
  return true;
}

void vtkTarnelApplicationLogic::InvokeEventWithDelay(unsigned int delayMs, vtkObject* caller, unsigned long eventId,
  void* callData)
{
  // The request lives on the stack and is gone when InvokeEvent returns. An observer that acts
  // later has to copy its values, and nothing here keeps caller or callData alive.
  InvokeEventRequest request{ delayMs, caller, eventId, callData };
  this->InvokeEvent(RequestInvokeEvent, &request);
}

// Asks for object->Modified() to be called later, by ProcessModified. Repeated requests are
// merged: two calls for one object before processing give one event and one Modified().
void vtkTarnelApplicationLogic::RequestModified(vtkObject* object)
{
  if (!object)
  {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    for (const auto& queued : this->Internal->ModifiedQueue)
    {
      if (queued.GetPointer() == object)
      {
        // No new event is needed, as the request that queued the object raises one.
        return;
      }
    }
    this->Internal->ModifiedQueue.emplace_back(object);
  }
  // Raised after the lock is released. An observer may call ProcessModified right away, which
  // takes the same non-recursive mutex and would deadlock.
  this->InvokeEvent(RequestModifiedEvent, &this->Internal->ModifiedRequest);
}

// Unlike RequestModified, each call queues its work and raises an event, with no merging. Empty
// functions are refused here, so runQueue can call its items without a test.
void vtkTarnelApplicationLogic::RequestReadData(std::function<void()> work)
{
  if (!work)
  {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    this->Internal->ReadDataQueue.push_back(std::move(work));
  }
  this->InvokeEvent(RequestReadDataEvent, &this->Internal->ReadDataRequest);
}

// Uses a queue of its own, so no order is kept between read and write work.
void vtkTarnelApplicationLogic::RequestWriteData(std::function<void()> work)
{
  if (!work)
  {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    this->Internal->WriteDataQueue.push_back(std::move(work));
  }
  this->InvokeEvent(RequestWriteDataEvent, &this->Internal->WriteDataRequest);
}

// Returns the number of objects marked modified plus what the broker reports for its own requests.
int vtkTarnelApplicationLogic::ProcessModified()
{
  std::vector<vtkSmartPointer<vtkObject>> objects;
  bool brokerRequests = false;
  {
    std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
    // Takes the whole queue in one step and works on it without the lock. Observers of Modified()
    // may then request again, even for the same object, and that request waits for the next call.
    objects.swap(this->Internal->ModifiedQueue);
    brokerRequests = this->Internal->BrokerRequestsPending;
    // Cleared before the broker runs, so a request made during ProcessRequests sets it again and
    // is not lost.
    this->Internal->BrokerRequestsPending = false;
  }
  int count = 0;
  for (const auto& object : objects)
  {
    object->Modified();
    ++count;
  }
  if (brokerRequests)
  {
    count += vtkEventBroker::GetInstance()->ProcessRequests();
  }
  return count;
}

namespace
{
// Runs the queued work on the calling thread, oldest first, and returns how many items ran. Work
// added by an item stays in the emptied queue for the next call.
int runQueue(std::mutex& mutex, std::deque<std::function<void()>>& queue)
{
  std::deque<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mutex);
    work.swap(queue);
  }
  for (auto& item : work)
  {
    item();
  }
  return static_cast<int>(work.size());
}
} // namespace

int vtkTarnelApplicationLogic::ProcessReadData()
{
  return runQueue(this->Internal->RequestMutex, this->Internal->ReadDataQueue);
}

int vtkTarnelApplicationLogic::ProcessWriteData()
{
  return runQueue(this->Internal->RequestMutex, this->Internal->WriteDataQueue);
}

// Counts queued objects only; pending broker requests are not included.
int vtkTarnelApplicationLogic::GetNumberOfPendingModifiedRequests() const
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  return static_cast<int>(this->Internal->ModifiedQueue.size());
}

// The three requests share one delay, which is why the getter needs to read only one of them.
void vtkTarnelApplicationLogic::SetProcessingRequestDelay(unsigned int delayMs)
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  this->Internal->ModifiedRequest.Delay = delayMs;
  this->Internal->ReadDataRequest.Delay = delayMs;
  this->Internal->WriteDataRequest.Delay = delayMs;
}

unsigned int vtkTarnelApplicationLogic::GetProcessingRequestDelay() const
{
  std::lock_guard<std::mutex> lock(this->Internal->RequestMutex);
  return this->Internal->ModifiedRequest.Delay;
}

// Observer callback whose client data must be the application logic. A call from the event broker
// only sets a flag, while for other callers the call data is taken as the object to mark modified.
void vtkTarnelApplicationLogic::RequestModifiedCallback(vtkObject* caller, unsigned long eid, void* clientData,
  void* callData)
{
  (void)eid;
  vtkTarnelApplicationLogic* self = static_cast<vtkTarnelApplicationLogic*>(clientData);
  if (!self)
  {
    return;
  }
  if (vtkEventBroker::SafeDownCast(caller))
  {
    // The broker queues the object itself; it is processed with ProcessModified.
    {
      std::lock_guard<std::mutex> lock(self->Internal->RequestMutex);
      self->Internal->BrokerRequestsPending = true;
    }
    // Raised for each broker call, even when the flag was already set.
    self->InvokeEvent(RequestModifiedEvent, &self->Internal->ModifiedRequest);
    return;
  }
  self->RequestModified(static_cast<vtkObject*>(callData));
}

// True for a file below the home folder with no extension folder on its path. With home "/opt/app"
// and folder name "Ext", "/opt/app/lib/m.so" is embedded and "/opt/app/Ext-7/m.so" is not.
bool vtkTarnelApplicationLogic::IsEmbeddedModule(const std::string& filePath, const std::string& applicationHomeDir,
  const std::string& tarnelRevision, const std::string& extensionsDirName)
{
  if (filePath.empty() || applicationHomeDir.empty())
  {
    return false;
  }
  if (!isInsideFolder(filePath, applicationHomeDir))
  {
    return false;
  }
  // Extensions of this revision live in "<extensionsDirName>-<revision>";
  // folders of other revisions are extensions too, never part of the home.
  (void)tarnelRevision;
  // The dash is part of the prefix, so a folder named just "Ext" does not count as an extension
  // folder.
  return !hasFolderComponent(filePath, std::string(), extensionsDirName + "-");
}

// Applies the same two tests as IsEmbeddedModule, so both give the same answer for the same
// arguments.
bool vtkTarnelApplicationLogic::IsPluginBuiltIn(const std::string& filePath, const std::string& applicationHomeDir,
  const std::string& tarnelRevision, const std::string& extensionsDirName)
{
  (void)tarnelRevision;
  if (filePath.empty() || applicationHomeDir.empty() || !isInsideFolder(filePath, applicationHomeDir))
  {
    return false;
  }
  return !hasFolderComponent(filePath, std::string(), extensionsDirName + "-");
}

// Goes by folder names alone: "/data/Ext-7/p.so" counts as installed with "Ext", wherever the home
// folder is.
bool vtkTarnelApplicationLogic::IsPluginInstalled(const std::string& filePath, const std::string& applicationHomeDir,
  const std::string& organizationDomain, const std::string& organizationName, const std::string& extensionsDirName)
{
  (void)applicationHomeDir;
  (void)organizationDomain;
  (void)organizationName;
  if (filePath.empty())
  {
    return false;
  }
  return hasFolderComponent(filePath, std::string(), extensionsDirName + "-");
}

//----------------------------------------------------------------------------
vtkObject* vtkTarnelApplicationLogic::GetViewDisplayableManagerByClassName(vtkKSDLAbstractViewNode* viewNode,
  const char* className)
{
  if (!viewNode || !className)
  {
    return nullptr;
  }
  vtkKSDLDisplayableManagerGroup* group = vtkKSDLDisplayableManagerGroup::GetGroupOfDisplayableNode(viewNode);
  return group ? group->GetDisplayableManagerByClassName(className) : nullptr;
}
