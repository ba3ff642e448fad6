#ifndef vtkTarnelMarkupsLogic_h
#define vtkTarnelMarkupsLogic_h

#include "vtkTarnelMarkupsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkKSDLDisplayNode;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkKSDLMessageCollection;
class vtkKSDLNode;
class vtkKSDLSelectionNode;
class vtkKSDLSliceNode;
class vtkKSDLTableNode;
class vtkTarnelMarkupsInteractionWidget;
class vtkTarnelMarkupsWidget;

/// \brief Logic of the Markups module: the registered markups types, new
/// markups nodes and the active list, operations on all points of a list,
/// slice and camera jumps to points, the default display properties, markups
/// and annotation files, and control points to and from tables.
///
/// Types are registered with a prototype node (its markup type names the
/// type); the point list, line, angle, open and closed curve, plane and ROI
/// are registered at construction. MarkupRegistered and MarkupUnregistered
/// (1001, 1002, call data the type name) announce changes of the list; the
/// classes of the registered types are also the place node classes of the
/// scene's selection node.
///
/// The active list is the selection node's active place node: SetActiveList
/// sets its class name and then its ID (19001 on the selection node). The
/// logic reports placement as valid on the selection node (19005) while its
/// active place node, however it was chosen, is a markups node of the scene.
///
/// Created for an application logic, the logic registers itself there as
/// the module logic of "Markups" unless another one already is.
class VTKTARNELMARKUPSMODULELOGIC_EXPORT vtkTarnelMarkupsLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelMarkupsLogic* New();
  vtkTypeMacro(vtkTarnelMarkupsLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum Events
  {
    MarkupRegistered = 1001,
    MarkupUnregistered = 1002
  };

  /// Registers what the logic needs in its scene (the storage node class of
  /// markups files); run when the logic gets a scene. Logics of modules that
  /// add markups types replace it to register their types (with the
  /// "Markups" module logic) and node classes.
  virtual void RegisterNodes();

  /// Name under which the logic is found in the module-logic registry.
  static const char* GetModuleName() { return "Markups"; }
  /// A markups logic given an application logic without a "Markups" module
  /// logic registers itself under that name (subclasses, the logics of other
  /// modules, do not).
  void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic) override;

  // ---- Types --------------------------------------------------------------
  /// Registers the type of \a prototype (its markup type); \a createPushButton
  /// says whether the panels offer a button that creates one. A type already
  /// registered is replaced. Null is refused.
  void RegisterMarkupsNode(vtkKSDLMarkupsNode* prototype, bool createPushButton = true);
  /// The same with the widget that draws the type in the views and lets the
  /// mouse edit it (its prototype: the views make their widgets with
  /// CreateInstance), and the widget of the type's interaction handles (its
  /// prototype likewise; none: the views' markups widgets use the default
  /// handles, a vtkTarnelMarkupsInteractionWidget). A type without a widget
  /// is not drawn.
  void RegisterMarkupsNode(vtkKSDLMarkupsNode* prototype, vtkTarnelMarkupsWidget* widget, bool createPushButton = true,
    vtkTarnelMarkupsInteractionWidget* interactionWidget = nullptr);
#ifndef __VTK_WRAP__
  /// A function that makes a widget prototype of a type.
  using WidgetMaker = vtkTarnelMarkupsWidget* (*)();
  /// The same with the function that makes the type's widget prototype: it
  /// is made the first time it is asked for (GetWidgetByMarkupsType), since
  /// a prototype costs as much as a widget in a view and no view draws a
  /// markup while the application starts.
  void RegisterMarkupsNodeWithWidgetMaker(vtkKSDLMarkupsNode* prototype, WidgetMaker newWidget,
    bool createPushButton = true);
#endif
  /// Unregisters the type of \a prototype's markup type.
  void UnregisterMarkupsNode(vtkKSDLMarkupsNode* prototype);
  /// Markup type names in registration order.
  std::vector<std::string> GetRegisteredMarkupsTypes() const;
  /// Prototype of the type, or null.
  vtkKSDLMarkupsNode* GetNodeByMarkupsType(const char* markupsType) const;
  /// Prototype of the widget of the type, or null (unknown type, or a type
  /// registered without a widget).
  vtkTarnelMarkupsWidget* GetWidgetByMarkupsType(const char* markupsType) const;
  /// Prototype of the interaction-handle widget of the type, or null
  /// (unknown type, or a type registered without one: default handles).
  vtkTarnelMarkupsInteractionWidget* GetInteractionWidgetByMarkupsType(const char* markupsType) const;
  /// Whether the type wants a create button (false for unknown types).
  bool GetCreateMarkupsPushButton(const char* markupsType) const;
  /// Class name of the type's nodes (empty for unknown types).
  std::string GetClassNameByMarkupsType(const char* markupsType) const;

  // ---- Nodes and the active list -------------------------------------------
  /// Adds a new markups node of \a className (a markups class) with a
  /// display node that has the default display properties to \a scene (the
  /// logic's scene when null), named \a nodeName or, when empty, a unique
  /// name from the type's prefix. It becomes the active list. Null when the
  /// class is no markups class or there is no scene.
  vtkKSDLMarkupsNode* AddNewMarkupsNode(const std::string& className = "vtkKSDLMarkupsFiducialNode",
    const std::string& nodeName = std::string(), vtkKSDLScene* scene = nullptr);
  /// Adds a point list and returns its ID (empty on failure).
  std::string AddNewFiducialNode(const char* name = "F", vtkKSDLScene* scene = nullptr);
  /// Gives \a node a markups display node with the default display
  /// properties when it has none; returns the display node's ID (empty
  /// without a node or scene).
  std::string AddNewDisplayNodeForMarkupsNode(vtkKSDLNode* node);
  /// Makes \a node the selection node's active place node (class name, then
  /// ID). Null clears the active place node ID.
  void SetActiveList(vtkKSDLMarkupsNode* node);
  void SetActiveListID(vtkKSDLMarkupsNode* node)
  {
    this->SetActiveList(node);
  }
  /// ID of the active place node when it is a markups node; empty otherwise.
  std::string GetActiveListID();
  /// ID of the scene's selection node; empty without one.
  std::string GetSelectionNodeID();

  // ---- All points of a list --------------------------------------------
  void SetAllControlPointsVisibility(vtkKSDLMarkupsNode* node, bool flag);
  void ToggleAllControlPointsVisibility(vtkKSDLMarkupsNode* node);
  void SetAllControlPointsLocked(vtkKSDLMarkupsNode* node, bool flag);
  void ToggleAllControlPointsLocked(vtkKSDLMarkupsNode* node);
  void SetAllControlPointsSelected(vtkKSDLMarkupsNode* node, bool flag);
  void ToggleAllControlPointsSelected(vtkKSDLMarkupsNode* node);
  /// Gives every point the label its number makes from the list's current
  /// label format (points are numbered from 1).
  void RenameAllControlPointsFromCurrentFormat(vtkKSDLMarkupsNode* node);

  // ---- Views -----------------------------------------------------------------
  /// Moves the slice views (of \a viewGroup, every one for -1; never
  /// \a exclude) to the world position of point \a n of the markups node
  /// \a nodeID: centred there or only offset to it. False when there is no
  /// such node or placed point.
  bool JumpSlicesToNthPointInMarkup(const char* nodeID, int n, bool centered = false, int viewGroup = -1,
    vtkKSDLSliceNode* exclude = nullptr);
  /// The same for a world position.
  void JumpSlicesToLocation(double x, double y, double z, bool centered, int viewGroup = -1,
    vtkKSDLSliceNode* exclude = nullptr);
  /// Points every 3D camera at the world position of point \a n, keeping
  /// the direction and distance of its view. False when there is no such
  /// node or placed point.
  bool FocusCamerasOnNthPointInMarkup(const char* nodeID, int n);
  /// Only the cameras of \a viewNodeID.
  bool FocusCameraOnNthPointInMarkup(const char* viewNodeID, const char* nodeID, int n);

  // ---- Display defaults --------------------------------------------------------
  /// The properties new markups display nodes get (not in any scene).
  vtkKSDLMarkupsDisplayNode* GetDefaultMarkupsDisplayNode();
  /// Copies the display properties of \a displayNode into the defaults.
  void SetDisplayDefaultsFromNode(vtkKSDLMarkupsDisplayNode* displayNode);
  /// Copies the defaults into \a displayNode (its name, ID and references stay).
  void SetDisplayNodeToDefaults(vtkKSDLMarkupsDisplayNode* displayNode);

  // ---- Files ------------------------------------------------------------------------
  /// Loads a markups file (.mrk.json, .json: JSON markups; .fcsv: point
  /// lists) into new nodes, one per markup of the file, each of its markup's
  /// type, named \a nodeName or after the file (made unique for the second
  /// and later ones), with a display node and a storage node for the file.
  /// Returns the IDs of the new nodes joined by commas, or null when the
  /// file cannot be read (then nothing is added and the reasons are in
  /// \a userMessages).
  const char* LoadMarkups(const char* fileName, const char* nodeName = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Loads a point list file; the ID of the new node or null.
  const char* LoadMarkupsFiducials(const char* fileName, const char* nodeName = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);
  enum AnnotationKinds
  {
    AnnotationNone = 0,
    AnnotationFiducial = 1,
    AnnotationRuler = 2,
    AnnotationROI = 3
  };
  /// Loads an annotation file (.acsv) as a point list (\a kind 1), a line
  /// (2: its two points) or an ROI (3: centre and radius). Lines holding
  /// "#" are comments; each other line holds a point: an optional "point"
  /// field, then x, y and z (RAS) and optional selected and visibility
  /// flags, separated by "|" or ",". Returns the new node's ID, or null for
  /// kind 0, a file that cannot be read or holds the wrong number of points
  /// (nothing is added), the reason then in \a userMessages (when given) as
  /// well as in the log.
  const char* LoadAnnotation(const char* fileName, const char* name, int kind,
    vtkKSDLMessageCollection* userMessages = nullptr);

  // ---- Tables ---------------------------------------------------------------------
  /// Fills \a table with one row per control point and the columns "label",
  /// "r", "a", "s" (or "l", "p", "s" for \a coordinateSystem 1, LPS; world
  /// coordinates), "defined", "selected", "visible", "locked",
  /// "description". The table's previous columns are removed. False for a
  /// null node or table.
  static bool ExportControlPointsToTable(vtkKSDLMarkupsNode* markupsNode, vtkKSDLTableNode* tableNode,
    int coordinateSystem = 0);
  /// Replaces the node's points with those of \a rowCount rows of the table
  /// (-1: up to the last) from \a firstRow: the position from "r", "a", "s"
  /// or "l", "p", "s" (world coordinates), the other columns above when the
  /// table has them. The table is checked before the node changes: False,
  /// and nothing changed, for a null node or table, missing coordinate
  /// columns, rows outside the table, a value that is no number or more
  /// points than the node takes.
  static bool ImportControlPointsFromTable(vtkKSDLMarkupsNode* markupsNode, vtkKSDLTableNode* tableNode,
    int firstRow = 0, int rowCount = -1);

protected:
  vtkTarnelMarkupsLogic();
  ~vtkTarnelMarkupsLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndRestore() override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  /// The place node classes of the selection node follow the registered
  /// types; the selection node is observed for its active place node.
  void UpdatePlaceNodeClasses();
  /// Placement is valid while the active place node is a markups node of
  /// the scene (of the active class, when one is named).
  void UpdatePlacementValid();
  vtkKSDLSelectionNode* GetSelectionNode();
  /// World position of placed point \a n of the markups node \a nodeID.
  bool GetNthPointWorld(const char* nodeID, int n, double position[3]);
  /// Adds \a node (a new markups node) with its display node to the scene.
  const char* AddLoadedNode(vtkKSDLMarkupsNode* node, const char* nodeName, const char* fileName,
    vtkKSDLNode* storageNode);

  struct RegisteredType
  {
    std::string Type;
    vtkSmartPointer<vtkKSDLMarkupsNode> Prototype;
    /// The widget prototype; for the built-in types it is made by NewWidget
    /// the first time it is asked for (no view draws a markup before the
    /// application has started, and each prototype costs as much as a
    /// widget in a view).
    mutable vtkSmartPointer<vtkTarnelMarkupsWidget> Widget;
    vtkTarnelMarkupsWidget* (*NewWidget)() = nullptr;
    vtkSmartPointer<vtkTarnelMarkupsInteractionWidget> InteractionWidget;
    bool CreatePushButton = true;
  };
  std::vector<RegisteredType> RegisteredTypes;
  vtkSmartPointer<vtkKSDLMarkupsDisplayNode> DefaultMarkupsDisplayNode;
  std::string LastLoadedIDs;

private:
  /// The registration of \a markupsType, or null.
  const RegisteredType* FindRegisteredType(const char* markupsType) const;
  void RegisterType(vtkKSDLMarkupsNode* prototype, vtkTarnelMarkupsWidget* widget,
    vtkTarnelMarkupsWidget* (*newWidget)(), bool createPushButton,
    vtkTarnelMarkupsInteractionWidget* interactionWidget);
  static void OnSelectionNodeEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  /// The selection node observed for its active place node (held weakly;
  /// the observation goes with the logic).
  vtkWeakPointer<vtkKSDLSelectionNode> ObservedSelectionNode;
  vtkSmartPointer<vtkCallbackCommand> SelectionNodeCallback;

  vtkTarnelMarkupsLogic(const vtkTarnelMarkupsLogic&) = delete;
  void operator=(const vtkTarnelMarkupsLogic&) = delete;
};

#endif
