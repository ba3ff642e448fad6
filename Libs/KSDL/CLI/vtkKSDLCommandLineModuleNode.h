#ifndef vtkKSDLCommandLineModuleNode_h
#define vtkKSDLCommandLineModuleNode_h

#include "KSDLCLIExport.h"

#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>

#include <map>
#include <string>

/// \brief Scene node of one command-line module run: which module, the
/// parameter values given to it and the state of the run.
///
/// Parameter values are text by parameter name. The status takes the values
/// of vtkKSDL::CommandLineModuleStatus. Scene files keep the module name,
/// the parameter values and the status.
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

  /// Name of the module this node runs.
  void SetModuleName(const std::string& name);
  std::string GetModuleName() const { return this->ModuleName; }

  /// Chooses the module this node runs by the title of its description
  /// (for example "General Registration (GANTRO)"); kept in scene files.
  void SetModuleDescription(const std::string& title);
  /// The title given with SetModuleDescription (empty when none).
  std::string GetModuleTitle() const { return this->ModuleTitle; }

  /// Text value of a parameter; empty when not set.
  std::string GetParameterAsString(const std::string& name) const;
  /// Sets a parameter value; returns whether it changed.
  bool SetParameterAsString(const std::string& name, const std::string& value);
  bool HasParameter(const std::string& name) const;
  void ClearParameter(const std::string& name);
  int GetNumberOfParameters() const { return static_cast<int>(this->Parameters.size()); }

  void SetStatus(int status);
  int GetStatus() const { return this->Status; }
  std::string GetStatusString() const;
  /// Whether the run is scheduled, running, cancelling or completing.
  bool IsBusy() const { return (this->Status & BusyMask) != 0; }

  /// Progress of the run, 0 to 1.
  void SetProgress(double progress);
  double GetProgress() const { return this->Progress; }

protected:
  vtkKSDLCommandLineModuleNode();
  ~vtkKSDLCommandLineModuleNode() override;

  std::string ModuleName;
  std::string ModuleTitle;
  std::map<std::string, std::string> Parameters;
  int Status = Idle;
  double Progress = 0.0;

private:
  vtkKSDLCommandLineModuleNode(const vtkKSDLCommandLineModuleNode&) = delete;
  void operator=(const vtkKSDLCommandLineModuleNode&) = delete;
};

#endif
