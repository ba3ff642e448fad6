#ifndef vtkKSDLScene_h
#define vtkKSDLScene_h

#include "KSDLCoreExport.h"
#include "vtkKSDLEventIds.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class vtkCacheManager;
class vtkCollection;
class vtkKSDLMessageCollection;
class vtkKSDLNode;
class vtkKSDLStorageNode;
class vtkKSDLSubjectHierarchyNode;

/// \brief The scene: the nodes of one document, by ID, in scene order.
///
/// Lookups by ID are a hash-table lookup; lookups by class use per-class
/// lists kept up to date as nodes come and go, so adding many nodes stays
/// linear. Names and IDs are made unique with counters.
///
/// Events (synchronous): NodeAboutToBeAddedEvent/NodeAddedEvent before/after
/// a node is added, NodeAboutToBeRemovedEvent/NodeRemovedEvent before/after a
/// node is removed (call data: the node); NodeClassRegisteredEvent when a node
/// class is registered or a type display name changes; a state starts with
/// StateEvent + its bits and ends with EndStateEvent + its bits (the
/// Start/End...Event pairs of batch processing, close, import and restore);
/// NewSceneEvent at the end of Clear.
/// Observers with a higher VTK priority are called first.
///
/// The node classes of this library are registered by the constructor (the
/// prototype of one is made when it is first asked for). The
/// singleton nodes (selection, interaction, layout, crosshair) are not added
/// by the constructor: AddDefaultSingletons() adds them (the application
/// logic calls it for the application's scene), so that a scene made by a
/// tool or a test starts empty.
///
/// Scene files (.ksdl) are UTF-8 XML: a root element "KSDL" holding one
/// element per node (the node's tag name) whose attributes are written by
/// the node's WriteXML. File names of storage nodes are written relative to
/// the root directory when they lie below it. Scene bundles (.ksb) are zip
/// archives holding one folder with the scene file and the data files.
class KSDLCORE_EXPORT vtkKSDLScene : public vtkObject
{
public:
  static vtkKSDLScene* New();
  vtkTypeMacro(vtkKSDLScene, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum SceneEventIds
  {
    NodeAboutToBeAddedEvent = vtkKSDL::SceneNodeAboutToBeAddedEvent,
    NodeAddedEvent = vtkKSDL::SceneNodeAddedEvent,
    NodeAboutToBeRemovedEvent = vtkKSDL::SceneNodeAboutToBeRemovedEvent,
    NodeRemovedEvent = vtkKSDL::SceneNodeRemovedEvent,
    NodeClassRegisteredEvent = vtkKSDL::SceneNodeClassRegisteredEvent,
    StateEvent = vtkKSDL::SceneStateEvent,
    EndStateEvent = vtkKSDL::SceneEndStateEvent,
    StartBatchProcessEvent = vtkKSDL::SceneStartBatchProcessEvent,
    EndBatchProcessEvent = vtkKSDL::SceneEndBatchProcessEvent,
    StartCloseEvent = vtkKSDL::SceneStartCloseEvent,
    EndCloseEvent = vtkKSDL::SceneEndCloseEvent,
    StartImportEvent = vtkKSDL::SceneStartImportEvent,
    EndImportEvent = vtkKSDL::SceneEndImportEvent,
    StartRestoreEvent = vtkKSDL::SceneStartRestoreEvent,
    EndRestoreEvent = vtkKSDL::SceneEndRestoreEvent,
    NewSceneEvent = vtkKSDL::SceneNewSceneEvent,
    MetadataAddedEvent = vtkKSDL::SceneMetadataAddedEvent,
    ImportProgressFeedbackEvent = vtkKSDL::SceneImportProgressFeedbackEvent,
    SaveProgressFeedbackEvent = vtkKSDL::SceneSaveProgressFeedbackEvent
  };

  enum StateType
  {
    BatchProcessState = vtkKSDL::BatchProcessState,
    CloseState = vtkKSDL::CloseState,
    ImportState = vtkKSDL::ImportState,
    RestoreState = vtkKSDL::RestoreState
  };

  // ---- Lookups ----------------------------------------------------------
  vtkKSDLNode* GetNodeByID(const char* id);
  vtkKSDLNode* GetNodeByID(const std::string& id);
  /// All nodes in scene order. The collection belongs to the scene: do not change it.
  vtkCollection* GetNodes();
  vtkKSDLNode* GetNthNode(int n);
  int GetNumberOfNodes();
  /// Nodes that are of \a className or derive from it, in scene order.
  /// New collection: the caller releases it.
  VTK_NEWINSTANCE vtkCollection* GetNodesByClass(const char* className);
  int GetNodesByClass(const char* className, std::vector<vtkKSDLNode*>& nodes);
  vtkKSDLNode* GetNthNodeByClass(int n, const char* className);
  int GetNumberOfNodesByClass(const char* className);
  vtkKSDLNode* GetFirstNodeByClass(const char* className);
  /// New collection of the nodes named \a name (the caller releases it).
  VTK_NEWINSTANCE vtkCollection* GetNodesByName(const char* name);
  /// New collection of the nodes of \a className named \a name.
  VTK_NEWINSTANCE vtkCollection* GetNodesByClassByName(const char* className, const char* name);
  vtkKSDLNode* GetFirstNodeByName(const char* name);
  /// First node matching all the given criteria (null criteria are ignored).
  /// With \a exactNameMatch false, names that start with \a byName match.
  vtkKSDLNode* GetFirstNode(const char* byName = nullptr, const char* byClass = nullptr,
    const int* byHideFromEditors = nullptr, bool exactNameMatch = true);
  bool IsNodePresent(vtkKSDLNode* node);
  /// The singleton node of \a className with \a tag, null when none.
  vtkKSDLNode* GetSingletonNode(const char* tag, const char* className);
  vtkKSDLNode* GetSingletonNode(vtkKSDLNode* prototype);
  /// Nodes referenced by \a node (and by those, when recursive), \a node first.
  /// New collection.
  VTK_NEWINSTANCE vtkCollection* GetReferencedNodes(vtkKSDLNode* node, bool recursive = true);
  /// Nodes of the scene that reference \a node.
  void GetReferencingNodes(vtkKSDLNode* node, std::vector<vtkKSDLNode*>& nodes);
  /// The scene's subject hierarchy node, null when it has none.
  vtkKSDLSubjectHierarchyNode* GetSubjectHierarchyNode();

  // ---- Changes ----------------------------------------------------------
  /// Adds \a node and returns the node to keep from then on: \a node itself,
  /// or, for a singleton whose class and tag are already present, the node
  /// present (into which \a node was copied). Null when refused.
  vtkKSDLNode* AddNode(vtkKSDLNode* node);
  /// A new node of a registered class (new reference: the caller releases
  /// it); null for a class the scene does not know. Default node values apply.
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeByClass(const char* className);
  /// Creates, names (unique name from \a nodeBaseName, or from the class's
  /// default prefix when empty) and adds a node; returns the node kept by the
  /// scene, null for an unknown class.
  vtkKSDLNode* AddNewNodeByClass(const std::string& className, const std::string& nodeBaseName = std::string());
  void RemoveNode(vtkKSDLNode* node);
  /// A name derived from \a baseName that no node of the scene bears:
  /// \a baseName itself when free, else baseName_1, baseName_2, ...
  std::string GetUniqueNameByString(const char* baseName);
  std::string GenerateUniqueName(const std::string& baseName) { return this->GetUniqueNameByString(baseName.c_str()); }
  /// A new unique ID for \a node: class name + counter (singletons: class name + tag).
  std::string GenerateUniqueID(vtkKSDLNode* node);
  std::string GenerateUniqueID(const std::string& baseID);
  /// Removes the nodes (singletons are reset instead unless \a removeSingletons),
  /// inside a close state; clears the undo history. Raises NewSceneEvent at the end.
  void Clear(bool removeSingletons = false);
  /// Adds the singleton nodes of the library (selection, interaction, layout,
  /// crosshair) when missing.
  void AddDefaultSingletons();

  // ---- Node classes -----------------------------------------------------
  /// Registers a node class by a prototype instance. \a tagName (the node's
  /// tag name when null) is the XML element of the class in scene files.
  /// A class registered again replaces the previous prototype.
  void RegisterNodeClass(vtkKSDLNode* node, const char* tagName = nullptr);
  int GetNumberOfRegisteredNodeClasses();
  /// The prototype of the n-th registered class (null out of range).
  vtkKSDLNode* GetNthRegisteredNodeClass(int n);
  bool IsNodeClassRegistered(const std::string& className);
  std::string GetClassNameByTag(const char* tagName);
  std::string GetTagByClassName(const char* className);
  /// Display name of a node class; empty when none is known. When
  /// \a fallBackToTagName is true the class's tag name stands in.
  std::string GetTypeDisplayNameByClassName(const std::string& className, bool fallBackToTagName = true);
  void SetTypeDisplayNameByClassName(const std::string& className, const std::string& typeDisplayName);

  // ---- Default nodes ----------------------------------------------------
  /// Stores a copy of \a node as the template of new nodes of its class.
  void AddDefaultNode(vtkKSDLNode* node);
  vtkKSDLNode* GetDefaultNodeByClass(const char* className);
  int GetNumberOfDefaultNodes() const { return static_cast<int>(this->DefaultNodes.size()); }
  void CopyDefaultNodesToScene(vtkKSDLScene* target);
  void CopyRegisteredNodesToScene(vtkKSDLScene* target);
  void CopySingletonNodesToScene(vtkKSDLScene* target);

  // ---- States -----------------------------------------------------------
  /// Bits: 1 batch processing, 2 closing, 4 importing, 8 restoring.
  int GetStates() const;
  bool IsBatchProcessing() const { return (this->GetStates() & BatchProcessState) != 0; }
  bool IsClosing() const { return (this->GetStates() & CloseState) != 0; }
  bool IsImporting() const { return (this->GetStates() & ImportState) != 0; }
  bool IsRestoring() const { return (this->GetStates() & RestoreState) != 0; }
  /// Starts a state (nested calls count); closing, importing and restoring
  /// also start batch processing. Raises StateEvent + bits for each state entered.
  void StartState(unsigned long state, int anticipatedMaxProgress = 0);
  /// Ends a state started by StartState; raises EndStateEvent + bits for each state left.
  void EndState(unsigned long state);

  // ---- Files ------------------------------------------------------------
  void SetURL(const char* url);
  const char* GetURL() const { return this->URL.c_str(); }
  void SetRootDirectory(const char* directory);
  const char* GetRootDirectory() const { return this->RootDirectory.c_str(); }
  /// Whether \a path is relative (not absolute).
  static bool IsFilePathRelative(const char* path);
  /// \a path relative to the root directory when it lies below it; otherwise unchanged.
  std::string GetPathRelativeToRoot(const std::string& path) const;
  /// \a path joined to the root directory when relative.
  std::string GetAbsolutePathFromRoot(const std::string& path) const;

  /// Writes the scene to \a url (the scene's URL when null). Returns 1 on success.
  int Commit(const char* url = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Clears the scene and reads \a url (the scene's URL when null). Returns
  /// 1 when the scene and the data of all its nodes were read; 0 when the
  /// file could not be read (the scene is left as it was) or the data of
  /// some node could not (the nodes are in the scene, and an error in \a
  /// userMessages names each node whose data is missing).
  int Connect(const char* url = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Adds the nodes of \a url (the scene's URL when null) to the scene;
  /// IDs already in use are renamed and references follow. Returns as
  /// Connect does.
  int Import(const char* url = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Writes the scene file text.
  bool WriteToKSDL(ostream& os, vtkKSDLMessageCollection* userMessages = nullptr);
  bool WriteToKSDL(std::string& text, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Scene file text as input of Connect/Import instead of a file.
  void SetSceneXMLString(const std::string& xml) { this->SceneXMLString = xml; }
  const std::string& GetSceneXMLString() const { return this->SceneXMLString; }
  /// When on, Connect/Import read SceneXMLString; Commit writes into it.
  vtkSetMacro(LoadFromXMLString, int);
  vtkGetMacro(LoadFromXMLString, int);
  vtkBooleanMacro(LoadFromXMLString, int);

  /// Writes the scene as a data bundle in \a directory (created when
  /// missing): every storable node's data, through its storage node, into
  /// the "Data" sub-folder under names made from its file or node name, and
  /// the scene file "<folder name>.ksdl" into the folder. A node without a
  /// storage node (data made in memory) gets its default one, so that its
  /// data is written too; nodes with nothing to write (and text nodes, whose
  /// text the scene file holds) are left out. When
  /// \a keepNewLocation, the scene (URL, root directory) and its storage
  /// nodes then name the written files; otherwise, and always on failure,
  /// they get their own back, and the storage nodes added for the write are
  /// removed again. Returns true on success.
  bool WriteToDataBundleDirectory(const char* directory, bool keepNewLocation,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Writes a scene bundle: the scene file and every storable node's data
  /// (through its storage node, file names made relative) into a folder named
  /// after the bundle, zipped into \a filename. \a thumbnail is unused (kept
  /// for callers that pass a screenshot). Returns true on success.
  bool WriteToKSB(const char* filename, vtkObject* thumbnail = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);
  bool WriteToKSB(const char* filename, vtkKSDLMessageCollection* userMessages)
  {
    return this->WriteToKSB(filename, nullptr, userMessages);
  }
  /// Reads a scene bundle: unzips it into a fresh folder of the temporary
  /// area, finds the scene file and reads it (clearing the scene first when
  /// \a clear, importing otherwise). A damaged or refused bundle leaves the
  /// scene as it was and explains why in \a userMessages. Data files are
  /// read from inside the bundle only: a node whose storage names a file
  /// elsewhere is kept without its data (and without that storage node),
  /// with an error message, and the read fails (the other nodes are kept).
  /// The extracted copy is removed when the scene is
  /// cleared or deleted, or at the end of the process.
  bool ReadFromKSB(const char* fullFilePath, bool clear = false, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Folder under which bundles are extracted (the system temporary folder when empty).
  void SetTemporaryDirectory(const char* directory);
  std::string GetTemporaryDirectory() const;
  /// Removes from \a temporaryDirectory the work folders of bundle saves
  /// that processes which have ended left there (a killed save).
  static void RemoveLeftoversOfEndedProcesses(const std::string& temporaryDirectory);
  /// The folder the last bundle was extracted into (empty when none).
  std::string GetLastExtractedBundleDirectory() const { return this->LastExtractedBundleDirectory; }

  /// The running application's version, written into scene files.
  void SetVersion(const char* version) { this->Version = version ? version : ""; }
  const char* GetVersion() const { return this->Version.c_str(); }
  /// The version recorded in the last scene file read.
  const char* GetLastLoadedVersion() const { return this->LastLoadedVersion.c_str(); }
  /// Names of the installed extensions, joined by ";" (written into scene files).
  void SetExtensions(const char* extensions) { this->Extensions = extensions ? extensions : ""; }
  const char* GetExtensions() const { return this->Extensions.c_str(); }
  /// The extension names recorded in the last scene file read.
  const char* GetLastLoadedExtensions() const { return this->LastLoadedExtensions.c_str(); }
  /// Splits "Name 5.12.3-2024-01-02 r1234"-like version texts. Returns false when unparsable.
  static bool ParseVersion(const char* versionString, std::string& application, int& major, int& minor, int& patch,
    int& revision);

  /// The object that lets a scene write files like another one (handed from
  /// the application's scene to temporary export scenes). Any vtkObject; the
  /// scene only keeps it.
  void SetDataIOManager(vtkObject* manager);
  vtkObject* GetDataIOManager() const;
  /// The cache manager of remote data (null until one is set; kept by the scene).
  void SetCacheManager(vtkCacheManager* manager);
  vtkCacheManager* GetCacheManager() const;

  /// Whether nodes changed since the scene was last read or written (nodes
  /// kept out of the scene file, singleton nodes and the views' cameras do
  /// not count).
  bool GetModifiedSinceRead(vtkCollection* modifiedNodes = nullptr);
  /// Storable nodes saved with the scene whose data changed since read or
  /// written.
  bool GetStorableNodesModifiedSinceRead(vtkCollection* modifiedStorableNodes = nullptr);
  /// Marks every storable node as changed (so that it is written).
  void SetStorableNodesModifiedSinceRead();
  /// Takes the scene as it is now as the scene read: GetModifiedSinceRead
  /// answers false until a node changes again. A new or cleared scene, and
  /// a scene file read into a scene that was not modified, start from here.
  void ResetModifiedSinceRead();

  // ---- Undo -------------------------------------------------------------
  vtkGetMacro(UndoFlag, bool);
  void SetUndoFlag(bool flag);
  void SetUndoOn() { this->SetUndoFlag(true); }
  void SetUndoOff() { this->SetUndoFlag(false); }
  /// Records the state of every node (undo-enabled ones) for Undo. No-op when undo is off.
  void SaveStateForUndo();
  void SaveStateForUndo(vtkKSDLNode* node)
  {
    (void)node;
    this->SaveStateForUndo();
  }
  void SaveStateForUndo(vtkCollection* nodes)
  {
    (void)nodes;
    this->SaveStateForUndo();
  }
  void Undo();
  void Redo();
  void ClearUndoStack();
  void ClearRedoStack();
  int GetNumberOfUndoLevels() const { return static_cast<int>(this->UndoStack.size()); }
  int GetNumberOfRedoLevels() const { return static_cast<int>(this->RedoStack.size()); }
  vtkGetMacro(UndoStackSize, int);
  vtkSetMacro(UndoStackSize, int);

  // ---- Internal (called by nodes) ---------------------------------------
  void NodeIDChangedInternal(vtkKSDLNode* node, const std::string& oldID);
  void NodeNameChangedInternal(vtkKSDLNode* node, const std::string* oldName);
  /// \a referencingNode observes the node of \a referencedID, not in the scene yet.
  void AddPendingObservationInternal(const std::string& referencedID, vtkKSDLNode* referencingNode);

protected:
  vtkKSDLScene();
  ~vtkKSDLScene() override;

  struct SceneSnapshot;

  void AddNodeNoNotify(vtkKSDLNode* node, int position = -1);
  /// AddNode placing the node at \a position of the scene order (-1: last).
  vtkKSDLNode* AddNodeAtPosition(vtkKSDLNode* node, int position);
  int GetNodeIndex(vtkKSDLNode* node) const;
  void RemoveNodeNoNotify(vtkKSDLNode* node);
  void RegisterLibraryNodeClasses();
  void InvalidateClassCache();
  std::vector<vtkKSDLNode*>& GetClassList(const char* className);
  void AddNameInternal(const std::string& name);
  void RemoveNameInternal(const std::string& name);

  /// Parses scene XML into new (not yet added) nodes. Returns false with a
  /// message when the text is not a scene.
  bool ParseSceneXML(const std::string& xml, std::vector<vtkSmartPointer<vtkKSDLNode>>& nodes,
    std::map<std::string, std::string>& sceneAttributes, vtkKSDLMessageCollection* userMessages);
  /// Adds parsed nodes inside the current state; renames conflicting IDs and
  /// updates references.
  /// False when the data of some of them could not be read.
  bool AddParsedNodes(std::vector<vtkSmartPointer<vtkKSDLNode>>& nodes, vtkKSDLMessageCollection* userMessages);
  /// Reads the data files of the storable nodes among \a nodes; false, with
  /// an error naming each node whose data was not read (or was refused),
  /// when not all of it was.
  bool ReadStorableNodesData(const std::vector<vtkKSDLNode*>& nodes, vtkKSDLMessageCollection* userMessages);
  /// A new private folder (mode 0700) below the temporary directory; empty on failure.
  std::string CreatePrivateTemporaryFolder(const std::string& prefix);
  /// 1 when the scene and all its nodes' data were read. On 0, \a
  /// nodesAdded (when given) tells a scene that was not read at all (left
  /// as it was) from one whose nodes were added but not all their data read.
  int ReadScene(const char* url, bool clear, vtkKSDLMessageCollection* userMessages, bool* nodesAdded = nullptr);
  bool ReadSceneText(const char* url, std::string& text, vtkKSDLMessageCollection* userMessages);
  /// Cameras of the scene whose view an imported camera is for are removed.
  void ReplaceCamerasOfImportedViews(const std::vector<vtkKSDLNode*>& imported);
  /// Drops the parent transform references of loaded nodes that close a
  /// cycle of transforms, with a warning for each.
  void BreakTransformCycles(const std::vector<vtkKSDLNode*>& nodes, vtkKSDLMessageCollection* userMessages);
  /// Whether every file a read of \a storageNode opens (its file names and
  /// the data files its headers name) lies inside ConfinedDataFolder;
  /// \a outside names the first that does not.
  bool StorageFilesInsideFolder(vtkKSDLStorageNode* storageNode, std::string& outside);
  /// Removes the folders that bundles read by this scene were extracted to.
  void RemoveExtractedBundles();

  std::unique_ptr<SceneSnapshot> TakeSnapshot();
  void RestoreSnapshot(SceneSnapshot& snapshot);

  std::vector<vtkSmartPointer<vtkKSDLNode>> NodeList;
  /// Same nodes as NodeList, rebuilt lazily after removals.
  vtkCollection* Nodes = nullptr;
  bool NodesCollectionDirty = false;
  std::unordered_map<std::string, vtkKSDLNode*> NodeIDs;
  /// Same nodes as NodeList, by address: IsNodePresent answers without
  /// touching the node, so a caller may ask about a pointer to a node that
  /// a removal has freed.
  std::unordered_set<const vtkKSDLNode*> PresentNodes;
  std::unordered_map<std::string, std::vector<vtkKSDLNode*>> ClassCache;
  std::unordered_map<std::string, int> NameCounts;
  std::unordered_map<std::string, int> UniqueNameIndex;
  std::unordered_map<std::string, int> UniqueIDIndex;

  struct RegisteredClass
  {
    /// Null for a class of this library until the scene is asked for it:
    /// Create then makes the nodes.
    vtkSmartPointer<vtkKSDLNode> Prototype;
    vtkKSDLNode* (*Create)() = nullptr;
    std::string ClassName;
    std::string Tag;
  };
  static vtkKSDLNode* NewNodeOfRegisteredClass(const RegisteredClass& registered);
  std::vector<RegisteredClass> RegisteredClasses;
  std::unordered_map<std::string, size_t> RegisteredClassIndex;
  std::unordered_map<std::string, std::string> TagToClassName;
  std::map<std::string, std::string> TypeDisplayNames;
  std::map<std::string, vtkSmartPointer<vtkKSDLNode>> DefaultNodes;

  std::vector<unsigned long> StateStack;
  int StateCounts[4] = { 0, 0, 0, 0 };

  std::string URL;
  std::string RootDirectory;
  std::string SceneXMLString;
  int LoadFromXMLString = 0;
  std::string TemporaryDirectory;
  std::string LastExtractedBundleDirectory;
  std::vector<std::string> ExtractedBundleFolders;
  /// While a bundle is read: the folder its data files must lie in.
  std::string ConfinedDataFolder;
  std::string Version;
  std::string LastLoadedVersion;
  std::string Extensions;
  std::string LastLoadedExtensions;
  vtkSmartPointer<vtkObject> DataIOManager;
  vtkSmartPointer<vtkCacheManager> CacheManager;
  vtkTimeStamp StoredTime;

  /// Nodes waiting for a referenced node to enter the scene, by its ID.
  std::unordered_map<std::string, std::vector<vtkWeakPointer<vtkKSDLNode>>> PendingObservations;

  /// IDs changed while adding read nodes (old -> new).
  std::map<std::string, std::string> ReferencedIDChanges;

  bool UndoFlag = false;
  int UndoStackSize = 100;
  std::list<std::unique_ptr<SceneSnapshot>> UndoStack;
  std::list<std::unique_ptr<SceneSnapshot>> RedoStack;

private:
  vtkKSDLScene(const vtkKSDLScene&) = delete;
  void operator=(const vtkKSDLScene&) = delete;
};

#endif
