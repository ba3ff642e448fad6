#ifndef vtkKSDLNode_h
#define vtkKSDLNode_h

#include "KSDLCoreExport.h"
#include "vtkKSDLEventIds.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class vtkCallbackCommand;
class vtkIntArray;
class vtkStringArray;
class vtkKSDLScene;

/// Declares New() and CreateNodeInstance() of a concrete node class.
/// Put it in the class's .cxx file.
#define vtkKSDLNodeNewMacro(newClass)         \
  vtkStandardNewMacro(newClass);              \
  vtkKSDLNode* newClass::CreateNodeInstance() \
  {                                           \
    return newClass::New();                   \
  }

/// Declares the content copy of a node class (put in the class declaration).
/// The class then implements CopyContent(), calling Superclass::CopyContent first.
#define vtkKSDLCopyContentMacro(thisClassName)                        \
  void CopyContent(vtkKSDLNode* node, bool deepCopy = true) override; \
  bool HasCopyContent() const override                                \
  {                                                                   \
    return true;                                                      \
  }

/// \brief Base class of every scene node.
///
/// A node has an ID (unique in its scene), a name, a description, string
/// attributes kept in the order they were first set, flags (hidden from
/// editors, selectable, selected, saved with the scene), an optional singleton
/// tag, and references to other nodes by role. A reference holds the other
/// node's ID; it may also observe events of the referenced node, which then
/// reach ProcessKSDLEvents().
///
/// Setters raise the modified event only when the value changes.
/// StartModify()/EndModify() hold the modified event (and custom modified
/// events) back so that a batch of changes raises one.
///
/// Every concrete class declares New() and CreateNodeInstance() through
/// vtkKSDLNodeNewMacro, a tag name (the XML element of scene files), and
/// reads and writes its own properties in ReadXMLAttributes/WriteXML, calling
/// the superclass first.
class KSDLCORE_EXPORT vtkKSDLNode : public vtkObject
{
public:
  vtkAbstractTypeMacro(vtkKSDLNode, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    HierarchyModifiedEvent = vtkKSDL::NodeHierarchyModifiedEvent,
    IDChangedEvent = vtkKSDL::NodeIDChangedEvent,
    ReferenceAddedEvent = vtkKSDL::NodeReferenceAddedEvent,
    ReferenceModifiedEvent = vtkKSDL::NodeReferenceModifiedEvent,
    ReferenceRemovedEvent = vtkKSDL::NodeReferenceRemovedEvent
  };

  // ---- Class information ------------------------------------------------
  /// A new node of the same class (new reference).
  VTK_NEWINSTANCE virtual vtkKSDLNode* CreateNodeInstance() = 0;
  /// XML element name of the class in scene files ("Volume", "Selection", ...).
  virtual const char* GetNodeTagName() = 0;
  /// Base of the default name of new nodes (the tag name unless overridden).
  virtual std::string GetDefaultNodeNamePrefix();
  /// Name of the class shown to users: the scene's display name for the class
  /// when one is set, otherwise the tag name.
  virtual std::string GetTypeDisplayName();

  // ---- Serialisation ----------------------------------------------------
  /// Reads the properties from name/value pairs (null-terminated list).
  /// Subclasses call the superclass first, then read their own names.
  virtual void ReadXMLAttributes(const char** atts);
  /// Writes the properties as XML attributes (` name="value"`).
  /// Subclasses call the superclass first. \a indent is the element's indentation.
  virtual void WriteXML(ostream& of, int indent);

  // ---- Copying ----------------------------------------------------------
  /// Copies everything but the ID and the scene: name, description,
  /// attributes, flags, singleton tag, references, then the content.
  virtual void Copy(vtkKSDLNode* node);
  /// Copies the class-specific content (what CopyContent of each class
  /// defines); \a deepCopy copies data objects instead of sharing them.
  virtual void CopyContent(vtkKSDLNode* node, bool deepCopy = true);
  /// Whether the class copies content of its own (vtkKSDLCopyContentMacro).
  virtual bool HasCopyContent() const;
  /// Copies the node references (IDs and observed events) of \a node.
  virtual void CopyReferences(vtkKSDLNode* node);
  /// Sets the node back to its default state (keeps ID, name, singleton tag
  /// and scene); copies \a defaultNode's content when given.
  virtual void Reset(vtkKSDLNode* defaultNode);

  // ---- Identity ---------------------------------------------------------
  /// The ID (null when the node has none yet).
  const char* GetID() const;
  /// Sets the ID; raises IDChangedEvent with the previous ID as call
  /// data when it changes. The scene's ID table follows.
  void SetID(const char* id);

  /// The name (null when none was set). UTF-8.
  const char* GetName() const;
  void SetName(const char* name);
  void SetName(const std::string& name) { this->SetName(name.c_str()); }

  const char* GetDescription() const;
  void SetDescription(const char* description);

  /// Singleton tag: null for ordinary nodes. A scene holds at most one node
  /// per class and tag; its ID is the class name followed by the tag.
  const char* GetSingletonTag() const;
  void SetSingletonTag(const char* tag);

  vtkGetMacro(HideFromEditors, int);
  vtkSetMacro(HideFromEditors, int);
  vtkBooleanMacro(HideFromEditors, int);
  vtkGetMacro(Selectable, int);
  vtkSetMacro(Selectable, int);
  vtkBooleanMacro(Selectable, int);
  vtkGetMacro(Selected, int);
  vtkSetMacro(Selected, int);
  vtkBooleanMacro(Selected, int);
  /// Whether the scene writes the node into scene files.
  vtkGetMacro(SaveWithScene, int);
  vtkSetMacro(SaveWithScene, int);
  vtkBooleanMacro(SaveWithScene, int);
  /// Whether the node may be added to a scene (AddNode refuses it when 0).
  vtkGetMacro(AddToScene, int);
  vtkSetMacro(AddToScene, int);
  vtkBooleanMacro(AddToScene, int);
  /// Whether the scene's undo snapshots include the node.
  vtkGetMacro(UndoEnabled, bool);
  vtkSetMacro(UndoEnabled, bool);
  vtkBooleanMacro(UndoEnabled, bool);

  // ---- Attributes -------------------------------------------------------
  /// Sets an attribute (a null value removes it). Raises modified when it changes.
  void SetAttribute(const char* name, const char* value);
  /// The attribute's value, null when the node has no such attribute.
  const char* GetAttribute(const char* name) const;
  void RemoveAttribute(const char* name);
  /// Attribute names in the order they were first set.
  std::vector<std::string> GetAttributeNames() const;
  void GetAttributeNames(vtkStringArray* names) const;
  int GetNumberOfAttributes() const { return static_cast<int>(this->Attributes.size()); }

  // ---- Scene ------------------------------------------------------------
  vtkKSDLScene* GetScene() const { return this->Scene; }
  /// Set by the scene when the node enters or leaves it.
  virtual void SetScene(vtkKSDLScene* scene);
  /// Called by the scene once the node is in it (after its ID is set).
  virtual void OnNodeAddedToScene();
  /// Called by the scene after a scene file was read, once every node is in.
  virtual void UpdateScene(vtkKSDLScene* scene);

  // ---- Modification batches ---------------------------------------------
  /// Starts a batch: modified events are held back. Returns the previous
  /// state, to hand to EndModify.
  int StartModify();
  /// Ends a batch; raises one modified event (and each held custom event
  /// once) when something changed and no outer batch is open. Returns the
  /// number of events raised.
  int EndModify(int previousDisableState);
  vtkGetMacro(DisableModifiedEvent, int);
  void SetDisableModifiedEvent(int onOff) { this->DisableModifiedEvent = onOff; }
  /// Raises the held events now (subclasses first bring up to date what
  /// they left for the end of a batch).
  virtual int InvokePendingModifiedEvent();
  /// Raises \a event (or holds it back during a batch; held events are
  /// raised once each at the end).
  void InvokeCustomModifiedEvent(int event, void* callData = nullptr);
  void Modified() override;

  // ---- Node references --------------------------------------------------
  /// Replaces the references of \a role by one reference to \a referencedNodeID
  /// (null or empty removes them). No observation. Returns the referenced node
  /// when it is in the scene.
  vtkKSDLNode* SetNodeReferenceID(const char* role, const char* referencedNodeID);
  /// As SetNodeReferenceID, observing \a events of the referenced node
  /// (modified when \a events is null).
  vtkKSDLNode* SetAndObserveNodeReferenceID(const char* role, const char* referencedNodeID,
    vtkIntArray* events = nullptr);
  /// Appends a reference (null or empty IDs add nothing).
  vtkKSDLNode* AddNodeReferenceID(const char* role, const char* referencedNodeID);
  vtkKSDLNode* AddAndObserveNodeReferenceID(const char* role, const char* referencedNodeID,
    vtkIntArray* events = nullptr);
  /// Sets the n-th reference of \a role (n == count appends; null removes it).
  vtkKSDLNode* SetNthNodeReferenceID(const char* role, int n, const char* referencedNodeID);
  vtkKSDLNode* SetAndObserveNthNodeReferenceID(const char* role, int n, const char* referencedNodeID,
    vtkIntArray* events = nullptr);
  void RemoveNthNodeReferenceID(const char* role, int n);
  /// Removes the references of \a role (all roles when null).
  void RemoveNodeReferenceIDs(const char* role);
  /// Removes every reference to \a referencedNodeID (of all roles when role is null).
  void RemoveNodeReferenceIDsTo(const char* referencedNodeID, const char* role = nullptr);

  const char* GetNodeReferenceID(const char* role) const;
  const char* GetNthNodeReferenceID(const char* role, int n) const;
  /// The referenced node when it is in the node's scene, else null.
  vtkKSDLNode* GetNodeReference(const char* role);
  vtkKSDLNode* GetNthNodeReference(const char* role, int n);
  int GetNumberOfNodeReferences(const char* role) const;
  void GetNodeReferences(const char* role, std::vector<vtkKSDLNode*>& nodes);
  void GetNodeReferenceIDs(const char* role, std::vector<const char*>& ids) const;
  /// Roles that hold at least one reference, in the order first used.
  void GetNodeReferenceRoles(std::vector<std::string>& roles) const;
  /// Whether the node references \a referencedNodeID (in \a role, or any role when null).
  bool HasNodeReferenceID(const char* role, const char* referencedNodeID) const;
  /// Events observed on the n-th reference of the role (empty when not observed).
  std::vector<unsigned long> GetNthNodeReferenceEvents(const char* role, int n) const;

  /// Replaces \a oldID by \a newID in every reference (IDs changed on import).
  virtual void UpdateReferenceID(const char* oldID, const char* newID);
  /// Looks the referenced nodes up again and observes the ones found.
  virtual void UpdateNodeReferences();

  /// Receives the events of observed referenced nodes (subclasses react;
  /// the base does nothing).
  virtual void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData);

  // ---- XML helpers for subclasses ----------------------------------------
  /// Escapes &, <, >, " and control characters for an XML attribute value.
  static std::string XMLEncode(const std::string& text);
  /// Writes ` name="value"` with the value escaped.
  static void WriteXMLAttribute(ostream& of, const char* name, const std::string& value);
  static std::string BoolToString(bool value) { return value ? "true" : "false"; }
  static bool StringToBool(const char* text);
  /// Shortest text that reads back to the same double.
  static std::string DoubleToString(double value);
  static std::string DoublesToString(const double* values, int count);
  /// Reads up to \a count numbers separated by spaces; returns how many were read.
  static int StringToDoubles(const char* text, double* values, int count);
  static std::string IntsToString(const std::vector<int>& values);
  /// Percent-encodes '%', ';', ':', '=', '|', ',' and control characters.
  static std::string EncodeListItem(const std::string& text);
  static std::string DecodeListItem(const std::string& text);

protected:
  vtkKSDLNode();
  ~vtkKSDLNode() override;

  /// Hooks for subclasses (called after the reference changed, before the events).
  virtual void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* referencedNode);
  virtual void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* referencedNode);
  virtual void OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* referencedNode);

  static void KSDLCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  struct Reference
  {
    std::string ReferencedID;
    std::vector<unsigned long> Events;
    bool Observe = false;
    vtkWeakPointer<vtkKSDLNode> ObservedNode;
    std::vector<unsigned long> ObserverTags;
  };
  struct RoleReferences
  {
    std::string Role;
    std::vector<Reference> References;
  };

  RoleReferences* FindRole(const char* role);
  const RoleReferences* FindRole(const char* role) const;
  RoleReferences& GetOrAddRole(const char* role);
  void StartObserving(Reference& reference);
  void StopObserving(Reference& reference);
  vtkKSDLNode* SetNthReferenceInternal(const char* role, int n, const char* id, bool observe, vtkIntArray* events);
  vtkKSDLNode* LookUpNode(const std::string& id) const;

  std::string ID;
  std::string Name;
  bool HasName = false;
  std::string Description;
  std::string SingletonTag;
  int HideFromEditors = 0;
  int Selectable = 1;
  int Selected = 0;
  int SaveWithScene = 1;
  int AddToScene = 1;
  bool UndoEnabled = true;

  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<RoleReferences> References;

  vtkKSDLScene* Scene = nullptr;
  vtkCallbackCommand* KSDLCallbackCommand = nullptr;

  int DisableModifiedEvent = 0;
  int ModifiedEventPending = 0;
  std::vector<std::pair<int, void*>> CustomModifiedEventPending;

  friend class vtkKSDLScene;

private:
  vtkKSDLNode(const vtkKSDLNode&) = delete;
  void operator=(const vtkKSDLNode&) = delete;
};

/// Holds a node's modified events back for the lifetime of the blocker.
class KSDLNodeModifyBlocker
{
public:
  explicit KSDLNodeModifyBlocker(vtkKSDLNode* node)
    : Node(node)
  {
    if (this->Node)
    {
      this->WasModifying = this->Node->StartModify();
    }
  }
  ~KSDLNodeModifyBlocker()
  {
    if (this->Node)
    {
      this->Node->EndModify(this->WasModifying);
    }
  }
  KSDLNodeModifyBlocker(const KSDLNodeModifyBlocker&) = delete;
  KSDLNodeModifyBlocker& operator=(const KSDLNodeModifyBlocker&) = delete;

private:
  vtkWeakPointer<vtkKSDLNode> Node;
  int WasModifying = 0;
};

#endif
