#ifndef vtkPluginFilterWatcher_h
#define vtkPluginFilterWatcher_h

#include "TarnelBaseCLIExport.h"

#include <vtkSmartPointer.h>

#include <chrono>
#include <string>

class vtkAlgorithm;
class vtkCallbackCommand;
class vtkObject;
struct ModuleProcessInformation;

/// \brief Reports the execution of one VTK filter of a command-line tool as
/// the part [start, start + fraction] of the whole run.
///
/// For the lifetime of the watcher it observes the filter's start, progress
/// and end events. With a progress block (the host's ModuleProcessInformation)
/// it writes progress, stage progress, the comment (at most 1023 characters)
/// and the elapsed time into the block, calls the block's callback and asks
/// the filter to abort when the block says so; without one it prints the
/// progress tags on standard output:
///
///   <filter-start> <filter-name>class</filter-name>
///   <filter-comment> "comment" </filter-comment> </filter-start>
///   <filter-progress>overall</filter-progress>
///   <filter-stage-progress>own</filter-stage-progress>   (fraction != 1)
///   <filter-end> <filter-name>class</filter-name>
///   <filter-time>seconds</filter-time> </filter-end>
///
/// A quiet watcher reports nothing.
class TARNELBASECLI_EXPORT vtkPluginFilterWatcher
{
public:
  vtkPluginFilterWatcher(vtkAlgorithm* filter, const char* comment,
    ModuleProcessInformation* processInformation = nullptr, double fraction = 1.0, double start = 0.0);
  virtual ~vtkPluginFilterWatcher();
  vtkPluginFilterWatcher(const vtkPluginFilterWatcher&) = delete;
  vtkPluginFilterWatcher& operator=(const vtkPluginFilterWatcher&) = delete;

  void SetQuiet(bool quiet) { this->Quiet = quiet; }
  bool GetQuiet() const { return this->Quiet; }
  const std::string& GetComment() const { return this->Comment; }
  vtkAlgorithm* GetProcess() const { return this->Process; }
  /// Progress events seen since the last start.
  int GetSteps() const { return this->Steps; }

protected:
  virtual void StartFilter();
  virtual void ShowProgress();
  virtual void EndFilter();

private:
  static void OnEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void CopyComment();
  void CallProgressCallback();
  double ElapsedSeconds() const;
  const char* FilterName() const;

  vtkAlgorithm* Process;
  std::string Comment;
  ModuleProcessInformation* ProcessInformation;
  double Fraction;
  double Start;
  bool Quiet = false;
  int Steps = 0;
  std::chrono::steady_clock::time_point StartTime;
  vtkSmartPointer<vtkCallbackCommand> Callback;
  unsigned long StartTag = 0;
  unsigned long ProgressTag = 0;
  unsigned long EndTag = 0;
};

#endif
