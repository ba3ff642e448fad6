#ifndef vtkTarnelSequencesLogic_h
#define vtkTarnelSequencesLogic_h

#include "vtkTarnelSequencesModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <map>
#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkKSDLMessageCollection;
class vtkKSDLNode;
class vtkKSDLSequenceBrowserNode;
class vtkKSDLSequenceNode;

/// \brief Logic of the Sequences module: reads sequence files, keeps the
/// proxy nodes of every sequence browser of the scene showing the selected
/// items, and advances playback and recording.
///
/// A browser's proxies follow its selection at once (the logic observes the
/// browser nodes). UpdateAllProxyNodes(), called by the module on a timer,
/// moves playing browsers on at their rates and records the proxy changes
/// of recording browsers. Its clock is the system clock unless a manual
/// clock is set (SetUseManualClock), which tests and benchmarks drive.
class VTKTARNELSEQUENCESMODULELOGIC_EXPORT vtkTarnelSequencesLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelSequencesLogic* New();
  vtkTypeMacro(vtkTarnelSequencesLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Reads a sequence file (".seq.nrrd", ".seq.nhdr", 4-D ".nrrd"/".nhdr",
  /// ".seq.ksb" bundles) into a new sequence node added to the scene with
  /// its storage node. The sequence is named after the file (made unique in
  /// the scene) before it is read, so that the items of a volume sequence
  /// are named after it. Null when the file cannot be read: nothing is added
  /// and the reasons are in \a userMessages.
  vtkKSDLSequenceNode* AddSequence(const char* fileName, vtkKSDLMessageCollection* userMessages = nullptr);

  /// Copies the browser's selected items into the proxy nodes of its
  /// sequences (those with playback on), creating missing proxies in the
  /// scene (with display nodes).
  void UpdateProxyNodesFromSequences(vtkKSDLSequenceBrowserNode* browserNode);

  /// One step of playback and recording for every browser of the scene.
  void UpdateAllProxyNodes();

  /// Seconds until the next item of a playing browser is due (by the
  /// clock): 0 when one is due now or a playback has not made its first
  /// step yet, -1 when no browser plays. The module's update loop wakes up
  /// then, so that no item comes a loop interval late.
  double GetTimeUntilNextPlaybackItem();

  /// Synchronizes \a sequenceNode (a new sequence named after the proxy
  /// when null) with the browser and makes \a proxyNode (when given) its
  /// proxy. Returns the sequence, null on failure.
  vtkKSDLSequenceNode* AddSynchronizedNode(vtkKSDLNode* sequenceNode, vtkKSDLNode* proxyNode, vtkKSDLNode* browserNode);

  /// The clock of playback and recording, in seconds.
  double GetClockTime();
  vtkGetMacro(UseManualClock, bool);
  vtkSetMacro(UseManualClock, bool);
  vtkBooleanMacro(UseManualClock, bool);
  vtkGetMacro(ManualClockTime, double);
  vtkSetMacro(ManualClockTime, double);

  /// Number of proxy updates made (for tests and benchmarks).
  vtkGetMacro(NumberOfProxyUpdates, long long);

protected:
  vtkTarnelSequencesLogic();
  ~vtkTarnelSequencesLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndClose() override;
  void RegisterNodeClasses(vtkKSDLScene* scene);
  void ObserveBrowser(vtkKSDLSequenceBrowserNode* browser);
  void StopObservingAllBrowsers();
  void OnBrowserModified(vtkKSDLSequenceBrowserNode* browser);
  static void BrowserCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  struct BrowserState
  {
    unsigned long ObserverTag = 0;
    unsigned long ContentObserverTag = 0;
    int AppliedItemNumber = -2;
    std::string AppliedMasterID;
    double PlaybackReferenceTime = -1.0;
    double RecordingStartTime = -1.0;
    double RecordingIndexOffset = 0.0;
    double LastRecordingTime = -1.0;
  };
  std::map<vtkKSDLSequenceBrowserNode*, BrowserState> Browsers;
  vtkSmartPointer<vtkCallbackCommand> BrowserCallbackCommand;
  bool UpdatingProxies = false;
  bool UseManualClock = false;
  double ManualClockTime = 0.0;
  long long NumberOfProxyUpdates = 0;

private:
  vtkTarnelSequencesLogic(const vtkTarnelSequencesLogic&) = delete;
  void operator=(const vtkTarnelSequencesLogic&) = delete;
};

#endif
