/*
 * Runs command-line tools for a parameter node, either as a child program or as a function called
 * inside this process, and brings their outputs back into the scene. Apply() prepares a run on the
 * calling thread and starts a worker for runTool(); progress and the final finishRun() come back
 * as jobs queued with RequestReadData(), so nodes are changed where that queue is processed.
 * ApplyAndWait() goes through the same steps on one thread without the queue. Both sides share one
 * vtkTarnelCLIRun record: its mutex guards the texts and time stamps, while atomic flags carry
 * abort, end and pending update. Cancelling sets a flag that the worker acts on. Destruction has
 * to ask for the abort, join the workers and then finish what is left, in that order.
 */
#include "vtkTarnelCLIModuleLogic.h"
#include "vtkTarnelCLIModuleLogic_p.h"

#include "ModuleImageBlockIO.h"
#include "vtkTarnelApplicationLogic.h"

#include <itkFactoryRegistrarOnFirstUse.h>

#include <ModuleDescription.h>
#include <ModuleImageBlock.h>
#include <ModuleProcessInformation.h>
#include <ModuleProcessInformationRegistry.h>

#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelHierarchyNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLROINode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkIntArray.h>
#include <vtkPointSet.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>
#include <vtksys/Process.h>
#include <vtksys/SystemTools.hxx>

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <list>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

vtkStandardNewMacro(vtkTarnelCLIModuleLogic);

// takeVolume() casts a voxel count to vtkIdType. A grid of 2048 x 2048 x 1024 has 4294967296
// voxels, which a 32-bit type could not hold.
static_assert(sizeof(long) == 8 && sizeof(vtkIdType) == 8, "64-bit long and vtkIdType expected");

using namespace vtkTarnelCLIModuleLogicPrivate;

namespace vtkTarnelCLIModuleLogicPrivate
{
// Outputs the tool hands back through the return-parameter file.
bool isReturnParameter(const ModuleParameter& parameter)
{
  // BuildCommandLine() and finishRun() both rely on this test: what is left out of the command
  // line here is exactly what is accepted from the return-parameter file. Output files,
  // directories, indexed values and scene nodes are excluded because the tool is told on its
  // command line where they go.
  return parameter.GetChannel() == "output" && !parameter.IsIndexed() && !parameter.IsNodeKind() &&
         parameter.GetTag() != "file" && parameter.GetTag() != "directory";
}

// The storage node that hands \a node to a tool and takes it back: its
// default one; transforms, which the scene file may keep without a file of
// their own, go through transform files.
vtkSmartPointer<vtkKSDLStorageNode> storageNodeFor(vtkKSDLNode* node)
{
  vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
  if (!storable)
  {
    // Null means that the node cannot travel through a file at all; readOutput() reports a null
    // result as a missing reader.
    return nullptr;
  }
  // Take() adopts the reference that the create call returns, so the storage node goes away with
  // the smart pointer.
  vtkSmartPointer<vtkKSDLStorageNode> storage =
    vtkSmartPointer<vtkKSDLStorageNode>::Take(storable->CreateDefaultStorageNode());
  // The fallback needs the node's scene to create the storage node; a transform outside a scene
  // gets null.
  if (!storage && node->IsA("vtkKSDLTransformNode") && node->GetScene())
  {
    storage = vtkSmartPointer<vtkKSDLStorageNode>::Take(
      vtkKSDLStorageNode::SafeDownCast(node->GetScene()->CreateNodeByClass("vtkKSDLTransformStorageNode")));
  }
  return storage;
}
} // namespace vtkTarnelCLIModuleLogicPrivate

namespace
{
// In-process tools share the process's standard streams, which a run
// captures: one in-process run at a time.
std::mutex& inProcessMutex()
{
  // Built on first use, which C++ makes thread-safe. runInProcess() holds it from before its abort
  // check until it returns, so a second in-process run waits on its own worker thread.
  static std::mutex mutex;
  return mutex;
}

// The scalar type a volume file of the tool's voxel type reads back as.
int vtkScalarType(ModuleImageBlock::ComponentType type)
{
  switch (type)
  {
    case ModuleImageBlock::UInt8: return VTK_UNSIGNED_CHAR;
    case ModuleImageBlock::Int8: return VTK_SIGNED_CHAR;
    case ModuleImageBlock::UInt16: return VTK_UNSIGNED_SHORT;
    case ModuleImageBlock::Int16: return VTK_SHORT;
    case ModuleImageBlock::UInt32: return VTK_UNSIGNED_INT;
    case ModuleImageBlock::Int32: return VTK_INT;
    case ModuleImageBlock::UInt64: return VTK_UNSIGNED_LONG_LONG;
    case ModuleImageBlock::Int64: return VTK_LONG_LONG;
    case ModuleImageBlock::Float32: return VTK_FLOAT;
    case ModuleImageBlock::Float64: return VTK_DOUBLE;
    // VTK_VOID stands for a voxel type without a match; takeVolume() refuses the output then.
    default: return VTK_VOID;
  }
}

// Removes the progress tags of a tool's standard output and fills the
// progress block from them. Keeps a partial tag at the end for later.
class ProgressTagParser
{
public:
  explicit ProgressTagParser(ModuleProcessInformation* information)
    : Information(information)
  {
  }

  /// Returns the text of \a data that is not a progress tag.
  std::string Feed(const std::string& data, bool& progressChanged)
  {
    // Text is handled together with what the last call left over, since a read from a pipe can end
    // in the middle of a tag. For "abc<filter-progress>0.5</filter-progress>\nxyz" the result is
    // "abcxyz", the progress becomes 0.5 and the line break after the tag is dropped. The caller
    // holds the run's mutex, because the progress block is written from here.
    this->Pending += data;
    std::string plain;
    std::string::size_type position = 0;
    while (position < this->Pending.size())
    {
      const std::string::size_type open = this->Pending.find("<filter-", position);
      if (open == std::string::npos)
      {
        // Keep a trailing "<" that may start a tag.
        const std::string::size_type lt = this->Pending.find('<', position);
        // With "done <fil" the "<" is at 5 and 4 characters remain from there, so "done " is
        // returned and "<fil" waits for the next read. From 16 characters on without "<filter-"
        // the text counts as plain.
        if (lt != std::string::npos && this->Pending.size() - lt < 16)
        {
          plain += this->Pending.substr(position, lt - position);
          position = lt;
          break;
        }
        plain += this->Pending.substr(position);
        position = this->Pending.size();
        break;
      }
      plain += this->Pending.substr(position, open - position);
      const std::string::size_type nameEnd = this->Pending.find('>', open);
      if (nameEnd == std::string::npos)
      {
        // The tag's name is still incomplete: everything from its "<" stays pending and is looked
        // at again with more data.
        position = open;
        break;
      }
      const std::string name = this->Pending.substr(open + 1, nameEnd - open - 1);
      if (name == "filter-start" || name == "filter-end")
      {
        const std::string closing = "</" + name + ">";
        const std::string::size_type close = this->Pending.find(closing, nameEnd);
        if (close == std::string::npos)
        {
          // A start or end block is taken as a whole, so it waits until its closing tag has
          // arrived, and the text behind it waits too.
          position = open;
          break;
        }
        const std::string block = this->Pending.substr(nameEnd + 1, close - nameEnd - 1);
        this->Block(name, block);
        progressChanged = true;
        // Jumping past the closing tag keeps the tags nested in the block, such as filter-name,
        // from being read a second time as tags of their own.
        position = close + closing.size();
      }
      else
      {
        const std::string closing = "</" + name + ">";
        const std::string::size_type close = this->Pending.find(closing, nameEnd);
        if (close == std::string::npos)
        {
          position = open;
          break;
        }
        this->Value(name, this->Pending.substr(nameEnd + 1, close - nameEnd - 1));
        progressChanged = true;
        position = close + closing.size();
      }
      // The tags stand on lines of their own.
      if (position < this->Pending.size() && this->Pending[position] == '\n')
      {
        ++position;
      }
    }
    // Drops what was handled; an unfinished tag moves to the front for the next call.
    this->Pending.erase(0, position);
    return plain;
  }

  std::string Rest()
  {
    // Hands out the unfinished tail and leaves the parser empty. runProgram() adds it to the
    // output once the program has ended, so a tag that was never closed still shows up as text.
    std::string rest;
    rest.swap(this->Pending);
    return rest;
  }

private:
  static std::string Inner(const std::string& block, const std::string& tag)
  {
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    // In "<filter-name>Blur</filter-name>" the opening tag starts at 0 and is 13 long and the
    // closing tag starts at 17, so 4 characters from 13 on are returned: "Blur". A missing tag, or
    // a closing tag before the opening one, gives an empty string.
    const std::string::size_type begin = block.find(open);
    const std::string::size_type end = block.find(close);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
    {
      return std::string();
    }
    return block.substr(begin + open.size(), end - begin - open.size());
  }

  void Message(std::string text)
  {
    // Blanks and quotes are cut from both ends. What is left is shortened to the fixed-size
    // message field less one byte, which holds the terminating zero.
    const std::string blanks = " \t\r\n\"";
    const std::string::size_type first = text.find_first_not_of(blanks);
    const std::string::size_type last = text.find_last_not_of(blanks);
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const std::size_t length = std::min<std::size_t>(text.size(), sizeof(this->Information->ProgressMessage) - 1);
    std::memcpy(this->Information->ProgressMessage, text.data(), length);
    this->Information->ProgressMessage[length] = 0;
  }

  void Block(const std::string& name, const std::string& block)
  {
    if (name == "filter-start")
    {
      // The comment is preferred as the message, with the filter's name in its place when there is
      // none. Stage progress goes back to zero because a new filter begins.
      const std::string comment = Inner(block, "filter-comment");
      this->Message(comment.empty() ? Inner(block, "filter-name") : comment);
      this->Information->StageProgress = 0.0f;
    }
    else
    {
      const std::string time = Inner(block, "filter-time");
      if (!time.empty())
      {
        // Adds up the filters' times: 1.5 and then 2.0 seconds give 3.5. The node does not show
        // this sum, as updateNodeFromRun() takes the time from the run's ElapsedSeconds().
        this->Elapsed += std::atof(time.c_str());
        this->Information->ElapsedTime = this->Elapsed;
      }
    }
  }

  void Value(const std::string& name, const std::string& text)
  {
    // Text that is not a number reads as 0. A tag with a name not handled below changes nothing
    // here, yet Feed() still takes it out of the output.
    const float value = static_cast<float>(std::atof(text.c_str()));
    if (name == "filter-progress")
    {
      this->Information->Progress = value;
    }
    else if (name == "filter-stage-progress")
    {
      this->Information->StageProgress = value;
    }
    else if (name == "filter-comment" || name == "filter-name")
    {
      this->Message(text);
    }
  }

  // Not owned: the block belongs to the run and has to outlive the parser.
  ModuleProcessInformation* Information;
  std::string Pending;
  double Elapsed = 0.0;
};

// Collects what is written to a stream, from any thread.
class LockedText
{
public:
  void Append(const char* data, std::size_t count)
  {
    std::lock_guard<std::mutex> lock(this->Mutex);
    this->Buffer.append(data, count);
  }
  std::string Text()
  {
    // Returns a copy made under the lock, so the caller can use it while writing goes on.
    std::lock_guard<std::mutex> lock(this->Mutex);
    return this->Buffer;
  }

private:
  std::mutex Mutex;
  std::string Buffer;
};

// What an in-process tool writes while it runs.
struct ToolOutput
{
  LockedText Out;
  LockedText Err;
};

// The output of the tool that runs on this thread: set on the tool's thread
// for the time of its call only. What the rest of the process writes in the
// meantime (the application, scripts printing from the main thread) goes
// where it always goes.
thread_local ToolOutput* CurrentToolOutput = nullptr;

// The buffer of std::cout or std::cerr during an in-process run: the text
// of the tool's thread goes into the run's output, any other thread's text
// to the buffer the stream had (the application may have given the streams
// buffers of its own, its error log).
class ToolRoutingBuffer : public std::streambuf
{
public:
  ToolRoutingBuffer(std::streambuf* previous, bool error)
    : Previous(previous)
    , Error(error)
  {
  }

protected:
  int_type overflow(int_type c) override
  {
    // The buffer has no put area, so single characters come through here and blocks through
    // xsputn(); both end up on the same path. An eof argument carries no character and is answered
    // with success.
    if (c == traits_type::eof())
    {
      return traits_type::not_eof(c);
    }
    const char character = static_cast<char>(c);
    return this->xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override
  {
    // The choice is made at each write by the writing thread's own mark, so two threads can use
    // std::cout at the same time and reach different places.
    if (ToolOutput* output = CurrentToolOutput)
    {
      (this->Error ? output->Err : output->Out).Append(data, static_cast<std::size_t>(count));
      return count;
    }
    // Without an earlier buffer the text is dropped but reported as written, which keeps the
    // stream from going into a failed state.
    return this->Previous ? this->Previous->sputn(data, count) : count;
  }
  int sync() override
  {
    if (CurrentToolOutput)
    {
      // The tool's text is already in the run's output, so there is nothing to flush.
      return 0;
    }
    return this->Previous ? this->Previous->pubsync() : 0;
  }

private:
  std::streambuf* Previous;
  bool Error;
};

// Routes std::cout or std::cerr through a ToolRoutingBuffer for the
// duration of a run.
class CxxStreamRouting
{
public:
  CxxStreamRouting(std::ostream& stream, bool error)
    : Stream(stream)
    , Buffer(stream.rdbuf(), error)
  {
    // Text still buffered was written before the run and has to reach the old buffer before the
    // exchange.
    this->Stream.flush();
    this->Previous = this->Stream.rdbuf(&this->Buffer);
  }
  ~CxxStreamRouting()
  {
    this->Stream.flush();
    // The old buffer is put back in the destructor's body, before the member Buffer is destroyed;
    // otherwise the stream would point to a dead object.
    this->Stream.rdbuf(this->Previous);
  }

private:
  std::ostream& Stream;
  ToolRoutingBuffer Buffer;
  std::streambuf* Previous = nullptr;
};

// The C streams stdout and stderr during an in-process run (printf and the
// like): streams of their own whose writes go, as the C++ streams' do, into
// the run's output on the tool's thread and on to the streams they replace
// elsewhere. They are made once and never closed, so that a write that took
// one just before the run ended still finds it.
struct CStreamRouting
{
  // Null until the first CStreamSwap, and also afterwards if the stream could not be made.
  FILE* Out = nullptr;
  FILE* Err = nullptr;
  FILE* OriginalOut = nullptr;
  FILE* OriginalErr = nullptr;
};

CStreamRouting& cStreamRouting()
{
  static CStreamRouting routing;
  return routing;
}

ssize_t writeRoutedCStream(void* cookie, const char* data, std::size_t count)
{
  // The cookie carries one bit only: null for stdout, non-null for stderr. It is not dereferenced.
  const bool error = cookie != nullptr;
  if (ToolOutput* output = CurrentToolOutput)
  {
    (error ? output->Err : output->Out).Append(data, count);
    return static_cast<ssize_t>(count);
  }
  FILE* original = error ? cStreamRouting().OriginalErr : cStreamRouting().OriginalOut;
  if (!original)
  {
    return static_cast<ssize_t>(count);
  }
  // Other threads' text goes on to the stream that was replaced, and is flushed at once because
  // the original stream may hold text back in a buffer of its own.
  const std::size_t written = std::fwrite(data, 1, count, original);
  std::fflush(original);
  return written == 0 && count > 0 ? -1 : static_cast<ssize_t>(written);
}

// Puts the routed C streams in place of stdout and stderr for a run.
class CStreamSwap
{
public:
  CStreamSwap()
  {
    CStreamRouting& routing = cStreamRouting();
    // Made during the first in-process run and reused later. No lock is needed here, since
    // runInProcess() holds the in-process mutex when it creates this object.
    if (!routing.Out)
    {
      routing.OriginalOut = stdout;
      routing.OriginalErr = stderr;
      cookie_io_functions_t functions = {};
      functions.write = &writeRoutedCStream;
      routing.Out = fopencookie(nullptr, "w", functions);
      // Any non-null cookie marks the error stream.
      routing.Err = fopencookie(&routing, "w", functions);
      for (FILE* stream : { routing.Out, routing.Err })
      {
        if (stream)
        {
          // Without buffering, each write reaches the routing function on the thread that made it.
          // In a shared buffer, one thread's text could be flushed by another and land in the
          // wrong output.
          std::setvbuf(stream, nullptr, _IONBF, 0);
        }
      }
    }
    // Both streams are exchanged or neither is. If one could not be made, stdout and stderr stay
    // as they are and the run still goes on.
    if (routing.Out && routing.Err)
    {
      this->SavedOut = stdout;
      this->SavedErr = stderr;
      stdout = routing.Out;
      stderr = routing.Err;
      this->Swapped = true;
    }
  }
  ~CStreamSwap()
  {
    if (this->Swapped)
    {
      stdout = this->SavedOut;
      stderr = this->SavedErr;
    }
  }

private:
  FILE* SavedOut = nullptr;
  FILE* SavedErr = nullptr;
  bool Swapped = false;
};

// Marks the calling thread as the tool's for the duration of a call.
class ToolThreadMark
{
public:
  // Remembers the earlier mark, so that nested marks unwind in order.
  explicit ToolThreadMark(ToolOutput* output)
    : Previous(CurrentToolOutput)
  {
    CurrentToolOutput = output;
  }
  ~ToolThreadMark() { CurrentToolOutput = this->Previous; }

private:
  ToolOutput* Previous;
};

void flushStreams()
{
  // Called before the streams are routed, so that text printed earlier goes to its usual place and
  // not into the run's output.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}
} // namespace

// State of the logic that workers do not touch, apart from the Done flag a worker shares with its
// entry. The runs are held by shared pointers, so taking one off the list does not destroy it
// while a worker or a queued job still uses it.
struct vtkTarnelCLIModuleLogic::vtkInternal
{
  ModuleDescription DefaultDescription;
  std::string TemporaryDirectory;
  std::list<std::shared_ptr<vtkTarnelCLIRun>> Runs;
  struct Worker
  {
    std::thread Thread;
    // Set by the worker as its last step, so joining a thread whose flag is set takes next to no
    // time.
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::list<Worker> Threads;
  std::mutex ThreadsMutex;
  int RunCounter = 0;
  vtkNew<vtkCallbackCommand> NodeCallback;
  vtkNew<vtkCallbackCommand> AutoRunCallback;
  // Maps a node to the tag of its AutoRunEvent observer. The nodes are plain pointers that are not
  // kept alive, so an entry has to go when its node leaves the scene.
  std::map<vtkKSDLCommandLineModuleNode*, unsigned long> AutoRunObservations;
  // Being in the map is what counts; the stored value is just ever true. An entry means one more
  // run after the current one, however many requests came in meanwhile.
  std::map<vtkKSDLCommandLineModuleNode*, bool> PendingAutoRuns;
};

namespace
{
void runTool(const std::shared_ptr<vtkTarnelCLIRun>& run);
void postUpdate(const std::shared_ptr<vtkTarnelCLIRun>& run, bool force);
void finishRun(const std::shared_ptr<vtkTarnelCLIRun>& run);

// Called on the tool's thread after each progress update of an in-process tool.
void inProcessProgressCallback(void* clientData)
{
  // The client data is the address of a shared pointer that runInProcess() holds while the tool
  // runs.
  std::shared_ptr<vtkTarnelCLIRun>* run = static_cast<std::shared_ptr<vtkTarnelCLIRun>*>(clientData);
  if (!run)
  {
    return;
  }
  // A function inside the process cannot be killed. The request is copied into the progress block,
  // and the tool stops when it looks there.
  if ((*run)->Abort.load())
  {
    (*run)->Information.Abort = 1;
  }
  postUpdate(*run, false);
}

// Copies the run's progress into the node (GUI thread).
void updateNodeFromRun(vtkTarnelCLIRun& run)
{
  // Cleared before the values are read: a change that comes during the copy then queues another
  // job. Cleared afterwards, that change could be dropped and not be shown until the next one.
  run.UpdatePending = false;
  vtkKSDLCommandLineModuleNode* node = run.Node;
  // A job may still be in the queue when the run has ended; copying then would overwrite the final
  // state set by finishRun().
  if (!node || run.Finished.load())
  {
    return;
  }
  const int wasModifying = node->StartModify();
  ModuleProcessInformation* target = node->GetModuleDescription().GetProcessInformation();
  {
    // The worker writes the texts under this mutex, so they are copied under it as well.
    std::lock_guard<std::mutex> lock(run.Mutex);
    // The bar a user sees never goes back within a run, although each filter
    // of a tool starts again from zero.
    run.MaximumProgress = std::max(run.MaximumProgress,
      std::isfinite(run.Information.Progress) ? std::min(1.0f, run.Information.Progress) : 0.0f);
    // If one filter reached 0.8 and the next starts at 0.1, the node keeps 0.8. A value of 1.3
    // counts as 1, and one that is not finite counts as 0.
    target->Progress = run.MaximumProgress;
    target->StageProgress = run.Information.StageProgress;
    std::memcpy(target->ProgressMessage, run.Information.ProgressMessage, sizeof(target->ProgressMessage));
    // The field is copied as raw bytes, so the end of the string is set here whatever the tool
    // wrote.
    target->ProgressMessage[sizeof(target->ProgressMessage) - 1] = 0;
    target->ElapsedTime = run.ElapsedSeconds();
    // A copy of the node's setting for the worker: runProgram() reads this flag instead of the
    // node, which belongs to the GUI thread.
    run.ContinuousOutput = node->IsContinuousOutputUpdateEnabled();
    if (node->IsContinuousOutputUpdateEnabled())
    {
      node->SetOutputText(run.OutputText, false);
      node->SetErrorText(run.ErrorText, false);
    }
  }
  // Only a scheduled node moves on to running. A node that is being cancelled keeps that status,
  // which finishRun() looks at.
  if (node->GetStatus() == vtkKSDLCommandLineModuleNode::Scheduled)
  {
    node->SetStatus(vtkKSDLCommandLineModuleNode::Running, false);
  }
  node->SetProgress(target->Progress);
  node->Modified();
  node->EndModify(wasModifying);
}

void postUpdate(const std::shared_ptr<vtkTarnelCLIRun>& run, bool force)
{
  // ApplyAndWait() copies the progress itself once the tool has returned.
  if (run->Synchronous)
  {
    return;
  }
  const Clock::time_point now = Clock::now();
  {
    std::lock_guard<std::mutex> lock(run->Mutex);
    // At most one update every 100 ms: after a post at 0 ms, a call at 40 ms is dropped and one at
    // 120 ms goes through. A forced call skips this test but still sets the time.
    if (!force && now - run->LastPost < std::chrono::milliseconds(100))
    {
      return;
    }
    run->LastPost = now;
  }
  // Allows one queued job at a time. Skipping further ones loses nothing, because the waiting job
  // reads the values as they are when it runs.
  if (run->UpdatePending.exchange(true))
  {
    return;
  }
  vtkTarnelApplicationLogic* appLogic = run->AppLogic;
  if (appLogic)
  {
    // The job holds its own reference, so the run stays alive until the job is done, even if the
    // logic has forgotten it by then.
    std::shared_ptr<vtkTarnelCLIRun> keep = run;
    appLogic->RequestReadData([keep]() { updateNodeFromRun(*keep); });
  }
}

void unregisterBlocks(vtkTarnelCLIRun& run)
{
  // The list of names is left as it is. An in-process run comes here after the tool's return and
  // again from finishRun(), so a name is unregistered twice and the registry has to accept that.
  for (const std::string& name : run.BlockNames)
  {
    ModuleImageBlockRegistry::Unregister(name);
  }
}

int runInProcess(const std::shared_ptr<vtkTarnelCLIRun>& run)
{
  typedef int (*EntryPointType)(int, char**);
  // The stored address has to be that of a function with the signature of main(); nothing checks
  // it.
  EntryPointType entryPoint = reinterpret_cast<EntryPointType>(run->EntryPoint);
  // A copy, because the tool receives writable character pointers and may change the words, while
  // run->Command stays as prepared.
  std::vector<std::string> words = run->Command;
  char address[64];
  // The tool gets the block's address as text and can use it because it runs in the same process.
  // For the command {"Blur", "in", "out"} the words become "Blur", "--processinformationaddress",
  // the address, "in", "out". The command needs at least its program name, as the insertion goes
  // behind the first word.
  std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&run->Information));
  // The progress block goes right after the program name, before the
  // positional arguments.
  words.insert(words.begin() + 1, { "--processinformationaddress", address });
  // The pointers lead into the strings of words, so words must not be changed or resized from here
  // on. The null at the end is expected by code written for main().
  std::vector<char*> argv;
  for (std::string& word : words)
  {
    argv.push_back(&word[0]);
  }
  argv.push_back(nullptr);

  std::shared_ptr<vtkTarnelCLIRun> callbackData = run;
  run->Information.SetProgressCallback(&inProcessProgressCallback, &callbackData);
  std::lock_guard<std::mutex> lock(inProcessMutex());
  // Asked after the lock is held, since the run may have waited long behind another tool and been
  // cancelled meanwhile.
  if (run->Abort.load())
  {
    return 1;
  }
  // The tool reads and writes through the toolkit's file formats.
  std::string formatsError;
  if (!tarnel_itk::loadFactoryRegistrarIfAsked(&formatsError))
  {
    {
      std::lock_guard<std::mutex> textLock(run->Mutex);
      run->ErrorText = "The tool cannot run: " + formatsError + "\n";
    }
    unregisterBlocks(*run);
    return 1;
  }
  // Stays registered for the time of the call only. Exceptions of the tool are caught below, so
  // the matching call is reached when it throws too.
  ModuleProcessInformationRegistry::Register(&run->Information);
  flushStreams();
  int status = 1;
  {
    // Only the tool's own output is captured: what it writes to the C++ and
    // C standard streams from its thread. The process's streams stay as they
    // are, so that everything else the program and its scripts print during
    // the run still reaches the terminal and the error log.
    ToolOutput output;
    {
      // These objects are destroyed in reverse order at the end of the block, and the collected
      // output outlives them. The texts are read after that, when the streams have their old
      // targets again.
      CxxStreamRouting cxxOut(std::cout, false);
      CxxStreamRouting cxxErr(std::cerr, true);
      CStreamSwap cStreams;
      {
        // The time stamps are written under the mutex because the GUI thread asks for the elapsed
        // time while holding it.
        std::lock_guard<std::mutex> timeLock(run->Mutex);
        run->ToolStart = Clock::now();
      }
      {
        // The mark belongs to this thread. Text from threads that the tool starts itself is not
        // captured and goes to the process's usual streams.
        ToolThreadMark toolThread(&output);
        // An exception that left a worker thread would end the whole application, so it becomes an
        // error text and a status of 1.
        try
        {
          status = entryPoint(static_cast<int>(words.size()), argv.data());
        }
        catch (const std::exception& exception)
        {
          // Written while the mark is still set, so the message lands in the run's error text.
          std::cerr << "The tool failed: " << exception.what() << std::endl;
          status = 1;
        }
        catch (...)
        {
          std::cerr << "The tool failed with an unknown exception" << std::endl;
          status = 1;
        }
        // Has to come before the mark goes out of scope: text that is flushed later would count as
        // the application's.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
      }
      std::lock_guard<std::mutex> timeLock(run->Mutex);
      run->ToolEnd = Clock::now();
    }
    const std::string errorText = output.Err.Text();
    const std::string outputText = output.Out.Text();
    std::lock_guard<std::mutex> textLock(run->Mutex);
    // Set in one piece after the tool has returned. Unlike with a program, the run's texts do not
    // grow while an in-process tool works.
    run->ErrorText = errorText;
    run->OutputText = outputText;
  }
  ModuleProcessInformationRegistry::Unregister(&run->Information);
  // The names of the volumes handed over mean nothing once the tool has
  // returned.
  unregisterBlocks(*run);
  // The callback's data is a local variable of this function, so the block must not keep its
  // address.
  run->Information.SetProgressCallback(nullptr, nullptr);
  return status;
}

int runProgram(const std::shared_ptr<vtkTarnelCLIRun>& run)
{
  vtksysProcess* process = vtksysProcess_New();
  std::vector<const char*> argv;
  for (const std::string& word : run->Command)
  {
    argv.push_back(word.c_str());
  }
  argv.push_back(nullptr);
  vtksysProcess_SetCommand(process, argv.data());
  vtksysProcess_SetOption(process, vtksysProcess_Option_HideWindow, 1);
  // The program starts in the run's folder, which is why BuildCommandLine() turns relative paths
  // into full ones.
  vtksysProcess_SetWorkingDirectory(process, run->Folder.c_str());
  // Does not wait for the program. A failed start shows up as an error state, which is turned into
  // a message after the loop.
  vtksysProcess_Execute(process);

  ProgressTagParser parser(&run->Information);
  char* data = nullptr;
  int length = 0;
  int pipe = 0;
  bool aborted = false;
  while (true)
  {
    // Set anew in each turn, because the wait call reduces it by the time spent. It also limits
    // how long a silent program can keep an abort request unnoticed, to about 0.1 seconds.
    double timeout = 0.1;
    pipe = vtksysProcess_WaitForData(process, &data, &length, &timeout);
    // No pipe means that the output has ended and nothing is left to read.
    if (pipe == vtksysProcess_Pipe_None)
    {
      break;
    }
    // The program is killed once, and the loop then goes on until the pipes are closed.
    if (run->Abort.load() && !aborted)
    {
      vtksysProcess_Kill(process);
      aborted = true;
    }
    if (pipe == vtksysProcess_Pipe_Timeout)
    {
      continue;
    }
    // The data is not zero-terminated, so the length has to be given.
    const std::string text(data, static_cast<std::size_t>(length));
    bool progressChanged = false;
    if (pipe == vtksysProcess_Pipe_STDOUT)
    {
      std::string plain;
      {
        // Feed() writes the progress block as well as the text, and updateNodeFromRun() reads both
        // under this mutex. The lock ends before postUpdate(), which takes the same mutex and
        // would block for good otherwise.
        std::lock_guard<std::mutex> lock(run->Mutex);
        plain = parser.Feed(text, progressChanged);
        run->OutputText += plain;
      }
      // New plain text alone is worth an update only when the node shows output while the tool
      // runs.
      if (progressChanged || (!plain.empty() && run->ContinuousOutput.load()))
      {
        postUpdate(run, false);
      }
    }
    else if (pipe == vtksysProcess_Pipe_STDERR)
    {
      std::lock_guard<std::mutex> lock(run->Mutex);
      run->ErrorText += text;
    }
  }
  vtksysProcess_WaitForExit(process, nullptr);
  // Stays 1 unless the program exited by itself, so a crash, a failed start or a kill counts as a
  // failure.
  int status = 1;
  std::ostringstream problem;
  switch (vtksysProcess_GetState(process))
  {
    case vtksysProcess_State_Exited: status = vtksysProcess_GetExitValue(process); break;
    case vtksysProcess_State_Exception:
      problem << run->Command.front() << " ended abnormally: " << vtksysProcess_GetExceptionString(process);
      break;
    case vtksysProcess_State_Error:
      problem << "Cannot start " << run->Command.front() << ": " << vtksysProcess_GetErrorString(process);
      break;
    case vtksysProcess_State_Killed: problem << run->Command.front() << " was stopped"; break;
    default: problem << run->Command.front() << " did not end normally"; break;
  }
  {
    std::lock_guard<std::mutex> lock(run->Mutex);
    run->OutputText += parser.Rest();
    // A program stopped on request is not an error of its own, so no message is added. Otherwise
    // the message gets its own line: after "warning" without a line break, one is put in first.
    if (!problem.str().empty() && !aborted)
    {
      run->ErrorText += (run->ErrorText.empty() || run->ErrorText.back() == '\n' ? "" : "\n") + problem.str() + "\n";
    }
  }
  vtksysProcess_Delete(process);
  return status;
}

void runTool(const std::shared_ptr<vtkTarnelCLIRun>& run)
{
  // A run that is aborted before its start keeps status 1 and goes on to finishRun() like the
  // others.
  int status = 1;
  if (!run->Abort.load())
  {
    // Forced, so that the node changes from scheduled to running without waiting for the tool's
    // first progress.
    postUpdate(run, true);
    status = run->InProcess ? runInProcess(run) : runProgram(run);
  }
  // Has to be set before the final job is queued, because finishRun() reads it on another thread.
  run->ExitCode = status;
  // ApplyAndWait() calls finishRun() itself.
  if (run->Synchronous)
  {
    return;
  }
  vtkTarnelApplicationLogic* appLogic = run->AppLogic;
  // Without an application logic nothing is queued. The run then counts as unfinished until the
  // destructor of the module logic finishes it.
  if (appLogic)
  {
    std::shared_ptr<vtkTarnelCLIRun> keep = run;
    appLogic->RequestReadData([keep]() { finishRun(keep); });
  }
}

void removeFolder(const std::string& folder)
{
  // An empty name means that the run has no folder, and nothing is removed.
  if (!folder.empty())
  {
    vtksys::SystemTools::RemoveADirectory(folder);
  }
}

// Reads the "name = value" lines of the return-parameter file.
std::map<std::string, std::string> readReturnParameters(const std::string& fileName)
{
  // "mean = 4.5" gives the name "mean" and the value "4.5". The first "=" splits the line, so a
  // value may contain more of them. Lines without one are skipped, a repeated name keeps its last
  // value, and a file that cannot be opened gives an empty map.
  std::map<std::string, std::string> values;
  std::ifstream in(fileName);
  std::string line;
  while (std::getline(in, line))
  {
    const std::string::size_type equal = line.find('=');
    if (equal == std::string::npos)
    {
      continue;
    }
    auto trim = [](const std::string& text) {
      const std::string::size_type first = text.find_first_not_of(" \t\r");
      const std::string::size_type last = text.find_last_not_of(" \t\r");
      return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    values[trim(line.substr(0, equal))] = trim(line.substr(equal + 1));
  }
  return values;
}

// Adds the models of the scene file a tool wrote to the scene of \a hierarchy,
// each under it, with the name and colour the tool gave it. Empty on
// success, else the reason; nothing is added then.
std::string readModelHierarchy(vtkKSDLModelHierarchyNode* hierarchy, const vtkTarnelCLIRun::Output& output)
{
  vtkKSDLScene* scene = hierarchy->GetScene();
  if (!scene)
  {
    return std::string();
  }
  // The tool's file is read into a scene of its own, so the user's scene stays untouched until the
  // models have been checked.
  vtkNew<vtkKSDLScene> written;
  written->SetRootDirectory(vtksys::SystemTools::GetFilenamePath(output.File).c_str());
  vtkNew<vtkKSDLMessageCollection> messages;
  if (!written->Import(output.File.c_str(), messages))
  {
    return "Cannot read the models of the output \"" + output.Parameter + "\": " + messages->GetAllMessagesAsString();
  }
  std::vector<vtkKSDLNode*> models;
  written->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* node : models)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
    // This first pass has to go over the whole list before the second one adds anything; checking
    // while adding could leave half of the models behind.
    if (!model->GetMesh())
    {
      return "The output \"" + output.Parameter +
             "\" names a model without data: " + (model->GetName() ? model->GetName() : model->GetID()) + ".";
    }
  }
  for (vtkKSDLNode* node : models)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
    vtkSmartPointer<vtkPointSet> mesh = vtkSmartPointer<vtkPointSet>::Take(model->GetMesh()->NewInstance());
    // A deep copy, because the scene that was read ends with this function and its data should not
    // be shared with it.
    mesh->DeepCopy(model->GetMesh());
    vtkNew<vtkKSDLModelNode> added;
    added->SetName(model->GetName());
    added->SetAndObserveMesh(mesh);
    scene->AddNode(added);
    added->CreateDefaultDisplayNodes();
    vtkKSDLDisplayNode* display = added->GetDisplayNode();
    vtkKSDLDisplayNode* shown = model->GetDisplayNode();
    // Colour and opacity are taken over only if both sides have a display node; otherwise the
    // defaults remain.
    if (display && shown)
    {
      display->SetColor(shown->GetColor());
      display->SetOpacity(shown->GetOpacity());
    }
    // One hidden entry per model ties it to the hierarchy. The links are made by node ID, so they
    // are set after the nodes have been added to the scene.
    vtkNew<vtkKSDLModelHierarchyNode> entry;
    entry->SetName(model->GetName());
    entry->SetHideFromEditors(1);
    scene->AddNode(entry);
    entry->SetParentNodeID(hierarchy->GetID());
    entry->SetAssociatedNodeID(added->GetID());
  }
  return std::string();
}

// Makes the volume a tool wrote in memory the node's image data, as reading
// the file it would have written does. Empty on success, else the reason.
std::string takeVolume(vtkKSDLVolumeNode* volume, const vtkTarnelCLIRun::Output& output)
{
  ModuleImageBlock::Geometry geometry;
  // From here on the voxels belong to this function: it has to free them on refusal or pass them
  // to the array, but not both.
  void* voxels = output.Block->TakeData(geometry);
  if (!voxels)
  {
    return "The tool wrote no volume for the output \"" + output.Parameter + "\".";
  }
  const int scalarType = vtkScalarType(geometry.Component);
  vtkSmartPointer<vtkDataArray> scalars =
    scalarType == VTK_VOID ? nullptr : vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(scalarType));
  const std::size_t voxelCount = geometry.GetNumberOfVoxels();
  bool fits = true;
  for (std::size_t dimension : geometry.Dimensions)
  {
    // vtkImageData takes its dimensions as int, so a larger size could not be passed on. An empty
    // dimension is refused as well.
    fits = fits && dimension >= 1 && dimension <= static_cast<std::size_t>(VTK_INT_MAX);
  }
  if (!scalars || geometry.NumberOfComponents != 1 || !fits)
  {
    std::free(voxels);
    if (geometry.NumberOfComponents != 1)
    {
      return "The output \"" + output.Parameter + "\" holds " + std::to_string(geometry.NumberOfComponents) +
             " components per voxel; a scalar volume takes one.";
    }
    return "Cannot read the output \"" + output.Parameter + "\": its voxel grid or type is not one of a volume.";
  }
  // The array takes the voxels over and frees them.
  scalars->SetVoidArray(voxels, static_cast<vtkIdType>(voxelCount), 0, vtkAbstractArray::VTK_DATA_ARRAY_FREE);
  scalars->SetName("ImageScalars");
  vtkNew<vtkImageData> image;
  image->SetDimensions(static_cast<int>(geometry.Dimensions[0]), static_cast<int>(geometry.Dimensions[1]),
    static_cast<int>(geometry.Dimensions[2]));
  image->GetPointData()->SetScalars(scalars);
  double elements[16];
  geometry.GetIJKToRAS(elements);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  ijkToRAS->DeepCopy(elements);
  // A matrix with determinant 0 cannot be inverted, so voxel and patient positions could not be
  // converted into each other. On refusal the voxels go with the array that now owns them.
  if (ijkToRAS->Determinant() == 0.0 || !volume->SetImageDataFromFile(image, ijkToRAS, false))
  {
    return "Cannot read the output \"" + output.Parameter + "\": its voxel grid is degenerate.";
  }
  volume->StorableReadOrWritten();
  return std::string();
}

// Reads a tool's output file into its node (GUI thread). Empty on success,
// else the reason.
std::string readOutput(const vtkTarnelCLIRun::Output& output, bool updateDisplay)
{
  // There are three ways back: a volume block in memory, a scene file of models for a hierarchy,
  // and for other nodes a file read by their storage node. An output whose node is gone or has an
  // unsuitable type gives an empty reason, so it does not make the run fail.
  if (output.Block)
  {
    vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(output.Node);
    if (!volume)
    {
      return std::string();
    }
    const std::string reason = takeVolume(volume, output);
    // Display nodes are created only when there are none, so an output node used again keeps the
    // look the user gave it.
    if (reason.empty() && updateDisplay && volume->GetScene() && volume->GetNumberOfDisplayNodes() == 0)
    {
      volume->CreateDefaultDisplayNodes();
    }
    return reason;
  }
  if (vtkKSDLModelHierarchyNode* hierarchy = vtkKSDLModelHierarchyNode::SafeDownCast(output.Node))
  {
    if (!vtksys::SystemTools::FileExists(output.File, true))
    {
      return "The tool wrote no file for the output \"" + output.Parameter + "\".";
    }
    return readModelHierarchy(hierarchy, output);
  }
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(output.Node);
  if (!node)
  {
    return std::string();
  }
  // Tested before a reader is made, so that a tool that wrote nothing gets a clearer message than
  // a failed read.
  if (!vtksys::SystemTools::FileExists(output.File, true))
  {
    return "The tool wrote no file for the output \"" + output.Parameter + "\".";
  }
  vtkSmartPointer<vtkKSDLStorageNode> storage = storageNodeFor(node);
  if (!storage)
  {
    return std::string("No reader for ") + node->GetClassName() + " (output \"" + output.Parameter + "\").";
  }
  storage->SetFileName(output.File.c_str());
  if (!storage->ReadData(node, true))
  {
    std::string reason = "Cannot read the output \"" + output.Parameter + "\"";
    // The reader's own messages are added, as they say why the file was refused.
    if (storage->GetUserMessages() && storage->GetUserMessages()->GetNumberOfMessages() > 0)
    {
      reason += ": " + storage->GetUserMessages()->GetAllMessagesAsString();
    }
    return reason;
  }
  vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node);
  if (updateDisplay && displayable && displayable->GetScene() && displayable->GetNumberOfDisplayNodes() == 0)
  {
    displayable->CreateDefaultDisplayNodes();
  }
  return std::string();
}

/// Whether a slice view of \a scene shows \a volume in one of its layers.
bool shownInASliceView(vtkKSDLScene* scene, vtkKSDLVolumeNode* volume)
{
  std::vector<vtkKSDLNode*> composites;
  scene->GetNodesByClass("vtkKSDLSliceCompositeNode", composites);
  const std::string id = volume->GetID() ? volume->GetID() : "";
  for (vtkKSDLNode* node : composites)
  {
    vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node);
    for (const char* shown :
      { composite->GetBackgroundVolumeID(), composite->GetForegroundVolumeID(), composite->GetLabelVolumeID() })
    {
      // A layer without a volume may have a null ID, which must not be compared with a string.
      if (shown && id == shown)
      {
        return true;
      }
    }
  }
  return false;
}

/// Output volumes that no slice view shows yet (a volume made for the run)
/// go into the slice views: the first scalar volume as background, the
/// first label map into the label layer. What the user arranged otherwise
/// stays: the other layers, and where the views look unless a view had no
/// background at all.
void showNewOutputVolumes(const vtkTarnelCLIRun& run)
{
  vtkTarnelApplicationLogic* appLogic = run.AppLogic;
  vtkKSDLSelectionNode* selection = appLogic ? appLogic->GetSelectionNode() : nullptr;
  vtkKSDLScene* scene = appLogic ? appLogic->GetKSDLScene() : nullptr;
  if (!selection || !scene)
  {
    return;
  }
  vtkKSDLScalarVolumeNode* background = nullptr;
  vtkKSDLLabelMapVolumeNode* label = nullptr;
  for (const vtkTarnelCLIRun::Output& output : run.Outputs)
  {
    vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(output.Node);
    // Also leaves out nodes removed from the scene during the run and volumes already on show,
    // which need no change of the views.
    if (!volume || !volume->GetImageData() || !scene->IsNodePresent(volume) || shownInASliceView(scene, volume))
    {
      continue;
    }
    // A label map passes the cast to a scalar volume as well, so it has to be told apart here or
    // it would become the background.
    if (vtkKSDLLabelMapVolumeNode* labels = vtkKSDLLabelMapVolumeNode::SafeDownCast(volume))
    {
      label = label ? label : labels;
    }
    else
    {
      background = background ? background : volume;
    }
  }
  // Found out before anything is propagated: afterwards the views may have the new background, and
  // the test would say nothing about the state before.
  bool viewWithoutBackground = false;
  std::vector<vtkKSDLNode*> composites;
  scene->GetNodesByClass("vtkKSDLSliceCompositeNode", composites);
  for (vtkKSDLNode* node : composites)
  {
    const char* id = vtkKSDLSliceCompositeNode::SafeDownCast(node)->GetBackgroundVolumeID();
    viewWithoutBackground = viewWithoutBackground || !id || !*id;
  }
  if (background)
  {
    selection->SetActiveVolumeID(background->GetID());
    appLogic->PropagateBackgroundVolumeSelection(viewWithoutBackground ? 1 : 0);
  }
  if (label)
  {
    selection->SetActiveLabelVolumeID(label->GetID());
    // If there is a new background, the call above has already passed on the request, so the label
    // volume passes 1 only when it comes alone. With both outputs the second argument is 0.
    appLogic->PropagateLabelVolumeSelection(viewWithoutBackground && !background ? 1 : 0);
  }
}

void finishRun(const std::shared_ptr<vtkTarnelCLIRun>& run)
{
  // The exchange lets the first call through and turns later ones into nothing. A job still queued
  // when the destructor has finished the run therefore does no harm, and updateNodeFromRun() stops
  // copying from here on.
  if (run->Finished.exchange(true))
  {
    return;
  }
  vtkKSDLCommandLineModuleNode* node = run->Node;
  vtkTarnelCLIModuleLogic* logic = run->Logic;
  // Removed first, so that the changes made to the node below are not taken for changes during the
  // run.
  if (node && run->NodeObserverTag)
  {
    node->RemoveObserver(run->NodeObserverTag);
    run->NodeObserverTag = 0;
  }
  // Either sign is enough: the flag set by KillProcesses() or by the observer, or the node's own
  // status.
  const bool cancelled = run->Abort.load() || (node && node->GetStatus() == vtkKSDLCommandLineModuleNode::Cancelling);
  std::string errors;
  {
    std::lock_guard<std::mutex> lock(run->Mutex);
    errors = run->ErrorText;
  }
  bool failed = run->ExitCode != 0;
  if (node && !cancelled && !failed)
  {
    // Outputs come back only from a run that ended well.
    for (const vtkTarnelCLIRun::Output& output : run->Outputs)
    {
      // One unreadable output does not stop the others from being read; each failure adds its
      // reason on a line of its own.
      const std::string reason = readOutput(output, run->UpdateDisplay);
      if (!reason.empty())
      {
        errors += (errors.empty() || errors.back() == '\n' ? "" : "\n") + reason + "\n";
        failed = true;
      }
    }
    if (!failed && run->UpdateDisplay)
    {
      showNewOutputVolumes(*run);
    }
    if (!run->ReturnParameterFile.empty())
    {
      for (const auto& value : readReturnParameters(run->ReturnParameterFile))
      {
        const ModuleParameter* parameter = run->Description.GetParameter(value.first);
        // Names that the description does not list as return parameters are ignored, so the file
        // cannot change the node's inputs.
        if (parameter && isReturnParameter(*parameter))
        {
          node->SetParameterAsString(value.first, value.second);
        }
      }
    }
  }
  // A tool that fails silently still leaves a message, for example "The tool ended with status 3."
  if (failed && !cancelled && errors.empty())
  {
    errors = "The tool ended with status " + std::to_string(run->ExitCode) + ".\n";
  }
  // Also for a run that never called its tool (cancelled before it started,
  // or whose preparation failed part way).
  unregisterBlocks(*run);
  run->BlockNames.clear();
  for (vtkTarnelCLIRun::Output& output : run->Outputs)
  {
    output.Block.reset();
  }
  run->InputBlocks.clear();
  run->InputVoxels.clear();
  // Comes after the outputs and the return parameters have been read, since their files may lie in
  // this folder.
  if (!run->KeepFiles)
  {
    removeFolder(run->Folder);
  }
  if (node)
  {
    const int wasModifying = node->StartModify();
    ModuleProcessInformation* target = node->GetModuleDescription().GetProcessInformation();
    target->StageProgress = 0.0f;
    // A cancelled run keeps the progress it had reached.
    if (!cancelled)
    {
      target->Progress = 1.0f;
      node->SetProgress(1.0);
    }
    {
      std::lock_guard<std::mutex> lock(run->Mutex);
      target->ElapsedTime = run->ElapsedSeconds();
      node->SetOutputText(run->OutputText, false);
    }
    // Whatever the tool wrote to its error stream is not shown after a cancel. A tool that exits
    // with 0 but leaves an unreadable output ends as completed with errors.
    node->SetErrorText(cancelled ? std::string() : errors, false);
    node->SetStatus(cancelled ? vtkKSDLCommandLineModuleNode::Cancelled
                              : (failed ? vtkKSDLCommandLineModuleNode::CompletedWithErrors
                                        : vtkKSDLCommandLineModuleNode::Completed),
      false);
    node->Modified();
    node->EndModify(wasModifying);
    // Raised last, with the final status set and the changes to the node closed, because the
    // auto-run observer may start the next run from inside this event.
    node->InvokeEvent(vtkKSDLCommandLineModuleNode::RunEndedEvent);
  }
  // Null when the logic is being destroyed; no event is raised on it then.
  if (logic)
  {
    logic->InvokeEvent(vtkCommand::ModifiedEvent);
  }
}

} // namespace

namespace vtkTarnelCLIModuleLogicPrivate
{
void nodeModifiedDuringRun(vtkObject* caller, unsigned long, void* clientData, void*)
{
  vtkTarnelCLIRun* run = static_cast<vtkTarnelCLIRun*>(clientData);
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(caller);
  // Cancelling is recognised by the node's status. The abort flag makes this act once, although
  // the node may change many times while it waits for the tool to stop.
  if (run && node && node->GetStatus() == vtkKSDLCommandLineModuleNode::Cancelling && !run->Abort.load())
  {
    // The worker ends the program itself: a process handle is used by one
    // thread only.
    run->Abort = true;
    run->Information.Abort = 1;
  }
}
} // namespace vtkTarnelCLIModuleLogicPrivate

//----------------------------------------------------------------------------
vtkTarnelCLIModuleLogic::vtkTarnelCLIModuleLogic()
  : Internal(new vtkInternal)
{
  // Before any run, so that the toolkit's list of formats never changes
  // while a tool reads.
  tarnel_itk::RegisterModuleImageBlockIOFactory();
  // A plain pointer to this object: the callback does not keep the logic alive.
  this->Internal->AutoRunCallback->SetClientData(this);
  // Serves two events of a node: a request for an automatic run, and the end of a run that may
  // have had such a request waiting.
  this->Internal->AutoRunCallback->SetCallback([](vtkObject* caller, unsigned long eid, void* clientData, void*) {
    vtkTarnelCLIModuleLogic* self = static_cast<vtkTarnelCLIModuleLogic*>(clientData);
    vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(caller);
    if (!self || !node)
    {
      return;
    }
    if (eid == vtkKSDLCommandLineModuleNode::RunEndedEvent)
    {
      // The end of a run starts another only if one was asked for meanwhile; without this test
      // each run would start the next.
      auto pending = self->Internal->PendingAutoRuns.find(node);
      if (pending == self->Internal->PendingAutoRuns.end())
      {
        return;
      }
      // Erased before the new run starts, so one waiting request leads to one run. The user may
      // have switched auto-run off since, which is asked again next.
      self->Internal->PendingAutoRuns.erase(pending);
      if (!node->GetAutoRun())
      {
        return;
      }
    }
    else if (!node->GetAutoRun())
    {
      return;
    }
    if (node->IsBusy())
    {
      // One more run once this one is over; a running tool is stopped first
      // when the node asks for it.
      self->Internal->PendingAutoRuns[node] = true;
      if (node->GetAutoRunMode() & vtkKSDLCommandLineModuleNode::AutoRunCancelsRunningProcess)
      {
        node->Cancel();
      }
      return;
    }
    self->Apply(node, true);
  });
}

vtkTarnelCLIModuleLogic::~vtkTarnelCLIModuleLogic()
{
  for (auto& observation : this->Internal->AutoRunObservations)
  {
    observation.first->RemoveObserver(observation.second);
  }
  // Only asks the runs to stop; joining below waits until their tools have really ended.
  this->KillProcesses();
  std::list<vtkInternal::Worker> threads;
  {
    // The list is taken out under the lock and joined outside it.
    std::lock_guard<std::mutex> lock(this->Internal->ThreadsMutex);
    threads.swap(this->Internal->Threads);
  }
  for (vtkInternal::Worker& worker : threads)
  {
    if (worker.Thread.joinable())
    {
      worker.Thread.join();
    }
  }
  // Runs whose end was not handed to the GUI thread yet: clean up now.
  for (auto& run : this->Internal->Runs)
  {
    // finishRun() would otherwise raise an event on this half-destroyed object. With the workers
    // joined, nothing else changes a run any more, so its folder and blocks can go.
    run->Logic = nullptr;
    if (!run->Finished.load())
    {
      finishRun(run);
    }
  }
}

void vtkTarnelCLIModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Module: " << this->Internal->DefaultDescription.GetTitle() << "\n";
  os << indent << "DeleteTemporaryFiles: " << this->DeleteTemporaryFiles << "\n";
  os << indent << "AllowInMemoryTransfer: " << this->AllowInMemoryTransfer << "\n";
}

void vtkTarnelCLIModuleLogic::SetDefaultModuleDescription(const ModuleDescription& description)
{
  this->Internal->DefaultDescription = description;
  this->Modified();
}

const ModuleDescription& vtkTarnelCLIModuleLogic::GetDefaultModuleDescription() const
{
  return this->Internal->DefaultDescription;
}

void vtkTarnelCLIModuleLogic::SetTemporaryDirectory(const std::string& directory)
{
  this->Internal->TemporaryDirectory = directory;
}

int vtkTarnelCLIModuleLogic::RemoveLeftoversOfEndedProcesses(const std::string& directory)
{
  return tarnel::RemoveMarkedLeftoversOfEndedProcesses(directory, RunFolderPrefix);
}

//----------------------------------------------------------------------------
std::string vtkTarnelCLIModuleLogic::GetTemporaryDirectory() const
{
  // The first non-empty choice wins: the directory set on this logic, the application's temporary
  // path, the TMPDIR variable and last /tmp.
  if (!this->Internal->TemporaryDirectory.empty())
  {
    return this->Internal->TemporaryDirectory;
  }
  vtkTarnelApplicationLogic* appLogic = vtkTarnelApplicationLogic::SafeDownCast(this->GetKSDLApplicationLogic());
  if (appLogic && appLogic->GetTemporaryPath() && *appLogic->GetTemporaryPath())
  {
    return appLogic->GetTemporaryPath();
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

vtkKSDLCommandLineModuleNode* vtkTarnelCLIModuleLogic::CreateNode()
{
  // The caller receives the reference made by New() and has to release it; CreateNodeInScene()
  // does so with Take().
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::New();
  node->SetModuleDescription(this->Internal->DefaultDescription);
  node->SetName(this->Internal->DefaultDescription.GetTitle().c_str());
  return node;
}

vtkKSDLCommandLineModuleNode* vtkTarnelCLIModuleLogic::CreateNodeInScene()
{
  if (!this->GetKSDLScene())
  {
    return nullptr;
  }
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(this->CreateNode());
  node->SetName(this->GetKSDLScene()->GenerateUniqueName(this->Internal->DefaultDescription.GetTitle()).c_str());
  // The scene holds the node afterwards, so the returned pointer needs no release, unlike that of
  // CreateNode().
  return vtkKSDLCommandLineModuleNode::SafeDownCast(this->GetKSDLScene()->AddNode(node));
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelCLIModuleLogic::BuildCommandLine(vtkKSDLCommandLineModuleNode* node,
  const std::vector<std::pair<std::string, std::string>>& files, const std::string& returnParameterFile) const
{
  // The order is: location if there is one, target, options, the return-parameter file, then the
  // positional values. For instance: "Blur --sigma 2 --returnparameterfile /tmp/r.txt in.nrrd
  // out.nrrd". A null node gives an empty list.
  std::vector<std::string> words;
  if (!node)
  {
    return words;
  }
  const ModuleDescription& description = node->GetModuleDescription();
  if (!description.GetLocation().empty() && description.GetType() == "CommandLineModule")
  {
    words.push_back(description.GetLocation());
  }
  words.push_back(description.GetTarget());

  // Sorted by index, so parameters described in the order 2, 0, 1 still come out as 0, 1, 2.
  std::map<int, std::string> positional;
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    const std::string& tag = parameter.GetTag();
    std::string value = node->GetParameterAsString(parameter.GetName());
    // Scene data arrives as files or coordinates, a parameter of several
    // values (points of a list) once per value.
    std::vector<std::string> nodeValues;
    // The node's own value names something in the scene, which a tool cannot open, so the entry
    // from files replaces it. Without an entry the value is empty and the parameter is left out.
    if (parameter.IsNodeKind())
    {
      for (const auto& file : files)
      {
        if (file.first == parameter.GetName())
        {
          nodeValues.push_back(file.second);
        }
      }
      value = nodeValues.empty() ? std::string() : nodeValues.front();
    }
    if (isReturnParameter(parameter))
    {
      continue;
    }
    if ((tag == "file" || tag == "directory") && !value.empty() && !vtksys::SystemTools::FileIsFullPath(value))
    {
      // A relative path means the same for a tool run in the process and for
      // a program, which runs in its run folder: the application's current
      // folder. Nothing a user asks for is written into the run folder,
      // which goes when the run ends.
      value = vtksys::SystemTools::CollapseFullPath(value);
    }
    if (parameter.IsIndexed())
    {
      if (!value.empty())
      {
        positional[std::atoi(parameter.GetIndex().c_str())] = value;
      }
      continue;
    }
    std::string flag;
    // The long flag wins when both are given.
    if (!parameter.GetLongFlag().empty())
    {
      flag = "--" + parameter.GetLongFlag();
    }
    else if (!parameter.GetFlag().empty())
    {
      flag = "-" + parameter.GetFlag();
    }
    // With neither an index nor a flag there is no way to pass the value.
    if (flag.empty())
    {
      continue;
    }
    if (tag == "boolean")
    {
      // A boolean is passed by the presence of its flag: "true" in upper or lower case adds it,
      // other values add nothing.
      if (vtksys::SystemTools::LowerCase(value) == "true")
      {
        words.push_back(flag);
      }
      continue;
    }
    if (value.empty())
    {
      continue;
    }
    // Two points for a flag "seed" become "--seed 1,2,3 --seed 4,5,6".
    if (parameter.GetMultiple() && nodeValues.size() > 1)
    {
      for (const std::string& each : nodeValues)
      {
        words.push_back(flag);
        words.push_back(each);
      }
      continue;
    }
    words.push_back(flag);
    words.push_back(value);
  }
  if (!returnParameterFile.empty())
  {
    words.push_back("--returnparameterfile");
    words.push_back(returnParameterFile);
  }
  for (const auto& entry : positional)
  {
    words.push_back(entry.second);
  }
  return words;
}

//----------------------------------------------------------------------------
void vtkTarnelCLIModuleLogic::Apply(vtkKSDLCommandLineModuleNode* node, bool updateDisplay)
{
  vtkTarnelApplicationLogic* appLogic = vtkTarnelApplicationLogic::SafeDownCast(this->GetKSDLApplicationLogic());
  // A worker's results come back only if something answers this event. Without an observer the
  // final job would stay in the queue and the node would remain busy, so the run is done on this
  // thread instead.
  const bool asynchronous = appLogic && appLogic->HasObserver(vtkKSDLApplicationLogic::RequestReadDataEvent);
  if (!node)
  {
    vtkErrorMacro("Apply failed: no parameter set");
    return;
  }
  if (!asynchronous)
  {
    this->ApplyAndWait(node, updateDisplay);
    return;
  }
  std::shared_ptr<vtkTarnelCLIRun> run = std::make_shared<vtkTarnelCLIRun>();
  run->AppLogic = appLogic;
  // Preparation happens here: the scene is only read on this thread.
  if (!prepareRun(this, node, *run))
  {
    finishRun(run);
    return;
  }
  run->UpdateDisplay = updateDisplay;
  // Entered before the thread starts, so that KillProcesses() can reach the run from its
  // beginning.
  this->Internal->Runs.push_back(run);
  std::lock_guard<std::mutex> lock(this->Internal->ThreadsMutex);
  // Finished threads are joined as new ones start.
  for (auto it = this->Internal->Threads.begin(); it != this->Internal->Threads.end();)
  {
    if (it->Done->load())
    {
      it->Thread.join();
      it = this->Internal->Threads.erase(it);
    }
    else
    {
      ++it;
    }
  }
  // Shared by the list entry and the thread's function, so it exists as long as either of them
  // needs it.
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  this->Internal->Threads.push_back({ std::thread([run, done]() {
                                       runTool(run);
                                       *done = true;
                                     }),
    done });
  // Runs that have ended are forgotten.
  this->Internal->Runs.remove_if([](const std::shared_ptr<vtkTarnelCLIRun>& r) { return r->Finished.load(); });
}

void vtkTarnelCLIModuleLogic::ApplyAndWait(vtkKSDLCommandLineModuleNode* node, bool updateDisplay)
{
  if (!node)
  {
    vtkErrorMacro("ApplyAndWait failed: no parameter set");
    return;
  }
  std::shared_ptr<vtkTarnelCLIRun> run = std::make_shared<vtkTarnelCLIRun>();
  // Has to be set before the tool runs: postUpdate() and runTool() read it to leave the queue
  // alone.
  run->Synchronous = true;
  run->AppLogic = vtkTarnelApplicationLogic::SafeDownCast(this->GetKSDLApplicationLogic());
  if (prepareRun(this, node, *run))
  {
    run->UpdateDisplay = updateDisplay;
    this->Internal->Runs.push_back(run);
    node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
    runTool(run);
    // Copies the last progress and has to come before finishRun(), after which it would do
    // nothing.
    updateNodeFromRun(*run);
  }
  finishRun(run);
  // Takes the run off the list at once; if preparation failed it was not on the list, and nothing
  // happens.
  this->Internal->Runs.remove(run);
}

void vtkTarnelCLIModuleLogic::KillProcesses()
{
  // Returns without waiting. A program is killed by its worker at the next turn of the loop, a
  // tool inside the process ends when it looks at its block, and a run not yet started is skipped.
  for (auto& run : this->Internal->Runs)
  {
    if (run->Finished.load())
    {
      continue;
    }
    run->Abort = true;
    run->Information.Abort = 1;
  }
}

int vtkTarnelCLIModuleLogic::GetNumberOfActiveRuns() const
{
  int count = 0;
  for (const auto& run : this->Internal->Runs)
  {
    // Ended runs may stay on the list until the next Apply(), so its size would count too many.
    count += run->Finished.load() ? 0 : 1;
  }
  return count;
}

//----------------------------------------------------------------------------
void vtkTarnelCLIModuleLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  for (auto& observation : this->Internal->AutoRunObservations)
  {
    observation.first->RemoveObserver(observation.second);
  }
  this->Internal->AutoRunObservations.clear();
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  // Nodes that were in the scene before this logic raise no added event, so they are passed to the
  // same method by hand.
  if (newScene)
  {
    std::vector<vtkKSDLNode*> nodes;
    newScene->GetNodesByClass("vtkKSDLCommandLineModuleNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      this->OnKSDLSceneNodeAdded(node);
    }
  }
}

void vtkTarnelCLIModuleLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLCommandLineModuleNode* cliNode = vtkKSDLCommandLineModuleNode::SafeDownCast(node);
  const std::string& title = this->Internal->DefaultDescription.GetTitle();
  // Without a title the logic cannot tell its own nodes. A node already in the map is skipped,
  // since a second observer would start each automatic run twice.
  if (!cliNode || title.empty() || this->Internal->AutoRunObservations.count(cliNode))
  {
    return;
  }
  // The parameter set a module panel creates enters the scene with the
  // module's title as its "CommandLineModule" attribute and gets the
  // module's description only afterwards.
  const char* attribute = cliNode->GetAttribute("CommandLineModule");
  // For a module titled "Blur", a node described as "Blur" matches, and so does one with no title
  // yet whose attribute is "Blur". A node that already has another title does not match, whatever
  // its attribute says.
  const bool ofThisModule =
    cliNode->GetModuleTitle() == title || (cliNode->GetModuleTitle().empty() && attribute && title == attribute);
  if (!ofThisModule)
  {
    return;
  }
  this->Internal->AutoRunObservations[cliNode] =
    cliNode->AddObserver(vtkKSDLCommandLineModuleNode::AutoRunEvent, this->Internal->AutoRunCallback);
  // A pending auto-run starts when the run before it ends.
  cliNode->AddObserver(vtkKSDLCommandLineModuleNode::RunEndedEvent, this->Internal->AutoRunCallback.GetPointer());
}

void vtkTarnelCLIModuleLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLCommandLineModuleNode* cliNode = vtkKSDLCommandLineModuleNode::SafeDownCast(node);
  // For a node of another class the cast gives null, which is not in the map, so the rest of the
  // method does nothing.
  auto it = this->Internal->AutoRunObservations.find(cliNode);
  if (it != this->Internal->AutoRunObservations.end())
  {
    cliNode->RemoveObserver(it->second);
    cliNode->RemoveObservers(vtkKSDLCommandLineModuleNode::RunEndedEvent, this->Internal->AutoRunCallback.GetPointer());
    this->Internal->AutoRunObservations.erase(it);
  }
  // A request still waiting must not start a run for a node that has left the scene.
  this->Internal->PendingAutoRuns.erase(cliNode);
  // Its tool is stopped too, as the node its results belong to is no longer part of the scene.
  if (cliNode && cliNode->IsBusy())
  {
    cliNode->Cancel();
  }
}

//----------------------------------------------------------------------------
