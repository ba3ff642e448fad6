#ifndef vtkTarnelCLIModuleLogic_p_h
#define vtkTarnelCLIModuleLogic_p_h

// Private part of the command-line tool logic, shared by its source files
// (the logic with its runs, the preparation of a run).

#include <ModuleDescription.h>
#include <ModuleImageBlock.h>
#include <ModuleProcessInformation.h>

#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkDataArray.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class vtkKSDLNode;
class vtkKSDLStorageNode;
class vtkObject;
class vtkTarnelApplicationLogic;
class vtkTarnelCLIModuleLogic;

namespace vtkTarnelCLIModuleLogicPrivate
{
/// The start of the name of every run's folder.
const char* const RunFolderPrefix = "TarnelCLI-";

using Clock = std::chrono::steady_clock;

//----------------------------------------------------------------------------
/// One run: what the worker needs, what it reports back. The worker never
/// touches scene objects; everything with a VTK object happens on the thread
/// that called Apply.
struct vtkTarnelCLIRun
{
  vtkWeakPointer<vtkKSDLCommandLineModuleNode> Node;
  vtkWeakPointer<vtkTarnelCLIModuleLogic> Logic;
  vtkWeakPointer<vtkTarnelApplicationLogic> AppLogic;
  unsigned long NodeObserverTag = 0;
  ModuleDescription Description;
  std::vector<std::string> Command;
  bool InProcess = false;
  void* EntryPoint = nullptr;
  std::string Folder;
  std::string ReturnParameterFile;
  struct Output
  {
    std::string Parameter;
    vtkWeakPointer<vtkKSDLNode> Node;
    std::string File;
    /// Set for a volume taken back in memory; File is its name then.
    std::shared_ptr<ModuleImageBlock> Block;
  };
  std::vector<Output> Outputs;
  /// Names of the volumes handed over in memory, registered from the
  /// preparation until the tool returns, and the voxels of the inputs,
  /// kept for as long.
  std::vector<std::string> BlockNames;
  std::vector<std::shared_ptr<ModuleImageBlock>> InputBlocks;
  std::vector<vtkSmartPointer<vtkDataArray>> InputVoxels;
  bool UpdateDisplay = true;
  bool KeepFiles = false;
  bool Synchronous = false;

  std::atomic<bool> Abort{ false };
  std::atomic<bool> Finished{ false };
  std::atomic<bool> UpdatePending{ false };
  std::atomic<bool> ContinuousOutput{ false };
  std::mutex Mutex; // guards the texts and the progress copy
  std::string OutputText;
  std::string ErrorText;
  int ExitCode = 1;
  std::string LaunchError;
  Clock::time_point LastPost = Clock::time_point();
  ModuleProcessInformation Information;
  float MaximumProgress = 0.0f;
  /// When a tool in this process was called and when it returned (guarded
  /// by Mutex). Its filter watchers each time their own filter, so the
  /// block's elapsed time starts again with every filter; the run's time is
  /// taken from these instead.
  Clock::time_point ToolStart = Clock::time_point();
  Clock::time_point ToolEnd = Clock::time_point();

  /// Seconds the run has taken so far (the caller holds Mutex): for a tool
  /// in this process the time since it was called, for a program the sum of
  /// the filter times it reported.
  double ElapsedSeconds() const
  {
    if (!this->InProcess)
    {
      return this->Information.ElapsedTime;
    }
    if (this->ToolStart == Clock::time_point())
    {
      return 0.0;
    }
    const Clock::time_point end = this->ToolEnd == Clock::time_point() ? Clock::now() : this->ToolEnd;
    return std::chrono::duration<double>(end - this->ToolStart).count();
  }

  vtkTarnelCLIRun() { this->Information.Initialize(); }
};

bool isReturnParameter(const ModuleParameter& parameter);
vtkSmartPointer<vtkKSDLStorageNode> storageNodeFor(vtkKSDLNode* node);
bool prepareRun(vtkTarnelCLIModuleLogic* logic, vtkKSDLCommandLineModuleNode* node, vtkTarnelCLIRun& run);
void nodeModifiedDuringRun(vtkObject* caller, unsigned long, void* clientData, void*);
} // namespace vtkTarnelCLIModuleLogicPrivate

#endif
