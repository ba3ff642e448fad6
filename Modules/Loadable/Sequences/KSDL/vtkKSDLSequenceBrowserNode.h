#ifndef vtkKSDLSequenceBrowserNode_h
#define vtkKSDLSequenceBrowserNode_h

#include "vtkTarnelSequencesModuleKSDLExport.h"

#include <vtkKSDLNode.h>

#include <string>
#include <vector>

class vtkCollection;
class vtkKSDLSequenceNode;

/// \brief Browses a set of synchronized sequences: selects one item of the
/// master sequence, the items of the other sequences at the same index value,
/// and the proxy nodes (nodes of the scene) that show them.
///
/// The node holds the browsing state: the selected item, playback (active,
/// rate, looping, item skipping) and recording (active, master only,
/// sampling). The sequences logic reads it on each update: it copies the
/// selected items into the proxy nodes, advances playing browsers and
/// records the proxy nodes of recording ones.
///
/// The master sequence is the first synchronized sequence. Each synchronized
/// sequence has its proxy node and four switches: playback (its proxy
/// follows the selected item), recording (changes of its proxy are
/// recorded), overwrite proxy name and save changes.
///
/// Events: modified (any browsing state), IndexDisplayFormatModifiedEvent
/// when the index display format changes, SequenceContentModifiedEvent when
/// the items of a synchronized sequence change, ProxyNodeModifiedEvent when
/// a proxy node changes (call data: the proxy).
class VTKTARNELSEQUENCESMODULEKSDL_EXPORT vtkKSDLSequenceBrowserNode : public vtkKSDLNode
{
public:
  static vtkKSDLSequenceBrowserNode* New();
  vtkTypeMacro(vtkKSDLSequenceBrowserNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SequenceBrowser"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSequenceBrowserNode);
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

  enum
  {
    ProxyNodeModifiedEvent = 21001,
    IndexDisplayFormatModifiedEvent = 21002,
    SequenceContentModifiedEvent = 21003
  };

  enum IndexDisplayModes
  {
    IndexDisplayAsIndex = 0,
    IndexDisplayAsIndexValue = 1,
    NumberOfIndexDisplayModes
  };

  enum RecordingSamplingModes
  {
    /// Every update of the views in which a proxy changed makes one item.
    SamplingAll = 0,
    /// At most the playback rate's number of items a second.
    SamplingLimitedToPlaybackFrameRate = 1,
    NumberOfRecordingSamplingModes
  };

  // ---- Synchronized sequences --------------------------------------------
  /// Makes the sequence the master (first) sequence, adding it when it is
  /// not synchronized yet; null or empty removes the master.
  void SetAndObserveMasterSequenceNodeID(const char* sequenceNodeID);
  vtkKSDLSequenceNode* GetMasterSequenceNode();
  /// Adds a sequence (no effect when it is there already). Returns false
  /// for an ID that is not of a sequence node of the scene.
  bool AddSynchronizedSequenceNodeID(const char* sequenceNodeID);
  bool AddSynchronizedSequenceNode(vtkKSDLSequenceNode* sequenceNode);
  /// Removes a sequence and forgets its proxy (the proxy stays in the scene).
  void RemoveSynchronizedSequenceNode(const char* sequenceNodeID);
  void RemoveAllSequenceNodes();
  /// The synchronized sequences in order (the master first when included).
#ifndef __VTK_WRAP__
  void GetSynchronizedSequenceNodes(std::vector<vtkKSDLSequenceNode*>& sequences, bool includeMasterNode = false);
#endif
  void GetSynchronizedSequenceNodes(vtkCollection* sequences, bool includeMasterNode = false);
  int GetNumberOfSynchronizedSequenceNodes(bool includeMasterNode = false);
  bool IsSynchronizedSequenceNode(vtkKSDLSequenceNode* sequenceNode, bool includeMasterNode = false);

  /// The proxy node of a synchronized sequence (null when it has none).
  vtkKSDLNode* GetProxyNode(vtkKSDLSequenceNode* sequenceNode);
  /// The sequence whose proxy \a proxyNode is (null when none).
  vtkKSDLSequenceNode* GetSequenceNode(vtkKSDLNode* proxyNode);
  void SetAndObserveProxyNode(vtkKSDLSequenceNode* sequenceNode, vtkKSDLNode* proxyNode);
#ifndef __VTK_WRAP__
  void GetAllProxyNodes(std::vector<vtkKSDLNode*>& proxyNodes);
#endif
  void GetAllProxyNodes(vtkCollection* proxyNodes);

  bool GetPlayback(vtkKSDLSequenceNode* sequenceNode);
  void SetPlayback(vtkKSDLSequenceNode* sequenceNode, bool playback);
  bool GetRecording(vtkKSDLSequenceNode* sequenceNode);
  void SetRecording(vtkKSDLSequenceNode* sequenceNode, bool recording);
  bool GetOverwriteProxyName(vtkKSDLSequenceNode* sequenceNode);
  void SetOverwriteProxyName(vtkKSDLSequenceNode* sequenceNode, bool overwrite);
  bool GetSaveChanges(vtkKSDLSequenceNode* sequenceNode);
  void SetSaveChanges(vtkKSDLSequenceNode* sequenceNode, bool save);
  /// Whether at least one synchronized sequence records.
  bool IsAnySequenceNodeRecording();

  // ---- Browsing ------------------------------------------------------------
  /// The selected item of the master sequence; -1 for none. Values out of
  /// range select nothing (-1).
  vtkGetMacro(SelectedItemNumber, int);
  void SetSelectedItemNumber(int itemNumber);
  int SelectFirstItem();
  int SelectLastItem();
  /// Moves the selection by \a step items, around the end of the sequence.
  /// Returns the new item number (-1 for an empty sequence).
  int SelectNextItem(int step = 1);
  /// The selected item's index value of the master sequence (empty: none).
  std::string GetSelectedIndexValue();

  vtkGetMacro(PlaybackActive, bool);
  void SetPlaybackActive(bool active);
  vtkBooleanMacro(PlaybackActive, bool);
  vtkGetMacro(PlaybackRateFps, double);
  /// Frames a second; clamped to 0.001 .. 1000.
  void SetPlaybackRateFps(double rate);
  vtkGetMacro(PlaybackLooped, bool);
  vtkSetMacro(PlaybackLooped, bool);
  vtkBooleanMacro(PlaybackLooped, bool);
  /// When on, a playback that falls behind its rate skips items to keep time;
  /// when off it shows every item (and runs slower than asked).
  vtkGetMacro(PlaybackItemSkippingEnabled, bool);
  vtkSetMacro(PlaybackItemSkippingEnabled, bool);
  vtkBooleanMacro(PlaybackItemSkippingEnabled, bool);

  vtkGetMacro(RecordingActive, bool);
  /// Starts or stops recording; starting stops playback.
  void SetRecordingActive(bool recording);
  vtkGetMacro(RecordMasterOnly, bool);
  vtkSetMacro(RecordMasterOnly, bool);
  vtkBooleanMacro(RecordMasterOnly, bool);
  vtkGetMacro(RecordingSamplingMode, int);
  void SetRecordingSamplingMode(int mode);
  static std::string GetRecordingSamplingModeAsString(int mode);
  static int GetRecordingSamplingModeFromString(const std::string& mode);

  /// Stores the current state of every recorded proxy node as a new item of
  /// its sequence at \a indexValue (the master's next value when empty: one
  /// more than its last numeric value, or the item count for text indices).
  /// Returns the index value used (empty when nothing was recorded).
  std::string SaveProxyNodesState(const std::string& indexValue = std::string());

  /// Set by the logic while it copies items into the proxies, so that those
  /// changes are not taken for changes to record.
  vtkGetMacro(UpdatingProxyNodes, bool);
  vtkSetMacro(UpdatingProxyNodes, bool);
  /// Whether a recorded proxy (or the master's, with RecordMasterOnly)
  /// changed since the last recorded item; cleared by SaveProxyNodesState.
  bool GetRecordingPending() const
  {
    return this->RecordingPending;
  }

  // ---- Index display ------------------------------------------------------
  vtkGetMacro(IndexDisplayMode, int);
  void SetIndexDisplayMode(int mode);
  static std::string GetIndexDisplayModeAsString(int mode);
  static int GetIndexDisplayModeFromString(const std::string& mode);
  const char* GetIndexDisplayFormat() const
  {
    return this->IndexDisplayFormat.c_str();
  }
  /// A printf format with exactly one conversion of f, F, g, G, e, E or s
  /// (flags, width and precision allowed; "%%" for a percent sign). Other
  /// formats are refused: the format stays and false is returned.
  bool SetIndexDisplayFormat(const char* format);
  static bool IsValidIndexDisplayFormat(const std::string& format);
  /// \a value (an index value) written with \a format; the value as it is
  /// when the format is not valid.
  static std::string FormatIndexValue(const std::string& format, const std::string& value);
  /// The index value of the n-th item of the master sequence written with
  /// the index display format (numeric indices); empty when out of range.
  std::string GetFormattedIndexValue(int itemNumber);

protected:
  vtkKSDLSequenceBrowserNode();
  ~vtkKSDLSequenceBrowserNode() override;

  struct SynchronizedSequence
  {
    std::string Postfix;
    bool Playback = true;
    bool Recording = false;
    bool OverwriteProxyName = false;
    bool SaveChanges = false;
  };
  static std::string SequenceRole(const std::string& postfix)
  {
    return "sequenceNodeRef" + postfix;
  }
  static std::string ProxyRole(const std::string& postfix)
  {
    return "dataNodeRef" + postfix;
  }
  SynchronizedSequence* FindSynchronized(vtkKSDLSequenceNode* sequenceNode);
  SynchronizedSequence* FindSynchronizedByID(const char* sequenceNodeID);
  std::string NewPostfix();

  std::vector<SynchronizedSequence> Synchronized;
  int LastPostfixNumber = 0;
  int SelectedItemNumber = -1;
  bool PlaybackActive = false;
  double PlaybackRateFps = 10.0;
  bool PlaybackLooped = true;
  bool PlaybackItemSkippingEnabled = true;
  bool RecordingActive = false;
  bool RecordMasterOnly = false;
  int RecordingSamplingMode = SamplingLimitedToPlaybackFrameRate;
  int IndexDisplayMode = IndexDisplayAsIndexValue;
  std::string IndexDisplayFormat = "%.2f";
  bool UpdatingProxyNodes = false;
  bool RecordingPending = false;

private:
  vtkKSDLSequenceBrowserNode(const vtkKSDLSequenceBrowserNode&) = delete;
  void operator=(const vtkKSDLSequenceBrowserNode&) = delete;
};

#endif
