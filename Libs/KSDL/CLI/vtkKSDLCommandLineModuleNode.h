#ifndef vtkKSDLCommandLineModuleNode_h
#define vtkKSDLCommandLineModuleNode_h

#include "KSDLCLIExport.h"

#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>

#include <map>
#include <memory>
#include <string>

class vtkStringArray;
#ifndef __VTK_WRAP__
class ModuleDescription;
#endif

/// \brief Scene node of one parameter set of a command-line module: which
/// module, the parameter values given to it and the state of its last run.
///
/// Parameter values are text by parameter name; a parameter without a value
/// of its own reads as the default of the module's description. Values
/// written through the typed setters read back to the value written
/// ("true"/"false", decimal integers, the shortest decimal text of a double
/// that reads back to the same number, node IDs).
///
/// The status takes the values of vtkKSDL::CommandLineModuleStatus. While a
/// run is going on the command-line logic writes status, progress (the
/// progress block of the node's description) and output text.
///
/// Auto-run: with the auto-run flag on, the node raises AutoRunEvent when a
/// parameter value changes (mode bit AutoRunOnChangedParameter), when an
/// input node it names is modified (AutoRunOnModifiedInput) or raises another
/// event (AutoRunOnOtherInputEvents). The command-line logic answers it.
///
/// Scene files keep the module name, the parameter values, the status and
/// the auto-run settings. The node carries the attribute "CommandLineModule"
/// with the module's title.
class KSDLCLI_EXPORT vtkKSDLCommandLineModuleNode : public vtkKSDLNode
{
public:
  static vtkKSDLCommandLineModuleNode* New();
  vtkTypeMacro(vtkKSDLCommandLineModuleNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "CommandLineModule"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLCommandLineModuleNode);

  enum StatusType
  {
    Idle = vtkKSDL::CLIIdle,
    Scheduled = vtkKSDL::CLIScheduled,
    Running = vtkKSDL::CLIRunning,
    Cancelling = vtkKSDL::CLICancelling,
    Cancelled = vtkKSDL::CLICancelled,
    Completing = vtkKSDL::CLICompleting,
    Completed = vtkKSDL::CLICompleted,
    ErrorsMask = vtkKSDL::CLIErrorsMask,
    CompletedWithErrors = vtkKSDL::CLICompletedWithErrors,
    BusyMask = vtkKSDL::CLIBusyMask
  };

  enum AutoRunModeType
  {
    AutoRunCancelsRunningProcess = 0x01,
    AutoRunOnChangedParameter = 0x10,
    AutoRunOnModifiedInput = 0x20,
    AutoRunOnOtherInputEvents = 0x40,
    AutoRunOnAnyInputEvent = AutoRunOnModifiedInput | AutoRunOnOtherInputEvents,
    AutoRunEnabledMask = AutoRunOnChangedParameter | AutoRunOnAnyInputEvent
  };

  enum EventType
  {
    /// Raised when auto-run asks for a run.
    AutoRunEvent = 31000,
    /// Raised by the logic when a run has ended (status completed,
    /// completed with errors or cancelled).
    RunEndedEvent = 31001
  };

#ifndef __VTK_WRAP__
  /// Keeps a copy of \a description for the parameter sets of its module,
  /// found by its title (scene files name the module by title).
  static void RegisterModuleDescription(const ModuleDescription& description);
  /// Whether a description of that title was registered.
  static bool HasRegisteredModuleDescription(const std::string& title);
  /// A copy of the registered description, or an empty one.
  static ModuleDescription GetRegisteredModuleDescription(const std::string& title);

  /// Makes the node a parameter set of \a description's module with its
  /// default values: the values held before are dropped.
  void SetModuleDescription(const ModuleDescription& description);
  ModuleDescription& GetModuleDescription();
  const ModuleDescription& GetModuleDescription() const;
#endif

  /// Name of the module this node runs.
  void SetModuleName(const std::string& name);
  std::string GetModuleName() const
  {
    return this->ModuleName;
  }

  /// Chooses the module this node runs by the title of its description
  /// (for example "General Registration (GANTRO)"); kept in scene files.
  /// When a description of that title is registered, the node becomes a
  /// parameter set of it with its default values.
  void SetModuleDescription(const std::string& title);
  /// The title of the module's description (empty when none).
  std::string GetModuleTitle() const
  {
    return this->ModuleTitle;
  }

  /// Text value of a parameter: the value set on the node, else the
  /// default of the module's description; empty when neither has one.
  std::string GetParameterAsString(const std::string& name) const;
  /// Sets a parameter value; returns whether it changed. When the node's
  /// module has a description, a name that is not one of its parameters is
  /// refused with an error naming the module's parameters.
  bool SetParameterAsString(const std::string& name, const std::string& value);
  bool SetParameterAsBool(const std::string& name, bool value);
  bool SetParameterAsInt(const std::string& name, int value);
  bool SetParameterAsDouble(const std::string& name, double value);
  /// Stores the node's ID (empty for no node).
  bool SetParameterAsNode(const std::string& name, vtkKSDLNode* node);
  /// Whether the node holds a value of its own for the parameter.
  bool HasParameter(const std::string& name) const;

  /// The parameters of the node's module, in the order of its description
  /// (\a names is emptied first; nothing without a description).
  void GetParameterNames(vtkStringArray* names) const;
  /// The kind of a parameter of the module: its description's element
  /// ("image", "integer", "boolean", "string-enumeration", ...); empty
  /// for a name that is not one of its parameters.
  std::string GetParameterTag(const std::string& name) const;
  /// "input" or "output" for a parameter that has a channel (images,
  /// models, files, ...), else empty.
  std::string GetParameterChannel(const std::string& name) const;
  /// The label the module's panel shows for the parameter.
  std::string GetParameterLabel(const std::string& name) const;
  /// Whether the module's description has the parameter.
  bool IsModuleParameter(const std::string& name) const;
  void ClearParameter(const std::string& name);
  int GetNumberOfParameters() const
  {
    return static_cast<int>(this->Parameters.size());
  }

  /// The shortest decimal text of \a value that reads back to it.
  static std::string DoubleToString(double value);

  /// Sets the status; \a modify false only stores it (the caller raises the
  /// modified event later).
  void SetStatus(int status, bool modify = true);
  int GetStatus() const
  {
    return this->Status;
  }
  std::string GetStatusString() const;
  /// The status as shown to the user ("Completed with errors").
  std::string GetDisplayableStatusString() const;
  /// Whether the run is scheduled, running, cancelling or completing.
  bool IsBusy() const
  {
    return (this->Status & BusyMask) != 0;
  }
  /// Asks the running tool to stop: a busy node goes to the cancelling
  /// status, which the logic turns into an abort.
  void Cancel();

  /// Progress of the run, 0 to 1.
  void SetProgress(double progress);
  double GetProgress() const
  {
    return this->Progress;
  }

  /// Standard output and error of the last run (progress tags removed).
  void SetOutputText(const std::string& text, bool modify = true);
  const std::string& GetOutputText() const
  {
    return this->OutputText;
  }
  void SetErrorText(const std::string& text, bool modify = true);
  const std::string& GetErrorText() const
  {
    return this->ErrorText;
  }
  /// While at least one Start is not matched by an End, the logic updates
  /// the output text during a run; otherwise only when the run ends.
  void StartContinuousOutputUpdate();
  void EndContinuousOutputUpdate();
  bool IsContinuousOutputUpdateEnabled() const
  {
    return this->ContinuousOutputUpdateCount > 0;
  }

  void SetAutoRun(bool autoRun);
  bool GetAutoRun() const
  {
    return this->AutoRun;
  }
  void SetAutoRunMode(int mode);
  int GetAutoRunMode() const
  {
    return this->AutoRunMode;
  }

  /// Number of runs started on this node (the logic counts them).
  int GetNumberOfRuns() const
  {
    return this->NumberOfRuns;
  }
  void IncrementNumberOfRuns()
  {
    ++this->NumberOfRuns;
  }

  /// Follows changes of the input nodes named by the node's parameters;
  /// called when the node joins a scene and when a value changes.
  void UpdateInputObservations();
  void SetScene(vtkKSDLScene* scene) override;

protected:
  vtkKSDLCommandLineModuleNode();
  ~vtkKSDLCommandLineModuleNode() override;

  void ParameterChanged(const std::string& name);
  static void InputNodeCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  struct vtkInternal;
  std::unique_ptr<vtkInternal> Internal;

  std::string ModuleName;
  std::string ModuleTitle;
  std::map<std::string, std::string> Parameters;
  int Status = Idle;
  double Progress = 0.0;
  std::string OutputText;
  std::string ErrorText;
  int ContinuousOutputUpdateCount = 0;
  bool AutoRun = false;
  int AutoRunMode = AutoRunOnAnyInputEvent | AutoRunOnChangedParameter | AutoRunCancelsRunningProcess;
  int NumberOfRuns = 0;

private:
  vtkKSDLCommandLineModuleNode(const vtkKSDLCommandLineModuleNode&) = delete;
  void operator=(const vtkKSDLCommandLineModuleNode&) = delete;
};

#endif
