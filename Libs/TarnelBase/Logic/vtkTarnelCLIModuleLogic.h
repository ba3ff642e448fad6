#ifndef vtkTarnelCLIModuleLogic_h
#define vtkTarnelCLIModuleLogic_h

#include "TarnelBaseLogicExport.h"

#include "vtkTarnelModuleLogic.h"

#include <memory>
#include <string>
#include <vector>

class vtkKSDLCommandLineModuleNode;
class vtkKSDLNode;
#ifndef __VTK_WRAP__
class ModuleDescription;
#endif

/// \brief Runs the parameter sets (vtkKSDLCommandLineModuleNode) of one
/// command-line module.
///
/// A run writes the input nodes named by the parameter set into files of a
/// folder of its own below the temporary directory (or, for a tool run in
/// this process, hands volumes over in memory: SetAllowInMemoryTransfer), builds the tool's
/// argument list from the parameter values (a list of words: no shell ever
/// sees it), runs the tool and reads the files of the output nodes back into
/// them, then removes its folder.
///
/// Tools of type "SharedObjectModule" whose target is "tarnel:<address>" are
/// called in this process through their entry point, with the address of a
/// progress block that is registered for the call
/// (ModuleProcessInformationRegistry) and passed with
/// "--processinformationaddress". Tools of type "CommandLineModule" are
/// started as programs (through the interpreter named by the description's
/// location when it has one); their progress tags on standard output fill the
/// same block. Apply() runs the tool on a worker thread and returns; the
/// node's status, progress and output text are updated on the GUI thread
/// through the application logic's requests. ApplyAndWait() runs it on the
/// calling thread. Without an application logic that processes requests,
/// Apply() runs like ApplyAndWait().
///
/// Progress seen on the node never goes back during a run. Cancelling the
/// node aborts the tool (the abort flag of the block, or the end of the
/// program); nothing is read back into the scene then.
class TARNELBASELOGIC_EXPORT vtkTarnelCLIModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelCLIModuleLogic* New();
  vtkTypeMacro(vtkTarnelCLIModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

#ifndef __VTK_WRAP__
  void SetDefaultModuleDescription(const ModuleDescription& description);
  const ModuleDescription& GetDefaultModuleDescription() const;

  /// The argument list of a run of \a node, with \a files giving the file of
  /// each node-valued parameter by name (input and output alike), or for
  /// points and regions their coordinates: a parameter that takes several
  /// values and is listed several times gets its flag before each. Exposed
  /// for tests; the first word is the program, or the interpreter followed by
  /// the script. Parameters whose value is empty are left out.
  std::vector<std::string> BuildCommandLine(vtkKSDLCommandLineModuleNode* node,
    const std::vector<std::pair<std::string, std::string>>& files, const std::string& returnParameterFile) const;
#endif

  /// A new parameter set of the module with its default values, not in a scene.
  VTK_NEWINSTANCE vtkKSDLCommandLineModuleNode* CreateNode();
  /// A new parameter set added to the logic's scene (null without scene).
  vtkKSDLCommandLineModuleNode* CreateNodeInScene();

  /// Whether the input and output files of runs are removed when a run ends
  /// (default on).
  vtkSetMacro(DeleteTemporaryFiles, int);
  vtkGetMacro(DeleteTemporaryFiles, int);
  vtkBooleanMacro(DeleteTemporaryFiles, int);

  /// Whether a tool run in this process may receive and give back volumes
  /// without files (default on). Scalar volumes of one component then go to
  /// the tool, and come back from it, under names of blocks registered for
  /// the run (ModuleImageBlockRegistry) that the image IO of the process
  /// resolves; the tool reads the node's voxels and its output becomes the
  /// output node's image data, with the grid a file would have carried.
  /// Label maps, vector and diffusion volumes, lists of volumes, other data
  /// and programs always use files, as do all runs while temporary files
  /// are kept.
  vtkSetMacro(AllowInMemoryTransfer, int);
  vtkGetMacro(AllowInMemoryTransfer, int);

  /// Folder below which each run makes its own folder. Empty: the
  /// application logic's temporary path, else the system's.
  void SetTemporaryDirectory(const std::string& directory);
  std::string GetTemporaryDirectory() const;
  /// Removes from \a directory the run folders that runs of ended
  /// processes left (a run killed with its process); the folders of
  /// processes that run are left alone. Returns how many were removed.
  static int RemoveLeftoversOfEndedProcesses(const std::string& directory);

  /// Starts a run of \a node and returns (see the class description).
  void Apply(vtkKSDLCommandLineModuleNode* node, bool updateDisplay = true);
  /// Runs \a node and returns when the run is over.
  void ApplyAndWait(vtkKSDLCommandLineModuleNode* node, bool updateDisplay = true);

  /// Aborts every run of this logic and ends the programs it started.
  void KillProcesses();
  /// Runs started and not finished yet.
  int GetNumberOfActiveRuns() const;

protected:
  vtkTarnelCLIModuleLogic();
  ~vtkTarnelCLIModuleLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;

  int DeleteTemporaryFiles = 1;
  int AllowInMemoryTransfer = 1;

public:
  struct vtkInternal;

private:
  std::shared_ptr<vtkInternal> Internal;

  vtkTarnelCLIModuleLogic(const vtkTarnelCLIModuleLogic&) = delete;
  void operator=(const vtkTarnelCLIModuleLogic&) = delete;
};

#endif
